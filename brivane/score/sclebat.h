// The drum staff kind.
#pragma once

#include <cstdint>

#include "scorefwd.h"

void InstallDrumKind(PorteeHandle staff);

// The drum grid step at time: the length of the measure there over numerator x drumDivision, at
// least 1 tick.
int32_t GetDrumGridTicks(PorteeHandle staff, int32_t time);
// The coarsest division of the beat on whose grid every hit of the staff falls.
int16_t GuessDrumGridDivision(PorteeHandle staff);
// Every hit placed again on the staff's present grid (rests dropped); the staff is unchanged when a
// hit cannot be placed.
void RebuildDrumNotes(PorteeHandle staff);
// The prepare callback of the kinds without clef: symbol sizes, headGlyphWidth, headerWidth 59.
void PrepareUnpitchedPortee(PorteeHandle staff);
// The kind's menu command: 1 asks a new grid and places every hit on it.
bool DoDrumKindCommand(PorteeHandle staff, int16_t item);
// Whether a step of at least 6 ticks results in every measure; else the user may take 12 instead.
bool CheckDrumGridResolution(PorteeHandle staff, int16_t* division);
bool CheckDrumGridFit(PorteeHandle staff, int16_t division);
bool HasOffGridNote(PorteeHandle staff, int16_t division);
