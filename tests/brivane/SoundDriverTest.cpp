// The MIDI and null drivers, checked through what reaches the headless MIDI sink, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bripobj.h"
#include "host/alsa/alsa.h"
#include "host/headless/audio.h"
#include "host/headless/headless.h"
#include "host/midi.h"
#include "midiout.h"
#include "score.h"
#include "scletemp.h"
#include "sequencer.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "sounddrv.h"
#include "tests/support/HandleLeakTest.h"

using host::headless::MidiRecord;

namespace {

// A handle is a pointer to a pointer, so two dereferences reach the staff itself and writes
// through the result change the live staff.
Portee& S(PorteeHandle staff) { return **staff; }

// The default velocity of 100 is why most expected note lines end in 64, its hexadecimal form.
NoteEvent Note(int8_t pitch, uint8_t velocity = 100) { return NoteEvent{pitch, velocity, 0, 0x20, 96, 100}; }

// The log as readable lines: "open 0", "91 3c 64 @0", "reset 2", ...
std::vector<std::string> Lines(const std::vector<MidiRecord>& log) {
    // Indexed by the record's kind. The empty second entry keeps the others in step: short
    // messages take the branch that prints bytes and never look their name up here.
    static const char* const kKinds[] = {"open", "", "long", "reset", "close"};
    std::vector<std::string> out;
    for (const MidiRecord& r : log) {
        std::string line;
        if (r.kind == MidiRecord::kShort) {
            // Two hex digits, a space and the terminator fill the four characters exactly.
            char byte[4];
            // Only the bytes really sent are listed, so a program change gives two of them ("c3 18
            // @0") and a note three.
            for (uint8_t b : r.bytes) {
                std::snprintf(byte, sizeof byte, "%02x ", b);
                line += byte;
            }
            line += "@" + std::to_string(r.device);
        } else {
            line = std::string(kKinds[r.kind]) + " " + std::to_string(r.device);
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> Sent() {
    // Drops the open, reset and close records, for cases that compare messages without caring when
    // a port was opened.
    std::vector<MidiRecord> notes;
    for (const MidiRecord& r : host::headless::MidiLog())
        if (r.kind == MidiRecord::kShort) notes.push_back(r);
    return Lines(notes);
}

using Lines_ = std::vector<std::string>;

class SoundDriverTest : public testsupport::HandleLeakTest {
protected:
    // Each case starts from the same state: an empty sink, one named port, the device send hook
    // and an invalid cache. Without the last, a program or controller sent by an earlier case
    // could count as already known and be missing from the log.
    void SetUp() override {
        HandleLeakTest::SetUp();
        host::headless::ResetMidi();
        // Port 1 only, unless a case configures more.
        SetConfiguredDeviceName(kDeviceMidiOut1, host::MidiPortName(0));
        SetConfiguredDeviceName(kDeviceMidiOut1 + 1, "");
        SetConfiguredDeviceName(kDeviceMidiOut1 + 2, "");
        InstallMidiSendHook();
        InvalidateMidiCache();
        part = AppendNewPart(nullptr);
        ASSERT_NE(part, nullptr);
    }
    // Undoes what a case may have changed globally. Ports are closed while the sink still exists
    // in its old state, the device hook replaces any recorder, and the part is disposed of before
    // the base class finishes. The three port names then go back to those the host gives.
    void TearDown() override {
        CloseMidiPorts();
        InstallMidiSendHook();
        DisposePart(part);
        host::headless::ResetMidi();
        for (int16_t i = 0; i < 3; i++) SetConfiguredDeviceName(kDeviceMidiOut1 + i, host::MidiPortName(i));
        HandleLeakTest::TearDown();
    }
    // A MIDI instrument with nothing but what the case sets: no sound id, no controller.
    Instrument* NewMidiInstrument(int16_t channel, int16_t program, uint8_t kind = kOutputMidi1) {
        // NewInstrument gives a slot, which the outer call turns into the pointer the cases write
        // their fields through. With volumeOn at 0, a plain instrument sends just its program
        // change when it is prepared.
        Instrument* in = GetAllocatedInstrument(part, NewInstrument(part));
        in->outputKind = kind;
        in->soundIdFlag = 0;
        in->channel = channel;
        in->program = program;
        in->volumeOn = 0;
        return in;
    }
    // A staff bound to the instrument and prepared, as a playback start does.
    PorteeHandle Bound(const Instrument* in) {
        // The staff refers to its instrument by slot, so the slot must be set before binding, and
        // binding must come before prepare, which is called through the driver it fills in. EXPECT
        // is used because gtest's ASSERT macros need a function returning void.
        PorteeHandle staff = NewPortee(part);
        S(staff).instrument = in->slotIndex;
        EXPECT_TRUE(BindStaffInstrument(part, staff));
        EXPECT_TRUE(S(staff).driver.prepare(S(staff).index, &S(staff).driver, nullptr, 0));
        return staff;
    }
    // The event is taken by value, so the driver gets the address of a local copy that is gone
    // once the call returns.
    void On(PorteeHandle staff, NoteEvent e) { S(staff).driver.noteOn(S(staff).index, &S(staff).driver, &e, 500); }
    void Off(PorteeHandle staff, NoteEvent e) { S(staff).driver.noteOff(S(staff).index, &S(staff).driver, &e); }
    PartHandle part = nullptr;
};

TEST_F(SoundDriverTest, PrepareSendsBankProgramAndControllersThenNotes) {
    Instrument* in = NewMidiInstrument(3, 0);
    // With this flag set, program and bank come from soundId: the instrument was created with
    // program 0, yet 24 (18 in hex) is what goes out.
    in->soundIdFlag = 1;
    in->soundId = 2410;  // program 24, bank 1
    // Each controller has its own switch. The values reach the log in hexadecimal: volume 100 is
    // 64, pan 64 is 40 and chorus 20 is 14, all on channel 3, the low digit of b3.
    in->volumeOn = 1;
    in->volume = 100;
    in->panOn = 1;
    in->pan = 64;
    in->reverb = 40;  // switched off: never sent
    in->chorusOn = 1;
    in->chorus = 20;
    in->transpose = -12;
    // A scale of 127 leaves the velocity as it is before the offset is added. The velocity of a
    // note-off takes the same path: 64 + 10 = 74, which is the 4a in the last line.
    in->velocityScale = 127;
    in->velocityOffset = 10;
    // The clock must be stopped before the staff is prepared, so that the setup messages are
    // stamped 0 and the notes exactly 5.
    host::headless::UseVirtualClock(0);
    PorteeHandle staff = Bound(in);
    host::headless::AdvanceMillis(5);
    On(staff, Note(72, 90));
    Off(staff, Note(72, 64));
    // Neither kind of rest may send anything: the expected log ends with the note-off before them.
    On(staff, Note(kRestPitch));
    On(staff, Note(kFillerRestPitch));
    host::headless::UseRealClock();
    EXPECT_EQ(Lines(host::headless::MidiLog()), (Lines_{"open 0",
                                                         "b3 00 01 @0",  // bank select
                                                         "c3 18 @0",     // program change: two bytes
                                                         "b3 07 64 @0", "b3 0a 40 @0", "b3 5d 14 @0",
                                                         "93 3c 64 @0",  // 72 - 12, 90 + 10
                                                         "83 3c 4a @0"}));
    const std::vector<MidiRecord> log = host::headless::MidiLog();
    // Record 0 is the open, so 5 is the last controller and 6 the note-on. The driver sends the
    // setup at prepare time, not together with the first note.
    EXPECT_EQ(log[5].millis, 0u);
    EXPECT_EQ(log[6].millis, 5u);
}

TEST_F(SoundDriverTest, ProgramAndControllersGoOutOnlyWhenTheyChange) {
    Instrument* piano = NewMidiInstrument(0, 0);
    piano->volumeOn = 1;
    piano->volume = 100;
    Instrument* organ = NewMidiInstrument(0, 19);
    organ->volumeOn = 1;
    organ->volume = 100;
    organ->panOn = 1;
    organ->pan = 30;
    Instrument* other = NewMidiInstrument(0, 19, kOutputMidi2);  // same channel, another port

    // The first staff sends program 0 and volume 100, the second nothing. The organ adds program
    // 19 (13 in hex) and pan 30 (1e), but no volume, since the channel already stands at 100.
    PorteeHandle a = Bound(piano);
    PorteeHandle b = Bound(piano);  // same instrument, same channel: nothing new
    PorteeHandle c = Bound(organ);
    EXPECT_EQ(Sent(), (Lines_{"c0 00 @0", "b0 07 64 @0", "c0 13 @0", "b0 0a 1e @0"}));
    host::headless::ClearMidiLog();
    // The channel holds the organ: the piano's program comes back at its first note, and so on.
    On(b, Note(60));
    // Program changes alternate as the two instruments take turns on channel 0. The piano's second
    // note in a row, 69, needs none, and the volume they share is not repeated.
    On(c, Note(64));
    On(a, Note(67));
    On(a, Note(69));
    EXPECT_EQ(Sent(), (Lines_{"c0 00 @0", "90 3c 64 @0", "c0 13 @0", "90 40 64 @0", "c0 00 @0", "90 43 64 @0",
                              "90 45 64 @0"}));
    host::headless::ClearMidiLog();
    SetConfiguredDeviceName(kDeviceMidiOut1 + 1, host::MidiPortName(1));
    // Closing here makes the next prepare open the ports again, now with a device behind the
    // second one. Program 19 was already sent on channel 0 of the first port, but what a channel
    // holds is remembered for each port, so it goes out on device 1.
    CloseMidiPorts();
    PorteeHandle d = Bound(other);
    EXPECT_EQ(Sent(), (Lines_{"c0 13 @1"}));

    // After a stop every program and controller goes out once more.
    for (PorteeHandle s : {a, b, c, d}) ReleaseStaffDriver(part, s);
    host::headless::ClearMidiLog();
    // Of the two identical staves, the first sends the program and volume again and the second
    // finds them already set.
    Bound(piano);
    Bound(piano);
    EXPECT_EQ(Sent(), (Lines_{"c0 00 @0", "b0 07 64 @0"}));
}

// A send hook writing what it gets the way Lines does, so that a file writer's view can be compared
// with what reached the device.
std::vector<std::string> gHookLines;
// Prints the port number where Lines prints the device. Both are 0 in the case that compares them,
// because the first port is bound to the first device.
void RecordLine(int16_t, int16_t status, int16_t d1, int16_t d2, int16_t port) {
    char line[64];
    // A d2 of kMidiTwoBytes or more marks a message without a second data byte. Nothing is masked
    // here, so a value left too large would show: a volume of 300 would print as 12c instead of
    // 2c.
    if (d2 >= kMidiTwoBytes) {
        std::snprintf(line, sizeof line, "%02x %02x @%d", status, d1, port);
    } else {
        std::snprintf(line, sizeof line, "%02x %02x %02x @%d", status, d1, d2, port);
    }
    gHookLines.push_back(line);
}

TEST_F(SoundDriverTest, NotesStayWithinMidiWhateverTheFieldsHold) {
    // One row sets the instrument's fields and the pitch played, then lists the messages expected
    // from prepare, note-on and note-off. A bank of 0 means no bank select at all, as the loop
    // derives bankFlag from it.
    struct Case {
        const char* what;
        int16_t channel, program, bank, volume, transpose, velocityScale, velocityOffset;
        uint8_t drum;
        int16_t drumNote;
        int8_t pitch;
        Lines_ sent;
    };
    // Three rules for values out of range. Programs, banks and controllers keep their low seven
    // bits: 200 becomes 72 (48 in hex), 300 becomes 44 (2c), -1 becomes 127. Channels are clamped
    // to 0..15. Notes are dropped, both on and off, since 120 + 20 = 140 or 60 - 70 = -10 has no
    // valid pitch. Velocity is clamped instead: a scale of 254 doubles 100 to 200, plus 5, which
    // ends at 127.
    const Case cases[] = {
        {"plain", 1, 5, 0, 100, 0, 127, 0, 0, 0, 60, {"c1 05 @0", "b1 07 64 @0", "91 3c 64 @0", "81 3c 64 @0"}},
        {"drum ignores pitch and transpose", 9, 0, 0, 100, 7, 127, 0, 1, 38, 80,
         {"c9 00 @0", "b9 07 64 @0", "99 26 64 @0", "89 26 64 @0"}},
        {"velocity scaled and clamped", 2, 0, 0, 100, 0, 254, 5, 0, 0, 60,
         {"c2 00 @0", "b2 07 64 @0", "92 3c 7f @0", "82 3c 7f @0"}},
        {"transposed above 127: not sent", 2, 0, 0, 100, 20, 127, 0, 0, 0, 120, {"c2 00 @0", "b2 07 64 @0"}},
        {"transposed below 0: not sent", 2, 0, 0, 100, -70, 127, 0, 0, 0, 60, {"c2 00 @0", "b2 07 64 @0"}},
        {"a drum note beyond MIDI: not sent", 9, 0, 0, 100, 0, 127, 0, 1, 999, 60, {"c9 00 @0", "b9 07 64 @0"}},
        {"values above 127 masked", 4, 200, 12, 300, 0, 127, 0, 0, 0, 60,
         {"b4 00 0c @0", "c4 48 @0", "b4 07 2c @0", "94 3c 64 @0", "84 3c 64 @0"}},
        {"negative values masked", 4, -1, 0, -2, 0, 127, 0, 0, 0, 60,
         {"c4 7f @0", "b4 07 7e @0", "94 3c 64 @0", "84 3c 64 @0"}},
        {"channel 16 and above clamped", 16, 1, 0, 100, 0, 127, 0, 0, 0, 60,
         {"cf 01 @0", "bf 07 64 @0", "9f 3c 64 @0", "8f 3c 64 @0"}},
        {"channel far beyond the cache", 32000, 1, 0, 100, 0, 127, 0, 0, 0, 60,
         {"cf 01 @0", "bf 07 64 @0", "9f 3c 64 @0", "8f 3c 64 @0"}},
        {"negative channel clamped", -5, 1, 0, 100, 0, 127, 0, 0, 0, 60,
         {"c0 01 @0", "b0 07 64 @0", "90 3c 64 @0", "80 3c 64 @0"}},
    };
    // Through the device, then through a file writer's hook: neither may see a value MIDI cannot carry.
    for (const bool toDevice : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (toDevice ? " (device)" : " (hook)"));
            if (toDevice) {
                InstallMidiSendHook();
            } else {
                // With a null prepare and stop, only the send hook is replaced; staves still bind
                // and prepare.
                SetMidiHooks(MidiHooks{RecordLine, nullptr, nullptr});
            }
            gHookLines.clear();
            // Many rows share a channel, program and volume. Without this, a later row would find
            // them already sent and its first messages would be missing.
            InvalidateMidiCache();
            Instrument* in = NewMidiInstrument(c.channel, c.program);
            in->bankFlag = c.bank != 0;
            in->bank = c.bank;
            in->volumeOn = 1;
            in->volume = c.volume;
            in->transpose = c.transpose;
            in->velocityScale = c.velocityScale;
            in->velocityOffset = c.velocityOffset;
            in->drum = c.drum;
            in->drumNote = c.drumNote;
            host::headless::ClearMidiLog();
            PorteeHandle staff = Bound(in);
            On(staff, Note(c.pitch));
            Off(staff, Note(c.pitch));
            EXPECT_EQ(toDevice ? Sent() : gHookLines, c.sent);
            // Released only after the comparison, because with a hook installed the release sends
            // more controllers, which would end up in gHookLines. The staff goes before the
            // instrument it is bound to.
            ReleaseStaffDriver(part, staff);
            DeletePortee(part, S(staff).index);
            DeleteInstrument(part, in->slotIndex);
        }
    }
}

// The file writers' recorder: what the send hook gets, before any packing.
std::vector<std::vector<int16_t>> gRecorded;
int gStops = 0;
// Makes the prepare hook fail, to check that the driver passes the refusal on to its caller.
bool gRefusePrepare = false;

void RecordSend(int16_t staff, int16_t status, int16_t d1, int16_t d2, int16_t port) {
    gRecorded.push_back({staff, status, d1, d2, port});
}
// Prepare and stop share the list with the messages, so that their order can be checked too. They
// are marked -1 and -2, which no MIDI status can be.
bool RecordPrepare(int16_t staff, int16_t port) {
    gRecorded.push_back({staff, -1, port});
    return !gRefusePrepare;
}
void RecordStop(int16_t staff) {
    gRecorded.push_back({staff, -2});
    gStops++;
}

TEST_F(SoundDriverTest, RecorderHooksCaptureEveryMessageAndTheStop) {
    gRecorded.clear();
    gStops = 0;
    gRefusePrepare = false;
    // These hooks stand in for the device. The third port has no device name here, yet its
    // messages arrive with port number 2, and nothing reaches the sink.
    SetMidiHooks(MidiHooks{RecordSend, RecordPrepare, RecordStop});
    Instrument* in = NewMidiInstrument(2, 33, kOutputMidi3);
    PorteeHandle staff = Bound(in);
    On(staff, Note(50));
    ReleaseStaffDriver(part, staff);
    const int16_t i = S(staff).index;
    // Prepare is announced before the first message and the stop after the last one. In between,
    // the release sends controllers 123 (all notes off) and 120 (all sound off) on the staff's
    // channel.
    EXPECT_EQ(gRecorded, (std::vector<std::vector<int16_t>>{{i, -1, 2},
                                                            {i, 0xC2, 33, kMidiTwoBytes, 2},
                                                            {i, 0x92, 50, 100, 2},
                                                            {i, 0xB2, 123, 0, 2},
                                                            {i, 0xB2, 120, 0, 2},
                                                            {i, -2}}));
    EXPECT_EQ(gStops, 1);
    EXPECT_TRUE(Sent().empty());

    gRefusePrepare = true;
    // The release undid the binding, so the staff is bound again before its driver is asked to
    // prepare.
    ASSERT_TRUE(BindStaffInstrument(part, staff));
    EXPECT_FALSE(S(staff).driver.prepare(i, &S(staff).driver, nullptr, 0));
    // Installing the device hook must also clear the prepare and stop hooks, or a recorder would
    // still be called during live playback.
    InstallMidiSendHook();
    EXPECT_EQ(GetMidiHooks().send, EnvoiePaquetMidi);
    EXPECT_EQ(GetMidiHooks().prepare, nullptr);
    EXPECT_EQ(GetMidiHooks().stop, nullptr);
}

TEST_F(SoundDriverTest, PortsSharingADeviceOpenAndCloseItOnce) {
    // The third port gets the same device as the first, while the second gets a name that no
    // device bears.
    SetConfiguredDeviceName(kDeviceMidiOut1 + 2, "Brivane MIDI 1");
    SetConfiguredDeviceName(kDeviceMidiOut1 + 1, "absent");
    PorteeHandle one = Bound(NewMidiInstrument(0, 1, kOutputMidi1));
    PorteeHandle three = Bound(NewMidiInstrument(1, 2, kOutputMidi3));
    PorteeHandle two = Bound(NewMidiInstrument(2, 3, kOutputMidi2));  // no device: goes nowhere
    On(one, Note(60));
    On(three, Note(61));
    On(two, Note(62));
    for (PorteeHandle s : {one, two, three}) ReleaseStaffDriver(part, s);
    CloseMidiPorts();
    // Device 0 is opened, reset and closed once although two ports use it. Preparing the staff
    // without a device still succeeds, but its program change and note appear nowhere.
    EXPECT_EQ(Lines(host::headless::MidiLog()),
              (Lines_{"open 0", "c0 01 @0", "c1 02 @0", "90 3c 64 @0", "91 3d 64 @0", "reset 0", "close 0"}));
    EXPECT_FALSE(MidiPortsOpen());
}

TEST_F(SoundDriverTest, SendErrorOnTheTimerThreadIsReportedByTheMainThread) {
    PorteeHandle staff = Bound(NewMidiInstrument(0, 1));
    // Set after the staff is prepared, so that the open and the program change succeed and the
    // first failure is the note's.
    host::headless::SetMidiFailure(host::headless::kMidiSendOp, host::kMidiErrFailed);
    std::thread timer([&] {
        On(staff, Note(60));
        On(staff, Note(62));
    });
    // Joining first means both notes have been handled before the flag and the messages are read.
    timer.join();
    EXPECT_TRUE(MidiSendFailed());
    EXPECT_TRUE(host::headless::Messages().empty()) << "no box from the timer thread";
    // The injected failure is lifted before the next note, so its silence can only come from the
    // failed state of the ports.
    host::headless::SetMidiFailure(host::headless::kMidiSendOp, 0);
    On(staff, Note(64));  // the ports are failed: nothing goes out any more
    // Called on the main thread, this closes the ports, clears the failure and shows the one
    // message box, however many sends had failed.
    ServiceMidiPorts();
    EXPECT_FALSE(MidiSendFailed());
    EXPECT_FALSE(MidiPortsOpen());
    EXPECT_EQ(Lines(host::headless::MidiLog()), (Lines_{"open 0", "c0 01 @0", "reset 0", "close 0"}));
    const auto messages = host::headless::Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, std::string("EnvoiePaquetMidi :\n ") + host::MidiErrorText(host::kMidiErrFailed) +
                                    " \n(erreur 1)");
    ServiceMidiPorts();  // reported once
    EXPECT_EQ(host::headless::Messages().size(), 1u);

    // The next playback opens the ports again.
    host::headless::ClearMidiLog();
    // The staff is released, bound and prepared from the start. The program change goes out again
    // with the reopened port, before the note.
    ReleaseStaffDriver(part, staff);
    ASSERT_TRUE(BindStaffInstrument(part, staff));
    ASSERT_TRUE(S(staff).driver.prepare(S(staff).index, &S(staff).driver, nullptr, 0));
    On(staff, Note(65));
    EXPECT_EQ(Lines(host::headless::MidiLog()), (Lines_{"open 0", "c0 01 @0", "90 41 64 @0"}));
}

TEST_F(SoundDriverTest, AFailedOpenIsShownAndPlaybackGoesOnSilently) {
    host::headless::SetMidiFailure(host::headless::kMidiOpenOp, host::kMidiErrAllocated);
    // Bound expects prepare to succeed even here: a port that cannot be opened shows a message but
    // does not stop playback.
    PorteeHandle staff = Bound(NewMidiInstrument(0, 1));
    On(staff, Note(60));
    const auto messages = host::headless::Messages();
    ASSERT_EQ(messages.size(), 1u);
    // A search limited to position 0 that returns 0 means the text starts with this string.
    EXPECT_EQ(messages[0].text.rfind("Initialisation de la MIDI impossible :\n ", 0), 0u);
    EXPECT_NE(messages[0].text.find("(erreur 4)"), std::string::npos);
    EXPECT_TRUE(host::headless::MidiLog().empty());

    // Reset and close errors only reach the log window; the ports still end up closed.
    host::headless::SetMidiFailure(host::headless::kMidiOpenOp, 0);
    CloseMidiPorts();
    ASSERT_TRUE(OpenMidiPorts());
    // Empties the recorded messages as well, so the box from the failed open is not counted below.
    host::headless::ClearRecords();
    host::headless::SetMidiFailure(host::headless::kMidiResetOp, host::kMidiErrFailed);
    host::headless::SetMidiFailure(host::headless::kMidiCloseOp, host::kMidiErrFailed);
    CloseMidiPorts();
    EXPECT_FALSE(MidiPortsOpen());
    EXPECT_TRUE(host::headless::Messages().empty());
    host::headless::ResetMidi();  // the sink still holds the devices it could not close
}

TEST_F(SoundDriverTest, NullDriverTurnsTempoStepsIntoSpeed) {
    // Step 64 is normal speed, with 1 at a quarter and 127 at four times that. Steps outside
    // 1..127 are clamped, so 0 gives 25 and 200 gives 400.
    EXPECT_EQ(TempoStepToPercent(1), 25);
    EXPECT_EQ(TempoStepToPercent(64), 100);
    EXPECT_EQ(TempoStepToPercent(127), 400);
    EXPECT_EQ(TempoStepToPercent(0), 25);
    EXPECT_EQ(TempoStepToPercent(200), 400);
    // A tempo staff needs no instrument to be bound. Its driver reads the pitch of a note as a
    // tempo step and sets the sequencer's speed from it.
    PorteeHandle tempo = NewPorteeOfKind(part, kPorteeTempo);
    ASSERT_TRUE(BindStaffInstrument(part, tempo));
    SoundDriver& d = S(tempo).driver;
    EXPECT_TRUE(d.prepare(S(tempo).index, &d, nullptr, 0));
    On(tempo, Note(127));
    EXPECT_EQ(GetSequencerSpeed(), 400);
    // A rest on the tempo staff leaves the speed where it is.
    On(tempo, Note(kRestPitch));
    EXPECT_EQ(GetSequencerSpeed(), 400);
    On(tempo, Note(64));
    // If a note-off counted, step 1 would bring the speed down to 25.
    Off(tempo, Note(1));
    EXPECT_EQ(GetSequencerSpeed(), 100);
    EXPECT_TRUE(d.release(S(tempo).index, &d));
    EXPECT_TRUE(d.ready(S(tempo).index, &d));
    EXPECT_FALSE(d.menuCommand(S(tempo).index, &d, 1));
    EXPECT_TRUE(host::headless::MidiLog().empty());
}

TEST_F(SoundDriverTest, DeviceNamesComeFromTheHost) {
    char name[32];
    // The result is the number of devices of that kind, not a sign of success: index 7 does not
    // exist, so the name comes back empty while the count is still 3.
    EXPECT_EQ(WindowsGetDriverName(1, 2, name, sizeof name), 3);
    EXPECT_STREQ(name, "Brivane MIDI 2");
    EXPECT_EQ(WindowsGetDriverName(7, 4, name, sizeof name), 3);
    EXPECT_STREQ(name, "");
    host::headless::SetAudioDevices(0);
    EXPECT_EQ(WindowsGetDriverName(0, kDriverWaveOut, name, sizeof name), 0);
    host::headless::ResetAudio();
    EXPECT_EQ(WindowsGetDriverName(0, kDriverWaveOut, name, sizeof name), 1);
    EXPECT_STREQ(name, "Brivane PCM capture");
    EXPECT_EQ(WindowsGetDriverName(0, kDriverMidiIn, name, sizeof name), 0);
    EXPECT_EQ(WindowsGetDriverName(0, 6, name, sizeof name), 0);
    // Gives the index of the device a setting names, or -1. The third port was left without a name
    // by SetUp, so it finds none until it is set below.
    EXPECT_EQ(FindConfiguredDevice(kDeviceMidiOut1), 0);
    EXPECT_EQ(FindConfiguredDevice(kDeviceMidiOut1 + 2), -1);
    SetConfiguredDeviceName(kDeviceMidiOut1 + 2, "brivane midi 3");
    EXPECT_EQ(FindConfiguredDevice(kDeviceMidiOut1 + 2), 2);
    EXPECT_EQ(FindConfiguredDevice(kDeviceWaveOut), -1);
}

// A setting names a device by its whole name, in any case: never by a part of it.
TEST_F(SoundDriverTest, ASettingMatchesTheWholeDeviceNameInAnyCase) {
    // The setting is stored for the third port, yet "Brivane MIDI 2" gives device 1: the name
    // decides, not the port number. A missing end, a trailing blank or an extra digit prevents a
    // match.
    const struct {
        const char* setting;
        int16_t device;
    } cases[] = {
        {"Brivane MIDI 3", 2}, {"BRIVANE midi 3", 2}, {"Brivane MIDI 2", 1}, {"Brivane MIDI", -1},
        {"Brivane MIDI 3 ", -1}, {"Brivane MIDI 33", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        SetConfiguredDeviceName(kDeviceMidiOut1 + 2, c.setting);
        EXPECT_EQ(FindConfiguredDevice(kDeviceMidiOut1 + 2), c.device) << '"' << c.setting << '"';
    }
}

TEST_F(SoundDriverTest, PlaysSilentlyThroughSequencerPortsWithoutASequencer) {
    // With no sequencer of this name to connect to, prepare, notes and release must still run to
    // the end without an error or a message box.
    host::alsa::SetSequencerName("brivane-no-such-sequencer");
    ASSERT_TRUE(host::SelectMidi("alsa"));
    PorteeHandle staff = Bound(NewMidiInstrument(0, 1));
    On(staff, Note(60));
    Off(staff, Note(60));
    ReleaseStaffDriver(part, staff);
    CloseMidiPorts();
    EXPECT_FALSE(MidiSendFailed());
    EXPECT_TRUE(host::headless::Messages().empty());
    // Both settings outlast the case, so they are put back before TearDown asks the host for its
    // port names.
    host::SelectMidi(nullptr);
    host::alsa::SetSequencerName(nullptr);
}

}  // namespace
