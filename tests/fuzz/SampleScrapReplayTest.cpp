// Runs the sample scrap's fuzz target over clips of both depths and damaged copies of them, with
// the entries the editor's Copy writes today among the seeds.
#include <gtest/gtest.h>

#include <vector>

#include "Replay.h"
#include "sampleedit.h"
#include "samplepane.h"
#include "scvtdgit.h"
#include "tests/support/TempFolder.h"
#include "toolbox/scrap/Scrap.h"

namespace {

// Copies one scrap entry out as bytes. The handle starts empty and is filled by GetScrap, whose
// result is the length; zero or a negative result gives an empty vector, which the size checks in
// the test then catch.
std::vector<uint8_t> Entry(ResType type) {
    Handle h = NewHandle(0);
    int32_t offset = 0;
    const int32_t n = GetScrap(h, type, &offset);
    std::vector<uint8_t> out = n > 0 ? std::vector<uint8_t>(*h, *h + n) : std::vector<uint8_t>{};
    DisposeHandle(h);
    return out;
}

TEST(SampleScrapFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    Handle h = NewHandleClear(30 * 2 + kSampleOverhead);
    SampleHeader s{kSamplePlain, 16, 22050u << 16, 60, 127, 2, 20, 30};
    SetSampleHeader(h, s);
    for (int i = 0; i < 60; i++) (*h)[kSampleHeaderSize + i] = static_cast<char>(i * 7);
    SetEditedSample(h);
    SetSampleSelection(4, 28);
    ZeroScrap();
    CopySampleSelection(h);
    std::vector<uint8_t> seed = Entry(kSampleScrapHeader);
    // The size must fit the single length byte put in front below.
    ASSERT_EQ(seed.size(), 24u);
    const std::vector<uint8_t> data = Entry(kSampleScrapData);
    // Frames 4 up to 28 are 24 frames of two bytes, so 48.
    ASSERT_EQ(data.size(), 48u);
    // Builds the layout the fuzz target splits: the byte 24, the 24 header bytes, then the
    // samples.
    seed.insert(seed.begin(), static_cast<uint8_t>(seed.size()));
    seed.insert(seed.end(), data.begin(), data.end());
    seeds.push_back(seed);
    ResetSamplePane();
    fuzzinput::ReplayWithDamage(seeds, 64);
}

}  // namespace
