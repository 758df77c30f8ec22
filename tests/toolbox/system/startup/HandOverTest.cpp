// The command line, the hand-over message and the open or print request it becomes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files.h"
#include "host/headless/headless.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/TempFolder.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/system/HandOver.h"

namespace {

constexpr char kUnknownSwitch[] = "Prm inconnu dans ligne de commande";

// Keeps just the texts, so that one comparison of vectors checks both how many boxes were shown
// and what they said.
std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& m : host::headless::Messages()) texts.push_back(m.text);
    return texts;
}

// One command line and what it must give. unknownSwitches is the number of boxes expected, each
// with the text of kUnknownSwitch.
struct CommandLineCase {
    std::vector<const char*> args;  // after the program's name
    uint16_t code;
    std::string path;  // "+" at the start: relative to the start folder
    int unknownSwitches;
};

// Adds nothing of its own: the parsing test just gets the base's watch for leaked handles.
class CommandLineTest : public testsupport::HandleLeakTest {};

TEST_F(CommandLineTest, ParsesSwitchesAndPaths) {
    // The last path wins, and a print switch counts before or after it. After a lone -- the
    // arguments are paths even with a dash or slash in front: in --, -p, /x the -p is taken as a
    // path and then replaced by /x, so the code stays open and not print. Without the --, the same
    // /x is an unknown switch.
    const CommandLineCase cases[] = {
        {{"/p", "a b.mus"}, kOrvoHandPrint, "+a b.mus", 0},
        {{"-p", "/abs/score é.mus"}, kOrvoHandPrint, "/abs/score é.mus", 0},
        {{"/x", "f.mus"}, kOrvoHandOpen, "+f.mus", 1},
        {{"a.mus", "/p"}, kOrvoHandPrint, "+a.mus", 0},
        {{"first.mus", "second.mus"}, kOrvoHandOpen, "+second.mus", 0},
        {{}, kOrvoHandFront, "", 0},
        {{"", ""}, kOrvoHandFront, "", 0},
        // A slash at the end stops there; nothing past it is read.
        {{"/"}, kOrvoHandFront, "", 1},
        {{"f.mus", "-"}, kOrvoHandOpen, "+f.mus", 1},
        {{"--headless", "/s/x.mus"}, kOrvoHandOpen, "/s/x.mus", 0},
        {{"--bogus", "x.mus"}, kOrvoHandOpen, "+x.mus", 1},
        {{"--", "-p", "/x"}, kOrvoHandOpen, "/x", 0},
        {{"--", "-p"}, kOrvoHandOpen, "+-p", 0},
    };
    for (const CommandLineCase& c : cases) {
        // Cleared for each row, or the boxes of one row would be counted again in the next.
        host::headless::ClearRecords();
        // The program's name takes position 0, so a row without arguments still passes a count of
        // 1.
        std::vector<const char*> argv = {"brivane"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const OrvoCommandRequest r = OrvoParseCommandLine(static_cast<int>(argv.size()), argv.data());
        // A leading plus sign stands for the start folder: +f.mus is expected as that folder
        // followed by f.mus. Other paths are compared as they stand.
        const std::string expected = (!c.path.empty() && c.path[0] == '+') ? host::StartFolder() + c.path.substr(1) : c.path;
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args[0]));
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.path, expected);
        // A count of 0 makes an empty vector, so a row without unknown switches also requires that
        // no box was shown.
        EXPECT_EQ(MessageTexts(), std::vector<std::string>(static_cast<size_t>(c.unknownSwitches), kUnknownSwitch));
    }
}

TEST(HandOverMessage, RoundTripsEveryRequest) {
    // With its slash the last path is exactly kOrvoHandPathMax characters long, the longest that
    // may travel. The check after the loop uses one character more, and the encoder then gives no
    // bytes.
    const OrvoCommandRequest requests[] = {
        {kOrvoHandFront, ""},
        {kOrvoHandOpen, "/home/u/dir é/a b.mus"},
        {kOrvoHandPrint, "/x"},
        {kOrvoHandOpen, "/" + std::string(kOrvoHandPathMax - 1, 'a')},
    };
    for (const OrvoCommandRequest& r : requests) {
        OrvoCommandRequest back;
        ASSERT_TRUE(OrvoDecodeHandOver(OrvoEncodeHandOver(r), &back)) << r.path;
        EXPECT_EQ(back.code, r.code);
        EXPECT_EQ(back.path, r.path);
    }
    // A path that cannot travel whole does not travel at all.
    EXPECT_TRUE(OrvoEncodeHandOver({kOrvoHandOpen, "/" + std::string(kOrvoHandPathMax, 'a')}).empty());
}

