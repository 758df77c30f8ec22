// MIDI output through the ALSA sequencer. The program is one sequencer client, "Brivane", with three
// output ports that a user connects to any synthesizer (aconnect, or a patchbay). The ports are made
// at start-up (PrepareMidiOutput) or the first use and live until the program ends, so a connection survives every open and close of
// a device. Where no sequencer exists the devices still open and drop what they are sent.
#pragma once

#include "host/host.h"
#include "host/midi.h"

namespace host::alsa {

const MidiOutput& Midi();
// Fills the MIDI record and the wave input (capture.h), for the backends that run with ALSA.
void Fill(Services* services);

// The sequencer to use ("default"). Another name, one that names no sequencer for instance, stands
// for a machine without one. Drops the client; the name applies from the next use.
void SetSequencerName(const char* name);
// Whether the ports live on a sequencer (false: they drop what they are sent); makes them when needed.
bool HasSequencer();
// Whether the sequencer was looked for since the client was last dropped (makes nothing).
bool SequencerLookedFor();
// The sequencer client number, or -1 without a sequencer.
int ClientId();
// Drops the client and its ports; every device is closed.
void Shutdown();

}  // namespace host::alsa
