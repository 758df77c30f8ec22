// Drawing of the repeat marks on a staff.
#include <algorithm>
#include <cstdio>

#include "briioelt.h"
#include "bricvt.h"
#include "host/fonts/FerminaGlyphs.h"
#include "score.h"
#include "scoda.h"
#include "sclesol.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"


int16_t GetRepeatGlyph(int16_t type) {
    static constexpr int16_t kGlyphs[] = {kFerminaStartMark,   kFerminaEndMark, kFerminaRepeatStart, kFerminaRepeatEnd,
                                          kFerminaCoda,        kFerminaSign,    kFerminaVoltaStart,  kFerminaVoltaEnd};
    // The table follows the order of the mark types, which start at 1, so a new type needs its
    // glyph at the same place. Other values give 0, on which callers skip the mark.
    return type >= kMarkStart && type <= kMarkVoltaEnd ? kGlyphs[type - 1] : 0;
}

// True when a mark of a type up to kMarkRepeatEnd was drawn at the bar. Jumps, signs and voltas
// leave the result false.
bool DrawRepeatMarks(PartHandle part, PorteeHandle staff, int16_t bar, int16_t x, int16_t y) {
    if (!part || !staff || !(**part).repeatMarks) return false;
    const Portee& s = **staff;
    int16_t entry = s.colours[4] ? 4 : 0;
    bool barMark = false, voltaDrawn = false;
    int16_t voltaX = x;
    char label[96];
    for (int16_t i = FindRepeatMarkAtBar(part, 0, bar); i >= 0; i = FindRepeatMarkAtBar(part, static_cast<int16_t>(i + 1), bar)) {
        const RepeatMark* held = RecordAt<const RepeatMark>((**part).repeatMarks, (**part).repeatCount, i);
        if (!held) break;
        RepeatMark mark = *held;
        int16_t glyph = GetRepeatGlyph(mark.type);
        if (!glyph) continue;
        SetPorteeColour(staff, entry);
        // Set again for each mark, because the label of the one before may have changed the font
        // and size.
        TextFont(GetMusicFont());
        TextSize(s.fontSize);
        // Jumps, signs and voltas stand six line gaps above y: with a gap of 6 that is 36 pixels
        // higher.
        int16_t my = mark.type >= kMarkJump ? static_cast<int16_t>(y - 6 * s.lineGap) : y;
        barMark |= mark.type <= kMarkRepeatEnd;
        label[0] = 0;
        if (mark.type == kMarkVoltaStart) {
            // Several voltas at one bar share a single glyph and set their numbers side by side,
            // so counts 1 and 2 read "1.2.".
            if (!voltaDrawn) {
                MoveTo(x, my);
                DrawChar(glyph);
                voltaX = static_cast<int16_t>(x + CharWidth(kFerminaZero));
                voltaDrawn = true;
            }
            std::snprintf(label, sizeof label, "%d.", mark.count);
            MoveTo(voltaX, my);
            DrawString(label);
            voltaX = static_cast<int16_t>(voltaX + StringWidth(label));
            continue;
        }
        MoveTo(x, my);
        DrawChar(glyph);
        int16_t lx = x + CharWidth(glyph), ly = my;
        if (mark.type == kMarkJump) {
            // The pass on which it jumps (count passes go on first) and the sign it jumps to.
            char pass[16];
            FormatOrdinal(mark.count + 1, pass, sizeof pass, GetLanguage());
            int32_t sign = mark.level;
            FormatResourceText(label, sizeof label, GetStrListText(kJumpLabelList, kJumpLabelText), pass, &sign, 1);
        } else if (mark.type == kMarkSign) {
            // The label begins with a space to stand clear of the glyph.
            std::snprintf(label, sizeof label, " %d", mark.level);
        } else if (mark.type == kMarkRepeatEnd && mark.count >= 2) {
            // A count of 1, played twice, gets no label; a count of 2 reads "x 3". It stands above
            // and to the left, away from the default place after the glyph.
            std::snprintf(label, sizeof label, "x %d", mark.count + 1);
            lx = static_cast<int16_t>(x - 16);
            ly = static_cast<int16_t>(my - 5 * s.lineGap);
        }
        if (label[0]) {
            TextFont(20);
            TextSize(0);
            MoveTo(lx, ly);
            DrawString(label);
        }
        TextFont(3);
    }
    ForeColor(blackColor);
    return barMark;
}

// The rectangle is emptied first, so each false return with a rect leaves it empty. It covers the
// glyph only, not the label.
bool GetRepeatMarkRect(Document* doc, PorteeHandle staff, int16_t n, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!doc || !rect || !part || !thePort) return false;
    const RepeatMark* held = RecordAt<const RepeatMark>((**part).repeatMarks, (**part).repeatCount, n);
    const int16_t glyph = held ? GetRepeatGlyph(held->type) : 0;
    if (!glyph) return false;
    const RepeatMark mark = *held;
    // A position of 1 on measure 4 places the mark at bar 5, and the left edge then moves 8 pixels
    // back from there.
    const int32_t bar = mark.measure + mark.position;
    const Portee& s = **staff;
    // The glyph's width in the staff's music font, measured in the current port and put back.
    const int16_t font = thePort->txFont, size = thePort->txSize;
    TextFont(GetMusicFont());
    TextSize(s.fontSize);
    const int32_t width = CharWidth(glyph);
    TextFont(font);
    TextSize(size);
    const int32_t left = MeasureToWindowX(doc, bar) - GetMeasureHeaderWidth(part, bar) - (mark.position ? 8 : 0);
    // The same rise of six line gaps as in DrawRepeatMarks, so that the rectangle meets the drawn
    // glyph; change both together.
    const int32_t bottom = s.area.top + s.bottomLine - (mark.type >= kMarkJump ? 6 * s.lineGap : 0);
    *rect = Rect{Clamp16(bottom - s.fontSize), Clamp16(left), Clamp16(bottom), Clamp16(left + width)};
    return true;
}
