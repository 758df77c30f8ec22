// Styled records: the style table and its reference counts, the runs over the text, the typing
// style of an empty selection, setting and reading styles, and style scraps.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/system/SysError.h"
#include "toolbox/textedit/TextEditInternal.h"

namespace orvo_te {

namespace {

// Bytes ahead of the trailing arrays. Handle sizes are this offset plus the elements, and the room
// in a handle is worked out the same way backwards.
constexpr Size kRunsOffset = offsetof(TEStyleRec, runs);
constexpr Size kScrapOffset = offsetof(StScrpRec, scrpStyleTab);

// Count, height and ascent are left out: the count is bookkeeping, and the other two follow from
// font, size and face.
bool SameStyle(const STElement& a, const STElement& b) {
    return a.stFont == b.stFont && a.stFace == b.stFace && a.stSize == b.stSize && a.stColor.red == b.stColor.red &&
           a.stColor.green == b.stColor.green && a.stColor.blue == b.stColor.blue;
}

// Never shrinks a handle, so a smaller model can always be stored again. Growing may move the
// block: pointers taken from the handle before the call must be fetched again after it.
bool Grow(Handle h, Size size) {
    if (!h) return false;
    if (GetHandleSize(h) >= size) return true;
    SetHandleSize(h, size);
    return MemError() == noErr;
}

// Reference count − 1; an entry no run uses leaves the table and the indexes above it move down.
void DelStyle(StyleModel* m, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(m->table.size())) return;
    STElement& e = m->table[static_cast<size_t>(index)];
    if (--e.stCount > 0) return;
    // The run being removed must already be out of the list, or it would be counted here as a
    // user.
    const auto users = std::count_if(m->runs.begin(), m->runs.end(),
                                     [index](const StyleRun& r) { return r.styleIndex == index; });
    if (users > 0) {
        // The count was wrong; keeping the entry keeps the runs that use it sound.
        OrvoShowSystemError("orvo_DelStyle : count illegal ");
        e.stCount = static_cast<int16_t>(users);
        return;
    }
    // With entry 1 gone, a run that used entry 2 now uses 1. Indexes a caller kept from before the
    // call are stale.
    m->table.erase(m->table.begin() + index);
    for (StyleRun& r : m->runs)
        if (r.styleIndex > index) r.styleIndex--;
}

// The index is read before the run goes, and the run goes before its style is released, as
// DelStyle counts the runs still using it.
void DeleteRun(StyleModel* m, size_t i) {
    const int32_t index = m->runs[i].styleIndex;
    m->runs.erase(m->runs.begin() + static_cast<std::ptrdiff_t>(i));
    DelStyle(m, index);
}

// The index must be that of an existing entry. Runs are added to a model here so that stCount
// keeps step with them.
void InsertRun(StyleModel* m, size_t at, int32_t start, int32_t index) {
    m->runs.insert(m->runs.begin() + static_cast<std::ptrdiff_t>(at),
                   StyleRun{static_cast<int16_t>(start), static_cast<int16_t>(index)});
    m->table[static_cast<size_t>(index)].stCount++;
}

// A match keeps its own height and ascent, and those passed in are dropped. A new entry starts
// with a count of 0, which the InsertRun that follows raises to 1.
int32_t AddStyle(StyleModel* m, const STElement& style) {
    for (size_t i = 0; i < m->table.size(); i++)
        if (SameStyle(m->table[i], style)) return static_cast<int32_t>(i);
    STElement e = style;
    e.stCount = 0;
    m->table.push_back(e);
    return static_cast<int32_t>(m->table.size() - 1);
}

// A run boundary at offset, the text after it keeping its style.
void SplitAt(StyleModel* m, int32_t offset, int32_t length) {
    // The start of the text already has a boundary in run 0, and its end needs none.
    if (offset <= 0 || offset >= length) return;
    const int32_t i = RunAt(*m, offset);
    if (m->runs[static_cast<size_t>(i)].startChar == offset) return;
    // Runs 0:A and 10:B split at 4 become 0:A, 4:A and 10:B. The two neighbours of one style are
    // allowed only until the next MergeRuns.
    InsertRun(m, static_cast<size_t>(i) + 1, offset, m->runs[static_cast<size_t>(i)].styleIndex);
}

// Brings back the rules LoadStyles checks: starts rise strictly and the first is 0. It also joins
// neighbours of one style. The scan starts afresh after each removal, since the positions in the
// list have shifted and DelStyle may have renumbered the styles.
void MergeRuns(StyleModel* m, int32_t length) {
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 1; i < m->runs.size(); i++) {
            if (m->runs[i].startChar <= m->runs[i - 1].startChar) {
                DeleteRun(m, i - 1);  // empty: the later run holds the text
            } else if (m->runs[i].styleIndex == m->runs[i - 1].styleIndex) {
                DeleteRun(m, i);
            } else {
                continue;
            }
            changed = true;
            break;
        }
        // A last run that starts at or past the end covers no text. The first run is kept even
        // then, so an empty text still has a style.
        if (!changed && m->runs.size() > 1 && m->runs.back().startChar >= length) {
            DeleteRun(m, m->runs.size() - 1);
            changed = true;
        }
    }
}

