// The staff rendering pass's small guitar chord charts, for the chord diagrams and the chord-name
// line.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "briconv.h"
#include "drawhelpers.h"
#include "guitarchords.h"
#include "saffinst.h"
#include "sclesol.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Draws one guitar chord as a small chart in layers: grid, dots, fret number or nut, string marks,
// then name. The layout rests on three values worked out once, the column width f, the row height
// l and the grid's corner (left, top), so changing one moves every layer. The dictionary entry and
// its dots are copied to the stack before any drawing, and the port's text state and clip are
// saved next and put back at the end. An early return therefore belongs only before the saving
// starts.
void UseColour(uint8_t index) {
    if (index) SetForePaletteColor(index);
    else ForeColor(blackColor);
}


// The width is measured in the port's current font and size, so these must be set first. A text 30
// wide centred on 100 starts at 85.
void DrawCentred(const char* text, int32_t centre, int32_t baseline) {
    const auto length = static_cast<int16_t>(std::strlen(text));
    MoveTo(Clamp16(centre - TextWidth(text, 0, length) / 2), Clamp16(baseline));
    DrawText(text, 0, length);
}

}  // namespace

void DrawGuitarChord(int16_t n, int16_t transposition, const Rect* rect, bool withName, uint8_t lineColour,
                     uint8_t dotColour, uint8_t textColour) {
    if (n < 0 || !rect) return;
    const GuitarChord* held = GetGuitarChord(n);
    if (!held) {
        ReportInternalError("saffinst", 1);
        return;
    }
    const int32_t width = int32_t{rect->right} - rect->left, height = int32_t{rect->bottom} - rect->top;
    if (width <= 0 || height <= 0) return;
    const int32_t firstFret = int32_t{transposition} + held->baseFret;
    // Moving down past the nut leaves nothing to draw: baseFret 2 with transposition -3 gives -1.
    if (firstFret < 0) return;
    // Drawing text may move memory: the entry is taken out first.
    const GuitarChord entry = *held;
    GuitarChordDot dots[UINT8_MAX];
    const RecordList<GuitarChordDot> stored = RecordsOf<GuitarChordDot>(entry.dots, entry.dotCount);
    const int32_t dotCount = std::min<int32_t>(stored.count, UINT8_MAX);
    std::copy(stored.list, stored.list + dotCount, dots);

    // Saved through the port, which a page being recorded for the printer keeps recording.
    const PortText saved = SavePortText();
    RgnHandle savedClip = ClipToRect(rect);
    TextFont(3);
    TextFace(0);
    TextSize(Clamp16(std::clamp<int32_t>(height / (withName ? 7 : 6), 8, 24)));
    FontInfo info{};
    GetFontInfo(&info);
    const int32_t textHeight = info.ascent + info.descent + info.leading;
    const int32_t f = width / 7;
    // A row is at least 1 high, even when the text lines take the whole height. With a name,
    // height 100 and textHeight 18, l is (100 - 36 - 1) / 6 = 10 and the grid starts 18 + 7 = 25
    // below the rect's top.
    const int32_t l = std::max<int32_t>((height - textHeight * (withName ? 2 : 1) - 1) / (withName ? 6 : 5), 1);
    const int32_t left = rect->left + f + f / 2;
    const int32_t top = rect->top + textHeight + (height - textHeight * (withName ? 2 : 1) - 5 * l) / 2;

    UseColour(lineColour);
    for (int32_t k = 0; k < 6; k++) {
        MoveTo(Clamp16(left), Clamp16(top + k * l));
        LineTo(Clamp16(left + 5 * f), Clamp16(top + k * l));
        MoveTo(Clamp16(left + k * f), Clamp16(top));
        LineTo(Clamp16(left + k * f), Clamp16(top + 5 * l));
    }
    UseColour(dotColour);
    for (int32_t i = 0; i < dotCount; i++) {
        const GuitarChordDot& d = dots[i];
        const int32_t rowTop = top + int32_t{d.row} * l;
        Rect r;
        // Only a dot spanning several strings becomes a bar; equal string numbers give a single
        // oval. With f = 10, strings 1 to 4 cover left + 5 to left + 45 before the inset.
        if (d.lastString > d.firstString) {
            // The cells of those strings, inset.
            r = Rect{Clamp16(rowTop), Clamp16(left + d.firstString * f - f / 2), Clamp16(rowTop + l),
                     Clamp16(left + d.lastString * f - f / 2 + f)};
            InsetRect(&r, Clamp16(f / 6), Clamp16(l / 6));
            PaintRect(&r);
        } else {
            const int32_t x = left + d.firstString * f;
            r = Rect{Clamp16(rowTop), Clamp16(x - f / 2), Clamp16(rowTop + l), Clamp16(x - f / 2 + f)};
            PaintOval(&r);
        }
    }
    UseColour(textColour);
    if (firstFret > 1) {
        char number[12];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(firstFret));
        const auto length = static_cast<int16_t>(std::strlen(number));
        MoveTo(Clamp16(left - f / 4 - TextWidth(number, 0, length)), Clamp16(top + info.ascent / 2));
        DrawText(number, 0, length);
    } else {
        // The nut sits on top of the first grid line, and the extra pixel at the right covers the
        // last string's line.
        const Rect nut = {Clamp16(top - std::max<int32_t>(l / 3, 1)), Clamp16(left), Clamp16(top), Clamp16(left + 5 * f + 1)};
        PaintRect(&nut);
    }
    for (int16_t s = 0; s < kGuitarStrings; s++) {
        const char mark[2] = {entry.marks[s], 0};
        if (mark[0] && mark[0] != ' ') DrawCentred(mark, left + s * f, top - std::max<int32_t>(l / 3, 1) - info.descent - 1);
    }
    if (withName) {
        char name[kChordTextSize];
        if (transposition == 0) BuildChordName(&entry.chord, name, sizeof name);
        else ChordToTransposedName(&entry.chord, name, 0, transposition);
        DrawCentred(name, left + 5 * f / 2, top + 5 * l + info.ascent + 1);
    }
    ForeColor(blackColor);
    RestoreClip(savedClip);
    RestorePortText(saved);
}
