// Chord diagrams on staves: small guitar chord charts anchored like the graphic objects, to times of
// the music or to pixels of the part, and vertically to the staff's reference line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "briconv.h"
#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// One guitar chord chart placed on a staff; a staff's diagrams form one handle array. Its stored
// form in the scrap is 62 bytes (kDiagrammeRecordSize), written field by field.
struct ChordDiagram {
    Chord chord;
    int32_t start;  // start time, or left x in part pixels when pixelPosition is set
    int32_t end;
    int32_t top;    // pixels below the staff's reference line
    int32_t bottom;
    int16_t dictionaryIndex;  // entry of the guitar chord dictionary (-1 none)
    int16_t transposition;
    int16_t spare;
    uint8_t options;     // bit 0: show the chord name
    uint8_t colours[3];  // palette indexes; 0 takes the one before (the first: the staff's)
    uint8_t pixelPosition;
    uint8_t selected;
    int16_t dragged;
};
constexpr int32_t kDiagrammeRecordSize = 62;
constexpr uint8_t kDiagrammeShowName = 0x01;
// The 'DIAG' scrap's mark after its count.
constexpr uint32_t kDiagrammeScrapMagic = 0xCAFEDECA;
// A resized or new diagram is at least this large each way.
constexpr int32_t kDiagrammeMinSide = 8;

// --- Storage ---

// Appends a zero-filled diagram; its index, or -1 when out of memory.
int16_t AppendDiagramme(PorteeHandle staff);
// n out of range is internal error bridiagr 1 (false).
bool DeleteDiagramme(PorteeHandle staff, int16_t n);
void DisposeDiagrammes(PorteeHandle staff);
// A copy of the staff's diagrams; null when none or out of memory.
Handle DuplicateDiagrammes(PorteeHandle staff);
// Matches every diagram's chord against the guitar chord dictionary again, setting its dictionary
// index and transposition (-1 and 0 when nothing matches); true when an index changed.
bool RefreshDiagrammesChords(PorteeHandle staff);
// The same for one diagram.
void MatchDiagrammeChord(ChordDiagram* d);

// --- Measures inserted or deleted: the rules of the graphic objects ---
void InsertDiagrammesMeasures(PorteeHandle staff, int16_t m, int16_t n);
void DeleteDiagrammesMeasures(PorteeHandle staff, int16_t m, int16_t n);

// --- Geometry and drawing ---

// Window rectangle of diagram n when the part's x xOrigin is at the music's left edge.
bool GetDiagrammeObjRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect);
// The same as the score window shows it now.
bool GetDiagrammeWindowRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect);
void InvalDiagramme(Document* doc, PorteeHandle staff, int16_t n);
bool DiagrammeInRange(PartHandle part, const ChordDiagram* d, int32_t from, int32_t to);
// The three colours as drawn: 0 takes the one before, the first the staff's.
void ResolveDiagrammeColours(PorteeHandle staff, const ChordDiagram* d, uint8_t colours[3]);
// Every diagram of the range meeting clip, but those being dragged.
void DrawDiagrammes(PorteeHandle staff, const Rect* clip, int32_t from, int32_t to);
// One chart in rect; an index outside the dictionary (or -1) draws nothing, and is no error.
void DrawDiagramme(const Rect* rect, const ChordDiagram* d, const uint8_t colours[3]);
// The rendering pass's hook: the diagrams of the range inside the port's clip.
void DrawPorteeDiagrammes(PorteeHandle staff, int32_t t1, int32_t t2);

// --- Placing, moving and resizing ---

// d's start, end, top and bottom from a window rectangle over staff, in d's own unit.
void SetDiagrammeRect(const Document* doc, PorteeHandle staff, ChordDiagram* d, const Rect* rect);
// A new diagram width x height centred on the click, in its own unit.
void PlaceNewDiagramme(const Document* doc, PorteeHandle staff, ChordDiagram* d, Point click, int32_t width,
                       int32_t height);
// Diagram n's bottom-right corner to rect's, kept at least kDiagrammeMinSide each way.
void ResizeDiagramme(const Document* doc, PorteeHandle staff, int16_t n, const Rect* rect);
// Diagram n to the window rectangle rect, on the shown staff under its top edge; *staff and *n
// follow it. False, nothing changed, when no staff lies there or memory is short.
bool MoveDiagramme(Document* doc, PorteeHandle* staff, int16_t* n, const Rect* rect);

// --- Hit testing and selection ---

// The first diagram of the shown staves holding point, its staff, and whether the point is near
// its bottom-right corner; -1 when none.
int16_t FindDiagrammeAtPoint(const Document* doc, Point point, PorteeHandle* staff, bool* corner);
// A diagram of the shown staves has its window top-left exactly at point.
bool DiagrammeCornerAt(const Document* doc, Point point);
void SelectAllDiagrammes(Document* doc, bool on);
// A bad index is told in an alert.
void SetEtatSelectDiagramme(PorteeHandle staff, int16_t n, bool on);
// The selection rule of the graphic objects.
bool AnyDiagrammeSelected(PartHandle part);
void DeleteSelectedDiagrammes(PartHandle part);
void SetSelectedDiagrammesColours(PartHandle part, uint8_t colour);
// frame(doc, visible rectangle) for every selected diagram shown.
void FrameSelectedDiagrammes(Document* doc, void (*frame)(Document* doc, const Rect* rect));

// --- The 'DIAG' scrap ---

struct DiagrammeScrapEntry {
    int16_t staffOffset;  // range mode: from the first selected staff
    ChordDiagram diagram;
};
struct DiagrammeScrap {
    uint8_t mode;  // 1 range, 0 objects
    std::vector<DiagrammeScrapEntry> entries;
};
// Native (little-endian) order: count (32 bits written, the low 16 read), mark, mode, entries.
std::vector<uint8_t> EncodeDiagrammeScrap(const DiagrammeScrap& scrap);
// False for a wrong mark or an entry cut short; every count is checked against what remains.
bool DecodeDiagrammeScrap(const uint8_t* data, size_t size, DiagrammeScrap* scrap);
// The selected diagrams into the scrap (nothing when none is selected).
void CopyDiagrammes(PartHandle part);
// The scrap's diagrams onto the staves, matched again against the dictionary; false when there is
// none or it is damaged (told). The caller saves for undo.
bool PasteDiags(PartHandle part);