// The text from from to to in one style.
void PaintRange(StyleModel* m, int32_t from, int32_t to, const STElement& style, int32_t length) {
    // The style must not be a reference into the model's own table, because the deletions and
    // AddStyle below can move its entries.
    if (from >= to) return;
    SplitAt(m, to, length);
    SplitAt(m, from, length);
    // Painting 5–10 in B over a single run A of 20 characters gives 0:A, 5:A, 10:A after the
    // splits; the run at 5 goes, B takes its place, and A resumes at 10.
    for (size_t i = 0; i < m->runs.size();) {
        if (m->runs[i].startChar >= from && m->runs[i].startChar < to) DeleteRun(m, i);
        else i++;
    }
    // Looked up only after the deletions, which can remove entries and so shift the indexes.
    const int32_t index = AddStyle(m, style);
    size_t at = 0;
    while (at < m->runs.size() && m->runs[at].startChar < from) at++;
    InsertRun(m, at, from, index);
    MergeRuns(m, length);
}

// Count, height and ascent stay 0; a caller that stores the entry has to measure it first.
STElement ToEntry(const TETextStyle& s) {
    STElement e = {};
    e.stFont = s.tsFont;
    e.stFace = s.tsFace;
    e.stSize = s.tsSize;
    e.stColor = s.tsColor;
    return e;
}

TETextStyle ToStyle(const STElement& e) {
    return TETextStyle{e.stFont, e.stFace, e.stSize, e.stColor};
}

STElement ElementEntry(const ScrpSTElement& s) {
    return ToEntry(TETextStyle{s.scrpFont, s.scrpFace, s.scrpSize, s.scrpColor});
}

// The start is the element's offset within the scrap's own text, not within the record.
ScrpSTElement EntryElement(const STElement& e, int32_t start) {
    return ScrpSTElement{start, e.stHeight, e.stAscent, e.stFont, e.stFace, e.stSize, e.stColor};
}

// The entry's line height and ascent in its font, measured in the current port.
void MeasureHere(STElement* e) {
    FontInfo info = {0, 0, 0, 0};
    // Without a port there is nothing to measure: the height becomes 1 and the ascent 0. With one,
    // its font, size and face are put back afterwards, so measuring leaves the caller's settings
    // as they were.
    if (thePort) {
        const int16_t font = thePort->txFont, size = thePort->txSize, face = thePort->txFace;
        UseStyle(*e);
        GetFontInfo(&info);
        TextFont(font);
        TextSize(size);
        TextFace(face);
    }
    e->stHeight = static_cast<int16_t>(std::max(1, info.ascent + info.descent + info.leading));
    e->stAscent = info.ascent;
}

// The same measurement within the record's TextScope, for callers that have a record;
// OrvoTEAddStyle has only a style handle and measures directly.
void Measure(TEHandle te, STElement* e) {
    TextScope scope(te);
    MeasureHere(e);
}

// The elements of a scrap handle, as many as it holds and while their starts do not go back.
std::vector<ScrpSTElement> Elements(StScrpHandle scrap) {
    std::vector<ScrpSTElement> out;
    if (!scrap || !*scrap) return out;
    const Size size = GetHandleSize(reinterpret_cast<Handle>(scrap));
    if (size < kScrapOffset) return out;
    // The count in the scrap is held to what the handle's size can contain, so a count too large
    // cannot read past the block; a negative one gives no elements.
    const int32_t room = static_cast<int32_t>((size - kScrapOffset) / sizeof(ScrpSTElement));
    const int32_t count = std::min<int32_t>((*scrap)->scrpNStyles, room);
    for (int32_t i = 0; i < count; i++) {
        const ScrpSTElement& e = (*scrap)->scrpStyleTab[i];
        // Elements ahead of the first bad start are kept, the rest dropped. Equal starts pass:
        // ApplyScrap then finds an empty range for the earlier one and the later one applies.
        if (e.scrpStartChar < 0 || (!out.empty() && e.scrpStartChar < out.back().scrpStartChar)) break;
        out.push_back(e);
    }
    return out;
}

// A new scrap handle of the elements, or nil.
StScrpHandle NewScrap(const std::vector<ScrpSTElement>& elements) {
    // Room for one element even when there are none, so the first slot exists in every scrap made
    // here. The caller owns the handle.
    const Size size = kScrapOffset + static_cast<Size>(std::max<size_t>(elements.size(), 1) * sizeof(ScrpSTElement));
    StScrpHandle h = reinterpret_cast<StScrpHandle>(NewHandleClear(size));
    if (!h) return nullptr;
    (*h)->scrpNStyles = static_cast<int16_t>(elements.size());
    for (size_t i = 0; i < elements.size(); i++) (*h)->scrpStyleTab[i] = elements[i];
    return h;
}

