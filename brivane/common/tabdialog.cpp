#include "tabdialog.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "bridial.h"
#include "drawhelpers.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/resources/Resources.h"

namespace {

constexpr int16_t kTitleFont = 3;
constexpr int16_t kTitleSize = 10;
constexpr int16_t kDialogSize = 9;
constexpr int16_t kTabPadding = 28;  // beyond the title's width
constexpr int16_t kFirstTabInset = 8;
constexpr int16_t kButtonBand = 48;  // under the pane
constexpr uint16_t kShadowGrey = 120 * 256;
constexpr uint16_t kDimTitleGrey = 96 * 256;

std::vector<TabRecord> gTabs;
int16_t gCurrent = 0;
bool gPlaceKnown = false;
Point gPlace = {0, 0};  // the content's top left on the screen when the last tabbed dialog closed

int16_t TabCount() { return static_cast<int16_t>(gTabs.size()); }


void SetRGB(uint16_t level) {
    const RGBColor c = {level, level, level};
    RGBForeColor(&c);
}

bool HasTabRow(DialogPtr dialog) {
    int16_t type = 0;
    Handle h;
    Rect r;
    if (CountDITL(dialog) < kTabItemRow) return false;
    GetDItem(dialog, kTabItemRow, &type, &h, &r);
    return (type & 0x7F) == userItem;
}

// The pane under the tab row: the port inset by 4, from the row's bottom to above the buttons.
Rect PaneFrame(DialogPtr dialog, const Rect& row) {
    Rect pane = dialog->portRect;
    InsetRect(&pane, 4, 4);
    pane.top = row.bottom;
    pane.bottom = static_cast<int16_t>(pane.bottom - kButtonBand);
    return pane;
}

// One tab's outline from its bottom corners: the sides rise to 6 below the top, then turn in
// through the rounded corners (3 up, 1 across, 3 along) to the top edge.
void TracePath(const Rect& r, bool leftAndTop) {
    const int16_t l = r.left, t = r.top, right = static_cast<int16_t>(r.right - 1), b = static_cast<int16_t>(r.bottom - 1);
    if (leftAndTop) {
        MoveTo(l, b);
        LineTo(l, static_cast<int16_t>(t + 5));
        LineTo(static_cast<int16_t>(l + 1), static_cast<int16_t>(t + 4));
        LineTo(static_cast<int16_t>(l + 1), static_cast<int16_t>(t + 2));
        LineTo(static_cast<int16_t>(l + 3), t);
        LineTo(static_cast<int16_t>(right - 3), t);
    } else {
        MoveTo(static_cast<int16_t>(right - 2), static_cast<int16_t>(t + 1));
        LineTo(static_cast<int16_t>(right - 1), static_cast<int16_t>(t + 2));
        LineTo(static_cast<int16_t>(right - 1), static_cast<int16_t>(t + 4));
        LineTo(right, static_cast<int16_t>(t + 5));
        LineTo(right, b);
    }
}

void DrawTab(const TabRecord& tab, bool selected) {
    RgnHandle clip = ClipToRect(&tab.rect);
    Rect r = tab.rect;
    InsetRect(&r, 1, 1);
    Rect inner = r;
    InsetRect(&inner, 1, 1);
    inner.bottom = static_cast<int16_t>(inner.bottom + 1);  // the sides reach the row's base line
    ForeColor(blackColor);
    TracePath(r, true);
    SetRGB(0xFFFF);
    TracePath(inner, true);
    SetRGB(kShadowGrey);
    TracePath(r, false);
    ForeColor(blackColor);
    TracePath(inner, false);

    Rect text = tab.rect;
    text.top = static_cast<int16_t>(text.top + 3);
    text.left = static_cast<int16_t>(text.left + 2);
    text.right = static_cast<int16_t>(text.right - 2);
    text.bottom = static_cast<int16_t>(text.bottom - 4);
    TextFont(kTitleFont);
    TextSize(kTitleSize);
    TextFace(0);
    FontInfo info;
    GetFontInfo(&info);
    const auto length = static_cast<int16_t>(strnlen(tab.title, kTabTitleMax - 1));
    const int16_t width = TextWidth(tab.title, 0, length);
    const auto h = static_cast<int16_t>(text.left + (text.right - text.left - width) / 2);
    const auto v = static_cast<int16_t>(text.top + (text.bottom - text.top - info.ascent - info.descent) / 2 + info.ascent);
    const int16_t shadow = selected ? -1 : 1;
    SetRGB(0xFFFF);
    MoveTo(static_cast<int16_t>(h + shadow), static_cast<int16_t>(v + shadow));
    DrawText(tab.title, 0, length);
    if (selected)
        ForeColor(blackColor);
    else
        SetRGB(kDimTitleGrey);
    MoveTo(h, v);
    DrawText(tab.title, 0, length);
    TextSize(kDialogSize);
    ForeColor(blackColor);
    RestoreClip(clip);
}

// The base line under the tabs, open under the current one, from `from` to `to`.
void BaseLine(const Rect& row, int16_t y, int16_t inset) {
    const int16_t from = static_cast<int16_t>(row.left + inset), to = static_cast<int16_t>(row.right - inset);
    if (gCurrent >= 0 && gCurrent < TabCount()) {
        const Rect& tab = gTabs[static_cast<size_t>(gCurrent)].rect;
        MoveTo(from, y);
        LineTo(tab.left, y);
        MoveTo(static_cast<int16_t>(tab.right - 2), y);
        LineTo(to, y);
    } else {
        MoveTo(from, y);
        LineTo(to, y);
    }
}

void DrawTabRow(DialogPtr dialog, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!dialog || !rect) return;
    for (int16_t i = 0; i < TabCount(); i++) DrawTab(gTabs[static_cast<size_t>(i)], i == gCurrent);
    PenNormal();
    TextFace(0);
    const Rect& row = *rect;
    const Rect pane = PaneFrame(dialog, row);
    const auto base = static_cast<int16_t>(row.bottom - 1);
    const auto right = static_cast<int16_t>(pane.right - 1), bottom = static_cast<int16_t>(pane.bottom - 1);
    ForeColor(blackColor);
    BaseLine(row, base, 4);
    MoveTo(pane.left, base);
    LineTo(pane.left, bottom);
    LineTo(right, bottom);
    LineTo(right, base);
    SetRGB(0xFFFF);
    BaseLine(row, static_cast<int16_t>(base + 1), 5);
    MoveTo(static_cast<int16_t>(pane.left + 1), static_cast<int16_t>(base + 1));
    LineTo(static_cast<int16_t>(pane.left + 1), static_cast<int16_t>(bottom - 1));
    SetRGB(kShadowGrey);
    LineTo(static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom - 1));
    LineTo(static_cast<int16_t>(right - 1), static_cast<int16_t>(base + 1));
    ForeColor(blackColor);
}

