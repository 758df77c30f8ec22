/*
 * Measures and draws text in the current port with bitmap strikes. The port's font and size go
 * through PortStrike to Choose, which finds the strike in four cached slots or loads it from
 * 'FONT' resources; FontOf then joins that slot with the port's face and extra space for the glyph
 * builder. DrawText records its bytes in pieces, draws them glyph by glyph and leaves the port's
 * pen after the last one. The slots are shared state: a pointer into one holds until that slot is
 * refilled or emptied, which a resource file change or a memory shortage can cause once InitFonts
 * has installed its hooks.
 */
#include "toolbox/fonts/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"

namespace {

constexpr uint16_t kPicLongText = 0x28;
constexpr int16_t kNoFamily = -1;

// One cached strike: slot 0 holds family 0 at 12 points, slots 1 to 3 take the others in turn.
struct Descriptor {
    // family and size are what was asked for, resourceId and strikeSize what was found. A
    // substitute is therefore scaled by size / strikeSize, and the same request hits its slot
    // again without a new search.
    int16_t family = kNoFamily;
    int16_t size = 0;
    int16_t resourceId = 0;
    int16_t strikeSize = 0;
    OrvoFontStrike strike;
};
Descriptor gSlots[4];
// -1 when no slot is current, else the slot Choose tries first.
int gCurrent = -1;
int gNextRotating = 1;
OrvoWinFontHooks gWinHooks = {};
// DrawText calls running: the slot they draw from must outlive a memory shortage in the middle.
int gDrawing = 0;

void EmptySlots() {
    for (Descriptor& d : gSlots) d = Descriptor{};
    gCurrent = -1;
    gNextRotating = 1;
}

// The strikes depend on the open files, and the glyph images on the strikes.
void ForgetStrikes() {
    // The two go together: glyph images are keyed by family, size and character, not by strike, so
    // an image left behind would be drawn for whatever strike next answers to the same key.
    EmptySlots();
    OrvoResetGlyphCache();
}

// False without a port. Callers test the hook they need as well, so a layer that leaves one out
// falls back to the strike for that call.
bool WinFont() { return thePort && gWinHooks.isWinFont && gWinHooks.isWinFont(thePort->txFont); }

// Zero and negative sizes stay in the port as they were set and are read as 12 here.
int16_t PortSize() { return thePort && thePort->txSize > 0 ? thePort->txSize : 12; }

// The strike of resource id, parsed; false when it is missing, empty or damaged.
bool LoadStrike(int16_t id, OrvoFontStrike* out) {
    // Resource loading may have been switched off by the caller, and GetResource would then give a
    // handle without data. The caller's setting is put back before the first return.
    bool saved = OrvoGetResLoad();
    SetResLoad(true);
    Handle h = GetResource(kOrvoFontType, id);
    SetResLoad(saved);
    if (!h || !*h) return false;
    return OrvoParseStrike(reinterpret_cast<const uint8_t*>(*h), static_cast<size_t>(GetHandleSize(h)), out);
}

// The strike for family at size: the exact one, else the family's nearest (smaller sizes first),
// else 'FONT' 12.
const Descriptor* Choose(int16_t family, int16_t size) {
    // Text calls tend to repeat one font, so the last slot used is tried before the others. A hit
    // in either test leaves the rotation alone.
    if (gCurrent >= 0 && gSlots[gCurrent].family == family && gSlots[gCurrent].size == size) return &gSlots[gCurrent];
    for (int i = 0; i < 4; i++)
        if (gSlots[i].family == family && gSlots[i].size == size) {
            gCurrent = i;
            return &gSlots[i];
        }
    // A search that fails below leaves no slot current, but the strikes already cached stay.
    gCurrent = -1;
    OrvoFontStrike strike;
    int16_t chosen = 0;
    bool found = false;
    // Families beyond 255 would wrap the 16-bit id into another family's.
    const bool bitmapFamily = family >= 0 && family <= 255;
    if (bitmapFamily && size < 128) {
        // The size takes the low 7 bits of the id: family 3 at 9 points is 3 * 128 + 9 = 393. Size
        // 128 would carry into the next family, hence the test above.
        chosen = static_cast<int16_t>(family * 128 + size);
        found = LoadStrike(chosen, &strike);
    }
    if (!found) {
        int16_t best = 0, fallback = 0;
        int32_t bestDistance = INT32_MAX;
        bool familySeen = false, haveFallback = false;
        const int16_t n = CountResources(kOrvoFontType);
        OrvoFontStrike candidate;
        // Ids come in no assumed order, so the whole list is walked unless a distance of 0 turns
        // up. Resource 12 is parsed along the way until the family has a usable strike, to know
        // whether the fallback can be had.
        for (int16_t i = 1; i <= n && bestDistance != 0; i++) {
            int16_t id = 0;
            char name[256];
            OrvoGetIndResInfo(kOrvoFontType, i, &id, name);
            if (!familySeen && !haveFallback && id == 12 && LoadStrike(12, &candidate)) {
                haveFallback = true;
                fallback = 12;
            }
            // id >> 7 gives back the family and id & 0x7F the size. Size 0 is the family's own
            // resource, not a strike, and a negative id shifts to a negative family that matches
            // none.
            if (!bitmapFamily || (id >> 7) != family || (id & 0x7F) == 0) continue;
            // A damaged strike counts as missing.
            if (!LoadStrike(id, &candidate)) continue;
            familySeen = true;
            int32_t d = size - (id & 0x7F);
            // A larger strike costs 100 more than its gap. For size 10, a 9-point strike scores 1
            // and a 12-point one 102, so the smaller wins although both are near; it can lose only
            // when its gap is at least 100 wider than the larger one's.
            if (d < 0) d = 100 - d;
            if (d < bestDistance) {
                bestDistance = d;
                best = id;
            }
        }
        if (familySeen) chosen = best;
        else if (haveFallback) chosen = fallback;
        else return nullptr;
        // candidate holds the last strike tried, not the best one, so the chosen id is loaded
        // again.
        if (!LoadStrike(chosen, &strike)) return nullptr;
    }
    // Family 0 at 12 keeps slot 0 to itself and is not pushed out by other fonts. The rest go to
    // 1, 2, 3 and back to 1, so a fourth such font replaces the first.
    int slot = family == 0 && size == 12 ? 0 : gNextRotating;
    if (slot != 0) gNextRotating = gNextRotating == 3 ? 1 : gNextRotating + 1;
    Descriptor& d = gSlots[slot];
    d.family = family;
    d.size = size;
    d.resourceId = chosen;
    // Taken from the id found: family 3 at 10 points served by 393 gives size 10 and strikeSize 9.
    d.strikeSize = static_cast<int16_t>(chosen & 0x7F);
    if (d.strikeSize == 0) d.strikeSize = size;
    // Whatever pointed at this slot's former strike now sees the new one, so a caller must finish
    // with one strike before choosing another.
    d.strike = std::move(strike);
    gCurrent = slot;
    return &d;
}

const Descriptor* PortStrike() {
    if (!thePort) return nullptr;
    return Choose(thePort->txFont, PortSize());
}

// Needs a current port, which a strike from PortStrike implies. The result points into the slot
// and at the caller's fraction, so it must not outlive either. A null fraction drops the
// fractional part of the extra space.
OrvoGlyphFont FontOf(const Descriptor& d, uint32_t* fraction) {
    OrvoGlyphFont f;
    f.strike = &d.strike;
    f.family = d.family;
    f.size = d.size;
    f.strikeSize = d.strikeSize;
    f.face = thePort->txFace;
    f.spExtra = thePort->spExtra;
    f.spaceFraction = fraction;
    return f;
}

// Coordinates stop at the ends of the 16-bit range instead of wrapping: 32760 + 20 gives 32767,
// not a pen at the far left.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// count must be 1 to 255: it is stored in one byte, and the buffer has room for 255 characters
// after the pen and the count.
void RecordLongText(const uint8_t* bytes, int32_t count) {
    uint8_t operands[4 + 1 + 255];
    const Point pen = thePort->pnLoc;
    // Low byte first, v before h: a v of 300 (0x012C) is stored as 0x2C, 0x01.
    operands[0] = static_cast<uint8_t>(pen.v & 0xFF);
    operands[1] = static_cast<uint8_t>((pen.v >> 8) & 0xFF);
    operands[2] = static_cast<uint8_t>(pen.h & 0xFF);
    operands[3] = static_cast<uint8_t>((pen.h >> 8) & 0xFF);
    operands[4] = static_cast<uint8_t>(count);
    std::memcpy(operands + 5, bytes, static_cast<size_t>(count));
    OrvoRecordOpcode(kPicLongText, operands, static_cast<size_t>(5 + count));
}

void DrawGlyphs(const Descriptor& d, const uint8_t* bytes, int32_t count, int32_t leftMargin, uint32_t* fraction) {
    // The caller has recorded these bytes as text already; without the pause their pixels would go
    // into the picture too.
    OrvoRecordingPause pause;
    GrafPtr port = thePort;
    // The sum is scaled once, which rounds once. Ascent 12, descent 3 and leading 1 of a 12-point
    // strike drawn at 18 give (18 * 16 + 6) / 12 = 24.
    const int32_t lineStep = OrvoScaleToSize(d.strike.ascent + d.strike.descent + d.strike.leading, d.size, d.strikeSize);
    for (int32_t i = 0; i < count; i++) {
        const uint8_t ch = bytes[i];
        Point& pen = port->pnLoc;
        if (ch == '\r') {
            pen = {Clamp16(int64_t{pen.v} + lineStep), static_cast<int16_t>(leftMargin)};
            *fraction = 0;
            continue;
        }
        if (ch == '\n') {
            pen.v = Clamp16(int64_t{pen.v} + lineStep);
            continue;
        }
        OrvoGlyphFont font = FontOf(d, fraction);
        int32_t advance;
        // A hidden pen still moves, so the advance is taken without building an image.
        if (port->pnVis < 0) {
            advance = OrvoGetGlyphMetrics(font, ch).advance;
        } else {
            OrvoGlyphImage image;
            OrvoBuildGlyphImage(font, ch, &pen, &image);
            // A space or a glyph outside the clip has no pixels, yet its advance is set and the
            // pen moves on.
            if (image.pixels)
                OrvoDrawPixelBuffer(image.pixels, Clamp16(image.width), Clamp16(image.height), kOrvoGlyphClear,
                                    Clamp16(int64_t{pen.h} + image.hOffset), Clamp16(int64_t{pen.v} + image.vOffset));
            advance = image.advance;
        }
        pen.h = Clamp16(int64_t{pen.h} + advance);
    }
    // Done once per piece, so the glyphs of one piece can share the buffer.
    OrvoTrimGlyphScratch();
}

}  // namespace

