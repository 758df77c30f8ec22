// The tablature dialog and the string-set dialog. Both work on the module's working record and
// touch the staff only on OK.
#include "sselgaffDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "bridial.h"
#include "briconv.h"
#include "bripobj.h"
#include "docfiles.h"
#include "drawhelpers.h"
#include "sclegraf.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "sselgaff.h"
#include "staffdialogs.h"
#include "staffdialogsLoop.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/standardfile/StandardFile.h"
#include "undo.h"

namespace {

constexpr char kModule[] = "sselgaff";
enum : int16_t {
    kErrCannotOpen = 1,
    kErrCannotCreate = 2,
};

// Dialog 1022.
enum : int16_t {
    // The frames are the odd items 3, 5, 7 and 9, each followed by its partner, so (item - 3) / 2
    // gives the pair for either one: items 7 and 8 both give 2.
    kGuitarFrame = 3,
    kNoneButton = 10,
    kHandSpanItem = 11,
    kMoveCostItem = 12,
    kOpenCostItem = 13,
    kStringCostItem = 14,
    kWindowItem = 15,
    kLetRingItem = 16,
    kLetRingLabel = 17,
    kDisplayItem = 18,
};
// The kinds in the order of their item pairs 3/4, 5/6, 7/8, 9/10.
constexpr int16_t kKindOfPair[] = {kTabGuitar, kTabBass, kTabCustom, kTabNone};

// Dialog 1025.
enum : int16_t {
    kStaffItem = 3,
    kLoadItem = 4,
    kSaveItem = 5,
    kFretsItem = 6,
    // Each slot takes three items in a row: check box, pitch up, pitch down. Slot 2 has items 13,
    // 14 and 15, and the sixteen slots end at item 54.
    kFirstSlotItem = 7,
    kSlots = 16,
    kSlotWidth = 24,
    // The first slot's x from the staff item's left: the columns of check boxes and buttons below
    // stand under the slots.
    kFirstSlotX = 92,
    kUnusedSlotPitch = 36,
};

// One number field of the tablature dialog, with inclusive limits and the member it is stored in.
// The same table fills the items, checks them on OK and copies them to the staff, so a new row
// takes part in all three.
struct Field {
    int16_t item, low, high;
    int16_t Tablature::*value;
};
constexpr Field kFields[] = {
    {kHandSpanItem, 1, 8, &Tablature::handSpan},     {kMoveCostItem, -100, 200, &Tablature::moveCost},
    {kOpenCostItem, -100, 200, &Tablature::openStringCost}, {kStringCostItem, -100, 200, &Tablature::stringCost},
    {kWindowItem, 2, kTabMaxWindow, &Tablature::window},
};

// The record outlives the dialogs. EditTablatureDialog loads the staff's own tablature into it,
// and the string-set and display dialogs change it while that dialog is open. A staff without a
// tablature starts from whatever it last held.
Tablature gWorking;
bool gWorkingReady = false;
int16_t gChosenKind = kTabGuitar;

// An unknown kind counts as the last pair, none.
int16_t PairOfKind(int16_t kind) {
    for (int16_t i = 0; i < 4; i++)
        if (kKindOfPair[i] == kind) return i;
    return 3;
}

void DrawKindFrame(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    const bool chosen = (item - kGuitarFrame) / 2 == PairOfKind(gChosenKind);
    PenSize(4, 4);
    if (chosen) {
        ForeColor(blackColor);
    } else {
        const RGBColor grey = {0xD000, 0xD000, 0xD000};
        RGBForeColor(&grey);
    }
    FrameRect(rect);
    // PenNormal resets the pen's size, mode and pattern but not its colour, so black is put back
    // separately.
    PenNormal();
    ForeColor(blackColor);
    (void)dialog;
}

// All four frames are redrawn, since the one losing the choice must turn grey as the new one turns
// black.
void ChooseKind(DialogPtr dialog, int16_t kind) {
    gChosenKind = kind;
    for (int16_t i = 0; i < 4; i++) RedrawItem(dialog, static_cast<int16_t>(kGuitarFrame + 2 * i));
}

// OK's checks: the first field out of its range is selected and the dialog stays.
bool FieldsValid(DialogPtr dialog, Tablature* t) {
    // Fields before the failing one are already written when this returns false, so the target
    // must be a scratch copy; EditTablatureDialog passes its local one.
    for (const Field& f : kFields) {
        int16_t n = 0;
        if (!GetItemNumber(dialog, f.item, &n) || n < f.low || n > f.high) {
            SelectItemText(dialog, f.item);
            return false;
        }
        t->*f.value = n;
    }
    return true;
}

// Stores the dialog's choice into the staff, keeping the extra height the user gave it.
void StoreTablature(PorteeHandle staff, const Tablature& chosen, int16_t kind) {
    // Read before the tablature is made or disposed of and put back at the end, so the user's
    // height is not measured on the changed staff.
    const int16_t extra = GetPorteeExtraHeight(staff);
    if (kind == kTabNone) {
        DisposeTablature(staff);
    } else if (NewTablature(staff)) {
        ClearTabFingering(staff);
        Tablature* t = GetTablature(staff);
        // Members are copied one at a time, because assigning the whole record would also
        // overwrite the staff's own fingering pointer.
        for (const Field& f : kFields) t->*f.value = chosen.*f.value;
        t->letRing = chosen.letRing;
        t->kind = kind;
        t->textSize = chosen.textSize;
        t->face = chosen.face;
        t->lineColour = chosen.lineColour;
        t->numberColour = chosen.numberColour;
        t->option = chosen.option;
        // Only the custom kind takes its strings and frets from the record; for guitar and bass
        // the preset supplies them and those in the record are ignored.
        if (kind == kTabCustom) {
            t->strings = chosen.strings;
            t->frets = chosen.frets;
            std::copy(std::begin(chosen.openPitches), std::end(chosen.openPitches), t->openPitches);
        } else {
            SetTabPreset(t, kind);
        }
        CheckTablature(t);
    }
    (**staff).fingeringValid = 0;
    SetPorteeHeight(staff, extra);
}

// ---- The string set ---------------------------------------------------------------------------

struct StringSet {
    // An unchecked slot keeps a pitch too, so it can still be drawn and comes back with that pitch
    // when checked again.
    int16_t pitch[kSlots];
    bool checked[kSlots];
};
StringSet gSet;
// A scratch staff that exists only while the string-set dialog runs. It is kept here because the
// drawing procedure receives no pointer to it; null means nothing is drawn and clicks do nothing.
PorteeHandle gSetStaff = nullptr;

// The strings fill the first slots in order: with 6 strings, slots 0 to 5 are checked and 6 to 15
// get the unused pitch.
void FillSet(const Tablature& t) {
    for (int16_t i = 0; i < kSlots; i++) {
        gSet.checked[i] = i < t.strings;
        gSet.pitch[i] = gSet.checked[i] ? std::clamp<int16_t>(t.openPitches[i], 0, 127) : int16_t{kUnusedSlotPitch};
    }
}

// Checked slots are packed without gaps and in slot order, not sorted by pitch: slots 0, 2 and 5
// become strings 0, 1 and 2. The remaining pitches are zeroed so that none of the former set stays
// behind.
void TakeSet(Tablature* t) {
    int16_t n = 0;
    for (int16_t i = 0; i < kSlots; i++)
        if (gSet.checked[i]) t->openPitches[n++] = gSet.pitch[i];
    std::fill(t->openPitches + n, t->openPitches + kTabMaxStrings, int16_t{0});
    t->strings = n;
}

// The octave is pitch / 12 - 1, so 60 to 71 are octave 4 and 0 is octave -1. The pitch must not be
// negative, or the remainder would be negative too; the slots keep to 0..127.
void PitchName(int16_t pitch, char* text, size_t capacity) {
    int16_t letter = 0, alteration = 0;
    SpellPitch(static_cast<int16_t>(pitch % 12), 0, &letter, &alteration);
    char name[4];
    GetNoteName(letter, name);
    std::snprintf(text, capacity, "%s%s%d", name, alteration == 1 ? "#" : alteration == 3 ? "b" : "", pitch / 12 - 1);
}

void DrawStringSetStaff(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect || !gSetStaff) return;
    PorteeHandle staff = gSetStaff;
    EraseRectWhite(rect);
    (**staff).area = *rect;
    // The height is passed as the extra over the base height, so the staff fills the item: an item
    // 120 high with a base of 80 passes 40.
    SetPorteeHeight(staff, static_cast<int16_t>(rect->bottom - rect->top - GetPorteeBaseHeight(staff)));
    // Any of the kind's procedures may be null, so each is tested before its call. Preparing comes
    // before the drawing and the pitch-to-y conversion.
    const PorteeKind kind = (**staff).kindProcs;
    if (kind.prepare) kind.prepare(staff);
    if (kind.drawBackground) kind.drawBackground(staff, rect, rect, 0);
    if (kind.drawHeader) kind.drawHeader(staff, rect, rect, 0, false);
    for (int16_t i = 0; i < kSlots; i++) {
        const auto x = static_cast<int16_t>(rect->left + kFirstSlotX + i * kSlotWidth);
        NoteEvent e{};
        // The narrowing loses nothing, as slot pitches stay within 0..127.
        e.pitch = static_cast<int8_t>(gSet.pitch[i]);
        e.duration = 48;
        uint8_t shown = 0;
        const int16_t y = kind.noteToY ? kind.noteToY(staff, 0, 0, &e, &shown) : rect->top;
        DrawNoteHead(staff, x, y, 96, shown, 0, false);
        // An unchecked slot shows its note head but no pitch name.
        if (!gSet.checked[i]) continue;
        char name[16];
        PitchName(gSet.pitch[i], name, sizeof name);
        TextFont(3);
        TextSize(9);
        MoveTo(x, static_cast<int16_t>(rect->top + 12));
        DrawString(name);
    }
    // Font and size go back to the defaults so that items drawn later do not inherit the small
    // text.
    TextFont(0);
    TextSize(0);
    FrameRect(rect);
}

