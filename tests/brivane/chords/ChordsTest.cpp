// Chord names read and built, pitch spelling in the 15 keys, voicings, recognition and the data
// of the chord-name line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bricvt.h"
#include "briconv.h"
#include "chordline.h"
#include "guitarchords.h"
#include "score.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/memory/Memory.h"

namespace {

// BuildChordName is given the size of the buffer and cuts the text to fit, so a name too long for
// it comes back shortened rather than overrunning the array.
std::string Name(const Chord& c) {
    char text[kChordTextSize];
    BuildChordName(&c, text, sizeof text);
    return text;
}

// InitChord runs first because the record must be whole even when the text can't be read: a failed
// parse is not reported here and shows only as a root of -1.
Chord Parsed(const char* text) {
    Chord c{};
    InitChord(&c);
    ParseChordName(text, &c);
    return c;
}

// The fields a name gives: root, alteration, third, fifth, seventh, ninth.
std::vector<int> Fields(const Chord& c) { return {c.root, c.alteration, c.third, c.fifth, c.seventh, c.ninth}; }

// The position in the table is the root number kept in a chord, so C is 0 and B is 6; the
// syllables follow the same order.
const char* const kLetters[7] = {"C", "D", "E", "F", "G", "A", "B"};
const char* const kSyllables[7] = {"Do", "R\x8E", "Mi", "Fa", "Sol", "La", "Si"};  // e acute, Macintosh

// The note names of a naming for a scope, letters again afterwards.
class NoteNames {
public:
    // The names are shared by the whole chord code, not kept per chord. The destructor puts the
    // letters back rather than whatever was set before, so nested scopes would leave the outer one
    // with letters.
    explicit NoteNames(const char* const names[7]) { SetChordNoteNames(names); }
    ~NoteNames() { SetChordNoteNames(kLetters); }
};

// Parsing ignores case except where it tells chords apart, and building gives one spelling for all
// of them: CMAJ7, Cmaj7, Cma7 and CM7 share their fields and come back as CM7.
TEST(ChordNames, ParseAndBuild) {
    struct Case {
        const char* text;
        std::vector<int> fields;
        const char* built;
    };
    // In the fields 2 stands for nothing written, except in the third and fifth, where 0 is the
    // plain tone and 2 an absent one. Bb7 reads as root 6, alteration 3 for flat, plain third and
    // fifth, seventh -1 for minor and no ninth. Cdim7 and C7dim differ in the seventh, -1 against
    // -2, so the first is built as Cm7-5.
    const Case kCases[] = {
        {"C", {0, 2, 0, 0, 2, 2}, "C"},
        {"Am7", {5, 2, -1, 0, -1, 2}, "Am7"},
        {"CMAJ7", {0, 2, 0, 0, 0, 2}, "CM7"},
        {"CM7", {0, 2, 0, 0, 0, 2}, "CM7"},
        {"Cmaj7", {0, 2, 0, 0, 0, 2}, "CM7"},
        {"Cma7", {0, 2, 0, 0, 0, 2}, "CM7"},
        {"CmM7", {0, 2, -1, 0, 0, 2}, "CmM7"},
        {"Cmadd9", {0, 2, -1, 0, 2, 0}, "CmAdd9"},
        {"C9", {0, 2, 0, 0, -1, 0}, "C9"},
        {"CADD9", {0, 2, 0, 0, 2, 0}, "CAdd9"},
        {"Bb7", {6, 3, 0, 0, -1, 2}, "Bb7"},
        {"F#m", {3, 1, -1, 0, 2, 2}, "F#m"},
        {"Cdim", {0, 2, -1, -1, 2, 2}, "Cdim"},
        {"C7dim", {0, 2, -1, -1, -2, 2}, "C7dim"},
        {"Cdim7", {0, 2, -1, -1, -1, 2}, "Cm7-5"},
        {"CSUS4", {0, 2, 1, 0, 2, 2}, "CSus4"},
        {"CSUS", {0, 2, 2, 0, 2, 2}, "CSus"},
        {"C7-9", {0, 2, 0, 0, -1, -1}, "C7-9"},
        {"C6/9", {0, 2, 0, 0, -2, 0}, "C6/9"},
        {"C+5", {0, 2, 0, 1, 2, 2}, "C+5"},
        {"COMIT5", {0, 2, 0, 2, 2, 2}, "COmit5"},
        {"  Eb", {2, 3, 0, 0, 2, 2}, "Eb"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        Chord chord = Parsed(c.text);
        EXPECT_EQ(Fields(chord), c.fields);
        EXPECT_EQ(chord.octave, 4);
        EXPECT_EQ(Name(chord), c.built);
    }
    // A text without a root makes the parser return false and leaves the root at -1, from which
    // the builder makes an empty name.
    Chord none{};
    InitChord(&none);
    EXPECT_FALSE(ParseChordName("H7", &none));
    EXPECT_EQ(none.root, -1);
    EXPECT_EQ(Name(none), "");
    // A sixth with a ninth of -2 is no chord the table names.
    Chord odd = Parsed("C6");
    odd.ninth = -2;
    EXPECT_EQ(Name(odd), "C?");
    // A fixed name is returned as it stands before the fields are looked up, so the same odd
    // fields that gave C? no longer matter.
    odd.fixedName = 1;
    std::strcpy(odd.name, "Mine");
    EXPECT_EQ(Name(odd), "Mine");
}

// Every root, accidental and kind the builder names is read back as the same chord, in both namings.
TEST(ChordNames, EveryChordRoundTrips) {
    // Both namings are needed because the parser must find where a root ends, and syllables run to
    // three letters while letter names take one.
    for (bool syllables : {false, true}) {
        NoteNames names(syllables ? kSyllables : kLetters);
        int checked = 0;
        for (int root = 0; root < 7; root++)
            for (int alteration : {1, 2, 3})
                for (int third : {-1, 0, 1, 2})
                    for (int fifth : {-1, 0, 1, 2})
                        for (int seventh : {-2, -1, 0, 2})
                            for (int ninth : {-1, 0, 1, 2}) {
                                // A fresh record for each combination keeps a value of the
                                // previous one from hiding a field that was not set.
                                Chord c{};
                                InitChord(&c);
                                c.root = static_cast<int8_t>(root);
                                c.alteration = static_cast<int16_t>(alteration);
                                c.third = static_cast<int16_t>(third);
                                c.fifth = static_cast<int16_t>(fifth);
                                c.seventh = static_cast<int16_t>(seventh);
                                c.ninth = static_cast<int16_t>(ninth);
                                const std::string name = Name(c);
                                // The bound is strict because the buffer also holds the
                                // terminating zero.
                                ASSERT_LT(name.size(), kChordTextSize);
                                ASSERT_EQ(Fields(Parsed(name.c_str())), Fields(c)) << name;
                                checked++;
                            }
        // The count, 5376 for each naming, shows that the nested loops went through the full
        // product, so a shortened list of values can't pass unnoticed.
        EXPECT_EQ(checked, 7 * 3 * 4 * 4 * 4 * 4);
    }
}

// A syllable typed with the keyboard's e acute (Macintosh) or a DOS file's finds its root.
TEST(ChordNames, SyllablesFoldInBothCharacterSets) {
    NoteNames names(kSyllables);
    // The literals are split after the hexadecimal escape because such an escape takes in every
    // hexadecimal digit that follows, and the 7 would become part of the character code.
    for (const char* text : {"R\x8E" "7", "r\x8E" "7", "R\x82" "7", "RE7"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Fields(Parsed(text)), (std::vector<int>{1, 2, 0, 0, -1, 2}));
    }
    EXPECT_EQ(Fields(Parsed("Solb")), (std::vector<int>{4, 3, 0, 0, 2, 2}));
    EXPECT_EQ(Fields(Parsed("Sim")), (std::vector<int>{6, 2, -1, 0, 2, 2}));
    // The builder writes the spelling of the current names table, whatever form was typed.
    EXPECT_EQ(Name(Parsed("R\x8E" "7")), "R\x8E" "7");
}

// The longest names fit the text buffer; a short buffer is cut, never overrun.
TEST(ChordNames, BuildStaysInsideItsBuffer) {
    NoteNames names(kSyllables);
    // Absent third, absent fifth and raised ninth together give one of the longest names, 17
    // characters with a three-letter syllable and a sharp.
    Chord c = Parsed("Sol#SUSADD+9OMIT5");
    EXPECT_EQ(Name(c), "Sol#SusAdd+9Omit5");
    // A third of 1 is a fourth, which the builder writes as Sus4 at the end, while the bare Sus of
    // a third of 2 stands before the ninth.
    c.third = 1;
    EXPECT_EQ(Name(c), "Sol#Add+9Omit5Sus4");
    // The array is one byte larger than the size passed on. Seven characters and the zero fill the
    // eight bytes allowed, and the ninth must keep its x.
    char small[9];
    std::memset(small, 'x', sizeof small);
    BuildChordName(&c, small, 8);
    EXPECT_STREQ(small, "Sol#Add");
    EXPECT_EQ(small[8], 'x');
    // The name field of the record is shorter than the text buffer: 14 characters are kept, so the
    // Sus4 at the end is lost here although the fields still hold it.
    SetChordName(&c);
    EXPECT_STREQ(c.name, "Sol#Add+9Omit5");
}

// Fields out of range fall back to a neutral value instead of the nearest valid one: the root
// becomes -1, no chord, and the seventh and ninth become 2, absent. The octave is the exception,
// being limited to 8.
TEST(ChordRecord, SanitizeKeepsFieldsInRange) {
    Chord c{};
    c.root = 9;
    c.alteration = 7;
    c.third = 5;
    c.fifth = -4;
    c.seventh = 3;
    c.ninth = -3;
    c.voicing = 127;
    c.octave = 255;
    c.fixedName = 3;
    // The name is filled without a terminating zero, as damaged data might hold it, so the zero at
    // index 14 must come from SanitizeChord.
    std::memset(c.name, 'x', sizeof c.name);
    SanitizeChord(&c);
    EXPECT_EQ(Fields(c), (std::vector<int>{-1, 2, 0, 0, 2, 2}));
    EXPECT_EQ(c.voicing, 0);
    EXPECT_EQ(c.octave, 8);
    EXPECT_EQ(c.fixedName, 1);
    EXPECT_EQ(c.name[14], 0);
    // Chords with the same name but different voicings count as different.
    Chord a = Parsed("Am7"), b = a;
    EXPECT_TRUE(EqualChords(&a, &b));
    b.voicing = 1;
    EXPECT_FALSE(EqualChords(&a, &b));
}

// --- Pitch spelling ---

// Each pitch class in each key: the letter, '#' or 'b' when it is altered, '!' when a sign shows.
TEST(PitchSpelling, EveryPitchClassInEveryKey) {
    // Key 0 has no signature, 1 to 7 add sharps one by one and 8 to 14 add flats. In key 1 the F#
    // carries no mark because the signature gives it, while F natural needs a sign and gets one.
    const char* const kExpected[15] = {
        "C C#! D D#! E F F#! G G#! A A#! B",      // 0
        "C C#! D D#! E F! F# G G#! A A#! B",      // 1
        "C! C# D D#! E F! F# G G#! A A#! B",      // 2
        "C! C# D D#! E F! F# G! G# A A#! B",      // 3
        "C! C# D! D# E F! F# G! G# A A#! B",      // 4
        "C! C# D! D# E F! F# G! G# A! A# B",      // 5
        "C! C# D! D# E! E# F# G! G# A! A# B",     // 6
        "C! C# D! D# E! E# F# G! G# A! A# B!",    // 7
        "C C#! D D#! E F F#! G G#! A Bb B!",      // 8
        "C C#! D Eb E! F F#! G G#! A Bb B!",      // 9
        "C C#! D Eb E! F F#! G Ab A! Bb B!",      // 10
        "C Db D! Eb E! F F#! G Ab A! Bb B!",      // 11
        "C Db D! Eb E! F Gb G! Ab A! Bb B!",      // 12
        "C! Db D! Eb E! F Gb G! Ab A! Bb B!",     // 13
        "C! Db D! Eb Fb F! Gb G! Ab A! Bb B!",    // 14
    };
    for (int16_t key = 0; key < 15; key++) {
        std::string row;
        for (int16_t c = 0; c < 12; c++) {
            // The alteration is both request and answer: 2 asks for the key's own spelling, and
            // the call overwrites it. It has to be set again for each pitch, or the last answer
            // would become the next request.
            int16_t alteration = 2, shown = 2;
            int32_t step = 0;
            EXPECT_TRUE(PitchToStep(key, static_cast<int16_t>(60 + c), &alteration, &shown, &step));
            if (!row.empty()) row += ' ';
            // Steps count white keys, seven to the octave, from the C of pitch 0. Pitch 60 is step
            // 35, and 35 % 7 is 0, the letter C.
            row += "CDEFGAB"[step % 7];
            if (alteration == 1) row += '#';
            if (alteration == 3) row += 'b';
            if (shown != 2) row += '!';
            // SpellPitch takes a pitch class and gives only the letter and alteration; it must
            // agree with PitchToStep, since chord names and notes would otherwise be spelled
            // differently.
            int16_t letter = 0, spelled = 0;
            SpellPitch(c, key, &letter, &spelled);
            EXPECT_EQ(letter, step % 7);
            EXPECT_EQ(spelled, alteration);
        }
        EXPECT_EQ(row, kExpected[key]) << "key " << key;
    }
}

// The step and alteration of any pitch in any key give the same pitch back.
TEST(PitchSpelling, StepsGiveTheirPitchBack) {
    for (int16_t key = 0; key < 15; key++)
        for (int16_t pitch = 0; pitch < 128; pitch++) {
            int16_t alteration = 2, shown = 2;
            int32_t step = 0;
            PitchToStep(key, pitch, &alteration, &shown, &step);
            NoteEvent e{};
            // The alteration found is passed on explicitly, so the sum of step and sign is tested
            // here and not the key's choice.
            StepToPitch(step, alteration, key, &e);
            ASSERT_EQ(e.pitch, pitch) << "key " << key;
        }
}

TEST(PitchSpelling, RequestedSpellings) {
    struct Case {
        int16_t key, pitch, asked;
        bool ok;
        int16_t alteration, shown;
        int32_t step;
    };
    // Codes are 0 natural, 1 sharp, 2 left to the key and 3 flat. Asked for a flat, pitch 59
    // becomes C flat and takes step 35, one above the 34 of a plain B. When a request can't be met
    // the result is false, but the outputs are still written.
    const Case kCases[] = {
        {0, 70, 2, true, 1, 1, 40},   // A#4 by default
        {9, 70, 2, true, 3, 2, 41},   // Bb4 from the key
        {0, 70, 3, true, 3, 3, 41},   // Bb4 asked
        {9, 70, 1, true, 1, 1, 40},   // A#4 asked against the key
        {0, 65, 1, true, 1, 1, 37},   // E#4
        {0, 59, 3, true, 3, 3, 35},   // C flat for the B below: the step of the C above
        {0, 60, 1, true, 1, 1, 34},   // B#3
        {1, 65, 0, true, 0, 0, 38},   // F natural in G
        {0, 61, 0, false, 1, 1, 35},  // no natural C#: the key's spelling
        {0, 0, 1, false, 0, 2, 0},    // a sharp below C0 is refused, not read before the table
        {0, 127, 3, false, 0, 2, 74}, // the letter above G is no white key
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " pitch " << c.pitch << " asked " << c.asked);
        // The sign shown and the step start at values no case expects, so an output left unwritten
        // fails the comparison.
        int16_t alteration = c.asked, shown = 9;
        int32_t step = -1;
        EXPECT_EQ(PitchToStep(c.key, c.pitch, &alteration, &shown, &step), c.ok);
        EXPECT_EQ(alteration, c.alteration);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(step, c.step);
    }
}

TEST(PitchSpelling, StepToPitchFromTheTools) {
    struct Case {
        int32_t step;
        int16_t accidental, key;
        int pitch;
        int code;
    };
    // Step 38 is 5 * 7 + 3, the F at 5 * 12 + 5 = 65, and a sharp makes it 66. Where the sign
    // would land on a white key, as with E sharp or C flat, it is dropped and code 2 leaves the
    // note to the key.
    const Case kCases[] = {
        {38, 1, 0, 66, 1},   // F#4
        {37, 1, 0, 64, 2},   // no E#: E as the key says
        {41, 3, 14, 70, 3},  // Bb in seven flats
        {41, 3, 0, 70, 3},
        {41, 0, 14, 71, 0},  // B natural against seven flats
        {41, 2, 14, 70, 2},
        {28, 3, 0, 48, 2},   // no Cb: C
        {38, 3, 0, 65, 2},   // no Fb
        {0, 3, 14, 0, 2},    // C flat at the bottom stays a pitch
        {38, 7, 1, 66, 2},   // a code beyond flat lets the key decide
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " accidental " << c.accidental << " key " << c.key);
        NoteEvent e{};
        // The low four bits belong to other flags and must survive; the accidental code goes above
        // them.
        e.flags = 0x05;
        StepToPitch(c.step, c.accidental, c.key, &e);
        EXPECT_EQ(e.pitch, c.pitch);
        EXPECT_EQ(e.flags >> kEventAccidentalShift, c.code);
        EXPECT_EQ(e.flags & 0x0F, 0x05);
    }
}

