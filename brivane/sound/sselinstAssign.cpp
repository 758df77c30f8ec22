// The output assignment: the instruments of the current part in one list (several rows at once),
// the outputs in the other, and an Assign button between them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bridial.h"
#include "dialoglists.h"
#include "drawhelpers.h"
#include "score.h"
#include "services.h"
#include "sselinst.h"
#include "toolbox/events/Events.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/time/Time.h"

namespace {

enum : int16_t {
    kAssignItem = 3,
    kInstrumentListItem = 4,
    kOutputListItem = 5,
    kSelectAllItem = 6,
    kBestOutputItem = 7,
    // Virtual key codes, not item numbers: ClickList uses them as bit numbers in the key map that
    // GetKeys fills.
    kShiftKeyCode = 56,
    kCommandKeyCode = 55,
};


// What the helpers share while the dialog is up. DoOutputAssignmentDialog sets it before the first
// FillInstruments and clears it once both lists are disposed of, so the handles hold only in
// between.
struct Assignment {
    DialogPtr dialog = nullptr;
    PartHandle part = nullptr;
    ListHandle instruments = nullptr;
    ListHandle outputs = nullptr;
    // Slots without an instrument get no row: with 0, 2 and 5 allocated, row 1 stands for
    // instrument 2. FillInstruments rebuilds this together with the list, and the two must stay in
    // step.
    std::vector<int16_t> slots;  // the instrument of each row
};
Assignment gAs;

void DrawLists(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) {
    DrawDialogList(dialog, item == kInstrumentListItem ? gAs.instruments : gAs.outputs);
}

// LGetSelect moves the cell to the next selected one at or after it, so the rows come out in
// rising order; a null list gives none.
std::vector<int16_t> SelectedRows(ListHandle list) {
    std::vector<int16_t> rows;
    Cell cell = {0, 0};
    while (list && LGetSelect(true, &cell, list)) {
        rows.push_back(cell.v);
        // Steps past the row just found; without it the search would find the same row for ever.
        cell.v++;
    }
    return rows;
}

// The rows again, the instruments that were selected still selected.
void FillInstruments() {
    ListHandle list = gAs.instruments;
    // Read before LDelRow, which takes the selection away with the rows.
    const std::vector<int16_t> selected = SelectedRows(list);
    LDoDraw(false, list);
    // A count of 0 makes LDelRow remove all rows.
    if ((**list).dataBounds.bottom > 0) LDelRow(0, 0, list);
    gAs.slots.clear();
    for (int16_t n = 0; n < (**gAs.part).instrumentCapacity; n++) {
        const Instrument* in = GetAllocatedInstrument(gAs.part, n);
        if (!in) continue;
        char name[sizeof in->name];
        CopyNameField(name, sizeof name, in->name, sizeof in->name);
        char output[256];
        CopyBoundedText(output, sizeof output, GetStrListText(kOutputNameList, static_cast<int16_t>(in->outputKind + 1)));
        // Room for both texts at full length: each size already counts a closing zero, and the 2
        // is for the comma and space.
        char row[sizeof name + 256 + 2];
        std::snprintf(row, sizeof row, "%s, %s", name, output);
        // The size before push_back is the number of the row being written.
        SetListCellText(list, ListCell(0, static_cast<int16_t>(gAs.slots.size())), row);
        gAs.slots.push_back(n);
    }
    // By row number, so this suits changes of name or output, which leave the rows in the same
    // order.
    for (int16_t row : selected)
        if (row < static_cast<int16_t>(gAs.slots.size())) LSetSelect(true, Cell{row, 0}, list);
    LDoDraw(true, list);
    RedrawItem(gAs.dialog, kInstrumentListItem);
}

// The row is the low word of the cell, and rows follow kOfferedOutputKinds; -1 means that no
// output is chosen.
int16_t ChosenOutput() {
    const int32_t cell = GetSelectedListCell(gAs.outputs);
    const int16_t row = cell < 0 ? -1 : static_cast<int16_t>(cell & 0xFFFF);
    return row >= 0 && row < static_cast<int16_t>(std::size(kOfferedOutputKinds)) ? kOfferedOutputKinds[row] : -1;
}

bool CanAssign() { return ChosenOutput() >= 0 && !SelectedRows(gAs.instruments).empty(); }

void EnableAssign() { SetItemEnabled(gAs.dialog, kAssignItem, CanAssign()); }

// Waiting for events lets the clock (a test's too) move on.
void FlashPause() {
    // An event mask of 0 leaves clicks and keys in the queue; the wait is at most 2 ticks, about a
    // thirtieth of a second.
    EventRecord none;
    WaitNextEvent(0, &none, 2, nullptr);
}

// Each selected instrument takes the chosen output, its row flashing as it does.
bool Assign() {
    const int16_t kind = ChosenOutput();
    if (kind < 0) return false;
    bool done = false;
    PortScope port(gAs.dialog);
    // Walks a copy of the selection, so taking the highlight off and on does not disturb the loop.
    for (int16_t row : SelectedRows(gAs.instruments)) {
        if (row >= static_cast<int16_t>(gAs.slots.size())) continue;
        LSetSelect(false, Cell{row, 0}, gAs.instruments);
        FlashPause();
        LSetSelect(true, Cell{row, 0}, gAs.instruments);
        FlashPause();
        SetInstrumentOutput(gAs.part, gAs.slots[static_cast<size_t>(row)], kind);
        done = true;
    }
    // The row texts still name the former outputs.
    FillInstruments();
    return done;
}

// A click in a list with the shift and command keys as they are held.
bool ClickList(ListHandle list) {
    // The dialog loop gets just an item number, so the keys are read here, at the time of the
    // call.
    KeyMap keys;
    GetKeys(keys);
    int16_t modifiers = 0;
    if (OrvoTestKeyMapBit(keys, kShiftKeyCode)) modifiers = static_cast<int16_t>(modifiers | shiftKey);
    if (OrvoTestKeyMapBit(keys, kCommandKeyCode)) modifiers = static_cast<int16_t>(modifiers | cmdKey);
    PortScope port(gAs.dialog);
    Point mouse;
    GetMouseLocal(&mouse);
    const int32_t font = SetListTextFont();
    const bool twice = LClick(mouse, modifiers, list);
    RestoreTextFont(font);
    return twice;
}

// Renames the first selected row, at once in the part: cancelling the dialog later does not bring
// the old name back.
void RenameRow() {
    const std::vector<int16_t> rows = SelectedRows(gAs.instruments);
    if (rows.empty() || rows[0] >= static_cast<int16_t>(gAs.slots.size())) return;
    const int16_t n = gAs.slots[static_cast<size_t>(rows[0])];
    char name[sizeof(Instrument::name)];
    CopyBoundedText(name, sizeof name, GetInstrumentName(gAs.part, n));
    if (!AskInstrumentName(gAs.part, n, name, sizeof name)) return;
    SetInstrumentName(gAs.part, n, name);
    FillInstruments();
}

}  // namespace

