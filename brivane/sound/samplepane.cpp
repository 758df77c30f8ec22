/*
 * Runs the part of a sound editor dialog where an instrument's samples are seen, selected, looped,
 * played and recorded. One shared gPane holds the dialog, the instrument, the current slot, the
 * view, the selection and the undo copy. InstallSamplePane ties it to a dialog, then
 * FillSamplePane makes a plain edit copy of each slot in convertedSamples. SamplePaneItem handles
 * hits and idle steps on those copies, and ReadSamplePane takes the dialog's fields and has
 * CommitEditCopies turn the copies back into rawSamples. Overlays such as caret, markers and play
 * cursor are drawn in XOR, so they must be erased before the view or their position changes.
 */
#include "samplepane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "customscroll.h"
#include "digitaldrv.h"
#include "drawhelpers.h"
#include "potard.h"
#include "preferences.h"
#include "recording.h"
#include "sampleedit.h"
#include "scvtdgit.h"
#include "services.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/events/Events.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/RegionDraw.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace {

// A zoom of 2 makes ViewShift 11, so one pixel spans 2048 frames until FitSampleView picks a zoom
// for a real sample.
constexpr int16_t kInitialZoom = 2;
// Frames per step of the scroll bar, the same least unit that SampleScrollUnit gives for short
// samples.
constexpr int32_t kInitialUnit = 8;
// A tick is a sixtieth of a second, so the caret changes about three times a second.
constexpr int32_t kBlinkTicks = 20;

// A selection of -1..-1 means neither range nor caret, and a play cursor of -1 means none is on
// the screen. Zero would be a valid frame for both, so a cleared struct is not enough.
SamplePaneState InitialPaneState() {
    SamplePaneState p{};
    p.zoom = kInitialZoom;
    p.unit = kInitialUnit;
    p.selStart = p.selEnd = -1;
    p.playCursor = -1;
    return p;
}

SamplePaneState gPane = InitialPaneState();
void (*gModifiedHook)() = nullptr;

// Gives the address of the slot's handle so that a caller can replace the copy as well as read it.
// Without an instrument the pane edits one loose sample, which answers for the current slot alone;
// another slot then gives null.
Handle* CopySlot(int16_t slot) {
    if (slot < 0 || slot >= kSampleSlots) return nullptr;
    if (gPane.instrument) return &gPane.instrument->convertedSamples[slot];
    return slot == gPane.current ? &gPane.looseSample : nullptr;
}

Handle CurrentCopy() {
    Handle* slot = CopySlot(gPane.current);
    return slot ? *slot : nullptr;
}

// The modified flag follows the same split as CopySlot: the instrument's own byte when there is
// one, otherwise the byte kept for the loose sample.
uint8_t* OwnSamplesByte() { return gPane.instrument ? &gPane.instrument->ownSamples : &gPane.looseOwnSamples; }

// The shift from frames to pixels: positive shifts frames right (several a pixel), -1 doubles.
int16_t ViewShift() { return static_cast<int16_t>(13 - std::clamp<int16_t>(gPane.zoom, 0, kMaxSampleZoom)); }

int16_t WaveWidth() { return static_cast<int16_t>(gPane.waveRect.right - gPane.waveRect.left); }

bool PaneShown() { return gPane.dialog != nullptr; }

// The bar counts units of frames, not frames, so gPane.unit must be set before this runs: 80000
// frames at unit 8 give a maximum of 10000. The stored value is pulled back when the sample has
// become shorter.
void SetScrollMaxFor(int32_t frames) {
    gPane.scrollMax = static_cast<int16_t>(std::clamp<int32_t>(frames / std::max<int32_t>(gPane.unit, 1), 0, 32767));
    gPane.scrollValue = std::clamp<int16_t>(gPane.scrollValue, 0, gPane.scrollMax);
    if (gPane.scrollBar) SetCtlMax(gPane.scrollBar, gPane.scrollMax);
}

// The control is the authority when it exists; the stored value stands in for it while the pane
// has no scroll bar.
int16_t ScrollValue() { return gPane.scrollBar ? GetCtlValue(gPane.scrollBar) : gPane.scrollValue; }

void DrawText3Lines(const Rect* itemRect, const char lines[3][96]) {
    Rect r = *itemRect;
    InsetRect(&r, 2, 2);
    EraseRectGrey(&r);
    for (int i = 0; i < 3; i++) {
        Rect line = {static_cast<int16_t>(r.top + 10 * i), r.left, static_cast<int16_t>(r.top + 10 * (i + 1)), r.right};
        // A line that would cross the bottom is left out with those after it. An item 30 pixels
        // high has 26 left after the inset and shows two lines; three need 34.
        if (line.bottom > r.bottom) break;
        DrawTextInRectGrey(lines[i], static_cast<int16_t>(std::strlen(lines[i])), &line, 0);
    }
}

void Format(char* dst, size_t size, int16_t text, std::initializer_list<int32_t> numbers) {
    const std::vector<int32_t> n(numbers);
    FormatNumberText(dst, size, GetStrText(text), n.data(), static_cast<int>(n.size()));
}

// A top key of 0 marks a slot as empty, so the placeholders that MakeEditCopies creates read as
// empty although they have a copy.
void SlotEntryText(int16_t slot, char* dst, size_t size) {
    Handle* h = CopySlot(slot);
    SampleHeader header{};
    if (h && *h && GetSampleHeader(*h, &header) && header.topKey > 0)
        Format(dst, size, kTextSlotEntry, {header.topKey});
    else
        CopyBoundedText(dst, size, GetStrText(kTextSlotEmpty));
}

void DrawPopupItem(DialogPtr dialog, int16_t item, const Rect* rect, const char* title) {
    ForeColor(blackColor);
    EraseRect(rect);
    FrameRect(rect);
    Rect inner = *rect;
    InsetRect(&inner, 1, 1);
    Rect text = inner;
    // The right 14 pixels are kept free of text for the arrow drawn afterwards.
    text.right = static_cast<int16_t>(text.right - 14);
    DrawTextInRect(title, static_cast<int16_t>(std::strlen(title)), &text, 1);
    DrawPopupArrow(rect);
    if (!IsItemEnabled(dialog, item)) GrayItem(dialog, item);
}

