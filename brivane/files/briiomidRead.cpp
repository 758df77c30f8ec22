// The MIDI file reader. Every chunk is taken whole from the data file, within what the file holds,
// and its events are parsed through a bounded reader, so a length, count or delta from the file
// can never reach past the chunk it belongs to. Notes wait in a pending list from their note-on to
// their channel's next note-on (or the end of the track), which is when their length is known.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "briiomid.h"
#include "adlibpatch.h"
#include "bridial.h"
#include "briioelt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "logwindow.h"
#include "measures.h"
#include "quantize.h"
#include "scletemp.h"
#include "scorehooks.h"
#include "score.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"

namespace {

// PlaceNote stores a duration in 16 bits, so a longer note is cut into pieces that stay below
// 65536: 70000 score ticks become one piece of 65000 and one of 5000.
constexpr int32_t kMaxNotePiece = 65000;

enum : int16_t {
    kTitleCapacity = 200,  // the document's title lines
    kLyricCapacity = 1024,
    // More staves than any score shows; notes that would need another are dropped.
    kMaxImportStaves = 256,
    // Notes sounding at once; beyond it the oldest one ends where the next one starts.
    kMaxPending = 4096,
    // Quarters a minute. The same bounds hold for each tempo event and for the average in
    // ApplyTempoMap, which divides by that average and so needs it above 0.
    kMinTempo = 10,
    kMaxTempo = 400,
};

// A note between its note-on and its placing in the score. Times are file ticks; PlaceNote
// converts them. The program is copied at the note-on, so a later program change on the channel
// doesn't move a note that is still waiting.
struct Pending {
    int8_t channel;
    int16_t program;   // -1: no program change before the note
    uint8_t pitch;
    uint8_t velocity;
    int64_t start;
    int64_t end;       // -1 while sounding
};

// AddTempoEvent keeps the map sorted by time with one entry per time, and ApplyTempoMap relies on
// both.
struct TempoEntry {
    int32_t time;      // score ticks, on a multiple of 6
    int32_t tempo;
};

// The last values received on a channel, -1 for none yet. ReadTrack doesn't reset them, so a
// program or volume sent in one track of a file also holds for the tracks after it.
struct ChannelState {
    int16_t program, volume, pan, reverb, chorus;
};

// The state of one import, a local of ReadMidiFile or ImportMidiTrack. ReadTrack clears the
// pending notes, the two names and the lyric for each track; the channels, tempo map, titles and
// lyric type carry over from track to track.
struct Import {
    Document* doc = nullptr;
    int32_t division = kMidiDivision;
    ChannelState channels[16];
    std::vector<Pending> pending;
    std::vector<TempoEntry> tempoMap;
    int16_t firstTrackStaff = 0;  // staves made by earlier tracks are never reused
    char trackName[kMidiTextMax + 1] = "";
    char instrumentName[kMidiTextMax + 1] = "";
    char titles[3][kTitleCapacity] = {};
    char lyric[kLyricCapacity] = "";
    // The file time at which the text gathering in lyric began.
    int64_t syllableTime = 0;
    // The meta event type taken as sung text: 5, the lyric event, until a text starting with "@L"
    // switches it to 1.
    uint8_t lyricType = 5;
    PorteeHandle lyricStaff = nullptr;
    const MidiEventHook* hook = nullptr;
};

// Set only while an import runs. ReadTrack refuses to work without it, ImportMidiTrack refuses to
// start while it is set, and ToScoreTicks falls back to division 96 when it is null.
Import* gImport = nullptr;

void ResetChannels() {
    for (ChannelState& c : gImport->channels) c = ChannelState{-1, -1, -1, -1, -1};
}

// Appends src to dst (capacity bytes), after a space when dst is not empty; cut to fit.
void AppendBounded(char* dst, size_t capacity, const char* src, bool space) {
    size_t n = std::strlen(dst);
    // The space overwrites the terminator, so it is added only when a byte is left behind it for
    // the copy below to end the string in.
    if (space && n > 0 && n + 1 < capacity) dst[n++] = ' ';
    if (n < capacity) CopyBoundedText(dst + n, capacity - n, src);
}

// --- Texts ---

// A text object on the lyrics staff over [start, end] score ticks.
void PlaceText(const char* text, int32_t start, int32_t end) {
    PorteeHandle staff = gImport->lyricStaff;
    if (!staff || !text[0]) return;
    if (AppendTextObject(staff, text) < 0) return;
    // Read after the append, since the size taken next must include the new object.
    Handle list = (**staff).texts;
    const Size size = GetHandleSize(list);
    const auto length = static_cast<Size>(std::min<size_t>(std::strlen(text), 65534) + 1);
    // The new object is the last in the list, so its header is found by counting back from the
    // end: for "la" that is 3 bytes of text with its terminator, then one header. The cap of 65534
    // keeps the length with its terminator within 16 bits.
    const Size at = size - length - static_cast<Size>(sizeof(TextObject));
    if (at < 0) return;
    TextObject header;
    std::memcpy(&header, *list + at, sizeof header);
    header.start = start;
    // Ends are inclusive. Two syllables that fall on the same score tick would give an end one
    // before the start, so the end is raised to the start.
    header.end = std::max(start, end);
    std::memcpy(*list + at, &header, sizeof header);
}

void PlaceLyric(int64_t untilTime) {
    Import& im = *gImport;
    // A syllable lasts until the tick before the next one. At division 480, one at file time 480
    // followed by one at 960 covers score ticks 96 to 191.
    if (im.lyric[0]) PlaceText(im.lyric, ToScoreTicks(im.syllableTime), ToScoreTicks(untilTime) - 1);
    im.lyric[0] = 0;
}

void TextEvent(uint8_t type, char* text, int64_t time) {
    Import& im = *gImport;
    ConvertDosText(text);
    if (type == 3) CopyBoundedText(im.trackName, sizeof im.trackName, text);
    if (type == 4) CopyBoundedText(im.instrumentName, sizeof im.instrumentName, text);
    if (type == 2) {
        char* line = nullptr;
        for (char* t : {im.titles[0], im.titles[1], im.titles[2]})
            if (!line && !t[0]) line = t;
        if (line) CopyBoundedText(line, kTitleCapacity, text);
        else PrintLogLine("%s", text);
    }
    if (type == 1 && text[0] == '@') {
        if (text[1] == 'L') {
            // From here on plain text events are the lyrics and lyric events are ignored, in this
            // track and those after it.
            im.lyricType = 1;
            if (!im.trackName[0]) CopyBoundedText(im.trackName, sizeof im.trackName, "Paroles");
        }
        if (text[1] == 'T') AppendBounded(im.titles[0], kTitleCapacity, text + 2, true);
        if (text[1] == 'I') AppendBounded(im.titles[2], kTitleCapacity, text + 2, true);
    } else if (type == 1 && !im.trackName[0]) {
        CopyBoundedText(im.trackName, sizeof im.trackName, text);
    }
    // Texts starting with "@" are karaoke tags, handled above, and must not end up among the
    // syllables.
    if (type != im.lyricType || text[0] == '@') return;
    for (char* c = text; *c; c++) {
        // Karaoke files mark a new paragraph or line with a backslash or slash in front of the
        // syllable, so "/la" is stored as a carriage return and "la".
        if (type == 1 && (*c == '\\' || *c == '/')) *c = '\r';
        if (*c == '\n') *c = '\r';
    }
    // Texts with the same time are joined into one object. The first text with another time closes
    // the one before it and starts afresh.
    if (time != im.syllableTime) {
        PlaceLyric(time);
        im.syllableTime = time;
    }
    AppendBounded(im.lyric, sizeof im.lyric, text, false);
}

// --- Notes ---

PorteeHandle FindOrMakeChannelStaff(PartHandle part, int16_t channel, int16_t program) {
    Import& im = *gImport;
    // The search starts at the first staff of this track, so the same channel in two tracks gives
    // two staves. Within a track a channel has a staff for each program: notes with programs 5 and
    // then 12 go to two staves, while a note without a program takes the channel's first staff.
    for (int16_t i = im.firstTrackStaff; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        const Instrument* in = GetAllocatedInstrument(part, (**staff).instrument);
        if ((**staff).kind == kPorteeText || !in || in->channel != channel) continue;
        if (program < 0 || in->program == program) return staff;
    }
    if ((**part).staffCount >= kMaxImportStaves) return nullptr;
    PorteeHandle staff = NewPorteeOfKind(part, kPorteeTreble);
    const int16_t n = staff ? NewInstrument(part) : -1;
    if (n < 0) {
        // Without an instrument the staff just made is taken out again, and the caller drops the
        // note.
        if (staff) DeletePortee(part, GetPorteeIndex(part, staff));
        AlertMessage("Impossible de creer l'instrument");
        return nullptr;
    }
    Instrument* in = GetAllocatedInstrument(part, n);
    // The instrument starts with the controller values the channel has received so far. A later
    // controller changes the channel's state, not this instrument, unless a hook passes it on.
    const ChannelState& c = im.channels[channel];
    in->outputKind = kOutputMidi1;
    in->soundIdFlag = 0;
    in->drum = 0;
    in->channel = channel;
    if (program >= 0) in->program = program;
    char name[sizeof in->name];
    if (im.instrumentName[0]) {
        CopyBoundedText(name, sizeof name, im.instrumentName);
    } else {
        // Both numbers count from 1 in the name: channel 9 with program 0 is "C10P1", and a
        // missing program also shows as P1.
        std::snprintf(name, sizeof name, "C%dP%d", channel + 1, std::max<int16_t>(program, 0) + 1);
    }
    SetInstrumentName(part, n, name);
    if (im.trackName[0]) CopyBoundedText((**staff).name, sizeof((**staff).name), im.trackName);
    PrintLogLine("%s", name);
    auto apply = [](int16_t value, uint8_t* on, int16_t* field) {
        // A value never received leaves the instrument's own setting and its switch as they are.
        if (value < 0) return;
        *on = 1;
        *field = value;
    };
    apply(c.volume, &in->volumeOn, &in->volume);
    apply(c.pan, &in->panOn, &in->pan);
    apply(c.reverb, &in->reverbOn, &in->reverb);
    apply(c.chorus, &in->chorusOn, &in->chorus);
    (**staff).instrument = n;
    // Without the patch table the instrument keeps the patch it has: FM patches only travel.
    SetNearestAdlibPatch(in);
    // The hook runs before the sound id is computed, so that what it changes in the instrument
    // counts. The instrument is then looked up again by number rather than through the pointer
    // held above.
    if (im.hook && im.hook->instrumentMade) im.hook->instrumentMade(part, staff, channel);
    ComputeInstrumentSoundId(GetAllocatedInstrument(part, n));
    return staff;
}

void PlaceNote(PartHandle part, const Pending& note) {
    PorteeHandle staff = FindOrMakeChannelStaff(part, note.channel, note.program);
    if (!staff) return;
    // Start and length are scaled separately and rounded down. At division 480, a note from 490 to
    // 493 starts at tick 98 and its length of 3 becomes 0, which is raised to 6 below.
    int32_t start = ToScoreTicks(note.start);
    // Beyond the last measure a score can hold nothing is placed.
    const int32_t last = kMaxMeasures * std::max<int32_t>((**part).measureLength, 1);
    if (start >= last) return;
    int32_t length = ToScoreTicks(note.end - note.start);
    // A note ended where it began still sounds: it takes the shortest note value.
    if (length <= 0) length = 6;
    // The start lies before the last tick, so at least one tick remains after the cut.
    length = std::min(length, last - start);
    NoteEvent ev;
    InitNoteEvent(&ev, note.pitch, 0);
    ev.velocity = note.velocity;
    ev.legato = 100;
    // The pieces follow one another without a gap, and each is merged as a note of its own with
    // the same pitch and velocity.
    while (length > 0) {
        const int32_t piece = std::min<int32_t>(length, kMaxNotePiece);
        ev.duration = static_cast<uint16_t>(piece);
        MergeNoteAtTime(staff, &ev, start);
        start += piece;
        length -= piece;
    }
}

// The ended notes of the channel (of every channel for all, whose sounding notes end at time) are
// placed and leave the list.
void FlushChannelNotes(PartHandle part, int16_t channel, int64_t time) {
    std::vector<Pending>& list = gImport->pending;
    // The list is compacted in place and keeps its order. kept never passes i, so no entry is
    // overwritten before it has been looked at.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); i++) {
        Pending& p = list[i];
        const bool mine = channel < 0 || p.channel == channel;
        // Only the call for all channels, at the end of a track, ends sounding notes. For a single
        // channel they stay in the list, so a held note goes on under the new ones.
        if (mine && channel < 0 && p.end < 0) p.end = time;
        if (mine && p.end >= 0) {
            PlaceNote(part, p);
        } else {
            list[kept++] = p;
        }
    }
    list.resize(kept);
}

