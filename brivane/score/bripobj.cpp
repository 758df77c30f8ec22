/*
 * Creates, copies, moves, swaps and frees a document's parts and a part's staves. Parts and staves
 * are handles listed in plain blocks that are reallocated as entries come and go. A part's lists
 * are described by one table of components, each with a flag and its operations, and the part
 * functions walk that table for the flags they are given. Each staff points back to its part,
 * stores its own index and may point into the part's instrument table, so moving, copying or
 * removing staves must be followed by repairing those links.
 */
#include "bripobj.h"

#include <algorithm>
#include <cstring>

#include "accomp.h"
#include "bridiagr.h"
#include "bridial.h"
#include "brigrill.h"
#include "briliais.h"
#include "chordline.h"
#include "measures.h"
#include "sclebat.h"
#include "scletemp.h"
#include "scletext.h"
#include "scorehooks.h"
#include "services.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sselgaff.h"
#include "toolbox/memory/ByteUtils.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/time/Time.h"

namespace {

constexpr const char* kModule = "bripobj";
constexpr int16_t kErrStaffIndex = 26;
constexpr int16_t kErrStaffKind = 28;
constexpr int16_t kErrPartIndex = 125;
constexpr int16_t kMinLeftMargin = 16;
constexpr int16_t kKeyMarginExtra = 26;
// Used for all four sides of a staff's area when the margin is computed, which gives an empty
// rectangle far outside normal coordinates.
constexpr int16_t kEmptyCoordinate = -32767;

// --- The empty staff kind ---

void EmptyPrepare(PorteeHandle) {}
void EmptyBackground(PorteeHandle, const Rect*, const Rect*, int32_t) {}
void EmptyHeader(PorteeHandle, const Rect*, const Rect*, int32_t, bool) {}
int16_t EmptyNoteToY(PorteeHandle, int32_t, int16_t, const NoteEvent*, uint8_t* shown) {
    if (shown) *shown = 2;  // no accidental
    return 0;
}
int16_t EmptyYToNote(PorteeHandle, Point, int16_t, NoteEvent*) { return -2; }
// Steps past the group so that a drawing loop always advances.
int16_t EmptyDrawNotes(PorteeHandle, int32_t, const NoteEvent*, int16_t index, int16_t, int32_t, int16_t, int16_t) {
    return static_cast<int16_t>(index + 1);
}
void EmptyMeasureStart(PorteeHandle, int16_t, int32_t, Point, bool) {}
void EmptyAddMenuItems(PorteeHandle, MenuInfo**) {}
bool EmptyMenuCommand(PorteeHandle, int16_t) { return false; }

// Filled by position, so the order here must match the members of PorteeKind. HasPorteeKind also
// compares against this table to tell whether a real kind was installed.
const PorteeKind kEmptyKind = {
    EmptyPrepare,   EmptyBackground, EmptyHeader,       EmptyNoteToY,      EmptyYToNote,
    EmptyDrawNotes, EmptyMeasureStart, EmptyAddMenuItems, EmptyMenuCommand,
};

// Slots an installer left empty get the empty kind's; drawHeader may stay empty by contract.
void FillEmptySlots(PorteeKind& k) {
    if (!k.prepare) k.prepare = kEmptyKind.prepare;
    if (!k.drawBackground) k.drawBackground = kEmptyKind.drawBackground;
    if (!k.noteToY) k.noteToY = kEmptyKind.noteToY;
    if (!k.yToNote) k.yToNote = kEmptyKind.yToNote;
    if (!k.drawNotes) k.drawNotes = kEmptyKind.drawNotes;
    if (!k.measureStart) k.measureStart = kEmptyKind.measureStart;
    if (!k.addMenuItems) k.addMenuItems = kEmptyKind.addMenuItems;
    if (!k.menuCommand) k.menuCommand = kEmptyKind.menuCommand;
}

// Indexed by the staff kind number in SetPorteeKind, so the order must follow the numbering of the
// kinds. The count below is derived from the table and serves as the upper bound of the range
// check.
void (*const kKindInstallers[])(PorteeHandle) = {
    InstallTrebleKind, InstallBassKind, InstallDrumKind, InstallTextKind,
    InstallTempoKind,  InstallAltoKind, InstallTenorKind,
};
constexpr int16_t kKindCount = sizeof kKindInstallers / sizeof kKindInstallers[0];

// --- Blocks of handles (a document's parts, a part's staves) ---

// A block one entry longer holding the first count entries; the old block is freed. Null
// (reported) when out of memory, the old block then kept.
template <typename T>
T* GrowBlock(T* block, int16_t count) {
    // The count is left to the caller, who must also store the returned pointer, since the old
    // block no longer exists after success. The new last entry holds no valid value until the
    // caller writes it.
    Ptr grown = NewPtr(static_cast<Size>((count + 1) * sizeof(T)));
    if (ReportMemError() || !grown) return nullptr;
    if (count > 0) BlockMove(block, grown, static_cast<Size>(count * sizeof(T)));
    DisposePtr(reinterpret_cast<Ptr>(block));
    return reinterpret_cast<T*>(grown);
}

// Takes entry n out: the block closes up and shrinks (keeping its size when the smaller copy
// cannot be made); freed when it becomes empty.
template <typename T>
void RemoveFromBlock(T*& block, int16_t& count, int16_t n) {
    // n must lie in 0..count-1. With count 4 and n 1, entries 2 and 3 move to 1 and 2 and count
    // becomes 3. The removed handle is not disposed here, so the caller must have kept it or have
    // no more use for it.
    for (int16_t i = n; i + 1 < count; i++) block[i] = block[i + 1];
    count--;
    if (count == 0) {
        DisposePtr(reinterpret_cast<Ptr>(block));
        block = nullptr;
        return;
    }
    Ptr smaller = NewPtr(static_cast<Size>(count * sizeof(T)));
    // The block is then longer than count needs, which does no harm: the entries are already
    // closed up, and later copies take count entries from it.
    if (!smaller) return;
    BlockMove(block, smaller, static_cast<Size>(count * sizeof(T)));
    DisposePtr(reinterpret_cast<Ptr>(block));
    block = reinterpret_cast<T*>(smaller);
}

// --- Components by flag ---

// How each component of a part is moved, forgotten, copied and freed. Forgetting clears the
// handle and its counts; moving also carries the settings kept with the list.
struct Component {
    // Selects the component in the flags argument of the part functions, and is passed on its own
    // by MakeRoomFor to free one component.
    int32_t flag;
    const void* (*list)(const Part& p);  // the component's block or handle; null when none
    // Overwrites the target's fields without freeing what they held, and leaves the source's in
    // place. Until forget runs on the source, or the swap is completed, two records name the same
    // list.
    void (*transfer)(const Part& from, Part& to);
    void (*forget)(Part& p);
    // Called only when the source has the component, so a null duplicate means failure. The
    // target's fields are set after the duplication has succeeded.
    bool (*copy)(PartHandle src, PartHandle dst);
    void (*dispose)(PartHandle part);
};

// A component that is one handle with its count.
template <Handle Part::*kList, int16_t Part::*kCount, Handle (*kDuplicate)(PartHandle), void (*kDispose)(PartHandle)>
constexpr Component CountedList(int32_t flag) {
    // The members and functions come in as template arguments because the lambdas must convert to
    // plain function pointers, which a lambda with captures cannot do.
    return {flag, [](const Part& p) -> const void* { return p.*kList; },
            [](const Part& f, Part& t) {
                t.*kList = f.*kList;
                t.*kCount = f.*kCount;
            },
            [](Part& p) {
                p.*kList = nullptr;
                p.*kCount = 0;
            },
            [](PartHandle src, PartHandle dst) {
                Handle h = kDuplicate(src);
                if (!h) return false;
                (**dst).*kList = h;
                (**dst).*kCount = (**src).*kCount;
                return true;
            },
            kDispose};
}

Handle DuplicatePlayOrder(PartHandle part) { return DuplicateHandle((**part).playOrder); }
void DisposePlayOrder(PartHandle part) { DisposeCountedList(&(**part).playOrder, &(**part).playOrderCount); }

// Builds the whole block aside and hands it to dst only when every staff has been copied. The
// copies already name dst as their part, and look up their instrument in dst's table if it has
// one.
bool CopyStaves(PartHandle src, PartHandle dst) {
    int16_t count = (**src).staffCount;
    auto* block = reinterpret_cast<PorteeHandle*>(NewPtr(static_cast<Size>(count * sizeof(PorteeHandle))));
    if (ReportMemError() || !block) return false;
    for (int16_t i = 0; i < count; i++) {
        block[i] = DuplicatePortee(dst, (**src).staves[i]);
        // Staff i failed, so the staves 0 to i-1 are freed from the last back, then the block.
        // With i = 2, staves 1 and 0 go. dst is not changed.
        if (!block[i]) {
            while (i > 0) DisposePortee(block[--i]);
            DisposePtr(reinterpret_cast<Ptr>(block));
            return false;
        }
    }
    (**dst).staves = block;
    (**dst).staffCount = count;
    return true;
}

void DisposeStaves(PartHandle part) {
    // Deletes at index 0 until none is left, since the later staves move down each time. Going
    // through DeletePortee also suspends playback and corrects the tracks. The break prevents an
    // endless loop when DeletePortee refuses, as it does for a null block.
    while ((**part).staffCount > 0)
        if (!DeletePortee(part, 0)) break;
    DisposePtrAndClear(reinterpret_cast<Ptr*>(&(**part).staves));
    (**part).staffCount = 0;
}

// In flag order. Repeat marks, the grid, the instruments and the staves carry more than a handle
// and a count.
const Component kComponents[] = {
    {kPartRepeatMarks, [](const Part& p) -> const void* { return p.repeatMarks; },
     [](const Part& f, Part& t) {
         t.repeatMarks = f.repeatMarks;
         t.repeatCount = f.repeatCount;
         t.lastMarkedBar = f.lastMarkedBar;
     },
     [](Part& p) {
         p.repeatMarks = nullptr;
         p.repeatCount = 0;
         p.lastMarkedBar = 0;
     },
     [](PartHandle src, PartHandle dst) {
         Handle h = DuplicateHandle((**src).repeatMarks);
         if (!h) return false;
         (**dst).repeatMarks = h;
         (**dst).repeatCount = (**src).repeatCount;
         (**dst).lastMarkedBar = (**src).lastMarkedBar;
         return true;
     },
     [](PartHandle part) {
         DisposeCountedList(&(**part).repeatMarks, &(**part).repeatCount);
         (**part).lastMarkedBar = 0;
     }},
    CountedList<&Part::tracks, &Part::trackCount, DuplicateAccompTrackList, DeleteAllAccompTracks>(kPartAccompTracks),
    {kPartInstruments, [](const Part& p) -> const void* { return p.instruments; },
     [](const Part& f, Part& t) {
         t.instruments = f.instruments;
         t.instrumentCapacity = f.instrumentCapacity;
         t.instrumentCount = f.instrumentCount;
     },
     [](Part& p) {
         p.instruments = nullptr;
         p.instrumentCapacity = 0;
         p.instrumentCount = 0;
     },
     [](PartHandle src, PartHandle dst) {
         Instrument** table = ScoreSound().duplicateInstrumentTable(src, true);
         if (!table) return false;
         (**dst).instruments = table;
         (**dst).instrumentCapacity = (**src).instrumentCapacity;
         (**dst).instrumentCount = (**src).instrumentCount;
         // Staves that dst already holds may still point into another table, so they are linked to
         // the slots of the new one. In a full copy the staves arrive later and are linked as they
         // are duplicated.
         RelinkStaffInstruments(dst);
         return true;
     },
     [](PartHandle part) { ScoreSound().disposeInstrumentTable(part); }},
    {kPartGrid, [](const Part& p) -> const void* { return p.grid; },
     [](const Part& f, Part& t) {
         t.grid = f.grid;
         t.gridCount = f.gridCount;
         t.gridNamesValid = f.gridNamesValid;
         t.gridRowFlag = f.gridRowFlag;
     },
     [](Part& p) {
         p.grid = nullptr;
         p.gridCount = 0;
     },
     [](PartHandle src, PartHandle dst) {
         Handle h = DuplicateGrid(src);
         if (!h) return false;
         (**dst).grid = h;
         (**dst).gridCount = (**src).gridCount;
         (**dst).gridNamesValid = (**src).gridNamesValid;
         (**dst).gridRowFlag = (**src).gridRowFlag;
         return true;
     },
     DisposeGrid},
    CountedList<&Part::patterns, &Part::patternCount, DuplicateRhythmPatterns, DisposeRhythmPatterns>(
        kPartRhythmPatterns),
    CountedList<&Part::placements, &Part::placementCount, DuplicatePatternPlacements, DisposePatternPlacements>(
        kPartPlacements),
    CountedList<&Part::signatures, &Part::signatureCount, DuplicateSignatureChanges, DisposeSignatureChanges>(
        kPartSignatures),
    CountedList<&Part::playOrder, &Part::playOrderCount, DuplicatePlayOrder, DisposePlayOrder>(kPartPlayOrder),
    {kPartStaves, [](const Part& p) -> const void* { return p.staves; },
     [](const Part& f, Part& t) {
         t.staves = f.staves;
         t.staffCount = f.staffCount;
     },
     [](Part& p) {
         p.staves = nullptr;
         p.staffCount = 0;
     },
     CopyStaves, DisposeStaves},
    CountedList<&Part::measures, &Part::measureCount, DuplicateMeasureTable, DisposeMeasureTable>(kPartMeasures),
};

// Frees what dst holds of a component before it receives src's, so that nothing is lost; the same
// list on both sides (a whole-record copy not yet cleared) is not freed.
void MakeRoomFor(PartHandle dst, const Component& c, PartHandle src) {
    const void* held = c.list(**dst);
    if (held && held != c.list(**src)) DisposePartComponents(dst, c.flag);
}

// Staff n (handle staff) is gone: a track that had generated it forgets the handle, and the source
// staves of the others keep naming the same staves (one that refitted staff n now follows the grid).
void UpdateTracksForDeletedStaff(PartHandle part, PorteeHandle staff, int16_t n) {
    // n is the index the staff had before its removal, as the tracks still use the old numbering.
    // The deleted handle is compared by value and not followed.
    RecordList<AccompTrack> tracks = RecordsOf<AccompTrack>((**part).tracks, (**part).trackCount);
    AccompTrack* list = tracks.list;
    for (int32_t i = 0; i < tracks.count; i++) {
        if (list[i].generatedStaff == staff) list[i].generatedStaff = nullptr;
        // With n = 2, a track reading staff 2 gets -1, one reading staff 5 now reads 4, and one
        // reading staff 1 is unchanged.
        if (list[i].sourceStaff == n)
            list[i].sourceStaff = -1;
        else if (list[i].sourceStaff > n)
            list[i].sourceStaff--;
    }
}

void ClampSelectionStaves(Part& p) {
    // A part with no staves gets 0 for both ends. With 3 staves the range is 0..2, so 5 becomes 2
    // and -1 becomes 0.
    int32_t top = p.staffCount > 0 ? p.staffCount - 1 : 0;
    p.selection.firstStaff = std::clamp(p.selection.firstStaff, 0, top);
    p.selection.lastStaff = std::clamp(p.selection.lastStaff, 0, top);
}

// Events with a negative pitch do not count, so a staff holding nothing else is treated as empty
// by DeleteEmptyPortees. Pitch 0 does count.
bool HasSoundingNote(PorteeHandle staff) {
    RecordList<const NoteEvent> events = RecordsOf<const NoteEvent>((**staff).events, (**staff).eventCount);
    for (int32_t i = 0; i < events.count; i++)
        if (events.list[i].pitch >= 0) return true;
    return false;
}

uint32_t gLastSerial = 0;

uint32_t NextPorteeSerial() {
    // Zero is kept to mean no staff, and FindPorteeBySerial refuses it. When the counter wraps
    // from 0xFFFFFFFF to 0 it therefore goes on at 1.
    if (++gLastSerial == 0) gLastSerial = 1;
    return gLastSerial;
}

// Needed after staves change owner: each staff's back pointer would otherwise still name the part
// it came from.
void PointStavesAt(PartHandle part) {
    for (int16_t i = 0; i < (**part).staffCount; i++) (**(**part).staves[i]).part = part;
}

// Keeps what a copy takes: field := copy; false when there was something to copy and the copy failed.
bool Took(Handle* field, Handle source, Handle copy) {
    *field = copy;
    // A null copy of a null source is a success, so staves without tablature or texts can be
    // copied. The field is stored before the test, so that DisposePortee finds whatever was made.
    return !source || copy;
}

}  // namespace

