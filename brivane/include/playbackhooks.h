// What playback asks of the pieces around it that are not built yet: the transport's play state,
// the digital output, the generated staves, chord detection, the floating windows, the cursors, the
// read-out's drawing and the front ends that follow a playback (karaoke, live panel, page follow).
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// --- Transport ---

enum : int16_t {
    kPlayStateStopped = 0,
    kPlayStatePlaying = 1,
    kPlayStateStepped = 2,  // a file writer steps the sequencer
};
int16_t GetPlayState();
void SetPlayState(int16_t state);

// --- Digital output ---

// The output's buffer-done callback steps the sequencer, so the timer task must not.
bool DigitalOutputDrivesSequencer();
int16_t DigitalOutputLatencyMillis();
void CloseDigitalOutput();

// --- Generated staves and chords ---

bool RebuildAccompTrackStaves(PartHandle part);
bool BuildAccompanimentStaves(PartHandle part);
bool BuildMetronomeStaves(PartHandle part);
// True when the detected chords changed.
bool DetectGridChords(PartHandle part);

// --- Windows and cursors ---

void UpdateFloatingWindows();
void IdleFloatingWindows();
// The front non-floating window's document when it is a score window; null otherwise.
Document* GetFrontScoreDocument();
void ShowWatchCursor();
void ShowArrowCursor();
// Draws text centred in rect of doc's window at size 9, font 3; null text erases rect.
void DrawPositionReadout(Document* doc, const Rect& rect, const char* text);
bool PositionReadoutShown(const Document* doc);

// --- Front ends ---

// After a start: the karaoke window, the live panel or the page-follow loop, as the preferences
// ask. False when none runs.
bool RunPlaybackFrontEnd(Document* doc, PartHandle part);
