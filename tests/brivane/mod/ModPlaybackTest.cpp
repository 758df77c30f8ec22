// A module's instruments play their own samples through the digital synthesizer: the program folder
// has no sample base to take a sound from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "../sound/SynthPartFixture.h"
#include "briioelt.h"
#include "briiomod.h"
#include "host/headless/audio.h"
#include "measures.h"
#include "playbackhooks.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "tests/brivane/mod/ModBuilder.h"
#include "tests/support/AlertRecorder.h"

namespace {

class ModPlaybackTest : public testsupport::SynthPartTest {
protected:
    void SetUp() override {
        // Cleared before the base SetUp is called, so the flag already holds while the fixture
        // prepares itself.
        withBase = false;
        SynthPartTest::SetUp();
    }
};

TEST_F(ModPlaybackTest, TheModulesSamplesSoundWithoutASampleBase) {
    testsupport::ScopedAlertRecorder alerts;
    modtest::ModBuilder b("M.K.", 4);
    b.sample(1) = {"Saw", 128, 0, 64, 0, 128};  // the builder's ramp, looping: a sawtooth
    b.note(0, 0, 0, 1, 428);
    const modtest::Bytes bytes = b.build();
    ASSERT_TRUE(OpenDataMemory(bytes.data(), bytes.size()));
    ASSERT_TRUE(ReadModFile(doc));
    CloseDataFile();
    // The import leaves its result as the document's current part, so the handle is taken only
    // after ReadModFile succeeds.
    PartHandle imported = doc->currentPart;
    UpdateMeasureCount(imported, true);

    // Drops earlier output, so the peak measured below comes from this playback alone.
    host::headless::ClearCapturedAudio();
    ASSERT_TRUE(StartPartPlayback(imported, kPlayStatePlaying));
    // The test completes each audio buffer itself; the limit of 40 ends the loop even if playback
    // never reports its end.
    for (int buffers = 0; buffers < 40 && !IsPlaybackEnded(); buffers++) host::headless::CompleteAudioBuffer();
    PlaybackIdle();
    const std::vector<uint8_t> pcm = host::headless::CapturedAudio();
    int peak = 0;
    // Two bytes make one sample, and an odd last byte is skipped: 5 bytes give reads at 0 and 2.
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, pcm.data() + i, 2);
        // As an int, -32768 has the magnitude 32768, which int16_t cannot hold.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 1000);
    EXPECT_TRUE(alerts.alerts().empty());
}

}  // namespace
