/*
 * Runs modal dialogs and alerts on top of the toolbox's Dialog Manager, and reads, writes, moves
 * and redraws dialog items by their number, counted from 1. A dialog lives between
 * OpenModalDialog, which keeps the port, menu states and quit hook in a DialogContext, and
 * CloseModalDialog, which puts them back. Between the two the caller loops on RunModalDialog,
 * which takes one event a call and answers an item or kNoItem. Messages and alerts go through
 * gHooks, so their display can be replaced. The item functions find an item's record with
 * ItemRecord and work on its type, rectangle or handle in place.
 */
#include "bridial.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drawhelpers.h"
#include "potard.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteUtils.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/MainWindow.h"

namespace {

constexpr int16_t kMessageDialog = 128;
constexpr int16_t kMessageHelpTopic = 46;
constexpr int16_t kYesNoDialog = 150;
constexpr int16_t kSaveChangesAlert = 102;
constexpr int16_t kSaveChangesHelp = 109;
// Kept in the window's reference value by OpenModalDialog; IsDialogWindow knows a dialog by it.
constexpr int32_t kDialogTag = FourCC("DIAL");
constexpr int16_t kFirstMenu = 1000;
constexpr int16_t kFileMenu = 1001;
constexpr int16_t kEditMenu = 1002;
constexpr int16_t kWindowsMenu = 1006;
constexpr uint8_t kHelpChar = 16;
constexpr int16_t kAboutMenu = 1000;
constexpr int16_t kHelpMenu = 1009;
constexpr int16_t kPageSetupItem = 12;
constexpr int16_t kPrintMenuItem = 13;
constexpr int16_t kPictureButton = -132;
constexpr int16_t kPictureButtonPressed = -133;
// Any member may be null, so each is tested before its call.
DialogMenuHooks gMenuHooks = {nullptr, nullptr, nullptr};

void (*gModalIdle)() = nullptr;
FloatingWindowHooks gFloating = {nullptr, nullptr};
// The help topic of the alert on screen. AlertFilter has no parameter for it, so DefaultAlert
// leaves it here before calling Alert.
int16_t gAlertHelpTopic = 0;
// The item Escape stands for in an alert: Cancel, which is not item 2 in every alert.
int16_t gAlertEscapeItem = 2;
// The context that receives a quit request, or null when no dialog runs. It points to the caller's
// own DialogContext, which must therefore outlive the dialog.
DialogContext* gRunning = nullptr;

DialogRecord* Peek(DialogPtr dialog) { return reinterpret_cast<DialogRecord*>(dialog); }

// Finds item 1..count in the dialog's list, or null for a missing dialog, an empty list or a
// number out of range. The result points into the block behind the items handle: use it at once
// and don't keep it past a change of the list or the end of the dialog.
OrvoDialogItem* ItemRecord(DialogPtr dialog, int16_t item) {
    if (!dialog) return nullptr;
    Handle items = Peek(dialog)->items;
    if (!items || !*items) return nullptr;
    auto* list = reinterpret_cast<OrvoDialogItemList*>(*items);
    if (item < 1 || item > list->count) return nullptr;
    return &list->item[item - 1];
}

// The type byte without its disable bit, so a disabled control of type 0x84 still answers 4. A
// missing item gives -1, which is neither a text nor a control kind.
int16_t ItemKind(DialogPtr dialog, int16_t item) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    return record ? static_cast<int16_t>(record->type & 0x7F) : -1;
}

bool IsTextKind(int16_t kind) { return kind == statText || kind == editText; }
// A 'CNTL' item holds its resource, not a control.
bool IsControlKind(int16_t kind) { return kind >= ctrlItem && kind < ctrlItem + resCtrl; }

// The program is not ended under a modal dialog: the dialog is cancelled and the user may quit
// again once it is gone.
Boolean CloseRequested() {
    // Only a flag is set here. RunModalDialog turns it into item 2 on its next turn, so the caller
    // closes the dialog by its usual path; false refuses the quit for now.
    if (gRunning) gRunning->closeAsked = true;
    return false;
}

// Redraws the outline of item 1, which no item draws itself.
void OutlineDefaultButton(DialogPtr dialog) {
    Rect r;
    // An item 1 that is text, a picture or a check box gets no outline.
    if (!GetItemRect(dialog, 1, &r) || ItemKind(dialog, 1) != ctrlItem + btnCtrl) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    DrawDefaultButtonOutline(dialog, 1, &r, nullptr);
    SetPort(saved);
}

