// The sequencer and playback control, heard through the MIDI driver's send hook on the virtual
// timer: every message with the sequencer's time (clock units), its port and its bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bripobj.h"
#include "host/headless/headless.h"
#include "host/midi.h"
#include "measures.h"
#include "midiout.h"
#include "playbackhooks.h"
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/PartFixtures.h"
#include "tests/support/StaffText.h"

namespace {

using Log = std::vector<std::string>;

Log gLog;
int32_t gLastClock = 0;

// A message whose clock lies before the one of the message before it (a loop, the next part)
// follows a line "--", so that a log shows where the clock started again.
void Record(int16_t, int16_t status, int16_t d1, int16_t d2, int16_t port) {
    if (!gLog.empty() && GetPlaybackClock() < gLastClock) gLog.push_back("--");
    gLastClock = GetPlaybackClock();
    char line[64];
    if (d2 >= kMidiTwoBytes) {
        std::snprintf(line, sizeof line, "%d p%d %02x %02x", GetPlaybackClock(), port, status, d1);
    } else {
        std::snprintf(line, sizeof line, "%d p%d %02x %02x %02x", GetPlaybackClock(), port, status, d1, d2);
    }
    gLog.push_back(line);
}

// Every note-on ends with one note-off of its own, and time never goes back.
void ExpectSoundLog(const Log& log) {
    std::map<std::tuple<int, int, int>, int> sounding;
    long last = -1;
    for (const std::string& line : log) {
        if (line == "--") {
            last = -1;
            continue;
        }
        long time = 0;
        int port = 0;
        unsigned status = 0, d1 = 0, d2 = 0;
        const int fields = std::sscanf(line.c_str(), "%ld p%d %x %x %x", &time, &port, &status, &d1, &d2);
        ASSERT_GE(fields, 4) << line;
        EXPECT_GE(time, last) << line;
        last = time;
        const auto key = std::make_tuple(port, static_cast<int>(status & 0x0F), static_cast<int>(d1));
        if ((status & 0xF0) == 0x90 && fields == 5 && d2 > 0) {
            sounding[key]++;
        } else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90) {
            EXPECT_GT(sounding[key], 0) << "note-off without its note-on: " << line;
            sounding[key]--;
        }
    }
    for (const auto& [key, count] : sounding) EXPECT_EQ(count, 0) << "hanging note " << std::get<2>(key);
}

class PlaybackTest : public testsupport::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        host::headless::ResetMidi();
        for (int16_t i = 0; i < 3; i++) SetConfiguredDeviceName(kDeviceMidiOut1 + i, host::MidiPortName(i));
        SetMidiHooks(MidiHooks{Record, nullptr, nullptr});
        InvalidateMidiCache();
        gLog.clear();
        part = NewPart(doc);
        ASSERT_NE(part, nullptr);
        staff = NewPorteeOfKind(part, kPorteeTreble);
        ASSERT_NE(staff, nullptr);
        Midi(0, 0, 0);
        (**part).tempo = 120;
        SetUsed(2);
    }
    void TearDown() override {
        StopPlayback();
        host::headless::UseRealClock();
        InstallMidiSendHook();
        host::headless::ResetMidi();
        DocumentTest::TearDown();
    }
    // Instrument slot as a plain MIDI sound on a channel of port 0..2.
    void Midi(int16_t slot, int16_t channel, int16_t port) {
        Instrument* in = GetAllocatedInstrument(part, slot);
        ASSERT_NE(in, nullptr);
        in->outputKind = static_cast<uint8_t>(kOutputMidi1 + port);
        in->soundIdFlag = 0;
        in->channel = channel;
        in->program = 0;
        in->volumeOn = 0;
        in->velocityScale = 127;
        in->velocityOffset = 0;
        in->transpose = 0;
    }
    void SetUsed(int16_t measures) { (**part).usedMeasures = measures; }
    void SetMarks(const std::vector<RepeatMark>& marks) {
        Part& p = **part;
        p.repeatMarks = NewHandle(static_cast<Size>(marks.size() * sizeof(RepeatMark)));
        std::memcpy(*p.repeatMarks, marks.data(), marks.size() * sizeof(RepeatMark));
        p.repeatCount = static_cast<int16_t>(marks.size());
    }
    // Plays in real time on the virtual timer until the end; what was sent, note messages only.
    Log Play(int32_t maxMillis = 120000) {
        host::headless::UseVirtualClock(0);
        EXPECT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
        PrimeSequencerTask();
        gLog.clear();
        playedMillis = 0;
        for (; playedMillis < maxMillis && !IsPlaybackEnded(); playedMillis += kSequencerPeriodMillis)
            host::headless::AdvanceMillis(kSequencerPeriodMillis);
        EXPECT_TRUE(IsPlaybackEnded());
        PlaybackIdle();
        EXPECT_EQ(GetPlayState(), kPlayStateStopped);
        ExpectSoundLog(gLog);
        return gLog;
    }
    PartHandle part = nullptr;
    PorteeHandle staff = nullptr;
    int32_t playedMillis = 0;
};

