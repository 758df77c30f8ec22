/*
 * Runs the whole program inside a test on its own folders, a virtual clock and a queue of scripted
 * input. The constructor redirects the settings, resets the global state and copies the program
 * folder; Start then runs the start-up. Click, Drag, MoveMouse and Key only queue input, which the
 * event-loop steps of RunUntilIdle take up, while ChooseMenu calls the command directly. The
 * environment, the toolbox and the application state belong to the process, so the destructor has
 * to put them back for the tests that follow.
 */
#include "tests/support/ProgramHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "application.h"
#include "bridial.h"
#include "briioelt.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "host/host.h"
#include "menucommands.h"
#include "tests/support/Golden.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/system/Prefs.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace testsupport {
namespace {

// USB HID keyboard usages of the left-hand modifier keys; the letters in Key() follow the same
// table, from 0x04 for A.
constexpr uint16_t kUsageCtrl = 0xE0;
constexpr uint16_t kUsageShift = 0xE1;
constexpr uint16_t kUsageAlt = 0xE2;
// A fixed start keeps the times the program sees the same from run to run.
constexpr uint64_t kStartMillis = 1000000;

// The program folder's small folders copied, the sample base linked.
void CopyProgramFolder(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls report instead of throwing. ASSERT_FALSE returns
    // from this function only and needs it to be void, so the constructor goes on after a failure.
    std::error_code ec;
    // The target must end in a slash, as the folder names are appended to it directly.
    for (const char* sub : {"Rsrc", "Data", "Models", "Docs", "Worvo"}) {
        fs::copy(from + "/" + sub, to + sub, fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << sub << ": " << ec.message();
    }
    // Through the link, anything written under GMDigit would land in the staged folder itself.
    fs::create_directory_symlink(from + "/GMDigit", to + "GMDigit", ec);
    ASSERT_FALSE(ec) << ec.message();
}

// Called with true before the input and with false after it. The command key is played by Ctrl and
// the option key by Alt; other modifier bits are ignored.
void PushModifiers(uint16_t modifiers, bool down) {
    if (modifiers & cmdKey) host::headless::PushKey(kUsageCtrl, down);
    if (modifiers & shiftKey) host::headless::PushKey(kUsageShift, down);
    if (modifiers & optionKey) host::headless::PushKey(kUsageAlt, down);
}

}  // namespace

ProgramHarness::ProgramHarness(const std::string& stageFolder, int16_t language) : language_(language) {
    // The value is copied before setenv below can overwrite it. The flag tells a variable that was
    // unset from one that was empty.
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) {
        hadConfigHome_ = true;
        savedConfigHome_ = home;
    }
    setenv("XDG_CONFIG_HOME", settings_.path().c_str(), 1);
    host::SetSettingsFolder(settings_.path() + "brivane/");
    host::headless::SetQuiet(true);
    host::headless::UseVirtualClock(kStartMillis);
    host::headless::ClearInput();
    host::headless::ClearRecords();
    host::headless::ResetMidi();
    host::headless::ResetMainWindow();
    ResetToolbox();
    ResetApplicationState();
    CopyProgramFolder(stageFolder, program_.path());
    OrvoSetProgramFolder(program_.path().c_str());
    OrvoEnterFolder(program_.path().c_str());
}

