// The running copy under many later copies, peers that stall and boxes left up: every later copy is
// answered, every request comes out of the event queue once, and the user's input is never pushed out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Processes.h"
#include "host/headless/headless.h"
#include "host/instance.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/TempFolder.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/system/HandOver.h"
#include "toolbox/system/SysError.h"

namespace {

using startup_test::Finished;
using startup_test::ForkChild;

// The private folder that holds the socket, and the folder of the documents. They are globals
// because the children's lambdas and the free helpers read them. A child gets its copy at the
// fork, so SetUp has to fill them before the first ForkChild.
std::string gFolder;
std::string gDocs;

// Taken from the steady clock, so a change of the system time neither stretches nor cuts a
// deadline.
uint64_t NowMillis() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::string DocPath(int i) { return gDocs + "score " + std::to_string(i) + ".mus"; }

// A later copy that waits for the running one to listen, then hands its request over.
int LaterCopy(const OrvoCommandRequest& request) {
    // The exit codes tell failures apart: 4 when no socket appeared within 10 seconds, 1 when the
    // hand-over did not succeed, 0 when it did.
    if (!startup_test::WaitFor([] { return std::filesystem::exists(gFolder + "socket"); }, 10000)) return 4;
    return OrvoSendHandOver(gFolder, request) ? 0 : 1;
}

// A peer of this user that connects and then sends nothing, or half a message.
int Stall(const std::vector<uint8_t>& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // gFolder ends in a slash, so /a/ gives /a/socket. snprintf keeps the result within sun_path
    // and ends it with a NUL.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%ssocket", gFolder.c_str());
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) < 0) return -1;
    // Handed back still open: the peer stalls for as long as the caller keeps the descriptor.
    return fd;
}

// The test process plays the running copy and forked children play the later ones. Tests fork
// first, claim the instance, then loop over TakeEvents and AllFinished until each child has ended
// and its request has come out, or a deadline passes. The base class watches for leaked handles
// around all of it.
class HandOverLoadTest : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        gFolder = startup_test::MakePrivateFolder();
        ASSERT_FALSE(gFolder.empty());
        gDocs = docs.mkdir("docs") + "/";
        host::headless::ResetMainWindow();
        host::headless::ClearInput();
        OrvoResetEvents();
        OrvoResetFolders();
    }
    void TearDown() override {
        for (pid_t pid : children) kill(pid, SIGKILL);
        for (pid_t pid : children) startup_test::WaitProgram(pid, 5000);
        host::ReleaseInstance();
        host::headless::SetMessageBoxLoopHook(nullptr);
        host::headless::ClearInput();
        // Kept requests left undelivered would show here as handles that no one freed.
        TakeEvents();
        OrvoResetEvents();
        std::filesystem::remove_all(gFolder);
        // Comes last because the base looks for leaked handles, and the steps above may still free
        // some.
        HandleLeakTest::TearDown();
    }

    // The running copy's loop, once: takes what the event queue gives, as the application does.
    void TakeEvents() {
        EventRecord e;
        // Drains the queue: the loop goes on until GetNextEvent has nothing more to give.
        while (GetNextEvent(everyEvent, &e)) {
            // Only the press counts, so a press and release pushed as a pair make one click.
            if (e.what == mouseDown) clicks++;
            if (e.what != kHighLevelEvent) continue;
            // The event's message carries the request as a handle, and the file reference inside
            // it is a handle too, hence the two steps to reach the name. Taking the event makes
            // this code the owner, so it has to dispose of the request.
            Handle request = reinterpret_cast<Handle>(e.message);
            const auto* r = reinterpret_cast<const OrvoOpenRequest*>(*request);
            const auto* file = reinterpret_cast<const OrvoFileReference*>(*r->fileRef);
            const char* dir = OrvoVolumePath(file->vRefNum);
            // Keyed by the full toolbox path: a request that comes twice shows as a count of 2,
            // and one for a wrong folder as a key of its own. A volume without a path gives a
            // question mark, as a null pointer cannot go into a string.
            delivered[std::string(dir ? dir : "?") + file->name]++;
            OrvoDisposeOpenRequest(request);
        }
    }

    // codes is kept by the caller from one turn to the next. A child already in it is not asked
    // about again, since an exit status can be collected only once. True once each child has its
    // code.
    bool AllFinished(std::map<pid_t, int>* codes) {
        for (pid_t pid : children) {
            int code = -2;
            if (!codes->count(pid) && Finished(pid, &code)) (*codes)[pid] = code;
        }
        return codes->size() == children.size();
    }

    static std::string ToolboxPath(int i) {
        std::string folder;
        // Only the folder is converted, as the file name is the same in both forms; the result is
        // the key that TakeEvents uses for DocPath(i).
        EXPECT_TRUE(OrvoFromHostPath(gDocs, &folder));
        return folder + "score " + std::to_string(i) + ".mus";
    }

    testsupport::TempFolder docs;
    std::vector<pid_t> children;
    std::map<std::string, int> delivered;
    int clicks = 0;
};

