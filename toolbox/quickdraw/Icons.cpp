/*
 * Parses colour icon data into one block and draws colour and 1-bit icons. A parsed colour icon is
 * a CIcon followed in the same handle by its mask, 1-bit image and pixel bytes; two further
 * handles hold the colour table and the three byte counts. Plotting works out the data addresses
 * afresh from those counts while the block is locked, so a baseAddr left from an earlier plot
 * means nothing. GetCIcon hands out a new icon that the caller disposes of, whereas GetIcon hands
 * out the resource handle itself.
 */
#include <algorithm>
#include <cstring>

#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"

namespace {

// The pixel map takes 50 bytes, the two bit maps 14 each and the iconData field 4, which makes 82.
constexpr size_t kCIconHeaderBytes = 82;
constexpr int32_t kIconBytes = 128;

void ReadBitMap(OrvoReader& r, BitMap* b) {
    r.u32();  // baseAddr: pointed at the data when drawn
    b->baseAddr = nullptr;
    b->rowBytes = r.s16();
    b->bounds = OrvoReadRect(r);
}

// Bytes of a map's rows, 0 when its bounds are empty, its rows too short for its depth, or the
// whole beyond 32767 bytes.
int32_t MapBytes(const BitMap& b, int32_t depth) {
    const int32_t w = int32_t{b.bounds.right} - b.bounds.left, h = int32_t{b.bounds.bottom} - b.bounds.top;
    const int32_t rowBytes = b.rowBytes & 0x3FFF;
    // The top two bits of rowBytes are not part of the length. A map 32 wide at depth 4 needs (32
    // * 4 + 7) / 8 = 16 bytes a row, and 32 such rows give 512.
    if (w <= 0 || h <= 0 || rowBytes < (w * depth + 7) / 8) return 0;
    const int64_t bytes = int64_t{rowBytes} * h;
    return bytes > 32767 ? 0 : static_cast<int32_t>(bytes);
}

// Finds block 0 (mask), 1 (1-bit image) or 2 (pixels) by adding up the counts of the blocks before
// it. With counts 128, 128 and 512 the pixels start 256 bytes after the CIcon. The pointer goes
// stale if the handle moves, so lock the icon first.
uint8_t* IconData(CIconHandle icon, int which) {
    const auto* sizes = reinterpret_cast<const int32_t*>(*(*icon)->iconData);
    size_t offset = sizeof(CIcon);
    for (int i = 0; i < which; i++) offset += static_cast<size_t>(sizes[i]);
    return reinterpret_cast<uint8_t*>(*icon) + offset;
}

}  // namespace

// Data is read in the order header, mask, 1-bit image, colour table, pixels, but stored with the
// three bitmaps together and the table in its own handle. The block pointers taken on the way
// point into data, which must therefore stay in place until the copies at the end.
CIconHandle OrvoCIconFromData(const uint8_t* data, size_t size) {
    OrvoReader r(data, size);
    CIcon c{};
    PixMap& pm = c.iconPMap;
    r.u32();
    pm.rowBytes = r.s16();
    pm.bounds = OrvoReadRect(r);
    pm.pmVersion = r.s16();
    pm.packType = r.s16();
    pm.packSize = r.s32();
    pm.hRes = r.s32();
    pm.vRes = r.s32();
    pm.pixelType = r.s16();
    pm.pixelSize = r.s16();
    pm.cmpCount = r.s16();
    pm.cmpSize = r.s16();
    pm.planeBytes = r.s32();
    r.u32();  // pmTable
    pm.pmReserved = r.s32();
    ReadBitMap(r, &c.iconMask);
    ReadBitMap(r, &c.iconBMap);
    r.u32();  // iconData
    if (!r.ok() || r.pos() != kCIconHeaderBytes) return nullptr;
    const int32_t depth = pm.pixelSize;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return nullptr;
    if (!(pm.rowBytes & 0x8000)) return nullptr;
    const int32_t maskBytes = MapBytes(c.iconMask, 1), bitsBytes = MapBytes(c.iconBMap, 1), pixelBytes = MapBytes(
                                                                                                 *reinterpret_cast<BitMap*>(&pm), depth);
    if (!maskBytes || !pixelBytes) return nullptr;
    // The 1-bit image may be absent (rowBytes 0); one that is there must be whole.
    if (!bitsBytes && c.iconBMap.rowBytes != 0) return nullptr;
    const uint8_t* mask = r.take(static_cast<size_t>(maskBytes));
    const uint8_t* bits = r.take(static_cast<size_t>(bitsBytes));
    // The colour table: seed, flags, ctSize, then ctSize + 1 entries.
    r.u32();
    const int16_t ctFlags = r.s16();
    const int16_t ctSize = r.s16();
    // ctSize is the entry count less one, so 255 means 256 entries, the most accepted here.
    if (!r.ok() || ctSize < 0 || ctSize > 255) return nullptr;
    const int32_t entries = ctSize + 1;
    Handle table = NewHandle(static_cast<Size>(kColorTableHeader + entries * sizeof(ColorSpec)));
    if (!table) return nullptr;
    auto* t = reinterpret_cast<ColorTable*>(*table);
    t->ctSeed = 0;
    t->ctFlags = ctFlags;
    t->ctSize = ctSize;
    // t is a raw pointer into the table's block, so nothing may be allocated while it is in use.
    // Running out of data here is caught by the r.ok() test below.
    for (int32_t j = 0; j < entries; j++) {
        t->ctTable[j].value = r.s16();
        t->ctTable[j].rgb.red = r.u16();
        t->ctTable[j].rgb.green = r.u16();
        t->ctTable[j].rgb.blue = r.u16();
    }
    const uint8_t* pixels = r.take(static_cast<size_t>(pixelBytes));
    Handle sizes = NewHandle(3 * sizeof(int32_t));
    Handle icon = NewHandle(static_cast<Size>(sizeof(CIcon) + maskBytes + bitsBytes + pixelBytes));
    // One test covers short data and failed allocations, so whatever was obtained is given back in
    // a single place. bits may be nil only when the icon has no 1-bit image.
    if (!r.ok() || !mask || !pixels || (bitsBytes && !bits) || !sizes || !icon) {
        DisposeHandle(table);
        if (sizes) DisposeHandle(sizes);
        if (icon) DisposeHandle(icon);
        return nullptr;
    }
    const int32_t counts[3] = {maskBytes, bitsBytes, pixelBytes};
    std::memcpy(*sizes, counts, sizeof counts);
    c.iconPMap.pmTable = reinterpret_cast<CTabHandle>(table);
    c.iconData = sizes;
    auto* out = reinterpret_cast<uint8_t*>(*icon);
    std::memcpy(out, &c, sizeof c);
    std::memcpy(out + sizeof c, mask, static_cast<size_t>(maskBytes));
    if (bitsBytes) std::memcpy(out + sizeof c + maskBytes, bits, static_cast<size_t>(bitsBytes));
    std::memcpy(out + sizeof c + maskBytes + bitsBytes, pixels, static_cast<size_t>(pixelBytes));
    return reinterpret_cast<CIconHandle>(icon);
}

