// The wave inputs: the headless scripted source and ALSA capture (on ALSA's "null" PCM, which
// captures silence on any machine).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host/alsa/capture.h"
#include "host/headless/audioin.h"

namespace {

using host::AudioFormat;

struct Returned {
    int32_t buffer;
    size_t bytes;
};

// What came back, and, for the tests that want it, one buffer handed back again from inside the
// callback as the level meter does.
struct Sink {
    // Guards the buffer list and the requeue count, because the ALSA input calls Filled from its
    // own thread while the test reads them.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<Returned> returned;
    // Null turns requeueing off, so a test that leaves it alone gets each buffer back once.
    const host::AudioIn* requeueOn = nullptr;
    uint8_t* requeueData = nullptr;
    size_t requeueBytes = 0;
    // How many more times buffer 0 is handed back; Filled counts it down, and at zero the buffer
    // stays out.
    int requeues = 0;
};

// The callback for both inputs. It notes the buffer and its byte count under the lock, decides
// there whether buffer 0 goes round again, and wakes whoever waits on the sink.
void Filled(void* user, int32_t buffer, size_t bytes) {
    auto* s = static_cast<Sink*>(user);
    const host::AudioIn* again = nullptr;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->returned.push_back({buffer, bytes});
        if (s->requeueOn && buffer == 0 && s->requeues > 0) {
            s->requeues--;
            again = s->requeueOn;
        }
    }
    // Called after the lock is released: the mutex is not recursive, so if adding a buffer led
    // straight back into Filled on this thread, holding it here would deadlock.
    if (again) again->addBuffer(0, s->requeueData, s->requeueBytes);
    s->cv.notify_all();
}

// The scripted input is one shared object, so it is reset before and after each test, and every
// test starts with exactly one device.
class HeadlessInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::ResetAudioInput();
        host::headless::SetAudioInputDevices(1);
    }
    void TearDown() override { host::headless::ResetAudioInput(); }
    const host::AudioIn& in = host::headless::AudioInput();
};

TEST_F(HeadlessInputTest, FillsBuffersInOrderInEachFormatAndResetHandsBackWhatIsHeld) {
    // A ramp: frame n is 256 * n, so an 8-bit stream sees n + 128 and a 16-bit one 256 n.
    host::headless::SetAudioInputSource([](uint64_t n) { return static_cast<int16_t>(n * 256); });
    for (uint16_t bits : {8, 16}) {
        SCOPED_TRACE(bits);
        Sink sink;
        // Mono, so a frame is one byte at 8 bits and two at 16; all the byte counts below are
        // multiples of that.
        ASSERT_EQ(in.open(0, AudioFormat{11025, 1, bits}, Filled, &sink), host::kAudioNoError);
        const size_t frame = bits / 8;
        std::vector<uint8_t> a(6 * frame), b(6 * frame);
        ASSERT_EQ(in.addBuffer(7, a.data(), a.size()), host::kAudioNoError);
        ASSERT_EQ(in.addBuffer(8, b.data(), b.size()), host::kAudioNoError);
        // With the input open but not started, feeding takes no frames, and the ramp does not
        // advance either: the first stored frame is still n = 0.
        EXPECT_EQ(host::headless::FeedAudioInput(4), 0u) << "nothing is stored before the start";
        ASSERT_EQ(in.start(), host::kAudioNoError);
        // Nine frames fill the six of buffer 7 and leave three in buffer 8, so only buffer 7 has
        // come back at this point.
        EXPECT_EQ(host::headless::FeedAudioInput(9), 9u);
        ASSERT_EQ(sink.returned.size(), 1u);
        EXPECT_EQ(sink.returned[0].buffer, 7);
        EXPECT_EQ(sink.returned[0].bytes, a.size());
        // The position is in bytes and counts the partly filled buffer too: 9 at 8 bits, 18 at 16
        // bits.
        EXPECT_EQ(in.position(), 9 * frame);
        for (size_t i = 0; i < 6; i++) {
            const uint64_t n = i;  // a stream not started captures nothing, so the source waits
            if (bits == 8) {
                // An 8-bit sample is unsigned with its middle at 128, and keeps the high byte of
                // the 16-bit value: frame 5 is 1280, which is 5 * 256, and is stored as 133.
                EXPECT_EQ(a[i], static_cast<uint8_t>(n + 128)) << i;
            } else {
                int16_t v;
                // Copied rather than read through a cast pointer, since the bytes belong to a
                // uint8_t vector.
                std::memcpy(&v, &a[2 * i], 2);
                EXPECT_EQ(v, static_cast<int16_t>(n * 256)) << i;
            }
        }
        ASSERT_EQ(in.reset(), host::kAudioNoError);
        ASSERT_EQ(sink.returned.size(), 2u);
        EXPECT_EQ(sink.returned[1].buffer, 8);
        EXPECT_EQ(sink.returned[1].bytes, 3 * frame) << "the partly filled buffer comes back with what it holds";
        EXPECT_EQ(in.position(), 0u);
        EXPECT_EQ(host::headless::QueuedAudioInputBuffers(), 0u);
        ASSERT_EQ(in.close(), host::kAudioNoError);
        EXPECT_FALSE(host::headless::AudioInputOpen());
    }
}

