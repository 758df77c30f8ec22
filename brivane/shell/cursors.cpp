// What the mouse means before a click: the cursor, the XOR ghost of what a click would enter and the
// help line; and the information window of a score.
#include "cursors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "accomp.h"
#include "application.h"
#include "bridial.h"
#include "briioelt.h"
#include "drawhelpers.h"
#include "bricvt.h"
#include "bridiagr.h"
#include "briliais.h"
#include "floatwin.h"
#include "measures.h"
#include "palettes.h"
#include "preferences.h"
#include "ruler.h"
#include "sclesol.h"
#include "scoda.h"
#include "score.h"
#include "scorewindow.h"
#include "services.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "windowclick.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/resources/Resources.h"

namespace {

// 1 over an object that find finds, 2 over its resize corner, else 0.
int8_t ObjectHit(const Document* doc, Point p, int16_t (*find)(const Document*, Point, PorteeHandle*, bool*)) {
    bool corner = false;
    if (find(doc, p, nullptr, &corner) < 0) return 0;
    return corner ? 2 : 1;
}

constexpr uint8_t kStemHint = 0x80;  // in the accidental byte noteToY answers
constexpr int16_t kInfoDialog = 500;
constexpr int16_t kKindMenu = 4;
constexpr int16_t kInfoTextSize = 9;
constexpr int16_t kInfoLineGap = 10;
constexpr int16_t kInfoFirstLine = 12;
constexpr int16_t kInfoLeft = 4;
constexpr int32_t kInstrumentBytes = 734;
constexpr int16_t kHeaderIconRow = 12;
// Style bits of a text face.
constexpr int16_t kOutlineFace = 8;
constexpr int16_t kShadowFace = 16;

enum : int16_t {
    kInfoFileName = 100,
    kInfoFileKind = 101,
    kInfoPlayingTime = 102,
    kInfoStaffCount = 103,
    kInfoStaff = 104,
    kInfoTablature = 105,
    kInfoTotalEvents = 106,
    kInfoInstruments = 107,
    kInfoTracks = 108,
    kInfoTotalBytes = 109,
    kInfoFreeMemory = 110,
    kInfoPatterns = 204,
};

CursHandle gCursors[kToolCursorCount];

bool SamePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// The ghost: where it was last drawn and what. The window is kept, not the document, so a closed
// window is found missing before anything of it is read.
struct Ghost {
    WindowPtr window = nullptr;
    Point point = {-1, -1};
    int16_t staff = -1;
    int16_t glyph = 0;
    NoteEvent event{};
};
Ghost gGhost;

WindowPtr WindowOf(Document* doc) { return reinterpret_cast<WindowPtr>(&doc->dialog); }

// The window is looked for in the window list by its address alone, and its document is asked for
// only once it is found there. Nil also when no ghost is drawn (staff -1).
Document* GhostDocument() {
    if (gGhost.staff < 0 || !gGhost.window) return nullptr;
    for (WindowPeek w = WindowList; w; w = w->nextWindow)
        if (reinterpret_cast<WindowPtr>(w) == gGhost.window) return ScoreDocumentOfWindow(gGhost.window);
    return nullptr;
}

// Takes the answer of a hit test as it is: a negative index, or one past the last staff, gives
// nil.
PorteeHandle StaffAt(PartHandle part, int32_t i) {
    if (!part || i < 0 || i >= (**part).staffCount || !(**part).staves) return nullptr;
    return (**part).staves[i];
}

// False when the glyph has no character; nothing is drawn then, and the caller records no ghost.
bool DrawGlyph(PorteeHandle staff, int16_t glyph, Point p) {
    const int16_t c = GetRepeatGlyph(glyph);
    if (c == 0) return false;
    TextFont(GetMusicFontNumber());
    TextSize((**staff).fontSize);
    MoveTo(p.h, p.v);
    DrawChar(static_cast<char>(c));
    TextFont(0);
    TextSize(0);
    return true;
}

// The event as the staff's kind draws it at x.
void DrawEventAt(Document* doc, PorteeHandle staff, const NoteEvent& ev, int16_t x) {
    // Copied out of the staff, whose block may move in memory until it is locked below.
    PorteeKind kind = (**staff).kindProcs;
    if (!kind.drawNotes) return;
    PartHandle part = doc->currentPart;
    const int32_t t = WindowXToTime(doc, x);
    // Both the measure and the offset stop at 0 for a place before the music. A time of 250 in a
    // measure that starts at 192 gives an offset of 58.
    const int32_t m = std::max<int32_t>(TimeToMeasure(part, t), 0);
    const int32_t offset = std::max<int32_t>(t - MeasureToTime(part, m), 0);
    // The former state is put back at the end instead of a plain unlock, so a staff the caller had
    // locked stays locked.
    const int8_t state = HGetState(reinterpret_cast<Handle>(staff));
    HLock(reinterpret_cast<Handle>(staff));
    // The drawing routine gets a pointer it may write through; a copy keeps the recorded ghost as
    // it was, for the drawing that takes it off again.
    NoteEvent one = ev;
    kind.drawNotes(staff, x, &one, 0, 1, offset, Clamp16(m), 0);
    HSetState(reinterpret_cast<Handle>(staff), state);
}

// Serves both to show a ghost and to take it off, since under XOR a second identical drawing
// cancels the first. A repeat glyph goes first, then the fret when the point lies on a tablature,
// then the event.
void DrawGhostAt(Document* doc, PorteeHandle staff, const Ghost& g) {
    if (g.glyph) DrawGlyph(staff, g.glyph, g.point);
    else if (!DrawTabFret(staff, g.point)) DrawEventAt(doc, staff, g.event, g.point.h);
}

// The dialog item of the score window under a local point; 0 for none.
int16_t ItemUnder(Document* doc, Point p) { return FindDItem(reinterpret_cast<DialogPtr>(doc), p) + 1; }

bool OnTablature(PorteeHandle staff, Point p) {
    Handle tab = staff ? (**staff).tablature : nullptr;
    // The size is checked before the block is read as a Tablature, so a short one counts as no
    // tablature.
    if (!tab || GetHandleSize(tab) < static_cast<Size>(sizeof(Tablature))) return false;
    return p.v >= reinterpret_cast<Tablature*>(*tab)->top;
}

}  // namespace

