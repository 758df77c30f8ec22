// Runs the sample-base fuzz target over its seeds (templates with samples of each form, damaged
// headers, and the generator's own tiny base) and damaged copies of them: every truncation, and
// bytes changed all through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Replay.h"
#include "tests/support/TempFolder.h"
#include "tools/samplegen/SampleBase.h"

namespace {

void PutPart(std::vector<uint8_t>* out, const std::vector<uint8_t>& part) {
    out->push_back(static_cast<uint8_t>(part.size() >> 8));
    out->push_back(static_cast<uint8_t>(part.size()));
    out->insert(out->end(), part.begin(), part.end());
}

TEST(SampleBaseFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 4u);
    // The generator's drums, as the fuzz input lays them out (the template's ids point at 1000).
    for (const samplegen::Template& t : samplegen::TinyBase()) {
        if (t.zones.size() != 1 || t.zones[0].frames.size() > 2000) continue;
        std::vector<uint8_t> seed;
        PutPart(&seed, {0, 38, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0xE8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        PutPart(&seed, samplegen::SampleResourceData(t.zones[0]));
        seeds.push_back(seed);
    }
    fuzzinput::ReplayWithDamage(seeds, 48);
}

}  // namespace
