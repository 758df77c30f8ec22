// Dialogs: made from 'DLOG' and 'DITL', placed, drawn, their edit fields, their events and the
// modal loop.
#include <algorithm>
#include <cstring>

#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/DialogsInternal.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/system/SysError.h"
#include "toolbox/windows/Desktop.h"

using namespace orvo_dialogs;

// Makes dialogs from item lists, draws them and turns events into item numbers. GetNewDialog reads
// a template, places its rectangle and hands the items to NewDialog, which builds the window, the
// items and one TextEdit record that all edit items share. That record borrows the current item's
// text handle, so textH and editField have to change together, which AttachEditField's callers see
// to. ModalDialog loops over events, offering each first to the filter and then to DialogSelect,
// until one of them answers true. The first ModalDialog saves the menu enable bits and CloseDialog
// puts them back.
Ptr OrvoSavedMenuEnables = nullptr;
int16_t OrvoDialogFont = 0;
void (*OrvoDialogClickHook)() = nullptr;

namespace {

constexpr int16_t kMenuBarHeight = 20;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kReturnKeyCode = 0x24;
constexpr uint8_t kEnterKeyCode = 0x4C;
constexpr uint8_t kReturnChar = 13;
constexpr uint8_t kEnterChar = 3;
// Every bit but bit 10 is set, so ModalDialog does not ask GetNextEvent for events of code 10.
constexpr EventMask kModalMask = 0xFBFF;

ResumeProcPtr gResume = nullptr;

void OrvoDialogClickBeep() { SysBeep(10); }

// Makes a port current for one block and puts the previous one back on every way out, early
// returns included. The saved port has to outlive the scope.
class PortScope {
public:
    explicit PortScope(GrafPtr port) : saved_(thePort) { SetPort(port); }
    ~PortScope() { SetPort(saved_); }
    PortScope(const PortScope&) = delete;
    PortScope& operator=(const PortScope&) = delete;

private:
    GrafPtr saved_;
};

// The guard before textH is used. IsDialog comes first because it also turns away nil and plain
// windows, for which the DPeek fields would mean nothing; callers may therefore pass FrontWindow()
// unchecked.
bool HasField(DialogPtr dialog) { return IsDialog(dialog) && DPeek(dialog)->editField >= 0 && DPeek(dialog)->textH; }

void ShowFieldSelection(DialogPtr dialog) {
    if (!HasField(dialog) || FrontWindow() != dialog) return;
    TEHandle te = DPeek(dialog)->textH;
    if (!(*te)->hText) return;
    BackColor(reinterpret_cast<WindowPeek>(dialog)->fieldColour);
    // Copied to the stack because the record lies in a relocatable block, and a pointer into it
    // could go stale during TEUpdate.
    const Rect view = (*te)->viewRect;
    TEUpdate(&view, te);
}

// The rectangle meets the region, for items that stand outside the port's clip.
bool ItemMeets(const OrvoDialogItem& item, RgnHandle region) {
    Rect r = item.rect;
    // Edit items count as 3 pixels larger on each side: one whose rectangle spans 10 to 50 is
    // tested as 7 to 53.
    if (BaseType(item.type) == editText) InsetRect(&r, -3, -3);
    return region && RectInRgn(&r, region);
}

}  // namespace

// --- Edit fields ---

