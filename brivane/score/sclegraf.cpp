// Note drawing on clef staves. A drawNotes call collects one beam slot per drawn piece and the heads
// it drew (for seconds and ties), then draws the stems, flags and beams of each run of joined slots.
#include "sclegraf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bricvt.h"
#include "measures.h"
#include "preferences.h"
#include "score.h"
#include "sclesol.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Turns durations into printed symbols and sets them out along x. DrawClefNotes walks from one
// event through the groups tied to it, DrawNoteGroup cuts each duration into pieces with
// SplitDuration, and each piece has its heads drawn at once and leaves a BeamSlot. Stems have to
// wait for DrawBeamGroup, since a beam's slope and height depend on the whole run. Index, x, time
// and measure must advance together between groups. Times are in ticks, 384 to a whole note and 96
// to a quarter.
constexpr const char* kModule = "sclegraf";

// One stem position. A flagCount below 0 means no stem, 0 a stem without flags. The start values
// of top and bottom lie beyond any real head, so the first head replaces both. beamY is set only
// in runs of two slots or more.
struct BeamSlot {
    int16_t x;
    int16_t flagCount;
    int16_t top = 9999;      // the highest head (smallest y)
    int16_t bottom = -9999;  // the lowest head
    bool stemDown;
    bool join;
    int16_t beamY = 0;
    int16_t tuplet = 0;
    int16_t index;
};

// The place where the head was drawn, after any sideways move, so that ties start from the right
// edge.
struct Head {
    int16_t y, x;
};

// The working lists of one drawNotes call.
struct NoteDrawing {
    PorteeHandle staff;
    std::vector<BeamSlot> slots;
    std::vector<Head> heads;
};

void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    MoveTo(static_cast<int16_t>(x1), static_cast<int16_t>(y1));
    LineTo(static_cast<int16_t>(x2), static_cast<int16_t>(y2));
}

void Glyph(int32_t x, int32_t y, int16_t glyph) {
    MoveTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
    DrawChar(glyph);
}

// The dotted values are one and a half times the plain ones. Anything shorter than a quarter
// arrives as 96 or 144, because the flags tell those values apart; other values give -1.
int16_t HeadGlyph(int32_t value, bool* dotted) {
    *dotted = false;
    switch (value) {
        case 576: *dotted = true; [[fallthrough]];
        case 384: return kFerminaWholeHead;
        case 288: *dotted = true; [[fallthrough]];
        case 192: return kFerminaHalfHead;
        case 144: *dotted = true; [[fallthrough]];
        case 96: return kFerminaFilledHead;
        default: return -1;
    }
}

// Unlike heads, every rest length has its own glyph, plain or dotted: 72 is 48 * 3 / 2, the dotted
// 48. A value outside the table returns -1.
int16_t RestGlyph(int32_t value, bool* dotted) {
    static constexpr int32_t kValues[] = {6, 12, 24, 48, 96, 192, 384};
    static constexpr int16_t kGlyphs[] = {kFerminaRest6,  kFerminaRest12,  kFerminaRest24, kFerminaRest48,
                                          kFerminaRest96, kFerminaRest192, kFerminaRest384};
    for (int i = 0; i < 7; i++) {
        *dotted = value == kValues[i] * 3 / 2;
        if (value == kValues[i] || *dotted) return kGlyphs[i];
    }
    *dotted = false;
    return -1;
}

// x after a duration from time, split at bar lines with each next header's width.
int32_t AdvanceX(PartHandle part, int32_t x, int32_t time, int16_t* measure, int32_t duration) {
    int32_t m = *measure;
    // The guard ends the loop if the measures never yield any room.
    for (int guard = 0; duration > 0 && guard < 10000; guard++) {
        int32_t room = MeasureToTime(part, m + 1) - time;
        if (room <= 0) {
            m++;
            continue;
        }
        // A duration that just fills the measure goes on to the code below, so x ends after the
        // next header and measure is already the next one.
        if (duration < room) {
            x += TicksToPixelsScaled(part, duration, m);
            break;
        }
        x += TicksToPixelsScaled(part, room, m) + GetMeasureHeaderWidth(part, m + 1);
        time += room;
        duration -= room;
        m++;
    }
    *measure = static_cast<int16_t>(std::clamp<int32_t>(m, 0, INT16_MAX));
    return x;
}

