// The MIDI driver: three output ports (output kinds 2 to 4), the hooks every MIDI message goes
// through, and a cache of the program and controllers last sent on each channel so that they are
// sent only when they change.
//
// Threads: the note operations and EnvoiePaquetMidi run on whichever thread steps the sequencer;
// ports are opened and closed on the main thread. A send that fails marks the ports failed (later
// messages go nowhere); the main thread then closes them and reports (ServiceMidiPorts).
#pragma once

#include <cstdint>

#include "toolbox/resources/ResourceContract.h"

// The log line when the MIDI outputs close ('STR#' 1000).
enum : int16_t { kClosingLogText = 157 };
inline constexpr OrvoStringNeed kMidiOutStrings[] = {{1000, kClosingLogText, kClosingLogText}};

struct Instrument;
struct SoundDriver;

enum : int16_t {
    kMidiPorts = 3,
    kMidiTwoBytes = 9999,  // a data 2 of this or more: a two-byte message
    kMidiCacheRows = 5,    // output kind - 2, for kinds 2 to 6
};

// Every MIDI message of the driver: status, data 1 and data 2 (kMidiTwoBytes or more for none), to
// port 0..2.
typedef void (*MidiSendProc)(int16_t staffIndex, int16_t status, int16_t data1, int16_t data2, int16_t port);
// Before a staff's Prepare does its work; false makes Prepare fail.
typedef bool (*MidiPrepareProc)(int16_t staffIndex, int16_t port);
// From a staff's Release.
typedef void (*MidiStopProc)(int16_t staffIndex);

struct MidiHooks {
    MidiSendProc send;
    MidiPrepareProc prepare;
    MidiStopProc stop;
};
// send := EnvoiePaquetMidi; no prepare or stop hook.
void InstallMidiSendHook();
// The file writers capture the messages with hooks of their own; InstallMidiSendHook restores.
void SetMidiHooks(const MidiHooks& hooks);
MidiHooks GetMidiHooks();

// Installs the send hook when none is set, opens the ports and fills the slots. True even when a
// port failed to open (its error was shown; messages to it go nowhere).
bool InstallMidiDriver(SoundDriver* driver);

// Opens each port's configured device (ports configured with one device share it); false when one
// fails (shown; the ports opened so far stay open).
bool OpenMidiPorts();
// Silences and closes every port (a shared device once), errors to the log; then reports a send
// error that has not been reported yet.
void CloseMidiPorts();
bool MidiPortsOpen();
// The normal send hook: the message to the port's device. Data bytes outside 0..127 are never sent.
void EnvoiePaquetMidi(int16_t staffIndex, int16_t status, int16_t data1, int16_t data2, int16_t port);
// Main thread, from the playback idle: closes the ports and reports after a failed send.
void ServiceMidiPorts();
// Whether a send failed since the ports were last closed.
bool MidiSendFailed();
// "text :\n device error text \n(erreur code)" in the system error box; one at a time.
void ShowMidiError(const char* text, uint32_t code, bool output);

// The program (after bank select when needed) and the switched-on controllers of the instrument
// that differ from what its channel last received.
void SendMidiProgramAndControls(int16_t staffIndex, Instrument* instrument);
// Forgets what every channel received, so that everything is sent again once.
void InvalidateMidiCache();
