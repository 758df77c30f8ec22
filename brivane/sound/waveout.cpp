// The voice table, the mixing routines and the ring of wave output buffers.
#include "waveout.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "bridial.h"
#include "digitaldrv.h"
#include "host/audio.h"
#include "playbackhooks.h"
#include "sequencer.h"
#include "soundsettings.h"
#include "sounddrv.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/time/Time.h"

namespace {

// Guards the voices and the sequencer steps made from the mixing loops. It is recursive, so code
// called with the lock held may take a MixerLock again.
std::recursive_mutex gMixer;
Voice gVoices[kVoiceTableSize];

// Written on the main thread while no audio thread runs (before the host opens, after it closed).
WaveOutputFormat gFormat{};
bool gFormatSet = false;
std::atomic<bool> gOpen{false};         // OpenDigitalOutput
// Set before the buffers are queued and cleared before a reset or close: WaveOutBufferDone drops
// what comes back while it is false.
std::atomic<bool> gRunning{false};      // buffers in flight: returned ones are refilled
std::atomic<bool> gBufferDone{false};   // the callback steps the sequencer
std::atomic<bool> gRendering{false};
// MixOffline's slices: the one under way and its frames still to mix (rendering thread only).
int64_t gOfflineSlice = 0;
int32_t gOfflineLeft = 0;
bool gDevice = false;  // a host stream is open
int16_t gBufferCount = 0;
int32_t gBufferBytes = 0;
int32_t gSliceBytes = 0;
uint8_t* gBuffers[3] = {};
// Opens at the last index, so that the first buffer expected back is buffer 0.
int32_t gLastFilled = 0;  // audio thread only while running
// Timer mode.
TMTask gRefillTask{};
std::atomic<bool> gRefilling{false};
// The refill's write cursor: the buffer and byte offset up to which the ring has been mixed
// afresh. It chases the device's play position.
int32_t gWriteBuffer = 0;
int32_t gWriteOffset = 0;
int32_t gStalls = 0;
std::atomic<bool> gErrorShown{false};

constexpr int32_t kRefillMillis = 4;

WaveOutputFormat FormatFromSettings() {
    const DigitalOutputSettings d = GetDigitalOutputSettings();
    const WaveRingSettings r = GetWaveRingSettings();
    return WaveOutputFormat{d.rate,          d.bits,        d.stereo != 0,     d.volume,      d.voices,
                            d.interpolation != 0, r.mode != 0, r.bufferCount, r.bufferMillis};
}

// Reads the settings on first use and keeps them, so later changes do not show until
// OpenWaveOutput reads them again.
const WaveOutputFormat& Format() {
    if (!gFormatSet) {
        gFormat = FormatFromSettings();
        gFormatSet = true;
    }
    return gFormat;
}

uint8_t Silence() { return Format().bits == 8 ? 128 : 0; }

}  // namespace

// While one box is up, further errors are dropped and not queued, so a failing device cannot stack
// boxes from several threads.
void ShowWaveError(const char* text, uint32_t code, bool input) {
    if (gErrorShown.exchange(true)) return;
    AlertMessage("%s :\n %s \n(erreur %u)", text, host::AudioErrorText(code, input), code);
    gErrorShown.store(false);
}

namespace {

template <bool kSixteen>
inline int32_t Sample(const uint8_t* data, int32_t i) {
    if constexpr (kSixteen) {
        int16_t v;
        std::memcpy(&v, data + 2 * static_cast<int64_t>(i), 2);
        return v;
    } else {
        return static_cast<int32_t>(data[i]) - 128;
    }
}

template <bool kSixteen>
inline void Add(uint8_t* out, int32_t v) {
    if constexpr (kSixteen) {
        int16_t o;
        std::memcpy(&o, out, 2);
        o = static_cast<int16_t>(std::clamp(o + v, -32768, 32767));
        std::memcpy(out, &o, 2);
    } else {
        *out = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(*out) - 128 + v, -128, 127) + 128);
    }
}

