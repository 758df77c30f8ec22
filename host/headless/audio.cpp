/*
 * Keeps played wave data in memory in place of a sound device. Open starts a thread, Write queues
 * copies of buffers, and each buffer leaves the queue either through that thread when free running
 * is on or through PlayAudioBytes and CompleteAudioBuffer on the caller's thread. Both routes move
 * the bytes into the capture under gMutex, release it, then report the index through the done
 * callback. Where both locks are needed, gCallbackMutex is taken before gMutex. The settings and
 * the capture outlive a stream until they are reset or cleared.
 */
#include "host/headless/audio.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace host::headless {
namespace {

struct Queued {
    int32_t index;
    std::vector<uint8_t> data;
    // Bytes already captured from the front of data, never more than its size.
    size_t played;
};

// Everything below is guarded by gMutex; the done callback always runs without it.
std::mutex gMutex;
std::condition_variable gWake;
int32_t gDevices = 1;
uint32_t gFormats = kAudioAllFormats;
bool gFailOpen = false;
bool gOpen = false;
bool gFreeRunning = false;
bool gStop = false;
AudioFormat gFormat{};
AudioBufferDone gDone = nullptr;
void* gUser = nullptr;
std::deque<Queued> gQueue;
// Bytes played since the stream opened or was last reset.
uint64_t gPosition = 0;
std::vector<uint8_t> gCaptured;
std::vector<int32_t> gCompleted;
std::thread gRunner;
// Serialises the callbacks: the free runner and a hand step never report at the same time.
std::recursive_mutex gCallbackMutex;

// Copies the callback and its user pointer under gMutex, then calls without it, so the callback
// may itself queue another buffer. Callers hold gCallbackMutex, which is recursive so that a
// callback can call Reset on the same thread. After Close the pointer is null and nothing is
// called.
void Report(int32_t index) {
    AudioBufferDone done;
    void* user;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        done = gDone;
        user = gUser;
    }
    if (done) done(user, index);
}

// Takes a played buffer's remaining bytes into the capture; under gMutex.
void Finish(std::deque<Queued>::iterator it) {
    // Starts at played, so a half-played buffer isn't captured twice: with 4 of 10 bytes played, 6
    // are added here and to the position.
    gCaptured.insert(gCaptured.end(), it->data.begin() + static_cast<ptrdiff_t>(it->played), it->data.end());
    gPosition += it->data.size() - it->played;
    gCompleted.push_back(it->index);
    gQueue.erase(it);
}

void RunFree() {
    std::unique_lock<std::mutex> lock(gMutex);
    for (;;) {
        // Sleeps through hand stepping; the wait ends only for a stop or for a buffer queued while
        // free running.
        gWake.wait(lock, [] { return gStop || (gFreeRunning && !gQueue.empty()); });
        if (gStop) return;
        const int32_t index = gQueue.front().index;
        Finish(gQueue.begin());
        // The buffer is already off the queue, so the lock can go before the callback, which may
        // call Write.
        lock.unlock();
        {
            std::lock_guard<std::recursive_mutex> callback(gCallbackMutex);
            Report(index);
        }
        lock.lock();
    }
}

void StopRunner() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Set under the mutex so the runner can't miss it between testing its condition and going
        // to sleep.
        gStop = true;
    }
    gWake.notify_all();
    if (gRunner.joinable()) gRunner.join();
    std::lock_guard<std::mutex> lock(gMutex);
    // Cleared only after the join, or the thread of the next Open would return at once.
    gStop = false;
}

int32_t DeviceCount() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gDevices;
}

bool DeviceName(int32_t device, char* name, size_t size) {
    if (device < 0 || device >= DeviceCount() || !name || size == 0) return false;
    // The number shown counts from 1, so device 1 is named with a 2; a name longer than the buffer
    // is cut short and still terminated.
    std::snprintf(name, size, device == 0 ? "Brivane PCM capture" : "Brivane PCM capture %d", device + 1);
    return true;
}

uint32_t Formats(int32_t device) {
    std::lock_guard<std::mutex> lock(gMutex);
    return device >= 0 && device < gDevices ? gFormats : 0;
}

uint32_t Open(int32_t device, const AudioFormat& format, AudioBufferDone done, void* user) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (device < 0 || device >= gDevices) return kAudioErrBadDevice;
        if (gOpen) return kAudioErrAllocated;
        if (!(AudioFormatBit(format) & gFormats)) return kAudioErrBadFormat;
        if (gFailOpen) return kAudioErrFailed;
        gOpen = true;
        gFormat = format;
        gDone = done;
        gUser = user;
        gQueue.clear();
        gPosition = 0;
    }
    // Started after the state is set, and kept even for hand stepping, so free running can be
    // switched on while the stream is open.
    gRunner = std::thread(RunFree);
    return kAudioNoError;
}

