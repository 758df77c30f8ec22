// The List Manager: a two-dimensional array of byte cells shown in a rectangle of a window, with
// optional scroll bars, selection by click, shift-click, command-click and drag, and double clicks.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/quickdraw/QDTypes.h"
#include "toolbox/windows/Windows.h"

typedef Point Cell;  // h column, v row
typedef Rect ListBounds;

struct ListRec;
typedef ListRec* ListPtr;
typedef ListPtr* ListHandle;

// The definition routine: (message, selected, cell rect, cell, data offset, data length, list).
typedef void (*ListDefProcPtr)(int16_t message, Boolean selected, Rect* cellRect, Cell cell, int32_t dataOffset,
                               int16_t dataLength, ListHandle list);
// A search routine: 0 when the cell's data matches.
typedef int16_t (*ListSearchProcPtr)(const void* a, const void* b, int16_t aLength, int16_t bLength);

// Definition messages.
enum : int16_t {
    lInitMsg = 0,
    lDrawMsg = 1,
    lHiliteMsg = 2,
    lCloseMsg = 3,
};

// selFlags.
enum : uint8_t {
    lUseSense = 0x04,
    lNoRect = 0x08,
    lNoExtend = 0x10,
    lNoDisjoint = 0x20,
    lExtendDrag = 0x40,
    lOnlyOne = 0x80,
};

// listFlags: the toolbox's own bit, set when the lone scroll bar leaves room for a grow box.
enum : uint8_t { kOrvoListHasGrow = 0x80 };

// cellArray words: the offset of a cell's data and its selected state. The words are 32 bits wide
// so that lists of thousands of entries (a large folder) cannot overflow the offsets.
constexpr uint32_t kOrvoCellSelected = 0x80000000u;
constexpr uint32_t kOrvoCellOffsetMask = 0x7FFFFFFFu;

struct ListRec {
    Rect rView;  // the cells' area, local to the window
    GrafPtr port;
    Point indent;
    Point cellSize;  // v height, h width
    Rect visible;    // cell coordinates: the first visible row and column, one past the last
    ControlHandle vScroll;
    ControlHandle hScroll;
    uint8_t selFlags;
    uint8_t lActive;
    uint8_t cellSizeStale;
    uint8_t listFlags;
    int32_t clikTime;
    Point clikLoc;
    Point mouseLoc;
    void* lClikLoop;  // never called
    Cell lastClick;   // (-1, -1) until a click
    int32_t refCon;
    ListDefProcPtr listDefProc;
    Handle userHandle;
    Rect dataBounds;  // rows 0 to bottom - 1, columns 0 to right - 1
    Handle cells;     // every cell's data, one after the other
    int32_t maxIndex;  // rows x columns + 1
    uint32_t* cellArray;  // maxIndex words; the last holds the end offset
    int16_t doDraw;
};

// --- Life ---

// procID is ignored: every list starts with the standard definition. nil when memory runs out.
ListHandle LNew(const Rect* rView, const ListBounds* dataBounds, Point cellSize, int16_t procID, WindowPtr window,
                Boolean drawIt, Boolean hasGrow, Boolean scrollHoriz, Boolean scrollVert);
void LDispose(ListHandle list);

// --- Rows and columns ---

// The row (column) the new ones start at; -1 when nothing was added.
int16_t LAddRow(int16_t count, int16_t rowNum, ListHandle list);
int16_t LAddColumn(int16_t count, int16_t colNum, ListHandle list);
// count 0 deletes every row (column); a range past the end is cut, a start out of range does nothing.
void LDelRow(int16_t count, int16_t rowNum, ListHandle list);

// --- Cell data ---

void LSetCell(const void* data, int16_t dataLen, Cell cell, ListHandle list);
// Copies at most *dataLen bytes; *dataLen becomes the number copied (0 for a cell out of range).
void LGetCell(void* data, int16_t* dataLen, Cell cell, ListHandle list);

// --- Selection ---

void LSetSelect(Boolean setIt, Cell cell, ListHandle list);
// next false: whether the cell is selected; next true: the first selected cell at or after it.
Boolean LGetSelect(Boolean next, Cell* cell, ListHandle list);
Boolean LNextCell(Boolean hNext, Boolean vNext, Cell* cell, ListHandle list);
// From the cell on, the first whose data the procedure (nil: OrvoCompareText) answers 0 for.
Boolean LSearch(const void* data, int16_t dataLen, ListSearchProcPtr searchProc, Cell* cell, ListHandle list);
// 0 for the same length and the same bytes with bit 0x20 cleared; else -1 or 1.
int16_t OrvoCompareText(const void* a, const void* b, int16_t aLength, int16_t bLength);

// --- Geometry and scrolling ---

void LRect(Rect* cellRect, Cell cell, ListHandle list);
void LCellSize(Point cellSize, ListHandle list);
void LSize(int16_t width, int16_t height, ListHandle list);
void LScroll(int16_t dCols, int16_t dRows, ListHandle list);
void LAutoScroll(ListHandle list);

// --- Drawing and the mouse ---

void LDoDraw(Boolean drawIt, ListHandle list);
void LDraw(Cell cell, ListHandle list);
void LUpdate(RgnHandle region, ListHandle list);
// point is local to the list's window. true for a double click.
Boolean LClick(Point point, int16_t modifiers, ListHandle list);

// The standard definition.
void orvo_vectList(int16_t message, Boolean selected, Rect* cellRect, Cell cell, int32_t dataOffset,
                   int16_t dataLength, ListHandle list);

// The three behaviour words of a click (plain, command, shift) that selFlags give.
struct OrvoListClickWords {
    uint16_t plain;
    uint16_t command;
    uint16_t shift;
};
OrvoListClickWords OrvoListBehaviour(uint8_t selFlags);
