// The editing palettes (modes and magnification, durations, accidentals, rests, staff symbols,
// object tools) and the help line: the tool state that the keyboard, the click dispatch and the
// cursors read, and the floating windows that show and change it.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

// The palette's accidentals are those of a note event (score.h: sharp, by the key, flat);
// GetNoteAccidental gives this while a rest is being entered.
constexpr int16_t kAccidentalRestEntry = 99;
// The note values the duration palette offers, in score ticks.
enum : int16_t {
    kShortestToolDuration = 6,
    kLongestToolDuration = 384,
};
// The modes of palette 6000.
enum : int16_t {
    kToolModeNone = 0,
    kToolModeNoteEntry = 1,
    kToolModeEraser = 2,
    kToolModeSelection = 3,
    kToolModeListen = 4,
};
// The magnification's range (pixels for 24 score ticks).
enum : int16_t {
    kSmallestZoom = 1,
    kLargestZoom = 64,
};

// Set only through the operations below; items are those of the palettes' item lists, 0 for none.
struct ToolState {
    int16_t mode;
    int16_t duration;
    int16_t durationItem;
    int16_t accidental;
    int16_t triplet;  // 0, or 3 while notes are entered as triplets
    uint8_t dot;
    int16_t restItem;
    int16_t staffSymbolItem;
    int16_t staffSymbol;  // the repeat mark type the item inserts
    uint8_t textTool;
    uint8_t diagramTool;
    uint8_t signatureTool;
    uint8_t graphicTool;
};
const ToolState& GetToolState();
// The state a run starts with; the palettes' creators call it.
void ResetToolState();

int16_t GetToolMode();
// Redraws the two mode buttons concerned when 6000 is open.
void SetToolMode(int16_t mode);
int16_t GetToolDuration();
void SetToolDuration(int16_t ticks);
// The duration with the triplet or the dot applied.
int16_t GetEffectiveDuration();
// The '+', '-', '<' and '>' keys: values outside the palette's are ignored, and so is every value
// while the palette concerned (rests when one is chosen, else durations) is closed.
void SetDurationFromValue(int16_t ticks);
void SetAccidental(int16_t code);
int16_t GetNoteAccidental();
void SetDotFlag(bool flag);
bool GetDotFlag();
int16_t GetTripletDivisor();
bool IsRestSelected();
int16_t GetStaffSymbol();
bool IsTextToolOn();
bool IsDiagramToolOn();
bool IsSignatureToolOn();
bool IsGraphicToolOn();

// The zoom of the window's current part; 0 for a window that is not a score window.
int16_t GetPartZoom(WindowPtr window);
// Within kSmallestZoom..kLargestZoom; the selection keeps its times and the window is laid out again.
void SetPartZoom(WindowPtr window, int16_t zoom);
// One pass of the magnification drag: down below the line 16 pixels under the item's top, up above.
int16_t NextDragZoom(int16_t zoom, int16_t mouseV, int16_t itemTop);

// A text of 'STR#' kHelpLineTextsId in the help line, opening it, while its preference is on.
void ShowHelpLine(int16_t entry);
// The help line's text and the entry it shows (-1 for none).
const char* GetHelpLineText();
int16_t GetHelpLineEntry();
// The preference's hook: opens or closes the help line.
void ShowHelpLineWindow(bool show);

// A glyph of the music font as a raised or a sunken button.
void DrawGlyphButton(int16_t character, bool selected, const Rect* rect, int16_t dh, int16_t dv, int16_t font,
                     int16_t size);

// The creators, in the order CreateFloatingWindows makes the records.
void CreateModesPalette();
void CreateDurationsPalette();
void CreateAccidentalsPalette();
void CreateRestsPalette();
void CreateStaffSymbolsPalette();
void CreateObjectToolsPalette();
void CreateHelpLine();

// The help line's texts the palettes show.
enum : int16_t {
    kHelpNoteEntry = 25,
    kHelpEraser = 26,
    kHelpSelection = 27,
    kHelpListen = 28,
    kHelpZoom = 29,
    kHelpDurations = 45,
    kHelpAccidentals = 46,
    kHelpRests = 48,
    kHelpFirstStaffSymbol = 50,  // to 57, one a symbol
    kHelpTextTool = 58,
    kHelpDiagramTool = 59,
    kHelpSignatureTool = 60,
    kHelpLineItself = 69,
    kHelpGraphicTool = 101,
};

inline constexpr OrvoResourceNeed kPaletteNeeds[] = {
    {FourCC("cicn"), 169, 0, nullptr, 0}, {FourCC("cicn"), 170, 0, nullptr, 0}, {FourCC("cicn"), 171, 0, nullptr, 0},
    {FourCC("cicn"), 172, 0, nullptr, 0}, {FourCC("cicn"), 173, 0, nullptr, 0}, {FourCC("cicn"), 174, 0, nullptr, 0},
    {FourCC("cicn"), 175, 0, nullptr, 0}, {FourCC("cicn"), 176, 0, nullptr, 0}, {FourCC("cicn"), 177, 0, nullptr, 0},
    {FourCC("cicn"), 178, 0, nullptr, 0}, {FourCC("DITL"), 6000, 0, "uuuuuu", 6},
    {FourCC("DITL"), 6002, 0, "uuuuuuuu", 8}, {FourCC("DITL"), 6003, 0, "uuuuuu", 6},
    {FourCC("DITL"), 6004, 0, "uuuuuuuu", 8}, {FourCC("DITL"), 6005, 0, "uuuuuuuuu", 9},
    {FourCC("DITL"), 6006, 0, "uuuuu", 5}, {FourCC("DITL"), 6007, 0, "uu", 2},
};
inline constexpr OrvoStringNeed kPaletteStrings[] = {
    {1026, kHelpNoteEntry, kHelpZoom},     {1026, kHelpDurations, kHelpAccidentals},
    {1026, kHelpRests, kHelpRests},        {1026, kHelpFirstStaffSymbol, kHelpSignatureTool},
    {1026, kHelpLineItself, kHelpLineItself}, {1026, kHelpGraphicTool, kHelpGraphicTool},
};
// The mode palette's tool (1 note entry, 2 eraser, 3 selection, 4 listen).
int16_t GetToolMode();
void SetToolMode(int16_t mode);
// The object palette's insertion tools: kInsertText, kInsertDiagram, kInsertGraphic, kInsertKeyTime.
enum : uint8_t { kInsertText = 1, kInsertDiagram = 2, kInsertGraphic = 4, kInsertKeyTime = 8 };
uint8_t GetInsertionFlags();
void SetInsertionFlags(uint8_t flags);
// The tuplet divisor of the duration palette; 0 for none.
int16_t GetTupletDivisor();
void SetTupletDivisor(int16_t divisor);
// The repeat-mark symbol chosen in the staff symbols palette; 0 for none.
int16_t GetRepeatMarkSymbol();
void SetRepeatMarkSymbol(int16_t symbol);
