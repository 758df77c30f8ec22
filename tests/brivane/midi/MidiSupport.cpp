/*
 * Carries MIDI data between memory, files and the command-line converters, and builds the score
 * that the export tests write out. The CSV conversions and Export go through files of fixed names
 * in the folder HostPath resolves, so a call overwrites what the last one of its kind left there;
 * Import reads straight from memory. BuildExportDocument sets its instruments through
 * SetMidiInstrument, its notes through the staff-text helper and its lyrics through AddText.
 * NoteList goes the other way and turns a staff into text a test can compare.
 */
#include "tests/brivane/midi/MidiSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "briiomid.h"
#include "briioelt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "toolbox/files/Files.h"
#include "britext.h"
#include "host/files.h"
#include "host/headless/headless.h"
#include "host/midi.h"
#include "midiout.h"
#include "scletemp.h"
#include "sinstrum.h"
#include "tests/support/Tools.h"
#include "soundsettings.h"
#include "tests/support/StaffText.h"
#include "tests/support/TempFolder.h"
#include "toolbox/memory/Memory.h"

namespace miditest {
namespace {

std::string HostPath(const char* name) {
    std::string host;
    OrvoHostPathInFolder(name, &host);
    return host;
}

// A path that cannot be opened is passed over in silence; the tool run on it afterwards then fails
// or finds an older file.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string Run(const std::string& command) { return testsupport::RunTool(command); }

// Appends the text first and then sets its times in place. The new record is the last of the list,
// a header followed by the string and its zero byte, so it is found by counting back from the end:
// for "Hel" that is 4 bytes plus the header.
void AddText(PorteeHandle staff, const char* text, int32_t start, int32_t end) {
    ASSERT_GE(AppendTextObject(staff, text), 0);
    Handle list = (**staff).texts;
    const Size at = GetHandleSize(list) - static_cast<Size>(std::strlen(text) + 1 + sizeof(TextObject));
    TextObject header;
    // The header is copied out and back rather than used through a pointer, since strings of odd
    // length before it can leave it unaligned.
    std::memcpy(&header, *list + at, sizeof header);
    header.start = start;
    header.end = end;
    std::memcpy(*list + at, &header, sizeof header);
}

}  // namespace

bool HasTool(const char* name) { return testsupport::HasTool(name); }

std::string MidiCsv(const Bytes& file) {
    const std::string path = HostPath("csv-in.mid");
    WriteBytes(path, file);
    return Run("midicsv '" + path + "' 2>/dev/null");
}

Bytes CsvMidi(const std::string& csv) {
    const std::string in = HostPath("fixture.csv"), out = HostPath("fixture.mid");
    FILE* f = std::fopen(in.c_str(), "w");
    if (!f) return {};
    std::fputs(csv.c_str(), f);
    std::fclose(f);
    // Removing the old output first keeps a failed run from handing back the file of an earlier
    // call.
    std::remove(out.c_str());
    if (std::system(("csvmidi '" + in + "' '" + out + "' 2>/dev/null").c_str()) != 0) return {};
    return testsupport::ReadFile(out);
}

Bytes Export(Document* doc, int16_t kind, bool* ok) {
    // As in CsvMidi, a file left by an earlier export must not pass for the result of this one.
    std::remove(HostPath("out.mid").c_str());
    const bool written = ExportMidiFile(doc, "out.mid", kind);
    if (ok) *ok = written;
    return testsupport::ReadFile(HostPath("out.mid"));
}

// The document comes back even when reading fails, so the caller has to dispose of it in both
// cases.
Document* Import(const Bytes& file, bool* ok) {
    Document* doc = scorefiletest::NewDocument();
    bool read = OpenDataMemory(file.data(), file.size()) && ReadMidiFile(doc);
    CloseDataFile();
    if (ok) *ok = read;
    return doc;
}

// Adds instruments until number n exists; the assertion inside the loop leaves the function when
// one cannot be made, which also keeps the loop from running for ever. The controller switches are
// cleared, so a caller that wants volume or pan sets them after this call.
void SetMidiInstrument(PartHandle part, int16_t n, int16_t channel, int16_t program) {
    while (!GetAllocatedInstrument(part, n)) ASSERT_GE(NewInstrument(part), 0);
    Instrument* in = GetAllocatedInstrument(part, n);
    in->outputKind = kOutputMidi1;
    in->soundIdFlag = 0;
    in->drum = 0;
    in->channel = channel;
    in->program = program;
    in->volumeOn = in->panOn = in->reverbOn = in->chorusOn = 0;
    in->bankFlag = 0;
    in->velocityScale = 127;
    in->velocityOffset = 0;
    in->transpose = 0;
}

Document* BuildExportDocument() {
    for (int16_t i = 0; i < 3; i++) SetConfiguredDeviceName(kDeviceMidiOut1 + i, host::MidiPortName(i));
    InvalidateMidiCache();
    Document* doc = scorefiletest::NewDocument();
    std::snprintf(doc->title, sizeof doc->title, "Song");
    std::snprintf(doc->author, sizeof doc->author, "Me");
    PartHandle part = doc->currentPart;
    // This reference points into the part's block, so it serves only for the two fields below;
    // after the calls that follow, the part is reached through its handle again.
    Part& p = **part;
    p.tempo = 120;
    p.usedMeasures = 2;
    SetPartKey(part, 2);
    SetMidiInstrument(part, 0, 0, 5);
    Instrument* melody = GetAllocatedInstrument(part, 0);
    melody->volumeOn = 1;
    melody->volume = 100;
    melody->panOn = 1;
    melody->pan = 32;
    melody->reverbOn = 1;
    melody->reverb = 40;
    melody->chorusOn = 1;
    melody->chorus = 20;
    SetMidiInstrument(part, 1, 1, 33);
    SetInstrumentName(part, 0, "Lead");
    SetInstrumentName(part, 1, "Bass");
    PorteeHandle treble = (**part).staves[0];
    PorteeHandle bass = (**part).staves[1];
    std::snprintf((**treble).name, sizeof (**treble).name, "Melody");
    std::snprintf((**bass).name, sizeof (**bass).name, "Low");
    (**treble).instrument = 0;
    (**bass).instrument = 1;
    // Each measure adds up to 384: here 96, then D4 and F4 together for 96, then 192. The "+" ties
    // a note to the next one as a chord, so only the last member's length counts.
    testsupport::SetStaff(treble, "C4/96 D4/96+ F4/96 E4/192@100 | C4/384%50");
    testsupport::SetStaff(bass, "D3/384 | A2/192 r/192");
    PorteeHandle silent = NewPorteeOfKind(part, kPorteeTreble);
    (**silent).instrument = 1;
    testsupport::SetStaff(silent, "r/384 | r/384");
    ShowTempoPortee(doc, true);
    PorteeHandle tempo = nullptr;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if ((**(**part).staves[i]).kind == kPorteeTempo) tempo = (**part).staves[i];
    EXPECT_NE(tempo, nullptr);
    if (tempo) {
        // From 384, the start of the second measure, the tempo is half of the part's 120.
        NoteEvent step;
        InitNoteEvent(&step, TempoPercentToStep(50), 48);
        MergeNoteAtTime(tempo, &step, 384);
    }
    PorteeHandle lyrics = NewPorteeOfKind(part, kPorteeText);
    (**lyrics).playOn = 1;
    // The end times are inclusive: each text stops one unit before the next begins, and the last
    // ends at 767, the final unit of two measures.
    AddText(lyrics, "Hel", 0, 95);
    AddText(lyrics, "lo\r", 96, 383);
    AddText(lyrics, "world", 384, 767);
    return doc;
}

std::string NoteList(PorteeHandle staff, bool full) {
    std::string out;
    int32_t time = 0;
    const auto* events = reinterpret_cast<const NoteEvent*>(*(**staff).events);
    for (int16_t i = 0; i < (**staff).eventCount; i++) {
        const NoteEvent& e = events[i];
        if (e.pitch >= 0) {
            if (!out.empty()) out += ' ';
            out += std::to_string(e.pitch) + "@" + std::to_string(time) + "/" + std::to_string(e.duration);
            if (full) out += " v" + std::to_string(e.velocity) + " l" + std::to_string(e.legato);
        }
        // A linked event shares its start with the next one, so time moves on only at the last
        // member of a chord. C4+ E4+ G4 of 96 and then D4 of 288 give 60@0/96 64@0/96 67@0/96
        // 62@96/288. Rests add no text but still move the time.
        if (!(e.flags & kEventChordLink)) time += e.duration;
    }
    return out;
}

// The first staff of that name wins; null when there is none.
PorteeHandle FindStaffNamed(PartHandle part, const char* name) {
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (std::strcmp((**(**part).staves[i]).name, name) == 0) return (**part).staves[i];
    return nullptr;
}

}  // namespace miditest
