// The mixer: a floating window with one row per sounding staff of the front score window's part, its
// instrument's volume and pan on knobs and a stereo level meter, and the measure being heard.
#pragma once

#include <cstdint>

#include "toolbox/resources/ResourceContract.h"

struct GrafPort;
typedef GrafPort* WindowPtr;

inline constexpr int16_t kMixerKnobPicture = -1003;

// Texts of the help line ('STR#' 1026).
enum : int16_t {
    kHelpMixerOutside = 70,
    kHelpMixerVolume = 71,
    kHelpMixerPan = 72,
    kHelpMixerRow = 73,
};

inline constexpr OrvoResourceNeed kMixerResources[] = {
    {FourCC("PICT"), kMixerKnobPicture, 10, nullptr, 0},
};
inline constexpr OrvoStringNeed kMixerStrings[] = {
    {1026, kHelpMixerOutside, kHelpMixerRow},
};

// Called once by the floating windows' creation.
void CreateMixer();
// Shows the part of this score window (nil: no rows).
void LayoutMixer(WindowPtr window);

// What the drawing and the knobs reckon, for their tests.
// The knob's value for the mouse at (dx, dy) from its centre (dy upwards), given the quadrant of the
// previous position (-1 at the start), which is updated: the knob stops at the gap at the bottom.
int16_t KnobValueAt(int16_t dx, int16_t dy, int16_t* previousQuadrant);
// The two channels' levels for a staff's level and pan.
void MeterLevels(int16_t level, int16_t pan, int16_t* left, int16_t* right);
// A meter channel after one look: shown level, peak and peak time moved on for the new level.
struct MeterChannel {
    int16_t shown;
    int16_t peak;
    int32_t peakTime;
};
void StepMeterChannel(MeterChannel* channel, int16_t level, int32_t now);
