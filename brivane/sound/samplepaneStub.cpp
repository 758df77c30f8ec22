// Stands in for the sample editor's pane until it is built: the edit copy and the selection, with
// nothing to draw.
#include "samplepane.h"

#include "toolbox/memory/Memory.h"

namespace {
Handle gSample = nullptr;
int32_t gStart = 0;
int32_t gEnd = 0;
}  // namespace

Handle GetEditedSample() { return gSample; }

void SetEditedSample(Handle sample) {
    if (gSample && gSample != sample) DisposeHandle(gSample);
    gSample = sample;
}

void GetSampleSelection(int32_t* start, int32_t* end) {
    if (start) *start = gStart;
    if (end) *end = gEnd;
}

void SetSampleSelection(int32_t start, int32_t end) {
    gStart = start;
    gEnd = end;
}

void ResetSampleView() { SetSampleSelection(0, 0); }

bool InstallSamplePane(DialogContext*) { return true; }
bool FillSamplePane(Instrument*) { return true; }
bool ReadSamplePane(Instrument*) { return true; }
void SamplePaneItem(int16_t) {}
bool LeaveSamplePane() { return true; }
void KeepMiddleSample(Instrument*) {}
