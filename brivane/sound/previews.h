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
// The same for an instrument record of no staff (the one an editor holds), at a middle velocity.
void StartInstrumentTestNote(const Instrument* instrument, int16_t pitch);
enum : int16_t { kTestNoteVelocity = 100 };
