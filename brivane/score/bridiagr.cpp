// The chord diagrams of the staves: storage, geometry, drawing, selection and the 'DIAG' scrap.
#include "bridiagr.h"

#include <algorithm>
#include <cstring>

#include "bridial.h"
#include "guitarchords.h"
#include "saffinst.h"
#include "staffobjects.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/scrap/Scrap.h"

namespace {

using namespace staffobjects;

// Stores each staff's charts as fixed-size records in one resizable handle and hands their type to
// the shared staff object templates, which do the geometry, hit tests and selection walks. A chord
// reaches the screen in two steps: MatchDiagrammeChord turns it into a dictionary index and a
// transposition, and drawing later reads just those two, so they must be matched again when the
// chord or the dictionary changes. Copying turns selected records into bytes; pasting decodes,
// matches, places and appends them. Record pointers lead into memory that appending can move, so
// records are copied to the stack before such calls.
constexpr int16_t kDiagrammeColourEntry = 2;  // the staff's colour entry the charts take

// A view into the staff's handle, not a copy: take it again after anything that adds or removes a
// diagram. Its at() gives null for an index outside the list, which the callers below test for.
RecordList<ChordDiagram> DiagramsOf(PorteeHandle staff) { return ObjectsOf<ChordDiagram>(staff); }

// Writing field by field keeps the bytes free of struct padding and of the machine's byte order.
// After the name come 17 bytes: root 1, five values 10, two single bytes, then octave and voicing
// 4.
void WriteChordLE(OrvoWriter& out, const Chord& c) {
    out.raw(c.name, sizeof c.name);
    out.u8(static_cast<uint8_t>(c.root));
    // The seventh goes before the fifth here; ReadChordLE must keep this same order or the two
    // would change places on paste.
    for (int16_t v : {c.alteration, c.third, c.seventh, c.fifth, c.ninth}) out.u16le(static_cast<uint16_t>(v));
    out.u8(c.fixedName);
    out.u8(c.pad);
    out.u16le(static_cast<uint16_t>(c.octave));
    out.u16le(static_cast<uint16_t>(c.voicing));
}

// The name comes in as raw bytes, ended by a zero or not, so the chord is not ready for use until
// DecodeDiagrammeScrap has passed it to SanitizeChord.
void ReadChordLE(OrvoReader& in, Chord* c) {
    in.bytes(c->name, sizeof c->name);
    c->root = in.s8();
    for (int16_t* v : {&c->alteration, &c->third, &c->seventh, &c->fifth, &c->ninth}) *v = in.s16le();
    c->fixedName = in.u8();
    c->pad = in.u8();
    c->octave = in.s16le();
    c->voicing = in.s16le();
}

// Adds 30 bytes to the chord: four times or edges 16, three shorts 6, options 1, colours 3, two
// flags 2, dragged 2. The total must stay kDiagrammeRecordSize, since the decoder multiplies by
// that constant to check the length.
void WriteDiagrammeRecord(OrvoWriter& out, const ChordDiagram& d) {
    WriteChordLE(out, d.chord);
    for (int32_t v : {d.start, d.end, d.top, d.bottom}) out.u32le(static_cast<uint32_t>(v));
    for (int16_t v : {d.dictionaryIndex, d.transposition, d.spare}) out.u16le(static_cast<uint16_t>(v));
    out.u8(d.options);
    for (uint8_t c : d.colours) out.u8(c);
    out.u8(d.pixelPosition);
    out.u8(d.selected);
    out.u16le(static_cast<uint16_t>(d.dragged));
}

// Mirrors WriteDiagrammeRecord field for field. It does not look for a short input itself; the
// caller asks in.ok() once at the end.
void ReadDiagrammeRecord(OrvoReader& in, ChordDiagram* d) {
    *d = ChordDiagram{};
    ReadChordLE(in, &d->chord);
    for (int32_t* v : {&d->start, &d->end, &d->top, &d->bottom}) *v = in.s32le();
    for (int16_t* v : {&d->dictionaryIndex, &d->transposition, &d->spare}) *v = in.s16le();
    d->options = in.u8();
    for (uint8_t& c : d->colours) c = in.u8();
    d->pixelPosition = in.u8();
    d->selected = in.u8();
    d->dragged = in.s16le();
}

// Appends d to staff; its index, or -1.
int16_t AppendCopy(PorteeHandle staff, const ChordDiagram& d) {
    // Appending can move the list, so the slot is looked up only afterwards. For the same reason d
    // must not lie inside the staff's own list.
    const int16_t n = AppendDiagramme(staff);
    ChordDiagram* slot = DiagramsOf(staff).at(n);
    // Also catches a failed append, whose index of -1 has no slot.
    if (!slot) return -1;
    *slot = d;
    return n;
}

// Diagrams that a deletion removes go through DeleteDiagramme, which keeps the handle and the
// count in step.
void ShiftMeasures(PorteeHandle staff, int32_t m, int32_t n, bool insert) {
    ShiftForMeasures<ChordDiagram>(staff, m, n, insert, [](PorteeHandle s, int16_t i) { DeleteDiagramme(s, i); });
}

}  // namespace

