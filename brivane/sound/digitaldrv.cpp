// The digital driver's slots, the sample base and the choice of a zone and a voice for each note.
#include "digitaldrv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "score.h"
#include "scvtdgit.h"
#include "sequencer.h"
#include "services.h"
#include "sinstrum.h"
#include "sounddrv.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/resources/Resources.h"
#include "waveout.h"

namespace {

// Set once a valid header was read or a file was given directly. It stays set even if no base
// could be opened, so the list is not read again before ResetSampleBase.
bool gCfgRead = false;
int16_t gBaseFile = -1;
// Playback ratios in 16.16 fixed point, with 65536 (unchanged speed) at index 128 and one semitone
// per index.
uint32_t* gPitchTable = nullptr;  // 256 entries

constexpr int32_t kMaxCfgBytes = 64 * 1024;

// A name of the list may only name a file of the GMDigit folder itself.
bool IsBareName(const char* name) {
    if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':') return false;
    return true;
}

// The next white-space separated word, at most capacity - 1 characters (a longer one is cut and
// marked by *cut).
bool NextWord(OrvoReader* in, char* word, size_t capacity, bool* cut) {
    // While n is 0 white space is skipped; afterwards it ends the word. An overlong word is still
    // consumed to its end, so the next call starts at the following word: with capacity 4,
    // "abcdef" gives "abc" and sets *cut.
    size_t n = 0;
    *cut = false;
    while (in->has(1)) {
        const uint8_t c = in->u8();
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        if (space) {
            if (n) break;
            continue;
        }
        if (n + 1 < capacity) word[n++] = static_cast<char>(c);
        else *cut = true;
    }
    word[n] = 0;
    return n > 0;
}

// Read apart from the data-file layer, which may be writing a score that embeds the samples.
bool ReadDigitCfgText(std::vector<uint8_t>* text, const char* fileName) {
    FILE* file = OrvoOpenInFolder(fileName, "rb");
    if (!file) return false;
    OrvoReader in;
    if (!in.openFile(file)) return false;
    // Reads at most 64 KB. A failed read leaves the text empty but still returns true, so the
    // caller reports an invalid file and not an absent one.
    text->resize(std::min<size_t>(in.size(), kMaxCfgBytes));
    if (!in.bytes(text->data(), text->size())) text->clear();
    return true;
}

// Whether the template's id counts at all for wanted, and how far it lies.
bool IdDistance(uint16_t wanted, uint16_t k, uint16_t* distance) {
    // In the lower range a template counts only if its id is not above the wanted one, and the
    // distance is the plain difference.
    if (wanted < kDrumSoundIds + 1) {
        if (k > wanted) return false;
        *distance = static_cast<uint16_t>(wanted - k);
        return true;
    }
    if (k < kDrumSoundIds) return false;
    // The last three digits weigh a hundred times more than the thousands: wanted 12005 against
    // 10003 gives (5 - 3) * 100 + 12 - 10 = 202.
    const int32_t d = (wanted % 1000 - k % 1000) * 100 + wanted / 1000 - k / 1000;
    // Differences in the last three digits can reach 99900, more than the 16-bit result holds, so
    // such distances are refused and not wrapped.
    if (d < 0 || d > 0xFFFF) return false;
    *distance = static_cast<uint16_t>(d);
    return true;
}

Handle ConvertForOutput(Handle raw) {
    SampleHeader h{};
    if (!GetSampleHeader(raw, &h)) return nullptr;
    // The sample's own rate is passed on; DigitalNoteOn makes up the difference from the output
    // rate in the voice's step.
    Handle converted = CvtBuffDugit(raw, GetWaveOutputFormat().bits, h.rate, kSamplePlain);
    // Voices keep a direct pointer into this block, so it must not move while they play.
    if (converted) HLock(converted);
    return converted;
}

void DisposeSample(Handle* h) { DisposeHandleAndClear(h); }

