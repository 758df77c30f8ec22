// The graphic objects of the staves: storage, geometry, drawing, selection and the 'LIAI' scrap.
#include "briliais.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bmpdecoder.h"
#include "bricvt.h"
#include "bridial.h"
#include "briioelt.h"
#include "drawhelpers.h"
#include "measures.h"
#include "score.h"
#include "services.h"
#include "staffobjects.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/windows/Windows.h"

namespace {

using namespace staffobjects;

RecordList<Liaison> ObjectsOf(PorteeHandle staff) { return staffobjects::ObjectsOf<Liaison>(staff); }

// Frees what the records own, not the list itself. It must run while the list still exists, since
// the data handles are reachable only through it.
void DisposeLiaisonData(Handle list, int32_t count) {
    RecordList<Liaison> objects = RecordsOf<Liaison>(list, count);
    for (int32_t i = 0; i < objects.count; i++) DisposeHandleAndClear(&objects.list[i].data);
}

// With backwards set, op may delete the object it is given: the records that move down are then
// ones already visited.
template <typename Op>
void ForEachSelectedLiaison(PartHandle part, Op op, bool backwards = false) {
    ForEachSelected<Liaison>(part, op, backwards);
}

template <typename Op>
bool AnyShownLiaison(const Document* doc, Op op) {
    return AnyShown<Liaison>(doc, op);
}

void DrawCrossedBox(const Rect& r) {
    FrameRect(&r);
    MoveTo(r.left, r.top);
    // QuickDraw's pen hangs right and down from its point, so the diagonals end one pixel short of
    // right and bottom to stay inside the frame.
    LineTo(static_cast<int16_t>(r.right - 1), static_cast<int16_t>(r.bottom - 1));
    MoveTo(static_cast<int16_t>(r.right - 1), r.top);
    LineTo(r.left, static_cast<int16_t>(r.bottom - 1));
}

void DrawMessageInBox(const Rect& r, const char* text) {
    FrameRect(&r);
    TextFont(3);
    TextSize(9);
    TextFace(0);
    FontInfo info{};
    GetFontInfo(&info);
    const auto length = static_cast<int16_t>(std::strlen(text));
    const int32_t width = TextWidth(text, 0, length);
    // Centres the text on its ascent and descent. In a box from 0 to 32 with ascent 9 and descent
    // 2, the baseline falls at (32 + 9 - 2) / 2 = 19, leaving 10 pixels above the text and 11
    // below.
    MoveTo(Clamp16((r.left + r.right - width) / 2), Clamp16((r.top + r.bottom + info.ascent - info.descent) / 2));
    DrawText(text, 0, length);
    TextSize(0);
}

// The bank's picture, looked up in the bank alone.
PicHandle BankPicture(int16_t id) {
    const int16_t bank = GetGraphicsBankResFile();
    if (bank < 0) return nullptr;
    const int16_t current = CurResFile();
    // Get1Resource searches the current resource file only, so the bank is made current for this
    // one call and the former file is put back before returning. The handle belongs to the
    // resource file: callers must not dispose it.
    UseResFile(bank);
    Handle h = Get1Resource(FourCC("PICT"), id);
    UseResFile(current);
    return reinterpret_cast<PicHandle>(h);
}

// The picture an object shows (its own, or the bank's); null for BMP data or none.
PicHandle PictureOf(const Liaison& l) {
    // Data of the object's own rules out the bank: when it is not a picture the answer is null,
    // even if pictureId would match a bank picture.
    if (l.data) return l.kind == kLiaisonPicture ? reinterpret_cast<PicHandle>(l.data) : nullptr;
    return BankPicture(l.pictureId);
}

// Appends l (which owns its data) to staff; its index, or -1 with the data freed.
int16_t AppendOwned(PorteeHandle staff, Liaison* l) {
    // Ownership of l->data passes here in both outcomes, to the new record or to the disposal
    // below. The caller must not free it afterwards.
    const int16_t n = AppendLiaison(staff);
    Liaison* slot = ObjectsOf(staff).at(n);
    if (!slot) {
        DisposeHandleAndClear(&l->data);
        return -1;
    }
    *slot = *l;
    return n;
}

void ShiftMeasures(PorteeHandle staff, int32_t m, int32_t n, bool insert) {
    // Objects that have to go are removed through DeleteLiaison, so that their data handles are
    // freed with them.
    ShiftForMeasures<Liaison>(staff, m, n, insert, [](PorteeHandle s, int16_t i) { DeleteLiaison(s, i); });
}

}  // namespace