// --- Documents and parts ---

Document* AllocDocument() {
    Ptr block = NewPtrClear(sizeof(Document));
    if (ReportMemError()) return nullptr;
    auto* doc = reinterpret_cast<Document*>(block);
    // Set explicitly, so that nothing depends on the zero fill having the value of kUndoNothing.
    doc->undo.action = kUndoNothing;
    return doc;
}

bool SetDocumentFileName(Document* doc, const char* name) {
    return doc && CopyBoundedText(doc->fileName, sizeof doc->fileName, name);
}

bool SetDocumentFolderName(Document* doc, const char* name) {
    return doc && CopyBoundedText(doc->folderName, sizeof doc->folderName, name);
}

// The part joins the document first and is filled in afterwards, so a later failure has to take it
// out again. Without a document the part simply stands alone.
PartHandle NewPart(Document* doc) {
    PartHandle part = AppendNewPart(doc);
    if (!part) return nullptr;
    Part& p = **part;  // a part's handle is never resized
    p.selectionMode = 1;
    p.measureLength = 384;
    p.tempo = 60;
    p.numerator = 4;
    p.denominator = 4;
    p.zoom = 10;
    int16_t first = ScoreSound().newInstrument(part);
    bool ok = first >= 0;
    if (ok) {
        ScoreSound().setInstrumentName(part, first, "...");
        // Setting the width of measure 12 is meant to make the table reach that index, which takes
        // 13 entries, 0 to 12. Success is judged from the resulting count.
        SetMeasureWidth(part, 12, kDefaultWidthFactor);
        ok = p.measureCount >= 13;
    }
    if (!ok) {
        // Taken out of the document's block before it is disposed, so that the document does not
        // list a freed handle. The index is certain to be found, because AppendNewPart has just
        // added the part.
        if (doc) RemoveFromBlock(doc->parts, doc->partCount, FindPartIndex(doc, part));
        DisposePart(part);
        return nullptr;
    }
    // The dates wait until nothing can fail, so that a failure leaves the document as it was.
    if (doc) {
        uint32_t now = 0;
        GetDateTime(&now);
        doc->editStart = doc->created = doc->changed = now;
        doc->saveCount = 1;
        doc->editSeconds = 0;
    }
    // Comes last because it also computes the left margin. With no staves yet, that margin depends
    // on the key width alone.
    SetPartKey(part, 0);
    return part;
}

