// The MIDI file writer. It never translates the score itself: the sequencer plays it, stepped by
// hand, and the MIDI driver's hooks record every message with its time into a track per staff
// (format 1) or a single track (format 0), so the file holds exactly what playback would send.
#include "briiomid.h"

#include <algorithm>
#include <cstring>

#include "bricvt.h"
#include "bridial.h"
#include "bripobj.h"
#include "briioelt.h"
#include "logwindow.h"
#include "measures.h"
#include "midiout.h"
#include "playbackhooks.h"
#include "scletemp.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr const char* kModule = "briiomid";
enum : int16_t { kErrNegativeVarLen = 1 };

constexpr char kTempoTrackBanner[] = "Brivane MIDI file";
constexpr char kKaraokeBanner[] = "Made with Brivane";
constexpr int32_t kMaxVarLen = 0x0FFFFFFF;

enum : uint8_t {
    kMetaText = 0x01,
    kMetaCopyright = 0x02,
    kMetaTrackName = 0x03,
    kMetaInstrumentName = 0x04,
    kMetaLyric = 0x05,
    kMetaEndOfTrack = 0x2F,
    kMetaTempo = 0x51,
    kMetaTimeSignature = 0x58,
    kMetaKeySignature = 0x59,
};

// One track being recorded: its bytes without header or end, and the file time of its last event.
struct Track {
    OrvoWriter bytes;
    int32_t lastTime = 0;
    bool hasNotes = false;  // a staff's track is written only when it sounded
    bool named = false;
};

struct Export {
    int16_t format = 1;
    bool karaoke = false;
    bool insideFile = false;  // WriteMidiFile collects the sections' tracks behind its tempo track
    bool failed = false;
    int32_t timeOffset = 0;   // the length of the sections written before this one
    PartHandle part = nullptr;
    Track tempo;              // format 1: the first track; tempo staff steps land there too
    Track single;             // format 0
    Track lyrics;
    Track words;
    Track* staves = nullptr;
    int16_t staffCount = 0;
    PorteeHandle lyricStaff = nullptr;
    int32_t lastSyllable = -1;
    int16_t lastLoggedMeasure = -1;
    OrvoWriter body;          // finished tracks
};

Export gExport;

int32_t Identity(int32_t value) { return value; }

int16_t FormatOfKind(int16_t kind) { return kind == kMidiExportFormat0 ? 0 : 1; }

// The file time of an event now: the sequencer clock, which counts score ticks during the export,
// after the sections already written.
int32_t EventTime() { return GetPlaybackClock() + gExport.timeOffset; }

void PutVarLen(OrvoWriter& w, int32_t value) {
    uint8_t buffer[4];
    const int16_t n = WriteVarLen(value, buffer);
    w.raw(buffer, static_cast<size_t>(n));
}

void PutDelta(Track& track, int32_t time) {
    PutVarLen(track.bytes, std::max<int32_t>(0, time - track.lastTime));
    track.lastTime = std::max(track.lastTime, time);
}

// The standard variable-length length in front of the text; one byte, as before, below 128.
void AppendMetaText(Track& track, int32_t time, uint8_t type, const char* text) {
    const size_t length = std::strlen(text);
    PutDelta(track, time);
    track.bytes.u8(0xFF);
    track.bytes.u8(type);
    PutVarLen(track.bytes, static_cast<int32_t>(std::min<size_t>(length, kMaxVarLen)));
    track.bytes.raw(text, length);
}

// 60000000 / (speed x tempo / 100) microseconds a quarter, within what three bytes hold.
uint32_t TempoMicroseconds(int32_t tempo, int32_t percent) {
    const int64_t quarters = static_cast<int64_t>(std::max<int32_t>(tempo, 1)) * std::max<int32_t>(percent, 1);
    const int64_t us = 60000000LL * 100 / std::max<int64_t>(quarters, 1);
    return static_cast<uint32_t>(std::clamp<int64_t>(us, 1, 0xFFFFFF));
}

void AppendTempo(Track& track, int32_t time, uint32_t microseconds) {
    PutDelta(track, time);
    const uint8_t bytes[] = {0xFF, kMetaTempo, 3, static_cast<uint8_t>(microseconds >> 16),
                             static_cast<uint8_t>(microseconds >> 8), static_cast<uint8_t>(microseconds)};
    track.bytes.raw(bytes, sizeof bytes);
}

uint8_t Log2(int16_t denominator) {
    uint8_t n = 0;
    while (n < 7 && (1 << n) < denominator) n++;
    return n;
}

