// The module reader. The file is taken whole into memory (no more of it than the largest module
// can use) and parsed through a bounded reader into a checked module: sample headers fitted to
// their data, the song length and sample numbers within their tables, every pattern the order
// names present. Only then is a part made, so a refused module never touches the document.
//
// Rows are played once through their effects, channel by channel, each channel's note lasting
// from the row it starts to the row the next one starts; a note's rows become score ticks by the
// scale chosen from the fastest tempo the module reaches.
#include "briiomod.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "logwindow.h"
#include "measures.h"
#include "readers.h"
#include "scletemp.h"
#include "sclesol.h"
#include "score.h"
#include "scorefile.h"
#include "scvtdgit.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/text/Stricmp.h"

namespace {

enum : int32_t {
    kSignatureOffset = 1080,
    kSampleHeadersOffset = 20,
    kCellBytes = 4,
    kMaxPatterns = 256,
    kDefaultSpeed = 6,
    kDefaultBpm = 125,
    // The most a module can use: 256 patterns of 64 channels and 31 samples of 128 KB.
    kMaxModuleBytes = kSignatureOffset + 4 + kMaxPatterns * kModRows * kModMaxChannels * kCellBytes +
                      kModMaxSamples * 2 * 65535,
    // Notes and tempo marks placed in all, and events a staff takes: each merge walks and copies its
    // staff (the tempo staff too), so an import grows with the square of a staff's length and a
    // hostile module must stay quick. A hundred patterns of two busy channels fit; beyond, notes
    // are dropped.
    kMaxNotes = 12000,
    kMaxStaffEvents = 3000,
    kMaxTempoMarks = 1024,
};

constexpr const char* kModMessages[] = {
    "Erreur inconnue\n",
    "Fichier sans extension\n",
    "Extension non reconnue\n",
    "Ouverture impossible\n",
    "Lecture d'octet impossible\n",
    "Position pointeur impossible\n",
    "Allocation de m\x8Emoire impossible\n",
};

// The format's periods for finetune 0, from 1712 (pitch 36) a semitone a step up to 28 (107). Written
// out: halving the lowest octave would lose the rounding of the higher ones.
constexpr int16_t kPeriods[72] = {
    1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907,
    856,  808,  762,  720,  678,  640,  604,  570,  538,  508,  480, 453,
    428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240, 226,
    214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120, 113,
    107,  101,  95,   90,   85,   80,   75,   71,   67,   63,   60,  56,
    53,   50,   47,   45,   42,   40,   37,   35,   33,   31,   30,  28,
};
constexpr int16_t kFirstPitch = 36;

struct ModSample {
    char name[23];
    int32_t length;     // bytes
    int8_t finetune;    // -8..7, kept but not played
    uint8_t volume;     // 0..64
    int32_t loopStart;  // bytes; start == end: no loop
    int32_t loopEnd;
    const uint8_t* data;
};

// One pattern cell as it stands in memory.
struct ModCell {
    int16_t sample;  // 0: none
    int16_t period;  // 0: none
    uint16_t effect;  // command x 256 + parameter
    int16_t pattern;
    int16_t channel;  // 1-based
    int16_t row;
};
static_assert(sizeof(ModCell) == 12, "a cell is 12 bytes");

// A block of the memory manager freed with its owner, so that running short of memory is a
// failure the reader reports rather than the end of the program.
class Block {
public:
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { DisposeHandleAndClear(&h_); }
    bool allocate(size_t size) {
        DisposeHandleAndClear(&h_);
        size_ = 0;
        if (size > static_cast<size_t>(INT32_MAX) || !(h_ = NewHandle(static_cast<Size>(size)))) return false;
        size_ = size;
        return true;
    }
    uint8_t* data() const { return h_ && size_ ? reinterpret_cast<uint8_t*>(*h_) : nullptr; }
    size_t size() const { return size_; }

private:
    Handle h_ = nullptr;
    size_t size_ = 0;
};

struct Module {
    Block bytes;  // the file; the samples' data point into it
    int16_t sampleCount = 15;
    int16_t channels = 4;
    ModSample samples[kModMaxSamples] = {};
    int16_t songLength = 0;
    uint8_t order[kModOrderLength] = {};
    int16_t patternCount = 0;
    Block cells;  // ModCell records by pattern, row and channel

