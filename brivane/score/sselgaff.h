// Tablature of a pitched staff: the strings and fingering settings, the automatic fingering, the
// drawing under the staff and the .GAF string-set files.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct NoteEvent;

// The 72-byte record in its field order; the fingering is a native handle here, and the score file
// writes the record field by field (scorerecords.h).
struct Tablature {
    int16_t top;        // y of the first string line (set when drawn)
    int16_t height;     // (strings + 2) x (textSize + 1)
    Handle fingering;   // one 16-bit entry per note event: string x 256 + fret; 254 rest; -1 none
    int16_t spare;
    int16_t kind;       // 0 guitar, 1 bass, 2 custom string set, -1 none
    int16_t strings;    // at most 16
    int16_t frets;
    int16_t openPitches[16];
    int16_t handSpan;
    int16_t moveCost;
    int16_t openStringCost;
    int16_t stringCost;
    int16_t window;
    uint8_t letRing;
    uint8_t pad;
    int16_t textSize;
    int16_t face;
    uint8_t lineColour;
    uint8_t numberColour;
    uint8_t option;     // bit 0: the rhythm is shown (stems on the tablature)
};

enum : int16_t {
    kTabNone = -1,
    kTabGuitar = 0,
    kTabBass = 1,
    kTabCustom = 2,
};

inline constexpr int16_t kTabMaxStrings = 16;
// A fret below 128, so that a fret with the chord mark never reads as the impossible code 255.
inline constexpr int16_t kTabMaxFrets = 127;
inline constexpr int16_t kTabMaxWindow = 128;
// Fingering entries besides string x 256 + fret.
inline constexpr int16_t kTabRestEntry = 254;
inline constexpr int16_t kTabNoEntry = -1;

// Gives the staff a cleared tablature when it has none; false when out of memory.
bool NewTablature(PorteeHandle staff);
// Frees the staff's tablature and its fingering.
void DisposeTablature(PorteeHandle staff);
// A copy of the record and its fingering; null when none or when either copy fails.
Handle DuplicateTablature(PorteeHandle staff);
// The staff's record, or null when it has none (or a handle too small to hold one).
Tablature* GetTablature(PorteeHandle staff);
// Frees the fingering and marks it out of date, so the next drawing computes it again.
void ClearTabFingering(PorteeHandle staff);

// A record as the tablature dialog starts it: the guitar, the default costs, size 10, bold and
// shadow; no fingering.
void InitTablature(Tablature* t);
// The strings and frets of the guitar or the bass; other kinds are left as they are.
void SetTabPreset(Tablature* t, int16_t kind);
// Brings every value the search and the drawing size their work by within its range (strings 0-16,
// frets 1-127, pitches 0-127, costs -100..200, hand span 1-8, window 2-128, text size 1-72);
// false when the kind is not one of the four.
bool CheckTablature(Tablature* t);
// (strings + 2) x (text size + 1), stored as the record's height.
int16_t GetTabHeight(Tablature* t);

// --- Fingering ---

// Where one window's search starts and ends: the string of the note before (-1 none), the frets
// the hand covers, and the strings the chord being played already holds.
struct TabHandState {
    int16_t previous = -1;
    int16_t low = 0;
    int16_t high = 0;
    uint16_t used = 0;
};
// One window of at most kTabMaxWindow notes (pitch >= 0) fingered from state: out gets
// string x 256 + fret for each and state the end state; false, out and state untouched, when no
// complete assignment was found. aborted (may be null) is set when the user asked to stop.
bool FingerTabWindow(const Tablature& t, const NoteEvent* notes, int32_t n, TabHandState* state, int16_t* out,
                     bool* aborted);
// The staff's fingering, when it has a tablature and its fingering is out of date.
void ComputeTabFingering(PorteeHandle staff);

// --- Drawing ---

// The string lines under the staff, their first at y + text size + 1 (stored as top), and the
// letters T, A, B at rect's left.
void DrawTabLines(Tablature* t, const Rect* rect, int16_t y);
void DrawTabBarLine(const Tablature* t, int16_t x);
// The fret of event index (its fingering entry), its rest glyph, or '?' when it has none.
void DrawTabNote(const Tablature* t, int16_t x, int32_t index, const NoteEvent* event);
// With the rhythm shown: stems up from the rows of events from to to, joined runs beamed.
void DrawTabStems(PorteeHandle staff, int32_t x, int16_t from, int16_t to);
// The string row under v: 0 from the top line, -1 above the tablature, -2 beyond the last string.
int16_t TabStringAt(const Tablature* t, int16_t v);

// Fills the rendering pass's tablature slots; currentFret gives the fret that note entry on a
// string adds to its open pitch.
void InstallTablatureHooks(int16_t (*currentFret)());
int16_t GetTabEntryFret();

// --- .GAF string sets: frets, string count, one open pitch per string, big-endian ---

// From the open data file: false, t untouched, unless 1-16 strings of pitch 0-127, frets 1-127 and
// nothing after them.
bool ReadStringSet(Tablature* t);
bool WriteStringSet(const Tablature& t);
// The file name of the current folder, written through the data-file layer's durable save.
bool LoadStringSetFile(const char* name, Tablature* t);
bool SaveStringSetFile(const char* name, const Tablature& t);
