// Staff kinds: the geometry every kind shares and the four clef staves.
#include "sclesol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "briconv.h"
#include "briioelt.h"
#include "bricvt.h"
#include "bripobj.h"
#include "measures.h"
#include "scoda.h"
#include "score.h"
#include "sclegraf.h"
#include "scorehooks.h"
#include "services.h"
#include "signatures.h"
#include "sselgaff.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"

namespace {

// Both error reports in this code use number 1, so the module tag is what tells them apart: this
// one marks an unknown font size, kModule an unknown menu item.
constexpr const char* kGrafModule = "sclegraf";
constexpr const char* kModule = "sclesol";

// Key-signature positions (diatonic indexes) per clef, in drawing order.
struct KeyPositions {
    int8_t sharps[7];
    int8_t flats[7];
};
// Each entry counts letter steps as PitchToDiatonic does. The treble bottom line, pitch 64, is 37,
// so the first sharp at 45 lies 8 half gaps higher, on the top line.
constexpr KeyPositions kTrebleKey = {{45, 42, 46, 43, 40, 44, 41}, {41, 44, 40, 43, 39, 42, 38}};
constexpr KeyPositions kBassKey = {{31, 28, 32, 29, 26, 30, 27}, {27, 30, 26, 29, 25, 28, 24}};
constexpr KeyPositions kAltoKey = {{38, 35, 39, 36, 33, 37, 34}, {34, 37, 33, 36, 32, 35, 31}};
constexpr KeyPositions kTenorKey = {{31, 35, 32, 36, 33, 37, 34}, {34, 37, 33, 36, 32, 35, 31}};

// Letter step of each of the 12 semitones. A raised note shares the step of the natural below it,
// so 5 and 6 both give 3, and the accidental has to be carried separately.
constexpr int8_t kStep[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};


const KeyPositions& KeyTable(int16_t kind) {
    switch (kind) {
        case kPorteeBass: return kBassKey;
        case kPorteeAlto: return kAltoKey;
        case kPorteeTenor: return kTenorKey;
        default: return kTrebleKey;
    }
}

uint8_t ClefGlyph(int16_t kind) {
    switch (kind) {
        case kPorteeBass: return kFerminaBassClef;
        case kPorteeAlto:
        case kPorteeTenor: return kFerminaCClef;
        default: return kFerminaTrebleClef;
    }
}

// Sizes come first because SetPorteeSymbolSizes may replace an unknown fontSize with 24, and the
// measurements below must use the corrected value. Without a part the header is measured for key
// 0.
void ClefPrepare(PorteeHandle staff) {
    SetPorteeSymbolSizes(staff);
    GrafPtr port = nullptr;
    GetPort(&port);
    TextState saved;
    if (port) OrvoGetTextState(&saved);
    TextFont(GetMusicFont());
    TextSize((**staff).fontSize);
    (**staff).headGlyphWidth = CharWidth(kFerminaFlagSegmentUp);
    PartHandle part = (**staff).part;
    (**staff).headerWidth = GetKeyHeaderWidth(staff, part ? (**part).initialKey : 0);
    if (port) OrvoSetTextState(&saved);
}

void ClefBackground(PorteeHandle staff, const Rect* area, const Rect* clip, int32_t) {
    SetPorteeColour(staff, 0);
    // The reference comes from the area passed in, not from the staff's own area, so the lines
    // follow the rectangle being drawn. It is the bottom line; the other four are stacked upwards
    // from it.
    int16_t ref = static_cast<int16_t>(area->top + (**staff).bottomLine);
    for (int i = 0; i < 5; i++) {
        int16_t y = static_cast<int16_t>(ref - i * (**staff).lineGap);
        MoveTo(clip->left, y);
        LineTo(static_cast<int16_t>(clip->right - 1), y);
    }
    ForeColor(blackColor);
    // The tablature lies under the room the low ledger lines take, 5 gaps below the bottom line.
    if (Tablature* tab = GetTablature(staff)) {
        const Rect lines = {clip->top, area->left, clip->bottom, static_cast<int16_t>(clip->right - 1)};
        DrawTabLines(tab, &lines, static_cast<int16_t>(ref + 5 * (**staff).lineGap));
    }
}

// A staff without a part shows key 0 and 4/4. The signature is looked up at the given time, so a
// later line shows what is in force there. The accidental spacing of 6 matches the 6 per
// accidental that GetKeyHeaderWidth reserves.
void ClefHeader(PorteeHandle staff, const Rect* area, const Rect*, int32_t time, bool withTime) {
    PartHandle part = (**staff).part;
    int16_t key = 0, numerator = 4, denominator = 4;
    if (part) GetSignatureAtTime(part, time, &key, &numerator, &denominator);
    int16_t x = DrawClefAndKey(staff, key, static_cast<int16_t>(area->left + 5), 6);
    if (withTime) DrawTimeSignature(staff, x, numerator, denominator);
    // The drawing above leaves the music font selected; later text in this port would otherwise
    // come out in music glyphs.
    TextFont(3);
    TextSize(0);
}

int16_t ClefNoteToY(PorteeHandle staff, int32_t time, int16_t index, const NoteEvent* event, uint8_t* shown) {
    const Portee& s = **staff;
    int16_t ref = GetPorteeReferenceY(staff);
    // A negative pitch is a rest. It has no accidental or stem hint and sits on the middle line,
    // two gaps above the reference.
    if (event->pitch < 0) {
        if (shown) *shown = kAccidentalByKey;
        return static_cast<int16_t>(ref - 2 * s.lineGap);
    }
    int32_t diatonic = 0;
    int16_t sign = kAccidentalByKey;
    GetShownAccidental(staff, event, &diatonic, &sign, index, time);
    uint8_t accidental = static_cast<uint8_t>(sign);
    // The stem turns down from the middle line upwards. On a treble staff the base is 64, so 70
    // keeps the stem up, while 71, four steps above the bottom line, sets the bit. Callers must
    // mask the bit off before reading the accidental.
    if (event->pitch > s.basePitch + 6) accidental |= 0x80;
    if (shown) *shown = accidental;
    return DiatonicToY(staff, diatonic);
}

// Turns a click into a pitch in three stages: the rest choice, then the tablature rows, then the
// staff lines. The accidental is reset to the key's own first, so a rest carries no leftover sign,
// and the tablature case overwrites it.
int16_t ClefYToNote(PorteeHandle staff, Point point, int16_t choice, NoteEvent* event) {
    const Portee& s = **staff;
    event->flags = static_cast<uint8_t>((event->flags & ~kEventAccidentalMask) | (kAccidentalByKey << kEventAccidentalShift));
    if (choice == 99) {
        event->pitch = kRestPitch;
        return kRestPitch;
    }
    // The rows count once drawn: a tablature not drawn yet has its top at 0.
    if (const Tablature* tab = GetTablature(staff); tab && tab->top > GetPorteeReferenceY(staff) && point.v >= tab->top) {
        const int16_t string = TabStringAt(tab, point.v);
        // A refused click returns before the pitch is written, but the event's accidental bits
        // have already been reset.
        if (string < 0) return -2;
        event->flags = static_cast<uint8_t>((event->flags & ~kEventAccidentalMask) | (2 << kEventAccidentalShift));
        event->pitch = TablatureFretPitch(tab->openPitches[string], GetTabEntryFret());
        return event->pitch;
    }
    // The distance is doubled so that dividing by the gap counts half gaps, and a gap of 0 is
    // raised to 1 to keep the division valid. With gap 6, a click 7 above the reference gives (14
    // + 3) / 6 = 2 steps up; 7 below gives -2.
    int32_t g = std::max<int16_t>(s.lineGap, 1);
    int32_t num = 2 * (GetPorteeReferenceY(staff) - point.v);
    // The nearest half gap, so a head's own y always gives its own line back.
    int32_t position = num >= 0 ? (num + g / 2) / g : -((-num + g / 2) / g);
    // Clicks far below the staff stop at index 0 instead of going negative.
    int32_t diatonic = std::max<int32_t>(PitchToDiatonic(s.basePitch) + position, 0);
    // The key is the one in force at the clicked x, measured from the end of the left margin, so a
    // click after a key change takes the new key. Without a part, key 0 applies.
    int16_t key = s.part ? GetKeyAtTime(s.part, XToTime(s.part, point.h - s.area.left - (**s.part).leftMargin)) : 0;
    StepToPitch(diatonic, choice, key, event);
    return event->pitch;
}

void ClefMeasureStart(PorteeHandle staff, int16_t measure, int32_t x, Point, bool drawBar) {
    PartHandle part = (**staff).part;
    if (!part) return;
    int16_t ref = GetPorteeReferenceY(staff);
    int16_t g = (**staff).lineGap;
    // A repeat mark that draws its own bar replaces the plain bar line. Measure 0 gets no plain
    // bar line.
    bool barMark = DrawRepeatMarks(part, staff, measure, static_cast<int16_t>(x), ref);
    if (!barMark && drawBar && measure > 0) {
        SetPorteeColour(staff, 0);
        MoveTo(static_cast<int16_t>(x), ref);
        LineTo(static_cast<int16_t>(x), static_cast<int16_t>(ref - 4 * g));
        ForeColor(blackColor);
    }
    // Excluding measure 0 also keeps the lookup of measure - 1 valid. Clef and key are redrawn at
    // any signature change, but the time signature only when it differs from the previous
    // measure's.
    if (measure > 0 && FindSignatureChange(part, measure) >= 0) {
        int16_t key = 0, numerator = 0, denominator = 0, pk = 0, pn = 0, pd = 0;
        GetMeasureSignature(part, measure, &key, &numerator, &denominator);
        GetMeasureSignature(part, measure - 1, &pk, &pn, &pd);
        int16_t after = DrawClefAndKey(staff, key, static_cast<int16_t>(x + 3), 3);
        if (numerator != pn || denominator != pd) DrawTimeSignature(staff, after, numerator, denominator);
        TextFont(3);
        TextSize(0);
    }
    // Measures count from 0 inside the program and from 1 on screen.
    if ((**staff).barNumbers) DrawBoxedNumber(static_cast<int16_t>(x + 1), (**staff).area.top, measure + 1);
}

void ClefMenuItems(PorteeHandle, MenuInfo** menu) {
    ScoreShell().appendPorteeMenuItem(menu, GetStrText(kClefMenuText), false);
}

bool ClefMenuCommand(PorteeHandle staff, int16_t item) {
    if (item == 1) return ScoreShell().doClefPorteeDialog(staff);
    ReportInternalError(kModule, 1);
    return false;
}

// basePitch is the pitch on the bottom line: DiatonicToY returns the reference y for it, and both
// the stem direction and the click-to-pitch conversion are measured from it. A wrong value shifts
// the whole staff.
void InstallClefKind(PorteeHandle staff, int16_t kind, int16_t basePitch) {
    Portee& s = **staff;
    s.kind = kind;
    s.basePitch = basePitch;
    s.pitched = 1;
    s.headerIcons = 3;
    s.kindProcs = PorteeKind{ClefPrepare,     ClefBackground,   ClefHeader,    ClefNoteToY,    ClefYToNote,
                             DrawClefNotes,   ClefMeasureStart, ClefMenuItems, ClefMenuCommand};
}

}  // namespace

