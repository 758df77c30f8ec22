// The instrument table of a part and the sound ids.
//
// A staff, an accompaniment track, a rhythm-pattern voice and the metronome name an instrument by its
// index in the part's table; an index stays valid until its instrument is deleted. Each slot is a
// record of its own, so a record never moves while the table grows: the sound driver of a playing
// staff keeps pointing at it.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// Texts: the question before changing an instrument in use ('STR#' 1000), and the names of the
// drum notes 27 to 87 of each kit (item note - 26 of the kit's list).
enum : int16_t {
    kInUseQuestion = 114,
    kStandardDrumNames = 1010,
    kBrushDrumNames = 1011,
    kOrchestraDrumNames = 1012,
    kEffectDrumNames = 1013,
    kFirstDrumNameNote = 26,
    kLastDrumNameNote = 87,
};
inline constexpr OrvoStringNeed kSinstrumStrings[] = {
    {1000, kInUseQuestion, kInUseQuestion},
    {kStandardDrumNames, 1, kLastDrumNameNote - kFirstDrumNameNote},
    {kBrushDrumNames, 1, kLastDrumNameNote - kFirstDrumNameNote},
    {kOrchestraDrumNames, 1, kLastDrumNameNote - kFirstDrumNameNote},
    {kEffectDrumNames, 1, kLastDrumNameNote - kFirstDrumNameNote},
};

struct Document;
struct SoundDriver;

enum : uint8_t {
    kOutputFm = 1,     // set by CMF import; nothing plays it
    kOutputMidi1 = 2,  // MIDI output ports 1 to 3: kinds 2 to 4 (port index = kind - 2)
    kOutputMidi2 = 3,
    kOutputMidi3 = 4,
    kOutputDigital = 6,
    kOutputOptional = 7,  // an optional synthesizer this system does not provide
};

enum : int16_t {
    kInstrumentSamples = 6,
    kMidiChannels = 16,
};

struct Instrument {
    int16_t slotIndex;
    int32_t useCount;      // staves bound to it during playback
    uint8_t allocated;
    uint8_t soundIdFlag;   // derive program, bank flag, bank and drum note from soundId when preparing
    uint8_t drum;          // one sound of a drum kit: plays its drum note whatever the staff's pitch
    int32_t soundId;       // see EncodeSoundId
    char name[80];
    uint8_t outputKind;
    int16_t transpose;     // semitones
    int16_t velocityOffset;
    int16_t velocityScale;  // sent velocity = scale x velocity / 127 + offset, within 0..127
    int16_t channel;       // 0..15
    uint8_t volumeOn;      // a controller switched off is never sent
    int16_t volume;
    uint8_t panOn;
    int16_t pan;
    uint8_t reverbOn;
    int16_t reverb;
    uint8_t chorusOn;
    int16_t chorus;
    int16_t hpValue;       // kept for the score file only
    int16_t program;
    uint8_t bankFlag;      // melodic sounds send bank select
    int16_t bank;
    int16_t drumNote;
    uint8_t adlibPatch[18];
    uint8_t waveTable[512];  // carried from old score files; nothing plays it
    uint8_t ownSamples;    // the samples belong to the document
    uint8_t samplesLoaded;
    int16_t fixedDrumPitch;
    int16_t exclusiveGroup;
    int16_t loopAfterRelease;
    int16_t decayRate;
    int16_t releaseRate;
    int16_t sampleIds[kInstrumentSamples];
    Handle rawSamples[kInstrumentSamples];        // owned
    Handle convertedSamples[kInstrumentSamples];  // owned; made for the output format
};

enum : int16_t { kInstrumentTableStep = 16 };

// --- The table ---

