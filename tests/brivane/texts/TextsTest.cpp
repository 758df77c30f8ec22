// Text objects and lyrics on a part of the score model: storage and measure edits, the lyrics laid
// out along the play order and read back, the 'TXTS' scrap and the karaoke look-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "britext.h"
#include "britextEditor.h"
#include "scoda.h"
#include "score.h"
#include "RepeatMarks.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/scrap/Scrap.h"

using testsupport::ScopedAlertRecorder;

namespace {

// Exercises text storage, lyric layout, the look-up by time, the scrap format and the dialog
// geometry on a small score whose measures last 384 time units. Stored objects and laid-out pieces
// are both reduced to the same comparable record, so a test states its result as one list of
// times, tops and strings. The fixture gives each test a new text staff and clears the scrap
// before and after it. Repeat marks are put on by the tests that need them and taken off at
// teardown.
struct Span {
    int32_t start, end, top;
    std::string text;
    bool operator==(const Span&) const = default;
};
// Found by argument-dependent lookup, so a failed comparison prints readable spans instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << "{" << s.start << "-" << s.end << " @" << s.top << " " << s.text << "}";
}

// Ignores both arguments: a single style throughout keeps the line step constant, which the
// expected tops rely on.
TextStyle PlainAt(void*, int32_t) { return DefaultTextStyle(); }

class TextsTest : public testsupport::ScoreTest {
protected:
    // The base runs first because the new staff goes on the part it prepares. A fatal failure here
    // makes the framework skip the test body, so tests can use the staff unchecked.
    void SetUp() override {
        ScoreTest::SetUp();
        ZeroScrap();
        lyrics = NewPorteeOfKind(part, kPorteeText);
        ASSERT_NE(lyrics, nullptr);
    }
    // The marks come off while the part still exists, hence before the base teardown.
    void TearDown() override {
        ZeroScrap();
        textstest::SetRepeatMarks(part, {});
        ScoreTest::TearDown();
    }
    // Index -1 appends a new object. The assertion is fatal only to this helper: the calling test
    // carries on after a failed store.
    void Add(PorteeHandle s, int32_t start, int32_t end, int32_t top, const char* text) {
        TextObject h{};
        h.start = start;
        h.end = end;
        h.top = top;
        h.bottom = top + 14;
        h.style = DefaultTextStyle();
        ASSERT_GE(StoreTextObject(s, -1, h, text), 0);
    }
    // A text that cannot be read becomes "?", so the comparison fails with a message; building a
    // string from null would be undefined.
    static std::vector<Span> Spans(PorteeHandle s) {
        std::vector<Span> out;
        for (int16_t n = 0; n < (**s).textCount; n++) {
            TextObject h;
            const char* text = GetTextObject(s, n, &h);
            out.push_back({h.start, h.end, h.top, text ? text : "?"});
        }
        return out;
    }
    static std::vector<Span> Spans(const std::vector<LyricPiece>& pieces) {
        std::vector<Span> out;
        for (const LyricPiece& p : pieces) out.push_back({p.start, p.end, p.top, p.text});
        return out;
    }
    // Non-fatal checks are used because a function returning a value cannot hold a fatal one. The
    // -2 start value is one that no test expects, so an output left unwritten shows up.
    std::vector<LyricPiece> LayOut(const std::string& text, bool expectOk = true, int32_t* group = nullptr) {
        std::vector<LyricPiece> pieces;
        int32_t bad = -2;
        EXPECT_EQ(LayOutLyrics(part, text.data(), text.size(), PlainAt, nullptr, &pieces, &bad), expectOk) << text;
        if (group) *group = bad;
        return pieces;
    }

    PorteeHandle lyrics = nullptr;
};

// --- Storage and measure edits ---

TEST_F(TextsTest, StoringAnObjectMovesItToTheEndAndABadIndexRemovesNothing) {
    Add(staff, 0, 100, 2, "un");
    Add(staff, 200, 300, 2, "deux");
    TextObject h;
    ASSERT_NE(GetTextObject(staff, 0, &h), nullptr);
    h.top = 40;
    // Replacing removes the old object and appends the new one, so "deux" slides to index 0 and
    // the result is 1. An index held across a store may therefore name another object.
    EXPECT_EQ(StoreTextObject(staff, 0, h, "un bis"), 1);
    EXPECT_EQ(Spans(staff), (std::vector<Span>{{200, 300, 2, "deux"}, {0, 100, 40, "un bis"}}));
    ScopedAlertRecorder alerts;
    // Index 2 equals the count, the first value out of range: one alert, and both objects stay.
    EXPECT_FALSE(DeleteTextObject(staff, 2));
    EXPECT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ((**staff).textCount, 2);
    EXPECT_EQ(GetTextObject(staff, -1, &h), nullptr);
}

