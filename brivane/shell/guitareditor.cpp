/*
 * Runs the modal editor of the guitar chord dictionary, prints the dictionary and refreshes the
 * open scores after it changes. Edits go straight into the current dictionary entry, so a backup
 * file is written before the first one and Cancel reads it back. StoreFields carries the dialog's
 * fields into the entry and ShowFields carries them out, while TakeRevert keeps one copy of the
 * entry for the Revert button. The drawing and tracking procedures take no state argument and read
 * gEditor instead, so one editor can run at a time.
 */
#include "guitareditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "application.h"
#include "bridiagr.h"
#include "bridial.h"
#include "brigrill.h"
#include "briioelt.h"
#include "chordline.h"
#include "cursors.h"
#include "dialoglists.h"
#include "floatwin.h"
#include "drawhelpers.h"
#include "guitarchordfile.h"
#include "guitarchords.h"
#include "previews.h"
#include "printing.h"
#include "saffinst.h"
#include "score.h"
#include "scorewindow.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/lists/Lists.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

namespace {

// The item numbers must match the dialog's item list, and the six mark fields must stay
// consecutive because string s is found at kFirstMarkItem + s. The two questions are entries of
// string list 1000.
enum : int16_t {
    kEditorDialogId = 1038,
    kSoundItem = 3,
    kChordItem = 4,
    kDeleteItem = 5,
    kNewItem = 6,
    kRevertItem = 7,
    kListItem = 8,
    kFirstMarkItem = 9,  // to 14, string 0 to 5
    kGridItem = 15,
    kBaseFretItem = 16,
    kAddModeItem = 17,
    kEraseModeItem = 18,
    kLabelsItem = 19,
    kPreferredItem = 20,
    kMovableItem = 21,
    kPrintItemOfDialog = 26,
    kGridColour = 251,  // the palette's 252 is nearly white: the dark grey shows the grid
    kDotColour = 241,
    kEditorHelpTopic = 10,
    kDeleteQuestion = 42,
    kCancelQuestion = 117,
    kLabelRow = 12,
};

// The revert copy owns its dots handle only while hasRevert is true. The grid rectangle and the
// two steps are set once at opening and shared by drawing, hit tests and drags; the steps are
// divisors, so they must stay at least 1.
struct EditorState {
    DialogPtr dialog = nullptr;
    ListHandle list = nullptr;
    bool eraseMode = false;
    bool hasRevert = false;
    GuitarChord revert{};
    Rect grid{};
    int16_t stringStep = 1;
    int16_t fretStep = 1;
};
EditorState gEditor;

// Looked up by index at each call, so the result follows the last SetCurrentGuitarChord; fetch it
// again after a step that may change the dictionary instead of keeping the pointer.
GuitarChord* Current() { return GetGuitarChord(GetCurrentGuitarChord()); }

void DropRevert() {
    // Without the flag test a handle already passed back to the entry could be disposed of here.
    if (gEditor.hasRevert) DisposeHandleAndClear(&gEditor.revert.dots);
    gEditor.hasRevert = false;
}

// Before each change of the current entry: one copy to go back to, and the dictionary modified.
void TakeRevert() {
    GuitarChord* e = Current();
    if (!e) return;
    // Only the first change since the last DropRevert is copied, so one Revert goes back over
    // several edits. When CopyGuitarChord returns false the edit still goes ahead, with the Revert
    // button left disabled.
    if (!gEditor.hasRevert) gEditor.hasRevert = CopyGuitarChord(*e, &gEditor.revert);
    SetGuitarChordsModified(true);
}

void InvalItem(int16_t item) {
    Rect r;
    if (!GetItemRect(gEditor.dialog, item, &r)) return;
    // InvalRect works on the current port in its local coordinates, so the dialog must be the port
    // for the call.
    PortScope port(gEditor.dialog);
    InvalRect(&r);
}

void UpdateButtons() {
    // Deleting needs two entries, so one is left for the fields to show; DeleteEntry makes the
    // same test.
    SetItemEnabled(gEditor.dialog, kDeleteItem, GetGuitarChordCount() >= 2);
    SetItemEnabled(gEditor.dialog, kRevertItem, gEditor.hasRevert);
}

void ShowFields() {
    const GuitarChord* e = Current();
    if (!e) return;
    for (int16_t s = 0; s < kGuitarStrings; s++) {
        // A mark of 0 would end the string at once, so it is shown as a space.
        const char mark[2] = {e->marks[s] ? e->marks[s] : ' ', 0};
        SetItemText(gEditor.dialog, static_cast<int16_t>(kFirstMarkItem + s), mark);
    }
    SetItemNumber(gEditor.dialog, kBaseFretItem, e->baseFret);
    SetItemCheck(gEditor.dialog, kPreferredItem, e->preferred ? 1 : 0);
    SetItemCheck(gEditor.dialog, kMovableItem, e->movable ? 1 : 0);
    // The grid and the labels are drawn from the entry by their item procedures, so marking them
    // for redraw is enough.
    InvalItem(kGridItem);
    InvalItem(kLabelsItem);
    UpdateButtons();
}

// The fields back into the current entry; a field that differs from it is a change.
void StoreFields() {
    GuitarChord* e = Current();
    if (!e) return;
    // The copy shares the entry's dots handle. Only plain fields are altered before it is written
    // back, so the handle keeps its single owner.
    GuitarChord stored = *e;
    char text[256];
    for (int16_t s = 0; s < kGuitarStrings; s++) {
        GetItemText(gEditor.dialog, static_cast<int16_t>(kFirstMarkItem + s), text);
        // Only the first character typed counts, and an empty field is kept as a space.
        stored.marks[s] = text[0] ? text[0] : ' ';
    }
    int16_t fret = 1;
    GetItemNumber(gEditor.dialog, kBaseFretItem, &fret);
    // The clamp comes before the narrowing: 0 becomes 1 and 300 becomes 99, where a bare cast to
    // eight bits would turn 300 into 44.
    stored.baseFret = static_cast<uint8_t>(fret < 1 ? 1 : fret > 99 ? 99 : fret);
    stored.preferred = GetItemCheck(gEditor.dialog, kPreferredItem) == 1;
    stored.movable = GetItemCheck(gEditor.dialog, kMovableItem) == 1;
    const bool changed = std::memcmp(stored.marks, e->marks, sizeof e->marks) != 0 || stored.baseFret != e->baseFret ||
                         stored.preferred != e->preferred || stored.movable != e->movable;
    if (changed) SetGuitarChordsModified(true);
    *e = stored;
    // Storing gives up the revert copy even when no field differed, so Revert reaches back no
    // further than the last StoreFields.
    DropRevert();
}

void DrawGrid(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    DrawChordDiagram(rect, gEditor.stringStep, gEditor.fretStep, Current(), kGridColour, kDotColour);
}

void DrawList(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) { DrawDialogList(dialog, gEditor.list); }

// The interval labels of pitch classes above the root, and the chord field that each contradicts.
const char* const kIntervalNames[12] = {"F", "-9", "9(2)", "3m", "3", "4", "-5", "5", "+5", "6", "7", "M7"};

// An interval label contradicts the chord when its field of the chord holds another value.
bool ContradictsChord(int16_t interval, const Chord& c) {
    struct Rule {
        int16_t Chord::*field;
        int16_t value;
    };
    // Indexed by semitones above the root; the root itself has no field and cannot contradict. For
    // example, a string sounding 10 semitones up agrees only with a seventh of -1, and one
    // sounding 4 up only with a third of 0.
    static const Rule kRules[12] = {{nullptr, 0},        {&Chord::ninth, -1},  {&Chord::ninth, 0},
                                    {&Chord::third, -1}, {&Chord::third, 0},   {&Chord::third, 1},
                                    {&Chord::fifth, -1}, {&Chord::fifth, 0},   {&Chord::fifth, 1},
                                    {&Chord::seventh, -2}, {&Chord::seventh, -1}, {&Chord::seventh, 0}};
    const Rule& r = kRules[interval];
    return r.field && c.*r.field != r.value;
}

// Draws one column a string, aligned with the grid by the same stringStep: the note's name on top
// and its interval from the chord's root below, inverted when it contradicts the chord.
void DrawLabels(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    SetLightGreyBackground();
    EraseRect(rect);
    const GuitarChord* e = Current();
    if (!e) return;
    int16_t root[5];
    ChordToMidiPitches(&e->chord, root, false);
    for (int16_t s = 0; s < kGuitarStrings; s++) {
        const int16_t fret = GetGuitarChordFretOf(*e, s);
        // A negative fret means that the string has no note, and its column stays blank.
        if (fret < 0) continue;
        const int16_t pitch = static_cast<int16_t>(kGuitarTuning[s] + fret);
        int16_t letter = 0, alteration = 0;
        SpellPitch(static_cast<int16_t>(pitch % 12), 0, &letter, &alteration);
        char note[8];
        GetNoteName(letter, note);
        // Alteration 1 adds a sharp and 3 a flat; any other value leaves the bare letter.
        if (alteration == 1) std::strcat(note, "#");
        if (alteration == 3) std::strcat(note, "b");
        const int16_t left = static_cast<int16_t>(rect->left + s * gEditor.stringStep);
        Rect top{rect->top, left, static_cast<int16_t>(rect->top + kLabelRow),
                 static_cast<int16_t>(left + gEditor.stringStep)};
        DrawTextInRect(note, static_cast<int16_t>(std::strlen(note)), &top, 1);
        // Without a root there is nothing to measure from, so only the note's name is drawn.
        if (root[0] < 0) continue;
        // The second modulo keeps the index within 0 to 11 for a note below the root: pitch 40
        // against root 48 gives -8, then 4, which is labelled "3".
        const int16_t interval = static_cast<int16_t>(((pitch - root[0]) % 12 + 12) % 12);
        Rect bottom = top;
        OffsetRect(&bottom, 0, kLabelRow);
        const char* name = kIntervalNames[interval];
        DrawTextInRect(name, static_cast<int16_t>(std::strlen(name)), &bottom, 1);
        if (ContradictsChord(interval, e->chord)) InvertRect(&bottom);
    }
    BackColor(whiteColor);
}

bool CellAt(Point where, int16_t* string, int16_t* row) {
    // Tested before dividing, because division truncates toward zero: 3 pixels left of the grid
    // with a step of 20 would otherwise count as string 0.
    if (where.h < gEditor.grid.left || where.v < gEditor.grid.top) return false;
    *string = static_cast<int16_t>((where.h - gEditor.grid.left) / gEditor.stringStep);
    *row = static_cast<int16_t>((where.v - gEditor.grid.top) / gEditor.fretStep);
    // The far edges are judged by cell counts, not by the rectangle, so pixels left over after the
    // last whole cell are outside.
    return *string < kGuitarStrings && *row < kGuitarChordRows;
}

// The dot covering the cell, or -1.
int32_t DotAt(const GuitarChord& e, int16_t string, int16_t row) {
    const RecordList<GuitarChordDot> dots = RecordsOf<GuitarChordDot>(e.dots, e.dotCount);
    // A dot can span several strings of one row; where two overlap, the first in the list is
    // found.
    for (int32_t i = 0; i < dots.count; i++)
        if (dots.list[i].row == row && dots.list[i].firstString <= string && string <= dots.list[i].lastString) return i;
    return -1;
}

// The button held: an XOR frame follows the mouse, each step drawn as sized by frameAt; where it
// was released.
Point TrackFrame(Point start, Rect (*frameAt)(Point start, Point mouse)) {
    // Drawing a frame twice in XOR mode restores the pixels under it, so each frame is erased by
    // drawing it again. The calls must therefore stay paired, with the pen unchanged between them.
    PenSize(4, 4);
    PenMode(patXor);
    PenPat(&gray);
    Point mouse = start;
    Rect shown = frameAt(start, mouse);
    FrameRect(&shown);
    for (;;) {
        Point now;
        const bool down = PollMouseLocal(&now);
        // The position is taken in before the button is tested, so the point returned is the one
        // polled with the release.
        if (now.h != mouse.h || now.v != mouse.v) {
            FrameRect(&shown);
            mouse = now;
            shown = frameAt(start, mouse);
            FrameRect(&shown);
        }
        if (!down) break;
    }
    FrameRect(&shown);
    PenNormal();
    return mouse;
}

int16_t ClampString(int32_t s) { return static_cast<int16_t>(s < 0 ? 0 : s >= kGuitarStrings ? kGuitarStrings - 1 : s); }

// TrackFrame passes its frame procedure nothing but two points, so the dot being dragged travels
// through this copy; set it before calling TrackFrame.
GuitarChordDot gTracked{};

Rect WidenedFrame(Point, Point mouse) {
    GuitarChordDot d = gTracked;
    const int16_t s = ClampString((mouse.h - gEditor.grid.left) / gEditor.stringStep);
    // The right end stops at the first string, so a drag to the left cannot turn the dot inside
    // out.
    d.lastString = static_cast<uint8_t>(s < d.firstString ? d.firstString : s);
    return GuitarDotRect(&gEditor.grid, gEditor.stringStep, gEditor.fretStep, d);
}

Rect MovedFrame(Point start, Point mouse) {
    Rect r = GuitarDotRect(&gEditor.grid, gEditor.stringStep, gEditor.fretStep, gTracked);
    // The frame follows the mouse pixel by pixel; snapping to a cell happens only on release, in
    // ClickGrid.
    OffsetRect(&r, static_cast<int16_t>(mouse.h - start.h), static_cast<int16_t>(mouse.v - start.v));
    return r;
}

// What a click at where would do to the grid, as the cursor over it: erase, add a dot, move the
// dot, or widen it from its right end; 0 (the arrow) outside the grid.
int16_t GridCursorAt(Point where) {
    int16_t string = 0, row = 0;
    const GuitarChord* e = Current();
    if (!e || !CellAt(where, &string, &row)) return 0;
    if (gEditor.eraseMode) return kCursorEraser;
    // An empty cell gives -1 from DotAt, which RecordAt is expected to answer with null.
    const GuitarChordDot* dot = RecordAt<GuitarChordDot>(e->dots, e->dotCount, DotAt(*e, string, row));
    if (!dot) return kCursorVelocity;
    const int16_t rightEnd = GuitarDotRect(&gEditor.grid, gEditor.stringStep, gEditor.fretStep, *dot).right;
    // The last 8 pixels widen the dot: with a right end at 100, a click at 92 widens and one at 91
    // moves. ClickGrid uses the same margin, so change both together or the cursor will promise
    // the wrong action.
    return where.h >= rightEnd - 8 ? kCursorWidenDot : kCursorMove;
}

void TrackGridCursor(int16_t* shown) {
    Point where;
    {
        PortScope port(gEditor.dialog);
        GetMouseLocal(&where);
    }
    // While another window is in front the cursor goes back to the arrow.
    const int16_t id = FrontWindow() == gEditor.dialog ? GridCursorAt(where) : 0;
    // The cursor is set only when it changes; shown starts at -1 in EditGuitarChords, so the first
    // pass sets it.
    if (id == *shown) return;
    *shown = id;
    SetToolCursor(id);
}

void ClickGrid() {
    GuitarChord* e = Current();
    if (!e) return;
    PortScope port(gEditor.dialog);
    Point where;
    GetMouseLocal(&where);
    int16_t string = 0, row = 0;
    if (!CellAt(where, &string, &row)) return;
    const int32_t hit = DotAt(*e, string, row);
    if (gEditor.eraseMode) {
        if (hit < 0) return;
        // The copy must be taken before the dot is removed, and the entry is then looked up
        // afresh.
        TakeRevert();
        RemoveGuitarChordDot(Current(), hit);
    } else {
        const GuitarChordDot* dot = RecordAt<GuitarChordDot>(e->dots, e->dotCount, hit);
        const int16_t rightEnd = dot ? GuitarDotRect(&gEditor.grid, gEditor.stringStep, gEditor.fretStep, *dot).right : 0;
        if (!dot || where.h >= rightEnd - 8) {
            // An empty cell gets a dot of one string; a dot's right end widens it.
            int32_t n = hit;
            if (n < 0) {
                TakeRevert();
                e = Current();
                if (!AddGuitarChordDot(e, {static_cast<uint8_t>(row), static_cast<uint8_t>(string), static_cast<uint8_t>(string)}))
                    return;
                // The new dot is taken to be the last in the list.
                n = e->dotCount - 1;
            }
            gTracked = *RecordAt<GuitarChordDot>(e->dots, e->dotCount, n);
            const Point end = TrackFrame(where, WidenedFrame);
            const int16_t last = ClampString((end.h - gEditor.grid.left) / gEditor.stringStep);
            // No pointer into the dots is kept across the drag; the record is found again by its
            // index.
            GuitarChordDot* d = RecordAt<GuitarChordDot>(Current()->dots, Current()->dotCount, n);
            // Only the horizontal place of the release counts. Letting go left of the first string
            // changes nothing: a dot on strings 2 to 3 released over string 1 stays as it was.
            if (d && last != d->lastString && last >= d->firstString) {
                // For a dot just added the revert copy already exists, so one Revert undoes both
                // the adding and the widening.
                TakeRevert();
                d = RecordAt<GuitarChordDot>(Current()->dots, Current()->dotCount, n);
                d->lastString = static_cast<uint8_t>(last);
            }
        } else {
            gTracked = *dot;
            const Point end = TrackFrame(where, MovedFrame);
            int16_t toString = 0, toRow = 0;
            // A release outside the grid or in the starting cell leaves the entry untouched and
            // takes no revert copy.
            if (CellAt(end, &toString, &toRow) && (toString != string || toRow != row)) {
                TakeRevert();
                GuitarChordDot* d = RecordAt<GuitarChordDot>(Current()->dots, Current()->dotCount, hit);
                // The cell of the release becomes the first string and the span is kept as far as
                // the grid allows: a dot on strings 0 to 2 released over string 4 would end at 6
                // and is cut to 4 to 5.
                const int16_t width = static_cast<int16_t>(d->lastString - d->firstString);
                d->firstString = static_cast<uint8_t>(toString);
                d->lastString = static_cast<uint8_t>(ClampString(toString + width));
                d->row = static_cast<uint8_t>(toRow);
            }
        }
    }
    InvalItem(kGridItem);
    InvalItem(kLabelsItem);
    UpdateButtons();
}

void EditCurrentChord() {
    GuitarChord* e = Current();
    if (!e) return;
    Chord edited = e->chord;
    // The dialog works on a copy, so cancelling it, or confirming an equal chord, leaves the entry
    // and its modified state alone.
    if (!EditChord(&edited) || EqualChords(&edited, &Current()->chord)) return;
    TakeRevert();
    Current()->chord = edited;
    const int16_t current = GetCurrentGuitarChord();
    // The list shows the chords' names, so it is rebuilt after a chord changes.
    FillGuitarChordList(gEditor.dialog, kListItem, current, &gEditor.list);
    ShowFields();
}

void SelectFromList(bool twice) {
    const int32_t cell = GetSelectedListCell(gEditor.list);
    if (cell < 0) return;
    // The low 16 bits of the cell hold the row, which is also the dictionary index because
    // FillGuitarChordList adds the entries in order.
    const auto row = static_cast<int16_t>(cell & 0xFFFF);
    if (row != GetCurrentGuitarChord()) {
        // This must come before the current index changes: StoreFields writes to the current
        // entry, and afterwards the old fields would land in the new one. It also drops the revert
        // copy, which belongs to the entry being left.
        StoreFields();
        SetCurrentGuitarChord(row);
        ShowFields();
    }
    if (twice) EditCurrentChord();
}

void NewEntry() {
    StoreFields();
    const int16_t n = NewGuitarChord();
    if (n < 0) return;
    SetCurrentGuitarChord(n);
    Chord edited = GetGuitarChord(n)->chord;
    if (!EditChord(&edited)) {
        // Cancelling the chord dialog takes the entry just made out again.
        DeleteGuitarChord(n);
    } else {
        GetGuitarChord(n)->chord = edited;
    }
    FillGuitarChordList(gEditor.dialog, kListItem, GetCurrentGuitarChord(), &gEditor.list);
    ShowFields();
}

void DeleteEntry() {
    if (GetGuitarChordCount() < 2 || !AlertYesNo(GetStrListText(1000, kDeleteQuestion), kEditorHelpTopic)) return;
    // The copy belongs to the entry about to go and must not be applied to its neighbour.
    DropRevert();
    const int16_t n = GetCurrentGuitarChord();
    DeleteGuitarChord(n);
    // The entry before the deleted one becomes current, 2 after deleting 3; deleting 0 keeps index
    // 0, now the next entry.
    SetCurrentGuitarChord(static_cast<int16_t>(n > 0 ? n - 1 : 0));
    FillGuitarChordList(gEditor.dialog, kListItem, GetCurrentGuitarChord(), &gEditor.list);
    ShowFields();
}

void RevertEntry() {
    GuitarChord* e = Current();
    if (!e || !gEditor.hasRevert) return;
    // The entry's present dots are released before the copy overwrites the only reference to them.
    DisposeHandleAndClear(&e->dots);
    *e = gEditor.revert;
    // The handle now belongs to the entry; left in the copy as well, it could be disposed of
    // twice. The dictionary stays marked as modified, so Cancel still asks.
    gEditor.revert.dots = nullptr;
    gEditor.hasRevert = false;
    FillGuitarChordList(gEditor.dialog, kListItem, GetCurrentGuitarChord(), &gEditor.list);
    ShowFields();
}

void SetMode(bool erase) {
    // The flag and the radio buttons are set together here, so the mode shown is the one ClickGrid
    // obeys.
    gEditor.eraseMode = erase;
    SetRadioGroup(gEditor.dialog, kAddModeItem, kEraseModeItem, erase ? kEraseModeItem : kAddModeItem);
}

void WriteBackup() {
    // GoToPrefsFolder changes the current folder, which the rest of the program expects to find as
    // it was.
    SaveCurrentFolder();
    if (GoToPrefsFolder() == noErr) WriteGuitarChordFile(kGuitarChordBackupName);
    RestoreCurrentFolder();
}

// In the preferences folder: Cancel reads the backup back, OK writes the dictionary.
void CloseEditor(bool ok) {
    // Text typed last is taken in first, so that OK saves it and Cancel sees it in the modified
    // flag.
    StoreFields();
    SaveCurrentFolder();
    if (GoToPrefsFolder() == noErr) {
        if (ok) {
            SaveGuitarChords();
        } else {
            const bool modified = AreGuitarChordsModified();
            // Edits were made in place, so the backup file is the way back; it is read only when
            // something changed.
            if (modified) ReadGuitarChordFile(kGuitarChordBackupName);
            SetGuitarChordsModified(false);
        }
    }
    RestoreCurrentFolder();
}

// The entry as it stands in the fields, with the instrument of the first staff heard in a score.
void SoundCurrentEntry() {
    // The preview is given an index, not the fields, so they must be in the entry before it plays.
    // With no audible staff nothing sounds.
    StoreFields();
    PartHandle part = FindAudiblePart();
    PorteeHandle staff = FindFirstAudibleStaff(part);
    if (staff) PreviewChordDiagram(part, (**staff).instrument, GetCurrentGuitarChord());
}

}  // namespace

