// The FFConfig.cfg reader on any bytes, into the ten records: it must stop, and leave every flag
// 0 or 1 and every place on the screen or dropped.
#include <cstdint>
#include <cstdlib>

#include "briioelt.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

bool Ready() {
    static const bool ready = [] {
        host::headless::SetQuiet(true);
        OrvoInitQuickDraw();
        for (int16_t id = kFloatModes; id <= kFloatButtonBar; id++)
            if (!NewFloatingWindow(id, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) return false;
        return true;
    }();
    return ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Ready()) return 0;
    for (FloatingWindow* f = FirstFloatingWindow(); f; f = f->next) f->turned = 0, f->top = f->left = 0, f->openAtStart = 1;
    if (!OpenDataMemory(data, size)) return 0;
    ReadFloatingWindowsConfig();
    CloseDataFile();
    const Rect screen = screenBits.bounds;
    for (FloatingWindow* f = FirstFloatingWindow(); f; f = f->next) {
        if (f->turned > 1 || f->openAtStart < 0 || f->openAtStart > 1) std::abort();
        if ((f->top || f->left) && !PtInRect(Point{f->top, f->left}, &screen)) std::abort();
    }
    return 0;
}
