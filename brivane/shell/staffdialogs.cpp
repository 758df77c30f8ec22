// Staff and score dialogs. Each dialog works on a copy of what it edits and stores it only on OK,
// so Cancel loses nothing and the document is marked modified only when a value differs.
#include "staffdialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "application.h"
#include "bridial.h"
#include "bripobj.h"
#include "cursors.h"
#include "dialoglists.h"
#include "drawhelpers.h"
#include "editops.h"
#include "floatwin.h"
#include "livepanel.h"
#include "preferences.h"
#include "previews.h"
#include "prompts.h"
#include "sclebat.h"
#include "sclesol.h"
#include "score.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "signatures.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "sselgaffDialog.h"
#include "sselinst.h"
#include "staffdialogsLoop.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"
#include "undo.h"

namespace {

// Handles staff header clicks and the staff pop-up, then the modal dialogs for staff display,
// staff kind, chord line, tablature options, score information and the list of staves. A header
// click acts on an icon directly or builds a pop-up, whose choice comes back as an item number to
// DoStaffPopupCommand. Dialog callbacks receive no context of their own, so the open dialog's
// colours, list and document sit in module globals that are set on opening and cleared on closing.
// Staff edits that can be undone call PreserveDocument before the first change, and those touching
// events also suspend playback.
constexpr char kModule[] = "sedporte";
enum : int16_t {
    kErrNoWindow = 3,
    kStaffKindHelp = 77,
    kClefPorteeHelp = 68,
    kRenameHelp = 34,
    kKindQuestionHelp = 98,
    kScoreInfoHelp = 3,
    kPorteeListHelp = 9,
    kHeaderIconStep = 12,
    kPopupWidth = 170,
    // Pop-up items 1-10 have fixed numbers; the kind's and the driver's items are counted from 11
    // on.
    kFixedPopupItems = 10,  // 1-9 and the separator
    kInfoTextLimit = 199,
    kStatisticsNumbers = 16,
    // Visible columns, numbered 0-3. The same value addresses column 4, the hidden one that holds
    // the staff index.
    kListColumns = 4,
    kListRowHeight = 14,
};

// The position in the table is the offset of the radio button: in the staff display dialog 24 is
// index 2, so button 5 + 2 = 7, and reading button 7 gives index 2 again. Reordering a table means
// reordering the dialog's buttons.
constexpr int16_t kFontSizes[] = {14, 18, 24, 36};
constexpr int16_t kTabTextSizes[] = {8, 10, 12, 14, 24, 36};
// Check boxes 9-12: bold, shadow, italic, outline of the fret numbers' face.
constexpr int16_t kTabFaceBits[] = {0x01, 0x10, 0x02, 0x08};

// Returns the fallback index when the value is not in the table, so a dialog always has one button
// to light. A staff font size of 20, for instance, gets fallback 1 and shows as 18.
int16_t IndexOf(const int16_t* values, int16_t count, int16_t value, int16_t fallback) {
    for (int16_t i = 0; i < count; i++)
        if (values[i] == value) return i;
    return fallback;
}

// ---- Colour buttons: user items drawing a working copy of the colours ----------------------------

uint8_t gColours[5];
// Items from gFirstColourItem up to, but not including, gFirstColourItem + gColourCount are the
// colour buttons of the open dialog. A count of 0 means there are none, and the drawing and
// picking routines then ignore every item.
int16_t gFirstColourItem = 0;
int16_t gColourCount = 0;

// Draws from gColours and not from the staff or tablature, so a newly picked colour shows before
// OK has stored it.
void DrawColourItem(DialogPtr dialog, int16_t item, const Rect*, OrvoDialogItem*) {
    const int16_t i = static_cast<int16_t>(item - gFirstColourItem);
    if (i >= 0 && i < gColourCount) DrawColorBox(dialog, item, gColours[i]);
}

// Copies the colours into the working array and attaches the drawing routine to consecutive items.
// There is one shared array, so two dialogs with colour buttons cannot be open at once, and the
// count is capped at the array's 5 entries.
void InstallColourItems(DialogPtr dialog, int16_t first, const uint8_t* colours, int16_t count) {
    gFirstColourItem = first;
    gColourCount = std::min<int16_t>(count, 5);
    for (int16_t i = 0; i < gColourCount; i++) {
        gColours[i] = colours[i];
        SetUserItemProc(dialog, static_cast<int16_t>(first + i), DrawColourItem);
    }
}

// True when item is a colour button (its colour is then picked and redrawn).
bool PickItemColour(DialogPtr dialog, int16_t item) {
    const int16_t i = static_cast<int16_t>(item - gFirstColourItem);
    if (i < 0 || i >= gColourCount) return false;
    // PickPaletteColor writes straight into the working copy. The item is redrawn only if a colour
    // was chosen, yet the function returns true either way because the click did belong to a
    // colour button.
    if (PickPaletteColor(&gColours[i])) RedrawItem(dialog, item);
    return true;
}

// Radio button item in first..last that is on; first when none.
int16_t ChosenRadio(DialogPtr dialog, int16_t first, int16_t last) {
    for (int16_t i = first; i <= last; i++)
        if (GetItemCheck(dialog, i) == 1) return i;
    return first;
}

// Goes from staff to part to document. A staff not yet attached to a part yields null, so callers
// test the result before marking anything modified.
Document* DocumentOfStaff(PorteeHandle staff) {
    if (!staff || !(**staff).part) return nullptr;
    return (**(**staff).part).document;
}

// A text field of the score into dst, cut to fit, whether or not its buffer holds a terminator.
void CopyFieldText(char* dst, size_t capacity, const char* src, size_t srcCapacity) {
    // The capacity must be at least 1, since capacity - 1 would wrap round at 0. A 32-byte field
    // without a terminator copies at most 32 characters; 100 characters going into a 64-byte
    // buffer are cut to 63, leaving room for the closing zero.
    const size_t n = std::min(strnlen(src, srcCapacity), capacity - 1);
    std::memcpy(dst, src, n);
    dst[n] = 0;
}
// Takes both sizes from the array types, so it works only on true arrays. With a pointer the sizes
// must be passed to the other form.
template <size_t N, size_t M>
void CopyFieldText(char (&dst)[N], const char (&src)[M]) {
    CopyFieldText(dst, N, src, M);
}

// ---- The staves-and-instruments list ----------------------------------------------------------------

struct PorteeList {
    DialogPtr dialog;
    ListHandle list;
    PartHandle part;
};
// Describes the list dialog while it is open and is all null otherwise. The drawing, refresh and
// selection helpers test it, which lets them be called when no list is showing.
PorteeList gPorteeList = {};

// Text, tempo and metronome staves are left out of the list, so a list row and a staff index are
// different numbers.
bool IsListedKind(int16_t kind) { return kind != kPorteeText && kind != kPorteeTempo && kind != kPorteeMetronome; }

// Rebuilds the whole list from the part. Called on opening, after edits, from
// RefreshPorteeListDialog, and when playback stops so that the sounding lights are wiped away.
void FillPorteeList() {
    PorteeList& l = gPorteeList;
    if (!l.list || !l.part) return;
    // List drawing is off while cells are filled, which avoids a repaint for each cell; the list
    // is drawn once at the end.
    LDoDraw(false, l.list);
    // A count of 0 tells LDelRow to delete all rows.
    if ((**l.list).dataBounds.bottom > 0) LDelRow(0, 0, l.list);
    const Part& part = **l.part;
    // Counts listed staves only. If staff 0 is a tempo staff and staff 1 is an ordinary one, row 0
    // shows staff 1 and its hidden cell holds 1.
    int16_t row = 0;
    for (int16_t i = 0; i < part.staffCount; i++) {
        PorteeHandle staff = part.staves[i];
        if (!staff || !IsListedKind((**staff).kind)) continue;
        char text[sizeof(Instrument::name)];
        CopyFieldText(text, sizeof text, (**staff).name, sizeof(**staff).name);
        SetListCellText(l.list, ListCell(0, row), text);
        // Null when the staff's instrument number has no slot; the three instrument columns are
        // then left blank.
        const Instrument* instrument = InstrumentSlot(**l.part, (**staff).instrument);
        if (instrument) CopyFieldText(text, instrument->name);
        SetListCellText(l.list, ListCell(1, row), instrument ? text : "");
        const bool digital = instrument && instrument->outputKind == kOutputDigital;
        SetListCellText(l.list, ListCell(2, row), digital ? GetStrText(kDigitalInstrumentText) : "");
        SetListCellText(l.list, ListCell(3, row),
                        instrument ? GetStrListText(kOutputKindTexts, static_cast<int16_t>(instrument->outputKind + 1)) : "");
        // The hidden column maps the row to its staff.
        SetListCellNumber(l.list, ListCell(kListColumns, row), i);
        row++;
    }
    LDoDraw(true, l.list);
    GrafPtr saved;
    GetPort(&saved);
    // The list may be refreshed while another window is the current port, so the dialog's port is
    // set for drawing and the caller's is put back.
    SetPort(l.dialog);
    DrawDialogList(l.dialog, l.list);
    SetPort(saved);
}

void DrawPorteeListItem(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
    if (dialog == gPorteeList.dialog) DrawDialogList(dialog, gPorteeList.list);
}

// The staff listed in a row, through the row's hidden index.
PorteeHandle StaffOfListRow(int16_t row) {
    if (!gPorteeList.list || !gPorteeList.part) return nullptr;
    // The stored index is checked against the present staff count, because the part may have
    // changed since the list was filled. A row without a valid index yields null.
    const int16_t i = GetListCellNumber(gPorteeList.list, ListCell(kListColumns, row));
    const Part& part = **gPorteeList.part;
    return i >= 0 && i < part.staffCount ? part.staves[i] : nullptr;
}

// The staff of the selected row, or null; *column its column.
PorteeHandle SelectedListStaff(int16_t* column) {
    // The cell is packed as column in the high word and row in the low word: 0x00010003 is column
    // 1, row 3. A negative value means no selection, and *column is then left untouched.
    const int32_t cell = GetSelectedListCell(gPorteeList.list);
    if (cell < 0) return nullptr;
    if (column) *column = static_cast<int16_t>(cell >> 16);
    return StaffOfListRow(static_cast<int16_t>(cell & 0xFFFF));
}

// While the score plays, a light at the left of each visible row: filled while its staff has
// notes sounding, inverted on a selected row.
void DrawSoundingLights() {
    PorteeList& l = gPorteeList;
    if (!l.list) return;
    PortScope port(l.dialog);
    // Passes StaffOfListRow as the mapping from rows to staves, so the lights follow the hidden
    // column and not the order of staves in the part.
    DrawLivePanelActivity(l.part, l.list, StaffOfListRow);
}

// Column 0 renames the staff, column 1 its instrument (to a name no other instrument has).
bool RenameListed(PorteeHandle staff, int16_t column) {
    PartHandle part = gPorteeList.part;
    char name[64];
    if (column == 0) {
        CopyFieldText(name, (**staff).name);
        if (!AskText(GetStrText(kListRenamePromptText), name, sizeof name, kRenameHelp)) return false;
        if (std::strncmp(name, (**staff).name, sizeof(**staff).name) == 0) return false;
        CopyBoundedText((**staff).name, sizeof(**staff).name, name);
        return true;
    }
    // The name belongs to the instrument slot and not to the staff. Other staves with the same
    // number show the new name too, which is why the caller refills the whole list and not just
    // one row.
    const int16_t n = (**staff).instrument;
    Instrument* instrument = InstrumentSlot(**part, n);
    if (column != 1 || !instrument) return false;
    CopyFieldText(name, sizeof name, instrument->name, sizeof instrument->name);
    if (!AskInstrumentName(part, n, name, sizeof name)) return false;
    if (std::strncmp(name, instrument->name, sizeof instrument->name) == 0) return false;
    SetInstrumentName(part, n, name);
    return true;
}

// Items 3 to 5 (hear, edit, rename) act on the selected staff and are disabled without one. Must
// be called again whenever the selection or the rows may have changed.
void EnableListButtons(DialogPtr dialog) {
    const bool selected = SelectedListStaff(nullptr) != nullptr;
    for (int16_t item : {3, 4, 5}) SetItemEnabled(dialog, item, selected);
}

// ---- The staff pop-up ------------------------------------------------------------------------------

// The kind change of pop-up item 5, asked first when it would lose notes or events.
void ChangeStaffKind(Document* doc, PorteeHandle staff) {
    int16_t kind = (**staff).kind;
    if (!ChooseStaffKind(&kind) || kind == (**staff).kind) return;
    if (kind == kPorteeDrum && (**staff).eventCount > 0 && !AlertYesNo(GetStrText(kDrumWithNotesQuestion), kKindQuestionHelp))
        return;
    if (kind == kPorteeText && (**staff).eventCount > 0 && !AlertYesNo(GetStrText(kTextWithEventsQuestion), kKindQuestionHelp))
        return;
    PartHandle part = doc->currentPart;
    // The undo copy has to be taken before the kind changes, otherwise it would hold the new
    // state. If it cannot be made, the staff stays as it was.
    if (!PreserveDocument(doc, kPartStaves, kUndoStaffKind)) return;
    SetDocumentModified(doc);
    SuspendPlayback(part);
    // The drum grid is guessed only once the staff has become a drum staff, and the division is
    // set before the drum notes are rebuilt. Playback resumes and the window is laid out again
    // even when the kind change fails.
    if (SetPorteeKind(staff, kind) && kind == kPorteeDrum) {
        (**staff).drumDivision = GuessDrumGridDivision(staff);
        RebuildDrumNotes(staff);
    }
    ResumePlayback(part);
    RelayoutAndRedrawWindow(doc);
}

// The rest operations of items 8 and 9, after their undo copy and within the playback bracket.
template <typename F>
void StaffRestEdit(Document* doc, PorteeHandle staff, int16_t undo, F&& edit) {
    // Without an undo copy the edit does not run. Playback is suspended around the edit alone, so
    // keep any early exit ahead of SuspendPlayback or the part stays suspended.
    if (!PreserveDocument(doc, kPartStaves, undo)) return;
    SuspendPlayback(doc->currentPart);
    edit(staff);
    ResumePlayback(doc->currentPart);
    SetDocumentModified(doc);
    InvalPortee(doc, staff);
}

void RenameStaff(Document* doc, PorteeHandle staff) {
    char name[64];
    CopyFieldText(name, (**staff).name);
    if (!AskText(GetStrText(kRenameStaffPromptText), name, sizeof name, kRenameHelp)) return;
    // An unchanged name leaves before PreserveDocument, so it makes no undo step and does not mark
    // the document modified.
    if (std::strncmp(name, (**staff).name, sizeof(**staff).name) == 0) return;
    if (!PreserveDocument(doc, kPartStaves, kUndoRenameStaff)) return;
    CopyBoundedText((**staff).name, sizeof(**staff).name, name);
    SetDocumentModified(doc);
    UpdateFloatingWindows();
    InvalPortee(doc, staff);
}

// Sets the sounding flag from the new play flag, so the two agree after a flip whatever their
// earlier states were.
void FlipPlayOn(Document* doc, PorteeHandle staff) {
    (**staff).playOn = !(**staff).playOn;
    (**staff).sounding = (**staff).playOn;
    InvalPortee(doc, staff);
}

// Builds the menu in the order DoStaffPopupCommand decodes: nine fixed items, a separator, the
// kind's items, then a separator and the driver's items. A change of order here needs the same
// change there. The caller disposes of the menu; null means it could not be made.
MenuHandle BuildStaffPopup(const Rect* at, PorteeHandle staff) {
    MenuHandle menu = NewDrawnPopupMenu(at);
    if (!menu) return nullptr;
    // Positions in the string list, which skip number 4: pop-up item 4 shows string 5 and item 9
    // shows string 10.
    static constexpr int16_t kTexts[kFixedPopupItems - 1] = {1, 2, 3, 5, 6, 7, 8, 9, 10};
    for (int16_t text : kTexts) {
        const char* t = GetStrListText(kStaffPopupTexts, text);
        // A missing text still gets a row, since dropping it would shift the numbers of all later
        // items.
        AppendMenu(menu, t && t[0] ? t : " ");
    }
    AppendMenu(menu, "-");
    CheckItem(menu, 1, (**staff).playOn != 0);
    CheckItem(menu, 7, (**staff).velocityMode != 0);
    for (int16_t i = 1; i < kFixedPopupItems; i++)
        if (!IsStaffPopupItemEnabled((**staff).kind, i)) DisableItem(menu, i);
    if ((**staff).kindProcs.addMenuItems) (**staff).kindProcs.addMenuItems(staff, menu);
    if (SoundDriver& d = (**staff).driver; d.addMenuItems) {
        // The separator goes in before the driver is asked. If the driver adds nothing, the count
        // has grown by exactly one and that separator is taken out again.
        const int16_t before = CountMItems(menu);
        AppendMenu(menu, "-");
        d.addMenuItems((**staff).index, &d, menu);
        if (CountMItems(menu) == before + 1) DelMenuItem(menu, static_cast<int16_t>(before + 1));
    }
    return menu;
}

}  // namespace

