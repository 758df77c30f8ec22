// The wave input layer of the recording dialog, over the host's wave input.
#include "waveinput.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bridial.h"
#include "host/audio.h"
#include "soundsettings.h"
#include "toolbox/memory/Memory.h"
#include "waveout.h"

namespace {

// Done and queued take turns: AddBuffer clears done and sets queued, BufferFilled does the
// reverse. Prepared has to be set first, because AddBuffer refuses a header without it.
enum : uint32_t {
    kHeaderDone = 1,
    kHeaderPrepared = 2,
    kHeaderQueued = 0x10,
    kWimData = 0x3C0,
};
enum : int32_t {
    kMeterBufferIndex = 0,
    kRecordBufferIndex = 1,
    kMeterBytes = 4,
    kMeterRate = 11000,
};

// A buffer as the device sees it. The callback writes the count and flags on the input thread.
struct WaveInHeader {
    uint8_t* data;
    uint32_t bufferLength;
    std::atomic<uint32_t> bytesRecorded;
    std::atomic<uint32_t> flags;
    uint32_t loops;
};

// Set only after the host's open has succeeded. PrepareHeader, AddBuffer and ResetAndStop do
// nothing with the host while it is false.
std::atomic<bool> gDeviceOpen{false};
int16_t gDeviceNumber = -1;
// 16.16 fixed point: StartRecording shifts it down by 16 to get whole samples per second.
uint32_t gInputRate = 22050u << 16;
int16_t gInputBits = 8;
std::atomic<uint8_t*> gMeterBuffer{nullptr};
// The meter's last frames, as the main thread reads them; silence (128) until the first come.
constexpr uint32_t kMeterSilence = 0x80808080u;
std::atomic<uint32_t> gMeterFrames{kMeterSilence};
// Storing the pointer makes the header visible to the input thread. While it is null, BufferFilled
// ignores reports for the meter's index.
std::atomic<WaveInHeader*> gMeterHeader{nullptr};
std::atomic<bool> gMeterRunning{false};
uint8_t* gRecordBuffer = nullptr;
std::atomic<WaveInHeader*> gRecordHeader{nullptr};
uint8_t* gDestination = nullptr;
// The last refusal of the device, told once: the meter and the recording reopen it often.
uint32_t gLastOpenError = host::kAudioNoError;
int32_t gRecordLength = 0;

const host::AudioIn* In() { return host::CurrentAudioIn(); }

void ShowInputError(const char* text, uint32_t code) { ShowWaveError(text, code, true); }

// Builds the header in place inside a cleared Ptr block, so its atomics are properly constructed;
// null when memory runs out. The data block stays the caller's to free. Pair it with
// DisposeHeader, which runs the destructor before releasing the block.
WaveInHeader* NewHeader(uint8_t* data, uint32_t length) {
    Ptr block = NewPtrClear(sizeof(WaveInHeader));
    if (!block) return nullptr;
    return new (block) WaveInHeader{data, length, {0}, {0}, 0};
}

void DisposeHeader(WaveInHeader* h) {
    if (!h) return;
    h->~WaveInHeader();
    DisposePtr(reinterpret_cast<Ptr>(h));
}

uint32_t PrepareHeader(WaveInHeader* h) {
    if (!gDeviceOpen || !In()) return host::kAudioErrInvalidHandle;
    h->flags |= kHeaderPrepared;
    return host::kAudioNoError;
}

// Accepts null, which CloseWaveInput relies on when no meter header exists.
void UnprepareHeader(WaveInHeader* h) {
    if (h) h->flags &= ~(kHeaderPrepared | kHeaderQueued);
}

// Hands the header's memory to the device under the given index, the same index BufferFilled later
// gets back. The flags change before the host call, so a buffer that returns at once is not marked
// queued afterwards.
uint32_t AddBuffer(int32_t index, WaveInHeader* h) {
    if (!gDeviceOpen || !In()) return host::kAudioErrInvalidHandle;
    if (!(h->flags & kHeaderPrepared)) return host::kAudioErrInvalidParam;
    h->flags = (h->flags & ~kHeaderDone) | kHeaderQueued;
    return In()->addBuffer(index, h->data, h->bufferLength);
}

void ResetAndStop() {
    if (!gDeviceOpen || !In()) return;
    In()->reset();
    In()->stop();
}

void WaveInputCallback(uint32_t message, int32_t index, WaveInHeader* header) {
    if (message != kWimData) return;
    // The meter's buffer goes straight back, so it always holds the last 4 frames delivered.
    if (index == kMeterBufferIndex && header == gMeterHeader.load() && gMeterRunning.load() && gMeterBuffer.load()) {
        // Drops done and queued but keeps prepared, without which AddBuffer would refuse the
        // header.
        header->flags = kHeaderPrepared;
        AddBuffer(index, header);
    }
}

// From the host: a buffer came back with bytes written, which a faulty driver may overstate.
void BufferFilled(void*, int32_t index, size_t bytes) {
    WaveInHeader* h = index == kMeterBufferIndex ? gMeterHeader.load()
                      : index == kRecordBufferIndex ? gRecordHeader.load()
                                                    : nullptr;
    // A report for an unknown index, or for a header already taken away, ends here.
    if (!h) return;
    h->bytesRecorded = static_cast<uint32_t>(std::min<size_t>(bytes, h->bufferLength));
    // The meter's frames are taken while the device cannot write them, for the main thread to read.
    if (index == kMeterBufferIndex) {
        uint32_t frames = 0;
        if (const uint8_t* meter = gMeterBuffer.load()) std::memcpy(&frames, meter, sizeof frames);
        gMeterFrames.store(frames);
    }
    // For a recording the done flag stays. For a running meter the callback below clears it again
    // as it requeues the buffer.
    h->flags = (h->flags & ~kHeaderQueued) | kHeaderDone;
    WaveInputCallback(kWimData, index, h);
}

}  // namespace

