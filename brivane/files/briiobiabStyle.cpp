// The style reader. The expanded style is read only through BiabReader, which answers 0 outside the
// data: a table or block the file does not hold is refused before its patterns are read, and a
// pattern's event stream never leaves its 1024-byte block.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "accomp.h"
#include "adlibpatch.h"
#include "bridial.h"
#include "briiobiab.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "briconv.h"
#include "brigrill.h"
#include "logwindow.h"
#include "preferences.h"
#include "quantize.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "sgenryth.h"
#include "sinstrum.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr char kLowMemory[] = "La memoire devient trop faible pour continuer.";
constexpr char kNoMemory[] = "Plus de place memoire";

// The index is the group number g that the rest of the code uses: 0-3 drums, 4-12 bass, 13-21
// piano, 22-30 guitar, 31-39 strings. Each melodic family lists its nine groups in the same order,
// which the lookup in kMaxLengths depends on.
constexpr const char* kGroupNames[kBiabGroups] = {
    "A", "B", "Fill-In", "Ending",
    "Bass A8 ", "Bass A4 ", "Bass A2 ", "Bass A1 ", "Bass B8 ", "Bass B4 ", "Bass B2 ", "Bass B1 ", "Bass Ending",
    "Piano A8 ", "Piano A4 ", "Piano A2 ", "Piano A1 ", "Piano B8 ", "Piano B4 ", "Piano B2 ", "Piano B1  ",
    "Piano Ending",
    "Guitar A8 ", "Guitar A4 ", "Guitar A2 ", "Guitar A1 ", "Guitar B8 ", "Guitar B4 ", "Guitar B2 ", "Guitar B1  ",
    "Guitar Ending",
    "Strings A8 ", "Strings A4 ", "Strings A2 ", "Strings A1 ", "Strings B8 ", "Strings B4 ", "Strings B2 ",
    "Strings B1  ", "Strings Ending",
};

// A drumNote of 0 marks a melodic row. For drum rows MakeInstrument replaces the channel given
// here with the one from the preferences.
struct Row {
    const char* name;
    int16_t drumNote;
    int16_t channel;  // 1-16
};
// Order matters twice: rows 0-17 follow the 18 velocity bytes of a drum step, and rows 18-23 must
// match the enum below.
constexpr Row kRows[kBiabRows] = {
    {"Bass Drum", 36, 10},  {"Snare Drum", 38, 10},   {"Closed HiHat", 42, 10}, {"Open HiHat", 46, 10},
    {"Side Stick", 37, 10}, {"Cow Bell", 56, 10},     {"Ride Cymbal", 51, 10},  {"Crash Cymbal", 49, 10},
    {"Low Tom", 43, 10},    {"Med Tom", 47, 10},      {"High Tom", 50, 10},     {"Low Conga", 64, 10},
    {"High Conga", 63, 10}, {"Timbale", 66, 10},      {"Tambourine", 54, 10},   {"Hands Clap", 39, 10},
    {"Closed Shaker", 69, 10}, {"Closed Shaker", 70, 10}, {"Bass", 0, 2},       {"Piano", 0, 3},
    {"Guitar", 0, 5},       {"Strings", 0, 4},        {"Horns", 0, 6},          {"Tavrel", 0, 1},
};
enum : int16_t { kRowBass = 18, kRowPiano = 19, kRowGuitar = 20, kRowStrings = 21, kRowHorns = 22, kRowLead = 23 };

// Longest pattern in source ticks by its place in its group.
constexpr int32_t kMaxLengths[9] = {960, 480, 240, 120, 960, 480, 240, 120, 960};

// State of the one style loaded at a time. The table stays empty until the expanded data has
// passed its size check, so an empty table means there are no entries to look up.
struct Style {
    PartHandle part = nullptr;
    std::vector<uint8_t> data;
    char name[64] = "";
    int16_t tempo = 120;
    int16_t rowInstrument[kBiabRows] = {};
    std::vector<BiabPattern> table;
};

Style gStyle;
std::vector<BiabBar> gBars;