// One voice into bytes of output; frees the voice at the end of a sample without loop.
template <bool kSixteen, bool kInterpolate, bool kStereo>
void MixVoice(Voice* voice, uint8_t* out, int32_t bytes) {
    constexpr int32_t kFrameBytes = (kSixteen ? 2 : 1) * (kStereo ? 2 : 1);
    const uint8_t* data = voice->data;
    int32_t pos = voice->position;
    uint32_t fraction = voice->fraction;
    const uint32_t whole = voice->step >> 16, part = voice->step & 0xFFFF;
    const int32_t gain = voice->gain, pan = voice->pan, end = voice->end, loop = voice->loopLength;
    // Whole steps without interpolation need no fraction at all.
    const bool wholeSteps = !kInterpolate && part == 0 && kSixteen;
    for (int32_t o = 0; o + kFrameBytes <= bytes; o += kFrameBytes) {
        int32_t s = Sample<kSixteen>(data, pos);
        // The top 8 bits of the fraction weigh the next sample: between 100 and 200 at fraction
        // 0x8000, 100 x 128 / 256 = 50 is added, giving 150. The frame after the current one is
        // read even at the last position, so the data must be readable one frame beyond it.
        if constexpr (kInterpolate) s += ((Sample<kSixteen>(data, pos + 1) - s) * static_cast<int32_t>(fraction >> 8)) >> 8;
        const int32_t v = (s * gain) >> 15;
        if constexpr (kStereo) {
            // The left side gets what the right does not, so the two always add up to v.
            const int32_t right = (v * pan) >> 15;
            Add<kSixteen>(out + o, v - right);
            Add<kSixteen>(out + o + kFrameBytes / 2, right);
        } else {
            Add<kSixteen>(out + o, v);
        }
        if (wholeSteps) {
            pos += static_cast<int32_t>(whole);
        } else {
            fraction += part;
            pos += static_cast<int32_t>(whole + (fraction >> 16));
            fraction &= 0xFFFF;
        }
        if (pos < end) continue;
        if (loop <= 0) {
            // The position is not written back, as the voice is over. The rest of the output keeps
            // what it held.
            voice->state = kVoiceFree;
            return;
        }
        if (!wholeSteps) {
            // The loop's exact length is loopLength plus wrapFraction / 65536, so the fraction may
            // have to borrow one frame. With end 100, loop 40 and wrapFraction 0x8000, position
            // 100.25 becomes 99 with fraction 0xC000, then 59.75 after the wrap: 40.5 back.
            if (fraction < voice->wrapFraction) pos--;
            fraction = (fraction - voice->wrapFraction) & 0xFFFF;
        }
        // A step longer than the loop would leave the position past its end after one wrap.
        pos = pos - end < loop ? pos - loop : end - loop + (pos - end) % loop;
        pos = std::max(pos, 0);
    }
    voice->position = pos;
    voice->fraction = static_cast<uint16_t>(fraction);
}

// The order must match the index in MixRoutineFor: 1 for 16 bits, 2 for interpolation, 4 for
// stereo.
constexpr MixRoutine kMixRoutines[8] = {
    MixVoice<false, false, false>, MixVoice<true, false, false>, MixVoice<false, true, false>,
    MixVoice<true, true, false>,   MixVoice<false, false, true>, MixVoice<true, false, true>,
    MixVoice<false, true, true>,   MixVoice<true, true, true>,
};

void MixVoices(uint8_t* out, int32_t bytes, MixRoutine mix) {
    const int16_t n = VoicesInUse();
    for (int16_t i = 0; i < n; i++) {
        Voice* v = &gVoices[i];
        if (v->state == kVoiceFree) continue;
        UpdateEnvelope(v);
        // Checked again because UpdateEnvelope frees a voice whose gain has reached zero.
        if (v->state != kVoiceFree) mix(v, out, bytes);
    }
}

// One slice: the sequencer's 5 ms when it is driven from here, then silence and every voice.
void MixSlice(uint8_t* out, int32_t bytes, MixRoutine mix, bool stepSequencer) {
    // Held for one slice only, so other threads waiting for the mixer can get in between slices.
    // The sequencer steps under the same lock and before the mixing, so voices it starts sound in
    // this slice.
    MixerLock lock;
    if (stepSequencer && IsSequencerRunning()) {
        AdvanceClockOneSlice();
        SequencerStep();
    }
    std::memset(out, Silence(), static_cast<size_t>(bytes));
    MixVoices(out, bytes, mix);
}

void WriteBuffer(int32_t index) {
    const host::AudioOut* out = host::CurrentAudioOut();
    if (!out || !gDevice) return;
    const uint32_t err = out->write(index, gBuffers[index], static_cast<size_t>(gBufferBytes));
    if (err != host::kAudioNoError) ShowWaveError("Impossible d'ecrire dans la sortie numerique", err);
}

void HostDone(void*, int32_t buffer) { WaveOutBufferDone(buffer); }

