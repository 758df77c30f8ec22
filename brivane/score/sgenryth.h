// Rhythm patterns of a part and their placements over ranges of measures.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct PatternVoice {
    char name[64];
    int16_t instrument;  // index in the part's instrument table
    int16_t spare;
    int16_t eventCount;
    Handle events;       // NoteEvents, owned
};

struct RhythmPattern {
    char name[64];
    int16_t length;  // in measures
    int16_t numerator;
    int16_t denominator;
    int16_t voiceCount;
    Handle voices;   // PatternVoices, owned
};

// Sorted by measure, never overlapping.
struct PatternPlacement {
    int16_t firstMeasure;
    int16_t lastMeasure;
    int16_t pattern;
};

// Appends a zero-filled pattern at the part's time signature; its index, or -1 when the list
// cannot grow.
int16_t AddRhythmPattern(PartHandle part);
// Appends a zero-filled voice to the pattern; its index, or -1 when the list cannot grow or there
// is no such pattern.
int16_t AddPatternVoice(PartHandle part, int16_t pattern);
// Frees every pattern with its voices and their events, then the list (count 0).
void DisposeRhythmPatterns(PartHandle part);
void ClearRhythmPatterns(PartHandle part);
// A deep copy of the pattern list; null when none or when a copy fails.
Handle DuplicateRhythmPatterns(PartHandle part);
void DisposePatternPlacements(PartHandle part);
void ClearPatternPlacements(PartHandle part);
Handle DuplicatePatternPlacements(PartHandle part);

// Deletes voice v of the pattern with its events; nothing when either does not exist.
void DeletePatternVoice(PartHandle part, int16_t pattern, int16_t voice);
// Deletes every voice of the pattern, then its voice list.
void ClearPatternVoices(PartHandle part, int16_t pattern);

// The first placement whose last measure is measure or later; -1 when none.
int16_t FindPlacementIndex(PartHandle part, int16_t measure);
// Places the pattern over first..last: the placements it falls inside are split around it and
// those it overlaps give way to it. The new placement's index; -1 (nothing changed) for a pattern
// the part does not have, an empty or negative range, or out of memory.
int16_t InsertPatternPlacement(PartHandle part, int16_t pattern, int16_t first, int16_t last);
// Each placement that reaches the next one's first measure is cut before it, and one left empty
// goes; *index (may be null) follows the placement it named.
void NormalizePlacements(PartHandle part, int16_t* index);
void DeletePlacement(PartHandle part, int16_t n);

// Lays every placed pattern out into drum staves, one a voice instrument, the figure repeated every
// pattern length. At playback (permanent false) the staves are hidden and generated, deleted at
// stop; a permanent build writes into the part's shown drum staves of the voices' instruments, or
// makes shown ones. False when a staff cannot be made (reported) or the user stops it.
bool BuildAccompanimentStaves(PartHandle part, bool permanent);
// Writes pattern's voices over placement n into staves (one a voice, null for a voice without
// events), starting the figure again every pattern length.
void FillPatternPlacement(PartHandle part, int16_t pattern, int16_t n, PorteeHandle* staves, bool permanent);
// Pattern n of part becomes the staves of source (the pattern editor's part): one voice a staff,
// and a length of whole measures covering source's music.
bool CaptureStavesIntoPattern(PartHandle source, PartHandle part, int16_t n);
