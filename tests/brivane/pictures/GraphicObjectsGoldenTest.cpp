// Graphic objects drawn on a staff by the rendering pass, compared with a picture under
// tests/golden/ (ORVO_UPDATE_GOLDEN=1 writes it again; look at it before committing it).
#include <gtest/gtest.h>

#include <vector>

#include "briliais.h"
#include "liaisonclick.h"
#include "saffinst.h"
#include "services.h"
#include "tests/brivane/notation/StaffGoldenFixture.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/HandleData.h"
#include "toolbox/quickdraw/Picture.h"

namespace {

class GraphicObjectsGoldenTest : public testsupport::StaffGoldenTest {
protected:
    void SetUp() override {
        StaffGoldenTest::SetUp();
        OrvoInstallPictureManager();
        InstallLiaisonHooks();
    }
    void TearDown() override {
        SetPorteeObjectHooks(nullptr);
        StaffGoldenTest::TearDown();
    }
    void Add(uint8_t kind, Handle data, int32_t start, int32_t end, int32_t top, int32_t bottom, bool pixels,
             uint8_t colour) {
        const int16_t n = AppendLiaison(staff);
        ASSERT_GE(n, 0);
        Liaison& l = *RecordAt<Liaison>((**staff).liaisons, (**staff).liaisonCount, n);
        l.kind = kind;
        l.data = data;
        l.pictureId = 999;  // not in the bank
        l.start = start;
        l.end = end;
        l.top = top;
        l.bottom = bottom;
        l.pixelPosition = pixels;
        l.colour = colour;
    }
};

// A recorded picture over two measures, a BMP at fixed pixels scaled up, a bank picture that
// is missing (its crossed box) and a BMP that cannot be drawn (its message in the box).
TEST_F(GraphicObjectsGoldenTest, PictureAndBmpOnAStaff) {
    Screen(560, 180);
    (**part).zoom = 6;
    testsupport::SetStaff(staff, "C5/96 E5/96 G5/96 C6/96 | B5/192 G5/192 | C5/384 | E5/384 |");
    ComputeMeasurePositions(part);

    const Rect frame = {0, 0, 40, 80};
    PicHandle picture = OpenPicture(&frame);
    ASSERT_NE(picture, nullptr);
    const Rect ring = {4, 4, 36, 76};
    PenSize(3, 3);
    FrameOval(&ring);
    PenNormal();
    MoveTo(0, 20);
    LineTo(79, 20);
    ClosePicture();
    Add(kLiaisonPicture, reinterpret_cast<Handle>(picture), 96, 2 * 384, -70, -40, false, 0);

    // A 12 x 6 bitmap: a black frame round red, green and blue bands, drawn at four times its size.
    std::vector<std::vector<uint32_t>> rows(6, std::vector<uint32_t>(12, 0));
    for (int y = 1; y < 5; y++)
        for (int x = 1; x < 11; x++) rows[y][x] = x < 4 ? 0xFF0000 : x < 8 ? 0x00C000 : 0x0000FF;
    const std::vector<uint8_t> bmp =
        testsupport::MakeBmp({.width = 12, .height = 6, .bits = 24, .pixels = testsupport::PackRows(rows, 24)});
    const int32_t x = MeasureToX(part, 2) + 10;
    Add(kLiaisonBmp, testsupport::HandleOf(bmp), x, x + 48, -64, -40, true, 0);

    Add(0, nullptr, 3 * 384, 3 * 384 + 200, 6, 36, false, 0);
    std::vector<uint8_t> deep = testsupport::MakeBmp({.width = 2, .height = 2, .bits = 16, .pixels = {}});
    Add(kLiaisonBmp, testsupport::HandleOf(deep), MeasureToX(part, 0) + 4, MeasureToX(part, 0) + 150, 8, 34, true, 0);

    DrawStaves(60, 4 * 384);
    Check("graphic-objects-staff");
    EXPECT_TRUE(alerts.texts().empty());
}

}  // namespace
