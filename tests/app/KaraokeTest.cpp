// The karaoke window on the program started headless with the model score, a lyrics staff of
// thirty-second-note syllables added, the virtual clock stepped 5 ms at each modal step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bripobj.h"
#include "britext.h"
#include "karaoke.h"
#include "menucommands.h"
#include "playbackhooks.h"
#include "sclesol.h"
#include "sdomuse.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DialogScript.h"
#include "tests/support/AlertRecorder.h"

namespace apptest {
namespace {

using Range = std::pair<int32_t, int32_t>;

// Each syllable lasts 12 ticks: shorter than any step but the walk's own would skip some.
const char* const kSyllables[] = {"Do ", "re ", "mi ", "fa ", "sol ", "la ", "si ", "do"};
constexpr int32_t kSyllableTicks = 12;
constexpr size_t kGoldenAt = 4;  // the picture is taken while "sol " is lit
constexpr int kMaxSteps = 40000;

enum Phase { kToGolden, kToLast, kToFirstAgain, kClosing };
struct KaraokeRun {
    Phase phase = kToGolden;
    std::vector<Range> seen;  // every selection the window showed, in turn
    size_t restartedAt = 0;
    int steps = 0;
} gRun;

void Click(int16_t item) {
    const Point p = DialogItemPoint(item);
    testsupport::ScriptDrag({p, p});
}

void Idle() {
    PlaybackIdle();
    host::headless::AdvanceMillis(5);
    TEHandle te = KaraokeText();
    if (!te || DialogInputPending()) return;
    const Range now{(**te).selStart, (**te).selEnd};
    if (now.first != now.second && (gRun.seen.empty() || gRun.seen.back() != now)) gRun.seen.push_back(now);
    const bool stuck = ++gRun.steps > kMaxSteps;
    switch (gRun.phase) {
        case kToGolden:
            if (stuck) {
                Click(1);
                gRun.phase = kClosing;
            } else if (gRun.seen.size() > kGoldenAt &&
                       testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "karaoke-playing"))
                gRun.phase = kToLast;
            break;
        case kToLast:
            // Played on past the last syllable and beyond the end, Start plays from the top again.
            if (gRun.seen.size() >= std::size(kSyllables) && GetPlayState() == kPlayStateStopped) {
                gRun.restartedAt = gRun.seen.size();
                Click(4);
                gRun.phase = kToFirstAgain;
            } else if (stuck) {
                Click(1);
                gRun.phase = kClosing;
            }
            break;
        case kToFirstAgain:
            if (gRun.seen.size() > gRun.restartedAt || stuck) {
                Click(1);
                gRun.phase = kClosing;
            }
            break;
        case kClosing: break;
    }
}

class KaraokeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        gRun = KaraokeRun{};
        SetModalIdleHook(Idle);
    }
    void TearDown() override {
        SetModalIdleHook(PlaybackIdle);
        AppTest::TearDown();
    }
};

TEST_F(KaraokeTest, EveryShortSyllableIsLitInTurnAndStartPlaysFromTheTopAgain) {
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    PorteeHandle lyrics = NewPorteeOfKind(part, kPorteeText);
    ASSERT_NE(lyrics, nullptr);
    std::vector<Range> expected;
    int32_t offset = 0;
    for (size_t i = 0; i < std::size(kSyllables); i++) {
        const auto start = static_cast<int32_t>(i) * kSyllableTicks;
        ASSERT_GE(AddTextObject(lyrics, start, start + kSyllableTicks - 1, kSyllables[i]), 0);
        const auto n = static_cast<int32_t>(std::strlen(kSyllables[i]));
        expected.push_back({offset, offset + n});
        offset += n;
    }
    const int16_t tempo = (**part).tempo;

    app->ChooseMenu(kMenuScore, 8);

    expected.push_back(expected.front());
    EXPECT_EQ(gRun.seen, expected);
    EXPECT_EQ(gRun.phase, kClosing);
    EXPECT_EQ(KaraokeText(), nullptr);
    EXPECT_EQ((**part).tempo, tempo);
    StopPlayback();
}

// The text stops, with its message, at the syllable that starts past 20000 characters; each
// syllable keeps its object's style.
TEST_F(KaraokeTest, TheTextStopsAtTheSyllablePastItsLimit) {
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    PorteeHandle lyrics = NewPorteeOfKind(doc->currentPart, kPorteeText);
    ASSERT_NE(lyrics, nullptr);
    const std::string longer(15000, 'a');
    for (int32_t i = 0; i < 3; i++) ASSERT_GE(AddTextObject(lyrics, i * 96, i * 96 + 95, longer.c_str()), 0);
    TextObject h;
    ASSERT_NE(GetTextObject(lyrics, 1, &h), nullptr);
    h.style.size = 18;
    ASSERT_TRUE(SetTextObjectHeader(lyrics, 1, h));

    testsupport::ScopedAlertRecorder alerts;
    TEHandle te = BuildLyricsText(lyrics);
    ASSERT_NE(te, nullptr);
    EXPECT_EQ((**te).teLength, 30000);
    EXPECT_EQ(alerts.alerts().size(), 1u);
    const int16_t sizes[][2] = {{0, 10}, {14999, 10}, {15000, 18}, {29999, 18}};
    for (const auto& c : sizes) {
        TETextStyle style{};
        int16_t height = 0, ascent = 0;
        TEGetStyle(c[0], &style, &height, &ascent, te);
        EXPECT_EQ(style.tsSize, c[1]) << c[0];
    }
    EXPECT_EQ(AppendLyricsText("b", 1, te), -1);
    TEDispose(te);
}

}  // namespace
}  // namespace apptest
