// The item list: read from 'DITL' data, its items' data made and freed, items looked up, drawn,
// changed, shown and hidden, and the parameter texts of static items.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/DialogsInternal.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"

namespace orvo_dialogs {

namespace {

constexpr int16_t kMaxParamLength = 254;
// Limit for text after substitution. Callers give OrvoSubstituteParams a buffer one byte larger,
// for the closing zero.
constexpr int16_t kMaxSubstituted = 240;

// One set of texts serves all dialogs. Each entry stays zero-terminated, being static at first and
// closed by ParamText afterwards.
char gParams[4][kMaxParamLength + 1];

// The result points into a relocatable block, so it holds only until something moves memory. Null
// covers a missing dialog, a missing list and an emptied handle.
OrvoDialogItemList* List(DialogPtr dialog) {
    if (!dialog || !DPeek(dialog)->items || !*DPeek(dialog)->items) return nullptr;
    return reinterpret_cast<OrvoDialogItemList*>(*DPeek(dialog)->items);
}

// ParseItemList refuses the whole list when one item has a type outside this set.
bool KnownType(uint8_t type) {
    switch (BaseType(type)) {
        case userItem:
        case ctrlItem + btnCtrl:
        case ctrlItem + chkCtrl:
        case ctrlItem + radCtrl:
        case ctrlItem + resCtrl:
        case statText:
        case editText:
        case iconItem:
        case picItem: return true;
        default: return false;
    }
}

// These items carry a resource id as their data, so fewer than two bytes are refused while
// parsing. DataId relies on that and does not check the length itself.
bool NeedsId(uint8_t type) {
    const uint8_t base = BaseType(type);
    return base == ctrlItem + resCtrl || base == iconItem || base == picItem;
}

void ReportMissing(ResType type, int16_t id) {
    char text[96];
    std::snprintf(text, sizeof text, "Odialmgr: Ressource %8lx id %d non trouv\x8e" "e", static_cast<unsigned long>(type),
                  id);
    OrvoShowSystemError(text);
}

// The item's own copy of a resource; nil, reported, when it is missing.
Handle DetachedResource(ResType type, int16_t id) {
    Handle h = GetResource(type, id);
    if (!h) {
        ReportMissing(type, id);
        return nullptr;
    }
    // Detached, the handle belongs to the item, so FreeItems can dispose of it without touching a
    // resource still in the map.
    DetachResource(h);
    return h;
}

int16_t DataId(Handle data) {
    OrvoReader r(*data, static_cast<size_t>(GetHandleSize(data)));
    return r.s16();
}

// 16384 further right or back, kept within 16 bits.
int16_t Shifted(int16_t v, int32_t by) {
    // The sum is made in 32 bits and then limited: 20000 moved by 16384 would be 36384 and becomes
    // 32767.
    return static_cast<int16_t>(std::clamp<int32_t>(v + by, INT16_MIN, INT16_MAX));
}

void ShiftHorizontally(Rect* r, int32_t by) {
    r->left = Shifted(r->left, by);
    r->right = Shifted(r->right, by);
}

// Edit fields have a frame reaching three pixels beyond their rectangle. Visibility tests, erasing
// and invalidating must use this larger area or parts of the frame would be missed.
Rect OutsetForEdit(const OrvoDialogItem& item) {
    Rect r = item.rect;
    if (BaseType(item.type) == editText) InsetRect(&r, -3, -3);
    return r;
}

}  // namespace

int16_t ItemCount(DialogPtr dialog) {
    const OrvoDialogItemList* list = List(dialog);
    return list ? list->count : 0;
}

// Indexes start at 0 here, while the public calls number items from 1 and pass n - 1. Fetch the
// pointer again after a call that may move memory, since it points into the list's block.
OrvoDialogItem* ItemAt(DialogPtr dialog, int16_t index) {
    OrvoDialogItemList* list = List(dialog);
    if (!list || index < 0 || index >= list->count) return nullptr;
    return &list->item[index];
}

// Reads and checks the whole list before allocating, so one bad record makes the result null with
// nothing to undo. The source handle remains the caller's; the result owns a separate data handle
// for each item, which BuildItems then turns into the real thing.
Handle ParseItemList(Handle ditl) {
    if (!ditl || !*ditl) return nullptr;
    // The data stays put while it is read (its lock state is put back afterwards).
    const int8_t state = HGetState(ditl);
    HLock(ditl);
    OrvoReader r(*ditl, static_cast<size_t>(GetHandleSize(ditl)));
    // The stored number is one less than the count: 4 means five items and -1 none. Anything lower
    // fails below.
    const int32_t count = r.s16() + 1;
    struct Parsed {
        Rect rect;
        uint8_t type;
        size_t offset;
        uint8_t length;
    };
    std::vector<Parsed> parsed;
    if (count < 0) r.fail();
    for (int32_t i = 0; r.ok() && i < count; i++) {
        Parsed p = {};
        // The space reserved for a handle has no meaning in the resource.
        r.skip(4);
        p.rect = OrvoReadRect(r);
        p.type = r.u8();
        p.length = r.u8();
        p.offset = r.pos();
        // The length is checked against what is left before the data is skipped, so the copy
        // further down stays within the source.
        if (!r.has(p.length) || !KnownType(p.type) || (NeedsId(p.type) && p.length < 2)) {
            r.fail();
            break;
        }
        r.skip(p.length);
        // The pad byte of an odd length; the last item may end without it.
        if ((p.length & 1) && !r.atEnd()) r.skip(1);
        parsed.push_back(p);
    }
    Handle list = nullptr;
    if (r.ok()) {
        // Room for at least one item is kept, even in an empty list.
        const size_t size = offsetof(OrvoDialogItemList, item) + sizeof(OrvoDialogItem) * std::max<size_t>(parsed.size(), 1);
        // Cleared memory leaves the handle fields null until the data is attached.
        list = NewHandleClear(static_cast<Size>(size));
    }
    if (list) {
        auto* items = reinterpret_cast<OrvoDialogItemList*>(*list);
        items->count = static_cast<int16_t>(parsed.size());
        for (size_t i = 0; i < parsed.size(); i++) {
            items->item[i].rect = parsed[i].rect;
            items->item[i].type = parsed[i].type;
            // Until the build, the handle field holds nothing; the data is copied below.
        }
        // Each item's raw data goes into a handle of its own for the build to use.
        for (size_t i = 0; i < parsed.size(); i++) {
            // Allocating may move the list, so the loop dereferences it afresh for each store and
            // keeps no pointer to it.
            Handle data = NewHandle(parsed[i].length);
            if (!data) {
                // Items before i already own data. Those handles go first, then the list that
                // holds them.
                for (size_t j = 0; j < i; j++) DisposeHandle(reinterpret_cast<OrvoDialogItemList*>(*list)->item[j].handle);
                DisposeHandle(list);
                list = nullptr;
                break;
            }
            if (parsed[i].length) std::memcpy(*data, *ditl + parsed[i].offset, parsed[i].length);
            reinterpret_cast<OrvoDialogItemList*>(*list)->item[i].handle = data;
        }
    }
    HSetState(ditl, state);
    return list;
}

// Replaces each item's raw data with what its type needs: text, control, icon or picture. A
// missing resource leaves a null handle and the build goes on; a control that cannot be made fails
// the whole build.
bool BuildItems(DialogPtr dialog) {
    const int16_t n = ItemCount(dialog);
    bool ok = true;
    for (int16_t i = 0; i < n; i++) {
        OrvoDialogItem* item = ItemAt(dialog, i);
        Handle data = item->handle;
        // Emptied first, so an item whose resource is missing, or a user item without a procedure
        // yet, is left null and is skipped when drawn.
        item->handle = nullptr;
        // After a failure the remaining items still hold raw data, which is freed here without
        // building them.
        if (!ok) {
            DisposeHandle(data);
            continue;
        }
        const uint8_t base = BaseType(item->type);
        const int32_t length = GetHandleSize(data);
        if (base == statText || base == editText) {
            // The data handle itself becomes the item's text, so this path must skip the
            // DisposeHandle at the end of the loop.
            item->handle = data;  // the text, as it stands
            continue;
        }
        if (base == ctrlItem + resCtrl) {
            const int16_t id = DataId(data);
            item->handle = GetResource(FourCC("CNTL"), id);
            if (!item->handle) ReportMissing(FourCC("CNTL"), id);
        } else if (base >= ctrlItem && base < ctrlItem + resCtrl) {
            char title[256];
            if (length > 0) std::memcpy(title, *data, static_cast<size_t>(length));
            // An item's length is a single byte in the list, so at most 255 characters and the
            // zero fit the 256 bytes.
            title[length] = 0;
            // The low two bits of a control type are the button's procID: a check box, type 5,
            // gives 1.
            const int16_t procID = base & 3;
            const Rect rect = item->rect;
            // An item that starts hidden gets an invisible control. Check boxes and radio buttons
            // have a maximum of 1, push buttons 0.
            ControlHandle control = NewControl(dialog, &rect, title, !IsHidden(rect), 0, 0,
                                               procID == pushButProc ? 0 : 1, procID, 0);
            item = ItemAt(dialog, i);  // NewControl may have moved memory
            item->handle = reinterpret_cast<Handle>(control);
            if (!control) ok = false;
            else if (item->type & itemDisable)
                HiliteControl(control, kOrvoControlDisabled);
        } else if (base == iconItem) {
            const int16_t id = DataId(data);
            // The low bit records what the handle holds: clear for a plain icon, set for a colour
            // icon. FreeItems and OrvoDrawDialogItem choose their calls by it.
            item->type &= static_cast<uint8_t>(~1u);
            if (Handle raw = GetResource(FourCC("cicn"), id)) {
                CIconHandle icon = GetCIcon(id);
                ReleaseResource(raw);
                item = ItemAt(dialog, i);
                if (icon) {
                    item->handle = reinterpret_cast<Handle>(icon);
                    item->type |= 1;
                }
            }
            // A plain 'ICON' of the same id is the fallback when there is no usable colour icon;
            // it is reported only if that is missing too.
            if (!item->handle) {
                Handle icon = DetachedResource(FourCC("ICON"), id);
                // Looked up again because loading the resource may have moved the list.
                ItemAt(dialog, i)->handle = icon;
            }
        } else if (base == picItem) {
            Handle picture = DetachedResource(FourCC("PICT"), DataId(data));
            ItemAt(dialog, i)->handle = picture;
        }
        DisposeHandle(data);
    }
    // By now every item holds either a built handle or null, so the general cleanup can run over
    // the whole list.
    if (!ok) FreeItems(dialog);
    return ok;
}

// Frees the text, icon and picture handles that BuildItems stored and sets them to null, so a
// second pass finds nothing to free. Push buttons, check boxes and radio buttons are left alone,
// and a user item's field is a procedure pointer, not memory to free. The list block itself stays.
void FreeItems(DialogPtr dialog) {
    const int16_t n = ItemCount(dialog);
    for (int16_t i = 0; i < n; i++) {
        OrvoDialogItem* item = ItemAt(dialog, i);
        const uint8_t base = BaseType(item->type);
        if (base == statText || base == editText || base == iconItem || base == picItem)
            DisposeHandle(item->handle);
        else if (base == iconItem + 1)
            DisposeCIcon(reinterpret_cast<CIconHandle>(item->handle));
        // A 'CNTL' item's handle stays the Resource Manager's.
        if (!(base >= ctrlItem && base < ctrlItem + resCtrl) && base != userItem) item->handle = nullptr;
    }
}

Handle GetItemListResource(int16_t id) {
    Handle ditl = GetResource(FourCC("DITL"), id);
    if (!ditl) {
        OrvoShowSystemError("ALRT: DITL inconnu");
        return nullptr;
    }
    // The caller gets a copy of its own, which AppendIconItem can enlarge without changing the
    // loaded resource.
    DetachResource(ditl);
    return ditl;
}

// Keeps the font, size and face, but neither text mode nor colours. The same port must be current
// when the scope ends.
PortTextScope::PortTextScope() : font_(thePort->txFont), size_(thePort->txSize), face_(thePort->txFace) {}
PortTextScope::~PortTextScope() {
    TextFont(font_);
    TextSize(size_);
    TextFace(face_);
}

}  // namespace orvo_dialogs

