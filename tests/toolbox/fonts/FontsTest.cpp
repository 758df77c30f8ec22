// Bitmap text on small strikes built here: the choice of strike, the metrics, the drawing loop, the
// glyph images in every style and size, the glyph cache, and damaged strikes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/resources/Resources.h"
#include "tools/fontgen/StrikeBuilder.h"
#include "tools/rescomp/ResFileWriter.h"

using qdtest::QuickDrawTest;

namespace {

constexpr int16_t kFamily = 10;

// Glyphs of a tiny font: 'a' a 3 x 3 block on the baseline, 'b' with an ascender, 'p' with a
// descender, a diagonal 'x' for the smoothing, a space of 3.
OrvoStrikeSpec TinySpec() {
    OrvoStrikeSpec s;
    s.glyphs[uint8_t{'a'}] = OrvoGlyphBitmap::FromRows({"###", "#.#", "###"}, 0, 3, 4);
    s.glyphs[uint8_t{'b'}] = OrvoGlyphBitmap::FromRows({"#..", "#..", "###", "#.#", "###"}, 0, 5, 4);
    s.glyphs[uint8_t{'p'}] = OrvoGlyphBitmap::FromRows({"###", "#.#", "###", "#..", "#.."}, 0, 3, 4);
    s.glyphs[uint8_t{'x'}] = OrvoGlyphBitmap::FromRows({"#...", ".#..", "..#.", "...#"}, 0, 4, 5);
    s.glyphs[uint8_t{' '}] = OrvoGlyphBitmap::FromRows({}, 0, 0, 3);
    s.missing = OrvoGlyphBitmap::FromRows({"##", "##"}, 1, 2, 4);
    s.leading = 1;
    return s;
}

std::vector<uint8_t> Strike(const OrvoStrikeSpec& spec) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(OrvoBuildStrike(spec, &bytes, &error)) << error;
    return bytes;
}

OrvoResource Font(int16_t id, std::vector<uint8_t> data) {
    OrvoResource r;
    r.type = FourCC("FONT");
    r.id = id;
    r.data = std::move(data);
    return r;
}

class FontsTest : public QuickDrawTest {
protected:
    void SetUp() override {
        QuickDrawTest::SetUp();
        OrvoResetResources();
        InitFonts();
        host::headless::ClearRecords();
    }
    void TearDown() override {
        OrvoResetResources();
        InitFonts();
        host::headless::UseRealClock();
        QuickDrawTest::TearDown();
    }
    // Opens a resource file of these resources (kept in memory for the test).
    void Open(const std::vector<OrvoResource>& resources) {
        std::vector<uint8_t> file;
        std::string error;
        ASSERT_TRUE(OrvoWriteResFile(resources, &file, &error)) << error;
        files.push_back(file);
        FILE* f = fmemopen(files.back().data(), files.back().size(), "rb");
        ASSERT_GT(OrvoOpenResStream(f, "fonts.rsr"), 0);
    }
    // The tiny family at 9 and 14 points and a system font 12 whose glyphs are twice as wide.
    void OpenTinyFonts() {
        OrvoStrikeSpec twelve = TinySpec();
        twelve.glyphs[uint8_t{'a'}].advance = 8;
        Open({Font(kFamily * 128 + 9, Strike(TinySpec())), Font(kFamily * 128 + 14, Strike(TinySpec())),
              Font(12, Strike(twelve))});
    }
    GrafPtr TextPort(int16_t w = 40, int16_t h = 20) {
        GrafPtr p = NewPort(w, h);
        TextFont(kFamily);
        TextSize(9);
        return p;
    }
    static std::string Messages() {
        std::string all;
        for (const auto& m : host::headless::Messages()) all += m.text + "|";
        return all;
    }
    std::vector<std::vector<uint8_t>> files;
};

TEST_F(FontsTest, TheStrikeForAFamilyAndSize) {
    OpenTinyFonts();
    TextPort();
    int16_t size = 0;
    ASSERT_NE(OrvoCurrentStrike(&size), nullptr);
    EXPECT_EQ(size, 9);
    // 12 is 3 above 9 and 2 below 14: smaller strikes win (3 against 102).
    TextSize(12);
    OrvoCurrentStrike(&size);
    EXPECT_EQ(size, 9);
    TextSize(15);
    OrvoCurrentStrike(&size);
    EXPECT_EQ(size, 14);
    TextSize(0);
    EXPECT_EQ(CharWidth('a'), OrvoScaleToSize(4, 12, 9));
    TextFont(1);
    EXPECT_EQ(thePort->txFont, 3);
    // A family without strikes falls back to 'FONT' 12, as does a family beyond 255.
    EXPECT_EQ(CharWidth('a'), 8);
    TextFont(kFamily + 256);
    EXPECT_EQ(CharWidth('a'), 8);
}

