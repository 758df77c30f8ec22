// Parts populated the way the owners of their lists would, and byte images of everything a part
// owns, for tests that copy, move, free or restore parts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "score.h"
#include "tests/support/HandleData.h"
#include "tests/support/HandleLeakTest.h"
#include "toolbox/memory/Memory.h"

namespace testsupport {

NoteEvent Note(int8_t pitch, uint16_t duration);

inline constexpr int32_t kEveryComponent[] = {kPartRepeatMarks,    kPartAccompTracks, kPartInstruments, kPartGrid,
                                              kPartRhythmPatterns, kPartPlacements,   kPartSignatures,  kPartPlayOrder,
                                              kPartStaves,         kPartMeasures};

// Gives a part the lists of one component.
void Populate(PartHandle part, int32_t flag);
// A new part of doc (or of none) holding every kind of list, and samples in its first instrument.
PartHandle NewFullPart(Document* doc);
// The list each component flag names, null when the part has none.
const void* ListOf(PartHandle part, int32_t flag);

// Every block a part owns, in a fixed order: leaves hold plain data, the others hold pointers.
struct Block {
    std::string name;
    const void* id;
    const char* data;
    Size size;
    bool leaf;
};
std::vector<Block> Walk(PartHandle part);

// Named byte strings, compared as a whole.
using Image = std::vector<std::pair<std::string, std::string>>;
// The contents of the leaves.
Image Snapshot(const std::vector<Block>& blocks);
// The leaves, then the part's record and each staff's record without the addresses of the blocks
// they own and the staves' identities: equal images mean equal parts, byte for byte.
Image PartImage(PartHandle part);
// Where two images first differ ("" when they are equal), readable in a failure.
std::string ImageDifference(const Image& expected, const Image& actual);

// A test with a score window's storage; whatever it holds at the end is freed with it.
class DocumentTest : public HandleLeakTest {
protected:
    void SetUp() override;
    void TearDown() override;
    Document* doc = nullptr;
};

}  // namespace testsupport
