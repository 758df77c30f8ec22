#include "readers.h"

#include <algorithm>

#include "briiobiab.h"
#include "briiocmf.h"
#include "briiomid.h"
#include "briiomod.h"
#include "bridial.h"
#include "briioelt.h"
#include "bripobj.h"
#include "scorefile.h"

namespace {

// A score file says what it is in its first four bytes, whatever its name.
bool DetectScore(const uint8_t* head, size_t length, const char*) { return IsScoreFileHead(head, length); }
bool DetectExportScore(const uint8_t* head, size_t length, const char*) { return IsExportScoreFileHead(head, length); }

// A MIDI file's format word follows its "MThd" and length; a karaoke file is known by its name.
int32_t MidiFormatOfHead(const uint8_t* head, size_t length) {
    if (!IsMidiFileHead(head, length)) return -1;
    const size_t at = head[0] == 'M' ? 8 : 28;
    return at + 2 <= length ? head[at] << 8 | head[at + 1] : 1;
}
bool DetectKaraoke(const uint8_t* head, size_t length, const char* name) {
    return IsMidiFileHead(head, length) && IsKaraokeFile(name);
}
bool DetectMidi0(const uint8_t* head, size_t length, const char*) { return MidiFormatOfHead(head, length) == 0; }
bool DetectMidi1(const uint8_t* head, size_t length, const char*) { return MidiFormatOfHead(head, length) > 0; }
bool DetectCmf(const uint8_t* head, size_t length, const char*) { return IsCmfFileHead(head, length); }
bool DetectBandInABox(const uint8_t*, size_t, const char* name) { return IsBandInABoxFile(name); }
// A module has no signature at its start (15-sample ones have none at all): its name tells.
bool DetectModule(const uint8_t*, size_t, const char* name) { return IsModFile(name); }

constexpr OutsideReader kReaders[] = {
    {"Score", kDocumentScore, DetectScore, ReadScoreFile},
    {"Export score", kDocumentExportScore, DetectExportScore, ReadScoreFile},
    {"Karaoke", kDocumentKaraoke, DetectKaraoke, ReadMidiFile},
    {"MIDI format 0", kDocumentMidi0, DetectMidi0, ReadMidiFile},
    // Formats 1 and 2, and any format word the reader then refuses with its message.
    {"MIDI format 1", kDocumentMidi1, DetectMidi1, ReadMidiFile},
    {"CMF", kDocumentCmf, DetectCmf, ReadCmfFile},
    {"Band-in-a-Box", kDocumentSong, DetectBandInABox, ReadBandInABoxFile},
    {"MOD module", kDocumentModule, DetectModule, ReadModFile},
};

}  // namespace

std::span<const OutsideReader> OutsideReaders() { return kReaders; }

const OutsideReader* FindReader(const uint8_t* head, size_t length, const char* fileName) {
    if (!head) length = 0;
    for (const OutsideReader& r : kReaders)
        if (r.detect(head, length, fileName)) return &r;
    return nullptr;
}

int16_t DetectDocumentKind(const uint8_t* head, size_t length, const char* fileName) {
    const OutsideReader* r = FindReader(head, length, fileName);
    return r ? r->kind : int16_t{kDocumentUnknown};
}

PartHandle NewImportPart(Document* doc) {
    PartHandle part = NewPart(doc);
    if (!part) AlertMessage("Plus de place memoire");
    return part;
}

void EndImportPart(Document* doc, PartHandle former, PartHandle part, bool ok) {
    if (ok && former) RemovePart(doc, former);
    if (!ok) RemovePart(doc, part);
    PartHandle current = ok ? part : former;
    if (current) SelectPart(doc, FindPartIndex(doc, current));
}

const OutsideReader* FindReaderOfOpenFile(const char* fileName) {
    int32_t fileLength = GetFileLength();
    if (fileLength < 0 || !SeekFile(0)) return nullptr;
    // No further than the file goes, so a short file is not marked short before its reader runs.
    uint8_t head[kReaderHeadBytes];
    auto length = static_cast<int32_t>(std::min<size_t>(sizeof head, static_cast<size_t>(fileLength)));
    bool read = ReadFileBlock(head, length);
    SeekFile(0);
    return read ? FindReader(head, static_cast<size_t>(length), fileName) : nullptr;
}
