// The instrument table: slots, growth, users and their re-pointing, copies, binding and sound ids.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accomp.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "midiout.h"
#include "score.h"
#include "sgenryth.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "sounddrv.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleData.h"
#include "tests/support/HandleLeakTest.h"

using testsupport::BytesIn;
using testsupport::BytesOf;
using testsupport::HandleOf;
using testsupport::FailingHeap;
using testsupport::ScopedAlertRecorder;
using testsupport::ScopedFailingHeap;

namespace {

Part& P(PartHandle part) { return **part; }
Portee& S(PorteeHandle staff) { return **staff; }

// Each test starts with a part that has no instruments, so slots are handed out from 0, and with
// the MIDI host reset.
class SinstrumTest : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        host::headless::ResetMidi();
        part = AppendNewPart(nullptr);  // no instruments yet
        ASSERT_NE(part, nullptr);
    }
    // The part goes before the base teardown, so that what it owns does not count as leaked.
    void TearDown() override {
        CloseMidiPorts();
        DisposePart(part);
        HandleLeakTest::TearDown();
    }
    // count instruments named "I0", "I1", ...
    void AddInstruments(int count) {
        // The name comes from the slot returned and not from i, so it fits the slot even when
        // instruments existed before.
        for (int i = 0; i < count; i++) {
            int16_t n = NewInstrument(part);
            ASSERT_GE(n, 0);
            SetInstrumentName(part, n, ("I" + std::to_string(n)).c_str());
        }
    }
    // Writes the index without checking or binding it, which lets a test put a staff on a free
    // slot or outside the table, such as 16 or -1. The part keeps the staff, so callers may ignore
    // the handle.
    PorteeHandle StaffWith(int16_t instrument) {
        PorteeHandle staff = NewPortee(part);
        EXPECT_NE(staff, nullptr);
        S(staff).instrument = instrument;
        return staff;
    }
    PartHandle part = nullptr;
};

TEST_F(SinstrumTest, TableGrowsBySixteenWithoutMovingRecordsAndReusesFreedSlots) {
    EXPECT_EQ(NewInstrument(part), 0);
    EXPECT_EQ(P(part).instrumentCapacity, 16);
    // Fills slots 1 to 15, so the next instrument has to enlarge the table.
    AddInstruments(15);
    // Copies the record addresses, because growth may replace the array itself; only the records
    // have to stay where they are.
    std::vector<Instrument*> before(P(part).instruments, P(part).instruments + 16);
    const int16_t seventeenth = NewInstrument(part);
    EXPECT_EQ(seventeenth, 16);
    EXPECT_EQ(P(part).instrumentCapacity, 32);
    EXPECT_EQ(P(part).instrumentCount, 17);
    // A driver bound before the growth still points at its instrument.
    for (int16_t i = 0; i < 16; i++) EXPECT_EQ(InstrumentSlot(P(part), i), before[i]) << i;
    for (int16_t i = 0; i < 32; i++) EXPECT_EQ(InstrumentSlot(P(part), i)->slotIndex, i);
    EXPECT_EQ(InstrumentSlot(P(part), 17)->allocated, 0);
    EXPECT_EQ(InstrumentSlot(P(part), 17)->velocityScale, 127);  // free slots hold the defaults

    DeleteInstrument(part, 3);
    EXPECT_EQ(P(part).instrumentCount, 16);
    // Slots 3 and 17 to 31 are free now. The lowest is taken, and nothing of the old I3 may remain
    // in it.
    EXPECT_EQ(NewInstrument(part), 3);
    EXPECT_STREQ(GetInstrumentName(part, 3), "");  // a fresh record
    EXPECT_EQ(InstrumentSlot(P(part), 3)->soundId, 200);
}

// A new instrument and a free slot hold the same defaults; the volume controller is on at full.
TEST_F(SinstrumTest, NewAndFreeSlotsHoldTheDefaults) {
    const int16_t n = NewInstrument(part);
    ASSERT_GE(n, 0);
    // Slot 5 was never allocated: InstrumentSlot returns free records too, where
    // GetAllocatedInstrument gives null.
    for (const Instrument* in : {InstrumentSlot(P(part), n), InstrumentSlot(P(part), 5)}) {
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->soundId, 200);
        EXPECT_EQ(in->soundIdFlag, 1);
        EXPECT_EQ(in->velocityScale, 127);
        EXPECT_EQ(in->volumeOn, 1);
        EXPECT_EQ(in->volume, 127);
        EXPECT_EQ(in->program, 0);
        EXPECT_EQ(in->bankFlag, 0);
        EXPECT_EQ(in->bank, 0);
        EXPECT_EQ(in->samplesLoaded, 0);
        EXPECT_EQ(in->panOn, 0);
    }
}

