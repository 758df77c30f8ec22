/*
 * Writes a document to the open data file as a score and reads it back: a magic number and
 * version, a header, one section for each part, then a trailer. WriteScoreFile and ReadScoreFile
 * drive the two directions. Fields are found by their order alone, so each writer and its reader
 * must agree on order and width, and a change needs a version test in the reader. Within a
 * section, later lists refer to earlier ones, so they are checked once those are loaded. Failures
 * collect in the state of the file layer, which ReadScoreFile finally turns into one alert.
 */
#include "scorefile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "accomp.h"
#include "bridial.h"
#include "brigrill.h"
#include "briioelt.h"
#include "bripobj.h"
#include "logwindow.h"
#include "measures.h"
#include "preferences.h"
#include "prompts.h"
#include "scletemp.h"
#include "scoda.h"
#include "score.h"
#include "scorehooks.h"
#include "scorerecords.h"
#include "services.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sinstrum.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/time/Time.h"

namespace {

const char* const kWrongFileType = "Mauvaise type de fichier";

constexpr int16_t kSectionCountVersion = 514;  // and above: a section count and the current section
constexpr int16_t kPrintMarginsVersion = 515;
constexpr int32_t kMinSectionBytes = 60;
constexpr int32_t kTrailerLongs = 11;  // ten reserved, then BRIV

// --- Log ---

// A log line from a text of the resource files: its first %s takes text, its first %d number and %%
// gives %; anything else stands as written, so a text never steers the formatting.
void LogText(int16_t item, const char* text, int32_t number) {
    char line[512];
    FormatResourceText(line, sizeof line, GetStrText(item), text ? text : "", &number, 1);
    // The finished line is passed as an argument, so a percent sign in a file name is printed and
    // not interpreted.
    PrintLogLine("%s", line);
}

uint8_t ReadByte() { return ReadScoreByte(); }
void Skip(int32_t bytes) { SkipScoreBytes(bytes); }

uint32_t Now() {
    uint32_t now = 0;
    GetDateTime(&now);
    return now;
}

// --- Header ---

void WriteTitle(const char* text, const TextStyle& style) {
    WriteScorePString(text);
    WriteTextStyle(style);
}

void ReadTitle(char* text, size_t capacity, TextStyle* style) {
    ReadScorePString(text, capacity);
    ReadTextStyle(style);
}

// The order of this array is the order of the bits in the file's flag byte, so moving an entry
// would change the meaning of saved files. The index must be from 0 to 6.
uint8_t* PrintFlags(PrintOptions& o, int i) {
    uint8_t* flags[] = {&o.continuePages, &o.measureBand, &o.gridBand,  &o.spaceBand,
                        &o.extraBand,     &o.footerDate,  &o.footerTitle};
    return flags[i];
}
// Must match the array above, and cannot pass 8 while the flags share one byte.
constexpr int kPrintFlagCount = 7;

void WriteHeader(Document* doc) {
    WriteTitle(doc->title, doc->titleStyle);
    WriteTitle(doc->subtitle, doc->subtitleStyle);
    WriteTitle(doc->author, doc->authorStyle);
    WriteFileByte(doc->isProtected);
    // The hash is in the file only when the protection byte is not zero, and the reader tests that
    // same byte.
    if (doc->isProtected) WriteFileLong(static_cast<int32_t>(doc->passwordHash));
    WriteFileShort(doc->carried1);
    // These three shorts are the six bytes that ReadDocument skips.
    WriteFileShort(96);
    WriteFileShort(0);
    WriteFileShort(0);
    // The zero in fifth place is a filler byte that the reader skips.
    for (uint8_t b : {doc->tempoShown, doc->rulerShown, doc->gridShown, doc->carried2, uint8_t{0},
                      doc->printOptions.textPages})
        WriteFileByte(b);
    // One bit for each option that is on: continuePages and gridBand alone give 1 + 4 = 5.
    uint8_t flags = 0;
    for (int i = 0; i < kPrintFlagCount; i++)
        if (*PrintFlags(doc->printOptions, i)) flags |= static_cast<uint8_t>(1 << i);
    WriteFileByte(flags);
    const PrintOptions& o = doc->printOptions;
    for (int16_t v : {o.marginLeft, o.marginTop, o.marginRight, o.marginBottom}) WriteFileShort(v);
    // Cleared first, so that zeros are stored if the shell fills in nothing. The file order is
    // left, top, right, bottom, unlike the order of Rect's own fields.
    Rect window{};
    ScoreShell().getScoreWindowContentRect(doc, &window);
    for (int16_t v : {window.left, window.top, window.right, window.bottom}) WriteFileShort(v);
    WriteFileShort(doc->partCount);
    // A negative index, for a current part that is not found, is stored as 0.
    WriteFileShort(std::max<int16_t>(FindPartIndex(doc, doc->currentPart), 0));
    // Reserved space of 32 bytes, skipped as a block on reading.
    for (int i = 0; i < 8; i++) WriteFileLong(0);
}

// --- Sections ---

void WriteMetronome(const Part& p) {
    WriteFileByte(p.metronomeOn);
    WriteFileShort(p.clickOn);
    WriteFileShort(p.clickInstrument);
    WriteFileByte(0);
    WriteFileByte(static_cast<uint8_t>(p.clickPitch));
    WriteFileShort(p.bellInstrument);
    WriteFileByte(0);
    WriteFileByte(static_cast<uint8_t>(p.bellPitch));
}

void ReadMetronome(Part& p) {
    p.metronomeOn = ReadByte();
    p.clickOn = ReadFileShort();
    p.clickInstrument = ReadFileShort();
    Skip(1);
    p.clickPitch = ReadByte();
    p.bellInstrument = ReadFileShort();
    Skip(1);
    p.bellPitch = ReadByte();
}

void WriteSection(Document* doc, PartHandle part, bool exportVariant) {
    // The reference below points into the handle's block, so the block stays locked during all the
    // calls that might move memory. The former lock state returns at the end.
    int8_t lock = SaveAndLockHandle(reinterpret_cast<Handle>(part));
    const Part& p = **part;
    // Sixteen bytes that ReadSection skips: a loaded part starts with an empty selection.
    for (int32_t v : {p.selection.startX, p.selection.endX, p.selection.firstStaff, p.selection.lastStaff})
        WriteFileLong(v);
    for (int16_t v : {p.initialKey, p.measureLength, p.tempo, p.numerator, p.denominator, p.zoom}) WriteFileShort(v);
    WriteMetronome(p);
    for (uint8_t b : {p.tracksOn, p.playMode, p.loop, p.patternsOn, p.gridRowFlag}) WriteFileByte(b);

    // The count comes before the staves in the file, so they are gone through twice. Both passes
    // must use the same test, or the count would not match the records.
    int16_t saved = 0;
    for (int16_t i = 0; i < p.staffCount; i++)
        if (IsPorteeSaved(p.staves[i])) saved++;
    WriteFileShort(saved);
    for (int16_t i = 0; i < p.staffCount; i++) {
        if (!IsPorteeSaved(p.staves[i])) continue;
        // The logged number is the staff's place in the part: if the second of three is not saved,
        // the log shows 1 and 3 while the count is 2.
        LogText(kStaffWriteLogText, nullptr, i + 1);
        WritePortee(p.staves[i]);
    }

    // The count written is that of the list as it was obtained, not the part's field, so it agrees
    // with the records that follow.
    RecordList<const RepeatMark> marks = RecordsOf<const RepeatMark>(p.repeatMarks, p.repeatCount);
    if (marks.count > 0) LogText(kRepeatsWriteLogText, nullptr, 0);
    WriteFileShort(static_cast<int16_t>(marks.count));
    WriteFileShort(p.lastMarkedBar);
    for (int32_t i = 0; i < marks.count; i++) WriteRepeatMark(marks.list[i]);

    auto tracks = static_cast<int16_t>(CountedListLength(p.tracks, p.trackCount, sizeof(AccompTrack)));
    if (tracks > 0) LogText(kTracksWriteLogText, nullptr, 0);
    WriteFileShort(tracks);
    for (int16_t i = 0; i < tracks; i++) WriteAccompTrack(part, i);

    LogText(kInstrumentsWriteLogText, nullptr, 0);
    // Every slot is written, allocated or not, because staves, tracks and voices name an
    // instrument by its slot index. Leaving out the unused ones would shift the others.
    int16_t capacity = p.instruments ? p.instrumentCapacity : 0;
    WriteFileShort(capacity);
    for (int16_t i = 0; i < capacity; i++) WriteInstrument(p.instruments[i], exportVariant);

    LogText(kGridWriteLogText, nullptr, 0);
    // Patterns come before their placements, as the reader checks each placement against the
    // number of patterns.
    WriteChordGrid(part);
    LogText(kPatternsWriteLogText, nullptr, 0);
    WriteRhythmPatterns(part);
    WritePatternPlacements(part);

    RecordList<const SignatureChange> signatures = RecordsOf<const SignatureChange>(p.signatures, p.signatureCount);
    if (signatures.count > 0) LogText(kSignaturesWriteLogText, nullptr, 0);
    WriteFileShort(static_cast<int16_t>(signatures.count));
    for (int32_t i = 0; i < signatures.count; i++) {
        const SignatureChange& c = signatures.list[i];
        for (int16_t v : {c.measure, c.key, c.keyWidth, c.length, c.numerator, c.denominator}) WriteFileShort(v);
    }

    // A field of the document, though repeated in each section. After loading, the value of the
    // last section read remains.
    WriteFileShort(doc->carried3);
    WriteFileByte(p.measureSelection);
    WriteFileByte(0);
    WriteFileShort(p.reservedInstrument);
    RecordList<const Measure> measures = RecordsOf<const Measure>(p.measures, p.measureCount);
    WriteFileShort(static_cast<int16_t>(measures.count));
    // Only the width factors are stored. ReadSection computes the positions again.
    for (int32_t i = 0; i < measures.count; i++) WriteFileShort(measures.list[i].widthFactor);
    WriteFileByte(p.soloMode);
    RestoreHandleLock(reinterpret_cast<Handle>(part), lock);
}

// The number only grows, within 1 to kMaxMeasures: from 1, a list of 12 raises it to 12 and a
// later one of 8 leaves it there.
void RaiseUsedMeasures(PartHandle part, int32_t n) {
    (**part).usedMeasures = static_cast<int16_t>(std::clamp<int32_t>(std::max<int32_t>((**part).usedMeasures, n), 1, kMaxMeasures));
}

// An instrument index of a staff, a track or a pattern voice: none (-1) or an instrument of the part.
bool IsInstrumentIndexValid(PartHandle part, int16_t n) { return n == -1 || GetAllocatedInstrument(part, n); }

// Once the instruments are read, everything that plays must name one of them (or none).
bool CheckInstrumentUsers(PartHandle part) {
    Part& p = **part;
    // Kept values rather than records: one that names no instrument names none.
    for (int16_t* kept : {&p.clickInstrument, &p.bellInstrument})
        if (!IsInstrumentIndexValid(part, *kept)) *kept = -1;
    // An unknown instrument refuses the whole file, except on a text staff.
    for (int16_t i = 0; i < p.staffCount; i++) {
        Portee& s = **p.staves[i];
        if (IsInstrumentIndexValid(part, s.instrument)) continue;
        if (s.kind != kPorteeText) return RefuseScoreFile();
        s.instrument = -1;  // a text staff plays nothing
    }
    RecordList<const AccompTrack> tracks = RecordsOf<const AccompTrack>(p.tracks, p.trackCount);
    for (int32_t i = 0; i < tracks.count; i++)
        if (!IsInstrumentIndexValid(part, tracks.list[i].instrument)) return RefuseScoreFile();
    RecordList<const RhythmPattern> patterns = RecordsOf<const RhythmPattern>(p.patterns, p.patternCount);
    for (int32_t i = 0; i < patterns.count; i++) {
        RecordList<const PatternVoice> voices = RecordsOf<const PatternVoice>(patterns.list[i].voices, patterns.list[i].voiceCount);
        for (int32_t v = 0; v < voices.count; v++)
            if (!IsInstrumentIndexValid(part, voices.list[v].instrument)) return RefuseScoreFile();
    }
    return true;
}

// The layout choice comes from the file's version and is passed to each staff. The left margin is
// computed once, when all the staves are present.
bool ReadStaves(PartHandle part, bool newLayout) {
    int16_t count = 0;
    if (!ReadScoreCount(&count, INT16_MAX, 30)) return false;
    for (int16_t i = 0; i < count; i++) {
        LogText(kStaffReadLogText, nullptr, i + 1);
        if (!ReadPortee(part, newLayout)) return false;
    }
    ComputeLeftMargin(part);
    return true;
}

bool ReadRepeatMarks(PartHandle part) {
    int16_t count = 0;
    if (!ReadScoreCount(&count, INT16_MAX, kRepeatMarkFileSize)) return false;
    int16_t lastBar = ReadFileShort();
    if (!ScoreReadOk()) return false;
    // Zero is accepted, for a part with no marked bar.
    if (lastBar < 0 || lastBar > kMaxMeasures) return RefuseScoreFile();
    (**part).lastMarkedBar = lastBar;
    RaiseUsedMeasures(part, lastBar);
    for (int16_t i = 0; i < count; i++) {
        int16_t n = AppendRepeatMark(part);
        // The record is looked up again after each append, since growing the list may move it. The
        // lookup also catches an append that failed.
        RepeatMark* mark = RecordAt<RepeatMark>((**part).repeatMarks, (**part).repeatCount, n);
        if (!mark || !ReadRepeatMark(mark)) return false;
    }
    return true;
}

bool ReadTracks(PartHandle part) {
    LogText(kTracksReadLogText, nullptr, 0);
    int16_t count = 0;
    if (!ReadScoreCount(&count, INT16_MAX, 40)) return false;
    for (int16_t i = 0; i < count; i++) {
        // The track is added first and then filled in place. A negative index means that it could
        // not be added.
        int16_t n = AddAccompTrack(part);
        if (n < 0 || !ReadAccompTrack(part, n)) return false;
    }
    return true;
}

bool ReadInstruments(PartHandle part) {
    LogText(kInstrumentsReadLogText, nullptr, 0);
    int16_t capacity = 0;
    // This counts slots, not instruments: a slot may be empty and still takes its place in the
    // file.
    if (!ReadScoreCount(&capacity, INT16_MAX, 2)) return false;
    if (!AllocInstrumentTable(part, capacity)) return false;
    for (int16_t i = 0; i < capacity; i++) {
        Instrument* in = InstrumentSlot(**part, i);
        bool ok = in && ReadInstrument(in);
        // Counted before the failure is acted on, so the number agrees with the allocated slots
        // even when reading stops here.
        if (in && in->allocated) (**part).instrumentCount++;
        if (!ok) return false;
    }
    return true;
}

bool ReadSignatureChanges(PartHandle part, int16_t version) {
    DisposeSignatureChanges(part);
    int16_t count = 0;
    // Six bytes is the size of a version 514 record, the shorter of the two forms. Later versions
    // store 12.
    if (!ReadScoreCount(&count, kMaxMeasures, 6)) return false;
    if (count == 0) return true;
    // The part receives the cleared list before it is filled, so it owns the list even if a record
    // is then refused.
    Handle list = NewClearedHandle(count * static_cast<Size>(sizeof(SignatureChange)));
    if (!list) return false;
    (**part).signatures = list;
    (**part).signatureCount = count;
    // Starting at -1 lets the first change fall on measure 0. Measures 0, 4, 4 would be refused at
    // the third.
    int32_t previous = -1;
    for (int16_t i = 0; i < count; i++) {
        // Cleared, so the three fields that version 514 lacks are zero and not undefined.
        SignatureChange c{};
        c.measure = ReadFileShort();
        c.key = ReadFileShort();
        c.keyWidth = ReadFileShort();
        if (version > 514) {
            c.length = ReadFileShort();
            c.numerator = ReadFileShort();
            c.denominator = ReadFileShort();
        }
        if (!ScoreReadOk()) return false;
        // One change a measure, in measure order, each within the part's limit.
        if (c.measure <= previous || c.measure >= kMaxMeasures) return RefuseScoreFile();
        previous = c.measure;
        SignatureChange* slot = RecordAt<SignatureChange>(list, count, i);
        if (!slot) return false;
        *slot = c;
    }
    // The stored key widths are kept, so a resave writes them back unchanged.
    CleanSignatureChanges(part);
    return true;
}

// Files older than the current version have a single byte here in place of the widths. It is
// skipped so that the byte read next is soloMode.
bool ReadMeasureWidths(PartHandle part, int16_t version) {
    if (version < kScoreFileVersion) {
        Skip(1);
        return ScoreReadOk();
    }
    int16_t count = 0;
    if (!ReadScoreCount(&count, kMaxMeasures, 2)) return false;
    DisposeMeasureTable(part);
    // The table must have its full size first, because the loop below only fills in existing
    // records.
    if (!GrowMeasureTable(part, count)) return false;
    for (int16_t i = 0; i < count; i++) {
        int16_t factor = ReadFileShort();
        if (!ScoreReadOk()) return false;
        // Widths scale the measures' pixels: none may vanish or turn round.
        if (factor <= 0) return RefuseScoreFile();
        Measure* m = RecordAt<Measure>((**part).measures, (**part).measureCount, i);
        if (!m) return false;
        m->widthFactor = factor;
    }
    return true;
}

// Reads one section into a new part of the document. Memory failures are reported where they
// happen; a damaged section is marked refused.
bool ReadSection(Document* doc, int16_t version, bool newLayout) {
    // The part joins the document before it is filled, so a section that fails leaves its part
    // there.
    PartHandle part = AppendNewPart(doc);
    if (!part) {
        AlertMessage("%s", kNoMemoryText);
        return false;
    }
    Part& p = **part;  // a part's handle is never resized
    // The saved selection, four longs, is passed over.
    Skip(16);
    p.selection = SelectionRange{0, 0, 0, 0};
    p.selectionMode = 0;
    int16_t key = ReadFileShort();
    p.measureLength = ReadFileShort();
    p.tempo = ReadFileShort();
    p.numerator = ReadFileShort();
    p.denominator = ReadFileShort();
    p.zoom = ReadFileShort();
    if (!ScoreReadOk()) return false;
    // Keys index the signature tables; the lengths, the tempo and the zoom divide time and space.
    if (key < 0 || key > kLastKey || p.measureLength <= 0 || p.tempo <= 0 || p.numerator <= 0 || p.denominator <= 0 ||
        p.zoom <= 0)
        return RefuseScoreFile();
    p.initialKey = key;
    SetMeasureWidth(part, 12, kDefaultWidthFactor);
    ReadMetronome(p);
    p.tracksOn = ReadByte();
    p.playMode = ReadByte();
    p.loop = ReadByte();
    p.patternsOn = ReadByte();
    p.gridRowFlag = ReadByte();
    p.gridNamesValid = 0;
    // The lowest value, which the repeat marks, the grid and the placements then raise as they are
    // read.
    p.usedMeasures = 1;
    // The chain follows the order of the file and stops at the first failure: any later reader
    // would start at the wrong byte.
    bool ok = ScoreReadOk() && ReadStaves(part, newLayout) && ReadRepeatMarks(part) && ReadTracks(part) &&
              ReadInstruments(part);
    if (ok) {
        LogText(kGridReadLogText, nullptr, 0);
        ok = ReadChordGrid(part);
        if (ok) {
            RebuildGridChordNames(part);
            ok = ReadRhythmPatterns(part) && ReadPatternPlacements(part);
        }
    }
    // The check reads nothing from the file. It comes here because it needs the instruments and
    // also the pattern voices, which are stored after them.
    ok = ok && CheckInstrumentUsers(part) && ReadSignatureChanges(part, version);
    if (ok) {
        doc->carried3 = static_cast<uint8_t>(ReadFileShort());
        p.measureSelection = ReadByte();
        Skip(1);
        p.reservedInstrument = ReadFileShort();
        // An unknown instrument is replaced by none here, while in a track or a voice it refuses
        // the file.
        if (!IsInstrumentIndexValid(part, p.reservedInstrument)) p.reservedInstrument = -1;
        SetInitialKey(part, key);
        ok = ScoreReadOk() && ReadMeasureWidths(part, version);
    }
    if (ok) {
        p.soloMode = ReadByte();
        ok = ScoreReadOk();
    }
    // This step and the next also run after a failure, as the part remains in the document.
    ComputeMeasurePositions(part);
    // Linked once the grid and the placements have raised the used measures, which bound the
    // play order the links unroll into.
    LinkRepeatMarks(part, false);
    return ok;
}

// --- Trailer ---

void WriteTrailer(Document* doc) {
    // Adds the time since the last save or load, then restarts the clock so that no second counts
    // twice. With 600 seconds so far, a start at 1000 and a save at 1300, the total is 900 and the
    // next stretch begins at 1300.
    uint32_t now = Now();
    doc->changed = now;
    doc->editSeconds += now - doc->editStart;
    doc->editStart = now;
    WriteFileByte(doc->showInfoOnOpen);
    WriteFileShort(doc->printOptions.firstMeasure);
    WriteFileShort(doc->printOptions.lastMeasure);
    // Tells the reader that the times and the save count which follow are valid.
    WriteFileByte(1);
    WriteFileLong(static_cast<int32_t>(doc->created));
    WriteFileLong(static_cast<int32_t>(doc->editSeconds));
    WriteFileLong(static_cast<int32_t>(doc->changed));
    WriteFileShort(doc->saveCount);
    // This long and the eight shorts below make the 20 bytes that ReadTrailer skips.
    WriteFileLong(0);
    for (int i = 0; i < 8; i++) WriteFileShort(0);
    // Ten reserved longs and the magic number make up kTrailerLongs. The magic must stay last, as
    // the reader uses it to tell that the file is complete.
    for (int i = 0; i < 10; i++) WriteFileLong(0);
    WriteFileLong(kScoreFileMagic);
}

bool ReadTrailer(Document* doc) {
    doc->showInfoOnOpen = ReadByte();
    doc->printOptions.firstMeasure = ReadFileShort();
    doc->printOptions.lastMeasure = ReadFileShort();
    doc->editStart = Now();
    // With any other value no times are read, and the document counts as created now and never
    // edited.
    if (ReadByte() == 1) {
        doc->created = static_cast<uint32_t>(ReadFileLong());
        doc->editSeconds = static_cast<uint32_t>(ReadFileLong());
        doc->changed = static_cast<uint32_t>(ReadFileLong());
        // Counts the save to come: a stored 4 becomes 5 here, and WriteTrailer writes 5 as it
        // stands.
        doc->saveCount = static_cast<int16_t>(ReadFileShort() + 1);
    } else {
        doc->saveCount = 1;
        doc->editSeconds = 0;
        doc->created = doc->editStart;
    }
    Skip(4 + 16);
    int32_t last = 0;
    // Only the last of these longs is kept, for the test below.
    for (int32_t i = 0; i < kTrailerLongs; i++) last = ReadFileLong();
    // A file that does not end as written is suspicious: the user decides whether to keep it.
    if (last != kScoreFileMagic || IsFileShort()) return AlertYesNo(GetStrText(kDamagedTrailerText), 0);
    return true;
}

bool HeadIs(const uint8_t* head, size_t length, int32_t magic) {
    OrvoReader r(head, length);
    int32_t first = r.s32();
    // A head of fewer than four bytes makes the reader fail, so it never matches.
    return r.ok() && first == magic;
}

// Returns to the start after the read, whether or not it succeeded, so a loader can follow
// directly.
bool FirstLongIs(int32_t magic) {
    if (!SeekFile(0)) return false;
    uint8_t head[4];
    bool whole = ReadFileBlock(head, sizeof head);
    SeekFile(0);
    return whole && HeadIs(head, sizeof head, magic);
}

}  // namespace

