// Lines of a record: breaking by words, recalculation of the paragraphs an edit touches, and the
// mapping between offsets and points.
#include <algorithm>
#include <cstring>
#include <string>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/textedit/TextEditInternal.h"

namespace orvo_te {

TextScope::TextScope(TEHandle te) : savedPort_(thePort) {
    const TERec& r = **te;
    if (r.inPort) SetPort(r.inPort);
    if (!thePort) return;
    font_ = thePort->txFont;
    face_ = thePort->txFace;
    mode_ = thePort->txMode;
    size_ = thePort->txSize;
    fgColor_ = thePort->fgColor;
    fgIndex_ = thePort->fgIndex;
    if (IsStyled(te)) {
        // Each run sets its own font, size, face and colour.
        TextMode(r.txMode);
        return;
    }
    TextFont(r.txFont);
    TextFace(r.txFace);
    TextMode(r.txMode);
    TextSize(r.txSize);
}

TextScope::~TextScope() {
    if (thePort) {
        TextFont(font_);
        TextFace(face_);
        TextMode(mode_);
        TextSize(size_);
        thePort->fgColor = fgColor_;
        thePort->fgIndex = fgIndex_;
    }
    SetPort(savedPort_);
}

int16_t Width(TEHandle te, int32_t start, int32_t count) {
    if (count <= 0) return 0;
    int32_t width = 0;
    ForEachPiece(te, start, start + count, [&](int32_t from, int32_t to, const STElement* style) {
        if (style) UseStyle(*style);
        width += TextWidth(Text(te) + from, 0, static_cast<int16_t>(to - from));
    });
    return static_cast<int16_t>(Clamp(width, -32768, 32767));
}

int32_t ShownLines(TEHandle te) {
    const TERec& r = **te;
    if (r.nLines == 0) return 1;
    return r.nLines + (EndsWithCR(te) ? 1 : 0);
}

int32_t LineStart(TEHandle te, int32_t line) {
    const TERec& r = **te;
    return line < r.nLines ? r.lineStarts[line] : r.teLength;
}

int32_t LineEnd(TEHandle te, int32_t line) {
    const TERec& r = **te;
    return line < r.nLines ? r.lineStarts[line + 1] : r.teLength;
}

int32_t LineOf(TEHandle te, int32_t offset) {
    const TERec& r = **te;
    if (r.nLines == 0) return 0;
    if (offset >= r.teLength) return EndsWithCR(te) ? r.nLines : r.nLines - 1;
    const int16_t* first = r.lineStarts;
    const int16_t* last = r.lineStarts + r.nLines;
    const int16_t* after = std::upper_bound(first, last, static_cast<int16_t>(std::max<int32_t>(offset, 0)));
    return after == first ? 0 : static_cast<int32_t>(after - first - 1);
}

int32_t LineIndent(TEHandle te, int32_t line) {
    const TERec& r = **te;
    // Styled lines are drawn without justification.
    if ((r.just != teJustCenter && r.just != teJustRight) || IsStyled(te)) return 0;
    const int32_t start = LineStart(te, line);
    const int32_t slack = (r.destRect.right - r.destRect.left) - Width(te, start, LineEnd(te, line) - start);
    // A line wider than the box (its trailing blanks) starts at the left edge, not before it.
    if (slack <= 0) return 0;
    return r.just == teJustCenter ? slack / 2 : slack;
}

namespace {

int32_t PieceWidth(TEHandle te, int32_t start, int32_t count) { return Width(te, start, count); }

// The end of the line that starts at start.
int32_t NextLineEnd(TEHandle te, int32_t start, int32_t length, int32_t width) {
    const uint8_t* text = Text(te);
    int32_t segmentEnd = start;
    while (segmentEnd < length && text[segmentEnd] != kCR) segmentEnd++;
    if (segmentEnd < length) segmentEnd++;  // the CR stays on its line
    if (PieceWidth(te, start, segmentEnd - start) < width) return segmentEnd;
    int32_t i = start, sum = 0;
    while (i < segmentEnd) {
        const int32_t unit = i;
        while (i < segmentEnd && text[i] <= 32) i++;
        const int32_t word = i;
        while (i < segmentEnd && text[i] > 32) i++;
        if (word == i) return segmentEnd;  // only blanks are left: they stay on the line
        sum += PieceWidth(te, unit, i - unit);
        if (sum < width) continue;
        if (word > start) return word;
        // A word wider than the box: as many characters as stay under the width, at least one.
        int32_t w = 0;
        for (int32_t k = start; k < i; k++) {
            w += PieceWidth(te, k, 1);
            if (w >= width) return std::max(k, start + 1);
        }
        return i;
    }
    return segmentEnd;
}

}  // namespace

void BreakLines(TEHandle te, int32_t start, int32_t end, int32_t width, std::vector<int16_t>* starts) {
    for (int32_t s = start; s < end; s = NextLineEnd(te, s, end, width)) starts->push_back(static_cast<int16_t>(s));
}

bool Recalculate(TEHandle te, int32_t p, int32_t delta, int32_t inserted, Redraw* redraw) {
    const std::vector<int16_t> old((*te)->lineStarts, (*te)->lineStarts + (*te)->nLines + 1);
    const int32_t oldLines = (*te)->nLines;
    const int32_t length = (*te)->teLength;
    const int32_t width = (*te)->destRect.right - (*te)->destRect.left;
    const uint8_t* text = Text(te);

    // The first line of the paragraph holding p; text before p did not change.
    int32_t pLine = 0;
    while (pLine + 1 < oldLines && old[pLine + 1] <= p) pLine++;
    int32_t first = pLine;
    while (first > 0 && text[old[first] - 1] != kCR) first--;
    const int32_t paragraph = oldLines > 0 ? old[first] : 0;

    // New lines up to the end of a paragraph past the changed text, where the old lines go on.
    std::vector<int16_t> fresh;
    int32_t end = length;
    for (int32_t s = paragraph; s < length;) {
        fresh.push_back(static_cast<int16_t>(s));
        s = NextLineEnd(te, s, length, width);
        if (s < length && text[s - 1] == kCR && s > p + inserted) {
            end = s;
            break;
        }
    }
    int32_t resume = oldLines;
    if (end < length) {
        resume = -1;
        for (int32_t l = first; l <= oldLines; l++)
            if (old[l] == end - delta) resume = l;
        if (resume < 0) {  // the old lines do not fit the text: start again from the top
            fresh.clear();
            BreakLines(te, 0, length, width, &fresh);
            first = 0;
            end = length;
            resume = oldLines;
        }
    }
    const int32_t lines = oldLines - (resume - first) + static_cast<int32_t>(fresh.size());
    std::vector<int16_t> starts(old.begin(), old.begin() + first);
    starts.insert(starts.end(), fresh.begin(), fresh.end());
    for (int32_t l = resume; l < oldLines; l++) starts.push_back(static_cast<int16_t>(old[l] + delta));
    starts.push_back(static_cast<int16_t>(length));

    const Size size = RecordSize(std::max(lines, 1));
    if (size > GetHandleSize(reinterpret_cast<Handle>(te))) {
        SetHandleSize(reinterpret_cast<Handle>(te), size);
        if (MemError() != noErr) return false;
    }
    std::memcpy((*te)->lineStarts, starts.data(), starts.size() * sizeof(int16_t));
    (*te)->nLines = static_cast<int16_t>(lines);
    if (size < GetHandleSize(reinterpret_cast<Handle>(te))) SetHandleSize(reinterpret_cast<Handle>(te), size);
    UpdateLineHeights(te);

    if (redraw) {
        int32_t newPLine = 0;
        while (newPLine + 1 < lines && starts[newPLine + 1] <= p) newPLine++;
        const int32_t oldStart = oldLines > 0 ? old[pLine] : 0;
        const int32_t newStart = lines > 0 ? starts[newPLine] : 0;
        if (oldStart != newStart) redraw->from = paragraph;
        else redraw->from = (*te)->just != teJustLeft ? newStart : p;
        // A styled line whose height changed moves every line below it.
        redraw->to = (lines != oldLines || IsStyled(te)) ? length : end;
    }
    return true;
}

}  // namespace orvo_te

