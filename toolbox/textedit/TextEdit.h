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
    int16_t txSize;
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

// Inserted at selStart, the selection moving with the text after it.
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
