// Dialog 1072: the picture of a graphic object, from the graphics bank or from a file of its own,
// with its colour, its anchoring and its scales. It works on a copy of the object whose data is
// its own; the object takes the copy only on OK.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "briliais.h"
#include "customscroll.h"
#include "docfiles.h"
#include "drawhelpers.h"
#include "services.h"
#include "staffdialogs.h"
#include "staffdialogsLoop.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/standardfile/StandardFile.h"
#include "toolbox/system/SysError.h"
#include "toolbox/text/Stricmp.h"

namespace {

// These numbers follow the order of the dialog's item list and must move with it; items 1 and 2,
// OK and Cancel, are handled by the loop. kPictureHelp and kBankKind are not items: the second is
// the kind an object takes when it goes back to the bank.
enum : int16_t {
    kPreviewItem = 3,
    kBankBarItem = 4,
    kFileItem = 5,
    kBankItem = 6,
    kColourItem = 7,
    kFollowsItem = 8,
    kHorizontalItem = 9,
    kVerticalItem = 10,
    kPictureHelp = 115,
    kBankKind = 0,
};
constexpr ResType kPictType = FourCC("PICT");

bool DefaultChooser(SFReply* reply) { return ChooseFile(reply, "BMP"); }
PictureFileChooser gChooser = DefaultChooser;

// The state of one run of the dialog, living on DoPictureDialog's stack. Item handlers change
// work, then SourceChanged or a redraw brings the controls and the preview in line with it.
// bankIds turns a bar position into a picture id and is empty while work holds its own data; bar
// can be null, so its users test it.
struct PictureDialog {
    DialogPtr dialog = nullptr;
    ControlHandle bar = nullptr;
    Liaison work = {};
    std::vector<int16_t> bankIds;
};
// The draw and bar callbacks have no argument for the dialog's state, so they find it here. Null
// outside a run, which makes them do nothing.
PictureDialog* gDialog = nullptr;

// Both tests are needed: a kind without a handle has nothing to draw, and a handle under another
// kind is not used as picture data.
bool OwnsData(const Liaison& l) { return l.data && (l.kind == kLiaisonPicture || l.kind == kLiaisonBmp); }

// The bank's picture ids in order, with resource loading off.
void CollectBankIds(std::vector<int16_t>* ids) {
    ids->clear();
    const int16_t bank = GetGraphicsBankResFile();
    if (bank < 0) return;
    const int16_t saved = CurResFile();
    UseResFile(bank);
    // Only the ids are wanted, so the bank's pictures are not read into memory. The setting is
    // global and has to be switched on again below, or later resource calls would get empty
    // handles.
    SetResLoad(false);
    const int16_t count = Count1Resources(kPictType);
    // Resource indexes start at 1. An entry that gives no handle is skipped, so the list can be
    // shorter than the count.
    for (int16_t i = 1; i <= count; i++) {
        int16_t id = 0;
        ResType type = 0;
        char name[256];
        if (Handle h = Get1IndResource(kPictType, i)) {
            GetResInfo(h, &id, &type, name);
            ids->push_back(id);
        }
    }
    SetResLoad(true);
    UseResFile(saved);
}

// The source changed: the bar spans the bank, or nothing while the object holds its own data.
void SourceChanged(PictureDialog& p) {
    if (OwnsData(p.work)) {
        p.bankIds.clear();
    } else {
        CollectBankIds(&p.bankIds);
    }
    // An empty list counts as one entry, so the bar's maximum never falls below 0: 5 pictures give
    // 0 to 4, none gives 0.
    const int16_t last = static_cast<int16_t>(std::max<size_t>(p.bankIds.size(), 1) - 1);
    if (p.bar) {
        SetCtlMax(p.bar, last);
        const auto at = std::find(p.bankIds.begin(), p.bankIds.end(), p.work.pictureId);
        // An id the bank does not hold puts the bar at 0 but leaves pictureId alone; it changes
        // only when the bar is used.
        SetCtlValue(p.bar, at == p.bankIds.end() ? 0 : static_cast<int16_t>(at - p.bankIds.begin()));
    }
    SetItemEnabled(p.dialog, kBankItem, OwnsData(p.work));
    RedrawItem(p.dialog, kPreviewItem);
}

// Runs during tracking through BarAction and once more after it. With no ids, as when the object
// has its own data, it leaves pictureId untouched.
void TakeBarPicture(PictureDialog& p) {
    if (!p.bar || p.bankIds.empty()) return;
    const int16_t i = std::clamp<int16_t>(GetCtlValue(p.bar), 0, static_cast<int16_t>(p.bankIds.size() - 1));
    p.work.pictureId = p.bankIds[i];
    RedrawItem(p.dialog, kPreviewItem);
}

void BarAction(ControlHandle, int16_t) {
    if (gDialog) TakeBarPicture(*gDialog);
}

// The frame a picture's header gives; false for a handle too short for it.
bool PictureFrame(Handle h, Rect* frame) {
    if (!h || !*h) return false;
    OrvoReader in(*h, static_cast<size_t>(GetHandleSize(h)));
    // A picture starts with a 2-byte size, then its frame as top, left, bottom, right. The reader
    // is asked only at the end whether all 10 bytes were there; an empty or inverted frame is
    // refused too.
    in.skip(2);
    frame->top = in.s16();
    frame->left = in.s16();
    frame->bottom = in.s16();
    frame->right = in.s16();
    return in.ok() && frame->bottom > frame->top && frame->right > frame->left;
}

void DrawPreview(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!gDialog || !rect) return;
    const Liaison& l = gDialog->work;
    Rect r = *rect;
    EraseRectWhite(&r);
    FrameRect(&r);
    InsetRect(&r, 2, 2);
    EraseRectWhite(&r);
    InsetRect(&r, 8, 8);
    Handle picture = nullptr;
    if (l.kind == kLiaisonPicture) picture = l.data;
    else if (l.kind != kLiaisonBmp && GetGraphicsBankResFile() >= 0) {
        // The bank is made current just for this lookup, so that an id also present in another
        // open file cannot give the wrong picture.
        const int16_t saved = CurResFile();
        UseResFile(GetGraphicsBankResFile());
        picture = Get1Resource(kPictType, l.pictureId);
        UseResFile(saved);
    }
    Rect frame;
    // BMP data is drawn by the graphic objects' module; until then it shows as no picture.
    if (!PictureFrame(picture, &frame)) {
        FillRect(&r, &gray);
        return;
    }
    // Each side is limited on its own: a smaller picture keeps its size, a larger one is squeezed
    // to the box, perhaps out of proportion. In a box 100 wide and 80 high, a 300 by 40 picture is
    // drawn 100 by 40.
    const int16_t width = std::min<int16_t>(static_cast<int16_t>(frame.right - frame.left), static_cast<int16_t>(r.right - r.left));
    const int16_t height = std::min<int16_t>(static_cast<int16_t>(frame.bottom - frame.top), static_cast<int16_t>(r.bottom - r.top));
    Rect at = {0, 0, height, width};
    // Centres the picture: with the box from 10 to 110 and a width of 40, the left edge is (10 +
    // 110 - 40) / 2 = 40, leaving 30 on both sides.
    OffsetRect(&at, static_cast<int16_t>((r.left + r.right - width) / 2), static_cast<int16_t>((r.top + r.bottom - height) / 2));
    DrawPictureInColor(reinterpret_cast<PicHandle>(picture), &at, l.colour);
}

