// What a record draws: edits redraw exactly what a fresh drawing of the result shows, scrolling
// moves the text, and a field on the screen against its golden picture.
#include <cstdlib>

#include "host/headless/screen.h"
#include "host/macroman.h"
#include "tests/support/Golden.h"
#include "tests/toolbox/textedit/TextEditFixture.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

using tetest::Cell;
using tetest::kChar;
using tetest::kLine;
using tetest::TextEditGolden;
using tetest::TextEditTest;

using TextEditDrawTest = TextEditTest;

TEST_F(TextEditDrawTest, EditsRedrawWhatAFreshDrawingShows) {
    // Styled records restyle where plain ones insert: lines of mixed heights, runs of colour.
    const TETextStyle styles[] = {{tetest::kFamily, 0, 9, {0, 0, 0}},
                                  {tetest::kBigFamily, 0, tetest::kBigSize, {0, 0, 0}},
                                  {tetest::kFamily, 0, 9, {0xFFFF, 0, 0}}};
    struct Row {
        int16_t just;
        bool styled;
    };
    for (const Row row : {Row{teJustLeft, false}, Row{teJustCenter, false}, Row{teJustLeft, true}}) {
        const int16_t just = row.just;
        Clear();
        qdtest::Lcg g{11};
        TEHandle te = New("one two three four\rfive six\r\rseven eight nine ten", 10, 0, row.styled);
        TESetAlignment(just, te);
        const Rect view = (*te)->viewRect;
        TEUpdate(&view, te);
        TEActivate(te);
        const char keys[] = "ab \r\x08\x08\x7F\x1C\x1D\x1E\x1Fxyz  ";
        for (int step = 0; step < 120; step++) {
            const int32_t length = (*te)->teLength;
            switch (g.next(0, 3)) {
            case 0:
                TESetSelect(g.next(0, length), g.next(0, length), te);
                break;
            case 1:
                if (row.styled) TESetStyle(doAll, &styles[g.next(1, 5) % 3], true, te);
                else TEInsert("word ", g.next(1, 5), te);
                break;
            default:
                TEKey(static_cast<uint8_t>(keys[g.next(0, sizeof(keys) - 2)]), te);
            }
            ASSERT_EQ(Pixels(), Fresh(te)) << "step " << step << " just " << just << " styled " << row.styled << ": \""
                                           << TextOf(te) << "\"";
        }
        Dispose(te);
    }
}

TEST_F(TextEditDrawTest, DeletingTheLastLineErasesItsBand) {
    TEHandle te = New("ab\rcd\ref", 20);
    const Rect view = (*te)->viewRect;
    TEUpdate(&view, te);
    TESetSelect(2, 8, te);
    TEDelete(te);
    EXPECT_EQ(TextOf(te), "ab");
    for (int y = kLine; y < 3 * kLine; y++)
        for (int x = 0; x < 20 * kChar; x++) ASSERT_EQ(Pixel(port, x, y), qdtest::WhiteIndex()) << x << "," << y;
}

TEST_F(TextEditDrawTest, ScrollingMovesTheTextAndStopsAtItsEnds) {
    TEHandle te = New("a\rb\rc\rd\re\rf\rg\rh\ri\rj", 20);
    const Rect small = {0, 0, static_cast<int16_t>(3 * kLine), 60};
    (*te)->viewRect = small;
    TEUpdate(&small, te);
    TEScroll(0, -2 * kLine, te);
    EXPECT_EQ((*te)->destRect.top, -2 * kLine);
    EXPECT_EQ(Pixels(), Fresh(te));
    // Pinned: no further than the last line at the bottom, nor the first at the top.
    TEPinScroll(0, -100, te);
    EXPECT_EQ((*te)->destRect.top, 3 * kLine - 10 * kLine);
    TEPinScroll(5, 100, te);
    EXPECT_EQ((*te)->destRect.top, 0);
    EXPECT_EQ((*te)->destRect.left, 0);
    EXPECT_EQ(Pixels(), Fresh(te));
    // A text shorter than the view stays where it is.
    TEHandle shortText = New("a", 20);
    TEPinScroll(0, -10, shortText);
    EXPECT_EQ((*shortText)->destRect.top, 0);
    // With autoView the selection is scrolled into view.
    TEAutoView(true, te);
    TESetSelect(18, 18, te);
    EXPECT_EQ((*te)->destRect.top, 3 * kLine - 10 * kLine);
    TESetSelect(0, 0, te);
    EXPECT_EQ((*te)->destRect.top, 0);
}

// The system font on the screen, against tests/golden/textedit-field.png; ORVO_UPDATE_GOLDEN=1
// makes it again (look at it before committing it).
TEST_F(TextEditGolden, AFieldWithTwoWrappedLinesAndASelection) {
    const Rect field = Field(Rect{20, 20, 62, 200});
    TEHandle te = TENew(&field, &field);
    ASSERT_NE(te, nullptr);
    std::string text;
    ASSERT_TRUE(host::Utf8ToMacRoman("Une zone de texte dont les mots passent à la ligne", &text));
    TESetText(text.data(), static_cast<int32_t>(text.size()), te);
    ASSERT_EQ((*te)->nLines, 2);
    TEUpdate(&field, te);
    TEActivate(te);
    TESetSelect(17, 30, te);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "textedit-field");
    TEDispose(te);
}

}  // namespace
