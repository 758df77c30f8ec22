// Texts and lyrics in the whole program, on the model score: the lyrics editor and the text tool's
// styled text editor driven with typed keys, what they leave on the staves, as drawn; the font
// menu with the installed families.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "RepeatMarks.h"
#include "bricvt.h"
#include "bridial.h"
#include "britext.h"
#include "britextEditor.h"
#include "floatwin.h"
#include "host/fonts/WinFonts.h"
#include "host/headless/headless.h"
#include "menucommands.h"
#include "palettes.h"
#include "scoda.h"
#include "score.h"
#include "scorewindow.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Golden.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/textedit/TextEdit.h"
#include "toolbox/windows/Windows.h"

namespace apptest {
namespace {

// Typed one character at a time while a modal loop runs, once nothing else is pending; an editor
// left open after the script is cancelled rather than left to hang the test.
std::string gKeys;
size_t gAt = 0;
int gIdle = 0;
bool gDialogSeen = false;

void TypeScript() {
    EventRecord e;
    constexpr EventMask kInput = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
    if (host::headless::PendingInput() > 0 || EventAvail(kInput, &e)) return;
    WindowPtr front = FrontWindow();
    gDialogSeen = gDialogSeen || (front && reinterpret_cast<WindowPeek>(front)->windowKind == dialogKind);
    if (gAt < gKeys.size()) host::headless::PushCharacter(static_cast<uint8_t>(gKeys[gAt++]));
    else if (++gIdle > 200) host::headless::PushCharacter(27);
}

void Script(const std::string& keys) {
    gKeys = keys;
    gAt = 0;
    gIdle = 0;
    gDialogSeen = false;
    SetModalIdleHook(TypeScript);
}

std::vector<std::string> Texts(PorteeHandle staff) {
    std::vector<std::string> out;
    for (int16_t n = 0; n < (**staff).textCount; n++) {
        TextObject h;
        const char* text = GetTextObject(staff, n, &h);
        out.push_back(std::string(text ? text : "?") + "@" + std::to_string(h.start));
    }
    return out;
}

class TextsAppTest : public AppTest {
protected:
    void TearDown() override {
        SetModalIdleHook(nullptr);
        SetToolMode(kToolModeNoteEntry);
        SetInsertionFlags(0);
        AppTest::TearDown();
    }
    Document* Front() { return ScoreDocumentOfWindow(FrontNonFloatingWindow()); }
};

TEST_F(TextsAppTest, LyricsAndATextAreTypedIntoTheEditorAndDrawnOnTheStaves) {
    Document* doc = Front();
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    // Enter (character 3) is the editor's OK; Return would start a new line.
    Script("Do*re*mi/fa*/sol\x03");
    app->ChooseMenu(kMenuScore, 4);
    EXPECT_TRUE(gDialogSeen);
    PorteeHandle lyrics = nullptr;
    for (int16_t i = 0; i < (**part).staffCount && !lyrics; i++)
        if ((**(**part).staves[i]).kind == kPorteeText) lyrics = (**part).staves[i];
    ASSERT_NE(lyrics, nullptr);
    EXPECT_EQ(Texts(lyrics), (std::vector<std::string>{"Do@0", "re@128", "mi@256", "fa@384", "sol@768"}));
    EXPECT_EQ(BuildLyricsEditText(lyrics, nullptr), "Do*re*mi/fa/sol");

    // With the first two measures repeated the score plays five; eight groups are refused, the
    // editor opens again on them, and its Cancel leaves the lyrics as they were.
    {
        testsupport::ScopedAlertRecorder alerts;
        const int16_t used = (**part).usedMeasures;
        textstest::RepeatFirstTwoMeasures(part);
        Script("1/2/3/4/5/6\x03\x1b");
        app->ChooseMenu(kMenuScore, 4);
        EXPECT_EQ(alerts.alerts().size(), 1u);
        EXPECT_EQ(gAt, 13u) << "the editor reopened for the Escape";
        textstest::SetRepeatMarks(part, {});
        (**part).usedMeasures = used;
        EXPECT_EQ(BuildLyricsEditText(lyrics, nullptr), "Do*re*mi/fa/sol");
    }

    // The text tool on the first staff: a click opens the editor on a new object there.
    app->RunUntilIdle();
    PorteeHandle first = (**part).staves[0];
    const int16_t before = (**first).textCount;
    SetToolMode(kToolModeNoteEntry);
    SetInsertionFlags(kInsertText);
    const Rect content = OrvoWindowContentRect(reinterpret_cast<WindowPtr>(doc));
    const Rect area = (**first).area;
    const int16_t h = static_cast<int16_t>(content.left + TimeToWindowX(doc, 384 * 2));
    const int16_t v = static_cast<int16_t>(content.top + area.top + 8);
    Script("Dolce\x03");
    app->Click(h, v);
    app->RunUntilIdle();
    ASSERT_EQ((**first).textCount, before + 1);
    TextObject header;
    EXPECT_STREQ(GetTextObject(first, before, &header), "Dolce");
    EXPECT_EQ(header.selected, 1);
    EXPECT_GT(header.end, header.start);
    EXPECT_TRUE(doc->modified);

    // An empty text for a new object leaves nothing behind.
    Script("\x03");
    app->Click(static_cast<int16_t>(h + 150), v);
    app->RunUntilIdle();
    EXPECT_EQ((**first).textCount, before + 1);
    SetInsertionFlags(0);
    InvalContent(doc);
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "texts-lyrics-and-text");

