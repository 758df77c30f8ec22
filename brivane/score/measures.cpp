/*
 * Keeps a part's measure layout in a relocatable table and converts between ticks, measures and
 * pixels by it. Routines that add, remove or rescale records change the table first, then let
 * ComputeMeasurePositions rebuild starts, x positions and widths from the signatures and the zoom;
 * the queries trust those sums and search them by bisection, so they are right only after that
 * pass. Two counts are in play: measureCount is the number of records held, usedMeasures the
 * number the part needs, and the table may hold more than are used. Sums are made in 64 bits and
 * saturated when stored.
 */
#include "measures.h"

#include <algorithm>
#include <cstring>

#include "bricvt.h"
#include "brigrill.h"
#include "preferences.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "signatures.h"
#include "toolbox/memory/Memory.h"

namespace {


// Pins a 64-bit result to the 32-bit limits, so an overlong part piles up at the far end instead
// of wrapping to negative positions.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The records the table really holds, whatever its count says.
int32_t TableCount(PartHandle part) {
    // A null part or a missing table counts as 0 records; most queries rely on this as their only
    // null check.
    if (!part || !(**part).measures) return 0;
    return std::clamp<int32_t>((**part).measureCount, 0, GetHandleSize((**part).measures) / sizeof(Measure));
}

// Points into a relocatable block: fetch it again after any call that may move memory, and only
// when TableCount is above 0.
Measure* Table(PartHandle part) { return reinterpret_cast<Measure*>(*(**part).measures); }

// The record a query reads for measure n: negative counts as 0, beyond the table as the last.
const Measure& RecordFor(PartHandle part, int32_t n, int32_t count) {
    // Needs count of at least 1, since the clamp's upper bound would otherwise lie below its lower
    // one.
    return Table(part)[std::clamp<int32_t>(n, 0, count - 1)];
}

// Zooms, width factors, numerators, denominators and lengths can come from files: each is taken as
// at least 1 wherever it divides or scales, so that a damaged value distorts the layout but never
// divides by zero or turns the layout backwards.
int32_t Zoom(PartHandle part) { return std::max<int32_t>((**part).zoom, 1); }
int32_t Factor(int16_t factor) { return std::max<int32_t>(factor, 1); }
int32_t Length(const Measure& m) { return std::max<int32_t>(m.length, 1); }
bool Proportional() { return gPreferences.proportionalWidths != 0; }

// The factor is in thousandths: 96 pixels at 1500 give 144. With proportional widths off the
// stored factor is ignored but kept.
int32_t ScaleByFactor(int64_t pixels, int16_t factor) {
    return Proportional() ? Saturate(pixels * Factor(factor) / 1000) : Saturate(pixels);
}

// The x where the last record stops, which is the bar line of the first extrapolated measure.
int32_t TableEnd(PartHandle part, int32_t count) {
    const Measure& last = Table(part)[count - 1];
    return Saturate(static_cast<int64_t>(last.x) + last.totalWidth);
}

// Width of one measure beyond the table: the last measure's length at the zoom, and a header.
int32_t ExtrapolatedWidth(PartHandle part, int32_t count) {
    // Takes no width factor, so a stretched last measure does not stretch those after it. The
    // header keeps the width above zero even when the length rounds to 0 pixels; XToMeasure
    // divides by it.
    return TicksToPixels(part, Length(Table(part)[count - 1])) + kHeaderExtra;
}

// The handle must already have room for these records. Their start, x and widths stay 0 until
// ComputeMeasurePositions runs.
void NewRecords(PartHandle part, int32_t first, int32_t n) {
    Measure* table = Table(part);
    for (int32_t i = first; i < first + n; i++) {
        table[i] = Measure{};
        table[i].widthFactor = kDefaultWidthFactor;
        table[i].length = (**part).measureLength;
    }
}

// The table resized to count records; false (reported by ResizeHandle) when it could not be.
bool ResizeTable(PartHandle part, int32_t count) {
    Part& p = **part;
    auto bytes = static_cast<Size>(count * sizeof(Measure));
    // A part without a table first gets an empty handle, so that the one resize below serves both
    // cases.
    if (!p.measures) {
        p.measures = NewHandle(0);
        p.measureCount = 0;
        if (ReportMemError() || !p.measures) return false;
    }
    ResizeHandle(p.measures, bytes);
    // Success is judged by the size actually reached.
    return GetHandleSize(p.measures) == bytes;
}

}  // namespace

