// Staff and score dialogs: a staff header's actions and pop-up menu, the staff display, kind,
// chord-name line and tablature options dialogs, the staves-and-instruments list and the score
// information with its statistics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

struct Liaison;
struct MenuInfo;
struct SFReply;
struct Tablature;

// Refreshes the staves-and-instruments list dialog when it is open on this part.
void RefreshPorteeListDialog(PartHandle part);

// The clef staff's chord-name line dialog; true on OK.
bool DoClefPorteeDialog(PorteeHandle staff);
// The lyrics editor of a text staff.
void EditLyrics(PorteeHandle staff);
// Appends an item to a staff's pop-up menu, checked or not.
void AppendPorteeMenuItem(MenuInfo** menu, const char* text, bool checked);
// The value dialog with slider resource id over first..last; true on OK with *value chosen.
bool AskValueWithSlider(int16_t id, int16_t helpTopic, int16_t first, int16_t last, int16_t* value);

// A click at point (local to the window) in the header strip of staff staffIndex; a double click
// does nothing.
void DoStaffHeaderClick(WindowPtr window, Point point, int16_t staffIndex, bool doubleClick);
// What item of the staff's pop-up menu does (the menu's own numbering: 1-9 the fixed items, then
// the kind's and the driver's). Tests and the menu share it.
void DoStaffPopupCommand(Document* doc, int16_t staffIndex, int16_t item);
// Whether fixed item 1-9 of the pop-up is offered for a staff of this kind.
bool IsStaffPopupItemEnabled(int16_t kind, int16_t item);

// True on OK (the staff changed only then); the caller redraws.
bool DoStaffDisplayDialog(PorteeHandle staff);
// *kind in and out (0-6); true on OK.
bool ChooseStaffKind(int16_t* kind);
// True on OK. The check boxes set and clear their own bits of the face and of the option byte.
bool DoTablatureOptionsDialog(Tablature* tablature);
void DoPorteeListDialog(WindowPtr window);
// editable: the dialog of the File menu; else the view shown when a score opens. True on OK, the
// document then changed (and marked modified) only when something differs.
bool DoScoreInfoDialog(Document* doc, bool editable);

// The statistics text of the score information: the creation date, the save count, the last
// change and the editing time at now, by format (the resources' text: numbers only, 16 of them).
// False, out empty, when the format does not take exactly those numbers.
bool FormatScoreStatistics(const Document* doc, uint32_t now, const char* format, char* out, size_t size);

enum : int16_t {
    kStaffDisplayDialog = 1005,
    kStaffKindDialog = 1006,
    kTablatureOptionsDialog = 1015,
    kClefPorteeDialog = 1024,
    kScoreInfoDialog = 1032,
    kScoreInfoViewDialog = 1035,
    kPorteeListDialog = 1069,
    kStaffPopupTexts = 1006,
    kOutputKindTexts = 1007,
    kRenameStaffPromptText = 34,
    kListRenamePromptText = 45,
    kDrumWithNotesQuestion = 192,
    kScoreStatisticsText = 226,
    kDigitalInstrumentText = 258,
    kTextWithEventsQuestion = 266,
    kUndoFillRests = 30,
    kUndoRenameStaff = 59,
    kUndoStaffKind = 66,
    kUndoFitRests = 68,
};

inline constexpr OrvoResourceNeed kStaffDialogNeeds[] = {
    {FourCC("DLOG"), kStaffDisplayDialog, 20, nullptr, 0},
    {FourCC("DITL"), kStaffDisplayDialog, 0, "bbccrrrruuuuuu", 0},
    {FourCC("DLOG"), kStaffKindDialog, 20, nullptr, 0},
    {FourCC("DITL"), kStaffKindDialog, 0, "bbrrrrrrr", 0},
    {FourCC("DLOG"), kTablatureOptionsDialog, 20, nullptr, 0},
    {FourCC("DITL"), kTablatureOptionsDialog, 0, "bbrrrrrrccccuucu", 0},
    {FourCC("DLOG"), kClefPorteeDialog, 20, nullptr, 0},
    {FourCC("DITL"), kClefPorteeDialog, 0, "bbrrrrereccu", 0},
    {FourCC("DLOG"), kScoreInfoDialog, 20, nullptr, 0},
    {FourCC("DITL"), kScoreInfoDialog, 0, "bbueeecbbb", 0},
    {FourCC("DLOG"), kScoreInfoViewDialog, 20, nullptr, 0},
    {FourCC("DITL"), kScoreInfoViewDialog, 0, "b?usss", 0},
    {FourCC("DLOG"), kPorteeListDialog, 20, nullptr, 0},
    {FourCC("DITL"), kPorteeListDialog, 0, "bubbbb", 0},
    {FourCC("STR#"), kStaffPopupTexts, 0, nullptr, 10},
    {FourCC("STR#"), kOutputKindTexts, 0, nullptr, 8},
};
inline constexpr OrvoStringNeed kStaffDialogStrings[] = {
    {1000, kRenameStaffPromptText, kRenameStaffPromptText},
    {1000, kListRenamePromptText, kListRenamePromptText},
    {1000, kDrumWithNotesQuestion, kDrumWithNotesQuestion},
    {1000, kScoreStatisticsText, kScoreStatisticsText},
    {1000, kDigitalInstrumentText, kDigitalInstrumentText},
    {1000, kTextWithEventsQuestion, kTextWithEventsQuestion},
    {1002, kUndoFillRests, kUndoFillRests},
    {1002, kUndoRenameStaff, kUndoRenameStaff},
    {1002, kUndoStaffKind, kUndoStaffKind},
    {1002, kUndoFitRests, kUndoFitRests},
};
