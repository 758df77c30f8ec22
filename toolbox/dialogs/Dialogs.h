// The Dialog Manager: windows whose content is a list of items built from a 'DITL' resource
// (buttons, check boxes, radio buttons, static and edit texts, icons, pictures, user items), the
// modal loop with its key filter, and the alerts built from 'ALRT' resources.
//
// The item list is kept natively: the 'DITL' data handed to NewDialog is read field by field into
// an OrvoDialogItemList and then disposed. A damaged 'DITL' gives no dialog.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/events/Events.h"
#include "toolbox/textedit/TextEdit.h"
#include "toolbox/windows/Windows.h"

typedef GrafPort* DialogPtr;
struct DialogRecord;
typedef DialogRecord* DialogPeek;
struct OrvoDialogItem;

// Item types; itemDisable added means clicks are not reported.
enum : int16_t {
    userItem = 0,
    ctrlItem = 4,
    btnCtrl = 0,
    chkCtrl = 1,
    radCtrl = 2,
    resCtrl = 3,  // a 'CNTL' resource item: its handle is the resource, not a control
    statText = 8,
    editText = 16,
    iconItem = 32,  // +1 once built: the handle is a colour icon
    picItem = 64,
    itemDisable = 128,
};

// A hidden item has this added to its rectangle's left and right.
constexpr int16_t kOrvoHiddenItemOffset = 16384;

// A user item's drawing procedure, stored as the item's handle (SetDItem).
typedef void (*UserItemProcPtr)(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record);
// Answers true when it handled the event, having set *item.
typedef Boolean (*ModalFilterProcPtr)(DialogPtr dialog, EventRecord* event, int16_t* item);
typedef void (*ResumeProcPtr)();

struct OrvoDialogItem {
    // Static and edit text: the characters (no terminator); controls: the control; 'CNTL' items:
    // the resource; icons: the 'ICON' data or a CIconHandle; pictures: the PicHandle; user items:
    // the drawing procedure or nil.
    Handle handle;
    Rect rect;  // local; hidden items are 16384 to the right
    uint8_t type;
};

// The block of the items handle.
struct OrvoDialogItemList {
    int16_t count;
    OrvoDialogItem item[1];  // count entries
};

struct DialogRecord {
    WindowRecord window;  // windowKind 2
    Handle items;         // an OrvoDialogItemList
    // Shared by every edit item; its text handle is the current edit item's, or nil.
    TEHandle textH;
    int16_t editField;  // the current edit item's number - 1, or -1
    // The item Return and Enter give in the standard filter: 1, or 2 for an alert whose last stage
    // asks for it.
    int16_t aDefItem;
    // NewDialog allocated the record (DisposDialog frees only those).
    Boolean orvoOwnsStorage;
};

// --- Globals ---

// The bar's enable bits saved by the first ModalDialog, put back by the next CloseDialog.
extern Ptr OrvoSavedMenuEnables;
extern int16_t OrvoDialogFont;
// A click outside the modal dialog (a beep once InitDialogs ran).
extern void (*OrvoDialogClickHook)();

// --- Life ---

void InitDialogs(ResumeProcPtr resume);
void SetDAFont(int16_t font);
// From 'DLOG' id and the 'DITL' it names; nil when either is missing or damaged.
DialogPtr GetNewDialog(int16_t id, void* storage, WindowPtr behind);
// items: 'DITL' data, which belongs to the dialog from here on (disposed when the dialog cannot be
// made). storage: at least sizeof(DialogRecord), zeroed or not; nil to allocate.
DialogPtr NewDialog(void* storage, const Rect* bounds, const char* title, Boolean visible, int16_t procID,
                    WindowPtr behind, Boolean goAwayFlag, int32_t refCon, Handle items);
void CloseDialog(DialogPtr dialog);
void DisposDialog(DialogPtr dialog);
inline void DisposeDialog(DialogPtr dialog) { DisposDialog(dialog); }

// --- Drawing ---

void DrawDialog(DialogPtr dialog);
// Redraws the items that meet the region (local coordinates).
void UpdtDialog(WindowPtr dialog, RgnHandle region);
// One item (n from 1), when its rectangle meets the port.
void OrvoDrawDialogItem(DialogPtr dialog, OrvoDialogItem* item, int16_t n);

// --- Items ---

// n from 1; out of range gives type 0, a nil handle and an empty rectangle.
void GetDItem(DialogPtr dialog, int16_t n, int16_t* type, Handle* handle, Rect* rect);
void SetDItem(DialogPtr dialog, int16_t n, int16_t type, Handle handle, const Rect* rect);
// At most 255 characters and a NUL: text holds 256 bytes.
void GetIText(Handle item, char* text);
void SetIText(Handle item, const char* text);
void SelIText(DialogPtr dialog, int16_t n, int16_t start, int16_t end);
void ShowDItem(DialogPtr dialog, int16_t n);
void HideDItem(DialogPtr dialog, int16_t n);
// The 0-based index of the first item whose rectangle holds the local point; -1 for none.
int16_t FindDItem(DialogPtr dialog, Point where);
int16_t CountDITL(DialogPtr dialog);
// The value of an item's control; 0 for an item without one.
int16_t OrvoGetDItemValue(DialogPtr dialog, int16_t item);
void OrvoSetDItemValue(DialogPtr dialog, int16_t item, int16_t value);

// --- Parameter texts ---

// All four cleared, then each non-nil text copied (at most 254 characters).
void ParamText(const char* param0, const char* param1, const char* param2, const char* param3);
// The text ParamText set for ^n (n 0 to 3); empty for any other n.
const char* OrvoGetParamText(int16_t n);
// text with ^0 to ^3 replaced by the parameter texts (a caret before anything else is dropped with
// it), at most 240 characters; out holds 241 bytes. The length.
int16_t OrvoSubstituteParams(const char* text, int16_t length, char* out);

// --- Events ---

Boolean IsDialogEvent(const EventRecord* event);
DialogPtr OrvoDialogOfEvent(const EventRecord* event);
// True when the event hit an item (*item its number); *dialog the event's dialog.
Boolean DialogSelect(const EventRecord* event, DialogPtr* dialog, int16_t* item);
void ModalDialog(ModalFilterProcPtr filter, int16_t* item);
Boolean OrvoStdModalFilter(DialogPtr dialog, EventRecord* event, int16_t* item);
void DlgCut(DialogPtr dialog);
void DlgCopy(DialogPtr dialog);
void DlgPaste(DialogPtr dialog);

// --- Placement ---

// The positioning word of a 'DLOG' or 'ALRT' applied to a global rectangle.
void OrvoPlaceDialogRect(Rect* rect, uint16_t position);

// --- Alerts ---

enum : int16_t {
    kOrvoNoAlertIcon = -1,
    kOrvoStopIcon = 0,
    kOrvoNoteIcon = 1,
    kOrvoCautionIcon = 2,
};
// The item chosen; -1 without the 'ALRT', 0 without its 'DITL'.
int16_t OrvoRunAlert(int16_t id, ModalFilterProcPtr filter, int16_t iconKind);
int16_t Alert(int16_t id, ModalFilterProcPtr filter);
int16_t StopAlert(int16_t id, ModalFilterProcPtr filter);
int16_t NoteAlert(int16_t id, ModalFilterProcPtr filter);
int16_t CautionAlert(int16_t id, ModalFilterProcPtr filter);

// Tests: the globals back to their start (the saved menu enables forgotten, not restored).
void OrvoResetDialogs();