TEST_F(TextsTest, MeasureDeletionAndInsertionMoveTheTexts) {
    Add(staff, 100, 500, 2, "from one into two");  // measure 0 into 1
    Add(staff, 400, 450, 2, "in two");             // measure 1
    Add(staff, 800, 900, 2, "in three");           // measure 2
    Add(staff, 1200, 1300, 2, "in four");          // measure 3
    // Measures 1 and 2 cover 384 to 1151. Texts starting there go, the later one moves back by 2 *
    // 384 = 768, and the one starting at 100 keeps its end of 500 although that lies in the
    // deleted range.
    DeleteMeasuresInTexts(staff, 1, 2);
    EXPECT_EQ(Spans(staff), (std::vector<Span>{{100, 500, 2, "from one into two"}, {1200 - 768, 1300 - 768, 2, "in four"}}));
    // One measure inserted at 384 moves 432 to 816. The text that starts before that point is
    // neither moved nor stretched.
    InsertMeasuresInTexts(staff, 1, 1);
    EXPECT_EQ(Spans(staff), (std::vector<Span>{{100, 500, 2, "from one into two"}, {816, 916, 2, "in four"}}));
}

// --- Lyrics ---

TEST_F(TextsTest, SyllablesTakeEqualSlotsOfTheirMeasure) {
    struct Case {
        const char* text;
        std::vector<Span> expected;
    };
    // A slot is 384 divided by the syllable count, and a piece ends one unit before the next slot:
    // three syllables start at 0, 128 and 256. A trailing star adds no slot, so "do*" fills its
    // measure, while a leading one keeps an empty slot and puts "lo" at 384 + 192 = 576.
    const Case cases[] = {
        {"a*b*c", {{0, 127, 2, "a"}, {128, 255, 2, "b"}, {256, 383, 2, "c"}}},
        {"la/*lo", {{0, 383, 2, "la"}, {576, 767, 2, "lo"}}},           // an empty first slot
        {"do*/re*mi*fa*sol", {{0, 383, 2, "do"}, {384, 479, 2, "re"}, {480, 575, 2, "mi"}, {576, 671, 2, "fa"},
                              {672, 767, 2, "sol"}}},
        {"//x", {{768, 1151, 2, "x"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Spans(LayOut(c.text)), c.expected) << c.text;
}

// The play order is 0, 1, 0, 1, 2, so the third group returns to measure 0, where the first line
// is taken, and drops to top 2 + 14 = 16.
TEST_F(TextsTest, ARepeatedMeasureStacksItsSecondPassOneLineDown) {
    textstest::RepeatFirstTwoMeasures(part);
    // 10 points: lines 14 pixels apart.
    EXPECT_EQ(Spans(LayOut("un/deux/trois/quatre/cinq")),
              (std::vector<Span>{{0, 383, 2, "un"}, {384, 767, 2, "deux"}, {0, 383, 16, "trois"}, {384, 767, 16, "quatre"},
                                 {768, 1151, 2, "cinq"}}));
    int32_t group = 0;
    // The sixth group has no play position left; the reported 5 is its index counted from zero.
    LayOut("1/2/3/4/5/6", false, &group);
    EXPECT_EQ(group, 5);
    // Empty groups past the play order ask for no position.
    LayOut("1/2/3/4/5//", true);
}

TEST_F(TextsTest, TheLyricsTextReadsBackWhatWasLaidOutAndReflowsAfterAnEdit) {
    textstest::RepeatFirstTwoMeasures(part);
    // The second pass of each repeated measure goes to the line under the first.
    const std::string text = "la*li/lo*le/trois/quatre/cinq";
    for (const LyricPiece& p : LayOut(text)) Add(lyrics, p.start, p.end, p.top, p.text.c_str());
    std::vector<LyricRun> runs;
    EXPECT_EQ(BuildLyricsEditText(lyrics, &runs), text);
    // One run per syllable, seven in all; run 2 is "lo", at offset 6 just after the first slash.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(text.substr(static_cast<size_t>(runs[2].offset), static_cast<size_t>(runs[2].length)), "lo");
    // A syllable more in the first measure: the others of that measure move to the new slots.
    EXPECT_EQ(Spans(LayOut("la*li*lu/*lo")),
              (std::vector<Span>{{0, 127, 2, "la"}, {128, 255, 2, "li"}, {256, 383, 2, "lu"}, {576, 767, 2, "lo"}}));
}

TEST_F(TextsTest, ReadoutsTellTheLyricsMeasureAndTheMeasurePlayed) {
    textstest::RepeatFirstTwoMeasures(part);
    const std::string text = "a/b/c/d/e";
    // Both readouts count from 1. Offset 6 is "d", the fourth group, sung on the second pass of
    // measure 2; offset 7, the slash after it, still belongs to that group.
    struct Case {
        int32_t offset;
        int16_t segment, measure;
    } const cases[] = {{0, 1, 1}, {2, 2, 2}, {6, 4, 2}, {7, 4, 2}, {8, 5, 3}};
    for (const Case& c : cases) {
        int16_t segment = 0, measure = 0;
        LyricsReadouts(part, text.data(), static_cast<int32_t>(text.size()), c.offset, &segment, &measure);
        EXPECT_EQ(segment, c.segment) << c.offset;
        EXPECT_EQ(measure, c.measure) << c.offset;
    }
}

// --- The karaoke look-up ---

TEST_F(TextsTest, TheLookUpAlternatesBetweenStackedLinesByTheirUse) {
    // The lower line is stored first, so "haut" coming up first shows that storage order does not
    // decide.
    Add(lyrics, 0, 383, 16, "bas");
    Add(lyrics, 0, 383, 2, "haut");
    Add(lyrics, 384, 767, 2, "after");
    // These numbers are what the look-up returns and accepts: "after" gets 3, which is asked for
    // below.
    NumberTextObjects(part);
    ASSERT_TRUE(BuildTextIndex(lyrics));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; i++) {
        TextObject h;
        const char* text = nullptr;
        EXPECT_GT(GetTextAtTime(lyrics, 100, 0, &h, &text), 0);
        seen.push_back(text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"haut", "bas", "haut", "bas"}));
    TextObject h;
    const char* text = nullptr;
    // The number asked for is answered at once, uncounted; nothing covers 2000.
    EXPECT_EQ(GetTextAtTime(lyrics, 400, 3, &h, &text), 3);
    // A miss gives -1 and an empty string, replacing the text left by the previous call.
    EXPECT_EQ(GetTextAtTime(lyrics, 2000, 0, &h, &text), -1);
    EXPECT_STREQ(text, "");
    // The same time found a text earlier; without the index the look-up finds none.
    FreeTextIndex();
    EXPECT_EQ(GetTextAtTime(lyrics, 100, 0, &h, &text), -1);
}

// --- The 'TXTS' scrap ---

TEST_F(TextsTest, TheScrapRoundTripsInBothModes) {
    for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
        TextScrap scrap{mode, {}};
        TextObject h{};
        h.start = -10;
        // Too large for 16 bits, as the start is negative, so a narrowed or unsigned field would
        // not survive the round trip.
        h.end = 70000;
        h.top = 3;
        h.bottom = 19;
        h.style = TextStyle{22, 5, 0, 14, 0xFFFF, 0x1234, 0};
        scrap.entries.push_back({mode == 1 ? int16_t{-2} : int16_t{0}, h, "Allegro"});
        scrap.entries.push_back({0, h, ""});
        const std::vector<uint8_t> bytes = EncodeTextScrap(scrap);
        TextScrap back;
        ASSERT_TRUE(DecodeTextScrap(bytes.data(), bytes.size(), &back)) << int{mode};
        ASSERT_EQ(back.entries.size(), 2u);
        EXPECT_EQ(back.mode, mode);
        EXPECT_EQ(back.entries[0].text, "Allegro");
        EXPECT_EQ(back.entries[0].staffOffset, mode == 1 ? -2 : 0);
        EXPECT_EQ(back.entries[0].header.end, 70000);
        EXPECT_EQ(back.entries[0].header.style.green, 0x1234);
        // The encoder sets the length itself, from a header that held 0: seven letters and the
        // NUL.
        EXPECT_EQ(back.entries[0].header.length, 8);
        EXPECT_EQ(back.entries[1].text, "");
    }
}

