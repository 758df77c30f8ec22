/*
 * Draws the parts dialogs share, such as palette colours, icons, bevels, dimming and text boxes,
 * and runs a pop-up colour picker, an owner-drawn pop-up menu and a debug line. LoadColorPalette
 * copies the palette into a table that the index-based colour calls read, and until then each
 * entry is black. Most helpers draw in the current port with local coordinates, while the menu
 * procedure and the debug line open a temporary port on the whole screen. Mouse tracking goes
 * through PollMouseLocal, which keeps messages and the idle hook running while the button is held.
 */
#include "drawhelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "briioelt.h"
#include "host/fonts/FerminaGlyphs.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/textedit/TextEdit.h"

namespace {

// The cache has one slot for each id from first to last, 139 in all, found by subtracting the
// first id: icon 120 is in slot 20.
constexpr int16_t kFirstIcon = 100;
constexpr int16_t kLastIcon = 238;
constexpr int16_t kPopupArrowIcon = 120;
// The picker is a grid of 32 by 8 cells, 10 pixels each, so 256 cells fill 320 by 80 pixels. A
// cell's index is row * 32 + column.
constexpr int16_t kCell = 10;
constexpr int16_t kColumns = 32;
constexpr int16_t kRows = 8;

// Non-null also means that gColours has been filled, which is what lets LoadColorPalette return at
// once on later calls.
PaletteHandle gPalette = nullptr;
// Always 256 colours, so that no index can read past a short palette.
RGBColor gColours[256];
CIconHandle gIcons[kLastIcon - kFirstIcon + 1];

void RestoreBack(const RGBColor& saved) { RGBBackColor(&saved); }

// A port of its own on the screen, in global coordinates, for as long as it lives; with
// desktopOnly it leaves the menu bar alone.
class ScreenPort {
public:
    // The caller's port must be saved before OpenPort, which makes the new port the current one;
    // the destructor closes that port and then goes back to the saved one.
    explicit ScreenPort(bool desktopOnly) {
        GetPort(&saved_);
        OpenPort(&port_);
        if (desktopOnly && GrayRgn) CopyRgn(GrayRgn, port_.visRgn);
    }
    ~ScreenPort() {
        ClosePort(&port_);
        SetPort(saved_);
    }
    // A copy would close the same port's regions a second time and restore the saved port twice.
    ScreenPort(const ScreenPort&) = delete;
    ScreenPort& operator=(const ScreenPort&) = delete;

private:
    GrafPort port_{};
    GrafPtr saved_ = nullptr;
};

}  // namespace

bool LoadColorPalette() {
    if (gPalette) return true;
    gPalette = GetNewPalette(kProgramPaletteId);
    if (!gPalette) {
        AlertMessage("%s", GetStrListText(kDialogTextsId, kTextPaletteMissing));
        return false;
    }
    // The table is cleared first, so a palette with fewer than 256 entries leaves the remaining
    // indices black; entries beyond 256 are ignored.
    std::memset(gColours, 0, sizeof gColours);
    int16_t count = (**gPalette).pmEntries;
    for (int16_t k = 0; k < count && k < 256; k++) gColours[k] = (**gPalette).pmInfo[k].ciRGB;
    return true;
}

// Each handle is set to null once disposed, so calling this twice is harmless and the load
// functions can fill everything again afterwards.
void ResetDrawHelpers() {
    if (gPalette) DisposePalette(gPalette);
    gPalette = nullptr;
    std::memset(gColours, 0, sizeof gColours);
    for (CIconHandle& icon : gIcons) {
        if (icon) DisposeCIcon(icon);
        icon = nullptr;
    }
}

void GetPaletteRGB(int16_t index, RGBColor* rgb) {
    if (!rgb) return;
    *rgb = (index >= 0 && index < 256) ? gColours[index] : RGBColor{0, 0, 0};
}

