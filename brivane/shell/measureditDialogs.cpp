// The measure, duration, velocity, colour and note-property dialogs.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "application.h"
#include "bricvt.h"
#include "bridial.h"
#include "bripobjEvents.h"
#include "briioelt.h"
#include "dialoglists.h"
#include "drawhelpers.h"
#include "editops.h"
#include "host/fonts/FerminaGlyphs.h"
#include "measuredit.h"
#include "measures.h"
#include "score.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "services.h"
#include "undo.h"
#include "windowclick.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Item numbers are positions in each dialog's own item list, so the same number recurs under
// several names and a name holds only in its own dialog. Items 1 and 2 are OK and Cancel in
// RunDialog, which is why the names start at 3.
enum : int16_t {
    // Insert and delete measures.
    kCountItem = 3,
    kMeasureItem = 4,
    // The four check boxes run from here to kKeyTimeItem without a gap: RunMeasuresDialog finds
    // them by adding 0 to 3, in the order of its boxes array.
    kSelectedStavesItem = 5,
    kKeyTimeItem = 8,
    kInsertHelpTopic = 13,
    kDeleteHelpTopic = 5,
    // Durations.
    kSetDurationItem = 3,
    kSampleItem = 4,
    kDurationBarItem = 5,
    kDivideItem = 6,
    kDivisorItem = 7,
    kMultiplyItem = 8,
    kMultiplierItem = 9,
    kDurationsHelpTopic = 6,
    kSampleSize = 36,
    // Velocities.
    kSetVelocityItem = 3,
    // The set, scale and crescendo radios are each followed at once by their number field (4, 6
    // and 8), which VelocitiesDialog reaches as the radio plus 1.
    kScaleItem = 5,
    kCrescendoItem = 7,
    kToItem = 9,
    kAddItem = 10,
    kAddendItem = 11,
    kVelocitiesHelpTopic = 85,
    // Colour.
    kFirstKindItem = 3,
    kLastKindItem = 6,
    kSwatchItem = 7,
    kColourHelpTopic = 0,
    // Note properties.
    kPitchItem = 3,
    kNoteDurationItem = 4,
    kLegatoItem = 5,
    kNoteVelocityItem = 6,
    // Items 7 to 9 follow the order of kFlagBits in EditNoteProperties, and items 11 to 13 that of
    // kAccidentals. Moving one means moving its bit as well.
    kChainItem = 7,
    kStemItem = 9,
    kNoteSwatchItem = 10,
    kNoAccidentalItem = 11,
    kFlatItem = 13,
    kNoteHelpTopic = 75,
};

// The fifth flag, chordGrid, has no check box: RunMeasuresDialog writes only the first four, so it
// stays 1 in both sets.
MeasureEditFlags gInsertFlags = {1, 1, 1, 1, 1};
MeasureEditFlags gDeleteFlags = {1, 1, 1, 1, 1};
// Index 10 is 192 ticks in kDurationValues, an even index and so an undotted value;
// DrawDurationSample shows it with glyph 10 / 2 = 5, the half note.
DurationFunction gDurations = {kDurationSet, 10, 2, 2};
VelocityFunction gVelocities = {kVelocitySet, 64, 100, 64, 64, 0};
uint8_t gColour = 0;      // the colour dialog's
uint8_t gNoteColour = 0;  // the note properties'
// A user item's drawing procedure receives no data of the dialog, so the colour goes through this
// variable. Each dialog with a swatch loads it before it installs DrawSwatch, and copies it to its
// remembered colour only after OK.
uint8_t gSwatch = 0;      // the colour the open dialog's swatch shows

// The plain value glyphs, 6 to 384 ticks.
constexpr uint8_t kSampleGlyphs[kDurationValueCount / 2] = {
    kFerminaSixtyFourthNote, kFerminaThirtySecondNote, kFerminaSixteenthNote, kFerminaEighthNote,
    kFerminaQuarterNote,     kFerminaHalfNote,         kFerminaWholeHead,
};
// Set only while DurationsDialog is open. When null, DrawDurationSample takes the remembered index
// instead.
ControlHandle gDurationBar = nullptr;