// The meter's pattern: one small buffer that goes back in the queue each time it fills, so the
// stream never runs out of room.
TEST_F(HeadlessInputTest, ABufferHandedBackFromTheCallbackHoldsTheLastFrames) {
    host::headless::SetAudioInputSource([](uint64_t n) { return static_cast<int16_t>(n * 256); });
    Sink sink;
    uint8_t meter[4] = {};
    sink.requeueOn = &in;
    sink.requeueData = meter;
    sink.requeueBytes = sizeof meter;
    // Far more than the two turns used here, so the count never stops the requeueing.
    sink.requeues = 1000;
    ASSERT_EQ(in.open(0, AudioFormat{11000, 1, 8}, Filled, &sink), host::kAudioNoError);
    ASSERT_EQ(in.addBuffer(0, meter, sizeof meter), host::kAudioNoError);
    ASSERT_EQ(in.start(), host::kAudioNoError);
    EXPECT_EQ(host::headless::FeedAudioInput(10), 10u);
    // Ten frames into four-byte buffers: frames 0 to 3 and 4 to 7 come back full, and the last two
    // sit in a turn not yet returned.
    EXPECT_EQ(sink.returned.size(), 2u);
    // Frames 8 and 9 went into the buffer's third turn.
    EXPECT_EQ(meter[0], 8 + 128);
    EXPECT_EQ(meter[1], 9 + 128);
    EXPECT_EQ(in.close(), host::kAudioNoError);
}

TEST_F(HeadlessInputTest, RefusesWhatItCannotOpenAndStaysClosed) {
    Sink sink;
    struct Case {
        const char* what;
        int32_t device;
        AudioFormat format;
        bool failOpen;
        uint32_t expected;
    };
    // Each row spoils one thing and leaves the rest acceptable, so the expected code can only come
    // from that one.
    const Case cases[] = {
        {"no such device", 1, {11025, 1, 8}, false, host::kAudioErrBadDevice},
        {"rate 0", 0, {0, 1, 8}, false, host::kAudioErrBadFormat},
        {"rate too high", 0, {96000, 1, 16}, false, host::kAudioErrBadFormat},
        {"12 bits", 0, {22050, 1, 12}, false, host::kAudioErrBadFormat},
        {"3 channels", 0, {22050, 3, 16}, false, host::kAudioErrBadFormat},
        {"the system refuses", 0, {22050, 1, 16}, true, host::kAudioErrFailed},
    };
    for (const Case& c : cases) {
        // Set on every pass, so only the last row runs with the failure on.
        host::headless::SetAudioInputOpenFailure(c.failOpen);
        EXPECT_EQ(in.open(c.device, c.format, Filled, &sink), c.expected) << c.what;
        EXPECT_FALSE(host::headless::AudioInputOpen()) << c.what;
    }
    host::headless::SetAudioInputOpenFailure(false);
    uint8_t odd[3];
    // The same three bytes are refused for two reasons: here nothing is open, which is checked
    // before the size; once a 16-bit stream is open, three bytes are one and a half frames.
    EXPECT_EQ(in.addBuffer(0, odd, sizeof odd), host::kAudioErrInvalidHandle);
    ASSERT_EQ(in.open(0, AudioFormat{22050, 1, 16}, Filled, &sink), host::kAudioNoError);
    // The input holds one stream at a time, and the refused second open leaves the first usable,
    // as the calls after it show.
    EXPECT_EQ(in.open(0, AudioFormat{22050, 1, 16}, Filled, &sink), host::kAudioErrAllocated);
    EXPECT_EQ(in.addBuffer(0, odd, sizeof odd), host::kAudioErrInvalidParam) << "not a whole number of frames";
    EXPECT_EQ(in.close(), host::kAudioNoError);
    EXPECT_EQ(in.close(), host::kAudioErrInvalidHandle);
}