void SetForePaletteColor(int16_t index) {
    // Index 0 is black whatever the palette's first entry holds; SetBackPaletteColor keeps the
    // same rule.
    if (index == 0) return ForeColor(blackColor);
    RGBColor c;
    GetPaletteRGB(index, &c);
    RGBForeColor(&c);
}

void SetBackPaletteColor(int16_t index) {
    if (index == 0) return BackColor(blackColor);
    RGBColor c;
    GetPaletteRGB(index, &c);
    RGBBackColor(&c);
}

// All three 16-bit components must match exactly. When two entries hold the same colour the lower
// index is returned.
int16_t FindPaletteIndex(const RGBColor* rgb) {
    if (!rgb) return -1;
    for (int16_t i = 0; i < 256; i++)
        if (gColours[i].red == rgb->red && gColours[i].green == rgb->green && gColours[i].blue == rgb->blue) return i;
    return -1;
}

void LoadColorIcons() {
    for (int16_t id = kFirstIcon; id <= kLastIcon; id++) {
        CIconHandle& slot = gIcons[id - kFirstIcon];
        // Slots already filled are kept, so a repeated call only tries the icons that were not
        // found before.
        if (slot) continue;
        slot = GetCIcon(id);
        if (slot) {
            // GetCIcon builds its own record from the resource, so the resource itself can be
            // released while the icon stays in its slot.
            Handle h = GetResource(FourCC("cicn"), id);
            if (h) ReleaseResource(h);
        }
    }
}

void DrawColorIcon(const Rect* rect, int16_t id) {
    if (!rect) return;
    if (id >= kFirstIcon && id <= kLastIcon && gIcons[id - kFirstIcon]) return PlotCIcon(rect, gIcons[id - kFirstIcon]);
    // An icon not in the cache is loaded for this one drawing and disposed again. If there is
    // none, the rectangle is painted with the current pen and fore colour.
    CIconHandle icon = GetCIcon(id);
    if (!icon) return PaintRect(rect);
    PlotCIcon(rect, icon);
    DisposeCIcon(icon);
    Handle h = GetResource(FourCC("cicn"), id);
    if (h) ReleaseResource(h);
}

void DrawPopupArrow(const Rect* rect) {
    if (!rect) return;
    // The arrow is 11 by 8 pixels, centred vertically and 4 pixels from the right edge: a box 20
    // high from 0, with its right at 100, gets it at 6 to 14 down and 85 to 96 across.
    int16_t y = static_cast<int16_t>(rect->top + (rect->bottom - rect->top - 8) / 2);
    Rect r = {y, static_cast<int16_t>(rect->right - 15), static_cast<int16_t>(y + 8), static_cast<int16_t>(rect->right - 4)};
    DrawColorIcon(&r, kPopupArrowIcon);
}

void EraseRectWhite(const Rect* rect) {
    RGBColor saved;
    // EraseRect fills with the background colour, so the caller's colour is read first and put
    // back once the rectangle is white.
    GetBackColor(&saved);
    BackColor(whiteColor);
    EraseRect(rect);
    RestoreBack(saved);
}

void EraseRectGrey(const Rect* rect) {
    RGBColor saved;
    GetBackColor(&saved);
    BackColor(kLightGreyColor);
    EraseRect(rect);
    RestoreBack(saved);
}

void SetLightGreyBackground() { BackColor(kLightGreyColor); }