// --- Storage ---

int16_t AppendLiaison(PorteeHandle staff) {
    return AppendCountedRecord(&(**staff).liaisons, &(**staff).liaisonCount, sizeof(Liaison));
}

bool DeleteLiaison(PorteeHandle staff, int16_t n) {
    Liaison* l = staff ? ObjectsOf(staff).at(n) : nullptr;
    if (!l) {
        ReportInternalError("briliais", 1);
        return false;
    }
    // The data goes first: once the record is removed, index n no longer leads to it.
    DisposeHandleAndClear(&l->data);
    RemoveCountedRecord(&(**staff).liaisons, &(**staff).liaisonCount, sizeof(Liaison), n);
    return true;
}

void DisposeLiaisons(PorteeHandle staff) {
    Handle list = (**staff).liaisons;
    DisposeLiaisonData(list, (**staff).liaisonCount);
    DisposeHandleAndClear(&(**staff).liaisons);
    (**staff).liaisonCount = 0;
}

// Gives the destination a duplicate of the data, so that the two records never share a handle.
// False means the duplicate failed: the other fields are then filled and data is null. A source
// without data succeeds.
bool CopyLiaisonRecord(const Liaison* source, Liaison* destination) {
    const Liaison copy = *source;
    *destination = copy;
    destination->data = DuplicateHandle(copy.data);
    return !copy.data || destination->data;
}

Handle DuplicateLiaisons(PorteeHandle staff) {
    Handle source = (**staff).liaisons;
    Handle copy = DuplicateHandle(source);
    if (!copy) return nullptr;
    RecordList<const Liaison> originals = RecordsOf<const Liaison>(source, (**staff).liaisonCount);
    const int32_t count = originals.count;
    Liaison* objects = RecordsOf<Liaison>(copy, count).list;  // a copy holds as many
    // The byte copy still names the originals' data handles. All are cleared before the first
    // duplicate is made, because a failure disposes every record of the copy. If record 2 of 5
    // fails, 0 and 1 free their own duplicates and 2 to 4 are null, so the source staff loses
    // nothing.
    for (int32_t i = 0; i < count; i++) objects[i].data = nullptr;
    for (int32_t i = 0; i < count; i++) {
        if (!CopyLiaisonRecord(&originals.list[i], &objects[i])) {
            DisposeLiaisonData(copy, count);
            DisposeHandle(copy);
            return nullptr;
        }
    }
    return copy;
}

void InsertMeasuresInLiaisons(PorteeHandle staff, int16_t m, int16_t n) { ShiftMeasures(staff, m, n, true); }

void DeleteMeasuresInLiaisons(PorteeHandle staff, int16_t m, int16_t n) { ShiftMeasures(staff, m, n, false); }

// --- Geometry and drawing ---

void GetLiaisonTimes(PartHandle part, const Liaison* l, int32_t* start, int32_t* end) {
    ObjectTimes(part, *l, start, end);
}

bool GetLiaisonObjRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect) {
    return ObjectRect<Liaison>(staff, n, xOrigin, rect);
}

bool GetLiaisonRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect) {
    return WindowRect<Liaison>(doc, staff, n, rect);
}

void InvalLiaison(Document* doc, PorteeHandle staff, int16_t n) { InvalObject<Liaison>(doc, staff, n); }

bool LiaisonInTimeRange(PartHandle part, const Liaison* l, int32_t from, int32_t to) {
    return ObjectInTimeRange(part, *l, from, to);
}

// Draws the objects of one staff that meet both the time range and the clip, with x measured from
// the start of `from`. Count and record are fetched again on each turn, so no pointer into the
// list is kept across a drawing call.
void DrawLiaisons(PorteeHandle staff, const Rect* clip, int32_t from, int32_t to) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || !clip) return;
    const int32_t origin = TimeToStartX(part, from);
    for (int16_t n = 0; n < ObjectsOf(staff).count; n++) {
        const Liaison* held = ObjectsOf(staff).at(n);
        if (held->dragged || !LiaisonInTimeRange(part, held, from, to)) continue;
        Rect r, meet;
        if (!GetLiaisonObjRect(staff, n, origin, &r) || !SectRect(&r, clip, &meet)) continue;
        // Drawing may move memory: the object is taken out first.
        const Liaison l = *held;
        DrawLiaison(&r, &l);
    }
}

void DrawPorteeLiaisons(PorteeHandle staff, int32_t t1, int32_t t2) {
    if (!thePort || !thePort->clipRgn) return;
    // The bounding box only serves to skip objects early; QuickDraw still clips the drawing to the
    // region's exact shape.
    const Rect clip = (**thePort->clipRgn).rgnBBox;
    DrawLiaisons(staff, &clip, t1, t2);
}

