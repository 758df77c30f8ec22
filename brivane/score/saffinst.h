// The staff rendering pass: one staff drawn between two times, background, header, name, notes and
// measure starts, with what the other notation objects add drawn through their hooks.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// What other parts of the notation draw on a staff. Each slot may be null (nothing drawn); the
// modules that own them install them. t1 and t2 are the times drawn, x0 the x where the music
// begins, xs the x of t1.
struct PorteeObjectHooks {
    // The tablature's fingering brought up to date for the range, before the notes.
    void (*computeFingering)(PorteeHandle staff, int32_t t1, int32_t t2);
    // Graphic objects, drawn under the notes when objectsShown.
    void (*drawGraphics)(PorteeHandle staff, int32_t t1, int32_t t2);
    // After each drawNotes call on a staff with tablature: its stems and the frets of the events
    // from `from` up to `to`.
    void (*drawTablatureNotes)(PorteeHandle staff, int32_t x, int16_t from, int16_t to);
    // At each measure start, the tablature's bar line.
    void (*drawTablatureBar)(PorteeHandle staff, int16_t measure, int32_t x);
    // Text objects and lyrics, then chord diagrams, when objectsShown.
    void (*drawTexts)(PorteeHandle staff, int32_t t1, int32_t t2);
    void (*drawDiagrams)(PorteeHandle staff, int32_t t1, int32_t t2);
    // The chord-name line above the staff.
    void (*drawChordLine)(PorteeHandle staff, int32_t x0, int32_t t1, int32_t t2);
};
// Installs hooks (a null pointer clears them all).
void SetPorteeObjectHooks(const PorteeObjectHooks* hooks);
// The hooks in place, so a module can fill its own slot and keep the others.
void GetPorteeObjectHooks(PorteeObjectHooks* hooks);

// Draws staff inside clip (its area when null) for the times t1 to t2; returns its height. withTime
// asks for the time signature in the header and a bar line at the first measure start drawn.
int16_t DrawPorteeRange(PorteeHandle staff, const Rect* clip, int32_t t1, int32_t t2, bool withTime);

// The velocity curve of a staff in velocityMode over the band area moved down by dy: one point per
// event group from the event sounding before t1, at velocity x band height / 128 above its bottom.
void DrawVelocityCurve(PartHandle part, PorteeHandle staff, const Rect* area, int16_t dy, int32_t t1);

// A small chart of entry n of the guitar chord dictionary moved by transposition frets, in rect:
// the grid, the dots, the first fret or the nut, the string marks and, withName, the chord's name
// under it; colours are palette indexes (0 black). -1 draws nothing; another index beyond the
// dictionary is internal error saffinst 1.
void DrawGuitarChord(int16_t n, int16_t transposition, const Rect* rect, bool withName, uint8_t lineColour,
                     uint8_t dotColour, uint8_t textColour);
