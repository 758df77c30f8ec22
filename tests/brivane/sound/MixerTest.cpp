// The mixing routines, the envelope and the ring of wave output buffers, against values worked out
// here.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SampleFixtures.h"
#include "host/headless/audio.h"
#include "host/headless/headless.h"
#include "playbackhooks.h"
#include "sequencer.h"
#include "soundsettings.h"
#include "tests/support/HandleLeakTest.h"
#include "waveout.h"

using namespace testsupport;

namespace {

std::vector<int16_t> Pcm16(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// A sounding voice over a plain sample, at unity gain and one frame a step.
Voice Playing(Handle sample, int32_t end, int32_t loop = 0) {
    Voice v{};
    v.state = kVoiceSounding;
    v.data = reinterpret_cast<const uint8_t*>(*sample + kSampleHeaderSize);
    v.sample = sample;
    v.step = 0x10000;
    v.end = end;
    v.loopLength = loop;
    v.gain = v.level = 32767;
    v.envelope = kFullEnvelope;
    v.pan = kPanCentre;
    return v;
}

class MixerTest : public HandleLeakTest {};

TEST_F(MixerTest, SizesOfTheFormat) {
    const WaveOutputFormat f{44100u << 16, 16, true, 127, 16, true, true, 3, 500};
    EXPECT_EQ(WaveBytesPerSecond(f), 176400);
    EXPECT_EQ(WaveBufferBytes(f), 88200);
    EXPECT_EQ(WaveSliceBytes(f), 884);
    const WaveOutputFormat mono8{11025u << 16, 8, false, 127, 16, false, true, 2, 500};
    EXPECT_EQ(WaveBytesPerSecond(mono8), 11025);
    EXPECT_EQ(WaveSliceBytes(mono8), 56);
}

TEST_F(MixerTest, TwoFullVoicesSaturateInsteadOfWrapping) {
    Handle s = MakeSample16(std::vector<int16_t>(16, 30000), 44100);
    std::vector<uint8_t> out(16 * 2, 0);
    for (int i = 0; i < 2; i++) {
        Voice v = Playing(s, 15);
        MixRoutineFor(16, false, false)(&v, out.data(), 8 * 2);
    }
    for (int16_t x : Pcm16(out)) EXPECT_TRUE(x == 32767 || x == 0) << x;
    EXPECT_EQ(Pcm16(out)[0], 32767);
    DisposeHandle(s);
}

TEST_F(MixerTest, PanSplitsTheVoiceBetweenTheChannels) {
    Handle s = MakeSample16(std::vector<int16_t>(8, 20000), 44100);
    struct Case {
        int16_t pan;
        int16_t left, right;
    } cases[] = {
        {kPanCentre, 10000, 10000},  // (20000 x 32767 >> 15) = 19999; right = 19999 x 16384 >> 15
        {0, 19999, 0},
        {32767, 1, 19998},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(4 * 4, 0);
        Voice v = Playing(s, 7);
        v.pan = c.pan;
        MixRoutineFor(16, false, true)(&v, out.data(), 4 * 4);
        const std::vector<int16_t> pcm = Pcm16(out);
        const int16_t right = static_cast<int16_t>((19999 * c.pan) >> 15);
        EXPECT_EQ(pcm[1], right) << c.pan;
        EXPECT_EQ(pcm[0], 19999 - right) << c.pan;
        EXPECT_NEAR(pcm[0], c.left, 1);
        EXPECT_NEAR(pcm[1], c.right, 1);
    }
    DisposeHandle(s);
}

TEST_F(MixerTest, AVoiceWithoutLoopFreesItselfInTheMiddleOfASlice) {
    Handle s = MakeSample16({100, 200, 300, 400, 500, 600}, 44100);
    std::vector<uint8_t> out(10 * 2, 0);
    Voice v = Playing(s, 5);  // 16-bit output stops on the last frame
    MixRoutineFor(16, false, false)(&v, out.data(), 10 * 2);
    EXPECT_EQ(v.state, kVoiceFree);
    // Gain 32767: each frame loses a little to the shift.
    EXPECT_EQ(Pcm16(out), (std::vector<int16_t>{99, 199, 299, 399, 499, 0, 0, 0, 0, 0}));
    DisposeHandle(s);
}

TEST_F(MixerTest, LoopsWrapWithTheirFraction) {
    std::vector<int16_t> ramp(12);
    for (int i = 0; i < 12; i++) ramp[i] = static_cast<int16_t>(i * 1000);
    Handle s = MakeSample16(ramp, 44100);
    // Loop frames 4..8 (length 4), a step of 1.5 frames, a wrap fraction of half a frame.
    Voice v = Playing(s, 8, 4);
    v.step = 0x18000;
    v.wrapFraction = 0x8000;
    v.gain = 32767;
    std::vector<uint8_t> out(10 * 2, 0);
    MixRoutineFor(16, false, false)(&v, out.data(), 10 * 2);
    // Positions in half frames: 0, 3, 6, 9, 12, 15, then 18 >= 16: less the loop (8) and the wrap (1)
    // gives 9, then 12, 15, 18 -> 9, 12.
    const int expect[] = {0, 1, 3, 4, 6, 7, 4, 6, 7, 4};
    const std::vector<int16_t> pcm = Pcm16(out);
    for (int i = 0; i < 10; i++) EXPECT_EQ(pcm[i], (expect[i] * 1000 * 32767) >> 15) << i;
    EXPECT_EQ(v.state, kVoiceSounding);
    DisposeHandle(s);
}

TEST_F(MixerTest, InterpolationAndEightBitOutput) {
    Handle s = MakeSample16({0, 1024, 2048, 4096, 0}, 44100);
    Voice v = Playing(s, 4);
    v.step = 0x8000;  // half a frame
    std::vector<uint8_t> out(6 * 2, 0);
    MixRoutineFor(16, true, false)(&v, out.data(), 6 * 2);
    // s0 + ((s1 - s0) x (fraction >> 8)) >> 8, then x 32767 >> 15.
    const int ref[] = {0, 512, 1024, 1536, 2048, 3072};
    const std::vector<int16_t> pcm = Pcm16(out);
    for (int i = 0; i < 6; i++) EXPECT_EQ(pcm[i], (ref[i] * 32767) >> 15) << i;
    DisposeHandle(s);

    Handle s8 = MakeSample8({128, 255, 0, 200}, 22050);
    std::vector<uint8_t> out8(4, 128);
    out8[1] = 250;  // already loud: saturates at 255
    Voice v8 = Playing(s8, 4);
    MixRoutineFor(8, false, false)(&v8, out8.data(), 4);
    EXPECT_EQ(out8, (std::vector<uint8_t>{128, 255, 0, 199}));
    DisposeHandle(s8);
}

TEST_F(MixerTest, TheEnvelopeFallsBySliceAndFreesAtZeroGain) {
    Voice v{};
    v.state = kVoiceSounding;
    v.level = 16000;
    v.envelope = kFullEnvelope;
    v.decayRate = 250;    // 200 a slice
    v.releaseRate = 25000;
    UpdateEnvelope(&v);
    EXPECT_EQ(v.gain, 16000 * 32767 / 32768);
    EXPECT_EQ(v.envelope, 32767 - 200);
    v.state = kVoiceReleased;
    UpdateEnvelope(&v);
    EXPECT_EQ(v.envelope, 12567);
    UpdateEnvelope(&v);
    EXPECT_EQ(v.envelope, 0);
    EXPECT_EQ(v.state, kVoiceReleased);  // this slice's gain was not yet 0
    UpdateEnvelope(&v);
    EXPECT_EQ(v.state, kVoiceFree);
}

class WaveRingTest : public HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        host::headless::ResetAudio();
        saved = GetDigitalOutputSettings();
        savedRing = GetWaveRingSettings();
        SetDigitalOutputSettings(DigitalOutputSettings{11025u << 16, 16, 0, 127, 4, 0, 0});
        SetWaveRingSettings(WaveRingSettings{1, 100, 3});
        SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
    }
    void TearDown() override {
        CloseWaveOutput();
        SetConfiguredDeviceName(kDeviceWaveOut, "");
        SetDigitalOutputSettings(saved);
        SetWaveRingSettings(savedRing);
        host::headless::ResetAudio();
        HandleLeakTest::TearDown();
    }
    DigitalOutputSettings saved{};
    WaveRingSettings savedRing{};
};

