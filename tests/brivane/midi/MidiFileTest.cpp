// The MIDI writer checked with an independent reader (midicsv), the reader fed files that an
// independent writer (csvmidi) made from CSV text or that were put together byte by byte, and the
// round trip between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "briiomid.h"
#include "briioelt.h"
#include "sequencer.h"
#include "bripobj.h"
#include "readers.h"
#include "score.h"
#include "sinstrum.h"
#include "tests/brivane/midi/MidiSupport.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"

namespace {

using miditest::Bytes;

// Reads a reference file from the folder the build passes as MIDI_EXPECTED and returns its bytes
// unchanged. Callers compare whole strings, so line ends and the final newline in the reference
// count too.
std::string Expected(const char* name) {
    Bytes bytes = testsupport::ReadFile(std::string(MIDI_EXPECTED) + "/" + name);
    return std::string(bytes.begin(), bytes.end());
}

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body; inside a helper it would leave the helper and the test would run on. Both tools are asked
// for even where a test uses one of them, since they come in the same package.
#define REQUIRE_MIDICSV()                                                        \
    if (!miditest::HasTool("midicsv") || !miditest::HasTool("csvmidi"))          \
    GTEST_SKIP() << "midicsv is not installed (Debian package midicsv)"

// Holds what the tests share: the environment, the recorded alerts and the documents to dispose
// of. Tests hand each document to Keep, directly or through Read, and then work with plain
// pointers.
class MidiFileTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the documents go while env and the alert recorder
    // still exist. It also runs after a failed ASSERT or a skip, so an early exit from a test
    // leaks no kept document.
    void TearDown() override {
        for (Document* doc : docs) scorefiletest::DisposeDocument(doc);
    }
    // Takes over the disposal of a document and returns the same pointer, so that the call can
    // wrap an expression. Hand over a document once: a second entry in docs would dispose of it
    // twice.
    Document* Keep(Document* doc) {
        docs.push_back(doc);
        return doc;
    }
    // The file csvmidi makes of a CSV body: header and one track per "track" text.
    Bytes Fixture(int format, int division, const std::vector<std::string>& tracks) {
        // The track count comes from the vector, so this header cannot disagree with the tracks.
        // With format 1, division 480 and two texts the line reads "0, 0, Header, 1, 2, 480".
        std::string csv = "0, 0, Header, " + std::to_string(format) + ", " + std::to_string(tracks.size()) + ", " +
                          std::to_string(division) + "\n";
        for (size_t i = 0; i < tracks.size(); i++) {
            const std::string n = std::to_string(i + 1);
            csv += n + ", 0, Start_track\n";
            std::string body = tracks[i];
            // Puts the track number in place of each "T,": in the second track "T, 480,
            // Note_off_c" becomes "2, 480, Note_off_c". The search knows nothing of quotes, so a
            // title or lyric in a body must not contain a capital T followed by a comma. The
            // inserted digits hold no "T,", so going on from the same position ends.
            for (size_t at = 0; (at = body.find("T,", at)) != std::string::npos;) body.replace(at, 2, n + ",");
            csv += body;
        }
        csv += "0, 0, End_of_file\n";
        Bytes file = miditest::CsvMidi(csv);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a
        // failure the empty file goes back to the test, with the CSV text in the message.
        EXPECT_FALSE(file.empty()) << csv;
        return file;
    }
    // Imports a file and checks the reported result against the expected one. The document is kept
    // before the check and in the failing case as well, so a refused file still has its document
    // disposed of in TearDown.
    Document* Read(const Bytes& file, bool expectOk = true) {
        bool ok = false;
        Document* doc = Keep(miditest::Import(file, &ok));
        EXPECT_EQ(ok, expectOk);
        return doc;
    }
    // Declared first, so it is built before the other members and destroyed after them.
    scorefiletest::Environment env;
    testsupport::ScopedAlertRecorder alerts;
    std::vector<Document*> docs;
};

// --- Export ---