// Tries BMP data first, then a picture of the object's own or from the bank, and falls back to a
// crossed box. A BMP that cannot be drawn shows the message in its place and never reaches the
// picture lookup.
void DrawLiaison(const Rect* rect, const Liaison* l) {
    if (!rect || !l || rect->right <= rect->left || rect->bottom <= rect->top) return;
    if (l->data && l->kind == kLiaisonBmp) {
        char message[kBmpMessageSize];
        if (!DrawBmp(l->data, rect, l->colour, message, sizeof message)) DrawMessageInBox(*rect, message);
        return;
    }
    if (PicHandle picture = PictureOf(*l)) {
        DrawPictureInColor(picture, rect, l->colour);
        return;
    }
    DrawCrossedBox(*rect);
}

// The 32 by 32 default is stored before any test, so the caller has a usable size even when the
// result is false.
bool GetLiaisonPictureBounds(const Liaison* l, Rect* rect) {
    *rect = Rect{0, 0, 32, 32};
    if (!l) return false;
    if (l->data && l->kind == kLiaisonBmp) return GetBmpSize(l->data, rect);  // rect kept when it fails
    PicHandle picture = PictureOf(*l);
    Handle h = reinterpret_cast<Handle>(picture);
    // A picture starts with a 2-byte size followed by its 8-byte frame, hence at least 10 bytes
    // and a reader that starts at offset 2.
    if (!h || !*h || GetHandleSize(h) < 10) return false;
    OrvoReader in(*h + 2, 8);
    // Only the frame's size is kept, moved to the origin: top 10, left 20, bottom 110, right 220
    // gives a height of 100 and a width of 200.
    const Rect frame = OrvoReadRect(in);
    *rect = Rect{0, 0, Clamp16(int32_t{frame.bottom} - frame.top), Clamp16(int32_t{frame.right} - frame.left)};
    return true;
}

// The shown size as a percentage of the picture's, rounded down: 150 of 200 gives 75, 1 of 3 gives
// 33. An empty picture counts as 100, which also avoids dividing by zero. The product is taken in
// 64 bits, as shown * 100 can exceed 32.
int32_t LiaisonScaleFactor(int32_t shown, int32_t picture) {
    if (picture <= 0) return 100;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{shown} * 100 / picture, 0, INT32_MAX));
}

// Applies percentages like those of LiaisonScaleFactor: a width of 200 at 50 gives 100. A fresh
// object is held only to the maximum sides, any other only to the minimum side, so a small fresh
// result can be under the minimum and a later one can pass the maximum.
void ScaleLiaisonSize(const Rect* picture, int32_t hFactor, int32_t vFactor, bool fresh, int32_t* width,
                      int32_t* height) {
    const int64_t w = int64_t{picture->right} - picture->left, h = int64_t{picture->bottom} - picture->top;
    const int64_t scaledW = std::clamp<int64_t>(w * hFactor / 100, 0, INT16_MAX);
    const int64_t scaledH = std::clamp<int64_t>(h * vFactor / 100, 0, INT16_MAX);
    *width = static_cast<int32_t>(fresh ? std::min<int64_t>(scaledW, kLiaisonMaxWidth)
                                        : std::max<int64_t>(scaledW, kLiaisonMinSide));
    *height = static_cast<int32_t>(fresh ? std::min<int64_t>(scaledH, kLiaisonMaxHeight)
                                         : std::max<int64_t>(scaledH, kLiaisonMinSide));
}

// --- Placing, moving and resizing ---

void SetLiaisonRect(const Document* doc, PorteeHandle staff, Liaison* l, const Rect* rect) {
    if (doc && staff && l && rect) PlaceObject(staff, l, *rect, ViewOrigin(doc));
}

void PlaceNewLiaison(const Document* doc, PorteeHandle staff, Liaison* l, Point click, int32_t width, int32_t height) {
    // The l test guards the read of pixelPosition, which happens before PlaceNew is entered.
    PlaceNew(doc, staff, l, click, width, height, l && l->pixelPosition);
}

void ResizeLiaison(const Document* doc, PorteeHandle staff, int16_t n, const Rect* rect) {
    ResizeObject<Liaison>(doc, staff, n, rect, kLiaisonMinSide);
}

