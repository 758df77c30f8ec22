// Mouse-downs in window contents: the floating windows' items, and in a score window the ruler, the
// header strip, the name column and the music area with the current editing tool.
#include "windowclick.h"

#include <algorithm>
#include <cstring>

#include "accomp.h"
#include "application.h"
#include "bricvt.h"
#include "britext.h"
#include "britextTool.h"
#include "bridial.h"
#include "bridiagr.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "briliais.h"
#include "chordline.h"
#include "cursors.h"
#include "diagramclick.h"
#include "drawhelpers.h"
#include "editops.h"
#include "floatwin.h"
#include "measuredit.h"
#include "liaisonclick.h"
#include "measures.h"
#include "palettes.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "previews.h"
#include "ruler.h"
#include "sclesol.h"
#include "scoda.h"
#include "score.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "services.h"
#include "signatures.h"
#include "staffdialogs.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace {

// Ticks run at about sixty a second, so a press must last a third of a second before
// SelectionClick tries to pick up the object under it. A shorter press sets the selection instead.
constexpr int32_t kSelectionHoldTicks = 20;
// Half a second with the mouse still after a move; SpacingDrag then lays the score out again in
// the middle of the drag.
constexpr int32_t kSpacingStillTicks = 30;
// ListenClick cuts a held note off after about one second, even while the button stays down on it.
constexpr int32_t kListenHoldTicks = 60;
constexpr int16_t kEntryVelocity = 64;
constexpr int16_t kRefusalSize = 32;
// Compared with "less than" against the result of PointToNoteTime: -9999 is refused as no time,
// while -9998 itself still passes.
constexpr int32_t kNoTime = -9998;

bool SamePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }
// The cast works because a dialog record begins with its window record, so both have the same
// address.
WindowPtr WindowOf(Document* doc) { return reinterpret_cast<WindowPtr>(&doc->dialog); }

// Accepts any index, including the -1 that FindPorteeIndexAtPoint gives outside the staves, and
// answers null for it. Callers test the handle instead of the range.
PorteeHandle StaffAt(PartHandle part, int32_t i) {
    if (!part || i < 0 || i >= (**part).staffCount || !(**part).staves) return nullptr;
    return (**part).staves[i];
}

// The loop condition also tests part, so a null part gives -1, the same answer as for a staff that
// is not in the part.
int16_t StaffIndexOf(PartHandle part, PorteeHandle staff) {
    for (int16_t i = 0; part && i < (**part).staffCount; i++)
        if ((**part).staves[i] == staff) return i;
    return -1;
}

bool ShiftHeld() { return IsKeyDown(kShiftKeyCode); }
bool CommandHeld() { return IsKeyDown(kCommandKeyCode); }

// Until the mouse moves or the button comes up; false once it is up.
bool WaitForMove(Point* mouse) {
    // Movement is measured from the position passed in. A drag loop hands over the point it has
    // just dealt with, so it does its work once per new position and not while the mouse rests.
    const Point from = *mouse;
    for (;;) {
        if (!PollMouseLocal(mouse)) return false;
        if (!SamePoint(*mouse, from)) return true;
    }
}

// A rest that cannot be picked up: the bar-filling rests, and every rest of a drum staff.
bool IsFixedRest(PorteeHandle staff, const NoteEvent* e) {
    // A failed lookup counts as fixed, so callers that test this before a drag, an erase or the
    // properties dialog leave a missing event alone.
    if (!e) return true;
    if (e->pitch == kFillerRestPitch) return true;
    return e->pitch < 0 && (**staff).kind == kPorteeDrum;
}

bool IsRestEvent(const NoteEvent* e) { return e && e->pitch < 0; }

// Deletes event n alone: selected bits left on the staff (they are kept in score files) must not
// take other events with it.
bool DeleteOnlyEvent(PorteeHandle staff, int16_t n) {
    // DeleteSelectedNotes works on the selected bits, so the staff is first reduced to one
    // selected event. With events 3 and 7 still selected and n = 5, both lose their bit, 5 gets
    // it, and 5 alone goes. The previous selection of the staff is not put back.
    const int32_t count = GetEventCount(staff);
    if (n < 0 || n >= count) return false;
    for (int32_t i = 0; i < count; i++) DeselectNoteEvent(staff, static_cast<int16_t>(i));
    SelectNoteEvent(staff, n);
    NoteEvent* e = GetNoteEvent(staff, n);
    // If the bit did not take on event n, the deletion is not attempted and the caller gets false.
    if (!e || !(e->flags & kEventSelected)) return false;
    return DeleteSelectedNotes(staff) >= 0;
}

// The x where the measure after the last used one begins, less 1: the whole score's range.
int32_t WholeScoreEndX(Document* doc) {
    PartHandle part = doc->currentPart;
    // Measures count from 0, so the number of used measures is also the index of the one after the
    // last: with 8 used, m = 8. An empty score is treated as one measure, which keeps the range
    // from collapsing. The header width is subtracted to get back from the measure's music to its
    // bar line.
    const int32_t m = std::max<int32_t>((**part).usedMeasures, 1);
    return WindowXToPartX(doc, MeasureToWindowX(doc, m) - GetMeasureHeaderWidth(part, m)) - 1;
}

void SelectWholeScore(Document* doc) {
    PartHandle part = doc->currentPart;
    (**part).measureSelection = 0;
    // For a part without staves, staffCount - 1 would be -1; the last staff is held at 0.
    SelectMeasureRange(doc, 0, 0, WholeScoreEndX(doc), std::max<int16_t>(0, static_cast<int16_t>((**part).staffCount - 1)));
    DrawSelection(doc);
}

// The measure under x on staff i, from its bar line to the next one.
void SelectMeasureAt(Document* doc, int16_t i, Point p) {
    PartHandle part = doc->currentPart;
    const int32_t m = WindowXToMeasure(doc, p.h);
    const int32_t left = MeasureToWindowX(doc, m) - GetMeasureHeaderWidth(part, m);
    // Ends one pixel before the next bar line, so the range does not touch the following measure:
    // with bar lines at 300 and 400 it runs from 300 to 399.
    const int32_t right = MeasureToWindowX(doc, m + 1) - GetMeasureHeaderWidth(part, m + 1) - 1;
    (**part).measureSelection = 0;
    SelectMeasureRange(doc, WindowXToPartX(doc, left), i, WindowXToPartX(doc, right), i);
}

// The tests run from the most specific gesture to the least: a repeated click toggles the staff's
// playing, Command moves the staff, a press on a bottom edge changes the spacing, and what remains
// goes to the header click. With header icons on, a repeated click skips the toggle and is treated
// like a single one, so quick clicks on the icons still count.
void HeaderStripClick(Document* doc, int16_t i, Point p, int16_t clicks) {
    PorteeHandle staff = StaffAt(doc->currentPart, i);
    if (!staff) return;
    if (clicks != 0 && !gPreferences.headerIcons) {
        (**staff).playOn = !(**staff).playOn;
        (**staff).sounding = (**staff).playOn;
        InvalPortee(doc, staff);
        return;
    }
    if (CommandHeld()) {
        MovePorteeDrag(doc, i, p);
        return;
    }
    // Tested before the header click, because a press on the edge also lies in the strip and would
    // otherwise be taken by it.
    const int16_t edge = FindPorteeBottomEdge(doc, p.v);
    if (edge >= 0) {
        SpacingDrag(doc, edge, p);
        return;
    }
    // Without icons a short click does nothing: WaitLongPress gives false when the button comes up
    // early. With icons the click is passed on at once and the wait is skipped.
    if (gPreferences.headerIcons || WaitLongPress()) DoStaffHeaderClick(WindowOf(doc), p, i, false);
}

