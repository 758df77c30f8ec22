// A record's life and its text: creation, the text set, inserted and deleted, the scrap, and the
// one-off boxes.
#include <algorithm>
#include <cstring>
#include <string>

#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/textedit/TextEditInternal.h"
#include "toolbox/time/Time.h"

int16_t OrvoTEInsertMode = 1;

namespace orvo_te {

bool Replace(TEHandle te, int32_t start, int32_t end, const void* text, int32_t count,
             const std::vector<ScrpSTElement>* styles) {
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
    // Runs first: the new lines are measured in them. Handles only grow until the end, so the old
    // styles can always be put back.
    StyleModel before;
    const bool styled = LoadStyles(te, &before);
    if (styled) {
        StyleModel m = before;
        if (end > start) ShiftRuns(&m, start, -(end - start), length - (end - start));
        if (count > 0) {
            ShiftRuns(&m, start, count, newLength);
            ApplyScrap(te, &m, start, start + count, newLength, styles ? *styles : TypingElements(te));
        }
        if (!StoreStyles(te, m, newLength)) return false;
    }
    auto restoreStyles = [&] {
        if (styled) StoreStyles(te, before, length);
    };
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
    if (!splice(inserted, end - start, newLength)) {
        restoreStyles();
        return false;
    }
    TextScope scope(te);
    if (!Recalculate(te, start, newLength - length, count, &redraw)) {
        splice(removed, count, length);  // the handle has not shrunk, so this needs no memory
        restoreStyles();
        UpdateLineHeights(te);
        return false;
    }
    if (newLength < GetHandleSize(h)) SetHandleSize(h, newLength);
    redraw.newHeight = TEGetHeight((*te)->nLines, 0, te);
    DrawLines(te, redraw);
    return true;
}

void InsertAtSelection(TEHandle te, const void* text, int32_t length, const std::vector<ScrpSTElement>* styles) {
    if (!text || length <= 0) return;
    OrvoBeginDraw();
    HideSelection(te);
    const int32_t at = (*te)->selStart;
    if (Replace(te, at, at, text, length, styles)) {
        (*te)->selStart = static_cast<int16_t>((*te)->selStart + length);
        (*te)->selEnd = static_cast<int16_t>((*te)->selEnd + length);
    } else {
        Beep();
    }
    UpdateSelPoint(te);
    OrvoTEStyleAtCaret(te);
    ShowSelection(te);
    OrvoEndDraw();
}

namespace {

// The 'styl' scrap: a count, then 20 bytes an element, little-endian as the scrap has always held it.
constexpr size_t kStylElement = 20;

std::vector<uint8_t> EncodeStyl(StScrpHandle scrap) {
    OrvoWriter w;
    const int16_t count = scrap && *scrap ? (*scrap)->scrpNStyles : 0;
    w.u16le(static_cast<uint16_t>(count));
    for (int16_t i = 0; i < count; i++) {
        const ScrpSTElement& e = (*scrap)->scrpStyleTab[i];
        w.u32le(static_cast<uint32_t>(e.scrpStartChar));
        w.u16le(static_cast<uint16_t>(e.scrpHeight));
        w.u16le(static_cast<uint16_t>(e.scrpAscent));
        w.u16le(static_cast<uint16_t>(e.scrpFont));
        w.u8(e.scrpFace);
        w.u8(0);
        w.u16le(static_cast<uint16_t>(e.scrpSize));
        w.u16le(e.scrpColor.red);
        w.u16le(e.scrpColor.green);
        w.u16le(e.scrpColor.blue);
    }
    return w.bytes();
}

// false for damaged data: a count the bytes do not hold, starts that go back or lie outside the
// text, sizes no strike can have.
bool DecodeStyl(const uint8_t* data, size_t size, int32_t textLength, std::vector<ScrpSTElement>* out) {
    OrvoReader r(data, size);
    const int32_t count = r.s16le();
    if (!r.ok() || count < 1 || static_cast<size_t>(count) > (size - 2) / kStylElement) return false;
    for (int32_t i = 0; i < count; i++) {
        ScrpSTElement e = {};
        e.scrpStartChar = r.s32le();
        e.scrpHeight = r.s16le();
        e.scrpAscent = r.s16le();
        e.scrpFont = r.s16le();
        e.scrpFace = r.u8();
        r.u8();
        e.scrpSize = r.s16le();
        e.scrpColor.red = r.u16le();
        e.scrpColor.green = r.u16le();
        e.scrpColor.blue = r.u16le();
        if (!r.ok() || e.scrpStartChar < 0 || e.scrpStartChar >= std::max(textLength, 1)) return false;
        if (!out->empty() && e.scrpStartChar < out->back().scrpStartChar) return false;
        if (e.scrpSize < 0 || e.scrpSize > 127) return false;
        out->push_back(e);
    }
    return true;
}

// The scrap's entry of the type, or false when there is none or it cannot be had.
bool ScrapEntry(ResType type, Handle* data, int32_t* length) {
    int32_t offset = 0;
    *length = GetScrap(nullptr, type, &offset);
    if (*length <= 0) return false;
    *data = NewHandle(0);
    if (*data && GetScrap(*data, type, &offset) == *length) return true;
    if (*data) DisposeHandle(*data);
    *data = nullptr;
    return false;
}

}  // namespace

void PasteScrap(TEHandle te, bool withStyles) {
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
    Handle text = nullptr;
    int32_t got = 0;
    if (!ScrapEntry(FourCC("TEXT"), &text, &got) || got != length) {
        if (text) DisposeHandle(text);
        Beep();
        return;
    }
    // Styles the text cannot carry are left out: the text goes in in the typing style.
    std::vector<ScrpSTElement> styles;
    Handle styl = nullptr;
    int32_t stylLength = 0;
    bool styledPaste = false;
    if (withStyles && IsStyled(te) && ScrapEntry(FourCC("styl"), &styl, &stylLength)) {
        styledPaste = DecodeStyl(reinterpret_cast<const uint8_t*>(*styl), static_cast<size_t>(stylLength), length, &styles);
        DisposeHandle(styl);
    }
    OrvoBeginDraw();
    TEDelete(te);
    InsertAtSelection(te, *text, length, styledPaste ? &styles : nullptr);
    TESelView(te);
    OrvoEndDraw();
    DisposeHandle(text);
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
    OrvoTEDisposeStyles(te);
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
    if (IsStyled(te)) InitStyles(te);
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

void TEInsert(const void* text, int32_t length, TEHandle te) { TEStylInsert(text, length, nullptr, te); }

void TEDelete(TEHandle te) {
    if (!te || !*te || (*te)->selStart == (*te)->selEnd) return;
    OrvoBeginDraw();
    HideSelection(te);
    if (Replace(te, (*te)->selStart, (*te)->selEnd, nullptr, 0)) (*te)->selEnd = (*te)->selStart;
    else Beep();
    UpdateSelPoint(te);
    OrvoTEStyleAtCaret(te);
    ShowSelection(te);
    TESelView(te);
    OrvoEndDraw();
}

void TECopy(TEHandle te) {
    if (!te || !*te) return;
    ZeroScrap();
    if ((*te)->selEnd <= (*te)->selStart) return;
    if (StScrpHandle styles = GetStylScrap(te)) {
        const std::vector<uint8_t> bytes = EncodeStyl(styles);
        DisposeHandle(reinterpret_cast<Handle>(styles));
        PutScrap(static_cast<int32_t>(bytes.size()), FourCC("styl"), bytes.data());
    }
    const TERec& r = **te;
    PutScrap(r.selEnd - r.selStart, FourCC("TEXT"), Text(te) + r.selStart);
}

void TECut(TEHandle te) {
    TECopy(te);
    TEDelete(te);
}

void TEPaste(TEHandle te) {
    if (te && *te) PasteScrap(te, false);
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