// One message box: text into item textItem of 'DLOG' id, run until an item of 1..lastItem.
int16_t RunMessageBox(int16_t id, int16_t textItem, int16_t lastItem, int16_t helpTopic, const char* text) {
    DialogContext ctx;
    if (!OpenModalDialog(id, false, false, &ctx)) return 1;
    SetItemText(ctx.dialog, textItem, text ? text : "");
    SetItemEnabled(ctx.dialog, textItem, false);  // a click on the text answers nothing
    // Item 4 of the Yes/No box is a user item that draws the outline of the default button.
    if (id == kYesNoDialog) SetUserItemProc(ctx.dialog, 4, DrawDefaultButtonOutline);
    // Escape answers the last button: No, or the message box's OK.
    ctx.keyFilter = [](DialogContext* c, int16_t, uint8_t key) {
        if (key != 27) return false;
        c->filterItem = c->dialogId == kYesNoDialog ? 2 : 1;
        return true;
    };
    int16_t item = kNoItem;
    for (;;) {
        // Each turn handles one event and often answers kNoItem, so the loop goes on until a real
        // item comes. A close request answers 2: the Yes/No box (lastItem 2) keeps it as No, the
        // message box (lastItem 1) brings it down to 1, its OK.
        RunModalDialog(&ctx, &item);
        if (item == kHelpItem && helpTopic) ShowHelpTopic(helpTopic);
        if (item > lastItem) item = lastItem;  // a close request of the host
        if (item >= 1) break;
    }
    CloseModalDialog(&ctx);
    return item;
}

// With a text, even an empty one, this runs a message box of its own; with null it runs the
// resource's alert through Alert and AlertFilter. AlertYesNo and AlertWithHelp rely on that
// difference.
int16_t DefaultAlert(int16_t alertId, int16_t helpTopic, const char* text) {
    if (text) return RunMessageBox(alertId, alertId == kYesNoDialog ? 3 : 2, alertId == kYesNoDialog ? 2 : 1,
                                   helpTopic, text);
    gAlertHelpTopic = helpTopic;
    WindowPtr front = FrontWindow();
    int16_t item = Alert(alertId, AlertFilter);
    // The window that was in front before the alert comes back to the front if the alert left
    // another one there.
    if (front && front != FrontWindow()) SelectWindow(front);
    return item;
}

void DefaultFlushUpdates() {
    EventRecord event;
    // Takes update and activate events until none is left. Each update must be answered by
    // DialogSelect or by the BeginUpdate and EndUpdate pair, because an update region that is not
    // emptied makes the same event come back and the loop would not end.
    while (GetNextEvent(updateMask | activMask, &event)) {
        auto* window = reinterpret_cast<WindowPtr>(event.message);
        if (event.what == updateEvt && IsDialogWindow(window)) OutlineDefaultButton(window);
        if (IsDialogEvent(&event)) {
            DialogPtr dialog;
            int16_t item;
            DialogSelect(&event, &dialog, &item);
        } else if (event.what == updateEvt && window) {
            // A window nobody draws yet: its update is only taken.
            BeginUpdate(window);
            EndUpdate(window);
        }
    }
}

// Neither member is ever null: SetAlertHooks puts the default in place of a missing one, so
// callers call them without a test.
AlertHooks gHooks = {DefaultAlert, DefaultFlushUpdates};

}  // namespace

// --- Modal dialogs ---

void SetModalIdleHook(void (*hook)()) { gModalIdle = hook; }
void CallModalIdleHook() {
    if (gModalIdle) gModalIdle();
}
void SetFloatingWindowHooks(const FloatingWindowHooks* hooks) { gFloating = hooks ? *hooks : FloatingWindowHooks{}; }

// Goes by the tag alone, so a dialog opened here must not have its reference value used for
// anything else.
bool IsDialogWindow(WindowPtr window) { return window && GetWRefCon(window) == kDialogTag; }

