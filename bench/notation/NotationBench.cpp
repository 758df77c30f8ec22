// A full redraw of a 1024 x 768 screen of notation (six staves of sixteenth notes in chords and
// beamed groups) beside a plain fill of the same screen, in milliseconds. Aim: under 10 ms.
#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "saffinst.h"
#include "score.h"
#include "sclesol.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"

namespace {

// Puts 208 two-note chords, 13 groups of 16 sixteenths, on the staff as 416 events. The first
// event of a pair carries kEventChordLink to join it to the second, four semitones higher.
void Fill(PorteeHandle staff, int16_t base) {
    std::vector<NoteEvent> events;
    for (int i = 0; i < 16 * 13; i++) {
        // Set on three steps and clear on the fourth, which divides the sixteenths into groups of
        // four.
        uint8_t tie = i % 4 != 3 ? kEventTie : 0;
        int8_t pitch = static_cast<int8_t>(base + (i * 5) % 14);
        events.push_back({pitch, 64, 0, static_cast<uint8_t>(kEventChordLink | (2 << 4)), 24, 100});
        events.push_back({static_cast<int8_t>(pitch + 4), 64, 0, static_cast<uint8_t>(tie | (2 << 4)), 24, 100});
    }
    Handle h = (**staff).events;
    // Resizing may move the block, so *h is read afresh after it and no pointer is kept from
    // before.
    SetHandleSize(h, static_cast<Size>(events.size() * sizeof(NoteEvent)));
    for (size_t i = 0; i < events.size(); i++) reinterpret_cast<NoteEvent*>(*h)[i] = events[i];
    (**staff).eventCount = static_cast<int16_t>(events.size());
}

}  // namespace

int main() {
    host::headless::SetQuiet(true);
    if (!bench::OpenResourceFiles({ORVO_STAGE_DIR "/Worvo/WINIT.RSR", ORVO_STAGE_DIR "/Rsrc/Tavrel.rsr"})) return 1;
    OrvoInitQuickDraw();
    InitFonts();
    const int16_t w = 1024, h = 768;
    GrafPtr port = OrvoNewOffscreenPort(w, h, 0);
    if (!port) return 1;
    SetPort(port);
    PartHandle part = NewPart(nullptr);
    if (!part) return 1;
    (**part).zoom = 8;
    for (int i = 0; i < 6; i++) {
        PorteeHandle s = NewPorteeOfKind(part, i % 2 ? kPorteeBass : kPorteeTreble);
        if (!s) return 1;
        Fill(s, static_cast<int16_t>(i % 2 ? 43 : 62));
    }
    // Layout is worked out once, outside the clock, so the redraw figure covers drawing alone.
    ComputeLeftMargin(part);
    ComputeMeasurePositions(part);
    int16_t top = 0;
    // Stacks the staves without gaps: each area starts where the last one ended. The same extra
    // goes into the area and into SetPorteeHeight so the two agree; a base height of 60 would give
    // 98, and the next staff would start at 98.
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle s = (**part).staves[i];
        int16_t extra = 38;
        (**s).area = Rect{top, 0, static_cast<int16_t>(top + GetPorteeBaseHeight(s) + extra), w};
        SetPorteeHeight(s, extra);
        top = static_cast<int16_t>(top + GetPorteeBaseHeight(s) + extra);
    }
    Rect whole = {0, 0, h, w};
    // One call a batch, so the clock is read after each fill; the average is taken over at least
    // half a second.
    double fill = bench::SecondsPerCall([&] { EraseRect(&whole); }, 0.5, 1) * 1000;
    double redraw = bench::SecondsPerCall(
                        [&] {
                            // Without the clear, each pass would draw over the last. Its cost
                            // counts in the redraw, and the fill figure shows how much that is.
                            EraseRect(&whole);
                            // The range ends at the time found at x = w, which leaves out the
                            // music beyond the right edge.
                            for (int16_t i = 0; i < (**part).staffCount; i++)
                                DrawPorteeRange((**part).staves[i], &whole, 0, XToTime(part, w), true);
                        },
                        0.5, 1) *
                    1000;
    std::printf("%-40s %8.3f ms\n", "EraseRect of the whole screen", fill);
    std::printf("%-40s %8.3f ms  %s\n", "six staves of sixteenths redrawn", redraw,
                redraw < 10 ? "meets the aim" : "ABOVE THE AIM");
    DisposePart(part);
    return 0;
}