// A second cannot share a column, so a head within half a lineGap of one already at this x moves
// aside by headWidth - 1, left for a stem down and right for a stem up. Rests are neither moved
// nor tied.
void PlaceNoteHead(NoteDrawing& d, int16_t x, int16_t y, int32_t headValue, uint8_t shown, bool stemDown, int16_t flag,
                   bool isRest, bool continuation) {
    const Portee& s = **d.staff;
    if (!isRest) {
        for (const Head& h : d.heads)
            if (h.x == x && std::abs(h.y - y) <= s.lineGap / 2) {
                x = static_cast<int16_t>(x + (stemDown ? -(s.headWidth - 1) : s.headWidth - 1));
                break;
            }
    }
    if (continuation && !isRest) {
        // The last match in drawing order is kept, so the tie starts at the most recent head of
        // the same height to the left. If there is none, error 4 is reported and the head is still
        // drawn.
        const Head* from = nullptr;
        for (const Head& h : d.heads)
            if (h.y == y && h.x < x) from = &h;
        if (from) DrawTie(d.staff, static_cast<int16_t>(from->x + s.headWidth), x, y);
        else ReportInternalError(kModule, 4);
    }
    d.heads.push_back({y, x});
    DrawNoteHead(d.staff, x, y, headValue, continuation ? static_cast<uint8_t>(kAccidentalByKey) : shown, flag, isRest);
}

// Draws the group at *index (the chord members of one duration); true when it was tied.
bool DrawNoteGroup(NoteDrawing& d, int32_t x, const NoteEvent* events, int16_t* index, int16_t count, int32_t time,
                   int16_t measure, int16_t flag) {
    PorteeHandle staff = d.staff;
    PartHandle part = (**staff).part;
    int16_t first = *index;
    const NoteEvent& head = events[first];
    bool isRest = head.pitch < 0;
    int16_t end = static_cast<int16_t>(first + 1);
    // A chord member of another duration ends the group and gets its own on the next pass, at the
    // same x.
    if (!isRest)
        while (end < count && (events[end - 1].flags & kEventChordLink) && events[end].duration == head.duration &&
               events[end].pitch >= 0)
            end++;
    bool tied = false;
    for (int16_t i = first; i < end; i++) tied |= (events[i].flags & kEventTie) != 0;
    int32_t room = MeasureToTime(part, measure + 1) - time;
    int32_t remaining = head.duration;
    bool continuation = false;
    // Each turn draws what one symbol can show up to the bar line. A duration of 120 with enough
    // room becomes a quarter (96) tied to a sixteenth (24); 192 with 96 left in the measure
    // becomes two quarters tied across the bar.
    while (remaining > 0) {
        DurationPiece piece = SplitDuration(room, remaining, isRest);
        int32_t length = std::min(piece.duration, remaining);
        room -= length;
        bool atBar = room <= 0;
        // Only a piece that stops short of the bar line can join the next slot, so no beam crosses
        // a bar.
        bool joinNext = false;
        if (!atBar) joinNext = (head.flags & kEventTie) != 0;
        else room = GetMeasureLength(part, measure + 1);
        BeamSlot slot;
        slot.x = static_cast<int16_t>(x);
        slot.flagCount = piece.flagCount;
        slot.stemDown = (head.flags & kEventStemDown) != 0;
        slot.join = joinNext;
        slot.tuplet = piece.tuplet;
        slot.index = first;
        for (int16_t i = first; i < end; i++) {
            const NoteEvent& ev = events[i];
            SetEventColour(staff, ev.colour);
            uint8_t shown = kAccidentalByKey;
            int16_t y = (**staff).kindProcs.noteToY(staff, time, i, &ev, &shown);
            PlaceNoteHead(d, static_cast<int16_t>(x), y, piece.headValue, shown & 0x7F, slot.stemDown, flag, isRest,
                          continuation);
            slot.top = std::min(slot.top, y);
            slot.bottom = std::max(slot.bottom, y);
        }
        d.slots.push_back(slot);
        remaining -= length;
        if (remaining > 0) {
            continuation = true;
            // Pieces of one duration are linked by ties, not beams; only the last piece may join
            // the following group.
            d.slots.back().join = false;
            // x, time and measure are local copies here; DrawClefNotes moves its own with
            // AdvanceX.
            x += TicksToPixelsScaled(part, length, measure);
            if (atBar) {
                x += GetMeasureHeaderWidth(part, measure + 1);
                measure++;
            }
        }
        time += length;
    }
    *index = end;
    return tied;
}