// The fixture turns a whole staff into a string of signs so that a case can be written as notes
// and expected marks side by side.
class ShownAccidental : public testsupport::ScoreTest {
protected:
    // The sign each event of the staff shows, '.' for none, 'n' natural, '#' and 'b'.
    std::string Signs(const std::string& text) {
        Set(text);
        std::string signs;
        const int32_t count = GetEventCount(staff);
        for (int32_t i = 0; i < count; i++) {
            const NoteEvent* e = GetEvents(staff) + i;
            int32_t step = 0;
            int16_t shown = 9;
            // Both the index and the start time of the note are passed, since the search goes back
            // through the events and must know where the measure began.
            GetShownAccidental(staff, e, &step, &shown, static_cast<int16_t>(i), NoteIndexToTime(staff, i));
            signs += shown == 0 ? 'n' : shown == 1 ? '#' : shown == 3 ? 'b' : '.';
        }
        return signs;
    }
};

TEST_F(ShownAccidental, LooksBackOverTheMeasure) {
    struct Case {
        const char* staff;
        const char* signs;
    };
    // The nearest earlier note on the same letter decides. In F#, F, F, F# the second F needs no
    // sign because the first F already cancelled the sharp, and the last F# needs its sharp again.
    const Case kCases[] = {
        {"F#4/96 F4/96 r/192 |", "#n."},
        {"F#4/96 F#4/96 r/192 |", "#.."},
        {"F#4/96 F4/96 F4/96 F#4/96 |", "#n.#"},
        {"F#4/96 F5/96 r/192 |", "#n."},        // the octave is not compared
        {"F#4/96 G4/96 F4/192 |", "#.n"},       // other letters are passed over
        {"F#4/384 | F4/384 |", "#."},           // a new measure starts afresh
        {"F#4/96+ F4/96 r/288 |", "#.."},       // members of the note's own chord do not count
        {"F#4/96+ A4/96 F4/96 r/192 |", "#.n."}, // an earlier chord does
        {"Bb4/96 B4/96 r/192 |", "bn."},
    };
    for (const Case& c : kCases) EXPECT_EQ(Signs(c.staff), c.signs) << c.staff;
}

