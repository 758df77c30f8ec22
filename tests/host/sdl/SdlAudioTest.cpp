// The SDL wave output on SDL's dummy audio driver, which consumes audio at the real rate: buffers
// come back done in the order written, from the output's own thread, and may be written again
// from inside the report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/audio.h"
#include "host/sdl/audio.h"

namespace {

std::atomic<int> gDone{0};
std::atomic<int> gOrder{0};
std::atomic<bool> gOtherThread{true};
std::thread::id gTestThread;
std::vector<int16_t> gBuffer(2205, 0);  // 50 ms of 22050 Hz mono

void Done(void*, int32_t buffer) {
    if (std::this_thread::get_id() == gTestThread) gOtherThread = false;
    // The first report of each buffer arrives in order: 0, 1, then 0 again after its rewrite.
    const int n = gDone.fetch_add(1);
    if (n < 2 && buffer != n) gOrder = -1;
    if (n == 0) host::sdl::Audio().write(0, gBuffer.data(), gBuffer.size() * 2);
}

TEST(SdlAudio, BuffersComeBackDoneFromTheOutputsThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const host::AudioOut& out = host::sdl::Audio();
    ASSERT_GE(out.deviceCount(), 1);
    EXPECT_EQ(out.formats(0), static_cast<uint32_t>(host::kAudioAllFormats));
    gTestThread = std::this_thread::get_id();
    EXPECT_EQ(out.open(0, host::AudioFormat{22050, 1, 17}, Done, nullptr), host::kAudioErrBadFormat);
    ASSERT_EQ(out.open(0, host::AudioFormat{22050, 1, 16}, Done, nullptr), host::kAudioNoError);
    EXPECT_EQ(out.open(0, host::AudioFormat{22050, 1, 16}, Done, nullptr), host::kAudioErrAllocated);
    ASSERT_EQ(out.write(0, gBuffer.data(), gBuffer.size() * 2), host::kAudioNoError);
    ASSERT_EQ(out.write(1, gBuffer.data(), gBuffer.size() * 2), host::kAudioNoError);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (gDone.load() < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(gDone.load(), 3);
    EXPECT_EQ(gOrder.load(), 0);
    EXPECT_TRUE(gOtherThread.load());
    EXPECT_GE(out.position(), 3u * gBuffer.size() * 2);
    EXPECT_EQ(out.close(), host::kAudioNoError);
    EXPECT_EQ(out.write(0, gBuffer.data(), 2), host::kAudioErrInvalidHandle);
}

}  // namespace