// y is the head's height, not the stem's end. Three or four flags are stacked from segments
// metricB apart, stepping down the page for stems up and up it for stems down. Counts outside 1 to
// 4 draw nothing.
void DrawFlags(const Portee& s, int32_t x, int32_t y, int16_t count, bool down) {
    if (count == 1 || count == 2) {
        Glyph(x, y + 1,
              down ? (count == 1 ? kFerminaFlagDown1 : kFerminaFlagDown2) : (count == 1 ? kFerminaFlagUp1 : kFerminaFlagUp2));
    } else if (count == 3 || count == 4) {
        for (int i = 0; i < count; i++)
            Glyph(x, y + 1 + (down ? -i : i) * s.metricB, down ? kFerminaFlagSegmentDown : kFerminaFlagSegmentUp);
    }
}

// One run of beam segments: left and right parts of each slot with the same count join.
struct Segment {
    // -1 marks an empty segment, while 0 is a real one, drawn as a single thin line.
    int16_t count = -1;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Further beams step towards the heads, 4 pixels apart with a pen 3 high, which leaves a gap of 1
// between them. Marking the segment empty afterwards makes a second flush harmless.
void FlushSegment(Segment& seg, bool stemDown) {
    if (seg.count < 0) return;
    int16_t lines = std::max<int16_t>(seg.count, 1);
    PenSize(1, seg.count == 0 ? 1 : 3);
    for (int i = 0; i < lines; i++) {
        int32_t dy = (stemDown ? -4 : 4) * i;
        int32_t top = stemDown ? -2 : 0;  // the pen hangs below its point; keep the outer edge on the beam
        Line(seg.x1, seg.y1 + dy + top, seg.x2, seg.y2 + dy + top);
    }
    PenSize(1, 1);
    seg.count = -1;
}

// A part that starts where the last one ended, with the same count, only lengthens it; otherwise
// the last one is drawn first. The caller must flush after its final part.
void AddSegment(Segment& seg, int16_t count, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool stemDown) {
    if (seg.count == count && seg.x2 == x1 && seg.y2 == y1) {
        seg.x2 = x2;
        seg.y2 = y2;
        return;
    }
    FlushSegment(seg, stemDown);
    seg = Segment{count, x1, y1, x2, y2};
}

void DrawBeamGroup(NoteDrawing& d, size_t first, size_t last) {
    const Portee& s = **d.staff;
    TextFont(GetMusicFont());
    TextSize(s.fontSize);
    BeamSlot* slot = d.slots.data();
    if (first == last) {
        BeamSlot& b = slot[first];
        // The mark clears the stem when there is one pointing up, and otherwise just the highest
        // head.
        int32_t markY = b.top - 8 - (!b.stemDown && b.flagCount >= 0 ? s.stemLength : 0);
        DrawTupletMark(b.x, static_cast<int16_t>(markY), b.tuplet);
        if (b.flagCount < 0) return;
        if (b.stemDown) {
            Line(b.x, b.top + 1, b.x, b.top + 1 + s.stemLength + (b.bottom - b.top));
            DrawFlags(s, b.x, b.bottom, b.flagCount, true);
        } else {
            Line(b.x + s.headWidth, b.bottom, b.x + s.headWidth, b.top - s.stemLength);
            DrawFlags(s, b.x, b.top, b.flagCount, false);
        }
        return;
    }
    // The first slot decides the stem direction for the whole run.
    bool down = slot[first].stemDown;
    int32_t stemOffset = down ? 0 : s.headWidth;
    int32_t xa = slot[first].x + stemOffset, xb = slot[last].x + stemOffset;
    int32_t ya, yb;
    if (down) {
        ya = slot[first].bottom + s.stemLength;
        yb = slot[last].bottom + s.stemLength;
    } else {
        ya = slot[first].top - s.stemLength;
        yb = slot[last].top - s.stemLength;
        // A level beam over upward stems is given a slant of 4 pixels.
        if (ya == yb) yb += 4;
    }
    auto interpolate = [&](int32_t x) {
        return xb == xa ? ya : ya + static_cast<int32_t>((static_cast<int64_t>(yb - ya) * (x - xa)) / (xb - xa));
    };
    int32_t shortfall = 0, flags = 0;
    size_t from = down ? first + 1 : first, to = down ? last : last + 1;
    for (size_t i = from; i < to; i++) {
        int32_t y = interpolate(slot[i].x + stemOffset);
        // Measures how far a head comes inside the distance metricA that must stay free between it
        // and the beam line.
        int32_t miss = down ? slot[i].bottom + s.metricA - y : y + s.metricA - slot[i].top;
        shortfall = std::max(shortfall, miss);
        flags = std::max<int32_t>(flags, slot[i].flagCount);
    }
    // The whole beam moves away from the heads by one amount, keeping its slope. Each flag adds 4
    // pixels for its beam: a shortfall of 3 with two flags shifts it by 11.
    int32_t shift = shortfall + 4 * flags;
    for (size_t i = first; i <= last; i++)
        slot[i].beamY = static_cast<int16_t>(interpolate(slot[i].x + stemOffset) + (down ? shift : -shift));
    int32_t midX = (slot[first].x + slot[last].x) / 2;
    int32_t midY = (slot[first].beamY + slot[last].beamY) / 2;
    DrawTupletMark(static_cast<int16_t>(midX), static_cast<int16_t>(down ? midY + 12 : midY - 8), slot[first].tuplet);
    for (size_t i = first; i <= last; i++) {
        if (slot[i].flagCount < 0) continue;
        int32_t x = slot[i].x + stemOffset;
        Line(x, down ? slot[i].top + 1 : slot[i].bottom, x, slot[i].beamY);
    }
    Segment seg;
    // Each slot draws half of the beam to each neighbour, meeting at the midpoint, and AddSegment
    // merges equal halves. The end slots have one side only, so slot[i - 1] and slot[i + 1] stay
    // inside the run.
    for (size_t i = first; i <= last; i++) {
        int16_t t = std::max<int16_t>(slot[i].flagCount, 0);
        int16_t left, right;
        if (i == first) {
            left = -1;
            right = t;
        } else if (i == last) {
            left = t;
            right = -1;
        } else {
            int16_t o = std::max<int16_t>(slot[i - 1].flagCount, 0), v = std::max<int16_t>(slot[i + 1].flagCount, 0);
            // An extra beam goes to one side only, as a stub or towards an equal neighbour. Flags
            // 1, 2, 1 give the middle slot 2 on its left and 1 on its right; 1, 2, 2 give it 1 and
            // 2.
            if (t > v) {
                left = t;
                right = v;
            } else if ((t == v && t > o) || (t < v && t > o)) {
                left = o;
                right = t;
            } else {
                left = t;
                right = t;
            }
        }
        int32_t x = slot[i].x + stemOffset, y = slot[i].beamY;
        if (left >= 0) {
            int32_t px = slot[i - 1].x + stemOffset, py = slot[i - 1].beamY;
            AddSegment(seg, left, (px + x) / 2, (py + y) / 2, x, y, down);
        }
        if (right >= 0) {
            int32_t nx = slot[i + 1].x + stemOffset, ny = slot[i + 1].beamY;
            AddSegment(seg, right, x, y, (nx + x) / 2, (ny + y) / 2, down);
        }
    }
    FlushSegment(seg, down);
}

void DrawBlank(PorteeHandle staff, int32_t x, const NoteEvent* events, int16_t index, int16_t measure) {
    if (!gPreferences.noteLengthLines) return;
    PartHandle part = (**staff).part;
    const Portee& s = **staff;
    uint8_t shown = 0;
    int32_t y = s.kindProcs.noteToY(staff, 0, 0, &events[index], &shown) + s.lineGap;
    int32_t w = TicksToPixelsScaled(part, events[index].duration, measure);
    SetPorteeColour(staff, 1);
    for (int i = 0; i < 5; i++) {
        // Each turn draws a taller stroke further in, forming arrowheads that point outwards. With
        // x 100 and w 60 the tips are at 100 and 160, and the grey line runs from 105 to 155.
        Line(x + i, y - i, x + i, y + i);
        Line(x + w - i, y - i, x + w - i, y + i);
    }
    PenPat(&gray);
    PenSize(1, 2);
    Line(x + 5, y, x + w - 5, y);
    PenNormal();
    ForeColor(blackColor);
}

}  // namespace

