// The floating windows on the test screen: their layering over plain windows standing for score
// windows, the title strip's close box, turning and dragging, dimming while a modal dialog runs,
// the free screen area, and FFConfig.cfg written, read back and damaged.
#include <cstring>
#include <string>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "floatwin.h"
#include "host/host.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Golden.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/windows/Desktop.h"

namespace floating_test {
namespace {

using windows_test::R;

const int16_t kAllIds[] = {6009, 6008, 6007, 6006, 6005, 6004, 6003, 6002, 6001, 6000};

class FloatingTest : public appdialogs_test::AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        host::SetSettingsFolder(folder_.path() + "settings/");
        std::string path;
        ASSERT_TRUE(OrvoFromHostPath(folder_.mkdir("app"), &path));
        ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
        InitFolders();
        InitPrefsFolder();
        static constexpr FloatingWindowHooks kHooks = {FloatingWindowsActive, SetFloatingWindowsActive};
        SetFloatingWindowHooks(&kHooks);
        OrvoResetStartup();
    }
    void TearDown() override {
        SaveFloatingWindowsConfig();
        SetFloatingWindowHooks(nullptr);
        OrvoResetStartup();
        host::SetSettingsFolder("");
        AppDialogsTest::TearDown();
    }

    // A window standing for a score window, created behind the floating windows as score windows are.
    static WindowPtr Document(const Rect& r, const char* title) {
        WindowPtr last = LastFloatingWindow();
        return NewWindow(nullptr, &r, title, true, documentProc, last ? last : reinterpret_cast<WindowPtr>(-1), true, 0);
    }
    static WindowPtr Win(int16_t id) {
        FloatingWindow* f = FindFloatingWindow(id);
        return f && f->isOpen ? reinterpret_cast<WindowPtr>(&f->dialog) : nullptr;
    }
    // The window list front to back, floating windows as "F".
    static std::string Order() {
        std::string s;
        for (WindowPeek w = WindowList; w; w = w->nextWindow) {
            if (!w->visible) continue;
            s += IsFloatingWindow(reinterpret_cast<WindowPtr>(w)) ? std::string("F") : std::string(w->title);
        }
        return s;
    }
    // The mouse put there with the button up, for clicks whose tracking reads no more input.
    static void MoveMouseTo(Point p) {
        host::headless::PushMouseMove(p.h, p.v, 0);
        OrvoPumpMessages(0);
    }
    static Rect Structure(WindowPtr w) { return (*reinterpret_cast<WindowPeek>(w)->strucRgn)->rgnBBox; }
    static Point Local(WindowPtr w, int16_t h, int16_t v) {
        const Rect k = OrvoWindowContentRect(w);
        return Point{static_cast<int16_t>(k.top + v), static_cast<int16_t>(k.left + h)};
    }
    static std::string ConfigPath() { return host::SettingsFolder() + "ORVOPREF/PelrPref/" + kFloatingConfigName; }
    void WriteConfig(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(GoToPrefsFolder(), noErr);
        ASSERT_TRUE(OpenDataFile(kFloatingConfigName, "wb"));
        ASSERT_TRUE(WriteFileBlock(bytes.data(), static_cast<int32_t>(bytes.size())));
        ASSERT_TRUE(CloseDataFile());
    }
    static void Put16(std::vector<uint8_t>* b, int v) {
        b->push_back(static_cast<uint8_t>(v >> 8));
        b->push_back(static_cast<uint8_t>(v));
    }
    static void PutRecord(std::vector<uint8_t>* b, int id, int open, int turned, int left, int top) {
        Put16(b, id);
        b->push_back(static_cast<uint8_t>(open));
        b->push_back(static_cast<uint8_t>(turned));
        Put16(b, left);
        Put16(b, top);
    }
    // The open state of the ten in list order, as "1" and "0".
    static std::string OpenStates() {
        std::string s;
        for (int16_t id : kAllIds) s += IsFloatingWindowOpen(id) ? '1' : '0';
        return s;
    }

    testsupport::TempFolder folder_;
};

