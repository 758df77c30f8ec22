// Stands in for the measure table until it is built: records at the signature in force, laid end to
// end without proportional widths, and the time queries over them.
#include <algorithm>

#include "measures.h"
#include "score.h"
#include "services.h"
#include "signatures.h"
#include "toolbox/memory/Memory.h"

namespace {

int32_t TableLength(const Part& p) { return CountedListLength(p.measures, p.measureCount, sizeof(Measure)); }

const Measure* Table(const Part& p) { return reinterpret_cast<const Measure*>(*p.measures); }

void LayOut(PartHandle part) {
    Part& p = **part;
    int32_t start = 0, x = 0;
    for (int32_t i = 0; i < TableLength(p); i++) {
        Measure& m = reinterpret_cast<Measure*>(*p.measures)[i];
        m.start = start;
        m.x = x;
        m.headerWidth = GetSignatureHeaderWidth(part, static_cast<int16_t>(i)) + 16;
        m.length = std::max<int32_t>(
            GetTimeSignatureAt(part, static_cast<int16_t>(i), &m.key, &m.numerator, &m.denominator), 1);
        m.totalWidth = m.headerWidth + (m.length * p.zoom + 12) / 24;
        start += m.length;
        x += m.totalWidth;
    }
}

bool GrowTo(Part& p, int32_t n) {
    if (!p.measures) {
        p.measures = NewHandle(0);
        p.measureCount = 0;
        if (ReportMemError()) return false;
    }
    if (n <= p.measureCount) return true;
    auto bytes = static_cast<Size>(n * sizeof(Measure));
    ResizeHandle(p.measures, bytes);
    if (GetHandleSize(p.measures) != bytes) return false;
    auto* table = reinterpret_cast<Measure*>(*p.measures);
    for (int32_t i = p.measureCount; i < n; i++) table[i] = Measure{kDefaultWidthFactor, 0, 0, 0, 0, 0, 0, 0, 0};
    p.measureCount = static_cast<int16_t>(n);
    return true;
}

}  // namespace

int32_t GetMeasureLength(PartHandle part, int32_t n) {
    if (!part) return 0;
    const Part& p = **part;
    int32_t count = TableLength(p);
    if (count == 0) return p.measureLength;
    return Table(p)[std::clamp(n, 0, count - 1)].length;
}

int32_t MeasureToTime(PartHandle part, int32_t n) {
    if (!part) return 0;
    const Part& p = **part;
    int32_t count = TableLength(p);
    if (count == 0) return 0;
    n = std::max(n, 0);
    if (n < count) return Table(p)[n].start;
    const Measure& last = Table(p)[count - 1];
    int64_t t = last.start + static_cast<int64_t>(n - (count - 1)) * last.length;
    return static_cast<int32_t>(std::min<int64_t>(t, INT32_MAX));
}

int32_t TimeToMeasure(PartHandle part, int32_t t) {
    if (!part) return 0;
    const Part& p = **part;
    int32_t count = TableLength(p);
    if (count == 0) return 0;
    int64_t a = static_cast<int64_t>(t) + 1;
    const Measure* table = Table(p);
    const Measure& last = table[count - 1];
    if (a >= last.start) return static_cast<int32_t>((a - last.start) / std::max<int32_t>(last.length, 1) + count - 1);
    for (int32_t i = 1; i < count; i++)
        if (table[i].start > a) return i - 1;
    return count - 1;
}

void UpdateMeasureCount(PartHandle part, bool) { ComputeMeasurePositions(part); }

void ComputeMeasurePositions(PartHandle part) {
    if (!part) return;
    Part& p = **part;
    if (!GrowTo(p, std::clamp<int32_t>(p.usedMeasures, 0, kMaxMeasures))) return;
    LayOut(part);
}

void SetMeasureWidth(PartHandle part, int16_t n, int16_t factor) {
    if (!part || n < 0 || n >= kMaxMeasures) return;
    Part& p = **part;
    if (!GrowTo(p, n + 1)) return;
    reinterpret_cast<Measure*>(*p.measures)[n].widthFactor = factor;
    LayOut(part);
}

void DisposeMeasureTable(PartHandle part) { DisposeCountedList(&(**part).measures, &(**part).measureCount); }

void ClearMeasureTable(PartHandle part) {
    (**part).measures = nullptr;
    (**part).measureCount = 0;
}

Handle DuplicateMeasureTable(PartHandle part) { return DuplicateHandle((**part).measures); }