RepeatMark Mark(int16_t type, int16_t measure, int16_t count = 1, int16_t level = 0) {
    const int16_t position = (type == kMarkEnd || type == kMarkRepeatEnd || type == kMarkVoltaEnd) ? 1 : 0;
    return RepeatMark{type, measure, count, position, level, 0, 0, 0, 0};
}

TEST(SequencerClock, ConversionsAreExactIntegerArithmetic) {
    SetPlaybackTempo(120);
    EXPECT_EQ(TicksToTime(1), 104);
    EXPECT_EQ(TicksToTime(96), 10000);
    EXPECT_EQ(TimeToTicks(10000), 96);
    EXPECT_EQ(TimeToTicks(52), 0);   // 0.4992 tick
    EXPECT_EQ(TimeToTicks(53), 1);   // 0.5088
    SetPlaybackTempo(125);
    EXPECT_EQ(TimeToTicks(50), 1);   // exactly half a tick goes up
    // Against 64-bit references over the range of the clock, at tempos from the slowest up.
    for (int16_t tempo : {1, 7, 60, 97, 120, 240, 999, 32767}) {
        SetPlaybackTempo(tempo);
        for (int64_t units : {0LL, 1LL, 12499LL, 65535LL, 65536LL, 1000000LL, 123456789LL, 2147483647LL}) {
            const int64_t ticks = (units * tempo + 6250) / 12500;
            if (ticks > INT32_MAX) continue;
            EXPECT_EQ(TimeToTicks(static_cast<int32_t>(units)), ticks) << tempo << " " << units;
        }
        for (int64_t ticks : {0LL, 1LL, 95LL, 96LL, 100000LL, 1000000LL}) {
            const int64_t units = ticks * (12500 / tempo) + (ticks * (12500 % tempo) + tempo / 2) / tempo;
            if (units > INT32_MAX) continue;
            EXPECT_EQ(TicksToTime(static_cast<int32_t>(ticks)), units) << tempo << " " << ticks;
        }
    }
    SetPlaybackTempo(0);  // never a division by zero
    EXPECT_EQ(GetPlaybackTempo(), 1);
}

TEST(SequencerClock, SoundingLengths) {
    struct Case {
        const char* event;
        int16_t kind;
        int32_t length;
    };
    const Case cases[] = {
        {"C4/96", kPorteeTreble, 96},      {"C4/96%104", kPorteeTreble, 96}, {"C4/96%96", kPorteeTreble, 96},
        {"C4/96%105", kPorteeTreble, 100}, {"C4/96%95", kPorteeTreble, 91},  {"C4/96%50", kPorteeTreble, 48},
        {"C4/96%0", kPorteeTreble, 1},     {"C4/384", kPorteeDrum, 24},     {"C4/6", kPorteeDrum, 24},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundingLength(testsupport::Ev(c.event), c.kind), c.length) << c.event;
}

