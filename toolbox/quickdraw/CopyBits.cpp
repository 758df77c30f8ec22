#include "toolbox/quickdraw/CopyBits.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"

namespace {

// The cube's black and white, what an 8-bit source's ink and paper are.
constexpr uint8_t kCubeBlack = 11;
constexpr uint8_t kCubeWhite = 226;
constexpr int32_t kScreenTableSeed = 4;
// Rows of a mapped copy are drawn in bands of about this many bytes.
constexpr int32_t kBandBytes = 32768;

struct Source {
    enum Kind { Offscreen, Pixels, Bits } kind = Bits;
    OrvoPixelSource pixels;
    uint8_t map[256] = {};
    Rect bounds{};
    int32_t rowBytes = 0;
    uint8_t black = 0;
    uint8_t white = 0;
    const PixMap* pixMap = nullptr;
};

int32_t BitmapIdOf(Ptr addr) {
    const auto v = reinterpret_cast<uintptr_t>(addr);
    return (v & 1) && v <= 2001 ? static_cast<int32_t>(v) : 0;
}

// Fills in how to read source; false when it cannot be read (a depth other than 1, 2, 4 or 8,
// rows shorter than the bounds need, no pixels).
bool DescribeSource(const BitMap* bits, Source* s) {
    if (!bits || !thePort) return false;
    s->bounds = bits->bounds;
    const int32_t width = int32_t{bits->bounds.right} - bits->bounds.left;
    const int32_t height = int32_t{bits->bounds.bottom} - bits->bounds.top;
    if (int32_t id = BitmapIdOf(bits->baseAddr)) {
        OrvoPixels p = OrvoBitmapPixels(id);
        if (!p.base) return false;
        s->kind = Source::Offscreen;
        s->pixels = {};
        s->pixels.base = p.base;
        s->pixels.rowBytes = p.rowBytes;
        s->pixels.depth = 8;
        s->pixels.width = p.width;
        s->pixels.height = p.height;
        s->rowBytes = p.rowBytes;
        s->black = kCubeBlack;
        s->white = kCubeWhite;
        return true;
    }
    if (!bits->baseAddr || width <= 0 || height <= 0) return false;
    int32_t depth = 1;
    if (bits->rowBytes & 0x8000) {
        const auto* pm = reinterpret_cast<const PixMap*>(bits);
        depth = pm->pixelSize;
        if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
        s->kind = Source::Pixels;
        s->pixMap = pm;
        std::memcpy(s->map, OrvoMapColorTable(pm->pmTable), sizeof s->map);
        const bool screenTable = pm->pmTable && *pm->pmTable && (*pm->pmTable)->ctSeed == kScreenTableSeed;
        if (screenTable) {
            s->black = kCubeBlack;
            s->white = kCubeWhite;
        } else {
            RGBColor k = {0, 0, 0}, w = {0xFFFF, 0xFFFF, 0xFFFF};
            s->black = static_cast<uint8_t>(Color2Index(&k));
            s->white = static_cast<uint8_t>(Color2Index(&w));
        }
    } else {
        s->kind = Source::Bits;
        s->map[0] = static_cast<uint8_t>(thePort->bkIndex);
        s->map[1] = static_cast<uint8_t>(thePort->fgIndex);
        s->black = s->map[1];
        s->white = s->map[0];
    }
    s->rowBytes = bits->rowBytes & 0x3FFF;
    if (s->rowBytes < (int64_t{width} * depth + 7) / 8) return false;
    s->pixels = {};
    s->pixels.base = reinterpret_cast<const uint8_t*>(bits->baseAddr);
    s->pixels.rowBytes = s->rowBytes;
    s->pixels.depth = depth;
    s->pixels.map = s->map;
    s->pixels.width = width;
    s->pixels.height = height;
    return true;
}

int32_t Width(const Rect& r) { return int32_t{r.right} - r.left; }
int32_t Height(const Rect& r) { return int32_t{r.bottom} - r.top; }

// The rows of the source's bounds as the picture keeps them: unpacked when 7 bytes or fewer, else
// each with its byte count and literal runs of at most 127 bytes.
void WriteRows(OrvoWriter& w, const uint8_t* base, int32_t rowBytes, int32_t rows) {
    for (int32_t y = 0; y < rows; y++) {
        const uint8_t* row = base + static_cast<ptrdiff_t>(y) * rowBytes;
        if (rowBytes <= 7) {
            w.raw(row, static_cast<size_t>(rowBytes));
            continue;
        }
        const int32_t packed = rowBytes + (rowBytes + 126) / 127;
        if (rowBytes > 250) w.u16(static_cast<uint16_t>(packed));
        else w.u8(static_cast<uint8_t>(packed));
        for (int32_t i = 0; i < rowBytes; i += 127) {
            const int32_t n = std::min(127, rowBytes - i);
            w.u8(static_cast<uint8_t>(n - 1));
            w.raw(row + i, static_cast<size_t>(n));
        }
    }
}

void WriteRect(OrvoWriter& w, const Rect& r) {
    w.u16le(static_cast<uint16_t>(r.top));
    w.u16le(static_cast<uint16_t>(r.left));
    w.u16le(static_cast<uint16_t>(r.bottom));
    w.u16le(static_cast<uint16_t>(r.right));
}

void WriteColorTable(OrvoWriter& w, CTabHandle table, bool screen) {
    const ColorTable* t = table && *table ? *table : nullptr;
    int32_t count = 0;
    if (t) {
        const Size held = (GetHandleSize(reinterpret_cast<Handle>(table)) - kColorTableHeader) /
                          static_cast<Size>(sizeof(ColorSpec));
        count = std::clamp<int32_t>(screen ? t->ctSize : t->ctSize + 1, 0, std::min<int32_t>(256, held));
    }
    w.u32le(static_cast<uint32_t>(t ? t->ctSeed : 0));
    w.u16le(static_cast<uint16_t>(t ? t->ctFlags : 0));
    // The screen table's entry count goes in ctSize, and one zero entry more follows it.
    w.u16le(static_cast<uint16_t>(screen ? count : count - 1));
    for (int32_t j = 0; j < count; j++) {
        const ColorSpec& c = t->ctTable[j];
        w.u16le(static_cast<uint16_t>(c.value));
        w.u16le(c.rgb.red);
        w.u16le(c.rgb.green);
        w.u16le(c.rgb.blue);
    }
    if (screen) w.zeros(8);
}

void RecordBitsRect(const Source& s, const Rect& srcRect, const Rect& dstRect, int16_t mode) {
    if (!OrvoIsRecording()) return;
    OrvoWriter w;
    const int32_t rows = Height(s.bounds);
    if (s.kind == Source::Bits) {
        w.u16le(static_cast<uint16_t>(s.rowBytes));
        WriteRect(w, s.bounds);
    } else {
        const bool offscreen = s.kind == Source::Offscreen;
        const PixMap* pm = s.pixMap;
        // An offscreen bitmap's rows are written at its width, not at its stride.
        w.u16le(static_cast<uint16_t>((offscreen ? Width(s.bounds) : s.rowBytes) | 0x8000));
        WriteRect(w, s.bounds);
        w.u16le(static_cast<uint16_t>(offscreen ? 0 : pm->pmVersion));
        w.u16le(static_cast<uint16_t>(offscreen ? 0 : pm->packType));
        w.u32le(static_cast<uint32_t>(offscreen ? 0 : pm->packSize));
        w.u32le(static_cast<uint32_t>(offscreen ? 72 << 16 : pm->hRes));
        w.u32le(static_cast<uint32_t>(offscreen ? 72 << 16 : pm->vRes));
        w.u16le(static_cast<uint16_t>(offscreen ? 0 : pm->pixelType));
        w.u16le(static_cast<uint16_t>(s.pixels.depth));
        w.u16le(static_cast<uint16_t>(offscreen ? 1 : pm->cmpCount));
        w.u16le(static_cast<uint16_t>(offscreen ? 8 : pm->cmpSize));
        w.u32le(static_cast<uint32_t>(offscreen ? 0 : pm->planeBytes));
        w.u32le(0);  // pmTable
        w.u32le(0);  // pmReserved
        WriteColorTable(w, offscreen ? OrvoScreenColorTable() : pm->pmTable, offscreen);
    }
    WriteRect(w, srcRect);
    WriteRect(w, dstRect);
    w.u16le(static_cast<uint16_t>(mode));
    // An offscreen bitmap may be smaller than its port's bounds say: rows it lacks are not written,
    // and the player refuses the record.
    const int32_t width = Width(s.bounds);
    const int32_t rowBytes = s.kind == Source::Offscreen ? width : s.rowBytes;
    if (s.kind == Source::Offscreen && (width > s.pixels.width || rows > s.pixels.height)) return;
    if (s.kind == Source::Offscreen && width != s.pixels.rowBytes) {
        for (int32_t y = 0; y < rows; y++)
            WriteRows(w, s.pixels.base + static_cast<ptrdiff_t>(y) * s.pixels.rowBytes, rowBytes, 1);
    } else {
        WriteRows(w, s.pixels.base, rowBytes, rows);
    }
    OrvoRecordOpcode(0x90, w.bytes().data(), w.size());
}

// The pen a copy draws with: frame pen, the given mode; recording suspended while it is set.
class CopyPen {
public:
    explicit CopyPen(int16_t mode) {
        GetPenState(&saved_);
        OrvoRecordingPause pause;
        OrvoSetVerbPen(OrvoVerb::Frame);
        PenMode(mode);
    }
    ~CopyPen() {
        OrvoRecordingPause pause;
        OrvoRestorePenState(&saved_);
    }
    CopyPen(const CopyPen&) = delete;
    CopyPen& operator=(const CopyPen&) = delete;

private:
    PenState saved_;
};

// Moves the source rect inside an offscreen bitmap, and the destination's sides with it in
// proportion, from the unclipped sizes. false when nothing is left.
bool ClipToBitmap(const Source& s, Rect* src, Rect* dst) {
    const int64_t sw = Width(*src), sh = Height(*src), dw = Width(*dst), dh = Height(*dst);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
    if (s.kind != Source::Offscreen) return true;
    const int64_t l = std::max<int64_t>(src->left, 0), t = std::max<int64_t>(src->top, 0);
    const int64_t r = std::min<int64_t>(src->right, s.pixels.width), b = std::min<int64_t>(src->bottom, s.pixels.height);
    if (l >= r || t >= b) return false;
    const int64_t dl = dst->left + (l - src->left) * dw / sw, dt = dst->top + (t - src->top) * dh / sh;
    const int64_t dr = dst->right - (src->right - r) * dw / sw, db = dst->bottom - (src->bottom - b) * dh / sh;
    if (dl >= dr || dt >= db) return false;
    *src = Rect{static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(b), static_cast<int16_t>(r)};
    *dst = Rect{static_cast<int16_t>(dt), static_cast<int16_t>(dl), static_cast<int16_t>(db), static_cast<int16_t>(dr)};
    return true;
}

Rect RelativeTo(const Rect& r, const Rect& bounds) {
    return Rect{static_cast<int16_t>(r.top - bounds.top), static_cast<int16_t>(r.left - bounds.left),
                static_cast<int16_t>(r.bottom - bounds.top), static_cast<int16_t>(r.right - bounds.left)};
}

// The part of dst the port can still change; false when there is none. An image is built only there:
// every pixel beyond it would be clipped away.
bool ReachablePart(const Rect& dst, Rect* part) {
    Rect box;
    if (!OrvoReachableBox(0, &box)) return false;
    *part = Rect{std::max(dst.top, box.top), std::max(dst.left, box.left), std::min(dst.bottom, box.bottom),
                 std::min(dst.right, box.right)};
    return part->left < part->right && part->top < part->bottom;
}

// The part of the image of src scaled to dst that lies in part (both in local coordinates).
uint8_t* BuildImage(const Source& s, const Rect& src, const Rect& dst, const Rect& part, bool inkWins) {
    const OrvoImagePart within = {part.left - dst.left, part.top - dst.top, part.right - dst.left, part.bottom - dst.top};
    return OrvoBuildImagePart(src.top, src.left, src.bottom, src.right, Width(dst), Height(dst), within, s.pixels, nullptr,
                              inkWins);
}

void DrawImage(uint8_t* image, const Rect& dst) {
    OrvoDrawPixelBuffer(image, static_cast<int16_t>(Width(dst)), static_cast<int16_t>(Height(dst)), kOrvoGlyphClear,
                        dst.left, dst.top);
    DisposePtr(reinterpret_cast<Ptr>(image));
}

// Same-depth 8-bit copies without scaling, row by row: straight from the source's rows where they
// need no change and do not lie under the destination, otherwise through an image of the mapped
// rows. Pixels are those of the general path. false when the copy is not of that kind.
bool CopyRows(const Source& s, const Rect& src, const Rect& dst, int16_t m) {
    const OrvoPixelSource& p = s.pixels;
    const int32_t w = Width(dst), h = Height(dst);
    if (p.depth != 8 || !p.base || w != Width(src) || h != Height(src)) return false;
    if (src.left < 0 || src.top < 0 || src.right > p.width || src.bottom > p.height) return false;
    if (w > 32767 || h > 32767) return false;
    const size_t bytes = OrvoImageBytes(w, h);
    if (!bytes) return false;
    // What every source value becomes: its colour, then the mode's ink and paper for black and white.
    const bool plain = s.kind == Source::Offscreen && m == srcCopy;
    uint8_t black = s.black, white = s.white;
    if (m & 4) std::swap(black, white);
    const auto f = static_cast<uint8_t>(thePort->fgIndex), b = static_cast<uint8_t>(thePort->bkIndex);
    const uint8_t ink = (m & 3) == srcBic ? b : f, paper = (m & 3) == srcCopy ? b : kOrvoGlyphClear;
    uint8_t table[256];
    bool identity = true;
    for (int32_t v = 0; v < 256; v++) {
        uint8_t x = p.map ? p.map[v] : static_cast<uint8_t>(v);
        if (!plain) x = x == black ? ink : x == white ? paper : x;
        table[v] = x;
        identity = identity && x == v;
    }
    const uint8_t* first = p.base + static_cast<ptrdiff_t>(src.top) * p.rowBytes + src.left;
    // A source under the destination (a port copied onto itself) is read whole before it is written.
    const OrvoPixels& to = OrvoCurrentPixels();
    const uint8_t* sourceEnd = p.base + static_cast<ptrdiff_t>(p.height) * p.rowBytes;
    const uint8_t* destEnd = to.base + static_cast<ptrdiff_t>(to.height) * to.rowBytes;
    const bool apart = !to.base || sourceEnd <= to.base || destEnd <= p.base;
    // The colour map alone is a look-up a byte; the mode's change of two values goes 16 at a time,
    // on the way to the destination when the copy goes through the pixel primitives.
    const bool twoValues = !p.map && !plain;
    const OrvoPrimitiveTable& prims = OrvoPrimitives();
    const bool direct = prims.fillRect == OrvoPrimFillRect && prims.copyBuffer == OrvoPrimCopyBuffer;
    if (apart && (identity || (twoValues && direct))) {
        std::optional<OrvoCopyReplacing> replacing;
        if (!identity) replacing.emplace(black, ink, white, paper);
        OrvoDrawPixelRows(first, p.rowBytes, static_cast<int16_t>(w), static_cast<int16_t>(h), kOrvoGlyphClear, dst.left,
                          dst.top);
        return true;
    }
    // The mapped rows go out a band at a time, small enough to stay in the cache; a source under the
    // destination is mapped whole first.
    const int32_t band = apart ? std::max<int32_t>(1, kBandBytes / w) : h;
    auto* image = reinterpret_cast<uint8_t*>(NewPtr(static_cast<Size>(static_cast<size_t>(band) * w)));
    if (!image) return false;
    for (int32_t top = 0; top < h; top += band) {
        const int32_t rows = std::min(band, h - top);
        for (int32_t y = 0; y < rows; y++) {
            const uint8_t* from = first + static_cast<ptrdiff_t>(top + y) * p.rowBytes;
            uint8_t* row = image + static_cast<ptrdiff_t>(y) * w;
            if (identity) std::memcpy(row, from, static_cast<size_t>(w));
            else if (twoValues) OrvoReplaceTwoBytes(row, from, w, black, ink, white, paper);
            else
                for (int32_t x = 0; x < w; x++) row[x] = table[from[x]];
        }
        OrvoDrawPixelRows(image, w, static_cast<int16_t>(w), static_cast<int16_t>(rows), kOrvoGlyphClear, dst.left,
                          static_cast<int16_t>(dst.top + top));
    }
    DisposePtr(reinterpret_cast<Ptr>(image));
    return true;
}

}  // namespace

