// Stands in for the measure table until it is built: records at the part's own signature, laid end
// to end without signature changes or proportional widths.
#include "measures.h"

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {

// Lays the measures end to end in one pass. start and x are running sums, so a record's position
// rests on all those before it. p.measures must exist; widthFactor is left alone, so stored
// factors survive.
void ComputeMeasurePositions(Part& p) {
    auto* table = reinterpret_cast<Measure*>(*p.measures);
    int32_t start = 0, x = 0;
    for (int16_t i = 0; i < p.measureCount; i++) {
        Measure& m = table[i];
        m.start = start;
        m.x = x;
        m.headerWidth = 16;
        m.key = p.initialKey;
        m.numerator = p.numerator;
        m.denominator = p.denominator;
        m.length = p.measureLength;
        // Adding 12 before dividing by 24 rounds to the nearest pixel: length 384 at zoom 1 gives
        // 396 / 24 = 16, or 32 with the header.
        m.totalWidth = m.headerWidth + (m.length * p.zoom + 12) / 24;
        start += m.length;
        x += m.totalWidth;
    }
}

}  // namespace

void SetMeasureWidth(PartHandle part, int16_t n, int16_t factor) {
    if (!part || n < 0 || n >= kMaxMeasures) return;
    Part& p = **part;
    if (!p.measures) {
        p.measures = NewHandle(0);
        p.measureCount = 0;
        if (ReportMemError()) return;
    }
    if (n >= p.measureCount) {
        auto bytes = static_cast<Size>((n + 1) * sizeof(Measure));
        ResizeHandle(p.measures, bytes);
        // Any other size means the growth failed; measureCount has not moved yet, so it still
        // matches the old table.
        if (GetHandleSize(p.measures) != bytes) return;
        auto* table = reinterpret_cast<Measure*>(*p.measures);
        // Growing from 2 records to reach n = 5 fills records 2 to 5, so the skipped measures get
        // the default factor.
        for (int16_t i = p.measureCount; i <= n; i++) table[i] = Measure{kDefaultWidthFactor, 0, 0, 0, 0, 0, 0, 0, 0};
        p.measureCount = static_cast<int16_t>(n + 1);
    }
    reinterpret_cast<Measure*>(*p.measures)[n].widthFactor = factor;
    ComputeMeasurePositions(p);
}

void DisposeMeasureTable(PartHandle part) { DisposeCountedList(&(**part).measures, &(**part).measureCount); }

void ClearMeasureTable(PartHandle part) {
    (**part).measures = nullptr;
    (**part).measureCount = 0;
}

Handle DuplicateMeasureTable(PartHandle part) { return DuplicateHandle((**part).measures); }
