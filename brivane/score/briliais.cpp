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
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr int16_t kCornerReach = 8;
constexpr int32_t kPasteStep = 5;
constexpr uint8_t kModeRange = 1;

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

RecordList<Liaison> ObjectsOf(PorteeHandle staff) {
    return RecordsOf<Liaison>((**staff).liaisons, (**staff).liaisonCount);
}

void DisposeLiaisonData(Handle list, int32_t count) {
    RecordList<Liaison> objects = RecordsOf<Liaison>(list, count);
    for (int32_t i = 0; i < objects.count; i++) DisposeHandleAndClear(&objects.list[i].data);
}

PorteeHandle StaffOf(PartHandle part, int16_t i) {
    return part && i >= 0 && i < (**part).staffCount ? (**part).staves[i] : nullptr;
}

PartHandle PartOf(const Document* doc) { return doc ? doc->currentPart : nullptr; }

// Where the part's x origin stands at the music's left edge of the window.
int32_t ViewOrigin(const Document* doc) { return GetHScrollX(doc); }

// Window x where the music of a staff begins.
int32_t MusicLeft(PorteeHandle staff) { return (**staff).area.left + (**(**staff).part).leftMargin; }

int32_t ReferenceLine(PorteeHandle staff) { return (**staff).area.top + (**staff).bottomLine; }

// The object's horizontal unit for a window x: part pixels, or the time there.
int32_t WindowXToUnit(PorteeHandle staff, const Liaison& l, int32_t x, int32_t origin) {
    const int32_t partX = x - MusicLeft(staff) + origin;
    return l.pixelPosition ? partX : XToTime((**staff).part, partX);
}

// Sets the object's start and end from window edges, and its top and bottom from window rows.
void PlaceLiaison(PorteeHandle staff, Liaison* l, const Rect& r, int32_t origin) {
    l->start = WindowXToUnit(staff, *l, r.left, origin);
    l->end = WindowXToUnit(staff, *l, r.right, origin);
    l->top = r.top - ReferenceLine(staff);
    l->bottom = r.bottom - ReferenceLine(staff);
}

// The selection rule shared by delete, colour, copy and the test for any; op(offset from the first
// selected staff, staff, index). Backwards, an op may delete the object it is given.
template <typename Op>
void ForEachSelectedLiaison(PartHandle part, Op op, bool backwards = false) {
    if (!part) return;
    const bool range = (**part).selectionMode == kModeRange;
    int32_t from = 0, to = 0;
    GetSelectionTimes(part, &from, &to);
    const SelectionRange& r = (**part).selection;
    const int32_t first = std::max(std::min(r.firstStaff, r.lastStaff), 0);
    const int32_t last = std::min<int32_t>(std::max(r.firstStaff, r.lastStaff), (**part).staffCount - 1);
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        if (range && (i < first || i > last)) continue;
        PorteeHandle staff = (**part).staves[i];
        const int32_t count = ObjectsOf(staff).count;
        for (int32_t k = 0; k < count; k++) {
            const auto n = static_cast<int16_t>(backwards ? count - 1 - k : k);
            const Liaison* l = ObjectsOf(staff).at(n);
            if (!l) continue;
            if (range ? LiaisonInTimeRange(part, l, from, to) : l->selected) op(static_cast<int16_t>(i - first), staff, n);
        }
    }
}

// The shown staves whose objects are shown, from the first visible one down.
template <typename Op>
bool AnyShownLiaison(const Document* doc, Op op) {
    PartHandle part = PartOf(doc);
    if (!part) return false;
    for (int16_t i = FindFirstVisiblePortee(part); i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if (!(**staff).shown || !(**staff).objectsShown) continue;
        for (int16_t n = 0; n < ObjectsOf(staff).count; n++) {
            Rect r;
            if (GetLiaisonRect(doc, staff, n, &r) && op(staff, n, r)) return true;
        }
    }
    return false;
}

void DrawCrossedBox(const Rect& r) {
    FrameRect(&r);
    MoveTo(r.left, r.top);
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
    MoveTo(Clamp16((r.left + r.right - width) / 2), Clamp16((r.top + r.bottom + info.ascent - info.descent) / 2));
    DrawText(text, 0, length);
    TextSize(0);
}

// The bank's picture, looked up in the bank alone.
PicHandle BankPicture(int16_t id) {
    const int16_t bank = GetGraphicsBankResFile();
    if (bank < 0) return nullptr;
    const int16_t current = CurResFile();
    UseResFile(bank);
    Handle h = Get1Resource(FourCC("PICT"), id);
    UseResFile(current);
    return reinterpret_cast<PicHandle>(h);
}

