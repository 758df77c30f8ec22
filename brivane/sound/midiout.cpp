// The MIDI driver, its three output ports and its channel-state cache.
#include "midiout.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "host/midi.h"
#include "logwindow.h"
#include "score.h"
#include "sequencer.h"
#include "services.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "sounddrv.h"
#include "toolbox/system/SysError.h"

namespace {

constexpr size_t kErrorTextMax = 200;

// Handles are written on the main thread and read by the sending thread; the atomics keep a send
// that races a close after a failure well defined (a stale handle is refused by the host).
struct MidiPort {
    std::atomic<host::MidiOutHandle> handle{0};
    int32_t device = -1;  // configured device; negative: none
};

MidiPort gPorts[kMidiPorts];
// Set only when OpenMidiPorts has gone through all ports; after a failure it stays false although
// some handles may be open.
bool gPortsOpen = false;
// The first send error since the ports were opened; 0 for none.
std::atomic<uint32_t> gSendError{0};
std::atomic<bool> gErrorBoxUp{false};

// With no send hook, Send drops its messages; InstallMidiDriver fills the slot if it is still
// empty.
MidiHooks gHooks = {nullptr, nullptr, nullptr};

struct ChannelState {
    int16_t program;
    int16_t bank;
    int16_t volume;
    int16_t pan;
    int16_t reverb;
    int16_t chorus;
};
// Lives across playbacks; emptied at the first Prepare after a Release.
ChannelState gCache[kMidiCacheRows][kMidiChannels];
bool gCacheValid = false;

void ResetCache() {
    for (auto& row : gCache) {
        // DataByte never yields -1, so each field differs from the first value compared with it
        // and is sent.
        for (ChannelState& e : row) e = ChannelState{-1, -1, -1, -1, -1, -1};
    }
    gCacheValid = true;
}

// Keeps the low seven bits, so a value wraps instead of being clamped: 130 becomes 2.
int16_t DataByte(int16_t value) { return static_cast<int16_t>(value & 0x7F); }

// The channel of an instrument, never outside the cache.
int16_t ChannelOf(const Instrument& in) { return std::clamp<int16_t>(in.channel, 0, kMidiChannels - 1); }

// The port index of a MIDI instrument, -1 for another kind.
int16_t PortOf(const Instrument& in) {
    const int16_t port = static_cast<int16_t>(in.outputKind - kOutputMidi1);
    return port >= 0 && port < kMidiPorts ? port : -1;
}

void Send(int16_t staffIndex, int16_t status, int16_t data1, int16_t data2, int16_t port) {
    if (gHooks.send) gHooks.send(staffIndex, status, data1, data2, port);
}

void LogDeviceError(uint32_t code) {
    if (code != host::kMidiNoError) PrintLogLine("%.200s", host::MidiErrorText(code));
}

// The pitch and velocity a note event sounds with on this instrument; false when its pitch falls
// outside 0..127, which is never sent.
bool NoteBytes(const Instrument& in, const NoteEvent& event, int16_t* pitch, int16_t* velocity) {
    int16_t transpose = in.transpose;
    *pitch = event.pitch;
    if (in.drum) {
        *pitch = in.drumNote;
        transpose = 0;
    }
    *velocity = event.velocity;
    ApplyInstrumentToNote(pitch, velocity, transpose, in.velocityOffset, in.velocityScale);
    return *pitch >= 0 && *pitch <= 127;
}

bool MidiPrepare(int16_t staffIndex, SoundDriver* driver, const NoteEvent*, int16_t) {
    Instrument* in = driver->instrument;
    if (!in || PortOf(*in) < 0) return false;
    // Only the first staff prepared after a release empties the cache; the next ones find what it
    // sent and don't repeat it.
    if (!gCacheValid) ResetCache();
    // A refusal by the hook comes before any message for this staff has gone out.
    if (gHooks.prepare && !gHooks.prepare(staffIndex, PortOf(*in))) return false;
    if (in->soundIdFlag) DecodeInstrumentSoundId(in);
    SendMidiProgramAndControls(staffIndex, in);
    return true;
}

void MidiNoteOn(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event, int32_t) {
    Instrument* in = driver->instrument;
    if (!in || !event || event->pitch < 0 || PortOf(*in) < 0) return;  // rests
    // Repeated at each note so that a program or controller changed during playback reaches the
    // channel before the note; when nothing changed, the cache keeps this from sending anything.
    SendMidiProgramAndControls(staffIndex, in);
    int16_t pitch, velocity;
    if (!NoteBytes(*in, *event, &pitch, &velocity)) return;
    Send(staffIndex, static_cast<int16_t>(0x90 + ChannelOf(*in)), pitch, velocity, PortOf(*in));
}

void MidiNoteOff(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event) {
    Instrument* in = driver->instrument;
    if (!in || !event || event->pitch < 0 || PortOf(*in) < 0) return;
    int16_t pitch, velocity;
    if (!NoteBytes(*in, *event, &pitch, &velocity)) return;
    Send(staffIndex, static_cast<int16_t>(0x80 + ChannelOf(*in)), pitch, velocity, PortOf(*in));
}

bool MidiReady(int16_t, SoundDriver*) { return true; }

bool MidiRelease(int16_t staffIndex, SoundDriver* driver) {
    // Releasing one staff is enough to make the next Prepare start from an empty cache.
    gCacheValid = false;
    if (!gHooks.stop) return true;
    // With the normal hooks the notes end when the ports are closed and reset.
    const Instrument* in = driver->instrument;
    if (in && PortOf(*in) >= 0) {
        const auto status = static_cast<int16_t>(0xB0 + ChannelOf(*in));
        // Sent before the stop hook is called, while the send hook can still take messages for
        // this staff.
        Send(staffIndex, status, 123, 0, PortOf(*in));  // all notes off
        Send(staffIndex, status, 120, 0, PortOf(*in));  // all sound off
    }
    gHooks.stop(staffIndex);
    return true;
}

}  // namespace

