// A part rendered to WAV and AIFF files through the digital synthesizer: the headers and sizes, the
// files as sox reads them against what the same part plays into the headless capture, a render
// stopped half-way, and one whose music cannot start.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../sound/SynthPartFixture.h"
#include "audiorender.h"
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
#include "toolbox/memory/ByteStream.h"

using namespace testsupport;

namespace {

// The rate is 16.16 fixed point with whole hertz in the high half. 44100 << 16 is 2,890,137,600,
// which fits an unsigned 32-bit value but not a signed one, so hz has to stay unsigned and below
// 65536.
RenderFormat Format(uint32_t hz, int16_t bits, bool stereo) { return RenderFormat{hz << 16, bits, stereo, 127}; }

TEST(RenderSizes, BuffersHoldWholeFramesAndEstimatesDoNotOverflow) {
    struct Case {
        uint32_t hz;
        int16_t bits;
        bool stereo;
        int32_t align, buffer;
    };
    // Half a second each, cut to whole frames where bits x channels x rate / 16 would split one.
    const Case cases[] = {
        {44100, 16, true, 4, 88200}, {22050, 16, true, 4, 44100}, {11025, 16, true, 4, 22048},
        {11025, 16, false, 2, 11024}, {22050, 8, false, 1, 11025}, {11025, 8, true, 2, 11024},
    };
    for (const Case& c : cases) {
        const RenderFormat f = Format(c.hz, c.bits, c.stereo);
        EXPECT_EQ(RenderBlockAlign(f), c.align) << c.hz << "/" << c.bits << "/" << c.stereo;
        EXPECT_EQ(RenderBufferBytes(f), c.buffer) << c.hz << "/" << c.bits << "/" << c.stereo;
        // At 11025 Hz, 16-bit stereo, half a second is 22050 bytes, which would end in the middle
        // of a 4-byte frame; the multiple of 4 below it is 22048. At 22050 Hz, 8-bit mono, a frame
        // is one byte, so the odd 11025 stands.
        EXPECT_EQ(RenderBufferBytes(f) % c.align, 0);
    }
    // Twenty minutes at 60 a minute, 44.1 kHz stereo: beyond 32 bits in the middle of the formula.
    const int32_t ticks = 1200 * 96;
    // Beats x 60 x rate / tempo gives the frames: 1200 beats make 52,920,000, a tail of one second
    // adds 44100, and 4 bytes a frame bring the total to 211,856,400. The product before the
    // division by the tempo is 3,175,200,000, hence the 64-bit start.
    const int64_t expected = (int64_t{ticks} * 60 / 96 * 44100 / 60 + 16 * 44100 / 16) * 4;
    EXPECT_EQ(EstimateRenderBytes(ticks, 60, Format(44100, 16, true)), expected);
    EXPECT_GT(int64_t{ticks} * 60 / 96 * 44100, int64_t{1} << 31);
    // A tempo of 0 has to count as 1 instead of dividing by zero. One beat then lasts 60 seconds,
    // 661500 frames, and the 8-bit tail is half a second, 5512 frames after truncation.
    EXPECT_EQ(EstimateRenderBytes(96, 0, Format(11025, 8, false)), 60 * 11025 / 1 + 8 * 11025 / 16);
}

TEST(RenderSizes, HeadersCarryTheFormatAndLengths) {
    OrvoWriter wav;
    BuildRenderHeader(kRenderWav, Format(44100, 16, true), 1000, &wav);
    ASSERT_EQ(wav.bytes().size(), 44u);
    OrvoReader w(wav.bytes().data(), wav.bytes().size());
    w.skip(4);
    // The RIFF length leaves out its own 8 bytes of tag and length, so it is the 1000 data bytes
    // plus 36 of the 44 header bytes.
    EXPECT_EQ(w.u32le(), 1036u);
    w.skip(12);
    EXPECT_EQ(w.u16le(), 1);
    EXPECT_EQ(w.u16le(), 2);
    EXPECT_EQ(w.u32le(), 44100u);
    EXPECT_EQ(w.u32le(), 176400u);
    EXPECT_EQ(w.u16le(), 4);
    EXPECT_EQ(w.u16le(), 16);
    w.skip(4);
    EXPECT_EQ(w.u32le(), 1000u);

    // An odd AIFF data chunk: the pad byte counts in the file's length only.
    OrvoWriter aiff;
    BuildRenderHeader(kRenderAiff, Format(22050, 8, false), 11025, &aiff);
    ASSERT_EQ(aiff.bytes().size(), 54u);
    const uint8_t* a = aiff.bytes().data();
    OrvoReader r(a, aiff.bytes().size());
    r.skip(4);
    // 11025 one-byte frames are odd, so the FORM length counts 11026: 54 - 8 + 11026 = 11072. The
    // sound chunk's own length, read last, is 11025 plus its 8 bytes of offset and block size,
    // without the pad.
    EXPECT_EQ(r.u32(), 54u - 8 + 11026);
    r.skip(12);
    EXPECT_EQ(r.u16(), 1);
    EXPECT_EQ(r.u32(), 11025u);
    EXPECT_EQ(r.u16(), 8);
    // An 80-bit extended number: exponent 0x400D less the bias 16383 is 14, and the mantissa's top
    // word 0xAC44 is 44100, scaled by 2^(14 - 15) to 22050.
    const std::array<uint8_t, 10> rate = {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(a + 28, rate.data(), rate.size()));
    r.skip(14);
    EXPECT_EQ(r.u32(), 11033u);
}

TEST(RenderSizes, ClippingCountsSamplesAtFullScale) {
    const int16_t wide[] = {0, 32767, -32768, 12, -32767};
    // The result is in bytes, not samples: 32767 and -32768 are two samples of two bytes, 4. The
    // neighbour -32767 does not count, nor do 1 and 254 in the 8-bit case.
    EXPECT_EQ(CountClippedBytes(reinterpret_cast<const uint8_t*>(wide), sizeof wide, 16), 4);
    const uint8_t narrow[] = {0, 255, 128, 1, 254};
    EXPECT_EQ(CountClippedBytes(narrow, sizeof narrow, 8), 2);
}

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// or cut off a header.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t b[65536];
        for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) bytes.insert(bytes.end(), b, b + n);
        std::fclose(f);
    }
    return bytes;
}