// --- Table maintenance ---

bool GrowMeasureTable(PartHandle part, int32_t n) {
    if (!part) return false;
    if (n <= 0) return true;
    int32_t count = TableCount(part);
    if (count + n > kMaxMeasures) return false;
    // Playback is held off while the table is resized, and resumed whether or not that succeeded.
    ScoreSound().suspendPlayback(part);
    bool grown = ResizeTable(part, count + n);
    if (grown) {
        // The records are filled in before the count is raised to include them. Positions are left
        // to the caller.
        NewRecords(part, count, n);
        (**part).measureCount = static_cast<int16_t>(count + n);
    }
    ScoreSound().resumePlayback(part);
    return grown;
}

void InitMeasureRecords(PartHandle part, int32_t first, int32_t n) {
    int32_t count = TableCount(part);
    int32_t from = std::max<int32_t>(first, 0);
    // The sum is made in 64 bits so a large n cannot overflow. The length set below lasts until
    // ComputeMeasurePositions next derives it from the signature.
    auto to = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(first) + n, count));
    for (int32_t i = from; i < to; i++) {
        Table(part)[i].widthFactor = kDefaultWidthFactor;
        Table(part)[i].length = (**part).measureLength;
    }
}

void InsertMeasureRecords(PartHandle part, int32_t m, int32_t n) {
    if (!part) return;
    int32_t count = TableCount(part);
    // Cut to the room left rather than refused: with 7990 records, a request for 20 inserts 9.
    n = std::min(n, kMaxMeasures - count);
    if (n <= 0) return;
    m = std::clamp(m, 0, count);
    if (!ResizeTable(part, count + n)) return;
    Measure* table = Table(part);
    // The tail moves up only once the block has grown; source and destination may overlap, hence
    // memmove.
    std::memmove(table + m + n, table + m, static_cast<size_t>(count - m) * sizeof(Measure));
    NewRecords(part, m, n);
    Part& p = **part;
    p.measureCount = static_cast<int16_t>(count + n);
    p.usedMeasures = static_cast<int16_t>(std::min<int32_t>(p.usedMeasures + n, kMaxMeasures));
    // The order matters: UpdateMeasureCount turns times into measures by the table, so the shifted
    // records need fresh starts first.
    ComputeMeasurePositions(part);
    UpdateMeasureCount(part, true);
}

void DeleteMeasureRecords(PartHandle part, int32_t m, int32_t n) {
    if (!part) return;
    int32_t count = TableCount(part);
    m = std::max(m, 0);
    // Deleting the whole table is cut to the used measures less one: with 20 records of which 12
    // are used, 11 go, leaving 9 records and 1 used measure.
    if (m == 0 && n >= count) n = (**part).usedMeasures - 1;
    n = std::min(n, count - m);
    if (m == 0) n = std::min(n, count - 1);  // one record always remains
    if (n > 0) {
        Measure* table = Table(part);
        // The tail is moved down before the handle shrinks, because shrinking cuts off the end of
        // the block.
        std::memmove(table + m, table + m + n, static_cast<size_t>(count - m - n) * sizeof(Measure));
        ResizeHandle((**part).measures, static_cast<Size>((count - n) * sizeof(Measure)));
        Part& p = **part;
        p.measureCount = static_cast<int16_t>(count - n);
        p.usedMeasures = static_cast<int16_t>(std::max<int32_t>(p.usedMeasures - n, 0));
    }
    // Runs even when nothing was removed, for instance when m lies beyond the table.
    ComputeMeasurePositions(part);
    UpdateMeasureCount(part, true);
}

