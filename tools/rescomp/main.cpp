// rescomp [--lang fr|us] -o OUTPUT SOURCE...
// Compiles resource sources into one resource file.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/rescomp/ResFileWriter.h"
#include "tools/rescomp/Source.h"

// Exits with 2 for a bad command line, 1 when a source cannot be read or compiled or the output
// cannot be built or written, and 0 on success. The first failing source ends the run before the
// output is touched.
int main(int argc, char** argv) {
    std::string output, language = "fr";
    std::vector<std::string> sources;
    for (int i = 1; i < argc; i++) {
        // An option that comes last, with no value after it, fails the bounds test and is taken as
        // a source path. A repeated option keeps its last value.
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = argv[++i];
        else if (!std::strcmp(argv[i], "--lang") && i + 1 < argc)
            language = argv[++i];
        else
            sources.push_back(argv[i]);
    }
    if (output.empty() || (language != "fr" && language != "us")) {
        std::fprintf(stderr, "usage: rescomp [--lang fr|us] -o OUTPUT SOURCE...\n");
        return 2;
    }
    // One list is shared by all sources, so resources gather in command-line order.
    std::vector<OrvoResource> resources;
    for (const std::string& path : sources) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "rescomp: cannot read %s\n", path.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!OrvoCompileSource(text.str(), path, language, &resources, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    std::vector<uint8_t> file;
    std::string error;
    if (!OrvoWriteResFile(resources, &file, &error)) {
        std::fprintf(stderr, "rescomp: %s: %s\n", output.c_str(), error.c_str());
        return 1;
    }
    // Written beside the output and renamed over it only once complete, so a failed write leaves
    // the previous output intact.
    std::string temporary = output + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    bool written = f && std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // Buffered bytes may reach the disk only at the close, so its result counts too.
    if (f && std::fclose(f) != 0) written = false;
    if (!written || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
