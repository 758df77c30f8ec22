// The CMF writer's header and music, checked byte by byte and by an independent MIDI reader on the
// extracted track; the reader on files put together here, damaged ones among them; the round trip;
// and the FM patch table's lookup, with the table the build makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "adlibpatch.h"
#include "briiocmf.h"
#include "briioelt.h"
#include "briiomid.h"
#include "bripobj.h"
#include "readers.h"
#include "score.h"
#include "sinstrum.h"
#include "tests/brivane/cmf/CmfBuilder.h"
#include "tests/brivane/midi/MidiSupport.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/StaffText.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"

namespace {

using cmftest::Bytes;
using cmftest::CmfBuilder;

// Reads a little-endian word, low byte first, as the CMF header stores its numbers. The at() calls
// throw on an offset past the end, so a file that is too short fails the test instead of reading
// stray memory.
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }

// Stops at the terminating zero or at the end of the data, whichever comes first, so an
// unterminated text or an offset past the end gives a short or empty string.
std::string CString(const Bytes& b, size_t at) {
    std::string s;
    while (at < b.size() && b[at]) s += static_cast<char>(b[at++]);
    return s;
}

// Slot n's FM patch: n x 16 + i in bytes 0-15, 0x50 + n in byte 16, 0x60 + n in byte 17.
void MarkPatch(PartHandle part, int16_t n) {
    // The bytes differ between the slots used here, so a record taken from the wrong slot shows up
    // by value: slot 2 holds 32 to 47, then 0x52 and 0x62.
    Instrument* in = GetAllocatedInstrument(part, n);
    // A failed ASSERT returns from this helper but not from the test that called it, which carries
    // on with the slot unmarked.
    ASSERT_NE(in, nullptr);
    for (int i = 0; i < 16; i++) in->adlibPatch[i] = static_cast<uint8_t>(n * 16 + i);
    in->adlibPatch[16] = static_cast<uint8_t>(0x50 + n);
    in->adlibPatch[17] = static_cast<uint8_t>(0x60 + n);
}

// Finds a staff by what it plays, since the tests don't rely on where the reader puts a channel.
// Staves without events are passed over even if their instrument is on the channel. The first
// match wins, and the result is null when there is none, so callers assert on it before
// dereferencing.
PorteeHandle StaffOnChannel(PartHandle part, int16_t channel) {
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        const Instrument* in = GetAllocatedInstrument(part, (**(**part).staves[i]).instrument);
        if (in && in->channel == channel && (**(**part).staves[i]).eventCount > 0) return (**part).staves[i];
    }
    return nullptr;
}

class CmfFileTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the documents are disposed of while the
    // environment still exists.
    void TearDown() override {
        for (Document* doc : docs) scorefiletest::DisposeDocument(doc);
    }
    // Hands the document to TearDown, which disposes of each entry in docs. A document must
    // therefore be kept once and not disposed of by the test itself.
    Document* Keep(Document* doc) {
        docs.push_back(doc);
        return doc;
    }
    // Success needs the open, the write and the close. The close stands first in its condition so
    // that it runs even after a failed write. The bytes come back either way, which lets a test
    // look at what a refused write left behind. The path is joined without a slash, so the
    // folder's path has to end in one.
    Bytes Write(Document* doc, bool* ok) {
        *ok = OpenDataFile("out.cmf", "wb") && WriteCmfFile(doc);
        *ok = CloseDataFile() && *ok;
        return testsupport::ReadFile(env.folder().path() + "out.cmf");
    }
    // Reads straight from the caller's bytes, which may be a temporary, and closes the data file
    // before they go away. The document is kept and returned even when the read fails.
    Document* Read(const Bytes& file, bool* ok) {
        Document* doc = Keep(scorefiletest::NewDocument());
        *ok = OpenDataMemory(file.data(), file.size()) && ReadCmfFile(doc);
        CloseDataFile();
        return doc;
    }
    // A one-part document of `staves` staves, a note on the first, at the tempo.
    Document* Plain(int16_t tempo, int16_t staves) {
        // A new document already has two staves, so a smaller count for `staves` changes nothing.
        // All the staves, old and new, are then put on instrument slot 0.
        Document* doc = Keep(scorefiletest::NewDocument());
        PartHandle part = doc->currentPart;
        (**part).tempo = tempo;
        miditest::SetMidiInstrument(part, 0, 0, 0);
        while ((**part).staffCount < staves) NewPorteeOfKind(part, kPorteeTreble);
        for (int16_t i = 0; i < (**part).staffCount; i++) (**(**part).staves[i]).instrument = 0;
        testsupport::SetStaff((**part).staves[0], "C4/96");
        return doc;
    }
    scorefiletest::Environment env;
    testsupport::ScopedAlertRecorder alerts;
    std::vector<Document*> docs;
};