TEST_F(FontsTest, NoStrikeAtAll) {
    Open({Font(kFamily * 128 + 9, Strike(TinySpec()))});
    GrafPtr p = TextPort();
    TextFont(kFamily + 1);
    EXPECT_EQ(CharWidth('a'), 1);
    EXPECT_EQ(TextWidth("aa", 0, 2), 1);
    FontInfo info = {7, 7, 7, 7};
    GetFontInfo(&info);
    EXPECT_EQ(info.ascent, 7);
    EXPECT_NE(Messages().find("GetFontInfo: erreur de fonte."), std::string::npos);
    DrawString("aaa");
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 0);
}

TEST_F(FontsTest, Metrics) {
    OpenTinyFonts();
    TextPort();
    struct Case {
        const char* text;
        int16_t face;
        Fixed spExtra;
        int16_t width;
    } cases[] = {
        {"ab", 0, 0, 8},
        {"ab\rabpa", 0, 0, 16},   // the widest line
        {"abpa\rab", 0, 0, 16},
        {"a\nb", 0, 0, 8},        // a line feed adds nothing
        {"a  a", 0, 0x8000, 15},  // two spaces of 3 and a half each
        {"a a", 0, 0x8000, 11},   // one half is not a pixel yet
        {"a a", 0, 0x20000, 13},
        {"ab", kOrvoBold, 0, 10},
        {"a a", kOrvoBold, 0, 13},  // no face extra for the space
        {"ab", kOrvoShadow | kOrvoCondense, 0, 10},
        {"\xf0", 0, 0, 4},  // a character the strike lacks: the missing glyph
    };
    for (const Case& c : cases) {
        TextFace(c.face);
        SpaceExtra(c.spExtra);
        EXPECT_EQ(StringWidth(c.text), c.width) << c.text << " face " << c.face;
    }
    TextFace(0);
    SpaceExtra(0x18000);
    EXPECT_EQ(CharWidth(' '), 4);  // the integer part only
    TextFace(kOrvoBold);
    EXPECT_EQ(CharWidth(' '), 4);
    EXPECT_EQ(CharWidth('a'), 5);
    EXPECT_EQ(TextWidth("ab", 0, 0), 0);
    EXPECT_EQ(TextWidth("ab", 0, -1), 0);
    EXPECT_NE(Messages().find("TextWidth: taille ill\x8egale !"), std::string::npos);

    FontInfo info;
    TextFace(0);
    GetFontInfo(&info);
    EXPECT_EQ(info.ascent, 5);
    EXPECT_EQ(info.descent, 2);
    EXPECT_EQ(info.widMax, 5);
    EXPECT_EQ(info.leading, 1);
    TextFace(kOrvoBold | kOrvoShadow);
    GetFontInfo(&info);
    EXPECT_EQ(info.widMax, 8);
    EXPECT_EQ(info.descent, 4);
    TextFace(kOrvoOutline);
    GetFontInfo(&info);
    EXPECT_EQ(info.descent, 3);
    // At 28 from the 14-point strike (the nearest smaller one) everything doubles.
    TextFace(0);
    TextSize(28);
    GetFontInfo(&info);
    EXPECT_EQ(info.ascent, 10);
    EXPECT_EQ(info.widMax, 10);
    EXPECT_EQ(StringWidth("ab"), 16);
}