// The title and 'DITL' id of 'Ongl' id; false when it is missing or holds no whole record.
bool ReadTab(int16_t id, TabRecord* tab) {
    Handle h = GetResource(FourCC("Ongl"), id);
    if (!h || !*h) return false;
    OrvoReader r(*h, static_cast<size_t>(GetHandleSize(h)));
    size_t n = 0;
    while (r.has(1) && r.u8() != 0) n++;
    if (!r.ok() || !r.has(2)) return false;
    const size_t kept = std::min<size_t>(n, kTabTitleMax - 1);
    std::memcpy(tab->title, *h, kept);
    tab->title[kept] = 0;
    tab->ditlId = r.s16();
    return r.ok();
}

// Reads 'Tong' tabListId and the 'Ongl' it names, stopping at the first that cannot be read; the
// tabs are those read. The rectangles abut along the tab row, 8 pixels in from its left.
void LoadTabs(DialogPtr dialog, int16_t tabListId) {
    gTabs.clear();
    gCurrent = 0;
    if (HasTabRow(dialog)) SetUserItemProc(dialog, kTabItemRow, DrawTabRow);
    Handle list = GetResource(FourCC("Tong"), tabListId);
    if (!list || !*list) return;
    OrvoReader r(*list, static_cast<size_t>(GetHandleSize(list)));
    const uint16_t count = r.u16();
    if (!r.ok()) return;
    std::vector<int16_t> ids;
    for (uint16_t i = 0; i < count && r.has(2); i++) ids.push_back(r.s16());

    Rect row = {0, 0, 0, 0};
    GetItemRect(dialog, kTabItemRow, &row);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    const int16_t font = dialog->txFont, size = dialog->txSize;
    TextFont(kTitleFont);
    TextSize(kTitleSize);
    int32_t x = row.left;
    for (int16_t id : ids) {
        TabRecord tab{};
        if (!ReadTab(id, &tab)) {
            AlertMessage("La ressource 'Tong' d'id %d indexe sur un 'Ongl' inconnu d'id %d", tabListId, id);
            break;
        }
        const int32_t width = TextWidth(tab.title, 0, static_cast<int16_t>(std::strlen(tab.title))) + kTabPadding;
        tab.rect = {row.top, Clamp16(x + kFirstTabInset), row.bottom, Clamp16(x + kFirstTabInset + width)};
        x += width;
        gTabs.push_back(tab);
    }
    TextFont(font);
    TextSize(size);
    SetPort(saved);
}

