// The one 256-entry palette everything is drawn in, the screen colour table QuickDraw answers colour
// questions from, RGB to index mapping, the classic colours and the invert table of patXor.
//
// Layout: 0-9 and 246-255 fixed system colours, 10 the inversion colour, 11-226 a 6 x 6 x 6 cube
// (11 + 36r + 6g + b), 227-245 nineteen greys. Index 10 is never chosen for an RGB colour.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

enum : uint8_t {
    kOrvoPaletteReserved = 0x01,    // the inversion colour, changed in place
    kOrvoPaletteNoCollapse = 0x04,  // cube and greys
};

struct OrvoPaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

constexpr int kInversionIndex = 10;
constexpr int kCubeFirst = 11;
constexpr int kGreyFirst = 227;

// Per-component conversions between QuickDraw's 16-bit and the palette's 8-bit components. Built
// components lie between 1 and 254, never the pure black and white of the system colours.
uint16_t OrvoComponentTo16(uint8_t k);
uint8_t OrvoComponentTo8(uint16_t v);

// Reads "red green blue" (0 to 255 each; missing or bad fields count as 0, others are clamped).
void OrvoParseInvertColour(const char* text, uint8_t rgb[3]);

// Builds the palette, the screen colour table, the classic colour index table and the invert table,
// with the inversion colour from the INI file ([Couleurs] CouleurInvert). At start-up, and again
// when the inversion colour changes.
void OrvoCreePaletteWindows();
// The same with the inversion colour given.
void OrvoBuildPalette(const uint8_t invertRgb[3]);

// Hands the palette's colours to the screen's window (before the window is painted, and after the
// palette was rebuilt); nothing while no palette exists.
void OrvoSelectPalette();
// At exit: the palette is gone, and OrvoSelectPalette does nothing until it is built again.
void OrvoDeletePalette();
bool OrvoPaletteExists();

const OrvoPaletteEntry* OrvoPaletteEntries();
// Set when an inversion colour is configured: the hilite mode then swaps with index 10.
bool OrvoHiliteFlag();
// 256 bytes: systems colours to 10, 10 to 0, cube i to 237 - i, grey i to 472 - i.
const uint8_t* OrvoInvertTable();
CTabHandle OrvoScreenColorTable();
// The palette index of a classic colour constant (0 to 415); false for any other value.
bool OrvoClassicColourIndex(int32_t colour, int32_t* index);
// The palette's nearest index of an RGB colour (never 0-10 or 246-255).
uint8_t OrvoNearestIndex(uint16_t red, uint16_t green, uint16_t blue);

int32_t Color2Index(const RGBColor* rgb);
void Index2Color(int32_t index, RGBColor* rgb);
// Either table may be nil (the screen table, the global inverse table); a resolution outside 3 to 5
// becomes 5.
void MakeITable(CTabHandle table, ITabHandle inverse, int16_t resolution);
void GetForeColor(RGBColor* rgb);
void GetBackColor(RGBColor* rgb);
void RGBForeColor(const RGBColor* rgb);
void RGBBackColor(const RGBColor* rgb);

// The 256-byte map from a pixel map's own colour indexes to palette indexes, rebuilt by each call.
// Without a table, 0 maps to 255 and 1 to 0 (a 1-bit image). Entries beyond the handle's size are
// not read and a value field is never used as a negative slot.
const uint8_t* OrvoMapColorTable(CTabHandle table);
