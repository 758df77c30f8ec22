// Score files written and read back, files of every older version built by hand, and damaged ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "accomp.h"
#include "briioelt.h"
#include "bripobj.h"
#include "britext.h"
#include "brigrill.h"
#include "briliais.h"
#include "guitarchords.h"
#include "measures.h"
#include "prompts.h"
#include "scoda.h"
#include "sclesol.h"
#include "scorefile.h"
#include "scorerecords.h"
#include "scvtdgit.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "tests/brivane/scorefile/ScoreFileBuilder.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/HandleData.h"
#include "tests/support/HandleLeakTest.h"
#include "toolbox/files/Files.h"

namespace scorefiletest {
namespace {

// The recorder gives an alert as its number, a colon and its text, and the tests compare that
// whole string. A change of number or wording in the reader therefore has to be followed here.
const std::string kDamaged = "128: Mauvaise type de fichier";

// Takes the handle's block as an array of T, with no check of i or of the block's size, so tests
// look at the count first where it is in doubt. The reference points into the block itself and is
// good only until that block is resized, moved or disposed of.
template <typename T>
T& At(Handle h, int32_t i) {
    return reinterpret_cast<T*>(*h)[i];
}

// The staff's text objects as texts.
std::vector<std::string> TextsOf(PorteeHandle staff) {
    // The text objects lie one behind the other in a single block, each a header followed by
    // header.length bytes, so entry i can only be reached by walking over those before it.
    std::vector<std::string> out;
    Handle h = (**staff).texts;
    Size at = 0;
    for (int16_t i = 0; i < (**staff).textCount; i++) {
        TextObject header;
        // Copied out rather than cast in place: after a text of odd length the next header starts
        // at an odd address.
        std::memcpy(&header, *h + at, sizeof header);
        // The string runs to the first NUL and not to header.length, so a text stored without its
        // terminator would show up here as a wrong string.
        out.emplace_back(*h + at + sizeof header);
        // With a length of 7, the next header begins sizeof header + 7 bytes further on; no
        // padding is skipped.
        at += static_cast<Size>(sizeof header + header.length);
    }
    return out;
}

// Reads four bytes with the highest first, whatever the order of the host: 00 00 01 02 gives 258.
// The first byte is widened to unsigned before its shift, since 24 places would reach the sign bit
// of an int. The caller must make sure that at + 3 lies inside the vector.
uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Owns the documents a test makes through Track and closes them in TearDown, while the environment
// and the alert recorder still exist. Read and ReadOk track what they return; ExpectRefused keeps
// its document to itself, because it counts handles around the whole life of that document.
class ScoreFile : public testsupport::HandleLeakTest {
protected:
    void TearDown() override {
        // Documents go first, then the shared patterns, and the base class's TearDown comes last,
        // so that it runs when nothing made through Track is left.
        for (Document* doc : docs) DisposeDocument(doc);
        docs.clear();
        // The patterns the scores put in the shared pool stay for the run, not for one test.
        DisposeTrackPatternPool();
        HandleLeakTest::TearDown();
    }
    // Hands the document over to the fixture and returns it for use in the same expression. A
    // tracked document must not be disposed of by the test as well, or TearDown would do it a
    // second time.
    Document* Track(Document* doc) {
        docs.push_back(doc);
        return doc;
    }
    // A fresh window's document, read from bytes; the reader's result in *ok.
    Document* Read(const std::vector<uint8_t>& bytes, bool* ok) {
        // Tracked before the load, so that the document of a failed read is closed too.
        Document* doc = Track(NewDocument());
        *ok = Load(doc, bytes);
        return doc;
    }
    // A failed read is reported with the alerts shown so far, but the test goes on with the
    // document as the reader left it.
    Document* ReadOk(const std::vector<uint8_t>& bytes) {
        bool ok = false;
        Document* doc = Read(bytes, &ok);
        EXPECT_TRUE(ok) << testing::PrintToString(alerts.texts());
        return doc;
    }
    // The file is refused as damaged, leaving nothing behind once its window is closed.
    void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& what) {
        // The comparison below wants exactly one alert, so those of earlier reads have to go.
        alerts.clear();
        // Counted before the document is made: its own handles as well as any half-read records
        // must be gone at the end.
        int32_t before = OrvoCountHandles();
        Document* doc = NewDocument();
        EXPECT_FALSE(Load(doc, bytes)) << what;
        EXPECT_EQ(alerts.texts(), std::vector<std::string>{kDamaged}) << what;
        // Closed before the second count, because a refused read may leave what it had read so far
        // in the document.
        DisposeDocument(doc);
        EXPECT_EQ(OrvoCountHandles(), before - 0) << what;
    }

