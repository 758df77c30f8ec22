// Accompaniment tracks of a part: each realised into a generated staff for playback.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

struct NoteEvent;

enum : int16_t {
    kDeleteSourceAlert = 134,  // 1 keeps the staff, 2 keeps the track, 3 deletes it, 4 the text
    kDeleteSourceHelp = 111,
    kPooledPatternNameText = 47,   // 'STR#' 1000: a new pool entry's name
    kOneStaffPatternText = 21,     // 'STR#' 1000: only the first staff makes the pattern
    kFixedChordOffset = 46,        // a source staff v below -1 plays a seventh chord on 46 - v
};
inline constexpr OrvoResourceNeed kAccompNeeds[] = {
    {FourCC("ALRT"), kDeleteSourceAlert, 12, nullptr, 0},
    {FourCC("DITL"), kDeleteSourceAlert, 0, "bbbs", 0},
};
inline constexpr OrvoStringNeed kAccompStrings[] = {
    {1000, kOneStaffPatternText, kOneStaffPatternText},
    {1000, kPooledPatternNameText, kPooledPatternNameText},
};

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

// --- Tracks ---

// Appends a track: plays, follows the grid (source staff -1), the single range 0..9999, the rest
// zero. Its index, or -1 (reported) when out of memory.
int16_t AddAccompTrack(PartHandle part);
// Deletes track n with its pattern and ranges; the list goes with its last track.
void DeleteAccompTrack(PartHandle part, int16_t n);
// Deletes every track with its pattern and ranges.
void DeleteAllAccompTracks(PartHandle part);
void ClearAccompTrackList(PartHandle part);
// A copy of the list with every pattern and range list duplicated and no generated staff; null
// when none or when a copy fails.
Handle DuplicateAccompTrackList(PartHandle part);
// Before staff n is deleted: asks about each track that refits it, deleting those the user lets go.
// False when the user keeps the staff.
bool ConfirmDeleteStaffTracks(PartHandle part, int16_t n);
// After the staff at index from moved to index to: each track's source staff follows the staves.
void RenumberTrackSourceStaff(PartHandle part, int16_t from, int16_t to);

// --- Measure ranges: sorted [first, last] pairs; no list covers every measure, an empty one none ---

// Whether the ranges cover measure, with the index of the range that does (may be null).
bool IsMeasureInRanges(Handle ranges, int16_t count, int16_t measure, int16_t* index);
bool TrackCoversMeasure(PartHandle part, int16_t track, int16_t measure);
// Adds (on) or removes one measure of the track's ranges, which stay sorted, disjoint and apart.
// False for no such track, a negative measure, or out of memory.
bool SetTrackMeasure(PartHandle part, int16_t track, int16_t measure, bool on);

// --- Realising the tracks into staves ---

// Makes one staff a track (shown or hidden and generated, deleted at stop), each realised from the
// chord grid; false at the first staff that cannot be made or when the user stops it. A track
// whose instrument the part does not have is left out.
bool RebuildAccompTrackStaves(PartHandle part, bool shown, bool stoppable);
// The staff of track t, realised when realise is set; null when it cannot be made or the
// realisation was stopped (nothing is then left behind).
PorteeHandle CreateTrackStaff(PartHandle part, int16_t t, bool shown, bool stoppable, bool realise);
// The notes of track t from the chord grid into staff n: the pattern re-pitched to each chord,
// or block chords, rests where a slot has no chord. False when stopped by the user.
bool RealiseTrackPattern(PartHandle part, int16_t n, int16_t t, bool stoppable);
// The notes of source over measures first..last refitted, slot by slot, to the chords they make,
// into target with track t's settings. False when out of memory (reported).
bool FitStaffToChords(PartHandle part, int16_t t, PorteeHandle source, PorteeHandle target, int16_t first, int16_t last);
// Whether track t's pattern (if any) has measure m's time signature.
bool PatternFitsMeasure(PartHandle part, int16_t t, int16_t m);
// Pattern pitches written on C (C the root, E the third, G the fifth, B flat the seventh, D the
// ninth) mapped to the chord's pitches (root, third, fifth, seventh, ninth; -1 absent); 255 for
// a pitch with no place or no chord.
void BuildPitchMap(const int16_t pitches[5], uint8_t map[128]);
// notes pitches of the chord (a missing fourth or fifth doubles the root, third or fifth an octave
// up), moved by the track's octave and octave, at time for length ticks; a rest when none sounds.
void PlaceBlockChord(const AccompTrack& track, int32_t time, const int16_t pitches[5], int16_t octave, int16_t notes,
                     PorteeHandle staff, int32_t length);
// The track's pattern from pattern position pos for length ticks, re-pitched to the chord, at time.
void RealisePatternSlot(const AccompTrack& track, int32_t time, const int16_t pitches[5], int16_t octave,
                        PorteeHandle staff, int32_t length, int32_t pos);
// The user asks to stop a long realisation: the abort keys, or the button held over the
// transport's play button (the probe the shell installs; flushed when it answers yes).
bool IsAccompAbort();
void SetAccompPlayButtonProbe(bool (*mouseInPlayButton)());

// --- Track patterns and their pool ---

// Puts a copy of the pattern in the pool shared by every document, which keeps one copy of equal
// patterns; the pool index, or -1 when it cannot be added. The caller keeps its own pattern.
int16_t AddTrackPattern(const TrackPattern* pattern);
// Pool entry n; null when none. It lives until the pool is disposed.
const TrackPattern* GetPooledTrackPattern(int16_t n);
// The pool's bytes, with its pattern count through count.
int32_t GetTrackPatternPoolBytes(int16_t* count);
// Frees the pool and every pattern in it (at exit, and between tests).
void DisposeTrackPatternPool();
// Same event count, length, bar ticks and time signature, and equal events.
bool TrackPatternsEqual(const TrackPattern* a, const TrackPattern* b);
// A copy with its own events; null when out of memory.
TrackPattern* DuplicateTrackPattern(const TrackPattern* pattern);
// Frees a pattern and its events.
void DisposeTrackPattern(TrackPattern* pattern);
// numerator x 384 div denominator, 0 for a denominator that is not positive.
void ComputeBarTicks(TrackPattern* pattern);
// Fills pattern (its events replaced) from the part's first staff (the pattern editor's part, given
// a treble staff when it has none; more than one is said): its name, kind, events and length, the
// part's time signature and key, its instrument through instrument. False when out of memory.
bool CaptureTrackPattern(PartHandle part, TrackPattern* pattern, int16_t* instrument);
// The staff's events as a pattern takes them: bar-filling rests made ordinary, the rests after the
// measure of the last note dropped; *end the time they reach. False when out of memory.
bool CaptureStaffEvents(PartHandle part, PorteeHandle staff, Handle* events, int16_t* count, int32_t* end);
