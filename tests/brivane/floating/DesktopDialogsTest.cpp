// The desktop pop-up and the toolbox's preference dialogs, driven by scripted clicks: each step of
// a script runs once the input before it is spent, and a dialog left waiting is cancelled.
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/SourceResources.h"
#include "tests/support/TempFolder.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/startup/DesktopDialogs.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/Prefs.h"
#include "toolbox/windows/Desktop.h"

namespace desktop_test {
namespace {

using Step = std::function<void()>;

class DesktopDialogs : public appdialogs_test::AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        host::SetSettingsFolder(folder_.path());
        FILE* f = std::fopen(ORVO_STAGE_DIR "/Worvo/WLANG.RSR", "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_GT(OrvoOpenResStream(f, "WLANG.RSR"), 0);
        std::string pictures;
        for (int id = -9995; id <= -9990; id++)
            pictures += "'PICT' " + std::to_string(id) + " { bitmap {\n X.X.\n .X.X\n } }\n";
        testsupport::OpenSourceResources(pictures, "PICTS.RSR");
        gSteps.clear();
        gDry = 0;
        gCancelled = false;
        gShown.clear();
        gRebuilds = 0;
        OrvoPrefsHooks prefs{};
        prefs.desktopPicture = [] { return gShown.empty() ? kOrvoDefaultDesktopPict : gShown.back(); };
        prefs.setDesktopPicture = [](int16_t id) { gShown.push_back(id); };
        prefs.rebuildPalette = [] {
            gRebuilds++;
            OrvoCreePaletteWindows();
            OrvoSetWinGColors();
        };
        OrvoSetPrefsHooks(prefs);
        OrvoEventHooks events = OrvoGetEventHooks();
        gFormerAfterPump = events.afterPump;
        events.afterPump = AfterPump;
        OrvoSetEventHooks(events);
    }
    void TearDown() override {
        OrvoSetPrefsHooks({});
        host::SetSettingsFolder("");
        AppDialogsTest::TearDown();
    }

    static void AfterPump() {
        if (gFormerAfterPump) gFormerAfterPump();
        EventRecord e;
        if (host::headless::PendingInput() > 0 || EventAvail(mDownMask | mUpMask | keyDownMask, &e)) {
            gDry = 0;
            return;
        }
        if (!gSteps.empty()) {
            Step step = gSteps.front();
            gSteps.erase(gSteps.begin());
            step();
            return;
        }
        if (++gDry > 200) {
            gDry = 0;
            gCancelled = true;
            Type("\x1b");
        }
    }
    // A click at (h, v) of the front dialog.
    static Step Click(int16_t h, int16_t v) {
        return [h, v] {
            const Rect k = OrvoWindowContentRect(FrontWindow());
            host::headless::PushMouseButton(k.left + h, k.top + v, 1, true);
            host::headless::PushMouseButton(k.left + h, k.top + v, 1, false);
        };
    }
    static Step ClickItem(int16_t n) {
        return [n] {
            int16_t type;
            Handle handle;
            Rect r;
            GetDItem(FrontWindow(), n, &type, &handle, &r);
            Click(static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2))();
        };
    }
    static void Repeat(int n, const Step& step) {
        for (int i = 0; i < n; i++) gSteps.push_back(step);
    }

    static inline std::vector<Step> gSteps;
    static inline int gDry = 0;
    static inline bool gCancelled = false;
    static inline std::vector<int16_t> gShown;
    static inline int gRebuilds = 0;
    static inline void (*gFormerAfterPump)() = nullptr;
    testsupport::TempFolder folder_;
};

// The picture bar of -9998 lies at (20, 158)-(320, 174): its arrows are the 16 pixels at each end.
constexpr int16_t kBarV = 166, kLeftArrow = 28, kRightArrow = 312;

TEST_F(DesktopDialogs, PictureBarRunsOverTheConsecutivePictures) {
    EXPECT_EQ(OrvoCountDesktopPictures(), 7);
    // Ten steps right stop at the seventh picture; a click in the preview applies it at once.
    Repeat(10, Click(kRightArrow, kBarV));
    gSteps.push_back(ClickItem(4));
    gSteps.push_back(ClickItem(1));
    OrvoChooseDesktopPicture();
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gShown, std::vector<int16_t>{-9990});
    EXPECT_EQ(OrvoReadIniString("Bureau", "PICT", ""), "-9990");

    // One back, applied, then Cancel: the picture from before the dialog comes back.
    gSteps.push_back(Click(kLeftArrow, kBarV));
    gSteps.push_back(ClickItem(4));
    gSteps.push_back(ClickItem(2));
    OrvoChooseDesktopPicture();
    EXPECT_EQ(gShown, (std::vector<int16_t>{-9990, -9991, -9990}));
    EXPECT_EQ(OrvoGetDesktopPictPref(), -9990);

    // The default button, then OK.
    gSteps.push_back(ClickItem(3));
    gSteps.push_back(ClickItem(1));
    OrvoChooseDesktopPicture();
    EXPECT_EQ(gShown.back(), kOrvoDefaultDesktopPict);
    EXPECT_EQ(FrontWindow(), nullptr);
}

