// Stands in until the Scrap Manager exists: the entries in memory, nothing exchanged with the
// host's clipboard.
#include <string>
#include <vector>

#include "toolbox/memory/Memory.h"
#include "toolbox/scrap/Scrap.h"

namespace {

struct Entry {
    ResType type;
    int32_t offset;  // of the data from the scrap's start, as the real scrap lays it out
    std::string data;
};
std::vector<Entry> gEntries;
int32_t gUsed = 0;

}  // namespace

int32_t ZeroScrap() {
    gEntries.clear();
    gUsed = 0;
    return 0;
}

int32_t PutScrap(int32_t length, ResType type, const void* source) {
    if (length < 0 || (length > 0 && !source)) return -1;
    const char* bytes = static_cast<const char*>(source);
    gEntries.push_back({type, gUsed + 12, std::string(bytes, bytes + length)});
    gUsed += 12 + length;
    return 0;
}

int32_t GetScrap(Handle dest, ResType type, int32_t* offset) {
    for (const Entry& e : gEntries) {
        if (e.type != type) continue;
        if (offset) *offset = e.offset;
        const int32_t length = static_cast<int32_t>(e.data.size());
        if (dest) {
            SetHandleSize(dest, length);
            if (MemError() != noErr) return memFullErr;
            e.data.copy(*dest, e.data.size());
        }
        return length;
    }
    if (offset) *offset = -1;
    return noTypeErr;
}
