// A score window over a long score (500 measures, 8 staves of eighth notes) on a 1024 x 768
// screen: a page scrolled horizontally and vertically, and a whole relayout after a zoom change,
// beside a full-screen CopyBits, in milliseconds. Aim: a page scroll under 16 ms.
#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/ScoreFill.h"
#include "bricvt.h"
#include "bripobj.h"
#include "drawhelpers.h"
#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "measures.h"
#include "preferences.h"
#include "score.h"
#include "sclesol.h"
#include "scorewindow.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

namespace {

// The one size for the whole run: the host window, the toolbox screen, the offscreen image and the
// final copy all take it, so that copy is never scaled.
constexpr int16_t kWidth = 1024, kHeight = 768;
constexpr int kMeasures = 500;

}  // namespace

// With a file name, the window as the last relayout left it is written there as a PNG.
int main(int argc, char** argv) {
    host::headless::SetQuiet(true);
    host::headless::UseVirtualClock(1000000);
    if (!bench::OpenResourceFiles({ORVO_STAGE_DIR "/Worvo/WINIT.RSR", ORVO_STAGE_DIR "/Rsrc/Tavrel.rsr",
                                   ORVO_STAGE_DIR "/Rsrc/PelTavun.rsr", ORVO_STAGE_DIR "/Rsrc/TavrelFr.rsr"}))
        return 1;
    // The managers start in the Toolbox's usual order: QuickDraw, fonts, windows, menus, dialogs.
    // The screen gets its size and the menu bar its place before InitWindows, which lays out the
    // desktop from them.
    OrvoInitQuickDraw();
    InitFonts();
    host::headless::ResizeWindow(kWidth, kHeight);
    Rect screen = {0, 0, kHeight, kWidth};
    if (!OrvoResizeScreen(&screen)) return 1;
    OrvoResetWindows();
    OrvoSetMenuBarRect(Rect{0, 0, 20, kWidth});
    InitWindows();
    InitMenus();
    InitDialogs(nullptr);
    if (!LoadColorPalette()) return 1;
    LoadColorIcons();

    Document* doc = NewScoreWindow();
    if (!doc) return 1;
    // One pointer serves as both document and window, which holds only while the window record
    // lies at the very start of Document.
    auto window = reinterpret_cast<WindowPtr>(doc);
    PartHandle part = doc->currentPart;
    // Adds six staves, counting on the new score to bring the first two. Even indices are treble
    // and odd ones bass, the same parity that picks the base pitch in the fill below.
    for (int i = 2; i < 8; i++)
        if (!NewPorteeOfKind(part, i % 2 ? kPorteeBass : kPorteeTreble)) return 1;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        bench::FillWithEighths((**part).staves[i], kMeasures, static_cast<int8_t>(i % 2 ? 43 : 62));
    // The top at 40 clears the 20-row menu bar. With a height of 768 - 60 = 708 the window ends at
    // row 748, still on the screen.
    MoveWindow(window, 0, 40, false);
    SizeWindow(window, kWidth, kHeight - 60, true);
    ShowHide(window, true);
    SetPort(window);
    RelayoutWholeWindow(doc);
    // ValidRect works on the current port, hence the SetPort above. It leaves no update pending
    // from the showing and the relayout.
    ValidRect(&window->portRect);

    // Forward one page, then back, so that every call scrolls by pixels.
    Rect music;
    GetMusicRect(doc, &music);
    const auto page = static_cast<int16_t>(music.bottom - music.top);
    bool forward = true;
    double vertical = bench::SecondsPerCall(
                          [&] {
                              // Both directions move the same distance, since integer division
                              // cuts toward zero: a page of 601 gives -300, then 300. Each pair of
                              // calls so brings the view back without drift.
                              ScrollViewVertically(doc, static_cast<int16_t>(forward ? -page / 2 : page / 2));
                              forward = !forward;
                          },
                          0.5, 2) *
                      1000;
    // Time runs at 96 units to the quarter, so a view spanning 1920 units shows 20 quarters and
    // the step is 10. A view of less than two quarters would give a step of 0.
    const int16_t quarters = static_cast<int16_t>(
        (WindowXToTime(doc, doc->viewRect.right) - GetHScrollTime(doc)) / 96 / 2);
    // Set again because an odd number of vertical calls leaves the flag false.
    forward = true;
    double horizontal = bench::SecondsPerCall(
                            [&] {
                                ScrollViewHorizontally(doc, static_cast<int16_t>(forward ? -quarters : quarters));
                                forward = !forward;
                            },
                            0.5, 2) *
                        1000;
    // A page by the scroll bars' page areas: all of the view is drawn again.
    forward = true;
    // Calls the scroll bar's action procedure directly, with no mouse tracking. 23 and 22 are the
    // Control Manager's part codes for the page-down and page-up areas.
    auto pageBy = [&](ControlHandle bar, void (*action)(ControlHandle, int16_t)) {
        return bench::SecondsPerCall(
                   [&] {
                       action(bar, forward ? 23 : 22);
                       forward = !forward;
                   },
                   0.5, 2) *
               1000;
    };
    double pageV = pageBy(doc->vScroll, VScrollAction);
    double pageH = pageBy(doc->hScroll, HScrollAction);
    int16_t zoom = 10;
    double relayout = bench::SecondsPerCall(
                          [&] {
                              // Starting from 10, the first call sets 12 and the next 10, so each
                              // call lays out for a zoom other than the one before. The measure
                              // positions are computed anew before the window is laid out from
                              // them.
                              zoom = static_cast<int16_t>(zoom == 10 ? 12 : 10);
                              (**part).zoom = zoom;
                              ComputeMeasurePositions(part);
                              RelayoutWholeWindow(doc);
                          },
                          0.5, 1) *
                      1000;

    // Must come before the CopyBits timing, which paints over the whole screen. A failed write is
    // only reported, and the figures still follow.
    if (argc > 1 && !host::headless::SaveWindowPng(argv[1])) std::fprintf(stderr, "cannot write %s\n", argv[1]);
    // Nothing is drawn into the image, as only the time of the copy matters.
    GrafPtr image = OrvoNewOffscreenPort(kWidth, kHeight, 0);
    GrafPtr screenPort = OrvoScreenPort();
    if (!image || !screenPort) return 1;
    SetPort(screenPort);
    Rect whole = {0, 0, kHeight, kWidth};
    double copy = bench::SecondsPerCall(
                      [&] { CopyBits(&image->portBits, &screenPort->portBits, &whole, &whole, srcCopy, nullptr); }, 0.5,
                      4) *
                  1000;
    std::printf("%-48s %8.3f ms\n", "full-screen CopyBits", copy);
    std::printf("%-48s %8.3f ms  %s\n", "half a page scrolled vertically", vertical,
                vertical < 16 ? "meets the aim" : "ABOVE THE AIM");
    std::printf("%-48s %8.3f ms  %s\n", "half a page scrolled horizontally", horizontal,
                horizontal < 16 ? "meets the aim" : "ABOVE THE AIM");
    std::printf("%-48s %8.3f ms  %s\n", "a page scrolled vertically", pageV,
                pageV < 16 ? "meets the aim" : "ABOVE THE AIM");
    std::printf("%-48s %8.3f ms  %s\n", "a page scrolled horizontally", pageH,
                pageH < 16 ? "meets the aim" : "ABOVE THE AIM");
    std::printf("%-48s %8.3f ms\n", "relayout and redraw after a zoom", relayout);
    // Only the image was created here; the screen's port is borrowed and stays.
    OrvoDisposeOffscreenPort(image);
    DisposeScoreWindow(doc);
    return 0;
}