TEST_F(SinstrumTest, FailedGrowthLeavesTheTableAsItWas) {
    AddInstruments(16);
    // Compared after each failure: a growth that stops halfway must leave this very array in
    // place. Records it had already made would show up in the leak check.
    Instrument** table = P(part).instruments;
    ScopedAlertRecorder alerts;
    ScopedFailingHeap heap;
    // Every failure point of the growth: the pointer block, then each of the 16 new records.
    for (int successes = 0; successes <= 16; successes++) {
        FailingHeap::FailAfter(successes);
        EXPECT_EQ(NewInstrument(part), -1) << successes;
        EXPECT_EQ(P(part).instruments, table);
        EXPECT_EQ(P(part).instrumentCapacity, 16);
        EXPECT_EQ(P(part).instrumentCount, 16);
    }
    EXPECT_EQ(alerts.alerts().size(), 17u);
    FailingHeap::Reset();
    // With memory back, the same call takes slot 16 as if the failures had not happened.
    EXPECT_EQ(NewInstrument(part), 16);
}

TEST_F(SinstrumTest, SoundIdsDecodeAndEncodeBothForms) {
    // A melodic id is program * 100 + bank * 10, so 2410 is program 24, bank 1. A drum id is 20000
    // + program / 8 * 1000 + note, so 25042 is program 5 * 8 = 40, note 42. Only the melodic form
    // sets bankFlag.
    struct Case {
        int32_t id;
        int16_t program, bank, drumNote;
        uint8_t bankFlag;
        int32_t encoded;  // built back from the fields
    };
    const Case cases[] = {
        {200, 2, 0, 0, 1, 200},
        {2410, 24, 1, 0, 1, 2410},
        {2415, 24, 1, 0, 1, 2410},  // the units digit is ignored
        {12790, 127, 9, 0, 1, 12790},
        {0, 0, 0, 0, 1, 0},
        {20035, 0, 0, 35, 0, 20035},
        {25042, 40, 0, 42, 0, 25042},
        {35999, 120, 0, 999, 0, 35999},  // a note no MIDI message can carry: never sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Instrument in{};
        in.soundId = c.id;
        in.drum = c.id >= kDrumSoundIds;
        // A leftover bank, which decoding has to replace in both forms; a drum id leaves 0.
        in.bank = 5;
        DecodeInstrumentSoundId(&in);
        EXPECT_EQ(in.program, c.program);
        EXPECT_EQ(in.bank, c.bank);
        EXPECT_EQ(in.bankFlag, c.bankFlag);
        EXPECT_EQ(in.drumNote, c.drumNote);
        EXPECT_EQ(ComputeInstrumentSoundId(&in), c.encoded);
    }
    // Every melodic program and bank, and every kit and drum note, survive the round trip.
    for (int16_t program = 0; program < 128; program++) {
        for (int16_t bank = 0; bank < 10; bank++) {
            Instrument in{};
            in.program = program;
            in.bank = bank;
            // Stores the id in the record as well as returning it, and the decoding below relies
            // on that. The fields are set to -1 in between, so their values can only come from the
            // id.
            ComputeInstrumentSoundId(&in);
            in.program = in.bank = -1;
            DecodeInstrumentSoundId(&in);
            ASSERT_EQ(in.program, program);
            ASSERT_EQ(in.bank, bank);
        }
        Instrument drum{};
        drum.drum = 1;
        // A drum id holds the program in steps of 8, so it is rounded down first: 127 becomes 120.
        drum.program = static_cast<int16_t>(program / 8 * 8);
        drum.drumNote = program;
        ComputeInstrumentSoundId(&drum);
        drum.program = drum.drumNote = -1;
        DecodeInstrumentSoundId(&drum);
        ASSERT_EQ(drum.program, program / 8 * 8);
        ASSERT_EQ(drum.drumNote, program);
    }
    Instrument huge{};
    // Divided by 100, or by 1000 for a drum id, this is still far more than 16 bits hold, so a
    // plain cut could give a negative program.
    huge.soundId = INT32_MAX;  // from a damaged file
    DecodeInstrumentSoundId(&huge);
    EXPECT_GE(huge.program, 0);
    EXPECT_LT(huge.drumNote, 1000);
}

