// The instrument editor and the output assignment in the whole program, on the model score: the
// editor opened from the staff's pop-up menu and the assignment from the Instruments menu, driven
// by scripted keys and clicks, Cancel losing nothing, numbers out of range refused, OK undone.
#include <cstring>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DialogScript.h"
#include "briioelt.h"
#include "digitaldrv.h"
#include "docfiles.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "host/macroman.h"
#include "menucommands.h"
#include "OpenFileScript.h"
#include "scorefile.h"
#include "metronomedialog.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "score.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "sinstrum.h"
#include "sselinst.h"
#include "tests/support/HandleData.h"
#include "transport.h"
#include "undo.h"

namespace apptest {
namespace {

using Step = DialogStep;
const Step kOk = KeysStep("\r");
const Step kCancel = KeysStep("\x1b");

// The fields a test compares: everything the editor may change, the samples aside.
struct Fields {
    std::string name;
    int16_t channel, transpose, velocityOffset, velocityScale, program, bank, drumNote;
    int32_t soundId;
    uint8_t outputKind, drum;
    bool operator==(const Fields&) const = default;
};
Fields FieldsOf(const Instrument* in) {
    return {std::string(in->name, strnlen(in->name, sizeof in->name)), in->channel, in->transpose, in->velocityOffset,
            in->velocityScale, in->program, in->bank, in->drumNote, in->soundId, in->outputKind, in->drum};
}

class InstrumentDialogsTest : public AppTest {
protected:
    explicit InstrumentDialogsTest(int16_t language = 0) : language_(language) {}
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, language_);
        ASSERT_TRUE(app->Start());
        doc = GetFrontScoreDocument();
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
        TheDialogScript().Start({});
        SetModalIdleHook(PlayDialogScript);
        gPreferences.headerIcons = 1;
        // The first staff on a melodic instrument of the standard lists, MIDI port 1.
        Instrument* in = Edited();
        ASSERT_NE(in, nullptr);
        in->soundIdFlag = 1;
        in->outputKind = kOutputMidi1;
        in->drum = 0;
        in->program = 40;
        in->bank = 0;
        in->channel = 2;
        ComputeInstrumentSoundId(in);
        SetInstrumentName(part, (**Staff()).instrument, "Violon");
        ClearUndo(doc);
        doc->modified = 0;
    }
    void TearDown() override {
        SetModalIdleHook(PlaybackIdle);
        AppTest::TearDown();
    }
    template <typename F>
    void Run(std::vector<Step> script, F&& start) {
        TheDialogScript().Start(std::move(script));
        start();
        app->RunUntilIdle();
        EXPECT_TRUE(TheDialogScript().Spent()) << "script steps left";
    }
    // Item 6 of the first staff's pop-up menu: the instrument editor.
    void OpenEditor() {
        Rect area;
        ASSERT_TRUE(GetPorteeRect(doc, 0, &area));
        GrafPtr saved;
        GetPort(&saved);
        SetPort(Window(doc));
        Point press = {static_cast<int16_t>(area.top + 3), static_cast<int16_t>(doc->viewRect.left + 2)};
        Point row = {static_cast<int16_t>(area.top + 5 * kDrawnPopupRow + kDrawnPopupRow / 2),
                     static_cast<int16_t>(doc->viewRect.left + 60)};
        LocalToGlobal(&press);
        LocalToGlobal(&row);
        SetPort(saved);
        app->Drag({press, row});
    }
    void OpenAssignment() { app->ChooseMenu(kMenuInstruments, 3); }
    void Undo() {
        app->ChooseMenu(kMenuEdit, 1);
        app->RunUntilIdle();
    }
    PorteeHandle Staff() const { return (**part).staves[0]; }
    Instrument* Edited() const { return GetAllocatedInstrument(part, (**Staff()).instrument); }
    std::vector<uint8_t> Kinds() const {
        std::vector<uint8_t> kinds;
        for (int16_t n = 0; n < (**part).instrumentCapacity; n++)
            if (const Instrument* in = GetAllocatedInstrument(part, n)) kinds.push_back(in->outputKind);
        return kinds;
    }

    Document* doc = nullptr;
    PartHandle part = nullptr;

private:
    int16_t language_;
};

