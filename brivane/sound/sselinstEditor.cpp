// The instrument editor: one of six dialogs by the output and the sound-id flag of a working copy of
// the staff's instrument, opened again in place when either changes. Only OK writes the copy back.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "dialoglists.h"
#include "digitaldrv.h"
#include "drawhelpers.h"
#include "playbackhooks.h"
#include "potard.h"
#include "preferences.h"
#include "previews.h"
#include "samplepane.h"
#include "sclesol.h"
#include "score.h"
#include "sdomuse.h"
#include "services.h"
#include "sselinst.h"
#include "toolbox/events/Events.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/system/SysError.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"
#include "undo.h"

namespace {

constexpr char kModule[] = "sselinst";
enum : int16_t {
    kErrNoStaff = 3,

    kListenItem = 3,
    kNameItem = 4,
    kInstrumentPopupItem = 5,
    kOutputPopupItem = 6,
    kDrumItem = 7,
    kListsItem = 8,
    kVolumeItem = 9,  // the switches 9, 11, 13, 15 with their sliders next
    kChannelItem = 17,
    kFreeChannelItem = 18,
    kVelocityOffsetItem = 19,
    kVelocityScaleItem = 20,
    kTransposeItem = 21,
    kBarItem = 22,
    kChannelLabelItem = 25,
    kTransposeLabelItem = 28,
    kFamilyListItem = 29,
    kSoundListItem = 30,
    // Items 29 and 30 have two meanings: lists in kStandardListsDialog, number fields in
    // kMidiNumbersDialog. Check DialogId() before using them.
    kProgramItem = 29,
    kBankItem = 30,
    kDrumNoteItem = 31,
    kBankFlagItem = 32,

    kInstrumentMenuId = 5480,
    kOutputMenuId = 5481,
    kListenPitch = 48,
    kUndoEditInstrument = 78,
};


// A field typed in the dialog and the range it must lie in.
struct NumberField {
    int16_t item;
    int16_t min;
    int16_t max;
};
// Shown and typed from 1 but stored from 0: channel 1 in the field is 0 in the instrument.
constexpr NumberField kChannelField = {kChannelItem, 1, kMidiChannels};
// ReadItems pairs these by index with its array of pointers, so both must keep the same order.
constexpr NumberField kSharedFields[] = {
    {kVelocityOffsetItem, -127, 127},
    {kVelocityScaleItem, 0, 255},
    {kTransposeItem, -127, 127},
};
// Read only in kMidiNumbersDialog, and paired by index with the midi array in ReadItems.
constexpr NumberField kMidiFields[] = {{kProgramItem, 0, 127}, {kBankItem, 0, 9}, {kDrumNoteItem, 0, 127}};

// The state of the one open editor. ReadItems brings the dialog's items into work, FillItems shows
// work again, and CommitInstrument writes it to the part.
struct Editor {
    Document* doc = nullptr;
    PartHandle part = nullptr;
    PorteeHandle staff = nullptr;
    bool withUndo = false;
    // Has samples to release, so replace it through LoadWork or DisposeWork rather than by plain
    // assignment.
    Instrument work{};
    bool modified = false;
    // Two, so that a new dialog can open while the old one still stands; 1 - cur is the spare.
    DialogContext ctx[2] = {};
    int cur = 0;  // the context of the open dialog
    ListHandle families = nullptr;
    ListHandle sounds = nullptr;
    // Index is the list row. Empty for a drum instrument, whose rows are counted from kDrumRowNote
    // instead.
    std::vector<StandardSound> rows;  // the sound list's melodic rows
};
Editor gEd;

// Follows cur, so a DialogPtr fetched before OpenWorkDialog must not be used after it succeeds.
DialogPtr Dialog() { return gEd.ctx[gEd.cur].dialog; }
int16_t DialogId() { return gEd.ctx[gEd.cur].dialogId; }
// Read from the staff at each use, because TakeInstrument can change it while the editor is open.
int16_t EditedIndex() { return (**gEd.staff).instrument; }
bool IsMidiKind(int16_t kind) { return kind >= kOutputMidi1 && kind <= kOutputMidi3; }

// --- The working copy ---

void DisposeWork() {
    FreeInstrumentSamples(&gEd.work);
    gEd.work = Instrument{};
}

// The previous copy is disposed of first, so it is gone even when this returns false.
bool LoadWork() {
    DisposeWork();
    const Instrument* in = GetAllocatedInstrument(gEd.part, EditedIndex());
    if (!in) return false;
    if (!CopyInstrument(in, &gEd.work, false)) return false;
    gEd.work.useCount = 0;
    gEd.modified = false;
    return true;
}

// --- Drawing ---

void DrawPopupItem(DialogPtr, int16_t item, const Rect* rect, OrvoDialogItem*) {
    // Only the output popup shows a text; the instrument popup is an empty box with an arrow.
    Rect r = *rect;
    EraseRect(&r);
    PenNormal();
    Rect text = r;
    InsetRect(&text, 3, 3);
    const char* name = "";
    if (item == kOutputPopupItem) name = GetStrListText(kOutputNameList, static_cast<int16_t>(gEd.work.outputKind + 1));
    SetTextStyle(3, 9, 0);
    DrawTextInRect(name, static_cast<int16_t>(std::strlen(name)), &text, 0);
    DrawPopupArrow(&text);
    // The frame lies one pixel outside the item, and two lines to the right and two below make its
    // shadow. For an item whose right edge is 100, the frame's right side is drawn at 100 and the
    // shadow at 101 and 102.
    InsetRect(&r, -1, -1);
    FrameRect(&r);
    MoveTo(r.right, static_cast<int16_t>(r.top + 2));
    LineTo(r.right, r.bottom);
    LineTo(static_cast<int16_t>(r.left + 2), r.bottom);
    MoveTo(static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.top + 2));
    LineTo(static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1));
    LineTo(static_cast<int16_t>(r.left + 2), static_cast<int16_t>(r.bottom + 1));
}

