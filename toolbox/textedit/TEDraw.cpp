// Drawing a record: its lines, the caret and the selected range (both by inversion, so drawing
// one twice removes it), updates, and scrolling.
#include <algorithm>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/system/SysError.h"
#include "toolbox/textedit/TextEditInternal.h"
#include "toolbox/time/Time.h"
#include "toolbox/events/Events.h"

namespace orvo_te {

// Narrows the port's clip to r for the life of the object. Without a port or memory for both
// regions, saved_ stays null and the clip is neither changed here nor restored by the destructor.
ClipScope::ClipScope(const Rect& r) {
    if (!thePort) return;
    saved_ = NewRgn();
    RgnHandle cut = NewRgn();
    if (!saved_ || !cut) {
        OrvoShowSystemError("No more mem");
        if (cut) DisposeRgn(cut);
        if (saved_) DisposeRgn(saved_);
        saved_ = nullptr;
        return;
    }
    GetClip(saved_);
    RectRgn(cut, &r);
    // Cutting with the clip already in force means a nested scope can only shrink the drawing
    // area, never widen it.
    SectRgn(cut, saved_, cut);
    empty_ = EmptyRgn(cut);
    SetClip(cut);
    DisposeRgn(cut);
}

ClipScope::~ClipScope() {
    if (!saved_) return;
    SetClip(saved_);
    DisposeRgn(saved_);
}

namespace {

// Takes left, top, right, bottom, while Rect itself is filled top, left, bottom, right. Sums are
// made in 32 bits and clamped here, so a top of 40000 becomes 32767 instead of wrapping to a
// negative coordinate.
Rect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto c = [](int32_t v) { return static_cast<int16_t>(Clamp(v, -32767, 32767)); };
    return Rect{c(top), c(left), c(bottom), c(right)};
}

// The characters from start to end at the pen; line feeds left out, which would move the pen.
// Italic glyphs stand right of their pen, so they start that much left to be seen where they are
// measured, and the pen ends where the measure does.
void DrawPiece(TEHandle te, int32_t start, int32_t end) {
    const uint8_t* text = Text(te);
    const int16_t shift = OrvoItalicInkShift();
    if (shift) Move(static_cast<int16_t>(-shift), 0);
    while (start < end) {
        // For "ab\ncd" this draws offsets 0 to 2, steps over the line feed, then draws 3 to 5 from
        // where the pen stopped.
        int32_t stop = start;
        while (stop < end && text[stop] != '\n') stop++;
        if (stop > start) DrawText(text + start, 0, static_cast<int16_t>(stop - start));
        start = stop + 1;
    }
    if (shift) Move(shift, 0);
}

}  // namespace

// Repaints the lines that hold the offsets redraw.from up to, but not including, redraw.to, then
// clears what a shorter text left below. Plain records have one line height, so a line's top is a
// multiplication; styled ones go to DrawStyledLines.
void DrawLines(TEHandle te, const Redraw& redraw) {
    if (IsStyled(te)) {
        DrawStyledLines(te, redraw);
        return;
    }
    TextScope scope(te);
    OrvoBeginDraw();
    {
        ClipScope clip((*te)->viewRect);
        if (!clip.empty()) {
            const TERec& r = **te;
            const int32_t length = r.teLength, height = std::max<int16_t>(r.lineHeight, 1);
            const int32_t first = LineOf(te, redraw.from);
            // redraw.to is exclusive: when it is the start of a line, that line is not needed,
            // hence the - 1. A range reaching the text's end runs to the last shown line, which
            // includes the empty one after a final CR.
            const int32_t last =
                redraw.to >= length ? ShownLines(te) - 1 : LineOf(te, std::max(redraw.from, redraw.to - 1));
            for (int32_t line = first; line <= last; line++) {
                const TERec& rec = **te;
                const int32_t top = rec.destRect.top + line * height;
                if (top + height <= rec.viewRect.top) continue;
                if (top >= rec.viewRect.bottom) break;
                const int32_t start = LineStart(te, line);
                int32_t end = LineEnd(te, line);
                if (end > start && Text(te)[end - 1] == kCR) end--;
                const int32_t textLeft = rec.destRect.left + LineIndent(te, line);
                int32_t from = start, eraseLeft = rec.viewRect.left, penH = textLeft;
                // On the first line, what stands left of the change is kept. With a line starting
                // at 10 and redraw.from at 14, erasing and drawing both begin after the width of
                // four characters. The min keeps the start from passing the end once the CR is
                // taken off.
                if (line == first && redraw.from > start) {
                    from = std::min<int32_t>(redraw.from, end);
                    penH = eraseLeft = textLeft + Width(te, start, from - start);
                }
                // Erasing runs to the view's right edge, not the text's, so the remains of a
                // longer earlier line go too.
                const Rect band = MakeRect(eraseLeft, top, rec.viewRect.right, top + height);
                EraseRect(&band);
                MoveTo(static_cast<int16_t>(Clamp(penH, -32767, 32767)),
                       static_cast<int16_t>(Clamp(top + rec.fontAscent, -32767, 32767)));
                DrawPiece(te, from, end);
            }
            const TERec& rec = **te;
            // The text lost height: with destRect.top at 10 and heights going from 36 to 24, the
            // strip from 34 to 46 is cleared.
            if (redraw.newHeight < redraw.oldHeight) {
                const Rect band = MakeRect(rec.viewRect.left, rec.destRect.top + redraw.newHeight, rec.viewRect.right,
                                           rec.destRect.top + redraw.oldHeight);
                EraseRect(&band);
            }
        }
    }
    OrvoEndDraw();
}

