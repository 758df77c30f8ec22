#include "toolbox/quickdraw/Regions.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Recorder.h"

namespace {

constexpr int32_t kHeaderBytes = 10;
constexpr int32_t kMaxScanWords = (kMaxRgnSize - kHeaderBytes - 2) / 2;

Size BlockSize(RgnHandle rgn) { return rgn && *rgn ? GetHandleSize(reinterpret_cast<Handle>(rgn)) : 0; }

// The box, or an empty one for a block too small to hold a header.
Rect Box(RgnHandle rgn) {
    if (BlockSize(rgn) < kHeaderBytes) return Rect{0, 0, 0, 0};
    return (*rgn)->rgnBBox;
}

// A region is read as a rectangle unless it has scan lines within its block.
bool IsRect(RgnHandle rgn) { return BlockSize(rgn) < kHeaderBytes + 2 || (*rgn)->rgnSize <= kHeaderBytes; }

int16_t* ScanWords(RgnHandle rgn) { return reinterpret_cast<int16_t*>(*rgn) + kHeaderBytes / 2; }

}  // namespace

void OrvoXorMerge(const int16_t* a, size_t n, const int16_t* b, size_t m, std::vector<int16_t>& out) {
    // Sized once and written through a pointer: every drawing call merges rows through here.
    out.resize(n + m);
    int16_t* const first = out.data();
    int16_t* o = first;
    // Equal values cancel in pairs, within one list as well as across the two.
    auto put = [&o, first](int16_t v) {
        if (o != first && o[-1] == v) --o;
        else *o++ = v;
    };
    size_t i = 0, j = 0;
    while (i < n && j < m) put(a[i] <= b[j] ? a[i++] : b[j++]);
    while (i < n) put(a[i++]);
    while (j < m) put(b[j++]);
    out.resize(static_cast<size_t>(o - first));
}

namespace {

// The span operations on rows, as ascending (start, end) pairs.
void Intersect(const std::vector<int16_t>& a, const std::vector<int16_t>& b, std::vector<int16_t>& out) {
    out.clear();
    size_t i = 0, j = 0;
    while (i + 1 < a.size() && j + 1 < b.size()) {
        int16_t s = std::max(a[i], b[j]);
        int16_t e = std::min(a[i + 1], b[j + 1]);
        if (s < e) {
            out.push_back(s);
            out.push_back(e);
        }
        if (a[i + 1] < b[j + 1]) i += 2;
        else j += 2;
    }
}

void Union(const std::vector<int16_t>& a, const std::vector<int16_t>& b, std::vector<int16_t>& out) {
    out.clear();
    size_t i = 0, j = 0;
    bool open = false;
    int16_t cs = 0, ce = 0;
    while (i + 1 < a.size() || j + 1 < b.size()) {
        int16_t s, e;
        if (j + 1 >= b.size() || (i + 1 < a.size() && a[i] <= b[j])) {
            s = a[i];
            e = a[i + 1];
            i += 2;
        } else {
            s = b[j];
            e = b[j + 1];
            j += 2;
        }
        if (open && s <= ce) {
            ce = std::max(ce, e);
            continue;
        }
        if (open) {
            out.push_back(cs);
            out.push_back(ce);
        }
        cs = s;
        ce = e;
        open = true;
    }
    if (open) {
        out.push_back(cs);
        out.push_back(ce);
    }
}

void Difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, std::vector<int16_t>& out) {
    out.clear();
    size_t j = 0;
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
        int16_t s = a[i], e = a[i + 1];
        while (j + 1 < b.size() && b[j + 1] <= s) j += 2;
        int16_t cur = s;
        for (size_t k = j; k + 1 < b.size() && b[k] < e; k += 2) {
            if (b[k] > cur) {
                out.push_back(cur);
                out.push_back(b[k]);
            }
            cur = std::max(cur, b[k + 1]);
        }
        if (cur < e) {
            out.push_back(cur);
            out.push_back(e);
        }
    }
}

enum class Op { Sect, Union, Diff, Xor };

// A row's boundaries as bits over the whole coordinate range, with summary words above them, so
// that toggling a boundary, finding the next one and the coverage at a column each take a few word
// operations however wide the row is: the change engine's work stays in what the scan lines hold.
class BoundarySet {
public:
    static constexpr int32_t kNone = INT32_MAX;

