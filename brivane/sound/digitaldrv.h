// The digital instrument driver and the sample base: an instrument sounds through the program's
// own sample synthesizer (waveout.h), with samples of its own or from the sample base, resource
// files in the GMDigit folder listed in Digit.cfg.
#pragma once

#include <cstdint>

#include "toolbox/MacTypes.h"

struct Instrument;
struct NoteEvent;
struct SoundDriver;
struct Voice;

// The first word of Digit.cfg.
inline constexpr char kDigitCfgHeader[] = "Configuration_instruments_numerique_version_2_0_VOSTRA_FEVRIER_98";
inline constexpr char kDigitCfgName[] = "Digit.cfg";
enum : int16_t {
    kMaxSampleBaseNames = 31,
    kSampleBaseNameMax = 79,  // longer words are no file name of the base
};
inline constexpr ResType kTemplateType = 0x44474954;  // 'DGIT'
inline constexpr ResType kSampleType = 0x736F6E20;    // 'son '
enum : int32_t { kTemplateSize = 22 };

// Fills the driver's slots with the digital operations; false when the digital output cannot open.
bool InstallDigitalDriver(SoundDriver* driver);
// Fills the instrument's digital fields and raw samples from the sample base.
bool LoadDigitalInstrument(Instrument* instrument);
bool LoadDigitalTemplate(int16_t id, Instrument* instrument);
// The nearest sound id at or below wanted that the base holds (for drums the same note in a lower
// kit first); 0 when none.
int32_t FindNearestInstrumentId(int32_t wanted);
// Reads the list of sample-base files in folder (only "GMDigit\\" is known) and opens the first
// that opens; false when the list is missing.
bool ReadDigitCfg(const char* folder, const char* fileName);
// The open sample base's resource file; -1 when none.
int16_t GetSampleBaseFile();
// Tests: forgets Digit.cfg and closes the base, so the next loading reads them again.
void ResetSampleBase();
// Tests and fuzzing: an open resource file serves as the base, as if Digit.cfg had named it.
void UseSampleBaseFile(int16_t refNum);

// A 'son ' resource's data (big-endian header, then the frames and two spare bytes) as a sample
// handle in native order; null when the header does not fit its data.
Handle ReadSampleResource(const uint8_t* data, int32_t size);

// The 16.16 pitch ratios: entry 128 + note - root key.
void BuildPitchTable();
void FreePitchTable();
uint32_t PitchRatio(int16_t index);

// Among the voices in use, the one a new note of the instrument takes; null when every voice
// started at this very clock. The caller holds the mixer lock.
Voice* FindVoice(const Instrument* instrument, int32_t now);
void DigitalNoteOn(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event, int32_t length);

// Disposes of the six raw and the six converted samples; samples loaded := 0.
void FreeInstrumentSamples(Instrument* instrument);
// Gives copy its own duplicates of source's raw samples (and converted ones when asked; otherwise
// copy has none). False when one cannot be made: copy then holds no sample.
bool DuplicateInstrumentSamples(const Instrument* source, Instrument* copy, bool withConverted);
