/*
 * Shows the desktop's pop-up menu and runs the modal dialog chosen from it. Each dialog hands
 * RunDialog three functions: one fills the items, one runs with item 0 before every wait and again
 * with the item hit, and one gets the outcome. The picture and colour dialogs can change the
 * setting while still open, so they keep its earlier value and put it back on Cancel. The audio
 * and font mode dialogs write only on OK. Scroll bar steps pass through file-level variables,
 * which TrackBar sets before each track.
 */
#include "toolbox/startup/DesktopDialogs.h"

#include <algorithm>

#include "toolbox/controls/Controls.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/Prefs.h"
#include "toolbox/windows/Windows.h"

namespace {

// Numbers repeat because each dialog has its own item list: 4 is a preview or the audio check box,
// 5 the picture bar or the first colour bar. OK and Cancel must stay 1 and 2 in all of them, as
// RunDialog ends on those.
enum : int16_t {
    kOK = 1,
    kCancel = 2,
    kDefault = 3,  // the default picture, or black
    kPreview = 4,
    kPictureBar = 5,
    kFirstColourBar = 5,
    kAudioCheck = 4,
};
constexpr int16_t kColourPage = 16;
constexpr int16_t kColourMax = 255;

// What the arrows and page parts of a bar add; set before each track.
int16_t gArrowStep = 1;
int16_t gPageStep = 1;
// Set by StepBar, so TrackBar can tell whether the action ran at all during the track.
bool gStepped = false;

// Parts without a step give 0, and so does part 0, which an action procedure gets while the mouse
// is off the part held.
int16_t StepOf(int16_t part) {
    switch (part) {
        case inUpButton: return static_cast<int16_t>(-gArrowStep);
        case inDownButton: return gArrowStep;
        case inPageUp: return static_cast<int16_t>(-gPageStep);
        case inPageDown: return gPageStep;
        default: return 0;
    }
}

// Has the fixed form of a control action procedure, with no room for an amount, hence the
// variables above.
void StepBar(ControlHandle bar, int16_t part) {
    const int16_t step = StepOf(part);
    if (!step) return;
    SetCtlValue(bar, static_cast<int16_t>(GetCtlValue(bar) + step));
    gStepped = true;
}

// A click the dialog reported on a bar item: the thumb dragged, or the value stepped while an
// arrow or a page part is held (once at least, for a click quicker than the first poll).
void TrackBar(DialogPtr dialog, ControlHandle bar, int16_t arrow, int16_t page) {
    if (!bar) return;
    Point where;
    // Local to the current port, which RunDialog made the dialog, as FindControl needs.
    GetMouse(&where);
    ControlHandle hit = nullptr;
    const int16_t part = FindControl(where, dialog, &hit);
    if (hit != bar || !part) return;
    gArrowStep = arrow;
    gPageStep = page;
    gStepped = false;
    // The thumb takes no StepBar: TrackControl drags it and sets the value itself.
    const int16_t released = TrackControl(bar, where, part == inThumb ? nullptr : StepBar);
    // TrackControl answers 0 when the mouse was let go outside the part, so a click slid off adds
    // nothing.
    if (part != inThumb && !gStepped && released == part) StepBar(bar, part);
}

// The item's rectangle made a scroll bar of value 0..max.
ControlHandle NewItemBar(DialogPtr dialog, int16_t item, int16_t value, int16_t max) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect r;
    GetDItem(dialog, item, &type, &handle, &r);
    return NewControl(dialog, &r, "", true, value, 0, max, scrollBarProc, 0);
}

Rect ItemRect(DialogPtr dialog, int16_t item) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect r{0, 0, 0, 0};
    GetDItem(dialog, item, &type, &handle, &r);
    return r;
}


// Every dialog here: made in front, run until OK or Cancel, then gone with the former port current.
template <typename Setup, typename Step, typename Finish>
void RunDialog(int16_t id, Setup setup, Step step, Finish finish) {
    GrafPtr saved = thePort;
    DialogPtr dialog = GetNewDialog(id, nullptr, reinterpret_cast<WindowPtr>(-1));
    // Without a dialog finish is not called either, so nothing is stored.
    if (!dialog) return;
    SetPort(dialog);
    setup(dialog);
    int16_t item = 0;
    do {
        // Item 0 means "about to wait": previews are drawn here, the first time before any click.
        step(dialog, 0);
        ModalDialog(nullptr, &item);
        step(dialog, item);
    } while (item != kOK && item != kCancel);
    // Must come before the disposal: finish may still read the dialog's items.
    finish(dialog, item == kOK);
    DisposDialog(dialog);
    SetPort(saved);
}

