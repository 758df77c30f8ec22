// Runs the picture fuzz target over the seed corpus (pictures the recorder made, and standard
// ones) and damaged copies of them: every truncation, and bytes changed all through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Replay.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(PictureFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 3u);
    fuzzinput::ReplayWithDamage(seeds, 64);
}

}  // namespace
