#include "toolbox/quickdraw/RegionRecording.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

struct Edge {
    int32_t hs, vs, he, ve;
};

// The edge numbers at one (column, row), in increasing order. Nearly always one or two: they are
// held in place, and only a crowded point spills into a vector.
class EdgeSet {
public:
    bool empty() const { return count_ == 0; }
    size_t latest() const { return count_ <= kInline ? inline_[count_ - 1] : more_.back(); }
    void insert(size_t i) {
        if (count_ < kInline) {
            size_t at = count_;
            while (at > 0 && inline_[at - 1] > i) {
                inline_[at] = inline_[at - 1];
                at--;
            }
            inline_[at] = i;
        } else {
            if (count_ == kInline) more_.assign(inline_, inline_ + kInline);
            more_.insert(std::lower_bound(more_.begin(), more_.end(), i), i);
        }
        count_++;
    }
    void erase(size_t i) {
        if (count_ <= kInline) {
            size_t at = 0;
            while (at < count_ && inline_[at] != i) at++;
            if (at == count_) return;
            for (; at + 1 < count_; at++) inline_[at] = inline_[at + 1];
        } else {
            auto at = std::lower_bound(more_.begin(), more_.end(), i);
            if (at == more_.end() || *at != i) return;
            more_.erase(at);
            if (count_ - 1 == kInline) std::copy(more_.begin(), more_.end(), inline_);
        }
        count_--;
    }

private:
    static constexpr size_t kInline = 2;
    size_t inline_[kInline] = {};
    size_t count_ = 0;
    std::vector<size_t> more_;
};

// Edge numbers by (column, row), hashed: a wound outline adds a point at every step.
struct PointHash {
    size_t operator()(uint64_t key) const { return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> 16); }
};
using EdgeIndex = std::unordered_map<uint64_t, EdgeSet, PointHash>;

uint64_t PointKey(int32_t h, int32_t v) { return uint64_t{static_cast<uint32_t>(h)} << 32 | static_cast<uint32_t>(v); }

// OpenRgn to CloseRgn. One recording at a time; inner pairs only count depth.
struct Recording {
    int32_t depth = 0;
    GrafPtr port = nullptr;
    Handle savedPicSave = nullptr;
    PicHandle picture = nullptr;
    bool collecting = false;
    bool bounded = false;  // built for a window only
    Rect window = {};
    std::vector<Edge> edges;
    // The vertical edges by column and end (and start) row: joining a piece to the latest edge it
    // continues looks it up rather than walking every edge collected.
    EdgeIndex verticalEnds, verticalStarts;
};
Recording gRec;

void ClearEdges() {
    gRec.edges.clear();
    gRec.verticalEnds.clear();
    gRec.verticalStarts.clear();
}

// The latest vertical edge at (h, v) in the index, -1 when none.
int64_t Latest(const EdgeIndex& index, int32_t h, int32_t v) {
    auto it = index.find(PointKey(h, v));
    return it == index.end() || it->second.empty() ? -1 : static_cast<int64_t>(it->second.latest());
}

void Reindex(EdgeIndex& index, size_t i, int32_t h, int32_t from, int32_t to) {
    auto it = index.find(PointKey(h, from));
    if (it != index.end()) {
        it->second.erase(i);
        if (it->second.empty()) index.erase(it);
    }
    index[PointKey(h, to)].insert(i);
}

// The region being built: per row, the inversion points toggled into it so far.
std::map<int32_t, std::vector<int16_t>> gRows;
// Inversion points held in gRows. A build that ever holds far more than a region can keep gives
// the empty region at once, so that a hostile outline (from a picture) cannot take minutes.
size_t gPoints = 0;
bool gOverflow = false;
constexpr size_t kMaxBuildPoints = 4 * static_cast<size_t>(kMaxRgnSize);

void ClearRows() {
    gRows.clear();
    gPoints = 0;
    gOverflow = false;
}

void Toggle(std::vector<int16_t>& points, int16_t x) {
    auto at = std::lower_bound(points.begin(), points.end(), x);
    if (at != points.end() && *at == x) {
        points.erase(at);
        gPoints--;
    } else {
        points.insert(at, x);
        if (++gPoints > kMaxBuildPoints) gOverflow = true;
    }
}

