/*
 * Draws and runs the mixer window, with its state kept in gMixer. CreateMixer hands the callbacks
 * to the floating windows; LayoutMixer picks the document, resets the meters, sizes the window and
 * redraws it, and is reached from opening, updating and idling. Idling keeps the window live: it
 * lays out again when the front score or its staff count has changed, then steps the meters and
 * the measure read-out. Rows are not stored: RowStaves works them out at each use, and a row's
 * index there is also its index in gMixer.meters. Knob drags write straight into the instrument
 * that drawing reads.
 */
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "application.h"
#include "bridial.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "palettes.h"
#include "score.h"
#include "sclesol.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sinstrum.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/textedit/TextEdit.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr int16_t kRowsItem = 2;
constexpr int16_t kHeaderItem = 3;
constexpr int16_t kWidth = 178;
constexpr int16_t kRowHeight = 13;
constexpr int16_t kStripHeight = 10;
constexpr int16_t kAppFont = 3;
constexpr int16_t kNameRight = 48;
// The knobs stand side by side: volume covers 48 to 60 from the row's left and pan 61 to 73, which
// leaves the outermost left bar, at 77, clear.
constexpr int16_t kVolumeLeft = 48;
constexpr int16_t kPanLeft = 61;
constexpr int16_t kKnobSide = 13;
constexpr int16_t kKnobStep = 14;  // the knob picture's images lie this far apart
constexpr int16_t kKnobImages = 36;
constexpr int16_t kBars = 16;
// A channel whose peak is older than this is forced to zero; falling 2 a tick, a peak of 254 would
// just have got there by itself.
constexpr int32_t kPeakTicks = 127;

constexpr RGBColor kPanel = {20000, 20000, 20000};
constexpr RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kReadout = {0, 0xFFFF, 0x8000};

struct Meter {
    MeterChannel left;
    MeterChannel right;
};

struct MixerState {
    Document* document = nullptr;
    // Counts all the part's staves, with or without a row, so that IdleMixer can compare it
    // directly with the part's own count.
    int16_t staffCount = -1;
    // LayoutMixer measures it from the header item; the 12 stands only until then.
    int16_t headerHeight = 12;
    std::vector<Meter> meters;
    // The measure number on display; 0 means the box is blank, -1 that it must be drawn again
    // whatever it held.
    int16_t lastReadout = -1;
    Rect readoutBox{};
    PicHandle knob = nullptr;
    Rect knobFrame{};
};
MixerState gMixer;

// Nil when the mixer is missing or closed: LayoutMixer then still records the document and resets
// the meters, while IdleMixer does nothing.
DialogPtr MixerDialog() {
    FloatingWindow* f = FindFloatingWindow(kFloatMixer);
    return f && f->isOpen ? reinterpret_cast<DialogPtr>(&f->dialog) : nullptr;
}

bool HasRow(PorteeHandle staff) {
    const int16_t kind = (**staff).kind;
    return kind == kPorteeTreble || kind == kPorteeBass || kind == kPorteeDrum || kind == kPorteeAlto ||
           kind == kPorteeTenor;
}

// The staves with a row, in staff order.
std::vector<PorteeHandle> RowStaves() {
    std::vector<PorteeHandle> rows;
    if (!gMixer.document || !gMixer.document->currentPart) return rows;
    PartHandle part = gMixer.document->currentPart;
    // Nil entries and staves of other kinds are passed over, so a row's number can be lower than
    // its staff's index in the part.
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (PorteeHandle staff = (**part).staves[i]; staff && HasRow(staff)) rows.push_back(staff);
    return rows;
}

Rect ItemBox(DialogPtr dialog, int16_t item) {
    Rect r{};
    GetItemRect(dialog, item, &r);
    return r;
}

// Reads the item's type and handle first and writes them back, so that only the rectangle changes.
void SetItemBox(DialogPtr dialog, int16_t item, const Rect& r) {
    int16_t type = 0;
    Handle handle = nullptr;
    Rect old{};
    GetDItem(dialog, item, &type, &handle, &old);
    SetDItem(dialog, item, type, handle, &r);
}

