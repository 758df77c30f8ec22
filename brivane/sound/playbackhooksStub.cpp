// Stands in for the transport, the generated staves, chord detection, the
// floating windows, the playback front ends and the score window until they are built: the play
// state is only kept and nothing is generated, drawn or run.
#include <atomic>

#include "playbackhooks.h"

namespace {

std::atomic<int16_t> gPlayState{kPlayStateStopped};

Document* NoFrontDocument() { return nullptr; }
void NoDocumentCall(Document*) {}
void NoMeasureCursor(Document*, int16_t) {}
void NoNoteMark(Document*, PorteeHandle, int16_t) {}
void NoScroll(Document*, int32_t) {}
void NoScrollValue(Document*, int16_t) {}
void NoCursor() {}
bool NoDialogEvent(const EventRecord*) { return false; }

constexpr PlaybackWindowHooks kDefaultWindowHooks = {
    NoFrontDocument, NoDocumentCall, NoDocumentCall, NoMeasureCursor, NoNoteMark,
    NoScroll,        NoScrollValue,  NoCursor,       NoDialogEvent,
};
PlaybackWindowHooks gWindowHooks = kDefaultWindowHooks;
PlaybackFloatingHooks gFloating{};

template <typename Slot>
Slot Choose(Slot given, Slot fallback) {
    return given ? given : fallback;
}

}  // namespace

int16_t GetPlayState() { return gPlayState.load(); }
void SetPlayState(int16_t state) { gPlayState.store(static_cast<int16_t>(state & 7)); }

bool RebuildAccompTrackStaves(PartHandle) { return true; }
bool BuildAccompanimentStaves(PartHandle) { return true; }
bool BuildMetronomeStaves(PartHandle) { return true; }

void SetPlaybackFloatingHooks(const PlaybackFloatingHooks* hooks) { gFloating = hooks ? *hooks : PlaybackFloatingHooks{}; }
void PlaybackUpdateFloatingWindows() {
    if (gFloating.update) gFloating.update();
}
void PlaybackIdleFloatingWindows() {
    if (gFloating.idle) gFloating.idle();
}
Document* GetFrontScoreDocument() { return gWindowHooks.frontScoreDocument(); }
void ShowWatchCursor() {}
void ShowArrowCursor() {}
void DrawPositionReadout(Document*, const Rect&, const char*) {}
bool PositionReadoutShown(const Document*) { return false; }

bool RunKaraokeFrontEnd(Document*, PartHandle) { return false; }
bool RunLivePanelFrontEnd(Document*) { return false; }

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
