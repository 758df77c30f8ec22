// Cursors: 'CURS' images and the system's own cursors, shown by the host.
#pragma once

#include <cstddef>

#include "toolbox/MacTypes.h"

// 16 rows of data and 16 of mask (bit 15 the leftmost pixel) and the hot spot, in native order.
// Mask 1 with data 1 is black, mask 1 with data 0 white, mask 0 with data 0 the screen, mask 0 with
// data 1 the screen inverted.
struct Cursor {
    uint16_t data[16];
    uint16_t mask[16];
    Point hotSpot;
};

// A hotSpot.h of this value marks a system cursor, chosen by hotSpot.v.
inline constexpr int16_t kOrvoSystemCursorMark = 0x7FFF;
enum : int16_t {
    kOrvoArrowCursor = 0,
    kOrvoIBeamCursor = 1,
    kOrvoCrossCursor = 2,
    kOrvoWatchCursor = 4,  // any other value shows the arrow
};

// A cursor from the bytes of a 'CURS' resource: data rows, mask rows, hot spot v then h, all
// big-endian. False, leaving the cursor as it was, when fewer than 68 bytes are given.
bool OrvoCursorFromData(const void* bytes, size_t size, Cursor* cursor);
// GetCursor's rule for the ids 0, 1, 2 and 4: whatever their image, they show the system arrow,
// I-beam, cross and watch. Other ids leave the cursor as it is.
void OrvoMarkSystemCursor(Cursor* cursor, int16_t id);
// A record marked for system cursor id; the built-in arrow when a 'CURS' is missing.
Cursor OrvoSystemCursor(int16_t id);

// What SetCursor does with a new cursor: it becomes the current cursor and is shown, unless it is
// the current one already. Null stands for the arrow.
void OrvoRealizeCursor(const Cursor* cursor);
const Cursor& OrvoCurrentCursor();
// Shows the cursor; nothing hides it.
void ShowCursor();
