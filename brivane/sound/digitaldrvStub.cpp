// Stands in for the digital driver until it is built: there is no sample base and no wave output, so
// a digital staff binds to operations that sound nothing. Freeing and copying samples are complete.
#include "digitaldrv.h"

#include "services.h"
#include "sinstrum.h"
#include "sounddrv.h"

namespace {

bool SilentPrepare(int16_t, SoundDriver*, const NoteEvent*, int16_t) { return true; }
void SilentNoteOn(int16_t, SoundDriver*, const NoteEvent*, int32_t) {}
void SilentNoteOff(int16_t, SoundDriver*, const NoteEvent*) {}
bool SilentReady(int16_t, SoundDriver*) { return true; }
bool SilentRelease(int16_t, SoundDriver*) { return true; }

}  // namespace

bool InstallDigitalDriver(SoundDriver* driver) {
    InstallDriverSlots(driver, SilentPrepare, SilentNoteOn, SilentNoteOff, SilentReady, SilentRelease);
    return true;
}

bool LoadDigitalInstrument(Instrument*) { return false; }

void FreeInstrumentSamples(Instrument* instrument) {
    for (int i = 0; i < kInstrumentSamples; i++) {
        DisposeHandleAndClear(&instrument->rawSamples[i]);
        DisposeHandleAndClear(&instrument->convertedSamples[i]);
    }
    instrument->samplesLoaded = 0;
}

bool DuplicateInstrumentSamples(const Instrument* source, Instrument* copy, bool withConverted) {
    for (int i = 0; i < kInstrumentSamples; i++) copy->rawSamples[i] = copy->convertedSamples[i] = nullptr;
    for (int i = 0; i < kInstrumentSamples; i++) {
        copy->rawSamples[i] = DuplicateHandle(source->rawSamples[i]);
        bool ok = !source->rawSamples[i] || copy->rawSamples[i];
        if (ok && withConverted) {
            copy->convertedSamples[i] = DuplicateHandle(source->convertedSamples[i]);
            ok = !source->convertedSamples[i] || copy->convertedSamples[i];
        }
        if (!ok) {
            FreeInstrumentSamples(copy);
            return false;
        }
    }
    return true;
}