// The tab other than the current one under the mouse, else -1.
int16_t TabUnderMouse(DialogPtr dialog) {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    Point where;
    GetMouseLocal(&where);
    SetPort(saved);
    for (int16_t i = 0; i < TabCount(); i++)
        if (i != gCurrent && PtInRect(where, &gTabs[static_cast<size_t>(i)].rect)) return i;
    return -1;
}

// Command and the arrow keys go from tab to tab; Escape cancels.
bool TabKeys(DialogContext* ctx, int16_t modifiers, uint8_t c) {
    if (c == 27) {
        ctx->filterItem = kTabItemCancel;
        return true;
    }
    if ((modifiers & cmdKey) && (c == 28 || c == 29)) {
        ctx->filterItem = c == 28 ? kTabItemPrevious : kTabItemNext;
        return true;
    }
    return false;
}

// A tab entered shows its edit field's text selected, whatever its fill set there.
void SelectEditField(DialogPtr dialog) {
    const int16_t field = reinterpret_cast<DialogPeek>(dialog)->editField;
    if (field >= 0) SelIText(dialog, static_cast<int16_t>(field + 1), 0, 32767);
}

void SetOwner(ControlHandle list, WindowPtr owner) {
    for (ControlHandle c = list; c; c = (**c).nextControl) (**c).contrlOwner = owner;
}

// The dialog's one TextEdit record, let go of the item text it shows (which is about to leave).
void DetachEditField(DialogPeek d) {
    d->editField = -1;
    TEHandle te = d->textH;
    if (!te) return;
    TEDeactivate(te);
    (**te).hText = nullptr;
    (**te).teLength = 0;
    (**te).selStart = (**te).selEnd = 0;
}

}  // namespace

