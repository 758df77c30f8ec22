// The clip cache: the current port's visRgn and clipRgn intersected, in device coordinates. Every
// pixel written goes through it.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

void OrvoInvalClipCache();
// Rebuilds the cache when it is stale; called first by everything that writes through it.
void OrvoUpdateClipCache();
// The cache becomes that rect, valid.
void OrvoSetClipCacheRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
RgnHandle OrvoClipCache();
// Changes whenever the cache does, so that the writers know their current band is gone.
uint32_t OrvoClipCacheGeneration();
