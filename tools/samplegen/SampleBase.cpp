/*
 * Synthesizes instrument tones and drum sounds as 16-bit frames and packs them into a resource
 * file. SynthesizedBase and TinyBase build templates whose zones come from Tone and Drum;
 * WriteSampleBase turns them into resources through BaseResources, then writes the file and, if
 * asked, a configuration text naming it. Drums draw on one noise generator shared by the whole
 * process, so a drum's frames depend on which drums were made before it.
 */
#include "tools/samplegen/SampleBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "toolbox/memory/ByteStream.h"

namespace samplegen {
namespace {

constexpr char kCfgHeader[] = "Configuration_instruments_numerique_version_2_0_VOSTRA_FEVRIER_98";
constexpr ResType kTemplateType = 0x44474954;  // 'DGIT'
constexpr ResType kSampleType = 0x736F6E20;    // 'son '
constexpr uint32_t kRate = 22050;

// Equal temperament around key 69 at 440 Hz, with twelve keys to the doubling: key 60 gives 440 *
// 2^(-9/12), about 261.63 Hz.
double KeyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

enum class Wave { kSine, kSaw, kSquare, kOrgan, kBright };

// The phase counts cycles, not radians, and only its fraction matters, so callers may let it grow
// without limit. Every shape stays within -1 to 1: the organ's partials are divided by the sum of
// their weights, 1 + 0.5 + 0.25, and the bright mix has weights that add up to 1.
double WaveAt(Wave w, double phase) {
    const double x = phase - std::floor(phase);
    const double s = std::sin(2 * std::numbers::pi * x);
    switch (w) {
        case Wave::kSine: return s;
        case Wave::kSaw: return 2 * x - 1;
        case Wave::kSquare: return x < 0.5 ? 0.8 : -0.8;
        case Wave::kOrgan: return (s + 0.5 * std::sin(4 * std::numbers::pi * x) + 0.25 * std::sin(6 * std::numbers::pi * x)) / 1.75;
        case Wave::kBright: return 0.6 * s + 0.4 * (2 * x - 1);
    }
    return s;
}

// A tone at key that loops seamlessly: the loop holds a whole number of cycles, the frequency moved
// by the fraction of a cycle that rounding the loop's length would otherwise leave.
Zone Tone(Wave w, int root, int top, double attackSeconds, double amplitude) {
    const double hz = KeyHz(root);
    // About a tenth of a second of whole cycles, and at least one for very low keys. Key 60 gives
    // 26 cycles, a loop of 2191 frames (2191.3 rounded) and a tone of 26 * 22050 / 2191, about
    // 261.66 Hz.
    const int cycles = std::max(1, static_cast<int>(std::lround(0.1 * hz)));
    const auto loop = static_cast<int32_t>(std::lround(cycles * kRate / hz));
    const double exact = static_cast<double>(cycles) / loop;  // cycles per frame
    const auto attack = static_cast<int32_t>(attackSeconds * kRate);
    // The loop runs from the end of the attack to the end of the frames. Its end is one past the
    // last frame, where the phase is a whole number of cycles beyond the loop's start.
    Zone z{static_cast<uint8_t>(root), static_cast<uint8_t>(top), kRate, attack, attack + loop, {}};
    z.frames.resize(static_cast<size_t>(attack + loop));
    for (int32_t i = 0; i < attack + loop; i++) {
        // A linear rise over 4 ms, about 88 frames, starts the tone from silence. The attack must
        // last longer than this or the rise would run into the loop; the shortest one used here,
        // 0.01 s, is 220 frames.
        const double rise = std::min(1.0, i / (0.004 * kRate));
        // The level falls from 1.3 to 1.0 across the attack and meets the loop without a step.
        // Dividing by 1.3 below keeps the peak within the amplitude, so an amplitude of 0.7 loops
        // at about 0.54. The test also avoids a division by zero when there is no attack.
        const double swell = i < attack ? 1.0 + 0.3 * (1.0 - static_cast<double>(i) / attack) : 1.0;
        z.frames[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(amplitude * 32767 * rise * std::min(1.3, swell) / 1.3 * WaveAt(w, i * exact)));
    }
    return z;
}

// The fixed seed makes the same sequence of calls produce the same samples on each run.
uint32_t gNoise = 12345;
double Noise() {
    gNoise = gNoise * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so bits 8 to 23 are used. The
    // result lies from -1 up to, but not including, 1.
    return static_cast<double>((gNoise >> 8) & 0xFFFF) / 32768.0 - 1.0;
}

// A drum: a falling sine (kick, toms), noise (snare, cymbals, hats), or both, decaying out; no loop.
Zone Drum(int note, double seconds, double startHz, double endHz, double noise, double decay) {
    const auto n = static_cast<int32_t>(seconds * kRate);
    Zone z{static_cast<uint8_t>(note), 0, kRate, 0, 0, std::vector<int16_t>(static_cast<size_t>(n))};
    double phase = 0, lowpass = 0;
    for (int32_t i = 0; i < n; i++) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch closes in on endHz with a time constant of 1/30 s: a fall from 180 to 55 Hz
        // has reached about 101 Hz after 33 ms.
        const double hz = endHz + (startHz - endHz) * std::exp(-t * 30);
        // The phase is summed frame by frame because the frequency keeps changing; multiplying the
        // current frequency by the time would give the wrong pitch.
        phase += hz / kRate;
        const double env = std::exp(-t * decay);
        // Drawn even when the noise share is 0, so each drum advances the generator by its full
        // frame count.
        const double r = Noise();
        // A one-pole low-pass filter; subtracting its output from the input leaves the highs.
        lowpass += 0.5 * (r - lowpass);
        const double hiss = noise > 0.7 ? r - lowpass : r;  // cymbals and hats keep only the highs
        const double v = (1 - noise) * std::sin(2 * std::numbers::pi * phase) + noise * hiss;
        z.frames[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(std::clamp(v * env * 0.8, -1.0, 1.0) * 32767));
    }
    return z;
}

void PutHeader(OrvoWriter* w, const Zone& z, int32_t frames) {
    w->s16(0);  // plain, stored big-endian
    w->s16(16);
    // The rate is stored as 16.16 fixed point, so it must stay below 65536: 22050 becomes
    // 0x56220000.
    w->u32(z.rate << 16);
    w->u8(z.rootKey);
    w->u8(z.topKey);
    w->s32(z.loopStart);
    w->s32(z.loopEnd);
    w->s32(frames);
}

}  // namespace