    // Declared first, so it is built before the recorder and destroyed after it.
    Environment env;
    testsupport::ScopedAlertRecorder alerts;
    std::vector<Document*> docs;
};

// Takes the rich document through one save and one read. ExpectSameDocument does the field
// comparison; the checks around it cover what a read or a save changes on purpose.
TEST_F(ScoreFile, EveryRecordComesBackFieldByField) {
    Document* written = Track(BuildRichDocument());
    bool saved = false;
    std::vector<uint8_t> bytes = Save(written, false, &saved);
    ASSERT_TRUE(saved);
    // An ordinary score carries the same magic as its first and its last four bytes; an export
    // differs in the first only.
    EXPECT_EQ(Long(bytes, 0), static_cast<uint32_t>(kScoreFileMagic));
    EXPECT_EQ(Long(bytes, bytes.size() - 4), static_cast<uint32_t>(kScoreFileMagic));
    // Saving moved the editing time on by the time since the window was opened, and restarted it.
    EXPECT_EQ(written->editSeconds, 1100u);
    EXPECT_EQ(written->editStart, kNow);
    EXPECT_EQ(written->changed, kNow);

    Document* read = ReadOk(bytes);
    ExpectSameDocument(written, read);
    // Beyond succeeding, a good file must be read without a single message to the user.
    EXPECT_TRUE(alerts.alerts().empty()) << testing::PrintToString(alerts.texts());
    // The generated staff was left out; the current part got its tempo staff shown as the file says.
    EXPECT_EQ((**read->parts[0]).staffCount, 7);
    EXPECT_EQ((**(**read->currentPart).staves[1]).kind, kPorteeTempo);
    EXPECT_EQ((**(**read->currentPart).staves[1]).shown, 1);
    // The repeats are linked again and unrolled over the measures the part uses.
    const Part& a = **read->parts[0];
    // -1 stands for a mark without a partner, so another value shows that the reader found the one
    // it belongs to.
    EXPECT_NE(At<RepeatMark>(a.repeatMarks, 1).target, -1);
    // A repeated measure stands in the play order more than once, so 16 used measures must give at
    // least 17 entries.
    EXPECT_GT(a.playOrderCount, a.usedMeasures);
    EXPECT_EQ(a.usedMeasures, 16);
}

// Catches what a field comparison can miss: a value that is lost or altered on reading changes the
// bytes of the second save, even if no test looks at that field.
TEST_F(ScoreFile, WriteReadWriteGivesTheSameBytes) {
    Document* first = Track(BuildRichDocument());
    std::vector<uint8_t> a = Save(first, false);
    Document* second = ReadOk(a);
    std::vector<uint8_t> b = Save(second, false);
    // The sizes must agree before the loop, which uses offsets worked out from the first file on
    // both vectors.
    ASSERT_EQ(a.size(), b.size());
    // The trailer's dates and save count change with every save (the last 64 bytes are fixed).
    size_t dates = a.size() - 64 - 14;
    // In a file of 1000 bytes this blanks 922 to 935, the 14 bytes just before the last 64.
    for (size_t i = dates; i < dates + 14; i++) a[i] = b[i] = 0;
    EXPECT_EQ(a, b);
    // The second document took the first one's count from the file and then added its own save.
    EXPECT_EQ(second->saveCount, first->saveCount + 1);
}

// Compares the exporting document before and after as well as the file, since the export writes
// some instrument fields differently from how they stand in memory.
TEST_F(ScoreFile, ExportVariantBeginsWithExpoAndEndsWithBriv) {
    Document* written = Track(BuildRichDocument());
    Instrument& piano = *GetAllocatedInstrument(written->parts[0], 3);
    std::vector<uint8_t> bytes = Save(written, true);
    EXPECT_EQ(Long(bytes, 0), static_cast<uint32_t>(kExportFileMagic));
    EXPECT_EQ(Long(bytes, bytes.size() - 4), static_cast<uint32_t>(kScoreFileMagic));
    // The instrument that plays from the sample base is left as it was by the export.
    EXPECT_EQ(piano.ownSamples, 0);
    // The samples went into the file, yet the instrument in memory must not look as if it had
    // loaded any.
    EXPECT_EQ(piano.samplesLoaded, 0);
    EXPECT_EQ(piano.soundIdFlag, 1);

    Document* read = ReadOk(bytes);
    const Part& p = **read->parts[0];
    EXPECT_EQ(p.instruments[0]->soundIdFlag, 0);  // the export keeps the MIDI fields as they stand
    // Instrument 3 has 0 here in memory but 1 in the export: once read back it counts as having
    // samples of its own.
    EXPECT_EQ(p.instruments[3]->ownSamples, 1);
    // Samples that the instrument already held pass through the export byte for byte.
    EXPECT_EQ(testsupport::BytesIn(p.instruments[2]->rawSamples[0]),
              testsupport::BytesIn((**written->parts[0]).instruments[2]->rawSamples[0]));
    // The reader notes in the document that the bytes came from an export.
    EXPECT_EQ(read->fileKind, 1);
}

// Puts one 16-bit and one 8-bit sample in the same instrument, so that the change of byte order is
// seen to touch the first and leave the second alone.
TEST_F(ScoreFile, PlainSixteenBitSamplesTravelInBigEndianOrder) {
    Document* doc = Track(NewDocument());
    Instrument& in = *GetAllocatedInstrument(doc->currentPart, 0);
    in.ownSamples = 1;
    // Two frames of 16 bits take 4 bytes of data on top of the fixed overhead. The frame count at
    // the end of the header must agree with that.
    in.rawSamples[0] = NewHandleClear(kSampleOverhead + 4);
    // The rate is a 16.16 fixed-point number with the whole hertz in the upper half. The shift is
    // done unsigned, because 44100 << 16 does not fit a signed 32-bit int.
    SetSampleHeader(in.rawSamples[0], SampleHeader{kSamplePlain, 16, 44100u << 16, 60, 127, 0, 0, 2});
    // Written in the host's own order. On a little-endian machine 0x0102 lies in memory as 02 01
    // and -2 as FE FF, and the check after the read expects 01 02 FF FE.
    const int16_t frames[] = {0x0102, -2};
    std::memcpy(*in.rawSamples[0] + kSampleHeaderSize, frames, sizeof frames);
    in.rawSamples[1] = NewHandleClear(kSampleOverhead + 3);
    SetSampleHeader(in.rawSamples[1], SampleHeader{kSamplePlain, 8, 22050u << 16, 60, 127, 0, 0, 3});
    std::memcpy(*in.rawSamples[1] + kSampleHeaderSize, "\x80\x81\x7F", 3);

    Document* read = ReadOk(Save(doc, false));
    const Instrument& back = *GetAllocatedInstrument(read->currentPart, 0);
    SampleHeader h{};
    ASSERT_TRUE(GetSampleHeader(back.rawSamples[0], &h));
    // The data is not turned back on reading. The header says instead that it is big-endian, so
    // code that plays it must look at this flag and not assume the host's order.
    EXPECT_EQ(h.formatFlags, kSampleBigEndian16);
    EXPECT_EQ(h.rate, 44100u << 16);
    EXPECT_EQ(std::string(*back.rawSamples[0] + kSampleHeaderSize, 4), std::string("\x01\x02\xFF\xFE", 4));
    ASSERT_TRUE(GetSampleHeader(back.rawSamples[1], &h));
    EXPECT_EQ(h.bits, 8);
    // Single bytes have no order to change, so they come back as they were put in.
    EXPECT_EQ(std::string(*back.rawSamples[1] + kSampleHeaderSize, 3), "\x80\x81\x7F");
    // An odd number of bytes gets no padding: three frames stay three bytes.
    EXPECT_EQ(GetHandleSize(back.rawSamples[1]), kSampleOverhead + 3);
}

TEST_F(ScoreFile, ProtectedScoresAskForTheirPassword) {
    Document* written = Track(BuildRichDocument());
    written->isProtected = 1;
    written->passwordHash = HashPassword(kPassword);
    std::vector<uint8_t> bytes = Save(written, false);
    // The hash is stored, never the text.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), kPassword, kPassword + 6), bytes.end());

    // The letters' case does not matter, one letter too many does, and a cancelled prompt closes
    // the file without a message, since the user already knows why.
    struct Case {
        const char* typed;
        bool opens;
        std::vector<std::string> alerts;
    } cases[] = {{"sEcReT", true, {}}, {"secrets", false, {"128: " + Text(290)}}, {nullptr, false, {}}};
    for (const Case& c : cases) {
        alerts.clear();
        // Has to be set before the read, because the prompt comes up inside Load.
        TypePassword(c.typed);
        bool ok = false;
        Document* read = Read(bytes, &ok);
        // A null char pointer may not be streamed, so the cancelled case gets a word of its own.
        EXPECT_EQ(ok, c.opens) << (c.typed ? c.typed : "cancel");
        EXPECT_EQ(alerts.texts(), c.alerts);
        if (ok) {
            // The hash has to reach the document, or a later save would have none to write.
            EXPECT_EQ(read->passwordHash, written->passwordHash);
        }
    }
}

// A file that is too new gets a message of its own, so it goes through Read and not through
// ExpectRefused, which wants the text for damaged files.
TEST_F(ScoreFile, NewerVersionsAndOtherFilesAreRefused) {
    FixtureFile newer;
    newer.version = 516;
    // Starts as true, so that the false checked below can only come from the reader.
    bool ok = true;
    Read(Build(newer), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(alerts.texts(), std::vector<std::string>{"128: " + Text(261)});
    // The opening of a Standard MIDI File: a well-formed file, but with a different magic.
    ExpectRefused(std::vector<uint8_t>{'M', 'T', 'h', 'd', 0, 0, 0, 6}, "MIDI file");
    // With no bytes there is not even a magic to compare, and the message is the same.
    ExpectRefused({}, "empty file");
}

// Asks both questions of the same open file, one after the other. The second answer is only right
// if the first one put the position back to the start.
TEST_F(ScoreFile, DetectsBothMagicsAndRewinds) {
    Document* doc = Track(NewDocument());
    Save(doc, true);
    ASSERT_TRUE(OpenDataFile("score.mus", "rb"));
    EXPECT_TRUE(IsExportScoreFile());
    EXPECT_FALSE(IsScoreFile());
    // A reader started after these checks must find the magic still ahead of it.
    EXPECT_EQ(TellFile(), 0);
    // Closed before the next save, which goes to the same name.
    CloseDataFile();
    Save(doc, false);
    ASSERT_TRUE(OpenDataFile("score.mus", "rb"));
    EXPECT_TRUE(IsScoreFile());
    EXPECT_FALSE(IsExportScoreFile());
    CloseDataFile();
}

// --- Older versions ---

TEST_F(ScoreFile, Version515FixtureReadsToTheModel) {
    // Starts from the builder's default file and changes only what the test looks at. The sections
    // set as functions write their own counts and records, so their bytes must follow the layout
    // of the version chosen.
    FixtureFile fixture;
    StaffFixture& staff = fixture.staves[0];
    staff.print = 1;
    staff.chordSpan = 96;  // above 8 a length in ticks: a quarter of a 384-tick measure
    staff.colours[2] = 9;
    // The pitch is a single signed byte, so 255 is read as -1. The third value is the colour and
    // the fourth the flags.
    staff.events = {EventBytes{255, 0, 5, 0x20, 96, 100}, EventBytes{64, 90, 3, 0x11, 48, 80}};
    // One record in the 515 layout: the kind, a data length of 3 with its three bytes, the picture
    // number, four coordinates ending with the bottom, the colour and one more byte.
    staff.liaisons = [](OrvoWriter& w) {
        w.s16(1);
        w.s16(kLiaisonPicture);
        w.s32(3);
        w.raw("abc", 3);
        w.s16(1200);
        for (int32_t v : {1, 2, 3, 4}) w.s32(v);
        w.u8(7);
        w.u8(1);
    };
    StaffFixture tempo;
    tempo.kind = 4;
    tempo.instrument = 7;  // a tempo staff plays no instrument, whatever its file says
    // Adding a staff may move the others in the vector, so the reference taken above must not be
    // used after this line.
    fixture.staves.push_back(tempo);
    fixture.signatures = [](OrvoWriter& w) {
        w.s16(1);
        // Measure, key, key width, length in ticks, numerator and denominator. The length fits the
        // time: 3/4 of 384 is 288.
        for (int16_t v : {4, 2, 0, 288, 3, 4}) w.s16(v);
    };
    fixture.widths = [](OrvoWriter& w) {
        w.s16(3);
        for (int16_t v : {1000, 1500, 500}) w.s16(v);
    };
    Document* doc = ReadOk(Build(fixture));
    const Part& p = **doc->currentPart;
    const Portee& s = **p.staves[0];
    EXPECT_EQ(s.print, 1);
    // 384 / 96 = 4 chords in a measure. A number per measure is kept as a negative value, which
    // tells it from a span given otherwise.
    EXPECT_EQ(s.chordSpan, -4);
    EXPECT_EQ(s.colours[2], 9);
    EXPECT_EQ(At<NoteEvent>(s.events, 0).pitch, -1);
    EXPECT_EQ(At<NoteEvent>(s.events, 0).colour, 5);
    EXPECT_EQ(At<NoteEvent>(s.events, 1).flags, 0x11);
    ASSERT_EQ(s.liaisonCount, 1);
    EXPECT_EQ(testsupport::BytesIn(At<Liaison>(s.liaisons, 0).data), "abc");
    EXPECT_EQ(At<Liaison>(s.liaisons, 0).colour, 7);
    // The 7 lies beyond the instrument table. On a staff that plays an instrument such a number
    // gets the file refused; here it is replaced by -1.
    EXPECT_EQ((**p.staves[1]).instrument, -1);
    EXPECT_EQ(doc->printOptions.marginLeft, 11);
    EXPECT_EQ(doc->printOptions.marginBottom, 14);
    ASSERT_EQ(p.signatureCount, 1);
    EXPECT_EQ(At<SignatureChange>(p.signatures, 0).numerator, 3);
    ASSERT_EQ(p.measureCount, 3);
    // Entry 1 is the second measure, as the widths are stored in measure order.
    EXPECT_EQ(At<Measure>(p.measures, 1).widthFactor, 1500);
    EXPECT_EQ(doc->saveCount, 5);
    EXPECT_EQ(doc->created, 1000u);
    EXPECT_EQ(doc->editSeconds, 200u);
    // The count, creation date and editing time come from the file, while the start of the current
    // session is the environment's clock at the moment of reading.
    EXPECT_EQ(doc->editStart, kNow);
}

// Gives the reader a file with less in it than the model has, and checks that the gaps get neutral
// values or keep what the document had.
TEST_F(ScoreFile, Version514FixtureKeepsWhatItCannotHold) {
    FixtureFile fixture;
    fixture.version = 514;
    StaffFixture& staff = fixture.staves[0];
    staff.chordSpan = 4;  // below 515 any positive span is a length in ticks: 96 entries per measure
    staff.height = 20;
    staff.events = {EventBytes{60, 80, 5, 0x20, 96, 100}};
    // The older record has a name where 515 has a kind, a length and data. Picture number and
    // coordinates follow in both.
    staff.liaisons = [](OrvoWriter& w) {
        w.s16(1);
        PString(w, "picture name");
        w.s16(1300);
        for (int32_t v : {5, 6, 7, 8}) w.s32(v);
    };
    fixture.signatures = [](OrvoWriter& w) {
        w.s16(1);
        // Three values per change instead of six: the measure, the key and the key width, with
        // nothing about the time.
        for (int16_t v : {4, 2, 0}) w.s16(v);
    };
    // Made by hand rather than with ReadOk, because the margin has to be set before the read to
    // show that the reader leaves it alone.
    Document* doc = NewDocument();
    Track(doc);
    doc->printOptions.marginLeft = 77;
    ASSERT_TRUE(Load(doc, Build(fixture)));
    const Part& p = **doc->currentPart;
    const Portee& s = **p.staves[0];
    EXPECT_EQ(At<NoteEvent>(s.events, 0).colour, 0);  // colours came with 515
    // 384 / 4 = 96, by the same rule that turns 96 into -4 in a 515 file.
    EXPECT_EQ(s.chordSpan, -96);
    EXPECT_EQ(s.print, 0);
    ASSERT_EQ(s.liaisonCount, 1);
    // An old file has only the picture's name and number, so the record stays without data and
    // code that uses it must accept a null handle.
    EXPECT_EQ(At<Liaison>(s.liaisons, 0).data, nullptr);
    EXPECT_EQ(At<Liaison>(s.liaisons, 0).pictureId, 1300);
    EXPECT_EQ(At<Liaison>(s.liaisons, 0).bottom, 8);
    EXPECT_EQ(doc->printOptions.marginLeft, 77);  // no margins before 515
    ASSERT_EQ(p.signatureCount, 1);
    const SignatureChange& c = At<SignatureChange>(p.signatures, 0);
    EXPECT_EQ(c.key, 2);
    // A numerator and denominator of 0 mean that the change leaves the time as it is.
    EXPECT_EQ(c.numerator, 0);
    EXPECT_EQ(c.denominator, 0);
    EXPECT_EQ(p.measureCount, 13);  // the widths came with 515
}

// A reader that worked the widths out afresh would replace 77 and 5. The second round shows that
// the save writes the stored values too, and not new ones.
TEST_F(ScoreFile, StoredKeyWidthsAreKeptThroughAResave) {
    FixtureFile fixture;
    fixture.signatures = [](OrvoWriter& w) {
        w.s16(2);
        // Two records of six values: measure 2 with a width of 77, then measure 5 with a width of
        // 5.
        for (int16_t v : {2, 3, 77, 384, 4, 4, 5, 9, 5, 288, 3, 4}) w.s16(v);  // widths no staff gives
    };
    Document* doc = ReadOk(Build(fixture));
    const Part& p = **doc->currentPart;
    ASSERT_EQ(p.signatureCount, 2);
    EXPECT_EQ(At<SignatureChange>(p.signatures, 0).keyWidth, 77);
    EXPECT_EQ(At<SignatureChange>(p.signatures, 1).keyWidth, 5);
    Document* again = ReadOk(Save(doc, false));
    const Part& q = **again->currentPart;
    ASSERT_EQ(q.signatureCount, 2);
    EXPECT_EQ(At<SignatureChange>(q.signatures, 0).keyWidth, 77);
    EXPECT_EQ(At<SignatureChange>(q.signatures, 1).keyWidth, 5);
}

TEST_F(ScoreFile, AnOldStoredHeightIsClampedAndSurvivesAResave) {
    // Before 515 the stored height is the extra height above the kind's base.
    const struct {
        int16_t stored;
        // Taking a base of 40 as an example, 32752 + 40 = 32792 would wrap round to -32744 in 16
        // bits; the reader has to stop at 32767 instead.
        bool atLimit;  // the sum saturates at the largest height
    } cases[] = {{20, false}, {0x7fff, true}, {0x7ff0, true}, {-30000, false}};
    for (const auto& c : cases) {
        FixtureFile fixture;
        fixture.version = 514;
        fixture.staves[0].height = c.stored;
        Document* doc = ReadOk(Build(fixture));
        PorteeHandle staff = (**doc->currentPart).staves[0];
        int16_t height = (**staff).height;
        // The lower limit holds for every case; for -30000 it decides the result, because the sum
        // falls far below it.
        EXPECT_GE(height, GetPorteeMinHeight(staff)) << c.stored;
        if (c.atLimit) {
            EXPECT_EQ(height, INT16_MAX) << c.stored;
        } else {
            // The sum and the comparison are done in 32 bits, so the expected value cannot
            // overflow on its own.
            EXPECT_EQ(height, std::max<int32_t>(GetPorteeBaseHeight(staff) + c.stored, GetPorteeMinHeight(staff)))
                << c.stored;
        }
        // The save uses the current layout. If base and extra height were mixed up between the two
        // versions, the staff would come back with another height.
        Document* again = ReadOk(Save(doc, false));
        EXPECT_EQ((**(**again->currentPart).staves[0]).height, height) << c.stored;
    }
}

TEST_F(ScoreFile, Version513FixtureHasSectionsButTheOldStaffLayout) {
    FixtureFile fixture;
    fixture.version = 513;
    fixture.sectionCount = 2;
    fixture.sections = 2;
    // Sections are counted from 0, so 1 makes the second one current.
    fixture.current = 1;
    fixture.staves[0].texts = [](OrvoWriter& w) {
        w.s16(1);
        // Four coordinates come first, then the style, then the length and the letters.
        for (int32_t v : {0, -30, 96, -10}) w.s32(v);
        Style(w, 3, 0, 12);
        w.s16(6);
        w.raw("Parole", 6);  // a text without its NUL still ends with one
    };
    Document* doc = ReadOk(Build(fixture));
    ASSERT_EQ(doc->partCount, 2);
    EXPECT_EQ(doc->currentIndex, 1);
    const Portee& s = **(**doc->parts[0]).staves[0];
    // The fixture gives this staff no graphic objects, and the reader must end up with an empty
    // list.
    EXPECT_EQ(s.liaisonCount, 0);
    // TextsOf reads up to a NUL, so the text only comes out right if the reader added one to the
    // six letters.
    EXPECT_EQ(TextsOf((**doc->parts[0]).staves[0]), std::vector<std::string>{"Parole"});
}

TEST_F(ScoreFile, Version512AndOlderHoldOneSection) {
    for (int16_t version : {512, 511}) {
        FixtureFile fixture;
        fixture.version = version;
        // The version is captured by value, because the function runs later, when Build lays out
        // the file.
        fixture.instruments = [version](OrvoWriter& w) {
            w.s16(1);
            InstrumentBytes(w, version, "Orgue", [](OrvoWriter& c) {
                // A sub-chunk is a four-byte tag, a 16-bit version and a body; here the body is
                // the single value 42.
                c.u32(0x48500000);  // 'HP\0\0'
                c.s16(257);
                c.s16(42);
            });
        };
        Document* doc = ReadOk(Build(fixture));
        ASSERT_EQ(doc->partCount, 1) << version;
        const Instrument& in = *GetAllocatedInstrument(doc->currentPart, 0);
        EXPECT_STREQ(in.name, "Orgue");
        EXPECT_EQ(in.hpValue, 42);
        // For 511 the test looks at the output kind and flag the reader settled on, for 512 at the
        // sound number.
        if (version < 512) {
            EXPECT_EQ(in.outputKind, kOutputMidi1);
            EXPECT_EQ(in.soundIdFlag, 1);
        } else {
            EXPECT_EQ(in.soundId, 100);
        }
    }
}

// --- Instruments ---

TEST_F(ScoreFile, InstrumentSubChunksOfEveryVersion) {
    FixtureFile fixture;
    fixture.instruments = [](OrvoWriter& w) {
        // Two instruments, so that the second one's name shows whether the reader came out of the
        // first one's sub-chunks at the right byte.
        w.s16(2);
        InstrumentBytes(w, 515, "Batterie", [](OrvoWriter& c) {
            c.u32(0xDEADBEEF);  // foreign data, stepped over
            c.u32(0x4D494449);  // "MIDI" 257
            c.s16(257);
            for (int16_t v : {38, -4, 90, 0, 9}) c.s16(v);  // transpose (the drum note), offsets, kind - 2, channel
            c.u8(0);
            c.s16(17);  // program
            c.u8(0);
            c.u8(1);     // drum
            c.u8(3);     // bank
            c.u8(0x12);  // pan and chorus off
            // Value and offset-like numbers alternate in six shorts; reverb is the fourth, 20, and
            // chorus the sixth, 10.
            for (int16_t v : {100, 30, 0, 20, 0, 10}) c.s16(v);
            c.u32(0x41414C49);  // "AALI" 257
            c.s16(257);
            c.zeros(6);
            for (uint8_t b = 0; b < 12; b++) c.u8(static_cast<uint8_t>(0x50 + b));
            c.zeros(4);
            c.u32(0x4F4E4445);  // "ONDE" 257
            c.s16(257);
            // Counts through 0 to 255 twice, so the last of the 512 entries is 255.
            for (int i = 0; i < 512; i++) c.u8(static_cast<uint8_t>(i));
            c.u32(0x4D494449);  // a version nobody knows: its body is not read
            c.s16(300);
        });
        InstrumentBytes(w, 515, "Cor", [](OrvoWriter& c) {
            c.u32(0x4F4E4445);  // "ONDE" 0: no body
            c.s16(0);
        });
    };
    Document* doc = ReadOk(Build(fixture));
    EXPECT_EQ(alerts.texts(), std::vector<std::string>{"128: Version de fichier non reconnue"});
    const Instrument& in = *GetAllocatedInstrument(doc->currentPart, 0);
    EXPECT_EQ(in.transpose, 38);
    EXPECT_EQ(in.drum, 1);
    // Bank 3 adds 2 * 1000, as banks count from 1 here, and the drum's note adds 38, which makes
    // 22038. The program, 17, plays no part for a drum.
    EXPECT_EQ(in.soundId, 20000 + 2 * 1000 + 38);
    EXPECT_EQ(in.outputKind, kOutputMidi1);
    EXPECT_EQ(in.channel, 9);
    EXPECT_EQ(in.volumeOn, 1);
    // 0x12 has two bits set and two settings come back off: a set bit switches off, and volume and
    // reverb, whose bits are clear, stay on.
    EXPECT_EQ(in.panOn, 0);
    EXPECT_EQ(in.reverbOn, 1);
    EXPECT_EQ(in.chorusOn, 0);
    EXPECT_EQ(in.reverb, 20);
    EXPECT_EQ(in.chorus, 10);
    EXPECT_EQ(in.adlibPatch[10], 0x5A);
    // The twelve stored bytes do not stay in a row: the eleventh, 0x5A, is at 10, but the twelfth,
    // 0x5B, goes to 16, and the place after the eleventh stays 0.
    EXPECT_EQ(in.adlibPatch[16], 0x5B);
    EXPECT_EQ(in.adlibPatch[11], 0);
    EXPECT_EQ(in.waveTable[511], 255);
    // Right only if the reader went on directly after the unknown version number, without skipping
    // any bytes for a body.
    EXPECT_STREQ(GetAllocatedInstrument(doc->currentPart, 1)->name, "Cor");
    EXPECT_EQ((**doc->currentPart).instrumentCount, 2);
}

// Settings outside their range are put right and the file still opens. The refusals tested further
// down concern counts, kinds and indexes that would lead the reader astray.
TEST_F(ScoreFile, ValuesFromTheFileAreKeptInTheirRanges) {
    FixtureFile fixture;
    fixture.staves[0].events = {EventBytes{60, 80, 0, 0x93, 96, 100}};  // accidental 9
    fixture.staves[0].tablature = [](OrvoWriter& w) {
        w.u8(1);
        w.s16(0);
        w.s16(20);  // strings: the record holds 16
        w.s16(21);
        for (int16_t i = 0; i < 20; i++) w.s16(static_cast<int16_t>(40 + i));
        for (int16_t v : {50, 900, -900, 2, 1000, 10, 17}) w.s16(v);
        for (uint8_t b : {1, 4, 5, 6}) w.u8(b);
        for (int16_t v : {2, 0, 0}) w.s16(v);
    };
    fixture.grid = [](OrvoWriter& w) {
        w.s16(2);
        w.u8(1);
        ChordBytes(w, 2, std::string(40, 'D'), 0, 3);
        w.u8(0);  // no chord at all: the measure keeps its one empty slot
    };
    fixture.current = 12;
    // Both records can be followed although their contents make no sense, so the changes stay in
    // the list and only the bad values are dropped.
    fixture.signatures = [](OrvoWriter& w) {
        w.s16(2);
        for (int16_t v : {2, 20, 0, 0, 0, 0, 5, -1, 0, 999, 3, 0}) w.s16(v);  // no such key, no such time
    };
    fixture.instruments = [](OrvoWriter& w) {
        w.s16(1);
        w.s16(1);
        PString(w, "Hors limites");
        w.u8(1);
        w.u8(0);
        w.s32(100);
        w.s16(2);
        for (int16_t v : {0, 0, 127, 99}) w.s16(v);  // channel 99
        w.u8(1);
        for (int16_t v : {127, 64, 0}) {
            w.s16(v);
            w.u8(1);
        }
        w.s16(0);
        w.s32(0);
    };
    Document* doc = ReadOk(Build(fixture));
    const Part& p = **doc->currentPart;
    // The file names section 12 but has only one, so the reader falls back on the first.
    EXPECT_EQ(doc->currentIndex, 0);
    const Portee& s = **p.staves[0];
    // The accidental in the upper half goes from 9 to 2, while the lower half, 3, is kept.
    EXPECT_EQ(At<NoteEvent>(s.events, 0).flags, 0x23);
    const Tablature& t = *reinterpret_cast<const Tablature*>(*s.tablature);
    EXPECT_EQ(t.strings, 16);
    // String 15 has 40 + 15 = 55. The four pitches beyond the sixteenth still have to be read and
    // dropped, or the fields after them would be taken from the wrong bytes.
    EXPECT_EQ(t.openPitches[15], 55);
    EXPECT_EQ(t.handSpan, 8);
    EXPECT_EQ(t.moveCost, 200);
    // Values are moved to the nearest limit and not reset: -900 ends at -100, just as the
    // oversized numbers end at their upper limits.
    EXPECT_EQ(t.openStringCost, -100);
    EXPECT_EQ(t.window, 128);
    EXPECT_EQ(t.lineColour, 4);
    EXPECT_EQ(t.kind, 2);
    const GridMeasure& m = At<GridMeasure>(p.grid, 0);
    // Of the 40 letters 14 are kept.
    EXPECT_STREQ(m.chords[0].name, std::string(14, 'D').c_str());
    // An octave of 0 is replaced by 4, whereas the voicing of 3 is in range and stays.
    EXPECT_EQ(m.chords[0].octave, 4);
    EXPECT_EQ(m.chords[0].voicing, 3);
    EXPECT_EQ(At<GridMeasure>(p.grid, 1).chordCount, 1);
    // Channels run from 0 to 15, so 99 becomes the last one.
    EXPECT_EQ(p.instruments[0]->channel, 15);
    ASSERT_EQ(p.signatureCount, 2);
    // -1 means no change of key. The same kind of value in a section's own key gets the file
    // refused, because a section cannot do without one.
    EXPECT_EQ(At<SignatureChange>(p.signatures, 0).key, -1);
    // A denominator of 0 gives no usable time, so the length of 999 stored with it is dropped too.
    EXPECT_EQ(At<SignatureChange>(p.signatures, 1).length, 0);
}

// --- Damaged files ---

TEST_F(ScoreFile, TruncatedAtEveryOffsetIsRefusedWithoutLeaking) {
    Document* doc = Track(NewDocument());
    PorteeHandle staff = (**doc->currentPart).staves[0];
    // The staff's own event handle goes before it is replaced; otherwise nothing would point to it
    // any more.
    DisposeHandle((**staff).events);
    (**staff).events = testsupport::HandleOf(std::vector<NoteEvent>{Event(60, 96), Event(-1, 96)});
    (**staff).eventCount = 2;
    AppendTextObject(staff, "texte");
    std::vector<uint8_t> bytes = Save(doc, false);
    alerts.setAnswer(2);  // "no" to keeping a file whose end is missing
    // Runs over every length short of the whole file. The bytes read in total grow with the square
    // of the file's size, so the document should stay small.
    for (size_t n = 0; n < bytes.size(); n++) {
        alerts.clear();
        int32_t before = OrvoCountHandles();
        Document* cut = NewDocument();
        ASSERT_FALSE(Load(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)))) << n;
        ASSERT_EQ(alerts.alerts().size(), 1u) << n;
        std::string shown = alerts.texts()[0];
        // Most of a file missing counts as damage; if only the end is gone the user is asked, and
        // the answer set above turns the file down.
        EXPECT_TRUE(shown == kDamaged || shown == "150: " + Text(276)) << n << ": " << shown;
        DisposeDocument(cut);
        EXPECT_EQ(OrvoCountHandles(), before) << n;
    }
}