// Example: bytes 128, 100, 180, 128 lie 0, 28, 52 and 0 from the centre, so the level is 104. A
// byte of 0 gives 2 x 128 = 256, which the limit brings down to 255.
int16_t MeterLevel(const uint8_t bytes[4]) {
    int peak = 0;
    for (int i = 0; i < kMeterBytes; i++) peak = std::max(peak, std::abs(static_cast<int>(bytes[i]) - 128));
    return static_cast<int16_t>(std::min(2 * peak, 255));
}

// An open stream keeps its format whatever is asked here, so a caller that needs another format
// must close first. Any depth other than 16 is taken as 8, and the input is mono.
bool OpenWaveInput(int16_t bits, uint32_t samplesPerSecond) {
    if (gDeviceOpen) return true;
    gDeviceNumber = FindConfiguredDevice(kDeviceWaveIn);
    if (gDeviceNumber < 0 || !In()) return false;
    const host::AudioFormat format{samplesPerSecond, 1, static_cast<uint16_t>(bits == 16 ? 16 : 8)};
    const uint32_t err = In()->open(gDeviceNumber, format, BufferFilled, nullptr);
    if (err != host::kAudioNoError) {
        // Compared with the previous refusal only: a different code shows the box again, and a
        // successful open clears the memory.
        if (err != gLastOpenError) ShowInputError("Impossible d'initialiser l'entree numerique", err);
        gLastOpenError = err;
        return false;
    }
    gLastOpenError = host::kAudioNoError;
    gDeviceOpen = true;
    return true;
}

bool IsWaveInputOpen() { return gDeviceOpen; }

void ForgetWaveInputErrors() { gLastOpenError = host::kAudioNoError; }

void CloseWaveInput() {
    if (!gDeviceOpen) return;
    // Cleared first, so that the callback stops handing the meter back.
    gMeterRunning = false;
    ResetAndStop();
    UnprepareHeader(gMeterHeader.load());
    In()->close();
    gDeviceOpen = false;
    // Freed once the device is closed: no callback can touch them any more.
    DisposeHeader(gMeterHeader.exchange(nullptr));
    DisposePtr(reinterpret_cast<Ptr>(gMeterBuffer.exchange(nullptr)));
}

// Allocates the buffer and header, publishes them, queues the buffer and starts the device. A
// second call while the meter has its buffer changes nothing.
bool StartLevelMeter() {
    if (!OpenWaveInput(8, kMeterRate)) return true;
    if (gMeterBuffer.load()) return true;
    auto* buffer = reinterpret_cast<uint8_t*>(NewPtr(kMeterBytes));
    if (!buffer) {
        ShowInputError("Impossible d'initialiser le buffer du vu-metre", 0);
        In()->reset();
        return false;
    }
    std::memset(buffer, 128, kMeterBytes);
    WaveInHeader* header = NewHeader(buffer, kMeterBytes);
    if (!header) {
        ShowInputError("Impossible d'initialiser l'en-tete du vu-metre", 0);
        DisposePtr(reinterpret_cast<Ptr>(buffer));
        In()->reset();
        return false;
    }
    uint32_t err = PrepareHeader(header);
    if (err != host::kAudioNoError) {
        ShowInputError("Impossible d'initialiser le vu-metre", err);
        In()->reset();
        DisposeHeader(header);
        DisposePtr(reinterpret_cast<Ptr>(buffer));
        return false;
    }
    header->flags |= kHeaderDone;
    // Clears what an earlier meter left, so the first readings show silence and not an old level.
    gMeterFrames = kMeterSilence;
    gMeterBuffer = buffer;
    gMeterHeader = header;
    err = AddBuffer(kMeterBufferIndex, header);
    if (err == host::kAudioNoError) {
        // Set before the device starts, since the first buffer returned would not be requeued if
        // the flag were still false.
        gMeterRunning = true;
        err = In()->start();
    }
    if (err != host::kAudioNoError) {
        ShowInputError("Impossible de lancer le vu-metre", err);
        // Both blocks are already published in the globals, so closing frees them and they must
        // not be disposed of here as well.
        CloseWaveInput();
        return false;
    }
    return true;
}