STElement TypingStyle(TEHandle te) {
    const std::vector<ScrpSTElement> typing = TypingElements(te);
    if (!typing.empty()) return ElementEntry(typing.front());
    // Used when the record has no typing style to give: font 1, with face, size and colour all 0.
    STElement e = {};
    e.stFont = 1;
    return e;
}

// false when memory is short; the former typing style then stays.
bool SetTypingStyle(TEHandle te, const STElement& style) {
    NullStHandle ns = (**(*te)->hStyle).nullStyle;
    if (!ns || !*ns) return false;
    // The new scrap is made before the old one is disposed of, which is what lets a failure leave
    // the typing style alone.
    StScrpHandle scrap = NewScrap({EntryElement(style, 0)});
    if (!scrap) return false;
    if ((*ns)->nullScrap) DisposeHandle(reinterpret_cast<Handle>((*ns)->nullScrap));
    (*ns)->nullScrap = scrap;
    return true;
}

// Changes just the attributes mode names. Height and ascent still belong to the old style, so
// callers measure the result before they store it.
STElement WithMode(STElement e, int16_t mode, const TETextStyle& s) {
    if (mode & doFont) e.stFont = s.tsFont;
    if (mode & doFace) e.stFace = s.tsFace;
    if (mode & addSize) {
        // Size 0 stands for 12; the result stays a size a strike can have.
        const int32_t base = e.stSize == 0 ? 12 : e.stSize;
        // Size 0 raised by 2 gives 14, and 10 lowered by 20 stops at 1.
        e.stSize = static_cast<int16_t>(Clamp(base + s.tsSize, 1, 127));
    } else if (mode & doSize) {
        // Taken as given, without the clamp above, so 0 can be set. When both size bits are
        // present, addSize wins.
        e.stSize = s.tsSize;
    }
    if (mode & doColor) e.stColor = s.tsColor;
    return e;
}

// Lines again from start to end, then redrawn to the end of the text when asked.
void Relayout(TEHandle te, int32_t start, int32_t end, bool redraw, int32_t oldHeight) {
    TextScope scope(te);
    Redraw r;
    // Should the partial recalculation fail, TECalText lays out the lines from the beginning.
    if (!Recalculate(te, start, 0, end - start, &r)) TECalText(te);
    if (!redraw) return;
    // The redraw goes on past the restyled range, because a changed line height moves the lines
    // below it.
    r.from = start;
    r.to = (*te)->teLength;
    r.oldHeight = oldHeight;
    r.newHeight = TEGetHeight((*te)->nLines, 0, te);
    DrawLines(te, r);
}

// The new styles stored, the lines from start to end again and, when asked, the text redrawn
// with the selection taken off in the old lines and put back in the new.
void Restyle(TEHandle te, const StyleModel& m, int32_t start, int32_t end, bool redraw) {
    // Taken before the styles are stored, while the line table still describes what is on the
    // screen.
    const int32_t oldHeight = TEGetHeight((*te)->nLines, 0, te);
    OrvoBeginDraw();
    if (redraw) HideSelection(te);
    // A failed store has written nothing, so the old styles and lines still match and the
    // selection goes back over them.
    if (StoreStyles(te, m, (*te)->teLength)) Relayout(te, start, end, redraw, oldHeight);
    UpdateSelPoint(te);
    if (redraw) ShowSelection(te);
    OrvoEndDraw();
}

}  // namespace

// Colour is not set here, and the port keeps the new font, size and face: a caller that needs the
// former ones must save them.
void UseStyle(const STElement& e) {
    TextFont(e.stFont);
    TextSize(e.stSize);
    TextFace(e.stFace);
}

// Copies runs and table out of their handles so that they can be edited without regard to moving
// memory. On false the model may be partly filled and must not be used.
bool LoadStyles(TEHandle te, StyleModel* m) {
    if (!IsStyled(te)) return false;
    TEStyleHandle sh = (*te)->hStyle;
    const TEStyleRec& sr = **sh;
    const Size size = GetHandleSize(reinterpret_cast<Handle>(sh));
    const int32_t runRoom = size < kRunsOffset ? 0 : static_cast<int32_t>((size - kRunsOffset) / sizeof(StyleRun));
    // One slot more than nRuns is required, for the closing run StoreStyles writes: two runs need
    // room for three.
    if (sr.nRuns < 1 || sr.nRuns >= runRoom || !sr.styleTab || !*sr.styleTab) return false;
    const Size tableSize = GetHandleSize(reinterpret_cast<Handle>(sr.styleTab));
    if (sr.nStyles < 1 || static_cast<Size>(sr.nStyles) * static_cast<Size>(sizeof(STElement)) > tableSize) return false;
    m->runs.assign(sr.runs, sr.runs + sr.nRuns);
    m->table.assign(*sr.styleTab, *sr.styleTab + sr.nStyles);
    for (size_t i = 0; i < m->runs.size(); i++) {
        const StyleRun& r = m->runs[i];
        // Checked once here, so that code working on a loaded model can use styleIndex as a
        // subscript without testing it again.
        if (r.styleIndex < 0 || r.styleIndex >= sr.nStyles) return false;
        if ((i == 0 && r.startChar != 0) || (i > 0 && r.startChar <= m->runs[i - 1].startChar)) return false;
    }
    return true;
}

