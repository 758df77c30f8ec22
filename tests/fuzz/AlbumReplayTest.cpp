// Runs the ALBUM.DAT and AUTOLOAD.CFG fuzz targets (one per binary) over their seeds and damaged
// copies of them.
#include <gtest/gtest.h>

#include <vector>

#include "Replay.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(AlbumFilesFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 3u);
    fuzzinput::ReplayWithDamage(seeds, 64);
}

}  // namespace
