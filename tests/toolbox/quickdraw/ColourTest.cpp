#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "host/headless/screen.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Palette.h"
#include "toolbox/quickdraw/Recorder.h"

using qdtest::QuickDrawTest;

namespace {

class ColourTest : public QuickDrawTest {};

TEST_F(ColourTest, ComponentConversions) {
    struct Case {
        uint8_t k;
        uint16_t v;
    } cases[] = {{0, 0}, {1, 278}, {20, 5560}, {21, 278}, {255, 65330}, {128, 30024}};
    for (const Case& c : cases) EXPECT_EQ(OrvoComponentTo16(c.k), c.v) << int(c.k);
    struct Back {
        uint16_t v;
        uint8_t k;
    } backs[] = {{0, 1}, {278, 1}, {279, 21}, {65535, 254}, {65052, 254}, {13107, 67}, {32768, 137}};
    for (const Back& b : backs) EXPECT_EQ(OrvoComponentTo8(b.v), b.k) << b.v;
}

TEST_F(ColourTest, PaletteLayout) {
    const OrvoPaletteEntry* pal = OrvoPaletteEntries();
    // The fixed system colours: black first, white last.
    EXPECT_EQ(pal[0].red + pal[0].green + pal[0].blue, 0);
    EXPECT_EQ(pal[255].red & pal[255].green & pal[255].blue, 255);
    for (int i : {0, 9, 246, 255}) EXPECT_EQ(pal[i].flags, 0) << i;
    // No inversion colour configured: entry 10 is (1, 1, 1), reserved.
    EXPECT_EQ(pal[10].red, 1);
    EXPECT_EQ(pal[10].blue, 1);
    EXPECT_EQ(pal[10].flags, kOrvoPaletteReserved);
    EXPECT_FALSE(OrvoHiliteFlag());
    // The cube: 11 + 36r + 6g + b, levels n * 51 * 257 through the 8-bit conversion.
    const uint8_t level[6] = {1, 67, 114, 161, 208, 254};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                const OrvoPaletteEntry& e = pal[11 + 36 * r + 6 * g + b];
                ASSERT_EQ(e.red, level[r]);
                ASSERT_EQ(e.green, level[g]);
                ASSERT_EQ(e.blue, level[b]);
                ASSERT_EQ(e.flags, kOrvoPaletteNoCollapse);
            }
    // Nineteen greys, ascending, none equal to a cube grey.
    for (int i = 227; i <= 245; ++i) {
        EXPECT_EQ(pal[i].red, pal[i].green);
        EXPECT_EQ(pal[i].red, pal[i].blue);
        if (i > 227) {
            EXPECT_GT(pal[i].red, pal[i - 1].red);
        }
        for (int n = 0; n < 6; ++n) EXPECT_NE(pal[i].red, level[n]) << i;
    }
    EXPECT_EQ(pal[227].red, OrvoComponentTo8(2621));
    EXPECT_EQ(pal[245].red, OrvoComponentTo8(60292));
}

TEST_F(ColourTest, ScreenTableReadsBackConvertedColours) {
    CTabHandle t = OrvoScreenColorTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ((*t)->ctSeed, 4);
    EXPECT_EQ((*t)->ctSize, 256);
    EXPECT_EQ((*t)->ctTable[200].value, 200);
    SetPort(OrvoScreenPort());
    RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF}, got;
    RGBForeColor(&white);
    GetForeColor(&got);
    EXPECT_EQ(got.red, 65052);
    EXPECT_EQ(got.green, 65052);
    EXPECT_EQ(got.blue, 65052);
    RGBBackColor(&white);
    GetBackColor(&got);
    EXPECT_EQ(got.blue, 65052);
    // Out-of-range indexes, negative ones included, read as black.
    for (int32_t i : {256, 1000, -1, -32768}) {
        Index2Color(i, &got);
        EXPECT_EQ(got.red + got.green + got.blue, 0) << i;
    }
}

TEST_F(ColourTest, Color2IndexTable) {
    struct Case {
        RGBColor rgb;
        int32_t index;
    } cases[] = {
        {{0xFFFF, 0xFFFF, 0xFFFF}, 226}, {{0, 0, 0}, 11},           {{0x8000, 0x8000, 0x8000}, 237},
        {{0x4000, 0x4000, 0x4000}, 231}, {{0xC000, 0xC000, 0xC000}, 242}, {{0xFFFF, 0, 0}, 191},
        {{0, 0xFFFF, 0}, 41},            {{0, 0, 0xFFFF}, 16},
    };
    for (const Case& c : cases) EXPECT_EQ(Color2Index(&c.rgb), c.index) << c.rgb.red << " " << c.rgb.blue;
    // Never a system colour or the inversion colour.
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        RGBColor c = {static_cast<uint16_t>(seed >> 16), static_cast<uint16_t>(seed >> 3),
                      static_cast<uint16_t>(seed * 7u >> 12)};
        if (i % 3 == 0) c.green = c.blue = c.red;
        int32_t index = Color2Index(&c);
        ASSERT_GE(index, 11);
        ASSERT_LE(index, 245);
    }
}

