// The quantiser's settings (1051) and the drum channel of a MIDI import (1052) driven by scripted
// clicks and keys: what OK keeps and saves, what Cancel and Escape leave, the defaults, and how each
// dialog looks.
#include <filesystem>
#include <string>
#include <vector>

#include "apphooks.h"
#include "briiomid.h"
#include "quantize.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/brivane/prefs/PrefsSupport.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "toolbox/controls/Controls.h"

namespace appdialogs_test {
namespace {

// The dialogs are driven by a list of actions, played one by one by a step callback while a dialog
// waits for input. The fixture sends preferences to a folder of its own, so the tests can check
// both the settings in memory and the file written. A test sets the script and returns its index
// to 0 before each new dialog, and an index equal to the script's length afterwards shows that
// each action was used. Actions aim at the front window, so one script can carry on through a
// dialog opened over another.
struct Action {
    enum Kind { kClick, kRightArrow, kKey, kGolden } kind;
    int16_t item;
    const char* text;  // kKey: the keys; kGolden: the picture's name
};

class QuantizeDialogsTest : public AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        // The folder is entered before the preference hooks are installed. The language must be
        // set by now, as it selects the folder's variant.
        folder.enter(language_ == std::string("/Rsrc/TavrelUs.rsr") ? 1 : 0);
        InstallPreferencesHooks();
        // The script and its index are static and would otherwise carry over from the test before.
        gScript = {};
        gAt = 0;
        gStep = RunScript;
    }
    void TearDown() override {
        folder.leave();
        AppDialogsTest::TearDown();
    }
    static Point ItemPoint(int16_t item, bool rightEnd) {
        Rect r;
        DialogPtr dialog = FrontWindow();
        GetItemRect(dialog, item, &r);
        // Four pixels in from the right end hits a scroll bar's arrow; other items are clicked in
        // the middle.
        const int16_t h = rightEnd ? static_cast<int16_t>(r.right - 4) : static_cast<int16_t>((r.left + r.right) / 2);
        return Global(dialog, h, static_cast<int16_t>((r.top + r.bottom) / 2));
    }
    static bool RunScript(int) {
        // False reports that no input was given because the script is used up.
        if (gAt >= gScript.size()) return false;
        const Action a = gScript[gAt++];
        switch (a.kind) {
            case Action::kClick:
            case Action::kRightArrow: {
                const Point p = ItemPoint(a.item, a.kind == Action::kRightArrow);
                // The same point twice is a press and release without movement.
                testsupport::ScriptDrag({p, p});
                break;
            }
            case Action::kKey: Type(a.text); break;
            case Action::kGolden:
                if (!testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, a.text)) {
                    // The dialog is not fully drawn yet, so the index steps back and the same
                    // picture is tried at the next step.
                    gAt--;
                    return true;
                }
                // A picture gives the dialog no input, so the next action follows in the same
                // step.
                return RunScript(0);
        }
        return true;
    }
    bool Saved() const { return std::filesystem::exists(folder.file()); }
    static inline std::vector<Action> gScript;
    static inline size_t gAt = 0;
    prefs_test::PrefsFolder folder;
};

TEST_F(QuantizeDialogsTest, OkKeepsAndSavesTheSettingsCancelAndEscapeLeaveThem) {
    testsupport::ScopedAlertRecorder alerts;
    // The triplets box, and the finest grid one step coarser (12 to 24 ticks).
    const std::vector<Action> changes = {{Action::kClick, 10, nullptr}, {Action::kRightArrow, 4, nullptr}};
    // Both ways of cancelling come before OK, while the absence of a preferences file still proves
    // that nothing was saved.
    for (const Action& end : {Action{Action::kClick, 2, nullptr}, Action{Action::kKey, 0, "\x1b"}}) {
        gScript = changes;
        gScript.push_back(end);
        gAt = 0;
        EXPECT_FALSE(DoQuantizeDialog());
        // The dialog must not have closed before the last action.
        EXPECT_EQ(gAt, gScript.size());
        EXPECT_TRUE(prefs_test::SameQuantize(gQuantizeSettings, kDefaultQuantizeSettings));
        EXPECT_FALSE(Saved());
    }
    gScript = changes;
    gScript.push_back({Action::kClick, 1, nullptr});
    gAt = 0;
    EXPECT_TRUE(DoQuantizeDialog());
    QuantizeSettings expected = kDefaultQuantizeSettings;
    expected.triplets = 1;
    // Index 1, the default, is 12 ticks and index 2 is 24.
    expected.smallestIndex = 2;
    EXPECT_TRUE(prefs_test::SameQuantize(gQuantizeSettings, expected));
    // In force: 24 to 96 ticks, then the triplet grids between them.
    const int32_t* grids = GetQuantizeGrids();
    const std::vector<int32_t> list(grids, grids + 6);
    // The triplet grids are two thirds of a plain one: 48 gives 32 and 96 gives 64. 24 would give
    // 16, below the finest grid, so it is left out. A 0 ends the list.
    EXPECT_EQ(list, (std::vector<int32_t>{24, 48, 96, 32, 64, 0}));
    ASSERT_TRUE(Saved());
    const prefs_test::Bytes file = folder.read();
    ASSERT_GE(file.size(), 42u);
    // Byte 31 of the file holds the triplets setting and byte 35 the index of the finest grid.
    EXPECT_EQ(file[31], 1);
    EXPECT_EQ(file[35], 2);

    // The defaults button, then OK: every value back to its default, and saved so.
    gScript = {{Action::kClick, 11, nullptr}, {Action::kKey, 0, "\r"}};
    gAt = 0;
    EXPECT_TRUE(DoQuantizeDialog());
    EXPECT_TRUE(prefs_test::SameQuantize(gQuantizeSettings, kDefaultQuantizeSettings));
    EXPECT_EQ(folder.read()[31], 0);
    EXPECT_TRUE(alerts.texts().empty());
    EXPECT_FALSE(gGuardFired);
    EXPECT_EQ(FrontWindow(), nullptr);
}

