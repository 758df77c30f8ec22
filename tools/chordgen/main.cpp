// chordgen: makes the starter guitar chord dictionary from its text source.
//   chordgen <source> -o <folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "guitarchordfile.h"
#include "tools/chordgen/ChordDictionary.h"

int main(int argc, char** argv) {
    std::string source, folder;
    for (int i = 1; i < argc; i++) {
        // An -o with no folder after it fails this test and, beginning with '-', ends at the usage
        // message, as does a second source.
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else if (source.empty() && argv[i][0] != '-') {
            source = argv[i];
        } else {
            std::fprintf(stderr, "usage: chordgen <source> -o <folder>\n");
            return 2;
        }
    }
    if (source.empty() || folder.empty()) {
        std::fprintf(stderr, "usage: chordgen <source> -o <folder>\n");
        return 2;
    }
    std::string error;
    // The || keeps the order: the dictionary is written only after the whole source was read, so a
    // bad line means no write is tried.
    if (!chordgen::ReadChordSource(source, &error) ||
        !chordgen::WriteChordDictionary(folder, kGuitarChordFileName, &error)) {
        std::fprintf(stderr, "chordgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