// ---- Port settings ---------------------------------------------------------------------------

void TextFont(int16_t font) {
    if (!thePort) return;
    // Mapped before it is stored and recorded, so the port and the picture both get 3.
    if (font == 1) font = 3;
    thePort->txFont = font;
    OrvoRecordWord(kPicTxFont, font);
}

void TextFace(int16_t face) {
    if (!thePort) return;
    thePort->txFace = static_cast<uint8_t>(face);
    uint8_t b = static_cast<uint8_t>(face);
    OrvoRecordOpcode(kPicTxFace, &b, 1);
}

void TextMode(int16_t mode) {
    if (!thePort) return;
    thePort->txMode = mode;
    OrvoRecordWord(kPicTxMode, mode);
}

void TextSize(int16_t size) {
    if (!thePort) return;
    // Stored as given, even 0 or less; PortSize interprets it when a strike is chosen.
    thePort->txSize = size;
    OrvoRecordWord(kPicTxSize, size);
}

void SpaceExtra(Fixed extra) {
    if (!thePort) return;
    thePort->spExtra = extra;
    OrvoRecordLong(kPicSpExtra, extra);
}

void OrvoGetTextState(TextState* state) {
    *state = TextState{};
    if (thePort) {
        state->txFont = thePort->txFont;
        state->txSize = thePort->txSize;
        state->txFace = thePort->txFace;
        state->txMode = thePort->txMode;
        state->spExtra = thePort->spExtra;
        state->picSave = thePort->picSave;
        // With no picture handle the port stops recording. The handle now lives in state alone, so
        // the matching OrvoSetTextState must run or the picture is lost to the port.
        thePort->picSave = nullptr;
        return;
    }
    state->txFont = -1;
    state->txSize = -1;
    // OpenPort makes the new port current, so text calls work until OrvoSetTextState disposes of
    // it. If memory is short, temporaryPort stays null and there is still no port.
    auto port = reinterpret_cast<GrafPtr>(NewPtrClear(sizeof(GrafPort)));
    if (port) OpenPort(port);
    state->temporaryPort = port;
}