// When everything but the closing magic could be read, the decision is left to the user: answer 1
// keeps the score, answer 2 refuses it.
TEST_F(ScoreFile, ADamagedTrailerIsTheUsersCall) {
    FixtureFile fixture;
    fixture.trailerMagic = 0x42524958;
    for (int16_t answer : {1, 2}) {
        alerts.clear();
        alerts.setAnswer(answer);
        bool ok = false;
        Read(Build(fixture), &ok);
        EXPECT_EQ(ok, answer == 1);
        EXPECT_EQ(alerts.texts(), std::vector<std::string>{"150: " + Text(276)});
    }
    FixtureFile undated;
    undated.datesPresent = 0;
    // Answer 2 is still in force from the loop, so this read would fail if missing dates raised
    // the question. The document gets the values of a score saved once, just now.
    Document* doc = ReadOk(Build(undated));
    EXPECT_EQ(doc->saveCount, 1);
    EXPECT_EQ(doc->editSeconds, 0u);
    EXPECT_EQ(doc->created, kNow);
}

TEST_F(ScoreFile, ATruncatedInstrumentTagLoopEnds) {
    FixtureFile fixture;
    fixture.instruments = [](OrvoWriter& w) {
        w.s16(1);
        w.s16(1);
        PString(w, "Coupe");
        // The fixed part of an instrument between its name and its tags: 8 + 8 + 1 + 9 + 2 = 28
        // bytes, as written out one by one in the test of ranges above.
        w.zeros(28);
        w.u32(0x12345678);  // foreign data, then the file ends
    };
    fixture.trailer = false;
    std::vector<uint8_t> bytes = Build(fixture);
    // The file ends right after the foreign tag: what Build puts after the instruments goes.
    const long after = 2 + 2 + 2 + 2 + 2 + 1 + 1 + 2 + 2 + 1;
    // Makes sure that the tag really ends 17 bytes before the end. If Build comes to write
    // something else after the instruments, this stops the test before it cuts at the wrong place.
    ASSERT_EQ(Long(bytes, bytes.size() - after - 4), 0x12345678u);
    // The tags end with a 0, which is missing here. A loop that steps over foreign tags must
    // notice the end of the file, or it would go on looking for that 0.
    ExpectRefused(std::vector<uint8_t>(bytes.begin(), bytes.end() - after), "tag loop");
}