TEST_F(HandOverLoadTest, ABurstOfCopiesPushesNoClickOutAndEveryRequestComesOnce) {
    constexpr int kCopies = 120;
    constexpr int kClicks = 60;
    // Forked before this process becomes the running copy, so that no copy holds its lock.
    for (int i = 0; i < kCopies; i++) children.push_back(ForkChild([i] { return LaterCopy({kOrvoHandOpen, DocPath(i)}); }));
    ASSERT_EQ(host::ClaimInstance(gFolder), host::InstanceRole::kFirst);
    std::map<pid_t, int> codes;
    int pushed = 0;
    const uint64_t deadline = NowMillis() + 15000;
    while (NowMillis() < deadline) {
        // One click is pushed per turn, with a drain after it, so the clicks mix with the arriving
        // hand-overs instead of coming in one block.
        if (pushed < kClicks) {
            host::headless::PushMouseButton(300, 200, 1, true);
            host::headless::PushMouseButton(300, 200, 1, false);
            pushed++;
        }
        TakeEvents();
        // Exit codes alone are not enough: a copy can end once it is answered, while its request
        // still waits to come out of the queue.
        if (pushed == kClicks && AllFinished(&codes) && delivered.size() == kCopies) break;
    }
    int accepted = 0;
    // The comparison adds 1 or 0. A copy that never ended has no entry, so it lowers the count as
    // a refused one does.
    for (const auto& [pid, code] : codes) accepted += code == 0;
    EXPECT_EQ(accepted, kCopies);
    EXPECT_EQ(clicks, kClicks) << "a hand-over pushed the user's input out of the queue";
    ASSERT_EQ(delivered.size(), static_cast<size_t>(kCopies));
    // A lost path would be added here with a count of 0 and fail by its number, so the size has to
    // be checked before this loop.
    for (int i = 0; i < kCopies; i++) EXPECT_EQ(delivered[ToolboxPath(i)], 1) << i;
}

TEST_F(HandOverLoadTest, PeersThatStallNeverHoldTheLoop) {
    constexpr int kCopies = 20;
    for (int i = 0; i < kCopies; i++) children.push_back(ForkChild([i] { return LaterCopy({kOrvoHandOpen, DocPath(i)}); }));
    ASSERT_EQ(host::ClaimInstance(gFolder), host::InstanceRole::kFirst);
    // More stalled peers than are read at once: silent ones, and ones that stop halfway.
    std::vector<int> stalled;
    // The real copies use paths 0 to 19, so a half message wrongly taken for a request would show
    // under a key of its own.
    const std::vector<uint8_t> half = OrvoEncodeHandOver({kOrvoHandOpen, DocPath(99)});
    for (int i = 0; i < 40; i++) {
        // Even peers stay silent and odd ones send the first 9 bytes, so the 40 peers are 20 of
        // each kind.
        const int fd = Stall(i % 2 ? std::vector<uint8_t>(half.begin(), half.begin() + 9) : std::vector<uint8_t>());
        ASSERT_GE(fd, 0);
        stalled.push_back(fd);
    }
    std::map<pid_t, int> codes;
    uint64_t longest = 0;
    const uint64_t deadline = NowMillis() + 15000;
    while (NowMillis() < deadline && !(AllFinished(&codes) && delivered.size() == kCopies)) {
        // Only the pump is timed, not the draining. The worst turn is kept, since one long hold
        // would vanish in an average.
        const uint64_t start = NowMillis();
        OrvoPumpMessages(0);
        longest = std::max(longest, NowMillis() - start);
        TakeEvents();
    }
    // Closed only after the loop, so the peers stall during the whole measured time.
    for (int fd : stalled) close(fd);
    int accepted = 0;
    for (const auto& [pid, code] : codes) accepted += code == 0;
    EXPECT_EQ(accepted, kCopies);
    EXPECT_EQ(delivered.size(), static_cast<size_t>(kCopies));
    EXPECT_EQ(delivered.count(ToolboxPath(99)), 0u);
    EXPECT_LT(longest, 50u) << "the pump was held by peers that stall";
}