class AlsaCaptureTest : public ::testing::Test {
protected:
    // The PCM name is shared by the whole process, so it is put back even when a test fails or
    // skips.
    void TearDown() override { host::alsa::SetCapturePcm(nullptr); }
    const host::AudioIn& in = host::alsa::Capture();
};

TEST_F(AlsaCaptureTest, NullCaptureFillsBuffersOnItsThreadAndCloseReturnsTheRest) {
    host::alsa::SetCapturePcm("null");
    ASSERT_EQ(in.deviceCount(), 1);
    char name[32];
    ASSERT_TRUE(in.deviceName(0, name, sizeof name));
    EXPECT_STREQ(name, "null");
    EXPECT_FALSE(in.deviceName(1, name, sizeof name));
    Sink sink;
    sink.requeueOn = &in;
    // The 0xEE fill marks memory the capture has not written to.
    std::vector<uint8_t> meter(4, 0), big(2048, 0xEE);
    sink.requeueData = meter.data();
    sink.requeueBytes = meter.size();
    // The count reaches zero in the fiftieth callback, which still queues the buffer one last
    // time; the return after that is not requeued.
    sink.requeues = 50;
    const uint32_t err = in.open(0, AudioFormat{11000, 1, 8}, Filled, &sink);
    // Whether the PCM opens depends on the machine's ALSA setup, so a refusal skips the test
    // instead of failing it.
    if (err != host::kAudioNoError) GTEST_SKIP() << "ALSA's null PCM cannot be opened here";
    EXPECT_EQ(in.open(0, AudioFormat{11000, 1, 8}, Filled, &sink), host::kAudioErrAllocated);
    ASSERT_EQ(in.addBuffer(0, meter.data(), meter.size()), host::kAudioNoError);
    ASSERT_EQ(in.start(), host::kAudioNoError);
    {
        std::unique_lock<std::mutex> lock(sink.mutex);
        // The condition is checked under the lock before waiting, so a wake-up that came earlier
        // is not lost, and the time limit keeps a silent input from hanging the test.
        ASSERT_TRUE(sink.cv.wait_for(lock, std::chrono::seconds(5), [&] { return sink.requeues == 0; }))
            << "the meter buffer kept coming back";
        for (const Returned& r : sink.returned) EXPECT_EQ(r.bytes, meter.size());
    }
    // Stopped, a queued buffer stays untouched until the reset hands it back.
    ASSERT_EQ(in.stop(), host::kAudioNoError);
    // Leaves the capture thread time to finish a callback already under way before the big buffer
    // is queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(in.addBuffer(1, big.data(), big.size()), host::kAudioNoError);
    // At 11000 frames a second, 50 ms is about 550 bytes, so a thread that was still storing would
    // have overwritten the first byte by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(big[0], 0xEE);
    // Must come before the lock below: close hands the queued buffer back through Filled, which
    // takes the same mutex.
    ASSERT_EQ(in.close(), host::kAudioNoError);
    std::lock_guard<std::mutex> lock(sink.mutex);
    ASSERT_FALSE(sink.returned.empty());
    // The big buffer was queued last, so it is the last one returned.
    EXPECT_EQ(sink.returned.back().buffer, 1);
    EXPECT_EQ(in.addBuffer(0, meter.data(), meter.size()), host::kAudioErrInvalidHandle);
}

TEST_F(AlsaCaptureTest, APcmThatDoesNotExistIsRefusedAndLeavesNothingOpen) {
    host::alsa::SetCapturePcm("no-such-capture-pcm");
    Sink sink;
    // Only success is ruled out, because the exact code for a missing PCM is not what matters
    // here.
    EXPECT_NE(in.open(0, AudioFormat{22050, 1, 16}, Filled, &sink), host::kAudioNoError);
    EXPECT_EQ(in.open(3, AudioFormat{22050, 1, 16}, Filled, &sink), host::kAudioErrBadDevice);
    // Neither refused open may leave a half-open stream, so close and start find nothing to act
    // on.
    EXPECT_EQ(in.close(), host::kAudioErrInvalidHandle);
    EXPECT_EQ(in.start(), host::kAudioErrInvalidHandle);
}

}  // namespace
