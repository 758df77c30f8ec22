// The diagram tool on a score window: a click creates, edits, moves or resizes a chord diagram
// through the diagram dialog and the tracking loops, with undo; and the selection's red frames.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// Undo texts: those of the graphic objects ('STR#' 1002 73 to 77).
enum : int16_t {
    kUndoResizeDiagramme = 73,
    kUndoMoveDiagramme = 74,
    kUndoNewDiagramme = 75,
    kUndoEditDiagramme = 77,
};
// A first diagram is this large, in pixels.
constexpr int32_t kDiagrammeFirstSide = 52;

// The diagram tool's click at point on staff index i (-1 when none): nothing under it makes a new
// diagram through the dialog, as does edit on a diagram; its bottom-right corner resizes it,
// elsewhere it is dragged, onto another staff too. False when there was nothing to do.
bool ClickDiagramme(Document* doc, int16_t i, Point point, bool edit);
// Red frame on the visible part of every selected diagram of the shown staves.
void RedrawSelectedDiagrammes(Document* doc);
// The rendering pass draws the chord diagrams; its other hooks are kept.
void InstallDiagrammeHooks();
// Tests: the next new diagram starts again from the first one's template.
void ResetDiagrammeTemplate();
