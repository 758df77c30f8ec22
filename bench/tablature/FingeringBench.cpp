// The automatic fingering of a guitar staff of 500 measures (a melody of eighths and quarters with
// a three-note chord in each measure), in microseconds a note, beside the same staff fingered two
// notes at a time (the least search there is) and a staff half as long (the work must be linear).
// Aim: under 10 microseconds a note.
#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "host/headless/headless.h"
#include "score.h"
#include "sselgaff.h"

namespace {

std::vector<NoteEvent> Melody(int measures) {
    static constexpr int8_t kTune[] = {64, 67, 69, 71, 72, 71, 69, 67, 66, 62, 64, 59};
    std::vector<NoteEvent> events;
    int k = 0;
    for (int m = 0; m < measures; m++) {
        for (int i = 0; i < 4; i++) events.push_back({kTune[k++ % 12], 64, 0, 0, 48, 100});
        events.push_back({kTune[k++ % 12], 64, 0, 0, 96, 100});
        // The chord: root, third, fifth, linked.
        const auto root = static_cast<int8_t>(48 + (m * 5) % 12);
        events.push_back({root, 64, 0, kEventChordLink, 96, 100});
        events.push_back({static_cast<int8_t>(root + 4), 64, 0, kEventChordLink, 96, 100});
        events.push_back({static_cast<int8_t>(root + 7), 64, 0, 0, 96, 100});
    }
    return events;
}

// Microseconds a note for a whole fingering of the staff.
double MicrosPerNote(PorteeHandle staff, int measures, int16_t window) {
    const std::vector<NoteEvent> events = Melody(measures);
    if (!SetNoteEvents(staff, events.data(), static_cast<int32_t>(events.size()))) return -1;
    GetTablature(staff)->window = window;
    const double seconds = bench::SecondsPerCall([&] {
        (**staff).fingeringValid = 0;
        ComputeTabFingering(staff);
    });
    return seconds * 1e6 / static_cast<double>(events.size());
}

}  // namespace

int main() {
    host::headless::SetQuiet(true);
    PartHandle part = NewPart(nullptr);
    PorteeHandle staff = part ? NewPorteeOfKind(part, kPorteeTreble) : nullptr;
    if (!staff || !NewTablature(staff)) return 1;
    InitTablature(GetTablature(staff));
    const double baseline = MicrosPerNote(staff, 500, 2);
    const double half = MicrosPerNote(staff, 250, 16);
    const double full = MicrosPerNote(staff, 500, 16);
    std::printf("%-52s %8.3f us\n", "500 measures, two notes at a time (baseline)", baseline);
    std::printf("%-52s %8.3f us\n", "250 measures, window 16", half);
    std::printf("%-52s %8.3f us  %s\n", "500 measures, window 16", full, full < 10 ? "meets the aim" : "ABOVE THE AIM");
    DisposePart(part);
    return 0;
}
