// The staff and score dialogs in the whole program: each opened from its menu item or from the
// staff's pop-up menu on the model score, driven by scripted clicks and keys, its effect on the
// score checked, Cancel losing nothing and the change undone.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DialogScript.h"
#include "bridial.h"
#include "briioelt.h"
#include "docfiles.h"
#include "briliais.h"
#include "menucommands.h"
#include "playbackhooks.h"
#include "drawhelpers.h"
#include "preferences.h"
#include "sclesol.h"
#include "scorefile.h"
#include "sdomuse.h"
#include "services.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "staffdialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/standardfile/StandardFile.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace apptest {
namespace {

using Step = DialogStep;
constexpr auto Click = ClickStep;
constexpr auto ClickAt = ClickAtStep;
constexpr auto Keys = KeysStep;
constexpr auto Golden = GoldenStep;
// Return and Escape work a dialog's OK and Cancel, so a script can end a dialog without knowing
// the number of either button.
const Step kOk = Keys("\r");
const Step kCancel = Keys("\x1b");

// Fixture that builds its own harness instead of calling AppTest::SetUp, because the interface
// language comes from the derived fixture's constructor: 0 gives the French screens, 1 the English
// ones. Scripts are played from the modal idle hook, which runs while a dialog waits for input.
class StaffDialogsTest : public AppTest {
protected:
    explicit StaffDialogsTest(int16_t language = 0) : language_(language) {}
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, language_);
        ASSERT_TRUE(app->Start());
        doc = GetFrontScoreDocument();
        ASSERT_NE(doc, nullptr);
        // Emptied before the hook goes in, so that steps left by an earlier test cannot be played
        // into this one's dialogs.
        TheDialogScript().Start({});
        SetModalIdleHook(PlayDialogScript);
        gPreferences.headerIcons = 1;
    }
    void TearDown() override {
        // The program's own idle goes back first, so that no script is played while the harness is
        // taken down.
        SetModalIdleHook(PlaybackIdle);
        AppTest::TearDown();
    }
    // Runs the script while the program does what starts the dialog; every step must be used.
    template <typename F>
    void Run(std::vector<Step> script, F&& start) {
        // The script must be loaded before start() is called: a dialog opened directly there has
        // run to its end by the time start() returns. Steps left over mean that a dialog closed
        // early or never opened.
        TheDialogScript().Start(std::move(script));
        start();
        app->RunUntilIdle();
        EXPECT_TRUE(TheDialogScript().Spent()) << "script steps left";
    }
    // The staff's pop-up menu opened by a press at the top of its header strip and released over
    // item.
    void ChooseFromPopup(int16_t staff, int16_t item) {
        // A failed ASSERT leaves only this helper, not the test; the unused script steps then make
        // the check in Run fail as well.
        Rect area;
        ASSERT_TRUE(GetPorteeRect(doc, staff, &area));
        GrafPtr saved;
        GetPort(&saved);
        // LocalToGlobal converts by the current port, so the score window's port is set for the
        // two conversions and the caller's is put back before any input is sent.
        SetPort(Window(doc));
        Point press = {static_cast<int16_t>(area.top + 3), static_cast<int16_t>(doc->viewRect.left + 2)};
        // Points are given vertical first. The menu's first row is taken to start at the staff's
        // top, and the release falls in the middle of a row: item 3 is two and a half rows down.
        Point row = {static_cast<int16_t>(area.top + (item - 1) * kDrawnPopupRow + kDrawnPopupRow / 2),
                     static_cast<int16_t>(doc->viewRect.left + 60)};
        LocalToGlobal(&press);
        LocalToGlobal(&row);
        SetPort(saved);
        app->Drag({press, row});
    }
    void Undo() {
        app->ChooseMenu(kMenuEdit, 1);
        app->RunUntilIdle();
    }
    // The reference points into a handle's data, which a command may move or replace, so the tests
    // call this again after each command instead of keeping the result.
    Portee& Staff(int16_t i) { return **(**doc->currentPart).staves[i]; }

    Document* doc = nullptr;

private:
    int16_t language_;
};

class StaffDialogsEnglishTest : public StaffDialogsTest {
protected:
    StaffDialogsEnglishTest() : StaffDialogsTest(1) {}
};

