// The fonts the build makes, drawn on the headless screen and compared with the pictures under
// tests/golden/. To make the pictures again after a deliberate change, run the test with
// ORVO_UPDATE_GOLDEN=1 in the environment (they are written into the source tree), and look at
// every changed picture before committing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/fonts/FerminaGlyphs.h"
#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "toolbox/fonts/Fonts.h"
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
        const std::string golden = std::string(ORVO_GOLDEN_DIR) + "/" + name + ".png";
        const std::string actual = std::string(ORVO_OUTPUT_DIR) + "/" + name + ".png";
        ASSERT_TRUE(host::headless::SaveWindowPng(actual));
        const char* update = std::getenv("ORVO_UPDATE_GOLDEN");
        if (update && *update == '1') {
            ASSERT_TRUE(host::headless::SaveWindowPng(golden));
            return;
        }
        int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        std::vector<uint32_t> want, got;
        ASSERT_TRUE(host::headless::LoadPngRgb(golden, &w1, &h1, &want)) << golden << " (ORVO_UPDATE_GOLDEN=1 makes it)";
        ASSERT_TRUE(host::headless::LoadPngRgb(actual, &w2, &h2, &got));
        ASSERT_EQ(w1, w2);
        ASSERT_EQ(h1, h2);
        size_t differ = 0;
        for (size_t i = 0; i < want.size(); i++) differ += want[i] != got[i];
        EXPECT_EQ(differ, 0u) << name << ": " << differ << " pixels differ; see " << actual;
    }
    // Draws UTF-8 text as the Macintosh characters it stands for.
    static void Text(int16_t h, int16_t v, const char* text) {
        MoveTo(h, v);
        DrawString(Mac(text).c_str());
    }
    static std::string Mac(const char* text) {
        std::string mac;
        EXPECT_TRUE(OrvoUtf8ToMac(text, &mac)) << text;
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
