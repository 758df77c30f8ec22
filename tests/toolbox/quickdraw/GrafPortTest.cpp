#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Recorder.h"

using qdtest::QuickDrawTest;
using qdtest::R;

namespace {

class GrafPortTest : public QuickDrawTest {
protected:
    // Opens a recording on the current port; Ops() closes it and returns what it holds.
    void Record() {
        Rect frame = {0, 0, 1, 1};
        pic = OrvoGetPictureProcs().openPicture(&frame);
        ASSERT_NE(pic, nullptr);
    }
    std::vector<OrvoRecordedOp> Ops() {
        OrvoGetPictureProcs().closePicture();
        std::vector<OrvoRecordedOp> ops = OrvoReadOpcodeList(pic);
        OrvoGetPictureProcs().killPicture(pic);
        pic = nullptr;
        return ops;
    }
    static std::vector<uint16_t> Codes(const std::vector<OrvoRecordedOp>& ops) {
        std::vector<uint16_t> codes;
        for (const auto& op : ops) codes.push_back(op.opcode);
        return codes;
    }
    PicHandle pic = nullptr;
};

TEST_F(GrafPortTest, NewPortsCopyTheScreenPortDefaults) {
    GrafPort port = {};
    OpenPort(&port);
    EXPECT_EQ(thePort, &port);
    EXPECT_EQ(port.pnMode, patCopy);
    EXPECT_EQ(port.pnSize.h, 1);
    EXPECT_EQ(port.pnSize.v, 1);
    EXPECT_EQ(port.txMode, srcOr);
    EXPECT_EQ(port.fgColor, blackColor);
    EXPECT_EQ(port.bkColor, whiteColor);
    EXPECT_EQ(port.fgIndex, qdtest::BlackIndex());
    EXPECT_EQ(port.bkIndex, qdtest::WhiteIndex());
    EXPECT_TRUE(OrvoEqualPattern(&port.pnPat, &black));
    EXPECT_TRUE(OrvoEqualPattern(&port.bkPat, &white));
    EXPECT_EQ((*port.clipRgn)->rgnBBox.left, -32767);
    EXPECT_EQ((*port.clipRgn)->rgnBBox.bottom, 32767);
    EXPECT_NE(port.visRgn, OrvoScreenPort()->visRgn);
    ClosePort(&port);
    EXPECT_EQ(thePort, nullptr);
}

TEST_F(GrafPortTest, OffscreenBitmapSlots) {
    GrafPtr a = OrvoNewOffscreenPort(5, 3, 0);
    GrafPtr b = OrvoNewOffscreenPort(8, 2, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(thePort, nullptr);  // the current port stays as it was
    EXPECT_EQ(OrvoBitmapId(a), 1);
    EXPECT_EQ(OrvoBitmapId(b), 3);
    EXPECT_EQ(static_cast<uint16_t>(a->portBits.rowBytes), 0x8005);
    Rect bounds;
    int32_t rowBytes = 0;
    int16_t depth = 0;
    uint8_t* px = OrvoGetOffscreenBits(a, &bounds, &rowBytes, &depth);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(rowBytes, 8);  // width rounded up to 4
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(bounds.right, 5);
    for (int i = 0; i < rowBytes * 3; ++i) ASSERT_EQ(px[i], kNewBitmapIndex);
    OrvoDisposeOffscreenPort(a);
    GrafPtr c = OrvoNewOffscreenPort(1, 1, 0);
    EXPECT_EQ(OrvoBitmapId(c), 1);
    GrafPort plain = {};
    EXPECT_EQ(OrvoGetOffscreenBits(&plain, nullptr, nullptr, nullptr), nullptr);
    OrvoDisposeOffscreenPort(b);
    OrvoDisposeOffscreenPort(c);
    // Sizes that cannot be a bitmap (widths from file data among them) give no port.
    EXPECT_EQ(OrvoNewOffscreenPort(0, 10, 0), nullptr);
    EXPECT_EQ(OrvoNewOffscreenPort(10, -1, 0), nullptr);
    EXPECT_EQ(OrvoNewOffscreenPort(32767, 32767, 0), nullptr);
}

TEST_F(GrafPortTest, TheSlotTableIsLimited) {
    std::vector<GrafPtr> made;
    for (int i = 0; i < kMaxBitmapSlots; ++i) {
        GrafPtr p = OrvoNewOffscreenPort(1, 1, 0);
        ASSERT_NE(p, nullptr) << i;
        made.push_back(p);
    }
    EXPECT_EQ(OrvoBitmapId(made.back()), 2 * kMaxBitmapSlots - 1);
    EXPECT_EQ(OrvoNewOffscreenPort(1, 1, 0), nullptr);
    for (GrafPtr p : made) OrvoDisposeOffscreenPort(p);
}

TEST_F(GrafPortTest, SetPortSwitchesPixelsAndClip) {
    GrafPtr a = NewPort(10, 10);
    Rect small = R(0, 0, 2, 2);
    ClipRect(&small);
    GrafPtr b = NewPort(10, 10);
    Rect all = R(0, 0, 10, 10);
    PaintRect(&all);  // b's clip is wide open; a's must not leak into it
    EXPECT_EQ(Count(b, qdtest::BlackIndex()), 100);
    SetPort(a);
    PaintRect(&all);
    EXPECT_EQ(Count(a, qdtest::BlackIndex()), 4);
    // A port with no bitmap draws nowhere while there is no screen.
    GrafPort plain = {};
    OpenPort(&plain);
    PaintRect(&all);
    EXPECT_EQ(OrvoCurrentPixels().base, nullptr);
    ClosePort(&plain);
}

TEST_F(GrafPortTest, OriginAndCoordinates) {
    GrafPtr p = NewPort(20, 20);
    SetOrigin(100, 50);
    EXPECT_EQ(p->portRect.left, 100);
    EXPECT_EQ(p->portRect.top, 50);
    EXPECT_EQ(p->portBits.bounds.left, 100);
    EXPECT_EQ((*p->visRgn)->rgnBBox.left, 100);
    // Drawing at the new local coordinates lands on the same pixels.
    Rect r = R(50, 100, 52, 103);
    PaintRect(&r);
    EXPECT_EQ(Pixel(p, 0, 0), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 2, 1), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 3, 1), qdtest::WhiteIndex());

