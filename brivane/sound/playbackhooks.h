// What playback asks of the pieces around it that are not built yet: the transport's play state,
// the digital output, the generated staves, chord detection, the floating windows, the cursors, the
// read-out's drawing, the front ends that follow a playback (karaoke, live panel) and what the
// page-follow loop does to the score window.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct EventRecord;

// --- Transport ---

enum : int16_t {
    kPlayStateStopped = 0,
    kPlayStatePlaying = 1,
    kPlayStateStepped = 2,  // a file writer steps the sequencer
};
int16_t GetPlayState();
void SetPlayState(int16_t state);
// Told of every play state set, on the main thread (the transport shows it); null for none.
void SetPlayStateObserver(void (*observer)(int16_t state));

// --- Digital output ---

// The output's buffer-done callback steps the sequencer, so the timer task must not.
bool DigitalOutputDrivesSequencer();
int16_t DigitalOutputLatencyMillis();
void CloseDigitalOutput();

// --- Generated staves and chords ---

bool RebuildAccompTrackStaves(PartHandle part);
bool BuildAccompanimentStaves(PartHandle part);
bool BuildMetronomeStaves(PartHandle part);

// --- Windows and cursors ---

// The floating windows' redraw and idle work, which the shell gives. Null restores doing nothing.
struct PlaybackFloatingHooks {
    void (*update)();
    void (*idle)();
};
void SetPlaybackFloatingHooks(const PlaybackFloatingHooks* hooks);
void PlaybackUpdateFloatingWindows();
void PlaybackIdleFloatingWindows();
// The front non-floating window's document when it is a score window; null otherwise.
Document* GetFrontScoreDocument();
void ShowWatchCursor();
void ShowArrowCursor();
// Draws text centred in rect of doc's window at size 9, font 3; null text erases rect.
void DrawPositionReadout(Document* doc, const Rect& rect, const char* text);
// The read-out sits at the left end of the ruler's band: it shows while the ruler does.
bool PositionReadoutShown(const Document* doc);

// --- Front ends ---

// After a start, when its preference is on: the karaoke window (only for a part with text objects)
// and the live playback panel. Each returns once it is closed; false when it did not run.
bool RunKaraokeFrontEnd(Document* doc, PartHandle part);
bool RunLivePanelFrontEnd(Document* doc);

// --- The score window, as the page-follow loop uses it ---

// Each slot is the score window's own routine. The defaults do nothing (and answer null or false).
struct PlaybackWindowHooks {
    // What GetFrontScoreDocument answers until the floating-window manager gives it.
    Document* (*frontScoreDocument)();
    // The document's window becomes the current port.
    void (*setWindowPort)(Document* doc);
    // After the document's current part changed: the window is laid out again, redrawn and
    // retitled.
    void (*showCurrentPart)(Document* doc);
    // The frame over measure m in the ruler band, drawn in XOR: a second call erases it. Nothing
    // for m < 0.
    void (*toggleMeasureCursor)(Document* doc, int16_t measure);
    // The mark on event n of the staff, in XOR; n is an index into the staff's events.
    void (*toggleNoteMark)(Document* doc, PorteeHandle staff, int16_t n);
    // Scrolls the view by quarters quarter notes towards the start (negative: towards the end).
    void (*scrollHorizontally)(Document* doc, int32_t quarters);
    void (*setHScrollValue)(Document* doc, int16_t value);
    void (*showPlayingCursor)();
    // An event that belongs to a dialog goes to DialogSelect; true when it did.
    bool (*dialogEvent)(const EventRecord* event);
};
// Installs hooks; null restores the defaults. A null slot falls back to its default.
void SetPlaybackWindowHooks(const PlaybackWindowHooks* hooks);
const PlaybackWindowHooks& GetPlaybackWindowHooks();
