// The program's own resource files (one language) over the toolbox's on the test screen, the
// palette and icons loaded, and a guard that cancels a modal loop whose script has run dry.
#pragma once

#include <cstdio>
#include <string>

#include "bridial.h"
#include "drawhelpers.h"
#include "tests/toolbox/dialogs/DialogsFixture.h"
#include "toolbox/quickdraw/Primitives.h"

namespace appdialogs_test {

// The screen's pixel under a point local to the current port.
inline uint8_t Pixel(int16_t h, int16_t v) {
    Point p = {v, h};
    LocalToGlobal(&p);
    return OrvoPrimGetPixel(p.h, p.v);
}

class AppDialogsTest : public dialogs_test::DialogsTest {
public:
    using DialogsTest::Command;
    using DialogsTest::Text;
    using DialogsTest::Type;

protected:
    void SetUp() override {
        DialogsTest::SetUp();
        for (const char* name : {"/Rsrc/Tavrel.rsr", "/Rsrc/PelTavun.rsr", language_}) {
            FILE* f = std::fopen((std::string(ORVO_STAGE_DIR) + name).c_str(), "rb");
            ASSERT_NE(f, nullptr) << name;
            ASSERT_GT(OrvoOpenResStream(f, name), 0);
        }
        ResetDrawHelpers();
        ASSERT_TRUE(LoadColorPalette());
        LoadColorIcons();
        gIdleSteps = 0;
        gGuardFired = false;
        gStep = nullptr;
        SetModalIdleHook(Idle);
    }
    void TearDown() override {
        SetModalIdleHook(nullptr);
        ResetDrawHelpers();
        DialogsTest::TearDown();
    }
public:
    // At each modal step: once the script is spent, gStep (when set) may add to it; after that
    // the loop is cancelled with Escape and the test fails.
    static void Idle() {
        EventRecord e;
        constexpr EventMask kInput = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
        if (host::headless::PendingInput() > 0 || EventAvail(kInput, &e)) return;
        if (gStep && gStep(++gIdleSteps)) return;
        if (++gDryCount > 100) {
            gGuardFired = true;
            gDryCount = 0;
            Type("\x1b");
        }
    }
    static inline int gIdleSteps = 0;
    static inline int gDryCount = 0;
    static inline bool gGuardFired = false;
    // Given the count of dry steps so far; true when it scripted more.
    static inline bool (*gStep)(int) = nullptr;
    const char* language_ = "/Rsrc/TavrelFr.rsr";
};

}  // namespace appdialogs_test
