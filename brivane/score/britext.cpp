// Text objects of a staff: storage, measure edits, drawing, the selection, the 'TXTS' scrap and the
// look-up that karaoke and export walk.
#include "britext.h"

#include <algorithm>
#include <cstring>

#include "bricvt.h"
#include "bridial.h"
#include "britextEditor.h"
#include "drawhelpers.h"
#include "measures.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/textedit/TextEdit.h"

namespace {

constexpr const char* kModule = "britext";
constexpr ResType kTextScrapType = FourCC("TXTS");
// Each object in the list is one of these headers followed directly by its text, and `length`
// counts the text's closing NUL. "abc" thus takes the header size plus 4 bytes. Records vary in
// size, so every position has to be found by walking from the start.
constexpr Size kHeaderSize = static_cast<Size>(sizeof(TextObject));

// The offsets of one staff's objects, for the karaoke and export walk.
std::vector<Size> gIndex;
// The staff whose offsets gIndex holds. GetTextAtTime compares it with the staff it is asked about
// and answers -1 for a different one, so offsets are never applied to another staff's list.
PorteeHandle gIndexed = nullptr;

// The header is copied out rather than pointed to. Records follow text of arbitrary length and may
// be unaligned, and a copy stays good if the handle's block moves. Changes to it reach the list
// only through PutHeader.
TextObject HeaderAt(Handle texts, Size offset) {
    TextObject h;
    std::memcpy(&h, *texts + offset, sizeof h);
    return h;
}

// Visits every object the handle holds whole, in list order, with its offset; f answers false to
// stop. A length that runs past the handle ends the walk.
template <typename F>
void EachText(PorteeHandle staff, F f) {
    // The handle's size is read once, before the first visit, so f may rewrite headers in place
    // but must not add or remove objects. Loops that delete walk the indexes backwards instead.
    if (!staff || !(**staff).texts) return;
    Handle texts = (**staff).texts;
    const Size size = GetHandleSize(texts);
    Size offset = 0;
    for (int16_t n = 0; n < (**staff).textCount; n++) {
        if (offset + kHeaderSize > size) return;
        TextObject h = HeaderAt(texts, offset);
        // The stored length includes the NUL, so 0 cannot belong to a whole record. Stopping here
        // also guarantees that f can read `length` bytes of text behind the header.
        if (h.length == 0 || offset + kHeaderSize + h.length > size) return;
        if (!f(n, offset, h)) return;
        offset += kHeaderSize + h.length;
    }
}

void PutHeader(PorteeHandle staff, Size offset, const TextObject& h) {
    std::memcpy(*(**staff).texts + offset, &h, sizeof h);
}

// Empty slots in the staff array are skipped, but f still gets the true slot number. SelectedText
// relies on that when it compares the number with the first and last staff of a range.
template <typename F>
void EachPartStaff(PartHandle part, F f) {
    if (!part) return;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (PorteeHandle staff = (**part).staves[i]) f(i, staff);
}

// The staves the selection rule reaches, with the times of a range.
bool SelectedText(PartHandle part, int16_t staffIndex, const TextObject& h) {
    // Outside selection mode 1 the object's own flag decides. In mode 1 the flag is ignored: the
    // staff must lie between the two range ends, both included and in either order, and the object
    // must meet the selected times.
    if ((**part).selectionMode != 1) return h.selected != 0;
    const SelectionRange& r = (**part).selection;
    if (staffIndex < std::min(r.firstStaff, r.lastStaff) || staffIndex > std::max(r.firstStaff, r.lastStaff))
        return false;
    int32_t from = 0, to = 0;
    GetSelectionTimes(part, &from, &to);
    return TextInTimeRange(h, from, to);
}

// Fields go out one by one in little-endian order, 36 bytes in all, so the scrap does not depend
// on how the compiler lays out TextObject. ReadHeader takes them back in the same order; a field
// added or moved in one must be changed in the other.
void WriteHeader(OrvoWriter& w, const TextObject& h) {
    w.u32le(static_cast<uint32_t>(h.start));
    w.u32le(static_cast<uint32_t>(h.end));
    w.u32le(static_cast<uint32_t>(h.top));
    w.u32le(static_cast<uint32_t>(h.bottom));
    w.u16le(static_cast<uint16_t>(h.style.font));
    w.u8(h.style.face);
    w.u8(h.style.pad);
    w.u16le(static_cast<uint16_t>(h.style.size));
    w.u16le(h.style.red);
    w.u16le(h.style.green);
    w.u16le(h.style.blue);
    w.u16le(h.length);
    w.u8(h.selected);
    w.u8(h.dragged);
    w.u16le(h.number);
    w.u16le(h.uses);
}

TextObject ReadHeader(OrvoReader& r) {
    TextObject h{};
    h.start = r.s32le();
    h.end = r.s32le();
    h.top = r.s32le();
    h.bottom = r.s32le();
    h.style.font = r.s16le();
    h.style.face = r.u8();
    h.style.pad = r.u8();
    h.style.size = r.s16le();
    h.style.red = r.u16le();
    h.style.green = r.u16le();
    h.style.blue = r.u16le();
    h.length = r.u16le();
    h.selected = r.u8();
    h.dragged = r.u8();
    h.number = r.u16le();
    h.uses = r.u16le();
    return h;
}

// Callers add in 64 bits and clamp here, so a time near the 32-bit limit sticks at the limit
// instead of wrapping round to a negative one.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

TextStyle DefaultTextStyle() { return TextStyle{3, 0, 0, 10, 0, 0, 0}; }

// The stored size is left as it is; just the size used for drawing falls back to 12 when it is not
// one of the choosable ones.
int16_t DrawnTextSize(int16_t size) { return IsChoosableTextSize(size) ? size : 12; }

// --- Storage ---

int16_t AppendTextObject(PorteeHandle staff, const char* text) {
    if (!staff || !text || (**staff).textCount == INT16_MAX) return -1;
    // At most 65534 characters are kept, so that with the NUL the length still fits the header's
    // 16 bits. Longer text is cut.
    size_t length = std::min<size_t>(std::strlen(text), UINT16_MAX - 1) + 1;
    Handle list = (**staff).texts;
    bool made = !list;
    if (made && !(list = NewClearedHandle(0))) return -1;
    Size at = GetHandleSize(list);
    ResizeHandle(list, at + static_cast<Size>(sizeof(TextObject) + length));
    // Success is judged by the resulting size. Until this check passes the staff's handle and
    // count are untouched, so a failure leaves the staff as it was, and a list created just for
    // this call is released again.
    if (GetHandleSize(list) != at + static_cast<Size>(sizeof(TextObject) + length)) {
        if (made) DisposeHandle(list);
        return -1;
    }
    TextObject header{};
    header.length = static_cast<uint16_t>(length);
    std::memcpy(*list + at, &header, sizeof header);
    std::memcpy(*list + at + sizeof header, text, length - 1);
    (*list)[at + static_cast<Size>(sizeof header + length) - 1] = 0;
    (**staff).texts = list;
    return (**staff).textCount++;
}

// With an index of 0 or more this replaces an object by deleting it and appending the new one at
// the end. The object's index therefore changes and those behind it move down by one, so callers
// must go on with the returned index. A negative index just appends.
int16_t StoreTextObject(PorteeHandle staff, int16_t index, const TextObject& header, const char* text) {
    if (!staff || !text) return -1;
    if (index >= 0 && !DeleteTextObject(staff, index)) return -1;
    const int16_t n = AppendTextObject(staff, text);
    if (n < 0) return -1;
    const Size offset = TextObjectOffset((**staff).texts, (**staff).textCount, n);
    TextObject h = header;
    // The caller's header may carry the length of an older text, so the length just stored by
    // AppendTextObject wins. A wrong one would misplace every record that follows.
    h.length = HeaderAt((**staff).texts, offset).length;
    PutHeader(staff, offset, h);
    return n;
}

// Walks record by record up to n with the same checks as EachText. A damaged record before n, or n
// itself, gives -1, so an offset returned here has a whole header and text behind it.
Size TextObjectOffset(Handle texts, int16_t count, int16_t n) {
    if (!texts || n < 0 || n >= count) return -1;
    const Size size = GetHandleSize(texts);
    Size offset = 0;
    for (int16_t i = 0;; i++) {
        if (offset + kHeaderSize > size) return -1;
        const TextObject h = HeaderAt(texts, offset);
        if (h.length == 0 || offset + kHeaderSize + h.length > size) return -1;
        if (i == n) return offset;
        offset += kHeaderSize + h.length;
    }
}

// The returned pointer leads into the staff's relocatable block. It holds only until the list
// changes or memory moves, so copy the text before doing anything that may allocate. On failure
// the header is cleared and the result is null.
const char* GetTextObject(PorteeHandle staff, int16_t n, TextObject* header) {
    const Size offset = staff ? TextObjectOffset((**staff).texts, (**staff).textCount, n) : -1;
    if (offset < 0) {
        if (header) *header = TextObject{};
        return nullptr;
    }
    if (header) *header = HeaderAt((**staff).texts, offset);
    return *(**staff).texts + offset + kHeaderSize;
}

// Changes everything but the length, which is kept from the stored record because the text behind
// it does not change. The record stays the same size, so offsets and indexes remain good.
bool SetTextObjectHeader(PorteeHandle staff, int16_t n, const TextObject& header) {
    const Size offset = staff ? TextObjectOffset((**staff).texts, (**staff).textCount, n) : -1;
    if (offset < 0) return false;
    TextObject h = header;
    h.length = HeaderAt((**staff).texts, offset).length;
    PutHeader(staff, offset, h);
    return true;
}

bool DeleteTextObject(PorteeHandle staff, int16_t n) {
    const Size offset = staff ? TextObjectOffset((**staff).texts, (**staff).textCount, n) : -1;
    if (offset < 0) {
        ReportInternalError(kModule, 1);
        return false;
    }
    Handle texts = (**staff).texts;
    const Size size = GetHandleSize(texts);
    const Size gone = kHeaderSize + HeaderAt(texts, offset).length;
    // The tail is moved down over the record before the handle shrinks; the other order would cut
    // off the last bytes of the tail. Objects after n drop by one index, and removing the last
    // object releases the list.
    std::memmove(*texts + offset, *texts + offset + gone, static_cast<size_t>(size - offset - gone));
    SetHandleSize(texts, size - gone);
    if (--(**staff).textCount == 0) DisposeTextObjects(staff);
    return true;
}

int16_t AddTextObject(PorteeHandle staff, int32_t start, int32_t end, const char* text) {
    TextObject h{};
    h.start = start;
    h.end = end;
    h.style = DefaultTextStyle();
    // Vertical positions count downwards from the staff's bottom line. The box starts 16 below it
    // and is the text size plus 4 high, the same height EditTextObject gives a new object.
    h.top = 16;
    h.bottom = h.style.size + 20;
    return StoreTextObject(staff, -1, h, text);
}

void DisposeTextObjects(PorteeHandle staff) { DisposeCountedList(&(**staff).texts, &(**staff).textCount); }

Handle DuplicateTextObjects(PorteeHandle staff) { return DuplicateHandle((**staff).texts); }

void InsertMeasuresInTexts(PorteeHandle staff, int16_t m, int16_t n) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || n <= 0) return;
    // The shift is the distance between the starts of measures m and m + n in the measure map as
    // it stands at the call. If it is 1920, a text from 4000 to 4100 at or after t1 goes to 5920
    // to 6020. A text that starts before t1 keeps both times, even when it reaches past t1.
    const int32_t t1 = MeasureToTime(part, m), shift = MeasureToTime(part, m + n) - t1;
    EachText(staff, [&](int16_t, Size offset, TextObject h) {
        if (h.start >= t1) {
            h.start = Clamp32(int64_t{h.start} + shift);
            h.end = Clamp32(int64_t{h.end} + shift);
            PutHeader(staff, offset, h);
        }
        return true;
    });
}

