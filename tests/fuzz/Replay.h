// Replays a fuzz target over seeds and damaged copies of them: every truncation, and bytes changed
// all through, each at one point in `parts` of the seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzinput {

inline void ReplayWithDamage(const std::vector<std::vector<uint8_t>>& seeds, size_t parts) {
    for (const std::vector<uint8_t>& bytes : seeds) {
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        const size_t step = bytes.size() / parts + 1;
        for (size_t n = 0; n < bytes.size(); n += step) LLVMFuzzerTestOneInput(bytes.data(), n);
        for (size_t at = 0; at < bytes.size(); at += step)
            for (uint8_t flip : {0x80, 0x7F, 0x01}) {
                std::vector<uint8_t> damaged = bytes;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
    }
}

}  // namespace fuzzinput