void DrawColourButton(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) {
    if (gDialog) DrawColorBox(dialog, item, gDialog->work.colour);
}

// A BMP file read whole, or another file's first picture; false (the object as it was) when the
// file cannot be read, is not a resource file or holds no picture.
bool ReadPictureFile(const char* name, Liaison* work) {
    const size_t length = std::strlen(name);
    // The extension alone decides, in either case; a bare ".BMP" has no name before it and goes
    // the resource file way.
    if (length > 4 && stricmp(name + length - 4, ".BMP") == 0) {
        constexpr int32_t kMaxBmpBytes = 32 * 1024 * 1024;
        if (!OpenDataFile(name, "rb")) {
            AlertMessage("Read error on '%s'", name);
            return false;
        }
        const int32_t size = GetFileLength();
        // An empty or oversized file leaves the handle null and so ends in the same error as a
        // failed read.
        Handle data = size > 0 && size <= kMaxBmpBytes ? NewHandle(size) : nullptr;
        const bool read = data && ReadFileBlock(*data, size);
        // Closed before the result is tested, so the failing path leaves no file open either.
        CloseDataFile();
        if (!read) {
            DisposeHandleAndClear(&data);
            AlertMessage("Read error on '%s'", name);
            return false;
        }
        // The old data goes only once the new is complete, which keeps the object intact on every
        // failure above.
        DisposeHandleAndClear(&work->data);
        work->data = data;
        work->kind = kLiaisonBmp;
        return true;
    }
    const int16_t saved = CurResFile();
    const int16_t file = OpenResourceFile(name);
    if (file < 0) return false;
    UseResFile(file);
    Handle picture = Count1Resources(kPictType) > 0 ? Get1IndResource(kPictType, 1) : nullptr;
    // Closing a resource file frees the resources still attached to it; once detached, the handle
    // belongs to the object and survives the close.
    if (picture) DetachResource(picture);
    CloseResFile(file);
    UseResFile(saved);
    if (!picture) return false;
    DisposeHandleAndClear(&work->data);
    work->data = picture;
    work->kind = kLiaisonPicture;
    return true;
}