int8_t TablatureFretPitch(int32_t openPitch, int32_t fret) {
    // The sum is made in 64 bits because a huge fret could overflow 32. A negative fret counts as
    // the open string. Open pitch 64 with fret 70 gives 134, which is kept at 127.
    return static_cast<int8_t>(std::clamp<int64_t>(static_cast<int64_t>(openPitch) + std::max<int32_t>(fret, 0), 0, 127));
}

// --- Geometry ---

void SetPorteeSymbolSizes(PorteeHandle staff) {
    struct Sizes {
        int16_t size, gap, head, stem, a, b;
    };
    // The 24 row must stay at index 2, since the fallback below picks it by position.
    static constexpr Sizes kSizes[] = {{14, 4, 4, 12, 6, 3}, {18, 5, 5, 16, 8, 4}, {24, 6, 6, 20, 10, 5}, {36, 10, 10, 30, 20, 6}};
    Portee& s = **staff;
    const Sizes* found = nullptr;
    for (const Sizes& z : kSizes)
        if (z.size == s.fontSize) found = &z;
    if (!found) {
        ReportInternalError(kGrafModule, 1);
        // The corrected size is stored in the staff, so later text drawing agrees with the metrics
        // and the next call finds its row without reporting again.
        s.fontSize = 24;
        found = &kSizes[2];
    }
    s.lineGap = found->gap;
    s.headWidth = found->head;
    s.stemLength = found->stem;
    s.metricA = found->a;
    s.metricB = found->b;
}

