// One running copy per user: later copies in other processes hand their requests over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Processes.h"
#include "host/headless/headless.h"
#include "host/instance.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/system/HandOver.h"

namespace {

using startup_test::Finished;
using startup_test::ForkChild;

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = startup_test::MakePrivateFolder();
        ASSERT_FALSE(folder.empty());
        host::headless::SetQuiet(true);
        host::headless::ClearRecords();
        host::headless::ResetMainWindow();
        testsupport::ResetToolbox();
    }
    void TearDown() override {
        host::ReleaseInstance();
        testsupport::ResetToolbox();
        host::headless::SetQuiet(false);
        std::filesystem::remove_all(folder);
    }

    // Serves hand-overs, as the running copy's loop does, until the child ends; its exit code.
    int ServeUntilDone(pid_t pid) {
        int code = -2;
        const bool done = startup_test::WaitFor(
            [&] {
                OrvoServeHandOvers();
                return Finished(pid, &code);
            },
            15000);
        if (!done) kill(pid, SIGKILL);
        // The serving thread may have taken the child's message after the last pass ran: one more
        // pass hands the main loop what it kept, as the running copy's next pass would.
        OrvoServeHandOvers();
        return code;
    }

    // The path the next kind-23 event's file reference names, empty when none is queued.
    static std::string TakeRequestPath(uint32_t* code = nullptr) {
        EventRecord e;
        if (!GetNextEvent(highLevelEventMask, &e)) return std::string();
        Handle request = reinterpret_cast<Handle>(e.message);
        const auto* r = reinterpret_cast<const OrvoOpenRequest*>(*request);
        const auto* file = reinterpret_cast<const OrvoFileReference*>(*r->fileRef);
        if (code) *code = r->request;
        const char* dir = OrvoVolumePath(file->vRefNum);
        std::string path = std::string(dir ? dir : "") + file->name;
        OrvoDisposeOpenRequest(request);
        return path;
    }

    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& m : host::headless::Messages()) texts.push_back(m.text);
        return texts;
    }

    std::string folder;
    static std::string gFolder;
    static OrvoCommandRequest gRequest;
};
std::string InstanceTest::gFolder;
OrvoCommandRequest InstanceTest::gRequest;