TEST_F(TextsTest, DamagedScrapsAreRefused) {
    TextScrap scrap{1, {}};
    TextObject h{};
    scrap.entries.push_back({0, h, "abc"});
    const std::vector<uint8_t> good = EncodeTextScrap(scrap);
    // Nine bytes come before the first entry, then its two-byte staff offset, then 28 header
    // bytes.
    constexpr size_t kLengthAt = 9 + 2 + 28;  // the first entry's length field
    // Each change is applied to its own copy of the good bytes, so a refusal has a single cause.
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    const std::vector<std::vector<uint8_t>> cases = {
        with([](auto& b) { b[4] ^= 1; }),                             // wrong magic
        with([](auto& b) { b[0] = 2; }),                              // a count past the entries
        with([](auto& b) { b[0] = 0xFF; b[1] = 0xFF; }),              // a count the size cannot hold
        with([&](auto& b) { b[kLengthAt] = 40; }),                    // a length past the end
        with([&](auto& b) { b[kLengthAt] = 0; }),                     // no room even for the NUL
        with([](auto& b) { b.back() = 'x'; }),                        // the text has no NUL
        with([](auto& b) { b.resize(b.size() - 5); }),                // cut in the text
        with([](auto& b) { b.resize(20); }),                          // cut in the header
        with([](auto& b) { b.resize(6); }),                           // cut before the mode
    };
    for (size_t i = 0; i < cases.size(); i++) {
        TextScrap back;
        EXPECT_FALSE(DecodeTextScrap(cases[i].data(), cases[i].size(), &back)) << i;
    }
    ScopedAlertRecorder alerts;
    // Chosen by position, the length past the end; reordering the list changes what is pasted
    // here.
    const std::vector<uint8_t>& bad = cases[3];
    PutScrap(static_cast<int32_t>(bad.size()), FourCC("TXTS"), bad.data());
    EXPECT_FALSE(PasteTexts(part));
    EXPECT_EQ(alerts.texts(), std::vector<std::string>{"128: Paste Texts : Bad Scrap Data"});
    EXPECT_EQ((**staff).textCount + (**lyrics).textCount, 0);
}