using namespace orvo_dialogs;

// --- Parameter texts ---

void ParamText(const char* param0, const char* param1, const char* param2, const char* param3) {
    const char* texts[4] = {param0, param1, param2, param3};
    for (int i = 0; i < 4; i++) {
        gParams[i][0] = 0;
        if (!texts[i]) continue;
        const size_t n = std::min<size_t>(std::strlen(texts[i]), kMaxParamLength);
        std::memcpy(gParams[i], texts[i], n);
        gParams[i][n] = 0;
    }
}

// The pointer leads to the shared storage, so the next ParamText changes what it shows. A number
// outside 0 to 3 gives an empty string.
const char* OrvoGetParamText(int16_t n) { return (n >= 0 && n < 4) ? gParams[n] : ""; }

// With "Disk" as text 0, "^0 full" becomes "Disk full" and the result is 9. Inserted text is not
// searched for carets again. The output must hold kMaxSubstituted + 1 bytes.
int16_t OrvoSubstituteParams(const char* text, int16_t length, char* out) {
    int16_t n = 0;
    auto put = [&](char c) {
        // Characters beyond the limit are dropped, which keeps the index within the caller's
        // buffer.
        if (n < kMaxSubstituted) out[n++] = c;
    };
    for (int16_t i = 0; i < length; i++) {
        if (text[i] != '^') {
            put(text[i]);
            continue;
        }
        // A caret takes the character after it, whatever it is.
        if (++i >= length) break;
        const char digit = text[i];
        if (digit >= '0' && digit <= '3')
            for (const char* p = gParams[digit - '0']; *p; p++) put(*p);
    }
    out[n] = 0;
    return n;
}