void StartNote(PartHandle part, int16_t channel, uint8_t pitch, uint8_t velocity, int64_t time) {
    // Ended notes are placed here rather than at their note-off, which keeps the list down to
    // sounding notes and those ended since the channel's last note-on.
    FlushChannelNotes(part, channel, time);
    std::vector<Pending>& list = gImport->pending;
    if (list.size() >= kMaxPending) {
        list.front().end = time;
        PlaceNote(part, list.front());
        list.erase(list.begin());
    }
    list.push_back(Pending{static_cast<int8_t>(channel), gImport->channels[channel].program, pitch, velocity, time, -1});
}

// A note-off that no sounding note of its channel and pitch waits for is ignored.
void EndNote(int16_t channel, uint8_t pitch, int64_t time) {
    // The oldest sounding note of the pitch ends first when two overlap. It stays in the list with
    // its end set until the next flush of its channel.
    for (Pending& p : gImport->pending) {
        if (p.channel == channel && p.pitch == pitch && p.end < 0) {
            p.end = time;
            return;
        }
    }
}

// --- Tempo ---

void AddTempoEvent(int64_t fileTime, int32_t tempo) {
    // Rounded to the nearest multiple of 6: score tick 98 becomes 96 and 100 becomes 102.
    const int32_t t = (ToScoreTicks(fileTime) + 3) / 6 * 6;
    std::vector<TempoEntry>& map = gImport->tempoMap;
    // A later track may bring times before those already in the map, hence the search instead of
    // an append. For the same rounded time the tempo read last wins.
    auto at = std::lower_bound(map.begin(), map.end(), t, [](const TempoEntry& e, int32_t v) { return e.time < v; });
    if (at != map.end() && at->time == t) {
        at->tempo = tempo;
    } else {
        map.insert(at, TempoEntry{t, tempo});
    }
}