// --- Voicings ---

TEST(Voicings, InversionsOfTheFiveSlots) {
    struct Case {
        const char* chord;
        int16_t voicing;
        std::vector<int16_t> slots;
    };
    // Root position in octave 4 starts at 4 * 12 = 48 for C, and -1 marks an empty slot. Voicings
    // 1 to 4 start on the third, fifth, seventh and ninth with the tones below moved up: C in
    // voicing 1 is 52, 55, 60. Voicings 5 and 8 give the results of 1 and 4 an octave lower. The
    // ninth keeps the first slot even when the root below it sounds lower.
    const Case kCases[] = {
        {"C", 0, {48, 52, 55, -1, -1}},
        {"C", 1, {52, 55, 60, -1, -1}},
        {"C", 5, {40, 43, 48, -1, -1}},
        {"C", 2, {55, 60, 64, -1, -1}},
        {"C7", 3, {58, 60, 64, 67, -1}},
        {"C9", 8, {50, 48, 52, 55, 58}},
        {"C9", 4, {62, 60, 64, 67, 70}},
        // Missing middle tones leave no pitch behind in the slots after the packed ones.
        {"CSUS7", 3, {58, 60, 67, -1, -1}},
        {"COMIT5", 1, {52, 60, -1, -1, -1}},
        {"C", 3, {48, 52, 55, -1, -1}},  // the seventh it starts on is absent: root position
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.chord << " voicing " << c.voicing);
        Chord chord = Parsed(c.chord);
        chord.voicing = c.voicing;
        int16_t out[5];
        ChordToMidiPitches(&chord, out, true);
        EXPECT_EQ(std::vector<int16_t>(out, out + 5), c.slots);
    }
}

