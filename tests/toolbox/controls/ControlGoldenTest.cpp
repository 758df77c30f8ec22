// The standard controls in their states (titles in the Macintosh character set) (normal, pressed, inactive, disabled), compared with
// tests/golden/controls-standard.png. ORVO_UPDATE_GOLDEN=1 writes the picture again; look at it
// before committing it.
#include "tests/support/Golden.h"
#include "tests/toolbox/controls/ControlsFixture.h"

namespace controls_test {
namespace {

class ControlGoldenTest : public ControlsTest {};

TEST_F(ControlGoldenTest, StandardControlsInTheirStates) {
    const char* titles[] = {"Normal", "Enfonc\x8e", "Inactif"};
    const int16_t states[] = {0, 0, 255};
    for (int i = 0; i < 3; i++) {
        const int16_t left = static_cast<int16_t>(20 + 100 * i);
        ControlHandle button = Make(pushButProc, R(left, 20, static_cast<int16_t>(left + 80), 42), 0, 0, 0, titles[i]);
        HiliteControl(button, i == 1 ? int16_t{inButton} : states[i]);
        for (int16_t kind : {checkBoxProc, radioButProc}) {
            const int16_t top = static_cast<int16_t>(kind == checkBoxProc ? 60 : 140);
            for (int16_t value : {0, 1}) {
                const int16_t y = static_cast<int16_t>(top + 20 * value);
                ControlHandle box = Make(kind, R(left, y, static_cast<int16_t>(left + 95), static_cast<int16_t>(y + 16)),
                                         value, 0, 1, value ? "Coch\x8e" : "Case");
                HiliteControl(box, i == 1 ? int16_t{inCheckBox} : states[i]);
            }
        }
    }
    // Scroll bars: active, an arrow pressed, inactive, and disabled by an empty range.
    const int16_t barStates[] = {0, inDownButton, 254, 0};
    for (int i = 0; i < 4; i++) {
        const int16_t left = static_cast<int16_t>(320 + 20 * i);
        ControlHandle bar = Make(scrollBarProc, R(left, 20, static_cast<int16_t>(left + 16), 200), 30, 0, i == 3 ? 0 : 100);
        HiliteControl(bar, barStates[i]);
        const int16_t top = static_cast<int16_t>(220 + 20 * i);
        ControlHandle hbar = Make(scrollBarProc, R(20, top, 300, static_cast<int16_t>(top + 16)), 70, 0, i == 3 ? 0 : 100);
        HiliteControl(hbar, i == 1 ? int16_t{inUpButton} : barStates[i]);
    }
    OrvoDraw3DFrame(16, 16, 104, 46);
    const Rect field = R(330, 240, 390, 260);
    OrvoDrawEditFrame(&field);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "controls-standard");
}

}  // namespace
}  // namespace controls_test
