// The application's dialogs and alerts: the one modal-dialog bracket every dialog runs through,
// the message boxes and 'ALRT' alerts, and the helpers that read and write dialog items.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/resources/ResourceContract.h"

struct DialogContext;
typedef bool (*DialogKeyFilter)(DialogContext* ctx, int16_t modifiers, uint8_t character);

struct DialogContext {
    GrafPtr savedPort;
    DialogPtr dialog;
    int16_t dialogId;
    Ptr menusBefore;  // enable flags of the bar's menus before the dialog (OrvoSaveMenuEnables)
    bool floatingWasActive;
    DialogKeyFilter keyFilter;
    int16_t filterItem;  // set by keyFilter: the item its key stands for (0 none)
    bool closeAsked;  // the host asked to close while the dialog ran: it answers Cancel
    Boolean (*previousConfirmQuit)();
};

// Pseudo-items of RunModalDialog.
enum : int16_t {
    kNoItem = -1,
    kPrintItem = -2,
    kUndoItem = -3,
    kHelpItem = -4,
};

// --- Modal dialogs ---

// Opens 'DLOG' id in front with the menus disabled (but for the Edit menu's cut, copy and paste
// with editMenu, and the File menu's page setup and print with fileMenu). Null when it is missing.
DialogPtr OpenModalDialog(int16_t id, bool editMenu, bool fileMenu, DialogContext* ctx);
// One event: *item the item hit, or a pseudo-item. A close request of the host gives item 2.
void RunModalDialog(DialogContext* ctx, int16_t* item);
void CloseModalDialog(DialogContext* ctx);
// The key filter of dialogs with a Cancel button: Escape answers item 2.
bool EscapeCancels(DialogContext* ctx, int16_t modifiers, uint8_t character);
// A mouse-down outside the running dialog: its title bar drags it; the menu bar runs the choice
// (DoDialogMenuCommand). *item the item the choice stands for, or kNoItem. The Edit menu's
// commands go to front when given, else to dialog.
void HandleDialogMenuClick(DialogPtr dialog, const EventRecord* event, int16_t* item, DialogPtr front);
// A menu choice (menu << 16 | item) made while a dialog runs: print gives kPrintItem; cut, copy and
// paste act in the dialog's text field; the About, Windows and Help menus and page setup go to the
// program (DialogMenuHooks); in help mode every choice ends the mode and gives kHelpItem.
void DoDialogMenuCommand(DialogPtr dialog, int32_t choice, int16_t* item);
// What the program does for the menu commands a dialog lets through. Null slots do nothing.
struct DialogMenuHooks {
    void (*menuCommand)(int16_t menu, int16_t item);
    bool (*helpModeOn)();
    void (*endHelpMode)();
};
void SetDialogMenuHooks(const DialogMenuHooks* hooks);
// A mouse-down in the dialog: true with the item under it, tracked (sliders live).
bool TrackDialogClick(DialogPtr dialog, const EventRecord* event, int16_t* item);
bool IsDialogWindow(WindowPtr window);
int16_t CountDITLItems(int16_t id);
void MoveWindowOnScreen(WindowPtr window, int16_t h, int16_t v);
void SetFontDialog(DialogPtr dialog, int16_t font, int16_t size);

// Called at each step of a modal loop (the playback's idle work goes here). Null removes it.
void SetModalIdleHook(void (*hook)());
// The same step for the tracking loops of the application's controls.
void CallModalIdleHook();
// The floating windows' live flag, read and set around each dialog. Null: none.
struct FloatingWindowHooks {
    bool (*isActive)();
    void (*setActive)(bool active);
};
void SetFloatingWindowHooks(const FloatingWindowHooks* hooks);

// --- Alerts and messages ---

// Formats the caller's own arguments by printf rules (cut at 511 characters) and shows the
// message box; a text from a resource or a file goes in as "%s", never as the format.
void AlertMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text n of 'STR#' 1000 in the message box, unformatted.
void AlertStrMessage(int16_t n);
// The question with Yes (true) and No.
bool AlertYesNo(const char* text, int16_t helpTopic);
// Runs alert alertId (texts from ParamText); the item hit.
int16_t AlertWithHelp(int16_t alertId, int16_t helpTopic);
// Return and Enter give 1, Escape 2, the help key the help topic; other keys are dropped.
Boolean AlertFilter(DialogPtr dialog, EventRecord* event, int16_t* item);
// Handles the pending update and activate events so that the windows behind are redrawn.
void FlushUpdateEvents();

// Asks whether to save a changed score named name. 1 Save runs save, whose failure keeps the
// score (false, as Cancel); 2 Don't Save runs discard and answers true; anything else is Cancel.
bool AskSaveChanges(bool modified, const char* name, bool (*save)(void* doc), void (*discard)(void* doc), void* doc);

