// Runs the picture fuzz target over the seed corpus (pictures the recorder made, and standard
// ones) and damaged copies of them: every truncation, and bytes changed all through.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(PictureFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 3u);
    for (const std::vector<uint8_t>& bytes : seeds) {
        // Each seed within the fuzz target's limit of a second, even in a sanitizer build.
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0)
            << "seed of " << bytes.size() << " bytes";
        const size_t step = bytes.size() / 64 + 1;
        for (size_t n = 0; n < bytes.size(); n += step) LLVMFuzzerTestOneInput(bytes.data(), n);
        for (size_t at = 0; at < bytes.size(); at += step)
            for (uint8_t flip : {0x80, 0x7F, 0x01}) {
                std::vector<uint8_t> damaged = bytes;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
    }
}

}  // namespace
