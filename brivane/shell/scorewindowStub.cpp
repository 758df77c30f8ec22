// Stands in for the score window until it is built: the geometry and times that the measure
// table and the hit tests read; there is no window to redraw or place.
#include "scorewindow.h"

#include <algorithm>

#include "bricvt.h"
#include "preferences.h"
#include "ruler.h"
#include "score.h"

// The event count itself, one past the last event's index, is what gets converted: with 50 events,
// the time at index 50 less 2. A null or empty staff returns before the conversion.
int32_t GetPorteeEndTime(PorteeHandle staff) {
    if (!staff || (**staff).eventCount <= 0) return 0;
    return NoteIndexToTime(staff, (**staff).eventCount) - 2;
}

// The maximum starts at 0, so a null part, a part without staves and one whose staves are all
// empty give 0.
int32_t GetPartEndTime(PartHandle part) {
    if (!part) return 0;
    int32_t end = 0;
    for (int16_t i = 0; i < (**part).staffCount; i++) end = std::max(end, GetPorteeEndTime((**part).staves[i]));
    return end;
}

int16_t GetHeaderStripWidth() { return gPreferences.headerIcons ? 12 : 8; }

int16_t GetTopBandsHeight(const Document* doc) { return GetRulerHeight(doc); }

// The sums are made in 32 bits and capped before narrowing: a left of 32760 plus a strip of 12 is
// stored as 32767 instead of wrapping to a negative. The right and bottom stay those of the view,
// so a narrow view can give a left edge past the right one.
void GetMusicRect(const Document* doc, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!doc) return;
    *rect = doc->viewRect;
    int32_t margin = doc->currentPart ? (**doc->currentPart).leftMargin : 0;
    rect->left = static_cast<int16_t>(std::min<int32_t>(rect->left + margin + GetHeaderStripWidth(), INT16_MAX));
    rect->top = static_cast<int16_t>(std::min<int32_t>(rect->top + GetTopBandsHeight(doc), INT16_MAX));
}

void InvalContent(Document*) {}
void InvalPortee(Document*, PorteeHandle) {}
void GetScoreWindowContentRect(const Document*, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
}

void PlaceScoreWindowContent(Document*, const Rect&) {}

// Null is the failure result callers must already handle.
Document* NewScoreWindow() { return nullptr; }
// True means the user did not cancel, so a caller closing documents goes on.
bool CloseScoreWindow(Document*) { return true; }
void DisposeScoreWindow(Document*) {}
void LayoutScoreWindow(Document*) {}
void RelayoutWholeWindow(Document*) {}
void GrowScoreWindow(WindowPtr) {}
void ZoomScoreWindow(WindowPtr, int16_t) {}
void ScrollViewVertically(Document*, int16_t) {}
void ScrollViewHorizontally(Document*, int16_t) {}
void UpdateVScrollRange(Document*) {}
void RedrawPortee(Document*, PorteeHandle) {}
void RedrawPorteeAt(Document*, int16_t) {}
void RelayoutAndRedrawMusic(Document*) {}
void RelayoutAndRedrawWindow(Document*) {}
void ErasePreviewAndInvalPortee(Document*, PorteeHandle) {}
void InvalMusicArea(Document*) {}
bool GetPorteeRect(const Document*, int16_t, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
    return false;
}
int16_t FindPorteeBottomEdge(const Document*, int16_t) { return -1; }
void GetPorteeHeaderRect(PorteeHandle, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
}
int16_t GetMusicColumnRect(const Document* doc, Rect* rect) {
    GetMusicRect(doc, rect);
    return 0;
}
void SetScrollMax(ControlHandle, int16_t) {}
// No change was made, so a caller shifting its content by the result shifts nothing.
int16_t MoveScrollValue(ControlHandle, int16_t) { return 0; }