DurationPiece SplitDuration(int32_t room, int32_t remaining, bool isRest) {
    // A time at or past the bar line (damaged measures) would leave no room: the piece then takes
    // what remains, and never less than one tick, so the caller always moves on.
    if (room < 1) room = remaining;
    int32_t e = std::max<int32_t>(std::min(room, remaining), 1);
    int32_t value = 384, halvings = 0;
    // Finds the longest halving of 384 that fits in e: 120 gives 96 after two halvings. Flags are
    // halvings - 2, so 48 has one and 24 two.
    while (value > e) {
        value /= 2;
        halvings++;
    }
    DurationPiece p{value, false, 0, value >= 384 ? 384 : value < 192 ? 96 : 192, static_cast<int16_t>(halvings - 2)};
    // Taken whenever the dotted length fits, not only when it is exact: 150 gives a dotted quarter
    // of 144 and leaves 6 for the next piece.
    if (e >= value * 3 / 2) {
        p.headValue = p.headValue * 3 / 2;
        p.duration = value * 3 / 2;
    } else if (e == 8 || value * 4 / 3 == e) {
        // A triplet note is written as the next longer value. 32 ticks finds value 24 and becomes
        // an eighth, its flags going from 2 to 1; 128 finds 96 and its head doubles to a half.
        p.tuplet = 3;
        if (value >= 384) {
            p.headValue /= 2;
            value /= 2;
        } else if (value >= 96) {
            p.headValue *= 2;
        }
        p.flagCount--;
        p.duration = value * 4 / 3;
    }
    // Brings a half note from -1 to 0, a stem without flags, and a whole note from -2 to -1, no
    // stem.
    if (p.flagCount < 0) p.flagCount++;
    if (isRest) {
        p.flagCount = -1;
        // A rest needs its written length to choose a glyph, so a triplet of 32 ticks asks for the
        // 48 rest.
        p.headValue = p.tuplet ? p.duration * 3 / 2 : p.duration;
    }
    p.duration = std::max<int32_t>(p.duration, 1);
    p.fitsBar = p.duration == room;
    return p;
}