class InstrumentDialogsEnglishTest : public InstrumentDialogsTest {
protected:
    InstrumentDialogsEnglishTest() : InstrumentDialogsTest(1) {}
};

// The name is selected when the editor opens; Tab goes on to the channel, the velocity offset and
// scale and the transposition.
TEST_F(InstrumentDialogsTest, TheEditorChangesTheInstrumentOnlyOnOkAndTheChangeIsUndone) {
    const Fields before = FieldsOf(Edited());
    Run({GoldenStep("instrument-editor-2000-fr"), KeysStep("Flute\t5\t-3\t100\t12"), kCancel}, [&] { OpenEditor(); });
    EXPECT_EQ(FieldsOf(Edited()), before);
    EXPECT_FALSE(doc->modified);
    EXPECT_LT(GetUndoAction(doc), 2);

    Run({KeysStep("Flute\t5\t-3\t100\t12"), kOk}, [&] { OpenEditor(); });
    Fields after = before;
    after.name = "Flute";
    after.channel = 4;
    after.velocityOffset = -3;
    after.velocityScale = 100;
    after.transpose = 12;
    EXPECT_EQ(FieldsOf(Edited()), after);
    EXPECT_TRUE(doc->modified);
    Undo();
    EXPECT_EQ(FieldsOf(Edited()), before);
}

TEST_F(InstrumentDialogsTest, NumbersOutOfRangeKeepTheEditorOpenOnTheirField) {
    struct Case {
        const char* name;
        const char* keys;  // from the name field: the wrong number, OK, then a right one typed over it
        int16_t Fields::*field;
        int16_t value;
    };
    const Case cases[] = {
        {"channel 17", "\t17\r9", &Fields::channel, 8},
        {"channel 0", "\t0\r16", &Fields::channel, 15},
        {"channel not a number", "\tx\r1", &Fields::channel, 0},
        {"velocity offset", "\t\t200\r-127", &Fields::velocityOffset, -127},
        {"velocity scale", "\t\t\t-1\r255", &Fields::velocityScale, 255},
        {"transposition", "\t\t\t\t128\r-127", &Fields::transpose, -127},
    };
    for (const Case& c : cases) {
        Run({KeysStep(c.keys), kOk}, [&] { OpenEditor(); });
        EXPECT_EQ(FieldsOf(Edited()).*c.field, c.value) << c.name;
    }
}

// Family 4 (programs 24-31) in the family list: program 24 in bank 0 before any sound is chosen.
TEST_F(InstrumentDialogsTest, AFamilyChosenInTheListGivesItsFirstProgram) {
    Edited()->bank = 2;
    Run({ClickAtStep(29, 40, 41), kOk}, [&] { OpenEditor(); });
    EXPECT_EQ(Edited()->program, 24);
    EXPECT_EQ(Edited()->bank, 0);
    EXPECT_EQ(Edited()->soundId, 2400);
}

TEST_F(InstrumentDialogsEnglishTest, TheMidiNumbersDialogReadsProgramBankAndDrumNote) {
    Edited()->soundIdFlag = 0;
    // Name, channel, offset, scale, transposition, then the program and the bank.
    Run({GoldenStep("instrument-editor-2001-us"), KeysStep("\t\t\t\t\t72\t3"), kOk}, [&] { OpenEditor(); });
    EXPECT_EQ(Edited()->program, 72);
    EXPECT_EQ(Edited()->bank, 3);
    EXPECT_EQ(Edited()->soundId, 7230);
    Run({KeysStep("\t\t\t\t\t\t10\r2"), kOk}, [&] { OpenEditor(); });
    EXPECT_EQ(Edited()->bank, 2);
}