// --- Storage ---

int16_t AppendDiagramme(PorteeHandle staff) {
    return AppendCountedRecord(&(**staff).diagrams, &(**staff).diagramCount, sizeof(ChordDiagram));
}

// Removal closes the gap, so each later diagram's index drops by one and indexes kept by a caller
// go stale.
bool DeleteDiagramme(PorteeHandle staff, int16_t n) {
    if (!staff || !DiagramsOf(staff).at(n)) {
        ReportInternalError("bridiagr", 1);
        return false;
    }
    RemoveCountedRecord(&(**staff).diagrams, &(**staff).diagramCount, sizeof(ChordDiagram), n);
    return true;
}

void DisposeDiagrammes(PorteeHandle staff) { DisposeCountedList(&(**staff).diagrams, &(**staff).diagramCount); }

Handle DuplicateDiagrammes(PorteeHandle staff) { return DuplicateHandle((**staff).diagrams); }

// The distance counts only together with an entry. Without one the index stays negative, and
// DrawDiagramme then leaves the chart out.
void MatchDiagrammeChord(ChordDiagram* d) {
    int16_t distance = 0;
    const int16_t found = FindGuitarChord(&d->chord, &distance);
    d->dictionaryIndex = found;
    d->transposition = found >= 0 ? distance : 0;
}

bool RefreshDiagrammesChords(PorteeHandle staff) {
    bool changed = false;
    // This view is held through the whole loop, so matching must not resize or move the staff's
    // diagrams.
    RecordList<ChordDiagram> diagrams = DiagramsOf(staff);
    for (int32_t i = 0; i < diagrams.count; i++) {
        ChordDiagram& d = diagrams.list[i];
        const int16_t before = d.dictionaryIndex;
        MatchDiagrammeChord(&d);
        // The match has its own statement above: placed inside this condition, it would be skipped
        // once changed is true. Only the index is compared, so a new transposition of the same
        // entry is not reported.
        changed = changed || d.dictionaryIndex != before;
    }
    return changed;
}

void InsertDiagrammesMeasures(PorteeHandle staff, int16_t m, int16_t n) { ShiftMeasures(staff, m, n, true); }

void DeleteDiagrammesMeasures(PorteeHandle staff, int16_t m, int16_t n) { ShiftMeasures(staff, m, n, false); }

// --- Geometry and drawing ---

bool GetDiagrammeObjRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect) {
    return ObjectRect<ChordDiagram>(staff, n, xOrigin, rect);
}

bool GetDiagrammeWindowRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect) {
    return WindowRect<ChordDiagram>(doc, staff, n, rect);
}

void InvalDiagramme(Document* doc, PorteeHandle staff, int16_t n) { InvalObject<ChordDiagram>(doc, staff, n); }

bool DiagrammeInRange(PartHandle part, const ChordDiagram* d, int32_t from, int32_t to) {
    return d && ObjectInTimeRange(part, *d, from, to);
}