// Writes a message field by field, so that a test can spoil one of them. The length is given apart
// from the path so that the two can disagree. nul and extra are written only when not negative: a
// nul of -1 leaves the terminator out, and an extra of 0 adds one byte too many.
std::vector<uint8_t> Message(uint32_t tag, uint16_t code, uint16_t length, const std::string& path, int nul = 0,
                             int extra = -1) {
    OrvoWriter out;
    out.u32(tag);
    out.u16(code);
    out.u16(length);
    out.raw(path.data(), path.size());
    if (nul >= 0) out.u8(static_cast<uint8_t>(nul));
    if (extra >= 0) out.u8(static_cast<uint8_t>(extra));
    return out.bytes();
}

TEST(HandOverMessage, RefusesWhatIsNotAWholeSoundMessage) {
    const uint32_t tag = 0x4252484F;
    const std::string abs = "/tmp/a.mus";
    // The path is 10 characters long. The relative path and the one with a NUL inside are 10 as
    // well, so their length field is right and only the intended defect is left to refuse.
    const uint16_t n = static_cast<uint16_t>(abs.size());
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        Message(tag + 1, kOrvoHandOpen, n, abs),
        Message(tag, 9, n, abs),
        Message(tag, kOrvoHandOpen, n, "tmp/a.mus!"),           // relative: would depend on the receiver's folder
        Message(tag, kOrvoHandOpen, 3, "/a/"),                  // a folder, no file
        Message(tag, kOrvoHandOpen, 0, ""),                     // a request without its path
        Message(tag, kOrvoHandFront, n, abs),                   // front with a path
        Message(tag, kOrvoHandOpen, n, std::string("/tmp/\0.mus", 10)),
        Message(tag, kOrvoHandOpen, n, abs, 'x'),               // not NUL-terminated
        Message(tag, kOrvoHandOpen, n, abs, -1),                // cut short
        Message(tag, kOrvoHandOpen, static_cast<uint16_t>(n + 5), abs),  // the length runs past the end
        Message(tag, kOrvoHandOpen, n, abs, 0, 0),              // bytes left over
        Message(tag, kOrvoHandOpen, static_cast<uint16_t>(kOrvoHandPathMax + 1),
                "/" + std::string(kOrvoHandPathMax, 'a')),
    };
    for (size_t i = 0; i < bad.size(); i++) {
        // Starts with a path of its own, so a decoder that wrote to its output before refusing
        // would show.
        OrvoCommandRequest r{kOrvoHandOpen, "kept"};
        EXPECT_FALSE(OrvoDecodeHandOver(bad[i], &r)) << "case " << i;
        EXPECT_EQ(r.path, "kept");
    }
    // Before each decoding that must succeed, accepted holds the opposite of the expected value,
    // so the match proves that the decoder set it.
    bool accepted = false;
    EXPECT_TRUE(OrvoDecodeHandOverAnswer(OrvoEncodeHandOverAnswer(true), &accepted));
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(OrvoDecodeHandOverAnswer(OrvoEncodeHandOverAnswer(false), &accepted));
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(OrvoDecodeHandOverAnswer({0x42, 0x52}, &accepted));
}

// Each test gets reset events and folders and a real folder whose name has a space and an accented
// letter, so that the conversion of host paths is exercised. TearDown resets the events before the
// base looks for leaked handles.
class OpenRequestTest : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        OrvoResetEvents();
        OrvoResetFolders();
        ASSERT_TRUE(OrvoFromHostPath(temp.mkdir("dir é"), &folder));
    }
    void TearDown() override {
        OrvoResetEvents();
        HandleLeakTest::TearDown();
    }
    // The next kind-23 event's request: its code and the path its file reference names.
    bool TakeRequest(uint32_t* code, std::string* path) {
        EventRecord e;
        // False both for an empty queue and for an event of another kind, so the tests also use it
        // to show that nothing was posted.
        if (!GetNextEvent(highLevelEventMask, &e) || e.what != kHighLevelEvent) return false;
        Handle request = reinterpret_cast<Handle>(e.message);
        const auto* r = reinterpret_cast<const OrvoOpenRequest*>(*request);
        const auto* file = reinterpret_cast<const OrvoFileReference*>(*r->fileRef);
        *code = r->request;
        const char* dir = OrvoVolumePath(file->vRefNum);
        *path = std::string(dir ? dir : "?") + file->name;
        // Both fields must carry the same number; the folder above was looked up through vRefNum
        // alone.
        EXPECT_EQ(file->dirID, file->vRefNum);
        // Disposed of last, since r and file point into the request's memory; code and path are
        // copies by now and outlive it.
        OrvoDisposeOpenRequest(request);
        return true;
    }
    testsupport::TempFolder temp;
    std::string folder;  // drive-letter form, final backslash
};