void DrawBar(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) { PaintRect(rect); }

void DrawLists(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) {
    DrawDialogList(dialog, item == kFamilyListItem ? gEd.families : gEd.sounds);
}

void SetTitle() {
    char title[256];
    char name[sizeof(Instrument::name)];
    CopyNameField(name, sizeof name, (**gEd.staff).name, sizeof(**gEd.staff).name);
    std::snprintf(title, sizeof title, "%s%s%s", GetStrText(kInstrumentEditorTitleText), name, gEd.modified ? " *" : "");
    SetWTitle(Dialog(), title);
}

void MarkModified() {
    // The title needs its star just once; after LoadWork clears the flag, the title is set again
    // by its callers' path.
    if (gEd.modified) return;
    gEd.modified = true;
    SetTitle();
}

// --- The standard sound lists ---

void DisposeLists() {
    if (gEd.families) LDispose(gEd.families);
    if (gEd.sounds) LDispose(gEd.sounds);
    // The fill functions dispose of a list they find here, so a handle left behind would be
    // disposed of twice.
    gEd.families = gEd.sounds = nullptr;
    gEd.rows.clear();
}

void SelectRow(ListHandle list, int16_t row) {
    if (!list) return;
    // The bottom of dataBounds is one past the last row. A row of -1, for no match, leaves the
    // list without a selection.
    if (row >= 0 && row < (**list).dataBounds.bottom) {
        LSetSelect(true, Cell{row, 0}, list);
        ScrollListToSelection(list);
    }
}

// Eight programs to a family: 41 gives 5. The clamp keeps the result between 0 and 15.
// FillFamilyList uses the same number as the row of a drum kit.
int16_t FamilyOf(const Instrument& in) { return static_cast<int16_t>(std::clamp<int16_t>(in.program, 0, 127) / 8); }

// Builds the list anew from work: the named drum notes of the kit, or the sounds of the program's
// family. Drawing stays off until the rows and the selection are in place.
void FillSoundList() {
    DialogPtr d = Dialog();
    if (gEd.sounds) LDispose(gEd.sounds);
    gEd.sounds = NewDialogList(d, kSoundListItem);
    gEd.rows.clear();
    if (!gEd.sounds) return;
    ListHandle list = gEd.sounds;
    (**list).selFlags = lOnlyOne;
    LDoDraw(false, list);
    const Instrument& in = gEd.work;
    int16_t selected = -1;
    if (in.drum) {
        int16_t rows = 0;
        for (int16_t note = kDrumRowNote; note <= kLastDrumNameNote; note++) {
            const char* name = GetDrumSoundName(in.program, note);
            // Stops at the first note without a name instead of skipping it, so that row plus
            // kDrumRowNote is the note; ClickSound counts on this.
            if (!name[0]) break;
            SetListCellText(list, ListCell(0, rows++), name);
        }
        selected = DrumSoundRow(in.drumNote, rows);
    } else {
        // Kept in gEd because ClickSound needs the program and bank behind a row, not just its
        // name.
        gEd.rows = StandardSoundsOfFamily(FamilyOf(in));
        for (size_t i = 0; i < gEd.rows.size(); i++) SetListCellText(list, ListCell(0, static_cast<int16_t>(i)), gEd.rows[i].name);
        selected = StandardSoundRow(gEd.rows, in.program, in.bank);
    }
    SelectRow(list, selected);
    LDoDraw(true, list);
    RedrawItem(d, kSoundListItem);
}