// Opens dialog id in front of all windows and fills ctx, whatever it held before. editMenu and
// fileMenu leave a few items of those menus usable. On success the caller owes a CloseModalDialog
// with the same ctx; on failure the result is null and nothing is left to close.
DialogPtr OpenModalDialog(int16_t id, bool editMenu, bool fileMenu, DialogContext* ctx) {
    if (!ctx) return nullptr;
    *ctx = DialogContext{};
    GetPort(&ctx->savedPort);
    // Must come before the menus are disabled below, since CloseModalDialog brings back exactly
    // this state.
    ctx->menusBefore = OrvoSaveMenuEnables();
    DialogPtr dialog = GetNewDialog(id, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    if (!dialog) {
        DisposePtrAndClear(&ctx->menusBefore);
        ReportInternalError("bridial", 6);
        return nullptr;
    }
    SetPort(dialog);
    SelectWindow(dialog);
    ctx->dialog = dialog;
    ctx->dialogId = id;
    SetWRefCon(dialog, kDialogTag);
    // Disables menus 1000 to 1008 as a whole; the help menu, 1009, lies outside the range and
    // keeps its state.
    for (int16_t m = kFirstMenu; m <= kFirstMenu + 8; m++)
        if (MenuHandle menu = GetMenuHandle(m)) DisableItem(menu, 0);
    if (MenuHandle edit = editMenu ? GetMenuHandle(kEditMenu) : nullptr) {
        EnableItem(edit, 0);
        // Items 3 to 5 are Cut, Copy and Paste, the numbers DoDialogMenuCommand answers to.
        for (int16_t i = 1; i <= CountMItems(edit); i++) (i >= 3 && i <= 5) ? EnableItem(edit, i) : DisableItem(edit, i);
    }
    if (MenuHandle file = fileMenu ? GetMenuHandle(kFileMenu) : nullptr) {
        EnableItem(file, 0);
        // Items 12 and 13 are Page Setup and Print, as in kPageSetupItem and kPrintMenuItem.
        for (int16_t i = 1; i <= CountMItems(file); i++) (i == 12 || i == 13) ? EnableItem(file, i) : DisableItem(file, i);
    }
    if (MenuHandle windows = GetMenuHandle(kWindowsMenu)) DisableItem(windows, 0);
    DrawMenuBar();
    // Read before the floating window is made inactive, or the state to restore would be lost.
    if (gFloating.isActive) ctx->floatingWasActive = gFloating.isActive();
    if (gFloating.setActive) gFloating.setActive(false);
    // The hooks are read, changed in one member and written back, so the program's other hooks
    // stay as they are.
    OrvoAppHooks app = OrvoGetAppHooks();
    ctx->previousConfirmQuit = app.confirmQuit;
    app.confirmQuit = CloseRequested;
    OrvoSetAppHooks(app);
    gRunning = ctx;
    InitCursor();
    return dialog;
}

// Handles one event and sets item to kNoItem unless that event chose something. Call it in a loop
// until the item is one that ends the dialog; it does not close the dialog itself.
void RunModalDialog(DialogContext* ctx, int16_t* item) {
    if (!item) return;
    *item = kNoItem;
    if (!ctx || !ctx->dialog) return;
    // Set again on each turn, because a dialog opened and closed on top of this one leaves
    // gRunning null.
    gRunning = ctx;
    DrawDebugStatus();
    CallModalIdleHook();
    EventRecord event;
    bool got = GetNextEvent(everyEvent, &event);
    // Tested after the event is fetched, so a quit request that arrives during the fetch is
    // answered in this same turn. The flag is cleared, so one request gives item 2 once.
    if (ctx->closeAsked) {
        ctx->closeAsked = false;
        *item = 2;
        return;
    }
    // A null event goes on to DialogSelect, which needs it to blink the caret of the text field.
    if (!got && event.what != nullEvent) return;
    if (IsDialogEvent(&event)) {
        if (event.what == keyDown || event.what == autoKey) {
            auto c = static_cast<uint8_t>(event.message & charCodeMask);
            // Return and Enter (code 3) are taken before the key filter, so a filter never sees
            // them, nor the help key below.
            if (c == '\r' || c == 3) {
                *item = 1;
                return;
            }
            if (c == kHelpChar) {
                *item = kHelpItem;
                return;
            }
            // A filter that returns true has used the key. It may name an item in filterItem; left
            // at 0, the key is swallowed and item stays kNoItem.
            if (ctx->keyFilter) {
                ctx->filterItem = 0;
                if (ctx->keyFilter(ctx, static_cast<int16_t>(event.modifiers), c)) {
                    if (ctx->filterItem) *item = ctx->filterItem;
                    return;
                }
            }
            if (event.modifiers & cmdKey) {
                // The bit 0x20 folds capitals to small letters, so 'C' (0x43) becomes 'c' (0x63).
                // A command key without a case here is dropped and does not reach the text field.
                switch (c | 0x20) {
                    case 'a': *item = kHelpItem; return;
                    case 'c': DlgCopy(ctx->dialog); return;
                    case 'p': *item = kPrintItem; return;
                    case 'v': DlgPaste(ctx->dialog); return;
                    case 'x': DlgCut(ctx->dialog); return;
                    case 'z': *item = kUndoItem; return;
                    default: return;
                }
            }
        } else if (event.what == mouseDown) {
            Point local = event.where;
            GrafPtr saved;
            GetPort(&saved);
            SetPort(ctx->dialog);
            // FindControl expects the point in the dialog's own coordinates, and GlobalToLocal
            // converts for the current port, hence the SetPort around them.
            GlobalToLocal(&local);
            ControlHandle control = nullptr;
            FindControl(local, ctx->dialog, &control);
            SetPort(saved);
            // A potard is tracked with its own action procedure, which TrackDialogClick passes;
            // other clicks go on to DialogSelect.
            if (control && IsPotard(control)) {
                TrackDialogClick(ctx->dialog, &event, item);
                return;
            }
        } else if (event.what == updateEvt) {
            OutlineDefaultButton(ctx->dialog);
        }
        DialogPtr hit = nullptr;
        int16_t n = 0;
        // An item hit in another dialog is not reported, since its number would mean nothing to
        // this caller.
        if (DialogSelect(&event, &hit, &n) && hit == ctx->dialog) *item = n;
        return;
    }
    // What does not belong to the dialog ends here: a click in the menu bar or on the dialog's
    // title bar is handled, the rest is ignored.
    HandleDialogMenuClick(ctx->dialog, &event, item, nullptr);
}

void SetDialogMenuHooks(const DialogMenuHooks* hooks) { gMenuHooks = hooks ? *hooks : DialogMenuHooks{}; }

void HandleDialogMenuClick(DialogPtr dialog, const EventRecord* event, int16_t* item, DialogPtr front) {
    if (!dialog || !event || !item || event->what != mouseDown) return;
    WindowPtr window = nullptr;
    switch (FindWindow(event->where, &window)) {
        case inDrag:
            if (window == dialog) {
                Rect limit = screenBits.bounds;
                DragWindow(window, event->where, &limit);
            }
            break;
        // Cut, Copy and Paste act on front when it is given, otherwise on the dialog itself.
        case inMenuBar: DoDialogMenuCommand(front ? front : dialog, MenuSelect(event->where), item); break;
        default: break;
    }
}

// Carries out a menu choice, with the menu in the high word and the item in the low word. For
// instance 65601549 is 1001 * 65536 + 13: menu 1001, item 13, which answers kPrintItem. A choice
// of menu 0 means nothing was picked.
void DoDialogMenuCommand(DialogPtr dialog, int32_t choice, int16_t* item) {
    const auto menu = static_cast<int16_t>(choice >> 16), n = static_cast<int16_t>(choice & 0xFFFF);
    if (menu == 0) return;
    // In help mode the choice is not carried out: it ends the mode and answers kHelpItem.
    if (gMenuHooks.helpModeOn && gMenuHooks.helpModeOn()) {
        if (gMenuHooks.endHelpMode) gMenuHooks.endHelpMode();
        if (item) *item = kHelpItem;
    } else if (menu == kFileMenu && n == kPrintMenuItem) {
        if (item) *item = kPrintItem;
    } else if (menu == kEditMenu) {
        if (n == 3) DlgCut(dialog);
        else if (n == 4) DlgCopy(dialog);
        else if (n == 5) DlgPaste(dialog);
    } else if (menu == kAboutMenu || menu == kWindowsMenu || menu == kHelpMenu ||
               (menu == kFileMenu && n == kPageSetupItem)) {
        if (gMenuHooks.menuCommand) gMenuHooks.menuCommand(menu, n);
    }
    // MenuSelect leaves the chosen title highlighted; this clears it once the command is done.
    HiliteMenu(0);
}

// Undoes OpenModalDialog. The dialog pointer is cleared on the way, so a second call does nothing
// and RunModalDialog answers kNoItem.
void CloseModalDialog(DialogContext* ctx) {
    if (!ctx || !ctx->dialog) return;
    OrvoAppHooks app = OrvoGetAppHooks();
    app.confirmQuit = ctx->previousConfirmQuit;
    OrvoSetAppHooks(app);
    // Only its own entry is cleared: another dialog's context stays in place.
    if (gRunning == ctx) gRunning = nullptr;
    DisposeDialog(ctx->dialog);
    ctx->dialog = nullptr;
    if (Handle h = GetResource(FourCC("DLOG"), ctx->dialogId)) ReleaseResource(h);
    if (Handle h = GetResource(FourCC("DITL"), ctx->dialogId)) ReleaseResource(h);
    // Done after the dialog is disposed, so the current port is not left on a window that is gone.
    SetPort(ctx->savedPort);
    if (WindowPtr front = FrontWindow()) HiliteWindow(front, true);
    if (ctx->menusBefore) {
        OrvoRestoreMenuEnables(ctx->menusBefore);  // frees the block
        ctx->menusBefore = nullptr;
    }
    if (gFloating.setActive) gFloating.setActive(ctx->floatingWasActive);
}

// A ready-made keyFilter for dialogs whose item 2 is Cancel: Escape answers 2, other keys pass
// through.
bool EscapeCancels(DialogContext* ctx, int16_t, uint8_t c) {
    if (!ctx || c != 27) return false;
    ctx->filterItem = 2;
    return true;
}

// Finds the item under a click and tracks its control until the button is released. The item is
// set even when the release falls outside the control; the result tells that apart, so a caller
// that wants a full press must test it.
bool TrackDialogClick(DialogPtr dialog, const EventRecord* event, int16_t* item) {
    if (!dialog || !event || !item) return false;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    Point local = event->where;
    GlobalToLocal(&local);
    // FindDItem counts from 0 and gives -1 for no item, so adding 1 yields the item number, or 0
    // for none. A disabled item also answers 0.
    int16_t found = static_cast<int16_t>(FindDItem(dialog, local) + 1);
    *item = (found > 0 && IsItemEnabled(dialog, found)) ? found : 0;
    bool inside = true;
    ControlHandle control = nullptr;
    if (FindControl(local, dialog, &control) && control)
        inside = TrackControl(control, local, IsPotard(control) ? kOrvoOwnAction : nullptr) != 0;
    SetPort(saved);
    return inside;
}

// Reads the count from the resource without opening the dialog. A 'DITL' begins with the number of
// items less one, high byte first: bytes 00 04 mean 5 items.
int16_t CountDITLItems(int16_t id) {
    Handle h = GetResource(FourCC("DITL"), id);
    if (!h || !*h || GetHandleSize(h) < 2) {
        AlertMessage("DITL %d non trouve", id);
        return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    return static_cast<int16_t>(OrvoReadBEShort(&p) + 1);
}

// Moves the window only if its new corner is on the screen and at least 16 pixels from top and
// bottom. On a screen 480 high, v may be 16 to 463; otherwise the window stays where it is.
void MoveWindowOnScreen(WindowPtr window, int16_t h, int16_t v) {
    Rect inside = screenBits.bounds;
    InsetRect(&inside, 0, 16);
    if (window && PtInRect(Point{v, h}, &inside)) MoveWindow(window, h, v, false);
}

void SetFontDialog(DialogPtr dialog, int16_t font, int16_t size) {
    if (!dialog) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    // The port's font must be set first, since GetFontInfo measures the current one. With ascent
    // 12, descent 3 and leading 1, the text field gets lines of 16.
    SetTextStyle(font, size, 0);
    TEHandle te = Peek(dialog)->textH;
    if (!te) {
        SetPort(saved);
        AlertMessage("SetFontDialog");
        return;
    }
    FontInfo info;
    GetFontInfo(&info);
    (**te).txFont = font;
    (**te).txSize = size;
    (**te).lineHeight = static_cast<int16_t>(info.ascent + info.descent + info.leading);
    (**te).fontAscent = info.ascent;
    SetPort(saved);
}

// --- Alerts and messages ---

void SetAlertHooks(const AlertHooks* hooks) {
    // Each hook falls back on its own, so a host may replace just one; null restores both
    // defaults.
    gHooks.alert = (hooks && hooks->alert) ? hooks->alert : DefaultAlert;
    gHooks.flushUpdates = (hooks && hooks->flushUpdates) ? hooks->flushUpdates : DefaultFlushUpdates;
}

// Formats like printf into 512 bytes; a longer message is cut. A null format shows an empty box.
void AlertMessage(const char* format, ...) {
    char text[512];
    text[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    }
    gHooks.alert(kMessageDialog, kMessageHelpTopic, text);
}

void AlertStrMessage(int16_t n) {
    char text[256];
    CopyBoundedText(text, sizeof text, GetStrText(n));
    // The text goes straight to the hook and not through AlertMessage, where a percent sign in it
    // would be read as a format.
    gHooks.alert(kMessageDialog, kMessageHelpTopic, text);
}

bool AlertYesNo(const char* text, int16_t helpTopic) {
    // A null text becomes an empty one, because null would make DefaultAlert run the resource's
    // alert instead of the Yes/No box.
    return gHooks.alert(kYesNoDialog, helpTopic, text ? text : "") == 1;
}

int16_t AlertWithHelp(int16_t alertId, int16_t helpTopic) { return gHooks.alert(alertId, helpTopic, nullptr); }

// The key filter of resource alerts. Return and Enter answer item 1, Escape answers
// gAlertEscapeItem, and the help key or Command-A shows the help topic while the alert stays open.
Boolean AlertFilter(DialogPtr, EventRecord* event, int16_t* item) {
    InitCursor();
    if (!event || !item || (event->what != keyDown && event->what != autoKey)) return false;
    auto c = static_cast<uint8_t>(event->message & charCodeMask);
    if (c == '\r' || c == 3) {
        *item = 1;
        return true;
    }
    if (c == 27) {
        *item = gAlertEscapeItem;
        return true;
    }
    if (c == kHelpChar || ((event->modifiers & cmdKey) && (c | 0x20) == 'a')) ShowHelpTopic(gAlertHelpTopic);
    event->what = nullEvent;  // every other key is thrown away
    return false;
}

void FlushUpdateEvents() { gHooks.flushUpdates(); }

// Returns true when the document may be closed: it was unmodified, it was saved, or the user chose
// to discard it.
bool AskSaveChanges(bool modified, const char* name, bool (*save)(void*), void (*discard)(void*), void* doc) {
    if (!modified) return true;
    char shown[256];
    CopyBoundedText(shown, sizeof shown, name);
    // Converts the copy, so the caller's name is left alone.
    ConvertDosText(shown);
    ParamText(shown, "", "", "");
    // Draws the windows while the program still handles their updates, before the alert takes
    // over.
    FlushUpdateEvents();
    // Cancel is item 3 here, while 2 discards the changes: with the usual value, Escape would lose
    // them. It goes back to 2 right after the alert.
    gAlertEscapeItem = 3;
    int16_t answer = AlertWithHelp(kSaveChangesAlert, kSaveChangesHelp);
    gAlertEscapeItem = 2;
    switch (answer) {
        case 1: return save && save(doc);  // a failed or cancelled save keeps the score open
        case 2:
            if (discard) discard(doc);
            return true;
        default: return false;
    }
}

// --- User items ---

void DrawItemFrame(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (rect) FrameRect(rect);
}

void DrawItemGrayFrame(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    PenPat(&gray);
    FrameRect(rect);
    // The pen ends up black whatever it was before.
    PenPat(&black);
}

void DrawItemGrayedBox(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record) {
    if (!rect) return;
    DrawItemGrayFrame(dialog, item, rect, record);
    Rect inside = *rect;
    // Drawn one pixel in, so the frame itself is not dimmed.
    InsetRect(&inside, 1, 1);
    DimRectGrey(&inside);
}

// Has the form of a user item procedure, so it serves both as one and as a direct call. The frame
// lies 4 pixels outside the button: left 10 and right 70 give 6 and 74.
void DrawDefaultButtonOutline(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    OrvoDraw3DFrame(static_cast<int16_t>(rect->left - 4), static_cast<int16_t>(rect->top - 4),
                    static_cast<int16_t>(rect->right + 4), static_cast<int16_t>(rect->bottom + 4));
}

namespace {

// Fits DrawItemPicture to the form of a user item procedure, with the button at rest. The pressed
// look comes only from a direct call.
void DrawItemPictureProc(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) {
    DrawItemPicture(dialog, item, false);
}

}  // namespace

void DrawItemPicture(DialogPtr dialog, int16_t item, bool pressed) {
    Rect r;
    if (!GetItemRect(dialog, item, &r)) return;
    PicHandle picture = GetPicture(pressed ? kPictureButtonPressed : kPictureButton);
    if (!picture) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    DrawPicture(picture, &r);
    if (!IsItemEnabled(dialog, item)) DimRectGrey(&r);
    SetPort(saved);
}

bool InstallItemPicture(DialogPtr dialog, int16_t item) { return SetUserItemProc(dialog, item, DrawItemPictureProc); }

// --- Items ---

bool SetUserItemProc(DialogPtr dialog, int16_t item, UserItemProcPtr proc) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    if (!record || (record->type & 0x7F) != userItem) {
        ReportInternalError("bridial", 5);
        return false;
    }
    // In a user item the handle field holds the drawing procedure, which is why other kinds are
    // refused above.
    record->handle = reinterpret_cast<Handle>(proc);
    return true;
}

bool SetItemText(DialogPtr dialog, int16_t item, const char* text) {
    int16_t kind = ItemKind(dialog, item);
    OrvoDialogItem* record = ItemRecord(dialog, item);
    if (!record) return false;
    if (IsTextKind(kind)) {
        SetIText(record->handle, text ? text : "");
        // editField counts from 0 and item from 1. In the field being edited, the selection is set
        // back to the start, as the old one may not fit the new text.
        if (kind == editText && Peek(dialog)->editField == item - 1) SelIText(dialog, item, 0, 0);
    } else if (IsControlKind(kind)) {
        SetCTitle(reinterpret_cast<ControlHandle>(record->handle), text ? text : "");
    }
    // Pictures and other kinds have no text: they are left alone and still answer true.
    return true;
}

// GetIText is given no size, so buf must have room for the longest text, 256 bytes in the callers
// here. It is emptied first, so after a failure it holds an empty string.
bool GetItemText(DialogPtr dialog, int16_t item, char* buf) {
    if (!buf) return false;
    buf[0] = 0;
    if (!IsTextKind(ItemKind(dialog, item))) {
        ReportInternalError("bridial", 4);
        return false;
    }
    GetIText(ItemRecord(dialog, item)->handle, buf);
    return true;
}

void SetItemNumber(DialogPtr dialog, int16_t item, int16_t n) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", n);
    SetItemText(dialog, item, text);
}