void ApplyTempoMap(Document* doc, PartHandle part) {
    const std::vector<TempoEntry>& map = gImport->tempoMap;
    // A file without tempo events runs at 120 quarters a minute.
    if (map.empty()) {
        (**part).tempo = 120;
        return;
    }
    // The part's tempo is the mean of the entries weighted by the ticks each one lasts; the last
    // counts for 384, four quarters. With 120 at tick 0 and 60 at 384 this is (120 x 384 + 60 x
    // 384) / 768 = 90.
    int64_t sum = 0;
    for (size_t i = 0; i < map.size(); i++) {
        const int64_t span = i + 1 < map.size() ? map[i + 1].time - map[i].time : 384;
        sum += static_cast<int64_t>(map[i].tempo) * span;
    }
    const int64_t average = sum / (static_cast<int64_t>(map.back().time) + 384);
    (**part).tempo = static_cast<int16_t>(std::clamp<int64_t>(average, kMinTempo, kMaxTempo));
    // A tempo staff is made only when the entries differ. One constant tempo is fully held by the
    // part's tempo.
    bool varies = false;
    for (const TempoEntry& e : map) varies = varies || e.tempo != map.front().tempo;
    if (!varies) return;
    ShowTempoPortee(doc, true);
    PorteeHandle tempoStaff = nullptr;
    for (int16_t i = 0; i < (**part).staffCount && !tempoStaff; i++)
        if ((**(**part).staves[i]).kind == kPorteeTempo) tempoStaff = (**part).staves[i];
    if (!tempoStaff) {
        AlertMessage("Impossible de creer la portee de Tempo.");
        return;
    }
    const int32_t last = kMaxMeasures * std::max<int32_t>((**part).measureLength, 1);
    for (const TempoEntry& e : map) {
        if (e.time >= last) break;  // beyond what a score holds, as for notes
        NoteEvent ev;
        // Steps on the tempo staff are relative to the average set above: with an average of 90,
        // the tempos 120 and 60 become 133 and 66 percent.
        const int32_t percent = std::clamp<int32_t>(e.tempo * 100 / (**part).tempo, 1, 1000);
        InitNoteEvent(&ev, TempoPercentToStep(static_cast<int16_t>(percent)), 48);
        MergeNoteAtTime(tempoStaff, &ev, e.time);
    }
}