void RefillTask() { WaveTimerRefill(); }

// A count of 0 makes FillWaveBuffer and WaveOutBufferDone reject every index from here on.
void FreeBuffers() {
    for (uint8_t*& b : gBuffers) {
        if (b) DisposePtr(reinterpret_cast<Ptr>(b));
        b = nullptr;
    }
    gBufferCount = 0;
}

}  // namespace

MixerLock::MixerLock() { gMixer.lock(); }
MixerLock::~MixerLock() { gMixer.unlock(); }

// Returns once any mixing pass under way on another thread has released the lock. It keeps nothing
// locked afterwards.
void QuiesceMixer() { MixerLock lock; }

Voice* GetVoice(int16_t i) { return i >= 0 && i < kVoiceTableSize ? &gVoices[i] : nullptr; }

// At least 1 and at most the table's size, whatever the settings say, so loops up to it stay
// inside gVoices.
int16_t VoicesInUse() { return std::clamp<int16_t>(Format().voices, 1, kVoiceTableSize); }

WaveOutputFormat GetWaveOutputFormat() { return Format(); }

int32_t WaveBytesPerSecond(const WaveOutputFormat& f) {
    return static_cast<int32_t>(f.rate >> 16) * (f.bits / 8) * (f.stereo ? 2 : 1);
}

// 5 ms rounded up to a multiple of 4, which keeps whole frames even in 16-bit stereo. At 22050 Hz
// in that format, 88200 / 200 = 441 becomes 444.
int32_t WaveSliceBytes(const WaveOutputFormat& f) { return (WaveBytesPerSecond(f) / 200 + 3) / 4 * 4; }

// Rounded up to a multiple of 8: 88200 bytes per second for 100 ms gives 8820, then 8824. The
// product is taken in 64 bits so that a long buffer cannot overflow it.
int32_t WaveBufferBytes(const WaveOutputFormat& f) {
    const int64_t bytes = static_cast<int64_t>(WaveBytesPerSecond(f)) * f.bufferMillis / 1000 + 7;
    return static_cast<int32_t>(bytes / 8 * 8);
}

MixRoutine MixRoutineFor(int16_t bits, bool interpolation, bool stereo) {
    return kMixRoutines[(bits == 16 ? 1 : 0) + (interpolation ? 2 : 0) + (stereo ? 4 : 0)];
}

MixRoutine SelectMixRoutine() {
    const WaveOutputFormat& f = Format();
    return MixRoutineFor(f.bits, f.interpolation, f.stereo);
}

// The gain comes from the envelope before this step's decay, so a new voice's first slice has its
// full starting level. Level and envelope of 16384 each give a gain of 8192. A rate of 100 takes
// 80 off the envelope, which stops at 0; the voice is freed by the call that finds the gain at
// zero.
void UpdateEnvelope(Voice* v) {
    if (v->state == kVoiceFree) return;
    const int32_t gain = v->level * v->envelope / 32768;
    v->gain = static_cast<int16_t>(gain);
    const int32_t rate = v->state == kVoiceSounding ? v->decayRate : v->releaseRate;
    v->envelope = static_cast<int16_t>(std::max(0, v->envelope - rate * 200 / 250));
    if (gain == 0) v->state = kVoiceFree;
}

bool OpenDigitalOutput() {
    if (gOpen.load()) return true;
    if (!OpenWaveOutput()) return false;
    gOpen.store(true);
    return true;
}

bool IsDigitalOutputOpen() { return gOpen.load(); }

// The output is shut down first, and the pitch table goes after it. A failed close does not keep
// the output marked as open.
void CloseDigitalOutput() {
    if (!gOpen.load()) return;
    CloseWaveOutput();
    FreePitchTable();
    gOpen.store(false);
}

// A render steps the sequencer from its own loop: the 5 ms task must not step it as well.
bool DigitalOutputDrivesSequencer() { return gBufferDone.load() || gRendering.load(); }

int16_t DigitalOutputLatencyMillis() { return GetDigitalOutputSettings().latency; }

