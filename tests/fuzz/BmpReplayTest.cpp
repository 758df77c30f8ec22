// Runs the BMP fuzz target over files of every depth and compression put together here, the seed
// corpus, and damaged copies of both. With ORVO_WRITE_SEEDS set to a folder, the files made here
// are saved there as the corpus's seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Replay.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::BmpFields;
using testsupport::MakeBmp;
using testsupport::PackRows;

// Rows are given top-level values and packed by depth, with widths whose data does not fill whole
// four-byte units, the alignment BMP rows need: 9 pixels at 1 bit take 2 bytes, 3 pixels at 24
// bits take 9. In the 8-bit compressed file, 4,1 is a run of four pixels of colour 1 and 0,0 ends
// the row. Then 0,3 introduces three literal pixels and a padding byte, 0,2,1,1 skips one right
// and one row on, and 0,1 ends the bitmap.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MadeFiles() {
    // Pixel values in the files sharing this table must stay within 0 to 3.
    const std::vector<uint32_t> four = {0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF};
    return {
        {"mono.bmp", MakeBmp({.width = 9, .height = 3, .bits = 1, .table = {0, 0xFFFFFF},
                              .pixels = PackRows({{0, 1, 0, 1, 0, 1, 0, 1, 1}, {1, 1, 0, 0, 1, 1, 0, 0, 1},
                                                  {0, 0, 0, 1, 1, 1, 0, 0, 0}}, 1)})},
        {"nibbles.bmp", MakeBmp({.width = 3, .height = 2, .bits = 4, .coloursUsed = 4, .table = four,
                                 .pixels = PackRows({{1, 2, 3}, {3, 2, 1}}, 4)})},
        {"bytes.bmp", MakeBmp({.width = 5, .height = 2, .bits = 8, .coloursUsed = 4, .table = four,
                               .pixels = PackRows({{0, 1, 2, 3, 0}, {3, 2, 1, 0, 3}}, 8)})},
        {"rgb.bmp", MakeBmp({.width = 3, .height = 2, .bits = 24,
                             .pixels = PackRows({{0xFF0000, 0x00FF00, 0x0000FF}, {0, 0x808080, 0xFFFFFF}}, 24)})},
        {"rle8.bmp", MakeBmp({.width = 6, .height = 4, .bits = 8, .compression = 1, .coloursUsed = 4, .table = four,
                              .pixels = {4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 0, 2, 1, 1, 2, 3, 0, 0, 6, 2, 0, 1}})},
        {"rle4.bmp", MakeBmp({.width = 6, .height = 3, .bits = 4, .compression = 2, .coloursUsed = 4, .table = four,
                              .pixels = {5, 0x12, 0, 0, 0, 5, 0x32, 0x10, 0x30, 0, 0, 2, 2, 0, 2, 0x33, 0, 1}})},
    };
}

TEST(BmpFuzzReplay, MadeFilesTheSeedsAndTheirDamagedCopies) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& [name, bytes] : MadeFiles()) {
        seeds.push_back(bytes);
        // Saving comes before the corpus folder is read, so files written into that folder count
        // in the same run.
        if (const char* folder = std::getenv("ORVO_WRITE_SEEDS")) {
            FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    // Taken before the corpus is added, so it counts the made files alone.
    const size_t made = seeds.size();
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    // With six made files at least twelve seeds are needed, so an empty corpus folder fails the
    // test.
    ASSERT_GE(seeds.size(), 2 * made);
    fuzzinput::ReplayWithDamage(seeds, 64);
}

}  // namespace
