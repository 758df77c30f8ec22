// The text staff: it holds text objects only, framed when frameTexts is on.
#include "scletext.h"

#include "bripobj.h"
#include "sclebat.h"
#include "sclesol.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "sselgaff.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr const char* kModule = "scletext";

// Draws only the horizontal edges of the frame; TextMeasureStart adds the verticals at the
// measures. Both stop at bottom - 2, so a change here must be made there too or the corners no
// longer meet.
void TextBackground(PorteeHandle staff, const Rect* area, const Rect*, int32_t) {
    PartHandle part = (**staff).part;
    if (!(**staff).frameTexts || !part) return;
    int16_t left = static_cast<int16_t>(area->left + (**part).leftMargin);
    for (int16_t y : {area->top, static_cast<int16_t>(area->bottom - 2)}) {
        MoveTo(left, y);
        LineTo(static_cast<int16_t>(area->right - 1), y);
    }
}

// Events have no height on this staff, so each one maps to 0.
int16_t TextNoteToY(PorteeHandle, int32_t, int16_t, const NoteEvent*, uint8_t* shown) {
    if (shown) *shown = kAccidentalByKey;
    return 0;
}

// The event is left untouched, whatever point was clicked.
int16_t TextYToNote(PorteeHandle, Point, int16_t, NoteEvent*) { return -2; }

// Nothing to draw; past index so the caller always moves on.
int16_t TextDrawNotes(PorteeHandle, int32_t, const NoteEvent*, int16_t index, int16_t, int32_t, int16_t, int16_t) {
    return static_cast<int16_t>(index + 1);
}

void TextMeasureStart(PorteeHandle staff, int16_t measure, int32_t x, Point clipTopLeft, bool) {
    const Portee& s = **staff;
    if (s.frameTexts) {
        MoveTo(static_cast<int16_t>(x), s.area.top);
        LineTo(static_cast<int16_t>(x), static_cast<int16_t>(s.area.bottom - 2));
    }
    // The boxed number does not depend on the frame. Measures count from 0, so measure 0 shows as
    // 1, and the box is placed at the top of the clip area, not of the staff.
    if (s.barNumbers) DrawBoxedNumber(static_cast<int16_t>(x + 1), clipTopLeft.v, measure + 1);
}

// The order of appending must match the item numbers in TextMenuCommand: lyrics is 1, framing is
// 2.
void TextMenuItems(PorteeHandle staff, MenuInfo** menu) {
    ScoreShell().appendPorteeMenuItem(menu, GetStrText(kLyricsMenuText), false);
    ScoreShell().appendPorteeMenuItem(menu, GetStrText(kFrameTextsMenuText), (**staff).frameTexts != 0);
}

bool TextMenuCommand(PorteeHandle staff, int16_t item) {
    switch (item) {
        case 1: {
            ScoreShell().editLyrics(staff);
            PartHandle part = (**staff).part;
            // The document counts as modified after every call of the lyrics editor, since no
            // result is looked at here.
            if (part && (**part).document) (**part).document->modified = 1;
            return true;
        }
        case 2: (**staff).frameTexts = !(**staff).frameTexts; return true;
        default: ReportInternalError(kModule, 2); return false;
    }
}

}  // namespace

// Turning a staff into this kind discards its note events and tablature, so a caller that wants
// them back must save them first.
void InstallTextKind(PorteeHandle staff) {
    ClearNoteEvents(staff);
    DisposeTablature(staff);
    Portee& s = **staff;
    s.kind = kPorteeText;
    s.basePitch = 0;
    s.pitched = 0;
    s.headerIcons = 1;
    s.instrument = -1;
    s.chordLineFlags = 0;
    s.kindProcs = PorteeKind{PrepareUnpitchedPortee, TextBackground,   nullptr,       TextNoteToY,    TextYToNote,
                             TextDrawNotes,          TextMeasureStart, TextMenuItems, TextMenuCommand};
}
