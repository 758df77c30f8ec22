// Windows fonts in QuickDraw text: font numbers of 8192 and above (and eight classic numbers) name
// scalable system faces; their text is measured and drawn by the host's font back end, one bit per
// pixel, in the port's foreground index, through its clip.
#pragma once

#include <cstdint>
#include <string>

#include "host/fonts/WinFonts.h"
#include "toolbox/MacTypes.h"

// The classic numbers' generic families (0xE000 | family << 8 | ...); any other number unchanged.
uint16_t OrvoMapClassicFont(uint16_t number);
bool OrvoIsWinFont(int16_t number);
// A face's number: the [Fontes] entry of the INI file when it holds a non-zero hexadecimal value,
// else the checksum of the name with the family class (0-5; others count as 0).
uint16_t OrvoWinFontNumber(const char* name, int family);

// The table of system faces, built on first use; Rebuild forgets it (tests).
void OrvoRebuildWinFontTable();
int32_t OrvoCountWinFonts();
bool OrvoGetWinFontEntry(int32_t index, std::string* name, int* family, uint16_t* number);
// The face name of a number (after the classic map), or empty.
void OrvoGetWinFontName(int16_t number, std::string* name);
// The number of the first face named so, regardless of case, or 0.
void OrvoGetWinFNum(const char* name, int16_t* number);

// Print modes by font number below 256: 1 rendered at 72 dpi and scaled, 2 at the device's
// resolution, others a substitute. Unset numbers take [Impression] ModeFonteSysteme (1).
int16_t OrvoGetFontMode(int16_t number);
void OrvoSetFontMode(int16_t number, int16_t mode);

// 0, 0 on screen; the printer's resolution while printing. Forgets the selected font.
void OrvoSetTextResolution(int16_t h, int16_t v);

// Macintosh Roman to code page 1252 and back; one-to-one.
uint8_t OrvoMacToWinChar(uint8_t ch);
uint8_t OrvoWinToMacChar(uint8_t ch);

void OrvoDrawWinText(const void* text, int16_t offset, int16_t count);

// The text device: where Windows-font text goes. The screen rasteriser unless one is set; the
// printer's while a page plays on it. Text comes in code page 1252 with the port's font at the
// resolution OrvoSetTextResolution gave, the pen (h, v) on the baseline; the pen then advances by
// the text's width as measured here.
struct OrvoTextDevice {
    void (*drawText)(void* context, const host::fonts::FontRequest& font, const uint8_t* text, int count,
                     const host::fonts::TextLayout& layout, int16_t h, int16_t v);
    void* context;
};
// nullptr: the screen again.
void OrvoSetTextDevice(const OrvoTextDevice* device);
// Hands QuickDraw text in Windows fonts to this layer.
void OrvoInstallWinFonts();
