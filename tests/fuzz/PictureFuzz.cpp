// DrawPicture on any bytes: played into a small offscreen port at its frame, at another scale, and
// into a port that records, whose recording is then played too.
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/headless/headless.h"
#include "tests/fuzz/DrawingInput.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzinput::DrawingPort(48, 48)) return 0;
    Handle h = fuzzinput::HandleOfBytes(data, size);
    if (!h) return 0;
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
