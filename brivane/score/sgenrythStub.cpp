// Stands in for the rhythm patterns until they are built: each pattern owns its voice list and each
// voice its events, freed and copied with them; placements are a plain handle.
#include <algorithm>

#include "score.h"
#include "services.h"
#include "sgenryth.h"
#include "toolbox/memory/Memory.h"

namespace {

void DisposeVoices(RhythmPattern& pattern) {
    RecordList<PatternVoice> voices = RecordsOf<PatternVoice>(pattern.voices, pattern.voiceCount);
    for (int32_t v = 0; v < voices.count; v++) DisposeHandleAndClear(&voices.list[v].events);
    DisposeHandleAndClear(&pattern.voices);
    pattern.voiceCount = 0;
}

// Replaces the pattern's voice list, in a copied pattern, by a copy of its own; false (with the
// pattern left without voices) when out of memory.
bool CopyVoices(RhythmPattern& pattern) {
    if (!pattern.voices) return true;
    Handle voices = DuplicateHandle(pattern.voices);
    pattern.voices = nullptr;
    if (!voices) return false;
    RecordList<PatternVoice> list = RecordsOf<PatternVoice>(voices, pattern.voiceCount);
    for (int32_t v = 0; v < list.count; v++) list.list[v].events = nullptr;
    pattern.voices = voices;
    return true;
}

}  // namespace

int16_t AddRhythmPattern(PartHandle part) {
    int16_t n = AppendCountedRecord(&(**part).patterns, &(**part).patternCount, sizeof(RhythmPattern));
    RhythmPattern* pattern = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
    if (!pattern) return -1;
    pattern->numerator = (**part).numerator;
    pattern->denominator = (**part).denominator;
    return n;
}

int16_t AddPatternVoice(PartHandle part, int16_t n) {
    RhythmPattern* pattern = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
    return pattern ? AppendCountedRecord(&pattern->voices, &pattern->voiceCount, sizeof(PatternVoice)) : -1;
}

void DisposeRhythmPatterns(PartHandle part) {
    RecordList<RhythmPattern> patterns = RecordsOf<RhythmPattern>((**part).patterns, (**part).patternCount);
    for (int32_t i = 0; i < patterns.count; i++) DisposeVoices(patterns.list[i]);
    DisposeHandleAndClear(&(**part).patterns);
    ClearRhythmPatterns(part);
}

void ClearRhythmPatterns(PartHandle part) {
    (**part).patterns = nullptr;
    (**part).patternCount = 0;
}

Handle DuplicateRhythmPatterns(PartHandle part) {
    Handle source = (**part).patterns;
    Handle copy = DuplicateHandle(source);
    if (!copy) return nullptr;
    RecordList<RhythmPattern> copied = RecordsOf<RhythmPattern>(copy, (**part).patternCount);
    const int32_t count = copied.count;
    RhythmPattern* patterns = copied.list;
    bool ok = true;
    for (int32_t i = 0; i < count; i++) {
        // Until its own copy is made, a pattern of the copy must not free the original's lists.
        if (!ok) {
            patterns[i].voices = nullptr;
            continue;
        }
        Handle originalVoices = patterns[i].voices;
        ok = CopyVoices(patterns[i]);
        RecordList<PatternVoice> voices = RecordsOf<PatternVoice>(patterns[i].voices, patterns[i].voiceCount);
        RecordList<const PatternVoice> originals = RecordsOf<const PatternVoice>(originalVoices, patterns[i].voiceCount);
        for (int32_t v = 0; ok && v < voices.count && v < originals.count; v++) {
            PatternVoice& voice = voices.list[v];
            Handle events = originals.list[v].events;
            voice.events = DuplicateHandle(events);
            ok = !events || voice.events;
        }
    }
    if (ok) return copy;
    for (int32_t i = 0; i < count; i++) DisposeVoices(patterns[i]);
    DisposeHandle(copy);
    return nullptr;
}

void DisposePatternPlacements(PartHandle part) { DisposeCountedList(&(**part).placements, &(**part).placementCount); }

void ClearPatternPlacements(PartHandle part) {
    (**part).placements = nullptr;
    (**part).placementCount = 0;
}

Handle DuplicatePatternPlacements(PartHandle part) { return DuplicateHandle((**part).placements); }
