// The music-symbol font "Fermina": every character code the notation, the palettes and the dialogs
// draw, the outline each one is made from (a glyph of Emmentaler, the music font of the system's
// fonts package) or the shape drawn in its place, and where its ink lies relative to the pen. The
// bitmap strikes (tools/fontgen) and the outline font used for printing both follow this table, so
// that a symbol lands in the same place on screen and on paper.
//
// Distances are sums of staff gaps g, head widths hw, stem lengths and pixels, with the staff metrics
// of the strike's size (kFerminaSizes). Rows are pixel rows relative to the pen: -1 is the row just
// above the baseline, 0 the first row below it. How the callers place the pen:
//  - heads, rests, dots, flags and key-signature accidentals: (x, y + 1), y the staff position, so
//    their reference row is -1; flags are drawn from the head they start at, the stem down at x and
//    the stem up at x + hw; further flag segments stacked metricB apart;
//  - clefs and the four bar-line marks: (x, bottom staff line), which is row 0;
//  - time-signature digits: centred on the pen's row;
//  - signs and volta brackets 6 gaps above the bottom line, standing on the pen.
#pragma once

#include <cstdint>

// The character codes, by what they draw; the notation draws nothing else in this font. The digits
// are the text digits, so a number drawn as text comes out in time-signature figures.
enum FerminaCode : uint8_t {
    kFerminaWholeHead = 119,
    kFerminaHalfHead = 250,
    kFerminaFilledHead = 246,
    kFerminaSharp = 35,
    kFerminaFlat = 98,
    kFerminaNatural = 110,
    kFerminaTrebleClef = 38,
    kFerminaBassClef = 63,
    kFerminaCClef = 66,
    kFerminaZero = '0',
    kFerminaOne,
    kFerminaTwo,
    kFerminaThree,
    kFerminaFour,
    kFerminaFive,
    kFerminaSix,
    kFerminaSeven,
    kFerminaEight,
    kFerminaNine,
    kFerminaDot = '.',
    kFerminaFlagDown1 = 74,  // one and two flags on a stem down
    kFerminaFlagDown2 = 75,
    kFerminaFlagSegmentDown = 240,  // one flag of a stack of three or four
    kFerminaFlagUp1 = 106,
    kFerminaFlagUp2 = 107,
    kFerminaFlagSegmentUp = 251,  // its width is every staff's headGlyphWidth
    kFerminaRest384 = 183,  // rests by their value in ticks
    kFerminaRest192 = 238,
    kFerminaRest96 = 206,
    kFerminaRest48 = 228,
    kFerminaRest24 = 197,
    kFerminaRest12 = 168,
    kFerminaRest6 = 244,
    kFerminaTupletThree = 163,
    kFerminaSign = 222,
    kFerminaCoda = 37,  // the jump to the sign
    kFerminaHalfNote = 104,  // notes with stem and flags, for palettes and dialogs
    kFerminaQuarterNote = 113,
    kFerminaEighthNote = 101,
    kFerminaSixteenthNote = 120,
    kFerminaThirtySecondNote = 114,
    kFerminaSixtyFourthNote = 198,
    kFerminaStartMark = 210,
    kFerminaEndMark = 211,
    kFerminaRepeatStart = 93,
    kFerminaRepeatEnd = 125,
    kFerminaVoltaStart = 31,
    kFerminaVoltaEnd = 30,
    kFerminaNoteMark = 60,
    kFerminaTextTool = 127,
    kFerminaDiagramTool = 116,
    kFerminaGraphicTool = 90,
};

struct FerminaSize {
    int16_t points;
    int16_t gap;         // lineGap
    int16_t headWidth;
    int16_t stemLength;
    int16_t metricB;     // distance of stacked flag segments
};

// The staff metrics of each strike; 48 serves the repeat glyphs of the repeat-marks dialog.
inline constexpr FerminaSize kFerminaSizes[] = {
    {14, 4, 4, 12, 3}, {18, 5, 5, 16, 4}, {24, 6, 6, 20, 5}, {36, 10, 10, 30, 6}, {48, 12, 12, 40, 10},
};

