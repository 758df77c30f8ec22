// Runs the 'DIAG' scrap fuzz target over scraps of both modes and damaged copies of them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Replay.h"
#include "bridiagr.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(DiagramScrapFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    // What the program writes today, so the seeds follow the writer.
    ChordDiagram d{};
    std::memcpy(d.chord.name, "Am7", 3);
    d.chord.root = 5;
    d.chord.alteration = 2;
    d.chord.third = -1;
    d.chord.seventh = -1;
    d.chord.octave = 4;
    d.start = 96;
    d.end = 480;
    d.top = -52;
    d.dictionaryIndex = 3;
    d.colours[0] = 12;
    for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) seeds.push_back(EncodeDiagrammeScrap({mode, {{1, d}, {0, d}}}));
    fuzzinput::ReplayWithDamage(seeds, 96);
}

}  // namespace
