// QuickDraw's records and constants, in the published shapes (native widths for pointers and handles).
#pragma once

#include "toolbox/events/Cursors.h"
#include "toolbox/MacTypes.h"

// 8 rows, most significant bit leftmost; a set bit is foreground.
struct Pattern {
    uint8_t pat[8];
};

struct BitMap {
    // For a port: the odd id 2n + 1 of its bitmap slot, never an address (see Offscreen.h).
    Ptr baseAddr;
    int16_t rowBytes;
    Rect bounds;
};

// A region block: rgnSize, the bounding box, then (unless rgnSize is 10) scan lines of 16-bit words:
// y, inversion points ascending, 0x7FFF; one more 0x7FFF after the last scan line.
struct Region {
    int16_t rgnSize;
    Rect rgnBBox;
};
typedef Region* RgnPtr;
typedef RgnPtr* RgnHandle;

// A polygon block: polySize, the bounding box, then (polySize - 10) / 4 points.
struct Polygon {
    int16_t polySize;
    Rect polyBBox;
};
typedef Polygon* PolyPtr;
typedef PolyPtr* PolyHandle;

struct Picture {
    int16_t picSize;
    Rect picFrame;
};
typedef Picture* PicPtr;
typedef PicPtr* PicHandle;

struct GrafPort {
    int16_t device;
    BitMap portBits;
    Rect portRect;
    RgnHandle visRgn;
    RgnHandle clipRgn;
    Pattern bkPat;
    Pattern fillPat;
    Point pnLoc;
    Point pnSize;
    int16_t pnMode;
    Pattern pnPat;
    int16_t pnVis;
    int16_t txFont;
    uint8_t txFace;
    uint8_t filler;
    int16_t txMode;
    int16_t txSize;
    Fixed spExtra;
    int32_t fgColor;
    int32_t bkColor;
    int16_t colrBit;
    int16_t patStretch;
    Handle picSave;
    Handle rgnSave;
    Handle polySave;
    void* grafProcs;
    // The palette indexes actually written for foreground and background pixels.
    int32_t fgIndex;
    int32_t bkIndex;
};
typedef GrafPort* GrafPtr;
typedef GrafPtr CGrafPtr;

// The saved pen; unlike the published record it carries the colours, so restoring a pen restores them.
struct PenState {
    Point pnLoc;
    Point pnSize;
    int16_t pnMode;
    int32_t fgColor;
    int32_t bkColor;
    int32_t fgIndex;
    int32_t bkIndex;
    Pattern pnPat;
};

struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

struct ColorSpec {
    int16_t value;
    RGBColor rgb;
};

struct ColorTable {
    int32_t ctSeed;
    int16_t ctFlags;
    int16_t ctSize;
    ColorSpec ctTable[1];
};
typedef ColorTable* CTabPtr;
typedef CTabPtr* CTabHandle;
constexpr Size kColorTableHeader = 8;

// Inverse table: the seed of the colour table it was made from, the resolution in bits per channel,
// then 2^(3 x resolution) palette indexes, red major.
struct ITab {
    int32_t iTabSeed;
    int16_t iTabRes;
    uint8_t iTTable[1];
};
typedef ITab* ITabPtr;
typedef ITabPtr* ITabHandle;
constexpr Size kITabHeader = 6;

struct PixMap {
    Ptr baseAddr;
    int16_t rowBytes;
    Rect bounds;
    int16_t pmVersion;
    int16_t packType;
    int32_t packSize;
    Fixed hRes;
    Fixed vRes;
    int16_t pixelType;
    int16_t pixelSize;
    int16_t cmpCount;
    int16_t cmpSize;
    int32_t planeBytes;
    CTabHandle pmTable;
    int32_t pmReserved;
};
typedef PixMap* PixMapPtr;
typedef PixMapPtr* PixMapHandle;

// Only gdPMap and gdRect mean anything here.
struct GDevice {
    int16_t gdRefNum;
    int16_t gdID;
    int16_t gdType;
    Handle gdITable;
    int16_t gdResPref;
    Handle gdSearchProc;
    Handle gdCompProc;
    int16_t gdFlags;
    PixMapHandle gdPMap;
    int32_t gdRefCon;
    Handle gdNextGD;
    Rect gdRect;
    int32_t gdMode;
    int16_t gdCCBytes;
    int16_t gdCCDepth;
    Handle gdCCXData;
    Handle gdCCXMask;
    int32_t gdReserved;
};
typedef GDevice* GDPtr;
typedef GDPtr* GDHandle;

// 68 bytes exactly as in a 'CURS' resource: 16 rows of data, 16 rows of mask, hotSpot (v, h),
// every word big-endian.
// The cursor record is the Event Manager's (native order, converted from 'CURS' data once).
typedef Cursor* CursPtr;
typedef CursPtr* CursHandle;

// A palette from a 'pltt' resource, converted to native words.
struct ColorInfo {
    RGBColor ciRGB;
    int16_t ciUsage;
    int16_t ciTolerance;
    int16_t ciDataFields[3];
};
struct Palette {
    int16_t pmEntries;
    int16_t pmDataFields[7];
    ColorInfo pmInfo[1];
};
typedef Palette* PalettePtr;
typedef PalettePtr* PaletteHandle;

// Classic colours.
enum : int32_t {
    whiteColor = 30,
    blackColor = 33,
    yellowColor = 69,
    magentaColor = 137,
    redColor = 205,
    cyanColor = 273,
    greenColor = 341,
    blueColor = 409,
};
// The greys of the window frames, the controls, the menus and the desktop, as classic colours.
enum : int32_t {
    kOrvoLightGrey = 224,
    kOrvoMidGrey = 160,
    kOrvoDarkGrey = 96,
};

// Transfer modes.
enum : int16_t {
    srcCopy = 0,
    srcOr = 1,
    srcXor = 2,
    srcBic = 3,
    notSrcCopy = 4,
    notSrcOr = 5,
    notSrcXor = 6,
    notSrcBic = 7,
    patCopy = 8,
    patOr = 9,
    patXor = 10,
    patBic = 11,
    notPatCopy = 12,
    notPatOr = 13,
    notPatXor = 14,
    notPatBic = 15,
    // The library's hilite mode: background and hilite indexes swap, the pattern is ignored.
    kOrvoHiliteMode = 0x8A,
};

// The clip of a fresh port: the whole coordinate plane, as wide as a region can say.
inline constexpr Rect kOrvoWideOpen = {-32767, -32767, 32767, 32767};

// The largest region block: rgnSize is a signed 16-bit count of bytes.
constexpr int32_t kMaxRgnSize = 32766;
constexpr int16_t kRgnEnd = 0x7FFF;