using namespace orvo_te;

void TECalText(TEHandle te) {
    if (!te || !*te) return;
    TextScope scope(te);
    if (Recalculate(te, 0, 0, (*te)->teLength, nullptr)) return;
    // Short of memory for the lines: the whole text as one line, which the record always holds.
    TERec& r = **te;
    r.nLines = r.teLength > 0 ? 1 : 0;
    r.lineStarts[0] = 0;
    r.lineStarts[r.nLines] = r.teLength;
}

int32_t TEGetHeight(int32_t endLine, int32_t startLine, TEHandle te) {
    if (!te || !*te) return 0;
    const TERec& r = **te;
    if (endLine < startLine) std::swap(endLine, startLine);
    endLine = Clamp(endLine, 0, r.nLines);
    startLine = Clamp(startLine, 0, r.nLines);
    if (endLine == r.nLines && endLine > 0 && !EndsWithCR(te)) endLine--;
    if (!IsStyled(te)) return r.lineHeight * (endLine - startLine + 1);
    int32_t height = 0;
    for (int32_t line = startLine; line <= endLine; line++) height += LineHeight(te, line);
    return height;
}

Point TEGetPoint(int16_t offset, TEHandle te) {
    Point pt = {0, 0};
    if (!te || !*te) return pt;
    TextScope scope(te);
    const int32_t o = Clamp(offset, 0, (*te)->teLength);
    const int32_t line = LineOf(te, o);
    const int32_t start = LineStart(te, line);
    const Rect& dest = (*te)->destRect;
    const int32_t h = std::min<int32_t>(Width(te, start, o - start) + LineIndent(te, line), dest.right - dest.left);
    pt.h = static_cast<int16_t>(Clamp(dest.left + h, -32768, 32767));
    pt.v = static_cast<int16_t>(Clamp(dest.top + TEGetHeight(line, 0, te), -32768, 32767));
    return pt;
}