// ---- Staff header -----------------------------------------------------------------------------------

bool IsStaffPopupItemEnabled(int16_t kind, int16_t item) {
    // A text staff keeps items 1, 2, 4 and 5; a tempo staff keeps 1 to 4; a drum staff loses only
    // 8 and 9, the rest operations. Other kinds have all nine. Numbers outside 1-9 are reported as
    // disabled.
    const bool text = kind == kPorteeText, tempo = kind == kPorteeTempo, drum = kind == kPorteeDrum;
    switch (item) {
        case 3: return !text;
        case 5: return !tempo;
        case 6:
        case 7: return !text && !tempo;
        case 8:
        case 9: return !drum && !text && !tempo;
        default: return item >= 1 && item <= 9;
    }
}

// Carries out an item by its number in the menu BuildStaffPopup makes. The bounds and the enabled
// state are checked here again, so a command that does not come from that menu follows the same
// rules.
void DoStaffPopupCommand(Document* doc, int16_t staffIndex, int16_t item) {
    if (!doc || !doc->currentPart || staffIndex < 0 || staffIndex >= (**doc->currentPart).staffCount) return;
    PorteeHandle staff = (**doc->currentPart).staves[staffIndex];
    if (item < kFixedPopupItems && !IsStaffPopupItemEnabled((**staff).kind, item)) return;
    switch (item) {
        case 1: FlipPlayOn(doc, staff); break;
        case 2: RenameStaff(doc, staff); break;
        case 3:
            // The dialog stores its values and marks the document itself; what remains here is the
            // signature update and the new layout, both skipped if nothing changed.
            if (DoStaffDisplayDialog(staff)) {
                UpdateSignatureChanges(doc->currentPart);
                RelayoutAndRedrawWindow(doc);
            }
            break;
        case 4:
            SelectWholeStaff(doc->currentPart, staffIndex);
            InvalPortee(doc, staff);
            break;
        case 5: ChangeStaffKind(doc, staff); break;
        case 6:
            if (EditStaffInstrument(doc, staff, true)) {
                SetDocumentModified(doc);
                InvalPortee(doc, staff);
            }
            break;
        case 7:
            (**staff).velocityMode = !(**staff).velocityMode;
            InvalPortee(doc, staff);
            break;
        case 8: StaffRestEdit(doc, staff, kUndoFillRests, ClearFillRests); break;
        case 9: StaffRestEdit(doc, staff, kUndoFitRests, FitBarRests); break;
        default: {
            if (item <= kFixedPopupItems) break;
            // The kind's items come first, then a separator and the driver's.
            int16_t kindItems = 0;
            if ((**staff).kindProcs.addMenuItems) {
                // The item number alone does not tell where the kind's items end, so they are
                // added to a scratch menu just to be counted. The kind must therefore add the same
                // number of items here as it did for the pop-up.
                MenuHandle probe = NewMenu(kDrawnPopupMenuId + 1, "");
                if (probe) {
                    (**staff).kindProcs.addMenuItems(staff, probe);
                    kindItems = CountMItems(probe);
                    DisposeMenu(probe);
                }
            }
            // With 2 kind items, menu items 11 and 12 are n = 1 and 2, item 13 is the separator,
            // and item 14 is n = 4, which the driver receives as 4 - 2 - 1 = 1. The separator
            // itself, n = 3, matches neither branch.
            const int16_t n = static_cast<int16_t>(item - kFixedPopupItems);
            if (n <= kindItems) {
                if ((**staff).kindProcs.menuCommand && (**staff).kindProcs.menuCommand(staff, n)) InvalPortee(doc, staff);
            } else if (SoundDriver& d = (**staff).driver; d.menuCommand && n > kindItems + 1) {
                d.menuCommand(staffIndex, &d, static_cast<int16_t>(n - kindItems - 1));
            }
            break;
        }
    }
}

