// The sequencer ports. Without a sequencer (CI has no /dev/snd/seq) they must open and take every
// message silently; with one, the same calls must succeed on real ports.
#include <gtest/gtest.h>

#include <string>

#include "host/alsa/alsa.h"
#include "host/headless/headless.h"
#include "host/midi.h"

namespace {

class AlsaMidiTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        host::alsa::SetSequencerName(GetParam());
        host::headless::ClearRecords();
    }
    void TearDown() override { host::alsa::SetSequencerName(nullptr); }
};

TEST_P(AlsaMidiTest, PortsOpenTakeMessagesAndCloseWithoutAnAlert) {
    const host::MidiOutput& midi = host::alsa::Midi();
    if (std::string(GetParam()) != "default") {
        EXPECT_FALSE(host::alsa::HasSequencer());
    }
    EXPECT_EQ(host::alsa::HasSequencer(), host::alsa::ClientId() >= 0);
    ASSERT_EQ(midi.deviceCount(), host::kMidiPortCount);
    char name[host::kMidiDeviceNameSize];
    ASSERT_TRUE(midi.deviceName(0, name, sizeof name));
    EXPECT_STREQ(name, "Brivane MIDI 1");

    host::MidiOutHandle handles[host::kMidiPortCount] = {};
    for (int32_t d = 0; d < host::kMidiPortCount; d++) ASSERT_EQ(midi.open(d, &handles[d]), host::kMidiNoError);
    host::MidiOutHandle extra = 0;
    EXPECT_EQ(midi.open(0, &extra), host::kMidiErrAllocated);
    EXPECT_EQ(midi.open(3, &extra), host::kMidiErrBadDevice);

    const uint8_t on[] = {0x90, 60, 100};
    const uint8_t off[] = {0x80, 60, 0};
    const uint8_t program[] = {0xC0, 19};
    const uint8_t sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    const uint8_t bad[] = {0x90, 60};
    for (host::MidiOutHandle h : handles) {
        EXPECT_EQ(midi.sendShort(h, program, sizeof program), host::kMidiNoError);
        EXPECT_EQ(midi.sendShort(h, on, sizeof on), host::kMidiNoError);
        EXPECT_EQ(midi.sendShort(h, off, sizeof off), host::kMidiNoError);
        EXPECT_EQ(midi.sendLong(h, sysex, sizeof sysex), host::kMidiNoError);
        EXPECT_EQ(midi.sendShort(h, bad, sizeof bad), host::kMidiErrInvalidParam);
        EXPECT_EQ(midi.reset(h), host::kMidiNoError);
        EXPECT_EQ(midi.close(h), host::kMidiNoError);
        EXPECT_EQ(midi.sendShort(h, on, sizeof on), host::kMidiErrInvalidHandle);
    }
    // Reopened after a close: the same ports, so a user's connections stay.
    ASSERT_EQ(midi.open(1, &extra), host::kMidiNoError);
    EXPECT_EQ(midi.close(extra), host::kMidiNoError);
    EXPECT_TRUE(host::headless::Messages().empty());
}

// The program makes its ports at start-up when its output is the sequencer's, and only then.
TEST_P(AlsaMidiTest, PortsAreMadeAtStartUpOnlyForTheSequencerOutput) {
    ASSERT_TRUE(host::SelectMidi("headless"));
    host::PrepareMidiOutput();
    EXPECT_FALSE(host::alsa::SequencerLookedFor());
    ASSERT_TRUE(host::SelectMidi("alsa"));
    host::PrepareMidiOutput();
    EXPECT_TRUE(host::alsa::SequencerLookedFor());
    ASSERT_TRUE(host::SelectMidi(nullptr));
}

INSTANTIATE_TEST_SUITE_P(Sequencers, AlsaMidiTest, ::testing::Values("brivane-no-such-sequencer", "default"));

}  // namespace
