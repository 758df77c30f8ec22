// A score several write buffers long, written, read back from the file and from memory, and
// written again: the same bytes.
#include <gtest/gtest.h>

#include "briioelt.h"
#include "score.h"
#include "scorefile.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"
#include "tests/support/HandleData.h"

namespace {

using namespace scorefiletest;

// The bytes read into a new window's document (from memory, or from a file) and saved again, its
// save count set back to the file's.
std::vector<uint8_t> ReadAndSaveAgain(const std::vector<uint8_t>& bytes, bool memory, int16_t saveCount) {
    Document* doc = NewDocument();
    bool read = false;
    if (memory) {
        read = OpenDataMemory(bytes.data(), bytes.size()) && ReadScoreFile(doc);
        CloseDataFile();
    } else {
        read = Load(doc, bytes);
    }
    EXPECT_TRUE(read) << (memory ? "memory" : "file");
    doc->saveCount = saveCount;  // a read counts the save it comes from
    bool ok = false;
    std::vector<uint8_t> again = Save(doc, false, &ok);
    EXPECT_TRUE(ok);
    DisposeDocument(doc);
    return again;
}

TEST(LargeScore, RoundTripsByteForByte) {
    Environment env;
    Document* doc = BuildRichDocument();
    PorteeHandle staff = (**doc->parts[1]).staves[0];
    DisposeHandle((**staff).events);
    std::vector<NoteEvent> events;
    for (int i = 0; i < 9000; i++) events.push_back(Event(40 + i % 40, static_cast<uint16_t>(24 + i % 5 * 24)));
    (**staff).events = testsupport::HandleOf(events);
    (**staff).eventCount = static_cast<int16_t>(events.size());
    Save(doc, false);  // the editing time moves on once; from then on a save gives the same bytes
    bool ok = false;
    std::vector<uint8_t> first = Save(doc, false, &ok);
    ASSERT_TRUE(ok);
    ASSERT_GT(first.size(), 4u * 16384u);
    for (bool memory : {true, false}) EXPECT_EQ(ReadAndSaveAgain(first, memory, doc->saveCount), first) << memory;
    DisposeDocument(doc);
}

}  // namespace
