// What the sequencer's step costs on a large score: 32 staves of four-note chords in sixteenths,
// stepped as the 5 ms task would step it, with a send hook that only counts. Reports nanoseconds
// per dispatched MIDI message and the share of one core that real-time playback would use.
// Usage: seqbench [measures]   (64 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bripobj.h"
#include "measures.h"
#include "midiout.h"
#include "playbackhooks.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr int kStaves = 32;
uint64_t gMessages = 0;

void Count(int16_t, int16_t, int16_t, int16_t, int16_t) { gMessages++; }

bool FillStaff(PorteeHandle staff, int measures, int16_t base) {
    std::vector<NoteEvent> events;
    for (int i = 0; i < measures * 16; i++) {
        for (int k = 0; k < 4; k++) {
            const uint8_t link = k < 3 ? kEventChordLink : 0;
            const uint16_t legato = static_cast<uint16_t>(k == 1 ? 50 : 100);
            events.push_back(NoteEvent{static_cast<int8_t>(base + k * 4 + i % 5), 80, 0, link, 24, legato});
        }
    }
    Handle h = NewHandle(static_cast<Size>(events.size() * sizeof(NoteEvent)));
    if (!h) return false;
    for (size_t i = 0; i < events.size(); i++) reinterpret_cast<NoteEvent*>(*h)[i] = events[i];
    (**staff).events = h;
    (**staff).eventCount = static_cast<int16_t>(events.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int measures = argc > 1 ? std::atoi(argv[1]) : 64;
    if (measures < 1 || measures * 64 > 32000) {
        std::fprintf(stderr, "measures: 1 to 500\n");
        return 1;
    }
    PartHandle part = NewPart(nullptr);
    if (!part) return 1;
    (**part).tempo = 120;
    Instrument* in = GetAllocatedInstrument(part, 0);
    in->outputKind = kOutputMidi1;
    in->volumeOn = 0;
    for (int s = 0; s < kStaves; s++) {
        PorteeHandle staff = NewPorteeOfKind(part, kPorteeTreble);
        if (!staff || !FillStaff(staff, measures, static_cast<int16_t>(36 + s % 24))) return 1;
    }
    GrowMeasureTable(part, measures);
    ComputeMeasurePositions(part);
    (**part).usedMeasures = static_cast<int16_t>(measures);
    SetMidiHooks(MidiHooks{Count, nullptr, nullptr});
    if (!StartPartPlayback(part, kPlayStateStepped)) return 1;
    gMessages = 0;
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!IsPlaybackEnded()) {
        SetPlaybackClock(GetPlaybackClock() + GetSequencerSpeed());
        SequencerStep();
        steps++;
    }
    const auto end = std::chrono::steady_clock::now();
    const double nanos = std::chrono::duration<double, std::nano>(end - start).count();
    const double playedSeconds = steps * 0.005;
    StopPlayback();
    InstallMidiSendHook();
    DisposePart(part);
    std::printf("%d staves, %d measures: %llu messages in %lld steps (%.1f s of music)\n", kStaves, measures,
                static_cast<unsigned long long>(gMessages), static_cast<long long>(steps), playedSeconds);
    std::printf("%.1f ns per message, %.0f ns per step, %.4f %% of one core in real time\n",
                gMessages ? nanos / static_cast<double>(gMessages) : 0.0, nanos / static_cast<double>(steps),
                100.0 * nanos / (playedSeconds * 1e9));
    return 0;
}