bool IsScoreFile() { return FirstLongIs(kScoreFileMagic); }

bool IsExportScoreFile() { return FirstLongIs(kExportFileMagic); }

bool IsScoreFileHead(const uint8_t* head, size_t length) { return HeadIs(head, length, kScoreFileMagic); }

bool IsExportScoreFileHead(const uint8_t* head, size_t length) { return HeadIs(head, length, kExportFileMagic); }

// The data file must already be open for writing. Sections stop at the first file error, and the
// result covers the whole write.
bool WriteScoreFile(Document* doc, bool exportVariant) {
    if (!doc) return false;
    WriteFileLong(exportVariant ? kExportFileMagic : kScoreFileMagic);
    // Leaves before WriteTrailer can change the document's times.
    if (GetFileError()) return false;
    WriteFileShort(kScoreFileVersion);
    SetLogStatus(GetStrText(kWriteStatusText));
    LogText(kFileLogText, doc->fileName, 0);
    WriteHeader(doc);
    for (int16_t i = 0; i < doc->partCount && !GetFileError(); i++) WriteSection(doc, doc->parts[i], exportVariant);
    WriteTrailer(doc);
    // Bytes still in the buffer can fail too, so they are flushed before the error is tested.
    FlushFileBuffer();
    return GetFileError() == 0;
}

