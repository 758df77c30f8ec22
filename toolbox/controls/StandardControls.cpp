// The button definitions (push button, check box, radio button), the one unknown procIDs get, and
// the drawing helpers the Control and Dialog Managers share: grey 3-D bevels and frames, titles.
#include <algorithm>
#include <cstring>

#include "toolbox/controls/ControlsInternal.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/system/SysError.h"
#include "toolbox/textedit/TextEdit.h"
#include "toolbox/windows/WindowsShared.h"

using orvo_controls::kBlack;
using orvo_controls::kWhite;
using orvo_controls::Line;
using orvo_controls::MakeRect;

namespace {

// Picture resource ids. DrawBox chooses one of them from the kind of button and bit 0 of its
// value.
enum : int16_t {
    kRadioSetGlyph = -9018,
    kRadioClearGlyph = -9017,
    kCheckSetGlyph = -9016,
    kCheckClearGlyph = -9015,
};

// The port's pen and colours put back when the drawing is done.
class SavedLook {
public:
    // Needs a current port. The destructor writes to whichever port is current by then, so code
    // inside the scope must not leave another one set.
    SavedLook() {
        GetPenState(&pen_);
        fg_ = thePort->fgColor;
        bk_ = thePort->bkColor;
    }
    ~SavedLook() {
        SetPenState(&pen_);
        ForeColor(fg_);
        BackColor(bk_);
    }
    // A copy would put the same look back twice, the second time over whatever had been set since.
    SavedLook(const SavedLook&) = delete;
    SavedLook& operator=(const SavedLook&) = delete;

private:
    PenState pen_;
    int32_t fg_, bk_;
};

// Hilite values from 1 up to just below kOrvoControlInactive stand for a pressed part; 0 is the
// resting state.
bool Pressed(uint8_t hilite) { return hilite != 0 && hilite < kOrvoControlInactive; }

// A control without an owner window is drawn on white.
int16_t ContentColour(const ControlRecord& c) {
    return c.contrlOwner ? orvo_windows::Peek(c.contrlOwner)->contentColour : static_cast<int16_t>(kWhite);
}

// Turns a packed point into a part code: the caller's part inside the rectangle, 0 outside. Hilite
// 254 and 255 give 0 wherever the point is, so a control in those states cannot be hit.
int32_t TestButton(const ControlRecord& c, intptr_t param, int16_t part) {
    if (c.contrlHilite > 253) return 0;
    return PtInRect(orvo_windows::UnpackPoint(param), &c.contrlRect) ? part : 0;
}

// Paints from the inside out: face, title, bevel, then the black frame. The order matters because
// the bevel covers title pixels that reach the edge of the face, and the frame closes the
// outermost pixel that the inset face leaves free.
void DrawPushButton(const ControlRecord& c) {
    const Rect& r = c.contrlRect;
    const bool pressed = c.contrlHilite != 0 && c.contrlHilite != kOrvoControlDisabled;
    SavedLook look;
    PenNormal();
    BackColor(ContentColour(c));
    Rect face = r;
    InsetRect(&face, 1, 1);
    ForeColor(pressed ? kOrvoMidGrey : kOrvoLightGrey);
    PaintRect(&face);
    {
        // The inner block ends the title font's scope before the bevel is drawn; the colours last
        // until SavedLook goes.
        orvo_controls::TitleFont font;
        ForeColor(c.contrlHilite == kOrvoControlDisabled ? kOrvoMidGrey : kBlack);
        Rect box = r;
        // A pressed title moves two pixels right and down with the face. The clip below is built
        // from the unmoved face, so a long title is cut there instead of running over the frame.
        if (pressed) OffsetRect(&box, 2, 2);
        // The text's lines are laid on the face's colour, and the pressed offset stays on the face.
        BackColor(pressed ? kOrvoMidGrey : kOrvoLightGrey);
        RgnHandle saved = NewRgn();
        RgnHandle clip = NewRgn();
        // Without a title, or when a region cannot be made, the text is left out and the rest of
        // the button is still drawn.
        if (c.contrlTitle && saved && clip) {
            GetClip(saved);
            RectRgn(clip, &face);
            // Intersecting with the clip already in force keeps the title out of areas the caller
            // had excluded. The saved clip goes back straight after the text.
            SectRgn(clip, saved, clip);
            SetClip(clip);
            OrvoDrawCentredText(c.contrlTitle, &box);
            SetClip(saved);
        }
        DisposeRgn(saved);
        DisposeRgn(clip);
        BackColor(ContentColour(c));
    }
    // The bevel is two lines thick, light above and left, dark below and right; pressing reverses
    // this. For a button of 80 by 20 at 0,0 the top lines run from x 1 to 78 at y 1 and from 1 to
    // 77 at y 2, so the ends step in and the corner looks mitred.
    ForeColor(pressed ? kOrvoDarkGrey : kWhite);
    Line(r.left + 1, r.top + 1, r.right - 2, r.top + 1);
    Line(r.left + 1, r.top + 2, r.right - 3, r.top + 2);
    Line(r.left + 1, r.top + 3, r.left + 1, r.bottom - 2);
    Line(r.left + 2, r.top + 3, r.left + 2, r.bottom - 3);
    ForeColor(pressed ? kWhite : kOrvoMidGrey);
    Line(r.left + 2, r.bottom - 2, r.right - 2, r.bottom - 2);
    Line(r.left + 3, r.bottom - 3, r.right - 2, r.bottom - 3);
    Line(r.right - 3, r.top + 3, r.right - 3, r.bottom - 4);
    Line(r.right - 2, r.top + 2, r.right - 2, r.bottom - 4);
    ForeColor(kBlack);
    FrameRect(&r);
}

// Draws a 12-pixel glyph two pixels in from the left and centred in the height, with the check box
// one pixel lower. In a control 20 high at top 0, the radio glyph spans 4 to 16 and the check box
// 5 to 17.
void DrawBox(const ControlRecord& c, bool radio) {
    const Rect& r = c.contrlRect;
    const int32_t y = r.top + (r.bottom - r.top - 12) / 2 + (radio ? 0 : 1);
    const Rect box = MakeRect(r.left + 2, y, r.left + 14, y + 12);
    SavedLook look;
    PenNormal();
    ForeColor(kBlack);
    BackColor(ContentColour(c));
    // Just the low bit counts: values 1 and 3 show as set, 0 and 2 as clear.
    const bool set = c.contrlValue & 1;
    OrvoDrawPictId(radio ? (set ? kRadioSetGlyph : kRadioClearGlyph) : (set ? kCheckSetGlyph : kCheckClearGlyph), &box);
    // The pressed look is an extra black frame one pixel inside the glyph, so it has to come after
    // the picture.
    if (Pressed(c.contrlHilite)) {
        Rect inner = box;
        InsetRect(&inner, 1, 1);
        FrameRect(&inner);
    }
    if (c.contrlHilite == kOrvoControlDisabled) {
        BackColor(kOrvoLightGrey);
        OrvoGrayRect(&box);
    }
    Rect title = r;
    title.left = static_cast<int16_t>(box.right + 4);
    BackColor(kOrvoLightGrey);
    // The strip right of the glyph is cleared even when there is no title. The title is drawn in
    // srcOr mode, which adds pixels without removing old ones.
    EraseRect(&title);
    orvo_controls::TitleFont font;
    ForeColor(c.contrlHilite == kOrvoControlDisabled ? kOrvoMidGrey : kBlack);
    if (c.contrlTitle) TETextBox(c.contrlTitle, static_cast<int32_t>(std::strlen(c.contrlTitle)), &title, teJustLeft);
}

// Shared by both kinds, which differ in the glyph alone: a hit on either answers inCheckBox.
// Messages other than draw and test need no work and return 0.
int32_t BoxDef(ControlHandle control, int16_t message, intptr_t param, bool radio) {
    const ControlRecord& c = **control;
    switch (message) {
        case drawCntl:
            if (c.contrlVis) DrawBox(c, radio);
            return 0;
        case testCntl: return TestButton(c, param, inCheckBox);
        default: return 0;
    }
}

}  // namespace

