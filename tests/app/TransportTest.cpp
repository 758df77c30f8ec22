// The transport palette, the button bar and the repeat-marks dialog on the program started headless
// on the model score: playback heard through the MIDI sink on the virtual clock, the buttons'
// enabling and commands, and the repeat marks edited by scripted input and undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bridial.h"
#include "editops.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "menucommands.h"
#include "palettes.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "scoda.h"
#include "score.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "tests/app/AppFixture.h"
#include "toolbox/scrap/Scrap.h"
#include "transport.h"
#include "undo.h"

namespace apptest {
namespace {

// The global centre of an item of a window or dialog.
Point ItemCentreOf(DialogPtr dialog, int16_t item) {
    Rect r{};
    GetItemRect(dialog, item, &r);
    const Rect content = OrvoWindowContentRect(dialog);
    return Point{static_cast<int16_t>(content.top + (r.top + r.bottom) / 2),
                 static_cast<int16_t>(content.left + (r.left + r.right) / 2)};
}

DialogPtr Floating(int16_t id) {
    FloatingWindow* f = FindFloatingWindow(id);
    return f && f->isOpen ? reinterpret_cast<DialogPtr>(&f->dialog) : nullptr;
}

int CountNoteOns() {
    int n = 0;
    for (const auto& r : host::headless::MidiLog())
        if (r.kind == host::headless::MidiRecord::kShort && r.bytes.size() == 3 && (r.bytes[0] & 0xF0) == 0x90 &&
            r.bytes[2] > 0)
            ++n;
    return n;
}

class TransportTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        gPreferences.pageFollow = 0;
        OpenFloatingWindow(kFloatTransport);
        OpenFloatingWindow(kFloatButtonBar);
        app->RunUntilIdle();
        doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
    }
    void TearDown() override {
        StopPlayback();
        AppTest::TearDown();
    }
    void ClickItem(int16_t id, int16_t item) {
        DialogPtr dialog = Floating(id);
        ASSERT_NE(dialog, nullptr) << id;
        const Point p = ItemCentreOf(dialog, item);
        app->Click(p.h, p.v);
        app->RunUntilIdle();
    }
    // The score's length as heard, in virtual ticks.
    uint32_t ScoreTicks() const {
        const int64_t ticks = int64_t{(**part).usedMeasures} * (**part).measureLength;  // score ticks
        return static_cast<uint32_t>(ticks * 60 * 60 / (96 * int64_t{(**part).tempo}));
    }
    Document* doc = nullptr;
    PartHandle part = nullptr;
};

TEST_F(TransportTest, PlayIsHeardAndTheMeasureMovesOnTheVirtualTimer) {
    const Point play = ItemCentreOf(Floating(kFloatTransport), kTransportPlayItem);
    app->MoveMouse(play.h, play.v);
    app->RunUntilIdle();
    EXPECT_TRUE(IsMouseInPlayButton());
    app->MoveMouse(static_cast<int16_t>(play.h + 40), play.v);
    app->RunUntilIdle();
    EXPECT_FALSE(IsMouseInPlayButton());
    host::headless::ClearMidiLog();
    ClickItem(kFloatTransport, kTransportPlayItem);
    EXPECT_EQ(GetPlayState(), kPlayStatePlaying);
    EXPECT_TRUE(IsPlaybackRunning());
    EXPECT_EQ(GetPlayingDocument(), doc);
    EXPECT_EQ(GetAudibleMeasure(), 0);
    const int16_t m1 = static_cast<int16_t>(std::min<int32_t>(2, (**part).usedMeasures - 1));
    // Into measure m1, as the 4/4 measures at the part's tempo last.
    app->AdvanceTicks(static_cast<uint32_t>(ScoreTicks() / (**part).usedMeasures * m1 + 30));
    app->RunUntilIdle();
    EXPECT_EQ(GetAudibleMeasure(), m1);
    EXPECT_GT(CountNoteOns(), 0);
    // The stop icon and the read-out of the measure heard; the bar with its buttons for a score.
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "transport-playing-fr");
    // Every message went out no earlier than the press.
    for (const auto& r : host::headless::MidiLog()) EXPECT_GE(r.millis, host::headless::MidiLog().front().millis);

    // A second press stops; nothing more is heard.
    ClickItem(kFloatTransport, kTransportPlayItem);
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    const int heard = CountNoteOns();
    app->AdvanceTicks(120);
    app->RunUntilIdle();
    EXPECT_EQ(CountNoteOns(), heard);
}