// Fills the sound list as well, since its content depends on the family. The drum flag decides
// between drum kits and sound families.
void FillFamilyList() {
    DialogPtr d = Dialog();
    if (gEd.families) LDispose(gEd.families);
    gEd.families = NewStrListInDialog(d, kFamilyListItem, gEd.work.drum ? kDrumKitList : kSoundFamilyList);
    if (!gEd.families) return;
    (**gEd.families).selFlags = lOnlyOne;
    SelectRow(gEd.families, FamilyOf(gEd.work));
    RedrawItem(d, kFamilyListItem);
    FillSoundList();
}

// The row is in the low word of the cell; -1 means no selection.
int16_t SelectedRow(ListHandle list) {
    const int32_t cell = GetSelectedListCell(list);
    return cell < 0 ? -1 : static_cast<int16_t>(cell & 0xFFFF);
}

// --- Items ---

void ShowKindItems() {
    DialogPtr d = Dialog();
    const int16_t kind = gEd.work.outputKind;
    const bool midi = IsMidiKind(kind);
    for (int16_t item : {kChannelItem, kFreeChannelItem, kChannelLabelItem}) ShowHideItem(d, item, midi);
    // Items 13 to 16 are the reverb and chorus switches with their sliders. They show for the MIDI
    // kinds and for kinds outside the known set, and are hidden for known kinds that are not MIDI.
    const bool known = kind <= kOutputOptional && kind != 5;
    for (int16_t item = 13; item <= 16; item++) ShowHideItem(d, item, midi || !known);
    for (int16_t item : {kTransposeItem, kTransposeLabelItem}) ShowHideItem(d, item, !gEd.work.drum);
}

// Shows work in the open dialog, overwriting what was typed: call ReadItems first when the typed
// values matter.
void FillItems() {
    DialogPtr d = Dialog();
    const Instrument& in = gEd.work;
    char name[sizeof in.name];
    CopyNameField(name, sizeof name, in.name, sizeof in.name);
    SetItemText(d, kNameItem, name);
    SetItemCheck(d, kDrumItem, in.drum ? 1 : 0);
    SetItemCheck(d, kListsItem, in.soundIdFlag ? 1 : 0);
    const uint8_t on[] = {in.volumeOn, in.panOn, in.reverbOn, in.chorusOn};
    const int16_t values[] = {in.volume, in.pan, in.reverb, in.chorus};
    // Switch i is item 9 + 2i and its slider the next one: reverb, with i = 2, has items 13 and
    // 14.
    for (int16_t i = 0; i < 4; i++) {
        SetItemCheck(d, static_cast<int16_t>(kVolumeItem + 2 * i), on[i] ? 1 : 0);
        SetPotardValue(d, static_cast<int16_t>(kVolumeItem + 2 * i + 1), values[i]);
    }
    SetItemNumber(d, kChannelItem, static_cast<int16_t>(in.channel + 1));
    SetItemNumber(d, kVelocityOffsetItem, in.velocityOffset);
    SetItemNumber(d, kVelocityScaleItem, in.velocityScale);
    SetItemNumber(d, kTransposeItem, in.transpose);
    // Just the items this dialog has. The sample pane is not among them: OpenWorkDialog fills it
    // through FillSamplePane.
    switch (DialogId()) {
        case kStandardListsDialog: FillFamilyList(); break;
        case kMidiNumbersDialog:
            SetItemNumber(d, kProgramItem, in.program);
            SetItemNumber(d, kBankItem, in.bank);
            SetItemNumber(d, kDrumNoteItem, in.drumNote);
            SetItemCheck(d, kBankFlagItem, in.bankFlag ? 1 : 0);
            break;
        default: break;
    }
}

// True when the field holds a number in its range; else the first such field read is kept in *bad.
bool ReadNumber(const NumberField& f, int16_t* value, int16_t* bad) {
    int16_t item = 0;
    if (CheckItemNumberRange(Dialog(), f.item, value, &item, f.min, f.max)) return true;
    // Zero means that no bad field was met yet, which works because item numbers start at 1.
    if (*bad == 0) *bad = item;
    return false;
}

