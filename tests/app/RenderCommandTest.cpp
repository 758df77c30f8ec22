// The Render command in the whole program: the model score's dialog as drawn, a format chosen by
// clicks, the file named, rendered with its progress shown, and read back with sox.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "audiorender.h"
#include "bridial.h"
#include "digitaldrv.h"
#include "host/headless/headless.h"
#include "playbackhooks.h"
#include "sdomuse.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"

namespace apptest {
namespace {

struct Step {
    enum Kind { kClick, kKey, kGolden } kind;
    int16_t item;
    const char* text;
};

std::vector<Step> gScript;
size_t gAt = 0;
int gIdle = 0;
std::string gChosen;  // the host path of the file chosen
int gProgressSteps = 0;
bool gStopWhileRendering = false;

// A stuck dialog is cancelled rather than left to hang the test.
void Type27() { host::headless::PushCharacter(27); }

// The program's own idle, then one step of the script each time no input is pending.
void Idle() {
    PlaybackIdle();
    if (!NoInputWaiting()) return;
    if (gAt >= gScript.size()) {
        // Rendering: the dialog's steps come between buffers.
        if (GetPlayState() != kPlayStateStopped) {
            // Stop!, once the first buffer is written.
            if (++gProgressSteps == 1 && gStopWhileRendering) {
                const Point p = FrontDialogItemCentre(2);
                testsupport::ScriptDrag({p, p});
            }
        }
        else if (++gIdle > 200) Type27();
        return;
    }
    const Step s = gScript[gAt++];
    switch (s.kind) {
        case Step::kClick: {
            const Point p = FrontDialogItemCentre(s.item);
            testsupport::ScriptDrag({p, p});
            break;
        }
        case Step::kKey: host::headless::PushCharacter(static_cast<uint8_t>(s.text[0])); break;
        case Step::kGolden:
            if (!testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, s.text)) gAt--;
            break;
    }
}

bool ChooseWav(const char*, char* name, size_t capacity, int16_t* kind) {
    std::snprintf(name, capacity, "%s", "tavrel-render");
    *kind = kRenderWav;
    OrvoHostPathInFolder("tavrel-render.WAV", &gChosen);
    return true;
}

class RenderCommandTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The sample base is found again in this run's program folder, not an earlier test's.
        ResetSampleBase();
        gScript.clear();
        gAt = 0;
        gIdle = 0;
        gProgressSteps = 0;
        gChosen.clear();
        gStopWhileRendering = false;
        SetModalIdleHook(Idle);
        SetRenderFileChooser(ChooseWav);
    }
    void TearDown() override {
        SetRenderFileChooser(nullptr);
        SetModalIdleHook(PlaybackIdle);
        if (!gChosen.empty()) std::filesystem::remove(gChosen);
        AppTest::TearDown();
    }
};

TEST_F(RenderCommandTest, TheModelScoreRendersToTheFileChosen) {
    testsupport::ScopedAlertRecorder alerts;
    Document* doc = GetFrontScoreDocument();
    ASSERT_NE(doc, nullptr);
    // 22050 Hz, mono, then Save: the file is named and rendered.
    gScript = {{Step::kGolden, 0, "render-1071-fr"}, {Step::kClick, 4, nullptr}, {Step::kClick, 10, nullptr},
               {Step::kClick, 1, nullptr}};
    EXPECT_TRUE(RenderScoreToAudioFile(doc));
    EXPECT_EQ(gAt, gScript.size());
    EXPECT_GT(gProgressSteps, 0);
    ASSERT_FALSE(gChosen.empty());
    ASSERT_TRUE(std::filesystem::exists(gChosen));
    EXPECT_TRUE(alerts.texts().empty()) << alerts.texts()[0];
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
    if (std::system("command -v soxi >/dev/null 2>&1") == 0) {
        auto soxi = [](const std::string& option) {
            std::string out;
            if (FILE* p = popen(("soxi " + option + " '" + gChosen + "' 2>&1").c_str(), "r")) {
                char b[256];
                while (std::fgets(b, sizeof b, p)) out += b;
                pclose(p);
            }
            return std::atol(out.c_str());
        };
        EXPECT_EQ(soxi("-r"), 22050);
        EXPECT_EQ(soxi("-c"), 1);
        EXPECT_EQ(soxi("-b"), 16);
        EXPECT_GT(soxi("-s"), 22050);
    }
}

TEST_F(RenderCommandTest, StopLeavesTheFileOfWhatWasRenderedAndSaysSo) {
    testsupport::ScopedAlertRecorder alerts;
    gStopWhileRendering = true;
    gScript = {{Step::kClick, 5, nullptr}, {Step::kClick, 1, nullptr}};
    EXPECT_FALSE(RenderScoreToAudioFile(GetFrontScoreDocument()));
    EXPECT_GE(gProgressSteps, 1) << (alerts.texts().empty() ? "" : alerts.texts()[0]);
    ASSERT_FALSE(gChosen.empty());
    // Two buffers of 11025 Hz 16-bit stereo at the most: the one written and the one under way.
    ASSERT_TRUE(std::filesystem::exists(gChosen));
    EXPECT_LE(std::filesystem::file_size(gChosen), 44u + 2 * 22048);
    ASSERT_EQ(alerts.texts().size(), 1u) << (alerts.texts().empty() ? "" : alerts.texts()[0]);
    EXPECT_NE(alerts.texts()[0].find("Rendu interrompu"), std::string::npos) << alerts.texts()[0];
    EXPECT_EQ(GetPlayState(), kPlayStateStopped);
}

TEST_F(RenderCommandTest, CancelWritesNothing) {
    gScript = {{Step::kClick, 3, nullptr}, {Step::kKey, 0, "\x1b"}};
    EXPECT_FALSE(RenderScoreToAudioFile(GetFrontScoreDocument()));
    EXPECT_EQ(gAt, gScript.size());
    EXPECT_TRUE(gChosen.empty());
}

}  // namespace
}  // namespace apptest
