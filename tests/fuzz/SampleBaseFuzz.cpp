// The sample base's reader on any bytes: a 'DGIT' template and up to six 'son ' samples (ids 1000
// to 1005) in a resource file made in memory, loaded as an instrument, converted for 16-bit and
// 8-bit output, played for a few slices, packed and unpacked, and searched for loop points.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "digitaldrv.h"
#include "host/headless/headless.h"
#include "playbackhooks.h"
#include "score.h"
#include "scvtdgit.h"
#include "sinstrum.h"
#include "sounddrv.h"
#include "soundsettings.h"
#include "toolbox/resources/Resources.h"
#include "waveout.h"

namespace {

// Builds a small sample base from the input and takes it through the digital driver, once per
// output depth. The first part of the input becomes the template and the following ones the
// samples; they are written as a resource file into a buffer, which is opened as a stream. Each
// pass sets the output, installs and prepares the driver, plays and releases, and the 16-bit pass
// then hands the raw samples to Exercise before they are freed.
void Exercise(Handle sample) {
    // Packs with half rate, delta and both together; either call may return null, and each handle
    // it did return is disposed of here.
    for (int16_t flags : {int16_t{kSampleHalfRate}, int16_t{kSampleDelta}, int16_t{kSampleHalfRate | kSampleDelta}}) {
        Handle packed = CvtBuffDugit(sample, 16, 22050u << 16, flags);
        Handle back = packed ? UnpackSample(packed) : nullptr;
        if (back) DisposeHandle(back);
        if (packed) DisposeHandle(packed);
    }
    int32_t ls, le;
    int16_t a, b;
    Handle plain = UnpackSample(sample);
    if (plain) {
        SampleHeader h{};
        GetSampleHeader(plain, &h);
        // Bounds the search: a sample of 10000 frames is searched up to 4000, one of 300 up to
        // 300.
        FindLoopPoints(plain, 0, std::min(h.frameCount, 4000), &ls, &le, &a, &b);
        DisposeHandle(plain);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    (void)quiet;
    OrvoReader in(data, size);
    std::vector<OrvoResource> resources;
    resources.push_back(fuzzinput::Res(kTemplateType, 0, fuzzinput::Part(in)));
    // Stops when the input runs out, so a short input gives fewer than six samples.
    for (int16_t i = 0; i < 6 && in.remaining() > 0; i++)
        resources.push_back(fuzzinput::Res(kSampleType, static_cast<int16_t>(1000 + i), fuzzinput::Part(in)));
    std::vector<uint8_t> file;
    std::string error;
    if (!OrvoWriteResFile(resources, &file, &error)) return 0;
    // The stream reads straight from file, which therefore has to outlive its use below.
    FILE* stream = fmemopen(file.data(), file.size(), "rb");
    const int16_t ref = stream ? OrvoOpenResStream(stream, "FUZZ.RSR") : -1;
    if (ref <= 0) return 0;
    UseSampleBaseFile(ref);
    for (int16_t bits : {int16_t{16}, int16_t{8}}) {
        SetDigitalOutputSettings(DigitalOutputSettings{22050u << 16, bits, 1, 127, 4, 1, 0});
        Instrument in{};
        SetInstrumentDefaults(&in, 0);
        in.outputKind = kOutputDigital;
        in.velocityScale = 127;
        SoundDriver driver{};
        InstallDriverSlots(&driver, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (InstallDigitalDriver(&driver)) {
            driver.instrument = &in;
            if (driver.prepare(0, &driver, nullptr, 0)) {
                static const NoteEvent notes[] = {{0, 127, 0, 0, 96, 100}, {60, 90, 0, 0, 96, 100}, {127, 127, 0, 0, 96, 100}};
                for (const NoteEvent& n : notes) driver.noteOn(0, &driver, &n, 0);
                std::vector<uint8_t> out(4 * 441);
                const MixRoutine mix = SelectMixRoutine();
                for (int slice = 0; slice < 8; slice++) {
                    MixerLock lock;
                    // Four slices are mixed before the middle note is let go and four after; the
                    // other two get no noteOff.
                    if (slice == 4) driver.noteOff(0, &driver, &notes[1]);
                    for (int16_t v = 0; v < VoicesInUse(); v++) {
                        UpdateEnvelope(GetVoice(v));
                        // The state is tested after the envelope update, so a voice that the
                        // update frees is not mixed.
                        if (GetVoice(v)->state != kVoiceFree) mix(GetVoice(v), out.data(), static_cast<int32_t>(out.size()));
                    }
                }
                driver.release(0, &driver);
            }
        }
        if (bits == 16)
            for (Handle raw : in.rawSamples)
                if (raw) Exercise(raw);
        FreeInstrumentSamples(&in);
        CloseDigitalOutput();
    }
    ResetSampleBase();
    return 0;
}