// The items into the working copy; false (and the field selected) when a number is out of range.
bool ReadItems() {
    DialogPtr d = Dialog();
    // Compared with work at the end, so that the modified mark appears when reading changed
    // something.
    Instrument before = gEd.work;
    Instrument& in = gEd.work;
    char text[256];
    GetItemText(d, kNameItem, text);
    CopyBoundedText(in.name, sizeof in.name, text);
    uint8_t* on[] = {&in.volumeOn, &in.panOn, &in.reverbOn, &in.chorusOn};
    int16_t* values[] = {&in.volume, &in.pan, &in.reverb, &in.chorus};
    for (int16_t i = 0; i < 4; i++) {
        *on[i] = GetItemCheck(d, static_cast<int16_t>(kVolumeItem + 2 * i)) == 1 ? 1 : 0;
        GetPotardValue(d, static_cast<int16_t>(kVolumeItem + 2 * i + 1), values[i]);
    }
    int16_t bad = 0;
    bool valid = true;
    int16_t channel = 0;
    // Goes through a local variable because the field counts from 1 and the instrument from 0.
    // After a failed read the stored channel is left alone.
    if (ReadNumber(kChannelField, &channel, &bad)) in.channel = static_cast<int16_t>(channel - 1);
    else valid = false;
    int16_t* shared[] = {&in.velocityOffset, &in.velocityScale, &in.transpose};
    // ReadNumber stands before valid so that the remaining fields are still read after a bad one.
    // A false result therefore does not mean that work is unchanged.
    for (size_t i = 0; i < std::size(kSharedFields); i++) valid = ReadNumber(kSharedFields[i], shared[i], &bad) && valid;
    if (DialogId() == kMidiNumbersDialog) {
        int16_t* midi[] = {&in.program, &in.bank, &in.drumNote};
        for (size_t i = 0; i < std::size(kMidiFields); i++) valid = ReadNumber(kMidiFields[i], midi[i], &bad) && valid;
        in.bankFlag = GetItemCheck(d, kBankFlagItem) == 1 ? 1 : 0;
        // Comes after program, bank, drum note and bank flag have been read, so that the sound id
        // is worked out from the new values.
        ComputeInstrumentSoundId(&in);
    } else if (DialogId() == kDigitalSamplesDialog && !ReadSamplePane(&in)) {
        valid = false;
    }
    // Runs for invalid input too, since the fields that were in range are already in work.
    if (std::memcmp(&before, &in, sizeof in) != 0) MarkModified();
    PlaybackUpdateFloatingWindows();
    if (!valid) {
        // When only the sample pane refused its input, bad is still 0: there is a beep but no
        // field to select.
        if (bad) SelectItemText(d, bad);
        SysBeep(1);
    }
    return valid;
}

// --- Opening a dialog for the working copy ---

void CloseWorkDialog(DialogContext* ctx) {
    if (ctx->dialogId == kStandardListsDialog) DisposeLists();
    if (ctx->dialogId == kDigitalSamplesDialog) LeaveSamplePane();
    CloseModalDialog(ctx);
}

void InstallItems(DialogPtr d) {
    InstallItemPicture(d, kListenItem);
    SetUserItemProc(d, kInstrumentPopupItem, DrawPopupItem);
    SetUserItemProc(d, kOutputPopupItem, DrawPopupItem);
    SetUserItemProc(d, kBarItem, DrawBar);
    const Instrument& in = gEd.work;
    const int16_t values[] = {in.volume, in.pan, in.reverb, in.chorus};
    // The sliders are items 10, 12, 14 and 16, in the order of the values above.
    for (int16_t i = 0; i < 4; i++) InstallPotard(d, static_cast<int16_t>(kVolumeItem + 2 * i + 1), values[i]);
    if (gEd.ctx[gEd.cur].dialogId == kStandardListsDialog) {
        SetUserItemProc(d, kFamilyListItem, DrawLists);
        SetUserItemProc(d, kSoundListItem, DrawLists);
    }
}