    const ModCell& Cell(int16_t pattern, int16_t row, int16_t channel) const {
        return reinterpret_cast<const ModCell*>(cells.data())[(static_cast<size_t>(pattern) * kModRows + row) * channels + channel];
    }
};

void LogProgress(const char* format, int32_t n, int32_t count) {
    char line[64];
    std::snprintf(line, sizeof line, format, n, count);
    PrintLogLine("%s", line);
}

// Printable text from the module's fixed field: to its first zero, without trailing spaces.
void CopyModName(char* dst, const uint8_t* src, size_t length) {
    size_t n = 0;
    while (n < length && src[n]) {
        dst[n] = src[n] < 0x20 || src[n] == 0x7F ? ' ' : static_cast<char>(src[n]);
        n++;
    }
    while (n > 0 && dst[n - 1] == ' ') n--;
    dst[n] = 0;
}

int16_t ReadModSamples(OrvoReader& in, Module& mod) {
    PrintLogLine("Extraction des echantillons");
    if (!in.seek(kSampleHeadersOffset)) return kModCannotSeek;
    for (int16_t i = 0; i < mod.sampleCount; i++) {
        LogProgress("Traitement echantillon %d/%d", i + 1, mod.sampleCount);
        ModSample& s = mod.samples[i];
        const uint8_t* name = in.take(22);
        const uint16_t words = in.u16();
        const uint8_t finetune = in.u8();
        const uint8_t volume = in.u8();
        const uint16_t repeatStart = in.u16();
        const uint16_t repeatLength = in.u16();
        if (!in.ok()) return kModCannotRead;
        CopyModName(s.name, name, 22);
        s.length = words * 2;
        s.finetune = static_cast<int8_t>((finetune & 0x0F) ^ 0x08) - 8;
        // A module without a signature has nothing else to be known by: values no tracker writes
        // mean it is some other file.
        if (mod.sampleCount == 15 && (volume > 64 || finetune > 0x0F)) return kModNotAModule;
        s.volume = std::min<uint8_t>(volume, 64);
        // The loop within the sample; under 3 bytes it is none.
        const int32_t start = repeatStart * 2, length = repeatLength * 2;
        if (length >= 3 && start < s.length) {
            s.loopStart = start;
            s.loopEnd = std::min(start + length, s.length);
        }
    }
    return 0;
}

int16_t ReadModOrder(OrvoReader& in, Module& mod) {
    PrintLogLine("Extraction des positions des sequences");
    const uint8_t length = in.u8();
    in.u8();
    if (!in.bytes(mod.order, sizeof mod.order)) return kModCannotRead;
    int16_t highest = 0;
    for (uint8_t p : mod.order) highest = std::max<int16_t>(highest, p);
    if (mod.sampleCount == 15 && (length == 0 || length > kModOrderLength || highest >= kModOrderLength))
        return kModNotAModule;
    mod.songLength = std::min<int16_t>(length, kModOrderLength);
    mod.patternCount = static_cast<int16_t>(highest + 1);
    return 0;
}

int16_t ReadModPatterns(OrvoReader& in, Module& mod) {
    PrintLogLine("Extraction des notes des sequences");
    const size_t patternBytes = static_cast<size_t>(kModRows) * mod.channels * kCellBytes;
    if (!in.has(patternBytes * mod.patternCount)) return kModCannotRead;
    if (!mod.cells.allocate(sizeof(ModCell) * mod.patternCount * kModRows * mod.channels)) return kModNoMemory;
    auto* cells = reinterpret_cast<ModCell*>(mod.cells.data());
    size_t at = 0;
    for (int16_t p = 0; p < mod.patternCount; p++) {
        LogProgress("Traitement sequence %d/%d", p + 1, mod.patternCount);
        for (int16_t row = 0; row < kModRows; row++) {
            for (int16_t c = 0; c < mod.channels; c++) {
                const uint8_t* b = in.take(kCellBytes);
                if (!b) return kModCannotRead;
                int16_t sample = static_cast<int16_t>((b[0] & 0xF0) | (b[2] >> 4));
                // A number past the module's samples names none.
                if (sample > mod.sampleCount) sample = 0;
                cells[at++] = ModCell{sample, static_cast<int16_t>((b[0] & 0x0F) << 8 | b[1]),
                                          static_cast<uint16_t>((b[2] & 0x0F) << 8 | b[3]), p,
                                          static_cast<int16_t>(c + 1), row};
            }
        }
    }
    return 0;
}

// The data follow the patterns in sample order. A file cut inside them keeps what it holds of the
// samples, as trackers save such files and players take them.
void ReadModSampleData(OrvoReader& in, Module& mod) {
    PrintLogLine("Conversion des echantillons");
    for (int16_t i = 0; i < mod.sampleCount; i++) {
        ModSample& s = mod.samples[i];
        const size_t left = in.ok() ? in.remaining() : 0;
        if (static_cast<size_t>(s.length) > left) {
            s.length = static_cast<int32_t>(left) & ~1;
            s.loopEnd = std::min(s.loopEnd, s.length);
            if (s.loopStart >= s.loopEnd) s.loopStart = s.loopEnd = 0;
        }
        s.data = in.take(static_cast<size_t>(s.length));
        if (s.length >= 4) PrintLogLine("Echantillon '%s'", s.name);
    }
}

int16_t ParseModule(Module& mod) {
    OrvoReader in(mod.bytes.data(), mod.bytes.size());
    uint8_t signature[4] = {};
    if (mod.bytes.size() >= kSignatureOffset + 4) std::memcpy(signature, mod.bytes.data() + kSignatureOffset, 4);
    const int16_t channels = GetModChannelCount(signature);
    mod.sampleCount = channels ? kModMaxSamples : 15;
    if (int16_t code = ReadModSamples(in, mod)) return code;
    if (int16_t code = ReadModOrder(in, mod)) return code;
    mod.channels = channels ? channels : 4;
    if (channels && !in.skip(4)) return kModCannotRead;
    if (int16_t code = ReadModPatterns(in, mod)) return code;
    ReadModSampleData(in, mod);
    return 0;
}

// --- Tempo ---

struct Tempo {
    int32_t speed = kDefaultSpeed;
    int32_t bpm = kDefaultBpm;
    // Quarter notes a minute while a row is a sixteenth.
    int32_t Effective() const { return bpm * 6 / speed; }
    // Effect F: up to 32 the ticks of a row, above the BPM.
    void Apply(uint8_t parameter) {
        const int32_t p = std::max<int32_t>(parameter, 1);
        if (p <= 32) speed = p;
        else bpm = p;
    }
};

bool IsSpeedEffect(const ModCell& c) { return (c.effect >> 8) == 0xF && (c.effect & 0xFF) != 0; }

void ComputeModTempoRange(const Module& mod, int32_t* lowest, int32_t* highest) {
    Tempo t;
    const int16_t first = mod.order[0];
    for (int16_t c = 0; c < mod.channels; c++)
        if (IsSpeedEffect(mod.Cell(first, 0, c))) t.Apply(mod.Cell(first, 0, c).effect & 0xFF);
    *lowest = *highest = t.Effective();
    for (int16_t pos = 0; pos < mod.songLength; pos++) {
        for (int16_t row = 0; row < kModRows; row++) {
            for (int16_t c = 0; c < mod.channels; c++) {
                const ModCell& cell = mod.Cell(mod.order[pos], row, c);
                if (!IsSpeedEffect(cell)) continue;
                t.Apply(cell.effect & 0xFF);
                *lowest = std::min(*lowest, t.Effective());
                *highest = std::max(*highest, t.Effective());
            }
        }
    }
}

// --- The part ---

struct Channel {
    int16_t period = 0;
    int16_t volume = 0;
    int16_t highest = 0;   // the loudest the note was
    int32_t total = 0;     // rows since the note started
    uint16_t effect = 0;
    int16_t loopStart = 0;
    int16_t loopCount = 0;
    int32_t start = 0;     // the note's first row, from the song's start
    int32_t audible = 0;   // the row after the last one it was heard in; 0: never heard
    int16_t sample = 0;
};

struct Conversion {
    Conversion(const Module& m, PartHandle p) : mod(m), part(p) {}
    const Module& mod;
    PartHandle part;
    PorteeHandle staves[kModMaxSamples + 1] = {};  // by sample number; null for a skipped sample
    int32_t divisor = 1;  // a row lasts 24 / divisor ticks
    int32_t lastRow = 0;  // rows from then on start beyond what a score holds
    int32_t notes = 0;
    std::vector<Channel> channels;
    struct Change {
        int32_t row;
        int32_t tempo;
    };
    std::vector<Change> tempi;
};

int32_t RowTicks(const Conversion& cv, int32_t rows) { return rows * 24 / cv.divisor; }

void AddModNote(Conversion& cv, PorteeHandle staff, int32_t start, int16_t pitch, int16_t volume, int32_t rows,
                int32_t audibleRows) {
    if (!staff || pitch < 0 || rows <= 0 || cv.notes >= kMaxNotes || (**staff).eventCount >= kMaxStaffEvents) return;
    const int32_t last = kMaxMeasures * std::max<int32_t>((**cv.part).measureLength, 1);
    const int32_t time = RowTicks(cv, start);
    if (time >= last) return;
    int32_t duration = RowTicks(cv, rows);
    if (duration > INT16_MAX) duration = 3840;
    duration = std::min(duration, last - time);
    NoteEvent ev;
    InitNoteEvent(&ev, pitch, static_cast<uint16_t>(duration));
    ev.velocity = static_cast<uint8_t>(volume >= 64 ? 127 : volume * 2);
    ev.legato = static_cast<uint16_t>(audibleRows * 100 / rows);
    MergeNoteAtTime(staff, &ev, time);
    cv.notes++;
}

void WritePendingNote(Conversion& cv, const Channel& ch) {
    if (ch.sample <= 0 || ch.audible <= 0) return;
    AddModNote(cv, cv.staves[ch.sample], ch.start, PeriodToPitch(ch.period), ch.highest, ch.total,
               ch.audible - ch.start);
}

void AddModTempoChange(Conversion& cv, int32_t tempo, int32_t row) {
    if (!cv.tempi.empty() && cv.tempi.back().row == row) cv.tempi.back().tempo = tempo;
    else cv.tempi.push_back({row, tempo});
}

// The marks on every tempo staff; tempi are per cent of the part's, which counts rows as 24 / d.
void PlaceTempoChanges(const Conversion& cv) {
    const Part& p = **cv.part;
    const int32_t last = kMaxMeasures * std::max<int32_t>(p.measureLength, 1);
    for (int16_t i = 0; i < p.staffCount; i++) {
        PorteeHandle staff = p.staves[i];
        if ((**staff).kind != kPorteeTempo) continue;
        for (const Conversion::Change& c : cv.tempi) {
            const int32_t time = RowTicks(cv, c.row);
            if (time >= last || &c - cv.tempi.data() >= kMaxTempoMarks) break;
            const int32_t percent =
                std::clamp<int32_t>(c.tempo * 100 / (cv.divisor * std::max<int16_t>(p.tempo, 1)), 1, 1000);
            NoteEvent ev;
            InitNoteEvent(&ev, TempoPercentToStep(static_cast<int16_t>(percent)), 12);
            MergeNoteAtTime(staff, &ev, time);
        }
    }
}

void CellNote(Conversion& cv, Channel& ch, const ModCell& cell) {
    if (cell.period || (cell.sample && cell.sample != ch.sample)) {
        WritePendingNote(cv, ch);
        if (cell.sample) {
            ch.sample = cell.sample;
            ch.volume = cv.mod.samples[cell.sample - 1].volume;
        }
        if (cell.period) ch.period = cell.period;
        ch.highest = 0;
        ch.audible = 0;
        ch.start += ch.total;
        ch.total = 0;
    }
    const int16_t command = static_cast<int16_t>(cell.effect >> 8);
    const int16_t x = (cell.effect >> 4) & 0x0F, y = cell.effect & 0x0F;
    ch.effect = cell.effect;
    if (command == 0xE && x == 6 && y == 0) ch.loopStart = cell.row;
    if (command == 0xC) ch.volume = std::min<int16_t>(cell.effect & 0xFF, 64);
    if (command == 0xA) {
        if (x) ch.volume = static_cast<int16_t>(std::min(64, ch.volume + x * 64 / 13));
        else ch.volume = static_cast<int16_t>(std::max(0, ch.volume - y * 64 / 13));
    }
    ch.highest = std::max(ch.highest, ch.volume);
    ch.total++;
    if (ch.volume) ch.audible = ch.start + ch.total;
}

// The last channel whose effect of the row satisfies test, or -1.
template <typename Test>
int16_t LastChannelWith(const Conversion& cv, Test test) {
    for (auto c = static_cast<int16_t>(cv.channels.size() - 1); c >= 0; c--)
        if (test(cv.channels[c].effect >> 8, cv.channels[c].effect & 0xFF)) return c;
    return -1;
}

void ResetLoops(Conversion& cv) {
    for (Channel& ch : cv.channels) ch.loopStart = ch.loopCount = 0;
}

void ConvertModPatterns(Conversion& cv, Tempo& tempo) {
    const Module& mod = cv.mod;
    int16_t pos = 1, row = 0;
    // Every row moves every channel on, so the song ends once it runs past the score.
    while (pos <= mod.songLength && cv.channels[0].start + cv.channels[0].total < cv.lastRow) {
        const int16_t pattern = mod.order[pos - 1];
        for (int16_t c = 0; c < mod.channels; c++) CellNote(cv, cv.channels[c], mod.Cell(pattern, row, c));

        const int16_t f = LastChannelWith(cv, [](int command, int) { return command == 0xF; });
        if (f >= 0 && (cv.channels[f].effect & 0xFF)) {
            tempo.Apply(cv.channels[f].effect & 0xFF);
            AddModTempoChange(cv, tempo.Effective(), cv.channels[f].start + cv.channels[f].total);
        }
        const int16_t delay = LastChannelWith(cv, [](int command, int p) { return command == 0xE && p >> 4 == 0xE; });
        if (delay >= 0) {
            const int16_t extra = cv.channels[delay].effect & 0x0F;
            for (Channel& ch : cv.channels) {
                ch.total += extra;
                if (ch.volume) ch.audible = ch.start + ch.total;
            }
        }
        // A loop repeats its rows as often as it says, then lets the next channel's loop run.
        bool looping = false;
        for (auto c = static_cast<int16_t>(mod.channels - 1); c >= 0 && !looping; c--) {
            Channel& ch = cv.channels[c];
            const int16_t times = ch.effect & 0x0F;
            if ((ch.effect & 0xFFF0) != 0x0E60 || times == 0) continue;
            if (ch.loopCount < times) {
                ch.loopCount++;
                row = ch.loopStart;
                looping = true;
            } else {
                ch.loopCount = 0;
            }
        }
        if (looping) continue;
        // Only forward jumps are taken, so a module that loops for ever ends.
        const int16_t jump = LastChannelWith(cv, [](int command, int) { return command == 0xB; });
        if (jump >= 0 && (cv.channels[jump].effect & 0xFF) + 1 > pos) {
            pos = static_cast<int16_t>((cv.channels[jump].effect & 0xFF) + 1);
            row = 0;
            ResetLoops(cv);
            continue;
        }
        const int16_t stop = LastChannelWith(cv, [](int command, int) { return command == 0xD; });
        if (stop >= 0) {
            // The row in two decimal digits, as trackers write it.
            const int16_t p = cv.channels[stop].effect & 0xFF;
            const int16_t next = static_cast<int16_t>((p >> 4) * 10 + (p & 0x0F));
            row = next < kModRows ? next : 0;
        } else if (++row < kModRows) {
            continue;
        } else {
            row = 0;
        }
        pos++;
        ResetLoops(cv);
    }
    for (const Channel& ch : cv.channels) WritePendingNote(cv, ch);
}

// The sample as the digital synthesizer plays it: unsigned 8-bit frames at 22050 Hz; a loop that
// runs to the last frame has that frame once more behind it, for the step that reads past it.
Handle MakeModSampleHandle(const ModSample& s) {
    const bool loops = s.loopEnd > s.loopStart;
    const int32_t frames = s.length + (loops && s.loopEnd >= s.length ? 1 : 0);
    Handle h = NewHandleClear(frames + kSampleOverhead);
    if (!h) return nullptr;
    SampleHeader header{};
    header.formatFlags = kSamplePlain;
    header.bits = 8;
    header.rate = kModSampleRate;
    header.rootKey = kModRootKey;
    header.topKey = 127;
    header.loopStart = loops ? s.loopStart : 0;
    header.loopEnd = loops ? s.loopEnd : 0;
    header.frameCount = frames;
    SetSampleHeader(h, header);
    auto* data = reinterpret_cast<uint8_t*>(*h + kSampleHeaderSize);
    for (int32_t i = 0; i < s.length; i++) data[i] = static_cast<uint8_t>(s.data[i] ^ 0x80);
    if (frames > s.length) data[s.length] = data[s.length - 1];
    return h;
}

bool MakeModInstrument(PartHandle part, const ModSample& s, int16_t number, PorteeHandle* staffOut) {
    char name[sizeof s.name + 8];
    if (s.name[0]) CopyBoundedText(name, sizeof name, s.name);
    else std::snprintf(name, sizeof name, "Instr%d", number);
    Handle sample = MakeModSampleHandle(s);
    if (!sample) return false;
    PorteeHandle staff = NewPorteeOfKind(part, kPorteeTreble);
    const int16_t n = staff ? NewInstrument(part) : -1;
    if (n < 0) {
        if (staff) DeletePortee(part, GetPorteeIndex(part, staff));
        DisposeHandle(sample);
        return false;
    }
    Instrument* in = GetAllocatedInstrument(part, n);
    SetInstrumentName(part, n, name);
    in->outputKind = kOutputDigital;
    in->soundIdFlag = 0;
    in->volumeOn = 1;
    in->volume = 64;
    in->rawSamples[0] = sample;
    in->ownSamples = 1;
    in->samplesLoaded = 1;
    CopyBoundedText((**staff).name, sizeof (**staff).name, name);
    (**staff).instrument = n;
    *staffOut = staff;
    return true;
}

// The part's tempo from the range: at most 208 and no more than four times the slowest, so every
// change stays within the tempo staff's steps.
int16_t PartTempo(int32_t highest, int32_t lowest) {
    int32_t tempo = highest;
    while (tempo > 208 || tempo / 4 > lowest) tempo = (tempo + 1) / 2;
    return static_cast<int16_t>(std::max<int32_t>(tempo, 1));
}

// Everything that can fail when memory runs short; the part is left for the caller to remove.
bool CreateModPart(Conversion& cv) {
    PrintLogLine("Calcul des tempos");
    int32_t lowest, highest;
    ComputeModTempoRange(cv.mod, &lowest, &highest);
    while (highest >= 832) {
        cv.divisor *= 2;
        highest /= 2;
        lowest /= 2;
    }
    PrintLogLine("Creation des portees");
    PartHandle part = cv.part;
    DisposeInstrumentTable(part);
    (**part).tempo = PartTempo(highest, lowest);
    PorteeHandle tempoStaff = NewPorteeOfKind(part, kPorteeTempo);
    if (!tempoStaff) return false;
    CopyBoundedText((**tempoStaff).name, sizeof (**tempoStaff).name, GetStrText(kTempoStaffName));
    for (int16_t i = 0; i < cv.mod.sampleCount; i++) {
        const ModSample& s = cv.mod.samples[i];
        if (s.length < 4) continue;  // under two words: no instrument, its notes dropped
        if (!MakeModInstrument(part, s, static_cast<int16_t>(i + 1), &cv.staves[i + 1])) return false;
    }
    cv.channels.assign(static_cast<size_t>(cv.mod.channels), Channel{});
    const int32_t last = kMaxMeasures * std::max<int32_t>((**part).measureLength, 1);
    cv.lastRow = last * cv.divisor / 24 + 1;
    return true;
}

void Fail(int16_t code) { AlertMessage("%s", ModErrorText(code)); }

bool ImportModule(Document* doc, Module& mod) {
    if (int16_t code = ParseModule(mod)) {
        Fail(code);
        return false;
    }
    PartHandle former = doc->currentPart;
    PartHandle part = NewImportPart(doc);
    if (!part) return false;
    Conversion cv(mod, part);
    if (!CreateModPart(cv)) {
        EndImportPart(doc, former, part, false);
        Fail(kModNoMemory);
        return false;
    }
    Tempo tempo;
    AddModTempoChange(cv, tempo.Effective(), 0);
    ConvertModPatterns(cv, tempo);
    PlaceTempoChanges(cv);
    EndImportPart(doc, former, part, true);
    doc->fileKind = kDocumentScore;
    ShowTempoPortee(doc, true);
    ComputeLeftMargin(part);
    return true;
}

}  // namespace

