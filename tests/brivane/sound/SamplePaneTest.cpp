// The sample editor's pane: its view arithmetic, the edit copies of an instrument's samples and
// their commit, and the pane in dialog 2002 on the test screen, drawn, clicked, keyed and played.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SampleFixtures.h"
#include "host/files.h"
#include "host/headless/audio.h"
#include "bridial.h"
#include "sampleedit.h"
#include "samplepane.h"
#include "scvtdgit.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/Golden.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/ScriptedMouse.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "toolbox/standardfile/StandardFile.h"
#include "waveout.h"

using namespace testsupport;

namespace {

Handle Sample(int32_t frames, uint8_t top, int16_t bits = 16, uint32_t rateHz = 22050) {
    Handle h = bits == 16 ? MakeSample16(Sine(frames, 12000, 200), rateHz)
                          : MakeSample8(std::vector<uint8_t>(static_cast<size_t>(frames), 128), rateHz);
    SampleHeader hd = HeaderOf(h);
    hd.topKey = top;
    SetSampleHeader(h, hd);
    return h;
}

uint8_t TopKey(Handle h) { return HeaderOf(h).topKey; }

class SamplePaneLogicTest : public HandleLeakTest {
protected:
    void SetUp() override {
        ResetSamplePane();
        HandleLeakTest::SetUp();
    }
    void TearDown() override {
        DisposeSampleSlots(&in_);
        ResetSamplePane();
        HandleLeakTest::TearDown();
    }
    // A view of w pixels on a copy of frames frames.
    static void View(int16_t w, int32_t frames) {
        SetEditedSample(Sample(frames, 127));
        GetSamplePaneState()->waveRect = {0, 10, 140, static_cast<int16_t>(10 + w)};
        ResetSampleView();
    }
    Instrument in_{};
    ScopedAlertRecorder alerts_;
};

TEST_F(SamplePaneLogicTest, ViewArithmetic) {
    struct Unit {
        int32_t frames, unit;
    };
    for (const Unit u : {Unit{0, 8}, Unit{100000, 8}, Unit{223999, 8}, Unit{224000, 8}, Unit{256000, 9}, Unit{320000, 11}})
        EXPECT_EQ(SampleScrollUnit(u.frames), u.unit) << u.frames;

    View(300, 100000);
    SamplePaneState* p = GetSamplePaneState();
    EXPECT_EQ(p->unit, 8);
    EXPECT_EQ(p->scrollMax, 12500);
    EXPECT_EQ(p->selStart, -1);

    FitSampleView(50, 51);
    EXPECT_EQ(p->zoom, kMaxSampleZoom);
    FitSampleView(0, 300 * 4096 + 4096);
    EXPECT_EQ(p->zoom, 0);
    FitSampleView(0, 300);
    EXPECT_EQ(p->zoom, 13);
    EXPECT_EQ(FirstShownFrame(), 0);
    FitSampleView(1000, 1100);
    EXPECT_EQ(p->zoom, 14);
    EXPECT_NEAR((FrameToPixel(1000) + FrameToPixel(1100)) / 2, 160, 16) << "the range centred";

    // The mapping is its own inverse at every zoom (at zoom 14 on the even pixels, where frames begin).
    SetSampleScroll(100);
    for (int16_t z = 0; z <= kMaxSampleZoom; z++) {
        SetSampleZoom(z);
        for (int16_t h = 10; h < 310; h += 38) EXPECT_EQ(FrameToPixel(PixelToFrame(h)), h) << "zoom " << z;
        const int32_t perPixel = z == kMaxSampleZoom ? 1 : 1 << (13 - z);
        EXPECT_EQ(PixelToFrame(11) - PixelToFrame(10), z == kMaxSampleZoom ? 0 : perPixel) << z;
    }

    // Selections are kept within the frames.
    SetSampleSelection(-5, 10);
    EXPECT_EQ(p->selStart, -1);
    SetSampleSelection(99990, 200000);
    EXPECT_EQ(p->selEnd, 100000);
    SetSampleSelection(30, 20);
    EXPECT_EQ(p->selStart, 20);
    EXPECT_EQ(p->selEnd, 30);
}

TEST_F(SamplePaneLogicTest, EditCopiesSortAndCommit) {
    // A new instrument's empty slots become 24-byte placeholders, dropped again at the commit.
    in_.ownSamples = 1;
    in_.rawSamples[0] = Sample(100, 72);
    in_.rawSamples[1] = Sample(50, 60);
    in_.rawSamples[3] = Sample(80, 100);
    ASSERT_TRUE(FillSamplePane(&in_));
    for (int i : {2, 4, 5}) {
        ASSERT_TRUE(in_.rawSamples[i]) << i;
        EXPECT_EQ(GetHandleSize(in_.rawSamples[i]), kSampleOverhead);
        EXPECT_EQ(HeaderOf(in_.rawSamples[i]).rootKey, 60);
        EXPECT_EQ(TopKey(in_.rawSamples[i]), 0);
    }
    for (Handle copy : in_.convertedSamples) ASSERT_TRUE(copy);
    // A second fill while editing is refused.
    EXPECT_FALSE(MakeEditCopies(&in_));

    SortSlotsByTopKey(&in_);
    std::vector<int> tops;
    for (Handle copy : in_.convertedSamples) tops.push_back(TopKey(copy));
    EXPECT_EQ(tops, (std::vector<int>{60, 72, 0, 100, 0, 0}));

    // Out of memory: the commit fails and every copy and raw sample stays.
    {
        ScopedFailingHeap heap;
        FailingHeap::FailAll();
        EXPECT_FALSE(CommitEditCopies(&in_));
    }
    ASSERT_TRUE(in_.convertedSamples[0]);
    ASSERT_TRUE(in_.rawSamples[0]);

    ASSERT_TRUE(CommitEditCopies(&in_));
    std::vector<int> raw;
    for (Handle h : in_.rawSamples) raw.push_back(h ? TopKey(h) : -1);
    EXPECT_EQ(raw, (std::vector<int>{60, 72, -1, 127, -1, -1})) << "placeholders dropped, the last kept tops at 127";
    EXPECT_EQ(HeaderOf(in_.rawSamples[0]).formatFlags, kSampleBigEndian16);
    for (Handle copy : in_.convertedSamples) EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(in_.samplesLoaded, 0);
}

TEST_F(SamplePaneLogicTest, KeepMiddleSampleAndUndo) {
    in_.ownSamples = 1;
    for (int i = 0; i < 4; i++) in_.rawSamples[i] = Sample(10 + i, static_cast<uint8_t>(40 + 10 * i));
    ASSERT_TRUE(FillSamplePane(&in_));
    KeepMiddleSample(&in_);
    // Four counted copies: the second (m = 1) is kept, in slot 0, topping at 127.
    ASSERT_TRUE(in_.convertedSamples[0]);
    EXPECT_EQ(HeaderOf(in_.convertedSamples[0]).frameCount, 11);
    EXPECT_EQ(TopKey(in_.convertedSamples[0]), 127);
    for (int i = 1; i < 6; i++) EXPECT_EQ(in_.convertedSamples[i], nullptr) << i;

    // The undo copy brings back the sample, its selection, loop and the modified byte.
    in_.ownSamples = 0;
    SetSampleSelection(2, 5);
    GetSamplePaneState()->loopStart = 1;
    GetSamplePaneState()->loopEnd = 3;
    SampleEditCommand(kEditCut);
    EXPECT_EQ(EditedFrameCount(), 8);
    EXPECT_EQ(in_.ownSamples, 1);
    EXPECT_TRUE(UndoSampleEdit());
    EXPECT_EQ(EditedFrameCount(), 11);
    EXPECT_EQ(in_.ownSamples, 0);
    EXPECT_EQ(GetSamplePaneState()->selStart, 2);
    EXPECT_EQ(GetSamplePaneState()->loopEnd, 3);
    EXPECT_FALSE(UndoSampleEdit());
}

TEST_F(SamplePaneLogicTest, CommandKeys) {
    SetEditedSample(Sample(20, 127));
    ResetSampleView();
    struct Key {
        int16_t modifiers;
        uint8_t character;
        bool handled;
        std::vector<int32_t> selection;
    };
    for (const Key& k : {Key{0, 'a', false, {-1, -1}}, Key{cmdKey, 'a', true, {0, 20}}, Key{cmdKey, 'q', false, {0, 20}},
                        Key{cmdKey, 8, true, {0, 20}}, Key{cmdKey, 'X', true, {0, 0}}, Key{cmdKey, 'z', true, {0, 20}},
                        Key{cmdKey, 'r', true, {0, 20}}}) {
        EXPECT_EQ(SamplePaneKeyFilter(nullptr, k.modifiers, k.character), k.handled) << k.character;
        EXPECT_EQ((std::vector<int32_t>{GetSamplePaneState()->selStart, GetSamplePaneState()->selEnd}), k.selection)
            << k.character;
    }
    // Command-backspace silenced the whole sample before the cut and its undo.
    for (int16_t v : Frames16(GetEditedSample())) EXPECT_EQ(v, 0);
}

// The pane in its dialog on the test screen.
class SamplePaneDialogTest : public appdialogs_test::AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        ResetSamplePane();
        host::headless::ResetAudio();
        saved_ = GetDigitalOutputSettings();
        SetDigitalOutputSettings(DigitalOutputSettings{22050u << 16, 16, 0, 127, 4, 0, 0});
        SetRenderingToMemory(true);
        dialog_ = OpenModalDialog(kSamplePaneDialog, false, false, &ctx_);
        ASSERT_TRUE(dialog_);
        SetFontDialog(dialog_, 3, 9);  // as the instrument dialog sets it
        ASSERT_TRUE(InstallSamplePane(&ctx_));
        in_.ownSamples = 1;
        in_.rawSamples[0] = Sample(3000, 60);
        SampleHeader h = HeaderOf(in_.rawSamples[0]);
        h.loopStart = 1000;
        h.loopEnd = 2500;
        SetSampleHeader(in_.rawSamples[0], h);
        in_.rawSamples[1] = Sample(500, 90, 8);
        in_.decayRate = 40;
        ASSERT_TRUE(FillSamplePane(&in_));
        // The dialog is wider than this test screen: its left edge on the screen's keeps the pane in view.
        MoveWindow(dialog_, 0, 40, false);
        ShowWindow(dialog_);
        DrawDialog(dialog_);
    }
    void TearDown() override {
        LeaveSamplePane();
        DisposeSampleSlots(&in_);
        CloseModalDialog(&ctx_);
        ResetSamplePane();
        SetRenderingToMemory(false);
        SetDigitalOutputSettings(saved_);
        host::headless::ResetAudio();
        AppDialogsTest::TearDown();
    }
    // The global point of a frame's pixel on row v of the wave view.
    Point At(int32_t frame, int16_t v) {
        return Global(dialog_, FrameToPixel(frame), static_cast<int16_t>(GetSamplePaneState()->waveRect.top + v));
    }
    // Dialog steps until one hits an item (update and activate events come first).
    void Step(int16_t* item) {
        *item = kNoItem;
        for (int i = 0; i < 20 && *item == kNoItem; i++) RunModalDialog(&ctx_, item);
    }
    DialogContext ctx_{};
    DialogPtr dialog_ = nullptr;
    Instrument in_{};
    DigitalOutputSettings saved_{};
    ScopedAlertRecorder alerts_;
};

