#include "toolbox/quickdraw/Offscreen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

struct BitmapSlot {
    bool inUse = false;
    // The port record came from OrvoNewOffscreenPort and goes with the bitmap.
    bool ownsPort = false;
    int32_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
};

// Bitmaps beyond this many pixels are refused (sizes may come from file data).
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 28;

std::vector<BitmapSlot> gSlots;
OrvoPixels gCurrent = {nullptr, 0, 0, 0, 0};
int32_t gNesting = 0;
Rect gDirty = {0, 0, 0, 0};

int32_t IdOfSlot(size_t n) { return static_cast<int32_t>(2 * n + 1); }

const BitmapSlot* SlotOfId(int32_t id) {
    if (id <= 0 || (id & 1) == 0 || id > 2 * kMaxBitmapSlots - 1) return nullptr;
    size_t n = static_cast<size_t>(id - 1) / 2;
    if (n >= gSlots.size() || !gSlots[n].inUse) return nullptr;
    return &gSlots[n];
}

int32_t IdOfAddr(Ptr baseAddr) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(baseAddr)); }

void FreeSlot(int32_t id) {
    size_t n = static_cast<size_t>(id - 1) / 2;
    DisposePtr(reinterpret_cast<Ptr>(gSlots[n].pixels));
    gSlots[n] = BitmapSlot{};
    if (n + 1 == gSlots.size()) gSlots.pop_back();
}

// A slot for new pixels: the first free one, else one more; 0 when the table is full.
int32_t TakeSlot(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes) {
    size_t n = 0;
    while (n < gSlots.size() && gSlots[n].inUse) ++n;
    if (n == gSlots.size()) {
        if (gSlots.size() >= static_cast<size_t>(kMaxBitmapSlots)) return 0;
        gSlots.emplace_back();
    }
    BitmapSlot& s = gSlots[n];
    s.inUse = true;
    s.ownsPort = false;
    s.rowBytes = rowBytes;
    s.width = width;
    s.height = height;
    s.pixels = pixels;
    return IdOfSlot(n);
}

}  // namespace

int32_t OrvoBitmapId(const GrafPort* port) {
    if (!port) return 0;
    int32_t id = IdOfAddr(port->portBits.baseAddr);
    return SlotOfId(id) ? id : 0;
}

bool OrvoInitOffscreenPort(GrafPtr port, int16_t width, int16_t height, int32_t) {
    if (!port) return false;
    OpenPort(port);
    port->portBits.baseAddr = nullptr;
    if (width <= 0 || height <= 0) return false;
    int32_t rowBytes = (width + 3) & ~3;
    int64_t bytes = int64_t{rowBytes} * height;
    if (bytes > kMaxBitmapBytes) return false;
    auto* pixels = reinterpret_cast<uint8_t*>(NewPtr(static_cast<Size>(bytes)));
    if (!pixels) return false;
    std::memset(pixels, kNewBitmapIndex, static_cast<size_t>(bytes));
    int32_t id = TakeSlot(pixels, width, height, rowBytes);
    if (!id) {
        DisposePtr(reinterpret_cast<Ptr>(pixels));
        return false;
    }
    port->portBits.baseAddr = reinterpret_cast<Ptr>(static_cast<intptr_t>(id));
    port->portBits.rowBytes = static_cast<int16_t>(width | 0x8000);
    Rect r = {0, 0, height, width};
    port->portRect = r;
    port->portBits.bounds = r;
    SetRectRgn(port->clipRgn, -32767, -32767, 32767, 32767);
    RectRgn(port->visRgn, &r);
    OrvoSelectPortBits(port);
    return true;
}

GrafPtr OrvoNewOffscreenPort(int16_t width, int16_t height, int32_t flags) {
    auto port = reinterpret_cast<GrafPtr>(NewPtrClear(static_cast<Size>(sizeof(GrafPort))));
    if (!port) return nullptr;
    GrafPtr saved = thePort;
    bool ok = OrvoInitOffscreenPort(port, width, height, flags);
    if (!ok) {
        if (port->visRgn) ClosePort(port);
        DisposePtr(reinterpret_cast<Ptr>(port));
        port = nullptr;
    } else {
        size_t n = static_cast<size_t>(OrvoBitmapId(port) - 1) / 2;
        gSlots[n].ownsPort = true;
    }
    SetPort(saved);
    return port;
}

void OrvoDisposeOffscreenPort(GrafPtr port) {
    if (!port) return;
    if (port == thePort) SetPort(nullptr);
    int32_t id = OrvoBitmapId(port);
    bool owns = false;
    if (id) {
        owns = gSlots[static_cast<size_t>(id - 1) / 2].ownsPort;
        FreeSlot(id);
        port->portBits.baseAddr = nullptr;
        if (gCurrent.id == id) OrvoSelectPortBits(thePort);
    }
    ClosePort(port);
    if (owns) DisposePtr(reinterpret_cast<Ptr>(port));
}

void SetGWorld(GrafPtr port) { SetPort(port); }
void GetGWorld(GrafPtr* port) { GetPort(port); }

uint8_t* OrvoGetOffscreenBits(GrafPtr port, Rect* bounds, int32_t* rowBytes, int16_t* depth) {
    int32_t id = OrvoBitmapId(port);
    if (!id) return nullptr;
    const BitmapSlot* s = SlotOfId(id);
    if (bounds) *bounds = port->portBits.bounds;
    if (rowBytes) *rowBytes = s->rowBytes;
    if (depth) *depth = 8;
    return s->pixels;
}

void OrvoSelectPortBits(GrafPtr port) {
    int32_t id = OrvoBitmapId(port);
    if (!id) id = SlotOfId(IdOfAddr(screenBits.baseAddr)) ? IdOfAddr(screenBits.baseAddr) : 0;
    const BitmapSlot* s = SlotOfId(id);
    if (!s) {
        gCurrent = {nullptr, 0, 0, 0, 0};
        return;
    }
    gCurrent = {s->pixels, s->rowBytes, s->width, s->height, id};
}

const OrvoPixels& OrvoCurrentPixels() { return gCurrent; }

void OrvoBeginDraw() { ++gNesting; }

void OrvoEndDraw() {
    if (--gNesting > 0) return;
    gNesting = 0;
    // The screen's dirty area is copied to the window here once a screen exists; any port may be
    // current, so a screen drawn during offscreen work is not left stale.
    gDirty = {0, 0, 0, 0};
}

void OrvoResetDrawNesting() {
    gNesting = 0;
    gDirty = {0, 0, 0, 0};
}

void OrvoAddDirtyRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!gCurrent.base || gCurrent.id != IdOfAddr(screenBits.baseAddr)) return;
    auto clamp = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32767, 32767)); };
    Rect r = {clamp(y1), clamp(x1), clamp(y2 + 1), clamp(x2 + 1)};
    UnionRect(&gDirty, &r, &gDirty);
}

int32_t OrvoDrawNesting() { return gNesting; }
Rect OrvoDirtyRect() { return gDirty; }