void ResetMeasureWidths(PartHandle part) {
    int32_t count = TableCount(part);
    for (int32_t i = 0; i < count; i++) Table(part)[i].widthFactor = kDefaultWidthFactor;
    ComputeMeasurePositions(part);
}

void SetMeasureWidth(PartHandle part, int32_t n, int16_t factor) {
    if (!part || n < 0 || n >= kMaxMeasures) return;
    int32_t startTime = 0, endTime = 0;
    // Read before the table grows or the widths change: the selection's x positions have a meaning
    // only in the layout they were made in.
    GetSelectionTimes(part, &startTime, &endTime);
    int32_t count = TableCount(part);
    // With 10 records, setting measure 14 appends 5. If that fails, factor and layout stay as they
    // were.
    if (n >= count && !GrowMeasureTable(part, n + 1 - count)) return;
    Table(part)[n].widthFactor = factor;
    ComputeMeasurePositions(part);
    SetSelectionTimes(part, startTime, endTime);
}

void GetSelectionTimes(PartHandle part, int32_t* start, int32_t* end) {
    const SelectionRange& s = (**part).selection;
    *start = XToTime(part, s.startX);
    *end = XToTime(part, s.endX);
}

// To be called after ComputeMeasurePositions, so that the times are turned into x by the new
// layout.
void SetSelectionTimes(PartHandle part, int32_t start, int32_t end) {
    int32_t startX = TimeToStartX(part, start), endX = TimeToStartX(part, end);
    (**part).selection.startX = startX;
    (**part).selection.endX = endX;
}

void DisposeMeasureTable(PartHandle part) { DisposeCountedList(&(**part).measures, &(**part).measureCount); }

void ClearMeasureTable(PartHandle part) {
    (**part).measures = nullptr;
    (**part).measureCount = 0;
}

Handle DuplicateMeasureTable(PartHandle part) { return DuplicateHandle((**part).measures); }

void ComputeMeasurePositions(PartHandle part) {
    if (!part) return;
    int32_t used = (**part).usedMeasures;
    // Growth can fail; the pass then goes on with the records there are, and the queries
    // extrapolate the rest.
    if (TableCount(part) < used) GrowMeasureTable(part, used - TableCount(part));
    int32_t count = TableCount(part);
    int64_t start = 0, x = 0;
    // Covers the records beyond the used measures too, since the queries read those as well.
    for (int32_t i = 0; i < count; i++) {
        int16_t key = 0, numerator = 0, denominator = 0;
        int32_t header = GetSignatureHeaderWidth(part, static_cast<int16_t>(i)) + kHeaderExtra;
        GetTimeSignatureAt(part, static_cast<int16_t>(i), &key, &numerator, &denominator);
        numerator = std::max<int16_t>(numerator, 1);
        denominator = std::max<int16_t>(denominator, 1);
        // 384 ticks make a whole note: 3/4 and 6/8 both give 288. The floor of 1 keeps starts
        // rising when the division gives 0.
        int32_t length = std::max<int32_t>(numerator * 384 / denominator, 1);
        // Taken only after the signature calls above, so no reference into the table is held
        // across them.
        Measure& m = Table(part)[i];
        m.start = Saturate(start);
        m.x = Saturate(x);
        m.headerWidth = header;
        m.key = key;
        m.numerator = numerator;
        m.denominator = denominator;
        m.length = length;
        // Only the note area is scaled, not the header: 288 ticks at zoom 24 are 288 pixels, 432
        // at factor 1500, and 448 with a header of 16.
        m.totalWidth = Saturate(static_cast<int64_t>(ScaleByFactor(TicksToPixels(part, length), m.widthFactor)) + header);
        x += m.totalWidth;
        start += length;
    }
    UpdateHScrollRange(part);
}

