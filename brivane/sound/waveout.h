// The digital synthesizer's back end: the voice table the digital driver fills, the mixing routines,
// and the ring of wave output buffers kept fed either from the host's buffer-done callback (which
// then also steps the sequencer, 5 ms of audio at a time) or from a 4 ms timer task.
//
// Threads: the voices are read and written under the mixer lock only. The mixing thread (the
// host's audio thread, the timer's, or the main thread rendering to memory) holds it for each 5 ms
// slice, sequencer step included; every other thread takes it to change a voice or to free what a
// voice plays, so nothing is freed under the mixer. The lock is re-entrant, so a driver called from
// the step inside a slice takes it again freely.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

enum : int16_t {
    kVoiceFree = 0,
    kVoiceSounding = 1,
    kVoiceReleased = 2,
    kVoiceTableSize = 32,
    kFullEnvelope = 0x7FFF,
    kPanCentre = 0x4000,
};

struct Voice {
    int16_t owner;            // the instrument's slot index; -1 for a preview
    const NoteEvent* event;   // the event that started it, matched at note-off
    int16_t state;
    int16_t gain;             // level x envelope / 32768
    int16_t level;
    int16_t envelope;         // 0..32767
    int16_t decayRate;        // envelope loss per slice while sounding
    int16_t releaseRate;      // and once released
    int16_t ownerCopy;
    int16_t exclusiveGroup;
    int16_t pan;              // 0 left .. 32767 right
    int32_t startClock;
    const uint8_t* data;      // the first frame of the sample it plays
    int32_t position;         // in frames from data
    uint16_t fraction;        // 1/65536 frame
    uint32_t step;            // 16.16 frames per output frame
    int32_t end;              // in frames: the loop's end, or where the sample stops
    int32_t loopLength;       // in frames; 0 no loop
    uint16_t wrapFraction;
    Handle sample;
};

// Holds the mixer for its scope (re-entrant on one thread).
class MixerLock {
public:
    MixerLock();
    ~MixerLock();
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
};
// Waits until the mixing thread has left the slice it is in; from then on it sees every change
// made before the call (used before freeing samples and after the sequencer task stops).
void QuiesceMixer();

// Voice i of the table (0..31); the caller holds the mixer lock.
Voice* GetVoice(int16_t i);
// The voices in use (the polyphony of the output open, else of the settings).
int16_t VoicesInUse();

// The format copied from the settings when the output opens.
struct WaveOutputFormat {
    uint32_t rate;  // 16.16
    int16_t bits;
    bool stereo;
    int16_t volume;
    int16_t voices;
    bool interpolation;
    bool bufferDone;
    int16_t bufferCount;
    int32_t bufferMillis;
};
WaveOutputFormat GetWaveOutputFormat();
// block align x rate, the 5 ms slice and the ring's buffers, in bytes.
int32_t WaveBytesPerSecond(const WaveOutputFormat& f);
int32_t WaveSliceBytes(const WaveOutputFormat& f);
int32_t WaveBufferBytes(const WaveOutputFormat& f);

bool OpenDigitalOutput();
bool IsDigitalOutputOpen();
bool OpenWaveOutput();
bool CloseWaveOutput();
// From the host's audio thread: buffer index has been played.
void WaveOutBufferDone(int32_t buffer);
void FillWaveBuffer(int32_t buffer);
void WaveTimerRefill();
void RestartWaveRing();
// The audio-file writer renders through the mixer: opening and closing the device then do nothing.
void SetRenderingToMemory(bool on);
// Steps the sequencer and mixes bytes of output into buffer, slice by slice, on the caller's thread.
// Slices last 5 ms on average; one cut by the buffer's end goes on in the next call.
void MixOffline(uint8_t* buffer, int32_t bytes);

typedef void (*MixRoutine)(Voice* voice, uint8_t* out, int32_t bytes);
// The routine for the output open (or the settings): depth, interpolation and channels.
MixRoutine SelectMixRoutine();
MixRoutine MixRoutineFor(int16_t bits, bool interpolation, bool stereo);
void UpdateEnvelope(Voice* voice);

// The wave devices' error box: "%s :\n %s \n(erreur %d)" with the device's text for code, from the
// output's or the input's texts; a second box while one is up is dropped.
void ShowWaveError(const char* text, uint32_t code, bool input = false);
// Whether the configured wave devices take a format code: output codes 512 (8-bit) or 1024
// (16-bit) plus 2048, 4096 or 8192 (11, 22, 44 kHz) plus 16384 (stereo); input codes below 512.
bool TestWaveFormat(int16_t code);