int16_t GetMusicFont() {
    int16_t font = GetMusicFontNumber();
    // GetFNum gives 0 when the font is not installed, so callers may get 0 back.
    if (!font) GetFNum("Fermina", &font);
    return font;
}

PortText SavePortText() {
    GrafPtr port = nullptr;
    GetPort(&port);
    return port ? PortText{port->txFont, port->txFace, port->txMode, port->txSize} : PortText{0, 0, 0, 0};
}

void RestorePortText(const PortText& text) {
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port) return;
    TextFont(text.font);
    TextFace(text.face);
    TextMode(text.mode);
    TextSize(text.size);
}

void SetPaletteForeColor(uint8_t index) {
    if (!index) {
        ForeColor(blackColor);
        return;
    }
    RGBColor rgb;
    Index2Color(index, &rgb);
    RGBForeColor(&rgb);
}

// An entry outside 0-4 is pulled to the nearest end, so the colour table is not read out of
// bounds.
void SetPorteeColour(PorteeHandle staff, int16_t entry) { SetPaletteForeColor((**staff).colours[std::clamp<int16_t>(entry, 0, 4)]); }

void SetEventColour(PorteeHandle staff, uint8_t colour) {
    if (!colour) SetPorteeColour(staff, 1);
    else SetPaletteForeColor(colour);
}