void NameColumnAreaClick(Document* doc, int16_t i, Point p, int16_t clicks) {
    // Command also selects the eraser in ChooseTool, so it has to be caught before the tool is
    // read. Otherwise a Command-drag of the name would ask to delete the staff.
    if (CommandHeld()) {
        MovePorteeDrag(doc, i, p);
        return;
    }
    const EditTool tool = GetCurrentTool(doc);
    if (tool == kToolEraser) {
        if (!AlertYesNo(GetStrText(kDeleteStaffQuestion), 0)) return;
        EraseGhostNote(doc);
        // The copy for undo is taken after the user has agreed and before the staff goes; a No
        // leaves the score and its undo state as they were.
        PreserveDocument(doc, kPartStaves, kUndoDeleteStaff);
        SetDocumentModified(doc);
        DeletePortee(doc->currentPart, i);
        RelayoutAndRedrawWindow(doc);
        return;
    }
    if (clicks != 0) {
        SelectWholeScore(doc);
        return;
    }
    if (tool == kToolKeyTime) {
        // The part's initial key and time belong to the Score menu's command.
        return;
    }
    NameColumnClick(doc, p, clicks);
}

NoteToolSettings EntrySettings(int16_t accidental, uint8_t velocity, int8_t stem, uint8_t colour) {
    // The braces zero the whole structure, so settings not passed in here reach InsertNoteFromTool
    // as zero.
    NoteToolSettings s{};
    s.accidental = accidental;
    s.velocity = velocity;
    s.stem = stem;
    s.colour = colour;
    return s;
}

void SoundEnteredNote(PartHandle part, PorteeHandle staff, const NoteEvent* e) {
    // Rests have a negative pitch and stay silent, as does a null event, so callers need not test
    // for either.
    if (gPreferences.playEnteredNotes && e && e->pitch >= 0) StartHeldNote(part, StaffIndexOf(part, staff), e);
}

}  // namespace

// --- Dispatch ---

bool DoWindowClick(WindowPtr window, const EventRecord* event, int16_t* out, int16_t clicks) {
    // Cleared first, so the caller reads 0 on the paths where no item was hit. The result says
    // that the click was dealt with, not that an item was found: it is false just for a null
    // window or event.
    if (out) *out = 0;
    if (!window || !event) return false;
    // A score window that is not in front is activated first, and the same click then goes on to
    // its items. Floating windows are left out, so clicking a palette does not take activation
    // from the score it acts on.
    if (window != FrontNonFloatingWindow() && !IsFloatingWindow(window))
        ActivateScoreWindow(FrontNonFloatingWindow(), window);
    int16_t item = 0;
    if (!TrackDialogClick(reinterpret_cast<DialogPtr>(window), event, &item) || item <= 0) return true;
    if (out) *out = item;
    if (IsFloatingWindow(window)) ClickFloatingWindow(window, item, clicks != 0);
    else if (IsScoreWindow(window)) DoScoreWindowClick(window, item, event->where, clicks);
    return true;
}

void DoScoreWindowClick(WindowPtr window, int16_t item, Point where, int16_t clicks) {
    Document* doc = ScoreDocumentOfWindow(window);
    if (!doc) return;
    // The port has to be set before GlobalToLocal, which converts into the coordinates of the
    // current port. Everything below takes window coordinates.
    PortScope port(WindowOf(doc));
    GlobalToLocal(&where);
    // Scrolling moves the ghost's pixels and every edit changes what lies under it.
    EraseGhostNote(doc);
    switch (item) {
        case 1:
            DoContentClick(doc, where, clicks);
            break;
        case 2:
        case 3:
            TrackScrollBarClick(window);
            break;
        case 4:
            GrowScoreWindow(window);
            break;
        default:
            break;
    }
}

// Sends a point to its area by where it lies: outside the staves to the ruler or the tool, inside
// them by distance from the left edge. With viewRect.left 0, a strip of 20 and a leftMargin of
// 100, x = 19 is the header strip, 20 to 99 the name column, and 100 onwards the music. The strip
// must be tested first, since its points also satisfy the name column's test.
void DoContentClick(Document* doc, Point p, int16_t clicks) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    const int16_t strip = GetHeaderStripWidth();
    const int16_t i = FindPorteeIndexAtPoint(doc, p);
    if (i < 0) {
        // Asked before the ruler, so that a point belonging to both opens the popup and does not
        // start a measure selection.
        if (IsInRulerPopup(doc, p)) {
            RulerPopup(doc, p);
            return;
        }
        if (IsInRuler(doc, p)) {
            if (IsOnMeasureEdge(doc, p)) MeasureWidthDrag(doc, p, clicks);
            else MeasureSelectionClick(doc, p, clicks);
            return;
        }
        // The index -1 tells DoToolClick that no staff is under the point. Objects, text and the
        // eraser still work there; the tools that need a staff stop.
        DoToolClick(doc, -1, p, clicks);
        return;
    }
    if (p.h - doc->viewRect.left < strip) {
        HeaderStripClick(doc, i, p, clicks);
        return;
    }
    if (p.h < doc->viewRect.left + (**part).leftMargin) {
        NameColumnAreaClick(doc, i, p, clicks);
        return;
    }
    DoToolClick(doc, i, p, clicks);
}

namespace {

bool EraseTextAt(Document* doc, Point p) {
    PorteeHandle staff = nullptr;
    const int16_t n = FindTextAt(doc, p, &staff, nullptr);
    if (n < 0) return false;
    PreservePortee(doc, staff, kUndoEraseText);
    // The area is invalidated while index n still names the object. After the deletion, n could
    // stand for another text or for none.
    InvalTextObject(doc, staff, n);
    DeleteTextObject(staff, n);
    SetDocumentModified(doc);
    return true;
}

// The object tools: a click of the tool, or of the selection tool on one of its objects, goes to
// the object's click; the eraser deletes the object.
struct ObjectTool {
    EditTool tool;
    // A negative result means nothing was hit. EraseAtPoint passes null for corner, so a new
    // entry's function has to accept that.
    int16_t (*find)(const Document* doc, Point point, PorteeHandle* staff, bool* corner);
    void (*select)(PorteeHandle staff, int16_t n, bool on);
    bool (*click)(Document* doc, int16_t i, Point point, bool edit);
    void (*inval)(Document* doc, PorteeHandle staff, int16_t n);
    bool (*remove)(PorteeHandle staff, int16_t n);
};
// DoToolClick and EraseAtPoint both walk this table from the top, so where a graphic object and a
// diagram overlap, the graphic object gets the click.
constexpr ObjectTool kObjectTools[] = {
    {kToolGraphic, FindLiaisonAt, SetEtatSelectLiaison, ClickLiaison, InvalLiaison, DeleteLiaison},
    {kToolDiagram, FindDiagrammeAtPoint, SetEtatSelectDiagramme, ClickDiagramme, InvalDiagramme, DeleteDiagramme},
};

}  // namespace

