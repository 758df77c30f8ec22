// Line breaking, the recalculation of edited paragraphs, and the mapping between offsets and
// points.
#include "tests/toolbox/textedit/TextEditFixture.h"

namespace {

using tetest::kChar;
using tetest::kLine;
using tetest::TextEditTest;

TEST_F(TextEditTest, LineBreaks) {
    struct Case {
        const char* text;
        int16_t chars;  // the box's width in characters
        std::vector<std::string> lines;
    } cases[] = {
        // Words that end exactly at the width wrap.
        {"aaa bbb ccc", 7, {"aaa ", "bbb ", "ccc"}},
        {"aaa bbb ccc", 8, {"aaa bbb ", "ccc"}},
        {"ab cd", 30, {"ab cd"}},
        // A word wider than the box is broken between characters; one character at the least.
        {"abcdefghij", 4, {"abc", "def", "ghi", "j"}},
        {"abc", 1, {"a", "b", "c"}},
        {"abc", 0, {"a", "b", "c"}},
        // Blanks stay at the end of their line, even past the width.
        {"aaa    bbb", 5, {"aaa    ", "bbb"}},
        {"  abcdefgh", 4, {"  ", "abc", "def", "gh"}},
        // A carriage return stays on the line it ends.
        {"ab\rcd", 20, {"ab\r", "cd"}},
        {"ab\r\rcd\r", 20, {"ab\r", "\r", "cd\r"}},
        {"aaa bbb\rccc ddd eee", 8, {"aaa bbb\r", "ccc ddd ", "eee"}},
        {"", 20, {}},
    };
    for (const Case& c : cases) {
        TEHandle te = New(c.text, c.chars);
        EXPECT_EQ(Lines(te), c.lines) << c.text << " in " << c.chars;
        EXPECT_EQ((*te)->lineStarts[(*te)->nLines], (*te)->teLength);
        Dispose(te);
    }
}

// Edits recalculate only the paragraphs they touch; the lines must come out as a full
// recalculation of the same text makes them.
TEST_F(TextEditTest, EditedLinesMatchAFullRecalculation) {
    qdtest::Lcg g{7};
    const char pieces[] = "ab cd\r  efghijklmnop q ";
    TEHandle te = New("lorem ipsum dolor\rsit amet, consectetur\r\radipiscing elit", 9);
    for (int step = 0; step < 300; step++) {
        const int32_t length = (*te)->teLength;
        const int32_t a = g.next(0, length), b = g.next(0, length);
        TESetSelect(a, g.next(0, 3) == 0 ? b : a, te);
        if (g.next(0, 1) == 0 || length > 200) {
            if ((*te)->selStart == (*te)->selEnd) TEKey(kTEBackspaceKey, te);
            else TEDelete(te);
        } else {
            const int at = g.next(0, sizeof(pieces) - 2);
            TEInsert(pieces + at, g.next(1, static_cast<int>(sizeof(pieces)) - 1 - at), te);
        }
        TEHandle fresh = New(TextOf(te), 9);
        ASSERT_EQ(Starts(te), Starts(fresh)) << "step " << step << ": \"" << TextOf(te) << "\"";
        Dispose(fresh);
    }
}

TEST_F(TextEditTest, EveryOffsetComesBackFromItsPoint) {
    for (int16_t just : {teJustLeft, teJustCenter, teJustRight}) {
        TEHandle te = New("one two three\rfour  fivesixseveneight\r\rnine", 7);
        TESetAlignment(just, te);
        for (int16_t o = 0; o <= (*te)->teLength; o++) {
            Point p = TEGetPoint(o, te);
            p.v = static_cast<int16_t>(p.v - 1);
            EXPECT_EQ(TEGetOffset(p, te), o) << "offset " << o << " just " << just;
        }
        Dispose(te);
    }
}

TEST_F(TextEditTest, PointsOfOffsets) {
    TEHandle te = New("aaa bbb ccc\r", 7);  // "aaa ", "bbb ", "ccc\r", then an empty line
    struct Case {
        int16_t offset;
        int16_t h, v;
    } cases[] = {
        {0, 0, kLine},
        {3, 3 * kChar, kLine},
        {4, 0, 2 * kLine},  // a wrapped line's end shows at the next line's start
        {11, 3 * kChar, 3 * kLine},
        {12, 0, 4 * kLine},  // after the final CR: the empty line
        {-5, 0, kLine},
        {500, 0, 4 * kLine},
    };
    for (const Case& c : cases) {
        const Point p = TEGetPoint(c.offset, te);
        EXPECT_EQ(p.h, c.h) << c.offset;
        EXPECT_EQ(p.v, c.v) << c.offset;
    }
    TESetAlignment(teJustRight, te);
    EXPECT_EQ(TEGetPoint(0, te).h, 7 * kChar - 4 * kChar);
    TESetAlignment(teJustCenter, te);
    EXPECT_EQ(TEGetPoint(12, te).h, 7 * kChar / 2);
}

TEST_F(TextEditTest, OffsetsOfPoints) {
    TEHandle te = New("abcd efg\rhij", 20);
    struct Case {
        int16_t h, v;
        int16_t offset;
    } cases[] = {
        {-10, 4, 0},             // left of the text: the line's first offset
        {-10, -30, 0},           // above it: the first line
        {kChar + 4, 4, 1},       // 4 pixels into a 6-pixel character: before it
        {kChar + 5, 4, 2},       // beyond half its width + 1: after it
        {150, 4, 8},             // past the line's end: before its CR
        {150, kLine + 4, 12},    // past the last line's end: the end of the text
        {3, 5 * kLine, 12},      // below the last line
    };
    for (const Case& c : cases) EXPECT_EQ(TEGetOffset(Point{c.v, c.h}, te), c.offset) << c.h << "," << c.v;
    TEHandle empty = New("");
    EXPECT_EQ(TEGetOffset(Point{20, 20}, empty), 0);
}

TEST_F(TextEditTest, Heights) {
    TEHandle te = New("a\rb\rc", 20);    // three lines
    TEHandle cr = New("a\rb\r", 20);     // two lines and the empty one after
    struct Case {
        TEHandle te;
        int32_t end, start, height;
    } cases[] = {
        {te, 3, 0, 3 * kLine}, {te, 0, 3, 3 * kLine}, {te, 1, 1, kLine},  {te, -4, -1, kLine},
        {te, 99, 2, kLine},    {cr, 2, 0, 3 * kLine}, {cr, 1, 0, 2 * kLine},
    };
    for (const Case& c : cases) EXPECT_EQ(TEGetHeight(c.end, c.start, c.te), c.height) << c.end << "," << c.start;
}

}  // namespace
