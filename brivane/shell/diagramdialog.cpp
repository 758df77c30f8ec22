// The chord diagram dialog.
#include "diagramdialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "briconv.h"
#include "bridiagr.h"
#include "bridial.h"
#include "dialoglists.h"
#include "drawhelpers.h"
#include "guitarchords.h"
#include "guitareditor.h"
#include "previews.h"
#include "saffinst.h"
#include "score.h"
#include "services.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

enum : int16_t {
    kPreviewItem = 3,
    kListItem = 4,
    kFretItem = 5,
    kSoundItem = 6,
    kNameItem = 7,
    kTimesItem = 8,
    kFirstColourItem = 9,  // to 11
};

// The drawing procedures receive only the dialog, an item and a rectangle, so what else they need
// is kept here. It holds for one run of the dialog: DiagrammeDialog fills it before installing the
// procedures and clears it on the way out.
struct DialogState {
    DialogPtr dialog = nullptr;
    ListHandle list = nullptr;
    PorteeHandle staff = nullptr;
    uint8_t colours[3] = {};
};
DialogState gState;

// The dictionary index behind the list's selection, whose row is in the low 16 bits of the cell.
// No list or a negative cell counts as row 0, and a row past the end gives the last entry: row 12
// of 10 entries gives 9. An empty dictionary gives -1.
int16_t CurrentEntry() {
    const int32_t cell = gState.list ? GetSelectedListCell(gState.list) : -1;
    const int32_t count = GetGuitarChordCount();
    const int32_t row = cell < 0 ? 0 : cell & 0xFFFF;
    return static_cast<int16_t>(count > 0 ? std::min(row, count - 1) : -1);
}

void DrawPreview(DialogPtr d, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    Rect r = *rect;
    EraseRectWhite(&r);
    FrameRect(&r);
    InsetRect(&r, 4, 4);
    // An otherwise empty diagram carries the three colours, because ResolveDiagrammeColours works
    // from a diagram and the staff. The caller's diagram is not touched before OK.
    ChordDiagram shown{};
    std::copy(gState.colours, gState.colours + 3, shown.colours);
    uint8_t colours[3];
    ResolveDiagrammeColours(gState.staff, &shown, colours);
    DrawGuitarChord(CurrentEntry(), 0, &r, GetItemCheck(d, kNameItem) == 1, colours[0], colours[1], colours[2]);
}

void DrawFret(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    const GuitarChord* e = GetGuitarChord(CurrentEntry());
    // A base fret below 2 is not written: the box goes grey, as it does without an entry. The
    // background is then put back to white so that later erasing in this port is not grey.
    if (!e || e->baseFret < 2) {
        SetLightGreyBackground();
        EraseRect(rect);
        BackColor(whiteColor);
        return;
    }
    EraseRectWhite(rect);
    char text[8];
    std::snprintf(text, sizeof text, "%d", e->baseFret);
    Rect r = *rect;
    DrawTextInRect(text, static_cast<int16_t>(std::strlen(text)), &r, 0);
}

void DrawColour(DialogPtr d, int16_t item, const Rect*, OrvoDialogItem*) {
    DrawColorBox(d, item, gState.colours[item - kFirstColourItem]);
}

void EntryChanged() {
    RedrawItem(gState.dialog, kPreviewItem);
    RedrawItem(gState.dialog, kFretItem);
}

// The dictionary editor on the current entry; what it leaves current becomes the dialog's.
void EditDictionary() {
    const int16_t current = EditGuitarChords(CurrentEntry());
    FillGuitarChordList(gState.dialog, kListItem, current, &gState.list);
    PortScope port(gState.dialog);
    // The editor may have changed the list, the chart and the fret at once, so the whole dialog is
    // redrawn instead of single items.
    InvalRect(&gState.dialog->portRect);
}

// Sorts the dictionary; true when an entry changed places.
bool SortMovesEntries() {
    // The chords are compared place by place with a copy taken before sorting, which relies on
    // sorting keeping the number of entries. Two entries with equal chords that trade places count
    // as unmoved.
    std::vector<Chord> before;
    for (int32_t i = 0; i < GetGuitarChordCount(); i++) before.push_back(GetGuitarChord(i)->chord);
    SortGuitarChords();
    for (int32_t i = 0; i < GetGuitarChordCount(); i++)
        if (!EqualChords(&before[static_cast<size_t>(i)], &GetGuitarChord(i)->chord)) return true;
    return false;
}

}  // namespace