// With staff colour 5 and own colours 0, 9, 0 the result is 5, 9, 9. Without a staff the chain
// starts from 0.
void ResolveDiagrammeColours(PorteeHandle staff, const ChordDiagram* d, uint8_t colours[3]) {
    uint8_t before = staff ? (**staff).colours[kDiagrammeColourEntry] : 0;
    for (int i = 0; i < 3; i++) {
        colours[i] = d->colours[i] ? d->colours[i] : before;
        // Passes on the resolved colour, not the stored one, so a run of zeros carries the last
        // real colour along.
        before = colours[i];
    }
}

void DrawDiagramme(const Rect* rect, const ChordDiagram* d, const uint8_t colours[3]) {
    if (!rect || !d || rect->right <= rect->left || rect->bottom <= rect->top) return;
    // An index no longer in the dictionary (a paste from before it changed) draws nothing.
    if (d->dictionaryIndex < 0 || d->dictionaryIndex >= GetGuitarChordCount()) return;
    // The chord itself is not consulted: a chord edited without a new match would still be drawn
    // as the old one.
    DrawGuitarChord(d->dictionaryIndex, d->transposition, rect, (d->options & kDiagrammeShowName) != 0, colours[0],
                    colours[1], colours[2]);
}

void DrawDiagrammes(PorteeHandle staff, const Rect* clip, int32_t from, int32_t to) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || !clip) return;
    ForeColor(blackColor);
    // Rectangles are measured from this x, so the time from falls on the music's left edge.
    const int32_t origin = TimeToStartX(part, from);
    for (int16_t n = 0; n < DiagramsOf(staff).count; n++) {
        const ChordDiagram* held = DiagramsOf(staff).at(n);
        if (held->dragged || !DiagrammeInRange(part, held, from, to)) continue;
        Rect r, meet;
        if (!GetDiagrammeObjRect(staff, n, origin, &r) || !SectRect(&r, clip, &meet)) continue;
        // Drawing can move memory and leave held dangling, so the calls below get the address of a
        // stack copy.
        const ChordDiagram d = *held;
        uint8_t colours[3];
        ResolveDiagrammeColours(staff, &d, colours);
        DrawDiagramme(&r, &d, colours);
    }
}

void DrawPorteeDiagrammes(PorteeHandle staff, int32_t t1, int32_t t2) {
    if (!thePort || !thePort->clipRgn) return;
    // The region's bounding box may be larger than the region itself. That can only let a few
    // extra charts through, which the port's own clipping cuts off.
    const Rect clip = (**thePort->clipRgn).rgnBBox;
    DrawDiagrammes(staff, &clip, t1, t2);
}

// --- Placing, moving and resizing ---

void SetDiagrammeRect(const Document* doc, PorteeHandle staff, ChordDiagram* d, const Rect* rect) {
    // pixelPosition must be set beforehand, as it decides whether start and end become times or
    // pixels.
    if (doc && staff && d && rect) PlaceObject(staff, d, *rect, ViewOrigin(doc));
}

void PlaceNewDiagramme(const Document* doc, PorteeHandle staff, ChordDiagram* d, Point click, int32_t width,
                       int32_t height) {
    // A request for 3 by 20 gives 8 by 20.
    PlaceNew(doc, staff, d, click, std::max(width, kDiagrammeMinSide), std::max(height, kDiagrammeMinSide), true);
}

void ResizeDiagramme(const Document* doc, PorteeHandle staff, int16_t n, const Rect* rect) {
    ResizeObject<ChordDiagram>(doc, staff, n, rect, kDiagrammeMinSide);
}

bool MoveDiagramme(Document* doc, PorteeHandle* staff, int16_t* n, const Rect* rect) {
    if (!doc || !staff || !*staff || !n || !rect) return false;
    // The top edge alone picks the staff, so a chart hanging over two staves belongs to the one
    // its top lies on.
    PorteeHandle target = StaffOf(PartOf(doc), FindPorteeBelowY(doc, rect->top));
    const ChordDiagram* held = DiagramsOf(*staff).at(*n);
    if (!target || !held) return false;
    // A copy, because appending to the same staff can move the array that held points into.
    ChordDiagram moved = *held;
    SetDiagrammeRect(doc, target, &moved, rect);
    // The copy is added before the original goes, so a lack of memory leaves the diagram where it
    // was. Moving number 2 of five on its own staff puts the copy at 5, and deleting 2 brings it
    // to 4.
    const int16_t at = AppendCopy(target, moved);
    if (at < 0) return false;
    DeleteDiagramme(*staff, *n);
    // The diagram left a lower index of its own staff: the copy moved down by one.
    *n = target == *staff ? static_cast<int16_t>(at - 1) : at;
    *staff = target;
    return true;
}

