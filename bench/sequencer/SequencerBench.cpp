// What the sequencer costs and how well it keeps time on a large score: 32 staves of four-note
// chords in sixteenths at 120 quarters a minute.
//   1. Stepped as the 5 ms task would step it, with a send hook that only counts: nanoseconds per
//      dispatched MIDI message and the share of one core that real-time playback would use.
//   2. Played in real time on the host's timer thread into the recording MIDI sink: the lateness of
//      each note message against its ideal time, the moment its step's clock stands for.
// Usage: seqbench [measures [real-time measures]]   (64 and 8 by default; 0 skips the real-time run)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bripobj.h"
#include "host/headless/headless.h"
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
constexpr uint64_t kNanosPerClockUnit = 50000;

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

PartHandle BuildScore(int measures) {
    PartHandle part = NewPart(nullptr);
    if (!part) return nullptr;
    (**part).tempo = 120;
    Instrument* in = GetAllocatedInstrument(part, 0);
    in->outputKind = kOutputMidi1;
    in->volumeOn = 0;
    for (int s = 0; s < kStaves; s++) {
        PorteeHandle staff = NewPorteeOfKind(part, kPorteeTreble);
        if (!staff || !FillStaff(staff, measures, static_cast<int16_t>(36 + s % 24))) {
            DisposePart(part);
            return nullptr;
        }
    }
    GrowMeasureTable(part, measures);
    ComputeMeasurePositions(part);
    (**part).usedMeasures = static_cast<int16_t>(measures);
    return part;
}

// --- Stepped by hand ---

uint64_t gCounted = 0;

void Count(int16_t, int16_t, int16_t, int16_t, int16_t) { gCounted++; }

bool SteppedRun(int measures) {
    PartHandle part = BuildScore(measures);
    if (!part) return false;
    SetMidiHooks(MidiHooks{Count, nullptr, nullptr});
    if (!StartPartPlayback(part, kPlayStateStepped)) return false;
    gCounted = 0;
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!IsPlaybackEnded()) {
        SetPlaybackClock(GetPlaybackClock() + GetSequencerSpeed());
        SequencerStep();
        steps++;
    }
    const auto end = std::chrono::steady_clock::now();
    const double nanos = std::chrono::duration<double, std::nano>(end - start).count();
    const double playedSeconds = static_cast<double>(steps) * 0.005;
    StopPlayback();
    InstallMidiSendHook();
    DisposePart(part);
    std::printf("stepped: %d staves, %d measures: %llu messages in %lld steps (%.1f s of music)\n", kStaves,
                measures, static_cast<unsigned long long>(gCounted), static_cast<long long>(steps), playedSeconds);
    std::printf("  %.1f ns per message, %.0f ns per step, %.4f %% of one core in real time\n",
                gCounted ? nanos / static_cast<double>(gCounted) : 0.0, nanos / static_cast<double>(steps),
                100.0 * nanos / (playedSeconds * 1e9));
    return true;
}

// --- In real time ---

// What the send hook saw of each note message, on the timer thread; read once playback stopped.
struct Sent {
    int32_t now;        // the step's clock
    uint64_t deadline;  // the timer period that carried the step
    uint8_t bytes[3];
};
std::vector<Sent> gSent;
std::atomic<size_t> gSentCount{0};
MidiSendProc gForward = nullptr;

bool IsNoteStatus(int16_t status) { return (status & 0xE0) == 0x80; }

void RecordAndSend(int16_t staffIndex, int16_t status, int16_t data1, int16_t data2, int16_t port) {
    if (IsNoteStatus(status)) {
        const size_t i = gSentCount.fetch_add(1);
        if (i < gSent.size()) {
            gSent[i] = Sent{GetSequencerNow(), host::headless::TimerTickDeadlineNanos(),
                            {static_cast<uint8_t>(status), static_cast<uint8_t>(data1), static_cast<uint8_t>(data2)}};
        }
    }
    gForward(staffIndex, status, data1, data2, port);
}

void ReportLateness(const char* what, std::vector<int64_t>& v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const size_t p99 = std::min(n - 1, (n * 99 + 99) / 100 - 1);
    std::printf("  %-28s median %8.1f  p99 %8.1f  max %8.1f us\n", what, static_cast<double>(v[n / 2]) / 1000.0,
                static_cast<double>(v[p99]) / 1000.0, static_cast<double>(v[n - 1]) / 1000.0);
}

bool RealTimeRun(int measures) {
    host::headless::UseRealClock();
    host::headless::ClearMidiLog();
    PartHandle part = BuildScore(measures);
    if (!part) return false;
    gSent.assign(static_cast<size_t>(kStaves) * 4 * 16 * static_cast<size_t>(measures) * 2 + 64, Sent{});
    gSentCount.store(0);
    InstallMidiSendHook();
    if (!StartPartPlayback(part, kPlayStatePlaying)) return false;
    const MidiHooks hooks = GetMidiHooks();
    gForward = hooks.send;
    SetMidiHooks(MidiHooks{RecordAndSend, hooks.prepare, hooks.stop});
    // The music's clock starts when the task is primed: a step whose clock reads now is due now
    // units after that.
    PrimeSequencerTask();
    const uint64_t primed = host::headless::MonotonicNanos();
    const uint64_t period = static_cast<uint64_t>(host::headless::TimerPeriodMillis()) * 1000000;
    while (GetPlayState() != kPlayStateStopped) {
        PlaybackIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    InstallMidiSendHook();
    DisposePart(part);

    const size_t sent = std::min(gSentCount.load(), gSent.size());
    if (sent == 0 || period == 0) {
        std::printf("real time: nothing was sent\n");
        return sent != 0;
    }
    std::vector<int64_t> total, carried, wake;
    size_t j = 0;
    for (const host::headless::MidiRecord& r : host::headless::MidiLog()) {
        if (r.kind != host::headless::MidiRecord::kShort || r.bytes.size() < 3 || !IsNoteStatus(r.bytes[0])) continue;
        while (j < sent && !std::equal(r.bytes.begin(), r.bytes.begin() + 3, gSent[j].bytes)) j++;
        if (j == sent) break;
        const Sent& s = gSent[j++];
        const int64_t ideal = static_cast<int64_t>(primed + static_cast<uint64_t>(s.now) * kNanosPerClockUnit);
        total.push_back(static_cast<int64_t>(r.nanos) - ideal);
        carried.push_back(static_cast<int64_t>(s.deadline) - ideal);
        wake.push_back(static_cast<int64_t>(r.nanos) - static_cast<int64_t>(s.deadline));
    }
    std::printf("real time: %d staves, %d measures, timer period %llu ms: %zu note messages, %zu matched\n", kStaves,
                measures, static_cast<unsigned long long>(period / 1000000), sent, total.size());
    ReportLateness("lateness against ideal", total);
    ReportLateness("  of which the timer period", carried);
    ReportLateness("  of which wake-up and send", wake);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int measures = argc > 1 ? std::atoi(argv[1]) : 64;
    const int realMeasures = argc > 2 ? std::atoi(argv[2]) : 8;
    if (measures < 1 || measures > 500 || realMeasures < 0 || realMeasures > 500) {
        std::fprintf(stderr, "measures: 1 to 500; real-time measures: 0 to 500\n");
        return 1;
    }
    host::headless::SetQuiet(true);
    if (!SteppedRun(measures)) return 1;
    if (realMeasures > 0 && !RealTimeRun(realMeasures)) return 1;
    return 0;
}