PartHandle AppendNewPart(Document* doc) {
    // The count is a 16-bit number, and one more part than 32767 would overflow it.
    if (doc && doc->partCount == INT16_MAX) return nullptr;
    auto part = reinterpret_cast<PartHandle>(NewClearedHandle(sizeof(Part)));
    // Covers two cases: a null part when memory ran out, and a finished part that belongs to no
    // document.
    if (!part || !doc) return part;
    PartHandle* block = GrowBlock(doc->parts, doc->partCount);
    if (!block) {
        DisposeHandle(reinterpret_cast<Handle>(part));
        return nullptr;
    }
    // The count goes up only once the grown block holds the new handle, so a failure above leaves
    // the document's list as it was.
    block[doc->partCount] = part;
    doc->parts = block;
    doc->partCount++;
    (**part).document = doc;
    return part;
}

int16_t FindPartIndex(const Document* doc, PartHandle part) {
    if (!doc || !part) return -1;
    for (int16_t i = 0; i < doc->partCount; i++)
        if (doc->parts[i] == part) return i;
    return -1;
}

void SelectPart(Document* doc, int16_t n) {
    if (!doc || n < 0 || n >= doc->partCount) {
        ReportInternalError(kModule, kErrPartIndex);
        return;
    }
    // The current part is stored both as a handle and as an index. They are set together here, and
    // code that shifts the block must bring the index up to date.
    doc->currentPart = doc->parts[n];
    doc->currentIndex = n;
}

