// Accompaniment tracks of a part: each realised into a generated staff for playback.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// A one-staff figure replayed and re-pitched to follow the chords (a plain pointer block).
struct TrackPattern {
    char name[64];
    int16_t length;    // in ticks
    int16_t barTicks;
    int16_t staffKind;
    int16_t numerator;
    int16_t denominator;
    int16_t key;
    int16_t eventCount;
    Handle events;     // NoteEvents, owned
};

struct AccompTrack {
    char name[64];
    uint8_t plays;
    int16_t sourceStaff;  // staff refitted to the chords; -1 the pattern or block chords
    int16_t voicing;
    TrackPattern* pattern;  // owned; null for block chords
    int16_t octave;
    uint8_t chordOption;
    int16_t settings[3];
    int16_t setting;
    int16_t instrument;
    int16_t moreSettings[4];
    PorteeHandle generatedStaff;  // a staff of the part, made for playback; not owned
    int16_t rangeCount;
    Handle ranges;  // [first, last] measure pairs, owned; no handle covers every measure
};

// Appends a track: plays, follows the grid (source staff -1), the single range 0..9999, the rest
// zero. Its index, or -1 (reported) when out of memory.
int16_t AddAccompTrack(PartHandle part);
// Puts a copy of the pattern in the pool shared by every document, which keeps one copy of equal
// patterns; the pool index, or -1 when it cannot be added. The caller keeps its own pattern.
int16_t AddTrackPattern(const TrackPattern* pattern);
// The pool's bytes, with its pattern count through count.
int32_t GetTrackPatternPoolBytes(int16_t* count);
// Frees a pattern and its events.
void DisposeTrackPattern(TrackPattern* pattern);
// Deletes every track with its pattern and ranges.
void DeleteAllAccompTracks(PartHandle part);
void ClearAccompTrackList(PartHandle part);
// A copy of the list with every pattern and range list duplicated and no generated staff; null
// when none or when a copy fails.
Handle DuplicateAccompTrackList(PartHandle part);
// Before staff n is deleted: asks about each track that refits it, deleting those the user lets go.
// False when the user keeps the staff.
bool ConfirmDeleteStaffTracks(PartHandle part, int16_t n);