std::string Shell(const std::string& command) {
    std::string out;
    // Standard error is folded into the output because sox prints its stat report there. A failed
    // command thus returns its error text, which atoi usually turns into 0 and so fails the
    // comparison.
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char b[512];
        while (std::fgets(b, sizeof b, p)) out += b;
        pclose(p);
    }
    return out;
}

bool HaveSox() { return std::system("command -v sox >/dev/null 2>&1 && command -v soxi >/dev/null 2>&1") == 0; }

// A line of `sox FILE -n stat`, such as "Maximum amplitude".
double SoxStat(const std::string& path, const char* name) {
    const std::string out = Shell("sox '" + path + "' -n stat");
    const size_t at = out.find(name);
    // -1 can't be a real amplitude, so a missing line fails the lower bound or the near comparison
    // of the caller.
    if (at == std::string::npos) return -1;
    return std::atof(out.c_str() + out.find(':', at) + 1);
}

// Peak of 16-bit frames as a fraction of full scale.
double Peak16(const std::vector<uint8_t>& pcm, size_t from) {
    int peak = 0;
    // from is a byte offset, and a last odd byte is ignored. Samples are read in the host's byte
    // order, which suits WAV data on a little-endian machine. Widening to int before abs lets
    // -32768 count as 32768, a peak of exactly 1.0.
    for (size_t i = from; i + 1 < pcm.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, pcm.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak / 32768.0;
}

class AudioRenderTest : public SynthPartTest {
protected:
    void SetUp() override {
        SynthPartTest::SetUp();
        // The inherited SetUp can leave part null; the lines below would dereference it.
        if (!part) return;
        // The render plays it through the synthesizer all the same.
        GetAllocatedInstrument(part, 0)->outputKind = kOutputMidi1;
        (**part).loop = 1;
        // Four notes of 96 ticks fill one measure of 384 ticks, two seconds at 120 a minute. The
        // durations expected in the tests rest on this.
        SetStaff(staff, "C4/96@100 E4/96@100 G4/96@100 C6/96@100");
        (**part).usedMeasures = 1;
    }
    std::string Path(const char* name) const { return folder.path() + name; }
    // The same part played to the headless capture device at the settings' format.
    std::vector<uint8_t> Capture() {
        host::headless::ClearCapturedAudio();
        EXPECT_TRUE(StartPartPlayback(part, kPlayStatePlaying));
        // Playback moves on only as buffers are completed, and 200 bounds the loop if the part
        // never ends. The caller clears the part's loop flag first. Ten more buffers afterwards
        // let the tail of the last notes reach the capture.
        for (int buffers = 0; buffers < 200 && !IsPlaybackEnded(); buffers++) host::headless::CompleteAudioBuffer();
        for (int i = 0; i < 10; i++) host::headless::CompleteAudioBuffer();
        PlaybackIdle();
        return host::headless::CapturedAudio();
    }
};

TEST_F(AudioRenderTest, EveryFormatRendersTheWholePartAndRestoresWhatItChanged) {
    ScopedAlertRecorder alerts;
    struct Case {
        const char* name;
        int16_t kind;
        uint32_t hz;
        int16_t bits;
        bool stereo;
    };
    const Case cases[] = {
        {"A44S16.WAV", kRenderWav, 44100, 16, true},  {"A22M8.WAV", kRenderWav, 22050, 8, false},
        {"A11M16.WAV", kRenderWav, 11025, 16, false}, {"A11S8.AIF", kRenderAiff, 11025, 8, true},
        {"A22M8.AIF", kRenderAiff, 22050, 8, false},  {"A22S16.AIF", kRenderAiff, 22050, 16, true},
    };
    const bool sox = HaveSox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderFormat f = Format(c.hz, c.bits, c.stereo);
        // Only a bare name is passed, so the file lands in the current folder, which has to be the
        // one Path() reads from.
        ASSERT_EQ(RenderPartToFile(part, c.name, c.kind, f, nullptr, nullptr), kRenderDone);
        const std::vector<uint8_t> file = ReadBytes(Path(c.name));
        const size_t header = static_cast<size_t>(RenderHeaderBytes(c.kind));
        ASSERT_GT(file.size(), header);
        const size_t data = file.size() - header - ((file.size() - header) & 1);
        EXPECT_EQ(data % static_cast<size_t>(RenderBlockAlign(f)), 0u);
        // Four quarter notes at 120 a minute, then at most one buffer more.
        const double seconds = static_cast<double>(data) / RenderBlockAlign(f) / c.hz;
        // The floor is a little under two seconds because buffers are cut to whole frames: at
        // 11025 Hz, 16-bit mono, 11024 bytes are 5512 frames, and four such buffers last 1.9998
        // seconds.
        EXPECT_GE(seconds, 1.99);
        EXPECT_LE(seconds, 2.6);
        if (sox) {
            EXPECT_EQ(std::atoi(Shell("soxi -r " + Path(c.name)).c_str()), static_cast<int>(c.hz));
            EXPECT_EQ(std::atoi(Shell("soxi -c " + Path(c.name)).c_str()), c.stereo ? 2 : 1);
            EXPECT_EQ(std::atoi(Shell("soxi -b " + Path(c.name)).c_str()), c.bits);
            EXPECT_EQ(std::atol(Shell("soxi -s " + Path(c.name)).c_str()),
                      static_cast<long>(data / static_cast<size_t>(RenderBlockAlign(f))));
            // The two bounds tell a sounding file from a silent one and from one that reaches full
            // scale.
            EXPECT_GT(SoxStat(Path(c.name), "Maximum amplitude"), 0.05);
            EXPECT_LT(SoxStat(Path(c.name), "Maximum amplitude"), 0.999);
        }
    }
    // The streamed text is evaluated only when the check fails, so index 0 is never taken from an
    // empty list.
    EXPECT_TRUE(alerts.texts().empty()) << alerts.texts()[0];
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    EXPECT_EQ(GetDigitalOutputSettings().rate, 22050u << 16);
    EXPECT_EQ(GetDigitalOutputSettings().voices, 8);
    // SetUp chose MIDI output and loop 1. The files above still carry digital sound and stop
    // within 2.6 seconds, so the render has to override both and put them back.
    EXPECT_EQ(GetAllocatedInstrument(part, 0)->outputKind, kOutputMidi1);
    EXPECT_EQ((**part).loop, 1);
    EXPECT_FALSE(host::headless::AudioOpen());
}

