// The log window in the whole program: opened only with its preference, lines scrolling up with the
// newest last, nothing done while it is closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bridial.h"
#include "logwindow.h"
#include "preferences.h"
#include "tests/support/ProgramHarness.h"
#include "toolbox/windows/Windows.h"

namespace {

class LogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR);
        ASSERT_TRUE(app->Start());
    }
    void TearDown() override {
        CloseLogWindow();
        app.reset();
    }
    static bool InWindowList(DialogPtr dialog) {
        for (WindowPeek w = WindowList; w; w = w->nextWindow)
            if (reinterpret_cast<DialogPtr>(w) == dialog) return true;
        return false;
    }
    static std::string Item(int16_t item) {
        char text[256];
        GetItemText(GetLogWindow(), item, text);
        return text;
    }
    std::unique_ptr<testsupport::ProgramHarness> app;
};

TEST_F(LogWindowTest, OffByPreferenceNothingOpensOrIsWritten) {
    gPreferences.fileLogWindow = 0;
    EXPECT_TRUE(OpenLogWindow());
    EXPECT_EQ(GetLogWindow(), nullptr);
    PrintLogLine("%s", "nowhere");
    SetLogStatus("nowhere");
    AppendLogText("nowhere");
}

TEST_F(LogWindowTest, LinesScrollUpWithTheNewestLast) {
    gPreferences.fileLogWindow = 1;
    ASSERT_TRUE(OpenLogWindow());
    DialogPtr log = GetLogWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(InWindowList(log));
    EXPECT_EQ(GetWRefCon(log), 197016);  // beside the work, as the floating windows
    EXPECT_TRUE(OpenLogWindow());
    EXPECT_EQ(GetLogWindow(), log);
    SetLogStatus("Lecture de SONG.MUS");
    for (int i = 1; i <= 9; i++) PrintLogLine("Ligne %d", i);
    // A text from a file goes in as an argument: its % signs are shown, not formatted.
    PrintLogLine("Piste %s", "100% %s %n");
    SetLogLastLine("Portee %d", 3);
    AppendLogText(" : 12 notes");
    EXPECT_EQ(Item(kLogStatusItem), "Lecture de SONG.MUS");
    EXPECT_EQ(Item(kLogFirstLineItem), "Ligne 3");
    EXPECT_EQ(Item(kLogLastLineItem - 1), "Ligne 9");
    EXPECT_EQ(Item(kLogLastLineItem), "Portee 3 : 12 notes");
    PrintLogLine("Piste %s", "100% %s %n");
    EXPECT_EQ(Item(kLogLastLineItem), "Piste 100% %s %n");
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "log-window");
    CloseLogWindow();
    EXPECT_EQ(GetLogWindow(), nullptr);
    EXPECT_FALSE(InWindowList(log));
    PrintLogLine("after");
}

}  // namespace