namespace orvo_dialogs {

// Moves the shared record to another item without activating it or setting editField; the caller
// does both as needed. Typing then edits the item's own handle in place, as no text is copied.
void AttachEditField(DialogPtr dialog, int16_t index) {
    DialogPeek d = DPeek(dialog);
    TEHandle te = d->textH;
    OrvoDialogItem* item = ItemAt(dialog, index);
    if (!te || !item) return;
    // Already on this item: returning here keeps its selection and caret. It also means that a
    // changed item rectangle is not picked up.
    if ((*te)->hText && (*te)->hText == item->handle) return;
    // The old field's selection is collapsed while the record still points to its text and
    // rectangles, so that no highlight stays behind after the move.
    if ((*te)->hText) TESetSelect((*te)->selStart, (*te)->selStart, te);
    TEDeactivate(te);
    TERec& r = **te;
    r.hText = item->handle;
    // A nil handle gives length 0, and longer text is cut off at kTEMaxLength, which also keeps
    // the narrowing to 16 bits in range.
    r.teLength = static_cast<int16_t>(item->handle ? std::min<Size>(GetHandleSize(item->handle), kTEMaxLength) : 0);
    r.selStart = r.selEnd = 0;
    r.destRect = r.viewRect = item->rect;
    // One-line fields do not wrap.
    if (item->rect.bottom - item->rect.top < 2 * r.lineHeight) r.destRect.right = static_cast<int16_t>(r.destRect.right + 33);
    TEAutoView(true, te);
    // The line breaks still describe the previous text and width until they are recomputed here.
    TECalText(te);
}

// Moves to the next visible edit item, wrapping round. BaseType drops the disable bit, so disabled
// edit items are stops too. When none is found, the record is emptied and editField becomes -1.
void NextEditField(DialogPtr dialog) {
    DialogPeek d = DPeek(dialog);
    const int16_t n = ItemCount(dialog);
    for (int16_t k = 1; k <= n; k++) {
        // Adding n keeps the sum from going negative when editField is -1: with 4 items, k = 1
        // gives (-1 + 1 + 4) % 4 = 0, the first item. From index 2 the order is 3, 0, 1, 2, so a
        // lone field finds itself again. With no items the loop does not run, so there is no
        // division by zero.
        const int16_t i = static_cast<int16_t>((d->editField + k + n) % n);
        const OrvoDialogItem* item = ItemAt(dialog, i);
        if (BaseType(item->type) != editText || IsHidden(item->rect)) continue;
        AttachEditField(dialog, i);
        d->editField = i;
        return;
    }
    d->editField = -1;
    if (d->textH) {
        TEDeactivate(d->textH);
        (*d->textH)->hText = nullptr;
        (*d->textH)->teLength = 0;
        (*d->textH)->selStart = (*d->textH)->selEnd = 0;
    }
}

}  // namespace orvo_dialogs

// n counts from 1 while editField and ItemAt count from 0. An n out of range changes nothing.
void SelIText(DialogPtr dialog, int16_t n, int16_t start, int16_t end) {
    const OrvoDialogItem* item = ItemAt(dialog, static_cast<int16_t>(n - 1));
    if (!item) return;
    DialogPeek d = DPeek(dialog);
    PortScope port(dialog);
    if (BaseType(item->type) == editText) {
        AttachEditField(dialog, static_cast<int16_t>(n - 1));
        TESetSelect(start, end, d->textH);
        TEActivate(d->textH);
        d->editField = static_cast<int16_t>(n - 1);
    } else if (HasField(dialog)) {
        // Not an edit item: the dialog is left without a current field.
        TEHandle te = d->textH;
        // Collapsed and deactivated before the text handle is dropped, since both calls still work
        // on the old field's text.
        TESetSelect((*te)->selStart, (*te)->selStart, te);
        TEDeactivate(te);
        (*te)->hText = nullptr;
        (*te)->teLength = 0;
        (*te)->selStart = (*te)->selEnd = 0;
        d->editField = -1;
    }
}

// --- Life ---

void InitDialogs(ResumeProcPtr resume) {
    gResume = resume;
    OrvoDialogClickHook = OrvoDialogClickBeep;
    ParamText(nullptr, nullptr, nullptr, nullptr);
}

void SetDAFont(int16_t font) { OrvoDialogFont = font; }

void OrvoResetDialogs() {
    if (OrvoSavedMenuEnables) DisposePtr(OrvoSavedMenuEnables);
    OrvoSavedMenuEnables = nullptr;
    OrvoDialogFont = 0;
    // With no hook, ModalDialog ignores clicks outside the dialog until InitDialogs installs the
    // beep again.
    OrvoDialogClickHook = nullptr;
    gResume = nullptr;
    ParamText(nullptr, nullptr, nullptr, nullptr);
}