TEST_F(FontsTest, DrawingPutsInkWhereTheStrikeHasBits) {
    OpenTinyFonts();
    GrafPtr p = TextPort(20, 16);
    MoveTo(2, 6);
    DrawString("a\rb");
    // 'a' with its top row 3 above the baseline, 'b' a line (5 + 2 + 1) lower at the starting h.
    EXPECT_EQ(Picture(p).substr(0, 21 * 16),
              "....................\n"
              "....................\n"
              "....................\n"
              "..###...............\n"
              "..#.#...............\n"
              "..###...............\n"
              "....................\n"
              "....................\n"
              "....................\n"
              "..#.................\n"
              "..#.................\n"
              "..###...............\n"
              "..#.#...............\n"
              "..###...............\n"
              "....................\n"
              "....................\n");
    EXPECT_EQ(thePort->pnLoc.h, 6);
    EXPECT_EQ(thePort->pnLoc.v, 14);
    // In colour; with the pen hidden only the pen moves.
    EraseRect(&p->portRect);
    ForeColor(redColor);
    MoveTo(0, 5);
    DrawChar('a');
    EXPECT_EQ(Count(p, static_cast<uint8_t>(p->fgIndex)), 8);
    EraseRect(&p->portRect);
    HidePen();
    MoveTo(0, 5);
    DrawString("aa");
    EXPECT_EQ(thePort->pnLoc.h, 8);
    EXPECT_EQ(Count(p, static_cast<uint8_t>(p->fgIndex)), 0);
}

TEST_F(FontsTest, LongTextIsRecordedInPieces) {
    OpenTinyFonts();
    TextPort(600, 20);
    Rect frame = {0, 0, 1, 1};
    PicHandle pic = OrvoGetPictureProcs().openPicture(&frame);
    ASSERT_NE(pic, nullptr);
    std::string text(300, 'a');
    MoveTo(5, 10);
    DrawString(text.c_str());
    OrvoGetPictureProcs().closePicture();
    std::vector<OrvoRecordedOp> ops = OrvoReadOpcodeList(pic);
    OrvoGetPictureProcs().killPicture(pic);
    std::vector<const OrvoRecordedOp*> texts;
    for (const auto& op : ops)
        if (op.opcode == 0x28) texts.push_back(&op);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->operands[4], 255);
    EXPECT_EQ(texts[1]->operands[4], 45);
    EXPECT_EQ(texts[1]->operands.size(), 5u + 45u);
    // Each piece starts where the one before ended.
    EXPECT_EQ(texts[0]->operands[2] | (texts[0]->operands[3] << 8), 5);
    EXPECT_EQ(texts[1]->operands[2] | (texts[1]->operands[3] << 8), (5 + 255 * 4) & 0xFFFF);
}

// A glyph image of ch at the port's settings, as rows of '.' (clear), '#' (foreground), 'o'
// (background, inside outlines).
std::string Image(uint8_t ch, OrvoGlyphImage* out = nullptr) {
    int16_t w = 0, h = 0, dh = 0, dv = 0, adv = 0;
    const uint8_t* px = OrvoRenderGlyph(ch, thePort->txFont, thePort->txSize, thePort->txFace, &w, &h, &dh, &dv, &adv);
    if (out) *out = {px, w, h, dh, dv, adv};
    std::string s;
    for (int y = 0; px && y < h; y++) {
        for (int x = 0; x < w; x++) {
            uint8_t v = px[y * w + x];
            s += v == kOrvoGlyphClear ? '.' : v == thePort->fgIndex ? '#' : v == thePort->bkIndex ? 'o' : '?';
        }
        s += '\n';
    }
    return s;
}

TEST_F(FontsTest, StylesAreSynthesised) {
    OpenTinyFonts();
    TextPort();
    OrvoGlyphImage plain, styled;
    Image('a', &plain);
    TextFace(kOrvoBold);
    // The image is the strike's height: 5 rows of ascent, 2 of descent.
    EXPECT_EQ(Image('a', &styled), "....\n....\n####\n####\n####\n....\n....\n");
    EXPECT_EQ(styled.width, plain.width + 1);
    EXPECT_EQ(styled.advance, plain.advance + 1);
    // The underline runs one row below the baseline and breaks around the descender.
    TextFace(kOrvoUnderline);
    EXPECT_EQ(Image('p'), "......\n......\n.###..\n.#.#..\n.###..\n.#....\n.#.###\n......\n");
    EXPECT_EQ(Image('a'), "......\n......\n.###..\n.#.#..\n.###..\n......\n######\n......\n");
    // A space with underline: a line as long as the advance (and one more, to join the next).
    EXPECT_EQ(Image(' '), ".....\n.....\n.....\n.....\n.....\n.....\n#####\n.....\n");
    // Outline: the glyph in the background index framed in the foreground index.
    TextFace(kOrvoOutline);
    EXPECT_EQ(Image('a'), ".....\n.....\n#####\n#ooo#\n#o#o#\n#ooo#\n#####\n.....\n.....\n");
    TextFace(kOrvoShadow);
    std::string shadow = Image('a', &styled);
    EXPECT_EQ(styled.width, 3 + 1 + 2);
    EXPECT_EQ(styled.height, 7 + 1 + 2);
    EXPECT_EQ(std::count(shadow.begin(), shadow.end(), 'o'), 8);
    EXPECT_EQ(shadow.substr(7 * 2, 7 * 5), "#####.\n#ooo##\n#o#o##\n#ooo##\n######\n");
    // Italic: the ascender of 'b' leans right as it rises.
    TextFace(kOrvoItalic);
    std::vector<std::string> rows;
    std::string italic = Image('b', &styled);
    for (size_t at = 0; at < italic.size(); at = italic.find('\n', at) + 1)
        rows.push_back(italic.substr(at, italic.find('\n', at) - at));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_GT(rows[0].find('#'), rows[4].find('#'));
    EXPECT_GT(styled.width, 3);
}