TEST_F(SamplePaneDialogTest, ShowsTheWaveSelectionAndLoop) {
    SamplePaneState* p = GetSamplePaneState();
    EXPECT_EQ(p->loopStart, 1000);
    EXPECT_EQ(p->loopEnd, 2500);
    EXPECT_EQ(Text(dialog_, kPaneTopKey), "60");
    EXPECT_EQ(Text(dialog_, kPaneDecay), "40");
    SetSampleSelection(400, 900);
    DrawDialog(dialog_);
    CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "samplepane-wave");
}

TEST_F(SamplePaneDialogTest, DragsSelectAndMoveTheLoopMarkers) {
    SamplePaneState* p = GetSamplePaneState();
    int16_t item = 0;
    // A drag in the wave from frame 300 to frame 800.
    const Point from = At(300, 40), to = At(800, 40);
    ScriptDrag({from, to});
    Step(&item);
    ASSERT_EQ(item, kPaneWave);
    SamplePaneItem(item);
    EXPECT_NEAR(p->selStart, 300, 16);
    EXPECT_NEAR(p->selEnd, 800, 16);

    // The start marker dragged past the end marker becomes the end marker.
    const int16_t strip = static_cast<int16_t>(p->markerStrip.top + 2 - p->waveRect.top);
    const Point marker = At(1000, strip), beyond = At(2800, strip);
    ScriptDrag({marker, beyond});
    in_.ownSamples = 0;
    Step(&item);
    ASSERT_EQ(item, kPaneWave);
    SamplePaneItem(item);
    EXPECT_EQ(p->loopStart, 2500);
    EXPECT_NEAR(p->loopEnd, 2800, 16);
    EXPECT_EQ(p->loopFraction, 0);
    const SampleHeader h = HeaderOf(GetEditedSample());
    EXPECT_EQ(h.loopStart, 2500);
    EXPECT_EQ(SampleLoopEndFrame(h), p->loopEnd);
    EXPECT_EQ(in_.ownSamples, 1);

    // A click in the strip far from both markers changes nothing but the modified byte.
    in_.ownSamples = 0;
    const Point far = At(100, strip);
    ScriptDrag({far});
    Step(&item);
    SamplePaneItem(item);
    EXPECT_EQ(p->loopStart, 2500);
    EXPECT_EQ(in_.ownSamples, 1);
}

