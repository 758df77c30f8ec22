// The editing palettes and the help line. Buttons of 6002 to 6006 are glyphs of the music font,
// those of 6000 colour icons; every item redraws from the tool state, so a change is shown by
// redrawing the items it touched.
#include "palettes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "application.h"
#include "bridial.h"
#include "briioelt.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "measures.h"
#include "preferences.h"
#include "scoda.h"
#include "score.h"
#include "scorewindow.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/textedit/TextEdit.h"
#include "toolbox/windows/Windows.h"

namespace {

// Keeps one record of what the user has chosen to enter and draws the palette buttons from it. A
// click on a duration, for example, sets the mode, clears the choices that cannot stand beside it,
// stores the new item and redraws the old and new buttons. The drawers read the record again to
// decide which button looks pressed, so state has to be written before the redraw is asked for. A
// redraw aimed at a closed window does nothing. The help line has its own text and entry number,
// which ShowHelpLine changes together.
constexpr ToolState kInitialToolState = {kToolModeNoteEntry, 96, 4, kAccidentalByKey, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Duration 96 and duration item 4 must agree at the start: ValueItem(96) finds index 2 of the
// duration table, which is item 4.
ToolState gTool = kInitialToolState;

constexpr int16_t kGlyphSize = 18;
constexpr int16_t kAppFont = 3;
constexpr int16_t kBold = 1;
constexpr int16_t kZoomItem = 6;
constexpr int16_t kZoomLineBelowTop = 16;
constexpr int16_t kHelpTextItem = 2;
constexpr char kEmptyHelp[] = "...";

// Palette colours of the buttons.
enum : int16_t {
    kColourShadowRaised = 245,
    kColourEdgeDark = 246,
    kColourShadowSunken = 247,
    kColourButtonFace = 250,
    kColourEdgeLight = 252,
};

// dh shifts the glyph from its centred place and dv sets its baseline from the bottom of the item,
// so a negative dv lifts it into the button.
struct GlyphItem {
    int16_t character;
    int16_t dh;
    int16_t dv;
    int16_t value;  // the duration, the accidental or the repeat mark type; unused for the tools
};
// Items 2 and up of each glyph palette.
constexpr GlyphItem kDurationItems[] = {{119, 0, -6, 384}, {104, 0, -6, 192}, {113, 0, -6, 96}, {101, 0, -6, 48},
                                        {120, 0, -6, 24},  {114, 0, -4, 12},  {198, 0, -4, 6}};
// Same values in the same order as kDurationItems. ValueItem searches only the duration table and
// its result is used for rests too, so a change of order here must be made in both.
constexpr GlyphItem kRestItems[] = {{183, 0, -14, 384}, {238, 0, -14, 192}, {206, 2, -14, 96}, {228, 2, -14, 48},
                                    {197, 2, -14, 24},  {168, 2, -10, 12},  {244, 2, -10, 6}};
// The triplet and dot entries carry 0 only to fill the field. They are told apart by item number
// before any value is compared.
constexpr GlyphItem kAccidentalItems[] = {{35, 0, -12, kAccidentalSharp},
                                          {98, 0, -12, kAccidentalFlat},
                                          {110, 0, -12, kAccidentalNatural},
                                          {163, 0, -12, 0},
                                          {46, 0, -12, 0}};
constexpr GlyphItem kStaffSymbolItems[] = {{210, 2, -4, kMarkStart},       {211, 6, -4, kMarkEnd},
                                           {93, 2, -4, kMarkRepeatStart},  {125, 6, -4, kMarkRepeatEnd},
                                           {31, 2, -8, kMarkVoltaStart},   {30, 8, -8, kMarkVoltaEnd},
                                           {37, 0, -8, kMarkJump},         {222, 2, -8, kMarkSign}};
constexpr GlyphItem kToolItems[] = {{127, 4, -10, 0}, {116, -1, -8, 0}, {38, 0, -10, 0}, {90, 0, -6, 0}};
constexpr int16_t kTripletItem = 5;
constexpr int16_t kDotItem = 6;
// The rests' ledger lines (whole and half), from the item's top left when raised.
constexpr int16_t kRestLineTop[] = {9, 16};
constexpr int16_t kRestLineLength = 7;

// Items 2 to 5 of 6000: the mode each sets and its icons.
struct ModeItem {
    int16_t mode;
    int16_t icon;
    int16_t selectedIcon;
    int16_t help;
};
// The order is that of the items, not of the mode numbers: the eraser is mode 2 but item 4, so
// ModeItemOf has to search.
constexpr ModeItem kModeItems[] = {{kToolModeNoteEntry, 169, 170, kHelpNoteEntry},
                                   {kToolModeSelection, 173, 174, kHelpSelection},
                                   {kToolModeEraser, 171, 172, kHelpEraser},
                                   {kToolModeListen, 177, 178, kHelpListen}};
constexpr int16_t kZoomIcon = 175;
constexpr int16_t kZoomDraggedIcon = 176;

// Indexed by character code. A width of 0 counts as not measured, and DrawGlyphButton then asks
// CharWidth instead.
int16_t gGlyphWidths[255];
bool gZoomDragging = false;
char gHelpText[256] = "...";
// -1 matches no entry of the text list, so the next ShowHelpLine is sure to set its text.
int16_t gHelpEntry = -1;

template <typename T, size_t N>
constexpr int16_t Count(const T (&)[N]) {
    return static_cast<int16_t>(N);
}

// The entry of a table for item, null outside it.
template <typename T, size_t N>
const T* ItemEntry(const T (&table)[N], int16_t item) {
    // Items start at 2, so item 2 is index 0. The lower bound is tested first, which keeps items 0
    // and 1 from giving a negative index.
    return item >= 2 && item - 2 < static_cast<int>(N) ? &table[item - 2] : nullptr;
}

// Null both for a window that was never created and for one that is closed, so callers need a
// single test.
DialogPtr OpenDialogOf(int16_t id) {
    FloatingWindow* f = FindFloatingWindow(id);
    return f && f->isOpen ? reinterpret_cast<DialogPtr>(&f->dialog) : nullptr;
}

// Items below 2 stand for no selection. Callers can therefore pass an old item of 0 without
// testing it.
void RedrawPaletteItem(int16_t id, int16_t item) {
    if (item < 2) return;
    if (DialogPtr dialog = OpenDialogOf(id)) RedrawItem(dialog, item);
}

// Ties items 2 to 5 to the four flags. HelpObjectTools lists its texts in the same order, so the
// two must change together.
uint8_t* ToolByte(int16_t item) {
    switch (item) {
        case 2: return &gTool.textTool;
        case 3: return &gTool.diagramTool;
        case 4: return &gTool.signatureTool;
        case 5: return &gTool.graphicTool;
        default: return nullptr;
    }
}

void ClearDurationItem() {
    // The old item is kept before the field is cleared, because the redraw needs its number while
    // the drawer must already find it unselected.
    const int16_t old = gTool.durationItem;
    gTool.durationItem = 0;
    RedrawPaletteItem(kFloatDurations, old);
}

void ClearRestItem() {
    const int16_t old = gTool.restItem;
    gTool.restItem = 0;
    RedrawPaletteItem(kFloatRests, old);
}

void ClearStaffSymbol() {
    const int16_t old = gTool.staffSymbolItem;
    gTool.staffSymbolItem = 0;
    // The symbol goes with the item, so no mark type is left behind without a button.
    gTool.staffSymbol = 0;
    RedrawPaletteItem(kFloatStaffSymbols, old);
}

void ClearObjectTools() {
    for (int16_t item = 2; item <= 5; item++) {
        uint8_t* tool = ToolByte(item);
        // Only a tool that was on is redrawn, which spares the other buttons a needless repaint.
        if (!*tool) continue;
        *tool = 0;
        RedrawPaletteItem(kFloatObjectTools, item);
    }
}

// Selects item of the durations or of the rests and takes its duration, clearing every other
// choice; the item already selected changes nothing more.
void SelectValue(bool rest, int16_t item) {
    // The entry is looked up before anything is cleared, so an item outside the table leaves the
    // present choice alone.
    const GlyphItem* entry = rest ? ItemEntry(kRestItems, item) : ItemEntry(kDurationItems, item);
    if (!entry) return;
    if (rest)
        ClearDurationItem();
    else
        ClearRestItem();
    ClearStaffSymbol();
    ClearObjectTools();
    int16_t* selected = rest ? &gTool.restItem : &gTool.durationItem;
    // This return comes after the clearing, so the other palettes are reset even when the item
    // itself stays the same. The duration is not touched on this path.
    if (item == *selected) return;
    const int16_t id = rest ? kFloatRests : kFloatDurations;
    const int16_t old = *selected;
    *selected = item;
    RedrawPaletteItem(id, old);
    RedrawPaletteItem(id, item);
    // Only the plain value is stored. The triplet and dot stay separate and are applied in
    // GetEffectiveDuration.
    gTool.duration = entry->value;
}

// An exact match is needed: 48 gives item 5, while a dotted value such as 144 gives 0.
int16_t ValueItem(int16_t ticks) {
    for (int16_t i = 0; i < Count(kDurationItems); i++)
        if (kDurationItems[i].value == ticks) return static_cast<int16_t>(i + 2);
    return 0;
}

// kToolModeNone has no button and gives 0, which RedrawPaletteItem ignores.
int16_t ModeItemOf(int16_t mode) {
    for (int16_t i = 0; i < Count(kModeItems); i++)
        if (kModeItems[i].mode == mode) return static_cast<int16_t>(i + 2);
    return 0;
}

Document* FrontScore() { return ScoreDocumentOfWindow(FrontNonFloatingWindow()); }

// Accepts a null document, so it can be fed straight from a window lookup. The index is checked
// against both ends before the parts are read.
PartHandle CurrentPartOf(Document* doc) {
    if (!doc || !doc->parts || doc->currentIndex < 0 || doc->currentIndex >= doc->partCount) return nullptr;
    return doc->parts[doc->currentIndex];
}

// --- Drawing ---

bool IsGlyphItemSelected(int16_t id, int16_t item) {
    switch (id) {
        case kFloatDurations: return gTool.durationItem == item;
        case kFloatRests: return gTool.restItem == item;
        case kFloatStaffSymbols: return gTool.staffSymbolItem == item;
        case kFloatObjectTools: {
            const uint8_t* tool = ToolByte(item);
            return tool && *tool;
        }
        case kFloatAccidentals:
            // The triplet and dot are tested before the table, so their filler value 0 is never
            // compared with the accidental. They can look pressed together with an accidental.
            if (item == kTripletItem) return gTool.triplet != 0;
            if (item == kDotItem) return gTool.dot == 1;
            if (const GlyphItem* entry = ItemEntry(kAccidentalItems, item)) return gTool.accidental == entry->value;
            return false;
        default: return false;
    }
}

const GlyphItem* GlyphItemOf(int16_t id, int16_t item) {
    switch (id) {
        case kFloatDurations: return ItemEntry(kDurationItems, item);
        case kFloatRests: return ItemEntry(kRestItems, item);
        case kFloatStaffSymbols: return ItemEntry(kStaffSymbolItems, item);
        case kFloatObjectTools: return ItemEntry(kToolItems, item);
        case kFloatAccidentals: return ItemEntry(kAccidentalItems, item);
        default: return nullptr;
    }
}

void DimIfNotLive(const Rect* rect) {
    // Called after an item is drawn, since the dimming has to lie over the finished picture.
    if (!FloatingWindowsActive()) DimRect(rect);
}

void DrawGlyphItem(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem*) {
    const FloatingWindow* f = FloatingWindowOf(dialog);
    const GlyphItem* entry = f ? GlyphItemOf(f->id, item) : nullptr;
    if (!entry) return;
    const bool selected = IsGlyphItemSelected(f->id, item);
    DrawGlyphButton(entry->character, selected, rect, entry->dh, entry->dv, GetMusicFontNumber(), kGlyphSize);
    // Only items 2 and 3 get a line. A found entry already means that item is at least 2, so the
    // index cannot be negative.
    if (f->id == kFloatRests && item - 2 < Count(kRestLineTop)) {
        // DrawGlyphButton draws a pressed glyph 2 pixels further right and down than a raised one,
        // and the line has to move with it.
        const int16_t shift = selected ? 2 : 0;
        const auto h = static_cast<int16_t>(rect->left + 2 + shift);
        const auto v = static_cast<int16_t>(rect->top + kRestLineTop[item - 2] + shift);
        MoveTo(h, v);
        // The pen covers both end points, so going 6 pixels to the right paints 7.
        LineTo(static_cast<int16_t>(h + kRestLineLength - 1), v);
    }
    DimIfNotLive(rect);
}

void DrawZoomItem(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    DrawColorIcon(rect, gZoomDragging ? kZoomDraggedIcon : kZoomIcon);
    // With no score in front, only the icon is drawn and no number.
    if (PartHandle part = CurrentPartOf(FrontScore())) {
        char text[8];
        const int n = std::snprintf(text, sizeof text, "%d", (**part).zoom);
        ForeColor(blackColor);
        TextFont(kAppFont);
        TextSize(8);
        MoveTo(static_cast<int16_t>(rect->left + 12), static_cast<int16_t>(rect->top + 16));
        // snprintf returns the length the text would have had, or a negative number on failure.
        // Clamping to 0 to 7 keeps DrawText within the buffer.
        DrawText(text, 0, static_cast<int16_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
        TextSize(0);
    }
    DimIfNotLive(rect);
}

void DrawModeItem(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem* record) {
    // The zoom item has no entry in kModeItems, so it must be taken out before the lookup.
    if (item == kZoomItem) {
        DrawZoomItem(dialog, item, rect, record);
        return;
    }
    const ModeItem* entry = ItemEntry(kModeItems, item);
    if (!entry) return;
    DrawColorIcon(rect, entry->mode == gTool.mode ? entry->selectedIcon : entry->icon);
    DimIfNotLive(rect);
}

void DrawHelpItem(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    TextFont(kAppFont);
    TextSize(9);
    TextFace(kBold);
    const RGBColor yellow{0xFFFF, 0xFFFF, 0x9999};
    RGBBackColor(&yellow);
    EraseRect(rect);
    Rect box = *rect;
    InsetRect(&box, 2, 0);
    TETextBox(gHelpText, static_cast<int32_t>(std::strlen(gHelpText)), &box, teJustLeft);
    // The back colour, font, size and face belong to the port, so they are put back for whatever
    // is drawn there next.
    BackColor(whiteColor);
    TextFont(kAppFont);
    TextSize(0);
    TextFace(0);
}

// --- Callbacks ---

void InstallDrawer(FloatingWindow* f, int16_t first, int16_t last, UserItemProcPtr drawer) {
    DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    // The last item is cut to what the item list holds, which lets palettes of different lengths
    // share one opener. With 5 items, a last of 9 installs items 2 to 5.
    const int16_t count = std::min<int16_t>(last, CountDITL(dialog));
    for (int16_t item = first; item <= count; item++) SetUserItemProc(dialog, item, drawer);
}

void OpenGlyphPalette(FloatingWindow* f) { InstallDrawer(f, 2, 9, DrawGlyphItem); }
void OpenModes(FloatingWindow* f) { InstallDrawer(f, 2, kZoomItem, DrawModeItem); }

// Called with the window as the port, at times inside another window's update, where drawing at
// once could be clipped away: the zoom's read-out waits for this window's own update.
void UpdateModes(FloatingWindow* f) {
    Rect item;
    if (GetItemRect(reinterpret_cast<DialogPtr>(&f->dialog), kZoomItem, &item)) InvalRect(&item);
}

// Changes the zoom one step for each pass while PollMouseLocal returns true, so holding the mouse
// still away from the middle line keeps zooming. The score window is fixed at the start and is the
// one changed throughout.
void DragZoom(FloatingWindow* f) {
    WindowPtr front = FrontNonFloatingWindow();
    if (!ScoreDocumentOfWindow(front)) return;
    DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    Rect item;
    if (!GetItemRect(dialog, kZoomItem, &item)) return;
    GrafPtr saved = thePort;
    // The mouse position is compared with item.top, which is in the dialog's coordinates, so the
    // dialog must be the port during the loop.
    SetPort(dialog);
    // Set before the redraw so that the drawer picks the dragged icon, and cleared before the last
    // redraw to bring back the plain one.
    gZoomDragging = true;
    RedrawItem(dialog, kZoomItem);
    Point m{};
    while (PollMouseLocal(&m)) {
        SetPartZoom(front, NextDragZoom(GetPartZoom(front), m.v, item.top));
        // The score's redrawing takes the port.
        SetPort(dialog);
    }
    gZoomDragging = false;
    RedrawItem(dialog, kZoomItem);
    SetPort(saved);
}

void ClickModes(FloatingWindow* f, int16_t item, bool) {
    if (item == kZoomItem) {
        DragZoom(f);
        return;
    }
    const ModeItem* entry = ItemEntry(kModeItems, item);
    // A click on the mode already in force turns it off, leaving kToolModeNone and no mode button
    // pressed.
    if (entry) SetToolMode(entry->mode == gTool.mode ? int16_t{kToolModeNone} : entry->mode);
}

void ClickValue(FloatingWindow* f, int16_t item, bool) {
    // Both palettes use this callback and the item is checked against the duration table alone, so
    // the rest table must have the same length.
    static_assert(std::size(kDurationItems) == std::size(kRestItems));
    if (!ItemEntry(kDurationItems, item)) return;
    SetToolMode(kToolModeNoteEntry);
    SelectValue(f->id == kFloatRests, item);
}

void ClickAccidentals(FloatingWindow*, int16_t item, bool) {
    const GlyphItem* entry = ItemEntry(kAccidentalItems, item);
    if (!entry) return;
    SetToolMode(kToolModeNoteEntry);
    if (item == kTripletItem || item == kDotItem) {
        if (item == kTripletItem) {
            // Triplet and dot exclude each other here: turning either on or off sets the other to
            // 0. A click can thus change both buttons, and both are redrawn.
            gTool.triplet = gTool.triplet ? 0 : 3;
            gTool.dot = 0;
        } else {
            gTool.triplet = 0;
            gTool.dot = gTool.dot ? 0 : 1;
        }
        RedrawPaletteItem(kFloatAccidentals, kDotItem);
        RedrawPaletteItem(kFloatAccidentals, kTripletItem);
        return;
    }
    // Clicking the accidental already chosen goes back to the one given by the key.
    SetAccidental(gTool.accidental == entry->value ? int16_t{kAccidentalByKey} : entry->value);
}

void ClickStaffSymbols(FloatingWindow*, int16_t item, bool) {
    const GlyphItem* entry = ItemEntry(kStaffSymbolItems, item);
    if (!entry) return;
    SetToolMode(kToolModeNoteEntry);
    // A staff symbol replaces a note value, a rest or an object tool. These are cleared even when
    // the symbol was already chosen.
    ClearDurationItem();
    ClearRestItem();
    ClearObjectTools();
    if (item == gTool.staffSymbolItem) return;
    const int16_t old = gTool.staffSymbolItem;
    gTool.staffSymbol = entry->value;
    gTool.staffSymbolItem = item;
    RedrawPaletteItem(kFloatStaffSymbols, old);
    RedrawPaletteItem(kFloatStaffSymbols, item);
}

void ClickObjectTools(FloatingWindow*, int16_t item, bool) {
    uint8_t* tool = ToolByte(item);
    // Checked before the other choices are cleared, so a click outside items 2 to 5 changes
    // nothing.
    if (!tool) return;
    SetToolMode(kToolModeNoteEntry);
    ClearDurationItem();
    ClearRestItem();
    ClearStaffSymbol();
    // Clearing all four first leaves exactly one tool on. A tool that was already on stays on,
    // since it is set again below.
    ClearObjectTools();
    *tool = 1;
    RedrawPaletteItem(kFloatObjectTools, item);
}

// Resets the fields without a redraw, unlike ClearStaffSymbol. The symbol must not stay in force
// once its palette is gone.
void CloseStaffSymbols(FloatingWindow*) {
    gTool.staffSymbolItem = 0;
    gTool.staffSymbol = 0;
}

void CloseObjectTools(FloatingWindow*) {
    gTool.textTool = gTool.diagramTool = gTool.signatureTool = gTool.graphicTool = 0;
}

void HelpModes(FloatingWindow*, int16_t item) {
    if (item == kZoomItem) {
        ShowHelpLine(kHelpZoom);
    } else if (const ModeItem* entry = ItemEntry(kModeItems, item)) {
        ShowHelpLine(entry->help);
    }
}
void HelpDurations(FloatingWindow*, int16_t) { ShowHelpLine(kHelpDurations); }
void HelpAccidentals(FloatingWindow*, int16_t) { ShowHelpLine(kHelpAccidentals); }
void HelpRests(FloatingWindow*, int16_t) { ShowHelpLine(kHelpRests); }
void HelpStaffSymbols(FloatingWindow*, int16_t item) {
    // The texts follow the order of the symbols: item 2 shows entry 50 and item 9 shows entry 57.
    if (ItemEntry(kStaffSymbolItems, item)) ShowHelpLine(static_cast<int16_t>(kHelpFirstStaffSymbol + item - 2));
}
void HelpObjectTools(FloatingWindow*, int16_t item) {
    constexpr int16_t kTexts[] = {kHelpTextTool, kHelpDiagramTool, kHelpSignatureTool, kHelpGraphicTool};
    if (const int16_t* entry = ItemEntry(kTexts, item)) ShowHelpLine(*entry);
}
void HelpHelpLine(FloatingWindow*, int16_t) { ShowHelpLine(kHelpLineItself); }

void OpenHelpLine(FloatingWindow* f) {
    // Text and entry are reset together. Otherwise ShowHelpLine could take an earlier entry as
    // still shown and leave the dots standing.
    gHelpEntry = -1;
    std::snprintf(gHelpText, sizeof gHelpText, "%s", kEmptyHelp);
    InstallDrawer(f, kHelpTextItem, kHelpTextItem, DrawHelpItem);
}

void MeasureGlyphs() {
    GrafPort port;
    GrafPtr saved = thePort;
    // Measuring in a port of its own keeps the font and size of the current port unchanged.
    // OpenPort makes the new port current, so the saved one is set again after it is closed.
    OpenPort(&port);
    TextFont(GetMusicFontNumber());
    TextSize(kGlyphSize);
    for (int16_t c = 0; c < Count(gGlyphWidths); c++) gGlyphWidths[c] = CharWidth(c);
    ClosePort(&port);
    SetPort(saved);
}

}  // namespace

const ToolState& GetToolState() { return gTool; }

void ResetToolState() {
    gTool = kInitialToolState;
    gZoomDragging = false;
}

int16_t GetToolMode() { return gTool.mode; }

void SetToolMode(int16_t mode) {
    // Without a change nothing is redrawn, so click handlers can call this each time.
    if (mode == gTool.mode) return;
    const int16_t old = gTool.mode;
    gTool.mode = mode;
    RedrawPaletteItem(kFloatModes, ModeItemOf(old));
    RedrawPaletteItem(kFloatModes, ModeItemOf(mode));
}

int16_t GetToolDuration() { return gTool.duration; }
void SetToolDuration(int16_t ticks) { gTool.duration = ticks; }

int16_t GetEffectiveDuration() {
    const int32_t d = gTool.duration;
    // The triplet wins if both are set, which can happen because SetDotFlag leaves the triplet
    // alone. A duration of 96 gives 96 * 2 / 3 = 64 as a triplet and 96 + 48 = 144 with a dot.
    if (gTool.triplet) return static_cast<int16_t>(d * 2 / gTool.triplet);
    if (gTool.dot) return static_cast<int16_t>(d + d / 2);
    return gTool.duration;
}

void SetDurationFromValue(int16_t ticks) {
    if (ticks < kShortestToolDuration || ticks > kLongestToolDuration) return;
    // Read once at the start, because clearing the rest item below would change the answer.
    const bool rest = IsRestSelected();
    if (!IsFloatingWindowOpen(rest ? kFloatRests : kFloatDurations)) return;
    // The item is chosen as a click on it would choose it, the mode left as it is; the duration is
    // the item's even when that item was already chosen, since SetToolDuration may have left another.
    const int16_t item = ValueItem(ticks);
    // A value in range that no button has, such as 144, takes away the selection in this palette
    // and leaves the stored duration as it was.
    if (item == 0) {
        if (rest)
            ClearRestItem();
        else
            ClearDurationItem();
        return;
    }
    SelectValue(rest, item);
    gTool.duration = ticks;
}

void SetAccidental(int16_t code) {
    gTool.accidental = code;
    // Redraws all three accidentals rather than tracking the old one. Items 5 and 6 do not depend
    // on the code.
    for (int16_t item = 2; item <= 4; item++) RedrawPaletteItem(kFloatAccidentals, item);
}

// The chosen accidental stays stored while a rest is selected, and is returned again once the rest
// is cleared.
int16_t GetNoteAccidental() { return IsRestSelected() ? kAccidentalRestEntry : gTool.accidental; }

void SetDotFlag(bool flag) {
    gTool.dot = flag ? 1 : 0;
    RedrawPaletteItem(kFloatAccidentals, kDotItem);
}

bool GetDotFlag() { return gTool.dot != 0; }
int16_t GetTripletDivisor() { return gTool.triplet; }
bool IsRestSelected() { return gTool.restItem > 1; }
// The item decides whether a symbol is in force: without one, a stored symbol is reported as 0.
int16_t GetStaffSymbol() { return gTool.staffSymbolItem < 2 ? 0 : gTool.staffSymbol; }
bool IsTextToolOn() { return gTool.textTool != 0; }
bool IsDiagramToolOn() { return gTool.diagramTool != 0; }
bool IsSignatureToolOn() { return gTool.signatureTool != 0; }
bool IsGraphicToolOn() { return gTool.graphicTool != 0; }

// The click dispatch's view of the same state.
uint8_t GetInsertionFlags() {
    // Each tool has its own bit, so text and graphic together give 1 + 4 = 5.
    return static_cast<uint8_t>((IsTextToolOn() ? kInsertText : 0) | (IsDiagramToolOn() ? kInsertDiagram : 0) |
                                (IsGraphicToolOn() ? kInsertGraphic : 0) | (IsSignatureToolOn() ? kInsertKeyTime : 0));
}
void SetInsertionFlags(uint8_t flags) {
    gTool.textTool = (flags & kInsertText) != 0;
    gTool.diagramTool = (flags & kInsertDiagram) != 0;
    gTool.graphicTool = (flags & kInsertGraphic) != 0;
    gTool.signatureTool = (flags & kInsertKeyTime) != 0;
}
int16_t GetTupletDivisor() { return GetTripletDivisor(); }
void SetTupletDivisor(int16_t divisor) { gTool.triplet = divisor; }
int16_t GetRepeatMarkSymbol() { return GetStaffSymbol(); }
void SetRepeatMarkSymbol(int16_t symbol) {
    gTool.staffSymbol = symbol;
    if (symbol == 0) gTool.staffSymbolItem = 0;
    else if (gTool.staffSymbolItem < 2) gTool.staffSymbolItem = 2;
}

int16_t GetPartZoom(WindowPtr window) {
    PartHandle part = CurrentPartOf(ScoreDocumentOfWindow(window));
    return part ? (**part).zoom : 0;
}

void SetPartZoom(WindowPtr window, int16_t zoom) {
    Document* doc = ScoreDocumentOfWindow(window);
    PartHandle part = CurrentPartOf(doc);
    if (!part) return;
    // The selection keeps its times across the change of scale.
    const int32_t start = XToTime(part, (**part).selection.startX);
    const int32_t end = XToTime(part, (**part).selection.endX);
    (**part).zoom = std::clamp<int16_t>(zoom, kSmallestZoom, kLargestZoom);
    ComputeMeasurePositions(part);
    (**part).selection.startX = TimeToX(part, start);
    (**part).selection.endX = TimeToX(part, end);
    RelayoutAndRedrawWindow(doc);
    // The zoom button shows the number, so it must follow a change made from anywhere, not just
    // from a drag.
    RedrawPaletteItem(kFloatModes, kZoomItem);
}

// With the item's top at 100 the line is at 116: a mouse at 120 takes zoom 20 to 19, one at 110
// takes it to 21, and one at 116 leaves it. At either limit the zoom stays put.
int16_t NextDragZoom(int16_t zoom, int16_t mouseV, int16_t itemTop) {
    if (mouseV > itemTop + kZoomLineBelowTop) return zoom > kSmallestZoom ? static_cast<int16_t>(zoom - 1) : zoom;
    if (mouseV < itemTop + kZoomLineBelowTop) return zoom < kLargestZoom ? static_cast<int16_t>(zoom + 1) : zoom;
    return zoom;
}

void ShowHelpLine(int16_t entry) {
    if (!gPreferences.helpLine) return;
    FloatingWindow* f = OpenFloatingWindow(kFloatHelpLine);
    // The entry is compared after the window is opened, because OpenHelpLine sets it back to -1
    // and the text then has to be filled in again.
    if (!f || !f->isOpen || entry == gHelpEntry) return;
    // The text goes in through a format of its own, so percent signs in it are harmless, and
    // anything beyond 255 bytes is cut off.
    std::snprintf(gHelpText, sizeof gHelpText, "%s", GetStrListText(kHelpLineTextsId, entry));
    gHelpEntry = entry;
    RedrawItem(reinterpret_cast<DialogPtr>(&f->dialog), kHelpTextItem);
}

const char* GetHelpLineText() { return gHelpText; }
int16_t GetHelpLineEntry() { return gHelpEntry; }

void ShowHelpLineWindow(bool show) {
    if (show)
        OpenFloatingWindow(kFloatHelpLine);
    else
        CloseFloatingWindow(kFloatHelpLine);
}

void DrawGlyphButton(int16_t character, bool selected, const Rect* rect, int16_t dh, int16_t dv, int16_t font,
                     int16_t size) {
    if (!rect) return;
    const int16_t c = static_cast<int16_t>(character & 0xFF);
    TextFont(font);
    TextSize(size);
    // The widths measured at start serve the palettes' own font and size only.
    const bool measured =
        font == GetMusicFontNumber() && size == kGlyphSize && c < Count(gGlyphWidths) && gGlyphWidths[c];
    // CharWidth answers for the port's present font and size, so both must be set before this.
    const int16_t width = measured ? gGlyphWidths[c] : CharWidth(c);
    // Centres the glyph and then shifts it. In an item from 10 to 34 a glyph 10 wide starts at 10
    // + 7 = 17, plus dh.
    const auto h = static_cast<int16_t>(rect->left + (rect->right - rect->left - width) / 2 + dh);
    const auto v = static_cast<int16_t>(rect->bottom + dv);
    const int16_t left = rect->left, top = rect->top;
    const auto right = static_cast<int16_t>(rect->right - 2), bottom = static_cast<int16_t>(rect->bottom - 2);
    if (selected) {
        SetBackPaletteColor(kColourButtonFace);
        EraseRect(rect);
        BackColor(whiteColor);
        SetForePaletteColor(kColourShadowSunken);
        // The shadow is drawn first so that the black glyph lies over it.
        MoveTo(static_cast<int16_t>(h + 1), static_cast<int16_t>(v + 1));
        DrawChar(c);
        ForeColor(blackColor);
        MoveTo(h, v);
        DrawChar(c);
        SetForePaletteColor(kColourEdgeDark);
        MoveTo(left, bottom);
        LineTo(right, bottom);
        LineTo(right, top);
        SetForePaletteColor(kColourEdgeLight);
        // Goes on from the top right corner where the dark edge ended, so no MoveTo may come
        // between. The last line stops one pixel above the bottom edge and leaves its dark corner
        // alone.
        LineTo(left, top);
        LineTo(left, static_cast<int16_t>(rect->bottom - 3));
    } else {
        DrawBevelBox(rect, true);
        SetForePaletteColor(kColourShadowRaised);
        MoveTo(static_cast<int16_t>(h - 1), static_cast<int16_t>(v - 1));
        DrawChar(c);
        ForeColor(blackColor);
        MoveTo(static_cast<int16_t>(h - 2), static_cast<int16_t>(v - 2));
        DrawChar(c);
    }
    // The port is left in black with the application font, whichever way the button was drawn.
    ForeColor(blackColor);
    TextFont(kAppFont);
    TextSize(0);
}

void CreateModesPalette() {
    // Resetting here means that creating this palette again would drop every choice made so far.
    ResetToolState();
    NewFloatingWindow(kFloatModes, true, OpenModes, nullptr, nullptr, UpdateModes, ClickModes, HelpModes);
}

void CreateDurationsPalette() {
    NewFloatingWindow(kFloatDurations, true, OpenGlyphPalette, nullptr, nullptr, nullptr, ClickValue,
                      HelpDurations);
    // The widths are shared by all the glyph palettes, although only this creator measures them.
    MeasureGlyphs();
}

void CreateAccidentalsPalette() {
    NewFloatingWindow(kFloatAccidentals, true, OpenGlyphPalette, nullptr, nullptr, nullptr, ClickAccidentals,
                      HelpAccidentals);
}

void CreateRestsPalette() {
    NewFloatingWindow(kFloatRests, true, OpenGlyphPalette, nullptr, nullptr, nullptr, ClickValue, HelpRests);
}

void CreateStaffSymbolsPalette() {
    NewFloatingWindow(kFloatStaffSymbols, true, OpenGlyphPalette, nullptr, CloseStaffSymbols, nullptr,
                      ClickStaffSymbols, HelpStaffSymbols);
}

void CreateObjectToolsPalette() {
    NewFloatingWindow(kFloatObjectTools, true, OpenGlyphPalette, nullptr, CloseObjectTools, nullptr, ClickObjectTools,
                      HelpObjectTools);
}

void CreateHelpLine() {
    gHelpEntry = -1;
    // Lets the floating windows show help texts through ShowHelpLine, with its check of the
    // preference.
    SetFloatingHelpLineProc(ShowHelpLine);
    NewFloatingWindow(kFloatHelpLine, false, OpenHelpLine, nullptr, nullptr, nullptr, nullptr, HelpHelpLine);
}