DialogPtr NewDialog(void* storage, const Rect* bounds, const char* title, Boolean visible, int16_t procID,
                    WindowPtr behind, Boolean goAwayFlag, int32_t refCon, Handle items) {
    if (!items) {
        OrvoShowSystemError("DLOG: DITL inconnu");
        return nullptr;
    }
    // The parsed list is a separate handle, so the raw data can go at once, whether or not parsing
    // succeeded.
    Handle list = ParseItemList(items);
    DisposeHandle(items);
    if (!list) {
        OrvoShowSystemError("DLOG: DITL endommag\x8e");
        return nullptr;
    }
    const bool owns = storage == nullptr;
    if (owns) storage = NewPtrClear(sizeof(DialogRecord));
    if (!storage) {
        DisposeHandle(list);
        return nullptr;
    }
    // Storage passed in by the caller may hold anything; the later steps and the failure path rely
    // on fields such as textH starting out nil.
    std::memset(storage, 0, sizeof(DialogRecord));
    OrvoBeginDraw();
    // Created hidden whatever the caller asked for, so that nothing appears before the items and
    // colours are ready; ShowWindow comes at the end. From OrvoBeginDraw on, each way out has to
    // call OrvoEndDraw.
    WindowPtr window = NewWindow(storage, bounds, title, false, procID, behind, goAwayFlag, refCon);
    if (!window) {
        OrvoEndDraw();
        OrvoShowSystemError("NEWDIALOG : fenetre non cree");
        DisposeHandle(list);
        if (owns) DisposePtr(static_cast<Ptr>(storage));
        return nullptr;
    }
    DialogPtr dialog = window;
    DialogPeek d = DPeek(dialog);
    d->orvoOwnsStorage = owns;
    // IsDialog tests this field, so the window counts as a dialog only from here on.
    d->window.windowKind = dialogKind;
    d->items = list;
    d->editField = -1;
    d->aDefItem = 1;
    // BuildItems, TextFont and TENew work in the current port, which has to be the dialog's.
    PortScope port(dialog);
    bool ok = BuildItems(dialog);
    if (ok) {
        TextFont(OrvoDialogFont);
        const Rect empty = {0, 0, 0, 0};
        d->textH = TENew(&empty, &empty);
        ok = d->textH != nullptr;
        // BuildItems frees its own work when it fails, so FreeItems is needed only when the items
        // were built and TENew then failed.
        if (!ok) FreeItems(dialog);
    }
    if (!ok) {
        OrvoEndDraw();
        // The record lets go of the list before the controls and the window are torn down; the
        // local handle is then used to free it.
        d->items = nullptr;
        KillControls(dialog);
        DisposeHandle(list);
        CloseWindow(dialog);
        if (owns) DisposePtr(static_cast<Ptr>(storage));
        return nullptr;
    }
    // The text handle made by TENew is not needed: from now on hText is nil or belongs to an item.
    DisposeHandle((*d->textH)->hText);
    (*d->textH)->hText = nullptr;
    (*d->textH)->teLength = 0;
    // editField is -1 here, so the search starts at the first item. The field found is attached
    // but not yet activated.
    NextEditField(dialog);
    // Set before any drawing, because DrawItems takes its background from these two colours.
    OrvoDefaultDialogColours(&d->window.contentColour, &d->window.fieldColour);
    if (visible) {
        ShowWindow(dialog);
        DrawDialog(dialog);
    }
    OrvoEndDraw();
    return dialog;
}