// Rows are 13 high from the top of the rows item: with that top at 22, row 2 runs from 48 to 61.
Rect RowBox(DialogPtr dialog, size_t row) {
    const Rect area = ItemBox(dialog, kRowsItem);
    const auto top = static_cast<int16_t>(area.top + kRowHeight * static_cast<int32_t>(row));
    return Rect{top, area.left, static_cast<int16_t>(top + kRowHeight), area.right};
}

Rect KnobBox(const Rect& row, int16_t left) {
    return Rect{row.top, static_cast<int16_t>(row.left + left), static_cast<int16_t>(row.top + kKnobSide),
                static_cast<int16_t>(row.left + left + kKnobSide)};
}

Instrument* InstrumentOf(PorteeHandle staff) {
    if (!gMixer.document || !gMixer.document->currentPart) return nullptr;
    return GetAllocatedInstrument(gMixer.document->currentPart, (**staff).instrument);
}

int16_t VolumeOf(PorteeHandle staff) {
    const Instrument* in = InstrumentOf(staff);
    // Without an instrument the knob stands in the middle; with one whose volume is switched off
    // it stands at full. PanOf gives the middle in both cases.
    if (!in) return 64;
    return in->volumeOn ? static_cast<int16_t>(std::clamp<int16_t>(in->volume, 0, 127)) : 127;
}

int16_t PanOf(PorteeHandle staff) {
    const Instrument* in = InstrumentOf(staff);
    if (!in) return 64;
    return in->panOn ? static_cast<int16_t>(std::clamp<int16_t>(in->pan, 0, 127)) : 64;
}

