// The measure ruler: a band of numbered, bevelled cells, one a measure, above the staves.
#include "ruler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "bricvt.h"
#include "bridial.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "measures.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "prompts.h"
#include "score.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "sclesol.h"
#include "sdomuse.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/time/Time.h"
#include "undo.h"

namespace {

// Pixel sizes, palette entries and ids share this enum. kMinCellWidth limits only the drag in
// MeasureWidthDrag; widths set through the slider or the popup are not held to it.
enum : int16_t {
    kRulerHeight = 15,
    kPopupWidth = 12,
    kEdgeZone = 4,
    kMinCellWidth = 32,
    kCellShadow = 246,
    kCellFace = 247,
    kWidthUndo = 71,
    kCrowdedWidth = 8,
    kRulerMenuId = 236,
};
constexpr int32_t kWidthUndoFlags = 0x200;
// Ticks are sixtieths of a second, so the mouse must rest for about half a second before a drag
// lays the score out again.
constexpr int32_t kHoldTicks = 30;


// Window x of measure m's bar line.
int32_t BarX(const Document* doc, int32_t m) { return PartXToWindowX(doc, MeasureToX(doc->currentPart, m)); }

// The right edge is the next measure's bar line, so neighbouring cells share one x and leave no
// gap between them.
Rect CellRect(const Document* doc, int32_t m, int16_t top, int16_t bottom) {
    return Rect{top, Clamp16(BarX(doc, m)), bottom, Clamp16(BarX(doc, m + 1))};
}

// The stored factor, whether or not proportional widths are on.
int16_t StoredWidthFactor(PartHandle part, int32_t m) {
    // A measure without a record counts as having the default factor.
    const Measure* record = RecordAt<const Measure>((**part).measures, (**part).measureCount, m);
    return record ? record->widthFactor : static_cast<int16_t>(kDefaultWidthFactor);
}

// Xor drawing undoes itself: a second call with the same rectangle restores the pixels. Calls must
// therefore come in pairs, with nothing redrawn beneath them in between.
void FrameGreyXor(const Rect& r) {
    PenMode(patXor);
    PenPat(&gray);
    FrameRect(&r);
}

}  // namespace

int16_t GetRulerHeight(const Document* doc) { return doc && doc->rulerShown ? kRulerHeight : 0; }

// Gives the band even when the ruler is hidden, so callers that care test rulerShown themselves. A
// null document yields an empty rectangle.
void GetRulerRect(const Document* doc, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!doc) return;
    Rect column;
    // The bottom is one row short of the full height: with the view's top at 20 it is 34, not 35.
    // InvalRuler and IsInRuler add the missing row back.
    GetMusicColumnRect(doc, &column);
    *rect = Rect{doc->viewRect.top, column.left, Clamp16(doc->viewRect.top + kRulerHeight - 1), doc->viewRect.right};
}

void GetRulerPopupRect(const Document* doc, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!doc) return;
    const Rect& v = doc->viewRect;
    *rect = Rect{v.top, v.left, Clamp16(v.top + kRulerHeight), Clamp16(v.left + kPopupWidth)};
}

void GetBandUnderRuler(const Document* doc, Rect* rect) {
    GetRulerRect(doc, rect);
    if (!doc || !rect) return;
    // Keeps the ruler's left and right but starts below all the top bands, at the height of one
    // ruler.
    rect->top = Clamp16(doc->viewRect.top + GetTopBandsHeight(doc));
    rect->bottom = Clamp16(rect->top + kRulerHeight);
}

void InvalRuler(Document* doc) {
    if (!doc || !doc->rulerShown) return;
    Rect r;
    GetRulerRect(doc, &r);
    r.bottom++;
    InvalWindowRect(reinterpret_cast<WindowPtr>(&doc->dialog), &r);
    GetRulerPopupRect(doc, &r);
    InvalWindowRect(reinterpret_cast<WindowPtr>(&doc->dialog), &r);
}

void InvalBandUnderRuler(Document* doc) {
    if (!doc) return;
    Rect r;
    GetBandUnderRuler(doc, &r);
    InvalWindowRect(reinterpret_cast<WindowPtr>(&doc->dialog), &r);
}

bool IsInRuler(const Document* doc, Point point) {
    if (!doc || !doc->rulerShown) return false;
    Rect r;
    GetRulerRect(doc, &r);
    r.bottom++;
    return PtInRect(point, &r);
}