    void Toggle(int16_t x) {
        const uint32_t u = Index(x), w = u >> 6, g = w >> 6;
        bits_[w] ^= Bit(u & 63);
        odd_[g] ^= Bit(w & 63);
        oddGroups_ ^= Bit(g);
        used_[g] = bits_[w] ? used_[g] | Bit(w & 63) : used_[g] & ~Bit(w & 63);
        usedGroups_ = used_[g] ? usedGroups_ | Bit(g) : usedGroups_ & ~Bit(g);
    }
    // Whether column x is covered: an odd number of boundaries at or before it.
    bool Covers(int16_t x) const {
        const uint32_t u = Index(x), w = u >> 6, g = w >> 6;
        return Parity((bits_[w] & UpTo(u & 63)) ^ (odd_[g] & Below(w & 63)) ^ (oddGroups_ & Below(g)));
    }
    // The first boundary after x, or kNone.
    int32_t Next(int16_t x) const {
        const uint32_t u = Index(x), w = u >> 6, g = w >> 6;
        if (const uint64_t m = bits_[w] & ~UpTo(u & 63)) return Column(w, m);
        if (const uint64_t m = used_[g] & ~UpTo(w & 63)) return First((g << 6) + Low(m));
        if (const uint64_t m = usedGroups_ & ~UpTo(g)) return First((Low(m) << 6) + Low(used_[Low(m)]));
        return kNone;
    }
    // Appends the boundaries, ascending, to out and leaves the set empty.
    void Drain(std::vector<int16_t>& out) {
        for (uint64_t groups = usedGroups_; groups; groups &= groups - 1) {
            const uint32_t g = Low(groups);
            for (uint64_t words = used_[g]; words; words &= words - 1) {
                const uint32_t w = (g << 6) + Low(words);
                for (uint64_t b = bits_[w]; b; b &= b - 1) out.push_back(static_cast<int16_t>(Column(w, b)));
                bits_[w] = 0;
            }
            used_[g] = odd_[g] = 0;
        }
        usedGroups_ = oddGroups_ = 0;
    }

private:
    static uint32_t Index(int16_t x) { return static_cast<uint32_t>(int32_t{x} + 32768); }
    static uint64_t Bit(uint32_t i) { return uint64_t{1} << i; }
    static uint64_t Below(uint32_t i) { return Bit(i) - 1; }
    static uint64_t UpTo(uint32_t i) { return i == 63 ? ~uint64_t{0} : Bit(i + 1) - 1; }
    // The compiler's fold ends in the processor's parity flag: the build targets processors without
    // a population count instruction.
    static bool Parity(uint64_t v) { return __builtin_parityll(v); }
    static uint32_t Low(uint64_t m) { return static_cast<uint32_t>(std::countr_zero(m)); }
    static int32_t Column(uint32_t w, uint64_t m) { return static_cast<int32_t>((w << 6) + Low(m)) - 32768; }
    int32_t First(uint32_t w) const { return Column(w, bits_[w]); }

    uint64_t bits_[1024] = {};
    uint64_t odd_[16] = {};   // bit w: word w of the group holds an odd number of boundaries
    uint64_t used_[16] = {};  // bit w: word w of the group holds any
    uint64_t oddGroups_ = 0, usedGroups_ = 0;
};

// The engine's working rows, kept between calls so that they grow once and stay.
struct EngineRows {
    std::vector<int16_t> a, b, prev, cur, points, out, merged;
    // The change engine's: what each source's scan lines toggle at a row.
    std::vector<int16_t> changeA, changeB;
    // And the sources' rows, empty between operations.
    BoundarySet setA, setB;
};
EngineRows gRows;

// Appends a scan line to the output, merging it into the last one when it falls on the same row.
class ScanWriter {
public:
    explicit ScanWriter(std::vector<int16_t>& out) : out_(out) { out_.clear(); }
    bool overflow() const { return overflow_; }
    int32_t lastY() const { return lastY_; }
    // The box of what was written, kept as the lines went out when each was ascending and none was
    // merged into another; otherwise null, and the words are read again for it.
    const Rect* box() const { return boxKept_ && !out_.empty() ? &box_ : nullptr; }
    void KeepBox() { boxKept_ = true; }

