/*
 * Sends the program's MIDI to whatever is subscribed to its ALSA sequencer ports. One shared
 * Sequencer holds the client, the ports, the byte encoder and the open flags; the functions that
 * take a handle lock its mutex, turn the handle into a port number and pass the message down to
 * Output. The client is made by Ensure, on the first Open or query that needs it, and undone by
 * Drop, after which the next such use starts afresh. With no sequencer, opening still succeeds and
 * well-formed messages are discarded without an error.
 */
#include "host/alsa/alsa.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "host/alsa/capture.h"

namespace host::alsa {
namespace {

// Silences the library's own messages while the sequencer is looked for: a machine without one is
// an ordinary case here, not a fault to print.
void QuietErrorHandler(const char*, int, const char*, int, const char*, ...) {}

// Its methods do not lock: std::mutex is not recursive, so the functions below take mutex once and
// then call as many methods as they need under it.
class Sequencer {
public:
    Sequencer() = default;
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;
    ~Sequencer() { Drop(); }

    std::mutex mutex;
    std::string name = "default";
    bool tried = false;  // the sequencer was looked for
    snd_seq_t* seq = nullptr;
    snd_midi_event_t* encoder = nullptr;
    int ports[kMidiPortCount] = {-1, -1, -1};
    bool open[kMidiPortCount] = {};

