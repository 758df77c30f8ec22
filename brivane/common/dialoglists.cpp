/*
 * Puts List Manager lists inside dialog items and tracks a dialog scroll bar whose value an item
 * shows. A list is made to fit its item, filled by cell number, then drawn, clicked and asked for
 * its selection. Creating, drawing, clicking and scrolling each switch the current port to the
 * list font and put the caller's font back, so the dialog's own text keeps its look. Cells are
 * passed as one packed number and unpacked at the List Manager calls.
 */
#include "dialoglists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "drawhelpers.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteUtils.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/time/Time.h"

namespace {

constexpr int16_t kListFont = 3;
constexpr int16_t kListSize = 9;

// The row sits in the low half and goes first, because a Cell is a Point with v before h:
// 0x00010002 becomes row 2, column 1.
Cell ToCell(int32_t cell) { return Cell{static_cast<int16_t>(cell & 0xFFFF), static_cast<int16_t>(cell >> 16)}; }

// TrackControl gives its action only the control and the part, so the dialog and item to redraw
// wait here during the tracking.
DialogPtr gTrackedDialog = nullptr;
int16_t gTrackedItem = 0;

void StepAction(ControlHandle control, int16_t part) {
    int16_t delta = (part == inUpButton || part == inPageUp) ? -1 : (part == inDownButton || part == inPageDown) ? 1 : 0;
    if (!delta) return;
    int16_t before = GetCtlValue(control);
    auto start = static_cast<uint32_t>(TickCount());
    SetCtlValue(control, static_cast<int16_t>(before + delta));
    // SetCtlValue holds the value within the control's range, so at either end nothing changes and
    // the redraw is skipped.
    if (GetCtlValue(control) != before && gTrackedDialog) RedrawItem(gTrackedDialog, gTrackedItem);
    // The unsigned difference keeps the wait right when the tick count wraps; letting go of the
    // button ends it early.
    while (static_cast<uint32_t>(TickCount()) - start < 10 && PollMouseLocal(nullptr)) {
    }
}

}  // namespace

int32_t SetListTextFont() {
    int32_t saved = (static_cast<int32_t>(thePort->txFont) << 16) | static_cast<uint16_t>(thePort->txSize);
    TextFont(kListFont);
    TextSize(kListSize);
    return saved;
}

void RestoreTextFont(int32_t saved) {
    TextFont(static_cast<int16_t>(saved >> 16));
    TextSize(static_cast<int16_t>(saved & 0xFFFF));
}

ListHandle NewDialogList(DialogPtr dialog, int16_t item) {
    Rect view;
    if (!GetItemRect(dialog, item, &view)) return nullptr;
    InsetRect(&view, 1, 1);
    // The 16 pixels on the right are left for the vertical scroll bar, which the List Manager
    // places outside the view.
    view.right = static_cast<int16_t>(view.right - 16);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    // The list font must be set before LNew: a cell size of 0,0 makes the List Manager derive the
    // row height from the port's font.
    int32_t font = SetListTextFont();
    Rect bounds = {0, 0, 0, 1};
    ListHandle list = LNew(&view, &bounds, Point{0, 0}, 0, dialog, true, false, false, true);
    RestoreTextFont(font);
    SetPort(saved);
    return list;
}

ListHandle NewStrListInDialog(DialogPtr dialog, int16_t item, int16_t listId) {
    ListHandle list = NewDialogList(dialog, item);
    if (!list) return nullptr;
    Handle strings = GetResource(FourCC("STR#"), listId);
    // Without a usable resource the count stays 0 and the caller gets an empty list, not null.
    int16_t count = 0;
    if (strings && *strings && GetHandleSize(strings) >= 2) {
        const auto* p = reinterpret_cast<const uint8_t*>(*strings);
        count = OrvoReadBEShort(&p);
    }
    LDoDraw(false, list);
    for (int16_t i = 0; i < count; i++) SetListCellText(list, ListCell(0, i), GetStrListText(listId, static_cast<int16_t>(i + 1)));
    LDoDraw(true, list);
    if (strings) ReleaseResource(strings);
    return list;
}

