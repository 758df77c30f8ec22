/*
 * Turns the records of a score's sections (note events, chords, texts, liaisons, tablatures,
 * staves, tracks, instruments, guitar chords) into bytes of the open data file and back. Writers
 * put fields out in a fixed order and report the file error at the end; the matching readers take
 * them in the same order, so a pair must change together. BeginScoreRecordsRead sets the version
 * and file form that the readers consult in one shared state. Readers fetch several fields, then
 * ask ScoreReadOk once, and refuse values that would break an index, a size or a division. Larger
 * records call the smaller ones: a staff reads its events, texts, diagrams, liaisons and
 * tablature.
 */
#include "scorerecords.h"

#include <algorithm>
#include <cstring>

#include "accomp.h"
#include "bridiagr.h"
#include "bridial.h"
#include "briioelt.h"
#include "briliais.h"
#include "bripobj.h"
#include "britext.h"
#include "digitaldrv.h"
#include "guitarchords.h"
#include "measures.h"
#include "scoda.h"
#include "score.h"
#include "scvtdgit.h"
#include "services.h"
#include "signatures.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"

namespace {

// Four characters and the closing NUL make the array of 5. The result is signed so that it
// compares directly with what ReadLong returns, and constexpr so that the tags can be case labels.
constexpr int32_t FourChars(const char (&c)[5]) { return static_cast<int32_t>(FourCC(c)); }

// Instrument sub-chunks, each a tag and a version.
constexpr int32_t kTagHp = FourChars("HP\0\0");
constexpr int32_t kTagMidi = FourChars("MIDI");
constexpr int32_t kTagAdlib = FourChars("AALI");
constexpr int32_t kTagWave = FourChars("ONDE");
constexpr int32_t kTagDigital = FourChars("DGIT");
constexpr int16_t kChunkVersion257 = 257;
constexpr int16_t kChunkVersion258 = 258;

// ReadChord cuts a longer name from the file to this many characters.
constexpr int16_t kMaxChordName = 14;
// Size of the open-pitch list a tablature record holds; the writer clamps to it and the reader
// steps over any surplus.
constexpr int16_t kMaxTabStrings = 16;
// Highest kind accepted for a staff and for the staff kind of a track pattern.
constexpr int16_t kLastStaffKind = kPorteeTenor;
constexpr int32_t kChordFileMinSize = 10;  // the fixed bytes and an empty name
// Bytes between a sample's length and its data: 24 of fields (two words, a long, two words, three
// longs) and 16 reserved.
constexpr int32_t kSampleFileHeaderSize = 40;
constexpr size_t kAdlibBytes = 11;  // patch bytes 0-10, then byte 16
constexpr size_t kAdlibLastByte = 16;
constexpr int16_t kLowestFixedChordSource = -71;  // its top note, 56 - v, stays a MIDI pitch
// Highest value the end of a track range may have on file.
constexpr int16_t kTrackRangeLimit = 9999;

const char* const kNoStaffMemory = "Read Portee: Plus de place memoire";
const char* const kNoSampleMemory = "Pas assez de place memoire pour charger l'echantillon numerique";
const char* const kUnknownChunkVersion = "Version de fichier non reconnue";

// What the readers need to know about the file in hand. A refusal stays set until the next
// BeginScoreRecordsRead, so a nested reader's refusal is still seen by its callers.
struct ReadState {
    int16_t version = kScoreFileVersion;
    bool exportFile = false;
    bool refused = false;
};
ReadState gRead;

// Writers ignore the results of most single writes and ask here when the record is done.
bool WriteOk() { return GetFileError() == 0; }

int32_t ReadLong() { return ReadFileLong(); }
int16_t ReadShort() { return ReadFileShort(); }
uint8_t ReadByte() { return ReadScoreByte(); }
void Skip(int32_t bytes) { SkipScoreBytes(bytes); }

// --- Note events ---

void EncodeNoteEvent(const NoteEvent& e, uint8_t* out) {
    out[0] = static_cast<uint8_t>(e.pitch);  // -1 and -2 become 255 and 254
    out[1] = e.velocity;
    out[2] = e.colour;
    out[3] = e.flags;
    // Words go out high byte first whatever the machine's order: a duration of 480 (0x01E0)
    // becomes 1 and 224.
    out[4] = static_cast<uint8_t>(e.duration >> 8);
    out[5] = static_cast<uint8_t>(e.duration);
    out[6] = static_cast<uint8_t>(e.legato >> 8);
    out[7] = static_cast<uint8_t>(e.legato);
    // The last four bytes are filler that keeps the event at 12 bytes; DecodeNoteEvent does not
    // look at them.
    out[8] = out[9] = out[10] = out[11] = 0;
}

// One event from 12 bytes the bounded reader handed out.
bool DecodeNoteEvent(const uint8_t* b, NoteEvent* e) {
    // Valid bytes are 0 to 127 and the two markers 254 and 255, which the signed cast turns back
    // into -2 and -1. Anything between refuses the file.
    uint8_t pitch = b[0];
    if (pitch > 127 && pitch < 254) return RefuseScoreFile();
    e->pitch = static_cast<int8_t>(pitch);
    e->velocity = b[1];
    // Before version 515 this byte is not taken as a colour, and the event gets colour 0.
    e->colour = gRead.version < kScoreFileVersion ? 0 : b[2];
    uint8_t flags = b[3];
    // Accidentals 0-3 only: the drawing indexes its symbols by them. Another keeps "the key decides".
    if ((flags >> 4) > 3) flags = static_cast<uint8_t>((flags & 0x0F) | 0x20);
    // The accidental sits in the high four bits: 0x53 carries accidental 5 and is stored as 0x23,
    // with the low four bits kept.
    e->flags = flags;
    e->duration = static_cast<uint16_t>(b[4] << 8 | b[5]);
    e->legato = static_cast<uint16_t>(b[6] << 8 | b[7]);
    return true;
}

// --- Text objects: their headers lie at unaligned offsets, so they are copied out and in ---

struct TextAt {
    // Counted in bytes from the start of the staff's text handle.
    Size offset;  // of the header
    TextObject header;
    Size textBytes;  // what the handle holds of the text, at most header.length
};

// The objects of a staff walked in order; false past the last one or where the handle ends.
bool NextTextObject(Handle texts, Size offset, TextAt* at) {
    // A staff without a text handle counts as an empty one, so the walk ends at once.
    Size size = texts ? GetHandleSize(texts) : 0;
    // The whole header has to lie inside the handle before it is copied out.
    if (offset < 0 || offset + static_cast<Size>(sizeof(TextObject)) > size) return false;
    at->offset = offset;
    std::memcpy(&at->header, *texts + offset, sizeof(TextObject));
    // A header that promises more than the handle holds is cut: a length of 50 with 20 bytes left
    // gives 20.
    at->textBytes = std::min<Size>(at->header.length, size - offset - static_cast<Size>(sizeof(TextObject)));
    return true;
}

// Steps by the bytes held, not by the header's length, so after a cut text the offset lands on the
// handle's end and the next NextTextObject returns false.
Size NextTextOffset(const TextAt& at) { return at.offset + static_cast<Size>(sizeof(TextObject)) + at.textBytes; }

// File order: four longs of position, the style, the length word, then the text with its NUL.
bool WriteTextObjectAt(Handle texts, const TextAt& at) {
    const TextObject& h = at.header;
    WriteFileLong(h.start);
    WriteFileLong(h.top);
    WriteFileLong(h.end);
    WriteFileLong(h.bottom);
    WriteTextStyle(h.style);
    // The length counts the NUL and is a signed 16-bit word on file: longer texts are cut, never
    // written longer than their length says.
    auto length = static_cast<int16_t>(std::min<Size>(at.textBytes, INT16_MAX));
    // An empty text is just the length word 0, without a NUL; ReadTextObject makes an empty string
    // of it.
    if (length <= 0) return WriteFileShort(0) && WriteOk();
    WriteFileShort(length);
    const char* text = *texts + at.offset + sizeof(TextObject);
    // The NUL is written separately, so a cut text is terminated too: 40000 bytes held give a
    // length of 32767, that is 32766 characters and the NUL.
    WriteFileBlock(text, length - 1);
    WriteFileByte(0);
    return WriteOk();
}

// The staff's objects that can be written: the count, cut to what the handle holds.
int16_t TextObjectsHeld(PorteeHandle staff) {
    // The count stands before the objects in the file, so the handle is walked once for the number
    // and again for the writing. Both walks use NextTextObject and therefore agree.
    TextAt at;
    Size offset = 0;
    int16_t n = 0;
    while (n < (**staff).textCount && NextTextObject((**staff).texts, offset, &at)) {
        offset = NextTextOffset(at);
        n++;
    }
    return n;
}

// --- Strings read as counted fields ---

// A PString whose length byte 255 means no string: false (the file is damaged or ends), else true.
bool ReadRequiredPString(char* buf) {
    // The length is kept in a signed word so that the negative result at the end of the file stays
    // distinct from a length byte. The buffer needs room for 254 characters and the NUL.
    int16_t length = ReadFileByte();
    if (length < 0) return false;
    if (length == 255) return RefuseScoreFile();
    bool whole = ReadFileBlock(buf, length);
    // Terminated even after a short read, so the buffer is a valid string in either case.
    buf[length] = 0;
    return whole;
}

// --- Samples ---

void WriteSample(Handle sample) {
    // A slot without a usable sample header is stored as length 0, which ReadSample takes as no
    // sample, so the six slots keep their places.
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) {
        WriteFileLong(0);
        return;
    }
    // The length covers the sample data only; the header that follows is not counted.
    int32_t length = GetSampleDataLength(sample);
    WriteFileLong(length);
    WriteFileShort(h.formatFlags);
    WriteFileShort(h.bits);
    WriteFileLong(static_cast<int32_t>(h.rate));
    WriteFileShort(h.rootKey);
    WriteFileShort(h.topKey);
    WriteFileLong(h.loopStart);
    WriteFileLong(h.loopEnd);
    WriteFileLong(h.frameCount);
    // Sixteen reserved bytes, which ReadSample skips.
    for (int i = 0; i < 4; i++) WriteFileLong(0);
    const auto* data = reinterpret_cast<const uint8_t*>(*sample + kSampleHeaderSize);
    // Other forms go out byte for byte, since their format flags are stored with them and tell how
    // to read them.
    if (h.formatFlags != kSamplePlain || h.bits != 16) {
        WriteFileBlock(data, length);
        return;
    }
    // A stored plain form reads back as big-endian 16-bit, so native frames go out in that order.
    uint8_t chunk[4096];
    // The chunk size is even, so no 16-bit frame is split between chunks and just the last chunk
    // can be odd. With 5001 bytes the chunks are 4096 and 905; the second swaps 452 frames and
    // copies its last byte alone.
    for (int32_t done = 0; done < length;) {
        int32_t n = std::min<int32_t>(length - done, sizeof chunk);
        for (int32_t i = 0; i + 1 < n; i += 2) {
            uint16_t frame;
            // Copied rather than read through a 16-bit pointer, so the data needs no alignment.
            std::memcpy(&frame, data + done + i, 2);
            chunk[i] = static_cast<uint8_t>(frame >> 8);
            chunk[i + 1] = static_cast<uint8_t>(frame);
        }
        if (n % 2) chunk[n - 1] = data[done + n - 1];
        WriteFileBlock(chunk, n);
        done += n;
    }
}