const char* ModErrorText(int16_t code) {
    return code >= 1 && code <= 6 ? kModMessages[code] : kModMessages[0];
}

bool IsModFile(const char* name) {
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    return dot && stricmp(dot + 1, "MOD") == 0;
}

int16_t GetModChannelCount(const uint8_t signature[4]) {
    const auto is = [signature](const char* s) { return std::memcmp(signature, s, 4) == 0; };
    if (is("M.K.") || is("M!K!") || is("FLT4")) return 4;
    if (is("FLT8")) return 8;
    const auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
    if (signature[0] >= '4' && signature[0] <= '9' && std::memcmp(signature + 1, "CHN", 3) == 0)
        return static_cast<int16_t>(signature[0] - '0');
    if (digit(signature[0]) && digit(signature[1]) && signature[2] == 'C' && signature[3] == 'H') {
        const auto n = static_cast<int16_t>((signature[0] - '0') * 10 + signature[1] - '0');
        if (n >= 10 && n <= kModMaxChannels) return n;
    }
    return 0;
}

int16_t PeriodToPitch(int32_t period) {
    for (int16_t i = 0; i < 72; i++)
        if (kPeriods[i] == period) return static_cast<int16_t>(kFirstPitch + i);
    return -1;
}

bool ReadModFile(Document* doc) {
    if (!doc) return false;
    PrintLogLine("Importation de modules");
    PrintLogLine("Version 1.0");
    char line[300];
    FormatResourceText(line, sizeof line, GetStrText(kFileLogText), doc->fileName, nullptr, 0);
    PrintLogLine("%s", line);
    const int32_t length = GetFileLength();
    if (length < 0 || !SeekFile(0)) {
        Fail(length < 0 ? kModCannotOpen : kModCannotSeek);
        return false;
    }
    Module mod;
    if (!mod.bytes.allocate(static_cast<size_t>(std::min<int32_t>(length, kMaxModuleBytes)))) {
        Fail(kModNoMemory);
        return false;
    }
    if (mod.bytes.size() && !ReadFileBlock(mod.bytes.data(), static_cast<int32_t>(mod.bytes.size()))) {
        Fail(kModCannotRead);
        return false;
    }
    return ImportModule(doc, mod);
}