TEST_F(FloatingTest, FirstStartOpensAllTenAtTheirPlacesInFrontOfEverything) {
    WindowPtr before = Document(R(200, 300, 400, 420), "A");
    CreateFloatingWindows();
    EXPECT_TRUE(FloatingWindowsActive());
    EXPECT_EQ(OpenStates(), "1111111111");
    // Opened in list order, each in front: 6000 ends frontmost.
    EXPECT_EQ(FrontWindow(), Win(6000));
    EXPECT_EQ(Order(), "FFFFFFFFFFA");
    EXPECT_EQ(FrontNonFloatingWindow(), before);
    EXPECT_EQ(LastFloatingWindow(), Win(6009));
    EXPECT_TRUE(IsFloatingWindow(Win(6003)));
    EXPECT_FALSE(IsFloatingWindow(before));
    EXPECT_EQ(OrvoWindowContentRect(Win(6009)).top, 22);
    EXPECT_EQ(OrvoWindowContentRect(Win(6009)).left, 4);
    // The records were made 6000 first, so the list runs from 6009.
    EXPECT_EQ(FirstFloatingWindow()->id, 6009);
}

TEST_F(FloatingTest, ScoreWindowsStayBehindThroughSelectDragAndCollapse) {
    CreateFloatingWindows();
    WindowPtr a = Document(R(100, 300, 300, 400), "A");
    WindowPtr b = Document(R(150, 320, 350, 430), "B");
    ASSERT_EQ(Order(), "FFFFFFFFFFBA");

    EXPECT_TRUE(SelectDocumentWindow(a));
    EXPECT_EQ(Order(), "FFFFFFFFFFAB");
    EXPECT_TRUE(IsWindowHilited(a));
    EXPECT_FALSE(IsWindowHilited(b));
    EXPECT_EQ(CurActivate, a);

    EXPECT_TRUE(SelectDocumentWindow(b));
    EXPECT_EQ(Order(), "FFFFFFFFFFBA");
    EXPECT_TRUE(IsWindowHilited(b));
    EXPECT_FALSE(IsWindowHilited(a));
    EXPECT_EQ(CurDeactive, a);
    EXPECT_EQ(CurActivate, b);

    // A score window dragged is moved where it lies, then selected.
    MoveWindow(a, 60, 260, false);
    EXPECT_TRUE(SelectDocumentWindow(a));
    EXPECT_EQ(Order(), "FFFFFFFFFFAB");
    EXPECT_EQ(FrontNonFloatingWindow(), a);
    EXPECT_TRUE(IsWindowHilited(a));

    OrvoCollapseWindow(b);
    EXPECT_EQ(Order(), "FFFFFFFFFFAB");
    EXPECT_TRUE(IsWindowHilited(a));

    // A floating window dragged by its strip stays in the run; the score window keeps its look.
    WindowPtr durations = Win(6002);
    const Rect s = Structure(durations);
    const Point from = Local(durations, 4, 20);
    testsupport::ScriptDrag({from, Point{static_cast<int16_t>(from.v + 100), static_cast<int16_t>(from.h + 200)}});
    ClickFloatingWindow(durations, 1, false);
    EXPECT_EQ(Order(), "FFFFFFFFFFAB");
    EXPECT_EQ(FrontNonFloatingWindow(), a);
    EXPECT_TRUE(IsWindowHilited(a));
    FloatingWindow* f = FindFloatingWindow(6002);
    EXPECT_EQ(f->top, s.top + 100);
    EXPECT_EQ(f->left, s.left + 200);
    EXPECT_EQ(Structure(durations).top, s.top + 100);
}

