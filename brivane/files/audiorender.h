// Rendering a part to an AIFF or WAV file: the digital synthesizer plays it, stepped by the render
// loop on the main thread, and each half second it mixes is written out. RenderScoreToAudioFile is
// the Render command with its dialog; RenderPartToFile is the render itself.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

class OrvoWriter;

enum : int16_t {
    kRenderAiff = 7,
    kRenderWav = 8,
    kRenderDialog = 1071,
    kRenderReplaceAlert = 3996,
    kRenderReplaceHelp = 107,
    kStrRenderPrompt = 268,
    kStrRenderStopped = 269,
};

struct RenderFormat {
    uint32_t rate;  // 16.16: 44100, 22050 or 11025 Hz
    int16_t bits;   // 16 or 8
    bool stereo;
    int16_t volume;  // 0..127
};

// Whole frames: the mixer never writes half of one across two buffers.
int32_t RenderBlockAlign(const RenderFormat& f);
// Half a second of audio, rounded down to whole frames.
int32_t RenderBufferBytes(const RenderFormat& f);
// The estimated file size for ticks at tempo (quarter notes a minute), in 64 bits.
int64_t EstimateRenderBytes(int32_t ticks, int16_t tempo, const RenderFormat& f);
// The ticks the part renders: its selection in selection mode, else its played length.
int32_t RenderDurationTicks(PartHandle part);
// The header for dataBytes of samples (and the pad byte an odd count takes).
void BuildRenderHeader(int16_t kind, const RenderFormat& f, uint32_t dataBytes, OrvoWriter* out);
int32_t RenderHeaderBytes(int16_t kind);
// Bytes of the mixer's output at full scale (16 bits: 2 a sample at either end; 8 bits: 1).
int64_t CountClippedBytes(const uint8_t* data, int32_t bytes, int16_t bits);

struct RenderProgress {
    int64_t written;    // sample bytes so far
    int64_t estimated;
    int64_t clipped;
};
// Called after each buffer written; false stops the render (the file is finished as it stands).
typedef bool (*RenderStepProc)(const RenderProgress& progress, void* data);

enum RenderResult : int16_t {
    kRenderDone,
    kRenderStopped,    // by the step procedure; the file holds what was rendered
    kRenderCantOpen,
    kRenderCantStart,  // the music could not start: no file is left
    kRenderNoBuffer,   // nor here
    kRenderWriteError,
};
// Renders part to the file name of the current folder (written whole or not at all). The digital
// settings, the instruments' output kinds, the part's play mode and loop are restored after.
RenderResult RenderPartToFile(PartHandle part, const char* name, int16_t kind, const RenderFormat& f,
                              RenderStepProc step, void* data);

// The save question of the Render command: a name (of the current folder) and kRenderAiff or
// kRenderWav; false for Cancel. Standard File installs the real one; until then none is asked
// and the command writes nothing.
typedef bool (*RenderFileChooser)(const char* prompt, char* name, size_t capacity, int16_t* kind);
void SetRenderFileChooser(RenderFileChooser chooser);
// Free bytes where the current folder lies; false when unknown.
bool GetCurrentFolderFreeBytes(uint64_t* bytes);

// The Render command on the document's current part (dialog 1071); true when a file was written
// completely.
bool RenderScoreToAudioFile(Document* doc);

inline constexpr OrvoResourceNeed kRenderNeeds[] = {
    {FourCC("DLOG"), kRenderDialog, 20, nullptr, 0},
    {FourCC("DITL"), kRenderDialog, 0, "bbrrrurrurrussssssusuus", 0},
    {FourCC("POTA"), kRenderDialog, 0, nullptr, 0},
    {FourCC("ALRT"), kRenderReplaceAlert, 0, nullptr, 0},
    {FourCC("DITL"), kRenderReplaceAlert, 0, "bbs", 0},
};
inline constexpr OrvoStringNeed kRenderStrings[] = {{1000, kStrRenderPrompt, kStrRenderStopped}};