// One of the six samples of a "DGIT" sub-chunk into *slot (freeing what it held).
bool ReadSample(Handle* slot) {
    // Length 0 means an empty slot: the call succeeds and leaves *slot as it was.
    int32_t length = ReadLong();
    if (!ScoreReadOk()) return false;
    if (length == 0) return true;
    // The length has just been read, so what is left must hold the 40 header bytes and the data:
    // 1000 bytes of data need 1040. Subtracting from the bytes left, rather than adding to the
    // length, keeps a huge length from overflowing.
    if (length < 0 || length > ScoreBytesLeft() - kSampleFileHeaderSize) return RefuseScoreFile();
    SampleHeader h{};
    h.formatFlags = ReadShort();
    h.bits = ReadShort();
    h.rate = static_cast<uint32_t>(ReadLong());
    // Both keys are read as words and checked before they are narrowed; a value such as 316 would
    // otherwise pass as key 60.
    int16_t root = ReadShort();
    int16_t top = ReadShort();
    h.loopStart = ReadLong();
    h.loopEnd = ReadLong();
    h.frameCount = ReadLong();
    Skip(16);
    if (!ScoreReadOk()) return false;
    // WriteSample stores plain frames high byte first, so the data keeps the file's order in
    // memory and the flag is changed to say so.
    if (h.formatFlags == kSamplePlain) h.formatFlags = kSampleBigEndian16;
    if (root < 0 || root > 127 || top < 0 || top > 127) return RefuseScoreFile();
    h.rootKey = static_cast<uint8_t>(root);
    h.topKey = static_cast<uint8_t>(top);
    // The header is checked against the data length before memory is taken for the sample.
    if (!IsSampleHeaderValid(h, length)) return RefuseScoreFile();
    Handle sample = NewHandleClear(length + kSampleOverhead);
    if (!sample) {
        AlertMessage("%s", kNoSampleMemory);
        return false;
    }
    SetSampleHeader(sample, h);
    // On a short read the new handle is freed here, and the slot still holds its former sample.
    if (!ReadFileBlock(*sample + kSampleHeaderSize, length)) {
        DisposeHandle(sample);
        return false;
    }
    // The former sample goes away once its replacement is complete, so a failure above loses
    // nothing.
    DisposeHandleAndClear(slot);
    *slot = sample;
    return true;
}

// --- Instrument sub-chunks ---

enum class Chunk { kRead, kFailed, kUnknownVersion };

// The chunk readers start just behind the tag and version. For an unknown version they consume
// nothing, and the scan in ReadInstrument then steps over the body as foreign data.
Chunk ReadHpChunk(Instrument* in, int16_t version) {
    if (version != kChunkVersion257) return Chunk::kUnknownVersion;
    in->hpValue = ReadShort();
    return Chunk::kRead;
}

// Version 258, the one written, holds just program, bank and drum note, because the other settings
// are among the fixed fields. Version 257 carries the playing settings itself and overwrites the
// fields they belong to.
Chunk ReadMidiChunk(Instrument* in, int16_t version) {
    if (version == kChunkVersion258) {
        in->program = ReadShort();
        in->bankFlag = ReadByte();
        in->bank = ReadByte();
        in->drumNote = ReadByte();
        return Chunk::kRead;
    }
    if (version != kChunkVersion257) return Chunk::kUnknownVersion;
    in->transpose = ReadShort();
    in->velocityOffset = ReadShort();
    in->velocityScale = ReadShort();
    // Kept aside and checked after the body is read, because the file's numbering starts at -2 and
    // the field is an unsigned byte.
    int16_t kind = ReadShort();
    in->channel = ReadShort();
    Skip(1);
    in->program = ReadShort();
    in->bankFlag = ReadByte();
    in->drum = ReadByte();
    in->bank = ReadByte();
    uint8_t switches = ReadByte();
    in->volume = ReadShort();
    in->pan = ReadShort();
    Skip(2);
    in->reverb = ReadShort();
    Skip(2);
    in->chorus = ReadShort();
    // With 2 added, the file's -2 to 253 become 0 to 255, exactly the range of the byte.
    if (kind < -2 || kind > 253) {
        RefuseScoreFile();
        return Chunk::kFailed;
    }
    in->outputKind = static_cast<uint8_t>(kind + 2);
    // In this version a set bit switches a control off, the reverse of the fields: 0x05 turns
    // volume and reverb off and leaves pan and chorus on.
    in->volumeOn = !(switches & 0x01);
    in->panOn = !(switches & 0x02);
    in->reverbOn = !(switches & 0x04);
    in->chorusOn = !(switches & 0x10);
    // This version kept a drum sound's note in the transpose field.
    if (in->drum)
        in->soundId = kDrumSoundIds + (in->program / 8) * 1000 + in->transpose;
    else
        in->soundId = in->program * 100 + in->bank * 10;
    // The sound id now follows from the other fields: program 17 with bank 2 gives 1720, while a
    // drum sound with program 17 and transpose 38 gives kDrumSoundIds + 2038, as 17 / 8 is 2.
    return Chunk::kRead;
}

