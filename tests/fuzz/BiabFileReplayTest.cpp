// Runs the Band-in-a-Box fuzz target over styles and songs built here, the seed corpus and damaged
// copies of them, so a gcc build covers what the fuzzer starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/brivane/biab/BiabBuilder.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"
#include "tests/fuzz/SeededReplay.h"

namespace {

using biabtest::SongBuilder;
using biabtest::StyleBuilder;

fuzzinput::NamedSeeds BuiltFiles() {
    fuzzinput::NamedSeeds out;
    StyleBuilder style;
    style.drums(0, 0, 0, {0, 4, 8, 12});
    style.drums(3, 0, 1, {0});
    style.melodic(4, 0, {0, 0x90, 40, 100, 240, 0x80, 40, 0, 0xFC});
    style.melodic(14, 0, {248, 10, 0x90, 83, 100, 100, 84, 90, 240, 0x80, 83, 0, 0xFC}, true);
    out.emplace_back("style.sty", style.build());
    SongBuilder song("Song", "style.sty", 7, 120, 4);
    song.mark(0, 1);
    song.chord(0, 0, 8, 0);
    song.chord(1, 1, 3, 19);
    song.chord(4, 0, 1, 2);
    song.lead(1, {{0, 0x90, 67, 100, 480}, {480, 0x90, 69, 90, 240}});
    out.emplace_back("song.mgu", song.build());
    SongBuilder plain("Plain", "missing.sty", 40, 90, 8);
    plain.chord(7, 3, 200, 99);
    out.emplace_back("plain.sgu", plain.build());
    return out;
}

TEST(BiabFileFuzzReplay, BuiltFilesSeedsAndTheirDamagedCopies) {
    scorefiletest::Environment env;
    // The songs' style, in the folder they are read in.
    env.folder().write("style.sty", BuiltFiles()[0].second);
    fuzzinput::ReplayCorpusAndBuilt(ORVO_FUZZ_CORPUS, BuiltFiles());
}

}  // namespace
