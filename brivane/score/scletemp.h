// The tempo staff kind.
#pragma once

#include <cstdint>

#include "scorefwd.h"

struct NoteEvent;

void InstallTempoKind(PorteeHandle staff);
// The document's tempo staff is shown or hidden (tempoShown := show): the current part's tempo
// staff, made when it has none.
void ShowTempoPortee(Document* doc, bool show);
// The speed in per cent a tempo step gives: 25 % at step 1, 100 % at 64, 400 % at 127; the step
// is clamped to 1..127.
int16_t TempoStepToPercent(int16_t step);
// The first step whose speed is at least percent; 127 above the table's top.
int16_t TempoPercentToStep(int16_t percent);
// The y of the top of a tempo step's bar.
int16_t TempoTop(PorteeHandle staff, const NoteEvent* event, uint8_t* shown);
