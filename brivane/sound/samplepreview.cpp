/*
 * Plays an editor's sample on synthesizer voice 0 and reports how far it has got.
 * StartSamplePreview opens the output, locks the sample and fills the voice, and SetPreviewRange
 * bounds it, also while it sounds. The editor then polls GetPreviewPosition and IsPreviewFinished,
 * and StopSamplePreview undoes the start. Voice fields are touched under MixerLock, and the file's
 * flags record what must be undone.
 */
#include "samplepreview.h"

#include <algorithm>

#include "playbackhooks.h"
#include "scvtdgit.h"
#include "toolbox/time/Time.h"
#include "waveout.h"

namespace {

bool gLoop = false;
// Set when the output was closed before the start, so that StopSamplePreview closes just what the
// preview opened.
bool gOpenedOutput = false;
bool gHasVoice = false;
int32_t gSilentSince = -1;

// The frames the voice may reach: interpolation on 16-bit output reads one frame ahead.
int32_t PlayableFrames(Handle sample) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h) || (h.bits != 8 && h.bits != 16)) return 0;
    return std::clamp<int32_t>(h.frameCount, 0, GetSampleDataLength(sample) / (h.bits / 8));
}

}  // namespace

bool GetPreviewLoop() { return gLoop; }
void SetPreviewLoop(bool on) { gLoop = on; }

bool StartSamplePreview(SamplePreview* editor) {
    if (!editor || !editor->sample) return false;
    const bool wasOpen = IsDigitalOutputOpen();
    if (!OpenDigitalOutput()) return false;
    gOpenedOutput = !wasOpen;
    HLock(editor->sample);
    {
        MixerLock lock;
        Voice* v = GetVoice(0);
        *v = Voice{};
        v->state = kVoiceFree;
        v->owner = -1;
        v->ownerCopy = -1;
        v->exclusiveGroup = -1;
        v->step = 0x10000;
        v->level = v->gain = v->envelope = kFullEnvelope;
        v->pan = kPanCentre;
        v->sample = editor->sample;
        v->data = reinterpret_cast<const uint8_t*>(*editor->sample + kSampleHeaderSize);
        gHasVoice = true;
        SetPreviewRange(editor, editor->start, editor->end);
        // SetPreviewRange widens an empty range to the whole sample, but the voice still begins at
        // the editor's start: with start and end both 500 it plays from frame 500 to the last.
        v->position = std::clamp(editor->start, 0, PlayableFrames(editor->sample));
        v->fraction = 0;
        v->state = v->end > v->position ? kVoiceSounding : kVoiceFree;
    }
    gSilentSince = -1;
    editor->previewing = true;
    return true;
}

void SetPreviewRange(SamplePreview* editor, int32_t start, int32_t end) {
    if (!editor) return;
    editor->start = start;
    editor->end = end;
    if (!gHasVoice || !editor->sample) return;
    const int32_t frames = PlayableFrames(editor->sample);
    if (start >= end) start = 0, end = frames;
    start = std::clamp(start, 0, frames);
    end = std::clamp(end, start, frames);
    MixerLock lock;
    Voice* v = GetVoice(0);
    if (v->owner != -1 || v->sample != editor->sample) return;
    // Judged against the new range before the fields change; a voice outside it, or a free one,
    // goes back to start.
    const bool inside = v->state != kVoiceFree && v->position >= start && v->position < end;
    v->end = end;
    v->loopLength = gLoop ? end - start : 0;
    v->wrapFraction = 0;
    if (!inside) {
        v->position = start;
        v->fraction = 0;
    }
}

int32_t GetPreviewPosition(const SamplePreview* editor) {
    if (!editor || !editor->previewing || !gHasVoice) return -1;
    MixerLock lock;
    const Voice* v = GetVoice(0);
    return v->position < 0 ? -1 : v->position;
}

void StopSamplePreview(SamplePreview* editor) {
    if (editor) editor->previewing = false;
    if (gHasVoice) {
        MixerLock lock;
        Voice* v = GetVoice(0);
        // An owner other than -1 means the voice no longer belongs to the preview and must not be
        // silenced.
        if (v->owner == -1) {
            v->state = kVoiceFree;
            v->sample = nullptr;
            v->data = nullptr;
        }
    }
    gHasVoice = false;
    if (gOpenedOutput) CloseDigitalOutput();
    gOpenedOutput = false;
    if (editor && editor->sample) HUnlock(editor->sample);
}

bool IsPreviewFinished() {
    bool silent = !gHasVoice;
    if (!silent) {
        MixerLock lock;
        silent = GetVoice(0)->state == kVoiceFree;
    }
    if (!silent) return false;
    const int32_t now = TickCount();
    if (gSilentSince < 0) gSilentSince = now;
    // TickCount runs at 60 ticks a second.
    return now - gSilentSince >= 60;
}
