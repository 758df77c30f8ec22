// The guitar chord dictionary: one program-wide list of chord shapes for a six-string guitar, kept
// in one relocatable handle. Its file, ACCGUIT.DAT, is read and written by guitarchordfile.
#pragma once

#include <cstdint>

#include "briconv.h"
#include "toolbox/MacTypes.h"

enum : int16_t {
    kGuitarStrings = 6,
    kGuitarChordRows = 5,  // frets shown on the grid
};

struct GuitarChordDot {
    uint8_t row;          // 0-4 from the base fret
    uint8_t firstString;  // 0 low E to 5 high E; a barre when the two differ
    uint8_t lastString;
};

struct GuitarChord {
    Chord chord;
    char marks[kGuitarStrings];  // per string, drawn above it; 'X' or 'x': not played
    uint8_t baseFret;            // fret of the first row, at least 1
    uint8_t preferred;           // an exact match ends the search
    uint8_t movable;             // may be matched by transposition
    uint8_t dotCount;
    Handle dots;                 // dotCount GuitarChordDots, owned
};

// Open-string pitches, string 0 (low E) to 5.
extern const int16_t kGuitarTuning[kGuitarStrings];

int32_t GetGuitarChordCount();
// Entry n, or nullptr outside the dictionary. Valid until the dictionary next grows or shrinks.
GuitarChord* GetGuitarChord(int32_t n);
// The entries as one block (nullptr when empty), for searches that allocate nothing.
const GuitarChord* GetGuitarChordEntries();
int16_t GetCurrentGuitarChord();
// Clamped to the dictionary.
void SetCurrentGuitarChord(int16_t n);
bool AreGuitarChordsModified();
void SetGuitarChordsModified(bool modified);

// Takes the entry and its dots; false (the dots disposed) when there is no memory.
bool AppendGuitarChord(const GuitarChord& entry);
// A C major shape without dots at base fret 1, appended; its index, or -1 without memory.
int16_t NewGuitarChord();
void DeleteGuitarChord(int16_t n);
void DisposeGuitarChords();
// By root letter, then by name from its third character; the current entry follows its place.
void SortGuitarChords();
// Entry n copied with a dots handle of its own (false without memory).
bool CopyGuitarChord(const GuitarChord& from, GuitarChord* to);

// -1 not played; otherwise the base fret plus the highest row covering the string, 0 when open.
int16_t GetGuitarChordFretOf(const GuitarChord& entry, int16_t string);
int16_t GetGuitarChordFret(int16_t string);
// The sounding pitches of entry n moved by transposition frets, low string first; -1 ends the list.
void GetGuitarChordPitches(int32_t n, int16_t transposition, int16_t out[kGuitarStrings + 1]);

// Each name beginning with a note name of the other naming gets the current naming's name for
// that note, the rest kept.
void RespellGuitarChordNames(bool fromLetters);

// The grid of entry (five frets from the top, six strings) and its dots in rect, erased white and
// framed; colours are palette indexes (dots in the grid colour when dotColour is 0).
void DrawChordDiagram(const Rect* rect, int16_t stringStep, int16_t fretStep, const GuitarChord* entry,
                      int16_t gridColour, int16_t dotColour);
// The rectangle of a dot on a grid drawn at rect.
Rect GuitarDotRect(const Rect* rect, int16_t stringStep, int16_t fretStep, const GuitarChordDot& dot);

// A dot appended to the entry; false (the entry unchanged) without memory or out of the grid.
bool AddGuitarChordDot(GuitarChord* entry, GuitarChordDot dot);
void RemoveGuitarChordDot(GuitarChord* entry, int32_t n);