TEST_F(SinstrumTest, DeletingRepointsEveryUserTheMetronomeIncluded) {
    AddInstruments(5);
    PorteeHandle a = StaffWith(2);
    PorteeHandle b = StaffWith(0);
    AccompTrack track{};
    track.instrument = 2;
    // The part takes over these handles, the voices inside the pattern included; the test itself
    // does not dispose of them.
    P(part).tracks = HandleOf(std::vector<AccompTrack>{track});
    P(part).trackCount = 1;
    PatternVoice voices[2] = {};
    voices[0].instrument = 2;
    voices[1].instrument = 4;
    RhythmPattern pattern{};
    pattern.voices = HandleOf(std::vector<PatternVoice>(voices, voices + 2));
    pattern.voiceCount = 2;
    P(part).patterns = HandleOf(std::vector<RhythmPattern>{pattern});
    P(part).patternCount = 1;
    P(part).bellInstrument = 0;
    P(part).clickInstrument = 2;
    // Both helpers follow the handles at each call, so the checks read the part's current data and
    // not a pointer taken before a deletion.
    auto trackInstrument = [&] { return reinterpret_cast<AccompTrack*>(*P(part).tracks)[0].instrument; };
    auto voiceInstrument = [&](int v) {
        auto* r = reinterpret_cast<RhythmPattern*>(*P(part).patterns);
        return reinterpret_cast<PatternVoice*>(*r->voices)[v].instrument;
    };

    // Users of the deleted slot go to the lowest one still allocated, here 0. The voice on 4 is
    // not concerned and stays.
    DeleteInstrument(part, 2);
    EXPECT_EQ(S(a).instrument, 0);
    EXPECT_EQ(trackInstrument(), 0);
    EXPECT_EQ(voiceInstrument(0), 0);
    EXPECT_EQ(voiceInstrument(1), 4);
    EXPECT_EQ(P(part).clickInstrument, 0);
    EXPECT_EQ(GetAllocatedInstrument(part, 2), nullptr);
    EXPECT_STREQ(InstrumentSlot(P(part), 2)->name, "DELETE");

    DeleteInstrument(part, 0);  // instrument 0 moves the metronome as well
    for (int16_t n : {S(a).instrument, S(b).instrument, trackInstrument(), voiceInstrument(0),
                      P(part).bellInstrument, P(part).clickInstrument})
        EXPECT_EQ(n, 1);

    // The users pass from 1 to 3, then to 4, and get -1 once the table is empty.
    DeleteInstrument(part, 1);
    DeleteInstrument(part, 3);
    DeleteInstrument(part, 4);  // the last one: its users have nothing left
    EXPECT_EQ(P(part).instrumentCount, 0);
    for (int16_t n : {S(a).instrument, P(part).bellInstrument, trackInstrument(), voiceInstrument(1)}) EXPECT_EQ(n, -1);

    ScopedAlertRecorder alerts;
    // 16 is just past the table and -1 before it; 4 lies inside but was deleted above, hence the
    // other text.
    DeleteInstrument(part, 16);
    DeleteInstrument(part, -1);
    DeleteInstrument(part, 4);
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"128: DeleteInstrument:Mauvais index d'instrument",
                                                        "128: DeleteInstrument:Mauvais index d'instrument",
                                                        "128: DeleteInstrument:Instrument non alloue"}));
}