// Opens the dialog the working copy needs where the current one stands and closes the current one;
// false (the current one kept) when it cannot be opened.
bool OpenWorkDialog() {
    const int16_t id = InstrumentDialogFor(gEd.work);
    // The first dialog uses the current context, which is still empty; a later one uses the spare.
    const int next = gEd.ctx[gEd.cur].dialog ? 1 - gEd.cur : gEd.cur;
    Point place = {64, 64};
    if (DialogPtr old = gEd.ctx[gEd.cur].dialog) {
        // The new window takes the top left corner of the old one's content; 64, 64 is just for
        // the first opening.
        const Rect r = OrvoWindowContentRect(old);
        place = Point{r.top, r.left};
    }
    DialogContext& ctx = gEd.ctx[next];
    // Opened before the old dialog closes, so that a failure leaves the old one in use.
    DialogPtr d = OpenModalDialog(id, true, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    MoveWindowOnScreen(d, place.h, place.v);
    SetFontDialog(d, 3, 9);
    SetPort(d);
    InstallItems(d);
    // The pane must be both installed and filled. Otherwise the new dialog closes again and the
    // drawing port goes back to the old one, whose context is still current.
    if (id == kDigitalSamplesDialog && (!InstallSamplePane(&ctx) || !FillSamplePane(&gEd.work))) {
        CloseModalDialog(&ctx);
        if (next != gEd.cur) SetPort(Dialog());
        return false;
    }
    if (next != gEd.cur) {
        // The new dialog stands for the editor from now on: it takes what the first one saved,
        // and the old one closes on the state the new one found.
        DialogContext& old = gEd.ctx[gEd.cur];
        std::swap(old.menusBefore, ctx.menusBefore);
        std::swap(old.floatingWasActive, ctx.floatingWasActive);
        std::swap(old.previousConfirmQuit, ctx.previousConfirmQuit);
        // Not a plain swap like the three above: the old dialog is given the new one as the port
        // to return to, so that closing it leaves drawing in the new dialog.
        ctx.savedPort = old.savedPort;
        old.savedPort = d;
        // Must come before FillItems, which builds lists in the same gEd fields that this call
        // empties.
        CloseWorkDialog(&old);
        // From here Dialog() and DialogId() mean the new dialog; SetTitle, FillItems and
        // ShowKindItems work through them.
        gEd.cur = next;
        SetPort(d);
    }
    SetTitle();
    FillItems();
    ShowKindItems();
    SelectItemText(d, kNameItem);
    ShowWindow(d);
    DrawDialog(d);
    return true;
}

// --- Actions ---

void Listen() {
    // The sound must match what is on the screen, so the items are read first and a bad number
    // stops the test.
    if (!ReadItems()) {
        AlertStrMessage(kBadInputText);
        return;
    }
    DialogPtr d = Dialog();
    DrawItemPicture(d, kListenItem, true);
    if (gEd.doc && IsPlayingDocument(gEd.doc)) {
        // The score plays the copy while the button is held; the former instrument, samples and
        // all, comes back afterwards.
        Instrument former{};
        const Instrument* in = GetAllocatedInstrument(gEd.part, EditedIndex());
        // Nothing is committed unless the former instrument could be copied first, as it could not
        // be put back otherwise.
        if (in && CopyInstrument(in, &former, false)) {
            if (CommitInstrument(gEd.part, EditedIndex(), gEd.work)) {
                EventRecord up;
                // Lasts while the mouse button is down, with the idle hook called on each turn.
                // Taking the mouse-up event here ends the loop and keeps the event from reaching
                // the dialog.
                while (StillDown()) {
                    CallModalIdleHook();
                    if (WaitNextEvent(mUpMask, &up, 1, nullptr)) break;
                }
                CommitInstrument(gEd.part, EditedIndex(), former);
            }
            FreeInstrumentSamples(&former);
        }
    } else {
        // With no playback of this document, a single note is started from the copy and the part
        // is not touched.
        StartInstrumentTestNote(&gEd.work, kListenPitch);
    }
    DrawItemPicture(d, kListenItem, false);
    FillItems();
}

// The question before leaving a changed copy: yes writes it to the instrument.
void OfferToKeep() {
    // Callers run ReadItems first so that modified also covers what was just typed. Answering no
    // loses the changes as soon as TakeInstrument loads another copy.
    if (gEd.modified && AlertYesNo(GetStrText(kKeepInstrumentQuestion), kInstrumentEditorHelp))
        CommitInstrument(gEd.part, EditedIndex(), gEd.work);
}

// The staff takes instrument n; the copy and the dialog follow it.
void TakeInstrument(int16_t n) {
    // Playback is suspended while the staff's number changes, and the staff is bound again
    // afterwards. LoadWork must follow, because it finds the instrument through that number.
    SuspendPlayback(gEd.part);
    (**gEd.staff).instrument = n;
    ResumePlayback(gEd.part);
    RebindStaffInstrument(gEd.part, gEd.staff);
    if (!LoadWork()) return;
    // The other instrument may have an output or a sound-id flag that needs another dialog; if
    // not, the open one is just filled again.
    if (InstrumentDialogFor(gEd.work) != DialogId()) OpenWorkDialog();
    else {
        SetTitle();
        FillItems();
        ShowKindItems();
        DrawDialog(Dialog());
    }
}

// Menu items hold names verbatim: set after appending, so that no character reads as a command.
void AppendName(MenuHandle menu, const char* name) {
    AppendMenu(menu, " ");
    SetItem(menu, CountMItems(menu), name);
}

// The menu has to be in the menu list while it pops up. It is taken out again, but the caller
// still owns it and disposes of it.
int16_t PopUp(MenuHandle menu, int16_t item, int16_t checked) {
    Rect r;
    GetItemRect(Dialog(), item, &r);
    Point at = {r.top, r.left};
    LocalToGlobal(&at);
    InsertMenu(menu, -1);
    const int32_t choice = PopUpMenuSelect(menu, at.v, at.h, checked);
    DeleteMenu((**menu).menuID);
    // The high word is the menu id and the low word the item, so the third item of menu 5480 gives
    // 3. A choice of nothing gives 0.
    return (choice >> 16) == (**menu).menuID ? static_cast<int16_t>(choice & 0xFFFF) : 0;
}

}  // namespace