void DeleteMeasuresInTexts(PorteeHandle staff, int16_t m, int16_t n) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || n <= 0) return;
    // Both times come from the measure map as it stands at the call. With t1 960 and t2 1920, a
    // text starting at 2000 moves to 1040, one starting at 1000 is deleted, and one starting at
    // 900 stays with its end unchanged.
    const int32_t t1 = MeasureToTime(part, m), t2 = MeasureToTime(part, m + n);
    // Going from last to first keeps the indexes still to be visited valid when an object is
    // deleted.
    for (int16_t i = static_cast<int16_t>((**staff).textCount - 1); i >= 0; i--) {
        TextObject h;
        if (!GetTextObject(staff, i, &h)) continue;
        if (h.start >= t2) {
            h.start -= t2 - t1;
            h.end -= t2 - t1;
            SetTextObjectHeader(staff, i, h);
        } else if (h.start >= t1) {
            DeleteTextObject(staff, i);
        }
    }
}

// --- Geometry and drawing ---

void GetTextObjectRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect) {
    *rect = Rect{0, 0, 0, 0};
    TextObject h;
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || !GetTextObject(staff, n, &h)) return;
    const Portee& s = **staff;
    // Horizontal positions come from the times, vertical ones from the offsets to the bottom line.
    // xOrigin is the x of the time shown at the left edge, so the same code serves window drawing
    // and drawing from any other start time.
    const int32_t x0 = s.area.left + (**part).leftMargin - xOrigin;
    const int32_t y0 = s.area.top + s.bottomLine;
    rect->left = Clamp16(x0 + TimeToX(part, h.start));
    rect->right = Clamp16(x0 + TimeToX(part, h.end));
    rect->top = Clamp16(int64_t{y0} + h.top);
    rect->bottom = Clamp16(int64_t{y0} + h.bottom);
}