    // Makes the client and its ports at the first use; with mutex held.
    void Ensure() {
        if (tried) return;
        // Set before the attempt, so a machine without a sequencer is not probed again at each
        // call; only Drop clears it.
        tried = true;
        snd_lib_error_set_handler(QuietErrorHandler);
        const int err = snd_seq_open(&seq, name.c_str(), SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK);
        snd_lib_error_set_handler(nullptr);
        if (err < 0) {
            seq = nullptr;
            return;
        }
        snd_seq_set_client_name(seq, "Brivane");
        for (int i = 0; i < kMidiPortCount; i++) {
            // The port's own name, without the client's, as sequencer tools list it beside the client.
            const char* portName = MidiPortName(i) + std::strlen("Brivane ");
            // The offset above relies on MidiPortName starting with the eight characters of
            // "Brivane ". READ with SUBS_READ lets other clients subscribe to what the port sends;
            // a failure leaves a negative number, which Output takes as nowhere to send.
            ports[i] = snd_seq_create_simple_port(seq, portName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        }
        if (snd_midi_event_new(16, &encoder) < 0) encoder = nullptr;
    }

    // Closing the client also removes its ports, so their numbers are only forgotten here. Handles
    // given out before are refused until their device is opened again, because OpenPort looks at
    // the cleared flags.
    void Drop() {
        if (encoder) snd_midi_event_free(encoder);
        encoder = nullptr;
        if (seq) snd_seq_close(seq);
        seq = nullptr;
        for (int i = 0; i < kMidiPortCount; i++) {
            ports[i] = -1;
            open[i] = false;
        }
        tried = false;
    }

    // The port an open handle names, else -1; with mutex held.
    int OpenPort(MidiOutHandle handle) const {
        // Handles are the device index plus one, so 0 is never valid: handle 1 is port 0.
        if (handle == 0 || handle > kMidiPortCount) return -1;
        const int port = static_cast<int>(handle) - 1;
        return open[port] ? port : -1;
    }

    // Delivers one event to whoever is connected to the port. A full queue at the receiver drops the
    // event: the timer thread must never wait on a synthesizer.
    uint32_t Output(int port, snd_seq_event_t* ev) {
        if (!seq || ports[port] < 0) return kMidiNoError;
        snd_seq_ev_set_source(ev, ports[port]);
        // Addressed to the port's subscribers and sent direct, the event bypasses the sequencer's
        // queues, so its timing is simply the moment of the call.
        snd_seq_ev_set_subs(ev);
        snd_seq_ev_set_direct(ev);
        const int err = snd_seq_event_output_direct(seq, ev);
        if (err < 0 && err != -EAGAIN) return kMidiErrFailed;
        return kMidiNoError;
    }

    uint32_t OutputShort(int port, const uint8_t* bytes, size_t count) {
        if (!seq || !encoder) return kMidiNoError;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        // Forgets any running status or half message left in the shared encoder, so each call is
        // parsed on its own.
        snd_midi_event_reset_encode(encoder);
        const long used = snd_midi_event_encode(encoder, bytes, static_cast<long>(count), &ev);
        // The encoder leaves the type at NONE when the bytes do not complete an event.
        if (used < 0 || ev.type == SND_SEQ_EVENT_NONE) return kMidiErrInvalidParam;
        return Output(port, &ev);
    }
};

Sequencer& Seq() {
    static Sequencer seq;
    return seq;
}

int32_t DeviceCount() { return kMidiPortCount; }

bool DeviceName(int32_t device, char* name, size_t size) {
    if (!name || size == 0 || device < 0 || device >= kMidiPortCount) return false;
    std::strncpy(name, MidiPortName(device), size - 1);
    name[size - 1] = '\0';
    return true;
}

uint32_t Open(int32_t device, MidiOutHandle* handle) {
    if (!handle) return kMidiErrInvalidParam;
    *handle = 0;
    if (device < 0 || device >= kMidiPortCount) return kMidiErrBadDevice;
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Ensure();
    // The flag, not the port, decides: without a sequencer the device can still be opened, and a
    // second open is refused.
    if (s.open[device]) return kMidiErrAllocated;
    s.open[device] = true;
    *handle = static_cast<MidiOutHandle>(device + 1);
    return kMidiNoError;
}

uint32_t SendShort(MidiOutHandle handle, const uint8_t* bytes, size_t count) {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int port = s.OpenPort(handle);
    if (port < 0) return kMidiErrInvalidHandle;
    if (!IsShortMidiMessage(bytes, count)) return kMidiErrInvalidParam;
    return s.OutputShort(port, bytes, count);
}

uint32_t SendLong(MidiOutHandle handle, const uint8_t* bytes, size_t count) {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int port = s.OpenPort(handle);
    if (port < 0) return kMidiErrInvalidHandle;
    if (!IsLongMidiMessage(bytes, count)) return kMidiErrInvalidParam;
    if (!s.seq) return kMidiNoError;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // The event only points at bytes, hence the cast; they need to stay valid just until Output
    // returns.
    snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(count), const_cast<uint8_t*>(bytes));
    return s.Output(port, &ev);
}

uint32_t Reset(MidiOutHandle handle) {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int port = s.OpenPort(handle);
    if (port < 0) return kMidiErrInvalidHandle;
    // Sustain off first, or held notes would outlive the all-notes-off.
    static const uint8_t kControllers[] = {64, 123, 120};
    uint32_t result = kMidiNoError;
    for (uint8_t channel = 0; channel < 16; channel++) {
        for (uint8_t controller : kControllers) {
            const uint8_t msg[3] = {static_cast<uint8_t>(0xB0 | channel), controller, 0};
            const uint32_t err = s.OutputShort(port, msg, sizeof msg);
            // Carries on after a failure so that the other channels are still silenced; the last
            // error is what the caller gets.
            if (err != kMidiNoError) result = err;
        }
    }
    return result;
}

// Sends nothing: notes still sounding go on unless Reset was called first.
uint32_t Close(MidiOutHandle handle) {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int port = s.OpenPort(handle);
    if (port < 0) return kMidiErrInvalidHandle;
    s.open[port] = false;
    return kMidiNoError;
}

const MidiOutput kAlsa = {
    .name = "alsa",
    .deviceCount = DeviceCount,
    .deviceName = DeviceName,
    .open = Open,
    .sendShort = SendShort,
    .sendLong = SendLong,
    .reset = Reset,
    .close = Close,
};

}  // namespace

const MidiOutput& Midi() { return kAlsa; }

void Fill(Services* services) {
    services->midi = &kAlsa;
    services->audioIn = &Capture();
}

void SetSequencerName(const char* name) {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Drop();
    s.name = name && name[0] ? name : "default";
}

bool HasSequencer() {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Ensure();
    return s.seq != nullptr;
}

bool SequencerLookedFor() {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.tried;
}

int ClientId() {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Ensure();
    return s.seq ? snd_seq_client_id(s.seq) : -1;
}

void Shutdown() {
    Sequencer& s = Seq();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.Drop();
}

}  // namespace host::alsa
