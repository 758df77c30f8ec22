// Styled records: runs and the style table through edits, line heights of mixed sizes, offsets and
// points, the 'styl' scrap (and damaged copies of it), drawing, and a styled field on the screen.
#include <cstring>

#include "host/headless/screen.h"
#include "tests/support/Allocators.h"
#include "tests/support/Golden.h"
#include "tests/toolbox/textedit/TextEditFixture.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

using tetest::kBigChar;
using tetest::kBigFamily;
using tetest::kBigLine;
using tetest::kBigSize;
using tetest::kChar;
using tetest::kFamily;
using tetest::kLine;
using tetest::TextEditGolden;
using tetest::TextEditTest;

constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kRed = {0xFFFF, 0, 0};

class StyledTest : public TextEditTest {
protected:
    TEHandle Styled(const std::string& text, int16_t chars = 20) { return New(text, chars, 0, true); }

    static TETextStyle Style(int16_t font, int16_t size, uint8_t face = 0, RGBColor colour = kBlack) {
        return TETextStyle{font, face, size, colour};
    }
    static void Set(TEHandle te, int32_t from, int32_t to, int16_t mode, const TETextStyle& s) {
        TESetSelect(from, to, te);
        TESetStyle(mode, &s, false, te);
    }

    // "start:font/size/face" per run.
    static std::string Runs(TEHandle te) {
        const TEStyleRec& sr = **GetStylHandle(te);
        std::string out;
        for (int i = 0; i < sr.nRuns; i++) {
            const STElement& e = (*sr.styleTab)[sr.runs[i].styleIndex];
            out += (i ? " " : "") + std::to_string(sr.runs[i].startChar) + ":" + std::to_string(e.stFont) + "/" +
                   std::to_string(e.stSize) + "/" + std::to_string(e.stFace);
        }
        return out;
    }
    // Starts increase from 0, the sentinel follows the text, neighbours differ, each entry's count
    // is the number of runs that use it and no entry is unused.
    static void ExpectSound(TEHandle te, const std::string& where) {
        const TEStyleRec& sr = **GetStylHandle(te);
        ASSERT_GE(sr.nRuns, 1) << where;
        EXPECT_EQ(sr.runs[0].startChar, 0) << where;
        std::vector<int> uses(static_cast<size_t>(sr.nStyles), 0);
        for (int i = 0; i < sr.nRuns; i++) {
            ASSERT_GE(sr.runs[i].styleIndex, 0) << where;
            ASSERT_LT(sr.runs[i].styleIndex, sr.nStyles) << where;
            uses[static_cast<size_t>(sr.runs[i].styleIndex)]++;
            if (i > 0) {
                EXPECT_GT(sr.runs[i].startChar, sr.runs[i - 1].startChar) << where;
                EXPECT_NE(sr.runs[i].styleIndex, sr.runs[i - 1].styleIndex) << where;
                EXPECT_LT(sr.runs[i].startChar, (*te)->teLength) << where;
            }
        }
        EXPECT_EQ(sr.runs[sr.nRuns].styleIndex, -1) << where;
        EXPECT_EQ(sr.runs[sr.nRuns].startChar, (*te)->teLength + 1) << where;
        for (int s = 0; s < sr.nStyles; s++) {
            EXPECT_EQ((*sr.styleTab)[s].stCount, uses[static_cast<size_t>(s)]) << where << " entry " << s;
            EXPECT_GT(uses[static_cast<size_t>(s)], 0) << where << " entry " << s;
        }
    }
    static std::vector<int> Heights(TEHandle te) {
        std::vector<int> out;
        LHHandle lh = (**GetStylHandle(te)).lhTab;
        for (int i = 0; i < (*te)->nLines; i++) out.push_back((*lh)[i].lhHeight);
        return out;
    }
    std::string Plain() const { return std::to_string(kFamily) + "/9/0"; }
};

TEST_F(StyledTest, ANewRecordHasOneRunInThePortsStyle) {
    TEHandle te = Styled("hello");
    EXPECT_EQ((*te)->txSize, -1);
    EXPECT_EQ((*te)->lineHeight, -1);
    EXPECT_EQ((*te)->fontAscent, -1);
    EXPECT_EQ(Runs(te), "0:" + Plain());
    ExpectSound(te, "new");
    // A plain record has no styles and ignores them.
    TEHandle plain = New("hello");
    EXPECT_EQ(GetStylHandle(plain), nullptr);
    Set(plain, 0, 5, doFace, Style(kFamily, 9, kOrvoBold));
    TETextStyle got;
    int16_t height = 0, ascent = 0;
    TEGetStyle(2, &got, &height, &ascent, plain);
    EXPECT_EQ(got.tsFace, 0);
    EXPECT_EQ(height, kLine);
    EXPECT_EQ(ascent, 6);
}