// The caller disposes of the menu. Item k, counted from 1, is instrument (*slots)[k - 1]; a
// separator and three commands follow. With 4 instruments the separator is item 5 and the commands
// are 6, 7 and 8. Null when part or slots is null or no menu can be made.
MenuHandle NewInstrumentMenu(PartHandle part, int16_t current, std::vector<int16_t>* slots) {
    MenuHandle menu = part && slots ? NewMenu(kInstrumentMenuId, "") : nullptr;
    if (!menu) return nullptr;
    slots->clear();
    const Part& p = **part;
    for (int16_t n = 0; n < p.instrumentCapacity; n++) {
        const Instrument* in = GetAllocatedInstrument(part, n);
        if (!in) continue;
        char name[sizeof in->name];
        CopyNameField(name, sizeof name, in->name, sizeof in->name);
        StripMenuMetaChars(name);
        // Tested after the stripping, which can leave nothing of a name.
        AppendName(menu, name[0] ? name : "???");
        if (n == current) CheckItem(menu, CountMItems(menu), true);
        slots->push_back(n);
    }
    AppendMenu(menu, "(-");
    for (int16_t i = 1; i <= 3; i++) AppendName(menu, GetStrListText(kInstrumentPopupList, i));
    // The second command deletes, and the last instrument must stay: size + 3 is its item, after
    // the instruments, the separator and the first command.
    if (p.instrumentCount < 2) DisableItem(menu, static_cast<int16_t>(slots->size() + 3));
    return menu;
}