// The picture an object shows (its own, or the bank's); null for BMP data or none.
PicHandle PictureOf(const Liaison& l) {
    if (l.data) return l.kind == kLiaisonPicture ? reinterpret_cast<PicHandle>(l.data) : nullptr;
    return BankPicture(l.pictureId);
}

// Appends l (which owns its data) to staff; its index, or -1 with the data freed.
int16_t AppendOwned(PorteeHandle staff, Liaison* l) {
    const int16_t n = AppendLiaison(staff);
    Liaison* slot = ObjectsOf(staff).at(n);
    if (!slot) {
        DisposeHandleAndClear(&l->data);
        return -1;
    }
    *slot = *l;
    return n;
}

// Measures m to m + n - 1 are the inserted ones (the table already holds them) or the ones about to
// go (the table still holds them). Objects move by the measures' length in their own unit: ticks,
// or the measures' pixels for an object anchored to pixels, which so keeps its width.
void ShiftMeasures(PorteeHandle staff, int32_t m, int32_t n, bool insert) {
    PartHandle part = (**staff).part;
    if (!part || n <= 0 || m < 0) return;
    const int32_t t1 = MeasureToTime(part, m), t2 = MeasureToTime(part, m + n);
    const int32_t x1 = MeasureToX(part, m), x2 = MeasureToX(part, m + n);
    for (int16_t i = static_cast<int16_t>(ObjectsOf(staff).count - 1); i >= 0; i--) {
        Liaison* l = ObjectsOf(staff).at(i);
        const int32_t from = l->pixelPosition ? x1 : t1, to = l->pixelPosition ? x2 : t2;
        if (!insert && l->start >= from && l->start < to) {
            DeleteLiaison(staff, i);
            continue;
        }
        if (l->start < (insert ? from : to)) continue;
        const int32_t shift = insert ? to - from : from - to;
        l->start += shift;
        l->end += shift;
    }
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
    *start = l->pixelPosition ? XToTime(part, l->start) : l->start;
    *end = l->pixelPosition ? XToTime(part, l->end) : l->end;
}

bool GetLiaisonObjRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect) {
    const Liaison* l = staff ? ObjectsOf(staff).at(n) : nullptr;
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!l || !part) return false;
    const int64_t left = MusicLeft(staff) - int64_t{xOrigin};
    const int64_t reference = ReferenceLine(staff);
    rect->left = Clamp16(left + (l->pixelPosition ? l->start : TimeToX(part, l->start)));
    rect->right = Clamp16(left + (l->pixelPosition ? l->end : TimeToX(part, l->end)));
    rect->top = Clamp16(reference + l->top);
    rect->bottom = Clamp16(reference + l->bottom);
    return true;
}

bool GetLiaisonRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect) {
    return doc && GetLiaisonObjRect(staff, n, ViewOrigin(doc), rect);
}

void InvalLiaison(Document* doc, PorteeHandle staff, int16_t n) {
    Rect r;
    if (!GetLiaisonRect(doc, staff, n, &r)) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(reinterpret_cast<GrafPtr>(&doc->dialog));
    InvalRect(&r);
    SetPort(saved);
}

bool LiaisonInTimeRange(PartHandle part, const Liaison* l, int32_t from, int32_t to) {
    int32_t start = 0, end = 0;
    GetLiaisonTimes(part, l, &start, &end);
    return (start >= from && start <= to) || (end >= from && end <= to) || (start < from && end > from);
}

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
    const Rect clip = (**thePort->clipRgn).rgnBBox;
    DrawLiaisons(staff, &clip, t1, t2);
}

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

bool GetLiaisonPictureBounds(const Liaison* l, Rect* rect) {
    *rect = Rect{0, 0, 32, 32};
    if (!l) return false;
    if (l->data && l->kind == kLiaisonBmp) return GetBmpSize(l->data, rect);  // rect kept when it fails
    PicHandle picture = PictureOf(*l);
    Handle h = reinterpret_cast<Handle>(picture);
    if (!h || !*h || GetHandleSize(h) < 10) return false;
    OrvoReader in(*h + 2, 8);
    const Rect frame = OrvoReadRect(in);
    *rect = Rect{0, 0, Clamp16(int32_t{frame.bottom} - frame.top), Clamp16(int32_t{frame.right} - frame.left)};
    return true;
}