int16_t GetPorteeReferenceY(PorteeHandle staff) { return static_cast<int16_t>((**staff).area.top + (**staff).bottomLine); }

// Leaves the port in font 3 size 9. A text 10 wide starts (22 - 10) / 2 = 6 inside the frame.
void DrawBoxedNumber(int16_t x, int16_t y, int32_t n) {
    Rect r = {static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 13), static_cast<int16_t>(x + 23)};
    FrameRect(&r);
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
    TextFont(3);
    TextSize(9);
    int16_t w = TextWidth(text, 0, static_cast<int16_t>(std::strlen(text)));
    MoveTo(static_cast<int16_t>(r.left + (22 - w) / 2), static_cast<int16_t>(r.bottom - 3));
    DrawString(text);
}

// Scales with lineGap, so SetPorteeSymbolSizes must have run for the current font size. At gap 6 a
// clef staff without tablature is 90 high; a tablature adds its own height.
int16_t GetPorteeBaseHeight(PorteeHandle staff) {
    const Portee& s = **staff;
    const Tablature* tab = GetTablature(staff);
    int32_t g = s.lineGap;
    switch (s.kind) {
        case kPorteeDrum: return static_cast<int16_t>(2 + 2 * g);
        case kPorteeText: return static_cast<int16_t>(24 * g);
        case kPorteeTempo: return static_cast<int16_t>(12 * g);
        default: return static_cast<int16_t>(15 * g + (tab ? tab->height : 0));
    }
}

int16_t GetPorteeMinHeight(PorteeHandle staff) {
    int16_t base = GetPorteeBaseHeight(staff);
    switch ((**staff).kind) {
        case kPorteeDrum: return base;
        case kPorteeText:
        case kPorteeTempo: return 32;
        // Clef staves may shrink 26 below their base, so at gap 6 without tablature the limit is
        // 64.
        default: return static_cast<int16_t>(base - 26);
    }
}

// The result is negative for a staff lower than its base, down to -26 on a clef staff. Passing it
// to SetPorteeHeight gives the same height back, raised to the minimum if it was below it.
int16_t GetPorteeExtraHeight(PorteeHandle staff) {
    return static_cast<int16_t>(std::max((**staff).height, GetPorteeMinHeight(staff)) - GetPorteeBaseHeight(staff));
}

void SetPorteeHeight(PorteeHandle staff, int16_t extra) {
    int16_t base = GetPorteeBaseHeight(staff);
    Portee& s = **staff;
    int32_t g = s.lineGap;
    // A stored extra height near the limit must not wrap to a negative height.
    s.height = static_cast<int16_t>(std::clamp<int32_t>(base + extra, INT16_MIN, INT16_MAX));
    int32_t bottom;
    switch (s.kind) {
        case kPorteeDrum: bottom = 2 * g; break;
        case kPorteeText:
        case kPorteeTempo: bottom = 0; break;
        // At gap 6 a clef staff's bottom line is 49 below the top of the area.
        default: bottom = 10 * g - 11; break;
    }
    // Half of any surplus goes above the staff to keep it centred: 20 extra at gap 6 moves the
    // line from 49 to 59. A staff lower than its base keeps the line where it is and loses room at
    // the bottom.
    if (s.height >= base) bottom += (s.height - base) / 2;
    s.bottomLine = static_cast<int16_t>(bottom);
}