// Serves both as the dialog's draw procedure for these items and as the worker of RedrawPaneItem,
// which passes a null item record; the last parameter is therefore left unnamed and must not be
// relied on.
void DrawPaneUserItem(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem*) {
    char title[96];
    switch (item) {
        case kPaneEditPopup:
        case kPaneEffectsPopup:
            DrawPopupItem(dialog, item, rect, GetStrText(item == kPaneEditPopup ? kTextEditTitle : kTextEffectsTitle));
            return;
        case kPaneSamplePopup:
            SlotEntryText(gPane.current, title, sizeof title);
            DrawPopupItem(dialog, item, rect, title);
            return;
        case kPanePlay:
        case kPaneRecord:
        case kPaneLoopSwitch: {
            // The play and loop buttons take their picture from the live state, so whoever changes
            // previewing or the loop switch has to redraw the item.
            const int16_t icon = item == kPanePlay ? (gPane.preview.previewing ? 138 : 135)
                                 : item == kPaneRecord ? 143
                                 : GetPreviewLoop() ? 160
                                                    : 161;
            DrawColorIcon(rect, icon);
            if (!IsItemEnabled(dialog, item)) DimRect(rect);
            return;
        }
        case kPaneSampleInfo:
        case kPaneSelectionInfo: {
            Handle copy = CurrentCopy();
            SampleHeader h{};
            if (!copy || !GetSampleHeader(copy, &h)) {
                EraseRect(rect);
                return;
            }
            char lines[3][96];
            if (item == kPaneSampleInfo) {
                // The rate is 16.16 fixed point, and the shift leaves whole hertz.
                Format(lines[0], sizeof lines[0], kTextRateAndBits, {static_cast<int32_t>(h.rate >> 16), h.bits});
                // Bits times frames, divided by the 8192 bits of a kilobyte: 22050 frames of 16
                // bits give 352800 / 8192, shown as 43. The product is taken in 64 bits because a
                // long sample would overflow 32.
                const int64_t kb = int64_t{h.bits} * EditedFrameCount() / 8192;
                Format(lines[1], sizeof lines[1], kTextSampleSize, {static_cast<int32_t>(kb)});
                CopyBoundedText(lines[2], sizeof lines[2], *OwnSamplesByte() ? "Modifie" : "Non modifie");
            } else {
                if (gPane.selStart < gPane.selEnd)
                    Format(lines[0], sizeof lines[0], kTextSelectionRange, {gPane.selStart, gPane.selEnd});
                else
                    Format(lines[0], sizeof lines[0], kTextCaretAt, {gPane.selStart});
                if (gPane.loopStart < gPane.loopEnd)
                    Format(lines[1], sizeof lines[1], kTextLoopRange,
                           {gPane.loopStart, gPane.loopEnd, gPane.loopEnd - gPane.loopStart});
                else
                    CopyBoundedText(lines[1], sizeof lines[1], GetStrText(kTextNoLoop));
                Format(lines[2], sizeof lines[2], kTextFrameCount, {EditedFrameCount()});
            }
            DrawText3Lines(rect, lines);
            return;
        }
        case kPaneWave:
            DrawSampleWave();
            return;
        default:
            return;
    }
}

// The thumb's label: tenths of the unit steps, as the bar's value reads.
void ScrollLabel(ControlHandle control, char* buffer, size_t size, bool) {
    // With a unit of 8 and a bar value of 1000 the view starts at frame 8000, and the label reads
    // 800.
    const auto tenths = static_cast<int16_t>(int64_t{gPane.unit} * GetCtlValue(control) / 10);
    std::snprintf(buffer, size, "%d", tenths);
}

// One arrow step of scrolling: the view moved by what the bar actually moved and the strip it
// uncovered drawn.
void ScrollArrow(bool right) {
    // The cursor has to go before the scroll value changes, since erasing means drawing it again
    // at the same pixel and FrameToPixel depends on the scroll.
    ErasePlayCursor();
    const int16_t s = ViewShift();
    // The step is counted in bar units. With a unit of 8 both branches come to 128 pixels: 16 << s
    // units are 128 << s frames at 1 << s frames a pixel, and 8 units are 64 frames at two pixels
    // each.
    const int32_t delta = s >= 0 ? 16 << s : 8;
    const int16_t before = ScrollValue();
    SetSampleScroll(before + (right ? delta : -delta));
    // The bar stops at its ends, so the real movement is measured, and at an end the wave is not
    // drawn again.
    const int32_t moved = ScrollValue() - before;
    if (moved != 0) RedrawPaneItem(kPaneWave);
}

// Called by TrackControl while the mouse is held on an arrow (parts 20 and 21) or a page area (22
// and 23). A page is the width of the view turned into bar units: 400 pixels at shift 3 are 3200
// frames, or 400 units of 8.
void ScrollAction(ControlHandle, int16_t part) {
    const int16_t s = ViewShift();
    const int32_t page = s >= 0 ? (int32_t{WaveWidth()} << s) / std::max<int32_t>(gPane.unit, 1)
                                : (WaveWidth() >> 1) / std::max<int32_t>(gPane.unit, 1);
    switch (part) {
        case 20: ScrollArrow(false); break;
        case 21: ScrollArrow(true); break;
        case 22:
        case 23:
            ErasePlayCursor();
            // A page smaller than one unit divides down to 0, so at least one unit is moved.
            SetSampleScroll(ScrollValue() + (part == 22 ? -std::max(page, 1) : std::max(page, 1)));
            RedrawPaneItem(kPaneWave);
            break;
        default: break;
    }
    // Ten ticks pass between repeats, which keeps a held button from racing through the sample;
    // the idle hook runs meanwhile.
    const int32_t until = TickCount() + 10;
    while (TickCount() < until) CallModalIdleHook();
}

// XOR drawing makes this its own inverse: the same call with the same frame and view removes the
// line. A cursor more than two pixels outside the wave is not drawn, and erasing it is then
// skipped by the same test.
void DrawPlayCursorAt(int32_t frame) {
    if (!PaneShown() || frame < 0) return;
    const int16_t x = FrameToPixel(frame);
    if (x < gPane.waveRect.left - 2 || x > gPane.waveRect.right + 2) return;
    PortScope port(gPane.dialog);
    PenState pen;
    GetPenState(&pen);
    PenNormal();
    PenMode(srcXor);
    MoveTo(x, gPane.waveRect.top);
    LineTo(x, gPane.waveRect.bottom);
    SetPenState(&pen);
}

// An empty rectangle stands for no selection or a bare caret. The left side is limited to 0 and
// not to the wave's edge, so the caller must clip, as InvertSampleSelection does. One pixel is
// spared at top and bottom for the frame.
Rect SelectionRect() {
    Rect r{};
    if (gPane.selStart < 0 || gPane.selEnd <= gPane.selStart) return r;
    const int16_t right = gPane.waveRect.right;
    r.left = std::clamp<int16_t>(FrameToPixel(gPane.selStart), 0, right);
    r.right = std::clamp<int16_t>(FrameToPixel(gPane.selEnd), 0, right);
    r.top = static_cast<int16_t>(gPane.waveRect.top + 1);
    r.bottom = static_cast<int16_t>(gPane.waveRect.bottom - 1);
    return r;
}

// Draws or removes the caret, which exists just when the selection is a single frame position.
// Each XOR stroke flips caretShown, so the flag tells whether the caret is on the screen.
void ToggleCaret() {
    if (!PaneShown() || gPane.selStart < 0 || gPane.selStart != gPane.selEnd) return;
    PortScope port(gPane.dialog);
    RgnHandle saved = ClipToRect(&gPane.waveRect);
    PenState pen;
    GetPenState(&pen);
    PenNormal();
    PenMode(srcXor);
    PenSize(2, 2);
    const int16_t x = FrameToPixel(gPane.selStart);
    MoveTo(x, static_cast<int16_t>(gPane.waveRect.top + 1));
    // The pen is two pixels high and hangs below its position, so ending at bottom - 3 inks down
    // to bottom - 2 and leaves the frame line at bottom - 1 alone.
    LineTo(x, static_cast<int16_t>(gPane.waveRect.bottom - 3));
    SetPenState(&pen);
    RestoreClip(saved);
    gPane.caretShown = !gPane.caretShown;
}

// Must run before the selection moves, because ToggleCaret erases at the present selStart.
void HideCaret() {
    if (gPane.caretShown) ToggleCaret();
    // ToggleCaret leaves without touching the flag when the selection is no longer a caret, so the
    // flag is cleared here in any case.
    gPane.caretShown = false;
}

