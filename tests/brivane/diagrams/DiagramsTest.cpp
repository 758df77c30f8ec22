// Chord diagrams of the staves: the 'DIAG' scrap and its damaged copies, the measure rules, the
// dictionary followed, and what is refused without an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bridiagr.h"
#include "guitarchords.h"
#include "measures.h"
#include "preferences.h"
#include "saffinst.h"
#include "score.h"
#include "services.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/scrap/Scrap.h"
#include "tools/chordgen/ChordDictionary.h"

namespace {

class DiagramsTest : public testsupport::ScoreDocumentTest {
protected:
    void SetUp() override {
        ScoreDocumentTest::SetUp();
        gPreferences.letterNoteNames = 1;
        for (const char* line : {"C x32010 p", "G 320003 p", "F 133211 m", "Am x02210 p"}) {
            std::string error;
            ASSERT_TRUE(chordgen::AddChordLine(line, &error)) << error;
        }
        (**staff).area = Rect{0, 12, 150, 600};
        (**staff).bottomLine = 60;
        second = NewPorteeOfKind(part, kPorteeBass);
        ASSERT_NE(second, nullptr);
        (**second).area = Rect{150, 12, 300, 600};
        (**second).bottomLine = 60;
        (**staff).objectsShown = 1;
        (**second).objectsShown = 1;
        ComputeMeasurePositions(part);
    }
    void TearDown() override {
        DisposeGuitarChords();
        ScoreDocumentTest::TearDown();
    }
    static ChordDiagram& At(PorteeHandle s, int16_t n) {
        return *RecordAt<ChordDiagram>((**s).diagrams, (**s).diagramCount, n);
    }
    // Entry n of the dictionary as a diagram over start..end, 40 pixels high above the line.
    static ChordDiagram Of(int16_t entry, int32_t start, int32_t end, bool pixels) {
        ChordDiagram d{};
        d.chord = GetGuitarChord(entry)->chord;
        d.dictionaryIndex = entry;
        d.start = start;
        d.end = end;
        d.top = -40;
        d.bottom = 0;
        d.pixelPosition = pixels;
        return d;
    }
    int16_t Add(PorteeHandle s, const ChordDiagram& d) {
        const int16_t n = AppendDiagramme(s);
        EXPECT_GE(n, 0);
        At(s, n) = d;
        return n;
    }
    Rect RectOf(PorteeHandle s, int16_t n) {
        Rect r{};
        EXPECT_TRUE(GetDiagrammeWindowRect(doc, s, n, &r));
        return r;
    }
    bool Paste(const std::vector<uint8_t>& bytes) {
        ZeroScrap();
        PutScrap(static_cast<int32_t>(bytes.size()), FourCC("DIAG"), bytes.data());
        return PasteDiags(part);
    }

    PorteeHandle second = nullptr;
    testsupport::ScopedAlertRecorder alerts;
};

TEST_F(DiagramsTest, TheScrapKeepsEveryFieldInBothModes) {
    ChordDiagram d = Of(2, -7, 123456, true);
    d.transposition = -3;
    d.spare = 0x1234;
    d.options = kDiagrammeShowName;
    d.colours[0] = 5;
    d.colours[1] = 0;
    d.colours[2] = 250;
    d.selected = 1;
    d.dragged = 2;
    for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(mode);
        const std::vector<uint8_t> bytes = EncodeDiagrammeScrap({mode, {{-2, d}, {3, Of(0, 0, 1, false)}}});
        // Count, mark and mode, then 62-byte records (after a staff offset in range mode).
        const size_t entry = kDiagrammeRecordSize + (mode ? 2 : 0);
        ASSERT_EQ(bytes.size(), 9 + 2 * entry);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 9), std::string("\2\0\0\0\xCA\xDE\xFE\xCA", 8) + char(mode));
        const size_t record = 9 + (mode ? 2 : 0);
        // The chord's name first; after the chord the start, low byte first; the dragged flag last.
        EXPECT_EQ(std::string(bytes.begin() + record, bytes.begin() + record + 1), "F");
        EXPECT_EQ(bytes[record + 32], 0xF9);
        EXPECT_EQ(bytes[record + 35], 0xFF);
        EXPECT_EQ(bytes[record + 50], 0xFD);  // transposition
        EXPECT_EQ(bytes[record + 60], 2);
        DiagrammeScrap back;
        ASSERT_TRUE(DecodeDiagrammeScrap(bytes.data(), bytes.size(), &back));
        ASSERT_EQ(back.entries.size(), 2u);
        EXPECT_EQ(back.mode, mode);
        EXPECT_EQ(back.entries[0].staffOffset, mode ? -2 : 0);
        EXPECT_EQ(EncodeDiagrammeScrap(back), bytes);
    }
}