// Accepts a whole number with blanks around it: "12 " gives 12, while "12a", "" and "40000" fail
// and leave n unchanged.
bool ParseShortNumber(const char* text, int16_t* n) {
    if (!text || !n) return false;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t') end++;
    if (*end || errno == ERANGE || v < INT16_MIN || v > INT16_MAX) return false;
    *n = static_cast<int16_t>(v);
    return true;
}

bool GetItemNumber(DialogPtr dialog, int16_t item, int16_t* n) {
    char text[256];
    return GetItemText(dialog, item, text) && ParseShortNumber(text, n);
}

void FormatRealText(char* buf, size_t size, double x, bool french) {
    if (!buf || size == 0) return;
    // Keeps six significant digits: 2.5 gives "2.5", or "2,5" in French, and 1234567 gives
    // "1.23457e+06".
    std::snprintf(buf, size, "%g", x);
    if (french)
        for (char* c = buf; *c; c++)
            if (*c == '.') *c = ',';
}

// Takes a comma or a point as the decimal mark, and ignores what follows the number: "2,5 cm"
// gives 2.5. Text that does not begin with a number gives kNoReal.
double ParseRealText(const char* text) {
    char cut[31];
    CopyBoundedText(cut, sizeof cut, text);
    for (char* c = cut; *c; c++)
        if (*c == ',') *c = '.';
    char* end = nullptr;
    double x = std::strtod(cut, &end);
    return end == cut ? kNoReal : x;
}