// Line heights differ here, so top is accumulated line by line. Each line touched is repainted
// whole from the view's left edge, even when redraw.from lies in its middle.
void DrawStyledLines(TEHandle te, const Redraw& redraw) {
    TextScope scope(te);
    OrvoBeginDraw();
    {
        ClipScope clip((*te)->viewRect);
        if (!clip.empty()) {
            const int32_t length = (*te)->teLength, shown = ShownLines(te);
            const int32_t first = LineOf(te, redraw.from);
            const int32_t last = redraw.to >= length ? shown - 1 : LineOf(te, std::max(redraw.from, redraw.to - 1));
            int32_t top = (*te)->destRect.top + (first > 0 ? TEGetHeight(first - 1, 0, te) : 0);
            int32_t line = first;
            for (; line <= last; line++) {
                const int32_t height = LineHeight(te, line);
                const Rect view = (*te)->viewRect;
                if (top >= view.bottom) break;
                // A line wholly above the view is not drawn, but its height is still added below
                // to place the next one.
                if (top + height > view.top) {
                    const Rect band = MakeRect(view.left, top, view.right, top + height);
                    EraseRect(&band);
                    const int32_t start = LineStart(te, line);
                    int32_t end = LineEnd(te, line);
                    if (end > start && Text(te)[end - 1] == kCR) end--;
                    MoveTo(static_cast<int16_t>(Clamp((*te)->destRect.left, -32767, 32767)),
                           static_cast<int16_t>(Clamp(top + LineAscent(te, line), -32767, 32767)));
                    // Each piece sets its own font and colour; the TextScope above puts the port's
                    // back at the end.
                    ForEachPiece(te, start, end, [&](int32_t from, int32_t to, const STElement* style) {
                        if (style) {
                            UseStyle(*style);
                            RGBForeColor(&style->stColor);
                        }
                        DrawPiece(te, from, to);
                    });
                }
                top += height;
            }
            const Rect& view = (*te)->viewRect;
            // line reaches shown only when the loop ran through the last line, not when it stopped
            // at the view's bottom or at an earlier end of the range. Then nothing follows, and
            // the rest of the view is cleared.
            if (line >= shown && top < view.bottom) {
                const Rect rest = MakeRect(view.left, top, view.right, view.bottom);
                EraseRect(&rest);
            }
            if (redraw.newHeight < redraw.oldHeight) {
                const Rect& dest = (*te)->destRect;
                const Rect band = MakeRect(view.left, dest.top + redraw.newHeight, view.right, dest.top + redraw.oldHeight);
                EraseRect(&band);
            }
        }
    }
    OrvoEndDraw();
}

// Draws the caret by inversion and remembers its rectangle for CaretOff. It relies on selPoint
// being current and the caret being off: a second call would invert it away while caretState stays
// 1.
void CaretOn(TEHandle te) {
    TextScope scope(te);
    const TERec& r = **te;
    int32_t width = 1;
    // Outside insert mode the caret covers the character after it, or 8 pixels at the text's end
    // or over a character without width.
    if (OrvoTEInsertMode == 0) {
        width = r.selStart < r.teLength ? Width(te, r.selStart, 1) : 0;
        if (width <= 0) width = 8;
    }
    // selPoint lies on the bottom of its line: with v at 36 and a line height of 12, the caret
    // spans 24 to 36.
    const Point p = r.selPoint;
    (*te)->selRect = MakeRect(p.h, p.v - LineHeight(te, LineOf(te, r.selStart)), p.h + width, p.v);
    (*te)->caretState = 1;
    OrvoBeginDraw();
    {
        ClipScope clip((*te)->viewRect);
        if (!clip.empty()) InvertRect(&(*te)->selRect);
    }
    OrvoEndDraw();
}

