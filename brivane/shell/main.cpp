// The program's entry: the toolbox's start-up, then, until the application's own main program is
// built, a loop that keeps the window up on a plain desktop and ends through the exit routines when
// the window is closed.
#include <cstdio>

#include "apphooks.h"
#include "host/midi.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/system/HandOver.h"
#include "toolbox/system/MainWindow.h"

namespace {

// Until the desktop and its windows exist, the whole screen is the desktop's mid grey.
void PaintDesktop() {
    SetPort(OrvoScreenPort());
    const RGBColor grey = {0x8000, 0x8000, 0x8000};
    RGBForeColor(&grey);
    PaintRect(&screenBits.bounds);
    ForeColor(blackColor);
}

void MainProgram() {
    MaxApplZone();
    InitGraf();
    OrvoMainWindowHooks layers = OrvoGetMainWindowHooks();
    layers.afterScreenResize = PaintDesktop;
    OrvoSetMainWindowHooks(layers);
    PaintDesktop();
    // The MIDI ports are there to connect a synthesizer to before anything plays.
    host::PrepareMidiOutput();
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

int main(int argc, char** argv) {
    InstallApplicationHooks();
    return WinMain(argc, argv, MainProgram);
}