// The tie is a straight line below the heads, 4 pixels in from either end.
void DrawTie(PorteeHandle staff, int16_t x1, int16_t x2, int16_t y) {
    int16_t ty = static_cast<int16_t>(y + (**staff).lineGap + 2);
    PenSize(1, 2);
    Line(x1 + 4, ty, x2 - 4, ty);
    PenSize(1, 1);
}

// Relies on the music font already being set in the port.
void DrawTupletMark(int16_t x, int16_t y, int16_t tuplet) {
    if (tuplet == 0) return;
    if (tuplet != 3) {
        ReportInternalError(kModule, 2);
        return;
    }
    Glyph(x, y, kFerminaTupletThree);
}

void DrawNoteHead(PorteeHandle staff, int16_t x, int16_t y, int32_t headValue, uint8_t accidental, int16_t,
                  bool isRest) {
    const Portee& s = **staff;
    int32_t ref = GetPorteeReferenceY(staff), g = s.lineGap;
    // A lineGap of 0 would never move ly, and the loops below would not end.
    if (!isRest && g > 0) {
        if (y < ref - g) {
            // With ref 100 and g 8, a head at 52 gets ledger lines at 60 and 52, and one at 61
            // gets none.
            for (int32_t ly = ref - 5 * g; ly >= y; ly -= g) Line(x - 4, ly, x + s.headWidth + 3, ly);
        } else {
            for (int32_t ly = ref + g; ly <= y; ly += g) Line(x - 4, ly, x + s.headWidth + 3, ly);
        }
    }
    TextFont(GetMusicFont());
    TextSize(s.fontSize);
    if (accidental != kAccidentalByKey) {
        static constexpr int16_t kAccidentalGlyphs[4] = {kFerminaNatural, kFerminaSharp, 0, kFerminaFlat};
        // The accidental glyphs sit on the key signature's y + 1, like the heads.
        if (accidental <= kAccidentalFlat) Glyph(x - s.headWidth, y + 1, kAccidentalGlyphs[accidental]);
    }
    MoveTo(x, static_cast<int16_t>(y + 1));
    bool dotted = false;
    int16_t glyph = isRest ? RestGlyph(headValue, &dotted) : HeadGlyph(headValue, &dotted);
    if (glyph < 0) {
        if (!isRest) {
            ReportInternalError(kModule, 3);
            return;
        }
        // A rest without a glyph shows its tick count instead, such as <3>, centred on 16 pixels.
        // The music font is set again because later drawing in the same pass relies on it.
        char text[16];
        std::snprintf(text, sizeof text, "<%d>", static_cast<int>(headValue));
        TextFont(3);
        TextSize(9);
        int16_t w = TextWidth(text, 0, static_cast<int16_t>(std::strlen(text)));
        MoveTo(static_cast<int16_t>(x + (16 - w) / 2), static_cast<int16_t>(y + 12));
        DrawString(text);
        TextFont(GetMusicFont());
        TextSize(s.fontSize);
        return;
    }
    DrawChar(glyph);
    if (dotted) {
        // DrawChar leaves the pen at the glyph's right edge, so the dot follows after one pixel.
        Move(1, 0);
        DrawChar(kFerminaDot);
    }
}

