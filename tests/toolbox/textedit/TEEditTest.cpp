// Keys, clicks, the scrap, the length limit and the caret's blink.
#include <algorithm>
#include <cstring>

#include "tests/support/Allocators.h"
#include "tests/toolbox/textedit/TextEditFixture.h"

namespace {

using tetest::Cell;
using tetest::kChar;
using tetest::kLine;
using tetest::TextEditTest;

TEST_F(TextEditTest, Keys) {
    struct Case {
        const char* text;
        int16_t start, end;
        int16_t insertMode;
        std::string keys;
        const char* result;
        int16_t selStart, selEnd;
    } cases[] = {
        {"abc", 1, 1, 1, "xy", "axybc", 3, 3},
        {"abcd", 1, 3, 1, "x", "axd", 2, 2},
        {"ab", 1, 1, 1, "\r", "a\rb", 2, 2},
        {"abc", 0, 0, 1, "\x08", "abc", 0, 0},
        {"abc", 2, 2, 1, "\x08", "ac", 1, 1},
        {"abcd", 1, 3, 1, "\x08", "ad", 1, 1},
        {"abc", 3, 3, 1, "\x7F", "abc", 3, 3},
        {"abc", 0, 0, 1, "\x7F", "bc", 0, 0},
        {"abc", 0, 0, 1, "\x1C", "abc", 0, 0},
        {"abc", 3, 3, 1, "\x1D", "abc", 3, 3},
        {"abc", 2, 2, 1, "\x1C", "abc", 1, 1},
        {"abc", 1, 1, 1, "\x01", "abc", 0, 0},
        {"abc", 1, 1, 1, "\x04", "abc", 3, 3},
        // Up on the first line goes to the start, down on the last to the end.
        {"abc\rdef\rghi", 5, 5, 1, "\x1E", "abc\rdef\rghi", 1, 1},
        {"abc\rdef\rghi", 5, 5, 1, "\x1F", "abc\rdef\rghi", 9, 9},
        {"abc\rdef\rghi", 2, 2, 1, "\x1E", "abc\rdef\rghi", 0, 0},
        {"abc\rdef\rghi", 9, 9, 1, "\x1F", "abc\rdef\rghi", 11, 11},
        // Overwriting replaces the next character, but not a CR nor past the end.
        {"abc", 1, 1, 0, "x", "axc", 2, 2},
        {"ab\rc", 2, 2, 0, "x", "abx\rc", 3, 3},
        {"abc", 3, 3, 0, "x", "abcx", 4, 4},
        // The Insert key switches to overwriting.
        {"abc", 0, 0, 1, "\x05x", "xbc", 1, 1},
    };
    for (const Case& c : cases) {
        TEHandle te = New(c.text);
        OrvoTEInsertMode = c.insertMode;
        TESetSelect(c.start, c.end, te);
        for (char k : c.keys) TEKey(static_cast<uint8_t>(k), te);
        EXPECT_EQ(TextOf(te), c.result) << c.text << " + " << c.keys;
        EXPECT_EQ((*te)->selStart, c.selStart) << c.text << " + " << c.keys;
        EXPECT_EQ((*te)->selEnd, c.selEnd) << c.text << " + " << c.keys;
        EXPECT_EQ((*te)->active, 1);
        Dispose(te);
    }
}

TEST_F(TextEditTest, ClicksShiftClicksAndDoubleClicks) {
    TEHandle te = New("alpha beta\rgamma delta");
    Click(te, Cell(2, 0));
    EXPECT_EQ((*te)->selStart, 2);
    EXPECT_EQ((*te)->selEnd, 2);
    host::headless::AdvanceMillis(1000);
    // Shift keeps selStart as the anchor.
    Click(te, Cell(3, 1), true);
    EXPECT_EQ((*te)->selStart, 2);
    EXPECT_EQ((*te)->selEnd, 14);
    host::headless::AdvanceMillis(1000);
    // A second click within the double-click time takes the word, wherever the first was.
    Click(te, Cell(1, 0));
    Click(te, Cell(8, 1));
    EXPECT_EQ((*te)->selStart, 17);
    EXPECT_EQ((*te)->selEnd, 22);
    host::headless::AdvanceMillis(1000);
    Click(te, Cell(7, 0));
    EXPECT_EQ((*te)->selStart, 7);
    EXPECT_EQ((*te)->selEnd, 7);
}

TEST_F(TextEditTest, DraggingSelectsFromTheAnchor) {
    TEHandle te = New("alpha beta\rgamma delta");
    testsupport::ScriptDrag({Cell(8, 1), Cell(5, 1), Cell(3, 0)});
    TEClick(Cell(8, 1), false, te);
    EXPECT_EQ((*te)->selStart, 3);
    EXPECT_EQ((*te)->selEnd, 19);
    EXPECT_EQ((*te)->active, 1);
}

TEST_F(TextEditTest, DraggingPastTheViewScrollsWithAutoView) {
    TEHandle te = New("a\rb\rc\rd\re\rf\rg\rh", 20);
    const Rect small = {0, 0, static_cast<int16_t>(3 * kLine), 60};
    (*te)->viewRect = small;
    TEAutoView(true, te);
    // Held below the view for a while: each poll scrolls a line, as far as the last line.
    testsupport::ScriptDrag({Cell(0, 0), Cell(0, 5), Cell(0, 5), Cell(0, 5), Cell(0, 5), Cell(0, 5), Cell(0, 5)}, 20);
    TEClick(Cell(0, 0), false, te);
    EXPECT_EQ((*te)->destRect.top, 3 * kLine - 8 * kLine);
    EXPECT_EQ((*te)->selStart, 0);
    EXPECT_EQ((*te)->selEnd, 15);
}

TEST_F(TextEditTest, CutCopyAndPaste) {
    TEHandle te = New("hello world");
    TESetSelect(0, 6, te);
    TECut(te);
    EXPECT_EQ(TextOf(te), "world");
    int32_t offset = 0;
    EXPECT_EQ(GetScrap(nullptr, FourCC("TEXT"), &offset), 6);
    TESetSelect(5, 5, te);
    TEPaste(te);
    EXPECT_EQ(TextOf(te), "worldhello ");
    EXPECT_EQ((*te)->selStart, 11);
    TESetSelect(0, 5, te);
    TECopy(te);
    TESetSelect(11, 11, te);
    TEPaste(te);
    EXPECT_EQ(TextOf(te), "worldhello world");
    // Copying nothing empties the scrap; pasting nothing keeps the selection.
    TESetSelect(3, 3, te);
    TECopy(te);
    EXPECT_EQ(GetScrap(nullptr, FourCC("TEXT"), &offset), noTypeErr);
    TESetSelect(0, 5, te);
    TEPaste(te);
    EXPECT_EQ(TextOf(te), "worldhello world");
    EXPECT_EQ((*te)->selEnd, 5);
}

TEST_F(TextEditTest, TheLengthLimit) {
    const std::string big(40000, 'a');
    TEHandle te = New(big, 100);
    EXPECT_EQ((*te)->teLength, kTEMaxLength);
    EXPECT_EQ((*te)->selStart, kTEMaxLength);
    // Full: insertions are refused whole with a beep, replacements still go.
    TEInsert("bc", 2, te);
    TEKey('b', te);
    EXPECT_EQ((*te)->teLength, kTEMaxLength);
    EXPECT_EQ(host::headless::BeepCount(), 2);
    TESetSelect(0, 1, te);
    TEKey('b', te);
    EXPECT_EQ(TextOf(te)[0], 'b');
    OrvoTEInsertMode = 0;
    TEKey('c', te);
    EXPECT_EQ(TextOf(te).substr(0, 2), "bc");
    OrvoTEInsertMode = 1;
    // A paste that would not fit takes nothing away.
    PutScrap(3, FourCC("TEXT"), "xyz");
    TESetSelect(5, 7, te);
    TEPaste(te);
    EXPECT_EQ((*te)->teLength, kTEMaxLength);
    EXPECT_EQ((*te)->selStart, 5);
    EXPECT_EQ((*te)->selEnd, 7);
    EXPECT_EQ(host::headless::BeepCount(), 3);
    // Offsets out of range are brought back to the text.
    TESetSelect(99999, -5, te);
    EXPECT_EQ((*te)->selStart, 0);
    EXPECT_EQ((*te)->selEnd, kTEMaxLength);
    TESetText("abc", -1, te);
    EXPECT_EQ((*te)->teLength, 0);
}

// Memory running out at each allocation in turn: a record is made or not, and whatever edits
// went through leave text and lines that agree (the breaks themselves may differ: without
// memory the font's strike may be gone, and with it the widths).
TEST_F(TextEditTest, MemoryRunningOutLeavesARecordThatHoldsTogether) {
    const std::string start = "aaa bbb ccc ddd\reee fff";
    for (int successes = 0; successes < 40; successes++) {
        testsupport::ScopedFailingHeap heap;
        testsupport::FailingHeap::FailAfter(successes);
        const Rect dest = {0, 0, 400, 4 * kChar}, view = port->portRect;
        TEHandle te = TENew(&dest, &view);
        if (!te) continue;
        TESetText(start.data(), static_cast<int32_t>(start.size()), te);
        TEActivate(te);
        TESetSelect(3, 3, te);
        TEInsert(" xx yy zz ww", 12, te);
        TEKey('q', te);
        TESetSelect(1, 9, te);
        TEDelete(te);
        testsupport::FailingHeap::Reset();
        const std::string text = TextOf(te);
        const std::vector<int16_t> starts = Starts(te);
        EXPECT_GE(GetHandleSize(reinterpret_cast<Handle>(te)),
                  static_cast<Size>(offsetof(TERec, lineStarts) + 2 * starts.size()));
        EXPECT_EQ(starts.front(), 0);
        EXPECT_EQ(starts.back(), (*te)->teLength);
        EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
        EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end() - 1), starts.end() - 1) << successes;
        for (size_t i = 0; i + 1 < text.size(); i++) {
            if (text[i] != '\r') continue;
            EXPECT_NE(std::find(starts.begin(), starts.end(), i + 1), starts.end()) << successes << ": " << text;
        }
        EXPECT_LE((*te)->selEnd, (*te)->teLength);
        EXPECT_LE((*te)->selStart, (*te)->selEnd);
        TEDispose(te);
    }
}