void RemovePart(Document* doc, PartHandle part) {
    int16_t n = FindPartIndex(doc, part);
    if (n < 0) {
        ReportInternalError(kModule, kErrPartIndex);
        return;
    }
    bool wasCurrent = doc->currentPart == part;
    // Closing the block before disposing the part means the document no longer lists the handle
    // when it is freed.
    RemoveFromBlock(doc->parts, doc->partCount, n);
    DisposePart(part);
    if (doc->partCount == 0) {
        doc->currentPart = nullptr;
        // Without parts there is nothing for SelectPart to accept, since it would report index 0
        // as an error, so both fields are reset directly.
        doc->currentIndex = 0;
    } else if (n == doc->partCount) {
        // Removing the last of three parts gives n = 2 and partCount 2, so part 1 is selected,
        // whichever part was current before.
        SelectPart(doc, static_cast<int16_t>(n - 1));
    } else if (wasCurrent) {
        // The caller may choose another, but the window never shows a freed part meanwhile.
        SelectPart(doc, n);
    } else {
        // The current part is still the same one, but its index drops by one if the removed part
        // stood before it. With part 3 current and part 1 removed, it becomes 2.
        int16_t current = FindPartIndex(doc, doc->currentPart);
        if (current >= 0) doc->currentIndex = current;
    }
}