// Both versions hold the same twelve patch bytes; 257 surrounds them with 6 bytes before and 4
// after, which are skipped to keep the file in step.
Chunk ReadAdlibChunk(Instrument* in, int16_t version) {
    if (version != kChunkVersion257 && version != kChunkVersion258) return Chunk::kUnknownVersion;
    if (version == kChunkVersion257) Skip(6);
    for (size_t i = 0; i < kAdlibBytes; i++) in->adlibPatch[i] = ReadByte();
    // The twelfth byte belongs at index 16; patch bytes 11 to 15 are not on file and keep their
    // values.
    in->adlibPatch[kAdlibLastByte] = ReadByte();
    if (version == kChunkVersion257) Skip(4);
    return Chunk::kRead;
}

Chunk ReadWaveChunk(Instrument* in, int16_t version) {
    // Version 0 marks a chunk without a body, so nothing more may be read for it.
    if (version == 0) return Chunk::kRead;
    if (version != kChunkVersion257) return Chunk::kUnknownVersion;
    // A short read needs no test here, since ReadInstrument asks ScoreReadOk after the chunk
    // reader returns.
    ReadFileBlock(in->waveTable, sizeof in->waveTable);
    return Chunk::kRead;
}

// Reads the digital settings, then the samples when the file carries them.
Chunk ReadDigitalChunk(Instrument* in, int16_t version) {
    if (version != kChunkVersion257) return Chunk::kUnknownVersion;
    int16_t own = ReadShort();
    in->exclusiveGroup = ReadShort();
    in->loopAfterRelease = ReadShort();
    in->decayRate = ReadShort();
    in->releaseRate = ReadShort();
    // The eight reserved longs that WriteInstrument puts out as zeros.
    Skip(32);
    // An export file carries samples for its instruments whatever this word says; in a score file
    // 0 means that no samples follow.
    if (own == 0 && !gRead.exportFile) return Chunk::kRead;
    for (Handle& slot : in->rawSamples)
        if (!ReadSample(&slot)) return Chunk::kFailed;
    // Samples from the file now belong to the instrument, so WriteInstrument will store them again
    // even in an ordinary score file.
    in->ownSamples = 1;
    in->samplesLoaded = 1;
    return Chunk::kRead;
}

// ReadFixedInstrumentFields takes these fields in the same order. They carry no tag or length, so
// a field added on one side alone would shift everything behind it.
void WriteFixedInstrumentFields(const Instrument& in, bool exportVariant) {
    WriteScorePString(in.name);
    // The export variant stores 0 in place of the instrument's own flag.
    WriteFileByte(exportVariant ? 0 : in.soundIdFlag);
    WriteFileByte(in.drum);
    WriteFileLong(in.soundId);
    WriteFileShort(in.outputKind);
    WriteFileShort(in.transpose);
    WriteFileShort(in.velocityOffset);
    WriteFileShort(in.velocityScale);
    WriteFileShort(in.channel);
    WriteFileByte(in.volumeOn);
    WriteFileShort(in.volume);
    WriteFileByte(in.panOn);
    WriteFileShort(in.pan);
    WriteFileByte(in.reverbOn);
    WriteFileShort(in.reverb);
    WriteFileByte(in.chorusOn);
    WriteFileShort(in.chorus);
}

bool ReadFixedInstrumentFields(Instrument* in) {
    ReadScorePString(in->name, sizeof in->name);
    in->soundIdFlag = ReadByte();
    in->drum = ReadByte();
    in->soundId = ReadLong();
    int16_t kind = ReadShort();
    in->transpose = ReadShort();
    in->velocityOffset = ReadShort();
    in->velocityScale = ReadShort();
    in->channel = ReadShort();
    in->volumeOn = ReadByte();
    in->volume = ReadShort();
    in->panOn = ReadByte();
    in->pan = ReadShort();
    in->reverbOn = ReadByte();
    in->reverb = ReadShort();
    in->chorusOn = ReadByte();
    in->chorus = ReadShort();
    if (!ScoreReadOk()) return false;
    // The kind is a word on file but a byte in the record, so a value that does not fit refuses
    // the file instead of being cut.
    if (kind < 0 || kind > 255) return RefuseScoreFile();
    in->outputKind = static_cast<uint8_t>(kind);
    return true;
}

// ReadInstrument reads the tag as a long and then, for a tag it knows, this version word.
void WriteChunkHeader(int32_t tag, int16_t version) {
    WriteFileLong(tag);
    WriteFileShort(version);
}

// --- Staves ---

// The chord-line span of files before 515 (and any above 8) is a length in ticks: it becomes a
// count of entries per measure (negative) or of measures per entry.
int16_t ConvertChordSpan(int16_t span, int16_t measureLength) {
    // Zero and negative spans pass through, as do 1 to 8 in a 515 file, which are already counts
    // of measures.
    if (span <= 0 || (gRead.version >= kScoreFileVersion && span <= 8)) return span;
    if (measureLength <= 0) return 1;
    // With measures of 1920 ticks, a span of 480 becomes -4 (four entries per measure) and 3840
    // becomes 2 (one entry for two measures). A span equal to the measure gives 1.
    return static_cast<int16_t>(span < measureLength ? -(measureLength / span) : span / measureLength);
}

bool IsMusicFontSize(int16_t size) { return size == 14 || size == 18 || size == 24 || size == 36; }

// The staff's records after its note events, which a failure leaves as far as they were read.
bool ReadPorteeObjects(PorteeHandle staff, bool newLayout) {
    (**staff).frameTexts = ReadByte();
    (**staff).objectsShown = ReadByte();
    // The lists follow one another without tags, so a failed record ends the reading: the place of
    // the next list would be unknown.
    int16_t count = 0;
    if (!ReadScoreCount(&count, INT16_MAX, 28)) return false;
    for (int16_t i = 0; i < count; i++)
        if (!ReadTextObject(staff)) return false;
    // The staff's default style stands between its texts and its diagrams, as WritePortee puts it.
    if (!ReadTextStyle(&(**staff).textStyle)) return false;
    if (!ReadScoreCount(&count, INT16_MAX, kChordFileMinSize + 20)) return false;
    for (int16_t i = 0; i < count; i++)
        if (!ReadChordDiagram(staff)) return false;
    // In the older layout no liaison list is present, and reading a count here would take bytes of
    // the tablature.
    if (newLayout) {
        if (!ReadScoreCount(&count, INT16_MAX, 24)) return false;
        for (int16_t i = 0; i < count; i++)
            if (!ReadLiaison(staff)) return false;
    }
    return ReadTablature(staff);
}

// --- Tracks ---

bool ReadTrackRanges(AccompTrack* t) {
    // Reads pairs of first and last, two words each. The list is sized for the whole count first
    // and then filled in place.
    int16_t count = 0;
    if (!ReadScoreCount(&count, INT16_MAX, 4)) return false;
    if (count == 0) return true;  // keeps the single range every new track has
    if (!t->ranges && !(t->ranges = NewClearedHandle(0))) return false;
    ResizeHandle(t->ranges, count * 2 * static_cast<Size>(sizeof(int16_t)));
    // The size is compared because that is how a failed resize shows.
    if (GetHandleSize(t->ranges) != count * 2 * static_cast<Size>(sizeof(int16_t))) return false;
    // Stays 0 until the whole list is accepted, so a refused file does not leave a count over
    // half-filled bounds.
    t->rangeCount = 0;
    RecordList<int16_t> bounds = RecordsOf<int16_t>(t->ranges, 2 * count);  // all of them: sized above
    // Starting from -2 lets the first range begin at 0 but not below. After a range 0 to 3 the
    // next may begin at 5; a 4 would touch it and is refused.
    int32_t previous = -2;
    for (int32_t i = 0; i < bounds.count / 2; i++) {
        int16_t first = ReadShort();
        int16_t last = ReadShort();
        if (!ScoreReadOk()) return false;
        // Sorted, disjoint and not touching, as every search of the list expects.
        if (first <= previous + 1 || last < first || last > kTrackRangeLimit) return RefuseScoreFile();
        bounds.list[2 * i] = first;
        bounds.list[2 * i + 1] = last;
        previous = last;
    }
    t->rangeCount = count;
    return true;
}

}  // namespace