void ToggleRun(int32_t y, int32_t x1, int32_t x2) {
    std::vector<int16_t>& row = gRows[y];
    Toggle(row, static_cast<int16_t>(x1));
    Toggle(row, static_cast<int16_t>(x2 + 1));
}

// Stands in the pen-fill slot while a region is built: every filled rect toggles its columns into
// the scan line of each of its rows.
void BuildFill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int32_t) {
    if (x1 > x2 || gOverflow) return;
    if (gRec.bounded && y1 < gRec.window.top) {
        // A scan line acts on every row below it: rows above the window act on its top row alone,
        // each undoing the one before.
        const int32_t above = std::min(y2, gRec.window.top - 1) - y1 + 1;
        if (above % 2 == 1) ToggleRun(gRec.window.top, x1, x2);
        y1 = gRec.window.top;
    }
    for (int32_t y = y1; y <= y2 && !gOverflow; ++y) ToggleRun(y, x1, x2);
}

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// Draws the collected edges row by row; where two edges running the same way share a vertex, the
// second starts one step on, so the vertex toggles once.
void DrawEdges() {
    const std::vector<Edge>& edges = gRec.edges;
    const int32_t n = static_cast<int32_t>(edges.size());
    // Non-vertical edges by end point, in list order, for the backward search of predecessors.
    std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> byEnd;
    for (int32_t i = 0; i < n; ++i)
        if (edges[i].hs != edges[i].he) byEnd[{edges[i].he, edges[i].ve}].push_back(i);
    for (int32_t i = 0; i < n && !gOverflow; ++i) {
        Edge e = edges[i];
        const int32_t d = Sign(e.he - e.hs);
        if (d != 0) {
            int32_t pred = -1;
            auto found = byEnd.find({e.hs, e.vs});
            if (found != byEnd.end()) {
                const std::vector<int32_t>& list = found->second;
                // The nearest one before this edge, else (wrapping) the last in the list.
                auto before = std::lower_bound(list.begin(), list.end(), i);
                if (before != list.begin()) pred = *(before - 1);
                else if (list.back() != i) pred = list.back();
                else if (list.size() > 1) pred = list[list.size() - 2];
            }
            if (pred >= 0 && Sign(edges[pred].he - edges[pred].hs) == d) {
                e.vs += (e.ve - e.vs) / (std::abs(e.he - e.hs) + 1);
                e.hs += d;
            }
        }
        MoveTo(static_cast<int16_t>(e.hs), static_cast<int16_t>(e.vs));
        if (d != 0 && e.hs == e.he) OrvoPenSpan(e.hs, (e.vs + e.ve) / 2, e.hs);
        else LineTo(static_cast<int16_t>(e.he), static_cast<int16_t>(e.ve));
    }
}

// Rows below a bounded build's window were cut, so what the rows above leave covered would run on
// without end: the window's bottom row takes it all back.
void CloseBelowWindow() {
    std::vector<int16_t> covered;
    for (const auto& [y, points] : gRows)
        for (int16_t x : points) {
            auto at = std::lower_bound(covered.begin(), covered.end(), x);
            if (at != covered.end() && *at == x) covered.erase(at);
            else covered.insert(at, x);
        }
    if (covered.empty()) return;
    std::vector<int16_t>& last = gRows[gRec.window.bottom];
    for (int16_t x : covered) Toggle(last, x);
}

// The scan lines of the rows built; false when they would not fit in a region.
bool CollectScanLines(std::vector<int16_t>& words) {
    constexpr size_t kLimit = (kMaxRgnSize - 12) / 2;
    if (gOverflow) return false;
    for (const auto& [y, points] : gRows) {
        if (points.empty()) continue;
        if (words.size() + points.size() + 2 > kLimit) return false;
        words.push_back(static_cast<int16_t>(y));
        words.insert(words.end(), points.begin(), points.end());
        words.push_back(kRgnEnd);
    }
    return true;
}

}  // namespace