void SetItemReal(DialogPtr dialog, int16_t item, double x, bool french) {
    char text[40];
    FormatRealText(text, sizeof text, x, french);
    SetItemText(dialog, item, text);
}

double GetItemReal(DialogPtr dialog, int16_t item) {
    char text[256];
    // The result needs no test: a failure leaves the text empty, which reads as kNoReal.
    GetItemText(dialog, item, text);
    return ParseRealText(text);
}

// On success only n is written, on failure only bad, with the number of the item at fault. Both
// limits are allowed values.
bool CheckItemNumberRange(DialogPtr dialog, int16_t item, int16_t* n, int16_t* bad, int16_t min, int16_t max) {
    int16_t v = 0;
    if (GetItemNumber(dialog, item, &v) && v >= min && v <= max) {
        if (n) *n = v;
        return true;
    }
    if (bad) *bad = item;
    return false;
}

bool SelectItemText(DialogPtr dialog, int16_t item) {
    SelIText(dialog, item, 0, 32767);
    return true;
}

// Moves the texts of first..last up one item and puts text in the last: "a", "b", "c" with "d"
// become "b", "c", "d". Going upwards, each text is read before it is overwritten.
void ShiftItemTexts(DialogPtr dialog, int16_t first, int16_t last, const char* text) {
    char next[256];
    for (int16_t i = first; i < last; i++)
        if (GetItemText(dialog, static_cast<int16_t>(i + 1), next)) SetItemText(dialog, i, next);
    SetItemText(dialog, last, text);
}