int16_t GetKeyHeaderWidth(PorteeHandle staff, int16_t key) {
    // Keys 1-7 are that many sharps and 8-14 are 1 to 7 flats, so 3 and 10 both need room for
    // three accidentals. Values outside 0-14 are held to 0 or 7 accidentals.
    int32_t accidentals = key <= 7 ? std::max<int32_t>(key, 0) : std::min<int32_t>(key - 7, 7);
    GrafPtr port = nullptr;
    GetPort(&port);
    // Without a port no glyph can be measured, so half the font size stands in for the clef's
    // width. Size 24 with key 2 gives 12 + 12 + 39 = 63.
    if (!port) return static_cast<int16_t>(accidentals * 6 + (**staff).fontSize / 2 + 39);
    TextState saved;
    OrvoGetTextState(&saved);
    TextFont(GetMusicFont());
    TextSize((**staff).fontSize);
    int32_t clef = CharWidth(kFerminaTrebleClef);
    OrvoSetTextState(&saved);
    return static_cast<int16_t>(accidentals * 6 + clef + 39);
}

// --- Clef staves ---

int32_t PitchToDiatonic(int32_t pitch) {
    if (pitch < 0) pitch = 0;
    return kStep[pitch % 12] + 7 * (pitch / 12);
}

int16_t DiatonicToY(PorteeHandle staff, int32_t diatonic) {
    const Portee& s = **staff;
    // One step is half a gap, and y falls as the index rises. Multiplying before halving keeps
    // whole gaps exact when the gap is odd: at gap 5, two steps move 5, and one step moves 2.
    return static_cast<int16_t>(GetPorteeReferenceY(staff) + s.lineGap * (PitchToDiatonic(s.basePitch) - diatonic) / 2);
}

int16_t DrawClefAndKey(PorteeHandle staff, int16_t key, int16_t x, int16_t spacing) {
    const Portee& s = **staff;
    TextFont(GetMusicFont());
    TextSize(s.fontSize);
    SetPorteeColour(staff, 0);
    uint8_t clef = ClefGlyph(s.kind);
    int16_t ref = GetPorteeReferenceY(staff);
    // Tenor and alto share one glyph; raising it by a gap is what marks the tenor line.
    MoveTo(x, s.kind == kPorteeTenor ? static_cast<int16_t>(ref - s.lineGap) : ref);
    DrawChar(clef);
    x = static_cast<int16_t>(x + CharWidth(clef) + 4);
    const KeyPositions& table = KeyTable(s.kind);
    bool sharps = key >= 1 && key <= 7;
    // A key outside 1-14 draws the clef alone.
    int32_t n = sharps ? key : key >= 8 && key <= 14 ? key - 7 : 0;
    for (int32_t i = 0; i < n; i++) {
        MoveTo(x, static_cast<int16_t>(DiatonicToY(staff, sharps ? table.sharps[i] : table.flats[i]) + 1));
        DrawChar(sharps ? kFerminaSharp : kFerminaFlat);
        x = static_cast<int16_t>(x + spacing);
    }
    ForeColor(blackColor);
    return x;
}

int16_t DrawTimeSignature(PorteeHandle staff, int16_t x, int16_t numerator, int16_t denominator) {
    const Portee& s = **staff;
    TextFont(GetMusicFont());
    TextSize(s.fontSize);
    SetPorteeColour(staff, 0);
    int16_t ref = GetPorteeReferenceY(staff);
    // Values 10 to 16 are drawn as a one followed by the second digit, relying on DrawChar to
    // advance the pen: 12 becomes 1, then 2. Other values are held to a single digit from 0 to 9.
    auto number = [&](int16_t value, int16_t y) {
        MoveTo(static_cast<int16_t>(x + 3), y);
        if (value >= 10 && value <= 16) {
            DrawChar(kFerminaOne);
            value = static_cast<int16_t>(value - 10);
        }
        DrawChar(static_cast<int16_t>(kFerminaZero + std::clamp<int16_t>(value, 0, 9)));
    };
    number(numerator, static_cast<int16_t>(ref - 3 * s.lineGap));
    number(denominator, static_cast<int16_t>(ref - s.lineGap));
    ForeColor(blackColor);
    // The advance is fixed and does not depend on how many digits were drawn.
    return static_cast<int16_t>(x + 11);
}

void InstallTrebleKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeTreble, 64); }
void InstallBassKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeBass, 43); }
void InstallAltoKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeAlto, 53); }
void InstallTenorKind(PorteeHandle staff) { InstallClefKind(staff, kPorteeTenor, 50); }

void SetPorteeRect(PorteeHandle staff, const Rect* rect) {
    (**staff).area = *rect;
    // SetPorteeHeight adds the base back, so the height ends up equal to the rectangle's, and the
    // reference line is placed to match. Setting area alone would leave both stale.
    SetPorteeHeight(staff, static_cast<int16_t>(rect->bottom - rect->top - GetPorteeBaseHeight(staff)));
}