TEST_F(ScoreFile, CountsKindsAndIndexesOutsideTheirRangesAreRefused) {
    // A default file with one change to its first staff, so that a refusal can only come from that
    // change.
    auto staffWith = [](std::function<void(StaffFixture&)> change) {
        FixtureFile fixture;
        change(fixture.staves[0]);
        return fixture;
    };
    auto chunk = [](std::function<void(OrvoWriter&)> body) {
        FixtureFile fixture;
        // The body is captured by value, since the function is called by Build long after this one
        // has returned.
        fixture.instruments = [body](OrvoWriter& w) {
            w.s16(1);
            InstrumentBytes(w, 515, "X", body);
        };
        return fixture;
    };
    struct Case {
        const char* what;
        FixtureFile fixture;
    };
    std::vector<Case> cases;
    cases.push_back({"staff kind 7", staffWith([](StaffFixture& s) { s.kind = 7; })});
    cases.push_back({"metronome staff", staffWith([](StaffFixture& s) { s.kind = -1; })});
    cases.push_back({"event count past the end", staffWith([](StaffFixture& s) { s.eventCount = 32767; })});
    cases.push_back({"negative event count", staffWith([](StaffFixture& s) { s.eventCount = -2; })});
    // As a signed byte 200 is -56, which is neither a note nor the -1 accepted elsewhere.
    cases.push_back({"pitch 200", staffWith([](StaffFixture& s) { s.events = {EventBytes{200}}; })});
    cases.push_back({"staff instrument beyond the table", staffWith([](StaffFixture& s) { s.instrument = 5; })});
    cases.push_back({"text length past the end", staffWith([](StaffFixture& s) {
                         s.texts = [](OrvoWriter& w) {
                             w.s16(1);
                             w.zeros(16);
                             Style(w, 3, 0, 12);
                             w.s16(30000);
                         };
                     })});
    cases.push_back({"text count past the end", staffWith([](StaffFixture& s) {
                         s.texts = [](OrvoWriter& w) { w.s16(20000); };
                     })});
    // Too many strings are cut down to 16, but a negative count leaves no way to tell where the
    // pitches end.
    cases.push_back({"tablature string count", staffWith([](StaffFixture& s) {
                         s.tablature = [](OrvoWriter& w) {
                             w.u8(1);
                             w.s16(0);
                             w.s16(-1);
                         };
                     })});
    cases.push_back({"tablature flag 2", staffWith([](StaffFixture& s) { s.tablature = [](OrvoWriter& w) { w.u8(2); }; })});
    // The length is the largest a signed 32-bit number can hold, so adding it to a file position
    // in 32 bits would overflow.
    cases.push_back({"graphic data past the end", staffWith([](StaffFixture& s) {
                         s.liaisons = [](OrvoWriter& w) {
                             w.s16(1);
                             w.s16(1);
                             w.s32(0x7FFFFFFF);
                         };
                     })});
    cases.push_back({"negative graphic data", staffWith([](StaffFixture& s) {
                         s.liaisons = [](OrvoWriter& w) {
                             w.s16(1);
                             w.s16(1);
                             w.s32(-4);
                         };
                     })});
    cases.push_back({"diagram root 9", staffWith([](StaffFixture& s) {
                         s.diagrams = [](OrvoWriter& w) {
                             w.s16(1);
                             ChordBytes(w, 9, "X");
                             w.zeros(16 + 2 + 5);
                         };
                     })});
    // Shared by the cases below and copied into the list by push_back. It is set back to the
    // defaults whenever the next case would otherwise keep the former error; where it is not, the
    // next line overwrites the same field.
    FixtureFile fixture;
    fixture.sectionCount = 0;
    cases.push_back({"no section", fixture});
    fixture.sectionCount = -1;
    cases.push_back({"negative section count", fixture});
    fixture = FixtureFile{};
    fixture.measureLength = 0;
    cases.push_back({"measure length 0", fixture});
    fixture = FixtureFile{};
    fixture.denominator = 0;
    cases.push_back({"denominator 0", fixture});
    fixture = FixtureFile{};
    fixture.key = 15;
    cases.push_back({"key 15", fixture});
    fixture = FixtureFile{};
    fixture.instruments = [](OrvoWriter& w) { w.s16(30000); };
    cases.push_back({"instrument capacity", fixture});
    fixture.instruments = [](OrvoWriter& w) { w.s16(-3); };
    cases.push_back({"negative instrument capacity", fixture});
    fixture.instruments = [](OrvoWriter& w) {
        w.s16(1);
        w.s16(7);
    };
    cases.push_back({"instrument presence 7", fixture});
    fixture = FixtureFile{};
    fixture.grid = [](OrvoWriter& w) {
        w.s16(1);
        w.u8(5);
        for (int i = 0; i < 5; i++) ChordBytes(w, 0, "C");
    };
    cases.push_back({"five chords in a grid measure", fixture});
    fixture.grid = [](OrvoWriter& w) { w.s16(8000); };
    cases.push_back({"grid beyond the measures", fixture});
    fixture = FixtureFile{};
    fixture.placements = [](OrvoWriter& w) {
        w.s16(1);
        for (int16_t v : {0, 3, 2}) w.s16(v);
    };
    cases.push_back({"placement of a missing pattern", fixture});
    fixture = FixtureFile{};
    fixture.tracks = [](OrvoWriter& w) {
        w.s16(1);
        PString(w, "T");
        w.u8(1);
        w.s16(3);  // one staff only
    };
    cases.push_back({"track source staff", fixture});
    fixture.tracks = [](OrvoWriter& w) {
        w.s16(1);
        PString(w, "T");
        w.u8(1);
        w.s16(-1);
        w.s16(0);
        w.s16(1);  // a pattern whose name is missing
        w.u8(255);
    };
    cases.push_back({"track pattern without a name", fixture});
    fixture = FixtureFile{};
    fixture.repeatMarks = [](OrvoWriter& w) {
        w.s16(1);
        w.s16(2);
        for (int16_t v : {9, 1, 1, 0, 0}) w.s16(v);
    };
    cases.push_back({"repeat mark type 9", fixture});
    fixture.widths = [](OrvoWriter& w) {
        w.s16(1);
        w.s16(0);
    };
    // Without this the repeat mark of the case before would be refused first, and the width would
    // not be tested.
    fixture.repeatMarks = nullptr;
    cases.push_back({"measure width 0", fixture});
    fixture = FixtureFile{};
    // The two records differ in their key but both name measure 4.
    fixture.signatures = [](OrvoWriter& w) {
        w.s16(2);
        for (int16_t v : {4, 2, 0, 0, 0, 0, 4, 3, 0, 0, 0, 0}) w.s16(v);
    };
    cases.push_back({"two signature changes in one measure", fixture});
    fixture.signatures = [](OrvoWriter& w) {
        w.s16(1);
        for (int16_t v : {8000, 2, 0, 0, 0, 0}) w.s16(v);
    };
    cases.push_back({"signature change beyond the measures", fixture});
    // Three 16-bit frames need 6 bytes, but only 4 are announced, so playing them would run past
    // the sample's block.
    cases.push_back({"sample frames past its data", chunk([](OrvoWriter& c) {
                         c.u32(0x44474954);  // "DGIT"
                         c.s16(257);
                         c.s16(1);
                         c.zeros(8 + 32);
                         c.s32(4);
                         for (int16_t v : {0, 16}) c.s16(v);
                         c.u32(22050u << 16);
                         for (int16_t v : {60, 127}) c.s16(v);
                         for (int32_t v : {0, 0, 3, 0, 0, 0, 0}) c.s32(v);  // 3 frames of 16 bits in 4 bytes
                         c.u32(0);
                     })});
    cases.push_back({"sample length past the end", chunk([](OrvoWriter& c) {
                         c.u32(0x44474954);
                         c.s16(257);
                         c.s16(1);
                         c.zeros(8 + 32);
                         c.s32(0x10000000);
                     })});
    // The whole list is run even if a case fails, and its text says which one it was.
    for (const Case& c : cases) ExpectRefused(Build(c.fixture), c.what);
}