// --- The cursor table ---

void LoadCursors() {
    for (int16_t i = 0; i < kToolCursorCount; i++) {
        // Slots already filled are kept, so a further call only tries the cursors that are still
        // absent.
        if (gCursors[i]) continue;
        Handle h = GetResource(FourCC("CURS"), static_cast<int16_t>(kFirstToolCursor + i));
        if (!h) continue;
        // Once detached, the handle belongs to this table and no longer to the resource file it
        // came from.
        DetachResource(h);
        gCursors[i] = reinterpret_cast<CursHandle>(h);
    }
}

// Nil for an id outside the table, a cursor that was not loaded, or a block shorter than a Cursor;
// SetToolCursor then falls back to the arrow.
CursHandle GetToolCursor(int16_t id) {
    const int32_t i = int32_t{id} - kFirstToolCursor;
    if (i < 0 || i >= kToolCursorCount) return nullptr;
    CursHandle c = gCursors[i];
    if (!c || GetHandleSize(reinterpret_cast<Handle>(c)) < static_cast<Size>(sizeof(Cursor))) return nullptr;
    return c;
}

void SetToolCursor(int16_t id) {
    if (CursHandle c = GetToolCursor(id)) SetCursor(*c);
    else InitCursor();
}

// Depends on the context alone. The area decides first; inside the music, k holds a proposal from
// the tool and the object under the mouse, which the last switch keeps or overrides.
int16_t ChooseCursor(const CursorContext& c) {
    switch (c.area) {
        case MouseArea::Outside:
            return 0;
        case MouseArea::HeaderEdge:
            return kCursorSpacing;
        case MouseArea::HeaderStrip:
            return kCursorHeader;
        case MouseArea::RulerEdge:
            return kCursorMeasureEdge;
        case MouseArea::Ruler:
            return kCursorRuler;
        case MouseArea::Music:
            break;
    }
    const int16_t t = c.tool;
    int16_t k = t == kToolSelection ? kCursorSelection : kCursorNoteEntry;
    const bool objectTool = t == kToolSelection || t == kToolDiagram || t == kToolGraphic || t == kToolText;
    // An object under the mouse wins over the tool's own cursor, but only for the tools that
    // handle objects.
    if (objectTool && c.objectHit) k = c.objectHit == 2 ? kCursorResizeCorner : kCursorMovable;
    else if (t == kToolDiagram) k = kCursorDiagram;
    else if (t == kToolGraphic) k = kCursorGraphic;
    else if (t == kToolText) k = kCursorText;
    if (c.onStaff) {
        // The command key over a staff's name comes before every tool, even before the playing
        // cursor.
        if (c.commandInNames) return kCursorMove;
        if (t == kToolKeyTime) k = kCursorKeyTime;
    }
    // No tool, the eraser and listening have one cursor over the whole music area. Note entry
    // looks at the staff's kind only when there is a staff; the other tools keep k.
    switch (t) {
        case kToolNone:
            return kCursorPlaying;
        case kToolNoteEntry:
            if (!c.onStaff) return k;
            if (c.staffVelocities) return kCursorVelocity;
            if (c.staffKind == kPorteeText) return kCursorText;
            if (c.staffKind == kPorteeDrum && c.accidental == kAccidentalRestEntry) return kCursorDrumRest;
            return kCursorNoteEntry;
        case kToolEraser:
            return kCursorEraser;
        case kToolListen:
            return kCursorListen;
        default:
            return k;
    }
}