// Draws a small flag in the strip and a stem up to the wave's top, in XOR. The start's flag points
// right and the end's left, towards the loop between them. Port, clip and pen are set up by
// DrawOneMarker.
void DrawMarker(int32_t frame, bool start) {
    const int16_t x = FrameToPixel(frame);
    const Rect& s = gPane.markerStrip;
    if (!(s.left - 8 < x && x < s.right + 8)) return;
    PenMode(patXor);
    MoveTo(x, s.top);
    LineTo(static_cast<int16_t>(start ? x + 4 : x - 4), static_cast<int16_t>(s.top + 4));
    LineTo(x, static_cast<int16_t>(s.bottom + 1));
    LineTo(x, s.top);
    LineTo(x, static_cast<int16_t>(gPane.waveRect.top + 1));
}

// A toggle: called once before a loop point changes it removes the marker, and once after it draws
// the new one. An unpaired call leaves a stray marker behind.
void DrawOneMarker(bool start) {
    if (!PaneShown()) return;
    PortScope port(gPane.dialog);
    RgnHandle saved = ClipToRect(&gPane.waveRect);
    PenState pen;
    GetPenState(&pen);
    PenNormal();
    DrawMarker(start ? gPane.loopStart : gPane.loopEnd, start);
    SetPenState(&pen);
    RestoreClip(saved);
}

// The limit is the frame count itself, not the last frame, so that a selection or loop end can lie
// just after the last frame.
int32_t FrameUnderMouse(int16_t h) { return std::clamp<int32_t>(PixelToFrame(h), 0, EditedFrameCount()); }

// Past either edge of the view while dragging: one arrow step that way. True when it scrolled.
bool AutoScroll(int16_t h) {
    if (h >= gPane.waveRect.left && h < gPane.waveRect.right) return false;
    const int16_t before = ScrollValue();
    ScrollArrow(h >= gPane.waveRect.right);
    return ScrollValue() != before;
}

// Drags the loop point that lies within 7 pixels of the click. The start is tested first and wins
// when both are in reach.
void ClickMarkerStrip(Point where) {
    int16_t dragged = 0;  // 1 start, 2 end
    if (std::abs(where.h - FrameToPixel(gPane.loopStart)) <= 7)
        dragged = 1;
    else if (std::abs(where.h - FrameToPixel(gPane.loopEnd)) <= 7)
        dragged = 2;
    if (dragged) {
        Point p = where;
        // A position the mouse cannot have makes the first pass of the loop count as a movement.
        Point last = {-32768, -32768};
        bool down = true;
        while (down) {
            if (p.h != last.h || p.v != last.v) {
                // Removes the marker at its old place while the old frame is still stored; the
                // loop's last marker call draws it at the new one.
                DrawOneMarker(dragged == 1);
                (dragged == 1 ? gPane.loopStart : gPane.loopEnd) = FrameUnderMouse(p.h);
                // The mouse places the point on a whole frame, so the fraction kept beside the
                // loop end no longer applies.
                gPane.loopFraction = 0;
                // The dragged point has crossed the other and the two trade roles. With a loop of
                // 100..200 and the start dragged to 250, the end marker at 200 is removed, the
                // points become 200..250, a start marker is drawn at 200, and the drag goes on
                // with the end.
                if (gPane.loopEnd < gPane.loopStart) {
                    DrawOneMarker(dragged != 1);
                    std::swap(gPane.loopStart, gPane.loopEnd);
                    DrawOneMarker(dragged == 1);
                    dragged = static_cast<int16_t>(3 - dragged);
                }
                DrawOneMarker(dragged == 1);
                RedrawPaneItem(kPaneSelectionInfo);
                last = p;
            }
            AutoScroll(p.h);
            down = PollMouseLocal(&p);
        }
        if (gPane.loopEnd < gPane.loopStart) std::swap(gPane.loopStart, gPane.loopEnd);
        // The drag changes gPane alone; here the points reach the header of the edit copy.
        StoreLoopPoints();
    }
    MarkSampleModified();
}

// A plain click puts the caret under the mouse, and dragging stretches a range from there. The
// anchor is the end that stays still, so the drag may cross it and SetSampleSelection still
// receives the ends in order.
void ClickWave(Point where, bool shift) {
    HideCaret();
    const int32_t b = FrameUnderMouse(where.h);
    int32_t anchor = b;
    // Shift keeps one end of the present selection. With 100..200, a click at 150 anchors 100 and
    // gives 100..150, while a click at 50 anchors 200 and gives 50..200.
    if (shift && gPane.selStart >= 0) {
        if (gPane.selStart < b) {
            anchor = gPane.selStart;
            SetSampleSelection(gPane.selStart, b);
        } else {
            anchor = gPane.selEnd;
            SetSampleSelection(b, gPane.selEnd);
        }
    } else {
        SetSampleSelection(b, b);
    }
    RedrawPaneItem(kPaneWave);
    Point p = where;
    while (PollMouseLocal(&p)) {
        const int32_t d = FrameUnderMouse(p.h);
        const int32_t start = std::min(anchor, d), end = std::max(anchor, d);
        if (start != gPane.selStart || end != gPane.selEnd) {
            // The old range is inverted back before it is replaced, then the new one inverted,
            // which avoids drawing the whole wave for each movement.
            InvertSampleSelection();
            SetSampleSelection(start, end);
            InvertSampleSelection();
            RedrawPaneItem(kPaneSelectionInfo);
        }
        AutoScroll(p.h);
    }
    RedrawPaneItem(kPaneSelectionInfo);
}

void ClickScrollBar() {
    ErasePlayCursor();
    if (!gPane.scrollBar) return;
    Point p;
    GetMouseLocal(&p);
    const int16_t part = TestControl(gPane.scrollBar, p);
    // The thumb is tracked without an action, so the wave is drawn once when it is released.
    // Arrows and page areas draw as they go, through ScrollAction.
    if (part == 129) {
        TrackControl(gPane.scrollBar, p, nullptr);
        gPane.scrollValue = GetCtlValue(gPane.scrollBar);
        RedrawPaneItem(kPaneWave);
    } else if (part >= 20 && part <= 23) {
        TrackControl(gPane.scrollBar, p, ScrollAction);
        gPane.scrollValue = GetCtlValue(gPane.scrollBar);
    }
}

// The top key in the dialog is read and the slots sorted before the menu is built, so the entries
// show the key just typed.
void ChooseSlot() {
    ReadTopKeyAndSort();
    if (!PaneShown()) return;
    PortScope port(gPane.dialog);
    Rect r{};
    GetItemRect(gPane.dialog, kPaneSamplePopup, &r);
    Rect wide = r;
    wide.right = static_cast<int16_t>(wide.right + 64);
    MenuHandle menu = NewDrawnPopupMenu(&wide);
    if (!menu) return;
    char text[96];
    for (int16_t i = 0; i < kSampleSlots; i++) {
        SlotEntryText(i, text, sizeof text);
        // AppendMenu gives meaning to some characters of its text. A blank entry is added first
        // and SetItem then puts in the text as it stands.
        AppendMenu(menu, " ");
        SetItem(menu, static_cast<int16_t>(i + 1), text);
    }
    Point at = {r.top, r.left};
    LocalToGlobal(&at);
    const int32_t choice = PopUpMenuSelect(menu, at.v, at.h, 1);
    DisposeDrawnPopupMenu(menu);
    const auto n = static_cast<int16_t>(choice & 0xFFFF);
    // The high word is the menu's id and the low word the entry, counted from 1. Closing the menu
    // without a choice gives a high word of 0 and the slot stays.
    if ((choice >> 16) == kDrawnPopupMenuId && n >= 1 && n <= kSampleSlots) SelectSampleSlot(static_cast<int16_t>(n - 1));
    RedrawPaneItem(kPaneSamplePopup);
}