    GrafPort moved = {};
    OpenPort(&moved);
    MovePortTo(30, 40);
    Point pt = {0, 0};
    LocalToGlobal(&pt);
    EXPECT_EQ(pt.h, 30);
    EXPECT_EQ(pt.v, 40);
    GlobalToLocal(&pt);
    EXPECT_EQ(pt.h, 0);
    // A coordinate whose sum would pass 32767 keeps its value.
    Point far = {5, 32760};
    LocalToGlobal(&far);
    EXPECT_EQ(far.h, 32760);
    EXPECT_EQ(far.v, 45);
    PortSize(15, 25);
    EXPECT_EQ(moved.portRect.right, 15);
    EXPECT_EQ(moved.portRect.bottom, 25);
    Rect place = R(10, 20, 110, 220);
    OrvoPlacePort(&place);
    EXPECT_EQ(moved.portBits.bounds.left, -20);
    EXPECT_EQ(moved.portRect.right, 200);
    EXPECT_EQ(OrvoPlacedRect().bottom, 110);
    ClosePort(&moved);
    Point untouched = {1, 2};
    LocalToGlobal(&untouched);  // no port: nothing happens
    EXPECT_EQ(untouched.h, 2);
}

TEST_F(GrafPortTest, PortCallsRecordTheirOpcodes) {
    NewPort(10, 10);
    Record();
    Rect same = R(-32767, -32767, 32767, 32767);
    ClipRect(&same);  // already the clip: nothing recorded
    Rect clip = R(1, 2, 3, 4);
    ClipRect(&clip);
    ClipRect(&clip);
    SetOrigin(5, 6);
    PenSize(2, 3);
    PenMode(patXor);
    PenPat(&gray);
    BackPat(&ltGray);
    ForeColor(redColor);
    BackColor(blueColor);
    MoveTo(7, 8);
    Move(1, 1);
    std::vector<OrvoRecordedOp> ops = Ops();
    EXPECT_EQ(Codes(ops), (std::vector<uint16_t>{kPicClip, kPicOrigin, kPicPnSize, kPicPnMode, kPicPnPat, kPicBkPat,
                                                 kPicFgColor, kPicBkColor, kPicPenLocation, kPicPenLocation}));
    // Little-endian operands: the clip's block, the new origin h and v, the pen size v then h.
    EXPECT_EQ(ops[0].operands, (std::vector<uint8_t>{10, 0, 1, 0, 2, 0, 3, 0, 4, 0}));
    EXPECT_EQ(ops[1].operands, (std::vector<uint8_t>{5, 0, 6, 0}));
    EXPECT_EQ(ops[2].operands, (std::vector<uint8_t>{3, 0, 2, 0}));
    EXPECT_EQ(ops[6].operands, (std::vector<uint8_t>{205, 0, 0, 0}));
    EXPECT_EQ(ops[9].operands, (std::vector<uint8_t>{9, 0, 8, 0}));
}

