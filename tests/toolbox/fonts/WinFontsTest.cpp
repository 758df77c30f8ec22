// Windows fonts: the numbers files keep, the table of installed faces and their aliases, and text
// measured and drawn through the host's scalable faces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/fonts/WinFonts.h"
#include "host/headless/headless.h"
#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/system/Ini.h"

namespace {

// Each test runs with the host's fonts installed and a freshly rebuilt table, and works through
// font numbers: a name gives a number, the number goes to TextFont, and measuring or drawing
// follows from it. The hooks are global, so they are emptied again before the base fixture is torn
// down.
class WinFontsTest : public qdtest::QuickDrawTest {
protected:
    void SetUp() override {
        QuickDrawTest::SetUp();
        OrvoInstallWinFonts();
        OrvoRebuildWinFontTable();
    }
    void TearDown() override {
        OrvoSetWinFontHooks({});
        QuickDrawTest::TearDown();
    }
    // Gives 0 for a name that isn't found. Numbers from 0x8000 up, such as Courier New's 0x991E,
    // come back negative, so comparisons with the unsigned value cast first.
    static int16_t Number(const char* name) {
        int16_t n = 0;
        OrvoGetWinFNum(name, &n);
        return n;
    }
    static int16_t Width(const char* s) { return TextWidth(s, 0, static_cast<int16_t>(std::strlen(s))); }
};

TEST_F(WinFontsTest, NumbersAsFilesKeepThem) {
    // Worked out by hand from the checksum; stored numbers depend on every bit.
    const struct {
        // In these rows the top three bits are the class plus one: 0x6F7E >> 13 is 3 for class 2,
        // and the same name with class 7 keeps the low bits 0x0F7E but has 1 on top. The literal
        // "\xC7" "a va9" is split because the a would otherwise be read as part of the hex escape.
        const char* name;
        int family;
        uint16_t number;
    } faces[] = {
        {"Arial", 2, 0x6F7E},       {"Times New Roman", 1, 0x48A2}, {"Courier New", 3, 0x991E},
        {"Fermina", 0, 0x3847},     {"Liberation Sans", 2, 0x6978}, {"\xC7" "a va9", 0, 0x294D},
        {"", 0, 0x203E},            {"Arial", 7, 0x2F7E},  // classes past 5 count as 0
    };
    for (const auto& f : faces) EXPECT_EQ(OrvoWinFontNumber(f.name, f.family), f.number) << f.name;
    const struct {
        uint16_t in, out;
    } classic[] = {{2, 0xE100}, {20, 0xE100}, {5, 0xE480}, {6, 0xE400}, {12, 0xE201},
                   {21, 0xE200}, {22, 0xE300}, {23, 0xE101}, {3, 3}, {8191, 8191}};
    // Mapped numbers have all three top bits set, which classes 0 to 5 can't produce (they give 1
    // to 6), so they can't meet a number computed from a name. 3 and 8191 have no mapping and come
    // back unchanged.
    for (const auto& c : classic) EXPECT_EQ(OrvoMapClassicFont(c.in), c.out) << c.in;
    EXPECT_TRUE(OrvoIsWinFont(21));
    EXPECT_FALSE(OrvoIsWinFont(3));
    EXPECT_TRUE(OrvoIsWinFont(static_cast<int16_t>(0x6F7E)));
    // An INI entry fixes a face's number whatever its name.
    if (OrvoWriteIniString("Fontes", "Foo", "1a2b")) {
        EXPECT_EQ(OrvoWinFontNumber("Foo", 2), 0x1A2B);
        OrvoWriteIniString("Fontes", "Foo", nullptr);
    }
}

TEST_F(WinFontsTest, TheTableHoldsTheInstalledFacesAndTheAliases) {
    ASSERT_GT(OrvoCountWinFonts(), 3);
    EXPECT_EQ(static_cast<uint16_t>(Number("arial")), 0x6F7E);
    EXPECT_EQ(static_cast<uint16_t>(Number("Times New Roman")), 0x48A2);
    EXPECT_EQ(static_cast<uint16_t>(Number("COURIER NEW")), 0x991E);
    EXPECT_NE(Number("Liberation Sans"), 0);
    EXPECT_EQ(Number("No Such Face"), 0);
    std::string name;
    OrvoGetWinFontName(static_cast<int16_t>(0x6F7E), &name);
    EXPECT_EQ(name, "Arial");
    // The string still holds "Arial" here, so an empty result shows that a number without a face
    // clears it.
    OrvoGetWinFontName(21, &name);
    EXPECT_EQ(name, "");
    // Every number is unique, every class 0..5.
    for (int32_t i = 0; i < OrvoCountWinFonts(); ++i) {
        uint16_t a = 0;
        int family = -1;
        ASSERT_TRUE(OrvoGetWinFontEntry(i, nullptr, &family, &a));
        EXPECT_GE(family, 0);
        EXPECT_LE(family, 5);
        // Compares with earlier entries only, which meets each pair once. Outputs that aren't
        // wanted are passed as null.
        for (int32_t j = 0; j < i; ++j) {
            uint16_t b = 0;
            OrvoGetWinFontEntry(j, nullptr, nullptr, &b);
            EXPECT_NE(a, b);
        }
    }
}

TEST_F(WinFontsTest, AliasesMeasureAsTheirFaces) {
    NewPort(200, 60);
    const struct {
        const char* alias;
        const char* face;
    } pairs[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.alias);
        TextSize(14);
        TextFont(Number(p.alias));
        const int16_t a = Width("Hamburgefonts");
        FontInfo ia;
        GetFontInfo(&ia);
        // Only the font changes; the size of 14 still holds, so both measurements are comparable.
        TextFont(Number(p.face));
        EXPECT_EQ(Width("Hamburgefonts"), a);
        FontInfo ib;
        GetFontInfo(&ib);
        EXPECT_EQ(ia.ascent, ib.ascent);
        EXPECT_GT(ia.ascent, 8);
        EXPECT_LT(ia.ascent, 20);
    }
    TextFont(Number("Courier New"));
    TextSize(20);
    EXPECT_EQ(Width("iiii"), Width("MMMM"));
    EXPECT_EQ(CharWidth('i') * 4, Width("iiii"));
    // Size 0 is 12; spExtra widens the break characters only; carriage returns are dropped.
    TextFont(Number("Arial"));
    TextSize(12);
    const int16_t twelve = Width("a b c");
    TextSize(0);
    EXPECT_EQ(Width("a b c"), twelve);
    // The extra is 16.16 fixed point, so 3 << 16 is three pixels: two spaces in "a b c" add 6. It
    // stays set for the next check, where neither string has a space to widen.
    SpaceExtra(3 << 16);
    EXPECT_EQ(Width("a b c"), twelve + 6);
    EXPECT_EQ(Width("abc"), Width("a\rbc"));
    SpaceExtra(0);
    // A generic family: TextFont(21) measures as a sans face.
    TextFont(21);
    EXPECT_GT(Width("Hamburgefonts"), 40);
}

