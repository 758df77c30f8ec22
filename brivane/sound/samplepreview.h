// The sample editor's preview: voice 0 of the synthesizer plays a sample (already in the output's
// depth and rate) over a range of its frames, once or looping, while the editor follows its
// position. The output is opened for the preview when nothing else had it open.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"

struct SamplePreview {
    bool previewing;
    Handle sample;  // the editor's, in the output's depth and rate
    int32_t start;  // the range last set, in frames of sample
    int32_t end;
};

// Whether the preview loops its range (shared with the editor's loop switch).
bool GetPreviewLoop();
void SetPreviewLoop(bool on);

// False when the output cannot open; the editor's sample must stay until StopSamplePreview.
bool StartSamplePreview(SamplePreview* editor);
// The whole sample when start >= end; a voice playing inside the new range keeps its place.
void SetPreviewRange(SamplePreview* editor, int32_t start, int32_t end);
// The frame the voice plays; -1 without a preview.
int32_t GetPreviewPosition(const SamplePreview* editor);
void StopSamplePreview(SamplePreview* editor);
// True once the voice has been silent for a second.
bool IsPreviewFinished();