TEST(Voicings, OutOfRangeIsReportedAndChangesNothing) {
    testsupport::ScopedAlertRecorder alerts;
    int16_t p[5] = {48, 52, 55, -1, -1};
    // Called directly, RotateVoicing raises an alert for a number above 8 and leaves the array as
    // it was.
    RotateVoicing(p, 9);
    EXPECT_EQ(std::vector<int16_t>(p, p + 5), (std::vector<int16_t>{48, 52, 55, -1, -1}));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_NE(alerts.alerts()[0].text.find("briconv"), std::string::npos);
    // A voicing read from a file beyond 8 sounds root position.
    Chord c = Parsed("C");
    c.voicing = 127;
    int16_t out[5];
    ChordToMidiPitches(&c, out, true);
    EXPECT_EQ(out[0], 48);
    // The count is still the one alert of the direct call: a bad voicing inside a chord is passed
    // over silently, so a damaged file does not raise a message for each chord.
    EXPECT_EQ(alerts.alerts().size(), 1u);
}

TEST(Voicings, PitchesAndBack) {
    Chord c = Parsed("Ebm7");
    c.octave = 5;
    int16_t list[6];
    // The return value is the number of tones and a -1 follows the last one, so the list needs
    // room for five tones and the end mark. Eb in octave 5 is 5 * 12 + 3 = 63.
    EXPECT_EQ(ChordToPitches(&c, list), 4);
    EXPECT_EQ(std::vector<int16_t>(list, list + 5), (std::vector<int16_t>{63, 66, 70, 73, -1}));
    // An octave beyond what a MIDI pitch holds is kept in range.
    c.octave = 200;
    ChordToPitches(&c, list);
    for (int i = 0; i < 4; i++) EXPECT_LE(list[i], 127);
    Chord none{};
    InitChord(&none);
    // A chord without a root gives no tones, but the end mark is still written so that the list
    // can be walked.
    EXPECT_EQ(ChordToPitches(&none, list), 0);
    EXPECT_EQ(list[0], -1);

    // The tones are semitones above C and go on rising past the octave instead of being folded.
    // From 9 the distances are 3, 7, 10 and 14: minor third, fifth, minor seventh and ninth on A.
    const int16_t tones[5] = {9, 12, 16, 19, 23};
    Chord back{};
    InitChord(&back);
    // The flag is set beforehand to show that an old fixed name does not hide the chord read from
    // the pitches.
    back.fixedName = 1;
    PitchesToChord(tones, 0, &back);
    EXPECT_EQ(Name(back), "Am9");
    const int16_t empty[5] = {-1, -1, -1, -1, -1};
    PitchesToChord(empty, 0, &back);
    EXPECT_EQ(back.root, -1);
    char text[kChordTextSize];
    Chord d = Parsed("C7");
    // Ten semitones above C is pitch class 10. The key passed decides its spelling: key 9, with
    // two flats, gives Bb, and key 0 gives A#.
    ChordToTransposedName(&d, text, 9, 10);
    EXPECT_STREQ(text, "Bb7");
    ChordToTransposedName(&d, text, 0, 10);
    EXPECT_STREQ(text, "A#7");
}

