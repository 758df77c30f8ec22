// The dialogs that have French pictures, as they look in English.
#include "prompts.h"
#include "signatures.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/Golden.h"

namespace appdialogs_test {
namespace {

// Runs four dialogs in turn with the English resources, each compared with its reference picture
// and then closed by one key. The step callback must be set before the dialog is called, because
// the call returns only once the dialog has been answered.
class EnglishDialogsTest : public AppDialogsTest {
protected:
    // The constructor runs before SetUp, so the language is already chosen when the fixture is set
    // up.
    EnglishDialogsTest() { language_ = "/Rsrc/TavrelUs.rsr"; }
    // At the first dry step: the screen against the picture, then key answers.
    static void CheckThenType(const char* name, const char* key) {
        // The callback captures nothing, so its name and key pass through statics.
        gName = name;
        gKey = key;
        gStep = [](int) {
            testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, gName);
            Type(gKey);
            return true;
        };
    }
    static inline const char* gName = nullptr;
    static inline const char* gKey = nullptr;
};

TEST_F(EnglishDialogsTest, MessageBoxAndPromptsAsDrawn) {
    CheckThenType("appdialogs-message-us", "\r");
    AlertMessage("The file %s could not be opened: the disk is full.", "Sonata.mus");
    CheckThenType("appdialogs-prompt-us", "\x1b");
    char text[64] = "Untitled score";
    AskText("Title of the score:", text, sizeof text, 0);
    CheckThenType("appdialogs-slider-us", "\x1b");
    int16_t value = 120;
    AskValueWithSlider(128, &value, true, nullptr, 0);
    CheckThenType("appdialogs-keytime-us", "\x1b");
    int16_t key = 10, mode = 0, numerator = 6, denominator = 8;
    EXPECT_FALSE(AskKeyAndTime(&key, &mode, &numerator, &denominator));
    EXPECT_FALSE(gGuardFired);
}

}  // namespace
}  // namespace appdialogs_test