// Where the alerts go. The default shows the toolbox's dialogs; tests record them instead. `alert`
// gets the dialog or alert id, the help topic and the text of a message box (null for an 'ALRT'
// alert, whose texts are the ParamText parameters) and returns the item hit.
struct AlertHooks {
    int16_t (*alert)(int16_t alertId, int16_t helpTopic, const char* text);
    void (*flushUpdates)();
};
void SetAlertHooks(const AlertHooks* hooks);

// --- User items ---

void DrawItemFrame(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
void DrawItemGrayFrame(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
void DrawItemGrayedBox(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
void DrawDefaultButtonOutline(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
// The picture button: picture -132 (-133 when pressed) scaled into the item, greyed when the item
// is disabled. Dialogs draw it pressed while its action runs, plain again afterwards.
void DrawItemPicture(DialogPtr dialog, int16_t item, bool pressed);
bool InstallItemPicture(DialogPtr dialog, int16_t item);

// --- Items (a wrong item type is reported as an internal error of bridial) ---

bool SetUserItemProc(DialogPtr dialog, int16_t item, UserItemProcPtr proc);
bool SetItemText(DialogPtr dialog, int16_t item, const char* text);
// buf holds 256 bytes.
bool GetItemText(DialogPtr dialog, int16_t item, char* buf);
void SetItemNumber(DialogPtr dialog, int16_t item, int16_t n);
// A whole 16-bit number, blanks around it allowed; n unchanged and false for anything else.
bool GetItemNumber(DialogPtr dialog, int16_t item, int16_t* n);
// The number text rules of GetItemNumber on a text.
bool ParseShortNumber(const char* text, int16_t* n);
void SetItemReal(DialogPtr dialog, int16_t item, double x, bool french);
constexpr double kNoReal = -9.999e102;
double GetItemReal(DialogPtr dialog, int16_t item);
double ParseRealText(const char* text);
void FormatRealText(char* buf, size_t size, double x, bool french);
// true when the field holds a number in min..max; else *bad := item.
bool CheckItemNumberRange(DialogPtr dialog, int16_t item, int16_t* n, int16_t* bad, int16_t min, int16_t max);
bool SelectItemText(DialogPtr dialog, int16_t item);
// Items first to last - 1 take the next item's text; item last takes text.
void ShiftItemTexts(DialogPtr dialog, int16_t first, int16_t last, const char* text);
int16_t GetItemCheck(DialogPtr dialog, int16_t item);
bool SetItemCheck(DialogPtr dialog, int16_t item, int16_t value);
void ToggleItemCheck(DialogPtr dialog, int16_t item);
void SetRadioGroup(DialogPtr dialog, int16_t first, int16_t last, int16_t chosen);
bool ActivateItem(DialogPtr dialog, int16_t item, bool active);
bool IsItemEnabled(DialogPtr dialog, int16_t item);
void SetItemEnabled(DialogPtr dialog, int16_t item, bool enable);
void ShowHideItem(DialogPtr dialog, int16_t item, bool show);
bool GetItemRect(WindowPtr dialog, int16_t item, Rect* rect);
void SetItemRect(DialogPtr dialog, int16_t item, const Rect* rect);
// New width and height (a negative one keeps the current) from the item's top-left; a control
// follows.
void SizeItem(DialogPtr dialog, int16_t item, int16_t width, int16_t height);
// New top-left (a negative coordinate keeps the current); a control follows.
void MoveItem(DialogPtr dialog, int16_t item, int16_t h, int16_t v);
ControlHandle GetItemControl(DialogPtr dialog, int16_t item);
void GrayItem(DialogPtr dialog, int16_t item);
void FrameItem(DialogPtr dialog, int16_t item);
void RedrawItem(DialogPtr dialog, int16_t item);
void RedrawRect(DialogPtr dialog, const Rect* rect);
// The region is local to the dialog.
void RedrawRgn(DialogPtr dialog, RgnHandle region);
// Fetches every item once, drawing nothing.
void VisitDialogItems(DialogPtr dialog);
void VisitModalDialogItems(const DialogContext* ctx);
RgnHandle ClipToRect(const Rect* rect);
void RestoreClip(RgnHandle saved);

// The message box and the yes/no question.
inline constexpr OrvoResourceNeed kBridialNeeds[] = {
    {FourCC("DLOG"), 128, 20, nullptr, 0},
    {FourCC("DITL"), 128, 0, "bs", 0},
    {FourCC("DLOG"), 150, 20, nullptr, 0},
    {FourCC("DITL"), 150, 0, "bbsu", 0},
    {FourCC("ALRT"), 102, 12, nullptr, 0},
    {FourCC("DITL"), 102, 0, "bbbs", 0},
    {FourCC("PICT"), -132, 10, nullptr, 0},
    {FourCC("PICT"), -133, 10, nullptr, 0},
};