TEST_F(TextsTest, ARangeOfTextsIsCopiedAndPastedAtTheNewSelection) {
    // Starts 16 units into the measure that is selected, while the second text starts at 900,
    // beyond the range's end at 768.
    Add(staff, 400, 700, 2, "dolce");
    Add(staff, 900, 1000, 2, "outside");
    (**part).selectionMode = 1;
    (**part).selection = SelectionRange{TimeToX(part, 384), TimeToX(part, 768), 0, 0};
    EXPECT_TRUE(AnyTextSelected(part));
    CopyTexts(part);
    (**part).selection = SelectionRange{TimeToX(part, 1536), TimeToX(part, 1920), 0, 0};
    // The target range is empty, so the deletion at the end can only take the pasted copy.
    EXPECT_FALSE(AnyTextSelected(part));
    ASSERT_TRUE(PasteTexts(part));
    // The offset from the range start and the duration are kept: 1536 + 16 = 1552, and 1552 + 300
    // = 1852.
    EXPECT_EQ(Spans(staff).back(), (Span{1552, 1852, 2, "dolce"}));
    DeleteSelectedTexts(part);
    EXPECT_EQ((**staff).textCount, 2);
}

// --- Sizes ---

TEST_F(TextsTest, SizesOutsideOneTo127AreRefusedWithABeep) {
    struct Case {
        int32_t size;
        bool accepted;
        int16_t drawn;
    } const cases[] = {{1, true, 1}, {127, true, 127}, {0, false, 12}, {-4, false, 12}, {128, false, 12}, {300, false, 12}};
    for (const Case& c : cases) {
        // The beep count accumulates over the cases, so only the difference is compared.
        const int before = Beeps();
        EXPECT_EQ(AcceptTypedTextSize(c.size), c.accepted) << c.size;
        EXPECT_EQ(Beeps() - before, c.accepted ? 0 : 1) << c.size;
        // Drawing has its own guard: a size outside the range is drawn at 12 even though typing it
        // was refused.
        EXPECT_EQ(DrawnTextSize(static_cast<int16_t>(c.size)), c.drawn) << c.size;
    }
}

TEST(StyledTextLayout, TheDialogIsCentredOrFillsTheScreen) {
    // Centring truncates: (640 - 445) / 2 gives 97, and (480 - 20 - 317) / 2 gives 71. Controls
    // are placed relative to the window, hence the offsets from its height of 317.
    const StyledTextLayout small = LayOutStyledTextDialog(640, 480, 20, false);
    EXPECT_EQ(small.window.left, 97);
    EXPECT_EQ(small.window.top, 71);
    EXPECT_EQ(small.window.right - small.window.left, 445);
    EXPECT_EQ(small.ok.v, 317 - 28);
    EXPECT_EQ(small.text.bottom, 317 - 53);
    EXPECT_EQ(small.vScroll.left, small.text.right + 6);
    // Filling the screen leaves the top 20 pixels free, so the height is 600 - 20 = 580 and the
    // buttons keep their distance of 28 from the bottom.
    const StyledTextLayout full = LayOutStyledTextDialog(800, 600, 20, true);
    EXPECT_EQ(full.window.top, 20);
    EXPECT_EQ(full.window.bottom, 600);
    EXPECT_EQ(full.text.right, 800 - 25);
    EXPECT_EQ(full.cancel.v, 580 - 28);
    EXPECT_EQ(full.hScroll.top, full.text.bottom + 6);
}

}  // namespace