// Setting a pitch also checks the slot, in the set and in its check box alike. Stepping past
// either end stays there: 127 + 1 gives 127.
void SetSlotPitch(DialogPtr dialog, int16_t slot, int32_t pitch) {
    gSet.pitch[slot] = static_cast<int16_t>(std::clamp<int32_t>(pitch, 0, 127));
    gSet.checked[slot] = true;
    SetItemCheck(dialog, static_cast<int16_t>(kFirstSlotItem + 3 * slot), 1);
    RedrawItem(dialog, kStaffItem);
}

void ShowSet(DialogPtr dialog, int16_t frets) {
    for (int16_t i = 0; i < kSlots; i++) SetItemCheck(dialog, static_cast<int16_t>(kFirstSlotItem + 3 * i), gSet.checked[i] ? 1 : 0);
    SetItemNumber(dialog, kFretsItem, frets);
    RedrawItem(dialog, kStaffItem);
}

// Half a slot is added before dividing, so the border lies midway between two slots: 11 pixels
// right of the first slot's x still gives slot 0, 12 gives slot 1.
void ClickStaff(DialogPtr dialog) {
    Point p;
    GetMouse(&p);
    Rect r;
    GetItemRect(dialog, kStaffItem, &r);
    // A click left of the first slot or right of the last takes the nearest slot.
    const auto slot = static_cast<int16_t>(std::clamp<int32_t>((p.h - r.left - kFirstSlotX + kSlotWidth / 2) / kSlotWidth, 0, kSlots - 1));
    NoteEvent e{};
    const PorteeKind kind = (**gSetStaff).kindProcs;
    // A negative result means that the point gives no note; the slot then stays as it was.
    if (!kind.yToNote || kind.yToNote(gSetStaff, p, 2, &e) < 0) return;
    SetSlotPitch(dialog, slot, e.pitch);
}