// Window coordinates: the origin is the document's current horizontal scroll time, so the
// rectangle is out of date after scrolling. Without a document the origin is 0.
void GetTextRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect) {
    PartHandle part = staff ? (**staff).part : nullptr;
    GetTextObjectRect(staff, n, part && doc ? TimeToStartX(part, GetHScrollTime(doc)) : 0, rect);
}

void InvalTextObject(Document* doc, PorteeHandle staff, int16_t n) {
    Rect r;
    GetTextRect(doc, staff, n, &r);
    if (!doc || EmptyRect(&r)) return;
    GrafPtr saved;
    GetPort(&saved);
    // InvalRect works on the current port, so the document's window is made current and the
    // previous port put back afterwards. The rectangle is widened by 2 pixels on each side before
    // it is invalidated.
    SetPort(reinterpret_cast<GrafPtr>(doc));
    InsetRect(&r, -2, -2);
    InvalRect(&r);
    SetPort(saved);
}

void ApplyTextStyle(const TextStyle& style) {
    TextFont(style.font);
    TextSize(DrawnTextSize(style.size));
    // The multi-line flag shares the face byte with the QuickDraw style bits and is masked out,
    // since it selects a way of drawing and not a typeface style.
    TextFace(static_cast<int16_t>(style.face & ~kTextMultiLine));
    const RGBColor rgb = {style.red, style.green, style.blue};
    RGBForeColor(&rgb);
}

