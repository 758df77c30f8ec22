// The sample editor's commands and effects on small samples, the sample scrap and its damaged
// forms, all on the pane's state without a dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SampleFixtures.h"
#include "sampleedit.h"
#include "samplepane.h"
#include "scvtdgit.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleLeakTest.h"
#include "toolbox/scrap/Scrap.h"

using namespace testsupport;

namespace {

// Runs the sample editor's commands straight on the pane's state. Edit builds a small sample,
// makes it the edited one and sets its loop and selection; a command then changes it, and Values,
// Selection and Loop read back the result. The scrap carries a clip from one Edit to the next,
// which is how a test copies from one sample and pastes into another. The pane is reset ahead of
// the base class's SetUp and TearDown, so it holds no sample when those run.
class SampleEditTest : public HandleLeakTest {
protected:
    void SetUp() override {
        ResetSamplePane();
        HandleLeakTest::SetUp();
    }
    void TearDown() override {
        ResetSamplePane();
        HandleLeakTest::TearDown();
    }
    // The sample being edited: its frames (8-bit when bits is 8), selection and loop.
    static void Edit(int16_t bits, const std::vector<int16_t>& frames, int32_t selStart, int32_t selEnd,
                     int32_t loopStart = 0, int32_t loopEnd = 0, uint32_t rateHz = 22050) {
        Handle h;
        if (bits == 8) {
            // 8-bit frames are given as 0 to 255 and narrowed to unsigned bytes here.
            std::vector<uint8_t> u(frames.begin(), frames.end());
            h = MakeSample8(u, rateHz);
        } else {
            h = MakeSample16(frames, rateHz);
        }
        SampleHeader hd = HeaderOf(h);
        hd.loopStart = loopStart;
        hd.loopEnd = loopEnd;
        hd.topKey = 127;
        SetSampleHeader(h, hd);
        // The pane holds the handle from here on, so the tests do not dispose of it. The view is
        // reset after that because it takes the loop from the new sample's header, and the
        // selection is set last.
        SetEditedSample(h);
        ResetSampleView();
        SetSampleSelection(selStart, selEnd);
    }
    static std::vector<int16_t> Values() {
        Handle h = GetEditedSample();
        const SampleHeader hd = HeaderOf(h);
        // Ties the header's frame count to the real size: five 16-bit frames must make 5 x 2 bytes
        // plus the overhead. Tests that do not need the frames still call Values for this check.
        EXPECT_EQ(GetHandleSize(h), int64_t{hd.frameCount} * (hd.bits / 8) + kSampleOverhead) << "handle size";
        if (hd.bits == 16) return Frames16(h);
        std::vector<int16_t> out;
        // Without the cast, a byte above 127 could come out negative where char is signed.
        for (int32_t i = 0; i < hd.frameCount; i++) out.push_back(static_cast<uint8_t>((*h)[kSampleHeaderSize + i]));
        return out;
    }
    static std::vector<int32_t> Selection() {
        const SamplePaneState* p = GetSamplePaneState();
        return {p->selStart, p->selEnd};
    }
    static std::vector<int32_t> Loop() {
        const SamplePaneState* p = GetSamplePaneState();
        return {p->loopStart, p->loopEnd};
    }
    ScopedAlertRecorder alerts_;
};

using V = std::vector<int16_t>;
using P = std::vector<int32_t>;

// Each command on small samples of both depths, with selections at the ends, none, and samples
// with one frame or none.
TEST_F(SampleEditTest, CommandsOnSmallSamples) {
    struct Case {
        const char* name;
        int16_t bits;
        V frames;
        int32_t selStart, selEnd, loopStart, loopEnd;
        int16_t command;  // an Edit entry, or an effect as -n
        V after;
        P selection, loop;
    };
    const V five = {10, 20, 30, 40, 50};
    // The loop follows the frames it covered. Cutting 1 to 3 moves a loop of 3 to 5 down by two,
    // to 1 to 3. Cutting 0 to 2 from under a loop of 1 to 4 pulls its start to 0 and its end to 2.
    // Cropping to 4 to 5 leaves a loop of 1 to 2 wholly outside, and it becomes 0 to 0. Silence is
    // 0 at 16 bits and 128 at 8.
    const Case cases[] = {
        {"silence 16", 16, five, 1, 3, 0, 0, kEditSilence, {10, 0, 0, 40, 50}, {1, 3}, {0, 0}},
        {"silence 8 at the end", 8, five, 3, 5, 0, 0, kEditSilence, {10, 20, 30, 128, 128}, {3, 5}, {0, 0}},
        {"silence without selection", 16, five, -1, -1, 0, 0, kEditSilence, five, {-1, -1}, {0, 0}},
        {"cut moves the loop", 16, five, 1, 3, 3, 5, kEditCut, {10, 40, 50}, {1, 1}, {1, 3}},
        {"cut from the start", 8, five, 0, 2, 1, 4, kEditCut, {30, 40, 50}, {0, 0}, {0, 2}},
        {"cut without selection", 16, five, -1, -1, 0, 0, kEditCut, five, {-1, -1}, {0, 0}},
        {"crop", 16, five, 1, 3, 0, 4, kEditCrop, {20, 30}, {0, 2}, {0, 2}},
        {"crop at the end", 8, five, 4, 5, 1, 2, kEditCrop, {50}, {0, 1}, {0, 0}},
        {"crop of a caret", 16, five, 2, 2, 0, 4, kEditCrop, five, {2, 2}, {0, 4}},
        {"select all", 16, five, -1, -1, 0, 0, kEditSelectAll, five, {0, 5}, {0, 0}},
        {"select the loop", 8, five, 0, 0, 1, 4, kEditSelectLoop, five, {1, 4}, {1, 4}},
        {"loop from selection", 16, five, 2, 5, 0, 0, kEditLoopFromSelection, five, {2, 5}, {2, 5}},
        {"loop from no selection", 16, five, -1, -1, 1, 3, kEditLoopFromSelection, five, {-1, -1}, {0, 0}},
        {"reverse", 16, five, 0, 4, 0, 0, -kEffectReverse, {40, 30, 20, 10, 50}, {0, 4}, {0, 0}},
        {"reverse 8 at the end", 8, five, 2, 5, 0, 0, -kEffectReverse, {10, 20, 50, 40, 30}, {2, 5}, {0, 0}},
        {"reverse one frame", 16, {7}, 0, 1, 0, 0, -kEffectReverse, {7}, {0, 1}, {0, 0}},
        {"select all of nothing", 16, {}, -1, -1, 0, 0, kEditSelectAll, {}, {0, 0}, {0, 0}},
        {"crop of nothing", 8, {}, 0, 0, 0, 0, kEditCrop, {}, {0, 0}, {0, 0}},
        {"silence of nothing", 16, {}, 0, 0, 0, 0, kEditSilence, {}, {0, 0}, {0, 0}},
        {"reverse of nothing", 8, {}, -1, -1, 0, 0, -kEffectReverse, {}, {-1, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        Edit(c.bits, c.frames, c.selStart, c.selEnd, c.loopStart, c.loopEnd);
        // The sign picks the function: positive numbers are Edit entries, negative ones are
        // effects.
        if (c.command > 0)
            SampleEditCommand(c.command);
        else
            SampleEffect(static_cast<int16_t>(-c.command));
        EXPECT_EQ(Values(), c.after) << c.name;
        EXPECT_EQ(Selection(), c.selection) << c.name;
        EXPECT_EQ(Loop(), c.loop) << c.name;
        const SampleHeader h = HeaderOf(GetEditedSample());
        // Compares the header's loop with the expected one for kEditLoopFromSelection; for the
        // other commands the condition holds by itself, and their loop is checked in the pane
        // alone.
        EXPECT_EQ(P({h.loopStart, SampleLoopEndFrame(h)}) == c.loop || c.command != kEditLoopFromSelection, true)
            << c.name << ": the header's loop";
    }
}

TEST_F(SampleEditTest, CopyThenPasteAtACaretAndUndo) {
    Edit(16, {1, 2, 3, 4, 5, 6}, 1, 3, 4, 6);
    SampleEditCommand(kEditCopy);
    SetSampleSelection(4, 4);
    SampleEditCommand(kEditPaste);
    EXPECT_EQ(Values(), V({1, 2, 3, 4, 2, 3, 5, 6}));
    // The caret lands after the two pasted frames, and the loop, which began at the caret, moves
    // up by two.
    EXPECT_EQ(Selection(), P({6, 6}));
    EXPECT_EQ(Loop(), P({6, 8}));
    ASSERT_TRUE(IsSampleEditEntryEnabled(kEditUndo));
    SampleEditCommand(kEditUndo);
    EXPECT_EQ(Values(), V({1, 2, 3, 4, 5, 6}));
    // Undo brings back the selection as it stood just before the paste, not the one that was
    // copied.
    EXPECT_EQ(Selection(), P({4, 4}));
    EXPECT_EQ(Loop(), P({4, 6}));
    // There is a single level: once undone, there is nothing more to undo.
    EXPECT_FALSE(IsSampleEditEntryEnabled(kEditUndo));

    // An empty selection copies no frame: the paste that follows finds nothing to insert.
    SetSampleSelection(2, 2);
    SampleEditCommand(kEditCopy);
    SampleEditCommand(kEditPaste);
    EXPECT_EQ(Values(), V({1, 2, 3, 4, 5, 6}));
}

TEST_F(SampleEditTest, PasteConvertsAClipOfAnotherRate) {
    Edit(16, Sine(100, 8000, 20), 0, 100, 0, 0, 22050);
    SampleEditCommand(kEditCopy);
    Edit(8, V(50, 128), 10, 10, 20, 40, 44100);
    SampleEditCommand(kEditPaste);
    const int32_t frames = HeaderOf(GetEditedSample()).frameCount;
    // 100 frames at 22050 last as long as 200 at 44100. The tolerance of 2 leaves room for the
    // conversion's rounding, so the checks below use the count actually inserted.
    EXPECT_NEAR(frames - 50, 200, 2);
    EXPECT_EQ(Selection(), P({10 + frames - 50, 10 + frames - 50}));
    EXPECT_EQ(Loop(), P({20 + frames - 50, 40 + frames - 50}));
    (void)Values();
}

TEST_F(SampleEditTest, PasteReplacingAndMixing) {
    // 100 frames into 400: stretched to about the selection, nothing written outside it.
    Edit(16, V(100, 1000), 0, 100);
    SampleEditCommand(kEditCopy);
    Edit(16, V(500, 0), 50, 450);
    SampleEditCommand(kEditPasteReplacing);
    const V v = Values();
    int written = 0;
    for (int i = 0; i < 500; i++) {
        if (i < 50 || i >= 450)
            EXPECT_EQ(v[i], 0) << i;
        else
            written += v[i] != 0;
    }
    // The clip is a constant 1000, so a non-zero frame is a written one. Up to 5 of the 400
    // selected frames may stay unwritten where the stretch falls short.
    EXPECT_GE(written, 395);

    // A clip longer than the selection is squeezed into it.
    Edit(16, V(400, 1000), 0, 400);
    SampleEditCommand(kEditCopy);
    Edit(16, V(300, 0), 100, 200);
    SampleEditCommand(kEditPasteReplacing);
    const V w = Values();
    // The frames just outside the selection, 99 and 200, show that the 400-frame clip did not
    // spill over.
    EXPECT_EQ(w[99], 0);
    EXPECT_EQ(w[150], 1000);
    EXPECT_EQ(w[200], 0);

    struct Mix {
        int16_t bits;
        int16_t sample, clip, mixed;
    };
    // Mixing is the average, rounded toward zero: (200 + 101) / 2 gives 150 and (-3 + 0) / 2 gives
    // -1. Two frames of 32767 add up to more than 16 bits hold, so the sum has to be formed in a
    // wider type.
    for (const Mix m : {Mix{8, 200, 101, 150}, Mix{16, -3, 0, -1}, Mix{16, 32767, 32767, 32767}}) {
        Edit(m.bits, {m.clip}, 0, 1);
        SampleEditCommand(kEditCopy);
        Edit(m.bits, {m.sample, m.sample}, 0, 1);
        SampleEditCommand(kEditPasteMixing);
        // The second frame lies outside the selection and must keep its value.
        EXPECT_EQ(Values(), V({m.mixed, m.sample})) << m.bits << " bits";
    }
}

TEST_F(SampleEditTest, CropKeepsTheLoopInside) {
    Edit(16, V(400, 5), 100, 300, 50, 250);
    SampleEditCommand(kEditCrop);
    EXPECT_EQ(HeaderOf(GetEditedSample()).frameCount, 200);
    // The loop is shifted by the 100 frames cut in front: its start, 50 - 100, is held at 0, and
    // its end becomes 150.
    EXPECT_EQ(Loop(), P({0, 150}));
    EXPECT_EQ(Selection(), P({0, 200}));
    (void)Values();
}

TEST_F(SampleEditTest, GainAndEchoClipToTheirDepth) {
    struct Case {
        const char* name;
        int16_t bits;
        V frames;
        bool echo;
        int16_t amount;
        V after;
    };
    // 8-bit frames are scaled around 128: 200 at gain 200 is 128 + 72 x 2 = 272, clipped to 255,
    // and at gain 50 it is 128 + 36 = 164. The echo follows the same rule: 228 added to itself is
    // 328, clipped to 255.
    const Case cases[] = {
        {"gain 200 16", 16, {20000, -20000, 100}, false, 200, {32767, -32768, 200}},
        {"gain 200 8", 8, {200, 20, 128}, false, 200, {255, 0, 128}},
        {"gain 50 8", 8, {200, 0}, false, 50, {164, 64}},
        // Fewer than ten frames: no delay, each frame added to itself at the level.
        {"echo on 3 frames 16", 16, {100, -100, 30000}, true, 50, {150, -150, 32767}},
        {"echo on 2 frames 8", 8, {228, 28}, true, 100, {255, 0}},
    };
    for (const Case& c : cases) {
        Edit(c.bits, c.frames, 0, static_cast<int32_t>(c.frames.size()));
        Handle h = GetEditedSample();
        if (c.echo)
            EchoFrames(h, 0, HeaderOf(h).frameCount, c.amount);
        else
            GainFrames(h, 0, HeaderOf(h).frameCount, c.amount);
        EXPECT_EQ(Values(), c.after) << c.name;
    }
    // A 100-frame selection echoes ten frames later, echoes feeding echoes.
    V impulse(120, 0);
    impulse[10] = 1000;
    Edit(16, impulse, 10, 110);
    EchoFrames(GetEditedSample(), 10, 110, 50);
    const V v = Values();
    // The delay is a tenth of the 100 frames. Frame 20 gets half of 1000, and frame 30 half of
    // frame 20's 500, which shows that echoes are taken from frames already echoed.
    EXPECT_EQ(v[20], 500);
    EXPECT_EQ(v[30], 250);
    EXPECT_EQ(v[11], 0);
    EXPECT_EQ(v[110], 0) << "past the selection";
}

TEST_F(SampleEditTest, RateAndDepthConversions) {
    // Down to 11025 Hz asks first and scales the selection and loop.
    Edit(16, Sine(400, 9000, 40), 100, 200, 40, 400, 44100);
    // Set before the command, because the question is answered while the command runs; answer 1
    // lets the conversion go ahead.
    alerts_.setAnswer(1);
    SampleEditCommand(kEdit11kHz);
    ASSERT_EQ(alerts_.alerts().size(), 1u);
    EXPECT_EQ(HeaderOf(GetEditedSample()).rate, 11025u << 16);
    // The rate falls to a quarter, and the positions with it: 100 to 200 becomes 25 to 50, and a
    // loop of 40 to 400 becomes 10 to 100.
    EXPECT_EQ(Selection(), P({25, 50}));
    EXPECT_EQ(Loop(), P({10, 100}));
    (void)Values();

    // At or below the rate asked: nothing, not even the question.
    alerts_.clear();
    SampleEditCommand(kEdit22kHz);
    EXPECT_TRUE(alerts_.alerts().empty());
    EXPECT_EQ(HeaderOf(GetEditedSample()).rate, 11025u << 16);

    // Up to 44100 Hz, the selection follows within the new frames.
    SampleEditCommand(kEdit44kHz);
    const int32_t frames = HeaderOf(GetEditedSample()).frameCount;
    EXPECT_NEAR(frames, 400, 4);
    EXPECT_LE(Selection()[1], frames);
    // The start scales back up exactly, 25 x 4 = 100, whereas the converted frame count may differ
    // from 400 by a few.
    EXPECT_EQ(Selection()[0], 100);

    // A conversion that finds no memory keeps the copy, its selection and loop unscaled.
    Edit(8, V(100, 128), 90, 100, 0, 100, 11025);
    {
        // Memory fails inside this block alone; the checks and the command after it run on the
        // normal heap.
        ScopedFailingHeap heap;
        FailingHeap::FailAll();
        SampleEditCommand(kEdit44kHz);
    }
    EXPECT_EQ(HeaderOf(GetEditedSample()).rate, 11025u << 16);
    EXPECT_EQ(Selection(), P({90, 100}));
    // Scaled by four, the selection would be 360 to 400, past the 100 frames still there.
    // Silencing shows that it stayed within them.
    SampleEditCommand(kEditSilence);
    EXPECT_EQ(Values(), V(100, 128));

    Edit(8, {0, 255, 128}, 0, 3);
    SampleEditCommand(kEdit16Bits);
    // Each byte becomes (byte - 128) x 256: 0 gives -32768 and 255 gives 127 x 256 = 32512. Going
    // back keeps the high byte, so the round trip loses nothing.
    EXPECT_EQ(Values(), V({-32768, 32512, 0}));
    SampleEditCommand(kEdit8Bits);
    EXPECT_EQ(Values(), V({0, 255, 128}));
}

TEST_F(SampleEditTest, PackingTrialAndSizeEstimate) {
    // 8-bit frames take no packed form: the trial leaves them as they were.
    Edit(8, {10, 200, 30, 40}, 0, 4);
    SampleEffect(kEffectPackingTrial);
    EXPECT_EQ(Values(), V({10, 200, 30, 40}));
    ASSERT_FALSE(alerts_.alerts().empty());
    // Sizes before and after: 4 bytes of data plus 24 of overhead, unchanged.
    EXPECT_EQ(alerts_.alerts().back().text, "28 => 28");

    Edit(16, Sine(2000, 12000, 50), 0, 100);
    SampleEffect(kEffectPackingTrial);
    const V v = Values();
    const V original = Sine(2000, 12000, 50);
    ASSERT_EQ(v.size(), original.size());
    int worst = 0;
    for (size_t i = 0; i < v.size(); i++) worst = std::max(worst, std::abs(v[i] - original[i]));
    // Packing is lossy on 16-bit frames, so the trial may change them, but by less than a sixth of
    // the wave's 12000 amplitude.
    EXPECT_LT(worst, 2000) << "the trial keeps the sound";

    struct Case {
        V frames;
        int32_t block;
        int32_t after;
    };
    // 32 bits, then per block k x (1 + bits of the largest step) + 4.
    for (const Case& c : {Case{{0, 5}, 1, (32 + 1 * 4 + 4) / 8}, Case{{3, 3, 3}, 8, (32 + 2 * 1 + 4) / 8},
                          Case{{7}, 1, 4}, Case{{}, 0, 4}}) {
        const PackedSizeEstimate e = EstimatePackedSize(c.frames.data(), static_cast<int32_t>(c.frames.size()), c.block);
        EXPECT_EQ(e.before, static_cast<int32_t>(c.frames.size() * 2));
        EXPECT_EQ(e.after, c.after);
    }
    // An 8-bit sample is read as half as many 16-bit frames: none past its data.
    Edit(8, {1, 2, 3}, 0, 3);
    SampleEffect(kEffectPackedSize);
    // Three bytes hold one whole 16-bit frame, hence 2 bytes before. Comparing rfind from position
    // 0 with 0 tests that the text starts this way.
    EXPECT_EQ(alerts_.alerts().back().text.rfind("Taille avant 2=> ", 0), 0u) << alerts_.alerts().back().text;
}

TEST_F(SampleEditTest, ScrapRoundTripAndDamagedScraps) {
    Edit(16, {100, -200, 300}, 1, 3, 0, 2);
    SampleEditCommand(kEditCopy);
    Handle clip = GetScrapSampleClip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(Frames16(clip), V({-200, 300}));
    EXPECT_EQ(HeaderOf(clip).rate, 22050u << 16);
    EXPECT_TRUE(IsSampleValid(clip));
    // The clip is a new sample owned by the caller.
    DisposeHandle(clip);

    // The entries as the program writes them, then damaged one field at a time.
    std::vector<uint8_t> samp(24, 0), data = {1, 2, 3, 4, 5, 6};
    auto set16 = [&](size_t at, int16_t v) { std::memcpy(&samp[at], &v, 2); };
    auto set32 = [&](size_t at, uint32_t v) { std::memcpy(&samp[at], &v, 4); };
    // Leaves the frame count at 0. The undamaged case still has to give 3 frames, so the count
    // comes from the data's length and not from this field.
    auto fresh = [&] {
        samp.assign(24, 0);
        set16(2, 16);
        set32(4, 11025u << 16);
        samp[8] = 60;
        samp[9] = 127;
    };
    struct Case {
        const char* name;
        void (*damage)(std::vector<uint8_t>& samp, std::vector<uint8_t>& data);
        int32_t frames;  // -1: refused
    };
    // Damage that leaves the data unreadable is refused: a short header, no whole frame, an
    // unknown width, a zero rate or the delta form. Wrong loops, keys or counts are accepted, but
    // the sample that results must still pass IsSampleValid.
    const Case cases[] = {
        {"as written", [](auto&, auto&) {}, 3},
        {"odd data drops the part frame", [](auto&, auto& d) { d.push_back(9); }, 3},
        {"header cut short", [](auto& s, auto&) { s.resize(21); }, -1},
        {"no data", [](auto&, auto& d) { d.clear(); }, -1},
        {"12 bits", [](auto& s, auto&) { s[2] = 12; }, -1},
        {"rate 0", [](auto& s, auto&) { std::fill(s.begin() + 4, s.begin() + 8, 0); }, -1},
        {"delta form", [](auto& s, auto&) { s[0] = kSampleDelta; }, -1},
        {"one byte of 16-bit data", [](auto&, auto& d) { d.resize(1); }, -1},
        {"loop past the data", [](auto& s, auto&) { std::fill(s.begin() + 10, s.begin() + 18, 0x7F); }, 3},
        {"keys past 127", [](auto& s, auto&) { s[8] = s[9] = 200; }, 3},
        {"frame count lies", [](auto& s, auto&) { std::fill(s.begin() + 18, s.begin() + 22, 0x7F); }, 3},
    };
    for (const Case& c : cases) {
        fresh();
        // Restored for each case, because a damage function may change the data as well as the
        // header.
        data = {1, 2, 3, 4, 5, 6};
        c.damage(samp, data);
        Handle h = DecodeSampleClip(samp.data(), samp.size(), data.data(), data.size());
        if (c.frames < 0) {
            EXPECT_EQ(h, nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(h) << c.name;
        EXPECT_EQ(HeaderOf(h).frameCount, c.frames) << c.name;
        EXPECT_TRUE(IsSampleValid(h)) << c.name;
        DisposeHandle(h);
    }

    // A scrap without the data entry: paste deletes the selection and inserts nothing.
    ZeroScrap();
    fresh();
    PutScrap(24, kSampleScrapHeader, samp.data());
    Edit(16, {1, 2, 3, 4}, 1, 2);
    EXPECT_FALSE(IsSampleEditEntryEnabled(kEditPaste));
    // The command runs although its entry is disabled, so it has to cope with an incomplete scrap
    // by itself.
    SampleEditCommand(kEditPaste);
    EXPECT_EQ(Values(), V({1, 3, 4}));
    EXPECT_EQ(Selection(), P({1, 1}));
}

// A copy whose header claims more frames than its data: every command keeps to the data.
TEST_F(SampleEditTest, AHeaderClaimingMoreFramesStaysWithinItsData) {
    Edit(16, {1, 2, 3, 4}, -1, -1);
    Handle h = GetEditedSample();
    SampleHeader hd = HeaderOf(h);
    hd.frameCount = 1000;
    hd.loopStart = 2;
    hd.loopEnd = 900;
    SetSampleHeader(h, hd);
    ResetSampleView();
    EXPECT_EQ(EditedFrameCount(), 4);
    // The loop's end of 900 is brought down to the 4 frames that exist.
    EXPECT_EQ(Loop(), P({2, 4}));
    // The frames are silenced and copied as four zeros, then pasted over the loop's two frames: 4
    // - 2 + 4 = 6 frames. That is why six zeros are expected at the end.
    for (int16_t n : {kEditSelectAll, kEditSilence, kEditCopy, kEditSelectLoop, kEditPaste, kEditSelectAll})
        SampleEditCommand(n);
    for (int16_t n : {kEffectReverse, kEffectPackedSize, kEffectLoopSearch}) SampleEffect(n);
    EXPECT_LE(Selection()[1], EditedFrameCount());
    SampleEditCommand(kEditCrop);
    EXPECT_TRUE(IsSampleValid(GetEditedSample()));
    EXPECT_EQ(Values(), V({0, 0, 0, 0, 0, 0}));
}

TEST_F(SampleEditTest, EditEntriesEnabledByState) {
    // A caret, no loop and an empty scrap: the entries that need a selection, a loop or a clip are
    // off, while selecting everything and the 16-bit conversion stay on, even for a sample that is
    // already 16-bit.
    Edit(16, {1, 2, 3}, 1, 1, 0, 0);
    ZeroScrap();
    struct Expect {
        int16_t entry;
        bool enabled;
    };
    for (const Expect e : {Expect{kEditUndo, false}, Expect{kEditCopy, false}, Expect{kEditCut, false},
                           Expect{kEditPaste, false}, Expect{kEditSilence, false}, Expect{kEditCrop, false},
                           Expect{kEditSelectLoop, false}, Expect{kEditSelectAll, true}, Expect{kEdit16Bits, true}})
        EXPECT_EQ(IsSampleEditEntryEnabled(e.entry), e.enabled) << e.entry;
    SetSampleSelection(0, 2);
    // Fills the scrap; with frames selected as well, the three forms of paste become available.
    SampleEditCommand(kEditCopy);
    for (int16_t entry : {kEditCopy, kEditCut, kEditPaste, kEditPasteReplacing, kEditPasteMixing, kEditCrop})
        EXPECT_TRUE(IsSampleEditEntryEnabled(entry)) << entry;
}

}  // namespace