TEST_F(FontsTest, ScaledGlyphs) {
    OpenTinyFonts();
    TextPort();
    OrvoGlyphImage g;
    TextSize(28);
    // Twice the 14-point strike, plus one: (2w + 1) by (2h + 1), sitting two pixels higher.
    std::string x = Image('x', &g);
    EXPECT_EQ(g.width, 2 * 4 + 1);
    EXPECT_EQ(g.height, 2 * 7 + 1);
    EXPECT_EQ(g.vOffset, (28 * -5 + 7) / 14 - 2);
    // The diagonal is smoothed: its rows follow one another without a gap, each starting at or
    // right of the one above.
    std::vector<size_t> starts;
    for (size_t at = 0; at < x.size(); at = x.find('\n', at) + 1) {
        std::string row = x.substr(at, x.find('\n', at) - at);
        if (row.find('#') != std::string::npos) starts.push_back(at == 0 ? row.find('#') : row.find('#'));
        else if (!starts.empty()) break;
    }
    EXPECT_GE(starts.size(), 8u) << x;
    for (size_t i = 1; i < starts.size(); i++) EXPECT_GE(starts[i], starts[i - 1]) << x;
    // A reduction keeps the thin diagonal whole.
    TextSize(5);
    std::string small = Image('x', &g);
    EXPECT_EQ(g.width, 5 * 4 / 9 + 1);
    EXPECT_EQ(std::count(small.begin(), small.end(), '#'), 4);
}

TEST_F(FontsTest, FABRIQUE_MOBOnBitmaps) {
    // A 1-bit 2 x 2 checker enlarged to 4 x 4 without smoothing, through the colour map.
    const uint8_t bits[2] = {0x80, 0x40};
    const uint8_t map[2] = {7, 9};
    OrvoPixelSource src;
    src.base = bits;
    src.rowBytes = 1;
    src.depth = 1;
    src.map = map;
    src.width = 2;
    src.height = 2;
    uint8_t out[16];
    ASSERT_EQ(FABRIQUE_MOB(0, 0, 2, 2, 4, 4, src, out, false), out);
    const uint8_t want[16] = {9, 9, 7, 7, 9, 9, 7, 7, 7, 7, 9, 9, 7, 7, 9, 9};
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16), std::vector<uint8_t>(want, want + 16));
    // Sizes that cannot be an image give nothing, whatever the product would wrap to.
    EXPECT_EQ(FABRIQUE_MOB(0, 0, 2, 2, 65535, 65535, src, nullptr, false), nullptr);
    EXPECT_EQ(FABRIQUE_MOB(0, 0, 2, 2, 0, 4, src, nullptr, false), nullptr);
    EXPECT_EQ(OrvoImageBytes(int64_t{1} << 31, 2), 0u);
}