// --- Hit testing and selection ---

int16_t FindDiagrammeAtPoint(const Document* doc, Point point, PorteeHandle* staff, bool* corner) {
    return FindAt<ChordDiagram>(doc, point, staff, corner);
}

bool DiagrammeCornerAt(const Document* doc, Point point) {
    return AnyShown<ChordDiagram>(doc, [point](PorteeHandle, int16_t, const Rect& r) {
        return r.left == point.h && r.top == point.v;
    });
}

void SelectAllDiagrammes(Document* doc, bool on) { SelectAll<ChordDiagram>(doc, on); }

// Sets the flag and nothing else; no area is invalidated, so showing the change is left to the
// caller.
void SetEtatSelectDiagramme(PorteeHandle staff, int16_t n, bool on) {
    ChordDiagram* d = staff ? DiagramsOf(staff).at(n) : nullptr;
    if (!d) {
        AlertMessage("%s", "SetEtatSelectDiagramme: hors borne");
        return;
    }
    d->selected = on;
}

bool AnyDiagrammeSelected(PartHandle part) {
    bool any = false;
    ForEachSelected<ChordDiagram>(part, [&any](int16_t, PorteeHandle, int16_t) { any = true; });
    return any;
}

void DeleteSelectedDiagrammes(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    ForEachSelected<ChordDiagram>(part, [doc](int16_t, PorteeHandle staff, int16_t n) {
        // Must come before the deletion: the rectangle is worked out from the record, and
        // afterwards n would name the next diagram or none.
        if (doc) InvalDiagramme(doc, staff, n);
        DeleteDiagramme(staff, n);
    }, true);
}

void SetSelectedDiagrammesColours(PartHandle part, uint8_t colour) {
    Document* doc = part ? (**part).document : nullptr;
    ForEachSelected<ChordDiagram>(part, [doc, colour](int16_t, PorteeHandle staff, int16_t n) {
        // The three entries get the same value, so colour 0 makes the whole chart fall back to the
        // staff's colour.
        std::fill_n(DiagramsOf(staff).at(n)->colours, 3, colour);
        if (doc) InvalDiagramme(doc, staff, n);
    });
}

void FrameSelectedDiagrammes(Document* doc, void (*frame)(Document* doc, const Rect* rect)) {
    FrameSelected<ChordDiagram>(doc, frame);
}

// --- The 'DIAG' scrap ---

std::vector<uint8_t> EncodeDiagrammeScrap(const DiagrammeScrap& scrap) {
    // Nine bytes lead: count 4, mark 4, mode 1. Three range entries then take 3 * 64 bytes, 201 in
    // total.
    OrvoWriter out;
    out.u32le(static_cast<uint32_t>(scrap.entries.size()));
    out.u32le(kDiagrammeScrapMagic);
    out.u8(scrap.mode);
    for (const DiagrammeScrapEntry& e : scrap.entries) {
        // Only range entries carry this offset, which makes them 64 bytes instead of 62; the
        // decoder derives its entry size from the mode in the same way.
        if (scrap.mode == kModeRange) out.u16le(static_cast<uint16_t>(e.staffOffset));
        WriteDiagrammeRecord(out, e.diagram);
    }
    return out.bytes();
}