// The measures the page-follow loop framed, through the score window's own drawing.
std::vector<int16_t> gFramed;
void (*gFrameMeasure)(Document*, int16_t) = nullptr;
void RecordFrame(Document* doc, int16_t measure) {
    gFramed.push_back(measure);
    gFrameMeasure(doc, measure);
}

TEST_F(TransportTest, PageFollowFramesTheMeasureHeardUntilAClick) {
    gPreferences.pageFollow = 1;
    PlaybackWindowHooks hooks = GetPlaybackWindowHooks();
    gFrameMeasure = hooks.toggleMeasureCursor;
    hooks.toggleMeasureCursor = RecordFrame;
    SetPlaybackWindowHooks(&hooks);
    gFramed.clear();
    // The button held down on the desktop two measures into the score ends the loop; playback
    // goes on.
    const uint64_t at =
        host::headless::MonotonicNanos() / 1000000 + ScoreTicks() / (**part).usedMeasures * 2 * 1000 / 60 + 300;
    const Point play = ItemCentreOf(Floating(kFloatTransport), kTransportPlayItem);
    app->Click(play.h, play.v);
    host::headless::PushMouseButton(600, 200, 1, true, at);
    host::headless::PushMouseButton(600, 200, 1, false, at + 300);
    app->RunUntilIdle();
    hooks.toggleMeasureCursor = gFrameMeasure;
    SetPlaybackWindowHooks(&hooks);
    gPreferences.pageFollow = 0;
    EXPECT_TRUE(IsPlaybackRunning());
    EXPECT_EQ(GetAudibleMeasure(), 2);
    ASSERT_FALSE(gFramed.empty());
    // Each frame drawn is erased again, and the measures follow the music.
    EXPECT_EQ(gFramed.size() % 2, 0u);
    EXPECT_EQ(gFramed.front(), 0);
    EXPECT_TRUE(std::is_sorted(gFramed.begin(), gFramed.end()));
    EXPECT_EQ(gFramed.back(), 2);
}

TEST_F(TransportTest, LoopAndTheEndOfTheScore) {
    struct Case {
        const char* name;
        bool loop;
        bool idleAtEnd;  // the event loop runs once the end is reached
        int16_t stateAfterEnd;
    };
    const Case cases[] = {
        {"without the loop the end stops", false, true, kPlayStateStopped},
        {"the loop plays on", true, true, kPlayStatePlaying},
    };
    for (const Case& c : cases) {
        (**part).loop = 0;
        if (c.loop) ClickItem(kFloatTransport, kTransportLoopItem);
        EXPECT_EQ((**part).loop, c.loop ? 1 : 0) << c.name;
        ClickItem(kFloatTransport, kTransportPlayItem);
        ASSERT_TRUE(IsPlaybackRunning()) << c.name;
        app->AdvanceTicks(ScoreTicks() + 60);
        app->RunUntilIdle();
        EXPECT_EQ(GetPlayState(), c.stateAfterEnd) << c.name;
        StopPlayback();
        if (c.loop) ClickItem(kFloatTransport, kTransportLoopItem);
        EXPECT_EQ((**part).loop, 0) << c.name;
    }

    // Reached but not yet stopped by the event loop, the end does not make Play (the button or the
    // space bar) a stop: it starts the score again from its beginning.
    ClickItem(kFloatTransport, kTransportPlayItem);
    app->AdvanceTicks(ScoreTicks() + 60);
    ASSERT_TRUE(IsPlaybackEnded());
    EXPECT_FALSE(IsPlaybackRunning());
    EXPECT_TRUE(TogglePlayback(doc));
    EXPECT_TRUE(IsPlaybackRunning());
    EXPECT_EQ(GetAudibleMeasure(), 0);
    // While it plays, the space bar stops it.
    app->Key(' ');
    app->RunUntilIdle();
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
}