uint8_t Byte(size_t at) { return at < gStyle.data.size() ? gStyle.data[at] : 0; }
// Low byte first: bytes 0x78 0x00 give 120.
uint16_t Short(size_t at) { return static_cast<uint16_t>(Byte(at) | Byte(at + 1) << 8); }

bool EnoughMemory() {
    if (GetFreeMemory() > 0x4FFF) return true;
    AlertMessage("%s", kLowMemory);
    return false;
}

// Does no range check: g and v must be valid and the table already assigned. Outside callers go
// through BiabPatternAt, which checks both.
BiabPattern& Entry(int g, int v) { return gStyle.table[static_cast<size_t>(g * kBiabVariations + v)]; }

// The block's offset, or 0 for no pattern; the entry keeps what the pattern choice needs. A block
// the file does not hold is damage.
size_t PatternInfo(int g, int v, bool* damaged) {
    // One index serves three parallel tables: two bytes per entry for the blocks, one byte for the
    // weights and one for the conditions.
    const size_t i = static_cast<size_t>(g * kBiabVariations + v);
    const uint16_t block = Short(kBiabBlocksAt + 2 * i);
    const uint8_t weight = Byte(kBiabWeightsAt + i);
    // A zero weight or block number is an ordinary gap, so the damage flag is left alone and the
    // table entry keeps its defaults.
    if (!weight || !block) return 0;
    // Blocks are counted from 1, so the offset of a real pattern is never 0 and 0 stays free to
    // mean none.
    const size_t at = kBiabPatternsAt + size_t{block} * kBiabBlockSize;
    if (at + kBiabBlockSize > gStyle.data.size()) {
        *damaged = true;
        return 0;
    }
    // The high four bits are the kind and bit 3 is the at-once flag: 0x2A gives kind 2 with atOnce
    // true. The low three bits are not used.
    const uint8_t condition = Byte(kBiabConditionsAt + i);
    BiabPattern& e = Entry(g, v);
    e.weight = weight;
    e.kind = condition >> 4;
    e.atOnce = (condition & 0x08) != 0;
    // ImportMelodicPattern reads this flag back from the entry, so PatternInfo has to run before
    // it.
    e.chordCode = Byte(at + 12) & 1;
    return at;
}

// Names are cut to the record's field, as the style's own name may be long.
void PatternName(char* text, size_t capacity, int g, int v) {
    const std::string name = kGroupNames[g] + std::to_string(v) + "/" + gStyle.name;
    CopyBoundedText(text, capacity, name.c_str());
}

// Creates the instrument of one row and records its number in rowInstrument. This must happen
// before any pattern is imported, since patterns copy that number.
bool MakeInstrument(int16_t programByte, int16_t row) {
    PartHandle part = gStyle.part;
    const int16_t n = NewInstrument(part);
    if (n < 0) return false;
    gStyle.rowInstrument[row] = n;
    Instrument* in = GetAllocatedInstrument(part, n);
    in->outputKind = kOutputMidi1;
    in->soundIdFlag = 0;
    in->channel = static_cast<int16_t>(kRows[row].channel - 1);
    // Program bytes count from 1: 1 becomes 0 and 128 or more becomes 127. A zero byte leaves the
    // program NewInstrument gave.
    if (programByte) in->program = static_cast<int16_t>(std::min<int16_t>(programByte - 1, 127));
    if (kRows[row].drumNote) {
        // Drum rows take the preferred drum channel, clamped to 1-16 and stored from 0, so 10
        // becomes 9. The program set above is overridden with 0.
        in->channel = static_cast<int16_t>(std::clamp<int16_t>(gPreferences.drumChannel, 1, 16) - 1);
        in->program = 0;
        SetDrumNote(in, kRows[row].drumNote);
    }
    ComputeInstrumentSoundId(in);
    SetInstrumentName(part, n, kRows[row].name);
    SetNearestAdlibPatch(GetAllocatedInstrument(part, n));
    return true;
}

// The staff's notes become an event list of its own; the staff goes.
Handle TakeStaffEvents(PorteeHandle staff, int16_t* count) {
    *count = (**staff).eventCount;
    // The copy has to be made before the staff is deleted. The caller owns the returned handle,
    // and since the count is set even when the copy fails, callers zero it on a null handle.
    Handle events = DuplicateHandle((**staff).events);
    DeletePortee(gStyle.part, GetPorteeIndex(gStyle.part, staff));
    return events;
}

