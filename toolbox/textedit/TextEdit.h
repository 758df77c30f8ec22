// TextEdit: editing and drawing plain text in a rectangle. Lines break by words, the selection
// shows as an inversion or a blinking caret, keys edit, the mouse selects (a double click takes a
// word), and cut, copy and paste go through the scrap.
//
// Lengths, offsets and selections are 16-bit: a record holds at most kTEMaxLength characters, and
// an edit that would pass it is refused with a beep.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/quickdraw/QDTypes.h"

struct TERec;
typedef TERec* TEPtr;
typedef TEPtr* TEHandle;
struct TEStyleRec;
typedef TEStyleRec* TEStylePtr;
typedef TEStylePtr* TEStyleHandle;
struct StScrpRec;
typedef StScrpRec* StScrpPtr;
typedef StScrpPtr* StScrpHandle;

// True when the character at offset belongs to a word.
typedef Boolean (*WordBreakProcPtr)(Ptr text, int16_t offset);
// Called while the mouse is dragged in TEClick; false ends the drag.
typedef Boolean (*ClikLoopProcPtr)(TEHandle te);

inline constexpr int16_t kTEMaxLength = 32767;

enum : int16_t {
    teJustLeft = 0,
    teJustCenter = 1,
    teJustRight = -1,
};

// The keys TEKey knows besides the characters it inserts.
enum : uint8_t {
    kTEHomeKey = 1,
    kTEEndKey = 4,
    kTEInsertKey = 5,
    kTEBackspaceKey = 8,
    kTELeftArrow = 28,
    kTERightArrow = 29,
    kTEUpArrow = 30,
    kTEDownArrow = 31,
    kTEForwardDeleteKey = 127,
};

// Native widths; the record is never stored. The handle holds the lineStarts that nLines needs.
struct TERec {
    Rect destRect;  // where the text is laid out; its width is the line width
    Rect viewRect;  // what shows; every drawing is clipped to it
    Rect selRect;   // not used
    int16_t lineHeight;
    int16_t fontAscent;
    Point selPoint;  // bottom-left of selStart
    int16_t selStart;
    int16_t selEnd;
    int16_t active;
    WordBreakProcPtr wordBreak;
    ClikLoopProcPtr clikLoop;
    int32_t clickTime;  // ticks of the last single click
    int16_t clickLoc;   // not used
    int32_t caretTime;  // ticks at which the caret blinks next
    int16_t caretState;
    int16_t just;
    int16_t teLength;
    Handle hText;  // the characters, no terminator
    int16_t txFont;
    uint8_t txFace;
    int16_t txMode;
    int16_t txSize;  // -1 marks a styled record
    TEStyleHandle hStyle;  // a styled record's styles; nil in a plain one
    GrafPtr inPort;
    int16_t nLines;
    int16_t autoView;
    int16_t lineStarts[1];  // nLines + 1 entries; the last is teLength
};

// Insert (1, the start) or overwrite (0), for every record; the Insert key toggles it.
extern int16_t OrvoTEInsertMode;

void TEInit();
// In the current port, with its text settings; nil when memory is short.
TEHandle TENew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle te);

// A copy of the text (at most kTEMaxLength characters); the caret at its end; lines computed.
void TESetText(const void* text, int32_t length, TEHandle te);
Handle TEGetText(TEHandle te);
void TECalText(TEHandle te);
void TESetAlignment(int16_t just, TEHandle te);
void TEAutoView(Boolean on, TEHandle te);

void TEActivate(TEHandle te);
void TEDeactivate(TEHandle te);
void TEIdle(TEHandle te);

void TESetSelect(int32_t selStart, int32_t selEnd, TEHandle te);
// pt in inPort's coordinates; extend (shift) keeps selStart as the anchor.
void TEClick(Point pt, Boolean extend, TEHandle te);
void TEKey(int16_t key, TEHandle te);

// Inserted at selStart, the selection moving with the text after it; a styled record gives it the
// typing style.
void TEInsert(const void* text, int32_t length, TEHandle te);
void TEDelete(TEHandle te);
void TECut(TEHandle te);
void TECopy(TEHandle te);
void TEPaste(TEHandle te);

void TEScroll(int16_t dh, int16_t dv, TEHandle te);
// TEScroll, limited so that the text does not move past its ends.
void TEPinScroll(int16_t dh, int16_t dv, TEHandle te);
// With autoView on: scrolls the selection into view.
void TESelView(TEHandle te);
void TEUpdate(const Rect* rUpdate, TEHandle te);

void TETextBox(const void* text, int32_t length, const Rect* box, int16_t just);
// The height of the lines of text laid out width pixels wide in the current port's font, and the
// widest of them.
void OrvoMeasureTextBox(const void* text, int32_t length, int16_t width, int16_t* height, int16_t* widest);

// Lines numbered from 0; TEGetHeight(nLines, 0) is the height of the whole text.
int32_t TEGetHeight(int32_t endLine, int32_t startLine, TEHandle te);
Point TEGetPoint(int16_t offset, TEHandle te);
int16_t TEGetOffset(Point pt, TEHandle te);

