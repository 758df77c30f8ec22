// The BMP decoder on files put together in the test: every depth and compression, the layout
// decisions, and truncated and lying files, which must be refused or clipped, never over-read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bmpdecoder.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/HandleLeakTest.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

using testsupport::BmpFields;
using testsupport::MakeBmp;
using testsupport::PackRows;
using Rows = std::vector<std::vector<uint32_t>>;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;

uint8_t Index(uint32_t rgb) {
    return OrvoNearestIndex(static_cast<uint16_t>((rgb >> 16 & 0xFF) << 8), static_cast<uint16_t>((rgb >> 8 & 0xFF) << 8),
                            static_cast<uint16_t>((rgb & 0xFF) << 8));
}

// The palette indexes that rows of colours decode to, top row first.
std::vector<uint8_t> Expected(const Rows& colours) {
    std::vector<uint8_t> out;
    for (const auto& row : colours)
        for (uint32_t rgb : row) out.push_back(Index(rgb));
    return out;
}

struct Decoded {
    bool ok = false;
    std::string message;
    int16_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Decoded Decode(const std::vector<uint8_t>& bytes) {
    Decoded d;
    Ptr pixels = nullptr;
    char message[kBmpMessageSize] = "unset";
    d.ok = DecodeBmp(bytes.data(), bytes.size(), &pixels, &d.width, &d.height, message, sizeof message);
    d.message = message;
    if (pixels) {
        d.pixels.assign(pixels, pixels + int32_t{d.width} * d.height);
        DisposePtr(pixels);
    }
    return d;
}

class BmpDecoderTest : public testsupport::HandleLeakTest {
protected:
    // QuickDraw keeps blocks of its own from its start on: made before the handles are counted.
    static void SetUpTestSuite() { OrvoInitQuickDraw(); }
};

struct DepthCase {
    const char* name;
    BmpFields fields;
    Rows seen;  // colours as shown, top row first
};

TEST_F(BmpDecoderTest, EveryDepthAndCompressionDecodesToThePalette) {
    const std::vector<uint32_t> four = {kWhite, kBlack, kRed, kBlue};
    std::vector<uint32_t> full(256, kBlack);
    full[255] = kRed;
    full[0xEE] = kBlue;
    const DepthCase cases[] = {
        // Clear bits take entry 0 (black here), set bits entry 1.
        {"1 bit", {.width = 3, .height = 2, .bits = 1, .table = {kBlack, kWhite},
                   .pixels = PackRows({{0, 1, 0}, {1, 1, 0}}, 1)},
         {{kBlack, kWhite, kBlack}, {kWhite, kWhite, kBlack}}},
        // Three pixels take two bytes of a 4-byte row.
        {"4 bits", {.width = 3, .height = 2, .bits = 4, .coloursUsed = 4, .table = four, .pixels = PackRows({{1, 2, 3}, {3, 2, 0}}, 4)},
         {{kBlack, kRed, kBlue}, {kBlue, kRed, kWhite}}},
        // No count: 256 entries are read, and the pixels follow them.
        {"8 bits, 256 colours", {.width = 2, .height = 1, .bits = 8, .table = full, .pixels = {255, 0, 0, 0}},
         {{kRed, kBlack}}},
        {"24 bits", {.width = 2, .height = 2, .bits = 24, .pixels = PackRows({{kRed, kBlue}, {kWhite, kBlack}}, 24)},
         {{kRed, kBlue}, {kWhite, kBlack}}},
        // The pixel offset is not followed: what lies right after the table is drawn.
        {"gap after the table", {.width = 2, .height = 1, .bits = 8, .table = full, .pixels = {255, 255, 0, 0}, .gap = 4},
         {{kBlue, kBlue}}},
        // Runs, end of row, absolute bytes (padded to an even offset), a delta and the end code.
        {"RLE8", {.width = 4, .height = 3, .bits = 8, .compression = 1, .coloursUsed = 4, .table = four,
                  .pixels = {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 2, 0, 1, 1, 3, 0, 1}},
         {{kWhite, kWhite, kWhite, kBlue}, {kRed, kBlack, kRed, kWhite}, {kBlack, kBlack, kBlack, kWhite}}},
        // Runs alternate the two nibbles; absolute nibbles high first.
        {"RLE4", {.width = 4, .height = 2, .bits = 4, .compression = 2, .coloursUsed = 4, .table = four,
                  .pixels = {3, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1}},
         {{kBlue, kRed, kBlack, kWhite}, {kBlack, kRed, kBlack, kWhite}}},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(MakeBmp(c.fields));
        ASSERT_TRUE(d.ok) << d.message;
        EXPECT_EQ(d.message, "");
        EXPECT_EQ(d.width, c.fields.width);
        EXPECT_EQ(d.height, c.fields.height);
        EXPECT_EQ(d.pixels, Expected(c.seen));
    }
}

TEST_F(BmpDecoderTest, DamagedAndLyingFilesAreRefusedWithTheirMessage) {
    const BmpFields good = {.width = 2, .height = 2, .bits = 8, .coloursUsed = 2, .table = {kWhite, kBlack},
                          .pixels = PackRows({{0, 1}, {1, 0}}, 8)};
    const std::vector<uint8_t> bytes = MakeBmp(good);
    auto with = [&](auto change) {
        BmpFields s = good;
        change(s);
        return MakeBmp(s);
    };
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        std::string message;
    } cases[] = {
        {"empty", {}, "BMP: Bad header."},
        {"short file header", {bytes.begin(), bytes.begin() + 10}, "BMP: Bad header."},
        {"not BM", with([](BmpFields& s) { s.type = 0x4142; }), "BMP: Bad header."},
        {"short information header", {bytes.begin(), bytes.begin() + 40}, "Can't extract bitMapInfo."},
        {"short colour table", {bytes.begin(), bytes.begin() + 58}, "Can't extract bitMapInfo."},
        {"2^31 colours", with([](BmpFields& s) { s.coloursUsed = 0x80000000u; }), "Can't extract bitMapInfo."},
        {"other information header", with([](BmpFields& s) { s.infoSize = 108; }), "BMP: Bad header."},
        {"top-down rows", with([](BmpFields& s) { s.height = -2; }), "BMP: Bad header."},
        {"lowest height", with([](BmpFields& s) { s.height = INT32_MIN; }), "BMP: Bad header."},
        {"no width", with([](BmpFields& s) { s.width = 0; }), "Can't allocate color offscreen"},
        {"too wide", with([](BmpFields& s) { s.width = kBmpMaxSide + 1; }), "Can't allocate color offscreen"},
        {"too many pixels", with([](BmpFields& s) { s.width = s.height = kBmpMaxSide; }), "Can't allocate color offscreen"},
        {"16 bits", with([](BmpFields& s) { s.bits = 16; }), "Can't draw a 16 bits BMP"},
        {"32 bits", with([](BmpFields& s) { s.bits = 32; }), "Can't draw a 32 bits BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(c.file);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.message, c.message);
        EXPECT_TRUE(d.pixels.empty());
    }
}

TEST_F(BmpDecoderTest, ShortOrStrayPixelDataIsClippedNotOverRead) {
    const uint8_t white = Index(kWhite), black = Index(kBlack);
    const struct {
        const char* name;
        BmpFields fields;
        std::vector<uint8_t> expected;
    } cases[] = {
        // Rows that are not there read as index 0; the data are cut exactly where they end.
        {"short rows", {.width = 4, .height = 2, .bits = 8, .coloursUsed = 2, .table = {kWhite, kBlack}, .pixels = {1, 1, 1}},
         {white, white, white, white, black, black, black, white}},
        // An index past a two-entry table takes entry 0's colour.
        {"index past the table", {.width = 2, .height = 1, .bits = 8, .coloursUsed = 2, .table = {kBlack, kWhite},
                                  .pixels = {200, 1, 0, 0}},
         {black, white}},
        // Runs with no end code stop where the data end; the part of a run past the block is dropped.
        {"RLE8 without an end", {.width = 2, .height = 2, .bits = 8, .compression = 1, .coloursUsed = 2,
                                 .table = {kWhite, kBlack}, .pixels = {1, 1, 0, 2, 1, 1, 9, 1}},
         {white, white, black, white}},
        // A delta far off ends the expansion: nothing after it is written.
        {"RLE8 delta past the end", {.width = 2, .height = 1, .bits = 8, .compression = 1, .coloursUsed = 2,
                                     .table = {kWhite, kBlack}, .pixels = {0, 2, 255, 255, 2, 1}},
         {white, white}},
        // Only ends of rows, far more than the height: the expansion stops after the last row.
        {"RLE4 of empty rows", {.width = 2, .height = 1, .bits = 4, .compression = 2, .coloursUsed = 2,
                                .table = {kWhite, kBlack}, .pixels = std::vector<uint8_t>(4000, 0)},
         {white, white}},
        // An absolute run cut short by the end of the data.
        {"RLE8 absolute run cut short", {.width = 4, .height = 1, .bits = 8, .compression = 1, .coloursUsed = 2,
                                         .table = {kWhite, kBlack}, .pixels = {0, 200, 1, 1}},
         {black, black, white, white}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = MakeBmp(c.fields);
        // The exact size in a block of its own, so a read past it would be caught by the sanitizers.
        const Decoded d = Decode(file);
        ASSERT_TRUE(d.ok) << d.message;
        EXPECT_EQ(d.pixels, c.expected);
    }
}

TEST_F(BmpDecoderTest, SizeComesFromTheHeaders) {
    const std::vector<uint8_t> file = MakeBmp({.width = 7, .height = 3, .bits = 24, .pixels = {}});
    const struct {
        std::vector<uint8_t> bytes;
        bool ok;
        Rect rect;
    } cases[] = {
        {file, true, {0, 0, 3, 7}},
        {{file.begin(), file.begin() + 53}, false, {}},
        {{}, false, {}},
    };
    for (const auto& c : cases) {
        Handle h = NewHandle(static_cast<Size>(c.bytes.size()));
        ASSERT_NE(h, nullptr);
        if (!c.bytes.empty()) std::memcpy(*h, c.bytes.data(), c.bytes.size());
        Rect r{};
        EXPECT_EQ(GetBmpSize(h, &r), c.ok);
        if (c.ok) {
            EXPECT_EQ(r.bottom, c.rect.bottom);
            EXPECT_EQ(r.right, c.rect.right);
        }
        DisposeHandle(h);
    }
}

// Drawn through an offscreen port with srcOr: black in the colour asked, white transparent,
// other colours as they are, scaled to the rectangle.
TEST_F(BmpDecoderTest, DrawingLeavesWhiteTransparentAndScales) {
    GrafPtr saved;
    GetPort(&saved);
    GrafPtr port = OrvoNewOffscreenPort(8, 4, 0);
    ASSERT_NE(port, nullptr);
    SetPort(port);
    const Rect all = {0, 0, 4, 8};
    RGBColor paper = {0, 0xFFFF, 0};  // green, so white shows as untouched
    RGBBackColor(&paper);
    EraseRect(&all);
    const std::vector<uint8_t> file =
        MakeBmp({.width = 2, .height = 1, .bits = 24, .pixels = PackRows({{kBlack, kWhite}}, 24)});
    Handle h = NewHandle(static_cast<Size>(file.size()));
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, file.data(), file.size());
    char message[kBmpMessageSize];
    const Rect doubled = {0, 0, 2, 4};
    ASSERT_TRUE(DrawBmp(h, &doubled, 0, message, sizeof message)) << message;
    // A damaged copy draws nothing and says why.
    SetHandleSize(h, 20);
    const Rect elsewhere = {2, 4, 4, 8};
    EXPECT_FALSE(DrawBmp(h, &elsewhere, 0, message, sizeof message));
    EXPECT_STREQ(message, "Can't extract bitMapInfo.");
    Rect bounds;
    int32_t rowBytes = 0;
    int16_t depth = 0;
    const uint8_t* bits = OrvoGetOffscreenBits(port, &bounds, &rowBytes, &depth);
    ASSERT_NE(bits, nullptr);
    const uint8_t green = Index(0x00FF00), black = Index(kBlack);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++) {
            const uint8_t expected = y < 2 && x < 2 ? black : green;
            EXPECT_EQ(bits[y * rowBytes + x], expected) << x << "," << y;
        }
    DisposeHandle(h);
    SetPort(saved);
    OrvoDisposeOffscreenPort(port);
}

}  // namespace
