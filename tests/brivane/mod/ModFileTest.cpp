// The module reader on modules put together here from the format's layout: what each kind of module
// becomes (staves, instruments with their samples, notes, tempo), the effects that move time, the
// damage it refuses without touching the document, and the damage it mends.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "briioelt.h"
#include "briiomod.h"
#include "bripobj.h"
#include "host/files.h"
#include "readers.h"
#include "scletemp.h"
#include "sclesol.h"
#include "scvtdgit.h"
#include "sinstrum.h"
#include "toolbox/memory/Memory.h"
#include "tests/brivane/midi/MidiSupport.h"
#include "tests/brivane/mod/ModBuilder.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/TempFolder.h"

namespace {

using modtest::Bytes;
using modtest::ModBuilder;

constexpr uint16_t kC4 = 428, kC5 = 214, kC3 = 856;  // pitches 60, 72, 48

class ModFileTest : public ::testing::Test {
protected:
    // The documents are disposed of in the destructor's body, while env_ still exists; members are
    // destroyed only after it.
    ~ModFileTest() override {
        for (Document* doc : docs_) scorefiletest::DisposeDocument(doc);
    }
    // A new score window's document the bytes were read into as "song.mod".
    Document* Import(const Bytes& bytes, bool* ok) {
        Document* doc = scorefiletest::NewDocument();
        // Recorded before the read, so that the document is freed even if the module is refused.
        docs_.push_back(doc);
        SetDocumentFileName(doc, "song.mod");
        *ok = OpenDataMemory(bytes.data(), bytes.size()) && ReadModFile(doc);
        CloseDataFile();
        return doc;
    }
    std::vector<PorteeHandle> Trebles(Document* doc) { return modtest::StavesOfKind(doc->currentPart, kPorteeTreble); }
    // When there is not exactly one tempo staff the text gives their number instead, which matches
    // no expected list and shows in the failure message.
    std::string Tempi(Document* doc) {
        std::vector<PorteeHandle> tempo = modtest::StavesOfKind(doc->currentPart, kPorteeTempo);
        return tempo.size() == 1 ? miditest::NoteList(tempo[0]) : "tempo staves: " + std::to_string(tempo.size());
    }
    // "step@time/12" for each percentage at each time.
    static std::string TempoMarks(std::initializer_list<std::pair<int, int>> marks) {
        std::string out;
        for (auto [time, percent] : marks) {
            if (!out.empty()) out += ' ';
            // A tempo event holds its step where a note holds its pitch, so NoteList prints it in
            // the same form.
            out += std::to_string(TempoPercentToStep(static_cast<int16_t>(percent))) + "@" + std::to_string(time) + "/12";
        }
        return out;
    }
    // Also checks that the staff's first sample is valid. If the staff has no instrument, the
    // header comes back zeroed and *sample is left alone, so callers set it to null beforehand.
    static SampleHeader SampleOf(PartHandle part, PorteeHandle staff, Handle* sample = nullptr) {
        SampleHeader h{};
        const Instrument* in = GetAllocatedInstrument(part, (**staff).instrument);
        if (!in) return h;
        GetSampleHeader(in->rawSamples[0], &h);
        EXPECT_TRUE(IsSampleValid(in->rawSamples[0]));
        if (sample) *sample = in->rawSamples[0];
        return h;
    }

