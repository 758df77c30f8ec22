// A 60-character DrawString in the Windows faces at 12 points, beside the same string in the
// bitmap system font and a fill of the same box, in microseconds per string, in the same run.
// Aim: the Windows faces within 3 times the bitmap font.
#include <cstdio>

#include "bench/BenchSupport.h"
#include "host/headless/headless.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

template <typename Body>
double Micros(Body body) {
    return bench::SecondsPerCall(body, 0.4, 16) * 1e6;
}

const char kText[] = "The quick brown fox jumps over the lazy dog, 0123456789 ab";

}  // namespace

int main() {
    host::headless::SetQuiet(true);
    if (!bench::OpenResourceFiles({ORVO_STAGE_DIR "/Worvo/WINIT.RSR"})) return 1;
    OrvoInitQuickDraw();
    InitFonts();
    GrafPtr port = OrvoNewOffscreenPort(1024, 768, 0);
    if (!port) return 1;
    SetPort(port);
    char text[61];
    // kText holds 58 characters, so the last two places wrap round to its first two, "Th". sizeof
    // counts the closing zero as well, hence the - 1.
    for (int i = 0; i < 60; i++) text[i] = kText[i % (sizeof kText - 1)];
    text[60] = 0;

    TextFont(0);
    TextSize(12);
    // Measured before the Windows faces are installed, and the divisor of the ratios printed for
    // them. DrawString moves the pen along, so MoveTo has to put it back before each string or the
    // text would run off the port.
    const double bitmap = Micros([&] {
        MoveTo(10, 100);
        DrawString(text);
    });
    FontInfo info;
    GetFontInfo(&info);
    // The box the string covers when drawn from (10, 100): the ascent above the baseline, the
    // descent below it. The metrics are those of font 0 at 12 points, so they must be read before
    // TextFont changes the face.
    Rect box = {int16_t(100 - info.ascent), 10, int16_t(100 + info.descent), int16_t(10 + StringWidth(text))};
    const double fill = Micros([&] { EraseRect(&box); });
    std::printf("%-40s %9.2f us\n", "fill of the string's box", fill);
    std::printf("%-40s %9.2f us\n", "DrawString, bitmap system font 12", bitmap);

    OrvoInstallWinFonts();
    OrvoRebuildWinFontTable();
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        int16_t number = 0;
        // A number still 0 after the call means the face was not found; it is reported and skipped
        // without failing the run.
        OrvoGetWinFNum(face, &number);
        if (!number) {
            std::printf("%-40s not installed\n", face);
            continue;
        }
        TextFont(number);
        TextSize(12);
        for (int16_t style : {int16_t{0}, int16_t{kOrvoBold}}) {
            TextFace(style);
            const double t = Micros([&] {
                MoveTo(10, 100);
                DrawString(text);
            });
            char what[64];
            std::snprintf(what, sizeof what, "DrawString, %s 12%s", face, style ? " bold" : "");
            // With the bitmap font at 2 us, a face at 5 us shows 2.50 and meets the aim. The
            // verdict is only printed: the exit status stays 0 either way.
            std::printf("%-40s %9.2f us  %6.2f x the bitmap font  %s\n", what, t, t / bitmap,
                        t <= 3 * bitmap ? "meets the aim" : "BELOW THE AIM");
        }
        TextFace(0);
    }
    OrvoSetWinFontHooks({});
    OrvoDisposeOffscreenPort(port);
    return 0;
}
