// Rhythm patterns laid out over their placements, and accompaniment tracks realised from a small
// chord grid: the notes each way of making them writes, the measure ranges, the placements and the
// shared pool of track patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "accomp.h"
#include "brigrill.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "playbackhooks.h"
#include "score.h"
#include "services.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sinstrum.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/HandleLeakTest.h"
#include "toolbox/memory/Memory.h"

namespace {

// The fields not passed in get the same values in each event, so two patterns built from these
// differ only in pitch, duration or flags. A pitch of -1 stands for a rest.
NoteEvent Ev(int8_t pitch, uint16_t duration, uint8_t flags = 0) { return NoteEvent{pitch, 64, 0, flags, duration, 100}; }

// "pitch@time" for every note of the staff, by time and then pitch.
std::string Notes(PorteeHandle staff) {
    // The clock t runs in ticks, 384 to a 4/4 measure here. Rests are left out of the result but
    // still move the clock.
    std::vector<std::pair<int32_t, int>> found;
    int32_t t = 0;
    const NoteEvent* e = reinterpret_cast<const NoteEvent*>(*(**staff).events);
    for (int16_t i = 0; i < (**staff).eventCount; i++) {
        if (e[i].pitch >= 0) found.emplace_back(t, e[i].pitch);
        // An event with the chord link leaves the clock where it is, so the next one starts at the
        // same tick. The last note of a chord carries no link and moves time on: 69 and 64 linked,
        // then 60 of 192, all start at t, and what follows starts at t + 192.
        if (!(e[i].flags & kEventChordLink)) t += e[i].duration;
    }
    // Sorting by time and then pitch makes the text independent of the order in which the notes of
    // a chord are stored.
    std::sort(found.begin(), found.end());
    std::string s;
    for (const auto& [time, pitch] : found) s += (s.empty() ? "" : " ") + std::to_string(pitch) + "@" + std::to_string(time);
    return s;
}

// The caller owns the handle. An empty list gives a handle of size 0, not null, and a failed
// allocation comes back as null without the copy being tried.
Handle EventsHandle(const std::vector<NoteEvent>& events) {
    Handle h = NewClearedHandle(static_cast<Size>(events.size() * sizeof(NoteEvent)));
    if (h && !events.empty()) std::copy(events.begin(), events.end(), reinterpret_cast<NoteEvent*>(*h));
    return h;
}

// Letter 0-6 from C, third -1 minor, seventh -1 minor (2 none).
Chord MakeChord(int8_t root, int16_t third = 0, int16_t seventh = 2) {
    // InitChord runs first so that the fields not named here hold their defaults. With these
    // letters 0 is C, 3 is F and 4 is G, and a root of -1 makes an empty slot.
    Chord c{};
    InitChord(&c);
    c.root = root;
    c.third = third;
    c.seventh = seventh;
    c.octave = 4;
    c.fixedName = 1;
    return c;
}

// Each test works on one fresh part with eight instruments, six used measures and patterns
// switched on. The helpers write straight into the part's record lists, so a test can also set up
// values that the editing calls were not asked to check.
class AccompTest : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        part = NewPart(nullptr);
        ASSERT_NE(part, nullptr);
        ASSERT_TRUE(AllocInstrumentTable(part, 8));
        ComputeMeasurePositions(part);
        (**part).usedMeasures = 6;
        (**part).patternsOn = 1;
    }
    // The part and the pattern pool go before the base class's TearDown, so whatever it looks at
    // there no longer includes them.
    void TearDown() override {
        DisposePart(part);
        DisposeTrackPatternPool();
        HandleLeakTest::TearDown();
    }
    PorteeHandle Staff(int16_t i) const { return (**part).staves[i]; }
    int16_t Staves() const { return (**part).staffCount; }

    // A pattern of length measures; each voice an instrument and its events.
    int16_t AddPattern(int16_t length, const std::vector<std::pair<int16_t, std::vector<NoteEvent>>>& voices) {
        // The call gives back an index, and the records are reached through that index from then
        // on. The result is the pattern's index, or -1 if a voice could not be added.
        const int16_t n = AddRhythmPattern(part);
        RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n)->length = length;
        for (const auto& [instrument, events] : voices) {
            const int16_t v = AddPatternVoice(part, n);
            // The pattern is looked up inside the loop, after the voice has been added, because a
            // pointer taken earlier may not outlive a change to the lists.
            RhythmPattern* p = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
            PatternVoice* voice = RecordAt<PatternVoice>(p->voices, p->voiceCount, v);
            if (!voice) return -1;
            std::snprintf(voice->name, sizeof voice->name, "Voice %d", v);
            voice->instrument = instrument;
            voice->eventCount = static_cast<int16_t>(events.size());
            // A voice without events gets a null handle and a count of 0, not an empty handle. The
            // layout test relies on this for its voice that makes no staff.
            voice->events = events.empty() ? nullptr : EventsHandle(events);
        }
        return n;
    }
    // The grid's measures, each a list of slots (root -1: no chord).
    void SetGrid(const std::vector<std::vector<Chord>>& measures) {
        // The count is set first so that a record exists for each measure before the loop fills
        // it.
        SetGridMeasureCount(part, static_cast<int16_t>(measures.size()));
        for (size_t m = 0; m < measures.size(); m++) {
            GridMeasure* g = RecordAt<GridMeasure>((**part).grid, (**part).gridCount, static_cast<int32_t>(m));
            // The slots share the measure evenly: in a 4/4 measure starting at 384, two slots
            // begin at 384 and 576.
            g->chordCount = static_cast<uint8_t>(measures[m].size());
            for (size_t k = 0; k < measures[m].size(); k++) g->chords[k] = measures[m][k];
        }
        (**part).gridNamesValid = 1;
    }
    // The reference points into the track list, so it should not be kept across adding or deleting
    // tracks. The index has to be a valid one, since the result of the lookup is used unchecked.
    AccompTrack& Track(int16_t t) { return *RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, t); }
    // The block belongs to the caller, who either hands it to a track or gives it to
    // DisposeTrackPattern.
    TrackPattern* NewTrackPattern(int16_t numerator, int16_t denominator, const std::vector<NoteEvent>& events, int16_t kind = 0) {
        auto* p = reinterpret_cast<TrackPattern*>(NewPtrClear(sizeof(TrackPattern)));
        p->numerator = numerator;
        p->denominator = denominator;
        p->staffKind = kind;
        p->eventCount = static_cast<int16_t>(events.size());
        p->events = EventsHandle(events);
        int32_t length = 0;
        // Only events without the chord link count, as in Notes, so a chord adds its duration
        // once.
        for (const NoteEvent& e : events)
            if (!(e.flags & kEventChordLink)) length += e.duration;
        p->length = static_cast<int16_t>(length);
        // This has to follow the numerator and denominator, from which the ticks of a bar are
        // worked out: 4/4 gives 384 and 3/4 gives 288.
        ComputeBarTicks(p);
        return p;
    }
    PartHandle part = nullptr;
};