// Reads the fields in their stored order, so no read or skip may be moved. Data that ends too
// early gives nil, but the positioning word at the end is optional.
DialogPtr GetNewDialog(int16_t id, void* storage, WindowPtr behind) {
    Handle dlog = GetResource(FourCC("DLOG"), id);
    if (!dlog || !*dlog) return nullptr;
    OrvoReader r(*dlog, static_cast<size_t>(GetHandleSize(dlog)));
    Rect bounds = OrvoReadRect(r);
    const int16_t procID = r.s16();
    const bool visible = r.u8() != 0;
    r.skip(1);
    const bool goAway = r.u8() != 0;
    r.skip(1);
    const int32_t refCon = r.s32();
    const int16_t itemsId = r.s16();
    std::string title;
    r.pstring(&title);
    // The alignment byte may be missing when nothing follows.
    if (r.ok() && (r.pos() & 1) && r.has(1)) r.skip(1);
    // The fixed fields take 20 bytes and the title adds a length byte: a two-letter title ends at
    // offset 23, one byte is skipped, and the word is read at 24.
    if (r.ok() && r.has(2)) OrvoPlaceDialogRect(&bounds, r.u16());
    const bool ok = r.ok();
    // The values are all copied out by now and the reader is not used again, so the resource can
    // be released.
    ReleaseResource(dlog);
    if (!ok) return nullptr;
    Handle items = GetItemListResource(itemsId);
    if (!items) return nullptr;
    DialogPtr dialog = NewDialog(storage, &bounds, title.c_str(), visible, procID, behind, goAway, refCon, items);
    if (dialog) {
        OrvoReadWindowIcons(dialog, id);
        OrvoReadWindowFlags(dialog, id);
    }
    return dialog;
}

// Frees the items' data, the text record and the window, but leaves the item list and the record
// itself to DisposDialog or to the owner of the storage.
void CloseDialog(DialogPtr dialog) {
    if (!dialog) return;
    DialogPeek d = DPeek(dialog);
    FreeItems(dialog);
    // hText has to be nil before TEDispose, which would otherwise free a text handle that
    // FreeItems has already dealt with.
    if (d->textH) {
        (*d->textH)->hText = nullptr;  // an item's
        TEDispose(d->textH);
        d->textH = nullptr;
    }
    d->editField = -1;
    CloseWindow(dialog);
    OrvoRestoreMenuEnables(OrvoSavedMenuEnables);
    // Cleared so that the next ModalDialog takes a new snapshot.
    OrvoSavedMenuEnables = nullptr;
}

void DisposDialog(DialogPtr dialog) {
    if (!dialog) return;
    CloseDialog(dialog);
    // The record is still read after CloseDialog, for the list and the ownership flag, so it is
    // freed last.
    DialogPeek d = DPeek(dialog);
    DisposeHandle(d->items);
    d->items = nullptr;
    if (d->orvoOwnsStorage) DisposePtr(reinterpret_cast<Ptr>(d));
}

// --- Placement ---

void OrvoPlaceDialogRect(Rect* rect, uint16_t position) {
    if (!rect) return;
    const Rect screen = screenBits.bounds;
    Rect ref = screen;
    ref.top = static_cast<int16_t>(ref.top + kMenuBarHeight);
    // The top two bits equal to 10 choose the frontmost visible, uncollapsed window as reference.
    // If there is none, the screen below the menu bar stays the reference.
    if ((position & 0xC000) == 0x8000) {
        for (WindowPeek w = WindowList; w; w = w->nextWindow) {
            if (!w->visible || (w->windowFlags & kOrvoWindowCollapsed)) continue;
            ref = OrvoWindowContentRect(reinterpret_cast<WindowPtr>(w));
            break;
        }
    }
    const int32_t W = ref.right - ref.left, H = ref.bottom - ref.top;
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    int32_t left = 0, top = 0;
    // Bits 11 and 12 choose the position: 0 or 1 centres, 2 puts the middle about a third of the
    // way down, 3 uses the reference's top left corner. For 0xB00A they give 2. On a 512 by 342
    // screen, with the screen as reference, H is 322, so a 300 by 100 rectangle gets left 106 and
    // top 107 - 50 + 20 = 77.
    switch ((position >> 11) & 3) {
        case 0:
        case 1:
            left = (W - w) / 2;
            top = (H - h) / 2;
            break;
        case 2:
            left = (W - w) / 2;
            top = H / 3 - h / 2;
            break;
        default: break;
    }
    left += ref.left;
    top += ref.top;
    if (left < 0) left = 0;
    if (top < kMenuBarHeight) top = kMenuBarHeight;
    if (left + w > screen.right) left = screen.right - w;
    if (top + h > screen.bottom) top = screen.bottom - h;
    // The sums are made in 32 bits and clamped only here, so an extreme rectangle cannot wrap
    // round to the opposite side.
    auto s16 = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
    rect->left = s16(left);
    rect->top = s16(top);
    rect->right = s16(left + w);
    rect->bottom = s16(top + h);
}

