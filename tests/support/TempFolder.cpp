/*
 * Gives a test its own directory on the real file system and carries bytes between it and memory.
 * The constructor makes the directory and keeps its path with a trailing slash, so the writing
 * methods build a full path by plain concatenation, and the destructor deletes the tree. The
 * reading functions stand apart from the class and take any host path.
 */
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/host.h"

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvo-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    char* made = mkdtemp(pattern.data());
    path_ = made ? std::string(made) + "/" : std::string();
}

TempFolder::~TempFolder() {
    // An empty path means that no directory was made.
    if (path_.empty()) return;
    // With an error code remove_all reports a file system error instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::string full = path_ + relative;
    host::MakeFolders(std::filesystem::path(full).parent_path().string());
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string TempFolder::write(const std::string& relative, const std::string& text) const {
    return write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string TempFolder::mkdir(const std::string& relative) const {
    std::string full = path_ + relative;
    host::MakeFolders(full);
    return full;
}

std::vector<uint8_t> ReadFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReadFolderFiles(const std::string& hostFolder, std::vector<std::vector<uint8_t>>* out) {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder, error)) {
        std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] != '.') names.push_back(entry.path().string());
    }
    // The iterator gives entries in no set order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) out->push_back(ReadFile(name));
}

}  // namespace testsupport
