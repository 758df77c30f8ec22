// The menu commands in the whole program: the items' states, edits on the model score chosen with
// the mouse and with command keys and undone, the Windows menu's numbers, and quitting.
// ORVO_UPDATE_GOLDEN=1 writes tests/golden/app-edit-menu.png again (look at it before committing).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "editops.h"
#include "floatwin.h"
#include "menucommands.h"
#include "preferences.h"
#include "host/files.h"
#include "host/headless/headless.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Golden.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/scrap/Scrap.h"
#include "undo.h"

namespace apptest {
namespace {

// Item 0 stands for the menu as a whole, as in the Menu Manager, so {kMenuEdit, 0} asks about the
// Edit menu's title.
struct MenuItemRef {
    int16_t menu;
    int16_t item;
};

// Bit n of enableFlags belongs to item n: for item 4 the flags are shifted right by 4 and the
// lowest bit kept. A menu that is not found counts as disabled. The flags are as the last
// UpdateMenus left them, so tests call that first.
bool Enabled(MenuItemRef r) {
    MenuHandle m = GetMenuHandle(r.menu);
    return m && (((**m).enableFlags >> r.item) & 1) != 0;
}

// Floating palettes are passed over. With no score window the result is null, which callers assert
// against before using it.
Document* Front() { return ScoreDocumentOfWindow(FrontNonFloatingWindow()); }

// The front score window, with the whole of staff i selected.
Document* SelectStaffInFront(int16_t i) {
    Document* doc = Front();
    // Nothing is selected when there is no document. The null goes back to the test, whose
    // ASSERT_NE then ends it.
    if (doc) SelectWholeStaff(doc->currentPart, i);
    return doc;
}

// The pitches are copied out of the staff's event block, so a vector taken before an edit still
// holds the old music to compare with afterwards.
std::vector<int> Pitches(PartHandle part, int16_t i) {
    std::vector<int> out;
    PorteeHandle staff = (**part).staves[i];
    const auto* events = reinterpret_cast<const NoteEvent*>(*(**staff).events);
    for (int16_t k = 0; k < (**staff).eventCount; k++) out.push_back(events[k].pitch);
    return out;
}

// Negative pitches are rests and stay as they are: {60, -1, 64} shifted by 3 gives {63, -1, 67}.
// The vector comes in by value, so the caller's own is untouched.
std::vector<int> Shifted(std::vector<int> pitches, int by) {
    for (int& p : pitches)
        if (p >= 0) p += by;
    return pitches;
}

void PutScrapOf(ResType type) {
    // The scrap can hold several types at once. Emptying it first leaves the given type alone
    // there, so the menus' answer depends on that type.
    ZeroScrap();
    const char data[16] = {};
    PutScrap(sizeof data, type, data);
}

Point Centre(const Rect& r) {
    // A Point holds v before h, hence top and bottom come first.
    return Point{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
}
Point TitleOf(int16_t menu) { return Centre((**GetMenuHandle(menu)).titleRect); }
// An item's rectangle is measured from the top left of the open menu, which hangs one pixel below
// the bar's title. With a title whose bottom is 20 and left is 50, an item centred at v 40, h 30
// is clicked at v 61, h 80.
Point ItemOf(int16_t menu, int16_t item) {
    MenuHandle m = GetMenuHandle(menu);
    // The item rectangles are laid out here, so this has to come before OrvoFindMenuItem's result
    // is read.
    CalcMenuSize(m);
    const Point c = Centre(OrvoFindMenuItem(m, item)->itemRect);
    return Point{static_cast<int16_t>(c.v + (**m).titleRect.bottom + 1), static_cast<int16_t>(c.h + (**m).titleRect.left)};
}

// Each case starts from the same cleared state, makes one change, updates the menus and checks the
// items it lists. Items in neither list are not checked in that case.
TEST_F(AppTest, MenusFollowTheWindowTheSelectionAndTheScrap) {
    Document* doc = Front();
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    const int16_t lastStaff = static_cast<int16_t>((**part).staffCount - 1);
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing, so the document and the
        // last staff reach them as arguments.
        void (*setup)(Document* doc, int16_t lastStaff);
        std::vector<MenuItemRef> on, off;
    };
    const int16_t F = kMenuFile, E = kMenuEdit;
    const Case cases[] = {
        {"a score window", [](Document*, int16_t) {},
         {{F, 1}, {F, 2}, {F, 3}, {F, 5}, {F, 9}, {F, 10}, {F, 13}, {F, 15}, {E, 0}, {E, 9}, {E, 10}, {E, 20},
          {kMenuStaff, 0}, {kMenuScore, 0}, {kMenuScore, 2}, {kMenuDisplay, 0}, {kMenuInstruments, 0},
          {kMenuInstruments, 1}, {kMenuInstruments, 2}, {kMenuWindows, 0}},
         {{F, 4}, {E, 1}, {E, 3}, {E, 4}, {E, 5}, {E, 6}, {E, 7}, {E, 8}, {E, 12}, {E, 15}, {E, 21}, {E, 25}}},
        {"modified", [](Document* d, int16_t) { SetDocumentModified(d); }, {{F, 4}}, {}},
        {"notes selected", [](Document* d, int16_t) { SelectWholeStaff(d->currentPart, 0); },
         {{E, 3}, {E, 4}, {E, 7}, {E, 8}, {E, 12}, {E, 13}, {E, 15}, {E, 16}, {E, 17}, {E, 18}, {E, 21}, {E, 23},
          {E, 24}, {E, 25}},
         {{E, 5}, {E, 6}}},
        {"a whole-height range without notes",
         [](Document* d, int16_t last) {
             // The range runs from x 0 to x 0 over all the staves, so it has full height but takes
             // in no note. Items 4 and 7 are still expected on, while 3, 8, 12, 15 and 25 need
             // notes.
             Part& p = **d->currentPart;
             p.selectionMode = 1;
             p.measureSelection = 1;
             p.selection = SelectionRange{0, 0, 0, last};
         },
         {{E, 4}, {E, 7}}, {{E, 3}, {E, 8}, {E, 12}, {E, 15}, {E, 25}}},
        {"notes in the scrap", [](Document*, int16_t) { PutScrapOf(kNoteScrapType); }, {{E, 5}, {E, 6}}, {{E, 3}}},
        {"a text in the scrap", [](Document*, int16_t) { PutScrapOf(FourCC("TXTS")); }, {{E, 5}}, {{E, 6}}},
        {"a tie in the scrap", [](Document*, int16_t) { PutScrapOf(FourCC("LIAI")); }, {{E, 5}}, {{E, 6}}},
        {"a diagram in the scrap", [](Document*, int16_t) { PutScrapOf(FourCC("DIAG")); }, {{E, 5}}, {{E, 6}}},
        {"an instrument table in the scrap", [](Document*, int16_t) { PutScrapOf(kInstrumentScrapType); }, {},
         {{E, 5}, {E, 6}}},
    };
    for (const Case& c : cases) {
        // Scrap, modified mark and selection would otherwise carry over. The scrap cases, for
        // instance, expect item 3 off, or leave it unchecked, with no selection from an earlier
        // case.
        ZeroScrap();
        ClearDocumentModified(doc);
        (**part).selectionMode = 0;
        (**part).measureSelection = 0;
        (**part).selection = SelectionRange{};
        // The setup goes after the clearing, which would undo it, and before UpdateMenus, which
        // turns the new state into the flags that Enabled reads.
        c.setup(doc, lastStaff);
        UpdateMenus();
        for (MenuItemRef r : c.on) EXPECT_TRUE(Enabled(r)) << c.what << ": " << r.menu << "/" << r.item;
        for (MenuItemRef r : c.off) EXPECT_FALSE(Enabled(r)) << c.what << ": " << r.menu << "/" << r.item;
    }

    // Without a score window only what needs none stays.
    CloseStartupWindows();
    // The flags still describe the closed window until this runs. doc and part are not used past
    // this point.
    UpdateMenus();
    for (MenuItemRef r : std::vector<MenuItemRef>{{kMenuApple, 1}, {F, 1}, {F, 2}, {F, 10}, {F, 12}, {F, 15},
                                                  {kMenuWindows, 0}})
        EXPECT_TRUE(Enabled(r)) << "no window: " << r.menu << "/" << r.item;
    for (MenuItemRef r : std::vector<MenuItemRef>{{F, 3}, {F, 4}, {F, 5}, {F, 7}, {F, 9}, {F, 13}, {E, 0},
                                                  {kMenuStaff, 0}, {kMenuScore, 0}, {kMenuDisplay, 0},
                                                  {kMenuInstruments, 0}, {kMenuInstruments, 2}})
        EXPECT_FALSE(Enabled(r)) << "no window: " << r.menu << "/" << r.item;
}

// Items 15 and 16 move the selection a semitone up and down, and 17 an octave up. Repeated
// semitone steps in one direction share an undo, which a change of direction or an octave does
// not.
TEST_F(AppTest, TransposeStepsUndoTogetherButOctavesEachApart) {
    Document* doc = SelectStaffInFront(0);
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    const std::vector<int> before = Pitches(part, 0);
    // A pitch of 60 goes to 61, 62 and 63, and the single undo below must bring it back to 60, not
    // to 62.
    for (int i = 0; i < 3; i++) app->ChooseMenu(kMenuEdit, 15);
    EXPECT_EQ(Pitches(part, 0), Shifted(before, 3));
    EXPECT_EQ(GetUndoAction(doc), kUndoTransposeUp);
    EXPECT_EQ(doc->modified, 1);
    app->ChooseMenu(kMenuEdit, 1);
    EXPECT_EQ(Pitches(part, 0), before) << "one undo takes back all three steps";

    // A step down after steps up starts its own undo.
    app->ChooseMenu(kMenuEdit, 15);
    app->ChooseMenu(kMenuEdit, 16);
    // Up then down has returned to the first pitches. Undoing the step down alone leaves them one
    // semitone higher, hence Shifted by 1.
    app->ChooseMenu(kMenuEdit, 1);
    EXPECT_EQ(Pitches(part, 0), Shifted(before, 1));

    // The selection is made again so that the octaves act on the whole staff, whatever the undo
    // left selected.
    SelectWholeStaff(part, 0);
    // The music is now a semitone above before, so the octaves are measured from a fresh copy.
    const std::vector<int> start = Pitches(part, 0);
    app->ChooseMenu(kMenuEdit, 17);
    // Two octaves make 24 semitones. One undo takes back 12 and leaves 12, where a shared undo
    // would have left 0.
    app->ChooseMenu(kMenuEdit, 17);
    EXPECT_EQ(GetUndoAction(doc), kUndoOctaveUp);
    app->ChooseMenu(kMenuEdit, 1);
    EXPECT_EQ(Pitches(part, 0), Shifted(start, 12)) << "each octave has its own undo";
}

TEST_F(AppTest, CommandKeysCutAndUndoOnTheModelScore) {
    Document* doc = SelectStaffInFront(1);
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    const std::vector<int> before = Pitches(part, 1);
    app->Key('x', cmdKey);
    app->RunUntilIdle();
    EXPECT_NE(Pitches(part, 1), before);
    EXPECT_EQ(GetUndoAction(doc), kUndoCut);
    // With a null handle GetScrap copies nothing and returns the data's length, or a negative
    // error when the type is absent, so a result above 0 proves the notes are there.
    int32_t offset = 0;
    EXPECT_GT(GetScrap(nullptr, kNoteScrapType, &offset), 0) << "the notes went to the scrap";
    EXPECT_EQ(doc->modified, 1);
    app->Key('z', cmdKey);
    app->RunUntilIdle();
    EXPECT_EQ(Pitches(part, 1), before);
    // Once undone, the same command stands ready to redo the cut.
    EXPECT_EQ(GetUndoAction(doc), kUndoRedo);
}

// The first click opens the menu on its title and the second picks the item, so this goes through
// the drawn menu, unlike the tests that use ChooseMenu.
TEST_F(AppTest, AMenuChosenWithTheMouseTransposes) {
    Document* doc = SelectStaffInFront(0);
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    const std::vector<int> before = Pitches(part, 0);
    // The menu is brought up to date before it is measured, so that ItemOf works on the state the
    // selection has made.
    UpdateMenus();
    const Point title = TitleOf(kMenuEdit), item = ItemOf(kMenuEdit, 15);
    // The picture is taken once while the menu is open, before the second click.
    static int waits;
    // waits is static so that the hook, a lambda without captures, can reach it. It is therefore
    // set to 0 here, in case the test runs more than once in a process.
    waits = 0;
    void (*const savedHook)() = DragHook;
    DragHook = [] {
        // The count goes up just while savedBits is set, because && stops before ++waits
        // otherwise. Comparing with 2 takes one picture, however many waits follow.
        if ((**GetMenuHandle(kMenuEdit)).savedBits && ++waits == 2)
            testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "app-edit-menu");
    };
    app->Click(title.h, title.v);
    app->Click(item.h, item.v);
    app->RunUntilIdle();
    DragHook = savedHook;
    EXPECT_GE(waits, 2) << "the open menu was seen";
    EXPECT_EQ(Pitches(part, 0), Shifted(before, 1));
    EXPECT_EQ(GetUndoAction(doc), kUndoTransposeUp);
    EXPECT_EQ(OrvoHilitedTitle, kOrvoNoHilitedTitle);