// Tries the header icons first and falls back to the pop-up. Rows without an icon action, such as
// row 0, or row 2 on a staff whose icon count is 0, reach the pop-up as well. A double click does
// nothing here.
void DoStaffHeaderClick(WindowPtr window, Point point, int16_t staffIndex, bool doubleClick) {
    Document* doc = ScoreDocumentOfWindow(window);
    if (doubleClick || !doc || !doc->currentPart || staffIndex < 0 || staffIndex >= (**doc->currentPart).staffCount) return;
    PorteeHandle staff = (**doc->currentPart).staves[staffIndex];
    Rect area;
    if (!GetPorteeRect(doc, staffIndex, &area)) return;
    if (gPreferences.headerIcons) {
        // Rows are 12 pixels high, counted from the top of the staff: a click 30 pixels down gives
        // 30 / 12 = 2, the velocity icon.
        const int16_t n = static_cast<int16_t>((point.v - area.top) / kHeaderIconStep);
        const int16_t icons = (**staff).headerIcons;
        if (n == 1) {
            FlipPlayOn(doc, staff);
            return;
        }
        if (n == 2 && icons > 0) {
            (**staff).velocityMode = !(**staff).velocityMode;
            InvalPortee(doc, staff);
            return;
        }
        if (n == 3 && icons > 0) {
            if (EditStaffInstrument(doc, staff, true)) SetDocumentModified(doc);
            return;
        }
        if (n == 4 && icons == 3) {
            // The tablature changes the staff's height: the window is laid out again.
            if (EditTablatureDialog(doc->currentPart, staff)) {
                SetDocumentModified(doc);
                RelayoutAndRedrawWindow(doc);
            }
            return;
        }
    }
    // Only kinds that supply their own menu items open the pop-up from the header.
    if (!(**staff).kindProcs.addMenuItems) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(window);
    const Rect at = {area.top, static_cast<int16_t>(doc->viewRect.left - 4), static_cast<int16_t>(area.top + kDrawnPopupRow),
                     static_cast<int16_t>(doc->viewRect.left - 4 + kPopupWidth)};
    MenuHandle menu = BuildStaffPopup(&at, staff);
    if (!menu) {
        SetPort(saved);
        return;
    }
    Point mouse = point;
    LocalToGlobal(&mouse);
    const int32_t choice = PopUpMenuSelect(menu, mouse.v, mouse.h, 1);
    DisposeDrawnPopupMenu(menu);
    SetPort(saved);
    // The high word is the menu's ID and the low word the item; a dismissed menu returns 0 and
    // fails the test. The choice is a plain number, so the menu is already disposed of and the
    // port restored before a command opens a dialog or redraws.
    if ((choice >> 16) == kDrawnPopupMenuId) DoStaffPopupCommand(doc, staffIndex, static_cast<int16_t>(choice & 0xFFFF));
}

