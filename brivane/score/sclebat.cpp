// The drum staff: hits drawn as triangles on a dotted grid of drumDivision cells per beat.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bricvt.h"
#include "bridial.h"
#include "sclegraf.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "sclebat.h"
#include "score.h"
#include "sclesol.h"
#include "scorehooks.h"
#include "signatures.h"
#include "services.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

// Keeps drum hits on a grid of equal cells per beat and draws both. InstallDrumKind puts the
// drawing, input and menu functions in the staff's kindProcs, through which they are reached. A
// hit is stored with pitch 0 and shown on the middle line, so only its time tells it from another.
// drumDivision is the shared setting behind the grid: DoDrumKindCommand asks for it, has it
// checked for resolution and then for fit, stores it, and only then has RebuildDrumNotes place the
// hits again.
int32_t GetDrumGridTicks(PorteeHandle staff, int32_t time) {
    if (!staff || !(**staff).part) return 1;
    int16_t key = 0, numerator = 0, denominator = 0;
    int32_t length = GetSignatureAtTime((**staff).part, time, &key, &numerator, &denominator);
    // Both factors are raised to at least 1, so the division below is defined. A length of 384
    // with numerator 4 and drumDivision 4 gives 384 / 16 = 24 ticks.
    int32_t cells = std::max<int32_t>(numerator, 1) * std::max<int32_t>((**staff).drumDivision, 1);
    return std::max<int32_t>(length / cells, 1);
}

namespace {

// A whole note is 384 ticks, so denominator 4 gives 96. A denominator of 0 counts as 1, and one
// above 384 still gives 1 tick.
int32_t BeatAt(PartHandle part, int32_t measure) {
    int16_t key = 0, numerator = 0, denominator = 0;
    GetMeasureSignature(part, measure, &key, &numerator, &denominator);
    return std::max<int32_t>(384 / std::max<int16_t>(denominator, 1), 1);
}

}  // namespace

// Starts with a step of one beat and shrinks it to a common divisor with each hit's offset in its
// beat. The result is the number of steps in a beat; a staff without a part gets 4.
int16_t GuessDrumGridDivision(PorteeHandle staff) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part) return 4;
    int32_t beat = BeatAt(part, 0), step = beat;
    int32_t count = GetEventCount(staff);
    for (int32_t i = 0; i < count; i++) {
        const NoteEvent* events = GetEvents(staff);
        if (events[i].pitch < 0) continue;
        int32_t t = EventStartTime(events, count, i);
        beat = BeatAt(part, TimeToMeasure(part, t - 1));  // the measure holding t
        int32_t m = t % beat;
        if (m % step == 0) continue;
        // Takes out the factors shared by step and m: one 3 at most, then the 2s. For step 96 and
        // m 36, o goes 3, 6, 12 and the new step is 12, an eighth of the beat; for m 32 it ends at
        // 32, a third.
        int32_t o = step % 3 == 0 && m % 3 == 0 ? 3 : 1;
        while (step % 2 == 0 && m % 2 == 0) {
            o *= 2;
            step /= 2;
            m /= 2;
        }
        step = o;
    }
    step = std::max<int32_t>(step, 6);
    // Hits on beats or half beats alone, or no hits, would give a very coarse grid, so a quarter
    // of the beat is taken: 96 / 24 = 4.
    if (step >= beat / 2) step = std::max<int32_t>(beat / 4, 1);
    return static_cast<int16_t>(std::clamp<int32_t>(beat / step, 1, INT16_MAX));
}