bool StoreStyles(TEHandle te, const StyleModel& m, int32_t length) {
    TEStyleHandle sh = (*te)->hStyle;
    const Size runsSize = kRunsOffset + static_cast<Size>((m.runs.size() + 1) * sizeof(StyleRun));
    const Size tableSize = static_cast<Size>(std::max<size_t>(m.table.size(), 1) * sizeof(STElement));
    // Both handles are grown before anything is written, so false means the record's styles are
    // untouched.
    if (!Grow(reinterpret_cast<Handle>(sh), runsSize)) return false;
    if (!Grow(reinterpret_cast<Handle>((*sh)->styleTab), tableSize)) return false;
    // Fetched only now, as either growth may have moved the block.
    TEStyleRec& sr = **sh;
    sr.nRuns = static_cast<int16_t>(m.runs.size());
    sr.nStyles = static_cast<int16_t>(m.table.size());
    std::copy(m.runs.begin(), m.runs.end(), sr.runs);
    // teLength + 1 would not fit 16 bits in a full record; nothing reads past the last run's text.
    sr.runs[m.runs.size()] = StyleRun{static_cast<int16_t>(std::min(length + 1, 32767)), -1};
    std::copy(m.table.begin(), m.table.end(), *sr.styleTab);
    return true;
}

// The last run starting at or before offset. With starts 0, 5 and 9, offset 4 gives run 0, offsets
// 5 and 8 give run 1, and 20 gives run 2.
int32_t RunAt(const StyleModel& m, int32_t offset) {
    int32_t i = 0;
    while (i + 1 < static_cast<int32_t>(m.runs.size()) && m.runs[static_cast<size_t>(i) + 1].startChar <= offset) i++;
    return i;
}

// Follows an insertion or deletion at offset; length is that of the text afterwards. The run
// holding offset stays where it is, so inserted text first takes its style, until ApplyScrap
// paints over it.
void ShiftRuns(StyleModel* m, int32_t offset, int32_t delta, int32_t length) {
    const int32_t holder = RunAt(*m, offset);
    // Deleting 4–10 from 20 characters with runs 0:A, 5:B, 9:C puts both B and C at 4, because no
    // start may fall below offset. MergeRuns then drops B, which has no text left, and 0:A, 4:C
    // remain.
    for (size_t i = static_cast<size_t>(holder) + 1; i < m->runs.size(); i++)
        m->runs[i].startChar = static_cast<int16_t>(std::max(m->runs[i].startChar + delta, offset));
    MergeRuns(m, length);
}

// The runs must already count the text from start to end, as they do after ShiftRuns. With no
// elements, the text keeps the style it has.
bool ApplyScrap(TEHandle te, StyleModel* m, int32_t start, int32_t end, int32_t length,
                const std::vector<ScrpSTElement>& elements) {
    if (start >= end || elements.empty()) return true;
    SplitAt(m, end, length);
    for (size_t k = 0; k < elements.size(); k++) {
        // For text 10–20 and elements at 0, 6 and 15, the ranges painted are 10–16 and 16–20; the
        // third would begin at 25 and ends the loop.
        const int32_t from = std::max<int32_t>(start, start + elements[k].scrpStartChar);
        if (from >= end) break;
        const int32_t to = k + 1 < elements.size() ? std::min<int32_t>(end, start + elements[k + 1].scrpStartChar) : end;
        STElement e = ElementEntry(elements[k]);
        Measure(te, &e);  // heights from the font, never the scrap's
        PaintRange(m, from, to, e, length);
    }
    return true;
}

// At most one element, set to start at 0, so that Replace can hand it to ApplyScrap like any scrap
// and have it cover the whole insertion.
std::vector<ScrpSTElement> TypingElements(TEHandle te) {
    if (!IsStyled(te)) return {};
    NullStHandle ns = (**(*te)->hStyle).nullStyle;
    if (!ns || !*ns) return {};
    std::vector<ScrpSTElement> e = Elements((*ns)->nullScrap);
    if (e.size() > 1) e.resize(1);
    return e;
}

// Points into the style table itself, so the result holds only until that handle moves or is
// resized; copy the entry before allocating memory. Null for a run or index out of range.
const STElement* StyleOfRun(TEHandle te, int32_t run) {
    if (!IsStyled(te)) return nullptr;
    const TEStyleRec& sr = **(*te)->hStyle;
    if (run < 0 || run >= sr.nRuns || !sr.styleTab || !*sr.styleTab) return nullptr;
    const int32_t index = sr.runs[run].styleIndex;
    const Size room = GetHandleSize(reinterpret_cast<Handle>(sr.styleTab)) / static_cast<Size>(sizeof(STElement));
    if (index < 0 || index >= sr.nStyles || index >= room) return nullptr;
    return *sr.styleTab + index;
}

