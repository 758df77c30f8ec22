// adlibgen: makes the FM patch table from its text source.
//   adlibgen <source> -o <file>
// Every line of the source is checked whole: a table with a bad line is not written at all.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adlibpatch.h"

namespace {

// Succeeds only when the whole text is one number within low to high: *end catches trailing
// characters, and an empty text, which strtol reads as 0, is refused by its own test. A number too
// big for long comes back as the largest or smallest long and fails the range test. On failure
// *value keeps what it held.
bool Number(const std::string& text, int base, long low, long high, long* value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, base);
    if (text.empty() || *end || v < low || v > high) return false;
    *value = v;
    return true;
}

// One record from a line's fields; false with the reason.
bool ParseLine(const std::string& line, uint8_t record[kAdlibRecordSize], std::string* error) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string word; in >> word;) f.push_back(word);
    // Words are split at white space, so a remark after the last patch byte counts as extra fields
    // and the line is refused.
    if (f.size() != 7 + 16) {
        *error = "23 fields wanted";
        return false;
    }
    // b starts at 0 because an M line may give "-" as its third field; Number is then not called
    // and the 0 goes into the key. A D line must give a number there.
    long a, b = 0, b17, voff, vscale, b16;
    const bool drum = f[0] == "D";
    if ((!drum && f[0] != "M") || !Number(f[1], 10, 0, 127, &a) ||
        !(f[2] == "-" ? !drum : Number(f[2], 10, 0, drum ? 127 : 255, &b)) || !Number(f[3], 16, 0, 255, &b17) ||
        !Number(f[4], 10, 0, 255, &voff) || !Number(f[5], 10, 0, 255, &vscale) || !Number(f[6], 16, 0, 255, &b16)) {
        *error = "bad key or field";
        return false;
    }
    // a is at most 127, so bit 15 is free to mark a drum. D with 35 and 60 gives 0x8000 | 0x2300 |
    // 0x3C = 0xA33C, stored high byte first.
    const long key = drum ? 0x8000 | a << 8 | b : a << 8 | b;
    // Bytes that no field fills go out as zeros.
    std::memset(record, 0, kAdlibRecordSize);
    record[0] = static_cast<uint8_t>(key >> 8);
    record[1] = static_cast<uint8_t>(key);
    record[2] = static_cast<uint8_t>(b17);
    record[3] = static_cast<uint8_t>(voff);
    record[4] = static_cast<uint8_t>(vscale);
    record[5] = static_cast<uint8_t>(b16);
    for (int i = 0; i < 16; i++) {
        long v;
        if (!Number(f[7 + i], 16, 0, 255, &v)) {
            *error = "bad patch byte";
            return false;
        }
        record[kAdlibPatchAt + i] = static_cast<uint8_t>(v);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, out;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (source.empty() && argv[i][0] != '-') {
            source = argv[i];
        } else {
            // An -o without a value, an unknown option or a second source ends here; the emptied
            // source leads to the usage message below.
            source.clear();
            break;
        }
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: adlibgen <source> -o <file>\n");
        return 2;
    }
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "adlibgen: cannot read %s\n", source.c_str());
        return 1;
    }
    std::vector<uint8_t> table;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so an error names the line as an
        // editor shows it.
        number++;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        uint8_t record[kAdlibRecordSize];
        std::string error;
        if (!ParseLine(line, record, &error)) {
            std::fprintf(stderr, "adlibgen: %s:%d: %s\n", source.c_str(), number, error.c_str());
            return 1;
        }
        table.insert(table.end(), record, record + kAdlibRecordSize);
    }
    // Opened only once every line has parsed, so a bad source leaves an earlier output file as it
    // was.
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "adlibgen: cannot write %s\n", out.c_str());
        return 1;
    }
    const bool written = std::fwrite(table.data(), 1, table.size(), f) == table.size();
    // fclose stands first so that the file is closed after a short write too; it also flushes, so
    // a full disk may show only here.
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "adlibgen: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