// Clears the voices and rereads the settings. During a render it stops there, with the slice
// counters at their start and no device; otherwise it allocates the ring, opens the host and
// queues every buffer.
bool OpenWaveOutput() {
    {
        MixerLock lock;
        std::memset(gVoices, 0, sizeof gVoices);
    }
    if (gRendering.load()) {
        gFormat = FormatFromSettings();
        gFormatSet = true;
        gOfflineSlice = 0;
        gOfflineLeft = 0;
        return true;
    }
    // A stream that is already open is refused, not reused.
    if (gDevice) return false;
    gFormat = FormatFromSettings();
    gFormatSet = true;
    const WaveOutputFormat& f = gFormat;
    gSliceBytes = WaveSliceBytes(f);
    gBufferBytes = WaveBufferBytes(f);
    const int16_t device = FindConfiguredDevice(kDeviceWaveOut);
    const host::AudioOut* out = host::CurrentAudioOut();
    // Without a device digital notes sound nowhere and the sequencer task keeps the time.
    if (device < 0 || !out) return true;
    const host::AudioFormat pcm{f.rate >> 16, static_cast<uint16_t>(f.stereo ? 2 : 1), static_cast<uint16_t>(f.bits)};
    gBufferCount = std::clamp<int16_t>(f.bufferCount, kMinWaveBuffers, kMaxWaveBuffers);
    for (int16_t i = 0; i < gBufferCount; i++) {
        gBuffers[i] = reinterpret_cast<uint8_t*>(NewPtr(gBufferBytes));
        if (!gBuffers[i]) {
            FreeBuffers();
            AlertMessage("Plus de place pour le double-buffer");
            return false;
        }
        std::memset(gBuffers[i], Silence(), static_cast<size_t>(gBufferBytes));
    }
    const uint32_t err = out->open(device, pcm, HostDone, nullptr);
    if (err != host::kAudioNoError) {
        FreeBuffers();
        ShowWaveError("Impossible d'initialiser la sortie numerique", err);
        return false;
    }
    gDevice = true;
    gLastFilled = gBufferCount - 1;
    gWriteBuffer = gWriteOffset = gStalls = 0;
    // Mode and running flag are set before the first write, because the host may return a buffer
    // at once and WaveOutBufferDone would drop it.
    gBufferDone.store(f.bufferDone);
    gRunning.store(true);
    for (int16_t i = 0; i < gBufferCount; i++) WriteBuffer(i);
    if (!f.bufferDone) {
        gRefillTask = TMTask{};
        gRefillTask.tmAddr = RefillTask;
        InsTime(&gRefillTask);
        PrimeTime(&gRefillTask, kRefillMillis);
    }
    return true;
}

// Stops refilling, removes the timer task in timer mode, closes the host and then frees the ring.
// With no stream open, or during a render, there is nothing to close and the answer is true.
bool CloseWaveOutput() {
    gRunning.store(false);
    if (gRendering.load() || !gDevice) return true;
    // The mode flag still tells whether the task was installed, so it is cleared only after this
    // test.
    if (!gBufferDone.load()) RmvTime(&gRefillTask);
    gBufferDone.store(false);
    // The host returns only once its audio thread has left the callback for good.
    const host::AudioOut* out = host::CurrentAudioOut();
    const uint32_t err = out ? out->close() : host::kAudioNoError;
    gDevice = false;
    FreeBuffers();
    if (err != host::kAudioNoError) {
        ShowWaveError("Impossible de fermer le driver de sortie numerique", err);
        return false;
    }
    return true;
}

// Mixes the whole buffer slice by slice, stepping the sequencer each time, then queues it. The
// last slice may be short: 8824 bytes in slices of 444 make 19 full ones and one of 388.
void FillWaveBuffer(int32_t buffer) {
    if (buffer < 0 || buffer >= gBufferCount) return;
    const MixRoutine mix = SelectMixRoutine();
    uint8_t* data = gBuffers[buffer];
    for (int32_t done = 0; done < gBufferBytes; done += gSliceBytes)
        MixSlice(data + done, std::min(gSliceBytes, gBufferBytes - done), mix, true);
    WriteBuffer(buffer);
}

// In buffer mode the returned buffer is mixed anew and queued again. With three buffers, 0 filled
// last and 2 returned, buffer 1 is filled first and then 2. No lock is held across the loop;
// MixSlice takes it for each slice.
void WaveOutBufferDone(int32_t buffer) {
    if (!gRunning.load() || buffer < 0 || buffer >= gBufferCount) return;
    if (!gBufferDone.load()) {
        // Timer mode: the task refills the ring in place; the buffer goes back as it now stands.
        MixerLock lock;
        WriteBuffer(buffer);
        return;
    }
    // Buffers the host skipped are caught up first, in ring order.
    for (int32_t next = (gLastFilled + 1) % gBufferCount; next != buffer; next = (next + 1) % gBufferCount)
        FillWaveBuffer(next);
    FillWaveBuffer(buffer);
    gLastFilled = buffer;
}

