// The tempo staff: the part's tempo curve as steps 1-127 (25 % to 400 %) drawn as bars.
#include "scletemp.h"

#include <algorithm>
#include <cmath>

#include "bripobj.h"
#include "measures.h"
#include "sclebat.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Steps are scaled as step x height / 128, multiplying first: a staff shorter than 128 pixels
// would otherwise divide by zero on a click and draw every step at its bottom.
int32_t Height(const Portee& s) { return std::max<int32_t>(s.area.bottom - s.area.top, 1); }

// Draws three reference lines from the part's left margin to the right edge, each with its label
// 32 pixels before the line. The middle line is at 100 % because step 64 of 128 lies at half the
// height.
void TempoBackground(PorteeHandle staff, const Rect* area, const Rect*, int32_t) {
    PartHandle part = (**staff).part;
    if (!part) return;
    int16_t left = static_cast<int16_t>(area->left + (**part).leftMargin);
    struct Label {
        int16_t y;
        const char* text;
        int16_t below;
        bool grey;
    };
    // The third value lowers the text baseline from its line: 10 pixels hangs the top label inside
    // the staff, 5 centres the middle one on its line, and 0 lets the bottom one stand on its
    // line.
    const Label labels[] = {{area->top, "400%", 10, false},
                            {static_cast<int16_t>((area->top + area->bottom) / 2), "100%", 5, true},
                            {static_cast<int16_t>(area->bottom - 1), "25%", 0, false}};
    TextFont(3);
    TextSize(9);
    RGBColor grey = {0x8000, 0x8000, 0x8000};
    for (const Label& l : labels) {
        if (l.grey) RGBForeColor(&grey);
        else ForeColor(blackColor);
        MoveTo(left, l.y);
        LineTo(static_cast<int16_t>(area->right - 1), l.y);
        ForeColor(blackColor);
        MoveTo(static_cast<int16_t>(left - 32), static_cast<int16_t>(l.y + l.below));
        DrawString(l.text);
    }
}

// Measures up from the bottom edge: in a staff 50 pixels high, step 64 lies 64 x 50 / 128 = 25
// pixels above it. Pitches of zero or below count as step 0, the bottom itself.
int16_t TempoNoteToY(PorteeHandle staff, int32_t, int16_t, const NoteEvent* event, uint8_t* shown) {
    const Portee& s = **staff;
    if (shown) *shown = kAccidentalByKey;
    int32_t step = event->pitch > 0 ? event->pitch : 0;
    return static_cast<int16_t>(s.area.bottom - step * Height(s) / 128);
}

int16_t TempoYToNote(PorteeHandle staff, Point point, int16_t choice, NoteEvent* event) {
    const Portee& s = **staff;
    if (choice == 99) {
        event->pitch = kRestPitch;
        return kRestPitch;
    }
    // Rounded up, so the step read at a bar's top draws at that same top.
    int32_t h = Height(s), up = std::max<int32_t>(s.area.bottom - point.v, 0);
    // In a staff 50 pixels high, a click 10 above the bottom gives 1280 / 50, rounded up to 26,
    // which draws at 26 x 50 / 128 = 10 again; rounding down would give 25 and draw at 9.
    int32_t step = std::clamp<int32_t>((up * 128 + h - 1) / h, 1, 127);
    event->pitch = static_cast<int8_t>(step);
    return static_cast<int16_t>(step);
}

int16_t TempoDrawNotes(PorteeHandle staff, int32_t x, const NoteEvent* events, int16_t index, int16_t count, int32_t,
                       int16_t, int16_t) {
    // An index outside the events still returns the next index, so a caller's loop moves on.
    if (index < 0 || index >= count) return static_cast<int16_t>(index + 1);
    const NoteEvent& ev = events[index];
    if (ev.pitch > 0) {
        uint8_t shown = 0;
        // One pixel is left free on either side, so equal neighbours stay apart: at x 100 and 10
        // pixels wide, the bar fills 101 to 108. A width of 2 or less leaves nothing to paint.
        Rect r = {TempoTop(staff, &ev, &shown), static_cast<int16_t>(x + 1), (**staff).area.bottom,
                  static_cast<int16_t>(x + TicksToPixels((**staff).part, ev.duration) - 1)};
        SetPorteeColour(staff, 1);
        if (r.right > r.left) PaintRect(&r);
        ForeColor(blackColor);
    }
    return static_cast<int16_t>(index + 1);
}

void TempoMeasureStart(PorteeHandle staff, int16_t, int32_t x, Point, bool) {
    MoveTo(static_cast<int16_t>(x), (**staff).area.top);
    LineTo(static_cast<int16_t>(x), static_cast<int16_t>((**staff).area.bottom - 1));
}

void TempoMenuItems(PorteeHandle, MenuInfo**) {}
bool TempoMenuCommand(PorteeHandle, int16_t) { return false; }

}  // namespace

int16_t TempoTop(PorteeHandle staff, const NoteEvent* event, uint8_t* shown) {
    return TempoNoteToY(staff, 0, 0, event, shown);
}

void InstallTempoKind(PorteeHandle staff) {
    Portee& s = **staff;
    s.kind = kPorteeTempo;
    s.basePitch = 0;
    s.pitched = 0;
    s.headerIcons = 0;
    s.instrument = -1;
    s.kindProcs = PorteeKind{PrepareUnpitchedPortee, TempoBackground,   nullptr,        TempoNoteToY,    TempoYToNote,
                             TempoDrawNotes,         TempoMeasureStart, TempoMenuItems, TempoMenuCommand};
}

// Equal steps multiply the speed by equal ratios: the base is the 63rd root of 4, so 63 steps
// quadruple it. It is rounded slightly up; a base just below the root would make the truncating
// cast give 99 at step 64.
int16_t TempoStepToPercent(int16_t step) {
    step = std::clamp<int16_t>(step, 1, 127);
    return static_cast<int16_t>(25.0 * std::pow(1.022248561, step - 1));
}

// Truncation gives steps 1 and 2 the same 25 %, so searching upwards settles on the lower one.
int16_t TempoPercentToStep(int16_t percent) {
    for (int16_t s = 1; s <= 127; s++)
        if (TempoStepToPercent(s) >= percent) return s;
    return 127;
}

void ShowTempoPortee(Document* doc, bool show) {
    if (!doc) return;
    doc->tempoShown = show ? 1 : 0;
    PartHandle part = doc->currentPart;
    if (!part) return;
    PorteeHandle staff = nullptr;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        if ((**(**part).staves[i]).kind != kPorteeTempo) continue;
        // The loop runs on after the first match so that a second tempo staff gets reported; the
        // first one found is used.
        if (staff) ReportInternalError("scletemp", 1);  // a part has one tempo staff at most
        else staff = (**part).staves[i];
    }
    if (!staff) {
        // This also happens when show is false: the new staff is then simply hidden. Only a new
        // staff gets the standard name, so an existing one keeps its own.
        staff = NewPorteeOfKind(part, kPorteeTempo);
        if (!staff) return;
        CopyBoundedText((**staff).name, sizeof (**staff).name, GetStrText(kTempoStaffName));
    }
    (**staff).shown = doc->tempoShown;
}