namespace orvo_controls {

// Switches the current port to the system font at its default size, plain and in srcOr mode, until
// the object goes out of scope. The same port must be current again at that moment, since the old
// values are written to thePort.
TitleFont::TitleFont() {
    font_ = thePort->txFont;
    size_ = thePort->txSize;
    face_ = thePort->txFace;
    mode_ = thePort->txMode;
    TextFont(0);
    TextSize(0);
    TextFace(0);
    TextMode(srcOr);
}

TitleFont::~TitleFont() {
    TextFont(font_);
    TextSize(size_);
    TextFace(face_);
    TextMode(mode_);
}

int32_t PushButtonDef(int16_t, ControlHandle control, int16_t message, intptr_t param) {
    const ControlRecord& c = **control;
    switch (message) {
        case drawCntl:
            // A push button is drawn when it is visible and belongs to a visible window; without
            // an owner it is skipped.
            if (c.contrlVis && c.contrlOwner && orvo_windows::Peek(c.contrlOwner)->visible) DrawPushButton(c);
            return 0;
        case testCntl: return TestButton(c, param, inButton);
        case initCntl:
        case dispCntl:
        case posCntl:
        case thumbCntl:
        case dragCntl:
        case autoTrack: return 0;
        // The messages listed above are accepted and need no work. A number outside the list is
        // reported, then answered with 0.
        default: OrvoShowSystemError("Vect : Ctrl : Bad message"); return 0;
    }
}

int32_t CheckBoxDef(int16_t, ControlHandle control, int16_t message, intptr_t param) {
    return BoxDef(control, message, param, false);
}

int32_t RadioButtonDef(int16_t, ControlHandle control, int16_t message, intptr_t param) {
    return BoxDef(control, message, param, true);
}

int32_t UndefinedDef(int16_t, ControlHandle, int16_t, intptr_t) {
    // The literal is split because a hex escape takes in every hex digit that follows, and the "f"
    // of the next word is one.
    OrvoShowSystemError("Vecteur procedure Control non d\x8e" "fini");
    return 0;
}

}  // namespace orvo_controls

