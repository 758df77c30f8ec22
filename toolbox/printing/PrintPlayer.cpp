// Page recordings played on the printer device: each opcode becomes outlines, solid fills, text and
// images at the printer's resolution, the page's frame stretched over the printable area.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/print/PrintDevice.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"

namespace {

using host::print::DeviceColour;
using host::print::DevicePoint;
using host::print::DeviceRect;

// Just inside the 16-bit range, because pen sizes and pen positions are narrowed to int16_t. MapH
// and MapV subtract the origin after clamping, so a mapped position can still exceed this limit;
// Text clamps again before it narrows.
constexpr int32_t kCoordinateLimit = 32700;
// The Windows face that stands for a bitmap font without a print mode of its own.
constexpr int16_t kSubstituteFont = static_cast<int16_t>(0xE200);

// Rounds towards minus infinity where plain division rounds towards zero: -7 over 10 gives -1, not
// 0. A zero divisor gives 0.
int32_t FloorDiv(int32_t a, int32_t b) { return b ? (a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0)) : 0; }
// The product is taken in 64 bits so it cannot overflow before the division. The quotient
// truncates towards zero, and a zero divisor gives 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) { return c ? static_cast<int32_t>(int64_t{a} * b / c) : 0; }

// Plays one recording on one device. ReadHeader must succeed before anything is mapped, since it
// sets the frame size that each mapping divides by; Play then reads opcodes in order until the end
// opcode or the first failure. Attributes live in port_, which CvtPictureEnGDI makes the current
// port so that the colour and text calls act on it. Operands arrive in frame coordinates, and pen_
// is already in device units.
class PrinterPlayer {
public:
    // A resolution that is not positive becomes 72, so later divisions by dpiX_ and dpiY_ never
    // meet zero. Both axes share the one value.
    PrinterPlayer(const uint8_t* data, size_t size, host::print::Document* device) : in_(data, size), dev_(device) {
        const host::print::PageSetup& s = device->setup();
        dpiX_ = dpiY_ = s.dpi > 0 ? s.dpi : 72;
        horzRes_ = s.printableWidth;
        vertRes_ = s.printableHeight;
    }

    // The header; false (after the message) for anything but this system's own recording.
    bool ReadHeader() {
        // Opcodes start at byte 40, so anything shorter cannot hold a header. This case fails
        // without a message.
        if (in_.size() < 40) return false;
        in_.seek(2);
        frame_ = ReadRect();
        const uint16_t first = in_.u16();
        if (first != 0x0011) {
            OrvoShowSystemError("CvtPictureEnGDI : type de PICT inconnu !");
            return false;
        }
        // Version 2 pictures read as this system's little-endian operands would be misread.
        if (in_.u16() != 0xCAFE) {
            OrvoShowSystemError("CvtPictureEnGDI : Bad version");
            return false;
        }
        in_.seek(40);
        fw_ = int32_t{frame_.right} - frame_.left;
        fh_ = int32_t{frame_.bottom} - frame_.top;
        // The frame's corner in device units, which MapH subtracts. With a frame from 36 to 576
        // and 2250 printable pixels, the origin is 36 * 2250 / 540 = 150, so 36 maps to 0 and 576
        // to 2250. The max guards the division, as the frame is only checked below.
        originH_ = Clamp(int64_t{frame_.left} * horzRes_ / std::max(fw_, 1));
        originV_ = Clamp(int64_t{frame_.top} * vertRes_ / std::max(fh_, 1));
        // MapH, MapV, ScaleH and ScaleV divide by fw_ and fh_ without testing them; this check is
        // what permits that.
        return in_.ok() && fw_ > 0 && fh_ > 0 && horzRes_ > 0 && vertRes_ > 0;
    }

    void Play();

    void SetPenSize(int32_t v, int32_t h) {
        // One negative side empties the whole pen, and PenShows then suppresses lines and frames.
        if (v < 0 || h < 0) v = h = 0;
        // Odd widths made even, so that a line's two halves stay equal about its centre.
        int32_t mh = ScaleH(h), mv = ScaleV(v);
        // At 2250 pixels for 540 units, a pen of 7 scales to 29 and becomes 30. The coordinate
        // limit is itself even, so rounding up cannot pass it or overflow the int16_t.
        if (mh & 1) mh++;
        if (mv & 1) mv++;
        port_.pnSize = {static_cast<int16_t>(mv), static_cast<int16_t>(mh)};
    }

