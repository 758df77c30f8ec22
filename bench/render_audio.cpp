// Rendering a long dense score to a 44.1 kHz 16-bit stereo WAV file through the digital
// synthesizer, beside `timidity -Ow` rendering the same score's exported MIDI file (skipped where
// timidity is absent). The score is the MIDI benchmark's file imported: two minutes, 6,000 notes,
// ten instruments. The program's sample base is the staged one (build/Brivane/GMDigit), which the
// build makes from the General MIDI SoundFont when it is installed. Each figure is the best of the
// runs. Usage: render_audio [runs]   (3 by default)
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DenseMidi.h"
#include "FileBenchSupport.h"
#include "audiorender.h"
#include "briiomid.h"
#include "briioelt.h"
#include "digitaldrv.h"
#include "soundsettings.h"

using namespace bench;

namespace {

long FileSize(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc > 1 ? RunsFromArguments(argc, argv) : 3;
    if (runs == 0) return 2;
    // The staged program folder is the program's, for its sample base.
    std::string staged;
    if (!OrvoFromHostPath(ORVO_STAGED_APP, &staged) || !OrvoEnterFolder(staged.c_str())) {
        std::fprintf(stderr, "no staged program folder at %s\n", ORVO_STAGED_APP);
        return 1;
    }
    InitFolders();
    ResetSampleBase();
    char pattern[] = "/tmp/orvo-render-XXXXXX";
    const char* folder = EnterWorkFolder(pattern);
    if (!folder) return 1;
    const std::vector<uint8_t> bytes = BuildFile();
    WriteHostFile(HostPath("dense.mid"), bytes);
    Document* doc = NewScore();
    const bool read = OpenDataFile("dense.mid", "rb") && ReadMidiFile(doc);
    CloseDataFile();
    if (!read || !ExportMidiFile(doc, "back.mid", kMidiExportFormat1)) {
        std::fprintf(stderr, "the score could not be imported and exported\n");
        return 1;
    }
    const RenderFormat format{44100u << 16, 16, true, 100};
    double render = 1e9;
    for (long run = 0; run < runs; run++) {
        const double start = Seconds();
        const RenderResult result = RenderPartToFile(doc->currentPart, "render.wav", kRenderWav, format, nullptr, nullptr);
        render = std::min(render, Seconds() - start);
        if (result != kRenderDone) {
            std::fprintf(stderr, "the render failed (%d)\n", result);
            return 1;
        }
    }
    const long rendered = FileSize(HostPath("render.wav"));
    const double seconds = (rendered - 44) / 176400.0;
    std::printf("score of %d notes rendered to a 44.1 kHz 16-bit stereo WAV, best of %ld runs\n",
                kTracks * kNotesPerTrack, runs);
    std::printf("%-28s %8.1f ms  (%ld bytes, %.1f s of audio, %.0fx real time)\n", "RenderPartToFile",
                render * 1000, rendered, seconds, seconds / render);
    if (std::system("command -v timidity >/dev/null 2>&1") == 0) {
        const std::string command = "timidity -Ow -s 44100 -o '" + HostPath("timidity.wav") + "' '" +
                                    HostPath("back.mid") + "' >/dev/null 2>&1";
        double timidity = 1e9;
        bool ok = true;
        for (long run = 0; run < runs && ok; run++) {
            const double start = Seconds();
            const int status = std::system(command.c_str());
            timidity = std::min(timidity, Seconds() - start);
            ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        const long size = FileSize(HostPath("timidity.wav"));
        if (ok) {
            std::printf("%-28s %8.1f ms  (%ld bytes, %.1f s of audio)\n", "timidity -Ow", timidity * 1000, size,
                        (size - 44) / 176400.0);
        } else {
            std::printf("%-28s failed\n", "timidity -Ow");
        }
        std::remove(HostPath("timidity.wav").c_str());
    } else {
        std::printf("%-28s skipped (not installed)\n", "timidity -Ow");
    }
    DisposeScore(doc);
    for (const char* name : {"dense.mid", "back.mid", "back.mid.bak", "render.wav", "render.wav.bak"})
        std::remove(HostPath(name).c_str());
    std::remove(folder);
    return 0;
}
