/*
 * Turns wave formats into capability bits and result codes into texts for the error boxes, and
 * fetches the wave output and input from the current backend at each call.
 */
#include "host/audio.h"

#include "host/host.h"

namespace host {

uint32_t AudioFormatBit(const AudioFormat& f) {
    int rateRow;
    switch (f.rate) {
        case 11025: rateRow = 0; break;
        case 22050: rateRow = 1; break;
        case 44100: rateRow = 2; break;
        default: return 0;
    }
    if ((f.bits != 8 && f.bits != 16) || (f.channels != 1 && f.channels != 2)) return 0;
    // Each rate has four bits, within which 16-bit adds 2 and stereo adds 1: 44100 Hz, 16-bit
    // stereo gives 2*4 + 2 + 1 = 11, that is 0x800.
    return 1u << (rateRow * 4 + (f.bits == 16 ? 2 : 0) + (f.channels == 2 ? 1 : 0));
}

const AudioOut* CurrentAudioOut() { return Current().audioOut; }

const AudioIn* CurrentAudioIn() { return Current().audioIn; }

// The texts are string literals, so the caller may keep the pointer and must not free it.
const char* AudioErrorText(uint32_t code, bool input) {
    switch (code) {
        case kAudioNoError: return "no error";
        case kAudioErrFailed: return "the system refused";
        case kAudioErrBadDevice: return input ? "no such wave input device" : "no such wave output device";
        case kAudioErrAllocated: return input ? "the wave input is in use" : "the wave output is in use";
        case kAudioErrInvalidHandle: return input ? "the wave input is not open" : "the wave output is not open";
        case kAudioErrNoMemory: return "out of memory";
        case kAudioErrInvalidParam: return "invalid parameter";
        case kAudioErrBadFormat: return "the device does not take this format";
        default: return input ? "unknown wave input error" : "unknown wave output error";
    }
}

}  // namespace host
