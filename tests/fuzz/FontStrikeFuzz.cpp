// The 'FONT' strike reader on any bytes, and for a strike it accepts, the metrics and glyph images
// of its characters at its own size and scaled, plain and styled.
#include <cstdint>
#include <vector>

#include "host/headless/headless.h"
#include "toolbox/fonts/FontStrike.h"
#include "toolbox/fonts/GlyphImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kQuiet = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    (void)kQuiet;
    OrvoFontStrike strike;
    if (!OrvoParseStrike(data, size, &strike)) return 0;
    uint32_t fraction = 0;
    OrvoGlyphFont font;
    font.strike = &strike;
    font.family = 1;
    font.strikeSize = 12;
    font.spExtra = 0x18000;
    font.spaceFraction = &fraction;
    const uint8_t faces[] = {0, kOrvoBold | kOrvoItalic | kOrvoUnderline | kOrvoOutline | kOrvoShadow};
    for (int16_t size : {12, 25}) {
        font.size = size;
        for (uint8_t face : faces) {
            font.face = face;
            for (int ch = 0; ch < 256; ch += 11) {
                OrvoGlyphMetrics m = OrvoGetGlyphMetrics(font, static_cast<uint8_t>(ch));
                // Huge glyphs are valid but slow; the reader's bounds are what is under test.
                if (int64_t{m.width + 1} * (m.height + 1) * size / 12 * size / 12 > 20000) continue;
                OrvoGlyphImage image;
                OrvoBuildGlyphImage(font, static_cast<uint8_t>(ch), nullptr, &image);
            }
        }
    }
    OrvoResetGlyphCache();
    host::headless::ClearRecords();
    return 0;
}
