// The program itself, headless: it starts, takes the requests of later copies and ends in order when
// the system asks it to.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Processes.h"
#include "host/instance.h"
#include "tests/support/TempFolder.h"

namespace {

using startup_test::ReadText;
using startup_test::StartProgram;
using startup_test::WaitFor;
using startup_test::WaitProgram;

bool Holds(const std::string& path, const std::string& text) { return ReadText(path).find(text) != std::string::npos; }

TEST(Program, RunsAsOneCopyAndEndsThroughItsExitRoutines) {
    testsupport::TempFolder temp;
    const std::string runtime = startup_test::MakePrivateFolder();
    const std::string docs = temp.mkdir("docs é") + "/";
    const std::string program = std::string(ORVO_STAGE_DIR) + "/brivane";
    const std::vector<std::string> env = {"BRIVANE_HEADLESS=1", "XDG_CONFIG_HOME=" + temp.path() + "config",
                                          "XDG_RUNTIME_DIR=" + runtime, "WORVO=", "BRIVANE_LANGUAGE=fr"};
    const std::string ini = temp.path() + "config/brivane/WORVO.INI";
    const std::string firstErr = temp.path() + "first.txt";

    const pid_t first = StartProgram({program}, env, temp.path(), firstErr);
    // The run's statistics are opened with the main window.
    ASSERT_TRUE(WaitFor([&] { return Holds(ini, "Crash=1"); }, 20000)) << ReadText(firstErr);

    // Later copies, one with a relative path from its own folder: each hands over and ends at once.
    const std::string secondErr = temp.path() + "second.txt";
    EXPECT_EQ(WaitProgram(StartProgram({program, "a b é.mus"}, env, docs, secondErr), 20000), 0) << ReadText(secondErr);
    EXPECT_EQ(WaitProgram(StartProgram({program, "-p", docs + "p.mus"}, env, "/", secondErr), 20000), 0);
    EXPECT_TRUE(WaitFor([&] { return Holds(firstErr, "print request"); }, 10000)) << ReadText(firstErr);
    const std::string folder = "C:" + docs.substr(0, docs.size() - 1);
    std::string expected = folder;
    for (char& c : expected)
        if (c == '/') c = '\\';
    EXPECT_TRUE(Holds(firstErr, "open request for " + expected + "\\a b é.mus\n")) << ReadText(firstErr);
    EXPECT_TRUE(Holds(firstErr, "print request for " + expected + "\\p.mus\n")) << ReadText(firstErr);

    kill(first, SIGTERM);
    EXPECT_EQ(WaitProgram(first, 20000), 0);
    const std::string settings = ReadText(ini);
    EXPECT_NE(settings.find("Crash=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Aire=0 0 650 480 1"), std::string::npos) << settings;
    EXPECT_FALSE(std::filesystem::exists(runtime + "brivane/socket"));
    std::filesystem::remove_all(runtime);
}

TEST(Program, ACopyThatGetsNoAnswerTellsTheUserAndStartsNoSecondProgram) {
    testsupport::TempFolder temp;
    const std::string runtime = startup_test::MakePrivateFolder();
    // This test holds the running copy's lock and socket, and never answers.
    ASSERT_EQ(host::ClaimInstance(runtime + "brivane"), host::InstanceRole::kFirst);
    const std::string program = std::string(ORVO_STAGE_DIR) + "/brivane";
    const std::vector<std::string> env = {"BRIVANE_HEADLESS=1", "XDG_CONFIG_HOME=" + temp.path() + "config",
                                          "XDG_RUNTIME_DIR=" + runtime, "WORVO=", "BRIVANE_LANGUAGE=fr"};
    const std::string err = temp.path() + "later.txt";
    EXPECT_EQ(WaitProgram(StartProgram({program, "/tmp/x.mus"}, env, temp.path(), err), 15000), 1) << ReadText(err);
    EXPECT_TRUE(Holds(err, "ne repond pas")) << ReadText(err);
    // Asked to end while it waits for the answer, it ends at once.
    const pid_t waiting = StartProgram({program, "/tmp/y.mus"}, env, temp.path(), temp.path() + "ended.txt");
    usleep(300 * 1000);
    const auto asked = std::chrono::steady_clock::now();
    kill(waiting, SIGTERM);
    WaitProgram(waiting, 15000);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1500));
    // It never ran as a program: no settings, so no run and no crash counted.
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "config/brivane/WORVO.INI"));
    host::ReleaseInstance();
    std::filesystem::remove_all(runtime);
}

}  // namespace
