// The metronome's generated staves, measure by measure, and the choice of a free MIDI channel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bripobj.h"
#include "measures.h"
#include "metronome.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "score.h"
#include "signatures.h"
#include "sinstrum.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/HandleLeakTest.h"

namespace {

// "n24 r264": n for a note of the pitch, r for a rest, with the duration.
std::string Spell(const std::vector<NoteEvent>& events) {
    std::string s;
    for (const NoteEvent& e : events) {
        if (!s.empty()) s += ' ';
        // A negative pitch is what marks an event as a rest.
        s += (e.pitch >= 0 ? "n" : "r") + std::to_string(e.duration);
    }
    return s;
}

std::string Spell(PorteeHandle staff) {
    // The raw pointer is used only to copy the events out at once; the spelling then works on the
    // copy.
    const NoteEvent* e = reinterpret_cast<const NoteEvent*>(*(**staff).events);
    return Spell(std::vector<NoteEvent>(e, e + (**staff).eventCount));
}

// The bell sounds once at the start of a measure and rests for the remainder; the click rests
// through the first beat and sounds on the others. In 6/8 a beat is 48, so each click is 24 and a
// rest of 24. The bell is cut only by the measure: 24 in 3/32, but 12 in 1/32.
TEST(MetronomeEventsTest, EveryTimeGivesWholeMeasuresWithoutEmptyEvents) {
    struct Case {
        int16_t numerator, denominator;
        const char* bell;
        const char* click;
    };
    const Case cases[] = {
        {4, 4, "n24 r360", "r96 n24 r72 n24 r72 n24 r72"},
        {3, 4, "n24 r264", "r96 n24 r72 n24 r72"},
        {6, 8, "n24 r264", "r48 n24 r24 n24 r24 n24 r24 n24 r24 n24 r24"},
        {1, 4, "n24 r72", "r96"},
        // A sixteenth is one click long: no rests of 0 between the clicks.
        {6, 16, "n24 r120", "r24 n24 n24 n24 n24 n24"},
        // Thirty-seconds are shorter than a click, which shrinks to the beat.
        {3, 32, "n24 r12", "r12 n12 n12"},
        {1, 32, "n12", "r12"},
        {7, 32, "n24 r60", "r12 n12 n12 n12 n12 n12 n12"},
    };
    for (const Case& c : cases) {
        const int32_t length = TimeSignatureLength(c.numerator, c.denominator);
        std::vector<NoteEvent> bell, click;
        BuildMetronomeEvents(length, c.numerator, true, 76, bell);
        BuildMetronomeEvents(length, c.numerator, false, 77, click);
        const std::string name = std::to_string(c.numerator) + "/" + std::to_string(c.denominator);
        EXPECT_EQ(Spell(bell), c.bell) << name;
        EXPECT_EQ(Spell(click), c.click) << name;
        for (const auto* list : {&bell, &click}) {
            int32_t total = 0;
            for (const NoteEvent& e : *list) {
                // Checked apart from the total, because an event of length 0 would not alter the
                // sum.
                EXPECT_GT(e.duration, 0) << name;
                total += e.duration;
            }
            EXPECT_EQ(total, length) << name;
        }
    }
}

// A part in 3/4 with two used measures, and both bell and click switched on and set to instrument
// 0.
class MetronomeTest : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        part = NewPart(nullptr);
        ASSERT_NE(part, nullptr);
        ASSERT_GE(SetSignatureChange(part, 0, kNoKeyChange, 3, 4), 0);
        // Follows the time change, so the positions are those of 3/4 measures.
        ComputeMeasurePositions(part);
        Part& p = **part;
        p.usedMeasures = 2;
        p.metronomeOn = 1;
        p.clickOn = 1;
        p.bellInstrument = p.clickInstrument = 0;
        p.bellPitch = 76;
        p.clickPitch = 77;
    }
    void TearDown() override {
        DisposePart(part);
        HandleLeakTest::TearDown();
    }
    std::vector<PorteeHandle> MetronomeStaves() const {
        std::vector<PorteeHandle> found;
        for (int16_t i = 0; i < (**part).staffCount; i++)
            if ((**(**part).staves[i]).kind == kPorteeMetronome) found.push_back((**part).staves[i]);
        return found;
    }
    PartHandle part = nullptr;
};