bool DigitalPrepare(int16_t, SoundDriver* driver, const NoteEvent*, int16_t) {
    Instrument* in = driver ? driver->instrument : nullptr;
    if (!in) return false;
    // A base instrument is loaded once. One with its own samples goes through the loop each time,
    // so a sample without a converted form gets one before the next note.
    if (!in->ownSamples && in->samplesLoaded) return true;
    if (!in->ownSamples) {
        if (!LoadDigitalInstrument(in)) return false;
        in->samplesLoaded = 1;
    }
    for (int i = 0; i < kInstrumentSamples; i++) {
        if (in->convertedSamples[i] || !in->rawSamples[i]) continue;
        in->convertedSamples[i] = ConvertForOutput(in->rawSamples[i]);
        if (!in->convertedSamples[i]) return false;
        // The sample base's copy is not kept; own samples keep theirs.
        if (!in->ownSamples) DisposeSample(&in->rawSamples[i]);
    }
    return true;
}

void DigitalNoteOff(int16_t, SoundDriver* driver, const NoteEvent* event) {
    Instrument* in = driver ? driver->instrument : nullptr;
    if (!in || !event || event->pitch < 0) return;
    MixerLock lock;
    const int16_t n = VoicesInUse();
    const bool sixteen = GetWaveOutputFormat().bits == 16;
    // The voice is found by the address of the event, not by pitch, so note-off must receive the
    // same NoteEvent as note-on. The search ends at the first match.
    for (int16_t i = 0; i < n; i++) {
        Voice* v = GetVoice(i);
        if (v->state != kVoiceSounding || v->event != event) continue;
        // Without a loop after release, the end moves from the loop's end to the sample's end and
        // the tail plays out. For 1000 frames that is 999 on 16-bit output and 1000 otherwise.
        if (!in->loopAfterRelease) {
            SampleHeader h{};
            GetSampleHeader(v->sample, &h);
            v->end = sixteen ? std::max(0, h.frameCount - 1) : h.frameCount;
            v->loopLength = 0;
        }
        v->state = kVoiceReleased;
        // The clock restarts here, so FindVoice ranks released voices by when they were released,
        // not by when they began.
        v->startClock = GetPlaybackClock();
        return;
    }
}

bool DigitalReady(int16_t, SoundDriver*) { return true; }

bool DigitalRelease(int16_t, SoundDriver* driver) {
    Instrument* in = driver ? driver->instrument : nullptr;
    if (!in) return true;
    // Under the mixer lock: once the voices are free no slice reads the samples freed here.
    MixerLock lock;
    // The whole table is scanned, not just the voices in use. Matching by sample as well as by
    // slot also catches a voice that plays one of these handles under another slot number.
    for (int16_t i = 0; i < kVoiceTableSize; i++) {
        Voice* v = GetVoice(i);
        if (v->owner == in->slotIndex && v->state != kVoiceFree) v->state = kVoiceFree;
        for (Handle h : in->convertedSamples)
            if (h && v->sample == h) v->state = kVoiceFree;
    }
    for (Handle& h : in->convertedSamples) DisposeSample(&h);
    // Makes DigitalPrepare load a base instrument again. Raw samples are left alone, so an
    // instrument with its own samples can be converted anew.
    in->samplesLoaded = 0;
    return true;
}

}  // namespace

// --- Pitch table ---

void BuildPitchTable() {
    if (gPitchTable) return;
    gPitchTable = new uint32_t[256];
    uint32_t b[12];
    // One octave of semitone ratios, from 65536 at b[0] up to about 123715 at b[11]; the other
    // octaves are shifts of these.
    for (int i = 0; i < 12; i++) b[i] = static_cast<uint32_t>(65536.0 * std::pow(1.05946309, i));
    for (int n = 0; n < 128; n++) {
        // Upward from unison: n = 12 gives b[0] << 1 = 131072 at index 140, twice the speed.
        gPitchTable[128 + n] = b[n % 12] << (n / 12);
        const int m = n;
        const int shift = 1 + m / 12;
        // Downward from one semitone below unison: m = 0 puts b[11] >> 1, about 61857, at index
        // 127.
        gPitchTable[127 - m] = shift < 32 ? b[11 - m % 12] >> shift : 0;
    }
}

void FreePitchTable() {
    // DigitalNoteOn looks up its ratio under the same lock, so the table cannot disappear during
    // that lookup. A later PitchRatio call builds it again.
    MixerLock lock;
    delete[] gPitchTable;
    gPitchTable = nullptr;
}

