// Note drawing on clef staves: durations split into writable pieces, heads, rests, ledger lines,
// accidentals, dots, ties, stems, flags, beams and tuplet marks in the music font.
#pragma once

#include <cstdint>

#include "host/fonts/FerminaGlyphs.h"
#include "scorefwd.h"

struct NoteEvent;

// The writable piece of a duration: room is the time left to the next bar line. fitsBar tells
// whether the piece reaches the bar line; headValue is the head (or rest) value, 3/2 of a plain
// one when dotted; flagCount -1 means no stem. Always at least 1 tick.
struct DurationPiece {
    int32_t duration;
    bool fitsBar;
    int16_t tuplet;
    int32_t headValue;
    int16_t flagCount;
};
DurationPiece SplitDuration(int32_t room, int32_t remaining, bool isRest);

// The drawNotes callback of the clef kinds.
int16_t DrawClefNotes(PorteeHandle staff, int32_t x, const NoteEvent* events, int16_t index, int16_t count,
                      int32_t offset, int16_t measure, int16_t flag);
void DrawNoteHead(PorteeHandle staff, int16_t x, int16_t y, int32_t headValue, uint8_t accidental, int16_t flag,
                  bool isRest);
void DrawTie(PorteeHandle staff, int16_t x1, int16_t x2, int16_t y);
void DrawTupletMark(int16_t x, int16_t y, int16_t tuplet);