TEST_F(WinFontsTest, DrawingInTheForegroundWithinTheExtent) {
    GrafPtr p = NewPort(200, 40);
    TextFont(Number("Arial"));
    TextSize(18);
    ForeColor(redColor);
    const uint8_t red = static_cast<uint8_t>(p->fgIndex);
    FontInfo info;
    GetFontInfo(&info);
    MoveTo(10, 25);
    const int16_t width = Width("Wave");
    DrawText("Wave", 0, 4);
    EXPECT_EQ(p->pnLoc.h, 10 + width);
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint8_t v = Pixel(p, x, y);
            if (v == qdtest::WhiteIndex()) continue;
            // Anything that isn't white must be exactly the foreground index, so blended edge
            // pixels would fail.
            ASSERT_EQ(v, red) << x << "," << y;
            EXPECT_GE(x, 9);
            EXPECT_LE(x, 10 + width);
            // The baseline is at 25: ink may start ascent rows above it and must end before row 25
            // + descent. Sideways, one pixel of overhang is allowed at either end.
            EXPECT_GE(y, 25 - info.ascent);
            EXPECT_LT(y, 25 + info.descent);
            ++ink;
        }
    // Without this, a call that drew nothing would pass every check in the loop.
    EXPECT_GT(ink, 40);
    // Italic advances by the upright width; its ink may pass it by the slant.
    TextFace(kOrvoItalic);
    MoveTo(10, 25);
    const int16_t italicWidth = Width("Wave");
    DrawText("Wave", 0, 4);
    EXPECT_EQ(p->pnLoc.h, 10 + italicWidth);
    // Hidden, nothing is drawn but the pen moves.
    Rect all = p->portRect;
    EraseRect(&all);
    HidePen();
    MoveTo(10, 25);
    DrawText("Wave", 0, 4);
    ShowPen();
    EXPECT_EQ(p->pnLoc.h, 10 + italicWidth);
    EXPECT_EQ(Count(p, qdtest::WhiteIndex()), 200 * 40);
}

TEST_F(WinFontsTest, CharacterSetsMapOneToOne) {
    // 256 inputs with no repeated output fill all 256 values, so the map loses nothing and the way
    // back is exact.
    bool seen[256] = {};
    for (int c = 0; c < 256; ++c) {
        const uint8_t w = OrvoMacToWinChar(static_cast<uint8_t>(c));
        EXPECT_FALSE(seen[w]) << c;
        seen[w] = true;
        EXPECT_EQ(OrvoWinToMacChar(w), c);
    }
    EXPECT_EQ(OrvoMacToWinChar(0x8E), 0xE9);  // é
    EXPECT_EQ(OrvoMacToWinChar(0xC3), 0x80);
}

}  // namespace
