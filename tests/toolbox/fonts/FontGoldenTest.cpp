// The fonts the build makes, drawn on the headless screen and compared with the pictures under
// tests/golden/. To make the pictures again after a deliberate change, run the test with
// ORVO_UPDATE_GOLDEN=1 in the environment (they are written into the source tree), and look at
// every changed picture before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/macroman.h"
#include "tests/support/Golden.h"
#include "host/fonts/FerminaGlyphs.h"
#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "tools/rescomp/Source.h"

namespace {

constexpr int16_t kFermina = 128;

class FontGoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        OrvoResetResources();
        for (const char* file : {ORVO_STAGE_DIR "/Worvo/WINIT.RSR", ORVO_STAGE_DIR "/Rsrc/Tavrel.rsr"}) {
            FILE* f = std::fopen(file, "rb");
            ASSERT_NE(f, nullptr) << file;
            ASSERT_GT(OrvoOpenResStream(f, file), 0) << file;
        }
        OrvoInitQuickDraw();
        InitFonts();
    }
    void TearDown() override {
        OrvoReleaseWinG();
        OrvoResetResources();
        InitFonts();
        OrvoInitQuickDraw();
        host::headless::SetQuiet(false);
    }
    // A white screen of width x height shown in a window of the same size.
    void Screen(int16_t width, int16_t height) {
        host::headless::ResizeWindow(width, height);
        Rect r = {0, 0, height, width};
        ASSERT_TRUE(OrvoResizeScreen(&r));
        SetPort(OrvoScreenPort());
        TextFont(0);
        TextSize(0);
        TextFace(0);
    }
    // Compares the window with the golden picture, or writes it when asked to.
    static void Check(const std::string& name) {
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, name);
    }
    // Draws UTF-8 text as the Macintosh characters it stands for.
    static void Text(int16_t h, int16_t v, const char* text) {
        MoveTo(h, v);
        DrawString(Mac(text).c_str());
    }
    static std::string Mac(const char* text) {
        std::string mac;
        EXPECT_TRUE(host::Utf8ToMacRoman(text, &mac)) << text;
        return mac;
    }
};

TEST_F(FontGoldenTest, TextInEveryStyleAndSeveralSizes) {
    Screen(640, 450);
    Text(8, 16, "Système 12: Menus, boîtes de dialogue \x11Q \x12 …");
    TextFont(3);
    struct Style {
        int16_t face;
        const char* name;
    };
    const Style styles[] = {{0, "Normal"},           {kOrvoBold, "Gras"},        {kOrvoItalic, "Italique"},
                            {kOrvoUnderline, "Souligné"}, {kOrvoOutline, "Relief"}, {kOrvoShadow, "Ombré"},
                            {kOrvoCondense, "Condensé"}, {kOrvoExtend, "Étendu"},
                            {kOrvoBold | kOrvoItalic | kOrvoUnderline, "Gras italique souligné"}};
    int16_t v = 40;
    for (int16_t size : {9, 12}) {
        TextSize(size);
        int16_t h = 8;
        for (const Style& s : styles) {
            TextFace(s.face);
            char line[64];
            std::snprintf(line, sizeof line, "%s %d", s.name, size);
            if (h + StringWidth(Mac(line).c_str()) > 630) {
                h = 8;
                v = static_cast<int16_t>(v + size + 8);
            }
            Text(h, v, line);
            h = static_cast<int16_t>(h + StringWidth(Mac(line).c_str()) + 12);
        }
        v = static_cast<int16_t>(v + size + 12);
    }
    TextFace(0);
    // Sizes with a strike of their own and sizes scaled from the nearest smaller one.
    for (int16_t size : {8, 10, 14, 18, 24, 20, 36}) {
        TextSize(size);
        char line[64];
        std::snprintf(line, sizeof line, "%d points: Qualité àéîõü 0123", size);
        Text(8, static_cast<int16_t>(v + size), line);
        v = static_cast<int16_t>(v + size + 6);
    }
    ForeColor(redColor);
    TextSize(12);
    TextFace(kOrvoOutline);
    Text(400, 430, "Couleur");
    Check("text-styles");
}

// Text in the Windows faces, through their aliases, in the styles the host draws itself.
TEST_F(FontGoldenTest, WindowsFaces) {
    Screen(420, 200);
    OrvoInstallWinFonts();
    OrvoRebuildWinFontTable();
    int16_t v = 22;
    for (const char* faceName : {"Arial", "Times New Roman", "Courier New"}) {
        int16_t number = 0;
        OrvoGetWinFNum(faceName, &number);
        ASSERT_NE(number, 0) << faceName;
        TextFont(number);
        int16_t h = 8;
        for (int16_t face : {int16_t{0}, int16_t{kOrvoBold}, int16_t{kOrvoItalic}, int16_t{kOrvoUnderline}, int16_t{kOrvoShadow}}) {
            TextFace(face);
            TextSize(face ? 14 : 18);
            Text(h, v, face ? "Qualité" : faceName);
            h = static_cast<int16_t>(h + StringWidth(Mac(face ? "Qualité" : faceName).c_str()) + 10);
        }
        v = static_cast<int16_t>(v + 30);
    }
    TextFace(0);
    TextSize(12);
    ForeColor(blueColor);
    TextFont(21);
    Text(8, v, "Famille générique, 12 points, en bleu");
    ForeColor(blackColor);
    OrvoSetWinFontHooks({});
    Check("windows-faces");
}