TEST_F(InstanceTest, ALaterCopyHandsItsWholePathOverAndComesBackWithTheAnswer) {
    testsupport::TempFolder docs;
    docs.mkdir("dir é");
    gFolder = folder;
    gRequest = {kOrvoHandPrint, docs.path() + "dir é/a b ü.mus"};
    // Forked before this process becomes the running copy, as a later copy shares nothing with it.
    const pid_t pid = ForkChild([] {
        if (!startup_test::WaitFor([] { return std::filesystem::exists(gFolder + "socket"); }, 10000)) return 4;
        if (host::ClaimInstance(gFolder) != host::InstanceRole::kOther) return 3;
        return OrvoSendHandOver(gFolder, gRequest) ? 0 : 1;
    });
    ASSERT_EQ(host::ClaimInstance(folder), host::InstanceRole::kFirst);
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "the folder must be this user's alone";
    EXPECT_EQ(ServeUntilDone(pid), 0);
    uint32_t code = 0;
    std::string expected;
    ASSERT_TRUE(OrvoFromHostPath(docs.path() + "dir é/", &expected));
    EXPECT_EQ(TakeRequestPath(&code), expected + "a b \x9F.mus");  // the name in the Macintosh set too
    EXPECT_EQ(code, kOrvoPrintRequestCode);
    EXPECT_EQ(host::headless::MainWindow().raises, 1);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(InstanceTest, ASocketLeftByACrashedCopyIsTakenOver) {
    gFolder = folder;
    const pid_t crashed = ForkChild([] {
        if (host::ClaimInstance(gFolder) != host::InstanceRole::kFirst) return 3;
        _exit(0);  // gone without letting go of anything
    });
    int code = -2;
    ASSERT_TRUE(startup_test::WaitFor([&] { return Finished(crashed, &code); }, 5000));
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(std::filesystem::exists(folder + "socket"));

    ASSERT_EQ(host::ClaimInstance(folder), host::InstanceRole::kFirst);
    const pid_t later = ForkChild([] { return OrvoSendHandOver(gFolder, {kOrvoHandFront, ""}) ? 0 : 1; });
    EXPECT_EQ(ServeUntilDone(later), 0);
    EXPECT_EQ(host::headless::MainWindow().raises, 1);
    host::ReleaseInstance();
    EXPECT_FALSE(std::filesystem::exists(folder + "socket"));
}

TEST_F(InstanceTest, WhatIsNotAMessageIsRefusedAndShown) {
    ASSERT_EQ(host::ClaimInstance(folder), host::InstanceRole::kFirst);
    gFolder = folder;
    const pid_t pid = ForkChild([] {
        std::vector<uint8_t> answer;
        const std::vector<uint8_t> junk = {'o', 'p', 'e', 'n', ' ', '.', '.', '/', 'x'};
        bool accepted = true;
        if (!host::SendToInstance(gFolder, junk, &answer, 2000, 5000)) return 1;
        return OrvoDecodeHandOverAnswer(answer, &accepted) && !accepted ? 0 : 2;
    });
    EXPECT_EQ(ServeUntilDone(pid), 0);
    EXPECT_EQ(TakeRequestPath(), "");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Mauvais message Orvo"});
    EXPECT_EQ(host::headless::MainWindow().raises, 0);
}

TEST_F(InstanceTest, ACopyThatDoesNotAnswerLeavesTheLaterOneFree) {
    gFolder = folder;
    const pid_t silent = ForkChild([] {
        if (host::ClaimInstance(gFolder) != host::InstanceRole::kFirst) return 3;
        sleep(30);
        return 0;
    });
    ASSERT_TRUE(startup_test::WaitFor([&] { return std::filesystem::exists(folder + "socket"); }, 5000));
    EXPECT_EQ(host::ClaimInstance(folder), host::InstanceRole::kOther);
    std::vector<uint8_t> answer;
    EXPECT_FALSE(host::SendToInstance(folder, OrvoEncodeHandOver({kOrvoHandFront, ""}), &answer, 200, 300));
    kill(silent, SIGKILL);
    int code = 0;
    startup_test::WaitFor([&] { return Finished(silent, &code); }, 5000);
    // Its lock went with it.
    EXPECT_EQ(host::ClaimInstance(folder), host::InstanceRole::kFirst);
}

TEST_F(InstanceTest, AnotherUserIsNeverHeard) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to run a child as another user";
    ASSERT_EQ(host::ClaimInstance(folder), host::InstanceRole::kFirst);
    // Opened up on purpose, so that only the peer check stands in the way.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod((folder + "socket").c_str(), 0777), 0);
    gFolder = folder;
    const pid_t pid = ForkChild([] {
        if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
        // A plain client that would take any answer: only the running copy's own check can refuse it.
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%ssocket", gFolder.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 4;
        const std::vector<uint8_t> message = OrvoEncodeHandOver({kOrvoHandOpen, "/etc/passwd"});
        // The running copy may close the connection before the message is even sent.
        if (send(fd, message.data(), message.size(), MSG_NOSIGNAL) < 0) return errno == EPIPE || errno == ECONNRESET ? 0 : 5;
        shutdown(fd, SHUT_WR);
        char answer[16];
        // Closed unread (a reset) or unanswered: nothing comes back.
        return read(fd, answer, sizeof answer) <= 0 ? 0 : 1;
    });
    EXPECT_EQ(ServeUntilDone(pid), 0);
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(TakeRequestPath(), "");
    EXPECT_EQ(host::headless::MainWindow().raises, 0);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(InstanceTest, AFolderThatIsNotThisUsersAloneIsNotUsed) {
    const std::string link = folder + "link";
    ASSERT_EQ(symlink("/tmp", link.c_str()), 0);
    EXPECT_EQ(host::ClaimInstance(link), host::InstanceRole::kAlone);
    // A folder of ours opened to others is closed again before use.
    const std::string open = folder + "open";
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    EXPECT_EQ(host::ClaimInstance(open), host::InstanceRole::kFirst);
    struct stat st;
    ASSERT_EQ(stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

}  // namespace