// Builds each drum sound on a temporary staff, so that MergeNoteAtTime does the placing, then
// hands the resulting event list to a voice of the rhythm pattern. An absent pattern counts as
// success; false stops the whole load.
bool ImportDrumPattern(int g, int v, bool* damaged) {
    const size_t at = PatternInfo(g, v, damaged);
    if (!at) return !*damaged;
    if (Byte(at + 2) != 0xD0) {
        PrintLogLine("%s", "Mauvais type de pattern batterie.");
        return false;
    }
    PartHandle part = gStyle.part;
    const int16_t n = AddRhythmPattern(part);
    if (n < 0) {
        AlertMessage("%s", kNoMemory);
        return false;
    }
    {
        // This pointer is confined to its block; the record is looked up afresh after voices have
        // been added below.
        RhythmPattern* p = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
        if (!p) return false;
        PatternName(p->name, sizeof p->name, g, v);
        // Length in measures, rounded up, for a pattern of 16 steps of 24 ticks. With 384-tick
        // measures that is 1; with 288-tick measures 671 / 288 gives 2. The inner max avoids
        // dividing by zero.
        p->length = static_cast<int16_t>(std::max(1, (16 * 24 + (**part).measureLength - 1) / std::max<int16_t>((**part).measureLength, 1)));
    }
    for (int16_t sound = 0; sound < 18; sound++) {
        PorteeHandle staff = NewPorteeOfKind(part, kPorteeDrum);
        // A failed staff and a failed voice both end up as -1, so one test covers them and only an
        // existing staff is deleted.
        const int16_t voice = staff ? AddPatternVoice(part, n) : -1;
        if (voice < 0) {
            if (staff) DeletePortee(part, GetPorteeIndex(part, staff));
            return false;
        }
        (**staff).drumDivision = 16;
        (**staff).instrument = gStyle.rowInstrument[sound];
        for (int32_t step = 0; step < 16; step++) {
            // After 14 bytes of header, each step holds 18 velocities, one per sound: step 2,
            // sound 1 is at byte 14 + 36 + 1 = 51 of the block.
            const uint8_t velocity = Byte(at + 14 + static_cast<size_t>(step) * 18 + static_cast<size_t>(sound));
            // Velocity 0 means no hit. The voice is still created, so a silent sound gets one too.
            if (!velocity) continue;
            NoteEvent ev;
            InitNoteEvent(&ev, 0, 24);
            ev.velocity = std::min<uint8_t>(velocity, 127);
            MergeNoteAtTime(staff, &ev, step * 24);
        }
        int16_t count = 0;
        Handle events = TakeStaffEvents(staff, &count);
        RhythmPattern* p = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
        PatternVoice* pv = p ? RecordAt<PatternVoice>(p->voices, p->voiceCount, voice) : nullptr;
        // Until a voice takes the event handle it belongs to this function, so it must be disposed
        // of on this exit.
        if (!pv) {
            if (events) DisposeHandle(events);
            return false;
        }
        CopyBoundedText(pv->name, sizeof pv->name, kRows[sound].name);
        pv->instrument = gStyle.rowInstrument[sound];
        pv->events = events;
        pv->eventCount = events ? count : 0;
    }
    // Set only once everything is in place. For drums this is the rhythm pattern's number; for the
    // other groups it is the accompaniment track's number.
    Entry(g, v).made = n;
    return true;
}

struct StreamEvent {
    int32_t time;
    uint8_t status;  // 0x90 on, 0x80 off (a note-on of velocity 0 counts as off)
    uint8_t note;
    uint8_t velocity;
};