// --- Reading state ---

void BeginScoreRecordsRead(int16_t version, bool exportFile) {
    // Has to run before the record readers: the version and file form choose their layouts, and a
    // refusal left from an earlier file would make ScoreReadOk fail from the start.
    gRead.version = version;
    gRead.exportFile = exportFile;
    gRead.refused = false;
}

int16_t GetScoreFileVersion() { return gRead.version; }
bool IsReadingExportFile() { return gRead.exportFile; }

// Returns false so that a check can refuse the file and leave its reader in one statement.
bool RefuseScoreFile() {
    gRead.refused = true;
    return false;
}

bool IsScoreFileRefused() { return gRead.refused; }

// Fields read since the last call are meaningful only when this is true, as reads past the end
// yield filler values.
bool ScoreReadOk() { return !gRead.refused && !IsFileShort(); }

int32_t ScoreBytesLeft() {
    int32_t length = GetFileLength();
    int32_t at = TellFile();
    // A failed length or position counts as nothing left, so the size checks built on this refuse
    // the data rather than allocate for it.
    return length < 0 || at < 0 || at > length ? 0 : length - at;
}

// Past the end of the file the result is 0xFF, the same as a real byte 255; ScoreReadOk tells them
// apart.
uint8_t ReadScoreByte() {
    int16_t b = ReadFileByte();
    return static_cast<uint8_t>(b < 0 ? 0xFF : b);
}

// Reads the bytes one by one, so running past the end is noticed as in any other read. Zero or a
// negative n skips nothing.
void SkipScoreBytes(int32_t n) {
    for (int32_t i = 0; i < n; i++) ReadFileByte();
}

// Reads a list's count and checks that the file can hold it before the caller allocates or loops:
// 1000 records of at least 12 bytes need 12000 bytes left. The product is taken in 64 bits so that
// it cannot overflow. On failure *count is unchanged.
bool ReadScoreCount(int16_t* count, int32_t max, int32_t minBytes) {
    int16_t n = ReadShort();
    if (!ScoreReadOk()) return false;
    if (n < 0 || n > max || static_cast<int64_t>(n) * minBytes > ScoreBytesLeft()) return RefuseScoreFile();
    *count = n;
    return true;
}

// --- Texts ---

bool WriteScorePString(const char* s) {
    // A null text is stored as an empty one.
    if (!s) s = "";
    // Cut at 254 because ReadRequiredPString takes a length byte of 255 to mean no string.
    size_t n = std::min<size_t>(std::strlen(s), 254);
    WriteFileByte(static_cast<uint8_t>(n));
    WriteFileBlock(s, static_cast<int32_t>(n));
    return WriteOk();
}

// When the string cannot be read, dst keeps what it held; callers learn of the end of the file
// from ScoreReadOk.
void ReadScorePString(char* dst, size_t capacity) {
    char buf[256];
    if (ReadFilePString(buf)) CopyBoundedText(dst, capacity, buf);
}

// --- Records ---

bool WriteNoteEvent(const NoteEvent& event) {
    uint8_t bytes[kNoteEventFileSize];
    EncodeNoteEvent(event, bytes);
    return WriteFileBlock(bytes, kNoteEventFileSize) && WriteOk();
}

// Takes one event's bytes from the file and hands them to the same decoder as the list reader, so
// both apply the same pitch and accidental rules.
bool ReadNoteEvent(NoteEvent* event) {
    uint8_t bytes[kNoteEventFileSize];
    if (!ReadFileBlock(bytes, kNoteEventFileSize)) return false;
    OrvoReader r(bytes, sizeof bytes);
    const uint8_t* b = r.take(kNoteEventFileSize);
    return b && DecodeNoteEvent(b, event);
}

bool WriteNoteEvents(const NoteEvent* events, int16_t count) {
    // Staged a chunk at a time, so that a million events cost a few thousand block writes.
    uint8_t chunk[512 * kNoteEventFileSize];
    // The staging buffer holds 512 events, and no event is split between two blocks.
    constexpr int32_t kPerChunk = sizeof chunk / kNoteEventFileSize;
    for (int32_t done = 0; done < count && WriteOk(); done += kPerChunk) {
        // The last block may be shorter: 1300 events go out as 512, 512 and 276.
        int32_t n = std::min<int32_t>(count - done, kPerChunk);
        for (int32_t i = 0; i < n; i++) EncodeNoteEvent(events[done + i], chunk + i * kNoteEventFileSize);
        WriteFileBlock(chunk, n * kNoteEventFileSize);
    }
    return WriteOk();
}

// Creates the handle if there is none and sizes it for count events. The caller owns it, also
// after a failure, and sets its own event count once this returns true.
bool ReadNoteEvents(Handle* events, int16_t count) {
    if (count < 0 || static_cast<int64_t>(count) * kNoteEventFileSize > ScoreBytesLeft()) return RefuseScoreFile();
    if (!*events && !(*events = NewClearedHandle(0))) return false;
    auto bytes = static_cast<Size>(count * sizeof(NoteEvent));
    ResizeHandle(*events, bytes);
    // A size that did not change as asked means there was no memory for the list.
    if (GetHandleSize(*events) != bytes) return false;
    uint8_t chunk[512 * kNoteEventFileSize];
    constexpr int32_t kPerChunk = sizeof chunk / kNoteEventFileSize;
    for (int32_t done = 0; done < count; done += kPerChunk) {
        int32_t n = std::min<int32_t>(count - done, kPerChunk);
        if (!ReadFileBlock(chunk, n * kNoteEventFileSize)) return false;
        OrvoReader r(chunk, sizeof chunk);
        const uint8_t* b = r.take(static_cast<size_t>(n * kNoteEventFileSize));
        if (!b) return false;
        // Taken from the handle afresh for each chunk, so no pointer into it is held across a file
        // read.
        auto* list = reinterpret_cast<NoteEvent*>(**events);
        for (int32_t i = 0; i < n; i++)
            if (!DecodeNoteEvent(b + i * kNoteEventFileSize, &list[done + i])) return false;
    }
    return true;
}

// Eight single bytes and then the name as a counted string.
bool WriteChord(const Chord& c) {
    WriteFileByte(static_cast<uint8_t>(c.root));
    for (int16_t v : {c.alteration, c.third, c.seventh, c.fifth, c.ninth}) WriteFileByte(static_cast<uint8_t>(v));
    // Two values share a byte: voicing 3 with a fixed name gives 7, and ReadChord takes 7 >> 1 = 3
    // and 7 & 1 = 1 from it.
    WriteFileByte(static_cast<uint8_t>(c.voicing * 2 + (c.fixedName & 1)));
    WriteFileByte(static_cast<uint8_t>(c.octave));
    return WriteScorePString(c.name);
}

bool ReadChord(Chord* c) {
    c->root = static_cast<int8_t>(ReadByte());
    // The bytes are signed on file, so 255 comes back as -1.
    for (int16_t* field : {&c->alteration, &c->third, &c->seventh, &c->fifth, &c->ninth})
        *field = static_cast<int8_t>(ReadByte());
    uint8_t b = ReadByte();
    c->voicing = static_cast<int16_t>(b >> 1);
    c->fixedName = b & 1;
    c->octave = ReadByte();
    // A stored octave of 0 is replaced by 4.
    if (c->octave == 0) c->octave = 4;
    char name[256];
    if (ReadFilePString(name)) {
        // The NUL cuts a long name at 14 characters; a shorter one ends earlier and is not
        // affected.
        name[kMaxChordName] = 0;
        CopyBoundedText(c->name, sizeof c->name, name);
    }
    if (!ScoreReadOk()) return false;
    // The root letter and its accidental index the spelling tables; inversions go up to 8.
    if (c->root < -1 || c->root > 6 || c->alteration < 0 || c->alteration > 3 || c->voicing > 8)
        return RefuseScoreFile();
    // The intervals index the name tables and the octave makes MIDI pitches: kept in range.
    SanitizeChord(c);
    return true;
}

