// A whole score played through the digital synthesizer into the headless capture device, and
// measured; and a release while the audio thread mixes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "SynthPartFixture.h"
#include "bripobj.h"
#include "host/headless/audio.h"
#include "playbackhooks.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/PartFixtures.h"
#include "tests/support/StaffText.h"
#include "tests/support/ToolboxReset.h"
#include "waveout.h"

using namespace testsupport;

namespace {

constexpr uint32_t kRate = kSynthRate;

// Frames of 16-bit stereo as left and right together.
struct Pcm {
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / 2; }
    int Peak(size_t from, size_t to) const {
        int peak = 0;
        for (size_t i = from * 2; i < std::min(to, frames()) * 2; i++) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }
};

void WriteWav(const char* path, const std::vector<uint8_t>& pcm) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(static_cast<uint32_t>(36 + pcm.size()));
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16), u16(1), u16(2), u32(kRate), u32(kRate * 4), u16(4), u16(16);
    std::fwrite("data", 1, 4, f);
    u32(static_cast<uint32_t>(pcm.size()));
    std::fwrite(pcm.data(), 1, pcm.size(), f);
    std::fclose(f);
}

class RenderTest : public SynthPartTest {};

TEST_F(RenderTest, AScorePlaysThroughTheSynthesizerIntoTheCapture) {
    ScopedAlertRecorder alerts;
    SetStaff(staff, "C4/96@100 E4/96@100 G4/96@100 C6/96@100");
    (**part).usedMeasures = 1;
    ASSERT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
    EXPECT_TRUE(DigitalOutputDrivesSequencer());
    // The host plays one buffer after another; each one done is mixed again, stepping the sequencer.
    int buffers = 0;
    for (; buffers < 200 && !IsPlaybackEnded(); buffers++) ASSERT_TRUE(host::headless::CompleteAudioBuffer());
    EXPECT_TRUE(IsPlaybackEnded());
    for (int i = 0; i < 10; i++) host::headless::CompleteAudioBuffer();
    PlaybackIdle();
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    EXPECT_FALSE(host::headless::AudioOpen());
    EXPECT_TRUE(alerts.texts().empty()) << alerts.texts()[0];

    const std::vector<uint8_t> bytes = host::headless::CapturedAudio();
    if (const char* path = std::getenv("BRIVANE_RENDER_WAV")) WriteWav(path, bytes);
    Pcm pcm{std::vector<int16_t>(bytes.size() / 2)};
    std::memcpy(pcm.samples.data(), bytes.data(), pcm.samples.size() * 2);
    // Three buffers of silence went out before the first note: the music starts after them.
    const size_t lead = 3 * kRate / 10;
    EXPECT_EQ(pcm.Peak(0, lead), 0);
    // Four quarter notes at 120 a minute: each half second sounds, none clips.
    for (int q = 0; q < 4; q++) {
        const size_t from = lead + q * kRate / 2 + kRate / 20, to = lead + (q + 1) * kRate / 2 - kRate / 20;
        EXPECT_GT(pcm.Peak(from, to), 3000) << "quarter " << q;
        EXPECT_LT(pcm.Peak(from, to), 32767) << "quarter " << q;
    }
    // The last note plays its sample out after its note-off; then silence to the end.
    const size_t end = lead + 2 * kRate;
    EXPECT_EQ(pcm.Peak(end + kRate / 5, pcm.frames()), 0);
    EXPECT_GT(pcm.frames(), end + kRate / 5);
    // The sequencer followed the audio: 2 s of music took 2 s of buffers (and the slice's rounding).
    EXPECT_NEAR(buffers, 20, 1);
}

TEST_F(RenderTest, StoppingWhileTheAudioThreadMixesFreesNothingUnderIt) {
    ScopedAlertRecorder alerts;
    std::string text;
    for (int m = 0; m < 8; m++) text += "C4/96+ E4/96+ G4/96 C5/96 D5/96 G4/96 ";
    SetStaff(staff, text);
    (**part).usedMeasures = 6;
    SetSequencerLoop(true);
    for (int round = 0; round < 5; round++) {
        host::headless::ClearCapturedAudio();
        host::headless::SetAudioFreeRunning(true);
        ASSERT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (host::headless::CapturedAudio().size() < 200000 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The release frees the converted samples while buffers are still being mixed.
        StopPlayback();
        host::headless::SetAudioFreeRunning(false);
        EXPECT_FALSE(host::headless::AudioOpen());
        EXPECT_GT(host::headless::CapturedAudio().size(), 0u);
    }
    SetSequencerLoop(false);
    EXPECT_TRUE(alerts.texts().empty());
}

}  // namespace

namespace {

// A new format while a score plays: the output reopens in it and the score plays on to its end;
// the volume alone leaves the output as it is.
TEST_F(RenderTest, ChangedSettingsReopenTheOutputWhilePlaying) {
    ScopedAlertRecorder alerts;
    SetStaff(staff, "C4/96@100 E4/96@100");
    (**part).usedMeasures = 1;
    ASSERT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
    for (int i = 0; i < 3; i++) ASSERT_TRUE(host::headless::CompleteAudioBuffer());
    // The stream's position counts from its opening.
    const uint64_t played = host::CurrentAudioOut()->position();
    ASSERT_GT(played, 0u);
    ApplyDigitalSettings(kRate << 16, 16, 1, 60, 8, 1, 0);
    EXPECT_EQ(host::CurrentAudioOut()->position(), played);
    ApplyDigitalSettings(11025u << 16, 8, 0, 60, 8, 1, 0);
    ASSERT_TRUE(host::headless::AudioOpen());
    EXPECT_EQ(host::CurrentAudioOut()->position(), 0u);
    const host::AudioFormat f = host::headless::AudioOpenFormat();
    EXPECT_EQ(f.rate, 11025u);
    EXPECT_EQ(f.bits, 8);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(GetPlayState(), kPlayStatePlaying);
    for (int buffers = 0; buffers < 200 && !IsPlaybackEnded(); buffers++)
        ASSERT_TRUE(host::headless::CompleteAudioBuffer());
    EXPECT_TRUE(IsPlaybackEnded());
    EXPECT_TRUE(alerts.texts().empty()) << alerts.texts()[0];
}

}  // namespace
