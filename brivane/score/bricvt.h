// Conversions between a score window's coordinates and its current part's times, measures, staves
// and events; the hit tests of the editing tools; and the queries between an event's index and its
// start time. Window x = part x + viewRect.left + leftMargin - scroll x + the header strip width.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// --- Window x and time ---

int32_t PartXToWindowX(const Document* doc, int32_t x);
int32_t WindowXToPartX(const Document* doc, int32_t h);
// The horizontal scroll bar counts quarter notes (96 ticks); 0 without a scroll bar.
int32_t GetHScrollTime(const Document* doc);
int32_t GetHScrollX(const Document* doc);
// The bar's maximum becomes t / 96 (32767 when that lies outside 0..32767); set only when it differs.
void SetHScrollMaxTime(Document* doc, int32_t t);
int32_t GetHScrollMaxTime(const Document* doc);
// A time on a measure's start gives its bar line; any other time a point among the measure's notes.
int32_t TimeToStartX(PartHandle part, int32_t t);
int32_t TimeToWindowX(const Document* doc, int32_t t);
int32_t WindowXToTime(const Document* doc, int32_t h);
int32_t WindowXToMeasure(const Document* doc, int32_t h);
// Window x of measure m's note start.
int32_t MeasureToWindowX(const Document* doc, int32_t m);
// Measure m's header width; 16 outside the table.
int32_t GetMeasureHeaderWidth(PartHandle part, int32_t m);
// A playback clock value (50 microsecond units) in score ticks at the part's tempo, walked through
// the play order when the part has repeat marks.
int32_t ElapsedToScoreTime(PartHandle part, uint32_t elapsed);

// --- Staves (areas in window coordinates) ---

// How many of the first n staves are shown.
int16_t CountShownPortees(PartHandle part, int16_t n);
// The first shown staff whose area reaches below the window's top; 0 when none.
int16_t FindFirstVisiblePortee(PartHandle part);
// Index of the n-th shown staff (from 0) counted from the first visible one; -1 when fewer.
int16_t GetNthShownPortee(PartHandle part, int16_t n);
// From the first visible staff, the last shown one that begins above the view's bottom.
int16_t FindLastVisiblePortee(const Document* doc);
// Staff i's top, not above the music area's top.
int16_t GetPorteeVisibleTop(const Document* doc, int16_t i);
// The first shown staff whose area's bottom lies below y; -1 when none.
int16_t FindPorteeBelowY(const Document* doc, int16_t y);
// The staff under a point of the music area; -1 (null) outside the view, above the staves' top or
// below the last staff.
int16_t FindPorteeIndexAtPoint(const Document* doc, Point pt);
PorteeHandle FindPorteeAtPoint(const Document* doc, Point pt);

// --- Events ---

// Start time of event n: the durations of the events before it that advance time (no chord link).
// n outside 0..eventCount is reported (bricvt 1) and gives -1.
int32_t NoteIndexToTime(PorteeHandle staff, int32_t n);
// The first event starting at or after t; on staves other than drum staves a bar-filling rest that
// t lies in, more than 6 ticks before its end. The start of the index found is kept for
// GetFoundNoteTime.
int16_t TimeToNoteIndex(PorteeHandle staff, int32_t t);
int32_t GetFoundNoteTime();
// TimeToNoteIndex(t) - 1, at least 0.
int16_t FindNoteBefore(PorteeHandle staff, int32_t t);
// The measure of event n's start.
int32_t NoteIndexToMeasure(PorteeHandle staff, int16_t n);
// The kind's y of event n, without accidental context; 0 for an index outside the array.
int16_t GetNoteY(PorteeHandle staff, int16_t n);
int32_t NoteToWindowX(const Document* doc, PorteeHandle staff, int16_t n);
// The event a click at time t and height y means: the one before t (over bar-filling rests), or
// the next when t lies past its middle, then within its chord the member nearest to y.
int16_t FindNoteNear(PorteeHandle staff, int32_t t, int16_t y);
// The note under pt: on the staff under it (drum staves on their grid, never on a tempo staff), on
// every staff of the part with allStaves, otherwise on *staff (the staff under pt when null). On
// success *staff receives the note's staff. -1 when none.
int16_t FindNoteAtPoint(Document* doc, Point pt, bool allStaves, PorteeHandle* staff);
// The time a click at pt means on staff: the start of the note under it, else the time at pt's x,
// one tick back when that is a bar line after the first. -9999 without a part.
int32_t PointToNoteTime(Document* doc, PorteeHandle staff, Point pt);
// The tempo in per cent at t from the part's tempo staff; 100 when it has none, does not play or
// holds no step yet.
int16_t GetTempoPercentAt(PartHandle part, int32_t t);

// --- Repeat marks ---

// The first mark of the staff's part whose glyph rectangle holds pt; -1 when none.
int16_t FindRepeatMarkAtPoint(Document* doc, PorteeHandle staff, Point pt);
bool IsRepeatMarkAtPoint(Document* doc, PorteeHandle staff, Point pt);

// --- On an event array (shared with the note-event operations, which work on copies) ---

// As NoteIndexToTime, for n within 0..count.
int32_t EventStartTime(const NoteEvent* events, int32_t count, int32_t n);
// As TimeToNoteIndex; *found receives the start of the index returned.
int32_t FindEventAtTime(const NoteEvent* events, int32_t count, int32_t t, bool drum, int32_t* found);
// The events a staff's handle really holds, whatever its count says.
int32_t GetEventCount(PorteeHandle staff);
// The first of those, or null when it holds none; valid until the handle moves.
const NoteEvent* GetEvents(PorteeHandle staff);
// Event n of those, or null when the staff holds no such event.
NoteEvent* GetNoteEvent(PorteeHandle staff, int32_t n);