// Tries the object tools first, then the eraser and text, which work without a staff, and then the
// tools that need one. The tool is read once into t, because GetCurrentTool looks at the live
// keyboard and a key released halfway could otherwise split one click between two tools.
void DoToolClick(Document* doc, int16_t i, Point p, int16_t clicks) {
    if (!doc || !doc->currentPart) return;
    const EditTool t = GetCurrentTool(doc);
    if (t == kToolNone) return;
    // Graphic objects are tested first, then chord diagrams.
    for (const ObjectTool& tool : kObjectTools) {
        if (t != tool.tool && t != kToolSelection) continue;
        PorteeHandle hit = nullptr;
        bool corner = false;
        const int16_t object = tool.find(doc, p, &hit, &corner);
        // The selection tool moves on to the next entry when it hits nothing. An object tool goes
        // ahead even on an empty spot, so its click function must cope with there being no object.
        if (t != tool.tool && object < 0) continue;
        if (!IsShiftDown()) {
            // The hit object stays selected through the clearing.
            ClearSelection(doc);
            if (object >= 0) tool.select(hit, object, true);
        }
        SetSelectionMode(doc, 0);
        tool.click(doc, i, p, clicks > 0);
        DrawSelection(doc);
        return;
    }
    if (t == kToolEraser) {
        // Text is tried first; EraseAtPoint takes over when there is none and goes through
        // objects, repeat marks, notes and signature changes.
        if (!EraseTextAt(doc, p)) EraseAtPoint(doc, p);
        return;
    }
    if (t == kToolText) {
        ClickText(doc, i, p, clicks > 0);
        return;
    }
    if (i < 0) return;
    if (t == kToolKeyTime) {
        if (DoKeyTimeChange(doc, p)) SetDocumentModified(doc);
        return;
    }
    PartHandle part = doc->currentPart;
    // A repeated click edits what it hits: a repeat mark, then a note. On anything else it
    // selects, one repeat taking the measure and further ones the whole staff.
    if (clicks > 0 && t == kToolSelection) {
        PorteeHandle staff = StaffAt(part, i);
        if (IsRepeatMarkAtPoint(doc, staff, p)) {
            if (EditRepeatMarksAt(doc, WindowXToTime(doc, p.h))) {
                SetDocumentModified(doc);
                RelayoutAndRedrawMusic(doc);
            }
            return;
        }
        PorteeHandle hit = nullptr;
        const int16_t n = FindNoteAtPoint(doc, p, true, &hit);
        // Fixed rests are passed over here, so a double click on a bar-filling rest selects its
        // measure instead of opening note properties.
        if (n >= 0 && hit && !IsFixedRest(hit, GetNoteEvent(hit, n))) {
            NotePropertiesClick(doc, hit, n);
            return;
        }
        if (clicks == 1) SelectMeasureAt(doc, i, p);
        else SelectWholeStaff(part, i);
        ApplyPlayMode(part);
        DrawSelection(doc);
        return;
    }
    // The first click of a double click has already done its work with a count of 0. Stopping the
    // repeats here keeps the second one from entering another note.
    if (clicks > 0) return;
    PorteeHandle staff = StaffAt(part, i);
    switch (t) {
        case kToolNoteEntry:
            if (staff && (**staff).velocityMode) VelocityDrag(doc, p);
            else InsertNoteAtMouse(doc, p);
            break;
        case kToolSelection:
            SelectionClick(doc, p);
            break;
        case kToolListen:
            ListenClick(doc, p);
            break;
        default:
            break;
    }
}

// Settles the tool by priority: Command beats Option, and both beat the insertion flags and the
// mode, so Command and Option together give the eraser. It takes all state as arguments, which
// lets it be used without a keyboard or a playing score; GetCurrentTool supplies the live values.
EditTool ChooseTool(bool command, bool option, int16_t mode, uint8_t insertionFlags, bool playing) {
    if (command) return kToolEraser;
    if (option) return kToolSelection;
    // The insertion flags count just in note entry mode. If several are set the first test wins,
    // so text goes before diagram, graphic and key or time.
    if (mode == kToolNoteEntry) {
        if (insertionFlags & kInsertText) return kToolText;
        if (insertionFlags & kInsertDiagram) return kToolDiagram;
        if (insertionFlags & kInsertGraphic) return kToolGraphic;
        if (insertionFlags & kInsertKeyTime) return kToolKeyTime;
    }
    if (mode == kToolListen && playing) return kToolNone;
    // A mode outside the enumeration becomes no tool, so the cast below cannot yield an undefined
    // one.
    if (mode < kToolNone || mode > kToolGraphic) return kToolNone;
    return static_cast<EditTool>(mode);
}

// The document plays no part in the choice. Two calls during one click can differ if a modifier
// key changes between them.
EditTool GetCurrentTool(Document*) {
    return ChooseTool(IsKeyDown(kCommandKeyCode), IsKeyDown(kOptionKeyCode), GetToolMode(), GetInsertionFlags(),
                      GetPlayState() != 0);
}

// A tuplet takes precedence over the dot. For a value of 96, a divisor of 3 gives 96 * 2 / 3 = 64,
// and a dot without a tuplet gives 96 + 48 = 144. Division truncates, so a divisor of 5 gives 38.
// The sums are done in 32 bits and clamped, so long values do not wrap.
int16_t EffectiveDuration(int16_t value, bool dot, int16_t tupletDivisor) {
    if (tupletDivisor > 0) return Clamp16(int32_t{value} * 2 / tupletDivisor);
    if (dot) return Clamp16(int32_t{value} + value / 2);
    return value;
}

int16_t GetEffectiveDuration(Document*) { return EffectiveDuration(GetToolDuration(), GetDotFlag(), GetTupletDivisor()); }

// --- Note entry ---

