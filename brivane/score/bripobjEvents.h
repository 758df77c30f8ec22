// The note events of a staff, and every operation that changes its event array: the editor's
// insertion rules (with the fill-rest entry mode on or off), chords, the importers' merge, deletion
// with its repair, the bar-filling rests that keep measures whole, and drum staves on their grid.
// Start times are never stored: an event starts where the advancing events before it end, and a
// chord is a run of events linked by kEventChordLink (longest first, equal durations highest pitch
// first; a rest only as the last member). Every change runs inside the caller's
// SuspendPlayback/ResumePlayback bracket, after its undo copy.
//
// An operation either completes or leaves the staff exactly as it was: it works on a copy of the
// array and writes it back in one resize (capacity eventCount rounded up to a multiple of 100). A
// staff holds at most 32767 events; an operation that would need more is refused.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// --- Records and flags ---

// Velocity 64, colour 0, accidental 2 (as the key says) and no other flag, legato 100.
void InitNoteEvent(NoteEvent* ev, int16_t pitch, uint16_t duration);
// Sets the selected bit; in fill-rest entry mode a bar-filling rest is never selected.
void SelectNoteEvent(PorteeHandle staff, int16_t n);
void DeselectNoteEvent(PorteeHandle staff, int16_t n);
// Pitch, duration, legato, velocity, chord link, tie and accidental equal; colour, selection and
// stem ignored.
bool NoteEventsEqual(const NoteEvent* a, const NoteEvent* b);
// The smallest multiple of 100 not below n (0 stays 0).
int32_t RoundUpToHundred(int32_t n);

// --- Low-level array operations ---
// Each clears the staff's fingeringValid and chordNamesValid and, on a pitched staff, marks the
// chord grid row for redrawing. False (or -1) when the index is outside the array, the staff is
// full or memory runs out; the staff is then unchanged.

// Opens a zero-filled event at n.
bool InsertEventAt(PorteeHandle staff, int16_t n);
// The whole array replaced by count events, for an edit worked out on a copy.
bool SetNoteEvents(PorteeHandle staff, const NoteEvent* events, int32_t count);
bool RemoveEventAt(PorteeHandle staff, int16_t n);
// count bar-filling rests of the duration at n (other fields zero).
bool InsertBlankEvents(PorteeHandle staff, int16_t n, int16_t count, uint16_t duration);
// Rests (pitch -1, other fields zero) covering length ticks from time, opened from n and cut at
// every bar line; an event of duration 0 at n is removed first. Returns the index after them.
int16_t FillWithRests(PorteeHandle staff, int16_t n, int32_t time, int32_t length);

// --- Editing operations (index of the event placed, or -1 when refused) ---

// The note tool's choices (their dialog and palette are the tool's own).
struct NoteToolSettings {
    int16_t accidental;  // accidentalChoice for the kind: 0 natural, 1 sharp, 2 the key's, 3 flat; 99 a rest
    uint8_t velocity;
    uint8_t colour;
    int8_t stem;         // -1 automatic (the kind's hint), 0 up, 1 down
};

// The note tool's entry: the event from the click (the kind's y-to-note), placed at the click's time
// inside a playback bracket. Refused when the kind refuses the point, there is no place or the note
// would end beyond measure 7998. The document is marked modified whatever the outcome.
int16_t InsertNoteFromTool(Document* doc, PorteeHandle staff, Point point, uint16_t duration,
                           const NoteToolSettings* settings);
// Drum staves through InsertDrumNote, the others through InsertNoteAtTime.
int16_t InsertNoteEvent(PorteeHandle staff, const NoteEvent* ev, int32_t time);
// The editor's insertion: into the chord that starts at time, or in front of the event there taking
// its time from the bar-filling rests of its measure (fill-rest entry mode) or moving what follows
// (free mode). Beeps when refused.
int16_t InsertNoteAtTime(PorteeHandle staff, const NoteEvent* ev, int32_t time);
// ev into the chord whose first member is first (or at the end of the array). A note replaces the
// members of its pitch; a rest may only become the new shortest, last member; at most 10 distinct
// durations. A change of the chord's advance is given back or taken as bar-filling rest time;
// refused when there is no room for it.
int16_t AddNoteToChord(PorteeHandle staff, const NoteEvent* ev, int16_t first);
// Puts a note at an absolute time whatever is there (importers, the quantiser, pasting, drum
// entry); the notes around it keep their times. Rests are refused.
int16_t MergeNoteAtTime(PorteeHandle staff, const NoteEvent* ev, int32_t time);
// 1 done, 0 refused (a chord that would grow without room; beeps). Freed time goes back as
// bar-filling rest time.
int16_t DeleteNote(PorteeHandle staff, int16_t n);
// Deletes every selected event (one that cannot be deleted loses its selection), then the trailing
// bar-filling rests. The lowest index touched, or -1.
int16_t DeleteSelectedNotes(PorteeHandle staff);
// A last event that is not a bar-filling rest and does not end on a bar line is followed by a
// bar-filling rest up to the next bar line.
void PadLastMeasure(PorteeHandle staff);
// Gives amount ticks back as bar-filling rest time around event n (which the caller then removes,
// or whose chord, with afterChord, just got shorter by amount), so that the measure stays full and
// the events after its bar line keep their times (fill-rest entry mode); in free mode the first
// bar-filling rest after n grows. Always true.
bool ReturnTimeAsBlank(PorteeHandle staff, int16_t n, int32_t amount, bool afterChord);
// Takes amount ticks for an insertion at n (or, with afterChord, for n's chord that just grew by
// amount) from the bar-filling rests of n's measure; false when they cannot give it (fill-rest entry
// mode). In free mode bar-filling rests anywhere later are consumed and the rest moves; always true.
bool TakeBlankTime(PorteeHandle staff, int16_t n, int32_t amount, bool afterChord);
// The stem bits of the chord that begins at first (available events from there): one direction for
// a chord of one duration, else the voices split down and up by their lowest pitches.
void ComputeChordStems(NoteEvent* first, int32_t available, bool stemDown);

// --- Drum staves (kind 2), on the grid of GetDrumGridTicks ---

// The grid point nearest to time (a time exactly halfway goes down).
int32_t SnapToDrumGrid(PorteeHandle staff, int32_t time);
// A hit (duration 6) merged at the snapped time, or a rest of whole grid steps; then the staff
// normalised.
int16_t InsertDrumNote(PorteeHandle staff, const NoteEvent* ev, int32_t time);
// Hit n becomes a rest; false when it already is one.
bool ClearDrumNote(PorteeHandle staff, int16_t n);
// From event from (starting at time), every rest split or merged at the bar lines, chord links
// removed (reported), and the trailing rests removed.
void NormalizeDrumStaff(PorteeHandle staff, int16_t from, int32_t time);