// Answers the number of a help text, or 0 to leave the line as it is. The tests run from the
// dialog item down to the tool, and the first that fits wins, so their order matters.
int16_t ChooseHelpText(const HelpContext& c) {
    switch (c.item) {
        case 0:
            return 1;
        case 2:
            return 30;
        case 3:
            return 31;
        case 4:
            return 32;
        // Only item 1 goes on to the tests by position; the other items have a fixed text.
        case 1:
            break;
        default:
            return 1;
    }
    if (c.rulerPopup) return 78;
    if (c.ruler) return c.rulerEdge ? 74 : 3;
    if (!c.onStaff) return 1;
    if (c.headerStrip) {
        if (c.headerEdge) return 33;
        // The row is negative when there is no staff or the header icons are switched off.
        if (c.headerRow < 0) return 2;
        static constexpr int16_t kRows[] = {2, 63, 64, 65, 66};
        // Row 2 gives text 64; from row 5 on the answer is 0.
        return c.headerRow < 5 ? kRows[c.headerRow] : 0;
    }
    if (c.commandInNames) return 8;
    if (c.nameColumn) return 6;
    const int16_t t = c.tool;
    if ((t == kToolSelection || t == kToolText) && c.textHit) return c.textHit == 2 ? 9 : 10;
    // The selection tool handles both kinds, so where a diagram and a graphic object overlap, the
    // diagram's text is shown.
    if ((t == kToolSelection || t == kToolDiagram) && c.diagramHit) return c.diagramHit == 2 ? 11 : 12;
    if ((t == kToolSelection || t == kToolGraphic) && c.graphicHit) return c.graphicHit == 2 ? 67 : 68;
    if (c.tablature) return 62;
    switch (t) {
        case kToolDiagram:
            return 13;
        case kToolText:
            return 14;
        case kToolGraphic:
            return 61;
        case kToolNoteEntry:
            if (c.staffVelocities) return 16;
            if (c.staffKind == kPorteeText) return 17;
            if (c.staffKind == kPorteeDrum && c.accidental == kAccidentalRestEntry) return 18;
            return 19;
        case kToolEraser:
            return 20;
        case kToolSelection:
            return 21;
        case kToolListen:
            return 22;
        default:
            return 1;
    }
}

// --- The mouse moved ---