void SetDefaultTextStyle() { ApplyTextStyle(DefaultTextStyle()); }

void DrawTextObject(const Rect& rect, const TextObject& h, const char* text) {
    if (!text || rect.right <= rect.left || rect.bottom <= rect.top) return;
    RgnHandle saved = NewRgn();
    if (saved) GetClip(saved);
    Rect clip = rect;
    // Drawing is limited to the object's box within the bounding box of the clip already in force,
    // so a text cannot spill over what the caller had clipped away. The old clip region is put
    // back at the end.
    if (saved) SectRect(&clip, &(**saved).rgnBBox, &clip);
    ClipRect(&clip);
    ApplyTextStyle(h.style);
    size_t length = strnlen(text, h.length);
    size_t first = 0;
    while (first < length && static_cast<uint8_t>(text[first]) <= 32) first++;
    const char* shown = text + first;
    const auto count = static_cast<int16_t>(std::min<size_t>(length - first, INT16_MAX));
    if (h.style.face & kTextMultiLine) {
        Rect r = rect;
        // TextEdit is used here just to find the line breaks at the box's width; the lines
        // themselves are drawn with DrawText. Font, size and face are set before TESetText so that
        // the breaks are worked out for the style that is drawn.
        TEHandle te = TENew(&r, &r);
        if (te) {
            (*te)->txFont = h.style.font;
            (*te)->txSize = DrawnTextSize(h.style.size);
            (*te)->txFace = static_cast<uint8_t>(h.style.face & ~kTextMultiLine);
            TESetText(shown, count, te);
            FontInfo info;
            GetFontInfo(&info);
            int32_t y = rect.top + info.ascent;
            const TERec& t = **te;
            // y is the baseline of a line, so y minus the ascent is its top. The loop goes on
            // while that top is above the bottom of the box, which lets a last, partly visible
            // line be drawn and cut by the clip.
            for (int32_t line = 0; line < t.nLines && y < rect.bottom + info.ascent; line++) {
                const int16_t from = t.lineStarts[line], to = t.lineStarts[line + 1];
                MoveTo(rect.left, Clamp16(y));
                DrawText(shown, from, static_cast<int16_t>(to - from));
                y += TEGetHeight(line + 1, line + 1, te);
            }
            TEDispose(te);
        }
    } else {
        DrawTextInRect(shown, count, &rect, 0);
    }
    if (saved) {
        SetClip(saved);
        DisposeRgn(saved);
    }
}