uint32_t PitchRatio(int16_t index) {
    if (!gPitchTable) BuildPitchTable();
    return index >= 0 && index < 256 ? gPitchTable[index] : 0;
}

// --- Sample base ---

bool ReadDigitCfg(const char* folder, const char* fileName) {
    // Just this one folder string is accepted. A refusal here changes no state and shows no alert.
    if (!folder || std::strcmp(folder, "GMDigit\\") != 0 || !fileName) return false;
    SaveCurrentFolder();
    GoToGMDigitFolder();
    std::vector<uint8_t> text;
    if (!ReadDigitCfgText(&text, fileName)) {
        AlertMessage("Le fichier de description des numerisation : 'Digit.cfg' est absent. Impossible de jouer des "
                     "sons numerises");
        RestoreCurrentFolder();
        return false;
    }
    OrvoReader in(text.data(), text.size());
    char word[128];
    bool cut = false;
    if (!NextWord(&in, word, sizeof word, &cut) || cut || std::strcmp(word, kDigitCfgHeader) != 0) {
        AlertMessage("Le fichier 'digit.cfg' n'est pas valide. Impossible de jouer des sons numerises");
        RestoreCurrentFolder();
        // Returns true although gCfgRead is still false, which is why LoadDigitalInstrument tests
        // the flag after the call. The next load attempt reads the file again.
        return true;
    }
    gCfgRead = true;
    long count = 0;
    if (NextWord(&in, word, sizeof word, &cut) && !cut) count = std::strtol(word, nullptr, 10);
    count = static_cast<int16_t>(count);
    if (count > kMaxSampleBaseNames) {
        AlertMessage("Trop de fichiers specifies dans digit.cfg");
        count = kMaxSampleBaseNames;
    }
    // The names are candidates in order of preference, and the first that opens as a resource file
    // becomes the base. A zero or negative count skips the loop and leads to the alert below.
    for (long i = 0; i < count && gBaseFile < 0; i++) {
        if (!NextWord(&in, word, kSampleBaseNameMax + 1, &cut)) break;
        // A cut name is skipped because its shortened form could match a different file.
        if (cut || !IsBareName(word)) continue;
        // Only the GMDigit folder itself is searched, never the program's or the toolbox's.
        if (FILE* stream = OrvoOpenInFolder(word, "rb")) {
            const int16_t ref = OrvoOpenResStream(stream, word);
            gBaseFile = ref > 0 ? ref : -1;
        }
    }
    if (gBaseFile < 0) AlertMessage("Can't found any Sound DataBase, please reinstall the software");
    RestoreCurrentFolder();
    return true;
}

int16_t GetSampleBaseFile() { return gBaseFile; }

// The given file replaces the configuration: setting the flag keeps ReadDigitCfg from running at
// the next load. ResetSampleBase closes this file like one opened from the list.
void UseSampleBaseFile(int16_t refNum) {
    gBaseFile = refNum;
    gCfgRead = true;
}

void ResetSampleBase() {
    if (gBaseFile >= 0) CloseResFile(gBaseFile);
    gBaseFile = -1;
    gCfgRead = false;
}

// Returns a new handle that holds a copy, so the caller may release the resource afterwards. Null
// means a short, invalid or unallocatable sample.
Handle ReadSampleResource(const uint8_t* data, int32_t size) {
    if (!data || size < kSampleOverhead) return nullptr;
    OrvoReader in(data, static_cast<size_t>(size));
    SampleHeader h{};
    h.formatFlags = in.s16();
    h.bits = in.s16();
    h.rate = in.u32();
    h.rootKey = in.u8();
    h.topKey = in.u8();
    h.loopStart = in.s32();
    h.loopEnd = in.s32();
    h.frameCount = in.s32();
    if (!in.ok()) return nullptr;
    // The plain form of the base is 16-bit big-endian, made native at conversion.
    if (h.formatFlags == kSamplePlain && h.bits == 16) h.formatFlags = kSampleBigEndian16;
    // Checks the header against the bytes left after the overhead before anything is allocated.
    if (!IsSampleHeaderValid(h, size - kSampleOverhead)) return nullptr;
    Handle sample = NewHandle(size);
    if (!sample) return nullptr;
    std::memcpy(*sample, data, static_cast<size_t>(size));
    // Overwrites the copied header with the decoded fields, including the adjusted format flag.
    SetSampleHeader(sample, h);
    return sample;
}

