// The selection: setting it, activation and the blinking caret, mouse clicks and keys.
#include <algorithm>

#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/textedit/TextEditInternal.h"
#include "toolbox/time/Time.h"

using namespace orvo_te;

namespace {

// The tracking loop's pause between polls, so that it does not spin.
constexpr uint32_t kPollMillis = 5;

void SetCaret(TEHandle te, int32_t offset) { OrvoTESetSelRange(offset, offset, te); }

// True while the character at offset belongs to a word. A record without its own test falls back
// on the standard one, and TEClick walks outwards for as long as this holds.
bool InWord(TEHandle te, int32_t offset) {
    const WordBreakProcPtr test = (*te)->wordBreak ? (*te)->wordBreak : OrvoTEStdWordBreak;
    return test(*(*te)->hText, static_cast<int16_t>(offset));
}

}  // namespace

// Bytes are compared unsigned, so 0xE9 counts as 233 and stays in its word; as a signed char it
// would be −23 and end it. Space, tab and return end a word.
Boolean OrvoTEStdWordBreak(Ptr text, int16_t offset) {
    return text && offset >= 0 && static_cast<uint8_t>(text[offset]) > 32;
}

// Offsets may come in either order and out of range. An inactive record only has them stored; an
// active one is repainted first, while the old ends are still known.
void OrvoTESetSelRange(int32_t start, int32_t end, TEHandle te) {
    if (!te || !*te) return;
    const int32_t length = (*te)->teLength;
    start = Clamp(start, 0, length);
    end = Clamp(end, 0, length);
    if (end < start) std::swap(start, end);
    const int32_t oldStart = (*te)->selStart, oldEnd = (*te)->selEnd;
    if ((*te)->active) {
        OrvoBeginDraw();
        if (oldStart == oldEnd) {
            CaretOff(te);
            InvertRange(te, start, end);
        } else if (start == end) {
            // The range becomes a caret: the old highlight is inverted away, and with caretTime at
            // 0 the next TEIdle may draw the caret.
            InvertRange(te, oldStart, oldEnd);
        } else {
            // Inversion is its own inverse: only the two differences change.
            InvertRange(te, std::min(start, oldStart), std::max(start, oldStart));
            // Also right for ranges that do not touch: from 2–4 to 6–9 this inverts 2–6 and 4–9,
            // so 4–6 flips twice and ends unchanged.
            InvertRange(te, std::min(end, oldEnd), std::max(end, oldEnd));
        }
        OrvoEndDraw();
        (*te)->caretTime = 0;
    }
    (*te)->selStart = static_cast<int16_t>(start);
    (*te)->selEnd = static_cast<int16_t>(end);
    UpdateSelPoint(te);
}

void TESetSelect(int32_t selStart, int32_t selEnd, TEHandle te) {
    OrvoTESetSelRange(selStart, selEnd, te);
    TESelView(te);
}

// A second call must do nothing, since inverting the range again would take the highlight off.
void TEActivate(TEHandle te) {
    if (!te || !*te || (*te)->active) return;
    (*te)->active = 1;
    if ((*te)->selStart != (*te)->selEnd) {
        InvertRange(te, (*te)->selStart, (*te)->selEnd);
        return;
    }
    UpdateSelPoint(te);
    (*te)->caretTime = 0;
    (*te)->caretState = 0;
}

void TEDeactivate(TEHandle te) {
    if (!te || !*te || !(*te)->active) return;
    HideSelection(te);
    (*te)->active = 0;
}

void TEIdle(TEHandle te) {
    if (!te || !*te) return;
    const TERec& r = **te;
    if (!r.active || r.selStart != r.selEnd) return;
    const int32_t now = TickCount();
    // With a caret time of 32, a toggle at tick 1000 sets caretTime to 1032 and calls up to tick
    // 1031 return here.
    if (now - r.caretTime < 0) return;
    (*te)->caretTime = now + static_cast<int32_t>(GetCaretTime());
    if (r.caretState) CaretOff(te);
    else CaretOn(te);
}

Boolean OrvoTEStdClikLoop(TEHandle te) {
    if (!te || !*te) return true;
    Point mouse;
    GetMouse(&mouse);
    const TERec& r = **te;
    const int16_t step = static_cast<int16_t>(LineHeight(te, LineOf(te, TEGetOffset(mouse, te))));
    int16_t dh = 0, dv = 0;
    if (mouse.h < r.viewRect.left) dh = step;
    else if (mouse.h >= r.viewRect.right) dh = static_cast<int16_t>(-step);
    if (mouse.v < r.viewRect.top) dv = step;
    else if (mouse.v >= r.viewRect.bottom) dv = static_cast<int16_t>(-step);
    // Each call scrolls by at most one line height on each axis, against the side the mouse has
    // left; TEClick's loop repeats it while the button is down.
    if (dh || dv) TEPinScroll(dh, dv, te);
    return true;
}

