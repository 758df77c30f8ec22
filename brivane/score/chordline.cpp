// Chord recognition, the chord-name line of a pitched staff and the chord editor.
#include "chordline.h"

#include <algorithm>
#include <cstring>

#include "bricvt.h"
#include "briconv.h"
#include "bridial.h"
#include "brigrill.h"
#include "measures.h"
#include "preferences.h"
#include "saffinst.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Pitch class of the tonic for each key index: 0 to 7 climb by fifths from 0, and 8 to 14 go down
// by fifths from 0, so key 2 gives 2 and key 8 gives 5.
constexpr int16_t kKeyTonic[15] = {0, 7, 2, 9, 4, 11, 6, 1, 5, 10, 3, 8, 1, 6, 11};
constexpr int16_t kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int16_t kMaxCandidates = 3 * 7;
// Room for a name and three alternatives with their separators.
constexpr size_t kSpanTextSize = 4 * kChordTextSize + 8;

// A value outside the range is pulled into it: 0 gives 3, a size CalculeAccompagnement accepts.
int16_t ValidChordSize(uint8_t notes) { return static_cast<int16_t>(std::clamp<int>(notes, 3, 5)); }
int16_t ValidSpan(int16_t span) { return span == 0 ? 1 : span; }

void AppendBytes(Handle h, const void* bytes, Size n) {
    if (h && n > 0) PtrAndHand(bytes, h, n);
}
void AppendShort(Handle h, int16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8), static_cast<uint8_t>(v & 0xFF)};
    AppendBytes(h, b, 2);
}

// Reads the chord-line data entry by entry, never past the handle's end.
class ChordLineReader {
public:
    // Keeps a bare pointer into the block, so the handle must stay locked while the reader is in
    // use. A null handle leaves a size of 0, and Count then gives 0.
    ChordLineReader(Handle h, uint8_t flags) : flags_(flags) {
        if (h && *h) {
            bytes_ = reinterpret_cast<const uint8_t*>(*h);
            size_ = GetHandleSize(h);
        }
    }
    int16_t Count() {
        int16_t n = 0;
        return Short(&n) ? std::max<int16_t>(n, 0) : 0;
    }
    // The next span's name (cut to 255) and guitar chord; false at the end of the data.
    bool Next(char* name, int16_t* entry, int16_t* distance) {
        name[0] = 0;
        *entry = -1;
        *distance = 0;
        // The data does not say which parts it holds, so flags must equal those it was written
        // with; otherwise name bytes would be read as numbers or the other way round.
        if (flags_ & kChordLineNames) {
            if (at_ >= size_) return false;
            const Size n = bytes_[at_++];
            if (at_ + n > size_) return false;
            std::memcpy(name, bytes_ + at_, static_cast<size_t>(n));
            name[n] = 0;
            at_ += n;
        }
        return !(flags_ & kChordLineDiagrams) || (Short(entry) && Short(distance));
    }

private:
    bool Short(int16_t* v) {
        if (!bytes_ || at_ + 2 > size_) return false;
        *v = static_cast<int16_t>(bytes_[at_] << 8 | bytes_[at_ + 1]);
        at_ += 2;
        return true;
    }
    const uint8_t* bytes_ = nullptr;
    Size size_ = 0;
    Size at_ = 0;
    uint8_t flags_;
};

void DrawChordLineHook(PorteeHandle staff, int32_t x0, int32_t t1, int32_t t2) {
    Rect rect;
    int16_t pitches[6];
    DrawChordLine(false, (**staff).part, staff, x0, t1, t2, Point{0, 0}, pitches, &rect);
}

}  // namespace

// --- Recognition ---