bool WriteTextStyle(const TextStyle& s) {
    WriteFileShort(s.font);
    // Face and pad share a word, face in the high byte: face 1 with pad 0 is written as 0x0100.
    WriteFileShort(static_cast<int16_t>(s.face << 8 | s.pad));
    WriteFileShort(s.size);
    WriteFileShort(static_cast<int16_t>(s.red));
    WriteFileShort(static_cast<int16_t>(s.green));
    WriteFileShort(static_cast<int16_t>(s.blue));
    return WriteOk();
}

bool ReadTextStyle(TextStyle* s) {
    s->font = ReadShort();
    // Held unsigned, so the shift that extracts the face brings in no sign bits.
    auto faceWord = static_cast<uint16_t>(ReadShort());
    s->face = static_cast<uint8_t>(faceWord >> 8);
    s->pad = static_cast<uint8_t>(faceWord);
    s->size = ReadShort();
    s->red = static_cast<uint16_t>(ReadShort());
    s->green = static_cast<uint16_t>(ReadShort());
    s->blue = static_cast<uint16_t>(ReadShort());
    return ScoreReadOk();
}

// Five words in this order, ten bytes in the file.
bool WriteRepeatMark(const RepeatMark& m) {
    for (int16_t v : {m.type, m.measure, m.count, m.position, m.level}) WriteFileShort(v);
    return WriteOk();
}

bool ReadRepeatMark(RepeatMark* m) {
    m->type = ReadShort();
    m->measure = ReadShort();
    m->count = ReadShort();
    m->position = ReadShort();
    m->level = ReadShort();
    if (!ScoreReadOk()) return false;
    // The type must be one of the known marks, the measure must lie within the score's limit and
    // the position is 0 or 1. The count and the level are taken as they are.
    if (m->type < kMarkStart || m->type > kMarkVoltaEnd || m->measure < 0 || m->measure >= kMaxMeasures ||
        m->position < 0 || m->position > 1)
        return RefuseScoreFile();
    return true;
}

// Objects differ in size, so the nth is found by walking from the first. If the handle ends
// earlier, nothing is written.
bool WriteTextObject(PorteeHandle staff, int16_t n) {
    TextAt at;
    Size offset = 0;
    for (int16_t i = 0; i <= n; i++) {
        if (!NextTextObject((**staff).texts, offset, &at)) return WriteOk();
        offset = NextTextOffset(at);
    }
    return WriteTextObjectAt((**staff).texts, at);
}

// The text is read into a temporary block and appended as a new object; the position and style
// from the file are then patched into the header that AppendTextObject made.
bool ReadTextObject(PorteeHandle staff) {
    TextObject fields{};
    fields.start = ReadLong();
    fields.top = ReadLong();
    fields.end = ReadLong();
    fields.bottom = ReadLong();
    if (!ReadTextStyle(&fields.style)) return false;
    int16_t length = ReadShort();
    if (!ScoreReadOk()) return false;
    // Checked before the block is allocated, so a damaged length cannot ask for more than the file
    // holds.
    if (length > ScoreBytesLeft()) return RefuseScoreFile();
    // A length of 0 or less is an empty text; the text read always ends with a NUL.
    Ptr text = NewPtrClear(std::max<int16_t>(length, 0) + 1);
    if (!text) {
        ReportMemError();
        return false;
    }
    bool ok = length <= 0 || ReadFileBlock(text, length);
    // Measured to the first NUL, which may come before the file's length: 10 bytes holding
    // "Allegro" and NULs store 8.
    auto stored = static_cast<Size>(std::strlen(text) + 1);
    int16_t n = ok ? AppendTextObject(staff, text) : -1;
    DisposePtr(text);
    if (n < 0) return false;
    // The new object is the last one of the handle.
    Handle texts = (**staff).texts;
    // The last object is its header and the stored text, so its header begins that far from the
    // end of the handle.
    Size at = GetHandleSize(texts) - static_cast<Size>(sizeof(TextObject)) - stored;
    TextObject header;
    // The header is copied out, changed and copied back, so fields not assigned here, such as the
    // length, stay as AppendTextObject set them.
    std::memcpy(&header, *texts + at, sizeof header);
    header.start = fields.start;
    header.top = fields.top;
    header.end = fields.end;
    header.bottom = fields.bottom;
    header.style = fields.style;
    std::memcpy(*texts + at, &header, sizeof header);
    return true;
}

// File order: kind, data length, data, picture, four longs of position, colour and pixel position.
// An index without a record writes nothing.
bool WriteLiaison(PorteeHandle staff, int16_t n) {
    const Liaison* held = RecordAt<const Liaison>((**staff).liaisons, (**staff).liaisonCount, n);
    if (!held) return WriteOk();
    const Liaison l = *held;
    // A liaison without data stores length 0 and no block, which the reader turns into a null
    // handle.
    int32_t length = l.data ? GetHandleSize(l.data) : 0;
    WriteFileShort(l.kind);
    WriteFileLong(length);
    if (length > 0) WriteFileBlock(*l.data, length);
    WriteFileShort(l.pictureId);
    WriteFileLong(l.start);
    WriteFileLong(l.top);
    WriteFileLong(l.end);
    WriteFileLong(l.bottom);
    WriteFileByte(l.colour);
    WriteFileByte(l.pixelPosition);
    return WriteOk();
}

// The record is built locally and joins the staff's list when it is complete. Until then its data
// handle belongs to this function, which frees it on the failing paths.
bool ReadLiaison(PorteeHandle staff) {
    Liaison l{};
    if (gRead.version >= kScoreFileVersion) {
        int16_t kind = ReadShort();
        int32_t length = ReadLong();
        if (!ScoreReadOk()) return false;
        // The kind must fit its byte, and the data must fit in what is left of the file, before
        // memory is taken.
        if (kind < 0 || kind > 255 || length < 0 || length > ScoreBytesLeft()) return RefuseScoreFile();
        l.kind = static_cast<uint8_t>(kind);
        if (length > 0) {
            l.data = NewHandle(length);
            if (ReportMemError() || !l.data) return false;
            if (!ReadFileBlock(*l.data, length)) {
                DisposeHandle(l.data);
                return false;
            }
        }
    } else {
        // Files before 515 have a counted string where the kind and data now stand; it is read
        // just to get past it, and the kind stays 0.
        char skipped[256];
        ReadFilePString(skipped);
    }
    l.pictureId = ReadShort();
    l.start = ReadLong();
    l.top = ReadLong();
    l.end = ReadLong();
    l.bottom = ReadLong();
    // Older files lack these two bytes, so the fields keep the zeros of the cleared record.
    if (gRead.version >= kScoreFileVersion) {
        l.colour = ReadByte();
        l.pixelPosition = ReadByte();
    }
    // A failed read passes -1 on and so shares the cleanup below with a failed append.
    int16_t n = ScoreReadOk() ? AppendLiaison(staff) : -1;
    Liaison* slot = RecordAt<Liaison>((**staff).liaisons, (**staff).liaisonCount, n);
    if (!slot) {
        DisposeHandle(l.data);
        return false;
    }
    *slot = l;
    // The list's record holds the data handle from here on, so it must not be freed here.
    return true;
}

// The dictionary index is left out of the file, because it is matched again after reading.
bool WriteChordDiagram(PorteeHandle staff, int16_t n) {
    const ChordDiagram* held = RecordAt<const ChordDiagram>((**staff).diagrams, (**staff).diagramCount, n);
    if (!held) return WriteOk();
    const ChordDiagram d = *held;
    WriteChord(d.chord);
    WriteFileLong(d.start);
    WriteFileLong(d.top);
    WriteFileLong(d.end);
    WriteFileLong(d.bottom);
    WriteFileShort(d.spare);
    WriteFileByte(d.options);
    for (uint8_t c : d.colours) WriteFileByte(c);
    WriteFileByte(d.pixelPosition);
    return WriteOk();
}