// --- Meta events ---

void MetaEvent(PartHandle part, uint8_t type, const uint8_t* data, uint32_t length, int64_t time) {
    if (type >= 1 && type <= 7) {
        char text[kMidiTextMax + 1];
        // Text is cut to the buffer, and zero bytes inside it become spaces, so that they don't
        // end the string early. Type 7 is read but not kept.
        const uint32_t n = std::min<uint32_t>(length, kMidiTextMax);
        std::memcpy(text, data, n);
        text[n] = 0;
        for (uint32_t i = 0; i < n; i++)
            if (text[i] == 0) text[i] = ' ';
        if (type <= 6) TextEvent(type, text, time);
        return;
    }
    Part& p = **part;
    switch (type) {
        case 0x51: {
            if (length != 3) return;
            // Three bytes, highest first, give the microseconds of a quarter: 07 A1 20 is 500000,
            // which makes 120 quarters a minute. Zero is dropped before the division.
            const uint32_t us = (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2];
            if (us == 0) return;
            AddTempoEvent(time, static_cast<int32_t>(std::clamp<uint32_t>(60000000u / us, kMinTempo, kMaxTempo)));
            return;
        }
        case 0x58: {
            // Within what a measure of the model can be: 1 to 64 beats of a whole to a 64th.
            if (length < 2 || data[0] < 1 || data[0] > 64 || data[1] > 6) return;
            // The denominator is stored as a power of two. 6/8 comes as 6 and 3, which gives 8 and
            // a measure of 6 x 384 / 8 = 288 ticks. Each accepted signature replaces the one
            // before, so the part ends up with the last one read.
            const int16_t denominator = static_cast<int16_t>(1 << data[1]);
            const int32_t measure = data[0] * 384 / denominator;
            if (measure < 6 || measure > INT16_MAX) return;
            p.numerator = data[0];
            p.denominator = denominator;
            p.measureLength = static_cast<int16_t>(measure);
            return;
        }
        case 0x59: {
            if (length < 1) return;
            const auto sf = static_cast<int8_t>(data[0]);
            if (sf < -7 || sf > 7) return;
            // Sharps keep their number and flats follow as 8 to 14, the numbering KeySharps in the
            // writer undoes: -3 becomes 10.
            SetPartKey(part, static_cast<int16_t>(sf >= 0 ? sf : 7 - sf));
            return;
        }
        default:
            // Sequence numbers, channel and port prefixes, SMPTE offsets, sequencer-specific and
            // unknown events: nothing a score keeps.
            return;
    }
}