int32_t GetNeededEndTime(PartHandle part) {
    if (!part) return 0;
    int32_t end = ScoreShell().getPartEndTime(part);
    // The 2 is taken off because TimeToMeasure looks at the tick after its argument. If bar 4
    // starts at 1536, 1534 falls in measure 3, so the bar line itself does not call for one more
    // measure.
    end = std::max(end, MeasureToTime(part, (**part).lastMarkedBar) - 2);
    end = std::max(end, MeasureToTime(part, FindLastFixedGridMeasure(part) + 1) - 2);
    return end;
}

void UpdateMeasureCount(PartHandle part, bool force) {
    if (!part) return;
    int32_t needed = TimeToMeasure(part, GetNeededEndTime(part));
    needed = std::max<int32_t>(needed, GetLastSignatureMeasure(part));
    // From a measure index to a count: an end in measure 11 needs 12 measures.
    needed = std::clamp<int32_t>(needed + 1, 1, kMaxMeasures);
    Part& p = **part;
    bool changed = false;
    if (p.usedMeasures > kMaxMeasures) {
        p.usedMeasures = kMaxMeasures;
        changed = true;
    }
    if (p.usedMeasures < needed) {
        p.usedMeasures = static_cast<int16_t>(needed);
        changed = true;
    }
    // With force the layout is rebuilt although the count stays the same, as insertion and
    // deletion ask for.
    if (changed || force) {
        ComputeMeasurePositions(part);
        ScoreShell().invalRuler((**part).document);
    }
    UpdateHScrollRange(part);
}

int32_t CountMeasuresOverLimit(PartHandle part) {
    // Works past the limit because TimeToMeasure extrapolates: an end in measure 8010 needs 8011
    // measures, 12 too many.
    int64_t after = static_cast<int64_t>(TimeToMeasure(part, GetNeededEndTime(part))) + 1;
    return after > kMaxMeasures ? Saturate(after - kMaxMeasures) : 0;
}

void UpdateHScrollRange(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    if (!doc || doc->currentPart != part) return;
    Rect music;
    ScoreShell().getMusicRect(doc, &music);
    // The left edge of the view when scrolled fully right: a target x of 2000 in a view 600 wide
    // gives 1400. A part narrower than the view gives a negative x, which XToTime turns into the
    // first measure's start.
    int32_t x = MeasureToNoteX(part, (**part).usedMeasures + 1) - (music.right - music.left);
    SetHScrollMaxTime(doc, XToTime(part, x));
}

// --- Queries ---

int32_t GetMeasureLength(PartHandle part, int32_t n) {
    if (!part) return 0;
    int32_t count = TableCount(part);
    return count ? RecordFor(part, n, count).length : (**part).measureLength;
}

int16_t GetMeasureNumerator(PartHandle part, int32_t n) {
    int32_t count = TableCount(part);
    return count ? RecordFor(part, n, count).numerator : 0;
}

int16_t GetMeasureKey(PartHandle part, int32_t n) {
    int32_t count = TableCount(part);
    return count ? RecordFor(part, n, count).key : 0;
}

int16_t GetKeyAtTime(PartHandle part, int32_t t) { return GetMeasureKey(part, TimeToMeasure(part, t)); }

int32_t GetMeasureTotalWidth(PartHandle part, int32_t n) {
    int32_t count = TableCount(part);
    return count ? RecordFor(part, n, count).totalWidth : 0;
}

