// The program's options, one record of globals read directly by the modules that use them, kept in
// PELRAND.CFG in the preferences folder and edited in the tabbed preferences dialog (5000).
// Bytes are 0 or 1.
#pragma once

#include <cstdint>

#include "toolbox/resources/ResourceContract.h"

struct Preferences {
    uint8_t fillRestMode;        // note entry and deletion keep measures filled with bar-filling rests
    uint8_t headerIcons;         // icon row in the staff headers; the header strip is 12 pixels, else 8
    uint8_t proportionalWidths;  // measures take their width factors
    uint8_t restoreWindowPlace;  // a score opens where its file says its window was
    uint8_t noteLengthLines;     // a grey line after each note shows its length (off while printing)
    uint8_t pageFollow;          // Play follows the playback page by page
    uint8_t livePanel;           // Play opens the live playback panel (tested before page follow)
    uint8_t karaoke;             // Play opens the karaoke window when the part has lyrics
    uint8_t playEnteredNotes;    // note entry sounds each inserted note
    uint8_t reopenScores;        // start-up reopens the previous run's scores
    uint8_t playOnOpen;          // a score plays once it is opened
    uint8_t letterNoteNames;     // notes and chords named C D E ... instead of do re mi ...
    uint8_t saveReminder;        // remind to save every reminderInterval
    uint8_t printPreview;        // printing shows its preview first
    uint8_t metricUnits;         // print margins in centimetres, else inches
    int32_t reminderInterval;    // ticks, more than 0
    uint8_t helpLine;            // the help line window (6007) is open
    uint8_t replaceMissingOutputs;  // a score's missing outputs are replaced without asking
    uint8_t quickNewStaff;       // the Staff menu's new staff goes without its dialog
    uint8_t newInstrumentPerStaff;  // each new staff gets an instrument of its own ("Instr %d")
    uint8_t fileLogWindow;       // file operations report in the log window
    int16_t drumChannel;         // 1-16
    uint8_t askDrumChannel;      // MIDI import asks for the drum channel
    uint8_t resetSampleSettings;  // loading a sample resets its settings
    uint8_t placeInFreeArea;     // a newly opened score window goes to the free screen area
};

extern Preferences gPreferences;

// What the preferences reach above the shared services, installed at start-up: the quantiser's
// settings at the end of the file, the note and chord names that follow the naming option, the
// score windows and the help line window (6007). Null slots do nothing.
struct PreferencesHooks {
    void (*readQuantizeSettings)();
    bool (*writeQuantizeSettings)();
    void (*loadNoteNames)();
    void (*loadGuitarChordFile)();
    void (*relayoutAllScoreWindows)();
    void (*refreshScoresChords)();
    void (*showHelpLine)(bool show);
};
void SetPreferencesHooks(const PreferencesHooks* hooks);

constexpr char kPreferencesFileName[] = "PELRAND.CFG";
constexpr int16_t kPreferencesVersion = 526;
constexpr int16_t kPreferencesDialog = 5000;
constexpr int16_t kPreferencesTabList = 0;
constexpr int16_t kPreferencesTabCount = 7;
// The messages of the preferences, in 'STR#' kPreferencesTextsId.
constexpr int16_t kPreferencesTextsId = 5000;
enum : int16_t {
    kTextPreferencesNotSaved = 1,
};

// The defaults; the language decides the letter note names and the metric units.
void SetDefaultPreferences();
// Start-up: the defaults, then what PELRAND.CFG holds where it is of this version; each value out
// of its range keeps its default. Then the note names.
void LoadPreferences();
// The open data file as PELRAND.CFG, read whole into gPreferences (each value checked as above) and
// the quantiser's settings; false, nothing changed, for another version.
bool ReadPreferences();
// Writes PELRAND.CFG whole or not at all (the former file stays); false after the message.
bool SavePreferences();
// File menu: the dialog; after OK the options take effect and are saved, Cancel restores them.
bool DoPreferencesDialog();
// Every score window re-laid out, from the front one back.
void RelayoutAllScoreWindows();
// For bulk insertions that clear the fill-rest mode for their duration.
void SaveFillRestMode();
void RestoreFillRestMode();

inline constexpr OrvoResourceNeed kPreferencesNeeds[] = {
    {FourCC("DLOG"), kPreferencesDialog, 21, nullptr, 0},
    {FourCC("Tong"), kPreferencesTabList, 2 + 2 * kPreferencesTabCount, nullptr, 0},
    {FourCC("Ongl"), 5000, 4, nullptr, 0},
    {FourCC("Ongl"), 5001, 4, nullptr, 0},
    {FourCC("Ongl"), 5002, 4, nullptr, 0},
    {FourCC("Ongl"), 5003, 4, nullptr, 0},
    {FourCC("Ongl"), 5004, 4, nullptr, 0},
    {FourCC("Ongl"), 5005, 4, nullptr, 0},
    {FourCC("Ongl"), 5006, 4, nullptr, 0},
    // Each tab: OK, Cancel, previous, next, the tab row, then its options.
    {FourCC("DITL"), 5000, 0, "bbbbucccccccc", 0},
    {FourCC("DITL"), 5001, 0, "bbbbucc", 0},
    {FourCC("DITL"), 5002, 0, "bbbbucccccc", 0},
    {FourCC("DITL"), 5003, 0, "bbbbucce", 0},
    {FourCC("DITL"), 5004, 0, "bbbbucc", 0},
    {FourCC("DITL"), 5005, 0, "bbbbuec", 0},
    {FourCC("DITL"), 5006, 0, "bbbbuc", 0},
};
inline constexpr OrvoStringNeed kPreferencesStrings[] = {
    {kPreferencesTextsId, kTextPreferencesNotSaved, kTextPreferencesNotSaved},
};