void ShowCurrentKeys() {
    if (!PaneShown()) return;
    SampleHeader h{};
    if (!GetSampleHeader(CurrentCopy(), &h)) return;
    SetItemNumber(gPane.dialog, kPaneTopKey, h.topKey);
    SetItemNumber(gPane.dialog, kPaneRootKey, h.rootKey);
}

// Every slot's edit copy and the placeholders made for the empty ones undone.
void DropEditCopies(Instrument* in, bool dropPlaceholders) {
    for (int16_t i = 0; i < kSampleSlots; i++) {
        SampleHeader h{};
        // A placeholder is recognised by having no frames or no top key, the same two signs by
        // which CommitEditCopies drops a slot.
        if (dropPlaceholders && in->rawSamples[i] && GetSampleHeader(in->rawSamples[i], &h) &&
            (h.frameCount == 0 || h.topKey == 0))
            DisposeHandleAndClear(&in->rawSamples[i]);
        DisposeHandleAndClear(&in->convertedSamples[i]);
    }
}

// Accepts 0 to 127, the range of MIDI keys. A bad entry is reported and its whole text selected
// for retyping, and *value is left as it was.
bool ReadKeyItem(int16_t item, int16_t message, int16_t* value) {
    int16_t n = 0;
    if (!GetItemNumber(gPane.dialog, item, &n) || n < 0 || n > 127) {
        AlertStrMessage(message);
        SelIText(gPane.dialog, item, 0, 32767);
        return false;
    }
    *value = n;
    return true;
}

}  // namespace

SamplePaneState* GetSamplePaneState() { return &gPane; }

// The preview and both handles must be given up before the state is overwritten, or their memory
// would be lost. The instrument's own copies are not touched.
void ResetSamplePane() {
    StopPanePreview();
    DisposeHandleAndClear(&gPane.undo.sample);
    DisposeHandleAndClear(&gPane.looseSample);
    gPane = InitialPaneState();
}

void SetSamplePaneModifiedHook(void (*hook)()) { gModifiedHook = hook; }

// --- The current copy ---

Handle GetEditedSample() { return CurrentCopy(); }

// The slot takes ownership of the new handle and the former copy is disposed, so pointers into the
// old sample are dead afterwards. Passing the handle already there changes nothing.
void SetEditedSample(Handle sample) {
    Handle* slot = CopySlot(gPane.current);
    if (!slot) return;
    if (*slot && *slot != sample) {
        if (gPane.preview.sample == *slot) StopPanePreview();
        DisposeHandle(*slot);
    }
    *slot = sample;
}

// The header's count is held to what the data can supply, so drawing and editing never run past
// the block: a 16-bit sample that claims 1000 frames but has 1500 bytes counts 750. Depths other
// than 8 and 16 count as 0.
int32_t EditedFrameCount() {
    Handle copy = CurrentCopy();
    SampleHeader h{};
    if (!GetSampleHeader(copy, &h) || (h.bits != 8 && h.bits != 16)) return 0;
    return std::clamp<int32_t>(h.frameCount, 0, GetSampleDataLength(copy) / (h.bits / 8));
}

void GetSampleSelection(int32_t* start, int32_t* end) {
    if (start) *start = gPane.selStart;
    if (end) *end = gPane.selEnd;
}

// Stores the range in order and within the sample, a negative end meaning no selection, and passes
// it to the preview. StartPanePreview and the loop switch call it with the unchanged selection
// just to have the preview range worked out again.
void SetSampleSelection(int32_t start, int32_t end) {
    if (start < 0 || end < 0) {
        start = end = -1;
    } else {
        const int32_t frames = EditedFrameCount();
        if (end < start) std::swap(start, end);
        start = std::clamp(start, 0, frames);
        end = std::clamp(end, start, frames);
    }
    gPane.selStart = start;
    gPane.selEnd = end;
    SampleHeader h{};
    const uint32_t sampleRate = GetSampleHeader(CurrentCopy(), &h) ? h.rate : 0;
    const uint32_t outputRate = GetDigitalOutputSettings().rate;
    auto scale = [&](int32_t f) -> int32_t {
        if (f < 0 || sampleRate == 0) return f;
        // The preview plays a copy converted to the output rate, so its frames are counted at that
        // rate: frame 1000 of a 22050 Hz sample is frame 2000 at 44100 Hz. The product needs 64
        // bits.
        return static_cast<int32_t>(std::min<int64_t>(int64_t{f} * outputRate / sampleRate, INT32_MAX));
    };
    SetPreviewRange(&gPane.preview, scale(start), scale(end));
}

// Fits the whole current sample into the view, reads its loop from the header and clears the
// selection. The unit comes first because the scroll maximum is counted in it. The wave is not
// drawn here; that is left to the caller.
void ResetSampleView() {
    const int32_t frames = EditedFrameCount();
    gPane.unit = SampleScrollUnit(frames);
    gPane.scrollValue = 0;
    SetScrollMaxFor(frames);
    if (gPane.scrollBar) SetCtlValue(gPane.scrollBar, 0);
    SampleHeader h{};
    if (GetSampleHeader(CurrentCopy(), &h)) {
        // The end is limited first, as the start is then limited by it, which keeps 0 <= start <=
        // end <= frames.
        gPane.loopEnd = std::clamp<int32_t>(SampleLoopEndFrame(h), 0, frames);
        gPane.loopStart = std::clamp<int32_t>(h.loopStart, 0, gPane.loopEnd);
        // The top byte of the header's loopEnd is a fraction of a frame and the low 24 bits the
        // frame; StoreLoopPoints packs them again.
        gPane.loopFraction = static_cast<uint8_t>(static_cast<uint32_t>(h.loopEnd) >> 24);
    } else {
        gPane.loopStart = gPane.loopEnd = 0;
        gPane.loopFraction = 0;
    }
    FitSampleView(0, frames);
    SetSampleSelection(-1, -1);
    RedrawPaneItem(kPaneSelectionInfo);
    RedrawPaneItem(kPaneSampleInfo);
}

void SelectSampleSlot(int16_t slot) {
    if (slot < 0 || slot >= kSampleSlots) return;
    // The preview belongs to the slot being left, and its cursor is worked out from the current
    // sample's rate, so it stops before the slot changes.
    StopPanePreview();
    gPane.current = slot;
    ShowCurrentKeys();
    ResetSampleView();
    RedrawPaneItem(kPaneWave);
}

// --- The view ---

int32_t SampleScrollUnit(int32_t frames) {
    // Keeps the bar's maximum within 16 bits. Up to 255999 frames the unit is 8, giving at most
    // 31999 steps; 320000 frames give q = 10, a unit of 11 and 29090 steps.
    const int32_t q = std::max<int32_t>(frames, 0) / 32000;
    return q < 7 ? 8 : q + 1;
}

int32_t FirstShownFrame() { return ScrollValue() * gPane.unit; }

// With the wave's left edge at 10, the first shown frame 800 and shift 3, frame 1000 lands on 10 +
// (200 >> 3) = 35. The limit of 32000 keeps far-off frames within a 16-bit coordinate, with room
// for the few pixels callers add.
int16_t FrameToPixel(int32_t frame) {
    const int64_t d = int64_t{frame} - FirstShownFrame();
    const int16_t s = ViewShift();
    const int64_t x = gPane.waveRect.left + (s >= 0 ? d >> s : d * 2);
    return static_cast<int16_t>(std::clamp<int64_t>(x, -32000, 32000));
}

