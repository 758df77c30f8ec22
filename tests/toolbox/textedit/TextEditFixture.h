// Records on a white offscreen port in a fixed-width test font: every character 6 pixels wide
// (a 4 x 6 block of ink), lines 9 pixels high. The virtual clock runs; the scrap starts empty.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "tests/support/ScriptedMouse.h"
#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/textedit/TextEdit.h"
#include "tools/fontgen/StrikeBuilder.h"
#include "tools/rescomp/ResFileWriter.h"

namespace tetest {

constexpr int16_t kFamily = 10;
constexpr int16_t kChar = 6;
constexpr int16_t kLine = 9;
// A second family for styled records: 8 pixels a character, ascent 10, lines 14 high at size 14.
constexpr int16_t kBigFamily = 11;
constexpr int16_t kBigSize = 14;
constexpr int16_t kBigChar = 8;
constexpr int16_t kBigLine = 14;

class TextEditTest : public qdtest::QuickDrawTest {
protected:
    void SetUp() override {
        // The scrap's handle lives for the run: made before the handles are counted.
        ZeroScrap();
        QuickDrawTest::SetUp();
        host::headless::UseVirtualClock(1000000);
        host::headless::ClearInput();
        host::headless::ClearRecords();
        OrvoResetEvents();
        OrvoResetResources();
        OrvoTEInsertMode = 1;
        ZeroScrap();
        OrvoStrikeSpec spec;
        const OrvoGlyphBitmap block =
            OrvoGlyphBitmap::FromRows({"####", "####", "####", "####", "####", "####"}, 1, 6, kChar);
        for (int c = 33; c < 256; c++) spec.glyphs[c] = block;
        spec.glyphs[uint8_t{' '}] = OrvoGlyphBitmap::FromRows({}, 0, 0, kChar);
        spec.missing = block;
        spec.minDescent = 2;
        spec.leading = 1;
        std::vector<uint8_t> strike;
        std::string error;
        ASSERT_TRUE(OrvoBuildStrike(spec, &strike, &error)) << error;
        OrvoResource font;
        font.type = FourCC("FONT");
        font.id = kFamily * 128 + 9;
        font.data = strike;
        OrvoStrikeSpec bigSpec;
        const std::vector<std::string> rows(10, "######");
        const OrvoGlyphBitmap big = OrvoGlyphBitmap::FromRows(rows, 1, 10, kBigChar);
        for (int c = 33; c < 256; c++) bigSpec.glyphs[c] = big;
        bigSpec.glyphs[uint8_t{' '}] = OrvoGlyphBitmap::FromRows({}, 0, 0, kBigChar);
        bigSpec.missing = big;
        bigSpec.minDescent = 3;
        bigSpec.leading = 1;
        OrvoResource bigFont;
        bigFont.type = FourCC("FONT");
        bigFont.id = kBigFamily * 128 + kBigSize;
        ASSERT_TRUE(OrvoBuildStrike(bigSpec, &bigFont.data, &error)) << error;
        ASSERT_TRUE(OrvoWriteResFile({font, bigFont}, &file_, &error)) << error;
        FILE* f = fmemopen(file_.data(), file_.size(), "rb");
        ASSERT_GT(OrvoOpenResStream(f, "te.rsr"), 0);
        InitFonts();
        port = NewPort(160, 80);
        TextFont(kFamily);
        TextSize(9);
    }
    void TearDown() override {
        for (TEHandle te : records_) TEDispose(te);
        records_.clear();
        OrvoTEInsertMode = 1;
        ZeroScrap();
        OrvoResetResources();
        InitFonts();
        host::headless::ClearInput();
        OrvoResetEvents();
        host::headless::UseRealClock();
        QuickDrawTest::TearDown();
    }