int32_t GetMeasureSignature(PartHandle part, int32_t n, int16_t* key, int16_t* numerator, int16_t* denominator) {
    int32_t count = TableCount(part);
    if (!count) {
        // No table: the part's own signature, with the length of an absent table.
        if (key) *key = part ? (**part).initialKey : 0;
        if (numerator) *numerator = part ? (**part).numerator : 0;
        if (denominator) *denominator = part ? (**part).denominator : 0;
        // Differs from GetMeasureLength, which answers the part's default length when there is no
        // table.
        return 0;
    }
    const Measure& m = RecordFor(part, n, count);
    if (key) *key = m.key;
    if (numerator) *numerator = m.numerator;
    if (denominator) *denominator = m.denominator;
    return m.length;
}

int32_t GetSignatureAtTime(PartHandle part, int32_t t, int16_t* key, int16_t* numerator, int16_t* denominator) {
    return GetMeasureSignature(part, TimeToMeasure(part, t), key, numerator, denominator);
}

int16_t GetMeasureWidthFactor(PartHandle part, int32_t n) {
    int32_t count = TableCount(part);
    if (!Proportional() || n >= count) return kDefaultWidthFactor;
    return RecordFor(part, n, count).widthFactor;
}

int32_t MeasureToTime(PartHandle part, int32_t n) {
    int32_t count = TableCount(part);
    if (!count) return 0;
    if (n < count) return RecordFor(part, n, count).start;
    const Measure& last = Table(part)[count - 1];
    // If record 9 is the last, starting at 3456 with length 384, measure 12 starts at 3456 + 3 x
    // 384 = 4608.
    return Saturate(last.start + static_cast<int64_t>(n - (count - 1)) * Length(last));
}

int32_t TimeToMeasure(PartHandle part, int32_t t) {
    int32_t count = TableCount(part);
    if (!count) return 0;
    // Widened before adding, so that the largest time does not overflow.
    int64_t a = static_cast<int64_t>(t) + 1;
    const Measure* table = Table(part);
    const Measure& last = table[count - 1];
    // One formula serves the last record and all measures after it: with 10 records, the last at
    // 3456 and 384 long, t = 3839 gives 384 / 384 + 9 = measure 10.
    if (a >= last.start) return Saturate((a - last.start) / Length(last) + count - 1);
    // The first measure from 1 whose start lies above a; the one before it holds a.
    const Measure* above =
        std::upper_bound(table + 1, table + count, a, [](int64_t v, const Measure& m) { return v < m.start; });
    // With starts 0, 384 and 768, t = 383 looks for 384, finds record 2 as the first above it and
    // answers 1. Searching from record 1 makes a negative time answer 0.
    return static_cast<int32_t>(above - table) - 1;
}

int32_t MeasureToX(PartHandle part, int32_t n) {
    int32_t count = TableCount(part);
    if (!count) return 0;
    if (n < count) return RecordFor(part, n, count).x;
    // Counted from n - count, as the table's end is already the bar line of measure count: an end
    // of 4000 and a width of 400 put measure 12 of a 10-record table at 4800.
    return Saturate(TableEnd(part, count) + static_cast<int64_t>(ExtrapolatedWidth(part, count)) * (n - count));
}

int32_t MeasureToNoteX(PartHandle part, int32_t n) {
    int32_t count = TableCount(part);
    if (!count) return 0;
    if (n < count) {
        const Measure& m = RecordFor(part, n, count);
        return Saturate(static_cast<int64_t>(m.x) + m.headerWidth);
    }
    return Saturate(static_cast<int64_t>(MeasureToX(part, n)) + kHeaderExtra);
}

int32_t XToMeasure(PartHandle part, int32_t x) {
    int32_t count = TableCount(part);
    if (!count) return 0;
    int32_t end = TableEnd(part, count);
    if (x >= end) return Saturate(count + (static_cast<int64_t>(x) - end) / ExtrapolatedWidth(part, count));
    const Measure* table = Table(part);
    const Measure* after = std::upper_bound(table, table + count, x, [](int32_t v, const Measure& m) { return v < m.x; });
    // An x left of the first bar line finds no record before it, which would give -1.
    return std::max<int32_t>(static_cast<int32_t>(after - table) - 1, 0);
}