TEST_F(AudioRenderTest, TheFileSoundsAsThePartPlaysToTheDevice) {
    ScopedAlertRecorder alerts;
    // Playing to the device follows the instrument's own output, unlike a render, so it must be
    // digital here for the capture to hold any sound.
    GetAllocatedInstrument(part, 0)->outputKind = kOutputDigital;
    (**part).loop = 0;
    const std::vector<uint8_t> played = Capture();
    ASSERT_GT(played.size(), 0u);
    ASSERT_EQ(RenderPartToFile(part, "SAME.WAV", kRenderWav, Format(22050, 16, true), nullptr, nullptr),
              kRenderDone);
    const std::vector<uint8_t> file = ReadBytes(Path("SAME.WAV"));
    ASSERT_GT(file.size(), 44u);
    const std::vector<uint8_t> rendered(file.begin() + 44, file.end());
    // The same notes through the same voices: the same peak, the same sounding length.
    const double peak = Peak16(rendered, 0);
    EXPECT_NEAR(peak, Peak16(played, 0), 0.02);
    // Measures from the first to the last sample louder than 300, so silence before and after does
    // not count. The bytes are divided by 4 per frame and 22050 frames a second: 88200 bytes apart
    // is one second. With nothing that loud, last stays 0 and the result is 0.
    auto sounding = [](const std::vector<uint8_t>& pcm) {
        size_t first = pcm.size(), last = 0;
        for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
            int16_t v;
            std::memcpy(&v, pcm.data() + i, 2);
            if (std::abs(static_cast<int>(v)) > 300) {
                first = std::min(first, i);
                last = i;
            }
        }
        return last > first ? static_cast<double>(last - first) / 4 / 22050 : 0.0;
    };
    EXPECT_NEAR(sounding(rendered), sounding(played), 0.03);
    if (HaveSox()) {
        EXPECT_NEAR(SoxStat(Path("SAME.WAV"), "Maximum amplitude"), peak, 0.002);
    }
    EXPECT_TRUE(alerts.texts().empty()) << alerts.texts()[0];
}