// The inverse of FrameToPixel, giving the first frame of the pixel: in the same example pixel 35
// gives 1000, although frames 1000 to 1007 all share it. It multiplies because the distance can be
// negative.
int32_t PixelToFrame(int16_t h) {
    const int64_t d = int64_t{h} - gPane.waveRect.left;
    const int16_t s = ViewShift();
    const int64_t f = FirstShownFrame() + (s >= 0 ? d * (int64_t{1} << s) : (d >> 1));
    return static_cast<int32_t>(std::clamp<int64_t>(f, INT32_MIN, INT32_MAX));
}

void SetSampleScroll(int32_t value) {
    gPane.scrollValue = static_cast<int16_t>(std::clamp<int32_t>(value, 0, gPane.scrollMax));
    if (gPane.scrollBar) {
        SetCtlValue(gPane.scrollBar, gPane.scrollValue);
        // The value is read back so that the stored one agrees with what the control accepted.
        gPane.scrollValue = GetCtlValue(gPane.scrollBar);
    }
}

// Changes the zoom and its knob without moving the scroll or drawing; the caller does both.
void SetSampleZoom(int16_t zoom) {
    gPane.zoom = std::clamp<int16_t>(zoom, 0, kMaxSampleZoom);
    if (PaneShown() && gPane.zoomSlider) SetPotardValue(gPane.dialog, kPaneZoom, gPane.zoom);
}

// Takes the closest zoom at which the range fits the wave's width, then scrolls so that the spare
// room is shared by both sides. An empty range leaves the view as it was, and if nothing fits,
// zoom 0 is used.
void FitSampleView(int32_t start, int32_t end) {
    const int64_t len = int64_t{end} - start;
    if (len <= 0) return;
    const int64_t w = WaveWidth();
    int16_t zoom = 0;
    for (int16_t z = kMaxSampleZoom; z >= 1; z--) {
        const int64_t shown = z == kMaxSampleZoom ? len * 2 : len >> (13 - z);
        if (shown <= w) {
            zoom = z;
            break;
        }
    }
    const int64_t span = zoom == kMaxSampleZoom ? w >> 1 : w << (13 - zoom);
    // Frames 5000 to 15000 in 400 pixels give zoom 8, 32 frames a pixel. The view spans 12800
    // frames, 2800 more than needed, so it starts at 3600, which is bar value 450 with a unit of
    // 8.
    const int64_t value = (start - (span - len) / 2) / std::max<int32_t>(gPane.unit, 1);
    SetSampleZoom(zoom);
    SetSampleScroll(static_cast<int32_t>(std::clamp<int64_t>(value, -32768, 32767)));
}

// Erases and draws everything in the wave: the curve first, then selection, markers and caret on
// top. Erasing removes the overlays too, so each is drawn afresh once and the XOR pairs stay in
// step during a drag.
void DrawSampleWave() {
    if (!PaneShown()) return;
    PortScope port(gPane.dialog);
    const Rect& w = gPane.waveRect;
    if (gPane.colour) {
        BackColor(blackColor);
        EraseRect(&w);
        ForeColor(blackColor);
        FrameRect(&w);
        const RGBColor green = {0, 65535, 0};
        RGBForeColor(&green);
    } else {
        EraseRect(&w);
        FrameRect(&w);
    }
    Handle copy = CurrentCopy();
    SampleHeader h{};
    if (copy && GetSampleHeader(copy, &h) && (h.bits == 8 || h.bits == 16)) {
        const int16_t s = ViewShift();
        // One frame is taken for each pixel and those between are skipped, so the cost depends on
        // the width of the view and not on the length of the sample. When doubled, each frame
        // advances two pixels.
        const int32_t step = s >= 0 ? 1 << s : 1;
        const int16_t advance = s >= 0 ? 1 : 2;
        const int16_t baseline = static_cast<int16_t>(w.bottom - 8);
        const int32_t frames = EditedFrameCount();
        const uint8_t* data = reinterpret_cast<const uint8_t*>(*copy + kSampleHeaderSize);
        // Both depths use the same 128 pixels above the baseline. Signed 16-bit values divided by
        // 512 run from -64 to 63, and silence sits 64 up; unsigned 8-bit values are halved, and
        // silence at 128 is also 64 up.
        auto y = [&](int32_t f) -> int16_t {
            if (h.bits == 16) {
                int16_t v;
                std::memcpy(&v, data + int64_t{f} * 2, 2);
                return static_cast<int16_t>(baseline - 64 - v / 512);
            }
            return static_cast<int16_t>(baseline - data[f] / 2);
        };
        RgnHandle saved = ClipToRect(&w);
        if (!IsItemEnabled(gPane.dialog, kPaneWave)) PenPat(&gray);
        int32_t f = std::max(FirstShownFrame(), 0);
        int16_t x = w.left;
        if (f < frames) {
            MoveTo(x, y(f));
            while (f < frames && x < w.right) {
                const int16_t v = y(f);
                x = static_cast<int16_t>(x + advance);
                LineTo(x, v);
                f += step;
            }
        }
        PenNormal();
        RestoreClip(saved);
    }
    InvertSampleSelection();
    DrawLoopMarkers();
    // The background was set to black for erasing and has to go back to white, or later drawing in
    // the dialog would use it.
    if (gPane.colour) {
        BackColor(whiteColor);
        ForeColor(blackColor);
    }
    // The erased wave has taken the caret with it while the flag still says shown. Clearing the
    // flag first lets ToggleCaret draw it and set the flag again.
    if (gPane.caretShown) {
        gPane.caretShown = false;
        ToggleCaret();
    }
}

// Inverting twice restores the pixels, so the selection and view must be the same in both calls of
// a pair.
void InvertSampleSelection() {
    if (!PaneShown()) return;
    const Rect r = SelectionRect();
    if (r.right <= r.left) return;
    PortScope port(gPane.dialog);
    RgnHandle saved = ClipToRect(&gPane.waveRect);
    InvertRect(&r);
    RestoreClip(saved);
}

void DrawLoopMarkers() {
    DrawOneMarker(true);
    DrawOneMarker(false);
}

// The cursor is drawn a second time to remove it, so this must come before any change of scroll,
// zoom or slot. Calling it with no cursor is harmless.
void ErasePlayCursor() {
    if (gPane.playCursor >= 0) DrawPlayCursorAt(gPane.playCursor);
    gPane.playCursor = -1;
}

void RedrawPaneItem(int16_t item) {
    if (!PaneShown()) return;
    PortScope port(gPane.dialog);
    Rect r{};
    if (!GetItemRect(gPane.dialog, item, &r)) return;
    if (item == kPaneWave) {
        DrawSampleWave();
        return;
    }
    DrawPaneUserItem(gPane.dialog, item, &r, nullptr);
}

// Limits the points to the sample and writes them into the header of the edit copy. The
// instrument's raw sample learns of them at the commit.
void StoreLoopPoints() {
    Handle copy = CurrentCopy();
    SampleHeader h{};
    if (!GetSampleHeader(copy, &h)) return;
    const int32_t frames = EditedFrameCount();
    gPane.loopEnd = std::clamp(gPane.loopEnd, 0, frames);
    gPane.loopStart = std::clamp(gPane.loopStart, 0, gPane.loopEnd);
    h.loopStart = gPane.loopStart;
    // The fraction goes in the top byte and the frame in the low 24 bits: fraction 128 with frame
    // 4096 becomes 0x80001000.
    h.loopEnd = static_cast<int32_t>((uint32_t{gPane.loopFraction} << 24) | (static_cast<uint32_t>(gPane.loopEnd) & 0xFFFFFF));
    SetSampleHeader(copy, h);
}

