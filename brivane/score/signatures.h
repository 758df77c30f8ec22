// Key and time signature changes of a part: a short list sorted by measure, at most one change per
// measure, each at the start of its measure. The measure table asks here for the signature in force
// at each measure and for the room a change needs at the measure's start.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// The message after a time change moved the hits of drum staves ('STR#' 1000).
enum : int16_t { kDrumStavesChangedText = 29 };
inline constexpr OrvoStringNeed kSignatureStrings[] = {{1000, kDrumStavesChangedText, kDrumStavesChangedText}};

struct SignatureChange {
    int16_t measure;
    int16_t key;          // new key 0-14; -1 when the key does not change here
    int16_t keyWidth;     // pixels reserved at the measure start (computed)
    int16_t length;       // numerator x 384 / denominator (computed); 0 when the time does not change
    int16_t numerator;
    int16_t denominator;
};

enum : int16_t {
    kKeyCount = 15,  // 0 C, 1-7 sharps, 8-14 one to seven flats
    kLastKey = kKeyCount - 1,
    kNoKeyChange = -1,
};

// --- Walks ---

// The signature in force at measure m: the part's initial key, length and time, then every change
// at or before m in order (a nonzero length replaces the time, a key of 0-14 the key). Returns the
// length; any of the outputs may be null. The measure table keeps a damaged time from dividing by 0.
int16_t GetTimeSignatureAt(PartHandle part, int16_t m, int16_t* key, int16_t* numerator, int16_t* denominator);
int16_t GetKeyAt(PartHandle part, int16_t m);
int16_t GetKeyAtStart(PartHandle part);
// The index of the change at measure m, or of the first at or after it; -1 when none.
int16_t FindSignatureChange(PartHandle part, int16_t m);
int16_t FindSignatureChangeFrom(PartHandle part, int16_t m);
// keyWidth of the change at measure m; 0 when none.
int16_t GetSignatureHeaderWidth(PartHandle part, int16_t m);
// Measure of the last change; 0 when none.
int16_t GetLastSignatureMeasure(PartHandle part);
// The largest keyWidth of the part's changes; 0 when none.
int16_t GetMaxKeyWidth(PartHandle part);

// --- Edits ---

// The length of a measure of numerator / denominator in ticks: 0 for a denominator of 0 (the time
// does not change), -1 when no measure can have that time (a count of 0 or less, or a measure
// shorter than a tick or longer than 32767 ticks).
int32_t TimeSignatureLength(int16_t numerator, int16_t denominator);
// The change at measure m takes key (or kNoKeyChange) and the time (denominator 0: none), the list
// being made or grown as needed; then the list is brought up to date. Its index, or -1 when the
// values cannot be a signature, the measure lies outside the part's limit or memory runs out (the
// list then keeps its former contents).
int16_t SetSignatureChange(PartHandle part, int16_t m, int16_t key, int16_t numerator, int16_t denominator);
void RemoveSignatureChange(PartHandle part, int16_t i);
// Sorts the list by measure and recomputes every change's keyWidth (over the shown staves) and
// length; keys and times no signature can have are dropped from their change. Then the left margin.
void UpdateSignatureChanges(PartHandle part);
// Drops the keys no signature can have and sets each length from its time (0 for a time no
// signature can have); the stored key widths stay as they are.
void CleanSignatureChanges(PartHandle part);
// Changes at measure m or later move n measures on; a deletion removes the changes of measures
// m..m+n-1 and moves the later ones n back.
void InsertMeasuresInSignatures(PartHandle part, int16_t m, int16_t n);
void DeleteMeasuresInSignatures(PartHandle part, int16_t m, int16_t n);
// The part's own time signature; false, changing nothing, when no measure can have that time.
bool SetPartTimeSignature(PartHandle part, int16_t numerator, int16_t denominator);
// The part's own key (0-14), the selection staying on its music; false for another value.
bool SetInitialKey(PartHandle part, int16_t key);

void DisposeSignatureChanges(PartHandle part);
// Forgets the list without freeing it (it was handed to another part).
void ClearSignatureChanges(PartHandle part);
// A copy of the list's handle; null when none or out of memory.
Handle DuplicateSignatureChanges(PartHandle part);

// --- In the score window ---

// The change whose header lies under window x h in the current part; -1 when none.
int16_t FindSignatureChangeAt(const Document* doc, int32_t h);
// The key in force at the time under window x h.
int16_t GetKeyAtWindowX(const Document* doc, int32_t h);

// --- The key and time command ---

// What the key and time dialog makes of its two numbers.
enum KeyTimeCheck : int16_t {
    kKeyTimeOk,
    kKeyTimeBadNumerator,    // outside 2 to 16: the field is selected again
    kKeyTimeBadDenominator,  // outside 1 to 16
    kKeyTimeInexact,         // the whole note does not divide exactly: the user is asked
};
KeyTimeCheck CheckKeyTimeFields(int16_t numerator, int16_t denominator);

enum : int16_t {
    kTransposeNone = 0,
    kTransposeUp = 1,
    kTransposeDown = 2,
};
// Semitones from key `from` to key `to` in that direction: 0 to 11 up, -11 to 0 down, 0 between
// keys of the same tonic or for kTransposeNone.
int16_t KeyChangeInterval(int16_t from, int16_t to, int16_t mode);

// The music of the current part from measure m up to the next change of key moves by the interval
// from the key in force at m to newKey, in the direction of mode (before the change is stored):
// the notes of the clef staves, kept within 0-127 by whole octaves, and the chord grid.
void TransposeForKeyChange(Document* doc, int16_t newKey, int16_t mode, int16_t m);
// After a change of time: the measures laid out again, each drum staff moved to a grid its hits
// still fall on (the user is told when one moved), and every staff's bar-filling rests fitted to
// the new bar lines.
void RebuildAfterSignatureChange(Document* doc);
// The key and time command once its dialog has answered: the undo copy, the transposition, the
// change at measure m and what follows from it. False, changing nothing, when the values cannot be a
// key and time (the dialog's own checks are CheckKeyTimeFields), or when the change cannot be
// stored (what was done can be undone).
bool ApplyKeyTimeChange(Document* doc, int16_t m, int16_t key, int16_t mode, int16_t numerator, int16_t denominator);

// --- The key and time dialog ---

// The key control runs from seven flats on the left through C to seven sharps on the right.
int16_t KeyAtPosition(int16_t position);
// The position of a key; C for anything that is not a key.
int16_t PositionOfKey(int16_t key);
// Offers the key, the numerator and the denominator; on OK (true) they take what the user chose and
// mode the transposition (kTransposeNone, Up or Down). Cancel changes nothing.
bool AskKeyAndTime(int16_t* key, int16_t* mode, int16_t* numerator, int16_t* denominator);
// The key and time command at the measure under window point h: the dialog offers the signature
// in force there; OK applies the change (ApplyKeyTimeChange). False when nothing changed.
bool DoKeyTimeChange(Document* doc, Point point);

constexpr int16_t kKeyTimeDialogId = 1004;
constexpr int16_t kKeyNamesId = 1091;
inline constexpr OrvoResourceNeed kKeyTimeDialogNeeds[] = {
    {FourCC("DLOG"), kKeyTimeDialogId, 20, nullptr, 0},
    {FourCC("DITL"), kKeyTimeDialogId, 0, "bbuurrree", 0},
    {FourCC("STR#"), kKeyNamesId, 0, nullptr, 15},
};