void DoMouseMoved() {
    Point global;
    GetMouse(&global);
    WindowPtr window = nullptr;
    const int16_t part = FindWindow(global, &window);
    if (window && IsFloatingWindow(window)) {
        // The mouse has left the music for a floating window, so the front score's ghost goes
        // first.
        if (Document* front = ScoreDocumentOfWindow(FrontNonFloatingWindow())) EraseGhostNote(front);
        InitCursor();
        if (gPreferences.helpLine) {
            GrafPtr saved;
            GetPort(&saved);
            // GlobalToLocal converts for the current port, so the floating window has to be the
            // port before its item can be found.
            SetPort(window);
            Point local = global;
            GlobalToLocal(&local);
            const int16_t item = FindDItem(reinterpret_cast<DialogPtr>(window), local) + 1;
            SetPort(saved);
            ShowFloatingWindowHelp(window, item);
        }
        return;
    }
    // Only the front score window reacts to the mouse, even when the pointer is over another
    // score.
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    if (!doc || !doc->currentPart) {
        InitCursor();
        if (gPreferences.helpLine) ShowHelpLine(1);
        return;
    }
    GrafPtr saved;
    GetPort(&saved);
    SetPort(WindowOf(doc));
    Point p = global;
    GlobalToLocal(&p);
    const int16_t duration = GetEffectiveDuration(doc);
    const int16_t accidental = GetNoteAccidental();
    const int16_t glyph = GetRepeatMarkSymbol();
    if (part != inContent || window != WindowOf(doc) || !PtInRect(p, &doc->viewRect)) {
        // Called even outside the view, because it takes the old ghost off; its clip keeps
        // anything new within the music rectangle.
        DrawGhostNote(doc, p, glyph, duration, accidental, -1);
        InitCursor();
        if (gPreferences.helpLine) ShowHelpLine(1);
        SetPort(saved);
        return;
    }
    // Everything ChooseCursor needs is gathered here first, so the choice itself reads no window
    // or staff.
    CursorContext c{};
    c.area = MouseArea::Music;
    c.tool = GetCurrentTool(doc);
    c.accidental = accidental;
    const int16_t i = FindPorteeIndexAtPoint(doc, p);
    PorteeHandle staff = StaffAt(doc->currentPart, i);
    c.onStaff = staff != nullptr;
    if (staff) {
        c.staffVelocities = (**staff).velocityMode != 0;
        c.staffKind = (**staff).kind;
    }
    c.commandInNames = staff && IsCommandInNameColumn(doc, p);
    // The diagram tool moves diagrams only; the selection tool both kinds, graphic objects first.
    c.objectHit = c.tool == kToolDiagram ? 0 : ObjectHit(doc, p, FindLiaisonAt);
    if (!c.objectHit && (c.tool == kToolDiagram || c.tool == kToolSelection))
        c.objectHit = ObjectHit(doc, p, FindDiagrammeAtPoint);
    // The header strip is tested before the ruler, so where both could apply the header wins. The
    // bottom edge of a staff in the strip gives the spacing cursor.
    if (p.h < doc->viewRect.left + GetHeaderStripWidth()) {
        c.area = FindPorteeBottomEdge(doc, p.v) >= 0 ? MouseArea::HeaderEdge : MouseArea::HeaderStrip;
        EraseGhostNote(doc);
    } else if (IsInRuler(doc, p)) {
        c.area = IsOnMeasureEdge(doc, p) ? MouseArea::RulerEdge : MouseArea::Ruler;
        DrawGhostNote(doc, p, glyph, duration, accidental, -1);
    } else if (staff && !c.commandInNames && c.tool == kToolNoteEntry && c.staffKind != kPorteeText) {
        // The ghost follows the mouse only in note entry over a staff that takes notes; in the
        // rest of the music it is erased below.
        DrawGhostNote(doc, p, glyph, duration, accidental, -1);
    } else {
        EraseGhostNote(doc);
    }
    SetToolCursor(ChooseCursor(c));
    // Called before the port is put back, since it reads the mouse in the coordinates of the
    // current port.
    ShowPositionHelp(doc);
    SetPort(saved);
}

