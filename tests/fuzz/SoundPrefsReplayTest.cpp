// Runs a settings-file fuzz target over its seeds (files the writer made, and damaged ones put
// together by hand) and damaged copies of them: every truncation, and bytes changed all through.
#include <gtest/gtest.h>

#include <vector>

#include "Replay.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(SoundPrefsFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    fuzzinput::ReplayWithDamage(seeds, 64);
}

}  // namespace