// Inverts the stored selRect rather than working it out again, so the caret goes away cleanly even
// if the selection or text has changed since it was drawn.
void CaretOff(TEHandle te) {
    if (!(*te)->caretState) return;
    (*te)->caretState = 0;
    TextScope scope(te);
    OrvoBeginDraw();
    {
        ClipScope clip((*te)->viewRect);
        if (!clip.empty()) InvertRect(&(*te)->selRect);
    }
    OrvoEndDraw();
}

void InvertRange(TEHandle te, int32_t start, int32_t end) {
    if (start >= end) return;
    TextScope scope(te);
    const Point s = TEGetPoint(static_cast<int16_t>(start), te);
    Point e = TEGetPoint(static_cast<int16_t>(end), te);
    const TERec& r = **te;
    // A range reaching the end of the text is shown out to the right edge of destRect, not just to
    // the last character.
    if (end >= r.teLength) e.h = r.destRect.right;
    const int32_t height = LineHeight(te, LineOf(te, start));
    const int32_t endHeight = LineHeight(te, LineOf(te, end));
    OrvoBeginDraw();
    {
        ClipScope clip(r.viewRect);
        if (!clip.empty()) {
            const TERec& rec = **te;
            // Both points carry the bottom of their line, so equal v means one line and one
            // rectangle.
            if (s.v == e.v) {
                const Rect one = MakeRect(s.h, s.v - height, e.h, s.v);
                InvertRect(&one);
            } else {
                const Rect head = MakeRect(s.h, s.v - height, rec.viewRect.right, s.v);
                InvertRect(&head);
                // With lines of 12, a start bottom of 24 and an end bottom of 60, head covers 12
                // to 24, middle 24 to 48 and tail 48 to 60. If the end bottom is 36, the two lines
                // touch and there is no middle.
                if (e.v - endHeight > s.v) {
                    const Rect middle = MakeRect(rec.destRect.left, s.v, rec.viewRect.right, e.v - endHeight);
                    InvertRect(&middle);
                }
                const Rect tail = MakeRect(rec.destRect.left, e.v - endHeight, e.h, e.v);
                InvertRect(&tail);
            }
        }
    }
    OrvoEndDraw();
}

// Must run before selStart, selEnd or the layout change: a range is inverted from its present
// offsets, and other ones would leave parts highlighted.
void HideSelection(TEHandle te) {
    const TERec& r = **te;
    if (!r.active) return;
    if (r.selStart == r.selEnd) CaretOff(te);
    else InvertRange(te, r.selStart, r.selEnd);
}

void ShowSelection(TEHandle te) {
    const TERec& r = **te;
    if (!r.active) return;
    if (r.selStart != r.selEnd) {
        InvertRange(te, r.selStart, r.selEnd);
        return;
    }
    CaretOn(te);
    (*te)->caretTime = TickCount() + static_cast<int32_t>(GetCaretTime());
}

// To be called after a change of selStart, layout or destRect, since CaretOn places the caret from
// selPoint.
void UpdateSelPoint(TEHandle te) { (*te)->selPoint = TEGetPoint((*te)->selStart, te); }

void Beep() { SysBeep(1); }

}  // namespace orvo_te

using namespace orvo_te;

void TEUpdate(const Rect* rUpdate, TEHandle te) {
    if (!te || !*te || !rUpdate) return;
    Rect area;
    if (!SectRect(rUpdate, &(*te)->viewRect, &area) || EmptyRect(&area)) return;
    TextScope scope(te);
    OrvoBeginDraw();
    // viewRect is narrowed to the area for the time of the drawing, because DrawLines and
    // InvertRange clip to it. Any way out from here on has to put the old one back.
    const Rect view = (*te)->viewRect;
    (*te)->viewRect = area;
    {
        // DrawLines clears only bands of lines, so the area below the text is cleared here.
        ClipScope clip(area);
        if (!clip.empty()) EraseRect(&area);
    }
    Redraw all;
    all.to = (*te)->teLength;
    DrawLines(te, all);
    const TERec& r = **te;
    if (r.active) {
        // The erase took the highlight with it, so it is inverted back in. The clip matters:
        // outside the area the old highlight still stands, and inverting there would remove it.
        if (r.selStart != r.selEnd) {
            InvertRange(te, r.selStart, r.selEnd);
        } else if (r.caretState) {
            ClipScope clip(area);
            if (!clip.empty()) InvertRect(&(*te)->selRect);
        }
    }
    (*te)->viewRect = view;
    OrvoEndDraw();
}

