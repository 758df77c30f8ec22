// The message rules every MIDI output shares, and the headless sink the playback tests read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "host/midi.h"

namespace {

using host::headless::MidiRecord;
using Bytes = std::vector<uint8_t>;

// The status byte alone fixes the length a message must have, and every byte after it must be
// below 0x80. Both short and extra bytes are refused, so a caller can't pass two messages in one
// call.
TEST(MidiMessageTest, ShortMessagesAreOneWholeMessage) {
    struct Case {
        Bytes bytes;
        bool ok;
    };
    const Case cases[] = {
        {{0x90, 60, 100}, true},
        {{0x8F, 127, 0}, true},
        {{0xC3, 5}, true},           // program change: two bytes
        {{0xC3, 5, 0}, false},       // ... and not three
        {{0xD0, 64}, true},
        {{0xE0, 0, 64}, true},
        {{0xB0, 7}, false},          // a byte short
        {{0x90, 0x80, 100}, false},  // a status where a data byte belongs
        {{0x90, 60, 0xFF}, false},
        {{60, 100}, false},          // no status
        {{0xF8}, true},
        {{0xF2, 1, 2}, true},
        {{0xF0, 1, 0xF7}, false},    // system exclusive goes as a long message
        {{0xF7}, false},
        {{0xF4}, false},             // undefined
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(host::IsShortMidiMessage(c.bytes.data(), c.bytes.size()), c.ok);
    }
    // A long message starts with 0xF0, ends with 0xF7 and holds only data bytes between. The
    // second one has the status 0x90 inside, the third has no end byte.
    EXPECT_TRUE(host::IsLongMidiMessage(Bytes{0xF0, 0x7E, 0x7F, 0xF7}.data(), 4));
    EXPECT_FALSE(host::IsLongMidiMessage(Bytes{0xF0, 0x90, 0xF7}.data(), 3));
    EXPECT_FALSE(host::IsLongMidiMessage(Bytes{0xF0, 0x01}.data(), 2));
    // A code that is in no table still gets a text, so an alert is never blank.
    EXPECT_STRNE(host::MidiErrorText(12345), "");
}

// The clock is virtual and starts at 1000, which makes the logged times exact. Tests here leave a
// changed device list or requested failures behind, so the sink is reset on both sides of each.
class MidiSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::ResetMidi();
        host::headless::UseVirtualClock(1000);
    }
    void TearDown() override {
        host::headless::ResetMidi();
        host::headless::UseRealClock();
    }
};

TEST_F(MidiSinkTest, IsTheDefaultOutputAndListsTheProgramsPorts) {
    EXPECT_STREQ(host::CurrentMidi().name, "headless");
    ASSERT_EQ(host::MidiOutDeviceCount(), host::kMidiPortCount);
    char name[host::kMidiDeviceNameSize];
    // Devices count from 0 but the names count from 1, so device 2 is the third port and device 3
    // does not exist.
    ASSERT_TRUE(host::MidiOutDeviceName(2, name, sizeof name));
    EXPECT_STREQ(name, "Brivane MIDI 3");
    EXPECT_FALSE(host::MidiOutDeviceName(3, name, sizeof name));

    // The second name has 37 characters, longer than the name buffer, so it comes back filling all
    // but the byte kept for the ending zero.
    host::headless::SetMidiDevices({"Synth A", "A device with a very long name indeed"});
    EXPECT_EQ(host::MidiOutDeviceCount(), 2);
    ASSERT_TRUE(host::MidiOutDeviceName(1, name, sizeof name));
    EXPECT_EQ(std::string(name).size(), sizeof name - 1);  // cut, never overrun
}

TEST_F(MidiSinkTest, RecordsEveryOperationWithItsTimeDeviceAndBytes) {
    host::MidiOutHandle h = 0;
    ASSERT_EQ(host::MidiOutOpen(1, &h), host::kMidiNoError);
    // Time moves only when a test advances it, so the two short messages after this share the time
    // 1005.
    host::headless::AdvanceMillis(5);
    const uint8_t note[] = {0x91, 64, 90};
    const uint8_t program[] = {0xC1, 3};
    const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_EQ(host::MidiOutShortMsg(h, note, sizeof note), host::kMidiNoError);
    EXPECT_EQ(host::MidiOutShortMsg(h, program, sizeof program), host::kMidiNoError);
    host::headless::AdvanceMillis(2);
    EXPECT_EQ(host::MidiOutLongMsg(h, sysex, sizeof sysex), host::kMidiNoError);
    EXPECT_EQ(host::MidiOutReset(h), host::kMidiNoError);
    EXPECT_EQ(host::MidiOutClose(h), host::kMidiNoError);

    // Read after the close, since closing is logged too and does not empty the log.
    const std::vector<MidiRecord> log = host::headless::MidiLog();
    ASSERT_EQ(log.size(), 6u);
    const MidiRecord::Kind kinds[] = {MidiRecord::kOpen, MidiRecord::kShort, MidiRecord::kShort,
                                      MidiRecord::kLong, MidiRecord::kReset, MidiRecord::kClose};
    // Opened at 1000, two short messages 5 ms later, and the rest 2 ms after those.
    const uint64_t times[] = {1000, 1005, 1005, 1007, 1007, 1007};
    for (size_t i = 0; i < log.size(); i++) {
        EXPECT_EQ(log[i].kind, kinds[i]) << i;
        EXPECT_EQ(log[i].millis, times[i]) << i;
        EXPECT_EQ(log[i].device, 1) << i;
    }
    EXPECT_EQ(log[1].bytes, Bytes(note, note + 3));
    EXPECT_EQ(log[2].bytes, Bytes(program, program + 2));
    EXPECT_EQ(log[3].bytes, Bytes(sysex, sysex + sizeof sysex));
}