// Writer and reader must agree on what an empty thing takes up in the file. If one of them left
// out bytes the other counts on, everything behind would be read out of place.
TEST_F(ScoreFile, AnEmptyPatternAndAnEmptyMeasureTableKeepTheFileInStep) {
    Document* doc = Track(NewDocument());
    PartHandle part = doc->currentPart;
    DisposeMeasureTable(part);
    int16_t n = AddAccompTrack(part);
    // Cleared memory gives the pattern its length of 0.
    auto* pattern = reinterpret_cast<TrackPattern*>(NewPtrClear(sizeof(TrackPattern)));
    std::strcpy(pattern->name, "Vide");
    pattern->eventCount = 1;  // a length of 0 with an event left in it
    pattern->events = testsupport::HandleOf(std::vector<NoteEvent>{Event(60, 1)});
    At<AccompTrack>((**part).tracks, n).pattern = pattern;
    Document* read = ReadOk(Save(doc, false));
    const AccompTrack& t = At<AccompTrack>((**read->currentPart).tracks, 0);
    ASSERT_NE(t.pattern, nullptr);
    EXPECT_EQ(t.pattern->eventCount, 1);
    // The document was saved without a measure table, and the reader makes one that covers the
    // measures in use.
    EXPECT_EQ((**read->currentPart).measureCount, (**read->currentPart).usedMeasures);
    EXPECT_EQ((**read->currentPart).staffCount, 3);  // and the tempo staff the reader made
}

