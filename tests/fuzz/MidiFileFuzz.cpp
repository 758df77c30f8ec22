// The MIDI reader on any bytes, read from memory into a fresh score document the way a window's
// document is made, then the document disposed of. The table of readers sees the same bytes first.
#include <algorithm>
#include <cstdint>

#include "briiomid.h"
#include "briioelt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "readers.h"
#include "score.h"
#include "toolbox/memory/Memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    if (!kReady) return 0;
    DetectDocumentKind(data, std::min(size, kReaderHeadBytes), "fuzz.kar");

    Document* doc = AllocDocument();
    if (!doc) return 0;
    if (NewPart(doc)) SelectPart(doc, 0);
    if (OpenDataMemory(data, size)) {
        ReadMidiFile(doc);
        CloseDataFile();
    }
    while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
    host::headless::ClearRecords();
    return 0;
}
