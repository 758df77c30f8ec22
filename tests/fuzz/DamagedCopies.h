// The replay tests' inputs beyond the seeds themselves: every truncation and bytes changed all
// along, about 256 places a seed, so a gcc build covers what the fuzzer starts from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzinput {

inline void ReplayWithDamagedCopies(const std::vector<uint8_t>& seed) {
    using Bytes = std::vector<uint8_t>;
    auto replay = [](const Bytes& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); };
    replay(seed);
    const size_t step = seed.size() / 256 + 1;
    for (size_t n = 0; n < seed.size(); n += step) replay(Bytes(seed.begin(), seed.begin() + static_cast<long>(n)));
    for (size_t at = 0; at < seed.size(); at += step) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes damaged = seed;
            damaged[at] ^= flip;
            replay(damaged);
        }
    }
}

}  // namespace fuzzinput
