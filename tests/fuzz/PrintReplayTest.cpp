// Runs the printing fuzz target over the seed corpus (page recordings, print records) and damaged
// copies of them. ORVO_WRITE_SEEDS=<folder> writes the default print record and a recorded page of
// every kind of shape there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Replay.h"
#include "tests/support/TempFolder.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

void Write(const std::string& path, Handle h) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(*h, 1, static_cast<size_t>(GetHandleSize(h)), f);
        std::fclose(f);
    }
}

void WriteSeeds(const std::string& folder) {
    LLVMFuzzerTestOneInput(nullptr, 0);  // QuickDraw and the recorder as the target runs them
    Handle record = NewHandle(0);
    PrintDefault(record);
    Write(folder + "/default-record.prm", record);
    DisposeHandle(record);
    GrafPtr port = OrvoNewOffscreenPort(200, 200, 0);
    SetPort(port);
    const Rect frame = {0, 0, 200, 200}, r = {20, 20, 80, 120};
    PicHandle page = OpenPicture(&frame);
    PenSize(3, 1);
    MoveTo(10, 10);
    LineTo(190, 12);
    Line(-5, 20);
    FrameRect(&r);
    FillRect(&r, &gray);
    InvertRoundRect(&r, 16, 12);
    PaintOval(&r);
    FrameArc(&r, 30, -200);
    PaintArc(&r, 10, 100);
    ClipRect(&r);
    TextSize(18);
    MoveTo(30, 60);
    DrawString("Page");
    ClosePicture();
    Write(folder + "/shapes-page.pict", reinterpret_cast<Handle>(page));
    KillPicture(page);
    SetPort(nullptr);
    OrvoDisposeOffscreenPort(port);
}

TEST(PrintFuzzReplay, SeedsAndTheirDamagedCopies) {
    if (const char* out = std::getenv("ORVO_WRITE_SEEDS")) WriteSeeds(out);
    std::vector<std::vector<uint8_t>> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 2u);
    fuzzinput::ReplayWithDamage(seeds, 64);
}

}  // namespace