// Reads and writes a single record outside a score file, then a damaged one. No document owns
// these records, so the test disposes of their dots itself.
TEST_F(ScoreFile, GuitarChordEntriesOfTheDictionaryFile) {
    GuitarChord entry{};
    entry.chord.octave = 4;
    InitChord(&entry.chord);
    std::strcpy(entry.chord.name, "F");
    entry.chord.root = 3;
    // The six marks are one per string and have no terminator, so they are compared by length
    // further down.
    std::memcpy(entry.marks, "x1234o", 6);
    entry.baseFret = 1;
    entry.preferred = 1;
    entry.dotCount = 2;
    entry.dots = testsupport::HandleOf(std::vector<GuitarChordDot>{{0, 0, 5}, {2, 3, 4}});
    ASSERT_TRUE(OpenDataFile("accguit.dat", "wb"));
    WriteGuitarChord(entry);
    ASSERT_TRUE(CloseDataFile());
    DisposeHandle(entry.dots);

    ASSERT_TRUE(OpenDataFile("accguit.dat", "rb"));
    // Sets the version the record functions go by. It has to come before the first record, since
    // this file has no score header to take it from.
    BeginScoreRecordsRead(kScoreFileVersion, false);
    GuitarChord back{};
    ASSERT_TRUE(ReadGuitarChord(&back));
    CloseDataFile();
    EXPECT_STREQ(back.chord.name, "F");
    EXPECT_EQ(back.chord.root, 3);
    EXPECT_EQ(std::string(back.marks, 6), "x1234o");
    EXPECT_EQ(back.preferred, 1);
    ASSERT_EQ(back.dotCount, 2);
    EXPECT_EQ(At<GuitarChordDot>(back.dots, 1).lastString, 4);
    DisposeHandle(back.dots);

    OrvoWriter w;
    ChordBytes(w, 3, "F");
    w.raw("xxxxxx", 6);
    // The last three bytes are the dot: its row, counted from 0, and its first and last string.
    for (uint8_t b : {0, 0, 0, 1, 5, 0, 0}) w.u8(b);  // base fret 0, one dot on a sixth row
    std::string host;
    // Written with the host's own file functions, into the folder where the data-file layer will
    // look for the name.
    OrvoHostPathInFolder("bad.dat", &host);
    FILE* f = std::fopen(host.c_str(), "wb");
    std::fwrite(w.bytes().data(), 1, w.size(), f);
    std::fclose(f);
    ASSERT_TRUE(OpenDataFile("bad.dat", "rb"));
    BeginScoreRecordsRead(kScoreFileVersion, false);
    GuitarChord bad{};
    EXPECT_FALSE(ReadGuitarChord(&bad));
    // The refusal can be asked for separately from the result of the read.
    EXPECT_TRUE(IsScoreFileRefused());
    // A refused entry must not leave a handle that the caller would have to know about.
    EXPECT_EQ(bad.dots, nullptr);
    CloseDataFile();
}

