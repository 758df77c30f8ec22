// What the sample editor's pane keeps of the sample being edited: its edit copy (a plain sample
// handle) and the selected frames. The readers and writers of sample files work on it.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"

// The edit copy; null while nothing is being edited.
Handle GetEditedSample();
// The pane takes the handle (the former one is disposed of).
void SetEditedSample(Handle sample);
// A selection exists when end > start and covers end - start frames from start.
void GetSampleSelection(int32_t* start, int32_t* end);
void SetSampleSelection(int32_t start, int32_t end);
// After a new sample came in: the pane's scroll range and view set up again, no selection.
void ResetSampleView();