TEST_F(ColourTest, ClassicColoursAndForeColor) {
    GrafPtr p = NewPort(4, 4);
    struct Case {
        int32_t colour;
        int32_t index;
    } cases[] = {{whiteColor, 226}, {blackColor, 11},   {yellowColor, 221}, {100, 231}, {magentaColor, 191 + 5},
                 {160, 237},        {redColor, 191},    {224, 242},         {cyanColor, 46}, {greenColor, 41},
                 {blueColor, 16},   {415, 16},          {0, 226}};
    for (const Case& c : cases) {
        ForeColor(c.colour);
        EXPECT_EQ(p->fgIndex, c.index) << c.colour;
        EXPECT_EQ(p->fgColor, c.colour);
    }
    // Values that have no entry (from picture data) change nothing.
    ForeColor(blackColor);
    BackColor(whiteColor);
    for (int32_t bad : {416, -1, -33, 0x7FFFFFFF, static_cast<int32_t>(0x80000000)}) {
        ForeColor(bad);
        BackColor(bad);
        EXPECT_EQ(p->fgColor, blackColor);
        EXPECT_EQ(p->fgIndex, 11);
        EXPECT_EQ(p->bkColor, whiteColor);
        EXPECT_EQ(p->bkIndex, 226);
    }
}

TEST_F(ColourTest, InvertTable) {
    const uint8_t* inv = OrvoInvertTable();
    for (int i = 0; i < 256; ++i) {
        if (i == 10) {
            EXPECT_EQ(inv[i], 0);
        } else if (i < 11 || i > 245) {
            EXPECT_EQ(inv[i], 10) << i;
        } else {
            EXPECT_EQ(inv[inv[i]], i) << i;
        }
    }
    EXPECT_EQ(inv[11], 226);
    EXPECT_EQ(inv[227], 245);
    EXPECT_EQ(inv[236], 236);
}

TEST_F(ColourTest, InversionColour) {
    struct Case {
        const char* text;
        bool hilite;
        uint8_t red, green, blue;
    } cases[] = {
        {"255 255 255", false, 1, 1, 1}, {"0 0 0", false, 1, 1, 1},     {"251 251 251", false, 1, 1, 1},
        {"19 19 19", false, 1, 1, 1},    {"0 0 128", true, 1, 1, 128}, {"250 255 255", true, 250, 254, 254},
        {"300 -5 40", true, 254, 1, 40}, {"", false, 1, 1, 1},         {"junk", false, 1, 1, 1},
        {"200", true, 200, 1, 1},
    };
    for (const Case& c : cases) {
        uint8_t rgb[3];
        OrvoParseInvertColour(c.text, rgb);
        OrvoBuildPalette(rgb);
        EXPECT_EQ(OrvoHiliteFlag(), c.hilite) << c.text;
        const OrvoPaletteEntry& e = OrvoPaletteEntries()[10];
        EXPECT_EQ(e.red, c.red) << c.text;
        EXPECT_EQ(e.green, c.green) << c.text;
        EXPECT_EQ(e.blue, c.blue) << c.text;
    }
}

// The window shows the palette as built; once it is deleted nothing reaches the window until it
// is built again.
TEST_F(ColourTest, SelectedPaletteReachesTheWindow) {
    const uint8_t navy[3] = {0, 0, 128};
    OrvoBuildPalette(navy);
    OrvoSelectPalette();
    EXPECT_EQ(host::headless::Window().colours[10], 0x010180u);
    EXPECT_EQ(host::headless::Window().colours[226], 0xFEFEFEu);
    OrvoDeletePalette();
    EXPECT_FALSE(OrvoPaletteExists());
    const uint32_t blank[256] = {};
    host::headless::detail::SetScreenColours(blank);
    OrvoSelectPalette();
    EXPECT_EQ(host::headless::Window().colours[226], 0u);
    OrvoCreePaletteWindows();
    EXPECT_TRUE(OrvoPaletteExists());
    OrvoSelectPalette();
    EXPECT_EQ(host::headless::Window().colours[10], 0x010101u);
}

