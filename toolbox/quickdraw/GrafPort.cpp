/*
 * Holds the current port, thePort, and changes its geometry, pen and colours. SetPort makes a port
 * current and selects its pixels; the setters then write into thePort, and do nothing while it is
 * null. Changes to a port's rectangles or regions must be followed by OrvoInvalClipCache, and pen,
 * colour, origin and clip changes are also passed to the picture recorder. New ports start as
 * copies of gScreenPort, so OrvoInitQuickDraw has to run before the first OpenPort or InitPort.
 */
#include "toolbox/quickdraw/GrafPort.h"

#include <cstring>
#include <vector>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/resources/Resources.h"

GrafPtr thePort = nullptr;
// Starts with no pixels and empty bounds. The screen port takes its rectangle from these bounds in
// OrvoResetScreenPort, so that has to run again after they change.
BitMap screenBits = {nullptr, static_cast<int16_t>(0x8000), {0, 0, 0, 0}};
Pattern white = {{0, 0, 0, 0, 0, 0, 0, 0}};
Pattern black = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
// The greys differ in bits set per row of eight: 4 here, 2 in ltGray and 6 in dkGray.
Pattern gray = {{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}};
Pattern ltGray = {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
Pattern dkGray = {{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};
Cursor arrow = {};
uint8_t HiliteMode = 0x80;

namespace {

// Both the screen's own port and the template InitPort copies.
GrafPort gScreenPort = {};
Rect gPlacedRect = {0, 0, 0, 0};
// Cursors converted from their resources, by id; a cursor is converted again only when its
// resource handle changed (another file, or released and loaded again).
struct ConvertedCursor {
    int16_t id;
    // Only compared with what GetResource returns, to tell whether the conversion is still
    // current.
    Handle resource;
    // Handed out to callers, so GetCursor refills it in place while it is valid.
    CursHandle cursor;
};
std::vector<ConvertedCursor> gCursors;
GDHandle gDevice = nullptr;
PixMapHandle gScreenPixMap = nullptr;

void RecordPoint(uint16_t opcode, Point p) { OrvoRecordWords(opcode, p.v, p.h); }

// Leaves visRgn and clipRgn alone, so the regions OrvoResetScreenPort made stay with the port.
void SetScreenPortDefaults(GrafPort* p) {
    p->device = 0;
    p->portBits = screenBits;
    p->portRect = screenBits.bounds;
    p->bkPat = white;
    p->fillPat = black;
    p->pnPat = black;
    p->pnLoc = {0, 0};
    p->pnSize = {1, 1};
    p->pnMode = patCopy;
    p->pnVis = 0;
    p->txFont = 0;
    p->txFace = 0;
    p->filler = 0;
    p->txMode = srcOr;
    p->txSize = 0;
    p->spExtra = 0;
    p->fgColor = blackColor;
    p->bkColor = whiteColor;
    p->colrBit = 0;
    p->patStretch = 0;
    p->picSave = nullptr;
    p->rgnSave = nullptr;
    p->polySave = nullptr;
    p->grafProcs = nullptr;
    // Looked up directly, since ForeColor and BackColor would act on thePort, which may be another
    // port or null.
    OrvoClassicColourIndex(blackColor, &p->fgIndex);
    OrvoClassicColourIndex(whiteColor, &p->bkIndex);
}

// A 16-bit signed sum, or the old value when it would overflow.
int16_t AddKept(int16_t v, int32_t d) {
    // Added in 32 bits so the overflow can be seen: 32000 + 1000 = 33000 does not fit, and 32000
    // is returned.
    int32_t sum = v + d;
    return (sum < INT16_MIN || sum > INT16_MAX) ? v : static_cast<int16_t>(sum);
}

}  // namespace

void OrvoInitQuickDraw() {
    thePort = nullptr;
    randSeed = 1;
    HiliteMode = 0x80;
    OrvoSetPictureProcs(nullptr);
    OrvoInstallPixelPrimitives();
    OrvoResetDrawNesting();
    OrvoSetClipCacheRect(-32000, -32000, 32000, 32000);
    OrvoCreePaletteWindows();

    // Fills the template port. As thePort is null here, the reset selects no pixels itself.
    OrvoResetScreenPort();
    OrvoSelectPortBits(nullptr);

    // The arrow is copied by value, so a later refill of the cached cursor does not change it.
    CursHandle c = GetCursor(0);
    // No arrow resource: the system arrow still shows.
    arrow = c ? **c : OrvoSystemCursor(kOrvoArrowCursor);
}

GrafPtr OrvoScreenPort() { return &gScreenPort; }

void OrvoResetScreenPort() {
    // Made only once, so repeated resets reuse the same regions.
    if (!gScreenPort.visRgn) gScreenPort.visRgn = NewRgn();
    if (!gScreenPort.clipRgn) gScreenPort.clipRgn = NewRgn();
    SetScreenPortDefaults(&gScreenPort);
    RectRgn(gScreenPort.visRgn, &gScreenPort.portRect);
    RectRgn(gScreenPort.clipRgn, &kOrvoWideOpen);
    if (thePort == &gScreenPort) {
        OrvoSelectPortBits(thePort);
        OrvoInvalClipCache();
    }
}

// ---- Ports ----------------------------------------------------------------------------------------

void OpenPort(GrafPtr port) {
    // Any region handles already in the port are overwritten, so a port that has its regions goes
    // to InitPort instead.
    if (!port) return;
    port->visRgn = NewRgn();
    port->clipRgn = NewRgn();
    InitPort(port);
}

void InitPort(GrafPtr port) {
    if (!port) return;
    // The structure copy below brings in the screen port's region handles. Without putting the
    // port's own back, both ports would share regions and ClosePort would dispose of the screen
    // port's.
    RgnHandle vis = port->visRgn, clip = port->clipRgn;
    *port = gScreenPort;
    port->visRgn = vis;
    port->clipRgn = clip;
    RectRgn(vis, &gScreenPort.portRect);
    RectRgn(clip, &kOrvoWideOpen);
    // Must come before ForeColor and BackColor, which act on thePort.
    SetPort(port);
    // The port may have been current already, with other pixels.
    OrvoSelectPortBits(port);
    OrvoInvalClipCache();
    ForeColor(port->fgColor);
    BackColor(port->bkColor);
}

void ClosePort(GrafPtr port) {
    if (!port) return;
    // Only the regions are released; the port's own storage stays with the caller.
    DisposeRgn(port->visRgn);
    DisposeRgn(port->clipRgn);
    port->visRgn = nullptr;
    port->clipRgn = nullptr;
    if (port == thePort) {
        // With no current port, later pen and colour calls do nothing instead of writing to the
        // closed port.
        thePort = nullptr;
        OrvoSelectPortBits(nullptr);
    }
}

void SetPort(GrafPtr port) {
    // Code that changes the current port's pixels must select them again itself, as InitPort does,
    // because this return skips it.
    if (port == thePort) return;
    thePort = port;
    OrvoSelectPortBits(port);
    if (port) OrvoInvalClipCache();
}

void GetPort(GrafPtr* port) { *port = thePort; }

void MovePortTo(int16_t left, int16_t top) {
    if (!thePort) return;
    // The bounds become the screen's rectangle seen from the port's corner. On a 640 by 480
    // screen, left 100 and top 50 give left -100, top -50, right 540, bottom 430. portRect is not
    // touched.
    Rect& b = thePort->portBits.bounds;
    b.top = static_cast<int16_t>(-top);
    b.left = static_cast<int16_t>(-left);
    b.bottom = static_cast<int16_t>(screenBits.bounds.bottom - top);
    b.right = static_cast<int16_t>(screenBits.bounds.right - left);
    OffsetRgn(thePort->visRgn, static_cast<int16_t>(-left), static_cast<int16_t>(-top));
    OrvoInvalClipCache();
}

void PortSize(int16_t width, int16_t height) {
    if (!thePort) return;
    // The top-left corner stays put; the port's regions are not resized.
    thePort->portRect.right = static_cast<int16_t>(thePort->portRect.left + width);
    thePort->portRect.bottom = static_cast<int16_t>(thePort->portRect.top + height);
    OrvoInvalClipCache();
}

void SetOrigin(int16_t h, int16_t v) {
    if (!thePort) return;
    // The rectangle, the bounds and visRgn shift by the same amount, so the port keeps its place
    // on its pixels. With portRect.left 0 and bounds.left -100, h = 20 gives 20 and -80. clipRgn
    // is not shifted and keeps its local coordinates.
    auto dh = static_cast<int16_t>(h - thePort->portRect.left);
    auto dv = static_cast<int16_t>(v - thePort->portRect.top);
    OffsetRect(&thePort->portRect, dh, dv);
    OffsetRect(&thePort->portBits.bounds, dh, dv);
    OffsetRgn(thePort->visRgn, dh, dv);
    OrvoInvalClipCache();
    // The picture gets the requested origin, not the distance moved.
    OrvoRecordWords(kPicOrigin, h, v);
}

void OrvoPlacePort(const Rect* r) {
    // Kept even when there is no current port.
    gPlacedRect = *r;
    MovePortTo(r->left, r->top);
    PortSize(static_cast<int16_t>(r->right - r->left), static_cast<int16_t>(r->bottom - r->top));
    ClipRect(&kOrvoWideOpen);
}

Rect OrvoPlacedRect() { return gPlacedRect; }

void ClipRect(const Rect* r) {
    if (!thePort) return;
    RgnHandle clip = thePort->clipRgn;
    if (!clip) return;
    // A region of 10 bytes is just its size word and bounding box, a plain rectangle, so comparing
    // the box settles it. An unchanged clip is neither recorded nor costs the clip cache.
    if ((*clip)->rgnSize == 10 && std::memcmp(&(*clip)->rgnBBox, r, sizeof(Rect)) == 0) return;
    RectRgn(clip, r);
    OrvoRecordBlock(kPicClip, reinterpret_cast<Handle>(clip));
    OrvoInvalClipCache();
}

void LocalToGlobal(Point* pt) {
    if (!thePort) return;
    // Each coordinate is handled alone: one that would leave the 16-bit range keeps its value
    // while the other still moves.
    pt->h = AddKept(pt->h, thePort->portRect.left - thePort->portBits.bounds.left);
    pt->v = AddKept(pt->v, thePort->portRect.top - thePort->portBits.bounds.top);
}

void GlobalToLocal(Point* pt) {
    if (!thePort) return;
    // The same offset as LocalToGlobal, negated, so it undoes that call unless a coordinate was
    // kept.
    pt->h = AddKept(pt->h, -(thePort->portRect.left - thePort->portBits.bounds.left));
    pt->v = AddKept(pt->v, -(thePort->portRect.top - thePort->portBits.bounds.top));
}

// ---- Pen ------------------------------------------------------------------------------------------

void GetPen(Point* pt) { *pt = thePort ? thePort->pnLoc : Point{0, 0}; }

void MoveTo(int16_t h, int16_t v) {
    if (!thePort) return;
    // Point holds v before h, the reverse of the argument order; PenSize swaps height and width
    // likewise.
    thePort->pnLoc = {v, h};
    RecordPoint(kPicPenLocation, thePort->pnLoc);
}

void Move(int16_t dh, int16_t dv) {
    if (!thePort) return;
    // Goes through MoveTo, so a picture records the resulting position, not the step.
    MoveTo(static_cast<int16_t>(thePort->pnLoc.h + dh), static_cast<int16_t>(thePort->pnLoc.v + dv));
}

void PenSize(int16_t width, int16_t height) {
    if (!thePort) return;
    thePort->pnSize = {height, width};
    RecordPoint(kPicPnSize, thePort->pnSize);
}

void PenMode(int16_t mode) {
    if (!thePort) return;
    thePort->pnMode = mode;
    OrvoRecordWord(kPicPnMode, mode);
}

void PenPat(const Pattern* pat) {
    if (!thePort) return;
    thePort->pnPat = *pat;
    OrvoRecordPattern(kPicPnPat, pat);
}

void BackPat(const Pattern* pat) {
    if (!thePort) return;
    thePort->bkPat = *pat;
    OrvoRecordPattern(kPicBkPat, pat);
}

void PenNormal() {
    PenSize(1, 1);
    PenMode(patCopy);
    PenPat(&black);
}

void HidePen() {
    // A count, not a flag: hides nest, and each needs its own ShowPen. CopyBits draws nothing
    // while it is below zero, though it still records.
    if (thePort) --thePort->pnVis;
}

void ShowPen() {
    if (thePort) ++thePort->pnVis;
}

namespace {
// PenState and GrafPort name their pen fields alike.
template <typename To, typename From>
void CopyPen(To& to, const From& from) {
    // pnVis is left out, so restoring a saved state does not undo a HidePen or ShowPen made in
    // between.
    to.pnLoc = from.pnLoc;
    to.pnSize = from.pnSize;
    to.pnMode = from.pnMode;
    to.fgColor = from.fgColor;
    to.bkColor = from.bkColor;
    to.fgIndex = from.fgIndex;
    to.bkIndex = from.bkIndex;
    to.pnPat = from.pnPat;
}
}  // namespace

void GetPenState(PenState* s) {
    // With no current port, s is left as it was.
    if (thePort) CopyPen(*s, *thePort);
}

void SetPenState(const PenState* s) {
    if (thePort) CopyPen(*thePort, *s);
}

void OrvoRestorePenState(const PenState* s) {
    OrvoRecordingPause pause;
    SetPenState(s);
}

void ForeColor(int32_t colour) {
    int32_t index;
    // An unknown colour changes neither the port nor the picture, and fgColor and fgIndex stay in
    // step.
    if (!thePort || !OrvoClassicColourIndex(colour, &index)) return;
    thePort->fgColor = colour;
    thePort->fgIndex = index;
    OrvoRecordLong(kPicFgColor, colour);
}

void BackColor(int32_t colour) {
    int32_t index;
    if (!thePort || !OrvoClassicColourIndex(colour, &index)) return;
    thePort->bkColor = colour;
    thePort->bkIndex = index;
    OrvoRecordLong(kPicBkColor, colour);
}

// ---- Resources, cursors, the device ------------------------------------------------------------

PicHandle GetPicture(int16_t id) { return reinterpret_cast<PicHandle>(GetResource(FourCC("PICT"), id)); }

CursHandle GetCursor(int16_t id) {
    Handle h = GetResource(FourCC("CURS"), id);
    if (!h || !*h) return nullptr;
    // First choice: the same id from the same resource handle, with a cursor handle that is still
    // valid, needs no conversion.
    for (const ConvertedCursor& c : gCursors)
        if (c.id == id && c.resource == h && OrvoIsValidHandle(reinterpret_cast<Handle>(c.cursor))) return c.cursor;
    Cursor converted{};
    if (!OrvoCursorFromData(*h, static_cast<size_t>(GetHandleSize(h)), &converted)) return nullptr;
    OrvoMarkSystemCursor(&converted, id);
    // The resource changed but the cursor handle lives: it is refilled, so callers already holding
    // it see the new image.
    for (ConvertedCursor& c : gCursors) {
        if (c.id == id && OrvoIsValidHandle(reinterpret_cast<Handle>(c.cursor))) {
            **c.cursor = converted;
            c.resource = h;
            return c.cursor;
        }
    }
    auto cursor = reinterpret_cast<CursHandle>(NewHandle(sizeof(Cursor)));
    if (!cursor) return nullptr;
    **cursor = converted;
    gCursors.push_back({id, h, cursor});
    return cursor;
}

void SetCursor(const Cursor* cursor) {
    if (cursor) OrvoRealizeCursor(cursor);
}

void InitCursor() { SetCursor(&arrow); }

GDHandle GetMainDevice() {
    // Both handles are made on first use and kept; one that could not be allocated stays nil and
    // is tried again on the next call.
    if (!gScreenPixMap) gScreenPixMap = reinterpret_cast<PixMapHandle>(NewHandleClear(sizeof(PixMap)));
    if (!gDevice) gDevice = reinterpret_cast<GDHandle>(NewHandleClear(sizeof(GDevice)));
    if (!gScreenPixMap || !gDevice) return gDevice;
    PixMap* pm = *gScreenPixMap;
    // Filled in on each call, so the device follows later changes to screenBits.
    pm->baseAddr = screenBits.baseAddr;
    pm->rowBytes = static_cast<int16_t>(0xFFFF);
    pm->bounds = screenBits.bounds;
    pm->hRes = 72;
    pm->vRes = 72;
    pm->pixelSize = 8;
    pm->cmpCount = 1;
    pm->cmpSize = 8;
    pm->pmTable = OrvoScreenColorTable();
    (*gDevice)->gdPMap = gScreenPixMap;
    (*gDevice)->gdRect = pm->bounds;
    return gDevice;
}

// There is a single device, so the rectangle makes no difference.
GDHandle GetMaxDevice(const Rect*) { return GetMainDevice(); }