// A test card recorded as a picture, played at its size and at twice it.
TEST_F(FontGoldenTest, PictureCardAtTwoScales) {
    Screen(400, 150);
    OrvoInstallPictureManager();
    Rect frame = {0, 0, 60, 120};
    PicHandle pic = OpenPicture(&frame);
    Rect r = {2, 2, 58, 118};
    FrameRect(&r);
    r = {8, 8, 30, 40};
    PaintOval(&r);
    r = {8, 46, 30, 80};
    FillRoundRect(&r, 10, 10, &gray);
    r = {8, 86, 30, 112};
    PaintArc(&r, 0, 135);
    PenSize(2, 2);
    MoveTo(8, 52);
    LineTo(40, 36);
    PenNormal();
    // A region built while the page records.
    RgnHandle rgn = NewRgn();
    OpenRgn();
    r = {34, 46, 54, 80};
    FrameOval(&r);
    CloseRgn(rgn);
    ForeColor(redColor);
    PaintRgn(rgn);
    ForeColor(blackColor);
    DisposeRgn(rgn);
    uint8_t bits[8] = {0xF0, 0, 0x90, 0, 0x90, 0, 0xF0, 0};
    BitMap bm = {reinterpret_cast<Ptr>(bits), 2, {0, 0, 4, 4}};
    Rect dst = {36, 88, 52, 104};
    CopyBits(&bm, nullptr, &bm.bounds, &dst, srcCopy, nullptr);
    TextFont(0);
    TextSize(9);
    MoveTo(50, 30);
    DrawString("Abc");
    ClosePicture();
    Rect once = {10, 10, 70, 130}, twice = {10, 150, 130, 390};
    DrawPicture(pic, &once);
    DrawPicture(pic, &twice);
    KillPicture(pic);
    Check("picture-card");
}

// Every glyph of the music font at every size, with the staff it is drawn on.
TEST_F(FontGoldenTest, FerminaOnStaves) {
    Screen(640, 1010);
    int16_t bottom = 0;
    for (const FerminaSize& s : kFerminaSizes) {
        const int16_t g = s.gap;
        size_t next = 0;
        while (next < std::size(kFerminaGlyphs)) {
            // A staff of its own for each size (and each line of it), room above for the signs.
            bottom = static_cast<int16_t>(bottom + 10 * g);
            for (int i = 0; i < 5; i++) {
                MoveTo(4, static_cast<int16_t>(bottom - i * g));
                LineTo(636, static_cast<int16_t>(bottom - i * g));
            }
            TextFont(kFermina);
            TextSize(s.points);
            int16_t x = 8;
            for (; next < std::size(kFerminaGlyphs); next++) {
                const FerminaGlyph& e = kFerminaGlyphs[next];
                const int16_t w = CharWidth(e.code);
                if (x + w > 632) break;
                // Each where the notation puts its pen.
                int16_t y;
                switch (e.code) {
                case 38: case 63: case 66: case 210: case 211: case 93: case 125: y = bottom; break;
                case 37: case 222: case 31: case 30: y = static_cast<int16_t>(bottom - 6 * g); break;
                case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57:
                    y = static_cast<int16_t>(bottom - 3 * g);
                    break;
                case 60: y = static_cast<int16_t>(bottom - 2 * g); break;
                default: y = static_cast<int16_t>(bottom - 2 * g + 1); break;  // the middle line, plus 1
                }
                if (e.code == 60) {
                    MoveTo(x, static_cast<int16_t>(y + 1));
                    DrawChar(246);
                }
                MoveTo(x, y);
                DrawChar(e.code);
                x = static_cast<int16_t>(x + w + 3);
            }
            bottom = static_cast<int16_t>(bottom + 3 * g);
        }
    }
    Check("fermina");
}

}  // namespace

