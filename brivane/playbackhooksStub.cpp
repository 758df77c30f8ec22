// Stands in for the transport, the digital output, the generated staves, chord detection, the
// floating windows and the playback front ends until they are built: the play state is only kept,
// there is no digital output and nothing is generated, drawn or run.
#include <atomic>

#include "playbackhooks.h"

namespace {

std::atomic<int16_t> gPlayState{kPlayStateStopped};

}  // namespace

int16_t GetPlayState() { return gPlayState.load(); }
void SetPlayState(int16_t state) { gPlayState.store(static_cast<int16_t>(state & 7)); }

bool DigitalOutputDrivesSequencer() { return false; }
int16_t DigitalOutputLatencyMillis() { return 0; }
void CloseDigitalOutput() {}

bool RebuildAccompTrackStaves(PartHandle) { return true; }
bool BuildAccompanimentStaves(PartHandle) { return true; }
bool BuildMetronomeStaves(PartHandle) { return true; }
bool DetectGridChords(PartHandle) { return false; }

void UpdateFloatingWindows() {}
void IdleFloatingWindows() {}
Document* GetFrontScoreDocument() { return nullptr; }
void ShowWatchCursor() {}
void ShowArrowCursor() {}
void DrawPositionReadout(Document*, const Rect&, const char*) {}
bool PositionReadoutShown(const Document*) { return false; }

bool RunPlaybackFrontEnd(Document*, PartHandle) { return false; }