ProgramHarness::~ProgramHarness() {
    // What the exit routines would undo, without ending the process.
    host::StopTimer();
    OrvoMachineSpeed();
    // The floating windows' records outlive their windows: the next start must make them anew.
    SaveFloatingWindowsConfig();
    while (WindowList) DisposeWindow(reinterpret_cast<WindowPtr>(WindowList));
    if (OrvoHasMainWindow()) OrvoSaveAndCloseMainWindow();
    OrvoReleaseScreenAndCursor();
    // The hooks stay in place while the windows close above; once emptied, toolbox calls of later
    // tests no longer reach the program.
    SetModalIdleHook(nullptr);
    ResetDrawHelpers();
    OrvoSetAppHooks({});
    OrvoSetScreenHooks({});
    OrvoSetEventHooks({});
    OrvoSetMainWindowHooks({});
    OrvoReleaseWinG();
    ResetToolbox();
    InitFonts();
    OrvoInitQuickDraw();
    ResetApplicationState();
    SetLanguage(-1);
    // Done while program_ still exists: the members, and the temporary folders with them, go after
    // this body has ended.
    OrvoSetProgramFolder(nullptr);
    host::SetSettingsFolder("");
    if (hadConfigHome_) {
        setenv("XDG_CONFIG_HOME", savedConfigHome_.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    host::headless::ClearInput();
    host::headless::ResetMainWindow();
    host::headless::UseRealClock();
    host::headless::SetQuiet(false);
}

bool ProgramHarness::Start() {
    OrvoEnsureIniFile();
    SetLanguage(language_);
    // The language must be set by now, so that the start-up finds it chosen.
    if (!RunFirstStartUpStage()) return false;
    RunStartUpSteps();
    RunUntilIdle();
    return true;
}

void ProgramHarness::Click(int16_t h, int16_t v, uint16_t modifiers) {
    PushModifiers(modifiers, true);
    host::headless::PushMouseButton(h, v, 1, true);
    host::headless::PushMouseButton(h, v, 1, false);
    PushModifiers(modifiers, false);
}

void ProgramHarness::Drag(const std::vector<Point>& points, uint16_t modifiers, uint32_t holdMillis) {
    if (points.empty()) return;
    constexpr uint64_t kStepMillis = 20;
    const uint64_t now = host::headless::MonotonicNanos() / 1000000;
    PushModifiers(modifiers, true);
    host::headless::PushMouseButton(points.front().h, points.front().v, 1, true);
    // With three points and a hold of 100, the moves come at 120 and 140 ms after the press and
    // the release at 160.
    uint64_t at = now + holdMillis;
    for (size_t i = 1; i < points.size(); i++) {
        at += kStepMillis;
        host::headless::PushMouseMove(points[i].h, points[i].v, 1, at);
    }
    at += kStepMillis;
    host::headless::PushMouseButton(points.back().h, points.back().v, 1, false, at);
    // PushModifiers takes no time and would let the keys go at once, before the timed moves; these
    // releases carry the time of the button's release.
    if (modifiers & cmdKey) host::headless::PushKey(kUsageCtrl, false, 0, at);
    if (modifiers & shiftKey) host::headless::PushKey(kUsageShift, false, 0, at);
    if (modifiers & optionKey) host::headless::PushKey(kUsageAlt, false, 0, at);
}

void ProgramHarness::MoveMouse(int16_t h, int16_t v) { host::headless::PushMouseMove(h, v, 0); }

void ProgramHarness::Key(uint8_t character, uint16_t modifiers) {
    PushModifiers(modifiers, true);
    if (modifiers & (cmdKey | optionKey)) {
        // A letter with Ctrl or Alt comes as its key; the character alone would be typed text.
        const uint8_t lower = static_cast<uint8_t>(character | 0x20);
        // 'Z' and 'z' both become 0x7A and give usage 0x04 + 25 = 0x1D. Anything but a letter gets
        // usage 0 and is known by its character alone.
        const uint16_t usage = lower >= 'a' && lower <= 'z' ? static_cast<uint16_t>(0x04 + (lower - 'a')) : 0;
        host::headless::PushKey(usage, true, lower);
        host::headless::PushKey(usage, false, lower);
    } else {
        // Shift alone also comes here, so the caller passes the character in its final case.
        host::headless::PushCharacter(character);
    }
    PushModifiers(modifiers, false);
}

void ProgramHarness::ChooseMenu(int16_t menu, int16_t item) {
    UpdateMenus();
    // The menu goes in the high word and the item in the low one: menu 129, item 3 gives 8454147.
    // The unsigned cast keeps a negative item from spilling into the menu's half.
    DoMenuCommand((static_cast<int32_t>(menu) << 16) | static_cast<uint16_t>(item));
}

// At least one step runs even when nothing is pending. EventAvail looks at an event without taking
// it, so the next step still gets it. A result equal to maxSteps may mean that the program is
// still busy.
int ProgramHarness::RunUntilIdle(int maxSteps) {
    int steps = 0;
    EventRecord event;
    do {
        DoEventLoopStep(nullptr);
        steps++;
    } while (steps < maxSteps && (host::headless::PendingInput() > 0 || EventAvail(everyEvent, &event)));
    return steps;
}

// Rounds down to whole milliseconds: 60 ticks at once are 1000 ms, but one tick is 16, so sixty
// separate calls make only 960.
void ProgramHarness::AdvanceTicks(uint32_t ticks) { host::headless::AdvanceMillis(uint64_t{ticks} * 1000 / 60); }

bool ProgramHarness::SaveScreen(const std::string& path) const { return host::headless::SaveWindowPng(path); }

void ProgramHarness::CheckGolden(const std::string& goldenDir, const std::string& outputDir,
                                 const std::string& name) const {
    CheckGoldenWindow(goldenDir, outputDir, name);
}

}  // namespace testsupport
