// The live playback panel (dialog 1033): the playing part's staves with lights showing which sound,
// pause and play, winding by measures or seconds, the position heard, and a solo mode in which the
// selected rows (and the staves whose keys are held) alone sound. The reckoning is kept apart from
// the dialog so that it can be checked without one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/resources/ResourceContract.h"

enum : int16_t {
    kLivePanelDialog = 1033,
    kLivePanelHelpTopic = 45,
    // Colour icons: play (201 while playing), fast forward (203 held), rewind (205 held), pause (207
    // while paused), solo (209 on).
    kLivePanelIconFirst = 200,
    kLivePanelIconLast = 209,
};

inline constexpr OrvoResourceNeed kLivePanelNeeds[] = {
    {FourCC("DLOG"), kLivePanelDialog, 20, nullptr, 0},
    {FourCC("DITL"), kLivePanelDialog, 0, "buuuuuuresree", 0},
    {FourCC("cicn"), 200, 0, nullptr, 0}, {FourCC("cicn"), 201, 0, nullptr, 0},
    {FourCC("cicn"), 202, 0, nullptr, 0}, {FourCC("cicn"), 203, 0, nullptr, 0},
    {FourCC("cicn"), 204, 0, nullptr, 0}, {FourCC("cicn"), 205, 0, nullptr, 0},
    {FourCC("cicn"), 206, 0, nullptr, 0}, {FourCC("cicn"), 207, 0, nullptr, 0},
    {FourCC("cicn"), 208, 0, nullptr, 0}, {FourCC("cicn"), 209, 0, nullptr, 0},
};

// --- Rows and keys ---

// Staff i's row letter; 0 past the 26th.
char LiveStaffLetter(int32_t staff);
// The Macintosh key code that holds staff i down; -1 past the 29th.
int16_t LiveStaffKeyCode(int32_t staff);
// "[A] name (instrument)"; a staff without a letter shows "[ ]".
void FormatLiveRow(int32_t staff, const char* name, const char* instrument, char* text, size_t size);

// --- Position ---

struct LiveReadout {
    int16_t measure;  // from 0
    int16_t beat;     // from 0
    int16_t minutes;
    int16_t seconds;
};
// For a clock time (below 0 counts as 0) of a part played in playMode. A measure too short to
// divide into its beats reads as beat 0.
LiveReadout ComputeLiveReadout(PartHandle part, int32_t clock, uint8_t playMode);
// The sequencer's (elapsed) tick of measure m's first pass through the play order; selection mode
// plays measures in score order. A measure the play order never reaches gives the order's end.
int32_t LiveMeasureRestartTick(PartHandle part, int32_t measure, uint8_t playMode);
// The elapsed tick minutes:seconds into the part at its tempo.
int32_t LiveTimeRestartTick(PartHandle part, int16_t minutes, int16_t seconds);
// One wind step of the time fields: seconds carry into minutes and borrow from them, never below
// 0:00.
void StepLiveTime(int16_t* minutes, int16_t* seconds, int16_t step);
// Ticks to wait before the next wind step while the button stays down: 10, then one less each
// step, down to none.
int16_t NextWindDelay(int16_t delay);

// --- Sounding ---

// Each staff of the part sounds as its play switch says or, in solo mode, when its row of list is
// selected (no list: none). The tempo staff keeps its switch: it carries the tempo, not notes.
void SetSoundingStavesOfList(PartHandle part, bool solo, ListHandle list);
// The same with the panel's own list.
void SetSoundingStaves(PartHandle part, bool solo);
// The lights of list's visible rows: a 4 by 4 oval at each row's left, filled while its staff has
// notes sounding, inverted on a selected row. staffOfRow gives a row's staff (null: staff row).
void DrawLivePanelActivity(PartHandle part, ListHandle list, PorteeHandle (*staffOfRow)(int16_t row));

// --- The panel ---

// Starts the front score window unless it plays, then runs the panel until it is closed; playback
// goes on afterwards. False when the panel is open already or nothing could start.
bool DoLivePlaybackPanel();
bool IsLivePanelOpen();