void BadStatus(uint8_t s) { AlertMessage("Chargement .MID: ReadTrack : Bad Car '%02x'", s); }

}  // namespace

// --- Public ---

void SetMidiDivision(int16_t division) {
    if (gImport) gImport->division = division > 0 ? int32_t{division} : int32_t{kMidiDivision};
}

int32_t ToScoreTicks(int64_t fileTicks) {
    const int64_t division = gImport ? gImport->division : kMidiDivision;
    // The product is taken in 64 bits: at division 480, file tick 720 is 720 x 96 / 480 = 144. The
    // clamp to half the 32-bit range leaves callers room to add small amounts without overflow.
    return static_cast<int32_t>(std::clamp<int64_t>(fileTicks * kMidiDivision / division, INT32_MIN / 2, INT32_MAX / 2));
}

bool ReadVarLen(OrvoReader& bytes, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) {
        if (!bytes.has(1)) break;
        const uint8_t b = bytes.u8();
        // Seven bits a byte, highest group first, the top bit set on all but the last: 81 48 is 1
        // x 128 + 72 = 200.
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *value = v;
            return true;
        }
    }
    *value = 0;
    return false;
}

// Data that end early leave the loop without an error, so what was read up to there is kept. Only
// a user abort or a bad status byte gives an error; then the waiting notes are dropped, but those
// already placed stay in the part and the caller has to deal with it.
int16_t ReadTrack(PartHandle part, OrvoReader& bytes, const MidiEventHook* hook) {
    if (!gImport || !part) return kTrackNoteList;  // only inside an import, which holds its state
    Import& im = *gImport;
    im.hook = hook;
    im.pending.clear();
    im.trackName[0] = 0;
    im.instrumentName[0] = 0;
    im.lyric[0] = 0;
    im.syllableTime = 0;
    // From here on, staves count as this track's own for FindOrMakeChannelStaff.
    im.firstTrackStaff = (**part).staffCount;
    int64_t time = 0;
    uint8_t running = 0;
    int16_t error = kTrackOk;
    bool ended = false;
    while (!ended && error == kTrackOk) {
        if (IsUserAbort()) {
            error = kTrackUserAbort;
            break;
        }
        uint32_t delta;
        if (!ReadVarLen(bytes, &delta)) break;
        // Times stay far from overflow however many deltas a track holds.
        time = std::min<int64_t>(time + delta, INT64_C(1) << 40);
        if (!bytes.has(1)) {
            PrintLogLine("%s", GetStrText(kStrTrackEnded));
            break;
        }
        uint8_t status = bytes.u8();
        uint8_t data1 = 0;
        // System exclusive data are skipped by their length. Neither they nor meta events change
        // the running status, so a data byte after them still belongs to the last channel message.
        if (status == 0xF0 || status == 0xF7) {
            uint32_t length;
            if (!ReadVarLen(bytes, &length) || !bytes.skip(length)) break;
            continue;
        }
        if (status == 0xFF) {
            if (!bytes.has(1)) break;
            const uint8_t type = bytes.u8();
            uint32_t length;
            if (!ReadVarLen(bytes, &length) || !bytes.has(length)) break;  // the track ends inside it
            const uint8_t* data = bytes.take(length);
            if (type == 0x2F) {
                ended = true;
            } else {
                MetaEvent(part, type, data, length, time);
            }
            continue;
        }
        if (status < 0x80) {
            // Running status; a data byte with no status before it is damage.
            if (!running) {
                BadStatus(status);
                error = kTrackBadStatus;
                break;
            }
            // The byte already read is the first data byte. After 90 3C 40, the event 3C 00 is
            // again a note-on for 3C, with velocity 0.
            data1 = status;
            status = running;
        } else if (status > 0xEF) {
            BadStatus(status);
            error = kTrackBadStatus;
            break;
        } else {
            running = status;
            if (!bytes.has(1)) break;
            data1 = bytes.u8();
        }
        const auto channel = static_cast<int16_t>(status & 0x0F);
        const uint8_t kind = status & 0xF0;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        const bool oneByte = kind == 0xC0 || kind == 0xD0;
        uint8_t data2 = 0;
        if (!oneByte) {
            if (!bytes.has(1)) break;
            data2 = bytes.u8();
        }
        // Data bytes have the top bit clear. One that has it set means the stream is out of step,
        // so the track is given up rather than read on as wrong notes.
        if ((data1 | data2) & 0x80) {
            BadStatus(static_cast<uint8_t>(data1 & 0x80 ? data1 : data2));
            error = kTrackBadStatus;
            break;
        }
        ChannelState& c = im.channels[channel];
        switch (kind) {
            case 0x80: EndNote(channel, data1, time); break;
            case 0x90:
                // A note-on with velocity 0 is a note-off in MIDI; files use it to keep the
                // running status going.
                if (data2 == 0) {
                    EndNote(channel, data1, time);
                } else {
                    StartNote(part, channel, data1, data2, time);
                }
                break;
            case 0xB0:
                // Volume, pan, reverb and chorus are only remembered here; FindOrMakeChannelStaff
                // gives them to the instruments it makes.
                if (data1 == 7) c.volume = data2;
                if (data1 == 10) c.pan = data2;
                if (data1 == 91) c.reverb = data2;
                if (data1 == 93) c.chorus = data2;
                break;
            case 0xC0: c.program = data1; break;
            default: break;
        }
        // The hook is called after the channel's state has been updated. A message without a
        // second data byte passes 9999, beyond any real data value, so the hook can tell it from a
        // 0.
        if (kind != 0x80 && kind != 0x90 && hook && hook->channelMessage)
            hook->channelMessage(part, status, data1, oneByte ? int16_t{9999} : int16_t{data2});
    }
    // The last syllable has no next one to end it, so it gets a fixed span of 15 ticks.
    if (im.lyric[0]) PlaceText(im.lyric, ToScoreTicks(im.syllableTime), ToScoreTicks(im.syllableTime) + 15);
    im.lyric[0] = 0;
    if (error == kTrackOk) {
        // Notes never ended end with the track.
        FlushChannelNotes(part, -1, time);
    } else if (!im.pending.empty()) {
        AlertMessage("Arret utilisateur/User break");
    }
    im.pending.clear();
    return error;
}