bool IsInRulerPopup(const Document* doc, Point point) {
    if (!doc || !doc->rulerShown || !gPreferences.proportionalWidths) return false;
    Rect r;
    GetRulerPopupRect(doc, &r);
    return PtInRect(point, &r);
}

// True from 4 pixels left of a bar line to 3 right of it. With a bar at 200, h = 196 gives x = 200
// and distance 0, h = 203 gives 7, and h = 204 gives 8, which fails. Shifting x first puts a point
// just left of the bar into the measure that starts there, so one comparison serves both sides.
bool IsOnMeasureEdge(const Document* doc, Point point) {
    if (!doc || !doc->currentPart || !gPreferences.proportionalWidths) return false;
    int32_t x = point.h + kEdgeZone;
    int32_t m = WindowXToMeasure(doc, x);
    return std::abs(x - BarX(doc, m)) < 2 * kEdgeZone;
}

// Draws the cells for times t0 to t1 that touch box. With originX, cells are placed from
// ruler.left relative to that part x instead of by window position, and the popup icon is left
// out. The height is returned even when nothing is drawn.
int16_t DrawRuler(Document* doc, const Rect& ruler, int32_t t0, int32_t t1, const Rect& box, const int32_t* originX) {
    Rect meet;
    if (!doc || !doc->currentPart || !SectRect(&ruler, &box, &meet)) return kRulerHeight;
    PartHandle part = doc->currentPart;
    TextFont(3);
    TextSize(10);
    Rect popup;
    GetRulerPopupRect(doc, &popup);
    if (!originX && gPreferences.proportionalWidths && SectRect(&popup, &box, &meet)) {
        // The icon is drawn in a 32 by 32 square, but the clip lets only its top left corner, the
        // size of the popup box, show.
        Rect square = {popup.top, popup.left, Clamp16(popup.top + 32), Clamp16(popup.left + 32)};
        RgnHandle clip = ClipToRect(&popup);
        DrawColorIcon(&square, kRulerPopupIcon);
        RestoreClip(clip);
    }
    RgnHandle clip = ClipToRect(&ruler);
    SetBackPaletteColor(kCellFace);
    int32_t first = TimeToMeasure(part, t0), last = std::min<int32_t>(TimeToMeasure(part, t1), kLastMeasure);
    for (int32_t m = first; m <= last; m++) {
        // The cell starts one row above the ruler, so the clip cuts off the top line of its frame.
        Rect cell = CellRect(doc, m, Clamp16(ruler.top - 1), Clamp16(ruler.top + kRulerHeight - 1));
        if (originX) {
            cell.left = Clamp16(ruler.left + MeasureToX(part, m) - *originX);
            cell.right = Clamp16(ruler.left + MeasureToX(part, m + 1) - *originX);
        }
        if (!SectRect(&cell, &box, &meet)) continue;
        // Cells past the last used measure are blanked rather than skipped, which clears any
        // numbers left there from before.
        if (m >= (**part).usedMeasures) {
            EraseRectWhite(&cell);
            SetBackPaletteColor(kCellFace);
            continue;
        }
        FrameRect(&cell);
        Rect inner = cell;
        InsetRect(&inner, 1, 1);
        DrawBevelBox(&inner, true);
        // Twelve bytes hold the longest 32-bit number, sign and closing zero included.
        char text[12];
        int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(m + 1));
        int16_t width = TextWidth(text, 0, static_cast<int16_t>(n));
        // Centres the number: a cell from 100 to 140 with text 12 wide gives x = 100 + (40 - 12) /
        // 2 = 114.
        int16_t x = Clamp16(cell.left + (cell.right - cell.left - width) / 2), y = Clamp16(cell.bottom - 2);
        // Embossed: the shadow, then the face one pixel up and left.
        SetForePaletteColor(kCellShadow);
        MoveTo(x, y);
        DrawText(text, 0, static_cast<int16_t>(n));
        ForeColor(blackColor);
        MoveTo(Clamp16(x - 1), Clamp16(y - 1));
        DrawText(text, 0, static_cast<int16_t>(n));
    }
    BackColor(whiteColor);
    RestoreClip(clip);
    TextFont(3);
    TextSize(0);
    return kRulerHeight;
}