    scorefiletest::Environment env_;
    std::vector<Document*> docs_;
};

TEST(ModDetection, SignaturesNamesAndPeriods) {
    struct Signature {
        const char* text;
        int16_t channels;
    } signatures[] = {
        {"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"FLT8", 8}, {"4CHN", 4}, {"6CHN", 6}, {"9CHN", 9},
        {"10CH", 10}, {"12CH", 12}, {"64CH", 64},
        // Anything else is a 15-sample module.
        {"3CHN", 0}, {"65CH", 0}, {"09CH", 0}, {"6CH ", 0}, {"m.k.", 0}, {"\0\0\0\0", 0},
    };
    for (const Signature& s : signatures) {
        SCOPED_TRACE(s.text);
        // A count of 0 means that the four bytes are no signature. Two digits go with "CH" and one
        // with "CHN", so "6CH " and "09CH" are both turned down.
        EXPECT_EQ(GetModChannelCount(reinterpret_cast<const uint8_t*>(s.text)), s.channels);
    }
    for (const char* name : {"a.mod", "A.MOD", "my.song.Mod"}) EXPECT_TRUE(IsModFile(name)) << name;
    for (const char* name : {"mod", "a.mid", "a.mod.bak", "amod", ""}) EXPECT_FALSE(IsModFile(name)) << name;
    EXPECT_FALSE(IsModFile(nullptr));
    // The name decides, after every kind the bytes tell.
    const uint8_t midi[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // These bytes are the start of a MIDI file of format 1, and they win over the name. The next
    // check skips the first four of them, so only the name is left to decide.
    EXPECT_EQ(DetectDocumentKind(midi, sizeof midi, "x.mod"), kDocumentMidi1);
    EXPECT_EQ(DetectDocumentKind(midi + 4, 4, "x.MOD"), kDocumentModule);

    struct Period {
        int32_t period;
        int16_t pitch;
    } periods[] = {
        {1712, 36}, {907, 47}, {428, 60}, {214, 72}, {170, 76}, {143, 79}, {135, 80}, {113, 83},
        {56, 95}, {28, 107}, {429, -1}, {0, -1}, {27, -1}, {1713, -1},
    };
    // Half the period is an octave higher: 428 gives 60 and 214 gives 72. The period must match
    // the table exactly, so 429 gives -1, as do values outside 28 to 1712.
    for (const Period& p : periods) EXPECT_EQ(PeriodToPitch(p.period), p.pitch) << p.period;
}

TEST_F(ModFileTest, AFourChannelModuleBecomesStavesOfDigitalInstruments) {
    // A row is 24 units long, so the two patterns of 64 rows last 3072. Staves follow the samples:
    // sample 3 is too short to have one, and the bad period on channel 3 adds nothing to that of
    // sample 2.
    ModBuilder b("M.K.", 4);
    b.sample(1) = {"Flute", 100, 0, 48, 10, 40};  // loop from byte 20 to 100 of 200
    b.sample(2) = {"", 50, 0x0F, 64, 0, 50};      // looping to its end; unnamed
    b.sample(3) = {"Tiny", 1};                    // under two words: no instrument
    b.setOrder({0, 1});
    b.note(0, 0, 0, 1, kC4);
    b.note(0, 4, 0, 1, kC5);
    b.note(0, 0, 1, 2, kC3);
    b.effect(1, 0, 1, 0xC, 0);     // silent from the second position on
    b.note(0, 8, 2, 3, kC4);       // its sample was skipped
    b.note(0, 2, 3, 2, 429);       // not a period of the table: a rest
    testsupport::ScopedAlertRecorder alerts;
    bool ok = false;
    Document* doc = Import(b.build(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_EQ(doc->fileKind, kDocumentScore);
    PartHandle part = doc->currentPart;
    EXPECT_EQ(doc->partCount, 1);
    EXPECT_EQ((**part).tempo, 125);
    EXPECT_EQ(Tempi(doc), TempoMarks({{0, 100}}));
    std::vector<PorteeHandle> staves = Trebles(doc);
    ASSERT_EQ(staves.size(), 2u);
    EXPECT_STREQ((**staves[0]).name, "Flute");
    EXPECT_STREQ((**staves[1]).name, "Instr2");
    // The velocity is twice the volume, 48 giving 96. The second note starts at row 4, time 96,
    // and lasts to the end: 3072 - 96 = 2976.
    EXPECT_EQ(miditest::NoteList(staves[0], true), "60@0/96 v96 l100 72@96/2976 v96 l100");
    // Volume 64 would give 128 and is held at 127. The note is silenced at row 64 of 128, which
    // makes it a legato of 50 while its written length stays whole.
    EXPECT_EQ(miditest::NoteList(staves[1], true), "48@0/3072 v127 l50");

    const Instrument* flute = GetAllocatedInstrument(part, (**staves[0]).instrument);
    ASSERT_NE(flute, nullptr);
    EXPECT_STREQ(flute->name, "Flute");
    EXPECT_EQ(flute->outputKind, kOutputDigital);
    EXPECT_EQ(flute->volume, 64);
    EXPECT_EQ(flute->ownSamples, 1);
    Handle data = nullptr;
    SampleHeader h = SampleOf(part, staves[0], &data);
    EXPECT_EQ(h.bits, 8);
    EXPECT_EQ(h.formatFlags, kSamplePlain);
    EXPECT_EQ(h.rate, kModSampleRate);
    EXPECT_EQ(h.rootKey, kModRootKey);
    // Header lengths are in words and these are in bytes: 100 words are 200 frames, and a loop
    // from word 10 for 40 words runs from 20 to 100.
    EXPECT_EQ(h.frameCount, 200);
    EXPECT_EQ(h.loopStart, 20);
    EXPECT_EQ(h.loopEnd, 100);
    ASSERT_NE(data, nullptr);
    const auto* frames = reinterpret_cast<const uint8_t*>(*data + kSampleHeaderSize);
    EXPECT_EQ(frames[0], 0);  // -128 signed
    EXPECT_EQ(frames[199], 199);
    // A loop to the last frame has it once more behind.
    h = SampleOf(part, staves[1], &data);
    EXPECT_EQ(h.frameCount, 101);
    EXPECT_EQ(h.loopStart, 0);
    EXPECT_EQ(h.loopEnd, 100);
    frames = reinterpret_cast<const uint8_t*>(*data + kSampleHeaderSize);
    EXPECT_EQ(frames[100], frames[99]);
}

TEST_F(ModFileTest, ModulesOfEveryLayoutPutTheirLastChannelOnItsStaff) {
    struct Case {
        const char* signature;
        int channels;
    } cases[] = {{"", 4}, {"M.K.", 4}, {"FLT8", 8}, {"6CHN", 6}, {"8CHN", 8}, {"12CH", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        ModBuilder b(c.signature, c.channels);
        b.sample(1) = {"Piano", 10};
        // The last channel is the one that goes wrong if the reader takes a wrong channel count or
        // pattern offset, since its cell would then be looked for elsewhere.
        b.note(0, 16, c.channels - 1, 1, kC4);
        // A 15-sample module has no sample 20: its cell names none.
        b.note(0, 8, 0, 20, kC5);
        bool ok = false;
        Document* doc = Import(b.build(), &ok);
        ASSERT_TRUE(ok);
        std::vector<PorteeHandle> staves = Trebles(doc);
        ASSERT_EQ(staves.size(), 1u);
        // Row 16 is at 384, and the single pattern of 1536 leaves 1152 for the note. In the
        // 31-sample modules sample 20 exists but has no data, so it gets no staff either.
        EXPECT_EQ(miditest::NoteList(staves[0]), "60@384/1152");
    }
}

TEST_F(ModFileTest, SpeedAndBpmGiveThePartsTempoAndTheTempoStaff) {
    struct Case {
        const char* name;
        // Parameters below 0x20 set the ticks in a row and higher ones the beats a minute. The
        // tempo is beats x 6 / ticks, so F03 at 125 beats gives 250, or 200 per cent of the part's
        // 125. A change is marked at the row after its effect: time 24 for row 0.
        std::vector<std::array<int, 4>> effects;  // row, channel, command, parameter
        int16_t tempo;
        // In the last case a row is written as 12 units instead of 24, so the score needs half the
        // beats for the same speed. 255 x 6 = 1530 becomes 765, which is 398 per cent of 192;
        // dividing by 384 does both steps at once.
        std::string marks;
        std::string notes;  // a note at row 0 until row 4
    } cases[] = {
        // Only the last channel's F of a row plays; the first row's set the range.
        {"F06 F7D", {{0, 0, 0xF, 0x06}, {0, 1, 0xF, 0x7D}}, 125, TempoMarks({{0, 100}, {24, 100}}), "60@0/96"},
        {"F03", {{0, 0, 0xF, 0x03}}, 125, TempoMarks({{0, 100}, {24, 200}}), "60@0/96"},
        {"F00 does nothing", {{0, 0, 0xF, 0x00}}, 125, TempoMarks({{0, 100}}), "60@0/96"},
        // 1530 a minute: rows become thirty-seconds.
        {"F01 then FFF", {{0, 0, 0xF, 0x01}, {1, 0, 0xF, 0xFF}}, 192,
         TempoMarks({{0, 125 * 100 / 384}, {12, 750 * 100 / 384}, {24, 1530 * 100 / 384}}), "60@0/48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModBuilder b("M.K.", 4);
        b.sample(1) = {"Piano", 10};
        b.note(0, 0, 3, 1, kC4);
        b.note(0, 4, 3, 1, kC5);
        for (auto [row, channel, command, parameter] : c.effects)
            b.effect(0, row, channel, static_cast<uint8_t>(command), static_cast<uint8_t>(parameter));
        bool ok = false;
        Document* doc = Import(b.build(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ((**doc->currentPart).tempo, c.tempo);
        EXPECT_EQ(Tempi(doc), c.marks);
        // Only the first note is compared; the one from row 4 runs to the end of the pattern and
        // says nothing about the tempo.
        EXPECT_EQ(miditest::NoteList(Trebles(doc)[0]).substr(0, c.notes.size()), c.notes);
    }
}

TEST_F(ModFileTest, VolumeEffectsGiveVelocityAndLegato) {
    ModBuilder b("M.K.", 4);
    b.sample(1) = {"A", 10, 0, 64};
    b.sample(2) = {"B", 10, 0, 20};
    b.note(0, 0, 0, 1, kC4);
    b.effect(0, 2, 0, 0xC, 0);  // heard for two rows of four
    b.note(0, 4, 0, 1, kC5);    // the sample's volume again
    b.note(0, 0, 1, 2, kC3, 0xA, 0x20);  // 20 + 2 x 64 / 13
    b.effect(0, 1, 1, 0xA, 0x0F);        // down to 0 after one row
    bool ok = false;
    Document* doc = Import(b.build(), &ok);
    ASSERT_TRUE(ok);
    std::vector<PorteeHandle> staves = Trebles(doc);
    ASSERT_EQ(staves.size(), 2u);
    // The first note is heard for 2 rows of 4, hence legato 50. The second starts with the
    // sample's volume again, so the C00 before it does not carry over.
    EXPECT_EQ(miditest::NoteList(staves[0], true), "60@0/96 v127 l50 72@96/1440 v127 l100");
    // The slide in the first row adds 9 to the volume of 20, and 29 doubled is 58. The slide down
    // in row 1 silences the note after 1 row of 64, a legato of 1 per cent.
    EXPECT_EQ(miditest::NoteList(staves[1], true), "48@0/1536 v58 l1");
}

// The row that holds a jump or break is still played, so one in row 1 starts the next pattern at
// 48. A break's parameter is read as two decimal digits: 0x10 means row 10, which leaves 54 rows
// or 1296 units, and 0x70 means row 70, which is past the end and becomes row 0.
TEST_F(ModFileTest, JumpsBreaksLoopsAndDelaysMoveTheRows) {
    struct Case {
        const char* name;
        // In the loop case E60 marks row 0 and E62 in row 1 goes back twice, so the two rows are
        // played three times and the last pass runs on for the full 1536. In the delay case EE2
        // holds row 0 for two more rows, 72 units, and the other 63 rows give 1512.
        std::vector<uint8_t> order;
        // pattern, row, period (0: an effect only), command, parameter
        std::vector<std::array<int, 5>> cells;
        std::string notes;
    } cases[] = {
        {"a backward jump is not taken", {0, 1}, {{0, 0, kC4, 0, 0}, {1, 0, kC5, 0, 0}, {1, 63, 0, 0xB, 0x00}},
         "60@0/1536 72@1536/1536"},
        {"a forward jump", {0, 1, 2}, {{0, 0, kC4, 0, 0}, {0, 1, 0, 0xB, 0x02}, {1, 0, kC5, 0, 0}, {2, 0, 107, 0, 0}},
         "60@0/48 84@48/1536"},
        {"a jump past the song ends it", {0, 1}, {{0, 0, kC4, 0, 0}, {0, 1, 0, 0xB, 0x09}, {1, 0, kC5, 0, 0}},
         "60@0/48"},
        {"a break to row 10", {0, 1}, {{0, 0, kC4, 0, 0}, {0, 1, 0, 0xD, 0x10}, {1, 9, kC3, 0, 0}, {1, 10, kC5, 0, 0}},
         "60@0/48 72@48/1296"},
        {"a break past row 63", {0, 1}, {{0, 0, kC4, 0, 0}, {0, 1, 0, 0xD, 0x70}, {1, 0, kC5, 0, 0}},
         "60@0/48 72@48/1536"},
        {"a loop runs twice more", {0}, {{0, 0, kC4, 0xE, 0x60}, {0, 1, 0, 0xE, 0x62}}, "60@0/48 60@48/48 60@96/1536"},
        {"a delay holds the row", {0}, {{0, 0, kC4, 0xE, 0xE2}, {0, 1, kC5, 0, 0}}, "60@0/72 72@72/1512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModBuilder b("M.K.", 4);
        b.sample(1) = {"Piano", 10};
        b.setOrder(c.order);
        // A cell with period 0 is given sample 0 as well, so that it carries its effect without
        // starting a note.
        for (auto [pattern, row, period, command, parameter] : c.cells)
            b.note(pattern, row, 0, period ? 1 : 0, static_cast<uint16_t>(period), static_cast<uint8_t>(command),
                   static_cast<uint8_t>(parameter));
        bool ok = false;
        Document* doc = Import(b.build(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(miditest::NoteList(Trebles(doc)[0]), c.notes);
    }
}

TEST_F(ModFileTest, LoopsThatNeverEndStopWhereTheScoreDoes) {
    ModBuilder b("8CHN", 8);
    b.sample(1) = {"Piano", 10};
    b.note(0, 0, 0, 1, kC4);
    // Eight nested loops of fifteen: far more rows than a score holds.
    for (int c = 0; c < 8; c++) {
        b.effect(0, 0, c, 0xE, 0x60);
        b.effect(0, 63, c, 0xE, 0x6F);
    }
    bool ok = false;
    Document* doc = Import(b.build(), &ok);
    ASSERT_TRUE(ok);
    // Each pass through the pattern starts the note again, so a count above 1000 shows that the
    // loops were followed a long way. Reaching the limit of the score ends the import but is not
    // an error.
    EXPECT_GT((**Trebles(doc)[0]).eventCount, 1000);
}

TEST_F(ModFileTest, DamagedModulesAreRefusedAndTheScoreKept) {
    ModBuilder good("M.K.", 4);
    good.sample(1) = {"Piano", 10};
    good.note(0, 0, 0, 1, kC4);
    const Bytes module = good.build();
    // Without a signature there is nothing to prove that a file is a module, so the reader checks
    // the header values of this kind more strictly. The cases made from it each change one byte.
    ModBuilder old("", 4);
    old.sample(1) = {"Piano", 10};
    // In a 15-sample module offset 45 is the first sample's volume, 470 the song length and 472
    // the first order entry.
    auto oldWith = [&](size_t at, uint8_t value) {
        Bytes b = old.build();
        b[at] = value;
        return b;
    };
    const std::string read = ModErrorText(kModCannotRead), unknown = ModErrorText(kModNotAModule),
                      seek = ModErrorText(kModCannotSeek);
    // The expected messages come from the function the reader's texts belong to, so two are
    // compared with literals here; otherwise a wrong text would agree with itself.
    EXPECT_EQ(read, "Lecture d'octet impossible\n");
    EXPECT_EQ(unknown, "Erreur inconnue\n");
    // Cut at 900, the module has no signature at 1080 and is read as the 15-sample kind. Its song
    // length would then be at 470, which in this layout is the first byte of sample 16's name: 0,
    // so no song. The cut at 1084 + 512 leaves half of the 1024 bytes of a four-channel pattern.
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        // Shorter than the offset of the first sample header.
        {"empty", {}, seek},
        {"text", Bytes{'m', 'u', 's', 'i', 'c'}, seek},
        {"cut inside the headers", Bytes(module.begin(), module.begin() + 400), read},
        // Without its signature what is left reads as a 15-sample module with no song.
        {"cut before the signature", Bytes(module.begin(), module.begin() + 900), unknown},
        {"cut inside the patterns", Bytes(module.begin(), module.begin() + 1084 + 512), read},
        {"an order naming a pattern not there", [&] {
             Bytes b = module;
             // The order list starts at 952. Its sixth entry lies beyond the song's single
             // position but still counts, so the reader looks for eight patterns where the file
             // holds one.
             b[952 + 5] = 7;
             return b;
         }(), read},
        {"15 samples, a volume above 64", oldWith(20 + 25, 65), unknown},
        {"15 samples, no song", oldWith(470, 0), unknown},
        {"15 samples, a song above 128", oldWith(470, 129), unknown},
        {"15 samples, a pattern above 127", oldWith(472, 128), unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document* doc = scorefiletest::NewDocument();
        docs_.push_back(doc);
        PartHandle before = doc->currentPart;
        const int16_t staves = (**before).staffCount, kind = doc->fileKind;
        testsupport::ScopedAlertRecorder alerts;
        ASSERT_TRUE(OpenDataMemory(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(ReadModFile(doc));
        CloseDataFile();
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts()[0].text, c.message);
        // Comparing handles shows that the part was never replaced, not just that an equal one
        // stands there now.
        EXPECT_EQ(doc->currentPart, before);
        EXPECT_EQ(doc->partCount, 1);
        EXPECT_EQ((**before).staffCount, staves);
        EXPECT_EQ(doc->fileKind, kind);
    }
}

TEST_F(ModFileTest, RunningShortOfMemoryAnywhereLeavesTheScoreAsItWas) {
    ModBuilder b("M.K.", 4);
    b.sample(1) = {"A", 10};
    b.sample(2) = {"B", 10, 0, 64, 0, 10};
    b.note(0, 0, 0, 1, kC4, 0xF, 0x03);
    b.note(0, 4, 1, 2, kC5);
    const Bytes bytes = b.build();
    bool completed = false;
    int refused = 0;
    // Each round lets one more allocation succeed before the heap fails, so the failure moves step
    // by step through the whole import until a read completes. The bound of 500 ends the loop if
    // none ever does, and the check after it then fails.
    for (int successes = 0; !completed && successes < 500; successes++) {
        SCOPED_TRACE(successes);
        Document* doc = scorefiletest::NewDocument();
        docs_.push_back(doc);
        PartHandle before = doc->currentPart;
        const int16_t staves = (**before).staffCount;
        // Counted once the new document exists, so that a refused import must free each handle it
        // made to get back to this number.
        const int32_t handles = OrvoCountHandles();
        testsupport::ScopedAlertRecorder alerts;
        ASSERT_TRUE(OpenDataMemory(bytes.data(), bytes.size()));
        {
            // The failing heap covers the read alone; making the document, opening the data and
            // closing it have normal memory.
            testsupport::ScopedFailingHeap heap;
            testsupport::FailingHeap::FailAfter(successes);
            completed = ReadModFile(doc);
        }
        CloseDataFile();
        // A completed import has changed the document, so the checks for an untouched score below
        // do not apply to it.
        if (completed) break;
        refused++;
        EXPECT_FALSE(alerts.alerts().empty());
        EXPECT_EQ(doc->currentPart, before);
        EXPECT_EQ(doc->partCount, 1);
        EXPECT_EQ((**before).staffCount, staves);
        EXPECT_EQ(OrvoCountHandles(), handles);
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(refused, 10);  // the file, the cells, the part, each staff, instrument and sample
}

TEST_F(ModFileTest, AnImportedModuleSavesAsAScoreWithItsSamples) {
    ModBuilder b("M.K.", 4);
    b.sample(1) = {"Lead", 30, 0, 64, 5, 10};
    b.note(0, 0, 0, 1, kC4, 0xF, 0x03);
    b.note(0, 4, 0, 1, kC5);
    bool ok = false;
    Document* doc = Import(b.build(), &ok);
    ASSERT_TRUE(ok);
    Document* read = scorefiletest::NewDocument();
    docs_.push_back(read);
    // The imported score goes through the program's own format into a second document, and the two
    // are then compared with each other.
    ASSERT_TRUE(scorefiletest::Load(read, scorefiletest::Save(doc, false)));
    std::vector<PorteeHandle> staves = Trebles(read);
    ASSERT_EQ(staves.size(), 1u);
    EXPECT_EQ(miditest::NoteList(staves[0]), miditest::NoteList(Trebles(doc)[0]));
    EXPECT_EQ(Tempi(read), Tempi(doc));
    Handle sample = nullptr;
    const SampleHeader h = SampleOf(read->currentPart, staves[0], &sample);
    // 30 words are 60 frames; the loop from word 5 for 10 words runs from 10 to 30. Saving must
    // leave these numbers as the import made them.
    EXPECT_EQ(h.frameCount, 60);
    EXPECT_EQ(h.loopStart, 10);
    EXPECT_EQ(h.loopEnd, 30);
    EXPECT_EQ(h.rootKey, kModRootKey);
}

TEST_F(ModFileTest, HeadersThatOverstepTheirDataAreFitted) {
    ModBuilder b("M.K.", 4);
    b.sample(1) = {"Loud", 50, 0x9F, 80, 40, 40};  // loop past the end; volume above 64
    b.sample(2) = {"Far", 50, 0, 64, 60, 10};      // loop starting past the end: none
    b.sample(3) = {"Cut", 100, 0, 64, 70, 30};     // the file ends 50 bytes into its data
    // Only sample 1 is ever played, yet all three get a staff, since each still has data the
    // reader can use.
    b.note(1, 0, 0, 1, kC4);
    b.setOrder({1, 0}, 200);  // positions past the table's 128, the others of pattern 0
    Bytes bytes = b.build();
    // Sample 3's data are the last in the file, so the cut touches nothing else: 200 bytes less
    // 150 leaves 50.
    bytes.resize(bytes.size() - 150);
    bool ok = false;
    Document* doc = Import(bytes, &ok);
    ASSERT_TRUE(ok);
    PartHandle part = doc->currentPart;
    std::vector<PorteeHandle> staves = Trebles(doc);
    ASSERT_EQ(staves.size(), 3u);
    // 128 positions of 64 rows: longer than a note value holds.
    EXPECT_EQ(miditest::NoteList(staves[0], true), "60@0/3840 v127 l100");
    SampleHeader h = SampleOf(part, staves[0]);
    // The loop starts at byte 80 and would end at 160, so it is cut to the 100 bytes there are. It
    // now reaches the last frame, which is therefore repeated once: 101 frames.
    EXPECT_EQ(h.loopStart, 80);
    EXPECT_EQ(h.loopEnd, 100);
    EXPECT_EQ(h.frameCount, 101);
    h = SampleOf(part, staves[1]);
    // The loop would start at byte 120 of 100, so there is none, and with no loop no extra frame
    // is added.
    EXPECT_EQ(h.loopStart, h.loopEnd);
    EXPECT_EQ(h.frameCount, 100);
    h = SampleOf(part, staves[2]);
    EXPECT_EQ(h.frameCount, 50);
    EXPECT_EQ(h.loopStart, 0);  // 140 is past the 50 bytes left
    EXPECT_EQ(h.loopEnd, 0);
}

// Modules of a Debian package (never copied here), where xmp is there to say which files are modules.
TEST_F(ModFileTest, ModulesOfADebianPackageImport) {
    const std::string folder = "/usr/share/games/tecnoballz/musics";
    std::vector<host::FolderEntry> entries;
    // xmp says which files are modules of the expected kind and the folder supplies them, so the
    // test is skipped if either is missing.
    if (!miditest::HasTool("xmp") || !host::ListFolder(folder, &entries)) GTEST_SKIP() << "xmp or tecnoballz-data absent";
    int modules = 0;
    for (const host::FolderEntry& e : entries) {
        if (!IsModFile(e.name.c_str())) continue;
        SCOPED_TRACE(e.name);
        const std::string path = folder + "/" + e.name;
        std::string type;
        if (FILE* p = popen(("xmp --load-only '" + path + "' 2>&1").c_str(), "r")) {
            // If xmp fails or prints no such line, type stays empty and the file is not counted
            // below.
            char line[256];
            while (std::fgets(line, sizeof line, p))
                if (std::string(line).rfind("Module type", 0) == 0) type = line;
            pclose(p);
        }
        testsupport::ScopedAlertRecorder alerts;
        bool ok = false;
        // The import comes before the look at type, so files of other formats go through the
        // reader too, though their result is not judged.
        Document* doc = Import(testsupport::ReadFile(path), &ok);
        // Another tracker's format under the name: refused or read, never more.
        if (type.find("M.K.") == std::string::npos) continue;
        modules++;
        EXPECT_TRUE(ok);
        EXPECT_TRUE(alerts.alerts().empty());
        std::vector<PorteeHandle> staves = Trebles(doc);
        EXPECT_FALSE(staves.empty());
        int32_t events = 0;
        for (PorteeHandle s : staves) {
            events += (**s).eventCount;
            // Called for the check inside it that the staff's sample is valid; the header it
            // returns is not used.
            SampleOf(doc->currentPart, s);
        }
        EXPECT_GT(events, 0);
    }
    // Keeps the test from passing when the folder holds no file that was really checked.
    EXPECT_GT(modules, 0);
}

}  // namespace
