// The metronome in the whole program on the model score: heard through the MIDI sink as the score
// plays, and its dialog opened by a double click on the transport's button, driven by scripted
// clicks and keys, Cancel losing nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DialogScript.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "metronome.h"
#include "metronomedialog.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "previews.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sinstrum.h"
#include "transport.h"

namespace apptest {
namespace {

DialogStep Click(int16_t item) { return {DialogStep::kClick, item, nullptr}; }
DialogStep Keys(const char* text) { return {DialogStep::kKey, 0, text}; }
DialogStep Golden(const char* name) { return {DialogStep::kGolden, 0, name}; }

class MetronomeTest : public AppTest {
protected:
    explicit MetronomeTest(int16_t language = 0) : language_(language) {}
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, language_);
        ASSERT_TRUE(app->Start());
        gPreferences.pageFollow = 0;
        OpenFloatingWindow(kFloatTransport);
        app->RunUntilIdle();
        doc = GetFrontScoreDocument();
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
        SetModalIdleHook(PlayDialogScript);
    }
    void TearDown() override {
        StopPlayback();
        SetModalIdleHook(PlaybackIdle);
        AppTest::TearDown();
    }
    Point MetronomeButton() const {
        FloatingWindow* f = FindFloatingWindow(kFloatTransport);
        DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
        Rect r{};
        GetItemRect(dialog, kTransportMetronomeItem, &r);
        const Rect content = OrvoWindowContentRect(dialog);
        return Point{static_cast<int16_t>(content.top + (r.top + r.bottom) / 2),
                     static_cast<int16_t>(content.left + (r.left + r.right) / 2)};
    }
    // A double click on the transport's metronome button with the script run in the dialog.
    void RunDialog(std::vector<DialogStep> script) {
        TheDialogScript().Start(std::move(script));
        const Point p = MetronomeButton();
        app->AdvanceTicks(GetDblTime() + 1);
        app->Click(p.h, p.v);
        app->Click(p.h, p.v);
        app->RunUntilIdle();
        EXPECT_TRUE(TheDialogScript().Spent()) << "script steps left";
    }
    Document* doc = nullptr;
    PartHandle part = nullptr;

private:
    int16_t language_;
};

class MetronomeEnglishTest : public MetronomeTest {
protected:
    MetronomeEnglishTest() : MetronomeTest(1) {}
};

struct Heard {
    int64_t millis;  // from the first
    int pitch;
};

// The note-ons the sink heard on channel.
std::vector<Heard> HeardOn(int16_t channel) {
    std::vector<Heard> heard;
    uint64_t first = 0;
    for (const auto& r : host::headless::MidiLog()) {
        if (r.kind != host::headless::MidiRecord::kShort || r.bytes.size() != 3) continue;
        if (r.bytes[0] != (0x90 | channel) || r.bytes[2] == 0) continue;
        if (heard.empty()) first = r.millis;
        heard.push_back({static_cast<int64_t>(r.millis - first), r.bytes[1]});
    }
    return heard;
}

TEST_F(MetronomeTest, TheScorePlaysWithTheBellAndTheClicksOnAChannelOfTheirOwn) {
    // One instrument of their own, on a channel nothing else uses, so the sink tells them apart.
    const int16_t n = NewInstrument(part);
    ASSERT_GE(n, 0);
    Instrument* in = GetAllocatedInstrument(part, n);
    in->outputKind = kOutputMidi1;
    in->channel = FindFreeMidiChannel(part, kOutputMidi1 - 2, 0, false);
    const int16_t channel = in->channel;
    for (int16_t i = 0; i < (**part).instrumentCapacity; i++) {
        const Instrument* other = GetAllocatedInstrument(part, i);
        if (other && i != n && other->outputKind == kOutputMidi1) {
            ASSERT_NE(other->channel, channel);
        }
    }
    Part& p = **part;
    p.metronomeOn = 1;
    p.clickOn = 1;
    p.bellInstrument = p.clickInstrument = n;
    p.bellPitch = 84;
    p.clickPitch = 72;
    const int16_t staves = p.staffCount;

    host::headless::ClearMidiLog();
    ASSERT_TRUE(TogglePlayback(doc));
    EXPECT_EQ((**part).staffCount, staves + 2);
    // Two measures and a little more, at the part's tempo.
    const int32_t ticks = GetMeasureLength(part, 0) + GetMeasureLength(part, 1);
    const int64_t millisPerQuarter = 60000 / (**part).tempo;
    app->AdvanceTicks(static_cast<uint32_t>(ticks * millisPerQuarter / 96 * 60 / 1000 + 10));
    app->RunUntilIdle();

    std::vector<Heard> expected;
    int64_t start = 0;
    for (int32_t m = 0; m < 2; m++) {
        const int16_t beats = GetMeasureNumerator(part, m) > 0 ? GetMeasureNumerator(part, m) : (**part).numerator;
        const int32_t beat = GetMeasureLength(part, m) / beats;
        for (int16_t b = 0; b < beats; b++) expected.push_back({(start + b * beat) * millisPerQuarter / 96, b == 0 ? 84 : 72});
        start += GetMeasureLength(part, m);
    }
    const std::vector<Heard> heard = HeardOn(channel);
    ASSERT_GE(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(heard[i].pitch, expected[i].pitch) << i;
        // The sequencer steps every 5 ms.
        EXPECT_NEAR(heard[i].millis, expected[i].millis, 6) << i;
    }

    // At the stop the generated staves go.
    StopPlayback();
    EXPECT_EQ((**part).staffCount, staves);
}

