// The menu bar and the menu commands: the bar installed at start-up, a choice dispatched to the
// handler of its menu, the items' states kept up to date, and the quit procedure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "docfiles.h"
#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

struct MenuInfo;

// The bar's menus, first to last.
enum : int16_t {
    kMenuApple = 1000,
    kMenuFile = 1001,
    kMenuEdit = 1002,
    kMenuStaff = 1003,
    kMenuScore = 1004,
    kMenuDisplay = 1005,
    kMenuWindows = 1006,
    kMenuInstruments = 1007,
    kMenuSpare = 1008,
    kMenuConfiguration = 1009,
    kMenuCount = 10,
};
// Items with fixed numbers.
enum : int16_t {
    kFileQuitItem = 15,
    kFileRecentFirstItem = 15,  // recent scores are listed from here, Quit after them
    kEditClearItem = 8,
    kWindowsAllItem = 10,
    kWindowsFirstListed = 12,  // score windows are listed from here
};
// The Edit menu's undo codes (entries of 'STR#' 1002).
enum : int16_t {
    kUndoCut = 4,
    kUndoPaste = 5,
    kUndoClear = 6,
    kUndoTransposeUp = 7,
    kUndoTransposeDown = 8,
    kUndoOctaveUp = 10,
    kUndoOctaveDown = 11,
    kUndoJoinTies = 17,
    kUndoToggleTies = 26,
    kUndoNewStaff = 32,
    kUndoDeleteEmptyStaves = 33,
    kUndoOutputs = 34,
    kUndoPasteMerged = 35,
    kUndoLegato = 36,
    kUndoTempo = 37,
    kUndoDeleteInstruments = 42,
    kUndoQuantize = 61,
    kUndoEmbedSamples = 69,
    kUndoColour = 72,
};
// Texts of 'STR#' 1000, dialogs, sliders and help topics.
enum : int16_t {
    kLyricsStaffNameText = 40,
    kNewStaffNameText = 59,
    kNewStaffPromptText = 63,
    kQuitStatusText = 162,
    kQuitAutoloadText = 163,
    kQuitClosingText = 164,
    kUnusedInstrumentsText = 228,
    kUntitledListedText = 246,
    kEmbedSamplesText = 256,
    kRecentUnreachableText = 280,
    kHelpFailedText = 289,
    kAboutDialog = 131,
    kTempoSlider = 128,
    kLegatoSlider = 134,
    kNewStaffHelp = 34,
    kLegatoHelp = 62,
    kTempoHelp = 91,
};

// Each menu with as many items as the commands number.
inline constexpr OrvoResourceNeed kMenuCommandsNeeds[] = {
    {FourCC("MBAR"), 129, 2 + 2 * kMenuCount, nullptr, 0},
    {FourCC("MENU"), kMenuApple, 0, nullptr, 2},
    {FourCC("MENU"), kMenuFile, 0, nullptr, 15},
    {FourCC("MENU"), kMenuEdit, 0, nullptr, 25},
    {FourCC("MENU"), kMenuStaff, 0, nullptr, 3},
    {FourCC("MENU"), kMenuScore, 0, nullptr, 8},
    {FourCC("MENU"), kMenuDisplay, 0, nullptr, 3},
    {FourCC("MENU"), kMenuWindows, 0, nullptr, 11},
    {FourCC("MENU"), kMenuInstruments, 0, nullptr, 4},
    {FourCC("MENU"), kMenuSpare, 0, nullptr, 0},
    {FourCC("MENU"), kMenuConfiguration, 0, nullptr, 2},
    {FourCC("DLOG"), kAboutDialog, 20, nullptr, 0},
    {FourCC("DITL"), kAboutDialog, 0, "bsu", 0},
};
inline constexpr OrvoStringNeed kMenuCommandsStrings[] = {
    {1000, kLyricsStaffNameText, kLyricsStaffNameText},
    {1000, kNewStaffNameText, kNewStaffNameText},
    {1000, kNewStaffPromptText, kNewStaffPromptText},
    {1000, kQuitStatusText, kQuitClosingText},
    {1000, kUnusedInstrumentsText, kUnusedInstrumentsText},
    {1000, kUntitledListedText, kUntitledListedText},
    {1000, kEmbedSamplesText, kEmbedSamplesText},
    {1000, kRecentUnreachableText, kRecentUnreachableText},
    {1000, kHelpFailedText, kHelpFailedText},
    {1002, kUndoCut, kUndoOctaveDown},
    {1002, kUndoJoinTies, kUndoJoinTies},
    {1002, kUndoToggleTies, kUndoToggleTies},
    {1002, kUndoNewStaff, kUndoTempo},
    {1002, kUndoDeleteInstruments, kUndoDeleteInstruments},
    {1002, kUndoQuantize, kUndoQuantize},
    {1002, kUndoEmbedSamples, kUndoEmbedSamples},
    {1002, kUndoColour, kUndoColour},
};