void FillGuitarChordList(DialogPtr dialog, int16_t item, int16_t index, ListHandle* list) {
    // Sorting comes before the rows are made, so that row i stays entry i.
    SortGuitarChords();
    if (*list) LDispose(*list);
    *list = NewDialogList(dialog, item);
    if (!*list) return;
    // Drawing is off while the cells are filled, so the list appears once, complete.
    LDoDraw(false, *list);
    const int32_t count = GetGuitarChordCount();
    for (int32_t i = 0; i < count; i++) {
        const Chord& c = GetGuitarChord(i)->chord;
        char text[sizeof c.name + 8];
        // The precision bounds the copy because the name may fill its array without a final zero;
        // the 8 spare bytes take the suffix that marks a fixed name.
        std::snprintf(text, sizeof text, "%.*s%s", static_cast<int>(strnlen(c.name, sizeof c.name)), c.name,
                      c.fixedName ? " (*)" : "");
        SetListCellText(*list, ListCell(0, static_cast<int16_t>(i)), text);
    }
    if (count > 0) {
        // An index out of range is brought to the nearest row: 12 with 10 entries selects row 9.
        const int16_t row = static_cast<int16_t>(index >= count ? count - 1 : index < 0 ? 0 : index);
        LSetSelect(true, Cell{row, 0}, *list);
    }
    LDoDraw(true, *list);
    ScrollListToSelection(*list);
    Rect r;
    if (!GetItemRect(dialog, item, &r)) return;
    PortScope port(dialog);
    InvalRect(&r);
}

