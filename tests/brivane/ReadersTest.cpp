// The table of readers: which row takes which file, and a score loaded through its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers.h"
#include "briioelt.h"
#include "score.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(Readers, EachKindIsDetectedByItsFirstBytes) {
    struct Case {
        std::vector<uint8_t> head;
        const char* name;
        int16_t kind;
    } cases[] = {
        {Bytes("BRIV\x02\x03"), "song.mus", kDocumentScore},
        {Bytes("BRIV"), nullptr, kDocumentScore},
        {Bytes("EXPO\x02\x03"), "song.mus", kDocumentExportScore},  // the bytes decide, not the name
        {Bytes("BRI"), "song.mus", kDocumentUnknown},               // too short to hold the magic
        {Bytes("briv"), "song.mus", kDocumentUnknown},
        {Bytes(std::string("MThd\0\0\0\6", 8)), "song.mid", kDocumentMidi1},  // no format word yet: the reader decides
        {{}, "empty.mus", kDocumentUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.head.begin(), c.head.end()));
        EXPECT_EQ(DetectDocumentKind(c.head.data(), c.head.size(), c.name), c.kind);
        const OutsideReader* r = FindReader(c.head.data(), c.head.size(), c.name);
        EXPECT_EQ(r ? r->kind : int16_t{kDocumentUnknown}, c.kind);
    }
    EXPECT_EQ(DetectDocumentKind(nullptr, 4, nullptr), kDocumentUnknown);
    for (const OutsideReader& r : OutsideReaders()) {
        EXPECT_NE(r.name, nullptr);
        EXPECT_NE(r.load, nullptr);
    }
}

TEST(Readers, AScoreLoadsThroughItsRow) {
    scorefiletest::Environment env;
    Document* written = scorefiletest::BuildRichDocument();
    for (bool exportVariant : {false, true}) {
        std::vector<uint8_t> bytes = scorefiletest::Save(written, exportVariant);
        ASSERT_TRUE(OpenDataMemory(bytes.data(), bytes.size()));
        const OutsideReader* r = FindReaderOfOpenFile("score.mus");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, exportVariant ? kDocumentExportScore : kDocumentScore);
        EXPECT_EQ(TellFile(), 0);
        Document* read = scorefiletest::NewDocument();
        EXPECT_TRUE(r->load(read));
        CloseDataFile();
        EXPECT_STREQ(read->title, written->title);
        scorefiletest::DisposeDocument(read);
    }
    scorefiletest::DisposeDocument(written);

    // A file shorter than the head the table looks at is not marked short by the look.
    const uint8_t tiny[] = {'B', 'R'};
    ASSERT_TRUE(OpenDataMemory(tiny, sizeof tiny));
    EXPECT_EQ(FindReaderOfOpenFile(nullptr), nullptr);
    EXPECT_FALSE(IsFileShort());
    CloseDataFile();
}

}  // namespace
