// The graphic tool on a score window: a click creates, edits, moves or resizes a graphic object
// through the picture dialog and the tracking loops, with undo; and the selection's red frames.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// Undo texts of the graphic objects ('STR#' 1002).
enum : int16_t {
    kUndoResizeLiaison = 73,
    kUndoMoveLiaison = 74,
    kUndoNewLiaison = 75,
    kUndoEditLiaison = 77,
};
inline constexpr OrvoStringNeed kLiaisonUndoStrings[] = {
    {1002, kUndoResizeLiaison, kUndoNewLiaison},
    {1002, kUndoEditLiaison, kUndoEditLiaison},
};

// The graphic tool's click at point on staff index i (-1 when none): nothing under it makes a new
// object through the picture dialog, as does edit on an object; its bottom-right corner resizes
// it, elsewhere it is dragged, onto another staff too. False when there was nothing to do.
bool ClickLiaison(Document* doc, int16_t i, Point point, bool edit);
// Red frame on the visible part of every selected object of the shown staves.
void RedrawSelectedLiaisons(Document* doc);
// The rendering pass draws the graphic objects; its other hooks are kept.
void InstallLiaisonHooks();
// Tests: the next new object starts again from nothing.
void ResetLiaisonTemplate();
