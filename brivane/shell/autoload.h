// AUTOLOAD.CFG: the score windows that were open when the program last ended, reopened at start-up.
// The file (preferences folder, numbers little-endian): "3.00", then records of a 4-character tag
// and its body; "PART" is a score: its name (128), volume (2), directory id (4) and folder path
// (128). Other tags have no body.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr const char* kAutoloadFileName = "AUTOLOAD.CFG";
inline constexpr int32_t kAutoloadFieldSize = 128;

struct AutoloadEntry {
    char name[kAutoloadFieldSize];
    int16_t vRefNum;
    int32_t dirID;
    char path[kAutoloadFieldSize];
};

// The scores listed in the open data file, in its order: false for another header. A record the
// file's end cuts through, and a name that would leave its folder, are left out.
bool ReadAutoloadEntries(std::vector<AutoloadEntry>* entries);
// With the reopen preference on, a window for each listed score, in the file's order. True when at
// least one window was created for a listed score.
bool ReadAutoloadFile();
// The score windows that have a file, from the front one back; false when the file could not be
// written (the former one is then kept).
bool WriteAutoloadFile();
