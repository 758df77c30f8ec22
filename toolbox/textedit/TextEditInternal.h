// What the TextEdit files share: the record's text and lines, measuring in the record's font,
// and the drawing of lines, caret and range.
#pragma once

#include <algorithm>
#include <vector>

#include "toolbox/textedit/TextEdit.h"

namespace orvo_te {

constexpr uint8_t kCR = 13;

inline Size RecordSize(int32_t lines) { return static_cast<Size>(offsetof(TERec, lineStarts) + 2 * (lines + 1)); }
inline const uint8_t* Text(TEHandle te) { return reinterpret_cast<const uint8_t*>(*(*te)->hText); }
inline bool EndsWithCR(TEHandle te) {
    const TERec& r = **te;
    return r.teLength > 0 && Text(te)[r.teLength - 1] == kCR;
}
inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline bool IsStyled(TEHandle te) { return (*te)->txSize == -1 && (*te)->hStyle && *(*te)->hStyle; }

// A styled record's runs and style table as values: worked on here, then stored back whole.
struct StyleModel {
    std::vector<StyleRun> runs;  // no sentinel; the first starts at 0
    std::vector<STElement> table;
};
// false when the record's styles are damaged (counts past their handles, indexes out of range).
bool LoadStyles(TEHandle te, StyleModel* m);
// false and nothing changed when memory is short. Handles only grow here, so storing a model that
// was loaded earlier always succeeds.
bool StoreStyles(TEHandle te, const StyleModel& m, int32_t length);
int32_t RunAt(const StyleModel& m, int32_t offset);
// After inserting (delta > 0) or deleting (delta < 0) at offset; length is the new text length.
void ShiftRuns(StyleModel* m, int32_t offset, int32_t delta, int32_t length);
// The text from start to end takes the styles of the elements (starts from start, checked);
// the text after end keeps its style.
bool ApplyScrap(TEHandle te, StyleModel* m, int32_t start, int32_t end, int32_t length,
                const std::vector<ScrpSTElement>& elements);
// The typing style as one element.
std::vector<ScrpSTElement> TypingElements(TEHandle te);
// The style entry of a run index of the stored record, or nil.
const STElement* StyleOfRun(TEHandle te, int32_t run);
// The run of the stored record holding offset.
int32_t StoredRunAt(TEHandle te, int32_t offset);
// Calls f(start, end, style) for the pieces of [start, end) in one style each; nil style in a
// plain record.
template <typename F>
void ForEachPiece(TEHandle te, int32_t start, int32_t end, F f);
// Sets the port's font, size and face to the entry's.
void UseStyle(const STElement& e);
// One run over the whole text in the port's text settings, which is also the typing style.
void InitStyles(TEHandle te);
// Heights and ascents of every line again, fixed entries left alone.
void UpdateLineHeights(TEHandle te);
// Height and ascent of a line (the one after a final carriage return too).
int32_t LineHeight(TEHandle te, int32_t line);
int32_t LineAscent(TEHandle te, int32_t line);

// Makes inPort current with the record's text settings; everything back at the end of the scope.
class TextScope {
public:
    explicit TextScope(TEHandle te);
    ~TextScope();
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    GrafPtr savedPort_ = nullptr;
    int16_t font_ = 0, face_ = 0, mode_ = 0, size_ = 0;
    int32_t fgColor_ = 0, fgIndex_ = 0;
};

// The clip of the current port cut to r for the scope; empty() when nothing of r can be drawn.
class ClipScope {
public:
    explicit ClipScope(const Rect& r);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    bool empty() const { return empty_; }

private:
    RgnHandle saved_ = nullptr;
    bool empty_ = true;
};

// Width of count characters from start in the current port (a carriage return counts nothing).
int16_t Width(TEHandle te, int32_t start, int32_t count);

// Lines that show: nLines, and one more, empty, after a final carriage return.
int32_t ShownLines(TEHandle te);
int32_t LineStart(TEHandle te, int32_t line);
int32_t LineEnd(TEHandle te, int32_t line);
// The line an offset shows on (TEGetPoint's rule).
int32_t LineOf(TEHandle te, int32_t offset);
int32_t LineIndent(TEHandle te, int32_t line);

// Breaks text[start, end) into lines W wide; the starts of the lines, start first.
void BreakLines(TEHandle te, int32_t start, int32_t end, int32_t width, std::vector<int16_t>* starts);

// Offsets to redraw after an edit, and the text's heights before and after.
struct Redraw {
    int32_t from = 0;
    int32_t to = 0;
    int32_t oldHeight = 0;
    int32_t newHeight = 0;
};
// The lines after the text from P changed length by delta, inserted characters ending at
// P + inserted; false (lines untouched) when the record could not grow. Inside a TextScope.
bool Recalculate(TEHandle te, int32_t p, int32_t delta, int32_t inserted, Redraw* redraw);

// Replaces [start, end) by count characters, lines recalculated and the change redrawn. false and
// nothing changed when the result would pass kTEMaxLength or memory is short.
// A styled record gives the new characters the styles (nil: the typing style).
bool Replace(TEHandle te, int32_t start, int32_t end, const void* text, int32_t count,
             const std::vector<ScrpSTElement>* styles = nullptr);
// Inserts at selStart, the selection after it; the plain part of TEStylInsert.
void InsertAtSelection(TEHandle te, const void* text, int32_t length, const std::vector<ScrpSTElement>* styles);
// TEDelete, then the scrap's text (and styles when asked and sound) inserted.
void PasteScrap(TEHandle te, bool withStyles);

// Drawing, each inside a TextScope and its own drawing bracket.
void DrawLines(TEHandle te, const Redraw& redraw);
void DrawStyledLines(TEHandle te, const Redraw& redraw);
// The caret drawn at selPoint, its rect kept in selRect so that it comes off exactly as it went on.
void CaretOn(TEHandle te);
void CaretOff(TEHandle te);
void InvertRange(TEHandle te, int32_t start, int32_t end);
// The selection of an active record removed from or put on the screen (the caret put on at once).
void HideSelection(TEHandle te);
void ShowSelection(TEHandle te);
// selPoint of selStart.
void UpdateSelPoint(TEHandle te);
void Beep();

template <typename F>
void ForEachPiece(TEHandle te, int32_t start, int32_t end, F f) {
    if (!IsStyled(te)) {
        if (end > start) f(start, end, static_cast<const STElement*>(nullptr));
        return;
    }
    const TEStyleRec& sr = **(*te)->hStyle;
    for (int32_t run = StoredRunAt(te, start); start < end && run >= 0 && run < sr.nRuns; run++) {
        const int32_t stop = run + 1 < sr.nRuns ? std::min<int32_t>(end, (**(*te)->hStyle).runs[run + 1].startChar) : end;
        if (stop > start) f(start, stop, StyleOfRun(te, run));
        start = std::max(start, stop);
    }
}

}  // namespace orvo_te