namespace {

void TextOn(int32_t background, const char* text, int16_t length, const Rect* rect, int16_t justification) {
    if (!text || !rect) return;
    RGBColor saved;
    GetBackColor(&saved);
    BackColor(background);
    // TETextBox erases the box with the background colour before it draws, which is why that
    // colour is set first. A negative length counts as no text.
    TETextBox(text, length < 0 ? 0 : length, rect, justification);
    RestoreBack(saved);
}

void DimWith(int32_t fore, int32_t back, const Rect* rect) {
    PenState pen;
    RGBColor foreSaved, backSaved;
    GetPenState(&pen);
    GetForeColor(&foreSaved);
    GetBackColor(&backSaved);
    // The grey pattern with patOr paints the fore colour on every other pixel and leaves the rest
    // alone, so what was drawn shows through half covered.
    PenPat(&gray);
    PenMode(patOr);
    ForeColor(fore);
    // A back of 0 leaves the port's background colour as it is; the pen and both colours are
    // restored either way.
    if (back) BackColor(back);
    PaintRect(rect);
    SetPenState(&pen);
    RGBForeColor(&foreSaved);
    RGBBackColor(&backSaved);
}

}  // namespace

void DrawTextInRect(const char* text, int16_t length, const Rect* rect, int16_t justification) {
    TextOn(whiteColor, text, length, rect, justification);
}

void DrawTextInRectGrey(const char* text, int16_t length, const Rect* rect, int16_t justification) {
    TextOn(kLightGreyColor, text, length, rect, justification);
}

void SetTextStyle(int16_t font, int16_t size, int16_t face) {
    TextFont(font);
    TextSize(size);
    TextFace(face);
}

void GetMouseLocal(Point* where) {
    if (!where) return;
    // The raw position is global and is converted for the current port, so the port whose
    // coordinates are wanted must be set before the call.
    OrvoGetRawMouse(where);
    GlobalToLocal(where);
}

bool PollMouseLocal(Point* where) {
    constexpr uint32_t kPollWaitMillis = 5;
    // Playback is serviced while the user holds the button.
    CallModalIdleHook();
    // Messages are pumped before StillDown is asked. A caller may pass null for where when it
    // wants only the button, as GetMouseLocal ignores it.
    OrvoPumpMessages(kPollWaitMillis);
    const bool down = StillDown();
    GetMouseLocal(where);
    return down;
}

void DimRect(const Rect* rect) { DimWith(whiteColor, 0, rect); }
void DimRectGrey(const Rect* rect) { DimWith(kLightGreyColor, whiteColor, rect); }

void DrawBevelBox(const Rect* rect, bool fill) {
    if (!rect) return;
    const int16_t left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    // The pen draws below and to the right of its position, so the last usable pixel is one less
    // than the size. A box 20 wide and 10 high at 0,0 gives w 19 and h 9.
    const int16_t w = static_cast<int16_t>(right - left - 1), h = static_cast<int16_t>(bottom - top - 1);
    if (fill) {
        Rect inside = *rect;
        InsetRect(&inside, 2, 2);
        SetBackPaletteColor(247);
        EraseRect(&inside);
        BackColor(whiteColor);
    }
    // Relative pen steps, so that each edge lands where the one before ended.
    MoveTo(left, static_cast<int16_t>(bottom - 1));
    SetForePaletteColor(255);
    Line(0, static_cast<int16_t>(-h));
    Line(w, 0);
    SetForePaletteColor(251);
    // Stepping past the corner keeps its pixel in the first colour. In the 20 by 10 box the right
    // edge runs from (19,1) to (19,9), then the bottom goes left to (1,9), one short of the left
    // edge.
    Move(0, 1);
    Line(0, static_cast<int16_t>(h - 1));
    Line(static_cast<int16_t>(-(w - 1)), 0);
    SetForePaletteColor(246);
    // The inner ring starts here, one pixel in from the outer: from (1,8) up to (1,1), right to
    // (18,1), then down and back to (2,8). Together the rings take the 2 pixels that the fill
    // leaves free.
    Move(0, -1);
    Line(0, static_cast<int16_t>(-(h - 2)));
    Line(static_cast<int16_t>(w - 2), 0);
    SetForePaletteColor(249);
    Move(0, 1);
    Line(0, static_cast<int16_t>(h - 3));
    Line(static_cast<int16_t>(-(w - 3)), 0);
    ForeColor(blackColor);
}

