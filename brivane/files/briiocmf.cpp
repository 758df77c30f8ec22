// The CMF writer lays the header, texts and instrument table out in memory, where the offsets are
// patched, and lets the MIDI writer append the music. The reader takes the whole file into memory
// and checks every offset, count and divisor against it before reading through a bounded reader.
#include "briiocmf.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "adlibpatch.h"
#include "bridial.h"
#include "briioelt.h"
#include "briiomid.h"
#include "bripobj.h"
#include "logwindow.h"
#include "readers.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/memory/ByteStream.h"

namespace {

constexpr char kRemarksBanner[] = "Made with Brivane";
constexpr char kBadVersion[] = "Format CMF : Mauvaise version";
constexpr char kDamaged[] = "Format CMF : fichier endommage";

enum : size_t {
    kOffsetInstruments = 6,
    kOffsetMusic = 8,
    kOffsetTitle = 14,
    kOffsetComposer = 16,
    kOffsetRemarks = 18,
    kChannelBytes = 20,
};

int32_t gTicksPerQuarter = 48;

// The CMF instrument table the reader's hook draws patches from.
std::vector<uint8_t> gReadTable;

// Records the write offset of a block in its placeholder; false past what 16 bits hold.
bool PatchOffset(OrvoWriter& head, size_t placeholder) {
    if (head.size() > 0xFFFF) return false;
    head.patch16(placeholder, 0);
    std::vector<uint8_t>& b = head.bytes();
    b[placeholder] = static_cast<uint8_t>(head.size());
    b[placeholder + 1] = static_cast<uint8_t>(head.size() >> 8);
    return true;
}

void PutText(OrvoWriter& head, const char* text) {
    head.raw(text, std::strlen(text));
    head.u8(0);
}

// Instrument n's FM patch bytes 0-10 and 16 from the record of its program, or from record 0.
void CmfInstrumentHook(PartHandle part, PorteeHandle staff, int16_t) {
    Instrument* in = GetAllocatedInstrument(part, (**staff).instrument);
    const size_t count = gReadTable.size() / kCmfRecordSize;
    if (!in || count == 0) return;  // no table: the patch the table file gave stays
    const size_t entry = in->program >= 0 && static_cast<size_t>(in->program) < count ? in->program : 0;
    const uint8_t* r = gReadTable.data() + entry * kCmfRecordSize;
    std::memcpy(in->adlibPatch, r, 11);
    in->adlibPatch[16] = r[11];
}

// Channel messages change nothing the import keeps.
void CmfEventHook(PartHandle, int16_t, int16_t, int16_t) {}

// The zero-terminated text at offset, at most 63 characters kept, stopping at the data's end.
void ReadText(const std::vector<uint8_t>& file, uint16_t offset, char* line, size_t capacity) {
    char text[kCmfTextMax + 1];
    size_t n = 0;
    for (size_t at = offset; at < file.size() && file[at] && n < kCmfTextMax; at++) text[n++] = static_cast<char>(file[at]);
    text[n] = 0;
    PrintLogLine("%s", text);
    CopyBoundedText(line, capacity, text);
}

void LogText(int16_t n) { PrintLogLine("%s", GetStrText(n)); }

}  // namespace

bool IsCmfFileHead(const uint8_t* head, size_t length) {
    return head && length >= 4 && std::memcmp(head, "CTMF", 4) == 0;
}

bool IsCmfFile() {
    uint8_t head[4];
    const bool is = GetFileLength() >= 4 && SeekFile(0) && ReadFileBlock(head, 4) && IsCmfFileHead(head, 4);
    SeekFile(0);
    return is;
}

int32_t CmfTicksPerQuarter(int32_t tempo) { return 5760 / std::clamp<int32_t>(tempo, 1, 5760); }

int32_t CmfTicksToTime(int32_t ticks) {
    return static_cast<int32_t>(static_cast<int64_t>(ticks) * gTicksPerQuarter / kCmfClockTicks);
}

int32_t CmfTimeToTicks(int32_t units) {
    return static_cast<int32_t>(static_cast<int64_t>(units) * kCmfClockTicks / std::max<int32_t>(gTicksPerQuarter, 1));
}

