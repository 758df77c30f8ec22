// Runs the clipboard fuzz target over texts of every kind and damaged copies of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// The test asserts nothing itself: the target aborts the process when a rule is broken, so
// returning from every call is the pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(ClipboardFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    // After whole characters of two to four bytes come sequences cut one byte short, then bytes
    // that form no UTF-8.
    for (const char* text : {"", "plain", "caf\xC3\xA9\r\nna\xC3\xAFve\n", "\xE2\x82\xAC \xF0\x9F\x8E\xB5 \xEF\xBF\xBD",
                             "\xC3", "\xE2\x82", "\xF0\x9F\x8E", "\x80\xBF\xFE\xFF", "a\0b"})
        seeds.emplace_back(text, text + std::char_traits<char>::length(text));
    seeds.emplace_back(40000, static_cast<uint8_t>('x'));
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    for (const std::vector<uint8_t>& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        // The limit of 64 keeps the long seed to 321 runs: itself, 64 prefixes and 256 changed
        // copies.
        for (size_t n = 0; n < seed.size() && n < 64; n++) LLVMFuzzerTestOneInput(seed.data(), n);
        for (size_t at = 0; at < seed.size() && at < 64; at++) {
            for (uint8_t flip : {0x01, 0x40, 0x80, 0xFF}) {
                std::vector<uint8_t> damaged = seed;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
        }
    }
}

}  // namespace
