// The live playback panel on the program started headless with the model score (staff 0 treble,
// 1 bass, 2 drums, 3 the tempo staff): its reckoning of positions, and mute, solo, staff keys and
// winding during playback as heard through the MIDI sink on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "bricvt.h"
#include "bridial.h"
#include "host/headless/headless.h"
#include "livepanel.h"
#include "measures.h"
#include "menucommands.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "signatures.h"
#include "sinstrum.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DialogScript.h"
#include "toolbox/events/Events.h"

namespace apptest {
namespace {

TEST(LivePanelRows, LettersAndKeysEndWithTheirTables) {
    struct Case {
        int32_t staff;
        char letter;
        int16_t key;
    } cases[] = {{0, 'A', 12}, {1, 'Z', 13}, {10, 'Q', 0}, {25, 'N', 46}, {26, 0, 43}, {28, 0, 44}, {29, 0, -1},
                 {-1, 0, -1}, {1000, 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LiveStaffLetter(c.staff), c.letter) << c.staff;
        EXPECT_EQ(LiveStaffKeyCode(c.staff), c.key) << c.staff;
    }
    char row[32];
    FormatLiveRow(0, "Piano", "Grand", row, sizeof row);
    EXPECT_STREQ(row, "[A] Piano (Grand)");
    FormatLiveRow(30, "Voix", "Choeur", row, sizeof row);
    EXPECT_STREQ(row, "[ ] Voix (Choeur)");
    FormatLiveRow(2, "A rather long staff name", "and its instrument", row, 12);
    EXPECT_STREQ(row, "[E] A rathe");
}

TEST(LivePanelWinding, SecondsCarryAndTheDelayShortens) {
    struct Case {
        int16_t minutes, seconds, step, wantMinutes, wantSeconds;
    } cases[] = {{0, 59, 1, 1, 0}, {1, 0, -1, 0, 59}, {0, 0, -1, 0, 0}, {2, 30, 1, 2, 31}, {-3, 70, -1, 1, 9}};
    for (const Case& c : cases) {
        int16_t m = c.minutes, s = c.seconds;
        StepLiveTime(&m, &s, c.step);
        EXPECT_EQ(m, c.wantMinutes) << c.minutes << ":" << c.seconds << " " << c.step;
        EXPECT_EQ(s, c.wantSeconds) << c.minutes << ":" << c.seconds << " " << c.step;
    }
    std::vector<int16_t> delays;
    for (int16_t d = 10; delays.size() < 12; d = NextWindDelay(d)) delays.push_back(d);
    EXPECT_EQ(delays, (std::vector<int16_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
}

class LivePanelReckoning : public ModelScoreTest {};

TEST_F(LivePanelReckoning, RestartTargetsAndReadoutsAlongThePlayOrder) {
    Part& p = **part;
    p.tempo = 120;
    p.usedMeasures = 8;
    // 4/4, 4/4, then 3/4: measure 5 (index 4) starts at 384 + 384 + 288 + 288.
    ASSERT_GE(SetSignatureChange(part, 2, p.initialKey, 3, 4), 0);
    ComputeMeasurePositions(part);
    ASSERT_EQ(MeasureToTime(part, 4), 1344);
    EXPECT_EQ(LiveMeasureRestartTick(part, 4, kPlayModeScore), 1344);
    EXPECT_EQ(LiveMeasureRestartTick(part, 4, kPlayModeSelection), 1344);
    // 1:30 at 120 quarter notes a minute: 180 quarters of 96 ticks.
    EXPECT_EQ(LiveTimeRestartTick(part, 1, 30), 180 * 96);

    // Measures 0 and 1 repeated: measure 2 is first heard after four measures have played, and
    // the second pass of measure 1 reads as measure 1.
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatStart, 0));
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, MeasureToTime(part, 2)));
    ASSERT_TRUE(LinkRepeatMarks(part, false));
    ASSERT_EQ(GetPlayedMeasure(part, 2), 0);
    struct Case {
        int32_t measure;
        uint8_t mode;
        int32_t tick;
    } targets[] = {{0, kPlayModeScore, 0},          {1, kPlayModeScore, 384},       {2, kPlayModeScore, 4 * 384},
                   {3, kPlayModeScore, 4 * 384 + 288}, {2, kPlayModeSelection, 768}, {-4, kPlayModeScore, 0}};
    for (const Case& c : targets) EXPECT_EQ(LiveMeasureRestartTick(part, c.measure, c.mode), c.tick) << c.measure;