TEST_F(DiagramsTest, DamagedScrapsAreRefusedWhole) {
    auto scrap = [](uint32_t count, uint32_t magic, uint8_t mode, size_t records) {
        OrvoWriter out;
        out.u32le(count);
        out.u32le(magic);
        out.u8(mode);
        for (size_t i = 0; i < records; i++) {
            if (mode) out.u16le(0);
            out.zeros(kDiagrammeRecordSize);
        }
        return out.bytes();
    };
    const std::vector<uint8_t> sound = scrap(2, kDiagrammeScrapMagic, 0, 2);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t entries;  // 0 refused
    } cases[] = {
        {"sound", sound, 2},
        {"range mode", scrap(1, kDiagrammeScrapMagic, 1, 1), 1},
        {"the count's high half is not read", scrap(0x10002, kDiagrammeScrapMagic, 0, 2), 2},
        {"wrong magic", scrap(2, 0xDEADBEEF, 0, 2), 0},
        {"more entries than given", scrap(3, kDiagrammeScrapMagic, 0, 2), 0},
        {"a count of 65535", scrap(0xFFFF, kDiagrammeScrapMagic, 0, 1), 0},
        {"range mode with no entry given", scrap(2, kDiagrammeScrapMagic, 1, 0), 0},
        {"cut in a record", {sound.begin(), sound.end() - 1}, 0},
        {"only the count", {1, 0, 0, 0}, 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiagrammeScrap decoded;
        const bool ok = DecodeDiagrammeScrap(c.bytes.data(), c.bytes.size(), &decoded);
        EXPECT_EQ(ok, c.entries > 0);
        if (ok) {
            EXPECT_EQ(decoded.entries.size(), c.entries);
        }
        // Pasted: a damaged scrap is told once and puts nothing on the staves.
        alerts.clear();
        const bool pasted = Paste(c.bytes);
        EXPECT_EQ(pasted, ok);
        EXPECT_EQ(alerts.texts().size(), ok ? 0u : 1u);
        if (!ok) {
            EXPECT_EQ(alerts.alerts().empty() ? "" : alerts.alerts()[0].text, "Paste Diags : Bad Scrap Data");
            EXPECT_EQ((**staff).diagramCount + (**second).diagramCount, 0);
        }
        DisposeDiagrammes(staff);
        DisposeDiagrammes(second);
    }
}

// Copied in object mode and pasted twice: each copy steps 5 pixels off the one before, and takes
// the dictionary's present index and transposition for its chord, not the copier's.
TEST_F(DiagramsTest, PastedCopiesStepOffAndMatchTheDictionaryAgain) {
    ChordDiagram g = Of(1, 100, 152, true);
    g.dictionaryIndex = 3;  // stale: entry 3 is A minor
    g.transposition = 5;
    g.selected = 1;
    Add(staff, g);
    (**part).selectionMode = 0;
    ZeroScrap();
    CopyDiagrammes(part);
    ASSERT_TRUE(PasteDiags(part));
    ASSERT_TRUE(PasteDiags(part));
    ASSERT_EQ((**staff).diagramCount, 3);
    const Rect original = RectOf(staff, 0), first = RectOf(staff, 1), again = RectOf(staff, 2);
    EXPECT_EQ(first.left - original.left, 5);
    EXPECT_EQ(first.top - original.top, 5);
    EXPECT_EQ(again.left - first.left, 5);
    EXPECT_EQ(again.top - first.top, 5);
    EXPECT_EQ(again.right - again.left, 52);
    for (int16_t n : {1, 2}) {
        EXPECT_EQ(At(staff, n).dictionaryIndex, 1);
        EXPECT_EQ(At(staff, n).transposition, 0);
        EXPECT_EQ(At(staff, n).pixelPosition, 1);
    }
    EXPECT_TRUE(alerts.texts().empty());
}

TEST_F(DiagramsTest, RangeCopiesTravelWithTheSelection) {
    const int32_t bar = (**part).measureLength;
    Add(second, Of(0, bar + 24, 2 * bar, false));
    Add(second, Of(1, TimeToX(part, bar), TimeToX(part, bar) + 30, true));
    (**part).selectionMode = 1;
    (**part).selection = SelectionRange{TimeToX(part, bar), TimeToX(part, 2 * bar), 1, 1};
    EXPECT_TRUE(AnyDiagrammeSelected(part));
    ZeroScrap();
    CopyDiagrammes(part);
    (**part).selection = SelectionRange{TimeToX(part, 4 * bar), TimeToX(part, 4 * bar) + 1, 1, 1};
    ASSERT_TRUE(PasteDiags(part));
    ASSERT_EQ((**second).diagramCount, 4);
    EXPECT_EQ(At(second, 2).start, 4 * bar + 24);
    EXPECT_EQ(At(second, 2).end, 5 * bar);
    EXPECT_EQ(At(second, 3).pixelPosition, 1);
    EXPECT_EQ(At(second, 3).start, TimeToX(part, 4 * bar));
    EXPECT_EQ((**staff).diagramCount, 0);
}