    // The text device while the page plays: the printer, with the character extra that fits a
    // line to its 72-dpi length.
    static void DrawDeviceText(void* context, const host::fonts::FontRequest& font, const uint8_t* text, int count,
                               const host::fonts::TextLayout& layout, int16_t h, int16_t v) {
        // The context is the player that Text registered. The layout arrives const, so the extra
        // goes into a copy; fitExtra_ holds the current line's value only while Text is drawing.
        auto* self = static_cast<PrinterPlayer*>(context);
        host::fonts::TextLayout fitted = layout;
        fitted.charExtra += self->fitExtra_;
        self->dev_->DrawText(font, text, count, fitted, h, v, self->PaintColour());
    }

private:
    static int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit)); }
    // For positions: the origin is taken off, so the frame's left edge lands on device 0. Use
    // ScaleH for lengths.
    int32_t MapH(int32_t h) const { return Clamp(int64_t{h} * horzRes_ / fw_) - originH_; }
    int32_t MapV(int32_t v) const { return Clamp(int64_t{v} * vertRes_ / fh_) - originV_; }
    // For lengths and offsets, which must not have the origin subtracted. The result truncates, so
    // a small length can become 0.
    int32_t ScaleH(int32_t d) const { return Clamp(int64_t{d} * horzRes_ / fw_); }
    int32_t ScaleV(int32_t d) const { return Clamp(int64_t{d} * vertRes_ / fh_); }

    Rect ReadRect() { return OrvoReadRect(in_, true); }
    // Each edge is mapped by itself rather than as origin plus size, so two rectangles that share
    // an edge in the recording still share it on the device.
    DeviceRect Mapped(const Rect& r) const { return {MapH(r.left), MapV(r.top), MapH(r.right), MapV(r.bottom)}; }
    void ReadPattern(Pattern* p) {
        for (uint8_t& b : p->pat) b = in_.u8();
    }

    // A pattern as one colour: foreground and background mixed by its set and clear bits.
    DeviceColour PatternColour(const Pattern& p) const {
        int clear = 0;
        // Counts the clear bits among the pattern's 64, which is the background's share of the
        // mix.
        for (uint8_t b : p.pat)
            for (int bit = 0; bit < 8; bit++) clear += (b >> bit) & 1 ? 0 : 1;
        RGBColor fg, bg;
        Index2Color(port_.fgIndex, &fg);
        Index2Color(port_.bkIndex, &bg);
        // Weights the high bytes of both 16-bit components. Black on white with 32 clear bits
        // gives (0 * 32 + 255 * 32) / 64 = 127; with no clear bits the foreground comes through
        // exactly.
        auto mix = [&](uint16_t f, uint16_t b) {
            int c = ((f >> 8) * (64 - clear) + (b >> 8) * clear) / 64;
            // Values within one step of either end are snapped to it, so that nearly black or
            // nearly white prints as the pure tone.
            if (c < 2) c = 0;
            if (c > 253) c = 255;
            return static_cast<DeviceColour>(c);
        };
        return mix(fg.red, bg.red) << 16 | mix(fg.green, bg.green) << 8 | mix(fg.blue, bg.blue);
    }
    // Lines, frames, painted shapes and text all take this colour. Text makes the pen pattern
    // solid first, so its ink is the plain foreground.
    DeviceColour PaintColour() const { return PatternColour(port_.pnPat); }
    // A device stroke has a single width, so a pen of unequal sides draws with the larger one in
    // both directions.
    int32_t PenWidth() const { return std::max(port_.pnSize.h, port_.pnSize.v); }
    bool PenShows() const { return port_.pnVis >= 0 && port_.pnSize.h > 0 && port_.pnSize.v > 0; }

    // A segment from the current position, both ends moved by half the pen, as a QuickDraw pen
    // hangs below and right of its point.
    void LineTo(int32_t h, int32_t v) {
        if (PenShows()) {
            // SetPenSize leaves even sizes, so this is exactly half: a pen of 8 shifts both ends
            // by 4. Only the drawn points shift; pen_ keeps the unshifted position.
            const int32_t half = (PenWidth() + 1) / 2;
            const DevicePoint points[2] = {{pen_.x + half, pen_.y + half}, {h + half, v + half}};
            dev_->StrokePolyline(points, 2, false, PenWidth(), PaintColour());
        }
        // The position moves even when the pen is hidden, since a following relative line starts
        // from it.
        pen_ = {h, v};
    }

    void FillShape(int verb, int shape, const DeviceRect& r, const std::vector<DevicePoint>& polygon);
    void FrameShape(int shape, const DeviceRect& r, const std::vector<DevicePoint>& polygon);
    std::vector<DevicePoint> ArcPoints(const Rect& r, int32_t start, int32_t arc, bool wedge) const;
    // For these readers, false means the operands could not be used; Play then reports the opcode
    // and stops.
    bool Verb(uint16_t opcode);
    bool Polygon(uint16_t opcode);
    bool SkipBlock();
    bool Text();
    void GlyphText(const uint8_t* bytes, int count, int mode);
    bool Image();

    // Reads the caller's bytes in place, so they must outlive the player.
    OrvoReader in_;
    host::print::Document* dev_;
    GrafPort port_{};
    int32_t dpiX_ = 72, dpiY_ = 72, horzRes_ = 0, vertRes_ = 0;
    Rect frame_{};
    int32_t fw_ = 1, fh_ = 1, originH_ = 0, originV_ = 0;
    // The latest shape rectangle, in frame coordinates. It is shared by all the shapes of Verb, so
    // a repeat opcode can reuse a rectangle that another shape recorded.
    Rect lastRect_{};
    // Kept in frame units and scaled at each use, unlike the pen size, which is stored already
    // scaled.
    Point ovalSize_{0, 0};
    int16_t startAngle_ = 0, arcAngle_ = 0;
    // The drawing position in device units. Lines and text both start from it and move it;
    // port_.pnLoc is only a copy made for DrawText.
    DevicePoint pen_{0, 0};
    int32_t textSize_ = 12;  // as recorded, in points
    // Extra device units per character for the line being drawn, and 0 outside Text.
    int32_t fitExtra_ = 0;

    friend void ::CvtPictureEnGDI(PicHandle, host::print::Document*);
};

