// Every count, offset and index of the file is checked against what the file holds before it is
// used; a damaged part leaves its sound out rather than the whole base.
#include "tools/samplegen/SoundFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "toolbox/memory/ByteStream.h"

namespace samplegen {
namespace {

// Generators of the SoundFont 2 specification that the base uses.
enum : uint16_t {
    // The two times are signed timecents, while the sustain is centibels of attenuation below the
    // peak, so a larger amount means a quieter sound.
    kGenDecayVolEnv = 36,
    kGenSustainVolEnv = 37,
    kGenReleaseVolEnv = 38,
    kGenInstrument = 41,
    kGenKeyRange = 43,
    kGenSampleId = 53,
    kGenSampleModes = 54,
    kGenExclusiveClass = 57,
    kGenRootKey = 58,
};

constexpr uint32_t kTargetRate = 22050;
constexpr double kMaxSeconds = 0.8;       // of each sample, past its loop when it has one
constexpr size_t kBaseBudget = 15 << 20;  // the resource file's data area holds 16 MB at most

// A null error is allowed, and the result is always false so that a failed check can return this
// call directly.
bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

// A view into the caller's bytes, not a copy, so those bytes must outlive it. Looking up an absent
// chunk in the map gives the null, zero-sized default.
struct Chunk {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The sub-chunks of a LIST or RIFF body by their four-character ids.
std::map<std::string, Chunk> SubChunks(const uint8_t* p, size_t size) {
    std::map<std::string, Chunk> out;
    OrvoReader r(p, size);
    while (r.has(8)) {
        char id[5] = {};
        r.bytes(id, 4);
        const uint32_t n = r.u32le();
        // A chunk claiming more than is left ends the walk; the chunks found before it are kept.
        if (n > r.remaining()) break;
        const uint8_t* body = r.take(n);
        std::string key(id, 4);
        if (key == "LIST" && n >= 4) {
            // A list is filed under its list type with the body starting after it, so ParseFont
            // can look up "pdta" directly and pass its body through this function again.
            key = std::string(reinterpret_cast<const char*>(body), 4);
            out[key] = Chunk{body + 4, n - 4};
        } else {
            out[key] = Chunk{body, n};
        }
        // Chunks start at even offsets: an odd-sized one is followed by a pad byte that its size
        // does not count.
        if (n % 2) r.skip(1);
    }
    return out;
}

// The amount is kept raw because its meaning depends on oper: a signed number, an index, flags or
// a pair of key bytes.
struct Gen {
    uint16_t oper;
    uint16_t amount;
};
struct Bag {
    uint16_t gen;
};
// The positions, loop points included, count frames from the start of the smpl data, not from the
// sample's own start.
struct SampleHeaderRec {
    uint32_t start, end, loopStart, loopEnd, rate;
    uint8_t pitch;
    uint16_t type;
};
struct Preset {
    uint16_t preset, bank, bag;
};

// The lists link by index: preset to pbags to pgens, whose instrument generator leads to instBags,
// then ibags, igens and samples. A preset, bag or instrument ends where the next one begins, so
// the last entry of those lists only closes the one before it.
struct Font {
    std::vector<Preset> presets;
    std::vector<Bag> pbags, ibags;
    std::vector<Gen> pgens, igens;
    std::vector<uint16_t> instBags;
    std::vector<SampleHeaderRec> samples;
    const uint8_t* smpl = nullptr;
    size_t smplFrames = 0;
};

template <typename T, typename F>
std::vector<T> Records(const Chunk& c, size_t recordSize, F read) {
    std::vector<T> out;
    if (!c.data || recordSize == 0) return out;
    OrvoReader r(c.data, c.size);
    for (size_t i = 0; i < c.size / recordSize; i++) {
        // Seeking to each record lets read stop before the record's end, as the phdr and bag
        // readers do. A partial record at the end is left out by the division above.
        r.seek(i * recordSize);
        out.push_back(read(r));
    }
    return out;
}

bool ParseFont(const std::vector<uint8_t>& bytes, Font* f, std::string* error) {
    OrvoReader r(bytes.data(), bytes.size());
    char riff[4], kind[4];
    if (!r.bytes(riff, 4) || std::memcmp(riff, "RIFF", 4) != 0) return Fail(error, "not a RIFF file");
    const uint32_t size = r.u32le();
    if (!r.bytes(kind, 4) || std::memcmp(kind, "sfbk", 4) != 0) return Fail(error, "not a SoundFont");
    // The RIFF size includes the four bytes of the kind already read. Capping it at what remains
    // lets a file cut short still give its complete chunks.
    const size_t body = std::min<size_t>(size >= 4 ? size - 4 : 0, r.remaining());
    auto top = SubChunks(bytes.data() + r.pos(), body);
    auto sdta = SubChunks(top["sdta"].data, top["sdta"].size);
    auto pdta = SubChunks(top["pdta"].data, top["pdta"].size);
    // This points into bytes, so the font can be used only while that vector lives unchanged.
    f->smpl = sdta["smpl"].data;
    f->smplFrames = sdta["smpl"].size / 2;
    f->presets = Records<Preset>(pdta["phdr"], 38, [](OrvoReader& r) {
        r.skip(20);
        Preset p{};
        p.preset = r.u16le();
        p.bank = r.u16le();
        p.bag = r.u16le();
        return p;
    });
    auto bag = [](OrvoReader& r) { return Bag{r.u16le()}; };
    auto gen = [](OrvoReader& r) {
        Gen g{};
        g.oper = r.u16le();
        g.amount = r.u16le();
        return g;
    };
    f->pbags = Records<Bag>(pdta["pbag"], 4, bag);
    f->ibags = Records<Bag>(pdta["ibag"], 4, bag);
    f->pgens = Records<Gen>(pdta["pgen"], 4, gen);
    f->igens = Records<Gen>(pdta["igen"], 4, gen);
    f->instBags = Records<uint16_t>(pdta["inst"], 22, [](OrvoReader& r) {
        r.skip(20);
        return r.u16le();
    });
    f->samples = Records<SampleHeaderRec>(pdta["shdr"], 46, [](OrvoReader& r) {
        r.skip(20);
        SampleHeaderRec s{};
        s.start = r.u32le();
        s.end = r.u32le();
        s.loopStart = r.u32le();
        s.loopEnd = r.u32le();
        s.rate = r.u32le();
        s.pitch = r.u8();
        // Passes over the pitch correction byte and the two-byte link to the other stereo half.
        r.skip(3);
        s.type = r.u16le();
        return s;
    });
    if (!f->smpl || f->presets.empty() || f->samples.empty()) return Fail(error, "no samples or presets");
    return true;
}

// The generators of zone z of a bag list (bags z to z + 1 bound the generators).
std::vector<Gen> ZoneGens(const std::vector<Bag>& bags, const std::vector<Gen>& gens, size_t z) {
    if (z + 1 >= bags.size()) return {};
    // The end is capped at the generator list, and a range that is empty or runs backwards gives
    // no generators.
    const size_t from = bags[z].gen, to = std::min<size_t>(bags[z + 1].gen, gens.size());
    if (from >= to) return {};
    return {gens.begin() + static_cast<ptrdiff_t>(from), gens.begin() + static_cast<ptrdiff_t>(to)};
}

// The first match wins. Without a match amount keeps its old value, so callers must test the
// result before using it.
bool Find(const std::vector<Gen>& gens, uint16_t oper, uint16_t* amount) {
    for (const Gen& g : gens)
        if (g.oper == oper) {
            *amount = g.amount;
            return true;
        }
    return false;
}

// The slice a rate loses each 5 ms so that the envelope runs out in `seconds`.
int16_t RateForSeconds(double seconds) {
    const double slices = std::max(seconds, 0.05) / 0.005;
    // For 0.2 s there are 40 slices: 32767 / 40 * 1.25 gives 1023. Times under 0.05 s count as
    // 0.05 s, and the lower clamp keeps a very long time from giving a rate of 0.
    return static_cast<int16_t>(std::clamp(32767.0 / slices * 250.0 / 200.0, 1.0, 32767.0));
}

// Each 1200 timecents doubles the time: 0 is 1 s and -1200 is 0.5 s.
double TimecentsToSeconds(uint16_t amount) { return std::pow(2.0, static_cast<int16_t>(amount) / 1200.0); }

struct InstZone {
    uint8_t lo = 0, hi = 127;
    uint16_t sample = 0;
    int root = -1;
    bool loop = false;
    std::vector<Gen> gens;
};

std::vector<InstZone> InstrumentZones(const Font& f, uint16_t instrument) {
    std::vector<InstZone> out;
    if (instrument + 1u >= f.instBags.size()) return out;
    for (size_t z = f.instBags[instrument]; z < f.instBags[instrument + 1u] && z < f.ibags.size(); z++) {
        InstZone iz;
        iz.gens = ZoneGens(f.ibags, f.igens, z);
        uint16_t a = 0;
        if (!Find(iz.gens, kGenSampleId, &a) || a >= f.samples.size()) continue;  // a global zone
        iz.sample = a;
        // The low byte is the lowest key and the high byte the highest: 0x3C24 covers keys 36 to
        // 60. Without this generator the zone covers 0 to 127.
        if (Find(iz.gens, kGenKeyRange, &a)) iz.lo = static_cast<uint8_t>(a & 0xFF), iz.hi = static_cast<uint8_t>(a >> 8);
        // An amount above 127 means no override; root stays -1 and MakeZone takes the sample's own
        // pitch.
        if (Find(iz.gens, kGenRootKey, &a) && a <= 127) iz.root = a;
        // Bit 0 is set in both looping modes, 1 and 3.
        if (Find(iz.gens, kGenSampleModes, &a)) iz.loop = (a & 1) != 0;
        // Left or mono halves only: the base is mono.
        if (f.samples[iz.sample].type & 2) continue;
        out.push_back(iz);
    }
    return out;
}

// The instrument of the preset's first zone that names one.
bool PresetInstrument(const Font& f, size_t preset, uint16_t* instrument) {
    if (preset + 1 >= f.presets.size()) return false;
    for (size_t z = f.presets[preset].bag; z < f.presets[preset + 1].bag && z < f.pbags.size(); z++)
        if (Find(ZoneGens(f.pbags, f.pgens, z), kGenInstrument, instrument)) return true;
    return false;
}

// The zone's sample at 22050 Hz at most, cut after its loop or at the longest length kept.
bool MakeZone(const Font& f, const InstZone& iz, uint8_t top, Zone* out) {
    const SampleHeaderRec& s = f.samples[iz.sample];
    // The frame reads below rely on this range check to stay inside the smpl data.
    if (s.end <= s.start || s.end > f.smplFrames || s.rate < 1000 || s.rate > 192000) return false;
    // Rates above 33075 Hz are halved by averaging pairs of frames: 44100 becomes 22050, while
    // 32000 is kept.
    const int factor = s.rate > kTargetRate * 3 / 2 ? 2 : 1;
    bool loop = iz.loop && s.loopStart >= s.start && s.loopEnd <= s.end && s.loopEnd > s.loopStart + 8;
    uint32_t frames = s.end - s.start;
    const auto longest = static_cast<uint32_t>(kMaxSeconds * s.rate);
    // Frames after the loop end are dropped, so the loop always ends on the last frame kept.
    if (loop) frames = s.loopEnd - s.start;
    if (frames > longest) {
        // At 44100 Hz longest is 35280 frames. A loop ending by frame 70560 is kept whole, since
        // cutting it would break it; a later one is given up and the sample cut to 0.8 s.
        if (loop && s.loopEnd - s.start > longest * 2) loop = false;
        if (!loop) frames = longest;
    }
    out->rootKey = static_cast<uint8_t>(iz.root >= 0 ? iz.root : std::min<int>(s.pitch, 127));
    out->topKey = top;
    out->rate = s.rate / factor;
    out->frames.clear();
    // With a factor of 2, an odd last frame has no partner and is dropped.
    for (uint32_t i = 0; i + factor <= frames; i += factor) {
        int32_t sum = 0;
        for (int k = 0; k < factor; k++) {
            const uint8_t* p = f.smpl + 2 * static_cast<size_t>(s.start + i + k);
            sum += static_cast<int16_t>(p[0] | p[1] << 8);
        }
        out->frames.push_back(static_cast<int16_t>(sum / factor));
    }
    const auto n = static_cast<int32_t>(out->frames.size());
    // Equal loop points mean no loop; they are replaced below only when the loop survived the
    // length limit.
    out->loopStart = out->loopEnd = n;
    if (loop) {
        // Loop points become relative to the sample and scale with the rate: start 1000, loop 3000
        // to 5000, halved, gives 2000 frames looping from 1000.
        out->loopStart = std::min(n, static_cast<int32_t>((s.loopStart - s.start) / factor));
        out->loopEnd = n;
    }
    return n > 0;
}

void Envelope(const std::vector<Gen>& gens, Template* t) {
    uint16_t a = 0;
    // Less than 20 dB of attenuation, or no sustain generator at all, counts as a held sound,
    // which gets a decay rate of 0.
    const bool sustained = !Find(gens, kGenSustainVolEnv, &a) || static_cast<int16_t>(a) < 200;
    t->decayRate = sustained ? 0 : RateForSeconds(Find(gens, kGenDecayVolEnv, &a) ? TimecentsToSeconds(a) * 4 : 4.0);
    t->releaseRate = RateForSeconds(Find(gens, kGenReleaseVolEnv, &a) ? TimecentsToSeconds(a) : 0.2);
}

// The size counted against kBaseBudget, growing by two bytes a frame.
size_t Bytes(const Template& t) {
    size_t n = 22;
    for (const Zone& z : t.zones) n += 24 + z.frames.size() * 2;
    return n;
}

}  // namespace

bool ReadSoundFontBytes(const std::vector<uint8_t>& bytes, std::vector<Template>* templates, std::string* error) {
    Font f;
    if (!ParseFont(bytes, &f, error)) return false;
    size_t total = 0;
    // The last record of phdr only ends the list.
    for (size_t p = 0; p + 1 < f.presets.size(); p++) {
        const Preset& pr = f.presets[p];
        uint16_t instrument = 0;
        if (!PresetInstrument(f, p, &instrument)) continue;
        std::vector<InstZone> zones = InstrumentZones(f, instrument);
        if (zones.empty()) continue;
        if (pr.bank == 0 && pr.preset < 128) {
            // Ordering by highest key makes the picks below meaningful: of five zones they are the
            // third and the fifth.
            std::sort(zones.begin(), zones.end(), [](const InstZone& a, const InstZone& b) { return a.hi < b.hi; });
            // Two zones a melodic sound: the middle of its range, then its top.
            std::vector<InstZone> chosen = {zones[(zones.size() - 1) / 2], zones.back()};
            // When both picks use the same sample, as with a single zone, only the first stays and
            // serves every note.
            chosen.erase(std::unique(chosen.begin(), chosen.end(), [](const InstZone& a, const InstZone& b) { return a.sample == b.sample; }), chosen.end());
            // Program 12 gets id 1200.
            Template t{static_cast<int16_t>(pr.preset * 100), 60, 0, 0, 0, 0, {}};
            for (size_t i = 0; i < chosen.size(); i++) {
                Zone z{};
                // The last pick gets top key 0, so it also takes all notes above its own range.
                if (MakeZone(f, chosen[i], i + 1 == chosen.size() ? 0 : chosen[i].hi, &z)) t.zones.push_back(std::move(z));
            }
            // A template has one envelope for all its zones; the middle zone supplies it.
            Envelope(chosen[0].gens, &t);
            // A sound over the budget is skipped without ending the loop, so a smaller one later
            // can still fit.
            if (t.zones.empty() || total + Bytes(t) > kBaseBudget) continue;
            total += Bytes(t);
            templates->push_back(std::move(t));
        } else if (pr.bank == 128 && pr.preset == 0) {
            for (int note = 27; note <= 87; note++) {
                // The first zone covering the note wins, in the instrument's own order; a note
                // without one gets no template.
                auto it = std::find_if(zones.begin(), zones.end(), [&](const InstZone& z) { return z.lo <= note && note <= z.hi; });
                if (it == zones.end()) continue;
                Template t{static_cast<int16_t>(20000 + note), static_cast<int16_t>(note), 0, 0, 0, 0, {}};
                Zone z{};
                if (!MakeZone(f, *it, 0, &z)) continue;
                uint16_t a = 0;
                if (Find(it->gens, kGenExclusiveClass, &a)) t.exclusiveGroup = static_cast<int16_t>(a & 0x7F);
                t.zones.push_back(std::move(z));
                Envelope(it->gens, &t);
                if (total + Bytes(t) > kBaseBudget) continue;
                total += Bytes(t);
                templates->push_back(std::move(t));
            }
        }
    }
    // Presets may come in any order in the file. Entries already in the vector are sorted along,
    // and they also count in the empty test below, so callers should pass it empty.
    std::sort(templates->begin(), templates->end(), [](const Template& a, const Template& b) {
        return static_cast<uint16_t>(a.id) < static_cast<uint16_t>(b.id);
    });
    if (templates->empty()) return Fail(error, "no General MIDI sound found");
    return true;
}

// Unlike ReadSoundFontBytes, this needs a non-null error, which it writes without testing.
bool ReadSoundFontBase(const std::string& path, std::vector<Template>* templates, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = "cannot be opened";
        return false;
    }
    OrvoReader r;
    // The 1 GB limit is tested before the whole file is given a buffer.
    if (!r.openFile(file) || r.size() > (1u << 30)) {
        *error = "cannot be read";
        return false;
    }
    std::vector<uint8_t> bytes(r.size());
    if (!r.bytes(bytes.data(), bytes.size())) {
        *error = "cannot be read";
        return false;
    }
    // The templates hold their own converted frames, so bytes can be freed on return.
    return ReadSoundFontBytes(bytes, templates, error);
}

}  // namespace samplegen
