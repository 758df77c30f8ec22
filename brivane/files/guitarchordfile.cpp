/*
 * Keeps the guitar chord dictionary in step with its file, whose version word also closes it as a
 * trailer. A load runs from folder to file to data, and each stage starts from an empty
 * dictionary, so a failed first file leaves nothing behind for the second. Entries are appended as
 * they are read, and their names respelled once the trailer has matched.
 */
#include "guitarchordfile.h"

#include "bridial.h"
#include "briioelt.h"
#include "guitarchords.h"
#include "preferences.h"
#include "scorerecords.h"

namespace {

constexpr int16_t kNoChordFileMessage = 115;
constexpr int32_t kEntryMinSize = 20;  // the chord's fixed bytes, an empty name, marks to dot count
bool gLoaded = false;

}  // namespace

void LoadGuitarChords() {
    if (!gLoaded) LoadGuitarChordFile();
}

bool LoadGuitarChordFile() {
    // Set before the read, so LoadGuitarChords does not retry a load that failed.
    gLoaded = true;
    SaveCurrentFolder();
    bool read = GoToPrefsFolder() == noErr && ReadGuitarChordFile(kGuitarChordFileName);
    if (!read) read = GoToDataFolder() == noErr && ReadGuitarChordFile(kGuitarChordFileName);
    RestoreCurrentFolder();
    if (!read) {
        DisposeGuitarChords();
        AlertStrMessage(kNoChordFileMessage);
    }
    SetGuitarChordsModified(false);
    return read;
}

bool ReadGuitarChordFile(const char* name) {
    DisposeGuitarChords();
    if (!OpenDataFile(name, "rb")) return false;
    const bool read = ReadGuitarChordData();
    CloseDataFile();
    return read;
}

bool ReadGuitarChordData() {
    DisposeGuitarChords();
    BeginScoreRecordsRead(kScoreFileVersion, false);
    if (ReadFileShort() != kGuitarChordFileVersion) return false;
    const int16_t count = ReadFileShort();
    const bool letters = ReadFileShort() != 0;
    // Bounds the count before anything is appended: 100 entries need at least 2000 bytes left.
    if (!ScoreReadOk() || count < 0 || static_cast<int64_t>(count) * kEntryMinSize > ScoreBytesLeft()) return false;
    for (int16_t i = 0; i < count; i++) {
        GuitarChord e{};
        if (!ReadGuitarChord(&e) || !AppendGuitarChord(e)) return false;
    }
    if (ReadFileShort() != kGuitarChordFileVersion || !ScoreReadOk()) return false;
    // A file written in the other note naming is converted to the naming now preferred.
    if (letters != (gPreferences.letterNoteNames != 0)) RespellGuitarChordNames(letters);
    return true;
}

bool WriteGuitarChordFile(const char* name) {
    if (!OpenDataFile(name, "wb")) {
        AlertMessage("%s", "Can't write the chord file.");
        return false;
    }
    const int32_t count = GetGuitarChordCount();
    WriteFileShort(kGuitarChordFileVersion);
    WriteFileShort(static_cast<int16_t>(count));
    WriteFileShort(gPreferences.letterNoteNames ? 1 : 0);
    for (int32_t i = 0; i < count; i++) WriteGuitarChord(*GetGuitarChord(i));
    WriteFileShort(kGuitarChordFileVersion);
    // The error is taken before closing, and the close runs even when a write failed.
    const bool written = GetFileError() == 0;
    return CloseDataFile() && written;
}

bool SaveGuitarChords() {
    if (!AreGuitarChordsModified()) return true;
    SetGuitarChordsModified(false);
    return WriteGuitarChordFile(kGuitarChordFileName);
}
