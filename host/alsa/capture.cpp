/*
 * Records from ALSA capture PCMs into the program's buffers. The device list is kept under
 * gListMutex, and an index into it selects the PCM. Open opens the PCM, begins gStream and only
 * then starts the reader thread, which idles until the stream is started, then reads chunks and
 * hands them to gStream.Store; that fills the queued buffers and calls the program back on the
 * same thread. Start and Stop merely flip the stream's flag and wake the reader, while Close ends
 * the stream, joins the reader and closes the PCM last.
 */
#include "host/alsa/capture.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/capturestream.h"

namespace host::alsa {
namespace {

void QuietErrorHandler(const char*, int, const char*, int, const char*, ...) {}

struct Device {
    std::string name;
    std::string pcm;
};

constexpr int kReadMillis = 20;  // the longest a stop or close waits for the reader

// The listing, guarded by gListMutex.
std::mutex gListMutex;
bool gListed = false;
std::string gOverride;
std::vector<Device> gDevices;

// The stream; the PCM is opened and closed on the caller's thread, used only by the reader between.
CaptureStream gStream;
std::mutex gMutex;  // the reader's wake-up
std::condition_variable gWake;
snd_pcm_t* gPcm = nullptr;
bool gQuit = false;
std::thread gReader;

void ListCards(std::vector<Device>* out) {
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        char hw[32];
        std::snprintf(hw, sizeof hw, "hw:%d", card);
        snd_ctl_t* ctl = nullptr;
        if (snd_ctl_open(&ctl, hw, 0) < 0) continue;
        snd_ctl_card_info_t* info;
        snd_ctl_card_info_alloca(&info);
        const std::string cardName = snd_ctl_card_info(ctl, info) == 0 ? snd_ctl_card_info_get_name(info) : hw;
        int dev = -1;
        while (snd_ctl_pcm_next_device(ctl, &dev) == 0 && dev >= 0) {
            snd_pcm_info_t* pcm;
            snd_pcm_info_alloca(&pcm);
            snd_pcm_info_set_device(pcm, static_cast<unsigned>(dev));
            snd_pcm_info_set_subdevice(pcm, 0);
            snd_pcm_info_set_stream(pcm, SND_PCM_STREAM_CAPTURE);
            // Fails for a device with no capture side, which is thereby skipped.
            if (snd_ctl_pcm_info(ctl, pcm) < 0) continue;
            char plug[48];
            // Card 1, device 0 gives "plughw:1,0"; the plug layer converts rate and width, which
            // is why Formats can claim them all.
            std::snprintf(plug, sizeof plug, "plughw:%d,%d", card, dev);
            out->push_back(Device{cardName + ": " + snd_pcm_info_get_name(pcm), plug});
        }
        snd_ctl_close(ctl);
    }
}

// Call with gListMutex held and use the reference only under it: a new listing clears the vector.
// Open copies the PCM name out for that reason.
const std::vector<Device>& Devices() {
    if (!gListed) {
        gListed = true;
        gDevices.clear();
        snd_lib_error_set_handler(QuietErrorHandler);
        if (!gOverride.empty())
            gDevices.push_back(Device{gOverride, gOverride});
        else
            ListCards(&gDevices);
        snd_lib_error_set_handler(nullptr);
    }
    return gDevices;
}

int32_t DeviceCount() {
    std::lock_guard<std::mutex> lock(gListMutex);
    return static_cast<int32_t>(Devices().size());
}

bool DeviceName(int32_t device, char* name, size_t size) {
    std::lock_guard<std::mutex> lock(gListMutex);
    const std::vector<Device>& d = Devices();
    if (device < 0 || static_cast<size_t>(device) >= d.size() || !name || size == 0) return false;
    std::snprintf(name, size, "%s", d[static_cast<size_t>(device)].name.c_str());
    return true;
}

// DeviceCount takes gListMutex, so this must not be called with it held.
uint32_t Formats(int32_t device) { return device >= 0 && device < DeviceCount() ? uint32_t{kAudioAllFormats} : 0u; }

// The reader: every PCM call after the opening happens here, so the handle is never shared.
void Read() {
    const size_t frameBytes = gStream.FrameBytes();
    constexpr snd_pcm_uframes_t kChunkFrames = 512;
    std::vector<uint8_t> chunk(kChunkFrames * frameBytes);
    bool running = false;
    for (;;) {
        if (!gStream.IsStarted()) {
            if (running) snd_pcm_drop(gPcm);
            running = false;
            std::unique_lock<std::mutex> lock(gMutex);
            // SetStarted notifies without holding gMutex, so a wake-up can slip past between the
            // test and the sleep; the 20 ms limit then bounds the delay. The test takes the
            // stream's own lock under gMutex, so never take gMutex while holding that one.
            gWake.wait_for(lock, std::chrono::milliseconds(kReadMillis), [] { return gQuit || gStream.IsStarted(); });
            if (gQuit) break;
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(gMutex);
            if (gQuit) break;
        }
        if (!running) {
            // A dropped PCM has to be prepared before it can start, and it must be running before
            // the wait below can see data.
            snd_pcm_prepare(gPcm);
            snd_pcm_start(gPcm);
            running = true;
        }
        if (snd_pcm_wait(gPcm, kReadMillis) < 0) snd_pcm_recover(gPcm, -EPIPE, 1);
        const snd_pcm_sframes_t got = snd_pcm_readi(gPcm, chunk.data(), kChunkFrames);
        if (got == -EAGAIN) continue;
        if (got < 0) {
            // Recovery from an overrun leaves the PCM prepared but not running, hence the start.
            // If recovery fails, the pause keeps the loop from spinning on a dead device.
            if (snd_pcm_recover(gPcm, static_cast<int>(got), 1) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(kReadMillis));
            else
                snd_pcm_start(gPcm);
            continue;
        }
        // Frames become bytes here: 100 frames of 16-bit stereo are 400. Store's result is
        // ignored, so sound that finds no queued buffer is lost.
        gStream.Store(chunk.data(), std::min(chunk.size(), static_cast<size_t>(got) * frameBytes));
    }
    if (running) snd_pcm_drop(gPcm);
}

uint32_t Open(int32_t device, const AudioFormat& format, AudioBufferFilled filled, void* user) {
    std::string pcmName;
    {
        std::lock_guard<std::mutex> lock(gListMutex);
        const std::vector<Device>& d = Devices();
        if (device < 0 || static_cast<size_t>(device) >= d.size()) return kAudioErrBadDevice;
        pcmName = d[static_cast<size_t>(device)].pcm;
    }
    if (!IsCaptureFormat(format)) return kAudioErrBadFormat;
    if (gStream.IsOpen()) return kAudioErrAllocated;
    snd_pcm_t* pcm = nullptr;
    snd_lib_error_set_handler(QuietErrorHandler);
    int err = snd_pcm_open(&pcm, pcmName.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
    // S16 means native byte order, as AudioFormat asks. The 1 permits resampling, and the latency
    // is in microseconds: 200000 is 200 ms.
    if (err >= 0)
        err = snd_pcm_set_params(pcm, format.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                 format.channels, format.rate, 1, 200000);
    snd_lib_error_set_handler(nullptr);
    if (err < 0) {
        if (pcm) snd_pcm_close(pcm);
        return err == -ENOENT || err == -ENODEV ? kAudioErrBadDevice : err == -EBUSY ? kAudioErrAllocated : kAudioErrFailed;
    }
    gPcm = pcm;
    gQuit = false;
    // The reader asks for the frame size and tests gQuit once it runs, so both are set before the
    // thread exists.
    gStream.Begin(format, filled, user);
    gReader = std::thread(Read);
    return kAudioNoError;
}

uint32_t AddBuffer(int32_t buffer, void* data, size_t bytes) { return gStream.Add(buffer, data, bytes); }

uint32_t SetStarted(bool on) {
    const uint32_t err = gStream.SetStarted(on);
    gWake.notify_all();
    return err;
}
uint32_t Start() { return SetStarted(true); }
uint32_t Stop() { return SetStarted(false); }
uint32_t Reset() { return gStream.Reset(); }
uint64_t Position() { return gStream.Position(); }

uint32_t Close() {
    // End comes first: it fails when nothing is open, and it returns the queued buffers through
    // the callback. The PCM is closed after the join because the reader uses it until it leaves;
    // called from the callback, the join would wait on its own thread.
    if (!gStream.End()) return kAudioErrInvalidHandle;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gQuit = true;
    }
    gWake.notify_all();
    if (gReader.joinable()) gReader.join();
    snd_pcm_close(gPcm);
    gPcm = nullptr;
    return kAudioNoError;
}

constexpr AudioIn kCapture = {
    .name = "alsa",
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

const AudioIn& Capture() { return kCapture; }

void SetCapturePcm(const char* pcm) {
    std::lock_guard<std::mutex> lock(gListMutex);
    gOverride = pcm ? pcm : "";
    gListed = false;
}

}  // namespace host::alsa