void SetPorteeName(PorteeHandle staff, const char* name) {
    // A null name is stored as an empty one.
    std::snprintf((**staff).name, sizeof (**staff).name, "%s", name ? name : "");
}

void DrawPorteeName(PorteeHandle staff) {
    const Portee& s = **staff;
    PartHandle part = s.part;
    if (!part || s.instrument < 0 || s.kind == kPorteeTempo) return;
    TextFont(3);
    TextSize(9);
    FontInfo info;
    GetFontInfo(&info);
    int16_t lineHeight = static_cast<int16_t>(info.ascent + info.descent + info.leading);
    int16_t left = static_cast<int16_t>(s.area.left + 2), right = static_cast<int16_t>(s.area.left + (**part).leftMargin);
    char name[sizeof s.name];
    std::memcpy(name, s.name, sizeof name);
    name[sizeof name - 1] = 0;
    int16_t length = static_cast<int16_t>(std::strlen(name)), start = 0;
    int16_t y = static_cast<int16_t>(s.area.top + info.ascent);
    while (start < length && y < s.area.bottom) {
        // The longest run of words from start that fits; a word too long for the column stands alone.
        int16_t end = start, fit = -1;
        // fit is the end of the last word accepted and end the start of the next. In "Grand Piano
        // left", if only the first two words fit, fit stops at 11, eleven characters are drawn and
        // the next line starts at 12. The first word is accepted at any width, so each pass moves
        // forward.
        while (end < length) {
            int16_t next = end;
            while (next < length && name[next] != ' ') next++;
            if (TextWidth(name, start, static_cast<int16_t>(next - start)) > right - left && fit >= 0) break;
            fit = next;
            end = static_cast<int16_t>(next + 1);
        }
        MoveTo(left, y);
        DrawText(name, start, static_cast<int16_t>(fit - start));
        start = static_cast<int16_t>(fit + 1);
        y = static_cast<int16_t>(y + lineHeight);
    }
}

void GetPorteeNotesRect(PorteeHandle staff, int32_t t1, int32_t t2, Rect* rect) {
    const Portee& s = **staff;
    PartHandle part = s.part;
    *rect = s.area;
    // Without a part there is no time scale, so the whole area is returned.
    if (!part) return;
    int32_t x0 = s.area.left + (**part).leftMargin, xs = TimeToStartX(part, 0);
    int32_t left = x0 + TimeToX(part, t1) - xs, right = x0 + TimeToX(part, t2) - xs;
    // Other kinds keep the full height of the area and narrow only the horizontal range.
    if (s.kind != kPorteeTreble && s.kind != kPorteeBass && s.kind != kPorteeAlto && s.kind != kPorteeTenor) {
        rect->left = Clamp16(left);
        rect->right = Clamp16(right);
        return;
    }
    int32_t count = GetEventCount(staff);
    const NoteEvent* events = GetEvents(staff);
    int32_t top = INT32_MAX, bottom = INT32_MIN;
    bool tied = false;
    for (int32_t i = 0; i < count; i++) {
        int32_t t = EventStartTime(events, count, i);
        // Both ends of the range are included, judged by an event's start; a note that began
        // before t1 and still sounds is not counted.
        if (t < t1 || t > t2) continue;
        uint8_t shown = 0;
        int32_t y = s.kindProcs.noteToY(staff, t, static_cast<int16_t>(i), &events[i], &shown);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        tied |= (events[i].flags & kEventTie) != 0;
    }
    // With no event in range, the initial extremes are still crossed; the middle line then stands
    // in for the notes.
    if (top > bottom) top = bottom = GetPorteeReferenceY(staff) - 2 * s.lineGap;
    // Stem room is added on both sides because a stem may point either way. For one untied note at
    // y 100 in size 24, the top is 100 - 6 - 20 = 74 and the bottom 100 + 6 + 20 + 5 + 8 = 139.
    rect->top = Clamp16(top - s.lineGap - s.stemLength);
    rect->bottom = Clamp16(bottom + s.lineGap + s.stemLength + s.metricB + (tied ? 0 : 8));
    // With a tie in range, left and right stay those of the whole area, since the curve can reach
    // beyond the range. Otherwise the left edge moves out by one head width.
    if (!tied) {
        rect->left = Clamp16(left - s.headWidth);
        rect->right = Clamp16(right);
    }
}