uint32_t Write(int32_t buffer, const void* data, size_t bytes) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!gOpen) return kAudioErrInvalidHandle;
        // A null pointer is accepted with zero bytes, which queues an empty buffer that still
        // completes and reports.
        if (!data && bytes) return kAudioErrInvalidParam;
        const auto* p = static_cast<const uint8_t*>(data);
        gQueue.push_back(Queued{buffer, std::vector<uint8_t>(p, p + bytes), 0});
    }
    gWake.notify_all();
    return kAudioNoError;
}

uint64_t Position() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gPosition;
}

uint32_t Reset() {
    // Dropped buffers are reported like played ones but enter neither the capture nor the
    // completed list. Their indices are copied out first because the callbacks must run without
    // gMutex.
    std::vector<int32_t> dropped;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!gOpen) return kAudioErrInvalidHandle;
        for (const Queued& q : gQueue) dropped.push_back(q.index);
        gQueue.clear();
        gPosition = 0;
    }
    std::lock_guard<std::recursive_mutex> callback(gCallbackMutex);
    for (int32_t index : dropped) Report(index);
    return kAudioNoError;
}

uint32_t Close() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!gOpen) return kAudioErrInvalidHandle;
    }
    // Joined before either mutex is taken: the runner may need both to finish its last callback.
    // For the same reason Close must not be called from a callback on the runner's thread. Buffers
    // still queued are then discarded without a report.
    StopRunner();
    std::lock_guard<std::recursive_mutex> callback(gCallbackMutex);
    std::lock_guard<std::mutex> lock(gMutex);
    gQueue.clear();
    gOpen = false;
    gDone = nullptr;
    gUser = nullptr;
    return kAudioNoError;
}

constexpr AudioOut kAudio = {
    .name = "headless",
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

void ResetAudio() {
    // Runs before the lock, since AudioOpen and Close each take gMutex, which is not recursive.
    if (AudioOpen()) Close();
    std::lock_guard<std::mutex> lock(gMutex);
    gDevices = 1;
    gFormats = kAudioAllFormats;
    gFailOpen = false;
    gFreeRunning = false;
    gCaptured.clear();
    gCompleted.clear();
}

void SetAudioDevices(int32_t count, uint32_t formats) {
    std::lock_guard<std::mutex> lock(gMutex);
    gDevices = std::max<int32_t>(0, count);
    gFormats = formats;
}

void SetAudioOpenFailure(bool fail) {
    std::lock_guard<std::mutex> lock(gMutex);
    gFailOpen = fail;
}

void SetAudioFreeRunning(bool on) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gFreeRunning = on;
    }
    // Wakes the runner for buffers that were queued while stepping by hand.
    gWake.notify_all();
}

// With buffers of 4 and 6 bytes queued, a call for 7 completes the first, takes 3 bytes of the
// second and returns 7; the second stays at the front with 3 left. The queue is read afresh on
// each pass, so buffers queued by a callback are played too while bytes remain.
size_t PlayAudioBytes(size_t bytes) {
    size_t played = 0;
    for (;;) {
        int32_t finished = -1;
        {
            std::lock_guard<std::mutex> lock(gMutex);
            if (gQueue.empty() || played >= bytes) break;
            Queued& q = gQueue.front();
            const size_t n = std::min(bytes - played, q.data.size() - q.played);
            // Strictly less: a request that ends exactly at the buffer's end completes it, and so
            // does an empty buffer reached with bytes still to play.
            if (n < q.data.size() - q.played) {
                gCaptured.insert(gCaptured.end(), q.data.begin() + static_cast<ptrdiff_t>(q.played),
                                 q.data.begin() + static_cast<ptrdiff_t>(q.played + n));
                q.played += n;
                gPosition += n;
                played += n;
                break;
            }
            played += n;
            finished = q.index;
            Finish(gQueue.begin());
        }
        std::lock_guard<std::recursive_mutex> callback(gCallbackMutex);
        Report(finished);
    }
    return played;
}

bool CompleteAudioBuffer(int32_t buffer) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = std::find_if(gQueue.begin(), gQueue.end(),
                               [&](const Queued& q) { return buffer < 0 || q.index == buffer; });
        if (it == gQueue.end()) return false;
        // Replaces a negative request with the real index, which the callback needs after the
        // entry is erased.
        buffer = it->index;
        Finish(it);
    }
    std::lock_guard<std::recursive_mutex> callback(gCallbackMutex);
    Report(buffer);
    return true;
}

size_t QueuedAudioBuffers() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gQueue.size();
}

bool AudioOpen() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpen;
}

AudioFormat AudioOpenFormat() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gFormat;
}

std::vector<uint8_t> CapturedAudio() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gCaptured;
}

std::vector<int32_t> CompletedAudioBuffers() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gCompleted;
}

void ClearCapturedAudio() {
    std::lock_guard<std::mutex> lock(gMutex);
    gCaptured.clear();
    gCompleted.clear();
}

}  // namespace host::headless
