// Saving and loading a large score through the score-file writer and reader, beside writing and
// reading the same bytes with plain buffered stdio in the same run (the limit of the machine).
// The score: 32 staves of 2,000 measures, 31,250 note events each (a million in all), with one
// instrument per staff. Each figure is the best of the runs.
// Usage: score_file [runs]   (5 by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FileBenchSupport.h"
#include "briioelt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "score.h"
#include "scorefile.h"
#include "sinstrum.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"

using namespace bench;

namespace {

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
    std::fclose(f);
    return bytes;
}

// The same bytes through stdio: fwrite and fread in 16 KB pieces, as a buffered copy does.
double PlainWrite(const std::vector<uint8_t>& bytes, const std::string& path) {
    double start = Seconds();
    FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t at = 0; f && at < bytes.size(); at += 16384)
        std::fwrite(bytes.data() + at, 1, std::min<size_t>(16384, bytes.size() - at), f);
    if (f) std::fclose(f);
    return Seconds() - start;
}

void Report(const char* what, double seconds, double bytes, double events) {
    std::printf("%-30s %8.2f ms  %8.1f MB/s", what, seconds * 1000, bytes / seconds / 1e6);
    if (events > 0) std::printf("  %6.2f M events/s", events / seconds / 1e6);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = RunsFromArguments(argc, argv);
    if (runs == 0) return 2;
    char pattern[] = "/tmp/orvo-bench-XXXXXX";
    const char* folder = EnterWorkFolder(pattern);
    if (!folder) return 1;
    Document* score = BuildLargeScore();
    if (!score) return 1;
    const double events = static_cast<double>(kStaves) * kEventsPerStaff;

    double save = 1e9, load = 1e9, plainWrite = 1e9, plainRead = 1e9;
    std::vector<uint8_t> bytes;
    for (long run = 0; run < runs; run++) {
        double start = Seconds();
        bool saved = OpenDataFile("bench.mus", "wb") && WriteScoreFile(score, false);
        saved = CloseDataFile() && saved;
        save = std::min(save, Seconds() - start);
        if (!saved) {
            std::fprintf(stderr, "the save failed\n");
            return 1;
        }

        Document* read = NewScore();
        start = Seconds();
        bool loaded = OpenDataFile("bench.mus", "rb") && ReadScoreFile(read);
        CloseDataFile();
        load = std::min(load, Seconds() - start);
        if (!loaded || (**read->currentPart).staffCount < kStaves) {
            std::fprintf(stderr, "the load failed\n");
            return 1;
        }
        DisposeScore(read);

        bytes = ReadWhole(HostPath("bench.mus"));
        plainWrite = std::min(plainWrite, PlainWrite(bytes, HostPath("plain.bin")));
        std::vector<uint8_t> back(bytes.size());
        plainRead = std::min(plainRead, PlainRead(&back, HostPath("plain.bin")));
    }
    const double size = static_cast<double>(bytes.size());
    std::printf("score of %d staves, %d measures, %.0f note events: %.2f MB, best of %ld runs\n", kStaves,
                kMeasures, events, size / 1e6, runs);
    Report("save (WriteScoreFile)", save, size, events);
    Report("plain buffered write", plainWrite, size, 0);
    Report("load (ReadScoreFile)", load, size, events);
    Report("plain buffered read", plainRead, size, 0);
    std::printf("save / plain write %.2f, load / plain read %.2f\n", save / plainWrite, load / plainRead);
    DisposeScore(score);
    std::remove(HostPath("bench.mus").c_str());
    std::remove(HostPath("bench.mus.bak").c_str());
    std::remove(HostPath("plain.bin").c_str());
    std::remove(folder);
    return 0;
}
