// The BMP decoder on any bytes: its size, its pixels, and its drawing into a small port at another
// scale, where the decoder's offscreen port and CopyBits run too.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bmpdecoder.h"
#include "host/headless/headless.h"
#include "tests/fuzz/DrawingInput.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzinput::DrawingPort(40, 30)) return 0;
    Handle h = fuzzinput::HandleOfBytes(data, size);
    if (!h) return 0;
    Rect bounds{};
    const bool sized = GetBmpSize(h, &bounds);
    Ptr pixels = nullptr;
    int16_t width = 0, height = 0;
    char message[kBmpMessageSize];
    const bool decoded = DecodeBmp(data, size, &pixels, &width, &height, message, sizeof message);
    // What decodes has the size its headers give, and a message is always an ended text.
    if (decoded && (!sized || width != bounds.right || height != bounds.bottom || !pixels)) std::abort();
    if (!decoded && (pixels || std::memchr(message, 0, sizeof message) == nullptr)) std::abort();
    DisposePtr(pixels);
    const Rect into = {3, 2, 27, 37};
    DrawBmp(h, &into, 5, message, sizeof message);
    DisposeHandle(h);
    host::headless::ClearRecords();
    return 0;
}