TEST_F(OpenRequestTest, PostsTheFileReferenceAndLeavesTheCurrentFolder) {
    const std::string before = OrvoCurrentFolder();
    // Neither file is ever created: the folder has to exist, the file does not. Both requests are
    // queued before one is taken, which checks their order too.
    ASSERT_TRUE(OrvoPostOpenDocument((folder + "a b.mus").c_str(), false));
    ASSERT_TRUE(OrvoPostOpenDocument((folder + "p.mus").c_str(), true));
    EXPECT_EQ(OrvoCurrentFolder(), before);
    uint32_t code = 0;
    std::string path;
    ASSERT_TRUE(TakeRequest(&code, &path));
    EXPECT_EQ(code, kOrvoOpenRequestCode);
    EXPECT_EQ(path, folder + "a b.mus");
    ASSERT_TRUE(TakeRequest(&code, &path));
    EXPECT_EQ(code, kOrvoPrintRequestCode);
    // A bare name is in the current folder.
    ASSERT_TRUE(OrvoPostOpenDocument("bare.mus", false));
    ASSERT_TRUE(TakeRequest(&code, &path));
    EXPECT_EQ(path, before + "bare.mus");
}

TEST_F(OpenRequestTest, RefusesWhatWouldNameAnotherFileAndKeepsNothing) {
    const std::string before = OrvoCurrentFolder();
    // Refused in turn: a folder that does not exist, a folder without a file name, a name of 256
    // characters, and a null pointer. Shortened to fit, the long name would mean a different file.
    EXPECT_FALSE(OrvoPostOpenDocument((folder + "missing\\a.mus").c_str(), false));
    EXPECT_FALSE(OrvoPostOpenDocument(folder.c_str(), false));
    EXPECT_FALSE(OrvoPostOpenDocument((folder + std::string(256, 'n')).c_str(), false));
    EXPECT_FALSE(OrvoPostOpenDocument(nullptr, false));
    // Posting refused by the event mask: the request's handles go with it.
    SetEventMask(everyEvent & ~highLevelEventMask);
    EXPECT_FALSE(OrvoPostOpenDocument((folder + "a.mus").c_str(), false));
    // Put back before the queue is looked at, so the last checks run under the usual mask.
    SetEventMask(everyEvent);
    EXPECT_EQ(OrvoCurrentFolder(), before);
    EventRecord e;
    // EventAvail looks without taking; none of the five refused calls may have left an event.
    EXPECT_FALSE(EventAvail(highLevelEventMask, &e));
}

TEST_F(OpenRequestTest, AHostPathBecomesARequestOrAMessage) {
    const std::string dir = temp.path() + "dir é/";
    // A host path with forward slashes goes in, and the request names the same file in the
    // toolbox's own form.
    OrvoHandCommandLine({kOrvoHandOpen, dir + "my score.mus"});
    uint32_t code = 0;
    std::string path;
    ASSERT_TRUE(TakeRequest(&code, &path));
    EXPECT_EQ(path, folder + "my score.mus");
    // The folder is not there, so no request is posted, and the one box shown gives the host path
    // just as it was passed.
    OrvoHandCommandLine({kOrvoHandPrint, temp.path() + "gone/x.mus"});
    EXPECT_FALSE(TakeRequest(&code, &path));
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "Le fichier '" + temp.path() + "gone/x.mus' est introuvable.");
    // Nothing to open: nothing happens.
    OrvoHandCommandLine({kOrvoHandFront, ""});
    EXPECT_FALSE(TakeRequest(&code, &path));
}

}  // namespace