// Deleting measures 1 and 2: a diagram before them stays, one starting in them goes, one after them
// moves back, a pixel-anchored one by the measures' pixels so that it keeps its width.
TEST_F(DiagramsTest, MeasureRulesForBothAnchorings) {
    const int32_t bar = (**part).measureLength;
    SetMeasureWidth(part, 1, 2000);
    ComputeMeasurePositions(part);
    const int32_t x = MeasureToX(part, 4);
    const int32_t removedX = MeasureToX(part, 3) - MeasureToX(part, 1);
    const struct {
        const char* name;
        ChordDiagram d;
        bool kept;
        int32_t start, end;  // after the deletion
    } cases[] = {
        {"times before", Of(0, bar / 2, bar, false), true, bar / 2, bar},
        {"times inside", Of(0, bar + 10, 4 * bar, false), false, 0, 0},
        {"times after", Of(0, 4 * bar, 5 * bar, false), true, 2 * bar, 3 * bar},
        {"pixels before", Of(0, 10, 62, true), true, 10, 62},
        {"pixels inside", Of(0, MeasureToX(part, 2) + 3, MeasureToX(part, 2) + 55, true), false, 0, 0},
        {"pixels after", Of(0, x, x + 52, true), true, x - removedX, x - removedX + 52},
    };
    for (const auto& c : cases) Add(staff, c.d);
    DeleteDiagrammesMeasures(staff, 1, 2);
    int16_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.kept) continue;
        ASSERT_LT(n, (**staff).diagramCount);
        EXPECT_EQ(At(staff, n).start, c.start);
        EXPECT_EQ(At(staff, n).end, c.end);
        n++;
    }
    EXPECT_EQ((**staff).diagramCount, n);

    // Inserted again: what follows moves on by the new measures.
    InsertMeasureRecords(part, 1, 2);
    ComputeMeasurePositions(part);
    InsertDiagrammesMeasures(staff, 1, 2);
    EXPECT_EQ(At(staff, 0).start, bar / 2);
    EXPECT_EQ(At(staff, 1).start, 4 * bar);
    EXPECT_EQ(At(staff, 3).end - At(staff, 3).start, 52);
}

// The dictionary changed: entries are found again by their chord, transposed when only a movable
// shape matches; nothing matching gives -1, which draws nothing and raises no error.
TEST_F(DiagramsTest, DiagramsFollowTheDictionary) {
    ChordDiagram a = Of(3, 0, 52, true);
    ChordDiagram g = Of(1, 60, 112, true);
    ChordDiagram bflat{};
    bflat.chord = GetGuitarChord(2)->chord;  // F, then moved to B flat
    bflat.chord.root = 6;
    bflat.chord.alteration = 3;
    bflat.dictionaryIndex = -1;
    bflat.start = 120;
    bflat.end = 172;
    bflat.top = -40;
    bflat.pixelPosition = 1;
    Add(staff, a);
    Add(staff, g);
    Add(staff, bflat);
    EXPECT_TRUE(RefreshDiagrammesChords(staff));  // B flat had none yet
    EXPECT_EQ(At(staff, 2).dictionaryIndex, 2);
    EXPECT_EQ(At(staff, 2).transposition, 5);
    EXPECT_FALSE(RefreshDiagrammesChords(staff));

    // A minor and C go: G and F move down, and nothing takes A minor (the movable F is major).
    DeleteGuitarChord(3);
    DeleteGuitarChord(0);
    EXPECT_TRUE(RefreshDiagrammesChords(staff));
    EXPECT_EQ(At(staff, 0).dictionaryIndex, -1);
    EXPECT_EQ(At(staff, 0).transposition, 0);
    EXPECT_EQ(At(staff, 1).dictionaryIndex, 0);
    EXPECT_EQ(At(staff, 2).dictionaryIndex, 1);
    EXPECT_EQ(At(staff, 2).transposition, 5);

    // Drawn with stale indexes and with none: nothing is told.
    At(staff, 1).dictionaryIndex = 2;
    At(staff, 2).dictionaryIndex = 40;
    const Rect clip = {0, 0, 300, 600};
    DrawDiagrammes(staff, &clip, 0, 100000);
    EXPECT_TRUE(alerts.texts().empty());
    // The chart drawing itself is told of an index beyond the dictionary.
    DrawGuitarChord(40, 0, &clip, false, 0, 0, 0);
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_NE(alerts.texts()[0].find("saffinst"), std::string::npos) << alerts.texts()[0];
}

