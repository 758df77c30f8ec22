// What the graphic objects and the chord diagrams share: records anchored to times of the music or
// to pixels of the part (start, end, pixelPosition), vertically to the staff's reference line (top,
// bottom), with selected and dragged flags. Each kind names its staff list through StaffList<T>.
#pragma once

#include <algorithm>
#include <cstdint>

#include "bricvt.h"
#include "measures.h"
#include "score.h"
#include "services.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

// Specialised by each kind: the staff's handle array and its count.
template <typename T>
struct StaffList;
struct Liaison;
struct ChordDiagram;
template <>
struct StaffList<Liaison> {
    static constexpr Handle Portee::*list = &Portee::liaisons;
    static constexpr int16_t Portee::*count = &Portee::liaisonCount;
};
template <>
struct StaffList<ChordDiagram> {
    static constexpr Handle Portee::*list = &Portee::diagrams;
    static constexpr int16_t Portee::*count = &Portee::diagramCount;
};

namespace staffobjects {

constexpr int16_t kCornerReach = 8;
constexpr int32_t kPasteStep = 5;
constexpr uint8_t kModeRange = 1;

template <typename T>
RecordList<T> ObjectsOf(PorteeHandle staff) {
    return RecordsOf<T>((**staff).*StaffList<T>::list, (**staff).*StaffList<T>::count);
}

inline PorteeHandle StaffOf(PartHandle part, int32_t i) {
    return part && i >= 0 && i < (**part).staffCount ? (**part).staves[i] : nullptr;
}

inline PartHandle PartOf(const Document* doc) { return doc ? doc->currentPart : nullptr; }

// Where the part's x origin stands at the music's left edge of the window.
inline int32_t ViewOrigin(const Document* doc) { return GetHScrollX(doc); }

// Window x where the music of a staff begins.
inline int32_t MusicLeft(PorteeHandle staff) { return (**staff).area.left + (**(**staff).part).leftMargin; }

inline int32_t ReferenceLine(PorteeHandle staff) { return (**staff).area.top + (**staff).bottomLine; }

// The object's horizontal unit for a window x: part pixels, or the time there.
inline int32_t WindowXToUnit(PorteeHandle staff, bool pixels, int32_t x, int32_t origin) {
    const int32_t partX = x - MusicLeft(staff) + origin;
    return pixels ? partX : XToTime((**staff).part, partX);
}

// Sets the object's start and end from window edges, and its top and bottom from window rows.
template <typename T>
void PlaceObject(PorteeHandle staff, T* o, const Rect& r, int32_t origin) {
    o->start = WindowXToUnit(staff, o->pixelPosition, r.left, origin);
    o->end = WindowXToUnit(staff, o->pixelPosition, r.right, origin);
    o->top = r.top - ReferenceLine(staff);
    o->bottom = r.bottom - ReferenceLine(staff);
}

// The object's start and end as times, its pixels converted when it is pixel-anchored.
template <typename T>
void ObjectTimes(PartHandle part, const T& o, int32_t* start, int32_t* end) {
    *start = o.pixelPosition ? XToTime(part, o.start) : o.start;
    *end = o.pixelPosition ? XToTime(part, o.end) : o.end;
}

// Its start or end lies in from..to, or it starts before and ends after from.
template <typename T>
bool ObjectInTimeRange(PartHandle part, const T& o, int32_t from, int32_t to) {
    int32_t start = 0, end = 0;
    ObjectTimes(part, o, &start, &end);
    return (start >= from && start <= to) || (end >= from && end <= to) || (start < from && end > from);
}

// Window rectangle of object n when the part's x xOrigin is at the music's left edge.
template <typename T>
bool ObjectRect(PorteeHandle staff, int16_t n, int32_t xOrigin, Rect* rect) {
    const T* o = staff ? ObjectsOf<T>(staff).at(n) : nullptr;
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!o || !part || !rect) return false;
    const int64_t left = MusicLeft(staff) - int64_t{xOrigin};
    const int64_t reference = ReferenceLine(staff);
    rect->left = Clamp16(left + (o->pixelPosition ? o->start : TimeToX(part, o->start)));
    rect->right = Clamp16(left + (o->pixelPosition ? o->end : TimeToX(part, o->end)));
    rect->top = Clamp16(reference + o->top);
    rect->bottom = Clamp16(reference + o->bottom);
    return true;
}

template <typename T>
bool WindowRect(const Document* doc, PorteeHandle staff, int16_t n, Rect* rect) {
    return doc && ObjectRect<T>(staff, n, ViewOrigin(doc), rect);
}

template <typename T>
void InvalObject(Document* doc, PorteeHandle staff, int16_t n) {
    Rect r;
    if (!WindowRect<T>(doc, staff, n, &r)) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(reinterpret_cast<GrafPtr>(&doc->dialog));
    InvalRect(&r);
    SetPort(saved);
}

