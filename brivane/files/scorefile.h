// Score files: a document with all its parts (the file's sections) in one file. The score file
// (.MUS) begins with BRIV; the export variant (.MUX) begins with "EXPO" and carries the digital
// samples of every instrument. Both end with BRIV. Version 515 is written; 512 to 515 (and the older
// instrument form below 512) are read. The records inside the sections: scorerecords.h.
//
// Everything goes through the data file open in the data-file layer (briioelt.h); the caller opens
// and closes it (a save is complete only when CloseDataFile succeeds too).
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// Texts of 'STR#' 1000.
enum : int16_t {
    kReadStatusText = 72,
    kFileLogText = 73,
    kStaffReadLogText = 74,
    kTracksReadLogText = 75,
    kInstrumentsReadLogText = 76,
    kGridReadLogText = 77,
    kWriteStatusText = 78,
    kStaffWriteLogText = 79,
    kRepeatsWriteLogText = 80,
    kTracksWriteLogText = 81,
    kInstrumentsWriteLogText = 82,
    kGridWriteLogText = 83,
    kPatternsWriteLogText = 84,
    kSignaturesWriteLogText = 85,
    kPasswordPromptText = 189,
    kNewerVersionText = 261,
    kDamagedTrailerText = 276,
    kWrongPasswordText = 290,
};

inline constexpr OrvoStringNeed kScoreFileStrings[] = {
    {1000, kReadStatusText, kSignaturesWriteLogText}, {1000, kPasswordPromptText, kPasswordPromptText},
    {1000, kNewerVersionText, kNewerVersionText},     {1000, kDamagedTrailerText, kDamagedTrailerText},
    {1000, kWrongPasswordText, kWrongPasswordText},
};

enum : int32_t {
    kScoreFileMagic = 0x42524956,   // BRIV
    kExportFileMagic = 0x4558504F,  // EXPO
};

// Whether the open data file begins with BRIV, or with "EXPO"; the file is left at its start.
bool IsScoreFile();
bool IsExportScoreFile();
// The same tests over the first bytes of a file (the table of readers, readers.h).
bool IsScoreFileHead(const uint8_t* head, size_t length);
bool IsExportScoreFileHead(const uint8_t* head, size_t length);

// Writes the document; exportVariant writes "EXPO" and the samples. The document's change date and
// editing time move on to now. True when the data-file layer reports no write error.
bool WriteScoreFile(Document* doc, bool exportVariant);
// Reads a file into a document whose window exists: its current part is removed and the sections
// are appended as new parts. False when the file is refused (with its message) or ends early; the
// parts read so far then stay in the document for the caller to close with it.
bool ReadScoreFile(Document* doc);

// Where a window the file placed at *rect goes on a screen: moved onto it and at least
// kMinStoredWindow wide and high. False, *rect unchanged, when the file stored no place (an empty
// rectangle) or there is no screen.
constexpr int16_t kMinStoredWindow = 64;
bool FitStoredWindowRect(Rect* rect, const Rect& screen);

// Lists of a section.
bool WriteChordGrid(PartHandle part);
bool ReadChordGrid(PartHandle part);
bool WriteRhythmPatterns(PartHandle part);
bool ReadRhythmPatterns(PartHandle part);
bool WritePatternPlacements(PartHandle part);
bool ReadPatternPlacements(PartHandle part);
