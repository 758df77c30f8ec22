// The staff rendering pass.
#include "saffinst.h"

#include <algorithm>

#include "bricvt.h"
#include "bripobj.h"
#include "measures.h"
#include "preferences.h"
#include "score.h"
#include "sclesol.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Holds no hooks until some are set, so the drawing pass tests each one before calling it.
PorteeObjectHooks gHooks{};

// Rectangles that only share an edge do not meet.
bool Meets(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Restores the clip, pen, colour and text of the port when the pass ends.
class PortState {
public:
    PortState() {
        GetPort(&port_);
        saved_ = NewRgn();
        // Without memory for the region the clip is not saved, and the destructor then leaves it
        // alone.
        if (saved_) GetClip(saved_);
        GetPenState(&pen_);
        text_ = SavePortText();
    }
    ~PortState() {
        if (saved_) {
            SetClip(saved_);
            DisposeRgn(saved_);
        }
        SetPenState(&pen_);
        RestorePortText(text_);
        // The colour is not saved: the port is left with black, whatever it had before.
        ForeColor(blackColor);
    }
    // A copy would dispose the same region twice.
    PortState(const PortState&) = delete;
    PortState& operator=(const PortState&) = delete;

private:
    GrafPtr port_ = nullptr;
    RgnHandle saved_ = nullptr;
    PenState pen_{};
    PortText text_{};
};

// Without overlap the result is inverted (right below left or bottom above top). out may be one of
// the inputs, as each field depends only on the same field of both.
void Intersect(const Rect& a, const Rect& b, Rect* out) {
    out->left = std::max(a.left, b.left);
    out->top = std::max(a.top, b.top);
    out->right = std::min(a.right, b.right);
    out->bottom = std::min(a.bottom, b.bottom);
}

}  // namespace

// The hooks are copied, so the caller's structure need not outlive the call; null removes them
// all.
void SetPorteeObjectHooks(const PorteeObjectHooks* hooks) { gHooks = hooks ? *hooks : PorteeObjectHooks{}; }

void GetPorteeObjectHooks(PorteeObjectHooks* hooks) { *hooks = gHooks; }

// Paints in layers: background, header, graphics, then notes and bar lines in time order, and last
// texts, diagrams and the chord line. The staff's height is returned even when nothing could be
// drawn.
int16_t DrawPorteeRange(PorteeHandle staff, const Rect* clip, int32_t t1, int32_t t2, bool withTime) {
    if (!staff) return 0;
    PartHandle part = (**staff).part;
    int16_t height = (**staff).height;
    // Staves of no kind (refused from a file, or the metronome's) have nothing to draw.
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port || !part || (**staff).kind < 0 || !HasPorteeKind(staff) || !(**staff).kindProcs.drawBackground ||
        !(**staff).kindProcs.measureStart || (**staff).lineGap <= 0)
        return height;
    PortState state;
    int8_t staffState = HGetState(reinterpret_cast<Handle>(staff));
    // Both blocks stay locked for the whole pass, because s, kind and events point into them while
    // callbacks run that may move memory.
    HLock(reinterpret_cast<Handle>(staff));
    Handle eventsHandle = (**staff).events;
    int8_t eventsState = eventsHandle ? HGetState(eventsHandle) : 0;
    if (eventsHandle) HLock(eventsHandle);

    const Portee& s = **staff;
    const PorteeKind& kind = s.kindProcs;
    Rect area = s.area;
    Rect box = clip ? *clip : area;
    int32_t x0 = area.left + (**part).leftMargin;
    ClipRect(&box);
    kind.drawBackground(staff, &area, &box, t1);
    // Rect fields hold 16 bits, so a wide margin is capped before the cast.
    Rect header = {area.top, area.left, area.bottom, static_cast<int16_t>(std::min<int32_t>(x0, INT16_MAX))};
    if (Meets(header, box)) {
        if (kind.drawHeader) kind.drawHeader(staff, &area, &box, t1, withTime);
        DrawPorteeName(staff);
    }
    Rect music = box;
    // Music is clipped to the right of the margin, so notes scrolled partly out on the left do not
    // run over the header.
    music.left = static_cast<int16_t>(std::max<int32_t>(music.left, x0));
    Intersect(music, box, &music);
    ClipRect(&music);
    Point clipTopLeft = {music.top, music.left};

    // The part x shown at x0; part positions below become port positions by adding x0 - xs.
    int32_t xs = TimeToStartX(part, t1);
    int32_t count = GetEventCount(staff);
    const NoteEvent* events = GetEvents(staff);
    int32_t index = count > 0 ? FindNoteBefore(staff, t1) : 0;
    // Back over every event tied into it, so a chain reaching into the range is drawn whole.
    while (index > 0 && (events[index - 1].flags & (kEventTie | kEventChordLink))) index--;
    int32_t start = index < count ? NoteIndexToTime(staff, index) : t1;
    int32_t m = TimeToMeasure(part, start);
    int32_t offset = start - MeasureToTime(part, m);
    // An event one tick before a bar line is given the next measure by TimeToMeasure. With
    // measures of 384, start 383 gives measure 1 and offset -1, corrected here to measure 0 and
    // offset 383.
    if (offset < 0) {
        m = std::max<int32_t>(m - 1, 0);
        offset = start - MeasureToTime(part, m);
    }

    if (gHooks.computeFingering && s.tablature) gHooks.computeFingering(staff, t1, t2);
    if (s.objectsShown && gHooks.drawGraphics) gHooks.drawGraphics(staff, t1, t2);

    // withTime applies to the first measure start only; later ones get true.
    bool flag = withTime;
    auto measureStart = [&](int32_t measure) {
        int32_t bx = x0 + MeasureToX(part, measure) - xs;
        kind.measureStart(staff, static_cast<int16_t>(measure), bx, clipTopLeft, flag);
        if (gHooks.drawTablatureBar && s.tablature) gHooks.drawTablatureBar(staff, static_cast<int16_t>(measure), bx);
        flag = true;
    };
    // When the first event begins inside a measure, that measure's bar line lies before it and is
    // not drawn.
    if (offset == 0) measureStart(m);
    while (index < count && start <= t2) {
        int32_t x = x0 + TimeToX(part, start) - xs;
        int32_t next = kind.drawNotes(staff, x, events, static_cast<int16_t>(index), static_cast<int16_t>(count), offset,
                                      static_cast<int16_t>(m), 0);
        // A callback must move on; one that does not would hold the pass for ever.
        next = std::clamp<int32_t>(next, index + 1, count);
        if (gHooks.drawTablatureNotes && s.tablature)
            gHooks.drawTablatureNotes(staff, x, static_cast<int16_t>(index), static_cast<int16_t>(next));
        for (; index < next; index++) {
            // Linked chord notes take no time of their own; the chord's last note, without the
            // link, carries the duration.
            if (events[index].flags & kEventChordLink) continue;
            start += events[index].duration;
            offset += events[index].duration;
            int32_t length = std::max<int32_t>(GetMeasureLength(part, m), 1);
            // An event may cross several bars: from offset 288, a duration of 576 in measures of
            // 384 draws two measure starts and leaves offset 96. Lengths are taken as at least 1
            // so that the loop ends.
            while (offset >= length) {
                offset -= length;
                m++;
                measureStart(m);
                length = std::max<int32_t>(GetMeasureLength(part, m), 1);
            }
        }
    }
    // The bar lines still inside the clip after the last group.
    for (int32_t guard = 0; guard < 4096; guard++) {
        int32_t next = m + 1;
        if (x0 + MeasureToX(part, next) - xs >= music.right) break;
        m = next;
        measureStart(m);
    }

    if (s.objectsShown) {
        if (gHooks.drawTexts) gHooks.drawTexts(staff, t1, t2);
        if (gHooks.drawDiagrams) gHooks.drawDiagrams(staff, t1, t2);
    }
    if (gHooks.drawChordLine && s.chordLineFlags) gHooks.drawChordLine(staff, x0, t1, t2);

    // The earlier states are put back rather than unlocking, so a lock the caller held survives.
    if (eventsHandle) HSetState(eventsHandle, eventsState);
    HSetState(reinterpret_cast<Handle>(staff), staffState);
    return height;
}

