// Sample files: the sample being edited written as raw frames, WAV or AIFF, and files of any of
// these (or bare frames described in the raw import dialog) made the sample being edited. Names
// are bare names in the current folder.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

enum : int16_t {
    kSampleFileRaw = 1,
    kSampleFileWav = 2,
    kSampleFileAiff = 3,
    kRawImportDialog = 1070,
};

// True when the file was written whole; the former file of that name stays until then.
bool WriteRawSample(const char* name, bool selectionOnly);
bool WriteWavSample(const char* name, bool selectionOnly);
bool WriteAiffSample(const char* name, bool selectionOnly);
// A 16.16 rate as AIFF's 80-bit extended number: the exponent word returned, the high 32 bits of
// the mantissa in *mantissa (the low 32 bits are zero).
int16_t AiffRateExtended(uint32_t rate, uint32_t* mantissa);
// True when the reader took the file (its signature matched and nothing stopped it). False also
// after a message, so that the next reader may try.
bool ReadWavSample(const char* name);
bool ReadAiffSample(const char* name);
// True when the import ran to its end.
bool ImportRawSample(const char* name);
// The loaders on bytes in memory, as from a file of that name (what the fuzz target drives).
bool ReadWavSampleBytes(const uint8_t* data, size_t size);
bool ReadAiffSampleBytes(const uint8_t* data, size_t size);
// WAV, then AIFF, then the raw import dialog, as the editor's Load command tries a file.
bool LoadSampleFileNamed(const char* name);

struct RawImportChoice {
    uint32_t rate;  // 16.16
    int16_t bits;   // 8 or 16
    bool littleEndian;
    bool isSigned;
    bool mono;
    int32_t start;
    int32_t end;
};
// Dialog 1070 for a file of fileSize bytes; false for Cancel (or a start outside 0..end).
bool RawImportDialog(int32_t fileSize, RawImportChoice* choice);
// The frames become the sample being edited: one channel (several are averaged), 8 or 16 bits, at
// 11025, 22050 or 44100 Hz (converted to the nearest). dataBytes bounds what is read of data.
void StoreLoadedSample(const void* data, int32_t dataBytes, int16_t channels, uint32_t rate, int16_t bits,
                       uint8_t rootKey, int32_t frames, int32_t loopStart, int32_t loopEnd);

// The raw import dialog and the questions of the readers.
inline constexpr OrvoResourceNeed kSampleFileNeeds[] = {
    {FourCC("DLOG"), 1070, 20, nullptr, 0},
    {FourCC("DITL"), 1070, 0, "bberrrrrrreesss", 0},
};
inline constexpr OrvoStringNeed kSampleFileStrings[] = {{1000, 227, 227}, {1000, 232, 233}};
