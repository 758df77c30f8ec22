// Runs the TPRINT.PRM fuzz target over its seeds and damaged copies of them.
#include <gtest/gtest.h>

#include <vector>

#include "Replay.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(PrintRecordFileFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    fuzzinput::ReplayWithDamage(seeds, 200);
}

}  // namespace