// Moves by copying, appending and then deleting, so that a failure at any step leaves the original
// object in place, with staff and n unchanged. On success both name the object's new position.
bool MoveLiaison(Document* doc, PorteeHandle* staff, int16_t* n, const Rect* rect) {
    if (!doc || !staff || !*staff || !n || !rect) return false;
    // The top edge of the rectangle picks the staff, which can be the one the object is already
    // on.
    PorteeHandle target = StaffOf(PartOf(doc), FindPorteeBelowY(doc, rect->top));
    const Liaison* held = ObjectsOf(*staff).at(*n);
    if (!target || !held) return false;
    Liaison moved{};
    // The copy needs data of its own, because DeleteLiaison frees the original's handle at the
    // end.
    if (!CopyLiaisonRecord(held, &moved)) return false;
    SetLiaisonRect(doc, target, &moved, rect);
    const int16_t at = AppendOwned(target, &moved);
    if (at < 0) return false;
    // On a staff of 5 objects, moving number 1 appends the copy as 5; this deletion brings it to
    // 4.
    DeleteLiaison(*staff, *n);
    // The object left a lower index of its own staff: the copy moved down by one.
    *n = target == *staff ? static_cast<int16_t>(at - 1) : at;
    *staff = target;
    return true;
}

// --- Hit testing and selection ---

int16_t FindLiaisonAt(const Document* doc, Point point, PorteeHandle* staff, bool* corner) {
    return FindAt<Liaison>(doc, point, staff, corner);
}

void FrameSelectedLiaisons(Document* doc, void (*frame)(Document* doc, const Rect* rect)) {
    FrameSelected<Liaison>(doc, frame);
}

void SelectAllLiaisons(Document* doc, bool on) { SelectAll<Liaison>(doc, on); }

void SetEtatSelectLiaison(PorteeHandle staff, int16_t n, bool on) {
    Liaison* l = staff ? ObjectsOf(staff).at(n) : nullptr;
    if (!l) {
        AlertMessage("%s", "SetEtatSelectLiaison: hors borne");
        return;
    }
    l->selected = on;
}

bool AnyLiaisonSelected(PartHandle part) {
    bool any = false;
    // The walk has no early exit, so the flag is only ever set, never cleared.
    ForEachSelectedLiaison(part, [&any](int16_t, PorteeHandle, int16_t) { any = true; });
    return any;
}

void DeleteSelectedLiaisons(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    ForEachSelectedLiaison(part, [doc](int16_t, PorteeHandle staff, int16_t n) {
        // The area to redraw is worked out from the record, so it must be invalidated before the
        // deletion. Without a document the objects are still deleted.
        if (doc) InvalLiaison(doc, staff, n);
        DeleteLiaison(staff, n);
    }, true);
}

void SetSelectedLiaisonsColour(PartHandle part, uint8_t colour) {
    Document* doc = part ? (**part).document : nullptr;
    ForEachSelectedLiaison(part, [doc, colour](int16_t, PorteeHandle staff, int16_t n) {
        ObjectsOf(staff).at(n)->colour = colour;
        if (doc) InvalLiaison(doc, staff, n);
    });
}

// --- The 'LIAI' scrap ---

void WriteLiaisonRecord(OrvoWriter& out, const Liaison& l) {
    out.u8(l.kind);
    out.u8(l.pad);
    // Holds the place of the data handle, which would mean nothing to whoever reads the scrap. The
    // data itself follows the record in CopyLiaisons.
    out.u32le(0);
    out.u16le(static_cast<uint16_t>(l.pictureId));
    for (int32_t v : {l.start, l.end, l.top, l.bottom}) out.u32le(static_cast<uint32_t>(v));
    for (uint8_t v : {l.colour, l.pixelPosition, l.selected, l.dragged}) out.u8(v);
}

bool ReadLiaisonRecord(OrvoReader& in, Liaison* l) {
    *l = Liaison{};
    l->kind = in.u8();
    l->pad = in.u8();
    in.skip(4);  // the copier's handle: meaningless here
    l->pictureId = in.s16le();
    l->start = in.s32le();
    l->end = in.s32le();
    l->top = in.s32le();
    l->bottom = in.s32le();
    l->colour = in.u8();
    l->pixelPosition = in.u8();
    l->selected = in.u8();
    l->dragged = in.u8();
    // The fields are read without checks in between, so a record cut short shows only in this
    // result.
    return in.ok();
}

