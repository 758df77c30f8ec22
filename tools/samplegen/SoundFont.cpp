#include "tools/samplegen/SoundFont.h"

#include <cstdio>

namespace samplegen {

bool ReadSoundFontBytes(const std::vector<uint8_t>&, std::vector<Template>*, std::string* error) {
    if (error) *error = "SoundFont reading is not built yet";
    return false;
}

bool ReadSoundFontBase(const std::string& path, std::vector<Template>* templates, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot be opened";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return ReadSoundFontBytes(bytes, templates, error);
}

}  // namespace samplegen
