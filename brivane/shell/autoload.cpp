/*
 * Keeps the list of open score windows as a small tagged binary file and reopens the scores from
 * it. On reading, the whole file is turned into a vector first and closed, and only then is a
 * window opened for each entry; on writing, the window list is walked from the front and each
 * score is put out in the same layout. Both ways the preferences folder is current only around the
 * call that opens the file.
 */
#include "autoload.h"

#include <cstring>

#include "album.h"
#include "application.h"
#include "bripobj.h"
#include "briioelt.h"
#include "floatwin.h"
#include "menucommands.h"
#include "openscore.h"
#include "preferences.h"
#include "readers.h"
#include "score.h"
#include "scorefile.h"
#include "scorewindow.h"
#include "toolbox/files/Files.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr char kVersionTag[4] = {'3', '.', '0', '0'};
constexpr char kPartTag[4] = {'P', 'A', 'R', 'T'};
// 2 * 128 + 2 + 4 = 262 bytes: the name at 0, the volume at 128, the directory id at 130, the path
// at 134.
constexpr int32_t kPartBodySize = 2 * kAutoloadFieldSize + 2 + 4;

void CopyField(char* dest, const uint8_t* src) {
    std::memcpy(dest, src, kAutoloadFieldSize);
    // A field the file filled to its end still ends inside it.
    dest[kAutoloadFieldSize - 1] = 0;
}

bool WriteField(const char* text) {
    char field[kAutoloadFieldSize] = {};
    // At most 127 bytes are copied into a zeroed field, so a longer name is cut and the last byte
    // stays 0.
    std::memcpy(field, text, strnlen(text, kAutoloadFieldSize - 1));
    return WriteFileBlock(field, kAutoloadFieldSize);
}

}  // namespace

bool ReadAutoloadEntries(std::vector<AutoloadEntry>* entries) {
    entries->clear();
    char tag[4];
    if (!ReadFileBlock(tag, 4) || std::memcmp(tag, kVersionTag, 4) != 0) return false;
    while (ReadFileBlock(tag, 4)) {
        // An unknown tag has no body to skip, so the next four bytes are simply read as a tag.
        if (std::memcmp(tag, kPartTag, 4) != 0) continue;
        uint8_t body[kPartBodySize];
        if (!ReadFileBlock(body, kPartBodySize)) break;
        AutoloadEntry e{};
        CopyField(e.name, body);
        e.vRefNum = static_cast<int16_t>(body[kAutoloadFieldSize] | body[kAutoloadFieldSize + 1] << 8);
        const uint8_t* id = body + kAutoloadFieldSize + 2;
        e.dirID = static_cast<int32_t>(static_cast<uint32_t>(id[0]) | static_cast<uint32_t>(id[1]) << 8 |
                                       static_cast<uint32_t>(id[2]) << 16 | static_cast<uint32_t>(id[3]) << 24);
        CopyField(e.path, body + kAutoloadFieldSize + 6);
        if (IsPlainFileName(e.name)) entries->push_back(e);
    }
    return true;
}

bool ReadAutoloadFile() {
    if (!gPreferences.reopenScores) return false;
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kAutoloadFileName, "rb");
    RestoreCurrentFolder();
    if (!opened) return false;
    // Read whole before any score opens: the data-file layer holds one file at a time.
    std::vector<AutoloadEntry> entries;
    const bool listed = ReadAutoloadEntries(&entries);
    CloseDataFile();
    if (!listed) return false;
    bool created = false;
    for (const AutoloadEntry& entry : entries) {
        Document* doc = NewScoreWindow();
        if (!doc) continue;
        // Set before the load is tried: a score that fails to open still makes the answer true,
        // although its window is closed again.
        created = true;
        if (!OpenScoreInWindow(doc, entry.path, entry.name)) {
            CloseScoreWindow(doc);
            continue;
        }
        ShowOpenedScore(doc);
    }
    UpdateMenus();
    return created;
}

bool WriteAutoloadFile() {
    SaveCurrentFolder();
    GoToPrefsFolder();
    const bool opened = OpenDataFile(kAutoloadFileName, "wb");
    RestoreCurrentFolder();
    if (!opened) return false;
    bool ok = WriteFileBlock(kVersionTag, 4);
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontNonFloatingWindow()); ok && w; w = w->nextWindow) {
        const Document* doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w));
        if (!doc || !doc->fileName[0]) continue;
        ok = WriteFileBlock(kPartTag, 4) && WriteField(doc->fileName) && WriteFileShortLE(doc->vRefNum) &&
             WriteFileLongLE(doc->dirID) && WriteField(doc->folderName);
    }
    // A refusal without a write error still gives the file up, so the former list stays.
    if (!ok && GetFileError() == 0) SetFileError(1);
    // The close comes first in the condition, so it happens even when a write has failed.
    return CloseDataFile() && ok;
}