// Slot n of the part's table (allocated or not); null when n lies outside it.
Instrument* InstrumentSlot(const Part& part, int16_t n);
// Slot n when it holds an instrument, else null.
Instrument* GetAllocatedInstrument(PartHandle part, int16_t n);
// The first free slot, allocated with the defaults; the table is made (16 slots) or grown by 16 when
// needed. -1 (reported, the table unchanged) when it cannot grow.
int16_t NewInstrument(PartHandle part);
// Replaces the table by one of n free slots with the defaults; false (reported) when out of memory,
// leaving the part without a table.
bool AllocInstrumentTable(PartHandle part, int16_t n);
// Frees every sample of the instrument, marks the slot free and re-points its users at another
// instrument (-1 when none is left); the other instruments keep their slots.
void DeleteInstrument(PartHandle part, int16_t n);
// Deletes every instrument nothing uses, but never the last one; the number deleted.
int16_t DeleteUnusedInstruments(PartHandle part);
// Whether a staff, an accompaniment track, a pattern voice, the metronome or the spare index uses n.
bool IsInstrumentUsed(PartHandle part, int16_t n);
// True when nothing uses n or the user agrees to change it anyway.
bool ConfirmInstrumentChange(PartHandle part, int16_t n);
// The first allocated instrument other than except with this name (without regard to case); -1.
int16_t FindInstrumentByName(PartHandle part, const char* name, int16_t except);
// Copies the name into allocated slot n (cut to fit); internal error for any other slot.
void SetInstrumentName(PartHandle part, int16_t n, const char* name);
// The name in a shared buffer, overwritten by each call; "NON SPECIFIE" for a free or missing slot.
const char* GetInstrumentName(PartHandle part, int16_t n);
// The first allocated slot other than n; -1.
int16_t FindOtherInstrument(PartHandle part, int16_t n);
// Frees the samples of every instrument, then the table.
void DisposeInstrumentTable(PartHandle part);
// Forgets the table without freeing it (it was handed to another part).
void ClearInstrumentTable(PartHandle part);
// A table of the part's capacity holding copies of its instruments, every sample duplicated (the
// converted ones too when asked); null when the part has none or a copy fails (nothing is kept).
// Goes into a Part's instruments field, with the source's capacity and count.
Instrument** DuplicateInstrumentTable(PartHandle part, bool withConverted);
// dst := src with its own copies of the samples (converted ones only when asked) and no samples
// loaded. False (dst without samples) when a copy fails.
bool CopyInstrument(const Instrument* src, Instrument* dst, bool withConverted);
void ResetInstrumentUses(PartHandle part);
// The defaults of a fresh slot (the record is zeroed first).
void SetInstrumentDefaults(Instrument* instrument, int16_t slotIndex);
// Brings values from outside (a file, the scrap) into the ranges playback indexes with: the MIDI
// channel into 0..15.
void ClampInstrumentFields(Instrument* instrument);

// --- Binding to the sound drivers ---

// Binds the staff's driver for playing: the null driver for a tempo staff, else its instrument's
// driver. False (internal error) for a missing or free instrument or a kind nothing plays.
bool BindStaffInstrument(PartHandle part, PorteeHandle staff);
// Points the driver at the instrument and installs the driver its output kind needs.
bool BindInstrumentDriver(Instrument* instrument, SoundDriver* driver);
// Lets the staff's driver go; the last staff using an instrument calls the driver's release.
void ReleaseStaffDriver(PartHandle part, PorteeHandle staff);

// --- Sound ids ---
// Below 20000 a melodic sound: program x 100 + bank x 10 (the units digit is ignored).
// 20000 and above one sound of a drum kit: 20000 + (program / 8) x 1000 + drum note.

enum : int32_t { kDrumSoundIds = 20000 };

// Splits the sound id into program, bank flag, bank and drum note.
void DecodeInstrumentSoundId(Instrument* instrument);
// Builds the sound id from the fields, the drum flag choosing the form; stored and returned.
int32_t ComputeInstrumentSoundId(Instrument* instrument);
// The name of drum note `note` in the kit of `program`, in the shared text buffer (empty when the
// kit's list has no such entry).
const char* GetDrumSoundName(int16_t program, int16_t note);
// Gives the instrument the drum note and the drum flag; returns the drum sound's name (shared buffer).
const char* SetDrumNote(Instrument* instrument, int16_t note);
// Makes staff play one drum sound of source's kit: source's instrument is copied into staff's slot
// (without converted samples), given the drum note and the sound's name; staff becomes a drum staff.
bool SetupDrumSoundStaff(PorteeHandle staff, PorteeHandle source, int16_t note);

// --- Output kinds and samples ---

// wanted when it is usable (0; 2-4 with their MIDI device present; 6 with the wave output present);
// otherwise, and for -1: 6 with the wave output, else the first MIDI port present, else 6.
int16_t ChooseOutputKind(int16_t wanted);
// Every instrument of the document's parts that has neither own nor loaded samples takes them from
// the sample base and owns them from then on.
void EmbedDigitalSamples(Document* doc);
