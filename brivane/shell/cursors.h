// The cursors, the ghost note that previews an entry under the mouse, the mouse-moved feedback and
// the information window.
#pragma once

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/windows/Windows.h"

// The 225 cursors 'CURS' 200 to 424, kept detached.
void LoadCursors();
// The feedback for where the mouse is: cursor, ghost note, help line.
void DoMouseMoved();
// Removes the ghost note and draws none.
void EraseGhostNote(Document* doc);
// The ghost of this window is forgotten without drawing (the window was redrawn or is closing).
void ForgetGhostNote(WindowPtr window);
void ShowInfoWindow(Document* doc);
