// samplegen: makes the sample base and its Digit.cfg.
//   samplegen -o <folder> [--soundfont <file.sf2>]
// Without a SoundFont (or when it cannot be read) the base is synthesized.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/samplegen/SampleBase.h"
#include "tools/samplegen/SoundFont.h"

int main(int argc, char** argv) {
    std::string folder, soundFont;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) folder = argv[++i];
        else if (std::strcmp(argv[i], "--soundfont") == 0 && i + 1 < argc) soundFont = argv[++i];
        else {
            std::fprintf(stderr, "usage: samplegen -o <folder> [--soundfont <file.sf2>]\n");
            return 2;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "samplegen: no output folder\n");
        return 2;
    }
    std::vector<samplegen::Template> templates;
    std::string error;
    if (!soundFont.empty() && !samplegen::ReadSoundFontBase(soundFont, &templates, &error)) {
        std::fprintf(stderr, "samplegen: %s: %s; synthesizing instead\n", soundFont.c_str(), error.c_str());
        templates.clear();
    }
    if (templates.empty()) templates = samplegen::SynthesizedBase();
    if (!samplegen::WriteSampleBase(templates, folder + "/GMBASE.RSR", folder + "/Digit.cfg", &error)) {
        std::fprintf(stderr, "samplegen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