    // The Windows menu toggles a palette and marks it.
    const bool open = IsFloatingWindowOpen(kFloatTransport);
    app->ChooseMenu(kMenuWindows, 3);
    EXPECT_NE(IsFloatingWindowOpen(kFloatTransport), open);
    // The mark is refreshed by UpdateMenus, so it is read after it: a palette that was closed is
    // now open and must be marked.
    UpdateMenus();
    uint8_t mark = 0;
    GetItemMark(GetMenuHandle(kMenuWindows), 3, &mark);
    EXPECT_EQ(mark != 0, !open);
}

// With '0' taken at start-up, the ten new windows use up '1' to '9' and the tenth gets -1, meaning
// no number.
TEST_F(AppTest, WindowNumbersRunOutAfterTen) {
    std::vector<Document*> made;
    for (int i = 0; i < 10; i++) {
        // The leading :: picks the program's own function rather than the test helper of the same
        // name, which takes a file name.
        Document* doc = ::NewScoreWindow();
        ASSERT_NE(doc, nullptr);
        ShowHide(Window(doc), true);
        made.push_back(doc);
    }
    EXPECT_EQ(made[8]->windowNumber, '9');
    EXPECT_EQ(made[9]->windowNumber, -1) << "the start-up window holds '0'";
    // In the text given to the Menu Manager, ( disables an item and / sets its command key. The
    // listed title must show spaces there instead.
    SetWTitle(Window(made[9]), "a(b/c");
    UpdateMenus();
    MenuHandle menu = GetMenuHandle(kMenuWindows);
    // The fixed items take up kWindowsFirstListed - 1 places. The eleven after them are the
    // start-up window and the ten made here.
    ASSERT_EQ(CountMItems(menu), kWindowsFirstListed - 1 + 11);
    for (int16_t n = 0; n < 11; n++) {
        Document* listed = ScoreDocumentOfWindow(GetListedWindow(n));
        ASSERT_NE(listed, nullptr);
        uint8_t key = 0;
        GetItemCmd(menu, static_cast<int16_t>(kWindowsFirstListed + n), &key);
        // The number doubles as the item's command key, and a window with -1 gets no key, which
        // reads back as 0.
        EXPECT_EQ(key, listed->windowNumber == -1 ? 0 : listed->windowNumber) << n;
        if (listed == made[9]) {
            char text[256];
            GetItem(menu, static_cast<int16_t>(kWindowsFirstListed + n), text);
            EXPECT_STREQ(text, "a b c");
        }
    }
    EXPECT_EQ(FindWindowByNumber('9'), Window(made[8]));
    // Choosing a listed window brings it to the front.
    app->ChooseMenu(kMenuWindows, static_cast<int16_t>(kWindowsFirstListed + 10));
    EXPECT_NE(Front(), made[9]);
    EXPECT_EQ(Front(), ScoreDocumentOfWindow(GetListedWindow(0)));
    for (Document* doc : made) CloseScoreWindow(doc);
}

int16_t gAnswers[4];
int gAsked;
// The answers are handed out in turn and gAsked counts the alerts. The remainder by 4 keeps the
// index inside gAnswers, and a test sets gAsked to 0 to begin again at the first answer.
int16_t ScriptedAlert(int16_t, int16_t, const char*) { return gAnswers[gAsked++ % 4]; }
void NoFlush() {}

TEST_F(AppTest, QuitStopsAtTheCancelledWindowAndTheOthersStayClosed) {
    Document* second = Front();
    ASSERT_NE(second, nullptr);
    Document* first = ::NewScoreWindow();
    ASSERT_NE(first, nullptr);
    ShowHide(Window(first), true);
    SetDocumentModified(first);
    SetDocumentModified(second);
    // Quitting asks about the front window first, so the script's first answer goes to this one.
    ASSERT_EQ(ScoreDocumentOfWindow(GetListedWindow(0)), first);
    testsupport::ScopedAlertRecorder restores;
    const AlertHooks hooks = {ScriptedAlert, NoFlush};
    SetAlertHooks(&hooks);
    gAnswers[0] = 2;  // don't save
    gAnswers[1] = 3;  // cancel
    gAsked = 0;
    EXPECT_FALSE(DoQuit());
    // The answer 2 closes the first window and 3 stops the quit at the second, so two questions
    // were asked.
    EXPECT_EQ(gAsked, 2);
    EXPECT_EQ(GetListedWindow(1), nullptr);
    EXPECT_EQ(Front(), second) << "the first window is closed, the cancelled one stays";

    gAnswers[0] = 2;
    // Without this the next question would read gAnswers[2], which is still 0, instead of the 2
    // just set. One window is left, so one answer is enough.
    gAsked = 0;
    EXPECT_TRUE(DoQuit());
    EXPECT_EQ(GetListedWindow(0), nullptr);
}

// Upper and lower case make no difference in either the folder or the name, but both must match.
TEST_F(AppTest, AnOpenDocumentIsKnownByFolderAndName) {
    Document* a = NewScoreWindow("chant.mus");
    SetDocumentFolderName(a, "C:\\SCORES\\A\\");
    EXPECT_TRUE(IsDocumentOpen("c:\\scores\\a\\", "CHANT.MUS"));
    EXPECT_FALSE(IsDocumentOpen("C:\\SCORES\\B\\", "chant.mus")) << "same name, other folder";
    EXPECT_FALSE(IsDocumentOpen("C:\\SCORES\\A\\", "autre.mus"));
}

TEST_F(AppTest, NewFromTheModelOpensACopyAndAMissingModelOpensNothing) {
    Document* startup = Front();
    app->ChooseMenu(kMenuFile, 1);
    Document* doc = Front();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc, startup);
    EXPECT_EQ((**doc->currentPart).staffCount, (**startup->currentPart).staffCount);
    // The new window starts unmodified and with its grid hidden.
    EXPECT_EQ(doc->gridShown, 0);
    EXPECT_EQ(doc->modified, 0);