TEST_F(MetronomeTest, BuildMakesHiddenGeneratedStavesAndRemovesTheOldOnes) {
    const int16_t before = (**part).staffCount;
    ASSERT_TRUE(BuildMetronomeStaves(part));
    ASSERT_TRUE(BuildMetronomeStaves(part));  // again: the first ones go
    // Looked up after the second build, since the staves of the first are gone by then.
    std::vector<PorteeHandle> staves = MetronomeStaves();
    ASSERT_EQ(staves.size(), 2u);
    EXPECT_EQ((**part).staffCount, before + 2);
    // Two measures of 24 + 264 = 288 each, written one after the other on a single staff.
    EXPECT_EQ(Spell(staves[0]), "n24 r264 n24 r264");
    EXPECT_EQ(Spell(staves[1]), "r96 n24 r72 n24 r72 r96 n24 r72 n24 r72");
    // Event 0 is the rest of the first beat, so event 1 is the first click.
    EXPECT_EQ(reinterpret_cast<const NoteEvent*>(*(**staves[1]).events)[1].pitch, 77);
    for (PorteeHandle s : staves) {
        EXPECT_EQ((**s).shown, 0);
        EXPECT_EQ((**s).generated, 1);
        EXPECT_EQ((**s).sounding, 1);
        EXPECT_EQ((**s).pitched, 0);
    }
    EXPECT_STREQ((**staves[0]).name, "Metronome Bell");
    EXPECT_STREQ((**staves[1]).name, "Metronome Click");

    (**part).clickOn = 0;
    ASSERT_TRUE(BuildMetronomeStaves(part));
    ASSERT_EQ(MetronomeStaves().size(), 1u);
    EXPECT_STREQ((**MetronomeStaves()[0]).name, "Metronome Bell");

    (**part).metronomeOn = 0;
    // Switched off, the build still succeeds: its work is then just to remove the generated
    // staves.
    ASSERT_TRUE(BuildMetronomeStaves(part));
    EXPECT_TRUE(MetronomeStaves().empty());
    EXPECT_EQ((**part).staffCount, before);
}

// The bell's instrument is valid and only the click's is not, yet the staff count must come out
// unchanged: a failed build leaves no bell staff behind. The user gets a single alert.
TEST_F(MetronomeTest, AFreeInstrumentIsReportedAndLeavesNoStaff) {
    testsupport::ScopedAlertRecorder alerts;
    (**part).clickInstrument = 40;  // no such slot
    const int16_t before = (**part).staffCount;
    EXPECT_FALSE(BuildMetronomeStaves(part));
    EXPECT_EQ((**part).staffCount, before);
    EXPECT_EQ(alerts.alerts().size(), 1u);
}

// The search begins one past the start channel: from 14, itself free, it gives 15, and from 15 it
// wraps to 0 and finds 3 when 0 to 2 are taken. The drum channel setting counts from 1, so 10 bars
// index 9 unless it is allowed.
TEST_F(MetronomeTest, FreeMidiChannel) {
    struct Case {
        const char* name;
        int16_t used;  // channels 0 to used - 1 taken
        int16_t drumChannel, start;
        bool allowDrum;
        int16_t expected;
    };
    const Case cases[] = {
        {"the drum channel's index is skipped", 9, 10, 0, false, 10},
        {"allowed, the drum channel is free", 9, 10, 0, true, 9},
        {"the search wraps after 15", 3, 10, 14, false, 15},
        {"wrapping from 15 to the first free", 3, 10, 15, false, 3},
        {"a start beyond 15 counts as 15", 3, 10, 99, false, 3},
        {"every channel taken gives 0", 16, 10, 4, true, 0},
    };
    // One slot for each of the 16 channels, so that all of them can be taken at once.
    ASSERT_TRUE(AllocInstrumentTable(part, 16));
    const int16_t savedDrum = gPreferences.drumChannel;
    for (const Case& c : cases) {
        for (int16_t n = 0; n < 16; n++) {
            Instrument* in = InstrumentSlot(**part, n);
            ASSERT_NE(in, nullptr);
            // Slots left unallocated still carry a channel and an output below, so the search must
            // go by this flag to see them as free.
            in->allocated = n < c.used ? 1 : 0;
            in->channel = n;
            in->outputKind = kOutputMidi1;
        }
        gPreferences.drumChannel = c.drumChannel;
        // The output is passed as a number from 0, hence the kind less 2, the value of the first
        // MIDI kind.
        EXPECT_EQ(FindFreeMidiChannel(part, kOutputMidi1 - 2, c.start, c.allowDrum), c.expected) << c.name;
        // Instruments of another output leave every channel free.
        EXPECT_EQ(FindFreeMidiChannel(part, kOutputMidi2 - 2, 0, true), 1) << c.name;
    }
    gPreferences.drumChannel = savedDrum;
}

}  // namespace