void DrawColorBox(WindowPtr dialog, int16_t item, int16_t colour) {
    Rect r;
    if (!GetItemRect(dialog, item, &r)) return;
    BackColor(whiteColor);
    ForeColor(blackColor);
    EraseRect(&r);
    FrameRect(&r);
    // The inset leaves the frame and a one-pixel white ring around the colour. The smaller
    // rectangle also places the arrow at the end.
    InsetRect(&r, 2, 2);
    if (colour != 0) {
        SetBackPaletteColor(colour);
        EraseRect(&r);
    } else {
        // Centred in what the pop-up arrow leaves, so that the arrow never covers the text's end.
        const char* text = GetStrText(kNoColourText);
        Rect room = r;
        // 15 is the distance from the right edge at which DrawPopupArrow begins; the maximum keeps
        // a narrow box from turning inside out.
        room.right = static_cast<int16_t>(std::max<int32_t>(room.left, room.right - 15));
        DrawTextInRect(text, static_cast<int16_t>(std::strlen(text)), &room, 1);
    }
    PenNormal();
    // The port is left with a light grey background, whatever it had on entry.
    SetLightGreyBackground();
    DrawPopupArrow(&r);
}

Rect PalettePickerRect(Point m, uint8_t index, const Rect* screen) {
    Rect r = {m.v, m.h, static_cast<int16_t>(m.v + kRows * kCell), static_cast<int16_t>(m.h + kColumns * kCell)};
    // Shifts the grid so that the cell of the current index has its corner at the mouse. Index 70
    // is column 6, row 2, so the window moves 60 left and 20 up.
    OffsetRect(&r, static_cast<int16_t>(-(index % kColumns) * kCell), static_cast<int16_t>(-(index / kColumns) * kCell));
    if (!screen) return r;
    // Right is corrected before left and bottom before top, so on a screen too small for the grid
    // its top left corner stays visible.
    if (r.right > screen->right) OffsetRect(&r, static_cast<int16_t>(screen->right - r.right), 0);
    if (r.left < screen->left) OffsetRect(&r, static_cast<int16_t>(screen->left - r.left), 0);
    if (r.bottom > screen->bottom) OffsetRect(&r, 0, static_cast<int16_t>(screen->bottom - r.bottom));
    if (r.top < screen->top) OffsetRect(&r, 0, static_cast<int16_t>(screen->top - r.top));
    return r;
}

int16_t PaletteCellAtPoint(const Rect* portRect, Point point) {
    // Negative coordinates are refused because division rounds towards zero: -3 / 10 is 0 and
    // would count as the first column.
    if (!portRect || !PtInRect(point, portRect) || point.h < 0 || point.v < 0) return -1;
    // The reverse of CellRect: a point at h 65, v 25 is column 6 of row 2, so 6 + 2 * 32 = 70.
    int32_t i = point.h / kCell + (point.v / kCell) * kColumns;
    return i >= 0 && i < 256 ? static_cast<int16_t>(i) : -1;
}

namespace {

Rect CellRect(int16_t i) {
    int16_t column = static_cast<int16_t>(i % kColumns), row = static_cast<int16_t>(i / kColumns);
    return Rect{static_cast<int16_t>(row * kCell), static_cast<int16_t>(column * kCell),
                static_cast<int16_t>(row * kCell + kCell), static_cast<int16_t>(column * kCell + kCell)};
}

}  // namespace

