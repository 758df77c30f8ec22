// The graphic tool.
#include "liaisonclick.h"

#include <algorithm>

#include "bricvt.h"
#include "briliais.h"
#include "floatwin.h"
#include "objectclick.h"
#include "picturedialog.h"
#include "saffinst.h"
#include "score.h"
#include "scorehooks.h"
#include "scoreselection.h"
#include "services.h"
#include "toolbox/windows/Windows.h"
#include "undo.h"

namespace {

// The last object made, edited, moved or resized, without its data: the next new one starts from
// its kind, picture, colour, anchoring and size. Made at the tool's first click.
Liaison gTemplate{};
bool gTemplateMade = false;

// The whole record is copied, then its data pointer is dropped, because that handle stays with the
// object in the staff. EditThroughDialog starts a new object from this template and disposes
// work.data on cancel, so a pointer kept here would free a live object's data.
void RememberTemplate(const Liaison& l) {
    gTemplate = l;
    gTemplate.data = nullptr;
    gTemplate.selected = 0;
    gTemplate.dragged = 0;
}

Liaison* ObjectAt(PorteeHandle staff, int16_t n) {
    return RecordAt<Liaison>((**staff).liaisons, (**staff).liaisonCount, n);
}

WindowPtr WindowOfDocument(Document* doc) { return reinterpret_cast<WindowPtr>(&doc->dialog); }

void DrawGhost(const Rect* bounds, void* data) { DrawLiaison(bounds, static_cast<const Liaison*>(data)); }

// The picture's own size, for the factors and the size they give.
Rect PictureSize(const Liaison& l) {
    Rect r;
    GetLiaisonPictureBounds(&l, &r);
    return r;
}

// A new object, or object n edited, through the picture dialog.
void EditThroughDialog(Document* doc, PorteeHandle staff, int16_t n, Point point) {
    Liaison work{};
    int32_t hFactor = 100, vFactor = 100;
    Rect before{};
    if (n >= 0) {
        // The work copy needs a data handle of its own: cancel disposes the copy's, and OK
        // disposes the one in the staff.
        if (!CopyLiaisonRecord(ObjectAt(staff, n), &work)) {
            ReportMemError();
            return;
        }
        GetLiaisonRect(doc, staff, n, &before);
        const Rect size = PictureSize(work);
        hFactor = LiaisonScaleFactor(before.right - before.left, size.right - size.left);
        vFactor = LiaisonScaleFactor(before.bottom - before.top, size.bottom - size.top);
    } else {
        work = gTemplate;
    }
    work.selected = 1;
    // Read before the dialog, which may change the anchoring in work.
    const bool wasPixels = work.pixelPosition != 0;
    // Up to here neither the undo state nor the staff has been touched, so cancel only has to free
    // the copy's data.
    if (!DoPictureDialog(&work, &hFactor, &vFactor)) {
        DisposeHandleAndClear(&work.data);
        return;
    }
    int32_t width = 0, height = 0;
    // Measured again after the dialog, since the picture may have been changed there.
    const Rect size = PictureSize(work);
    if (n < 0) {
        PreservePortee(doc, staff, kUndoNewLiaison);
        ScoreShell().setDocumentModified(doc);
        ScaleLiaisonSize(&size, hFactor, vFactor, true, &width, &height);
        PlaceNewLiaison(doc, staff, &work, point, width, height);
        // n now names the new object, so the lines after the branches serve both cases.
        n = AppendLiaison(staff);
        Liaison* slot = ObjectAt(staff, n);
        if (!slot) {
            DisposeHandleAndClear(&work.data);
            return;
        }
        *slot = work;
    } else {
        PreservePortee(doc, staff, kUndoEditLiaison);
        ScoreShell().setDocumentModified(doc);
        // A change of anchoring takes the place the object has now in its new unit.
        if (wasPixels != (work.pixelPosition != 0)) SetLiaisonRect(doc, staff, &work, &before);
        ScaleLiaisonSize(&size, hFactor, vFactor, false, &width, &height);
        Liaison* slot = ObjectAt(staff, n);
        // Freed before the assignment overwrites the pointer; from then on the staff's record owns
        // work's data.
        DisposeHandleAndClear(&slot->data);
        *slot = work;
        Rect now;
        GetLiaisonRect(doc, staff, n, &now);
        // Rect coordinates are 16-bit, so the sums are limited: left 32000 with width 1000 gives
        // 32767, not a wrapped negative number.
        const Rect sized = {now.top, now.left, static_cast<int16_t>(std::min<int32_t>(now.top + height, INT16_MAX)),
                            static_cast<int16_t>(std::min<int32_t>(now.left + width, INT16_MAX))};
        ResizeLiaison(doc, staff, n, &sized);
        // The object's old place; its new one is invalidated at the end.
        InvalWindowRect(WindowOfDocument(doc), &before);
    }
    RememberTemplate(*ObjectAt(staff, n));
    InvalLiaison(doc, staff, n);
}

// The initializers are positional and must follow the member order of StaffObjectTool. The two
// undo numbers at the end could be swapped without a compile error.
constexpr StaffObjectTool<Liaison> kTool = {
    ObjectAt,         FindLiaisonAt, GetLiaisonRect,    InvalLiaison,     ResizeLiaison,
    MoveLiaison,      EditThroughDialog, DrawGhost,     RememberTemplate, true,
    kUndoResizeLiaison, kUndoMoveLiaison,
};

}  // namespace

bool ClickLiaison(Document* doc, int16_t i, Point point, bool edit) {
    // Until an object has been remembered, new ones start zeroed except for pixelPosition.
    if (!gTemplateMade) {
        gTemplate = Liaison{};
        gTemplate.pixelPosition = 1;
        gTemplateMade = true;
    }
    return objectclick::Click(doc, i, point, edit, kTool);
}

void RedrawSelectedLiaisons(Document* doc) { FrameSelectedLiaisons(doc, FrameRectRed); }

void InstallLiaisonHooks() {
    PorteeObjectHooks hooks{};
    GetPorteeObjectHooks(&hooks);
    hooks.drawGraphics = DrawPorteeLiaisons;
    SetPorteeObjectHooks(&hooks);
}

void ResetLiaisonTemplate() {
    // No data needs disposing, as the template never holds any.
    gTemplate = Liaison{};
    gTemplateMade = false;
}
