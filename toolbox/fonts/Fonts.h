// QuickDraw text with bitmap fonts: the port's text settings, the choice and caching of the 'FONT'
// strike for a family and size, the metrics and the drawing loop. Fonts the Windows-font layer
// takes (OrvoWinFontHooks) are handed to it whole.
//
// A strike is 'FONT' family x 128 + size; families are 0 to 255 and sizes below 128. A size with
// no strike of its own is drawn from the nearest smaller one of its family, scaled (GlyphImage.h).
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/fonts/FontStrike.h"
#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/quickdraw/QDTypes.h"
#include "toolbox/resources/ResourceContract.h"

struct FontInfo {
    int16_t ascent;
    int16_t descent;
    int16_t widMax;
    int16_t leading;
};

// Text settings saved by OrvoGetTextState; a temporary port is made when there was no current one.
struct TextState {
    int16_t txFont;
    int16_t txSize;
    int16_t txFace;
    int16_t txMode;
    Fixed spExtra;
    Handle picSave;
    GrafPtr temporaryPort;
};

// 1 is stored as 3.
void TextFont(int16_t font);
void TextFace(int16_t face);
void TextMode(int16_t mode);
// 0 means 12.
void TextSize(int16_t size);
void SpaceExtra(Fixed extra);
// Recording into the port is suspended until OrvoSetTextState.
void OrvoGetTextState(TextState* state);
void OrvoSetTextState(const TextState* state);

// Empties the strike cache and the glyph cache; from here on a shortage of memory releases every
// loaded 'FONT' that is not locked, and opening or closing a resource file forgets the strikes.
void InitFonts();
void OrvoReleaseFonts();

// A missing strike makes the widths 1, GetFontInfo show its message and leave info as it was, and
// drawing draw nothing. Widths are not wrapped at 256.
int16_t CharWidth(int16_t ch);
// A carriage return starts a new line (the widest line counts), a line feed adds nothing. A
// negative count shows its message and gives 0.
int16_t TextWidth(const void* text, int16_t offset, int16_t count);
int16_t StringWidth(const char* text);
void GetFontInfo(FontInfo* info);

// A carriage return moves the pen to the call's starting h, one line (ascent, descent and leading)
// down; a line feed moves it one line down. While the port records a picture, the text is recorded
// in pieces of at most 255 bytes, each with its own starting pen.
void DrawText(const void* text, int16_t offset, int16_t count);
void DrawChar(int16_t ch);
void DrawString(const char* text);

// The styled image of ch in family, size and face, for the printer: width x height bytes (10
// transparent), valid until the next text call; nil when the strike or the image cannot be had.
const uint8_t* OrvoRenderGlyph(int16_t ch, int16_t family, int16_t size, int16_t face, int16_t* width,
                               int16_t* height, int16_t* hOffset, int16_t* vOffset, int16_t* advance);
// Draws width x height palette indexes at (h, v) of the port, bytes equal to transparent left out.
// The rows form may take its rows from a larger image (rowBytes apart, at least width).
void OrvoDrawPixelRows(const uint8_t* buffer, int32_t rowBytes, int16_t width, int16_t height, uint8_t transparent,
                       int16_t h, int16_t v);
void OrvoDrawPixelBuffer(const uint8_t* buffer, int16_t width, int16_t height, uint8_t transparent, int16_t h,
                         int16_t v);

// How far right of the pen the port's text stands at its baseline: the italic columns of the
// bitmap strike (Windows fonts slant about the pen); 0 for other faces.
int16_t OrvoItalicInkShift();

// The Windows-font layer: when isWinFont says so for the port's txFont, every call goes there.
struct OrvoWinFontHooks {
    bool (*isWinFont)(int16_t txFont);
    int16_t (*charWidth)(int16_t ch);
    int16_t (*textWidth)(const uint8_t* text, int16_t count);
    void (*fontInfo)(FontInfo* info);
    void (*drawText)(const uint8_t* text, int16_t count);
};
void OrvoSetWinFontHooks(const OrvoWinFontHooks& hooks);

// The strike the port's text uses now, or nil (tests and the printer path).
const OrvoFontStrike* OrvoCurrentStrike(int16_t* strikeSize);

// The toolbox's bitmap fonts: the system font (menus, controls, dialogs) and the application font
// at the size of tile titles, each with its family resource.
inline constexpr OrvoResourceNeed kOrvoFontNeeds[] = {
    {FourCC("FONT"), 0, 0, nullptr, 0},
    {FourCC("FONT"), 12, kOrvoStrikeHeader, nullptr, 0},
    {FourCC("FONT"), 3 * 128, 0, nullptr, 0},
    {FourCC("FONT"), 3 * 128 + 9, kOrvoStrikeHeader, nullptr, 0},
};
