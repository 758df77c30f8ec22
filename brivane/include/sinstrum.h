// The instrument table of a part: a plain pointer block of instrumentCapacity records whose slots
// never move, so an index stays valid until its instrument is deleted.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

enum : uint8_t {
    kOutputMidi1 = 2,  // MIDI output ports 1 to 3: kinds 2 to 4
    kOutputMidi2 = 3,
    kOutputMidi3 = 4,
    kOutputDigital = 6,
    kOutputOptional = 7,  // an optional synthesizer this system does not provide
};

struct Instrument {
    int16_t slotIndex;
    int32_t useCount;      // staves bound to it during playback
    uint8_t allocated;
    uint8_t soundIdFlag;   // derive the MIDI fields from soundId when preparing
    uint8_t drum;          // one sound of a drum kit
    int32_t soundId;       // program x 100 + bank x 10, or 20000 + kit x 1000 + drum note
    char name[80];
    uint8_t outputKind;
    int16_t transpose;
    int16_t velocityOffset;
    int16_t velocityScale;
    int16_t channel;
    uint8_t volumeOn;
    int16_t volume;
    uint8_t panOn;
    int16_t pan;
    uint8_t reverbOn;
    int16_t reverb;
    uint8_t chorusOn;
    int16_t chorus;
    int16_t hpValue;
    int16_t program;
    uint8_t bankFlag;
    int16_t bank;
    int16_t drumNote;
    uint8_t adlibPatch[18];
    uint8_t waveTable[512];
    uint8_t ownSamples;
    uint8_t samplesLoaded;
    int16_t fixedDrumPitch;
    int16_t exclusiveGroup;
    int16_t loopAfterRelease;
    int16_t decayRate;
    int16_t releaseRate;
    int16_t sampleIds[6];
    Handle rawSamples[6];        // owned
    Handle convertedSamples[6];  // owned; made for the output format
};

enum : int16_t { kInstrumentTableStep = 16 };

// The first free slot, allocated with the defaults; the table is made or grown by 16 slots when
// needed. -1 (reported) when it cannot grow.
int16_t NewInstrument(PartHandle part);
// Copies the name into allocated slot n (cut to fit).
void SetInstrumentName(PartHandle part, int16_t n, const char* name);
// Frees the samples of every instrument, then the table.
void DisposeInstrumentTable(PartHandle part);
// Forgets the table without freeing it (it was handed to another part).
void ClearInstrumentTable(PartHandle part);
// A copy of the part's table with every sample duplicated (the converted ones too when asked);
// null when the part has none or a copy fails.
Instrument* DuplicateInstrumentTable(PartHandle part, bool withConverted);