bool DiagrammeDialog(PartHandle part, PorteeHandle staff, ChordDiagram* diagram) {
    if (!diagram) return false;
    if (GetGuitarChordCount() == 0) {
        AlertStrMessage(kEmptyDictionaryText);
        return false;
    }
    InitCursor();
    DialogContext ctx{};
    DialogPtr d = OpenModalDialog(kDiagrammeDialog, true, true, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    gState = DialogState{};
    gState.dialog = d;
    gState.staff = staff;
    std::copy(diagram->colours, diagram->colours + 3, gState.colours);
    SetUserItemProc(d, kPreviewItem, DrawPreview);
    SetUserItemProc(d, kListItem, [](DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
        DrawDialogList(dialog, gState.list);
    });
    SetUserItemProc(d, kFretItem, DrawFret);
    for (int16_t i = 0; i < 3; i++) SetUserItemProc(d, static_cast<int16_t>(kFirstColourItem + i), DrawColour);
    // An index no longer in the dictionary starts from its first entry. The list shows the
    // dictionary sorted: when that moves entries, the diagrams placed are matched again.
    const int16_t index = diagram->dictionaryIndex;
    SetCurrentGuitarChord(index >= 0 && index < GetGuitarChordCount() ? index : 0);
    if (SortMovesEntries()) RefreshScoresChords();
    // The entry to select is asked for again after sorting; the index read from the diagram may by
    // now name another entry.
    FillGuitarChordList(d, kListItem, GetCurrentGuitarChord(), &gState.list);
    SetItemEnabled(d, kSoundItem, part && staff);
    SetItemCheck(d, kNameItem, (diagram->options & kDiagrammeShowName) ? 1 : 0);
    // The box is the reverse of the field: checked means anchored to times, that is pixelPosition
    // 0.
    SetItemCheck(d, kTimesItem, diagram->pixelPosition ? 0 : 1);
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        if (item == 1 || item == 2) break;
        switch (item) {
            case kHelpItem: ShowHelpTopic(kDiagrammeHelpTopic); break;
            case kListItem: {
                PortScope port(d);
                const bool twice = ClickDialogList(gState.list, true);
                EntryChanged();
                if (twice) EditDictionary();
                break;
            }
            case kPreviewItem: EditDictionary(); break;
            case kPrintItem: PrintGuitarChords(); break;
            case kSoundItem:
                if (part && staff) PreviewChordDiagram(part, (**staff).instrument, CurrentEntry());
                break;
            case kNameItem:
                ToggleItemCheck(d, kNameItem);
                RedrawItem(d, kPreviewItem);
                break;
            case kTimesItem: ToggleItemCheck(d, kTimesItem); break;
            default:
                if (item >= kFirstColourItem && item < kFirstColourItem + 3) {
                    uint8_t& colour = gState.colours[item - kFirstColourItem];
                    // The palette works on a copy, so that a cancelled choice leaves the colour as
                    // it was.
                    uint8_t picked = colour;
                    if (PickPaletteColor(&picked)) colour = picked;
                    RedrawItem(d, item);
                    RedrawItem(d, kPreviewItem);
                }
                break;
        }
    }
    // Read while the list still exists: CurrentEntry goes through gState.list, and the item checks
    // below need the dialog open. Only after that is the list disposed of, the state cleared and
    // the dialog closed.
    const int16_t chosen = CurrentEntry();
    const GuitarChord* entry = GetGuitarChord(chosen);
    // OK without an entry, as when the editor left the dictionary empty, ends like Cancel and
    // leaves the diagram as it came. Sorting and edits of the dictionary are not undone here in
    // either case.
    const bool ok = item == 1 && entry;
    if (ok) {
        diagram->dictionaryIndex = chosen;
        diagram->chord = entry->chord;
        // The entry is shown as it stands: a transposition kept from the former entry would move it.
        diagram->transposition = 0;
        // Only the name bit is replaced; the other option bits pass through.
        diagram->options = static_cast<uint8_t>((diagram->options & ~kDiagrammeShowName) |
                                                (GetItemCheck(d, kNameItem) == 1 ? kDiagrammeShowName : 0));
        std::copy(gState.colours, gState.colours + 3, diagram->colours);
        diagram->pixelPosition = GetItemCheck(d, kTimesItem) == 1 ? 0 : 1;
    }
    if (gState.list) LDispose(gState.list);
    gState = DialogState{};
    CloseModalDialog(&ctx);
    return ok;
}