    void Emit(int32_t y, const std::vector<int16_t>& points) {
        if (overflow_ || points.empty()) return;
        if (y == lastY_) {
            boxKept_ = false;
            std::vector<int16_t>& merged = gRows.merged;
            OrvoXorMerge(out_.data() + lastAt_ + 1, out_.size() - lastAt_ - 2, points.data(), points.size(), merged);
            out_.resize(lastAt_);
            if (merged.empty()) {
                lastY_ = INT32_MIN;
                return;
            }
            Append(y, merged);
            return;
        }
        Append(y, points);
    }

private:
    void Append(int32_t y, const std::vector<int16_t>& points) {
        if (out_.size() + points.size() + 2 > static_cast<size_t>(kMaxScanWords)) {
            overflow_ = true;
            return;
        }
        if (out_.empty()) box_ = Rect{static_cast<int16_t>(y), INT16_MAX, 0, INT16_MIN};
        box_.bottom = static_cast<int16_t>(y);
        box_.left = std::min(box_.left, points.front());
        box_.right = std::max(box_.right, points.back());
        lastAt_ = out_.size();
        lastY_ = y;
        out_.push_back(static_cast<int16_t>(y));
        out_.insert(out_.end(), points.begin(), points.end());
        out_.push_back(kRgnEnd);
    }

    std::vector<int16_t>& out_;
    size_t lastAt_ = 0;
    int32_t lastY_ = INT32_MIN;
    bool overflow_ = false;
    bool boxKept_ = false;
    Rect box_ = {};
};

void Combine(Op op, const std::vector<int16_t>& a, const std::vector<int16_t>& b, std::vector<int16_t>& out) {
    switch (op) {
    case Op::Sect: Intersect(a, b, out); break;
    case Op::Union: Union(a, b, out); break;
    case Op::Diff: Difference(a, b, out); break;
    case Op::Xor: OrvoXorSpans(a, b, out); break;
    }
}

bool Apply(Op op, bool a, bool b) {
    switch (op) {
    case Op::Sect: return a && b;
    case Op::Union: return a || b;
    case Op::Diff: return a && !b;
    case Op::Xor: return a != b;
    }
    return false;
}

// One row of the change engine: given what the two sources' scan lines at this row toggle, the
// result's own scan line (its points, ascending), in one merge pass over the two scan lines. The
// result can change only where a source does: at the changes, and inside one source's changed
// spans at the other's boundaries. So the pass visits those and nothing else of the rows, and a
// row costs what its scan lines hold, not its width.
void ChangeRow(Op op, EngineRows& rows) {
    std::vector<int16_t>& points = rows.points;
    points.clear();
    const std::vector<int16_t>&da = rows.changeA, &db = rows.changeB;
    if (da.empty() && db.empty()) return;
    BoundarySet &ra = rows.setA, &rb = rows.setB;
    if (op == Op::Xor) {
        OrvoXorMerge(da.data(), da.size(), db.data(), db.size(), points);
    } else {
        // The rows as they were above this one, swept at the columns that can matter.
        // The operation as a truth table, bit 2a + b, so that the sweep does not branch on it.
        const unsigned table = Apply(op, false, false) | Apply(op, false, true) << 1 | Apply(op, true, false) << 2 |
                               Apply(op, true, true) << 3;
        auto result = [table](bool a, bool b) { return (table >> (2 * a + b)) & 1; };
        // Each list ends in the line end, a value no point takes (the cursor stops at it), and holds
        // each point once (plain lines, merged with cancelling): the sweep steps past a change
        // without a bound check or a branch on whether it met one, which in a large region a
        // processor cannot foresee.
        rows.changeA.push_back(kRgnEnd);
        rows.changeB.push_back(kRgnEnd);
        const int16_t *pa = da.data(), *pb = db.data();
        bool changedA = false, changedB = false, was = false;
        int32_t x = std::min(*pa, *pb);
        while (x < kRgnEnd) {
            const int16_t at = static_cast<int16_t>(x);
            const bool hitA = *pa == at, hitB = *pb == at;
            changedA ^= hitA;
            changedB ^= hitB;
            pa += hitA;
            pb += hitB;
            // Past the end of every change the result is what it was; only inside one is coverage
            // worth looking up.
            bool differs = false;
            if (changedA || changedB) {
                const bool nowA = ra.Covers(at), nowB = rb.Covers(at);
                differs = result(nowA, nowB) != result(nowA != changedA, nowB != changedB);
            }
            if (differs != was) {
                points.push_back(at);
                was = differs;
            }
            // A source's own boundaries matter only where the other one changes.
            x = std::min(*pa, *pb);
            if (changedA) x = std::min(x, rb.Next(at));
            if (changedB) x = std::min(x, ra.Next(at));
        }
        rows.changeA.pop_back();
        rows.changeB.pop_back();
    }
    for (int16_t p : da) ra.Toggle(p);
    for (int16_t p : db) rb.Toggle(p);
}