int16_t ScoreChordMatch(const ChordCandidate* c, const int16_t* pitches) {
    // Works on pitch classes, so octaves do not matter. For pitches 60, 64, 67 the tones 0, 4, 7
    // score 1000 + 1 = 1001, while 9, 0, 4 lose 100 for the absent 9 and 10 for 67, and score 890.
    int16_t hits[5] = {};
    int32_t foreign = 0, rootHits = 0;
    for (int32_t i = 0; i < kChordPitchLimit && pitches[i] > 0; i++) {
        const int16_t pc = static_cast<int16_t>(pitches[i] % 12);
        bool matched = false;
        for (int j = 0; j < 5; j++)
            if (c->tones[j] >= 0 && c->tones[j] == pc) {
                hits[j]++;
                matched = true;
            }
        if (!matched) foreign++;
        if (pc == c->tones[0]) rootHits++;
    }
    int32_t missing = 0;
    for (int j = 0; j < 5; j++)
        if (c->tones[j] >= 0 && hits[j] == 0) missing++;
    return static_cast<int16_t>(std::clamp<int32_t>(1000 - 100 * missing - 10 * foreign + rootHits, INT16_MIN, INT16_MAX));
}

int16_t CalculeAccompagnement(int16_t key, int16_t chordSize, const int16_t* pitches, char* text, size_t capacity,
                              int16_t result[5]) {
    if (chordSize < 3 || chordSize > 5) {
        AlertMessage("CalculeAccompagnement : Mauvais nombre de note / accord ");
        return -1;
    }
    if (key < 0 || key > 14) key = 0;
    int16_t scale[7];
    for (int d = 0; d < 7; d++) scale[d] = static_cast<int16_t>((kKeyTonic[key] + kMajorScale[d]) % 12);
    ChordCandidate candidates[kMaxCandidates];
    int16_t count = 0, best = -1;
    for (int16_t size = 3; size <= chordSize; size++)
        for (int16_t d = 0; d < 7; d++) {
            ChordCandidate& c = candidates[count];
            // Stacking thirds means taking every second scale degree and wrapping after the
            // seventh. In key 0 with d = 4 and size 4 the indices 4, 6, 1, 3 give 7, 11, 2, 5, and
            // the fifth tone stays -1.
            for (int j = 0; j < 5; j++) c.tones[j] = j < size ? scale[(d + 2 * j) % 7] : static_cast<int16_t>(-1);
            c.score = ScoreChordMatch(&c, pitches);
            // Only a strictly higher score replaces the best, so on a tie the smaller chord wins,
            // then the lower degree. Scores of 0 or less are never chosen: 100 pitches that match
            // no tone bring a triad to 1000 - 300 - 1000 = -300.
            if (c.score > 0 && (best < 0 || c.score > candidates[best].score)) best = count;
            count++;
        }
    if (best < 0) {
        if (text && capacity > 0) CopyBoundedText(text, capacity, "??");
        if (result) std::fill(result, result + 5, static_cast<int16_t>(-1));
        return 0;
    }
    const ChordCandidate& chosen = candidates[best];
    if (text && capacity > 0) {
        char all[kSpanTextSize] = {};
        PitchesToChordName(chosen.tones, key, all);
        int16_t alternatives = 0;
        for (int16_t i = 0; i < count && alternatives < 3; i++) {
            if (i == best || candidates[i].score != chosen.score) continue;
            char name[kChordTextSize];
            PitchesToChordName(candidates[i].tones, key, name);
            std::strncat(all, alternatives == 0 ? "(" : ",", sizeof all - std::strlen(all) - 1);
            std::strncat(all, name, sizeof all - std::strlen(all) - 1);
            alternatives++;
        }
        if (alternatives == 3) std::strncat(all, "...", sizeof all - std::strlen(all) - 1);
        if (alternatives > 0) std::strncat(all, ")", sizeof all - std::strlen(all) - 1);
        CopyBoundedText(text, capacity, all);
    }
    if (result) {
        std::copy(chosen.tones, chosen.tones + 5, result);
        int16_t previous = result[0];
        // Lifts each tone by octaves until it is not below the one before: 7, 11, 2, 5 becomes 7,
        // 11, 14, 17. The chosen chord may have fewer than chordSize tones, so -1 entries are
        // stepped over.
        for (int16_t j = 1; j < chordSize; j++) {
            if (result[j] < 0) continue;
            while (result[j] < previous) result[j] = static_cast<int16_t>(result[j] + 12);
            previous = result[j];
        }
    }
    return 0;
}

// --- The chord-name line ---

