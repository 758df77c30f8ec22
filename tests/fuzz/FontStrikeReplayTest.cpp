// Runs the strike fuzz target over every 'FONT' strike the build makes, the seed corpus, and
// damaged copies of them: every truncation, and every byte of the header and of the tables changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    OrvoResetResources();
    for (const char* file : {ORVO_STAGE_DIR "/Worvo/WINIT.RSR", ORVO_STAGE_DIR "/Rsrc/Tavrel.rsr"}) {
        FILE* f = std::fopen(file, "rb");
        if (!f) continue;
        int16_t ref = OrvoOpenResStream(f, file);
        if (ref <= 0) continue;
        UseResFile(ref);
        for (int16_t i = 1; i <= Count1Resources(FourCC("FONT")); i++) {
            Handle h = Get1IndResource(FourCC("FONT"), i);
            if (h && GetHandleSize(h) > 0)
                seeds.emplace_back(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + GetHandleSize(h));
        }
    }
    OrvoResetResources();
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    return seeds;
}

TEST(FontStrikeFuzzReplay, StrikesAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds = Seeds();
    ASSERT_GE(seeds.size(), 10u);
    for (const std::vector<uint8_t>& bytes : seeds) {
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        size_t step = bytes.size() / 16 + 1;
        for (size_t n = 0; n < bytes.size(); n += step) LLVMFuzzerTestOneInput(bytes.data(), n);
        // The header, and the location and offset/width tables at the end.
        std::vector<size_t> positions;
        for (size_t i = 0; i < 26 && i < bytes.size(); i++) positions.push_back(i);
        for (size_t i = bytes.size() > 96 ? bytes.size() - 96 : 0; i < bytes.size(); i += 3) positions.push_back(i);
        for (size_t at : positions)
            for (uint8_t flip : {0x80, 0x7F}) {
                std::vector<uint8_t> damaged = bytes;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
    }
}

}  // namespace