TEST_F(FloatingTest, ModalDialogDimsThemAndClicksAreIgnored) {
    CreateFloatingWindows();
    static int clicks = 0;
    clicks = 0;
    FindFloatingWindow(6004)->click = [](FloatingWindow*, int16_t, bool) { clicks++; };
    DialogContext ctx;
    ASSERT_NE(OpenModalDialog(150, false, false, &ctx), nullptr);
    EXPECT_FALSE(FloatingWindowsActive());
    ClickFloatingWindow(Win(6004), 2, false);
    EXPECT_EQ(clicks, 0);
    CloseModalDialog(&ctx);
    EXPECT_TRUE(FloatingWindowsActive());
    ClickFloatingWindow(Win(6004), 2, false);
    EXPECT_EQ(clicks, 1);
    // Item 0 is nothing, and neither is a window that is not floating.
    ClickFloatingWindow(Win(6004), 0, false);
    ClickFloatingWindow(nullptr, 2, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FloatingTest, ToggleAllLeavesTheHelpLineAlone) {
    CreateFloatingWindows();
    ToggleAllFloatingWindows();
    EXPECT_EQ(OpenStates(), "0010000000");
    ToggleAllFloatingWindows();
    EXPECT_EQ(OpenStates(), "1111111111");
    EXPECT_EQ(FrontWindow(), Win(6000));
    CloseFloatingWindow(6007);
    ToggleAllFloatingWindows();
    EXPECT_EQ(OpenStates(), "0000000000");
    ToggleFloatingWindow(6003);
    ToggleAllFloatingWindows();
    EXPECT_EQ(OpenStates(), "1101111111");
    ToggleFloatingWindow(6003);
    EXPECT_FALSE(IsFloatingWindowOpen(6003));
    EXPECT_FALSE(IsFloatingWindowOpen(1234));
    EXPECT_EQ(OpenFloatingWindow(1234), nullptr);
}

TEST_F(FloatingTest, CloseBoxClosesOnAReleaseWithinThreePixels) {
    struct Case {
        int16_t dh;  // the release, from the close box's right edge
        bool closes;
    };
    for (const Case c : {Case{-3, true}, Case{2, true}, Case{4, false}}) {
        SCOPED_TRACE(c.dh);
        CreateFloatingWindows();
        OpenFloatingWindow(6004);
        WindowPtr w = Win(6004);
        Rect box;
        GetCloseBoxRect(w, 1, &box);
        // A row's strip runs down its left side: the box is 2 pixels in from its left.
        EXPECT_EQ(box.left, 2);
        EXPECT_EQ(box.top, 2);
        EXPECT_EQ(box.right - box.left, 6);
        const Point press = Local(w, 4, 4), release = Local(w, static_cast<int16_t>(box.right - 1 + c.dh), 4);
        host::headless::PushMouseButton(press.h, press.v, 1, true);
        OrvoPumpMessages(0);
        host::headless::PushMouseMove(release.h, release.v, 1);
        host::headless::PushMouseButton(release.h, release.v, 1, false);
        ClickFloatingWindow(w, 1, false);
        EXPECT_EQ(IsFloatingWindowOpen(6004), !c.closes);
        SaveFloatingWindowsConfig();
    }
}

TEST_F(FloatingTest, TitleStripGeometryTurnsAndDoubleClicks) {
    CreateFloatingWindows();
    // A column's strip runs across the top: its close box is 8 pixels in from its right.
    Rect box;
    GetCloseBoxRect(Win(6000), 1, &box);
    EXPECT_EQ(box.left, 34 - 8);
    GetCloseBoxRect(Win(6007), 1, &box);
    EXPECT_TRUE(EmptyRect(&box));

    // Modes: a column of five 34 x 30 items becomes a row and back.
    WindowPtr modes = Win(6000);
    TurnFloatingWindow(modes);
    EXPECT_EQ(modes->portRect.right, 10 + 5 * 34);
    EXPECT_EQ(modes->portRect.bottom, 30);
    Rect item;
    ASSERT_TRUE(GetItemRect(modes, 3, &item));
    EXPECT_EQ(item.left, 10 + 34);
    EXPECT_EQ(item.top, 0);
    ASSERT_TRUE(GetItemRect(modes, 1, &item));
    EXPECT_EQ(item.right, 10);
    EXPECT_EQ(item.bottom, 30);
    TurnFloatingWindow(modes);
    EXPECT_EQ(modes->portRect.right, 34);
    EXPECT_EQ(modes->portRect.bottom, 10 + 5 * 30);
    ASSERT_TRUE(GetItemRect(modes, 6, &item));
    EXPECT_EQ(item.top, 10 + 4 * 30);

    // A double click turns a rotatable window, flipping its flag; the help line and the mixer drag.
    MoveMouseTo(Local(Win(6002), 4, 20));
    ClickFloatingWindow(Win(6002), 1, true);
    EXPECT_EQ(FindFloatingWindow(6002)->turned, 1);
    // A row of seven 24 x 32 buttons becomes a column.
    EXPECT_EQ(Win(6002)->portRect.right, 24);
    EXPECT_EQ(Win(6002)->portRect.bottom, 10 + 7 * 32);
    for (int16_t id : {kFloatMixer, kFloatHelpLine}) {
        // Each moved 40 pixels away from its nearer side of the screen.
        const int16_t dh = id == kFloatMixer ? -40 : 40;
        WindowPtr w = Win(id);
        const Rect before = Structure(w), size = w->portRect;
        const Point from = Local(w, 4, 4);
        testsupport::ScriptDrag({from, Point{static_cast<int16_t>(from.v - 30), static_cast<int16_t>(from.h + dh)}});
        ClickFloatingWindow(w, 1, true);
        EXPECT_EQ(FindFloatingWindow(id)->turned, 0) << id;
        EXPECT_EQ(w->portRect.right, size.right) << id;
        EXPECT_EQ(Structure(w).left, before.left + dh) << id;
        // The release the drag left in the queue, as the event loop would take it.
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(FloatingTest, TitleStripHelpTexts) {
    CreateFloatingWindows();
    static std::vector<int16_t> shown;
    shown.clear();
    SetFloatingHelpLineProc([](int16_t entry) { shown.push_back(entry); });
    static int helped = 0;
    helped = 0;
    FindFloatingWindow(6003)->help = [](FloatingWindow*, int16_t item) { helped += item; };
    struct Case {
        int16_t id, h, v, item;
    };
    // In the close box, elsewhere on the strip of a rotatable window and of one that is not.
    for (const Case c : {Case{6003, 4, 4, 1}, Case{6003, 4, 20, 1}, Case{6008, 4, 4, 1}, Case{6003, 40, 10, 3}}) {
        MoveMouseTo(Local(Win(c.id), c.h, c.v));
        ShowFloatingWindowHelp(Win(c.id), c.item);
    }
    SetFloatingHelpLineProc(nullptr);
    EXPECT_EQ(shown, (std::vector<int16_t>{kHelpCloseBox, kHelpTurnOrDrag, kHelpDrag}));
    EXPECT_EQ(helped, 3);
}

TEST_F(FloatingTest, FreeScreenRect) {
    CreateFloatingWindows();
    ToggleAllFloatingWindows();
    CloseFloatingWindow(kFloatHelpLine);
    // Nothing open: the screen below the menu bar.
    Rect r;
    EXPECT_EQ(GetFreeScreenRect(&r), 640);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 450);
    // The mixer does not count.
    OpenFloatingWindow(kFloatMixer);
    EXPECT_EQ(GetFreeScreenRect(&r), 640);
    EXPECT_EQ(r.top, 20);

    // The button bar across the top and the modes down the left leave the rest.
    OpenFloatingWindow(kFloatButtonBar);
    OpenFloatingWindow(kFloatModes);
    const Rect bar = Structure(Win(kFloatButtonBar)), modes = Structure(Win(kFloatModes));
    GetFreeScreenRect(&r);
    EXPECT_EQ(r.top, bar.bottom);
    EXPECT_EQ(r.left, modes.right);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 450);

    // Three bands of windows across the whole width, less than 128 pixels apart, with a column of
    // 124 pixels beside the button bar: no candidate exceeds 128, so the screen inset by 20.
    const struct {
        int16_t id, h, v;
    } kCrowd[] = {{kFloatButtonBar, 0, 120}, {kFloatHelpLine, 0, 240},       {kFloatTransport, 300, 240},
                  {kFloatStaffSymbols, 0, 360}, {kFloatDurations, 192, 360}, {kFloatRests, 360, 360},
                  {kFloatAccidentals, 528, 360}};
    CloseFloatingWindow(kFloatModes);
    for (const auto& c : kCrowd) {
        OpenFloatingWindow(c.id);
        MoveWindow(Win(c.id), c.h, c.v, false);
    }
    EXPECT_EQ(GetFreeScreenRect(&r), 600);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 430);
}