namespace {

// The next chunk: its id and its bytes, as far as the file holds them. False at the end of the file.
bool ReadChunk(char id[5], std::vector<uint8_t>* data) {
    const int32_t at = TellFile();
    const int32_t fileLength = GetFileLength();
    if (at < 0 || fileLength - at < 8) return false;
    uint8_t head[8];
    if (!ReadFileBlock(head, 8)) return false;
    std::memcpy(id, head, 4);
    id[4] = 0;
    const uint32_t declared = (uint32_t{head[4]} << 24) | (uint32_t{head[5]} << 16) | (uint32_t{head[6]} << 8) | head[7];
    // The declared length is cut to what the file still holds while both are unsigned, so even
    // FFFFFFFF can't become negative or ask for a huge buffer. Afterwards the file stands at the
    // next chunk.
    const auto length = static_cast<int32_t>(std::min<uint32_t>(declared, static_cast<uint32_t>(fileLength - at - 8)));
    data->resize(static_cast<size_t>(length));
    return length == 0 || ReadFileBlock(data->data(), length);
}

// Tells an unknown but well-formed chunk, which may be skipped, from bytes that can't be an id and
// mean the file is damaged.
bool IsChunkId(const char* id) {
    for (int i = 0; i < 4; i++)
        if (id[i] < 0x20 || id[i] > 0x7E) return false;
    return true;
}

void LogNumbered(int16_t text, int32_t number) {
    char line[256];
    FormatNumberText(line, sizeof line, GetStrText(text), &number, 1);
    PrintLogLine("%s", line);
}

bool ReadMidiTracks(Document* doc, PartHandle part) {
    uint8_t head[24] = {};
    const int32_t length = std::min<int32_t>(GetFileLength(), sizeof head);
    const bool headRead = length >= 4 && SeekFile(0) && ReadFileBlock(head, length);
    int32_t start = -1;
    if (headRead && std::memcmp(head, "MThd", 4) == 0) {
        start = 0;
    } else if (headRead && length >= 24 && std::memcmp(head + 20, "MThd", 4) == 0) {
        // A RIFF wrapper puts 12 bytes of its own header and 8 bytes of chunk header before the
        // MIDI data.
        start = 20;
    }
    if (start < 0 || !SeekFile(start)) {
        AlertMessage("Can't found 'Mthd' header");
        return false;
    }
    char id[5];
    std::vector<uint8_t> chunk;
    if (!ReadChunk(id, &chunk)) {
        AlertMessage("Can't found 'Mthd' header");
        return false;
    }
    // A header of another size is reported but doesn't stop the import: extra bytes are ignored,
    // and the test of header.ok() below refuses one too short for its three fields.
    if (chunk.size() != 6) AlertMessage("Bad header chunk");
    OrvoReader header(chunk.data(), chunk.size());
    const int16_t format = header.s16();
    const uint16_t tracks = header.u16();
    const int16_t division = header.s16();
    if (!header.ok() || format < 0 || format > 2) {
        AlertMessage(
            "This MIDI file format is unknown : not a 0,1 or 2 MIDI, perhaps this is **not** a MIDI file.");
        return false;
    }
    doc->fileKind = format == 0 ? 3 : 4;
    if (division < 0) {
        // Times in SMPTE frames have no beat to become score ticks by.
        AlertMessage("This is a valid format but I can't load time division format. Sorry.");
        return false;
    }
    // Must come before the first track, since each time in it is scaled by this value.
    SetMidiDivision(division);
    gImport->tempoMap.clear();
    int32_t read = 0;
    // Only "MTrk" chunks are counted, so a skipped chunk doesn't use up one of the tracks the
    // header announces.
    while (read < tracks) {
        if (!ReadChunk(id, &chunk)) break;  // fewer tracks than the header says: those there are
        if (std::strcmp(id, "MTrk") != 0) {
            if (IsChunkId(id)) continue;  // a chunk of another kind is skipped
            AlertMessage("Read Track : Can't found 'MTrk'");
            return false;
        }
        LogNumbered(kStrReadingTrack, read + 1);
        OrvoReader bytes(chunk.data(), chunk.size());
        if (ReadTrack(part, bytes, nullptr) != kTrackOk) return false;
        read++;
    }
    // A header announcing no tracks is accepted; ReadMidiFile then gives the part an empty staff.
    return read > 0 || tracks == 0;
}

}  // namespace

