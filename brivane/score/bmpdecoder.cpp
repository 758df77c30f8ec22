// The BMP reader of the graphic objects.
#include "bmpdecoder.h"

#include <cstdio>
#include <cstring>

#include "drawhelpers.h"
#include "services.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr uint16_t kBmpType = 0x4D42;  // "BM", low byte first
constexpr uint32_t kInfoHeaderSize = 40;
enum : uint32_t { kRle8 = 1, kRle4 = 2 };

constexpr const char* kBadHeader = "BMP: Bad header.";
constexpr const char* kBadInfo = "Can't extract bitMapInfo.";
constexpr const char* kNoOffscreen = "Can't allocate color offscreen";

struct BmpHeader {
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t coloursUsed;
};

void Say(char* message, size_t size, const char* text) {
    if (message && size) CopyBoundedText(message, size, text);
}

// Both headers, the reader left at the colour table; false when short, not BM, or of a layout
// this reader does not take (another information header, rows stored top-down).
bool ReadHeaders(OrvoReader& in, BmpHeader* h, bool* fileHeaderBad) {
    *fileHeaderBad = true;
    const uint16_t type = in.u16le();
    in.skip(12);  // file size, two reserved words, pixel offset: the pixels follow the table
    if (!in.ok() || type != kBmpType) return false;
    *fileHeaderBad = false;
    const uint32_t infoSize = in.u32le();
    h->width = in.s32le();
    h->height = in.s32le();
    in.skip(2);  // planes
    h->bitCount = in.u16le();
    h->compression = in.u32le();
    in.skip(12);  // image size, resolutions
    h->coloursUsed = in.u32le();
    in.skip(4);  // colours important
    if (!in.ok()) return false;
    if (infoSize != kInfoHeaderSize || h->width < 0 || h->height < 0) *fileHeaderBad = true;
    return !*fileHeaderBad;
}

bool SizeFits(const BmpHeader& h) {
    return h.width > 0 && h.height > 0 && h.width <= kBmpMaxSide && h.height <= kBmpMaxSide &&
           int64_t{h.width} * h.height <= kBmpMaxPixels;
}

int64_t RowSize(const BmpHeader& h) { return (int64_t{h.width} * h.bitCount + 31) / 32 * 4; }

// Run-length pixels into a block of height rows of rowSize bytes, rows in the file's order. Codes
// are read in pairs at even offsets from the start of the data; the expansion ends at the end code,
// when the data run out or once the position is past the last row. Writes outside the block are
// dropped; what a delta or an early end of row skips keeps the block's zero.
void ExpandRle(OrvoReader& in, bool nibbles, uint8_t* block, int64_t rowSize, int32_t height) {
    const size_t origin = in.pos();
    const int64_t blockSize = rowSize * height;
    int64_t x = 0, y = 0;
    auto put = [&](uint8_t v) {
        const int64_t at = y * rowSize + (nibbles ? x / 2 : x);
        if (x >= 0 && at >= 0 && at < blockSize) {
            if (!nibbles) block[at] = v;
            else if (x % 2 == 0) block[at] = static_cast<uint8_t>((block[at] & 0x0F) | (v << 4));
            else block[at] = static_cast<uint8_t>((block[at] & 0xF0) | (v & 0x0F));
        }
        x++;
    };
    while (y < height) {
        if ((in.pos() - origin) % 2) in.skip(1);
        if (!in.has(2)) return;
        const uint8_t n = in.u8(), v = in.u8();
        if (n > 0) {
            for (int i = 0; i < n; i++) put(nibbles ? (i % 2 ? v & 0x0F : v >> 4) : v);
        } else if (v == 0) {
            x = 0;
            y++;
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            x += in.u8();
            y += in.u8();
        } else {
            for (int i = 0; i < v; i += nibbles ? 2 : 1) {
                const uint8_t b = in.u8();
                if (!in.ok()) return;
                put(nibbles ? b >> 4 : b);
                if (nibbles && i + 1 < v) put(b & 0x0F);
            }
        }
        if (!in.ok()) return;
    }
}

}  // namespace

