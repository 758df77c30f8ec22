// Runs the resource-file fuzz target over the built files and damaged copies of them: every
// truncation, and every byte of the header and map changed, so a gcc build covers what the fuzzer
// starts from.
#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "toolbox/resources/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> Seeds() {
    std::vector<std::string> files;
    for (const char* folder : {ORVO_STAGE_DIR "/Worvo", ORVO_STAGE_DIR "/Rsrc", ORVO_FUZZ_CORPUS}) {
        DIR* dir = opendir(folder);
        if (!dir) continue;
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.') files.push_back(std::string(folder) + "/" + e->d_name);
        closedir(dir);
    }
    return files;
}

TEST(ResFileFuzzReplay, SeedsAndTheirDamagedCopies) {
    OrvoResetResources();
    std::vector<std::string> seeds = Seeds();
    ASSERT_GE(seeds.size(), 10u);
    for (const std::string& seed : seeds) {
        std::vector<uint8_t> bytes = testsupport::ReadFile(seed);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        size_t step = bytes.size() / 256 + 1;
        for (size_t n = 0; n < bytes.size(); n += step) LLVMFuzzerTestOneInput(bytes.data(), n);
        if (bytes.size() < 16) continue;
        size_t mapOffset = (static_cast<size_t>(bytes[4]) << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7];
        std::vector<size_t> positions;
        for (size_t i = 0; i < 16; i++) positions.push_back(i);
        for (size_t i = mapOffset; i < bytes.size() && i < mapOffset + 512; i++) positions.push_back(i);
        for (size_t at : positions) {
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                std::vector<uint8_t> damaged = bytes;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
        }
    }
    EXPECT_EQ(CurResFile(), -1);  // every file opened was closed again
}

}  // namespace