int16_t EditGuitarChords(int16_t index) {
    DialogContext ctx;
    DialogPtr dialog = OpenModalDialog(kEditorDialogId, true, true, &ctx);
    if (!dialog) return index;
    ctx.keyFilter = EscapeCancels;
    gEditor = EditorState{};
    gEditor.dialog = dialog;
    // The editor needs a current entry, so an empty dictionary is given one first.
    if (GetGuitarChordCount() == 0) NewGuitarChord();
    SetCurrentGuitarChord(index < 0 ? 0 : index);
    GetItemRect(dialog, kGridItem, &gEditor.grid);
    // A grid 125 pixels wide with 6 strings gives a step of 20; the lower limit of 1 keeps CellAt
    // from dividing by zero.
    gEditor.stringStep = static_cast<int16_t>(std::max(1, (gEditor.grid.right - gEditor.grid.left) / kGuitarStrings));
    gEditor.fretStep = static_cast<int16_t>(std::max(1, (gEditor.grid.bottom - gEditor.grid.top - 4) / kGuitarChordRows));
    // This must precede the first edit, since Cancel restores whatever this file holds.
    WriteBackup();
    SetUserItemProc(dialog, kGridItem, DrawGrid);
    SetUserItemProc(dialog, kListItem, DrawList);
    SetUserItemProc(dialog, kLabelsItem, DrawLabels);
    FillGuitarChordList(dialog, kListItem, GetCurrentGuitarChord(), &gEditor.list);
    SetMode(false);
    ShowFields();
    bool ok = false;
    int16_t cursor = -1;
    for (;;) {
        int16_t item = kNoItem;
        TrackGridCursor(&cursor);
        RunModalDialog(&ctx, &item);
        if (item == 1) {
            ok = true;
            break;
        }
        if (item == 2) {
            // Cancel asks only when there is something to lose; answering no returns to the dialog
            // with the edits intact.
            if (!AreGuitarChordsModified() && !gEditor.hasRevert) break;
            if (AlertYesNo(GetStrListText(1000, kCancelQuestion), kEditorHelpTopic)) break;
            continue;
        }
        switch (item) {
            case kHelpItem: ShowHelpTopic(kEditorHelpTopic); break;
            case kPreferredItem:
            case kMovableItem:
                // The box is toggled before StoreFields, which reads its new state.
                ToggleItemCheck(dialog, item);
                StoreFields();
                break;
            case kListItem: {
                PortScope port(dialog);
                SelectFromList(ClickDialogList(gEditor.list, true));
                break;
            }
            case kChordItem: EditCurrentChord(); break;
            case kSoundItem: SoundCurrentEntry(); break;
            case kPrintItem:
            case kPrintItemOfDialog:
                StoreFields();
                PrintGuitarChords();
                break;
            case kNewItem: NewEntry(); break;
            case kDeleteItem: DeleteEntry(); break;
            case kRevertItem: RevertEntry(); break;
            case kAddModeItem: SetMode(false); break;
            case kEraseModeItem: SetMode(true); break;
            case kGridItem: ClickGrid(); break;
            case kBaseFretItem:
                // DrawLabels reads the entry and not the field, so the value is stored before the
                // labels are redrawn.
                StoreFields();
                InvalItem(kLabelsItem);
                break;
            default:
                if (item >= kFirstMarkItem && item < kFirstMarkItem + int16_t{kGuitarStrings}) {
                    StoreFields();
                    InvalItem(kLabelsItem);
                }
                break;
        }
        UpdateButtons();
    }
    // This reads the dialog's fields, so it must run while the dialog still exists.
    CloseEditor(ok);
    if (ok) RefreshScoresChords();
    // This comes before gEditor is reset, which would lose the only reference to the copied dots.
    DropRevert();
    const int16_t current = GetCurrentGuitarChord();
    if (gEditor.list) LDispose(gEditor.list);
    gEditor = EditorState{};
    InitCursor();
    CloseModalDialog(&ctx);
    // The index is returned after Cancel too, as it stands once the backup has been read.
    return current;
}