// The document's window must be the current port. Does nothing when the help line is switched off,
// so callers need not ask.
void ShowPositionHelp(Document* doc) {
    if (!gPreferences.helpLine || !doc || !doc->currentPart) return;
    Point p;
    GetMouseLocal(&p);
    HelpContext c{};
    c.item = ItemUnder(doc, p);
    c.rulerPopup = IsInRulerPopup(doc, p);
    c.ruler = IsInRuler(doc, p);
    c.rulerEdge = c.ruler && IsOnMeasureEdge(doc, p);
    const int16_t i = FindPorteeIndexAtPoint(doc, p);
    PorteeHandle staff = StaffAt(doc->currentPart, i);
    c.onStaff = staff != nullptr;
    c.headerStrip = p.h < doc->viewRect.left + GetHeaderStripWidth();
    c.headerEdge = c.headerStrip && FindPorteeBottomEdge(doc, p.v) >= 0;
    c.headerRow = -1;
    if (staff && gPreferences.headerIcons) {
        Rect header;
        GetPorteeHeaderRect(staff, &header);
        // Rows are 12 pixels high: with the header's top at 100, a mouse at 130 is in row 2. A
        // point above the header counts as row 0.
        c.headerRow = static_cast<int16_t>(std::max(0, (p.v - header.top) / kHeaderIconRow));
    }
    c.nameColumn = p.h < doc->viewRect.left + (**doc->currentPart).leftMargin;
    c.commandInNames = staff && IsCommandInNameColumn(doc, p);
    c.tablature = OnTablature(staff, p);
    c.graphicHit = ObjectHit(doc, p, FindLiaisonAt);
    c.diagramHit = ObjectHit(doc, p, FindDiagrammeAtPoint);
    c.tool = GetCurrentTool(doc);
    if (staff) {
        c.staffVelocities = (**staff).velocityMode != 0;
        c.staffKind = (**staff).kind;
    }
    c.accidental = GetNoteAccidental();
    const int16_t entry = ChooseHelpText(c);
    // Entry 0 leaves the text shown before.
    if (entry > 0) ShowHelpLine(entry);
}

// --- The ghost ---

bool GhostShownFor(const Document* doc) { return doc && GhostDocument() == doc; }

// Takes the old ghost off and draws the new one, both in XOR, then records the new one for the
// next call. A stem above 0 points down, 0 points up, and a negative one lets the staff's kind
// decide.
void DrawGhostNote(Document* doc, Point p, int16_t glyph, int16_t duration, int16_t accidental, int16_t stem) {
    if (!doc || !doc->currentPart) return;
    // At an unmoved point nothing is redrawn, which avoids flicker and makes a repeated erase cost
    // nothing. A changed glyph or duration therefore shows only after the mouse moves or the ghost
    // has been erased.
    if (gGhost.window == WindowOf(doc) && SamePoint(p, gGhost.point)) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(WindowOf(doc));
    RgnHandle clip = ClipToMusicRect(doc);
    TextMode(srcXor);
    PenMode(patXor);
    if (Document* old = GhostDocument()) {
        if (PorteeHandle staff = StaffAt(old->currentPart, gGhost.staff)) {
            if (old == doc) DrawGhostAt(doc, staff, gGhost);
        }
    }
    // Its staff stays -1 until something has really been drawn; otherwise the next call would XOR
    // a ghost that is not there and so leave one on the screen.
    Ghost next;
    next.window = WindowOf(doc);
    next.point = p;
    next.glyph = glyph;
    const int16_t i = FindPorteeIndexAtPoint(doc, p);
    PorteeHandle staff = StaffAt(doc->currentPart, i);
    // The test for p.h below 0 is what makes the point of EraseGhostNote draw nothing new.
    if (staff && !(**staff).velocityMode && (**staff).kind != kPorteeText && p.h >= 0) {
        if (glyph) {
            if (DrawGlyph(staff, glyph, p)) next.staff = i;
        } else {
            NoteEvent ev{};
            ev.velocity = 64;
            ev.duration = static_cast<uint16_t>(std::max<int16_t>(duration, 1));
            // The accidental is held to 0 to 15, so it fits its four bits and cannot spill into
            // the other flags: 20 becomes 15.
            ev.flags = static_cast<uint8_t>((std::clamp<int16_t>(accidental, 0, 15) & 0x0F) << kEventAccidentalShift);
            PorteeKind kind = (**staff).kindProcs;
            // The kind turns the point into a note in ev; -2 means there is no note to show there.
            if (kind.yToNote && kind.yToNote(staff, p, accidental, &ev) != -2) {
                // Set again because the kind was given the whole event to write to. The flags of
                // chords, ties, selection and stems are cleared too, so the ghost is a plain
                // single note.
                ev.duration = static_cast<uint16_t>(std::max<int16_t>(duration, 1));
                ev.flags &= static_cast<uint8_t>(~(kEventChordLink | kEventTie | kEventSelected | kEventStemDown));
                bool down = stem > 0;
                if (stem < 0 && kind.noteToY) {
                    uint8_t shown = 0;
                    // Called only for the stem hint in the shown byte; the position it returns is
                    // not used.
                    kind.noteToY(staff, WindowXToTime(doc, p.h), 0, &ev, &shown);
                    down = (shown & kStemHint) != 0;
                }
                if (down) ev.flags |= kEventStemDown;
                next.event = ev;
                next.staff = i;
                DrawGhostAt(doc, staff, next);
            }
        }
    }
    // Recorded even when nothing was drawn, so that the test for an unmoved point works on the
    // next call.
    gGhost = next;
    // These are the normal modes, not the ones found on entry: a caller that uses others has to
    // set them again.
    TextMode(srcOr);
    PenMode(patCopy);
    RestoreClip(clip);
    SetPort(saved);
}

