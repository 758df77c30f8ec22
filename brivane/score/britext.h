// Text objects of a staff and the text style shared with the document's titles.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct TextStyle {
    int16_t font;   // font number (3)
    uint8_t face;   // style bits 0-6; bit 7 multi-line text laid out by TextEdit
    uint8_t pad;
    int16_t size;   // point size; 0 counts as 12 where a line height is needed
    uint16_t red, green, blue;
};
static_assert(sizeof(TextStyle) == 12, "the text style is 12 bytes");

// The header of a text object. A staff's objects lie one after another in its texts handle, each
// header followed by its `length` bytes of text (the NUL included).
struct TextObject {
    int32_t start;   // span in score ticks
    int32_t end;
    int32_t top;     // pixels below the staff's reference line
    int32_t bottom;
    TextStyle style;
    uint16_t length;
    uint8_t selected;
    uint8_t dragged;
    uint16_t number;  // sequence number for karaoke and MIDI export
    uint16_t uses;
};
static_assert(sizeof(TextObject) == 36, "the text object header is 36 bytes");

// Appends an object holding text (cut to 65534 characters) with a zeroed header and its length
// set; its index, or -1 when out of memory. The headers lie at unaligned offsets: they are copied
// out and in, never used in place.
int16_t AppendTextObject(PorteeHandle staff, const char* text);
// Frees the staff's text objects (count 0, no handle).
void DisposeTextObjects(PorteeHandle staff);
// A copy of the staff's text objects, for staff copies; null when it has none or out of memory.
Handle DuplicateTextObjects(PorteeHandle staff);

// --- The selection's text objects, for the edit operations ---
// Until the text objects' editing exists, none is ever selected, so these find and change nothing.

bool AnyTextSelected(PartHandle part);
void DeleteSelectedTexts(PartHandle part);
void SetSelectedTextsColour(PartHandle part, uint8_t colour);
// 'TXTS' into the scrap; the paste is false when the scrap holds none.
void CopyTexts(PartHandle part);
bool PasteTexts(PartHandle part);

// --- Measures inserted or deleted ---
// With t1 and t2 the starts of measures m and m + n: on insertion the objects from t1 on move by
// t2 - t1; on deletion those from t2 on move back by it and those starting in t1..t2-1 go.
void InsertMeasuresInTexts(PorteeHandle staff, int16_t m, int16_t n);
void DeleteMeasuresInTexts(PorteeHandle staff, int16_t m, int16_t n);