bool WriteRegion(RgnHandle rgn, const int16_t* words, int32_t count, const Rect* known = nullptr);

// One pass of an operation into dst, by the change engine or the row engine. The change engine
// gives what the row engine gives only for plain scan lines, which its cursors check as they read
// them: on any other line it writes nothing and returns false.
bool Sweep(RgnHandle a, RgnHandle b, Op op, RgnHandle dst, bool byChanges) {
    Rect ba = Box(a), bb = Box(b);
    int32_t first = 0, last = 0;
    switch (op) {
    case Op::Sect: {
        Rect s;
        SectRect(&ba, &bb, &s);
        first = s.top;
        last = s.bottom;
        break;
    }
    case Op::Union:
    case Op::Xor:
        first = std::min(ba.top, bb.top);
        last = std::max(ba.bottom, bb.bottom);
        break;
    case Op::Diff:
        first = ba.top;
        last = ba.bottom;
        break;
    }
    last = std::min(last, 32766);

    EngineRows& rows = gRows;
    rows.a.clear();
    rows.b.clear();
    rows.prev.clear();
    rows.changeA.clear();
    rows.changeB.clear();
    std::vector<int16_t>& intoA = byChanges ? rows.changeA : rows.a;
    std::vector<int16_t>& intoB = byChanges ? rows.changeB : rows.b;
    OrvoRgnCursor ca(a), cb(b);
    ScanWriter writer(rows.out);
    // The change engine's lines are its sweeps' points, ascending.
    if (byChanges) writer.KeepBox();
    int32_t y = first;
    ca.RunTo(y, intoA);
    while (y <= last && !writer.overflow()) {
        cb.RunTo(y, intoB);
        if (byChanges) {
            ChangeRow(op, rows);
            rows.changeA.clear();
            rows.changeB.clear();
            if (!rows.points.empty()) writer.Emit(y, rows.points);
        } else {
            Combine(op, rows.a, rows.b, rows.cur);
            OrvoXorSpans(rows.cur, rows.prev, rows.points);
            if (!rows.points.empty()) {
                writer.Emit(y, rows.points);
                rows.prev.swap(rows.cur);
            }
        }
        int32_t ya = ca.NextY(), yb = cb.NextY();
        if (ya == kRgnEnd && yb == kRgnEnd) break;
        // Rows never go back, even when a damaged source does.
        if (ya <= yb) {
            ca.RunTo(ya, intoA);
            y = std::max(y, ya);
        } else {
            y = std::max(y, yb);
        }
    }
    // The change engine keeps the sources' rows only; the result's last row follows from them.
    if (byChanges) {
        rows.setA.Drain(rows.a);
        rows.setB.Drain(rows.b);
        if (!ca.Plain() || !cb.Plain()) return false;
        Combine(op, rows.a, rows.b, rows.prev);
    }
    // Sources whose box ends above their scan lines leave the last row open; close it.
    if (!rows.prev.empty() && !writer.overflow())
        writer.Emit(std::min(std::max(writer.lastY() + 1, last), 32766), rows.prev);
    if (writer.overflow()) {
        SetEmptyRgn(dst);
        return true;
    }
    // When the resize fails the destination keeps what it held; MemError tells.
    WriteRegion(dst, rows.out.data(), static_cast<int32_t>(rows.out.size()), writer.box());
    return true;
}