// --- Guitar chords ---

TEST(GuitarChords, MatchesAndTranspositions) {
    // The name is stored beside the parsed fields because a query with a fixed name is compared
    // with the text and an ordinary one with the fields.
    auto entry = [](const char* name, bool movable, bool preferred) {
        GuitarChord g{};
        g.chord = Parsed(name);
        std::strcpy(g.chord.name, name);
        g.movable = movable;
        g.preferred = preferred;
        return g;
    };
    const GuitarChord kMovableC[] = {entry("C", true, false), entry("Am", true, false), entry("C7", true, false)};
    // The first entry fits but is not preferred, and the last two both are. The answer 1 shows
    // that a plain match does not end the search and that the first preferred one does.
    const GuitarChord kPreferred[] = {entry("C", false, false), entry("C", false, true), entry("C", false, true)};
    // For D the E shape moves down two frets and the C shape up two. The distances are equal in
    // size, so the earlier entry stays.
    const GuitarChord kTie[] = {entry("E", true, false), entry("C", true, false)};
    struct Case {
        const char* what;
        const GuitarChord* entries;
        int32_t count;
        const char* query;
        int16_t index, distance;
    };
    // The distance is the query's root minus the entry's, in semitones and with its sign: Bb from
    // C is 10 and not -2. An index of -1 comes with kNoChordDistance.
    const Case kCases[] = {
        {"D from a movable C", kMovableC, 3, "D", 0, 2},
        {"exact", kMovableC, 3, "Am", 1, 0},
        {"no shape", kMovableC, 3, "Cdim", -1, kNoChordDistance},
        {"preferred ends the search", kPreferred, 3, "C", 1, 0},
        {"ties keep the earlier", kTie, 2, "D", 0, -2},
        {"Bb from C, never wrapped", kMovableC, 3, "Bb", 0, 10},
        {"empty dictionary", nullptr, 0, "C", -1, kNoChordDistance},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Chord q = Parsed(c.query);
        int16_t distance = 77;
        EXPECT_EQ(FindGuitarChordIn(c.entries, c.count, &q, &distance), c.index);
        EXPECT_EQ(distance, c.distance);
    }
    // A fixed name matches by name only; no root leaves the distance alone.
    Chord fixed = Parsed("D");
    // The fields say D, which the movable C would match at a distance of 2, but with the flag set
    // only the text Am counts and entry 1 is found.
    fixed.fixedName = 1;
    std::strcpy(fixed.name, "Am");
    int16_t distance = 77;
    EXPECT_EQ(FindGuitarChordIn(kMovableC, 3, &fixed, &distance), 1);
    Chord none{};
    InitChord(&none);
    distance = 77;
    EXPECT_EQ(FindGuitarChordIn(kMovableC, 3, &none, &distance), -1);
    EXPECT_EQ(distance, 77);
}

