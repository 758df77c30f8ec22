// The ALBUM.DAT reader on any bytes, read from memory as the open data file, then the recent-scores
// list taken from what it kept: every entry inside the stored bytes, every name within its folder.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "album.h"
#include "briioelt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!OpenDataMemory(data, size)) return 0;
    ReadAlbum();
    CloseDataFile();
    if (GetAlbumCount() < 0 || GetAlbumLength() < 0 || GetAlbumLength() > kAlbumMaxBytes) std::abort();
    RecentScoreList list;
    GetRecentScoreList(kRecentScoresKey, &list);
    if (list.count < 0 || list.count > kMaxRecentScores) std::abort();
    for (int16_t i = 0; i < list.count; i++) {
        const RecentScore& e = list.entries[i];
        if (strnlen(e.name, kRecentNameSize) == kRecentNameSize || strnlen(e.path, kRecentPathSize) == kRecentPathSize ||
            !IsPlainFileName(e.name))
            std::abort();
    }
    // What was kept takes a change without reading outside it.
    AddRecentScore(kRecentScoresKey, "NEW.MUS", 1, "C:\\", 2);
    ForgetAlbum();
    return 0;
}
