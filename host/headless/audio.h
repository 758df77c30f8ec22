// The headless wave output: one capture device that keeps, in play order, every byte played. It is
// stepped by hand (the caller plays bytes or completes buffers, the done callback running on the
// caller's thread) or runs free on a thread of its own that plays each buffer as soon as it is queued.
#pragma once

#include <cstdint>
#include <vector>

#include "host/audio.h"

namespace host::headless {

const AudioOut& Audio();

// A fresh device: stepped by hand, every format, one device, nothing captured, no failures.
void ResetAudio();
// 0 devices makes the program see no wave output.
void SetAudioDevices(int32_t count, uint32_t formats = kAudioAllFormats);
void SetAudioOpenFailure(bool fail);
// Free-running plays every buffer at once on the device's thread; off returns to stepping by hand.
void SetAudioFreeRunning(bool on);
// Plays up to bytes bytes from the front of the queue, completing the buffers it passes; the bytes
// played.
size_t PlayAudioBytes(size_t bytes);
// Plays the whole of queued buffer `buffer` now, out of order (-1: the front one); false when it is not queued.
bool CompleteAudioBuffer(int32_t buffer = -1);
size_t QueuedAudioBuffers();
bool AudioOpen();
AudioFormat AudioOpenFormat();
// Everything played since the last clear, and the index of each buffer completed, in order.
std::vector<uint8_t> CapturedAudio();
std::vector<int32_t> CompletedAudioBuffers();
void ClearCapturedAudio();

}  // namespace host::headless
