// The instrument dialogs' rules apart from their dialogs: the dialog a copy needs, the standard
// sound lists, the drum box, the staff kinds' defaults, the commit and the replacement of missing
// outputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bripobj.h"
#include "digitaldrv.h"
#include "host/headless/headless.h"
#include "preferences.h"
#include "sclesol.h"
#include "score.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "sselinst.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/HandleData.h"
#include "tests/support/HandleLeakTest.h"

using testsupport::BytesIn;
using testsupport::BytesOf;

namespace {

// The sound lists flag outranks the output: with it set, a digital and a MIDI instrument both get
// the standard lists dialog. The output kind decides only when the flag is 0, and kinds without a
// dialog of their own, such as 0 and 200, fall to the no-output one.
TEST(InstrumentDialogRulesTest, TheDialogFollowsTheListsFlagThenTheOutput) {
    struct Case {
        uint8_t soundIdFlag, kind;
        int16_t dialog;
    };
    const Case cases[] = {
        {1, kOutputDigital, kStandardListsDialog}, {1, kOutputMidi2, kStandardListsDialog},
        {0, kOutputMidi1, kMidiNumbersDialog},     {0, kOutputMidi3, kMidiNumbersDialog},
        {0, kOutputDigital, kDigitalSamplesDialog}, {0, 0, kNoOutputDialog},
        {0, kOutputOptional, kNoOutputDialog},     {0, kOutputFm, kFmOutputDialog},
        {0, 5, kOtherOutputDialog},                {0, 200, kNoOutputDialog},
    };
    for (const Case& c : cases) {
        // Zeroed each round, so nothing but the two fields set below can steer the choice.
        Instrument in{};
        in.soundIdFlag = c.soundIdFlag;
        in.outputKind = c.kind;
        // The braces widen the bytes to int, since a uint8_t would be printed as a character.
        EXPECT_EQ(InstrumentDialogFor(in), c.dialog) << int{c.soundIdFlag} << " " << int{c.kind};
    }
}

// An entry reads as program, bank, name. Programs run from 0 to 127 and banks from 0 to 9, the
// extra spaces before a name are dropped, and a missing name is accepted as an empty one, whereas
// a missing bank is not.
TEST(InstrumentDialogRulesTest, StandardSoundEntriesAreReadOrRefused) {
    struct Case {
        const char* text;
        bool ok;
        int16_t program, bank;
        const char* name;
    };
    const Case cases[] = {
        {"24 0 Nylon Guitar", true, 24, 0, "Nylon Guitar"},
        {"25 2   Mandolin", true, 25, 2, "Mandolin"},
        {"127 9", true, 127, 9, ""},
        {"Piano", false, 0, 0, ""},
        {"12", false, 0, 0, ""},
        {"128 0 Beyond the programs", false, 0, 0, ""},
        {"-1 0 Before them", false, 0, 0, ""},
        {"3 10 A bank the sound id cannot hold", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        StandardSound s{};
        // A wrong verdict ends the test here, so the fields are never compared after a parse that
        // went the wrong way.
        ASSERT_EQ(ParseStandardSound(c.text, &s), c.ok) << c.text;
        // What a refused entry leaves in the struct is not part of the rule, so it goes unchecked.
        if (!c.ok) continue;
        EXPECT_EQ(s.program, c.program) << c.text;
        EXPECT_EQ(s.bank, c.bank) << c.text;
        EXPECT_STREQ(s.name, c.name) << c.text;
    }
}

// The result is an index into the list as it stands, not a rank among the banks. Program 25 has
// banks 2, 0 and 1 at rows 1, 2 and 4, so asking for bank 7 gives bank 2, which is row 1.
TEST(InstrumentDialogRulesTest, TheSoundRowIsTheGreatestBankNotAboveTheInstruments) {
    // Banks out of order, as a list may hold them.
    const std::vector<StandardSound> sounds = {
        {24, 0, "a"}, {25, 2, "b"}, {25, 0, "c"}, {26, 0, "d"}, {25, 1, "e"}, {27, 3, "f"},
    };
    struct Case {
        int16_t program, bank, row;
    };
    const Case cases[] = {
        {25, 0, 2}, {25, 1, 4}, {25, 2, 1}, {25, 7, 1}, {24, 5, 0},
        {27, 2, -1},  // its only bank lies above
        {28, 0, -1},  // not in the list
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandardSoundRow(sounds, c.program, c.bank), c.row) << c.program << " bank " << c.bank;
    // With a gap in the banks, the missing bank 1 falls back to bank 0 and not up to bank 2.
    const std::vector<StandardSound> banks02 = {{40, 0, "bank 0"}, {40, 2, "bank 2"}};
    EXPECT_EQ(StandardSoundRow(banks02, 40, 1), 0);
    EXPECT_EQ(StandardSoundRow({}, 0, 0), -1);
}

// The row is the note less 27, so note 35 is row 8 and a full list of 61 rows ends at note 87.
// Every note outside gives -1. With 3 rows, note 30 would be row 3, one past the last, and is
// refused too.
TEST(InstrumentDialogRulesTest, DrumRowsStayInsideTheirList) {
    struct Case {
        int16_t note, rows, row;
    };
    const Case cases[] = {
        {27, 61, 0}, {35, 61, 8}, {87, 61, 60}, {88, 61, -1}, {26, 61, -1}, {0, 61, -1}, {-5, 61, -1},
        {32767, 61, -1}, {30, 3, -1},  // a list shorter than the kit
        {27, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(DrumSoundRow(c.note, c.rows), c.row) << c.note << " of " << c.rows;
}

// A family is eight programs wide: family 3 starts at 3 x 8 = 24, and the sound id follows as 24 x
// 100 + bank 0 = 2400.
TEST(InstrumentDialogRulesTest, AFamilyStartsAtItsFirstProgramInBankZero) {
    Instrument in{};
    in.program = 70;
    in.bank = 3;
    ChooseSoundFamily(&in, 3);
    EXPECT_EQ(in.program, 24);
    EXPECT_EQ(in.bank, 0);
    EXPECT_EQ(in.soundId, 2400);
    // Families run from 0 to 15. One outside leaves the instrument alone, so the program is still
    // the 24 of the call above.
    for (int16_t family : {-1, 16, 200}) {
        ChooseSoundFamily(&in, family);
        EXPECT_EQ(in.program, 24) << family;
    }
}

// Gives each test a part of its own and known preferences. Setup and teardown nest: the base class
// is set up first and torn down last, so the part is disposed of before the base class finishes.
class InstrumentDialogsTest : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        part = AppendNewPart(nullptr);
        ASSERT_NE(part, nullptr);
        savedPrefs = gPreferences;
        // The preference counts channels from 1 while instruments count from 0, so this 10 shows
        // up as channel 9 in the tests.
        gPreferences.drumChannel = 10;
        gPreferences.replaceMissingOutputs = 0;
    }
    void TearDown() override {
        gPreferences = savedPrefs;
        DisposePart(part);
        HandleLeakTest::TearDown();
    }
    // An instrument on output kind and channel (0-15).
    Instrument* Add(uint8_t kind, int16_t channel) {
        // The number returned is the slot, negative on failure; the pointer handed back refers to
        // the part's own instrument, so changes through it are changes to the part.
        const int16_t n = NewInstrument(part);
        EXPECT_GE(n, 0);
        Instrument* in = GetAllocatedInstrument(part, n);
        in->outputKind = kind;
        in->channel = channel;
        in->soundIdFlag = 0;
        return in;
    }
    PartHandle part = nullptr;
    Preferences savedPrefs{};
};

// Channels 0 and 1 are taken, which makes 2 the first free one for the pitched staves; the drum
// staff goes to the drum channel instead.
TEST_F(InstrumentDialogsTest, StaffKindsGiveTheirSoundsOnAFreeChannel) {
    Add(kOutputMidi1, 0);
    Add(kOutputMidi2, 1);
    struct Case {
        int16_t kind, program, channel, drum, drumNote;
    };
    const Case cases[] = {
        {kPorteeTreble, 0, 2, 0, 0},
        {kPorteeAlto, 0, 2, 0, 0},
        {kPorteeTenor, 0, 2, 0, 0},
        {kPorteeBass, 32, 2, 0, 0},
        {kPorteeDrum, 0, 9, 1, 35},
    };
    for (const Case& c : cases) {
        Instrument* in = Add(kOutputMidi1, 2);
        in->program = 50;
        in->bank = 4;
        in->drumNote = 60;
        // Starts from the opposite of the expected flag, so a call that left it untouched would be
        // noticed.
        in->drum = c.kind == kPorteeDrum ? 0 : 1;
        SetInstrumentDefaultsForStaffKind(part, c.kind, in);
        EXPECT_EQ(in->program, c.program) << c.kind;
        EXPECT_EQ(in->bank, 0) << c.kind;
        // Its own channel is not taken by itself.
        EXPECT_EQ(in->channel, c.channel) << c.kind;
        EXPECT_EQ(in->drum, c.drum) << c.kind;
        EXPECT_EQ(in->drumNote, c.drumNote) << c.kind;
        // A drum's id is 20000 plus its note, here 20035; a pitched sound's is its program times
        // 100, so the bass gives 3200.
        EXPECT_EQ(in->soundId, c.drum ? 20000 + c.drumNote : c.program * 100) << c.kind;
        // Frees channel 2 again, otherwise the next round would find it taken by this instrument.
        DeleteInstrument(part, in->slotIndex);
    }
    // A text staff has no sound to suggest, so program and channel stay as they were.
    Instrument* text = Add(kOutputMidi1, 5);
    text->program = 50;
    SetInstrumentDefaultsForStaffKind(part, kPorteeText, text);
    EXPECT_EQ(text->program, 50);
    EXPECT_EQ(text->channel, 5);
}

// Walks one instrument through the box four times, since what leaving the drum does depends on the
// channel it is on at that moment.
TEST_F(InstrumentDialogsTest, TheDrumBoxGoesToTheDrumChannelAndBackToAFreeOne) {
    Add(kOutputMidi1, 0);
    Instrument* in = Add(kOutputMidi1, 2);
    in->program = 40;
    FlipInstrumentDrum(part, in);
    EXPECT_EQ(in->drum, 1);
    EXPECT_EQ(in->channel, 9);
    EXPECT_EQ(in->drumNote, 35);
    EXPECT_EQ(in->program, 0);
    // Back while still on the drum channel: the treble sound on the first free channel.
    FlipInstrumentDrum(part, in);
    EXPECT_EQ(in->drum, 0);
    EXPECT_EQ(in->program, 0);
    EXPECT_EQ(in->channel, 1);
    // The user moved the drum to channel 12: leaving the drum keeps it there.
    FlipInstrumentDrum(part, in);
    in->channel = 11;
    // Off the drum channel the program is kept as well, unlike the reset to 0 above, and the sound
    // id is worked out from it: 8 x 100 = 800.
    in->program = 8;
    FlipInstrumentDrum(part, in);
    EXPECT_EQ(in->drum, 0);
    EXPECT_EQ(in->channel, 11);
    EXPECT_EQ(in->program, 8);
    EXPECT_EQ(in->soundId, 800);
}

// The dialog edits a copy, and the commit writes it back. The slot number and use count belong to
// the part and must survive, while settings and samples come from the copy.
TEST_F(InstrumentDialogsTest, TheCommitKeepsTheSlotAndGivesTheInstrumentItsOwnSamples) {
    Instrument* in = Add(kOutputDigital, 0);
    in->rawSamples[0] = BytesOf("old");
    in->useCount = 2;
    const int16_t n = in->slotIndex;
    Instrument edited{};
    ASSERT_TRUE(CopyInstrument(in, &edited, false));
    FreeInstrumentSamples(&edited);
    edited.rawSamples[1] = BytesOf("new");
    // Deliberately wrong slot and use count, to show that the commit does not take them over.
    edited.slotIndex = 7;
    edited.useCount = 0;
    edited.transpose = -12;
    ASSERT_TRUE(CommitInstrument(part, n, edited));
    EXPECT_EQ(in->slotIndex, n);
    EXPECT_EQ(in->useCount, 2);
    EXPECT_EQ(in->transpose, -12);
    EXPECT_EQ(in->rawSamples[0], nullptr);
    ASSERT_NE(in->rawSamples[1], nullptr);
    // Equal bytes under different handles: the commit duplicates the samples, so the copy still
    // owns its own and has to free them below.
    EXPECT_NE(in->rawSamples[1], edited.rawSamples[1]);
    EXPECT_EQ(BytesIn(in->rawSamples[1]), "new");
    FreeInstrumentSamples(&edited);
    EXPECT_FALSE(CommitInstrument(part, 15, edited));
}

// Each round adds four instruments, on MIDI 1, MIDI 2 twice and no output. A replacement moves
// just the middle two; kind 0 is not a missing port and stays.
TEST_F(InstrumentDialogsTest, MissingOutputsAreReplacedOnceTheUserAgrees) {
    struct Case {
        const char* name;
        bool alreadyAsked;
        uint8_t preference;
        int16_t answer;  // 1 yes, 2 no
        size_t questions;
        uint8_t kinds[4];  // afterwards
    };
    // Port 2 is missing: its instruments go to port 1, the first present; no wave output here.
    const Case cases[] = {
        {"asked, yes", false, 0, 1, 1, {2, 2, 2, 0}},
        {"asked, no: nothing changes", false, 0, 2, 1, {2, 3, 3, 0}},
        {"already asked", true, 0, 2, 0, {2, 2, 2, 0}},
        {"the preference answers", false, 1, 2, 0, {2, 2, 2, 0}},
    };
    // Copied into strings before the settings are overwritten, so that the end of the test can put
    // them back.
    const std::string names[3] = {GetConfiguredDeviceName(kDeviceMidiOut1), GetConfiguredDeviceName(kDeviceMidiOut1 + 1),
                                  GetConfiguredDeviceName(kDeviceMidiOut1 + 2)};
    SetConfiguredDeviceName(kDeviceMidiOut1, host::MidiPortName(0));
    // An empty name is how a port is made missing here.
    SetConfiguredDeviceName(kDeviceMidiOut1 + 1, "");
    SetConfiguredDeviceName(kDeviceMidiOut1 + 2, host::MidiPortName(2));
    auto doc = std::make_unique<Document>();
    doc->currentPart = part;
    for (const Case& c : cases) {
        const uint8_t before[4] = {kOutputMidi1, kOutputMidi2, kOutputMidi2, 0};
        for (uint8_t kind : before) Add(kind, 0);
        // A new recorder each round, so the count of questions starts from zero.
        testsupport::ScopedAlertRecorder alerts;
        alerts.setAnswer(c.answer);
        gPreferences.replaceMissingOutputs = c.preference;
        CheckInstrumentOutputs(doc.get(), c.alreadyAsked);
        EXPECT_EQ(alerts.alerts().size(), c.questions) << c.name;
        for (int16_t n = 0; n < 4; n++) {
            EXPECT_EQ(GetAllocatedInstrument(part, n)->outputKind, c.kinds[n]) << c.name << " instrument " << n;
            // Empties the slot for the next round, which reads its instruments at numbers 0 to 3
            // again.
            DeleteInstrument(part, n);
        }
    }
    for (int16_t i = 0; i < 3; i++) SetConfiguredDeviceName(kDeviceMidiOut1 + i, names[i].c_str());
}

TEST_F(InstrumentDialogsTest, OutputsAreSetOnlyOnAllocatedInstrumentsAndKnownKinds) {
    Instrument* a = Add(kOutputMidi1, 0);
    Instrument* b = Add(kOutputMidi1, 1);
    SetInstrumentOutput(part, 1, kOutputMidi3);
    EXPECT_EQ(b->outputKind, kOutputMidi3);
    // Neither an unknown kind nor a slot without an instrument may change anything, so the output
    // set just before must still stand.
    SetInstrumentOutput(part, 1, 99);
    SetInstrumentOutput(part, 40, kOutputMidi2);
    EXPECT_EQ(b->outputKind, kOutputMidi3);
    SetAllInstrumentOutputs(part, kOutputDigital);
    EXPECT_EQ(a->outputKind, kOutputDigital);
    EXPECT_EQ(b->outputKind, kOutputDigital);
}

}  // namespace
