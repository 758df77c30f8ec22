/*
 * Drives the toolbox's error box and beep on the headless host, which records boxes and beeps so
 * that the tests can read them back. SetUp empties those records and the list of inversion ticks,
 * which is static because the hook lambda captures nothing. TearDown puts back the hooks and the
 * sound flag, since they live outside the fixture and would carry over into the next test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/headless/headless.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"

namespace {

class SysErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        host::headless::ClearRecords();
        gInversions.clear();
    }
    void TearDown() override {
        host::headless::SetMessageBoxLoopHook(nullptr);
        OrvoSetMenuBarInvertHook(nullptr);
        OrvoSetAudioFlagValue(1);
        host::headless::SetQuiet(false);
    }
    static std::vector<int32_t> gInversions;  // the tick of each inversion of the menu bar
};

std::vector<int32_t> SysErrorTest::gInversions;

TEST_F(SysErrorTest, ErrorBoxBeepsOnlyWithSound) {
    OrvoSetAudioFlagValue(1);
    OrvoShowSystemError("Mauvais message Orvo");
    EXPECT_EQ(host::headless::BeepCount(), 1);
    OrvoSetAudioFlagValue(0);
    // With the flag at 0 the beep count stays at 1, yet the box is still recorded, and a null
    // message shows as an empty text.
    OrvoShowSystemError(nullptr);
    EXPECT_EQ(host::headless::BeepCount(), 1);
    auto messages = host::headless::Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "Erreur systeme W-ORVO");
    EXPECT_EQ(messages[0].text, "Mauvais message Orvo");
    EXPECT_EQ(messages[1].text, "");
}

TEST_F(SysErrorTest, MessageWhileTheBoxIsUpIsDropped) {
    host::headless::SetMessageBoxLoopHook([] { OrvoShowSystemError("from inside the box"); });
    OrvoShowSystemError("first");
    OrvoShowSystemError("second");  // the box is down again: shown
    auto messages = host::headless::Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "first");
    EXPECT_EQ(messages[1].text, "second");
}

TEST_F(SysErrorTest, BeepSoundsOrFlashesTheMenuBar) {
    OrvoSetMenuBarInvertHook([] { gInversions.push_back(TickCount()); });
    OrvoSetAudioFlagValue(1);
    SysBeep(10);
    EXPECT_EQ(host::headless::BeepCount(), 1);
    EXPECT_TRUE(gInversions.empty());

    // Silent: inverted, held for the duration (real ticks, kept short), inverted back.
    OrvoSetAudioFlagValue(0);
    SysBeep(3);
    EXPECT_EQ(host::headless::BeepCount(), 1);
    ASSERT_EQ(gInversions.size(), 2u);
    // The ticks are taken inside the hook, so their difference measures the hold itself.
    EXPECT_GE(gInversions[1] - gInversions[0], 3);
    // A negative duration still inverts twice, which takes the count from 2 to 4.
    SysBeep(-5);
    EXPECT_EQ(gInversions.size(), 4u);

    OrvoSetMenuBarInvertHook(nullptr);
    SysBeep(1);  // no menu bar yet: only the wait
    EXPECT_EQ(host::headless::BeepCount(), 1);
}

}  // namespace
