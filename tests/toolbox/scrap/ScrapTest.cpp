// The scrap's entries, the two code tables, and the text exchanged with the desktop's clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/headless/headless.h"
#include "host/host.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/system/MainWindow.h"

namespace {

constexpr ResType kText = 0x54455854;  // 'TEXT'
constexpr ResType kNote = 0x4E4F5445;  // 'NOTE'

std::string ScrapOf(ResType type) {
    Handle h = NewHandle(0);
    const int32_t length = GetScrap(h, type, nullptr);
    std::string data = length >= 0 ? std::string(*h, static_cast<size_t>(length)) : std::string("<none>");
    DisposeHandle(h);
    return data;
}

std::string Clipboard() {
    std::string text;
    return host::headless::ClipboardText(&text) ? text : std::string("<none>");
}

std::string Converted(Ptr (*convert)(const char*), const char* text) {
    Ptr p = convert(text);
    std::string out = p ? std::string(p) : std::string("<null>");
    DisposePtr(p);
    return out;
}

class ScrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetToolbox();
        host::headless::ClearClipboard();
    }
    void TearDown() override {
        OrvoSetAppHooks(OrvoAppHooks{});
        testsupport::ResetToolbox();
        host::headless::ClearClipboard();
    }
};

TEST_F(ScrapTest, EntriesKeepTheirOrderAndLayout) {
    int32_t offset = 0;
    EXPECT_EQ(GetScrap(nullptr, kText, &offset), noTypeErr);  // the first call makes an empty scrap
    EXPECT_EQ(offset, -1);
    ASSERT_EQ(PutScrap(3, kText, "abc"), 0);
    ASSERT_EQ(PutScrap(2, kNote, "\x01\x02"), 0);
    ASSERT_EQ(PutScrap(4, kText, "wxyz"), 0);
    // Type, entry length (data + 4), data length, data: the second entry's data at 12 + 3 + 12.
    EXPECT_EQ(GetScrap(nullptr, kNote, &offset), 2);
    EXPECT_EQ(offset, 27);
    EXPECT_EQ(GetScrap(nullptr, kText, &offset), 3);  // the first of two entries of a type
    EXPECT_EQ(offset, 12);
    EXPECT_EQ(ScrapOf(kText), "abc");
    EXPECT_EQ(GetScrap(nullptr, 0x50494354, &offset), noTypeErr);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(PutScrap(0, kNote, nullptr), 0);  // an empty entry is an entry
    EXPECT_EQ(PutScrap(-1, kNote, "x"), -1);
    EXPECT_EQ(ZeroScrap(), 0);
    EXPECT_EQ(GetScrap(nullptr, kText, &offset), noTypeErr);
}

TEST_F(ScrapTest, CodeTablesAreInversePermutations) {
    std::set<int> seen;
    for (int c = 0; c < 256; c++) {
        const uint8_t ansi = OrvoMacToAnsiChar(static_cast<uint8_t>(c));
        seen.insert(ansi);
        EXPECT_EQ(OrvoAnsiToMacChar(ansi), c) << c;
        if (c < 128) {
            EXPECT_EQ(ansi, c);
        }
    }
    EXPECT_EQ(seen.size(), 256u);
    struct Pair {
        uint8_t mac, ansi;
    } pairs[] = {
        {0x8E, 0xE9},  // e acute, both sets
        {0xDB, 0xA4},  // the currency sign
        {0xC3, 0x80},  // square root and euro: neither set has the other's
        {0xAD, 0x8D}, {0xB0, 0x8E}, {0xFF, 0xBD}, {0xF0, 0xD7}, {0xD7, 0xAD},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(OrvoMacToAnsiChar(p.mac), p.ansi) << int(p.mac);
        EXPECT_EQ(OrvoAnsiToMacChar(p.ansi), p.mac) << int(p.ansi);
    }
    EXPECT_EQ(Converted(OrvoMacToAnsiText, "a\rb\x8E"), "a\r\nb\xE9");
    EXPECT_EQ(Converted(OrvoAnsiToMacText, "a\r\nb\xE9\x80"), "a\rb\x8E\xC3");
}