TEST_F(MidiFileTest, VariableLengthQuantitiesHoldAtMostFourBytes) {
    // Each byte carries seven bits, and all but the last have the top bit set. 0x80 is 1 * 128 +
    // 0, hence 81 00; 0x200000 is 1 * 128 * 128 * 128, the first value to need four bytes;
    // 0x0FFFFFFF fills all 28 bits.
    const std::pair<int32_t, Bytes> cases[] = {
        {0, {0x00}},           {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},  {0x3FFF, {0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},  // the largest four bytes hold
        {-1, {0x00}},                           // an internal error
    };
    for (const auto& [value, bytes] : cases) {
        // Twice the four bytes a quantity may take, so a writer that runs to five still stays
        // inside the buffer and fails on the comparison instead.
        uint8_t buffer[8] = {};
        const int16_t n = WriteVarLen(value, buffer);
        EXPECT_EQ(Bytes(buffer, buffer + n), bytes) << value;
        OrvoReader r(buffer, static_cast<size_t>(n));
        // Starts at a value no case expects, so a reader that returns true without storing
        // anything fails, even for the cases that read back as 0.
        uint32_t back = 1;
        EXPECT_TRUE(ReadVarLen(r, &back));
        // What comes back is the value limited to the range four bytes hold: INT32_MAX returns as
        // 0x0FFFFFFF and -1 as 0.
        EXPECT_EQ(back, static_cast<uint32_t>(std::clamp(value, 0, 0x0FFFFFFF)));
    }
    // One alert for the whole table: -1 is reported, while cutting INT32_MAX down to the largest
    // quantity has to stay silent.
    EXPECT_EQ(alerts.alerts().size(), 1u);
}

TEST_F(MidiFileTest, ExportWritesEveryEventKindAsAnIndependentReaderSeesIt) {
    REQUIRE_MIDICSV();
    Document* doc = Keep(miditest::BuildExportDocument());
    // One document serves all three kinds in turn, so an export that changed the score would show
    // up as a difference in a later one.
    const std::pair<int16_t, const char*> cases[] = {{kMidiExportFormat0, "format0.csv"},
                                                     {kMidiExportFormat1, "format1.csv"},
                                                     {kMidiExportKaraoke, "karaoke.csv"}};
    for (const auto& [kind, expected] : cases) {
        bool ok = false;
        Bytes file = miditest::Export(doc, kind, &ok);
        EXPECT_TRUE(ok) << expected;
        // The whole listing is compared, so a moved tick, a changed order of events or an
        // additional event fails here.
        EXPECT_EQ(miditest::MidiCsv(file), Expected(expected)) << expected;
    }
    EXPECT_TRUE(alerts.texts().empty());
}

TEST_F(MidiFileTest, FormatTwoIsRefusedAndAWriteErrorIsNeverSuccess) {
    Document* doc = Keep(miditest::BuildExportDocument());
    // Starts as true so that the false checked below has to come from the export.
    bool ok = true;
    miditest::Export(doc, kMidiExportFormat2, &ok);
    EXPECT_FALSE(ok);
    // ASSERT, because the next line indexes the first alert.
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, "MIDI 2 format not yet done. Sorry.");
    // Without this the refusal of format 2 would satisfy the later check that the write error
    // raised an alert.
    alerts.clear();
    {
        // The 14 bytes of the MIDI header chunk would fit into 64, the whole score does not. The
        // inner block ends the limit before the checks that follow.
        testsupport::FileSizeLimit limit(64);
        EXPECT_FALSE(ExportMidiFile(doc, "full.mid", kMidiExportFormat1));
    }
    EXPECT_FALSE(alerts.alerts().empty());
    EXPECT_FALSE(FileExists("full.mid"));  // no short file under the name
}

