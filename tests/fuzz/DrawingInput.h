// For the targets that draw their input: a small offscreen port made once, and the input's bytes in
// a handle of their own.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/headless/headless.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace fuzzinput {

// QuickDraw and the picture player started and a port of width x height made at the first call,
// the same port on every later one, current on return; null when it could not be made.
inline GrafPtr DrawingPort(int16_t width, int16_t height) {
    static GrafPtr port = [&] {
        host::headless::SetQuiet(true);
        OrvoInitQuickDraw();
        OrvoInstallPictureManager();
        return OrvoNewOffscreenPort(width, height, 0);
    }();
    if (port) SetPort(port);
    return port;
}

// Null when memory is short.
inline Handle HandleOfBytes(const uint8_t* data, size_t size) {
    Handle h = NewHandle(static_cast<Size>(size));
    if (h && size) std::memcpy(*h, data, size);
    return h;
}

}  // namespace fuzzinput
