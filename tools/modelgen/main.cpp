// modelgen: writes the start-up model score.
//   modelgen -o <folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "docfiles.h"
#include "tools/modelgen/ModelScore.h"

// Takes the folder from -o, the last one winning when repeated, and passes it with
// kStartupModelName to WriteModelScore. Bad usage or a missing folder ends with status 2, a failed
// write with 1 and its reason on stderr.
int main(int argc, char** argv) {
    std::string folder;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr, "usage: modelgen -o <folder>\n");
            return 2;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "modelgen: no output folder\n");
        return 2;
    }
    std::string error;
    if (!modelgen::WriteModelScore(folder, kStartupModelName, &error)) {
        std::fprintf(stderr, "modelgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
