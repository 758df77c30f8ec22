// Chord recognition, the chord-name line of a pitched staff and the chord editor. The line's data
// (a handle of bytes, big-endian: a 16-bit span count, then per span its name and guitar chord) is
// copied with DuplicateHandle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

struct Chord;

enum : int16_t {
    kChordDialogId = 1039,
    kChordHelpTopic = 16,
    kChordLineNames = 1,     // chordLineFlags: names shown
    kChordLineDiagrams = 2,  // small guitar diagrams shown
    kMaxSpanPitches = 100,   // pitches a span collects; the later ones are ignored
};
// Pitches a recognition reads at most, whatever the list's end.
inline constexpr int32_t kChordPitchLimit = 1024;
inline constexpr OrvoResourceNeed kChordDialogNeeds[] = {
    {FourCC("DLOG"), kChordDialogId, 20, nullptr, 0},
    {FourCC("DITL"), kChordDialogId, 0,
     "bbrrrrrrrrrrrrrrrrrrrrrrrrrrce????sssssss???????????????????????????", 0},
};

// A candidate of recognition: its score, then the pitch classes of root, third, fifth, seventh and
// ninth (-1 absent).
struct ChordCandidate {
    int16_t score;
    int16_t tones[5];
};

// 1000 - 100 x the tones no pitch matched - 10 x the pitches matching no tone + the pitches on the
// root. The list ends at its first value that is not positive.
int16_t ScoreChordMatch(const ChordCandidate* candidate, const int16_t* pitches);
// The chord of pitches in key among the stacked thirds on the scale's degrees, of 3 to chordSize
// tones: text (capacity bytes, may be null) its name with up to three tied alternatives ("??"
// when nothing matched), result (may be null) its five tones made ascending (all -1 for "??").
// A chordSize outside 3-5 is said in an alert and gives -1, the outputs untouched; else 0.
int16_t CalculeAccompagnement(int16_t key, int16_t chordSize, const int16_t* pitches, char* text, size_t capacity,
                              int16_t result[5]);

// The chord-line data of a staff whose line is on and whose names are stale.
void ComputeChordNames(PartHandle part, PorteeHandle staff);
// The start of span n in ticks (a span of 0 read from a file counts as 1 measure).
int32_t GetChordSpanTime(PartHandle part, PorteeHandle staff, int32_t n);
// Frees the staff's chord-line data and clears the handle.
void DisposeChordNames(PorteeHandle staff);
// The notes changed: the grid row is refreshed and every staff's chord names and fingering are
// computed again when next drawn.
void InvalidateChordNames(PartHandle part);
// Draws the chord-name line above staff for t1..t2 (music from x0), or with hitMode finds the
// name under point: true, *rect its rectangle and pitches (6 entries) its chord's pitches.
bool DrawChordLine(bool hitMode, PartHandle part, PorteeHandle staff, int32_t x0, int32_t t1, int32_t t2, Point point,
                   int16_t pitches[6], Rect* rect);
// Puts the chord line into the rendering pass's staff-object hooks, keeping the other slots.
void InstallChordLineHooks();

// --- The chord editor ---

// The item checked in each group of the dialog (0 none) and the check box.
struct ChordEditorState {
    int16_t root, alteration, third, fifth, seventh, ninth;
    bool fixedName;
};
void ChordToEditorState(const Chord* chord, ChordEditorState* state);
// A group with nothing checked gives: root unchanged, alteration none, third fourth, fifth
// augmented, seventh sixth, ninth sharp.
void EditorStateToChord(const ChordEditorState* state, Chord* chord);
// Dialog 1039 on chord; true when closed with OK (Cancel restores the chord as it was).
bool EditChord(Chord* chord);
