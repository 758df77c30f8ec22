// The sequencer and playback control, heard through the MIDI driver's send hook on the virtual
// timer: every message with the sequencer's time (clock units), its port and its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bricvt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "host/midi.h"
#include "measures.h"
#include "midiout.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/PartFixtures.h"
#include "tests/support/StaffText.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/events/Events.h"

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

// --- Page follow, on a score view that records what is drawn in it ---

struct FakeView {
    Document* front = nullptr;
    std::map<std::pair<PorteeHandle, int16_t>, int> marks;  // toggles per staff and event
    std::map<int16_t, int> frames;                          // toggles per measure
    std::vector<int32_t> scrolls;
    std::vector<int16_t> shownParts;  // the current part index at each relayout
    std::vector<int16_t> scrollValues;
    int playingCursors = 0;
    bool badMark = false;
    // Called on every frame toggle, for scripting from inside the loop.
    std::function<void()> onFrame;
};
FakeView* gView = nullptr;

const PlaybackWindowHooks kFakeViewHooks = {
    [] { return gView->front; },
    nullptr,
    [](Document* doc) { gView->shownParts.push_back(doc->currentIndex); },
    [](Document*, int16_t m) {
        if (m >= 0) gView->frames[m]++;
        if (gView->onFrame) gView->onFrame();
    },
    [](Document*, PorteeHandle staff, int16_t n) {
        if (n < 0 || n >= (**staff).eventCount) gView->badMark = true;
        gView->marks[{staff, n}]++;
    },
    [](Document* doc, int32_t quarters) {
        gView->scrolls.push_back(quarters);
        ControlRecord& bar = **doc->hScroll;
        bar.contrlValue = static_cast<int16_t>(std::clamp<int32_t>(bar.contrlValue - quarters, 0, bar.contrlMax));
    },
    [](Document* doc, int16_t value) {
        gView->scrollValues.push_back(value);
        (**doc->hScroll).contrlValue = value;
    },
    [] { gView->playingCursors++; },
    nullptr,
};

class PageFollowTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        savedPreferences = gPreferences;
        gPreferences.pageFollow = 1;
        OrvoResetEvents();
        host::headless::ClearInput();
        SelectPart(doc, 0);
        doc->viewRect = Rect{0, 0, 300, 400};
        doc->hScroll = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
        (**doc->hScroll).contrlMax = 1000;
        PlaceStaff(staff, 0);
        view.front = doc;
        gView = &view;
        SetPlaybackWindowHooks(&kFakeViewHooks);
        host::headless::UseVirtualClock(0);
    }
    void TearDown() override {
        SetPlaybackWindowHooks(nullptr);
        gView = nullptr;
        host::headless::ClearInput();
        OrvoResetEvents();
        DisposeHandle(reinterpret_cast<Handle>(doc->hScroll));
        doc->hScroll = nullptr;
        gPreferences = savedPreferences;
        PlaybackTest::TearDown();
    }
    // The staff's band, the k-th from the top of the view.
    static void PlaceStaff(PorteeHandle s, int16_t k) {
        (**s).area = Rect{static_cast<int16_t>(20 + 80 * k), 0, static_cast<int16_t>(100 + 80 * k), 400};
    }
    // Every mark and frame drawn was erased again, and every mark stood on an event.
    void ExpectAllErased() {
        EXPECT_FALSE(view.badMark);
        for (const auto& [key, count] : view.marks) EXPECT_EQ(count % 2, 0) << "mark left on event " << key.second;
        for (const auto& [m, count] : view.frames) EXPECT_EQ(count % 2, 0) << "frame left on measure " << m;
    }
    FakeView view;
    Preferences savedPreferences{};
};