// --- Undo and the modified mark ---

void MarkSampleModified() {
    uint8_t* own = OwnSamplesByte();
    // The information item is drawn again just on the first change, while the hook below is told
    // of each one.
    if (*own == 0) {
        *own = 1;
        RedrawPaneItem(kPaneSampleInfo);
    }
    if (gModifiedHook) gModifiedHook();
}

// Keeps one level of undo. It must be called before the edit, since the selection, loop and
// modified flag are taken from the present state; the caller keeps its own handle, as a duplicate
// is stored. A null sample just forgets the former undo.
void SaveSampleUndo(Handle sample) {
    DisposeHandleAndClear(&gPane.undo.sample);
    if (!sample) return;
    gPane.undo.sample = DuplicateHandle(sample);
    gPane.undo.selStart = gPane.selStart;
    gPane.undo.selEnd = gPane.selEnd;
    gPane.undo.loopStart = gPane.loopStart;
    gPane.undo.loopEnd = gPane.loopEnd;
    gPane.undo.loopFraction = gPane.loopFraction;
    gPane.undo.ownSamples = *OwnSamplesByte();
}

bool UndoSampleEdit() {
    if (!gPane.undo.sample) return false;
    Handle restored = gPane.undo.sample;
    // The handle passes from the undo record to the slot, so it is cleared here to have one owner,
    // and a second undo finds nothing.
    gPane.undo.sample = nullptr;
    SetEditedSample(restored);
    SetScrollMaxFor(EditedFrameCount());
    // The selection is limited by the current sample's length, so the restored copy has to be in
    // place first. Nothing but the button-free state is put back here; drawing is left to the
    // caller.
    SetSampleSelection(gPane.undo.selStart, gPane.undo.selEnd);
    gPane.loopStart = gPane.undo.loopStart;
    gPane.loopEnd = gPane.undo.loopEnd;
    gPane.loopFraction = gPane.undo.loopFraction;
    *OwnSamplesByte() = gPane.undo.ownSamples;
    return true;
}

// --- Preview ---

void StartPanePreview() {
    Handle copy = CurrentCopy();
    if (gPane.preview.previewing || !copy) return;
    // Set before the conversion so that the button changes at once, since a long sample takes time
    // to convert. It is taken back if the conversion fails.
    gPane.preview.previewing = true;
    RedrawPaneItem(kPanePlay);
    const DigitalOutputSettings out = GetDigitalOutputSettings();
    gPane.preview.sample = CvtBuffDugit(copy, out.bits, out.rate, kSamplePlain);
    if (gPane.preview.sample) {
        // The preview's range is worked out again for the output rate now in force, which may
        // differ from the rate when the selection was made.
        SetSampleSelection(gPane.selStart, gPane.selEnd);
        StartSamplePreview(&gPane.preview);
        gPane.preview.previewing = true;
    } else {
        gPane.preview.previewing = false;
        RedrawPaneItem(kPanePlay);
    }
}

void StopPanePreview() {
    if (!gPane.preview.previewing) return;
    // Playback ends before the converted buffer is disposed below, so the player is not left
    // reading freed memory.
    StopSamplePreview(&gPane.preview);
    gPane.preview.previewing = false;
    RedrawPaneItem(kPanePlay);
    DisposeHandleAndClear(&gPane.preview.sample);
    ErasePlayCursor();
}

// --- The dialog's side ---

bool InstallSamplePane(DialogContext* ctx) {
    if (!ctx || !ctx->dialog) return false;
    ctx->keyFilter = SamplePaneKeyFilter;
    gPane.dialog = ctx->dialog;
    // Always starts with the first slot; the instrument is attached later, by MakeEditCopies.
    gPane.current = 0;
    gPane.filled = false;
    gPane.colour = GetWindowPixelDepth(reinterpret_cast<GrafPort*>(ctx->dialog)) > 3;
    Rect r{};
    GetItemRect(gPane.dialog, kPaneScroll, &r);
    // The bar starts with the range 0..0 and receives its maximum when ResetSampleView knows the
    // sample's length.
    gPane.scrollBar = NewScrollBar(gPane.dialog, &r, 0, 0, ScrollLabel, nullptr);
    gPane.zoomSlider = InstallPotard(gPane.dialog, kPaneZoom, gPane.zoom);
    GetItemRect(gPane.dialog, kPaneWave, &gPane.waveRect);
    const Rect& w = gPane.waveRect;
    // The loop flags live in a strip 6 pixels high near the bottom of the wave, and clicks in it
    // go to the markers and not to the selection.
    gPane.markerStrip = {static_cast<int16_t>(w.bottom - 8), w.left, static_cast<int16_t>(w.bottom - 2), w.right};
    for (int16_t item : {kPaneSamplePopup, kPaneEditPopup, kPaneEffectsPopup, kPaneWave, kPaneSelectionInfo,
                         kPaneSampleInfo, kPaneRecord, kPanePlay, kPaneLoopSwitch})
        SetUserItemProc(gPane.dialog, item, DrawPaneUserItem);
    return true;
}

// Leaves a copy in each slot, empty ones included, so that any slot can be chosen and recorded
// into. Fails if the instrument is already being edited.
bool MakeEditCopies(Instrument* in) {
    if (!in) return false;
    gPane.instrument = in;
    // Slot 0 always receives a copy here, so its presence tells that editing is under way;
    // CommitEditCopies makes the opposite test.
    if (in->convertedSamples[0]) {
        AlertMessage("%s", "Deja en cours d'edition");
        return false;
    }
    const DigitalOutputSettings out = GetDigitalOutputSettings();
    for (Handle& raw : in->rawSamples) {
        if (raw) continue;
        // An empty slot gets a header without frames, at the output's depth and rate. Its top key
        // stays 0, which marks it as empty, and its root key is 60, middle C.
        raw = NewHandleClear(kSampleOverhead);
        if (!raw) return false;
        SampleHeader h{};
        h.bits = out.bits;
        h.rate = out.rate;
        h.rootKey = 60;
        SetSampleHeader(raw, h);
    }
    for (int16_t i = 0; i < kSampleSlots; i++) {
        SampleHeader h{};
        Handle raw = in->rawSamples[i];
        // Depth and rate are the sample's own, so nothing but the form of the data changes and
        // editing loses no quality.
        in->convertedSamples[i] = GetSampleHeader(raw, &h) ? CvtBuffDugit(raw, h.bits, h.rate, kSamplePlain) : nullptr;
        if (!in->convertedSamples[i]) {
            // A failure partway gives up the copies already made and the placeholders, so that the
            // instrument does not appear to be in editing.
            DropEditCopies(in, true);
            return false;
        }
    }
    return true;
}

bool FillSamplePane(Instrument* in) {
    // The order matters: samples are loaded from outside unless the instrument has its own, and
    // copies can be made just after that.
    bool ok = in && (in->ownSamples || LoadDigitalInstrument(in)) && MakeEditCopies(in);
    if (ok) {
        if (in->useCount == 0) {
            gPane.current = 0;
            ResetSampleView();
        }
        if (PaneShown()) {
            ShowCurrentKeys();
            SetItemNumber(gPane.dialog, kPaneDecay, in->decayRate);
            SetItemNumber(gPane.dialog, kPaneRelease, in->releaseRate);
            SetItemNumber(gPane.dialog, kPaneExclusive, in->exclusiveGroup);
            SetItemCheck(gPane.dialog, kPaneLoopAfterRelease, in->loopAfterRelease != 0);
        }
        gPane.filled = true;
    }
    StopPanePreview();
    if (!ok) AlertMessage("%s", "Can't edit this sound.");
    return ok;
}

