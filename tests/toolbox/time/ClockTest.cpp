#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "host/headless/headless.h"
#include "toolbox/time/Time.h"

namespace {

constexpr uint64_t kDayMillis = 24ull * 60 * 60 * 1000;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz = tz != nullptr;
        if (tz) savedTz = tz;
        SetZone("UTC");
    }
    void TearDown() override {
        if (hadTz) {
            setenv("TZ", savedTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        host::headless::UseRealClock();
        host::headless::SetWallSeconds(-1);
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    bool hadTz = false;
    std::string savedTz;
};

TEST_F(ClockTest, TickCountIsSixtiethsOfTheMillisecondClockPastTheOldWraps) {
    struct Case {
        uint64_t millis;
        int32_t ticks;
    };
    const Case cases[] = {
        {0, 0},
        {16, 0},
        {17, 1},
        {1000, 60},
        {4 * kDayMillis - 1, 20735999},
        {4 * kDayMillis, 20736000},  // ms x 6 passes 2^31 here
        {4 * kDayMillis + kDayMillis / 5, 21772800},
        {50 * kDayMillis, 259200000},  // past the 49.7-day wrap of a 32-bit millisecond count
    };
    int32_t previous = -1;
    for (const Case& c : cases) {
        host::headless::UseVirtualClock(c.millis);
        const int32_t ticks = TickCount();
        EXPECT_EQ(ticks, c.ticks) << c.millis << " ms";
        EXPECT_GE(ticks, previous) << c.millis << " ms";
        previous = ticks;
    }
}

TEST_F(ClockTest, GetDateTimeCountsFrom1904) {
    struct Case {
        int64_t unix;
        uint32_t mac;
    };
    const Case cases[] = {{0, 2082844800u}, {1700000000, 3782844800u}, {2212122495, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        host::headless::SetWallSeconds(c.unix);
        uint32_t seconds = 0;
        GetDateTime(&seconds);
        EXPECT_EQ(seconds, c.mac) << c.unix;
    }
    GetDateTime(nullptr);
}

TEST_F(ClockTest, Secs2DateGivesYearsSince1900AndSundayZero) {
    struct Case {
        uint32_t seconds;
        DateTimeRec date;
    };
    const Case cases[] = {
        {2082844800u, {70, 1, 1, 0, 0, 0, 4}},
        {0u, {4, 1, 1, 0, 0, 0, 5}},
        {3034713599u, {100, 2, 29, 23, 59, 59, 2}},
        {3786825600u, {123, 12, 31, 0, 0, 0, 0}},
        {0xFFFFFFFFu, {140, 2, 6, 6, 28, 15, 1}},
    };
    for (const Case& c : cases) {
        DateTimeRec d;
        Secs2Date(c.seconds, &d);
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(d.year, c.date.year);
        EXPECT_EQ(d.month, c.date.month);
        EXPECT_EQ(d.day, c.date.day);
        EXPECT_EQ(d.hour, c.date.hour);
        EXPECT_EQ(d.minute, c.date.minute);
        EXPECT_EQ(d.second, c.date.second);
        EXPECT_EQ(d.dayOfWeek, c.date.dayOfWeek);
    }
}

TEST_F(ClockTest, Secs2DateUsesLocalTime) {
    SetZone("XYZ-1");  // one hour east, no summer time
    DateTimeRec d;
    Secs2Date(2082844800u, &d);
    EXPECT_EQ(d.year, 70);
    EXPECT_EQ(d.hour, 1);
    SetZone("XYZ+5");
    Secs2Date(2082844800u, &d);
    EXPECT_EQ(d.year, 69);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.hour, 19);
    EXPECT_EQ(d.dayOfWeek, 3);
}

TEST_F(ClockTest, DelayWaitsForTheTicksAndReportsTheCount) {
    int32_t finalTicks = 0;
    const int32_t start = TickCount();
    Delay(3, &finalTicks);
    EXPECT_GE(finalTicks - start, 3);
    EXPECT_GE(TickCount(), finalTicks);
    // Nothing to wait for: returns at once, even on a frozen clock.
    host::headless::UseVirtualClock(1000);
    Delay(0, &finalTicks);
    EXPECT_EQ(finalTicks, 60);
    Delay(-5);
    // A clock that moves only when told moves on by the wait instead of hanging.
    Delay(5, &finalTicks);
    EXPECT_EQ(finalTicks, 65);
    EXPECT_EQ(TickCount(), 65);
}

uint64_t gFakeReads = 0;
// A clock that moves on one millisecond every 60 reads.
uint64_t SlowClock() { return gFakeReads++ / 60; }
uint64_t FrozenClock() { return 7; }

TEST_F(ClockTest, CalibrationCountsLoopsOver221Milliseconds) {
    gFakeReads = 0;
    const uint16_t figure = OrvoCalibrateLoop(SlowClock);
    EXPECT_NEAR(figure, 221, 1);
    EXPECT_EQ(OrvoMachineSpeed(), figure);
    // A clock that never moves would be an infinitely fast machine: the figure saturates and the
    // calibration still ends.
    EXPECT_EQ(OrvoCalibrateLoop(FrozenClock), 65535);
    EXPECT_EQ(OrvoMachineSpeed(), 65535);
    // The start-up's calibration runs beside the caller; the figure is read once it has ended.
    OrvoCalibrateLoop(SlowClock);
    OrvoStartCalibration();
    const uint16_t started = OrvoMachineSpeed();
    EXPECT_NE(started, 0);
    EXPECT_NE(started, 221);
    EXPECT_EQ(OrvoMachineSpeed(), started);
}

}  // namespace