// The frame count in the header leaves out the spare value at the end. With the 22-byte header, n
// frames take 22 + 2n + 2 bytes.
std::vector<uint8_t> SampleResourceData(const Zone& z) {
    OrvoWriter w;
    PutHeader(&w, z, static_cast<int32_t>(z.frames.size()));
    for (int16_t f : z.frames) w.s16(f);
    w.s16(0);  // the spare bytes interpolation reads after the last frame
    return w.bytes();
}

// Sample ids run on from firstSampleId across all templates. Starting at 100, a first template
// with two zones lists 100, 101 and four times -1, and the next one starts at 102.
std::vector<OrvoResource> BaseResources(const std::vector<Template>& templates, int16_t firstSampleId) {
    std::vector<OrvoResource> out;
    int16_t next = firstSampleId;
    for (const Template& t : templates) {
        OrvoWriter w;
        w.s16(t.fixedDrumPitch);
        w.s16(t.exclusiveGroup);
        w.s16(t.loopAfterRelease);
        w.s16(t.decayRate);
        w.s16(t.releaseRate);
        // Held back until the template is complete, so that each template precedes its own samples
        // in the output.
        std::vector<OrvoResource> samples;
        // The record always has six sample slots, which fixes its size at 22 bytes. Zones past the
        // sixth are not written.
        for (size_t i = 0; i < 6; i++) {
            if (i >= t.zones.size()) {
                w.s16(-1);
                continue;
            }
            w.s16(next);
            OrvoResource s;
            s.type = kSampleType;
            s.id = next++;
            s.data = SampleResourceData(t.zones[i]);
            samples.push_back(std::move(s));
        }
        OrvoResource r;
        r.type = kTemplateType;
        r.id = t.id;
        r.data = w.bytes();
        out.push_back(std::move(r));
        for (OrvoResource& s : samples) out.push_back(std::move(s));
    }
    return out;
}

