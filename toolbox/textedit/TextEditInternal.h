// What the TextEdit files share: the record's text and lines, measuring in the record's font,
// and the drawing of lines, caret and range.
#pragma once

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
void BreakLines(const uint8_t* text, int32_t start, int32_t end, int32_t width, std::vector<int16_t>* starts);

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
bool Replace(TEHandle te, int32_t start, int32_t end, const void* text, int32_t count);

// Drawing, each inside a TextScope and its own drawing bracket.
void DrawLines(TEHandle te, const Redraw& redraw);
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

}  // namespace orvo_te
