/*
 * Divides a client area between a view and up to two scroll bars, and translates between scroll
 * positions and pixels. LayOutBars takes the shown bars' thickness off the view, then has
 * PlaceThumb size and place each shown thumb. HitBar and PositionForThumb read the finished
 * layout, so it has to be made anew whenever the client size, a range or a position changes.
 */
#include "host/sdl/scrollbars.h"

#include <algorithm>

namespace host::sdl {
namespace {

// The thumb shows the visible share of the whole; it never gets shorter than an arrow box.
void PlaceThumb(BarLayout* bar, int32_t visible) {
    const int32_t length = bar->vertical ? bar->frame.height : bar->frame.width;
    const int32_t trough = std::max(length - 2 * bar->thickness, 0);
    const int64_t whole = static_cast<int64_t>(bar->range) + std::max(visible, 1);
    // With a trough of 200, a range of 300 and 100 visible, the thumb gets 200 * 100 / 400 = 50.
    // The product is taken in 64 bits so that large values do not overflow.
    int32_t thumb = static_cast<int32_t>(static_cast<int64_t>(trough) * std::max(visible, 1) / whole);
    // The trough's limit comes last: in a bar too short for the least thumb, the thumb shrinks to
    // the trough, even to 0, and the travel never turns negative.
    thumb = std::min(std::max(thumb, bar->thickness), trough);
    bar->thumbLength = thumb;
    const int32_t travel = trough - thumb;
    // Rounded both ways, so that where a thumb stands gives its position back.
    bar->thumbStart =
        bar->thickness +
        (bar->range > 0 ? static_cast<int32_t>((static_cast<int64_t>(travel) * bar->position + bar->range / 2) / bar->range)
                        : 0);
}

}  // namespace

BarsLayout LayOutBars(int32_t clientWidth, int32_t clientHeight, int32_t thickness, const ScrollBarState& horizontal,
                      const ScrollBarState& vertical) {
    BarsLayout layout;
    clientWidth = std::max(clientWidth, 0);
    clientHeight = std::max(clientHeight, 0);
    const bool hShown = horizontal.range > 0, vShown = vertical.range > 0;
    const int32_t viewWidth = std::max(clientWidth - (vShown ? thickness : 0), 0);
    const int32_t viewHeight = std::max(clientHeight - (hShown ? thickness : 0), 0);
    layout.view = BarRect{0, 0, viewWidth, viewHeight};
    if (hShown && vShown) layout.corner = BarRect{viewWidth, viewHeight, clientWidth - viewWidth, clientHeight - viewHeight};

    auto set = [&](BarLayout* bar, const ScrollBarState& state, bool isVertical, BarRect frame, int32_t visible) {
        bar->shown = state.range > 0;
        bar->vertical = isVertical;
        bar->thickness = thickness;
        if (!bar->shown) return;
        bar->frame = frame;
        bar->range = state.range;
        bar->position = std::clamp(state.position, 0, state.range);
        PlaceThumb(bar, visible);
    };
    set(&layout.horizontal, horizontal, false, BarRect{0, viewHeight, viewWidth, clientHeight - viewHeight}, viewWidth);
    set(&layout.vertical, vertical, true, BarRect{viewWidth, 0, clientWidth - viewWidth, viewHeight}, viewHeight);
    return layout;
}

int32_t AlongBar(const BarLayout& bar, int32_t x, int32_t y) {
    return bar.vertical ? y - bar.frame.y : x - bar.frame.x;
}

BarPart HitBar(const BarLayout& bar, int32_t x, int32_t y) {
    if (!bar.shown) return kNoPart;
    const BarRect& f = bar.frame;
    if (x < f.x || y < f.y || x >= f.x + f.width || y >= f.y + f.height) return kNoPart;
    const int32_t along = AlongBar(bar, x, y);
    const int32_t length = bar.vertical ? f.height : f.width;
    // The arrows are tested first, so in a bar shorter than two boxes the first arrow wins where
    // they overlap.
    if (along < bar.thickness) return kArrowBefore;
    if (along >= length - bar.thickness) return kArrowAfter;
    if (along < bar.thumbStart) return kPageBefore;
    if (along >= bar.thumbStart + bar.thumbLength) return kPageAfter;
    return kThumb;
}

int32_t PositionForThumb(const BarLayout& bar, int32_t thumbStart) {
    const int32_t length = bar.vertical ? bar.frame.height : bar.frame.width;
    const int32_t travel = length - 2 * bar.thickness - bar.thumbLength;
    if (travel <= 0 || bar.range <= 0) return 0;
    const int64_t offset = std::clamp(thumbStart - bar.thickness, 0, travel);
    // The inverse of PlaceThumb, rounded by adding half the travel: with a travel of 150 and a
    // range of 300, a thumb 60 past the arrow box gives (60 * 300 + 75) / 150 = 120.
    return static_cast<int32_t>((offset * bar.range + travel / 2) / travel);
}

}  // namespace host::sdl
