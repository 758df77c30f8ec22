// The preferences dialog driven by clicks and keys: every option through the dialog and the file,
// Cancel, what OK sets going, a tab that cannot be shown, and the dialog as drawn.
#include <string>
#include <vector>

#include "apphooks.h"
#include "tests/brivane/prefs/PrefsSupport.h"
#include "tests/brivane/prefs/TabbedFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/SourceResources.h"

namespace prefs_test {
namespace {

// Input is queued first with Click, ClickTab and Keys, and DoPreferencesDialog then plays it;
// afterwards a test compares gPreferences, the saved file or this log with what it expects. The
// fixture gives a test its own settings folder and its language's defaults, and puts recording
// lambdas where OK would set things going. The log is global because those lambdas capture
// nothing, so SetUp has to empty it between tests.
std::vector<std::string> gCalls;

class PreferencesDialog : public TabbedTest {
protected:
    void SetUp() override {
        TabbedTest::SetUp();
        // The language follows from the resource path the fixture opened: a path with "Us" in it
        // takes the English defaults, another the French.
        defaults_ = folder_.enter(std::string(language_).find("Us") != std::string::npos ? 1 : 0);
        gCalls.clear();
        // Static, so the pointer handed over stays valid after SetUp returns. The two quantizer
        // entries are the real functions, since the saved file must hold the real settings.
        static constexpr PreferencesHooks kRecording = {
            ReadQuantizeSettings,
            WriteQuantizeSettings,
            [] { gCalls.push_back("note names"); },
            [] { gCalls.push_back("chord file"); },
            [] { gCalls.push_back("relayout"); },
            [] { gCalls.push_back("chord names"); },
            [](bool show) { gCalls.push_back(show ? "help line on" : "help line off"); },
        };
        SetPreferencesHooks(&kRecording);
    }
    // Undone in the reverse order of SetUp: the hooks, then the globals and language that the
    // folder saved, then the dialog fixture.
    void TearDown() override {
        InstallPreferencesHooks();
        folder_.leave();
        TabbedTest::TearDown();
    }
    Preferences defaults_{};
    PrefsFolder folder_;
};

// Each tab's check boxes in item order from its first, as the dialog's table of the options gives.
struct TabChecks {
    // Box k of a tab is item firstItem + k, so the order of fields must match the dialog's items:
    // on tab 2, placeInFreeArea is k = 5, hence item 11.
    int16_t tab, firstItem;
    std::vector<uint8_t Preferences::*> fields;
};

const TabChecks kTabs[] = {
    {0, 6, {&Preferences::playEnteredNotes, &Preferences::letterNoteNames, &Preferences::helpLine,
            &Preferences::quickNewStaff, &Preferences::newInstrumentPerStaff, &Preferences::headerIcons,
            &Preferences::proportionalWidths, &Preferences::noteLengthLines}},
    {1, 6, {&Preferences::pageFollow, &Preferences::livePanel}},
    {2, 6, {&Preferences::reopenScores, &Preferences::playOnOpen, &Preferences::karaoke,
            &Preferences::replaceMissingOutputs, &Preferences::fileLogWindow, &Preferences::placeInFreeArea}},
    {3, 6, {&Preferences::restoreWindowPlace, &Preferences::saveReminder}},
    {4, 6, {&Preferences::printPreview, &Preferences::metricUnits}},
    {5, 7, {&Preferences::askDrumChannel}},
    {6, 6, {&Preferences::resetSampleSettings}},
};

// After OK the file holds what the dialog left, and reading it gives the same record.
void ExpectSavedAndReadBack(const PrefsFolder& folder, const Preferences& expected) {
    EXPECT_EQ(folder.read(), Image(expected, QuantizeSettings{0, 4, 1, 1, 11, 5}));
    SetDefaultPreferences();
    LoadPreferences();
    EXPECT_EQ(Fields(gPreferences), Fields(expected));
}

TEST_F(PreferencesDialog, EveryCheckBoxThroughTheDialogAndTheFile) {
    for (const TabChecks& t : kTabs) {
        // One run of the dialog per box, from the defaults, so a box tied to the wrong option
        // shows up as two differing fields.
        for (size_t k = 0; k < t.fields.size(); k++) {
            const auto item = static_cast<int16_t>(t.firstItem + k);
            SCOPED_TRACE(std::to_string(t.tab) + "/" + std::to_string(item));
            gPreferences = defaults_;
            if (t.tab) ClickTab(t.tab);
            Click(item);
            Click(kTabItemOK);
            EXPECT_TRUE(DoPreferencesDialog());
            EXPECT_FALSE(gGuardFired);
            Preferences expected = defaults_;
            // Flipping the default tests boxes that start on as well as boxes that start off.
            expected.*t.fields[k] = static_cast<uint8_t>(!(defaults_.*t.fields[k]));
            EXPECT_EQ(Fields(gPreferences), Fields(expected));
            ExpectSavedAndReadBack(folder_, expected);
        }
    }
}

// The reminder is typed in minutes and stored at 3600 to the minute: "2" gives 7200, and the
// default 54000 is 15 minutes. A channel is clamped to 1 to 16, so "0" gives 1 and "17" gives 16.
TEST_F(PreferencesDialog, NumberFieldsThroughTheDialogAndTheFile) {
    struct Case {
        int16_t tab;
        const char* typed;
        int32_t interval;
        int16_t channel;
        uint8_t reminder;
    } cases[] = {
        {3, "2", 7200, 10, 1},
        {3, "0", 54000, 10, 0},    // no interval: no reminder, the interval kept
        {3, "-4", 54000, 10, 0},
        {3, "abc", 54000, 10, 1},  // not a number: kept
        {5, "0", 54000, 1, 1},
        {5, "17", 54000, 16, 1},
        {5, "5", 54000, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        gPreferences = defaults_;
        // The French default is 0, which would hide whether typing "0" or "-4" turns the reminder
        // off.
        gPreferences.saveReminder = 1;
        ClickTab(c.tab);
        // No click on the field comes first: the typed text must replace what the opened tab shows
        // there.
        Keys(c.typed);
        Click(kTabItemOK);
        EXPECT_TRUE(DoPreferencesDialog());
        Preferences expected = defaults_;
        expected.reminderInterval = c.interval;
        expected.drumChannel = c.channel;
        expected.saveReminder = c.reminder;
        EXPECT_EQ(Fields(gPreferences), Fields(expected));
        ExpectSavedAndReadBack(folder_, expected);
    }
}

TEST_F(PreferencesDialog, OkSetsTheNewOptionsGoing) {
    // Item 8 is the third box of tab 0. The other four calls are expected although their options
    // did not change.
    Click(8);  // the help line off
    Click(kTabItemOK);
    EXPECT_TRUE(DoPreferencesDialog());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"note names", "chord file", "relayout", "chord names", "help line off"}));
}