// The picture's frame, as stored: big-endian after the size word.
bool PictureFrame(PicHandle picture, Rect* frame) {
    if (!picture || !*picture) return false;
    OrvoReader r(reinterpret_cast<const uint8_t*>(*picture), static_cast<size_t>(GetHandleSize(reinterpret_cast<Handle>(picture))));
    // The size word is the picture's first two bytes; the frame follows it.
    r.skip(2);
    *frame = OrvoReadRect(r);
    // The frame is filled in before this check, so it counts only when the answer is true.
    return r.ok();
}

void DrawPicturePreview(const Rect& box, int16_t id) {
    OrvoBeginDraw();
    PicHandle picture = GetPicture(id);
    if (!picture) picture = GetPicture(kOrvoFirstDesktopPict);
    Rect frame;
    RgnHandle clip = NewRgn();
    GetClip(clip);
    // Tiles at the right and bottom may run past the box: 64 wide in a box of 100, the second ends
    // at 128 and is cut at 100.
    ClipRect(&box);
    // The order matters: frame has no value until PictureFrame succeeds. A frame of no width or
    // height would keep the loops below from advancing, so it is erased instead.
    const bool tiled = picture && PictureFrame(picture, &frame) && frame.right > frame.left && frame.bottom > frame.top;
    if (tiled) {
        const int16_t w = static_cast<int16_t>(frame.right - frame.left), h = static_cast<int16_t>(frame.bottom - frame.top);
        for (int32_t v = box.top; v < box.bottom; v += h)
            for (int32_t x = box.left; x < box.right; x += w) {
                const Rect at{static_cast<int16_t>(v), static_cast<int16_t>(x), static_cast<int16_t>(v + h),
                              static_cast<int16_t>(x + w)};
                DrawPicture(picture, &at);
            }
    } else {
        EraseRect(&box);
    }
    // The caller's clip comes back before the frame is drawn, and the frame goes last to lie over
    // the tiles.
    SetClip(clip);
    DisposeRgn(clip);
    FrameRect(&box);
    OrvoEndDraw();
}

void PaintInversionPreview(const Rect& box) {
    OrvoBeginDraw();
    const int32_t fore = thePort->fgIndex;
    // Paints with a palette entry, not a fixed colour, so the box shows what the palette holds at
    // that moment.
    thePort->fgIndex = kInversionIndex;
    PaintRect(&box);
    thePort->fgIndex = fore;
    ForeColor(blackColor);
    FrameRect(&box);
    OrvoEndDraw();
}

}  // namespace

// Counts up to the first gap: with -9996 and -9995 present and -9994 absent the answer is 2,
// whatever ids follow.
int16_t OrvoCountDesktopPictures() {
    const bool load = OrvoGetResLoad();
    SetResLoad(false);
    int16_t n = 0;
    while (n < 0x7FFF && GetResource(FourCC("PICT"), static_cast<int16_t>(kOrvoFirstDesktopPict + n))) n++;
    // Left off, later GetResource calls would get handles without their data.
    SetResLoad(load);
    return n;
}

void OrvoDesktopPopUp() {
    EventRecord peek;
    EventAvail(everyEvent, &peek);
    MenuHandle menu = GetMenu(kOrvoDesktopMenu);
    if (!menu) return;
    // -1 puts the menu in the list for pop-ups, outside the menu bar; PopUpMenuSelect needs it
    // there.
    InsertMenu(menu, -1);
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    Point m;
    OrvoGetRawMouse(&m);
    const int32_t choice = PopUpMenuSelect(menu, m.v, m.h, 1);
    DeleteMenu((**menu).menuID);
    DisposeMenu(menu);
    // Menu and port are put back before a dialog opens, so RunDialog saves the caller's port.
    SetPort(saved);
    // The low word is the item; 0, nothing chosen, falls to default.
    switch (choice & 0xFFFF) {
        case 1: OrvoChooseDesktopPicture(); break;
        case 2: OrvoChooseInvertColour(); break;
        case 3: OrvoAudioDialog(); break;
        case 4: OrvoFontModeDialog(); break;
        default: break;
    }
}