TEST_F(SinstrumTest, UnusedInstrumentsGoButNeverTheLast) {
    AddInstruments(6);
    StaffWith(1);
    // Three kinds of use protect a slot here: the staff on 1, the reserved instrument on 3 and the
    // metronome on 5.
    P(part).reservedInstrument = 3;
    P(part).bellInstrument = P(part).clickInstrument = 5;
    EXPECT_TRUE(IsInstrumentUsed(part, 1));
    EXPECT_TRUE(IsInstrumentUsed(part, 3));
    EXPECT_FALSE(IsInstrumentUsed(part, 0));
    EXPECT_EQ(DeleteUnusedInstruments(part), 3);  // 0, 2 and 4
    EXPECT_EQ(P(part).instrumentCount, 3);

    // Once its references are set to -1, neither of this part's two instruments is used, yet one
    // has to remain. The fixture does not know this part, so the test disposes of it.
    PartHandle alone = AppendNewPart(nullptr);
    NewInstrument(alone);
    NewInstrument(alone);
    (**alone).bellInstrument = (**alone).clickInstrument = (**alone).reservedInstrument = -1;
    EXPECT_EQ(DeleteUnusedInstruments(alone), 1);
    EXPECT_EQ((**alone).instrumentCount, 1);
    DisposePart(alone);

    ScopedAlertRecorder alerts;
    EXPECT_TRUE(ConfirmInstrumentChange(part, 0));  // unused: nothing asked
    EXPECT_TRUE(alerts.alerts().empty());
    // Answer 2 declines the change. The question is asked because a staff plays instrument 1.
    alerts.setAnswer(2);
    EXPECT_FALSE(ConfirmInstrumentChange(part, 1));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].alertId, 150);
    EXPECT_EQ(alerts.alerts()[0].helpTopic, 35);
}

TEST_F(SinstrumTest, NamesAreBoundedAndLookedUpWithoutCase) {
    AddInstruments(3);
    SetInstrumentName(part, 1, "Piano");
    SetInstrumentName(part, 2, std::string(200, 'x').c_str());
    EXPECT_EQ(std::strlen(GetInstrumentName(part, 2)), sizeof(Instrument::name) - 1);
    // The last argument is a slot to leave out of the search: -1 leaves out none, and leaving out
    // 1 finds nothing.
    EXPECT_EQ(FindInstrumentByName(part, "PIANO", -1), 1);
    EXPECT_EQ(FindInstrumentByName(part, "piano", 1), -1);
    EXPECT_EQ(FindOtherInstrument(part, 0), 1);
    // 3 is a free slot and the others lie outside the 16 of the table; all get the same
    // placeholder.
    for (int16_t n : {-1, 3, 16, 17}) EXPECT_STREQ(GetInstrumentName(part, n), "NON SPECIFIE") << n;

    ScopedAlertRecorder alerts;
    SetInstrumentName(part, 16, "hors table");
    SetInstrumentName(part, 5, "libre");
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>(2, "0: Fichier '\\brivane\\sinstrum' : erreur 18")));
}

TEST_F(SinstrumTest, DuplicatedTablesOwnTheirSamplesAndFailWhole) {
    AddInstruments(2);
    Instrument* in = InstrumentSlot(P(part), 1);
    // Samples at 0 and 5, with nothing set between them, show that copying does not stop at the
    // first gap.
    in->rawSamples[0] = BytesOf("raw");
    in->convertedSamples[0] = BytesOf("converted");
    in->rawSamples[5] = BytesOf("raw 5");
    in->samplesLoaded = 1;
    for (bool withConverted : {false, true}) {
        Instrument** copy = DuplicateInstrumentTable(part, withConverted);
        ASSERT_NE(copy, nullptr);
        // Records and samples must be new blocks: if the tables shared them, disposing of both
        // would free the same memory twice.
        EXPECT_NE(copy[1], in);
        EXPECT_NE(copy[1]->rawSamples[0], in->rawSamples[0]);
        EXPECT_EQ(BytesIn(copy[1]->rawSamples[0]), "raw");
        EXPECT_EQ(BytesIn(copy[1]->rawSamples[5]), "raw 5");
        EXPECT_EQ(BytesIn(copy[1]->convertedSamples[0]), withConverted ? "converted" : "<none>");
        EXPECT_EQ(copy[1]->samplesLoaded, 0);
        EXPECT_STREQ(copy[1]->name, "I1");
        // Hands the copy to a part that has no instruments of its own, so that DisposePart frees
        // the table with its samples. The capacity has to go along, as it gives the size of the
        // table.
        PartHandle other = AppendNewPart(nullptr);
        (**other).instruments = copy;
        (**other).instrumentCapacity = P(part).instrumentCapacity;
        DisposePart(other);
    }
    ScopedFailingHeap heap;
    ScopedAlertRecorder alerts;
    for (int successes = 0; successes <= 20; successes++) {
        FailingHeap::FailAfter(successes);
        Instrument** copy = DuplicateInstrumentTable(part, true);
        // Lifted before the helper part is made below, which needs memory of its own.
        FailingHeap::Reset();
        EXPECT_EQ(copy != nullptr, successes == 20) << successes;  // the table, 16 records, 3 samples
        if (!copy) continue;  // nothing kept: the leak checks show it
        PartHandle other = AppendNewPart(nullptr);
        (**other).instruments = copy;
        (**other).instrumentCapacity = P(part).instrumentCapacity;
        DisposePart(other);
    }
}

