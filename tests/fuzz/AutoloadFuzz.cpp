// The AUTOLOAD.CFG reader on any bytes, read from memory as the open data file: every score it
// lists has a terminated name that stays in its folder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "album.h"
#include "autoload.h"
#include "briioelt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!OpenDataMemory(data, size)) return 0;
    std::vector<AutoloadEntry> entries;
    ReadAutoloadEntries(&entries);
    CloseDataFile();
    // Each entry took a tag and a whole body.
    if (entries.size() * (4 + 2 * kAutoloadFieldSize + 6) > size) std::abort();
    for (const AutoloadEntry& e : entries)
        if (strnlen(e.name, kAutoloadFieldSize) == kAutoloadFieldSize ||
            strnlen(e.path, kAutoloadFieldSize) == kAutoloadFieldSize || !IsPlainFileName(e.name))
            std::abort();
    return 0;
}
