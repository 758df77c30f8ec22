// What the album's tests share: a preferences folder of their own and little-endian file images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "album.h"
#include "briioelt.h"
#include "host/host.h"
#include "services.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"

namespace album_test {

using Bytes = std::vector<uint8_t>;

// Low byte first; bits above 16 are dropped, so a count of 0x8001 goes out as 01 80 and reads back
// as a negative 16-bit number.
inline void Add16(Bytes* b, uint32_t v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}
inline void Add32(Bytes* b, uint32_t v) {
    Add16(b, v & 0xFFFF);
    Add16(b, v >> 16);
}
// Fills a fixed field of size bytes: shorter text is padded with zeros, longer text is cut. Text
// of size bytes or more leaves no terminating zero, which the tests of unterminated names rely on.
inline void AddText(Bytes* b, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; i++) b->push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

struct Entry {
    std::string key;
    Bytes value;
};

// An ALBUM.DAT image; length and count as stored unless given.
inline Bytes AlbumImage(const std::vector<Entry>& entries, int64_t length = -1, int32_t count = -1,
                        uint32_t header = kAlbumHeader) {
    // The entries are built first because their total size goes into the header before them.
    Bytes body;
    for (const Entry& e : entries) {
        Add32(&body, MakeAlbumKey(e.key.c_str()));
        Add32(&body, static_cast<uint32_t>(e.value.size()));
        body.insert(body.end(), e.value.begin(), e.value.end());
    }
    Bytes b;
    Add32(&b, header);
    // The length counts the entries alone, not the 10 header bytes: values of 2 and 1 bytes give
    // (8 + 2) + (8 + 1) = 19.
    Add32(&b, static_cast<uint32_t>(length < 0 ? body.size() : length));
    Add16(&b, static_cast<uint32_t>(count < 0 ? entries.size() : count));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The preferences folder in a temporary one; the album forgotten before and after.
class AlbumFolder : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetSettingsFolder(tmp_.path() + "settings");
        std::string path;
        ASSERT_TRUE(OrvoFromHostPath(tmp_.path(), &path));
        ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
        InitFolders();
        ForgetAlbum();
    }
    // Runs before tmp_ is destroyed, so the data file is closed while its folder still exists.
    void TearDown() override {
        CloseDataFile();
        ForgetAlbum();
        host::SetSettingsFolder("");
    }
    std::string prefsFile(const std::string& name) const { return tmp_.path() + "settings/ORVOPREF/PelrPref/" + name; }
    void writePrefsFile(const std::string& name, const Bytes& bytes) const {
        tmp_.write("settings/ORVOPREF/PelrPref/" + name, bytes);
    }
    Bytes readPrefsFile(const std::string& name) const { return testsupport::ReadFile(prefsFile(name)); }
    const std::string& root() const { return tmp_.path(); }

private:
    testsupport::TempFolder tmp_;
};

}  // namespace album_test