TEST_F(SinstrumTest, BindingByOutputKindAndReleaseByTheLastUser) {
    AddInstruments(4);
    // One slot for each outcome: a MIDI port that plays, a synthesizer that is not provided, a
    // kind that has no driver and, once deleted, a free slot.
    InstrumentSlot(P(part), 0)->outputKind = kOutputMidi1;
    InstrumentSlot(P(part), 1)->outputKind = kOutputOptional;
    InstrumentSlot(P(part), 2)->outputKind = kOutputFm;
    DeleteInstrument(part, 3);
    PorteeHandle first = StaffWith(0);
    PorteeHandle second = StaffWith(0);
    PorteeHandle tempo = NewPorteeOfKind(part, kPorteeTempo);
    ASSERT_NE(tempo, nullptr);

    ScopedAlertRecorder alerts;
    // A tempo staff gets driver functions but no instrument, so the use count of 2 below comes
    // from the other two staves alone.
    EXPECT_TRUE(BindStaffInstrument(part, tempo));
    EXPECT_EQ(S(tempo).driver.instrument, nullptr);
    EXPECT_NE(S(tempo).driver.noteOn, nullptr);
    EXPECT_TRUE(BindStaffInstrument(part, first));
    EXPECT_TRUE(BindStaffInstrument(part, second));
    EXPECT_EQ(S(first).driver.instrument, InstrumentSlot(P(part), 0));
    EXPECT_EQ(InstrumentSlot(P(part), 0)->useCount, 2);
    EXPECT_TRUE(alerts.alerts().empty());

    struct Refused {
        int16_t instrument;
        const char* alert;  // nullptr: refused without a report
    };
    const Refused refused[] = {
        {1, nullptr},                                        // the optional synthesizer is not provided
        {2, "0: Fichier '\\brivane\\sinstrum' : erreur 3"},  // FM: nothing plays it
        {16, "0: Fichier '\\brivane\\sinstrum' : erreur 16"},
        {-1, "0: Fichier '\\brivane\\sinstrum' : erreur 16"},
        {3, "0: Fichier '\\brivane\\sinstrum' : erreur 17"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.instrument);
        alerts.clear();
        PorteeHandle staff = StaffWith(r.instrument);
        EXPECT_FALSE(BindStaffInstrument(part, staff));
        EXPECT_EQ(S(staff).driver.instrument, nullptr);
        EXPECT_EQ(alerts.texts(), r.alert ? std::vector<std::string>{r.alert} : std::vector<std::string>{});
        DeletePortee(part, S(staff).index);
    }
    // A refused binding must leave no count behind, or the slot would look used with no staff to
    // release it.
    EXPECT_EQ(InstrumentSlot(P(part), 1)->useCount, 0);
    EXPECT_EQ(InstrumentSlot(P(part), 2)->useCount, 0);

    // The MIDI driver's release empties the channel cache, so the next Prepare sends everything again.
    InstallMidiSendHook();
    // Fills the channel cache; the log is then emptied so that it shows only what is sent from
    // here on.
    ASSERT_TRUE(S(first).driver.prepare(S(first).index, &S(first).driver, nullptr, 0));
    host::headless::ClearMidiLog();
    ReleaseStaffDriver(part, first);
    ReleaseStaffDriver(part, first);  // twice: must not take the other staff's use
    EXPECT_EQ(InstrumentSlot(P(part), 0)->useCount, 1);
    EXPECT_EQ(S(first).driver.instrument, nullptr);
    // The count went from 2 to 1, so the cache is still intact and this call has nothing new to
    // send. After the last release the same call sends again.
    ASSERT_TRUE(S(second).driver.prepare(S(second).index, &S(second).driver, nullptr, 0));
    EXPECT_TRUE(host::headless::MidiLog().empty()) << "released while a staff still used it";
    ReleaseStaffDriver(part, second);
    EXPECT_EQ(InstrumentSlot(P(part), 0)->useCount, 0);
    ASSERT_TRUE(BindStaffInstrument(part, second));
    ASSERT_TRUE(S(second).driver.prepare(S(second).index, &S(second).driver, nullptr, 0));
    EXPECT_FALSE(host::headless::MidiLog().empty());
    ResetInstrumentUses(part);
    EXPECT_EQ(InstrumentSlot(P(part), 0)->useCount, 0);
}