TEST_F(GrafPortTest, PenStateCarriesTheColours) {
    GrafPtr p = NewPort(4, 4);
    PenSize(3, 2);
    PenMode(patOr);
    MoveTo(1, 2);
    ForeColor(redColor);
    PenState saved;
    GetPenState(&saved);
    PenNormal();
    ForeColor(blueColor);
    BackColor(yellowColor);
    MoveTo(0, 0);
    EXPECT_EQ(p->pnMode, patCopy);
    SetPenState(&saved);
    EXPECT_EQ(p->pnSize.h, 3);
    EXPECT_EQ(p->pnMode, patOr);
    EXPECT_EQ(p->pnLoc.v, 2);
    EXPECT_EQ(p->fgColor, redColor);
    EXPECT_EQ(p->fgIndex, 191);
    EXPECT_EQ(p->bkColor, whiteColor);
    // Restoring records nothing, with or without the pause.
    Record();
    SetPenState(&saved);
    OrvoRestorePenState(&saved);
    EXPECT_TRUE(Ops().empty());
    HidePen();
    EXPECT_EQ(p->pnVis, -1);
    ShowPen();
    EXPECT_EQ(p->pnVis, 0);
    SetPort(nullptr);
    HidePen();  // no port: nothing to do
    ShowPen();
}

TEST_F(GrafPortTest, CursorsAndDevice) {
    // No resource file is open: the arrow is the system one, and InitCursor shows it.
    EXPECT_EQ(arrow.hotSpot.h, kOrvoSystemCursorMark);
    EXPECT_EQ(arrow.hotSpot.v, 0);
    EXPECT_EQ(GetCursor(4), nullptr);
    EXPECT_EQ(GetPicture(128), nullptr);
    InitCursor();
    EXPECT_EQ(std::memcmp(&OrvoCurrentCursor(), &arrow, sizeof(Cursor)), 0);

    GDHandle dev = GetMainDevice();
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(GetMaxDevice(nullptr), dev);
    PixMap* pm = *(*dev)->gdPMap;
    EXPECT_EQ(pm->pixelSize, 8);
    EXPECT_EQ(pm->hRes, 72);
    EXPECT_EQ(pm->pmTable, OrvoScreenColorTable());
    // The device's two records live for the program.
    startHandles += 2;
}

