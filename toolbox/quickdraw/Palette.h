// Palettes from 'pltt' resources.
#pragma once

#include <cstddef>

#include "toolbox/quickdraw/QDTypes.h"

// A new palette handle from the bytes of a 'pltt' resource: a 16-byte header whose first word is the
// entry count, then 16-byte entries (red, green, blue, usage, tolerance, three private words), all
// big-endian. nil when the count is negative or the entries do not fit in size.
PaletteHandle OrvoParsePalette(const uint8_t* data, size_t size);

// A new palette made from 'pltt' id, owned by the caller (DisposePalette); the resource stays as it
// was read, so every call gives the same palette. nil when missing or damaged.
PaletteHandle GetNewPalette(int16_t id);
void DisposePalette(PaletteHandle palette);
// Palettes are not attached to windows here.
void SetPalette(void* window, PaletteHandle palette, bool updates);