void LoadSet(DialogPtr dialog) {
    SFReply reply{};
    if (!ChooseFile(&reply, "GAF")) return;
    // The file is read into a copy, so a failed load changes nothing and a good one changes only
    // the slots and the frets field. The working record waits for OK.
    Tablature t = gWorking;
    if (!LoadStringSetFile(reply.fName, &t)) {
        ReportInternalError(kModule, kErrCannotOpen);
        return;
    }
    FillSet(t);
    ShowSet(dialog, t.frets);
}

void SaveSet(DialogPtr dialog) {
    SFReply reply{};
    SFPutFile(GetStrText(kStringSetSavePromptText), "", "GAF (*.gaf)|*.gaf", &reply);
    if (!reply.good) return;
    std::string name = reply.fName;
    const size_t dot = name.rfind('.');
    // The dot counts only when no slash follows it: "sets/low.txt" becomes "sets/low.GAF", while
    // "sets.old/low" keeps its folder and becomes "sets.old/low.GAF".
    if (dot != std::string::npos && name.find('/', dot) == std::string::npos) name.resize(dot);
    name += ".GAF";
    Tablature t = gWorking;
    TakeSet(&t);
    int16_t frets = t.frets;
    GetItemNumber(dialog, kFretsItem, &frets);
    // Saving clamps a fret count that is out of range, whereas OK refuses it and keeps the dialog
    // open.
    t.frets = std::clamp<int16_t>(frets, 1, kTabMaxFrets);
    if (!SaveStringSetFile(name.c_str(), t)) ReportInternalError(kModule, kErrCannotCreate);
}

}  // namespace

