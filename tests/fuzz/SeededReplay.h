// A replay test's run over the seed corpus and the files it builds itself, each with its damaged
// copies (DamagedCopies.h). With ORVO_WRITE_SEEDS set to a folder, the built files are also saved
// there as seeds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/DamagedCopies.h"
#include "tests/support/TempFolder.h"
#include "toolbox/memory/Memory.h"

namespace fuzzinput {

using NamedSeeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

inline void ReplayCorpusAndBuilt(const char* corpusFolder, const NamedSeeds& built) {
    const char* write = std::getenv("ORVO_WRITE_SEEDS");
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(corpusFolder, &seeds);
    const size_t corpus = seeds.size();
    for (const auto& [name, bytes] : built) {
        if (write) {
            if (FILE* f = std::fopen((std::string(write) + "/" + name).c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
        seeds.push_back(bytes);
    }
    ASSERT_GE(corpus, 3u);
    const int32_t handles = OrvoCountHandles();
    for (const std::vector<uint8_t>& seed : seeds) ReplayWithDamagedCopies(seed);
    EXPECT_EQ(OrvoCountHandles(), handles);  // every document read was disposed of in full
}

}  // namespace fuzzinput
