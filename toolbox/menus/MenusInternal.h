// Shared between the Menu Manager's files: the menu list's layout and the resource readers' needs.
#pragma once

#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QDTypes.h"

namespace orvo_menus {

// The menu list in memory, native widths: a header of six 16-bit words (word 0 the bar's count,
// word 3 the hierarchical count), then, from kEntriesOffset, one entry a menu, the bar's first.
struct ListHeader {
    int16_t barCount;
    int16_t unused1;
    int16_t unused2;
    int16_t hierCount;
    int16_t unused4;
    int16_t unused5;
};
struct ListEntry {
    MenuHandle menu;
    int16_t reserved;
};
constexpr size_t kEntriesOffset = 16;

inline Size ListSize(int32_t entries) {
    return static_cast<Size>(kEntriesOffset + static_cast<size_t>(entries) * sizeof(ListEntry));
}

// A menu list of the given bar menus and no hierarchical ones; nil on no memory.
Handle NewMenuList(const MenuHandle* menus, int16_t count);

// How many of the Menu Manager's allocations have failed so far.
int AllocationFailures();

// GetMenu, telling a failure for want of memory from a missing or damaged resource.
MenuHandle ReadMenu(int16_t resourceID, bool* outOfMemory);

// Titles and texts are kept to this many characters.
constexpr size_t kMaxText = 255;

// A port of its own over the screen, placed on rect when given (local (0, 0) its top-left), for as
// long as the object lives; the former port is current again afterwards.
class MenuPort {
public:
    explicit MenuPort(const Rect* rect);
    ~MenuPort();
    MenuPort(const MenuPort&) = delete;
    MenuPort& operator=(const MenuPort&) = delete;

private:
    GrafPort port_{};
    GrafPtr saved_ = nullptr;
};

// Menu text: the system font at size 12 with the face given.
void UseMenuFont(int16_t face);
int16_t MenuAscent();

}  // namespace orvo_menus
