// Accompaniment tracks and rhythm patterns in the whole program on the model score: realised into
// hidden staves as the score starts playing, heard through the MIDI sink, made again when a chord
// of the grid changes while it plays, and gone when it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "DialogScript.h"
#include "accomp.h"
#include "brigrill.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "metronome.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "score.h"
#include "sdomuse.h"
#include "services.h"
#include "sgenryth.h"
#include "sinstrum.h"
#include "transport.h"

namespace apptest {
namespace {

using Heard = std::vector<std::pair<int64_t, int>>;  // ticks of the score from the first, pitch

// The root counts note letters from C, not semitones: 0 is C, 3 is F and 4 is G in the tests
// below.
Chord Fixed(int8_t root) {
    Chord c{};
    InitChord(&c);
    c.root = root;
    c.octave = 4;
    c.fixedName = 1;
    return c;
}

// Sets up a grid with C in measure 0 and G in measure 1, one chord track over both, and a drum
// pattern one measure long. Track and drums get separate MIDI channels, so the log can be read for
// each alone.
class AccompanimentTest : public AppTest {
protected:
    explicit AccompanimentTest(int16_t language = 0) : language_(language) {}
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, language_);
        ASSERT_TRUE(app->Start());
        gPreferences.pageFollow = 0;
        app->RunUntilIdle();
        doc = GetFrontScoreDocument();
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
        trackChannel = NewChannelInstrument(&trackInstrument, 0);
        drumChannel = NewChannelInstrument(&drumInstrument, trackChannel);
        Part& p = **part;
        // With the metronome on, playing adds one more staff; off, the staves added are the
        // track's and the pattern's.
        p.metronomeOn = 0;
        // At least two measures, so that the chords set next both find a grid record.
        SetGridMeasureCount(part, std::max<int16_t>(p.usedMeasures, 2));
        SetChord(0, Fixed(0));  // C
        SetChord(1, Fixed(4));  // G

        const int16_t t = AddAccompTrack(part);
        ASSERT_GE(t, 0);
        AccompTrack* track = RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, t);
        track->instrument = trackInstrument;
        track->octave = 4;
        // The second number of the range is its last measure, included.
        reinterpret_cast<int16_t*>(*track->ranges)[1] = 1;  // measures 0 and 1
        (**part).tracksOn = 1;