// The header and the sections; false at the first failure. The window's rectangle and the current
// section are kept for afterwards.
bool ReadDocument(Document* doc, Rect* window, int16_t* current) {
    int32_t magic = ReadFileLong();
    int16_t version = ReadFileShort();
    if (IsFileShort() || (magic != kScoreFileMagic && magic != kExportFileMagic)) return RefuseScoreFile();
    // Nothing of a newer layout is read, not even the password.
    if (version > kScoreFileVersion) {
        AlertStrMessage(kNewerVersionText);
        return false;
    }
    // Version 513 is 514 with the older staff layout.
    bool newLayout = version > kOldStaffLayoutVersion;
    // The staff layout had to be noted first: 513 gives the old layout and then passes as 514 in
    // every later test.
    if (version == kOldStaffLayoutVersion) version = kSectionCountVersion;
    // Tells the record readers which version they face and whether it is the export variant.
    BeginScoreRecordsRead(version, magic == kExportFileMagic);
    SetLogStatus(GetStrText(kReadStatusText));
    LogText(kFileLogText, doc->fileName, 0);
    ReadTitle(doc->title, sizeof doc->title, &doc->titleStyle);
    ReadTitle(doc->subtitle, sizeof doc->subtitle, &doc->subtitleStyle);
    ReadTitle(doc->author, sizeof doc->author, &doc->authorStyle);
    doc->isProtected = ReadByte();
    if (doc->isProtected) {
        doc->passwordHash = static_cast<uint32_t>(ReadFileLong());
        // Tested before the prompt, so nobody is asked for the password of a file that has already
        // ended.
        if (!ScoreReadOk()) return false;
        uint32_t typed = 0;
        // Neither this exit nor the wrong password marks the file as refused, so ReadScoreFile
        // does not add its alert about a damaged file.
        if (!AskPassword(GetStrText(kPasswordPromptText), &typed, false)) return false;
        if (typed != doc->passwordHash) {
            AlertStrMessage(kWrongPasswordText);
            return false;
        }
    }
    doc->carried1 = ReadFileShort();
    Skip(6);
    doc->tempoShown = ReadByte();
    doc->rulerShown = ReadByte();
    doc->gridShown = ReadByte();
    doc->carried2 = ReadByte();
    Skip(1);
    doc->printOptions.textPages = ReadByte();
    uint8_t flags = ReadByte();
    // Unpacks the bits in the order of PrintFlags: 5 turns on the first and third options and
    // clears the others.
    for (int i = 0; i < kPrintFlagCount; i++) *PrintFlags(doc->printOptions, i) = (flags >> i) & 1;
    // For older files the document keeps the margins it already has.
    if (version >= kPrintMarginsVersion) {
        doc->printOptions.marginLeft = ReadFileShort();
        doc->printOptions.marginTop = ReadFileShort();
        doc->printOptions.marginRight = ReadFileShort();
        doc->printOptions.marginBottom = ReadFileShort();
    }
    window->left = ReadFileShort();
    window->top = ReadFileShort();
    window->right = ReadFileShort();
    window->bottom = ReadFileShort();
    doc->fileKind = 1;
    // Files before version 514 store no count: they hold one section, which is the current one.
    int16_t sections = 1;
    *current = 0;
    if (version >= kSectionCountVersion) {
        if (!ReadScoreCount(&sections, INT16_MAX, kMinSectionBytes)) return false;
        *current = ReadFileShort();
        Skip(32);
        // A document always has a part.
        if (sections == 0) return RefuseScoreFile();
    }
    if (!ScoreReadOk()) return false;
    // Done only once the whole header has been accepted, so a wrong password or a damaged header
    // leaves the existing part in place.
    if (doc->currentPart) RemovePart(doc, doc->currentPart);
    for (int16_t i = 0; i < sections; i++)
        if (!ReadSection(doc, version, newLayout)) return false;
    return true;
}