TEST_F(TextEditTest, MeasuredAndDrawnBoxes) {
    struct Case {
        const char* text;
        int16_t width, height, widest;
    } cases[] = {
        {"aaa bbb ccc", 7 * kChar, 3 * kLine, 4 * kChar},
        {"aaa bbb ccc", 100, kLine, 11 * kChar},
        {"ab\rabcd\r", 100, 3 * kLine, 4 * kChar},
        {"", 100, kLine, 0},
    };
    for (const Case& c : cases) {
        int16_t height = -1, widest = -1;
        OrvoMeasureTextBox(c.text, static_cast<int32_t>(std::strlen(c.text)), c.width, &height, &widest);
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(widest, c.widest) << c.text;
    }
    // Drawn inside the box only, right-justified.
    const Rect box = {10, 10, static_cast<int16_t>(10 + 2 * kLine), static_cast<int16_t>(10 + 5 * kChar)};
    TETextBox("ab cd", 5, &box, teJustRight);
    const uint8_t white = qdtest::WhiteIndex();
    int inside = 0;
    for (int y = 0; y < port->portRect.bottom; y++)
        for (int x = 0; x < port->portRect.right; x++) {
            const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (in) {
                inside += Pixel(port, x, y) != white;
            } else {
                ASSERT_EQ(Pixel(port, x, y), white) << x << "," << y;
            }
        }
    EXPECT_EQ(inside, 4 * 24);
    // "ab " (its blank counted) is pushed two characters in.
    EXPECT_EQ(Pixel(port, box.left + 1, box.top + 2), white);
    EXPECT_NE(Pixel(port, box.left + 2 * kChar + 1, box.top + 2), white);
}