void AppendPorteeMenuItem(MenuInfo** menu, const char* text, bool checked) {
    if (!menu) return;
    AppendMenu(menu, text && text[0] ? text : " ");
    // Counts after appending, so the tick lands on the item just added, wherever it falls in the
    // menu.
    if (checked) CheckItem(menu, CountMItems(menu), true);
}

// ---- Staff dialogs -----------------------------------------------------------------------------------

bool DoStaffDisplayDialog(PorteeHandle staff) {
    if (!staff) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kStaffDisplayDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    SetFontDialog(d, 3, 12);
    const Portee& s = **staff;
    SetItemCheck(d, 3, s.barNumbers ? 1 : 0);
    SetItemCheck(d, 4, s.objectsShown ? 1 : 0);
    SetRadioGroup(d, 5, 8, static_cast<int16_t>(5 + IndexOf(kFontSizes, 4, s.fontSize, 1)));
    InstallColourItems(d, 9, s.colours, 5);
    SetUserItemProc(d, 14, DrawItemFrame);
    const bool ok = RunDialogLoop(&ctx, 0, [d](int16_t item) {
        if (item == 3 || item == 4) ToggleItemCheck(d, item);
        else if (item >= 5 && item <= 8) SetRadioGroup(d, 5, 8, item);
        else PickItemColour(d, item);
        return true;
    });
    bool changed = false;
    if (ok) {
        Portee& t = **staff;
        const uint8_t bars = GetItemCheck(d, 3) == 1, objects = GetItemCheck(d, 4) == 1;
        const int16_t size = kFontSizes[ChosenRadio(d, 5, 8) - 5];
        changed = bars != t.barNumbers || objects != t.objectsShown || size != t.fontSize ||
                  std::memcmp(gColours, t.colours, sizeof t.colours) != 0;
        if (changed) {
            // Looked up before the changes; it may be null for a staff outside a part, which is
            // then changed without marking a document.
            Document* doc = DocumentOfStaff(staff);
            t.barNumbers = bars;
            t.objectsShown = objects;
            std::memcpy(t.colours, gColours, sizeof t.colours);
            if (size != t.fontSize) {
                // The extra height is measured while the old font size is still in force. Then the
                // size changes, the kind prepares itself for it, and the same extra is applied
                // again; reading it after the change would measure against the wrong size.
                const int16_t extra = GetPorteeExtraHeight(staff);
                (**staff).fontSize = size;
                if ((**staff).kindProcs.prepare) (**staff).kindProcs.prepare(staff);
                SetPorteeHeight(staff, extra);
            }
            if (doc) SetDocumentModified(doc);
        }
    }
    CloseModalDialog(&ctx);
    // Ends the colour buttons' claim on their item numbers, so a later dialog does not treat its
    // own items as colours.
    gColourCount = 0;
    return changed;
}