// The box's own loop runs while it is up: it waits there for the later copy to end.
pid_t gWaitedFor = -1;
// Stays at -2 when no exit code was collected while the box was up.
int gCodeDuringBox = -2;
void WaitForCopyDuringBox() {
    // After the first wait the pid is -1, so a further call returns at once instead of waiting for
    // a child whose status is already taken.
    if (gWaitedFor < 0) return;
    startup_test::WaitFor([] { return Finished(gWaitedFor, &gCodeDuringBox); }, 10000);
    gWaitedFor = -1;
}

TEST_F(HandOverLoadTest, ALaterCopyIsAnsweredWhileABoxIsUp) {
    children.push_back(ForkChild([] { return LaterCopy({kOrvoHandOpen, DocPath(1)}); }));
    ASSERT_EQ(host::ClaimInstance(gFolder), host::InstanceRole::kFirst);
    // No event is taken before the box goes up, so this test sets the serving going itself.
    OrvoServeHandOvers();
    gWaitedFor = children.back();
    gCodeDuringBox = -2;
    host::headless::SetMessageBoxLoopHook(WaitForCopyDuringBox);
    OrvoShowSystemError("Une erreur");
    host::headless::SetMessageBoxLoopHook(nullptr);
    EXPECT_EQ(gCodeDuringBox, 0) << "the later copy was not answered while the box was up";
    // The hook has already collected this child, so it leaves the list that TearDown kills and
    // waits for.
    children.clear();
    // The request waits for the box to go, then comes once.
    const uint64_t deadline = NowMillis() + 5000;
    while (delivered.empty() && NowMillis() < deadline) TakeEvents();
    EXPECT_EQ(delivered[ToolboxPath(1)], 1);
}

TEST_F(HandOverLoadTest, AFloodOfMalformedMessagesShowsOneBox) {
    constexpr int kMessages = 200;
    children.push_back(ForkChild([] {
        if (!startup_test::WaitFor([] { return std::filesystem::exists(gFolder + "socket"); }, 10000)) return 4;
        const std::vector<uint8_t> junk = {'o', 'p', 'e', 'n', ' ', '/', 'x'};
        for (int i = 0; i < kMessages; i++) {
            std::vector<uint8_t> answer;
            bool accepted = true;
            // Success here is a refusal: the message must get through, the answer must decode, and
            // it must say no. accepted starts as true, so an answer that left it unset would count
            // as a failure.
            if (!host::SendToInstance(gFolder, junk, &answer, 2000, 5000) ||
                !OrvoDecodeHandOverAnswer(answer, &accepted) || accepted)
                return 1;
        }
        return 0;
    }));
    ASSERT_EQ(host::ClaimInstance(gFolder), host::InstanceRole::kFirst);
    std::map<pid_t, int> codes;
    const uint64_t deadline = NowMillis() + 15000;
    while (NowMillis() < deadline && !AllFinished(&codes)) TakeEvents();
    // One more drain after the child has ended, so the checks below see whatever its last messages
    // left behind.
    TakeEvents();
    EXPECT_EQ(codes[children[0]], 0);
    int boxes = 0;
    // Counted by text, so a box with another message is not mistaken for this one.
    for (const auto& m : host::headless::Messages()) boxes += m.text == "Mauvais message Orvo";
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(delivered.empty());
}

}  // namespace
