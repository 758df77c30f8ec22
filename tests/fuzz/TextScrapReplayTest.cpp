// Runs the 'TXTS' scrap fuzz target over scraps of both modes and damaged copies of them.
#include <gtest/gtest.h>

#include <vector>

#include "Replay.h"
#include "britext.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(TextScrapFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    // What the program writes today, so the seeds follow the writer.
    TextObject h{};
    h.end = 383;
    h.bottom = 14;
    h.style = DefaultTextStyle();
    for (uint8_t mode : {uint8_t{0}, uint8_t{1}})
        seeds.push_back(EncodeTextScrap(TextScrap{mode, {{1, h, "Allegro"}, {0, h, "ma non troppo"}}}));
    fuzzinput::ReplayWithDamage(seeds, 96);
}

}  // namespace