TEST_F(SamplePaneDialogTest, PlaysTheSelectionThroughThePreviewVoice) {
    SamplePaneState* p = GetSamplePaneState();
    SetSampleSelection(1000, 1500);
    SamplePaneItem(kPanePlay);
    ASSERT_TRUE(p->preview.previewing);
    {
        MixerLock lock;
        const Voice* v = GetVoice(0);
        EXPECT_EQ(v->state, kVoiceSounding);
        EXPECT_EQ(v->position, 1000);
        EXPECT_EQ(v->end, 1500);
        EXPECT_EQ(v->loopLength, 0);
    }
    std::vector<uint8_t> out(2 * 220);
    MixOffline(out.data(), static_cast<int32_t>(out.size()));
    SamplePaneItem(-1);
    EXPECT_EQ(p->playCursor, 1220) << "the cursor follows the voice";
    // Played through, then a second of silence: the preview stops by itself.
    std::vector<uint8_t> rest(2 * 1000);
    MixOffline(rest.data(), static_cast<int32_t>(rest.size()));
    SamplePaneItem(-1);
    EXPECT_TRUE(p->preview.previewing);
    host::headless::AdvanceMillis(1100);
    SamplePaneItem(-1);
    EXPECT_FALSE(p->preview.previewing);
    EXPECT_EQ(p->preview.sample, nullptr);

    // Space starts it again and still goes to the dialog; a second space stops it.
    EXPECT_FALSE(SamplePaneKeyFilter(&ctx_, 0, ' '));
    EXPECT_TRUE(p->preview.previewing);
    EXPECT_FALSE(SamplePaneKeyFilter(&ctx_, 0, ' '));
    EXPECT_FALSE(p->preview.previewing);
}