        const int16_t n = AddRhythmPattern(part);
        const int16_t v = AddPatternVoice(part, n);
        RhythmPattern* pattern = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
        pattern->length = 1;
        PatternVoice* voice = RecordAt<PatternVoice>(pattern->voices, pattern->voiceCount, v);
        // Two hits of 192 ticks fill the measure of 384: pitch 36 at 0 and pitch 38 at 192.
        const NoteEvent hits[] = {{36, 100, 0, 0, 192, 100}, {38, 100, 0, 0, 192, 100}};
        voice->instrument = drumInstrument;
        voice->eventCount = 2;
        voice->events = NewClearedHandle(sizeof hits);
        std::copy(hits, hits + 2, reinterpret_cast<NoteEvent*>(*voice->events));
        ASSERT_EQ(InsertPatternPlacement(part, n, 0, 1), 0);
        (**part).patternsOn = 1;
    }
    // A failed ASSERT leaves a test before its own StopPlayback. Playing is therefore ended here,
    // while the program still exists: the base TearDown destroys it.
    void TearDown() override {
        StopPlayback();
        AppTest::TearDown();
    }
    // Before staff 0 is deleted, the question about the track that refits it (checked against its
    // golden picture when one is named), answered by item.
    bool ConfirmWithAnswer(const char* golden, int16_t item) {
        // Ties the track to staff 0, so that deleting this staff raises the question.
        RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, 0)->sourceStaff = 0;
        // The windows drawn whole, the mixer's knobs included, before the alert comes over them.
        app->AdvanceTicks(60);
        app->RunUntilIdle();
        static constexpr AlertHooks kHooks = {ScriptedAlert, nullptr};
        SetAlertHooks(&kHooks);
        std::vector<DialogStep> steps;
        // The picture comes before the click, since the click closes the alert.
        if (golden) steps.push_back(GoldenStep(golden));
        steps.push_back(ClickStep(item));
        TheDialogScript().Start(std::move(steps));
        // The alert is answered inside this call, so the hooks and the script have to be in place
        // before it.
        const bool deleted = ConfirmDeleteStaffTracks(part, 0);
        SetAlertHooks(nullptr);
        EXPECT_TRUE(TheDialogScript().Spent()) << "script steps left";
        return deleted;
    }
    // A MIDI instrument on a channel of its own after start.
    int16_t NewChannelInstrument(int16_t* n, int16_t start) {
        *n = NewInstrument(part);
        Instrument* in = GetAllocatedInstrument(part, *n);
        if (!in) return -1;
        in->outputKind = kOutputMidi1;
        in->channel = FindFreeMidiChannel(part, kOutputMidi1 - 2, start, false);
        return in->channel;
    }
    // Changes the grid record alone. While the score plays, RefreshAccompaniment must follow for
    // the new chord to be heard.
    void SetChord(int16_t m, const Chord& chord) {
        GridMeasure* g = RecordAt<GridMeasure>((**part).grid, (**part).gridCount, m);
        ASSERT_NE(g, nullptr);
        g->chordCount = 1;
        g->chords[0] = chord;
    }
    // The score's ticks that pass in millis at the part's tempo.
    int64_t Ticks(int64_t millis) const { return millis * 96 * (**part).tempo / 60000; }
    void PlayTicks(int32_t ticks) {
        // Score ticks become milliseconds, then sixtieths of a second, with 10 to spare so that
        // the last notes are not cut by rounding. At tempo 120, 96 ticks are 500 ms, or 30
        // sixtieths, and the clock advances by 40.
        app->AdvanceTicks(static_cast<uint32_t>(ticks * 60000LL / (96 * (**part).tempo) * 60 / 1000 + 10));
        app->RunUntilIdle();
    }
    // The note-ons on channel, rounded to the 24 ticks the test's notes all start on.
    Heard HeardOn(int16_t channel) const {
        Heard heard;
        uint64_t first = 0;
        for (const auto& r : host::headless::MidiLog()) {
            if (r.kind != host::headless::MidiRecord::kShort || r.bytes.size() != 3) continue;
            // A note-on with velocity 0 is a note-off in MIDI, so it is left out.
            if (r.bytes[0] != (0x90 | channel) || r.bytes[2] == 0) continue;
            // Times count from the first note on this channel, so a delay common to the whole
            // channel does not show.
            if (heard.empty()) first = r.millis;
            // Adding half a step before the division rounds to the nearest: 190 becomes 202 / 24 =
            // 8 steps, or 192.
            heard.emplace_back((Ticks(static_cast<int64_t>(r.millis - first)) + 12) / 24 * 24, r.bytes[1]);
        }
        // Notes of one chord share a time; sorting makes the comparison independent of the order
        // they were sent in.
        std::sort(heard.begin(), heard.end());
        return heard;
    }
    Document* doc = nullptr;
    PartHandle part = nullptr;
    int16_t trackInstrument = -1, drumInstrument = -1, trackChannel = -1, drumChannel = -1;

private:
    int16_t language_;
};

class AccompanimentEnglishTest : public AccompanimentTest {
protected:
    AccompanimentEnglishTest() : AccompanimentTest(1) {}
};