TEST_F(StyledTest, RunsSplitMergeAndKeepTheirCounts) {
    const std::string p = Plain();
    const std::string b = std::to_string(kFamily) + "/9/1";
    const std::string big = std::to_string(kBigFamily) + "/14/0", bigBold = std::to_string(kBigFamily) + "/14/1";
    const TETextStyle boldStyle = Style(kFamily, 9, kOrvoBold), plainStyle = Style(kFamily, 9, 0);
    const TETextStyle bigStyle = Style(kBigFamily, kBigSize);
    struct Step {
        char op;  // s set style over [a, b); i insert text at a; d delete [a, b)
        int a, b;
        int16_t mode;
        TETextStyle style;
        const char* text;
        std::string runs;
    };
    const std::vector<Step> steps = {
        {'s', 5, 9, doFace, boldStyle, "", "0:" + p + " 5:" + b + " 9:" + p},
        {'s', 5, 9, doFace, plainStyle, "", "0:" + p},
        {'s', 5, 9, doFace, boldStyle, "", "0:" + p + " 5:" + b + " 9:" + p},
        // Each run keeps the fields the mode leaves alone.
        {'s', 7, 12, doFont | doSize, bigStyle, "", "0:" + p + " 5:" + b + " 7:" + bigBold + " 9:" + big + " 12:" + p},
        {'s', 12, 14, doFace, boldStyle, "", "0:" + p + " 5:" + b + " 7:" + bigBold + " 9:" + big + " 12:" + b},
        // A deletion across runs joins what is left of them; a run that vanishes frees its entry.
        {'d', 4, 13, 0, {}, "", "0:" + p + " 4:" + b},
        {'i', 4, 4, 0, {}, "XY", "0:" + p + " 6:" + b},
        {'d', 0, 6, 0, {}, "", "0:" + b},
    };
    TEHandle te = Styled("aaaa bbbb cccc");
    for (size_t i = 0; i < steps.size(); i++) {
        const Step& s = steps[i];
        if (s.op == 's') {
            Set(te, s.a, s.b, s.mode, s.style);
        } else if (s.op == 'd') {
            TESetSelect(s.a, s.b, te);
            TEDelete(te);
        } else {
            TESetSelect(s.a, s.a, te);
            TEInsert(s.text, static_cast<int32_t>(std::strlen(s.text)), te);
        }
        EXPECT_EQ(Runs(te), s.runs) << "step " << i;
        ExpectSound(te, "step " + std::to_string(i));
    }
}

TEST_F(StyledTest, TheStyleTableByHand) {
    TEHandle te = Styled("ab");
    Set(te, 1, 2, doFace, Style(kFamily, 9, kOrvoBold));
    TEStyleHandle sh = GetStylHandle(te);
    EXPECT_EQ(orvo_NumRun(0, sh), 0);
    EXPECT_EQ(orvo_NumRun(5, sh), 1);
    // An added style starts with no runs; one release takes it out of the table again.
    const TETextStyle red = Style(kFamily, 9, 0, kRed);
    EXPECT_EQ(OrvoTEAddStyle(&red, sh), 2);
    EXPECT_EQ(OrvoTEAddStyle(&red, sh), 2);
    EXPECT_EQ((*(*sh)->styleTab)[2].stCount, 0);
    EXPECT_EQ((*(*sh)->styleTab)[2].stHeight, kLine);
    orvo_DelStyle(2, sh);
    EXPECT_EQ((*sh)->nStyles, 2);
    // A release of a style a run still uses is reported and the entry kept, so that no run is left
    // pointing past the table.
    host::headless::SetQuiet(true);
    host::headless::ClearRecords();
    orvo_DelStyle(1, sh);
    ASSERT_EQ(host::headless::Messages().size(), 1u);
    EXPECT_EQ(host::headless::Messages()[0].text, "orvo_DelStyle : count illegal ");
    ExpectSound(te, "after an illegal release");
    const int16_t runs = (*sh)->nRuns;
    (*sh)->nRuns = 0;
    EXPECT_EQ(orvo_NumRun(0, sh), -1);
    EXPECT_EQ(host::headless::Messages().size(), 2u);
    (*sh)->nRuns = runs;
    host::headless::SetQuiet(false);
    // New text starts again from the port's style.
    TESetText("xyz", 3, te);
    EXPECT_EQ(Runs(te), "0:" + Plain());
    ExpectSound(te, "new text");
}

