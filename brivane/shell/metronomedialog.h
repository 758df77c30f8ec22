// The metronome's settings for the document's current part: on or off, the bell alone or with the
// clicks, and their pitches and instruments.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

enum : int16_t {
    kMetronomeDialog = 1030,
    kMetronomeHelp = 73,
    // The names of the staves the instrument editor runs on ('STR#' 1000).
    kMetronomeBellText = 147,
    kMetronomeClickText = 148,
};

inline constexpr OrvoResourceNeed kMetronomeDialogNeeds[] = {
    {FourCC("DLOG"), kMetronomeDialog, 20, nullptr, 0},
    {FourCC("DITL"), kMetronomeDialog, 0, "bbcrberbess", 11},
};
inline constexpr OrvoStringNeed kMetronomeDialogStrings[] = {{1000, kMetronomeBellText, kMetronomeClickText}};

// True when OK stored the settings (and marked the document modified); Cancel changes nothing.
bool DoMetronomeDialog(Document* doc);
