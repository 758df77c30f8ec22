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

// --- The pane in the instrument editor's digital dialog (items 29 on) ---

struct DialogContext;
struct Instrument;

// Sets the pane up on the opened dialog of the context (its key filter included).
bool InstallSamplePane(DialogContext* ctx);
// Opens the instrument's samples for editing and fills the pane; false (told) when it cannot.
bool FillSamplePane(Instrument* instrument);
// The pane back into the instrument; false when one of its fields is invalid.
bool ReadSamplePane(Instrument* instrument);
// Every step of the dialog's loop, with the item hit (kNoItem when none).
void SamplePaneItem(int16_t item);
// Once the pane was filled: its preview stopped and its undo copy freed.
bool LeaveSamplePane();
// The samples reduced to the middle loaded one.
void KeepMiddleSample(Instrument* instrument);
