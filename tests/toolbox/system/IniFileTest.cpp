/*
 * Runs host::ini's lookups, number parsing and rewriting on real files in a temporary folder. The
 * reading tests lay down exact bytes and compare the answer with a default that shows when a key
 * was not found. The writing tests compare the whole file afterwards, so text outside the change
 * is covered too, and count the folder's entries to catch leftovers. The last test goes through
 * the toolbox's own settings path with a FIFO in the file's place.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <future>
#include <iterator>

#include "host/ini.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/Prefs.h"
#include "tests/toolbox/system/TempSettings.h"

using host::ini::GetInt;
using host::ini::GetString;
using host::ini::WriteString;

namespace {

class IniFileTest : public prefs_test::TempSettingsTest {
protected:
    std::string Path() const { return folder + "test.ini"; }
};

TEST_F(IniFileTest, LookupRules) {
    WriteFile(Path(),
              "; leading comment\n"
              "stray=before any section\n"
              "[Audio]\n"
              "Volume = 0 \n"
              "volume=second\n"
              "  Name  = \t spaced value  \n"
              "Empty=\n"
              "=nokey\n"
              "noequals\n"
              ";Volume=commented\n"
              "[ Spaced Section ]\n"
              "k=v=w\n"
              "[audio]\n"
              "Late=in a second section of the same name\n"
              "[Mac]\n"
              "Text=\x8e\xe9t\xe9\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"audio", "VOLUME", "0"},              // case-insensitive, trimmed, first match wins
        {"  Audio ", " volume", "0"},          // requested names trimmed too
        {"Audio", "name", "spaced value"},
        {"Audio", "Empty", ""},                // present but empty is not absent
        {"Audio", "Late", "(default)"},        // only the first section of a name is searched
        {"Audio", "noequals", "(default)"},
        {"Audio", "", "(default)"},
        {"Audio", ";Volume", "(default)"},
        {"Spaced Section", "K", "v=w"},
        {"Nowhere", "k", "(default)"},
        {"", "stray", "(default)"},
        {"Mac", "text", "\x8e\xe9t\xe9"},      // 8-bit bytes come back as they are
    };
    for (const Case& c : cases) {
        // The default text occurs nowhere in the file, so a missing key is told apart from Empty=,
        // which must give an empty string.
        EXPECT_EQ(GetString(Path(), c.section, c.key, "(default)"), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(GetString(Path(), nullptr, "k", "d"), "d");
    EXPECT_EQ(GetString(Path(), "Audio", nullptr, "d"), "d");
    EXPECT_EQ(GetString(folder + "missing.ini", "Audio", "Volume", "d"), "d");
    EXPECT_EQ(GetInt(folder + "missing.ini", "Audio", "Volume", 7), 7);
}

TEST_F(IniFileTest, IntegersWithJunk) {
    // The lines end in CR LF, and a carriage return left on the value would make e= look
    // non-empty. abc counts as 0, while the empty e= gives the default 55 as an absent key does;
    // 0x10 stops at the x and gives 0; d and h stick at the int32_t limits instead of wrapping.
    WriteFile(Path(),
              "[N]\r\na=12abc\r\nb=  -9996\r\nc=abc\r\nd=99999999999999\r\ne=\r\nf=+7\r\ng=0x10\r\nh=-99999999999\r\n"
              "i=3 (executions)\r\n");
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {{"a", 12}, {"b", -9996}, {"c", 0},  {"d", INT32_MAX}, {"e", 55},        {"f", 7},
                 {"g", 0},  {"h", INT32_MIN}, {"i", 3}, {"absent", 55}};
    for (const Case& c : cases) EXPECT_EQ(GetInt(Path(), "n", c.key, 55), c.expected) << c.key;
}

TEST_F(IniFileTest, ScanIntegersStopsAtFirstNonNumber) {
    // A sign starts a new number even without a space, so 10-20 gives 10 and -20, but it needs its
    // digit right after it, so "- 5" gives none. The overlong number is held at INT64_MAX and the
    // scan goes on to the 1 behind it.
    struct Case {
        const char* text;
        int count;
        int64_t first, second;
    } cases[] = {
        {"10 20 30", 3, 10, 20}, {"1,2", 1, 1, 0},     {"", 0, 0, 0},  {"-5\t+6 x 7", 2, -5, 6},
        {"10-20", 2, 10, -20},   {"- 5", 0, 0, 0},     {"99999999999999999999999 1", 2, INT64_MAX, 1},
    };
    for (const Case& c : cases) {
        int64_t out[3] = {0, 0, 0};
        EXPECT_EQ(host::ini::ScanIntegers(c.text, out, 3), c.count) << c.text;
        EXPECT_EQ(out[0], c.first) << c.text;
        EXPECT_EQ(out[1], c.second) << c.text;
    }
    int64_t one = 0;
    EXPECT_EQ(host::ini::ScanIntegers("4 5", &one, 1), 1);
}

TEST_F(IniFileTest, WritesCreateReplaceAndDelete) {
    // A new key goes after the section's last entry, ahead of the blank line or comment that leads
    // to the next header. A new section is set off by a blank line unless the file is new. A null
    // value deletes the key, and a null key the whole section.
    struct Case {
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        const char* after;  // nullptr: still no file
    } cases[] = {
        {nullptr, "S", "k", "v", "[S]\nk=v\n"},
        {nullptr, "S", "k", nullptr, nullptr},  // deleting from nothing makes no file
        {"[S]\nKey=1\n", "s", "KEY", "2", "[S]\nKey=2\n"},  // the file's spelling is kept
        {"[S]\na=1\n\n[T]\nb=2\n", "S", "c", "3", "[S]\na=1\nc=3\n\n[T]\nb=2\n"},
        {"; c\n[S]\na=1\n", "T", "b", "2", "; c\n[S]\na=1\n\n[T]\nb=2\n"},
        {"[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},  // unterminated last line
        {"[S]\n", "S", "a", "x y", "[S]\na=x y\n"},
        {"[S]\n; note\na=1\n; about T\n[T]\n", "S", "b", "2", "[S]\n; note\na=1\nb=2\n; about T\n[T]\n"},
        {"[S]\na=1\nb=2\n", "S", "a", nullptr, "[S]\nb=2\n"},
        {"[S]\na=1\n", "S", "zz", nullptr, "[S]\na=1\n"},
        {"x=0\n[S]\na=1\n[T]\nb=2\n", "s", nullptr, nullptr, "x=0\n[T]\nb=2\n"},
        {"[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},  // the file's line breaks
        {"[S]\na=1\n[s]\na=9\n", "S", "a", "5", "[S]\na=5\n[s]\na=9\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path());
        if (c.before) WriteFile(Path(), c.before);
        EXPECT_TRUE(WriteString(Path(), c.section, c.key, c.value)) << (c.before ? c.before : "(none)");
        if (c.after) {
            EXPECT_EQ(ReadFile(Path()), c.after) << (c.before ? c.before : "(none)");
        } else {
            EXPECT_FALSE(std::filesystem::exists(Path()));
        }
    }
    EXPECT_EQ(EntriesInFolder(), 1) << "a temporary file was left behind";
}

TEST_F(IniFileTest, RefusesWhatWouldNotReadBack) {
    const std::string before = "[S]\na=1\n";
    WriteFile(Path(), before);
    const std::string longValue(host::ini::kMaxLine, 'v');
    // Written out, such names and values would come back as something else: a]b would close the
    // header early, a=b would split at its first equals sign, [k would look like a header and ;k
    // like a comment, a blank key trims to nothing, and a line break would start another line.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S\nX", "k", "v"}, {"a]b", "k", "v"}, {"", "k", "v"},   {nullptr, "k", "v"}, {"S", "a=b", "v"},
        {"S", "[k", "v"},   {"S", ";k", "v"},  {"S", " ", "v"}, {"S", "k", "x\ny"},  {"S", "k", "x\ry"},
        {"S", "k", longValue.c_str()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WriteString(Path(), c.section, c.key, c.value)) << (c.section ? c.section : "null") << "/" << c.key;
    }
    EXPECT_EQ(ReadFile(Path()), before);
    EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(IniFileTest, ChangesInOneWriteAsOneByOne) {
    using host::ini::Change;
    const std::string before = "[S]\na=1\nb=2\n";
    // Later changes act on the result of earlier ones: T is created with x=1, t finds that same
    // section and adds y=2, a is deleted, b becomes 3, and the last change turns x into 4 in
    // place, ahead of y.
    const Change changes[] = {{"T", "x", "1"}, {"t", "y", "2"}, {"S", "a", nullptr}, {"S", "b", "3"}, {"T", "x", "4"}};
    WriteFile(Path(), before);
    for (const Change& c : changes) ASSERT_TRUE(WriteString(Path(), c.section, c.key, c.value));
    const std::string oneByOne = ReadFile(Path());
    WriteFile(Path(), before);
    ASSERT_TRUE(host::ini::WriteStrings(Path(), changes, std::size(changes)));
    EXPECT_EQ(ReadFile(Path()), oneByOne);
    EXPECT_EQ(oneByOne, "[S]\nb=3\n\n[T]\nx=4\ny=2\n");

    // One change that would not read back refuses them all.
    const Change refused[] = {{"S", "b", "9"}, {"S", "k", "x\ny"}};
    EXPECT_FALSE(host::ini::WriteStrings(Path(), refused, std::size(refused)));
    EXPECT_EQ(ReadFile(Path()), oneByOne);
    // Deletions of what is not there make no file.
    std::filesystem::remove(Path());
    const Change nothing[] = {{"S", "k", nullptr}, {"T", nullptr, nullptr}};
    EXPECT_TRUE(host::ini::WriteStrings(Path(), nothing, std::size(nothing)));
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_EQ(EntriesInFolder(), 0);
}

TEST_F(IniFileTest, VeryLongLinesAreKeptButNeverRead) {
    const std::string longLine = "long=" + std::string(5000, 'x');
    const std::string longHeader = "[" + std::string(3000, 'B') + "]";
    const std::string before = "[A]\n" + longLine + "\nafter=1\n" + longHeader + "\nk=hidden\n";
    WriteFile(Path(), before);
    // An overlong line counts as absent; its value is not cut short and returned.
    EXPECT_EQ(GetString(Path(), "A", "long", "d"), "d");
    EXPECT_EQ(GetString(Path(), "A", "after", "d"), "1");
    EXPECT_EQ(GetString(Path(), "A", "k", "d"), "d") << "an overlong header still closes the section before it";
    EXPECT_EQ(GetString(Path(), std::string(3000, 'B').c_str(), "k", "d"), "d");
    ASSERT_TRUE(WriteString(Path(), "A", "new", "2"));
    // The new key goes after after=1, still inside [A] because the long header ends that section,
    // and the lines the reader skips are copied through in full.
    EXPECT_EQ(ReadFile(Path()), "[A]\n" + longLine + "\nafter=1\nnew=2\n" + longHeader + "\nk=hidden\n");
}

TEST_F(IniFileTest, OversizedFileIsNeitherReadNorReplaced) {
    // The padding alone fills kMaxFileBytes, so the 8 bytes of [S] and a=1 in front of it push the
    // file over the limit.
    std::string big = "[S]\na=1\n" + std::string(host::ini::kMaxFileBytes, ';');
    WriteFile(Path(), big);
    // The key sits at the very start, so a reader that took just the first part of the file would
    // find it; the file is refused as a whole.
    EXPECT_EQ(GetString(Path(), "S", "a", "d"), "d");
    EXPECT_FALSE(WriteString(Path(), "S", "a", "2"));
    EXPECT_EQ(ReadFile(Path()).size(), big.size());
    EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(IniFileTest, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(WriteString(folder + "no/such/test.ini", "S", "k", "v"));
    EXPECT_FALSE(WriteString("", "S", "k", "v"));
    EXPECT_EQ(EntriesInFolder(), 0);
}

TEST_F(IniFileTest, FindFileIgnoresCase) {
    EXPECT_EQ(host::ini::FindFile(folder, "worvo.ini"), "");
    WriteFile(folder + "WoRvO.iNi", "x");
    // The answer carries the spelling found on disk, not the one asked for, so it can be opened
    // where file names are case-sensitive.
    EXPECT_EQ(host::ini::FindFile(folder, "worvo.ini"), folder + "WoRvO.iNi");
    EXPECT_EQ(host::ini::FindFile(folder, "WORVO.INI"), folder + "WoRvO.iNi");
    EXPECT_EQ(host::ini::FindFile(folder, "../x"), "");
}

TEST_F(IniFileTest, AFileThatIsNotARegularFileReadsAsDefaultsWithoutWaiting) {
    // A FIFO in WORVO.INI's place: no writer ever comes, so any blocking open would hang here.
    const std::string fifo = folder + "WORVO.INI";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Runs on another thread so that this one can stop waiting after five seconds.
    auto reads = std::async(std::launch::async, [&] {
        const bool ensured = OrvoEnsureIniFile();
        return ensured && OrvoIniFilePath() == fifo && GetString(fifo, "Audio", "Volume", "d") == "d" &&
               GetInt(fifo, "Audio", "Volume", 7) == 7 && !WriteString(fifo, "Audio", "Volume", "0");
    });
    if (reads.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Releases the stuck reader so that the test can end.
        do {
            // With O_NONBLOCK this open fails at once while no reader is there, so the loop itself
            // cannot get stuck. When a reader is waiting, the open lets it go on and the close
            // gives it end of file. It repeats because several of the calls above could block in
            // turn.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        } while (reads.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
        FAIL() << "a settings file that is a FIFO held the reader";
    }
    EXPECT_TRUE(reads.get());
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "refused, never replaced";
    EXPECT_EQ(EntriesInFolder(), 1);
}

}  // namespace