// value = gaps x g + heads x hw + stems x stemLength + pixels.
struct FerminaLength {
    int8_t gaps;
    int8_t heads;
    int8_t stems;
    int8_t pixels;
    int32_t in(const FerminaSize& s) const { return gaps * s.gap + heads * s.headWidth + stems * s.stemLength + pixels; }
    bool none() const { return !gaps && !heads && !stems && !pixels; }
};

enum class FerminaShape : uint8_t {
    Outline,      // the Emmentaler glyph
    Note,         // a head, a stem up of stemLength at hw and the flag glyph at its top
    ThickThin,    // bar lines: a thick and a thin line over the staff's height (4g + 1 rows)
    ThinThick,
    RepeatStart,  // thick, thin and the two dots in the middle spaces
    RepeatEnd,
    VoltaStart,   // the hook of a volta bracket: down on the left, or on the right
    VoltaEnd,
    NoteMark,     // a frame around a head, drawn in xor to mark a note
    TextTool,     // palette symbols: a letter T, a chord diagram, a framed picture
    DiagramTool,
    GraphicTool,
};

enum class FerminaVertical : uint8_t {
    Origin,  // the outline's y = 0 falls on the middle of row `row`
    Centre,  // the ink's middle row is `row` (the upper one of two)
    Bottom,  // the ink's last row is `row`
    Top,     // the ink's first row is `row`
};

struct FerminaGlyph {
    uint8_t code;
    FerminaShape shape;
    const char* glyph;  // Outline: the glyph; Note: the head
    const char* flag;   // Note: the flag at the stem's top, or nullptr
    FerminaVertical vertical;
    FerminaLength row;
    FerminaLength left;     // the ink's first column relative to the pen
    FerminaLength width;    // the ink's width (fitted); none: as the outline's scale gives it
    bool widthIsLimit;      // width is only an upper bound
    FerminaLength advance;  // none: the ink's last column + 2
    uint8_t scalePercent;   // of the outline's size (the tuplet's small digit)
};

namespace fermina_detail {
constexpr FerminaLength L(int g, int hw = 0, int stems = 0, int px = 0) {
    return {static_cast<int8_t>(g), static_cast<int8_t>(hw), static_cast<int8_t>(stems), static_cast<int8_t>(px)};
}
constexpr FerminaLength Px(int px) { return L(0, 0, 0, px); }
constexpr FerminaLength kNone = {0, 0, 0, 0};
constexpr FerminaLength kHead = {0, 1, 0, 1};  // hw + 1
using S = FerminaShape;
using V = FerminaVertical;
constexpr FerminaGlyph Outline(uint8_t code, const char* glyph, V v, FerminaLength row,
                               FerminaLength left = kNone, FerminaLength width = kNone, bool limit = false,
                               FerminaLength advance = kNone, uint8_t scale = 100) {
    return {code, S::Outline, glyph, nullptr, v, row, left, width, limit, advance, scale};
}
constexpr FerminaGlyph Note(uint8_t code, const char* head, const char* flag) {
    return {code, S::Note, head, flag, V::Centre, Px(-1), kNone, kHead, false, kNone, 100};
}
constexpr FerminaGlyph Shape(uint8_t code, FerminaShape shape, V v, FerminaLength row) {
    return {code, shape, nullptr, nullptr, v, row, kNone, kNone, false, kNone, 100};
}
}  // namespace fermina_detail

