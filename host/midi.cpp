/*
 * Decides which MIDI output the program plays through and checks the form of messages. A selected
 * output overrides the backend's own; without one, each lookup asks the current backend afresh.
 * The message checks rest on the length that the status byte implies, and on data bytes keeping
 * their top bit clear.
 */
#include "host/midi.h"

#include <atomic>
#include <cstring>

#include "host/alsa/alsa.h"
#include "host/headless/headless.h"
#include "host/host.h"

namespace host {
namespace {

// Null while no output overrides the backend's.
std::atomic<const MidiOutput*> gSelected{nullptr};

// The outputs that can stand in for the backend's own.
struct MidiRow {
    const char* name;
    // A function, so an output is asked for only when its row is chosen.
    const MidiOutput& (*output)();
};
constexpr MidiRow kMidiOutputs[] = {
    {"headless", headless::Midi},
    {"alsa", alsa::Midi},
};

bool AreDataBytes(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (bytes[i] & 0x80) return false;
    }
    return true;
}

}  // namespace

const MidiOutput& CurrentMidi() {
    // Loaded once, so a selection changed by another thread cannot turn the tested pointer null
    // before it is used.
    if (const MidiOutput* selected = gSelected.load()) return *selected;
    return *Current().midi;
}

bool SelectMidi(const char* name) {
    if (!name || !name[0]) {
        gSelected.store(nullptr);
        return true;
    }
    for (const MidiRow& row : kMidiOutputs) {
        if (std::strcmp(name, row.name) != 0) continue;
        gSelected.store(&row.output());
        return true;
    }
    // An unknown name leaves the earlier selection in place.
    return false;
}

void PrepareMidiOutput() {
    if (&CurrentMidi() == &alsa::Midi()) alsa::HasSequencer();
}

const char* MidiPortName(int32_t port) {
    // Raising kMidiPortCount without adding a name here would leave a null entry.
    static const char* const kNames[kMidiPortCount] = {"Brivane MIDI 1", "Brivane MIDI 2", "Brivane MIDI 3"};
    return port >= 0 && port < kMidiPortCount ? kNames[port] : "";
}

size_t MidiMessageLength(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xF0) {
        // The low four bits are the channel: 0x93 counts as 0x90 and takes three bytes, while 0xC5
        // counts as 0xC0 and takes two.
        const uint8_t kind = status & 0xF0;
        return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
    }
    switch (status) {
        case 0xF1:  // time code quarter frame
        case 0xF3:  // song select
            return 2;
        case 0xF2:  // song position
            return 3;
        case 0xF6:  // tune request
        case 0xF8:
        case 0xFA:
        case 0xFB:
        case 0xFC:
        case 0xFE:
        case 0xFF:
            return 1;
        default:
            // F0 lands here too, as its message has no fixed length.
            return 0;
    }
}

bool IsShortMidiMessage(const uint8_t* bytes, size_t count) {
    if (!bytes || count == 0) return false;
    const size_t length = MidiMessageLength(bytes[0]);
    // The count must match exactly: 90 3C 40 passes, while 90 3C, or two messages in a row, fails.
    return length != 0 && length == count && AreDataBytes(bytes + 1, count - 1);
}

bool IsLongMidiMessage(const uint8_t* bytes, size_t count) {
    // The test for two bytes comes first and keeps count - 2 from wrapping. F0 F7 with nothing
    // between them passes.
    return bytes && count >= 2 && bytes[0] == 0xF0 && bytes[count - 1] == 0xF7 &&
           AreDataBytes(bytes + 1, count - 2);
}

const char* MidiErrorText(uint32_t code) {
    switch (code) {
        case kMidiNoError:
            return "No error.";
        case kMidiErrFailed:
            return "The MIDI system refused the request.";
        case kMidiErrBadDevice:
            return "There is no such MIDI output device.";
        case kMidiErrAllocated:
            return "The MIDI output device is already in use.";
        case kMidiErrInvalidHandle:
            return "The MIDI output is not open.";
        case kMidiErrNoMemory:
            return "Not enough memory for the MIDI output.";
        case kMidiErrInvalidParam:
            return "The MIDI message is not well formed.";
        default:
            return "Unknown MIDI error.";
    }
}

}  // namespace host
