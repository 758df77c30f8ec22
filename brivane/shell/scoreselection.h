// A part's selection as the score window shows it: the range's XOR highlight, kept up to date by
// inverting only what changed; the mouse tracking of outline rectangles with auto-scrolling; the
// small XOR marks of playback and the frames of the editing tools.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

// Range mode, then the range.
void SelectMeasureRange(Document* doc, int32_t startX, int32_t firstStaff, int32_t endX, int32_t lastStaff);
// A change of mode clears the selection first.
void SetSelectionMode(Document* doc, int16_t mode);
void ClearSelection(Document* doc);
// At the end of the view's drawing: nothing is highlighted any more, so the whole range is.
void DrawSelection(Document* doc);
void ShowSelection(Document* doc);
// The range's window rectangle; false when empty. Both staves are brought within the part's.
bool GetSelectionRect(Document* doc, Rect* rect);
void InvalSelectionRect(Document* doc);
// The rectangles the selected staves' notes cover, after they changed in place.
void InvalSelectionArea(Document* doc);

// Draws an object into bounds (the offscreen port's) for its live image while it is dragged.
typedef void (*DragImageProc)(const Rect* bounds, void* data);
// While the button is down the rectangle follows the mouse, as a grey frame or, after a still
// press of 30 ticks with a draw procedure, as the object's XOR image; at the music area's edges
// the view scrolls instead. True when it moved.
bool DragRectInView(Document* doc, Rect* rect, DragImageProc proc, void* data, bool horizontal, bool vertical);
// The same for the rectangle's bottom right corner, never below 8 by 8; true when the mouse ended
// away from where it started.
bool ResizeRectInView(Document* doc, Rect* rect, DragImageProc proc, void* data);
// A quarter note or 16 pixels towards a point outside the music area; true when the view moved.
bool AutoScrollAtEdge(Document* doc, Point point, bool horizontal, bool vertical);
void DrawImageXor(const Rect* rect, DragImageProc proc, void* data);
void FrameRectGreyXor(const Rect* rect);

// XOR marks: a second call removes the first.
void ToggleMeasureCursor(Document* doc, int16_t measure);
void ToggleNoteMark(Document* doc, PorteeHandle staff, int16_t n);
void FrameRectRed(Document* doc, const Rect* rect);
void FlashRect(Document* doc, const Rect* rect);
// Invalidated in the window's port; the current port stays.
void InvalWindowRect(WindowPtr window, const Rect* rect);

// The page-follow loop's score window routines (playbackhooks.h).
void InstallPlaybackWindowHooks();

// The move and the resize cursors of the tracking loops.
enum : int16_t { kMoveCursor = 207, kResizeCursor = 224 };
inline constexpr OrvoResourceNeed kScoreSelectionNeeds[] = {
    {FourCC("CURS"), kMoveCursor, 68, nullptr, 0},
    {FourCC("CURS"), kResizeCursor, 68, nullptr, 0},
};