// Pure arithmetic on rectangles, so it needs neither a document nor the environment. The order is
// top, left, bottom, right: the screen is 768 high and 1024 wide.
TEST(ScoreFileWindow, AStoredPlaceStaysOnTheScreen) {
    const Rect screen{0, 0, 768, 1024};
    struct Case {
        Rect stored;
        bool placed;
        Rect expected;
    } cases[] = {
        {{40, 10, 500, 700}, true, {40, 10, 500, 700}},
        {{-50, -300, 2000, 3000}, true, {0, 0, 768, 1024}},     // a larger screen's place
        {{700, 1000, 760, 1020}, true, {700, 960, 764, 1024}},  // off the corner: pulled back
        {{0, 0, 0, 0}, false, {0, 0, 0, 0}},                    // no place stored
        {{100, 300, 50, 200}, false, {100, 300, 50, 200}},      // turned round
    };
    for (const Case& c : cases) {
        // The function changes its argument, so it works on a copy. In the cases it turns down,
        // the rectangle has to stay as it was.
        Rect r = c.stored;
        EXPECT_EQ(FitStoredWindowRect(&r, screen), c.placed);
        EXPECT_EQ(std::memcmp(&r, &c.expected, sizeof r), 0) << r.top << " " << r.left << " " << r.bottom << " " << r.right;
    }
    // With an empty screen there is no place to fit even a good rectangle into.
    Rect r{10, 10, 100, 100};
    EXPECT_FALSE(FitStoredWindowRect(&r, Rect{0, 0, 0, 0}));
}