void InsertNoteAtMouse(Document* doc, Point p) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    EraseGhostNote(doc);
    // A chosen repeat mark symbol takes over the tool: the click adds the mark and returns before
    // note entry begins.
    if (const int16_t symbol = GetRepeatMarkSymbol()) {
        PreserveDocument(doc, kPartRepeatMarks, kUndoAddRepeatMark);
        if (AddRepeatMark(part, symbol, WindowXToTime(doc, p.h))) {
            RelinkRepeatMarksQuiet(part);
            SetDocumentModified(doc);
            RelayoutAndRedrawMusic(doc);
        }
        UpdateFloatingWindows();
        return;
    }
    PorteeHandle staff = nullptr;
    // A note under the point decides the staff, and the staff area at the point is used when there
    // is none. A click on a note that reaches out of its own staff's area therefore stays with
    // that staff.
    if (FindNoteAtPoint(doc, p, true, &staff) < 0 || !staff) staff = FindPorteeAtPoint(doc, p);
    if (!staff) return;
    PreservePortee(doc, staff, kUndoInsertNote);
    // Playback is held from here until after the insertion. The two calls must stay paired, so a
    // return added in between would leave playback suspended.
    SuspendPlayback(part);
    const int16_t accidental = GetNoteAccidental();
    // A scratch event that is not stored: yToNote fills in the pitch for the point so that the
    // note can sound before the insertion. The result -2 means the point gives no note, and
    // nothing sounds.
    NoteEvent heard{};
    InitNoteEvent(&heard, 0, static_cast<uint16_t>(GetEffectiveDuration(doc)));
    if ((**staff).kindProcs.yToNote && (**staff).kindProcs.yToNote(staff, p, accidental, &heard) != -2)
        SoundEnteredNote(part, staff, &heard);
    const NoteToolSettings settings = EntrySettings(accidental, kEntryVelocity, -1, 0);
    const int16_t n = InsertNoteFromTool(doc, staff, p, static_cast<uint16_t>(GetEffectiveDuration(doc)), &settings);
    if (n >= 0) ErasePreviewAndInvalPortee(doc, staff);
    ResumePlayback(part);
    if (n < 0) ShowRefusalIcon(doc, p);
    UpdateVScrollRange(doc);
    UpdateFloatingWindows();
}

void ShowRefusalIcon(Document* doc, Point p) {
    if (!doc || !doc->currentPart) return;
    PorteeHandle staff = FindPorteeAtPoint(doc, p);
    if (!staff) return;
    PartHandle part = doc->currentPart;
    // The icon sits at the staff's top with its right side on the next bar line: for a bar line at
    // x = 400 it covers 368 to 400.
    const int32_t m = WindowXToMeasure(doc, p.h) + 1;
    const int16_t right = Clamp16(MeasureToWindowX(doc, m) - GetMeasureHeaderWidth(part, m));
    const int16_t top = (**staff).area.top;
    const Rect box = {top, Clamp16(right - kRefusalSize), Clamp16(top + kRefusalSize), right};
    PortScope port(WindowOf(doc));
    OrvoPlotCIconId(kRefusalIcon, &box);
    // The icon is painted straight into the window. Invalidating its box makes the next update
    // redraw the score there, which is how the icon goes away again.
    InvalWindowRect(WindowOf(doc), &box);
}

// --- Velocities ---

int16_t VelocityAtY(int16_t top, int16_t bottom, int16_t y) {
    // A band without height has no scale to read: everything on it is as loud as can be.
    if (bottom <= top) return 127;
    // Divides the band into 128 steps, 0.0078125 being 1/128. With top 100 and bottom 164 the
    // factor is 0.5: y = 132 gives 32 / 0.5 = 64, and y = 164 gives 0. At the very top the result
    // is 128, which the limit below brings down to 127.
    const float factor = static_cast<float>(bottom - top) * 0.0078125f;
    const float v = static_cast<float>(bottom - y) / factor;
    if (!(v > 0.0f)) return 0;
    if (v >= 127.0f) return 127;
    return static_cast<int16_t>(v);
}

// Each pass sets the velocity of the chord nearest to the mouse, so sweeping sideways draws a
// curve over many notes. The staff is preserved once before the loop, which makes the whole sweep
// a single undo step.
void VelocityDrag(Document* doc, Point p) {
    if (!doc || !doc->currentPart) return;
    PorteeHandle staff = FindPorteeAtPoint(doc, p);
    if (!staff) return;
    EraseGhostNote(doc);
    PortScope port(WindowOf(doc));
    PreservePortee(doc, staff, kUndoVelocities);
    SetDocumentModified(doc);
    Point mouse = p;
    for (bool down = true; down;) {
        // Scrolling comes first, because the staff's top and bottom and the time under the mouse
        // depend on the scroll position.
        AutoScrollAtEdge(doc, mouse, true, true);
        const int16_t top = (**staff).area.top, bottom = (**staff).area.bottom;
        const int32_t count = GetEventCount(staff);
        int32_t i = FindNoteNear(staff, WindowXToTime(doc, mouse.h), 0);
        // The chord link on an event ties it to the next one, so the walk goes back to the first
        // event of a chord and also steps off rests. With links on events 4 and 5, starting at 6
        // leads to 5, then 4, and stops there because 3 has no link.
        while (i > 0 && i < count &&
               ((GetNoteEvent(staff, i - 1)->flags & kEventChordLink) || IsRestEvent(GetNoteEvent(staff, i))))
            i--;
        // Event 0 may itself be a rest with nothing before it; the search then goes forward. In a
        // staff of rests alone i reaches count, and this pass changes nothing.
        if (i == 0)
            while (i < count && IsRestEvent(GetNoteEvent(staff, i))) i++;
        if (i >= 0 && i < count) {
            const uint8_t v = static_cast<uint8_t>(VelocityAtY(top, bottom, mouse.v));
            int32_t j = i;
            for (; j < count; j++) {
                NoteEvent* e = GetNoteEvent(staff, j);
                e->velocity = v;
                // The first event without the link is the last of its chord; it has received its
                // velocity before the loop ends.
                if (!(e->flags & kEventChordLink)) break;
            }
            int32_t before = i - 1;
            while (before > 0 && IsRestEvent(GetNoteEvent(staff, before))) before--;
            // When the chord ends the staff, j + 1 would lie past the last event, so it is held at
            // count - 1.
            int32_t after = std::min<int32_t>(j + 1, count - 1);
            while (after < count - 1 && IsRestEvent(GetNoteEvent(staff, after))) after++;
            const int32_t left = before >= 0 ? NoteToWindowX(doc, staff, static_cast<int16_t>(before))
                                             : NoteToWindowX(doc, staff, static_cast<int16_t>(i));
            const int32_t right = NoteToWindowX(doc, staff, static_cast<int16_t>(after)) + 1;
            // The band spans from the sounding event before the chord to the one after it. It is
            // made at least one pixel wide, since an empty rectangle would invalidate nothing.
            const Rect changed = {top, Clamp16(left), bottom, Clamp16(std::max(right, left + 1))};
            InvalWindowRect(WindowOf(doc), &changed);
        }
        down = WaitForMove(&mouse);
    }
    InvalPortee(doc, staff);
}

// --- Selection ---