PartHandle DuplicatePart(PartHandle part, int32_t flags) {
    // A null part takes the same path as a lack of memory and ends in the alert. The duplicate
    // keeps the source's document pointer but is not added to that document's list of parts.
    PartHandle copy = part ? reinterpret_cast<PartHandle>(NewClearedHandle(sizeof(Part))) : nullptr;
    if (copy) {
        **copy = **part;
        // The record was copied whole and still names the source's lists. They must be forgotten
        // before anything can fail, or DisposePart on the copy would free lists the source still
        // uses. On failure it then frees only components already duplicated.
        ClearPartComponents(copy);
        if (CopyPartComponents(part, copy, flags)) return copy;
        DisposePart(copy);
    }
    AlertMessage("Can't duplicate part because not enough memory...");
    return nullptr;
}

// Carries the plain settings and the document pointer, and none of the lists, their counts or the
// measure cache. Moving and swapping rely on it, so a new plain setting they should carry has to
// be added here.
void CopyPartFields(PartHandle src, PartHandle dst) {
    const Part& s = **src;
    Part& d = **dst;
    d.selectionMode = s.selectionMode;
    d.selection = s.selection;
    d.measureSelection = s.measureSelection;
    d.initialKey = s.initialKey;
    d.measureLength = s.measureLength;
    d.tempo = s.tempo;
    d.numerator = s.numerator;
    d.denominator = s.denominator;
    d.zoom = s.zoom;
    d.leftMargin = s.leftMargin;
    d.usedMeasures = s.usedMeasures;
    d.metronomeOn = s.metronomeOn;
    d.clickOn = s.clickOn;
    d.clickInstrument = s.clickInstrument;
    d.clickPitch = s.clickPitch;
    d.bellInstrument = s.bellInstrument;
    d.bellPitch = s.bellPitch;
    d.soloMode = s.soloMode;
    d.reservedInstrument = s.reservedInstrument;
    d.tracksOn = s.tracksOn;
    d.playMode = s.playMode;
    d.loop = s.loop;
    d.patternsOn = s.patternsOn;
    d.document = s.document;
}