// Draws the value the scroll bar stands on. Halving the index gives the glyph and an odd index
// adds the dot: 9 gives glyph 4, the quarter note, with a dot, which is the 144 ticks of
// kDurationValues[9].
void DrawDurationSample(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    EraseRect(rect);
    FrameRect(rect);
    const int16_t index =
        std::clamp<int16_t>(gDurationBar ? GetCtlValue(gDurationBar) : gDurations.index, 0, kDurationValueCount - 1);
    // The number already known for the music font is preferred; the lookup by name runs only when
    // there is none yet.
    int16_t font = GetMusicFontNumber();
    if (!font) GetFNum("Fermina", &font);
    TextFont(font);
    TextSize(kSampleSize);
    Rect inside = *rect;
    InsetRect(&inside, 1, 1);
    // A glyph of size 36 can reach past the item, so the drawing is clipped just inside the frame,
    // and the caller's clip region comes back afterwards.
    RgnHandle saved = ClipToRect(&inside);
    MoveTo(static_cast<int16_t>(rect->left + 16), static_cast<int16_t>(rect->bottom - 10));
    DrawChar(static_cast<char>(kSampleGlyphs[index / 2]));
    if (index % 2) DrawChar(static_cast<char>(kFerminaDot));
    RestoreClip(saved);
    // Font and size belong to the port, and whatever the dialog draws next would otherwise come
    // out in the large music font.
    TextSize(0);
    TextFont(3);
}

void DrawSwatch(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) { DrawColorBox(dialog, item, gSwatch); }

// The picker writes into gSwatch itself, so the item only needs drawing again, and only when a
// colour was chosen.
void PickSwatchColour(DialogPtr dialog, int16_t item) {
    if (PickPaletteColor(&gSwatch)) RedrawItem(dialog, item);
}

// Every radio of the list is set, not just the chosen one, so exactly one stays on. A number that
// is not in the list turns them all off.
void ChooseRadio(DialogPtr dialog, const int16_t* radios, size_t count, int16_t chosen) {
    for (size_t i = 0; i < count; i++) SetItemCheck(dialog, radios[i], radios[i] == chosen ? 1 : 0);
}

// Answers the item number of the radio that is on, or 0 when none is; the callers' choices then
// fall through to the "set" kind.
int16_t CheckedRadio(DialogPtr dialog, const int16_t* radios, size_t count) {
    for (size_t i = 0; i < count; i++)
        if (GetItemCheck(dialog, radios[i]) == 1) return radios[i];
    return 0;
}

// The numbers of the items, or false with the first that holds none selected.
bool ReadNumbers(DialogPtr dialog, const int16_t* items, int16_t* const* values, size_t count) {
    // Values before the failing item are already stored when this returns false. Callers therefore
    // pass locals or a working copy, never the remembered settings.
    for (size_t i = 0; i < count; i++)
        if (!GetItemNumber(dialog, items[i], values[i])) {
            SelectItemText(dialog, items[i]);
            return false;
        }
    return true;
}

// Escape cancels; the fields take cut, copy and paste.
DialogPtr OpenEditDialog(int16_t id, DialogContext* ctx) {
    // The context belongs to the caller and must outlive the dialog, since RunDialog and
    // CloseModalDialog work on it. After a null result there is nothing to close.
    DialogPtr d = OpenModalDialog(id, true, false, ctx);
    if (d) ctx->keyFilter = EscapeCancels;
    return d;
}