// The events of the stream from `at` to `end`, and the time the stream ends at.
int32_t ReadEventStream(size_t at, size_t end, std::vector<StreamEvent>* events) {
    int32_t time = 0;
    uint8_t running = 0;
    while (at < end) {
        int32_t delta = 0;
        // Each 248 byte adds 240 ticks and lets the delta go on: 248 248 16 is 496 ticks.
        while (at < end && Byte(at) == 248) {
            delta += 240;
            at++;
        }
        if (at >= end) break;
        delta += Byte(at++);
        time = std::min(time + delta, 1 << 24);
        // The delta before 0xFC is already in the time, so the end mark itself fixes how long the
        // stream lasts.
        if (at >= end || Byte(at) == 0xFC) break;
        uint8_t status = Byte(at);
        // Running status: a byte below 0x80 is already data, so the last status applies and the
        // position does not move. Before any status the event has no data bytes, and the same byte
        // is read as the next delta; every round consumes at least that one byte, so the loop
        // ends.
        if (status < 0x80) {
            status = running;
        } else {
            running = status;
            at++;
        }
        const uint8_t kind = status & 0xF0;
        const size_t data = kind == 0x80 || kind == 0x90 || kind == 0xA0 || kind == 0xB0 || kind == 0xE0 ? 2
                            : kind == 0xC0 || kind == 0xD0                                             ? 1
                                                                                                       : 0;
        // An event cut off by the end of the block is dropped and ends the stream.
        if (at + data > end) break;
        if (kind == 0x90 || kind == 0x80) {
            const uint8_t note = Byte(at) & 0x7F, velocity = Byte(at + 1) & 0x7F;
            events->push_back({time, static_cast<uint8_t>(kind == 0x90 && velocity ? 0x90 : 0x80), note, velocity});
        }
        at += data;
    }
    return time;
}

// The pitches a chord code stands for on the row, none when the note is no code.
std::vector<int16_t> CodePitches(int16_t row, uint8_t note) {
    // Bass codes give a single pitch, such as 45 for 72. The two arrays are parallel and must be
    // kept in step.
    if (row == kRowBass) {
        constexpr uint8_t codes[] = {72, 76, 77, 78, 79};
        constexpr int16_t pitches[] = {45, 47, 48, 49, 55};
        for (int i = 0; i < 5; i++)
            if (note == codes[i]) return {pitches[i]};
        return {};
    }
    // All other rows share these codes, each giving three pitches: 83 becomes 55, 59, 62.
    constexpr uint8_t codes[] = {83, 84, 85, 88, 89, 90};
    constexpr int16_t chords[6][3] = {{55, 59, 62}, {55, 60, 64}, {57, 60, 65}, {51, 54, 59}, {52, 55, 60}, {53, 56, 61}};
    for (int i = 0; i < 6; i++)
        if (note == codes[i]) return {chords[i][0], chords[i][1], chords[i][2]};
    return {};
}