int32_t GetChordSpanTime(PartHandle part, PorteeHandle staff, int32_t n) {
    const int16_t span = ValidSpan((**staff).chordSpan);
    if (span >= 1) return MeasureToTime(part, span * n);
    // A span of -k splits each measure into k parts. With -2, span 5 gives m = 2 and remainder 1,
    // so it starts halfway through measure 2, counting from 0.
    const int32_t k = -static_cast<int32_t>(span);
    const int32_t m = n / k;
    // Multiplied before the division so that rounding does not add up across the parts: with a
    // length of 101 cut in 3, the last part starts at 67, not at 2 x 33 = 66.
    return MeasureToTime(part, m) + (n % k) * GetMeasureLength(part, m) / k;
}

// Walks the events once, adding durations into a running time and gathering pitches, and writes
// one record as each span ends. The staff gets the new data and the valid flag only at the end, so
// after a failed allocation the names stay stale and the next draw tries again.
void ComputeChordNames(PartHandle part, PorteeHandle staff) {
    if (!part || !(**staff).chordLineFlags || (**staff).chordNamesValid) return;
    DisposeChordNames(staff);
    Handle data = NewHandle(0);
    if (!data) return;
    AppendShort(data, 0);
    const uint8_t flags = (**staff).chordLineFlags;
    const int16_t size = ValidChordSize((**staff).chordNotes);
    Handle events = (**staff).events;
    const int8_t state = events ? HGetState(events) : 0;
    // Appending to data can move memory, so the events are locked before list is taken, and their
    // former lock state is put back after the walk.
    if (events) HLock(events);
    const NoteEvent* list = GetEvents(staff);
    const int32_t count = GetEventCount(staff);
    int16_t pitches[kMaxSpanPitches + 1];
    int16_t collected = 0, spans = 0;
    int32_t time = 0, spanStart = 0, spanEnd = GetChordSpanTime(part, staff, 1);
    // Closes every span the time has reached; a note counts in the span open when it ends.
    auto close = [&](int32_t until) {
        // One long note can end several spans: the first takes the pitches collected so far and
        // the others are written empty. The count is stored in 16 bits, which sets the upper
        // limit.
        while (until >= spanEnd && spans < INT16_MAX) {
            char name[kSpanTextSize] = {};
            int16_t result[5] = {-1, -1, -1, -1, -1};
            // A span without pitches must skip recognition: an empty list still scores 700 for a
            // triad (three tones missing), so silence would get a chord name.
            if (collected > 0) {
                pitches[collected] = -1;
                CalculeAccompagnement(GetKeyAtTime(part, spanStart), size, pitches, name, sizeof name, result);
            }
            if (flags & kChordLineNames) {
                const auto n = static_cast<uint8_t>(std::min<size_t>(std::strlen(name), 255));
                AppendBytes(data, &n, 1);
                AppendBytes(data, name, n);
            }
            if (flags & kChordLineDiagrams) {
                int16_t distance = 0;
                // An empty span still gets its record, here with -1 and 0, because the reader
                // finds span n only by counting records.
                const int16_t entry = collected > 0 ? PitchesToGuitarChord(result, &distance) : -1;
                AppendShort(data, entry);
                AppendShort(data, distance);
            }
            spans++;
            collected = 0;
            spanStart = spanEnd;
            // Measures of no length would close spans of none: the end always moves on.
            spanEnd = std::max(GetChordSpanTime(part, staff, spans + 1), spanEnd + 1);
        }
    };
    for (int32_t i = 0; i < count; i++) {
        const NoteEvent& e = list[i];
        // Pitch 0 would end the list: its octave above is the same pitch class.
        if (e.pitch >= 0 && collected < kMaxSpanPitches) pitches[collected++] = e.pitch > 0 ? e.pitch : 12;
        if (!(e.flags & kEventChordLink)) time += e.duration;
        // The pitch is already collected when time moves, so a note crossing a boundary belongs to
        // the span it starts in. With spans of 100, a note of 250 from 0 names span 0, leaves span
        // 1 empty and ends with span 2 open.
        close(time);
    }
    // Closes the span still open and no further one, since spanEnd then moves beyond the value
    // passed in. A staff without events gets one empty span.
    close(spanEnd);
    if (events) HSetState(events, state);
    if (GetHandleSize(data) >= 2) {
        (*data)[0] = static_cast<char>(static_cast<uint16_t>(spans) >> 8);
        (*data)[1] = static_cast<char>(spans & 0xFF);
    }
    (**staff).chordLine = data;
    (**staff).chordNamesValid = 1;
}