void DrawTextObjects(PorteeHandle staff, const Rect* clip, int32_t from, int32_t to) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || !(**staff).texts) return;
    const Rect box = clip ? *clip : (**staff).area;
    const int32_t xOrigin = TimeToStartX(part, from);
    Handle texts = (**staff).texts;
    // The block stays locked during the walk because DrawTextObject receives a pointer into it and
    // allocates regions and TextEdit records, which could otherwise move it.
    const int8_t state = SaveAndLockHandle(texts);
    EachText(staff, [&](int16_t n, Size offset, const TextObject& h) {
        const bool overlaps = (h.start >= from && h.start <= to) || (h.end >= from && h.end <= to) ||
                              (h.start < from && h.end > from);
        // Both ends of the time range count here, unlike in TextInTimeRange, so a text that starts
        // exactly at `to` is drawn. Objects marked as dragged are left out.
        if (!overlaps || h.dragged) return true;
        Rect r;
        GetTextObjectRect(staff, n, xOrigin, &r);
        Rect meet;
        if (SectRect(&r, &box, &meet)) DrawTextObject(r, h, *texts + offset + kHeaderSize);
        return true;
    });
    RestoreHandleLock(texts, state);
    // Each object sets the port's font, size, face and colour, so these are put back to the
    // default and black for whatever is drawn next.
    SetDefaultTextStyle();
    ForeColor(blackColor);
}

void DrawStaffTexts(PorteeHandle staff, int32_t t1, int32_t t2) {
    RgnHandle clip = NewRgn();
    if (!clip) return;
    GetClip(clip);
    const Rect box = (**clip).rgnBBox;
    DisposeRgn(clip);
    DrawTextObjects(staff, &box, t1, t2);
}

// --- Selection ---

bool TextInTimeRange(const TextObject& h, int32_t from, int32_t to) {
    // The range excludes its end. For 100 to 200, a text from 50 to 100 is in because its end
    // touches the start, one from 200 to 250 is out, and one from 50 to 200 is in through the last
    // test.
    return (h.start >= from && h.start < to) || (h.end >= from && h.end < to) || (h.start < from && h.end >= to);
}

void SetEtatSelectTexte(PorteeHandle staff, int16_t n, bool on) {
    TextObject h;
    if (!GetTextObject(staff, n, &h)) {
        AlertMessage("%s", "SetEtatSelectTexte: hors borne");
        return;
    }
    h.selected = on ? 1 : 0;
    SetTextObjectHeader(staff, n, h);
}

void SelectAllTexts(Document* doc, bool on) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    EachPartStaff(part, [&](int16_t, PorteeHandle staff) {
        EachText(staff, [&](int16_t n, Size offset, TextObject h) {
            // Objects already in the wanted state are neither written nor redrawn, which keeps a
            // repeated select-all from repainting the texts.
            if ((h.selected != 0) != on) {
                h.selected = on ? 1 : 0;
                PutHeader(staff, offset, h);
                InvalTextObject(doc, staff, n);
            }
            return true;
        });
    });
}

bool AnyTextSelected(PartHandle part) {
    bool any = false;
    EachPartStaff(part, [&](int16_t i, PorteeHandle staff) {
        EachText(staff, [&](int16_t, Size, const TextObject& h) {
            any = any || SelectedText(part, i, h);
            return !any;
        });
    });
    return any;
}

void DeleteSelectedTexts(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    EachPartStaff(part, [&](int16_t i, PorteeHandle staff) {
        for (int16_t n = static_cast<int16_t>((**staff).textCount - 1); n >= 0; n--) {
            TextObject h;
            if (!GetTextObject(staff, n, &h) || !SelectedText(part, i, h)) continue;
            // The redraw is asked for before the deletion because the rectangle is worked out from
            // the stored header. The backward loop keeps the remaining indexes valid.
            InvalTextObject(doc, staff, n);
            DeleteTextObject(staff, n);
        }
    });
}