int32_t XToTime(PartHandle part, int32_t x) {
    int32_t count = TableCount(part);
    if (!count) return 0;
    int32_t m = XToMeasure(part, x);
    int64_t extra = 0;
    int64_t px = x;
    if (m >= count) {
        // Inside an extrapolated measure's header, as inside any header: that measure's start.
        if (x < MeasureToNoteX(part, m)) return MeasureToTime(part, m);
        int32_t end = TableEnd(part, count);
        // Takes off one header for each extrapolated measure up to and including m. With 10
        // records, an end of 4000, widths of 400 and zoom 24, x = 4516 lies in measure 11: 516 -
        // 32 leaves 484 ticks past the table.
        int64_t beyond = px - end - static_cast<int64_t>(kHeaderExtra) * (m - count + 1);
        extra = std::max<int32_t>(PixelsToTicks(part, Saturate(beyond)), 0);
        // The last record is then converted as if x were at its right edge, which yields its full
        // length; extra is added on top.
        px = end;
        m = count - 1;
    }
    const Measure& r = Table(part)[m];
    int64_t offset = px - r.x - r.headerWidth;
    if (offset < 0) return r.start;
    int64_t ticks = PixelsToTicks(part, Saturate(offset));
    // Undoes ScaleByFactor: at zoom 24 and factor 1500, 144 pixels are 96 ticks.
    if (Proportional()) ticks = ticks * 1000 / Factor(r.widthFactor);
    return Saturate(r.start + ticks + extra);
}

int32_t TimeToX(PartHandle part, int32_t t) {
    int32_t count = TableCount(part);
    if (!count) return 0;
    int32_t m = std::max<int32_t>(TimeToMeasure(part, t), 0);
    int64_t extra = 0;
    int64_t time = t;
    if (m >= count) {
        // Each extrapolated measure brings its header, the first one included, as MeasureToNoteX and
        // XToTime count them.
        const Measure& last = Table(part)[count - 1];
        int64_t end = static_cast<int64_t>(last.start) + Length(last);
        extra = TicksToPixels(part, Saturate(time - end)) + static_cast<int64_t>(kHeaderExtra) * (m - count + 1);
        // The last record contributes its whole note area with its own factor; the ticks beyond it
        // are in extra, unscaled.
        time = end;
        m = count - 1;
    }
    const Measure& r = Table(part)[m];
    // One tick before a bar line TimeToMeasure already answers the next measure, so the offset
    // here can be -1 and the x falls by that measure's notes, after its header.
    int64_t pixels = ScaleByFactor(TicksToPixels(part, Saturate(time - r.start)), r.widthFactor);
    return Saturate(static_cast<int64_t>(r.x) + r.headerWidth + pixels + extra);
}

int32_t TicksToPixels(PartHandle part, int32_t t) {
    if (!part) return 0;
    // Adding 12, half the divisor, rounds to nearest: 30 ticks at zoom 10 are 12.5 pixels and give
    // 13.
    return Saturate((static_cast<int64_t>(t) * Zoom(part) + 12) / 24);
}

int32_t PixelsToTicks(PartHandle part, int32_t p) {
    if (!part) return 0;
    int32_t z = Zoom(part);
    // Not an exact inverse: those 13 pixels at zoom 10 come back as 31 ticks, so repeated
    // conversion can drift.
    return Saturate((z / 2 + static_cast<int64_t>(p) * 24) / z);
}

int32_t TicksToPixelsScaled(PartHandle part, int32_t t, int32_t n) {
    if (!part) return 0;
    int64_t pixels = (static_cast<int64_t>(std::max(t, 0)) * Zoom(part) + 12) / 24;
    int32_t count = TableCount(part);
    if (Proportional() && n >= 0 && n < count) pixels = pixels * Factor(Table(part)[n].widthFactor) / 1000;
    return Saturate(pixels);
}
