// Notes heard while editing.
#pragma once

#include <cstdint>

#include "scorefwd.h"

struct Instrument;

// Ends the note held by a preview, if any.
void StopHeldNote();
// Ends a preview note whose time is over; from the playback idle.
void NotePreviewIdle();
// Sounds event (a pitch) with staff index's instrument until StopHeldNote or the next held note.
void StartHeldNote(PartHandle part, int16_t staffIndex, const NoteEvent* event);

struct Instrument;

// The part's first staff whose play switch is on; null when none.
PorteeHandle FindFirstAudibleStaff(PartHandle part);

// A test note of the instrument (a drum sound plays its own drum note): timed, it lasts duration
// ticks; otherwise it sounds while the mouse button stays down, its pitch following the mouse up
// and down. False while a score plays.
bool PlayTestNote(Instrument* instrument, int16_t pitch, int16_t duration, bool timed);
// The same for entry instrument of part's table, 48 ticks long.
void PreviewInstrumentNote(PartHandle part, int16_t instrument, int16_t pitch, bool timed);
// The pitches (ended by a negative one) sounded together a moment with entry instrument of the part's table.
bool PreviewChord(PartHandle part, int16_t instrument, const int16_t* pitches);
// The chord of entry index of the guitar chord dictionary.
void PreviewChordDiagram(PartHandle part, int16_t instrument, int32_t index);
// The same for an instrument record of no staff (the one an editor holds), at a middle velocity.
void StartInstrumentTestNote(const Instrument* instrument, int16_t pitch);
enum : int16_t { kTestNoteVelocity = 100 };