void StartRecording(uint8_t* destination, int32_t length) {
    // The meter's stream has to go first, or OpenWaveInput would keep its 8-bit format.
    CloseWaveInput();
    OpenWaveInput(gInputBits, gInputRate >> 16);
    gDestination = destination;
    gRecordLength = std::max(length, 0);
    if (gRecordBuffer) {
        AlertMessage("Entree numerique : reentrance sur l'allocation des buffers.");
        return;
    }
    if (gRecordLength == 0) return;
    // Cleared because StopRecording copies the whole length: after an early stop, the part the
    // device never reached arrives as zeros.
    gRecordBuffer = reinterpret_cast<uint8_t*>(NewPtrClear(gRecordLength));
    if (!gRecordBuffer) return;
    WaveInHeader* header = NewHeader(gRecordBuffer, static_cast<uint32_t>(gRecordLength));
    if (!header) {
        DisposePtr(reinterpret_cast<Ptr>(gRecordBuffer));
        gRecordBuffer = nullptr;
        // With the record buffer already null, this skips the copy, closes the device and brings
        // the meter back.
        StopRecording();
        return;
    }
    gRecordHeader = header;
    uint32_t err = PrepareHeader(header);
    if (err != host::kAudioNoError) {
        ShowInputError("Impossible d'initialiser le tampons d'entree", err);
        StopRecording();
        return;
    }
    header->flags |= kHeaderDone;
    err = AddBuffer(kRecordBufferIndex, header);
    if (err != host::kAudioNoError) {
        ShowInputError("Impossible d'envoyer les tampons d'entree", err);
        StopRecording();
        return;
    }
    if (In()->start() != host::kAudioNoError) StopRecording();
}

// Copies gRecordLength bytes however many were delivered, so the destination must still be valid
// and that large. The failure paths of StartRecording come through here too.
void StopRecording() {
    if (gRecordBuffer) {
        if (WaveInHeader* header = gRecordHeader.load()) {
            // After the reset the device holds the buffer no more and no callback runs.
            ResetAndStop();
            UnprepareHeader(header);
            DisposeHeader(gRecordHeader.exchange(nullptr));
            if (gDestination) std::memcpy(gDestination, gRecordBuffer, static_cast<size_t>(gRecordLength));
        }
        DisposePtr(reinterpret_cast<Ptr>(gRecordBuffer));
        gRecordBuffer = nullptr;
    }
    // Closing comes before the meter starts, so that the device reopens in the meter's format.
    CloseWaveInput();
    StartLevelMeter();
}

bool GetWaveInputState(int16_t* active, int16_t* level, int32_t* position) {
    *level = 0;
    *position = 0;
    if (!gDeviceOpen) {
        *active = 0;
        return true;
    }
    *active = 1;
    // The meter's buffer tells the two states apart: while it exists the level is reported and the
    // position stays 0.
    if (gMeterBuffer.load()) {
        uint8_t bytes[kMeterBytes];
        const uint32_t frames = gMeterFrames.load();
        std::memcpy(bytes, &frames, sizeof bytes);
        *level = MeterLevel(bytes);
        return true;
    }
    // The limit is applied in 64 bits, before the value is narrowed to 32.
    const uint64_t bytes = In()->position();
    *position = static_cast<int32_t>(std::min<uint64_t>(bytes, static_cast<uint64_t>(gRecordLength)));
    return true;
}

// The length outlasts its recording, but the answer turns false once the meter is back, because
// the position is then 0.
bool IsRecordingDone() {
    if (!gDeviceOpen || gRecordLength <= 0) return false;
    int16_t active, level;
    int32_t position;
    return GetWaveInputState(&active, &level, &position) && active >= 0 && position >= gRecordLength;
}

// Takes effect at the next StartRecording; a running stream is not touched. Other depths and
// unknown selectors are ignored, still with true. A rate such as 44100 in 16.16 exceeds a signed
// 32-bit value and arrives negative; the cast to unsigned restores it.
bool SetWaveInputInfo(int16_t selector, int32_t value) {
    if (selector == kWaveInfoBits && (value == 8 || value == 16)) gInputBits = static_cast<int16_t>(value);
    if (selector == kWaveInfoRate) gInputRate = static_cast<uint32_t>(value);
    return true;
}

// An unknown selector leaves value as it was and still returns true, so the caller should set it
// beforehand.
bool GetWaveInputInfo(int16_t selector, int32_t* value) {
    switch (selector) {
        case kWaveInfoBits: *value = gInputBits; break;
        case kWaveInfoRate: *value = static_cast<int32_t>(gInputRate); break;
        case kWaveInfoGain: *value = 1; break;
        case kWaveInfoLevel: *value = 128; break;
        default: break;
    }
    return true;
}