TEST_F(WaveRingTest, ABufferReturnedOutOfOrderRefillsTheSkippedOnesFirst) {
    ASSERT_TRUE(OpenWaveOutput());
    EXPECT_TRUE(DigitalOutputDrivesSequencer());
    const int32_t bytes = WaveBufferBytes(GetWaveOutputFormat());
    EXPECT_EQ(bytes, (22050 / 10 + 7) / 8 * 8);  // 11025 Hz 16-bit mono, 100 ms
    EXPECT_EQ(host::headless::QueuedAudioBuffers(), 3u);
    // The host plays 1 before 0: 0 is filled first, then 1; the queue is then 2, 0, 1.
    ASSERT_TRUE(host::headless::CompleteAudioBuffer(1));
    EXPECT_EQ(host::headless::QueuedAudioBuffers(), 4u);
    ASSERT_TRUE(host::headless::CompleteAudioBuffer(-1));  // 0, queued before the refills
    ASSERT_TRUE(host::headless::CompleteAudioBuffer(-1));  // 2
    ASSERT_TRUE(host::headless::CompleteAudioBuffer(-1));  // 0 refilled
    EXPECT_EQ(host::headless::CompletedAudioBuffers(), (std::vector<int32_t>{1, 0, 2, 0}));
    EXPECT_EQ(host::headless::CapturedAudio().size(), static_cast<size_t>(4 * bytes));
    EXPECT_TRUE(CloseWaveOutput());
    EXPECT_FALSE(host::headless::AudioOpen());
    EXPECT_FALSE(DigitalOutputDrivesSequencer());
}