// Key 1..7 sharps as +1..+7, 8..14 flats as -1..-7.
int8_t KeySharps(int16_t key) {
    if (key >= 1 && key <= 7) return static_cast<int8_t>(key);
    if (key >= 8 && key <= 14) return static_cast<int8_t>(7 - key);
    return 0;
}

// The time signature, key and tempo of the part at delta 0.
void AppendSignatures(Track& track, PartHandle part) {
    const Part& p = **part;
    PutDelta(track, 0);
    const uint8_t time[] = {0xFF, kMetaTimeSignature, 4, static_cast<uint8_t>(p.numerator), Log2(p.denominator), 24, 8};
    track.bytes.raw(time, sizeof time);
}

void AppendKeyAndTempo(Track& track, PartHandle part) {
    PutDelta(track, 0);
    const uint8_t key[] = {0xFF, kMetaKeySignature, 2, static_cast<uint8_t>(KeySharps((**part).initialKey)), 0};
    track.bytes.raw(key, sizeof key);
    AppendTempo(track, 0, TempoMicroseconds((**part).tempo, 100));
}

// The finished track into out: header and length unless raw, its bytes, the end of track.
bool WriteTrack(OrvoWriter& out, const Track& track, bool raw) {
    if (track.bytes.size() == 0) return false;
    const size_t start = out.size();
    if (!raw) {
        out.raw("MTrk", 4);
        out.u32(0);
    }
    out.raw(track.bytes.bytes().data(), track.bytes.size());
    const uint8_t end[] = {0x00, 0xFF, kMetaEndOfTrack, 0x00};
    out.raw(end, sizeof end);
    if (!raw) {
        // A memory writer only appends: its length is patched in place.
        const auto length = static_cast<uint32_t>(out.size() - start - 8);
        uint8_t* at = out.bytes().data() + start + 4;
        for (int i = 0; i < 4; i++) at[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    }
    return true;
}

void ResetTrack(Track& track) {
    track.bytes = OrvoWriter();
    track.lastTime = 0;
    track.hasNotes = false;
    track.named = false;
}

// --- What the MIDI driver sends ---

void LogProgress() {
    const int16_t m = GetPlaybackMeasure();
    if (m % 5 != 0 || m == gExport.lastLoggedMeasure) return;
    gExport.lastLoggedMeasure = m;
    const int32_t number = m;
    char line[256];
    FormatNumberText(line, sizeof line, GetStrText(kStrWritingMeasure), &number, 1);
    PrintLogLine("%s", line);
}

Track* StaffTrack(int16_t staffIndex) {
    if (gExport.format == 0) return &gExport.single;
    if (staffIndex < 0 || staffIndex >= gExport.staffCount) return nullptr;
    return &gExport.staves[staffIndex];
}

// The staff's name and its instrument's, when it plays, in front of its first message.
void NameStaffTrack(Track& track, int16_t staffIndex) {
    track.named = true;
    PartHandle part = gExport.part;
    if (gExport.format == 0 || !part || staffIndex >= (**part).staffCount) return;
    PorteeHandle staff = (**part).staves[staffIndex];
    if (!(**staff).playOn) return;
    char name[sizeof((**staff).name)];
    CopyBoundedText(name, sizeof name, (**staff).name);
    AppendMetaText(track, 0, kMetaTrackName, name);
    char instrument[256];
    CopyBoundedText(instrument, sizeof instrument, GetInstrumentName(part, (**staff).instrument));
    AppendMetaText(track, 0, kMetaInstrumentName, instrument);
}

void CaptureMessage(int16_t staffIndex, int16_t status, int16_t data1, int16_t data2, int16_t) {
    if (gExport.failed) return;
    Track* track = StaffTrack(staffIndex);
    if (!track || status < 0x80 || status > 0xEF || data1 < 0 || data1 > 127) return;
    const bool twoBytes = data2 >= 256;
    if (!twoBytes && (data2 < 0 || data2 > 127)) return;
    LogProgress();
    if (!track->named) NameStaffTrack(*track, staffIndex);
    PutDelta(*track, EventTime());
    track->bytes.u8(static_cast<uint8_t>(status));
    track->bytes.u8(static_cast<uint8_t>(data1));
    if (!twoBytes) track->bytes.u8(static_cast<uint8_t>(data2));
    if ((status & 0xF0) == 0x90 && data2 > 0) track->hasNotes = true;
}

bool PrepareSingleTrack(int16_t, int16_t) { return true; }

bool StartStaffTrack(int16_t staffIndex, int16_t) {
    if (Track* track = StaffTrack(staffIndex)) ResetTrack(*track);
    return true;
}

void AcceptStop(int16_t) {}

// The tempo staff's steps, which its null driver turns into the sequencer's speed, become tempo
// events: in the tempo track (format 1, where every reader looks for them) or the single track.
DriverNoteOnProc gTempoNoteOn = nullptr;

void TempoNoteOn(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event, int32_t length) {
    if (gTempoNoteOn) gTempoNoteOn(staffIndex, driver, event, length);
    if (!event || event->pitch < 0 || !gExport.part) return;
    Track& track = gExport.format == 0 ? gExport.single : gExport.tempo;
    AppendTempo(track, EventTime(), TempoMicroseconds((**gExport.part).tempo, TempoStepToPercent(event->pitch)));
}

void CaptureTempoStaff(PartHandle part) {
    gTempoNoteOn = nullptr;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        Portee& s = **(**part).staves[i];
        if (s.kind != kPorteeTempo || !s.driver.noteOn) continue;
        gTempoNoteOn = s.driver.noteOn;
        s.driver.noteOn = TempoNoteOn;
        return;
    }
}

