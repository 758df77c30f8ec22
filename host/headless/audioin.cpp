/*
 * Feeds a generated signal into a capture stream in place of a recording device. The device calls
 * mostly pass through to gStream, which holds the queued buffers and the started state, while the
 * settings here decide what is offered and whether Open succeeds. FeedAudioInput drives the data:
 * it builds frames from the source function and stores them in the stream. Nothing is captured
 * between those calls.
 */
#include "host/headless/audioin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "host/capturestream.h"

namespace host::headless {
namespace {

// The device's settings, guarded by gMutex; the stream guards itself.
std::mutex gMutex;
int32_t gDevices = 0;
uint32_t gFormats = kAudioAllFormats;
bool gFailOpen = false;
size_t gOverreport = 0;
// When empty, each sample is 0, which is silence.
AudioInputSource gSource;
// Number of the next frame to ask the source for; it carries on from one feed to the next and
// restarts at Open.
uint64_t gFrame = 0;
CaptureStream gStream;

int32_t DeviceCount() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gDevices;
}

bool DeviceName(int32_t device, char* name, size_t size) {
    if (device < 0 || device >= DeviceCount() || !name || size == 0) return false;
    std::snprintf(name, size, device == 0 ? "Brivane PCM source" : "Brivane PCM source %d", device + 1);
    return true;
}

uint32_t Formats(int32_t device) {
    std::lock_guard<std::mutex> lock(gMutex);
    return device >= 0 && device < gDevices ? gFormats : 0;
}

uint32_t Open(int32_t device, const AudioFormat& format, AudioBufferFilled filled, void* user) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (device < 0 || device >= gDevices) return kAudioErrBadDevice;
    if (gStream.IsOpen()) return kAudioErrAllocated;
    if (!IsCaptureFormat(format)) return kAudioErrBadFormat;
    if (gFailOpen) return kAudioErrFailed;
    gFrame = 0;
    return gStream.Begin(format, filled, user) ? kAudioNoError : kAudioErrAllocated;
}

uint32_t AddBuffer(int32_t buffer, void* data, size_t bytes) { return gStream.Add(buffer, data, bytes); }
uint32_t Start() { return gStream.SetStarted(true); }
uint32_t Stop() { return gStream.SetStarted(false); }
uint32_t Reset() { return gStream.Reset(); }
uint64_t Position() {
    const uint64_t position = gStream.Position();
    std::lock_guard<std::mutex> lock(gMutex);
    // A position of 0 stays 0, so the extra shows only once something is captured: with an extra
    // of 8, 100 reads as 108.
    return position ? position + gOverreport : 0;
}
uint32_t Close() { return gStream.End() ? kAudioNoError : kAudioErrInvalidHandle; }

constexpr AudioIn kAudioIn = {
    .name = "headless",
    .deviceCount = DeviceCount,
    .deviceName = DeviceName,
    .formats = Formats,
    .open = Open,
    .addBuffer = AddBuffer,
    .start = Start,
    .stop = Stop,
    .reset = Reset,
    .position = Position,
    .close = Close,
};

}  // namespace

const AudioIn& AudioInput() { return kAudioIn; }

void ResetAudioInput() {
    // Ended before gMutex is taken, so the settings aren't locked while the stream shuts down.
    gStream.End();
    std::lock_guard<std::mutex> lock(gMutex);
    gDevices = 0;
    gFormats = kAudioAllFormats;
    gFailOpen = false;
    gOverreport = 0;
    gSource = nullptr;
}

void SetAudioInputDevices(int32_t count, uint32_t formats) {
    std::lock_guard<std::mutex> lock(gMutex);
    gDevices = std::max<int32_t>(0, count);
    gFormats = formats;
}

void SetAudioInputOpenFailure(bool fail) {
    std::lock_guard<std::mutex> lock(gMutex);
    gFailOpen = fail;
}

void SetAudioInputSource(AudioInputSource source) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSource = std::move(source);
}

void SetAudioInputOverreport(size_t extra) {
    std::lock_guard<std::mutex> lock(gMutex);
    gOverreport = extra;
}

size_t FeedAudioInput(size_t frames) {
    // Returns before gFrame moves, so the signal stands still while the stream is stopped.
    if (!gStream.IsStarted()) return 0;
    const AudioFormat format = gStream.Format();
    const size_t frameBytes = gStream.FrameBytes();
    std::vector<uint8_t> chunk(frames * frameBytes);
    size_t overreport;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Read once, so one value applies to the whole feed.
        overreport = gOverreport;
        uint8_t* out = chunk.data();
        for (size_t n = 0; n < frames; n++, gFrame++) {
            // The source runs with gMutex held, so it must not call back into functions here that
            // lock it. One value is taken per frame and repeated for each channel.
            const int16_t v = gSource ? gSource(gFrame) : 0;
            for (uint16_t c = 0; c < format.channels; c++) {
                // Eight-bit samples are unsigned around 128: -32768 becomes 0, 0 becomes 128 and
                // 32767 becomes 255. Other streams get the two bytes in the host's order.
                if (format.bits == 8) {
                    *out++ = static_cast<uint8_t>((v >> 8) + 128);
                } else {
                    std::memcpy(out, &v, 2);
                    out += 2;
                }
            }
        }
    }
    // Called after gMutex is released, because a filled buffer's callback runs on this thread and
    // may ask for the position, which locks it. The stored byte count is divided back into frames.
    return gStream.Store(chunk.data(), chunk.size(), overreport) / frameBytes;
}

bool AudioInputOpen() { return gStream.IsOpen(); }

bool AudioInputStarted() { return gStream.IsStarted(); }

AudioFormat AudioInputFormat() { return gStream.Format(); }

size_t QueuedAudioInputBuffers() { return gStream.QueuedBuffers(); }

}  // namespace host::headless