TEST_F(StaffDialogsTest, DisplayOptionsFromThePopupChangeTheStaffOnlyOnOk) {
    // A copy, not a reference: it has to keep the old values while the dialog works on the staff.
    const Portee before = Staff(0);
    const int16_t extra = GetPorteeExtraHeight((**doc->currentPart).staves[0]);
    Run({Click(3), Click(6), kCancel}, [&] { ChooseFromPopup(0, 3); });
    EXPECT_EQ(Staff(0).barNumbers, before.barNumbers);
    EXPECT_EQ(Staff(0).fontSize, before.fontSize);
    EXPECT_FALSE(doc->modified);

    // Item 6 picks size 18, so the check after OK would prove nothing if the staff already had
    // that size.
    ASSERT_NE(before.fontSize, 18);
    Run({Golden("staffdisplay-1005-fr"), Click(3), Click(6), kOk}, [&] { ChooseFromPopup(0, 3); });
    EXPECT_NE(Staff(0).barNumbers, before.barNumbers);
    EXPECT_EQ(Staff(0).fontSize, 18);
    EXPECT_EQ(GetPorteeExtraHeight((**doc->currentPart).staves[0]), extra);
    EXPECT_TRUE(doc->modified);
}

TEST_F(StaffDialogsTest, RenameAndKindFromThePopupAreUndone) {
    // The name and the Return that confirms it are one step. The result holds nothing of the old
    // name "Basse", so what is typed replaces the field's text.
    Run({Keys("Violon\r")}, [&] { ChooseFromPopup(1, 2); });
    EXPECT_STREQ(Staff(1).name, "Violon");
    EXPECT_TRUE(doc->modified);
    Undo();
    EXPECT_STREQ(Staff(1).name, "Basse");

    // Bass to alto clef: radio 8.
    Run({Click(8), kOk}, [&] { ChooseFromPopup(1, 5); });
    EXPECT_EQ(Staff(1).kind, kPorteeAlto);
    Undo();
    EXPECT_EQ(Staff(1).kind, kPorteeBass);
}

TEST_F(StaffDialogsTest, AKindThatWouldLoseNotesIsAskedFirst) {
    struct Case {
        int16_t radio;
        int16_t question;
        int16_t answer;  // 1 Yes, 2 No
        int16_t kind;    // afterwards
    } cases[] = {
        {5, kDrumWithNotesQuestion, 2, kPorteeTreble},
        {6, kTextWithEventsQuestion, 2, kPorteeTreble},
        {5, kDrumWithNotesQuestion, 1, kPorteeDrum},
    };
    // The questions concern what the staff would lose, so the cases mean something only if it has
    // events.
    const int16_t events = Staff(0).eventCount;
    ASSERT_GT(events, 0);
    // The cases share one staff and their order matters: the two answered No leave it treble and
    // unmodified for the next, and the one answered Yes, which really changes it, has to come
    // last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // A new recorder for each case, so that the count of one alert below is that of this case
        // alone.
        testsupport::ScopedAlertRecorder alerts;
        alerts.setAnswer(c.answer);
        Run({Click(c.radio), kOk}, [&] { ChooseFromPopup(0, 5); });
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(alerts.alerts()[0].text, GetStrText(c.question));
        EXPECT_EQ(Staff(0).kind, c.kind);
        EXPECT_EQ(doc->modified != 0, c.kind != kPorteeTreble);
        if (c.kind == kPorteeTreble) {
            EXPECT_EQ(Staff(0).eventCount, events);
        }
    }
    // Only one change was accepted, so a single undo must bring back both the kind and the events
    // lost with it.
    Undo();
    EXPECT_EQ(Staff(0).kind, kPorteeTreble);
    EXPECT_EQ(Staff(0).eventCount, events);
}

TEST_F(StaffDialogsTest, ANewStaffTakesTheKindChosen) {
    // With the quick way off, the command asks for the kind and then the name. The second script
    // below therefore answers two dialogs in a row, while Cancel in the first adds no staff.
    gPreferences.quickNewStaff = 0;
    const int16_t count = (**doc->currentPart).staffCount;
    Run({kCancel}, [&] { app->ChooseMenu(kMenuStaff, 1); });
    EXPECT_EQ((**doc->currentPart).staffCount, count);
    // Tenor clef, radio 9, then the name.
    Run({Click(9), kOk, Keys("Alto\r")}, [&] { app->ChooseMenu(kMenuStaff, 1); });
    ASSERT_EQ((**doc->currentPart).staffCount, count + 1);
    // The new staff goes to the end, so the old count is its index: with 2 staves before, it is
    // Staff(2).
    EXPECT_EQ(Staff(count).kind, kPorteeTenor);
    EXPECT_STREQ(Staff(count).name, "Alto");
    Undo();
    EXPECT_EQ((**doc->currentPart).staffCount, count);
}

