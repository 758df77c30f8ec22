// Runs the dialog fuzz target over the dialogs and alerts the build compiles (each with its
// 'DITL'), the seed corpus, and damaged copies of them: every truncation and bytes changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/TempFolder.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"

// Seeds are built from the staged resource files by pairing each dialog or alert with the item
// list it names, then laying the two out as the target splits them. The list's id is read from the
// original bytes, and only afterwards rewritten to 1, the id the target gives its own list. Corpus
// files are added as they are, already in that layout. The test then replays everything; it has no
// checks on results, so a failure shows as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Copies the bytes out, since the seeds must outlive the closing of the resource file; a null or
// emptied handle gives no bytes.
std::vector<uint8_t> Bytes(Handle h) {
    if (!h || !*h) return {};
    return std::vector<uint8_t>(*h, *h + GetHandleSize(h));
}

// The fuzz input: the 'DLOG' and 'ALRT' with their items ids made 1, then the 'DITL'.
std::vector<uint8_t> Input(std::vector<uint8_t> dlog, std::vector<uint8_t> alrt, const std::vector<uint8_t>& ditl) {
    // The id follows the rectangle (8 bytes), three 16-bit fields and a 32-bit one: 8 + 6 + 4 =
    // 18. It is stored high byte first; a shorter template is left alone.
    if (dlog.size() >= 20) dlog[18] = 0, dlog[19] = 1;
    if (alrt.size() >= 10) alrt[8] = 0, alrt[9] = 1;
    OrvoWriter w;
    w.u16(static_cast<uint16_t>(dlog.size()));
    w.raw(dlog.data(), dlog.size());
    w.u16(static_cast<uint16_t>(alrt.size()));
    w.raw(alrt.data(), alrt.size());
    // No length goes before the item list, because the target takes all the remaining bytes as the
    // list.
    w.raw(ditl.data(), ditl.size());
    return w.bytes();
}

int16_t ItemsId(const std::vector<uint8_t>& data, size_t at) {
    OrvoReader r(data.data(), data.size());
    r.seek(at);
    return r.s16();
}

std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    OrvoResetResources();
    for (const char* file : {ORVO_STAGE_DIR "/Worvo/WLANG.RSR", ORVO_STAGE_DIR "/Rsrc/TavrelFr.rsr",
                             ORVO_STAGE_DIR "/Rsrc/Tavrel.rsr"}) {
        FILE* f = std::fopen(file, "rb");
        if (!f) continue;
        const int16_t ref = OrvoOpenResStream(f, file);
        if (ref <= 0) continue;
        // The Count1 and Get1 calls look only in the current file.
        UseResFile(ref);
        for (const bool dialog : {true, false}) {
            const ResType type = dialog ? FourCC("DLOG") : FourCC("ALRT");
            for (int16_t i = 1; i <= Count1Resources(type); i++) {
                const std::vector<uint8_t> data = Bytes(Get1IndResource(type, i));
                const std::vector<uint8_t> ditl = Bytes(GetResource(FourCC("DITL"), ItemsId(data, dialog ? 18 : 8)));
                seeds.push_back(dialog ? Input(data, {}, ditl) : Input({}, data, ditl));
            }
        }
        // Closed before the next file opens, so an item list missing there is not found here under
        // the same id.
        CloseResFile(ref);
    }
    OrvoResetResources();
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    return seeds;
}

TEST(DialogFuzzReplay, SeedsAndTheirDamagedCopies) {
    const std::vector<std::vector<uint8_t>> seeds = Seeds();
    ASSERT_GE(seeds.size(), 3u);
    for (const std::vector<uint8_t>& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        for (size_t n = 0; n < seed.size(); n++) LLVMFuzzerTestOneInput(seed.data(), n);
        // Adding 1 keeps the step above zero for short seeds and the places at 96 or fewer: 200
        // bytes give step 3 and 67 places.
        const size_t step = seed.size() / 96 + 1;
        for (size_t at = 0; at < seed.size(); at += step)
            for (uint8_t flip : {0x01, 0x20, 0x80, 0xFF}) {
                std::vector<uint8_t> damaged = seed;
                damaged[at] ^= flip;
                LLVMFuzzerTestOneInput(damaged.data(), damaged.size());
            }
    }
}

}  // namespace