// Swaps neighbours until none is out of order: top keys 60, 40, 0 become 40, 60, 0. Equal keys are
// not swapped, so it ends, and a slot with top key 0 is never moved. Raw and edit copies move
// together because they are paired by slot number.
void SortSlotsByTopKey(Instrument* in) {
    if (!in) return;
    auto top = [&](int i) {
        SampleHeader h{};
        return GetSampleHeader(in->convertedSamples[i], &h) ? h.topKey : 0;
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < kSampleSlots; i++) {
            if (!in->convertedSamples[i] || !in->convertedSamples[i + 1]) continue;
            const int a = top(i), b = top(i + 1);
            if (b > 0 && b < a) {
                std::swap(in->convertedSamples[i], in->convertedSamples[i + 1]);
                std::swap(in->rawSamples[i], in->rawSamples[i + 1]);
                swapped = true;
            }
        }
    }
}

bool ReadTopKeyAndSort() {
    if (PaneShown()) {
        int16_t key = 0;
        // A refused number ends the call before the sort, with the slots unchanged.
        if (!ReadKeyItem(kPaneTopKey, kTextTopKeyRange, &key)) return false;
        Handle copy = CurrentCopy();
        SampleHeader h{};
        if (GetSampleHeader(copy, &h) && h.topKey != key) {
            h.topKey = static_cast<uint8_t>(key);
            SetSampleHeader(copy, h);
            MarkSampleModified();
        }
    }
    SortSlotsByTopKey(gPane.instrument);
    return true;
}

// Both keys are checked before anything else is taken, so a bad root key stops the commit and
// leaves the copies in editing.
bool ReadSamplePane(Instrument* in) {
    if (!ReadTopKeyAndSort()) return false;
    int16_t root = 0;
    if (PaneShown() && !ReadKeyItem(kPaneRootKey, kTextRootKeyRange, &root)) return false;
    Handle copy = CurrentCopy();
    if (!copy || !in) return false;
    if (PaneShown()) {
        SampleHeader h{};
        if (GetSampleHeader(copy, &h) && h.rootKey != root) {
            h.rootKey = static_cast<uint8_t>(root);
            SetSampleHeader(copy, h);
            MarkSampleModified();
        }
        // A field that cannot be read or has not changed is passed over, which keeps an untouched
        // instrument from being marked as modified.
        auto take = [&](int16_t item, int16_t* field) {
            int16_t v = 0;
            if (GetItemNumber(gPane.dialog, item, &v) && v != *field) {
                *field = v;
                MarkSampleModified();
            }
        };
        take(kPaneDecay, &in->decayRate);
        take(kPaneRelease, &in->releaseRate);
        take(kPaneExclusive, &in->exclusiveGroup);
        const int16_t loop = GetItemCheck(gPane.dialog, kPaneLoopAfterRelease) ? 1 : 0;
        if (loop != (in->loopAfterRelease ? 1 : 0)) {
            in->loopAfterRelease = loop;
            MarkSampleModified();
        }
    }
    return CommitEditCopies(in);
}

// Turns the edit copies back into raw samples and ends the editing. If the instrument has no
// samples of its own, the raw slots are simply emptied, and FillSamplePane loads them again next
// time.
bool CommitEditCopies(Instrument* in) {
    if (!in || !in->convertedSamples[0]) {
        AlertMessage("%s", "Pas en cours d'edition");
        return false;
    }
    StopPanePreview();
    // Copies without frames or top key are dropped; the highest slot not dropped (an empty one
    // counts) serves every key above the others.
    bool keep[kSampleSlots] = {};
    int16_t last = -1;
    SampleHeader h{};
    for (int16_t i = 0; i < kSampleSlots; i++) {
        Handle copy = in->convertedSamples[i];
        keep[i] = copy && GetSampleHeader(copy, &h) && h.frameCount > 0 && h.topKey != 0;
        if (!copy || keep[i]) last = i;
    }
    Handle made[kSampleSlots] = {};
    if (in->ownSamples) {
        // Every replacement is made before anything is given up, so a shortage loses nothing.
        for (int16_t i = 0; i < kSampleSlots; i++) {
            if (!keep[i] || !GetSampleHeader(in->convertedSamples[i], &h)) continue;
            made[i] = CvtBuffDugit(in->convertedSamples[i], h.bits, h.rate, kSampleBigEndian16);
            // The replacements made so far are freed and the function leaves with the edit copies
            // and raw samples intact, so the commit can be tried again.
            if (!made[i]) {
                for (Handle& m : made) DisposeHandleAndClear(&m);
                return false;
            }
            if (i == last) {
                GetSampleHeader(made[i], &h);
                // Key 127 is the top of the keyboard, so no key is left without a sample.
                h.topKey = 127;
                SetSampleHeader(made[i], h);
            }
        }
    }
    for (int16_t i = 0; i < kSampleSlots; i++) {
        DisposeHandleAndClear(&in->rawSamples[i]);
        // Ownership of the new handle passes to the instrument; a slot that was not kept receives
        // null.
        in->rawSamples[i] = made[i];
    }
    // The placeholders are not looked for, because the raw slots now hold the committed result.
    DropEditCopies(in, false);
    DisposeHandleAndClear(&gPane.undo.sample);
    in->samplesLoaded = 0;
    return true;
}

// Reduces a split instrument to one sample that serves the whole keyboard. Slots with top key 0
// are not counted, and with fewer than two counted nothing is done.
void KeepMiddleSample(Instrument* in) {
    if (!in) return;
    int16_t counted[kSampleSlots];
    int16_t n = 0;
    for (int16_t i = 0; i < kSampleSlots; i++) {
        SampleHeader h{};
        if (GetSampleHeader(in->convertedSamples[i], &h) && h.topKey != 0) counted[n++] = i;
    }
    if (n < 2) return;
    // With an even number the lower of the two middle ones is taken: four slots give index 1, the
    // second; three also give the second.
    const int16_t m = counted[(n - 1) / 2];
    StopPanePreview();
    for (int16_t i = 0; i < kSampleSlots; i++)
        if (i != m) DisposeHandleAndClear(&in->convertedSamples[i]);
    if (m != 0) {
        // The sample is moved to slot 0, whose copy is also the sign of editing that
        // CommitEditCopies needs. The old slot is cleared so that two slots do not own one handle.
        in->convertedSamples[0] = in->convertedSamples[m];
        in->convertedSamples[m] = nullptr;
    }
    SampleHeader h{};
    if (GetSampleHeader(in->convertedSamples[0], &h)) {
        h.topKey = 127;
        SetSampleHeader(in->convertedSamples[0], h);
    }
    in->ownSamples = 1;
    gPane.current = 0;
    ShowCurrentKeys();
    ResetSampleView();
    RedrawPaneItem(kPaneWave);
}

bool DisposeSampleSlots(Instrument* in) {
    if (!in) return true;
    if (gPane.instrument == in) StopPanePreview();
    for (int16_t i = 0; i < kSampleSlots; i++) {
        DisposeHandleAndClear(&in->convertedSamples[i]);
        DisposeHandleAndClear(&in->rawSamples[i]);
    }
    // Without the instrument the pane falls back to its loose sample, so no later call reaches
    // into the disposed slots.
    if (gPane.instrument == in) gPane.instrument = nullptr;
    return true;
}

