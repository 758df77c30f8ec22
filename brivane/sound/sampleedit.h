// The sample editor's Edit and Effects commands on the pane's current edit copy, its selection
// and loop points (samplepane.h), and the sample scrap: a 'SAMP' entry with the first 24 bytes of
// the sample copied from, then a 'DATA' entry with the selected frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

enum : int16_t {
    kEditUndo = 1,
    kEditCopy = 2,
    kEditCut = 3,
    kEditPaste = 4,
    kEditPasteReplacing = 5,
    kEditPasteMixing = 6,
    kEditSilence = 7,
    kEditSelectAll = 8,
    kEditSelectLoop = 9,
    kEditLoopFromSelection = 10,
    kEditCrop = 11,
    kEditZoomSelection = 12,
    kEditZoomLoop = 13,
    kEdit8Bits = 15,
    kEdit16Bits = 16,
    kEdit11kHz = 18,
    kEdit22kHz = 19,
    kEdit44kHz = 20,
    kEditLoad = 22,
    kEditSave = 23,
    kSampleMenuEntries = 24,

    kEffectGain = 1,
    kEffectReverse = 2,
    kEffectLoopSearch = 3,
    kEffectEcho = 4,
    kEffectPackingTrial = 5,
    kEffectPackedSize = 6,

    kSampleEditMenuTexts = 1031,
    kSampleEffectMenuTexts = 1032,
    kGainSlider = 136,
    kSampleEditHelpTopic = 90,
};

inline constexpr ResType kSampleScrapHeader = 0x53414D50;  // 'SAMP'
inline constexpr ResType kSampleScrapData = 0x44415441;    // 'DATA'

// The effects' settings kept between uses.
int16_t GetEffectGain();
int16_t GetEchoLevel();
void SetEffectGain(int16_t percent);
void SetEchoLevel(int16_t percent);

// Entry n of the Edit pop-up (1..24), also reached by the pane's command keys.
void SampleEditCommand(int16_t n);
// Entry n of the Effects pop-up (1..24) on the selection.
void SampleEffect(int16_t n);
// The pop-ups over items 38 and 39, built and enabled for the state of the pane.
void ChooseSampleEditCommand();
void ChooseSampleEffect();
// Whether entry n of the Edit pop-up is enabled now.
bool IsSampleEditEntryEnabled(int16_t n);

// A plain sample from the scrap's two entries: the 22 header bytes of samp, the frames of data (a
// part frame dropped) and two spare bytes. Null when an entry is short or empty, or the header is
// not a plain 8- or 16-bit sample of a rate above 0; keys and loop points are brought within range.
Handle DecodeSampleClip(const uint8_t* samp, size_t sampSize, const uint8_t* data, size_t dataSize);
// The same from the scrap; null when it holds no sample.
Handle GetScrapSampleClip();

void CopySampleSelection(Handle sample);
void DeleteSampleSelection(Handle sample);
void PasteSample(Handle sample);
void PasteOverSelection(Handle sample, bool mix);
// The clip (converted to the sample's depth and rate when they differ) inserted at frame at;
// *inserted (when given) the frames it added. False, the sample unchanged, when it cannot be.
bool InsertSampleClip(Handle clip, Handle sample, int32_t at, int32_t* inserted);
// The clip stretched or squeezed to about length frames and written over (or mixed into) the
// selection, never past its end.
bool FitClipIntoSelection(Handle clip, Handle sample, int32_t length, bool mix);
// 0 keeps the sample's own rate (16.16) or depth. The selection and loop points follow a rate
// change once the conversion has succeeded.
void ConvertEditSample(uint32_t rate, int16_t bits);

// The gain (percent) and echo (level in percent, delay a tenth of the range) on frames start..end,
// clipped to the depth's range.
void GainFrames(Handle sample, int32_t start, int32_t end, int16_t percent);
void EchoFrames(Handle sample, int32_t start, int32_t end, int16_t level);

struct PackedSizeEstimate {
    int32_t before;   // bytes of the frames as 16-bit values
    int32_t after;    // bytes once packed by blocks
    int32_t percent;  // saved
};
// count 16-bit frames packed by blocks of block frames, each at the width of its largest step.
PackedSizeEstimate EstimatePackedSize(const int16_t* frames, int32_t count, int32_t block);

// The Load and Save entries: a sample file chosen through the file dialogs.
bool LoadSampleFile();
bool SaveSampleFile();

inline constexpr OrvoResourceNeed kSampleEditNeeds[] = {
    {FourCC("STR#"), kSampleEditMenuTexts, 0, nullptr, kSampleMenuEntries},
    {FourCC("STR#"), kSampleEffectMenuTexts, 0, nullptr, kSampleMenuEntries},
    {FourCC("POTA"), kGainSlider, 0, nullptr, 0},
};