TEST_F(StyledTest, LinesTakeTheHeightOfTheirTallestStyle) {
    TEHandle te = Styled("small\rbig mixed\rsmall");
    Set(te, 6, 9, doFont | doSize, Style(kBigFamily, kBigSize));
    EXPECT_EQ(Heights(te), (std::vector<int>{kLine, kBigLine, kLine}));
    EXPECT_EQ(TEGetHeight((*te)->nLines, 0, te), 2 * kLine + kBigLine);
    EXPECT_EQ(TEGetPoint(6, te).v, kLine + kBigLine);
    EXPECT_EQ(TEGetPoint(16, te).v, 2 * kLine + kBigLine);
    // Widths run by run: three big characters, then plain ones.
    EXPECT_EQ(TEGetPoint(11, te).h, 3 * kBigChar + 2 * kChar);
    EXPECT_EQ(OrvoTEStyledWidth(te, 6, 5), 3 * kBigChar + 2 * kChar);
    // Mode 0x10 adds to the size; 12 + 2 makes 14.
    Set(te, 0, 5, doSize, Style(kFamily, 12));
    Set(te, 0, 5, addSize, Style(kFamily, 2));
    TETextStyle got;
    TEGetStyle(1, &got, nullptr, nullptr, te);
    EXPECT_EQ(got.tsSize, 14);
    // A fixed height stays through recalculation.
    OrvoTESetLineHeight(2, static_cast<int16_t>(kTEFixedHeight | 30), 20, te);
    TECalText(te);
    EXPECT_EQ((**GetStylHandle(te)).lhTab[0][2].lhHeight & 0x7FFF, 30);
    ExpectSound(te, "heights");
}

TEST_F(StyledTest, EveryOffsetComesBackFromItsPoint) {
    TEHandle te = Styled("one two three\rfour  fivesixseveneight\r\rnine", 9);
    Set(te, 2, 6, doFont | doSize, Style(kBigFamily, kBigSize));
    Set(te, 20, 30, doFont | doSize, Style(kBigFamily, kBigSize));
    for (int16_t o = 0; o <= (*te)->teLength; o++) {
        Point p = TEGetPoint(o, te);
        p.v = static_cast<int16_t>(p.v - 1);
        EXPECT_EQ(TEGetOffset(p, te), o) << "offset " << o;
    }
    EXPECT_EQ(TEGetOffset(Point{500, 3}, te), (*te)->teLength);
}

TEST_F(StyledTest, TypingStyleFollowsTheCaret) {
    TEHandle te = Styled("abcd");
    TESetSelect(2, 2, te);
    const TETextStyle boldStyle = Style(kFamily, 9, kOrvoBold);
    TESetStyle(doFace, &boldStyle, false, te);
    TEKey('x', te);
    TEKey('y', te);
    EXPECT_EQ(Runs(te), "0:" + Plain() + " 2:" + std::to_string(kFamily) + "/9/1 4:" + Plain());
    // A click after the 'a' takes its plain style for what is typed next.
    Click(te, tetest::Cell(1, 0, 0));
    EXPECT_EQ((*te)->selStart, 1);
    TEKey('z', te);
    EXPECT_EQ(TextOf(te), "azbxycd");
    EXPECT_EQ(Runs(te), "0:" + Plain() + " 3:" + std::to_string(kFamily) + "/9/1 5:" + Plain());
    ExpectSound(te, "typing");
}

TEST_F(StyledTest, CopiedStylesSurviveAPaste) {
    TEHandle from = Styled("plain BOLD");
    Set(from, 6, 10, doFace | doColor, Style(kFamily, 9, kOrvoBold, kRed));
    TESetSelect(3, 10, from);
    TECopy(from);
    // Two elements, starts 0 and the bold run's start minus selStart, little-endian.
    Handle styl = NewHandle(0);
    int32_t offset = 0;
    ASSERT_EQ(GetScrap(styl, FourCC("styl"), &offset), 42);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(*styl);
    EXPECT_EQ(b[0] | b[1] << 8, 2);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[22], 3);
    EXPECT_EQ(b[22 + 10], kOrvoBold);
    DisposeHandle(styl);
    TEHandle to = Styled("[]");
    TESetSelect(1, 1, to);
    TEStylePaste(to);
    EXPECT_EQ(TextOf(to), "[in BOLD]");
    const std::string bold = std::to_string(kFamily) + "/9/1";
    EXPECT_EQ(Runs(to), "0:" + Plain() + " 4:" + bold + " 8:" + Plain());
    TETextStyle got;
    TEGetStyle(5, &got, nullptr, nullptr, to);
    EXPECT_EQ(got.tsColor.red, 0xFFFF);
    ExpectSound(to, "pasted");
    // Plain TEPaste takes the text alone, in the typing style (bold, after the 'D').
    TEPaste(to);
    EXPECT_EQ(TextOf(to), "[in BOLDin BOLD]");
    EXPECT_EQ(Runs(to), "0:" + Plain() + " 4:" + bold + " 15:" + Plain());
    TEHandle plain = New("");
    TEStylePaste(plain);
    EXPECT_EQ(TextOf(plain), "in BOLD");
}

