// Staff kinds: the table of callbacks through which a staff behaves by its kind, the geometry shared
// by every kind, and the clef kinds.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// Texts of the staff kinds ('STR#' 1000): their menu items, the tempo staff's name, and the drum
// grid's questions (with the staff's name at their %s).
enum : int16_t {
    kDrumMenuText = 18,
    kClefMenuText = 19,
    kTempoStaffName = 20,
    kDrumGridFitQuestion = 27,
    kDrumGridResolutionQuestion = 28,
    kLyricsMenuText = 128,
    kFrameTextsMenuText = 129,
};
inline constexpr OrvoStringNeed kStaffKindStrings[] = {
    {1000, kDrumMenuText, kTempoStaffName},
    {1000, kDrumGridFitQuestion, kDrumGridResolutionQuestion},
    {1000, kLyricsMenuText, kFrameTextsMenuText},
};

struct MenuInfo;

// The nine callbacks of a staff's kind, filled by the kind's installer. drawHeader may be null
// (kinds without a line-start header); the others are always set.
struct PorteeKind {
    // Symbol metrics, headGlyphWidth and headerWidth from the staff's fontSize and part.
    void (*prepare)(PorteeHandle staff);
    void (*drawBackground)(PorteeHandle staff, const Rect* area, const Rect* clip, int32_t time);
    void (*drawHeader)(PorteeHandle staff, const Rect* area, const Rect* clip, int32_t time, bool withTime);
    // y of an event; *shown gets the accidental to show, with the stem hint (1 down) in its top bit.
    int16_t (*noteToY)(PorteeHandle staff, int32_t time, int16_t index, const NoteEvent* event, uint8_t* shown);
    // Fills the event's pitch for a click; accidentalChoice 99 makes a rest (-1); -2 refuses the point.
    int16_t (*yToNote)(PorteeHandle staff, Point point, int16_t accidentalChoice, NoteEvent* event);
    // Draws the event group at index and returns the index after what it drew (always past index).
    int16_t (*drawNotes)(PorteeHandle staff, int32_t x, const NoteEvent* events, int16_t index, int16_t count,
                         int32_t offset, int16_t measure, int16_t flag);
    void (*measureStart)(PorteeHandle staff, int16_t measure, int32_t x, Point clipTopLeft, bool drawBar);
    void (*addMenuItems)(PorteeHandle staff, MenuInfo** menu);
    // Runs the kind's menu item (1 its first); true when handled.
    bool (*menuCommand)(PorteeHandle staff, int16_t item);
};

enum : int16_t {
    kPorteeTreble = 0,
    kPorteeBass = 1,
    kPorteeDrum = 2,
    kPorteeText = 3,
    kPorteeTempo = 4,
    kPorteeAlto = 5,
    kPorteeTenor = 6,
    kPorteeMetronome = -1,  // generated, hidden and never drawn
};

// Heights: the kind's base height, and the extra height the user gave the staff above it.
int16_t GetPorteeBaseHeight(PorteeHandle staff);
int16_t GetPorteeMinHeight(PorteeHandle staff);
int16_t GetPorteeExtraHeight(PorteeHandle staff);
// height := base + extra, with the reference line placed for the kind.
void SetPorteeHeight(PorteeHandle staff, int16_t extra);

// The width of a clef staff's line-start header showing key (0-14) at the staff's font size.
int16_t GetKeyHeaderWidth(PorteeHandle staff, int16_t key);

void InstallTrebleKind(PorteeHandle staff);
void InstallBassKind(PorteeHandle staff);
void InstallAltoKind(PorteeHandle staff);
void InstallTenorKind(PorteeHandle staff);

// --- Shared by every kind's drawing ---

// lineGap, headWidth, stemLength and the two metrics from fontSize. A size outside 14, 18, 24 and 36
// (from a file) is reported and the staff falls back to 24, so no later division meets a gap of 0.
void SetPorteeSymbolSizes(PorteeHandle staff);
// The music font's number ("Fermina").
int16_t GetMusicFont();
// The pitch tablature entry makes of a string's open pitch and a fret: the fret has no upper bound
// where it is typed, so the sum is kept within 0..127 (a signed-byte pitch must never wrap to a rest).
int8_t TablatureFretPitch(int32_t openPitch, int32_t fret);
// The foreground in palette entry index; black for 0.
void SetPaletteForeColor(uint8_t index);
// The foreground becomes the staff's colour entry (0-4); a palette index of 0 means black.
void SetPorteeColour(PorteeHandle staff, int16_t entry);
// The current port's font, face, mode and size, put back by RestorePortText. Unlike
// OrvoGetTextState it leaves a picture (a printed page) recording what is drawn meanwhile.
struct PortText {
    int16_t font, face, mode, size;
};
PortText SavePortText();
void RestorePortText(const PortText& text);
// An event's own colour (a palette index), or the staff's entry 1 when it has none.
void SetEventColour(PorteeHandle staff, uint8_t colour);
// The y of the staff's reference line in the current port.
int16_t GetPorteeReferenceY(PorteeHandle staff);
// A 22 x 12 frame at (x + 1, y + 1) with n centred in it.
void DrawBoxedNumber(int16_t x, int16_t y, int32_t n);

// --- Clef staves ---

// The y of a diatonic index on a clef staff.
int16_t DiatonicToY(PorteeHandle staff, int32_t diatonic);
int32_t PitchToDiatonic(int32_t pitch);
// The clef and the key's accidentals from x; the x after them.
int16_t DrawClefAndKey(PorteeHandle staff, int16_t key, int16_t x, int16_t spacing);
int16_t DrawTimeSignature(PorteeHandle staff, int16_t x, int16_t numerator, int16_t denominator);

// area := rect, with the height it gives above the kind's base as the extra height.
void SetPorteeRect(PorteeHandle staff, const Rect* rect);
// A bounded copy of name.
void SetPorteeName(PorteeHandle staff, const char* name);
// The name in font 3 size 9, broken at spaces into the lines that fit the header column, from the
// top of the area; nothing on a staff without instrument.
void DrawPorteeName(PorteeHandle staff);
// The rectangle (in the staff's coordinates) the notes between t1 and t2 cover.
void GetPorteeNotesRect(PorteeHandle staff, int32_t t1, int32_t t2, Rect* rect);
