// The program's entry: the toolbox's start-up, then, until the application's own main program is
// built, a loop that keeps the window up on a plain desktop and ends through the exit routines when
// the window is closed.
#include <cstdio>
#include <vector>

#include "host/host.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/system/HandOver.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/system/Startup.h"

namespace {

// Stand-in for the emulated screen: the whole screen the desktop's mid grey.
std::vector<uint8_t> gScreen;
int32_t gWidth = 0;
int32_t gHeight = 0;

void BlitStandInScreen(const Rect* rect) {
    int32_t h = 0, v = 0;
    OrvoGetScreenScroll(&h, &v);
    const host::ScreenPixels pixels = {gScreen.data(), gWidth, gHeight, gWidth};
    host::Current().blitScreen(pixels, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                               rect->left + h, rect->top + v);
}

bool ResizeStandInScreen(const Rect* rect) {
    gWidth = rect->right - rect->left;
    gHeight = rect->bottom - rect->top;
    gScreen.assign(static_cast<size_t>(gWidth) * gHeight, OrvoNearestIndex(0x8080, 0x8080, 0x8080));
    uint32_t colours[256];
    const OrvoPaletteEntry* palette = OrvoPaletteEntries();
    for (int i = 0; i < 256; i++)
        colours[i] = static_cast<uint32_t>(palette[i].red) << 16 | static_cast<uint32_t>(palette[i].green) << 8 |
                     palette[i].blue;
    host::Current().setScreenColours(colours);
    const Rect all = {0, 0, static_cast<int16_t>(gHeight), static_cast<int16_t>(gWidth)};
    BlitStandInScreen(&all);
    return true;
}

void MainProgram() {
    OrvoMainWindowHooks hooks = {};
    hooks.resizeScreen = ResizeStandInScreen;
    hooks.blitScreenRect = BlitStandInScreen;
    OrvoSetMainWindowHooks(hooks);
    MaxApplZone();
    InitGraf();
    for (;;) {
        EventRecord event;
        if (!WaitNextEvent(everyEvent, &event, 30, nullptr) || event.what != kHighLevelEvent) continue;
        // Nothing opens documents yet: the request is reported and let go.
        Handle request = reinterpret_cast<Handle>(event.message);
        const auto* r = reinterpret_cast<const OrvoOpenRequest*>(*request);
        const auto* file = reinterpret_cast<const OrvoFileReference*>(*r->fileRef);
        const char* folder = OrvoVolumePath(file->vRefNum);
        std::fprintf(stderr, "brivane: %s request for %s%s\n", r->request == kOrvoPrintRequestCode ? "print" : "open",
                     folder ? folder : "", file->name);
        OrvoDisposeOpenRequest(request);
    }
}

}  // namespace

int main(int argc, char** argv) { return WinMain(argc, argv, MainProgram); }