// --- Recognition ---

TEST(Recognition, NamesTheBestStackOfThirds) {
    // The size is the number of tones in the chords tried, not the number of pitches given.
    struct Case {
        int16_t key, size;
        std::vector<int16_t> pitches;
        const char* text;
        std::vector<int16_t> result;
    };
    // Chords with equal scores follow the first in parentheses, three at most before the dots.
    // With three tones C and Am both fit C, E, G, A, while with four Am7 explains all of them and
    // stands alone. The result holds semitones above C that rise from the root, as PitchesToChord
    // takes them.
    const Case kCases[] = {
        {0, 3, {60, 64, 67}, "C", {0, 4, 7, -1, -1}},
        {0, 4, {60, 64, 67, 71}, "CM7", {0, 4, 7, 11, -1}},
        {0, 3, {69}, "Am", {9, 12, 16, -1, -1}},
        {0, 3, {60, 64, 67, 69}, "C(Am)", {0, 4, 7, -1, -1}},
        {0, 4, {60, 64, 67, 69}, "Am7", {9, 12, 16, 19, -1}},
        {0, 3, {60, 62, 65, 67}, "C(Dm,F,G...)", {0, 4, 7, -1, -1}},
        {9, 3, {58, 62, 65}, "Bb", {10, 14, 17, -1, -1}},
        {0, 5, {55, 59, 62, 65, 69}, "G9", {7, 11, 14, 17, 21}},
        {0, 3, std::vector<int16_t>(100, 61), "??", {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::vector<int16_t> list = c.pitches;
        // The -1 ends the list; the cases themselves hold only the pitches.
        list.push_back(-1);
        char text[64] = "untouched";
        int16_t result[5] = {99, 99, 99, 99, 99};
        EXPECT_EQ(CalculeAccompagnement(c.key, c.size, list.data(), text, sizeof text, result), 0);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(std::vector<int16_t>(result, result + 5), c.result);
    }
    // The output's capacity cuts the text.
    const int16_t four[] = {60, 62, 65, 67, -1};
    char small[6];
    // Five characters and the zero fill the buffer. The result may be null when only the text is
    // wanted.
    CalculeAccompagnement(0, 3, four, small, sizeof small, nullptr);
    EXPECT_STREQ(small, "C(Dm,");
}

TEST(Recognition, ScoresAndTheirLimits) {
    const ChordCandidate major = {0, {0, 4, 7, -1, -1}};
    const int16_t doubled[] = {48, 60, 64, 67, -1};
    // The scores here fit a start of 1000, less 100 for each chord tone missing and 10 for each
    // foreign pitch, plus 1 for each root. Two Cs give 1002.
    EXPECT_EQ(ScoreChordMatch(&major, doubled), 1002);
    // A 0 ends the list just as -1 does: only the first C is read, so two tones are missing and
    // the score is 1000 - 200 + 1 = 801.
    const int16_t zeroEnds[] = {60, 0, 64, 67, -1};
    EXPECT_EQ(ScoreChordMatch(&major, zeroEnds), 801);
    // A list without its end is read no further than the limit.
    std::vector<int16_t> endless(2000, 61);
    EXPECT_EQ(ScoreChordMatch(&major, endless.data()), 700 - 10 * kChordPitchLimit);

    testsupport::ScopedAlertRecorder alerts;
    char text[16] = "untouched";
    int16_t result[5] = {99, 99, 99, 99, 99};
    const int16_t c[] = {60, 64, 67, -1};
    // Sizes 2 and 6 lie just outside the accepted 3 to 5. Each returns -1 and raises one alert,
    // before anything is written to the text or the result.
    for (int16_t size : {2, 6}) EXPECT_EQ(CalculeAccompagnement(0, size, c, text, sizeof text, result), -1);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(result[0], 99);
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_EQ(alerts.alerts()[0].text, "CalculeAccompagnement : Mauvais nombre de note / accord ");
}

// --- The chord-name line ---

class ChordLine : public testsupport::ScoreTest {
protected:
    // Sets up the staff and its chord-line settings, clears the valid flag so that old names are
    // not taken as current, and returns the computed bytes. The string is built with the handle's
    // size because the data contains zero bytes.
    std::string Data(const std::string& text, uint8_t flags, int16_t span, uint8_t notes = 3) {
        Set(text);
        (**staff).chordLineFlags = flags;
        (**staff).chordSpan = span;
        (**staff).chordNotes = notes;
        (**staff).chordNamesValid = 0;
        ComputeChordNames(part, staff);
        Handle h = (**staff).chordLine;
        if (!h) return "none";
        return std::string(*h, static_cast<size_t>(GetHandleSize(h)));
    }
};

TEST_F(ChordLine, DataOfTheSpans) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        const char* staff;
        uint8_t flags;
        int16_t span, notes;
        // The expected bytes are a std::string made from literals with the s suffix, which keeps
        // zeros inside them; a plain literal would end at the first.
        std::string data;
    };
    const std::string none = "\xFF\xFF\x00\x00"s, unmatched = "\xFF\xFF\x27\x0F"s;
    // The names start with a two-byte count of entries, and each name follows its length, so an
    // empty name is a single zero. The count takes in an empty entry after the last span: two
    // measures named C and F give 3. A note held from an earlier span is not counted again, which
    // leaves the second span of the long C empty.
    const Case kCases[] = {
        {"a measure a span", "C4/96 E4/96 G4/96 r/96 | F4/96 A4/96 C5/192 |", 1, 1, 3, "\0\3\1C\1F\0"s},
        {"two spans a measure", "C4/96+ E4/96+ G4/192 F4/96+ A4/96+ C5/192 |", 1, -2, 3, "\0\3\1C\1F\0"s},
        {"a note outlasting its span", "C4/768 | E4/384 |", 1, 1, 3, "\0\4\1C\0\2Em\0"s},
        {"two measures a span", "C4/384 | G4/384 |", 1, 2, 3, "\0\2\1C\0"s},
        {"a span of 0 is one measure", "C4/96 E4/96 G4/192 |", 1, 0, 3, "\0\2\1C\0"s},
        {"notes per chord kept to 3-5", "C4/96 E4/96 G4/96 B4/96 |", 1, 1, 9, "\0\2\3CM7\0"s},
        {"pitch 0 counts with the rest", "0/96 E4/96 A4/192 |", 1, 1, 3, "\0\2\2Am\0"s},
        {"diagrams", "C4/96 E4/96 G4/192 |", 2, 1, 3, "\0\2"s + unmatched + none},
        {"names and diagrams", "C4/96 E4/96 G4/192 |", 3, 1, 3, "\0\2\1C"s + unmatched + "\0"s + none},
    };
    // CalculeAccompagnement raises an alert for a size outside 3 to 5, so an empty recorder shows
    // that the 9 was brought into range before the call.
    testsupport::ScopedAlertRecorder alerts;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Data(c.staff, c.flags, c.span, static_cast<uint8_t>(c.notes)), c.data);
        EXPECT_EQ((**staff).chordNamesValid, 1);
    }
    EXPECT_TRUE(alerts.alerts().empty());
    // The old data goes first so that a line left from the last case can't be mistaken for a new
    // one; with neither flag set no handle is made.
    DisposeChordNames(staff);
    EXPECT_EQ(Data("C4/384 |", 0, 1), "none");
}

