// The wave input as the recording dialog drives it, in one of two states at a time: the level
// meter (8 bits at 11000 Hz into one 4-byte buffer handed back to the device again and again, so
// that it always holds the last 4 frames) or a recording (the chosen format, one buffer as large
// as the recording, copied to its destination when it stops).
//
// Threads: the device's callback runs on the host's input thread; it reads the meter's running
// flag and blocks and hands the meter buffer back. The main thread reads the 4 meter bytes without
// a lock (a peak reading may mix old and new bytes). Every block is freed only once the device is
// closed, so the callback never touches freed memory.
#pragma once

#include <cstdint>

enum : int16_t {
    kWaveInfoBits = 1,
    kWaveInfoRate = 8,  // 16.16
    kWaveInfoGain = 128,
    kWaveInfoLevel = 256,
};

// Opens the configured input in that format unless a stream is open already (true). No device
// configured: false without a message; a device that refuses: the error box (once for the same
// refusal in a row), false, none open.
bool OpenWaveInput(int16_t bits, uint32_t samplesPerSecond);
bool IsWaveInputOpen();
// The next refusal is told again.
void ForgetWaveInputErrors();
// Stops the meter and closes the device; nothing without one.
void CloseWaveInput();
// Opens at 8 bits, 11000 Hz and queues the meter buffer. Without a device: true (the meter stays
// empty).
bool StartLevelMeter();
// Closes the meter, reopens in the input bits and rate and records length bytes, copied to
// destination (which holds length bytes) when it stops.
void StartRecording(uint8_t* destination, int32_t length);
// Stops a recording, copies it to its destination and brings the meter back.
void StopRecording();
bool IsRecordingDone();
// active: 0 no device, 1 running, -1 the device failed (false); level 0..255 from the meter;
// position: the bytes recorded, never above the recording's length.
bool GetWaveInputState(int16_t* active, int16_t* level, int32_t* position);
bool SetWaveInputInfo(int16_t selector, int32_t value);
bool GetWaveInputInfo(int16_t selector, int32_t* value);

// Twice the largest distance of 4 unsigned 8-bit frames from 128, at most 255.
int16_t MeterLevel(const uint8_t bytes[4]);