void SetSelectedTextsColour(PartHandle part, uint8_t colour) {
    RGBColor rgb;
    GetPaletteRGB(colour, &rgb);
    Document* doc = part ? (**part).document : nullptr;
    EachPartStaff(part, [&](int16_t i, PorteeHandle staff) {
        EachText(staff, [&](int16_t n, Size offset, TextObject h) {
            if (!SelectedText(part, i, h)) return true;
            // The palette colour is resolved to its RGB value once and stored in the object, so
            // the text keeps no link to the palette entry.
            h.style.red = rgb.red;
            h.style.green = rgb.green;
            h.style.blue = rgb.blue;
            PutHeader(staff, offset, h);
            InvalTextObject(doc, staff, n);
            return true;
        });
    });
}

// --- The 'TXTS' scrap ---

std::vector<uint8_t> EncodeTextScrap(const TextScrap& scrap) {
    OrvoWriter w;
    w.u32le(static_cast<uint32_t>(scrap.entries.size()));
    w.u32le(kTextScrapMagic);
    w.u8(scrap.mode);
    for (const TextScrapEntry& e : scrap.entries) {
        if (scrap.mode == 1) w.u16le(static_cast<uint16_t>(e.staffOffset));
        TextObject h = e.header;
        const size_t length = std::min<size_t>(e.text.size(), UINT16_MAX - 1);
        h.length = static_cast<uint16_t>(length + 1);
        WriteHeader(w, h);
        for (size_t i = 0; i < length; i++) w.u8(static_cast<uint8_t>(e.text[i]));
        w.u8(0);
    }
    return w.bytes();
}

bool DecodeTextScrap(const uint8_t* data, size_t size, TextScrap* scrap) {
    scrap->entries.clear();
    OrvoReader r(data, size);
    const uint16_t count = static_cast<uint16_t>(r.u32le() & 0xFFFF);
    if (r.u32le() != kTextScrapMagic) return false;
    scrap->mode = r.u8();
    if (!r.ok()) return false;
    // Each entry takes at least its header and a NUL: a count beyond that is damage, refused
    // before anything is reserved for it.
    const size_t least = static_cast<size_t>(kHeaderSize) + 1 + (scrap->mode == 1 ? 2 : 0);
    if (count > r.remaining() / least) return false;
    scrap->entries.reserve(count);
    for (uint16_t i = 0; i < count; i++) {
        TextScrapEntry e{};
        if (scrap->mode == 1) e.staffOffset = r.s16le();
        e.header = ReadHeader(r);
        if (!r.ok() || e.header.length == 0) return false;
        const uint8_t* text = r.take(e.header.length);
        // The text must end with its NUL exactly where the header says, or the rest of the data
        // would be read out of step. An earlier NUL ends the string. On a false result the scrap
        // may hold the entries read so far and should be discarded.
        if (!text || text[e.header.length - 1] != 0) return false;
        e.text.assign(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), e.header.length));
        e.header.selected = 0;
        e.header.dragged = 0;
        scrap->entries.push_back(std::move(e));
    }
    return true;
}

void CopyTexts(PartHandle part) {
    if (!part) return;
    TextScrap scrap;
    // Mode 1 carries musical positions, staff offset and time relative to the selection; mode 0
    // carries window pixels in the four position fields. Copying a text from 600 to 720 with a
    // selection starting at 480 stores 120 to 240.
    scrap.mode = (**part).selectionMode == 1 ? 1 : 0;
    const Document* doc = (**part).document;
    int32_t from = 0, to = 0;
    GetSelectionTimes(part, &from, &to);
    const int32_t first = std::min((**part).selection.firstStaff, (**part).selection.lastStaff);
    EachPartStaff(part, [&](int16_t i, PorteeHandle staff) {
        EachText(staff, [&](int16_t n, Size offset, const TextObject& h) {
            if (!SelectedText(part, i, h)) return true;
            TextScrapEntry e{};
            e.header = h;
            e.text.assign(*(**staff).texts + offset + kHeaderSize, strnlen(*(**staff).texts + offset + kHeaderSize, h.length));
            if (scrap.mode == 1) {
                e.staffOffset = static_cast<int16_t>(i - first);
                e.header.start -= from;
                e.header.end -= from;
            } else {
                Rect r;
                GetTextRect(doc, staff, n, &r);
                e.header.start = r.left;
                e.header.end = r.right;
                e.header.top = r.top;
                e.header.bottom = r.bottom;
            }
            scrap.entries.push_back(std::move(e));
            return true;
        });
    });
    // With nothing selected the scrap is left alone, so its previous contents can still be pasted.
    if (scrap.entries.empty()) return;
    const std::vector<uint8_t> bytes = EncodeTextScrap(scrap);
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return;
    PutScrap(static_cast<int32_t>(bytes.size()), kTextScrapType, bytes.data());
}