bool ReadScoreFile(Document* doc) {
    if (!doc) return false;
    // ReadDocument can refuse a file before it knows the version and makes its own call, so the
    // record readers are first set up with the current one.
    BeginScoreRecordsRead(kScoreFileVersion, false);
    Rect window{};
    int16_t current = 0;
    bool ok = ReadDocument(doc, &window, &current);
    // A file that ends early or holds a value no score has was damaged.
    if (!ok && (IsScoreFileRefused() || IsFileShort())) AlertMessage("%s", kWrongFileType);
    if (ok) {
        ok = ReadTrailer(doc);
        // The stored index may be out of range: 7 in a document of three parts selects the last,
        // index 2.
        SelectPart(doc, std::clamp<int16_t>(current, 0, static_cast<int16_t>(doc->partCount - 1)));
    }
    if (!doc->currentPart && doc->partCount > 0) SelectPart(doc, 0);  // never a part that is gone
    ShowTempoPortee(doc, doc->tempoShown != 0);
    if (gPreferences.restoreWindowPlace && FitStoredWindowRect(&window, screenBits.bounds))
        ScoreShell().placeScoreWindowContent(doc, window);
    return ok;
}

// False leaves the rectangle as it was, for an empty or inverted one or a screen below the minimum
// size. That size test also keeps the limits of each clamp below in order.
bool FitStoredWindowRect(Rect* rect, const Rect& screen) {
    int32_t width = screen.right - screen.left, height = screen.bottom - screen.top;
    if (rect->right <= rect->left || rect->bottom <= rect->top || width < kMinStoredWindow || height < kMinStoredWindow)
        return false;
    // The file's place may come from a larger screen, or be damaged: the window stays on this one.
    int32_t left = std::clamp<int32_t>(rect->left, screen.left, screen.right - kMinStoredWindow);
    int32_t top = std::clamp<int32_t>(rect->top, screen.top, screen.bottom - kMinStoredWindow);
    int32_t right = std::clamp<int32_t>(rect->right, left + kMinStoredWindow, screen.right);
    int32_t bottom = std::clamp<int32_t>(rect->bottom, top + kMinStoredWindow, screen.bottom);
    *rect = Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right)};
    return true;
}