void MovePartComponents(PartHandle src, PartHandle dst, int32_t flags) {
    // Moving a part onto itself must be refused: the transfer would change nothing, and forgetting
    // the source would then lose the lists without freeing them.
    if (!src || !dst || src == dst) return;
    // The settings are carried over whatever the flags are, even when no component is moved.
    CopyPartFields(src, dst);
    for (const Component& c : kComponents) {
        // A component the source does not have is skipped, so the target keeps its own.
        if (!(flags & c.flag) || !c.list(**src)) continue;
        MakeRoomFor(dst, c, src);
        c.transfer(**src, **dst);
        // Ends the shared ownership that the transfer created. Without it both parts would later
        // free the same list.
        c.forget(**src);
        if (c.flag == kPartStaves) PointStavesAt(dst);
        // When both components move, the instruments come first and this links the target's old
        // staves. It runs again once the moved staves have arrived, and then links those.
        if (c.flag == kPartStaves || c.flag == kPartInstruments) RelinkStaffInstruments(dst);
    }
}

void SwapPartComponents(PartHandle a, PartHandle b, int32_t flags) {
    if (!a || !b || a == b) return;
    // A Part on the stack with a pointer to it looks like a handle to CopyPartFields, which only
    // follows the pointers. It is not a memory manager block and must not be passed to code that
    // disposes or resizes handles.
    Part held{};
    Part* heldPtr = &held;
    PartHandle h = &heldPtr;
    CopyPartFields(a, h);
    CopyPartFields(b, a);
    CopyPartFields(h, b);
    for (const Component& c : kComponents) {
        if (!(flags & c.flag)) continue;
        // A three-way exchange that allocates and frees nothing, so it cannot fail half way. Empty
        // lists are exchanged too, unlike in a move: if a has a grid and b has none, b ends with
        // the grid and a with none.
        c.transfer(**a, held);
        c.transfer(**b, **a);
        c.transfer(held, **b);
    }
    PointStavesAt(a);
    PointStavesAt(b);
    // Without a table of its own, a copy's staves keep pointing into the table they were copied from.
    if ((**a).instruments) RelinkStaffInstruments(a);
    if ((**b).instruments) RelinkStaffInstruments(b);
}

// Copies lists only; the plain settings must be carried over separately, as DuplicatePart does
// with the whole record. After a failure the components copied so far stay in dst, and the caller
// decides what to do with them.
bool CopyPartComponents(PartHandle src, PartHandle dst, int32_t flags) {
    if (!src || !dst) return false;
    for (const Component& c : kComponents) {
        if (!(flags & c.flag) || !c.list(**src)) continue;
        MakeRoomFor(dst, c, src);
        if (!c.copy(src, dst)) {
            ReportMemError();
            return false;
        }
    }
    return true;
}

void ClearPartComponents(PartHandle part) {
    if (!part) return;
    // Nothing is freed here. This is for a record whose lists belong to another part; on a part
    // that owns its lists it would lose them. The measure cache is not a component and is cleared
    // separately below.
    for (const Component& c : kComponents) c.forget(**part);
    (**part).measureCache = nullptr;
    (**part).measureCacheCount = 0;
    (**part).measureCacheStaves = 0;
}

void DisposePartComponents(PartHandle part, int32_t flags) {
    if (!part) return;
    // Called even for a component the part does not have, so each dispose function must accept an
    // empty list.
    for (const Component& c : kComponents)
        if (flags & c.flag) c.dispose(part);
}

void DisposePart(PartHandle part) {
    if (!part) return;
    DisposePartComponents(part, kPartAllComponents);
    // The cache has no flag and is not in the component table, so disposing all components does
    // not free it.
    DisposeHandleAndClear(&(**part).measureCache);
    DisposeHandle(reinterpret_cast<Handle>(part));
}

void SetPartKey(PartHandle part, int16_t key) {
    if (!part) return;
    (**part).initialKey = key;
    // The widest key signature is part of the margin, so the margin must follow each change of
    // key.
    ComputeLeftMargin(part);
}

// Takes the largest of the minimum, the header widths of the shown staves, and the widest key plus
// its extra. With headers of 40 and a key width of 30, the key side gives 30 + 26 = 56 and wins.
void ComputeLeftMargin(PartHandle part) {
    if (!part) return;
    int32_t margin = kMinLeftMargin;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        (**staff).area = Rect{kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate, kEmptyCoordinate};
        // Runs before the header width is read, and for hidden staves as well, though those do not
        // widen the margin.
        if ((**staff).kindProcs.prepare) (**staff).kindProcs.prepare(staff);
        if ((**staff).shown) margin = std::max<int32_t>(margin, (**staff).headerWidth);
    }
    margin = std::max<int32_t>(margin, GetMaxKeyWidth(part) + kKeyMarginExtra);
    (**part).leftMargin = static_cast<int16_t>(std::min<int32_t>(margin, INT16_MAX));
}

// --- Staves ---