int16_t ImportMidiTrack(Document* doc, PartHandle part, OrvoReader& bytes, int16_t division,
                        const MidiEventHook* hook) {
    // A second import would replace the state of the one running, so the call is refused then.
    if (!doc || !part || gImport) return kTrackNoteList;
    Import im;
    gImport = &im;
    im.doc = doc;
    ResetChannels();
    SetMidiDivision(division);
    const int16_t result = ReadTrack(part, bytes, hook);
    // im ends with this function, so the pointer must not outlive it. The tempo map goes with it,
    // which is how tempo events are dropped here.
    gImport = nullptr;
    return result;
}

bool ReadMidiFile(Document* doc) {
    if (!doc) return false;
    SetLogStatus(GetStrText(kStrImportStatus));
    // The new part is built beside the former one, which is removed only after the tracks have
    // been read; on failure the new part goes and the former is selected again.
    PartHandle former = doc->currentPart;
    PartHandle part = NewPart(doc);
    if (!part) {
        AlertMessage("No more mem");
        return false;
    }
    DisposeInstrumentTable(part);  // instruments come from the file
    Import im;
    gImport = &im;
    im.doc = doc;
    ResetChannels();
    im.lyricStaff = NewPorteeOfKind(part, kPorteeText);
    const bool ok = ReadMidiTracks(doc, part);
    if (ok) {
        if (former) RemovePart(doc, former);
        // The index is looked up after the former part is gone, as the removal may have changed
        // it. The part must be current before FinishMidiImport, which works on the document's
        // current part.
        SelectPart(doc, FindPartIndex(doc, part));
        LogNumbered(kStrImportDone, 0);
        if (im.lyricStaff && (**im.lyricStaff).textCount == 0) {
            DeletePortee(part, GetPorteeIndex(part, im.lyricStaff));
            im.lyricStaff = nullptr;
        }
        // A file without notes or lyrics still gives a part with one staff and, if one can be
        // made, its instrument.
        if ((**part).staffCount == 0) {
            PorteeHandle staff = NewPorteeOfKind(part, kPorteeTreble);
            const int16_t n = NewInstrument(part);
            if (staff && n >= 0) (**staff).instrument = n;
        }
        FinishMidiImport(doc);
        // The tempo staff is added after FinishMidiImport, so the drum split, the clefs and the
        // quantising are done without it.
        ApplyTempoMap(doc, part);
        const char* titles[] = {im.titles[0], im.titles[1], im.titles[2]};
        char* lines[] = {doc->title, doc->subtitle, doc->author};
        const size_t sizes[] = {sizeof doc->title, sizeof doc->subtitle, sizeof doc->author};
        for (int i = 0; i < 3; i++)
            if (titles[i][0]) CopyBoundedText(lines[i], sizes[i], titles[i]);
        DeleteUnusedInstruments(part);
        ComputeLeftMargin(part);
    } else {
        RemovePart(doc, part);
        if (former) SelectPart(doc, FindPartIndex(doc, former));
    }
    gImport = nullptr;
    return ok;
}