// The staff gets an empty event block and the hits are inserted into it one by one, while the old
// block stays aside until all are placed. A failure can then put the old block and count back
// unchanged.
void RebuildDrumNotes(PorteeHandle staff) {
    if (!staff || (**staff).kind != kPorteeDrum) return;
    Handle old = (**staff).events;
    // Read before the blocks are swapped, while the staff still holds its old events.
    int32_t count = GetEventCount(staff);
    int16_t oldCount = (**staff).eventCount;
    Handle fresh = NewHandle(0);
    if (!fresh) return;
    (**staff).events = fresh;
    (**staff).eventCount = 0;
    bool placed = true;
    int32_t time = 0;
    for (int32_t i = 0; i < count && placed; i++) {
        // Copied out by value, so no pointer into the old block is in use while the insertion
        // works on memory.
        const NoteEvent original = RecordsOf<const NoteEvent>(old, count).list[i];  // i < count: all held
        NoteEvent ev = original;
        if (ev.pitch >= 0) {
            ev.pitch = 0;
            ev.duration = 6;
            placed = InsertNoteEvent(staff, &ev, time) >= 0;
        }
        // The original duration is used because ev's has been cut to 6. A chord-linked event adds
        // nothing, as the next one starts at the same time; rests add their length though they are
        // not inserted.
        if (!(original.flags & kEventChordLink)) time += original.duration;
    }
    if (placed) {
        DisposeHandle(old);
        return;
    }
    DisposeHandle((**staff).events);
    (**staff).events = old;
    (**staff).eventCount = oldCount;
}

