// Holds the slots the floating windows and the score window fill at start-up (empty until then:
// nothing is drawn). The play state and the read-out are playstate.cpp's.
#include "playbackhooks.h"

namespace {

Document* NoFrontDocument() { return nullptr; }
void NoDocumentCall(Document*) {}
void NoMeasureCursor(Document*, int16_t) {}
void NoNoteMark(Document*, PorteeHandle, int16_t) {}
void NoScroll(Document*, int32_t) {}
void NoScrollValue(Document*, int16_t) {}
void NoCursor() {}
bool NoDialogEvent(const EventRecord*) { return false; }

// The entries are positional: they follow the slot order that SetPlaybackWindowHooks lists. Some
// slots share a signature, as the two NoDocumentCall entries show, so a swap there would still
// compile.
constexpr PlaybackWindowHooks kDefaultWindowHooks = {
    NoFrontDocument, NoDocumentCall, NoDocumentCall, NoMeasureCursor, NoNoteMark,
    NoScroll,        NoScrollValue,  NoCursor,       NoDialogEvent,
};
// Starts as the full default table, so a slot can be called before anything is installed.
PlaybackWindowHooks gWindowHooks = kDefaultWindowHooks;
// Unlike the window table, these slots may be null, and each call tests its slot first.
PlaybackFloatingHooks gFloating{};

template <typename Slot>
Slot Choose(Slot given, Slot fallback) {
    return given ? given : fallback;
}

}  // namespace

// The table is copied, so the caller's need not outlive the call; null empties all slots.
void SetPlaybackFloatingHooks(const PlaybackFloatingHooks* hooks) { gFloating = hooks ? *hooks : PlaybackFloatingHooks{}; }
void PlaybackUpdateFloatingWindows() {
    if (gFloating.update) gFloating.update();
}
void PlaybackIdleFloatingWindows() {
    if (gFloating.idle) gFloating.idle();
}
// Called without a null test: SetPlaybackWindowHooks replaces an empty slot by its default.
Document* GetFrontScoreDocument() { return gWindowHooks.frontScoreDocument(); }
void ShowWatchCursor() {}
void ShowArrowCursor() {}

// Installs a whole new table each time. A slot left null falls back to its default, not to the
// function installed before; null hooks restore the defaults.
void SetPlaybackWindowHooks(const PlaybackWindowHooks* hooks) {
    const PlaybackWindowHooks& d = kDefaultWindowHooks;
    if (!hooks) {
        gWindowHooks = d;
        return;
    }
    gWindowHooks = PlaybackWindowHooks{
        Choose(hooks->frontScoreDocument, d.frontScoreDocument),
        Choose(hooks->setWindowPort, d.setWindowPort),
        Choose(hooks->showCurrentPart, d.showCurrentPart),
        Choose(hooks->toggleMeasureCursor, d.toggleMeasureCursor),
        Choose(hooks->toggleNoteMark, d.toggleNoteMark),
        Choose(hooks->scrollHorizontally, d.scrollHorizontally),
        Choose(hooks->setHScrollValue, d.setHScrollValue),
        Choose(hooks->showPlayingCursor, d.showPlayingCursor),
        Choose(hooks->dialogEvent, d.dialogEvent),
    };
}

const PlaybackWindowHooks& GetPlaybackWindowHooks() { return gWindowHooks; }