TEST_F(TransportTest, PlayModesCycleByTheNumberOfParts) {
    struct Case {
        int16_t mode, parts, next;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, 0}, {0, 2, 1}, {1, 2, 2}, {2, 2, 0}, {2, 1, 0}, {7, 3, 0}};
    for (const Case& c : cases) EXPECT_EQ(NextPlayMode(c.mode, c.parts), c.next) << c.mode << " " << c.parts;

    ASSERT_EQ(doc->partCount, 1);
    std::vector<int> seen;
    for (int i = 0; i < 3; i++) {
        ClickItem(kFloatTransport, kTransportModeItem);
        seen.push_back((**part).playMode);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
    // The mode changed while playing restarts in it.
    ClickItem(kFloatTransport, kTransportPlayItem);
    ClickItem(kFloatTransport, kTransportModeItem);
    EXPECT_TRUE(IsPlaybackRunning());
    EXPECT_EQ(GetSequencerPlayMode(), kPlayModeScore);
}

TEST_F(TransportTest, ButtonBarEnablesByScoreSelectionAndScrap) {
    auto enabled = [] {
        std::string s;
        for (int16_t item = kBarFirstItem; item <= kBarLastItem; item++) s += IsBarButtonEnabled(item) ? '1' : '0';
        return s;
    };
    ZeroScrap();
    UpdateFloatingWindows();
    app->RunUntilIdle();
    EXPECT_EQ(GetButtonBarDocument(), doc);
    //                 2    7    12   17   22
    EXPECT_EQ(enabled(), "111111000000000000011");
    const char text[] = "texte";
    PutScrap(sizeof text, FourCC("TXTS"), text);
    UpdateFloatingWindows();
    EXPECT_EQ(enabled(), "111111001100000000011");
    // Nothing changed: nothing is drawn again.
    app->RunUntilIdle();
    const int32_t draws = CountBarButtonDraws();
    UpdateFloatingWindows();
    app->RunUntilIdle();
    EXPECT_EQ(CountBarButtonDraws(), draws);

    // A score still loading counts as none, as does no score window at all.
    doc->loading = 1;
    UpdateFloatingWindows();
    EXPECT_EQ(GetButtonBarDocument(), nullptr);
    EXPECT_EQ(enabled(), "110000000000000000001");
    doc->loading = 0;
    CloseStartupWindows();
    UpdateFloatingWindows();
    app->RunUntilIdle();
    EXPECT_EQ(enabled(), "110000000000000000001");
    EXPECT_EQ(GetButtonBarDocument(), nullptr);
    // Nor does the transport play anything then.
    ClickItem(kFloatTransport, kTransportPlayItem);
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
}

TEST_F(TransportTest, AButtonSendsItsCommand) {
    // The fill-rest button flips the mode, and its icon follows.
    const uint8_t fill = gPreferences.fillRestMode;
    ClickItem(kFloatButtonBar, kBarLastItem);
    EXPECT_EQ(gPreferences.fillRestMode, fill ? 0 : 1);
    app->RunUntilIdle();
    EXPECT_EQ(GetBarButtonIcon(kBarLastItem), fill ? 238 : 237);
    ClickItem(kFloatButtonBar, kBarLastItem);
    EXPECT_EQ(gPreferences.fillRestMode, fill);

    // New score: a second score window comes in front.
    ClickItem(kFloatButtonBar, kBarFirstItem);
    Document* made = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    EXPECT_NE(made, nullptr);
    EXPECT_NE(made, doc);
    UpdateFloatingWindows();
    EXPECT_EQ(GetButtonBarDocument(), made);
}

TEST_F(TransportTest, UndoAndPasteMergedDoNothingWhenNothingApplies) {
    ClearUndo(doc);
    ClearDocumentModified(doc);
    ZeroScrap();
    const char text[] = "texte";
    PutScrap(sizeof text, FourCC("TXTS"), text);
    UpdateFloatingWindows();
    for (int16_t item : {7, 11}) {
        ASSERT_TRUE(IsBarButtonEnabled(item)) << item;
        ClickItem(kFloatButtonBar, item);
        EXPECT_FALSE(doc->modified) << item;
        EXPECT_FALSE(doc->undo.pending) << item;
    }
    // A disabled button (cut, without a selection) ignores the click.
    ASSERT_FALSE(IsBarButtonEnabled(8));
    ClickItem(kFloatButtonBar, 8);
    EXPECT_FALSE(doc->modified);
}

// --- The repeat-marks dialog ---