// The bar of MBAR mbarId, the desk accessories appended to menu deskMenuId; false without the bar.
bool SetUpMenuBar(int16_t mbarId, int16_t deskMenuId);
// A choice of MenuSelect or MenuKey: menu id high, item low.
void DoMenuCommand(int32_t choice);
// A choice a running modal dialog lets through: the About box and the Windows menu's floating
// windows; the rest waits for the dialog to close.
void DoMenuCommandInDialog(int16_t menu, int16_t item);
// The Clear command of the Edit menu.
void DoDeleteKey();
// The items' states for the front window, the selection and the scrap.
void UpdateMenus();
// True when the program may end: every modified score window was saved or let go. A Cancel stops
// the quit; the windows closed before it stay closed.
bool DoQuit();

// The menu handlers; doc is the front score window's document, or null.
void DoMenuApple(int16_t item);
void DoMenuFile(Document* doc, int16_t item);
void DoMenuEdition(Document* doc, int16_t item);
void DoMenuPortee(Document* doc, int16_t item);
void DoMenuPartition(Document* doc, int16_t item);
void DoMenuDisplay(Document* doc, int16_t item);
void DoMenuWindows(Document* doc, int16_t item);
void DoMenuIsntruments(Document* doc, int16_t item);
void DoMenuConfiguration(int16_t item);

// Save As around the document writer: the file name is emptied so that the writer asks for one, and
// the password flag cleared; when the save fails or is cancelled both come back, so that a later
// Save never writes the file without its protection. True when it was saved.
bool SaveDocumentAs(Document* doc, bool (*save)(Document* doc));
// A new score window holding a copy of the model score; false when it could not be made.
bool NewFromModelCommand();
void NewStaffCommand(Document* doc);
void DoAboutBox();
// Flipped by clicks on the About box's hidden item; the debug status line shows while it is set.
bool GetDebugStatusFlag();

// --- Around modal dialogs and pop-up menus ---

// The enable flags of menus 1000 to 1009, in order (0 for a menu the bar lacks).
void SaveMenuEnables(uint32_t saved[kMenuCount]);
void RestoreMenuEnables(const uint32_t saved[kMenuCount]);
// Menus 1000 to 1008 disabled as a whole.
void DisableAllMenus();
void DisableMenuItems(MenuInfo** menu);
void DisableLastItem(MenuInfo** menu);
// The text goes in as it stands (its meta-characters are not read), checked when asked.
void AppendMenuItem(MenuInfo** menu, const char* text, bool marked);

// --- Score windows and the Windows menu ---

WindowPtr FindWindowByNumber(int16_t number);
// The n-th score window from the front (from 0); null past the last.
WindowPtr GetListedWindow(int16_t n);
void BringWindowNumberToFront(WindowPtr current, int16_t n);
// The listed score windows after the fixed items; false when none is listed.
bool RebuildWindowsMenu(MenuInfo** menu, bool enabled);
// Every character the menus read as a command (! ( - / ; < >) becomes a blank.
void StripMenuMetaChars(char* text);
