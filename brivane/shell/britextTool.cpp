// The text tool in the score window.
#include "britextTool.h"

#include <cstring>
#include <string>

#include "application.h"
#include "bricvt.h"
#include "britext.h"
#include "floatwin.h"
#include "score.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "undo.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr int16_t kCornerSlack = 8;

// The object's header and text, copied out of the staff so that the drag and the later store do
// not depend on what the staff holds meanwhile.
struct Ghost {
    TextObject header;
    std::string text;
};

// The live image of a dragged or resized text: its text on white.
void DrawGhost(const Rect* bounds, void* data) {
    const Ghost& g = *static_cast<const Ghost*>(data);
    EraseRect(bounds);
    DrawTextObject(*bounds, g.header, g.text.c_str());
}

bool ShowsTexts(PorteeHandle staff) { return staff && (**staff).shown && (**staff).objectsShown; }

void SelectText(Document* doc, PorteeHandle staff, int16_t n) {
    SetEtatSelectTexte(staff, n, true);
    InvalTextObject(doc, staff, n);
}

}  // namespace

// Staves are tried downwards and objects by rising index, so of two overlapping texts the one with
// the lower index is found. Both answers are reset first and either pointer may be nil.
int16_t FindTextAt(Document* doc, Point pt, PorteeHandle* staff, bool* corner) {
    if (staff) *staff = nullptr;
    if (corner) *corner = false;
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return -1;
    for (int16_t i = FindFirstVisiblePortee(part); i >= 0 && i < (**part).staffCount; i++) {
        PorteeHandle s = (**part).staves[i];
        if (!ShowsTexts(s)) continue;
        for (int16_t n = 0; n < (**s).textCount; n++) {
            Rect r;
            GetTextRect(doc, s, n, &r);
            if (!PtInRect(pt, &r)) continue;
            FlashRect(doc, &r);
            if (staff) *staff = s;
            // With a right edge of 200 and a bottom of 100, the point h 193, v 95 is 7 and 5 away
            // and counts as the corner; h 190 is 10 away and does not.
            if (corner) *corner = r.right - pt.h <= kCornerSlack && r.bottom - pt.v <= kCornerSlack;
            return n;
        }
    }
    return -1;
}

// A miss, or edit, leads to the text editor and returns there; a plain click on a text goes on to
// resize it from its corner or else to drag it.
bool ClickText(Document* doc, int16_t staffIndex, Point pt, bool edit) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    PorteeHandle staff = nullptr;
    bool corner = false;
    int16_t n = FindTextAt(doc, pt, &staff, &corner);
    if (n < 0) {
        if (staffIndex < 0 || staffIndex >= (**part).staffCount) return false;
        staff = (**part).staves[staffIndex];
        // A new text on a staff that hides its objects would not be seen, so they are switched on
        // first.
        if (!(**staff).objectsShown) {
            (**staff).objectsShown = 1;
            InvalPortee(doc, staff);
        }
    }
    if (n < 0 || edit) {
        // Kept for undo before the empty object is appended, so that undoing also takes the new
        // object away.
        PreservePortee(doc, staff, kUndoNewText);
        if (n < 0) n = AppendTextObject(staff, "");
        if (n < 0) return false;
        InvalTextObject(doc, staff, n);
        const int16_t edited = EditTextObject(doc, staff, n, pt);
        if (edited < 0) {
            // Invalidated while n still names this object; after the deletion the index could
            // belong to another one.
            InvalTextObject(doc, staff, n);
            DeleteTextObject(staff, n);
        } else {
            SetDocumentModified(doc);
            SelectText(doc, staff, edited);
        }
        UpdateFloatingWindows();
        return true;
    }
    SetEtatSelectTexte(staff, n, false);
    Ghost ghost;
    const char* text = GetTextObject(staff, n, &ghost.header);
    ghost.text.assign(text ? text : "", text ? strnlen(text, ghost.header.length) : 0);
    Rect old;
    GetTextRect(doc, staff, n, &old);
    // The mark goes on a separate copy; ghost.header stays as it was read and serves as the base
    // for what is stored later.
    TextObject marked = ghost.header;
    marked.dragged = 1;
    SetTextObjectHeader(staff, n, marked);
    Rect r = old;
    int16_t at = n;
    PorteeHandle home = staff;
    if (corner) {
        // A resize that ends at the old size leaves neither an undo step nor a modified document.
        if (ResizeRectInView(doc, &r, DrawGhost, &ghost) && (r.right != old.right || r.bottom != old.bottom)) {
            PreservePortee(doc, staff, kUndoResizeText);
            TextObject h = ghost.header;
            h.end = WindowXToTime(doc, r.right);
            // The top stays and only the height is taken from the window: with h.top 20 and a
            // rectangle from 300 to 340, the bottom becomes 60.
            h.bottom = h.top + (r.bottom - r.top);
            at = StoreTextObject(staff, n, h, ghost.text.c_str());
            SetDocumentModified(doc);
            InvalTextObject(doc, staff, at);
        }
    } else if (DragRectInView(doc, &r, DrawGhost, &ghost, true, true)) {
        // The top edge of the dropped rectangle picks the staff. Without a shown staff there,
        // nothing is moved and the text stays where it was.
        const int16_t target = FindPorteeBelowY(doc, r.top);
        if (target >= 0 && target < (**part).staffCount && (**(**part).staves[target]).shown) {
            PorteeHandle to = (**part).staves[target];
            // Two staves may change, one losing the text and one gaining it, so the staves are
            // preserved together instead of one alone.
            PreserveDocument(doc, kPartStaves, kUndoMoveText);
            SetDocumentModified(doc);
            // Deleted before it is stored again: the target may be the same staff, and n is sure
            // to name the old object only until something is added.
            DeleteTextObject(staff, n);
            TextObject h = ghost.header;
            h.start = WindowXToTime(doc, r.left);
            h.end = WindowXToTime(doc, r.right);
            // From window to staff coordinates: r.top 340 with an area top of 300 and a bottom
            // line of 30 gives 10. The height comes from the header, so a move cannot change it.
            h.top = r.top - (**to).area.top - (**to).bottomLine;
            h.bottom = h.top + (ghost.header.bottom - ghost.header.top);
            h.dragged = 0;
            at = StoreTextObject(to, -1, h, ghost.text.c_str());
            (**to).objectsShown = 1;
            home = to;
        }
    }
    InvalWindowRect(reinterpret_cast<WindowPtr>(doc), &old);
    TextObject h;
    // Whatever happened above, home and at name the object now. Its dragged mark is cleared and it
    // is selected; a store that answered a negative index skips this.
    if (at >= 0 && GetTextObject(home, at, &h)) {
        h.dragged = 0;
        SetTextObjectHeader(home, at, h);
        SelectText(doc, home, at);
    }
    UpdateFloatingWindows();
    return true;
}

void RedrawSelectedTexts(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return;
    Rect music;
    GetMusicRect(doc, &music);
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if (!ShowsTexts(staff)) continue;
        for (int16_t n = 0; n < (**staff).textCount; n++) {
            TextObject h;
            if (!GetTextObject(staff, n, &h) || !h.selected) continue;
            Rect r, shown;
            GetTextRect(doc, staff, n, &r);
            // Only the part inside the music rectangle is framed, so a text scrolled partly out
            // does not draw over its surroundings.
            if (SectRect(&r, &music, &shown)) FrameRectRed(doc, &shown);
        }
    }
}