bool ReadChordDiagram(PorteeHandle staff) {
    ChordDiagram d{};
    if (!ReadChord(&d.chord)) return false;
    d.start = ReadLong();
    d.top = ReadLong();
    d.end = ReadLong();
    d.bottom = ReadLong();
    d.spare = ReadShort();
    d.options = ReadByte();
    // Before 515 a diagram ends with its options; colours and pixel position stay 0.
    if (gRead.version >= kScoreFileVersion) {
        for (uint8_t& c : d.colours) c = ReadByte();
        d.pixelPosition = ReadByte();
    }
    d.dictionaryIndex = -1;  // matched again once the staff is read
    int16_t n = ScoreReadOk() ? AppendDiagramme(staff) : -1;
    ChordDiagram* slot = RecordAt<ChordDiagram>((**staff).diagrams, (**staff).diagramCount, n);
    if (!slot) return false;
    *slot = d;
    return true;
}

bool WriteTablature(PorteeHandle staff) {
    Handle tab = (**staff).tablature;
    // A handle too small for the record counts as no tablature, and only the presence byte 0 is
    // written.
    bool present = tab && GetHandleSize(tab) >= static_cast<Size>(sizeof(Tablature));
    WriteFileByte(present ? 1 : 0);
    if (!present) return WriteOk();
    const Tablature t = *reinterpret_cast<const Tablature*>(*tab);
    // The clamped count is what goes into the file, so it agrees with the number of open pitches
    // written behind it.
    auto strings = std::clamp<int16_t>(t.strings, 0, kMaxTabStrings);
    WriteFileShort(t.spare);
    WriteFileShort(strings);
    WriteFileShort(t.frets);
    for (int16_t i = 0; i < strings; i++) WriteFileShort(t.openPitches[i]);
    for (int16_t v : {t.handSpan, t.moveCost, t.openStringCost, t.stringCost, t.window, t.textSize, t.face})
        WriteFileShort(v);
    WriteFileByte(t.letRing);
    WriteFileByte(t.lineColour);
    WriteFileByte(t.numberColour);
    WriteFileByte(t.option);
    for (int16_t v : {t.kind, t.top, t.height}) WriteFileShort(v);
    return WriteOk();
}

bool ReadTablature(PorteeHandle staff) {
    // Read as a signed word so that the end of the file is not taken for a presence byte.
    int16_t present = ReadFileByte();
    if (!ScoreReadOk()) return false;
    if (present == 0) return true;
    if (present != 1) return RefuseScoreFile();
    Tablature t{};
    t.spare = ReadShort();
    int16_t strings = ReadShort();
    t.frets = ReadShort();
    if (!ScoreReadOk()) return false;
    // Two bytes per string must remain, which also bounds the loop below for a damaged count.
    if (strings < 0 || strings * 2 > ScoreBytesLeft()) return RefuseScoreFile();
    // The record holds 16 strings; the open notes of any more are stepped over.
    for (int16_t i = 0; i < strings; i++) {
        int16_t pitch = ReadShort();
        if (i < kMaxTabStrings) t.openPitches[i] = pitch;
    }
    // With 18 strings on file, 18 pitches are read, 16 are kept and the record says 16.
    t.strings = std::min(strings, kMaxTabStrings);
    // The fingering search sizes its work by these: kept within what the tablature dialog allows.
    t.handSpan = std::clamp<int16_t>(ReadShort(), 1, 8);
    t.moveCost = std::clamp<int16_t>(ReadShort(), -100, 200);
    t.openStringCost = std::clamp<int16_t>(ReadShort(), -100, 200);
    t.stringCost = std::clamp<int16_t>(ReadShort(), -100, 200);
    t.window = std::clamp<int16_t>(ReadShort(), 2, 128);
    t.textSize = ReadShort();
    t.face = ReadShort();
    t.letRing = ReadByte();
    // Older files go straight from letRing to option; reading the colours there would shift the
    // fields behind them.
    if (gRead.version >= kScoreFileVersion) {
        t.lineColour = ReadByte();
        t.numberColour = ReadByte();
    }
    t.option = ReadByte();
    t.kind = ReadShort();
    t.top = ReadShort();
    t.height = ReadShort();
    if (!ScoreReadOk()) return false;
    // The search and the drawing size their work by the record: its values kept in their ranges.
    if (!CheckTablature(&t)) return RefuseScoreFile();
    // Created after the checks, so a refused tablature leaves no new record on the staff.
    if (!NewTablature(staff)) return false;
    auto* record = reinterpret_cast<Tablature*>(*(**staff).tablature);
    // The new record's own fingering is carried over, since the copy below would replace it with
    // the null of the local record.
    t.fingering = record->fingering;
    *record = t;
    return true;
}

// Generated staves are left out of the file, except a tempo staff.
bool IsPorteeSaved(PorteeHandle staff) { return staff && (!(**staff).generated || (**staff).kind == kPorteeTempo); }

// Translates a staff's index in the part to its index in the file. With staves 0 and 2 saved and 1
// generated, staff 2 becomes 1, and staff 1 itself gives -1.
int16_t GetSavedPorteeIndex(PartHandle part, int16_t n) {
    if (!part || n < 0 || n >= (**part).staffCount || !IsPorteeSaved((**part).staves[n])) return -1;
    int16_t saved = 0;
    for (int16_t i = 0; i < n; i++)
        if (IsPorteeSaved((**part).staves[i])) saved++;
    return saved;
}

// Writes the fixed fields, then the lists, each behind a count cut to what its handle really
// holds, so the count and the records on file agree.
bool WritePortee(PorteeHandle staff) {
    // Locked because s refers into the handle for the whole write.
    int8_t lock = SaveAndLockHandle(reinterpret_cast<Handle>(staff));
    const Portee& s = **staff;
    WriteFileShort(s.kind);
    WriteScorePString(s.name);
    WriteFileShort(s.playOn);
    WriteFileShort(s.instrument);
    WriteFileByte(s.print);
    // Filler that ReadPortee skips behind the print byte.
    WriteFileByte(0);
    for (uint8_t b : {s.barNumbers, s.pitched, s.chordNotes, s.chordLineFlags}) WriteFileByte(b);
    for (int16_t v : {s.chordSpan, s.drumDivision, s.height, s.fontSize}) WriteFileShort(v);
    for (uint8_t c : s.colours) WriteFileByte(c);
    RecordList<const NoteEvent> events = RecordsOf<const NoteEvent>(s.events, s.eventCount);
    WriteFileShort(static_cast<int16_t>(events.count));
    if (events.count > 0) {
        // events.list points straight into this handle, so the handle must not move during the
        // block writes.
        int8_t eventsLock = SaveAndLockHandle(s.events);
        WriteNoteEvents(events.list, static_cast<int16_t>(events.count));
        RestoreHandleLock(s.events, eventsLock);
    }
    WriteFileByte(s.frameTexts);
    WriteFileByte(s.objectsShown);
    int16_t texts = TextObjectsHeld(staff);
    WriteFileShort(texts);
    TextAt at;
    Size offset = 0;
    for (int16_t i = 0; i < texts && NextTextObject(s.texts, offset, &at); i++) {
        WriteTextObjectAt(s.texts, at);
        offset = NextTextOffset(at);
    }
    WriteTextStyle(s.textStyle);
    auto diagrams = static_cast<int16_t>(CountedListLength(s.diagrams, s.diagramCount, sizeof(ChordDiagram)));
    WriteFileShort(diagrams);
    for (int16_t i = 0; i < diagrams; i++) WriteChordDiagram(staff, i);
    auto liaisons = static_cast<int16_t>(CountedListLength(s.liaisons, s.liaisonCount, sizeof(Liaison)));
    WriteFileShort(liaisons);
    for (int16_t i = 0; i < liaisons; i++) WriteLiaison(staff, i);
    WriteTablature(staff);
    RestoreHandleLock(reinterpret_cast<Handle>(staff), lock);
    return WriteOk();
}