TEST_F(FloatingTest, ConfigWrittenAndReadBack) {
    CreateFloatingWindows();
    MoveMouseTo(Local(Win(6002), 4, 20));
    ClickFloatingWindow(Win(6002), 1, true);  // turned
    MoveWindow(Win(6005), 300, 200, false);
    const Rect placed = Structure(Win(6005));
    FindFloatingWindow(6005)->left = placed.left;
    FindFloatingWindow(6005)->top = placed.top;
    CloseFloatingWindow(6008);
    CloseFloatingWindow(6001);
    SaveFloatingWindowsConfig();
    EXPECT_EQ(FirstFloatingWindow(), nullptr);

    const std::vector<uint8_t> bytes = testsupport::ReadFile(ConfigPath());
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2] << 8 | bytes[3], 6009);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[10] << 8 | bytes[11], 6008);
    EXPECT_EQ(bytes[12], 0);
    EXPECT_EQ(bytes[82] << 8 | bytes[83], 0);

    OrvoResetStartup();
    CreateFloatingWindows();
    EXPECT_EQ(OpenStates(), "1011111101");
    EXPECT_EQ(FindFloatingWindow(6002)->turned, 1);
    EXPECT_EQ(Win(6002)->portRect.bottom, 10 + 7 * 32);
    EXPECT_EQ(Structure(Win(6005)).left, placed.left);
    EXPECT_EQ(Structure(Win(6005)).top, placed.top);
}