TEST_F(WaveRingTest, TimerModeMixesAheadOfTheDeviceAndRestartsAStalledRing) {
    SetWaveRingSettings(WaveRingSettings{0, 100, 2});
    host::headless::UseVirtualClock(0);  // the refill task runs only when called here
    ASSERT_TRUE(OpenWaveOutput());
    EXPECT_FALSE(DigitalOutputDrivesSequencer());
    const int32_t bytes = WaveBufferBytes(GetWaveOutputFormat());
    Handle s = MakeSample16(std::vector<int16_t>(64, 1000), 11025);
    {
        MixerLock lock;
        *GetVoice(0) = Playing(s, 63, 32);
    }
    // The device plays 40 bytes: the refill mixes from the ring's start up to there.
    EXPECT_EQ(host::headless::PlayAudioBytes(40), 40u);
    WaveTimerRefill();
    // The buffer done goes back as the refill left it, so its first 40 bytes now sound.
    EXPECT_EQ(host::headless::PlayAudioBytes(static_cast<size_t>(bytes)), static_cast<size_t>(bytes));
    std::vector<int16_t> played = Pcm16(host::headless::CapturedAudio());
    EXPECT_EQ(played[0], 0);
    ASSERT_TRUE(host::headless::CompleteAudioBuffer());  // buffer 1, still silent
    ASSERT_TRUE(host::headless::CompleteAudioBuffer());  // buffer 0 again, with the mixed start
    played = Pcm16(host::headless::CapturedAudio());
    const size_t again = static_cast<size_t>(bytes);  // frames of 2 bytes: buffer 0's second pass
    EXPECT_EQ(played[again], (1000 * 32767) >> 15);
    EXPECT_EQ(played[again + 19], (1000 * 32767) >> 15);
    EXPECT_EQ(played[again + 20], 0);
    // A position that stops moving: once the refills have caught up with it, the fourth that finds
    // it where it was starts the ring again from its start.
    for (int i = 0; i < 20; i++) WaveTimerRefill();
    EXPECT_EQ(host::headless::Audio().position(), 0u);
    EXPECT_EQ(host::headless::QueuedAudioBuffers(), 2u);
    EXPECT_TRUE(CloseWaveOutput());
    host::headless::UseRealClock();
    DisposeHandle(s);
}

TEST_F(WaveRingTest, RingSettingsAreClampedAndNoDeviceMeansSilence) {
    SetWaveRingSettings(WaveRingSettings{1, 0, 40});
    EXPECT_EQ(GetWaveRingSettings().bufferCount, 3);
    EXPECT_EQ(GetWaveRingSettings().bufferMillis, 20);
    SetWaveRingSettings(WaveRingSettings{1, 1000000, -2});
    EXPECT_EQ(GetWaveRingSettings().bufferCount, 2);
    EXPECT_EQ(GetWaveRingSettings().bufferMillis, 2000);
    SetDigitalOutputSettings(DigitalOutputSettings{100, 12, 3, 500, 99, 7, -4});
    const DigitalOutputSettings d = GetDigitalOutputSettings();
    EXPECT_EQ(d.rate, 44100u << 16);
    EXPECT_EQ(d.bits, 16);
    EXPECT_EQ(d.voices, 32);
    EXPECT_EQ(d.volume, 127);
    host::headless::SetAudioDevices(0);
    ASSERT_TRUE(OpenWaveOutput());
    EXPECT_FALSE(host::headless::AudioOpen());
    EXPECT_FALSE(DigitalOutputDrivesSequencer());  // the sequencer task keeps the time
    EXPECT_TRUE(CloseWaveOutput());
}

TEST_F(WaveRingTest, FormatCodesFollowTheDevice) {
    host::headless::SetAudioDevices(1, host::kAudio22kMono8);
    EXPECT_TRUE(TestWaveFormat(0x1200));
    EXPECT_FALSE(TestWaveFormat(0x5200));  // stereo
    EXPECT_FALSE(TestWaveFormat(0x1400));  // 16-bit
    EXPECT_TRUE(TestWaveFormat(0x0200));   // 8-bit at any rate
    EXPECT_TRUE(TestWaveFormat(0x1000));   // 22 kHz at any depth
    EXPECT_FALSE(TestWaveFormat(0x4000));  // stereo at all
    EXPECT_FALSE(TestWaveFormat(0x0010));  // an input code: no wave input
    host::headless::SetAudioDevices(1);
    EXPECT_TRUE(TestWaveFormat(0x6400));
}

}  // namespace
