// Pictures: the recorder's bytes, record-then-play round trips, standard pictures as other
// programs write them, and damaged pictures.
#include <cstring>
#include <vector>

#include "QDTestSupport.h"
#include "tests/support/Allocators.h"
#include "toolbox/resources/Resources.h"
#include "tools/rescomp/ResFileWriter.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"

namespace {

using namespace qdtest;

// Fixture for tests that record, build or play pictures. Body and FromBytes convert between a
// PicHandle and plain bytes, SamePixels compares what two ports show, and LastMessage reads what
// the player reported. Pictures made here are released by each test with KillPicture.
class PictureTest : public QuickDrawTest {
protected:
    // The base set-up runs first, then the picture manager goes in. The records are cleared last,
    // so a test that expects no messages sees only its own.
    void SetUp() override {
        QuickDrawTest::SetUp();
        OrvoInstallPictureManager();
        host::headless::ClearRecords();
    }
    // The bytes after the 40-byte header.
    static std::vector<uint8_t> Body(PicHandle pic) {
        // The length comes from the handle, not from picSize, so RecorderBytes can check picSize
        // against it independently. The picture must hold at least the 40 header bytes.
        const auto* p = reinterpret_cast<const uint8_t*>(*pic);
        return std::vector<uint8_t>(p + 40, p + GetHandleSize(reinterpret_cast<Handle>(pic)));
    }
    static PicHandle FromBytes(const std::vector<uint8_t>& bytes) {
        Handle h = NewHandle(static_cast<Size>(bytes.size()));
        // An empty vector is a valid input, used by the shortest truncation, and its data pointer
        // may be null, so the copy is skipped.
        if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
        return reinterpret_cast<PicHandle>(h);
    }
    static bool SamePixels(GrafPtr a, GrafPtr b) {
        // The size comes from a alone, so b must be at least as large and both ports must start at
        // (0, 0). Only the first difference is reported.
        const int w = a->portRect.right, h = a->portRect.bottom;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Pixel(a, x, y) != Pixel(b, x, y)) {
                    ADD_FAILURE() << "first difference at " << x << "," << y;
                    return false;
                }
        return true;
    }
    static std::string LastMessage() {
        auto m = host::headless::Messages();
        return m.empty() ? std::string() : m.back().text;
    }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

TEST_F(PictureTest, RecorderBytes) {
    NewPort(20, 20);
    Rect frame = R(0, 0, 20, 20);
    // Each body is compared whole, so it also fixes what is left out. Opcodes are high byte first
    // but their operands low byte first. An opcode starts at an even offset: the one-byte face
    // operand in the last case is followed by a 0 before opcode 3.
    struct Case {
        const char* name;
        void (*calls)();
        std::vector<uint8_t> body;
    } cases[] = {
        {"empty", [] {}, Bytes({0, 0xFF})},
        {"pen size once", [] { PenSize(2, 2); PenSize(2, 2); }, Bytes({0, 7, 2, 0, 2, 0, 0, 0xFF})},
        {"line then line from",
         [] {
             // A move writes nothing by itself; the first line carries its start, v before h,
             // giving 20, 10, 40, 30. The second line starts where the first ended, so it needs
             // only its end point.
             MoveTo(10, 20);
             LineTo(30, 40);
             LineTo(1, 2);
         },
         Bytes({0, 0x20, 20, 0, 10, 0, 40, 0, 30, 0, 0, 0x21, 2, 0, 1, 0, 0, 0xFF})},
        {"colour again after RGB",
         [] {
             // The colour in between makes the last call record again, although its value, 33, is
             // the one recorded first.
             ForeColor(blackColor);
             RGBColor c = {0, 0, 0};
             RGBForeColor(&c);
             ForeColor(blackColor);
         },
         Bytes({0, 0x0E, 33, 0, 0, 0, 0, 0x1A, 0, 0, 0, 0, 0, 0, 0, 0x0E, 33, 0, 0, 0, 0, 0xFF})},
        {"pad byte", [] { TextFace(1); TextFont(3); }, Bytes({0, 4, 1, 0, 0, 3, 3, 0, 0, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicHandle pic = OpenPicture(&frame);
        ASSERT_NE(pic, nullptr);
        c.calls();
        ClosePicture();
        EXPECT_EQ(Body(pic), c.body);
        EXPECT_EQ(static_cast<size_t>((*pic)->picSize), 40 + c.body.size());
        const auto* p = reinterpret_cast<const uint8_t*>(*pic);
        // These bytes follow the two-byte size and the eight-byte frame. The middle word, 0xCAFE,
        // differs from the 0x02FF that StdPicture writes at the same place.
        EXPECT_EQ(std::vector<uint8_t>(p + 10, p + 16), Bytes({0x00, 0x11, 0xCA, 0xFE, 0x0C, 0x00}));
        KillPicture(pic);
    }
}

TEST_F(PictureTest, CopyBitsRecordsBitsRect) {
    NewPort(200, 4);
    Rect frame = R(0, 0, 4, 200);
    std::vector<uint8_t> bits(32);
    // No two neighbouring bytes are equal, so packing finds no run to shorten and each row must
    // come out as one literal block.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i);
    BitMap bm = {reinterpret_cast<Ptr>(bits.data()), 16, R(0, 0, 2, 128)};
    PicHandle pic = OpenPicture(&frame);
    Rect dst = R(1, 2, 3, 130);
    CopyBits(&bm, nullptr, &bm.bounds, &dst, srcOr, nullptr);
    ClosePicture();
    std::vector<uint8_t> want = {0, 0x90, 16, 0, 0, 0, 0, 0, 2, 0, 128, 0, 0, 0, 0, 0, 2, 0, 128, 0,
                                 1, 0, 2, 0, 3, 0, 130, 0, 1, 0};
    for (int row = 0; row < 2; ++row) {
        // A row is its packed length and then the packed data: 17 counts the flag byte plus 16
        // data bytes, and flag 15 means 16 literal bytes follow.
        want.push_back(17);
        want.push_back(15);
        for (int i = 0; i < 16; ++i) want.push_back(static_cast<uint8_t>(row * 16 + i));
    }
    want.insert(want.end(), {0, 0xFF});
    EXPECT_EQ(Body(pic), want);
    KillPicture(pic);
}

// Everything the round trip draws, in a 64 x 48 port.
void Scene() {
    // The scene sets its own pen size and position first and returns the colour to black after the
    // red shape, so that a second run starts from the same pen and colour.
    PenSize(2, 2);
    MoveTo(2, 2);
    LineTo(30, 10);
    LineTo(5, 25);
    PenSize(1, 1);
    Rect r = R(5, 5, 20, 30);
    FrameRect(&r);
    r = R(22, 2, 35, 20);
    PaintOval(&r);
    r = R(2, 35, 20, 60);
    FrameRoundRect(&r, 8, 6);
    r = R(22, 30, 40, 55);
    PaintArc(&r, 45, 90);
    r = R(30, 40, 46, 62);
    FillRect(&r, &gray);
    ForeColor(redColor);
    r = R(8, 40, 14, 50);
    PaintRoundRect(&r, 4, 4);
    ForeColor(blackColor);
    // A region built while the picture records.
    RgnHandle rgn = NewRgn();
    // While the region is open, FrameOval adds to its outline instead of drawing. Only InvertRgn
    // puts the shape on the page, so the recording has to carry the finished region.
    OpenRgn();
    r = R(10, 10, 30, 40);
    FrameOval(&r);
    CloseRgn(rgn);
    InvertRgn(rgn);
    DisposeRgn(rgn);
    // A triangle.
    Handle poly = NewHandle(10 + 4 * 4);
    auto* w = reinterpret_cast<int16_t*>(*poly);
    // The words are the size in bytes, the bounding box and four points, v before h, the last
    // repeating the first: 13 words, 26 bytes, which is what the handle was given.
    const int16_t words[] = {26, 30, 2, 46, 20, 30, 2, 46, 20, 38, 11, 30, 2};
    std::memcpy(w, words, sizeof words);
    PaintPoly(reinterpret_cast<PolyHandle>(poly));
    DisposeHandle(poly);
    // Two bytes per row with only the top four bits in use: 1111, 1001, 1001, 1111, a hollow
    // square. The destination is 8 x 8, so the copy also stretches it to twice its size.
    uint8_t bits[8] = {0xF0, 0, 0x90, 0, 0x90, 0, 0xF0, 0};
    BitMap bm = {reinterpret_cast<Ptr>(bits), 2, R(0, 0, 4, 4)};
    Rect dst = R(40, 2, 48, 10);
    CopyBits(&bm, nullptr, &bm.bounds, &dst, srcCopy, nullptr);
}

TEST_F(PictureTest, RecordThenPlayDrawsTheSamePixels) {
    GrafPtr direct = NewPort(64, 48);
    Scene();
    GrafPtr played = NewPort(64, 48);
    Rect frame = played->portRect;
    PicHandle pic = OpenPicture(&frame);
    Scene();
    ClosePicture();
    // This has to be checked before playback, while the port can only show what recording let
    // through.
    EXPECT_EQ(Count(played, WhiteIndex()), 64 * 48) << "recording drew";
    // Playback starts from a plain pen at the origin, so a match cannot rest on the position the
    // recorded scene left behind.
    PenNormal();
    MoveTo(0, 0);
    DrawPicture(pic, &frame);
    EXPECT_TRUE(SamePixels(direct, played));
    SavePGM(played, "picture_round_trip");
    EXPECT_TRUE(host::headless::Messages().empty()) << LastMessage();

    // Played into a port that records, it is recorded again and plays the same once more.
    GrafPtr again = NewPort(64, 48);
    // Playing pic here only feeds the new recording. The pixels compared below come from copy, so
    // a loss in either pass shows up as a difference.
    PicHandle copy = OpenPicture(&frame);
    DrawPicture(pic, &frame);
    ClosePicture();
    DrawPicture(copy, &frame);
    EXPECT_TRUE(SamePixels(direct, again));
    KillPicture(copy);
    KillPicture(pic);
}

TEST_F(PictureTest, ScalingAndTheCallersState) {
    GrafPtr p = NewPort(40, 40);
    Rect frame = R(0, 0, 10, 10);
    PicHandle pic = OpenPicture(&frame);
    PenSize(1, 2);
    Rect r = R(2, 2, 6, 8);
    FrameRect(&r);
    r = R(1, 1, 2, 2);
    FrameRect(&r);
    ClosePicture();
    // Set after the recording is closed, so these values belong to the caller and not to the
    // picture. Playback has to put them back, along with the pen size.
    MoveTo(7, 9);
    ForeColor(blueColor);
    const int32_t fg = p->fgIndex;
    Rect dst = R(0, 0, 20, 20);
    // Recorded again while played at twice the size: every coordinate and the pen double.
    Rect big = R(0, 0, 40, 40);
    PicHandle twice = OpenPicture(&big);
    DrawPicture(pic, &dst);
    ClosePicture();
    EXPECT_EQ(p->pnLoc.h, 7);
    EXPECT_EQ(p->pnLoc.v, 9);
    EXPECT_EQ(p->pnSize.h, 1);
    EXPECT_EQ(p->fgIndex, fg);
    std::vector<uint8_t> body = Body(twice);
    // Operands are v then h, low byte first: PenSize(1, 2) doubles to v 4, h 2, and the rect (2,
    // 2, 6, 8) to (4, 4, 12, 16).
    const std::vector<uint8_t> pen = {0, 7, 4, 0, 2, 0};
    const std::vector<uint8_t> rect = {0, 0x30, 4, 0, 4, 0, 12, 0, 16, 0};
    // A search instead of a full comparison, because playback may record other state around these
    // two opcodes.
    EXPECT_NE(std::search(body.begin(), body.end(), pen.begin(), pen.end()), body.end());
    EXPECT_NE(std::search(body.begin(), body.end(), rect.begin(), rect.end()), body.end());
    KillPicture(twice);
    KillPicture(pic);
}

// A standard picture written the way other programs do: big-endian, frame (0, 0, 20, 20).
struct StdPicture {
    bool v1;
    OrvoWriter w;
    // Writes the header only. The size word stays 0, then come the frame and the version: one word
    // for version 1, making 12 bytes, or three words and 24 zeros for version 2, making 40.
    explicit StdPicture(bool version1) : v1(version1) {
        w.u16(0);
        for (int16_t v : {0, 0, 20, 20}) w.s16(v);
        if (v1) {
            w.u16(0x1101);
        } else {
            w.u16(0x0011);
            w.u16(0x02FF);
            w.u16(0x0C00);
            w.zeros(24);
        }
    }
    void op(uint16_t code) {
        if (v1) {
            w.u8(static_cast<uint8_t>(code));
        } else {
            // Version 2 opcodes are words at even offsets, so odd-length data, such as the three
            // letters of the font name in StandardScene, gets a 0 after it. Version 1 opcodes are
            // single bytes and need no padding.
            if (w.size() & 1) w.u8(0);
            w.u16(code);
        }
    }
    void rect(int16_t t, int16_t l, int16_t b, int16_t r) {
        for (int16_t v : {t, l, b, r}) w.s16(v);
    }
    // Appends the end opcode, so it must be the last call on a picture and be made once.
    std::vector<uint8_t> end() {
        op(0xFF);
        return w.bytes();
    }
};

// One sequence of operations for both formats: op alone handles the difference in opcode width and
// padding, which lets the test demand identical pixels from the two versions.
std::vector<uint8_t> StandardScene(bool v1) {
    StdPicture p(v1);
    p.op(0x07);  // pen size 2 x 1
    p.w.s16(1);
    p.w.s16(2);
    p.op(0x30);
    p.rect(2, 2, 10, 12);
    p.op(0x3B);  // the same rect inverted
    p.op(0x07);
    p.w.s16(1);
    p.w.s16(1);
    p.op(0x22);  // short line from (12, 14) by (5, 3)
    // The start is v then h in words, but the signed byte offsets are h then v: from v 12, h 14
    // the line ends at v 15, h 19, matching LineTo(19, 15) in the direct drawing.
    p.w.s16(12);
    p.w.s16(14);
    p.w.s8(5);
    p.w.s8(3);
    p.op(0x81);  // a rectangular region painted
    // A region of 10 bytes is its size word and its bounding box alone, so it is exactly that
    // rectangle.
    p.w.u16(10);
    p.rect(14, 2, 18, 6);
    p.op(0xA0);  // a comment
    p.w.u16(100);
    p.op(0x2C);  // font name, skipped by its length
    p.w.u16(3);
    p.w.raw("abc", 3);
    p.op(0x90);  // an image: 1-bit, 2 rows of 8 bytes packed
    p.w.u16(8);
    p.rect(0, 0, 2, 8);
    p.rect(0, 0, 2, 8);
    p.rect(16, 10, 18, 18);
    p.w.u16(srcCopy);
    for (int row = 0; row < 2; ++row) {
        // Each row packs into 2 bytes: 0xF9 is -7 as a signed byte, which repeats the next byte 1
        // + 7 = 8 times.
        p.w.u8(2);
        p.w.u8(0xF9);  // 0xAA eight times
        p.w.u8(0xAA);
    }
    return p.end();
}

TEST_F(PictureTest, StandardPicturesOfBothVersions) {
    Rect frame = R(0, 0, 20, 20);
    GrafPtr v1 = NewPort(20, 20);
    PicHandle a = FromBytes(StandardScene(true));
    DrawPicture(a, &frame);
    GrafPtr v2 = NewPort(20, 20);
    PicHandle b = FromBytes(StandardScene(false));
    DrawPicture(b, &frame);
    EXPECT_TRUE(host::headless::Messages().empty()) << LastMessage();
    EXPECT_TRUE(SamePixels(v1, v2));
    // The same drawn directly.
    GrafPtr direct = NewPort(20, 20);
    PenSize(2, 1);
    Rect r = R(2, 2, 10, 12);
    FrameRect(&r);
    InvertRect(&r);
    PenSize(1, 1);
    MoveTo(14, 12);
    LineTo(19, 15);
    r = R(14, 2, 18, 6);
    PaintRect(&r);
    uint8_t bits[2] = {0xAA, 0xAA};
    BitMap bm = {reinterpret_cast<Ptr>(bits), 1, R(0, 0, 2, 8)};
    Rect dst = R(16, 10, 18, 18);
    CopyBits(&bm, nullptr, &bm.bounds, &dst, srcCopy, nullptr);
    EXPECT_TRUE(SamePixels(direct, v2));
    KillPicture(a);
    KillPicture(b);
}

TEST_F(PictureTest, DamagedPicturesStopCleanly) {
    GrafPtr p = NewPort(20, 20);
    Rect frame = R(0, 0, 20, 20);
    // An unknown opcode names itself and stops.
    StdPicture bad(false);
    bad.op(0x6F);
    // This would paint the whole frame, so 400 white pixels afterwards prove that playback ended
    // at the unknown opcode and did not skip it.
    bad.op(0x31);
    bad.rect(0, 0, 20, 20);
    PicHandle pic = FromBytes(bad.end());
    DrawPicture(pic, &frame);
    EXPECT_EQ(LastMessage(), "PICT 2: Opcode $006f inconnu");
    EXPECT_EQ(Count(p, WhiteIndex()), 400);
    KillPicture(pic);
    // Unknown kinds and versions.
    for (auto [bytes, message] : {std::pair{Bytes({0, 0, 0, 0, 0, 0, 0, 20, 0, 20, 0x12, 0x34}), "type de PICT inconnu !"},
                                  std::pair{Bytes({0, 0, 0, 0, 0, 0, 0, 20, 0, 20, 0, 0x11, 0, 1}), "PICT 2: Bad version"}}) {
        pic = FromBytes(bytes);
        DrawPicture(pic, &frame);
        EXPECT_EQ(LastMessage(), message);
        KillPicture(pic);
    }
    // Every truncation of a standard picture, and of one with sizes gone wrong: nothing read past
    // the end (the sanitizers watch), nothing hangs.
    std::vector<uint8_t> good = StandardScene(false);
    // Starts at no bytes at all, so the cuts fall inside the header, the opcodes, the operands and
    // the packed rows alike.
    for (size_t n = 0; n < good.size(); ++n) {
        pic = FromBytes(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(n)));
        DrawPicture(pic, &frame);
        KillPicture(pic);
    }
    // One byte after the header is replaced at a time, from a fresh copy, so errors do not add up.
    // The final byte, the low half of the end opcode, is left as it is.
    for (size_t at = 40; at + 1 < good.size(); ++at)
        for (uint8_t v : {0x00, 0x01, 0x7F, 0xFF}) {
            std::vector<uint8_t> bytes = good;
            bytes[at] = v;
            pic = FromBytes(bytes);
            DrawPicture(pic, &frame);
            KillPicture(pic);
        }
    // An empty frame draws nothing and divides by nothing.
    std::vector<uint8_t> empty = good;
    // Bytes 8 and 9 hold the frame's right side. At 0 it equals the left side, so the width to
    // scale by is zero.
    empty[8] = 0;
    empty[9] = 0;
    Rect all = p->portRect;
    // The damaged pictures above may have drawn, so the port is wiped before the white pixels are
    // counted.
    EraseRect(&all);
    pic = FromBytes(empty);
    DrawPicture(pic, &frame);
    EXPECT_EQ(Count(p, WhiteIndex()), 400);
    KillPicture(pic);
}

TEST_F(PictureTest, NestedRegionKeepsThePagesPendingMove) {
    NewPort(20, 20);
    Rect frame = R(0, 0, 20, 20);
    PicHandle pic = OpenPicture(&frame);
    // This move is still unwritten when the region opens. The region's own move and line must
    // neither appear in the picture nor replace it: the single line recorded has to start at v 4,
    // h 3.
    MoveTo(3, 4);
    RgnHandle rgn = NewRgn();
    OpenRgn();
    MoveTo(9, 9);
    LineTo(12, 12);
    CloseRgn(rgn);
    DisposeRgn(rgn);
    MoveTo(3, 4);
    LineTo(10, 4);
    ClosePicture();
    const std::vector<uint8_t> body = Body(pic);
    EXPECT_EQ(body, Bytes({0, 0x20, 4, 0, 3, 0, 4, 0, 10, 0, 0, 0xFF}));
    KillPicture(pic);
}

}  // namespace


namespace {

// A recording that cannot grow keeps its header alone and says so, even when a region was
// recorded (and closed) after the failure.
TEST_F(PictureTest, AFailedGrowthKeepsOnlyTheHeader) {
    NewPort(20, 20);
    Rect frame = R(0, 0, 20, 20);
    PicHandle pic = OpenPicture(&frame);
    PenSize(2, 2);
    {
        // The block limits the failure to the loop. Once it closes, the region calls below can
        // allocate again, while the recording must stay failed.
        testsupport::ScopedFailingHeap heap;
        testsupport::FailingHeap::FailAll();
        // Enough to outgrow the room the recording keeps ahead.
        for (int16_t n = 3; n < 200; n++) PenSize(n, n);
    }
    RgnHandle rgn = NewRgn();
    OpenRgn();
    Rect r = R(2, 2, 10, 10);
    FrameOval(&r);
    CloseRgn(rgn);
    // The failed recording must not spoil the region, which is built by its own calls and still
    // has to come out whole.
    EXPECT_FALSE(EmptyRgn(rgn));
    DisposeRgn(rgn);
    // Small enough to fit again, so this would show up in the body if recording resumed after the
    // failure.
    PenSize(4, 4);
    ClosePicture();
    EXPECT_EQ(Body(pic), Bytes({0, 0xFF}));
    EXPECT_EQ(LastMessage(), "Depassement de la taille maximale en pict");
    KillPicture(pic);
}

}  // namespace

namespace {

TEST_F(PictureTest, PicturesByIdAndIntoPixels) {
    std::vector<uint8_t> file;
    std::string error;
    OrvoResource pict;
    pict.type = FourCC("PICT");
    pict.id = 200;
    pict.data = StandardScene(false);
    ASSERT_TRUE(OrvoWriteResFile({pict}, &file, &error)) << error;
    OrvoResetResources();
    // The stream reads straight from the vector's memory, so file must neither change nor go away
    // while the resource file is in use.
    FILE* f = fmemopen(file.data(), file.size(), "rb");
    ASSERT_GT(OrvoOpenResStream(f, "pict.rsr"), 0);
    GrafPtr direct = NewPort(20, 20);
    PicHandle pic = FromBytes(StandardScene(false));
    Rect frame = R(0, 0, 20, 20);
    DrawPicture(pic, &frame);
    KillPicture(pic);
    GrafPtr byId = NewPort(20, 20);
    OrvoDrawPictId(200, &frame);
    EXPECT_TRUE(SamePixels(direct, byId));
    // Into pixels at the frame's size: every inked pixel as drawn, below the inverted rect (which
    // inverts a new bitmap's pixels, not white ones).
    int16_t w = 0, h = 0;
    Handle pixels = OrvoPictToPixels(200, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    ASSERT_EQ(GetHandleSize(pixels), 400);
    int ink = 0;
    for (int y = 11; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // White is skipped because a new bitmap is not filled with white, so untouched pixels
            // differ between the two.
            if (Pixel(direct, x, y) == WhiteIndex()) continue;
            ++ink;
            EXPECT_EQ(static_cast<uint8_t>((*pixels)[y * 20 + x]), Pixel(direct, x, y)) << x << "," << y;
        }
    // Keeps the loop from passing with nothing compared. The 4 x 4 region gives 16 pixels and the
    // image's two 0xAA rows give 8; the line supplies the rest.
    EXPECT_GT(ink, 25);
    DisposeHandle(pixels);
    // An id with no picture gives a null handle, so callers have to test the result before using
    // it.
    EXPECT_EQ(OrvoPictToPixels(201, &w, &h), nullptr);
    OrvoResetResources();
}

}  // namespace