// The valid flag is left as it is: to have the line rebuilt, chordNamesValid must be cleared too,
// since ComputeChordNames returns early while it is set.
void DisposeChordNames(PorteeHandle staff) { DisposeHandleAndClear(&(**staff).chordLine); }

void InvalidateChordNames(PartHandle part) {
    if (!part) return;
    RefreshGridRow(part);
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        Portee& s = **(**part).staves[i];
        s.chordNamesValid = 0;
        s.fingeringValid = 0;
    }
}

bool DrawChordLine(bool hitMode, PartHandle part, PorteeHandle staff, int32_t x0, int32_t t1, int32_t t2, Point point,
                   int16_t pitches[6], Rect* rect) {
    const uint8_t flags = (**staff).chordLineFlags;
    if (!part || !flags) return false;
    ComputeChordNames(part, staff);
    Handle data = (**staff).chordLine;
    if (!data) return false;
    const int8_t state = HGetState(data);
    HLock(data);
    ChordLineReader reader(data, flags);
    const int16_t count = reader.Count();
    const int16_t span = ValidSpan((**staff).chordSpan);
    const int32_t m = TimeToMeasure(part, std::max<int32_t>(t1, 0));
    // The span that contains measure m: with a span of 4, measure 10 gives 10 / 4 = 2, which
    // starts at measure 8; with -2, measure 3 gives 6, its first half.
    const int32_t first = span > 0 ? m / span : m * -span;
    const int32_t baseline = GetPorteeReferenceY(staff) - 4 * (**staff).lineGap - 8;
    const int32_t xs = TimeToStartX(part, t1);
    // The hit test measures the names in the font they are drawn in.
    const PortText text = SavePortText();
    TextFont(3);
    TextSize(10);
    if (!hitMode) SetPorteeColour(staff, 3);
    bool hit = false;
    char name[256];
    int16_t entry = -1, distance = 0;
    // Records vary in length, so the ones before first have to be read too and are then skipped.
    for (int32_t n = 0; n < count && t2 > 0 && reader.Next(name, &entry, &distance); n++) {
        if (n < first) continue;
        const int32_t start = GetChordSpanTime(part, staff, n);
        const auto x = static_cast<int16_t>(std::clamp<int32_t>(x0 + TimeToX(part, start) - xs, INT16_MIN, INT16_MAX));
        // The small diagrams need the guitar chord dictionary, which nothing loads yet: an entry of
        // -1 draws nothing, and with diagrams shown the name belongs inside the diagram.
        if (!(flags & kChordLineDiagrams) && name[0]) {
            const auto length = static_cast<int16_t>(std::strlen(name));
            const Rect r = {static_cast<int16_t>(baseline - 10), x, static_cast<int16_t>(baseline),
                            static_cast<int16_t>(x + TextWidth(name, 0, length))};
            if (hitMode && PtInRect(point, &r)) {
                Chord chord{};
                InitChord(&chord);
                ParseChordName(name, &chord);
                ChordToPitches(&chord, pitches);
                *rect = r;
                hit = true;
                break;
            }
            if (!hitMode) {
                MoveTo(x, static_cast<int16_t>(baseline));
                DrawText(name, 0, length);
            }
        }
        // Tested after the drawing, so the first span starting at or after t2 is still handled
        // before the loop stops.
        if (start >= t2) break;
    }
    if (!hitMode) ForeColor(blackColor);
    // The break on a hit arrives here too, so the text settings and the handle's lock state are
    // put back on both ways out.
    RestorePortText(text);
    HSetState(data, state);
    return hit;
}

void InstallChordLineHooks() {
    PorteeObjectHooks hooks{};
    GetPorteeObjectHooks(&hooks);
    hooks.drawChordLine = DrawChordLineHook;
    SetPorteeObjectHooks(&hooks);
}

// --- The chord editor ---