inline constexpr FerminaGlyph kFerminaGlyphs[] = {
    // Heads: whole, half, filled; centred on the staff position, the filled and half ones hw + 1 wide.
    fermina_detail::Outline(kFerminaWholeHead, "noteheads.s0", FerminaVertical::Centre, fermina_detail::Px(-1)),
    fermina_detail::Outline(kFerminaHalfHead, "noteheads.s1", FerminaVertical::Centre, fermina_detail::Px(-1),
                            fermina_detail::kNone, fermina_detail::kHead, false, fermina_detail::kHead),
    fermina_detail::Outline(kFerminaFilledHead, "noteheads.s2", FerminaVertical::Centre, fermina_detail::Px(-1),
                            fermina_detail::kNone, fermina_detail::kHead, false, fermina_detail::kHead),
    // Accidentals: on the staff position, within hw left of the head.
    fermina_detail::Outline(kFerminaSharp, "accidentals.sharp", FerminaVertical::Origin, fermina_detail::Px(-1),
                            fermina_detail::kNone, fermina_detail::L(0, 1), true, fermina_detail::L(0, 1)),
    fermina_detail::Outline(kFerminaFlat, "accidentals.flat", FerminaVertical::Origin, fermina_detail::Px(-1),
                            fermina_detail::kNone, fermina_detail::L(0, 1), true, fermina_detail::L(0, 1)),
    fermina_detail::Outline(kFerminaNatural, "accidentals.natural", FerminaVertical::Origin, fermina_detail::Px(-1),
                            fermina_detail::kNone, fermina_detail::L(0, 1), true, fermina_detail::L(0, 1)),
    // Clefs, the pen on the bottom line: the G clef curls round the second line, the F clef the
    // fourth, the C clef points at the middle one.
    fermina_detail::Outline(kFerminaTrebleClef, "clefs.G", FerminaVertical::Origin, fermina_detail::L(-1)),
    fermina_detail::Outline(kFerminaBassClef, "clefs.F", FerminaVertical::Origin, fermina_detail::L(-3)),
    fermina_detail::Outline(kFerminaCClef, "clefs.C", FerminaVertical::Origin, fermina_detail::L(-2)),
    // Time-signature and volta digits, 2g tall, centred on the pen's row.
    fermina_detail::Outline(kFerminaZero, "zero", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaOne, "one", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaTwo, "two", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaThree, "three", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaFour, "four", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaFive, "five", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaSix, "six", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaSeven, "seven", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaEight, "eight", FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Outline(kFerminaNine, "nine", FerminaVertical::Centre, fermina_detail::Px(0)),
    // The augmentation dot, on the head's row.
    fermina_detail::Outline(kFerminaDot, "dots.dot", FerminaVertical::Centre, fermina_detail::Px(-1)),
    // Flags with their stem offset: stem down from x, ending stemLength below; stem up at x + hw,
    // starting stemLength above. 240 and 251 are single segments, as wide as a head.
    fermina_detail::Outline(kFerminaFlagDown1, "flags.d3", FerminaVertical::Bottom, fermina_detail::L(0, 0, 1), fermina_detail::kNone,
                            fermina_detail::kNone, false, fermina_detail::kHead),
    fermina_detail::Outline(kFerminaFlagDown2, "flags.d4", FerminaVertical::Bottom, fermina_detail::L(0, 0, 1), fermina_detail::kNone,
                            fermina_detail::kNone, false, fermina_detail::kHead),
    fermina_detail::Outline(kFerminaFlagSegmentDown, "flags.d3", FerminaVertical::Bottom, fermina_detail::L(0, 0, 1),
                            fermina_detail::kNone, fermina_detail::kNone, false, fermina_detail::kHead),
    fermina_detail::Outline(kFerminaFlagUp1, "flags.u3", FerminaVertical::Top, fermina_detail::L(0, 0, -1, -1),
                            fermina_detail::L(0, 1), fermina_detail::kNone, false, fermina_detail::kHead),
    fermina_detail::Outline(kFerminaFlagUp2, "flags.u4", FerminaVertical::Top, fermina_detail::L(0, 0, -1, -1),
                            fermina_detail::L(0, 1), fermina_detail::kNone, false, fermina_detail::kHead),
    fermina_detail::Outline(kFerminaFlagSegmentUp, "flags.u3", FerminaVertical::Top, fermina_detail::L(0, 0, -1, -1),
                            fermina_detail::L(0, 1), fermina_detail::kNone, false, fermina_detail::kHead),
    // Rests of 384 down to 6 ticks, the middle line as reference; the whole rest hangs from the
    // line above it.
    fermina_detail::Outline(kFerminaRest384, "rests.0", FerminaVertical::Origin, fermina_detail::L(-1, 0, 0, -1)),
    fermina_detail::Outline(kFerminaRest192, "rests.1", FerminaVertical::Origin, fermina_detail::Px(-1)),
    fermina_detail::Outline(kFerminaRest96, "rests.2", FerminaVertical::Origin, fermina_detail::Px(-1)),
    fermina_detail::Outline(kFerminaRest48, "rests.3", FerminaVertical::Origin, fermina_detail::Px(-1)),
    fermina_detail::Outline(kFerminaRest24, "rests.4", FerminaVertical::Origin, fermina_detail::Px(-1)),
    fermina_detail::Outline(kFerminaRest12, "rests.5", FerminaVertical::Origin, fermina_detail::Px(-1)),
    fermina_detail::Outline(kFerminaRest6, "rests.6", FerminaVertical::Origin, fermina_detail::Px(-1)),
    // The tuplet mark: a small 3 standing on the pen.
    fermina_detail::Outline(kFerminaTupletThree, "three", FerminaVertical::Bottom, fermina_detail::Px(-1), fermina_detail::kNone,
                            fermina_detail::kNone, false, fermina_detail::kNone, 60),
    // The sign and the jump to it, standing on the pen.
    fermina_detail::Outline(kFerminaSign, "scripts.segno", FerminaVertical::Bottom, fermina_detail::Px(-1)),
    fermina_detail::Outline(kFerminaCoda, "scripts.coda", FerminaVertical::Bottom, fermina_detail::Px(-1)),
    // Notes with stems and flags, for the palettes and dialogs.
    fermina_detail::Note(kFerminaHalfNote, "noteheads.s1", nullptr),
    fermina_detail::Note(kFerminaQuarterNote, "noteheads.s2", nullptr),
    fermina_detail::Note(kFerminaEighthNote, "noteheads.s2", "flags.u3"),
    fermina_detail::Note(kFerminaSixteenthNote, "noteheads.s2", "flags.u4"),
    fermina_detail::Note(kFerminaThirtySecondNote, "noteheads.s2", "flags.u5"),
    fermina_detail::Note(kFerminaSixtyFourthNote, "noteheads.s2", "flags.u6"),
    // Start and end marks and the repeat bar lines, over the staff from the bottom line up.
    fermina_detail::Shape(kFerminaStartMark, FerminaShape::ThickThin, FerminaVertical::Bottom, fermina_detail::Px(0)),
    fermina_detail::Shape(kFerminaEndMark, FerminaShape::ThinThick, FerminaVertical::Bottom, fermina_detail::Px(0)),
    fermina_detail::Shape(kFerminaRepeatStart, FerminaShape::RepeatStart, FerminaVertical::Bottom, fermina_detail::Px(0)),
    fermina_detail::Shape(kFerminaRepeatEnd, FerminaShape::RepeatEnd, FerminaVertical::Bottom, fermina_detail::Px(0)),
    fermina_detail::Shape(kFerminaVoltaStart, FerminaShape::VoltaStart, FerminaVertical::Bottom, fermina_detail::Px(-1)),
    fermina_detail::Shape(kFerminaVoltaEnd, FerminaShape::VoltaEnd, FerminaVertical::Bottom, fermina_detail::Px(-1)),
    // The note mark, centred on the head drawn at (x, y + 1) when the pen is at (x, y).
    fermina_detail::Shape(kFerminaNoteMark, FerminaShape::NoteMark, FerminaVertical::Centre, fermina_detail::Px(0)),
    fermina_detail::Shape(kFerminaTextTool, FerminaShape::TextTool, FerminaVertical::Bottom, fermina_detail::Px(-1)),
    fermina_detail::Shape(kFerminaDiagramTool, FerminaShape::DiagramTool, FerminaVertical::Bottom, fermina_detail::Px(-1)),
    fermina_detail::Shape(kFerminaGraphicTool, FerminaShape::GraphicTool, FerminaVertical::Bottom, fermina_detail::Px(-1)),
};