void SelectionClick(Document* doc, Point p) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    PortScope port(WindowOf(doc));
    // Waits to tell a click from a drag of an object. If the button is still down at the end,
    // MoveObjectAtPoint gets the original point p, so movement during the wait does not change
    // what is picked up. When the button came up early or nothing movable is there, the selection
    // code below runs.
    const int32_t until = TickCount() + kSelectionHoldTicks;
    Point mouse = p;
    bool down = true;
    while (down && TickCount() < until) down = PollMouseLocal(&mouse);
    if (down && MoveObjectAtPoint(doc, p)) return;
    (**part).measureSelection = 0;
    const int32_t x = WindowXToPartX(doc, p.h);
    const int16_t s = std::max<int16_t>(FindPorteeIndexAtPoint(doc, p), 0);
    if (ShiftHeld()) {
        SelectionRange r = (**part).selection;
        // Without a range selection to extend, Shift starts a new one, one pixel wide, at the
        // click.
        if ((**part).selectionMode != 1) r = SelectionRange{x, x + 1, s, s};
        // A point before the range moves its start, and one inside or after it moves its end. From
        // 100 to 200, a click at 50 gives 50 to 200, and a click at 150 gives 100 to 150. Staves
        // follow the same rule.
        if (x < r.startX) r.startX = x;
        else r.endX = x;
        if (s < r.firstStaff) r.firstStaff = s;
        else r.lastStaff = s;
        SelectMeasureRange(doc, r.startX, r.firstStaff, r.endX, r.lastStaff);
    } else {
        SelectMeasureRange(doc, x, s, x, s);
        const int16_t last = static_cast<int16_t>((**part).staffCount - 1);
        // The start stays at the press while the end follows the mouse, so during the loop the
        // range may run backwards. It is put in order after the release. Positions are kept in
        // part coordinates, so scrolling during the drag does not shift the starting point.
        while (down) {
            down = WaitForMove(&mouse);
            AutoScrollAtEdge(doc, mouse, true, true);
            SelectionRange r = (**part).selection;
            r.endX = WindowXToPartX(doc, mouse.h);
            int16_t under = FindPorteeIndexAtPoint(doc, mouse);
            // Below the last staff no index is found, and the last one is used, so dragging off
            // the bottom still takes in all staves down to it.
            if (under < 0 && last >= 0 && mouse.v >= (**StaffAt(part, last)).area.top) under = last;
            if (under >= 0) r.lastStaff = under;
            (**part).selection = r;
            ShowSelection(doc);
            UpdateFloatingWindows();
        }
        SelectionRange r = (**part).selection;
        if (r.endX < r.startX) std::swap(r.startX, r.endX);
        if (r.lastStaff < r.firstStaff) std::swap(r.firstStaff, r.lastStaff);
        // A click without movement leaves both ends equal; the range is widened to one pixel so
        // that it is not empty.
        if (r.endX == r.startX) r.endX = r.startX + 1;
        (**part).selection = r;
    }
    ApplyPlayMode(part);
    ShowSelection(doc);
}

// Repeat marks are looked for before notes. False means that nothing here can be dragged, fixed
// rests included, and SelectionClick then goes on to select a range.
bool MoveObjectAtPoint(Document* doc, Point p) {
    if (!doc || !doc->currentPart) return false;
    PorteeHandle staff = FindPorteeAtPoint(doc, p);
    if (!staff) return false;
    const int16_t mark = FindRepeatMarkAtPoint(doc, staff, p);
    if (mark >= 0) {
        RepeatMarkDrag(doc, staff, mark, p);
        return true;
    }
    PorteeHandle hit = nullptr;
    const int16_t n = FindNoteAtPoint(doc, p, true, &hit);
    if (n < 0 || !hit || IsFixedRest(hit, GetNoteEvent(hit, n))) return false;
    NoteDrag(doc, hit, n, p);
    return true;
}

// --- Note drags ---

namespace {

// Where the dragged note lands: its staff, or another one on the side the drop went.
PorteeHandle DropStaff(Document* doc, PorteeHandle source, Point start, Point drop) {
    const Rect& area = (**source).area;
    if (PtInRect(drop, &area)) return source;
    PartHandle part = doc->currentPart;
    const int16_t from = StaffIndexOf(part, source);
    const int16_t to = FindPorteeIndexAtPoint(doc, drop);
    if (to < 0) return nullptr;
    // Staff indices grow downwards, so a drop below the starting point must not lead to an earlier
    // staff, nor one above it to a later staff. Null makes NoteDrag give up before anything is
    // changed.
    if (drop.v > start.v && to < from) return nullptr;
    if (drop.v < start.v && to > from) return nullptr;
    return StaffAt(part, to);
}

// The same staff: a pitch change in place, else a move in time (put back where it was when the new
// place refuses it).
void MoveNoteInStaff(Document* doc, PorteeHandle staff, int16_t n, const NoteEvent& note, Point drop, bool drum) {
    PartHandle part = doc->currentPart;
    NoteEvent moved = note;
    const int32_t b = NoteIndexToTime(staff, n);
    const bool sameMeasure = TimeToMeasure(part, b) == WindowXToMeasure(doc, drop.h);
    // Drum notes, and moves within a measure in fill-rest mode, are handled on the events
    // directly. Other moves enter a copy through the note tool and delete the original afterwards.
    if (drum || (sameMeasure && gPreferences.fillRestMode)) {
        if ((**staff).kindProcs.yToNote &&
            (**staff).kindProcs.yToNote(staff, drop, (note.flags & kEventAccidentalMask) >> kEventAccidentalShift,
                                        &moved) == -2)
            return;
        int32_t t = PointToNoteTime(doc, staff, drop);
        if (t < kNoTime) return;
        // A drop within the note's own time span changes its pitch alone. For a note at 96 lasting
        // 48, that is t from 96 to 143.
        if (t >= b && t < b + note.duration) {
            if (NoteEvent* e = GetNoteEvent(staff, n)) e->pitch = moved.pitch;
            RefreshAccompaniment(part);
        } else {
            if (!DeleteOnlyEvent(staff, n)) return;
            // The note has just been removed from in front of the later target, so its length is
            // taken off: a note at 0 lasting 96 and dropped at 192 is inserted at 96. Chord-linked
            // events and drum notes keep t unchanged.
            if (t > b && !(note.flags & kEventChordLink) && !drum) t -= note.duration;
            if (!PlaceMovedNote(staff, &moved, t, &note, b)) ReportInternalError("windowclick", 1);
        }
        SoundEnteredNote(part, staff, &moved);
        return;
    }
    // The selected bit marks the original. Inserting the copy can shift the indices, so n may no
    // longer be right afterwards, but the bit still finds the event to delete.
    const int32_t count = GetEventCount(staff);
    for (int32_t i = 0; i < count; i++) DeselectNoteEvent(staff, static_cast<int16_t>(i));
    SelectNoteEvent(staff, n);
    SuspendPlayback(part);
    const NoteToolSettings settings =
        EntrySettings(note.pitch < 0 ? kAccidentalRestEntry : (note.flags & kEventAccidentalMask) >> kEventAccidentalShift,
                      note.velocity, (note.flags & kEventStemDown) ? 1 : 0, note.colour);
    if (InsertNoteFromTool(doc, staff, drop, note.duration, &settings) < 0) {
        // The insertion was refused, so the original stays where it was and must not be left
        // selected.
        for (int32_t i = 0; i < GetEventCount(staff); i++) DeselectNoteEvent(staff, static_cast<int16_t>(i));
        ShowRefusalIcon(doc, drop);
    } else {
        DeleteSelectedNotes(staff);
    }
    ResumePlayback(part);
}

}  // namespace