// --- Drawing one item ---

void OrvoDrawDialogItem(DialogPtr dialog, OrvoDialogItem* item, int16_t n) {
    if (!dialog || !item) return;
    const Rect frame = OutsetForEdit(*item);
    Rect meet;
    // Items wholly outside the port, such as those moved aside by hiding, stop here.
    if (!SectRect(&frame, &dialog->portRect, &meet)) return;
    PortTextScope scope;
    const WindowPeek w = reinterpret_cast<WindowPeek>(dialog);
    // A copy, because the drawing calls may move the block that item points into.
    const Rect rect = item->rect;
    const uint8_t base = BaseType(item->type);
    Handle h = item->handle;
    if (base >= ctrlItem && base < ctrlItem + resCtrl) {
        if (h) Draw1Control(reinterpret_cast<ControlHandle>(h));
    } else if (base == iconItem + 1) {
        if (h) PlotCIcon(&rect, reinterpret_cast<CIconHandle>(h));
    } else if (base == iconItem) {
        BackColor(w->contentColour);
        if (h) PlotIcon(&rect, h);
    } else if (base == picItem) {
        BackColor(w->contentColour);
        if (h) DrawPicture(reinterpret_cast<PicHandle>(h), &rect);
    } else if (base == statText) {
        if (!h) return;
        char text[kMaxSubstituted + 1];
        // The size is limited before it is narrowed to 16 bits, so a huge handle cannot turn into
        // a negative length.
        const int16_t length = OrvoSubstituteParams(*h, static_cast<int16_t>(std::min<Size>(GetHandleSize(h), INT16_MAX)), text);
        BackColor(w->contentColour);
        TETextBox(text, length, &rect, teJustLeft);
    } else if (base == editText) {
        OrvoDrawEditFrame(&rect);
        BackColor(w->fieldColour);
        if (h) {
            // TETextBox gets a bare pointer to the text, so the block must not move during the
            // call.
            HLock(h);
            TETextBox(*h, GetHandleSize(h), &rect, teJustLeft);
            HUnlock(h);
        }
    } else if (base == userItem) {
        // A user item keeps its drawing procedure in the handle field; null draws nothing.
        if (h) reinterpret_cast<UserItemProcPtr>(h)(dialog, n, &rect, item);
    }
}