    // A record whose lines are chars characters wide, viewed through the whole port.
    TEHandle New(const std::string& text, int16_t chars = 20, int16_t top = 0, bool styled = false) {
        const Rect dest = {top, 0, static_cast<int16_t>(top + 400), static_cast<int16_t>(chars * kChar)};
        const Rect view = port->portRect;
        TEHandle te = styled ? TEStylNew(&dest, &view) : TENew(&dest, &view);
        EXPECT_NE(te, nullptr);
        records_.push_back(te);
        TESetText(text.data(), static_cast<int32_t>(text.size()), te);
        return te;
    }
    void Dispose(TEHandle te) {
        for (auto it = records_.begin(); it != records_.end(); ++it)
            if (*it == te) {
                records_.erase(it);
                break;
            }
        TEDispose(te);
    }
    static std::string TextOf(TEHandle te) {
        return std::string(*TEGetText(te), static_cast<size_t>((*te)->teLength));
    }
    static std::vector<std::string> Lines(TEHandle te) {
        std::vector<std::string> lines;
        const std::string text = TextOf(te);
        for (int i = 0; i < (*te)->nLines; i++) {
            const int16_t s = (*te)->lineStarts[i], e = (*te)->lineStarts[i + 1];
            lines.push_back(text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
        }
        return lines;
    }
    static std::vector<int16_t> Starts(TEHandle te) {
        return std::vector<int16_t>((*te)->lineStarts, (*te)->lineStarts + (*te)->nLines + 1);
    }
    // The whole port's pixels, for comparing two drawings.
    std::vector<uint8_t> Pixels() const {
        std::vector<uint8_t> out;
        for (int y = 0; y < port->portRect.bottom; y++)
            for (int x = 0; x < port->portRect.right; x++) out.push_back(Pixel(port, x, y));
        return out;
    }
    void Clear() {
        const Rect all = port->portRect;
        EraseRect(&all);
    }
    // The port as a fresh record with this text, styles, selection, alignment and destRect shows it.
    std::vector<uint8_t> Fresh(TEHandle like) {
        const std::vector<uint8_t> before = Pixels();
        const Rect dest = (*like)->destRect, view = (*like)->viewRect;
        const bool styled = GetStylHandle(like) != nullptr;
        TEHandle te = styled ? TEStylNew(&dest, &view) : TENew(&dest, &view);
        const std::string text = TextOf(like);
        TESetText(text.data(), static_cast<int32_t>(text.size()), te);
        TESetAlignment((*like)->just, te);
        const int16_t start = (*like)->selStart, end = (*like)->selEnd;
        if (styled) {
            // The whole text's styles, the selection's fields set by hand so that nothing shows.
            (*like)->selStart = 0;
            (*like)->selEnd = (*like)->teLength;
            StScrpHandle styles = GetStylScrap(like);
            (*like)->selStart = start;
            (*like)->selEnd = end;
            SetStylScrap(0, (*te)->teLength, styles, te);
            if (styles) DisposeHandle(reinterpret_cast<Handle>(styles));
        }
        Clear();
        TESetSelect(start, end, te);
        TEUpdate(&view, te);
        if ((*like)->active) TEActivate(te);
        if ((*like)->active && (*like)->caretState) TEIdle(te);
        const std::vector<uint8_t> fresh = Pixels();
        TEDispose(te);
        // Back as it was, for the next edit.
        int32_t rowBytes = 0;
        Rect bounds;
        uint8_t* px = OrvoGetOffscreenBits(port, &bounds, &rowBytes, nullptr);
        const int w = port->portRect.right;
        for (size_t i = 0; i < before.size(); i++) px[(i / w) * rowBytes + i % w] = before[i];
        return fresh;
    }
    // A click at p (with its press and release), through TEClick.
    void Click(TEHandle te, Point p, bool extend = false) {
        testsupport::ScriptDrag({p});
        TEClick(p, extend, te);
        FlushEvents(everyEvent, 0);
    }

    GrafPtr port = nullptr;

private:
    std::vector<uint8_t> file_;
    std::vector<TEHandle> records_;
};

// The point inside the character cell at column, line of a record at the top-left.
inline Point Cell(int column, int line, int dx = 1) {
    return Point{static_cast<int16_t>(line * kLine + 4), static_cast<int16_t>(column * kChar + dx)};
}

// The screen, 640 x 450 and erased, with the system's resources and fonts, the system font
// current; for golden pictures. Everything back as it was afterwards.
class TextEditGolden : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        OrvoResetResources();
        FILE* f = std::fopen(ORVO_STAGE_DIR "/Worvo/WINIT.RSR", "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_GT(OrvoOpenResStream(f, "WINIT.RSR"), 0);
        OrvoInitQuickDraw();
        InitFonts();
        host::headless::ResizeWindow(640, 450);
        const Rect screen = {0, 0, 450, 640};
        ASSERT_TRUE(OrvoResizeScreen(&screen));
        SetPort(OrvoScreenPort());
        TextFont(0);
        TextSize(0);
        const Rect all = thePort->portRect;
        EraseRect(&all);
    }
    // The frame drawn; the field 3 pixels inside it.
    static Rect Field(const Rect& frame) {
        FrameRect(&frame);
        Rect field = frame;
        InsetRect(&field, 3, 3);
        return field;
    }
    void TearDown() override {
        OrvoReleaseWinG();
        OrvoResetResources();
        InitFonts();
        OrvoInitQuickDraw();
        host::headless::SetQuiet(false);
    }
};

}  // namespace tetest