TEST_F(StaffDialogsTest, PopupItemsFollowTheStaffKind) {
    struct Case {
        int16_t kind;
        const char* enabled;  // items 1-9, '1' when offered
    } cases[] = {
        {kPorteeTreble, "111111111"}, {kPorteeDrum, "111111100"}, {kPorteeText, "110110000"}, {kPorteeTempo, "111100000"},
    };
    // Items count from 1 and the string from 0, hence item - 1: for a text staff, "110110000"
    // offers items 1, 2, 4 and 5.
    for (const Case& c : cases)
        for (int16_t item = 1; item <= 9; item++)
            EXPECT_EQ(IsStaffPopupItemEnabled(c.kind, item), c.enabled[item - 1] == '1') << c.kind << " item " << item;
}

TEST_F(StaffDialogsTest, AHeaderIconClickFlipsPlayAndTheTopOpensThePopup) {
    Rect area;
    ASSERT_TRUE(GetPorteeRect(doc, 0, &area));
    const uint8_t on = Staff(0).playOn;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(Window(doc));
    // 16 pixels below the top of the staff's area, clear of the press at 3 pixels that opens the
    // pop-up menu.
    Point icon = {static_cast<int16_t>(area.top + 12 + 4), static_cast<int16_t>(doc->viewRect.left + 2)};
    LocalToGlobal(&icon);
    SetPort(saved);
    app->Click(icon.h, icon.v);
    app->RunUntilIdle();
    EXPECT_NE(Staff(0).playOn, on);
    EXPECT_EQ(Staff(0).sounding, Staff(0).playOn);
    // Item 1 of the pop-up flips it back.
    ChooseFromPopup(0, 1);
    app->RunUntilIdle();
    EXPECT_EQ(Staff(0).playOn, on);
}

TEST_F(StaffDialogsTest, TheChordLineDialogClampsItsNumbers) {
    struct Case {
        std::vector<Step> script;
        uint8_t notes;
        int16_t span;
        uint8_t flags;
    } cases[] = {
        // Opened on a line never set up: names on, three notes.
        {{Click(4), Keys("9"), kOk}, 4, 8, 1},
        {{Click(8), Keys("\t0"), Click(11), Click(10), kOk}, 3, -1, 2},
    };
    for (const Case& c : cases) {
        // Flags of 0 mark a line never set up. Both values are reset for each case, so that the
        // second starts from the defaults and not from what the first stored: its 3 notes are the
        // default, while the 9 typed in the first is held to 4.
        Staff(0).chordLineFlags = 0;
        Staff(0).chordSpan = 1;
        // The clef kind's own item follows the fixed ten.
        Run(c.script, [&] { ChooseFromPopup(0, 11); });
        EXPECT_EQ(Staff(0).chordNotes, c.notes);
        EXPECT_EQ(Staff(0).chordSpan, c.span);
        // Only the two low bits are compared; the field may carry others.
        EXPECT_EQ(Staff(0).chordLineFlags & 3, c.flags);
    }
    Staff(0).chordLineFlags = 0;
    Run({Click(4), kCancel}, [&] { ChooseFromPopup(0, 11); });
    EXPECT_EQ(Staff(0).chordLineFlags, 0);
}

TEST_F(StaffDialogsTest, TablatureOptionsClearAsWellAsSetTheirBits) {
    // Checked at opening: bold (9) and shadow (10); the rest of the face and option stay.
    Tablature tab{};
    tab.textSize = 10;
    // QuickDraw's bold, shadow and underline. The clicks clear bold and add italic, so 0x15
    // becomes 0x16, and underline must come through untouched; likewise option keeps 0x80 and
    // gains bit 0.
    tab.face = 0x01 | 0x10 | 0x04;
    tab.option = 0x80;
    Run({Click(9), Click(11), Click(15), Click(7), kOk}, [&] { EXPECT_TRUE(DoTablatureOptionsDialog(&tab)); });
    EXPECT_EQ(tab.face, 0x10 | 0x04 | 0x02);
    EXPECT_EQ(tab.option, 0x81);
    EXPECT_EQ(tab.textSize, 24);
    const Tablature kept = tab;
    Run({Click(10), kCancel}, [&] { EXPECT_FALSE(DoTablatureOptionsDialog(&tab)); });
    // The whole record is compared, so Cancel may not alter even a field that has no item in the
    // dialog.
    EXPECT_EQ(std::memcmp(&tab, &kept, sizeof tab), 0);
}