TEST_F(FontsTest, TheGlyphCache) {
    host::headless::UseVirtualClock(1000);
    OrvoStrikeSpec many;
    for (int c = 33; c < 256; c++) many.glyphs[c] = OrvoGlyphBitmap::FromRows({"#.", ".#"}, 0, 2, 3);
    many.missing = OrvoGlyphBitmap::FromRows({"#"}, 0, 1, 2);
    Open({Font(kFamily * 128 + 9, Strike(many))});
    TextPort(20, 20);
    InitFonts();  // the cache's ageing starts on the test's clock
    // 201 different glyphs: sizes 9 and 10 of the same characters count apart.
    for (int i = 0; i < 201; i++) {
        TextSize(i < 150 ? 9 : 10);
        MoveTo(2, 10);
        DrawChar(static_cast<int16_t>(33 + (i < 150 ? i : i - 150)));
        host::headless::AdvanceMillis(20);
    }
    OrvoGlyphCacheStats stats = OrvoGetGlyphCacheStats();
    EXPECT_EQ(stats.entries, 200);
    EXPECT_FALSE(OrvoGlyphCached(kFamily, 9, 33));  // the least recently used went first
    EXPECT_TRUE(OrvoGlyphCached(kFamily, 9, 34));
    EXPECT_TRUE(OrvoGlyphCached(kFamily, 10, 33));
    // Left unused for more than 1800 ticks, glyphs are dropped at the next fetch.
    host::headless::AdvanceMillis(31000);
    MoveTo(2, 10);
    DrawChar('A');
    host::headless::AdvanceMillis(31000);
    DrawChar('B');
    EXPECT_FALSE(OrvoGlyphCached(kFamily, 9, 34));
    EXPECT_TRUE(OrvoGlyphCached(kFamily, 10, 'B'));
    EXPECT_LE(OrvoGetGlyphCacheStats().entries, 2);
    // Opening another file forgets strikes and glyphs alike.
    Open({Font(12, Strike(many))});
    EXPECT_EQ(OrvoGetGlyphCacheStats().entries, 0);
}

TEST_F(FontsTest, DamagedStrikesAreRefused) {
    const std::vector<uint8_t> good = Strike(TinySpec());
    OrvoFontStrike s;
    ASSERT_TRUE(OrvoParseStrike(good.data(), good.size(), &s));
    const size_t tables = good.size() - 2 * 2 * static_cast<size_t>(s.lastChar - s.firstChar + 3);
    struct Damage {
        const char* what;
        size_t at;
        uint16_t value;
    } damages[] = {
        {"lastChar before firstChar", 4, 0x0010},
        {"lastChar beyond 255", 4, 0x0100},
        {"firstChar beyond 255", 2, 0x0120},
        {"no rows", 14, 0x0000},
        {"more rows than the resource", 14, 0x0400},
        {"ascent and descent beyond the rows", 18, 0x0020},
        {"no row words", 24, 0x0000},
        {"row words beyond the resource", 24, 0x7000},
        {"owTLoc beyond the resource", 16, 0x7FFF},
        {"owTLoc before the tables", 16, 0x0001},
        {"a location going back", tables, 0x0009},
        {"a location beyond the row", tables + 2 * static_cast<size_t>(s.lastChar - s.firstChar + 2), 0xFFF0},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = good;
        bad[d.at] = static_cast<uint8_t>(d.value >> 8);
        bad[d.at + 1] = static_cast<uint8_t>(d.value);
        EXPECT_FALSE(OrvoParseStrike(bad.data(), bad.size(), &s)) << d.what;
    }
    for (size_t n = 0; n < good.size(); n++) EXPECT_FALSE(OrvoParseStrike(good.data(), n, &s)) << n;
    // A damaged strike counts as missing: the family's other size serves.
    std::vector<uint8_t> bad = good;
    bad[14] = 0x04;
    Open({Font(kFamily * 128 + 12, bad), Font(kFamily * 128 + 9, good)});
    TextPort();
    TextSize(12);
    int16_t size = 0;
    ASSERT_NE(OrvoCurrentStrike(&size), nullptr);
    EXPECT_EQ(size, 9);
}

TEST_F(FontsTest, MemoryShortageReleasesTheFonts) {
    OpenTinyFonts();
    TextPort();
    EXPECT_EQ(CharWidth('a'), 4);
    Handle font = GetResource(FourCC("FONT"), kFamily * 128 + 9);
    ASSERT_NE(font, nullptr);
    OrvoReleaseFonts();
    // The resource was given back; the next text call loads it again.
    EXPECT_NE(GetResource(FourCC("FONT"), kFamily * 128 + 9), nullptr);
    EXPECT_EQ(CharWidth('a'), 4);
}

}  // namespace
