// Runs the score-file fuzz target over written scores, the seed corpus and damaged copies of them:
// every truncation, and bytes changed all along, so a gcc build covers what the fuzzer starts from.
// With ORVO_WRITE_SEEDS set to a folder, the written scores are also saved there as seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "tests/brivane/scorefile/ScoreFileBuilder.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"
#include "tests/fuzz/DamagedCopies.h"
#include "tests/support/TempFolder.h"
#include "toolbox/memory/Memory.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::pair<std::string, Bytes>> WrittenScores() {
    scorefiletest::Environment env;
    std::vector<std::pair<std::string, Bytes>> out;
    Document* rich = scorefiletest::BuildRichDocument();
    out.emplace_back("rich.mus", scorefiletest::Save(rich, false));
    out.emplace_back("rich.mux", scorefiletest::Save(rich, true));
    rich->isProtected = 1;
    rich->passwordHash = 0;
    out.emplace_back("protected.mus", scorefiletest::Save(rich, false));
    scorefiletest::DisposeDocument(rich);
    Document* small = scorefiletest::NewDocument();
    out.emplace_back("small.mus", scorefiletest::Save(small, false));
    scorefiletest::DisposeDocument(small);
    for (int16_t version : {511, 512, 513, 514}) {
        scorefiletest::FixtureFile fixture;
        fixture.version = version;
        out.emplace_back("version" + std::to_string(version) + ".mus", scorefiletest::Build(fixture));
    }
    return out;
}

std::vector<Bytes> CorpusFiles() {
    std::vector<Bytes> files;
    DIR* dir = opendir(ORVO_FUZZ_CORPUS);
    if (!dir) return files;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') files.push_back(testsupport::ReadFile(std::string(ORVO_FUZZ_CORPUS) + "/" + e->d_name));
    closedir(dir);
    return files;
}

void WriteSeed(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST(ScoreFileFuzzReplay, WrittenScoresAndTheirDamagedCopies) {
    const char* write = std::getenv("ORVO_WRITE_SEEDS");
    std::vector<Bytes> written;
    for (auto& [name, bytes] : WrittenScores()) {
        if (write) WriteSeed(std::string(write) + "/" + name, bytes);
        written.push_back(bytes);
    }
    std::vector<Bytes> seeds = CorpusFiles();
    ASSERT_GE(seeds.size(), 4u);
    seeds.insert(seeds.end(), written.begin(), written.end());
    int32_t handles = OrvoCountHandles();
    for (const Bytes& seed : seeds) fuzzinput::ReplayWithDamagedCopies(seed);
    EXPECT_EQ(OrvoCountHandles(), handles);  // every document read was disposed of in full
}

}  // namespace
