// The desk-accessory calls. The system has no desk accessories: what is left is the handling of
// modeless dialogs and of clicks the application passes on.
#include "toolbox/events/EventsInternal.h"
#include "toolbox/resources/Resources.h"

namespace {

// Runs with the newest resource file current, the former one current again afterwards.
template <typename Work>
void InNewestResFile(Work work) {
    const int16_t former = CurResFile();
    UseResFile(OrvoNewestResFile());
    work();
    UseResFile(former);
}

}  // namespace

void SystemTask() {}
void SystemMenu(int32_t) {}
void CloseDeskAcc(int16_t) {}

Boolean SystemEvent(const EventRecord* event) {
    if (!event) return false;
    switch (event->what) {
        case keyDown:
        case keyUp:
        case autoKey:
            if (event->modifiers & cmdKey) return false;
            break;
        case updateEvt:
        case activateEvt:
            break;
        default:
            return false;
    }
    const auto modeless = orvo_events::Hooks().modelessEvent;
    return modeless && modeless(event);
}

void SystemClick(const EventRecord* event, WindowPtr window) {
    if (!event) return;
    InNewestResFile([&] {
        const OrvoEventHooks& hooks = orvo_events::Hooks();
        if (window && hooks.windowClick && hooks.windowClick(event, window)) return;
        if ((orvo_events::ButtonByte() & 2) && hooks.desktopMenu) hooks.desktopMenu(event);
    });
}

int16_t OpenDeskAcc(const char* name) {
    int16_t id = -1;
    if (!name) return id;
    InNewestResFile([&] {
        Handle h = GetNamedResource(FourCC("DRVR"), name);
        if (!h) return;
        ResType type = 0;
        char resName[256];
        GetResInfo(h, &id, &type, resName);
        ReleaseResource(h);
    });
    return id;
}