ControlHandle GetItemControl(DialogPtr dialog, int16_t item) {
    if (!IsControlKind(ItemKind(dialog, item))) return nullptr;
    return reinterpret_cast<ControlHandle>(ItemRecord(dialog, item)->handle);
}

int16_t GetItemCheck(DialogPtr dialog, int16_t item) {
    ControlHandle control = GetItemControl(dialog, item);
    if (!control) {
        ReportInternalError("bridial", 2);
        return -1;
    }
    return GetCtlValue(control);
}

bool SetItemCheck(DialogPtr dialog, int16_t item, int16_t value) {
    ControlHandle control = GetItemControl(dialog, item);
    if (!control) {
        ReportInternalError("bridial", 1);
        return false;
    }
    SetCtlValue(control, value);
    return true;
}

void ToggleItemCheck(DialogPtr dialog, int16_t item) {
    int16_t v = GetItemCheck(dialog, item);
    // The -1 of a missing control is skipped; any value other than 0 turns to 0.
    if (v >= 0) SetItemCheck(dialog, item, v ? 0 : 1);
}

// Each item of the range must be a control. A chosen item outside the range switches them all off.
void SetRadioGroup(DialogPtr dialog, int16_t first, int16_t last, int16_t chosen) {
    for (int16_t i = first; i <= last; i++) SetItemCheck(dialog, i, i == chosen ? 1 : 0);
}

