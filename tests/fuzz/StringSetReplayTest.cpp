// Runs the .GAF fuzz target over its seeds and damaged copies of them, damaged at every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Replay.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(StringSetFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    size_t largest = 0;
    for (const std::vector<uint8_t>& s : seeds) largest = std::max(largest, s.size());
    fuzzinput::ReplayWithDamage(seeds, largest);
}

}  // namespace