bool GetBmpSize(Handle data, Rect* rect) {
    if (!data || !*data || !rect) return false;
    OrvoReader in(*data, static_cast<size_t>(GetHandleSize(data)));
    BmpHeader h{};
    bool fileHeaderBad = false;
    if (!ReadHeaders(in, &h, &fileHeaderBad) || h.width > kBmpMaxSide || h.height > kBmpMaxSide) return false;
    *rect = Rect{0, 0, static_cast<int16_t>(h.height), static_cast<int16_t>(h.width)};
    return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, Ptr* pixels, int16_t* width, int16_t* height, char* message,
               size_t messageSize) {
    Say(message, messageSize, "");
    *pixels = nullptr;
    OrvoReader in(data, size);
    BmpHeader h{};
    bool fileHeaderBad = false;
    if (!ReadHeaders(in, &h, &fileHeaderBad)) {
        Say(message, messageSize, fileHeaderBad ? kBadHeader : kBadInfo);
        return false;
    }
    // The table holds as many entries as the file says, all of them there; only the first 2^bits
    // can be named by a pixel, and a pixel naming one beyond the table takes entry 0's colour.
    uint32_t entries = h.coloursUsed;
    if (entries == 0 && h.bitCount <= 8) entries = 1u << h.bitCount;
    if (entries > in.remaining() / 4) {
        Say(message, messageSize, kBadInfo);
        return false;
    }
    uint8_t map[256];
    std::memset(map, 226, sizeof map);  // white
    for (uint32_t i = 0; i < entries; i++) {
        const uint8_t blue = in.u8(), green = in.u8(), red = in.u8();
        in.skip(1);
        if (i < 256) map[i] = OrvoNearestIndex(static_cast<uint16_t>(red << 8), static_cast<uint16_t>(green << 8),
                                               static_cast<uint16_t>(blue << 8));
    }
    for (uint32_t i = entries; i < 256 && entries > 0; i++) map[i] = map[0];
    if (!SizeFits(h)) {
        Say(message, messageSize, kNoOffscreen);
        return false;
    }
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24) {
        const int32_t bits = h.bitCount;
        FormatNumberText(message, messageSize, "Can't draw a %d bits BMP", &bits, 1);
        return false;
    }
    const int64_t rowSize = RowSize(h);
    const uint8_t* rows = in.data() + in.pos();
    int64_t available = static_cast<int64_t>(in.remaining());
    Ptr expanded = nullptr;
    if (h.compression == kRle8 || h.compression == kRle4) {
        expanded = NewPtrClear(static_cast<Size>(rowSize * h.height));
        if (!expanded) {
            Say(message, messageSize, h.compression == kRle8 ? "Can't decompress RLE8 : not enough memory"
                                                             : "Can't decompress RLE4 : not enough memory");
            return false;
        }
        ExpandRle(in, h.compression == kRle4, reinterpret_cast<uint8_t*>(expanded), rowSize, h.height);
        rows = reinterpret_cast<const uint8_t*>(expanded);
        available = rowSize * h.height;
    }
    Ptr out = NewPtr(static_cast<Size>(int64_t{h.width} * h.height));
    if (!out) {
        DisposePtr(expanded);
        Say(message, messageSize, kNoOffscreen);
        return false;
    }
    // Short data reads as zeros, as the rest of the reader does.
    auto byteAt = [&](int64_t at) -> uint8_t { return at < available ? rows[at] : 0; };
    for (int32_t y = 0; y < h.height; y++) {
        const int64_t row = y * rowSize;
        auto* target = reinterpret_cast<uint8_t*>(out) + int64_t{h.height - 1 - y} * h.width;
        for (int32_t x = 0; x < h.width; x++) {
            switch (h.bitCount) {
                case 1: target[x] = map[(byteAt(row + x / 8) >> (7 - x % 8)) & 1]; break;
                case 4: target[x] = map[x % 2 ? byteAt(row + x / 2) & 0x0F : byteAt(row + x / 2) >> 4]; break;
                case 8: target[x] = map[byteAt(row + x)]; break;
                default: {
                    const int64_t at = row + int64_t{x} * 3;
                    target[x] = OrvoNearestIndex(static_cast<uint16_t>(byteAt(at + 2) << 8),
                                                 static_cast<uint16_t>(byteAt(at + 1) << 8),
                                                 static_cast<uint16_t>(byteAt(at) << 8));
                }
            }
        }
        Button();  // keeps the window answering through a large picture
    }
    DisposePtr(expanded);
    *pixels = out;
    *width = static_cast<int16_t>(h.width);
    *height = static_cast<int16_t>(h.height);
    return true;
}

bool DrawBmp(Handle data, const Rect* rect, int16_t colour, char* message, size_t messageSize) {
    Say(message, messageSize, "");
    if (!data || !*data || !rect) {
        Say(message, messageSize, kBadHeader);
        return false;
    }
    const int8_t state = SaveAndLockHandle(data);
    Ptr pixels = nullptr;
    int16_t width = 0, height = 0;
    const bool decoded = DecodeBmp(reinterpret_cast<const uint8_t*>(*data), static_cast<size_t>(GetHandleSize(data)),
                                   &pixels, &width, &height, message, messageSize);
    RestoreHandleLock(data, state);
    if (!decoded) return false;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    GrafPtr off = OrvoNewOffscreenPort(width, height, 0);
    Rect bounds{};
    int32_t rowBytes = 0;
    int16_t depth = 0;
    uint8_t* bits = off ? OrvoGetOffscreenBits(off, &bounds, &rowBytes, &depth) : nullptr;
    if (!bits || depth != 8) {
        if (off) OrvoDisposeOffscreenPort(off);
        SetPort(saved);
        DisposePtr(pixels);
        Say(message, messageSize, kNoOffscreen);
        return false;
    }
    for (int32_t y = 0; y < height; y++) std::memcpy(bits + y * rowBytes, pixels + int64_t{y} * width, width);
    DisposePtr(pixels);
    SetPort(saved);
    SetForePaletteColor(colour);
    BackColor(whiteColor);
    const Rect frame = {0, 0, height, width};
    CopyBits(&off->portBits, &thePort->portBits, &frame, rect, srcOr, nullptr);
    OrvoDisposeOffscreenPort(off);
    ForeColor(blackColor);
    return true;
}