// The picture's frame, big-endian in its data after the size.
bool LoadKnob() {
    // The picture is kept between drawings, but a handle whose master pointer has become nil is
    // fetched again.
    if (gMixer.knob && *gMixer.knob) return true;
    gMixer.knob = GetPicture(kMixerKnobPicture);
    // The size and the four words of the frame take 10 bytes; anything shorter would be read past
    // its end below.
    if (!gMixer.knob || !*gMixer.knob || GetHandleSize(reinterpret_cast<Handle>(gMixer.knob)) < 10) {
        gMixer.knob = nullptr;
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(*gMixer.knob);
    auto word = [bytes](int at) { return static_cast<int16_t>((bytes[at] << 8) | bytes[at + 1]); };
    gMixer.knobFrame = Rect{word(2), word(4), word(6), word(8)};
    return true;
}

void DrawKnob(const Rect& box, int16_t value) {
    if (!LoadKnob()) return;
    // Spreads 0 to 127 over images 0 to 35: 127 gives 35, and 64 gives 64 * 35 / 127 = 17.
    const int16_t k = static_cast<int16_t>(std::clamp<int32_t>(value, 0, 127) * (kKnobImages - 1) / 127);
    RgnHandle saved = ClipToRect(&box);
    Rect frame = gMixer.knobFrame;
    // The whole strip of images is slid left until image k lies in the box, 238 pixels for image
    // 17; the clip set above hides the others.
    OffsetRect(&frame, static_cast<int16_t>(box.left - frame.left - kKnobStep * k),
               static_cast<int16_t>(box.top - frame.top));
    RGBBackColor(&kWhite);
    RGBForeColor(&kBlack);
    DrawPicture(gMixer.knob, &frame);
    RestoreClip(saved);
}

RGBColor BarColour(int16_t i) {
    // The first 13 bars keep full green while red rises by 5000 a bar, from green at 0 to yellow
    // at 12. Bars 13 to 15 then lose green and turn towards red.
    if (i <= 12) return RGBColor{static_cast<uint16_t>(5000 * i), 0xFFFF, 0};
    constexpr uint16_t kGreens[] = {45535, 25535, 5535};
    return RGBColor{60000, kGreens[std::min<int16_t>(i, 15) - 13], 0};
}

void DrawBars(const Rect& row, bool leftSide, int16_t shown) {
    // Dividing by 241 keeps the last bar for levels of 241 and up: 240 lights 15 bars, 120 lights
    // 7.
    const int16_t lit = static_cast<int16_t>(int32_t{shown} * kBars / 241);
    for (int16_t i = 0; i < kBars; i++) {
        // Both sides grow outwards from the middle of the meter: left bars go from 122 down to 77,
        // right ones from 128 up to 173.
        const int16_t x = static_cast<int16_t>(row.left + (leftSide ? 122 - 3 * i : 128 + 3 * i));
        const Rect bar = {static_cast<int16_t>(row.top + 1), x, static_cast<int16_t>(row.bottom - 1),
                          static_cast<int16_t>(x + 2)};
        // Unlit bars are painted too, so a falling meter needs no erasing first.
        const RGBColor colour = i < lit ? BarColour(i) : kBlack;
        RGBForeColor(&colour);
        PaintRect(&bar);
    }
    RGBForeColor(&kBlack);
}

// level -1: drawn again as they stand.
void DrawMeters(DialogPtr dialog, size_t row, int16_t level, int16_t pan) {
    // The meters are resized only by LayoutMixer, whereas rows are counted afresh at each drawing,
    // so a row may have no meter yet.
    if (row >= gMixer.meters.size()) return;
    Meter& m = gMixer.meters[row];
    if (level >= 0) {
        int16_t left = 0, right = 0;
        MeterLevels(level, pan, &left, &right);
        const int16_t wasLeft = m.left.shown, wasRight = m.right.shown;
        const int32_t now = TickCount();
        StepMeterChannel(&m.left, left, now);
        StepMeterChannel(&m.right, right, now);
        // Idling comes here over and over; bars that did not change are not painted again.
        if (m.left.shown == wasLeft && m.right.shown == wasRight) return;
    }
    const Rect box = RowBox(dialog, row);
    DrawBars(box, true, m.left.shown);
    DrawBars(box, false, m.right.shown);
}

void DrawRow(DialogPtr dialog, size_t row, PorteeHandle staff) {
    const Rect box = RowBox(dialog, row);
    RGBBackColor(&kPanel);
    EraseRect(&box);
    const Rect name = {box.top, box.left, box.bottom, static_cast<int16_t>(box.left + kNameRight)};
    RgnHandle saved = ClipToRect(&name);
    RGBForeColor(&kWhite);
    MoveTo(static_cast<int16_t>(box.left + 1), static_cast<int16_t>(box.bottom - 3));
    // The name is drawn from a local copy with its last byte forced to zero, so the string ends
    // even if the field is full, and nothing points into the staff's block while drawing.
    char text[sizeof(Portee::name)];
    std::memcpy(text, (**staff).name, sizeof text);
    text[sizeof text - 1] = 0;
    DrawString(text);
    RestoreClip(saved);
    DrawKnob(KnobBox(box, kVolumeLeft), VolumeOf(staff));
    DrawKnob(KnobBox(box, kPanLeft), PanOf(staff));
    // DrawKnob leaves the background white.
    RGBBackColor(&kPanel);
    DrawMeters(dialog, row, -1, 0);
}

void DrawRows(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
    TextFont(kAppFont);
    TextSize(9);
    const Rect area = ItemBox(dialog, kRowsItem);
    RGBBackColor(&kPanel);
    if (!gMixer.document) {
        EraseRect(&area);
    } else {
        // The rows item is one header height taller than its rows. Each row erases itself, so only
        // this band at the bottom is left to clear.
        const Rect band = {static_cast<int16_t>(area.bottom - gMixer.headerHeight), area.left, area.bottom, area.right};
        EraseRect(&band);
        const std::vector<PorteeHandle> rows = RowStaves();
        for (size_t r = 0; r < rows.size(); r++) DrawRow(dialog, r, rows[r]);
    }
    RGBForeColor(&kBlack);
    RGBBackColor(&kWhite);
    TextSize(0);
}

void DrawHeader(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
    const Rect box = ItemBox(dialog, kHeaderItem);
    TextFont(kAppFont);
    TextSize(8);
    RGBBackColor(&kPanel);
    EraseRect(&box);
    RGBForeColor(&kWhite);
    const struct {
        const char* text;
        int16_t x;
    } labels[] = {{"Vol", 48}, {"St", 65}, {"L", 82}, {"R", 166}};
    for (const auto& l : labels) {
        MoveTo(static_cast<int16_t>(box.left + l.x), static_cast<int16_t>(box.bottom - 2));
        DrawString(l.text);
    }
    gMixer.lastReadout = -1;  // the read-out's box lies over the header
    RGBForeColor(&kBlack);
    RGBBackColor(&kWhite);
    TextSize(0);
}

// Needs gMixer.document when playing is true. It draws only on a change, since IdleMixer calls it
// each time round.
void DrawReadout(bool playing) {
    const Rect& box = gMixer.readoutBox;
    if (!playing) {
        if (gMixer.lastReadout != 0) {
            RGBBackColor(&kPanel);
            EraseRect(&box);
            RGBBackColor(&kWhite);
            gMixer.lastReadout = 0;
        }
        return;
    }
    PartHandle part = gMixer.document->currentPart;
    const int16_t m = static_cast<int16_t>(GetAudibleMeasure() + 1);
    if (m == gMixer.lastReadout || !part) return;
    gMixer.lastReadout = m;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", m, (**part).measureCount);
    TextFont(kAppFont);
    TextSize(9);
    RGBBackColor(&kPanel);
    RGBForeColor(&kReadout);
    TETextBox(text, static_cast<int32_t>(std::strlen(text)), &box, teJustCenter);
    RGBForeColor(&kBlack);
    RGBBackColor(&kWhite);
    TextSize(0);
}

// A document still loading is refused, so its part is not read half built.
bool IsShowable(WindowPtr window) {
    if (!window || !IsScoreWindow(window)) return false;
    Document* doc = ScoreDocumentOfWindow(window);
    return doc && !doc->loading;
}

void OpenMixer(FloatingWindow* f) {
    auto dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    // The drawing procedures must be in place before LayoutMixer, which ends by drawing the
    // dialog.
    SetUserItemProc(dialog, kRowsItem, DrawRows);
    SetUserItemProc(dialog, kHeaderItem, DrawHeader);
    const Rect header = ItemBox(dialog, kHeaderItem);
    gMixer.readoutBox = Rect{static_cast<int16_t>(header.top - 2), header.left,
                             static_cast<int16_t>(header.bottom - 2), static_cast<int16_t>(header.left + 47)};
    gMixer.document = nullptr;
    gMixer.staffCount = -1;
    gMixer.lastReadout = -1;
    LayoutMixer(FrontNonFloatingWindow());
}

void CloseMixer(FloatingWindow*) {
    gMixer.document = nullptr;
    gMixer.staffCount = -1;
    gMixer.meters.clear();
}

// With no window in front, LayoutMixer gets nil and empties the mixer; only a front window that is
// not a showable score leaves it alone.
void UpdateMixer(FloatingWindow*) {
    WindowPtr front = FrontNonFloatingWindow();
    // Behind a dialog, or already shown: the mixer keeps what it shows.
    if ((front && !IsShowable(front)) || (front && ScoreDocumentOfWindow(front) == gMixer.document)) return;
    LayoutMixer(front);
    gMixer.lastReadout = 0;
}

void IdleMixer(FloatingWindow*) {
    DialogPtr dialog = MixerDialog();
    if (!dialog) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    WindowPtr front = FrontNonFloatingWindow();
    if (IsShowable(front)) {
        Document* doc = ScoreDocumentOfWindow(front);
        // The count is compared as well as the document, so that adding or removing staves resizes
        // the window.
        if (doc != gMixer.document ||
            (doc->currentPart && (**doc->currentPart).staffCount != gMixer.staffCount))
            LayoutMixer(front);
    }
    if (gMixer.document) {
        const bool playing = GetPlayingDocument() == gMixer.document;
        const std::vector<PorteeHandle> rows = RowStaves();
        // When this document is not the one playing, the level is 0, so the bars fall back
        // gradually instead of vanishing.
        for (size_t r = 0; r < rows.size(); r++)
            DrawMeters(dialog, r, playing ? GetStaffSoundLevel(rows[r]) : 0, PanOf(rows[r]));
        DrawReadout(playing);
    }
    SetPort(saved);
}

// The row under the local point, -1 for none.
int RowAt(DialogPtr dialog, Point p, size_t count) {
    for (size_t r = 0; r < count; r++) {
        const Rect box = RowBox(dialog, r);
        if (PtInRect(p, &box)) return static_cast<int>(r);
    }
    return -1;
}

// Follows the mouse until the button is released, storing and drawing each new value at once. The
// quadrant carried from one step to the next is what lets KnobValueAt stop at the ends.
void DragKnob(DialogPtr dialog, PorteeHandle staff, const Rect& knob, bool volume) {
    const int16_t ch = static_cast<int16_t>((knob.left + knob.right) / 2);
    const int16_t cv = static_cast<int16_t>((knob.top + knob.bottom) / 2);
    int16_t quadrant = -1;
    // Nothing changes until the mouse moves from where it was pressed.
    Point last;
    GetMouseLocal(&last);
    for (bool down = true; down;) {
        // The wait runs the idle routines, the floating windows' among them.
        Point p;
        down = PollMouseLocal(&p);
        // Those routines may have left another port set, and the drawing below goes to the current
        // one.
        SetPort(dialog);
        if (p.h == last.h && p.v == last.v) continue;
        last = p;
        // The vertical difference is reversed because v grows downwards while KnobValueAt takes dy
        // upwards.
        const int16_t value =
            KnobValueAt(static_cast<int16_t>(p.h - ch), static_cast<int16_t>(cv - p.v), &quadrant);
        // Looked up again after each wait rather than kept across it; the drag ends if there is
        // none any more.
        Instrument* in = InstrumentOf(staff);
        if (!in) return;
        if (volume) {
            // Without the switch, VolumeOf would ignore the new value and go on showing 127.
            in->volumeOn = 1;
            in->volume = value;
        } else {
            in->panOn = 1;
            in->pan = value;
        }
        // Every row of that instrument shows the same knob.
        const std::vector<PorteeHandle> rows = RowStaves();
        for (size_t r = 0; r < rows.size(); r++)
            if (InstrumentOf(rows[r]) == in)
                DrawKnob(KnobBox(RowBox(dialog, r), volume ? kVolumeLeft : kPanLeft), value);
    }
}

void ClickMixer(FloatingWindow* f, int16_t item, bool) {
    if (item != kRowsItem || !gMixer.document) return;
    auto dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    SetPort(dialog);
    Point p;
    GetMouse(&p);
    const std::vector<PorteeHandle> rows = RowStaves();
    const int row = RowAt(dialog, p, rows.size());
    if (row < 0) return;
    const Rect box = RowBox(dialog, static_cast<size_t>(row));
    // PtInRect leaves out the right edge, so a point lies in one knob at most and a single drag
    // starts.
    for (const bool volume : {true, false}) {
        const Rect knob = KnobBox(box, volume ? kVolumeLeft : kPanLeft);
        if (PtInRect(p, &knob)) DragKnob(dialog, rows[static_cast<size_t>(row)], knob, volume);
    }
}

void HelpMixer(FloatingWindow* f, int16_t) {
    auto dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    Point p;
    GetMouse(&p);
    SetPort(saved);
    // Without a document there are no rows, so the help for outside is shown.
    const int row = RowAt(dialog, p, RowStaves().size());
    if (row < 0) {
        ShowHelpLine(kHelpMixerOutside);
        return;
    }
    const Rect box = RowBox(dialog, static_cast<size_t>(row));
    const Rect volume = KnobBox(box, kVolumeLeft), pan = KnobBox(box, kPanLeft);
    ShowHelpLine(PtInRect(p, &volume) ? kHelpMixerVolume : PtInRect(p, &pan) ? kHelpMixerPan : kHelpMixerRow);
}

}  // namespace