// Each case adds one pattern, places it, builds the staves and compares them with the expected
// text. Measure m starts at m * 384, so a two-measure figure placed on 0 to 4 sounds its first
// measure at 0, 768 and 1536 and its second at 384 and 1152.
TEST_F(AccompTest, PatternsAreLaidOutOverTheirPlacements) {
    struct Case {
        const char* name;
        int16_t length;
        std::vector<std::pair<int16_t, std::vector<NoteEvent>>> voices;
        std::vector<std::pair<int16_t, int16_t>> placements;
        std::vector<std::string> staves;  // the notes of each new staff, in order
    };
    // In the second case the rest of 384 begins at 576 with 192 ticks left in the measure, and the
    // note after it lands on 768, the next measure's start, not on 960. In the sixth the event of
    // duration 0 leaves no note, and of measures 4 to 9000 only 4 and 5 sound because six are
    // used.
    const std::vector<Case> cases = {
        {"a two-measure figure over five measures plays 1 2 1 2 1", 2,
         {{1, {Ev(36, 384), Ev(38, 384)}}}, {{0, 4}},
         {"36@0 38@384 36@768 38@1152 36@1536"}},
        {"events a measure cannot hold go on at the next measure", 2,
         {{1, {Ev(36, 192), Ev(-1, 384), Ev(38, 192)}}}, {{1, 2}},
         {"36@384 38@768"}},
        {"two voices of one instrument share a staff, a voice without events has none", 1,
         {{1, {Ev(36, 192), Ev(-1, 192)}}, {2, {}}, {1, {Ev(-1, 96), Ev(42, 96), Ev(-1, 192)}}}, {{0, 0}},
         {"36@0 42@96"}},
        {"a voice naming no instrument of the part is left out", 1,
         {{40, {Ev(36, 384)}}, {-3, {Ev(36, 384)}}, {3, {Ev(40, 384)}}}, {{0, 1}},
         {"40@0 40@384"}},
        {"a length of 0 repeats every measure", 0,
         {{1, {Ev(36, 96), Ev(38, 96)}}}, {{2, 3}},
         {"36@768 38@864 36@1152 38@1248"}},
        {"a placement past the used measures stops at their end", 1,
         {{1, {Ev(38, 0), Ev(36, 384)}}}, {{4, 9000}},
         {"36@1536 36@1920"}},
        {"one staff a voice instrument, each over every placement", 1,
         {{1, {Ev(36, 384)}}, {2, {Ev(-1, 192), Ev(38, 192)}}}, {{0, 0}, {3, 3}},
         {"36@0 36@1152", "38@192 38@1344"}},
    };
    testsupport::ScopedAlertRecorder alerts;
    for (const Case& c : cases) {
        // New staves are appended, so those of a case are found from this count upwards.
        const int16_t before = Staves();
        const int16_t n = AddPattern(c.length, c.voices);
        for (const auto& [first, last] : c.placements) ASSERT_GE(InsertPatternPlacement(part, n, first, last), 0) << c.name;
        ASSERT_TRUE(BuildAccompanimentStaves(part, false)) << c.name;
        // Fewer staves than voices is right for some cases: voices of one instrument are merged,
        // and those without events or with an unknown instrument make none.
        ASSERT_EQ(Staves() - before, static_cast<int>(c.staves.size())) << c.name;
        for (size_t k = 0; k < c.staves.size(); k++) {
            PorteeHandle s = Staff(static_cast<int16_t>(before + k));
            EXPECT_EQ(Notes(s), c.staves[k]) << c.name;
            EXPECT_EQ((**s).kind, kPorteeDrum) << c.name;
            EXPECT_EQ((**s).shown, 0) << c.name;
            EXPECT_EQ((**s).generated, 1) << c.name;
        }
        // Removing the generated staves must bring the count back to where the case began,
        // otherwise the next case would start from a different part.
        RemoveGeneratedStaves(part);
        EXPECT_EQ(Staves(), before) << c.name;
        // Placements name their pattern by index, so both lists are emptied together before the
        // next case adds its own.
        DisposeRhythmPatterns(part);
        DisposePatternPlacements(part);
    }
    EXPECT_TRUE(alerts.alerts().empty()) << "nothing is reported for what a file names wrongly";
}

