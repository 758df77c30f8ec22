// DrawPicture on any bytes: played into a small offscreen port at its frame, at another scale, and
// into a port that records, whose recording is then played too.
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/headless/headless.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

GrafPtr Port() {
    static GrafPtr port = [] {
        host::headless::SetQuiet(true);
        OrvoInitQuickDraw();
        OrvoInstallPictureManager();
        return OrvoNewOffscreenPort(48, 48, 0);
    }();
    return port;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GrafPtr port = Port();
    if (!port) return 0;
    SetPort(port);
    Handle h = NewHandle(static_cast<Size>(size));
    if (!h) return 0;
    if (size) std::memcpy(*h, data, size);
    auto pic = reinterpret_cast<PicHandle>(h);
    const Rect same = {0, 0, 48, 48}, half = {4, 6, 20, 30};
    DrawPicture(pic, &same);
    DrawPicture(pic, &half);
    PicHandle again = OpenPicture(&same);
    DrawPicture(pic, &same);
    ClosePicture();
    DrawPicture(again, &half);
    KillPicture(again);
    DisposeHandle(h);
    PenNormal();
    host::headless::ClearRecords();
    return 0;
}