void OrvoSetTextState(const TextState* state) {
    // A temporary port had no earlier settings to restore; it is simply closed and freed.
    if (state->temporaryPort) {
        ClosePort(state->temporaryPort);
        DisposePtr(reinterpret_cast<Ptr>(state->temporaryPort));
        return;
    }
    if (!thePort) return;
    TextFont(state->txFont);
    TextSize(state->txSize);
    TextFace(state->txFace);
    TextMode(state->txMode);
    SpaceExtra(state->spExtra);
    // Last, because the setters above record themselves: with the picture back earlier, restoring
    // the settings would add opcodes to it.
    thePort->picSave = state->picSave;
}

// ---- Strikes -------------------------------------------------------------------------------------

void InitFonts() {
    ForgetStrikes();
    OrvoSetFontPurgeHook(OrvoReleaseFonts);
    // Read, changed and written back, so hooks set by others survive.
    OrvoResourceHooks hooks = OrvoGetResourceHooks();
    hooks.invalidateFontCache = ForgetStrikes;
    OrvoSetResourceHooks(hooks);
}

// Glyph images stay, unlike in ForgetStrikes, because the open files have not changed.
void OrvoReleaseFonts() {
    OrvoReleaseResourcesOfType(kOrvoFontType);
    // The slots hold parsed copies, not the resources: while a drawing uses one they stay.
    if (gDrawing == 0) EmptySlots();
}

