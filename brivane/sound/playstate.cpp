// The transport's play state, which playback, the file writers and the editor read, and the
// position read-out drawn in the playing score's window.
#include <atomic>
#include <cstring>

#include "drawhelpers.h"
#include "playbackhooks.h"
#include "score.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/GrafPort.h"

namespace {

// Read by the sequencer's timer task as well.
std::atomic<int16_t> gPlayState{kPlayStateStopped};
void (*gObserver)(int16_t state) = nullptr;

constexpr int16_t kReadoutFont = 3;
constexpr int16_t kReadoutSize = 9;

}  // namespace

int16_t GetPlayState() { return gPlayState.load(); }

void SetPlayState(int16_t state) {
    gPlayState.store(static_cast<int16_t>(state & 7));
    if (gObserver) gObserver(gPlayState.load());
}

void SetPlayStateObserver(void (*observer)(int16_t state)) { gObserver = observer; }

void DrawPositionReadout(Document* doc, const Rect& rect, const char* text) {
    if (!doc) return;
    PortScope scope(reinterpret_cast<GrafPtr>(doc));
    EraseRectWhite(&rect);
    if (!text) return;
    const int16_t font = thePort->txFont, size = thePort->txSize;
    TextFont(kReadoutFont);
    TextSize(kReadoutSize);
    ForeColor(blackColor);
    DrawTextInRect(text, static_cast<int16_t>(strnlen(text, 64)), &rect, 1);
    TextFont(font);
    TextSize(size);
}

bool PositionReadoutShown(const Document* doc) { return doc && doc->rulerShown; }