// The staff is added to the part before its contents are read. After a failure it stays there with
// what was read so far.
bool ReadPortee(PartHandle part, bool newLayout) {
    int16_t kind = ReadShort();
    if (!ScoreReadOk()) return false;
    // The metronome's kind is made for playback and never stored.
    if (kind < 0 || kind > kLastStaffKind) return RefuseScoreFile();
    PorteeHandle staff = NewPorteeOfKind(part, kind);
    if (!staff) {
        AlertMessage("%s", kNoStaffMemory);
        return false;
    }
    // Reading the lists allocates memory, so the staff is locked to keep the reference s valid;
    // both outcomes reach the unlocking below.
    int8_t lock = SaveAndLockHandle(reinterpret_cast<Handle>(staff));
    Portee& s = **staff;
    ReadScorePString(s.name, sizeof s.name);
    s.playOn = static_cast<uint8_t>(ReadShort());
    s.instrument = ReadShort();
    // A tempo staff has no instrument, whatever the file says.
    if (kind == kPorteeTempo) s.instrument = -1;
    if (gRead.version >= kScoreFileVersion) {
        s.print = ReadByte();
        Skip(1);
    } else {
        // Before 515 neither of these bytes is used, and print keeps the value the new staff was
        // given.
        Skip(2);
    }
    s.barNumbers = ReadByte();
    s.pitched = ReadByte();
    // Recognition takes 3 to 5 notes a chord, and a span of 0 would divide by nothing.
    s.chordNotes = static_cast<uint8_t>(std::clamp<int>(ReadByte(), 3, 5));
    s.chordLineFlags = ReadByte();
    s.chordSpan = ConvertChordSpan(ReadShort(), (**part).measureLength);
    // Replaces the zero that ConvertChordSpan passes through, as the note above requires.
    if (s.chordSpan == 0) s.chordSpan = 1;
    int16_t division = ReadShort();
    int16_t height = ReadShort();
    int16_t fontSize = ReadShort();
    // The drum grid divides beats by its division; the symbol metrics exist for four sizes.
    s.drumDivision = division > 0 ? division : 4;
    // A size other than 14, 18, 24 or 36 becomes 24.
    s.fontSize = IsMusicFontSize(fontSize) ? fontSize : 24;
    s.height = height;
    if (gRead.version >= kScoreFileVersion)
        for (uint8_t& c : s.colours) c = ReadByte();
    int16_t events = 0;
    bool ok = ReadScoreCount(&events, kMaxEvents, kNoteEventFileSize) && ReadNoteEvents(&s.events, events);
    // Set after the whole list is read, so a failed read does not announce events that were never
    // decoded.
    if (ok) s.eventCount = events;
    ok = ok && !IsUserAbort() && ReadPorteeObjects(staff, newLayout);
    if (ok) {
        // Fingering and chord names are derived from what was just read, so they are marked for
        // recomputing.
        s.fingeringValid = 0;
        s.chordNamesValid = 0;
        RefreshDiagrammesChords(staff);
        // Older files store the extra height; it is then kept in the range a 515 file's height is.
        if (gRead.version < kScoreFileVersion) SetPorteeHeight(staff, height);
        SetPorteeHeight(staff, GetPorteeExtraHeight(staff));
    }
    RestoreHandleLock(reinterpret_cast<Handle>(staff), lock);
    return ok;
}

bool WriteAccompTrack(PartHandle part, int16_t n) {
    const AccompTrack* held = RecordAt<const AccompTrack>((**part).tracks, (**part).trackCount, n);
    if (!held) return WriteOk();
    const AccompTrack& t = *held;
    // Staves that are not saved leave no gap in the file, so the source is renumbered by
    // GetSavedPorteeIndex; a source that is not saved becomes -1. Negative values name no staff
    // and go out unchanged.
    int16_t source = t.sourceStaff >= 0 ? GetSavedPorteeIndex(part, t.sourceStaff) : t.sourceStaff;
    WriteScorePString(t.name);
    WriteFileByte(t.plays);
    WriteFileShort(source);
    WriteTrackSlot(t);
    WriteFileShort(t.setting);
    WriteFileShort(t.instrument);
    WriteFileShort(0);
    for (int16_t v : t.moreSettings) WriteFileShort(v);
    auto ranges = static_cast<int16_t>(CountedListLength(t.ranges, t.rangeCount, 2 * sizeof(int16_t)));
    // Two bounds per range, so the list is twice the range count.
    RecordList<const int16_t> bounds = RecordsOf<const int16_t>(t.ranges, 2 * ranges);
    WriteFileShort(ranges);
    for (int32_t i = 0; i < bounds.count; i++) WriteFileShort(bounds.list[i]);
    for (int i = 0; i < 3; i++) WriteFileShort(0);
    return WriteOk();
}

// The track must already exist in the part's list, and the staves must have been read, because the
// source is checked against the staff count.
bool ReadAccompTrack(PartHandle part, int16_t n) {
    AccompTrack* read = RecordAt<AccompTrack>((**part).tracks, (**part).trackCount, n);
    if (!read) return false;
    // The track list is not resized while one of its tracks is read.
    AccompTrack& t = *read;
    ReadScorePString(t.name, sizeof t.name);
    t.plays = ReadByte();
    t.sourceStaff = ReadShort();
    if (!ScoreReadOk()) return false;
    // Negative sources down to the lowest fixed chord are valid; a staff index must name an
    // existing staff.
    if (t.sourceStaff < kLowestFixedChordSource || t.sourceStaff >= (**part).staffCount) return RefuseScoreFile();
    if (!ReadTrackSlot(&t)) return false;
    t.setting = ReadShort();
    t.instrument = ReadShort();
    Skip(2);
    for (int16_t& v : t.moreSettings) v = ReadShort();
    if (!ReadTrackRanges(&t)) return false;
    Skip(6);
    return ScoreReadOk();
}

// The slot is voicing, a presence word, the pattern if there is one, then octave, option and
// settings.
bool WriteTrackSlot(const AccompTrack& t) {
    WriteFileShort(t.voicing);
    WriteFileShort(t.pattern ? 1 : 0);
    if (t.pattern) WriteTrackPattern(*t.pattern);
    WriteFileShort(t.octave);
    WriteFileByte(t.chordOption);
    WriteFileByte(0);
    for (int16_t v : t.settings) WriteFileShort(v);
    return WriteOk();
}

bool ReadTrackSlot(AccompTrack* t) {
    t->voicing = ReadShort();
    int16_t present = ReadShort();
    if (!ScoreReadOk()) return false;
    // The track's former pattern is released and its pointer cleared first, so a failure below
    // cannot leave the track with a disposed pattern.
    DisposeTrackPattern(t->pattern);
    t->pattern = nullptr;
    if (present == 1) {
        auto* pattern = reinterpret_cast<TrackPattern*>(NewPtrClear(sizeof(TrackPattern)));
        if (ReportMemError() || !pattern) return false;
        if (!ReadTrackPattern(pattern)) {
            // The pattern is not yet attached to the track, so it is freed here with whatever
            // events it had read.
            DisposeTrackPattern(pattern);
            return false;
        }
        t->pattern = pattern;
    }
    t->octave = ReadShort();
    t->chordOption = ReadByte();
    Skip(1);
    for (int16_t& v : t->settings) v = ReadShort();
    return ScoreReadOk();
}

// The count written is the number of events the handle holds, which can be less than eventCount.
bool WriteTrackPattern(const TrackPattern& p) {
    WriteScorePString(p.name);
    for (int16_t v : {p.length, p.barTicks, p.staffKind, p.numerator, p.denominator, p.key}) WriteFileShort(v);
    RecordList<const NoteEvent> events = RecordsOf<const NoteEvent>(p.events, p.eventCount);
    WriteFileShort(static_cast<int16_t>(events.count));
    if (events.count > 0) WriteNoteEvents(events.list, static_cast<int16_t>(events.count));
    return WriteOk();
}

