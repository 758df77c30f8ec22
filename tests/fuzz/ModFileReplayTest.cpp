// Runs the module fuzz target over modules built here, the seed corpus and damaged copies of them:
// every truncation, and bytes changed all along, so a gcc build covers what the fuzzer starts from.
// With ORVO_WRITE_SEEDS set to a folder, the built modules are also saved there as seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/brivane/mod/ModBuilder.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"
#include "tests/fuzz/SeededReplay.h"
#include "tests/support/TempFolder.h"
#include "toolbox/memory/Memory.h"

namespace {

using modtest::Bytes;
using modtest::ModBuilder;

// Every effect the reader plays, in the three layouts.
std::vector<std::pair<std::string, Bytes>> BuiltModules() {
    std::vector<std::pair<std::string, Bytes>> out;
    for (auto [name, signature, channels] : {std::tuple{"effects.mod", "M.K.", 4}, std::tuple{"old.mod", "", 4},
                                             std::tuple{"six.mod", "6CHN", 6}}) {
        ModBuilder b(signature, channels);
        b.sample(1) = {"Lead", 12, 0x0F, 48, 2, 8};
        b.sample(2) = {"", 8, 0, 64, 0, 8};
        b.setOrder({0, 1, 0});
        b.note(0, 0, 0, 1, 428, 0xF, 0x03);
        b.note(0, 0, 1, 2, 214, 0xE, 0x60);
        b.note(0, 2, 1, 2, 856, 0xE, 0x62);
        b.note(0, 3, 2, 1, 1712, 0xA, 0x20);
        b.note(0, 4, channels - 1, 2, 28, 0xC, 0x10);
        b.effect(0, 5, 0, 0xE, 0xE3);
        b.effect(0, 6, 2, 0xF, 0xA0);
        b.effect(0, 8, 0, 0xD, 0x32);
        b.note(1, 0, 0, 1, 170);
        b.effect(1, 1, 3, 0xB, 0x02);
        out.emplace_back(name, b.build());
    }
    return out;
}

TEST(ModFileFuzzReplay, BuiltModulesSeedsAndTheirDamagedCopies) {
    scorefiletest::Environment env;
    fuzzinput::NamedSeeds built;
    for (auto& [name, bytes] : BuiltModules()) built.emplace_back(name, bytes);
    fuzzinput::ReplayCorpusAndBuilt(ORVO_FUZZ_CORPUS, built);
}

}  // namespace