void ChoosePictureFile(PictureDialog& p) {
    int16_t vRefNum = 0, dirID = 0;
    const bool bracket = GetCurrentFolder(&vRefNum, nullptr, &dirID);
    SFReply reply{};
    // Cancelling the chooser is silent, a failed read beeps. The file is read before the folder is
    // put back, as the name may be relative to the folder chosen.
    if (gChooser && gChooser(&reply) && !ReadPictureFile(reply.fName, &p.work)) SysBeep(1);
    if (bracket) SetCurrentFolder(vRefNum, dirID);
    SourceChanged(p);
}

}  // namespace

// Null brings the default chooser back, so gChooser stays callable.
void SetPictureFileChooser(PictureFileChooser chooser) { gChooser = chooser ? chooser : DefaultChooser; }

bool DoPictureDialog(WindowPtr, PorteeHandle, Liaison* liaison, double* horizontalScale, double* verticalScale) {
    if (!liaison || !horizontalScale || !verticalScale) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kPictureDialog, true, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    SetFontDialog(d, 3, 10);
    PictureDialog p;
    p.dialog = d;
    p.work = *liaison;
    // A handle of its own lets the dialog replace or free the data without touching the object's.
    // If the duplication fails, the next line falls back to the bank kind, so that kind and data
    // agree.
    p.work.data = OwnsData(*liaison) ? DuplicateHandle(liaison->data) : nullptr;
    if (!p.work.data && OwnsData(*liaison)) p.work.kind = kBankKind;
    gDialog = &p;
    Rect r;
    GetItemRect(d, kBankBarItem, &r);
    p.bar = NewScrollBar(d, &r, 0, 0, nullptr, BarAction);
    SetUserItemProc(d, kPreviewItem, DrawPreview);
    SetUserItemProc(d, kColourItem, DrawColourButton);
    // The check box is the reverse of pixelPosition: checked means 0. It is read back the same way
    // on OK.
    SetItemCheck(d, kFollowsItem, p.work.pixelPosition ? 0 : 1);
    SetItemReal(d, kHorizontalItem, *horizontalScale, GetLanguage() != 1);
    SetItemReal(d, kVerticalItem, *verticalScale, GetLanguage() != 1);
    SourceChanged(p);
    const bool ok = RunDialogLoop(&ctx, kPictureHelp, [&p, d](int16_t item) {
        switch (item) {
            case kBankBarItem: {
                Point mouse;
                GetMouseLocal(&mouse);
                ControlHandle control = nullptr;
                if (FindControl(mouse, d, &control) && control == p.bar) TrackControl(p.bar, mouse, kOrvoOwnAction);
                // Repeated after tracking, so the position the bar ends on counts however it was
                // moved.
                TakeBarPicture(p);
                break;
            }
            case kPreviewItem:
                if (p.work.kind == kLiaisonBmp) ChoosePictureFile(p);
                break;
            case kFileItem: ChoosePictureFile(p); break;
            case kBankItem:
                // pictureId was kept while the object had its own data, so the bar returns to the
                // bank picture it had before.
                DisposeHandleAndClear(&p.work.data);
                p.work.kind = kBankKind;
                SourceChanged(p);
                break;
            case kColourItem:
                if (PickPaletteColor(&p.work.colour)) RedrawItem(d, kColourItem);
                break;
            case kFollowsItem: ToggleItemCheck(d, kFollowsItem); break;
            default: break;
        }
        return true;
    });
    if (ok) {
        const double h = GetItemReal(d, kHorizontalItem), v = GetItemReal(d, kVerticalItem);
        // A field without a number leaves its scale as it was; the other one is still taken.
        if (h != kNoReal) *horizontalScale = h;
        if (v != kNoReal) *verticalScale = v;
        p.work.pixelPosition = GetItemCheck(d, kFollowsItem) == 1 ? 0 : 1;
        // Frees the old data before the assignment overwrites its handle. The copy's handle then
        // belongs to the object, so only the Cancel branch may dispose of it.
        DisposeHandleAndClear(&liaison->data);
        *liaison = p.work;
    } else {
        DisposeHandleAndClear(&p.work.data);
    }
    // p is about to go out of scope; a draw call during the closing must not reach it.
    gDialog = nullptr;
    CloseModalDialog(&ctx);
    return ok;
}