// The Edit and Effects pop-ups run the entry the mouse is released on.
TEST_F(SamplePaneDialogTest, PopUpsRunTheirEntries) {
    SamplePaneState* p = GetSamplePaneState();
    auto choose = [&](int16_t item, int16_t entry) {
        const Rect r = Item(dialog_, item).rect;
        const Point press = Global(dialog_, static_cast<int16_t>(r.left + 20), static_cast<int16_t>(r.top + 6));
        const Point release = {static_cast<int16_t>(press.v + (entry - 1) * kDrawnPopupRow), press.h};
        const Point away = {static_cast<int16_t>(press.v + 2 * kDrawnPopupRow + 3), press.h};
        ScriptDrag({press, away, release});
        int16_t hit = 0;
        Step(&hit);
        ASSERT_EQ(hit, item);
        SamplePaneItem(hit);
    };
    choose(kPaneEditPopup, kEditSelectAll);
    EXPECT_EQ(p->selStart, 0);
    EXPECT_EQ(p->selEnd, 3000);
    SetSampleSelection(0, 2);
    const std::vector<int16_t> before = Frames16(GetEditedSample());
    choose(kPaneEffectsPopup, kEffectReverse);
    const std::vector<int16_t> after = Frames16(GetEditedSample());
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[0]);
    // With a caret, crop is disabled: released on it, the pop-up runs nothing.
    SetSampleSelection(5, 5);
    choose(kPaneEditPopup, kEditCrop);
    EXPECT_EQ(EditedFrameCount(), 3000);
    SetSampleSelection(5, 10);
    choose(kPaneEditPopup, kEditCrop);
    EXPECT_EQ(EditedFrameCount(), 5);
}