// Damaged sources take the row engine, which rebuilds each row whole: what it makes of them is
// what regions have always been made of them. They are rare, so the change engine is tried first
// and the sources are read once.
void Engine(RgnHandle a, RgnHandle b, Op op, RgnHandle dst) {
    if (!a || !b || !dst) return;
    if (!Sweep(a, b, op, dst, true)) Sweep(a, b, op, dst, false);
}

// Writes a region of given scan-line words into rgn; the words must not lie inside rgn. known, when
// given, is the box the words make, which spares reading them for it.
bool WriteRegion(RgnHandle rgn, const int16_t* words, int32_t count, const Rect* known) {
    if (count == 0) {
        SetEmptyRgn(rgn);
        return true;
    }
    if (count == 8 && words[3] == kRgnEnd && words[7] == kRgnEnd) {
        Rect r = {words[0], words[1], words[4], words[2]};
        SetHandleSize(reinterpret_cast<Handle>(rgn), kHeaderBytes);
        if (MemError() != noErr) return false;
        (*rgn)->rgnSize = kHeaderBytes;
        (*rgn)->rgnBBox = r;
        return true;
    }
    int32_t bytes = kHeaderBytes + 2 * count + 2;
    if (bytes > kMaxRgnSize) return false;
    Rect box = {words[0], INT16_MAX, words[0], INT16_MIN};
    if (known) box = *known;
    for (int32_t i = 0; i < count && !known;) {
        int16_t y = words[i++];
        box.bottom = y;
        if (i < count && words[i] != kRgnEnd) box.left = std::min(box.left, words[i]);
        while (i < count && words[i] != kRgnEnd) box.right = std::max(box.right, words[i++]);
        ++i;
    }
    if (box.left > box.right) box.left = box.right = 0;
    SetHandleSize(reinterpret_cast<Handle>(rgn), bytes);
    if (MemError() != noErr) return false;
    (*rgn)->rgnSize = static_cast<int16_t>(bytes);
    (*rgn)->rgnBBox = box;
    int16_t* dst = ScanWords(rgn);
    std::memcpy(dst, words, static_cast<size_t>(count) * 2);
    dst[count] = kRgnEnd;
    return true;
}

}  // namespace

// ---- The cursor -------------------------------------------------------------------------------

OrvoRgnCursor::OrvoRgnCursor(RgnHandle rgn) {
    Size size = BlockSize(rgn);
    if (size < kHeaderBytes) return;
    if (IsRect(rgn)) {
        Rect b = (*rgn)->rgnBBox;
        if (EmptyRect(&b)) return;
        auto side = [](int16_t v) -> int16_t {
            if (v == INT16_MIN) return -32767;
            if (v == INT16_MAX) return 32766;
            return v;
        };
        int16_t l = side(b.left), r = side(b.right);
        const int16_t stream[9] = {side(b.top), l, r, kRgnEnd, side(b.bottom), l, r, kRgnEnd, kRgnEnd};
        std::memcpy(rect_, stream, sizeof stream);
        p_ = rect_;
        end_ = rect_ + 9;
    } else {
        int32_t bytes = std::min<int32_t>((*rgn)->rgnSize, size) & ~1;
        p_ = ScanWords(rgn);
        end_ = reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(*rgn) + bytes);
        ownLines_ = true;
    }
    ReadNextY();
}

void OrvoRgnCursor::ReadNextY() { nextY_ = p_ < end_ ? *p_ : kRgnEnd; }

int32_t OrvoRgnCursor::NextY() const { return nextY_; }

bool OrvoRgnCursor::Plain() const { return plain_; }

void OrvoRgnCursor::RunTo(int32_t y, std::vector<int16_t>& spans) {
    std::vector<int16_t>& merged = gRows.merged;
    while (nextY_ != kRgnEnd && nextY_ <= y) {
        const int16_t* points = ++p_;
        bool ascending = true, strictly = true;
        for (int16_t last = INT16_MIN; p_ < end_ && *p_ != kRgnEnd; last = *p_++) {
            ascending = ascending && *p_ >= last;
            strictly = strictly && *p_ > last;
        }
        size_t count = static_cast<size_t>(p_ - points);
        if (ownLines_) plain_ = plain_ && strictly && count % 2 == 0;
        if (!ascending) {
            // A damaged line: taken in order, so that every list built from it stays ascending.
            sorted_.assign(points, p_);
            std::sort(sorted_.begin(), sorted_.end());
            points = sorted_.data();
        }
        if (spans.empty()) {
            // The change engine's rows start empty at every scan line: nothing to merge with.
            spans.assign(points, points + count);
        } else {
            OrvoXorMerge(spans.data(), spans.size(), points, count, merged);
            spans.swap(merged);
        }
        if (p_ < end_) ++p_;
        ReadNextY();
    }
}