void SetClefFromRange(PorteeHandle staff) {
    // Other kinds are left alone, so a staff already made a drum or text staff keeps its kind.
    if (!staff || (**staff).kind != kPorteeTreble || !(**staff).events) return;
    int16_t lowest = 128, highest = -1;
    const auto* events = reinterpret_cast<const NoteEvent*>(*(**staff).events);
    for (int16_t i = 0; i < (**staff).eventCount; i++) {
        if (events[i].pitch < 0) continue;
        lowest = std::min<int16_t>(lowest, events[i].pitch);
        highest = std::max<int16_t>(highest, events[i].pitch);
    }
    if (highest < 0) return;  // no note says where it lies
    const int16_t middle = static_cast<int16_t>((lowest + highest) / 2);
    // A staff whose notes all have one pitch becomes a drum staff, even when it holds a single
    // note.
    if (lowest == highest) {
        // With more than one pitch, the middle of the range decides between 43 and 64: notes from
        // 36 to 60 have the middle 48, 5 from the one and 16 from the other, so the staff becomes
        // bass. From a middle of 54 up it stays treble.
        SetPorteeKind(staff, kPorteeDrum);
    } else if (std::abs(middle - 43) < std::abs(middle - 64)) {
        SetPorteeKind(staff, kPorteeBass);
    }
}

void FinishMidiImport(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return;
    bool quantize = false;
    const int16_t channel = AskMidiDrumChannel(&quantize);
    PrintLogLine("%s", GetStrText(kStrDrumChannel));
    UpdateMeasureCount(part, true);
    if (channel >= 0 && channel < 16) {
        for (int16_t i = 0; i < (**part).staffCount; i++) {
            PorteeHandle staff = (**part).staves[i];
            const Instrument* in = GetAllocatedInstrument(part, (**staff).instrument);
            // Each successful split starts the scan over, so the loop ends only if
            // splitPorteeByPitch at last returns false or no treble staff of the channel is left.
            if ((**staff).kind == kPorteeTreble && in && in->channel == channel &&
                ScoreShell().splitPorteeByPitch(part, staff))
                i = -1;  // the staves moved: scan again
        }
    }
    // Done after the split, so that the clefs are chosen from the notes each staff finally holds.
    for (int16_t i = 0; i < (**part).staffCount; i++) SetClefFromRange((**part).staves[i]);
    if (quantize) {
        UpdateMeasureCount(part, true);
        PrintLogLine("%s", GetStrText(kStrQuantizing));
        QuantizeImportedPart(part);
    }
}
