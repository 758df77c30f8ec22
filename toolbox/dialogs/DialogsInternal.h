// What the Dialog Manager's files share.
#pragma once

#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/quickdraw/Geometry.h"

namespace orvo_dialogs {

inline DialogPeek DPeek(DialogPtr dialog) { return reinterpret_cast<DialogPeek>(dialog); }
inline bool IsDialog(WindowPtr window) {
    return window && reinterpret_cast<WindowPeek>(window)->windowKind == dialogKind;
}

inline uint8_t BaseType(uint8_t type) { return type & 0x7F; }
inline bool IsControlType(uint8_t type) { return BaseType(type) >= ctrlItem && BaseType(type) <= ctrlItem + resCtrl; }
inline bool IsHidden(const Rect& r) { return r.left >= kOrvoHiddenItemOffset / 2; }

// The items of the dialog (0-based), nil when n is out of range or there is no list.
int16_t ItemCount(DialogPtr dialog);
OrvoDialogItem* ItemAt(DialogPtr dialog, int16_t index);

// The 'DITL' data read into a native list (a new handle); nil when it is damaged or memory runs out.
Handle ParseItemList(Handle ditl);
// Makes each item's data in the dialog's port; false when memory ran out (what was made is freed).
bool BuildItems(DialogPtr dialog);
// Every item's own data freed (controls go with the window).
void FreeItems(DialogPtr dialog);

// The TextEdit record on edit item index (0-based); nothing when it is already there.
void AttachEditField(DialogPtr dialog, int16_t index);
void NextEditField(DialogPtr dialog);

// Reads a 'DITL' and detaches it; the "ALRT: DITL inconnu" message and nil when missing.
Handle GetItemListResource(int16_t id);
// The port's font, size and face, and its background, put back on leaving.
class PortTextScope {
public:
    PortTextScope();
    ~PortTextScope();
    PortTextScope(const PortTextScope&) = delete;
    PortTextScope& operator=(const PortTextScope&) = delete;

private:
    int16_t font_, size_;
    uint8_t face_;
};

}  // namespace orvo_dialogs