TEST_F(AccompTest, APlaybackBuildKeepsOffTheUsersStavesAndAPermanentOneUsesThem) {
    const int16_t n = AddPattern(1, {{1, {Ev(36, 384)}}});
    ASSERT_EQ(InsertPatternPlacement(part, n, 0, 1), 0);
    // A hidden drum staff of the user's and the tempo staff, both on the voice's instrument.
    PorteeHandle hidden = NewPorteeOfKind(part, kPorteeDrum);
    (**hidden).instrument = 1;
    (**hidden).shown = 0;
    // This one matches the voice's instrument but is not a drum staff, so it must stay empty under
    // both kinds of build.
    PorteeHandle tempo = NewPorteeOfKind(part, kPorteeTempo);
    (**tempo).instrument = 1;
    (**tempo).shown = 0;
    PorteeHandle shownDrum = NewPorteeOfKind(part, kPorteeDrum);
    (**shownDrum).instrument = 1;
    const int16_t before = Staves();

    // Playback's build, twice (a file export builds them too): the first staves give way.
    ASSERT_TRUE(BuildAccompanimentStaves(part));
    ASSERT_TRUE(BuildAccompanimentStaves(part));
    // One staff more after two builds shows that the second build replaced the first one's staves
    // instead of adding to them.
    ASSERT_EQ(Staves(), before + 1);
    EXPECT_EQ(Notes(Staff(before)), "36@0 36@384");
    EXPECT_EQ((**hidden).eventCount, 0);
    EXPECT_EQ((**tempo).eventCount, 0);
    EXPECT_EQ((**shownDrum).eventCount, 0);
    RemoveGeneratedStaves(part);

    // With true the notes go into an existing staff and none is added. The hidden staff has the
    // same kind and instrument as the shown one, so being shown is what decides.
    ASSERT_TRUE(BuildAccompanimentStaves(part, true));
    EXPECT_EQ(Staves(), before);
    EXPECT_EQ(Notes(shownDrum), "36@0 36@384");
    EXPECT_EQ((**hidden).eventCount, 0);
}