// Each later section continues where the one before ended, its lyrics too; long texts keep a
// length every reader reads.
TEST_F(MidiFileTest, EveryPartInTurnKeepsLyricsWithTheirSection) {
    REQUIRE_MIDICSV();
    Document* doc = Keep(miditest::BuildExportDocument());
    PartHandle first = doc->currentPart;
    // The copy is not yet listed in the document; the lines below set its back pointer and enter
    // it by hand.
    PartHandle second = DuplicatePart(first, kPartAllComponents);
    ASSERT_NE(second, nullptr);
    (**second).document = doc;
    // The document's part block, rebuilt with the copy appended.
    DisposePtr(reinterpret_cast<Ptr>(doc->parts));
    // The block holds handles, not the parts themselves, so replacing it leaves both parts alive.
    // Its size, the two entries and partCount have to agree, since code that walks the parts has
    // nothing else to tell it where the block ends.
    doc->parts = reinterpret_cast<PartHandle*>(NewPtr(2 * sizeof(PartHandle)));
    doc->parts[0] = first;
    doc->parts[1] = second;
    doc->partCount = 2;
    (**first).playMode = kPlayModeAllParts;
    std::string longTitle(200, 'x');
    // snprintf stores at most one character less than the field holds and ends the text with a
    // zero. Of the 200 characters offered, 199 are expected in the file.
    std::snprintf(doc->subtitle, sizeof doc->subtitle, "%s", longTitle.c_str());
    bool ok = false;
    const std::string csv = miditest::MidiCsv(miditest::Export(doc, kMidiExportFormat1, &ok));
    EXPECT_TRUE(ok);
    // Format 1, seven tracks, 96 ticks to the quarter.
    EXPECT_NE(csv.find("0, 0, Header, 1, 7, 96"), std::string::npos) << csv;
    EXPECT_NE(csv.find("1, 0, Copyright_t, \"" + std::string(199, 'x') + "\""), std::string::npos);
    // The first section lasts 770 ticks (two measures and the steps that found the end).
    EXPECT_NE(csv.find("5, 770, Lyric_t, \"Hel\""), std::string::npos) << csv;
    // One 4/4 measure is 4 * 96 = 384 ticks, so the word expected a measure into the section lands
    // at 770 + 384 = 1154. A lyric track that restarted at zero would put it at 384.
    EXPECT_NE(csv.find("5, 1154, Lyric_t, \"world\""), std::string::npos) << csv;
    // The notes of the repeated section start at the same tick as its first lyric, so words and
    // melody stay together.
    EXPECT_NE(csv.find("6, 770, Note_on_c, 0, 60, 64"), std::string::npos) << csv;
}