// --- Drawing ---

namespace {

// Every item but the controls, or with a region every item that meets it; then the controls and
// the current field's selection.
void DrawItems(DialogPtr dialog, RgnHandle region) {
    if (!IsDialog(dialog) || !reinterpret_cast<WindowPeek>(dialog)->visible) return;
    OrvoBeginDraw();
    PortScope port(dialog);
    const WindowPeek w = reinterpret_cast<WindowPeek>(dialog);
    BackColor(w->contentColour);
    const int16_t n = ItemCount(dialog);
    for (int16_t i = 0; i < n; i++) {
        OrvoDialogItem* item = ItemAt(dialog, i);
        // Without a region, controls are left to DrawControls below; a resCtrl item has no
        // control, so it is drawn here with the rest. With a region, only the rectangle decides.
        if (region ? !ItemMeets(*item, region)
                   : IsControlType(item->type) && BaseType(item->type) != ctrlItem + resCtrl)
            continue;
        OrvoDrawDialogItem(dialog, item, static_cast<int16_t>(i + 1));
        // Drawing an item may change the background, so it is reset for the next one.
        BackColor(w->contentColour);
    }
    DrawControls(dialog);
    ShowFieldSelection(dialog);
    // The port keeps the field colour as its background after drawing, the same one
    // ShowFieldSelection sets for TEUpdate.
    BackColor(w->fieldColour);
    OrvoEndDraw();
}

}  // namespace

void DrawDialog(DialogPtr dialog) { DrawItems(dialog, nullptr); }

void UpdtDialog(WindowPtr dialog, RgnHandle region) {
    if (region) DrawItems(dialog, region);
}

// --- Events ---

DialogPtr OrvoDialogOfEvent(const EventRecord* event) {
    if (!event) return nullptr;
    WindowPtr window = nullptr;
    // Null and key events carry no window and go to the front one. Mouse events count only in the
    // front window's content, so a click in a title bar or in a window behind gives nil. Update
    // and activate events name their window in the message.
    switch (event->what) {
        case nullEvent:
        case keyDown:
        case keyUp:
        case autoKey: window = FrontWindow(); break;
        case mouseDown:
        case mouseUp: {
            WindowPtr hit = nullptr;
            const int16_t part = FindWindow(event->where, &hit);
            if (hit && hit == FrontWindow() && (part == inContent || part == inSysWindow)) window = hit;
            break;
        }
        case updateEvt:
        case activateEvt: window = reinterpret_cast<WindowPtr>(event->message); break;
        default: break;
    }
    return IsDialog(window) ? window : nullptr;
}

Boolean IsDialogEvent(const EventRecord* event) { return OrvoDialogOfEvent(event) != nullptr; }