std::vector<Template> SynthesizedBase() {
    struct Family {
        int16_t id;
        Wave wave;
        int16_t decay, release;
        double attack, amplitude;
    };
    // One sound per family of sixteen programs: piano, chromatic percussion, organ, guitar, bass,
    // strings, ensemble, brass, reed, pipe, lead, pad, effects, ethnic, percussive, sound effects.
    const Family families[] = {
        {0, Wave::kBright, 25, 120, 0.03, 0.7},     {800, Wave::kSine, 60, 120, 0.02, 0.7},
        {1600, Wave::kOrgan, 0, 200, 0.01, 0.6},    {2400, Wave::kSaw, 40, 150, 0.02, 0.55},
        {3200, Wave::kSine, 20, 150, 0.02, 0.8},    {4000, Wave::kSaw, 0, 80, 0.08, 0.5},
        {4800, Wave::kOrgan, 0, 60, 0.1, 0.5},      {5600, Wave::kSquare, 0, 150, 0.04, 0.45},
        {6400, Wave::kSquare, 0, 160, 0.03, 0.45},  {7200, Wave::kSine, 0, 140, 0.05, 0.6},
        {8000, Wave::kSquare, 0, 200, 0.01, 0.4},   {8800, Wave::kOrgan, 0, 40, 0.2, 0.5},
        {9600, Wave::kBright, 15, 60, 0.05, 0.5},   {10400, Wave::kSaw, 50, 150, 0.01, 0.5},
        {11200, Wave::kSine, 120, 200, 0.01, 0.7},  {12000, Wave::kSaw, 80, 200, 0.02, 0.4},
    };
    std::vector<Template> out;
    for (const Family& f : families) {
        const bool bass = f.id == 3200;
        Template t{f.id, 60, 0, 0, f.decay, f.release, {}};
        // Two zones split the keyboard, the lower one ending just below middle C, or an octave
        // lower for the bass. The second has 0 in place of a top key.
        t.zones.push_back(Tone(f.wave, bass ? 36 : 48, bass ? 47 : 59, f.attack, f.amplitude));
        t.zones.push_back(Tone(f.wave, bass ? 48 : 72, 0, f.attack, f.amplitude));
        out.push_back(std::move(t));
    }
    struct DrumSound {
        int note;
        double seconds, startHz, endHz, noise, decay;
        int16_t group;
    };
    // Row order affects the sound: adding, moving or lengthening a row shifts the noise that later
    // drums receive. Notes 42, 44 and 46 share group 1; the rest have 0.
    const DrumSound drums[] = {
        {33, 0.05, 2000, 2000, 0.3, 80, 0},  // click
        {34, 0.4, 1760, 1760, 0.0, 8, 0},    // bell
        {35, 0.4, 150, 50, 0.05, 9, 0},      {36, 0.35, 180, 55, 0.08, 10, 0},
        {37, 0.08, 900, 600, 0.5, 40, 0},    {38, 0.25, 330, 180, 0.6, 16, 0},
        {39, 0.2, 1000, 800, 0.85, 20, 0},   {40, 0.25, 300, 170, 0.7, 15, 0},
        {41, 0.4, 110, 80, 0.1, 8, 0},       {42, 0.08, 8000, 8000, 0.95, 45, 1},
        {43, 0.4, 140, 100, 0.1, 8, 0},      {44, 0.1, 8000, 8000, 0.95, 35, 1},
        {45, 0.35, 170, 120, 0.1, 9, 0},     {46, 0.5, 8000, 8000, 0.95, 6, 1},
        {47, 0.35, 200, 150, 0.1, 9, 0},     {48, 0.3, 240, 180, 0.1, 10, 0},
        {49, 1.2, 6000, 6000, 0.95, 2.5, 0}, {50, 0.3, 280, 210, 0.1, 10, 0},
        {51, 0.9, 5000, 5000, 0.9, 3, 0},    {56, 0.3, 800, 800, 0.2, 12, 0},
    };
    for (const DrumSound& d : drums) {
        Template t{static_cast<int16_t>(20000 + d.note), static_cast<int16_t>(d.note), d.group, 0, 0, 0, {}};
        t.zones.push_back(Drum(d.note, d.seconds, d.startHz, d.endHz, d.noise, d.decay));
        out.push_back(std::move(t));
    }
    return out;
}

// A small set with the same structure: three two-zone tone templates and two short drums, eight
// samples in all.
std::vector<Template> TinyBase() {
    std::vector<Template> out;
    for (int16_t id : {int16_t{0}, int16_t{1100}, int16_t{1200}}) {
        Template t{id, 60, 0, 0, 10, 100, {}};
        t.zones.push_back(Tone(Wave::kSine, 60, 71, 0.01, 0.5));
        t.zones.push_back(Tone(Wave::kSaw, 84, 0, 0.01, 0.5));
        out.push_back(std::move(t));
    }
    for (int16_t id : {int16_t{20038}, int16_t{22036}}) {
        // The note is the id's last three digits: 20038 gives 38 and 22036 gives 36.
        Template t{id, static_cast<int16_t>(id % 1000), 0, 0, 0, 0, {}};
        t.zones.push_back(Drum(id % 1000, 0.05, 200, 100, 0.5, 30));
        out.push_back(std::move(t));
    }
    return out;
}

// The header line, the number of names, then one name a line, each line ended by a newline.
std::string DigitCfgText(const std::vector<std::string>& names) {
    std::string text = std::string(kCfgHeader) + "\n" + std::to_string(names.size()) + "\n";
    for (const std::string& n : names) text += n + "\n";
    return text;
}

bool WriteSampleBase(const std::vector<Template>& templates, const std::string& resPath, const std::string& cfgPath,
                     std::string* error) {
    std::vector<uint8_t> file;
    // The whole file is built in memory first, so a failure here leaves files on disk untouched.
    if (!OrvoWriteResFile(BaseResources(templates), &file, error)) return false;
    auto write = [&](const std::string& path, const void* data, size_t size) {
        FILE* f = std::fopen(path.c_str(), "wb");
        const bool ok = f && std::fwrite(data, 1, size, f) == size;
        if (f && std::fclose(f) != 0) return false;
        if (!ok && error) *error = "cannot write " + path;
        return ok;
    };
    if (!write(resPath, file.data(), file.size())) return false;
    if (cfgPath.empty()) return true;
    // Only the file name goes into the configuration. Without a slash the search returns npos, and
    // adding 1 wraps it to 0, which keeps the whole path.
    const std::string base = resPath.substr(resPath.find_last_of('/') + 1);
    const std::string cfg = DigitCfgText({base});
    return write(cfgPath, cfg.data(), cfg.size());
}

}  // namespace samplegen