TEST_F(ChordLine, SpanTimesAndInvalidation) {
    SetTimeSignature(3, 4);
    (**staff).chordSpan = -3;
    // A negative span divides the measure. In 3/4 a measure is 288 ticks and -3 makes spans of 96,
    // so span 4 is the second of measure 1, at 288 + 96.
    EXPECT_EQ(GetChordSpanTime(part, staff, 4), 288 + 96);
    (**staff).chordSpan = 2;
    EXPECT_EQ(GetChordSpanTime(part, staff, 3), 6 * 288);
    (**staff).chordSpan = 0;
    // A span of 0 counts as one measure, which also keeps it from being used as a divisor or
    // giving every span the same time.
    EXPECT_EQ(GetChordSpanTime(part, staff, 3), 3 * 288);

    Data("C4/288 |", 1, 1);
    ASSERT_NE((**staff).chordLine, nullptr);
    // Invalidation works on the whole part and clears the fingering flag along with that of the
    // names, as both depend on the notes.
    InvalidateChordNames(part);
    EXPECT_EQ((**staff).chordNamesValid, 0);
    EXPECT_EQ((**staff).fingeringValid, 0);
    DisposeChordNames(staff);
    EXPECT_EQ((**staff).chordLine, nullptr);
}

// --- The chord editor's controls ---