Boolean OrvoTEStdWordBreak(Ptr text, int16_t offset);
Boolean OrvoTEStdClikLoop(TEHandle te);
// Orders and limits the range, updates what shows, and stores it.
void OrvoTESetSelRange(int32_t start, int32_t end, TEHandle te);

// Styled records: a table of styles, the runs of text that use them and a height per line.

// Font, face, size and colour of a stretch of text (TESetStyle, TEGetStyle).
// The application's text style has the same fields; the name stays apart from it.
struct TETextStyle {
    int16_t tsFont;
    uint8_t tsFace;
    int16_t tsSize;
    RGBColor tsColor;
};

// TESetStyle modes.
enum : int16_t {
    doFont = 1,
    doFace = 2,
    doSize = 4,
    doColor = 8,
    doAll = 15,
    addSize = 0x10,  // the size grows by the given size; doSize is then ignored
};

struct StyleRun {
    int16_t startChar;
    int16_t styleIndex;  // -1 in the sentinel
};

struct STElement {
    int16_t stCount;  // the runs that use the entry
    int16_t stHeight;  // ascent + descent + leading
    int16_t stAscent;
    int16_t stFont;
    uint8_t stFace;
    int16_t stSize;
    RGBColor stColor;
};
typedef STElement* STPtr;
typedef STPtr* STHandle;

// A line's height and ascent; kTEFixedHeight in lhHeight keeps the entry through recalculation.
struct LHElement {
    int16_t lhHeight;
    int16_t lhAscent;
};
typedef LHElement* LHPtr;
typedef LHPtr* LHHandle;
inline constexpr int16_t kTEFixedHeight = static_cast<int16_t>(0x8000);

struct ScrpSTElement {
    int32_t scrpStartChar;  // from the first character of the text it goes with
    int16_t scrpHeight;
    int16_t scrpAscent;
    int16_t scrpFont;
    uint8_t scrpFace;
    int16_t scrpSize;
    RGBColor scrpColor;
};

// A style scrap in memory: the handle holds scrpNStyles elements.
struct StScrpRec {
    int16_t scrpNStyles;
    ScrpSTElement scrpStyleTab[1];
};

struct NullStRec {
    int32_t teReserved;
    StScrpHandle nullScrap;  // one element: the typing style
};
typedef NullStRec* NullStPtr;
typedef NullStPtr* NullStHandle;

// Native widths; the handle holds nRuns + 1 runs, the last the sentinel {teLength + 1, -1}.
struct TEStyleRec {
    int16_t nRuns;
    int16_t nStyles;
    STHandle styleTab;
    LHHandle lhTab;
    int32_t teRefCon;
    NullStHandle nullStyle;
    StyleRun runs[1];
};

// TENew, then styles from the current port; nil when memory is short.
TEHandle TEStylNew(const Rect* destRect, const Rect* viewRect);
TEStyleHandle GetStylHandle(TEHandle te);
void SetStylHandle(TEStyleHandle style, TEHandle te);
// An empty selection takes the style as the typing style; a range gets it over every run.
void TESetStyle(int16_t mode, const TETextStyle* style, Boolean redraw, TEHandle te);
void TEGetStyle(int16_t offset, TETextStyle* style, int16_t* lineHeight, int16_t* fontAscent, TEHandle te);
// Inserted at selStart in the styles of the scrap (nil: the typing style).
void TEStylInsert(const void* text, int32_t length, StScrpHandle styles, TEHandle te);
// The scrap's 'TEXT' in place of the selection, in the styles of its 'styl' when it has a sound one.
void TEStylePaste(TEHandle te);
// The styles of the selection, starts from selStart; a new handle the caller disposes, or nil.
StScrpHandle GetStylScrap(TEHandle te);
// The text from start to end takes the scrap's styles; the text after selStart keeps its own.
void SetStylScrap(int32_t start, int32_t end, StScrpHandle styles, TEHandle te);

int16_t OrvoTEStyledWidth(TEHandle te, int32_t offset, int32_t count);
void OrvoTERangeHeight(int32_t offset, int32_t count, TEHandle te, int16_t* height, int16_t* ascent);
// height with kTEFixedHeight set fixes the entry; a fixed entry is left alone.
void OrvoTESetLineHeight(int32_t line, int16_t height, int16_t ascent, TEHandle te);
// The run holding offset; -1 when the runs are damaged.
int32_t orvo_NumRun(int32_t offset, TEStyleHandle style);
// The entry of an identical style, else a new one with no runs; -1 when memory is short.
int32_t OrvoTEAddStyle(const TETextStyle* style, TEStyleHandle sh);
// One run fewer uses the entry; at none it leaves the table and the indexes above it move down.
void orvo_DelStyle(int32_t index, TEStyleHandle sh);
void OrvoTEDisposeStyles(TEHandle te);
// The typing style of an empty selection follows the character before the caret.
void OrvoTEStyleAtCaret(TEHandle te);
