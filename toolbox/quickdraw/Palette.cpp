/*
 * Converts the bytes of a 'pltt' resource into a palette handle in native form. GetNewPalette
 * finds the resource and passes its bytes to OrvoParsePalette, which checks the size before it
 * allocates.
 */
#include "toolbox/quickdraw/Palette.h"

#include <cstddef>

#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"

namespace {
constexpr size_t kPaletteHeader = 16;
constexpr size_t kPaletteEntry = 16;
}  // namespace

PaletteHandle OrvoParsePalette(const uint8_t* data, size_t size) {
    OrvoReader in(data, size);
    int16_t count = in.s16();
    if (!in.ok() || count < 0) return nullptr;
    // Two entries need 16 + 2 * 16 = 48 bytes; longer data is accepted and the rest ignored.
    if (size < kPaletteHeader + static_cast<size_t>(count) * kPaletteEntry) return nullptr;
    int16_t fields[7];
    // The count word and these seven words make up the 16-byte header, leaving the reader at the
    // first entry.
    for (int16_t& f : fields) f = in.s16();
    // Measured from the offset of pmInfo, so a count of 0 allocates the header alone.
    Size bytes = static_cast<Size>(offsetof(Palette, pmInfo) + static_cast<size_t>(count) * sizeof(ColorInfo));
    auto palette = reinterpret_cast<PaletteHandle>(NewHandleClear(bytes));
    if (!palette) return nullptr;
    Palette* p = *palette;
    p->pmEntries = count;
    for (int i = 0; i < 7; ++i) p->pmDataFields[i] = fields[i];
    // info points into the handle's block, so nothing may be allocated during the loop.
    ColorInfo* info = reinterpret_cast<ColorInfo*>(reinterpret_cast<char*>(p) + offsetof(Palette, pmInfo));
    for (int16_t i = 0; i < count; ++i) {
        ColorInfo& c = info[i];
        c.ciRGB.red = in.u16();
        c.ciRGB.green = in.u16();
        c.ciRGB.blue = in.u16();
        c.ciUsage = in.s16();
        c.ciTolerance = in.s16();
        // Five words before these three bring the entry to its 16 bytes.
        for (int16_t& f : c.ciDataFields) f = in.s16();
    }
    if (!in.ok()) {
        DisposeHandle(reinterpret_cast<Handle>(palette));
        return nullptr;
    }
    return palette;
}

PaletteHandle GetNewPalette(int16_t id) {
    Handle resource = GetResource(FourCC("pltt"), id);
    if (!resource || !*resource) return nullptr;
    Size size = GetHandleSize(resource);
    if (size <= 0) return nullptr;
    return OrvoParsePalette(reinterpret_cast<const uint8_t*>(*resource), static_cast<size_t>(size));
}

void DisposePalette(PaletteHandle palette) {
    if (palette) DisposeHandle(reinterpret_cast<Handle>(palette));
}

void SetPalette(void*, PaletteHandle, bool) {}
