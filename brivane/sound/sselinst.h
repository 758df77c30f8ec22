// The instrument dialogs: the editor of a staff's instrument, the assignment of outputs to many
// instruments at once, the replacement of the outputs this machine lacks, and the naming helpers
// the new staff and the staves list share.
//
// The editor works on a copy of the instrument: nothing the user does reaches the score before OK,
// so Cancel leaves the instrument and the document as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scorefwd.h"
#include "sinstrum.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/resources/ResourceContract.h"

struct Document;

enum : int16_t {
    kStandardListsDialog = 2000,
    kMidiNumbersDialog = 2001,
    kDigitalSamplesDialog = 2002,
    kNoOutputDialog = 2003,
    kFmOutputDialog = 2004,
    kOtherOutputDialog = 2005,
    kOutputAssignmentDialog = 1031,

    kOutputNameList = 1007,  // entry kind + 1
    kStandardSoundList = 1009,  // "program bank name"
    kDrumKitList = 1014,
    kSoundFamilyList = 1033,
    kInstrumentPopupList = 1034,  // new, delete, import

    kInstrumentEditorHelp = 72,
    kOutputAssignmentHelp = 1,
    kInstrumentNameHelp = 93,
    kReplaceOutputsHelp = 96,

    kStandardFamilies = 16,
    kDrumRowNote = 27,  // the drum sound list's row 0
};

// The outputs the dialogs offer, in their order.
inline constexpr int16_t kOfferedOutputKinds[] = {kOutputDigital, kOutputMidi1, kOutputMidi2, kOutputMidi3};

// Texts of 'STR#' 1000.
enum : int16_t {
    kNewInstrumentNameText = 60,
    kInstrumentNamePromptText = 291,
    kInstrumentNameEmptyText = 292,
    kInstrumentNameTakenText = 293,
    kReplaceOutputsQuestion = 294,
    kInstrumentEditorTitleText = 295,
    kKeepInstrumentQuestion = 296,
    kDropSamplesQuestion = 297,
    kNewInstrumentQuestion = 298,
    kChooseInstrumentsText = 299,
    kBadInputText = 300,
};

inline constexpr OrvoResourceNeed kInstrumentDialogNeeds[] = {
    {FourCC("DLOG"), kStandardListsDialog, 20, nullptr, 0},
    {FourCC("DITL"), kStandardListsDialog, 0, "bbueuucccscscscsebeeeussssssuu", 0},
    {FourCC("DLOG"), kMidiNumbersDialog, 20, nullptr, 0},
    {FourCC("DITL"), kMidiNumbersDialog, 0, "bbueuucccscscscsebeeeusssssseeecsss", 0},
    {FourCC("DLOG"), kDigitalSamplesDialog, 20, nullptr, 0},
    {FourCC("DITL"), kDigitalSamplesDialog, 0, "bbueuucccscscscsebeeeussssss", 0},
    {FourCC("DLOG"), kNoOutputDialog, 20, nullptr, 0},
    {FourCC("DITL"), kNoOutputDialog, 0, "bbueuucccscscscsebeeeussssss", 0},
    {FourCC("DLOG"), kFmOutputDialog, 20, nullptr, 0},
    {FourCC("DITL"), kFmOutputDialog, 0, "bbueuucccscscscsebeeeussssss", 0},
    {FourCC("DLOG"), kOtherOutputDialog, 20, nullptr, 0},
    {FourCC("DITL"), kOtherOutputDialog, 0, "bbueuucccscscscsebeeeussssss", 0},
    {FourCC("POTA"), 2000, 0, nullptr, 0},
    {FourCC("POTA"), 2001, 0, nullptr, 0},
    {FourCC("POTA"), 2002, 0, nullptr, 0},
    {FourCC("POTA"), 2003, 0, nullptr, 0},
    {FourCC("DLOG"), kOutputAssignmentDialog, 20, nullptr, 0},
    {FourCC("DITL"), kOutputAssignmentDialog, 0, "bbbuubbss", 0},
};
inline constexpr OrvoStringNeed kInstrumentDialogStrings[] = {
    {kOutputNameList, kOutputMidi1 + 1, kOutputMidi3 + 1},
    {kOutputNameList, kOutputDigital + 1, kOutputDigital + 1},
    {kStandardSoundList, 1, 128},
    {kDrumKitList, 1, kStandardFamilies},
    {kSoundFamilyList, 1, kStandardFamilies},
    {kInstrumentPopupList, 1, 3},
    {1000, kNewInstrumentNameText, kNewInstrumentNameText},
    {1000, kInstrumentNamePromptText, kBadInputText},
};