namespace {

constexpr const char* kModule = "sclebat";

// Prepare is shared by the three kinds that are not clef staves.
void DrumBackground(PorteeHandle staff, const Rect* area, const Rect* clip, int32_t time) {
    PartHandle part = (**staff).part;
    if (!part) return;
    const Portee& s = **staff;
    int16_t ref = GetPorteeReferenceY(staff), g = s.lineGap;
    int16_t left = std::max<int16_t>(clip->left, static_cast<int16_t>(area->left + (**part).leftMargin));
    SetPorteeColour(staff, 0);
    // Only the outer lines are drawn; the level between them, ref - g, is left for the dots and
    // the hits.
    for (int16_t y : {static_cast<int16_t>(ref - 2 * g), ref}) {
        MoveTo(left, y);
        LineTo(static_cast<int16_t>(clip->right - 1), y);
    }
    int32_t x0 = area->left + (**part).leftMargin, xs = TimeToStartX(part, time);
    int32_t division = std::max<int16_t>(s.drumDivision, 1);
    // Outlives the loop because the last measure drawn sets headWidth, a sixteenth of its beat.
    // With no measure in view it stays 0 and headWidth becomes 1.
    int32_t beatPixels = 0;
    RGBColor grey = {0x8000, 0x8000, 0x8000};
    for (int32_t m = TimeToMeasure(part, time);; m++) {
        int32_t noteX = x0 + MeasureToNoteX(part, m) - xs;
        if (noteX >= clip->right || m > 32767) break;
        int16_t numerator = 0, denominator = 0;
        int32_t length = GetMeasureSignature(part, m, nullptr, &numerator, &denominator);
        numerator = std::max<int16_t>(numerator, 1);
        beatPixels = TicksToPixelsScaled(part, length / numerator, m);
        for (int32_t b = 0; b < numerator; b++) {
            int32_t bx = noteX + TicksToPixelsScaled(part, b * (length / numerator), m);
            if (bx >= clip->left && bx < clip->right) {
                RGBForeColor(&grey);
                MoveTo(static_cast<int16_t>(bx), ref);
                LineTo(static_cast<int16_t>(bx), static_cast<int16_t>(ref - 2 * g));
            }
            ForeColor(blackColor);
            for (int32_t i = 0; i < division; i++) {
                // Each dot marks the middle of its cell, not its start: a beat of 40 pixels in 4
                // cells puts them at 5, 15, 25 and 35.
                int32_t dx = bx + beatPixels * (2 * i + 1) / (2 * division);
                MoveTo(static_cast<int16_t>(dx), static_cast<int16_t>(ref - g));
                LineTo(static_cast<int16_t>(dx), static_cast<int16_t>(ref - g));
            }
        }
    }
    (**staff).headWidth = static_cast<int16_t>(std::max<int32_t>(beatPixels / 16, 1));
    ForeColor(blackColor);
}

// The height is the same for every event, and the accidental is reported as following the key, so
// none is asked for.
int16_t DrumNoteToY(PorteeHandle staff, int32_t, int16_t, const NoteEvent*, uint8_t* shown) {
    if (shown) *shown = kAccidentalByKey;
    return static_cast<int16_t>(GetPorteeReferenceY(staff) - (**staff).lineGap);
}

// The point is ignored: choice 99 makes a rest, and any other choice a hit. Only the accidental
// bits of flags are replaced.
int16_t DrumYToNote(PorteeHandle, Point, int16_t choice, NoteEvent* event) {
    event->flags = static_cast<uint8_t>((event->flags & ~kEventAccidentalMask) | (kAccidentalByKey << kEventAccidentalShift));
    event->pitch = choice == 99 ? kRestPitch : 0;
    return event->pitch;
}

// Handles one event per call and returns the next index, also for rests and indexes out of range,
// so a caller looping on the result moves on.
int16_t DrumDrawNotes(PorteeHandle staff, int32_t x, const NoteEvent* events, int16_t index, int16_t count, int32_t,
                      int16_t measure, int16_t) {
    if (index < 0 || index >= count) return static_cast<int16_t>(index + 1);
    const NoteEvent& ev = events[index];
    if (ev.pitch < 0) return static_cast<int16_t>(index + 1);
    PartHandle part = (**staff).part;
    int32_t cell = TicksToPixelsScaled(part, GetDrumGridTicks(staff, MeasureToTime(part, measure)), measure);
    int16_t middle = static_cast<int16_t>(GetPorteeReferenceY(staff) - (**staff).lineGap), g = (**staff).lineGap;
    SetEventColour(staff, ev.colour);
    PenSize(2, 1);
    MoveTo(static_cast<int16_t>(x + 1), static_cast<int16_t>(middle - g));
    LineTo(static_cast<int16_t>(x + 1), static_cast<int16_t>(middle + g));
    // The tip ends one pixel short of the next cell. With x 100 and cell 12, the upright side is
    // at 101 and the tip at 111.
    LineTo(static_cast<int16_t>(x + cell - 1), middle);
    LineTo(static_cast<int16_t>(x + 1), static_cast<int16_t>(middle - g));
    PenNormal();
    ForeColor(blackColor);
    return static_cast<int16_t>(index + 1);
}

void DrumMeasureStart(PorteeHandle staff, int16_t measure, int32_t x, Point, bool) {
    PartHandle part = (**staff).part;
    if (!part) return;
    int16_t ref = GetPorteeReferenceY(staff), g = (**staff).lineGap;
    SetPorteeColour(staff, 0);
    PenSize(2, 1);
    MoveTo(static_cast<int16_t>(x), static_cast<int16_t>(ref - 2));
    LineTo(static_cast<int16_t>(x), static_cast<int16_t>(ref - 2 - 2 * g));
    PenNormal();
    // The grey band starts 2 pixels in, beside the 2-pixel bar line. A header no wider than that
    // leaves an empty rectangle, which is not filled.
    Rect header = {static_cast<int16_t>(ref - 2 * g), static_cast<int16_t>(x + 2), ref,
                   static_cast<int16_t>(x + GetMeasureHeaderWidth(part, measure))};
    if (header.right > header.left) FillRect(&header, &gray);
    ForeColor(blackColor);
}

void DrumMenuItems(PorteeHandle, MenuInfo** menu) {
    ScoreShell().appendPorteeMenuItem(menu, GetStrText(kDrumMenuText), false);
}

bool DrumMenuCommand(PorteeHandle staff, int16_t item) {
    if (item == 1) return DoDrumKindCommand(staff, 1);
    ReportInternalError(kModule, 1);
    return false;
}

}  // namespace

// CharWidth measures with the port's font, so the music font is set for the call and the text
// state put back. Without a port, headGlyphWidth keeps its earlier value.
void PrepareUnpitchedPortee(PorteeHandle staff) {
    SetPorteeSymbolSizes(staff);
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port) {
        TextState saved;
        OrvoGetTextState(&saved);
        TextFont(GetMusicFont());
        TextSize((**staff).fontSize);
        (**staff).headGlyphWidth = CharWidth(kFerminaFlagSegmentUp);
        OrvoSetTextState(&saved);
    }
    (**staff).headerWidth = 59;
}