bool WriteCmfFile(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    const Part& p = **part;
    OrvoWriter head;
    head.raw("CTMF", 4);
    head.u16le(0x0101);
    SetLogStatus(GetStrText(kStrCmfWriteStatus));
    gTicksPerQuarter = CmfTicksPerQuarter(p.tempo);
    head.u16le(0);  // instruments
    head.u16le(0);  // music
    head.u16le(static_cast<uint16_t>(gTicksPerQuarter));
    head.u16le(kCmfClockTicks);
    head.zeros(6);  // title, composer, remarks
    for (int16_t i = 0; i < 16; i++) head.u8(i < p.staffCount ? 1 : 0);
    if (p.staffCount >= 16) AlertStrMessage(kStrCmfTooManyStaves);
    int32_t count = 0;
    for (int16_t i = 0; i < p.instrumentCapacity; i++)
        if (const Instrument* in = InstrumentSlot(p, i); in && in->allocated) count++;
    if (count >= 16) AlertStrMessage(kStrCmfTooManyInstruments);
    head.u16le(static_cast<uint16_t>(std::min<int32_t>(count, 0xFFFF)));
    head.u16le(0);  // base tempo

    bool fits = true;
    if (doc->title[0]) {
        fits = PatchOffset(head, kOffsetTitle) && fits;
        PutText(head, doc->title);
    }
    if (doc->subtitle[0]) {
        fits = PatchOffset(head, kOffsetComposer) && fits;
        PutText(head, doc->subtitle);
    }
    fits = PatchOffset(head, kOffsetRemarks) && fits;
    PutText(head, doc->author[0] ? doc->author : kRemarksBanner);
    LogText(kStrCmfWritingHeader);

    fits = PatchOffset(head, kOffsetInstruments) && fits;
    for (int16_t i = 0; i < p.instrumentCapacity; i++) {
        const Instrument* in = InstrumentSlot(p, i);
        if (!in || !in->allocated) continue;
        head.raw(in->adlibPatch, 11);
        head.u8(in->adlibPatch[16]);
        head.zeros(4);
    }
    LogText(kStrCmfInstrumentsWritten);
    fits = PatchOffset(head, kOffsetMusic) && fits;
    // Offsets are 16 bits: a head that outgrows them cannot be written as a CMF.
    if (!fits || !WriteFileBlock(head.bytes().data(), static_cast<int32_t>(head.size()))) return false;

    StopPlayback();
    SetTickTimeConverters(CmfTicksToTime, CmfTimeToTicks);
    const int32_t tracks = WriteMidiSection(part, kMidiExportFormat0, true, false);
    // Whatever converts times next (previews, the karaoke window) works in score time again.
    SetTickTimeConverters(nullptr, nullptr);
    return tracks > 0 && GetFileError() == 0;
}

bool ReadCmfFile(Document* doc) {
    if (!doc) return false;
    const int32_t length = GetFileLength();
    if (length < 4 || !SeekFile(0)) return false;
    std::vector<uint8_t> file(static_cast<size_t>(std::min<int32_t>(length, kCmfMaxFileSize)));
    if (!ReadFileBlock(file.data(), static_cast<int32_t>(file.size())) || !IsCmfFileHead(file.data(), file.size()))
        return false;
    OrvoReader header(file.data(), file.size());
    header.skip(4);
    const uint16_t version = header.u16le();
    if (!header.ok() || version != 0x0101) {
        AlertMessage("%s", kBadVersion);
        return false;
    }
    SetLogStatus(GetStrText(kStrCmfReadStatus));
    const uint16_t instrumentsAt = header.u16le();
    const uint16_t musicAt = header.u16le();
    const uint16_t ticksPerQuarter = header.u16le();
    const uint16_t clockTicks = header.u16le();
    const uint16_t textsAt[3] = {header.u16le(), header.u16le(), header.u16le()};
    header.skip(16);  // channels in use
    const uint16_t count = header.u16le();
    header.skip(2);  // base tempo
    // The tempo needs a division, and every block must lie inside the file.
    if (!header.ok() || length > kCmfMaxFileSize || ticksPerQuarter == 0 || musicAt > file.size() ||
        static_cast<size_t>(instrumentsAt) + size_t{count} * kCmfRecordSize > file.size()) {
        AlertMessage("%s", kDamaged);
        return false;
    }

    PartHandle former = doc->currentPart;
    PartHandle part = NewImportPart(doc);
    if (!part) return false;
    DisposeInstrumentTable(part);  // instruments come from the file
    (**part).tempo = static_cast<int16_t>(std::clamp<int32_t>(clockTicks * 60 / ticksPerQuarter, 10, 400));
    char texts[3][kCmfTextMax + 1] = {};
    for (int i = 0; i < 3; i++)
        if (textsAt[i]) ReadText(file, textsAt[i], texts[i], sizeof texts[i]);
    LogText(kStrCmfReadingInstruments);
    gReadTable.assign(file.begin() + instrumentsAt, file.begin() + instrumentsAt + size_t{count} * kCmfRecordSize);
    LogText(kStrCmfInstrumentsRead);

    OrvoReader music(file.data() + musicAt, file.size() - musicAt);
    const MidiEventHook hook{CmfEventHook, CmfInstrumentHook};
    const int16_t result = ImportMidiTrack(doc, part, music, static_cast<int16_t>(std::min<uint16_t>(ticksPerQuarter, 0x7FFF)), &hook);
    gReadTable.clear();
    gReadTable.shrink_to_fit();
    EndImportPart(doc, former, part, result == kTrackOk);
    if (result != kTrackOk) return false;
    DeleteEmptyPortees(part);
    if ((**part).staffCount == 0) {
        PorteeHandle staff = NewPorteeOfKind(part, kPorteeTreble);
        const int16_t n = NewInstrument(part);
        if (staff && n >= 0) (**staff).instrument = n;
    }
    char* lines[] = {doc->title, doc->subtitle, doc->author};
    const size_t sizes[] = {sizeof doc->title, sizeof doc->subtitle, sizeof doc->author};
    for (int i = 0; i < 3; i++)
        if (textsAt[i]) CopyBoundedText(lines[i], sizes[i], texts[i]);
    LogText(kStrCmfImportDone);
    FinishMidiImport(doc);
    // The FM synthesizer this system does not play; the file commands then replace the outputs.
    for (int16_t i = 0; i < (**part).instrumentCapacity; i++)
        if (Instrument* in = InstrumentSlot(**part, i)) in->outputKind = kOutputFm;
    ComputeLeftMargin(part);
    return true;
}
