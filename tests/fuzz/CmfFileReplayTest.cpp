// Runs the CMF fuzz target over files built here, the seed corpus and damaged copies of them, so a
// gcc build covers what the fuzzer starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/brivane/cmf/CmfBuilder.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"
#include "tests/fuzz/SeededReplay.h"

namespace {

using cmftest::Bytes;
using cmftest::CmfBuilder;

// Texts, a table and music with running status, meta and system-exclusive events.
fuzzinput::NamedSeeds BuiltFiles() {
    fuzzinput::NamedSeeds out;
    CmfBuilder plain;
    plain.addInstruments(3);
    plain.title = "Chanson";
    plain.composer = "Auteur";
    plain.remarks = "Remarques";
    plain.music = cmftest::SmallMusic();
    out.emplace_back("plain.cmf", plain.build());
    CmfBuilder events;
    events.addInstruments(1);
    events.ticksPerQuarter = 120;
    events.music = {0x00, 0xB0, 0x07, 0x64, 0x00, 0x90, 0x3C, 0x40, 0x20, 0x3E, 0x40, 0x20, 0x3C, 0x00, 0x3E, 0x00,
                    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x05, 0x02, 'l', 'a', 0x00, 0xF0, 0x02,
                    0x7E, 0xF7, 0x81, 0x00, 0x99, 0x24, 0x70, 0x10, 0x89, 0x24, 0x00, 0x00, 0xE0, 0x00, 0x40,
                    0x00, 0xFF, 0x2F, 0x00};
    out.emplace_back("events.cmf", events.build());
    CmfBuilder empty;
    out.emplace_back("empty.cmf", empty.build());
    return out;
}

TEST(CmfFileFuzzReplay, BuiltFilesSeedsAndTheirDamagedCopies) {
    scorefiletest::Environment env;
    fuzzinput::ReplayCorpusAndBuilt(ORVO_FUZZ_CORPUS, BuiltFiles());
}

}  // namespace
