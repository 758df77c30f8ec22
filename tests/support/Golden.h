// Golden pictures: the headless window compared pixel for pixel with a PNG under tests/golden/, or
// written there when ORVO_UPDATE_GOLDEN=1 (look at it before committing it).
#pragma once

#include <string>

namespace testsupport {

// Saves the window as outputDir/name.png and compares it with goldenDir/name.png.
void CheckGoldenWindow(const std::string& goldenDir, const std::string& outputDir, const std::string& name);
// A PNG file made elsewhere (a printed page rendered, ...) compared with goldenDir/name.png, or
// copied there under ORVO_UPDATE_GOLDEN=1.
void CheckGoldenPng(const std::string& goldenDir, const std::string& actualPath, const std::string& name);
// The same once the windows have taken their activate and update events; false, nothing checked,
// while some are pending (a script tries again at its next step).
bool CheckGoldenWindowOnceDrawn(const std::string& goldenDir, const std::string& outputDir, const std::string& name);

}  // namespace testsupport
