// Stands in for the rhythm patterns until they are built: each pattern owns its voice list and each
// voice its events, freed and copied with them; placements are a plain handle.
#include <algorithm>

#include "score.h"
#include "services.h"
#include "sgenryth.h"
#include "toolbox/memory/Memory.h"

namespace {

template <typename T>
int32_t RecordsIn(Handle list, int16_t count) {
    return list ? std::min<int32_t>(count, GetHandleSize(list) / static_cast<int32_t>(sizeof(T))) : 0;
}

void DisposeVoices(RhythmPattern& pattern) {
    Handle voices = pattern.voices;
    for (int32_t v = 0; v < RecordsIn<PatternVoice>(voices, pattern.voiceCount); v++)
        DisposeHandleAndClear(&reinterpret_cast<PatternVoice*>(*voices)[v].events);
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
    int32_t count = RecordsIn<PatternVoice>(voices, pattern.voiceCount);
    auto* list = reinterpret_cast<PatternVoice*>(*voices);
    for (int32_t v = 0; v < count; v++) list[v].events = nullptr;
    pattern.voices = voices;
    return true;
}

}  // namespace

int16_t AddRhythmPattern(PartHandle part) {
    int16_t n = AppendCountedRecord(&(**part).patterns, &(**part).patternCount, sizeof(RhythmPattern));
    if (n < 0) return -1;
    RhythmPattern& pattern = reinterpret_cast<RhythmPattern*>(*(**part).patterns)[n];
    pattern.numerator = (**part).numerator;
    pattern.denominator = (**part).denominator;
    return n;
}

int16_t AddPatternVoice(PartHandle part, int16_t n) {
    if (n < 0 || n >= RecordsIn<RhythmPattern>((**part).patterns, (**part).patternCount)) return -1;
    RhythmPattern& pattern = reinterpret_cast<RhythmPattern*>(*(**part).patterns)[n];
    return AppendCountedRecord(&pattern.voices, &pattern.voiceCount, sizeof(PatternVoice));
}

void DisposeRhythmPatterns(PartHandle part) {
    Handle patterns = (**part).patterns;
    for (int32_t i = 0; i < RecordsIn<RhythmPattern>(patterns, (**part).patternCount); i++)
        DisposeVoices(reinterpret_cast<RhythmPattern*>(*patterns)[i]);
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
    int32_t count = RecordsIn<RhythmPattern>(copy, (**part).patternCount);
    auto* patterns = reinterpret_cast<RhythmPattern*>(*copy);
    bool ok = true;
    for (int32_t i = 0; i < count; i++) {
        // Until its own copy is made, a pattern of the copy must not free the original's lists.
        if (!ok) {
            patterns[i].voices = nullptr;
            continue;
        }
        Handle originalVoices = patterns[i].voices;
        ok = CopyVoices(patterns[i]);
        int32_t voices = RecordsIn<PatternVoice>(patterns[i].voices, patterns[i].voiceCount);
        for (int32_t v = 0; ok && v < voices; v++) {
            auto& voice = reinterpret_cast<PatternVoice*>(*patterns[i].voices)[v];
            Handle events = reinterpret_cast<PatternVoice*>(*originalVoices)[v].events;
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