TEST_F(AccompanimentTest, TheTracksAndPatternsAreHeardWhileTheScorePlaysAndGoAtStop) {
    ASSERT_GE(trackChannel, 0);
    ASSERT_NE(drumChannel, trackChannel);
    ASSERT_EQ(GetMeasureLength(part, 0), 384);
    const int16_t staves = (**part).staffCount;
    host::headless::ClearMidiLog();
    ASSERT_TRUE(TogglePlayback(doc));
    // One hidden staff for the track and one for the pattern.
    EXPECT_EQ((**part).staffCount, staves + 2);
    for (int16_t i = staves; i < (**part).staffCount; i++) {
        EXPECT_EQ((**(**part).staves[i]).generated, 1);
        EXPECT_EQ((**(**part).staves[i]).shown, 0);
    }
    PlayTicks(2 * 384 + 24);
    // Octave 4 puts C at 48: C, E and G in the first measure, then G, B and D from 55 in the
    // second.
    const Heard chords = {{0, 48}, {0, 52}, {0, 55}, {384, 55}, {384, 59}, {384, 62}};
    EXPECT_EQ(HeardOn(trackChannel), chords);
    const Heard hits = {{0, 36}, {192, 38}, {384, 36}, {576, 38}};
    EXPECT_EQ(HeardOn(drumChannel), hits);

    StopPlayback();
    EXPECT_EQ((**part).staffCount, staves);
    // The track must not keep a handle to the staff that stopping has removed.
    EXPECT_EQ(RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, 0)->generatedStaff, nullptr);
}

// The bell plays on the drum channel with the click off, so its pitch 84 appears among the drum
// hits once a measure. This shows that the metronome's and the pattern's staves go on undisturbed
// when the track's is remade.
TEST_F(AccompanimentTest, AChordChangedWhilePlayingIsHeardAndThePatternPlaysOn) {
    (**part).metronomeOn = 1;
    (**part).clickOn = 0;
    (**part).bellInstrument = drumInstrument;
    (**part).bellPitch = 84;
    const int16_t staves = (**part).staffCount;
    host::headless::ClearMidiLog();
    ASSERT_TRUE(TogglePlayback(doc));
    ASSERT_EQ((**part).staffCount, staves + 3);
    PlayTicks(96);
    // Measure 0 is still playing, so its C chord has been heard already and the change shows from
    // tick 384.
    SetChord(1, Fixed(3));  // F, as the grid's editor sets it
    RefreshAccompaniment(part);
    EXPECT_EQ((**part).staffCount, staves + 3) << "the track's staff made again, the others kept";
    PlayTicks(2 * 384);
    const Heard chords = {{0, 48}, {0, 52}, {0, 55}, {384, 53}, {384, 57}, {384, 60}};
    EXPECT_EQ(HeardOn(trackChannel), chords);
    // The bell at 768 opens a third measure, beyond the range of the track and the pattern.
    const Heard hits = {{0, 36}, {0, 84}, {192, 38}, {384, 36}, {384, 84}, {576, 38}, {768, 84}};
    EXPECT_EQ(HeardOn(drumChannel), hits);
    StopPlayback();
    EXPECT_EQ((**part).staffCount, staves);
}

// Item 3 lets the staff go and deletes the track with it.
TEST_F(AccompanimentTest, DeletingTheStaffATrackRefitsAsksAndCanDeleteTheTrack) {
    EXPECT_TRUE(ConfirmWithAnswer("accomp-delete-source-fr", 3));
    EXPECT_EQ((**part).trackCount, 0);
}

// Item 1 cancels and item 2 deletes the staff but keeps the track. Both leave the track in place,
// so the two questions can follow each other in one test.
TEST_F(AccompanimentEnglishTest, DeletingTheStaffATrackRefitsCanBeCancelled) {
    EXPECT_FALSE(ConfirmWithAnswer("accomp-delete-source-us", 1));
    EXPECT_EQ((**part).trackCount, 1);
    EXPECT_TRUE(ConfirmWithAnswer(nullptr, 2)) << "the track stays, the staff may go";
    EXPECT_EQ((**part).trackCount, 1);
}

}  // namespace
}  // namespace apptest
