// Wave output of the host: devices listed by index; one stream open at a time takes whole buffers
// of PCM, plays them in the order written and reports each one done through a callback, from the
// backend's own audio thread (headless: from whoever steps the device). The callback may write
// buffers again from inside itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Result codes; the program shows them with their text, so they never change meaning.
enum : uint32_t {
    kAudioNoError = 0,
    kAudioErrFailed = 1,
    kAudioErrBadDevice = 2,
    kAudioErrAllocated = 4,      // a stream is open already
    kAudioErrInvalidHandle = 5,  // no stream is open
    kAudioErrNoMemory = 7,
    kAudioErrInvalidParam = 11,
    kAudioErrBadFormat = 32,     // the device does not take that format
};

// What a device takes: one bit per rate, depth and channel count, in this order.
enum : uint32_t {
    kAudio11kMono8 = 0x001,
    kAudio11kStereo8 = 0x002,
    kAudio11kMono16 = 0x004,
    kAudio11kStereo16 = 0x008,
    kAudio22kMono8 = 0x010,
    kAudio22kStereo8 = 0x020,
    kAudio22kMono16 = 0x040,
    kAudio22kStereo16 = 0x080,
    kAudio44kMono8 = 0x100,
    kAudio44kStereo8 = 0x200,
    kAudio44kMono16 = 0x400,
    kAudio44kStereo16 = 0x800,
    kAudioAllFormats = 0xFFF,
};

constexpr size_t kAudioDeviceNameSize = 32;

// Integer PCM: 8-bit frames unsigned (128 silence), 16-bit signed in native order; channels 1 or 2,
// interleaved.
struct AudioFormat {
    uint32_t rate;
    uint16_t channels;
    uint16_t bits;
};

// The bit of kAudio... that names format; 0 for one outside the table.
uint32_t AudioFormatBit(const AudioFormat& format);

// buffer: the index the program gave when it wrote the buffer.
typedef void (*AudioBufferDone)(void* user, int32_t buffer);

struct AudioOut {
    const char* name;
    int32_t (*deviceCount)();
    bool (*deviceName)(int32_t device, char* name, size_t size);
    uint32_t (*formats)(int32_t device);
    uint32_t (*open)(int32_t device, const AudioFormat& format, AudioBufferDone done, void* user);
    // Queues a copy of bytes bytes (whole frames) under index buffer; the memory may be reused at once.
    uint32_t (*write)(int32_t buffer, const void* data, size_t bytes);
    // Bytes played since the stream opened or was last reset.
    uint64_t (*position)();
    // Drops every queued buffer (each reported done) and sets the position to 0.
    uint32_t (*reset)();
    // Resets and closes; returns once the audio thread has left the callback for good. Never from
    // inside the callback.
    uint32_t (*close)();
};

// The current backend's wave output; null when it has none.
const AudioOut* CurrentAudioOut();
// The text of a result code, for the error boxes, naming the output or the input; never null.
const char* AudioErrorText(uint32_t code, bool input = false);

// bytes: what the device wrote into the buffer. A faulty driver may claim more than it was given,
// so the program bounds it.
typedef void (*AudioBufferFilled)(void* user, int32_t buffer, size_t bytes);

// Wave input: devices listed by index, one stream open at a time. The program hands its own memory
// as buffers, kept valid until each comes back; the device fills them in the order given while
// started, and hands each back full through the callback, from the backend's own thread (headless:
// from whoever feeds it). The callback may add buffers again from inside itself; reset and close
// wait for a callback running on another thread, so that none runs once they return.
struct AudioIn {
    const char* name;
    int32_t (*deviceCount)();
    bool (*deviceName)(int32_t device, char* name, size_t size);
    // The kAudio... formats the device takes; a stream may ask for any rate from 4000 to 48000 Hz.
    uint32_t (*formats)(int32_t device);
    uint32_t (*open)(int32_t device, const AudioFormat& format, AudioBufferFilled filled, void* user);
    // Queues bytes bytes of the program's memory (whole frames) under index buffer.
    uint32_t (*addBuffer)(int32_t buffer, void* data, size_t bytes);
    uint32_t (*start)();
    // Capture pauses; the buffers stay queued.
    uint32_t (*stop)();
    // Stops and hands back every queued buffer with what it holds; the position goes back to 0.
    uint32_t (*reset)();
    // Bytes stored in buffers since the stream opened or was last reset.
    uint64_t (*position)();
    // Resets and closes. Never from inside the callback.
    uint32_t (*close)();
};

// The current backend's wave input; null when it has none.
const AudioIn* CurrentAudioIn();
// The stream rates a wave input takes.
inline constexpr uint32_t kAudioInMinRate = 4000;
inline constexpr uint32_t kAudioInMaxRate = 48000;

}  // namespace host