// Tries the new place, then the original note at its old time, then a merge there. True therefore
// means that the music is kept, not that the move succeeded.
bool PlaceMovedNote(PorteeHandle staff, const NoteEvent* moved, int32_t t, const NoteEvent* original, int32_t b) {
    if (!staff || !moved || !original) return false;
    // The copy may carry a link to a neighbour it no longer has, and a selected bit that a later
    // DeleteSelectedNotes would act on. Both are removed before the insertion.
    constexpr uint8_t kCleared = static_cast<uint8_t>(~(kEventChordLink | kEventSelected));
    NoteEvent ev = *moved;
    ev.flags &= kCleared;
    if (InsertNoteEvent(staff, &ev, t) >= 0) return true;
    ev = *original;
    ev.flags &= kCleared;
    if (InsertNoteEvent(staff, &ev, b) >= 0) return true;
    // Its old place refuses it too (the rests it gave back were taken meanwhile): it is merged
    // there rather than lost. A rest cannot be merged, and losing a rest loses no music.
    return ev.pitch < 0 || MergeNoteAtTime(staff, &ev, b) >= 0;
}

void NoteDrag(Document* doc, PorteeHandle staff, int16_t n, Point p) {
    if (!doc || !doc->currentPart || !staff) return;
    const NoteEvent* source = GetNoteEvent(staff, n);
    if (!source) return;
    PartHandle part = doc->currentPart;
    // A copy, because the edits below delete and insert events in the staff and source points at
    // one of them.
    NoteEvent note = *source;
    const bool drum = (**staff).kind == kPorteeDrum;
    // A drum note takes the duration currently set in the tools; other notes keep their own.
    const uint16_t duration = drum ? static_cast<uint16_t>(GetEffectiveDuration(doc)) : note.duration;
    const int16_t accidental =
        note.pitch < 0 ? kAccidentalRestEntry : (note.flags & kEventAccidentalMask) >> kEventAccidentalShift;
    const int16_t stem = (note.flags & kEventStemDown) ? 1 : 0;
    PortScope port(WindowOf(doc));
    const Point head = {GetNoteY(staff, n), Clamp16(NoteToWindowX(doc, staff, n))};
    // Keeps the grip on the note, so the head does not jump to the mouse. With the head at x = 200
    // and the press at 204, dh is -4, and a release at 300 drops the note at 296.
    const int16_t dh = Clamp16(head.h - p.h), dv = Clamp16(head.v - p.v);
    Rect music;
    GetMusicRect(doc, &music);
    SetToolCursor(kCursorMove);
    Point mouse = p, drop = p;
    for (bool down = true; down;) {
        drop = Point{Clamp16(mouse.v + dv), Clamp16(mouse.h + dh)};
        if (!PtInRect(mouse, &music)) {
            EraseGhostNote(doc);
            AutoScrollAtEdge(doc, mouse, true, true);
        } else {
            DrawGhostNote(doc, drop, 0, static_cast<int16_t>(duration), accidental, stem);
        }
        down = WaitForMove(&mouse);
    }
    // Worked out again because the last wait can still update the mouse after the loop body last
    // ran.
    drop = Point{Clamp16(mouse.v + dv), Clamp16(mouse.h + dh)};
    EraseGhostNote(doc);
    PorteeHandle target = DropStaff(doc, staff, p, drop);
    if (!target) return;
    note.duration = duration;
    if (target == staff) {
        PreservePortee(doc, staff, kUndoMoveNote);
        MoveNoteInStaff(doc, staff, n, note, drop, drum);
        ErasePreviewAndInvalPortee(doc, staff);
    } else {
        // Two staves change here, so the undo copy covers the staves of the part, where a move
        // within one staff needs just that staff.
        PreserveDocument(doc, kPartStaves, kUndoMoveNote);
        SuspendPlayback(part);
        const NoteToolSettings settings = EntrySettings(accidental, note.velocity, static_cast<int8_t>(stem), note.colour);
        if (InsertNoteFromTool(doc, target, drop, note.duration, &settings) < 0) {
            ShowRefusalIcon(doc, drop);
            InvalMusicArea(doc);
        } else {
            // Deleted after the copy has found its place, so a refusal costs no music. The index n
            // is still good, since the insertion went into another staff.
            DeleteOnlyEvent(staff, n);
            InvalPortee(doc, staff);
            InvalPortee(doc, target);
        }
        ResumePlayback(part);
    }
    SetDocumentModified(doc);
    UpdateMeasureCount(part, false);
    InitCursor();
}

void RepeatMarkDrag(Document* doc, PorteeHandle staff, int16_t mark, Point p) {
    if (!doc || !doc->currentPart || !staff) return;
    PartHandle part = doc->currentPart;
    Rect glyph;
    if (!GetRepeatMarkRect(doc, staff, mark, &glyph)) return;
    Handle marks = (**part).repeatMarks;
    // The count and the size of the block are both checked before the record is read, so a count
    // larger than the stored data cannot lead past its end.
    if (!marks || mark < 0 || mark >= (**part).repeatCount ||
        GetHandleSize(marks) < static_cast<Size>((mark + 1) * sizeof(RepeatMark)))
        return;
    PortScope port(WindowOf(doc));
    DimRect(&glyph);
    PreserveDocument(doc, kPartRepeatMarks, kUndoMoveRepeatMark);
    const int16_t type = reinterpret_cast<RepeatMark*>(*marks)[mark].type;
    // Only the horizontal grip is kept; the ghost stays at the glyph's own height, because a mark
    // can move from measure to measure but not up or down.
    const int16_t dh = Clamp16(glyph.left - p.h);
    Rect music;
    GetMusicRect(doc, &music);
    Point mouse = p;
    for (bool down = true; down;) {
        if (!PtInRect(mouse, &music)) {
            EraseGhostNote(doc);
            AutoScrollAtEdge(doc, mouse, true, true);
        } else {
            DrawGhostNote(doc, Point{glyph.top, Clamp16(mouse.h + dh)}, type, 96, 0, -1);
        }
        down = WaitForMove(&mouse);
    }
    EraseGhostNote(doc);
    // Half a measure is added or subtracted so that the nearest bar line wins. With a measure from
    // 300 to 400 and the mark at 360, adding 50 gives 410, the next measure. For types with a
    // non-zero position 50 is subtracted, and 310 gives this measure, the one before that same bar
    // line.
    const int32_t half = TicksToPixels(part, (**part).measureLength / 2);
    const int32_t x = mouse.h + dh + (GetRepeatMarkPosition(type) ? -half : half);
    const int32_t m = WindowXToMeasure(doc, x);
    // Fetched and checked again, since the part was preserved and the window scrolled and redrawn
    // since the first look.
    marks = (**part).repeatMarks;
    if (marks && mark < (**part).repeatCount && GetHandleSize(marks) >= static_cast<Size>((mark + 1) * sizeof(RepeatMark)))
        reinterpret_cast<RepeatMark*>(*marks)[mark].measure = static_cast<int16_t>(std::clamp<int32_t>(m, 0, INT16_MAX));
    RelinkRepeatMarksQuiet(part);
    SetDocumentModified(doc);
    RelayoutAndRedrawMusic(doc);
}

// --- Listening ---