// Set up on first use. Every caller gets the same record, so a change made through one pointer is
// seen through the others.
Tablature* GetWorkingTablature() {
    if (!gWorkingReady) {
        InitTablature(&gWorking);
        gWorkingReady = true;
    }
    return &gWorking;
}

bool EditStringSetDialog(Tablature* working) {
    if (!working) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kStringSetDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    // The staff is built in a part of its own, so drawing and resizing it cannot touch the
    // document. If it cannot be made, the dialog still runs with check boxes, buttons and files.
    PartHandle scratch = NewPart(nullptr);
    gSetStaff = scratch ? NewPorteeOfKind(scratch, kPorteeTreble) : nullptr;
    FillSet(*working);
    SetUserItemProc(d, kStaffItem, DrawStringSetStaff);
    ShowSet(d, std::clamp<int16_t>(working->frets, 1, kTabMaxFrets));
    SelectItemText(d, kFretsItem);
    int16_t frets = working->frets;
    // Returning false on item 1 keeps the dialog open. OK needs a fret count in range and at least
    // one checked slot.
    const bool ok = RunDialogLoop(&ctx, kStringSetHelp, [d, &frets](int16_t item) {
        if (item == 1) {
            int16_t checked = 0;
            for (bool c : gSet.checked) checked = static_cast<int16_t>(checked + (c ? 1 : 0));
            if (!GetItemNumber(d, kFretsItem, &frets) || frets < 1 || frets > kTabMaxFrets) {
                SelectItemText(d, kFretsItem);
                return false;
            }
            return checked > 0;
        }
        if (item == kStaffItem && gSetStaff) ClickStaff(d);
        else if (item == kLoadItem) LoadSet(d);
        else if (item == kSaveItem) SaveSet(d);
        else if (item >= kFirstSlotItem && item < kFirstSlotItem + 3 * kSlots) {
            // Item 14 gives (14 - 7) / 3 = 2 with remainder 1: slot 2, pitch up.
            const auto slot = static_cast<int16_t>((item - kFirstSlotItem) / 3);
            switch ((item - kFirstSlotItem) % 3) {
                case 0:
                    gSet.checked[slot] = !gSet.checked[slot];
                    SetItemCheck(d, item, gSet.checked[slot] ? 1 : 0);
                    RedrawItem(d, kStaffItem);
                    break;
                case 1: SetSlotPitch(d, slot, gSet.pitch[slot] + 1); break;
                default: SetSlotPitch(d, slot, gSet.pitch[slot] - 1); break;
            }
        }
        return true;
    });
    // Only here does the caller's record change. The fret count was read from the dialog when OK
    // was accepted.
    if (ok) {
        TakeSet(working);
        working->frets = frets;
    }
    CloseModalDialog(&ctx);
    // The dialog is closed first, since its drawing procedure uses this staff; the pointer is
    // cleared before the part owning the staff is disposed of.
    gSetStaff = nullptr;
    if (scratch) DisposePart(scratch);
    return ok;
}

