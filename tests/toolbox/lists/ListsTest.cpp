// Cell storage as rows and columns come and go, calls out of range, the behaviour words of the
// selection flags, scrolling and the look of a list.
#include "tests/support/Allocators.h"
#include "tests/support/Golden.h"
#include "tests/toolbox/lists/ListsFixture.h"

namespace lists_test {
namespace {

// Every case edits a fresh 3 x 3 list whose cells hold their original "r,c", so the text shows
// where each cell came from, while the selection shows whether its mark moved along.
TEST_F(ListsTest, RowsAndColumnsKeepEachCellsDataAndSelection) {
    struct Case {
        const char* name;
        void (*edit)(ListHandle);
        const char* contents;
        const char* selection;  // 1,1 and 2,2 are selected before the edit
    };
    // Two columns put before column 1 turn the selected 1,1 and 2,2 into 1,3 and 2,4. Deleting row
    // 1 drops the first mark and moves the second up to 1,2. A delete count past the end is cut to
    // the rows there are, and LDelRow(0, 0) removes them all.
    const Case cases[] = {
        {"two columns before column 1", [](ListHandle l) { EXPECT_EQ(LAddColumn(2, 1, l), 1); },
         "0,0   0,1 0,2|1,0   1,1 1,2|2,0   2,1 2,2", "1,3 2,4"},
        {"a column past the end appends", [](ListHandle l) { EXPECT_EQ(LAddColumn(1, 99, l), 3); },
         "0,0 0,1 0,2 |1,0 1,1 1,2 |2,0 2,1 2,2 ", "1,1 2,2"},
        {"a row before row 0", [](ListHandle l) { EXPECT_EQ(LAddRow(1, 0, l), 0); },
         "  |0,0 0,1 0,2|1,0 1,1 1,2|2,0 2,1 2,2", "2,1 3,2"},
        {"row 1 deleted", [](ListHandle l) { LDelRow(1, 1, l); }, "0,0 0,1 0,2|2,0 2,1 2,2", "1,2"},
        {"rows past the end cut", [](ListHandle l) { LDelRow(50, 2, l); }, "0,0 0,1 0,2|1,0 1,1 1,2", "1,1"},
        {"cell grown", [](ListHandle l) { Set(l, 0, 1, "longer text"); },
         "0,0 0,1 0,2|longer text 1,1 1,2|2,0 2,1 2,2", "1,1 2,2"},
        {"cell shrunk", [](ListHandle l) { Set(l, 1, 1, "x"); }, "0,0 0,1 0,2|1,0 x 1,2|2,0 2,1 2,2", "1,1 2,2"},
        {"every row deleted", [](ListHandle l) { LDelRow(0, 0, l); }, "", ""},
    };
    for (const Case& c : cases) {
        ListHandle l = Make(3, 3);
        LSetSelect(true, Cell{1, 1}, l);
        LSetSelect(true, Cell{2, 2}, l);
        c.edit(l);
        EXPECT_EQ(Contents(l), c.contents) << c.name;
        EXPECT_EQ(Selection(l), c.selection) << c.name;
        // The offset table has one entry more than there are cells, closing the last cell: 10
        // entries for 3 x 3, and a single one once every row is gone.
        EXPECT_EQ((**l).maxIndex, (**l).dataBounds.bottom * (**l).dataBounds.right + 1) << c.name;
        // The closing entry is the end of the last cell's data, so it must equal the size of the
        // cells handle. The mask is needed because an entry holds more than its offset.
        EXPECT_EQ(static_cast<uint32_t>(GetHandleSize((**l).cells)),
                  (**l).cellArray[(**l).maxIndex - 1] & kOrvoCellOffsetMask)
            << c.name;
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// All cases share one list and one buffer, so an unwanted change made by one call is caught at
// once, against the contents taken at the start.
TEST_F(ListsTest, CallsOutOfRangeChangeNothing) {
    ListHandle l = Make(3, 2);
    const std::string before = Contents(l);
    char buffer[8] = "zzzzzzz";
    struct Case {
        const char* name;
        void (*call)(ListHandle, char*);
        const char* message;  // what the error box shows, or ""
    };
    const Case cases[] = {
        {"set left of the data", [](ListHandle h, char*) { Set(h, -1, 0, "x"); }, ""},
        {"set below the data", [](ListHandle h, char*) { Set(h, 0, 3, "x"); }, ""},
        {"set a negative length", [](ListHandle h, char*) { LSetCell("x", -5, Cell{0, 0}, h); }, ""},
        {"select out of range", [](ListHandle h, char*) { LSetSelect(true, Cell{-1, 0}, h); }, ""},
        {"no rows added", [](ListHandle h, char*) { EXPECT_EQ(LAddRow(0, 0, h), -1); }, "LAddRow count <=0"},
        {"negative rows added", [](ListHandle h, char*) { EXPECT_EQ(LAddRow(-3, 0, h), -1); }, "LAddRow count <=0"},
        {"negative columns added", [](ListHandle h, char*) { EXPECT_EQ(LAddColumn(-1, 0, h), -1); },
         "LAddColumn count <=0"},
        {"delete a row past the end", [](ListHandle h, char*) { LDelRow(1, 3, h); }, ""},
        {"delete a negative count", [](ListHandle h, char*) { LDelRow(-1, 0, h); }, ""},
        {"update without a region", [](ListHandle h, char*) { LUpdate(nullptr, h); }, "LUpdate rgn NULL"},
        {"get out of range",
         [](ListHandle h, char* b) {
             // The length goes in as the buffer's room and comes out as the bytes copied. A cell
             // outside the data gives 0, and so does negative room.
             int16_t n = 7;
             LGetCell(b, &n, Cell{0, 5}, h);
             EXPECT_EQ(n, 0);
             n = -2;
             LGetCell(b, &n, Cell{0, 0}, h);
             EXPECT_EQ(n, 0);
         },
         ""},
        {"get into a short buffer",
         [](ListHandle h, char* b) {
             int16_t n = 2;
             LGetCell(b, &n, Cell{2, 1}, h);
             EXPECT_EQ(n, 2);
             // The cell holds "2,1" but only two bytes fit. The third is still the z put there at
             // the start, so nothing was written past the room given, nor by the earlier cases.
             EXPECT_EQ(std::string(b, 3), "2,z");
         },
         ""},
    };
    for (const Case& c : cases) {
        c.call(l, buffer);
        EXPECT_EQ(Contents(l), before) << c.name;
        EXPECT_EQ(Selection(l), "") << c.name;
        // Taken in every round, so a message is counted against the call that raised it.
        const std::vector<std::string> shown = TakeMessages();
        EXPECT_EQ(shown, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
    }
    Cell cell = {0, 0};
    // Assigning inside the argument sets the starting cell and passes its address. With both
    // directions allowed, the last cell 2,1 has no successor; along the row only, 0,1 has none
    // either; with both, 0,1 wraps to 1,0.
    EXPECT_FALSE(LNextCell(true, true, &(cell = Cell{2, 1}), l));
    EXPECT_FALSE(LNextCell(true, false, &(cell = Cell{0, 1}), l));
    EXPECT_TRUE(LNextCell(true, true, &(cell = Cell{0, 1}), l));
    EXPECT_EQ(cell.v, 1);
    EXPECT_EQ(cell.h, 0);
    // With false, LGetSelect asks about the given cell alone, and one outside the data counts as
    // not selected.
    EXPECT_FALSE(LGetSelect(false, &(cell = Cell{5, 5}), l));
    // Empties the list, so that looking for a selection or a text has no cells to visit and must
    // answer false.
    LDelRow(0, 0, l);
    EXPECT_FALSE(LGetSelect(true, &(cell = Cell{0, 0}), l));
    EXPECT_FALSE(LSearch("0,0", 3, nullptr, &(cell = Cell{0, 0}), l));
}

TEST_F(ListsTest, SearchComparesLettersInEitherCase) {
    ListHandle l = Make(4, 1);
    Set(l, 0, 1, "Bonjour");
    Set(l, 0, 3, "bonJOUR");
    Cell cell = {0, 0};
    // A null compare function selects the built-in comparison, which ignores case. The cell passed
    // in is where the search starts and receives the match: from row 0 it finds row 1, from row 2
    // it finds row 3.
    ASSERT_TRUE(LSearch("BONJOUR", 7, nullptr, &cell, l));
    EXPECT_EQ(cell.v, 1);
    cell = Cell{2, 0};
    ASSERT_TRUE(LSearch("bonjour", 7, nullptr, &cell, l));
    EXPECT_EQ(cell.v, 3);
    cell = Cell{0, 0};
    // A match needs the whole cell: six letters don't find a text of seven.
    EXPECT_FALSE(LSearch("bonjou", 6, nullptr, &cell, l));
    EXPECT_EQ(OrvoCompareText("abc", "abd", 3, 3), -1);
    // When one text is the start of the other, the shorter sorts first.
    EXPECT_EQ(OrvoCompareText("ab", "abc", 2, 3), -1);
    // Folding isn't limited to letters: @ and `, like [ and {, differ only by 0x20 and compare
    // equal.
    EXPECT_EQ(OrvoCompareText("@[", "`{", 2, 2), 0);
}

TEST_F(ListsTest, SelectionFlagsGiveTheBehaviourWords) {
    struct Case {
        uint8_t flags;
        uint16_t plain, command, shift;
    };
    // The last row is needed because flags don't simply combine: its plain word 0x0A15 is neither
    // of the words the two flags give alone, nor their union.
    const Case cases[] = {
        {0, 0x0A0A, 0x0809, 0x0624},
        {lUseSense, 0x0A13, 0x0809, 0x0625},
        {lExtendDrag, 0x0408, 0x0809, 0x0624},
        {lNoDisjoint, 0x0A0C, 0x080D, 0x0624},
        {lNoRect, 0x0A0A, 0x0809, 0x0A24},
        {lNoExtend, 0x0A0A, 0x0809, 0x060C},
        {lOnlyOne, 0x0A0C, 0x0A0D, 0x0A0C},
        {lOnlyOne | lUseSense, 0x0A15, 0x0A0D, 0x0A0D},
    };
    for (const Case& c : cases) {
        const OrvoListClickWords w = OrvoListBehaviour(c.flags);
        // Widened to int because a uint8_t would be printed as a character.
        EXPECT_EQ(w.plain, c.plain) << int{c.flags};
        EXPECT_EQ(w.command, c.command) << int{c.flags};
        EXPECT_EQ(w.shift, c.shift) << int{c.flags};
    }
}

TEST_F(ListsTest, ScrollingStaysInTheDataAndDrawsWhatAFullUpdateDraws) {
    ListHandle l = Make(30, 1, 10, true);
    ControlHandle bar = (**l).vScroll;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetCtlMax(bar), 20);
    struct Case {
        int16_t rows;
        int16_t top;
    };
    // The cases run on from one another: 0 + 3 is 3, 3 + 100 stops at 20 (30 rows less the 10 in
    // view), 20 - 5 is 15, and 15 - 100 stops at 0.
    const Case cases[] = {{3, 3}, {100, 20}, {-5, 15}, {-100, 0}, {0, 0}};
    for (const Case& c : cases) {
        LScroll(0, c.rows, l);
        EXPECT_EQ((**l).visible.top, c.top) << c.rows;
        EXPECT_EQ((**l).visible.bottom, c.top + 10) << c.rows;
        EXPECT_EQ(GetCtlValue(bar), c.top) << c.rows;
    }
    // The moved pixels with the uncovered rows drawn match a full redraw.
    LSetSelect(true, Cell{6, 0}, l);
    LScroll(0, 4, l);
    std::vector<uint8_t> scrolled;
    for (int16_t v = 10; v < 170; v++)
        for (int16_t h = 10; h < 110; h++) scrolled.push_back(Pixel(h, v));
    Rgn all((**l).rView);
    LUpdate(all, l);
    // The second pass visits pixels in the same order as the first, so i always points at the
    // saved value of the same place.
    size_t i = 0, differ = 0;
    for (int16_t v = 10; v < 170; v++)
        for (int16_t h = 10; h < 110; h++) differ += scrolled[i++] != Pixel(h, v);
    EXPECT_EQ(differ, 0u);
    // Autoscroll brings the first selected cell to the top only when none is in view.
    LAutoScroll(l);
    // Rows 4 to 13 are in view and row 6 is among them, so nothing moves.
    EXPECT_EQ((**l).visible.top, 4);
    LSetSelect(false, Cell{6, 0}, l);
    LSetSelect(true, Cell{17, 0}, l);
    LAutoScroll(l);
    EXPECT_EQ((**l).visible.top, 17);
    LSetSelect(true, Cell{28, 0}, l);
    // Back to the top, where neither 17 nor 28 is in view. The first one decides: going to 28
    // would have stopped at 20.
    LScroll(0, -17, l);
    LAutoScroll(l);
    EXPECT_EQ((**l).visible.top, 17);
    // A smaller view: the bar follows its edge and the range grows.
    LSize(80, 80, l);
    // The view now spans 10 to 90 both ways. The bar starts at its right edge, is 16 wide and
    // reaches one pixel beyond it above and below. Five rows of 16 fit, leaving 30 - 5 = 25 as the
    // maximum.
    EXPECT_EQ((**bar).contrlRect, R(90, 9, 106, 91));
    EXPECT_EQ(GetCtlMax(bar), 25);
    EXPECT_EQ((**l).visible.bottom - (**l).visible.top, 5);
    // A zero height comes from the font, a zero width from the view and the columns.
    FontInfo info;
    GetFontInfo(&info);
    LCellSize(Point{0, 0}, l);
    EXPECT_EQ((**l).cellSize.v, info.ascent + info.descent + info.leading);
    EXPECT_EQ((**l).cellSize.h, 80);
}

TEST_F(ListsTest, DataPastThe15BitOffsetsStayRight) {
    // A large folder's names: far more than 32768 bytes of cells.
    ListHandle l = Make(0, 1, 10, false, false);
    ASSERT_EQ(LAddRow(3000, 0, l), 0);
    for (int16_t v = 0; v < 3000; v++) Set(l, 0, v, "fichier numero " + std::to_string(v) + ".mus");
    LSetSelect(true, Cell{2999, 0}, l);
    // Row 1500 already starts past 32768, at byte 33390. Growing it by 11 bytes moves everything
    // after it, so reading row 2999 back shows that large offsets are shifted correctly too.
    Set(l, 0, 1500, "un nom bien plus long qu'avant.mus");
    EXPECT_EQ(Get(l, 0, 0), "fichier numero 0.mus");
    EXPECT_EQ(Get(l, 0, 1500), "un nom bien plus long qu'avant.mus");
    EXPECT_EQ(Get(l, 0, 2999), "fichier numero 2999.mus");
    // Large offsets must not be mistaken for selection marks: only the row that was selected may
    // be reported.
    EXPECT_EQ(Selection(l), "2999,0");
    EXPECT_GT(GetHandleSize((**l).cells), 65536);
}

TEST_F(ListsTest, FailedAllocationsLeaveTheListAsItWas) {
    ListHandle l = Make(3, 2);
    LSetSelect(true, Cell{1, 0}, l);
    const std::string before = Contents(l);
    {
        // The failing heap lasts only for this block, so the contents are read back afterwards
        // with normal allocation.
        testsupport::ScopedFailingHeap heap;
        testsupport::FailingHeap::FailAll();
        EXPECT_EQ(LAddRow(2, 1, l), -1);
        EXPECT_EQ(LAddColumn(1, 0, l), -1);
        // Deleting needs memory as well, for a new offset table, so it too can fail and must then
        // keep the row.
        LDelRow(1, 0, l);
        Set(l, 1, 1, "beaucoup plus long");
    }
    EXPECT_EQ(Contents(l), before);
    EXPECT_EQ(Selection(l), "1,0");
    // The Memory Manager shows its own message before each of the list's.
    std::vector<std::string> shown;
    // rfind with position 0 matches only at the start of the text, which makes this a prefix test.
    for (const std::string& m : TakeMessages())
        if (m.rfind("NewPtr", 0) != 0) shown.push_back(m);
    EXPECT_EQ(shown, (std::vector<std::string>{"Plus de place pour le tableau d'offset de la liste",
                                                        "Plus de place pour le tableau d'offset de la liste",
                                                        "Plus de place pour le tableau d'offset de la liste",
                                                        "LSetCell: Sethandlesize fail (1)"}));
}

TEST_F(ListsTest, ListWithASelectionInAWindow) {
    const Rect view = R(20, 20, 180, 148);
    const Rect bounds = R(0, 0, 1, 12);
    ListHandle l = LNew(&view, &bounds, Point{16, 0}, 0, window, true, false, false, true);
    ASSERT_NE(l, nullptr);
    // Made without Make, so it has to be added here for TearDown to dispose of it.
    lists_.push_back(l);
    const char* texts[] = {"Partition", "Fl\x9Ete", "Violon", "Une ligne un peu trop longue",
                           "Une ligne beaucoup trop longue pour la cellule", "Piano", "Basse", "Batterie",
                           "Guitare", "Orgue", "Harpe", "Chorale"};
    for (int16_t v = 0; v < 12; v++) Set(l, 0, v, texts[v]);
    LSetSelect(true, Cell{1, 0}, l);
    LSetSelect(true, Cell{2, 0}, l);
    LSetSelect(true, Cell{5, 0}, l);
    // Eight of the twelve rows fit, so this shows rows 1 to 8: the three selected ones, two of
    // them adjacent, and both texts too long for their cells.
    LScroll(0, 1, l);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "lists-window");
}

}  // namespace
}  // namespace lists_test