// Works as a press, drag and release: the button must be down already, and the cell under the
// mouse at the release is the choice. A release outside the grid, or a button already up, returns
// false and leaves index unchanged.
bool PickPaletteColor(uint8_t* index) {
    if (!index) return false;
    Point m;
    OrvoGetRawMouse(&m);
    Rect bounds = PalettePickerRect(m, *index, &screenBits.bounds);
    GrafPtr saved;
    GetPort(&saved);
    WindowPtr window = NewCWindow(nullptr, &bounds, "", true, altDBoxProc, reinterpret_cast<WindowPtr>(intptr_t{-1}),
                                  false, 0);
    if (!window) return false;
    SetPort(window);
    for (int16_t i = 0; i < 256; i++) {
        Rect r = CellRect(i);
        InsetRect(&r, 1, 1);
        if (i != 0) {
            SetBackPaletteColor(i);
            EraseRect(&r);
        } else {
            // Cell 0 is shown as a grey pattern instead of a colour, since DrawColorBox treats
            // index 0 as no colour.
            ForeColor(blackColor);
            PenPat(&gray);
            PaintRect(&r);
            PenPat(&black);
        }
    }
    ForeColor(blackColor);
    Rect current = CellRect(*index);
    FrameRect(&current);
    BackColor(blackColor);
    // In patXor mode drawing the same frame twice restores the pixels beneath, so the hover frame
    // can move without repainting the cells.
    PenMode(patXor);
    PenSize(1, 1);
    int16_t hovered = -1;
    const Rect port = window->portRect;
    Point p;
    while (PollMouseLocal(&p)) {
        Rect frame = CellRect(hovered);
        if (hovered >= 0) FrameRect(&frame);
        int16_t now;
        bool down;
        // Waits until the mouse enters another cell or the button is released. The frame is then
        // drawn again to remove it, before hovered takes the new cell.
        do {
            down = PollMouseLocal(&p);
            now = PaletteCellAtPoint(&port, p);
        } while (now == hovered && down);
        if (hovered >= 0) FrameRect(&frame);
        hovered = now;
    }
    DisposeWindow(window);
    // The picker window was the current port and no longer exists, so the caller's port has to be
    // set again.
    SetPort(saved);
    if (hovered < 0) return false;
    *index = static_cast<uint8_t>(hovered);
    return true;
}

bool PickRGBColor(RGBColor* rgb) {
    if (!rgb) return false;
    // A colour that is not in the palette gives -1, which becomes 255 as a byte, so the picker
    // opens with its last cell under the mouse.
    auto start = static_cast<uint8_t>(FindPaletteIndex(rgb));
    if (!PickPaletteColor(&start)) return false;
    GetPaletteRGB(start, rgb);
    return true;
}

// --- Pictures and glyphs ---

