// MIDI output of the host: output devices listed by index, each opened at most once; a handle sends
// short and long (system exclusive) messages until it is closed. Every call may come from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// 0 is no handle.
typedef uint32_t MidiOutHandle;

// Result codes; the program shows them with their text, so they never change meaning.
enum : uint32_t {
    kMidiNoError = 0,
    kMidiErrFailed = 1,         // the system refused (see the backend)
    kMidiErrBadDevice = 2,      // no such device
    kMidiErrAllocated = 4,      // the device is open already
    kMidiErrInvalidHandle = 5,  // not a handle, or closed
    kMidiErrNoMemory = 7,
    kMidiErrInvalidParam = 11,  // not a well-formed message
};

// Longest device name, NUL included.
constexpr size_t kMidiDeviceNameSize = 32;
// The program's own output ports, one per MIDI port of the score; a user connects them to a synthesizer.
constexpr int32_t kMidiPortCount = 3;
// "Brivane MIDI 1" to "Brivane MIDI 3", for port 0 to 2 (also the headless sink's default devices).
const char* MidiPortName(int32_t port);

struct MidiOutput {
    const char* name;
    int32_t (*deviceCount)();
    // Copies the name of device (0 to count - 1) into name; false for a device that does not exist.
    bool (*deviceName)(int32_t device, char* name, size_t size);
    uint32_t (*open)(int32_t device, MidiOutHandle* handle);
    // One channel or system message of count bytes, status first (MidiMessageLength gives count).
    uint32_t (*sendShort)(MidiOutHandle handle, const uint8_t* bytes, size_t count);
    // A system exclusive message, F0 to F7 inclusive.
    uint32_t (*sendLong)(MidiOutHandle handle, const uint8_t* bytes, size_t count);
    // Silences the device: sustain off, all notes off and all sound off on every channel.
    uint32_t (*reset)(MidiOutHandle handle);
    uint32_t (*close)(MidiOutHandle handle);
};

// The MIDI output in use: the one selected, else the current backend's own.
const MidiOutput& CurrentMidi();
// "headless" (the recording sink) or "alsa" (sequencer ports); nullptr or "" returns to the backend's
// own. False when there is no such output here. Chosen while no device is open.
bool SelectMidi(const char* name);

// Makes the ports of the output in use exist now where they are seen by other programs (the ALSA
// sequencer client), so a user can connect a synthesizer before the first note; at start-up.
void PrepareMidiOutput();

// The bytes a short message with this status holds (status included); 0 for a status that cannot
// start one (a data byte, F0, F7 or an undefined code).
size_t MidiMessageLength(uint8_t status);
// Whether bytes form exactly one short message: a known status and data bytes below 0x80.
bool IsShortMidiMessage(const uint8_t* bytes, size_t count);
// Whether bytes form one system exclusive message with data bytes below 0x80.
bool IsLongMidiMessage(const uint8_t* bytes, size_t count);
// The text of a result code, for the error boxes and the log; never null.
const char* MidiErrorText(uint32_t code);

inline int32_t MidiOutDeviceCount() { return CurrentMidi().deviceCount(); }
inline bool MidiOutDeviceName(int32_t device, char* name, size_t size) {
    return CurrentMidi().deviceName(device, name, size);
}
inline uint32_t MidiOutOpen(int32_t device, MidiOutHandle* handle) { return CurrentMidi().open(device, handle); }
inline uint32_t MidiOutShortMsg(MidiOutHandle handle, const uint8_t* bytes, size_t count) {
    return CurrentMidi().sendShort(handle, bytes, count);
}
inline uint32_t MidiOutLongMsg(MidiOutHandle handle, const uint8_t* bytes, size_t count) {
    return CurrentMidi().sendLong(handle, bytes, count);
}
inline uint32_t MidiOutReset(MidiOutHandle handle) { return CurrentMidi().reset(handle); }
inline uint32_t MidiOutClose(MidiOutHandle handle) { return CurrentMidi().close(handle); }

}  // namespace host