std::vector<DevicePoint> PrinterPlayer::ArcPoints(const Rect& r, int32_t start, int32_t arc, bool wedge) const {
    // A backward arc becomes the same arc run forward: start 90 with arc -90 turns into start 0
    // with arc 90.
    if (arc < 0) {
        start += arc;
        arc = -arc;
    }
    arc = std::min(arc, 360);
    std::vector<DevicePoint> points;
    // Angles run clockwise from the top: 0 is the top middle and 90 the right middle. In a
    // rectangle from 0 to 100, 90 degrees gives h = 50 + 50 = 100 and v = 50. Points are rounded
    // to whole frame units before they are mapped.
    auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        const double h = std::floor((r.left + r.right) / 2.0 + ((r.right - r.left) / 2.0) * std::sin(a) + 0.5);
        const double v = std::floor((r.top + r.bottom) / 2.0 - ((r.bottom - r.top) / 2.0) * std::cos(a) + 0.5);
        points.push_back({MapH(static_cast<int32_t>(h)), MapV(static_cast<int32_t>(v))});
    };
    // A point every 25 degrees and then the exact end, so an arc of 90 gives 0, 25, 50, 75 and 90.
    // An arc of 0 still yields one point.
    for (int32_t a = 0; a < arc; a += 25) at(start + a);
    at(start + arc);
    // The centre closes a pie slice for filling. Frames leave it out, so that only the curve is
    // stroked.
    if (wedge) points.push_back({MapH((r.left + r.right) / 2), MapV((r.top + r.bottom) / 2)});
    return points;
}

void PrinterPlayer::FillShape(int verb, int shape, const DeviceRect& r, const std::vector<DevicePoint>& polygon) {
    // Verb 1 takes the pen pattern, 2 the background pattern, and the others the fill pattern.
    // Verb 3 also passes the invert flag on to the device.
    const bool invert = verb == 3;
    const DeviceColour colour = verb == 1   ? PaintColour()
                                : verb == 2 ? PatternColour(port_.bkPat)
                                            : PatternColour(port_.fillPat);
    switch (shape) {
    case 0x30: dev_->FillRect(r, colour, invert); break;
    case 0x40: dev_->FillRoundRect(r, ScaleH(ovalSize_.h), ScaleV(ovalSize_.v), colour, invert); break;
    case 0x50: dev_->FillOval(r, colour, invert); break;
    // Arcs and polygons arrive as points, and for them r is not used.
    default: dev_->FillPolygon(polygon.data(), static_cast<int32_t>(polygon.size()), colour, invert); break;
    }
}