// Returns the index of the first event not handled, which may be several further on. A filler rest
// is handled alone, through DrawBlank.
int16_t DrawClefNotes(PorteeHandle staff, int32_t x, const NoteEvent* events, int16_t index, int16_t count,
                      int32_t, int16_t measure, int16_t flag) {
    if (index < 0 || index >= count) return static_cast<int16_t>(index + 1);
    PartHandle part = (**staff).part;
    TextFont(GetMusicFont());
    TextSize((**staff).fontSize);
    if (events[index].pitch == kFillerRestPitch) {
        DrawBlank(staff, x, events, index, measure);
        return static_cast<int16_t>(index + 1);
    }
    NoteDrawing d{staff, {}, {}};
    int32_t time = index == 0 && measure > 0 ? MeasureToTime(part, measure) : NoteIndexToTime(staff, index);
    bool tied = true;
    // A filler rest ends the run even after a tie, and is left for the next call.
    while (tied && index < count && events[index].pitch != kFillerRestPitch) {
        tied = DrawNoteGroup(d, x, events, &index, count, time, measure, flag);
        const NoteEvent& last = events[index - 1];
        // A linked last event means the next group belongs to the same chord, so x and time stay.
        // AdvanceX must see the group's start time, hence time is moved after it.
        if (!(last.flags & kEventChordLink)) {
            x = AdvanceX(part, x, time, &measure, last.duration);
            time += last.duration;
        }
    }
    for (size_t i = 0; i < d.slots.size();) {
        size_t j = i;
        while (j + 1 < d.slots.size() && d.slots[j].join) j++;
        DrawBeamGroup(d, i, j);
        i = j + 1;
    }
    ForeColor(blackColor);
    return index;
}