// The selection rule shared by delete, colour, copy and the test for any; op(offset from the first
// selected staff, staff, index): flagged objects in object mode; in range mode those of the
// selected staves within the selection's times. Backwards, an op may delete the object it is given.
template <typename T, typename Op>
void ForEachSelected(PartHandle part, Op op, bool backwards = false) {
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
        const int32_t count = ObjectsOf<T>(staff).count;
        for (int32_t k = 0; k < count; k++) {
            const auto n = static_cast<int16_t>(backwards ? count - 1 - k : k);
            const T* o = ObjectsOf<T>(staff).at(n);
            if (!o) continue;
            if (range ? ObjectInTimeRange(part, *o, from, to) : o->selected) op(static_cast<int16_t>(i - first), staff, n);
        }
    }
}

// The shown staves whose objects are shown, from the first visible one down: op(staff, n, window
// rectangle) until it says true.
template <typename T, typename Op>
bool AnyShown(const Document* doc, Op op) {
    PartHandle part = PartOf(doc);
    if (!part) return false;
    for (int16_t i = FindFirstVisiblePortee(part); i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if (!(**staff).shown || !(**staff).objectsShown) continue;
        for (int16_t n = 0; n < ObjectsOf<T>(staff).count; n++) {
            Rect r;
            if (WindowRect<T>(doc, staff, n, &r) && op(staff, n, r)) return true;
        }
    }
    return false;
}

// Measures m to m + n - 1 are the inserted ones (the table already holds them) or the ones about to
// go (the table still holds them). Objects move by the measures' length in their own unit: ticks,
// or the measures' pixels for an object anchored to pixels, which so keeps its width. Those starting
// in deleted measures go through remove(staff, index).
template <typename T, typename Remove>
void ShiftForMeasures(PorteeHandle staff, int32_t m, int32_t n, bool insert, Remove remove) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || n <= 0 || m < 0) return;
    const int32_t t1 = MeasureToTime(part, m), t2 = MeasureToTime(part, m + n);
    const int32_t x1 = MeasureToX(part, m), x2 = MeasureToX(part, m + n);
    for (int16_t i = static_cast<int16_t>(ObjectsOf<T>(staff).count - 1); i >= 0; i--) {
        T* o = ObjectsOf<T>(staff).at(i);
        const int32_t from = o->pixelPosition ? x1 : t1, to = o->pixelPosition ? x2 : t2;
        if (!insert && o->start >= from && o->start < to) {
            remove(staff, i);
            continue;
        }
        if (o->start < (insert ? from : to)) continue;
        const int32_t shift = insert ? to - from : from - to;
        o->start += shift;
        o->end += shift;
    }
}

// The first object of the shown staves whose window rectangle holds point, its staff, and whether
// the point is within kCornerReach pixels of its bottom-right corner; -1 when none.
template <typename T>
int16_t FindAt(const Document* doc, Point point, PorteeHandle* staff, bool* corner) {
    int16_t found = -1;
    AnyShown<T>(doc, [&](PorteeHandle s, int16_t n, const Rect& r) {
        if (!PtInRect(point, &r)) return false;
        found = n;
        if (staff) *staff = s;
        if (corner) *corner = r.right - point.h <= kCornerReach && r.bottom - point.v <= kCornerReach;
        return true;
    });
    return found;
}

// frame(doc, the visible part of its window rectangle) for every selected object shown.
template <typename T>
void FrameSelected(Document* doc, void (*frame)(Document* doc, const Rect* rect)) {
    if (!frame) return;
    AnyShown<T>(doc, [doc, frame](PorteeHandle staff, int16_t n, const Rect& r) {
        Rect visible;
        if (ObjectsOf<T>(staff).at(n)->selected && SectRect(&r, &doc->viewRect, &visible)) frame(doc, &visible);
        return false;
    });
}

template <typename T>
void SelectAll(Document* doc, bool on) {
    PartHandle part = PartOf(doc);
    for (int16_t i = 0; part && i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        for (int16_t n = 0; n < ObjectsOf<T>(staff).count; n++) {
            T* o = ObjectsOf<T>(staff).at(n);
            if ((o->selected != 0) == on) continue;
            o->selected = on;
            InvalObject<T>(doc, staff, n);
        }
    }
}

// A new object's place for a click, width x height: centred on it when anchored to pixels, else
// from the time under it; vertically centred on it.
template <typename T>
void PlaceNew(const Document* doc, PorteeHandle staff, T* o, Point click, int32_t width, int32_t height, bool centred) {
    if (!doc || !staff || !o) return;
    const int32_t origin = ViewOrigin(doc);
    const int32_t left = centred ? click.h - width / 2 : click.h;
    const int32_t right = centred ? click.h + width / 2 : click.h + width;
    o->start = WindowXToUnit(staff, o->pixelPosition, left, origin);
    o->end = WindowXToUnit(staff, o->pixelPosition, right, origin);
    o->top = click.v - ReferenceLine(staff) - height / 2;
    o->bottom = o->top + height;
}