// Turns note-on and note-off pairs into notes on a temporary staff, quantizes it, then moves its
// events into a TrackPattern attached to a new accompaniment track. The offset shifts plain notes
// only, not pitches that come from chord codes.
bool ImportMelodicPattern(int g, int v, size_t streamAt, size_t blockEnd, int16_t row, int16_t offset) {
    PartHandle part = gStyle.part;
    const int16_t t = AddAccompTrack(part);
    PorteeHandle staff = t >= 0 ? NewPorteeOfKind(part, row == kRowBass ? kPorteeBass : kPorteeTreble) : nullptr;
    if (!staff) {
        AlertMessage("%s", kNoMemory);
        return false;
    }
    {
        AccompTrack* track = RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, t);
        if (!track) return false;
        PatternName(track->name, sizeof track->name, g, v);
        track->instrument = gStyle.rowInstrument[row];
        track->chordOption = 3;
        track->octave = 4;
    }
    const std::string staffName = std::string(gStyle.name) + ":" + kGroupNames[g] + "/" + std::to_string(v);
    CopyBoundedText((**staff).name, sizeof((**staff).name), staffName.c_str());
    (**staff).instrument = gStyle.rowInstrument[row];

    std::vector<StreamEvent> events;
    const int32_t end = ReadEventStream(streamAt, blockEnd, &events);
    // Valid for g of 4 and up. Group 14, Piano A4, gives 10 % 9 = 1, hence 480 ticks; each ending
    // falls on index 8.
    const int32_t maxLength = kMaxLengths[(g - 4) % 9];
    const bool coded = Entry(g, v).chordCode != 0;
    for (size_t i = 0; i < events.size(); i++) {
        const StreamEvent& on = events[i];
        if (on.status != 0x90 || on.time >= maxLength) continue;
        // A note that is never released lasts until the stream ends, subject to the limit below.
        int32_t stop = end;
        for (size_t j = i + 1; j < events.size(); j++)
            if (events[j].note == on.note && events[j].status == 0x80) {
                // The first later release of the same note is taken and not marked as used, so two
                // overlapping notes of one pitch stop together.
                stop = events[j].time;
                break;
            }
        // Clipped first, then scaled: a note from 900 to 1000 in a 960-tick group keeps 60 source
        // ticks, which become 48. Lengths that round down to 0 are skipped.
        const int32_t length = ScaleBiabTicks(std::min(stop, maxLength) - on.time);
        if (length <= 0) continue;
        std::vector<int16_t> pitches = coded ? CodePitches(row, on.note) : std::vector<int16_t>{};
        // Fallback for patterns without chord codes and for notes that are no code: bass note 40
        // with offset -12 becomes 28.
        if (pitches.empty()) pitches.push_back(static_cast<int16_t>(offset + on.note));
        for (int16_t pitch : pitches) {
            // The offset can push a bass note below 12 under zero; such a note is left out.
            if (pitch < 0 || pitch > 127) continue;
            NoteEvent ev;
            InitNoteEvent(&ev, pitch, static_cast<uint16_t>(length));
            ev.velocity = on.velocity;
            MergeNoteAtTime(staff, &ev, ScaleBiabTicks(on.time));
        }
    }
    QuantizeStaff(part, staff);

    auto* pattern = reinterpret_cast<TrackPattern*>(NewPtrClear(sizeof(TrackPattern)));
    if (!pattern) {
        DeletePortee(part, GetPorteeIndex(part, staff));
        return false;
    }
    CopyBoundedText(pattern->name, sizeof pattern->name, (**staff).name);
    pattern->staffKind = (**staff).kind;
    int32_t ticks = 0;
    const auto* list = (**staff).events ? reinterpret_cast<const NoteEvent*>(*(**staff).events) : nullptr;
    // Events linked into a chord add no time: three notes of 96 ticks, two of them linked, count
    // 96.
    for (int16_t i = 0; list && i < (**staff).eventCount; i++)
        if (!(list[i].flags & kEventChordLink)) ticks += list[i].duration;
    pattern->length = static_cast<int16_t>(std::clamp<int32_t>(ticks - 2, 0, INT16_MAX));
    pattern->numerator = (**part).numerator;
    pattern->denominator = (**part).denominator;
    // A quarter note is 96 ticks here, so 4/4 gives 384 and 3/4 gives 288.
    pattern->barTicks = static_cast<int16_t>((**part).numerator * 384 / std::max<int16_t>((**part).denominator, 1));
    pattern->key = 8;
    // Deletes the staff, so everything read from it, the name, kind and durations, must be taken
    // before this line.
    pattern->events = TakeStaffEvents(staff, &pattern->eventCount);
    if (!pattern->events) pattern->eventCount = 0;
    AddTrackPattern(pattern);
    AccompTrack* track = RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, t);
    if (!track) {
        DisposeTrackPattern(pattern);
        return false;
    }
    track->pattern = pattern;
    Entry(g, v).made = t;
    return true;
}

// Checks the block's type byte and picks the row and stream start from the group number. Expects g
// of 4 or more, as drum groups go to ImportDrumPattern.
bool ImportGroupPattern(int g, int v, bool* damaged) {
    const size_t at = PatternInfo(g, v, damaged);
    if (!at) return !*damaged;
    const bool bass = g < 13;
    if (Byte(at + 2) != (bass ? 0xB0 : 0xC0)) {
        PrintLogLine("%s", bass ? "Mauvais type de pattern basse." : "Mauvais type de pattern Piano.");
        return false;
    }
    const int16_t row = bass ? kRowBass : g < 22 ? kRowPiano : g < 31 ? kRowGuitar : kRowStrings;
    // The stream begins 16 bytes into a bass block and 20 bytes into the others. Bass notes are
    // lowered by an octave.
    return ImportMelodicPattern(g, v, at + (bass ? 16 : 20), at + kBiabBlockSize, row, bass ? -12 : 0);
}