int16_t KnobValueAt(int16_t dx, int16_t dy, int16_t* previousQuadrant) {
    // Clockwise from straight down, in whole degrees (with 6.28 for a turn, as the knobs always had).
    int32_t e = static_cast<int32_t>(270 - std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 360 / 6.28);
    // The lower left quarter comes out between 360 and 450 and is folded back by one turn;
    // straight down becomes 0.
    if (e >= 360) e -= 360;
    if (e < 0) e += 360;
    const int16_t quadrant = static_cast<int16_t>(std::min<int32_t>(e / 90, 3));
    // The travel runs from 22 to 337 degrees, 315 in all. Pointing left gives 89 and so 67 * 127 /
    // 315 = 27; straight up gives 179 and so 63. Angles in the gap at the bottom are held at 0 or
    // 127.
    int16_t value = static_cast<int16_t>(std::clamp<int32_t>((e - 22) * 127 / 315, 0, 127));
    int16_t& previous = *previousQuadrant;
    // Quadrants run clockwise from the bottom, 0 and 1 on the left, 2 and 3 on the right. Passing
    // from 0 to the right half holds the value at 0, and previous stays 0, so the stop lasts until
    // the mouse is back on the left. Otherwise a small slip across the bottom would jump from 0 to
    // 127. The branch below does the same for the upper end.
    if (previous == 0 && (quadrant == 2 || quadrant == 3)) {
        value = 0;
    } else if (previous == 3 && (quadrant == 0 || quadrant == 1)) {
        value = 127;
    } else {
        previous = quadrant;
    }
    return value;
}