void CopyBits(const BitMap* source, const BitMap*, const Rect* srcRect, const Rect* dstRect, int16_t mode,
              RgnHandle) {
    Source s;
    if (!srcRect || !dstRect || !DescribeSource(source, &s)) return;
    RecordBitsRect(s, *srcRect, *dstRect, mode);
    if (thePort->pnVis < 0) return;
    Rect src = RelativeTo(*srcRect, s.bounds), dst = *dstRect;
    if (!ClipToBitmap(s, &src, &dst)) return;
    // Modes 8 and up (pattern, arithmetic, hilite) act as the source mode of their low three bits.
    const int16_t m = static_cast<int16_t>(mode & 7);
    CopyPen pen(m);
    if (CopyRows(s, src, dst, m)) return;
    Rect part;
    if (!ReachablePart(dst, &part)) return;
    uint8_t* image = BuildImage(s, src, dst, part, true);
    if (!image) return;
    const bool fast = s.kind == Source::Offscreen && m == srcCopy && Width(src) == Width(dst) && Height(src) == Height(dst);
    if (!fast) {
        uint8_t black = s.black, white = s.white;
        if (m & 4) std::swap(black, white);
        const auto f = static_cast<uint8_t>(thePort->fgIndex), b = static_cast<uint8_t>(thePort->bkIndex);
        const uint8_t ink = (m & 3) == srcBic ? b : f, paper = (m & 3) == srcCopy ? b : kOrvoGlyphClear;
        const size_t bytes = static_cast<size_t>(Width(part)) * static_cast<size_t>(Height(part));
        for (size_t i = 0; i < bytes; i++) {
            if (image[i] == black) image[i] = ink;
            else if (image[i] == white) image[i] = paper;
        }
    }
    DrawImage(image, part);
}