int32_t LiaisonScaleFactor(int32_t shown, int32_t picture) {
    if (picture <= 0) return 100;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{shown} * 100 / picture, 0, INT32_MAX));
}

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
    if (doc && staff && l && rect) PlaceLiaison(staff, l, *rect, ViewOrigin(doc));
}

void PlaceNewLiaison(const Document* doc, PorteeHandle staff, Liaison* l, Point click, int32_t width, int32_t height) {
    if (!doc || !staff || !l) return;
    const int32_t origin = ViewOrigin(doc);
    if (l->pixelPosition) {
        l->start = WindowXToUnit(staff, *l, click.h - width / 2, origin);
        l->end = WindowXToUnit(staff, *l, click.h + width / 2, origin);
    } else {
        l->start = WindowXToUnit(staff, *l, click.h, origin);
        l->end = WindowXToUnit(staff, *l, click.h + width, origin);
    }
    l->top = click.v - ReferenceLine(staff) - height / 2;
    l->bottom = l->top + height;
}

void ResizeLiaison(const Document* doc, PorteeHandle staff, int16_t n, const Rect* rect) {
    Rect old;
    if (!rect || !GetLiaisonRect(doc, staff, n, &old)) return;
    Liaison* l = ObjectsOf(staff).at(n);
    const int32_t right = std::max<int32_t>(rect->right, old.left + kLiaisonMinSide);
    const int32_t height = std::max<int32_t>(int32_t{rect->bottom} - old.top, kLiaisonMinSide);
    l->end = WindowXToUnit(staff, *l, right, ViewOrigin(doc));
    l->bottom = l->top + height;
}

bool MoveLiaison(Document* doc, PorteeHandle* staff, int16_t* n, const Rect* rect) {
    if (!doc || !staff || !*staff || !n || !rect) return false;
    PorteeHandle target = StaffOf(PartOf(doc), FindPorteeBelowY(doc, rect->top));
    const Liaison* held = ObjectsOf(*staff).at(*n);
    if (!target || !held) return false;
    Liaison moved{};
    if (!CopyLiaisonRecord(held, &moved)) return false;
    SetLiaisonRect(doc, target, &moved, rect);
    const int16_t at = AppendOwned(target, &moved);
    if (at < 0) return false;
    DeleteLiaison(*staff, *n);
    // The object left a lower index of its own staff: the copy moved down by one.
    *n = target == *staff ? static_cast<int16_t>(at - 1) : at;
    *staff = target;
    return true;
}

// --- Hit testing and selection ---

int16_t FindLiaisonAt(const Document* doc, Point point, PorteeHandle* staff, bool* corner) {
    int16_t found = -1;
    AnyShownLiaison(doc, [&](PorteeHandle s, int16_t n, const Rect& r) {
        if (!PtInRect(point, &r)) return false;
        found = n;
        if (staff) *staff = s;
        if (corner) *corner = r.right - point.h <= kCornerReach && r.bottom - point.v <= kCornerReach;
        return true;
    });
    return found;
}

void FrameSelectedLiaisons(Document* doc, void (*frame)(Document* doc, const Rect* rect)) {
    if (!frame) return;
    AnyShownLiaison(doc, [doc, frame](PorteeHandle staff, int16_t n, const Rect& r) {
        Rect visible;
        if (ObjectsOf(staff).at(n)->selected && SectRect(&r, &doc->viewRect, &visible)) frame(doc, &visible);
        return false;
    });
}

void SelectAllLiaisons(Document* doc, bool on) {
    PartHandle part = PartOf(doc);
    for (int16_t i = 0; part && i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        for (int16_t n = 0; n < ObjectsOf(staff).count; n++) {
            Liaison* l = ObjectsOf(staff).at(n);
            if ((l->selected != 0) == on) continue;
            l->selected = on;
            InvalLiaison(doc, staff, n);
        }
    }
}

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
    ForEachSelectedLiaison(part, [&any](int16_t, PorteeHandle, int16_t) { any = true; });
    return any;
}