// Maps kinds 0-6 to buttons 3-9, so kind 4 is button 7. Only *kind is written, and only on OK; the
// caller compares it with the old kind and does the actual change.
bool ChooseStaffKind(int16_t* kind) {
    if (!kind) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kStaffKindDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    SetRadioGroup(d, 3, 9, static_cast<int16_t>(3 + std::clamp<int16_t>(*kind, 0, 6)));
    const bool ok = RunDialogLoop(&ctx, kStaffKindHelp, [d](int16_t item) {
        if (item >= 3 && item <= 9) SetRadioGroup(d, 3, 9, item);
        return true;
    });
    if (ok) *kind = static_cast<int16_t>(ChosenRadio(d, 3, 9) - 3);
    CloseModalDialog(&ctx);
    return ok;
}

// Sets up the staff's chord line. Returns true on OK even when nothing differed; the document is
// marked modified only on a real change.
bool DoClefPorteeDialog(PorteeHandle staff) {
    if (!staff) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kClefPorteeDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    const Portee& s = **staff;
    // Local copies, so the defaults offered for an unused line reach the staff only through OK.
    uint8_t flags = s.chordLineFlags;
    int16_t notes = s.chordNotes;
    // A line never set up offers names of three-note chords.
    if (flags == 0) {
        flags = 1;
        notes = 3;
    }
    // Buttons 3, 4 and 5 stand for the same number of notes, so no offset is needed either here or
    // when reading back.
    SetRadioGroup(d, 3, 5, static_cast<int16_t>(std::clamp<int16_t>(notes, 3, 5)));
    // One field holds two choices through its sign. A span of 2 lights button 6 with 2 in field 7;
    // a span of -2 lights button 8 with 2 in field 9. The field not in use starts at 1.
    const bool perSpan = s.chordSpan >= 0;
    SetRadioGroup(d, 6, 8, perSpan ? 6 : 8);
    SetItemNumber(d, 7, perSpan ? std::clamp<int16_t>(s.chordSpan, 1, 8) : 1);
    SetItemNumber(d, 9, perSpan ? 1 : std::clamp<int16_t>(static_cast<int16_t>(-s.chordSpan), 1, 4));
    SetItemCheck(d, 10, flags & 1);
    SetItemCheck(d, 11, (flags >> 1) & 1);
    SetUserItemProc(d, 12, DrawItemFrame);
    SelectItemText(d, perSpan ? 7 : 9);
    const bool ok = RunDialogLoop(&ctx, kClefPorteeHelp, [d](int16_t item) {
        if (item >= 3 && item <= 5) SetRadioGroup(d, 3, 5, item);
        else if (item == 6 || item == 8) SetRadioGroup(d, 6, 8, item);
        else if (item == 10 || item == 11) ToggleItemCheck(d, item);
        return true;
    });
    if (ok) {
        Portee& t = **staff;
        const auto chosenNotes = static_cast<uint8_t>(ChosenRadio(d, 3, 5));
        int16_t n = 1, span;
        if (GetItemCheck(d, 8) == 1) {
            GetItemNumber(d, 9, &n);
            // Typed numbers may be out of range, so they are clamped again before storing: 9 in
            // this field becomes 4 and is stored as -4.
            span = static_cast<int16_t>(-std::clamp<int16_t>(n, 1, 4));
        } else {
            GetItemNumber(d, 7, &n);
            span = std::clamp<int16_t>(n, 1, 8);
        }
        // Replaces the two low bits and keeps the others. Flags of 6 with box 10 on and box 11 off
        // give (6 & ~3) | 1 = 5.
        const auto chosenFlags = static_cast<uint8_t>((t.chordLineFlags & ~3) | (GetItemCheck(d, 10) == 1 ? 1 : 0) |
                                                      (GetItemCheck(d, 11) == 1 ? 2 : 0));
        if (chosenNotes != t.chordNotes || span != t.chordSpan || chosenFlags != t.chordLineFlags) {
            // Any change to the settings marks the staff's chord names as no longer valid, since
            // they were made with the old ones.
            t.chordNamesValid = 0;
            t.chordNotes = chosenNotes;
            t.chordSpan = span;
            t.chordLineFlags = chosenFlags;
            if (Document* doc = DocumentOfStaff(staff)) SetDocumentModified(doc);
        }
    }
    CloseModalDialog(&ctx);
    return ok;
}