void MeterLevels(int16_t level, int16_t pan, int16_t* left, int16_t* right) {
    // The side panned towards keeps the full level and the other is scaled down: level 100 at pan
    // 32 gives 100 and 50. At 64 the left gets 100 * 63 / 64 = 98, and at 127 nothing.
    if (pan < 64) {
        *left = level;
        *right = static_cast<int16_t>(int32_t{pan} * level / 64);
    } else {
        *left = static_cast<int16_t>(int32_t{level} * (127 - pan) / 64);
        *right = level;
    }
}

void StepMeterChannel(MeterChannel* c, int16_t level, int32_t now) {
    // A rise shows at once and restarts the fall from the new peak.
    if (level > c->shown) {
        c->shown = c->peak = level;
        c->peakTime = now;
    } else if (c->shown != 0) {
        const int32_t since = now - c->peakTime;
        // Reckoned from the peak and its time, not from the last shown value, so the speed of the
        // fall does not depend on how often this is called: a peak of 200 shows 160 after 20
        // ticks.
        const int32_t fallen = c->peak - 2 * since;
        c->shown = since > kPeakTicks || fallen < 0 ? 0 : static_cast<int16_t>(fallen);
    }
}

void LayoutMixer(WindowPtr window) {
    DialogPtr dialog = MixerDialog();
    Document* doc = IsShowable(window) ? ScoreDocumentOfWindow(window) : nullptr;
    // Set before RowStaves is called, which reads the part from here.
    gMixer.document = doc;
    size_t n = 0;
    if (doc && doc->currentPart) {
        gMixer.staffCount = (**doc->currentPart).staffCount;
        n = RowStaves().size();
    }
    // All meters start again from zero, since a row may now belong to another staff.
    gMixer.meters.assign(n, Meter{});
    if (!dialog) return;
    GrafPtr saved;
    GetPort(&saved);
    // LocalToGlobal and InvalRect below work on the current port.
    SetPort(dialog);
    const Rect header = ItemBox(dialog, kHeaderItem);
    gMixer.headerHeight = static_cast<int16_t>(header.bottom - header.top);
    const int16_t h = gMixer.headerHeight;
    // One header height above the rows and one below: with 4 rows and a header of 12, total is 52
    // + 24 = 76. The rows item then runs from 22 to 86, and the window is 86 high.
    const auto total = static_cast<int16_t>(kRowHeight * static_cast<int32_t>(n) + 2 * h);
    SetItemBox(dialog, 1, Rect{0, 0, kStripHeight, kWidth});
    SetItemBox(dialog, kRowsItem, Rect{static_cast<int16_t>(h + kStripHeight), 0,
                                       static_cast<int16_t>(total + kStripHeight), kWidth});
    SizeWindow(dialog, kWidth, static_cast<int16_t>(total + kStripHeight), true);
    // A window grown past the screen's bottom or right comes back to the top right.
    Point corner = {0, 0};
    LocalToGlobal(&corner);
    const Rect screen = screenBits.bounds;
    if (corner.h + kWidth > screen.right || corner.v + total > screen.bottom)
        MoveWindow(dialog, static_cast<int16_t>(screen.right - kWidth), static_cast<int16_t>(screen.top + 20), false);
    // The dialog is drawn straight away as well as marked for updating.
    InvalRect(&dialog->portRect);
    DrawDialog(dialog);
    SetPort(saved);
}

void CreateMixer() {
    NewFloatingWindow(kFloatMixer, false, OpenMixer, IdleMixer, CloseMixer, UpdateMixer, ClickMixer, HelpMixer);
}