TEST_F(DesktopDialogs, CancelledInversionColourPutsTheFormerOneBack) {
    OrvoSetInvertColorPref(40, 120, 200);
    OrvoCreePaletteWindows();
    const OrvoPaletteEntry before = OrvoPaletteEntries()[kInversionIndex];
    gRebuilds = 0;
    // The red bar at (76, 90)-(320, 106): three arrow steps and a page to the right.
    Repeat(3, Click(312, 98));
    gSteps.push_back(Click(300, 98));
    gSteps.push_back([] {
        int16_t r, g, b;
        OrvoGetInvertColorPref(&r, &g, &b);
        // Stored and shown while the dialog runs.
        EXPECT_EQ(r, 40 + 3 + 16);
        EXPECT_EQ(OrvoPaletteEntries()[kInversionIndex].red, 40 + 3 + 16);
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "desktop-invert-colour");
        ClickItem(2)();
    });
    OrvoChooseInvertColour();
    EXPECT_FALSE(gCancelled);
    // Stored once a change, not once an event, and once more on Cancel.
    EXPECT_EQ(gRebuilds, 1 + 4 + 1);
    int16_t r, g, b;
    OrvoGetInvertColorPref(&r, &g, &b);
    EXPECT_EQ(r, 40);
    EXPECT_EQ(g, 120);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(OrvoPaletteEntries()[kInversionIndex].red, before.red);

    // Black, kept by OK.
    gSteps.push_back(ClickItem(3));
    gSteps.push_back(ClickItem(1));
    OrvoChooseInvertColour();
    OrvoGetInvertColorPref(&r, &g, &b);
    EXPECT_EQ(r + g + b, 0);
}

TEST_F(DesktopDialogs, AudioAndFontModeAreWrittenOnlyByOK) {
    OrvoWriteAudioFlag(1);
    gSteps.push_back(ClickItem(4));
    gSteps.push_back(ClickItem(2));
    OrvoAudioDialog();
    int16_t flag = -1;
    OrvoGetAudioFlag(&flag);
    EXPECT_EQ(flag, 1);
    gSteps.push_back(ClickItem(4));
    gSteps.push_back(ClickItem(1));
    OrvoAudioDialog();
    OrvoGetAudioFlag(&flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(OrvoReadIniString("Audio", "Volume", ""), "0");

    OrvoWriteFontMode(1);
    struct Case {
        int16_t item;
        int16_t okOrCancel;
        int16_t mode;  // stored afterwards
    };
    for (const Case c : {Case{7, 1, 3}, Case{5, 2, 3}, Case{5, 1, 2}, Case{6, 1, 1}}) {
        SCOPED_TRACE(c.item);
        gSteps.push_back(ClickItem(c.item));
        gSteps.push_back(ClickItem(c.okOrCancel));
        OrvoFontModeDialog();
        EXPECT_EQ(OrvoReadFontMode(), c.mode);
    }
    EXPECT_FALSE(gCancelled);
}

TEST_F(DesktopDialogs, DesktopPopUpOpensTheChosenDialog) {
    // Right button on the desktop; the menu is taken in a picture while the mouse rests on item 2,
    // then the release there opens the inversion-colour dialog, cancelled.
    constexpr int16_t kH = 300, kV = 200, kItem2 = kV + 27;
    host::headless::PushMouseButton(kH, kV, 2, true);
    OrvoPumpMessages(0);
    gSteps.push_back([] { host::headless::PushMouseMove(kH + 20, kItem2, 2); });
    // One pump more for the tracking to highlight the item under the mouse.
    gSteps.push_back([] {});
    gSteps.push_back([] { testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "desktop-popup"); });
    gSteps.push_back([] { host::headless::PushMouseButton(kH + 20, kItem2, 2, false); });
    gSteps.push_back(ClickItem(2));
    OrvoDesktopPopUp();
    EXPECT_TRUE(gSteps.empty());
    EXPECT_FALSE(gCancelled);
    EXPECT_GT(gRebuilds, 0);
    EXPECT_EQ(FrontWindow(), nullptr);
}

}  // namespace
}  // namespace desktop_test