    // Copied and pasted as objects through the Edit menu: the copy lands where the first stands.
    (**part).selectionMode = 0;
    app->ChooseMenu(kMenuEdit, 4);
    app->ChooseMenu(kMenuEdit, 5);
    app->RunUntilIdle();
    ASSERT_EQ((**first).textCount, before + 2);
    TextObject copy;
    EXPECT_STREQ(GetTextObject(first, static_cast<int16_t>(before + 1), &copy), "Dolce");
    EXPECT_NEAR(copy.start, header.start, 4);
    EXPECT_EQ(copy.top, header.top);

    // Dragged with the text tool down to the bass staff, it leaves the first staff.
    SetInsertionFlags(kInsertText);
    Rect r;
    GetTextRect(doc, first, before, &r);
    const PorteeHandle bass = (**part).staves[1];
    const int16_t bassTexts = (**bass).textCount;
    const Point from = {static_cast<int16_t>(content.top + (r.top + r.bottom) / 2), static_cast<int16_t>(content.left + r.left + 4)};
    const int16_t dy = static_cast<int16_t>((**bass).area.top - (**first).area.top);
    app->Drag({from, Point{static_cast<int16_t>(from.v + dy / 2), from.h}, Point{static_cast<int16_t>(from.v + dy), from.h}});
    app->RunUntilIdle();
    EXPECT_EQ((**first).textCount, before + 1);
    ASSERT_EQ((**bass).textCount, bassTexts + 1);
    TextObject moved;
    EXPECT_STREQ(GetTextObject(bass, bassTexts, &moved), "Dolce");
    EXPECT_EQ(moved.top, header.top);
    EXPECT_NEAR(moved.start, header.start, 4);

    // The eraser takes it away, and undo brings it back. The button stays down while the hit
    // object flashes, as the virtual clock does not run by itself.
    SetInsertionFlags(0);
    SetToolMode(kToolModeEraser);
    GetTextRect(doc, bass, bassTexts, &r);
    const Point on = {static_cast<int16_t>(content.top + r.top + 4), static_cast<int16_t>(content.left + r.left + 4)};
    app->Drag({on, on});
    app->RunUntilIdle();
    EXPECT_EQ((**bass).textCount, bassTexts);
    app->Key('z', cmdKey);
    app->RunUntilIdle();
    EXPECT_EQ((**(**doc->currentPart).staves[1]).textCount, bassTexts + 1);
}

TEST_F(TextsAppTest, AStyleChoiceReachesTheWholeTextOfAnObjectAndOnlyTheSelectionOfLyrics) {
    for (bool lyrics : {false, true}) {
        Rect r = {0, 0, 100, 300};
        TEHandle record = TEStylNew(&r, &r);
        ASSERT_NE(record, nullptr);
        TESetText("piano forte", 11, record);
        TESetSelect(6, 11, record);
        TETextStyle bold{3, 1, 12, RGBColor{}};
        ApplyStyleChoice(record, doFace, bold, lyrics);
        EXPECT_EQ(StyleOfRecord(record, 7).face, 1) << lyrics;
        EXPECT_EQ(StyleOfRecord(record, 0).face, lyrics ? 0 : 1) << lyrics;
        EXPECT_EQ((**record).selStart, 6);
        EXPECT_EQ((**record).selEnd, 11);
        TEDispose(record);
    }
}

TEST_F(TextsAppTest, TheEditorKeepsWithinTheLengthAndCancelKeepsTheStyle) {
    const std::string longText(250, 'a');
    TextStyle style = DefaultTextStyle();
    Script("b\x03");
    Ptr edited = EditStyledText(longText.c_str(), &style, 200);
    ASSERT_NE(edited, nullptr);
    // The typed character replaced the text, selected as the editor opened.
    EXPECT_STREQ(edited, "b");
    DisposePtr(edited);
    Script("\x1b");
    EXPECT_EQ(EditStyledText("forte", &style, 200), nullptr);
    Script("\x03");
    edited = EditStyledText(longText.c_str(), &style, 200);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(std::strlen(edited), 199u);
    DisposePtr(edited);

    TextStyle chosen{22, 2, 0, 14, 0, 0, 0};
    Script("\x1b");
    EXPECT_FALSE(DoFontChooser("Titre", "", &chosen));
    EXPECT_EQ(chosen.font, 22);
    EXPECT_EQ(chosen.size, 14);
    EXPECT_EQ(chosen.face, 2);
    Script("\x03");
    EXPECT_TRUE(DoFontChooser("Titre", "Exemple", &chosen));
    EXPECT_EQ(chosen.size, 14);
}

TEST_F(TextsAppTest, TheFontMenuListsTheInstalledFamilies) {
    MenuHandle menu = NewFontMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    std::vector<uint8_t> prefixes;
    for (int16_t i = 1; i <= CountMItems(menu); i++) {
        char text[256];
        GetItem(menu, i, text);
        items.push_back(text);
        MenuItem* item = OrvoFindMenuItem(menu, i);
        prefixes.push_back(item ? item->prefixChar : 0);
    }
    const std::vector<host::fonts::FaceEntry> faces = host::fonts::ListFaces();
    ASSERT_FALSE(faces.empty());
    size_t systemFaces = 0;
    for (size_t i = 0; i < items.size(); i++) systemFaces += prefixes[i] == 14;
    EXPECT_GE(systemFaces, 1u);
    for (const host::fonts::FaceEntry& f : faces) {
        auto at = std::find(items.begin(), items.end(), f.name);
        ASSERT_NE(at, items.end()) << f.name;
    }
    // A chosen name comes back to its number and the number to the name.
    int16_t number = 0;
    GetFNum(faces.front().name.c_str(), &number);
    EXPECT_NE(number, 0);
    char name[256];
    GetFontName(number, name);
    EXPECT_EQ(std::string(name), faces.front().name);
    DisposeMenu(menu);
}

}  // namespace
}  // namespace apptest
