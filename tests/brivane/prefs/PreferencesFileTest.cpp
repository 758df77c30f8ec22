// PELRAND.CFG: the defaults, the file's layout, what a damaged, cut or foreign file gives, and a
// save that cannot be made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "bridial.h"
#include "tests/brivane/prefs/PrefsSupport.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ToolboxReset.h"

namespace prefs_test {
namespace {

// The tests put a file in place, by SavePreferences or as raw bytes, run LoadPreferences, and
// compare gPreferences and gQuantizeSettings with a record worked out beside it. Changed and
// kChangedQuantize supply values that differ from the defaults, so a value taken from the file can
// be told from one that fell back. The fixture starts from the French defaults in a folder without
// a preferences file, and records alerts throughout, which the tests of saving read.
class PreferencesFile : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetToolbox();
        defaults_ = folder_.enter(0);
    }
    void TearDown() override {
        folder_.leave();
        testsupport::ResetToolbox();
    }
    Preferences defaults_{};
    PrefsFolder folder_;
    testsupport::ScopedAlertRecorder alerts_;
};

TEST_F(PreferencesFile, DefaultsDifferByLanguageOnlyInNamingAndUnits) {
    SetLanguage(1);
    SetDefaultPreferences();
    // Fields lists the byte options in the order of kByteFields, then the interval and the drum
    // channel.
    const std::vector<int32_t> english = Fields(gPreferences), french = Fields(defaults_);
    ASSERT_EQ(english.size(), french.size());
    for (size_t i = 0; i < english.size(); i++) {
        // The size test comes first because the last two entries of Fields have no row in
        // kByteFields. Offset 9 is letterNoteNames and offset 13 is metricUnits.
        const bool differs = i < std::size(kByteFields) && (kByteFields[i].offset == 9 || kByteFields[i].offset == 13);
        EXPECT_EQ(english[i] != french[i], differs) << "field " << i;
    }
    EXPECT_EQ(gPreferences.letterNoteNames, 1);
    EXPECT_EQ(gPreferences.metricUnits, 0);
    EXPECT_EQ(gPreferences.noteLengthLines, 1);
}

TEST_F(PreferencesFile, FirstStartRunsOnDefaultsAndWritesNothing) {
    // Starting away from the defaults shows that LoadPreferences itself sets them when there is no
    // file.
    gPreferences = Changed(defaults_);
    LoadPreferences();
    EXPECT_EQ(Fields(gPreferences), Fields(defaults_));
    struct stat st;
    EXPECT_NE(stat(folder_.file().c_str(), &st), 0);
}

TEST_F(PreferencesFile, DefaultsAreWrittenInTheLayout) {
    ASSERT_TRUE(SavePreferences());
    // Written out byte by byte, so this test does not rest on Image, which the others use. Numbers
    // go high byte first: 0x02 0x0E is version 526, and 0x0000D2F0 is the interval 54000.
    const Bytes expected = {0x02, 0x0E, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0x00, 0x00, 0xD2, 0xF0, 1, 1, 0, 1,
                            1,    1,    1, 0, 0, 10, 0, 1, 1, 0, 0, 4, 0, 1, 0, 1, 0, 11, 0, 5};
    EXPECT_EQ(folder_.read(), expected);
    EXPECT_TRUE(alerts_.alerts().empty());
}

TEST_F(PreferencesFile, EveryValueComesBackFromTheFile) {
    const Preferences changed = Changed(defaults_);
    gPreferences = changed;
    gQuantizeSettings = kChangedQuantize;
    ASSERT_TRUE(SavePreferences());
    EXPECT_EQ(folder_.read(), Image(changed, kChangedQuantize));
    // Both globals are put back to defaults, or the comparison would pass even if nothing were
    // read.
    SetDefaultPreferences();
    ResetQuantizeSettings();
    LoadPreferences();
    EXPECT_EQ(Fields(gPreferences), Fields(changed));
    EXPECT_TRUE(SameQuantize(gQuantizeSettings, kChangedQuantize));
}