namespace {

// The refill's work under the mixer lock; true when the ring stalled and must start again.
bool RefillRing() {
    MixerLock lock;
    const int16_t n = VoicesInUse();
    // Done before the checks below, so voices keep fading and are freed even when no device runs
    // or the ring stands still.
    for (int16_t i = 0; i < n; i++) UpdateEnvelope(&gVoices[i]);
    const host::AudioOut* out = host::CurrentAudioOut();
    if (!gRunning.load() || !gDevice || !out || gBufferBytes <= 0) return false;
    const uint64_t p = out->position();
    // Turns the running byte count into a place in the ring. With three buffers of 8824 bytes,
    // 30000 lies 3528 bytes into the fourth pass, which is buffer 0 again.
    const auto b = static_cast<int32_t>(p / static_cast<uint64_t>(gBufferBytes) % static_cast<uint64_t>(gBufferCount));
    const auto o = static_cast<int32_t>(p % static_cast<uint64_t>(gBufferBytes));
    // Equal cursors mean there is nothing new to refill. Three such ticks in a row are let pass;
    // the fourth asks for a restart.
    if (b == gWriteBuffer && o == gWriteOffset) {
        if (++gStalls <= 3) return false;
        gStalls = 0;
        return true;
    }
    gStalls = 0;
    const MixRoutine mix = SelectMixRoutine();
    // At most 16 ms of sound per tick, cut to a multiple of 4 bytes: 88200 x 16 / 1000 = 1411
    // becomes 1408. After a long delay the remainder waits for later ticks.
    int32_t budget = WaveBytesPerSecond(Format()) * 16 / 1000 / 4 * 4;
    while (budget > 0 && !(gWriteBuffer == b && gWriteOffset == o)) {
        int32_t stop = gBufferBytes;
        // Stops at the play position only when it lies ahead in this same buffer. If it lies
        // behind, the cursor first runs to the end of the buffer and goes round the ring.
        if (gWriteBuffer == b && o > gWriteOffset) stop = o;
        const int32_t span = std::min(stop - gWriteOffset, budget);
        uint8_t* at = gBuffers[gWriteBuffer] + gWriteOffset;
        std::memset(at, Silence(), static_cast<size_t>(span));
        for (int16_t i = 0; i < n; i++)
            if (gVoices[i].state != kVoiceFree) mix(&gVoices[i], at, span);
        gWriteOffset += span;
        budget -= span;
        if (gWriteOffset >= gBufferBytes) {
            gWriteBuffer = (gWriteBuffer + 1) % gBufferCount;
            gWriteOffset = 0;
        }
    }
    return false;
}

}  // namespace

void WaveTimerRefill() {
    // Armed again before the work, so the task keeps running whichever way this call ends. A tick
    // that arrives while a refill is still going finds gRefilling set and leaves.
    PrimeTime(&gRefillTask, kRefillMillis);
    if (gRefilling.exchange(true)) return;
    // Outside the mixer lock: the host reports the dropped buffers, and its reports take the lock.
    if (RefillRing()) RestartWaveRing();
    gRefilling.store(false);
}

// The running flag is down during the reset, so buffers the host gives back are not written from
// WaveOutBufferDone as well as from the loop below. It goes up again before the first write. The
// ring's contents are queued as they stand.
void RestartWaveRing() {
    if (!gRunning.load() || !gDevice) return;
    gRunning.store(false);
    if (const host::AudioOut* out = host::CurrentAudioOut()) out->reset();
    gWriteBuffer = gWriteOffset = 0;
    gRunning.store(true);
    for (int16_t i = 0; i < gBufferCount; i++) WriteBuffer(i);
}

// Each switch, on or off, puts the slice count back to the start, so a render begins with slice 0.
void SetRenderingToMemory(bool on) {
    gRendering.store(on);
    MixerLock lock;
    gOfflineSlice = 0;
    gOfflineLeft = 0;
}