// Both ends of a placement are inclusive. Putting 3 to 5 inside 0 to 9 therefore leaves 0 to 2 and
// 6 to 9, and the newcomer sits at index 1 between them. The older placement gives way, and both
// remaining halves keep its pattern.
TEST_F(AccompTest, PlacementsStaySortedAndApart) {
    using List = std::vector<std::vector<int16_t>>;  // {first, last, pattern}
    struct Case {
        const char* name;
        List inserted;  // in order; the last one's index is checked
        List expected;
        int16_t index;
    };
    const std::vector<Case> cases = {
        {"inside another: it is split around", {{0, 9, 0}, {3, 5, 1}}, {{0, 2, 0}, {3, 5, 1}, {6, 9, 0}}, 1},
        {"covering another completely removes it", {{2, 4, 0}, {0, 9, 1}}, {{0, 9, 1}}, 0},
        {"overlapping the start of the next cuts it", {{5, 9, 0}, {2, 6, 1}}, {{2, 6, 1}, {7, 9, 0}}, 0},
        {"overlapping the end of the one before cuts it", {{0, 5, 0}, {4, 8, 1}}, {{0, 3, 0}, {4, 8, 1}}, 1},
        {"over several, each gives way", {{0, 4, 0}, {6, 9, 2}, {3, 7, 1}}, {{0, 2, 0}, {3, 7, 1}, {8, 9, 2}}, 1},
        {"after the last one", {{0, 1, 0}, {4, 4, 1}}, {{0, 1, 0}, {4, 4, 1}}, 1},
        {"on the same measures it replaces", {{3, 5, 0}, {3, 5, 1}}, {{3, 5, 1}}, 0},
    };
    // Three patterns without voices are enough, since a placement only needs an index that exists.
    // They make 0, 1 and 2 valid, and 3 the first index that is refused below.
    AddPattern(1, {});
    AddPattern(1, {});
    AddPattern(1, {});
    for (const Case& c : cases) {
        int16_t index = -1;
        // The table lists first, last, pattern, while the call takes the pattern first. Only the
        // index returned for the last insertion is kept, because earlier ones may shift as later
        // placements come in.
        for (const auto& p : c.inserted) index = InsertPatternPlacement(part, p[2], p[0], p[1]);
        EXPECT_EQ(index, c.index) << c.name;
        List got;
        RecordList<const PatternPlacement> list = RecordsOf<const PatternPlacement>((**part).placements, (**part).placementCount);
        for (int32_t i = 0; i < list.count; i++)
            got.push_back({list.list[i].firstMeasure, list.list[i].lastMeasure, list.list[i].pattern});
        EXPECT_EQ(got, c.expected) << c.name;
        DisposePatternPlacements(part);
    }
    EXPECT_EQ(InsertPatternPlacement(part, 3, 0, 1), -1) << "no such pattern";
    EXPECT_EQ(InsertPatternPlacement(part, 0, 4, 3), -1) << "an empty range";
    // Refused insertions must leave the list as it was, which is empty at this point.
    EXPECT_EQ((**part).placementCount, 0);
}

// A track's ranges are stored as a flat run of 16-bit pairs, first and last measure, both
// inclusive. Taking 5 out of 0 to 9999 turns one pair into two, 0 to 4 and 6 to 9999, and putting
// it back must leave a single pair again, not neighbours that touch.
TEST_F(AccompTest, MeasureRangesMergeAndSplit) {
    using List = std::vector<std::pair<int16_t, int16_t>>;
    struct Step {
        int16_t measure;
        bool on;
        List expected;
    };
    struct Case {
        const char* name;
        List start;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"removing 5 splits the range, adding it back merges it", {{0, 9999}},
         {{5, false, {{0, 4}, {6, 9999}}}, {5, true, {{0, 9999}}}}},
        {"a measure next to a range extends it", {{3, 9}}, {{10, true, {{3, 10}}}, {2, true, {{2, 10}}}}},
        {"a measure apart is a range of its own", {{3, 9}}, {{12, true, {{3, 9}, {12, 12}}}, {0, true, {{0, 0}, {3, 9}, {12, 12}}}}},
        {"filling a gap joins both sides", {{0, 2}, {4, 6}}, {{3, true, {{0, 6}}}}},
        {"removing an end or a lone measure", {{3, 9}, {12, 12}}, {{3, false, {{4, 9}, {12, 12}}}, {12, false, {{4, 9}}}}},
        {"what is already so changes nothing", {{3, 9}}, {{5, true, {{3, 9}}}, {1, false, {{3, 9}}}}},
    };
    for (const Case& c : cases) {
        const int16_t t = AddAccompTrack(part);
        ASSERT_GE(t, 0);
        std::vector<int16_t> values;
        for (const auto& [first, last] : c.start) {
            values.push_back(first);
            values.push_back(last);
        }
        // The handle a new track may already have is given back before it is replaced, or it would
        // be lost.
        DisposeHandle(Track(t).ranges);
        // Two bytes a value: one range takes four bytes.
        Track(t).ranges = NewClearedHandle(static_cast<Size>(values.size() * 2));
        std::copy(values.begin(), values.end(), reinterpret_cast<int16_t*>(*Track(t).ranges));
        // The count is in ranges, half the number of values stored.
        Track(t).rangeCount = static_cast<int16_t>(c.start.size());
        // The steps build on each other, each one starting from the list the step before it left.
        for (const Step& s : c.steps) {
            ASSERT_TRUE(SetTrackMeasure(part, t, s.measure, s.on)) << c.name;
            List got;
            // The pointer is taken anew after each change, because the call may have resized the
            // handle and moved its contents.
            const int16_t* r = reinterpret_cast<const int16_t*>(*Track(t).ranges);
            for (int16_t i = 0; i < Track(t).rangeCount; i++) got.emplace_back(r[2 * i], r[2 * i + 1]);
            EXPECT_EQ(got, s.expected) << c.name << ", measure " << s.measure;
            EXPECT_EQ(TrackCoversMeasure(part, t, s.measure), s.on) << c.name;
        }
        DeleteAllAccompTracks(part);
    }
    // No list covers everything; an empty one nothing.
    EXPECT_TRUE(IsMeasureInRanges(nullptr, 0, 7000, nullptr));
    // A handle of size 0 with a count of 0 means something else than a null list: it covers no
    // measure, not even the first.
    Handle empty = NewClearedHandle(0);
    EXPECT_FALSE(IsMeasureInRanges(empty, 0, 0, nullptr));
    DisposeHandle(empty);
}

