// The Window Manager's test screen with one visible dialog-coloured window to put controls in, and
// the screen's pixels to look at.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "tests/toolbox/windows/WindowsFixture.h"
#include "toolbox/controls/Controls.h"

inline bool operator==(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace controls_test {

using windows_test::R;

class ControlsTest : public windows_test::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        window = New(R(100, 100, 500, 400), plainDBox, false, "");
        Peek(window)->contentColour = 224;
        SetPort(window);
        BackColor(224);
        EraseRect(&window->portRect);
    }
    void TearDown() override {
        WindowsTest::TearDown();
    }

    ControlHandle Make(int16_t procID, const Rect& r, int16_t value = 0, int16_t min = 0, int16_t max = 1,
                       const char* title = "Titre") {
        return NewControl(window, &r, title, true, value, min, max, procID, 0);
    }
    // The window's local point on the screen.
    Point Global(Point local) const {
        const Rect k = OrvoWindowContentRect(window);
        return Point{static_cast<int16_t>(local.v + k.top), static_cast<int16_t>(local.h + k.left)};
    }
    static Point P(int16_t h, int16_t v) { return Point{v, h}; }
    // The screen's palette index at a local point of the window.
    uint8_t Pixel(int16_t h, int16_t v) const {
        const Point g = Global(P(h, v));
        const OrvoPixels screen = OrvoBitmapPixels(OrvoScreenBitmapId());
        return screen.base[static_cast<size_t>(g.v) * screen.rowBytes + g.h];
    }
    // The texts the system error box showed since the last call.
    static std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const auto& m : host::headless::Messages()) texts.push_back(m.text);
        host::headless::ClearRecords();
        return texts;
    }

    WindowPtr window = nullptr;
};

}  // namespace controls_test