namespace {

// Null until SetInstrumentImportHook is called; the import command then does nothing.
bool (*gImportInstruments)(PartHandle part) = nullptr;

void InstrumentPopup() {
    std::vector<int16_t> slots;
    MenuHandle menu = NewInstrumentMenu(gEd.part, EditedIndex(), &slots);
    if (!menu) return;
    // Must agree with the layout made by NewInstrumentMenu; the new and import commands are found
    // as its neighbours.
    const int16_t deleteItem = static_cast<int16_t>(slots.size() + 3);
    const int16_t chosen = PopUp(menu, kInstrumentPopupItem, 0);
    DisposeMenu(menu);
    if (chosen < 1) return;
    if (static_cast<size_t>(chosen) <= slots.size()) {
        const int16_t n = slots[static_cast<size_t>(chosen - 1)];
        // Choosing the instrument already being edited must not reload it, as that would lose the
        // changes in work.
        if (n == EditedIndex()) return;
        ReadItems();
        OfferToKeep();
        TakeInstrument(n);
    } else if (chosen == deleteItem - 1) {
        ReadItems();
        OfferToKeep();
        char name[sizeof(Instrument::name)];
        CopyBoundedText(name, sizeof name, GetStrText(kNewInstrumentNameText));
        if (!AskInstrumentName(gEd.part, -1, name, sizeof name)) return;
        // Taken before TakeInstrument replaces work, so that the new instrument starts with the
        // output that was being edited.
        const uint8_t kind = gEd.work.outputKind;
        const int16_t n = NewInstrument(gEd.part);
        if (n < 0) return;
        GetAllocatedInstrument(gEd.part, n)->outputKind = kind;
        SetInstrumentName(gEd.part, n, name);
        TakeInstrument(n);
    } else if (chosen == deleteItem) {
        const int16_t n = EditedIndex();
        // No offer to keep the changes here: the copy goes with the instrument it belongs to.
        if (!ConfirmInstrumentChange(gEd.part, n)) return;
        ReadItems();
        SuspendPlayback(gEd.part);
        DeleteInstrument(gEd.part, n);
        ResumePlayback(gEd.part);
        // The number is read from the staff again, since n was just deleted.
        TakeInstrument((**gEd.staff).instrument);
    } else if (chosen == deleteItem + 1 && gImportInstruments) {
        ReadItems();
        OfferToKeep();
        if (gImportInstruments(gEd.part)) TakeInstrument((**gEd.staff).instrument);
    }
}

void OutputPopup() {
    MenuHandle menu = NewMenu(kOutputMenuId, "");
    if (!menu) return;
    // Stays 0 when the kind of work is not among the offered ones; then nothing is checked and the
    // menu opens at its first item.
    int16_t current = 0;
    for (size_t i = 0; i < std::size(kOfferedOutputKinds); i++) {
        AppendName(menu, GetStrListText(kOutputNameList, static_cast<int16_t>(kOfferedOutputKinds[i] + 1)));
        if (kOfferedOutputKinds[i] == gEd.work.outputKind) current = static_cast<int16_t>(i + 1);
    }
    if (current) CheckItem(menu, current, true);
    const int16_t chosen = PopUp(menu, kOutputPopupItem, current ? current : 1);
    DisposeMenu(menu);
    // ReadItems comes before the change because a new dialog is filled from work, and typed values
    // not yet read would be lost.
    if (chosen < 1 || chosen == current || !ReadItems()) return;
    const uint8_t former = gEd.work.outputKind;
    gEd.work.outputKind = static_cast<uint8_t>(kOfferedOutputKinds[chosen - 1]);
    MarkModified();
    // Several kinds can share a dialog; then it is enough to show or hide items and redraw the
    // popup.
    if (InstrumentDialogFor(gEd.work) == DialogId()) {
        ShowKindItems();
        RedrawItem(Dialog(), kOutputPopupItem);
    } else if (!OpenWorkDialog()) {
        gEd.work.outputKind = former;
    }
}

void FlipDrum() {
    if (!ReadItems()) return;
    // The channel is shown again afterwards, and the lists or number fields too, because they must
    // follow the flipped copy.
    FlipInstrumentDrum(gEd.part, &gEd.work);
    MarkModified();
    DialogPtr d = Dialog();
    SetItemCheck(d, kDrumItem, gEd.work.drum ? 1 : 0);
    SetItemNumber(d, kChannelItem, static_cast<int16_t>(gEd.work.channel + 1));
    if (DialogId() == kStandardListsDialog) FillFamilyList();
    if (DialogId() == kMidiNumbersDialog) FillItems();
    ShowKindItems();
}

void FlipLists() {
    if (!ReadItems()) return;
    Instrument& in = gEd.work;
    const bool on = !in.soundIdFlag;
    // Turning the flag on drops the instrument's own samples, so the user is asked first. On a no,
    // the flag stays off and the box is cleared to match.
    if (on && in.ownSamples && !AlertYesNo(GetStrText(kDropSamplesQuestion), kInstrumentEditorHelp)) {
        SetItemCheck(Dialog(), kListsItem, 0);
        return;
    }
    in.soundIdFlag = on ? 1 : 0;
    in.ownSamples = 0;
    MarkModified();
    if (!OpenWorkDialog()) {
        in.soundIdFlag = 1;
        SetItemCheck(Dialog(), kListsItem, 1);
        return;
    }
    // Only when the flag was turned off, the preference asks for it and the sample dialog is the
    // one now open.
    if (!on && gPreferences.resetSampleSettings && DialogId() == kDigitalSamplesDialog) {
        KeepMiddleSample(&in);
        DrawDialog(Dialog());
    }
}

void FindFreeChannel() {
    int16_t shown = 1;
    GetItemNumber(Dialog(), kChannelItem, &shown);
    // The typed number is held to 1 to 16 and then counted from 0: 20 becomes 16, passed as 15.
    // The result goes just into the field; work gets it at the next ReadItems.
    const int16_t channel = NextFreeChannel(gEd.part, gEd.work, static_cast<int16_t>(std::clamp<int16_t>(shown, 1, 16) - 1));
    SetItemNumber(Dialog(), kChannelItem, static_cast<int16_t>(channel + 1));
    SelectItemText(Dialog(), kChannelItem);
}

void ClickFamily() {
    PortScope port(Dialog());
    const int16_t before = SelectedRow(gEd.families);
    ClickDialogList(gEd.families, true);
    const int16_t row = SelectedRow(gEd.families);
    // A click on the family already selected changes nothing, so the chosen sound in it is kept.
    if (row < 0 || row == before) return;
    ChooseSoundFamily(&gEd.work, row);
    MarkModified();
    FillSoundList();
}

void ClickSound() {
    bool twice = false;
    {
        PortScope port(Dialog());
        const int16_t before = SelectedRow(gEd.sounds);
        twice = ClickDialogList(gEd.sounds, true);
        const int16_t row = SelectedRow(gEd.sounds);
        if (row >= 0 && row != before) {
            Instrument& in = gEd.work;
            if (in.drum) {
                // The reverse of FillSoundList, where row 0 is kDrumRowNote.
                in.drumNote = static_cast<int16_t>(row + kDrumRowNote);
            } else if (static_cast<size_t>(row) < gEd.rows.size()) {
                in.program = gEd.rows[static_cast<size_t>(row)].program;
                in.bank = gEd.rows[static_cast<size_t>(row)].bank;
                in.bankFlag = 1;
            }
            // The sound id follows from the fields just set, so it is worked out again after them.
            ComputeInstrumentSoundId(&in);
            MarkModified();
        }
    }
    // A double click plays the sound even when the row was already selected.
    if (twice) Listen();
}

// One item; false ends the editor.
void HandleItem(int16_t item) {
    DialogPtr d = Dialog();
    // These items mean the same in each dialog. The cases return at once, because an action may
    // have replaced the dialog that d points to.
    switch (item) {
        case kListenItem: Listen(); return;
        case kInstrumentPopupItem: InstrumentPopup(); return;
        case kOutputPopupItem: OutputPopup(); return;
        case kDrumItem: FlipDrum(); return;
        case kListsItem: FlipLists(); return;
        // Just the check mark flips here; the value reaches work, and the title its star, at the
        // next ReadItems.
        case 9:
        case 11:
        case 13:
        case 15: ToggleItemCheck(d, item); return;
        case kFreeChannelItem: FindFreeChannel(); return;
        default: break;
    }
    // The higher item numbers depend on the dialog, so they are sorted out by its id.
    switch (DialogId()) {
        case kStandardListsDialog:
            if (item == kFamilyListItem) ClickFamily();
            else if (item == kSoundListItem) ClickSound();
            break;
        case kMidiNumbersDialog:
            if (item == kBankFlagItem) ToggleItemCheck(d, item);
            break;
        default: break;
    }
}

}  // namespace

