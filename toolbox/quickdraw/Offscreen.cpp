/*
 * Keeps a table of 8-bit bitmaps and ties ports to them by id. Setting up a port opens it,
 * allocates pixels, takes a slot and then stores the slot's id in the port; disposal frees the
 * bitmap before closing the port. gCurrent is a copy of one slot's pixel pointer and sizes, so
 * code that frees or replaces a bitmap has to refresh it, or the primitives would write into
 * released memory.
 */
#include "toolbox/quickdraw/Offscreen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/system/SysError.h"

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

int32_t IdOfSlot(size_t n) { return static_cast<int32_t>(2 * n + 1); }

// Id 7 gives slot 3, which must also be in use. The pointer returned goes stale once the table
// grows or the slot is freed, so it should not be kept.
const BitmapSlot* SlotOfId(int32_t id) {
    if (id <= 0 || (id & 1) == 0 || id > 2 * kMaxBitmapSlots - 1) return nullptr;
    size_t n = static_cast<size_t>(id - 1) / 2;
    if (n >= gSlots.size() || !gSlots[n].inUse) return nullptr;
    return &gSlots[n];
}

int32_t IdOfAddr(Ptr baseAddr) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(baseAddr)); }

// The id must already be known to be valid. Slots are not shifted down, because that would change
// the ids ports hold; a freed slot in the middle waits for TakeSlot, and one at the end is
// dropped.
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
        // With all 1001 slots in use the highest id is 2001, the limit that SlotOfId accepts.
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

const char kNoBitmap[] = "Impossible d'allouer le tampon offscreen via WING";

// Pixels of a new bitmap, every one kNewBitmapIndex; nil when the size is refused or memory short.
uint8_t* NewPixels(int16_t width, int16_t height, int32_t* rowBytes) {
    *rowBytes = (width + 3) & ~3;
    // Sizes may come from file data: computed wide and capped before anything is allocated.
    int64_t bytes = int64_t{*rowBytes} * height;
    // Rows are rounded up to 4 bytes, so width 10 takes 12. At 32767 by 32767 the total is 32768 *
    // 32767 = 1073709056 bytes, above the cap of 268435456, so it is refused.
    if (width <= 0 || height <= 0 || bytes > kMaxBitmapBytes) return nullptr;
    auto* pixels = reinterpret_cast<uint8_t*>(NewPtr(static_cast<Size>(bytes)));
    if (pixels) std::memset(pixels, kNewBitmapIndex, static_cast<size_t>(bytes));
    return pixels;
}

}  // namespace

int32_t OrvoBitmapId(const GrafPort* port) {
    if (!port) return 0;
    int32_t id = IdOfAddr(port->portBits.baseAddr);
    return SlotOfId(id) ? id : 0;
}

int32_t OrvoScreenBitmapId() {
    int32_t id = IdOfAddr(screenBits.baseAddr);
    return SlotOfId(id) ? id : 0;
}

int32_t OrvoNewBitmap(int16_t width, int16_t height) {
    int32_t rowBytes = 0;
    uint8_t* pixels = NewPixels(width, height, &rowBytes);
    int32_t id = pixels ? TakeSlot(pixels, width, height, rowBytes) : 0;
    // Also reached when the pixels were allocated but the table was full; they belong to no slot
    // then and are given back here.
    if (!id) {
        DisposePtr(reinterpret_cast<Ptr>(pixels));
        OrvoShowSystemError(kNoBitmap);
    }
    return id;
}

bool OrvoReplaceBitmap(int32_t id, int16_t width, int16_t height) {
    if (!SlotOfId(id)) return false;
    int32_t rowBytes = 0;
    // The new pixels are obtained before the old ones go, so a failure leaves the bitmap as it
    // was.
    uint8_t* pixels = NewPixels(width, height, &rowBytes);
    if (!pixels) {
        OrvoShowSystemError(kNoBitmap);
        return false;
    }
    BitmapSlot& s = gSlots[static_cast<size_t>(id - 1) / 2];
    DisposePtr(reinterpret_cast<Ptr>(s.pixels));
    s.pixels = pixels;
    s.width = width;
    s.height = height;
    s.rowBytes = rowBytes;
    // gCurrent still holds the old pointer and sizes at this point.
    if (gCurrent.id == id) gCurrent = OrvoBitmapPixels(id);
    return true;
}

void OrvoDisposeBitmap(int32_t id) {
    if (!SlotOfId(id)) return;
    FreeSlot(id);
    // The freed id is no longer valid, so a current port that still holds it falls back to the
    // screen's bitmap.
    if (gCurrent.id == id) OrvoSelectPortBits(thePort);
}

OrvoPixels OrvoBitmapPixels(int32_t id) {
    const BitmapSlot* s = SlotOfId(id);
    if (!s) return {nullptr, 0, 0, 0, 0};
    return {s->pixels, s->rowBytes, s->width, s->height, id};
}

bool OrvoInitOffscreenPort(GrafPtr port, int16_t width, int16_t height, int32_t) {
    if (!port) return false;
    OpenPort(port);
    // The template's portBits follow screenBits. If the screen's id stayed here after a failure
    // below, disposing of this port would free the screen's bitmap.
    port->portBits.baseAddr = nullptr;
    int32_t id = OrvoNewBitmap(width, height);
    if (!id) return false;
    port->portBits.baseAddr = reinterpret_cast<Ptr>(static_cast<intptr_t>(id));
    port->portBits.rowBytes = static_cast<int16_t>(width | 0x8000);
    Rect r = {0, 0, height, width};
    port->portRect = r;
    port->portBits.bounds = r;
    SetRectRgn(port->clipRgn, -32767, -32767, 32767, 32767);
    RectRgn(port->visRgn, &r);
    // OpenPort made the port current before it had a bitmap, so the pixels are selected again now.
    OrvoSelectPortBits(port);
    return true;
}

GrafPtr OrvoNewOffscreenPort(int16_t width, int16_t height, int32_t flags) {
    auto port = reinterpret_cast<GrafPtr>(NewPtrClear(static_cast<Size>(sizeof(GrafPort))));
    if (!port) return nullptr;
    GrafPtr saved = thePort;
    bool ok = OrvoInitOffscreenPort(port, width, height, flags);
    if (!ok) {
        // The record started out zeroed, so a visRgn shows that OpenPort got far enough for the
        // port to need closing.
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
        // Read before the bitmap goes, since freeing the slot resets ownsPort. A record that the
        // caller supplied is closed but not released.
        owns = gSlots[static_cast<size_t>(id - 1) / 2].ownsPort;
        port->portBits.baseAddr = nullptr;
        OrvoDisposeBitmap(id);
    }
    ClosePort(port);
    if (owns) DisposePtr(reinterpret_cast<Ptr>(port));
}

void SetGWorld(GrafPtr port) { SetPort(port); }
void GetGWorld(GrafPtr* port) { GetPort(port); }

// The outputs are optional, and they are left untouched when the port has no bitmap.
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
    if (!id) id = OrvoScreenBitmapId();
    gCurrent = OrvoBitmapPixels(id);
}

const OrvoPixels& OrvoCurrentPixels() { return gCurrent; }