void RefreshScoresChords() {
    // Walks the window list from front to back, passing over windows that are not scores.
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontNonFloatingWindow()); w; w = w->nextWindow) {
        if (!IsScoreWindow(reinterpret_cast<WindowPtr>(w))) continue;
        Document* doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w));
        if (!doc) continue;
        for (int16_t p = 0; p < doc->partCount; p++) {
            PartHandle part = doc->parts[p];
            if (!part) continue;
            RebuildGridChordNames(part);
            RefreshGridRow(part);
            for (int16_t i = 0; i < (**part).staffCount; i++) {
                PorteeHandle staff = (**part).staves[i];
                if (!staff) continue;
                bool redraw = false;
                // Only staves with a chord line have their names marked stale; they are not
                // rebuilt here.
                if ((**staff).chordLineFlags) {
                    (**staff).chordNamesValid = 0;
                    redraw = true;
                }
                // Both causes share one flag, so a staff is invalidated at most once.
                if (RefreshDiagrammesChords(staff)) redraw = true;
                if (redraw) InvalPortee(doc, staff);
            }
        }
    }
}

int16_t DrawGuitarChordPage(void*, int16_t page, uint8_t, const PrintPageInfo* info) {
    // Charts of 83 x 84 pixels in cells of 96 x 108, from 12 pixels in.
    constexpr int16_t kCellWidth = 96, kCellHeight = 108, kChartWidth = 83, kChartHeight = 84, kInset = 12;
    // A page below 1 or missing page information ends the printing without drawing.
    if (!info || page < 1) return kLastPage;
    const Rect& r = info->rPage;
    // A page of 600 by 800 pixels holds 6 columns and 7 rows, 42 charts, so page 2 starts at entry
    // 42. The minimum of 1 keeps the division by columns valid on a tiny page.
    const int32_t columns = std::max(1, (r.right - r.left - kInset) / kCellWidth);
    const int32_t rows = std::max(1, (r.bottom - r.top - kInset) / kCellHeight);
    const int32_t perPage = columns * rows;
    const int32_t first = (page - 1) * perPage;
    const int32_t count = GetGuitarChordCount();
    TextFont(20);
    TextSize(10);
    for (int32_t n = first; n < count && n < first + perPage; n++) {
        const int32_t k = n - first;
        // Charts fill a row before the next one starts: with 6 columns, k = 8 falls in column 2 of
        // row 1, at 204 across and 120 down from the page's corner.
        const int16_t left = static_cast<int16_t>(r.left + kInset + (k % columns) * kCellWidth);
        const int16_t top = static_cast<int16_t>(r.top + kInset + (k / columns) * kCellHeight);
        const Rect chart = {top, left, static_cast<int16_t>(top + kChartHeight), static_cast<int16_t>(left + kChartWidth)};
        DrawGuitarChord(static_cast<int16_t>(n), 0, &chart, true, 0, 0, 0);
    }
    // Returns the next page's number while entries remain; exactly 42 entries end on page 1
    // without a blank page after it.
    return first + perPage < count ? static_cast<int16_t>(page + 1) : kLastPage;
}

void PrintGuitarChords() {
    // An empty dictionary prints nothing.
    if (GetGuitarChordCount() > 0) PrintPages(nullptr, DrawGuitarChordPage, true, false, nullptr);
}