// Patterns are written as if over C. C, E, G and B flat become the chord's root, third, fifth and
// seventh, and other notes shift by the distance of the root from 48.
TEST_F(AccompTest, PatternPitchesFollowTheChord) {
    struct Case {
        const char* name;
        std::vector<int16_t> chord;  // root, third, fifth, seventh, ninth
        std::vector<std::pair<int, int>> mapped;  // pattern pitch -> pitch
    };
    // The octave is kept relative to 48. For A minor on 57, pattern pitch 64 is the E one octave
    // above the lowest, so it gives the third, 60, plus 12, which is 72. For a root of 59, pitch
    // 120 would give 59 + 72 = 131, above 127, so the map holds 255, its mark for no pitch.
    const std::vector<Case> cases = {
        {"C major written on C stays", {48, 52, 55, -1, -1}, {{60, 60}, {64, 64}, {67, 67}, {62, 62}}},
        {"E is the minor third of A minor", {57, 60, 64, -1, -1}, {{60, 69}, {64, 72}, {67, 76}, {48, 57}}},
        {"B flat without seventh is the root an octave up", {57, 60, 64, -1, -1}, {{70, 81}, {58, 69}}},
        {"B flat is the seventh of G7", {55, 59, 62, 65, -1}, {{70, 77}}},
        {"other pitch classes move with the root", {50, 54, 57, -1, -1}, {{61, 63}, {65, 67}}},
        {"what falls above 127 has no pitch", {59, 63, 66, -1, -1}, {{120, 255}, {108, 119}}},
        {"what falls below 0 has none either", {40, 44, 47, -1, -1}, {{0, 255}, {12, 4}}},
        {"no chord: nothing", {-1, -1, -1, -1, -1}, {{60, 255}}},
    };
    for (const Case& c : cases) {
        uint8_t map[128];
        BuildPitchMap(c.chord.data(), map);
        for (const auto& [from, to] : c.mapped) EXPECT_EQ(map[from], to) << c.name << ", pitch " << from;
    }
}

