/*
 * Plays recorded pictures back through the ordinary drawing calls and unpacks the images in them.
 * DrawPicture copies the picture's bytes, reads the header for the format, sets the mapping from
 * frame to destination and runs the opcode loop on a temporary copy of the current port;
 * afterwards it writes the caller's state back through the setters. OrvoPlayPictureOutline runs
 * the same loop at the picture's own coordinates, straight on the current port. OrvoPictToPixels
 * gets palette indexes by playing a picture into an offscreen port and copying out its rows.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/RegionDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/SysError.h"

void OrvoPlayPictureOutline(PicHandle picture);

namespace {

// Image data beyond this is refused rather than unpacked.
constexpr int64_t kMaxImageData = 64 << 20;

// Coordinates out of range stick at the limit instead of wrapping round to the other side.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// One playback of one picture. ReadHeader has to come first, because kind_ decides the byte order
// and the opcode width, and SetMapping has to follow before Play. The members after the mapping
// are what later opcodes refer back to: the last rectangle, the oval size, the arc angles and the
// two pens.
class Player {
public:
    enum Kind { Version1, Version2, Own };

    Player(const uint8_t* data, size_t size) : in_(data, size) {}

    // Reads the header; false (after the message) when the picture is of no kind it knows.
    bool ReadHeader(Rect* frame) {
        if (in_.size() < 12) return false;
        // The version is looked at before the frame, which sits at offset 2, because the frame's
        // byte order depends on the version.
        in_.seek(10);
        const uint16_t first = in_.u16();
        if (first == 0x1101) {
            kind_ = Version1;
        } else if (first == 0x0011) {
            const uint16_t version = in_.u16();
            if (version == 0x02FF) kind_ = Version2;
            else if (version == 0xCAFE) kind_ = Own;
            else {
                OrvoShowSystemError("PICT 2: Bad version");
                return false;
            }
        } else {
            OrvoShowSystemError("type de PICT inconnu !");
            return false;
        }
        in_.seek(2);
        *frame = ReadRect();
        // Version 1 opcodes start after the 10 bytes of size and frame and the 2 of version. The
        // other kinds have 4 bytes of version and then 26 of header opcode and data, so 10 + 4 +
        // 26 = 40.
        in_.seek(kind_ == Version1 ? 12 : 40);
        return in_.ok();
    }

    // Without identity the frame must not be empty, since its width and height become divisors;
    // DrawPicture turns empty frames away first.
    void SetMapping(const Rect& frame, const Rect& dst, bool identity) {
        frame_ = frame;
        dst_ = dst;
        identity_ = identity;
        fw_ = int32_t{frame.right} - frame.left;
        fh_ = int32_t{frame.bottom} - frame.top;
        dw_ = int32_t{dst.right} - dst.left;
        dh_ = int32_t{dst.bottom} - dst.top;
        // With these at 1, ScaleH and ScaleV return distances unchanged.
        if (identity) fw_ = dw_ = fh_ = dh_ = 1;
    }

    // A frame with left 10 and width 100 on a destination with left 50 and width 200 takes h = 30
    // to (30 - 10) * 200 / 100 + 50 = 90. The product is formed in 64 bits, and the division drops
    // the fraction towards zero.
    int16_t MapH(int32_t h) const {
        return identity_ ? Clamp16(h) : Clamp16((int64_t{h} - frame_.left) * dw_ / fw_ + dst_.left);
    }
    int16_t MapV(int32_t v) const {
        return identity_ ? Clamp16(v) : Clamp16((int64_t{v} - frame_.top) * dh_ / fh_ + dst_.top);
    }
    // For distances rather than positions, so neither left edge enters into it.
    int16_t ScaleH(int32_t d) const { return Clamp16(int64_t{d} * dw_ / fw_); }
    int16_t ScaleV(int32_t d) const { return Clamp16(int64_t{d} * dh_ / fh_); }
    // Non-zero sizes stay at least 1.
    int16_t SizeH(int32_t d) const { return d ? std::max<int16_t>(1, ScaleH(d)) : 0; }
    // At half size a height of 1 scales to 0 and comes back as 1; a negative size comes back as 1
    // too.
    int16_t SizeV(int32_t d) const { return d ? std::max<int16_t>(1, ScaleV(d)) : 0; }

    void Play();

    // Set during Play and read by DrawPicture afterwards, to decide whether the clip is set again
    // and the fonts released.
    bool clipSeen = false;
    bool fontSeen = false;

private:
    // Operands are little-endian in this system's own recordings only. Opcodes do not go through
    // here: Play reads them big-endian for both two-byte kinds.
    uint16_t W() { return kind_ == Own ? in_.u16le() : in_.u16(); }
    int16_t SW() { return static_cast<int16_t>(W()); }
    uint32_t L() { return kind_ == Own ? in_.u32le() : in_.u32(); }
    Rect ReadRect() { return OrvoReadRect(in_, kind_ == Own); }
    Rect MappedRect() {
        Rect r = ReadRect();
        return Rect{MapV(r.top), MapH(r.left), MapV(r.bottom), MapH(r.right)};
    }
    Point MappedPoint() {
        // The vertical word comes first in the data, and the two initialisers run in the order
        // written.
        const int16_t v = SW(), h = SW();
        return Point{MapV(v), MapH(h)};
    }
    void ReadPattern(Pattern* p) {
        for (uint8_t& b : p->pat) b = in_.u8();
    }
    // A region or polygon block into a new handle of native words; nil when its size word does not
    // fit the data or what it holds is no valid block.
    Handle ReadBlock(bool region);
    bool Image();
    bool Text();
    bool Verb(uint16_t opcode);

    OrvoReader in_;
    Kind kind_ = Own;
    Rect frame_{}, dst_{};
    bool identity_ = false;
    int32_t fw_ = 1, fh_ = 1, dw_ = 1, dh_ = 1;
    // Kept already mapped, so an opcode that reuses it must not map it again.
    Rect lastRect_{};
    Point ovalSize_{0, 0};
    int16_t startAngle_ = 0, arcAngle_ = 0;
    // Where the last line ended and where the last text began, in port coordinates. They are kept
    // apart so that text between two lines does not shift the second one.
    Point linePen_{0, 0}, textPen_{0, 0};
};

// Coordinates are mapped here, so callers draw the result as it is and dispose of the handle.
Handle Player::ReadBlock(bool region) {
    const size_t start = in_.pos();
    const uint16_t size = W();
    // The size word counts itself: 2 bytes of size and 8 of box make the minimum of 10, which for
    // a region means a plain rectangle.
    if (!in_.ok() || size < 10 || (size & 1) || static_cast<size_t>(size) > in_.size() - start) return nullptr;
    Handle h = NewHandle(size);
    if (!h) return nullptr;
    auto* words = reinterpret_cast<int16_t*>(*h);
    words[0] = static_cast<int16_t>(size);
    for (size_t i = 1; i < size / 2u; i++) words[i] = SW();
    if (!in_.ok()) {
        DisposeHandle(h);
        return nullptr;
    }
    if (region) {
        RgnHandle rgn = reinterpret_cast<RgnHandle>(h);
        if (!OrvoValidRgn(rgn)) {
            DisposeHandle(h);
            return nullptr;
        }
        auto map = [&](int16_t& w, bool vertical) {
            // Values near the limits are left alone, so a wide-open region from -32767 to 32767
            // stays wide open when the picture is drawn smaller.
            if (w > -30000 && w < 30000) w = vertical ? MapV(w) : MapH(w);
        };
        Rect& box = (*rgn)->rgnBBox;
        map(box.top, true);
        map(box.left, false);
        map(box.bottom, true);
        map(box.right, false);
        if (size > 10) {
            words = reinterpret_cast<int16_t*>(*h);
            // Word 5 follows the size and the box. From there each scan line is a vertical value,
            // then horizontal values up to kRgnEnd; one more kRgnEnd in place of a vertical value
            // ends the list.
            size_t i = 5;
            const size_t n = size / 2u;
            while (i < n && words[i] != kRgnEnd) {
                map(words[i++], true);
                while (i < n && words[i] != kRgnEnd) map(words[i++], false);
                i++;
            }
            // Shrinking can make neighbouring coordinates equal, so the mapped scan lines are
            // normalised before use.
            OrvoNormaliseRgn(rgn);
        }
    } else {
        // A point takes 4 bytes after the 10 of size and box, so size 26 holds (26 - 10) / 4 = 4
        // points.
        if ((size - 10) % 4) {
            DisposeHandle(h);
            return nullptr;
        }
        for (size_t i = 5; i + 1 < size / 2u; i += 2) {
            words[i] = MapV(words[i]);
            words[i + 1] = MapH(words[i + 1]);
        }
    }
    return h;
}

bool Player::Text() {
    // The start of the text is remembered, not its end, because the short text opcodes give their
    // offset from there. A vertical offset alone thus begins the next line directly below this
    // one.
    textPen_ = thePort->pnLoc;
    const uint8_t count = in_.u8();
    const uint8_t* bytes = in_.take(count);
    if (!in_.ok() || (count && !bytes)) return false;
    DrawText(bytes, 0, count);
    return true;
}

// The pixel map wants its colours in a handle, so the entries read are copied into a temporary one
// that lasts for the drawing alone.
bool Player::Image() {
    OrvoImageRecord image;
    if (!OrvoReadImageRecord(in_, kind_ == Own, &image)) return false;
    CTabHandle table = nullptr;
    if (image.header.rowBytes & 0x8000) {
        const auto count = static_cast<int32_t>(image.colours.size());
        Handle h = NewHandle(static_cast<Size>(kColorTableHeader + count * sizeof(ColorSpec)));
        if (!h) return false;
        table = reinterpret_cast<CTabHandle>(h);
        (*table)->ctSeed = image.tableSeed;
        (*table)->ctFlags = image.tableFlags;
        (*table)->ctSize = static_cast<int16_t>(count - 1);
        for (int32_t j = 0; j < count; j++) (*table)->ctTable[j] = image.colours[static_cast<size_t>(j)];
        image.header.pmTable = table;
    }
    const Rect& d = image.dstRect;
    const Rect dst = {MapV(d.top), MapH(d.left), MapV(d.bottom), MapH(d.right)};
    // The source rectangle stays in the image's own coordinates and only the destination is
    // mapped, so any scaling is left to CopyBits.
    bool ok = OrvoDrawPackedBits(in_, reinterpret_cast<const BitMap*>(&image.header), &image.srcRect, &dst, image.mode);
    if (table) DisposeHandle(reinterpret_cast<Handle>(table));
    return ok;
}

// The high digit of the opcode is the shape, the low three bits the verb, and bit 3 asks for the
// previous rectangle. 0x39 is shape 0x30, verb 1 with bit 3 set: PaintRect on lastRect_, with no
// operands to read.
bool Player::Verb(uint16_t opcode) {
    const int verb = opcode & 7;
    if (verb > 4) return false;
    const int shape = opcode & 0xF0;
    const bool again = (opcode & 8) != 0;
    Pattern* fill = &thePort->fillPat;
    if (shape == 0x70 || shape == 0x80) {
        // Polygons and regions carry their own block and none is kept, so there is nothing to
        // reuse.
        if (again) return false;
        Handle h = ReadBlock(shape == 0x80);
        if (!h) return false;
        if (shape == 0x70) {
            auto poly = reinterpret_cast<PolyHandle>(h);
            switch (verb) {
            case 0: FramePoly(poly); break;
            case 1: PaintPoly(poly); break;
            case 2: ErasePoly(poly); break;
            case 3: InvertPoly(poly); break;
            default: FillPoly(poly, fill); break;
            }
        } else {
            auto rgn = reinterpret_cast<RgnHandle>(h);
            switch (verb) {
            case 0: FrameRgn(rgn); break;
            case 1: PaintRgn(rgn); break;
            case 2: EraseRgn(rgn); break;
            case 3: InvertRgn(rgn); break;
            default: FillRgn(rgn, fill); break;
            }
        }
        DisposeHandle(h);
        return true;
    }
    // Arcs store their angles even when the rectangle is reused; the other shapes then have no
    // operands at all.
    if (shape == 0x60 && again) {
        startAngle_ = SW();
        arcAngle_ = SW();
    } else if (!again) {
        lastRect_ = MappedRect();
        if (shape == 0x60) {
            startAngle_ = SW();
            arcAngle_ = SW();
        }
    }
    // Tested before drawing, so a record cut short draws nothing.
    if (!in_.ok()) return false;
    const Rect* r = &lastRect_;
    switch (shape) {
    case 0x30:
        switch (verb) {
        case 0: FrameRect(r); break;
        case 1: PaintRect(r); break;
        case 2: EraseRect(r); break;
        case 3: InvertRect(r); break;
        default: FillRect(r, fill); break;
        }
        break;
    case 0x40: {
        const int16_t w = ovalSize_.h, h = ovalSize_.v;
        switch (verb) {
        case 0: FrameRoundRect(r, w, h); break;
        case 1: PaintRoundRect(r, w, h); break;
        case 2: EraseRoundRect(r, w, h); break;
        case 3: InvertRoundRect(r, w, h); break;
        default: FillRoundRect(r, w, h, fill); break;
        }
        break;
    }
    case 0x50:
        switch (verb) {
        case 0: FrameOval(r); break;
        case 1: PaintOval(r); break;
        case 2: EraseOval(r); break;
        case 3: InvertOval(r); break;
        default: FillOval(r, fill); break;
        }
        break;
    // What remains is 0x60: Play passes opcodes 0x30 to 0x8F, and 0x70 and 0x80 have returned
    // above.
    default:
        switch (verb) {
        case 0: FrameArc(r, startAngle_, arcAngle_); break;
        case 1: PaintArc(r, startAngle_, arcAngle_); break;
        case 2: EraseArc(r, startAngle_, arcAngle_); break;
        case 3: InvertArc(r, startAngle_, arcAngle_); break;
        default: FillArc(r, startAngle_, arcAngle_, fill); break;
        }
        break;
    }
    return true;
}

// Runs until the end opcode, the end of the data or the first record that fails. Setters are
// called after their operands have been read and checked, so a damaged record leaves its setting
// as it was. Whatever was drawn before stays drawn.
void Player::Play() {
    linePen_ = textPen_ = thePort->pnLoc;
    for (;;) {
        uint16_t opcode;
        if (kind_ == Version1) {
            opcode = in_.u8();
        } else {
            // Two-byte opcodes start at even offsets, so a pad byte follows operands of odd length
            // such as the one-byte text face.
            if (in_.pos() & 1) in_.skip(1);
            opcode = in_.u16();
        }
        if (!in_.ok()) {
            // A picture without its end stops where its data does.
            OrvoShowSystemError("PICT 2: Opcode $00ff inconnu");
            return;
        }
        bool ok = true;
        switch (opcode) {
        case 0x00:
        case 0x1E: break;
        case 0x01: {
            Handle h = ReadBlock(true);
            ok = h != nullptr;
            if (ok) {
                SetClip(reinterpret_cast<RgnHandle>(h));
                DisposeHandle(h);
                clipSeen = true;
            }
            break;
        }
        case 0x02: {
            Pattern p;
            ReadPattern(&p);
            if ((ok = in_.ok())) BackPat(&p);
            break;
        }
        case 0x03: {
            const int16_t font = SW();
            if ((ok = in_.ok())) {
                TextFont(font);
                fontSeen = true;
            }
            break;
        }
        case 0x04: {
            const uint8_t face = in_.u8();
            if ((ok = in_.ok())) TextFace(face);
            break;
        }
        case 0x05: {
            const int16_t mode = SW();
            if ((ok = in_.ok())) TextMode(mode);
            break;
        }
        case 0x06: {
            const auto extra = static_cast<int32_t>(L());
            // Scaled by width alone, since the extra space is horizontal. The value is 16.16 fixed
            // point: half a pixel, 0x8000, becomes 0x10000 at double width. The result is limited
            // to 32 bits.
            if ((ok = in_.ok())) SpaceExtra(static_cast<Fixed>(std::clamp<int64_t>(int64_t{extra} * dw_ / fw_, INT32_MIN, INT32_MAX)));
            break;
        }
        case 0x07: {
            const int16_t v = SW(), h = SW();
            // The record holds height before width, while PenSize takes width first.
            if ((ok = in_.ok())) PenSize(SizeH(h), SizeV(v));
            break;
        }
        case 0x08: {
            const int16_t mode = SW();
            if ((ok = in_.ok())) PenMode(mode);
            break;
        }
        case 0x09: {
            Pattern p;
            ReadPattern(&p);
            if ((ok = in_.ok())) PenPat(&p);
            break;
        }
        case 0x0A: {
            Pattern p;
            ReadPattern(&p);
            // Verb reads the fill pattern from the port. Under DrawPicture that port is the
            // temporary copy, so the caller's own pattern is not changed.
            if ((ok = in_.ok())) thePort->fillPat = p;
            break;
        }
        case 0x0B: {
            const int16_t v = SW(), h = SW();
            if ((ok = in_.ok())) ovalSize_ = Point{ScaleV(v), ScaleH(h)};
            break;
        }
        case 0x0C: {
            // Horizontal comes first here, unlike in the point and size operands.
            const int16_t h = SW(), v = SW();
            if ((ok = in_.ok())) SetOrigin(ScaleH(h), ScaleV(v));
            break;
        }
        case 0x0D: {
            int32_t size = SW();
            if ((ok = in_.ok())) {
                // Size 0 is taken as 12 so that there is something to scale.
                if (size == 0) size = 12;
                // The smaller of the two scales wins: size 12 drawn twice as wide and half as high
                // gives 24 and 6, so 6 is used. The result is at least 1.
                const int64_t a = int64_t{size} * dw_ / fw_, b = int64_t{size} * dh_ / fh_;
                TextSize(Clamp16(std::max<int64_t>(1, std::min(a, b))));
                fontSeen = true;
            }
            break;
        }
        case 0x0E:
        case 0x0F: {
            const auto colour = static_cast<int32_t>(L());
            if ((ok = in_.ok())) {
                if (opcode == 0x0E) ForeColor(colour);
                else BackColor(colour);
            }
            break;
        }
        // The operands of this opcode and the next three are stepped over and have no effect on
        // playback.
        case 0x10: ok = in_.skip(8); break;
        case 0x11: ok = in_.skip(1); break;
        case 0x15:
        case 0x16: ok = in_.skip(2); break;
        case 0x1A:
        case 0x1B: {
            RGBColor c;
            c.red = W();
            c.green = W();
            c.blue = W();
            if ((ok = in_.ok())) {
                if (opcode == 0x1A) RGBForeColor(&c);
                else RGBBackColor(&c);
            }
            break;
        }
        case 0x20: {
            const Point a = MappedPoint(), b = MappedPoint();
            if ((ok = in_.ok())) {
                MoveTo(a.h, a.v);
                LineTo(b.h, b.v);
                linePen_ = thePort->pnLoc;
            }
            break;
        }
        case 0x21: {
            const Point b = MappedPoint();
            if ((ok = in_.ok())) {
                // The line goes on from the end of the previous one, wherever text has put the pen
                // since.
                thePort->pnLoc = linePen_;
                LineTo(b.h, b.v);
                linePen_ = thePort->pnLoc;
            }
            break;
        }
        case 0x22: {
            const int16_t v = SW(), h = SW();
            // The start is stored vertical first but the offsets horizontal first, as signed
            // bytes.
            const int8_t dh = in_.s8(), dv = in_.s8();
            if ((ok = in_.ok())) {
                MoveTo(MapH(h), MapV(v));
                // The end point is mapped as a position, so rounding does not build up. With a
                // frame 2 wide from 0 drawn 3 wide from 0, h = 1 and dh = 1 end at 2 * 3 / 2 = 3;
                // mapping the parts separately would give 1 + 1 = 2.
                LineTo(MapH(h + dh), MapV(v + dv));
                linePen_ = thePort->pnLoc;
            }
            break;
        }
        case 0x23: {
            const int8_t dh = in_.s8(), dv = in_.s8();
            if ((ok = in_.ok())) {
                thePort->pnLoc = linePen_;
                Line(ScaleH(dh), ScaleV(dv));
                linePen_ = thePort->pnLoc;
            }
            break;
        }
        case 0x28: {
            const Point p = MappedPoint();
            if ((ok = in_.ok())) {
                MoveTo(p.h, p.v);
                ok = Text();
            }
            break;
        }
        case 0x29:
        case 0x2A:
        case 0x2B: {
            // 0x29 has a horizontal offset, 0x2A a vertical one and 0x2B both. The bytes are
            // unsigned, so these offsets go right and down.
            const uint8_t dh = opcode != 0x2A ? in_.u8() : 0;
            const uint8_t dv = opcode != 0x29 ? in_.u8() : 0;
            if ((ok = in_.ok())) {
                // The offset counts from the start of the previous text, which Text saved, not
                // from where drawing left the pen.
                thePort->pnLoc = textPen_;
                Move(ScaleH(dh), ScaleV(dv));
                ok = Text();
            }
            break;
        }
        case 0x90:
        // Both opcodes take the same path, because OrvoUnpackBits tells packed rows from plain
        // ones by their length.
        case 0x98: ok = Image(); break;
        case 0xA0: {
            const int16_t kind = SW();
            if ((ok = in_.ok())) PicComment(kind, 0, nullptr);
            break;
        }
        case 0xA1: {
            const int16_t kind = SW();
            const uint16_t size = W();
            const uint8_t* data = in_.take(size);
            if ((ok = in_.ok() && (data || !size))) {
                // If there is no memory for the handle, the comment is dropped and playback goes
                // on.
                Handle h = NewHandle(size);
                if (h) {
                    if (size) std::memcpy(*h, data, size);
                    // The size word goes up to 65535 but PicComment takes a signed 16-bit size, so
                    // the size passed stops at 32767.
                    PicComment(kind, static_cast<int16_t>(std::min<uint16_t>(size, 0x7FFF)), h);
                    DisposeHandle(h);
                }
            }
            break;
        }
        case 0xFF: return;
        default:
            // Opcodes in these ranges carry a length word, so they can be stepped over without
            // being understood.
            if ((opcode >= 0x24 && opcode <= 0x27) || (opcode >= 0x2C && opcode <= 0x2F) ||
                (opcode >= 0x92 && opcode <= 0x97) || (opcode >= 0x9C && opcode <= 0x9F)) {
                const uint16_t length = W();
                ok = in_.ok() && in_.skip(length);
            } else if (opcode >= 0x30 && opcode <= 0x8F) {
                ok = Verb(opcode);
            } else {
                ok = false;
            }
            break;
        }
        if (!ok) {
            char text[64];
            std::snprintf(text, sizeof text, "PICT 2: Opcode $%04x inconnu", opcode);
            OrvoShowSystemError(text);
            return;
        }
    }
}

// The caller's state, written back through the setters so that a recording in progress records it.
void WriteBack(const GrafPort& caller, const GrafPort& copy) {
    // Position and pen size are always set again. Most other settings are compared first, which
    // keeps needless entries out of a recording.
    MoveTo(caller.pnLoc.h, caller.pnLoc.v);
    PenSize(caller.pnSize.h, caller.pnSize.v);
    if (copy.pnMode != caller.pnMode) PenMode(caller.pnMode);
    if (copy.txFont != caller.txFont) TextFont(caller.txFont);
    if (copy.txSize != caller.txSize) TextSize(caller.txSize);
    if (copy.txFace != caller.txFace) TextFace(caller.txFace);
    if (copy.spExtra != caller.spExtra) SpaceExtra(caller.spExtra);
    if (copy.fgColor != caller.fgColor || copy.fgIndex != caller.fgIndex) ForeColor(caller.fgColor);
    if (copy.bkColor != caller.bkColor || copy.bkIndex != caller.bkIndex) BackColor(caller.bkColor);
    if (std::memcmp(copy.pnPat.pat, caller.pnPat.pat, 8)) PenPat(&caller.pnPat);
    if (std::memcmp(copy.bkPat.pat, caller.bkPat.pat, 8)) BackPat(&caller.bkPat);
    // Colours set by RGB stay as they were.
    thePort->fgIndex = caller.fgIndex;
    thePort->bkIndex = caller.bkIndex;
}

std::vector<uint8_t> PictureBytes(PicHandle picture) {
    if (!picture || !*picture) return {};
    const Size size = GetHandleSize(reinterpret_cast<Handle>(picture));
    const auto* p = reinterpret_cast<const uint8_t*>(*picture);
    // Copied: playing into a port that records may move the handle.
    return std::vector<uint8_t>(p, p + size);
}

}  // namespace

// The temporary port lets the picture change pen, text, colours and clip without disturbing the
// caller's port.
void DrawPicture(PicHandle picture, const Rect* dstRect) {
    if (!thePort || !dstRect || dstRect->right <= dstRect->left || dstRect->bottom <= dstRect->top) return;
    const std::vector<uint8_t> bytes = PictureBytes(picture);
    if (bytes.size() < 12) return;
    Player player(bytes.data(), bytes.size());
    Rect frame;
    if (!player.ReadHeader(&frame)) return;
    if (frame.right <= frame.left || frame.bottom <= frame.top) return;
    player.SetMapping(frame, *dstRect, false);

    GrafPtr callerPtr = thePort;
    const GrafPort caller = *callerPtr;
    GrafPort copy = caller;
    // The structure copy shares the caller's region handles. The copy needs its own, or the
    // intersections and clips below would be written into the caller's regions.
    copy.visRgn = NewRgn();
    copy.clipRgn = NewRgn();
    if (!copy.visRgn || !copy.clipRgn) {
        DisposeRgn(copy.visRgn);
        DisposeRgn(copy.clipRgn);
        return;
    }
    // The caller's visible and clip regions and the destination are combined in visRgn, and
    // clipRgn is opened wide. A clip set by the picture replaces clipRgn alone and so cannot let
    // drawing out of that area.
    RectRgn(copy.visRgn, dstRect);
    SectRgn(copy.visRgn, caller.visRgn, copy.visRgn);
    SectRgn(copy.visRgn, caller.clipRgn, copy.visRgn);
    SetRectRgn(copy.clipRgn, -32767, -32767, 32767, 32767);
    SetPort(&copy);
    // Paired with OrvoEndDraw at the end; a return added in between would have to call it as well.
    OrvoBeginDraw();
    MoveTo(static_cast<int16_t>(dstRect->left - frame.left), static_cast<int16_t>(dstRect->top - frame.top));
    // The caller's pen is scaled like sizes in the picture; a pen with a zero side is left as it
    // is.
    if (copy.pnSize.h && copy.pnSize.v) PenSize(player.SizeH(copy.pnSize.h), player.SizeV(copy.pnSize.v));
    player.Play();

    // A recording in progress hangs on these fields, and playback may have changed them in the
    // copy, so they are carried back.
    callerPtr->picSave = copy.picSave;
    callerPtr->rgnSave = copy.rgnSave;
    callerPtr->polySave = copy.polySave;
    // The caller's port is made current before the copy is closed, so thePort does not stay on a
    // local variable. final keeps the state at the end of playback, for WriteBack to compare.
    SetPort(callerPtr);
    const GrafPort final = copy;
    ClosePort(&copy);
    // The caller's clip itself was not touched, but a recording in progress may have taken in the
    // picture's clip. Setting the old one again puts it back there too, from a separate region so
    // that SetClip does not get the port's own handle.
    if (player.clipSeen) {
        RgnHandle own = NewRgn();
        if (own) {
            CopyRgn(callerPtr->clipRgn, own);
            SetClip(own);
            DisposeRgn(own);
        }
    }
    if (player.fontSeen) OrvoReleaseFonts();
    WriteBack(caller, final);
    OrvoEndDraw();
}

// No copy of the port is made here, so pen, clip and other settings changed by the picture remain
// in the current port. A nil picture gives no bytes, which ReadHeader refuses.
void OrvoPlayPictureOutline(PicHandle picture) {
    if (!thePort) return;
    const std::vector<uint8_t> bytes = PictureBytes(picture);
    Player player(bytes.data(), bytes.size());
    Rect frame;
    if (!player.ReadHeader(&frame)) return;
    player.SetMapping(frame, frame, true);
    player.Play();
}

Rect OrvoReadRect(OrvoReader& in, bool littleEndian) {
    int16_t w[4];
    for (int16_t& v : w) v = littleEndian ? in.s16le() : static_cast<int16_t>(in.u16());
    return Rect{w[0], w[1], w[2], w[3]};
}

// On success the reader is left at the first byte of pixel data, where OrvoDrawPackedBits expects
// it.
bool OrvoReadImageRecord(OrvoReader& in, bool littleEndian, OrvoImageRecord* image) {
    auto W = [&] { return littleEndian ? in.u16le() : in.u16(); };
    auto SW = [&] { return static_cast<int16_t>(W()); };
    auto L = [&] { return littleEndian ? in.u32le() : in.u32(); };
    auto ReadRect = [&] { return OrvoReadRect(in, littleEndian); };
    PixMap& header = image->header;
    header = PixMap{};
    image->colours.clear();
    const uint16_t rowBytes = W();
    header.rowBytes = static_cast<int16_t>(rowBytes);
    header.bounds = ReadRect();
    if (rowBytes & 0x8000) {
        header.pmVersion = SW();
        header.packType = SW();
        header.packSize = static_cast<int32_t>(L());
        header.hRes = static_cast<Fixed>(L());
        header.vRes = static_cast<Fixed>(L());
        header.pixelType = SW();
        header.pixelSize = SW();
        header.cmpCount = SW();
        header.cmpSize = SW();
        header.planeBytes = static_cast<int32_t>(L());
        L();  // pmTable
        header.pmReserved = static_cast<int32_t>(L());
        image->tableSeed = static_cast<int32_t>(L());
        image->tableFlags = SW();
        const int16_t ctSize = SW();
        // Own recordings store the entry count (256), others the count less one: both are followed
        // by ctSize + 1 entries.
        if (!in.ok() || ctSize < 0 || ctSize > 256 || !in.has(static_cast<size_t>(ctSize + 1) * 8)) return false;
        // The space for the whole table was checked above, so the entries are read without further
        // tests.
        for (int32_t j = 0; j <= ctSize; j++) {
            ColorSpec c;
            c.value = SW();
            c.rgb.red = W();
            c.rgb.green = W();
            c.rgb.blue = W();
            image->colours.push_back(c);
        }
    } else {
        // A plain BitMap has no depth fields; filling them in describes it as a one-bit pixel map.
        header.pixelSize = 1;
        header.cmpCount = 1;
        header.cmpSize = 1;
    }
    image->srcRect = ReadRect();
    image->dstRect = ReadRect();
    image->mode = SW();
    return in.ok();
}

bool OrvoUnpackBits(OrvoReader& in, int32_t rowBytes, int32_t rows, std::vector<uint8_t>* out) {
    if (rowBytes <= 0 || rows <= 0 || int64_t{rowBytes} * rows > kMaxImageData) return false;
    std::vector<uint8_t>& data = *out;
    // Zeroed first, so a packed row that ends early leaves the rest of its bytes 0.
    data.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows), 0);
    if (rowBytes <= 7) {
        if (!in.bytes(data.data(), data.size())) return false;
    } else {
        for (int32_t y = 0; y < rows; y++) {
            // Packed rows start with their byte count, a word when rowBytes is above 250 and a
            // single byte otherwise.
            const size_t count = rowBytes > 250 ? in.u16() : in.u8();
            const uint8_t* packed = in.take(count);
            if (!in.ok() || (count && !packed)) return false;
            uint8_t* row = data.data() + static_cast<size_t>(y) * static_cast<size_t>(rowBytes);
            // This out is the position in the row and hides the parameter of the same name, which
            // data already refers to.
            int32_t out = 0;
            for (size_t i = 0; i < count && out < rowBytes;) {
                const uint8_t flag = packed[i++];
                // Flags up to 0x7F copy flag + 1 bytes as they are, flags above 0x80 repeat the
                // next byte 257 - flag times, and 0x80 does nothing. So 0x02 copies three bytes,
                // and 0xFE followed by 0xAA writes 257 - 254 = 3 bytes of 0xAA. Both loops stop at
                // the row's end, so a run that is too long cannot spill over.
                if (flag < 0x80) {
                    for (int32_t n = 0; n <= flag && i < count && out < rowBytes; n++) row[out++] = packed[i++];
                } else if (flag > 0x80) {
                    if (i >= count) break;
                    const uint8_t value = packed[i++];
                    for (int32_t n = 0; n < 257 - flag && out < rowBytes; n++) row[out++] = value;
                }
            }
        }
    }
    return true;
}

bool OrvoDrawPackedBits(OrvoReader& in, const BitMap* header, const Rect* srcRect, const Rect* dstRect,
                        int16_t mode) {
    const auto* pm = reinterpret_cast<const PixMap*>(header);
    const bool pixMap = (header->rowBytes & 0x8000) != 0;
    const int32_t depth = pixMap ? pm->pixelSize : 1;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
    const int32_t rowBytes = header->rowBytes & 0x3FFF;
    const int32_t width = int32_t{header->bounds.right} - header->bounds.left;
    const int32_t rows = int32_t{header->bounds.bottom} - header->bounds.top;
    // At depth 1 a width of 9 needs (9 + 7) / 8 = 2 bytes a row; shorter rows would have pixels
    // read from beyond their end.
    if (width <= 0 || rows <= 0 || rowBytes < (width * depth + 7) / 8) return false;
    std::vector<uint8_t> data;
    if (!OrvoUnpackBits(in, rowBytes, rows, &data)) return false;
    PixMap source = *pm;
    if (!pixMap) source = PixMap{};
    source.baseAddr = reinterpret_cast<Ptr>(data.data());
    source.rowBytes = header->rowBytes;
    source.bounds = header->bounds;
    if (pixMap) source.pmTable = pm->pmTable;
    CopyBits(reinterpret_cast<const BitMap*>(&source), nullptr, srcRect, dstRect, mode, nullptr);
    return true;
}

void OrvoDrawPictId(int16_t id, const Rect* rect) { DrawPicture(GetPicture(id), rect); }

// The header is read here for the frame's size alone; DrawPicture reads it again when it plays.
Handle OrvoPictToPixels(int16_t id, int16_t* width, int16_t* height) {
    PicHandle picture = GetPicture(id);
    if (!picture || !*picture) return nullptr;
    const std::vector<uint8_t> bytes = PictureBytes(picture);
    Player player(bytes.data(), bytes.size());
    Rect frame;
    if (!player.ReadHeader(&frame)) return nullptr;
    const int32_t w = int32_t{frame.right} - frame.left, h = int32_t{frame.bottom} - frame.top;
    if (w <= 0 || h <= 0 || int64_t{w} * h > kMaxImageData) return nullptr;
    GrafPtr former = thePort;
    GrafPtr port = OrvoNewOffscreenPort(static_cast<int16_t>(w), static_cast<int16_t>(h), 0);
    if (!port) return nullptr;
    SetPort(port);
    // The same size as the frame but placed at 0, 0, so playback shifts coordinates without
    // scaling them.
    const Rect at = {0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
    DrawPicture(picture, &at);
    Handle pixels = NewHandle(static_cast<Size>(w) * h);
    int32_t rowBytes = 0;
    Rect bounds;
    const uint8_t* bits = OrvoGetOffscreenBits(port, &bounds, &rowBytes, nullptr);
    // The rows are packed closer on the way out: with w = 10 they lie 12 bytes apart in the bitmap
    // and 10 apart in the result. Without a handle the copy is left out, but the cleanup below
    // still runs.
    if (pixels && bits)
        for (int32_t y = 0; y < h; y++)
            std::memcpy(*pixels + static_cast<ptrdiff_t>(y) * w, bits + static_cast<ptrdiff_t>(y) * rowBytes,
                        static_cast<size_t>(w));
    // Done before the disposal, which would set the current port to nil if it were still the
    // offscreen one.
    SetPort(former);
    OrvoDisposeOffscreenPort(port);
    ReleaseResource(reinterpret_cast<Handle>(picture));
    if (width) *width = static_cast<int16_t>(w);
    if (height) *height = static_cast<int16_t>(h);
    return pixels;
}