CIconHandle GetCIcon(int16_t id) {
    Handle h = GetResource(FourCC("cicn"), id);
    if (!h || !*h) return nullptr;
    // The parser allocates handles while it still reads through this pointer, so the resource must
    // not move.
    HLock(h);
    CIconHandle icon = OrvoCIconFromData(reinterpret_cast<const uint8_t*>(*h), static_cast<size_t>(GetHandleSize(h)));
    HUnlock(h);
    return icon;
}

void DisposeCIcon(CIconHandle icon) {
    if (!icon || !*icon) return;
    // The table and the counts are reached through the icon's own block, so that block goes last.
    DisposeHandle(reinterpret_cast<Handle>((*icon)->iconPMap.pmTable));
    DisposeHandle((*icon)->iconData);
    DisposeHandle(reinterpret_cast<Handle>(icon));
}

void PlotCIcon(const Rect* rect, CIconHandle icon) {
    if (!rect || !icon || !*icon) return;
    HLock(reinterpret_cast<Handle>(icon));
    CIcon& c = **icon;
    c.iconMask.baseAddr = reinterpret_cast<Ptr>(IconData(icon, 0));
    c.iconBMap.baseAddr = c.iconBMap.rowBytes ? reinterpret_cast<Ptr>(IconData(icon, 1)) : nullptr;
    c.iconPMap.baseAddr = reinterpret_cast<Ptr>(IconData(icon, 2));
    const BitMap* source = reinterpret_cast<const BitMap*>(&c.iconPMap);
    // On a 1-bit screen the 1-bit image is preferred when the icon has one; otherwise the pixel
    // map is drawn.
    if (OrvoGetScreenDepth(nullptr) < 2 && c.iconBMap.baseAddr) source = &c.iconBMap;
    CopyMask(source, &c.iconMask, &c.iconPMap.bounds, &c.iconMask.bounds, rect);
    HUnlock(reinterpret_cast<Handle>(icon));
}

// Only the top left corner of rect counts: top 10, left 20 gives the square 10, 20, 42, 52. The
// icon is built and disposed of on each call.
void OrvoPlotCIconId(int16_t id, const Rect* rect) {
    if (!rect) return;
    CIconHandle icon = GetCIcon(id);
    if (!icon) return;
    Rect square = {rect->top, rect->left, static_cast<int16_t>(rect->top + 32), static_cast<int16_t>(rect->left + 32)};
    PlotCIcon(&square, icon);
    DisposeCIcon(icon);
}

Handle GetIcon(int16_t id) { return GetResource(FourCC("ICON"), id); }

void PlotIcon(const Rect* rect, Handle icon) {
    if (!rect || !icon || !*icon || GetHandleSize(icon) < kIconBytes) return;
    HLock(icon);
    BitMap bits = {*icon, 4, Rect{0, 0, 32, 32}};
    Rect dst = {rect->top, rect->left, static_cast<int16_t>(rect->top + 32), static_cast<int16_t>(rect->left + 32)};
    CopyBits(&bits, &bits, &bits.bounds, &dst, srcCopy, nullptr);
    HUnlock(icon);
}