PorteeHandle NewPortee(PartHandle part) {
    if (!part) return nullptr;
    PorteeHandle staff = nullptr;
    Handle events = nullptr;
    PorteeHandle* block = nullptr;
    // Everything that can fail is allocated before the part is touched. GrowBlock comes last
    // because its success frees the old block, after which the new one has to be stored in the
    // part.
    if ((**part).staffCount < INT16_MAX) {
        staff = reinterpret_cast<PorteeHandle>(NewClearedHandle(sizeof(Portee)));
        // A handle of length zero rather than null, so the staff has an events handle from the
        // start.
        if (staff) events = NewClearedHandle(0);
        if (events) block = GrowBlock((**part).staves, (**part).staffCount);
    }
    // The block is null if any earlier step failed or the part is full, so this one test covers
    // all the failures. The handles made so far are released.
    if (!block) {
        if (events) DisposeHandle(events);
        if (staff) DisposeHandle(reinterpret_cast<Handle>(staff));
        AlertMessage("New Portee : plus de place m\x8Emoire");
        return nullptr;
    }
    Portee& s = **staff;
    for (int i = 0; i < kPendingNoteOffs; i++) {
        // The zero fill would read as time 0 and event 0, so unused entries are marked with -1.
        s.driver.noteOffTimes[i] = -1;
        s.driver.noteOffEvents[i] = -1;
    }
    s.events = events;
    s.part = part;
    s.serial = NextPorteeSerial();
    s.fontSize = 24;
    s.playOn = 1;
    s.shown = 1;
    s.drumDivision = 4;
    s.objectsShown = 1;
    s.textStyle.font = 3;
    s.textStyle.size = 12;
    s.kind = kPorteeTreble;
    s.chordNotes = 3;
    s.chordSpan = 1;
    // The kind number already says treble, but the procedures are the empty ones until
    // SetPorteeKind installs real ones. Until then drawing and hit testing can be called and do
    // nothing, and HasPorteeKind answers false.
    InstallEmptyPorteeKind(staff);

    Part& p = **part;
    block[p.staffCount] = staff;
    p.staves = block;
    p.staffCount++;
    // Taken after the count was raised, so the first staff is numbered 1 in its name while its
    // index is 0.
    int32_t number = p.staffCount;
    FormatNumberText(s.name, sizeof s.name, GetStrText(kStaffNameText), &number, 1);
    SetPorteeHeight(staff, 0);
    // Gives the new staff its index, which NewPorteeOfKind uses to delete the staff again if its
    // kind is refused.
    RenumberPortees(part);
    return staff;
}

PorteeHandle NewPorteeOfKind(PartHandle part, int16_t kind) {
    PorteeHandle staff = NewPortee(part);
    if (!staff) return nullptr;
    if (!SetPorteeKind(staff, kind)) {
        DeletePortee(part, (**staff).index);
        return nullptr;
    }
    return staff;
}

bool SetPorteeKind(PorteeHandle staff, int16_t kind) {
    if (!staff || kind < 0 || kind >= kKindCount) {
        ReportInternalError(kModule, kErrStaffKind);
        return false;
    }
    // Read before the installer runs and given back afterwards, so that changing the kind keeps
    // the staff's extra height.
    int16_t extra = GetPorteeExtraHeight(staff);
    kKindInstallers[kind](staff);
    // Must come before the call of prepare below, which does not test for an empty slot.
    FillEmptySlots((**staff).kindProcs);
    (**staff).kindProcs.prepare(staff);
    SetPorteeHeight(staff, extra);
    return true;
}

// Returns the stored index without searching, so it is right only after RenumberPortees has run
// for the latest change of the block.
int16_t GetPorteeIndex(PartHandle, PorteeHandle staff) { return staff ? (**staff).index : -1; }

// A serial stays with its staff when others are inserted or deleted, whereas an index shifts. A
// copied staff gets a new serial and is not found under the old one.
int16_t FindPorteeBySerial(PartHandle part, uint32_t serial) {
    if (!part || serial == 0) return -1;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if ((**(**part).staves[i]).serial == serial) return i;
    return -1;
}

void RenumberPortees(PartHandle part) {
    if (!part) return;
    for (int16_t i = 0; i < (**part).staffCount; i++) (**(**part).staves[i]).index = i;
}

bool DeletePortee(PartHandle part, int16_t n) {
    if (!part || !(**part).staves || n < 0 || n >= (**part).staffCount) {
        ReportInternalError(kModule, kErrStaffIndex);
        return false;
    }
    // Playback is held from before the staff leaves the block until the indexes are right again,
    // so it does not run on a staff being freed. The arguments are checked first, so an early
    // return leaves playback alone.
    ScoreSound().suspendPlayback(part);
    Part& p = **part;
    PorteeHandle staff = p.staves[n];
    RemoveFromBlock(p.staves, p.staffCount, n);
    // Comes before the staff is disposed, so no track still names the handle once it is freed.
    UpdateTracksForDeletedStaff(part, staff, n);
    DisposePortee(staff);
    if (p.selection.lastStaff >= n) p.selection.lastStaff = n - 1;
    ClampSelectionStaves(p);
    RenumberPortees(part);
    ScoreSound().resumePlayback(part);
    return true;
}