// Four measures at 120 (8 seconds): the note mark walks over every event of both staves.
TEST_F(PageFollowTest, RunsUntilThePlaybackEndsAndRestoresTheWindow) {
    PorteeHandle bass = NewPorteeOfKind(part, kPorteeBass);
    ASSERT_NE(bass, nullptr);
    PlaceStaff(bass, 1);
    testsupport::SetStaff(staff, "C4/96 D4/96 E4/96 F4/96 | G4/192 r/96 C5/96 | C4/384 | C4/384");
    testsupport::SetStaff(bass, "C3/768 | C3/768");
    SetUsed(4);
    ComputeMeasurePositions(part);
    (**doc->hScroll).contrlValue = 3;

    EXPECT_TRUE(StartPlayback(doc));
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    EXPECT_GE(host::MonotonicMillis(), 8000u);
    EXPECT_EQ(view.playingCursors, 1);
    EXPECT_EQ(view.shownParts, std::vector<int16_t>{0});
    EXPECT_EQ(view.scrollValues, std::vector<int16_t>{3});
    EXPECT_EQ(doc->currentIndex, 0);
    std::map<PorteeHandle, std::vector<int16_t>> marked;
    // A mark shows the coming note, so the first one is marked only when a pass comes at the very
    // start; every later one is marked in turn.
    for (const auto& [key, count] : view.marks) {
        if (key.second > 0) marked[key.first].push_back(key.second);
    }
    EXPECT_EQ(marked[staff], (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(marked[bass], (std::vector<int16_t>{1}));
    for (int16_t m = 0; m < 4; m++) EXPECT_GT(view.frames[m], 0) << m;
    ExpectAllErased();
}

// The loop ends at a click, or at a new press of the space bar (the press that gave Play does not
// count); playback goes on.
TEST_F(PageFollowTest, AClickOrTheSpaceBarEndsTheLoopWhilePlaybackGoesOn) {
    testsupport::SetStaff(staff, "C4/384 | C4/384 | C4/384 | C4/384");
    SetUsed(4);
    ComputeMeasurePositions(part);
    for (bool space : {false, true}) {
        SCOPED_TRACE(space ? "space bar" : "click");
        host::headless::UseVirtualClock(0);
        if (space) {
            host::headless::PushKey(0x2C, true, ' ');
            host::headless::PushKey(0x2C, false, ' ', 300);
            host::headless::PushKey(0x2C, true, ' ', 1000);
        } else {
            host::headless::PushMouseButton(10, 10, 1, true, 1000);
        }
        EXPECT_TRUE(StartPlayback(doc));
        EXPECT_EQ(GetPlayState(), kPlayStatePlaying);
        EXPECT_NE(GetPlayingPart(), nullptr);
        EXPECT_GE(host::MonotonicMillis(), 1000u);
        EXPECT_LT(host::MonotonicMillis(), 1050u);
        EventRecord event;
        EXPECT_FALSE(EventAvail(mDownMask | keyDownMask, &event));
        ExpectAllErased();
        StopPlayback();
        host::headless::ClearInput();
        OrvoResetEvents();
    }
}

// The view keeps the start of the measure heard a quarter of the way into the view: nothing moves
// while measure 0 plays at the left edge; when measure 1 (tick 384) is heard the follow point lies
// at tick 754, and (754 / 4 - 384) / 96 rounds towards zero to 2 quarters forward.
TEST_F(PageFollowTest, TheViewScrollsByTheShiftOfTheMeasureHeard) {
    testsupport::SetStaff(staff, "C4/384 | C4/384 | C4/384 | C4/384");
    SetUsed(4);
    ComputeMeasurePositions(part);
    ASSERT_EQ(WindowXToTime(doc, doc->viewRect.right - 16), 754);
    int16_t measureAtFirstScroll = -1;
    view.onFrame = [&] {
        if (view.scrolls.size() == 1 && measureAtFirstScroll < 0) measureAtFirstScroll = GetAudibleMeasure();
    };
    EXPECT_TRUE(StartPlayback(doc));
    ASSERT_FALSE(view.scrolls.empty());
    EXPECT_EQ(view.scrolls[0], -2);
    EXPECT_EQ(measureAtFirstScroll, 1);
    for (int32_t q : view.scrolls) EXPECT_LT(q, 0);
    EXPECT_EQ(view.scrollValues, std::vector<int16_t>{0});
    ExpectAllErased();
}

// Play mode 2: the window shows the second part while it plays, then the first again.
TEST_F(PageFollowTest, EachPartBecomesCurrentAsItPlays) {
    testsupport::SetStaff(staff, "C4/384");
    SetUsed(1);
    ComputeMeasurePositions(part);
    PartHandle first = part;
    part = NewPart(doc);
    ASSERT_NE(part, nullptr);
    PorteeHandle second = NewPorteeOfKind(part, kPorteeTreble);
    ASSERT_NE(second, nullptr);
    Midi(0, 1, 0);
    (**part).tempo = 120;
    SetUsed(1);
    testsupport::SetStaff(second, "G4/192 A4/192");
    ComputeMeasurePositions(part);
    PlaceStaff(second, 0);
    (**first).playMode = kPlayModeAllParts;

    EXPECT_TRUE(StartPlayback(doc));
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    EXPECT_EQ(view.shownParts, (std::vector<int16_t>{1, 0}));
    EXPECT_EQ(doc->currentPart, first);
    EXPECT_EQ((view.marks[{second, 1}]), 2);
    ExpectAllErased();
}

// Selection mode counts score ticks: the marks stay on the selected measure even when the part's
// repeat marks would take a time through the play order elsewhere.
TEST_F(PageFollowTest, InSelectionModeTheMarksStayInTheSelection) {
    testsupport::SetStaff(staff, "C4/384 | D4/384 | E4/192 F4/192");
    SetUsed(3);
    ComputeMeasurePositions(part);
    SetMarks({Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1)});
    (**part).playMode = kPlayModeSelection;
    (**part).selection = SelectionRange{MeasureToX(part, 2), MeasureToX(part, 3), 0, 0};
    EXPECT_TRUE(StartPlayback(doc));
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    // Which of the two is marked first depends on how far the first pass comes after the start; none
    // may lie outside the selected measure.
    ASSERT_FALSE(view.marks.empty());
    for (const auto& [key, count] : view.marks) EXPECT_TRUE(key.second == 2 || key.second == 3) << key.second;
    ExpectAllErased();
}

TEST_F(PageFollowTest, WithoutAVisibleStaffPlaybackStops) {
    testsupport::SetStaff(staff, "C4/384");
    SetUsed(1);
    (**staff).area = Rect{-100, 0, 0, 400};  // scrolled above the view
    EXPECT_TRUE(StartPlayback(doc));
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    EXPECT_TRUE(view.marks.empty());
    EXPECT_EQ(view.shownParts, std::vector<int16_t>{0});
}

// A playing part that the document does not list: an alert, and the loop ends without indexing
// past the document's parts; playback goes on.
TEST_F(PageFollowTest, APlayingPartMissingFromTheDocumentEndsTheLoop) {
    PartHandle stray = NewPart(nullptr);
    ASSERT_NE(stray, nullptr);
    (**stray).document = doc;
    ASSERT_NE(NewPorteeOfKind(stray, kPorteeTreble), nullptr);
    ASSERT_TRUE(StartPartPlayback(stray, kPlayStatePlaying));
    PrimeSequencerTask();
    testsupport::ScopedAlertRecorder alerts;
    EXPECT_TRUE(PlayWithPageFollow());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_NE(alerts.alerts()[0].text.find("pas dans le document"), std::string::npos);
    EXPECT_EQ(GetPlayingPart(), stray);
    EXPECT_EQ(doc->currentPart, part);
    StopPlayback();
    UnlockPartForPlayback(stray);
    RemoveGeneratedStaves(stray);
    ClearMeasureTimeCache(stray);
    DisposePart(stray);
}

}  // namespace