void DrawDialogList(DialogPtr dialog, ListHandle list) {
    if (!dialog || !list) return;
    int32_t font = SetListTextFont();
    Rect view = (**list).rView;
    Rect outer = view;
    // Undoes the insets of NewDialogList: an item from 10 to 110 has a view from 11 to 93, and
    // this gives 10 to 110 again, scroll bar included.
    InsetRect(&outer, -1, -1);
    outer.right = static_cast<int16_t>(outer.right + 16);
    RgnHandle clip = ClipToRect(&outer);
    FrameRect(&outer);
    RgnHandle region = NewRgn();
    RectRgn(region, &outer);
    LUpdate(region, list);
    DisposeRgn(region);
    RestoreClip(clip);
    RestoreTextFont(font);
}

bool ClickDialogList(ListHandle list, bool keepSelection) {
    if (!list) return false;
    Point mouse;
    GetMouseLocal(&mouse);
    int32_t font = SetListTextFont();
    bool twice = LClick(mouse, 0, list);
    RestoreTextFont(font);
    if (keepSelection && GetSelectedListCell(list) < 0) {
        const ListRec& l = **list;
        int16_t rows = l.dataBounds.bottom;
        if (rows > 0 && l.cellSize.v > 0) {
            // With row 4 at the top, rows 12 high and the press 30 below the view's top, this
            // gives 4 + 2 = row 6. The clamp covers a press below the last row.
            int32_t row = l.visible.top + (mouse.v - l.rView.top) / l.cellSize.v;
            row = std::clamp<int32_t>(row, 0, rows - 1);
            LSetSelect(true, Cell{static_cast<int16_t>(row), 0}, list);
        }
    }
    return twice;
}

int32_t GetSelectedListCell(ListHandle list) {
    if (!list) return -1;
    Cell cell = {0, 0};
    if (!LGetSelect(true, &cell, list)) return -1;
    return ListCell(cell.h, cell.v);
}

void ScrollListToSelection(ListHandle list) {
    if (!list) return;
    int32_t font = SetListTextFont();
    LAutoScroll(list);
    RestoreTextFont(font);
}

void SetListCellText(ListHandle list, int32_t cell, const char* text) {
    if (!list || cell < 0) return;
    Cell c = ToCell(cell);
    // New rows go after the last one: with 3 rows, asking for row 5 adds 3 of them at row 3.
    if (c.v >= (**list).dataBounds.bottom) LAddRow(static_cast<int16_t>(c.v + 1 - (**list).dataBounds.bottom), (**list).dataBounds.bottom, list);
    if (c.h >= (**list).dataBounds.right) LAddColumn(static_cast<int16_t>(c.h + 1 - (**list).dataBounds.right), (**list).dataBounds.right, list);
    const char* stored = text ? text : "";
    Handle cells = (**list).cells;
    if (cells && GetHandleSize(cells) > kListDataLimit) {
        AlertMessage("Depassement de capacite en liste");
        stored = "...";
    }
    LSetCell(stored, static_cast<int16_t>(std::strlen(stored)), c, list);
}

void SetListCellNumber(ListHandle list, int32_t cell, int16_t n) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", n);
    SetListCellText(list, cell, text);
}

int16_t GetListCellText(ListHandle list, int32_t cell, char* buf) {
    if (!buf) return 0;
    buf[0] = 0;
    if (!list) return 0;
    // LGetCell takes the room in the buffer through length and hands back the bytes copied; one
    // byte stays free for the terminator.
    int16_t length = 254;
    LGetCell(buf, &length, ToCell(cell), list);
    if (length < 0) length = 0;
    if (length > 254) length = 254;
    buf[length] = 0;
    return length;
}

int16_t GetListCellNumber(ListHandle list, int32_t cell) {
    char text[255];
    GetListCellText(list, cell, text);
    int16_t n = 0;
    return ParseShortNumber(text, &n) ? n : 0;
}

void TrackDialogScrollBar(DialogPtr dialog, int16_t item) {
    if (!dialog) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    Point mouse;
    GetMouseLocal(&mouse);
    ControlHandle control = nullptr;
    int16_t part = FindControl(mouse, dialog, &control);
    // The thumb moves without an action, so the item is redrawn once after the release; the other
    // parts redraw it at each step through StepAction.
    if (control && part == inThumb) {
        TrackControl(control, mouse, nullptr);
        RedrawItem(dialog, item);
    } else if (control && part >= inUpButton && part <= inPageDown) {
        gTrackedDialog = dialog;
        gTrackedItem = item;
        TrackControl(control, mouse, StepAction);
        gTrackedDialog = nullptr;
    }
    SetPort(saved);
}