// Forgets the dialog and its controls without disposing them, after the preview has been stopped
// while its button can still be drawn. The edit copies stay with the instrument, to be committed
// or disposed by the caller.
bool LeaveSamplePane() {
    if (gPane.filled) StopPanePreview();
    DisposeHandleAndClear(&gPane.undo.sample);
    gPane.dialog = nullptr;
    gPane.instrument = nullptr;
    gPane.scrollBar = nullptr;
    gPane.zoomSlider = nullptr;
    gPane.filled = false;
    return true;
}

// Replaces the current slot's edit copy with a new recording. The raw slot must exist, which the
// placeholders of MakeEditCopies provide even for an empty slot.
void RecordIntoSample() {
    Instrument* in = gPane.instrument;
    Handle raw = in ? in->rawSamples[gPane.current] : nullptr;
    if (!raw) {
        ReportInternalError("sseldgit", 1);
        return;
    }
    StopPanePreview();
    Handle rec = RecordSampleDialog(raw);
    SampleHeader r{}, h{};
    if (rec && GetSampleHeader(rec, &r) && GetSampleHeader(raw, &h)) {
        h.bits = r.bits;
        h.rate = r.rate;
        SetSampleHeader(raw, h);
        SetEditedSample(CvtBuffDugit(rec, r.bits, r.rate, kSamplePlain));
        DisposeHandle(rec);
        rec = nullptr;
        Handle copy = CurrentCopy();
        SampleHeader c{};
        if (!copy || !GetSampleHeader(copy, &c)) {
            AlertStrMessage(kTextRecordingLost);
        } else {
            // An empty slot has top key 0 and would be dropped at the commit, recording and all,
            // so it is given the whole keyboard.
            if (c.topKey == 0) {
                c.topKey = 127;
                if (PaneShown()) SetItemNumber(gPane.dialog, kPaneTopKey, 127);
                RedrawPaneItem(kPaneSamplePopup);
            }
            if (gPreferences.resetSampleSettings) {
                c.rootKey = 60;
                if (PaneShown()) {
                    SetItemNumber(gPane.dialog, kPaneRootKey, 60);
                    // These go to the dialog's fields alone; ReadSamplePane later carries them
                    // into the instrument.
                    for (int16_t item : {kPaneDecay, kPaneRelease, kPaneExclusive}) SetItemNumber(gPane.dialog, item, 0);
                    SetItemCheck(gPane.dialog, kPaneLoopAfterRelease, 0);
                }
            }
            SetSampleHeader(copy, c);
            ResetSampleView();
            MarkSampleModified();
        }
    }
    if (rec) DisposeHandle(rec);
    // The recording dialog may have covered this one, so all of it is drawn again.
    if (PaneShown()) {
        PortScope port(gPane.dialog);
        InvalRect(&gPane.dialog->portRect);
        DrawDialog(gPane.dialog);
    }
}

// Expected on each turn of the dialog's loop, with an item of 0 or less when nothing was hit:
// those calls move the play cursor, notice the end of the preview and blink the caret.
void SamplePaneItem(int16_t item) {
    // The play cursor follows the preview on every step, hit or not.
    ErasePlayCursor();
    if (gPane.preview.previewing) {
        const int32_t pos = GetPreviewPosition(&gPane.preview);
        SampleHeader h{};
        const uint32_t outRate = GetDigitalOutputSettings().rate;
        if (pos >= 0 && outRate && GetSampleHeader(CurrentCopy(), &h)) {
            // The preview's position is counted at the output rate and is turned back into a frame
            // of the sample: position 2000 at 44100 Hz is frame 1000 at 22050 Hz, the reverse of
            // the scaling in SetSampleSelection.
            gPane.playCursor = static_cast<int32_t>(std::min<int64_t>(int64_t{pos} * h.rate / outRate, INT32_MAX));
            DrawPlayCursorAt(gPane.playCursor);
        }
        if (IsPreviewFinished()) StopPanePreview();
    }
    const int32_t now = TickCount();
    if (now >= gPane.nextBlink) {
        gPane.nextBlink = now + kBlinkTicks;
        ToggleCaret();
    }
    if (item <= 0) return;
    HideCaret();
    Point where{};
    if (PaneShown()) {
        PortScope port(gPane.dialog);
        GetMouseLocal(&where);
    }
    switch (item) {
        case kPaneLoopAfterRelease:
            if (PaneShown()) ToggleItemCheck(gPane.dialog, item);
            break;
        case kPaneSamplePopup: ChooseSlot(); break;
        case kPaneWave: {
            if (!PaneShown()) break;
            PortScope port(gPane.dialog);
            RgnHandle saved = ClipToRect(&gPane.waveRect);
            if (where.v >= gPane.markerStrip.top && where.v < gPane.markerStrip.bottom)
                ClickMarkerStrip(where);
            else
                ClickWave(where, IsShiftDown());
            RestoreClip(saved);
            break;
        }
        case kPaneScroll: ClickScrollBar(); break;
        case kPaneZoom: {
            int16_t zoom = gPane.zoom;
            if (PaneShown() && GetPotardValue(gPane.dialog, kPaneZoom, &zoom)) {
                // The first frame is noted and scrolled to again, so zooming by the knob keeps the
                // left edge of the view in place. The knob already shows the value, so gPane.zoom
                // is set directly.
                const int32_t first = FirstShownFrame();
                gPane.zoom = std::clamp<int16_t>(zoom, 0, kMaxSampleZoom);
                SetSampleScroll(first / std::max<int32_t>(gPane.unit, 1));
                RedrawPaneItem(kPaneWave);
            }
            break;
        }
        case kPaneEditPopup: ChooseSampleEditCommand(); break;
        case kPaneEffectsPopup: ChooseSampleEffect(); break;
        case kPanePlay:
            if (gPane.preview.previewing)
                StopPanePreview();
            else
                StartPanePreview();
            break;
        case kPaneRecord: RecordIntoSample(); break;
        case kPaneLoopSwitch:
            SetPreviewLoop(!GetPreviewLoop());
            SetSampleSelection(gPane.selStart, gPane.selEnd);
            RedrawPaneItem(kPaneLoopSwitch);
            break;
        default: break;
    }
}

// True means that the key was used up here. The space bar starts or stops the preview but is still
// passed on, and other keys without Command are left alone.
bool SamplePaneKeyFilter(DialogContext*, int16_t modifiers, uint8_t character) {
    if (!(modifiers & cmdKey)) {
        if (character == ' ') {
            if (gPane.preview.previewing)
                StopPanePreview();
            else
                StartPanePreview();
        }
        return false;
    }
    // Character 8 is Backspace, which together with Command silences the selection.
    if (character == 8) {
        SampleEditCommand(kEditSilence);
        return true;
    }
    static constexpr struct {
        uint8_t key;
        int16_t entry;
    } kKeys[] = {{'A', kEditSelectAll}, {'C', kEditCopy}, {'E', kEditSave}, {'I', kEditLoad},
                 {'R', kEditCrop},      {'V', kEditPaste}, {'X', kEditCut}, {'Z', kEditUndo}};
    // Clearing bit 5 turns a small letter into its capital, 0x61 into 0x41, so the table needs one
    // entry a command.
    const uint8_t c = character & 0xDF;
    for (const auto& k : kKeys)
        if (k.key == c) {
            SampleEditCommand(k.entry);
            return true;
        }
    return false;
}
