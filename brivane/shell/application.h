// The application's main program and event loop, the activation of score windows, their modified
// mark and title, the save reminder, and the routines the toolbox calls back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "scorewindow.h"
#include "toolbox/MacTypes.h"
#include "toolbox/events/Events.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/time/Time.h"

// kScoreWindowTag, the reference value that marks a dialog window as a score window, is the score
// window's (scorewindow.h).

// Texts of 'STR#' 1000, alerts and help topics this module shows.
enum : int16_t {
    kUntitledText = 60,
    kLowDepthText = 234,
    kSaveReminderAlert = 202,
    kSaveReminderHelp = 105,
    kLowDepthHelp = 100,
    kToolboxWindowHelp = 40,
    kScoreWindowHelp = 31,
    kMainMenuBar = 129,
    kAppleMenu = 1000,
};

// The modified mark after a score's name in its title.
constexpr char kModifiedMark = 0x12;
// The buffer a title is built in.
constexpr size_t kWindowTitleMax = 512;

inline constexpr OrvoStringNeed kApplicationStrings[] = {
    {1000, kUntitledText, kUntitledText},
    {1000, kLowDepthText, kLowDepthText},
};
inline constexpr OrvoResourceNeed kApplicationNeeds[] = {
    {FourCC("ALRT"), kSaveReminderAlert, 12, nullptr, 0},
    {FourCC("DITL"), kSaveReminderAlert, 0, "bs", 2},
};

// --- The program ---

// The toolbox's entry calls it: the start-up, then the loop; it ends only through ExitToShell.
void AppMain();
// AppMain before the second stage: the toolbox's managers, the first start-up stage, the screen's
// depth, the music font's mode and the MIDI ports. BRIVANE_LANGUAGE=fr or en in the environment
// chooses the language without asking. False when a required file is missing.
bool RunFirstStartUpStage();
// True when the program may go on at the screen's depth (a question below 8 bits).
bool CheckScreenDepth();
// The second start-up stage, then the loop for ever.
[[noreturn]] void AppStartUp();
// AppStartUp's steps without the loop, for whatever drives the loop itself (the program harness).
void RunStartUpSteps();
// Every pending event, then the idle work; true. out goes to DoWindowClick unchanged.
bool DoEventLoopStep(int16_t* out);

// --- Events ---

// The click counter the last mouse-down left: 0 single, 1 double, 2 triple...
int16_t GetClickCount();
// Counts a mouse-down at where and when against the one before; the new counter.
int16_t CountClick(Point where, uint32_t when);
void DoKeyDown(WindowPtr window, const EventRecord* event);
bool DoActivateEvent(const EventRecord* event);
void HiliteScoreWindowControls(const EventRecord* event);
// False while the program is suspended (behind another program).
bool IsInFront();

// The fret tablature note entry adds to a string's open pitch: 0 to kMaxCurrentFret.
constexpr int16_t kMaxCurrentFret = 127;
int16_t GetCurrentFret();
void SetCurrentFret(int16_t fret);
// The pitch the current fret gives on a string, within the note range: a pitch past 127 would
// wrap to a rest in the event's signed byte.
int16_t PitchAtCurrentFret(int16_t openPitch);

// --- Windows ---

void DragScoreWindow(WindowPtr window);
// Takes the structure region of every window in front of window out of the current port's clip.
void ClipOutFrontWindows(WindowPtr window);
bool ActivateScoreWindow(WindowPtr previous, WindowPtr window);
bool IsScoreWindow(WindowPtr window);

// --- The modified mark, the title and the reminder (nil documents are ignored) ---

void SetDocumentModified(Document* doc);
void ClearDocumentModified(Document* doc);
void UpdateWindowTitle(Document* doc);
// The title UpdateWindowTitle sets, into buf of capacity bytes (always terminated).
void BuildWindowTitle(const Document* doc, char* buf, size_t capacity);
void CheckSaveReminder();

// --- What the toolbox calls back ---

Boolean ConfirmQuit();
Boolean AllowScrapExport();
Boolean AllowScrapImport();
// The wave output's buffer-done message (MM_WOM_DONE, lParam the buffer) is taken; every other
// message is left to the default handling (false).
constexpr uint32_t kWaveOutDoneMessage = 0x3BD;
bool HandleAppMessage(WindowPtr window, uint32_t message, uintptr_t wParam, intptr_t lParam);
TMTaskPtr GetCurrentTMTask(TMTaskPtr* out);
void DragUpdateHook(WindowPtr window);
uint16_t GetWindowsVersion();
// Puts the hooks above in the toolbox's slots and the playback's idle work in both idle hooks.
void InstallToolboxHooks();

// Tests: the loop's globals as at start (no previous click, in front, fret 0).
void ResetApplicationState();
