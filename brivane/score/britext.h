// Text objects of a staff and the text style shared with the document's titles: storage, measure
// edits, drawing, hit testing and the text tool, the selection, the 'TXTS' scrap, lyrics and the
// look-up that karaoke and export walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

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

enum : uint8_t { kTextMultiLine = 0x80 };
// Undo codes ('STR#' 1002) and texts ('STR#' 1000) of the text tool and the lyrics editor.
enum : int16_t {
    kUndoNewText = 38,
    kUndoResizeText = 73,
    kUndoMoveText = 74,
    kUndoLyrics = 81,
    kTooManyLyricGroupsText = 58,
};
inline constexpr OrvoStringNeed kBritextStrings[] = {
    {1000, kTooManyLyricGroupsText, kTooManyLyricGroupsText},
    {1002, kUndoNewText, kUndoNewText},
    {1002, kUndoResizeText, kUndoMoveText},
    {1002, kUndoLyrics, kUndoLyrics},
};

// Font 3, size 10, plain, black.
TextStyle DefaultTextStyle();
// The size a style is drawn at: 1..127 as it stands, anything else (0 included) 12, so that no
// stored size reaches the glyph scaler or the glyph cache's key out of range.
int16_t DrawnTextSize(int16_t size);
// Sizes a user may choose; others are refused with a beep.
inline bool IsChoosableTextSize(int32_t size) { return size >= 1 && size <= 127; }

// --- Storage ---

// Appends an object holding text (cut to 65534 characters) with a zeroed header and its length
// set; its index, or -1 when out of memory. The headers lie at unaligned offsets: they are copied
// out and in, never used in place.
int16_t AppendTextObject(PorteeHandle staff, const char* text);
// Object index removed (when >= 0), then header and text appended; the new index, or -1.
int16_t StoreTextObject(PorteeHandle staff, int16_t index, const TextObject& header, const char* text);
// Copies header n out; the text, valid until the handle moves, or null when there is no object n.
const char* GetTextObject(PorteeHandle staff, int16_t n, TextObject* header);
bool SetTextObjectHeader(PorteeHandle staff, int16_t n, const TextObject& header);
// Byte offset of object n of a list holding count objects; -1 when the list does not hold it.
Size TextObjectOffset(Handle texts, int16_t count, int16_t n);
// A bad index is reported (britext 1) and removes nothing.
bool DeleteTextObject(PorteeHandle staff, int16_t n);
// The importers' append: default style, top 16, bottom 30.
int16_t AddTextObject(PorteeHandle staff, int32_t start, int32_t end, const char* text);
// Frees the staff's text objects (count 0, no handle).
void DisposeTextObjects(PorteeHandle staff);
// A copy of the staff's text objects, for staff copies; null when it has none or out of memory.
Handle DuplicateTextObjects(PorteeHandle staff);

// Objects from the start of measure m move by the length of the n measures inserted there.
void InsertMeasuresInTexts(PorteeHandle staff, int16_t m, int16_t n);
// Objects starting in measures m..m+n-1 go, later ones move back; earlier ones stay as they are.
void DeleteMeasuresInTexts(PorteeHandle staff, int16_t m, int16_t n);

// --- Geometry and drawing ---

// The object's rectangle with x measured from xOrigin (the part x of the first time drawn).
void GetTextObjectRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect);
// In the window, as the score view shows it now.
void GetTextRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect);
void InvalTextObject(Document* doc, PorteeHandle staff, int16_t n);
// The objects overlapping from..to inside clip (the staff's area when null), not being dragged.
void DrawTextObjects(PorteeHandle staff, const Rect* clip, int32_t from, int32_t to);
void DrawTextObject(const Rect& rect, const TextObject& header, const char* text);
// The rendering pass's slot.
void DrawStaffTexts(PorteeHandle staff, int32_t t1, int32_t t2);
void ApplyTextStyle(const TextStyle& style);
void SetDefaultTextStyle();

// --- Editing ---

// Object n in the styled text editor; its new index, n unchanged on Cancel, -1 for an empty text.
// A new object (top equal to bottom) is placed at the click's window y, at the time under x.
int16_t EditTextObject(Document* doc, PorteeHandle staff, int16_t n, Point click);

// --- Selection ---

void SelectAllTexts(Document* doc, bool on);
void SetEtatSelectTexte(PorteeHandle staff, int16_t n, bool on);
bool TextInTimeRange(const TextObject& header, int32_t from, int32_t to);
bool AnyTextSelected(PartHandle part);
void DeleteSelectedTexts(PartHandle part);
void SetSelectedTextsColour(PartHandle part, uint8_t colour);

// --- The 'TXTS' scrap ---

inline constexpr uint32_t kTextScrapMagic = 0xCAFEDECA;
struct TextScrapEntry {
    int16_t staffOffset;  // range mode only
    TextObject header;
    std::string text;
};
struct TextScrap {
    uint8_t mode;  // 1 range, 0 objects
    std::vector<TextScrapEntry> entries;
};
// The bytes of the scrap, in its layout (little-endian, as the scrap's native order).
std::vector<uint8_t> EncodeTextScrap(const TextScrap& scrap);
// False for a wrong magic or any entry that the bytes do not hold whole (each text ends with its
// NUL within its length).
bool DecodeTextScrap(const uint8_t* data, size_t size, TextScrap* scrap);
// 'TXTS' into the scrap; the paste is false when the scrap holds none or a damaged one.
void CopyTexts(PartHandle part);
bool PasteTexts(PartHandle part);

// --- Lyrics, karaoke and export ---

// The first text staff whose play flag is on, or null.
PorteeHandle FindLyricsPortee(PartHandle part);
bool PartHasTexts(PartHandle part);
int16_t CountTextsAtTime(PorteeHandle staff, int32_t t);
void NumberTextObjects(PartHandle part);
bool BuildTextIndex(PorteeHandle staff);
void FreeTextIndex();
// The object covering t numbered `number` (answered at once), else the least used (the highest on
// ties), counted; -1 (header zeroed, text empty) when none covers t.
int16_t GetTextAtTime(PorteeHandle staff, int32_t t, int16_t number, TextObject* header, const char** text);

// One syllable laid out by the lyrics editor.
struct LyricPiece {
    int32_t start, end, top, bottom;
    TextStyle style;
    std::string text;
};
// The style of the lyrics text at a character offset.
typedef TextStyle (*LyricStyleAt)(void* context, int32_t offset);
// Lyrics text ('/' between measures, '*' between the syllables of one) laid out along the play
// order into pieces; false with *group the first group (from 0) that has no play position.
bool LayOutLyrics(PartHandle part, const char* text, size_t length, LyricStyleAt styleAt, void* context,
                  std::vector<LyricPiece>* pieces, int32_t* group);
// The lyrics text of a staff, group by group along the play order, each syllable at its slot.
struct LyricRun {
    int32_t offset;  // of the syllable in the text
    int32_t length;
    TextStyle style;
};
std::string BuildLyricsEditText(PorteeHandle staff, std::vector<LyricRun>* runs);
// The lyrics editor of a text staff.
void EditLyrics(PorteeHandle staff);