TEST_F(GrafPortTest, DrawingBracketTracksTheScreen) {
    GrafPtr screen = NewPort(20, 20);
    GrafPtr other = NewPort(20, 20);
    // Stand the first port in for the screen.
    screenBits.baseAddr = screen->portBits.baseAddr;
    SetPort(other);
    Rect r = R(1, 1, 3, 3);
    PaintRect(&r);
    Rect dirty = OrvoDirtyRect();
    EXPECT_TRUE(EmptyRect(&dirty));  // offscreen drawing leaves the screen's area alone
    SetPort(screen);
    OrvoBeginDraw();
    PaintRect(&r);
    Rect r2 = R(10, 12, 11, 15);
    PaintRect(&r2);
    EXPECT_EQ(OrvoDrawNesting(), 1);
    dirty = OrvoDirtyRect();
    EXPECT_EQ(dirty.top, 1);
    EXPECT_EQ(dirty.left, 1);
    EXPECT_EQ(dirty.bottom, 11);
    EXPECT_EQ(dirty.right, 15);
    OrvoEndDraw();
    dirty = OrvoDirtyRect();
    EXPECT_TRUE(EmptyRect(&dirty));
    OrvoEndDraw();  // unbalanced: the count does not go below 0
    EXPECT_EQ(OrvoDrawNesting(), 0);
    screenBits.baseAddr = nullptr;
}

TEST_F(GrafPortTest, Primitives) {
    GrafPtr p = NewPort(8, 4);
    const uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    OrvoPrimCopyBuffer(0, 0, 7, 0, row, 8, 0);
    // One pixel right, overlapping: no smearing.
    OrvoPrimCopyRow(0, 0, 6, 1, 0);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(Pixel(p, x, 0), x) << x;
    EXPECT_EQ(Pixel(p, 0, 0), 1);
    OrvoPrimCopyRow(2, 0, 7, 0, 1);  // left and onto another row
    EXPECT_EQ(Pixel(p, 0, 1), 2);
    OrvoPrimCopyRow(0, 0, 7, 5, 3);  // partly past the right edge: the rest is dropped
    EXPECT_EQ(Pixel(p, 5, 3), 1);
    EXPECT_EQ(Pixel(p, 7, 3), 2);
    EXPECT_EQ(OrvoPrimGetPixel(-1, 0), 0);
    EXPECT_EQ(OrvoPrimGetPixel(3, 0), 3);

    // Saving and restoring an area that reaches past the bitmap's edges stays within it.
    std::vector<uint8_t> saved(static_cast<size_t>(OrvoPrimSaveSize(-2, -1, 4, 2)));
    EXPECT_EQ(saved.size(), 6u * 3u + 8u);
    OrvoPrimSaveBits(-2, -1, 4, 2, saved.data());
    Rect all = R(0, 0, 4, 8);
    EraseRect(&all);
    OrvoPrimRestoreBits(saved.data());
    EXPECT_EQ(Pixel(p, 0, 0), 1);
    EXPECT_EQ(Pixel(p, 3, 0), 3);
    EXPECT_EQ(Pixel(p, 0, 1), 2);
    EXPECT_EQ(Pixel(p, 4, 0), qdtest::WhiteIndex());

    // Hilite over background pixels turns them into the hilite index, and back.
    EraseRect(&all);
    PenMode(kOrvoHiliteMode);
    OrvoPrimFillRect(0, 0, 7, 3, 0, 0);
    EXPECT_EQ(Count(p, static_cast<uint8_t>(p->fgIndex)), 32);
    OrvoPrimFillRect(0, 0, 7, 3, 0, 0);
    EXPECT_EQ(Count(p, qdtest::WhiteIndex()), 32);
    // A transparent index is skipped; an xor pen inverts instead of copying.
    PenMode(patXor);
    const uint8_t some[4] = {0, 50, 0, 60};
    OrvoPrimCopyBuffer(0, 2, 3, 2, some, 4, 0);
    EXPECT_EQ(Pixel(p, 0, 2), qdtest::WhiteIndex());
    EXPECT_EQ(Pixel(p, 1, 2), OrvoInvertTable()[qdtest::WhiteIndex()]);
}

}  // namespace