// Save and Load go through the file dialogs: the sample written as WAV, then read back into the slot.
TEST_F(SamplePaneDialogTest, SavesAndLoadsThroughTheFileDialogs) {
    testsupport::TempFolder folder;
    FILE* f = std::fopen(ORVO_STAGE_DIR "/Worvo/WLANG.RSR", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_GT(OrvoOpenResStream(f, "WLANG.RSR"), 0);
    const std::string savedRoot = host::DriveRoot(2);
    host::SetDriveRoot(2, folder.path());
    OrvoResetFolders();
    ASSERT_TRUE(OrvoEnterFolder("C:\\"));
    // One scripted step whenever the input runs dry; Cancel once they are spent.
    static int phase;
    phase = 0;
    OrvoSetSFExtraFilter([](DialogPtr, EventRecord* event, int16_t* item) -> Boolean {
        if (event->what != nullEvent || host::headless::PendingInput() > 0) return false;
        switch (phase++) {
            case 0: ClickItem(OrvoSFDialog(), sfItemFilter); return false;  // the second pair, WAV
            case 1: Type("keep.wav\r"); return false;
            case 2: Type("k\r"); return false;
            default: *item = sfItemCancel; return true;
        }
    });
    SampleEditCommand(kEditSave);
    EXPECT_TRUE(host::IsFile(folder.path() + "/keep.wav"));
    SetEditedSample(Sample(10, 127));
    ResetSampleView();
    in_.ownSamples = 0;
    SampleEditCommand(kEditLoad);
    EXPECT_EQ(EditedFrameCount(), 3000);
    EXPECT_EQ(HeaderOf(GetEditedSample()).rate, 22050u << 16);
    EXPECT_EQ(in_.ownSamples, 1);
    EXPECT_EQ(phase, 3);
    OrvoSetSFExtraFilter(nullptr);
    OrvoResetStandardFile();
    host::SetDriveRoot(2, savedRoot);
    OrvoResetFolders();
}

TEST_F(SamplePaneDialogTest, ReadBackChecksTheKeys) {
    SetItemText(dialog_, kPaneTopKey, "130");
    EXPECT_FALSE(ReadSamplePane(&in_));
    ASSERT_FALSE(alerts_.alerts().empty());
    EXPECT_TRUE(in_.convertedSamples[0]) << "the copies stay while the dialog stays open";
    SetItemText(dialog_, kPaneTopKey, "64");
    SetItemText(dialog_, kPaneRootKey, "-1");
    EXPECT_FALSE(ReadSamplePane(&in_));
    SetItemText(dialog_, kPaneRootKey, "48");
    SetItemText(dialog_, kPaneRelease, "150");
    ASSERT_TRUE(ReadSamplePane(&in_));
    EXPECT_EQ(in_.releaseRate, 150);
    // Slot 0 (now top 64) sorts before slot 1 (90), which as the last kept tops at 127.
    ASSERT_TRUE(in_.rawSamples[0]);
    EXPECT_EQ(HeaderOf(in_.rawSamples[0]).rootKey, 48);
    EXPECT_EQ(TopKey(in_.rawSamples[0]), 64);
    EXPECT_EQ(TopKey(in_.rawSamples[1]), 127);
    EXPECT_EQ(in_.convertedSamples[0], nullptr);
}

}  // namespace
