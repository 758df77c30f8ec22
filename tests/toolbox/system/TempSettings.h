// A fresh temporary folder made the settings folder for one test, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/headless/headless.h"
#include "host/host.h"

namespace prefs_test {

class TempSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes over the six X in place, so the template has to be a writable array.
        char name[] = "/tmp/orvo-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        // The final slash lets a file name be appended directly.
        folder = std::string(name) + "/";
        host::SetSettingsFolder(folder);
        host::headless::SetQuiet(true);
        host::headless::ClearRecords();
    }
    void TearDown() override {
        host::SetSettingsFolder("");
        host::headless::SetQuiet(false);
        std::filesystem::remove_all(folder);
    }

    static void WriteFile(const std::string& path, const std::string& contents) {
        // Binary mode keeps the bytes as given, and an existing file is replaced.
        std::ofstream out(path, std::ios::binary);
        out << contents;
    }
    static std::string ReadFile(const std::string& path) {
        // A file that cannot be opened reads as an empty string, so a test that must tell missing
        // from empty has to check for the file itself.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Counts direct entries only: a subfolder is one entry, whatever it holds.
    int EntriesInFolder() const {
        int n = 0;
        for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }

    std::string folder;
};

}  // namespace prefs_test