TEST_F(ColourTest, MapColorTable) {
    // Without a table: a 1-bit image, 0 to white's system index, 1 to black.
    const uint8_t* map = OrvoMapColorTable(nullptr);
    EXPECT_EQ(map[0], 255);
    EXPECT_EQ(map[1], 0);

    // A picture's table: count - 1 in ctSize, value fields naming the slots. Value 0x8000 is
    // negative as a signed field and must not be used as a slot; ctSize claims more entries than
    // the handle holds.
    const int entries = 4;
    Handle h = NewHandleClear(kColorTableHeader + entries * static_cast<Size>(sizeof(ColorSpec)));
    auto t = reinterpret_cast<CTabHandle>(h);
    (*t)->ctSize = 200;
    const struct {
        uint16_t value;
        RGBColor rgb;
    } specs[entries] = {{5, {0xFFFF, 0, 0}}, {0x8000, {0, 0xFFFF, 0}}, {300, {0, 0, 0xFFFF}}, {7, {0xFFFF, 0xFFFF, 0xFFFF}}};
    for (int j = 0; j < entries; ++j) {
        (*t)->ctTable[j].value = static_cast<int16_t>(specs[j].value);
        (*t)->ctTable[j].rgb = specs[j].rgb;
    }
    map = OrvoMapColorTable(t);
    EXPECT_EQ(map[5], 191);  // red
    EXPECT_EQ(map[1], 41);   // green, by position: its value is out of range
    EXPECT_EQ(map[2], 16);   // blue, by position
    EXPECT_EQ(map[7], 226);  // white
    EXPECT_EQ(map[0], 11);   // untouched slots are black
    EXPECT_EQ(map[255], 11);

    // A device table uses positions whatever the values say.
    (*t)->ctFlags = static_cast<int16_t>(0x8000);
    map = OrvoMapColorTable(t);
    EXPECT_EQ(map[0], 191);
    EXPECT_EQ(map[3], 226);
    EXPECT_EQ(map[5], 11);

    // A negative ctSize reads nothing; a block shorter than the header too.
    (*t)->ctFlags = 0;
    (*t)->ctSize = -3;
    map = OrvoMapColorTable(t);
    EXPECT_EQ(map[5], 11);
    SetHandleSize(h, 4);
    map = OrvoMapColorTable(t);
    EXPECT_EQ(map[0], 11);
    DisposeHandle(h);
}

// 'pltt' data laid out as the resource: header with the count first, 16-byte entries.
std::vector<uint8_t> PlttBytes(int16_t count, int entriesWritten) {
    OrvoWriter w;
    w.s16(count);
    w.zeros(14);
    for (int i = 0; i < entriesWritten; ++i) {
        w.u16(static_cast<uint16_t>(0x1000 * i + 0x0102));
        w.u16(static_cast<uint16_t>(0xFFFF - i));
        w.u16(static_cast<uint16_t>(i));
        w.s16(2);        // usage
        w.s16(0x0100);   // tolerance
        w.zeros(6);
    }
    return w.bytes();
}

TEST_F(ColourTest, PaletteResourceParsing) {
    std::vector<uint8_t> bytes = PlttBytes(3, 3);
    const std::vector<uint8_t> original = bytes;
    // Parsing twice gives the same palette and leaves the resource bytes as they were, so a second
    // GetNewPalette of the same resource cannot undo the first.
    for (int pass = 0; pass < 2; ++pass) {
        PaletteHandle pal = OrvoParsePalette(bytes.data(), bytes.size());
        ASSERT_NE(pal, nullptr);
        EXPECT_EQ((*pal)->pmEntries, 3);
        EXPECT_EQ((*pal)->pmInfo[0].ciRGB.red, 0x0102);
        EXPECT_EQ((*pal)->pmInfo[2].ciRGB.red, 0x2102);
        EXPECT_EQ((*pal)->pmInfo[2].ciRGB.green, 0xFFFD);
        EXPECT_EQ((*pal)->pmInfo[2].ciRGB.blue, 2);
        EXPECT_EQ((*pal)->pmInfo[1].ciUsage, 2);
        EXPECT_EQ((*pal)->pmInfo[1].ciTolerance, 0x0100);
        DisposePalette(pal);
        EXPECT_EQ(bytes, original);
    }
    // An empty palette is fine; counts that are negative or run past the data are refused.
    std::vector<uint8_t> empty = PlttBytes(0, 0);
    PaletteHandle none = OrvoParsePalette(empty.data(), empty.size());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ((*none)->pmEntries, 0);
    DisposePalette(none);
    std::vector<uint8_t> shortData = PlttBytes(4, 3);
    EXPECT_EQ(OrvoParsePalette(shortData.data(), shortData.size()), nullptr);
    std::vector<uint8_t> negative = PlttBytes(-1, 2);
    EXPECT_EQ(OrvoParsePalette(negative.data(), negative.size()), nullptr);
    EXPECT_EQ(OrvoParsePalette(bytes.data(), 10), nullptr);
    EXPECT_EQ(OrvoParsePalette(nullptr, 0), nullptr);
    // No resource file is open yet: the palette is missing.
    EXPECT_EQ(GetNewPalette(128), nullptr);
}

TEST_F(ColourTest, RGBColoursAreRecorded) {
    NewPort(4, 4);
    Rect frame = {0, 0, 1, 1};
    PicHandle pic = OrvoGetPictureProcs().openPicture(&frame);
    RGBColor c = {0x1234, 0x5678, 0x9ABC};
    RGBForeColor(&c);
    RGBBackColor(&c);
    OrvoGetPictureProcs().closePicture();
    std::vector<OrvoRecordedOp> ops = OrvoReadOpcodeList(pic);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].opcode, kPicRGBFgCol);
    EXPECT_EQ(ops[1].opcode, kPicRGBBkCol);
    EXPECT_EQ(ops[0].operands, (std::vector<uint8_t>{0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}));
    OrvoGetPictureProcs().killPicture(pic);
}

}  // namespace