// The selection changed by apply after the undo copy, inside a playback bracket; the document
// marked and its music redrawn when apply reports a change.
template <typename Apply>
bool ChangeSelection(Document* doc, int16_t undo, Apply apply) {
    // A refused undo copy stops the change before it begins. The answer is still true, because it
    // reports that the dialog was left with OK, not that something changed.
    if (!PreserveDocument(doc, kPartStaves, undo)) return true;
    PartHandle part = doc->currentPart;
    SuspendPlayback(part);
    const bool changed = apply(part);
    // Playback resumes whether or not apply changed anything; only the mark and the redraw depend
    // on its answer.
    ResumePlayback(part);
    if (changed) {
        SetDocumentModified(doc);
        InvalMusicArea(doc);
    }
    return true;
}

// Runs the open dialog until OK or Cancel; hit(item) handles every other item and answers false
// for an OK that must not close it yet.
template <typename Hit, typename Accept>
bool RunDialog(DialogContext* ctx, int16_t helpTopic, Hit hit, Accept accept) {
    // Item 1 asks accept, and a false answer goes round the loop again with the dialog still open.
    // Item 2 leaves without calling accept, so nothing is read from the fields on Cancel.
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(ctx, &item);
        if (item == 2) return false;
        if (item == 1) {
            if (accept()) return true;
            continue;
        }
        // The help item is taken first so that hit never sees it; numbers of 0 or below are
        // dropped.
        if (item == kHelpItem) ShowHelpTopic(helpTopic);
        else if (item > 2) hit(item);
    }
}

// Insert and delete share their dialog: count, first measure and the four check boxes.
bool RunMeasuresDialog(int16_t id, int16_t helpTopic, MeasureEditFlags* flags, int16_t* count, int16_t* measure) {
    // The count and measure go straight into the caller's variables through ReadNumbers, while the
    // flags are written only after OK.
    DialogContext ctx;
    DialogPtr d = OpenEditDialog(id, &ctx);
    if (!d) return false;
    uint8_t* boxes[4] = {&flags->selectedStaves, &flags->otherStaves, &flags->repeatMarks, &flags->keyTime};
    for (int16_t i = 0; i < 4; i++) SetItemCheck(d, static_cast<int16_t>(kSelectedStavesItem + i), *boxes[i] ? 1 : 0);
    SetItemNumber(d, kCountItem, *count);
    SetItemNumber(d, kMeasureItem, *measure);
    SelectItemText(d, kCountItem);
    const int16_t items[2] = {kCountItem, kMeasureItem};
    int16_t* const values[2] = {count, measure};
    const bool ok = RunDialog(
        &ctx, helpTopic,
        [d](int16_t item) {
            if (item >= kSelectedStavesItem && item <= kKeyTimeItem) ToggleItemCheck(d, item);
        },
        [&] { return ReadNumbers(d, items, values, 2); });
    // The boxes are read while the dialog still exists, and only after OK, so Cancel keeps the
    // flags remembered from the last time.
    if (ok)
        for (int16_t i = 0; i < 4; i++)
            *boxes[i] = GetItemCheck(d, static_cast<int16_t>(kSelectedStavesItem + i)) == 1 ? 1 : 0;
    CloseModalDialog(&ctx);
    return ok;
}

// The measures the selection starts in (from 0) and spans.
void SelectionMeasures(PartHandle part, int32_t* start, int32_t* span) {
    // The selection's two ends may be stored in either order, hence the min and max. The span is a
    // difference of measure numbers: from measure 3 to measure 5 it is 2, and within a single
    // measure it is 0.
    const SelectionRange& r = (**part).selection;
    *start = XToMeasure(part, std::min(r.startX, r.endX));
    *span = XToMeasure(part, std::max(r.startX, r.endX)) - *start;
}

// The selection is dropped first, since its positions were those of the score before measures were
// added or taken away.
void MeasuresChanged(Document* doc) {
    ClearSelection(doc);
    SetDocumentModified(doc);
    RelayoutAndRedrawWindow(doc);
}

// The text comes from the resources, so it is filled in by FormatNumberText and then handed over
// as an argument of "%s", never as the format itself.
void ShowMeasureLimit(int32_t inserted) {
    char text[256];
    const int32_t numbers[2] = {kMaxMeasures, inserted};
    FormatNumberText(text, sizeof text, GetStrText(kMeasureLimitText), numbers, 2);
    AlertMessage("%s", text);
}


}  // namespace

