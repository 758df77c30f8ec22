// The whole program on a 200-measure score of 8 staves: from a mouse-down that enters a note to the
// screen redrawn, beside a redraw of the whole window, in milliseconds (medians). Aim: a note
// entered in under 5 ms, which holds only when the edit redraws what changed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/ScoreFill.h"
#include "bricvt.h"
#include "bripobj.h"
#include "floatwin.h"
#include "measures.h"
#include "palettes.h"
#include "score.h"
#include "sclesol.h"
#include "scorewindow.h"
#include "tests/support/ProgramHarness.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"
#include "undo.h"
#include "windowclick.h"

namespace {

constexpr int kMeasures = 200;
constexpr int kRuns = 40;

// Times each call by itself and takes the middle value, so a few slow calls do not shift the
// result. With an even count it is the upper of the middle two: index 20 of 40. runs must be at
// least 1, or there is no element to return.
template <typename Body>
double MedianMillis(Body body, int runs) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        const auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int32_t EventTotal(PartHandle part) {
    int32_t n = 0;
    for (int16_t i = 0; i < (**part).staffCount; i++) n += (**(**part).staves[i]).eventCount;
    return n;
}

}  // namespace

int main() {
    testsupport::ProgramHarness app(ORVO_STAGE_DIR);
    if (!app.Start()) return 1;
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    if (!doc) return 1;
    PartHandle part = doc->currentPart;
    // Adds to the staves the program started with, choosing the clef from the count so far: bass
    // at an odd count, treble at an even one.
    while ((**part).staffCount < 8)
        if (!NewPorteeOfKind(part, (**part).staffCount % 2 ? kPorteeBass : kPorteeTreble)) return 1;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if ((**staff).kind == kPorteeTreble || (**staff).kind == kPorteeBass)
            bench::FillWithEighths(staff, kMeasures, static_cast<int8_t>((**staff).kind == kPorteeBass ? 43 : 62));
    }
    // The new events must be counted and laid out, and the pending redraws finished, before timing
    // starts; otherwise the first click would pay for them.
    UpdateMeasureCount(part, true);
    RelayoutAndRedrawWindow(doc);
    app.RunUntilIdle();

    SetToolMode(kToolNoteEntry);
    SetToolDuration(96);
    auto window = reinterpret_cast<WindowPtr>(doc);
    const Rect content = OrvoWindowContentRect(window);
    PorteeHandle first = (**part).staves[0];
    // Aims at the event of index 9 on the first staff. The content rectangle's corner is added to
    // turn a position in the window into the one Click takes.
    const auto h = static_cast<int16_t>(content.left + NoteToWindowX(doc, first, 9));
    const auto v = static_cast<int16_t>(content.top + 60);

    // Taken once for all passes, since each undoes its own entry before the next begins.
    const int32_t before = EventTotal(part);
    int entered = 0;
    // The undo and its redraw stay out of the measured time; the first entry warms the caches.
    std::vector<double> times;
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i <= kRuns; i++) {
        // Waits past the double-click time, outside the clock, so that a click is not joined to
        // the one before it as a double click.
        app.AdvanceTicks(GetDblTime() + 1);
        const auto start = Clock::now();
        app.Click(h, v);
        // Handles the click and the redraw it causes, so both fall within the measured time.
        app.RunUntilIdle();
        // Pass 0 is left out, so 41 passes give 40 times.
        if (i > 0) times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        entered += i > 0 && EventTotal(part) > before;
        DoUndo(doc);
        RelayoutAndRedrawWindow(doc);
        app.RunUntilIdle();
    }
    std::sort(times.begin(), times.end());
    const double entry = times[times.size() / 2];

    const double whole = MedianMillis(
        [&] {
            // InvalRect works on the current port, so the window must be made current first. The
            // redraw itself happens in RunUntilIdle.
            SetPort(window);
            InvalRect(&window->portRect);
            app.RunUntilIdle();
        },
        kRuns);
    // If no click added an event, the times describe clicks that did nothing, so the run fails
    // without printing them. A partial count is shown beside the result.
    if (entered == 0) {
        std::fprintf(stderr, "no note was entered at (%d, %d)\n", h, v);
        return 1;
    }
    std::printf("%-48s %8.3f ms\n", "whole window redrawn", whole);
    std::printf("%-48s %8.3f ms  %s  (%d of %d entered)\n", "note entered, screen redrawn", entry,
                entry < 5 ? "meets the aim" : "ABOVE THE AIM", entered, kRuns);
    return 0;
}