// A source of -1 takes the chords from the grid and -2 repeats one fixed seventh chord on C.
// Voicing 0 writes three notes and voicing 1 four, where a triad gets its root again an octave up:
// 48 52 55 becomes 48 52 55 60.
TEST_F(AccompTest, EachWayOfMakingNotesFromTheGrid) {
    const Chord none = MakeChord(-1);
    struct Case {
        const char* name;
        int16_t source, voicing, octave;
        std::vector<NoteEvent> pattern;  // empty: block chords
        int16_t patternNumerator;
        std::string expected;
    };
    // In the re-pitched case G7 lasts half a measure and uses the figure's first two notes. The
    // empty slot after it uses none, so F takes up the figure at its third note: 67 becomes 72 at
    // 768 and 70, for want of a seventh, becomes the root 77 at 864.
    const std::vector<Case> cases = {
        {"three-note block chords, a rest for the empty slot", -1, 0, 4, {}, 4,
         "48@0 52@0 55@0 55@384 59@384 62@384 53@768 57@768 60@768"},
        {"four notes double the root of a triad", -1, 1, 4, {}, 4,
         "48@0 52@0 55@0 60@0 55@384 59@384 62@384 65@384 53@768 57@768 60@768 65@768"},
        {"an octave up", -1, 0, 5, {}, 4,
         "60@0 64@0 67@0 67@384 71@384 74@384 65@768 69@768 72@768"},
        {"a pattern re-pitched to each chord, from its position in the figure", -1, 0, 4,
         {Ev(60, 96), Ev(64, 96), Ev(67, 96), Ev(70, 96)}, 4,
         "60@0 64@96 67@192 72@288 67@384 71@480 72@768 77@864"},
        {"a pattern of another time gives rests", -1, 0, 4, {Ev(60, 96), Ev(64, 96), Ev(67, 96)}, 3, ""},
        {"a fixed seventh chord below -1", -2, 1, 4, {}, 4,
         "48@0 52@0 55@0 58@0 48@384 52@384 55@384 58@384 48@768 52@768 55@768 58@768"},
    };
    // C | G7 and an empty slot | F
    SetGrid({{MakeChord(0)}, {MakeChord(4, 0, -1), none}, {MakeChord(3)}});
    for (const Case& c : cases) {
        const int16_t t = AddAccompTrack(part);
        ASSERT_GE(t, 0);
        AccompTrack& track = Track(t);
        track.sourceStaff = c.source;
        track.voicing = c.voicing;
        track.octave = c.octave;
        track.instrument = 1;
        std::snprintf(track.name, sizeof track.name, "Track");
        // The track holds the pattern from here on, and the test does not dispose of it itself.
        if (!c.pattern.empty()) Track(t).pattern = NewTrackPattern(c.patternNumerator, 4, c.pattern);
        const int16_t before = Staves();
        ASSERT_TRUE(RebuildAccompTrackStaves(part, false, false)) << c.name;
        // A staff is expected in each case, including the one whose pattern is in 3/4 and so
        // writes nothing but rests.
        ASSERT_EQ(Staves(), before + 1) << c.name;
        PorteeHandle staff = Staff(before);
        EXPECT_EQ(Track(t).generatedStaff, staff) << c.name;
        EXPECT_EQ(Notes(staff), c.expected) << c.name;
        EXPECT_STREQ((**staff).name, "Track") << c.name;
        EXPECT_EQ((**staff).generated, 1) << c.name;
        EXPECT_EQ((**staff).instrument, 1) << c.name;
        RemoveGeneratedStaves(part);
        // Removing the staff must also clear the track's link to it, or the track would go on
        // pointing at a staff that is gone.
        EXPECT_EQ(Track(t).generatedStaff, nullptr) << c.name;
        DeleteAllAccompTracks(part);
    }
}

TEST_F(AccompTest, AStaffIsRefittedToTheChordsItMakes) {
    // A minor then C major in the source, then a measure's rest; the grid only sets the slots.
    PorteeHandle source = NewPortee(part);
    // The first chord sounds for 192 ticks and a rest fills its measure, the second lasts the
    // whole of the next measure, and the last event is a measure of rest.
    const NoteEvent notes[] = {Ev(69, 192, kEventChordLink), Ev(64, 192, kEventChordLink), Ev(60, 192), Ev(-1, 192),
                               Ev(67, 384, kEventChordLink), Ev(64, 384, kEventChordLink), Ev(60, 384), Ev(-1, 384)};
    ASSERT_TRUE(SetNoteEvents(source, notes, 8));
    // The chords here have no root, so whatever sounds must come from the source staff. The second
    // measure has two slots, which makes C major appear twice, at 384 and 576.
    SetGrid({{MakeChord(-1)}, {MakeChord(-1), MakeChord(-1)}, {MakeChord(-1)}});
    const int16_t t = AddAccompTrack(part);
    // A source of 0 or more is the index of a staff in the part. A minor is stored there as 60 64
    // 69 but is written as 57 60 64, from its root and in the track's own octave.
    Track(t).sourceStaff = GetPorteeIndex(part, source);
    Track(t).instrument = 1;
    Track(t).octave = 4;
    const int16_t before = Staves();
    ASSERT_TRUE(RebuildAccompTrackStaves(part, false, false));
    ASSERT_EQ(Staves(), before + 1);
    // A minor, then C major in both slots it is held over; the measure of rest stays silent.
    EXPECT_EQ(Notes(Staff(before)), "57@0 60@0 64@0 48@384 52@384 55@384 48@576 52@576 55@576");
    EXPECT_EQ((**source).eventCount, 8) << "the source is only read";
}