TEST_F(PlaybackTest, AScale) {
    testsupport::SetStaff(staff, "C4/96 D4/96 E4/96 F4/96 | G4/192 r/96 C5/96@100");
    EXPECT_EQ(Play(), (Log{"100 p0 90 3c 40", "10000 p0 80 3c 40", "10000 p0 90 3e 40", "20000 p0 80 3e 40",
                          "20000 p0 90 40 40", "30000 p0 80 40 40", "30000 p0 90 41 40", "40000 p0 80 41 40",
                          "40000 p0 90 43 40", "60000 p0 80 43 40", "70000 p0 90 48 64", "80000 p0 80 48 64"}));
}

// A chord opens one pending group per run of equal sounding lengths and each group ends just its
// own run: the short note of a chord never takes a longer one with it, and no note ends twice.
TEST_F(PlaybackTest, ChordsWithMixedLegato) {
    testsupport::SetStaff(staff, "C4/96%50+ E4/96+ G4/96%50 C4/96%104+ E4/96 C4/96%105+ E4/96%100+ G4/96%105 r/96");
    SetUsed(1);
    EXPECT_EQ(Play(), (Log{"100 p0 90 3c 40", "100 p0 90 40 40", "100 p0 90 43 40", "5000 p0 80 3c 40",
                          "5000 p0 80 43 40", "10000 p0 80 40 40", "10000 p0 90 3c 40", "10000 p0 90 40 40",
                          "20000 p0 80 3c 40", "20000 p0 80 40 40", "20000 p0 90 3c 40", "20000 p0 90 40 40",
                          "20000 p0 90 43 40", "30000 p0 80 40 40", "30500 p0 80 3c 40", "30500 p0 80 43 40"}));
}

// A note sounding over the bar line keeps its note-off time through the measure change.
TEST_F(PlaybackTest, TiesAcrossBarLines) {
    testsupport::SetStaff(staff, "r/288 C4/96~%250 | E4/96~ E4/288 | C4/96");
    SetUsed(3);
    EXPECT_EQ(Play(), (Log{"30000 p0 90 3c 40", "40000 p0 90 40 40", "50000 p0 80 40 40", "50000 p0 90 40 40",
                          "55000 p0 80 3c 40", "80000 p0 80 40 40", "80000 p0 90 3c 40", "90000 p0 80 3c 40"}));
}

// Measure m holds one note of pitch 60 + m; the order heard is 0 1 0 2 4 5.
TEST_F(PlaybackTest, RepeatsWithVoltasAndAJump) {
    testsupport::SetStaff(staff, "C4/384 | C#4/384 | D4/384 | D#4/384 | E4/384 | F4/384");
    SetUsed(6);
    SetMarks({Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 1, 1), Mark(kMarkRepeatEnd, 1), Mark(kMarkVoltaEnd, 1),
              Mark(kMarkVoltaStart, 2, 2), Mark(kMarkVoltaEnd, 2), Mark(kMarkJump, 3, 0), Mark(kMarkSign, 4)});
    EXPECT_EQ(Play(), (Log{"100 p0 90 3c 40", "40000 p0 80 3c 40", "40000 p0 90 3d 40", "80000 p0 80 3d 40",
                          "80000 p0 90 3c 40", "120000 p0 80 3c 40", "120000 p0 90 3e 40", "160000 p0 80 3e 40",
                          "160000 p0 90 40 40", "200000 p0 80 40 40", "200000 p0 90 41 40", "240000 p0 80 41 40"}));
}

// The tempo staff's steps set the speed while playing: step 33 is 50 %, twice as slow.
TEST_F(PlaybackTest, ATempoChange) {
    PorteeHandle tempo = NewPorteeOfKind(part, kPorteeTempo);
    ASSERT_NE(tempo, nullptr);
    (**tempo).playOn = 1;
    testsupport::SetStaff(tempo, "r/384 | 33/384");
    testsupport::SetStaff(staff, "C4/192 D4/192 | E4/192 F4/192");
    EXPECT_EQ(Play(), (Log{"100 p0 90 3c 40", "20000 p0 80 3c 40", "20000 p0 90 3e 40", "40000 p0 80 3e 40",
                          "40000 p0 90 40 40", "59950 p0 90 41 40", "60000 p0 80 40 40", "79950 p0 80 41 40"}));
}