// Moves the ghost to a point left of the window, where the old one is taken off and no new one is
// drawn; the glyph, duration, accidental and stem have no effect there.
void EraseGhostNote(Document* doc) {
    if (!doc) return;
    DrawGhostNote(doc, Point{-1, -1}, 0, 96, 0, -1);
}

// Drops the record without drawing, for when the ghost's pixels are no longer on the screen and an
// XOR would bring them back. The point is reset too, so the next move to the same place is not
// taken for an unmoved mouse.
void ForgetGhostNote(WindowPtr window) {
    if (window && gGhost.window == window) {
        gGhost.staff = -1;
        gGhost.point = Point{-1, -1};
    }
}

// False without a tablature or above its top; DrawGhostAt then draws the event instead.
bool DrawTabFret(PorteeHandle staff, Point p) {
    Handle tab = staff ? (**staff).tablature : nullptr;
    if (!tab || GetHandleSize(tab) < static_cast<Size>(sizeof(Tablature))) return false;
    // A copy, because the handle's block may move during the toolbox calls below.
    const Tablature t = *reinterpret_cast<Tablature*>(*tab);
    if (p.v < t.top) return false;
    // Held to 1 to 64, so the row height is at least 2 and the division below cannot be by zero.
    const int16_t gap = static_cast<int16_t>(std::clamp<int16_t>(t.textSize, 1, 64));
    const int16_t row = static_cast<int16_t>(gap + 1);
    // The fret is centred on the row under the mouse: a text size of 9 gives rows of 10, so with
    // the top at 200 a mouse at 228 is in row 2 and y becomes 200 + 20 + 5 = 225.
    const int16_t index = static_cast<int16_t>((p.v - t.top) / row);
    const int16_t y = Clamp16(t.top + index * row + row / 2);
    TextSize(static_cast<int16_t>(gap + 2));
    TextFont(3);
    // Takes the outline and shadow bits out and keeps the others: 25 becomes 1, bold alone.
    TextFace(static_cast<int16_t>(t.face & ~(kOutlineFace | kShadowFace)));
    char text[8];
    std::snprintf(text, sizeof text, "%d", GetCurrentFret());
    MoveTo(p.h, y);
    DrawString(text);
    TextSize(0);
    TextFace(0);
    TextFont(0);
    return true;
}

// --- The information window ---