// RunAt for the record's own runs, without copying them. The record must be styled, as hStyle is
// followed unchecked.
int32_t StoredRunAt(TEHandle te, int32_t offset) {
    const TEStyleRec& sr = **(*te)->hStyle;
    const Size size = GetHandleSize(reinterpret_cast<Handle>((*te)->hStyle));
    // The last slot is left out because the closing run sits there, with a styleIndex of −1.
    const int32_t runs = std::min<int32_t>(sr.nRuns, static_cast<int32_t>((size - kRunsOffset) / sizeof(StyleRun)) - 1);
    int32_t i = 0;
    while (i + 1 < runs && sr.runs[i + 1].startChar <= offset) i++;
    return i;
}

void UpdateLineHeights(TEHandle te) {
    if (!IsStyled(te)) return;
    LHHandle lh = (**(*te)->hStyle).lhTab;
    if (!lh) return;
    // One entry more than there are lines.
    const int32_t lines = (*te)->nLines + 1;
    // The size before growing: entries added by Grow hold no meaningful flag yet, so only those
    // below had are tested for a fixed height.
    const int32_t had = static_cast<int32_t>(GetHandleSize(reinterpret_cast<Handle>(lh)) / sizeof(LHElement));
    // Short of memory the lines past the table take the first style's height.
    if (!Grow(reinterpret_cast<Handle>(lh), static_cast<Size>(lines * sizeof(LHElement)))) return;
    for (int32_t line = 0; line < lines; line++) {
        LHElement& e = (*lh)[line];
        if (line < had && (e.lhHeight & kTEFixedHeight)) continue;
        const int32_t start = LineStart(te, line);
        int16_t height = 1, ascent = 0;
        OrvoTERangeHeight(start, LineEnd(te, line) - start, te, &height, &ascent);
        LHElement& entry = (*lh)[line];
        entry.lhHeight = height;
        entry.lhAscent = ascent;
    }
}

int32_t LineHeight(TEHandle te, int32_t line) {
    if (!IsStyled(te)) return std::max<int16_t>((*te)->lineHeight, 1);
    LHHandle lh = (**(*te)->hStyle).lhTab;
    const int32_t count = lh ? static_cast<int32_t>(GetHandleSize(reinterpret_cast<Handle>(lh)) / sizeof(LHElement)) : 0;
    // The top bit of lhHeight is not part of the height and is masked off. The result is at least
    // 1, so moving by a line height always moves.
    if (line >= 0 && line < count) return std::max(1, (*lh)[line].lhHeight & 0x7FFF);
    const STElement* e = StyleOfRun(te, 0);
    return e ? std::max<int16_t>(e->stHeight, 1) : 1;
}

// A styled record cannot use its own fontAscent, which TEStylNew sets to −1; the line table
// answers, or the first run's style when the table is too short.
int32_t LineAscent(TEHandle te, int32_t line) {
    if (!IsStyled(te)) return (*te)->fontAscent;
    LHHandle lh = (**(*te)->hStyle).lhTab;
    const int32_t count = lh ? static_cast<int32_t>(GetHandleSize(reinterpret_cast<Handle>(lh)) / sizeof(LHElement)) : 0;
    if (line >= 0 && line < count) return (*lh)[line].lhAscent;
    const STElement* e = StyleOfRun(te, 0);
    return e ? e->stAscent : 0;
}

// Styles as the port has them now, one run over the whole text; the handles made by TEStylNew are
// large enough for it, so this needs no memory.
void InitStyles(TEHandle te) {
    // Only font, face and size come from the port; the colour stays 0 in all three parts.
    STElement e = {};
    if (thePort) {
        e.stFont = thePort->txFont;
        e.stFace = thePort->txFace;
        e.stSize = thePort->txSize;
    }
    Measure(te, &e);
    // Set by hand to match the single run below, since this model is built without InsertRun.
    e.stCount = 1;
    StyleModel m;
    m.table.push_back(e);
    m.runs.push_back(StyleRun{0, 0});
    StoreStyles(te, m, (*te)->teLength);
    LHHandle lh = (**(*te)->hStyle).lhTab;
    if (lh && GetHandleSize(reinterpret_cast<Handle>(lh)) >= static_cast<Size>(sizeof(LHElement)))
        (*lh)[0] = LHElement{e.stHeight, e.stAscent};
    // This one does allocate a scrap. When that fails on a new record there is no typing style at
    // all, which TEStylNew tests for.
    SetTypingStyle(te, e);
}

}  // namespace orvo_te

using namespace orvo_te;