void CopyMask(const BitMap* source, const BitMap* mask, const Rect* srcRect, const Rect* maskRect,
              const Rect* dstRect) {
    Source s, k;
    if (!srcRect || !maskRect || !dstRect || !DescribeSource(source, &s)) return;
    if (thePort->pnVis < 0) return;
    const Rect dst = *dstRect;
    Rect part;
    if (Width(dst) <= 0 || Height(dst) <= 0 || !ReachablePart(dst, &part)) return;
    CopyPen pen(srcCopy);
    uint8_t* image = BuildImage(s, RelativeTo(*srcRect, s.bounds), dst, part, false);
    if (!image) return;
    // Copied now: the mask's colour map is built in the same shared table.
    if (!DescribeSource(mask, &k)) {
        DisposePtr(reinterpret_cast<Ptr>(image));
        return;
    }
    uint8_t* maskImage = BuildImage(k, RelativeTo(*maskRect, k.bounds), dst, part, false);
    if (!maskImage) {
        DisposePtr(reinterpret_cast<Ptr>(image));
        return;
    }
    // The mask's paper, and what it has not got (outside its bounds), mark transparent pixels.
    const size_t bytes = static_cast<size_t>(Width(part)) * static_cast<size_t>(Height(part));
    for (size_t i = 0; i < bytes; i++)
        if (maskImage[i] == k.white || maskImage[i] == kOrvoGlyphClear) image[i] = kOrvoGlyphClear;
    DisposePtr(reinterpret_cast<Ptr>(maskImage));
    DrawImage(image, part);
}
