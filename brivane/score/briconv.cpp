// Chord symbols and pitch spelling.
#include "briconv.h"

#include <algorithm>
#include <cstring>

#include "bricvt.h"
#include "guitarchords.h"
#include "measures.h"
#include "preferences.h"
#include "score.h"
#include "services.h"

namespace {

// Converts chords between typed names, interval fields and pitches, and spells pitches as a
// letter, an octave and an accidental. ParseChordName fills the fields from text, ChordToPitches
// and ChordToMidiPitches turn them into pitches, PitchesToChord goes back, and BuildChordName
// writes the text. PitchToStep does the spelling for both PitchesToChord and GetShownAccidental.
// The note-name tables are the shared state: parsing and printing both read them, so a change of
// names affects both at once.
constexpr const char* kModule = "briconv";
constexpr int16_t kKeys = 15;

constexpr int16_t kLetterSemitone[7] = {0, 2, 4, 5, 7, 9, 11};
// The natural letter of a semitone; -1 a black key.
constexpr int16_t kNaturalLetter[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
// Per key, per letter C..B: 0 unaltered, 1 sharp, 3 flat.
constexpr int8_t kKeySignature[kKeys][7] = {
    {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 1, 0, 0},
    {1, 1, 0, 1, 1, 0, 0}, {1, 1, 0, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 3}, {0, 0, 3, 0, 0, 0, 3}, {0, 0, 3, 0, 0, 3, 3}, {0, 3, 3, 0, 0, 3, 3},
    {0, 3, 3, 0, 3, 3, 3}, {3, 3, 3, 0, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3},
};
// Semitones above the root of the third, fifth, seventh and ninth that the fields offset.
constexpr int16_t kThirdBase = 4, kFifthBase = 7, kSeventhBase = 11, kNinthBase = 14;
// Field value 2 means the tone is left out, so an offset stored in third, fifth, seventh or ninth
// has to stay below 2 to sound.
constexpr int16_t kAbsent = 2;
// Rows seventh -2..2, columns ninth -2..2.
constexpr const char* kChordSuffix[5][5] = {
    {"?", "6-9", "6/9", "6+9", "6"},       {"?", "7-9", "9", "7+9", "7"}, {"?", "M7-9", "M7/9", "M7+9", "M7"},
    {"?", "?", "?", "?", "?"},             {"?", "Add-9", "Add9", "Add+9", ""},
};

constexpr size_t kNoteNameSize = 4;
// Letters until the preference's names are loaded, so nothing ever compares an empty name.
char gNoteNames[7][kNoteNameSize] = {"C", "D", "E", "F", "G", "A", "B"};
// The same names folded by FoldChordText, for matching typed text; SetChordNoteNames must keep
// both tables in step.
char gUpperNoteNames[7][kNoteNameSize] = {"C", "D", "E", "F", "G", "A", "B"};

// Unlike the % operator the result is never negative for a positive b: -1 by 12 gives 11, and
// FloorDiv gives -1 to match.
int16_t FloorMod(int32_t a, int32_t b) { return static_cast<int16_t>(((a % b) + b) % b); }
int32_t FloorDiv(int32_t a, int32_t b) { return (a - FloorMod(a, b)) / b; }
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
int16_t ValidKey(int16_t key) { return InRange(key, 0, kKeys - 1) ? key : 0; }

void Append(char* text, size_t capacity, const char* more) {
    const size_t used = std::strlen(text);
    // Stops when not even one more character would fit before the terminator.
    if (used + 1 >= capacity) return;
    CopyBoundedText(text + used, capacity - used, more);
}

// Needs a root of 0 to 6, which callers check first. The result is not wrapped: C flat gives -1
// and B sharp 12, which keeps the tone beside its letter's octave when an octave is added.
int16_t RootPitchClass(const Chord* chord) {
    int16_t p = kLetterSemitone[chord->root];
    if (chord->alteration == 1) p++;
    if (chord->alteration == 3) p--;
    return p;
}

// The slot each field gives, from the root r: absent when the field says so.
int16_t Interval(int16_t r, int16_t base, int16_t field) {
    // On a root of 55 a seventh field of -1 gives 55 + 11 - 1 = 65, the F of G7.
    return field == kAbsent ? -1 : static_cast<int16_t>(r + base + field);
}

bool MatchKeyword(const char* s, const char* word) { return std::strncmp(s, word, std::strlen(word)) == 0; }

}  // namespace

// Leaves octave and fixedName as they were, so the callers here start from a zeroed Chord.
void InitChord(Chord* chord) {
    std::strcpy(chord->name, "...");
    chord->root = -1;
    chord->alteration = 2;
    chord->third = 0;
    chord->seventh = 2;
    chord->fifth = 0;
    chord->ninth = 2;
    chord->voicing = 0;
}

// Compares the stored fields, not the sound: C sharp and D flat differ although their pitches are
// equal.
bool EqualChords(const Chord* a, const Chord* b) {
    return std::strncmp(a->name, b->name, sizeof a->name) == 0 && a->root == b->root &&
           a->alteration == b->alteration && a->third == b->third && a->seventh == b->seventh &&
           a->fifth == b->fifth && a->ninth == b->ninth && a->octave == b->octave && a->voicing == b->voicing &&
           a->fixedName == b->fixedName;
}

// Brings each field into the range the tables and arithmetic here can take. Most bad values fall
// back to a neutral one, while octave is clamped to the nearest limit.
void SanitizeChord(Chord* chord) {
    chord->name[sizeof chord->name - 1] = 0;
    if (!InRange(chord->root, -1, 6)) chord->root = -1;
    if (!InRange(chord->alteration, 1, 3)) chord->alteration = 2;
    if (!InRange(chord->third, -1, 2)) chord->third = 0;
    if (!InRange(chord->fifth, -1, 2)) chord->fifth = 0;
    // seventh 1 and ninth -2 are shown as "?" and index nothing beyond the table.
    if (!InRange(chord->seventh, -2, 2)) chord->seventh = kAbsent;
    if (!InRange(chord->ninth, -2, 2)) chord->ninth = kAbsent;
    if (!InRange(chord->voicing, 0, 8)) chord->voicing = 0;
    chord->octave = static_cast<int16_t>(std::clamp<int32_t>(chord->octave, 0, 8));
    chord->fixedName &= 1;
}

// --- Chord and pitches ---

int16_t ChordToPitches(const Chord* in, int16_t out[6]) {
    // Works on a copy, so the caller's chord is not altered by the clean-up.
    Chord c = *in;
    SanitizeChord(&c);
    int16_t n = 0;
    if (c.root >= 0) {
        const int16_t r = static_cast<int16_t>(c.octave * 12 + RootPitchClass(&c));
        const int16_t tones[5] = {r, Interval(r, kThirdBase, c.third), Interval(r, kFifthBase, c.fifth),
                                  Interval(r, kSeventhBase, c.seventh), Interval(r, kNinthBase, c.ninth)};
        // Absent tones are skipped, so the list is packed. The root is kept even when negative: C
        // flat in octave 0 comes out as -1 and is clamped to 0.
        for (int k = 0; k < 5; k++)
            if (k == 0 || tones[k] >= 0) out[n++] = static_cast<int16_t>(std::clamp<int32_t>(tones[k], 0, 127));
    }
    // The terminator is why out needs six places for five tones.
    out[n] = -1;
    return n;
}

// Unlike ChordToPitches this gives each tone its own slot, with -1 for an absent one, and ignores
// the chord's octave: the root is built on 48. A voicing that is applied packs the tones, and the
// slots then no longer tell root from third.
void ChordToMidiPitches(const Chord* in, int16_t out[5], bool applyVoicing) {
    Chord c = *in;
    SanitizeChord(&c);
    for (int i = 0; i < 5; i++) out[i] = -1;
    if (c.root < 0) return;
    const int16_t r = static_cast<int16_t>(48 + RootPitchClass(&c));
    out[0] = r;
    out[1] = Interval(r, kThirdBase, c.third);
    out[2] = Interval(r, kFifthBase, c.fifth);
    out[3] = Interval(r, kSeventhBase, c.seventh);
    out[4] = Interval(r, kNinthBase, c.ninth);
    if (!applyVoicing || c.voicing == 0) return;
    // Voicings 1 to 4 name the slot that becomes the lowest tone, and 5 to 8 the same slots an
    // octave lower. If that tone is absent the chord stays in root position.
    const int16_t from = c.voicing > 4 ? static_cast<int16_t>(c.voicing - 4) : c.voicing;
    if (out[from] >= 0) RotateVoicing(out, c.voicing);
}

// Lists the tones from slot n upwards and around, raising those after the wrap by an octave. For
// 48, 52, 55, 58, -1 and n = 1 the result is 52, 55, 58, 60, -1; n = 5 gives 40, 43, 46, 48, -1.
void RotateVoicing(int16_t pitches[5], int16_t n) {
    int16_t offset = 0;
    if (n >= 5 && n <= 8) {
        n = static_cast<int16_t>(n - 4);
        offset = -1;
    }
    // After the folding above, this refuses a voicing outside 0 to 8 and leaves the pitches as
    // they were.
    if (n < 0 || n > 4) {
        ReportInternalError(kModule, 1);
        return;
    }
    int16_t listed[5];
    int16_t count = 0;
    for (int16_t k = 0; k < 5; k++) {
        const int16_t slot = static_cast<int16_t>((n + k) % 5);
        // Reaching slot 0 again means the rest would lie below the starting tone, hence the
        // octave. The k > 0 test keeps n = 0 from being raised.
        if (k > 0 && slot == 0) offset++;
        if (pitches[slot] >= 0) listed[count++] = static_cast<int16_t>(pitches[slot] + offset * 12);
    }
    // The slots after the packed tones are emptied, so no tone is left behind to sound twice.
    for (int16_t i = 0; i < 5; i++) pitches[i] = i < count ? listed[i] : -1;
}

// Reads the pitches by slot, so it expects unrotated ones as ChordToMidiPitches gives them without
// voicing. It leaves name, octave and voicing alone, and clears fixedName so that the name is
// built from the fields.
void PitchesToChord(const int16_t p[5], int16_t key, Chord* chord) {
    chord->fixedName = 0;
    chord->alteration = 2;
    if (p[0] < 0) {
        chord->root = -1;
        chord->third = 0;
        chord->fifth = 0;
        chord->seventh = kAbsent;
        chord->ninth = kAbsent;
        return;
    }
    int16_t letter = 0, alteration = 0;
    SpellPitch(FloorMod(p[0], 12), key, &letter, &alteration);
    chord->root = static_cast<int8_t>(letter);
    // PitchToStep reports a natural as 0, but a chord stores it as 2.
    chord->alteration = alteration == 0 ? 2 : alteration;
    auto offset = [&](int16_t slot, int16_t base) -> int16_t {
        if (p[slot] < 0) return kAbsent;
        int32_t v = p[slot] - p[0] - base;
        // A tone lying under the root is lifted one octave: root 55 with third 47 gives -12, which
        // becomes 0, a major third.
        if (v < -2) v += 12;
        return static_cast<int16_t>(v);
    };
    chord->third = offset(1, kThirdBase);
    chord->fifth = offset(2, kFifthBase);
    chord->seventh = offset(3, kSeventhBase);
    if (p[4] < 0) {
        chord->ninth = kAbsent;
    } else {
        int32_t v = p[4] - p[0] - kNinthBase;
        // Adds as many octaves as bring the offset to -2 or more. A ninth written 2 above the root
        // gives -12, one octave is added, and the field is 0.
        if (v < -2) v += 12 * ((-2 - v + 11) / 12);
        chord->ninth = static_cast<int16_t>(v);
    }
}

void PitchesToChordName(const int16_t pitches[5], int16_t key, char* text) {
    Chord c{};
    InitChord(&c);
    PitchesToChord(pitches, key, &c);
    BuildChordName(&c, text, kChordTextSize);
}

void ChordToTransposedName(const Chord* chord, char* text, int16_t key, int16_t semitones) {
    int16_t p[5];
    // Voicing is off because PitchesToChord needs each tone in its own slot. The root is then
    // spelled anew in key, so a fixed name does not survive the transposition.
    ChordToMidiPitches(chord, p, false);
    for (int16_t& v : p)
        if (v >= 0) v = static_cast<int16_t>(std::clamp<int32_t>(v + semitones, 0, 127));
    PitchesToChordName(p, key, text);
}

int16_t PitchesToGuitarChord(const int16_t pitches[5], int16_t* distance) {
    Chord c{};
    InitChord(&c);
    PitchesToChord(pitches, 0, &c);
    return FindGuitarChord(&c, distance);
}

int16_t FindGuitarChord(const Chord* chord, int16_t* distance) {
    return FindGuitarChordIn(GetGuitarChordEntries(), GetGuitarChordCount(), chord, distance);
}

// Looks for an exact entry, and failing that for the movable shape with the same intervals whose
// root is nearest. Returns its index, with distance the signed semitones to shift it, or -1 when
// nothing fits.
int16_t FindGuitarChordIn(const GuitarChord* entries, int32_t count, const Chord* query, int16_t* distance) {
    // Returns before distance is written. This applies to a query with a fixed name too, which
    // still needs a root.
    if (query->root < 0 || query->root > 6) return -1;
    int32_t exact = -1, moved = -1, best = INT32_MAX;
    for (int32_t i = 0; entries && i < count; i++) {
        const GuitarChord& e = entries[i];
        const Chord& c = e.chord;
        const bool intervals = c.third == query->third && c.fifth == query->fifth && c.seventh == query->seventh &&
                               c.ninth == query->ninth;
        // A fixed name matches by its name alone; a shape by its intervals at the same root.
        const bool match = query->fixedName
                               ? std::strncmp(query->name, c.name, sizeof c.name) == 0
                               : intervals && c.root == query->root && c.alteration == query->alteration;
        if (match) {
            // The first match is held until a preferred one replaces it and ends the search.
            if (exact < 0 || e.preferred) exact = i;
            if (e.preferred) break;
            continue;
        }
        if (!intervals || exact >= 0 || !e.movable || c.root < 0 || c.root > 6) continue;
        // Signed semitones from the shape's root to the one asked for: B flat from an F shape is
        // 11 - 5 = 6, less 1 for the flat, so 5.
        int32_t d = kLetterSemitone[query->root] - kLetterSemitone[c.root];
        if (c.alteration == 1) d--;
        if (c.alteration == 3) d++;
        if (query->alteration == 1) d++;
        if (query->alteration == 3) d--;
        // Strictly nearer, so among equally distant shapes the first entry wins.
        if (std::abs(d) < std::abs(best)) {
            best = d;
            moved = i;
        }
    }
    if (exact >= 0) {
        *distance = 0;
        return static_cast<int16_t>(exact);
    }
    *distance = moved >= 0 ? static_cast<int16_t>(best) : static_cast<int16_t>(kNoChordDistance);
    return static_cast<int16_t>(moved);
}

// --- Chord names ---

char* FoldChordText(char* text) {
    // Replaces byte for byte, so an offset in the folded text is the same offset in the original;
    // ParseChordName depends on this.
    for (char* c = text; *c; c++) {
        // Read as unsigned, since bytes above 0x7F could otherwise compare as negative.
        const auto b = static_cast<unsigned char>(*c);
        // Macintosh: E acute 0x83, e acute, grave, circumflex 0x8E-0x90; DOS: 0x82, 0x88, 0x8A.
        const bool e = b == 0x83 || (b >= 0x8E && b <= 0x90) || b == 0x82 || b == 0x88 || b == 0x8A;
        if (b >= 'a' && b <= 'z') *c = static_cast<char>(b - 'a' + 'A');
        else if (e) *c = 'E';
    }
    return text;
}

void LoadChordNoteNames() {
    const int16_t list = gPreferences.letterNoteNames ? kLetterNoteNamesId : kSyllableNoteNamesId;
    char names[7][kNoteNameSize];
    const char* items[7];
    for (int16_t i = 0; i < 7; i++) {
        // String list items count from 1, letters from 0.
        CopyBoundedText(names[i], kNoteNameSize, GetStrListText(list, static_cast<int16_t>(i + 1)));
        items[i] = names[i];
    }
    SetChordNoteNames(items);
}

void SetChordNoteNames(const char* const names[7]) {
    for (int16_t i = 0; i < 7; i++) {
        // An empty name leaves the one in force.
        if (!names[i] || !names[i][0]) continue;
        CopyBoundedText(gNoteNames[i], kNoteNameSize, names[i]);
        CopyBoundedText(gUpperNoteNames[i], kNoteNameSize, names[i]);
        FoldChordText(gUpperNoteNames[i]);
    }
}

// Matches a name at the start of text that must already be folded. The first letter whose name
// fits wins.
int16_t FindNoteName(const char* upper) {
    for (int16_t i = 0; i < 7; i++) {
        const size_t n = std::strlen(gUpperNoteNames[i]);
        if (n > 0 && std::strncmp(gUpperNoteNames[i], upper, n) == 0) return i;
    }
    return -1;
}

void GetNoteName(int16_t letter, char* text) {
    text[0] = 0;
    if (InRange(letter, 0, 6)) CopyBoundedText(text, kNoteNameSize, gNoteNames[letter]);
}

// Reads the root from the front and then scans the rest from left to right, each token changing
// the fields set so far, so their order matters. Unknown characters are skipped rather than
// refused; only a missing root gives false. Name, voicing and fixedName are not touched.
bool ParseChordName(const char* typed, Chord* chord) {
    chord->octave = 4;
    chord->third = 0;
    chord->fifth = 0;
    chord->seventh = kAbsent;
    chord->ninth = kAbsent;
    chord->alteration = 2;
    while (*typed == ' ' || *typed == '\t') typed++;
    // The zero fill lets the tests that look one or two characters ahead read a terminator.
    char text[20] = {};
    CopyBoundedText(text, sizeof text, typed);
    char upper[20];
    std::memcpy(upper, text, sizeof upper);
    FoldChordText(upper);
    const int16_t root = FindNoteName(upper);
    chord->root = static_cast<int8_t>(root);
    if (root < 0) return false;
    size_t i = std::strlen(gUpperNoteNames[root]);
    // Read from the unfolded text: a small b is a flat here, while a capital B is not.
    if (text[i] == '#' || text[i] == 'b') chord->alteration = text[i++] == '#' ? 1 : 3;
    // "Cmaj7" and "Cma7" name a major seventh: only an 'm' not starting "maj" or "ma" + digit is minor.
    const bool major = text[i] == 'm' && (MatchKeyword(upper + i, "MAJ") ||
                                          (upper[i + 1] == 'A' && (upper[i + 2] == 0 || (upper[i + 2] >= '0' && upper[i + 2] <= '9'))));
    if (text[i] == 'm' && !major) {
        chord->third = -1;
        i++;
    }
    const size_t end = std::strlen(upper);
    auto ninthSets = [&](int16_t value, bool add) {
        chord->ninth = value;
        // A plain 9 implies a minor seventh, so C9 gets seventh -1. Cadd9 leaves it absent, and in
        // C6/9 the sixth already set is kept.
        if (!add && chord->seventh == kAbsent) chord->seventh = -1;
    };
    while (i < end) {
        const char* s = upper + i;
        bool add = false;
        if (MatchKeyword(s, "ADD")) {
            add = true;
            i += 3;
            if (i >= end) break;
            s = upper + i;
        }
        const char c = s[0], next = s[1];
        if (c == '-' || c == 'B' || c == '+' || c == '#') {
            // The folded text makes "b5" and "-5" the same token, and likewise "#9" and "+9".
            const int16_t sign = c == '-' || c == 'B' ? -1 : 1;
            if (next == '5') {
                chord->fifth = sign;
                i += 2;
            } else if (next == '9' || next == '2') {
                ninthSets(sign, add);
                i += 2;
            } else {
                i++;
            }
        } else if (c == '4') {
            // "Sus4" arrives in two steps: Sus leaves the third out, then the 4 sets it to 1, a
            // semitone above the major third.
            chord->third = 1;
            i++;
        } else if (c == '5') {
            if (next == 'M') {
                chord->fifth = -1;
                i += 2;
            } else {
                i++;
            }
        } else if (c == '6' || c == '7') {
            // A sixth shares the seventh's field: -2 from the base of 11 is 9 semitones, -1 the
            // minor seventh at 10.
            chord->seventh = c == '6' ? -2 : -1;
            i++;
        } else if (c == '9' || c == '2') {
            ninthSets(0, add);
            i++;
        } else if (c == 'M') {
            chord->seventh = 0;
            // Takes in the rest of "maj7"; a 7 left behind would turn the seventh back into a
            // minor one.
            for (i++; i < end && (upper[i] == '7' || upper[i] == 'A' || upper[i] == 'J'); i++) {
            }
        } else if (MatchKeyword(s, "SUS")) {
            chord->third = kAbsent;
            i += 3;
        } else if (MatchKeyword(s, "DIM")) {
            // Lowers only what has been parsed so far. "C7dim" reaches this with seventh -1 and
            // leaves with third -1, fifth -1 and seventh -2, the set BuildChordName writes as
            // "7dim".
            for (int16_t* f : {&chord->third, &chord->fifth, &chord->ninth})
                if (*f == 0 || *f == 1) --*f;
            if (InRange(chord->seventh, -1, 1)) chord->seventh--;
            i += 3;
        } else if (MatchKeyword(s, "AUG")) {
            for (int16_t* f : {&chord->third, &chord->fifth, &chord->seventh, &chord->ninth})
                if (*f < 1) ++*f;
            i += 3;
        } else if (MatchKeyword(s, "OMIT")) {
            const char what = s[4];
            int16_t* field = what == '3'                  ? &chord->third
                             : what == '5'                ? &chord->fifth
                             : what == '6' || what == '7' ? &chord->seventh
                             : what == '9' || what == '2' ? &chord->ninth
                                                          : nullptr;
            if (field) *field = kAbsent;
            // Skips the digit only when it named a tone, so another character is scanned again as
            // a token of its own.
            i += field ? 5 : 4;
        } else {
            i++;
        }
    }
    return true;
}

// The chord is not sanitised here, so ranges are checked before a table is indexed. Text that does
// not fit is cut, and a chord with no root gives an empty string.
void BuildChordName(const Chord* in, char* text, size_t capacity) {
    if (capacity == 0) return;
    text[0] = 0;
    if (in->fixedName) {
        // One byte longer than the field, so a name that fills it completely still ends in a zero.
        char name[sizeof in->name + 1] = {};
        std::memcpy(name, in->name, sizeof in->name);
        CopyBoundedText(text, capacity, name);
        return;
    }
    if (in->root < 0 || in->root > 6) return;
    const Chord& c = *in;
    Append(text, capacity, gNoteNames[c.root]);
    if (c.alteration == 1) Append(text, capacity, "#");
    if (c.alteration == 3) Append(text, capacity, "b");
    // These three sets have a name of their own and return early. Other chords with both tones
    // lowered go on to the general form, such as "m7-5".
    if (c.third == -1 && c.fifth == -1) {
        const char* dim = c.seventh == kAbsent && c.ninth == kAbsent ? "dim"
                          : c.seventh == -2 && c.ninth == kAbsent    ? "7dim"
                          : c.seventh == -2 && c.ninth == -1         ? "9dim"
                                                                     : nullptr;
        if (dim) {
            Append(text, capacity, dim);
            return;
        }
    }
    if (c.third == -1) Append(text, capacity, "m");
    if (c.third == kAbsent) Append(text, capacity, "Sus");
    // Seventh -1 and ninth 0 pick row 1, column 2, which is "9"; out of range fields give "?"
    // instead of a read past the table.
    const bool valid = InRange(c.seventh, -2, 2) && InRange(c.ninth, -2, 2);
    Append(text, capacity, valid ? kChordSuffix[c.seventh + 2][c.ninth + 2] : "?");
    if (c.fifth == -1) Append(text, capacity, "-5");
    if (c.fifth == 1) Append(text, capacity, "+5");
    if (c.fifth == kAbsent) Append(text, capacity, "Omit5");
    if (c.third == 1) Append(text, capacity, "Sus4");
}

void SetChordName(Chord* chord) {
    char text[kChordTextSize];
    BuildChordName(chord, text, sizeof text);
    CopyBoundedText(chord->name, kChordNameMax + 1, text);
}

// --- Pitch spelling ---

bool PitchToStep(int16_t key, int16_t pitch, int16_t* alteration, int16_t* shown, int32_t* step) {
    key = ValidKey(key);
    const int32_t n = std::clamp<int32_t>(pitch, 0, 127);
    const int16_t c = FloorMod(n, 12);
    int16_t r = static_cast<int16_t>(*alteration & 7);
    if (r != 1 && r != 2 && r != 3) r = 0;
    bool ok = true;
    if (r != 2) {
        // The pitch of the bare letter. Its octave gives the step, so pitch 59 asked as a flat
        // uses 60 and becomes the C at step 35, not a B.
        const int32_t f = r == 3 ? n + 1 : r == 1 ? n - 1 : n;
        const bool refused = (r == 3 && (c == 0 || c == 5)) || (r == 1 && (c == 4 || c == 11));
        // Below C0 (a sharp asked on pitch 0) there is no letter to spell from.
        const int16_t letter = f >= 0 ? kNaturalLetter[FloorMod(f, 12)] : -1;
        if (letter >= 0 && !refused) {
            *alteration = r;
            *shown = r == kKeySignature[key][letter] ? 2 : r;
            *step = letter + FloorDiv(f, 12) * 7;
            return true;
        }
        ok = false;
    }
    // Looks for the letter that the signature alters to this pitch class: in key 1, class 6 is F
    // with its sharp, and no sign is shown.
    for (int16_t letter = 0; letter < 7; letter++) {
        const int8_t entry = kKeySignature[key][letter];
        const int16_t cls = static_cast<int16_t>(kLetterSemitone[letter] + (entry == 1 ? 1 : entry == 3 ? -1 : 0));
        if (cls == c) {
            *step = (n / 12) * 7 + letter;
            *alteration = entry;
            *shown = 2;
            return ok;
        }
    }
    // A pitch outside the key becomes a natural if it has a letter of its own, otherwise a sharp
    // on the letter below.
    const int16_t natural = kNaturalLetter[c];
    if (natural < 0) {
        *alteration = 1;
        *shown = 1;
        *step = ((n - 1) / 12) * 7 + kNaturalLetter[c - 1];
    } else {
        *alteration = 0;
        *shown = 0;
        *step = (n / 12) * 7 + natural;
    }
    return ok;
}

void SpellPitch(int16_t pitchClass, int16_t key, int16_t* letter, int16_t* alteration) {
    int16_t shown = 2;
    int32_t step = 0;
    *alteration = 2;
    // Asking for 2 lets the key choose the spelling; alteration comes back as 0, 1 or 3, never 2.
    PitchToStep(key, FloorMod(pitchClass, 12), alteration, &shown, &step);
    *letter = FloorMod(step, 7);
}

// The way back from PitchToStep. Step 38 is 5 x 7 + 3, the F at pitch 65; with accidental 2 in key
// 1 the signature raises it to 66, with 0 it stays 65.
void StepToPitch(int32_t step, int16_t accidental, int16_t key, NoteEvent* note) {
    key = ValidKey(key);
    step = std::max<int32_t>(step, 0);
    const int16_t letter = FloorMod(step, 7);
    int16_t code = static_cast<int16_t>(accidental & 7);
    // E sharp, B sharp, C flat and F flat are not taken as explicit signs and follow the key
    // instead.
    if ((code == 1 && (letter == 2 || letter == 6)) || (code == 3 && (letter == 0 || letter == 3)) || code > 3)
        code = 2;
    int32_t pitch = (step / 7) * 12 + kLetterSemitone[letter];
    if (code == 1) pitch++;
    if (code == 3) pitch--;
    if (code == 2) pitch += kKeySignature[key][letter] == 1 ? 1 : kKeySignature[key][letter] == 3 ? -1 : 0;
    note->pitch = static_cast<int8_t>(std::clamp<int32_t>(pitch, 0, 127));
    // Only the accidental bits are replaced; the note's other flags stay.
    note->flags = static_cast<uint8_t>((note->flags & ~kEventAccidentalMask) | (code << kEventAccidentalShift));
}

// Starts from the sign the key calls for and corrects it by the nearest earlier note on the same
// letter in the measure. Without a part it uses key 0 and looks at no earlier notes.
void GetShownAccidental(PorteeHandle staff, const NoteEvent* note, int32_t* stepOut, int16_t* shownOut, int16_t index,
                        int32_t time) {
    PartHandle part = staff ? (**staff).part : nullptr;
    int16_t key = 0;
    int32_t measureStart = time;
    if (part) {
        const int32_t m = TimeToMeasure(part, time);
        key = GetKeyAtTime(part, time);
        measureStart = MeasureToTime(part, m);
    }
    auto spell = [key](const NoteEvent& e, int32_t* step, int16_t* alteration, int16_t* shown) {
        *alteration = static_cast<int16_t>(e.flags >> kEventAccidentalShift);
        PitchToStep(key, e.pitch, alteration, shown, step);
    };
    int32_t step = 0;
    int16_t alteration = 2, shown = 2;
    spell(*note, &step, &alteration, &shown);
    const NoteEvent* events = part ? GetEvents(staff) : nullptr;
    const int32_t count = events ? GetEventCount(staff) : 0;
    int32_t i = std::min<int32_t>(index, count) - 1;
    // Earlier members of the note's own chord do not count.
    while (i >= 0 && (events[i].flags & kEventChordLink)) i--;
    for (int32_t t = time; i >= 0; i--) {
        // Time steps back once per chord, at the member without a link; the linked members share
        // its start.
        if (!(events[i].flags & kEventChordLink)) t -= events[i].duration;
        // A note that starts before the barline no longer affects this measure.
        if (t < measureStart) break;
        if (events[i].pitch < 0) continue;
        int32_t s = 0;
        int16_t a = 2, earlier = 2;
        spell(events[i], &s, &a, &earlier);
        // Letters are compared without their octave, so an F sharp also counts for an F an octave
        // away.
        if (FloorMod(s, 7) != FloorMod(step, 7)) continue;
        // In key 0 a second F sharp needs no sign, since the first shows 1 as well. An F natural
        // after it had 2, nothing shown, and now takes its own alteration, 0, to cancel the sharp.
        if (earlier == shown) shown = 2;
        else if (shown == 2) shown = alteration;
        break;
    }
    *stepOut = step;
    *shownOut = shown;
}