void InstallMidiSendHook() { gHooks = MidiHooks{EnvoiePaquetMidi, nullptr, nullptr}; }

void SetMidiHooks(const MidiHooks& hooks) { gHooks = hooks; }

MidiHooks GetMidiHooks() { return gHooks; }

bool InstallMidiDriver(SoundDriver* driver) {
    // Hooks set beforehand are kept, so messages can be captured while the driver is installed as
    // usual.
    if (!gHooks.send) InstallMidiSendHook();
    OpenMidiPorts();
    InstallDriverSlots(driver, MidiPrepare, MidiNoteOn, MidiNoteOff, MidiReady, MidiRelease);
    return true;
}

// After a failure a new call tries again: ports that already have a handle keep it, and the rest
// are opened.
bool OpenMidiPorts() {
    if (gPortsOpen) return true;
    gSendError.store(0);
    for (int16_t i = 0; i < kMidiPorts; i++) {
        MidiPort& port = gPorts[i];
        port.device = FindConfiguredDevice(static_cast<int16_t>(kDeviceMidiOut1 + i));
        if (port.device < 0) continue;
        // A device is opened once. If ports 0 and 2 are configured with the same one, port 2
        // copies the handle of port 0.
        for (int16_t j = 0; j < i && port.handle.load() == 0; j++) {
            if (gPorts[j].device == port.device) port.handle.store(gPorts[j].handle.load());
        }
        if (port.handle.load() != 0) continue;
        host::MidiOutHandle handle = 0;
        const uint32_t err = host::MidiOutOpen(port.device, &handle);
        if (err != host::kMidiNoError) {
            ShowMidiError("Initialisation de la MIDI impossible", err, true);
            return false;
        }
        port.handle.store(handle);
    }
    gPortsOpen = true;
    return true;
}

void CloseMidiPorts() {
    bool anyHandle = false;
    for (const MidiPort& port : gPorts) anyHandle = anyHandle || port.handle.load() != 0;
    // Ports a failed opening left open are closed too.
    if (gPortsOpen || anyHandle) {
        PrintLogLine("%s", GetStrText(kClosingLogText));
        for (int16_t i = 0; i < kMidiPorts; i++) {
            // Zeroed before the device is closed, so a send that starts from now on finds no
            // handle and returns.
            const host::MidiOutHandle handle = gPorts[i].handle.exchange(0);
            bool shared = false;
            // Compares devices, because the handles of the earlier ports are already zero; this is
            // also why the devices are cleared only after the loop.
            for (int16_t j = 0; j < i; j++) shared = shared || gPorts[j].device == gPorts[i].device;
            if (handle == 0 || shared) continue;
            // The reset ends notes still sounding, which closing comes too late to do.
            LogDeviceError(host::MidiOutReset(handle));
            LogDeviceError(host::MidiOutClose(handle));
        }
        for (MidiPort& port : gPorts) port.device = -1;
        gPortsOpen = false;
    }
    // Taking the error also clears it, so it is shown once and no longer blocks sends after the
    // next opening.
    const uint32_t failure = gSendError.exchange(0);
    if (failure != 0) ShowMidiError("EnvoiePaquetMidi", failure, true);
}