TEHandle TEStylNew(const Rect* destRect, const Rect* viewRect) {
    TEHandle te = TENew(destRect, viewRect);
    if (!te) return nullptr;
    // Room for one run and the closing run; the line table likewise holds one line and its extra
    // entry. InitStyles relies on these sizes.
    TEStyleHandle sh = reinterpret_cast<TEStyleHandle>(NewHandleClear(kRunsOffset + 2 * sizeof(StyleRun)));
    STHandle table = reinterpret_cast<STHandle>(NewHandleClear(sizeof(STElement)));
    LHHandle lh = reinterpret_cast<LHHandle>(NewHandleClear(2 * sizeof(LHElement)));
    NullStHandle ns = reinterpret_cast<NullStHandle>(NewHandleClear(sizeof(NullStRec)));
    if (!sh || !table || !lh || !ns) {
        // The record does not yet point to these handles, so TEDispose would not free them; those
        // that were made are disposed of here.
        for (Handle h : {reinterpret_cast<Handle>(sh), reinterpret_cast<Handle>(table), reinterpret_cast<Handle>(lh),
                         reinterpret_cast<Handle>(ns)})
            if (h) DisposeHandle(h);
        TEDispose(te);
        return nullptr;
    }
    (*sh)->styleTab = table;
    (*sh)->lhTab = lh;
    (*sh)->nullStyle = ns;
    TERec& r = **te;
    // A txSize of −1 marks the record as styled for SetStylHandle and OrvoTEDisposeStyles. The
    // real heights then come from the style and line tables.
    r.lineHeight = r.fontAscent = r.txSize = -1;
    r.hStyle = sh;
    {
        TextScope scope(te);
        InitStyles(te);
    }
    // From here TEDispose frees the style handles too, because hStyle is set.
    if (!TypingElements(te).size()) {
        TEDispose(te);
        return nullptr;
    }
    TECalText(te);
    return te;
}

TEStyleHandle GetStylHandle(TEHandle te) { return te && *te && IsStyled(te) ? (*te)->hStyle : nullptr; }

// The former handle is not disposed of and the lines are not laid out again. The record owns the
// new handle from now on: TEDispose frees it with its tables.
void SetStylHandle(TEStyleHandle style, TEHandle te) {
    if (te && *te && (*te)->txSize == -1 && style) (*te)->hStyle = style;
}

// The inner handles go before the block that holds them. Afterwards hStyle is null, so a second
// call returns at once.
void OrvoTEDisposeStyles(TEHandle te) {
    if (!te || !*te || (*te)->txSize != -1 || !(*te)->hStyle) return;
    TEStyleHandle sh = (*te)->hStyle;
    if (*sh) {
        if ((*sh)->styleTab) DisposeHandle(reinterpret_cast<Handle>((*sh)->styleTab));
        if ((*sh)->lhTab) DisposeHandle(reinterpret_cast<Handle>((*sh)->lhTab));
        NullStHandle ns = (*sh)->nullStyle;
        if (ns) {
            if (*ns && (*ns)->nullScrap) DisposeHandle(reinterpret_cast<Handle>((*ns)->nullScrap));
            DisposeHandle(reinterpret_cast<Handle>(ns));
        }
    }
    DisposeHandle(reinterpret_cast<Handle>(sh));
    (*te)->hStyle = nullptr;
}

void TESetStyle(int16_t mode, const TETextStyle* style, Boolean redraw, TEHandle te) {
    if (!te || !*te || !style || !IsStyled(te)) return;
    const int32_t start = (*te)->selStart, end = (*te)->selEnd;
    // With an empty selection no text changes: the style is kept for the next characters typed,
    // until OrvoTEStyleAtCaret replaces it.
    if (start == end) {
        STElement e = WithMode(TypingStyle(te), mode, *style);
        Measure(te, &e);
        SetTypingStyle(te, e);
        return;
    }
    StyleModel m;
    if (!LoadStyles(te, &m)) return;
    const int32_t length = (*te)->teLength;
    struct Piece {
        int32_t from, to;
        STElement style;
    };
    // The pieces are gathered before any is painted, since PaintRange changes the runs and the
    // table this loop reads. Each holds its own copy of the style.
    std::vector<Piece> pieces;
    for (size_t i = static_cast<size_t>(RunAt(m, start)); i < m.runs.size() && m.runs[i].startChar < end; i++) {
        const int32_t from = std::max<int32_t>(start, m.runs[i].startChar);
        const int32_t to = i + 1 < m.runs.size() ? std::min<int32_t>(end, m.runs[i + 1].startChar) : end;
        const STElement& old = m.table[static_cast<size_t>(m.runs[i].styleIndex)];
        STElement changed = WithMode(old, mode, *style);
        // With runs 0:plain and 5:bold, setting bold on 3–8 yields only the piece 3–5. When no run
        // changes, nothing is stored or redrawn.
        if (SameStyle(changed, old)) continue;
        Measure(te, &changed);
        pieces.push_back({from, to, changed});
    }
    if (pieces.empty()) return;
    for (const Piece& p : pieces) PaintRange(&m, p.from, p.to, p.style, length);
    Restyle(te, m, start, end, redraw);
}

