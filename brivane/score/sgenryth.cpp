// Rhythm patterns: each pattern owns its voice list and each voice its events, freed and copied
// with them; placements are a plain sorted handle. A pattern read from a file may name an
// instrument or a pattern that does not exist, or have a length of 0: the build skips what it
// cannot use rather than trusting it.
#include "sgenryth.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "accomp.h"
#include "bridial.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "sclebat.h"
#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr const char* kModule = "sgenryth";
constexpr int16_t kErrNoVoiceStaff = 1;
// While a figure is written its hits keep the sixteenth-note grid of the voice.
constexpr int16_t kFillDrumDivision = 16;
constexpr int16_t kDrumDivision = 4;

RecordList<RhythmPattern> PatternsOf(PartHandle part) {
    return RecordsOf<RhythmPattern>((**part).patterns, (**part).patternCount);
}

RecordList<PatternPlacement> PlacementsOf(PartHandle part) {
    return RecordsOf<PatternPlacement>((**part).placements, (**part).placementCount);
}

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

// The placement list written back whole; false (the list unchanged) when out of memory.
bool StorePlacements(PartHandle part, const std::vector<PatternPlacement>& list) {
    Part& p = **part;
    if (list.empty()) {
        DisposeCountedList(&p.placements, &p.placementCount);
        return true;
    }
    const Size bytes = static_cast<Size>(list.size() * sizeof(PatternPlacement));
    if (!p.placements) {
        p.placements = NewClearedHandle(bytes);
        if (!p.placements) return false;
    } else {
        SetHandleSize(p.placements, bytes);
        if (MemError() != noErr) return false;
    }
    std::copy(list.begin(), list.end(), reinterpret_cast<PatternPlacement*>(*(**part).placements));
    (**part).placementCount = static_cast<int16_t>(list.size());
    return true;
}

std::vector<PatternPlacement> LoadPlacements(PartHandle part) {
    RecordList<PatternPlacement> placements = PlacementsOf(part);
    return std::vector<PatternPlacement>(placements.list, placements.list + placements.count);
}

void Normalize(std::vector<PatternPlacement>& list, int32_t* index) {
    for (size_t i = 0; i < list.size();) {
        if (i + 1 < list.size() && list[i].lastMeasure >= list[i + 1].firstMeasure)
            list[i].lastMeasure = static_cast<int16_t>(list[i + 1].firstMeasure - 1);
        if (list[i].lastMeasure < list[i].firstMeasure) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            if (index && *index > static_cast<int32_t>(i)) (*index)--;
            continue;
        }
        i++;
    }
}

// The voice's events, copied: inserting into a staff may move the voice's block.
std::vector<NoteEvent> VoiceEvents(const PatternVoice& voice) {
    RecordList<const NoteEvent> events = RecordsOf<const NoteEvent>(voice.events, voice.eventCount);
    return std::vector<NoteEvent>(events.list, events.list + events.count);
}

bool InstrumentExists(PartHandle part, int16_t n) { return n >= 0 && n < (**part).instrumentCapacity; }

// A staff for a voice: at playback one this build made, else a shown drum staff of the part (never
// a hidden staff of the user's, the tempo staff or another generated one, which would keep the notes).
PorteeHandle FindVoiceStaff(PartHandle part, int16_t instrument, bool permanent, const std::vector<PorteeHandle>& made) {
    if (!permanent) {
        for (PorteeHandle s : made)
            if ((**s).instrument == instrument) return s;
        return nullptr;
    }
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle s = (**part).staves[i];
        if (s && (**s).kind == kPorteeDrum && (**s).shown && !(**s).generated && (**s).instrument == instrument) return s;
    }
    return nullptr;
}

