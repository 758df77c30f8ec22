// Tracker modules (.MOD, 15 or 31 samples, 4 to 64 channels) read into a new part: each sample
// becomes a digital instrument playing it, with a treble staff of its own, and the pattern rows
// the notes of those staves, played through the effects that move time (speed and BPM, pattern
// delay and loop, position jump, pattern break) with the speed changes on the tempo staff.
//
// The whole module is taken into memory and checked before the document is touched: a module the
// reader refuses leaves the document as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"

// The importer's failures, each with its message (ModErrorText).
enum : int16_t {
    kModNoExtension = 1,
    kModUnknownExtension = 2,
    kModCannotOpen = 3,
    kModCannotRead = 4,    // the file ends inside what it declares
    kModCannotSeek = 5,
    kModNoMemory = 6,
    kModNotAModule = 7,    // "unknown error": no signature and headers no module has
};
const char* ModErrorText(int16_t code);

enum : int16_t {
    kModRows = 64,
    kModMaxChannels = 64,
    kModMaxSamples = 31,
    kModOrderLength = 128,
    kModRootKey = 77,
};
// 22050 Hz in 16.16.
inline constexpr uint32_t kModSampleRate = 0x56220000u;

// The extension after the name's last dot is MOD, in any case.
bool IsModFile(const char* name);

// The signature at 1080: 31 samples and their channel count, or 0 when the file has 15 samples
// (and 4 channels).
int16_t GetModChannelCount(const uint8_t signature[4]);

// Pitch 36 for period 1712 up to 107 for period 28, from the format's table for finetune 0; -1 for
// a period not in the table (the note becomes a rest).
int16_t PeriodToPitch(int32_t period);

// The importer: the module in the data file open for reading becomes the document's current part
// (the former one is removed) and the document a score file's. False, with the message, when the
// module is refused; the document is then unchanged.
bool ReadModFile(Document* doc);