TEST_F(PlaybackTest, TwoStavesOnTwoChannels) {
    PorteeHandle bass = NewPorteeOfKind(part, kPorteeBass);
    ASSERT_NE(bass, nullptr);
    const int16_t slot = NewInstrument(part);
    Midi(slot, 1, 1);
    (**bass).instrument = slot;
    testsupport::SetStaff(staff, "C5/96 D5/96 E5/192 | C5/384");
    testsupport::SetStaff(bass, "C3/192+ G3/192 C3/192 | C3/384%50");
    EXPECT_EQ(Play(), (Log{"100 p0 90 48 40", "100 p1 91 30 40", "100 p1 91 37 40", "10000 p0 80 48 40",
                          "10000 p0 90 4a 40", "20000 p0 80 4a 40", "20000 p1 81 30 40", "20000 p1 81 37 40",
                          "20000 p0 90 4c 40", "20000 p1 91 30 40", "40000 p0 80 4c 40", "40000 p1 81 30 40",
                          "40000 p0 90 48 40", "40000 p1 91 30 40", "60000 p1 81 30 40", "80000 p0 80 48 40"}));
}

// Eleven groups at once: the list makes room by ending its earliest group, so every note still ends.
TEST_F(PlaybackTest, AnEleventhGroupStillGetsItsNoteOff) {
    testsupport::SetStaff(staff, "60/96+ 61/96%50+ 62/96+ 63/96%50+ 64/96+ 65/96%50+ 66/96+ 67/96%50+ 68/96+ "
                                 "69/96%50+ 70/96 r/288");
    SetUsed(1);
    const Log log = Play();
    EXPECT_EQ(log.size(), 22u);
    EXPECT_EQ(log[10], "100 p0 80 3d 40");  // 61, the earliest to end, makes room for 70
    EXPECT_EQ(log[11], "100 p0 90 46 40");
    EXPECT_EQ(log[21], "10000 p0 80 46 40");
}

// A file writer steps by hand: no task, two ticks a step, the same notes, and the end stops.
TEST_F(PlaybackTest, SteppedByAFileWriter) {
    testsupport::SetStaff(staff, "C4/96 D4/96+ F4/96 E4/192 | C4/384");
    ASSERT_TRUE(StartPartPlayback(part, kPlayStateStepped));
    EXPECT_FALSE(IsSequencerRunning());
    EXPECT_EQ(GetPlayState(), kPlayStateStepped);
    gLog.clear();
    int32_t steps = 0;
    while (StepPlaybackForExport() && steps < 100000) steps++;
    EXPECT_EQ(steps, 385);  // two measures, two ticks a step
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    ExpectSoundLog(gLog);
    // Steps of two ticks, 208 units at 120, dispatch a note on the step nearest its tick and end it
    // on the first step at or after its time; the writer's own converters make both exact.
    EXPECT_EQ(gLog, (Log{"0 p0 90 3c 40", "9984 p0 90 3e 40", "9984 p0 90 41 40", "10192 p0 80 3c 40",
                         "19968 p0 90 40 40", "20176 p0 80 3e 40", "20176 p0 80 41 40", "40144 p0 80 40 40",
                         "40144 p0 90 3c 40", "80080 p0 80 3c 40"}));
}

