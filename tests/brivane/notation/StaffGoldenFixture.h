// Staves drawn on the headless screen with the music font and the French texts, compared with the
// pictures under tests/golden/ (ORVO_UPDATE_GOLDEN=1 writes them again; look at each before
// committing it). Needs ORVO_STAGE_DIR, ORVO_GOLDEN_DIR and ORVO_OUTPUT_DIR.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bripobj.h"
#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "measures.h"
#include "saffinst.h"
#include "score.h"
#include "sclesol.h"
#include "signatures.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"

namespace testsupport {

class StaffGoldenTest : public ScoreTest {
protected:
    // The screen and the fonts keep blocks of their own from their first use on; that use comes
    // before any test counts the handles.
    static void SetUpTestSuite() {
        OpenResources();
        host::headless::ResizeWindow(16, 16);
        Rect r = {0, 0, 16, 16};
        OrvoResizeScreen(&r);
        SetPort(OrvoScreenPort());
        CloseResources();
    }
    static void OpenResources() {
        host::headless::SetQuiet(true);
        OrvoResetResources();
        // The French texts: the jump labels come from them.
        for (const char* file : {ORVO_STAGE_DIR "/Worvo/WINIT.RSR", ORVO_STAGE_DIR "/Rsrc/Tavrel.rsr",
                                 ORVO_STAGE_DIR "/Rsrc/TavrelFr.rsr"}) {
            FILE* f = std::fopen(file, "rb");
            ASSERT_NE(f, nullptr) << file;
            ASSERT_GT(OrvoOpenResStream(f, file), 0) << file;
        }
        OrvoInitQuickDraw();
        InitFonts();
    }
    static void CloseResources() {
        OrvoReleaseWinG();
        OrvoResetResources();
        InitFonts();
        OrvoInitQuickDraw();
        host::headless::SetQuiet(false);
    }
    void SetUp() override {
        ScoreTest::SetUp();
        OpenResources();
    }
    void TearDown() override {
        CloseResources();
        ScoreTest::TearDown();
    }
    void Screen(int16_t width, int16_t height) {
        width_ = width;
        host::headless::ResizeWindow(width, height);
        Rect r = {0, 0, height, width};
        ASSERT_TRUE(OrvoResizeScreen(&r));
        SetPort(OrvoScreenPort());
        EraseRect(&r);
    }
    // The part's staves laid out from the top, each its base height plus extra, then drawn.
    void DrawStaves(int16_t extra, int32_t t2 = 100000, int16_t top = 4) {
        UpdateSignatureChanges(part);
        ComputeLeftMargin(part);
        ComputeMeasurePositions(part);
        for (int16_t i = 0; i < (**part).staffCount; i++) {
            PorteeHandle s = (**part).staves[i];
            int16_t h = static_cast<int16_t>(GetPorteeBaseHeight(s) + extra);
            (**s).area = Rect{top, 0, static_cast<int16_t>(top + h), width_};
            SetPorteeHeight(s, extra);
            top = static_cast<int16_t>(top + h);
        }
        for (int16_t i = 0; i < (**part).staffCount; i++) DrawPorteeRange((**part).staves[i], nullptr, 0, t2, true);
    }
    PorteeHandle Add(int16_t kind, const std::string& text) {
        PorteeHandle s = NewPorteeOfKind(part, kind);
        EXPECT_NE(s, nullptr);
        if (s && !text.empty()) SetStaff(s, text);
        return s;
    }
    static void Check(const std::string& name) {
        CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, name);
    }
    int16_t width_ = 0;
    ScopedAlertRecorder alerts;
};

}  // namespace testsupport
