// The note held while the editor clicks goes straight to the MIDI output of the staff's
// instrument. Nothing sounds while a score plays: the sequencer owns the ports and the channels then.
#include "previews.h"

#include <algorithm>

#include "bripobjEvents.h"
#include "guitarchords.h"
#include "midiout.h"
#include "playbackhooks.h"
#include "sclesol.h"
#include "score.h"
#include "sinstrum.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/time/Time.h"

namespace {

// Sixty ticks are about one second.
constexpr int32_t kHeldTicks = 60;

// What the note-off needs to match its note-on: the same staff, channel, sounding pitch and port.
// status keeps the whole note-on byte, and since is the tick at which the note began.
struct HeldNote {
    bool on = false;
    int16_t staff = 0;
    int16_t status = 0;
    int16_t pitch = 0;
    int16_t port = 0;
    int32_t since = 0;
};
HeldNote gHeld;

// Waits on the tick count until target (a wait long past its time returns at once).
void WaitUntilTick(int32_t target) {
    // Delay takes 16 bits, so a longer wait is cut to 32767 ticks instead of wrapping to a
    // negative one.
    const int32_t left = target - TickCount();
    if (left > 0) Delay(static_cast<int16_t>(std::min<int32_t>(left, INT16_MAX)));
}

// A scratch driver bound to an instrument for a preview, let go with the ports when it ends: the
// instrument's use count falls back and, at 0, its driver releases what it took.
class ScratchSound {
public:
    // Ports are opened only once the driver is bound, since the destructor closes them only for a
    // bound sound.
    explicit ScratchSound(Instrument* instrument) : bound_(instrument && BindInstrumentDriver(instrument, &driver_)) {
        if (bound_ && !MidiPortsOpen()) OpenMidiPorts();
    }
    ~ScratchSound() {
        if (!bound_) return;
        Instrument* in = driver_.instrument;
        // The count is lowered only while positive, and release runs just for the last user; it
        // needs driver_ still bound, so instrument is cleared afterwards.
        if (in && in->useCount > 0 && --in->useCount == 0 && driver_.release) driver_.release(0, &driver_);
        driver_.instrument = nullptr;
        CloseDigitalOutput();
        CloseMidiPorts();
    }
    // A copy would lower the use count and close the ports a second time.
    ScratchSound(const ScratchSound&) = delete;
    ScratchSound& operator=(const ScratchSound&) = delete;
    bool Bound() const { return bound_; }
    // A driver without a prepare step counts as prepared.
    bool Prepare(const NoteEvent* events, int16_t count) {
        return !driver_.prepare || driver_.prepare(0, &driver_, events, count);
    }
    void On(const NoteEvent* event, int32_t length) {
        if (driver_.noteOn) driver_.noteOn(0, &driver_, event, length);
    }
    void Off(const NoteEvent* event) {
        if (driver_.noteOff) driver_.noteOff(0, &driver_, event);
    }

private:
    // Must stay declared before bound_: members are initialised in this order, and bound_'s
    // initialiser fills driver_.
    SoundDriver driver_{};
    bool bound_;
};

}  // namespace

void StopHeldNote() {
    if (!gHeld.on) return;
    // The low four bits of the stored status are the channel, so a note begun with 0x93 ends with
    // 0x83 on the same channel.
    gHeld.on = false;
    EnvoiePaquetMidi(gHeld.staff, static_cast<int16_t>(0x80 | (gHeld.status & 0x0F)), gHeld.pitch, 0, gHeld.port);
}

void NotePreviewIdle() {
    // Ends the note on the first idle call after more than 60 ticks, so a late idle makes it last
    // longer.
    if (gHeld.on && TickCount() - gHeld.since > kHeldTicks) StopHeldNote();
}

namespace {

// The note held by a preview, sounded with the instrument's MIDI output; nothing for other outputs.
void SoundHeldNote(int16_t staffIndex, const Instrument* instrument, int16_t pitch, int16_t velocity) {
    if (!instrument || instrument->outputKind < kOutputMidi1 || instrument->outputKind > kOutputMidi3) return;
    const int16_t channel = static_cast<int16_t>(std::clamp<int16_t>(instrument->channel, 0, kMidiChannels - 1));
    // Ports count from 0 for kOutputMidi1, which relies on the MIDI output kinds being
    // consecutive.
    const int16_t port = static_cast<int16_t>(instrument->outputKind - kOutputMidi1);
    // A drum plays its fixed note whatever pitch was asked; other instruments are transposed and
    // held within 0 to 127.
    pitch = instrument->drum ? instrument->drumNote : static_cast<int16_t>(std::clamp(pitch + instrument->transpose, 0, 127));
    if (pitch < 0 || pitch > 127) return;
    // The ports open with the first playback; a note heard before that opens them.
    if (!MidiPortsOpen()) OpenMidiPorts();
    // Scale first, then offset: scale 100, velocity 64 and offset 10 give 6400 / 127 = 50, then
    // 60. The floor is 1 because a MIDI note-on with velocity 0 means note-off.
    const int32_t sent =
        std::clamp<int32_t>(int32_t{instrument->velocityScale} * velocity / 127 + instrument->velocityOffset, 1, 127);
    // The program change goes out before the note, so that the note sounds with it; a program
    // outside 0 to 127 leaves the channel's current one.
    if (!instrument->drum && instrument->program >= 0 && instrument->program <= 127)
        EnvoiePaquetMidi(staffIndex, static_cast<int16_t>(0xC0 | channel), instrument->program, kMidiTwoBytes, port);
    EnvoiePaquetMidi(staffIndex, static_cast<int16_t>(0x90 | channel), pitch, static_cast<int16_t>(sent), port);
    // Keeps the pitch actually sent, after transposition or drum choice; the asked pitch would not
    // end the note.
    gHeld = HeldNote{true, staffIndex, static_cast<int16_t>(0x90 | channel), pitch, port, TickCount()};
}

}  // namespace