void LogCount(int count) {
    if (count == 0) {
        PrintLogLine("  Aucune sequence.");
    } else {
        PrintLogLine("  %d sequence%s.", count, count >= 2 ? "s" : "");
    }
}

}  // namespace

// Undoes a run-length coding of zeros: a 0 is followed by the number of zeros it stands for, so 5
// 0 3 7 becomes 5 0 0 0 7. Null data yields an empty result and true, so callers must check the
// size themselves.
bool ExpandZeroRuns(const uint8_t* data, size_t size, size_t limit, size_t max, std::vector<uint8_t>* out) {
    out->clear();
    for (size_t i = 0; data && i < size; i++) {
        // Once the output reaches the limit, the remaining bytes are copied unchanged. A 0 that is
        // the very last byte has no count and is copied too.
        if (data[i] == 0 && out->size() < limit && i + 1 < size) {
            out->insert(out->end(), data[++i], 0);
        } else {
            out->push_back(data[i]);
        }
        // Checked after every input byte, so the output can pass max by at most 255 bytes before
        // it is cleared and refused.
        if (out->size() > max) {
            out->clear();
            return false;
        }
    }
    PrintLogLine("%ld octets lus", static_cast<long>(out->size()));
    return true;
}

// Converts 480 source ticks to 384 score ticks, rounding toward zero: 121 gives 96 and 1 gives 0.
// The product must fit 32 bits; the pattern import passes at most 960.
int32_t ScaleBiabTicks(int32_t t) { return t * 384 / 480; }

// Resets the state, expands the data, then makes the instruments and finally the patterns that
// refer to them. After a failure past the reset, what was read or created so far stays in place.
// The name may be null.
bool LoadBiabStyle(PartHandle part, const uint8_t* data, size_t size, const char* name) {
    if (!part || !EnoughMemory()) return false;
    PrintLogLine("Chargement du style '%s'.", name ? name : "");
    gStyle = Style();
    gStyle.part = part;
    CopyBoundedText(gStyle.name, sizeof gStyle.name, name ? name : "");
    // The tables end at 4918: a file expanding to less holds no style.
    if (!ExpandZeroRuns(data, size, SIZE_MAX, kBiabMaxExpanded, &gStyle.data) ||
        gStyle.data.size() < size_t{kBiabConditionsAt} + kBiabGroups * kBiabVariations) {
        PrintLogLine("%s", "Erreur au chargement du style.");
        return false;
    }
    // Has to come before the imports, because Entry indexes the table unchecked.
    gStyle.table.assign(kBiabGroups * kBiabVariations, BiabPattern());
    gStyle.tempo = static_cast<int16_t>(std::clamp<int32_t>(Short(90), 10, 400));
    // -1 marks a row without an instrument, the same answer BiabRowInstrument gives for an invalid
    // row.
    std::fill(std::begin(gStyle.rowInstrument), std::end(gStyle.rowInstrument), int16_t{-1});

    // Pairs each row with the offset of its program byte. Strings come before guitar in the file,
    // the reverse of their row order.
    const std::pair<int16_t, size_t> melodic[] = {{kRowBass, 95},    {kRowPiano, 96}, {kRowStrings, 97},
                                                  {kRowGuitar, 98}, {kRowHorns, 99}, {kRowLead, 100}};
    for (auto [row, at] : melodic)
        if (!MakeInstrument(Byte(at), row)) return false;
    PrintLogLine("Creation des instruments :");
    for (int16_t row = 0; row < 18; row++) {
        if (!MakeInstrument(Byte(94), row)) return false;
        AppendLogText(".");
    }

    // The ranges are inclusive and cover groups 0-39 without gaps; the choice of importer below
    // relies on drums being the first four.
    struct Section {
        const char* title;
        int first, last;
    } constexpr sections[] = {{"Drum", 0, 3}, {"Bass", 4, 12}, {"Piano", 13, 21}, {"Guitar", 22, 30}, {"Strings", 31, 39}};
    for (const Section& s : sections) {
        if (IsUserAbort()) return false;
        PrintLogLine("Analyse des sequences '%s':", s.title);
        int count = 0;
        for (int g = s.first; g <= s.last; g++) {
            if (IsUserAbort()) return false;
            for (int v = 0; v < kBiabVariations; v++) {
                bool damaged = false;
                const bool ok = g < 4 ? ImportDrumPattern(g, v, &damaged) : ImportGroupPattern(g, v, &damaged);
                if (damaged) PrintLogLine("%s", "Erreur au chargement du style.");
                if (!ok) return false;
                // An absent pattern also reports success, so the count goes by the number recorded
                // in the entry instead.
                count += Entry(g, v).made >= 0;
            }
            AppendLogText(".");
        }
        LogCount(count);
    }
    return true;
}