const OrvoFontStrike* OrvoCurrentStrike(int16_t* strikeSize) {
    const Descriptor* d = PortStrike();
    if (strikeSize) *strikeSize = d ? d->strikeSize : 0;
    return d ? &d->strike : nullptr;
}

void OrvoSetWinFontHooks(const OrvoWinFontHooks& hooks) { gWinHooks = hooks; }

// ---- Metrics -------------------------------------------------------------------------------------

int16_t CharWidth(int16_t ch) {
    // The hook gets the full 16-bit ch, the strike path its low byte.
    if (WinFont() && gWinHooks.charWidth) return gWinHooks.charWidth(ch);
    const Descriptor* d = PortStrike();
    if (!d) return 1;
    // One space alone carries no fraction.
    OrvoGlyphFont font = FontOf(*d, nullptr);
    return Clamp16(OrvoGetGlyphMetrics(font, static_cast<uint8_t>(ch)).advance);
}

int16_t TextWidth(const void* text, int16_t offset, int16_t count) {
    if (count == 0) return 0;
    if (count < 0) {
        OrvoShowSystemError("TextWidth: taille ill\x8egale !");
        return 0;
    }
    if (!text) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(text) + offset;
    if (WinFont() && gWinHooks.textWidth) return gWinHooks.textWidth(bytes, count);
    const Descriptor* d = PortStrike();
    if (!d) return 1;
    // Fractions of extra space add up across a line: with spExtra 0x8000 (half a pixel) the first
    // space adds nothing and the second adds 1.
    uint32_t fraction = 0;
    OrvoGlyphFont font = FontOf(*d, &fraction);
    // Line by line (no recursion, however many lines): the widest counts.
    int64_t widest = 0, width = 0;
    for (int32_t i = 0; i < count; i++) {
        const uint8_t ch = bytes[i];
        if (ch == '\r') {
            widest = std::max(widest, width);
            width = 0;
            fraction = 0;
        } else if (ch != '\n') {
            width += OrvoGetGlyphMetrics(font, ch).advance;
        }
    }
    // The last line has no return after it to enter it in widest, so it is compared here.
    return Clamp16(std::max(widest, width));
}

