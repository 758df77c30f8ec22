// The Control Manager proper: each window's list of controls (newest first), their life, looks and
// values, and the mouse: finding the control under a point and tracking a press on it.
#include <cstring>
#include <string>

#include "toolbox/controls/ControlsInternal.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"
#include "toolbox/windows/WindowsShared.h"

using orvo_controls::CallDef;
using orvo_windows::PackPoint;
using orvo_windows::Peek;

namespace {

// The owner's port current for as long as the object lives, with or without a drawing bracket.
class OwnerPort {
public:
    // The current port is saved before anything changes. A control without an owner leaves that
    // port current. Drawing begins after the port is set, and the destructor undoes the two in
    // reverse order.
    OwnerPort(ControlHandle control, bool draw) : draw_(draw) {
        GetPort(&saved_);
        if (WindowPtr owner = (**control).contrlOwner) SetPort(owner);
        if (draw_) OrvoBeginDraw();
    }
    ~OwnerPort() {
        if (draw_) OrvoEndDraw();
        SetPort(saved_);
    }
    OwnerPort(const OwnerPort&) = delete;
    OwnerPort& operator=(const OwnerPort&) = delete;

private:
    GrafPtr saved_ = nullptr;
    bool draw_;
};

// The control's own visibility is not tested here; that is left to the callers and the definition.
// Part 0 asks for the whole control.
void DrawPart(ControlHandle control, int16_t part) {
    // A record made by hand, with no window, has nowhere to be drawn.
    if (!(**control).contrlOwner) return;
    OwnerPort port(control, true);
    CallDef(control, drawCntl, part);
}

// Tells of the window alone, not of the control's contrlVis.
bool OwnerVisible(ControlHandle control) {
    WindowPtr owner = (**control).contrlOwner;
    return owner && Peek(owner)->visible;
}

// A null title becomes an empty string in a block of its own, so a null result means one thing
// only: memory ran out. The caller owns the block.
char* CopyTitle(const char* title) {
    const size_t n = title ? std::strlen(title) : 0;
    char* copy = NewPtr(static_cast<Size>(n + 1));
    if (copy) {
        if (n) std::memcpy(copy, title, n);
        copy[n] = 0;
    }
    return copy;
}

// An unknown procID still gets a definition, so a control made by NewControl has one to call.
ControlDefProcPtr DefFor(int16_t procID) {
    switch (procID) {
        case pushButProc: return orvo_controls::PushButtonDef;
        case checkBoxProc: return orvo_controls::CheckBoxDef;
        case radioButProc: return orvo_controls::RadioButtonDef;
        case scrollBarProc: return orvo_controls::ScrollBarDef;
        default: return orvo_controls::UndefinedDef;
    }
}

// Takes the control out of the window's list; false when it is not there.
bool Unlink(WindowPtr window, ControlHandle control) {
    if (!window) return false;
    // link points at the field that holds the handle, either the window's list head or the
    // previous record's nextControl, so removing the first control needs no special case.
    for (ControlHandle* link = &Peek(window)->controlList; *link; link = &(***link).nextControl) {
        if (*link == control) {
            *link = (**control).nextControl;
            (**control).nextControl = nullptr;
            return true;
        }
    }
    return false;
}

// The definition hears of the disposal first, while the record and its title still exist. The
// control must already be out of its window's list, or the list would lead to a freed record.
void Release(ControlHandle control) {
    CallDef(control, dispCntl, 0);
    DisposePtr((**control).contrlTitle);
    DisposeHandle(reinterpret_cast<Handle>(control));
}

// Erases and invalidates the visible control's rectangle before it changes; draws it after.
template <typename Change>
void Relocate(ControlHandle control, Change change) {
    GrafPtr saved;
    GetPort(&saved);
    // The rectangle is local to the owner, so erasing and validating need the owner's port.
    if (WindowPtr owner = (**control).contrlOwner) SetPort(owner);
    const bool visible = (**control).contrlVis != 0;
    if (visible) OrvoEraseAndInvalRect(&(**control).contrlRect);
    change((**control).contrlRect);
    if (visible) {
        // The new place is drawn at once, so it is taken out of the update region. The parts of
        // the old place outside it stay invalid for the window's next update.
        ValidRect(&(**control).contrlRect);
        DrawPart(control, 0);
    }
    SetPort(saved);
}

// Used after a change of value or range. A window that is not visible keeps the new numbers and
// draws nothing.
void DrawIndicator(ControlHandle control) {
    if (OwnerVisible(control)) DrawPart(control, inThumb);
}

}  // namespace

namespace orvo_controls {

// The variation code passed is 0. Without a definition the answer is 0, which TestControl's
// callers read as no part and TrackControl as a drag not handled.
int32_t CallDef(ControlHandle control, int16_t message, intptr_t param) {
    ControlDefProcPtr def = (**control).contrlDefProc;
    return def ? def(0, control, message, param) : 0;
}

}  // namespace orvo_controls

// --- Life ---