// --- Lyrics ---

PorteeHandle FindLyricStaff(PartHandle part) {
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if ((**staff).kind == kPorteeText && (**staff).playOn && (**staff).textCount > 0) return staff;
    }
    return nullptr;
}

// The number of the first text object of the staff whose span holds t, and its text (cut to
// capacity); -1 when none does. The headers lie unaligned, so they are copied out.
int32_t TextAtTime(PorteeHandle staff, int32_t t, char* text, size_t capacity) {
    Handle list = (**staff).texts;
    if (!list) return -1;
    const Size size = GetHandleSize(list);
    Size at = 0;
    for (int32_t n = 0; n < (**staff).textCount; n++) {
        if (at + static_cast<Size>(sizeof(TextObject)) > size) return -1;
        TextObject header;
        std::memcpy(&header, *list + at, sizeof header);
        const Size textAt = at + static_cast<Size>(sizeof header);
        if (header.length > size - textAt) return -1;
        if (t >= header.start && t <= header.end) {
            const size_t n0 = std::min<size_t>(header.length, capacity - 1);
            std::memcpy(text, *list + textAt, n0);
            text[n0] = 0;
            return n;
        }
        at = textAt + header.length;
    }
    return -1;
}

void WriteLyricEvents() {
    PorteeHandle staff = gExport.lyricStaff;
    if (!staff) return;
    const int32_t t = GetPlaybackClock();
    const int32_t heard = ElapsedToScoreTime(gExport.part, static_cast<uint32_t>(PartTicksToTime(gExport.part, t)));
    char syllable[kMidiTextMax + 2];
    const int32_t n = TextAtTime(staff, heard, syllable + 1, sizeof syllable - 1);
    if (n < 0 || n == gExport.lastSyllable) return;
    gExport.lastSyllable = n;
    char* text = syllable + 1;
    if (gExport.karaoke) {
        for (char* c = text; *c; c++) {
            if (static_cast<uint8_t>(*c) >= 32) continue;
            std::memmove(c, c + 1, std::strlen(c));
            *--text = '/';
            break;
        }
    }
    Track& track = gExport.format == 0 ? gExport.single : gExport.lyrics;
    // The sections before this one come first in the file, for lyrics as for notes.
    AppendMetaText(track, t + gExport.timeOffset, gExport.karaoke ? kMetaText : kMetaLyric, text);
}

// --- The section ---

void LogTrackWritten(int32_t number) {
    char line[256];
    FormatNumberText(line, sizeof line, GetStrText(kStrTrackWritten), &number, 1);
    PrintLogLine("%s", line);
}

int32_t FinishTracks(bool raw) {
    int32_t written = 0;
    OrvoWriter& out = gExport.body;
    if (gExport.format == 0) return WriteTrack(out, gExport.single, raw) ? 1 : 0;
    written += WriteTrack(out, gExport.words, raw);
    written += WriteTrack(out, gExport.lyrics, raw);
    for (int16_t i = 0; i < gExport.staffCount; i++) {
        if (!gExport.staves[i].hasNotes || !WriteTrack(out, gExport.staves[i], raw)) continue;
        written++;
        LogTrackWritten(i + 1);
    }
    return written;
}

// Every instrument plays through MIDI port 1 during the export; the kinds come back afterwards.
}  // namespace

SavedKinds RouteInstrumentsTo(PartHandle part, uint8_t kind) {
    SavedKinds saved;
    const int16_t n = (**part).instrumentCapacity;
    if (n <= 0) return saved;
    saved.kinds = reinterpret_cast<uint8_t*>(NewPtr(n));
    if (!saved.kinds) return saved;
    saved.count = n;
    for (int16_t i = 0; i < n; i++) {
        Instrument* in = InstrumentSlot(**part, i);
        saved.kinds[i] = in ? in->outputKind : 0;
        if (in && in->allocated) in->outputKind = kind;
    }
    return saved;
}

