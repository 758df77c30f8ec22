// Runs the menu fuzz target over the menus the build compiles (each with its 'wmnu' and a bar of
// it), the seed corpus, and damaged copies of them: every truncation and every byte changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> Bytes(Handle h) {
    if (!h || !*h) return {};
    return std::vector<uint8_t>(*h, *h + GetHandleSize(h));
}

// A fuzz input: the 'MENU', its 'wmnu', and a bar naming menu 1 twice and menu 2.
std::vector<uint8_t> Input(const std::vector<uint8_t>& menu, const std::vector<uint8_t>& letters) {
    OrvoWriter w;
    w.u16(static_cast<uint16_t>(menu.size()));
    w.raw(menu.data(), menu.size());
    w.u16(static_cast<uint16_t>(letters.size()));
    w.raw(letters.data(), letters.size());
    for (uint16_t v : {3, 1, 2, 1}) w.u16(v);
    return w.bytes();
}

std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    OrvoResetResources();
    for (const char* file : {ORVO_STAGE_DIR "/Worvo/WLANG.RSR", ORVO_STAGE_DIR "/Rsrc/TavrelUs.rsr",
                             ORVO_STAGE_DIR "/Rsrc/TavrelFr.rsr"}) {
        FILE* f = std::fopen(file, "rb");
        if (!f) continue;
        int16_t ref = OrvoOpenResStream(f, file);
        if (ref <= 0) continue;
        UseResFile(ref);
        for (int16_t i = 1; i <= Count1Resources(FourCC("MENU")); i++) {
            Handle h = Get1IndResource(FourCC("MENU"), i);
            int16_t id = 0;
            ResType type = 0;
            char name[256];
            GetResInfo(h, &id, &type, name);
            seeds.push_back(Input(Bytes(h), Bytes(Get1Resource(FourCC("wmnu"), id))));
        }
        CloseResFile(ref);
    }
    OrvoResetResources();
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    return seeds;
}

TEST(MenuFuzzReplay, SeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds = Seeds();
    ASSERT_GE(seeds.size(), 4u);
    for (const std::vector<uint8_t>& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        for (size_t n = 0; n < seed.size(); n++) LLVMFuzzerTestOneInput(seed.data(), n);
        for (size_t at = 0; at < seed.size(); at++) {
            for (uint8_t flip : {0x01, 0x20, 0x80, 0xFF}) {
                std::vector<uint8_t> damaged = seed;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
        }
    }
    EXPECT_EQ(CurResFile(), -1);  // every file opened was closed again
}

}  // namespace