// Touches tabs 0, 1, 3 and 5, leaving each of the first three for another, so values already taken
// over on a tab change must be undone too.
TEST_F(PreferencesDialog, CancelAfterChangesOnSeveralTabsRestoresEveryOption) {
    Click(6);
    Click(kTabItemNext);
    Click(7);
    ClickTab(3);
    Keys("9");
    ClickTab(5);
    Keys("3");
    Click(kTabItemCancel);
    EXPECT_FALSE(DoPreferencesDialog());
    EXPECT_EQ(Fields(gPreferences), Fields(defaults_));
    EXPECT_TRUE(gCalls.empty());  // the help line window untouched, nothing reloaded
    // The test's folder starts without a preferences file, so an empty read means that Cancel
    // saved nothing.
    EXPECT_TRUE(testsupport::ReadFile(folder_.file()).empty());
}

TEST_F(PreferencesDialog, ATabThatCannotBeShownCorruptsNoOption) {
    // The saving tab's list is missing: its values must not go into the files tab's items.
    testsupport::OpenSourceResources("'Ongl' 5003 { title \"Sauvegarde\" items 5999 }", "DEFAUT.RSR");
    testsupport::ScopedAlertRecorder alerts;
    // The click on item 6 turns reopenScores off on the files tab. The move to tab 3 then fails,
    // so OK must still read the items as those of tab 2.
    ClickTab(2);
    Click(6);
    ClickTab(3);
    Click(kTabItemOK);
    EXPECT_TRUE(DoPreferencesDialog());
    Preferences expected = defaults_;
    expected.reopenScores = 0;
    EXPECT_EQ(Fields(gPreferences), Fields(expected));
    EXPECT_EQ(alerts.texts(), std::vector<std::string>{"128: ChangeVoletEdition: DITL 5999 inconnu"});
    ExpectSavedAndReadBack(folder_, expected);
}

TEST_F(PreferencesDialog, EditingTabAsDrawn) {
    // The picture is checked from inside the script, ahead of the Escape, because the window is
    // gone once DoPreferencesDialog returns.
    Wait(3);
    Then([] { testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "prefs-editing-fr"); });
    Keys("\x1b");
    EXPECT_FALSE(DoPreferencesDialog());
    EXPECT_FALSE(gGuardFired);
}

class PreferencesDialogUs : public PreferencesDialog {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which reads language_ to choose the defaults.
        language_ = "/Rsrc/TavrelUs.rsr";
        PreferencesDialog::SetUp();
    }
};

TEST_F(PreferencesDialogUs, SavingTabAsDrawn) {
    ClickTab(3);
    Wait(3);
    Then([] { testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "prefs-saving-us"); });
    Keys("\x1b");
    EXPECT_FALSE(DoPreferencesDialog());
    EXPECT_FALSE(gGuardFired);
}

}  // namespace
}  // namespace prefs_test
