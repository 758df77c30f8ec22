/*
 * Keeps the application's current cursor apart from the shape last given to the host. A cursor
 * record is either a 16 by 16 image or, by a mark in its hot spot, a system cursor, and is turned
 * into a host shape only when shown. Setting a cursor, moving the mouse and ShowCursor all end in
 * ApplyCursor, which lets a window edge under the mouse override the current cursor and calls the
 * host only when the shape changes.
 */
#include "toolbox/events/Cursors.h"

#include <algorithm>

#include "host/host.h"
#include "toolbox/events/EventsInternal.h"
#include "toolbox/memory/ByteStream.h"

namespace {

// 16 data rows and 16 mask rows of 2 bytes, then two 2-byte hot spot coordinates: 32 + 32 + 4.
constexpr size_t kCursorBytes = 68;

Cursor gCurrent = OrvoSystemCursor(kOrvoArrowCursor);
host::CursorShape gShown{};
// While false, gShown means nothing and the next ApplyCursor calls the host even for an equal
// shape.
bool gShownValid = false;

bool SameCursor(const Cursor& a, const Cursor& b) {
    return std::equal(a.data, a.data + 16, b.data) && std::equal(a.mask, a.mask + 16, b.mask) &&
           a.hotSpot.h == b.hotSpot.h && a.hotSpot.v == b.hotSpot.v;
}

bool SameShape(const host::CursorShape& a, const host::CursorShape& b) {
    if (a.system != b.system) return false;
    // System shapes carry no image, so the kind alone decides.
    if (a.system != host::kCursorImage) return true;
    return std::equal(a.data, a.data + 16, b.data) && std::equal(a.mask, a.mask + 16, b.mask) &&
           a.hotH == b.hotH && a.hotV == b.hotV;
}

host::CursorShape SystemShape(host::SystemCursor which) {
    host::CursorShape shape{};
    shape.system = which;
    return shape;
}

host::CursorShape ShapeOf(const Cursor& cursor) {
    if (cursor.hotSpot.h == kOrvoSystemCursorMark) {
        switch (cursor.hotSpot.v) {
            case kOrvoIBeamCursor: return SystemShape(host::kCursorIBeam);
            case kOrvoCrossCursor: return SystemShape(host::kCursorCross);
            case kOrvoWatchCursor: return SystemShape(host::kCursorWatch);
            default: return SystemShape(host::kCursorArrow);
        }
    }
    host::CursorShape shape{};
    shape.system = host::kCursorImage;
    std::copy(cursor.data, cursor.data + 16, shape.data);
    std::copy(cursor.mask, cursor.mask + 16, shape.mask);
    // A hot spot off the image cannot be shown; it goes to the nearest edge.
    shape.hotH = std::clamp<int16_t>(cursor.hotSpot.h, 0, 15);
    shape.hotV = std::clamp<int16_t>(cursor.hotSpot.v, 0, 15);
    return shape;
}

// The sizing cursor for the edges under the mouse (1 left, 2 top, 4 right, 8 bottom).
host::SystemCursor SizingCursor(int16_t edges) {
    // Opposite edges share a cursor, and so do opposite corners: 3 is left with top, 12 right with
    // bottom. Impossible pairs such as 5 get the arrow.
    switch (edges) {
        case 1: case 4: return host::kCursorSizeWE;
        case 2: case 8: return host::kCursorSizeNS;
        case 3: case 12: return host::kCursorSizeNWSE;
        case 6: case 9: return host::kCursorSizeNESW;
        default: return host::kCursorArrow;
    }
}

}  // namespace

namespace orvo_events {

void ApplyCursor() {
    int16_t edges = 0;
    if (const auto resizeEdges = Hooks().resizeEdges) {
        Point where;
        OrvoGetRawMouse(&where);
        edges = resizeEdges(where);
    }
    // gCurrent is left alone here, so it comes back once the mouse leaves the edge.
    const host::CursorShape shape = edges ? SystemShape(SizingCursor(edges)) : ShapeOf(gCurrent);
    if (gShownValid && SameShape(shape, gShown)) return;
    gShown = shape;
    gShownValid = true;
    host::ShowCursorShape(shape);
}

void ResetCursor() {
    gCurrent = OrvoSystemCursor(kOrvoArrowCursor);
    gShownValid = false;
}

}  // namespace orvo_events

bool OrvoCursorFromData(const void* bytes, size_t size, Cursor* cursor) {
    if (!cursor) return false;
    OrvoReader in(bytes, size);
    // Checked before the first write, so that short data leaves the cursor untouched.
    if (!in.has(kCursorBytes)) return false;
    for (uint16_t& row : cursor->data) row = in.u16();
    for (uint16_t& row : cursor->mask) row = in.u16();
    cursor->hotSpot.v = in.s16();
    cursor->hotSpot.h = in.s16();
    return true;
}

void OrvoMarkSystemCursor(Cursor* cursor, int16_t id) {
    if (!cursor) return;
    if (id != kOrvoArrowCursor && id != kOrvoIBeamCursor && id != kOrvoCrossCursor && id != kOrvoWatchCursor)
        return;
    // The image stays in the record, so SameCursor can tell it from OrvoSystemCursor's blank one;
    // SameShape then finds both equal.
    cursor->hotSpot.v = id;
    cursor->hotSpot.h = kOrvoSystemCursorMark;
}

Cursor OrvoSystemCursor(int16_t id) {
    Cursor cursor{};
    cursor.hotSpot.v = id;
    cursor.hotSpot.h = kOrvoSystemCursorMark;
    return cursor;
}

void OrvoRealizeCursor(const Cursor* cursor) {
    const Cursor next = cursor ? *cursor : OrvoSystemCursor(kOrvoArrowCursor);
    if (SameCursor(next, gCurrent) && gShownValid) return;
    // Must be stored first, since ApplyCursor reads gCurrent.
    gCurrent = next;
    orvo_events::ApplyCursor();
}

const Cursor& OrvoCurrentCursor() { return gCurrent; }

void ShowCursor() { orvo_events::ApplyCursor(); }