int16_t StringWidth(const char* text) {
    if (!text) return 0;
    // A string longer than 32767 bytes is measured over its first 32767.
    return TextWidth(text, 0, Clamp16(static_cast<int64_t>(std::strlen(text))));
}

void GetFontInfo(FontInfo* info) {
    if (!info) return;
    if (WinFont() && gWinHooks.fontInfo) {
        gWinHooks.fontInfo(info);
        return;
    }
    const Descriptor* d = PortStrike();
    if (!d) {
        OrvoShowSystemError("GetFontInfo: erreur de fonte.");
        return;
    }
    const OrvoFontStrike& s = d->strike;
    const uint8_t face = thePort->txFace;
    const int32_t extra = OrvoFaceExtra(face);
    if (d->size == d->strikeSize) {
        *info = {s.ascent, s.descent, Clamp16(s.widMax + extra), s.leading};
    } else {
        const double e = static_cast<double>(d->size) / d->strikeSize;
        auto scale = [&](double v) { return Clamp16(static_cast<int64_t>(std::floor(v * e + 0.5))); };
        info->ascent = scale(s.ascent);
        info->descent = scale(s.descent);
        // The style's extra columns are added after scaling, since styling is applied to the
        // scaled glyph: widMax 10 from 12 to 18 points in bold is 15 + 1 = 16.
        info->widMax = Clamp16(static_cast<int64_t>(std::floor(extra + e * s.widMax + 0.5)));
        info->leading = scale(s.leading);
    }
    if (face & kOrvoShadow) info->descent = Clamp16(info->descent + 2);
    if (face & kOrvoOutline) info->descent = Clamp16(info->descent + 1);
}

int16_t OrvoItalicInkShift() {
    if (!thePort || !(thePort->txFace & kOrvoItalic) || WinFont()) return 0;
    const Descriptor* d = PortStrike();
    if (!d) return 0;
    // Every glyph of a strike has the same v offset and height, as the glyph builder sizes them.
    const OrvoGlyphMetrics m = OrvoGetGlyphMetrics(FontOf(*d, nullptr), ' ');
    int64_t h = m.height;
    // The builder makes a scaled image one row taller than the quotient; the same height is needed
    // here for the same column count.
    if (d->size != d->strikeSize) h = int64_t{d->size} * m.height / d->strikeSize + 1;
    return Clamp16(OrvoItalicColumns(m.vOffset, static_cast<int32_t>(h)));
}

// ---- Drawing -------------------------------------------------------------------------------------

void DrawText(const void* text, int16_t offset, int16_t count) {
    if (count <= 0 || !text || !thePort) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(text) + offset;
    if (WinFont() && gWinHooks.drawText) {
        for (int32_t at = 0; at < count && OrvoIsRecording(); at += 255)
            RecordLongText(bytes + at, std::min<int32_t>(255, count - at));
        OrvoRecordingPause pause;
        gWinHooks.drawText(bytes, count);
        return;
    }
    const Descriptor* found = PortStrike();
    if (!found) return;
    // Nothing below chooses another strike, so the slot stays as it is for the call.
    const Descriptor& d = *found;
    OrvoBeginDraw();
    PenState saved;
    GetPenState(&saved);
    // Taken once for the call: a carriage return in a later piece goes back to where the call
    // began, not to where that piece did.
    const int32_t leftMargin = thePort->pnLoc.h;
    OrvoSetVerbPen(OrvoVerb::Text);
    uint32_t fraction = 0;
    gDrawing++;
    // 600 bytes go as 255, 255 and 90. A piece is recorded before it is drawn because drawing
    // moves the pen that the record holds; the fraction runs on from piece to piece.
    for (int32_t at = 0; at < count; at += 255) {
        const int32_t n = std::min<int32_t>(255, count - at);
        if (OrvoIsRecording()) RecordLongText(bytes + at, n);
        DrawGlyphs(d, bytes + at, n, leftMargin, &fraction);
    }
    gDrawing--;
    // The pen's pattern and mode go back to the caller's, but its position must stay where the
    // text ended.
    saved.pnLoc = thePort->pnLoc;
    OrvoRestorePenState(&saved);
    OrvoEndDraw();
}

