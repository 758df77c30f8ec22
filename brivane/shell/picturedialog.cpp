// The picture dialog of the graphic objects.
#include "picturedialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "briliais.h"
#include "dialoglists.h"
#include "docfiles.h"
#include "drawhelpers.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/standardfile/StandardFile.h"

namespace {

// The values are positions in the dialog's item list, which the header's type string bbuubbuceesss
// checks: 3, 4 and 7 fall on u, 5 and 6 on b, 8 on c, 9 and 10 on e. Items 1 and 2 have no name
// here; they end the loop in DoPictureDialog. Moving an item in the resource means changing both.
enum : int16_t {
    kPreviewItem = 3,
    kBankBarItem = 4,
    kFileItem = 5,
    kBankItem = 6,
    kColourItem = 7,
    kFollowsItem = 8,
    kWidthItem = 9,
    kHeightItem = 10,
};
// A BMP larger than this cannot be one the decoder draws.
constexpr long kMaxPictureFile = 64L << 20;

// The dialog's working state, for its item procedures.
Liaison* gWork = nullptr;
// Indexed by the scroll bar's value, so the list and the bar's maximum must change together, as
// SourceChanged does. Empty while the object holds its own picture or when there is no bank.
std::vector<int16_t> gBankIds;
ControlHandle gBankBar = nullptr;

// The bank's picture ids in its order, read without loading them.
void CollectBankIds() {
    // Cleared before the bank is looked for, so a missing bank leaves an empty list and not the
    // ids of an earlier call.
    gBankIds.clear();
    const int16_t bank = GetGraphicsBankResFile();
    if (bank < 0) return;
    const int16_t current = CurResFile();
    UseResFile(bank);
    // With loading off, Get1IndResource hands back handles without reading the pictures in, which
    // is enough for GetResInfo.
    SetResLoad(false);
    const int16_t count = Count1Resources(FourCC("PICT"));
    for (int16_t i = 1; i <= count; i++) {
        Handle h = Get1IndResource(FourCC("PICT"), i);
        int16_t id = 0;
        ResType type = 0;
        char name[256];
        if (h) GetResInfo(h, &id, &type, name);
        // An index that yields no handle is skipped, so the list can be shorter than count but
        // holds no made-up id 0.
        if (h) gBankIds.push_back(id);
    }
    // The load flag and the current resource file are global: left as they are here, later
    // resource calls elsewhere would get empty handles or search the wrong file.
    SetResLoad(true);
    UseResFile(current);
}

// After the source changed: the bar runs over the bank unless the object holds its own picture.
void SourceChanged(DialogPtr d) {
    // The data handle alone tells the two sources apart: non-null is a picture of the object's
    // own, null is the bank picture named by pictureId.
    if (gWork->data) {
        gBankIds.clear();
        if (gBankBar) SetCtlMax(gBankBar, 0);
    } else {
        CollectBankIds();
        const auto at = std::find(gBankIds.begin(), gBankIds.end(), gWork->pictureId);
        if (gBankBar) {
            // The size is raised to 1 before the subtraction, since an unsigned 0 - 1 would wrap.
            // Five pictures give a maximum of 4, none gives 0.
            SetCtlMax(gBankBar, static_cast<int16_t>(std::max<size_t>(gBankIds.size(), 1) - 1));
            // An id the bank does not have puts the bar at 0 but leaves pictureId alone;
            // TakeBankPicture changes it when the bar is used.
            SetCtlValue(gBankBar, at == gBankIds.end() ? 0 : static_cast<int16_t>(at - gBankIds.begin()));
        }
    }
    SetItemEnabled(d, kBankItem, gWork->data != nullptr);
    RedrawItem(d, kPreviewItem);
}

// Runs as an item procedure and so gets the object through gWork; without it nothing is drawn.
void DrawPreview(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect || !gWork) return;
    Rect r = *rect;
    EraseRect(&r);
    FrameRect(&r);
    InsetRect(&r, 2, 2);
    EraseRect(&r);
    // Together with the inset of 2 above, the picture keeps 10 pixels from the item's edge on each
    // side: an item 100 wide leaves 80.
    InsetRect(&r, 8, 8);
    Rect picture;
    if (!GetLiaisonPictureBounds(gWork, &picture)) {
        FillRect(&r, &gray);
        return;
    }
    // The picture's own size, cut to the preview's and centred in it.
    const int16_t w = static_cast<int16_t>(std::min<int32_t>(picture.right - picture.left, r.right - r.left));
    const int16_t h = static_cast<int16_t>(std::min<int32_t>(picture.bottom - picture.top, r.bottom - r.top));
    // With r from 10 to 210 and a picture 80 wide, left is 10 + (200 - 80) / 2 = 70. One 300 wide
    // was cut to 200 and starts at 10.
    const int16_t left = static_cast<int16_t>(r.left + (r.right - r.left - w) / 2);
    const int16_t top = static_cast<int16_t>(r.top + (r.bottom - r.top - h) / 2);
    const Rect shown = {top, left, static_cast<int16_t>(top + h), static_cast<int16_t>(left + w)};
    DrawLiaison(&shown, gWork);
}

