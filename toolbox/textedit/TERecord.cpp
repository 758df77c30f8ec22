// A record's life and its text: creation, the text set, inserted and deleted, the scrap, and the
// one-off boxes.
#include <algorithm>
#include <cstring>
#include <string>

#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/textedit/TextEditInternal.h"
#include "toolbox/time/Time.h"

int16_t OrvoTEInsertMode = 1;

namespace orvo_te {

bool Replace(TEHandle te, int32_t start, int32_t end, const void* text, int32_t count) {
    const int32_t length = (*te)->teLength;
    start = Clamp(start, 0, length);
    end = Clamp(end, 0, length);
    if (end < start) std::swap(start, end);
    if (!text || count < 0) count = 0;
    if (start == end && count == 0) return true;
    const int32_t newLength = length - (end - start) + count;
    if (newLength > kTEMaxLength) return false;
    // Copies first: the new text may come from the record's own characters.
    const std::string inserted(static_cast<const char*>(text), static_cast<const char*>(text) + count);
    const std::string removed(reinterpret_cast<const char*>(Text(te)) + start,
                              reinterpret_cast<const char*>(Text(te)) + end);
    Redraw redraw;
    redraw.oldHeight = TEGetHeight((*te)->nLines, 0, te);
    Handle h = (*te)->hText;
    auto splice = [&](const std::string& put, int32_t take, int32_t total) {
        if (total > GetHandleSize(h)) {
            SetHandleSize(h, total);
            if (MemError() != noErr) return false;
        }
        const int32_t tail = (*te)->teLength - (start + take);
        std::memmove(*h + start + static_cast<int32_t>(put.size()), *h + start + take, static_cast<size_t>(tail));
        put.copy(*h + start, put.size());
        (*te)->teLength = static_cast<int16_t>(total);
        return true;
    };
    if (!splice(inserted, end - start, newLength)) return false;
    TextScope scope(te);
    if (!Recalculate(te, start, newLength - length, count, &redraw)) {
        splice(removed, count, length);  // the handle has not shrunk, so this needs no memory
        return false;
    }
    if (newLength < GetHandleSize(h)) SetHandleSize(h, newLength);
    redraw.newHeight = TEGetHeight((*te)->nLines, 0, te);
    DrawLines(te, redraw);
    return true;
}

}  // namespace orvo_te

using namespace orvo_te;

void TEInit() {}

TEHandle TENew(const Rect* destRect, const Rect* viewRect) {
    if (!destRect || !viewRect || !thePort) return nullptr;
    // Room for one line always, so that the whole text can be one line when memory runs short.
    TEHandle te = reinterpret_cast<TEHandle>(NewHandleClear(RecordSize(1)));
    if (!te) return nullptr;
    Handle text = NewHandle(0);
    if (!text) {
        DisposeHandle(reinterpret_cast<Handle>(te));
        return nullptr;
    }
    FontInfo info = {0, 0, 0, 0};
    GetFontInfo(&info);
    TERec& r = **te;
    r.destRect = *destRect;
    r.viewRect = *viewRect;
    r.inPort = thePort;
    r.txFont = thePort->txFont;
    r.txFace = thePort->txFace;
    r.txMode = thePort->txMode;
    r.txSize = thePort->txSize;
    r.fontAscent = info.ascent;
    // Never 0: offsets are found by dividing by it.
    r.lineHeight = static_cast<int16_t>(std::max(1, info.ascent + info.descent + info.leading));
    r.wordBreak = OrvoTEStdWordBreak;
    r.clikLoop = OrvoTEStdClikLoop;
    r.just = teJustLeft;
    r.hText = text;
    // So that the first click of a run is never taken for the second of a double click.
    r.clickTime = TickCount() - static_cast<int32_t>(GetDblTime()) - 1;
    return te;
}

void TEDispose(TEHandle te) {
    if (!te) return;
    if (*te) DisposeHandle((*te)->hText);
    DisposeHandle(reinterpret_cast<Handle>(te));
}