TEST_F(MidiSinkTest, RefusesWhatARealDeviceWould) {
    host::MidiOutHandle h = 0, again = 0;
    EXPECT_EQ(host::MidiOutOpen(3, &h), host::kMidiErrBadDevice);
    EXPECT_EQ(host::MidiOutOpen(-1, &h), host::kMidiErrBadDevice);
    // A refused open leaves the caller's handle as it was.
    EXPECT_EQ(h, 0u);
    ASSERT_EQ(host::MidiOutOpen(0, &h), host::kMidiNoError);
    EXPECT_EQ(host::MidiOutOpen(0, &again), host::kMidiErrAllocated);
    // 200 is 0xC8, whose high bit marks a status byte, so it can't be a note number.
    const uint8_t bad[] = {0x90, 200, 100};
    EXPECT_EQ(host::MidiOutShortMsg(h, bad, sizeof bad), host::kMidiErrInvalidParam);
    ASSERT_EQ(host::MidiOutClose(h), host::kMidiNoError);
    const uint8_t ok[] = {0x80, 60, 0};
    // The message itself is valid, so the refusal can only come from the closed handle.
    EXPECT_EQ(host::MidiOutShortMsg(h, ok, sizeof ok), host::kMidiErrInvalidHandle);
    EXPECT_EQ(host::MidiOutReset(h), host::kMidiErrInvalidHandle);
    EXPECT_EQ(host::MidiOutClose(h), host::kMidiErrInvalidHandle);
    // 0 is never a valid handle, which is why the tests use it for "not opened".
    EXPECT_EQ(host::MidiOutShortMsg(0, ok, sizeof ok), host::kMidiErrInvalidHandle);
    EXPECT_EQ(host::headless::MidiLog().size(), 2u);  // the open and the close only
}

// A requested failure belongs to one kind of operation and lasts until it is set to 0, so each
// step below can fail its own call while the others go on working.
TEST_F(MidiSinkTest, FailsOnRequestUntilCleared) {
    using host::headless::SetMidiFailure;
    host::MidiOutHandle h = 0;
    SetMidiFailure(host::headless::kMidiOpenOp, host::kMidiErrAllocated);
    EXPECT_EQ(host::MidiOutOpen(0, &h), host::kMidiErrAllocated);
    SetMidiFailure(host::headless::kMidiOpenOp, 0);
    ASSERT_EQ(host::MidiOutOpen(0, &h), host::kMidiNoError);

    const uint8_t msg[] = {0xB0, 7, 100};
    const uint8_t sysex[] = {0xF0, 1, 0xF7};
    // One setting covers both short and long messages.
    SetMidiFailure(host::headless::kMidiSendOp, host::kMidiErrFailed);
    EXPECT_EQ(host::MidiOutShortMsg(h, msg, sizeof msg), host::kMidiErrFailed);
    EXPECT_EQ(host::MidiOutLongMsg(h, sysex, sizeof sysex), host::kMidiErrFailed);
    SetMidiFailure(host::headless::kMidiResetOp, host::kMidiErrFailed);
    EXPECT_EQ(host::MidiOutReset(h), host::kMidiErrFailed);
    SetMidiFailure(host::headless::kMidiCloseOp, host::kMidiErrFailed);
    // The port must stay open after this, or the retry below would get an invalid handle instead
    // of success.
    EXPECT_EQ(host::MidiOutClose(h), host::kMidiErrFailed);
    SetMidiFailure(host::headless::kMidiCloseOp, 0);
    EXPECT_EQ(host::MidiOutClose(h), host::kMidiNoError);  // a failed close left it open
    // Just the open and the close that succeeded; failed calls leave no record.
    EXPECT_EQ(host::headless::MidiLog().size(), 2u);
}

TEST_F(MidiSinkTest, SelectingAnOutputOverridesTheBackendsOwn) {
    ASSERT_TRUE(host::SelectMidi("alsa"));
    EXPECT_STREQ(host::CurrentMidi().name, "alsa");
    // An unknown name is refused and leaves the earlier choice in force.
    EXPECT_FALSE(host::SelectMidi("no-such-output"));
    EXPECT_STREQ(host::CurrentMidi().name, "alsa");
    // Null drops the choice and returns to the backend's own output. The fixture does not restore
    // this, so without the call later tests would run on the ALSA output.
    ASSERT_TRUE(host::SelectMidi(nullptr));
    EXPECT_STREQ(host::CurrentMidi().name, "headless");
}

}  // namespace
