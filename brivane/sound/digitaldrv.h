// The digital instrument driver and the sample base: what the instrument table and the binding of
// staves ask of them.
#pragma once

struct Instrument;
struct SoundDriver;

// Fills the driver's slots with the digital operations; false when the digital output cannot open.
bool InstallDigitalDriver(SoundDriver* driver);
// Fills the instrument's digital fields and raw samples from the sample base.
bool LoadDigitalInstrument(Instrument* instrument);
// Disposes of the six raw and the six converted samples; samples loaded := 0.
void FreeInstrumentSamples(Instrument* instrument);
// Gives copy its own duplicates of source's raw samples (and converted ones when asked; otherwise
// copy has none). False when one cannot be made: copy then holds no sample.
bool DuplicateInstrumentSamples(const Instrument* source, Instrument* copy, bool withConverted);