// --- Items ---

int16_t CountDITL(DialogPtr dialog) { return ItemCount(dialog); }

// Each output pointer may be null. An unknown item number gives type 0, a null handle and an empty
// rectangle.
void GetDItem(DialogPtr dialog, int16_t n, int16_t* type, Handle* handle, Rect* rect) {
    const OrvoDialogItem* item = ItemAt(dialog, static_cast<int16_t>(n - 1));
    if (type) *type = item ? item->type : 0;
    if (handle) *handle = item ? item->handle : nullptr;
    if (rect) *rect = item ? item->rect : Rect{0, 0, 0, 0};
}

// Stores the values and nothing more: the former handle is not disposed of and nothing is redrawn.
// A null rectangle keeps the present one, and the type is cut to eight bits.
void SetDItem(DialogPtr dialog, int16_t n, int16_t type, Handle handle, const Rect* rect) {
    OrvoDialogItem* item = ItemAt(dialog, static_cast<int16_t>(n - 1));
    if (!item) return;
    item->type = static_cast<uint8_t>(type);
    item->handle = handle;
    if (rect) item->rect = *rect;
}

// The buffer needs 256 bytes: up to 255 of text and the closing zero. A null item gives an empty
// string.
void GetIText(Handle item, char* text) {
    if (!text) return;
    text[0] = 0;
    if (!item) return;
    const size_t n = static_cast<size_t>(std::min<Size>(GetHandleSize(item), 255));
    if (n) std::memcpy(text, *item, n);
    text[n] = 0;
}