// A colour of 0 takes the one before it; the first, the staff's colour for diagrams.
TEST_F(DiagramsTest, ColoursOfZeroTakeTheOneBefore) {
    const struct {
        uint8_t staffColour;
        uint8_t own[3];
        uint8_t drawn[3];
    } cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}},
        {9, {0, 0, 0}, {9, 9, 9}},
        {9, {4, 0, 0}, {4, 4, 4}},
        {9, {0, 5, 0}, {9, 5, 5}},
        {9, {0, 0, 6}, {9, 9, 6}},
        {0, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        (**staff).colours[2] = c.staffColour;
        ChordDiagram d{};
        std::copy(c.own, c.own + 3, d.colours);
        uint8_t drawn[3];
        ResolveDiagrammeColours(staff, &d, drawn);
        EXPECT_EQ(std::vector<int>(drawn, drawn + 3), std::vector<int>(c.drawn, c.drawn + 3));
    }
}

TEST_F(DiagramsTest, PlacingResizingSelectingAndBadIndexes) {
    // A first diagram: 52 x 52 centred on the click.
    ChordDiagram d = Of(0, 0, 0, true);
    const Point click = {100, 300};
    PlaceNewDiagramme(doc, staff, &d, click, 52, 52);
    const int16_t n = Add(staff, d);
    Rect r = RectOf(staff, n);
    EXPECT_EQ(r.right - r.left, 52);
    EXPECT_EQ(r.bottom - r.top, 52);
    EXPECT_EQ((r.left + r.right) / 2, click.h);
    EXPECT_EQ((r.top + r.bottom) / 2, click.v);
    // Time-anchored, the same place in times.
    ChordDiagram t = Of(0, 0, 0, false);
    PlaceNewDiagramme(doc, staff, &t, click, 52, 52);
    EXPECT_EQ(t.start, WindowXToTime(doc, click.h - 26));
    // A resize to nothing keeps 8 x 8; a new size of nothing too.
    Rect tiny = {r.top, r.left, static_cast<int16_t>(r.top + 1), static_cast<int16_t>(r.left - 30)};
    ResizeDiagramme(doc, staff, n, &tiny);
    r = RectOf(staff, n);
    EXPECT_EQ(r.right - r.left, kDiagrammeMinSide);
    EXPECT_EQ(r.bottom - r.top, kDiagrammeMinSide);
    ChordDiagram zero = Of(0, 0, 0, true);
    PlaceNewDiagramme(doc, staff, &zero, click, 0, -5);
    EXPECT_EQ(zero.end - zero.start, kDiagrammeMinSide);
    EXPECT_EQ(zero.bottom - zero.top, kDiagrammeMinSide);
    EXPECT_TRUE(DiagrammeCornerAt(doc, Point{r.top, r.left}));
    EXPECT_FALSE(DiagrammeCornerAt(doc, Point{r.top, static_cast<int16_t>(r.left + 1)}));

    // Moved onto the second staff, measured from its reference line.
    Rect there = {200, 300, 252, 352};
    PorteeHandle on = staff;
    int16_t index = n;
    ASSERT_TRUE(MoveDiagramme(doc, &on, &index, &there));
    EXPECT_EQ(on, second);
    EXPECT_EQ((**staff).diagramCount, 0);
    EXPECT_EQ(At(second, index).top, 200 - 150 - 60);

    // Selection, colours and deletion through the flags; bad indexes are told.
    (**part).selectionMode = 0;
    Add(second, Of(1, 0, 52, true));
    SetEtatSelectDiagramme(second, 1, true);
    SetEtatSelectDiagramme(second, 2, true);
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, "SetEtatSelectDiagramme: hors borne");
    SetSelectedDiagrammesColours(part, 7);
    EXPECT_EQ(std::vector<int>(At(second, 1).colours, At(second, 1).colours + 3), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(At(second, 0).colours[0], 0);
    DeleteSelectedDiagrammes(part);
    EXPECT_EQ((**second).diagramCount, 1);
    EXPECT_FALSE(DeleteDiagramme(second, 1));
    ASSERT_EQ(alerts.texts().size(), 2u);
    EXPECT_NE(alerts.texts()[1].find("bridiagr' : erreur 1"), std::string::npos) << alerts.texts()[1];
}

}  // namespace
