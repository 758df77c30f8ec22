// The note held while the editor clicks goes straight to the MIDI output of the staff's
// instrument. Nothing sounds while a score plays: the sequencer owns the ports and the channels then.
#include "previews.h"

#include <algorithm>

#include "midiout.h"
#include "playbackhooks.h"
#include "sclesol.h"
#include "score.h"
#include "sinstrum.h"
#include "toolbox/time/Time.h"

namespace {

constexpr int32_t kHeldTicks = 60;

struct HeldNote {
    bool on = false;
    int16_t staff = 0;
    int16_t status = 0;
    int16_t pitch = 0;
    int16_t port = 0;
    int32_t since = 0;
};
HeldNote gHeld;

}  // namespace

void StopHeldNote() {
    if (!gHeld.on) return;
    gHeld.on = false;
    EnvoiePaquetMidi(gHeld.staff, static_cast<int16_t>(0x80 | (gHeld.status & 0x0F)), gHeld.pitch, 0, gHeld.port);
}

void NotePreviewIdle() {
    if (gHeld.on && TickCount() - gHeld.since > kHeldTicks) StopHeldNote();
}

namespace {

// The note held by a preview, sounded with the instrument's MIDI output; nothing for other outputs.
void SoundHeldNote(int16_t staffIndex, const Instrument* instrument, int16_t pitch, int16_t velocity) {
    if (!instrument || instrument->outputKind < kOutputMidi1 || instrument->outputKind > kOutputMidi3) return;
    const int16_t channel = static_cast<int16_t>(std::clamp<int16_t>(instrument->channel, 0, kMidiChannels - 1));
    const int16_t port = static_cast<int16_t>(instrument->outputKind - kOutputMidi1);
    pitch = instrument->drum ? instrument->drumNote : static_cast<int16_t>(std::clamp(pitch + instrument->transpose, 0, 127));
    if (pitch < 0 || pitch > 127) return;
    // The ports open with the first playback; a note heard before that opens them.
    if (!MidiPortsOpen()) OpenMidiPorts();
    const int32_t sent =
        std::clamp<int32_t>(int32_t{instrument->velocityScale} * velocity / 127 + instrument->velocityOffset, 1, 127);
    if (!instrument->drum && instrument->program >= 0 && instrument->program <= 127)
        EnvoiePaquetMidi(staffIndex, static_cast<int16_t>(0xC0 | channel), instrument->program, kMidiTwoBytes, port);
    EnvoiePaquetMidi(staffIndex, static_cast<int16_t>(0x90 | channel), pitch, static_cast<int16_t>(sent), port);
    gHeld = HeldNote{true, staffIndex, static_cast<int16_t>(0x90 | channel), pitch, port, TickCount()};
}

}  // namespace

void StartHeldNote(PartHandle part, int16_t staffIndex, const NoteEvent* event) {
    StopHeldNote();
    if (!part || !event || event->pitch < 0 || staffIndex < 0 || staffIndex >= (**part).staffCount) return;
    if (GetPlayState() != kPlayStateStopped) return;
    PorteeHandle staff = (**part).staves[staffIndex];
    if (!staff || (**staff).kind == kPorteeTempo || (**staff).kind == kPorteeText) return;
    SoundHeldNote(staffIndex, GetAllocatedInstrument(part, (**staff).instrument), event->pitch, event->velocity);
}

void StartInstrumentTestNote(const Instrument* instrument, int16_t pitch) {
    StopHeldNote();
    if (GetPlayState() == kPlayStateStopped) SoundHeldNote(0, instrument, pitch, kTestNoteVelocity);
}