int32_t FindNearestInstrumentId(int32_t wanted) {
    if (gBaseFile < 0) return 0;
    const int16_t previous = CurResFile();
    const bool load = OrvoGetResLoad();
    UseResFile(gBaseFile);
    // With loading off, the loop can read the template ids without bringing their data into
    // memory. The earlier setting and current file are restored at the end.
    SetResLoad(false);
    // Resource ids are signed 16-bit numbers, so both sides are compared unsigned: id -25536
    // counts as 40000.
    const auto w = static_cast<uint16_t>(wanted & 0xFFFF);
    int32_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    const int16_t n = Count1Resources(kTemplateType);
    for (int16_t i = 1; i <= n; i++) {
        Handle h = Get1IndResource(kTemplateType, i);
        if (!h) continue;
        int16_t id = 0;
        ResType type = 0;
        char name[256];
        GetResInfo(h, &id, &type, name);
        uint16_t d = 0;
        // The strict comparison keeps the first template among equal distances.
        if (IdDistance(w, static_cast<uint16_t>(id), &d) && d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint16_t>(id);
        }
    }
    SetResLoad(load);
    UseResFile(previous);
    return best;
}

bool LoadDigitalTemplate(int16_t id, Instrument* in) {
    if (!in || gBaseFile < 0) return false;
    const int16_t previous = CurResFile();
    UseResFile(gBaseFile);
    Handle t = Get1Resource(kTemplateType, id);
    // The size is tested before decoding, so the fields below are read from a complete template.
    if (!t || GetHandleSize(t) < kTemplateSize) {
        UseResFile(previous);
        return false;
    }
    OrvoReader r(*t, static_cast<size_t>(GetHandleSize(t)));
    in->fixedDrumPitch = std::clamp<int16_t>(r.s16(), 0, 127);
    in->exclusiveGroup = r.s16();
    in->loopAfterRelease = r.s16();
    in->decayRate = r.s16();
    in->releaseRate = r.s16();
    for (int16_t& sid : in->sampleIds) sid = r.s16();
    bool ok = true;
    for (int i = 0; i < kInstrumentSamples && ok; i++) {
        // A negative id marks a zone without a sample and does not count as a failure.
        if (in->sampleIds[i] < 0) continue;
        if (in->rawSamples[i]) {
            AlertMessage("Ecrase handle");
            DisposeSample(&in->rawSamples[i]);
        }
        Handle s = Get1Resource(kSampleType, in->sampleIds[i]);
        if (s) {
            // ReadSampleResource allocates memory while it still reads through this pointer, so
            // the resource must stay in place.
            HLock(s);
            in->rawSamples[i] =
                ReadSampleResource(reinterpret_cast<const uint8_t*>(*s), GetHandleSize(s));
            ReleaseResource(s);
        }
        if (!in->rawSamples[i]) {
            AlertMessage("Mauvaise definition de template DGIT (snd non trouve)");
            ok = false;
        }
    }
    // A half-loaded instrument keeps nothing, so the next attempt starts clean.
    if (!ok)
        for (Handle& h : in->rawSamples) DisposeSample(&h);
    ReleaseResource(t);
    UseResFile(previous);
    return ok;
}

bool LoadDigitalInstrument(Instrument* in) {
    if (!in) return false;
    if (!gCfgRead && !ReadDigitCfg("GMDigit\\", kDigitCfgName)) return false;
    // Needed for the case of an invalid header, where ReadDigitCfg returns true without setting
    // the flag.
    if (!gCfgRead) return false;
    if (LoadDigitalTemplate(static_cast<int16_t>(in->soundId & 0xFFFF), in)) return true;
    const int32_t id = FindNearestInstrumentId(in->soundId);
    // The replacement id is stored in the instrument, so later loads ask for it directly. If no
    // template qualified, the id is 0.
    in->soundId = id;
    if (LoadDigitalTemplate(static_cast<int16_t>(id & 0xFFFF), in)) return true;
    AlertMessage("Impossible de localiser l'instrument d'ID %d dans la base numerique", static_cast<int>(id));
    return false;
}