bool ChangeVoletEdition(DialogPtr dialog, int16_t tab) {
    if (!dialog || tab < 0 || tab >= TabCount()) return false;
    const int16_t id = gTabs[static_cast<size_t>(tab)].ditlId;
    Handle items = GetResource(FourCC("DITL"), id);
    if (!items || !*items) {
        AlertMessage("ChangeVoletEdition: DITL %d inconnu", id);
        return false;
    }
    DetachResource(items);
    GrafPtr saved;
    GetPort(&saved);
    const Rect bounds = dialog->portRect;
    DialogPtr transfer = NewDialog(nullptr, &bounds, "", false, reinterpret_cast<WindowPeek>(dialog)->procID,
                                   nullptr, false, 0, items);
    // A list without the tab row would leave the buttons and the row meaning other things.
    if (transfer && !HasTabRow(transfer)) {
        DisposeDialog(transfer);
        transfer = nullptr;
    }
    if (!transfer) {
        SetPort(saved);
        AlertMessage("ChangeVoletEdition: impossible de creer le dialogue de transfert");
        return false;
    }
    SetUserItemProc(transfer, kTabItemRow, DrawTabRow);

    auto* d = reinterpret_cast<DialogPeek>(dialog);
    auto* t = reinterpret_cast<DialogPeek>(transfer);
    DetachEditField(d);
    DetachEditField(t);
    std::swap(d->items, t->items);
    std::swap(d->window.controlList, t->window.controlList);
    SetOwner(d->window.controlList, dialog);
    SetOwner(t->window.controlList, transfer);
    DisposeDialog(transfer);  // with the former tab's items and controls
    gCurrent = tab;

    for (int16_t n = 1; n <= CountDITL(dialog); n++) {
        int16_t type = 0;
        Handle h;
        Rect r;
        GetDItem(dialog, n, &type, &h, &r);
        if ((type & 0x7F) == editText && r.left < kOrvoHiddenItemOffset / 2) {
            SelIText(dialog, n, 0, 32767);
            break;
        }
    }
    SetFontDialog(dialog, kTitleFont, kDialogSize);
    SetPort(dialog);
    BackColor(d->window.contentColour);
    EraseRect(&dialog->portRect);
    InvalRect(&dialog->portRect);
    SetPort(saved);
    return true;
}

bool RunTabbedDialog(int16_t dlogId, int16_t tabListId, TabFillProc fill, TabLeaveProc leave, TabItemProc itemHit) {
    DialogContext ctx;
    DialogPtr dialog = OpenModalDialog(dlogId, true, false, &ctx);
    if (!dialog) return false;
    ctx.keyFilter = TabKeys;
    LoadTabs(dialog, tabListId);
    SetFontDialog(dialog, kTitleFont, kDialogSize);
    if (fill) fill(dialog, 0);
    SelectEditField(dialog);
    if (gPlaceKnown) MoveWindow(dialog, gPlace.h, gPlace.v, false);
    ShowWindow(dialog);

    bool ok = false;
    for (;;) {
        int16_t item = kNoItem;
        RunModalDialog(&ctx, &item);
        if (item == kTabItemCancel) break;
        if (item == kTabItemOK) {
            if (leave && !leave(dialog, gCurrent)) continue;
            ok = true;
            break;
        }
        if (item >= kFirstTabOwnItem) {
            if (itemHit) itemHit(dialog, gCurrent, item);
            continue;
        }
        // With fewer than two tabs there is nowhere to go.
        const int16_t n = TabCount();
        int16_t target = -1;
        if (n >= 2 && item == kTabItemPrevious) target = static_cast<int16_t>(gCurrent == 0 ? n - 1 : gCurrent - 1);
        if (n >= 2 && item == kTabItemNext) target = static_cast<int16_t>(gCurrent + 1 >= n ? 0 : gCurrent + 1);
        if (n >= 2 && item == kTabItemRow) target = TabUnderMouse(dialog);
        if (target < 0 || target == gCurrent) continue;
        if (leave && !leave(dialog, gCurrent)) continue;
        // A tab that could not be shown is not filled: its values would go into the items still shown.
        if (!ChangeVoletEdition(dialog, target)) continue;
        if (fill) fill(dialog, target);
        SelectEditField(dialog);
    }
    const Rect content = OrvoWindowContentRect(dialog);
    gPlace = Point{content.top, content.left};
    gPlaceKnown = true;
    CloseModalDialog(&ctx);
    return ok;
}

int16_t GetTabCount() { return TabCount(); }
int16_t GetCurrentTab() { return gCurrent; }
const TabRecord* GetTabRecord(int16_t tab) {
    return tab >= 0 && tab < TabCount() ? &gTabs[static_cast<size_t>(tab)] : nullptr;
}
void ForgetTabbedDialogPlace() { gPlaceKnown = false; }