TEST_F(CmfFileTest, HeaderHoldsTimingTextsAndChannels) {
    Keep(miditest::BuildExportDocument());  // the MIDI ports the writer plays through
    // The clock runs at 96 ticks a second, so a quarter is 96 x 60 / tempo, rounded down: 48 at
    // 120, 57 at 100 (from 57.6), 96 at 60. At 6000 the division gives 0, which is raised to 1.
    // Texts start at 40, each with its zero, and an empty one takes no room: "T" at 40, "Sub" at
    // 42, "Me" at 46. The subtitle goes out as the composer and the author as the remarks, with a
    // default text when there is no author.
    struct Case {
        int16_t tempo, staves;
        const char *title, *subtitle, *author;
        uint16_t ticks, titleAt, composerAt, remarksAt;
        const char* remarks;
        int usedChannels;
        bool warned;
    } cases[] = {
        {120, 3, "", "", "", 48, 0, 0, 40, "Made with Brivane", 3, false},
        {100, 2, "T", "Sub", "Me", 57, 40, 42, 46, "Me", 2, false},
        {60, 20, "", "Sub", "", 96, 0, 40, 44, "Made with Brivane", 16, true},
        // Tempi beyond 5760 quarters a minute still give a tick a quarter.
        {6000, 2, "", "", "", 1, 0, 0, 40, "Made with Brivane", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempo);
        // The recorder lasts for the whole test, so the warning of the twenty-staff case would
        // otherwise be counted against the case after it.
        alerts.clear();
        Document* doc = Plain(c.tempo, c.staves);
        std::strcpy(doc->title, c.title);
        std::strcpy(doc->subtitle, c.subtitle);
        std::strcpy(doc->author, c.author);
        bool ok = false;
        const Bytes file = Write(doc, &ok);
        ASSERT_TRUE(ok);
        // The header is read through iterators and plain indexing below, neither of which checks
        // bounds.
        ASSERT_GT(file.size(), 40u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 6), std::string("CTMF\x01\x01"));
        EXPECT_EQ(U16(file, 10), c.ticks);
        EXPECT_EQ(U16(file, 12), 96);
        EXPECT_EQ(U16(file, 14), c.titleAt);
        EXPECT_EQ(U16(file, 16), c.composerAt);
        EXPECT_EQ(U16(file, 18), c.remarksAt);
        // An offset of 0 means that the text is absent, so there is nothing to follow.
        if (c.titleAt) {
            EXPECT_EQ(CString(file, c.titleAt), c.title);
        }
        if (c.composerAt) {
            EXPECT_EQ(CString(file, c.composerAt), c.subtitle);
        }
        EXPECT_EQ(CString(file, c.remarksAt), c.remarks);
        // Bytes 20 to 35 flag the channels in use, one per staff here although the staves share
        // one instrument. Twenty staves fill all sixteen flags and bring the warning, but the file
        // is still written.
        for (int i = 0; i < 16; i++) EXPECT_EQ(file[20 + i], i < c.usedChannels ? 1 : 0) << i;
        EXPECT_EQ(U16(file, 38), 0);
        EXPECT_EQ(alerts.messages(), c.warned ? std::vector<std::string>{"t89"} : std::vector<std::string>{});
        // The table follows the texts, the music the table, and the music ends its track.
        EXPECT_EQ(U16(file, 6), c.remarksAt + std::strlen(c.remarks) + 1);
        // An instrument record takes 16 bytes, and the word at 36 counts the records.
        EXPECT_EQ(U16(file, 8), U16(file, 6) + 16 * U16(file, 36));
        EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{0x00, 0xFF, 0x2F, 0x00}));
    }
}