bool InsertMeasuresDialog(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    int32_t start = 0, span = 0;
    SelectionMeasures(part, &start, &span);
    // The dialog counts measures from 1 and InsertMeasures from 0: a selection starting in measure
    // 4 from 0 shows 5, and the 1 is taken off again after OK.
    int16_t count = 1, before = Clamp16(start + 1);
    if (!RunMeasuresDialog(kInsertMeasuresDialog, kInsertHelpTopic, &gInsertFlags, &count, &before)) return false;
    const int32_t m = before - 1;
    // The numbers are tested before the undo copy, so a request that asks for nothing leaves the
    // undo as it was. True only says that OK was chosen.
    if (count <= 0 || m < 0 || !PreserveDocument(doc, kPartAllButInstruments, kUndoInsertMeasures)) return true;
    SuspendPlayback(part);
    const int32_t inserted = InsertMeasures(part, m, count, gInsertFlags);
    ResumePlayback(part);
    // InsertMeasures may cut the count to keep the part within its limit. Asked for 10 with room
    // for 4, it answers 4: the limit is shown and the 4 are still laid out.
    if (inserted < count) ShowMeasureLimit(inserted);
    if (inserted > 0) MeasuresChanged(doc);
    return true;
}

bool DeleteMeasuresDialog(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    int32_t start = 0, span = 0;
    SelectionMeasures(part, &start, &span);
    // The count offered is the selection's span, so a selection inside one measure offers 0, and
    // OK on that 0 changes nothing.
    int16_t count = Clamp16(span), first = Clamp16(start + 1);
    if (!RunMeasuresDialog(kDeleteMeasuresDialog, kDeleteHelpTopic, &gDeleteFlags, &count, &first)) return false;
    if (count <= 0 || first < 1 || !PreserveDocument(doc, kPartAllButInstruments, kUndoDeleteMeasures)) return true;
    SuspendPlayback(part);
    // DeleteMeasures counts measures from 1 as the dialog does, so the number goes in as typed,
    // unlike in InsertMeasuresDialog.
    const bool deleted = DeleteMeasures(part, first, count, gDeleteFlags);
    ResumePlayback(part);
    if (deleted) MeasuresChanged(doc);
    return true;
}

bool DurationsDialog(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    DialogContext ctx;
    DialogPtr d = OpenEditDialog(kDurationsDialog, &ctx);
    if (!d) return false;
    Rect r;
    GetItemRect(d, kDurationBarItem, &r);
    // The bar takes the rectangle of its dialog item and runs over the indexes 0 to 13 of
    // kDurationValues; its value is an index, not a number of ticks.
    gDurationBar = NewControl(d, &r, "", true, gDurations.index, 0, kDurationValueCount - 1, scrollBarProc, 0);
    SetUserItemProc(d, kSampleItem, DrawDurationSample);
    SetItemNumber(d, kDivisorItem, gDurations.divisor);
    SetItemNumber(d, kMultiplierItem, gDurations.multiplier);
    const int16_t radios[3] = {kSetDurationItem, kDivideItem, kMultiplyItem};
    // The dialog opens on the set radio each time, whatever kind was used last; the bar's index
    // and the two numbers are what carries over.
    ChooseRadio(d, radios, 3, kSetDurationItem);
    SelectItemText(d, kDivisorItem);
    // The fields are read into a copy, so gDurations changes only after OK.
    DurationFunction f = gDurations;
    const int16_t items[2] = {kDivisorItem, kMultiplierItem};
    int16_t* const values[2] = {&f.divisor, &f.multiplier};
    const bool ok = RunDialog(
        &ctx, kDurationsHelpTopic,
        [&](int16_t item) {
            if (item == kDurationBarItem) {
                // Tracking the bar redraws the sample item. Moving the bar means choosing a value,
                // so the click then counts as one on the set radio, just as a click in a number
                // field counts as one on the radio beside it.
                TrackDialogScrollBar(d, kSampleItem);
                item = kSetDurationItem;
            }
            if (item == kDivisorItem) item = kDivideItem;
            if (item == kMultiplierItem) item = kMultiplyItem;
            if (item == kSetDurationItem || item == kDivideItem || item == kMultiplyItem) ChooseRadio(d, radios, 3, item);
        },
        [&] { return ReadNumbers(d, items, values, 2); });
    if (ok) {
        const int16_t chosen = CheckedRadio(d, radios, 3);
        f.kind = chosen == kDivideItem ? kDurationDivide : chosen == kMultiplyItem ? kDurationMultiply : kDurationSet;
        // The bar is read before the dialog closes, and its pointer cleared after, so that no
        // later drawing reaches a control that is gone.
        f.index = gDurationBar ? GetCtlValue(gDurationBar) : f.index;
        f.divisor = std::max<int16_t>(f.divisor, 1);
        gDurations = f;
    }
    CloseModalDialog(&ctx);
    gDurationBar = nullptr;
    // The dialog is closed before the change begins. Cancel makes the left side false, so
    // ChangeSelection is not called and no undo copy is made.
    return ok && ChangeSelection(doc, kUndoDurations, [&f](PartHandle p) { return ApplyDurationFunction(p, f); });
}