bool ActivateItem(DialogPtr dialog, int16_t item, bool active) {
    ControlHandle control = GetItemControl(dialog, item);
    if (!control) {
        ReportInternalError("bridial", 3);
        return false;
    }
    // 255 draws a control inactive. The item's disable bit is not touched, so IsItemEnabled does
    // not change; SetItemEnabled does both.
    HiliteControl(control, active ? 0 : 255);
    return true;
}

bool IsItemEnabled(DialogPtr dialog, int16_t item) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    return record && !(record->type & itemDisable);
}

// Sets the disable bit and also changes text items: a disabled edit field becomes static text, and
// enabling static text makes it an edit field. So 16 becomes 8 with the bit 128, that is 136, and
// then 16 again. Don't enable a plain label, or it can be typed in.
void SetItemEnabled(DialogPtr dialog, int16_t item, bool enable) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    if (!record) return;
    bool was = !(record->type & itemDisable);
    int16_t kind = static_cast<int16_t>(record->type & 0x7F);
    if (!enable && kind == editText) {
        // The field leaves the Tab cycle: drop its selection first.
        if (Peek(dialog)->editField == item - 1) {
            TEDeactivate(Peek(dialog)->textH);
        }
        kind = statText;
    } else if (enable && kind == statText) {
        kind = editText;
    }
    record->type = static_cast<uint8_t>(kind | (enable ? 0 : itemDisable));
    if (IsControlKind(kind)) HiliteControl(reinterpret_cast<ControlHandle>(record->handle), enable ? 0 : 255);
    // Redrawn only on a real change, so setting the same state again does not flicker.
    if (kind == userItem && was != enable) RedrawItem(dialog, item);
}