// The order of the entries must follow PorteeKind's fields; the third slot stays null, as this
// kind has no function for it. RebuildDrumNotes does nothing until kind is set here.
void InstallDrumKind(PorteeHandle staff) {
    Portee& s = **staff;
    s.kind = kPorteeDrum;
    s.basePitch = 0;
    s.pitched = 0;
    s.headerIcons = 2;
    s.chordLineFlags = 0;
    s.kindProcs = PorteeKind{PrepareUnpitchedPortee, DrumBackground,   nullptr,       DrumNoteToY,    DrumYToNote,
                             DrumDrawNotes,          DrumMeasureStart, DrumMenuItems, DrumMenuCommand};
}

bool DoDrumKindCommand(PorteeHandle staff, int16_t item) {
    if (item != 1) return false;
    static constexpr int16_t kDivisions[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    // The slider works on positions in the table, not on divisions. A drumDivision that is not in
    // the table starts it at position 3, division 4.
    int16_t position = 3;
    for (int16_t i = 0; i < 10; i++)
        if (kDivisions[i] == (**staff).drumDivision) position = i;
    if (!ScoreShell().askValueWithSlider(137, 86, 0, 9, &position)) return true;
    int16_t division = kDivisions[std::clamp<int16_t>(position, 0, 9)];
    // The resolution check comes first because it may change division to 12, and the fit must be
    // tested on the final value. Refusing either question leaves the staff as it was, yet the
    // command counts as handled.
    if (!CheckDrumGridResolution(staff, &division) || !CheckDrumGridFit(staff, division)) return true;
    (**staff).drumDivision = division;
    RebuildDrumNotes(staff);
    return true;
}

namespace {

// The beat of a measure in ticks, at least 1, over a denominator that may be 0 from a file.
int32_t GridStep(PartHandle part, int32_t measure, int16_t division) {
    int16_t numerator = 0, denominator = 0;
    GetTimeSignatureAt(part, static_cast<int16_t>(measure), nullptr, &numerator, &denominator);
    // Denominator 4 and division 12 give 96 / 12 = 8. Denominator 16 and division 32 give 24 / 32
    // = 0, so a caller that divides by the step must raise it first.
    return 384 / std::max<int16_t>(denominator, 1) / std::max<int16_t>(division, 1);
}

}  // namespace

namespace {

// Asks text n of the list with the staff's name put in place of its %s.
bool AskAboutStaff(PorteeHandle staff, int16_t n, int16_t helpTopic) {
    char text[320];
    FormatResourceText(text, sizeof text, GetStrText(n), (**staff).name, nullptr, 0);
    return AlertYesNo(text, helpTopic);
}

}  // namespace

bool CheckDrumGridResolution(PorteeHandle staff, int16_t* division) {
    PartHandle part = (**staff).part;
    if (!part) return true;
    // Every measure's time is checked, not only the first, so no measure gets a step below 6 ticks
    // (or 0) later on.
    int32_t smallest = GridStep(part, 0, *division);
    for (int32_t m = 1; m < (**part).measureCount; m++) smallest = std::min(smallest, GridStep(part, m, *division));
    // With denominator 4, division 16 gives exactly 6 and passes, while 24 gives 4 and asks.
    if (smallest > 5) return true;
    if (!AskAboutStaff(staff, kDrumGridResolutionQuestion, 113)) return false;
    *division = 12;
    return true;
}

// Rests are ignored, and the first hit off the grid settles the answer. A hit at 36 over
// denominator 4 is off the grid for division 4 (step 24) but on it for division 8 (step 12).
bool HasOffGridNote(PorteeHandle staff, int16_t division) {
    PartHandle part = (**staff).part;
    if (!part) return false;
    int32_t count = GetEventCount(staff);
    for (int32_t i = 0; i < count; i++) {
        const NoteEvent* events = GetEvents(staff);
        if (events[i].pitch < 0) continue;
        int32_t t = EventStartTime(events, count, i);
        int32_t step = std::max<int32_t>(GridStep(part, TimeToMeasure(part, t - 1), division), 1);
        if (t % step) return true;
    }
    return false;
}

// Asks only when some hit would leave its place; false means the user declined.
bool CheckDrumGridFit(PorteeHandle staff, int16_t division) {
    if (!HasOffGridNote(staff, division)) return true;
    return AskAboutStaff(staff, kDrumGridFitQuestion, 97);
}