TEST_F(MidiFileTest, ExportedFileRendersWhereASynthesizerIsInstalled) {
    if (!miditest::HasTool("timidity")) GTEST_SKIP() << "timidity is not installed";
    Document* doc = Keep(miditest::BuildExportDocument());
    Bytes file = miditest::Export(doc, kMidiExportFormat1);
    const std::string mid = env.folder().path() + "render.mid", wav = env.folder().path() + "render.wav";
    FILE* f = std::fopen(mid.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    // Closing flushes the buffered bytes; the synthesizer opens the file by name and would
    // otherwise find it incomplete.
    std::fclose(f);
    // Without the recommended sound font timidity's default configuration is missing; the free
    // patches serve then.
    FILE* patches = std::fopen("/etc/timidity/freepats.cfg", "r");
    const std::string config = patches ? "-c /etc/timidity/freepats.cfg " : "";
    if (patches) std::fclose(patches);
    const std::string log = env.folder().path() + "render.log";
    // The quotes keep a folder path with spaces in one argument. Both output streams go to the
    // log, which is read afterwards to tell a missing setup from a real failure.
    const int rc = std::system(("timidity " + config + "-Ow -o '" + wav + "' '" + mid + "' >'" + log + "' 2>&1").c_str());
    const Bytes said = testsupport::ReadFile(log);
    // Skips when the run failed and the log speaks of the configuration file. Any other failure
    // goes on to the check of rc and prints the log.
    if (rc != 0 && std::string(said.begin(), said.end()).find("configuration file") != std::string::npos)
        GTEST_SKIP() << "timidity has no instruments configured";
    EXPECT_EQ(rc, 0) << std::string(said.begin(), said.end());
    // A plain WAV header takes 44 bytes, so a larger file holds samples as well.
    EXPECT_GT(testsupport::ReadFile(wav).size(), 44u);
}

// --- Import ---

TEST_F(MidiFileTest, ImportMakesAStaffPerChannelAndProgramWithTheFileSignatures) {
    REQUIRE_MIDICSV();
    // Division 480 against 96 score ticks to the quarter means that five file ticks make one score
    // tick. The program change at 960 comes between notes on the same channel, which is what
    // splits them over two staves.
    Bytes file = Fixture(1, 480,
                         {"T, 0, Time_signature, 3, 3, 24, 8\n"
                          "T, 0, Key_signature, -3, \"major\"\n"
                          "T, 0, Copyright_t, \"Title\"\n"
                          "T, 0, Copyright_t, \"Sub\"\n"
                          "T, 0, Cue_point_t, \"cue\"\n"
                          "T, 0, Sequencer_specific, 3, 1, 2, 3\n"
                          "T, 0, End_track\n",
                          "T, 0, Title_t, \"Piano\"\n"
                          "T, 0, Control_c, 0, 7, 90\n"
                          "T, 0, Program_c, 0, 0\n"
                          "T, 0, Note_on_c, 0, 60, 100\n"
                          "T, 480, Note_off_c, 0, 60, 0\n"
                          "T, 480, Note_on_c, 0, 64, 80\n"
                          "T, 720, Note_on_c, 0, 64, 0\n"
                          "T, 960, Program_c, 0, 40\n"
                          "T, 960, Note_on_c, 0, 67, 90\n"
                          "T, 1920, Note_off_c, 0, 67, 0\n"
                          "T, 1920, Note_off_c, 0, 70, 0\n"
                          "T, 1920, Note_on_c, 0, 72, 90\n"
                          "T, 2400, End_track\n"});
    Document* doc = Read(file);
    EXPECT_EQ(doc->fileKind, kDocumentMidi1);
    PartHandle part = doc->currentPart;
    // The denominator is stored as a power of two: 3, 3 means three over 2 to the power 3, or 3/8.
    // A measure is then three eighths of 48 ticks, 144.
    EXPECT_EQ((**part).numerator, 3);
    EXPECT_EQ((**part).denominator, 8);
    EXPECT_EQ((**part).measureLength, 144);
    EXPECT_EQ((**part).initialKey, 10);  // three flats
    EXPECT_EQ((**part).tempo, 120);      // no tempo event: the standard's default
    EXPECT_STREQ(doc->title, "Title");
    EXPECT_STREQ(doc->subtitle, "Sub");
    ASSERT_EQ((**part).staffCount, 2);
    PorteeHandle piano = (**part).staves[0], violin = (**part).staves[1];
    EXPECT_STREQ((**piano).name, "Piano");
    // The quarter of 480 file ticks is 96 score ticks; the note never ended ends with its track.
    EXPECT_EQ(miditest::NoteList(piano), "60@0/96 64@96/48");
    // 67 runs from 960 / 5 = 192 to 1920 / 5 = 384. The note-off for 70 matches no sounding note
    // and leaves nothing behind. 72 starts at 384 and is still open at the track end, 2400 / 5 =
    // 480, which gives it 96 ticks.
    EXPECT_EQ(miditest::NoteList(violin), "67@192/192 72@384/96");
    const Instrument* a = GetAllocatedInstrument(part, (**piano).instrument);
    const Instrument* b = GetAllocatedInstrument(part, (**violin).instrument);
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(a->name, "C1P1");
    // The generated name counts channel and program from one, while the program field keeps the
    // value of the file, so P41 goes with 40.
    EXPECT_STREQ(b->name, "C1P41");
    EXPECT_EQ(b->program, 40);
    EXPECT_TRUE(a->volumeOn);
    // Taken from controller 7, the channel volume, sent before the first note.
    EXPECT_EQ(a->volume, 90);
    EXPECT_TRUE(alerts.texts().empty());
}

TEST_F(MidiFileTest, TheDrumChannelBecomesOneDrumStaffPerSound) {
    REQUIRE_MIDICSV();
    // Channels count from zero here, so 9 is the tenth, the General MIDI drum channel. Its notes
    // choose a sound instead of a pitch.
    Bytes file = Fixture(1, 480,
                         {"T, 0, Title_t, \"Kit\"\n"
                          "T, 0, Note_on_c, 9, 36, 100\n"
                          "T, 240, Note_off_c, 9, 36, 0\n"
                          "T, 480, Note_on_c, 9, 38, 100\n"
                          "T, 720, Note_off_c, 9, 38, 0\n"
                          "T, 960, Note_on_c, 9, 36, 100\n"
                          "T, 1200, Note_off_c, 9, 36, 0\n"
                          "T, 1920, End_track\n"});
    PartHandle part = Read(file)->currentPart;
    ASSERT_EQ((**part).staffCount, 2);
    const char* names[] = {"Kit (1)", "Kit (2)"};
    const int16_t notes[] = {36, 38};
    // Hits are stored with pitch 0 and a length of 6, although the file holds each for 240 / 5 =
    // 48 ticks. Sound 36 strikes at 0 and 960 / 5 = 192, sound 38 at 480 / 5 = 96.
    const char* hits[] = {"0@0/6 0@192/6", "0@96/6"};
    for (int16_t i = 0; i < 2; i++) {
        PorteeHandle staff = (**part).staves[i];
        EXPECT_STREQ((**staff).name, names[i]);
        EXPECT_EQ((**staff).kind, kPorteeDrum);
        EXPECT_EQ(miditest::NoteList(staff), hits[i]);
        const Instrument* in = GetAllocatedInstrument(part, (**staff).instrument);
        ASSERT_NE(in, nullptr);
        // The sound's number is kept by the instrument, which is why the notes on the staff can
        // all be 0.
        EXPECT_EQ(in->drumNote, notes[i]);
    }
}

TEST_F(MidiFileTest, TempoChangesGiveTheWeightedAverageAndATempoStaff) {
    REQUIRE_MIDICSV();
    // Tempo events give microseconds per quarter: 500000 is 120 quarters a minute, 1000000 is 60.
    // At division 96 file ticks and score ticks are the same.
    Bytes file = Fixture(0, 96,
                         {"T, 0, Tempo, 500000\n"
                          "T, 0, Note_on_c, 0, 60, 100\n"
                          "T, 384, Tempo, 1000000\n"
                          "T, 384, Note_off_c, 0, 60, 0\n"
                          "T, 768, End_track\n"});
    Document* doc = Read(file);
    EXPECT_EQ(doc->fileKind, kDocumentMidi0);
    PartHandle part = doc->currentPart;
    // Each tempo counts by the ticks it lasts: (46080 + 23040) / 768 = 90.
    EXPECT_EQ((**part).tempo, (120 * 384 + 60 * 384) / 768);
    PorteeHandle tempo = nullptr;
    // Looks for the staff by its kind, so the test does not depend on where the importer puts it.
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if ((**(**part).staves[i]).kind == kPorteeTempo) tempo = (**part).staves[i];
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(miditest::NoteList(tempo).size() > 0, true);
    EXPECT_NE(miditest::NoteList(tempo).find("@384/48"), std::string::npos);
}

TEST_F(MidiFileTest, KaraokeTextsBecomeTitlesAndLyricLines) {
    REQUIRE_MIDICSV();
    Bytes file = Fixture(1, 96,
                         {"T, 0, Text_t, \"@KMIDI KARAOKE FILE\"\n"
                          "T, 0, Text_t, \"@IAuthor\"\n"
                          "T, 0, End_track\n",
                          "T, 0, Text_t, \"@LENGL\"\n"
                          "T, 0, Text_t, \"@TSong\"\n"
                          "T, 0, Text_t, \"@Tmore\"\n"
                          "T, 0, Text_t, \"Hel\"\n"
                          "T, 96, Text_t, \"lo\"\n"
                          "T, 192, Text_t, \"/world\"\n"
                          "T, 288, End_track\n",
                          "T, 0, Note_on_c, 0, 60, 100\n"
                          "T, 96, Note_off_c, 0, 60, 0\n"
                          "T, 96, End_track\n"});
    Document* doc = Read(file);
    // The second @T line is joined to the first with a space.
    EXPECT_STREQ(doc->title, "Song more");
    EXPECT_STREQ(doc->author, "Author");
    PartHandle part = doc->currentPart;
    PorteeHandle lyrics = nullptr;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if ((**(**part).staves[i]).kind == kPorteeText) lyrics = (**part).staves[i];
    ASSERT_NE(lyrics, nullptr);
    EXPECT_EQ((**lyrics).textCount, 3);
    std::string texts;
    // Byte offset into the packed text block, where each entry is a TextObject followed by its
    // characters. Entries vary in size, so the block cannot be indexed like an array.
    Size at = 0;
    for (int16_t i = 0; i < (**lyrics).textCount; i++) {
        TextObject header;
        // Copied out rather than read through a cast pointer, because an entry that follows a text
        // of arbitrary length may not be aligned for the structure.
        std::memcpy(&header, *(**lyrics).texts + at, sizeof header);
        texts += std::to_string(header.start) + "-" + std::to_string(header.end) + ":" +
                 std::string(*(**lyrics).texts + at + sizeof header) + ";";
        // The length covers what follows the header, so header and length together lead to the
        // next entry.
        at += static_cast<Size>(sizeof header) + header.length;
    }
    // A text ends one tick before the next begins: 0-95, then 96. The last has no successor and
    // gets 16 ticks, 192 to 207. The leading slash of "/world" has become a carriage return, the
    // start of a new line.
    EXPECT_EQ(texts, "0-95:Hel;96-191:lo;192-207:\rworld;");
}

// Bytes put together by hand: what csvmidi never writes (running status, a RIFF wrapper, lengths
// that lie) and damage of every kind. Each file reads without harm; the result and the notes are
// checked.
Bytes Smf(uint16_t format, uint16_t tracks, int16_t division, const std::vector<Bytes>& chunks) {
    // Numbers are written with the high byte first. The track count is a parameter of its own,
    // apart from the chunks given, so that a case can declare nine tracks and supply one. Of the
    // format just the low byte is written, which is enough for the values used here.
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format), static_cast<uint8_t>(tracks >> 8),
                 static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// With declared left at -1 the length field tells the truth. Any other value is written as it is
// while the body stays the same: 100000 gives 00 01 86 A0 in front of a few bytes.
Bytes Chunk(const char* id, const Bytes& body, int32_t declared = -1) {
    const auto n = static_cast<uint32_t>(declared < 0 ? body.size() : static_cast<size_t>(declared));
    Bytes out = {static_cast<uint8_t>(id[0]), static_cast<uint8_t>(id[1]), static_cast<uint8_t>(id[2]),
                 static_cast<uint8_t>(id[3]), static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                 static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};
// Takes its body by value, so adding the end-of-track event leaves shared bodies such as kRunning
// unchanged.
Bytes Track(Bytes body) {
    body.insert(body.end(), kEnd.begin(), kEnd.end());
    return Chunk("MTrk", body);
}
// Running status across note-ons; a note-on of velocity 0 ends the note.
const Bytes kRunning = {0x00, 0x90, 60, 100, 0x60, 62, 100, 0x00, 60, 0, 0x60, 62, 0};

TEST_F(MidiFileTest, HandMadeAndDamagedFilesReadWithoutHarm) {
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
        // A trailing '*' means that just the text before it is compared, for files where the start
        // of the note is settled but its length is not.
        std::string notes;  // of the first staff; "-" for no staff check
    };
    // Both size fields of the wrapper are zero, so the case passes only if the reader finds the
    // MIDI header behind these 20 bytes without relying on them.
    Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
    Bytes wrapped = Smf(0, 1, 96, {Track(kRunning)});
    riff.insert(riff.end(), wrapped.begin(), wrapped.end());
    // kRunning reads as 60 on at 0, 62 on at 96, 60 off at 96, 62 off at 192, hence "60@0/96
    // 62@96/96". Damage inside a track costs at most the event concerned and the import still
    // succeeds; a file is refused when its header, its time division or a status cannot be used. A
    // note of no length is given 6 ticks. 0xE728 has the top bit set, which marks SMPTE time.
    const Case cases[] = {
        {"running status", Smf(0, 1, 96, {Track(kRunning)}), true, "60@0/96 62@96/96"},
        {"riff wrapper", riff, true, "60@0/96 62@96/96"},
        {"format 2 as format 1", Smf(2, 1, 96, {Track(kRunning)}), true, "60@0/96 62@96/96"},
        {"alien chunk skipped", Smf(1, 1, 96, {Chunk("XFIH", {1, 2, 3}), Track(kRunning)}), true, "60@0/96 62@96/96"},
        {"sysex by its length, F7 packets", Smf(0, 1, 96, {Track({0x00, 0xF0, 0x03, 0x43, 0xF7, 0x12, 0x00, 0xF7, 0x01,
                                                                   0x05, 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0})}),
         true, "60@0/96"},
        {"unknown meta types skipped", Smf(0, 1, 96, {Track({0x00, 0xFF, 0x4B, 0x02, 1, 2, 0x00, 0xFF, 0x09, 0x01, 'x',
                                                              0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0})}),
         true, "60@0/96"},
        {"meta status keeps running status", Smf(0, 1, 96, {Track({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'a',
                                                                    0x60, 60, 0})}),
         true, "60@0/96"},
        {"note-off without note-on", Smf(0, 1, 96, {Track({0x00, 0x80, 61, 0, 0x00, 0x90, 60, 1, 0x30, 0x80, 60, 0})}),
         true, "60@0/48"},
        {"note ended where it began", Smf(0, 1, 96, {Track({0x00, 0x90, 60, 1, 0x00, 0x80, 60, 0})}), true, "60@0/6"},
        {"no end of track", Smf(0, 1, 96, {Chunk("MTrk", {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0})}), true, "60@0/96"},
        {"chunk longer than the file", Smf(0, 1, 96, {Chunk("MTrk", {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}, 100000)}),
         true, "60@0/96"},
        {"more tracks declared than present", Smf(1, 9, 96, {Track(kRunning)}), true, "60@0/96 62@96/96"},
        {"five-byte delta", Smf(0, 1, 96, {Track({0x00, 0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01, 0x80, 60, 0})}),
         true, "60@0/*"},
        {"meta length beyond the track", Smf(0, 1, 96, {Track({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF,
                                                               0x7F, 'a'})}),
         true, "60@0/*"},
        {"hostile signatures ignored", Smf(0, 1, 96, {Track({0x00, 0xFF, 0x58, 0x04, 0, 0xFF, 24, 8, 0x00, 0xFF, 0x59,
                                                             0x02, 0x80, 0, 0x00, 0xFF, 0x51, 0x03, 0, 0, 0, 0x00,
                                                             0x90, 60, 100, 0x60, 0x80, 60, 0})}),
         true, "60@0/96"},
        {"division 0 counts as 96", Smf(0, 1, 0, {Track(kRunning)}), true, "60@0/96 62@96/96"},
        {"data byte before any status", Smf(0, 1, 96, {Track({0x00, 60, 100})}), false, "-"},
        {"system status inside a track", Smf(0, 1, 96, {Track({0x00, 0xF2, 0, 0})}), false, "-"},
        {"smpte division refused", Smf(0, 1, static_cast<int16_t>(0xE728), {Track(kRunning)}), false, "-"},
        {"format 3 refused", Smf(3, 1, 96, {Track(kRunning)}), false, "-"},
        {"garbage chunk", Smf(1, 1, 96, {Chunk("\x01\x02\x03\x04", {})}), false, "-"},
        {"no header", Bytes{'M', 'T', 'h'}, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document* doc = Read(c.file, c.ok);
        if (c.notes == "-") continue;
        PartHandle part = doc->currentPart;
        // ASSERT leaves the whole test, not just this case, because the next line would index an
        // empty list of staves.
        ASSERT_GE((**part).staffCount, 1);
        const std::string notes = miditest::NoteList((**part).staves[0]);
        if (c.notes.back() == '*') {
            EXPECT_EQ(notes.substr(0, c.notes.size() - 1), c.notes.substr(0, c.notes.size() - 1));
        } else {
            EXPECT_EQ(notes, c.notes);
        }
        // No file in the table carries a usable time or key signature, so the defaults must stand.
        // The case with numerator 0 and key -128 would show here if such values got through.
        EXPECT_EQ((**part).numerator, 4);
        EXPECT_EQ((**part).initialKey, 0);
    }
    // Gathered over all the cases, so these checks show that each message appeared, not which file
    // caused it.
    const std::vector<std::string> texts = alerts.texts();
    auto said = [&](const char* text) {
        for (const std::string& t : texts)
            if (t.find(text) != std::string::npos) return true;
        return false;
    };
    // 3c is 60 in hexadecimal, the data byte that came before any status.
    EXPECT_TRUE(said("Bad Car '3c'"));
    EXPECT_TRUE(said("Bad Car 'f2'"));
    EXPECT_TRUE(said("I can't load time division format"));
    EXPECT_TRUE(said("not a 0,1 or 2 MIDI"));
    EXPECT_TRUE(said("Can't found 'MTrk'"));
    EXPECT_TRUE(said("Can't found 'Mthd' header"));
}

TEST_F(MidiFileTest, TheTableOfReadersKnowsMidiAndKaraokeFiles) {
    // The two files differ in nothing but the format field of the header.
    const Bytes f0 = Smf(0, 1, 96, {Track(kRunning)}), f1 = Smf(1, 1, 96, {Track(kRunning)});
    EXPECT_EQ(DetectDocumentKind(f0.data(), f0.size(), "a.mid"), kDocumentMidi0);
    EXPECT_EQ(DetectDocumentKind(f1.data(), f1.size(), "a.mid"), kDocumentMidi1);
    // The extension turns a format 1 file into karaoke and is matched without regard to case.
    EXPECT_EQ(DetectDocumentKind(f1.data(), f1.size(), "song.Kar"), kDocumentKaraoke);
    // Three bytes cannot hold the MThd mark, and the extension alone is not enough.
    EXPECT_EQ(DetectDocumentKind(f1.data(), 3, "a.mid"), kDocumentUnknown);
}

// Needs no external tools, since this program's own writer and reader do both halves.
TEST_F(MidiFileTest, ExportedScoresReadBackWithTheirNotes) {
    Document* doc = Keep(miditest::BuildExportDocument());
    for (int16_t kind : {kMidiExportFormat0, kMidiExportFormat1, kMidiExportKaraoke}) {
        SCOPED_TRACE(kind);
        Document* back = Read(miditest::Export(doc, kind));
        PartHandle part = back->currentPart;
        EXPECT_EQ((**part).initialKey, 2);
        // 120 for a measure, then 60: the time-weighted average.
        EXPECT_EQ((**part).tempo, (120 * 384 + 60 * 384) / 768);
        // Format 0 puts all events into one track, so the melody is taken by position there; the
        // other kinds are searched by staff name.
        PorteeHandle melody = kind == kMidiExportFormat0 ? (**part).staves[1] : miditest::FindStaffNamed(part, "Melody");
        ASSERT_NE(melody, nullptr);
        // 62 and 65 start together at 96: a chord has to survive with both its notes.
        EXPECT_EQ(miditest::NoteList(melody), "60@0/96 62@96/96 65@96/96 64@192/192 60@384/192");
        if (kind != kMidiExportFormat0) {
            PorteeHandle low = miditest::FindStaffNamed(part, "Low");
            ASSERT_NE(low, nullptr);
            EXPECT_EQ(miditest::NoteList(low), "50@0/384 45@384/192");
            // The instrument's own name comes back instead of a generated one such as "C1P1".
            EXPECT_STREQ(GetAllocatedInstrument(part, (**low).instrument)->name, "Bass");
        }
        if (kind == kMidiExportKaraoke) {
            // The copyright line comes first; each "@T" line is added after it.
            EXPECT_STREQ(back->title, "Song Song Made with Brivane");
            EXPECT_STREQ(back->author, "Me");
        }
    }
}

}  // namespace