void DeleteSelectedLiaisons(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    ForEachSelectedLiaison(part, [doc](int16_t, PorteeHandle staff, int16_t n) {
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
    return in.ok();
}

void CopyLiaisons(PartHandle part) {
    Document* doc = part ? (**part).document : nullptr;
    if (!doc) return;
    const uint8_t mode = (**part).selectionMode == kModeRange ? kModeRange : 0;
    int32_t from = 0, to = 0;
    GetSelectionTimes(part, &from, &to);
    OrvoWriter out;
    out.u32le(0);
    out.u32le(kLiaisonScrapMagic);
    out.u8(mode);
    uint32_t count = 0;
    bool ok = true;
    ForEachSelectedLiaison(part, [&](int16_t offset, PorteeHandle staff, int16_t n) {
        Liaison l = *ObjectsOf(staff).at(n);
        if (mode == kModeRange) {
            out.u16le(static_cast<uint16_t>(offset));
            GetLiaisonTimes(part, &l, &l.start, &l.end);
            l.start -= from;
            l.end -= from;
        } else {
            Rect r;
            GetLiaisonRect(doc, staff, n, &r);
            l.start = r.left;
            l.end = r.right;
            l.top = r.top;
            l.bottom = r.bottom;
        }
        WriteLiaisonRecord(out, l);
        const Size size = l.data ? GetHandleSize(l.data) : 0;
        out.u32le(static_cast<uint32_t>(size));
        if (size > 0) out.raw(*l.data, static_cast<size_t>(size));
        ok = ok && out.ok();
        count++;
    });
    if (count == 0 || !ok) return;
    std::vector<uint8_t>& bytes = out.bytes();
    for (int i = 0; i < 4; i++) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
    PutScrap(static_cast<int32_t>(out.bytes().size()), FourCC("LIAI"), out.bytes().data());
}

namespace {

// The window rectangle of object n moved by (5, 5) while another object has its top-left corner
// where its own is; the moves are bounded, the staves being finite.
void StepOffOthers(Document* doc, PorteeHandle staff, int16_t n) {
    for (int step = 0; step < 1000; step++) {
        Rect r;
        if (!GetLiaisonRect(doc, staff, n, &r)) return;
        const bool taken = AnyShownLiaison(doc, [&](PorteeHandle s, int16_t k, const Rect& other) {
            return !(s == staff && k == n) && other.left == r.left && other.top == r.top;
        });
        if (!taken) return;
        OffsetRect(&r, kPasteStep, kPasteStep);
        PlaceLiaison(staff, ObjectsOf(staff).at(n), r, ViewOrigin(doc));
    }
}

}  // namespace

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
    HLock(scrap);
    OrvoReader in(*scrap, static_cast<size_t>(length));
    const uint32_t count = in.u32le() & 0xFFFF;
    const bool magic = in.u32le() == kLiaisonScrapMagic;
    const uint8_t mode = in.u8();
    bool ok = in.ok() && magic;
    const bool rangeSelection = (**part).selectionMode == kModeRange;
    int32_t base = GetHScrollTime(doc), selectionEnd = 0;
    if (rangeSelection) GetSelectionTimes(part, &base, &selectionEnd);
    const SelectionRange& selection = (**part).selection;
    const int32_t firstStaff = rangeSelection ? std::max(std::min(selection.firstStaff, selection.lastStaff), 0)
                                              : FindFirstVisiblePortee(part);
    for (uint32_t i = 0; ok && i < count; i++) {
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
        l.dragged = 0;
        if (size > 0) {
            l.data = NewHandle(static_cast<Size>(size));
            if (!l.data) {
                ReportMemError();
                break;
            }
            in.bytes(*l.data, size);
        }
        PorteeHandle target = nullptr;
        if (mode == kModeRange) {
            const int32_t d = std::clamp<int32_t>(int32_t{staffOffset} + firstStaff, 0, INT16_MAX);
            target = StaffOf(part, GetNthShownPortee(part, CountShownPortees(part, static_cast<int16_t>(d))));
        } else {
            target = StaffOf(part, FindPorteeBelowY(doc, Clamp16(l.top)));
        }
        if (!target) {
            DisposeHandleAndClear(&l.data);
            continue;
        }
        if (mode == kModeRange) {
            l.start += base;
            l.end += base;
            if (l.pixelPosition) {
                l.start = TimeToX(part, l.start);
                l.end = TimeToX(part, l.end);
            }
        } else {
            const Rect r = {Clamp16(l.top), Clamp16(l.start), Clamp16(l.bottom), Clamp16(l.end)};
            PlaceLiaison(target, &l, r, ViewOrigin(doc));
        }
        const int16_t n = AppendOwned(target, &l);
        if (n < 0) break;
        if (mode != kModeRange) StepOffOthers(doc, target, n);
        InvalLiaison(doc, target, n);
    }
    DisposeHandle(scrap);
    if (!ok) AlertMessage("%s", "Paste Grafs : Bad Scrap Data");
    return ok;
}