bool PasteTexts(PartHandle part) {
    if (!part) return false;
    Handle h = NewHandle(0);
    if (!h) return false;
    int32_t offset = 0;
    const int32_t length = GetScrap(h, kTextScrapType, &offset);
    TextScrap scrap;
    // The data is decoded into the scrap before the handle is released, as the decoder reads
    // straight from its block. No data of this type returns false quietly; data that cannot be
    // decoded also shows an alert.
    const bool sound = length > 0 && GetHandleSize(h) >= length &&
                       DecodeTextScrap(reinterpret_cast<const uint8_t*>(*h), static_cast<size_t>(length), &scrap);
    DisposeHandle(h);
    if (length <= 0) return false;
    if (!sound) {
        AlertMessage("%s", "Paste Texts : Bad Scrap Data");
        return false;
    }
    Document* doc = (**part).document;
    // This is the selection at the destination and sets just the anchor: the start of a selected
    // range, or else the first visible staff and the scroll time. How entries are read depends on
    // the scrap's own mode, so the two may differ.
    const bool range = (**part).selectionMode == 1;
    int32_t base = 0, end = 0;
    if (range) GetSelectionTimes(part, &base, &end);
    else base = doc ? GetHScrollTime(doc) : 0;
    const int16_t anchor = range ? static_cast<int16_t>(std::clamp<int32_t>(
                                       std::min((**part).selection.firstStaff, (**part).selection.lastStaff), 0, INT16_MAX))
                                 : FindFirstVisiblePortee(part);
    for (const TextScrapEntry& e : scrap.entries) {
        TextObject o = e.header;
        PorteeHandle target = nullptr;
        if (scrap.mode == 1) {
            const int32_t d = int32_t{e.staffOffset} + anchor;
            // An entry that would land beyond the part's staves is skipped and the others are
            // still pasted. The result is true even if no entry found a place.
            if (d < 0 || d >= (**part).staffCount) continue;
            const int16_t i = GetNthShownPortee(part, CountShownPortees(part, static_cast<int16_t>(d)));
            if (i < 0 || i >= (**part).staffCount) continue;
            target = (**part).staves[i];
            o.start = Clamp32(int64_t{o.start} + base);
            o.end = Clamp32(int64_t{o.end} + base);
        } else {
            const int16_t i = doc ? FindPorteeBelowY(doc, Clamp16(o.top)) : -1;
            if (i < 0 || i >= (**part).staffCount) continue;
            target = (**part).staves[i];
            const int32_t height = o.bottom - o.top;
            o.start = WindowXToTime(doc, o.start);
            o.end = WindowXToTime(doc, o.end);
            o.top = o.top - (**target).area.top - (**target).bottomLine;
            o.bottom = Clamp32(int64_t{o.top} + height);
        }
        const int16_t n = StoreTextObject(target, -1, o, e.text.c_str());
        if (n >= 0) InvalTextObject(doc, target, n);
    }
    return true;
}

// --- Lyrics, karaoke and export ---

PorteeHandle FindLyricsPortee(PartHandle part) {
    PorteeHandle found = nullptr;
    EachPartStaff(part, [&](int16_t, PorteeHandle staff) {
        if (!found && (**staff).kind == kPorteeText && (**staff).playOn) found = staff;
    });
    return found;
}

bool PartHasTexts(PartHandle part) {
    bool any = false;
    EachPartStaff(part, [&](int16_t, PorteeHandle staff) { any = any || (**staff).textCount > 0; });
    return any;
}

int16_t CountTextsAtTime(PorteeHandle staff, int32_t t) {
    int16_t count = 0;
    EachText(staff, [&](int16_t, Size, const TextObject& h) {
        // Both ends count, as in GetTextAtTime, so at the moment one text ends and the next begins
        // both are counted.
        if (h.start <= t && t <= h.end) count++;
        return true;
    });
    return count;
}