namespace {

// Items 3 to 28 are radio buttons without gaps: seven roots (3 to 9), three alterations (10 to
// 12), then four each for third, fifth, seventh and ninth. Items are computed from these bases, so
// they must match the dialog's item list.
enum : int16_t {
    kRootItem = 3,
    kAlterationItem = 10,
    kThirdItem = 13,
    kFifthItem = 17,
    kSeventhItem = 21,
    kNinthItem = 25,
    kLastRadioItem = 28,
    kFixedNameItem = 29,
    kNameItem = 30,
    kOctaveItem = 33,
    kOctaveLabelItem = 34,
    kRootLabelItem = 35,
    kVoicingItem = 67,
    kVoicingLabelItem = 68,
};

// Each group's first item, its values in item order and the value when nothing is checked.
struct ChordGroup {
    int16_t first;
    int16_t count;
    int16_t values[4];
    int16_t unchecked;
};
// The order must match the fields in GroupField and ChordField, which are indexed by the same g.
// Item 11 is the second alteration button and stands for 1; the alteration's fourth value lies
// beyond its count of 3 and is not read.
constexpr ChordGroup kGroups[5] = {
    {kAlterationItem, 3, {2, 1, 3, 0}, 2}, {kThirdItem, 4, {2, -1, 0, 1}, 1},   {kFifthItem, 4, {2, -1, 0, 1}, 1},
    {kSeventhItem, 4, {2, -1, 0, -2}, -2}, {kNinthItem, 4, {2, -1, 0, 1}, 1},
};

int16_t* GroupField(ChordEditorState* s, int g) {
    int16_t* fields[5] = {&s->alteration, &s->third, &s->fifth, &s->seventh, &s->ninth};
    return fields[g];
}
int16_t* ChordField(Chord* c, int g) {
    int16_t* fields[5] = {&c->alteration, &c->third, &c->fifth, &c->seventh, &c->ninth};
    return fields[g];
}

// Each state field is a 1-based position with 0 for none: root 3 checks item 3 + 3 - 1 = 5. For 0
// the item passed is 0, which lies in no group.
void ShowEditorState(DialogPtr dialog, const ChordEditorState& state) {
    ChordEditorState s = state;
    SetRadioGroup(dialog, kRootItem, kRootItem + 6, s.root ? static_cast<int16_t>(kRootItem + s.root - 1) : 0);
    for (int g = 0; g < 5; g++) {
        const int16_t checked = *GroupField(&s, g);
        SetRadioGroup(dialog, kGroups[g].first, static_cast<int16_t>(kGroups[g].first + kGroups[g].count - 1),
                      checked ? static_cast<int16_t>(kGroups[g].first + checked - 1) : 0);
    }
    SetItemCheck(dialog, kFixedNameItem, s.fixedName ? 1 : 0);
}

ChordEditorState ReadEditorState(DialogPtr dialog) {
    ChordEditorState s{};
    for (int16_t i = 0; i < 7; i++)
        if (GetItemCheck(dialog, static_cast<int16_t>(kRootItem + i)) == 1) s.root = static_cast<int16_t>(i + 1);
    for (int g = 0; g < 5; g++)
        for (int16_t i = 0; i < kGroups[g].count; i++)
            if (GetItemCheck(dialog, static_cast<int16_t>(kGroups[g].first + i)) == 1) *GroupField(&s, g) = static_cast<int16_t>(i + 1);
    s.fixedName = GetItemCheck(dialog, kFixedNameItem) == 1;
    return s;
}

void ShowChordName(DialogPtr dialog, const Chord& chord) {
    char text[kChordTextSize];
    BuildChordName(&chord, text, sizeof text);
    SetItemText(dialog, kNameItem, text);
}

}  // namespace

// A value missing from its group's table leaves the field 0, and EditorStateToChord then writes
// the group's default. A third of 3 thus comes back as 1 after a round trip.
void ChordToEditorState(const Chord* chord, ChordEditorState* state) {
    Chord c = *chord;
    *state = ChordEditorState{};
    state->root = c.root >= 0 && c.root <= 6 ? static_cast<int16_t>(c.root + 1) : 0;
    for (int g = 0; g < 5; g++)
        for (int16_t i = 0; i < kGroups[g].count; i++)
            if (kGroups[g].values[i] == *ChordField(&c, g)) *GroupField(state, g) = static_cast<int16_t>(i + 1);
    state->fixedName = chord->fixedName != 0;
}