PorteeHandle MakeVoiceStaff(PartHandle part, const PatternVoice& voice, bool permanent) {
    char name[64];
    std::snprintf(name, sizeof name, "%.63s", voice.name);
    const int16_t instrument = voice.instrument;
    PorteeHandle staff = NewPorteeOfKind(part, kPorteeDrum);
    if (!staff) return nullptr;
    Portee& s = **staff;
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.instrument = instrument;
    s.shown = permanent ? 1 : 0;
    // Marked at once, so that whatever stops the build leaves nothing behind after the playback.
    s.generated = permanent ? 0 : 1;
    s.playOn = s.sounding = (**part).patternsOn ? 1 : 0;
    return staff;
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

void DeletePatternVoice(PartHandle part, int16_t n, int16_t v) {
    RhythmPattern* pattern = PatternsOf(part).at(n);
    if (!pattern) return;
    PatternVoice* voice = RecordAt<PatternVoice>(pattern->voices, pattern->voiceCount, v);
    if (!voice) return;
    DisposeHandleAndClear(&voice->events);
    RemoveCountedRecord(&pattern->voices, &pattern->voiceCount, sizeof(PatternVoice), v);
}

void ClearPatternVoices(PartHandle part, int16_t n) {
    if (RhythmPattern* pattern = PatternsOf(part).at(n)) DisposeVoices(*pattern);
}

void DisposeRhythmPatterns(PartHandle part) {
    RecordList<RhythmPattern> patterns = PatternsOf(part);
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

// --- Placements ---

int16_t FindPlacementIndex(PartHandle part, int16_t measure) {
    RecordList<PatternPlacement> placements = PlacementsOf(part);
    for (int32_t i = 0; i < placements.count; i++)
        if (placements.list[i].lastMeasure >= measure) return static_cast<int16_t>(i);
    return -1;
}

int16_t InsertPatternPlacement(PartHandle part, int16_t pattern, int16_t first, int16_t last) {
    if (!PatternsOf(part).at(pattern) || first < 0 || last < first) return -1;
    std::vector<PatternPlacement> list = LoadPlacements(part);
    if (list.size() >= static_cast<size_t>(INT16_MAX - 1)) return -1;
    int32_t pos = FindPlacementIndex(part, first);
    if (pos < 0) pos = static_cast<int32_t>(list.size());
    const PatternPlacement added{first, last, pattern};
    list.insert(list.begin() + pos, added);
    // Placed inside an older placement: its part before the new one stays in front.
    if (pos + 1 < static_cast<int32_t>(list.size()) && list[pos + 1].firstMeasure < first) {
        PatternPlacement before = list[pos + 1];
        before.lastMeasure = static_cast<int16_t>(first - 1);
        list.insert(list.begin() + pos, before);
        pos++;
    }
    // Every later placement the new one overlaps gives way to it, not only the next.
    for (size_t i = static_cast<size_t>(pos) + 1; i < list.size() && list[i].firstMeasure <= last; i++)
        list[i].firstMeasure = static_cast<int16_t>(std::min<int32_t>(last + 1, INT16_MAX));
    Normalize(list, &pos);
    if (!StorePlacements(part, list)) return -1;
    return static_cast<int16_t>(pos);
}

void NormalizePlacements(PartHandle part, int16_t* index) {
    std::vector<PatternPlacement> list = LoadPlacements(part);
    int32_t n = index ? *index : -1;
    Normalize(list, &n);
    // Shrinking never fails.
    StorePlacements(part, list);
    if (index) *index = static_cast<int16_t>(n);
}

void DeletePlacement(PartHandle part, int16_t n) {
    if (!PlacementsOf(part).at(n)) return;
    RemoveCountedRecord(&(**part).placements, &(**part).placementCount, sizeof(PatternPlacement), n);
}

// --- Laying the patterns out ---

void FillPatternPlacement(PartHandle part, int16_t i, int16_t n, PorteeHandle* staves, bool permanent) {
    const RhythmPattern* pattern = PatternsOf(part).at(i);
    const PatternPlacement* found = PlacementsOf(part).at(n);
    if (!pattern || !found || !staves) return;
    const PatternPlacement placement = *found;
    // A length of 0 from a file repeats every measure instead of never.
    const int32_t length = std::max<int16_t>(pattern->length, 1);
    // Nothing plays past the part's used measures, whatever a file's placement says.
    const int32_t lastUsed = std::clamp<int32_t>((**part).usedMeasures - 1, 0, kLastMeasure);
    const int32_t first = std::clamp<int32_t>(placement.firstMeasure, 0, kLastMeasure);
    const int32_t last = std::clamp<int32_t>(placement.lastMeasure, 0, lastUsed);
    const int32_t voiceCount = RecordsOf<PatternVoice>(pattern->voices, pattern->voiceCount).count;
    for (int32_t k = 0; k < voiceCount; k++) {
        const RhythmPattern* owner = PatternsOf(part).at(i);
        const PatternVoice* voice = owner ? RecordAt<PatternVoice>(owner->voices, owner->voiceCount, k) : nullptr;
        if (!voice) break;
        const int16_t instrument = voice->instrument;
        const std::vector<NoteEvent> events = VoiceEvents(*voice);
        if (events.empty()) continue;
        PorteeHandle staff = staves[k];
        if (!staff) {
            // A voice naming no instrument of the part was given no staff on purpose.
            if (InstrumentExists(part, instrument)) ReportInternalError(kModule, kErrNoVoiceStaff);
            continue;
        }
        (**staff).drumDivision = kFillDrumDivision;
        size_t e = 0;
        int32_t q = 0;
        for (int32_t m = first; m <= last; m++) {
            int32_t t = MeasureToTime(part, m);
            const int32_t end = MeasureToTime(part, m + 1);
            // What a measure cannot hold goes on at the next measure's start.
            for (; t < end && e < events.size(); e++) {
                NoteEvent ev = events[e];
                // A hit of no length is damage; a full staff takes no more.
                if (ev.pitch >= 0 && ev.duration > 0 && (**staff).eventCount < kMaxEvents) InsertNoteEvent(staff, &ev, t);
                t += ev.duration;
            }
            if (++q >= length) {
                e = 0;
                q = 0;
            }
        }
        (**staff).drumDivision = kDrumDivision;
        if (permanent) (**staff).drumDivision = GuessDrumGridDivision(staff);
    }
}

bool BuildAccompanimentStaves(PartHandle part, bool permanent) {
    if (!part) return false;
    std::vector<PorteeHandle> made;
    const int32_t patternCount = PatternsOf(part).count;
    for (int32_t i = 0; i < patternCount; i++) {
        std::vector<PorteeHandle> staves;
        bool placed = false;
        for (int32_t j = 0; j < PlacementsOf(part).count; j++) {
            if (PlacementsOf(part).list[j].pattern != i) continue;
            if (!placed) {
                const RhythmPattern* pattern = PatternsOf(part).at(i);
                RecordList<const PatternVoice> voices = RecordsOf<const PatternVoice>(pattern->voices, pattern->voiceCount);
                const std::vector<PatternVoice> list(voices.list, voices.list + voices.count);
                staves.assign(list.size(), nullptr);
                for (size_t k = 0; k < list.size(); k++) {
                    if (VoiceEvents(list[k]).empty() || !InstrumentExists(part, list[k].instrument)) continue;
                    PorteeHandle staff = FindVoiceStaff(part, list[k].instrument, permanent, made);
                    if (!staff) staff = MakeVoiceStaff(part, list[k], permanent);
                    if (!staff) {
                        AlertMessage("No more mem");
                        return false;
                    }
                    if (std::find(made.begin(), made.end(), staff) == made.end()) made.push_back(staff);
                    staves[k] = staff;
                }
                placed = true;
            }
            FillPatternPlacement(part, static_cast<int16_t>(i), static_cast<int16_t>(j), staves.data(), permanent);
            if (IsAccompAbort()) {
                if (permanent) ComputeLeftMargin(part);
                return false;
            }
        }
    }
    if (permanent) ComputeLeftMargin(part);
    return true;
}

bool CaptureStavesIntoPattern(PartHandle source, PartHandle part, int16_t n) {
    if (!source || !part || !PatternsOf(part).at(n)) return false;
    ClearPatternVoices(part, n);
    int32_t end = 0;
    for (int16_t s = 0; s < (**source).staffCount; s++) {
        PorteeHandle staff = (**source).staves[s];
        Handle events = nullptr;
        int16_t count = 0;
        int32_t reach = 0;
        if (!staff || !CaptureStaffEvents(source, staff, &events, &count, &reach)) return false;
        end = std::max(end, reach);
        const int16_t v = AddPatternVoice(part, n);
        RhythmPattern* pattern = PatternsOf(part).at(n);
        PatternVoice* voice = pattern ? RecordAt<PatternVoice>(pattern->voices, pattern->voiceCount, v) : nullptr;
        if (!voice) {
            DisposeHandle(events);
            return false;
        }
        std::snprintf(voice->name, sizeof voice->name, "%s", (**staff).name);
        voice->instrument = (**staff).instrument;
        voice->eventCount = count;
        voice->events = events;
    }
    RhythmPattern& pattern = *PatternsOf(part).at(n);
    const int32_t measure = std::max<int32_t>((**source).measureLength, 1);
    pattern.length = static_cast<int16_t>(std::clamp<int32_t>((end + measure - 1) / measure, 1, INT16_MAX));
    pattern.numerator = (**source).numerator;
    pattern.denominator = (**source).denominator;
    return true;
}