    testsupport::ScopedAlertRecorder alerts;
    // The removal is asserted, since with the model still in place the next command would open a
    // window and the checks below would mean nothing.
    ASSERT_EQ(std::remove((app->Program() + "Models/TAVREL.MUS").c_str()), 0);
    app->ChooseMenu(kMenuFile, 1);
    EXPECT_EQ(Front(), doc) << "the failed window is gone";
    EXPECT_EQ(alerts.alerts().size(), 1u);
    // The start-up window and the first copy fill indexes 0 and 1, so an empty index 2 shows that
    // the failed attempt left no hidden window listed.
    EXPECT_EQ(ScoreDocumentOfWindow(GetListedWindow(2)), nullptr);
}

TEST_F(AppTest, EditCommandsWithoutAScoreWindowSaySo) {
    CloseStartupWindows();
    testsupport::ScopedAlertRecorder alerts;
    // ChooseMenu reaches the commands even though these menus are disabled without a score window,
    // so each command has to notice the missing window itself and raise its own alert.
    for (int16_t menu : {kMenuEdit, kMenuStaff, kMenuInstruments}) app->ChooseMenu(menu, 1);
    EXPECT_EQ(alerts.texts().size(), 3u);
    ASSERT_FALSE(alerts.alerts().empty());
    EXPECT_EQ(alerts.alerts()[0].text, "DoMenuEdition : Dialog NULL");
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

bool gSaveSucceeds;
// Takes the place of the file writer and runs inside SaveDocumentAs, so it can check that the name
// and the protection are put aside before writing starts. On success it sets a new name, as a
// writer that asked for one would.
bool FakeSave(Document* doc) {
    // The writer sees the emptied name, so it asks for one.
    EXPECT_STREQ(doc->fileName, "");
    EXPECT_EQ(doc->isProtected, 0);
    if (gSaveSucceeds) SetDocumentFileName(doc, "nouveau.mus");
    return gSaveSucceeds;
}

// SaveDocumentAs must put back the name and the protection when the writer returns false, and
// leave the document marked as modified. On success the new name stays and the mark is cleared.
TEST_F(AppTest, ACancelledSaveAsKeepsTheNameAndTheProtection) {
    Document* doc = NewScoreWindow("secret.mus");
    doc->isProtected = 1;
    SetDocumentModified(doc);
    gSaveSucceeds = false;
    EXPECT_FALSE(SaveDocumentAs(doc, FakeSave));
    EXPECT_STREQ(doc->fileName, "secret.mus");
    EXPECT_EQ(doc->isProtected, 1);
    EXPECT_EQ(doc->modified, 1);

    gSaveSucceeds = true;
    EXPECT_TRUE(SaveDocumentAs(doc, FakeSave));
    EXPECT_STREQ(doc->fileName, "nouveau.mus");
    EXPECT_EQ(doc->isProtected, 0) << "the copy is saved without the password";
    EXPECT_EQ(doc->modified, 0);
}

std::vector<std::string> gOpened;

TEST_F(AppTest, HelpOpensTheLanguagesFileWithItsProgram) {
    // The opener is replaced by one that notes the path and reports success, so the test starts no
    // outside program.
    host::SetDocumentOpener([](const std::string& path) {
        gOpened.push_back(path);
        return true;
    });
    gOpened.clear();
    testsupport::ScopedAlertRecorder alerts;
    app->ChooseMenu(kMenuApple, 2);
    EXPECT_TRUE(gOpened.empty());
    ASSERT_EQ(alerts.alerts().size(), 1u) << "no help file: said so";

    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the menu looks for it. The stream does not create folders, so Docs has to exist already.
    std::ofstream(app->Program() + "Docs/Francais.rtf") << "{\\rtf1}";
    alerts.clear();
    app->ChooseMenu(kMenuApple, 2);
    EXPECT_TRUE(alerts.alerts().empty());
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0], app->Program() + "Docs/Francais.rtf");
    // The recording opener is taken out again so that it does not stay in place for later tests.
    host::SetDocumentOpener(nullptr);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(AppTest, MenuTogglesAndEditsOnTheModelScore) {
    Document* doc = SelectStaffInFront(0);
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    const std::vector<int> before = Pitches(part, 0);
    app->ChooseMenu(kMenuEdit, kEditClearItem);
    EXPECT_NE(Pitches(part, 0), before);
    EXPECT_EQ(GetUndoAction(doc), kUndoClear);
    app->ChooseMenu(kMenuEdit, 1);
    EXPECT_EQ(Pitches(part, 0), before);

    struct Toggle {
        const char* what;
        int16_t menu, item;
        // Reads the setting itself, so that the menu's mark can be checked against it. The
        // fill-rest setting is in the global preferences, not in the document.
        bool (*state)(const Document* doc);
    } toggles[] = {
        {"tempo staff", kMenuStaff, 3, [](const Document* d) { return d->tempoShown != 0; }},
        {"ruler", kMenuDisplay, 2, [](const Document* d) { return d->rulerShown != 0; }},
        {"fill-rest entry", kMenuDisplay, 1, [](const Document*) { return gPreferences.fillRestMode != 0; }},
    };
    // Two rounds switch each setting over and back, which tests both directions and leaves the
    // global preference as it was found.
    for (const Toggle& t : toggles)
        for (int round = 0; round < 2; round++) {
            const bool was = t.state(doc);
            app->ChooseMenu(t.menu, t.item);
            EXPECT_NE(t.state(doc), was) << t.what;
            UpdateMenus();
            uint8_t mark = 0;
            GetItemMark(GetMenuHandle(t.menu), t.item, &mark);
            // The mark must follow the new state: a setting that was off is now on, so was is
            // false and a mark is expected.
            EXPECT_EQ(mark != 0, !was) << t.what;
        }
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// At the box's first step: its version text kept, clicks on the hidden item, then on OK.
bool gAboutSeen;
std::string gAboutVersion;
// The idle hook is called again and again while the box is open. The flag set on the first call
// keeps the clicks from being queued twice.
void ClickAboutItems() {
    if (gAboutSeen) return;
    gAboutSeen = true;
    DialogPtr dialog = reinterpret_cast<DialogPtr>(FrontWindow());
    char text[256];
    GetItemText(dialog, 2, text);
    gAboutVersion = text;
    GrafPtr saved;
    GetPort(&saved);
    // LocalToGlobal converts from the current port, and the item rectangles are in the dialog's
    // coordinates, so the dialog has to be the port during the loop. The former port is put back
    // afterwards.
    SetPort(dialog);
    // Item 3, the hidden one, comes first because item 1 is OK and closes the box. In the other
    // order the click on item 3 would find no dialog.
    for (int16_t n : {3, 1}) {
        int16_t type = 0;
        Handle h = nullptr;
        Rect r;
        GetDItem(dialog, n, &type, &h, &r);
        Point p = Centre(r);
        LocalToGlobal(&p);
        host::headless::PushMouseButton(p.h, p.v, 1, true);
        host::headless::PushMouseButton(p.h, p.v, 1, false);
    }
    SetPort(saved);
}

// The first round flips the debug flag and the second flips it back, so the flag ends as the test
// found it.
TEST_F(AppTest, TheAboutBoxShowsTheVersionAndItsHiddenItemSwitchesTheDebugLine) {
    const bool before = GetDebugStatusFlag();
    for (int round = 0; round < 2; round++) {
        // Cleared in each round, as the hook does nothing once the flag is set and the second box
        // would then get no clicks.
        gAboutSeen = false;
        gAboutVersion.clear();
        SetModalIdleHook(ClickAboutItems);
        app->ChooseMenu(kMenuApple, 1);
        SetModalIdleHook(nullptr);
        EXPECT_TRUE(gAboutSeen);
        EXPECT_EQ(GetDebugStatusFlag(), round == 0 ? !before : before) << round;
        // Nothing left in the queue means that both clicks were taken before the box went away.
        EXPECT_EQ(host::headless::PendingInput(), 0u) << "OK closed the box";
    }
    char version[256];
    ASSERT_TRUE(GetVersionText(version, sizeof version));
    EXPECT_EQ(gAboutVersion, version);
    EXPECT_FALSE(gAboutVersion.empty());
    EXPECT_NE(Front(), nullptr) << "the score window is in front again";
}

}  // namespace
}  // namespace apptest