// Edits the record it is given and marks no document modified. On OK all fields are written,
// changed or not, so a caller that needs to know about changes must compare the record itself.
bool DoTablatureOptionsDialog(Tablature* tablature) {
    if (!tablature) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kTablatureOptionsDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    SetFontDialog(d, 3, 12);
    SetRadioGroup(d, 3, 8, static_cast<int16_t>(3 + IndexOf(kTabTextSizes, 6, tablature->textSize, 1)));
    for (int16_t i = 0; i < 4; i++) SetItemCheck(d, static_cast<int16_t>(9 + i), (tablature->face & kTabFaceBits[i]) ? 1 : 0);
    SetItemCheck(d, 15, tablature->option & 1);
    const uint8_t colours[2] = {tablature->lineColour, tablature->numberColour};
    InstallColourItems(d, 13, colours, 2);
    SetUserItemProc(d, 16, DrawItemFrame);
    const bool ok = RunDialogLoop(&ctx, 0, [d](int16_t item) {
        if (item >= 3 && item <= 8) SetRadioGroup(d, 3, 8, item);
        else if ((item >= 9 && item <= 12) || item == 15) ToggleItemCheck(d, item);
        else PickItemColour(d, item);
        return true;
    });
    if (ok) {
        tablature->textSize = kTabTextSizes[ChosenRadio(d, 3, 8) - 3];
        // Only the four bits with a check box are altered; other face bits survive. A face of 0x05
        // with bold switched off and italic on becomes 0x06, keeping 0x04.
        int16_t face = tablature->face;
        for (int16_t i = 0; i < 4; i++) {
            if (GetItemCheck(d, static_cast<int16_t>(9 + i)) == 1) face = static_cast<int16_t>(face | kTabFaceBits[i]);
            else face = static_cast<int16_t>(face & ~kTabFaceBits[i]);
        }
        tablature->face = face;
        tablature->option = static_cast<uint8_t>((tablature->option & ~1) | (GetItemCheck(d, 15) == 1 ? 1 : 0));
        tablature->lineColour = gColours[0];
        tablature->numberColour = gColours[1];
    }
    CloseModalDialog(&ctx);
    gColourCount = 0;
    return ok;
}