ControlHandle NewControl(WindowPtr window, const Rect* bounds, const char* title, Boolean visible, int16_t value,
                         int16_t min, int16_t max, int16_t procID, int32_t refCon) {
    if (!window || !bounds) return nullptr;
    // Cleared memory gives the fields not set below their start: normal highlighting, no action
    // procedure and no data.
    auto control = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
    if (!control) return nullptr;
    char* copy = CopyTitle(title);
    if (!copy) {
        // Nothing is linked yet, so a failed title leaves the window's list as it was.
        DisposeHandle(reinterpret_cast<Handle>(control));
        return nullptr;
    }
    ControlRecord& c = **control;
    c.contrlRect = *bounds;
    c.contrlTitle = copy;
    c.contrlVis = visible ? 255 : 0;
    // Stored as given; the clamping to min and max is done by SetCtlValue.
    c.contrlValue = value;
    c.contrlMin = min;
    c.contrlMax = max;
    c.contrlRfCon = refCon;
    c.contrlOwner = window;
    c.procID = procID;
    c.contrlDefProc = DefFor(procID);
    // Linked at the head, which makes the list newest first, and FindControl asks the newest
    // control first.
    c.nextControl = Peek(window)->controlList;
    Peek(window)->controlList = control;
    if (visible && Peek(window)->visible) DrawPart(control, 0);
    return control;
}

// Freed only after it has been unlinked. A control missing from its owner's list, or one with no
// owner, is reported and kept.
void DisposeControl(ControlHandle control) {
    if (!control) return;
    if (!Unlink((**control).contrlOwner, control)) {
        OrvoShowSystemError("DISPOSECONTROL: Controle non trouv\x8e associ\x8e \x88 la fenetre ");
        return;
    }
    Release(control);
}

void KillControls(WindowPtr window) {
    if (!window) return;
    // Straight from the window's list: a control whose owner field disagrees still goes.
    while (ControlHandle control = Peek(window)->controlList) {
        // The head moves on before the release, so the window's list does not point at a freed
        // record while the definition runs.
        Peek(window)->controlList = (**control).nextControl;
        Release(control);
    }
}

// --- Looks ---

void SetCTitle(ControlHandle control, const char* title) {
    if (!control) return;
    DisposePtr((**control).contrlTitle);
    (**control).contrlTitle = CopyTitle(title);
    // A failed copy leaves the title null and nothing is redrawn. A null argument is different: it
    // gives an empty title, which is drawn.
    if ((**control).contrlTitle) DrawPart(control, 0);
}

void ShowControl(ControlHandle control) {
    // The flag must be set before the drawing, since a definition may skip hidden controls, as the
    // scroll bar's does.
    if (!control || (**control).contrlVis) return;
    (**control).contrlVis = 255;
    DrawPart(control, 0);
}

void HideControl(ControlHandle control) {
    if (!control || !(**control).contrlVis) return;
    (**control).contrlVis = 0;
    // The port is needed because the rectangle is local to the owner. Invalidating it lets the
    // next update repaint what lay beneath.
    OwnerPort port(control, false);
    OrvoEraseAndInvalRect(&(**control).contrlRect);
}

void Draw1Control(ControlHandle control) {
    if (control && (**control).contrlVis) DrawPart(control, 0);
}

void DrawControls(WindowPtr window) {
    // The window's visible region as the limit: controls wholly outside it are skipped.
    if (window) UpdtControl(window, window->visRgn);
}

void UpdtControl(WindowPtr window, RgnHandle region) {
    if (!window || !region) return;
    for (ControlHandle c = Peek(window)->controlList; c; c = (**c).nextControl)
        if ((**c).contrlVis && RectInRgn(&(**c).contrlRect, region)) DrawPart(c, 0);
}

void HiliteControl(ControlHandle control, int16_t state) {
    // The state is compared and kept as one byte, so -1 means 255. An unchanged state returns here
    // without a redraw.
    if (!control || (**control).contrlHilite == static_cast<uint8_t>(state)) return;
    (**control).contrlHilite = static_cast<uint8_t>(state);
    // The state doubles as the part to draw. In a scroll bar, 20 redraws just the first arrow,
    // while 0 or 255 names no single part and redraws everything.
    DrawPart(control, static_cast<int16_t>(static_cast<uint8_t>(state)));
}

void MoveControl(ControlHandle control, int16_t h, int16_t v) {
    if (!control) return;
    // The shift is the distance from the old corner, so the size is kept: with left at 10, an h of
    // 25 shifts by 15.
    Relocate(control, [h, v](Rect& r) { OffsetRect(&r, static_cast<int16_t>(h - r.left), static_cast<int16_t>(v - r.top)); });
}

void SizeControl(ControlHandle control, int16_t width, int16_t height) {
    if (!control) return;
    const Rect& r = (**control).contrlRect;
    // The same size returns early, which avoids a needless erase and redraw.
    if (r.right - r.left == width && r.bottom - r.top == height) return;
    Relocate(control, [width, height](Rect& rect) {
        rect.right = static_cast<int16_t>(rect.left + width);
        rect.bottom = static_cast<int16_t>(rect.top + height);
    });
}

