// Golden pictures: the headless window compared pixel for pixel with a PNG under tests/golden/, or
// written there when ORVO_UPDATE_GOLDEN=1 (look at it before committing it).
#pragma once

#include <string>

namespace testsupport {

// Saves the window as outputDir/name.png and compares it with goldenDir/name.png.
void CheckGoldenWindow(const std::string& goldenDir, const std::string& outputDir, const std::string& name);

}  // namespace testsupport