TEST_F(AccompTest, APatternOfAnotherTimeRestsAndStartsAgainInTheNextMeasureItFits) {
    // Measure 1 becomes 3/4 and lasts 288 ticks, and the second change goes back to 4/4, so
    // measure 2 starts at 384 + 288 = 672.
    ASSERT_GE(SetSignatureChange(part, 1, kNoKeyChange, 3, 4), 0);
    ASSERT_GE(SetSignatureChange(part, 2, kNoKeyChange, 4, 4), 0);
    // The measure starts were worked out in SetUp for 4/4 throughout and must be computed again
    // after the signature changes.
    ComputeMeasurePositions(part);
    SetGrid({{MakeChord(0)}, {MakeChord(0)}, {MakeChord(3)}});
    const int16_t t = AddAccompTrack(part);
    Track(t).instrument = 1;
    Track(t).octave = 4;
    // Two measures of figure: without the new start, measure 2 would play its second half.
    Track(t).pattern = NewTrackPattern(4, 4, {Ev(60, 96), Ev(64, 96), Ev(67, 96), Ev(70, 96), Ev(62, 96), Ev(64, 96),
                                              Ev(67, 96), Ev(70, 96)});
    const int16_t before = Staves();
    ASSERT_TRUE(RebuildAccompTrackStaves(part, false, false));
    // Nothing sounds from 384 to 672. Measure 2 opens with the figure's first note, 60, which F
    // turns into 65, whereas the second half would have opened with 62 turned into 67.
    EXPECT_EQ(Notes(Staff(before)), "60@0 64@96 67@192 72@288 65@672 69@768 72@864 77@960");
}

TEST_F(AccompTest, TracksReadFromAFileThatNameNothingAreLeftOut) {
    SetGrid({{MakeChord(0)}});
    // The part has eight instruments, so 99 names none and this track makes no staff. That is why
    // three tracks give only two.
    Track(AddAccompTrack(part)).instrument = 99;
    const int16_t patterned = AddAccompTrack(part);
    Track(patterned).instrument = 1;
    Track(patterned).octave = 4;
    Track(patterned).pattern = NewTrackPattern(4, 4, {Ev(60, 96)}, kPorteeTempo);
    // NewTrackPattern had worked out 96. The length is overwritten with 0, and the note must still
    // come out.
    Track(patterned).pattern->length = 0;
    Track(patterned).rangeCount = 300;  // more than the handle holds
    const int16_t refit = AddAccompTrack(part);
    Track(refit).instrument = 1;
    // No staff has the index 40. The track still gets its staff, but with no events in it.
    Track(refit).sourceStaff = 40;
    const int16_t before = Staves();
    ASSERT_TRUE(RebuildAccompTrackStaves(part, false, false));
    ASSERT_EQ(Staves(), before + 2);
    EXPECT_EQ((**Staff(before)).kind, kPorteeTreble) << "a tempo kind is not taken";
    EXPECT_EQ(Notes(Staff(before)), "60@0");
    EXPECT_EQ((**Staff(before + 1)).eventCount, 0);
}

// Moving staff 2 to 0 pushes 0 and 1 up by one and leaves 3 alone, and a move from 0 to 2 pulls 1
// and 2 down. Tracks must keep naming the same staff through this. The values -1 and -2 are not
// staff indices and stay as they are.
TEST_F(AccompTest, SourceStavesFollowAMove) {
    struct Case {
        int16_t from, to;
        std::vector<int16_t> before, after;
    };
    const Case cases[] = {
        {2, 0, {0, 1, 2, 3, -1, -2}, {1, 2, 0, 3, -1, -2}},
        {0, 2, {0, 1, 2, 3}, {2, 0, 1, 3}},
    };
    for (const Case& c : cases) {
        for (int16_t s : c.before) Track(AddAccompTrack(part)).sourceStaff = s;
        RenumberTrackSourceStaff(part, c.from, c.to);
        std::vector<int16_t> got;
        for (int16_t i = 0; i < (**part).trackCount; i++) got.push_back(Track(i).sourceStaff);
        EXPECT_EQ(got, c.after) << c.from << " to " << c.to;
        DeleteAllAccompTracks(part);
    }
}

