// Drawing leaves undone only what the port cannot show: a shape drawn into a small port at an
// origin matches, pixel for pixel, the same part of the shape drawn whole into a large one; and
// coordinates far outside the port cost nothing.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QDTestSupport.h"
#include "toolbox/fonts/GlyphImage.h"

namespace {

using qdtest::R;

// One drawing of a fixed figure into whichever port is current. It may leave the pen size changed,
// so callers put the pen back with PenNormal.
struct Shape {
    const char* name;
    std::function<void()> draw;
};

// A 1-bit bitmap of width x height with an uneven pattern, so every scaled pixel shows where it came from.
struct Bits {
    // Owns the pixel rows that map points into.
    std::vector<uint8_t> bytes;
    BitMap map;
    // Rows are padded to whole 16-bit words, so a width of 13 takes 2 bytes and 37 takes 6. The
    // same seed gives the same bytes on each run, which keeps failures repeatable.
    Bits(int16_t width, int16_t height, uint32_t seed) {
        const int16_t rowBytes = static_cast<int16_t>((width + 15) / 16 * 2);
        bytes.resize(static_cast<size_t>(rowBytes) * height);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
        // The map holds a bare pointer into this object's own vector. A copied Bits would still
        // point at the original's rows, so build these in place.
        map = {reinterpret_cast<Ptr>(bytes.data()), rowBytes, R(0, 0, height, width)};
    }
};

// Every shape fits inside a 320 x 320 port.
std::vector<Shape> Shapes() {
    // Static, because the closures outlive this call and use these objects without capturing them.
    static const Pattern kGrey = {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
    static const Bits kSmall(13, 7, 1), kMask(9, 11, 2), kLarge(600, 500, 3);
    std::vector<Shape> shapes = {
        {"paint arc", [] { const Rect r = R(10, 20, 300, 310); PaintArc(&r, 30, 100); }},
        {"paint wide arc", [] { const Rect r = R(40, 5, 280, 315); PaintArc(&r, -80, 250); }},
        {"invert arc", [] { const Rect r = R(0, 0, 320, 320); InvertArc(&r, 200, -135); }},
        {"fill arc", [&] { const Rect r = R(15, 60, 305, 250); FillArc(&r, 350, 300, &kGrey); }},
        {"erase flat arc", [] { const Rect r = R(100, 3, 220, 317); PaintRect(&r); EraseArc(&r, 10, 170); }},
        {"frame arc", [] { const Rect r = R(8, 8, 312, 312); PenSize(3, 2); FrameArc(&r, 45, 270); }},
        {"paint round rect", [] { const Rect r = R(6, 12, 310, 300); PaintRoundRect(&r, 200, 150); }},
        {"frame round rect", [] { const Rect r = R(20, 4, 300, 316); PenSize(2, 3); FrameRoundRect(&r, 120, 260); }},
        {"invert oval", [] { const Rect r = R(2, 30, 318, 290); InvertOval(&r); }},
        {"frame oval", [] { const Rect r = R(12, 2, 306, 318); PenSize(3, 1); FrameOval(&r); }},
        {"lines", [] {
             // The pen hangs right of and below its point, so the extremes 318 across and 316 down
             // still end inside 320 with this 2 x 3 pen.
             PenSize(2, 3);
             MoveTo(1, 2);
             LineTo(318, 171);
             LineTo(40, 316);
             LineTo(301, 9);
             LineTo(150, 300);
             LineTo(152, 3);
         }},
        {"enlarged bits", [] { const Rect r = R(5, 9, 317, 300); CopyBits(&kSmall.map, nullptr, &kSmall.map.bounds, &r, srcCopy, nullptr); }},
        {"reduced bits", [] {
             // srcBic clears pixels where the source is set, so the rectangle is first painted
             // black; on white paper the copy would leave no trace.
             const Rect r = R(3, 7, 290, 318);
             PaintRect(&r);
             CopyBits(&kLarge.map, nullptr, &kLarge.map.bounds, &r, srcBic, nullptr);
         }},
        {"masked bits", [] {
             // Source (13 x 7) and mask (9 x 11) differ in size, so each is stretched by its own
             // factors over the 312 x 298 rectangle.
             const Rect r = R(11, 2, 309, 314);
             CopyMask(&kSmall.map, &kMask.map, &kSmall.map.bounds, &kMask.map.bounds, &r);
         }},
        {"polygon", [] {
             // Points are (v, h). The last repeats the first to close the outline, and the
             // bounding box set below is one past the greatest v and h, 310 and 316.
             const Point points[] = {{300, 5}, {4, 160}, {310, 316}, {120, 20}, {121, 300}, {300, 5}};
             // 10 bytes come before the points: the 2-byte size and the 8-byte box. Six points of
             // 4 bytes make 34 in all.
             const int16_t size = static_cast<int16_t>(10 + sizeof points);
             auto poly = reinterpret_cast<PolyHandle>(NewHandle(size));
             (*poly)->polySize = size;
             (*poly)->polyBBox = R(4, 5, 311, 317);
             std::memcpy(reinterpret_cast<char*>(*poly) + 10, points, sizeof points);
             PaintPoly(poly);
             // The block was built by hand with NewHandle, so it is released as a plain handle.
             DisposeHandle(reinterpret_cast<Handle>(poly));
         }},
    };
    return shapes;
}

class ReachTest : public qdtest::QuickDrawTest {};

TEST_F(ReachTest, ASmallPortShowsExactlyWhatTheWholeShapeHasThere) {
    constexpr int kSmall = 48;
    // Windows on the shapes' edges, corners, radii and centres.
    const Point origins[] = {{0, 0}, {-20, -20}, {0, 140}, {140, 0}, {136, 136}, {272, 272}, {280, 10},
                             {10, 280}, {200, 60}, {60, 230}, {150, 150}, {100, 250}};
    for (const Shape& shape : Shapes()) {
        // NewPort leaves the new port current, which is why the draw that follows needs no
        // SetPort.
        GrafPtr whole = NewPort(320, 320);
        shape.draw();
        PenNormal();
        for (const Point& at : origins) {
            GrafPtr small = NewPort(kSmall, kSmall);
            // Gives the small port's top left pixel the coordinates (at.h, at.v), so its pixel (x,
            // y) answers to (x + at.h, y + at.v) of the whole. At 272 the last column is 272 + 47
            // = 319, the whole port's last.
            SetOrigin(at.h, at.v);
            shape.draw();
            PenNormal();
            int differ = 0;
            for (int y = 0; y < kSmall; ++y)
                for (int x = 0; x < kSmall; ++x) {
                    const int wx = x + at.h, wy = y + at.v;
                    // Beyond the large port no shape draws, so white is expected there. With the
                    // origin at -20 that covers the first 20 rows and columns.
                    const uint8_t expected =
                        (wx >= 0 && wy >= 0 && wx < 320 && wy < 320) ? Pixel(whole, wx, wy) : qdtest::WhiteIndex();
                    // Differences are counted, not asserted one by one, so a bad shape gives one
                    // message for each origin instead of up to 2304.
                    differ += Pixel(small, x, y) != expected;
                }
            EXPECT_EQ(differ, 0) << shape.name << " at " << at.h << "," << at.v;
        }
    }
}

// Every step of a scaled image as the image builder once walked them all: reduced, each source pixel
// lands on the image in turn (a 1-bit source's first non-clear one kept when ink wins); else each
// image pixel reads its source pixel.
std::vector<uint8_t> EveryStep(const OrvoPixelSource& src, const Rect& from, int32_t width, int32_t height, bool inkWins) {
    // Clear is also the mark for "no ink has landed here yet" that the reduced branch tests.
    std::vector<uint8_t> out(static_cast<size_t>(width) * height, kOrvoGlyphClear);
    const int64_t sw = from.right - from.left, sh = from.bottom - from.top;
    // Both axes must be reduced or equal to come here; if either is enlarged, the image pixels are
    // walked instead.
    if (sw >= width && sh >= height) {
        // Steps are 16.16 fixed point, rounded down. For 37 columns onto 11 the step is 19483, so
        // source columns 0 to 3 land on image column 0 and column 4 lands on 1.
        const int64_t stepX = (int64_t{width} << 16) / sw, stepY = (int64_t{height} << 16) / sh;
        for (int64_t y = 0; y < sh; y++)
            for (int64_t x = 0; x < sw; x++) {
                uint8_t& d = out[static_cast<size_t>(std::min<int64_t>((y * stepY) >> 16, height - 1) * width +
                                                     std::min<int64_t>((x * stepX) >> 16, width - 1))];
                // The test is for the clear value, not for the bit, so any non-clear value that
                // has landed stays. Deeper sources, and calls without inkWins, let the last pixel
                // to land win.
                if (inkWins && src.oneBit() && d != kOrvoGlyphClear) continue;
                // The rectangle may reach outside the source, as in the case from (-5, -9), so
                // this relies on pixel() answering for coordinates off the bitmap.
                d = src.pixel(static_cast<int32_t>(from.left + x), static_cast<int32_t>(from.top + y));
            }
        return out;
    }
    // Each image pixel takes the source pixel at its proportional place, rounded down: with 27
    // source columns from 3 onto 90, image column 10 reads column 3 + 3 = 6.
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            out[static_cast<size_t>(y) * width + x] =
                src.pixel(static_cast<int32_t>(from.left + ((int64_t{x} * sw << 16) / width >> 16)),
                          static_cast<int32_t>(from.top + ((int64_t{y} * sh << 16) / height >> 16)));
    return out;
}

TEST(ImagePartTest, APartHoldsWhatEveryStepOfTheWholeImageLeavesThere) {
    static const Bits kOne(37, 23, 4);
    std::vector<uint8_t> deep(64 * 40);
    // Bytes one row apart differ by 197 modulo 251, so reading a wrong row shows as well as a
    // wrong column.
    for (size_t i = 0; i < deep.size(); i++) deep[i] = static_cast<uint8_t>(i * 7 % 251);
    // Entry 0 is the value of paper (a 0 bit), entry 1 that of ink.
    const uint8_t plain[2] = {226, 11}, clear[2] = {kOrvoGlyphClear, 11}, clearInk[2] = {226, kOrvoGlyphClear};
    struct Case {
        const char* name;
        int depth;
        const uint8_t* map;
        Rect from;
        int32_t width, height;
        bool inkWins;
    };
    // In the far beyond cases 1900 x 1700 source positions fall on 17 x 12 pixels, and the entire
    // 37 x 23 bitmap lands on the single image pixel (6, 6). The 8-bit case sets inkWins although
    // that rule is for 1-bit sources, and the same size case goes through the reduced branch with
    // a step of exactly one.
    const Case cases[] = {
        {"1-bit reduced, ink wins", 1, plain, R(0, 0, 23, 37), 11, 7, true},
        {"1-bit reduced, paper clear", 1, clear, R(0, 0, 23, 37), 11, 7, true},
        {"1-bit reduced, ink clear", 1, clearInk, R(-5, -9, 30, 50), 13, 6, true},
        {"1-bit far beyond, ink wins", 1, plain, R(-900, -700, 800, 1200), 17, 12, true},
        {"1-bit far beyond, paper clear", 1, clear, R(-900, -700, 800, 1200), 17, 12, true},
        {"1-bit reduced, last wins", 1, plain, R(-40, -30, 60, 90), 19, 9, false},
        {"8-bit reduced", 8, nullptr, R(-20, -3, 50, 70), 23, 15, true},
        {"1-bit enlarged", 1, plain, R(2, 3, 20, 30), 90, 70, true},
        {"same size", 1, clear, R(0, 0, 23, 37), 37, 23, true},
    };
    // A part larger than any image here, one inside, one starting before the image's origin, and a
    // single pixel. Cut to any of the images, each still holds at least one pixel, so a null
    // result is a failure.
    const OrvoImagePart parts[] = {{0, 0, 1000, 1000}, {3, 2, 9, 5}, {-4, -4, 2, 3}, {5, 1, 6, 2}};
    for (const Case& c : cases) {
        OrvoPixelSource src;
        src.depth = c.depth;
        src.map = c.map;
        if (c.depth == 1) {
            src.base = kOne.bytes.data();
            src.rowBytes = kOne.map.rowBytes;
            src.width = 37;
            src.height = 23;
        } else {
            src.base = deep.data();
            src.rowBytes = 64;
            src.width = 64;
            src.height = 40;
        }
        const std::vector<uint8_t> whole = EveryStep(src, c.from, c.width, c.height, c.inkWins);
        for (const OrvoImagePart& part : parts) {
            // The part is cut to the image. The returned block holds just the cut area, its rows
            // x1 - x0 bytes apart, which is how the comparison below indexes it.
            const int32_t x0 = std::max(0, part.left), y0 = std::max(0, part.top);
            const int32_t x1 = std::min(c.width, part.right), y1 = std::min(c.height, part.bottom);
            uint8_t* image = OrvoBuildImagePart(c.from.top, c.from.left, c.from.bottom, c.from.right, c.width, c.height,
                                                part, src, nullptr, c.inkWins);
            // Fatal, because the loop below reads through the pointer.
            ASSERT_NE(image, nullptr) << c.name;
            int differ = 0;
            for (int32_t y = y0; y < y1; y++)
                for (int32_t x = x0; x < x1; x++)
                    differ += image[(y - y0) * (x1 - x0) + (x - x0)] != whole[static_cast<size_t>(y) * c.width + x];
            EXPECT_EQ(differ, 0) << c.name << " in part " << part.left << "," << part.top;
            // The block belongs to the caller and must be freed for each part.
            DisposePtr(reinterpret_cast<Ptr>(image));
        }
    }
}

// A version-1 picture of 48 x 48 holding the given opcodes.
std::vector<uint8_t> PictureV1(const std::vector<uint8_t>& ops) {
    std::vector<uint8_t> p(12 + ops.size());
    const uint8_t header[12] = {0, 0, 0, 0, 0, 0, 0, 48, 0, 48, 0x11, 0x01};
    std::memcpy(p.data(), header, sizeof header);
    if (!ops.empty()) std::memcpy(p.data() + 12, ops.data(), ops.size());
    // The size goes in last, high byte first, since it counts the header too. A hundred arcs of 13
    // bytes and an end opcode make 1313, stored as 05 21.
    p[0] = static_cast<uint8_t>(p.size() >> 8);
    p[1] = static_cast<uint8_t>(p.size());
    return p;
}

// Appends one arc opcode and its operands: the box as top, left, bottom, right, then the start
// angle and the extent in degrees.
void PutArc(std::vector<uint8_t>* ops, uint8_t opcode, const int16_t (&words)[6]) {
    ops->push_back(opcode);
    for (int16_t w : words) {
        // Made unsigned before the shift so negative values split cleanly: -32000 is 0x8300 and
        // gives 83 00.
        ops->push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
        ops->push_back(static_cast<uint8_t>(w));
    }
}

void Draw(GrafPtr port, const std::vector<uint8_t>& bytes) {
    SetPort(port);
    Handle h = NewHandle(static_cast<Size>(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    // The same rectangle as the picture's own frame, so the picture is drawn without scaling.
    const Rect frame = R(0, 0, 48, 48);
    DrawPicture(reinterpret_cast<PicHandle>(h), &frame);
    DisposeHandle(h);
}

// The five pictures only have to be drawn to the end; the pixels checked are those of a separate
// port, painted directly.
TEST_F(ReachTest, ShapesFarBeyondThePortCostWhatThePortShows) {
    GrafPtr port = NewPort(48, 48);
    std::vector<uint8_t> one, hundred, lines;
    PutArc(&one, 0x61, {-32000, -32000, 32000, 32000, 0, 90});
    for (int i = 0; i < 100; i++) {
        const int16_t words[6] = {static_cast<int16_t>(-32000 + i * 7), static_cast<int16_t>(-32000 + i * 13),
                                  static_cast<int16_t>(32000 - i * 11), static_cast<int16_t>(32000 - i * 5),
                                  static_cast<int16_t>(i * 37 % 360), static_cast<int16_t>(45 + i * 53 % 300)};
        // The opcodes cycle through frame, paint, erase and invert, with extents from 45 to 344
        // degrees.
        PutArc(&hundred, static_cast<uint8_t>(0x60 + i % 4), words);
    }
    hundred.push_back(0xFF);
    // Long lines with a wide pen (pnSize, then line from and to).
    lines = {0x07, 0x00, 0x03, 0x00, 0x02};
    for (int i = 0; i < 100; i++) {
        // The line crosses column 0 at row (a + b) / 2, which is 69 * i. Only the first line
        // passes through the port; the other 99 run below it.
        const int16_t a = static_cast<int16_t>(-32000 + i * 311), b = static_cast<int16_t>(32000 - i * 173);
        const int16_t words[4] = {a, -32000, b, 32000};
        lines.push_back(0x20);
        for (int16_t w : words) {
            lines.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
            lines.push_back(static_cast<uint8_t>(w));
        }
    }
    lines.push_back(0xFF);
    // Ovals and rounded rects as large (frame and paint; then one pen and oval size for all).
    std::vector<uint8_t> rounded = {0x07, 0x00, 0x02, 0x00, 0x02, 0x0B, 0x75, 0x30, 0x75, 0x30};
    for (int i = 0; i < 100; i++) {
        // Odd steps give 0x51 and 0x53, painted and inverted ovals; even ones give 0x40 and 0x42,
        // framed and erased round rects.
        rounded.push_back(static_cast<uint8_t>(i % 2 ? 0x50 + i % 4 : 0x40 + i % 4));
        const int16_t words[4] = {static_cast<int16_t>(-32000 + i * 7), static_cast<int16_t>(-32000 + i * 13),
                                  static_cast<int16_t>(32000 - i * 11), static_cast<int16_t>(32000 - i * 5)};
        for (int16_t w : words) {
            rounded.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
            rounded.push_back(static_cast<uint8_t>(w));
        }
    }
    rounded.push_back(0xFF);
    // Bits of 8 x 2 stretched far beyond the port (rowBytes, bounds, src, dst, mode, then the rows).
    std::vector<uint8_t> bits;
    for (int i = 0; i < 30; i++) {
        bits.push_back(0x90);
        // Eight source columns over 64000 make each 8000 wide, so the port's 48 columns all show
        // source column 4.
        const int16_t words[14] = {1, 0, 0, 2, 8, 0, 0, 2, 8, static_cast<int16_t>(-100 + i), -32000, 150, 32000, srcOr};
        for (int16_t w : words) {
            bits.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
            bits.push_back(static_cast<uint8_t>(w));
        }
        // One byte for each of the two rows, as rowBytes and the bounds above promise.
        bits.push_back(0x5A);
        bits.push_back(0xC3);
    }
    bits.push_back(0xFF);
    // These took seconds to minutes; what they cost now is held by the picture fuzz target's limit
    // of a second per input, whose corpus holds such pictures, not by a clock here.
    for (const auto* picture : {&one, &hundred, &lines, &rounded, &bits}) Draw(port, PictureV1(*picture));
    // The part of the first wedge the port holds, the 40 rows above its centre, is painted.
    GrafPtr check = NewPort(48, 48);
    // Rows -40 to 7 and columns 0 to 47 are now in view, with the wedge's centre at the left edge,
    // 40 rows down.
    SetOrigin(0, -40);
    const Rect huge = R(-32000, -32000, 32000, 32000);
    PaintArc(&huge, 0, 90);
    SetOrigin(0, 0);
    const int black = Count(check, qdtest::BlackIndex());
    // From 0 to 90 degrees is the quarter up and to the right of the centre, so all 48 columns of
    // the 40 rows above it are black and the 8 rows below stay white.
    EXPECT_EQ(black, 40 * 48);
}

}  // namespace
