// Runs the PELRAND.CFG fuzz target over its seeds and damaged copies of them: every truncation and
// bytes changed all along, so a gcc build covers what the fuzzer starts from.
#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <vector>

#include "preferences.h"
#include "tests/fuzz/Replay.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(PrefsFileFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 3u);
    const Preferences saved = gPreferences;
    fuzzinput::ReplayWithDamage(seeds, 42);
    gPreferences = saved;
}

}  // namespace