// What travels through the desktop's clipboard, one activation change at a time.
TEST_F(ScrapTest, TextGoesOutAndComesBack) {
    PutScrap(8, kText, "l\x8E" "a\rbc\rd");
    OrvoExportScrapText();
    EXPECT_EQ(Clipboard(), "l\xC3\xA9" "a\nbc\nd");  // UTF-8, lines ending in LF

    host::headless::SetClipboardText("caf\xC3\xA9\r\nz\n\xE2\x82\xAC\xF0\x9F\x8E\xB5");
    OrvoImportScrapText();
    EXPECT_EQ(ScrapOf(kText), "caf\x8E\rz\r??");  // no Macintosh euro sign nor note emoji

    // A picture only on the clipboard leaves the scrap alone.
    host::headless::ClearClipboard();
    OrvoImportScrapText();
    EXPECT_EQ(ScrapOf(kText), "caf\x8E\rz\r??");
}

TEST_F(ScrapTest, ExchangeKeepsWhatEachSideOwns) {
    host::headless::SetClipboardText("outside");
    OrvoImportScrapText();
    // The program copies notes: no text, so the desktop keeps what it has.
    ZeroScrap();
    PutScrap(2, kNote, "\x01\x02");
    OrvoExportScrapText();
    EXPECT_EQ(Clipboard(), "outside");
    // Back in front with the same clipboard text: the notes stay.
    OrvoImportScrapText();
    EXPECT_EQ(ScrapOf(kNote), std::string("\x01\x02"));

    // Text copied in the program goes out; the user then copies elsewhere and that comes in.
    ZeroScrap();
    PutScrap(4, kText, "mine");
    OrvoExportScrapText();
    EXPECT_EQ(Clipboard(), "mine");
    OrvoImportScrapText();  // our own text back: nothing replaced
    PutScrap(1, kNote, "n");
    OrvoImportScrapText();
    EXPECT_EQ(ScrapOf(kNote), "n");
    host::headless::SetClipboardText("theirs");
    OrvoExportScrapText();  // the scrap changed, so it goes out over theirs, as a deactivation does
    EXPECT_EQ(Clipboard(), "mine");
    host::headless::SetClipboardText("theirs");
    OrvoExportScrapText();  // unchanged since: theirs stays
    EXPECT_EQ(Clipboard(), "theirs");
    OrvoImportScrapText();
    EXPECT_EQ(ScrapOf(kText), "theirs");
    EXPECT_EQ(ScrapOf(kNote), "<none>");
}

TEST_F(ScrapTest, OutsideTextIsBounded) {
    host::headless::SetClipboardText(std::string(200000, 'x'));
    OrvoImportScrapText();
    EXPECT_EQ(GetScrap(nullptr, kText, nullptr), kOrvoMaxClipboardText);
}

// The main window's activation changes run the exchange when the application allows it.
TEST_F(ScrapTest, ActivationChangesExchangeTheText) {
    testsupport::TempFolder settings;
    host::SetSettingsFolder(settings.path());
    host::headless::ResetMainWindow();
    ASSERT_TRUE(OrvoCreateMainWindow(nullptr));
    OrvoMainWindowHooks layers = OrvoGetMainWindowHooks();
    layers.exportScrap = OrvoExportScrapText;
    layers.importScrap = OrvoImportScrapText;
    OrvoSetMainWindowHooks(layers);
    PutScrap(5, kText, "hello");
    host::headless::PushActivation(false);
    OrvoPumpMessages();
    EXPECT_EQ(Clipboard(), "<none>");  // no application hook: not allowed

    OrvoAppHooks app{};
    app.allowScrapExport = [] { return Boolean{true}; };
    app.allowScrapImport = [] { return Boolean{true}; };
    OrvoSetAppHooks(app);
    host::headless::PushActivation(true);
    host::headless::PushActivation(false);
    OrvoPumpMessages();
    EXPECT_EQ(Clipboard(), "hello");
    host::headless::SetClipboardText("world");
    host::headless::PushActivation(true);
    OrvoPumpMessages();
    EXPECT_EQ(ScrapOf(kText), "world");
    FlushEvents(everyEvent, 0);
    OrvoSaveAndCloseMainWindow();
    OrvoSetMainWindowHooks({});
    OrvoSetEventHooks({});
    host::headless::ResetMainWindow();
}

}  // namespace
