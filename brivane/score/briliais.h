// Graphic objects of a staff: pictures from the graphics bank, or picture or BMP data of their own.
// An object spans times of the music (it stretches with the measures) or fixed pixels of the part,
// and is placed vertically from the staff's reference line.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

enum : uint8_t {
    kLiaisonPicture = 1,  // data holds a picture
    kLiaisonBmp = 2,      // data holds a BMP file's bytes
};

// One graphic object; a staff's objects form one handle array. Its stored form (score files, the
// scrap) is 28 bytes with a 32-bit data field written as 0: see WriteLiaisonRecord.
struct Liaison {
    uint8_t kind;  // kLiaisonPicture, kLiaisonBmp, or another value for a bank picture
    uint8_t pad;
    Handle data;   // owned: copied and disposed with the object; none for a bank picture
    int16_t pictureId;
    int32_t start;  // start time, or left x in part pixels when pixelPosition is set
    int32_t end;
    int32_t top;    // pixels below the staff's reference line
    int32_t bottom;
    uint8_t colour;
    uint8_t pixelPosition;
    uint8_t selected;
    uint8_t dragged;
};
constexpr int32_t kLiaisonRecordSize = 28;

// The 'LIAI' scrap's mark after its count.
constexpr uint32_t kLiaisonScrapMagic = 0xCAFEDECA;
// A new object is at most this large; a resized or edited one at least kLiaisonMinSide each way.
constexpr int32_t kLiaisonMaxWidth = 200;
constexpr int32_t kLiaisonMaxHeight = 100;
constexpr int32_t kLiaisonMinSide = 8;

// --- Storage ---

// Appends a zero-filled object; its index, or -1 when out of memory.
int16_t AppendLiaison(PorteeHandle staff);
// Frees object n's data and closes the gap; n out of range is internal error briliais 1 (false).
bool DeleteLiaison(PorteeHandle staff, int16_t n);
// Frees every object and its data, then the array (count 0).
void DisposeLiaisons(PorteeHandle staff);
// destination := source with a duplicate of its data of its own; false (destination's data null)
// when out of memory.
bool CopyLiaisonRecord(const Liaison* source, Liaison* destination);
// A copy of the array with every data handle duplicated; null when none or out of memory.
Handle DuplicateLiaisons(PorteeHandle staff);
// Once n measures were inserted at m (the table holds them): objects from m's start on move by
// their length. Before n measures at m are deleted (the table still holds them): objects starting
// in them go, later ones move back. An object anchored to pixels moves by the measures' pixels and
// keeps its width.
void InsertMeasuresInLiaisons(PorteeHandle staff, int16_t m, int16_t n);
void DeleteMeasuresInLiaisons(PorteeHandle staff, int16_t m, int16_t n);

// --- Geometry and drawing ---

// The object's start and end as times, its pixels converted when it is pixel-anchored.
void GetLiaisonTimes(PartHandle part, const Liaison* l, int32_t* start, int32_t* end);
// Window rectangle of object n when the part's x xOrigin is at the music's left edge.
bool GetLiaisonObjRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect);
// The same as the score window shows it now.
bool GetLiaisonRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect);
void InvalLiaison(Document* doc, PorteeHandle staff, int16_t n);
// Its start or end lies in from..to, or it starts before and ends after from.
bool LiaisonInTimeRange(PartHandle part, const Liaison* l, int32_t from, int32_t to);
// Every object of the range meeting clip, but those being dragged, drawn as the pass that draws
// the staff from time `from` places them.
void DrawLiaisons(PorteeHandle staff, const Rect* clip, int32_t from, int32_t to);
// One object scaled into rect: its BMP (or the decoder's message), its picture, the bank's
// picture, or a crossed box when there is none.
void DrawLiaison(const Rect* rect, const Liaison* l);
// The picture's own frame from (0, 0): true when found; otherwise (0, 0, 32, 32) and false.
bool GetLiaisonPictureBounds(const Liaison* l, Rect* rect);
// Displayed size x 100 / the picture's size; 100 for a picture with no size.
int32_t LiaisonScaleFactor(int32_t shown, int32_t picture);
// The size a picture takes at the factors (per cent, fractions dropped): a new object at most
// kLiaisonMaxWidth x kLiaisonMaxHeight, an edited one at least kLiaisonMinSide each way.
void ScaleLiaisonSize(const Rect* picture, int32_t hFactor, int32_t vFactor, bool fresh, int32_t* width,
                      int32_t* height);

// --- Placing, moving and resizing ---

// l's start, end, top and bottom from a window rectangle over staff, in l's own unit.
void SetLiaisonRect(const Document* doc, PorteeHandle staff, Liaison* l, const Rect* rect);
// A new object's place for a click: centred on it when anchored to pixels, else from the time
// under it; vertically centred on it.
void PlaceNewLiaison(const Document* doc, PorteeHandle staff, Liaison* l, Point click, int32_t width, int32_t height);
// Object n's bottom-right corner to rect's, which is kept at least kLiaisonMinSide each way.
void ResizeLiaison(const Document* doc, PorteeHandle staff, int16_t n, const Rect* rect);
// Object n to the window rectangle rect, on the shown staff under rect's top edge, which may be
// another one: *staff and *n follow the object. False, nothing changed, when no staff lies there
// or memory is short.
bool MoveLiaison(Document* doc, PorteeHandle* staff, int16_t* n, const Rect* rect);

// --- Hit testing, selection and the scrap ---

// frame(doc, the visible part of its window rectangle) for every selected object of the shown
// staves whose objects are shown.
void FrameSelectedLiaisons(Document* doc, void (*frame)(Document* doc, const Rect* rect));

// From the first visible staff down, over the shown staves whose objects are shown: the first
// object whose window rectangle holds point, its staff, and whether the point is within 8 pixels
// of its bottom-right corner. -1 when none.
int16_t FindLiaisonAt(const Document* doc, Point point, PorteeHandle* staff, bool* corner);
void SelectAllLiaisons(Document* doc, bool on);
// A bad index is told in an alert.
void SetEtatSelectLiaison(PorteeHandle staff, int16_t n, bool on);
// The selection rule: flagged objects in object mode; in range mode those of the selected staves
// within the selection's times.
bool AnyLiaisonSelected(PartHandle part);
void DeleteSelectedLiaisons(PartHandle part);
void SetSelectedLiaisonsColour(PartHandle part, uint8_t colour);
// The selected objects into the scrap as 'LIAI' (nothing when none is selected).
void CopyLiaisons(PartHandle part);
// The 'LIAI' scrap's objects onto the staves; false when there is none or it is damaged (told).
// The caller saves for undo.
bool PasteGrafs(PartHandle part);

// The 28-byte stored form, native (little-endian) order for the scrap. The data field reads as
// nothing and is written as 0.
class OrvoReader;
class OrvoWriter;
void WriteLiaisonRecord(OrvoWriter& out, const Liaison& l);
bool ReadLiaisonRecord(OrvoReader& in, Liaison* l);

// The rendering pass's hook: the objects of the range inside the port's clip.
void DrawPorteeLiaisons(PorteeHandle staff, int32_t t1, int32_t t2);