void DrawChar(int16_t ch) {
    uint8_t b = static_cast<uint8_t>(ch);
    DrawText(&b, 0, 1);
}

void DrawString(const char* text) {
    if (!text) return;
    OrvoBeginDraw();
    DrawText(text, 0, Clamp16(static_cast<int64_t>(std::strlen(text))));
    OrvoEndDraw();
}

const uint8_t* OrvoRenderGlyph(int16_t ch, int16_t family, int16_t size, int16_t face, int16_t* width,
                               int16_t* height, int16_t* hOffset, int16_t* vOffset, int16_t* advance) {
    if (!thePort) return nullptr;
    const int16_t font = thePort->txFont, oldSize = thePort->txSize;
    const uint8_t oldFace = thePort->txFace;
    // The fields are set directly, not through TextFont and the others, so nothing is recorded.
    // They are put back before returning, whether or not a strike was found.
    thePort->txFont = family == 1 ? 3 : family;
    thePort->txSize = size;
    thePort->txFace = static_cast<uint8_t>(face);
    const Descriptor* d = PortStrike();
    OrvoGlyphImage image;
    // With no pen the clip is not consulted, so a glyph outside the port's visible area is still
    // built. Ink takes the port's colours.
    if (d) OrvoBuildGlyphImage(FontOf(*d, nullptr), static_cast<uint8_t>(ch), nullptr, &image);
    thePort->txFont = font;
    thePort->txSize = oldSize;
    thePort->txFace = oldFace;
    if (width) *width = Clamp16(image.width);
    if (height) *height = Clamp16(image.height);
    if (hOffset) *hOffset = Clamp16(image.hOffset);
    if (vOffset) *vOffset = Clamp16(image.vOffset);
    if (advance) *advance = Clamp16(image.advance);
    return image.pixels;
}

void OrvoDrawPixelBuffer(const uint8_t* buffer, int16_t width, int16_t height, uint8_t transparent, int16_t h,
                         int16_t v) {
    OrvoDrawPixelRows(buffer, width, width, height, transparent, h, v);
}

void OrvoDrawPixelRows(const uint8_t* buffer, int32_t rowBytes, int16_t width, int16_t height, uint8_t transparent,
                       int16_t h, int16_t v) {
    if (!thePort || !buffer || width <= 0 || height <= 0 || rowBytes < width) return;
    // From port to device coordinates, which both branches below expect.
    const int32_t x = h - thePort->portBits.bounds.left, y = v - thePort->portBits.bounds.top;
    OrvoBeginDraw();
    if (OrvoPrimitives().fillRect == OrvoPrimFillRect) {
        OrvoCopyPixelBuffer(x, y, x + width, y + height, buffer, rowBytes, transparent);
    } else {
        // The pen fill is someone else's (a region being recorded): runs of equal bytes through it.
        const int32_t saved = thePort->fgIndex;
        for (int32_t row = 0; row < height; row++) {
            const uint8_t* p = buffer + static_cast<ptrdiff_t>(row) * rowBytes;
            for (int32_t i = 0; i < width;) {
                int32_t j = i;
                while (j < width && p[j] == p[i]) j++;
                if (p[i] != transparent) {
                    // The fill takes its colour from the port, so the run's byte is lent to
                    // fgIndex. With 10 transparent, bytes 10 10 5 5 5 make one fill from x + 2 to
                    // x + 4, both ends included.
                    thePort->fgIndex = p[i];
                    OrvoFillDeviceRect(x + i, y + row, x + j - 1, y + row);
                }
                i = j;
            }
        }
        thePort->fgIndex = saved;
    }
    OrvoEndDraw();
}