// Every instrument to MIDI 2, the second row of the outputs.
TEST_F(InstrumentDialogsTest, TheAssignmentGivesTheSelectedInstrumentsAnOutputOnlyOnOk) {
    const int16_t piano = NewInstrument(part);
    ASSERT_GE(piano, 0);
    SetInstrumentName(part, piano, "Piano");
    SetInstrumentOutput(part, piano, kOutputMidi3);
    const std::vector<uint8_t> before = Kinds();
    ASSERT_FALSE(before.empty());
    const std::vector<Step> choose = {ClickStep(6), ClickAtStep(5, 20, 29)};
    std::vector<Step> script = choose;
    script.push_back(kCancel);
    Run(script, [&] { OpenAssignment(); });
    EXPECT_EQ(Kinds(), before);
    EXPECT_FALSE(doc->modified);

    script = choose;
    script.push_back(GoldenStep("output-assignment-1031-fr"));
    script.push_back(kOk);
    Run(script, [&] { OpenAssignment(); });
    EXPECT_EQ(Kinds(), std::vector<uint8_t>(before.size(), kOutputMidi2));
    EXPECT_TRUE(doc->modified);
    Undo();
    EXPECT_EQ(Kinds(), before);
}

// The note-ons of pitch on channel (0-15) the sink heard.
int NoteOns(int channel, int pitch) {
    int n = 0;
    for (const auto& r : host::headless::MidiLog())
        if (r.kind == host::headless::MidiRecord::kShort && r.bytes.size() == 3 && r.bytes[0] == (0x90 | channel) &&
            r.bytes[1] == pitch && r.bytes[2] > 0)
            n++;
    return n;
}

// Listening plays the copy as it stands; Cancel afterwards leaves the instrument, its samples too,
// as it was, whether the score was at rest or playing (when the copy stood in for it a moment).
TEST_F(InstrumentDialogsTest, ListeningPlaysTheCopyAndCancelStillKeepsTheInstrument) {
    Edited()->rawSamples[0] = testsupport::BytesOf("former sample");
    const Fields before = FieldsOf(Edited());
    host::headless::ClearMidiLog();
    // Channel 7, transposed an octave up: the test note 48 sounds as 60 there.
    Run({KeysStep("\t7\t\t\t12"), ClickStep(3), kCancel}, [&] { EditStaffInstrument(doc, Staff(), true); });
    EXPECT_EQ(NoteOns(6, 60), 1);
    EXPECT_EQ(FieldsOf(Edited()), before);
    EXPECT_EQ(testsupport::BytesIn(Edited()->rawSamples[0]), "former sample");

    ASSERT_TRUE(TogglePlayback(doc));
    Run({KeysStep("\t7\t\t\t12"), ClickStep(3), kCancel}, [&] { EditStaffInstrument(doc, Staff(), true); });
    StopPlayback();
    EXPECT_EQ(FieldsOf(Edited()), before);
    EXPECT_EQ(testsupport::BytesIn(Edited()->rawSamples[0]), "former sample");
    EXPECT_FALSE(doc->modified);
}

// Item 4 of the staves list edits the instrument of the row chosen; item 6 assigns the outputs.
TEST_F(InstrumentDialogsTest, TheStavesListOpensTheEditorAndTheAssignment) {
    Run({ClickAtStep(2, 20, 8), ClickStep(4), KeysStep("Alto"), kOk, ClickStep(6), ClickStep(6), ClickAtStep(5, 20, 8),
         kOk, kOk},
        [&] { app->ChooseMenu(kMenuInstruments, 1); });
    EXPECT_STREQ(GetInstrumentName(part, (**Staff()).instrument), "Alto");
    EXPECT_EQ(Kinds(), std::vector<uint8_t>(Kinds().size(), kOutputDigital));
    EXPECT_TRUE(doc->modified);
}