// --- The editor and the assignment dialog ---

// Edits the staff's instrument; true on OK (the caller marks the document modified). With withUndo
// the document is saved for undo first. A null document or staff is an internal error.
bool EditStaffInstrument(Document* doc, PorteeHandle staff, bool withUndo);
// Assigns outputs to the instruments of the current part; true when an assignment was made.
bool DoOutputAssignmentDialog(Document* doc);
// The score files' import of another score's instruments into a part, which the editor's pop-up
// offers; null (the default) offers nothing.
void SetInstrumentImportHook(bool (*import)(PartHandle part));

// The editor's instrument pop-up: the part's instruments by name (current checked), a line, then
// new, delete (disabled below two instruments) and import. slots gets the instrument of each name.
MenuHandle NewInstrumentMenu(PartHandle part, int16_t current, std::vector<int16_t>* slots);

// --- Outputs ---

// Sets the output kind of allocated instrument n, rebinding the staves that use it while the part
// plays.
void SetInstrumentOutput(PartHandle part, int16_t n, int16_t kind);
void SetAllInstrumentOutputs(PartHandle part, int16_t kind);
// After a score is loaded: every instrument of the current part whose output this machine lacks
// takes the one ChooseOutputKind gives, once the user agrees (unless alreadyAsked or the
// preference says not to ask). A No keeps the remaining instruments as they are. True when an
// output changed.
bool CheckInstrumentOutputs(Document* doc, bool alreadyAsked);

// --- Names and defaults ---

// Asks until the name (size bytes) is not empty and no other instrument of the part than except
// has it; false on Cancel.
bool AskInstrumentName(PartHandle part, int16_t except, char* name, size_t size);
// After the user agrees to a new instrument, one with a unique name asked from name; its index,
// negative when nothing was made.
int16_t CreateNamedInstrument(PartHandle part, const char* name);
// The default sound of a staff kind: treble, alto and tenor program 0, bass 32, each on a free
// channel; drum note 35 on the drum channel for a drum staff; other kinds keep theirs.
void SetInstrumentDefaultsForStaffKind(PartHandle part, int16_t kind, Instrument* instrument);

// --- The editor's rules, apart from its dialog ---

// The dialog that shows the instrument: the standard lists, the raw MIDI numbers, the samples, or
// the one that says its output does not play.
int16_t InstrumentDialogFor(const Instrument& instrument);
// One entry of the standard sound list.
struct StandardSound {
    int16_t program;
    int16_t bank;
    char name[64];
};
// "program bank name"; false for a text that does not start with two numbers.
bool ParseStandardSound(const char* text, StandardSound* sound);
// The entries of 'STR#' 1009 whose program lies in the family's eight programs.
std::vector<StandardSound> StandardSoundsOfFamily(int16_t family);
// The row of the instrument's program whose bank is the greatest not above the instrument's; -1.
int16_t StandardSoundRow(const std::vector<StandardSound>& sounds, int16_t program, int16_t bank);
// The drum sound list's row of a drum note within rows rows; -1 outside it.
int16_t DrumSoundRow(int16_t drumNote, int16_t rows);
// The first sound of a family: program family x 8 in bank 0.
void ChooseSoundFamily(Instrument* instrument, int16_t family);
// The drum box: a drum takes the drum defaults; a melodic instrument leaving the drum channel takes
// the treble defaults, else keeps its channel.
void FlipInstrumentDrum(PartHandle part, Instrument* instrument);
// The next MIDI channel after channel (0-15) no other instrument of the part uses.
int16_t NextFreeChannel(PartHandle part, const Instrument& instrument, int16_t channel);
// A name field of a record (not always terminated) as a text.
void CopyNameField(char* dst, size_t capacity, const char* src, size_t srcCapacity);
// The edited copy over instrument n of the part, keeping its slot and uses; the staves using it are
// rebound while the part plays. False (n unchanged) when the copy cannot be made.
bool CommitInstrument(PartHandle part, int16_t n, const Instrument& edited);