TEST_F(TextEditTest, TheCaretBlinksOnTheClock) {
    TEHandle te = New("abc");
    TESetSelect(1, 1, te);
    TEActivate(te);
    const uint8_t white = qdtest::WhiteIndex();
    auto caretShows = [&] { return Pixel(port, kChar, kLine - 2) != white; };
    TEIdle(te);
    EXPECT_TRUE(caretShows());
    const int blink = static_cast<int>(GetCaretTime()) * 1000 / 60;
    host::headless::AdvanceMillis(static_cast<uint64_t>(blink) - 30);
    TEIdle(te);
    EXPECT_TRUE(caretShows());
    host::headless::AdvanceMillis(40);
    TEIdle(te);
    EXPECT_FALSE(caretShows());
    host::headless::AdvanceMillis(static_cast<uint64_t>(blink) + 20);
    TEIdle(te);
    EXPECT_TRUE(caretShows());
    // Deactivating takes it away; an inactive record does not blink.
    TEDeactivate(te);
    EXPECT_FALSE(caretShows());
    host::headless::AdvanceMillis(static_cast<uint64_t>(blink) * 3);
    TEIdle(te);
    EXPECT_FALSE(caretShows());
}

TEST_F(TextEditTest, TheFirstClickOfTheRunIsASingleClick) {
    host::headless::UseVirtualClock(0);
    TEHandle te = New("alpha beta");
    Click(te, Cell(2, 0));
    EXPECT_EQ((*te)->selStart, 2);
    EXPECT_EQ((*te)->selEnd, 2);
}

TEST_F(TextEditTest, AFontWithoutAStrikeStillGivesLines) {
    TextFont(99);
    TEHandle te = New("abc def");
    EXPECT_GE((*te)->lineHeight, 1);
    EXPECT_EQ(TEGetOffset(Point{50, 3}, te), 7);
}

// A caret left of the view is brought back inside it, not onto its right edge.
TEST_F(TextEditTest, AutoViewBringsACaretOnTheLeftInsideTheView) {
    TEHandle te = New(std::string(100, 'a'), 100);
    TEScroll(-600, 0, te);
    TEAutoView(true, te);
    TESetSelect(50, 50, te);
    EXPECT_EQ(TEGetPoint(50, te).h, port->portRect.right - 1);
    TESetSelect(99, 99, te);
    TESetSelect(0, 0, te);
    EXPECT_EQ((*te)->destRect.left, 0);
    EXPECT_EQ(TEGetPoint(0, te).h, 0);
}

}  // namespace