// Input handed to the dialog once it is up: items to click (positive) and keys (negative).
std::vector<int> gScript;
std::string gGoldenName;
const testsupport::ProgramHarness* gApp = nullptr;
int gIdleSteps = 0;

// The steps arrive 600 ms apart on the virtual clock (longer than a double click), so that each
// is taken on its own.
void RunScript() {
    if (++gIdleSteps != 3) return;
    DialogPtr dialog = reinterpret_cast<DialogPtr>(FrontWindow());
    if (!gGoldenName.empty()) gApp->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, gGoldenName);
    uint64_t at = host::headless::MonotonicNanos() / 1000000;
    for (int step : gScript) {
        at += 600;
        if (step > 0) {
            const Point p = ItemCentreOf(dialog, static_cast<int16_t>(step));
            host::headless::PushMouseButton(p.h, p.v, 1, true, at);
            host::headless::PushMouseButton(p.h, p.v, 1, false, at + 50);
        } else {
            host::headless::PushCharacter(static_cast<uint32_t>(-step), at);
        }
    }
}

class RepeatMarksTest : public TransportTest {
protected:
    bool Edit(int16_t bar, std::vector<int> script, const std::string& golden = "") {
        gScript = std::move(script);
        gGoldenName = golden;
        gApp = app.get();
        gIdleSteps = 0;
        SetModalIdleHook(RunScript);
        const bool changed = EditRepeatMarks(doc, bar);
        SetModalIdleHook(PlaybackIdle);
        gScript.clear();
        return changed;
    }
    std::vector<RepeatMark> Marks() const {
        std::vector<RepeatMark> v;
        for (int16_t i = 0; i < (**part).repeatCount; i++) v.push_back(reinterpret_cast<RepeatMark*>(*(**part).repeatMarks)[i]);
        return v;
    }
    std::vector<int16_t> PlayOrder() const {
        std::vector<int16_t> v;
        for (int16_t i = 0; i < (**part).playOrderCount; i++) v.push_back(GetPlayedMeasure(part, i));
        return v;
    }
    // A repeat of measures 0 and 1, played twice, and a sign at bar 2.
    void AddRepeat() {
        ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatStart, 0));
        ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, MeasureToTime(part, 2)));
        ASSERT_TRUE(AddRepeatMark(part, kMarkSign, MeasureToTime(part, 2)));
        ASSERT_TRUE(LinkRepeatMarks(part, false));
        ClearUndo(doc);
    }
};

TEST_F(RepeatMarksTest, TimesPlayedAreEditedCheckedAndUndone) {
    AddRepeat();
    ASSERT_GE((**part).usedMeasures, 3);
    // The repeat end comes first at bar 2; its field shows 2, typed over with 4.
    EXPECT_TRUE(Edit(2, {-'4', -'\r'}, "repeatmarks-1011-fr"));
    EXPECT_EQ(Marks()[1].type, kMarkRepeatEnd);
    EXPECT_EQ(Marks()[1].count, 3);
    std::vector<int16_t> order = PlayOrder();
    ASSERT_GE(order.size(), 8u);
    EXPECT_EQ(std::vector<int16_t>(order.begin(), order.begin() + 8), (std::vector<int16_t>{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_TRUE(doc->undo.pending);

    // Numbers beyond the field's range are held to it: a repeat end plays at least twice.
    EXPECT_TRUE(Edit(2, {-'0', -'\r'}));
    EXPECT_EQ(Marks()[1].count, 1);
    EXPECT_FALSE(Edit(2, {-'\r'}));  // nothing changed

    app->ChooseMenu(kMenuEdit, 1);
    app->RunUntilIdle();
    EXPECT_EQ(Marks()[1].count, 3);
}

TEST_F(RepeatMarksTest, TheDialogInEnglish) {
    app.reset();
    app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, 1);
    ASSERT_TRUE(app->Start());
    doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    part = doc->currentPart;
    AddRepeat();
    EXPECT_FALSE(Edit(2, {5, 2}, "repeatmarks-1011-us"));
}

TEST_F(RepeatMarksTest, StepDeleteAndCancel) {
    AddRepeat();
    const std::vector<RepeatMark> before = Marks();
    // Next to the sign, delete it, delete the repeat end: the bar is empty; Cancel restores all.
    EXPECT_FALSE(Edit(2, {5, 6, 6, 2}));
    ASSERT_EQ(Marks().size(), before.size());
    for (size_t i = 0; i < before.size(); i++) {
        EXPECT_EQ(Marks()[i].type, before[i].type) << i;
        EXPECT_EQ(Marks()[i].count, before[i].count) << i;
        EXPECT_EQ(Marks()[i].measure, before[i].measure) << i;
    }
    // The same deletions confirmed while the score plays: the repeat start alone is left, the
    // score plays on, and undo brings the others back.
    ASSERT_TRUE(TogglePlayback(doc));
    EXPECT_TRUE(Edit(2, {5, 6, 6, 1}));
    EXPECT_TRUE(IsPlaybackRunning());
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0].type, kMarkRepeatStart);
    app->ChooseMenu(kMenuEdit, 1);
    app->RunUntilIdle();
    EXPECT_EQ(Marks().size(), before.size());
}