void DrawPictureInColor(PicHandle picture, const Rect* rect, int16_t colour) {
    if (!picture || !rect) return;
    // The sides are computed in 32 bits, as the difference of two 16-bit coordinates can exceed
    // 32767; such sizes and empty rectangles draw nothing.
    const int32_t width = int32_t{rect->right} - rect->left, height = int32_t{rect->bottom} - rect->top;
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return;
    GrafPtr saved;
    GetPort(&saved);
    GrafPtr off = OrvoNewOffscreenPort(static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
    if (!off) return;
    SetPort(off);
    const Rect frame = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    // A new bitmap holds no white: the picture's paper must read as white for srcOr to skip it.
    BackColor(whiteColor);
    EraseRect(&frame);
    DrawPicture(picture, &frame);
    // Colours belong to a port, so the caller's port must be current again before they are set.
    // CopyBits then draws the picture's black pixels in the fore colour and skips the white ones.
    SetPort(saved);
    SetForePaletteColor(colour);
    BackColor(whiteColor);
    CopyBits(&off->portBits, &thePort->portBits, &frame, rect, srcOr, nullptr);
    OrvoDisposeOffscreenPort(off);
    ForeColor(blackColor);
}

uint8_t DurationGlyph(int32_t duration) {
    // Rounds down to a multiple of 6, so 27 counts as 24. A value between the listed lengths, such
    // as 30, finds no case and gives 0.
    switch (duration / 6 * 6) {
        case 6: return kFerminaRest6;
        case 12: return kFerminaRest12;
        case 24: return kFerminaRest24;
        case 48: return kFerminaRest48;
        case 96: return kFerminaRest96;
        case 192: return kFerminaRest192;
        case 384: return kFerminaRest384;
        default: return 0;
    }
}

void DrawDurationGlyph(int16_t h, int16_t v, int32_t duration) {
    int16_t font = GetMusicFontNumber();
    // Without a music font number the font is looked up by name. The size is the caller's, but on
    // return the port has size 0 and font 3.
    if (!font) GetFNum("Fermina", &font);
    TextFont(font);
    MoveTo(h, static_cast<int16_t>(v + 2));
    if (uint8_t glyph = DurationGlyph(duration)) DrawChar(glyph);
    TextSize(0);
    TextFont(3);
}

// --- The owner-drawn pop-up menu ---

namespace {

// Where the menu pops up, global; one drawn menu at a time.
Rect gPopupRect = {0, 0, 0, 0};
// Set by the first size request: disabled items are drawn grey from then on instead of dimmed.
bool gPopupSized = false;
constexpr RGBColor kDisabledItemGrey = {0x9C40, 0x9C40, 0x9C40};
constexpr uint8_t kCommandKeySymbol = 17;

// Items are numbered from 1; 0 and numbers past the last item give null, which IsSeparator
// accepts.
const MenuItem* PopupItem(MenuHandle menu, int16_t i) {
    return i >= 1 && i <= CountMItems(menu) ? OrvoFindMenuItem(menu, i) : nullptr;
}

bool IsSeparator(const MenuItem* item) { return item && item->text && item->text[0] == '-'; }

void DrawDrawnPopupItem(MenuHandle menu, const Rect* rect, int16_t i) {
    MenuItem* item = OrvoFindMenuItem(menu, i);
    if (!item || i > CountMItems(menu)) return;
    SetTextStyle(3, 9, 0);
    const Rect r = DrawnPopupItemRect(rect, i);
    item->itemRect = r;
    // The rectangle kept in the item is relative to the menu's top left corner, while r stays in
    // the coordinates of rect for the drawing below.
    OffsetRect(&item->itemRect, static_cast<int16_t>(-rect->left), static_cast<int16_t>(-rect->top));
    const bool enabled = IsDrawnPopupItemEnabled(menu, i);
    if (!enabled && gPopupSized) RGBForeColor(&kDisabledItemGrey);
    const int16_t baseline = static_cast<int16_t>(r.bottom - 2);
    if (IsSeparator(item)) {
        PenSize(1, 1);
        PenPat(&gray);
        MoveTo(r.left, static_cast<int16_t>(r.bottom - 6));
        LineTo(r.right, static_cast<int16_t>(r.bottom - 6));
        PenNormal();
    } else {
        if (item->markChar) {
            // The mark here and the command symbol below come from font 0, the system font; font 3
            // is set again after each so that the item's text keeps its look.
            TextFont(0);
            MoveTo(static_cast<int16_t>(r.left + 2), baseline);
            DrawChar(item->markChar);
            TextFont(3);
        }
        MoveTo(static_cast<int16_t>(r.left + 12), baseline);
        DrawString(item->text ? item->text : "");
        if (item->cmdChar) {
            MoveTo(static_cast<int16_t>(r.right - 8), baseline);
            DrawChar(item->cmdChar);
            TextFont(0);
            MoveTo(static_cast<int16_t>(r.right - 20), baseline);
            DrawChar(kCommandKeySymbol);
            TextFont(3);
        }
    }
    // Before the first size request the item was drawn in its normal colour and is dimmed on top;
    // after it the grey was used from the start and only the fore colour needs resetting.
    if (!enabled) {
        if (gPopupSized) ForeColor(blackColor);
        else DimRectGrey(&r);
    }
}

void HiliteDrawnPopupItem(MenuHandle menu, const Rect* rect, int16_t i, bool on) {
    // 0 stands for no item, so the menu procedure can pass its previous choice without a test.
    if (i <= 0) return;
    ForeColor(on ? whiteColor : blackColor);
    BackColor(on ? blueColor : kLightGreyColor);
    const Rect r = DrawnPopupItemRect(rect, i);
    // The row is filled with the new background first, because drawing the item only adds its text
    // and marks.
    EraseRect(&r);
    DrawDrawnPopupItem(menu, rect, i);
}

}  // namespace

MenuHandle NewDrawnPopupMenu(const Rect* rect) {
    if (!rect) return nullptr;
    Point topLeft = {rect->top, rect->left}, bottomRight = {rect->bottom, rect->right};
    // The conversion uses the current port, so rect must be in that port's coordinates; the menu
    // procedure later works in global ones.
    LocalToGlobal(&topLeft);
    LocalToGlobal(&bottomRight);
    gPopupRect = Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    MenuHandle menu = NewMenu(kDrawnPopupMenuId, "");
    if (!menu) return nullptr;
    // -1 puts the menu in the part of the menu list kept for pop-up and submenus, so it gets no
    // title in the menu bar.
    InsertMenu(menu, -1);
    (**menu).menuProc = DrawnPopupMenuProc;
    return menu;
}

void DisposeDrawnPopupMenu(MenuHandle menu) {
    // The menu leaves the menu list before its memory is freed, so the list never points to a
    // disposed menu.
    DeleteMenu(kDrawnPopupMenuId);
    if (menu) DisposeMenu(menu);
}

Rect DrawnPopupItemRect(const Rect* rect, int16_t i) {
    if (!rect) return Rect{0, 0, 0, 0};
    return Rect{static_cast<int16_t>(rect->top + (i - 1) * kDrawnPopupRow), rect->left,
                static_cast<int16_t>(rect->top + i * kDrawnPopupRow), rect->right};
}

// Returns the item's number whether it is enabled or not; a separator, or a point outside the
// rows, gives 0.
int16_t DrawnPopupItemAt(MenuHandle menu, const Rect* rect, Point point) {
    const int16_t n = CountMItems(menu);
    for (int16_t i = 1; i <= n; i++) {
        const Rect r = DrawnPopupItemRect(rect, i);
        if (PtInRect(point, &r)) return IsSeparator(PopupItem(menu, i)) ? 0 : i;
    }
    return 0;
}

bool IsDrawnPopupItemEnabled(MenuHandle menu, int16_t i) {
    // Bit i of enableFlags belongs to item i, and items above 30 count as enabled. Flags of binary
    // 1010 enable items 1 and 3 but not 2.
    if (i > 30) return true;
    return menu && *menu && i >= 0 && ((**menu).enableFlags >> i) & 1;
}

// The menu definition procedure: it draws the rows, follows the mouse, reports the size and places
// the pop-up. Its rectangles are global, hence the screen port, whose colour changes also end with
// it.
void DrawnPopupMenuProc(int16_t message, MenuHandle menu, Rect* rect, Point point, int16_t* item) {
    if (!menu || !*menu || !rect) return;
    ScreenPort port(true);
    const int16_t n = CountMItems(menu);
    switch (message) {
        case mDrawMsg:
            ForeColor(blackColor);
            BackColor(kLightGreyColor);
            for (int16_t i = 1; i <= n; i++) DrawDrawnPopupItem(menu, rect, i);
            break;
        case mChooseMsg: {
            if (!item) break;
            const int16_t k = DrawnPopupItemAt(menu, rect, point);
            // As long as the mouse stays on the same item nothing is redrawn, which avoids
            // flicker.
            if (k == *item) break;
            HiliteDrawnPopupItem(menu, rect, *item, false);
            // Over a disabled item or a separator the old highlight has already been removed and
            // the choice becomes 0, so releasing there picks nothing.
            if (k != 0 && IsDrawnPopupItemEnabled(menu, k)) {
                HiliteDrawnPopupItem(menu, rect, k, true);
                *item = k;
            } else {
                *item = 0;
            }
            break;
        }
        case mSizeMsg:
            (**menu).menuWidth = static_cast<int16_t>(gPopupRect.right - gPopupRect.left);
            (**menu).menuHeight = static_cast<int16_t>(n * kDrawnPopupRow);
            gPopupSized = true;
            break;
        case mPopUpMsg: {
            const int16_t under = item ? *item : 0;
            // Places the current item's row over gPopupRect: for item 3 the menu starts two rows
            // above its top. With no current item it starts one row below that top.
            Rect r = {static_cast<int16_t>(gPopupRect.top - under * kDrawnPopupRow + kDrawnPopupRow), gPopupRect.left, 0,
                      gPopupRect.right};
            r.bottom = static_cast<int16_t>(r.top + n * kDrawnPopupRow);
            GDHandle device = GetMainDevice();
            const Rect d = device && *device ? (**device).gdRect : screenBits.bounds;
            if (r.top < d.top) OffsetRect(&r, 0, static_cast<int16_t>(d.top - r.top));
            if (r.left < d.left) OffsetRect(&r, static_cast<int16_t>(d.left - r.left), 0);
            if (r.right > d.right) OffsetRect(&r, static_cast<int16_t>(d.right - r.right), 0);
            if (d.bottom < r.bottom) {
                // The top is derived again from the bottom, so the menu moves up with all its rows
                // instead of being cut.
                r.bottom = d.bottom;
                r.top = static_cast<int16_t>(r.bottom - n * kDrawnPopupRow);
            }
            *rect = r;
            break;
        }
        default: break;
    }
}

// --- The debug status line ---

namespace {

bool gDebugShown = false;
DebugStatusHooks gDebugHooks = {};
// The text last drawn; DrawDebugStatus compares against it and draws only when something changed.
char gDebugText[256] = "";
int32_t gDebugBaseline = 0;
constexpr int16_t kResetDiffKey = 18;

}  // namespace

void SetDebugStatusShown(bool shown) { gDebugShown = shown; }
// Null clears the hooks: memory then comes from GetFreeMemory and the voices show as 0/0.
// ResetDebugStatus leaves the hooks in place.
void SetDebugStatusHooks(const DebugStatusHooks* hooks) { gDebugHooks = hooks ? *hooks : DebugStatusHooks{}; }
const char* GetDebugStatusText() { return gDebugText; }

void ResetDebugStatus() {
    gDebugShown = false;
    gDebugText[0] = 0;
    gDebugBaseline = 0;
}

void DrawDebugStatus() {
    if (!gDebugShown) return;
    const auto total = static_cast<int32_t>(gDebugHooks.freeMemory ? gDebugHooks.freeMemory() : GetFreeMemory());
    int16_t busy = 0, count = 0;
    if (gDebugHooks.countVoices) gDebugHooks.countVoices(&busy, &count);
    char text[sizeof gDebugText];
    std::snprintf(text, sizeof text, "Tot : %ld Diff : %ld (Voix : %d/%d)", static_cast<long>(total),
                  static_cast<long>(total) - gDebugBaseline, busy, count);
    if (std::strcmp(text, gDebugText) != 0) {
        // The line lies in the top 12 pixels of the screen, over the menu bar, so this port is not
        // limited to the desktop.
        ScreenPort port(false);
        const Rect r = {0, static_cast<int16_t>(screenBits.bounds.right - 300), 12, screenBits.bounds.right};
        SetTextStyle(3, 9, 0);
        CopyBoundedText(gDebugText, sizeof gDebugText, text);
        TETextBox(gDebugText, static_cast<int32_t>(std::strlen(gDebugText)), &r, 0);
        FrameRect(&r);
    }
    // The baseline moves after the text is made. A first total of 5000 shows Diff 5000 and becomes
    // the baseline; a later 4800 shows -200.
    if (IsKeyDown(kResetDiffKey) || gDebugBaseline == 0) gDebugBaseline = total;
}
