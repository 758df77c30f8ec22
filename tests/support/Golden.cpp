/*
 * Compares a PNG with a stored one pixel by pixel, or overwrites the stored one when the
 * environment asks for it. The window checks save the headless window to a file and pass it on to
 * the PNG check. Mismatches are reported through gtest and not returned, so a caller carries on
 * after them.
 */
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/headless/screen.h"
#include "toolbox/events/Events.h"

namespace testsupport {

void CheckGoldenWindow(const std::string& goldenDir, const std::string& outputDir, const std::string& name) {
    const std::string actual = outputDir + "/" + name + ".png";
    ASSERT_TRUE(host::headless::SaveWindowPng(actual));
    CheckGoldenPng(goldenDir, actual, name);
}

void CheckGoldenPng(const std::string& goldenDir, const std::string& actual, const std::string& name) {
    const std::string golden = goldenDir + "/" + name + ".png";
    const char* update = std::getenv("ORVO_UPDATE_GOLDEN");
    if (update && *update == '1') {
        std::ifstream from(actual, std::ios::binary);
        std::ofstream to(golden, std::ios::binary);
        to << from.rdbuf();
        ASSERT_TRUE(to.good()) << golden;
        return;
    }
    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::vector<uint32_t> want, got;
    ASSERT_TRUE(host::headless::LoadPngRgb(golden, &w1, &h1, &want)) << golden << " (ORVO_UPDATE_GOLDEN=1 makes it)";
    ASSERT_TRUE(host::headless::LoadPngRgb(actual, &w2, &h2, &got)) << actual;
    ASSERT_EQ(w1, w2);
    ASSERT_EQ(h1, h2);
    size_t differ = 0;
    // The sizes were found equal above, so one index serves both pictures.
    for (size_t i = 0; i < want.size(); i++) differ += want[i] != got[i];
    EXPECT_EQ(differ, 0u) << name << ": " << differ << " pixels differ; see " << actual;
}

bool CheckGoldenWindowOnceDrawn(const std::string& goldenDir, const std::string& outputDir, const std::string& name) {
    EventRecord e;
    // EventAvail looks without taking the event, which stays queued for the application. The true
    // returned below means compared, not matched.
    if (EventAvail(updateMask | activMask, &e)) return false;
    CheckGoldenWindow(goldenDir, outputDir, name);
    return true;
}

}  // namespace testsupport
