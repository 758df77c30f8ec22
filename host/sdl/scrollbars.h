// The two scroll bars the SDL window draws itself along its right and bottom edges: where their
// parts lie, what a click hits and which position a dragged thumb stands for. No SDL here, so the
// geometry is tested on its own.
#pragma once

#include <cstdint>

#include "host/host.h"

namespace host::sdl {

struct BarRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

enum BarPart { kNoPart, kArrowBefore, kArrowAfter, kPageBefore, kPageAfter, kThumb };

// One bar: shown when its range is above 0. Lengths run along the bar (x for the horizontal one).
struct BarLayout {
    bool shown = false;
    bool vertical = false;
    BarRect frame{};           // the whole bar
    int32_t thickness = 0;     // also the length of each arrow box
    int32_t range = 0;
    int32_t position = 0;
    int32_t thumbStart = 0;    // along the bar, from its start
    int32_t thumbLength = 0;
};

struct BarsLayout {
    BarLayout horizontal;
    BarLayout vertical;
    BarRect view{};    // the client area left for the screen
    BarRect corner{};  // the square where two shown bars meet (empty otherwise)
};

BarsLayout LayOutBars(int32_t clientWidth, int32_t clientHeight, int32_t thickness, const ScrollBarState& horizontal,
                      const ScrollBarState& vertical);
// The part of a bar under a client point; kNoPart outside the bar.
BarPart HitBar(const BarLayout& bar, int32_t x, int32_t y);
// The distance along the bar of a client point, from the bar's start.
int32_t AlongBar(const BarLayout& bar, int32_t x, int32_t y);
// The position whose thumb starts at thumbStart (along the bar), kept within 0 to range.
int32_t PositionForThumb(const BarLayout& bar, int32_t thumbStart);

}  // namespace host::sdl