// Any of the three results may be null. An offset at the end of the text reads the last run, and
// when no style is found the results are left unwritten.
void TEGetStyle(int16_t offset, TETextStyle* style, int16_t* lineHeight, int16_t* fontAscent, TEHandle te) {
    if (!te || !*te) return;
    if (!IsStyled(te)) {
        const TERec& r = **te;
        RGBColor fore = {0, 0, 0};
        {
            // A plain record keeps no colour of its own, so the port's foreground colour is read
            // within its TextScope.
            TextScope scope(te);
            GetForeColor(&fore);
        }
        if (style) *style = TETextStyle{r.txFont, r.txFace, r.txSize, fore};
        if (lineHeight) *lineHeight = r.lineHeight;
        if (fontAscent) *fontAscent = r.fontAscent;
        return;
    }
    const STElement* e = StyleOfRun(te, StoredRunAt(te, Clamp(offset, 0, (*te)->teLength)));
    if (!e) return;
    if (style) *style = ToStyle(*e);
    if (lineHeight) *lineHeight = e->stHeight;
    if (fontAscent) *fontAscent = e->stAscent;
}

void TEStylInsert(const void* text, int32_t length, StScrpHandle styles, TEHandle te) {
    if (!te || !*te) return;
    // Without a scrap, null goes on to Replace, which then uses the typing style. A scrap with no
    // usable elements is different: the text takes the style of the run it lands in.
    if (!styles || !IsStyled(te)) {
        InsertAtSelection(te, text, length, nullptr);
        return;
    }
    const std::vector<ScrpSTElement> elements = Elements(styles);
    InsertAtSelection(te, text, length, &elements);
}

void TEStylePaste(TEHandle te) {
    if (te && *te) PasteScrap(te, true);
}

// The caller owns the handle and must dispose of it, as TECopy does. Null for a caret, a plain
// record or too little memory.
StScrpHandle GetStylScrap(TEHandle te) {
    if (!te || !*te || !IsStyled(te)) return nullptr;
    const int32_t start = (*te)->selStart, end = (*te)->selEnd;
    StyleModel m;
    if (start >= end || !LoadStyles(te, &m)) return nullptr;
    std::vector<ScrpSTElement> elements;
    // Starts are made relative to the selection: 3–8 over runs at 0 and 5 gives elements at 0 and
    // 2.
    for (size_t i = static_cast<size_t>(RunAt(m, start)); i < m.runs.size() && m.runs[i].startChar < end; i++)
        elements.push_back(EntryElement(m.table[static_cast<size_t>(m.runs[i].styleIndex)],
                                        std::max<int32_t>(m.runs[i].startChar, start) - start));
    return NewScrap(elements);
}

void SetStylScrap(int32_t start, int32_t end, StScrpHandle styles, TEHandle te) {
    if (!te || !*te || !styles || !IsStyled(te)) return;
    const int32_t length = (*te)->teLength;
    start = Clamp(start, 0, length);
    end = Clamp(end, 0, length);
    StyleModel m;
    if (start >= end || !LoadStyles(te, &m)) return;
    // The text itself is unchanged; the scrap's starts count from start, and elements beyond end
    // are ignored.
    ApplyScrap(te, &m, start, end, length, Elements(styles));
    Restyle(te, m, start, end, true);
}

int16_t OrvoTEStyledWidth(TEHandle te, int32_t offset, int32_t count) {
    if (!te || !*te) return 0;
    TextScope scope(te);
    const int32_t start = Clamp(offset, 0, (*te)->teLength);
    // The count is cut to the text that remains after start, so a caller may pass more than there
    // is.
    return Width(te, start, Clamp(count, 0, (*te)->teLength - start));
}

void OrvoTERangeHeight(int32_t offset, int32_t count, TEHandle te, int16_t* height, int16_t* ascent) {
    if (!te || !*te) return;
    if (!IsStyled(te)) {
        if (height) *height = (*te)->lineHeight;
        if (ascent) *ascent = (*te)->fontAscent;
        return;
    }
    const int32_t start = Clamp(offset, 0, (*te)->teLength);
    // At least one position is examined: at the end of a 10-character text start is 10 and end 11,
    // and offset 10 finds the last run.
    const int32_t end = std::max(start + 1, Clamp(start + count, 0, (*te)->teLength));
    int16_t h = 1, a = 0;
    // An empty range (the end of the text) takes the style of the run holding it.
    const int32_t first = StoredRunAt(te, start);
    const int32_t last = StoredRunAt(te, end - 1);
    for (int32_t run = first; run <= last; run++)
        if (const STElement* e = StyleOfRun(te, run)) {
            // The two maxima are independent: styles of height 12, ascent 9 and height 15, ascent
            // 8 give 15 and 9.
            h = std::max(h, e->stHeight);
            a = std::max(a, e->stAscent);
        }
    if (height) *height = h;
    if (ascent) *ascent = a;
}