// The note-ons and note-offs of pitch the sink heard, in order: "on" or "off".
std::vector<std::string> HeardPitch(int pitch) {
    std::vector<std::string> heard;
    for (const auto& r : host::headless::MidiLog()) {
        if (r.kind != host::headless::MidiRecord::kShort || r.bytes.size() != 3 || r.bytes[1] != pitch) continue;
        const int status = r.bytes[0] & 0xF0;
        if (status == 0x90 && r.bytes[2] > 0) heard.push_back("on");
        else if (status == 0x80 || status == 0x90) heard.push_back("off");
    }
    return heard;
}

TEST_F(MetronomeTest, AHeldPreviewEndsByItselfAndNothingSoundsWhilePlaying) {
    NoteEvent e{};
    e.pitch = 1;  // nothing of the model score's
    e.velocity = 100;
    e.duration = 96;
    host::headless::ClearMidiLog();
    StartHeldNote(part, 0, &e);
    EXPECT_EQ(HeardPitch(1), std::vector<std::string>{"on"});
    app->AdvanceTicks(30);
    NotePreviewIdle();
    EXPECT_EQ(HeardPitch(1), std::vector<std::string>{"on"});
    app->AdvanceTicks(40);
    NotePreviewIdle();
    EXPECT_EQ(HeardPitch(1), (std::vector<std::string>{"on", "off"}));

    ASSERT_TRUE(TogglePlayback(doc));
    host::headless::ClearMidiLog();
    StartHeldNote(part, 0, &e);
    StopHeldNote();
    EXPECT_TRUE(HeardPitch(1).empty());
}

TEST_F(MetronomeTest, TheDialogKeepsEverythingOnCancelAndStoresOnOk) {
    Part& p = **part;
    p.metronomeOn = 0;
    p.clickOn = 0;
    p.bellPitch = 60;
    p.clickPitch = 62;
    doc->modified = 0;
    // Every choice changed, then Cancel.
    RunDialog({Click(3), Click(7), Keys("81\t70"), Click(2)});
    EXPECT_EQ((**part).metronomeOn, 0);
    EXPECT_EQ((**part).clickOn, 0);
    EXPECT_EQ((**part).bellPitch, 60);
    EXPECT_EQ((**part).clickPitch, 62);
    EXPECT_FALSE(doc->modified);

    // A pitch beyond 127 keeps the dialog open at that field; Escape then still loses nothing.
    RunDialog({Click(3), Keys("\t200"), Click(1), Keys("\x1b")});
    EXPECT_EQ((**part).metronomeOn, 0);
    EXPECT_EQ((**part).clickPitch, 62);

    RunDialog({Golden("metronome-dialog-fr"), Click(3), Click(7), Keys("81\t70\r")});
    EXPECT_EQ((**part).metronomeOn, 1);
    EXPECT_EQ((**part).clickOn, 1);
    EXPECT_EQ((**part).bellPitch, 81);
    EXPECT_EQ((**part).clickPitch, 70);
    EXPECT_TRUE(doc->modified);
}

TEST_F(MetronomeEnglishTest, TheDialogInEnglish) {
    (**part).metronomeOn = 1;
    (**part).clickOn = 1;
    RunDialog({Golden("metronome-dialog-us"), Keys("\x1b")});
    EXPECT_EQ((**part).metronomeOn, 1);
}

}  // namespace
}  // namespace apptest
