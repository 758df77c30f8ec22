// Sample forms: conversions, packing round trips and headers from outside.
#include <gtest/gtest.h>

#include <algorithm>

#include "SampleFixtures.h"
#include "scvtdgit.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleLeakTest.h"

using namespace testsupport;

namespace {

// A passing test disposes the source and each result separately, since conversions hand back new
// handles and the base fixture looks for handles left over.
class SampleFormatTest : public HandleLeakTest {};

// The whole block, header and spare bytes included, so comparing two results also compares the
// loop, the keys and the tail.
std::vector<uint8_t> Bytes(Handle h) { return {*h, *h + GetHandleSize(h)}; }

TEST_F(SampleFormatTest, OwnFormIsAnExactCopy) {
    Handle s = MakeSample16(Sine(100, 9000, 17), 22050, 60, 10, 50);
    Handle c = CvtBuffDugit(s, 16, 22050u << 16, kSamplePlain);
    ASSERT_TRUE(c);
    // Even when nothing needs converting the result is a second handle, which is why both are
    // disposed below.
    EXPECT_NE(c, s);
    EXPECT_EQ(Bytes(c), Bytes(s));
    DisposeHandle(c);
    DisposeHandle(s);
}

TEST_F(SampleFormatTest, DepthsMapBothWays) {
    Handle s8 = MakeSample8({0, 1, 127, 128, 129, 255}, 11025);
    Handle s16 = CvtBuffDugit(s8, 16, 11025u << 16, kSamplePlain);
    ASSERT_TRUE(s16);
    // A byte v becomes (v - 128) x 256: 0 gives -32768, 127 gives -256 and 255 gives 32512. The
    // low byte is always zero, so the way back to 8 bits loses nothing.
    EXPECT_EQ(Frames16(s16), (std::vector<int16_t>{-32768, -32512, -256, 0, 256, 32512}));
    EXPECT_EQ(GetHandleSize(s16), 6 * 2 + kSampleOverhead);
    Handle back = CvtBuffDugit(s16, 8, 11025u << 16, kSamplePlain);
    ASSERT_TRUE(back);
    EXPECT_EQ(Bytes(back), Bytes(s8));
    for (Handle h : {s8, s16, back}) DisposeHandle(h);
}

TEST_F(SampleFormatTest, ResamplingScalesFramesLoopsAndKeepsTheLoopFraction) {
    std::vector<int16_t> ramp(40);
    // Steps of 256 make interpolated values easy to predict: half a frame is worth 128.
    for (int i = 0; i < 40; i++) ramp[i] = static_cast<int16_t>(i * 256);
    struct Case {
        uint32_t to;
        int32_t frames, loopStart, loopEnd, fraction;
    } cases[] = {
        {44100, 80, 20, 60, 0},  // length 20 doubles: 40 frames exactly
        {32000, 58, 14, 43, 6},  // 20 x 1.4512 = 29.02 frames: 0.02 x 256 = 6 in the top byte
        {11025, 20, 5, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Handle s = MakeSample16(ramp, 22050, 60, 10, 30);
        Handle r = CvtBuffDugit(s, 16, c.to << 16, kSamplePlain);
        ASSERT_TRUE(r);
        SampleHeader h = HeaderOf(r);
        EXPECT_EQ(h.frameCount, c.frames);
        EXPECT_EQ(h.rate, c.to << 16);
        // The top byte of loopEnd holds the fraction of the loop length, so the frame has to be
        // read through SampleLoopEndFrame. For 32000 Hz the raw field is 6 x 2^24 + 43, not 43.
        EXPECT_EQ(SampleLoopEndFrame(h), c.loopEnd);
        EXPECT_EQ(h.loopStart, c.loopStart);
        EXPECT_EQ(static_cast<uint32_t>(h.loopEnd) >> 24, static_cast<uint32_t>(c.fraction));
        EXPECT_TRUE(IsSampleValid(r));
        if (c.to == 44100) {
            std::vector<int16_t> f = Frames16(r);
            EXPECT_EQ(f[0], 0);
            EXPECT_EQ(f[1], 128);  // half way between frames 0 and 1
            // Frame 79 falls at source frame 39.5, which has no right-hand neighbour, so it
            // repeats frame 39.
            EXPECT_EQ(f[79], 39 * 256);  // the last frame is not pulled towards the spare bytes
        }
        DisposeHandle(r);
        DisposeHandle(s);
    }
}

TEST_F(SampleFormatTest, HalfRateStoresEveryOtherFrameAndKeepsAnEvenCount) {
    Handle s = MakeSample16({100, 200, 300, 400, 500}, 22050);
    Handle p = PackSample(s, kSampleHalfRate);
    ASSERT_TRUE(p);
    EXPECT_EQ(HeaderOf(p).formatFlags, kSampleHalfRate);
    // Five frames are stored as 100, 300 and 500, and three stored frames stand for six, so the
    // count rises from 5 to 6 and stays 6 after unpacking.
    EXPECT_EQ(HeaderOf(p).frameCount, 6);
    EXPECT_EQ(GetHandleSize(p), kSampleOverhead + 2 * 3);
    EXPECT_EQ(Frames16(p).size(), 3u);
    EXPECT_TRUE(IsSampleValid(p));
    Handle u = UnpackSample(p);
    ASSERT_TRUE(u);
    EXPECT_EQ(HeaderOf(u).formatFlags, kSamplePlain);
    // The frames between are rebuilt from their neighbours; the last fades to half.
    EXPECT_EQ(Frames16(u), (std::vector<int16_t>{100, 200, 300, 400, 500, 250}));
    for (Handle h : {s, p, u}) DisposeHandle(h);

    std::vector<int16_t> slow = Sine(64, 8000, 64);
    s = MakeSample16(slow, 22050);
    p = PackSample(s, kSampleHalfRate);
    u = UnpackSample(p);
    ASSERT_TRUE(u);
    std::vector<int16_t> f = Frames16(u);
    ASSERT_EQ(f.size(), 64u);
    // The last two frames are left out because the final one has no right neighbour and fades to
    // half.
    for (int i = 0; i < 62; i++) EXPECT_NEAR(f[i], slow[i], 60) << i;
    for (Handle h : {s, p, u}) DisposeHandle(h);
}

TEST_F(SampleFormatTest, DeltaTablesRiseForEveryLargestStep) {
    uint16_t t[128];
    // Small steps are tried one by one and larger ones in strides of 97; 2000 + 655 x 97 lands
    // exactly on 65535, the widest jump between two 16-bit frames. A 16-bit d would wrap here and
    // never end the loop.
    for (uint32_t d = 0; d <= 65535; d += d < 2000 ? 1 : 97) {
        BuildDeltaTable(d, t);
        ASSERT_EQ(t[0], 0) << d;
        for (int i = 1; i < 128; i++) ASSERT_GE(t[i], t[i - 1]) << "d " << d << " entry " << i;
        // The largest step is reachable, so the coder never lags behind by more than one gap.
        ASSERT_GE(t[127] + 1, static_cast<int>(d)) << d;
    }
    BuildDeltaTable(65535, t);
    EXPECT_EQ(t[127], 65535);
}

TEST_F(SampleFormatTest, DeltaPackingRoundTripsQuietAndLoudSamples) {
    struct Case {
        const char* name;
        std::vector<int16_t> frames;
    };
    std::vector<int16_t> square(64);
    // Each flip between the extremes is a step of 65535, the largest the table has to cover.
    for (int i = 0; i < 64; i++) square[i] = i % 8 < 4 ? 32767 : -32768;
    const Case cases[] = {
        {"constant", std::vector<int16_t>(50, -1234)},
        {"quiet d 3", Sine(200, 60, 100)},
        {"quiet d 100", Sine(200, 3200, 200)},
        {"d near 131", Sine(200, 4170, 200)},
        {"d 250", Sine(200, 8000, 200)},
        {"loud", Sine(300, 30000, 40)},
        {"full-scale square", square},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handle s = MakeSample16(c.frames, 44100);
        Handle p = PackSample(s, kSampleDelta);
        ASSERT_TRUE(p);
        EXPECT_EQ(HeaderOf(p).formatFlags, kSampleDelta);
        // The 281 bytes are a 22-byte header, 128 two-byte table entries, a first frame of 2 bytes
        // and 2 spare bytes, less one, since the first frame needs no code.
        EXPECT_EQ(GetHandleSize(p), static_cast<Size>(c.frames.size()) + 281);
        EXPECT_TRUE(IsSampleValid(p));
        // Rebuilds the table from the largest step between neighbouring frames, so the tolerance
        // follows the sample: the widest gap between two entries, and at least 1 for a constant
        // sample.
        uint32_t d = 0;
        for (size_t i = 1; i < c.frames.size(); i++)
            d = std::max<uint32_t>(d, static_cast<uint32_t>(std::abs(c.frames[i] - c.frames[i - 1])));
        uint16_t t[128];
        BuildDeltaTable(d, t);
        int gap = 1;
        for (int i = 1; i < 128; i++) gap = std::max(gap, t[i] - t[i - 1]);
        Handle u = CvtBuffDugit(p, 16, 44100u << 16, kSamplePlain);
        ASSERT_TRUE(u);
        std::vector<int16_t> f = Frames16(u);
        ASSERT_EQ(f.size(), c.frames.size());
        for (size_t i = 0; i < f.size(); i++) ASSERT_LE(std::abs(f[i] - c.frames[i]), gap) << i;
        for (Handle h : {s, p, u}) DisposeHandle(h);
    }
}

TEST_F(SampleFormatTest, DamagedDeltaDataIsRefusedOrClamped) {
    ScopedAlertRecorder alerts;
    Handle s = MakeSample16(Sine(10, 1000, 10), 44100);
    Handle p = PackSample(s, kSampleDelta);
    ASSERT_TRUE(p);
    // A code of -128 would read past the 128 steps: it counts as -127.
    (*p)[280] = static_cast<char>(-128);
    Handle u = UnpackDelta(p);
    ASSERT_TRUE(u);
    // Byte 280 is the code of frame 1, after the header, the table and frame 0, so frame 1 must be
    // frame 0 less the table's last entry, held at -32768.
    const int32_t first = Frames16(s)[0];
    // Table entries are stored high byte first. The casts to uint8_t stop a byte above 127 from
    // spreading its sign into the other half.
    const uint16_t last = static_cast<uint16_t>(static_cast<uint8_t>((*p)[22 + 254]) << 8 | static_cast<uint8_t>((*p)[22 + 255]));
    EXPECT_EQ(Frames16(u)[1], std::max(-32768, first - last));
    DisposeHandle(u);
    // The header still claims 10 frames, which need 291 bytes.
    SetHandleSize(p, 281);
    EXPECT_EQ(UnpackDelta(p), nullptr);
    for (Handle h : {s, p}) DisposeHandle(h);
}

TEST_F(SampleFormatTest, PackingClaimsOnlyTheFormsItMade) {
    ScopedAlertRecorder alerts;
    Handle s8 = MakeSample8({1, 2, 3, 4}, 22050);
    Handle p = PackSample(s8, kSampleHalfRate | kSampleDelta);
    ASSERT_TRUE(p);
    // Only 16-bit samples are packed, so the 8-bit one comes back as a plain copy whose flags name
    // neither form.
    EXPECT_EQ(HeaderOf(p).formatFlags, kSamplePlain);
    EXPECT_EQ(Bytes(p), Bytes(s8));
    EXPECT_EQ(alerts.texts().size(), 2u);
    for (Handle h : {s8, p}) DisposeHandle(h);

    Handle s = MakeSample16(Sine(101, 20000, 25), 22050);
    Handle both = PackSample(s, kSampleHalfRate | kSampleDelta);
    ASSERT_TRUE(both);
    EXPECT_EQ(HeaderOf(both).formatFlags, kSampleHalfRate | kSampleDelta);
    // Halving first rounds 101 up to 102, and the delta form keeps that count.
    EXPECT_EQ(HeaderOf(both).frameCount, 102);
    EXPECT_TRUE(IsSampleValid(both));
    Handle u = UnpackSample(both);
    ASSERT_TRUE(u);
    EXPECT_EQ(Frames16(u).size(), 102u);
    EXPECT_TRUE(IsSampleValid(u));
    for (Handle h : {s, both, u}) DisposeHandle(h);
}

TEST_F(SampleFormatTest, HeadersFromOutsideAreChecked) {
    // 100 frames of 2 bytes fill the 200 bytes exactly, and the loop from 10 to 90 lies inside
    // them. The cases below start from this header.
    const SampleHeader good{kSampleBigEndian16, 16, 22050u << 16, 60, 72, 10, 90, 100};
    EXPECT_TRUE(IsSampleHeaderValid(good, 200));
    struct Case {
        const char* name;
        void (*damage)(SampleHeader*);
        int32_t data;
    } cases[] = {
        {"frames beyond the data", [](SampleHeader*) {}, 199},
        {"rate 0", [](SampleHeader* h) { h->rate = 0; }, 200},
        {"root key 128", [](SampleHeader* h) { h->rootKey = 128; }, 200},
        {"top key 200", [](SampleHeader* h) { h->topKey = 200; }, 200},
        {"loop end past the frames", [](SampleHeader* h) { h->loopEnd = 101; }, 200},
        {"loop start after its end", [](SampleHeader* h) { h->loopStart = 91; }, 200},
        {"negative loop start", [](SampleHeader* h) { h->loopStart = -1; }, 200},
        {"negative frames", [](SampleHeader* h) { h->frameCount = -5; }, 200},
        {"depth 12", [](SampleHeader* h) { h->bits = 12; }, 200},
        {"unknown form", [](SampleHeader* h) { h->formatFlags = 0x0104; }, 200},
        {"packed 8-bit", [](SampleHeader* h) { h->formatFlags = kSampleDelta, h->bits = 8; }, 200},
        {"delta short of its table", [](SampleHeader* h) { h->formatFlags = kSampleDelta; }, 356},
        {"half rate short", [](SampleHeader* h) { h->formatFlags = kSampleHalfRate; }, 99},
    };
    for (const Case& c : cases) {
        SampleHeader h = good;
        c.damage(&h);
        EXPECT_FALSE(IsSampleHeaderValid(h, c.data)) << c.name;
    }
    SampleHeader delta = good;
    delta.formatFlags = kSampleDelta;
    // 256 bytes of table, 2 for the first frame and 99 codes make 357, the smallest length that
    // passes.
    EXPECT_TRUE(IsSampleHeaderValid(delta, 357));
}

TEST_F(SampleFormatTest, NoCopyLeaksWhenMemoryRunsOut) {
    ScopedAlertRecorder alerts;
    Handle s = MakeSample8(std::vector<uint8_t>(300, 200), 11025);
    {
        ScopedFailingHeap heap;
        // Each round moves the failure one allocation later, to reach the different stages of
        // depth change, resampling and packing. A round yields either null or a finished delta
        // sample.
        for (int ok = 0; ok < 12; ok++) {
            FailingHeap::FailAfter(ok);
            Handle r = CvtBuffDugit(s, 16, 44100u << 16, kSampleDelta);
            // Lifted before the checks, so that they run with memory available.
            FailingHeap::Reset();
            if (r) {
                EXPECT_EQ(HeaderOf(r).formatFlags, kSampleDelta);
                DisposeHandle(r);
            }
        }
    }
    bool numbered = false;
    for (const std::string& t : alerts.texts()) numbered |= t.find("no more mem") != std::string::npos;
    EXPECT_TRUE(numbered);
    DisposeHandle(s);
}

TEST_F(SampleFormatTest, LoopSearch) {
    int32_t ls = -1, le = -1;
    int16_t a = 0, b = 0;
    // Root 57 (220 Hz) at 22050 Hz: a cycle of 100 frames.
    Handle s = MakeSample16(Sine(2000, 12000, 100.0, 0.3), 22050, 57);
    ASSERT_TRUE(FindLoopPoints(s, 0, 2000, &ls, &le, &a, &b));
    EXPECT_EQ(le - ls, 100);
    EXPECT_EQ(a, 40);
    EXPECT_EQ(b, 150);
    EXPECT_FALSE(FindLoopPoints(s, 0, 60, &ls, &le, &a, &b));  // shorter than one cycle
    DisposeHandle(s);
    // Root 100 at 11025 Hz: a cycle of 4 frames, so lengths below 1 must not be tried.
    s = MakeSample16(Sine(500, 12000, 4.0, 0.3), 11025, 100);
    EXPECT_TRUE(FindLoopPoints(s, 0, 500, &ls, &le, &a, &b));
    EXPECT_GT(le, ls);
    // The loop may span several cycles, but only whole ones join without a jump in phase.
    EXPECT_EQ((le - ls) % 4, 0);
    DisposeHandle(s);
    // Root 127: a cycle shorter than a frame finds nothing.
    s = MakeSample16(Sine(500, 12000, 4.0, 0.3), 11025, 127);
    // Key 127 is about 12544 Hz, so at 11025 Hz a cycle lasts roughly 0.88 frames.
    EXPECT_FALSE(FindLoopPoints(s, 0, 500, &ls, &le, &a, &b));
    DisposeHandle(s);
}

}  // namespace
