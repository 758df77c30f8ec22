// The floating windows: the ten tool windows kept in front of the score windows, their layering
// and the file that remembers which are open and where.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/windows/Windows.h"

struct FloatingWindow;
using FloatingWindowProc = void (*)(FloatingWindow* window);
using FloatingClickProc = void (*)(FloatingWindow* window, int16_t item, bool doubleClick);
using FloatingHelpProc = void (*)(FloatingWindow* window, int16_t item);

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