TEST_F(StaffDialogsTest, ScoreInformationFromTheFileMenu) {
    Run({Keys("Nocturne"), Click(7), kCancel}, [&] { app->ChooseMenu(kMenuFile, 9); });
    EXPECT_STREQ(doc->title, "Brivane");
    EXPECT_FALSE(doc->modified);

    Run({Keys("Nocturne"), Click(7), kOk}, [&] { app->ChooseMenu(kMenuFile, 9); });
    EXPECT_STREQ(doc->title, "Nocturne");
    EXPECT_EQ(doc->showInfoOnOpen, 1);
    EXPECT_TRUE(doc->modified);

    // OK without a change leaves the score as it was.
    doc->modified = 0;
    Run({kOk}, [&] { app->ChooseMenu(kMenuFile, 9); });
    EXPECT_FALSE(doc->modified);
}

TEST_F(StaffDialogsTest, AScoreThatAsksForItShowsItsInformationWhenOpened) {
    doc->showInfoOnOpen = 1;
    // The flag is set before the score is written, so it travels in the file, and the file is
    // closed before it is opened again as a score.
    ASSERT_TRUE(OpenDataFile("info.mus", "wb"));
    ASSERT_TRUE(WriteScoreFile(doc, false));
    ASSERT_TRUE(CloseDataFile());
    Document* opened = nullptr;
    // The view has nothing to type into.
    Run({Keys("x"), kOk}, [&] { opened = OpenStdFile("info.mus"); });
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened->title, "Brivane");
    EXPECT_FALSE(opened->modified);
}

TEST_F(StaffDialogsTest, ALongTitleIsShownAndStoredCut) {
    std::memset(doc->title, 'a', sizeof doc->title);  // no terminator at all
    Run({kOk}, [&] { app->ChooseMenu(kMenuFile, 9); });
    // strlen can stop only because OK stored a terminator: 199 characters and the zero after them.
    EXPECT_EQ(std::strlen(doc->title), 199u);
}