bool DecodeDiagrammeScrap(const uint8_t* data, size_t size, DiagrammeScrap* scrap) {
    if (!scrap) return false;
    scrap->entries.clear();
    OrvoReader in(data, size);
    // The mask limits the count to 65535, which also keeps count * entrySize small enough not to
    // overflow.
    const uint32_t count = in.u32le() & 0xFFFF;
    // Kept in a variable instead of returning at once, so the three header fields are read in
    // order and judged together below.
    const bool magic = in.u32le() == kDiagrammeScrapMagic;
    scrap->mode = in.u8();
    const size_t entrySize = kDiagrammeRecordSize + (scrap->mode == kModeRange ? 2 : 0);
    // The count comes from the scrap: every entry it promises must be there.
    if (!in.ok() || !magic || count * entrySize > in.remaining()) return false;
    // Comes after the length check, so a damaged count cannot cause a large allocation.
    scrap->entries.resize(count);
    for (DiagrammeScrapEntry& e : scrap->entries) {
        e.staffOffset = scrap->mode == kModeRange ? in.s16le() : 0;
        ReadDiagrammeRecord(in, &e.diagram);
        SanitizeChord(&e.diagram.chord);
    }
    return in.ok();
}

void CopyDiagrammes(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    if (!doc) return;
    DiagrammeScrap scrap{};
    // Selection modes other than range are stored as 0, the only other value the scrap knows.
    scrap.mode = (**part).selectionMode == kModeRange ? kModeRange : 0;
    int32_t from = 0, to = 0;
    GetSelectionTimes(part, &from, &to);
    ForEachSelected<ChordDiagram>(part, [&](int16_t offset, PorteeHandle staff, int16_t n) {
        // Works on a copy: PrepareCopied adapts it for the scrap while the document's own record
        // stays as it is.
        ChordDiagram d = *DiagramsOf(staff).at(n);
        PrepareCopied(doc, staff, n, scrap.mode == kModeRange, from, &d);
        scrap.entries.push_back({offset, d});
    });
    // With nothing selected the scrap keeps its former content, as PutScrap is not reached.
    if (scrap.entries.empty()) return;
    const std::vector<uint8_t> bytes = EncodeDiagrammeScrap(scrap);
    PutScrap(static_cast<int32_t>(bytes.size()), FourCC("DIAG"), bytes.data());
}

bool PasteDiags(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    if (!doc) return false;
    Handle held = NewHandle(0);
    if (!held) return false;
    int32_t offset = 0;
    const int32_t length = GetScrap(held, FourCC("DIAG"), &offset);
    // A negative length is an error or a missing 'DIAG' entry and ends quietly, unlike damaged
    // data below. The comparison with the handle's size keeps the decoder inside the bytes really
    // held.
    if (length < 0 || length > GetHandleSize(held)) {
        DisposeHandle(held);
        return false;
    }
    DiagrammeScrap scrap;
    const bool ok = DecodeDiagrammeScrap(reinterpret_cast<const uint8_t*>(*held), static_cast<size_t>(length), &scrap);
    // The decoded entries own their data, so the handle can go here, before the success and
    // failure paths part.
    DisposeHandle(held);
    if (!ok) {
        AlertMessage("%s", "Paste Diags : Bad Scrap Data");
        return false;
    }
    const bool rangeMode = scrap.mode == kModeRange;
    // Taken once before the loop, so that the entries keep their places relative to each other.
    const PasteBase base = GetPasteBase(doc, part);
    for (DiagrammeScrapEntry& e : scrap.entries) {
        ChordDiagram& d = e.diagram;
        PorteeHandle target = PasteTarget(doc, part, rangeMode, base, e.staffOffset, d.top);
        // An entry that finds no staff is dropped, and the others are still pasted.
        if (!target) continue;
        // DrawDiagrammes passes over diagrams being dragged, so a flag copied in mid-drag would
        // leave the pasted one invisible.
        d.dragged = 0;
        // Reduces whatever byte the scrap held to 0 or 1 before PlacePasted and later code work
        // with it.
        d.pixelPosition = d.pixelPosition ? 1 : 0;
        // The copier's dictionary index and transposition may be stale by now.
        MatchDiagrammeChord(&d);
        PlacePasted(doc, target, rangeMode, base, &d);
        const int16_t n = AppendCopy(target, d);
        // Out of memory ends the loop; the diagrams already added stay, and the result is still
        // true.
        if (n < 0) break;
        if (!rangeMode) StepOffOthers<ChordDiagram>(doc, target, n);
        // Comes last, once StepOffOthers has had its chance to move the diagram, so the final
        // place is the one redrawn.
        InvalDiagramme(doc, target, n);
    }
    return true;
}