void RestoreInstrumentKinds(PartHandle part, SavedKinds& saved) {
    for (int16_t i = 0; i < saved.count && i < (**part).instrumentCapacity; i++)
        if (Instrument* in = InstrumentSlot(**part, i)) in->outputKind = saved.kinds[i];
    if (saved.kinds) DisposePtr(reinterpret_cast<Ptr>(saved.kinds));
    saved = SavedKinds{};
}

namespace {

void FreeStaffTracks() {
    delete[] gExport.staves;
    gExport.staves = nullptr;
    gExport.staffCount = 0;
}

// The body's bytes to the data file open for writing.
bool FlushBody() {
    const std::vector<uint8_t>& bytes = gExport.body.bytes();
    const bool ok = bytes.empty() || WriteFileBlock(bytes.data(), static_cast<int32_t>(bytes.size()));
    gExport.body = OrvoWriter();
    return ok;
}

void StartKaraokeTracks(Document* doc) {
    AppendMetaText(gExport.words, 0, kMetaText, "@KMIDI KARAOKE FILE");
    AppendMetaText(gExport.words, 0, kMetaText, "@V0100");
    char line[sizeof doc->author + 2] = "@I";
    CopyBoundedText(line + 2, sizeof line - 2, doc->author);
    AppendMetaText(gExport.words, 0, kMetaText, line);
    AppendMetaText(gExport.lyrics, 0, kMetaText, "@LENGL");
    char title[sizeof doc->title + 2] = "@T";
    CopyBoundedText(title + 2, sizeof title - 2, doc->title);
    AppendMetaText(gExport.lyrics, 0, kMetaText, title);
    char banner[sizeof kKaraokeBanner + 2] = "@T";
    CopyBoundedText(banner + 2, sizeof banner - 2, kKaraokeBanner);
    AppendMetaText(gExport.lyrics, 0, kMetaText, banner);
}

}  // namespace

int16_t WriteVarLen(int32_t value, uint8_t* buffer) {
    if (value < 0) {
        ReportInternalError(kModule, kErrNegativeVarLen);
        buffer[0] = 0;
        return 1;
    }
    auto v = static_cast<uint32_t>(std::min(value, kMaxVarLen));
    uint8_t groups[4];
    int16_t n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0 && n < 4);
    for (int16_t i = 0; i < n; i++) buffer[i] = static_cast<uint8_t>(groups[n - 1 - i] | (i < n - 1 ? 0x80 : 0));
    return n;
}

bool IsMidiFileHead(const uint8_t* head, size_t length) {
    if (!head) return false;
    if (length >= 4 && std::memcmp(head, "MThd", 4) == 0) return true;
    return length >= 24 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 20, "MThd", 4) == 0;
}

bool IsMidiFile() {
    uint8_t head[24] = {};
    const int32_t length = std::min<int32_t>(GetFileLength(), sizeof head);
    bool is = length > 0 && SeekFile(0) && ReadFileBlock(head, length) &&
              IsMidiFileHead(head, static_cast<size_t>(length));
    SeekFile(0);
    return is;
}

bool IsKaraokeFile(const char* name) { return name && HasExtension(name, "KAR"); }