bool OrvoCollectEdge(int32_t ha, int32_t va, int32_t hb, int32_t vb) {
    if (!gRec.collecting) return false;
    if (ha == hb && va == vb) return true;
    if (ha == hb) {
        // The latest vertical edge in this column that ends where the piece starts or starts where
        // it ends; one that does both is extended at its end.
        const int64_t latest = std::max(Latest(gRec.verticalEnds, ha, va), Latest(gRec.verticalStarts, ha, vb));
        if (latest >= 0) {
            const auto i = static_cast<size_t>(latest);
            Edge& e = gRec.edges[i];
            if (e.ve == va) {
                Reindex(gRec.verticalEnds, i, ha, e.ve, vb);
                e.ve = vb;
            } else {
                Reindex(gRec.verticalStarts, i, ha, e.vs, va);
                e.vs = va;
            }
            return true;
        }
        gRec.verticalEnds[PointKey(ha, vb)].insert(gRec.edges.size());
        gRec.verticalStarts[PointKey(ha, va)].insert(gRec.edges.size());
    }
    gRec.edges.push_back({ha, va, hb, vb});
    return true;
}

void OpenRgn() {
    if (!thePort) return;
    if (gRec.depth++ > 0) return;
    gRec.port = thePort;
    gRec.savedPicSave = thePort->picSave;
    thePort->picSave = nullptr;
    const Rect frame = {0, 0, 1, 1};
    gRec.picture = OrvoGetPictureProcs().openPicture(&frame);
}

void CloseRgn(RgnHandle rgn) { OrvoCloseRgnWithin(rgn, Rect{-32000, -32000, 32000, 32000}); }

bool OrvoRegionBuildWindow(Rect* window) {
    if (!gRec.bounded) return false;
    if (window) *window = gRec.window;
    return true;
}

void OrvoCloseRgnWithin(RgnHandle rgn, const Rect& window) {
    if (gRec.depth == 0 || --gRec.depth > 0) {
        SetEmptyRgn(rgn);
        return;
    }
    GrafPtr former = thePort;
    GrafPtr owner = gRec.port;
    SetPort(owner);
    const OrvoPictureProcs& procs = OrvoGetPictureProcs();
    PicHandle picture = gRec.picture;
    gRec.picture = nullptr;
    if (picture) procs.closePicture();
    else ShowPen();  // the failed open hid it all the same

    ClearRows();
    ClearEdges();
    if (picture && rgn) {
        GrafPort builder = {};
        OpenPort(&builder);
        // A new port starts as the screen port stands, which may be hidden and recording a page:
        // the outline is drawn visibly and into nothing but the region.
        builder.pnVis = 0;
        builder.picSave = nullptr;
        builder.polySave = nullptr;
        builder.portBits.bounds = Rect{0, 0, 0, 0};
        // Bounded: cut at the window's sides and bottom, while rows above it still reach its top.
        gRec.window = window;
        gRec.bounded = window.left > -32000 || window.top > -32000 || window.right < 32000 || window.bottom < 32000;
        const int16_t top = gRec.bounded ? -32000 : window.top;
        SetRectRgn(builder.visRgn, window.left, top, window.right, window.bottom);
        OrvoSetClipCacheRect(window.left, top, window.right, window.bottom);
        builder.rgnSave = reinterpret_cast<Handle>(rgn);
        OrvoPrimitiveTable& prims = OrvoPrimitives();
        auto savedFill = prims.fillRect;
        prims.fillRect = BuildFill;
        PenSize(1, 1);
        gRec.collecting = true;
        procs.playOutline(picture);
        gRec.collecting = false;
        procs.killPicture(picture);
        DrawEdges();
        if (gRec.bounded) CloseBelowWindow();
        gRec.bounded = false;
        builder.rgnSave = nullptr;
        prims.fillRect = savedFill;

        std::vector<int16_t> words;
        if (!CollectScanLines(words)) SetEmptyRgn(rgn);
        else OrvoSetRgnScanLines(rgn, words.data(), static_cast<int32_t>(words.size()));
        SetPort(former);
        ClosePort(&builder);
    } else {
        if (picture) procs.killPicture(picture);
        SetEmptyRgn(rgn);
        SetPort(former);
    }
    ClearRows();
    ClearEdges();
    if (owner) owner->picSave = gRec.savedPicSave;
    gRec.port = nullptr;
    gRec.savedPicSave = nullptr;
}