// Frees the staff's lists and then its record, but does not take it out of its part; DeletePortee
// does that first. It also serves for a half-made copy, so the list functions must accept null.
// The instrument pointer is not freed, as it leads into the part's table.
void DisposePortee(PorteeHandle staff) {
    if (!staff) return;
    DisposeHandleAndClear(&(**staff).events);
    (**staff).eventCount = 0;
    DisposeTablature(staff);
    DisposeChordNames(staff);
    DisposeTextObjects(staff);
    DisposeDiagrammes(staff);
    DisposeLiaisons(staff);
    DisposeHandle(reinterpret_cast<Handle>(staff));
}

void ClearNoteEvents(PorteeHandle staff) {
    if (!staff) return;
    // The handle is kept at length zero, the same state a new staff starts in.
    if ((**staff).events) ResizeHandle((**staff).events, 0);
    (**staff).eventCount = 0;
}

PorteeHandle DuplicatePortee(PartHandle part, PorteeHandle staff) {
    if (!staff) return nullptr;
    // This copies the record's bytes, so the copy also has the source's index, settings and handle
    // values. The index is right when a whole part is copied in order; otherwise the staves must
    // be renumbered after the copy is added.
    auto copy = reinterpret_cast<PorteeHandle>(DuplicateHandle(reinterpret_cast<Handle>(staff)));
    if (!copy) {
        ReportMemError();
        return nullptr;
    }
    Portee& c = **copy;
    const Portee& s = **staff;
    c.part = part;
    c.serial = NextPorteeSerial();
    // The source's handles must be dropped before the first duplication, because DisposePortee on
    // a failed copy would otherwise free the source's lists.
    c.events = c.tablature = c.chordLine = c.texts = c.liaisons = c.diagrams = nullptr;
    // The chain stops at the first failure, and the fields not reached stay null. DisposePortee
    // can then free exactly what was made.
    bool ok = Took(&c.events, s.events, DuplicateHandle(s.events)) &&
              Took(&c.tablature, s.tablature, DuplicateTablature(staff)) &&
              Took(&c.chordLine, s.chordLine, DuplicateHandle(s.chordLine)) &&
              Took(&c.texts, s.texts, DuplicateTextObjects(staff)) &&
              Took(&c.diagrams, s.diagrams, DuplicateDiagrammes(staff)) &&
              Took(&c.liaisons, s.liaisons, DuplicateLiaisons(staff));
    if (!ok) {
        ReportMemError();
        DisposePortee(copy);
        return nullptr;
    }
    // The slot is looked up again only when the target part has a table of its own. Otherwise the
    // copy goes on pointing at the slot its source used.
    if (c.driver.instrument && part && (**part).instruments)
        c.driver.instrument = ScoreSound().instrumentSlot(**part, c.instrument);
    return copy;
}

// Walks from the last staff down, because a deletion shifts only the staves after it and those
// have already been visited.
void RemoveGeneratedStaves(PartHandle part) {
    if (!part) return;
    // DeletePortee makes every track forget the staff it had generated.
    for (int16_t i = static_cast<int16_t>((**part).staffCount - 1); i >= 0; i--)
        if ((**(**part).staves[i]).generated) DeletePortee(part, i);
    ScoreShell().refreshPorteeListDialog(part);
}

void DeleteEmptyPortees(PartHandle part) {
    if (!part) return;
    // Held over the whole loop, including the time the user may be asked for confirmation, and not
    // just for each deletion.
    ScoreSound().suspendPlayback(part);
    for (int16_t i = 0; i < (**part).staffCount;) {
        PorteeHandle staff = (**part).staves[i];
        // Text objects alone make a staff worth keeping, even when it has no sounding note.
        bool empty = (**staff).textCount == 0 && !HasSoundingNote(staff);
        // The question is put only for an empty staff, and a refusal keeps it. After a deletion i
        // stays the same, because the next staff has moved into its place: when staff 1 goes, the
        // former staff 2 is examined as staff 1.
        if (empty && ConfirmDeleteStaffTracks(part, i) && DeletePortee(part, i)) continue;
        i++;
    }
    ScoreSound().resumePlayback(part);
}

// Needed whenever a part's instrument table or its staves are replaced. The slot is found again
// from the instrument number kept in the staff, and a staff with no slot stays without one.
void RelinkStaffInstruments(PartHandle part) {
    if (!part) return;
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        Portee& s = **(**part).staves[i];
        if (s.driver.instrument) s.driver.instrument = ScoreSound().instrumentSlot(**part, s.instrument);
    }
}

void InstallEmptyPorteeKind(PorteeHandle staff) {
    if (staff) (**staff).kindProcs = kEmptyKind;
}

bool HasPorteeKind(PorteeHandle staff) {
    // Only drawNotes is compared, so a kind whose installer left that slot empty, and had it
    // filled from the empty kind, also counts as having no kind.
    return staff && (**staff).kindProcs.drawNotes && (**staff).kindProcs.drawNotes != kEmptyKind.drawNotes;
}