namespace {

// A chord diagram under p sounds its dictionary entry with its staff's instrument; false when there
// is none.
bool ListenToDiagram(Document* doc, Point p) {
    PorteeHandle staff = nullptr;
    bool corner = false;
    const int16_t n = FindDiagrammeAtPoint(doc, p, &staff, &corner);
    const ChordDiagram* diagram = staff ? RecordAt<ChordDiagram>((**staff).diagrams, (**staff).diagramCount, n) : nullptr;
    if (!diagram) return false;
    const int16_t entry = diagram->dictionaryIndex;
    SetToolCursor(kCursorListening);
    PreviewChordDiagram(doc->currentPart, (**staff).instrument, entry);
    SetToolCursor(kCursorListen);
    return true;
}

// A chord name of a shown staff's chord-name line under p sounds with the staff's instrument, its
// name inverted meanwhile; false when there is none.
bool ListenToChordName(Document* doc, Point p) {
    PartHandle part = doc->currentPart;
    const int32_t t1 = GetHScrollTime(doc), t2 = WindowXToTime(doc, doc->viewRect.right);
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if (!staff || !(**staff).shown || !(**staff).chordLineFlags) continue;
        int16_t pitches[6];
        Rect name;
        // Used here as a hit test: a true result means that a chord name lies under p, with its
        // pitches and rectangle filled in.
        if (!DrawChordLine(true, part, staff, (**staff).area.left + (**part).leftMargin, t1, t2, p, pitches, &name))
            continue;
        Rect music, shown;
        GetMusicRect(doc, &music);
        // The name is clipped to the music area so that inverting does not spill over the name
        // column or ruler. If nothing of it is visible, the empty rectangle makes both inversions
        // do nothing, and the chord still sounds.
        if (!SectRect(&name, &music, &shown)) shown = Rect{0, 0, 0, 0};
        SetToolCursor(kCursorListening);
        InvertRect(&shown);
        PreviewChord(part, (**staff).instrument, pitches);
        InvertRect(&shown);
        SetToolCursor(kCursorListen);
        return true;
    }
    return false;
}

}  // namespace

void ListenClick(Document* doc, Point p) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    PortScope port(WindowOf(doc));
    if (ListenToDiagram(doc, p) || ListenToChordName(doc, p)) return;
    Point mouse = p;
    PorteeHandle markedStaff = nullptr;
    int16_t marked = -1;
    int32_t heldSince = TickCount();
    // ToggleNoteMark flips the mark, so each marked note must be toggled exactly once more. All
    // ways off a note go through here; with nothing marked, it just restores the cursor.
    auto unmark = [&]() {
        if (markedStaff && marked >= 0) ToggleNoteMark(doc, markedStaff, marked);
        markedStaff = nullptr;
        marked = -1;
        SetToolCursor(kCursorListen);
    };
    for (bool down = true; down;) {
        if (TickCount() - heldSince > kListenHoldTicks) StopHeldNote();
        AutoScrollAtEdge(doc, mouse, true, true);
        PorteeHandle staff = nullptr;
        const int16_t n = FindNoteAtPoint(doc, mouse, true, &staff);
        if (n < 0 || !staff) {
            unmark();
        } else if (n != marked || staff != markedStaff) {
            const NoteEvent* e = GetNoteEvent(staff, n);
            // A rest of a drum staff is ignored, and the note marked before it keeps its mark.
            if (e && !((**staff).kind == kPorteeDrum && e->pitch < 0)) {
                unmark();
                SetToolCursor(kCursorListening);
                markedStaff = staff;
                marked = n;
                ToggleNoteMark(doc, staff, n);
                StartHeldNote(part, StaffIndexOf(part, staff), e);
                heldSince = TickCount();
            }
        }
        // Polls instead of waiting for a move, because the time limit on the held note has to run
        // while the mouse is still.
        down = PollMouseLocal(&mouse);
    }
    unmark();
    StopHeldNote();
}

// --- The eraser ---

void EraseAtPoint(Document* doc, Point p) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    for (const ObjectTool& tool : kObjectTools) {
        PorteeHandle object = nullptr;
        const int16_t n = tool.find(doc, p, &object, nullptr);
        if (n < 0) continue;
        PreservePortee(doc, object, kUndoEraseObject);
        // Invalidated before the removal, while n still refers to this object.
        tool.inval(doc, object, n);
        tool.remove(object, n);
        SetDocumentModified(doc);
        return;
    }
    PorteeHandle staff = FindPorteeAtPoint(doc, p);
    if (!staff) return;
    EraseGhostNote(doc);
    const int16_t mark = FindRepeatMarkAtPoint(doc, staff, p);
    if (mark >= 0) {
        PreserveDocument(doc, kPartRepeatMarks, kUndoEraseRepeatMark);
        DeleteRepeatMark(part, mark);
        RelinkRepeatMarksQuiet(part);
        SetDocumentModified(doc);
        RelayoutAndRedrawMusic(doc);
        return;
    }
    PorteeHandle hit = nullptr;
    const int16_t n = FindNoteAtPoint(doc, p, true, &hit);
    if (n >= 0 && hit && !IsFixedRest(hit, GetNoteEvent(hit, n))) {
        PreservePortee(doc, hit, kUndoEraseNote);
        DeleteOnlyEvent(hit, n);
        SetDocumentModified(doc);
        ErasePreviewAndInvalPortee(doc, hit);
    }
    const int16_t change = FindSignatureChangeAt(doc, p.h);
    if (change >= 0) {
        if (!AlertYesNo(GetStrText(kEraseKeyTimeQuestion), kEraseKeyTimeHelp)) return;
        PreserveDocument(doc, kPartSignatures | kPartMeasures, kUndoEraseKeyTime);
        RemoveSignatureChange(part, change);
        SetDocumentModified(doc);
        // Removing a signature change can alter the widths of measures, so their positions are
        // computed before the window is laid out and drawn.
        ComputeMeasurePositions(part);
        RelayoutAndRedrawWindow(doc);
        return;
    }
    // Reached when there is no signature change at the point, also after a note has been erased.
    ClearSelection(doc);
    UpdateFloatingWindows();
}

// --- The name column ---

void NameColumnClick(Document* doc, Point p, int16_t clicks) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    (**part).measureSelection = 0;
    SetSelectionMode(doc, 1);
    const int16_t s = FindPorteeIndexAtPoint(doc, p);
    if (s < 0) return;
    if (clicks != 0) {
        SelectWholeStaff(part, s);
        DrawSelection(doc);
        return;
    }
    // Selecting by name covers the full length of the score, and the mouse decides just which
    // staves are taken.
    SelectionRange r = (**part).selection;
    r.startX = 0;
    r.endX = WholeScoreEndX(doc);
    if (ShiftHeld()) {
        // Works as in SelectionClick: with staves 2 to 4 selected, Shift on 1 gives 1 to 4, and
        // Shift on 3 gives 2 to 3.
        if (s < r.firstStaff) r.firstStaff = s;
        else r.lastStaff = s;
        SelectMeasureRange(doc, r.startX, r.firstStaff, r.endX, r.lastStaff);
    } else {
        SelectMeasureRange(doc, r.startX, s, r.endX, s);
        ShowSelection(doc);
        PortScope port(WindowOf(doc));
        Point mouse = p;
        for (bool down = true; down;) {
            down = WaitForMove(&mouse);
            AutoScrollAtEdge(doc, mouse, false, true);
            const int16_t under = FindPorteeIndexAtPoint(doc, mouse);
            if (under >= 0) {
                (**part).selection.lastStaff = under;
                ShowSelection(doc);
            }
        }
        SelectionRange now = (**part).selection;
        // During the drag firstStaff stays at the pressed staff, so dragging upwards leaves the
        // two reversed until they are swapped here.
        if (now.lastStaff < now.firstStaff) std::swap(now.firstStaff, now.lastStaff);
        (**part).selection = now;
        ApplyPlayMode(part);
    }
    DrawSelection(doc);
}