void DrawVelocityCurve(PartHandle part, PorteeHandle staff, const Rect* area, int16_t dy, int32_t t1) {
    int32_t count = GetEventCount(staff);
    if (!part || count == 0) return;
    PortState state;
    int32_t strip = gPreferences.headerIcons ? 12 : 8;
    int32_t left = area->left + (**part).leftMargin + strip;
    Rect band = {static_cast<int16_t>(area->top + dy), static_cast<int16_t>(std::min<int32_t>(left, INT16_MAX)),
                 static_cast<int16_t>(area->top + dy + (**staff).height), area->right};
    if (band.right <= band.left || band.bottom <= band.top) return;
    OrvoGrayRect(&band);
    ClipRect(&band);
    ForeColor(redColor);
    PenSize(1, 2);
    int32_t xs = TimeToStartX(part, t1), h = band.bottom - band.top;
    const NoteEvent* events = GetEvents(staff);
    // Starts at the event found for t1, which may begin before it, so the curve can enter from the
    // left edge.
    int32_t index = FindNoteBefore(staff, t1), start = NoteIndexToTime(staff, static_cast<int16_t>(index));
    int32_t velocity = 0;
    bool first = true;
    while (index < count) {
        // A chord's velocity is its loudest note's; a rest keeps the one before.
        int32_t loudest = -1, duration = 0;
        // Gathers one chord: linked notes up to and including the first without the link, whose
        // duration moves the time on.
        for (; index < count; index++) {
            if (events[index].pitch >= 0) loudest = std::max<int32_t>(loudest, events[index].velocity);
            if (!(events[index].flags & kEventChordLink)) {
                duration = events[index].duration;
                index++;
                break;
            }
        }
        // Rests have a negative pitch and leave loudest at -1. Before any note has sounded the
        // curve runs at 0.
        if (loudest >= 0) velocity = loudest;
        int32_t x = left + TimeToX(part, start) - xs;
        // Velocity 0 lies on the band's bottom; in a band 40 high, 64 lies 20 pixels above it.
        int32_t y = band.bottom - velocity * h / 128;
        if (first) MoveTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
        else LineTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
        first = false;
        // Tested after drawing, so the last segment runs out past the right edge and the clip cuts
        // it there.
        if (x > band.right) break;
        start += duration;
    }
}
