// Runs the MIDI fuzz target over exported files, the seed corpus and damaged copies of them: every
// truncation, and bytes changed all along, so a gcc build covers what the fuzzer starts from.
// With ORVO_WRITE_SEEDS set to a folder, the exported files are also saved there as seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "briiomid.h"
#include "tests/brivane/midi/MidiSupport.h"
#include "tests/fuzz/DamagedCopies.h"
#include "tests/support/TempFolder.h"
#include "toolbox/memory/Memory.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::pair<std::string, Bytes>> ExportedFiles() {
    scorefiletest::Environment env;
    std::vector<std::pair<std::string, Bytes>> out;
    Document* doc = miditest::BuildExportDocument();
    out.emplace_back("format0.mid", miditest::Export(doc, kMidiExportFormat0));
    out.emplace_back("format1.mid", miditest::Export(doc, kMidiExportFormat1));
    out.emplace_back("karaoke.kar", miditest::Export(doc, kMidiExportKaraoke));
    scorefiletest::DisposeDocument(doc);
    return out;
}

TEST(MidiFileFuzzReplay, ExportedFilesSeedsAndTheirDamagedCopies) {
    const char* write = std::getenv("ORVO_WRITE_SEEDS");
    std::vector<Bytes> seeds;
    testsupport::ReadFolderFiles(ORVO_FUZZ_CORPUS, &seeds);
    ASSERT_GE(seeds.size(), 3u);
    for (auto& [name, bytes] : ExportedFiles()) {
        ASSERT_FALSE(bytes.empty()) << name;
        if (write) {
            if (FILE* f = std::fopen((std::string(write) + "/" + name).c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
        seeds.push_back(bytes);
    }
    int32_t handles = OrvoCountHandles();
    for (const Bytes& seed : seeds) fuzzinput::ReplayWithDamagedCopies(seed);
    EXPECT_EQ(OrvoCountHandles(), handles);  // every document read was disposed of in full
}

}  // namespace