void TESetText(const void* text, int32_t length, TEHandle te) {
    if (!te || !*te) return;
    length = text ? Clamp(length, 0, kTEMaxLength) : 0;
    // A copy first: the text may be the record's own.
    const std::string copy(static_cast<const char*>(text), static_cast<const char*>(text) + length);
    HideSelection(te);
    Handle h = (*te)->hText;
    SetHandleSize(h, length);
    if (MemError() != noErr) {
        SetHandleSize(h, 0);
        length = 0;
    }
    copy.copy(*h, static_cast<size_t>(length));
    TERec& r = **te;
    r.teLength = static_cast<int16_t>(length);
    r.selStart = r.selEnd = static_cast<int16_t>(length);
    r.caretState = 0;
    r.caretTime = 0;
    TextScope scope(te);
    if (!Recalculate(te, 0, 0, length, nullptr)) {
        // No room for the lines: an empty record, as when the text itself did not fit.
        SetHandleSize(h, 0);
        (*te)->teLength = (*te)->selStart = (*te)->selEnd = 0;
        TECalText(te);
    }
    UpdateSelPoint(te);
}

Handle TEGetText(TEHandle te) { return te && *te ? (*te)->hText : nullptr; }

void TESetAlignment(int16_t just, TEHandle te) {
    if (te && *te) (*te)->just = just;
}

void TEAutoView(Boolean on, TEHandle te) {
    if (te && *te) (*te)->autoView = on ? 1 : 0;
}

void TEInsert(const void* text, int32_t length, TEHandle te) {
    if (!te || !*te || !text || length <= 0) return;
    OrvoBeginDraw();
    HideSelection(te);
    const int32_t at = (*te)->selStart;
    if (Replace(te, at, at, text, length)) {
        (*te)->selStart = static_cast<int16_t>((*te)->selStart + length);
        (*te)->selEnd = static_cast<int16_t>((*te)->selEnd + length);
    } else {
        Beep();
    }
    UpdateSelPoint(te);
    ShowSelection(te);
    OrvoEndDraw();
}

void TEDelete(TEHandle te) {
    if (!te || !*te || (*te)->selStart == (*te)->selEnd) return;
    OrvoBeginDraw();
    HideSelection(te);
    if (Replace(te, (*te)->selStart, (*te)->selEnd, nullptr, 0)) (*te)->selEnd = (*te)->selStart;
    else Beep();
    UpdateSelPoint(te);
    ShowSelection(te);
    TESelView(te);
    OrvoEndDraw();
}

void TECopy(TEHandle te) {
    if (!te || !*te) return;
    ZeroScrap();
    const TERec& r = **te;
    if (r.selEnd > r.selStart) PutScrap(r.selEnd - r.selStart, FourCC("TEXT"), Text(te) + r.selStart);
}

void TECut(TEHandle te) {
    TECopy(te);
    TEDelete(te);
}

void TEPaste(TEHandle te) {
    if (!te || !*te) return;
    int32_t offset = 0;
    const int32_t length = GetScrap(nullptr, FourCC("TEXT"), &offset);
    // Nothing to paste leaves the selection; text that would not fit is refused whole, before the
    // selection goes.
    if (length <= 0) return;
    const TERec& r = **te;
    if (r.teLength - (r.selEnd - r.selStart) + length > kTEMaxLength) {
        Beep();
        return;
    }
    Handle text = NewHandle(0);
    if (!text || GetScrap(text, FourCC("TEXT"), &offset) != length) {
        if (text) DisposeHandle(text);
        Beep();
        return;
    }
    OrvoBeginDraw();
    TEDelete(te);
    TEInsert(*text, length, te);
    TESelView(te);
    OrvoEndDraw();
    DisposeHandle(text);
}

void OrvoMeasureTextBox(const void* text, int32_t length, int16_t width, int16_t* height, int16_t* widest) {
    if (height) *height = 0;
    if (widest) *widest = 0;
    const Rect box = {0, 0, 32000, width};
    TEHandle te = TENew(&box, &box);
    if (!te) return;
    TESetText(text, length, te);
    {
        TextScope scope(te);
        int32_t most = 0;
        for (int32_t line = 0; line < (*te)->nLines; line++) {
            const int32_t start = LineStart(te, line);
            most = std::max<int32_t>(most, Width(te, start, LineEnd(te, line) - start));
        }
        if (height) *height = static_cast<int16_t>(Clamp(TEGetHeight((*te)->nLines, 0, te), 0, 32767));
        if (widest) *widest = static_cast<int16_t>(most);
    }
    TEDispose(te);
}