void MeasureSelectionClick(Document* doc, Point point, int16_t) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    // The last visible staff bounds a dragged selection from below; it stays 0 if no staff is
    // shown.
    int32_t lastShown = 0;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if ((**(**part).staves[i]).shown) lastShown = i;
    int32_t m0 = WindowXToMeasure(doc, point.h);
    if (IsShiftDown()) {
        (**part).measureSelection = 1;
        SelectionRange& sel = (**part).selection;
        // A click before the selection's first measure moves the start; any other click moves the
        // end. With measures 3 to 5 selected, clicking 2 extends the selection to the left, while
        // clicking 4 shortens it to end there.
        if (m0 < XToMeasure(part, sel.startX)) sel.startX = MeasureToNoteX(part, m0);
        else sel.endX = MeasureToX(part, m0) + 1;
        InvalContent(doc);
        UpdateFloatingWindows();
    } else {
        Point mouse = point;
        // The body runs before the mouse is polled, so a plain click still selects one measure.
        // The anchor m0 is a measure number, not a window x, so it stays right when the view
        // scrolls during the drag.
        do {
            int32_t m = WindowXToMeasure(doc, mouse.h);
            // Taking min and max lets the drag run either way. The end lies just one unit past the
            // start of the last measure, not at its far bar line.
            SelectMeasureRange(doc, MeasureToX(part, std::min(m, m0)), 0, MeasureToX(part, std::max(m, m0)) + 1,
                               lastShown);
            (**part).measureSelection = 1;
            ShowSelection(doc);
            AutoScrollAtEdge(doc, mouse, true, false);
            UpdateFloatingWindows();
        } while (PollMouseLocal(&mouse));
    }
    ApplyPlayMode(part);
    ShowSelection(doc);
}

// Inverts the layout: the header has a fixed width and only the rest scales, in thousandths. A
// cell of 180 with a header of 30 and a natural width of 200 gives 150 * 1000 / 200 = 750.
int16_t MeasureWidthFactorFor(PartHandle part, int32_t measure, int32_t cellWidth) {
    int32_t natural = TicksToPixels(part, GetMeasureLength(part, measure));
    // A measure of no natural width has no factor to find.
    if (natural <= 0) return GetMeasureWidthFactor(part, measure);
    int64_t factor = static_cast<int64_t>(cellWidth - GetMeasureHeaderWidth(part, measure)) * 1000 / natural;
    // A cell no wider than its header would give zero or less, so the factor is held to at least
    // 1, and at most to what 16 bits can carry.
    return static_cast<int16_t>(std::clamp<int64_t>(factor, 1, INT16_MAX));
}

void MeasureWidthDrag(Document* doc, Point point, int16_t clicks) {
    if (!doc || !doc->currentPart || !gPreferences.proportionalWidths) return;
    PartHandle part = doc->currentPart;
    WindowPtr window = reinterpret_cast<WindowPtr>(&doc->dialog);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(window);
    // Stepping 8 pixels left picks the measure that ends at the grabbed bar line, even when the
    // pointer is up to 3 pixels right of it.
    int32_t m = WindowXToMeasure(doc, point.h - 8);
    Rect cell = CellRect(doc, m, doc->viewRect.top, Clamp16(doc->viewRect.top + kRulerHeight));
    SetDocumentModified(doc);
    if (clicks > 0) {
        InvertRect(&cell);
        int16_t factor = GetMeasureWidthFactor(part, m);
        // The layout and redraw below run even if the dialog is cancelled, since they also remove
        // the inverted cell.
        if (AskValueWithSlider(kWidthFactorSlider, &factor, true, nullptr, 0)) SetMeasureWidth(part, m, factor);
        ComputeMeasurePositions(part);
        RelayoutAndRedrawWindow(doc);
        SetPort(saved);
        return;
    }
    // The undo copy must be taken before the loop, which changes the stored factor as the mouse
    // moves.
    PreserveDocument(doc, kWidthUndoFlags, kWidthUndo);
    // Keeps the pointer's distance from the edge, so the edge does not jump to the pointer when
    // the drag starts.
    int16_t grab = static_cast<int16_t>(point.h - cell.right);
    Point mouse = point;
    bool down = true;
    // Each pass draws the frame, stores the matching factor, waits for the mouse to move or be
    // released, then erases the frame and moves its right edge.
    while (down) {
        FrameGreyXor(cell);
        int16_t factor = MeasureWidthFactorFor(part, m, cell.right - cell.left);
        if (factor != GetMeasureWidthFactor(part, m)) SetMeasureWidth(part, m, factor);
        int32_t still = TickCount();
        bool relaid = false;
        Point now = mouse;
        do {
            down = PollMouseLocal(&now);
            // The full layout is done at most once per pause, so quick dragging moves only the
            // frame.
            if (!relaid && TickCount() - still > kHoldTicks) {
                // Resting: the score shows the new width, then the frame again.
                ComputeMeasurePositions(part);
                RelayoutAndRedrawWindow(doc);
                SetPort(window);
                // The redraw has wiped the frame, so it is drawn again; otherwise the closing xor
                // would leave one behind instead of erasing it.
                FrameGreyXor(cell);
                relaid = true;
            }
        } while (down && now.h == mouse.h && now.v == mouse.v);
        FrameGreyXor(cell);
        mouse = now;
        cell.right = Clamp16(std::max<int32_t>(mouse.h - grab, cell.left + kMinCellWidth));
    }
    PenNormal();
    // Factors stored since the last pause have not been laid out yet, so the layout is done once
    // more at the end.
    ComputeMeasurePositions(part);
    RelayoutAndRedrawWindow(doc);
    SetPort(saved);
}