TEST_F(StyledTest, DamagedStyleScrapPastesPlainText) {
    auto element = [](std::vector<uint8_t>* out, int32_t start, int16_t size) {
        const uint8_t e[20] = {static_cast<uint8_t>(start), static_cast<uint8_t>(start >> 8),
                               static_cast<uint8_t>(start >> 16), static_cast<uint8_t>(start >> 24), 9, 0, 6, 0,
                               static_cast<uint8_t>(kFamily), 0, 1, 0, static_cast<uint8_t>(size),
                               static_cast<uint8_t>(size >> 8), 0, 0, 0, 0, 0, 0};
        out->insert(out->end(), e, e + 20);
    };
    struct Case {
        const char* what;
        int16_t count;
        std::vector<std::pair<int32_t, int16_t>> elements;
        size_t cut;  // bytes dropped from the end
    };
    const std::vector<Case> cases = {
        {"count past the data", 3, {{0, 9}}, 0},
        {"negative count", -1, {{0, 9}}, 0},
        {"no elements", 0, {}, 0},
        {"cut element", 1, {{0, 9}}, 5},
        {"start past the text", 1, {{40, 9}}, 0},
        {"negative start", 1, {{-2, 9}}, 0},
        {"starts going back", 2, {{3, 9}, {1, 9}}, 0},
        {"size no strike has", 1, {{0, 30000}}, 0},
        {"just the count's first byte", 1, {}, 21},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = {static_cast<uint8_t>(c.count), static_cast<uint8_t>(c.count >> 8)};
        for (const auto& [start, size] : c.elements) element(&data, start, size);
        data.resize(data.size() > c.cut ? data.size() - c.cut : 1);
        ZeroScrap();
        PutScrap(static_cast<int32_t>(data.size()), FourCC("styl"), data.data());
        PutScrap(5, FourCC("TEXT"), "hello");
        TEHandle te = Styled("");
        TEStylePaste(te);
        EXPECT_EQ(TextOf(te), "hello") << c.what;
        EXPECT_EQ(Runs(te), "0:" + Plain()) << c.what;
        ExpectSound(te, c.what);
        Dispose(te);
    }
}

TEST_F(StyledTest, RandomEditsKeepTheRunsSoundAndTheLinesRight) {
    qdtest::Lcg g{5};
    const TETextStyle styles[] = {Style(kFamily, 9), Style(kFamily, 9, kOrvoBold), Style(kBigFamily, kBigSize),
                                  Style(kBigFamily, kBigSize, kOrvoItalic, kRed)};
    TEHandle te = Styled("lorem ipsum dolor\rsit amet, consectetur\r\radipiscing elit", 9);
    const Rect view = (*te)->viewRect;
    TEUpdate(&view, te);
    for (int step = 0; step < 300; step++) {
        const int32_t length = (*te)->teLength;
        const int32_t a = g.next(0, length), b = g.next(0, length);
        switch (g.next(0, 4)) {
        case 0:
        case 1:
            TESetSelect(a, b, te);
            TESetStyle(doAll, &styles[g.next(0, 3)], g.next(0, 1) == 1, te);
            break;
        case 2:
            TESetSelect(a, b, te);
            TEDelete(te);
            break;
        case 3:
            TESetSelect(a, b, te);
            TECopy(te);
            TESetSelect(b, b, te);
            if (length < 300) TEStylePaste(te);
            break;
        default:
            TESetSelect(a, a, te);
            TEKey(static_cast<int16_t>("ab \r"[g.next(0, 3)]), te);
        }
        ExpectSound(te, "step " + std::to_string(step));
        if (HasFailure()) return;
        // Lines and heights as a full recalculation of the same runs makes them.
        const std::vector<int16_t> starts = Starts(te);
        const std::vector<int> heights = Heights(te);
        TECalText(te);
        ASSERT_EQ(Starts(te), starts) << "step " << step;
        ASSERT_EQ(Heights(te), heights) << "step " << step;
    }
}

