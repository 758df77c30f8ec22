// ALBUM.DAT: values kept by key, the file's exact bytes, damaged files and a save that fails.
#include <sys/stat.h>

#include "AlbumSupport.h"
#include "tests/support/AlertRecorder.h"

namespace album_test {
namespace {

class AlbumTest : public AlbumFolder {};

Bytes Value(const char* key, int32_t capacity = 64) {
    Bytes b(static_cast<size_t>(capacity));
    int32_t length = -1;
    if (!GetAlbumValue(key, b.data(), capacity, &length)) return {};
    b.resize(static_cast<size_t>(std::min(length, capacity)));
    return b;
}

TEST_F(AlbumTest, KeysPackTheFirstCharacterHigh) {
    EXPECT_EQ(MakeAlbumKey("FM02"), 0x464D3032u);
    EXPECT_EQ(MakeAlbumKey("AB"), 0x41422020u);
    EXPECT_EQ(MakeAlbumKey(nullptr), 0x20202020u);
}

TEST_F(AlbumTest, ChangesAreSavedAsTheStoredLayout) {
    ASSERT_TRUE(SetAlbumValue("AAAA", "\x01\x02\x03\x04", 4));
    ASSERT_TRUE(SetAlbumValue("BBBB", "\x05\x06", 2));
    // Same length: in place; another length: removed and appended; a new key: appended.
    ASSERT_TRUE(SetAlbumValue("AAAA", "\x11\x12\x13\x14", 4));
    ASSERT_TRUE(SetAlbumValue("BBBB", "\x07\x08\x09", 3));
    ASSERT_TRUE(SetAlbumValue("CCCC", "", 0));
    EXPECT_FALSE(SetAlbumValue("DDDD", "x", -1));
    ASSERT_TRUE(SaveAlbum());
    const Bytes expected = AlbumImage({{"AAAA", {0x11, 0x12, 0x13, 0x14}}, {"BBBB", {7, 8, 9}}, {"CCCC", {}}});
    const Bytes file = readPrefsFile(kAlbumFileName);
    EXPECT_EQ(file, expected);
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x01, 0x00, 0x44, 0x43}));

    ForgetAlbum();
    EXPECT_EQ(Value("AAAA"), (Bytes{0x11, 0x12, 0x13, 0x14}));
    EXPECT_EQ(Value("BBBB"), (Bytes{7, 8, 9}));
    EXPECT_EQ(GetAlbumCount(), 3);
    // A buffer smaller than the value takes what fits and learns the whole length.
    EXPECT_EQ(Value("BBBB", 2), (Bytes{7, 8}));
    EXPECT_TRUE(Value("ZZZZ").empty());
}

TEST_F(AlbumTest, AnUntouchedAlbumIsNotRewritten) {
    const Bytes stored = AlbumImage({{"AAAA", {1}}});
    writePrefsFile(kAlbumFileName, stored);
    EXPECT_EQ(Value("AAAA"), Bytes{1});
    ASSERT_TRUE(SaveAlbum());
    EXPECT_EQ(readPrefsFile(kAlbumFileName), stored);
}

struct DamagedCase {
    const char* what;
    Bytes file;
    int16_t count;  // entries kept
};

TEST_F(AlbumTest, DamagedFilesKeepTheEntriesThatHoldTogether) {
    const std::vector<Entry> two = {{"AAAA", {1, 2}}, {"BBBB", {3}}};
    Bytes cutInSecond = AlbumImage(two);
    cutInSecond.resize(cutInSecond.size() - 2);
    const Bytes whole = AlbumImage(two);
    Bytes hugeLength = AlbumImage({{"AAAA", {1, 2}}});
    hugeLength[10 + 4] = 0xFF;  // the first entry's length low byte
    hugeLength[10 + 7] = 0x7F;
    const DamagedCase cases[] = {
        {"foreign header", AlbumImage(two, -1, -1, 0x12345678), 0},
        {"empty file", {}, 0},
        {"cut in the header", Bytes(whole.begin(), whole.begin() + 7), 0},
        {"count beyond the entries", AlbumImage(two, -1, 9), 2},
        {"negative count", AlbumImage(two, -1, 0x8001), 0},
        {"length beyond the file", AlbumImage(two, 0x7FFFFFF0), 2},
        {"length shorter than the entries", AlbumImage(two, 11), 1},
        {"file cut inside an entry", cutInSecond, 1},
        {"entry length past the end", hugeLength, 0},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetAlbum();
        writePrefsFile(kAlbumFileName, c.file);
        LoadAlbum();
        EXPECT_EQ(GetAlbumCount(), c.count);
        if (c.count >= 1) {
            EXPECT_EQ(Value("AAAA"), (Bytes{1, 2}));
        }
        if (c.count >= 2) {
            EXPECT_EQ(Value("BBBB"), Bytes{3});
        }
        // What is left takes new values, and the exit replaces the damaged file with a sound one.
        ASSERT_TRUE(SetAlbumValue("NEW!", "z", 1));
        ASSERT_TRUE(SaveAlbum());
        ForgetAlbum();
        EXPECT_EQ(Value("NEW!"), Bytes{'z'});
        EXPECT_EQ(GetAlbumCount(), c.count + 1);
    }
}

TEST_F(AlbumTest, AForeignFileIsReplacedAtExit) {
    writePrefsFile(kAlbumFileName, AlbumImage({{"AAAA", {1}}}, -1, -1, 0x43440002));
    EXPECT_TRUE(Value("AAAA").empty());
    ASSERT_TRUE(SaveAlbum());
    EXPECT_EQ(readPrefsFile(kAlbumFileName), AlbumImage({}));
}

TEST_F(AlbumTest, AFailedSaveIsReportedAndKeepsTheFormerFile) {
    const Bytes stored = AlbumImage({{"AAAA", {1}}});
    writePrefsFile(kAlbumFileName, stored);
    ASSERT_TRUE(SetAlbumValue("AAAA", "\x02", 1));
    // The temporary file cannot be made where a folder has its name.
    ASSERT_EQ(mkdir((prefsFile(kAlbumFileName) + ".tmp~").c_str(), 0755), 0);
    testsupport::ScopedAlertRecorder alerts;
    EXPECT_FALSE(SaveAlbum());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(readPrefsFile(kAlbumFileName), stored);
    rmdir((prefsFile(kAlbumFileName) + ".tmp~").c_str());
    // Still to be written: the next save succeeds.
    EXPECT_TRUE(SaveAlbum());
    EXPECT_EQ(readPrefsFile(kAlbumFileName), AlbumImage({{"AAAA", {2}}}));
}

}  // namespace
}  // namespace album_test