bool VelocitiesDialog(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    DialogContext ctx;
    DialogPtr d = OpenEditDialog(kVelocitiesDialog, &ctx);
    if (!d) return false;
    VelocityFunction f = gVelocities;
    // Items and values are matched by position, both for filling the fields and for reading them
    // back, so the two arrays must keep the same order.
    const int16_t items[5] = {kSetVelocityItem + 1, kScaleItem + 1, kCrescendoItem + 1, kToItem, kAddendItem};
    int16_t* const values[5] = {&f.value, &f.percent, &f.from, &f.to, &f.addend};
    for (size_t i = 0; i < std::size(items); i++) SetItemNumber(d, items[i], *values[i]);
    const int16_t radios[4] = {kSetVelocityItem, kScaleItem, kCrescendoItem, kAddItem};
    ChooseRadio(d, radios, 4, kSetVelocityItem);
    SelectItemText(d, kSetVelocityItem + 1);
    const bool ok = RunDialog(
        &ctx, kVelocitiesHelpTopic,
        [&](int16_t item) {
            // A number chooses its radio: each follows the radio it belongs to.
            static constexpr int16_t kRadioOf[] = {0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10};
            // Item 6, the percentage, gives radio 5, and item 9, the crescendo's end, gives radio
            // 7. RunDialog passes nothing below 3, so the zeros at the front are never used, and
            // items past the table are ignored.
            if (item < static_cast<int16_t>(std::size(kRadioOf))) ChooseRadio(d, radios, 4, kRadioOf[item]);
        },
        [&] { return ReadNumbers(d, items, values, std::size(items)); });
    if (ok) {
        const int16_t chosen = CheckedRadio(d, radios, 4);
        f.kind = chosen == kScaleItem ? kVelocityScale
               : chosen == kCrescendoItem ? kVelocityCrescendo
               : chosen == kAddItem ? kVelocityAdd
                                     : kVelocitySet;
        gVelocities = f;
    }
    CloseModalDialog(&ctx);
    return ok && ChangeSelection(doc, kUndoVelocityDialog, [&f](PartHandle p) { return ApplyVelocityFunction(p, f); });
}