// --- Section lists ---

bool WriteChordGrid(PartHandle part) {
    const Part& p = **part;
    RecordList<const GridMeasure> grid = RecordsOf<const GridMeasure>(p.grid, p.gridCount);
    WriteFileShort(static_cast<int16_t>(grid.count));
    for (int32_t i = 0; i < grid.count; i++) {
        const GridMeasure& m = grid.list[i];
        // The byte must equal the number of chords that follow, so both use the limited value.
        uint8_t chords = std::min<uint8_t>(m.chordCount, 4);
        WriteFileByte(chords);
        for (uint8_t j = 0; j < chords; j++) WriteChord(m.chords[j]);
    }
    return GetFileError() == 0;
}

bool ReadChordGrid(PartHandle part) {
    int16_t count = 0;
    if (!ReadScoreCount(&count, kMaxMeasures, 1)) return false;
    RaiseUsedMeasures(part, count);
    // The call returns no result that is tested here, so a count that differs afterwards is what
    // shows the failure.
    SetGridMeasureCount(part, count);
    if ((**part).gridCount != count) return false;
    for (int16_t i = 0; i < count; i++) {
        int16_t chords = ReadFileByte();
        if (!ScoreReadOk()) return false;
        // A grid measure has four slots.
        if (chords > 4) return RefuseScoreFile();
        GridMeasure* m = RecordAt<GridMeasure>((**part).grid, (**part).gridCount, i);
        if (!m) return false;
        for (int16_t j = 0; j < chords; j++)
            if (!ReadChord(&m->chords[j])) return false;
        // Slots divide the measure: a measure stored with none keeps its one empty slot.
        m->chordCount = static_cast<uint8_t>(std::max<int16_t>(chords, 1));
    }
    return true;
}