// Each case overwrites one value in an otherwise valid file. Options must be 0 or 1, the drum
// channel 1 to 16, and the interval positive and at most 32767 minutes, which is 117961200; the
// four bytes of the case beyond it make 118027281.
TEST_F(PreferencesFile, ValuesOutOfRangeKeepTheirDefaults) {
    struct Case {
        const char* what;
        size_t offset;
        Bytes bytes;
        bool kept;  // the file's value is taken
    } cases[] = {
        {"option 2", 2, {2}, false},
        {"option 13", 13, {0xFF}, false},
        {"option 30", 30, {0x80}, false},
        {"interval 0", 14, {0, 0, 0, 0}, false},
        {"negative interval", 14, {0xFF, 0xFF, 0xFF, 0xFB}, false},
        {"interval past 32767 minutes", 14, {0x07, 0x08, 0xF4, 0x11}, false},
        {"interval of a minute", 14, {0, 0, 0x0E, 0x10}, true},
        {"drum channel 0", 26, {0, 0}, false},
        {"drum channel 17", 26, {0, 17}, false},
        {"drum channel -1", 26, {0xFF, 0xFF}, false},
        {"drum channel 16", 26, {0, 16}, true},
        {"largest grid index 7", 32, {0, 7}, false},
        {"negative smallest grid index", 34, {0x80, 0}, false},
        {"grid type 5", 36, {0, 5}, false},
        {"tolerance index 12", 38, {0, 12}, false},
        {"tolerance index 9", 40, {0, 9}, false},
    };
    const Preferences changed = Changed(defaults_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other values stay changed, so the test also shows that one bad value does not drag
        // its neighbours back to the defaults.
        Bytes file = Image(changed, kChangedQuantize);
        for (size_t i = 0; i < c.bytes.size(); i++) file[c.offset + i] = c.bytes[i];
        folder_.write(file);
        ResetQuantizeSettings();
        LoadPreferences();
        // The damaged value alone falls back.
        Preferences expected = changed;
        QuantizeSettings q = kChangedQuantize;
        if (!c.kept) {
            for (const ByteField& f : kByteFields)
                if (static_cast<size_t>(f.offset) == c.offset) expected.*f.field = defaults_.*f.field;
            if (c.offset == 14) expected.reminderInterval = defaults_.reminderInterval;
            if (c.offset == 26) expected.drumChannel = defaults_.drumChannel;
            const QuantizeSettings d = {0, 4, 1, 1, 11, 5};
            // Entry k is the field stored at offset 32 + 2k, so this order must follow the file:
            // offset 40 gives k = 4, tolerance2Index, which falls back from 6 to 5.
            int16_t QuantizeSettings::*index[] = {&QuantizeSettings::largestIndex, &QuantizeSettings::smallestIndex,
                                                  &QuantizeSettings::gridType, &QuantizeSettings::tolerance1Index,
                                                  &QuantizeSettings::tolerance2Index};
            for (size_t k = 0; k < 5; k++)
                if (c.offset == 32 + 2 * k) q.*index[k] = d.*index[k];
        } else if (c.offset == 14) {
            // The bytes 0x00000E10 of that case. The last branch takes any other kept case for
            // drum channel 16, so a new kept case at another offset needs a branch of its own.
            expected.reminderInterval = 3600;
        } else {
            expected.drumChannel = 16;
        }
        EXPECT_EQ(Fields(gPreferences), Fields(expected));
        EXPECT_TRUE(SameQuantize(gQuantizeSettings, q));
    }
}

TEST_F(PreferencesFile, AnotherVersionIsIgnoredWhole) {
    // The versions next to 526 on both sides, then zero and a negative one. The rest of the file
    // is valid and changed, so a single value taken from it would show.
    for (int16_t version : {525, 527, 0, -1}) {
        SCOPED_TRACE(version);
        folder_.write(Image(Changed(defaults_), kChangedQuantize, version));
        ResetQuantizeSettings();
        LoadPreferences();
        EXPECT_EQ(Fields(gPreferences), Fields(defaults_));
        EXPECT_TRUE(SameQuantize(gQuantizeSettings, QuantizeSettings{0, 4, 1, 1, 11, 5}));
    }
}

TEST_F(PreferencesFile, ACutFileGivesWhatItHoldsAndDefaultsForTheRest) {
    const Preferences changed = Changed(defaults_);
    const Bytes whole = Image(changed, kChangedQuantize);
    // Stops one byte short of the whole file. At 41 bytes the last tolerance lacks its low byte,
    // so even there the quantizer keeps its defaults.
    for (size_t length = 0; length < whole.size(); length++) {
        SCOPED_TRACE(length);
        folder_.write(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length)));
        ResetQuantizeSettings();
        LoadPreferences();
        Preferences expected = defaults_;
        // With fewer than two bytes the version is incomplete and nothing is taken.
        if (length >= 2) {
            for (const ByteField& f : kByteFields)
                if (static_cast<size_t>(f.offset) < length) expected.*f.field = changed.*f.field;
            // A value counts only when its last byte is there: the interval fills offsets 14 to 17
            // and the channel 26 and 27. A file of 16 bytes gives the options up to offset 13 and
            // the default interval.
            if (length >= 18) expected.reminderInterval = changed.reminderInterval;
            if (length >= 28) expected.drumChannel = changed.drumChannel;
        }
        EXPECT_EQ(Fields(gPreferences), Fields(expected));
        // The quantiser's settings are taken whole or not at all.
        EXPECT_TRUE(SameQuantize(gQuantizeSettings, QuantizeSettings{0, 4, 1, 1, 11, 5}));
    }
}

TEST_F(PreferencesFile, AFailedSaveKeepsTheFormerFileAndSaysSo) {
    // A good save first, so there is a former file to lose.
    ASSERT_TRUE(SavePreferences());
    const Bytes former = folder_.read();
    gPreferences = Changed(defaults_);
    {
        // The disk fills after a few bytes.
        testsupport::FileSizeLimit limit(10);
        // The file needs 42 bytes and the limit allows 10. The limit ends with this block, so it
        // does not affect the steps after it.
        EXPECT_FALSE(SavePreferences());
    }
    EXPECT_EQ(folder_.read(), former);
    // The data-file layer tells of the write error.
    ASSERT_EQ(alerts_.alerts().size(), 1u);
    EXPECT_NE(alerts_.alerts()[0].text.find("PELRAND.CFG"), std::string::npos);

    // No file can be made at all: the temporary name is taken by a folder.
    ASSERT_EQ(mkdir((folder_.file() + ".tmp~").c_str(), 0755), 0);
    EXPECT_FALSE(SavePreferences());
    EXPECT_EQ(folder_.read(), former);
    ASSERT_EQ(alerts_.alerts().size(), 2u);
    EXPECT_TRUE(alerts_.alerts()[1].messageBox);
}

}  // namespace
}  // namespace prefs_test