// True only when OK committed the copy. Cancelling drops the copy, but not what the instrument
// popup did on the way: an instrument chosen, created, deleted or imported stays so.
bool EditStaffInstrument(Document* doc, PorteeHandle staff, bool withUndo) {
    if (!doc || !staff) {
        ReportInternalError(kModule, kErrNoStaff);
        return false;
    }
    // A staff without a part of its own falls back on the document's current part.
    PartHandle part = (**staff).part ? (**staff).part : doc->currentPart;
    if (!part || !GetAllocatedInstrument(part, (**staff).instrument)) return false;
    gEd = Editor{};
    gEd.doc = doc;
    gEd.part = part;
    gEd.staff = staff;
    gEd.withUndo = withUndo;
    if (!LoadWork() || !OpenWorkDialog()) {
        DisposeWork();
        gEd = Editor{};
        return false;
    }
    bool ok = false;
    for (;;) {
        int16_t item = kNoItem;
        // The context is looked up on each turn, since an action may have moved the editor to the
        // other one.
        RunModalDialog(&gEd.ctx[gEd.cur], &item);
        // The pane follows every step, its own items and the idle ones alike.
        if (DialogId() == kDigitalSamplesDialog) SamplePaneItem(item >= kPaneFirstItem ? item : int16_t{kNoItem});
        if (item == 2 || gEd.ctx[gEd.cur].closeAsked) break;
        if (item == kHelpItem) {
            ShowHelpTopic(kInstrumentEditorHelp);
        } else if (item == 1) {
            // A number out of range keeps the dialog open, with ReadItems having selected the
            // field.
            if (!ReadItems()) continue;
            // Before the commit, so that undo finds the former instrument.
            if (gEd.withUndo) PreserveDocument(doc, kPartAllComponents, kUndoEditInstrument);
            // The index is read now, as the popup may have given the staff another instrument
            // since the start. A failed commit is reported and still ends the editor, with false.
            ok = CommitInstrument(part, EditedIndex(), gEd.work);
            if (!ok) ReportMemError();
            break;
        } else if (item > 2) {
            HandleItem(item);
        }
    }
    // The dialog closes before its copy is released, because the drawing procedures read work.
    CloseWorkDialog(&gEd.ctx[gEd.cur]);
    DisposeWork();
    gEd = Editor{};
    PlaybackUpdateFloatingWindows();
    return ok;
}

void SetInstrumentImportHook(bool (*import)(PartHandle part)) { gImportInstruments = import; }
