/*
 * Plays out program runs against WORVO.INI in a temporary folder and checks the statistics, window
 * area and preferences kept there. OrvoReadWindowArea opens a run and OrvoWriteWindowArea closes
 * it, so the order of these two calls decides whether time is added or a crash is counted. A
 * virtual clock makes the durations exact, and hooks record what the preferences apply. Clock,
 * hooks, audio flag and current folder outlive a test, so the fixtures put them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

#include "tests/toolbox/system/TempSettings.h"
#include "toolbox/files/Files.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/Prefs.h"
#include "toolbox/system/SysError.h"

namespace {

constexpr const char* kAbsent = "(absent)";

class PrefsTest : public prefs_test::TempSettingsTest {
protected:
    void SetUp() override {
        TempSettingsTest::SetUp();
        host::headless::UseVirtualClock(1000);
        OrvoSetPrefsHooks(OrvoPrefsHooks{});
        OrvoSetAudioFlagValue(1);
    }
    void TearDown() override {
        host::headless::UseRealClock();
        OrvoSetPrefsHooks(OrvoPrefsHooks{});
        OrvoSetAudioFlagValue(1);
        TempSettingsTest::TearDown();
    }
    static std::string Stat(const char* key) { return OrvoReadIniString(kOrvoProductTitle, key, kAbsent); }
    static void Seconds(uint64_t s) { host::headless::AdvanceMillis(s * 1000); }
};

// Takes left before top, as the Aire text does, while Rect itself is laid out top, left, bottom,
// right; brace initialisation in this order would swap the edges.
Rect MakeRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    Rect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PrefsTest, RunStatisticsAcrossRuns) {
    // Run 1: a first start, then a normal exit after 90 s.
    Rect r = MakeRect(1, 2, 3, 4);
    Boolean maximised = true;
    // False because no Aire is stored yet, but the call still counts the run and sets Crash to 1.
    EXPECT_FALSE(OrvoReadWindowArea(&r, &maximised));
    EXPECT_EQ(Stat("NbExec"), "1 (executions de l'application)");
    EXPECT_EQ(Stat("Crash"), "1 (Derniere execution incomplete)");
    EXPECT_EQ(Stat("NbCrash"), kAbsent);
    Seconds(90);
    const Rect placed = MakeRect(10, 20, 600, 400);
    // The exit stores the area, adds the time since the start to Duree and clears Crash, so the
    // next start can tell that this run ended properly.
    OrvoWriteWindowArea(&placed, false);
    EXPECT_EQ(Stat("Aire"), "10 20 600 400 0");
    EXPECT_EQ(Stat("Duree"), "90 (0h 1mn 30sec d'utilisation)");
    EXPECT_EQ(Stat("Crash"), "0 (Derniere execution complete)");

    // Run 2: 30 s more adds up.
    EXPECT_TRUE(OrvoReadWindowArea(&r, &maximised));
    EXPECT_TRUE(SameRect(r, placed));
    EXPECT_FALSE(maximised);
    Seconds(30);
    OrvoWriteWindowArea(&placed, true);
    EXPECT_EQ(Stat("Duree"), "120 (0h 2mn 0sec d'utilisation)");
    EXPECT_EQ(Stat("Aire"), "10 20 600 400 1");

    // Run 3 never reaches its exit; run 4 counts it.
    OrvoReadWindowArea(&r, &maximised);
    Seconds(500);
    // Finds Crash still at 1 from run 3, so it counts one crash and begins timing afresh.
    OrvoReadWindowArea(&r, &maximised);
    EXPECT_EQ(Stat("NbCrash"), "1 (arrets illegaux de l'application)");
    EXPECT_EQ(Stat("NbExec"), "4 (executions de l'application)");
    EXPECT_EQ(Stat("Crash"), "1 (Derniere execution incomplete)");
    Seconds(3661);
    OrvoWriteWindowArea(&placed, false);
    // 120 + 3661 = 3781 seconds, which is 3600 + 3 * 60 + 1; the 500 seconds of run 3 never
    // reached an exit and are not in the total.
    EXPECT_EQ(Stat("Duree"), "3781 (1h 3mn 1sec d'utilisation)");

    // A second exit write without a start in between leaves the total alone.
    Seconds(100);
    OrvoWriteWindowArea(&placed, false);
    EXPECT_EQ(Stat("Duree"), "3781 (1h 3mn 1sec d'utilisation)");
}

TEST_F(PrefsTest, DamagedStatisticsAreRead) {
    // Crash=yes reads as 0, so no crash is counted and NbCrash stays at -3. NbExec is already
    // beyond int32_t, and adding the new run must not wrap it.
    WriteFile(folder + "WORVO.INI",
              "[brivane]\nDuree=-50 junk\nCrash=yes\nNbExec=99999999999 (executions)\nNbCrash=-3\n");
    Rect r = MakeRect(0, 0, 100, 100);
    Boolean maximised = false;
    EXPECT_FALSE(OrvoReadWindowArea(&r, &maximised));
    EXPECT_EQ(Stat("NbExec"), "2147483647 (executions de l'application)");  // saturated, not wrapped
    EXPECT_EQ(Stat("NbCrash"), "-3");
    Seconds(60);
    OrvoWriteWindowArea(&r, false);
    // The negative total counts as 0: starting from -50 would have given 10.
    EXPECT_EQ(Stat("Duree"), "60 (0h 1mn 0sec d'utilisation)");

    // A Crash of 7 marks an unfinished run just as 1 does, and the negative count restarts from 0,
    // as -3 would have given -2.
    OrvoWriteIniString(kOrvoProductTitle, "Crash", "7");
    OrvoReadWindowArea(&r, &maximised);
    EXPECT_EQ(Stat("NbCrash"), "1 (arrets illegaux de l'application)");
}

TEST_F(PrefsTest, WindowAreaClippedToDesktop) {
    // The headless desktop is 1024 by 768.
    struct Case {
        const char* aire;  // nullptr: absent
        bool result;
        Rect rect;
        bool maximised;
    } cases[] = {
        {nullptr, false, MakeRect(1, 2, 300, 200), false},
        {"", false, MakeRect(1, 2, 300, 200), false},
        {"10 20 600 400 1", true, MakeRect(10, 20, 600, 400), true},
        {"-50 10 5000 4000 1", true, MakeRect(0, 10, 1024, 768), true},
        {"10 20", true, MakeRect(10, 20, 300, 200), false},  // missing fields keep what was passed
        {"junk", true, MakeRect(1, 2, 300, 200), false},
        {"-99999999999 -7 99999999999 70000 2", true, MakeRect(0, 0, 1024, 768), true},
        {"2000 2000 3000 3000 0", false, MakeRect(1, 2, 300, 200), false},  // nothing left on the desktop
        {"500 10 400 300 0", false, MakeRect(1, 2, 300, 200), false},
    };
    // Edges are clipped to the desktop, so -50 10 5000 4000 becomes 0 10 1024 768, and huge
    // numbers clip the same way instead of wrapping. junk supplies no field, so the area passed in
    // stands and the answer is still true. An inverted area such as 500 10 400 300 answers false
    // and leaves both outputs alone. A last field of 2 counts as maximised.
    for (const Case& c : cases) {
        OrvoWriteIniString(kOrvoProductTitle, "Aire", c.aire);
        Rect r = MakeRect(1, 2, 300, 200);
        Boolean maximised = false;
        EXPECT_EQ(OrvoReadWindowArea(&r, &maximised), c.result) << (c.aire ? c.aire : "absent");
        EXPECT_TRUE(SameRect(r, c.rect)) << (c.aire ? c.aire : "absent") << ": " << r.left << " " << r.top << " "
                                         << r.right << " " << r.bottom;
        EXPECT_EQ(maximised, c.maximised) << (c.aire ? c.aire : "absent");
    }
}

TEST_F(PrefsTest, PreferencesReadWithDefaultsAndChecks) {
    EXPECT_EQ(OrvoReadFontMode(), 1);
    EXPECT_EQ(OrvoGetDesktopPictPref(), -9996);
    int16_t rgb[3] = {9, 9, 9};
    OrvoGetInvertColorPref(&rgb[0], &rgb[1], &rgb[2]);
    EXPECT_EQ(rgb[0] | rgb[1] | rgb[2], 0);

    // Font mode 70000 and picture 40000 do not fit int16_t and give the defaults 1 and -9996,
    // while colour components are clamped, so 300 -4 12 gives 255 0 12. Components missing from
    // the text, or behind a comma, are 0. A volume of x gives 1, although junk as a picture gives
    // 0.
    struct Case {
        const char* font;
        int16_t fontMode;
        const char* pict;
        int16_t pictId;
        const char* colour;
        int16_t red, green, blue;
        const char* volume;
        int16_t audio;
    } cases[] = {
        {"2", 2, "-9990", -9990, "0 0 128", 0, 0, 128, "0", 0},
        {"abc", 1, "junk", 0, "300 -4 12", 255, 0, 12, "5", 1},
        {"70000", 1, "40000", -9996, "7", 7, 0, 0, "x", 1},
        {"", 1, "", -9996, "", 0, 0, 0, "", 1},
        {" 3 (mode)", 3, "-9991x", -9991, "1,2,3", 1, 0, 0, "-0", 0},
    };
    for (const Case& c : cases) {
        OrvoWriteIniString("Impression", "ModeFonteSysteme", c.font);
        OrvoWriteIniString("Bureau", "PICT", c.pict);
        OrvoWriteIniString("Couleurs", "CouleurInvert", c.colour);
        OrvoWriteIniString("Audio", "Volume", c.volume);
        EXPECT_EQ(OrvoReadFontMode(), c.fontMode) << c.font;
        EXPECT_EQ(OrvoGetDesktopPictPref(), c.pictId) << c.pict;
        OrvoGetInvertColorPref(&rgb[0], &rgb[1], &rgb[2]);
        EXPECT_EQ(rgb[0], c.red) << c.colour;
        EXPECT_EQ(rgb[1], c.green) << c.colour;
        EXPECT_EQ(rgb[2], c.blue) << c.colour;
        // Set to the opposite of what is expected, so that OrvoReadAudioFlag has to change it for
        // the check to pass.
        OrvoSetAudioFlagValue(c.audio ? 0 : 1);
        OrvoReadAudioFlag();
        int16_t flag = -1;
        OrvoGetAudioFlag(&flag);
        EXPECT_EQ(flag, c.audio) << c.volume;
    }
}

std::vector<int16_t> gBorderWidths;
std::vector<int16_t> gPictsShown;
int16_t gCurrentPict = -9996;
int gRebuilds = 0;

TEST_F(PrefsTest, SettersWriteAndApply) {
    gBorderWidths.clear();
    gPictsShown.clear();
    gCurrentPict = -9996;
    gRebuilds = 0;
    OrvoPrefsHooks hooks{};
    hooks.setFrameBorderWidth = [](int16_t w) { gBorderWidths.push_back(w); };
    hooks.desktopPicture = [] { return gCurrentPict; };
    // Updates the current picture as well, because the desktopPicture hook is how the next call
    // learns that this id is already shown.
    hooks.setDesktopPicture = [](int16_t id) {
        gPictsShown.push_back(id);
        gCurrentPict = id;
    };
    hooks.rebuildPalette = [] { ++gRebuilds; };
    OrvoSetPrefsHooks(hooks);

    OrvoWriteIniString("Bureau", "PICT", "-9990");
    OrvoWriteIniString("Audio", "Volume", "0");
    OrvoReadIniPrefs();
    OrvoReadIniPrefs();  // the second activation finds the picture already shown
    // The border width is applied on both calls, the picture just on the first.
    EXPECT_EQ(gBorderWidths, (std::vector<int16_t>{4, 4}));
    EXPECT_EQ(gPictsShown, (std::vector<int16_t>{-9990}));
    EXPECT_EQ(OrvoAudioFlagValue(), 0);

    OrvoSetDesktopPictPref(-9990);
    EXPECT_EQ(gPictsShown.size(), 1u);
    OrvoSetDesktopPictPref(-9991);
    EXPECT_EQ(gPictsShown.back(), -9991);
    EXPECT_EQ(OrvoReadIniString("Bureau", "PICT", ""), "-9991");

    OrvoWriteAudioFlag(3);
    EXPECT_EQ(OrvoAudioFlagValue(), 1);
    EXPECT_EQ(OrvoReadIniString("Audio", "Volume", ""), "1");
    OrvoWriteFontMode(2);
    EXPECT_EQ(OrvoReadIniString("Impression", "ModeFonteSysteme", ""), "2");
    OrvoSetInvertColorPref(0, 300, 128);
    EXPECT_EQ(OrvoReadIniString("Couleurs", "CouleurInvert", ""), "0 255 128");
    EXPECT_EQ(gRebuilds, 1);
}

// The toolbox's current folder (where the shipped INI is copied from) differs from the folder the
// process runs in.
class EnsureIniTest : public PrefsTest {
protected:
    // The base SetUp must run first, since the three subfolders are made under its folder. Keeping
    // them apart lets a test tell which one a file was taken from or written to.
    void SetUp() override {
        PrefsTest::SetUp();
        ASSERT_TRUE(getcwd(oldCwd, sizeof oldCwd));
        current = folder + "current/";
        process = folder + "process/";
        std::filesystem::create_directory(current);
        std::filesystem::create_directory(process);
        settings = folder + "settings/";
        std::filesystem::create_directory(settings);
        host::SetSettingsFolder(settings);
        ASSERT_EQ(chdir(process.c_str()), 0);
        std::string path;
        ASSERT_TRUE(OrvoFromHostPath(current, &path));
        ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    }
    void TearDown() override {
        EXPECT_EQ(chdir(oldCwd), 0);
        OrvoResetFolders();
        PrefsTest::TearDown();
    }
    char oldCwd[4096] = {};
    std::string current;
    std::string process;
    std::string settings;
};

TEST_F(EnsureIniTest, CopiesFromCurrentFolderWhenMissing) {
    // A decoy: if the copy looked in the process's folder, the call below would succeed and Volume
    // would read 2.
    WriteFile(process + "worvo.ini", "[Audio]\r\nVolume=2\r\n");
    EXPECT_FALSE(OrvoEnsureIniFile()) << "no INI and nothing to copy in the toolbox's folder";
    EXPECT_EQ(OrvoReadIniString("Audio", "Volume", "d"), "d");
    // CR LF line ends and bytes above 127 make a copy that converts the text show up as a
    // difference.
    const std::string shipped = "[Audio]\r\nVolume=0\r\n; \xe9t\xe9\r\n";
    WriteFile(current + "Worvo.INI", shipped);
    EXPECT_TRUE(OrvoEnsureIniFile());
    EXPECT_EQ(ReadFile(settings + "WORVO.INI"), shipped);
    EXPECT_EQ(OrvoReadIniString("audio", "volume", "d"), "0");

    // An INI already there is the user's and is never replaced.
    WriteFile(current + "Worvo.INI", "[Audio]\nVolume=1\n");
    EXPECT_TRUE(OrvoEnsureIniFile());
    EXPECT_EQ(ReadFile(settings + "WORVO.INI"), shipped);
}

TEST_F(EnsureIniTest, FindsTheIniWhateverItsCase) {
    WriteFile(settings + "worvo.ini", "[Chemin]\nWORVO=/opt/worvo\n");
    EXPECT_TRUE(OrvoEnsureIniFile());
    EXPECT_EQ(OrvoReadIniString("Chemin", "WORVO", ""), "/opt/worvo");
    OrvoWriteIniString("Audio", "Volume", "0");
    // The write goes into the file under the name it already has, not into a second WORVO.INI, and
    // keeps the existing section.
    EXPECT_EQ(ReadFile(settings + "worvo.ini"), "[Chemin]\nWORVO=/opt/worvo\n\n[Audio]\nVolume=0\n");
}

TEST_F(PrefsTest, DamagedIniNeverCrashes) {
    // Bytes drawn from a small alphabet that makes headers, keys, numbers and line breaks likely.
    const char alphabet[] = "[]=;\n\r \t-+0123456789aAeEiI\x00\xff";
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        // The random bytes begin as the value of Aire, so the rectangle parser meets them first.
        std::string text = "[Brivane]\nAire=";
        int length = static_cast<int>(seed % 300);
        for (int i = 0; i < length; ++i) {
            // Characters are picked from bit 16 upwards, as the low bits of such a generator
            // repeat in short cycles.
            seed = seed * 1103515245u + 12345u;
            // Subtracting 1 drops the literal's terminating zero, while the zero byte inside the
            // alphabet can still be drawn.
            text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        WriteFile(folder + "WORVO.INI", text);
        Rect r = MakeRect(0, 0, 640, 480);
        Boolean maximised = false;
        if (OrvoReadWindowArea(&r, &maximised)) {
            EXPECT_TRUE(r.left >= 0 && r.left < r.right && r.right <= 1024);
            EXPECT_TRUE(r.top >= 0 && r.top < r.bottom && r.bottom <= 768);
        }
        int16_t rgb[3];
        OrvoGetInvertColorPref(&rgb[0], &rgb[1], &rgb[2]);
        for (int16_t c : rgb) EXPECT_TRUE(c >= 0 && c <= 255);
        // SetUp left the hooks empty, so applying the preferences has to work without them.
        OrvoReadIniPrefs();
        OrvoReadFontMode();
        OrvoWriteWindowArea(&r, maximised);
    }
}

}  // namespace
