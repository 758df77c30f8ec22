// The headless wave input: a scripted source that tests feed by hand. Each frame fed goes into the
// front buffer queued while the stream is started; a full buffer is handed back at once, the
// callback running on the feeder's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "host/audio.h"

namespace host::headless {

const AudioIn& AudioInput();

// The signal, as a 16-bit value for frame n, counted from the stream's opening over the frames fed
// while it was started; an 8-bit stream takes its top byte, made unsigned.
using AudioInputSource = std::function<int16_t(uint64_t frame)>;

// A fresh input: no device (so the program sees none), every format, silence, no faults.
void ResetAudioInput();
void SetAudioInputDevices(int32_t count, uint32_t formats = kAudioAllFormats);
void SetAudioInputOpenFailure(bool fail);
void SetAudioInputSource(AudioInputSource source);
// A faulty driver: each buffer handed back claims extra bytes more than it holds, and the position
// runs ahead by as much.
void SetAudioInputOverreport(size_t extra);
// Captures up to frames frames into the queued buffers while started; the frames stored.
size_t FeedAudioInput(size_t frames);
bool AudioInputOpen();
bool AudioInputStarted();
AudioFormat AudioInputFormat();
size_t QueuedAudioInputBuffers();

}  // namespace host::headless