void DrawColour(DialogPtr d, int16_t item, const Rect*, OrvoDialogItem*) {
    if (gWork) DrawColorBox(d, item, gWork->colour);
}

// Turns the bar's position into a picture id. It does nothing while the object has its own data,
// because the bar then has no list behind it.
void TakeBankPicture(DialogPtr d) {
    if (!gBankBar || gWork->data || gBankIds.empty()) return;
    // The clamp keeps the index inside the list whatever the control reports; the empty list was
    // ruled out above, so the upper bound is at least 0.
    const int16_t at = std::clamp<int16_t>(GetCtlValue(gBankBar), 0, static_cast<int16_t>(gBankIds.size() - 1));
    gWork->pictureId = gBankIds[static_cast<size_t>(at)];
    RedrawItem(d, kPreviewItem);
}

// Looks at what follows the last dot, in any case: "a.b.bmp" is a BMP, "bmp" without a dot is not.
bool HasBmpExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot) return false;
    std::string ext = dot + 1;
    // toupper is defined only for unsigned char values and EOF, hence the inner cast for accented
    // characters.
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == "BMP";
}

// The folder is put back after the load and not before it, because the chosen name is opened
// relative to the folder the file dialog went to. SourceChanged also runs after a cancel or a
// failed load, where it sets up the same source again.
void ChooseFileFor(DialogPtr d) {
    const std::string folder = OrvoCurrentFolder();
    SFReply reply{};
    if (ChooseFile(&reply, "BMP")) LoadPictureFile(reply.fName, gWork);
    OrvoEnterFolder(folder.c_str());
    SourceChanged(d);
}

}  // namespace