// The answer counts from 0, with -1 for none, so callers add 1 before using it as an item number.
// Where items overlap, the earlier one wins.
int16_t FindDItem(DialogPtr dialog, Point where) {
    const int16_t n = ItemCount(dialog);
    for (int16_t i = 0; i < n; i++)
        if (PtInRect(where, &ItemAt(dialog, i)->rect)) return i;
    return -1;
}

void ShowDItem(DialogPtr dialog, int16_t n) {
    OrvoDialogItem* item = ItemAt(dialog, static_cast<int16_t>(n - 1));
    if (!item || !IsHidden(item->rect)) return;
    // Moved back before anything is invalidated, so the update covers the place where the item
    // will appear.
    ShiftHorizontally(&item->rect, -kOrvoHiddenItemOffset);
    GrafPtr saved = thePort;
    SetPort(dialog);
    if (IsControlType(item->type) && BaseType(item->type) != ctrlItem + resCtrl) {
        ShowControl(reinterpret_cast<ControlHandle>(item->handle));
    } else {
        const Rect r = OutsetForEdit(*item);
        InvalRect(&r);
    }
    SetPort(saved);
}

// Works in the opposite order to ShowDItem: the item is erased while its rectangle is still on
// screen, then moved aside. Hiding an already hidden item does nothing, which stops a second
// shift.
void HideDItem(DialogPtr dialog, int16_t n) {
    OrvoDialogItem* item = ItemAt(dialog, static_cast<int16_t>(n - 1));
    if (!item || IsHidden(item->rect)) return;
    GrafPtr saved = thePort;
    SetPort(dialog);
    if (IsControlType(item->type) && BaseType(item->type) != ctrlItem + resCtrl) {
        HideControl(reinterpret_cast<ControlHandle>(item->handle));
    } else {
        const Rect r = OutsetForEdit(*item);
        OrvoEraseAndInvalRect(&r);
    }
    // Erasing or hiding the control may have moved the list, so the pointer is fetched again.
    item = ItemAt(dialog, static_cast<int16_t>(n - 1));
    ShiftHorizontally(&item->rect, kOrvoHiddenItemOffset);
    DialogPeek d = DPeek(dialog);
    // The hidden field was the one being edited. The insertion point moves on to the next field,
    // and its selection is set to the start if there is one.
    if (d->editField == n - 1) {
        TEDeactivate(d->textH);
        NextEditField(dialog);
        if (d->editField >= 0) SelIText(dialog, static_cast<int16_t>(d->editField + 1), 0, 0);
    }
    SetPort(saved);
}