int32_t WriteMidiSection(PartHandle part, int16_t format, bool raw, bool karaoke) {
    if (!part) return -1;
    const bool standalone = !gExport.insideFile;
    // A raw section keeps the converters its caller put in for its own time base.
    if (standalone) {
        gExport = Export();
        if (!raw) SetTickTimeConverters(Identity, Identity);
    }
    gExport.format = FormatOfKind(format);
    gExport.karaoke = karaoke && gExport.format == 1;
    gExport.part = part;
    gExport.lastSyllable = -1;
    gExport.lastLoggedMeasure = -1;
    Document* doc = (**part).document;

    // The staves' tracks; the lyrics of format 0 go into the single track.
    if (gExport.format == 1) {
        FreeStaffTracks();
        gExport.staffCount = (**part).staffCount;
        gExport.staves = gExport.staffCount > 0 ? new Track[static_cast<size_t>(gExport.staffCount)] : nullptr;
        ResetTrack(gExport.lyrics);
        ResetTrack(gExport.words);
        SetMidiHooks(MidiHooks{CaptureMessage, StartStaffTrack, AcceptStop});
    } else {
        SetMidiHooks(MidiHooks{CaptureMessage, PrepareSingleTrack, nullptr});
    }
    gExport.lyricStaff = FindLyricStaff(part);
    if (gExport.lyricStaff && gExport.karaoke && doc) StartKaraokeTracks(doc);

    SavedKinds kinds = RouteInstrumentsTo(part, kOutputMidi1);
    const uint8_t playMode = (**part).playMode;
    if (playMode == kPlayModeAllParts) (**part).playMode = kPlayModeScore;
    InvalidateMidiCache();

    int32_t result = -1;
    if (StartPartPlayback(part, kPlayStateStepped)) {
        CaptureTempoStaff(part);
        int32_t clock = 0;
        do {
            clock = GetPlaybackClock();
            WriteLyricEvents();
        } while (StepPlaybackForExport());
        gExport.timeOffset += clock + 2;
        result = gExport.failed ? -1 : FinishTracks(raw);
    }
    InstallMidiSendHook();
    gTempoNoteOn = nullptr;
    (**part).playMode = playMode;
    RestoreInstrumentKinds(part, kinds);
    SetPlayState(kPlayStateStopped);
    FreeStaffTracks();
    if (standalone) {
        if (result >= 0 && !FlushBody()) result = -1;
        if (!raw) SetTickTimeConverters(nullptr, nullptr);
        gExport = Export();
    }
    return result;
}

bool WriteMidiFile(Document* doc, int16_t kind) {
    if (kind == kMidiExportFormat2) {
        AlertMessage("MIDI 2 format not yet done. Sorry.");
        return false;
    }
    if (!doc || !doc->currentPart || (kind != kMidiExportFormat0 && kind != kMidiExportFormat1 &&
                                      kind != kMidiExportKaraoke))
        return false;
    StopPlayback();
    SetLogStatus("Writing MIDI file ...");
    gExport = Export();
    gExport.insideFile = true;
    const int16_t format = FormatOfKind(kind);
    PartHandle current = doc->currentPart;

    Track& first = format == 0 ? gExport.single : gExport.tempo;
    AppendSignatures(first, current);
    if (format == 1) {
        AppendMetaText(first, 0, kMetaText, kTempoTrackBanner);
        for (const char* line : {doc->title, doc->subtitle, doc->author})
            if (line[0]) AppendMetaText(first, 0, kMetaCopyright, line);
    }
    AppendKeyAndTempo(first, current);

    bool ok = true;
    int32_t tracks = format == 1 ? 1 : 0;
    const bool allParts = format == 1 && (**current).playMode == kPlayModeAllParts;
    const int16_t count = allParts ? doc->partCount : 1;
    for (int16_t i = 0; i < count && ok; i++) {
        PartHandle part = allParts ? doc->parts[i] : current;
        if ((**part).tracksOn) RebuildAccompTrackStaves(part);
        if ((**part).patternsOn) BuildAccompanimentStaves(part);
        SetTickTimeConverters(Identity, Identity);
        // The single track of format 0 is kept across the call; only its end is written.
        const int32_t n = WriteMidiSection(part, kind, false, kind == kMidiExportKaraoke);
        // Made for the file alone: they must not stay in the score after it.
        if (!IsPlayingDocumentPart(part)) RemoveGeneratedStaves(part);
        ok = n >= 0;
        tracks += std::max<int32_t>(n, 0);
    }
    SetTickTimeConverters(nullptr, nullptr);

    if (ok) {
        OrvoWriter head;
        head.raw("MThd", 4);
        head.u32(6);
        head.u16(static_cast<uint16_t>(format));
        head.u16(static_cast<uint16_t>(std::clamp<int32_t>(tracks, 1, 0xFFFF)));
        head.u16(kMidiDivision);
        if (format == 1) WriteTrack(head, gExport.tempo, false);
        // Format 0 with nothing to play still holds its signatures and tempo.
        if (format == 0 && gExport.body.size() == 0) WriteTrack(gExport.body, gExport.single, false);
        ok = WriteFileBlock(head.bytes().data(), static_cast<int32_t>(head.size())) && FlushBody();
    }
    gExport = Export();
    return ok && GetFileError() == 0;
}

bool ExportMidiFile(Document* doc, const char* name, int16_t kind) {
    if (!OpenDataFile(name, "wb")) {
        AlertMessage("Can't open the file for writting, perhaps your disk is locked.");
        return false;
    }
    bool ok = WriteMidiFile(doc, kind);
    if (!ok) SetFileError(GetFileError() ? GetFileError() : 1);  // the former file stays whole
    ok = CloseDataFile() && ok;
    if (!ok && kind != kMidiExportFormat2) AlertMessage("The MIDI file could not be written completely.");
    return ok;
}