    struct Readout {
        int32_t elapsedTicks;
        uint8_t mode;
        LiveReadout want;
    } readouts[] = {
        {0, kPlayModeScore, {0, 0, 0, 0}},
        {384 + 96 * 2, kPlayModeScore, {1, 2, 0, 3}},       // third beat of measure 1 after 3 s
        {3 * 384 + 96 * 3, kPlayModeScore, {1, 3, 0, 7}},   // measure 1 again, on its second pass
        {4 * 384 + 96 * 2, kPlayModeScore, {2, 2, 0, 9}},   // the 3/4 measure
        {4 * 384 + 96 * 2, kPlayModeSelection, {5, 1, 0, 9}},  // score ticks: past the 4/4 measures
        {-500, kPlayModeScore, {0, 0, 0, 0}},
    };
    for (const Readout& c : readouts) {
        const int32_t clock = c.elapsedTicks < 0 ? c.elapsedTicks : PartTicksToTime(part, c.elapsedTicks);
        const LiveReadout r = ComputeLiveReadout(part, clock, c.mode);
        EXPECT_EQ(r.measure, c.want.measure) << c.elapsedTicks;
        EXPECT_EQ(r.beat, c.want.beat) << c.elapsedTicks;
        EXPECT_EQ(r.minutes, c.want.minutes) << c.elapsedTicks;
        EXPECT_EQ(r.seconds, c.want.seconds) << c.elapsedTicks;
    }
    const LiveReadout late = ComputeLiveReadout(part, 95 * kClockUnitsPerSecond, kPlayModeScore);
    EXPECT_EQ(late.minutes, 1);
    EXPECT_EQ(late.seconds, 35);
}

TEST_F(LivePanelReckoning, MeasuresTooShortForTheirBeatsReadAsTheFirstBeat) {
    Document* other = NewScoreWindow("SHORT.MUS");
    PartHandle shortPart = other->currentPart;
    // As a damaged file could give them: measures of 2 ticks with no beats or with 4.
    const int16_t count = (**shortPart).measureCount;
    ASSERT_GT(count, 0);
    ASSERT_GE(GetHandleSize((**shortPart).measures), static_cast<Size>(count * sizeof(Measure)));
    for (int16_t numerator : {int16_t{0}, int16_t{4}}) {
        Measure* table = reinterpret_cast<Measure*>(*(**shortPart).measures);
        for (int16_t i = 0; i < count; i++) {
            table[i].start = 2 * i;
            table[i].length = 2;
            table[i].numerator = numerator;
        }
        for (int32_t clock : {0, 10, 100000}) {
            const LiveReadout r = ComputeLiveReadout(shortPart, clock, kPlayModeScore);
            EXPECT_EQ(r.beat, 0) << numerator << " " << clock;
        }
    }
}

// --- During playback ---

// Of each note-on from record from on: its channel, or its pitch.
std::vector<int> NoteOns(size_t from, bool pitch) {
    std::vector<int> out;
    const auto log = host::headless::MidiLog();
    for (size_t i = from; i < log.size(); i++) {
        const auto& r = log[i];
        if (r.kind == host::headless::MidiRecord::kShort && r.bytes.size() == 3 && (r.bytes[0] & 0xF0) == 0x90 &&
            r.bytes[2] > 0)
            out.push_back(pitch ? r.bytes[1] : r.bytes[0] & 0x0F);
    }
    return out;
}

// A step of the script: it waits afterMillis of the virtual clock from the step before, then acts.
struct LiveStep {
    uint32_t afterMillis;
    std::function<void()> act;
};
std::vector<LiveStep> gSteps;
size_t gStep = 0;
uint64_t gLastMillis = 0;
int gIdleCalls = 0;

uint64_t NowMillis() { return host::headless::MonotonicNanos() / 1000000; }

void ClickPanel(int16_t item, Point at = {-1, -1});