// ---- The staves-and-instruments list ----------------------------------------------------------------

void RefreshPorteeListDialog(PartHandle part) {
    if (gPorteeList.dialog && gPorteeList.part == part) FillPorteeList();
}

// Shows the list and applies each edit at once, so there is nothing to cancel; changed collects
// whether any edit took effect, and the document is marked once at the end.
void DoPorteeListDialog(WindowPtr window) {
    Document* doc = ScoreDocumentOfWindow(window);
    if (!doc || !doc->currentPart) {
        ReportInternalError(kModule, kErrNoWindow);
        return;
    }
    PartHandle part = doc->currentPart;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kPorteeListDialog, false, false, &ctx);
    if (!d) return;
    SetFontDialog(d, 3, 10);
    ListHandle list = NewDialogList(d, 2);
    if (!list) {
        CloseModalDialog(&ctx);
        return;
    }
    Rect r;
    GetItemRect(d, 2, &r);
    // The width left after 16 pixels is shared by the four visible columns: an item 416 pixels
    // wide gives cells of 100. The lower limit of 1 keeps the width positive in a very narrow
    // item.
    LCellSize(Point{kListRowHeight, static_cast<int16_t>(std::max(1, (r.right - r.left - 16) / kListColumns))}, list);
    // Must be set before the first fill and before the item can be drawn, since both read the list
    // from here.
    gPorteeList = {d, list, part};
    SetUserItemProc(d, 2, DrawPorteeListItem);
    FillPorteeList();
    EnableListButtons(d);
    bool changed = false;
    bool lightsShown = false;
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        // The lights are drawn on every pass while the score plays. The first pass after it stops
        // refills the list once to clear them.
        if (IsPlayingDocument(doc)) {
            DrawSoundingLights();
            lightsShown = true;
        } else if (lightsShown) {
            lightsShown = false;
            FillPorteeList();
        }
        // A close request of the host comes as item 2: it ends the dialog as OK does.
        if (item == 1 || ctx.closeAsked) break;
        if (item == kHelpItem) ShowHelpTopic(kPorteeListHelp);
        int16_t column = 0;
        PorteeHandle staff = nullptr;
        switch (item) {
            case 2: {
                GrafPtr saved;
                GetPort(&saved);
                SetPort(d);
                // A double click on a row opens the instrument editor, as button 4 does; a single
                // click only selects.
                const bool twice = ClickDialogList(list, false);
                SetPort(saved);
                if (twice && (staff = SelectedListStaff(nullptr)) && EditStaffInstrument(doc, staff, true)) {
                    changed = true;
                    FillPorteeList();
                }
                break;
            }
            case 3:
                if (!(staff = SelectedListStaff(nullptr))) break;
                // During playback the staff is bound to its instrument again; otherwise note 48 is
                // previewed with that instrument.
                if (IsPlayingDocument(doc)) RebindStaffInstrument(part, staff);
                else PreviewInstrumentNote(part, (**staff).instrument, 48, true);
                break;
            case 4:
                if ((staff = SelectedListStaff(nullptr)) && EditStaffInstrument(doc, staff, true)) changed = true;
                // Refills even if the editor was cancelled, so the rows match the part whatever
                // the editor did.
                FillPorteeList();
                break;
            case 5:
                if ((staff = SelectedListStaff(&column)) && RenameListed(staff, column)) {
                    changed = true;
                    FillPorteeList();
                }
                break;
            case 6:
                if (DoOutputAssignmentDialog(doc)) changed = true;
                FillPorteeList();
                break;
            default: break;
        }
        // Clicks and refills can both alter the selection, so the buttons are brought up to date
        // after every item.
        EnableListButtons(d);
    }
    SuspendPlayback(part);
    LDispose(list);
    // Cleared straight after the list is disposed of and before the dialog closes, so that a
    // redraw or refresh during closing cannot reach the dead list.
    gPorteeList = {};
    CloseModalDialog(&ctx);
    // Generated staves are removed only when the score is not playing, and inside the suspend and
    // resume pair because the part's staves change.
    if (!IsPlayingDocument(doc)) RemoveGeneratedStaves(part);
    ResumePlayback(part);
    if (changed) {
        SetDocumentModified(doc);
        UpdateFloatingWindows();
    }
}