// Bit k of offered belongs to item 3 + k. With offered = 5, items 3 and 5 start checked while 4
// and 6 are unchecked and inactive.
bool DoColourDialog(uint8_t offered, uint8_t* kinds, uint8_t* colour) {
    DialogContext ctx;
    DialogPtr d = OpenEditDialog(kColourDialog, &ctx);
    if (!d) return false;
    for (int16_t item = kFirstKindItem; item <= kLastKindItem; item++) {
        const bool on = (offered >> (item - kFirstKindItem)) & 1;
        SetItemCheck(d, item, on ? 1 : 0);
        if (!on) ActivateItem(d, item, false);
    }
    gSwatch = gColour;
    SetUserItemProc(d, kSwatchItem, DrawSwatch);
    const bool ok = RunDialog(
        &ctx, kColourHelpTopic,
        [d, offered](int16_t item) {
            if (item == kSwatchItem) PickSwatchColour(d, item);
            else if (item <= kLastKindItem && ((offered >> (item - kFirstKindItem)) & 1)) ToggleItemCheck(d, item);
        },
        [] { return true; });
    if (ok) {
        // The answer is a subset of what was offered: the other boxes start unchecked and the
        // handler above does not toggle them. It can be 0 when every box was turned off.
        uint8_t chosen = 0;
        for (int16_t item = kFirstKindItem; item <= kLastKindItem; item++)
            if (GetItemCheck(d, item) == 1) chosen |= static_cast<uint8_t>(1u << (item - kFirstKindItem));
        gColour = gSwatch;
        // Either result pointer may be null; the colour is remembered for the next time all the
        // same.
        if (kinds) *kinds = chosen;
        if (colour) *colour = gColour;
    }
    CloseModalDialog(&ctx);
    return ok;
}