TEST_F(SinstrumTest, OutputKindFollowsTheDevicesPresent) {
    // Wanted kinds 2 to 4 stand for ports 1 to 3, 0 is passed through, -1 leaves the choice open,
    // and 6 comes out when no port is present. A configured name counts only if a device bears it,
    // which is why Autre gives 6.
    struct Case {
        const char* port1;
        const char* port3;
        int16_t wanted;
        int16_t chosen;
    };
    const Case cases[] = {
        {"Brivane MIDI 1", "", 2, 2},
        {"Brivane MIDI 1", "", 4, 2},   // port 3 has no device: the first port present
        {"", "brivane midi 3", 3, 4},   // names compare without case
        {"", "", 2, 6},                 // nothing present
        {"Brivane MIDI 1", "", 6, 2},   // no wave output here
        {"Brivane MIDI 1", "", 0, 0},
        {"Brivane MIDI 1", "", -1, 2},
        {"Autre", "", -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted) + " " + c.port1 + "/" + c.port3);
        SetConfiguredDeviceName(kDeviceMidiOut1, c.port1);
        // Port 2 has no device in any case, so wanting 3 falls back to whichever port is present.
        SetConfiguredDeviceName(kDeviceMidiOut1 + 1, "");
        SetConfiguredDeviceName(kDeviceMidiOut1 + 2, c.port3);
        EXPECT_EQ(ChooseOutputKind(c.wanted), c.chosen);
    }
    // The last case left no device present. With port 1 back, a new instrument takes it as its
    // default output.
    SetConfiguredDeviceName(kDeviceMidiOut1, "Brivane MIDI 1");
    EXPECT_EQ(InstrumentSlot(P(part), NewInstrument(part))->outputKind, kOutputMidi1);
    // These names are not kept in the part and would outlast the test, so the host's own are put
    // back.
    for (int16_t i = 0; i < 3; i++) SetConfiguredDeviceName(kDeviceMidiOut1 + i, host::MidiPortName(i));
}

TEST_F(SinstrumTest, DrumSoundStaffCopiesTheKitIntoItsOwnSlot) {
    AddInstruments(2);
    Instrument* kit = InstrumentSlot(P(part), 0);
    // Program 16 gives 16 / 8 = 2 in the sound id checked below: 20000 + 2000 + 38 = 22038.
    kit->program = 16;
    kit->channel = 9;
    kit->rawSamples[0] = BytesOf("kit sample");
    kit->convertedSamples[0] = BytesOf("converted kit sample");
    Instrument* own = InstrumentSlot(P(part), 1);
    // Sits where the kit has no sample: it must be gone afterwards and not mix with the kit's.
    own->rawSamples[1] = BytesOf("old sample");
    PorteeHandle source = StaffWith(0);
    PorteeHandle staff = StaffWith(1);
    ASSERT_TRUE(SetupDrumSoundStaff(staff, source, 38));
    // The kit's record is copied over this one, but slotIndex must go on naming the slot it lies
    // in.
    EXPECT_EQ(own->slotIndex, 1);
    EXPECT_EQ(own->drum, 1);
    EXPECT_EQ(own->drumNote, 38);
    EXPECT_EQ(own->channel, 9);
    EXPECT_EQ(own->soundId, 20000 + 2 * 1000 + 38);
    EXPECT_EQ(BytesIn(own->rawSamples[0]), "kit sample");
    EXPECT_NE(own->rawSamples[0], kit->rawSamples[0]);
    EXPECT_EQ(own->rawSamples[1], nullptr);
    // Only the kit's raw sample is taken along, not its converted one.
    EXPECT_EQ(own->convertedSamples[0], nullptr);
    EXPECT_EQ(S(staff).kind, kPorteeDrum);
}

TEST_F(SinstrumTest, FieldsFromOutsideAreClampedForPlayback) {
    Instrument in{};
    // 0 and 15 are the ends of the range of a MIDI channel, 16 is one too many, and -3 and 300 lie
    // well outside on either side.
    for (int16_t channel : {-3, 0, 15, 16, 300}) {
        in.channel = channel;
        ClampInstrumentFields(&in);
        EXPECT_GE(in.channel, 0);
        EXPECT_LE(in.channel, 15);
    }
}

}  // namespace