TEST_F(QuantizeDialogsTest, TheDrumChannelIsAskedOnlyWhenThePreferenceSaysSo) {
    testsupport::ScopedAlertRecorder alerts;
    gPreferences.drumChannel = 10;
    gPreferences.askDrumChannel = 0;
    bool quantize = true;
    // The preference counts channels from 1 and the result from 0, so 10 comes back as 9. Without
    // the question, quantizing is turned off.
    EXPECT_EQ(AskMidiDrumChannel(&quantize), 9);
    EXPECT_FALSE(quantize);
    EXPECT_EQ(gAt, 0u);

    struct Case {
        const char* what;
        std::vector<Action> script;
        // Counted from 0: typing 3 gives 2, and typing 0 gives -1, meaning no drum channel.
        int16_t channel;
        // True after OK or Return, false after item 2 or Escape.
        bool quantize;
    };
    const Case cases[] = {
        {"OK on the default", {{Action::kClick, 1, nullptr}}, 9, true},
        {"a channel typed, then OK", {{Action::kKey, 0, "3\r"}}, 2, true},
        {"a channel typed, then keep as played", {{Action::kKey, 0, "4"}, {Action::kClick, 2, nullptr}}, 3, false},
        {"Escape keeps the default channel", {{Action::kKey, 0, "\x1b"}}, 9, false},
        {"0 names no drum channel", {{Action::kKey, 0, "0\r"}}, -1, true},
        // The settings button opens 1051 over it; its OK returns here.
        {"the quantiser's settings", {{Action::kClick, 4, nullptr}, {Action::kClick, 10, nullptr},
                                      {Action::kClick, 1, nullptr}, {Action::kClick, 1, nullptr}}, 9, true},
    };
    gPreferences.askDrumChannel = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gScript = c.script;
        gAt = 0;
        // Starting from the opposite value shows that the dialog really sets it.
        quantize = !c.quantize;
        EXPECT_EQ(AskMidiDrumChannel(&quantize), c.channel);
        EXPECT_EQ(quantize, c.quantize);
        EXPECT_EQ(gAt, gScript.size());
        EXPECT_FALSE(gGuardFired);
    }
    // Changed by the last case: its first click on item 1 closes the settings with OK, the second
    // closes the channel dialog.
    EXPECT_EQ(gQuantizeSettings.triplets, 1);
    EXPECT_TRUE(alerts.texts().empty());
}

TEST_F(QuantizeDialogsTest, AsDrawn) {
    gScript = {{Action::kGolden, 0, "quantize-1051-fr"}, {Action::kKey, 0, "\x1b"}};
    EXPECT_FALSE(DoQuantizeDialog());
    gPreferences.askDrumChannel = 1;
    gScript = {{Action::kGolden, 0, "drumchannel-1052-fr"}, {Action::kKey, 0, "\x1b"}};
    // The index is still at the end of the first script and would skip the new one.
    gAt = 0;
    bool quantize = false;
    AskMidiDrumChannel(&quantize);
    EXPECT_FALSE(gGuardFired);
}

// Repeats the drawing check with the English resources. The language is set before the base SetUp,
// which reads it to choose the preferences folder.
class QuantizeDialogsUsTest : public QuantizeDialogsTest {
protected:
    void SetUp() override {
        language_ = "/Rsrc/TavrelUs.rsr";
        QuantizeDialogsTest::SetUp();
    }
};

TEST_F(QuantizeDialogsUsTest, AsDrawn) {
    // Away from the defaults: triplets, the coarsest grid a half note, a measure's segment.
    gQuantizeSettings = QuantizeSettings{1, 5, 0, 2, 3, 7};
    gScript = {{Action::kGolden, 0, "quantize-1051-us"}, {Action::kKey, 0, "\x1b"}};
    EXPECT_FALSE(DoQuantizeDialog());
    gPreferences.askDrumChannel = 1;
    gScript = {{Action::kGolden, 0, "drumchannel-1052-us"}, {Action::kKey, 0, "\x1b"}};
    gAt = 0;
    bool quantize = false;
    AskMidiDrumChannel(&quantize);
    EXPECT_FALSE(gGuardFired);
}

}  // namespace
}  // namespace appdialogs_test
