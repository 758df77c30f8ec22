// The recording dialog (1067) the sample editor's record button opens: a level meter fed from the
// wave input, a rate (11025, 22050 or 44100 Hz), a width (8 or 16 bits) and a buffer size, then
// Record and Stop with a progress bar and the kilobytes and seconds recorded.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

enum : int16_t {
    kRecordDialogId = 1067,
    kRecordSizeSliderId = 1067,  // 'POTA': the buffer size in kilobytes
    kRecordIconRecording = 206,  // 'cicn' on the Record/Stop button while recording
    kRecordIconIdle = 214,
    kStrRecordSize = 198,        // STR# 1000: "%d KB, %d s"
    kStrRecordNoMemory = 200,
    kRecordHelpTopic = 12,
};
enum : int32_t {
    kRecordDefaultBufferSize = 524288,
    kRecordMinBufferSize = 4096,
};

// templateSample gives the starting rate and bits and the root and top keys (null: 22050 Hz,
// 8 bits, keys 60 and 127). OK gives a new plain mono sample holding what was recorded, its
// unrecorded tail cut (the caller owns it); Cancel, or nothing recorded, gives null.
Handle RecordSampleDialog(Handle templateSample);

// The bytes of a recording to keep: up to its last non-zero byte, raised to a whole frame for 16
// bits; 0 when every byte is zero.
int32_t RecordedLength(const uint8_t* data, int32_t size, int16_t bits);

// The size the next recording takes, kept from one dialog to the next, never saved.
int32_t GetRecordBufferSize();
void SetRecordBufferSize(int32_t bytes);
// Makes the sample recorded into (buffer size + 24 bytes, locked), halving the size while memory
// refuses it; false, no sample, once the size falls below 4096 bytes.
bool AllocateRecordBuffer(uint32_t rate, int16_t bits, uint8_t rootKey, uint8_t topKey);
Handle GetRecordedSample();
void DisposeRecordedSample();

inline constexpr OrvoResourceNeed kRecordingNeeds[] = {
    {FourCC("DLOG"), kRecordDialogId, 21, nullptr, 0},
    {FourCC("DITL"), kRecordDialogId, 0, "bbuussurrrurrucsu???s", 0},
    {FourCC("POTA"), kRecordSizeSliderId, 8, nullptr, 0},
    {FourCC("cicn"), kRecordIconRecording, 0, nullptr, 0},
    {FourCC("cicn"), kRecordIconIdle, 0, nullptr, 0},
};
inline constexpr OrvoStringNeed kRecordingStrings[] = {
    {1000, kStrRecordSize, kStrRecordSize},
    {1000, kStrRecordNoMemory, kStrRecordNoMemory},
};