// Only the text handle is given, so the dialog and item owning it are searched for through the
// window list. A handle that no text item holds is left unchanged.
void SetIText(Handle item, const char* text) {
    if (!item || !text) return;
    DialogPtr dialog = nullptr;
    OrvoDialogItem* owner = nullptr;
    for (WindowPeek w = WindowList; w && !owner; w = w->nextWindow) {
        if (!IsDialog(reinterpret_cast<WindowPtr>(w))) continue;
        DialogPtr d = reinterpret_cast<DialogPtr>(w);
        const int16_t n = ItemCount(d);
        for (int16_t i = 0; i < n && !owner; i++) {
            OrvoDialogItem* it = ItemAt(d, i);
            const uint8_t base = BaseType(it->type);
            if ((base == statText || base == editText) && it->handle == item) {
                dialog = d;
                owner = it;
            }
        }
    }
    if (!owner) return;
    const bool isStatic = BaseType(owner->type) == statText;
    const Rect rect = owner->rect;
    GrafPtr saved = thePort;
    SetPort(dialog);
    const WindowPeek w = reinterpret_cast<WindowPeek>(dialog);
    BackColor(isStatic ? w->contentColour : w->fieldColour);
    const int32_t length = static_cast<int32_t>(std::min<size_t>(std::strlen(text), kTEMaxLength));
    DialogPeek d = DPeek(dialog);
    TEHandle te = d->textH;
    // The dialog's edit record may be using this very handle. Its length, line starts and
    // selection must then follow the new text.
    const bool attached = d->editField >= 0 && te && (*te)->hText == item;
    // What the record shows is measured and put away while its text is still the old one.
    int32_t oldHeight = 0;
    int16_t selStart = 0, selEnd = 0;
    bool active = false;
    if (attached) {
        oldHeight = TEGetHeight((*te)->nLines, 0, te);
        selStart = (*te)->selStart;
        selEnd = (*te)->selEnd;
        active = (*te)->active != 0;
        if (active) TEDeactivate(te);
    }
    // Resized in place, so the item and the edit record go on sharing one handle.
    SetHandleSize(item, length);
    const bool resized = MemError() == noErr;
    if (resized && length) std::memcpy(*item, text, static_cast<size_t>(length));
    if (attached) {
        // If the resize failed, the old text is still there and the record keeps its old length.
        const int32_t newLength = resized ? length : (*te)->teLength;
        (*te)->selStart = (*te)->selEnd = 0;
        (*te)->teLength = static_cast<int16_t>(newLength);
        TECalText(te);
        const int32_t newHeight = TEGetHeight((*te)->nLines, 0, te);
        Rect r = (*te)->viewRect;
        // Covers the taller of the old and new text: going from 48 pixels to 16 still clears 48,
        // so no old lines remain. The view's bottom limits it.
        r.bottom = static_cast<int16_t>(std::min<int32_t>(r.bottom, (*te)->destRect.top + std::max(oldHeight, newHeight)));
        if (w->visible) {
            EraseRect(&r);
            TEUpdate(&r, te);
        }
        if (active) TEActivate(te);
        // The old selection is cut to the new length: 5 to 9 becomes 5 to 6 in a text of six
        // characters.
        TESetSelect(std::min<int32_t>(selStart, newLength), std::min<int32_t>(selEnd, newLength), te);
    } else if (resized && w->visible) {
        // Static text is shown with its parameters filled in, while the handle keeps the carets.
        // Edit text is shown as typed.
        if (isStatic) {
            char shown[kMaxSubstituted + 1];
            const int16_t n = OrvoSubstituteParams(text, static_cast<int16_t>(length), shown);
            TETextBox(shown, n, &rect, teJustLeft);
        } else {
            TETextBox(text, length, &rect, teJustLeft);
        }
    }
    // The dialog's port is left with the field colour as its back colour, whatever it was before.
    BackColor(w->fieldColour);
    SetPort(saved);
}

namespace {
ControlHandle ItemControl(DialogPtr dialog, int16_t item) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect r;
    GetDItem(dialog, item, &type, &handle, &r);
    // The mask removes the disable bit, so a disabled control is found too. Other item types give
    // null.
    return (type & 0x7F) >= ctrlItem && (type & 0x7F) <= ctrlItem + resCtrl ? reinterpret_cast<ControlHandle>(handle)
                                                                            : nullptr;
}
}  // namespace

// An item that is no control, or does not exist, reads as 0; setting a value on one does nothing.
int16_t OrvoGetDItemValue(DialogPtr dialog, int16_t item) {
    ControlHandle control = ItemControl(dialog, item);
    return control ? GetCtlValue(control) : 0;
}

void OrvoSetDItemValue(DialogPtr dialog, int16_t item, int16_t value) {
    if (ControlHandle control = ItemControl(dialog, item)) SetCtlValue(control, value);
}
