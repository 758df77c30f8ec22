// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Host path with a trailing slash.
    const std::string& path() const { return path_; }
    // Writes a file (making its folders) below the folder; returns its host path.
    std::string write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::string write(const std::string& relative, const std::string& text) const;
    std::string mkdir(const std::string& relative) const;

private:
    std::string path_;
};

std::vector<uint8_t> ReadFile(const std::string& hostPath);
// Appends the contents of every file of the folder whose name does not begin with '.', by name.
void ReadFolderFiles(const std::string& hostFolder, std::vector<std::vector<uint8_t>>* out);

}  // namespace testsupport