bool OrvoRgnCursor::NextBand(int32_t* top, int32_t* bottom, std::vector<int16_t>& spans) {
    if (nextY_ == kRgnEnd) return false;
    *top = nextY_;
    RunTo(nextY_, spans);
    *bottom = nextY_;
    return nextY_ != kRgnEnd;
}

void OrvoXorSpans(const std::vector<int16_t>& a, const std::vector<int16_t>& b, std::vector<int16_t>& out) {
    OrvoXorMerge(a.data(), a.size(), b.data(), b.size(), out);
}

// ---- Construction ------------------------------------------------------------------------------

RgnHandle NewRgn() {
    auto rgn = reinterpret_cast<RgnHandle>(NewHandle(kHeaderBytes));
    if (!rgn) return nullptr;
    (*rgn)->rgnSize = kHeaderBytes;
    (*rgn)->rgnBBox = Rect{0, 0, 0, 0};
    return rgn;
}

void DisposeRgn(RgnHandle rgn) {
    if (rgn) DisposeHandle(reinterpret_cast<Handle>(rgn));
}

void SetEmptyRgn(RgnHandle rgn) {
    if (!rgn) return;
    SetHandleSize(reinterpret_cast<Handle>(rgn), kHeaderBytes);
    if (MemError() != noErr || !*rgn) return;
    (*rgn)->rgnSize = kHeaderBytes;
    (*rgn)->rgnBBox = Rect{0, 0, 0, 0};
}

void RectRgn(RgnHandle rgn, const Rect* r) {
    if (!rgn) return;
    if (r->top >= r->bottom || r->left >= r->right) {
        SetEmptyRgn(rgn);
        return;
    }
    SetHandleSize(reinterpret_cast<Handle>(rgn), kHeaderBytes);
    if (MemError() != noErr || !*rgn) return;
    (*rgn)->rgnSize = kHeaderBytes;
    (*rgn)->rgnBBox = *r;
}

void SetRectRgn(RgnHandle rgn, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    Rect r = {top, left, bottom, right};
    RectRgn(rgn, &r);
}

void CopyRgn(RgnHandle src, RgnHandle dst) {
    if (!src || !dst || src == dst) return;
    Size have = BlockSize(src);
    if (have < kHeaderBytes) {
        SetEmptyRgn(dst);
        return;
    }
    int32_t size = (*src)->rgnSize;
    if (size < kHeaderBytes || size > have) {
        // A damaged block: keep only what can be trusted of it, its box.
        RectRgn(dst, &(*src)->rgnBBox);
        return;
    }
    SetHandleSize(reinterpret_cast<Handle>(dst), size);
    if (MemError() != noErr) return;
    std::memcpy(*dst, *src, static_cast<size_t>(size));
}

const int16_t* OrvoRgnScanLines(RgnHandle rgn, int32_t* words) {
    *words = 0;
    if (IsRect(rgn)) return nullptr;
    int32_t bytes = std::min<int32_t>((*rgn)->rgnSize, BlockSize(rgn));
    *words = std::max(0, (bytes - kHeaderBytes) / 2);
    return ScanWords(rgn);
}

bool OrvoSetRgnScanLines(RgnHandle rgn, const int16_t* words, int32_t count) {
    if (!rgn) return false;
    return WriteRegion(rgn, words, count);
}

void OrvoNormaliseRgn(RgnHandle rgn) {
    if (!rgn || IsRect(rgn)) return;
    int32_t count = 0;
    const int16_t* words = OrvoRgnScanLines(rgn, &count);
    // The words end with the final 0x7FFF, which WriteRegion adds back.
    if (count > 0 && words[count - 1] == kRgnEnd) --count;
    std::vector<int16_t> copy(words, words + count);
    WriteRegion(rgn, copy.data(), count);
}