void PrinterPlayer::FrameShape(int shape, const DeviceRect& r, const std::vector<DevicePoint>& polygon) {
    if (!PenShows()) return;
    // The stroke's centre line moves in by half the pen. For an edge pair 0 and 100 with a pen of
    // 8 it runs at 4 and 96, so the ink covers 0 to 8 and 92 to 100.
    const int32_t w = PenWidth(), half = w / 2;
    // The pen stays inside the shape, as QuickDraw frames it.
    const DeviceRect in = {r.left + half, r.top + half, r.right - (w - half), r.bottom - (w - half)};
    switch (shape) {
    case 0x30: {
        const DevicePoint corners[4] = {{in.left, in.top}, {in.right, in.top}, {in.right, in.bottom}, {in.left, in.bottom}};
        dev_->StrokePolyline(corners, 4, true, w, PaintColour());
        break;
    }
    case 0x40: {
        // Straight edges and quarter ellipses at the corners, a point every 15 degrees.
        const double rx = std::min(ScaleH(ovalSize_.h) / 2.0, (in.right - in.left) / 2.0);
        // Radii stop at half the inset box, so an oval size larger than the shape gives a full
        // ellipse rather than corners that cross.
        const double ry = std::min(ScaleV(ovalSize_.v) / 2.0, (in.bottom - in.top) / 2.0);
        // Corner centres go clockwise from the top right, matching the angles below; in another
        // order the joined outline would cross itself.
        const double centres[4][2] = {{in.right - rx, in.top + ry}, {in.right - rx, in.bottom - ry},
                                      {in.left + rx, in.bottom - ry}, {in.left + rx, in.top + ry}};
        std::vector<DevicePoint> points;
        for (int c = 0; c < 4; c++)
            for (int a = 0; a <= 90; a += 15) {
                // With v growing downwards, corner 0 sweeps from -90 degrees (straight up) to 0
                // (right). Each corner gives 7 points, 28 in all, and the closed polyline supplies
                // the straight edges between them.
                const double t = (c * 90 + a - 90) * M_PI / 180;
                points.push_back({static_cast<int32_t>(std::lround(centres[c][0] + rx * std::cos(t))),
                                  static_cast<int32_t>(std::lround(centres[c][1] + ry * std::sin(t)))});
            }
        dev_->StrokePolyline(points.data(), static_cast<int32_t>(points.size()), true, w, PaintColour());
        break;
    }
    case 0x50: dev_->StrokeOval(in, w, PaintColour()); break;
    // Arcs are stroked along their own points, without the inset, and stay open.
    default: dev_->StrokePolyline(polygon.data(), static_cast<int32_t>(polygon.size()), false, w, PaintColour()); break;
    }
}

bool PrinterPlayer::Verb(uint16_t opcode) {
    // An opcode packs three things: 0x59 is shape 0x50 (oval), the repeat bit 8 and verb 1
    // (paint).
    const int verb = opcode & 7;
    const int shape = opcode & 0xF0;
    const bool again = (opcode & 8) != 0;
    if (verb > 4) {
        // The reserved verbs carry a rectangle (and angles for arcs) or nothing.
        if (again) return true;
        return in_.skip(shape == 0x60 ? 12 : 8);
    }
    // A repeat opcode carries no rectangle and uses the one kept from before. Reserved verbs
    // return above, so they leave lastRect_ as it was.
    if (!again) lastRect_ = ReadRect();
    // Arc angles follow in both forms; the repeat bit spares only the rectangle.
    if (shape == 0x60) {
        startAngle_ = in_.s16le();
        arcAngle_ = in_.s16le();
    }
    // Checked before drawing, so a cut-off operand never reaches the device.
    if (!in_.ok()) return false;
    const DeviceRect r = Mapped(lastRect_);
    std::vector<DevicePoint> polygon;
    if (shape == 0x60) polygon = ArcPoints(lastRect_, startAngle_, arcAngle_, verb != 0);
    if (verb == 0) FrameShape(shape, r, polygon);
    else FillShape(verb, shape, r, polygon);
    return true;
}

bool PrinterPlayer::Polygon(uint16_t opcode) {
    // Taken before the size word, because that size counts itself.
    const size_t start = in_.pos();
    const uint16_t size = in_.u16le();
    // The size covers its own 2 bytes, an 8-byte box and 4 bytes per point, so 22 means 3 points.
    // A remainder or a size beyond the data is refused.
    if (!in_.ok() || size < 10 || (size - 10) % 4 || size > in_.size() - start) return false;
    // The box is passed over, as the points alone decide what is drawn.
    in_.skip(8);
    std::vector<DevicePoint> points;
    for (int i = 0; i < (size - 10) / 4; i++) {
        const int16_t v = in_.s16le(), h = in_.s16le();
        points.push_back({MapH(h), MapV(v)});
    }
    if (!in_.ok()) return false;
    const int verb = opcode & 7;
    // Reserved verbs and empty polygons have been read in full by now, so playing goes on at the
    // next opcode.
    if (verb > 4 || points.empty()) return true;
    if (verb == 0) {
        // The outline is closed by the device only when the last point differs from the first; a
        // recording that repeats its first point needs no closing edge.
        if (PenShows())
            dev_->StrokePolyline(points.data(), static_cast<int32_t>(points.size()),
                                 points.front().x != points.back().x || points.front().y != points.back().y, PenWidth(),
                                 PaintColour());
        return true;
    }
    FillShape(verb, 0x70, DeviceRect{}, points);
    return true;
}

