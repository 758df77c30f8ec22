// Runs the sample-file fuzz target over the seed corpus and damaged copies of each seed.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TempFolder.h"

// Feeds the target every seed whole, cut to each shorter length, and with each byte altered in
// turn. The test itself checks just the number of seeds; a bad read shows as the target aborting.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(SampleFileFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    for (const std::vector<uint8_t>& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        for (size_t n = 0; n < seed.size(); n++) LLVMFuzzerTestOneInput(seed.data(), n);
        for (size_t at = 0; at < seed.size(); at++) {
            // Three single-bit changes and a full inversion: a 200-byte seed takes 1 + 200 + 800
            // runs.
            for (uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
                std::vector<uint8_t> damaged = seed;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
        }
    }
}

}  // namespace
