// Graphic objects of a staff: pictures from the graphics bank, or picture or BMP data of their own.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

enum : uint8_t {
    kLiaisonPicture = 1,  // data holds a picture
    kLiaisonBmp = 2,      // data holds a BMP file's bytes
};

// One graphic object; a staff's objects form one handle array.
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

// Appends a zero-filled object; its index, or -1 when out of memory.
int16_t AppendLiaison(PorteeHandle staff);
// Frees every object and its data, then the array (count 0).
void DisposeLiaisons(PorteeHandle staff);
// A copy of the array with every data handle duplicated; null when none or out of memory.
Handle DuplicateLiaisons(PorteeHandle staff);

// --- The selection's graphic objects, for the edit operations ---
// Until the graphic objects' editing exists, none is ever selected, so these find and change nothing.

bool AnyLiaisonSelected(PartHandle part);
void DeleteSelectedLiaisons(PartHandle part);
void SetSelectedLiaisonsColour(PartHandle part, uint8_t colour);
// 'LIAI' into the scrap; the paste is false when the scrap holds none.
void CopyLiaisons(PartHandle part);
bool PasteGrafs(PartHandle part);

// --- Measures inserted or deleted: the rules of the text objects ---
void InsertMeasuresInLiaisons(PorteeHandle staff, int16_t m, int16_t n);
void DeleteMeasuresInLiaisons(PorteeHandle staff, int16_t m, int16_t n);