TEST_F(PlaybackTest, SeekingFindsThePassOfTheRepeatAndStopsAtTheEnd) {
    testsupport::SetStaff(staff, "C4/384 | D4/384 | E4/384");
    SetUsed(3);
    SetMarks({Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1)});  // 0 1 0 1 2
    host::headless::UseVirtualClock(0);
    ASSERT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
    SeekPlaybackToTick(384 * 2 + 96);
    EXPECT_EQ(GetPlayOrderIndex(), 2);
    EXPECT_EQ(GetPlaybackMeasure(), 0);
    SeekPlayback(INT32_MAX / 2);
    EXPECT_EQ(GetPlayOrderIndex(), 4);
    EXPECT_EQ(GetPlaybackMeasure(), 2);
    EXPECT_EQ(GetPlaybackClock(), TicksToTime(384 * 5));
    PrimeSequencerTask();
    gLog.clear();
    host::headless::AdvanceMillis(2 * kSequencerPeriodMillis);
    EXPECT_TRUE(IsPlaybackEnded());
    EXPECT_EQ(gLog, Log{});
}

// Play mode 2 plays every part of the document in turn; with loop the first follows the last.
TEST_F(PlaybackTest, AllPartsOneAfterAnother) {
    testsupport::SetStaff(staff, "C4/384");
    SetUsed(1);
    PartHandle first = part;
    part = NewPart(doc);
    ASSERT_NE(part, nullptr);
    PorteeHandle second = NewPorteeOfKind(part, kPorteeTreble);
    Midi(0, 2, 0);
    (**part).tempo = 120;
    SetUsed(1);
    testsupport::SetStaff(second, "G4/384");
    (**first).playMode = kPlayModeAllParts;
    part = first;
    EXPECT_EQ(Play(), (Log{"100 p0 90 3c 40", "40000 p0 80 3c 40", "--", "0 p0 92 43 40", "40000 p0 82 43 40"}));

    (**first).loop = 1;
    host::headless::UseVirtualClock(0);
    ASSERT_TRUE(StartPartPlayback(first, kPlayStatePlaying));
    PrimeSequencerTask();
    host::headless::AdvanceMillis(2500);
    EXPECT_EQ(GetPlayingPart(), doc->parts[1]);
    host::headless::AdvanceMillis(2000);
    EXPECT_EQ(GetPlayingPart(), first);
    EXPECT_FALSE(IsPlaybackEnded());
    StopPlayback();
    ExpectSoundLog(gLog);
}

// A part that cannot start in play mode 2 leaves no part of the document prepared.
TEST_F(PlaybackTest, AFailedStartOfEveryPartUndoesThePartsPrepared) {
    testsupport::SetStaff(staff, "C4/384");
    (**part).playMode = kPlayModeAllParts;
    PartHandle broken = NewPart(doc);
    ASSERT_NE(broken, nullptr);
    PorteeHandle orphan = NewPorteeOfKind(broken, kPorteeTreble);
    (**orphan).instrument = 7;  // a slot nothing fills
    testsupport::ScopedAlertRecorder alerts;
    EXPECT_FALSE(StartPartPlayback(part, kPlayStatePlaying));
    EXPECT_FALSE(alerts.alerts().empty());
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    EXPECT_EQ(GetPlayingPart(), nullptr);
    EXPECT_FALSE(IsSequencerRunning());
    EXPECT_EQ((**staff).driverBound, 0);
    EXPECT_EQ((**staff).driver.instrument, nullptr);
    EXPECT_EQ(GetAllocatedInstrument(part, 0)->useCount, 0);
    EXPECT_EQ((**part).measureCache, nullptr);
    EXPECT_FALSE(HGetState(reinterpret_cast<Handle>(part)) & 0x80);
    EXPECT_FALSE(HGetState(reinterpret_cast<Handle>(staff)) & 0x80);
    EXPECT_FALSE(MidiPortsOpen());
}