// Clears the area at once and also queues it for an update, so the old contents vanish before the
// owner redraws. The port's back colour is restored before the area is invalidated.
void OrvoEraseAndInvalRect(const Rect* r) {
    if (!r || !thePort) return;
    const int32_t bk = thePort->bkColor;
    BackColor(kOrvoLightGrey);
    OrvoBeginDraw();
    EraseRect(r);
    OrvoEndDraw();
    BackColor(bk);
    InvalRect(r);
}

void OrvoDraw3DFrame(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!thePort) return;
    SavedLook look;
    PenNormal();
    // One ring is a pixel wide: up the left side and along the top in the first colour, then down
    // the right side and back along the bottom in the second.
    auto ring = [](int32_t l, int32_t t, int32_t r, int32_t b, int32_t topLeft, int32_t bottomRight) {
        ForeColor(topLeft);
        Line(l, b - 1, l, t);
        LineTo(static_cast<int16_t>(r - 1), static_cast<int16_t>(t));
        ForeColor(bottomRight);
        Line(r - 1, t + 1, r - 1, b - 1);
        LineTo(static_cast<int16_t>(l + 1), static_cast<int16_t>(b - 1));
    };
    // Three nested rings: a raised outer edge, a grey band and a sunken inner edge. For left 0 and
    // right 20, the vertical sides fall on x 0, 1, 2 and 17, 18, 19.
    ring(left, top, right, bottom, kWhite, kBlack);
    ForeColor(kOrvoMidGrey);
    const Rect grey = MakeRect(left + 1, top + 1, right - 1, bottom - 1);
    FrameRect(&grey);
    ring(left + 2, top + 2, right - 2, bottom - 2, kBlack, kWhite);
}

void OrvoDrawEditFrame(const Rect* r) {
    if (!r || !thePort) return;
    // The three rings fill exactly the three pixels added here, so with a left edge of 10 they
    // stand at 7, 8 and 9 and the text area stays free. That area is then cleared to white.
    OrvoDraw3DFrame(static_cast<int16_t>(r->left - 3), static_cast<int16_t>(r->top - 3), static_cast<int16_t>(r->right + 3),
                    static_cast<int16_t>(r->bottom + 3));
    const int32_t bk = thePort->bkColor;
    BackColor(kWhite);
    EraseRect(r);
    BackColor(bk);
}

void OrvoDrawCentredText(const char* text, const Rect* r) {
    if (!text || !r || !thePort) return;
    const auto length = static_cast<int32_t>(std::strlen(text));
    int16_t height = 0;
    int16_t widest = 0;
    // The height depends on where lines wrap, so it is measured at the width the text will be
    // drawn in.
    OrvoMeasureTextBox(text, length, static_cast<int16_t>(r->right - r->left), &height, &widest);
    // Lowered by half the room left, so the lines stand in the middle; the view keeps them inside.
    Rect dest = *r;
    // In a box 40 high, text 16 high moves down 12. Text taller than the box gets an offset of 0
    // and starts at the top, so its first lines are the ones seen.
    OffsetRect(&dest, 0, static_cast<int16_t>(std::max(0, (r->bottom - r->top - height) / 2)));
    // A temporary edit record does the wrapping and centring. If it cannot be made, nothing is
    // drawn.
    TEHandle te = TENew(&dest, r);
    if (!te) return;
    TESetText(text, length, te);
    TESetAlignment(teJustCenter, te);
    TEUpdate(r, te);
    TEDispose(te);
}

// Either pointer may be null when the caller wants one colour only.
void OrvoDefaultDialogColours(int16_t* contentColour, int16_t* fieldColour) {
    if (contentColour) *contentColour = kOrvoLightGrey;
    if (fieldColour) *fieldColour = kWhite;
}