// Memory running out at each allocation in turn: a record is made or not, and whatever edits went
// through leave runs and a style table that agree with the text.
TEST_F(StyledTest, MemoryRunningOutLeavesSoundStyles) {
    const std::string start = "aaa bbb ccc ddd\reee fff";
    for (int successes = 0; successes < 80; successes++) {
        testsupport::ScopedFailingHeap heap;
        testsupport::FailingHeap::FailAfter(successes);
        const Rect dest = {0, 0, 400, 4 * kChar}, view = port->portRect;
        TEHandle te = TEStylNew(&dest, &view);
        if (!te) continue;
        TESetText(start.data(), static_cast<int32_t>(start.size()), te);
        Set(te, 2, 9, doFont | doSize, Style(kBigFamily, kBigSize));
        Set(te, 5, 12, doFace, Style(kFamily, 9, kOrvoBold));
        TECopy(te);
        TESetSelect(3, 3, te);
        TEInsert(" xx yy", 6, te);
        TEStylePaste(te);
        TESetSelect(1, 9, te);
        TEDelete(te);
        testsupport::FailingHeap::Reset();
        ExpectSound(te, "after " + std::to_string(successes) + " allocations");
        TEDispose(te);
    }
}

// Whatever its face, a run's ink stands where the runs before it measure: the first ink of its
// bottom row is as far from its measured start as in plain text (italic leans about that row).
TEST_F(StyledTest, EachRunIsDrawnWhereItIsMeasured) {
    for (const uint8_t face : {uint8_t{0}, uint8_t{kOrvoBold}, uint8_t{kOrvoItalic}, uint8_t{kOrvoItalic | kOrvoBold}}) {
        const Rect all = port->portRect;
        EraseRect(&all);
        TEHandle te = Styled("ab cd ef");
        Set(te, 3, 5, doFace, Style(kFamily, 9, face));
        TESetSelect(0, 0, te);
        TEDeactivate(te);
        TEUpdate(&all, te);
        int bottom = -1;
        for (int y = 0; y < all.bottom; y++)
            for (int x = 0; x < all.right; x++)
                if (Pixel(port, x, y) != qdtest::WhiteIndex()) bottom = y;
        ASSERT_GE(bottom, 0) << "face " << int{face};
        // From half a character before the start: the blank before each run keeps the ink of the
        // run before it out.
        auto firstInk = [&](int from) {
            for (int x = std::max(from - kChar / 2, 0); x < all.right; x++)
                if (Pixel(port, x, bottom) != qdtest::WhiteIndex()) return x;
            return -1;
        };
        const int lead = firstInk(TEGetPoint(0, te).h) - TEGetPoint(0, te).h;
        for (const int16_t run : {int16_t{3}, int16_t{6}})
            EXPECT_EQ(firstInk(TEGetPoint(run, te).h) - TEGetPoint(run, te).h, lead)
                << "face " << int{face} << ", run at " << run;
        Dispose(te);
    }
}

// Two fonts and sizes, bold and italic, on the screen against tests/golden/textedit-styled.png;
// ORVO_UPDATE_GOLDEN=1 makes it again (look at it before committing it).
TEST_F(TextEditGolden, AStyledFieldOfTwoFontsAndFaces) {
    const Rect field = Field(Rect{20, 20, 100, 240});
    TEHandle te = TEStylNew(&field, &field);
    ASSERT_NE(te, nullptr);
    const std::string text = "Titre en gras\rUn texte en italique et en petit, qui passe a la ligne.";
    TESetText(text.data(), static_cast<int32_t>(text.size()), te);
    const TETextStyle boldStyle = {0, kOrvoBold, 12, kBlack};
    const TETextStyle small = {3, 0, 9, kBlack};
    const TETextStyle italic = {3, kOrvoItalic, 9, kRed};
    TESetSelect(0, 13, te);
    TESetStyle(doAll, &boldStyle, false, te);
    TESetSelect(14, static_cast<int32_t>(text.size()), te);
    TESetStyle(doAll, &small, false, te);
    TESetSelect(26, 34, te);
    TESetStyle(doAll, &italic, false, te);
    TEUpdate(&field, te);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "textedit-styled");
    TEDispose(te);
}

}  // namespace