void TEClick(Point pt, Boolean extend, TEHandle te) {
    if (!te || !*te) return;
    TextScope scope(te);
    const int32_t now = TickCount();
    const int32_t at = TEGetOffset(pt, te);
    const int32_t anchor = extend ? (*te)->selStart : at;
    TEActivate(te);
    // As unsigned, a clickTime later than now gives a huge difference and so no double click.
    if (static_cast<uint32_t>(now - (*te)->clickTime) < GetDblTime()) {
        // In "ab cd" a double click at offset 1 grows to 0–2; between two spaces neither loop
        // moves and a caret results.
        int32_t start = anchor, end = anchor;
        while (start > 0 && InWord(te, start - 1)) start--;
        while (end < (*te)->teLength && InWord(te, end)) end++;
        OrvoTESetSelRange(start, end, te);
        OrvoTEStyleAtCaret(te);
        return;
    }
    (*te)->clickTime = now;
    OrvoTESetSelRange(anchor, at, te);
    for (;;) {
        OrvoPumpMessages(kPollMillis);
        if (!StillDown()) break;
        Point mouse;
        GetMouse(&mouse);
        // The anchor stays put; a mouse before it gives reversed ends, which OrvoTESetSelRange
        // swaps.
        OrvoTESetSelRange(anchor, TEGetOffset(mouse, te), te);
        if ((*te)->autoView && (*te)->clikLoop && !(*te)->clikLoop(te)) break;
    }
    OrvoTEStyleAtCaret(te);
}

void TEKey(int16_t key, TEHandle te) {
    if (!te || !*te) return;
    TextScope scope(te);
    OrvoBeginDraw();
    // The keys work on an inactive record, so moving the caret repaints nothing until TEActivate
    // below.
    TEDeactivate(te);
    const uint8_t ch = static_cast<uint8_t>(key & 0xFF);
    const int32_t length = (*te)->teLength;
    const int32_t start = (*te)->selStart, end = (*te)->selEnd;
    switch (ch) {
    case kTEHomeKey:
        SetCaret(te, 0);
        break;
    case kTEEndKey:
        SetCaret(te, length);
        break;
    case kTEInsertKey:
        OrvoTEInsertMode = OrvoTEInsertMode ? 0 : 1;
        break;
    case kTEBackspaceKey:
        // A lone caret is widened by one character for TEDelete; at offset 0 it stays empty and
        // TEDelete returns at once.
        if (start == end && start > 0) (*te)->selStart = static_cast<int16_t>(start - 1);
        TEDelete(te);
        break;
    case kTEForwardDeleteKey:
        if (start == end && end < length) (*te)->selEnd = static_cast<int16_t>(end + 1);
        TEDelete(te);
        break;
    case kTELeftArrow:
        SetCaret(te, std::max(start - 1, 0));
        break;
    case kTERightArrow:
        SetCaret(te, std::min(end + 1, length));
        break;
    case kTEUpArrow:
    case kTEDownArrow: {
        UpdateSelPoint(te);
        const Point p = (*te)->selPoint;
        const int32_t line = LineOf(te, start);
        if (ch == kTEUpArrow) {
            // With p.v at 40 and a line height of 12, up looks at 27 and down at 42.
            const Point above = {static_cast<int16_t>(p.v - LineHeight(te, line) - 1), p.h};
            SetCaret(te, line == 0 ? 0 : TEGetOffset(above, te));
        } else {
            const Point below = {static_cast<int16_t>(p.v + 2), p.h};
            SetCaret(te, line >= ShownLines(te) - 1 ? length : TEGetOffset(below, te));
        }
        TESelView(te);
        break;
    }
    default: {
        int32_t take = end;
        // Overwriting stops at the end of a line and of the text: there the character goes in.
        if (OrvoTEInsertMode == 0 && start == end && end < length && Text(te)[end] != kCR) take = end + 1;
        // Checked before the deletion, so that a refused key leaves the selected text in place.
        if (length - (take - start) + 1 > kTEMaxLength) {
            Beep();
            break;
        }
        (*te)->selEnd = static_cast<int16_t>(take);
        TEDelete(te);
        TEInsert(&ch, 1, te);
        break;
    }
    }
    if (ch == kTEHomeKey || ch == kTEEndKey || (ch >= kTELeftArrow && ch <= kTEDownArrow)) OrvoTEStyleAtCaret(te);
    TEActivate(te);
    TESelView(te);
    OrvoEndDraw();
}