TEST_F(StaffDialogsTest, TheStatisticsOfTheModelScore) {
    // 1 March 2000 12:30:05 and 2 March 2000 08:00:00 UTC, in seconds since 1904.
    const char* zone = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer getenv returned. After that,
    // zone is only tested for null, which tells an unset variable from an empty one when it is put
    // back.
    const std::string savedZone = zone ? zone : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    doc->created = 3034758605u;
    doc->changed = 3034828800u;
    doc->saveCount = 7;
    doc->editSeconds = 100;
    doc->editStart = 3034828800u;
    char text[512];
    const char* format = GetStrText(kScoreStatisticsText);
    // The time of this sitting is added to the 100 seconds already counted: 100 + 3725 = 3825
    // seconds, shown as 1 h 03 min 45 s.
    ASSERT_TRUE(FormatScoreStatistics(doc, doc->editStart + 3725, format, text, sizeof text));
    EXPECT_STREQ(text,
                 "Cr\x8e" "\x8e" "e le 01/03/2000 \x88 12:30:05\rEnregistr\x8e" "e 7 fois\rModifi\x8e" "e le 02/03/2000 \x88 "
                 "08:00:00\rTemps d'\x8e" "dition : 1 h 03 min 45 s");
    // A clock set back before the opening adds no time.
    ASSERT_TRUE(FormatScoreStatistics(doc, doc->editStart - 50, format, text, sizeof text));
    EXPECT_NE(std::strstr(text, ": 0 h 01 min 40 s"), nullptr);
    // A format that asks for anything but its sixteen numbers gives no text.
    for (const char* bad : {"%s %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", "%n %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
                            "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
                            "%x %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", "%.9999d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d"}) {
        EXPECT_FALSE(FormatScoreStatistics(doc, doc->editStart, bad, text, sizeof text)) << bad;
        // The buffer still held the text of the call before, so an empty string shows that a
        // refused format clears it.
        EXPECT_STREQ(text, "") << bad;
    }
    if (zone) setenv("TZ", savedZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(StaffDialogsEnglishTest, TheStavesListRenamesTheStaffOfTheRowChosen) {
    // A tempo staff first is not listed: row 0 stands for staff 1.
    PartHandle part = doc->currentPart;
    ASSERT_NE(NewPorteeOfKind(part, kPorteeTempo), nullptr);
    // A raw pointer to the staff handles, taken only after the call that adds a staff, since that
    // call may change where they are.
    PorteeHandle* staves = (**part).staves;
    const int16_t last = static_cast<int16_t>((**part).staffCount - 1);
    PorteeHandle tempo = staves[last];
    // The new staff was added at the end. Going down from there copies each handle before it is
    // overwritten: with last = 2, slot 1 goes to 2, slot 0 to 1, and the saved tempo staff to 0.
    for (int16_t i = last; i > 0; i--) staves[i] = staves[i - 1];
    staves[0] = tempo;
    // The handles were reordered directly, so the numbering and the layout have to be brought into
    // line before the list is opened.
    RenumberPortees(part);
    RelayoutAndRedrawWindow(doc);
    app->RunUntilIdle();
    const Step firstRow = ClickAt(2, 20, 8);
    // The first click on item 5 comes with no row chosen and must open nothing, as the next step
    // is a click in the list. Only the second one takes the name, and item 1 closes the list.
    Run({Golden("staveslist-1069-us"), Click(5), firstRow, Click(5), Keys("Melody\r"), Click(1)},
        [&] { app->ChooseMenu(kMenuInstruments, 1); });
    EXPECT_STREQ(Staff(1).name, "Melody");
    EXPECT_STREQ(Staff(2).name, "Basse");
    EXPECT_TRUE(doc->modified);
    // A staff made for playback is listed, and gone once the list closes while nothing plays.
    const int16_t count = (**part).staffCount;
    PorteeHandle generated = NewPorteeOfKind(part, kPorteeBass);
    ASSERT_NE(generated, nullptr);
    (**generated).generated = 1;
    Run({kOk}, [&] { app->ChooseMenu(kMenuInstruments, 1); });
    // The count was taken before the generated staff was added, so equality means that this staff
    // is gone.
    EXPECT_EQ((**part).staffCount, count);
}

// The value dialog over a range: the drum grid's slider of beat divisions, the value in place to
// start, the one chosen on OK, nothing on Cancel.
TEST_F(StaffDialogsEnglishTest, TheDrumGridIsChosenOnItsSlider) {
    int16_t position = 3;
    Run({GoldenStep("drumgrid-slider-us"), KeysStep("\x1b")}, [&] { EXPECT_FALSE(AskValueWithSlider(137, 86, 0, 9, &position)); });
    EXPECT_EQ(position, 3);
    // OK without moving the slider gives back 3, which shows that it opens at the value passed in.
    Run({KeysStep("\r")}, [&] { EXPECT_TRUE(AskValueWithSlider(137, 86, 0, 9, &position)); });
    EXPECT_EQ(position, 3);
    position = 40;  // held to the range
    Run({KeysStep("\r")}, [&] { EXPECT_TRUE(AskValueWithSlider(137, 86, 0, 9, &position)); });
    EXPECT_EQ(position, 9);
}

TEST_F(StaffDialogsEnglishTest, TheStavesListsListenButtonSoundsATestNote) {
    PartHandle part = doc->currentPart;
    const Instrument* in = GetAllocatedInstrument(part, Staff(0).instrument);
    ASSERT_NE(in, nullptr);
    // Emptied so that the notes collected below can only come from this run of the dialog.
    host::headless::ClearMidiLog();
    Run({ClickAt(2, 20, 8), Click(3), kOk}, [&] { app->ChooseMenu(kMenuInstruments, 1); });
    std::vector<int> on;
    for (const auto& r : host::headless::MidiLog())
        if (r.kind == host::headless::MidiRecord::kShort && r.bytes.size() == 3 && (r.bytes[0] & 0xF0) == 0x90 && r.bytes[2])
            on.push_back(r.bytes[1]);
    // Comparing the whole list checks the number of notes as well as the pitch: exactly one
    // note-on, at 48 plus the instrument's transposition, so a transposition of 12 would give 60.
    // Messages of velocity 0 were left out above because in MIDI they end a note.
    EXPECT_EQ(on, std::vector<int>{48 + in->transpose});
}

}  // namespace
}  // namespace apptest