TEST_F(CmfFileTest, InstrumentRecordsFollowTheSlotsInOrder) {
    Keep(miditest::BuildExportDocument());
    Document* doc = Plain(120, 2);
    PartHandle part = doc->currentPart;
    miditest::SetMidiInstrument(part, 5, 2, 7);
    // Leaves gaps in the slots, so the test can tell a record's place in the table from its slot
    // number: slots 0, 2 and 5 must become records 0, 1 and 2.
    for (int16_t n : {1, 3, 4}) DeleteInstrument(part, n);
    for (int16_t n : {0, 2, 5}) MarkPatch(part, n);
    bool ok = false;
    const Bytes file = Write(doc, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(U16(file, 36), 3);
    const size_t table = U16(file, 6);
    int record = 0;
    for (int n : {0, 2, 5}) {
        Bytes expected;
        // A record is patch bytes 0 to 10, then patch byte 16, then four zeros. For slot 2 that is
        // 32 to 42, 0x52 and the zeros. Patch bytes 11 to 15 and 17 have no place in it.
        for (int i = 0; i < 11; i++) expected.push_back(static_cast<uint8_t>(n * 16 + i));
        expected.push_back(static_cast<uint8_t>(0x50 + n));
        expected.insert(expected.end(), 4, 0);
        const auto at = file.begin() + static_cast<long>(table + 16 * record++);
        EXPECT_EQ(Bytes(at, at + 16), expected) << n;
    }
}

TEST_F(CmfFileTest, MoreThanSixteenInstrumentsAreWrittenWithAWarning) {
    Keep(miditest::BuildExportDocument());
    Document* doc = Plain(120, 2);
    // Slot 16 is the seventeenth. The warning doesn't cut the table down: the count is 17 and the
    // write succeeds.
    miditest::SetMidiInstrument(doc->currentPart, 16, 1, 1);
    bool ok = false;
    const Bytes file = Write(doc, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(U16(file, 36), 17);
    EXPECT_EQ(alerts.messages(), std::vector<std::string>{"t90"});
}

TEST_F(CmfFileTest, APartThatSendsNothingWritesNoMusic) {
    Keep(miditest::BuildExportDocument());
    Document* doc = Plain(120, 2);
    PartHandle part = doc->currentPart;
    while ((**part).staffCount > 0) DeletePortee(part, 0);
    bool ok = true;
    const Bytes file = Write(doc, &ok);
    EXPECT_FALSE(ok);
    // The music offset equals the file's length, so the header, texts and table were written and
    // not one byte of music followed.
    EXPECT_EQ(file.size(), U16(file, 8));
}

// The music block wrapped as a format 0 MIDI file is what midicsv reads as the track.
TEST_F(CmfFileTest, TheMusicIsATrackAnIndependentReaderReads) {
    if (!miditest::HasTool("midicsv")) GTEST_SKIP() << "midicsv is not installed (Debian package midicsv)";
    Document* doc = Keep(miditest::BuildExportDocument());
    bool ok = false;
    const Bytes file = Write(doc, &ok);
    ASSERT_TRUE(ok);
    // The header gives no length for the music, so the track is taken to run from its offset to
    // the end of the file.
    const size_t music = U16(file, 8);
    const auto length = static_cast<uint32_t>(file.size() - music);
    // MIDI numbers are big-endian, unlike those of the CMF header. The fields are a header length
    // of 6, format 0, one track and the ticks a quarter. Just the low byte of the ticks is filled
    // in, which is enough for the 48 of this document.
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, static_cast<uint8_t>(U16(file, 10)), 'M', 'T', 'r', 'k',
                  static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                  static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    midi.insert(midi.end(), file.begin() + static_cast<long>(music), file.end());
    const std::string csv = miditest::MidiCsv(midi);
    ASSERT_NE(csv.find("Header, 0, 1, 48"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Program_c, 0, 5"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Program_c, 1, 33"), std::string::npos) << csv;
    EXPECT_NE(csv.find("End_track"), std::string::npos) << csv;
    // Five melody notes and two bass notes sound; the rest are note-offs.
    int sounding = 0;
    for (size_t at = csv.find("Note_on_c"); at != std::string::npos; at = csv.find("Note_on_c", at + 1)) {
        const size_t end = csv.find('\n', at);
        // A note-on at velocity 0 is a note-off, and its line ends in ", 0". In "Note_on_c, 0, 60,
        // 0", 19 characters long, the last ", 0" is at 16, which is 19 - 3, so the line isn't
        // counted. At velocity 100 the last match is the channel's, further left, and the line
        // counts.
        sounding += csv.substr(at, end - at).rfind(", 0") != end - at - 3;
    }
    EXPECT_EQ(sounding, 7) << csv;
}

TEST_F(CmfFileTest, RoundTripKeepsNotesTempoInstrumentsAndPatches) {
    Document* doc = Keep(miditest::BuildExportDocument());
    PartHandle part = doc->currentPart;
    // Programs 1 and 0 pick each other's records of the table.
    GetAllocatedInstrument(part, 0)->program = 1;
    // With the programs crossed, the reader must look records up by program and not by slot. The
    // melody, in slot 0 with program 1, comes back with the patch marked for slot 1, and the bass
    // with that of slot 0.
    GetAllocatedInstrument(part, 1)->program = 0;
    MarkPatch(part, 0);
    MarkPatch(part, 1);
    std::strcpy(doc->subtitle, "Second line");
    bool ok = false;
    // The write finishes before the read begins, and both report through the same flag, so what is
    // asserted next is the read's result.
    Document* back = Read(Write(doc, &ok), &ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(back->title, "Song");
    EXPECT_STREQ(back->subtitle, "Second line");
    EXPECT_STREQ(back->author, "Me");
    PartHandle read = back->currentPart;
    // The tempo isn't stored as such but worked out from the ticks: 96 x 60 / 48 is exactly 120.
    EXPECT_EQ((**read).tempo, 120);
    PorteeHandle melody = StaffOnChannel(read, 0), bass = StaffOnChannel(read, 1);
    ASSERT_NE(melody, nullptr);
    ASSERT_NE(bass, nullptr);
    EXPECT_EQ(miditest::NoteList(melody), "60@0/96 62@96/96 65@96/96 64@192/192 60@384/192");
    EXPECT_EQ(miditest::NoteList(bass), "50@0/384 45@384/192");
    const Instrument* m = GetAllocatedInstrument(read, (**melody).instrument);
    const Instrument* b = GetAllocatedInstrument(read, (**bass).instrument);
    EXPECT_EQ(m->program, 1);
    EXPECT_EQ(b->program, 0);
    // Compares just the patch bytes that a record carries, 0 to 10 here and 16 below. The others
    // can't survive the trip.
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(m->adlibPatch[i], 16 + i);
        EXPECT_EQ(b->adlibPatch[i], i);
    }
    EXPECT_EQ(m->adlibPatch[16], 0x51);
    EXPECT_EQ(b->adlibPatch[16], 0x50);
    EXPECT_EQ(m->outputKind, kOutputFm);
    EXPECT_EQ(back->partCount, 1);

    // At 100 the file holds 57 ticks a quarter, which read back as 96 x 60 / 57.
    (**part).tempo = 100;
    // The tempo comes back as 101 because 57.6 was cut to 57 on writing: 5760 / 57 is 101.05, cut
    // again to 101.
    Document* slower = Read(Write(doc, &ok), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ((**slower->currentPart).tempo, 101);
}

TEST_F(CmfFileTest, EachInstrumentTakesTheRecordOfItsProgramOrTheFirst) {
    CmfBuilder b;
    b.addInstruments(3);
    b.music = cmftest::SmallMusic();  // program 1 on channel 0, program 5 on channel 1
    bool ok = false;
    Document* doc = Read(b.build(), &ok);
    ASSERT_TRUE(ok);
    PartHandle part = doc->currentPart;
    PorteeHandle first = StaffOnChannel(part, 0), second = StaffOnChannel(part, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The file counts 48 ticks a quarter and the score 96, so the reader doubles the times: a note
    // of 0x30 ticks becomes 96 long.
    EXPECT_EQ(miditest::NoteList(first), "60@0/96 64@96/96");
    const Instrument* a = GetAllocatedInstrument(part, (**first).instrument);
    const Instrument* c = GetAllocatedInstrument(part, (**second).instrument);
    // Program 1 takes record 1, whose first byte is 16 and whose byte 11, 0x41, lands in patch
    // byte 16. Program 5 is beyond the three records, so that instrument falls back on record 0,
    // with 0 and 0x40.
    EXPECT_EQ(a->adlibPatch[0], 16);
    EXPECT_EQ(a->adlibPatch[16], 0x41);
    EXPECT_EQ(c->adlibPatch[0], 0);
    EXPECT_EQ(c->adlibPatch[16], 0x40);
}

TEST_F(CmfFileTest, DamagedFilesAreRefusedAndTheScoreIsUntouched) {
    // Starts each case from the same good file and applies one change, so that a refusal can be
    // put down to that change alone.
    auto with = [](auto change) {
        CmfBuilder b;
        b.addInstruments(2);
        b.title = "Title";
        b.music = cmftest::SmallMusic();
        change(b);
        return b.build();
    };
    const Bytes good = with([](CmfBuilder&) {});
    Bytes notCmf = good;
    notCmf[3] = 'X';
    const std::string damaged = "Format CMF : fichier endommage";
    const std::string version = "Format CMF : Mauvaise version";
    // A file without the CTMF tag is turned down silently, as it may belong to another reader.
    // Once the tag matches, a fault is reported. A count of 200 asks for 3200 bytes of table, far
    // more than the file has. In the last case 0x40 follows the delta time with no running status
    // to belong to, and the message is the MIDI track reader's, which the CMF music goes through.
    const struct Case {
        const char* what;
        Bytes file;
        std::string message;  // "" for none
    } refused[] = {
        {"another format", notCmf, ""},
        {"version 00 01", with([](CmfBuilder& b) { b.version[0] = 0; }), version},
        {"version 0A 01", with([](CmfBuilder& b) { b.version[0] = 0x0A; }), version},
        {"header cut short", Bytes(good.begin(), good.begin() + 30), damaged},
        {"no ticks a quarter", with([](CmfBuilder& b) { b.ticksPerQuarter = 0; }), damaged},
        {"table past the end", with([](CmfBuilder& b) { b.count = 200; }), damaged},
        {"table offset past the end", with([](CmfBuilder& b) { b.instrumentsAt = 0xFFF0; }), damaged},
        {"music offset past the end", with([](CmfBuilder& b) { b.musicAt = 0xFFF0; }), damaged},
        {"data byte without a status", with([](CmfBuilder& b) { b.music = {0x00, 0x40, 0x40}; }),
         "Chargement .MID: ReadTrack : Bad Car '40'"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        // The document gets a note and a title of its own before the read, so that a reader which
        // changed the score before finding the damage would be caught. This is why the file is
        // opened here and not through Read.
        Document* doc = Keep(scorefiletest::NewDocument());
        PartHandle part = doc->currentPart;
        testsupport::SetStaff((**part).staves[0], "C4/96");
        std::strcpy(doc->title, "Mine");
        ASSERT_TRUE(OpenDataMemory(c.file.data(), c.file.size()));
        EXPECT_FALSE(ReadCmfFile(doc));
        CloseDataFile();
        EXPECT_EQ(alerts.messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        // The same handle as before: the score's part has been neither replaced nor added to.
        EXPECT_EQ(doc->currentPart, part);
        EXPECT_EQ(doc->partCount, 1);
        EXPECT_EQ((**part).staffCount, 2);
        EXPECT_EQ(miditest::NoteList((**part).staves[0]), "60@0/96");
        EXPECT_STREQ(doc->title, "Mine");
    }

    // Faults that cost no more than a text, a patch or the end of the track are let through.
    // Dropping the last 8 bytes cuts the file just after the last note-on, and that note still
    // counts. A title at size - 2 starts on the 0x2F of the end of track, which is '/', and runs
    // through the '!' put in the last byte to the end of the file.
    const struct Accepted {
        const char* what;
        Bytes file;
        const char* title;
        int notes;
    } accepted[] = {
        {"no instruments", with([](CmfBuilder& b) { b.instruments.clear(); }), "Title", 4},
        {"no music", with([](CmfBuilder& b) { b.music.clear(); }), "Title", 0},
        {"music cut inside a note", Bytes(good.begin(), good.end() - 8), "Title", 4},
        {"title past the end", [&] {
             Bytes f = good;
             f[14] = 0xF0;
             f[15] = 0xFF;
             return f;
         }(), "", 4},
        {"title to the end without a zero", [&] {
             Bytes f = good;
             f[14] = static_cast<uint8_t>(f.size() - 2);
             f[15] = static_cast<uint8_t>((f.size() - 2) >> 8);
             f.back() = '!';
             return f;
         }(), "/!", 4},
    };
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        Document* doc = Read(c.file, &ok);
        EXPECT_TRUE(ok);
        EXPECT_STREQ(doc->title, c.title);
        int notes = 0;
        PartHandle part = doc->currentPart;
        for (int16_t i = 0; i < (**part).staffCount; i++)
            for (char at : miditest::NoteList((**part).staves[i])) notes += at == '@';
        EXPECT_EQ(notes, c.notes);
        EXPECT_GE((**part).staffCount, 1);
    }
}

TEST_F(CmfFileTest, TheTableOfReadersKnowsCmfFiles) {
    // A bare 40-byte header with no instruments and no music is enough to be recognised, and the
    // .txt name shows that the contents decide.
    const Bytes file = CmfBuilder{}.build();
    EXPECT_EQ(DetectDocumentKind(file.data(), file.size(), "x.txt"), kDocumentCmf);
    ASSERT_TRUE(OpenDataMemory(file.data(), file.size()));
    EXPECT_TRUE(IsCmfFile());
    // The check must leave the position at the start, since the reader that follows begins with
    // the same header.
    EXPECT_EQ(TellFile(), 0);
    CloseDataFile();
}

// --- The FM patch table ---

Bytes Table(std::initializer_list<uint16_t> keys) {
    Bytes t;
    uint8_t n = 0;
    for (uint16_t key : keys) {
        // Parentheses, not braces: a full record with the record's index as filler. The key then
        // overwrites the first two bytes, high byte first, the opposite order to the CMF header.
        Bytes r(kAdlibRecordSize, n++);
        r[0] = static_cast<uint8_t>(key >> 8);
        r[1] = static_cast<uint8_t>(key);
        t.insert(t.end(), r.begin(), r.end());
    }
    return t;
}

// The drum case looks for 0x8400. The one drum record, 0x9000, is above it, so the choice falls to
// the melodic 0x1800. When all the keys are above the wanted one, record 0 is the fallback, and -1
// is kept for a table without a single whole record.
TEST(AdlibPatchTable, TheNearestKeyNotAboveTheWantedOneIsChosen) {
    const struct Case {
        const char* what;
        Bytes table;
        uint16_t wanted;
        int32_t chosen;
    } cases[] = {
        {"greatest below", Table({0x1800, 0x1803}), 0x1805, 1},
        {"exact, first of equals", Table({0x1800, 0x1805, 0x1803, 0x1805}), 0x1805, 1},
        {"drum below every drum record", Table({0x0000, 0x1800, 0x9000}), 0xA400 - 0x2000, 1},
        {"every key above", Table({0x0500, 0x0600}), 0x0100, 0},
        {"empty", Bytes{}, 0x0100, -1},
        {"a record cut short is not one", Bytes(10, 0), 0x0100, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindNearestAdlibRecord(c.table.data(), c.table.size(), c.wanted), c.chosen) << c.what;
}

TEST(AdlibPatchTable, SoundKeysAndRecordFields) {
    Instrument in{};
    SetInstrumentDefaults(&in, 0);
    in.program = 24;
    in.bankFlag = 1;
    in.bank = 5;
    // The program is the high byte and the bank the low one: 24 is 0x18, giving 0x1805. With the
    // flag off the bank counts as 0, though the field still holds 5.
    EXPECT_EQ(AdlibSoundKey(&in), 0x1805);
    in.bankFlag = 0;
    EXPECT_EQ(AdlibSoundKey(&in), 0x1800);
    in.drum = 1;
    in.drumNote = 38;
    in.program = 8;
    // A drum sets the top bit, which sorts it above the melodic keys, then puts its note in the
    // high byte and the program in the low one: note 38 is 0x26, so the key is 0xA608.
    EXPECT_EQ(AdlibSoundKey(&in), 0x8000 | 38 << 8 | 8);

    uint8_t record[kAdlibRecordSize];
    // Each byte holds 100 plus its position, so the values checked below tell where a field was
    // read from: 102 is byte 2, and the sixteen patch bytes start at byte 8.
    for (int i = 0; i < kAdlibRecordSize; i++) record[i] = static_cast<uint8_t>(100 + i);
    ApplyAdlibRecord(record, &in);
    EXPECT_EQ(in.adlibPatch[17], 102);
    EXPECT_EQ(in.velocityOffset, 103);
    EXPECT_EQ(in.velocityScale, 104);
    EXPECT_EQ(in.adlibPatch[16], 105);
    for (int i = 0; i < 16; i++) EXPECT_EQ(in.adlibPatch[i], 108 + i);
}

// The table the build makes, in a Data folder: instruments the MIDI import makes take its patches.
TEST_F(CmfFileTest, TheBuiltTableGivesImportedInstrumentsTheirFamilysPatch) {
    const Bytes table = testsupport::ReadFile(ORVO_ADLIB_TABLE);
    ASSERT_FALSE(table.empty());
    ASSERT_EQ(table.size() % kAdlibRecordSize, 0u);
    env.folder().mkdir("Data");
    InitFolders();
    Instrument in{};
    SetInstrumentDefaults(&in, 0);
    in.program = 25;
    // Without the table the call fails and leaves the patch alone. The failure must not be
    // remembered either, as the same call has to succeed once the file is there.
    EXPECT_FALSE(SetNearestAdlibPatch(&in));  // no table in the folder yet
    EXPECT_EQ(in.adlibPatch[0], 0);
    env.folder().write("Data/ADLIBGM.DAT", table);
    ASSERT_TRUE(SetNearestAdlibPatch(&in));
    // Program 25 has no record of its own here, so the nearest key below it, that of program 24,
    // supplies the patch.
    const int32_t guitar = FindNearestAdlibRecord(table.data(), table.size(), 24 << 8);
    ASSERT_GE(guitar, 0);
    const uint8_t* r = table.data() + guitar * kAdlibRecordSize;
    // The search may return a lower key than the one asked for, so this makes sure that the table
    // really holds program 24.
    EXPECT_EQ((r[0] << 8 | r[1]), 24 << 8);
    EXPECT_EQ(0, std::memcmp(in.adlibPatch, r + kAdlibPatchAt, 16));
    EXPECT_EQ(in.velocityScale, 127);  // the built table plays notes as played

    // A MIDI file's program 25 on channel 0.
    const Bytes track = {0x00, 0xC0, 25, 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                  static_cast<uint8_t>(track.size())};
    midi.insert(midi.end(), track.begin(), track.end());
    bool ok = false;
    Document* doc = Keep(miditest::Import(midi, &ok));
    ASSERT_TRUE(ok);
    PorteeHandle staff = StaffOnChannel(doc->currentPart, 0);
    ASSERT_NE(staff, nullptr);
    const Instrument* made = GetAllocatedInstrument(doc->currentPart, (**staff).instrument);
    // The imported instrument has the same patch as the one looked up directly, so the import goes
    // by the nearest record too.
    EXPECT_EQ(0, std::memcmp(made->adlibPatch, r + kAdlibPatchAt, 16));
}

}  // namespace
