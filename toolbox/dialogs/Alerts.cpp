// Alerts: a dialog made from an 'ALRT' and its 'DITL', its default item outlined, run modally
// until an item of the list is chosen.
#include <algorithm>
#include <cstdio>

#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/DialogsInternal.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"

using namespace orvo_dialogs;

namespace {

constexpr int32_t kAlertRefCon = 0x1234;
// The top bit of the stages word makes item 2 the default instead of item 1.
constexpr uint16_t kLastStageBold = 0x8000;
// Four reserved bytes, eight for the rectangle, one each for type and data length, and two for the
// icon id. AppendIconItem must write exactly this many.
constexpr size_t kIconItemSize = 16;

struct AlertTemplate {
    Rect bounds;
    int16_t itemsId;
    uint16_t stages;
};

// False means the resource was missing, which is reported, or too short. The bytes are read in
// place, so the resource is released after the last read.
bool ReadAlert(int16_t id, AlertTemplate* alert) {
    Handle h = GetResource(FourCC("ALRT"), id);
    if (!h || !*h) {
        char text[96];
        std::snprintf(text, sizeof text, "Odialmgr: Ressource %8lx id %d non trouv\x8e" "e",
                      static_cast<unsigned long>(FourCC("ALRT")), id);
        OrvoShowSystemError(text);
        return false;
    }
    OrvoReader r(*h, static_cast<size_t>(GetHandleSize(h)));
    alert->bounds = OrvoReadRect(r);
    alert->itemsId = r.s16();
    alert->stages = r.u16();
    // The position word is optional: with fewer than two bytes left, the stored bounds are used
    // unchanged.
    if (r.ok() && r.has(2)) OrvoPlaceDialogRect(&alert->bounds, r.u16());
    const bool ok = r.ok();
    ReleaseResource(h);
    return ok;
}

// The stop, note or caution icon added as the last item, at the alert's top left.
void AppendIconItem(Handle ditl, int16_t kind) {
    const Size size = GetHandleSize(ditl);
    if (size < 2) return;
    OrvoReader count(*ditl, 2);
    // A list stores its item count less one: -1 is an empty list and 2 means three items.
    // INT16_MAX is refused because adding one would overflow.
    const int16_t last = count.s16();
    if (last < -1 || last == INT16_MAX) return;
    SetHandleSize(ditl, size + static_cast<Size>(kIconItemSize));
    // If the list cannot grow it stays as it was, and the alert runs without an icon.
    if (MemError() != noErr) return;
    OrvoWriter w;
    w.u32(0);
    w.s16(10);
    w.s16(20);
    w.s16(42);
    w.s16(52);
    w.u8(iconItem);
    w.u8(2);
    w.s16(kind);
    // Taken after the resize, which may have moved the block.
    uint8_t* p = reinterpret_cast<uint8_t*>(*ditl);
    std::copy(w.bytes().begin(), w.bytes().end(), p + size);
    // The count is stored high byte first. Appending at the end keeps the numbers of the existing
    // items.
    const uint16_t next = static_cast<uint16_t>(last + 1);
    p[0] = static_cast<uint8_t>(next >> 8);
    p[1] = static_cast<uint8_t>(next);
}

}  // namespace

// Returns -1 when the alert cannot be read and 0 when its list or dialog is lacking or has no
// items. Otherwise it is the item ModalDialog last reported, numbered from 1.
int16_t OrvoRunAlert(int16_t id, ModalFilterProcPtr filter, int16_t iconKind) {
    AlertTemplate alert = {};
    if (!ReadAlert(id, &alert)) return -1;
    Handle ditl = GetItemListResource(alert.itemsId);
    if (!ditl) return 0;
    if (iconKind >= kOrvoStopIcon && iconKind <= kOrvoCautionIcon) AppendIconItem(ditl, iconKind);
    DialogPtr dialog = NewDialog(nullptr, &alert.bounds, "", false, dBoxProc, reinterpret_cast<WindowPtr>(intptr_t{-1}),
                                 false, kAlertRefCon, ditl);
    if (!dialog) return 0;
    DialogPeek d = DPeek(dialog);
    d->aDefItem = (alert.stages & kLastStageBold) ? 2 : 1;
    ShowWindow(dialog);
    SelectWindow(dialog);
    GrafPtr saved = thePort;
    SetPort(dialog);
    // aDefItem counts from 1 and ItemAt from 0. A default beyond the list gives null and no
    // outline.
    if (const OrvoDialogItem* def = ItemAt(dialog, static_cast<int16_t>(d->aDefItem - 1))) {
        const Rect r = def->rect;
        OrvoDraw3DFrame(static_cast<int16_t>(r.left - 4), static_cast<int16_t>(r.top - 4), static_cast<int16_t>(r.right + 4),
                        static_cast<int16_t>(r.bottom + 4));
    }
    DrawDialog(dialog);
    const int16_t count = ItemCount(dialog);
    // Without items nothing could ever be chosen: the answer of a missing list.
    int16_t item = count > 0 ? -1 : 0;
    while (count > 0) {
        // An answer outside 1 to count runs the dialog again as long as a dialog is in front.
        ModalDialog(filter, &item);
        // Something else came in front: the loop would never see the alert again.
        if (!IsDialog(FrontWindow()) || (item >= 1 && item <= count)) break;
    }
    SetPort(saved);
    DisposDialog(dialog);
    return item;
}

// This kind lies outside the stop-to-caution range, so the item list is used without an added
// icon.
int16_t Alert(int16_t id, ModalFilterProcPtr filter) { return OrvoRunAlert(id, filter, kOrvoNoAlertIcon); }
int16_t StopAlert(int16_t id, ModalFilterProcPtr filter) { return OrvoRunAlert(id, filter, kOrvoStopIcon); }
int16_t NoteAlert(int16_t id, ModalFilterProcPtr filter) { return OrvoRunAlert(id, filter, kOrvoNoteIcon); }
int16_t CautionAlert(int16_t id, ModalFilterProcPtr filter) { return OrvoRunAlert(id, filter, kOrvoCautionIcon); }