void RulerPopup(Document* doc, Point) {
    if (!doc || !doc->currentPart || !gPreferences.proportionalWidths) return;
    PartHandle part = doc->currentPart;
    Rect r;
    GetRulerPopupRect(doc, &r);
    r.bottom = Clamp16(r.bottom + 150);
    OffsetRect(&r, 4, 4);
    MenuHandle menu = NewMenu(kRulerMenuId, "");
    if (!menu) return;
    char text[256];
    for (int16_t i = 1; i <= 2; i++) {
        GetIndString(text, kRulerMenuTexts, i);
        // A missing text becomes a blank item, so the two choices keep the numbers 1 and 2 tested
        // below.
        AppendMenu(menu, text[0] ? text : " ");
    }
    // Position -1 makes the menu available for popping up without adding it to the menu bar.
    InsertMenu(menu, -1);
    Point at = {r.top, r.left};
    LocalToGlobal(&at);
    int32_t choice = PopUpMenuSelect(menu, at.v, at.h, 1);
    DeleteMenu(kRulerMenuId);
    DisposeMenu(menu);
    auto item = static_cast<int16_t>(choice & 0xFFFF);
    // The high word holds the menu id and the low word the item; if nothing was chosen the id does
    // not match and nothing changes.
    if ((choice >> 16) != kRulerMenuId || (item != 1 && item != 2)) return;
    GetIndString(text, 1000, kResetWidthsQuestion);
    if (!AlertYesNo(text, 0)) return;
    // Taken only after the question is confirmed, and before either command touches the widths.
    PreserveDocument(doc, kWidthUndoFlags, kWidthUndo);
    if (item == 1) ResetMeasureWidths(part);
    else WidenCrowdedMeasures(part);
    ComputeMeasurePositions(part);
    RelayoutAndRedrawWindow(doc);
    SetDocumentModified(doc);
}

// Raises the factors of measures where an event is drawn under 8 pixels wide. It takes no undo
// copy itself; RulerPopup does that first.
void WidenCrowdedMeasures(PartHandle part) {
    if (!part) return;
    ShowWatchCursor();
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        int16_t kind = (**staff).kind;
        if (kind == kPorteeDrum || kind == kPorteeText || kind == kPorteeTempo) continue;
        int32_t count = GetEventCount(staff);
        int32_t start = 0;
        for (int32_t n = 0; n < count; n++) {
            const NoteEvent e = GetEvents(staff)[n];  // SetMeasureWidth may move memory
            // Filler rests are not measured, but their duration still counts towards the time of
            // what follows.
            if (e.pitch != kFillerRestPitch) {
                int32_t w = TimeToX(part, start + e.duration - 1) - TimeToX(part, start);
                if (w > 0 && w < kCrowdedWidth) {
                    int32_t measure = TimeToMeasure(part, start - 1);
                    // Scales a factor of 1000 by how far the event falls short of 8 pixels: a
                    // width of 5 gives 1600, a width of 1 gives 8000. The test on w above also
                    // rules out a division by zero.
                    auto factor = static_cast<int16_t>(8000 / w);
                    // Factors are only ever raised, so when several events or staves ask for the
                    // same measure, the largest demand wins.
                    if (StoredWidthFactor(part, measure) < factor) SetMeasureWidth(part, measure, factor);
                }
            }
            // A linked event shares its start with the next one. Of two events of 480 with the
            // first linked, both start at 0 and the following event starts at 480.
            if (!(e.flags & kEventChordLink)) start += e.duration;
        }
    }
    ComputeMeasurePositions(part);
    ShowArrowCursor();
}