// Update and activate events are carried out but answer false with item -1, so ModalDialog goes on
// after them.
Boolean DialogSelect(const EventRecord* event, DialogPtr* dialogOut, int16_t* itemOut) {
    int16_t item = -1;
    DialogPtr dialog = OrvoDialogOfEvent(event);
    if (dialogOut) *dialogOut = dialog;
    if (itemOut) *itemOut = -1;
    if (!dialog) return false;
    DialogPeek d = DPeek(dialog);
    // GlobalToLocal, TextEdit and the control calls below depend on the current port.
    PortScope port(dialog);
    // Done for each event that belongs to the dialog, null events included, which keeps the caret
    // blinking.
    if (HasField(dialog)) TEIdle(d->textH);
    bool handled = false;
    switch (event->what) {
        case mouseDown: {
            Point local = event->where;
            GlobalToLocal(&local);
            const int16_t n = ItemCount(dialog);
            for (int16_t i = 0; i < n; i++) {
                const OrvoDialogItem* it = ItemAt(dialog, i);
                // Disabled items are passed over rather than ending the search, so an enabled item
                // under one can still take the click. The first enabled item hit ends it, even if
                // its control reports nothing.
                if ((it->type & itemDisable) || !PtInRect(local, &it->rect)) continue;
                if (it->type == editText) {
                    AttachEditField(dialog, i);
                    d->editField = i;
                    if (FrontWindow() == dialog) TEActivate(d->textH);
                    TEClick(local, (event->modifiers & shiftKey) != 0, d->textH);
                    handled = true;
                } else if (IsControlType(it->type) && BaseType(it->type) != ctrlItem + resCtrl) {
                    ControlHandle control = reinterpret_cast<ControlHandle>(it->handle);
                    // TestControl gives 0 for an inactive control, and TrackControl gives 0 when
                    // the mouse is released outside the part; neither counts as a hit.
                    handled = control && TestControl(control, local) != 0 &&
                              TrackControl(control, local, kOrvoOwnAction) != 0;
                } else {
                    handled = true;
                }
                if (handled) item = static_cast<int16_t>(i + 1);
                break;
            }
            break;
        }
        case keyDown:
        case autoKey:
            if (!HasField(dialog)) break;
            if ((event->message & charCodeMask) == kTab) {
                NextEditField(dialog);
                // NextEditField only attaches the field; SelIText activates it and selects its
                // text, 32767 standing for the end of any text.
                if (d->editField >= 0) SelIText(dialog, static_cast<int16_t>(d->editField + 1), 0, 32767);
            } else {
                TEKey(static_cast<int16_t>(event->message & charCodeMask), d->textH);
            }
            // Read after the Tab handling, so the field just entered is reported: moving from
            // index 2 to 4 gives item 5.
            item = static_cast<int16_t>(d->editField + 1);
            handled = true;
            break;
        case updateEvt:
            BeginUpdate(dialog);
            DrawDialog(dialog);
            // EndUpdate has to follow BeginUpdate, which validates the update region and narrows
            // the drawing to it; EndUpdate restores the full visible region.
            EndUpdate(dialog);
            break;
        case activateEvt:
            if (HasField(dialog)) {
                if (event->modifiers & activeFlag)
                    TEActivate(d->textH);
                else
                    TEDeactivate(d->textH);
            }
            break;
        default: break;
    }
    if (itemOut) *itemOut = item;
    return handled;
}

void DlgCut(DialogPtr dialog) {
    if (!HasField(dialog)) return;
    PortScope port(dialog);
    // The scrap is emptied even when nothing is selected. DlgPaste leaves it alone.
    ZeroScrap();
    TECut(DPeek(dialog)->textH);
}

void DlgCopy(DialogPtr dialog) {
    if (!HasField(dialog)) return;
    PortScope port(dialog);
    ZeroScrap();
    TECopy(DPeek(dialog)->textH);
}

void DlgPaste(DialogPtr dialog) {
    if (!HasField(dialog)) return;
    PortScope port(dialog);
    TEPaste(DPeek(dialog)->textH);
}