// --- Voices ---

Voice* FindVoice(const Instrument* in, int32_t now) {
    // Picks a free voice or one to take over, and must run under the mixer lock, as in
    // DigitalNoteOn, because voice states are compared and then reused.
    const int16_t n = VoicesInUse();
    auto voice = [](int16_t i) { return GetVoice(i); };
    // A voice of the same nonzero group is taken even when others are free, so the new note cuts
    // off the earlier one. Group 0 means no such link.
    if (in->exclusiveGroup)
        for (int16_t i = 0; i < n; i++)
            if (voice(i)->state != kVoiceFree && voice(i)->exclusiveGroup == in->exclusiveGroup) return voice(i);
    for (int16_t i = 0; i < n; i++)
        if (voice(i)->state == kVoiceFree) return voice(i);
    // The oldest of those that pass that started before the current clock; laterWins also takes
    // one of this very clock and keeps the last of equal clocks.
    auto oldest = [&](auto pass, bool laterWins) -> Voice* {
        Voice* best = nullptr;
        // Starting the bound at now protects notes begun on this very clock. With now = 20, voices
        // started at 10 and 20 yield the one from 10; if each started at 20, the strict search
        // finds none.
        int32_t bound = now;
        for (int16_t i = 0; i < n; i++) {
            Voice* v = voice(i);
            if (!pass(v)) continue;
            if (laterWins ? v->startClock <= bound : v->startClock < bound) {
                best = v;
                bound = v->startClock;
            }
        }
        return best;
    };
    const int16_t slot = in->slotIndex;
    // Takeover goes from least to most audible: this instrument's released voices, other released
    // ones, this instrument's voices in any state, then whatever is oldest. A null result makes
    // DigitalNoteOn drop the note.
    if (Voice* v = oldest([&](Voice* v) { return v->state == kVoiceReleased && v->ownerCopy == slot; }, true))
        return v;
    if (Voice* v = oldest([](Voice* v) { return v->state == kVoiceReleased; }, false)) return v;
    if (Voice* v = oldest([&](Voice* v) { return v->ownerCopy == slot; }, false)) return v;
    return oldest([](Voice*) { return true; }, false);
}