// Fills 14 bars with one and the same chord and describes the form of those bars in gBars. It
// takes the tempo from the loaded style, so the style should be loaded first.
void MakeBiabDemoGrid(PartHandle part) {
    if (!part) return;
    constexpr int16_t kBars = 14;
    SetGridMeasureCount(part, kBars + 1);
    // The resize reports nothing that is used here, so the count is checked before any measure is
    // written.
    if ((**part).gridCount < kBars + 1) return;
    Chord c{};
    c.root = 0;
    c.alteration = 2;
    c.third = 0;
    c.seventh = 2;
    c.fifth = 0;
    c.ninth = 2;
    c.octave = 4;
    SetChordName(&c);
    c.fixedName = 1;
    for (int16_t i = 0; i < kBars; i++) {
        GridMeasure* m = RecordAt<GridMeasure>((**part).grid, (**part).gridCount, i);
        m->chordCount = 1;
        m->chords[0] = c;
    }
    gBars.assign(kBars, BiabBar());
    for (int16_t i = 0; i < kBars; i++) {
        BiabBar& b = gBars[static_cast<size_t>(i)];
        // Sections start at bars 0, 4, 8 and 12, counted from 0; the one at 8 is of kind 2, the
        // others of kind 1, and 0 means the bar starts none.
        b.section = i == 0 || i == 4 || i == 12 ? 1 : i == 8 ? 2 : 0;
        b.chordChange = i != 1 && i != 5 && i != 9;
        // Marks the bar just before each later section start, so it must be changed together with
        // the section bars above.
        b.nextStarts = i == 3 || i == 7 || i == 11;
        b.ending = i >= 12;
    }
    // Numbers bars within their section, restarting at each section start: bars 4-7 get 0-3, and
    // bars 12 and 13 get 0 and 1.
    for (int16_t i = 0, number = 0; i < kBars; i++, number++) {
        if (gBars[static_cast<size_t>(i)].section) number = 0;
        gBars[static_cast<size_t>(i)].number = number;
    }
    (**part).tempo = gStyle.tempo;
}

std::vector<BiabBar>& BiabBars() { return gBars; }

// Never returns null. An invalid position, or no loaded table, gives a shared blank entry that is
// reset on each call, so nothing written to it lasts. Pointers to real entries hold only until the
// next load or FreeBiabStyle.
BiabPattern* BiabPatternAt(int g, int v) {
    static BiabPattern none;
    none = BiabPattern();
    if (g < 0 || g >= kBiabGroups || v < 0 || v >= kBiabVariations || gStyle.table.empty()) return &none;
    return &Entry(g, v);
}

int16_t BiabRowInstrument(int16_t row) {
    return row >= 0 && row < kBiabRows && gStyle.part ? gStyle.rowInstrument[row] : int16_t{-1};
}

// Gives the default of 120 when no style has been loaded or after FreeBiabStyle.
int16_t BiabStyleTempo() { return gStyle.tempo; }

// Drops the style data and bars but leaves the part alone, with the instruments, patterns and
// tracks created in it. Pointers from BiabPatternAt and references to single bars are invalid
// afterwards.
void FreeBiabStyle() {
    gStyle = Style();
    gBars.clear();
    gBars.shrink_to_fit();
}
