// The small drawing services windows, palettes and dialogs share: the program's own palette and
// the setters that draw in its entries, the colour icons kept from start-up, erasing and text on
// white or light grey, dimming, the bevelled box, the pop-up arrow, the colour swatch of dialogs
// and the colour picker. Everything draws into the current port and restores what it changes.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/QDTypes.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

constexpr int32_t kLightGreyColor = 224;  // the toolbox's extra classic colour
constexpr int16_t kProgramPaletteId = 128;

// The colour button's text without a colour, in 'STR#' 1000.
constexpr int16_t kNoColourText = 257;
inline constexpr OrvoStringNeed kDrawHelperStrings[] = {{1000, kNoColourText, kNoColourText}};

// The texts of the dialog helpers, in 'STR#' kDialogTextsId (entry 1 is no longer read).
constexpr int16_t kDialogTextsId = 1090;
enum : int16_t {
    kTextListOverflow = 2,  // a dialog list past its capacity
    kTextNotANumber = 3,    // a number field holding anything else
    kTextNumberRange = 4,   // a number outside its range: %d and %d, the bounds
    kTextInexactDivision = 5,
    kTextPaletteMissing = 6,
    kDialogTextCount = 6,
};

// --- Palette ---

// Loads 'pltt' 128 once; later calls do nothing. False (after the message) when it is missing:
// the caller ends the program. A palette of fewer than 256 entries leaves the rest black.
bool LoadColorPalette();
// Tests: forgets the palette and the icons.
void ResetDrawHelpers();
// The entry's RGB colour into the port's foreground or background; index 0 stands for black.
void SetForePaletteColor(int16_t index);
void SetBackPaletteColor(int16_t index);
// Black for an index outside 0..255 or before the palette is loaded.
void GetPaletteRGB(int16_t index, RGBColor* rgb);
// The first entry of exactly that colour, else -1.
int16_t FindPaletteIndex(const RGBColor* rgb);

// --- Colour icons ---

// Ids 100 to 238 kept in memory from start-up.
void LoadColorIcons();
// A missing icon paints the rectangle with the current pen.
void DrawColorIcon(const Rect* rect, int16_t id);
void DrawPopupArrow(const Rect* rect);

// --- Erasing, text and dimming ---

void EraseRectWhite(const Rect* rect);
void EraseRectGrey(const Rect* rect);
void SetLightGreyBackground();
// justification 0 left, 1 centre, -1 right.
void DrawTextInRect(const char* text, int16_t length, const Rect* rect, int16_t justification);
void DrawTextInRectGrey(const char* text, int16_t length, const Rect* rect, int16_t justification);
void SetTextStyle(int16_t font, int16_t size, int16_t face);
// Whitens every other pixel, greying a drawing out.
void DimRect(const Rect* rect);
// The same in light grey.
void DimRectGrey(const Rect* rect);

// The port is current for the scope's time; the one before comes back at its end.
class PortScope {
public:
    explicit PortScope(GrafPtr port) {
        GetPort(&saved_);
        SetPort(port);
    }
    ~PortScope() { SetPort(saved_); }
    PortScope(const PortScope&) = delete;
    PortScope& operator=(const PortScope&) = delete;

private:
    GrafPtr saved_;
};

// The mouse local to the current port. (The toolbox's GetMouse answers it on the screen.)
void GetMouseLocal(Point* where);
// The tracking loops' one step: the modal idle hook, input taken from the host (waiting a little for it), then whether
// the button is still down, with the mouse local to the current port.
bool PollMouseLocal(Point* where);

// --- Boxes ---

// A raised three-dimensional box, its inside filled when fill is set.
void DrawBevelBox(const Rect* rect, bool fill);
// The colour button of dialogs: a swatch of palette entry colour, or the no-colour text for 0.
void DrawColorBox(WindowPtr dialog, int16_t item, int16_t colour);

// --- Pictures and glyphs ---

// The picture's black drawn in palette entry colour over rect; the rest of rect is left as it was.
// Nothing is drawn when no offscreen port can be had.
void DrawPictureInColor(PicHandle picture, const Rect* rect, int16_t colour);
// The rest glyph of the duration rounded down to a multiple of 6 ticks; 0 when it has none.
uint8_t DurationGlyph(int32_t duration);
// That glyph in the music font with the pen at (h, v + 2); then text size 0 and font 3.
void DrawDurationGlyph(int16_t h, int16_t v, int32_t duration);

// --- The owner-drawn pop-up menu: rows of 12 pixels in font 3, size 9, over a rectangle ---

constexpr int16_t kDrawnPopupMenuId = 5474;
constexpr int16_t kDrawnPopupRow = 12;
// A new menu over rect (local to the current port) with DrawnPopupMenuProc as its definition;
// the caller appends its items and tracks it with PopUpMenuSelect. One such menu at a time.
MenuHandle NewDrawnPopupMenu(const Rect* rect);
void DisposeDrawnPopupMenu(MenuHandle menu);
void DrawnPopupMenuProc(int16_t message, MenuHandle menu, Rect* rect, Point point, int16_t* item);
// Row i (from 1) of a menu shown at rect.
Rect DrawnPopupItemRect(const Rect* rect, int16_t i);
// The item whose row holds the point; 0 for none and for a separator ("-").
int16_t DrawnPopupItemAt(MenuHandle menu, const Rect* rect, Point point);
// Items above 30 are always enabled.
bool IsDrawnPopupItemEnabled(MenuHandle menu, int16_t i);

// --- The debug status line: free memory and busy voices at the top right of the screen ---

// Shown only while set (from the about box).
void SetDebugStatusShown(bool shown);
// The voices playing and the voices there are (null counts none), and the free memory shown (null:
// the machine's, GetFreeMemory).
struct DebugStatusHooks {
    void (*countVoices)(int16_t* busy, int16_t* count);
    int64_t (*freeMemory)();
};
void SetDebugStatusHooks(const DebugStatusHooks* hooks);
// Redraws the line when its text changed; holding key code 18 counts the difference from now.
void DrawDebugStatus();
// The text last drawn; tests.
const char* GetDebugStatusText();
void ResetDebugStatus();

// --- The colour picker: 32 columns by 8 rows of 10-pixel cells ---

// The picker's global rectangle for the mouse at m with entry index under it, kept on the screen.
Rect PalettePickerRect(Point m, uint8_t index, const Rect* screen);
// The entry under a point local to the picker (portRect given), or -1.
int16_t PaletteCellAtPoint(const Rect* portRect, Point point);
// While the button is held the cell under the mouse is framed; released over a cell: true with
// that entry, else false and index unchanged.
bool PickPaletteColor(uint8_t* index);
// The picker opened on the colour's entry (255 when none is exact).
bool PickRGBColor(RGBColor* rgb);

inline constexpr OrvoResourceNeed kDrawHelperNeeds[] = {
    {FourCC("pltt"), kProgramPaletteId, 16, nullptr, 0},
    {FourCC("STR#"), kDialogTextsId, 0, nullptr, kDialogTextCount},
    {FourCC("cicn"), 120, 0, nullptr, 0},
};