// The instrument pop-up names each instrument as it is, and offers delete only with two or more.
TEST_F(InstrumentDialogsTest, TheInstrumentMenuOffersDeleteOnlyWithTwoInstruments) {
    struct Case {
        const char* second;  // the name of a second instrument; null for none
        std::vector<std::string> items;
        bool deleteEnabled;
    };
    const Case cases[] = {
        {nullptr, {"Violon", "-", "Nouvel instrument…", "Supprimer l'instrument", "Importer d'une partition…"}, false},
        {"", {"Violon", "???", "-", "Nouvel instrument…", "Supprimer l'instrument", "Importer d'une partition…"}, true},
        {"(Alto;/B", {"Violon", " Alto  B", "-", "Nouvel instrument…", "Supprimer l'instrument", "Importer d'une partition…"},
         true},
    };
    for (const Case& c : cases) {
        int16_t second = -1;
        if (c.second) {
            second = NewInstrument(part);
            ASSERT_GE(second, 0);
            SetInstrumentName(part, second, c.second);
        }
        std::vector<int16_t> slots;
        MenuHandle menu = NewInstrumentMenu(part, (**Staff()).instrument, &slots);
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> items;
        for (int16_t i = 1; i <= CountMItems(menu); i++) {
            char text[256];
            GetItem(menu, i, text);
            items.push_back(host::MacRomanToUtf8(text));
        }
        EXPECT_EQ(items, c.items) << (c.second ? c.second : "one");
        const int16_t deleteItem = static_cast<int16_t>(slots.size() + 3);
        EXPECT_EQ(((**menu).enableFlags >> deleteItem) & 1, c.deleteEnabled ? 1u : 0u) << (c.second ? c.second : "one");
        uint8_t mark = 0;
        GetItemMark(menu, 1, &mark);
        EXPECT_NE(mark, 0);
        DisposeMenu(menu);
        if (second >= 0) DeleteInstrument(part, second);
    }
}

// The metronome's Instrument button edits the bell's instrument on a staff that goes again.
int16_t CountScoreWindows() {
    int16_t n = 0;
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontNonFloatingWindow()); w; w = w->nextWindow)
        n += ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w)) != nullptr;
    return n;
}

// The instruments of another score come in: a name the score lacks as a new instrument, a name it
// has replaced when the user says so; Cancel at the question brings nothing more.
TEST_F(InstrumentDialogsTest, InstrumentsOfAnotherScoreComeIn) {
    // The other score: this one with its violin on program 50 and an organ besides.
    Edited()->program = 50;
    const int16_t organ = NewInstrument(part);
    ASSERT_GE(organ, 0);
    SetInstrumentName(part, organ, "Orgue");
    GetAllocatedInstrument(part, organ)->program = 19;
    ASSERT_TRUE(OpenDataFile("AUTRE.MUS", "wb"));
    ASSERT_TRUE(WriteScoreFile(doc, false));
    ASSERT_TRUE(CloseDataFile());
    DeleteInstrument(part, organ);
    Edited()->program = 40;
    auto import = [&](std::vector<Step> answers) {
        static constexpr AlertHooks kHooks = {ScriptedAlert, nullptr};
        SetAlertHooks(&kHooks);
        TheDialogScript().Start(std::move(answers));
        openscript::gWanted = "AUTRE.MUS";
        openscript::gSteps = 0;
        openscript::gTyped = false;
        OrvoSetSFExtraFilter(openscript::Choose);
        const bool done = ImportInstrumentsFromScore(part);
        OrvoSetSFExtraFilter(nullptr);
        OrvoResetStandardFile();
        SetAlertHooks(nullptr);
        EXPECT_TRUE(TheDialogScript().Spent()) << "script steps left";
        return done;
    };
    const int16_t windows = CountScoreWindows();
    EXPECT_FALSE(import({ClickStep(1)}));  // Cancel at the violin's question
    EXPECT_EQ(Edited()->program, 40);
    EXPECT_TRUE(import({ClickStep(2)}));  // Replace
    EXPECT_EQ(Edited()->program, 50);
    const int16_t brought = FindInstrumentByName(part, "Orgue", -1);
    ASSERT_GE(brought, 0);
    EXPECT_EQ(GetAllocatedInstrument(part, brought)->program, 19);
    EXPECT_EQ(CountScoreWindows(), windows);  // the hidden window is gone
}

TEST_F(InstrumentDialogsTest, TheMetronomeEditsItsInstrumentOnAStaffOfItsOwn) {
    Part& p = **part;
    p.bellInstrument = (**Staff()).instrument;
    const int16_t staves = p.staffCount;
    Run({ClickStep(5), KeysStep("Cloche"), kOk, kOk}, [&] { DoMetronomeDialog(doc); });
    EXPECT_EQ((**part).staffCount, staves);
    EXPECT_STREQ(GetInstrumentName(part, (**part).bellInstrument), "Cloche");
}

}  // namespace
}  // namespace apptest