// The next UpdateLineHeights replaces this value unless height carries kTEFixedHeight. Once an
// entry has that flag, this call leaves it alone as well.
void OrvoTESetLineHeight(int32_t line, int16_t height, int16_t ascent, TEHandle te) {
    if (!te || !*te || !IsStyled(te)) return;
    LHHandle lh = (**(*te)->hStyle).lhTab;
    const int32_t count = lh ? static_cast<int32_t>(GetHandleSize(reinterpret_cast<Handle>(lh)) / sizeof(LHElement)) : 0;
    if (line < 0 || line >= count || ((*lh)[line].lhHeight & kTEFixedHeight)) return;
    (*lh)[line] = LHElement{height, ascent};
}

int32_t orvo_NumRun(int32_t offset, TEStyleHandle style) {
    if (!style || !*style) return -1;
    const TEStyleRec& sr = **style;
    const Size size = GetHandleSize(reinterpret_cast<Handle>(style));
    const int32_t room = size < kRunsOffset ? 0 : static_cast<int32_t>((size - kRunsOffset) / sizeof(StyleRun));
    const int32_t runs = std::min<int32_t>(sr.nRuns, room);
    // An offset before the first run, or a handle with no runs, raises a system error, where
    // StoredRunAt would answer 0.
    if (runs < 1 || offset < sr.runs[0].startChar) {
        OrvoShowSystemError("orvo_NumRun");
        return -1;
    }
    int32_t i = 0;
    while (i + 1 < runs && sr.runs[i + 1].startChar <= offset) i++;
    return i;
}

// Gives the index of an equal entry or of a new one, and −1 on failure. A new entry has a count of
// 0, as no run uses it yet.
int32_t OrvoTEAddStyle(const TETextStyle* style, TEStyleHandle sh) {
    if (!style || !sh || !*sh || !(*sh)->styleTab) return -1;
    STHandle table = (*sh)->styleTab;
    const int32_t room = static_cast<int32_t>(GetHandleSize(reinterpret_cast<Handle>(table)) / sizeof(STElement));
    const int32_t count = std::min<int32_t>((*sh)->nStyles, room);
    const STElement wanted = ToEntry(*style);
    for (int32_t i = 0; i < count; i++)
        if (SameStyle((*table)[i], wanted)) return i;
    if (!Grow(reinterpret_cast<Handle>(table), static_cast<Size>((count + 1) * sizeof(STElement)))) return -1;
    STElement e = wanted;
    // There is no record to take a port from, so the current port's fonts decide the height.
    MeasureHere(&e);
    (*table)[count] = e;
    (*sh)->nStyles = static_cast<int16_t>(count + 1);
    return count;
}

void orvo_DelStyle(int32_t index, TEStyleHandle sh) {
    if (!sh || !*sh || !(*sh)->styleTab) return;
    const Size size = GetHandleSize(reinterpret_cast<Handle>(sh));
    const int32_t room = size < kRunsOffset ? 0 : static_cast<int32_t>((size - kRunsOffset) / sizeof(StyleRun));
    const int32_t tableRoom =
        static_cast<int32_t>(GetHandleSize(reinterpret_cast<Handle>((*sh)->styleTab)) / sizeof(STElement));
    StyleModel m;
    // Both counts are held to the size of their handles before copying, with the closing run's
    // slot kept out.
    m.runs.assign((*sh)->runs, (*sh)->runs + Clamp((*sh)->nRuns, 0, std::max(room - 1, 0)));
    m.table.assign(*(*sh)->styleTab, *(*sh)->styleTab + Clamp((*sh)->nStyles, 0, tableRoom));
    DelStyle(&m, index);
    (*sh)->nStyles = static_cast<int16_t>(m.table.size());
    // Neither list can have grown, so both fit where they came from. Runs are written back because
    // their style indexes may have moved down; nRuns stays the same.
    std::copy(m.table.begin(), m.table.end(), *(*sh)->styleTab);
    std::copy(m.runs.begin(), m.runs.end(), (*sh)->runs);
}

void OrvoTEStyleAtCaret(TEHandle te) {
    if (!te || !*te || !IsStyled(te) || (*te)->selStart != (*te)->selEnd) return;
    // Typing carries on in the style of the character before the caret: with runs 0:A and 5:B, a
    // caret at 5 looks at offset 4 and takes A. At 0 the first run's style is used.
    const int32_t at = (*te)->selStart > 0 ? (*te)->selStart - 1 : 0;
    if (const STElement* e = StyleOfRun(te, StoredRunAt(te, at))) {
        // A copy, because SetTypingStyle allocates and the table e points into may move.
        const STElement copy = *e;
        SetTypingStyle(te, copy);
    }
}
