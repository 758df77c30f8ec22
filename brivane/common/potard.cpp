/*
 * Draws a slider over a dialog item, tracks its thumb and converts between pixels and values. The
 * installer parses the slider's resource, hangs a private record on a toolbox control and puts its
 * own definition procedure in place, so that drawing, hit testing, dragging and disposal arrive as
 * messages. The record caches geometry and thumb position next to the value they were computed
 * for, and drawing and hit testing refresh the position when the control's value differs. The pure
 * functions in the middle hold the mapping and are shared by drawing, dragging and the dialog
 * calls at the end.
 */
#include "potard.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "bridial.h"
#include "drawhelpers.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"

namespace {

constexpr int32_t kPotaTag = FourCC("POTA");
// Marks that no thumb is on the screen, so the next draw has no old one to erase.
constexpr int16_t kNoPosition = -9999;
constexpr size_t kEndTextMax = 79;
// A control whose left edge lies at or past this is taken as moved out of sight and is not drawn.
constexpr int16_t kHiddenLeft = 8192;
constexpr int16_t kBold = 1;

// The record behind contrlData, owned by the control: NewPotard allocates it and the dispCntl
// message deletes it.
struct PotardDef {
    PotaResource pota;
    PotardGeometry geometry;
    std::string minText, maxText, readout;
    Rect readoutRect;
    PotardActionProc action;
    // position is the thumb's pixel offset for positionedValue; drawnPosition is the offset last
    // painted. They stay apart so that a partial redraw knows whether the old thumb must be
    // erased.
    int16_t drawnPosition, position, positionedValue;
    // Where the thumb was last painted: the area to erase when it moves, and the origin for the
    // grab distance in tracking.
    Rect thumb;
};

// Null for a control without the tag, and also after disposal, when contrlData is 0. The callers
// rely on this check before using the record.
PotardDef* Def(ControlHandle control) {
    return control && IsPotard(control) ? reinterpret_cast<PotardDef*>((**control).contrlData) : nullptr;
}

std::string Cut(const std::string& s) { return s.size() > kEndTextMax ? s.substr(0, kEndTextMax) : s; }

// Must follow every change of the control's rectangle. Setting positionedValue one below the
// minimum makes it differ from the control's value, so the next draw or hit test computes the
// position afresh.
void Recompute(ControlHandle control, PotardDef* def) {
    def->geometry = ComputePotardGeometry((**control).contrlRect, def->pota);
    def->positionedValue = static_cast<int16_t>(def->pota.minimum - 1);
}

void DrawTrackPiece(const Rect& track) {
    SetForePaletteColor(246);
    PaintRect(&track);
    ForeColor(blackColor);
    FrameRect(&track);
}

// Part 0 redraws everything; another part only moves the thumb and updates the read-out, which
// avoids flicker while dragging. Part 3 shows the held thumb. It draws in the current port, and
// puts back the text style and both colours at the end.
void DrawPotard(ControlHandle control, int16_t part) {
    PotardDef* def = Def(control);
    const Rect r = (**control).contrlRect;
    if (!def || !(**control).contrlVis || r.left >= kHiddenLeft) return;
    GrafPtr port = thePort;
    const int16_t font = port->txFont, size = port->txSize, face = port->txFace;
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    ForeColor(blackColor);
    BackColor(whiteColor);
    SetTextStyle(3, 9, 0);
    const PotardGeometry& g = def->geometry;
    const int16_t value = (**control).contrlValue;
    // The value may have been set from outside. During a drag both fields are already in step, so
    // the thumb stays on its dragged pixel.
    if (value != def->positionedValue) {
        def->position = PotardPositionOfValue(g, def->pota, value);
        def->positionedValue = value;
    }
    if (part == 0) {
        EraseRectGrey(&r);
        if (def->pota.flags & kPotaFramed) {
            PenPat(&gray);
            FrameRoundRect(&r, 6, 6);
            PenPat(&black);
        }
        DrawTrackPiece(g.track);
        if (!def->pota.label.empty()) {
            TextFace(kBold);
            if (g.horizontal) {
                MoveTo(r.left, static_cast<int16_t>(r.top + 9));
                DrawText(def->pota.label.data(), 0, static_cast<int16_t>(def->pota.label.size()));
            } else {
                for (size_t i = 0; i < def->pota.label.size(); i++) {
                    // A vertical slider stacks its label, one character every 9 pixels.
                    MoveTo(static_cast<int16_t>(r.left + 2), static_cast<int16_t>(r.top + 18 + 9 * i));
                    DrawChar(def->pota.label[i]);
                }
            }
            TextFace(0);
        }
        if (def->pota.flags & kPotaEndTexts) {
            const Rect thumb = PotardThumbRect(r, g, def->pota, def->position);
            const auto minWidth = StringWidth(def->minText.c_str()), maxWidth = StringWidth(def->maxText.c_str());
            if (g.horizontal) {
                MoveTo(r.left, static_cast<int16_t>(thumb.bottom + 7));
                DrawString(def->minText.c_str());
                MoveTo(static_cast<int16_t>(r.right - maxWidth), static_cast<int16_t>(thumb.bottom + 7));
                DrawString(def->maxText.c_str());
            } else {
                MoveTo(static_cast<int16_t>(g.track.left - maxWidth / 2), static_cast<int16_t>(r.top + 9));
                DrawString(def->maxText.c_str());
                MoveTo(static_cast<int16_t>(g.track.left - minWidth / 2), static_cast<int16_t>(r.bottom - 2));
                DrawString(def->minText.c_str());
            }
        }
        // The full redraw has already wiped the old thumb, so this keeps the block below from
        // erasing it again.
        def->drawnPosition = kNoPosition;
    }
    // Erasing the old thumb also cuts a gap in the track, so the part of the track beneath it is
    // filled again and its two long edges are redrawn. LineTo paints its end point, hence the - 1
    // on right and bottom.
    if (def->drawnPosition != def->position && def->drawnPosition != kNoPosition) {
        EraseRectGrey(&def->thumb);
        Rect under;
        if (SectRect(&def->thumb, &g.track, &under)) {
            SetForePaletteColor(246);
            PaintRect(&under);
            ForeColor(blackColor);
            if (g.horizontal) {
                MoveTo(under.left, g.track.top);
                LineTo(static_cast<int16_t>(under.right - 1), g.track.top);
                MoveTo(under.left, static_cast<int16_t>(g.track.bottom - 1));
                LineTo(static_cast<int16_t>(under.right - 1), static_cast<int16_t>(g.track.bottom - 1));
            } else {
                MoveTo(g.track.left, under.top);
                LineTo(g.track.left, static_cast<int16_t>(under.bottom - 1));
                MoveTo(static_cast<int16_t>(g.track.right - 1), under.top);
                LineTo(static_cast<int16_t>(g.track.right - 1), static_cast<int16_t>(under.bottom - 1));
            }
        }
    }
    def->drawnPosition = def->position;
    def->thumb = PotardThumbRect(r, g, def->pota, def->position);
    Rect icon = {def->thumb.top, def->thumb.left, static_cast<int16_t>(def->thumb.top + 32),
                 static_cast<int16_t>(def->thumb.left + 32)};
    // The icon is laid out at 32 by 32, but the thumb is just 7 by 16 pixels (16 by 7 when
    // vertical); the clip keeps the rest of the icon off the track.
    RgnHandle clip = ClipToRect(&def->thumb);
    // Icons 100 and 101 are the horizontal thumb, 102 and 103 the vertical one; the higher of each
    // pair is the held state.
    DrawColorIcon(&icon, static_cast<int16_t>((g.horizontal ? 100 : 102) + (part == 3 ? 1 : 0)));
    RestoreClip(clip);
    if (def->pota.flags & kPotaReadout) {
        std::string text = PotardReadout(g, def->pota, value);
        if (text != def->readout || part == 0) {
            // Erases the rectangle of the previous text before computing the new one, since a
            // shorter text would leave the ends of a longer one standing.
            EraseRectGrey(&def->readoutRect);
            def->readout = text;
            if (g.horizontal) {
                int16_t w = StringWidth(text.c_str());
                // Centred under the slider with a pixel to spare on both sides: left 10, right 110
                // and width 20 give a rectangle from 49 to 71, with the text starting at 50.
                def->readoutRect = {def->thumb.bottom, static_cast<int16_t>((r.left + r.right - w) / 2 - 1),
                                    static_cast<int16_t>(def->thumb.bottom + 9), static_cast<int16_t>((r.left + r.right + w) / 2 + 1)};
                MoveTo(static_cast<int16_t>((r.left + r.right - w) / 2), static_cast<int16_t>(def->readoutRect.bottom - 2));
                DrawString(text.c_str());
            } else {
                int16_t h = static_cast<int16_t>(9 * text.size());
                int16_t top = static_cast<int16_t>((g.track.top + g.track.bottom - h) / 2);
                def->readoutRect = {top, def->thumb.right, static_cast<int16_t>(top + h), static_cast<int16_t>(def->thumb.right + 9)};
                for (size_t i = 0; i < text.size(); i++) {
                    MoveTo(static_cast<int16_t>(def->thumb.right + 1), static_cast<int16_t>(top + 9 * (i + 1) - 1));
                    DrawChar(text[i]);
                }
            }
        }
    }
    SetTextStyle(font, size, face);
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

void TrackPotard(ControlHandle control) {
    PotardDef* def = Def(control);
    if (!def) return;
    Point mouse;
    GetMouseLocal(&mouse);
    const PotardGeometry& g = def->geometry;
    // Taken from the thumb as last drawn. In a horizontal slider it keeps the thumb from jumping
    // to the mouse: left edge 40 grabbed at 43 gives 3, and a mouse at 60 puts the edge at 57.
    const int16_t grab = g.horizontal ? static_cast<int16_t>(mouse.h - def->thumb.left)
                                      : static_cast<int16_t>(mouse.v - def->thumb.top);
    Point last = mouse;
    while (PollMouseLocal(&mouse)) {
        // Without movement nothing is recomputed, so a plain click on the thumb leaves the value
        // alone and does not call the action.
        if (mouse.h == last.h && mouse.v == last.v) continue;
        last = mouse;
        int32_t p;
        if (g.horizontal) {
            p = mouse.h - grab - g.track.left;
            p = std::min<int32_t>(p, g.track.right - g.track.left - 8);
            p = std::max<int32_t>(p, 1);
        } else {
            p = g.track.bottom - mouse.v - grab;
            p = std::min<int32_t>(p, g.track.bottom - g.track.top - 9);
            p = std::max<int32_t>(p, 0);
        }
        int16_t value = PotardValueOfPosition(g, def->pota, p);
        (**control).contrlValue = value;
        // Storing position and value together stops DrawPotard from snapping the thumb to the
        // value's own pixel. With values 0 to 3 over 90 pixels, value 1 belongs at 33, yet a thumb
        // dragged to 25 also means 1 and stays at 25.
        def->position = static_cast<int16_t>(p);
        def->positionedValue = value;
        DrawPotard(control, 3);
        // Called after each mouse movement, even when the value is unchanged, with the new value
        // already stored and drawn. The action must not dispose the control, because the loop goes
        // on using its record.
        if (def->action) def->action(control, value);
    }
    // Shows the released icon again; the thumb stays where it was dropped.
    DrawPotard(control, 1);
}

int32_t PotardDefProc(int16_t, ControlHandle control, int16_t message, intptr_t param) {
    PotardDef* def = Def(control);
    if (!def) return 0;
    switch (message) {
        case drawCntl: DrawPotard(control, static_cast<int16_t>(param & 0xFF)); return 0;
        case testCntl: {
            // The point comes packed, vertical in the high word and horizontal in the low one.
            Point p = {static_cast<int16_t>(param >> 16), static_cast<int16_t>(param & 0xFFFF)};
            const Rect thumb = GetPotardThumbRect(control);
            // Only the thumb answers; a click elsewhere on the track gives 0. Highlight values 254
            // and 255 mean an inactive control.
            return (**control).contrlHilite < 254 && PtInRect(p, &thumb) ? 1 : 0;
        }
        case calcCRgns: return 0;
        case dispCntl:
            delete def;
            (**control).contrlData = 0;
            return 0;
        case dragCntl:
            TrackPotard(control);
            // A nonzero answer tells the toolbox that the drag was handled here.
            return 1;
        default: return 0;
    }
}

}  // namespace

// Layout: label, minimum, maximum, flags byte, name count, then the names. out is written only on
// success, and bytes after the last name are not checked.
bool ParsePota(const uint8_t* data, size_t size, PotaResource* out) {
    if (!data || !out) return false;
    OrvoReader r(data, size);
    PotaResource pota;
    if (!r.pstring(&pota.label)) return false;
    pota.minimum = r.s16();
    pota.maximum = r.s16();
    pota.flags = r.u8();
    uint16_t count = r.u16();
    if (!r.ok()) return false;
    // Each name takes at least its length byte: a count beyond that is damage.
    if (count > r.remaining()) return false;
    for (uint16_t i = 0; i < count; i++) {
        std::string name;
        if (!r.pstring(&name)) return false;
        pota.names.push_back(name);
    }
    // Equal bounds are allowed. The std::clamp in NewPotard depends on this order.
    if (pota.maximum < pota.minimum) return false;
    *out = pota;
    return true;
}

PotardGeometry ComputePotardGeometry(const Rect& r, const PotaResource& pota) {
    PotardGeometry g{};
    // A square rectangle counts as vertical.
    g.horizontal = (r.bottom - r.top) < (r.right - r.left);
    // Distance from the rectangle's edge to the middle of the track, larger when a label needs
    // room. PotardThumbRect uses the same numbers, so both must change together.
    const int16_t off = pota.label.empty() ? 9 : 18;
    std::string minText, maxText;
    PotardEndTexts(pota, &minText, &maxText);
    if (g.horizontal) {
        g.track = {static_cast<int16_t>(r.top + off - 2), r.left, static_cast<int16_t>(r.top + off + 2), r.right};
        g.travel = static_cast<int16_t>(g.track.right - g.track.left - 9);
    } else {
        g.track = {static_cast<int16_t>(r.top + 2), static_cast<int16_t>(r.left + off - 2),
                   static_cast<int16_t>(r.bottom - 3), static_cast<int16_t>(r.left + off + 2)};
        // In a vertical slider the end texts stand above and below the track, which gives up 9
        // pixels for each.
        if (!maxText.empty()) g.track.top = static_cast<int16_t>(g.track.top + 9);
        if (!minText.empty()) g.track.bottom = static_cast<int16_t>(g.track.bottom - 9);
        g.travel = static_cast<int16_t>(g.track.bottom - g.track.top - 9);
    }
    // An item too small for its thumb still maps every value, onto one pixel.
    if (g.travel < 1) g.travel = 1;
    // The + 1 gives every value an equal share, the maximum included: 0 to 9 over 90 pixels is 10
    // values of 9 pixels.
    g.scale = (pota.maximum - pota.minimum + 1.0) / g.travel;
    const size_t n = pota.names.size();
    // The 0.001 keeps the maximum inside the last name. For 0 to 127 with 4 names the step is
    // about 31.76, so 127 falls at 3.999, index 3, instead of 4.
    g.step = n > 2 ? (pota.maximum - pota.minimum) / (n - 0.001) : 0;
    return g;
}

int16_t PotardPositionOfValue(const PotardGeometry& g, const PotaResource& pota, int16_t value) {
    // The half aims at the middle of the value's share: with 0 to 9 over 90 pixels, value 3 lands
    // on 31, which maps back to 3. With more values than pixels, neighbours share a pixel and the
    // way back is not exact.
    return static_cast<int16_t>(std::trunc((value - pota.minimum + 0.5) / g.scale));
}

int16_t PotardValueOfPosition(const PotardGeometry& g, const PotaResource& pota, int32_t position) {
    // At full travel the result is one past the maximum, hence the clamp: 0 to 127 over 100 pixels
    // gives 128 at position 100, cut to 127.
    double v = std::floor(position * g.scale + pota.minimum);
    if (v < pota.minimum) v = pota.minimum;
    if (v > pota.maximum) v = pota.maximum;
    return static_cast<int16_t>(v);
}

int16_t PotardNameIndex(const PotardGeometry& g, const PotaResource& pota, int16_t value) {
    const auto n = static_cast<int32_t>(pota.names.size());
    if (n == 0) return 0;
    // Equal bounds give no step: every value is the first name.
    if (g.step <= 0) return 0;
    auto i = static_cast<int32_t>(std::floor((value - pota.minimum) / g.step));
    return static_cast<int16_t>(std::clamp<int32_t>(i, 0, n - 1));
}

// A vertical position counts upwards from the track's bottom, so larger values sit higher: with
// the bottom at 100, position 0 covers 92 to 99.
Rect PotardThumbRect(const Rect& r, const PotardGeometry& g, const PotaResource& pota, int16_t position) {
    const int16_t off = pota.label.empty() ? 9 : 18;
    if (g.horizontal)
        return {static_cast<int16_t>(r.top + off - 8), static_cast<int16_t>(r.left + position),
                static_cast<int16_t>(r.top + off + 8), static_cast<int16_t>(r.left + position + 7)};
    return {static_cast<int16_t>(g.track.bottom - position - 8), static_cast<int16_t>(r.left + off - 8),
            static_cast<int16_t>(g.track.bottom - position - 1), static_cast<int16_t>(r.left + off + 8)};
}

// The first name replaces the minimum and the last one the maximum. A single name labels the
// minimum only, and the maximum stays a number.
void PotardEndTexts(const PotaResource& pota, std::string* minText, std::string* maxText) {
    minText->clear();
    maxText->clear();
    if (!(pota.flags & kPotaEndTexts)) return;
    const size_t n = pota.names.size();
    *minText = n == 0 ? std::to_string(pota.minimum) : Cut(pota.names[0]);
    *maxText = n > 1 ? Cut(pota.names[n - 1]) : std::to_string(pota.maximum);
}

std::string PotardReadout(const PotardGeometry& g, const PotaResource& pota, int16_t value) {
    // The same limit as for the step: with one or two names they serve as end texts and the
    // read-out shows the number.
    if (pota.names.size() < 3) return std::to_string(value);
    return Cut(pota.names[static_cast<size_t>(PotardNameIndex(g, pota, value))]);
}

ControlHandle InstallPotard(DialogPtr dialog, int16_t item, int16_t initialValue) {
    int16_t id = 0;
    if (!GetItemNumber(dialog, item, &id)) return nullptr;
    return NewPotard(dialog, item, initialValue, id);
}

// Until SetDItem the dialog item is untouched, so a failure leaves it as it was.
ControlHandle NewPotard(DialogPtr dialog, int16_t item, int16_t initialValue, int16_t potaId) {
    if (!dialog) return nullptr;
    Handle h = GetResource(kPotaTag, potaId);
    if (!h || !*h) return nullptr;
    PotaResource pota;
    bool parsed = ParsePota(reinterpret_cast<const uint8_t*>(*h), static_cast<size_t>(GetHandleSize(h)), &pota);
    // ParsePota has copied the strings out, so the resource is no longer needed.
    ReleaseResource(h);
    if (!parsed) return nullptr;
    int16_t type;
    Handle itemHandle;
    Rect r;
    GetDItem(dialog, item, &type, &itemHandle, &r);
    // The mask drops the item's disabled bit. An item that is already a control is refused, so a
    // second installation on the same item returns null.
    if ((type & 0x7F) != statText && (type & 0x7F) != editText && (type & 0x7F) != userItem) return nullptr;
    // Created invisible, so nothing is drawn before the record and the definition procedure are in
    // place; ShowControl comes last for that reason.
    ControlHandle control = NewControl(dialog, &r, "", false, 0, pota.minimum, pota.maximum, 0, 1);
    if (!control) return nullptr;
    auto* def = new (std::nothrow) PotardDef{};
    if (!def) {
        DisposeControl(control);
        return nullptr;
    }
    def->pota = pota;
    PotardEndTexts(pota, &def->minText, &def->maxText);
    def->drawnPosition = kNoPosition;
    (**control).contrlDefProc = PotardDefProc;
    (**control).contrlAction = kOrvoOwnAction;
    (**control).contrlData = reinterpret_cast<intptr_t>(def);
    (**control).contrlRfCon = kPotaTag;
    Recompute(control, def);
    def->position = PotardPositionOfValue(def->geometry, pota, pota.minimum);
    def->thumb = PotardThumbRect(r, def->geometry, pota, def->position);
    (**control).contrlMin = pota.minimum;
    (**control).contrlMax = pota.maximum;
    (**control).contrlValue = std::clamp(initialValue, pota.minimum, pota.maximum);
    // The text handle is given up because the control takes its place in the item. A user item's
    // handle is a drawing procedure, not memory to dispose.
    if ((type & 0x7F) != userItem && itemHandle) DisposeHandle(itemHandle);
    SetDItem(dialog, item, ctrlItem, reinterpret_cast<Handle>(control), &r);
    ShowControl(control);
    return control;
}

// The track is kept in the owner's coordinates, so it has to be recomputed after the move; the
// value does not change.
void MovePotard(ControlHandle control, int16_t h, int16_t v) {
    PotardDef* def = Def(control);
    if (!def) return;
    MoveControl(control, h, v);
    Recompute(control, def);
}

// A null action turns the callback off; a control that is no slider is ignored.
void SetPotardAction(ControlHandle control, PotardActionProc action) {
    if (PotardDef* def = Def(control)) def->action = action;
}

// The tag sits in the control's reference value, so other code must not store anything there.
bool IsPotard(ControlHandle control) { return control && (**control).contrlRfCon == kPotaTag; }

void SetPotardValue(DialogPtr dialog, int16_t item, int16_t value) {
    ControlHandle control = GetItemControl(dialog, item);
    if (!control) return ReportInternalError("potard", 3);
    SetCtlValue(control, value);
}

// On failure the error is reported and value keeps its content; value may be null.
bool GetPotardValue(DialogPtr dialog, int16_t item, int16_t* value) {
    ControlHandle control = GetItemControl(dialog, item);
    if (!control) {
        ReportInternalError("potard", 2);
        return false;
    }
    if (value) *value = GetCtlValue(control);
    return true;
}

// index counts from 0. The name comes without the 79-character cut of the read-out, bounded by
// size alone.
bool GetPotardValueName(ControlHandle control, int16_t index, char* text, size_t size) {
    PotardDef* def = Def(control);
    if (!def || index < 0 || static_cast<size_t>(index) >= def->pota.names.size()) {
        ReportInternalError("potard", 1);
        return false;
    }
    return CopyBoundedText(text, size, def->pota.names[static_cast<size_t>(index)].c_str());
}

Rect GetPotardThumbRect(ControlHandle control) {
    PotardDef* def = Def(control);
    if (!def) return Rect{};
    // The same refresh as in DrawPotard, so a hit test after a value change uses the new position
    // even before a redraw.
    if ((**control).contrlValue != def->positionedValue) {
        def->position = PotardPositionOfValue(def->geometry, def->pota, (**control).contrlValue);
        def->positionedValue = (**control).contrlValue;
    }
    return PotardThumbRect((**control).contrlRect, def->geometry, def->pota, def->position);
}
