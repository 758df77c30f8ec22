// Stands in for the floating windows until they are built: there are none, so every window is a
// document window and the layering is the Window Manager's own.
#include "floatwin.h"

void CreateFloatingWindows() {}
FloatingWindow* NewFloatingWindow(int16_t, bool, FloatingWindowProc, FloatingWindowProc, FloatingWindowProc,
                                  FloatingWindowProc, FloatingClickProc, FloatingHelpProc) {
    return nullptr;
}
FloatingWindow* FindFloatingWindow(int16_t) { return nullptr; }
bool IsFloatingWindowOpen(int16_t) { return false; }
FloatingWindow* OpenFloatingWindow(int16_t) { return nullptr; }
void CloseFloatingWindow(int16_t) {}
void ToggleFloatingWindow(int16_t) {}
void ToggleAllFloatingWindows() {}
void ClickFloatingWindow(WindowPtr, int16_t, bool) {}
void ShowFloatingWindowHelp(WindowPtr, int16_t) {}
void UpdateFloatingWindows() {}
void IdleFloatingWindows() {}
void SetFloatingWindowsActive(bool) {}
bool FloatingWindowsActive() { return false; }
// Null when no window is open at all, which ends a walk along nextWindow before it starts.
WindowPtr FrontNonFloatingWindow() { return FrontWindow(); }
WindowPtr LastFloatingWindow() { return nullptr; }
bool IsFloatingWindow(WindowPtr) { return false; }
// False means only that window was null; with any other window, SelectWindow brings it to the
// front and hilites it.
bool SelectDocumentWindow(WindowPtr window) {
    if (!window) return false;
    SelectWindow(window);
    return true;
}
void HiliteFrontDocument(WindowPtr window) {
    if (window) HiliteWindow(window, true);
}
void UnhiliteWindow(WindowPtr window) {
    if (window) HiliteWindow(window, false);
}
void SetWindowHiliteState(WindowPtr window, bool on) {
    if (window) HiliteWindow(window, on);
}
// The flag is read straight from the Window Manager's own record, hence the cast; null counts as
// not hilited.
bool IsWindowHilited(WindowPtr window) { return window && reinterpret_cast<WindowPeek>(window)->hilited; }
// The answer is an empty rectangle and width 0, so a caller sees no free area; rect may be null
// when only the width is wanted.
int16_t GetFreeScreenRect(Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
    return 0;
}
void FloatingWindowsSuspendResume(bool) {}