void LiveIdle() {
    PlaybackIdle();
    if (!IsLivePanelOpen() || DialogInputPending()) return;
    if (gStep >= gSteps.size()) {
        // A script that left the panel open fails rather than hangs.
        if (++gIdleCalls > 2000) ClickPanel(1);
        return;
    }
    if (gLastMillis == 0) gLastMillis = NowMillis();
    const LiveStep& s = gSteps[gStep];
    if (NowMillis() < gLastMillis + s.afterMillis) return;
    gStep++;
    gLastMillis = NowMillis();
    s.act();
}

void ClickPanel(int16_t item, Point at) {
    const Point p = at.h < 0 ? DialogItemPoint(item) : DialogItemPoint(item, &at);
    testsupport::ScriptDrag({p, p});
}

// The host usage code of the key that the toolbox reports under a Macintosh key code.
uint16_t UsageOfKeyCode(int16_t code) {
    for (uint16_t usage = 0; usage < 256; usage++)
        if (OrvoMacKeyCode(usage) == code) return usage;
    return 0;
}

class LivePanelTest : public ModelScoreTest {
protected:
    void SetUp() override {
        ModelScoreTest::SetUp();
        if (HasFatalFailure()) return;
        gPreferences.pageFollow = 0;
        gPreferences.karaoke = 0;
        gPreferences.livePanel = 1;
        (**part).soloMode = 0;
        (**part).loop = 1;
        gSteps.clear();
        gStep = 0;
        gLastMillis = 0;
        gIdleCalls = 0;
        SetModalIdleHook(LiveIdle);
        // A channel of its own for each staff, so that what is heard tells the staves apart.
        // Staves that share an instrument get a copy of it (MIDI like the model's).
        for (int i = 1; i < 3; i++)
            for (int k = 0; k < i; k++)
                if ((**Staff(k)).instrument == (**Staff(i)).instrument) {
                    const int16_t n = NewInstrument(part);
                    ASSERT_GE(n, 0);
                    ASSERT_TRUE(CopyInstrument(GetAllocatedInstrument(part, (**Staff(i)).instrument),
                                               GetAllocatedInstrument(part, n), false));
                    (**Staff(i)).instrument = n;
                }
        for (int i = 0; i < 3; i++) {
            Instrument* in = GetAllocatedInstrument(part, (**Staff(i)).instrument);
            ASSERT_NE(in, nullptr);
            in->channel = static_cast<int16_t>(i + 1);
            channel[i] = in->channel;
        }
    }
    void TearDown() override {
        SetModalIdleHook(PlaybackIdle);
        StopPlayback();
        ModelScoreTest::TearDown();
    }
    // Plays the score through the panel, running the script; every step must be taken.
    void Run() {
        host::headless::ClearMidiLog();
        EXPECT_TRUE(StartPlayback(doc));
        EXPECT_EQ(gStep, gSteps.size()) << "script steps left";
        EXPECT_FALSE(IsLivePanelOpen());
    }
    std::set<int> Channels(size_t from) const {
        const std::vector<int> c = NoteOns(from, false);
        return std::set<int>(c.begin(), c.end());
    }
    int channel[3] = {};
};

TEST_F(LivePanelTest, MuteSoloAndAHeldKeyChangeWhatIsHeard) {
    // The mixer's meters under the panel would make the picture depend on the tests run before.
    CloseFloatingWindow(kFloatMixer);
    app->RunUntilIdle();
    size_t mark = 0;
    std::set<int> heard[4];
    const uint16_t usage = UsageOfKeyCode(LiveStaffKeyCode(1));
    ASSERT_NE(usage, 0);
    // Each stretch of two seconds is heard from 50 ms after its change, once the notes that were
    // sounding have ended.
    auto listen = [&] { mark = host::headless::MidiLog().size(); };
    gSteps = {
        {0, [&] {
             EXPECT_FALSE(DoLivePlaybackPanel());  // one panel at a time
             listen();
         }},
        // Every staff plays; then solo with no row chosen silences them all.
        {2000, [&] { heard[0] = Channels(mark), ClickPanel(3); }},
        {50, listen},
        {2000, [&] { heard[1] = Channels(mark), ClickPanel(2, Point{5, 40}); }},  // the treble row alone
        {50, listen},
        // The bass staff's key held: its row is chosen too while the key is down.
        {2000, [&] { heard[2] = Channels(mark), host::headless::PushKey(usage, true); }},
        {50, listen},
        {2000, [&] { heard[3] = Channels(mark); }},
        {0, [&] { testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "live-panel-solo-fr"); }},
        {0, [&] {
             EXPECT_EQ((**Staff(1)).sounding, 1);
             host::headless::PushKey(usage, false);
         }},
        {50, [&] {
             EXPECT_EQ((**Staff(1)).sounding, 0);
             ClickPanel(1);
         }},
    };
    Run();
    EXPECT_EQ(heard[0], (std::set<int>{channel[0], channel[1], channel[2]}));
    EXPECT_TRUE(heard[1].empty());
    EXPECT_EQ(heard[2], (std::set<int>{channel[0]}));
    EXPECT_EQ(heard[3], (std::set<int>{channel[0], channel[1]}));
    // The solo mode is the part's now; the score plays on after the panel.
    EXPECT_EQ((**part).soloMode, 1);
    EXPECT_EQ(GetPlayState(), kPlayStatePlaying);
}