namespace {

// The ink of one glyph of the strike in use: columns relative to the pen, rows relative to the
// baseline (-1 the row above it).
struct Ink {
    int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    int32_t width() const { return right - left + 1; }
    int32_t height() const { return bottom - top + 1; }
};

Ink InkOf(uint8_t ch) {
    int16_t strikeSize = 0;
    const OrvoFontStrike* s = OrvoCurrentStrike(&strikeSize);
    Ink ink;
    if (!s || ch < s->firstChar || ch > s->lastChar) return ink;
    const size_t i = static_cast<size_t>(ch - s->firstChar);
    if (s->offsetWidths[i] == kOrvoMissingGlyph) return ink;
    const int32_t offset = (s->offsetWidths[i] >> 8) + s->kernMax;
    for (int32_t y = 0; y < s->fRectHeight; y++)
        for (int32_t b = s->locations[i]; b < s->locations[i + 1]; b++)
            if ((s->bits[static_cast<size_t>(y) * s->rowBytes() + b / 8] >> (7 - b % 8)) & 1) {
                ink.left = std::min(ink.left, offset + b - s->locations[i]);
                ink.right = std::max(ink.right, offset + b - s->locations[i]);
                ink.top = std::min(ink.top, y - s->ascent);
                ink.bottom = std::max(ink.bottom, y - s->ascent);
            }
    return ink;
}

TEST_F(FontGoldenTest, TheSystemFontHasTheToolboxCharacters) {
    Screen(640, 450);
    for (int ch : {14, 15, 17, 18, 201, 65, 122}) EXPECT_GT(InkOf(static_cast<uint8_t>(ch)).width(), 0) << ch;
    TextFont(3);
    TextSize(9);
    int16_t size = 0;
    OrvoCurrentStrike(&size);
    EXPECT_EQ(size, 9);
    EXPECT_GT(InkOf(195).width(), 0);  // the check mark of the application font
}

// What the notation relies on, at every size of the music font.
TEST_F(FontGoldenTest, FerminaMeetsTheNotationsRules) {
    Screen(640, 450);
    TextFont(kFermina);
    for (const FerminaSize& s : kFerminaSizes) {
        TextSize(s.points);
        int16_t size = 0;
        ASSERT_NE(OrvoCurrentStrike(&size), nullptr);
        ASSERT_EQ(size, s.points);
        const int32_t g = s.gap, hw = s.headWidth;
        for (uint8_t head : {246, 250}) {
            Ink i = InkOf(head);
            EXPECT_EQ(i.left, 0) << s.points;
            EXPECT_EQ(i.width(), hw + 1) << s.points;
            EXPECT_EQ(i.top + (i.height() - 1) / 2, -1) << s.points << " head " << int(head);
            EXPECT_NEAR(i.height(), g + 1, 1) << s.points;
        }
        // Against the staff space: heads a space apart (a chord in thirds) never overlap, accidentals
        // span about three spaces, the quarter rest about three, and the half and whole rests stay
        // inside the space they hang in or stand on.
        for (uint8_t head : {119, 246, 250}) EXPECT_LE(InkOf(head).height(), g) << s.points << " head " << int(head);
        for (uint8_t acc : {35, 98, 110}) {
            EXPECT_GE(InkOf(acc).height(), 2 * g) << s.points << " " << int(acc);
            EXPECT_LE(InkOf(acc).height(), 3 * g + 2) << s.points << " " << int(acc);
        }
        EXPECT_GE(InkOf(206).height(), 2 * g) << s.points;
        EXPECT_LE(InkOf(206).height(), 3 * g + 2) << s.points;
        for (uint8_t rest : {183, 238}) {
            EXPECT_GE(InkOf(rest).height(), 2) << s.points << " " << int(rest);
            EXPECT_LE(InkOf(rest).height(), g - 1) << s.points << " " << int(rest);
        }
        EXPECT_EQ(CharWidth(251), hw + 1) << s.points;
        EXPECT_EQ(CharWidth(246), CharWidth(251)) << s.points;
        for (uint8_t acc : {35, 98, 110}) EXPECT_LE(InkOf(acc).width(), hw) << s.points << " " << int(acc);
        // Clefs about the staff: the G clef round the second line, reaching below the bottom one.
        Ink clef = InkOf(38);
        EXPECT_GT(clef.bottom, 0);
        EXPECT_LT(clef.top, -4 * g);
        for (uint8_t bar : {210, 211, 93, 125}) {
            Ink i = InkOf(bar);
            EXPECT_EQ(i.bottom, 0) << s.points;
            EXPECT_EQ(i.height(), 4 * g + 1) << s.points;
        }
        for (uint8_t digit = '0'; digit <= '9'; digit++) {
            Ink i = InkOf(digit);
            EXPECT_EQ(i.top + (i.height() - 1) / 2, 0) << s.points << " " << digit;
            EXPECT_NEAR(i.height(), 2 * g, 1) << s.points;
        }
        // Rests: the quarter rest about the middle line, the half rest on it, the whole one below
        // the line above.
        Ink quarter = InkOf(206), half = InkOf(238), whole = InkOf(183);
        EXPECT_LT(quarter.top, -1);
        EXPECT_GT(quarter.bottom, -1);
        EXPECT_EQ(half.bottom, -1) << s.points;
        EXPECT_EQ(whole.top, -1 - g) << s.points;
        // Flags: stem down ends stemLength below the head's pen, stem up starts stemLength above.
        EXPECT_EQ(InkOf(74).bottom, s.stemLength);
        EXPECT_EQ(InkOf(106).top, -1 - s.stemLength);
        EXPECT_EQ(InkOf(106).left, hw);
        // Every code of the font measures (the palettes measure 0 to 254).
        for (int ch = 0; ch < 255; ch++) EXPECT_GE(CharWidth(static_cast<int16_t>(ch)), 0);
    }
}

}  // namespace