bool ReadTrackPattern(TrackPattern* p) {
    char name[256];
    if (!ReadRequiredPString(name)) return false;
    CopyBoundedText(p->name, sizeof p->name, name);
    p->length = ReadShort();
    p->barTicks = ReadShort();
    p->staffKind = ReadShort();
    p->numerator = ReadShort();
    p->denominator = ReadShort();
    p->key = ReadShort();
    int16_t events = 0;
    if (!ReadScoreCount(&events, kMaxEvents, kNoteEventFileSize)) return false;
    // A pattern with a length needs a time signature without zeros; one of length 0 may have them,
    // as it comes from an empty staff.
    if (p->staffKind < 0 || p->staffKind > kLastStaffKind || p->key < 0 || p->key > kLastKey ||
        p->numerator < 0 || p->denominator < 0 || (p->length > 0 && (p->numerator == 0 || p->denominator == 0)))
        return RefuseScoreFile();
    // The events are read whatever the length says, so that the file stays in step; a pattern of no
    // length (from an empty staff) does not go into the pool.
    if (!ReadNoteEvents(&p->events, events)) return false;
    p->eventCount = events;
    if (p->length > 0) AddTrackPattern(p);
    return true;
}

// An instrument slot that is empty is the single word 0. Otherwise come the word 1, the fixed
// fields, the tagged chunks and a closing zero tag.
bool WriteInstrument(const Instrument* in, bool exportVariant) {
    if (!in || !in->allocated) return WriteFileShort(0) && WriteOk();
    // An instrument playing from the sample base lends its samples to the export for the time of
    // the write, through a copy, so the instrument itself stays as it was.
    const Instrument* digital = in;
    Instrument* loaded = nullptr;
    // Just the export needs this, and just when the samples are not in memory already.
    if (exportVariant && !in->ownSamples && !in->samplesLoaded) {
        loaded = reinterpret_cast<Instrument*>(NewPtr(sizeof(Instrument)));
        if (ReportMemError()) loaded = nullptr;
        if (loaded) {
            *loaded = *in;
            // The copy's sample handles are cleared so that loading into it, and freeing it
            // afterwards, cannot touch those of the instrument.
            for (int i = 0; i < kInstrumentSamples; i++) loaded->rawSamples[i] = loaded->convertedSamples[i] = nullptr;
            // If loading fails the original is written, and its missing samples go out with length
            // 0.
            if (LoadDigitalInstrument(loaded)) digital = loaded;
        }
    }
    WriteFileShort(1);
    // Taken from the instrument itself, not from the loaded copy, which serves the digital chunk
    // alone.
    WriteFixedInstrumentFields(*in, exportVariant);
    WriteChunkHeader(kTagHp, kChunkVersion257);
    WriteFileShort(in->hpValue);
    WriteChunkHeader(kTagMidi, kChunkVersion258);
    WriteFileShort(in->program);
    WriteFileByte(in->bankFlag);
    WriteFileByte(static_cast<uint8_t>(in->bank));
    WriteFileByte(static_cast<uint8_t>(in->drumNote));
    WriteChunkHeader(kTagAdlib, kChunkVersion258);
    WriteFileBlock(in->adlibPatch, kAdlibBytes);
    WriteFileByte(in->adlibPatch[kAdlibLastByte]);
    WriteChunkHeader(kTagDigital, kChunkVersion257);
    bool samples = exportVariant || digital->ownSamples;
    WriteFileShort(samples ? 1 : 0);
    for (int16_t v : {digital->exclusiveGroup, digital->loopAfterRelease, digital->decayRate, digital->releaseRate})
        WriteFileShort(v);
    for (int i = 0; i < 8; i++) WriteFileLong(0);
    if (samples)
        for (Handle sample : digital->rawSamples) WriteSample(sample);
    // A zero tag ends the chunk walk in ReadInstrument.
    WriteFileLong(0);
    if (loaded) {
        FreeInstrumentSamples(loaded);
        DisposePtr(reinterpret_cast<Ptr>(loaded));
    }
    return WriteOk();
}

// Reads the presence word and fixed fields, or just a name in the older form, then walks the
// tagged chunks until a zero tag.
bool ReadInstrument(Instrument* in) {
    if (gRead.version >= kInstrumentPresenceVersion) {
        int16_t presence = ReadShort();
        if (!ScoreReadOk()) return false;
        // An empty slot is a success, and the instrument is left as the caller prepared it.
        if (presence == 0) return true;
        if (presence != 1) return RefuseScoreFile();
        if (!ReadFixedInstrumentFields(in)) return false;
    } else {
        // The older form has no fixed fields, so the output and sound id flag get starting values
        // here and a version 257 MIDI chunk supplies the rest.
        ReadScorePString(in->name, sizeof in->name);
        in->outputKind = kOutputMidi1;
        in->soundIdFlag = 1;
    }
    in->allocated = 1;
    // Foreign data between the sub-chunks is stepped over four bytes at a time; the end of the
    // file ends the walk, which would otherwise read its 0xFFFFFFFF for ever.
    for (;;) {
        int32_t tag = ReadLong();
        if (!ScoreReadOk()) return false;
        if (tag == 0) break;
        Chunk (*reader)(Instrument*, int16_t) = nullptr;
        switch (tag) {
            case kTagHp: reader = ReadHpChunk; break;
            case kTagMidi: reader = ReadMidiChunk; break;
            case kTagAdlib: reader = ReadAdlibChunk; break;
            case kTagWave: reader = ReadWaveChunk; break;
            case kTagDigital: reader = ReadDigitalChunk; break;
            default: continue;
        }
        int16_t version = ReadShort();
        if (!ScoreReadOk()) return false;
        Chunk result = reader(in, version);
        if (result == Chunk::kFailed || !ScoreReadOk()) return false;
        // An unknown version is reported but does not refuse the file: the walk goes on through
        // its body in search of the next known tag.
        if (result == Chunk::kUnknownVersion) AlertMessage("%s", kUnknownChunkVersion);
    }
    // The numbers were taken from the file mostly unchecked, so they are brought into range before
    // the instrument is used.
    ClampInstrumentFields(in);
    return true;
}

bool WriteGuitarChord(const GuitarChord& e) {
    WriteChord(e.chord);
    WriteFileBlock(e.marks, sizeof e.marks);
    WriteFileByte(e.baseFret);
    WriteFileByte(e.preferred);
    WriteFileByte(e.movable);
    // The count is cut to the dots the handle holds, so the block below stays inside it.
    auto dots = static_cast<uint8_t>(CountedListLength(e.dots, e.dotCount, sizeof(GuitarChordDot)));
    WriteFileByte(dots);
    if (dots > 0) WriteFileBlock(*e.dots, dots * static_cast<int32_t>(sizeof(GuitarChordDot)));
    return WriteOk();
}

// Reads the chord, the marks and the dots. When a dot is refused or the file ends, the dot list is
// freed and its count cleared, so the entry never keeps a partly read list.
bool ReadGuitarChord(GuitarChord* e) {
    if (!ReadChord(&e->chord)) return false;
    ReadFileBlock(e->marks, sizeof e->marks);
    // A stored base fret of 0 becomes 1.
    e->baseFret = std::max<uint8_t>(ReadByte(), 1);
    e->preferred = ReadByte();
    e->movable = ReadByte();
    int16_t count = ReadFileByte();
    if (!ScoreReadOk()) return false;
    // Each dot is three bytes on file: 6 dots need 18 bytes left.
    if (count * 3 > ScoreBytesLeft()) return RefuseScoreFile();
    e->dots = NewHandle(count * static_cast<Size>(sizeof(GuitarChordDot)));
    if (ReportMemError() || !e->dots) return false;
    e->dotCount = static_cast<uint8_t>(count);
    RecordList<GuitarChordDot> dots = RecordsOf<GuitarChordDot>(e->dots, e->dotCount);  // all count of them
    for (int32_t i = 0; i < dots.count; i++) {
        // Braces evaluate their values from left to right, so the three reads follow the file's
        // order; as function arguments their order would not be fixed.
        GuitarChordDot dot{ReadByte(), ReadByte(), ReadByte()};
        // Five rows and six strings: the drawing and the sounding frets index by them.
        if (dot.row >= kGuitarChordRows || dot.firstString > dot.lastString || dot.lastString >= kGuitarStrings) {
            DisposeHandleAndClear(&e->dots);
            e->dotCount = 0;
            return RefuseScoreFile();
        }
        dots.list[i] = dot;
    }
    // Past the end of the file the dot bytes read as 255 and are refused above; this catches a
    // file that ended before the dots, or one without dots.
    if (ScoreReadOk()) return true;
    DisposeHandleAndClear(&e->dots);
    e->dotCount = 0;
    return false;
}
