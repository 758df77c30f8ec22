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