// True when an assignment was made, even if the dialog is then cancelled: Assign writes straight
// to the part.
bool DoOutputAssignmentDialog(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kOutputAssignmentDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    SetFontDialog(d, 3, 9);
    gAs = Assignment{};
    gAs.dialog = d;
    gAs.part = part;
    gAs.instruments = NewDialogList(d, kInstrumentListItem);
    gAs.outputs = NewDialogList(d, kOutputListItem);
    bool assigned = false;
    if (gAs.instruments && gAs.outputs) {
        (**gAs.outputs).selFlags = lOnlyOne;
        for (size_t i = 0; i < std::size(kOfferedOutputKinds); i++)
            SetListCellText(gAs.outputs, ListCell(0, static_cast<int16_t>(i)),
                            GetStrListText(kOutputNameList, static_cast<int16_t>(kOfferedOutputKinds[i] + 1)));
        SetUserItemProc(d, kInstrumentListItem, DrawLists);
        SetUserItemProc(d, kOutputListItem, DrawLists);
        FillInstruments();
        EnableAssign();
        ShowWindow(d);
        DrawDialog(d);
        for (;;) {
            int16_t item = kNoItem;
            RunModalDialog(&ctx, &item);
            if (item == 2 || ctx.closeAsked) break;
            if (item == 1) {
                // Assign stands first so that it runs even when assigned is already true.
                if (CanAssign()) assigned = Assign() || assigned;
                break;
            }
            switch (item) {
                case kHelpItem: ShowHelpTopic(kOutputAssignmentHelp); break;
                case kAssignItem: assigned = Assign() || assigned; break;
                case kInstrumentListItem:
                    if (ClickList(gAs.instruments)) RenameRow();
                    break;
                case kOutputListItem:
                    if (ClickList(gAs.outputs)) AlertStrMessage(kChooseInstrumentsText);
                    break;
                case kSelectAllItem:
                    for (size_t row = 0; row < gAs.slots.size(); row++)
                        LSetSelect(true, Cell{static_cast<int16_t>(row), 0}, gAs.instruments);
                    break;
                case kBestOutputItem: {
                    const int16_t best = ChooseOutputKind(-1);
                    // If the best kind is not offered, no row stays selected and EnableAssign
                    // turns the button off.
                    for (size_t row = 0; row < std::size(kOfferedOutputKinds); row++)
                        LSetSelect(kOfferedOutputKinds[row] == best, Cell{static_cast<int16_t>(row), 0}, gAs.outputs);
                    break;
                }
                default: break;
            }
            EnableAssign();
        }
    }
    // The lists go before the window they draw in.
    if (gAs.instruments) LDispose(gAs.instruments);
    if (gAs.outputs) LDispose(gAs.outputs);
    gAs = Assignment{};
    CloseModalDialog(&ctx);
    return assigned;
}