bool FormatResourceText(char* out, size_t size, const char* format, const FormatArg* args, size_t count) {
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!format) return false;
    // The format is resource text, so it is not given to snprintf whole: each conversion is
    // checked against the kind of its argument and rebuilt in spec. A wrong kind, an unknown
    // letter or a differing count of arguments empties out and answers false.
    size_t used = 0, next = 0;
    auto put = [&](const char* s, size_t n) {
        // Cuts what does not fit and keeps a byte for the terminator: with a size of 10 and 7
        // used, at most 2 more go in.
        n = std::min(n, size - 1 - used);
        std::memcpy(out + used, s, n);
        used += n;
        out[used] = 0;
    };
    for (const char* f = format; *f;) {
        if (*f != '%') {
            const char* end = std::strchr(f, '%');
            const size_t n = end ? static_cast<size_t>(end - f) : std::strlen(f);
            put(f, n);
            f += n;
            continue;
        }
        f++;
        if (*f == '%') {
            put("%", 1);
            f++;
            continue;
        }
        char spec[16] = "%";
        // Up to three flags, two digits of width and "lld" follow the percent sign, ten bytes with
        // the terminator, so spec cannot overflow.
        size_t k = 1;
        while ((*f == '-' || *f == '0') && k < 4) spec[k++] = *f++;
        int width = 0;
        while (*f >= '0' && *f <= '9') {
            width = width * 10 + (*f++ - '0');
            // Checked after each digit, so a long row of digits is refused before width can
            // overflow.
            if (width > 99) {
                out[0] = 0;
                return false;
            }
        }
        // The length letter is dropped: numbers are passed as long long whatever the format says.
        if (*f == 'l') f++;
        // A percent sign at the very end gives 0, which is refused below, and f does not step past
        // the terminator.
        const char conv = *f ? *f++ : 0;
        const bool text = conv == 's';
        if ((conv != 'd' && conv != 'i' && conv != 'u' && !text) || next >= count || args[next].isText != text) {
            out[0] = 0;
            return false;
        }
        if (width) k += static_cast<size_t>(std::snprintf(spec + k, sizeof spec - k, "%d", width));
        char piece[256];
        if (text) {
            std::snprintf(spec + k, sizeof spec - k, "s");
            std::snprintf(piece, sizeof piece, spec, args[next].text ? args[next].text : "");
        } else {
            std::snprintf(spec + k, sizeof spec - k, "lld");
            std::snprintf(piece, sizeof piece, spec, static_cast<long long>(args[next].number));
        }
        put(piece, std::strlen(piece));
        next++;
    }
    // Arguments left over mean that the format does not belong to this line, so it is refused as
    // well.
    if (next != count) {
        out[0] = 0;
        return false;
    }
    return true;
}

// With 96 ticks to a beat, 11520 ticks at tempo 120 last 11520 * 60 / (120 * 96) = 60 seconds. The
// product is made in 64 bits, a negative end counts as 0 and a tempo below 1 as 1.
int32_t PlayingSeconds(int32_t endTicks, int16_t tempo) {
    const int64_t t = std::max<int16_t>(tempo, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{std::max(endTicks, 0)} * 60 / (t * 96), 0, INT32_MAX));
}

namespace {

FormatArg Num(int64_t n) { return FormatArg{false, n, nullptr}; }
FormatArg Text(const char* s) { return FormatArg{true, 0, s}; }

Size HandleBytes(Handle h) { return h ? GetHandleSize(h) : 0; }

}  // namespace