// --- Values ---

void SetCtlValue(ControlHandle control, int16_t value) {
    if (!control) return OrvoShowSystemError("SETCTLVALUE erreur");
    ControlRecord& c = **control;
    // Max is applied first and min last, so min wins when the range is reversed: with min 10 and
    // max 5, a value of 7 drops to 5 and then rises to 10.
    if (value > c.contrlMax) value = c.contrlMax;
    if (value < c.contrlMin) value = c.contrlMin;
    c.contrlValue = value;
    DrawIndicator(control);
}

void SetCtlMin(ControlHandle control, int16_t min) {
    if (!control) return OrvoShowSystemError("SETCTLMIN erreur");
    ControlRecord& c = **control;
    c.contrlMin = min;
    // Only a value below the new floor moves; one above max stays where it was.
    if (c.contrlValue < min) c.contrlValue = min;
    // Redrawn even when the value did not move, because the indicator's place depends on the range
    // as well.
    DrawIndicator(control);
}

void SetCtlMax(ControlHandle control, int16_t max) {
    if (!control) return OrvoShowSystemError("SETCTLMAX erreur");
    ControlRecord& c = **control;
    c.contrlMax = max;
    // With a value of 30, a new max of 20 leaves 20; a value already within it is untouched.
    if (c.contrlValue > max) c.contrlValue = max;
    DrawIndicator(control);
}

// A null control reads as 0, which looks the same as a stored 0.
int16_t GetCtlValue(ControlHandle control) { return control ? (**control).contrlValue : 0; }
int16_t GetCtlMax(ControlHandle control) { return control ? (**control).contrlMax : 0; }
int32_t GetCRefCon(ControlHandle control) { return control ? (**control).contrlRfCon : 0; }

void SetCRefCon(ControlHandle control, int32_t refCon) {
    if (control) (**control).contrlRfCon = refCon;
}

ControlActionProcPtr GetCtlAction(ControlHandle control) { return control ? (**control).contrlAction : nullptr; }

// The procedure kept here runs only when TrackControl is called with kOrvoOwnAction.
void SetCtlAction(ControlHandle control, ControlActionProcPtr action) {
    if (control) (**control).contrlAction = action;
}

// --- The mouse ---

int16_t TestControl(ControlHandle control, Point where) {
    if (!control) return 0;
    return static_cast<int16_t>(CallDef(control, testCntl, PackPoint(where)));
}

int16_t FindControl(Point where, WindowPtr window, ControlHandle* control) {
    // Reset first, so every return without a hit leaves the caller with null. The caller may pass
    // null when only the part matters.
    if (control) *control = nullptr;
    if (!window) return 0;
    for (ControlHandle c = Peek(window)->controlList; c; c = (**c).nextControl) {
        if (const int16_t part = TestControl(c, where)) {
            if (control) *control = c;
            return part;
        }
    }
    return 0;
}

int16_t TrackControl(ControlHandle control, Point start, ControlActionProcPtr action) {
    // 254 and 255, inactive and disabled, do not respond to the mouse.
    if (!control || (**control).contrlHilite > 253) return 0;
    OwnerPort port(control, false);
    // Stands as the result when the definition does the whole drag itself, as for a scroll bar's
    // thumb; the loop below is then skipped.
    int16_t last = TestControl(control, start);
    if (CallDef(control, dragCntl, PackPoint(start)) == 0) {
        // If contrlAction itself holds kOrvoOwnAction, the value survives this line, and the
        // definition gets autoTrack messages instead of a procedure being called.
        if (action == kOrvoOwnAction) action = (**control).contrlAction;
        int16_t first = -1;
        bool under = false;
        for (;;) {
            if (DragHook) DragHook();  // the application's playback goes on while the button is held
            Point mouse;
            const bool down = orvo_windows::PollMouse(&mouse);
            GlobalToLocal(&mouse);
            const int16_t part = TestControl(control, mouse);
            // The pressed part is the one found by the first poll, not the one under start.
            if (first < 0) first = part;
            if (part == 0 || part == first) {
                last = part;
                // Highlighting changes only when the mouse enters or leaves the part, not on every
                // pass.
                if ((part != 0) != under) {
                    under = part != 0;
                    HiliteControl(control, under ? part : 0);
                }
                // The pass that sees the button released updates the result but calls no action.
                // While the button is held off the part, the action still runs, with part 0.
                if (down) {
                    if (action == kOrvoOwnAction) CallDef(control, autoTrack, part);
                    else if (action) action(control, part);
                }
            } else {
                // Another part of the control under the mouse: this pass does not count.
                last = 0;
            }
            // Tested at the end, so even a very quick click gets one full pass.
            if (!down) break;
        }
    }
    // An offset of 0 leaves a scroll bar's value alone and redraws its thumb.
    CallDef(control, posCntl, 0);
    HiliteControl(control, 0);
    return last;
}