TEST_F(PlaybackTest, EditBracketsNestAndKeepThePositionInTicks) {
    testsupport::SetStaff(staff, "C4/768 | r/384");
    SetUsed(2);
    host::headless::UseVirtualClock(0);
    ASSERT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
    PrimeSequencerTask();
    host::headless::AdvanceMillis(500);  // tick 96 at 120
    const int32_t ticks = TimeToTicks(GetSequencerNow());
    EXPECT_GT(ticks, 90);

    SuspendPlayback(part);
    SuspendPlayback(part);
    EXPECT_FALSE(IsSequencerRunning());
    EXPECT_EQ((**staff).driver.pendingCount, 0);  // what sounded ended at the suspend
    (**part).tempo = 60;
    ResumePlayback(part);
    EXPECT_FALSE(IsSequencerRunning());
    EXPECT_EQ(GetSuspendDepth(), 1);
    ResumePlayback(part);
    EXPECT_TRUE(IsSequencerRunning());
    EXPECT_EQ(GetPlaybackTempo(), 60);
    EXPECT_EQ(TimeToTicks(GetSequencerNow()), ticks);
    {
        testsupport::ScopedAlertRecorder alerts;
        ResumePlayback(part);
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_NE(alerts.alerts()[0].text.find("sdomuse' : erreur 2"), std::string::npos);
    }
    // A part of no playing document is left alone.
    PartHandle other = NewPart(nullptr);
    SuspendPlayback(other);
    EXPECT_EQ(GetSuspendDepth(), 0);
    EXPECT_TRUE(IsSequencerRunning());
    DisposePart(other);

    StopPlayback();
    StopPlayback();  // nothing plays: nothing happens
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    ExpectSoundLog(gLog);
}

// Selection mode plays the selected measure and, with loop, returns to its start.
TEST_F(PlaybackTest, ASelectionLoops) {
    testsupport::SetStaff(staff, "C4/192 D4/192 | E4/384");
    (**part).playMode = kPlayModeSelection;
    (**part).loop = 1;
    (**part).selection = SelectionRange{MeasureToX(part, 0), MeasureToX(part, 1), 0, 0};
    host::headless::UseVirtualClock(0);
    ASSERT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
    PrimeSequencerTask();
    gLog.clear();
    host::headless::AdvanceMillis(4500);
    StopPlayback();
    ExpectSoundLog(gLog);
    // The range ends one tick before the bar line; the third pass is cut by the stop.
    EXPECT_EQ(gLog, (Log{"100 p0 90 3c 40", "20000 p0 80 3c 40", "20000 p0 90 3e 40", "39900 p0 80 3e 40", "--",
                         "0 p0 90 3c 40", "20000 p0 80 3c 40", "20000 p0 90 3e 40", "39900 p0 80 3e 40", "--",
                         "0 p0 90 3c 40", "10200 p0 80 3c 40"}));
}

TEST_F(PlaybackTest, SetPlayRangeChoosesTheStavesAndWidensAShortRange) {
    PorteeHandle tempo = NewPorteeOfKind(part, kPorteeTempo);
    PorteeHandle hidden = NewPorteeOfKind(part, kPorteeTreble);
    PorteeHandle other = NewPorteeOfKind(part, kPorteeTreble);
    for (PorteeHandle s : {staff, tempo, hidden, other}) (**s).playOn = 1;
    (**hidden).shown = 0;
    (**part).selection = SelectionRange{MeasureToX(part, 1), MeasureToX(part, 1) + 1, 0, 0};
    SetPlayRange(part);
    EXPECT_EQ((**staff).sounding, 1);
    EXPECT_EQ((**tempo).sounding, 1);
    EXPECT_EQ((**hidden).sounding, 1);
    EXPECT_EQ((**other).sounding, 0);
    EXPECT_EQ(GetRangeStartTick(), 384);
    EXPECT_EQ(GetRangeEndTick(), 384 * 2 - 1);  // to the end of the used measures
}

TEST(PositionReadout, Texts) {
    char text[32];
    FormatPositionReadout(2, 12, 0, false, text, sizeof text);
    EXPECT_STREQ(text, "3/12");
    FormatPositionReadout(2, 12, 1, true, text, sizeof text);
    EXPECT_STREQ(text, "<3/12>-2");
}

}  // namespace
