/*
 * Draws shapes into small offscreen ports through the toolbox calls and checks the pixels that
 * come out. NewPort hands over a white port and makes it current; the drawing calls take no port
 * argument, so tests with two ports call SetPort before drawing, and Picture, Count and Pixel then
 * read back the port they are given. Expected results come in three forms: a picture written out
 * as text, a rule worked out again for each pixel, or a second port drawn another way that must
 * match. Pen, colours and clip stay set between calls, so the tests reset them where a later step
 * depends on it. One test draws into an open picture instead and checks the recorded opcodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Recorder.h"

using qdtest::QuickDrawTest;
using qdtest::Lcg;
using qdtest::R;

namespace {

// Letters for Picture's mark argument. Picture handles the white and black indexes itself before
// asking, so neither needs a case here; any index without a letter shows as "?" and makes the
// comparison fail.
std::string Colours(uint8_t v) {
    switch (v) {
    case 191: return "r";
    case 16: return "b";
    case 10: return "h";
    default: return "?";
    }
}

// Adds picture recording to the QuickDraw fixture, for checking which opcodes a drawing call
// writes rather than which pixels it sets.
class RasterizerTest : public QuickDrawTest {
protected:
    // Runs draw with a picture open on the current port and returns what was recorded. draw is a
    // plain function pointer, so a lambda passed here can't capture and has to build its own
    // rects. The frame is a token 1 x 1 rect: shapes outside it are still recorded.
    std::vector<OrvoRecordedOp> Recorded(void (*draw)()) {
        Rect frame = R(0, 0, 1, 1);
        PicHandle pic = OrvoGetPictureProcs().openPicture(&frame);
        draw();
        OrvoGetPictureProcs().closePicture();
        // The list is read while the picture still exists, because killPicture disposes of it.
        // Skipping that call would leave its handle behind and trip the leak count in TearDown.
        std::vector<OrvoRecordedOp> ops = OrvoReadOpcodeList(pic);
        OrvoGetPictureProcs().killPicture(pic);
        return ops;
    }
    // Drops the operands, so a test can compare the order of opcodes in one go and look at chosen
    // operands separately.
    static std::vector<uint16_t> Codes(const std::vector<OrvoRecordedOp>& ops) {
        std::vector<uint16_t> codes;
        for (const auto& op : ops) codes.push_back(op.opcode);
        return codes;
    }
};

TEST_F(RasterizerTest, Rectangles) {
    GrafPtr p = NewPort(12, 12);
    // Bottom and right are exclusive: rows and columns 0 to 9 are painted, hence 100 pixels.
    Rect r = R(0, 0, 10, 10);
    PaintRect(&r);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 100);
    EraseRect(&r);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 0);

    // The frame's thickness goes inward. With a 2 x 2 pen on a 10 x 10 rect the bands are rows 0-1
    // and 8-9 and columns 0-1 and 8-9, and row 10 stays white.
    PenSize(2, 2);
    FrameRect(&r);
    EXPECT_EQ(Picture(p),
              "##########..\n"
              "##########..\n"
              "##......##..\n"
              "##......##..\n"
              "##......##..\n"
              "##......##..\n"
              "##......##..\n"
              "##......##..\n"
              "##########..\n"
              "##########..\n"
              "............\n"
              "............\n");
    EXPECT_EQ(p->pnLoc.h, 0);  // FrameRect leaves the pen where it was
    EXPECT_EQ(p->pnSize.h, 2);

    // With an xor pen, overdrawn pixels show: a rect 2 high has no side runs; 3 high has them, and
    // its corners are drawn twice.
    Rect all = R(0, 0, 12, 12);
    EraseRect(&all);
    PenNormal();
    PenMode(patXor);
    // The second rect covers rows 4 to 6. Its side runs pass through the top and bottom rows, so
    // columns 0 and 4 are inverted twice there and come out white, leaving ".###." above and below
    // "#...#".
    Rect two = R(0, 0, 2, 5), three = R(4, 0, 7, 5);
    FrameRect(&two);
    FrameRect(&three);
    EXPECT_EQ(Picture(p),
              "#####.......\n"
              "#####.......\n"
              "............\n"
              "............\n"
              ".###........\n"
              "#...#.......\n"
              ".###........\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n");
    PenNormal();
    EraseRect(&all);
    // Top 5 lies below bottom 2 and left 5 is right of right 2; the other rect has no height.
    // Neither is normalised before drawing.
    Rect inverted = R(5, 5, 2, 2);
    PaintRect(&inverted);  // inverted and empty rects fill nothing
    Rect empty = R(3, 3, 3, 8);
    PaintRect(&empty);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 0);
}

// Pins the exact pixels a line picks, its end point included, and where it leaves the pen.
TEST_F(RasterizerTest, LinesStepIn16Dot16) {
    GrafPtr p = NewPort(12, 12);
    // Ten columns over three rows is 3 1/3 columns a row, so the runs are columns 0-2, 3-6 and
    // 7-9, then the end pixel at column 10.
    MoveTo(0, 0);
    LineTo(10, 3);
    EXPECT_EQ(p->pnLoc.h, 10);
    EXPECT_EQ(p->pnLoc.v, 3);
    // Drawn from right to left, yet the runs on rows 8 to 11 are the same 0-2, 3-6, 7-9 and 10 as
    // above. Stepping from the starting end instead could split the runs differently.
    MoveTo(10, 11);
    LineTo(0, 8);  // the same slope the other way: ordered from the upper end
    MoveTo(11, 0);
    LineTo(9, 6);  // steep: column by column
    EXPECT_EQ(Picture(p),
              "###........#\n"
              "...####....#\n"
              ".......###.#\n"
              "..........#.\n"
              "..........#.\n"
              "..........#.\n"
              ".........#..\n"
              "............\n"
              "###.........\n"
              "...####.....\n"
              ".......###..\n"
              "..........#.\n");
    Rect all = R(0, 0, 12, 12);
    EraseRect(&all);
    // A wide pen hangs right and below.
    PenSize(2, 3);
    // The pen's top left corner follows the line. Down column 1 from row 1 to 4 it covers columns
    // 1-2 and rows 1-6; the relative move of 5 then covers columns 1-7 on rows 4-6.
    MoveTo(1, 1);
    LineTo(1, 4);
    Line(5, 0);
    EXPECT_EQ(p->pnLoc.h, 6);
    EXPECT_EQ(p->pnLoc.v, 4);
    EXPECT_EQ(Picture(p),
              "............\n"
              ".##.........\n"
              ".##.........\n"
              ".##.........\n"
              ".#######....\n"
              ".#######....\n"
              ".#######....\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n"
              "............\n");
}

TEST_F(RasterizerTest, LongLinesDoNotOverflow) {
    // Spans of more than 32767 pixels: the 16.16 stepping is computed wide.
    GrafPtr p = NewPort(64, 8);
    // 64000 columns over three rows is about 21333 a row, so row 1 holds roughly columns -10667 to
    // 10667 and crosses the entire port, while rows 0 and 2 stay clear of it.
    MoveTo(-32000, 0);
    LineTo(32000, 3);
    for (int x = 0; x < 64; ++x) {
        ASSERT_EQ(Pixel(p, x, 1), qdtest::BlackIndex()) << x;
        ASSERT_EQ(Pixel(p, x, 0), qdtest::WhiteIndex()) << x;
        ASSERT_EQ(Pixel(p, x, 2), qdtest::WhiteIndex()) << x;
    }
    GrafPtr q = NewPort(8, 64);
    // The same line with the axes exchanged, to take the steep path: column 1 fills the port from
    // top to bottom.
    MoveTo(0, -32000);
    LineTo(3, 32000);
    for (int y = 0; y < 64; ++y) {
        ASSERT_EQ(Pixel(q, 1, y), qdtest::BlackIndex()) << y;
        ASSERT_EQ(Pixel(q, 2, y), qdtest::WhiteIndex()) << y;
    }
    // A difference of 65535 in both directions, the largest two 16-bit coordinates can have. The
    // pen must still land on the end point; the pixels are not checked.
    MoveTo(32767, 32767);
    LineTo(-32768, -32768);
    EXPECT_EQ(q->pnLoc.h, -32768);
}

TEST_F(RasterizerTest, Ovals) {
    GrafPtr p = NewPort(12, 12);
    Rect odd = R(0, 0, 11, 11);
    // An odd rect has a middle row and column, here 5, so the oval must mirror left to right and
    // top to bottom about it, and, being a circle, across the diagonal too.
    PaintOval(&odd);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            uint8_t v = Pixel(p, x, y);
            ASSERT_EQ(v, Pixel(p, 10 - x, y));
            ASSERT_EQ(v, Pixel(p, x, 10 - y));
            ASSERT_EQ(v, Pixel(p, y, x));
        }
    Rect all = R(0, 0, 12, 12);
    EraseRect(&all);
    Rect even = R(0, 0, 10, 10);
    // The centre is at 5 and the radius is 5, which reaches from 0 to 10: eleven pixels for a rect
    // of ten.
    PaintOval(&even);  // one row and one column past an even rect
    EXPECT_EQ(Picture(p),
              "...#####....\n"
              "..#######...\n"
              ".#########..\n"
              "###########.\n"
              "###########.\n"
              "###########.\n"
              "###########.\n"
              "###########.\n"
              ".#########..\n"
              "..#######...\n"
              "...#####....\n"
              "............\n");
    EraseRect(&all);
    // A 1 x 1 rect paints its single pixel, but a rect one wide and five high paints nothing, so
    // the total stays at 1.
    Rect dot = R(0, 0, 1, 1), thin = R(2, 2, 7, 3);
    PaintOval(&dot);
    PaintOval(&thin);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 1);
    EXPECT_EQ(Pixel(p, 0, 0), qdtest::BlackIndex());

    EraseRect(&all);
    // The framed outline sits inside the painted one: this same rect was painted on rows and
    // columns 0 to 10, but its outline runs on 1 to 9.
    FrameOval(&even);
    Rect small = R(1, 1, 6, 10);
    // The pen is 2 wide and 1 high, so the red outline has double sides and single top and bottom
    // rows. It is drawn last and covers the black outline where they meet, as on row 4.
    PenSize(2, 1);
    ForeColor(redColor);
    FrameOval(&small);
    EXPECT_EQ(Picture(p, Colours),
              "............\n"
              "....###.....\n"
              "..rrrrrrrr..\n"
              "..rr....rr..\n"
              ".#rrrrrrrr..\n"
              ".#.......#..\n"
              ".#.......#..\n"
              "..#.....#...\n"
              "...#...#....\n"
              "....###.....\n"
              "............\n"
              "............\n");
    EXPECT_EQ(p->pnLoc.h, 0);
}

// Checks ovals too large for 32-bit products by comparing the painted pixels with the ellipse
// equation in floating point.
TEST_F(RasterizerTest, WideOvalsDoNotOverflow) {
    // rx * rx * ry passes 2^31 at radii past about 1290. The port sits where each outline crosses
    // it at 45 degrees.
    GrafPtr p = NewPort(64, 64);
    struct Case {
        // The first circle has its centre at 1092 and a radius of 1500. At 45 degrees the outline
        // is 1500 * 0.7071 = 1061 up and left of the centre, near pixel (31, 31), the middle of
        // the port.
        Rect r;
        double cx, cy, rx, ry;
    } cases[] = {{R(-408, -408, 2592, 2592), 1092, 1092, 1500, 1500}, {R(-407, -700, 2593, 4300), 1800, 1093, 2500, 1500}};
    for (const Case& c : cases) {
        Rect all = R(0, 0, 64, 64);
        EraseRect(&all);
        PaintOval(&c.r);
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Distance of the pixel's centre from the oval's centre, in radii: below 1 is
                // inside, 1 is on the outline.
                double dx = (x + 0.5 - c.cx) / c.rx, dy = (y + 0.5 - c.cy) / c.ry;
                double d = std::sqrt(dx * dx + dy * dy);
                bool painted = Pixel(p, x, y) == qdtest::BlackIndex();
                // Pixels within about 1.5 of the outline may go either way, since rounding decides
                // them. Beyond that band, painted must agree with inside. ry is the smaller or
                // equal radius in both cases, so it turns the distance back into pixels.
                if (std::fabs(d - 1.0) * c.ry > 1.5 && painted != (d < 1.0)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.rx;
        // Painted and white pixels must both be plentiful, which shows that the outline really
        // crosses the port and both sides were tested.
        EXPECT_GT(Count(p, qdtest::BlackIndex()), 1000);
        EXPECT_LT(Count(p, qdtest::BlackIndex()), 64 * 64 - 1000);
    }
    Rect all = R(0, 0, 64, 64);
    EraseRect(&all);
    // The port lies near the centre of this oval, far from its outline: framing must leave it
    // white, and painting must fill all 4096 pixels.
    Rect around = R(-30000, -30000, 30000, 30000);
    FrameOval(&around);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 0);
    PaintOval(&around);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 64 * 64);
}

TEST_F(RasterizerTest, RoundedRectangles) {
    GrafPtr p = NewPort(14, 12);
    Rect r = R(1, 1, 11, 13);
    // Corner ovals of 6 x 6 give a corner radius of 3. The outline touches the rect's own last
    // row, 10, and last column, 12.
    FrameRoundRect(&r, 6, 6);
    EXPECT_EQ(Picture(p),
              "..............\n"
              "...########...\n"
              "..#........#..\n"
              ".#..........#.\n"
              ".#..........#.\n"
              ".#..........#.\n"
              ".#..........#.\n"
              ".#..........#.\n"
              ".#..........#.\n"
              "..#........#..\n"
              "...########...\n"
              "..............\n");
    Rect all = R(0, 0, 12, 14);
    EraseRect(&all);
    // The painted shape has the same columns as the frame but ends on row 9, one row above the
    // frame's last one.
    PaintRoundRect(&r, 6, 6);
    EXPECT_EQ(Picture(p),
              "..............\n"
              "...########...\n"
              "..##########..\n"
              ".############.\n"
              ".############.\n"
              ".############.\n"
              ".############.\n"
              ".############.\n"
              "..##########..\n"
              "...########...\n"
              "..............\n"
              "..............\n");
}

TEST_F(RasterizerTest, RoundedCornersStayInsideTheRect) {
    // Ovals far larger than the rect, tiny rects, wide pens: nothing outside the rect.
    GrafPtr p = NewPort(40, 40);
    const Rect rects[] = {R(10, 10, 20, 20), R(10, 10, 11, 11), R(10, 10, 12, 12), R(10, 10, 11, 16),
                          R(10, 10, 25, 13), R(10, 10, 13, 30)};
    const int16_t ovals[] = {0, 1, 3, 8, 40, 200, -8};
    const int16_t pens[] = {1, 2, 3};
    for (const Rect& r : rects)
        for (int16_t o : ovals)
            for (int16_t pen : pens) {
                // A frame needs room for the pen on two opposite sides. A rect 3 wide is therefore
                // tried with pen 1 alone, and rects with a side of 1 are passed over for all three
                // pens.
                if (pen * 2 > r.right - r.left || pen * 2 > r.bottom - r.top) continue;
                Rect all = R(0, 0, 40, 40);
                EraseRect(&all);
                PenSize(pen, pen);
                FrameRoundRect(&r, o, o);
                PenNormal();
                // Painted on top of the frame with an oval half as high as it is wide, so unequal
                // corners are covered too. One scan then catches a stray pixel from either call.
                PaintRoundRect(&r, o, static_cast<int16_t>(o / 2));
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 40; ++x) {
                        bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        if (!inside) {
                            ASSERT_EQ(Pixel(p, x, y), qdtest::WhiteIndex())
                                << r.right - r.left << "x" << r.bottom - r.top << " oval " << o << " pen " << pen
                                << " at " << x << "," << y;
                        }
                    }
                // Staying inside the rect proves nothing if nothing was drawn.
                ASSERT_GT(Count(p, qdtest::BlackIndex()), 0);
            }
    // A 10 x 10 rect with 40 x 40 ovals is a circle of the rect's own size.
    Rect all = R(0, 0, 40, 40);
    EraseRect(&all);
    // The middle of the top edge and of the left edge are on the circle, and the rect's corner is
    // not. Ovals used at their full 40 x 40 would not fit in the rect.
    Rect r = R(10, 10, 20, 20);
    FrameRoundRect(&r, 40, 40);
    EXPECT_EQ(Pixel(p, 15, 10), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 10, 15), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 10, 10), qdtest::WhiteIndex());
}

TEST_F(RasterizerTest, ArcsAndWedges) {
    GrafPtr p = NewPort(102, 102);
    Rect r = R(0, 0, 100, 100);
    // Angles run clockwise from the top: 0 is the top middle and 90 the right middle. The point at
    // 90 has h 100, one past the rect's last column, which is why the port is larger than the
    // rect.
    Point end = OrvoPointOnOval(&r, 90);
    EXPECT_EQ(end.h, 100);
    EXPECT_EQ(end.v, 50);
    Point top = OrvoPointOnOval(&r, 0);
    EXPECT_EQ(top.h, 50);
    EXPECT_EQ(top.v, 0);
    MoveTo(7, 9);
    // Covers the top right quarter. The point at 45 degrees must be drawn, the two pixels checked
    // last lie outside the quarter and must stay white, and the pen must stay where MoveTo put it.
    FrameArc(&r, 0, 90);
    EXPECT_EQ(p->pnLoc.h, 7);
    EXPECT_EQ(p->pnLoc.v, 9);
    EXPECT_EQ(Pixel(p, 100, 50), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 50, 0), qdtest::BlackIndex());
    Point mid = OrvoPointOnOval(&r, 45);
    EXPECT_EQ(Pixel(p, mid.h, mid.v), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 20, 20), qdtest::WhiteIndex());
    EXPECT_EQ(Pixel(p, 50, 100), qdtest::WhiteIndex());

    // The wedge: inside its quarter of the oval, nothing outside it.
    Rect all = R(0, 0, 102, 102);
    EraseRect(&all);
    // Starts at the right and turns 90 degrees clockwise, giving the lower right quarter.
    PaintArc(&r, 90, 90);
    int outside = 0;
    for (int y = 0; y < 102; ++y)
        for (int x = 0; x < 102; ++x) {
            double dx = x + 0.5 - 50, dy = y + 0.5 - 50;
            bool in = dx >= 0 && dy >= 0 && dx * dx + dy * dy < 50 * 50;
            // Pixels close to the circle or to either straight edge are not judged, as rounding
            // decides them.
            bool near = std::fabs(std::sqrt(dx * dx + dy * dy) - 50) < 1.5 || std::fabs(dx) < 1.5 || std::fabs(dy) < 1.5;
            bool painted = Pixel(p, x, y) == qdtest::BlackIndex();
            if (painted != in && !near) ++outside;
        }
    EXPECT_EQ(outside, 0);

    // An odd negative arc splits into halves that add up: drawn either way round, the same pixels.
    GrafPtr a = NewPort(64, 64), b = NewPort(64, 64);
    // The centre is (-15962, -387) and the radius 16000, so the point at 91.5 degrees lands near
    // (32, 32). One degree is about 279 pixels here: the stretch from 91 to 92 degrees alone spans
    // the port, and losing it when 3 is halved would show.
    Rect huge = R(-16387, -31962, 15613, 38);  // 91.5 degrees falls on the port
    SetPort(a);
    FrameArc(&huge, 93, -3);
    SetPort(b);
    FrameArc(&huge, 90, 3);
    int same = 0, drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            drawn += Pixel(a, x, y) == qdtest::BlackIndex();
            same += Pixel(a, x, y) == Pixel(b, x, y);
        }
    EXPECT_EQ(same, 64 * 64);
    // Two blank ports would match as well, so some pixels must have been drawn.
    EXPECT_GT(drawn, 0);
}

TEST_F(RasterizerTest, Polygons) {
    GrafPtr p = NewPort(12, 12);
    // A polygon block is a 10-byte header, the size word and the bounding box, followed by 4 bytes
    // a point: 22 bytes for three points.
    auto poly = reinterpret_cast<PolyHandle>(NewHandle(10 + 3 * 4));
    (*poly)->polySize = 10 + 3 * 4;
    (*poly)->polyBBox = R(1, 1, 10, 10);
    // Points hold v before h, so {10, 1} is the lower left corner. The first point is not repeated
    // at the end: FramePoly closes the outline itself, which draws the left side.
    Point* pts = reinterpret_cast<Point*>(reinterpret_cast<char*>(*poly) + 10);
    pts[0] = {1, 1};
    pts[1] = {10, 10};
    pts[2] = {10, 1};
    FramePoly(poly);
    EXPECT_EQ(Picture(p),
              "............\n"
              ".#..........\n"
              ".##.........\n"
              ".#.#........\n"
              ".#..#.......\n"
              ".#...#......\n"
              ".#....#.....\n"
              ".#.....#....\n"
              ".#......#...\n"
              ".#.......#..\n"
              ".##########.\n"
              "............\n");
    Rect all = R(0, 0, 12, 12);
    EraseRect(&all);
    // The fill leaves out the bottom row, 10, which the frame does draw, and stops at column 9.
    PaintPoly(poly);
    EXPECT_EQ(Picture(p),
              "............\n"
              ".#..........\n"
              ".##.........\n"
              ".###........\n"
              ".####.......\n"
              ".#####......\n"
              ".######.....\n"
              ".#######....\n"
              ".########...\n"
              ".#########..\n"
              "............\n"
              "............\n");
    // Counts from outside data: a size word beyond the handle, below the header, or negative.
    for (int16_t size : {int16_t{400}, int16_t{9}, int16_t{-30}, int16_t{11}}) {
        EraseRect(&all);
        (*poly)->polySize = size;
        FramePoly(poly);
        PaintPoly(poly);
        ErasePoly(poly);
        InvertPoly(poly);
        FillPoly(poly, &gray);
        // One whole point needs 14 bytes. Below that there is nothing to draw, and all five verbs
        // must leave the port white. For 400 this loop only requires that the calls return.
        if (size < 14) {
            EXPECT_EQ(Count(p, qdtest::BlackIndex()), 0) << size;
        }
    }
    int32_t n = 0;
    (*poly)->polySize = 400;
    // The count is limited by the handle's real size: (22 - 10) / 4 = 3, not the 97 that 400 would
    // give.
    OrvoPolyPoints(poly, &n);
    EXPECT_EQ(n, 3);
    DisposeHandle(reinterpret_cast<Handle>(poly));
}

// Every pen mode over a background of two colours, with the gray pattern: the expected pixel is
// worked out from the mode's rule for each pixel.
TEST_F(RasterizerTest, PenModesOverAPatternedBackground) {
    GrafPtr p = NewPort(16, 4);
    const uint8_t* inv = OrvoInvertTable();
    const uint8_t fg = 191, bk = 16, hilite = fg;  // red on blue, no inversion colour configured
    const int16_t modes[] = {srcCopy, srcOr,    srcXor,    srcBic,    notSrcCopy, notSrcOr,  notSrcXor, notSrcBic,
                             patCopy, patOr,    patXor,    patBic,    notPatCopy, notPatOr,  notPatXor, notPatBic,
                             kOrvoHiliteMode};
    for (int16_t mode : modes) {
        SCOPED_TRACE(mode);
        // The previous pass left its own mode and the gray pattern on the pen; the stripes must be
        // laid down plain.
        PenNormal();
        ForeColor(blackColor);
        BackColor(whiteColor);
        for (int x = 0; x < 16; ++x) {
            // Blue is also the background colour set below, so hilite mode has pixels to swap,
            // while the white and green columns must stay as they are.
            ForeColor(x % 3 == 0 ? blueColor : x % 3 == 1 ? whiteColor : greenColor);
            Rect col = R(0, static_cast<int16_t>(x), 4, static_cast<int16_t>(x + 1));
            PaintRect(&col);
        }
        std::vector<uint8_t> before;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) before.push_back(Pixel(p, x, y));
        ForeColor(redColor);
        BackColor(blueColor);
        PenPat(&gray);
        PenMode(mode);
        Rect all = R(0, 0, 4, 16);
        PaintRect(&all);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t was = before[static_cast<size_t>(y * 16 + x)];
                // The leftmost pixel is the pattern byte's high bit. The mode's low two bits
                // choose copy, or, xor or bic, and bit 4 flips the pattern first: notPatXor is 14,
                // so a clear pattern bit inverts the pixel and a set one leaves it.
                bool bit = (gray.pat[y] >> (7 - (x & 7))) & 1;
                if (mode & 4) bit = !bit;
                uint8_t want = was;
                if (mode & 0x80) want = was == bk ? hilite : was == hilite ? bk : was;
                else if ((mode & 3) == 0) want = bit ? fg : bk;
                else if ((mode & 3) == 1) want = bit ? fg : was;
                else if ((mode & 3) == 2) want = bit ? inv[was] : was;
                else want = bit ? bk : was;
                ASSERT_EQ(Pixel(p, x, y), want) << x << "," << y;
            }
    }
    // patXor twice gives back every cube and grey pixel.
    PenMode(patXor);
    PenPat(&black);
    for (int i = 0; i < 16; ++i) {
        ForeColor(redColor);
        // Red climbs from 0 to 60000 while green falls from 65535 to 5535, giving sixteen mixed
        // colours without leaving 16 bits.
        RGBColor c = {static_cast<uint16_t>(i * 4000), static_cast<uint16_t>(65535 - i * 4000), 30000};
        RGBForeColor(&c);
        Rect col = R(0, static_cast<int16_t>(i), 4, static_cast<int16_t>(i + 1));
        PenMode(patCopy);
        PaintRect(&col);
    }
    std::vector<uint8_t> before;
    for (int x = 0; x < 16; ++x) before.push_back(Pixel(p, x, 2));
    PenMode(patXor);
    Rect all = R(0, 0, 4, 16);
    PaintRect(&all);
    PaintRect(&all);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Pixel(p, x, 2), before[static_cast<size_t>(x)]);
}

// Rows that are one colour are filled whole, the others pixel by pattern bit: a pattern mixing both,
// from a row and column that are not its first, gives each pixel its own bit.
TEST_F(RasterizerTest, PatternsWithSolidAndMixedRows) {
    GrafPtr p = NewPort(24, 20);
    // Rows of all ones, all zeros and mixed bits sit next to each other, so the fill has to change
    // method from row to row.
    const Pattern mixed = {{0xFF, 0x00, 0xAA, 0xFF, 0x0F, 0x00, 0xFF, 0x81}};
    const Pattern solid = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    const uint8_t fg = 191, bk = 16;  // red on blue
    for (const Pattern* pat : {&mixed, &solid})
        for (int16_t mode : {patCopy, patOr, notPatCopy, notPatBic}) {
            SCOPED_TRACE(mode);
            PenNormal();
            ForeColor(greenColor);
            Rect all = R(0, 0, 20, 24);
            PaintRect(&all);
            const uint8_t was = Pixel(p, 0, 0);
            // The old colour must differ from both pen colours, or a skipped pixel could not be
            // told from a painted one.
            ASSERT_NE(was, fg);
            ASSERT_NE(was, bk);
            ForeColor(redColor);
            BackColor(blueColor);
            PenPat(pat);
            PenMode(mode);
            // The pattern is anchored to the port, not to the box. Row 4 uses 0x0F: columns 5-7
            // are set, 8-11 clear, 12-15 set, although the box begins at column 5.
            Rect box = R(3, 5, 17, 22);
            RgnHandle rgn = NewRgn();
            RectRgn(rgn, &box);
            PaintRgn(rgn);
            DisposeRgn(rgn);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 24; ++x) {
                    bool bit = ((pat->pat[y & 7] >> (7 - (x & 7))) & 1) != ((mode & 4) != 0);
                    uint8_t want = was;
                    if (y >= 3 && y < 17 && x >= 5 && x < 22) {
                        if ((mode & 3) == 0) want = bit ? fg : bk;
                        else if ((mode & 3) == 1) want = bit ? fg : was;
                        else want = bit ? bk : was;
                    }
                    ASSERT_EQ(Pixel(p, x, y), want) << x << "," << y;
                }
        }
}

TEST_F(RasterizerTest, HiliteModeOnce) {
    GrafPtr p = NewPort(8, 2);
    Rect left = R(0, 0, 2, 4);
    ForeColor(redColor);
    PaintRect(&left);
    ForeColor(blackColor);
    Rect all = R(0, 0, 2, 8);
    // With an inversion colour configured, hilite swaps the background and index 10.
    const uint8_t invert[3] = {0, 0, 128};
    OrvoBuildPalette(invert);
    // Clearing the top bit asks for hilite on the next inversion. That call sets the bit again, so
    // the request lasts for one call. Red is neither of the two swapped colours and stays; white
    // becomes 10.
    HiliteMode &= 0x7F;
    InvertRect(&all);
    EXPECT_EQ(HiliteMode & 0x80, 0x80);
    EXPECT_EQ(Picture(p, Colours), "rrrrhhhh\nrrrrhhhh\n");
    InvertRect(&all);  // patXor this time
    EXPECT_EQ(Pixel(p, 0, 0), OrvoInvertTable()[191]);
    EXPECT_EQ(Pixel(p, 5, 0), 0);  // 10 inverts to 0
}

TEST_F(RasterizerTest, GrayRectDimsEveryOtherPixel) {
    GrafPtr p = NewPort(4, 2);
    Rect all = R(0, 0, 2, 4);
    PaintRect(&all);
    // The rect is black beforehand, so the white pixels are the ones the call dimmed. The pen must
    // come back with its usual mode and pattern.
    OrvoGrayRect(&all);
    EXPECT_EQ(Picture(p), "#.#.\n.#.#\n");
    EXPECT_EQ(p->pnMode, patCopy);
    EXPECT_TRUE(OrvoEqualPattern(&p->pnPat, &black));
}

TEST_F(RasterizerTest, VerbsRecordTheirOwnOpcodesOnly) {
    NewPort(8, 8);
    auto ops = Recorded([] {
        Rect r = R(1, 2, 3, 4);
        FillRect(&r, &gray);
        PaintRoundRect(&r, 6, 4);
        FillRoundRect(&r, 6, 4, &ltGray);
        PaintOval(&r);
        FrameArc(&r, 10, -20);
        MoveTo(1, 1);
        LineTo(3, 3);
        Line(1, 0);
        InvertOval(&r);
    });
    // Nine calls give thirteen opcodes. The number added to a base opcode is the verb: 0 frame, 1
    // paint, 3 invert, 4 fill. MoveTo writes nothing itself; the pen location appears with the
    // first line. InvertOval is recorded as the inversion of a region.
    EXPECT_EQ(Codes(ops), (std::vector<uint16_t>{kPicFillPat, kPicFrameRect + 4, kPicOvSize, kPicFrameRRect + 1,
                                                 kPicOvSize, kPicFillPat, kPicFrameRRect + 4, kPicFrameOval + 1,
                                                 kPicFrameArc, kPicPenLocation, kPicLineFrom, kPicLineFrom,
                                                 kPicFrameRgn + 3}));
    EXPECT_EQ(ops[2].operands, (std::vector<uint8_t>{4, 0, 6, 0}));  // oval height, then width
    // Words are stored low byte first: the rect 1, 2, 3, 4, the start angle 10, then -20, which is
    // 0xFFEC.
    EXPECT_EQ(ops[8].operands, (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 4, 0, 10, 0, 0xEC, 0xFF}));
    EXPECT_EQ(ops[10].operands, (std::vector<uint8_t>{3, 0, 3, 0}));
    EXPECT_GE(ops[12].operands.size(), 10u);  // the oval's region block
    // Nothing was drawn: recording hides the pen.
    EXPECT_EQ(Count(thePort, qdtest::BlackIndex()), 0);
}

// Drawing through a complex clip leaves exactly the unclipped drawing inside the clip, and
// nothing outside it.
TEST_F(RasterizerTest, ClippingMatchesTheUnclippedDrawing) {
    GrafPtr open = NewPort(48, 48);
    GrafPtr clipped = NewPort(48, 48);
    Lcg g{99};
    RgnHandle clip = qdtest::RandomXorRects(g, 12, 40, 2, 16);
    SetPort(clipped);
    // The clip is set after NewPort has erased the port, so pixels outside it are known to be
    // white.
    SetClip(clip);
    for (int round = 0; round < 60; ++round) {
        // The random values are drawn once a round, before the loop over ports. Taking them inside
        // that loop would give the two ports different shapes.
        int verb = g.next(0, 9);
        Rect r = R(static_cast<int16_t>(g.next(-5, 40)), static_cast<int16_t>(g.next(-5, 40)), 0, 0);
        r.bottom = static_cast<int16_t>(r.top + g.next(1, 20));
        r.right = static_cast<int16_t>(r.left + g.next(1, 20));
        int16_t pen = static_cast<int16_t>(g.next(1, 3));
        int32_t colour = g.next(0, 1) ? redColor : blueColor;
        for (GrafPtr port : {open, clipped}) {
            SetPort(port);
            ForeColor(colour);
            BackColor(greenColor);
            PenSize(pen, pen);
            switch (verb) {
            case 0: PaintRect(&r); break;
            case 1: FrameRect(&r); break;
            case 2: PaintOval(&r); break;
            case 3: FrameOval(&r); break;
            case 4: PaintRoundRect(&r, 8, 6); break;
            case 5: FrameRoundRect(&r, 8, 6); break;
            case 6: EraseOval(&r); break;
            case 7: PaintArc(&r, 45, 200); break;
            case 8:
                MoveTo(r.left, r.top);
                LineTo(r.right, r.bottom);
                break;
            default: InvertRect(&r); break;
            }
        }
    }
    SetPort(clipped);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Point takes v first, hence y before x.
            bool in = PtInRgn(Point{static_cast<int16_t>(y), static_cast<int16_t>(x)}, clip);
            uint8_t want = in ? Pixel(open, x, y) : qdtest::WhiteIndex();
            ASSERT_EQ(Pixel(clipped, x, y), want) << x << "," << y;
        }
    DisposeRgn(clip);
}

// The writers keep the clip's current band between calls; calls in any row order must give what
// they give with the band forgotten before each.
TEST_F(RasterizerTest, TheBandCacheChangesNothing) {
    GrafPtr kept = NewPort(40, 40), fresh = NewPort(40, 40);
    Lcg g{5};
    RgnHandle clip = qdtest::RandomXorRects(g, 15, 35, 1, 10);
    for (GrafPtr port : {kept, fresh}) {
        SetPort(port);
        SetClip(clip);
        // With xor, a pixel written once too often or too seldom ends up flipped, so a mistake in
        // the band can show in the final comparison.
        PenMode(patXor);
    }
    for (int i = 0; i < 300; ++i) {
        // Starts from -3 and sizes from 0 include rects partly off the port and empty ones, in no
        // row order.
        int x1 = g.next(-3, 40), y1 = g.next(-3, 40);
        int x2 = x1 + g.next(0, 12), y2 = y1 + g.next(0, 12);
        SetPort(kept);
        OrvoFillDeviceRect(x1, y1, x2, y2);
        SetPort(fresh);
        // The cache is brought up to date for the port just made current, then its band is
        // dropped, so this fill has to find its band anew.
        OrvoUpdateClipCache();
        OrvoResetWriterBand();
        OrvoFillDeviceRect(x1, y1, x2, y2);
        // Back to the kept port without going through a stale cache: the band is kept.
        SetPort(kept);
        OrvoUpdateClipCache();
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(Pixel(kept, x, y), Pixel(fresh, x, y)) << x << "," << y;
    DisposeRgn(clip);
}

TEST_F(RasterizerTest, PixelBuffersThroughTheClip) {
    GrafPtr p = NewPort(8, 4);
    Rect clip = R(0, 2, 4, 6);
    ClipRect(&clip);
    std::vector<uint8_t> buffer(8 * 4);
    // 10 is passed below as the index to leave out. On row 0, column 2 holds 191 and is drawn;
    // column 3 holds 10 and stays white; column 1 holds 191 but lies outside the clip.
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = (i % 3 == 0) ? 10 : 191;
    OrvoCopyPixelBuffer(0, 0, 8, 4, buffer.data(), 8, 10);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t src = buffer[static_cast<size_t>(y * 8 + x)];
            uint8_t want = (x >= 2 && x < 6 && src != 10) ? 191 : qdtest::WhiteIndex();
            ASSERT_EQ(Pixel(p, x, y), want) << x << "," << y;
        }
}

// A test card of every shape at a few sizes and pen sizes, written for looking at by eye.
TEST_F(RasterizerTest, TestCard) {
    GrafPtr p = NewPort(200, 120);
    int16_t x = 4;
    for (int16_t size : {int16_t{9}, int16_t{16}, int16_t{31}}) {
        // Six columns of four shapes, the last two sharing a rect. They advance by size + 4 and
        // end at x 140; the lowest rect ends at 105, so the card fits in 200 x 120.
        for (int16_t pen : {int16_t{1}, int16_t{3}}) {
            Rect r = R(4, x, static_cast<int16_t>(4 + size), static_cast<int16_t>(x + size));
            PenSize(pen, pen);
            ForeColor(blackColor);
            FrameOval(&r);
            OffsetRect(&r, 0, static_cast<int16_t>(size + 4));
            FrameRoundRect(&r, size / 2, size / 2);
            OffsetRect(&r, 0, static_cast<int16_t>(size + 4));
            ForeColor(redColor);
            PaintArc(&r, 30, 250);
            ForeColor(blueColor);
            FrameArc(&r, 30, 250);
            x = static_cast<int16_t>(x + size + 4);
        }
    }
    // SavePGM returns quietly if the file can't be opened, so the test's result rests on the black
    // pixel count, which the red and blue arcs don't add to.
    SavePGM(p, "quickdraw_test_card");
    EXPECT_GT(Count(p, qdtest::BlackIndex()), 200);
}

}  // namespace