// In both branches the new data is complete before the old handle is freed, which is what leaves
// the copy unchanged on failure.
bool LoadPictureFile(const char* name, Liaison* working) {
    if (!name || !working) return false;
    if (HasBmpExtension(name)) {
        FILE* f = OrvoOpenInFolder(name, "rb");
        long size = -1;
        if (f && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        // size stays -1 when the file did not open or could not be measured, so that case, an
        // empty file and one over the limit all end with no handle and the same message.
        Handle data = size > 0 && size <= kMaxPictureFile ? NewHandle(static_cast<Size>(size)) : nullptr;
        const bool read = data && std::fseek(f, 0, SEEK_SET) == 0 &&
                          std::fread(*data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
        if (f) std::fclose(f);
        if (!read) {
            DisposeHandle(data);
            AlertMessage("Read error on '%s'", name);
            return false;
        }
        DisposeHandleAndClear(&working->data);
        working->data = data;
        working->kind = kLiaisonBmp;
        return true;
    }
    // OpenResFile makes the opened file the current one, so the former has to be remembered and
    // put back.
    const int16_t current = CurResFile();
    const int16_t file = OpenResFile(name);
    if (file < 0) return false;
    Handle picture = Get1IndResource(FourCC("PICT"), 1);
    // Detached before the file is closed: CloseResFile releases the resources still attached to
    // the file, and the picture would go with them.
    if (picture) DetachResource(picture);
    CloseResFile(file);
    UseResFile(current);
    if (!picture) return false;
    DisposeHandleAndClear(&working->data);
    working->data = picture;
    working->kind = kLiaisonPicture;
    return true;
}

// Picture, kind and colour are written into working as the user acts; the two factors and
// pixelPosition are written only after item 1.
bool DoPictureDialog(Liaison* working, int32_t* hFactor, int32_t* vFactor) {
    if (!working || !hFactor || !vFactor) return false;
    DialogContext ctx{};
    ctx.keyFilter = EscapeCancels;
    DialogPtr d = OpenModalDialog(kPictureDialog, true, false, &ctx);
    if (!d) return false;
    SetFontDialog(d, 3, 10);
    gWork = working;
    Rect bar;
    GetItemRect(d, kBankBarItem, &bar);
    gBankBar = NewControl(d, &bar, "", true, 0, 0, 0, scrollBarProc, 0);
    SetUserItemProc(d, kPreviewItem, DrawPreview);
    SetUserItemProc(d, kColourItem, DrawColour);
    const bool french = GetLanguage() != 1;
    SetItemReal(d, kWidthItem, *hFactor, french);
    SetItemReal(d, kHeightItem, *vFactor, french);
    // The box shows the opposite of pixelPosition, and the OK branch inverts it back.
    SetItemCheck(d, kFollowsItem, working->pixelPosition ? 0 : 1);
    SelectItemText(d, kWidthItem);
    // Needs gWork and gBankBar set: it gives the bar, created with the range 0 to 0, its real
    // maximum and position.
    SourceChanged(d);
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        if (item == 1 || item == 2) break;
        switch (item) {
            case kHelpItem: ShowHelpTopic(kPictureHelpTopic); break;
            case kBankBarItem:
                // The bar is moved first and its new value read afterwards by TakeBankPicture.
                TrackDialogScrollBar(d, kPreviewItem);
                TakeBankPicture(d);
                break;
            case kPreviewItem:
                if (working->data && working->kind == kLiaisonBmp) ChooseFileFor(d);
                break;
            case kFileItem: ChooseFileFor(d); break;
            case kBankItem:
                // With the data gone, SourceChanged takes its bank branch and the old pictureId
                // counts again.
                DisposeHandleAndClear(&working->data);
                working->kind = 0;
                SourceChanged(d);
                break;
            case kColourItem: {
                // Picked into a local, so a refused choice leaves the object's colour as it was.
                uint8_t colour = working->colour;
                if (PickPaletteColor(&colour)) working->colour = colour;
                RedrawItem(d, kColourItem);
                RedrawItem(d, kPreviewItem);
                break;
            }
            case kFollowsItem: ToggleItemCheck(d, kFollowsItem); break;
            default: break;
        }
    }
    if (item == 1) {
        // Scales from 1 to 10000 per cent; what is not a number keeps the former one.
        const double h = GetItemReal(d, kWidthItem), v = GetItemReal(d, kHeightItem);
        // 150.7 becomes 150 and 20000 becomes 10000; 0.5 fails the test and the former factor
        // stays.
        if (h >= 1) *hFactor = static_cast<int32_t>(std::min(h, 10000.0));
        if (v >= 1) *vFactor = static_cast<int32_t>(std::min(v, 10000.0));
        working->pixelPosition = GetItemCheck(d, kFollowsItem) == 1 ? 0 : 1;
    }
    CloseModalDialog(&ctx);
    // Cleared once the dialog is closed, so that the item procedures hold no pointer to the
    // caller's object.
    gWork = nullptr;
    gBankBar = nullptr;
    gBankIds.clear();
    return item == 1;
}