TEST(ChordEditor, ControlsAndChord) {
    // The state holds the number of the checked button in each group, counted from 1, with 0 for
    // none. The buttons do not follow the order of the field values: for Am7 the root 5 becomes
    // button 6, the absent ninth button 1 and the plain fifth button 3.
    ChordEditorState s{};
    Chord am7 = Parsed("Am7");
    ChordToEditorState(&am7, &s);
    EXPECT_EQ(std::vector<int>({s.root, s.alteration, s.third, s.fifth, s.seventh, s.ninth}),
              (std::vector<int>{6, 1, 2, 3, 2, 1}));
    EXPECT_FALSE(s.fixedName);
    // Starting from C means that the root, third and seventh of Am7 must really be written by the
    // conversion back.
    Chord back = Parsed("C");
    EditorStateToChord(&s, &back);
    EXPECT_EQ(Fields(back), Fields(am7));

    // Groups with nothing checked: root unchanged, no accidental, fourth, augmented, sixth, sharp.
    const ChordEditorState empty{0, 0, 0, 0, 0, 0, true};
    Chord c = Parsed("Eb");
    // The octave and voicing have no control in the state, so they are given unusual values here
    // to show that the conversion leaves them alone.
    c.octave = 3;
    c.voicing = 2;
    EditorStateToChord(&empty, &c);
    EXPECT_EQ(Fields(c), (std::vector<int>{2, 2, 1, 1, -2, 1}));
    EXPECT_EQ(c.fixedName, 1);
    EXPECT_EQ(c.octave, 3);
    EXPECT_EQ(c.voicing, 2);
}

}  // namespace