void DigitalNoteOn(int16_t, SoundDriver* driver, const NoteEvent* event, int32_t) {
    Instrument* in = driver ? driver->instrument : nullptr;
    if (!in || !event || event->pitch < 0) return;
    // A drum sounds at its fixed pitch whatever key was written, and transposition is passed as 0
    // for it.
    int16_t pitch = in->drum ? in->fixedDrumPitch : event->pitch;
    int16_t velocity = event->velocity;
    ApplyInstrumentToNote(&pitch, &velocity, in->drum ? 0 : in->transpose, in->velocityOffset, in->velocityScale);
    // Transposition can leave the MIDI range, and both the zone search and the ratio index rely on
    // 0 to 127.
    pitch = std::clamp<int16_t>(pitch, 0, 127);
    Handle zone = nullptr;
    SampleHeader h{};
    for (Handle s : in->convertedSamples) {
        if (!s || !GetSampleHeader(s, &h)) break;
        // Zones must be in ascending order of top key, as the first that reaches the pitch wins. A
        // top key of 0 or above 127 has no upper limit: with top keys 60 and 0, pitch 60 takes the
        // first zone and 61 the second. An empty slot ends the search.
        if (h.topKey >= pitch || h.topKey == 0 || h.topKey > 127) {
            zone = s;
            break;
        }
    }
    const WaveOutputFormat f = GetWaveOutputFormat();
    // Only a plain sample of the output's depth that fits its handle is ever mixed.
    if (!zone || h.formatFlags != kSamplePlain || h.bits != f.bits || !IsSampleValid(zone) || h.frameCount < 1) return;
    const uint32_t outputUnits = f.rate >> 24;  // rates in 1/256 Hz units: below 256 Hz none
    if (outputUnits == 0) return;
    MixerLock lock;
    const int32_t now = GetPlaybackClock();
    Voice* v = FindVoice(in, now);
    if (!v) return;
    v->state = kVoiceFree;
    v->owner = in->slotIndex;
    // The address is kept for DigitalNoteOff to compare.
    v->event = event;
    v->sample = zone;
    // Points straight into the converted block, which ConvertForOutput locked. Code that frees the
    // block must first free the voices using it.
    v->data = reinterpret_cast<const uint8_t*>(*zone + kSampleHeaderSize);
    const int32_t instrumentVolume = in->volumeOn ? in->volume : 127;
    // For velocity 100, output volume 64 and instrument volume 127 this gives 812800 >> 6 = 12700.
    // Larger products are clamped to fit 16 bits.
    const int32_t level = (velocity * f.volume * instrumentVolume) >> 6;
    v->level = v->gain = static_cast<int16_t>(std::clamp(level, 0, 32767));
    v->envelope = kFullEnvelope;
    v->position = 0;
    v->fraction = 0;
    // Index 128 is the sample's root key: pitch 72 on root 60 gives index 140 and double speed.
    const uint64_t ratio = PitchRatio(static_cast<int16_t>(128 + pitch - h.rootKey));
    // Scales the ratio by sample rate over output rate, both in 256 Hz units. At the root key,
    // 22050 Hz on 44100 Hz output gives 16384 * 86 / 172 * 4 = 32768, half a frame per output
    // frame.
    const uint64_t step = ((ratio >> 2) * (h.rate >> 24) / outputUnits) * 4;
    v->step = static_cast<uint32_t>(std::min<uint64_t>(step, UINT32_MAX));
    const int32_t loopEnd = SampleLoopEndFrame(h);
    v->loopLength = loopEnd - h.loopStart;
    // The top byte of loopEnd becomes the high byte of a 16-bit fraction: 0x80001234 gives 0x8000.
    v->wrapFraction = static_cast<uint16_t>((static_cast<uint32_t>(h.loopEnd) >> 16) & 0xFF00);
    // A looping voice ends at the loop's end; a length of 0 means no loop, and the end is then the
    // same one DigitalNoteOff sets.
    if (f.bits == 16)
        v->end = v->loopLength ? loopEnd : h.frameCount - 1;
    else
        v->end = v->loopLength ? loopEnd : h.frameCount;
    v->decayRate = in->decayRate;
    v->releaseRate = in->releaseRate;
    v->exclusiveGroup = in->exclusiveGroup;
    // Scales pan to the 16-bit range: 64 becomes 16384 and 127 becomes 32512.
    v->pan = in->panOn ? static_cast<int16_t>(std::clamp<int32_t>(in->pan * 256, 0, 32767)) : int16_t{kPanCentre};
    // FindVoice compares this field, while DigitalRelease compares owner, so both need the slot
    // number.
    v->ownerCopy = in->slotIndex;
    v->startClock = now;
    // A one-frame sample without loop has nothing to play on 16-bit output.
    v->state = v->end > 0 ? kVoiceSounding : kVoiceFree;
}

bool InstallDigitalDriver(SoundDriver* driver) {
    BuildPitchTable();
    // The slots are filled only after the output has opened, so a failure leaves the driver as it
    // was.
    if (!OpenDigitalOutput()) return false;
    InstallDriverSlots(driver, DigitalPrepare, DigitalNoteOn, DigitalNoteOff, DigitalReady, DigitalRelease);
    return true;
}

// Voices are freed under the lock before their samples are disposed, so the mixer no longer reads
// those blocks. Unlike DigitalRelease, this also frees the raw samples.
void FreeInstrumentSamples(Instrument* instrument) {
    {
        MixerLock lock;
        for (int16_t i = 0; i < kVoiceTableSize; i++) {
            Voice* v = GetVoice(i);
            for (Handle h : instrument->convertedSamples)
                if (h && v->sample == h) v->state = kVoiceFree;
        }
    }
    for (int i = 0; i < kInstrumentSamples; i++) {
        DisposeHandleAndClear(&instrument->rawSamples[i]);
        DisposeHandleAndClear(&instrument->convertedSamples[i]);
    }
    instrument->samplesLoaded = 0;
}

bool DuplicateInstrumentSamples(const Instrument* source, Instrument* copy, bool withConverted) {
    // Clears every slot before the first duplication. If copy began as a byte copy of source,
    // FreeInstrumentSamples after a failure would otherwise free the source's samples.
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