bool WriteRhythmPatterns(PartHandle part) {
    const Part& p = **part;
    RecordList<const RhythmPattern> patterns = RecordsOf<const RhythmPattern>(p.patterns, p.patternCount);
    WriteFileShort(static_cast<int16_t>(patterns.count));
    for (int32_t i = 0; i < patterns.count; i++) {
        const RhythmPattern& pattern = patterns.list[i];
        WriteScorePString(pattern.name);
        for (int16_t v : {pattern.length, pattern.numerator, pattern.denominator}) WriteFileShort(v);
        RecordList<const PatternVoice> voices = RecordsOf<const PatternVoice>(pattern.voices, pattern.voiceCount);
        WriteFileShort(static_cast<int16_t>(voices.count));
        for (int32_t v = 0; v < voices.count; v++) {
            const PatternVoice& voice = voices.list[v];
            WriteScorePString(voice.name);
            WriteFileShort(voice.instrument);
            WriteFileShort(0);
            RecordList<const NoteEvent> events = RecordsOf<const NoteEvent>(voice.events, voice.eventCount);
            WriteFileShort(static_cast<int16_t>(events.count));
            // An empty voice has just its zero count in the file.
            if (events.count > 0) WriteNoteEvents(events.list, static_cast<int16_t>(events.count));
        }
    }
    return GetFileError() == 0;
}

