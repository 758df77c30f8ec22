// The transport palette (6001), which starts and stops playback and switches the playing options
// of the front score's current part, and the button bar (6009), whose buttons run menu commands
// and grey out when theirs cannot apply.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// Items of 6001.
enum : int16_t {
    kTransportPlayItem = 2,
    kTransportModeItem = 3,
    kTransportLoopItem = 4,
    kTransportMetronomeItem = 5,
    kTransportPatternsItem = 6,
    kTransportTracksItem = 7,
    kTransportReadoutItem = 8,
};
// Items of 6009, one button each, and the help-line texts: the transport's items 2 to 8 among
// kHelpTransportFirst to kHelpTransportLast, the bar's item n at n + kHelpBarOffset.
enum : int16_t {
    kBarFirstItem = 2,
    kBarLastItem = 22,
    kHelpTransportFirst = 38,
    kHelpTransportLast = 44,
    kHelpBarOffset = 78,
};

// Called by CreateFloatingWindows.
void CreateTransportPalette();
void CreateButtonBar();

// The Play command of the space bar and of the play button: what plays stops; otherwise, or when
// the playback already reached the end of the score, doc starts from the beginning. False when
// it could not start (playback is then stopped).
bool TogglePlayback(Document* doc);
// True while a score plays and has not reached its end.
bool IsPlaybackRunning();
// 6001 is open and the mouse lies in its play button (a long generation polls it to stop).
bool IsMouseInPlayButton();
// The play mode after mode: whole score, selection, then every part when there are two or more.
int16_t NextPlayMode(int16_t mode, int16_t partCount);

// The score window the button bar acts for (null when none), and what its buttons show.
Document* GetButtonBarDocument();
bool IsBarButtonEnabled(int16_t item);
// The icon drawn last for the button (0 before any), and how many buttons were drawn so far.
int16_t GetBarButtonIcon(int16_t item);
int32_t CountBarButtonDraws();

inline constexpr OrvoResourceNeed kTransportNeeds[] = {
    {FourCC("DITL"), 6001, 0, "uuuuuccu", 8},
    {FourCC("DITL"), 6009, 0, "uuuuuuuuuuuuuuuuuuuuuu", 22},
    {FourCC("cicn"), 134, 0, nullptr, 0}, {FourCC("cicn"), 135, 0, nullptr, 0},
    {FourCC("cicn"), 140, 0, nullptr, 0}, {FourCC("cicn"), 141, 0, nullptr, 0},
    {FourCC("cicn"), 148, 0, nullptr, 0}, {FourCC("cicn"), 149, 0, nullptr, 0},
    {FourCC("cicn"), 150, 0, nullptr, 0}, {FourCC("cicn"), 160, 0, nullptr, 0},
    {FourCC("cicn"), 161, 0, nullptr, 0}, {FourCC("cicn"), 217, 0, nullptr, 0},
    {FourCC("cicn"), 218, 0, nullptr, 0}, {FourCC("cicn"), 219, 0, nullptr, 0},
    {FourCC("cicn"), 220, 0, nullptr, 0}, {FourCC("cicn"), 221, 0, nullptr, 0},
    {FourCC("cicn"), 222, 0, nullptr, 0}, {FourCC("cicn"), 223, 0, nullptr, 0},
    {FourCC("cicn"), 224, 0, nullptr, 0}, {FourCC("cicn"), 225, 0, nullptr, 0},
    {FourCC("cicn"), 226, 0, nullptr, 0}, {FourCC("cicn"), 227, 0, nullptr, 0},
    {FourCC("cicn"), 228, 0, nullptr, 0}, {FourCC("cicn"), 229, 0, nullptr, 0},
    {FourCC("cicn"), 230, 0, nullptr, 0}, {FourCC("cicn"), 231, 0, nullptr, 0},
    {FourCC("cicn"), 232, 0, nullptr, 0}, {FourCC("cicn"), 233, 0, nullptr, 0},
    {FourCC("cicn"), 234, 0, nullptr, 0}, {FourCC("cicn"), 235, 0, nullptr, 0},
    {FourCC("cicn"), 236, 0, nullptr, 0}, {FourCC("cicn"), 237, 0, nullptr, 0},
    {FourCC("cicn"), 238, 0, nullptr, 0},
};
inline constexpr OrvoStringNeed kTransportStrings[] = {
    {1026, kHelpTransportFirst, kHelpTransportLast},
    {1026, kBarFirstItem + kHelpBarOffset, kBarLastItem + kHelpBarOffset},
};