// Fills the buffer without a device. A slice cut off by the end of the buffer goes on in the next
// call, since gOfflineLeft carries its remaining frames; the sequencer and the envelopes move only
// when a new slice begins.
void MixOffline(uint8_t* buffer, int32_t bytes) {
    if (!buffer || bytes <= 0) return;
    const WaveOutputFormat& f = Format();
    const int32_t align = (f.bits / 8) * (f.stereo ? 2 : 1);
    const int64_t rate = f.rate >> 16;
    const MixRoutine mix = SelectMixRoutine();
    int32_t done = 0;
    while (bytes - done >= align) {
        MixerLock lock;
        const bool fresh = gOfflineLeft <= 0;
        if (fresh) {
            // Slice k spans the frames from rate x k / 200 to rate x (k + 1) / 200: 5 ms on average,
            // so the music keeps the audio's time however the buffers cut the slices.
            if (IsSequencerRunning()) {
                AdvanceClockOneSlice();
                SequencerStep();
            }
            // At 11025 Hz a slice is 55.125 frames: seven slices of 55 and one of 56 make exactly
            // 441 in 8 slices, so the rounding never adds up.
            gOfflineLeft = static_cast<int32_t>(rate * (gOfflineSlice + 1) / 200 - rate * gOfflineSlice / 200);
            gOfflineSlice++;
        }
        const int32_t n = std::min(gOfflineLeft * align, (bytes - done) / align * align);
        uint8_t* out = buffer + done;
        std::memset(out, Silence(), static_cast<size_t>(n));
        const int16_t voices = VoicesInUse();
        for (int16_t i = 0; i < voices; i++) {
            Voice* v = &gVoices[i];
            if (v->state != kVoiceFree && fresh) UpdateEnvelope(v);
            if (v->state != kVoiceFree) mix(v, out, n);
        }
        gOfflineLeft -= n / align;
        done += n;
    }
    // Bytes left over that do not make a whole frame are set to silence.
    if (done < bytes) std::memset(buffer + done, Silence(), static_cast<size_t>(bytes - done));
}

// Codes below 512 ask about the input, the others about the output. Without a device the
// capability mask is 0 and every code gives false.
bool TestWaveFormat(int16_t code) {
    if (code < 512) {
        // Input: 2 or 4 (8 or 16 bits) plus 16, 32 or 64 (11, 22 or 44 kHz), mono; either part
        // alone asks for any value of the other.
        const int bitsPart = code & 0x06, ratePart = code & 0x70;
        // Rejects unknown bits, both depths at once and more than one rate.
        if (code <= 0 || (code & ~0x76) || bitsPart == 0x06 || (ratePart & (ratePart - 1))) return false;
        const int16_t device = FindConfiguredDevice(kDeviceWaveIn);
        const host::AudioIn* in = host::CurrentAudioIn();
        const uint32_t caps = device >= 0 && in ? in->formats(device) : 0;
        for (int r = 0; r < 3; r++) {
            if (ratePart && ratePart != 16 << r) continue;
            for (int d = 0; d < 2; d++)
                if ((!bitsPart || bitsPart == 2 << d) && (caps & 1u << (r * 4 + d * 2))) return true;
        }
        return false;
    }
    const int16_t device = FindConfiguredDevice(kDeviceWaveOut);
    const host::AudioOut* out = host::CurrentAudioOut();
    const uint32_t caps = device >= 0 && out ? out->formats(device) : 0;
    const int bitsPart = code & 0x0600, ratePart = code & 0x3800, stereo = code & 0x4000;
    if (code & ~0x7E00) return false;
    // These are the odd bits of the mask, the stereo ones.
    if (code == 0x4000) return (caps & 0xAAA) != 0;  // stereo at any format
    auto rows = [](int part, int unit) {
        // rate bits 2048, 4096, 8192 are rows 0..2; depth bits 512, 1024 columns 0..1.
        return part == 0 ? -1 : (part == unit ? 0 : part == unit * 2 ? 1 : part == unit * 4 ? 2 : 9);
    };
    const int rate = rows(ratePart, 0x0800), depth = rows(bitsPart, 0x0200);
    // 9 marks a part with more than one bit set, which names no single rate or depth.
    if (rate == 9 || depth > 1) return false;
    for (int r = 0; r < 3; r++) {
        if (rate >= 0 && r != rate) continue;
        for (int d = 0; d < 2; d++) {
            if (depth >= 0 && d != depth) continue;
            for (int c = 0; c < 2; c++) {
                // With stereo asked, only the stereo bits count. Without it, a code naming both
                // rate and depth means mono, while one naming a single part accepts either. Code
                // 0x5400 gives row 1, depth 1 and stereo: bit 7.
                if (stereo ? c != 1 : (rate >= 0 && depth >= 0 && c != 0)) continue;
                if (caps & 1u << (r * 4 + d * 2 + c)) return true;
            }
        }
    }
    return false;
}
