// The state of a wave input stream that every backend shares: the program's buffers queued in
// order, filled from the front while started, each handed back full through the callback; a
// reset hands back every one with what it holds. Reports run under a lock that reset and close
// take too, so that none runs once they return; a report may queue buffers again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "host/audio.h"

namespace host {

// Whether a wave input stream can be asked for in that format.
bool IsCaptureFormat(const AudioFormat& format);

class CaptureStream {
public:
    // False when a stream is open already.
    bool Begin(const AudioFormat& format, AudioBufferFilled filled, void* user);
    // Resets and forgets the callback; false when no stream is open.
    bool End();
    bool IsOpen() const;
    bool IsStarted() const;
    AudioFormat Format() const;
    size_t FrameBytes() const;

    uint32_t Add(int32_t buffer, void* data, size_t bytes);
    uint32_t SetStarted(bool on);
    uint32_t Reset();
    uint64_t Position() const;
    // Stores bytes (whole frames) while started, reporting each buffer it fills as it goes; the
    // bytes that found room (the rest is lost, as on a device nobody reads). overreport: what a
    // faulty driver adds to the count it reports.
    size_t Store(const uint8_t* data, size_t bytes, size_t overreport = 0);
    size_t QueuedBuffers() const;

private:
    struct Queued {
        int32_t index;
        uint8_t* data;
        size_t size;
        size_t filled;
    };
    void Report(int32_t buffer, size_t bytes);

    mutable std::recursive_mutex callbackMutex_;
    mutable std::mutex mutex_;  // everything below
    bool open_ = false;
    bool started_ = false;
    AudioFormat format_{};
    size_t frameBytes_ = 1;
    AudioBufferFilled filled_ = nullptr;
    void* user_ = nullptr;
    std::deque<Queued> queue_;
    uint64_t position_ = 0;
};

}  // namespace host