bool ReadRhythmPatterns(PartHandle part) {
    int16_t count = 0;
    // Nine bytes is the least a pattern takes: one for an empty name, six for three shorts and two
    // for the voice count.
    if (!ReadScoreCount(&count, INT16_MAX, 9)) return false;
    for (int16_t i = 0; i < count; i++) {
        int16_t n = AddRhythmPattern(part);
        if (n < 0) return false;
        // Holds the longest Pascal string, 255 characters and a final zero. The name is cut to the
        // pattern's own field further down.
        char name[256] = "";
        ReadScorePString(name, sizeof name);
        int16_t length = ReadFileShort();
        int16_t numerator = ReadFileShort();
        int16_t denominator = ReadFileShort();
        int16_t voices = 0;
        // A voice takes at least seven bytes: an empty name, the instrument, the filler short and
        // the event count.
        if (!ReadScoreCount(&voices, INT16_MAX, 7)) return false;
        if (length < 0 || numerator < 0 || denominator < 0) return RefuseScoreFile();
        RhythmPattern* added = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
        if (!added) return false;
        RhythmPattern& pattern = *added;
        CopyBoundedText(pattern.name, sizeof pattern.name, name);
        pattern.length = length;
        // A stored zero keeps the value the new pattern was created with, and negative values were
        // refused above.
        if (numerator != 0) pattern.numerator = numerator;
        if (denominator != 0) pattern.denominator = denominator;
        for (int16_t v = 0; v < voices; v++) {
            int16_t k = AddPatternVoice(part, n);
            // Adding a voice may move the lists, so the pattern and the voice are both looked up
            // again on each turn.
            const RhythmPattern* owner = RecordAt<RhythmPattern>((**part).patterns, (**part).patternCount, n);
            PatternVoice* slot = owner ? RecordAt<PatternVoice>(owner->voices, owner->voiceCount, k) : nullptr;
            if (!slot) return false;
            PatternVoice& voice = *slot;
            ReadScorePString(voice.name, sizeof voice.name);
            voice.instrument = ReadFileShort();
            Skip(2);
            int16_t events = 0;
            if (!ReadScoreCount(&events, INT16_MAX, kNoteEventFileSize)) return false;
            if (!ReadNoteEvents(&voice.events, events)) return false;
            // Set only after the events have been read, so a failed read never leaves a count
            // without its list.
            voice.eventCount = events;
        }
    }
    return true;
}