void ShowHideItem(DialogPtr dialog, int16_t item, bool show) { show ? ShowDItem(dialog, item) : HideDItem(dialog, item); }

bool GetItemRect(WindowPtr dialog, int16_t item, Rect* rect) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    if (!record || !rect) return false;
    *rect = record->rect;
    return true;
}

void SetItemRect(DialogPtr dialog, int16_t item, const Rect* rect) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    // Changes the record alone: a control keeps its old place, and nothing is redrawn. MoveItem
    // and SizeItem also take the control along.
    if (record && rect) record->rect = *rect;
}

void SizeItem(DialogPtr dialog, int16_t item, int16_t width, int16_t height) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    if (!record) return;
    Rect& r = record->rect;
    if (width >= 0) r.right = static_cast<int16_t>(r.left + width);
    if (height >= 0) r.bottom = static_cast<int16_t>(r.top + height);
    if (ControlHandle control = GetItemControl(dialog, item))
        SizeControl(control, static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
}

// Moves the item and keeps its size; a negative h or v leaves that direction alone. With left at
// 20, h 50 shifts by 30 and h -1 by 0.
void MoveItem(DialogPtr dialog, int16_t item, int16_t h, int16_t v) {
    OrvoDialogItem* record = ItemRecord(dialog, item);
    if (!record) return;
    Rect& r = record->rect;
    OffsetRect(&r, static_cast<int16_t>(h >= 0 ? h - r.left : 0), static_cast<int16_t>(v >= 0 ? v - r.top : 0));
    if (ControlHandle control = GetItemControl(dialog, item)) MoveControl(control, r.left, r.top);
}

void GrayItem(DialogPtr dialog, int16_t item) {
    Rect r;
    if (GetItemRect(dialog, item, &r)) DimRectGrey(&r);
}

void FrameItem(DialogPtr dialog, int16_t item) {
    Rect r;
    if (!GetItemRect(dialog, item, &r)) return;
    // One pixel outside the item. The current port must already be the dialog's, as this sets
    // none.
    InsetRect(&r, -1, -1);
    FrameRect(&r);
}

// Narrows the current port's clip to the part of rect already visible, and returns the old clip.
// The caller must pass it to RestoreClip, with the same port set, which also frees it.
RgnHandle ClipToRect(const Rect* rect) {
    RgnHandle saved = NewRgn();
    GetClip(saved);
    RgnHandle clip = NewRgn();
    RectRgn(clip, rect);
    SectRgn(clip, saved, clip);
    SetClip(clip);
    DisposeRgn(clip);
    return saved;
}

void RestoreClip(RgnHandle saved) {
    if (!saved) return;
    SetClip(saved);
    DisposeRgn(saved);
}

void RedrawRgn(DialogPtr dialog, RgnHandle region) {
    if (!dialog || !region) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    // Takes the region out of the pending update, as it is drawn right now and would otherwise be
    // drawn twice.
    ValidRgn(region);
    RgnHandle clip = NewRgn();
    GetClip(clip);
    RgnHandle inside = NewRgn();
    SectRgn(region, clip, inside);
    SetClip(inside);
    DisposeRgn(inside);
    UpdtDialog(dialog, region);
    // The clip belongs to the dialog's port, so it is restored before the port changes. This also
    // frees the saved region.
    RestoreClip(clip);
    SetPort(saved);
}

void RedrawRect(DialogPtr dialog, const Rect* rect) {
    if (!dialog || !rect) return;
    RgnHandle region = NewRgn();
    RectRgn(region, rect);
    RedrawRgn(dialog, region);
    DisposeRgn(region);
}

void VisitDialogItems(DialogPtr dialog) {
    if (!dialog) return;
    const int16_t count = CountDITL(dialog);
    for (int16_t i = 1; i <= count; i++) {
        int16_t type;
        Handle handle;
        Rect r;
        GetDItem(dialog, i, &type, &handle, &r);
    }
}

void VisitModalDialogItems(const DialogContext* ctx) {
    if (ctx) VisitDialogItems(ctx->dialog);
}

void RedrawItem(DialogPtr dialog, int16_t item) {
    Rect r;
    if (GetItemRect(dialog, item, &r)) RedrawRect(dialog, &r);
}