bool EditNoteProperties(PartHandle part, int16_t s, int16_t n) {
    if (!part || s < 0 || s >= (**part).staffCount) return false;
    PorteeHandle staff = (**part).staves[s];
    const NoteEvent* shown = GetNoteEvent(staff, n);
    if (!shown) return false;
    // The dialog works on a copy. The event is looked up again by its index once the dialog has
    // closed, so no pointer into the staff is held while it runs.
    NoteEvent trial = *shown;
    DialogContext ctx;
    DialogPtr d = OpenEditDialog(kNotePropertiesDialog, &ctx);
    if (!d) return false;
    SetItemNumber(d, kPitchItem, trial.pitch);
    // Duration and legato are unsigned sixteen-bit values in the event, but a dialog number is
    // signed, so they pass through Clamp16.
    SetItemNumber(d, kNoteDurationItem, Clamp16(trial.duration));
    SetItemNumber(d, kLegatoItem, Clamp16(trial.legato));
    SetItemNumber(d, kNoteVelocityItem, trial.velocity);
    constexpr uint8_t kFlagBits[3] = {kEventChordLink, kEventTie, kEventStemDown};
    for (int16_t i = 0; i < 3; i++)
        SetItemCheck(d, static_cast<int16_t>(kChainItem + i), (trial.flags & kFlagBits[i]) ? 1 : 0);
    // Radios 11 to 13: as the key says, sharp, flat; a natural shows none of them.
    constexpr uint8_t kAccidentals[3] = {kAccidentalByKey, kAccidentalSharp, kAccidentalFlat};
    const uint8_t accidental = (trial.flags & kEventAccidentalMask) >> kEventAccidentalShift;
    for (int16_t i = 0; i < 3; i++)
        SetItemCheck(d, static_cast<int16_t>(kNoAccidentalItem + i), accidental == kAccidentals[i] ? 1 : 0);
    gNoteColour = trial.colour;
    gSwatch = gNoteColour;
    SetUserItemProc(d, kNoteSwatchItem, DrawSwatch);
    SelectItemText(d, kPitchItem);
    // The four numbers are all checked before the copy is touched, and the check stops at the
    // first one out of range, whose item comes back in bad.
    auto accept = [&] {
        int16_t pitch = 0, duration = 0, legato = 0, velocity = 0, bad = 0;
        // An event of no length would break the start times; a velocity byte stops at 127.
        const bool valid = CheckItemNumberRange(d, kPitchItem, &pitch, &bad, kFillerRestPitch, 127) &&
                           CheckItemNumberRange(d, kNoteDurationItem, &duration, &bad, 1, INT16_MAX) &&
                           CheckItemNumberRange(d, kLegatoItem, &legato, &bad, 0, 300) &&
                           CheckItemNumberRange(d, kNoteVelocityItem, &velocity, &bad, 0, 127);
        if (!valid) {
            SelectItemText(d, bad);
            return false;
        }
        trial.pitch = static_cast<int8_t>(pitch);
        trial.duration = static_cast<uint16_t>(duration);
        trial.legato = static_cast<uint16_t>(legato);
        trial.velocity = static_cast<uint8_t>(velocity);
        for (int16_t i = 0; i < 3; i++) {
            // Each bit is cleared before it is set again from its box, so that unchecking a box
            // removes the flag.
            trial.flags &= static_cast<uint8_t>(~kFlagBits[i]);
            if (GetItemCheck(d, static_cast<int16_t>(kChainItem + i)) == 1) trial.flags |= kFlagBits[i];
        }
        // With no radio on, which is how a natural opens, the loop changes nothing and the natural
        // is kept.
        for (int16_t i = 0; i < 3; i++)
            if (GetItemCheck(d, static_cast<int16_t>(kNoAccidentalItem + i)) == 1)
                trial.flags = static_cast<uint8_t>((trial.flags & ~kEventAccidentalMask) |
                                                   (kAccidentals[i] << kEventAccidentalShift));
        return true;
    };
    const bool ok = RunDialog(
        &ctx, kNoteHelpTopic,
        [d](int16_t item) {
            if (item >= kChainItem && item <= kStemItem) ToggleItemCheck(d, item);
            else if (item == kNoteSwatchItem) PickSwatchColour(d, item);
            else if (item >= kNoAccidentalItem && item <= kFlatItem) SetRadioGroup(d, kNoAccidentalItem, kFlatItem, item);
        },
        accept);
    CloseModalDialog(&ctx);
    if (!ok) return false;
    gNoteColour = gSwatch;
    trial.colour = gNoteColour;
    // The edited note keeps out of the tidying that follows: with its bit set it would delete itself.
    trial.flags &= static_cast<uint8_t>(~kEventSelected);
    SuspendPlayback(part);
    // The copy is stored before DeleteSelectedNotes tidies the staff, both with playback
    // suspended. The tidying may change the number of events, so afterwards index n need not be
    // the same note.
    if (NoteEvent* e = GetNoteEvent(staff, n)) *e = trial;
    DeleteSelectedNotes(staff);
    ResumePlayback(part);
    return true;
}

// The undo copy must come before the dialog, because EditNoteProperties writes into the staff
// itself. The old event and the count are kept to find out afterwards whether anything changed.
void NotePropertiesClick(Document* doc, PorteeHandle staff, int16_t n) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    const NoteEvent* e = GetNoteEvent(staff, n);
    if (!part || !e || !PreserveDocument(doc, kPartStaves, kUndoNoteProperties)) return;
    const NoteEvent before = *e;
    const int32_t count = GetEventCount(staff);
    // A Cancel ends here, before the staff's fingering and chord names are marked out of date and
    // anything is redrawn.
    if (!EditNoteProperties(part, (**staff).index, n)) return;
    (**staff).fingeringValid = 0;
    (**staff).chordNamesValid = 0;
    RefreshAccompaniment(part);
    InvalPortee(doc, staff);
    const NoteEvent* after = GetNoteEvent(staff, n);
    // Colour and stem direction are compared separately from NoteEventsEqual, so a change of just
    // one of them still marks the document. A missing event or another count also counts as a
    // change, while OK on unaltered values does not.
    if (GetEventCount(staff) != count || !after || !NoteEventsEqual(&before, after) || before.colour != after->colour ||
        (before.flags & kEventStemDown) != (after->flags & kEventStemDown))
        SetDocumentModified(doc);
}