// --- Writing ---

using testsupport::FileSizeLimit;

// Saves once without a limit, then twice with too little room. Save returns the bytes found under
// the file's name, so equal bytes mean that a failed save left the former score in place.
TEST_F(ScoreFile, AWriteErrorFailsTheSaveAndKeepsTheFormerFile) {
    Document* doc = Track(BuildRichDocument());
    // Larger than the write buffer, so that a write fails in the middle as well as at the end.
    PorteeHandle staff = (**doc->parts[1]).staves[0];
    DisposeHandle((**staff).events);
    (**staff).events = testsupport::HandleOf(std::vector<NoteEvent>(4000, Event(60, 96)));
    (**staff).eventCount = 4000;
    bool ok = false;
    std::vector<uint8_t> former = Save(doc, false, &ok);
    ASSERT_TRUE(ok);
    // The file must stay larger than the second limit, or that save would succeed.
    for (rlim_t limit : {rlim_t{100}, rlim_t{20000}}) {
        alerts.clear();
        std::vector<uint8_t> now;
        {
            // The limit ends with this block, so the checks after it run under normal conditions.
            FileSizeLimit small(limit);
            now = Save(doc, false, &ok);
        }
        EXPECT_FALSE(ok) << limit;
        EXPECT_EQ(now, former) << limit;
        ASSERT_FALSE(alerts.alerts().empty());
    }
}

}  // namespace
}  // namespace scorefiletest
