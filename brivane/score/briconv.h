// Chord symbols and pitch spelling: the chord record, its pitches and inversions, chord names read
// and built, and the staff step, letter and accidental a pitch takes in each of the 15 keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

// A chord symbol, copied by value (grid slots, chord diagrams, the guitar chord dictionary).
struct Chord {
    char name[15];       // shown as it stands when fixedName is set; "..." in a new chord
    int8_t root;         // letter 0-6 (C..B) of the root; -1 no chord
    int16_t alteration;  // 1 sharp, 2 none, 3 flat
    int16_t third;       // offset from a major third: -1 minor, 0 major, 1 sus4, 2 absent
    int16_t seventh;     // offset from a major seventh: -2 sixth, -1 minor, 0 major, 2 absent
    int16_t fifth;       // offset from a perfect fifth: -1 diminished, 0, 1 augmented, 2 omitted
    int16_t ninth;       // offset from a ninth: -1 flat, 0, 1 sharp, 2 absent
    uint8_t fixedName;   // entered as text: automatic detection leaves it alone
    uint8_t pad;
    int16_t octave;      // octave of the root for sounding (4)
    int16_t voicing;     // inversion 0-8
};
static_assert(sizeof(Chord) == 32, "the chord symbol is 32 bytes");

struct GuitarChord;
struct NoteEvent;

enum : int16_t {
    kSyllableNoteNamesId = 1020,  // 'STR#' Do Ré Mi ...
    kLetterNoteNamesId = 1021,    // 'STR#' C D E ...
    kChordNameMax = 14,           // characters a chord's own name field holds
    kNoChordDistance = 9999,      // FindGuitarChord found nothing
};
// Room for any built name: a 3-letter root, its sign, "Sus", "Add+9", "Omit5" and "Sus4" make 21.
inline constexpr size_t kChordTextSize = 24;
inline constexpr OrvoStringNeed kBriconvStrings[] = {
    {kSyllableNoteNamesId, 1, 7},
    {kLetterNoteNamesId, 1, 7},
};

// No chord: name "...", root -1, no alteration, major third, no seventh, perfect fifth, no ninth,
// root position. fixedName and octave are left as they are.
void InitChord(Chord* chord);
// Every field but the pads equal, the names as text.
bool EqualChords(const Chord* a, const Chord* b);
// Brings a chord read from outside into the ranges every routine here indexes by: a field out of
// range becomes the empty chord's value, the octave stays 0-8 and the name is terminated.
void SanitizeChord(Chord* chord);

// --- Chord and pitches ---

// The root at octave x 12, then each present third, fifth, seventh and ninth, ended by -1 (at
// most 6 entries, the end included); a chord without a root gives only the -1. Returns the count.
int16_t ChordToPitches(const Chord* chord, int16_t out[6]);
// Five fixed slots (root from 48, third, fifth, seventh, ninth; -1 absent); with applyVoicing the
// chord's inversion is applied when the tone it starts on is present.
void ChordToMidiPitches(const Chord* chord, int16_t out[5], bool applyVoicing);
// Inversion n (1-4 from the third, fifth, seventh or ninth; 5-8 the same an octave lower): the
// present pitches re-listed from slot n upwards, each wrap an octave higher, packed from slot 0 and
// the slots after them set to -1. Outside 0-8: internal error briconv 1, nothing changed.
void RotateVoicing(int16_t pitches[5], int16_t n);
// Slot 0 the root, spelled in key; the others the intervals (negative slots absent). A negative
// slot 0 gives no chord. fixedName is cleared; name, octave and voicing are kept.
void PitchesToChord(const int16_t pitches[5], int16_t key, Chord* chord);
// text of kChordTextSize bytes.
void PitchesToChordName(const int16_t pitches[5], int16_t key, char* text);
// The name of the chord moved by semitones, spelled in key.
void ChordToTransposedName(const Chord* chord, char* text, int16_t key, int16_t semitones);
// The dictionary entry for the pitches read in key 0 (see FindGuitarChord).
int16_t PitchesToGuitarChord(const int16_t pitches[5], int16_t* distance);
// The dictionary entry matching chord, or -1; *distance the transposition in semitones (0 exact,
// kNoChordDistance none). A chord without a root gives -1 and leaves *distance alone.
int16_t FindGuitarChord(const Chord* chord, int16_t* distance);
// The same search over count entries.
int16_t FindGuitarChordIn(const GuitarChord* entries, int32_t count, const Chord* chord, int16_t* distance);

// --- Chord names ---

// The intervals of a typed name ("Am7", "Sol#m", "Cdim7"); false and root -1 when it starts with
// no note name. name, fixedName and voicing are kept; octave becomes 4.
bool ParseChordName(const char* text, Chord* chord);
// The display name into text of capacity bytes (kChordTextSize holds any), cut to fit.
void BuildChordName(const Chord* chord, char* text, size_t capacity);
// The chord's own name field from BuildChordName, cut at kChordNameMax characters.
void SetChordName(Chord* chord);
// Both note-name tables from the naming preference (syllables or letters).
void LoadChordNoteNames();
// The names of C..B (at most 3 characters each) become the current ones; an empty or missing
// name keeps the one it replaces.
void SetChordNoteNames(const char* const names[7]);
// The first letter whose upper-cased name begins upper (already upper-cased); -1 when none.
int16_t FindNoteName(const char* upper);
// The current name of letter 0-6 into text (4 bytes); empty outside.
void GetNoteName(int16_t letter, char* text);
// In place, for comparing names: a-z upper-cased, and e acute, grave and circumflex in both the
// Macintosh and the DOS character sets folded to E. Returns text.
char* FoldChordText(char* text);

// --- Pitch spelling ---

// Keys 0 C, 1-7 sharps, 8-14 flats; alterations 0 natural, 1 sharp, 2 none (the key decides),
// 3 flat. Spells pitch in key: *alteration in gives the spelling asked (2 none), out the one used
// (0, 1 or 3); *shown the sign to draw against the key (2 none); *step octave x 7 + letter. False
// when the spelling asked was impossible (the key's own spelling is used then).
bool PitchToStep(int16_t key, int16_t pitch, int16_t* alteration, int16_t* shown, int32_t* step);
// The letter (0-6) and alteration (0, 1 or 3) a pitch class takes in key, with nothing asked.
void SpellPitch(int16_t pitchClass, int16_t key, int16_t* letter, int16_t* alteration);
// A note's pitch and accidental nibble from a staff step, the tools' accidental and the key. A
// sharp on E or B and a flat on C or F become 2: the key decides.
void StepToPitch(int32_t step, int16_t accidental, int16_t key, NoteEvent* note);
// The sign note (event index of staff, starting at time) shows, given the earlier notes of its
// measure, and its step. An index of 0, or a staff without part, looks back at nothing.
void GetShownAccidental(PorteeHandle staff, const NoteEvent* note, int32_t* step, int16_t* shown, int16_t index,
                        int32_t time);