bool MidiPortsOpen() { return gPortsOpen; }

void EnvoiePaquetMidi(int16_t, int16_t status, int16_t data1, int16_t data2, int16_t port) {
    // One failed send silences all ports until the error is cleared by closing or reopening them.
    if (port < 0 || port >= kMidiPorts || gSendError.load() != 0) return;
    const host::MidiOutHandle handle = gPorts[port].handle.load();
    if (handle == 0) return;
    // Program 5 on channel 0 arrives as 0xC0, 5, 9999 and leaves as the two bytes C0 05. A data 2
    // from 128 to 9998 is neither a data byte nor this mark, and the message is dropped.
    const bool twoBytes = data2 >= kMidiTwoBytes;
    if (status < 0x80 || status > 0xFF || data1 < 0 || data1 > 127 || (!twoBytes && (data2 < 0 || data2 > 127)))
        return;
    const uint8_t bytes[3] = {static_cast<uint8_t>(status), static_cast<uint8_t>(data1),
                              static_cast<uint8_t>(twoBytes ? 0 : data2)};
    const uint32_t err = host::MidiOutShortMsg(handle, bytes, twoBytes ? 2 : 3);
    if (err == host::kMidiNoError) return;
    // Closing and the error box belong to the main thread; this may be the timer's.
    uint32_t none = 0;
    // Stores the code only if none is there, so the first failure is the one reported.
    gSendError.compare_exchange_strong(none, err);
}

void ServiceMidiPorts() {
    // Cheap enough for each idle pass: without an error it is a single atomic read.
    if (gSendError.load() != 0) CloseMidiPorts();
}

bool MidiSendFailed() { return gSendError.load() != 0; }

void ShowMidiError(const char* text, uint32_t code, bool) {
    // The host has one text per code for outputs and inputs alike.
    if (gErrorBoxUp.exchange(true)) return;
    char message[512];
    std::snprintf(message, sizeof message, "%s :\n %.*s \n(erreur %d)", text ? text : "",
                  static_cast<int>(kErrorTextMax), host::MidiErrorText(code), static_cast<int>(code));
    OrvoShowSystemError(message);
    gErrorBoxUp.store(false);
}

// Compares the instrument with the cache entry of its channel and records each value as it is
// sent. MidiPrepare and MidiNoteOn both rely on it.
void SendMidiProgramAndControls(int16_t staffIndex, Instrument* instrument) {
    if (!instrument) return;
    const int16_t port = PortOf(*instrument);
    if (port < 0) return;
    const int16_t channel = ChannelOf(*instrument);
    ChannelState& e = gCache[instrument->outputKind - kOutputMidi1][channel];
    const int16_t program = DataByte(instrument->program);
    const int16_t bank = DataByte(instrument->bank);
    const bool bankFlag = instrument->bankFlag != 0;
    // A bank select takes effect only with the next program change, so a new bank resends the
    // program even when its number is the same. Cached program 5 in bank 0 against program 5 in
    // bank 1 gives B0 00 01, then C0 05 on channel 0. With bankFlag off the bank is not compared.
    if (e.program != program || (bankFlag && e.bank != bank)) {
        if (bankFlag && e.bank != bank) {
            Send(staffIndex, static_cast<int16_t>(0xB0 + channel), 0, bank, port);
            e.bank = bank;
        }
        Send(staffIndex, static_cast<int16_t>(0xC0 + channel), program, kMidiTwoBytes, port);
        e.program = program;
    }
    struct Control {
        uint8_t on;
        int16_t value;
        int16_t controller;
        int16_t* last;
    };
    const Control controls[] = {
        {instrument->volumeOn, instrument->volume, 7, &e.volume},
        {instrument->panOn, instrument->pan, 10, &e.pan},
        {instrument->reverbOn, instrument->reverb, 91, &e.reverb},
        {instrument->chorusOn, instrument->chorus, 93, &e.chorus},
    };
    for (const Control& c : controls) {
        const int16_t value = DataByte(c.value);
        // A controller that is switched off sends nothing and leaves its entry alone: the channel
        // keeps its last value, and switching it on again with that value sends nothing either.
        if (!c.on || *c.last == value) continue;
        Send(staffIndex, static_cast<int16_t>(0xB0 + channel), c.controller, value, port);
        *c.last = value;
    }
}

// Only clears the flag. The entries are emptied by the next MidiPrepare; until then, notes are
// still compared with the old ones.
void InvalidateMidiCache() { gCacheValid = false; }