bool WritePatternPlacements(PartHandle part) {
    const Part& p = **part;
    RecordList<const PatternPlacement> placements = RecordsOf<const PatternPlacement>(p.placements, p.placementCount);
    WriteFileShort(static_cast<int16_t>(placements.count));
    for (int32_t i = 0; i < placements.count; i++) {
        const PatternPlacement& placement = placements.list[i];
        for (int16_t v : {placement.firstMeasure, placement.lastMeasure, placement.pattern}) WriteFileShort(v);
    }
    return GetFileError() == 0;
}

bool ReadPatternPlacements(PartHandle part) {
    int16_t count = 0;
    if (!ReadScoreCount(&count, kMaxMeasures, 6)) return false;
    DisposePatternPlacements(part);
    if (count == 0) return true;
    // As with the signature changes, the part owns the list before it is filled.
    Handle list = NewClearedHandle(count * static_cast<Size>(sizeof(PatternPlacement)));
    if (!list) return false;
    (**part).placements = list;
    (**part).placementCount = count;
    // Holds the last measure of the placement before. After 0 to 3, one starting at 4 is accepted
    // and one starting at 3 is refused.
    int32_t previous = -1;
    for (int16_t i = 0; i < count; i++) {
        PatternPlacement placement;
        placement.firstMeasure = ReadFileShort();
        placement.lastMeasure = ReadFileShort();
        placement.pattern = ReadFileShort();
        if (!ScoreReadOk()) return false;
        // Sorted and never overlapping, each naming a pattern of the part.
        if (placement.firstMeasure <= previous || placement.lastMeasure < placement.firstMeasure ||
            placement.lastMeasure >= kMaxMeasures || placement.pattern < 0 || placement.pattern >= (**part).patternCount)
            return RefuseScoreFile();
        PatternPlacement* slot = RecordAt<PatternPlacement>(list, count, i);
        if (!slot) return false;
        *slot = placement;
        RaiseUsedMeasures(part, placement.lastMeasure);
        previous = placement.lastMeasure;
    }
    return true;
}
