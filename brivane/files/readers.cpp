#include "readers.h"

#include <algorithm>

#include "briioelt.h"
#include "scorefile.h"

namespace {

// A score file says what it is in its first four bytes, whatever its name.
bool DetectScore(const uint8_t* head, size_t length, const char*) { return IsScoreFileHead(head, length); }
bool DetectExportScore(const uint8_t* head, size_t length, const char*) { return IsExportScoreFileHead(head, length); }

constexpr OutsideReader kReaders[] = {
    {"Score", kDocumentScore, DetectScore, ReadScoreFile},
    {"Export score", kDocumentExportScore, DetectExportScore, ReadScoreFile},
};

}  // namespace

std::span<const OutsideReader> OutsideReaders() { return kReaders; }

const OutsideReader* FindReader(const uint8_t* head, size_t length, const char* fileName) {
    if (!head) length = 0;
    for (const OutsideReader& r : kReaders)
        if (r.detect(head, length, fileName)) return &r;
    return nullptr;
}

int16_t DetectDocumentKind(const uint8_t* head, size_t length, const char* fileName) {
    const OutsideReader* r = FindReader(head, length, fileName);
    return r ? r->kind : int16_t{kDocumentUnknown};
}

const OutsideReader* FindReaderOfOpenFile(const char* fileName) {
    int32_t fileLength = GetFileLength();
    if (fileLength < 0 || !SeekFile(0)) return nullptr;
    // No further than the file goes, so a short file is not marked short before its reader runs.
    uint8_t head[kReaderHeadBytes];
    auto length = static_cast<int32_t>(std::min<size_t>(sizeof head, static_cast<size_t>(fileLength)));
    bool read = ReadFileBlock(head, length);
    SeekFile(0);
    return read ? FindReader(head, static_cast<size_t>(length), fileName) : nullptr;
}