// --- Staff moves and spacing ---

bool MovePortee(Document* doc, int16_t from, int16_t to) {
    if (!doc || !doc->currentPart) return false;
    PartHandle part = doc->currentPart;
    const int16_t count = (**part).staffCount;
    if (from < 0 || from >= count || to < 0 || to > count) return false;
    const int16_t dest = to > from ? static_cast<int16_t>(to - 1) : to;
    if (dest == from) return false;
    // A pending part copy holding the staves would put them back without the tracks' sources; a
    // staff copy finds its staff by serial and stays right.
    if (doc->undo.pending && doc->undo.partCopy && (doc->undo.flags & kPartStaves)) ClearUndo(doc);
    // Takes the old and new index, as the tracks refer to their source staves by number and must
    // follow the move.
    RenumberTrackSourceStaff(part, from, dest);
    PorteeHandle* staves = (**part).staves;
    PorteeHandle moved = staves[from];
    // The two stretches overlap, so memmove is required; memcpy would be undefined here.
    if (from < dest) std::memmove(staves + from, staves + from + 1, (dest - from) * sizeof(PorteeHandle));
    else std::memmove(staves + dest + 1, staves + dest, (from - dest) * sizeof(PorteeHandle));
    staves[dest] = moved;
    RenumberPortees(part);
    return true;
}

void MovePorteeDrag(Document* doc, int16_t i, Point) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    PorteeHandle staff = StaffAt(part, i);
    if (!staff) return;
    ClearSelection(doc);
    SetToolCursor(kCursorMove);
    Rect band = (**staff).area;
    band.left = doc->viewRect.left;
    if (!DragRectInView(doc, &band, nullptr, nullptr, false, true)) return;
    const int16_t lastTop = (**StaffAt(part, (**part).staffCount - 1)).area.top;
    // The height is limited to the top of the last staff, so a drop far below the score still
    // counts as being on that staff.
    const Point corner = {std::min(band.top, lastTop), Clamp16(band.left + GetHeaderStripWidth() + 1)};
    int16_t target = FindPorteeIndexAtPoint(doc, Point{corner.v, Clamp16(doc->viewRect.left + GetHeaderStripWidth())});
    if (target < 0) return;
    // The staff lands after the one under its corner. From 3 onto 1, target becomes 2 and the
    // staff ends at index 2. From 1 onto 3, target stays 3, gap 4 is passed, and it ends at index
    // 3. Dropping onto the staff just above gives target == i, and nothing moves.
    if (target < i) target++;
    if (target == i) return;
    // The array position after the staff under the corner.
    if (MovePortee(doc, i, target > i ? static_cast<int16_t>(target + 1) : target)) {
        SetDocumentModified(doc);
        RelayoutAndRedrawMusic(doc);
    }
}

// A mouse above the staff's top gives a height of 0 and not a negative one.
int16_t SpacingHeightAtY(int16_t top, int16_t y) { return Clamp16(std::clamp<int32_t>(int32_t{y} - top, 0, INT16_MAX)); }

namespace {

void DrawSpacingLine(Document* doc, PorteeHandle staff, int16_t y) {
    const int16_t left = doc->viewRect.left, strip = GetHeaderStripWidth();
    PenState pen;
    GetPenState(&pen);
    // Drawn in exclusive-or mode, so a second call with the same y removes the line. Callers must
    // erase at the old position before y, the scroll or the layout changes, or a stray line stays
    // on the screen.
    PenMode(patXor);
    PenSize(2, 2);
    PenPat(&black);
    MoveTo(left, y);
    LineTo(static_cast<int16_t>(left + strip), y);
    PenPat(&gray);
    LineTo((**staff).area.right, y);
    SetPenState(&pen);
}

}  // namespace

void SpacingDrag(Document* doc, int16_t i, Point p) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    PorteeHandle staff = StaffAt(part, i);
    if (!staff) return;
    PreserveDocument(doc, kPartStaves, kUndoStaffSpacing);
    // Looked up again after the undo copy, so that the drag works on the handle the part holds
    // now.
    staff = StaffAt(part, i);
    if (!staff) return;
    PortScope port(WindowOf(doc));
    Point mouse = p;
    // True at the start, so that holding the edge without moving does not trigger a layout.
    bool relaid = true;
    int32_t still = TickCount();
    int16_t y = Clamp16((**staff).area.top + (**staff).height);
    DrawSpacingLine(doc, staff, y);
    for (;;) {
        Point now;
        const bool down = PollMouseLocal(&now);
        if (!down) break;
        if (SamePoint(now, mouse)) {
            // After a pause the score is laid out with the new height once, until the mouse moves
            // again. The line is erased first and drawn afresh at a newly computed y, since the
            // layout may have moved the staff.
            if (!relaid && TickCount() - still > kSpacingStillTicks) {
                DrawSpacingLine(doc, staff, y);
                RelayoutAndRedrawMusic(doc);
                y = Clamp16((**staff).area.top + (**staff).height);
                DrawSpacingLine(doc, staff, y);
                relaid = true;
            }
            continue;
        }
        DrawSpacingLine(doc, staff, y);
        mouse = now;
        (**staff).height = SpacingHeightAtY((**staff).area.top, mouse.v);
        SetPorteeHeight(staff, GetPorteeExtraHeight(staff));
        // Read back from the staff after SetPorteeHeight, so the line shows the height the staff
        // really has and not the raw mouse position.
        y = Clamp16((**staff).area.top + (**staff).height);
        DrawSpacingLine(doc, staff, y);
        relaid = false;
        still = TickCount();
    }
    DrawSpacingLine(doc, staff, y);
    SetDocumentModified(doc);
    RelayoutAndRedrawMusic(doc);
}

// --- Helpers ---

bool WaitLongPress() {
    // The press has to last for the system's double-click time. A release during the wait gives
    // false at once, and StillDown then confirms that the same press is still going on.
    const int32_t until = TickCount() + static_cast<int32_t>(GetDblTime());
    Point mouse;
    while (TickCount() < until)
        if (!PollMouseLocal(&mouse)) return false;
    return StillDown();
}

bool IsCommandInNameColumn(Document* doc, Point p) {
    if (!doc || !doc->currentPart || !CommandHeld()) return false;
    return p.h < doc->viewRect.left + (**doc->currentPart).leftMargin + GetHeaderStripWidth();
}

void TrackScrollBarClick(WindowPtr window) {
    Point mouse;
    // The current mouse position is used, not the one of the event. If it lies on no active
    // control, FindControl gives 0 and nothing is tracked.
    GetMouseLocal(&mouse);
    ControlHandle control = nullptr;
    const int16_t part = FindControl(mouse, window, &control);
    if (part && control) TrackControl(control, mouse, kOrvoOwnAction);
}