// The previous note ends even when the new one is then refused, so a click on a tempo or text
// staff still silences it.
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

bool PlayTestNote(Instrument* instrument, int16_t pitch, int16_t duration, bool timed) {
    // False is kept for a playing score or a null instrument; an instrument that cannot be bound
    // returns true without a sound.
    if (GetPlayState() != kPlayStateStopped || !instrument) return false;
    NoteEvent event;
    InitNoteEvent(&event, static_cast<int16_t>(std::clamp<int16_t>(pitch, 0, 127)), static_cast<uint16_t>(std::max<int16_t>(duration, 1)));
    ScratchSound sound(instrument);
    if (!sound.Bound()) return true;
    sound.Prepare(&event, 1);
    sound.On(&event, 100);
    const int32_t start = TickCount();
    if (timed) {
        // A duration of 48 sounds for 48 * 60 / 200 = 14 ticks.
        WaitUntilTick(start + int32_t{duration} * 60 / 200);
    } else {
        // Eight pixels up for a semitone up.
        Point from, at;
        GetMouse(&from);
        const int16_t first = event.pitch;
        while (StillDown()) {
            GetMouse(&at);
            // Measured from the first pitch and mouse position, so steps do not add up: 24 pixels
            // up from pitch 60 gives 63, and back at the start gives 60 again.
            const int16_t next = static_cast<int16_t>(std::clamp(first + (from.v - at.v) / 8, 0, 127));
            if (next == event.pitch) continue;
            // The note-off must go out while the event still holds the old pitch.
            sound.Off(&event);
            event.pitch = next;
            sound.On(&event, 100);
        }
        InitCursor();
    }
    sound.Off(&event);
    // Waits until 28 ticks after the start for a duration of 48, leaving time after the note-off
    // before the destructor closes the outputs.
    WaitUntilTick(start + int32_t{duration} * 120 / 200);
    return true;
}

void PreviewInstrumentNote(PartHandle part, int16_t instrument, int16_t pitch, bool timed) {
    Instrument* in = part ? GetAllocatedInstrument(part, instrument) : nullptr;
    if (!in) return;
    PlayTestNote(in, in->drum ? 0 : pitch, 48, timed);
}

bool PreviewChord(PartHandle part, int16_t instrument, const int16_t* pitches) {
    if (GetPlayState() != kPlayStateStopped || !part || instrument < 0 || !pitches) return false;
    Instrument* in = GetAllocatedInstrument(part, instrument);
    if (!in) return false;
    // One event a pitch: a sounding voice knows its note by its event.
    constexpr int kMostPitches = 16;
    NoteEvent events[kMostPitches];
    int16_t count = 0;
    // Stops at the first negative pitch or after 16 pitches; higher ones are lowered to 127.
    for (; count < kMostPitches && pitches[count] >= 0; count++)
        InitNoteEvent(&events[count], static_cast<int16_t>(std::min<int16_t>(pitches[count], 127)), 96);
    ScratchSound sound(in);
    if (!sound.Bound()) return false;
    sound.Prepare(events, count);
    const int32_t start = TickCount();
    for (int16_t i = 0; i < count; i++) sound.On(&events[i], 96);
    // All notes start together, are released at tick 20, and the outputs stay open until tick 40.
    WaitUntilTick(start + 20);
    for (int16_t i = 0; i < count; i++) sound.Off(&events[i]);
    WaitUntilTick(start + 40);
    return true;
}

void PreviewChordDiagram(PartHandle part, int16_t instrument, int32_t index) {
    // One slot beyond the strings, for the negative pitch at which PreviewChord stops reading.
    int16_t pitches[kGuitarStrings + 1];
    GetGuitarChordPitches(index, 0, pitches);
    PreviewChord(part, instrument, pitches);
}

PorteeHandle FindFirstAudibleStaff(PartHandle part) {
    if (!part || !(**part).staves) return nullptr;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (PorteeHandle staff = (**part).staves[i]; staff && (**staff).playOn) return staff;
    return nullptr;
}
