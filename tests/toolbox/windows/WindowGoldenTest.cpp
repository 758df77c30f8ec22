// The frames of every window definition, active and inactive, overlapping on the desktop, compared
// with tests/golden/windows-frames.png. ORVO_UPDATE_GOLDEN=1 writes the picture again; look at it
// before committing it.
#include "tests/support/Golden.h"
#include "tests/toolbox/windows/WindowsFixture.h"

namespace windows_test {
namespace {

class WindowGoldenTest : public WindowsTest {};

TEST_F(WindowGoldenTest, FramesOfEveryDefinition) {
    SetPort(OrvoScreenPort());
    EraseRect(&kMenuBar);
    New(R(30, 60, 300, 230), zoomDocProc, true, "Partition inactive");
    WindowPtr dialog = New(R(360, 60, 600, 180), dBoxProc, false, "");
    reinterpret_cast<WindowPeek>(dialog)->contentColour = 224;
    SetEmptyRgn(reinterpret_cast<WindowPeek>(dialog)->shownRgn);
    OrvoRecalcWindowRegions();
    New(R(40, 300, 180, 400), plainDBox, false, "");
    New(R(220, 320, 360, 420), altDBoxProc, false, "");
    WindowPtr palette = New(R(430, 240, 600, 330), rDocProc, true, "Palette");
    SelectWindow(palette);
    WindowPtr front = New(R(150, 130, 420, 290), zoomDocProc, true,
                          "Une partition dont le titre est bien trop long pour sa barre");
    reinterpret_cast<WindowPeek>(front)->windowFlags |= kOrvoWindowCollapseBox;
    SelectWindow(front);
    OrvoCallWindowDef(front, wDrawGIcon, 0);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "windows-frames");
}

}  // namespace
}  // namespace windows_test