// Object n's bottom-right corner to rect's, kept at least minSide each way from its top-left.
template <typename T>
void ResizeObject(const Document* doc, PorteeHandle staff, int16_t n, const Rect* rect, int32_t minSide) {
    Rect old;
    if (!rect || !WindowRect<T>(doc, staff, n, &old)) return;
    T* o = ObjectsOf<T>(staff).at(n);
    const int32_t right = std::max<int32_t>(rect->right, old.left + minSide);
    const int32_t height = std::max<int32_t>(int32_t{rect->bottom} - old.top, minSide);
    o->end = WindowXToUnit(staff, o->pixelPosition, right, ViewOrigin(doc));
    o->bottom = o->top + height;
}

// The window rectangle of object n moved by (5, 5) while another object has its top-left corner
// where its own is; the moves are bounded, the staves being finite.
template <typename T>
void StepOffOthers(Document* doc, PorteeHandle staff, int16_t n) {
    for (int step = 0; step < 1000; step++) {
        Rect r;
        if (!WindowRect<T>(doc, staff, n, &r)) return;
        const bool taken = AnyShown<T>(doc, [&](PorteeHandle s, int16_t k, const Rect& other) {
            return !(s == staff && k == n) && other.left == r.left && other.top == r.top;
        });
        if (!taken) return;
        OffsetRect(&r, kPasteStep, kPasteStep);
        PlaceObject(staff, ObjectsOf<T>(staff).at(n), r, ViewOrigin(doc));
    }
}

// Where a paste puts its entries: after the selection's start (range mode) or the window's first
// time, from the first selected (or visible) staff.
struct PasteBase {
    int32_t time;
    int32_t firstStaff;
};
inline PasteBase GetPasteBase(Document* doc, PartHandle part) {
    const bool rangeSelection = (**part).selectionMode == kModeRange;
    int32_t base = GetHScrollTime(doc), selectionEnd = 0;
    if (rangeSelection) GetSelectionTimes(part, &base, &selectionEnd);
    const SelectionRange& selection = (**part).selection;
    const int32_t firstStaff = rangeSelection ? std::max(std::min(selection.firstStaff, selection.lastStaff), 0)
                                              : FindFirstVisiblePortee(part);
    return {base, firstStaff};
}

// A pasted entry's staff: the shown staff at its offset from the first one (range mode), or the
// one under its window top (object mode); null when none.
inline PorteeHandle PasteTarget(Document* doc, PartHandle part, bool rangeMode, const PasteBase& base,
                                int16_t staffOffset, int32_t windowTop) {
    if (rangeMode) {
        const int32_t d = std::clamp<int32_t>(int32_t{staffOffset} + base.firstStaff, 0, INT16_MAX);
        return StaffOf(part, GetNthShownPortee(part, CountShownPortees(part, static_cast<int16_t>(d))));
    }
    return StaffOf(part, FindPorteeBelowY(doc, Clamp16(windowTop)));
}

// A pasted entry's start, end, top and bottom: range entries hold times from the base (and are
// converted back to pixels when pixel-anchored), object entries their window rectangle.
template <typename T>
void PlacePasted(Document* doc, PorteeHandle target, bool rangeMode, const PasteBase& base, T* o) {
    PartHandle part = (**target).part;
    if (rangeMode) {
        // Times come from the scrap: held to the 32-bit range rather than overflowing.
        const auto shifted = [&](int32_t t) {
            return static_cast<int32_t>(std::clamp<int64_t>(int64_t{t} + base.time, INT32_MIN, INT32_MAX));
        };
        o->start = shifted(o->start);
        o->end = shifted(o->end);
        if (o->pixelPosition) {
            o->start = TimeToX(part, o->start);
            o->end = TimeToX(part, o->end);
        }
        return;
    }
    const Rect r = {Clamp16(o->top), Clamp16(o->start), Clamp16(o->bottom), Clamp16(o->end)};
    PlaceObject(target, o, r, ViewOrigin(doc));
}

// The copy's form of an entry: times from the selection's start (range mode), else its window
// rectangle in start, end, top and bottom.
template <typename T>
void PrepareCopied(Document* doc, PorteeHandle staff, int16_t n, bool rangeMode, int32_t from, T* o) {
    if (rangeMode) {
        ObjectTimes((**staff).part, *o, &o->start, &o->end);
        o->start -= from;
        o->end -= from;
        return;
    }
    Rect r{};
    WindowRect<T>(doc, staff, n, &r);
    o->start = r.left;
    o->end = r.right;
    o->top = r.top;
    o->bottom = r.bottom;
}

}  // namespace staffobjects