int16_t TEGetOffset(Point pt, TEHandle te) {
    if (!te || !*te || (*te)->teLength == 0) return 0;
    TextScope scope(te);
    const TERec& r = **te;
    const int32_t length = r.teLength;
    const int32_t fromTop = pt.v - r.destRect.top;
    int32_t line = fromTop < 0 ? 0 : fromTop / std::max<int16_t>(r.lineHeight, 1);
    if (IsStyled(te) && fromTop >= 0) {
        // The line whose bottom is first below the point.
        int32_t bottom = 0;
        for (line = 0; line < r.nLines; line++) {
            bottom += LineHeight(te, line);
            if (bottom > fromTop) break;
        }
    }
    if (line >= r.nLines) return static_cast<int16_t>(length);
    const int32_t start = LineStart(te, line), end = LineEnd(te, line);
    const int32_t x = std::max<int32_t>(pt.h - r.destRect.left - LineIndent(te, line), 0);
    // The line's last position: before its final character, but the very end of the text.
    const int32_t last = (end == length && !EndsWithCR(te)) ? length : end - 1;
    if (x >= Width(te, start, end - start)) return static_cast<int16_t>(last);
    // The character under x: the last whose left edge is at or before it (widths only grow).
    int32_t lo = start, hi = end - 1;
    while (lo < hi) {
        const int32_t mid = (lo + hi + 1) / 2;
        if (Width(te, start, mid - start) <= x) lo = mid;
        else hi = mid - 1;
    }
    const int32_t left = Width(te, start, lo - start);
    const int32_t width = Width(te, start, lo + 1 - start) - left;
    const int32_t offset = (x - left > width / 2 + 1) ? lo + 1 : lo;
    return static_cast<int16_t>(std::min(offset, last));
}
