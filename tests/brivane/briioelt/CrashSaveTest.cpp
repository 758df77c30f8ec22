// Saves killed at random instants: a child process saves a score over an older one and is killed
// with SIGKILL after a random delay, many times over. After every kill the name holds the old file
// or the new one, whole, and the next save clears what the killed one left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "briioelt.h"
#include "host/files.h"
#include "score.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"
#include "tests/support/HandleData.h"

namespace {

using namespace scorefiletest;
using Clock = std::chrono::steady_clock;

// A child that saves doc and ends; its pid. The child stops itself before it saves and is let go
// only once it has stopped, so that the delays before a kill count from the save's start rather
// than from a fork that a loaded machine may take long to schedule.
pid_t StartSave(Document* doc) {
    pid_t pid = fork();
    if (pid == 0) {
        raise(SIGSTOP);
        bool ok = false;
        Save(doc, false, &ok);
        _exit(ok ? 0 : 1);
    }
    if (pid > 0) {
        int status = 0;
        if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return -1;
        kill(pid, SIGCONT);
    }
    return pid;
}

TEST(CrashSave, TheNameHoldsTheOldOrTheNewFileWhole) {
    Environment env;
    Document* older = NewDocument();
    Document* newer = BuildRichDocument();
    // Some write buffers long, so that kills land in the writing as well as in the commit.
    PorteeHandle staff = (**newer->parts[1]).staves[0];
    DisposeHandle((**staff).events);
    (**staff).events = testsupport::HandleOf(std::vector<NoteEvent>(6000, Event(60, 96)));
    (**staff).eventCount = 6000;
    // The second save of each gives the bytes every later one gives.
    Save(newer, false);
    const std::vector<uint8_t> next = Save(newer, false);
    Save(older, false);
    const std::vector<uint8_t> former = Save(older, false);
    ASSERT_NE(former, next);
    const std::string name = env.folder().path() + "score.mus";

    const std::string temporary = name + ".tmp~";
    const std::string backup = name + ".bak";
    // Waits until the child's temporary file is whole, where its commit begins, or until it made
    // the backup, where the former file would go if anything went.
    auto await = [&](pid_t pid, bool forBackup) {
        Clock::time_point limit = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < limit && waitpid(pid, nullptr, WNOHANG) == 0) {
            struct stat st;
            if (forBackup ? stat(backup.c_str(), &st) == 0
                          : stat(temporary.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) == next.size())
                return;
        }
    };
    auto awaitCommit = [&](pid_t pid) { await(pid, false); };
    // How long a whole save takes from the fork on, and its commit; kills are spread a little
    // beyond either: a third of them over the whole save, a third over the commit, a third within
    // a moment of the backup.
    Clock::duration whole{}, commit{};
    for (int i = 0; i < 3; i++) {
        Clock::time_point start = Clock::now();
        pid_t pid = StartSave(newer);
        ASSERT_GT(pid, 0);
        awaitCommit(pid);
        Clock::time_point committing = Clock::now();
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        whole = std::max(whole, Clock::now() - start);
        commit = std::max(commit, Clock::now() - committing);
        Save(older, false);
    }
    auto micros = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d * 5 / 4).count(); };

    std::mt19937 random(static_cast<uint32_t>(Clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<long> anywhere(0, micros(whole)), inCommit(0, std::max<long>(micros(commit), 50)),
        atBackup(0, 100);
    int olds = 0, news = 0, trials = 0;
    Clock::time_point end = Clock::now() + std::chrono::seconds(12);
    for (; trials < 1000 && Clock::now() < end; trials++) {
        std::remove(backup.c_str());
        pid_t pid = StartSave(newer);
        ASSERT_GT(pid, 0);
        int kind = trials % 3;
        if (kind > 0) await(pid, kind == 2);
        long delay = kind == 0 ? anywhere(random) : kind == 1 ? inCommit(random) : atBackup(random);
        for (Clock::time_point at = Clock::now() + std::chrono::microseconds(delay); Clock::now() < at;) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::vector<uint8_t> now = testsupport::ReadFile(name);
        ASSERT_TRUE(now == former || now == next) << "trial " << trials << ": " << now.size() << " bytes";
        (now == former ? olds : news)++;

        bool ok = false;
        EXPECT_EQ(Save(older, false, &ok), former);
        ASSERT_TRUE(ok);
        ASSERT_FALSE(host::IsFile(temporary)) << "trial " << trials;
    }
    // Kills landed on both sides of the commit.
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    std::printf("%d kills: %d left the former file, %d the new one\n", trials, olds, news);
    DisposeDocument(older);
    DisposeDocument(newer);
}

}  // namespace