// Numbers run on from 1 through all staves of the part, and the use counts start again at 0.
// GetTextAtTime needs both: the number to recognise a text and the count to take turns between
// overlapping ones.
void NumberTextObjects(PartHandle part) {
    uint16_t number = 1;
    EachPartStaff(part, [&](int16_t, PorteeHandle staff) {
        EachText(staff, [&](int16_t, Size offset, TextObject h) {
            h.number = number++;
            h.uses = 0;
            PutHeader(staff, offset, h);
            return true;
        });
    });
}

// The index holds byte offsets, so it must be built again after any change that adds, removes or
// replaces an object on this staff. Rewriting headers in place, as GetTextAtTime does, leaves it
// good.
bool BuildTextIndex(PorteeHandle staff) {
    FreeTextIndex();
    if (!staff) return false;
    EachText(staff, [&](int16_t, Size offset, const TextObject&) {
        gIndex.push_back(offset);
        return true;
    });
    gIndexed = staff;
    return true;
}

void FreeTextIndex() {
    gIndex.clear();
    gIndex.shrink_to_fit();
    gIndexed = nullptr;
}

int16_t GetTextAtTime(PorteeHandle staff, int32_t t, int16_t number, TextObject* header, const char** text) {
    if (header) *header = TextObject{};
    if (text) *text = "";
    if (!staff || staff != gIndexed || !(**staff).texts) return -1;
    Handle texts = (**staff).texts;
    const Size size = GetHandleSize(texts);
    Size best = -1;
    TextObject chosen{};
    for (Size offset : gIndex) {
        if (offset + kHeaderSize > size) continue;
        const TextObject h = HeaderAt(texts, offset);
        if (h.start > t || t > h.end) continue;
        // The text the caller already has is still current at t, so its number comes back with
        // header and text left empty and its use count unchanged. A number of 0 or less asks for a
        // fresh choice.
        if (number > 0 && h.number == number) return number;
        // Among the texts covering t the least used wins, and on a tie the one placed higher. With
        // A at top 16 and B at top 30, both unused, successive calls give A, then B, then A again,
        // because the chosen text's count is raised and stored.
        if (best < 0 || h.uses < chosen.uses || (h.uses == chosen.uses && h.top < chosen.top)) {
            best = offset;
            chosen = h;
        }
    }
    if (best < 0) return -1;
    chosen.uses++;
    PutHeader(staff, best, chosen);
    if (header) *header = chosen;
    // This pointer leads into the staff's block and is good only until the list changes or memory
    // moves.
    if (text) *text = *texts + best + kHeaderSize;
    return static_cast<int16_t>(chosen.number);
}

// --- Editing ---

int16_t EditTextObject(Document* doc, PorteeHandle staff, int16_t n, Point click) {
    TextObject h;
    const char* stored = GetTextObject(staff, n, &h);
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!stored || !part) return n;
    // The text is copied before the editor opens, because the stored pointer may not survive the
    // memory it uses.
    const std::string text(stored, strnlen(stored, h.length));
    // A box without height marks an object that has not been laid out yet. It starts from the
    // style last used on this staff, or the default style if none is set, and gets its position
    // from the click further down.
    const bool fresh = h.top == h.bottom;
    TextStyle style = fresh ? (**staff).textStyle : h.style;
    if (fresh && style.font == 0 && style.size == 0) style = DefaultTextStyle();
    Ptr edited = EditStyledText(text.c_str(), &style, 32000);
    if (!edited) return n;
    const std::string result(edited);
    DisposePtr(edited);
    if (result.empty()) return -1;
    (**staff).textStyle = style;
    h.style = style;
    if (fresh) {
        // TextWidth measures with the port's current font, so the style must be set first. The box
        // is the text's width plus 3 pixels, at most 400, converted to ticks; size 10 gives a
        // height of 14 and size 0 counts as 12, giving 16.
        ApplyTextStyle(style);
        const int32_t width =
            std::min<int32_t>(TextWidth(result.data(), 0, static_cast<int16_t>(std::min<size_t>(result.size(), INT16_MAX))) + 3, 400);
        SetDefaultTextStyle();
        ForeColor(blackColor);
        h.start = doc ? WindowXToTime(doc, click.h) : 0;
        h.end = h.start + PixelsToTicks(part, width);
        h.top = click.v - (**staff).area.top - (**staff).bottomLine;
        h.bottom = h.top + (style.size == 0 ? 12 : style.size) + 4;
    }
    return StoreTextObject(staff, n, h, result.c_str());
}
