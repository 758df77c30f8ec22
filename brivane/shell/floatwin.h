// The floating windows: the ten tool windows kept in front of the score windows, their layering
// and the file that remembers which are open and where.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

struct FloatingWindow;
using FloatingWindowProc = void (*)(FloatingWindow* window);
using FloatingClickProc = void (*)(FloatingWindow* window, int16_t item, bool doubleClick);
using FloatingHelpProc = void (*)(FloatingWindow* window, int16_t item);

// One record a window, for the program's whole run; the dialog is built in it while it is open,
// so the record's address is the window's.
struct FloatingWindow {
    DialogRecord dialog;
    int16_t id;
    uint8_t isOpen;
    uint8_t turned;  // laid out across the orientation its 'DITL' gives
    int16_t top;     // saved global place of the structure's corner; top 0: none
    int16_t left;
    int16_t openAtStart;
    uint8_t rotatable;
    FloatingWindowProc open;  // after the dialog is built: installs the item drawers
    FloatingWindowProc idle;
    FloatingWindowProc close;   // before the dialog goes
    FloatingWindowProc update;  // with the window as the port
    FloatingClickProc click;    // items 2 and up
    FloatingHelpProc help;
    FloatingWindow* next;
};

// The refCon that marks a floating window.
constexpr int32_t kFloatingWindowTag = 197016;
constexpr char kFloatingConfigName[] = "FFConfig.cfg";
constexpr int16_t kFloatingConfigVersion = 256;
// Texts of the title strip in the help line's list.
constexpr int16_t kHelpLineTextsId = 1026;
enum : int16_t {
    kHelpTurnOrDrag = 75,
    kHelpCloseBox = 76,
    kHelpDrag = 77,
};
// The floating windows' own messages.
constexpr int16_t kFloatingTextsId = 6000;
enum : int16_t {
    kTextConfigNotSaved = 1,
};

// Ids of the floating windows; each is also the id of its DLOG and DITL.
enum : int16_t {
    kFloatModes = 6000,
    kFloatTransport = 6001,
    kFloatDurations = 6002,
    kFloatAccidentals = 6003,
    kFloatRests = 6004,
    kFloatStaffSymbols = 6005,
    kFloatObjectTools = 6006,
    kFloatHelpLine = 6007,
    kFloatMixer = 6008,
    kFloatButtonBar = 6009,
};

// Start-up: the ten records, FFConfig.cfg, the windows it leaves open; saving at exit registered.
void CreateFloatingWindows();
// The list, newest record first (6009 first once all ten are made).
FloatingWindow* FirstFloatingWindow();
FloatingWindow* FloatingWindowOf(WindowPtr window);
FloatingWindow* NewFloatingWindow(int16_t id, bool rotatable, FloatingWindowProc open, FloatingWindowProc idle,
                                  FloatingWindowProc close, FloatingWindowProc update, FloatingClickProc click,
                                  FloatingHelpProc help);
FloatingWindow* FindFloatingWindow(int16_t id);
bool IsFloatingWindowOpen(int16_t id);
FloatingWindow* OpenFloatingWindow(int16_t id);
void CloseFloatingWindow(int16_t id);
void ToggleFloatingWindow(int16_t id);
void ToggleAllFloatingWindows();
void ClickFloatingWindow(WindowPtr window, int16_t item, bool doubleClick);
void ShowFloatingWindowHelp(WindowPtr window, int16_t item);
// After any change the windows show: the front score window, the selection, the tool, playback.
void UpdateFloatingWindows();
void IdleFloatingWindows();
// Cleared while a modal dialog runs: the windows draw dimmed and ignore clicks.
void SetFloatingWindowsActive(bool active);
bool FloatingWindowsActive();
// Layering: the front window that is not floating (the current score window, when it is one).
WindowPtr FrontNonFloatingWindow();
WindowPtr LastFloatingWindow();
bool IsFloatingWindow(WindowPtr window);
bool SelectDocumentWindow(WindowPtr window);
void HiliteFrontDocument(WindowPtr window);
void UnhiliteWindow(WindowPtr window);
void SetWindowHiliteState(WindowPtr window, bool on);
bool IsWindowHilited(WindowPtr window);
// The largest area of the screen no window covers; its width is returned.
int16_t GetFreeScreenRect(Rect* rect);
void FloatingWindowsSuspendResume(bool resumed);
// Shows a help-line text (an entry of 'STR#' kHelpLineTextsId); the help line installs it.
void SetFloatingHelpLineProc(void (*show)(int16_t entry));
// The help line shows entry through the installed procedure; nothing when none is installed.
void ShowHelpLine(int16_t entry);

// FFConfig.cfg. Loading reads the preferences folder, else the Data folder, then opens what it
// names; the reader works on the data file already open, past nothing: false for another version.
void LoadFloatingWindowsConfig();
bool ReadFloatingWindowsConfig();
// Writes the file into the preferences folder; false (the former file kept) when it fails.
bool WriteFloatingWindowsConfig();
// At exit: the file written (a failure is reported), every window closed and the list emptied.
void SaveFloatingWindowsConfig();

// Internal, offered to the palettes and tests.
void DrawTitleStrip(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
void GetCloseBoxRect(WindowPtr window, int16_t item, Rect* rect);
void TurnFloatingWindow(WindowPtr window);

inline constexpr OrvoResourceNeed kFloatingWindowNeeds[] = {
    {FourCC("DLOG"), 6000, 21, nullptr, 0}, {FourCC("DITL"), 6000, 0, "u", 2},
    {FourCC("DLOG"), 6001, 21, nullptr, 0}, {FourCC("DITL"), 6001, 0, "u", 2},
    {FourCC("DLOG"), 6002, 21, nullptr, 0}, {FourCC("DITL"), 6002, 0, "u", 2},
    {FourCC("DLOG"), 6003, 21, nullptr, 0}, {FourCC("DITL"), 6003, 0, "u", 2},
    {FourCC("DLOG"), 6004, 21, nullptr, 0}, {FourCC("DITL"), 6004, 0, "u", 2},
    {FourCC("DLOG"), 6005, 21, nullptr, 0}, {FourCC("DITL"), 6005, 0, "u", 2},
    {FourCC("DLOG"), 6006, 21, nullptr, 0}, {FourCC("DITL"), 6006, 0, "u", 2},
    {FourCC("DLOG"), 6007, 21, nullptr, 0}, {FourCC("DITL"), 6007, 0, "u", 2},
    {FourCC("DLOG"), 6008, 21, nullptr, 0}, {FourCC("DITL"), 6008, 0, "u", 2},
    {FourCC("DLOG"), 6009, 21, nullptr, 0}, {FourCC("DITL"), 6009, 0, "u", 2},
};
inline constexpr OrvoStringNeed kFloatingWindowStrings[] = {
    {kHelpLineTextsId, kHelpTurnOrDrag, kHelpDrag},
    {kFloatingTextsId, kTextConfigNotSaved, kTextConfigNotSaved},
};