TEST_F(AudioRenderTest, AStoppedRenderLeavesAValidFileOfWhatWasRendered) {
    ScopedAlertRecorder alerts;
    int steps = 0;
    // Returning false asks the render to stop. The counter reaches 1 on the first call, and 1 < 1
    // is false, so exactly one buffer is written.
    auto stopAfterOne = [](const RenderProgress& p, void* data) {
        EXPECT_GT(p.estimated, 0);
        return ++*static_cast<int*>(data) < 1;
    };
    ASSERT_EQ(RenderPartToFile(part, "HALF.AIF", kRenderAiff, Format(22050, 8, false), stopAfterOne, &steps),
              kRenderStopped);
    EXPECT_EQ(steps, 1);
    const std::vector<uint8_t> file = ReadBytes(Path("HALF.AIF"));
    // One odd buffer of 11025 bytes, its pad byte, and lengths that say so.
    ASSERT_EQ(file.size(), 54u + 11025 + 1);
    OrvoReader r(file.data(), file.size());
    r.skip(4);
    EXPECT_EQ(r.u32(), file.size() - 8);
    // Moves from byte 8 to byte 22, the frame count in the COMM chunk; 11025 bytes of 8-bit mono
    // are as many frames.
    r.skip(14);
    EXPECT_EQ(r.u32(), 11025u);
    if (HaveSox()) {
        EXPECT_EQ(std::atol(Shell("soxi -s " + Path("HALF.AIF")).c_str()), 11025);
    }
    EXPECT_TRUE(alerts.texts().empty()) << alerts.texts()[0];
}

TEST_F(AudioRenderTest, ANarrowSelectionRendersToTheEndOfTheUsedMeasures) {
    EXPECT_EQ(RenderDurationTicks(part), 384);
    (**part).playMode = kPlayModeSelection;
    (**part).selection.startX = (**part).selection.endX = 0;
    // A selection of no width is not rendered as zero ticks: it runs to the end of the used
    // measures, one tick short of the full 384.
    EXPECT_EQ(RenderDurationTicks(part), 383);
}

TEST_F(AudioRenderTest, FreeSpaceIsCountedInSixtyFourBits) {
    uint64_t bytes = 0;
    ASSERT_TRUE(GetCurrentFolderFreeBytes(&bytes));
    // A 32-bit count would wrap at 4 GiB: 5 GiB free would read as 1 GiB, far outside the
    // tolerance of 64 MiB.
    const uint64_t expected = std::filesystem::space(folder.path()).available;
    // Other writers share the disk: near, not equal.
    EXPECT_NEAR(static_cast<double>(bytes), static_cast<double>(expected), 64.0 * 1024 * 1024);
}

class AudioRenderWithoutBaseTest : public AudioRenderTest {
protected:
    void SetUp() override {
        // Set before the inherited SetUp, the last moment at which it can affect what that
        // prepares.
        withBase = false;
        AudioRenderTest::SetUp();
    }
};

TEST_F(AudioRenderWithoutBaseTest, ARenderWhoseMusicCannotStartLeavesNoFile) {
    ScopedAlertRecorder alerts;
    EXPECT_EQ(RenderPartToFile(part, "NONE.WAV", kRenderWav, Format(44100, 16, true), nullptr, nullptr),
              kRenderCantStart);
    EXPECT_FALSE(std::filesystem::exists(Path("NONE.WAV")));
    ASSERT_FALSE(alerts.texts().empty());
    EXPECT_NE(alerts.texts().back().find("Can't init the music."), std::string::npos);
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    // The render asked for 44100 Hz, so finding 22050 here shows that the settings are put back on
    // the failing path too.
    EXPECT_EQ(GetDigitalOutputSettings().rate, 22050u << 16);
    EXPECT_EQ(GetAllocatedInstrument(part, 0)->outputKind, kOutputMidi1);
    EXPECT_EQ((**part).loop, 1);
    // Nothing left in the folder: no temporary file either.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) entries += !e.is_directory();
    EXPECT_EQ(entries, 0);
}

}  // namespace