// Writes only the root, the five group fields and fixedName; the rest of the chord, such as its
// octave, is left alone.
void EditorStateToChord(const ChordEditorState* state, Chord* chord) {
    ChordEditorState s = *state;
    if (s.root >= 1 && s.root <= 7) chord->root = static_cast<int8_t>(s.root - 1);
    for (int g = 0; g < 5; g++) {
        const int16_t checked = *GroupField(&s, g);
        *ChordField(chord, g) = checked >= 1 && checked <= kGroups[g].count ? kGroups[g].values[checked - 1]
                                                                            : kGroups[g].unchecked;
    }
    chord->fixedName = s.fixedName ? 1 : 0;
}

// Edits go into work while the dialog runs, and chord takes them only after OK, from what the
// dialog shows. Buttons and name follow each other: typing a name sets the buttons and a button
// rebuilds the name, but a checked fixed-name box stops both.
bool EditChord(Chord* chord) {
    const Chord saved = *chord;
    DialogContext ctx;
    DialogPtr dialog = OpenModalDialog(kChordDialogId, true, false, &ctx);
    if (!dialog) return false;
    ctx.keyFilter = EscapeCancels;
    if (gPreferences.letterNoteNames)
        for (int16_t i = 0; i < 7; i++)
            SetItemText(dialog, static_cast<int16_t>(kRootLabelItem + i), GetStrListText(kLetterNoteNamesId, static_cast<int16_t>(i + 1)));
    for (int16_t item : {kOctaveItem, kOctaveLabelItem, kVoicingItem, kVoicingLabelItem}) ShowHideItem(dialog, item, false);
    Chord work = *chord;
    ChordEditorState state{};
    ChordToEditorState(&work, &state);
    ShowEditorState(dialog, state);
    ShowChordName(dialog, work);
    SelectItemText(dialog, kNameItem);
    char text[256];
    int16_t previous = 0;
    bool ok = false;
    for (;;) {
        int16_t item = kNoItem;
        RunModalDialog(&ctx, &item);
        if (item == 1) {
            ok = true;
            break;
        }
        if (item == 2) break;
        if (item == kHelpItem) {
            ShowHelpTopic(kChordHelpTopic);
            continue;
        }
        if (item >= kRootItem && item <= kLastRadioItem) {
            // Starts from the root's range, since the root is not in kGroups; an item of a group
            // replaces it. Item 18 gives the range 17 to 20.
            int16_t first = kRootItem, last = kRootItem + 6;
            for (const ChordGroup& g : kGroups)
                if (item >= g.first && item < g.first + g.count) {
                    first = g.first;
                    last = static_cast<int16_t>(g.first + g.count - 1);
                }
            SetRadioGroup(dialog, first, last, item);
        }
        if (item == kFixedNameItem) ToggleItemCheck(dialog, kFixedNameItem);
        const bool fixed = GetItemCheck(dialog, kFixedNameItem) == 1;
        if (item == kNameItem) {
            state = ReadEditorState(dialog);
            // The buttons go into work before the text is parsed over them, so fields the parse
            // leaves alone keep what the dialog shows.
            EditorStateToChord(&state, &work);
            GetItemText(dialog, kNameItem, text);
            CopyBoundedText(work.name, kChordNameMax + 1, text);
            if (!fixed) {
                ParseChordName(text, &work);
                ChordToEditorState(&work, &state);
                // The check box decides this, not the typed name, so the value that came back
                // through the parsed chord is overwritten.
                state.fixedName = fixed;
                ShowEditorState(dialog, state);
            }
        } else if (item > 2 && item != previous && !fixed) {
            state = ReadEditorState(dialog);
            EditorStateToChord(&state, &work);
            ShowChordName(dialog, work);
        }
        if (item > 0) previous = item;
    }
    if (ok) {
        state = ReadEditorState(dialog);
        EditorStateToChord(&state, chord);
        GetItemText(dialog, kNameItem, text);
        CopyBoundedText(chord->name, kChordNameMax + 1, text);
    } else {
        *chord = saved;
    }
    CloseModalDialog(&ctx);
    return ok;
}
