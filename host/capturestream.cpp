/*
 * Copies captured sound into a queue of buffers owned by the program, front buffer first, and
 * reports each one when it is full or when a reset hands it back. Two locks share the work: mutex_
 * guards the state for short stretches and is released before the program is called, so the
 * callback may add buffers; callbackMutex_ spans the removal of a buffer and its report. Where
 * both are needed, callbackMutex_ is taken first.
 */
#include "host/capturestream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace host {

bool IsCaptureFormat(const AudioFormat& f) {
    return f.rate >= kAudioInMinRate && f.rate <= kAudioInMaxRate && (f.bits == 8 || f.bits == 16) &&
           (f.channels == 1 || f.channels == 2);
}

bool CaptureStream::Begin(const AudioFormat& format, AudioBufferFilled filled, void* user) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) return false;
    open_ = true;
    started_ = false;
    format_ = format;
    // The format is not checked here, so the caller tests IsCaptureFormat first; Add divides by
    // this size, which must not be 0. 16-bit stereo gives 2 * 2 = 4.
    frameBytes_ = static_cast<size_t>(format.bits / 8) * format.channels;
    filled_ = filled;
    user_ = user;
    queue_.clear();
    position_ = 0;
    return true;
}

bool CaptureStream::End() {
    // Must precede the clearing of filled_, or the queued buffers would go back unreported.
    if (Reset() != kAudioNoError) return false;
    std::lock_guard<std::recursive_mutex> callback(callbackMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    filled_ = nullptr;
    user_ = nullptr;
    queue_.clear();
    return true;
}

bool CaptureStream::IsOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

bool CaptureStream::IsStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_ && started_;
}

AudioFormat CaptureStream::Format() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return format_;
}

size_t CaptureStream::FrameBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frameBytes_;
}

uint32_t CaptureStream::Add(int32_t buffer, void* data, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return kAudioErrInvalidHandle;
    if (!data || bytes == 0 || bytes % frameBytes_) return kAudioErrInvalidParam;
    queue_.push_back(Queued{buffer, static_cast<uint8_t*>(data), bytes, 0});
    return kAudioNoError;
}

uint32_t CaptureStream::SetStarted(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return kAudioErrInvalidHandle;
    started_ = on;
    return kAudioNoError;
}

// Call without mutex_ held: the callback may enter Add, which locks it. The pointers are copied
// out under the lock for the same reason.
void CaptureStream::Report(int32_t buffer, size_t bytes) {
    AudioBufferFilled filled;
    void* user;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        filled = filled_;
        user = user_;
    }
    if (filled) filled(user, buffer, bytes);
}

uint32_t CaptureStream::Reset() {
    std::lock_guard<std::recursive_mutex> callback(callbackMutex_);
    std::vector<Queued> taken;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_) return kAudioErrInvalidHandle;
        started_ = false;
        // Working from a copy means that a buffer the callback adds again is not reported twice by
        // this loop. Partly filled buffers go back with the bytes they hold.
        taken.assign(queue_.begin(), queue_.end());
        queue_.clear();
        position_ = 0;
    }
    for (const Queued& q : taken) Report(q.index, q.filled);
    return kAudioNoError;
}

uint64_t CaptureStream::Position() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

size_t CaptureStream::Store(const uint8_t* data, size_t bytes, size_t overreport) {
    // The callback lock first, as in Reset: a buffer taken off the queue is reported before a
    // reset can return.
    std::lock_guard<std::recursive_mutex> callback(callbackMutex_);
    size_t stored = 0;
    while (stored < bytes) {
        bool full = false;
        int32_t done = 0;
        size_t doneBytes = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Tested anew for each buffer, since the callback may have stopped or reset the
            // stream. The bytes left over are not kept; the return value tells how many were
            // stored.
            if (!open_ || !started_ || queue_.empty()) break;
            Queued& q = queue_.front();
            // With 2048 bytes to store and 512 left in the front buffer, this pass copies 512 and
            // reports it, and the next puts up to 1536 into the following buffer.
            const size_t n = std::min(bytes - stored, q.size - q.filled);
            std::memcpy(q.data + q.filled, data + stored, n);
            q.filled += n;
            position_ += n;
            stored += n;
            if (q.filled == q.size) {
                full = true;
                done = q.index;
                // overreport inflates only the count given to the callback, not the copy or the
                // position.
                doneBytes = q.filled + overreport;
                queue_.pop_front();
            }
        }
        if (full) Report(done, doneBytes);
    }
    return stored;
}

size_t CaptureStream::QueuedBuffers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace host
