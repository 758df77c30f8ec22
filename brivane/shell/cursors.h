// The cursors, the ghost note that previews an entry under the mouse, the mouse-moved feedback and
// the information window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/windows/Windows.h"

// The 225 cursors 'CURS' 200 to 424, kept detached.
void LoadCursors();
// The feedback for where the mouse is: cursor, ghost note, help line.
void DoMouseMoved();
// Removes the ghost note and draws none.
void EraseGhostNote(Document* doc);
// The ghost of this window is forgotten without drawing (the window was redrawn or is closing).
void ForgetGhostNote(WindowPtr window);
void ShowInfoWindow(Document* doc);

// Cursor ids of the editor ('CURS').
enum : int16_t {
    kFirstToolCursor = 200,
    kToolCursorCount = 225,
    kCursorEraser = 200,
    kCursorSelection = 201,
    kCursorNoteEntry = 202,
    kCursorSpacing = 203,
    kCursorHeader = 204,
    kCursorListen = 205,
    kCursorListening = 206,
    kCursorMove = 207,
    kCursorVelocity = 208,
    kCursorDrumRest = 209,
    kCursorText = 211,
    kCursorMovable = 212,
    kCursorResizeCorner = 213,
    kCursorDiagram = 214,
    kCursorWidenDot = 215,  // the guitar chord grid: a dot's right end
    kCursorRuler = 216,
    kCursorKeyTime = 219,
    kCursorPlaying = 221,
    kCursorGraphic = 222,
    kCursorMeasureEdge = 223,
    kCursorResizing = 224,
};
inline constexpr OrvoResourceNeed kToolCursorNeeds[] = {
    {FourCC("CURS"), kFirstToolCursor, 68, nullptr, 0},
    {FourCC("CURS"), kFirstToolCursor + kToolCursorCount - 1, 68, nullptr, 0},
};
// The table's cursor id becomes the cursor; ids outside the table leave the arrow.
void SetToolCursor(int16_t id);
// The table's handle for id; null outside it or before LoadCursors.
CursHandle GetToolCursor(int16_t id);

// Where the mouse is, for the cursor's choice.
enum class MouseArea : int16_t { Outside, HeaderStrip, HeaderEdge, Ruler, RulerEdge, Music };
struct CursorContext {
    MouseArea area;
    int16_t tool;        // EditTool
    bool onStaff;
    bool commandInNames;  // Command held over the name column
    bool staffVelocities;
    int16_t staffKind;
    int16_t accidental;  // the palette's
    int8_t objectHit;    // 0 none, 1 an object under the mouse, 2 its resize corner
};
// The cursor id for a context; 0 for the arrow.
int16_t ChooseCursor(const CursorContext& c);

// Draws the ghost of what a click at p would enter: the remembered ghost is erased first (XOR), and
// a point equal to the remembered one does nothing. glyph: 0 a note, else a repeat-mark type.
void DrawGhostNote(Document* doc, Point p, int16_t glyph, int16_t duration, int16_t accidental, int16_t stem);
// True while a ghost is shown, its document being doc.
bool GhostShownFor(const Document* doc);

void ShowPositionHelp(Document* doc);
// The text the help line shows for a spot: an entry of 'STR#' 1026.
struct HelpContext {
    int16_t item;        // dialog item under the mouse; 0 none
    bool rulerPopup, ruler, rulerEdge, onStaff, headerStrip, headerEdge, nameColumn, commandInNames;
    int16_t headerRow;   // icon row under the mouse with the header-icons preference; -1 without it
    int8_t textHit, diagramHit, graphicHit;  // 0 none, 1 the object, 2 its resize corner
    bool tablature;
    int16_t tool;
    bool staffVelocities;
    int16_t staffKind;
    int16_t accidental;
};
int16_t ChooseHelpText(const HelpContext& c);

// One value a resource's format text takes.
struct FormatArg {
    bool isText;
    int64_t number;
    const char* text;
};
// format with args into out (always terminated): only %d %i %u %ld %lu %s %% with flags '-', '0'
// and a width are taken, each conversion in turn matching the kind of its argument. False (out
// empty) when the format asks for anything else, or more or fewer arguments than given.
bool FormatResourceText(char* out, size_t size, const char* format, const FormatArg* args, size_t count);
// The playing time in whole seconds of end ticks at tempo quarter notes a minute (at least 1).
int32_t PlayingSeconds(int32_t endTicks, int16_t tempo);
// True when p lies on the staff's tablature rows and the current fret was drawn there.
bool DrawTabFret(PorteeHandle staff, Point p);

// The information window's lines, formatted from their texts; a text whose format does not take
// its values is left out.
constexpr int16_t kMaxInfoLines = 64;
struct InfoLines {
    int16_t count;
    char text[kMaxInfoLines][128];
};
int16_t BuildInfoLines(Document* doc, InfoLines* lines);
// Line n of the window (from 0) in the current port.
void InfoLine(int16_t n, const char* text);

inline constexpr OrvoResourceNeed kInfoWindowNeeds[] = {
    {FourCC("DLOG"), 500, 21, nullptr, 0},
    {FourCC("MENU"), 4, 0, nullptr, 12},
};
inline constexpr OrvoStringNeed kCursorStrings[] = {
    {1000, 100, 110},
    {1000, 204, 204},
    {1026, 1, 3},
    {1026, 6, 6},
    {1026, 8, 14},
    {1026, 16, 22},
    {1026, 30, 33},
    {1026, 61, 68},
    {1026, 74, 74},
    {1026, 78, 78},
};