void TEScroll(int16_t dh, int16_t dv, TEHandle te) {
    if (!te || !*te || (dh == 0 && dv == 0)) return;
    TextScope scope(te);
    OrvoBeginDraw();
    // The caret goes first, or its pixels would move with the scroll while selRect still named the
    // old place.
    if ((*te)->active && (*te)->selStart == (*te)->selEnd) CaretOff(te);
    Rect& dest = (*te)->destRect;
    dest = MakeRect(dest.left + dh, dest.top + dv, dest.right + dh, dest.bottom + dv);
    RgnHandle exposed = NewRgn();
    if (exposed) {
        Rect bounds;
        {
            ClipScope clip((*te)->viewRect);
            const Rect view = (*te)->viewRect;
            if (!clip.empty()) ScrollRect(&view, dh, dv, exposed);
            // Only the bounding box is redrawn. A diagonal scroll exposes an L shape, whose box is
            // the whole view. With an empty clip nothing scrolls, the region stays empty and no
            // update follows.
            bounds = (*exposed)->rgnBBox;
        }
        DisposeRgn(exposed);
        if (!EmptyRect(&bounds)) TEUpdate(&bounds, te);
    } else {
        OrvoShowSystemError("No more mem");
    }
    UpdateSelPoint(te);
    (*te)->caretTime = 0;
    OrvoEndDraw();
}

void TEPinScroll(int16_t dh, int16_t dv, TEHandle te) {
    if (!te || !*te) return;
    const TERec& r = **te;
    const int32_t height = TEGetHeight(r.nLines, 0, te);
    // A pinned scroll stops at the text's ends; it never turns round when the text is shorter than
    // the view.
    int32_t h = dh, v = dv;
    // Positive h moves the text right, at most until its left edge meets the view's: with
    // destRect.left at -30, viewRect.left at 0 and 50 asked for, h becomes 30.
    if (h > 0) h = std::min(h, std::max(0, r.viewRect.left - r.destRect.left));
    if (h < 0) h = std::max(h, std::min(0, r.viewRect.right - r.destRect.right));
    if (v > 0) v = std::min(v, std::max(0, r.viewRect.top - r.destRect.top));
    // With a view bottom of 100, destRect.top at 0 and a height of 130, a request for -50 is cut
    // to -30.
    if (v < 0) v = std::max(v, std::min(0, r.viewRect.bottom - (r.destRect.top + height)));
    TEScroll(static_cast<int16_t>(h), static_cast<int16_t>(v), te);
}

void TESelView(TEHandle te) {
    if (!te || !*te || !(*te)->autoView) return;
    const Point s = TEGetPoint((*te)->selStart, te);
    const Point e = (*te)->selEnd != (*te)->selStart ? TEGetPoint((*te)->selEnd, te) : s;
    const TERec& r = **te;
    int32_t dh = 0, dv = 0;
    if (e.v > r.viewRect.bottom) dv = r.viewRect.bottom - e.v;
    const int32_t height = LineHeight(te, LineOf(te, r.selStart));
    // Tested with dv already applied, so the start wins when the selection is taller than the
    // view. For a view of 0 to 100, lines of 12, s.v 12 and e.v 150, dv is first -50 and then 0.
    if (s.v + dv - height < r.viewRect.top) dv = height + r.viewRect.top - s.v;
    if (s.h < r.viewRect.left) {
        // One column inside the view's right edge, where the caret still shows.
        dh = r.viewRect.right - s.h - 1;
        // Stops the text's left edge from moving inside the view: with viewRect 0 to 200,
        // destRect.left -300 and s.h -290, 489 is cut to 300.
        if (r.destRect.left + dh > r.viewRect.left) dh = r.viewRect.left - r.destRect.left;
    } else if (s.h >= r.viewRect.right) {
        dh = r.viewRect.right - s.h - 1;
    }
    TEScroll(static_cast<int16_t>(Clamp(dh, -32767, 32767)), static_cast<int16_t>(Clamp(dv, -32767, 32767)), te);
}

// Draws through a temporary record whose destination and view are both the box. Text and alignment
// must be set before TEUpdate, which does the drawing; without a record the box is left untouched.
void TETextBox(const void* text, int32_t length, const Rect* box, int16_t just) {
    if (!box) return;
    TEHandle te = TENew(box, box);
    if (!te) return;
    TESetText(text, length, te);
    TESetAlignment(just, te);
    OrvoBeginDraw();
    EraseRect(box);
    TEUpdate(box, te);
    OrvoEndDraw();
    TEDispose(te);
}
