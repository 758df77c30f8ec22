// The chord grid's row: names of the slots under the ruler and their editing with the mouse.
#include "gridrow.h"

#include <algorithm>
#include <cstring>

#include "application.h"
#include "bricvt.h"
#include "bridial.h"
#include "briconv.h"
#include "brigrill.h"
#include "chordline.h"
#include "drawhelpers.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr int16_t kSlotTick = 3;  // slot marks on the row's bottom line

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

GridMeasure* Entry(PartHandle part, int16_t measure) {
    return part ? RecordAt<GridMeasure>((**part).grid, (**part).gridCount, measure) : nullptr;
}

int32_t SlotX(const Document* doc, int16_t measure, int16_t slot, int16_t slots) {
    return TimeToWindowX(doc, GridSlotStart(doc->currentPart, measure, slot, slots));
}

// A fixed chord shows its own text; an automatic one the name its fields give.
void ShownName(const Chord& chord, char* text, size_t capacity) {
    if (chord.fixedName)
        CopyBoundedText(text, capacity, chord.name);
    else if (chord.root < 0)
        text[0] = 0;
    else
        BuildChordName(&chord, text, capacity);
}

}  // namespace

bool FindGridSlotAtX(const Document* doc, int32_t x, int16_t* measure, int16_t* slot) {
    if (!doc || !doc->currentPart) return false;
    PartHandle part = doc->currentPart;
    const int32_t t = WindowXToTime(doc, x);
    const int32_t length = GridSlotStart(part, 1, 0, 1);
    if (t < 0 || length <= 0) return false;
    const int32_t m = t / length;
    const GridMeasure* entry = m <= INT16_MAX ? Entry(part, static_cast<int16_t>(m)) : nullptr;
    if (!entry) return false;
    const int16_t slots = GridSlotCount(*entry);
    const int32_t width = std::max<int32_t>(length / slots, 1);
    *measure = static_cast<int16_t>(m);
    *slot = static_cast<int16_t>(std::min<int32_t>((t - m * length) / width, slots - 1));
    return true;
}

void DrawGridRow(Document* doc, const Rect& box) {
    if (!doc || !doc->gridShown || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    Rect row, meet;
    GetGridRowRect(doc, &row);
    if (!SectRect(&row, &box, &meet)) return;
    // The automatic slots follow the notes as they are now.
    DetectGridChords(part);
    RgnHandle clip = ClipToRect(&meet);
    EraseRectWhite(&row);
    ForeColor(blackColor);
    // The row's last line is its own (its rectangle ends before it).
    const int16_t base = Clamp16(row.bottom - 1);
    MoveTo(row.left, base);
    LineTo(row.right, base);
    TextFont(3);
    TextSize(9);
    RecordList<const GridMeasure> grid = RecordsOf<const GridMeasure>((**part).grid, (**part).gridCount);
    for (int32_t i = 0; i < grid.count; i++) {
        const auto m = static_cast<int16_t>(i);
        const int16_t slots = GridSlotCount(grid.list[i]);
        if (SlotX(doc, m, 0, slots) > row.right) break;
        if (SlotX(doc, static_cast<int16_t>(m + 1), 0, 1) < row.left) continue;
        for (int16_t j = 0; j < slots; j++) {
            const int16_t x = Clamp16(SlotX(doc, m, j, slots));
            // A bar's mark is full height, a slot's a short tick.
            MoveTo(x, j == 0 ? row.top : Clamp16(base - kSlotTick));
            LineTo(x, base);
            char text[kChordTextSize];
            ShownName(grid.list[i].chords[j], text, sizeof text);
            const auto n = static_cast<int16_t>(std::strlen(text));
            if (n == 0) continue;
            MoveTo(Clamp16(x + 3), Clamp16(row.top + 10));
            DrawText(text, 0, n);
        }
    }
    TextFont(3);
    TextSize(0);
    RestoreClip(clip);
}

bool IsInGridRow(const Document* doc, Point point) {
    if (!doc || !doc->gridShown) return false;
    Rect row;
    GetGridRowRect(doc, &row);
    row.bottom++;
    return PtInRect(point, &row);
}

void CycleGridSlots(Document* doc, int16_t measure) {
    GridMeasure* entry = doc ? Entry(doc->currentPart, measure) : nullptr;
    if (!entry) return;
    const int16_t next = static_cast<int16_t>(GridSlotCount(*entry) % 4 + 1);
    // The slots a shorter count leaves keep their chords; those it reaches again start empty.
    for (int16_t j = GridSlotCount(*entry); j < next; j++) {
        const int16_t octave = entry->chords[j].octave;
        InitChord(&entry->chords[j]);
        entry->chords[j].fixedName = 0;
        entry->chords[j].octave = octave;
    }
    entry->chordCount = static_cast<uint8_t>(next);
    SetDocumentModified(doc);
    ScoreSound().refreshAccompaniment(doc->currentPart);
    InvalGridRowRect(doc);
}

bool EditGridSlot(Document* doc, int16_t measure, int16_t slot) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    GridMeasure* entry = Entry(part, measure);
    if (!entry || slot < 0 || slot >= GridSlotCount(*entry)) return false;
    Chord chord = entry->chords[slot];
    if (!EditChord(&chord)) return false;
    // What the user entered is never recomputed: built from the buttons unless typed as fixed.
    if (!chord.fixedName) SetChordName(&chord);
    chord.fixedName = 1;
    // The dialog may have moved memory: the entry is looked up again.
    entry = Entry(part, measure);
    if (!entry) return false;
    entry->chords[slot] = chord;
    SetDocumentModified(doc);
    ScoreSound().refreshAccompaniment(part);
    InvalGridRowRect(doc);
    return true;
}

void GridRowClick(Document* doc, Point point, bool shift) {
    int16_t measure = 0, slot = 0;
    if (!FindGridSlotAtX(doc, point.h, &measure, &slot)) return;
    if (shift)
        CycleGridSlots(doc, measure);
    else
        EditGridSlot(doc, measure, slot);
}