// The scrap is a 4-byte count, a 4-byte magic and a mode byte, then for each object a staff offset
// (range mode only), the record, the data size and the data. PasteGrafs reads the same sequence,
// so the two must change together.
void CopyLiaisons(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    if (!doc) return;
    const uint8_t mode = (**part).selectionMode == kModeRange ? kModeRange : 0;
    int32_t from = 0, to = 0;
    GetSelectionTimes(part, &from, &to);
    OrvoWriter out;
    // Keeps room for the count, which is known only after the walk and is written over these bytes
    // at the end.
    out.u32le(0);
    out.u32le(kLiaisonScrapMagic);
    out.u8(mode);
    uint32_t count = 0;
    bool ok = true;
    ForEachSelectedLiaison(part, [&](int16_t offset, PorteeHandle staff, int16_t n) {
        // Works on a copy of the record, so what PrepareCopied changes goes to the scrap and not
        // to the staff. The copy still names the staff's own data handle and must not dispose it.
        Liaison l = *ObjectsOf(staff).at(n);
        if (mode == kModeRange) out.u16le(static_cast<uint16_t>(offset));
        PrepareCopied(doc, staff, n, mode == kModeRange, from, &l);
        WriteLiaisonRecord(out, l);
        const Size size = l.data ? GetHandleSize(l.data) : 0;
        out.u32le(static_cast<uint32_t>(size));
        if (size > 0) out.raw(*l.data, static_cast<size_t>(size));
        ok = ok && out.ok();
        count++;
    });
    // With nothing selected, or after a failed write, the function leaves before PutScrap and the
    // scrap keeps its former contents.
    if (count == 0 || !ok) return;
    std::vector<uint8_t>& bytes = out.bytes();
    // Stores the count low byte first, to match u32le: 3 objects give 3, 0, 0, 0.
    for (int i = 0; i < 4; i++) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
    PutScrap(static_cast<int32_t>(out.bytes().size()), FourCC("LIAI"), out.bytes().data());
}

// Appends each object of the scrap to a staff. Malformed data stops the loop with an alert and a
// false result; objects appended before that point stay.
bool PasteGrafs(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    if (!doc) return false;
    Handle scrap = NewHandle(0);
    if (!scrap) return false;
    int32_t offset = 0;
    const int32_t length = GetScrap(scrap, FourCC("LIAI"), &offset);
    if (length < 0 || length > GetHandleSize(scrap)) {
        DisposeHandle(scrap);
        return false;
    }
    // The reader holds a plain pointer into the scrap while the loop allocates data handles and
    // grows lists, so the block must not move until reading is over.
    HLock(scrap);
    OrvoReader in(*scrap, static_cast<size_t>(length));
    // Only the low 16 bits are used, which limits the loop to 65535 turns.
    const uint32_t count = in.u32le() & 0xFFFF;
    const bool magic = in.u32le() == kLiaisonScrapMagic;
    const uint8_t mode = in.u8();
    bool ok = in.ok() && magic;
    const PasteBase base = GetPasteBase(doc, part);
    for (uint32_t i = 0; ok && i < count; i++) {
        // The offset is present in range mode only. Reading it in the other mode would put every
        // later field out of step.
        const int16_t staffOffset = mode == kModeRange ? in.s16le() : 0;
        Liaison l{};
        ReadLiaisonRecord(in, &l);
        const uint32_t size = in.u32le();
        // Sizes come from the scrap: each must lie within what remains of it.
        if (!in.ok() || size > in.remaining()) {
            ok = false;
            break;
        }
        l.data = nullptr;
        // DrawLiaisons skips dragged objects, so a flag copied in the middle of a drag would leave
        // the pasted object undrawn.
        l.dragged = 0;
        if (size > 0) {
            l.data = NewHandle(static_cast<Size>(size));
            if (!l.data) {
                ReportMemError();
                break;
            }
            in.bytes(*l.data, size);
        }
        // Without a target staff this object alone is dropped and its data freed. The reader has
        // already passed its bytes, so the next record starts in the right place.
        PorteeHandle target = PasteTarget(doc, part, mode == kModeRange, base, staffOffset, l.top);
        if (!target) {
            DisposeHandleAndClear(&l.data);
            continue;
        }
        PlacePasted(doc, target, mode == kModeRange, base, &l);
        const int16_t n = AppendOwned(target, &l);
        // AppendOwned has freed the data by now, so there is nothing to release here.
        if (n < 0) break;
        if (mode != kModeRange) StepOffOthers<Liaison>(doc, target, n);
        // Comes last, so that the area redrawn is that of the object's final position.
        InvalLiaison(doc, target, n);
    }
    DisposeHandle(scrap);
    if (!ok) AlertMessage("%s", "Paste Grafs : Bad Scrap Data");
    return ok;
}