// Fills lines from the document in the order they are shown and answers their count, 0 without a
// document or a current part. The sums of events and bytes build up over the staves and feed the
// total lines after them.
int16_t BuildInfoLines(Document* doc, InfoLines* lines) {
    if (!lines) return 0;
    lines->count = 0;
    if (!doc || !doc->currentPart) return 0;
    PartHandle part = doc->currentPart;
    // A line counts only when its format accepts the arguments; a refused one leaves its slot to
    // the next. Lines past the maximum are dropped.
    auto line = [&](int16_t entry, std::initializer_list<FormatArg> args) {
        if (lines->count >= kMaxInfoLines) return;
        char format[256];
        std::snprintf(format, sizeof format, "%s", GetStrText(entry));
        if (FormatResourceText(lines->text[lines->count], sizeof lines->text[0], format, args.begin(), args.size()))
            lines->count++;
    };
    line(kInfoFileName, {Text(doc->fileName)});
    // Stays empty when the menu cannot be had or the file kind is not one of its items, which
    // count from 1.
    char kind[256] = "";
    if (MenuHandle menu = GetMenu(kKindMenu)) {
        if (doc->fileKind > 0 && doc->fileKind <= CountMItems(menu)) GetItem(menu, doc->fileKind, kind);
        DisposeMenu(menu);
    }
    line(kInfoFileKind, {Text(kind)});
    LinkRepeatMarks(part, false);
    const int32_t seconds = PlayingSeconds(GetPlayedEndTime(part), (**part).tempo);
    // Minutes and the seconds left over: 125 seconds give 2 and 5.
    line(kInfoPlayingTime, {Num(seconds / 60), Num(seconds % 60)});
    const int16_t staves = (**part).staffCount;
    line(kInfoStaffCount, {Num(staves)});
    int64_t events = 0, bytes = 0;
    for (int16_t i = 0; i < staves; i++) {
        PorteeHandle staff = StaffAt(part, i);
        if (!staff) continue;
        const int32_t n = GetEventCount(staff);
        const Size size = HandleBytes((**staff).events);
        events += n;
        bytes += size;
        line(kInfoStaff, {Num(i + 1), Num(n), Num(size)});
        if ((**staff).tablature) line(kInfoTablature, {Num(HandleBytes((**staff).tablature))});
    }
    line(kInfoTotalEvents, {Num(events), Num(bytes)});
    int64_t instrumentBytes = 0;
    for (int16_t i = 0; i < (**part).instrumentCount; i++) {
        // Every instrument counts with its fixed record; samples are added only for a digital
        // instrument that owns them.
        instrumentBytes += kInstrumentBytes;
        const Instrument* in = GetAllocatedInstrument(part, i);
        if (in && in->ownSamples && in->outputKind == kOutputDigital)
            for (int16_t k = 0; k < kInstrumentSamples; k++) instrumentBytes += HandleBytes(in->rawSamples[k]);
    }
    line(kInfoInstruments, {Num((**part).instrumentCount), Num(instrumentBytes)});
    const Size trackBytes = HandleBytes((**part).tracks);
    line(kInfoTracks, {Num((**part).trackCount), Num(trackBytes)});
    line(kInfoTotalBytes, {Num(bytes + instrumentBytes + trackBytes)});
    Size total = 0, contiguous = 0;
    PurgeSpace(&total, &contiguous);
    line(kInfoFreeMemory, {Num(total)});
    int16_t patterns = 0;
    const int64_t poolBytes = GetTrackPatternPoolBytes(&patterns);
    line(kInfoPatterns, {Num(poolBytes), Num(patterns)});
    return lines->count;
}

void ShowInfoWindow(Document* doc) {
    static InfoLines lines;
    // Tested before the dialog is made, so a window without lines never appears.
    if (BuildInfoLines(doc, &lines) == 0) return;
    DialogPtr dialog = GetNewDialog(kInfoDialog, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    if (!dialog) return;
    Point mouse;
    GetMouse(&mouse);
    MoveWindow(dialog, mouse.h, mouse.v, true);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    const int16_t width = static_cast<int16_t>(dialog->portRect.right - dialog->portRect.left);
    int16_t height = static_cast<int16_t>(dialog->portRect.bottom - dialog->portRect.top);
    // The last baseline and 4 pixels below it: 20 lines need 12 + 19 * 10 + 4 = 206. The window is
    // only ever made taller, never smaller.
    const int16_t needed = static_cast<int16_t>(kInfoFirstLine + (lines.count - 1) * kInfoLineGap + 4);
    if (needed > height) {
        height = needed;
        SizeWindow(dialog, width, height, true);
    }
    ShowWindow(dialog);
    SetPort(dialog);
    EraseRect(&dialog->portRect);
    TextSize(kInfoTextSize);
    // Drawn once, straight into the shown window, and not repeated from an update event.
    for (int16_t i = 0; i < lines.count; i++) InfoLine(i, lines.text[i]);
    TextSize(0);
    Point local;
    // The window stays up for as long as the poll answers true; the position it gives is not used.
    while (PollMouseLocal(&local)) {
    }
    // The former port is set before the dialog goes, so the current port is never a disposed
    // window.
    SetPort(saved);
    DisposeDialog(dialog);
}

void InfoLine(int16_t n, const char* text) {
    MoveTo(kInfoLeft, static_cast<int16_t>(kInfoFirstLine + n * kInfoLineGap));
    DrawString(text ? text : "");
}
