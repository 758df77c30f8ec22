// The whole program opening a large score (the score-file benchmark's, about 12 MB) through the Open
// command until its window is drawn, beside the score-file reader alone in the same run. Each figure
// is the best of the runs. Aim: the whole open under twice the reader's time.
// Usage: openscorebench [runs]   (5 by default)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/FileBenchSupport.h"
#include "briioelt.h"
#include "docfiles.h"
#include "scorefile.h"
#include "scorewindow.h"
#include "tests/support/ProgramHarness.h"

using namespace bench;

int main(int argc, char** argv) {
    const long runs = RunsFromArguments(argc, argv);
    if (runs == 0) return 2;
    testsupport::ProgramHarness app(ORVO_STAGE_DIR);
    if (!app.Start()) return 1;
    char pattern[] = "/tmp/orvo-bench-XXXXXX";
    const char* folder = EnterWorkFolder(pattern);
    if (!folder) return 1;
    Document* score = BuildLargeScore();
    if (!score) return 1;
    bool saved = OpenDataFile("large.mus", "wb") && WriteScoreFile(score, false);
    saved = CloseDataFile() && saved;
    DisposeScore(score);
    if (!saved) {
        std::fprintf(stderr, "the score could not be written\n");
        return 1;
    }

    double reader = 1e9, open = 1e9;
    for (long run = 0; run < runs; run++) {
        Document* read = NewScore();
        double start = Seconds();
        const bool loaded = OpenDataFile("large.mus", "rb") && ReadScoreFile(read);
        CloseDataFile();
        reader = std::min(reader, Seconds() - start);
        DisposeScore(read);
        if (!loaded) {
            std::fprintf(stderr, "the reader failed\n");
            return 1;
        }

        start = Seconds();
        Document* doc = OpenStdFile("large.mus");
        app.RunUntilIdle();
        open = std::min(open, Seconds() - start);
        if (!doc) {
            std::fprintf(stderr, "the Open command failed\n");
            return 1;
        }
        doc->modified = 0;
        CloseScoreWindow(doc);
        app.RunUntilIdle();
    }
    std::printf("a score of %.2f MB, best of %ld runs\n",
                static_cast<double>(std::filesystem::file_size(HostPath("large.mus"))) / 1e6, runs);
    std::printf("%-44s %8.2f ms\n", "reader alone (ReadScoreFile)", reader * 1000);
    std::printf("%-44s %8.2f ms  %.2fx the reader  %s\n", "Open command until the window is drawn", open * 1000,
                open / reader, open < 2 * reader ? "meets the aim" : "ABOVE THE AIM");
    std::remove(HostPath("large.mus").c_str());
    // The folder goes only once it is no longer current: the program comes back to it at exit.
    GoToAppFolder();
    std::remove(folder);
    return 0;
}
