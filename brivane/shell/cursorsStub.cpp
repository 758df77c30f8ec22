// Stands in for the cursors and the mouse-moved feedback until they are built: nothing to show.
#include "cursors.h"

void LoadCursors() {}
void DoMouseMoved() {}
void EraseGhostNote(Document*) {}
void ForgetGhostNote(WindowPtr) {}
void ShowInfoWindow(Document*) {}
