// The List Manager: cell storage, layout, drawing, scrolling and the click rules.
#include "toolbox/lists/Lists.h"

#include <algorithm>
#include <cstring>

#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/WindowsShared.h"

namespace {

constexpr uint8_t kEllipsis = 201;
constexpr int16_t kBarWidth = 16;
constexpr uint8_t kCondense = 0x20;

// LNew and Reshape store dataBounds with top and left at 0, so bottom is the row count itself and
// right the column count.
int32_t Rows(ListHandle list) { return (**list).dataBounds.bottom; }
int32_t Columns(ListHandle list) { return (**list).dataBounds.right; }

bool InData(ListHandle list, Cell c) { return c.v >= 0 && c.h >= 0 && c.v < Rows(list) && c.h < Columns(list); }
// Cells are numbered row by row: with 3 columns, row 2 column 1 is index 2 * 3 + 1 = 7.
int32_t Index(ListHandle list, Cell c) { return int32_t{c.v} * Columns(list) + c.h; }
// Divides by the column count, so it must not be reached in a list with no columns. Loops bounded
// by CellCount keep to this, as the count is then 0.
Cell CellAt(ListHandle list, int32_t index) {
    const int32_t cols = Columns(list);
    return Cell{static_cast<int16_t>(index / cols), static_cast<int16_t>(index % cols)};
}
int32_t CellCount(ListHandle list) { return Rows(list) * Columns(list); }

// Each word of cellArray holds a cell's data offset and its selected flag together, so the flag
// must be masked off before any arithmetic. The index may equal CellCount: that last word holds
// the end of the data.
uint32_t Offset(ListHandle list, int32_t index) { return (**list).cellArray[index] & kOrvoCellOffsetMask; }
// A cell's length is the gap to the next offset, which is why the table has one word more than
// there are cells. Offsets 0, 5, 5, 9 describe three cells of 5, 0 and 4 bytes.
int32_t Length(ListHandle list, int32_t index) {
    return static_cast<int32_t>(Offset(list, index + 1) - Offset(list, index));
}
bool Selected(ListHandle list, int32_t index) { return ((**list).cellArray[index] & kOrvoCellSelected) != 0; }
// Changes the flag only and draws nothing; LSetSelect pairs it with the highlight message.
void SetSelectedBit(ListHandle list, int32_t index, bool on) {
    uint32_t& w = (**list).cellArray[index];
    w = on ? (w | kOrvoCellSelected) : (w & ~kOrvoCellSelected);
}

bool Drawing(ListHandle list) { return (**list).doDraw != 0 && (**list).port != nullptr; }

// The list's port current, the drawing bracket open and the clip narrowed to rView (and to an
// optional region), for as long as the object lives.
class ListPort {
public:
    explicit ListPort(ListHandle list, RgnHandle within = nullptr) {
        // The list's port must be current before the clip and the background colour are touched,
        // since those calls act on the current port. The clip already in force is intersected, not
        // replaced, so drawing stays inside whatever the caller had allowed.
        GetPort(&saved_);
        SetPort((**list).port);
        OrvoBeginDraw();
        savedClip_ = NewRgn();
        GetClip(savedClip_);
        RgnHandle clip = NewRgn();
        RectRgn(clip, &(**list).rView);
        SectRgn(clip, savedClip_, clip);
        if (within) SectRgn(clip, within, clip);
        SetClip(clip);
        DisposeRgn(clip);
        savedBack_ = (**list).port->bkColor;
        BackColor(reinterpret_cast<WindowPeek>((**list).port)->fieldColour);
    }
    // The clip and colour go back while the list's port is still current; putting the saved port
    // back first would apply them to the wrong port.
    ~ListPort() {
        SetClip(savedClip_);
        DisposeRgn(savedClip_);
        BackColor(savedBack_);
        OrvoEndDraw();
        SetPort(saved_);
    }
    // A copy would dispose of the same saved clip region a second time and close the drawing
    // bracket twice.
    ListPort(const ListPort&) = delete;
    ListPort& operator=(const ListPort&) = delete;

private:
    GrafPtr saved_ = nullptr;
    RgnHandle savedClip_ = nullptr;
    int32_t savedBack_ = 0;
};

// Turns a cell into the arguments of the list's definition procedure. The data are passed as an
// offset and a length into the cells handle, not as a pointer.
void CallDef(ListHandle list, int16_t message, Cell cell) {
    ListDefProcPtr def = (**list).listDefProc;
    if (!def) return;
    Rect r;
    LRect(&r, cell, list);
    if (InData(list, cell)) {
        const int32_t index = Index(list, cell);
        // In an inactive list the cell is reported as unselected, although its flag stays set in
        // the table.
        const bool selected = Selected(list, index) && (**list).lActive;
        def(message, selected, &r, cell, static_cast<int32_t>(Offset(list, index)),
            static_cast<int16_t>(Length(list, index)), list);
    } else {
        // A cell outside the data still gets its message and rectangle, with no data and no
        // selection.
        def(message, false, &r, cell, 0, 0, list);
    }
}

bool IsVisible(ListHandle list, Cell c) {
    const Rect& vis = (**list).visible;
    return InData(list, c) && c.v >= vis.top && c.v < vis.bottom && c.h >= vis.left && c.h < vis.right;
}

// Rows (columns) fully inside the view, at least 1 so that paging moves.
int16_t FullRows(ListHandle list) {
    const ListRec& l = **list;
    // The division rounds down: a view 100 high with cells 16 high has 6 full rows.
    return static_cast<int16_t>(std::max(1, (l.rView.bottom - l.rView.top) / l.cellSize.v));
}
int16_t FullColumns(ListHandle list) {
    const ListRec& l = **list;
    return static_cast<int16_t>(std::max(1, (l.rView.right - l.rView.left) / l.cellSize.h));
}

// The first visible cell moved back so that the data's last row and column end the view, never
// before 0; the end one past the last cell shown, within the data.
void LimitVisible(ListHandle list, int32_t top, int32_t left) {
    ListRec& l = **list;
    const int32_t height = l.rView.bottom - l.rView.top;
    const int32_t width = l.rView.right - l.rView.left;
    // Rounded up to take in a partly shown last row, while the limit on top below rounds down.
    // With height 100, cells 16 high and 20 rows, 7 rows are shown but 6 are full: a requested top
    // of 30 becomes 20 - 6 = 14, and bottom becomes min(14 + 7, 20) = 20.
    const int32_t shownRows = (height + l.cellSize.v - 1) / l.cellSize.v;
    const int32_t shownCols = (width + l.cellSize.h - 1) / l.cellSize.h;
    top = std::max<int32_t>(0, std::min<int32_t>(top, Rows(list) - height / l.cellSize.v));
    left = std::max<int32_t>(0, std::min<int32_t>(left, Columns(list) - width / l.cellSize.h));
    l.visible.top = static_cast<int16_t>(top);
    l.visible.left = static_cast<int16_t>(left);
    l.visible.bottom = static_cast<int16_t>(std::min<int32_t>(top + std::max<int32_t>(shownRows, 0), Rows(list)));
    l.visible.right = static_cast<int16_t>(std::min<int32_t>(left + std::max<int32_t>(shownCols, 0), Columns(list)));
    // With a view of negative height, top may pass the row count and bottom fall short of it; the
    // range is then made empty so that loops over visible do nothing.
    if (l.visible.bottom < l.visible.top) l.visible.bottom = l.visible.top;
    if (l.visible.right < l.visible.left) l.visible.right = l.visible.left;
}

void UpdateBars(ListHandle list) {
    if (ControlHandle v = (**list).vScroll) {
        // The maximum is the greatest first row LimitVisible lets through when at least one full
        // row fits: 20 rows with 6 full ones give 14. It is 0 when all the rows fit, which
        // ClickBar takes as nothing to scroll.
        SetCtlMax(v, static_cast<int16_t>(std::max(0, Rows(list) - FullRows(list))));
        SetCtlValue(v, (**list).visible.top);
    }
    if (ControlHandle h = (**list).hScroll) {
        SetCtlMax(h, static_cast<int16_t>(std::max(0, Columns(list) - FullColumns(list))));
        SetCtlValue(h, (**list).visible.left);
    }
}

void Redraw(ListHandle list) {
    if (!Drawing(list)) return;
    RgnHandle all = NewRgn();
    RectRgn(all, &(**list).rView);
    LUpdate(all, list);
    DisposeRgn(all);
}

// The bars placed along the view's edges.
void PlaceBars(ListHandle list) {
    const ListRec& l = **list;
    // The bars start one pixel before the view and normally end one pixel past it. For a view from
    // 10 to 110 the bar runs from 9 to 111, 102 long; with the grow flag it stops at 98, 89 long,
    // leaving the corner free.
    const Rect v = l.rView;
    const bool grow = (l.listFlags & kOrvoListHasGrow) != 0;
    if (l.hScroll) {
        MoveControl(l.hScroll, static_cast<int16_t>(v.left - 1), v.bottom);
        SizeControl(l.hScroll, static_cast<int16_t>((grow ? v.right - 12 : v.right + 1) - (v.left - 1)), kBarWidth);
    }
    if (l.vScroll) {
        MoveControl(l.vScroll, v.right, static_cast<int16_t>(v.top - 1));
        SizeControl(l.vScroll, kBarWidth, static_cast<int16_t>((grow ? v.bottom - 12 : v.bottom + 1) - (v.top - 1)));
    }
}

// The view and its bars, in local coordinates.
Rect CoveredRect(ListHandle list) {
    Rect r = (**list).rView;
    if ((**list).hScroll) r.bottom = static_cast<int16_t>(r.bottom + kBarWidth);
    if ((**list).vScroll) r.right = static_cast<int16_t>(r.right + kBarWidth);
    // Negative insets enlarge the rectangle by a pixel on each side, taking in the edge where
    // PlaceBars puts the bars outside the view.
    InsetRect(&r, -1, -1);
    return r;
}

// Rebuilds the cells for a new shape. source(k) names the old index whose data new cell k takes,
// or -1 for an empty cell; the old indexes it names rise with k, so the data compact in place.
template <typename Source>
bool Reshape(ListHandle list, int32_t rows, int32_t cols, Source source) {
    const int64_t count = int64_t{rows} * cols;
    // Row and column numbers must fit the 16-bit fields of Cell and Rect, and the table's byte
    // size a 32-bit Size. The count is held in 64 bits so that this test cannot itself overflow.
    if (rows > 32767 || cols > 32767 || (count + 1) * 4 > 0x7FFFFFFF) {
        OrvoShowSystemError("Plus de place pour le tableau d'offset de la liste");
        return false;
    }
    // The new table is complete before the old one is released, and both refusals come before any
    // change, so a false result leaves the list as it was.
    uint32_t* fresh = reinterpret_cast<uint32_t*>(NewPtrClear(static_cast<Size>((count + 1) * 4)));
    if (!fresh) {
        OrvoShowSystemError("Plus de place pour le tableau d'offset de la liste");
        return false;
    }
    ListRec& l = **list;
    char* data = *l.cells;
    uint32_t write = 0;
    // As the source indexes rise, write never passes the offset being read, and no data still
    // needed are overwritten. Taking the middle cell out of lengths 3, 2, 4 copies the last from
    // offset 5 to 3 and gives the table 0, 3, 7.
    for (int32_t k = 0; k < count; k++) {
        const int32_t from = source(k);
        fresh[k] = write;
        // Write does not advance, so the next word gets the same offset and this cell has length
        // 0, unselected.
        if (from < 0) continue;
        const uint32_t off = l.cellArray[from] & kOrvoCellOffsetMask;
        const uint32_t len = (l.cellArray[from + 1] & kOrvoCellOffsetMask) - off;
        if (len && write != off) std::memmove(data + write, data + off, len);
        write += len;
        if (l.cellArray[from] & kOrvoCellSelected) fresh[k] |= kOrvoCellSelected;
    }
    fresh[count] = write;
    DisposePtr(reinterpret_cast<Ptr>(l.cellArray));
    l.cellArray = fresh;
    l.maxIndex = static_cast<int32_t>(count + 1);
    l.dataBounds = Rect{0, 0, static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
    SetHandleSize(l.cells, static_cast<Size>(write));  // shrinking cannot fail
    // Makes the next LDraw or LUpdate run LCellSize again with the stored size before it draws.
    l.cellSizeStale = 1;
    // The old first cell may now lie past the end of the data, so visible is put right before the
    // bars and the drawing, which both read it.
    LimitVisible(list, l.visible.top, l.visible.left);
    UpdateBars(list);
    Redraw(list);
    return true;
}

// Every cell of the rectangle between a and b to the state, and, when asked, every other cell off.
void SetRange(ListHandle list, Cell a, Cell b, bool state, bool clearOutside) {
    // The two corners may come in any order, and both belong to the range.
    const int16_t top = std::min(a.v, b.v), bottom = std::max(a.v, b.v);
    const int16_t left = std::min(a.h, b.h), right = std::max(a.h, b.h);
    // Each change goes through LSetSelect, which ignores cells already in the wanted state, so
    // only cells that really change are highlighted again.
    for (int32_t k = 0; k < CellCount(list); k++) {
        const Cell c = CellAt(list, k);
        const bool inside = c.v >= top && c.v <= bottom && c.h >= left && c.h <= right;
        if (inside)
            LSetSelect(state, c, list);
        else if (clearOutside)
            LSetSelect(false, c, list);
    }
}

bool FirstSelected(ListHandle list, Cell* cell) {
    Cell c = {0, 0};
    // When nothing is selected the caller's cell is left alone; MouseDown counts on this to keep
    // the clicked cell as its anchor.
    if (!LGetSelect(true, &c, list)) return false;
    *cell = c;
    return true;
}

void MouseDown(ListHandle list, uint16_t word, Cell clicked, bool* newState) {
    // The clicked cell must be in the data, as the index is used unchecked. Only the low byte of
    // the word matters here: 0x01 takes the opposite of the cell's state as the new state, 0x04
    // clears the others, 0x02 does so only if the cell was unselected, 0x20 extends from an
    // anchor, 0x08 sets the cell and 0x10 flips it.
    const int32_t index = Index(list, clicked);
    const bool wasSelected = Selected(list, index);
    *newState = (word & 0x01) ? !wasSelected : true;
    if ((word & 0x04) || ((word & 0x02) && !wasSelected)) {
        Cell anchor = clicked;
        if (word & 0x20) {
            // The anchor is the first selected cell in row order, not the last one clicked. With
            // cells 2 and 9 of a one-column list selected, extending to 5 selects 2 to 5 and
            // clears 9.
            FirstSelected(list, &anchor);
            SetRange(list, anchor, clicked, *newState, true);
        } else {
            // No anchor: only the cells outside the clicked one are cleared; the clicked cell's own
            // action follows.
            const bool was = Selected(list, index);
            SetRange(list, clicked, clicked, was, true);
        }
    }
    // For the command word 0x0809 the low byte is 0x08 with 0x01: the cell takes the opposite of
    // its state and the other cells stay as they are.
    if (word & 0x08)
        LSetSelect(*newState, clicked, list);
    else if (word & 0x10)
        LSetSelect(!Selected(list, index), clicked, list);
}

void DragTo(ListHandle list, uint16_t word, Cell clicked, Cell from, Cell to, bool newState) {
    // The high byte rules the drag. 0x04 sets the whole rectangle from the clicked cell, with 0x02
    // clearing what lies outside it; without 0x04, 0x02 clears the cell just left and 0x08 sets
    // the one entered. So 0x0A carries a single selection along, and 0x08 alone leaves a trail.
    const uint8_t high = static_cast<uint8_t>(word >> 8);
    if (high & 0x04) {
        SetRange(list, clicked, to, newState, (high & 0x02) != 0);
        return;
    }
    if ((high & 0x02) && InData(list, from)) LSetSelect(false, from, list);
    if (high & 0x08) LSetSelect(newState, to, list);
}

// The visible cell under a local point, the point first brought inside the view.
Cell CellUnder(ListHandle list, Point p) {
    const ListRec& l = **list;
    // The clamps below need a lower bound no greater than the upper, which an empty view would
    // break. The cell returned is one that InData refuses.
    if (EmptyRect(&l.rView)) return Cell{-1, -1};
    const int16_t v = std::clamp(p.v, l.rView.top, static_cast<int16_t>(l.rView.bottom - 1));
    const int16_t h = std::clamp(p.h, l.rView.left, static_cast<int16_t>(l.rView.right - 1));
    // With the view's top at 20, cells 16 high and row 5 first, a point at 55 is in row 5 + 35 /
    // 16 = 7. The result can lie past the last row when the data do not fill the view, so callers
    // test it with InData.
    return Cell{static_cast<int16_t>(l.visible.top + (v - l.rView.top) / l.cellSize.v),
                static_cast<int16_t>(l.visible.left + (h - l.rView.left) / l.cellSize.h)};
}

// The control action receives only the bar and the part, so ClickBar leaves the list here while it
// tracks the mouse.
ListHandle gTracked = nullptr;

void ScrollByValue(ControlHandle bar, int16_t before) {
    // The bar already has its new value but the list has not moved, so the difference is what
    // LScroll must travel. LScroll takes columns first, then rows.
    const int16_t delta = static_cast<int16_t>(GetCtlValue(bar) - before);
    if (!delta) return;
    if (bar == (**gTracked).vScroll)
        LScroll(0, delta, gTracked);
    else
        LScroll(delta, 0, gTracked);
}

void BarAction(ControlHandle bar, int16_t part) {
    // TrackControl calls this repeatedly while the button is down, with part 0 when the mouse has
    // left the part; nothing scrolls then.
    if (!part || !gTracked) return;
    const bool vertical = bar == (**gTracked).vScroll;
    const int16_t page = vertical ? FullRows(gTracked) : FullColumns(gTracked);
    int32_t step = 0;
    switch (part) {
        case inUpButton: step = -1; break;
        case inDownButton: step = 1; break;
        case inPageUp: step = -page; break;
        case inPageDown: step = page; break;
        default: return;
    }
    const int16_t before = GetCtlValue(bar);
    // A step past either end is cut: with a maximum of 14, paging by 6 from 10 stops at 14 and the
    // list moves 4.
    SetCtlValue(bar, static_cast<int16_t>(std::clamp<int32_t>(before + step, 0, GetCtlMax(bar))));
    ScrollByValue(bar, before);
}

bool ClickBar(ListHandle list, Point point) {
    ControlHandle bar = nullptr;
    const int16_t part = FindControl(point, reinterpret_cast<WindowPtr>((**list).port), &bar);
    // False means the click was not on one of this list's own bars; other controls in the window
    // are left alone.
    if (!part || !bar || (bar != (**list).vScroll && bar != (**list).hScroll)) return false;
    // Everything already fits, so the click is used up without tracking.
    if (GetCtlMax(bar) == 0) return true;
    gTracked = list;
    const int16_t before = GetCtlValue(bar);
    if (part == inThumb) {
        // The thumb is tracked with no action procedure: the list moves once, after the release,
        // by the whole change in value. The other parts scroll while the button is held.
        TrackControl(bar, point, nullptr);
        ScrollByValue(bar, before);
    } else {
        TrackControl(bar, point, BarAction);
    }
    gTracked = nullptr;
    return true;
}

}  // namespace

OrvoListClickWords OrvoListBehaviour(uint8_t selFlags) {
    // Each word holds the mouse-down rules in its low byte, read by MouseDown, and the drag rules
    // in its high byte, read by DragTo. The flags are applied in a fixed order, so a later one has
    // the last word over an earlier one.
    OrvoListClickWords w = {0x0A0A, 0x0809, 0x0624};
    uint16_t* all[] = {&w.plain, &w.command, &w.shift};
    if (selFlags & lUseSense) {
        w.plain = 0x0A13;
        w.shift = 0x0625;
    }
    // From 0x0A0A this gives 0x0408: the click sets its cell without clearing others, and the drag
    // selects a rectangle without clearing outside it.
    if (selFlags & lExtendDrag) w.plain = static_cast<uint16_t>((w.plain & ~0x0A06) | 0x0400);
    for (uint16_t* word : all) {
        uint16_t& x = *word;
        // Clearing the others no longer depends on whether the clicked cell was selected.
        if (selFlags & lNoDisjoint) x = static_cast<uint16_t>((x & ~0x02) | 0x04);
        // The drag sets the cells it enters one by one instead of a rectangle: the shift word
        // 0x0624 becomes 0x0A24.
        if (selFlags & lNoRect) x = static_cast<uint16_t>((x & ~0x0400) | 0x0800);
        if (selFlags & lNoExtend) {
            x = static_cast<uint16_t>(x & ~0x20);
            // The range used to set the clicked cell too. Without it the cell needs an action of
            // its own, unless 0x10 already flips it: 0x0624 becomes 0x060C.
            if (!(x & 0x10)) x |= 0x08;
        }
        if (selFlags & lOnlyOne) {
            // Removes the rectangle, the anchor and the conditional clear, then forces the full
            // clear and the drag that drops the cell it leaves. The shift word 0x0624 becomes
            // 0x0A04, and 0x0A0C with the set bit below.
            x = static_cast<uint16_t>((x & ~0x0422) | 0x0A04);
            if (!(x & 0x10)) x |= 0x08;
        }
    }
    return w;
}

ListHandle LNew(const Rect* rView, const ListBounds* dataBounds, Point cellSize, int16_t /*procID*/,
                WindowPtr window, Boolean drawIt, Boolean hasGrow, Boolean scrollHoriz, Boolean scrollVert) {
    if (!rView || !dataBounds) return nullptr;
    ListHandle list = reinterpret_cast<ListHandle>(NewHandleClear(sizeof(ListRec)));
    if (!list) return nullptr;
    Handle cells = NewHandle(0);
    // Only the extent of the bounds is kept: rows 5 to 15 become 10 rows counted from 0, and
    // reversed bounds become an empty list.
    const int32_t rows = std::max(0, dataBounds->bottom - dataBounds->top);
    const int32_t cols = std::max(0, dataBounds->right - dataBounds->left);
    // The extra word is the end offset, so even an empty list has a table of one word.
    const int64_t words = int64_t{rows} * cols + 1;
    uint32_t* array = cells ? reinterpret_cast<uint32_t*>(NewPtrClear(static_cast<Size>(words * 4))) : nullptr;
    // Whichever allocation failed, those that succeeded are released before returning null.
    if (!array) {
        if (cells) DisposeHandle(cells);
        DisposeHandle(reinterpret_cast<Handle>(list));
        return nullptr;
    }
    {
        ListRec& l = **list;
        l.doDraw = drawIt ? 1 : 0;
        l.lActive = 1;
        l.rView = *rView;
        // Cells are counted from row 0 and column 0.
        l.dataBounds = Rect{0, 0, static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
        l.port = reinterpret_cast<GrafPtr>(window);
        l.listDefProc = orvo_vectList;
        l.cells = cells;
        l.cellArray = array;
        l.maxIndex = static_cast<int32_t>(words);
        // No real cell or expected mouse position matches these, so the first click is not taken
        // for the second of a pair.
        l.lastClick = Cell{-1, -1};
        l.clikLoc = Point{-32768, -32768};
        // The bar is shortened only when there is exactly one. With both, the horizontal one ends
        // at the view's right edge and the vertical one at its bottom, so the corner is free
        // already.
        if (hasGrow && (scrollHoriz != scrollVert)) l.listFlags |= kOrvoListHasGrow;
    }
    if (window) {
        if (scrollHoriz) {
            Rect r = {rView->bottom, static_cast<int16_t>(rView->left - 1),
                      static_cast<int16_t>(rView->bottom + kBarWidth), static_cast<int16_t>(rView->right + 1)};
            ControlHandle bar = NewControl(window, &r, "ListScrollH", true, 0, 0, 100, scrollBarProc, 0);
            (**list).hScroll = bar;
        }
        if (scrollVert) {
            Rect r = {static_cast<int16_t>(rView->top - 1), rView->right, static_cast<int16_t>(rView->bottom + 1),
                      static_cast<int16_t>(rView->right + kBarWidth)};
            ControlHandle bar = NewControl(window, &r, "ListScrollV", true, 0, 0, 100, scrollBarProc, 0);
            (**list).vScroll = bar;
        }
    }
    PlaceBars(list);
    // The cell size is still 0 from the cleared handle, and the layout divides by it, so this must
    // come before any drawing. It also sets visible and the bars.
    LCellSize(cellSize, list);
    if (Drawing(list)) Redraw(list);
    if ((**list).listDefProc) (**list).listDefProc(lInitMsg, false, &(**list).rView, Cell{0, 0}, 0, 0, list);
    return list;
}

void LDispose(ListHandle list) {
    if (!list) return;
    // The definition procedure hears of the close while the cells and table still exist. The
    // list's own handle goes last, because the other fields are read through it.
    if ((**list).listDefProc) (**list).listDefProc(lCloseMsg, false, &(**list).rView, Cell{0, 0}, 0, 0, list);
    DisposeHandle((**list).cells);
    if ((**list).vScroll) DisposeControl((**list).vScroll);
    if ((**list).hScroll) DisposeControl((**list).hScroll);
    DisposePtr(reinterpret_cast<Ptr>((**list).cellArray));
    DisposeHandle(reinterpret_cast<Handle>(list));
}

namespace {

// delta rows (or columns) inserted at a line (delta > 0) or taken from it (delta < 0); every other
// cell keeps its data and selection.
bool ShiftLines(ListHandle list, bool rows, int32_t at, int32_t delta) {
    const int32_t oldRows = Rows(list), oldCols = Columns(list);
    const int32_t newRows = rows ? oldRows + delta : oldRows;
    const int32_t newCols = rows ? oldCols : oldCols + delta;
    // The function maps a new index back to the old one. Inserting one row at 1 in a list of 2
    // columns makes new index 2 (row 1) empty and takes new index 5 (row 2, column 1) from old
    // index 3. The division is reached only when the new shape has cells, so newCols is not 0.
    return Reshape(list, newRows, newCols, [&](int32_t k) {
        int32_t r = k / newCols, c = k % newCols;
        int32_t& x = rows ? r : c;
        if (x >= at) {
            if (delta > 0 && x < at + delta) return int32_t{-1};
            // For a deletion delta is negative, so this steps over the lines taken out: removing
            // row 1 makes the new row 1 read old row 2.
            x -= delta;
        }
        return r * oldCols + c;
    });
}

// A count of 0 or less would shrink the bounds below the data: refused, not carried on.
int16_t AddLines(ListHandle list, bool rows, int16_t count, int16_t at, const char* refusal) {
    if (!list) return -1;
    if (count <= 0) {
        OrvoShowSystemError(refusal);
        return -1;
    }
    // A position out of range is brought to the nearest end: 99 in a list of 10 rows appends at
    // 10. The place really used is returned, or -1 on failure.
    const int32_t where = std::clamp<int32_t>(at, 0, rows ? Rows(list) : Columns(list));
    return ShiftLines(list, rows, where, count) ? static_cast<int16_t>(where) : int16_t{-1};
}

// The lines a deletion takes: count 0 all of them, a start out of range none, a count past the end
// cut to it.
}  // namespace

int16_t LAddRow(int16_t count, int16_t rowNum, ListHandle list) {
    return AddLines(list, true, count, rowNum, "LAddRow count <=0");
}

int16_t LAddColumn(int16_t count, int16_t colNum, ListHandle list) {
    return AddLines(list, false, count, colNum, "LAddColumn count <=0");
}

void LDelRow(int16_t count, int16_t rowNum, ListHandle list) {
    if (!list || count < 0) return;
    const int32_t rows = Rows(list);
    // A count of 0 removes every row but keeps the columns, so rows can be added again later.
    if (count == 0) {
        ShiftLines(list, true, 0, -rows);
    } else if (rowNum >= 0 && rowNum < rows) {
        // A count reaching past the end is cut: 5 rows from row 8 of 10 removes 2.
        ShiftLines(list, true, rowNum, -std::min<int32_t>(count, rows - rowNum));
    }
}

namespace {

// The cell's data replaced by length bytes from data.
void ReplaceData(ListHandle list, Cell cell, const void* data, int32_t length) {
    const int32_t index = Index(list, cell);
    const int32_t oldLength = Length(list, index);
    // One cell's data must stay readable in a 16-bit length.
    if (length > 32767) return;
    const int32_t delta = length - oldLength;
    // The last word of the table is the number of data bytes in use.
    const uint32_t total = Offset(list, (**list).maxIndex - 1);
    // An offset past the mask would run into the flag bits of its word.
    if (int64_t{total} + delta > int64_t{kOrvoCellOffsetMask}) return;
    Handle cells = (**list).cells;
    const uint32_t off = Offset(list, index);
    const uint32_t tail = off + static_cast<uint32_t>(oldLength);
    // Growing enlarges the block before the tail moves up; shrinking moves the tail down before
    // the block is cut, or its last bytes would be lost. The handle is dereferenced again after
    // resizing, as the block may have moved.
    if (delta > 0) {
        SetHandleSize(cells, static_cast<Size>(total + delta));
        if (MemError() != noErr) {
            OrvoShowSystemError("LSetCell: Sethandlesize fail (1)");
            return;
        }
        std::memmove(*cells + tail + delta, *cells + tail, total - tail);
    } else if (delta < 0) {
        std::memmove(*cells + tail + delta, *cells + tail, total - tail);
        SetHandleSize(cells, static_cast<Size>(total + delta));
        if (MemError() != noErr) OrvoShowSystemError("LSetCell: Sethandlesize fail (2)");
    }
    if (length > 0) std::memcpy(*cells + off, data, static_cast<size_t>(length));
    uint32_t* words = (**list).cellArray;
    // Every later offset shifts by delta, the end word included, while the selected flags are
    // kept. Growing the first cell of 0, 3, 5, 9 from 3 bytes to 5 gives 0, 5, 7, 11. A negative
    // delta works through unsigned wraparound.
    for (int32_t k = index + 1; k < (**list).maxIndex; k++)
        words[k] = (words[k] & kOrvoCellSelected) | ((words[k] & kOrvoCellOffsetMask) + static_cast<uint32_t>(delta));
    if (Drawing(list)) LDraw(cell, list);
}

}  // namespace

void LSetCell(const void* data, int16_t dataLen, Cell cell, ListHandle list) {
    // A null pointer is accepted with length 0, which empties the cell.
    if (!list || !InData(list, cell) || dataLen < 0 || (dataLen > 0 && !data)) return;
    ReplaceData(list, cell, data, dataLen);
}

void LGetCell(void* data, int16_t* dataLen, Cell cell, ListHandle list) {
    if (!dataLen) return;
    // The length is the buffer's room on entry and the bytes copied on return. A refused call
    // reports 0, so the caller does not read a stale length.
    if (!list || !InData(list, cell) || !data || *dataLen < 0) {
        *dataLen = 0;
        return;
    }
    const int32_t index = Index(list, cell);
    // Data longer than the buffer are cut without notice: a 20-byte cell read into 8 bytes returns
    // 8.
    const int32_t n = std::min<int32_t>(*dataLen, Length(list, index));
    if (n > 0) std::memcpy(data, *(**list).cells + Offset(list, index), static_cast<size_t>(n));
    *dataLen = static_cast<int16_t>(n);
}

void LSetSelect(Boolean setIt, Cell cell, ListHandle list) {
    if (!list || !InData(list, cell)) return;
    const int32_t index = Index(list, cell);
    // The default procedure highlights by inverting, so a message without a real change would turn
    // the highlight the wrong way.
    if (Selected(list, index) == (setIt != 0)) return;
    // The flag is set before the message because CallDef reads it to tell the procedure the new
    // state.
    SetSelectedBit(list, index, setIt != 0);
    if ((**list).lActive && Drawing(list) && IsVisible(list, cell)) {
        ListPort port(list);
        CallDef(list, lHiliteMsg, cell);
    }
}

Boolean LGetSelect(Boolean next, Cell* cell, ListHandle list) {
    if (!list || !cell) return false;
    // Without next this is a plain test of the one cell, which is left unchanged.
    if (!next) return InData(list, *cell) && Selected(list, Index(list, *cell));
    if (Columns(list) == 0 || cell->v >= Rows(list)) return false;
    int32_t k = 0;
    // The search includes the starting cell, so a caller wanting the following one must step past
    // it first. A column past the end runs on into the next row: with 3 columns, row 1 column 3 is
    // index 6, the start of row 2.
    if (cell->v >= 0) k = cell->h < 0 ? Index(list, Cell{cell->v, 0}) : int32_t{cell->v} * Columns(list) + cell->h;
    for (; k < CellCount(list); k++) {
        if (Selected(list, k)) {
            *cell = CellAt(list, k);
            return true;
        }
    }
    return false;
}

Boolean LNextCell(Boolean hNext, Boolean vNext, Cell* cell, ListHandle list) {
    if (!list || !cell || !InData(list, *cell)) return false;
    Cell c = *cell;
    if (hNext && vNext) {
        // With both directions allowed the walk goes along the row and wraps to the next; with one
        // it stops at the edge. The caller's cell changes only on success.
        if (++c.h >= Columns(list)) {
            c.h = 0;
            c.v++;
        }
    } else if (hNext) {
        c.h++;
    } else if (vNext) {
        c.v++;
    } else {
        return false;
    }
    if (!InData(list, c)) return false;
    *cell = c;
    return true;
}

int16_t OrvoCompareText(const void* a, const void* b, int16_t aLength, int16_t bLength) {
    const uint8_t* x = static_cast<const uint8_t*>(a);
    const uint8_t* y = static_cast<const uint8_t*>(b);
    const int16_t n = std::max<int16_t>(0, std::min(aLength, bLength));
    for (int16_t i = 0; i < n; i++) {
        // Dropping bit 0x20 makes 'a' (0x61) equal 'A' (0x41). It applies to every byte, so other
        // pairs differing in that bit alone, such as '[' and '{', are equal too.
        const uint8_t p = x[i] & ~0x20, q = y[i] & ~0x20;
        if (p != q) return p < q ? -1 : 1;
    }
    // When the common part agrees the shorter text comes first: "ab" against "ABC" gives -1.
    if (aLength == bLength) return 0;
    return aLength < bLength ? -1 : 1;
}

Boolean LSearch(const void* data, int16_t dataLen, ListSearchProcPtr searchProc, Cell* cell, ListHandle list) {
    if (!list || !cell || !InData(list, *cell) || dataLen < 0 || (dataLen > 0 && !data)) return false;
    if (!searchProc) searchProc = OrvoCompareText;
    Cell c = *cell;
    do {
        const int32_t k = Index(list, c);
        // The procedure gets a raw pointer into the cells block, so the block must not move during
        // the call.
        HLock((**list).cells);
        const int16_t found =
            searchProc(data, *(**list).cells + Offset(list, k), dataLen, static_cast<int16_t>(Length(list, k)));
        HUnlock((**list).cells);
        if (found == 0) {
            *cell = c;
            return true;
        }
    } while (LNextCell(true, true, &c, list));
    // The search starts with the given cell and runs to the end of the data without wrapping; on
    // failure that cell is unchanged.
    return false;
}

void LRect(Rect* cellRect, Cell cell, ListHandle list) {
    if (!cellRect || !list) return;
    const ListRec& l = **list;
    // Positions are counted from the first visible cell: with the view's top at 20, row 5 first
    // and cells 16 high, row 7 runs from 52 to 68. Cells scrolled out of view get rectangles
    // outside it.
    const int32_t top = l.rView.top + int32_t{cell.v - l.visible.top} * l.cellSize.v;
    const int32_t left = l.rView.left + int32_t{cell.h - l.visible.left} * l.cellSize.h;
    // A distant row would overflow 16 bits: 4000 rows of 16 pixels make 64000, which would wrap to
    // -1536. Limited, it stays far outside the view on the proper side.
    auto clamp16 = [](int32_t x) { return static_cast<int16_t>(std::clamp<int32_t>(x, -32767, 32767)); };
    *cellRect = Rect{clamp16(top), clamp16(left), clamp16(top + l.cellSize.v), clamp16(left + l.cellSize.h)};
}

void LCellSize(Point cellSize, ListHandle list) {
    if (!list) return;
    ListRec& l = **list;
    // A height of 0 or less asks for the line height of the font in the list's port, which is made
    // current just for the measurement.
    if (cellSize.v <= 0) {
        FontInfo info = {0, 0, 0, 0};
        GrafPtr saved = nullptr;
        GetPort(&saved);
        if (l.port) SetPort(l.port);
        GetFontInfo(&info);
        SetPort(saved);
        cellSize.v = static_cast<int16_t>(info.ascent + info.descent + info.leading);
    }
    if (cellSize.h <= 0) {
        const int32_t width = l.rView.right - l.rView.left;
        // The columns share the view's width, rounded down: 100 pixels over 3 columns gives 33
        // each, with one left over.
        cellSize.h = static_cast<int16_t>(Columns(list) > 0 ? width / Columns(list) : width);
    }
    // Every position is divided by the cell size.
    l.cellSize = Point{std::max<int16_t>(1, cellSize.v), std::max<int16_t>(1, cellSize.h)};
    l.cellSizeStale = 0;
    LimitVisible(list, l.visible.top, l.visible.left);
    UpdateBars(list);
}

void LSize(int16_t width, int16_t height, ListHandle list) {
    if (!list) return;
    if (Drawing(list)) {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPort((**list).port);
        // The old area, bars included, must be taken and erased before the view changes. It is
        // erased in the window's content colour, not the list's field colour, because part of it
        // may no longer belong to the list.
        const Rect old = CoveredRect(list);
        OrvoBeginDraw();
        const int32_t back = (**list).port->bkColor;
        BackColor(reinterpret_cast<WindowPeek>((**list).port)->contentColour);
        EraseRect(&old);
        BackColor(back);
        OrvoEndDraw();
        InvalRect(&old);
        SetPort(saved);
    }
    ListRec& l = **list;
    l.rView.right = static_cast<int16_t>(l.rView.left + std::max<int16_t>(0, width));
    l.rView.bottom = static_cast<int16_t>(l.rView.top + std::max<int16_t>(0, height));
    PlaceBars(list);
    // Passing the stored size keeps the cells as they are, but fits visible and the bars to the
    // new view. Nothing draws the cells here; the invalidated area leaves that to the window's
    // update.
    LCellSize(l.cellSize, list);
}

void LScroll(int16_t dCols, int16_t dRows, ListHandle list) {
    if (!list || (dCols == 0 && dRows == 0)) return;
    const Rect before = (**list).visible;
    LimitVisible(list, int32_t{before.top} + dRows, int32_t{before.left} + dCols);
    const ListRec& l = **list;
    // The distance actually moved can be less than was asked: from row 12 with a limit of 14, a
    // request for 5 rows moves 2.
    const int32_t movedRows = l.visible.top - before.top;
    const int32_t movedCols = l.visible.left - before.left;
    if ((movedRows || movedCols) && Drawing(list)) {
        RgnHandle uncovered = NewRgn();
        {
            ListPort port(list);
            const Rect view = l.rView;
            // The picture moves opposite to the rows, hence the minus signs. ScrollRect hands back
            // the strip it uncovered, and only that needs drawing.
            ScrollRect(&view, static_cast<int16_t>(std::clamp<int32_t>(-movedCols * l.cellSize.h, -32767, 32767)),
                       static_cast<int16_t>(std::clamp<int32_t>(-movedRows * l.cellSize.v, -32767, 32767)), uncovered);
        }
        // The block above has closed its ListPort before LUpdate opens another. LUpdate also
        // brings the bars up to date, which the other branch must do itself.
        LUpdate(uncovered, list);
        DisposeRgn(uncovered);
    } else {
        UpdateBars(list);
    }
}

void LAutoScroll(ListHandle list) {
    if (!list) return;
    Cell first = {0, 0};
    if (!FirstSelected(list, &first)) return;
    // One selected cell in the visible range, even partly shown, is enough to leave the list where
    // it is.
    const Rect vis = (**list).visible;
    for (int16_t v = vis.top; v < vis.bottom; v++)
        for (int16_t h = vis.left; h < vis.right; h++)
            if (Selected(list, Index(list, Cell{v, h}))) return;
    // Asks for the first selected cell at the top left; LimitVisible stops sooner near the end of
    // the data.
    LScroll(static_cast<int16_t>(first.h - vis.left), static_cast<int16_t>(first.v - vis.top), list);
}

void LDoDraw(Boolean drawIt, ListHandle list) {
    // Turning drawing on repaints nothing by itself, so changes made while it was off show at the
    // next draw or update.
    if (list) (**list).doDraw = drawIt ? 1 : 0;
}

void LDraw(Cell cell, ListHandle list) {
    if (!list || !Drawing(list) || !IsVisible(list, cell)) return;
    if ((**list).cellSizeStale) LCellSize((**list).cellSize, list);
    ListPort port(list);
    CallDef(list, lDrawMsg, cell);
}

void LUpdate(RgnHandle region, ListHandle list) {
    if (!list) return;
    if (!region) {
        OrvoShowSystemError("LUpdate rgn NULL");
        return;
    }
    // This may change visible, so it comes before the loops read it.
    if ((**list).cellSizeStale) LCellSize((**list).cellSize, list);
    // Only the port is tested, not doDraw: a direct call paints even while drawing is turned off.
    // Redraw and LDraw make that test themselves.
    if ((**list).port) {
        ListPort port(list, region);
        const Rect view = (**list).rView;
        // Erases the whole view within the region, so the space past the last cell is cleaned too.
        EraseRect(&view);
        const Rect vis = (**list).visible;
        for (int16_t v = vis.top; v < vis.bottom; v++) {
            for (int16_t h = vis.left; h < vis.right; h++) {
                Rect r;
                LRect(&r, Cell{v, h}, list);
                if (RectInRgn(&r, region)) CallDef(list, lDrawMsg, Cell{v, h});
            }
        }
    }
    UpdateBars(list);
}

Boolean LClick(Point point, int16_t modifiers, ListHandle list) {
    if (!list || !(**list).port) return false;
    if (!PtInRect(point, &(**list).rView)) {
        ClickBar(list, point);
        return false;
    }
    const int32_t now = TickCount();
    const Cell clicked = CellUnder(list, point);
    ListRec& l = **list;
    // True is returned only here, for a second click on exactly the same point within the
    // double-click time. It returns before the selection is touched, and clikTime stays that of
    // the earlier click.
    if (point.v == l.clikLoc.v && point.h == l.clikLoc.h && InData(list, clicked) &&
        static_cast<uint32_t>(now - l.clikTime) < GetDblTime())
        return true;
    l.clikTime = now;
    l.clikLoc = point;
    const OrvoListClickWords words = OrvoListBehaviour(l.selFlags);
    // Shift wins when both keys are down.
    const uint16_t word = (modifiers & shiftKey) ? words.shift : (modifiers & cmdKey) ? words.command : words.plain;
    bool newState = true;
    // A click in the empty space past the data changes no selection, and neither does the drag
    // that follows it, though dragging outside the view still scrolls.
    if (InData(list, clicked)) {
        MouseDown(list, word, clicked, &newState);
        (**list).lastClick = clicked;
    }
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // GlobalToLocal converts to the current port, so the list's port must be current throughout
    // the loop.
    SetPort((**list).port);
    for (;;) {
        Point mouse;
        if (!orvo_windows::PollMouse(&mouse)) break;
        GlobalToLocal(&mouse);
        (**list).mouseLoc = mouse;
        const Rect view = (**list).rView;
        const int16_t dRows = mouse.v < view.top ? -1 : (mouse.v >= view.bottom ? 1 : 0);
        const int16_t dCols = mouse.h < view.left ? -1 : (mouse.h >= view.right ? 1 : 0);
        // While the mouse is outside the view each pass scrolls by one line. The cell is looked up
        // afterwards, so the drag reaches the line just brought in.
        if (dRows || dCols) LScroll(dCols, dRows, list);
        const Cell over = CellUnder(list, mouse);
        const Cell last = (**list).lastClick;
        // The selection is worked on only when the mouse enters another cell, not on each pass of
        // the loop.
        if (!InData(list, over) || (over.v == last.v && over.h == last.h)) continue;
        if (InData(list, clicked)) DragTo(list, word, clicked, last, over, newState);
        (**list).lastClick = over;
    }
    SetPort(saved);
    return false;
}

void orvo_vectList(int16_t message, Boolean selected, Rect* cellRect, Cell /*cell*/, int32_t dataOffset,
                   int16_t dataLength, ListHandle list) {
    switch (message) {
        case lInitMsg:
        case lCloseMsg:
            return;
        case lDrawMsg: {
            EraseRect(cellRect);
            FontInfo info = {0, 0, 0, 0};
            GetFontInfo(&info);
            GrafPtr port = nullptr;
            GetPort(&port);
            const uint8_t face = port->txFace;
            const int16_t room = static_cast<int16_t>(cellRect->right - cellRect->left - 4);
            Handle cells = (**list).cells;
            // The text pointer leads into a relocatable block, so it stays locked until the last
            // drawing call that uses it.
            HLock(cells);
            const char* text = *cells + dataOffset;
            MoveTo(static_cast<int16_t>(cellRect->left + 4), static_cast<int16_t>(cellRect->top + info.ascent));
            // Text too wide is first tried condensed, then measured again in that face; only if it
            // still does not fit is it cut with an ellipsis.
            if (TextWidth(text, 0, dataLength) > room) TextFace(static_cast<int16_t>(face | kCondense));
            if (TextWidth(text, 0, dataLength) > room) {
                // Room is kept for the ellipsis and 2 pixels: with the right edge at 100 and a
                // character 10 wide, the text is clipped at 88 and the ellipsis starts there. The
                // old clip returns first, or the ellipsis would be cut away.
                const int16_t edge = static_cast<int16_t>(cellRect->right - CharWidth(kEllipsis) - 2);
                RgnHandle saved = NewRgn();
                GetClip(saved);
                RgnHandle clip = NewRgn();
                const Rect cut = {cellRect->top, cellRect->left, cellRect->bottom, edge};
                RectRgn(clip, &cut);
                SectRgn(clip, saved, clip);
                SetClip(clip);
                DrawText(text, 0, dataLength);
                SetClip(saved);
                DisposeRgn(clip);
                DisposeRgn(saved);
                MoveTo(edge, static_cast<int16_t>(cellRect->top + info.ascent));
                DrawChar(kEllipsis);
            } else {
                DrawText(text, 0, dataLength);
            }
            HUnlock(cells);
            TextFace(face);
            // The highlight inverts what is on the screen, so it comes after the erase and the
            // text.
            if (selected) orvo_vectList(lHiliteMsg, selected, cellRect, Cell{0, 0}, dataOffset, dataLength, list);
            return;
        }
        case lHiliteMsg:
            // Clearing this bit makes the next inversion use the highlight colour. QuickDraw sets
            // it again afterwards, so it is cleared before each one. The same message selects and
            // deselects, since a second inversion restores the cell.
            HiliteMode = static_cast<uint8_t>(HiliteMode & ~0x80);
            InvertRect(cellRect);
            return;
        default:
            OrvoShowSystemError("orvo_vectList : Bad lMessage");
    }
}