Boolean OrvoStdModalFilter(DialogPtr dialog, EventRecord* event, int16_t* item) {
    if (!event || !item || event->what != keyDown) return false;
    // The key code is in bits 8 to 15 of the message and the character in bits 0 to 7.
    const uint8_t code = static_cast<uint8_t>((event->message & keyCodeMask) >> 8);
    const uint8_t ch = static_cast<uint8_t>(event->message & charCodeMask);
    // Typed characters come without a key code: Return and Enter are known by their characters too.
    if (code == kReturnKeyCode || code == kEnterKeyCode || ch == kReturnChar || ch == kEnterChar) {
        *item = IsDialog(dialog) ? DPeek(dialog)->aDefItem : 1;
        return true;
    }
    if (ch == kEscape) {
        *item = 2;
        return true;
    }
    // The edit commands report the current field's item number, or 0 without a field. As they
    // answer true, they also end ModalDialog's loop.
    if (!(event->modifiers & cmdKey)) return false;
    *item = IsDialog(dialog) ? static_cast<int16_t>(DPeek(dialog)->editField + 1) : 0;
    // Clearing bit 0x20 folds lower case into upper: 'c', 0x63, becomes 'C', 0x43.
    switch (ch & ~0x20) {
        case 'C': DlgCopy(dialog); return true;
        case 'V': DlgPaste(dialog); return true;
        case 'X': DlgCut(dialog); return true;
        default: return false;
    }
}

void ModalDialog(ModalFilterProcPtr filter, int16_t* itemOut) {
    int16_t item = -1;
    if (itemOut) *itemOut = -1;
    WindowPtr front = FrontWindow();
    if (!front) return OrvoShowSystemError("Modal Dialog : pas de fenetre");
    if (!IsDialog(front)) return OrvoShowSystemError("Modal Dialog :ce n'est pas un dialog");
    PortScope port(front);
    if (!filter) filter = OrvoStdModalFilter;
    HiliteMenu(0);
    // Saved only when nothing is saved yet: ModalDialog is usually called repeatedly for one
    // dialog, and a second snapshot would hold the bits changed below.
    if (!OrvoSavedMenuEnables) OrvoSavedMenuEnables = OrvoSaveMenuEnables();
    int16_t editMenu = 0;
    if (HasField(front) && OrvoFindEditMenu(&editMenu)) {
        if (MenuHandle menu = GetMenuHandle(editMenu)) {
            EnableItem(menu, 0);
            // Items 3 to 5 are the ones the menu choice below maps to cut, copy and paste; item 0
            // enables the menu as a whole.
            for (int16_t i = 3; i <= 5; i++) EnableItem(menu, i);
        }
    }
    DrawMenuBar();
    for (;;) {
        SystemTask();
        // Fetched anew on each pass, because SystemTask or a filter may have changed the front
        // window.
        WindowPtr dialog = FrontWindow();
        if (IsDialog(dialog) && HasField(dialog)) TEIdle(DPeek(dialog)->textH);
        EventRecord event;
        // The result is ignored on purpose: null events also go to the filter and to DialogSelect.
        GetNextEvent(kModalMask, &event);
        if (filter(FrontWindow(), &event, &item)) break;
        if (IsDialogEvent(&event)) {
            DialogPtr hit = nullptr;
            if (DialogSelect(&event, &hit, &item)) break;
            continue;
        }
        if (event.what != mouseDown) continue;
        WindowPtr window = nullptr;
        if (FindWindow(event.where, &window) == inMenuBar) {
            const int32_t choice = MenuSelect(event.where);
            DialogPtr d = FrontWindow();
            // The high word is 0 when nothing was chosen, and the low word is the item: 0x00020004
            // gives 4, copy.
            if (choice >> 16) {
                switch (choice & 0xFFFF) {
                    case 3: DlgCut(d); break;
                    case 4: DlgCopy(d); break;
                    case 5: DlgPaste(d); break;
                    default: break;
                }
            }
            // MenuSelect leaves the chosen title highlighted.
            HiliteMenu(0);
        } else if (OrvoDialogClickHook) {
            OrvoDialogClickHook();
        }
    }
    if (itemOut) *itemOut = item;
}
