/*
 * Plays queued buffers through one SDL device and reports each when it is used up. Write copies a
 * buffer into the queue, SDL's callback takes bytes from its front, and finished indexes pass to a
 * reporter thread that calls the program back. One mutex guards the queue, the finished list and
 * the position, which the callback, the reporter and the caller share. Open must come before
 * Write, Reset and Close.
 */
#include "host/sdl/audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace host::sdl {
namespace {

// One buffer waiting or playing; played is the offset in bytes of the next byte to hand to SDL.
struct Queued {
    int32_t index;
    std::vector<uint8_t> data;
    size_t played;
};

std::mutex gMutex;
std::condition_variable gWake;
SDL_AudioDeviceID gDevice = 0;
AudioFormat gFormat{};
AudioBufferDone gDone = nullptr;
void* gUser = nullptr;
std::deque<Queued> gQueue;
std::deque<int32_t> gFinished;  // played, not yet reported
uint64_t gPosition = 0;
bool gStop = false;
std::thread gReporter;

// SDL's audio starts on first use, and the result, good or bad, stands for the rest of the
// process.
bool AudioReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    return ready;
}

// SDL cannot always count its devices; the default device then stands as the one.
int32_t DeviceCount() {
    if (!AudioReady()) return 0;
    const int n = SDL_GetNumAudioDevices(0);
    return n < 0 ? 1 : n;
}

bool DeviceName(int32_t device, char* name, size_t size) {
    if (!name || size == 0 || device < 0 || device >= DeviceCount()) return false;
    const char* sdlName = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(device, 0) : nullptr;
    std::snprintf(name, size, "%s", sdlName ? sdlName : "Default");
    return true;
}

// SDL converts whatever the device itself takes.
uint32_t Formats(int32_t device) { return device >= 0 && device < DeviceCount() ? uint32_t{kAudioAllFormats} : 0u; }

// Runs on SDL's audio thread and must fill all of stream. If 4096 bytes are wanted and the front
// buffer has 1000 left, it gives those, is retired, and the next supplies 3096.
void Serve(void*, Uint8* stream, int length) {
    // Unsigned 8-bit samples rest at 128, signed 16-bit ones at 0.
    const uint8_t silence = gFormat.bits == 8 ? 128 : 0;
    size_t done = 0;
    const auto want = static_cast<size_t>(length);
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        while (done < want && !gQueue.empty()) {
            Queued& q = gQueue.front();
            const size_t n = std::min(want - done, q.data.size() - q.played);
            std::memcpy(stream + done, q.data.data() + q.played, n);
            q.played += n;
            done += n;
            // Counts bytes taken from buffers; the silence added when the queue runs dry isn't
            // counted.
            gPosition += n;
            if (q.played == q.data.size()) {
                gFinished.push_back(q.index);
                gQueue.pop_front();
                finished = true;
            }
        }
    }
    if (done < want) std::memset(stream + done, silence, want - done);
    if (finished) gWake.notify_all();
}

// Reports finished buffers one at a time, in the order they ended. A stop wins over reports still
// waiting.
void Report() {
    std::unique_lock<std::mutex> lock(gMutex);
    for (;;) {
        gWake.wait(lock, [] { return gStop || !gFinished.empty(); });
        if (gStop) return;
        const int32_t index = gFinished.front();
        gFinished.pop_front();
        AudioBufferDone done = gDone;
        void* user = gUser;
        // The lock is let go during the call because the program may call Write from there, and
        // Write takes the same mutex.
        lock.unlock();
        if (done) done(user, index);
        lock.lock();
    }
}

uint32_t Open(int32_t device, const AudioFormat& format, AudioBufferDone done, void* user) {
    if (device < 0 || device >= DeviceCount()) return kAudioErrBadDevice;
    if (!AudioFormatBit(format)) return kAudioErrBadFormat;
    if (gDevice) return kAudioErrAllocated;
    char name[256];
    // Without a usable list of devices, a null name asks SDL for its default.
    const bool named = SDL_GetNumAudioDevices(0) > 0 && DeviceName(device, name, sizeof name);
    SDL_AudioSpec want = {};
    want.freq = static_cast<int>(format.rate);
    want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    want.callback = Serve;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gFormat = format;
        gDone = done;
        gUser = user;
        gQueue.clear();
        gFinished.clear();
        gPosition = 0;
        gStop = false;
    }
    // With no changes allowed and no obtained spec asked for, SDL converts from the requested
    // format itself, so Serve can count on gFormat. The device starts paused and is released only
    // after the reporter is running.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(named ? name : nullptr, 0, &want, nullptr, 0);
    if (!id) return kAudioErrFailed;
    gDevice = id;
    gReporter = std::thread(Report);
    SDL_PauseAudioDevice(id, 0);
    return kAudioNoError;
}

// The data is copied, so the caller may reuse its memory at once. Null data is accepted only with
// zero bytes.
uint32_t Write(int32_t buffer, const void* data, size_t bytes) {
    if (!gDevice) return kAudioErrInvalidHandle;
    if (!data && bytes) return kAudioErrInvalidParam;
    const auto* p = static_cast<const uint8_t*>(data);
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.push_back(Queued{buffer, std::vector<uint8_t>(p, p + bytes), 0});
    return kAudioNoError;
}

uint64_t Position() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gPosition;
}

uint32_t Reset() {
    if (!gDevice) return kAudioErrInvalidHandle;
    std::vector<int32_t> dropped;
    AudioBufferDone done;
    void* user;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Takes every queued index, a partly played front buffer included. The callbacks run after
        // the lock is released, so they may call Write.
        for (const Queued& q : gQueue) dropped.push_back(q.index);
        gQueue.clear();
        gPosition = 0;
        done = gDone;
        user = gUser;
    }
    // Reported before the caller writes the ring again, so a late report never queues a buffer twice.
    for (int32_t index : dropped)
        if (done) done(user, index);
    return kAudioNoError;
}

// The order matters: first the device, so Serve adds nothing more, then the stop flag, then the
// join. The join is done without the lock, which Report needs in order to leave. Buffers still
// queued are dropped without a report. It must not be called from the done callback, as the
// reporter can't join itself.
uint32_t Close() {
    if (!gDevice) return kAudioErrInvalidHandle;
    // Returns once SDL's callback has run for the last time.
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gStop = true;
        gQueue.clear();
        gFinished.clear();
    }
    gWake.notify_all();
    if (gReporter.joinable()) gReporter.join();
    std::lock_guard<std::mutex> lock(gMutex);
    gDone = nullptr;
    gUser = nullptr;
    return kAudioNoError;
}

constexpr AudioOut kAudio = {
    .name = "sdl",
    .deviceCount = DeviceCount,
    .deviceName = DeviceName,
    .formats = Formats,
    .open = Open,
    .write = Write,
    .position = Position,
    .reset = Reset,
    .close = Close,
};

}  // namespace

const AudioOut& Audio() { return kAudio; }

}  // namespace host::sdl
