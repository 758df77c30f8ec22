// The score window: its geometry, the times its layout needs and its redrawing requests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"

// The latest time a staff reaches, less 2 (0 for a staff without events); for a part, the largest
// over its staves.
int32_t GetPorteeEndTime(PorteeHandle staff);
int32_t GetPartEndTime(PartHandle part);
// Width of the strip left of each staff's name column: 12 with the header-icons preference, else 8.
int16_t GetHeaderStripWidth();
// Height of the bands above the staves (the measure ruler).
int16_t GetTopBandsHeight(const Document* doc);
// The view less the name column and header strip on the left and the top bands.
void GetMusicRect(const Document* doc, Rect* rect);
// The whole score view is redrawn later.
void InvalContent(Document* doc);
// The staff's band is redrawn later.
void InvalPortee(Document* doc, PorteeHandle staff);
// The window's content rectangle in screen coordinates; empty while the document has no window.
void GetScoreWindowContentRect(const Document* doc, Rect* rect);
// Moves the window's content to the rectangle's top left and sizes it to the rectangle.
void PlaceScoreWindowContent(Document* doc, const Rect& rect);

// --- Windows: creation, layout, drawing and scrolling ---

// The reference value of every score window, and the dialog it is built from.
inline constexpr int32_t kScoreWindowTag = 0x15624194;
inline constexpr int16_t kScoreWindowDialog = 1003;
// The window's document when it is a score window; null for any other window.
Document* ScoreDocumentOfWindow(WindowPtr window);
// The current part of the first score window, from the front one down, with a staff heard; null when none.
PartHandle FindAudiblePart();

// A new score window of one part with a treble and a bass staff; null on failure.
Document* NewScoreWindow();
// False when the user cancelled at the save question.
bool CloseScoreWindow(Document* doc);
void DisposeScoreWindow(Document* doc);
void LayoutScoreWindow(Document* doc);
void RelayoutWholeWindow(Document* doc);
void GrowScoreWindow(WindowPtr window);
void ZoomScoreWindow(WindowPtr window, int16_t partCode);
// The user items: the view (ruler, staves, selection) and the grow-box corner.
void DrawScoreView(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
void DrawCornerIcon(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
// The scroll bars' actions and the horizontal thumb's measure number.
void HScrollAction(ControlHandle control, int16_t part);
void VScrollAction(ControlHandle control, int16_t part);
void DrawHScrollLabel(ControlHandle control, char* buffer, size_t size, bool vertical);
void ScrollViewVertically(Document* doc, int16_t deltaPixels);
void ScrollViewHorizontally(Document* doc, int16_t deltaQuarters);
void UpdateVScrollRange(Document* doc);
// Redrawn now.
void RedrawPortee(Document* doc, PorteeHandle staff);
void RedrawPorteeAt(Document* doc, int16_t index);
void RelayoutAndRedrawMusic(Document* doc);
void RelayoutAndRedrawWindow(Document* doc);
// Redrawn at the next update.
void ErasePreviewAndInvalPortee(Document* doc, PorteeHandle staff);
void InvalMusicArea(Document* doc);
// Geometry, in window coordinates.
bool GetPorteeRect(const Document* doc, int16_t index, Rect* rect);
int16_t FindPorteeBottomEdge(const Document* doc, int16_t y);  // -1 when no edge is there
void GetPorteeHeaderRect(PorteeHandle staff, Rect* rect);
int16_t GetMusicColumnRect(const Document* doc, Rect* rect);  // the left offset
// The previous clip, for RestoreClip.
RgnHandle ClipToMusicRect(const Document* doc);
// A negative value gives 0.
void SetScrollMax(ControlHandle control, int16_t value);
// The value plus delta within 0..maximum; the change made.
int16_t MoveScrollValue(ControlHandle control, int16_t delta);

// The window's dialog (view, two scroll bars, corner) and its corner icon.
inline constexpr OrvoResourceNeed kScoreWindowNeeds[] = {
    {FourCC("DLOG"), kScoreWindowDialog, 20, nullptr, 0},
    {FourCC("DITL"), kScoreWindowDialog, 0, "uuuu", 0},
    {FourCC("cicn"), 104, 0, nullptr, 0},
};