TEST_F(LivePanelTest, WindingForwardRestartsOnTheMeasureShown) {
    // Measures 0 and 1 repeated: a restart at measure 3 must not land in the repeat's second pass.
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatStart, 0));
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, MeasureToTime(part, 2)));
    ASSERT_TRUE(LinkRepeatMarks(part, false));
    int16_t measureShown = 0, heardAfter = -1;
    size_t mark = 0;
    gSteps = {
        {100, [&] { ClickPanel(5); }},  // pause: the measure field may be typed into
        {0, [&] {
             EXPECT_TRUE(IsItemEnabled(FrontWindow(), 9));
             mark = host::headless::MidiLog().size();
             ClickPanel(7);
         }},
        {0, [&] { ClickPanel(7); }},
        {0, [&] { ClickPanel(7); }},
        {200, [&] {
             EXPECT_TRUE(NoteOns(mark, false).empty());  // nothing is heard while paused
             GetItemNumber(FrontWindow(), 9, &measureShown);
             mark = host::headless::MidiLog().size();
             ClickPanel(6);
         }},
        {0, [&] { heardAfter = GetAudibleMeasure(); }},
        // Closed while paused, the panel lets the score play on.
        {200, [&] { ClickPanel(5); }},
        {0, [&] { ClickPanel(1); }},
    };
    Run();
    EXPECT_EQ(GetPlayState(), kPlayStatePlaying);
    const int32_t closedAt = GetSequencerNow();
    app->AdvanceTicks(30);
    EXPECT_GT(GetSequencerNow(), closedAt);
    EXPECT_EQ(measureShown, 4);
    EXPECT_EQ(heardAfter, 3);
    // The first notes after the restart are measure 3's, not those of the repeat's second pass.
    const int16_t first = TimeToNoteIndex(Staff(0), MeasureToTime(part, 3));
    ASSERT_LT(first, GetEventCount(Staff(0)));
    const NoteEvent& event = GetEvents(Staff(0))[first];
    ASSERT_GE(event.pitch, 0);
    const std::vector<int> pitches = NoteOns(mark, true);
    ASSERT_FALSE(pitches.empty());
    EXPECT_NE(std::find(pitches.begin(), pitches.end(), event.pitch), pitches.end());
}

TEST_F(LivePanelTest, WindingTheSecondsRestartsAtThatTime) {
    int16_t minutes = -1, seconds = -1;
    int32_t heardAfter = -1;
    gSteps = {
        {100, [&] { ClickPanel(5); }},
        {0, [&] { ClickPanel(11); }},  // time mode
        {0, [&] { ClickPanel(7); }},
        {0, [&] { ClickPanel(7); }},
        {0, [&] { ClickPanel(7); }},
        {0, [&] { ClickPanel(4); }},  // and one back
        {0, [&] {
             GetItemNumber(FrontWindow(), 12, &minutes);
             GetItemNumber(FrontWindow(), 13, &seconds);
             ClickPanel(6);
         }},
        {0, [&] { heardAfter = GetHeardClock(); }},
        {0, [&] { ClickPanel(1); }},
    };
    Run();
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(seconds, 2);
    // Two seconds in, give or take the step or two run since the restart.
    EXPECT_NEAR(heardAfter, 2 * kClockUnitsPerSecond, 400);
}

}  // namespace
}  // namespace apptest