TEST_F(RepeatMarksTest, TheEraserOnAMarksGlyphDeletesIt) {
    AddRepeat();
    InvalMusicArea(doc);
    app->RunUntilIdle();
    PorteeHandle staff = (**part).staves[0];
    // The repeat end stands at bar 2, on the bar line before the notes of measure 2.
    Rect glyph{};
    ASSERT_TRUE(GetRepeatMarkRect(doc, staff, 1, &glyph));
    EXPECT_GT(glyph.right, glyph.left);
    EXPECT_EQ(glyph.bottom - glyph.top, (**staff).fontSize);
    EXPECT_LE(glyph.left, MeasureToWindowX(doc, 2));
    const Point inside{static_cast<int16_t>((glyph.top + glyph.bottom) / 2),
                       static_cast<int16_t>((glyph.left + glyph.right) / 2)};
    EXPECT_EQ(FindRepeatMarkAtPoint(doc, staff, inside), 1);
    EXPECT_FALSE(GetRepeatMarkRect(doc, staff, 9, &glyph));  // no such mark

    SetToolMode(kToolModeEraser);
    const Rect content = OrvoWindowContentRect(reinterpret_cast<WindowPtr>(doc));
    app->AdvanceTicks(GetDblTime() + 1);
    app->Click(static_cast<int16_t>(content.left + inside.h), static_cast<int16_t>(content.top + inside.v));
    app->RunUntilIdle();
    SetToolMode(kToolModeSelection);
    ASSERT_EQ(Marks().size(), 2u);
    EXPECT_EQ(Marks()[0].type, kMarkRepeatStart);
    EXPECT_EQ(Marks()[1].type, kMarkSign);
}

TEST_F(RepeatMarksTest, DescriptionsSayWhatEachMarkDoes) {
    AddRepeat();
    ASSERT_TRUE(AddRepeatMark(part, kMarkJump, MeasureToTime(part, 3)));
    ASSERT_TRUE(LinkRepeatMarks(part, false));
    auto describe = [&](int16_t type) {
        for (int16_t i = 0; i < (**part).repeatCount; i++)
            if (Marks()[i].type == type) {
                char text[512];
                DescribeRepeatMark(part, i, text, sizeof text);
                return std::string(text);
            }
        return std::string();
    };
    const std::string start = describe(kMarkRepeatStart), end = describe(kMarkRepeatEnd);
    // The texts are in the Macintosh character set: the parts compared are plain ASCII.
    EXPECT_NE(start.find("2 fois, de la mesure 1 "), std::string::npos) << start;
    EXPECT_NE(start.find("la mesure 2."), std::string::npos) << start;
    EXPECT_NE(end.find("2 fois, de la mesure 1 "), std::string::npos) << end;
    EXPECT_NE(describe(kMarkJump).find("mesure 3"), std::string::npos) << describe(kMarkJump);
    EXPECT_NE(describe(kMarkSign).find("mesure 4"), std::string::npos) << describe(kMarkSign);
    // A repeat end whose count linking left at -1 (inside a volta group) says so.
    reinterpret_cast<RepeatMark*>(*(**part).repeatMarks)[1].count = -1;
    EXPECT_NE(describe(kMarkRepeatEnd).find(GetStrText(kMisplacedGroupText)), std::string::npos);
    char none[8] = "x";
    DescribeRepeatMark(part, 99, none, sizeof none);
    EXPECT_STREQ(none, "");
}

}  // namespace
}  // namespace apptest