void OrvoChooseDesktopPicture() {
    const int16_t before = OrvoGetDesktopPictPref();
    const int16_t count = OrvoCountDesktopPictures();
    // shown is a resource id, the bar's value its distance from the first picture: id -9994 is
    // value 2.
    int16_t shown = before, drawn = 0;
    bool fresh = true;
    ControlHandle bar = nullptr;
    RunDialog(
        kOrvoPictureDialog,
        [&](DialogPtr dialog) {
            bar = NewItemBar(dialog, kPictureBar, static_cast<int16_t>(shown - kOrvoFirstDesktopPict),
                             static_cast<int16_t>(std::max(count - 1, 0)));
        },
        [&](DialogPtr dialog, int16_t item) {
            switch (item) {
                case 0:
                    // Redrawn only for another picture; fresh forces the first drawing, when drawn
                    // means nothing yet.
                    if (fresh || shown != drawn) DrawPicturePreview(ItemRect(dialog, kPreview), shown);
                    fresh = false;
                    drawn = shown;
                    return;
                // A click on the preview applies the picture with the dialog still open; Cancel
                // takes it back.
                case kPreview: OrvoSetDesktopPictPref(shown); return;
                case kPictureBar:
                    TrackBar(dialog, bar, 1, 1);
                    shown = static_cast<int16_t>(GetCtlValue(bar) + kOrvoFirstDesktopPict);
                    return;
                case kDefault:
                    shown = kOrvoFirstDesktopPict;
                    // The bar must follow shown, since the next track reads shown back from it.
                    SetCtlValue(bar, 0);
                    return;
                default: return;
            }
        },
        [&](DialogPtr, bool ok) { OrvoSetDesktopPictPref(ok ? shown : before); });
}

void OrvoChooseInvertColour() {
    int16_t before[3] = {0, 0, 0};
    OrvoGetInvertColorPref(&before[0], &before[1], &before[2]);
    // No bar can hold -1, so the first pass always stores.
    int16_t stored[3] = {-1, -1, -1};
    ControlHandle bars[3] = {nullptr, nullptr, nullptr};
    RunDialog(
        kOrvoInvertDialog,
        [&](DialogPtr dialog) {
            // Only the bars are clamped: a stored 300 shows as 255, yet Cancel writes back 300.
            for (int16_t i = 0; i < 3; i++)
                bars[i] = NewItemBar(dialog, static_cast<int16_t>(kFirstColourBar + i), std::clamp<int16_t>(before[i], 0, kColourMax),
                                     kColourMax);
        },
        [&](DialogPtr dialog, int16_t item) {
            if (item == 0) {
                const int16_t now[3] = {GetCtlValue(bars[0]), GetCtlValue(bars[1]), GetCtlValue(bars[2])};
                // Stored only when it changed: each store writes the INI file and rebuilds the palette.
                if (!std::equal(now, now + 3, stored)) {
                    OrvoSetInvertColorPref(now[0], now[1], now[2]);
                    std::copy(now, now + 3, stored);
                }
                // After the store, so that the box is painted with the rebuilt palette.
                PaintInversionPreview(ItemRect(dialog, kPreview));
            } else if (item == kDefault) {
                // Black; the next pass with item 0 stores it and repaints.
                for (ControlHandle bar : bars) SetCtlValue(bar, 0);
            } else if (item >= kFirstColourBar && item < kFirstColourBar + 3) {
                TrackBar(dialog, bars[item - kFirstColourBar], 1, kColourPage);
            }
        },
        [&](DialogPtr, bool ok) {
            // OK has nothing to write: the pass before the last wait already stored the bars'
            // values.
            if (!ok) OrvoSetInvertColorPref(before[0], before[1], before[2]);
        });
}

void OrvoAudioDialog() {
    int16_t flag = 1;
    OrvoGetAudioFlag(&flag);
    RunDialog(
        kOrvoAudioDialog, [&](DialogPtr dialog) { OrvoSetDItemValue(dialog, kAudioCheck, flag ? 1 : 0); },
        [&](DialogPtr dialog, int16_t item) {
            // The dialog only reports the click; the check mark is turned over here.
            if (item == kAudioCheck) OrvoSetDItemValue(dialog, kAudioCheck, OrvoGetDItemValue(dialog, kAudioCheck) ? 0 : 1);
        },
        [&](DialogPtr dialog, bool ok) {
            if (ok) OrvoWriteAudioFlag(OrvoGetDItemValue(dialog, kAudioCheck));
        });
}

void OrvoFontModeDialog() {
    // Items 6, 5 and 7 stand for modes 1, 2 and 3.
    static constexpr int16_t kModeItems[3] = {6, 5, 7};
    // A stored mode out of range shows as the nearest one, and OK then writes that: 0 becomes 1.
    int16_t mode = std::clamp<int16_t>(OrvoReadFontMode(), 1, 3);
    auto show = [&](DialogPtr dialog) {
        for (int16_t m = 1; m <= 3; m++) OrvoSetDItemValue(dialog, kModeItems[m - 1], m == mode ? 1 : 0);
    };
    RunDialog(
        kOrvoFontModeDialog, show,
        [&](DialogPtr dialog, int16_t item) {
            // Item 5 matches at m = 2, so mode 2 is kept and show turns the other two buttons off.
            for (int16_t m = 1; m <= 3; m++)
                if (item == kModeItems[m - 1]) {
                    mode = m;
                    show(dialog);
                }
        },
        [&](DialogPtr, bool ok) {
            if (ok) OrvoWriteFontMode(mode);
        });
}