// Equality looks at the events and the time signature but not at the name: the second pattern
// differs from the first only in its name and gets the same index, while one changed pitch or a
// 3/4 signature makes a new entry.
TEST_F(AccompTest, ThePoolKeepsOneCopyOfEqualPatterns) {
    TrackPattern* a = NewTrackPattern(4, 4, {Ev(60, 96), Ev(64, 96)});
    TrackPattern* same = NewTrackPattern(4, 4, {Ev(60, 96), Ev(64, 96)});
    std::snprintf(same->name, sizeof same->name, "Another name");
    TrackPattern* other = NewTrackPattern(4, 4, {Ev(60, 96), Ev(65, 96)});
    TrackPattern* waltz = NewTrackPattern(3, 4, {Ev(60, 96), Ev(64, 96)});
    EXPECT_TRUE(TrackPatternsEqual(a, same));
    EXPECT_FALSE(TrackPatternsEqual(a, other));
    EXPECT_FALSE(TrackPatternsEqual(a, waltz));
    const int16_t first = AddTrackPattern(a);
    ASSERT_GE(first, 0);
    EXPECT_EQ(AddTrackPattern(same), first);
    const int16_t second = AddTrackPattern(other);
    const int16_t third = AddTrackPattern(waltz);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    int16_t count = 0;
    EXPECT_GT(GetTrackPatternPoolBytes(&count), 0);
    EXPECT_EQ(count, 3);
    // The pool holds copies: the caller's patterns go and the pool's stay whole.
    for (TrackPattern* p : {a, same, other, waltz}) DisposeTrackPattern(p);
    // This is read after the caller's four patterns are disposed of. Pitch 65 is the one note that
    // sets this entry apart from the first, so it shows the right events were copied.
    const TrackPattern* kept = GetPooledTrackPattern(second);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->eventCount, 2);
    EXPECT_EQ(reinterpret_cast<const NoteEvent*>(*kept->events)[1].pitch, 65);
    EXPECT_EQ(GetPooledTrackPattern(third)->barTicks, 288);
    // With three entries the last index is 2, and one past it gives null, not a stale entry.
    EXPECT_EQ(GetPooledTrackPattern(3), nullptr);
}

// Of the five events the last two are rests and are dropped, leaving 192 + 192 + 384 = 768 ticks.
// The stored length is 2 ticks less than that. The filler rest in the middle stays but becomes an
// ordinary rest.
TEST_F(AccompTest, CapturedPatternsTakeTheStaffWithoutItsTrailingRests) {
    PorteeHandle staff = NewPortee(part);
    std::snprintf((**staff).name, sizeof (**staff).name, "Bass line");
    (**staff).instrument = 2;
    const NoteEvent notes[] = {Ev(48, 192), Ev(kFillerRestPitch, 192), Ev(55, 384), Ev(-1, 384), Ev(-1, 384)};
    ASSERT_TRUE(SetNoteEvents(staff, notes, 5));
    TrackPattern pattern{};
    int16_t instrument = -1;
    ASSERT_TRUE(CaptureTrackPattern(part, &pattern, &instrument));
    EXPECT_STREQ(pattern.name, "Bass line");
    EXPECT_EQ(instrument, 2);
    EXPECT_EQ(pattern.eventCount, 3);
    EXPECT_EQ(reinterpret_cast<const NoteEvent*>(*pattern.events)[1].pitch, kRestPitch);
    EXPECT_EQ(pattern.length, 768 - 2);
    EXPECT_EQ(pattern.barTicks, 384);
    // The pattern itself lives on the stack, so only its events handle has to be given back.
    DisposeHandle(pattern.events);

    const int16_t n = AddRhythmPattern(part);
    PartHandle editor = NewPart(nullptr);
    ASSERT_NE(editor, nullptr);
    PorteeHandle drums = NewPorteeOfKind(editor, kPorteeDrum);
    (**drums).instrument = 3;
    // Three measures in all. The last holds only a rest and is cut, so the pattern's length is 2,
    // but the rest of 192 that completes the second measure is kept, which makes three events.
    const NoteEvent hits[] = {Ev(36, 384), Ev(38, 192), Ev(-1, 192), Ev(-1, 384)};
    ASSERT_TRUE(SetNoteEvents(drums, hits, 4));
    // The staves are read from the editor's part and the pattern is written into the test's own
    // part, at an index that must exist there already.
    ASSERT_TRUE(CaptureStavesIntoPattern(editor, part, n));
    const RhythmPattern* rhythm = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
    EXPECT_EQ(rhythm->length, 2);
    ASSERT_EQ(rhythm->voiceCount, 1);
    const PatternVoice* voice = reinterpret_cast<const PatternVoice*>(*rhythm->voices);
    EXPECT_EQ(voice->instrument, 3);
    EXPECT_EQ(voice->eventCount, 3);
    // TearDown knows only the fixture's part, so this second one is disposed of here.
    DisposePart(editor);
}

}  // namespace