bool EditTablatureDialog(PartHandle part, PorteeHandle staff) {
    if (!part || !staff) return false;
    Tablature* working = GetWorkingTablature();
    if (const Tablature* own = GetTablature(staff)) {
        *working = *own;
        // The copied pointer still refers to the staff's fingering. Dropping it keeps the
        // long-lived record from holding data that the staff may free.
        working->fingering = nullptr;
        CheckTablature(working);
    }
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kTablatureDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    gChosenKind = working->kind;
    for (int16_t i = 0; i < 4; i++) SetUserItemProc(d, static_cast<int16_t>(kGuitarFrame + 2 * i), DrawKindFrame);
    for (const Field& f : kFields) SetItemNumber(d, f.item, working->*f.value);
    SetItemCheck(d, kLetRingItem, working->letRing ? 1 : 0);
    SelectItemText(d, kHandSpanItem);
    // Takes the number fields on OK. The nested dialogs write to the working record instead, and
    // the two are merged after the loop.
    Tablature chosen = *working;
    const bool ok = RunDialogLoop(&ctx, kTablatureHelp, [d, &chosen](int16_t item) {
        // With no tablature chosen the numbers are not checked, so a bad one cannot block OK.
        if (item == 1) return gChosenKind == kTabNone || FieldsValid(d, &chosen);
        if (item >= kGuitarFrame && item <= kNoneButton) {
            const int16_t kind = kKindOfPair[(item - kGuitarFrame) / 2];
            // A string set of one's own is chosen by setting it; giving it up leaves none.
            ChooseKind(d, kind == kTabCustom && !EditStringSetDialog(GetWorkingTablature()) ? int16_t{kTabNone} : kind);
        } else if (item == kLetRingItem || item == kLetRingLabel) {
            ToggleItemCheck(d, kLetRingItem);
        } else if (item == kDisplayItem) {
            DoTablatureOptionsDialog(GetWorkingTablature());
        }
        return true;
    });
    // The check box must be read while the dialog still exists.
    chosen.letRing = GetItemCheck(d, kLetRingItem) == 1 ? 1 : 0;
    CloseModalDialog(&ctx);
    if (!ok) return false;
    // The text, colours and string set come from the working record, because the copy in chosen
    // dates from before the nested dialogs ran.
    const Tablature& w = *GetWorkingTablature();
    chosen.kind = gChosenKind;
    chosen.textSize = w.textSize;
    chosen.face = w.face;
    chosen.lineColour = w.lineColour;
    chosen.numberColour = w.numberColour;
    chosen.option = w.option;
    chosen.strings = w.strings;
    chosen.frets = w.frets;
    std::copy(std::begin(w.openPitches), std::end(w.openPitches), chosen.openPitches);
    // The staves are preserved for undo before the staff changes; afterwards the old tablature
    // would be gone. A part without a document skips this.
    if (Document* doc = (**part).document) PreserveDocument(doc, kPartStaves, kUndoTablature);
    StoreTablature(staff, chosen, gChosenKind);
    *GetWorkingTablature() = chosen;
    GetWorkingTablature()->fingering = nullptr;
    return true;
}