// A region block: its size word must fit the data.
bool PrinterPlayer::SkipBlock() {
    const size_t start = in_.pos();
    const uint16_t size = in_.u16le();
    if (!in_.ok() || size < 10 || size > in_.size() - start) return false;
    // The size word itself has already been read, hence 2 fewer.
    return in_.skip(size - 2u);
}

void PrinterPlayer::GlyphText(const uint8_t* bytes, int count, int mode) {
    // Mode 2 renders glyphs at the printer's resolution. Otherwise they are rendered at 72 dpi and
    // stretched: size 12 at 600 dpi renders at 100 in the first case and at 12 in the second.
    const int32_t dpi = mode == 2 ? std::max(dpiX_, dpiY_) : 72;
    const int16_t size = static_cast<int16_t>(std::clamp<int32_t>(MulDiv(port_.txSize ? port_.txSize : 12, dpi, 72), 1, 2000));
    const DeviceColour ink = PaintColour();
    for (int i = 0; i < count; i++) {
        int16_t w = 0, h = 0, hOff = 0, vOff = 0, advance = 0;
        const uint8_t* image = OrvoRenderGlyph(bytes[i], port_.txFont, size, port_.txFace, &w, &h, &hOff, &vOff, &advance);
        if (image && w > 0 && h > 0) {
            // Mask rows are padded to 16 bits: 17 pixels take 4 bytes.
            const int32_t rowBytes = (w + 15) / 16 * 2;
            std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(h), 0);
            // The glyph has one byte per pixel and the mask one bit, leftmost pixel in the highest
            // bit: x = 10 sets 0x20 in byte 1.
            for (int32_t y = 0; y < h; y++)
                for (int32_t x = 0; x < w; x++)
                    if (image[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != kOrvoGlyphClear)
                        bits[static_cast<size_t>(y * rowBytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            // Offsets and sizes go from the rendering resolution to the device's; at 600 dpi an
            // offset of 3 from a 72-dpi glyph becomes 25.
            const int32_t left = pen_.x + MulDiv(hOff, dpiX_, dpi), top = pen_.y + MulDiv(vOff, dpiY_, dpi);
            const DeviceRect dst = {left, top, left + MulDiv(w, dpiX_, dpi), top + MulDiv(h, dpiY_, dpi)};
            dev_->DrawMask(bits.data(), rowBytes, w, h, dst, ink);
        }
        // Advances for characters without an image too, so blanks still take their room.
        pen_.x += MulDiv(advance, dpiX_, dpi);
    }
}

bool PrinterPlayer::Text() {
    const uint8_t count = in_.u8();
    // The bytes are taken before any early return, so the reader stands at the next opcode even
    // when nothing prints.
    const uint8_t* bytes = in_.take(count);
    if (!in_.ok() || (count && !bytes)) return false;
    // A count of 0 would divide the fitting extra by zero; it prints nothing anyway.
    if (!count) return true;
    const Pattern savedPat = port_.pnPat;
    // Text prints in solid foreground whatever the pen pattern is. Both ways out below put the
    // saved pattern back.
    std::memset(port_.pnPat.pat, 0xFF, 8);
    // Large enough for any line, as the count is a single byte.
    uint8_t symbols[255];
    int16_t font = port_.txFont;
    if (!OrvoIsWinFont(font)) {
        // A bitmap family named as a system face (the music font) prints with that face's outlines.
        char name[256];
        GetFontName(font, name);
        int16_t outline = 0;
        // The outline stays 0 when no face bears the name, and the font's own mode then decides.
        if (name[0]) OrvoGetWinFNum(name, &outline);
        const int16_t mode = OrvoGetFontMode(font);
        if (outline) {
            font = outline;
            // The family's codes are its own, not text: given so that the text layer's conversion
            // hands them on unchanged.
            for (uint8_t i = 0; i < count; i++) symbols[i] = OrvoWinToMacChar(bytes[i]);
            bytes = symbols;
        } else if (mode == 1 || mode == 2) {
            // Glyph drawing moves pen_ itself and needs none of the width fitting below.
            GlyphText(bytes, count, mode);
            port_.pnPat = savedPat;
            return true;
        } else font = kSubstituteFont;
    }
    // The font and size are changed below only to measure and draw, and must return to the
    // recorded state for the next line.
    const int16_t bitmapFont = port_.txFont, deviceSize = port_.txSize;
    port_.txFont = font;
    // The line as long as at 72 dpi, mapped to the device: its width there spread over the characters.
    OrvoSetTextResolution(0, 0);
    port_.txSize = static_cast<int16_t>(textSize_);
    // Measured at the recorded point size and 72 dpi, then scaled to give the length the line
    // should have on paper.
    const int32_t wide72 = ScaleH(TextWidth(bytes, 0, count));
    OrvoSetTextResolution(static_cast<int16_t>(dpiX_), static_cast<int16_t>(dpiY_));
    port_.txSize = deviceSize;
    const int32_t wideDevice = TextWidth(bytes, 0, count);
    // With 10 characters, a target of 1003 and a device width of 980, the extra is 2 and the line
    // is 1000 long. With a device width of 1010 it is -1, again giving 1000. Rounding down keeps
    // the fitted length from passing the target.
    fitExtra_ = FloorDiv(wide72 - wideDevice, count);
    const OrvoTextDevice device = {DrawDeviceText, this};
    // Set only around DrawText, which reaches DrawDeviceText through it; the fitting extra must
    // already be known.
    OrvoSetTextDevice(&device);
    port_.pnLoc = {static_cast<int16_t>(Clamp(pen_.y)), static_cast<int16_t>(Clamp(pen_.x))};
    DrawText(bytes, 0, count);
    OrvoSetTextDevice(nullptr);
    // Moves by the fitted width, so that whatever is placed relative to this line starts at its
    // end.
    pen_.x += wideDevice + fitExtra_ * count;
    fitExtra_ = 0;
    port_.txFont = bitmapFont;
    port_.pnPat = savedPat;
    return true;
}

bool PrinterPlayer::Image() {
    OrvoImageRecord image;
    if (!OrvoReadImageRecord(in_, true, &image)) return false;
    const PixMap& header = image.header;
    // The top bit of rowBytes marks a colour image, and the low 14 bits are the row's length in
    // bytes.
    const bool pixMap = (header.rowBytes & 0x8000) != 0;
    const int32_t depth = header.pixelSize;
    const int32_t rowBytes = header.rowBytes & 0x3FFF;
    const int32_t width = int32_t{header.bounds.right} - header.bounds.left;
    const int32_t rows = int32_t{header.bounds.bottom} - header.bounds.top;
    // A row must hold all its pixels: 10 pixels at depth 4 need 5 bytes. The pixel loop below
    // indexes by this without further checks.
    if ((depth != 1 && depth != 2 && depth != 4 && depth != 8) || width <= 0 || rows <= 0 ||
        rowBytes < (width * depth + 7) / 8)
        return false;
    std::vector<uint8_t> data;
    if (!OrvoUnpackBits(in_, rowBytes, rows, &data)) return false;
    // The part of the image srcRect takes, each pixel expanded to a colour index.
    const Rect& s = image.srcRect;
    // The source rectangle is cut to the image's bounds and then made relative to them, since the
    // bounds need not start at 0.
    const int32_t left = std::max<int32_t>(s.left, header.bounds.left) - header.bounds.left;
    const int32_t top = std::max<int32_t>(s.top, header.bounds.top) - header.bounds.top;
    const int32_t right = std::min<int32_t>(s.right, header.bounds.right) - header.bounds.left;
    const int32_t bottom = std::min<int32_t>(s.bottom, header.bounds.bottom) - header.bounds.top;
    // Nothing to draw, yet no error: the pixel data has been read, so the next opcode follows
    // correctly.
    if (right <= left || bottom <= top) return true;
    const int32_t w = right - left, h = bottom - top;
    std::vector<uint8_t> indexes(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            // At depth 4, pixel 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, so the low half
            // of that byte is its index.
            const int32_t px = left + x;
            const uint8_t byte = data[static_cast<size_t>(top + y) * static_cast<size_t>(rowBytes) +
                                      static_cast<size_t>(px * depth / 8)];
            const int shift = 8 - depth - (px * depth) % 8;
            indexes[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>((byte >> shift) & ((1 << depth) - 1));
        }
    DeviceColour colours[256];
    // Indexes that the colour table does not reach print white.
    for (int i = 0; i < 256; i++) colours[i] = 0xFFFFFF;
    if (!pixMap) {
        // Set bits are black ink on white.
        colours[1] = 0x000000;
    } else {
        for (size_t i = 0; i < image.colours.size(); i++) {
            const ColorSpec& c = image.colours[i];
            // Entries are numbered by their position, whatever their value fields hold.
            if (i < 256)
                colours[i] = static_cast<DeviceColour>(c.rgb.red >> 8) << 16 | static_cast<DeviceColour>(c.rgb.green >> 8) << 8 |
                             static_cast<DeviceColour>(c.rgb.blue >> 8);
        }
    }
    // The expanded image has one byte per pixel, so w serves both as row length and as width.
    dev_->DrawImage(indexes.data(), w, w, h, colours, Mapped(image.dstRect));
    return true;
}

void PrinterPlayer::Play() {
    for (;;) {
        // Opcodes start on even offsets, so an operand of odd length is followed by a filler byte.
        if (in_.pos() & 1) in_.skip(1);
        const uint16_t opcode = in_.u16();
        if (!in_.ok()) {
            // A page without its end stops where its data does.
            OrvoShowSystemError("CvtPictureEnGDI : Opcode $00ff inconnu");
            return;
        }
        bool ok = true;
        switch (opcode) {
        case 0x00:
        case 0x1E:
        case 0x17:
        case 0x18:
        case 0x19: break;
        case 0x01: {
            // The region's size word counts itself and the box. Seeking to start + size passes any
            // detail after the box, so the clip is the bounding box only.
            const size_t start = in_.pos();
            const uint16_t size = in_.u16le();
            const Rect box = ReadRect();
            ok = in_.ok() && size >= 10 && size <= in_.size() - start && in_.seek(start + size);
            if (ok) {
                const DeviceRect clip = Mapped(box);
                dev_->SetClip(&clip);
            }
            break;
        }
        case 0x02: ReadPattern(&port_.bkPat); break;
        case 0x09: ReadPattern(&port_.pnPat); break;
        case 0x0A: ReadPattern(&port_.fillPat); break;
        case 0x03: port_.txFont = in_.s16le(); break;
        case 0x04: port_.txFace = in_.u8(); break;
        case 0x05: port_.txMode = in_.s16le(); break;
        case 0x08: port_.pnMode = in_.s16le(); break;
        case 0x06: {
            const auto extra = static_cast<int32_t>(in_.u32le());
            // Scaled to the device, then expressed back at 72 dpi. With 2250 pixels for a frame of
            // 540 at 300 dpi the two steps nearly cancel: 65536 becomes 273066, then 65535.
            port_.spExtra = static_cast<Fixed>(MulDiv(static_cast<int32_t>(std::clamp<int64_t>(int64_t{extra} * horzRes_ / fw_, INT32_MIN, INT32_MAX)), 72, dpiX_));
            break;
        }
        case 0x07: {
            const int16_t v = in_.s16le(), h = in_.s16le();
            SetPenSize(v, h);
            break;
        }
        case 0x0B: ovalSize_.v = in_.s16le(); ovalSize_.h = in_.s16le(); break;
        case 0x0C: ok = in_.skip(4); break;
        case 0x0D: {
            int32_t size = in_.s16le();
            if (size == 0) size = 12;
            // Two sizes are kept: the recorded one, for measuring at 72 dpi, and below it the one
            // adjusted for the page's scaling. A 12 on a frame 360 high over 3000 pixels at 300
            // dpi scales to 100 and is stored as 24.
            textSize_ = size;
            port_.txSize = static_cast<int16_t>(std::clamp<int32_t>(MulDiv(ScaleV(size), 72, dpiY_), 1, 2000));
            break;
        }
        case 0x0E:
        case 0x0F: {
            const auto colour = static_cast<int32_t>(in_.u32le());
            // The private port is current while the page plays.
            if (in_.ok()) {
                if (opcode == 0x0E) ForeColor(colour);
                else BackColor(colour);
            }
            break;
        }
        case 0x10: ok = in_.skip(8); break;
        case 0x11: ok = in_.skip(1); break;
        case 0x1A:
        case 0x1B: {
            RGBColor c;
            c.red = in_.u16le();
            c.green = in_.u16le();
            c.blue = in_.u16le();
            if (in_.ok()) {
                if (opcode == 0x1A) RGBForeColor(&c);
                else RGBBackColor(&c);
            }
            break;
        }
        case 0x20: {
            // Points are recorded v before h, and the declarators read in that order.
            const int16_t v0 = in_.s16le(), h0 = in_.s16le(), v1 = in_.s16le(), h1 = in_.s16le();
            if ((ok = in_.ok())) {
                pen_ = {MapH(h0), MapV(v0)};
                LineTo(MapH(h1), MapV(v1));
            }
            break;
        }
        case 0x21: {
            const int16_t v = in_.s16le(), h = in_.s16le();
            if ((ok = in_.ok())) LineTo(MapH(h), MapV(v));
            break;
        }
        case 0x22: {
            const int16_t v = in_.s16le(), h = in_.s16le();
            // The short offsets are signed and come h first, the reverse of the point before them.
            const int8_t dh = in_.s8(), dv = in_.s8();
            if ((ok = in_.ok())) {
                pen_ = {MapH(h), MapV(v)};
                // The offset is added in frame units before mapping, so the end lands where the
                // same absolute point would.
                LineTo(MapH(h + dh), MapV(v + dv));
            }
            break;
        }
        case 0x23: {
            const int8_t dh = in_.s8(), dv = in_.s8();
            // Here only the device position is known, so the offset is scaled by itself.
            if ((ok = in_.ok())) LineTo(pen_.x + ScaleH(dh), pen_.y + ScaleV(dv));
            break;
        }
        case 0x28: {
            const int16_t v = in_.s16le(), h = in_.s16le();
            if ((ok = in_.ok())) {
                pen_ = {MapH(h), MapV(v)};
                ok = Text();
            }
            break;
        }
        case 0x29:
        case 0x2A:
        case 0x2B: {
            // 0x29 carries only the horizontal byte, 0x2A only the vertical one and 0x2B both,
            // horizontal first. They are unsigned, so these moves go right and down only.
            const uint8_t dh = opcode != 0x2A ? in_.u8() : 0;
            const uint8_t dv = opcode != 0x29 ? in_.u8() : 0;
            if ((ok = in_.ok())) {
                pen_.x += ScaleH(dh);
                pen_.y += ScaleV(dv);
                ok = Text();
            }
            break;
        }
        case 0x90:
        case 0x98: ok = Image(); break;
        case 0xA0: ok = in_.skip(2); break;
        case 0xA1: {
            // Two bytes are passed over before the length word, which counts only the data after
            // it.
            in_.skip(2);
            const uint16_t length = in_.u16le();
            ok = in_.ok() && in_.skip(length);
            break;
        }
        case 0xFF: return;
        default:
            // These opcodes announce their own length, so they can be passed over without being
            // understood.
            if ((opcode >= 0x24 && opcode <= 0x27) || (opcode >= 0x2C && opcode <= 0x2F) ||
                (opcode >= 0x92 && opcode <= 0x97) || (opcode >= 0x9A && opcode <= 0x9F) ||
                (opcode >= 0xA2 && opcode <= 0xAF)) {
                const uint16_t length = in_.u16le();
                ok = in_.ok() && in_.skip(length);
            } else if (opcode >= 0x30 && opcode <= 0x6F) {
                ok = Verb(opcode);
            } else if (opcode >= 0x70 && opcode <= 0x77) {
                ok = Polygon(opcode);
            } else if (opcode >= 0x80 && opcode <= 0x87) {
                ok = SkipBlock();
            } else {
                // Without a known length there is no way to find the next opcode, so playing has
                // to stop here.
                ok = false;
            }
            break;
        }
        // Catches reads that ran out in the cases that leave ok alone, such as patterns and fonts.
        if (ok) ok = in_.ok();
        if (!ok) {
            char text[64];
            std::snprintf(text, sizeof text, "CvtPictureEnGDI : Opcode $%04x inconnu", opcode);
            OrvoShowSystemError(text);
            return;
        }
    }
}

}  // namespace

void CvtPictureEnGDI(PicHandle picture, host::print::Document* device) {
    if (!picture || !*picture || !device) return;
    // Copied: nothing may move the handle under the reader.
    const Size size = GetHandleSize(reinterpret_cast<Handle>(picture));
    const auto* p = reinterpret_cast<const uint8_t*>(*picture);
    const std::vector<uint8_t> bytes(p, p + size);
    PrinterPlayer player(bytes.data(), bytes.size(), device);
    if (!player.ReadHeader()) return;
    // Kept so that the caller's port is current again afterwards.
    GrafPtr former = thePort;
    OpenPort(&player.port_);
    SetPort(&player.port_);
    // The port's own text state is what the text calls read; its pen starts black on white.
    player.port_.txSize = 12;
    // Must follow ReadHeader, as the size is scaled by the frame.
    player.SetPenSize(1, 1);
    OrvoSetTextResolution(static_cast<int16_t>(player.dpiX_), static_cast<int16_t>(player.dpiY_));
    // Cleared before the page and again after it, so that no clip carries over from one page to
    // the next.
    device->SetClip(nullptr);
    player.Play();
    device->SetClip(nullptr);
    OrvoSetTextDevice(nullptr);
    OrvoSetTextResolution(0, 0);
    // The former port is restored before the private one is closed, so that thePort is not left on
    // a closed port.
    SetPort(former);
    ClosePort(&player.port_);
    OrvoReleaseFonts();
}