// ---- Score information --------------------------------------------------------------------------------

bool FormatScoreStatistics(const Document* doc, uint32_t now, const char* format, char* out, size_t size) {
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!doc) return false;
    DateTimeRec created, changed;
    Secs2Date(doc->created, &created);
    Secs2Date(doc->changed, &changed);
    // A stored opening time in the future (a clock set back) adds nothing.
    const uint32_t open = doc->editStart && now > doc->editStart ? now - doc->editStart : 0;
    // Widened to 64 bits so that the sum cannot overflow. 3500 stored seconds plus 225 since
    // opening make 3725, shown as 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    const int64_t editing = int64_t{doc->editSeconds} + open;
    // The toolbox's years count from 1900.
    const int64_t numbers[kStatisticsNumbers] = {
        created.day,  created.month,  created.year + 1900, created.hour,   created.minute, created.second,
        doc->saveCount, changed.day,  changed.month, changed.year + 1900, changed.hour,   changed.minute,
        changed.second, editing / 3600, editing / 60 % 60, editing % 60,
    };
    FormatArg args[kStatisticsNumbers];
    for (int i = 0; i < kStatisticsNumbers; i++) args[i] = FormatArg{false, numbers[i], nullptr};
    return FormatResourceText(out, size, format, args, kStatisticsNumbers);
}

namespace {

// The document whose statistics are drawn. Set only while the score information dialog is open,
// because the drawing routine gets no document of its own.
const Document* gInfoDocument = nullptr;

void DrawStatisticsItem(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect || !gInfoDocument) return;
    uint32_t now = 0;
    // The clock is read at each drawing, so the editing time is current whenever the item is
    // repainted.
    GetDateTime(&now);
    char text[512];
    FormatScoreStatistics(gInfoDocument, now, GetStrText(kScoreStatisticsText), text, sizeof text);
    TextState saved;
    // Font and size belong to the port, so they are saved and put back for whatever is drawn next.
    OrvoGetTextState(&saved);
    TextFont(3);
    TextSize(9);
    DrawTextInRectGrey(text, static_cast<int16_t>(std::strlen(text)), rect, 0);
    OrvoSetTextState(&saved);
}

struct InfoText {
    char* text;
    size_t capacity;
};

}  // namespace

// Shows title, subtitle and author, either for editing or for viewing. In the viewing form nothing
// is stored, even on OK; the return value reports OK and not whether anything changed.
bool DoScoreInfoDialog(Document* doc, bool editable) {
    if (!doc) return false;
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(editable ? kScoreInfoDialog : kScoreInfoViewDialog, editable, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    // Points into the document itself, so the loop that stores the texts writes the fields
    // directly; the document must outlive the dialog.
    const InfoText texts[3] = {{doc->title, sizeof doc->title}, {doc->subtitle, sizeof doc->subtitle},
                               {doc->author, sizeof doc->author}};
    for (int16_t i = 0; i < 3; i++) {
        char shown[kInfoTextLimit + 1];
        CopyFieldText(shown, sizeof shown, texts[i].text, texts[i].capacity);
        SetItemText(d, static_cast<int16_t>(4 + i), shown);
    }
    gInfoDocument = doc;
    if (editable) {
        SetItemCheck(d, 7, doc->showInfoOnOpen ? 1 : 0);
        SetUserItemProc(d, 3, DrawStatisticsItem);
        SelectItemText(d, 4);
    }
    const bool ok = RunDialogLoop(&ctx, kScoreInfoHelp, [d](int16_t item) {
        if (item == 7) ToggleItemCheck(d, 7);
        // 8-10 the font chooser of the texts' styles comes with the styled text editor.
        return true;
    });
    bool changed = false;
    if (ok && editable) {
        for (int16_t i = 0; i < 3; i++) {
            char typed[256];
            GetItemText(d, static_cast<int16_t>(4 + i), typed);
            char cut[kInfoTextLimit + 1];
            CopyFieldText(cut, sizeof cut, typed, sizeof typed);
            // Each text is compared before it is stored, so confirming untouched fields does not
            // mark the document modified.
            if (std::strncmp(cut, texts[i].text, texts[i].capacity) != 0) {
                CopyBoundedText(texts[i].text, texts[i].capacity, cut);
                changed = true;
            }
        }
        const uint8_t show = GetItemCheck(d, 7) == 1;
        if (show != doc->showInfoOnOpen) {
            doc->showInfoOnOpen = show;
            changed = true;
        }
        if (changed) SetDocumentModified(doc);
    }
    gInfoDocument = nullptr;
    CloseModalDialog(&ctx);
    return ok;
}

bool AskValueWithSlider(int16_t id, int16_t helpTopic, int16_t first, int16_t last, int16_t* value) {
    // std::clamp is undefined when the lower bound exceeds the upper one, so a reversed range is
    // refused before the first clamp.
    if (!value || first > last) return false;
    // The slider's own read-out names the value: the number field stays hidden.
    int16_t chosen = std::clamp(*value, first, last);
    // The argument types select the other overload, so this is not a recursion. It works on a
    // local copy and *value stays as it was on Cancel. With a range of 0 to 127, a value of 200
    // starts at 127, and the answer is clamped again before it is stored.
    if (!AskValueWithSlider(id, &chosen, false, nullptr, helpTopic)) return false;
    *value = std::clamp(chosen, first, last);
    return true;
}