bool OrvoValidRgn(RgnHandle rgn) {
    Size have = BlockSize(rgn);
    if (have < kHeaderBytes) return false;
    int32_t size = (*rgn)->rgnSize;
    if (size < kHeaderBytes || (size & 1) || size > have) return false;
    if (size == kHeaderBytes) return true;
    const int16_t* w = ScanWords(rgn);
    int32_t count = (size - kHeaderBytes) / 2;
    std::vector<int16_t> coverage, next;
    int32_t i = 0;
    int32_t lastY = INT32_MIN;
    while (i < count && w[i] != kRgnEnd) {
        int32_t y = w[i++];
        if (y <= lastY) return false;
        lastY = y;
        const int16_t* points = w + i;
        int32_t lastX = INT32_MIN;
        while (i < count && w[i] != kRgnEnd) {
            if (w[i] <= lastX) return false;
            lastX = w[i++];
        }
        if (i >= count) return false;
        int32_t n = static_cast<int32_t>(w + i - points);
        if (n & 1) return false;
        OrvoXorMerge(coverage.data(), coverage.size(), points, static_cast<size_t>(n), next);
        coverage.swap(next);
        ++i;
    }
    return i == count - 1 && w[i] == kRgnEnd && coverage.empty();
}

// ---- Moving and insetting ---------------------------------------------------------------------

void OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
    if (!rgn || (dh == 0 && dv == 0) || BlockSize(rgn) < kHeaderBytes) return;
    // The empty region keeps its one form, box (0, 0, 0, 0).
    if (IsRect(rgn) && EmptyRect(&(*rgn)->rgnBBox)) return;
    OffsetRect(&(*rgn)->rgnBBox, dh, dv);
    if (IsRect(rgn)) return;
    int32_t count = 0;
    int16_t* w = const_cast<int16_t*>(OrvoRgnScanLines(rgn, &count));
    bool clamped = false;
    auto move = [&clamped](int16_t v, int16_t d) {
        int32_t moved = int32_t{v} + d;
        int32_t kept = std::clamp(moved, -32767, 32766);
        clamped |= kept != moved;
        return static_cast<int16_t>(kept);
    };
    for (int32_t i = 0; i < count && w[i] != kRgnEnd;) {
        w[i] = move(w[i], dv);
        ++i;
        for (; i < count && w[i] != kRgnEnd; ++i) w[i] = move(w[i], dh);
        ++i;
    }
    // Points pressed together at the edge of the range can leave equal rows and points behind;
    // one pass through the engine puts the region back in order.
    if (clamped) {
        OrvoNormaliseRgn(rgn);
        RgnHandle empty = NewRgn();
        if (empty) {
            UnionRgn(rgn, empty, rgn);
            DisposeRgn(empty);
        }
    }
}

namespace {

// Erodes (or, when grow, dilates) rgn along one axis by d pixels: the intersection (union) of its
// copies moved by -d to d, built by doubling so that it takes about log2(2d + 1) operations.
void SweepAxis(RgnHandle rgn, int32_t d, bool vertical, bool grow) {
    if (d <= 0) return;
    int32_t copies = 2 * d + 1;
    RgnHandle block = NewRgn(), result = NewRgn(), moved = NewRgn();
    if (!block || !result || !moved) {
        DisposeRgn(block);
        DisposeRgn(result);
        DisposeRgn(moved);
        return;
    }
    auto shift = [vertical](RgnHandle r, int32_t by) {
        // Steps of at most 32767 keep the 16-bit offsets exact.
        while (by != 0) {
            int16_t step = static_cast<int16_t>(std::clamp(by, -32767, 32767));
            if (vertical) OffsetRgn(r, 0, step);
            else OffsetRgn(r, step, 0);
            by -= step;
        }
    };
    auto combine = [grow](RgnHandle a, RgnHandle b, RgnHandle out) {
        if (grow) UnionRgn(a, b, out);
        else SectRgn(a, b, out);
    };
    CopyRgn(rgn, block);
    int32_t blockLength = 1, position = 0;
    bool any = false;
    for (int32_t rest = copies; rest > 0; rest >>= 1) {
        if (rest & 1) {
            CopyRgn(block, moved);
            shift(moved, position);
            if (any) combine(result, moved, result);
            else CopyRgn(moved, result);
            any = true;
            position += blockLength;
        }
        if (rest > 1) {
            CopyRgn(block, moved);
            shift(moved, blockLength);
            combine(block, moved, block);
            blockLength *= 2;
        }
    }
    shift(result, -d);
    CopyRgn(result, rgn);
    DisposeRgn(block);
    DisposeRgn(result);
    DisposeRgn(moved);
}

}  // namespace

void InsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
    if (!rgn || BlockSize(rgn) < kHeaderBytes || (dh == 0 && dv == 0)) return;
    if (IsRect(rgn)) {
        Rect r = (*rgn)->rgnBBox;
        if (EmptyRect(&r)) {
            SetEmptyRgn(rgn);
            return;
        }
        InsetRect(&r, dh, dv);
        RectRgn(rgn, &r);
        return;
    }
    SweepAxis(rgn, std::abs(int32_t{dh}), false, dh < 0);
    SweepAxis(rgn, std::abs(int32_t{dv}), true, dv < 0);
}

// ---- Queries ------------------------------------------------------------------------------------

bool EmptyRgn(RgnHandle rgn) {
    Rect b = Box(rgn);
    return EmptyRect(&b);
}

bool PtInRgn(Point pt, RgnHandle rgn) {
    if (!rgn) return false;
    Rect b = Box(rgn);
    if (!PtInRect(pt, &b)) return false;
    if (IsRect(rgn)) return true;
    OrvoRgnCursor cursor(rgn);
    std::vector<int16_t> spans;
    cursor.RunTo(pt.v, spans);
    for (size_t i = 0; i + 1 < spans.size(); i += 2)
        if (spans[i] <= pt.h && pt.h < spans[i + 1]) return true;
    return false;
}

bool RectInRgn(const Rect* r, RgnHandle rgn) {
    if (!rgn) return false;
    Rect b = Box(rgn), s;
    if (!SectRect(&b, r, &s)) return false;
    if (IsRect(rgn)) return true;
    auto meets = [r](const std::vector<int16_t>& spans) {
        size_t i = 0;
        while (i + 1 < spans.size() && spans[i + 1] < r->left) i += 2;
        return i + 1 < spans.size() && spans[i] < r->right;
    };
    OrvoRgnCursor cursor(rgn);
    std::vector<int16_t> spans;
    cursor.RunTo(s.top, spans);
    if (meets(spans)) return true;
    while (cursor.NextY() < s.bottom) {
        cursor.RunTo(cursor.NextY(), spans);
        if (meets(spans)) return true;
    }
    return false;
}

bool EqualRgn(RgnHandle a, RgnHandle b) {
    if (!a || !b) return false;
    if (BlockSize(a) < kHeaderBytes || BlockSize(b) < kHeaderBytes) return false;
    int32_t size = (*a)->rgnSize;
    if (size != (*b)->rgnSize || size > BlockSize(a) || size > BlockSize(b)) return false;
    return std::memcmp(*a, *b, static_cast<size_t>(std::max(size, kHeaderBytes))) == 0;
}

// ---- Boolean operations --------------------------------------------------------------------------

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (!a || !b || !dst) return;
    if (IsRect(a) && IsRect(b)) {
        Rect ra = Box(a), rb = Box(b), s;
        SectRect(&ra, &rb, &s);
        RectRgn(dst, &s);
        return;
    }
    Engine(a, b, Op::Sect, dst);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Engine(a, b, Op::Union, dst); }
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Engine(a, b, Op::Diff, dst); }
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Engine(a, b, Op::Xor, dst); }

// ---- The port's clip ----------------------------------------------------------------------------

void GetClip(RgnHandle rgn) {
    if (thePort) CopyRgn(thePort->clipRgn, rgn);
}

void SetClip(RgnHandle rgn) {
    if (!thePort || !rgn) return;
    RgnHandle clip = thePort->clipRgn;
    Rect a = Box(rgn), b = Box(clip);
    bool same = IsRect(rgn) && IsRect(clip) && std::memcmp(&a, &b, sizeof a) == 0;
    if (!same) {
        CopyRgn(rgn, clip);
        OrvoInvalClipCache();
    }
    OrvoRecordBlock(kPicClip, reinterpret_cast<Handle>(clip));
}