TEST_F(FloatingTest, DamagedConfigsGiveDefaults) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* open;  // the ten, 6009 first
    };
    std::vector<Case> cases;
    auto file = [](int version) {
        std::vector<uint8_t> b;
        Put16(&b, version);
        return b;
    };
    for (int version : {255, 257, 0}) {
        std::vector<uint8_t> b = file(version);
        PutRecord(&b, 6000, 0, 0, 0, 0);
        Put16(&b, 0);
        cases.push_back({"another version", b, "1111111111"});
    }
    cases.push_back({"empty", {}, "1111111111"});
    cases.push_back({"version only", file(256), "1111111111"});
    {
        // Without a terminator, and the last record cut short: the whole records still count.
        std::vector<uint8_t> b = file(256);
        PutRecord(&b, 6009, 0, 0, 0, 0);
        PutRecord(&b, 6008, 0, 1, 100, 100);
        b.resize(b.size() - 3);
        cases.push_back({"truncated", b, "0111111111"});
    }
    {
        // An unknown id is stepped over whole; an id 0 ends the list.
        std::vector<uint8_t> b = file(256);
        PutRecord(&b, 1234, 1, 1, 0x0600, 0x0600);
        PutRecord(&b, 6006, 0, 7, 100, 100);
        Put16(&b, 0);
        PutRecord(&b, 6005, 0, 0, 0, 0);
        cases.push_back({"unknown id", b, "1110111111"});
    }
    {
        // Places off the screen are dropped; a top of 0 is no place.
        std::vector<uint8_t> b = file(256);
        PutRecord(&b, 6004, 1, 0, -40, 100);
        PutRecord(&b, 6003, 1, 0, 100, 5000);
        Put16(&b, 0);
        cases.push_back({"off the screen", b, "1111111111"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(c.bytes);
        OrvoResetStartup();
        CreateFloatingWindows();
        EXPECT_EQ(OpenStates(), c.open);
        for (FloatingWindow* f = FirstFloatingWindow(); f; f = f->next) {
            EXPECT_LE(f->turned, 1);
            if (f->top != 0) {
                EXPECT_EQ(f->id, 6006);
            }
        }
        if (std::strcmp(c.what, "unknown id") == 0) {
            EXPECT_EQ(FindFloatingWindow(6006)->turned, 1);
        }
        if (std::strcmp(c.what, "off the screen") == 0) {
            // Placed where their 'DLOG's put them.
            EXPECT_EQ(OrvoWindowContentRect(Win(6004)).top, 162);
            EXPECT_EQ(OrvoWindowContentRect(Win(6003)).top, 126);
        }
        SaveFloatingWindowsConfig();
    }
}

TEST_F(FloatingTest, FailedSaveIsReportedAndKeepsTheFormerFile) {
    CreateFloatingWindows();
    SaveFloatingWindowsConfig();
    const std::vector<uint8_t> former = testsupport::ReadFile(ConfigPath());
    ASSERT_EQ(former.size(), 84u);
    OrvoResetStartup();
    CreateFloatingWindows();
    CloseFloatingWindow(6001);
    host::headless::ClearRecords();
    {
        testsupport::FileSizeLimit limit(10);
        SaveFloatingWindowsConfig();
    }
    EXPECT_EQ(FirstFloatingWindow(), nullptr);
    EXPECT_EQ(testsupport::ReadFile(ConfigPath()), former);
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("FFConfig.cfg"), std::string::npos);
}

TEST_F(FloatingTest, TwoPalettesOneTurned) {
    CreateFloatingWindows();
    ToggleAllFloatingWindows();
    CloseFloatingWindow(kFloatHelpLine);
    OpenFloatingWindow(kFloatDurations);
    OpenFloatingWindow(kFloatModes);
    TurnFloatingWindow(Win(kFloatModes));
    MoveWindow(Win(kFloatModes), 120, 200, false);
    OrvoServePendingUpdates();
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "floating-palettes");
}

}  // namespace
}  // namespace floating_test
