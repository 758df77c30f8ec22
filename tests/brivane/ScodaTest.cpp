/*
 * Checks how repeats, voltas, signs, jumps, start and end marks are linked and unrolled into a
 * play order, the list of measures in the order they sound. Most tests put a hand-made list of
 * marks on a part, set how many measures are in use, call LinkRepeatMarks and read back the sorted
 * marks or the play order. The marks and the used count must be in place before linking, since the
 * order is built from both. Other tests edit the list through the add, delete, insert and find
 * functions. Hostile counts, random marks and a failing heap show that the result stays finite and
 * within the measures in use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bripobj.h"
#include "measures.h"
#include "scoda.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/ScoreFixture.h"

using testsupport::FailingHeap;
using testsupport::ScopedAlertRecorder;
using testsupport::ScopedFailingHeap;

namespace {

using Order = std::vector<int16_t>;

// A mark as the editor would leave it: at the place its type stands.
RepeatMark Mark(int16_t type, int16_t measure, int16_t count = 1, int16_t level = 0) {
    // The three closing types stand at the end of their measure, so they get position 1 and belong
    // to the bar after it: a repeat end in measure 2 stands at bar 3. The others stand at the
    // start of theirs.
    int16_t position = (type == kMarkEnd || type == kMarkRepeatEnd || type == kMarkVoltaEnd) ? 1 : 0;
    return RepeatMark{type, measure, count, position, level, 0, 0, 0, 0};
}

Part& P(PartHandle part) { return **part; }

// Replaces the whole list of the part and frees the former one, which the leak check would
// otherwise count. An empty list leaves a null handle and a count of 0. The play order and
// lastMarkedBar are not touched, so they stay as they were until a call under test renews them.
void SetMarks(PartHandle part, const std::vector<RepeatMark>& marks) {
    Part& p = P(part);
    if (p.repeatMarks) DisposeHandle(p.repeatMarks);
    p.repeatMarks = nullptr;
    p.repeatCount = 0;
    if (marks.empty()) return;
    p.repeatMarks = NewHandle(static_cast<Size>(marks.size() * sizeof(RepeatMark)));
    std::memcpy(*p.repeatMarks, marks.data(), marks.size() * sizeof(RepeatMark));
    p.repeatCount = static_cast<int16_t>(marks.size());
}

// Returns a copy, so the marks read here stay as they were while later calls sort, resize or free
// the list in the handle.
std::vector<RepeatMark> MarksOf(PartHandle part) {
    const Part& p = P(part);
    if (!p.repeatMarks) return {};
    const auto* list = reinterpret_cast<const RepeatMark*>(*p.repeatMarks);
    return std::vector<RepeatMark>(list, list + p.repeatCount);
}

// A part without a play order and one with an empty order both give an empty list here. A test
// that must tell them apart looks at the handle itself.
Order PlayOrderOf(PartHandle part) {
    const Part& p = P(part);
    if (!p.playOrder) return {};
    const auto* list = reinterpret_cast<const int16_t*>(*p.playOrder);
    return Order(list, list + p.playOrderCount);
}

Order Range(int16_t first, int16_t last) {
    Order out;
    for (int16_t m = first; m <= last; m++) out.push_back(m);
    return out;
}

Order operator+(Order a, const Order& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every play order must be a list of measures in use, no longer than the cap, filling its handle.
void ExpectWellFormed(PartHandle part, const std::string& what) {
    // Room grows in steps of kPlayOrderGrowth while it is below kMaxPlayOrder, so the last step
    // may pass the cap by less than one step. That is why the bound is the sum of the two and is
    // strict.
    const Part& p = P(part);
    ASSERT_GE(p.playOrderCount, 0) << what;
    ASSERT_LT(p.playOrderCount, kMaxPlayOrder + kPlayOrderGrowth) << what;
    if (p.playOrder) {
        // Each entry takes two bytes. The handle may be larger than the entries need, but never
        // smaller.
        EXPECT_GE(GetHandleSize(p.playOrder), p.playOrderCount * 2) << what;
    }
    // An entry outside 0 to usedMeasures - 1 would name a measure the part does not use. With no
    // measures in use, any entry at all fails here.
    for (int16_t m : PlayOrderOf(part)) {
        ASSERT_GE(m, 0) << what;
        ASSERT_LT(m, p.usedMeasures) << what;
    }
}

// Keeps failure messages readable: an order near the cap has about 10000 entries, of which the
// first 40 and the total are shown.
std::string Describe(const Order& order) {
    std::string out;
    for (size_t i = 0; i < order.size() && i < 40; i++) out += std::to_string(order[i]) + " ";
    if (order.size() > 40) out += "... (" + std::to_string(order.size()) + ")";
    return out;
}

// Gives each test a part with 13 measures in use and records the alerts raised meanwhile. Tests
// that need another length set usedMeasures themselves, before linking.
class ScodaTest : public testsupport::ScoreTest {
protected:
    void SetUp() override {
        // The base class has to run first, as the part used on the next lines comes from it. The
        // measure positions are computed after the count is set, and the tests on times rely on
        // them: measure 4 starts at 4 * 384.
        ScoreTest::SetUp();
        (**part).usedMeasures = 13;
        ComputeMeasurePositions(part);
    }
    // Links without questions and returns the play order after checking its form. A fatal failure
    // in ExpectWellFormed leaves only that helper, so this method still returns an order; a caller
    // that loops has to test HasFatalFailure itself.
    Order Unrolled(const std::vector<RepeatMark>& marks, int16_t used) {
        SetMarks(part, marks);
        P(part).usedMeasures = used;
        EXPECT_TRUE(LinkRepeatMarks(part, false));
        ExpectWellFormed(part, Describe(PlayOrderOf(part)));
        return PlayOrderOf(part);
    }
    ScopedAlertRecorder alerts;
};

TEST_F(ScodaTest, PlayOrderOfEachStructure) {
    struct Case {
        const char* name;
        std::vector<RepeatMark> marks;
        int16_t used;
        Order expected;
    };
    // A volta is played only on its own pass. With voltas 1 and 2 at measures 2 and 3, the first
    // pass plays 0 1 2, the repeat end goes back to 0, and the second pass plays 0 1, skips to 3
    // and goes on with 4 5. A jump stands at the start of its measure, so that measure is not
    // played when the jump is taken. Its count is the number of passes let go first: with count 1
    // at measure 3, the first arrival plays 3 and the second goes to the sign.
    const Case cases[] = {
        {"repeat once", {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1, 1)}, 4, {0, 1, 0, 1, 2, 3}},
        {"repeat twice", {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1, 2)}, 4, {0, 1, 0, 1, 0, 1, 2, 3}},
        {"repeat inside the piece", {Mark(kMarkRepeatStart, 2), Mark(kMarkRepeatEnd, 3)}, 6, {0, 1, 2, 3, 2, 3, 4, 5}},
        {"repeat count 0 plays once", {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1, 0)}, 3, {0, 1, 2}},
        {"nested repeats",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatStart, 1), Mark(kMarkRepeatEnd, 2), Mark(kMarkRepeatEnd, 3)},
         5,
         {0, 1, 2, 1, 2, 3, 0, 1, 2, 1, 2, 3, 4}},
        {"two repeats one after the other",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 0), Mark(kMarkRepeatStart, 1), Mark(kMarkRepeatEnd, 2)},
         4,
         {0, 0, 1, 2, 1, 2, 3}},
        {"voltas 1 and 2",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 2, 1), Mark(kMarkRepeatEnd, 2), Mark(kMarkVoltaEnd, 2),
          Mark(kMarkVoltaStart, 3, 2), Mark(kMarkVoltaEnd, 3)},
         6,
         {0, 1, 2, 0, 1, 3, 4, 5}},
        {"voltas 1, 2 and 3",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 1, 1), Mark(kMarkRepeatEnd, 1), Mark(kMarkVoltaEnd, 1),
          Mark(kMarkVoltaStart, 2, 2), Mark(kMarkRepeatEnd, 2), Mark(kMarkVoltaEnd, 2), Mark(kMarkVoltaStart, 3, 3),
          Mark(kMarkVoltaEnd, 3)},
         5,
         {0, 1, 0, 2, 0, 3, 4}},
        {"voltas of two measures",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 1, 1), Mark(kMarkRepeatEnd, 2), Mark(kMarkVoltaEnd, 2),
          Mark(kMarkVoltaStart, 3, 2), Mark(kMarkVoltaEnd, 4)},
         6,
         {0, 1, 2, 0, 3, 4, 5}},
        {"volta group without volta ends resumes after its last volta",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 2, 1), Mark(kMarkRepeatEnd, 2),
          Mark(kMarkVoltaStart, 3, 2)},
         6,
         {0, 1, 2, 0, 1, 3, 4, 5}},
        {"repeat nested inside volta 1",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 1, 1), Mark(kMarkRepeatStart, 2), Mark(kMarkRepeatEnd, 2),
          Mark(kMarkRepeatEnd, 3), Mark(kMarkVoltaEnd, 3), Mark(kMarkVoltaStart, 4, 2), Mark(kMarkVoltaEnd, 4)},
         6,
         {0, 1, 2, 2, 3, 0, 4, 5}},
        {"jump back to the sign after a repeat",
         {Mark(kMarkSign, 1), Mark(kMarkRepeatStart, 2), Mark(kMarkJump, 3, 1), Mark(kMarkRepeatEnd, 3)},
         5,
         {0, 1, 2, 3, 2, 1, 2, 3, 4}},
        {"jump forward to a coda sign", {Mark(kMarkJump, 1, 0), Mark(kMarkSign, 3)}, 5, {0, 3, 4}},
        {"jump finds its own sign number",
         {Mark(kMarkSign, 1, 1, 0), Mark(kMarkSign, 3, 1, 1), Mark(kMarkJump, 2, 0, 1)},
         6,
         {0, 1, 3, 4, 5}},
        {"start and end marks", {Mark(kMarkStart, 2), Mark(kMarkEnd, 5)}, 8, {2, 3, 4, 5}},
        {"end mark inside a repeat ends on the first pass",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkEnd, 1), Mark(kMarkRepeatEnd, 2)},
         4,
         {0, 1}},
        // Marks that lead nowhere end the walk where they are followed.
        {"repeat end without a start", {Mark(kMarkRepeatEnd, 2)}, 5, {0, 1, 2}},
        {"jump without a sign", {Mark(kMarkJump, 2, 0, 4)}, 5, {0, 1}},
        {"jump without a sign that is let pass", {Mark(kMarkJump, 2, 1, 4)}, 4, {0, 1, 2, 3}},
        {"repeat start without an end", {Mark(kMarkRepeatStart, 1)}, 3, {0, 1, 2}},
        {"volta end alone", {Mark(kMarkVoltaEnd, 1)}, 4, {0, 1, 2, 3}},
        {"volta start alone", {Mark(kMarkVoltaStart, 1, 1)}, 3, {0, 1, 2}},
        {"a sign alone", {Mark(kMarkSign, 1)}, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(Unrolled(c.marks, c.used), c.expected) << c.name;
    // Several cases hold marks without a partner, yet nothing is asked, because Unrolled passes
    // false to LinkRepeatMarks.
    EXPECT_TRUE(alerts.alerts().empty());
}

// Counts and places as a damaged or hostile file may give them: every result is finite and holds
// only measures in use.
TEST_F(ScodaTest, HostileMarksGiveAFiniteWellFormedOrder) {
    struct Case {
        const char* name;
        std::vector<RepeatMark> marks;
        int16_t used;
        Order expected;  // empty: only checked for form
    };
    // A target outside the used measures ends the walk where it is followed. The jump at measure 1
    // leads to a sign at 40, so only measure 0 is played. The repeat back to -5 ends after 0 1.
    // With three voltas on measure 0, the repeat runs until they are used up, whatever its own
    // count, which plays measure 0 three times before 1 2 3 4.
    const Case cases[] = {
        // A count of -1 outside a volta group would repeat for ever; it repeats once.
        {"repeat count -1 without voltas", {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1, -1)}, 3,
         {0, 1, 0, 1, 2}},
        {"repeat count -30000", {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 0, -30000)}, 2, {0, 0, 1}},
        {"jump count -3 never jumps", {Mark(kMarkSign, 0), Mark(kMarkJump, 2, -3)}, 4, {0, 1, 2, 3}},
        {"start mark beyond the used measures", {Mark(kMarkStart, 20)}, 13, {}},
        {"start mark at a negative measure", {Mark(kMarkStart, -4)}, 13, {}},
        {"repeat back to a negative measure", {Mark(kMarkRepeatStart, -5), Mark(kMarkRepeatEnd, 1)}, 4, {0, 1}},
        {"jump to a sign beyond the used measures", {Mark(kMarkJump, 1, 0), Mark(kMarkSign, 40)}, 4, {0}},
        {"no measures in use", {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 0)}, 0, {}},
        {"unknown types are ignored", {Mark(0, 1), Mark(99, 2), Mark(-7, 0)}, 3, {0, 1, 2}},
        {"every volta on one measure",
         {Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 0, 1), Mark(kMarkVoltaStart, 0, 2),
          Mark(kMarkRepeatEnd, 0, 1), Mark(kMarkVoltaStart, 0, 3)},
         5,
         {0, 0, 0, 1, 2, 3, 4}},
    };
    // Each order is compared in full, so an empty expected list demands an empty order: a start
    // mark at 20 with 13 measures in use plays nothing.
    for (const Case& c : cases) {
        Order order = Unrolled(c.marks, c.used);
        EXPECT_EQ(order, c.expected) << c.name << ": " << Describe(order);
    }

    // Counts that would loop forever stop where the room, grown by 16 from the used measures while
    // below 10000, first reaches 10000.
    const std::vector<RepeatMark> loops[] = {
        {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1, 32767)},
        {Mark(kMarkSign, 1), Mark(kMarkJump, 3, 0)},  // jumps every time it is reached
    };
    // Worked out from the growth rule: 5 + 625 * 16 = 10005 and 6 + 625 * 16 = 10006, while 16 +
    // 624 * 16 lands exactly on 10000 and takes no further step.
    const struct {
        int16_t used;
        size_t entries;
    } rooms[] = {{5, 10005}, {6, 10006}, {16, 10000}};
    for (const auto& marks : loops)
        for (const auto& r : rooms) {
            // Neither loop ends by itself before the room is full, so the number of entries equals
            // the last size of the room.
            Order order = Unrolled(marks, r.used);
            EXPECT_EQ(order.size(), r.entries) << r.used;
        }
}

// Random marks, places and counts, hostile ones included: linking always ends with a well-formed
// order, and relinking gives the same one.
TEST_F(ScodaTest, RandomMarksAlwaysUnrollSafely) {
    // A fixed seed gives the same marks on each run with the same standard library, so a round
    // number in a failure message is enough to find the case again.
    std::mt19937 random(20240611);
    // The ends of the 16-bit range are here because a counter that is raised or negated may
    // overflow there, and -1 because linking itself writes it into repeat ends inside a volta
    // group.
    const int16_t counts[] = {-32768, -2, -1, 0, 1, 2, 3, 32767};
    for (int round = 0; round < 400; round++) {
        std::vector<RepeatMark> marks;
        int n = std::uniform_int_distribution<int>(1, 12)(random);
        for (int i = 0; i < n; i++) {
            RepeatMark m{};
            // The known types run from 1 to 8, so 0 and 9 add unknown ones. The measures below
            // likewise reach past both ends of the used range, which is at most 0 to 9.
            m.type = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 9)(random));
            m.measure = static_cast<int16_t>(std::uniform_int_distribution<int>(-2, 12)(random));
            m.count = counts[std::uniform_int_distribution<int>(0, 7)(random)];
            m.position = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 2)(random));
            m.level = static_cast<int16_t>(std::uniform_int_distribution<int>(-1, 2)(random));
            // The target, run counter and group are results of linking. Filling them with noise
            // shows that linking works them out afresh and does not believe what a file put there.
            m.target = static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));
            m.runCounter = static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random));
            m.group = static_cast<int16_t>(std::uniform_int_distribution<int>(-1, 3)(random));
            marks.push_back(m);
        }
        int16_t used = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 10)(random));
        Order first = Unrolled(marks, used);
        // Without this check a badly formed order would be reported again for later rounds, as the
        // assertion inside the helper does not end the test.
        ASSERT_FALSE(HasFatalFailure()) << round;
        // The second link starts from marks that are already sorted and whose targets and counters
        // were used by the first unrolling. An equal order shows that nothing left over from that
        // walk counts.
        ASSERT_TRUE(LinkRepeatMarks(part, false));
        EXPECT_EQ(PlayOrderOf(part), first) << round;
    }
    EXPECT_TRUE(alerts.alerts().empty());
}

// With true as the second argument, linking asks about each mark that has no partner. Answer 1
// goes on and answer 2 abandons.
TEST_F(ScodaTest, LinkingAsksAboutMarksWithoutPartner) {
    SetMarks(part, {Mark(kMarkJump, 1, 0, 3), Mark(kMarkRepeatEnd, 2)});
    P(part).usedMeasures = 4;
    alerts.setAnswer(1);
    EXPECT_TRUE(LinkRepeatMarks(part, true));
    // One question for the jump, as no sign has number 3, and one for the repeat end, as no repeat
    // start comes before it.
    ASSERT_EQ(alerts.alerts().size(), 2u);
    for (const auto& a : alerts.alerts()) {
        EXPECT_EQ(a.alertId, 150);
        EXPECT_EQ(a.helpTopic, 61);
        EXPECT_TRUE(a.messageBox);
    }
    // The jump has count 0 and is followed on its first arrival. It leads nowhere, so the walk
    // ends before measure 1 is played.
    EXPECT_EQ(PlayOrderOf(part), (Order{0}));

    // No abandons before unrolling: the former play order stays.
    SetMarks(part, {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 0), Mark(kMarkRepeatEnd, 2)});
    // The first repeat end closes the only start, so just the one at measure 2 is left to ask
    // about. Clearing the recorder first keeps the two earlier questions out of the count.
    alerts.clear();
    alerts.setAnswer(2);
    EXPECT_FALSE(LinkRepeatMarks(part, true));
    EXPECT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(PlayOrderOf(part), (Order{0}));
    alerts.clear();
    EXPECT_TRUE(LinkRepeatMarks(part, false));
    EXPECT_TRUE(alerts.alerts().empty());
    // The same marks linked without questions: measure 0 repeats once, then the lone repeat end
    // stops the walk after measure 2, and measure 3 is not reached.
    EXPECT_EQ(PlayOrderOf(part), (Order{0, 0, 1, 2}));
}

TEST_F(ScodaTest, LinkingSetsTargetsGroupsAndLevels) {
    // The marks are given out of order on purpose. Linking sorts them first, so the indices used
    // below refer to the sorted list and not to this one.
    SetMarks(part, {Mark(kMarkVoltaEnd, 3), Mark(kMarkVoltaStart, 3, 2), Mark(kMarkVoltaEnd, 2),
                    Mark(kMarkRepeatEnd, 2, 5), Mark(kMarkVoltaStart, 2, 1), Mark(kMarkRepeatStart, 0),
                    Mark(kMarkSign, 4, 1, 2), Mark(kMarkJump, 5, 1, 2)});
    P(part).usedMeasures = 7;
    ASSERT_TRUE(LinkRepeatMarks(part, false));
    std::vector<RepeatMark> m = MarksOf(part);
    ASSERT_EQ(m.size(), 8u);
    const int16_t types[] = {kMarkRepeatStart, kMarkVoltaStart, kMarkRepeatEnd, kMarkVoltaEnd,
                             kMarkVoltaStart,  kMarkVoltaEnd,   kMarkSign,      kMarkJump};
    for (int i = 0; i < 8; i++) EXPECT_EQ(m[i].type, types[i]) << i;
    EXPECT_EQ(m[0].level, 0);
    // groupStart is set on the first volta start of a group and stays 0 on the following ones,
    // which is how the two starts of one group differ.
    EXPECT_EQ(m[1].groupStart, 1);
    EXPECT_EQ(m[4].groupStart, 0);
    // Starts and ends of both voltas share group 0. The last volta ends with measure 3, so the
    // measure after the group is 4.
    for (int i : {1, 3, 4, 5}) {
        EXPECT_EQ(m[i].group, 0) << i;
        EXPECT_EQ(m[i].target, 4) << i;  // the measure after the group
    }
    // The count of 5 given above is replaced, since inside a volta group the number of voltas
    // decides how often the repeat is taken.
    EXPECT_EQ(m[2].count, -1);  // repeats until the voltas are used up
    EXPECT_EQ(m[2].target, 0);
    EXPECT_EQ(m[2].level, 0);
    // The jump finds the sign with its own number, 2, and takes over that sign's measure.
    EXPECT_EQ(m[7].target, 4);
    EXPECT_EQ(PlayOrderOf(part), (Order{0, 1, 2, 0, 1, 3, 4, 5, 6}));  // the jump lets its first pass go
}

TEST_F(ScodaTest, SortOrderAtOneBar) {
    // Every type at measure 3, and the end-of-measure marks of measure 2, which stand at the same bar.
    SetMarks(part, {Mark(kMarkEnd, 3), Mark(kMarkVoltaEnd, 3), Mark(kMarkJump, 3), Mark(kMarkRepeatEnd, 3),
                    Mark(kMarkVoltaStart, 3, 2), Mark(kMarkRepeatStart, 3), Mark(kMarkSign, 3),
                    Mark(kMarkVoltaStart, 3, 1), Mark(kMarkStart, 3), Mark(kMarkRepeatEnd, 2)});
    // Sorting goes by bar, then by measure, then by a fixed rank of the types. The repeat end of
    // measure 2 stands at bar 3 like the start marks of measure 3, but comes before them all.
    SortRepeatMarks(part);
    std::vector<std::pair<int16_t, int16_t>> got;
    for (const RepeatMark& m : MarksOf(part)) got.emplace_back(m.type, m.measure);
    EXPECT_EQ(got, (std::vector<std::pair<int16_t, int16_t>>{{4, 2},
                                                             {1, 3},
                                                             {6, 3},
                                                             {3, 3},
                                                             {7, 3},
                                                             {7, 3},
                                                             {5, 3},
                                                             {4, 3},
                                                             {8, 3},
                                                             {2, 3}}));
    // Two volta starts at the same place are ordered by their volta number. They were given as 2
    // then 1, so this shows a real exchange.
    EXPECT_EQ(MarksOf(part)[4].count, 1);
    EXPECT_EQ(MarksOf(part)[5].count, 2);
}

TEST_F(ScodaTest, AddRepeatMarkAtTheNearestBar) {
    const int32_t m4 = MeasureToTime(part, 4);
    ASSERT_EQ(m4, 4 * 384);
    // A measure is 384 long, so 200 is past its middle and the nearest bar is 5, while 100 falls
    // back to bar 4. An end mark is stored in the measure before the bar, a start mark in the
    // measure after it: bar 5 gives the end of 4 or the start of 5.
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, m4 + 200));  // second half of 4: end of 4
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, m4 + 100));  // first half of 4: end of 3
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatStart, m4 + 200));
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatStart, m4 + 100));
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, 10));  // bar 0 keeps measure 0
    std::vector<RepeatMark> m = MarksOf(part);
    ASSERT_EQ(m.size(), 5u);
    // The list is kept sorted as marks are added, so the expected places are in order of bars and
    // not in the order of the calls above.
    struct Place {
        int16_t type, measure, position;
    } expected[] = {{kMarkRepeatEnd, 0, 1}, {kMarkRepeatEnd, 3, 1}, {kMarkRepeatStart, 4, 0},
                    {kMarkRepeatEnd, 4, 1}, {kMarkRepeatStart, 5, 0}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(m[i].type, expected[i].type) << i;
        EXPECT_EQ(m[i].measure, expected[i].measure) << i;
        EXPECT_EQ(m[i].position, expected[i].position) << i;
        EXPECT_EQ(m[i].count, 1) << i;
    }
    // An end mark counts at the bar after its measure, so the end of 4 and the start of 5 both
    // give 5.
    EXPECT_EQ(P(part).lastMarkedBar, 5);
    EXPECT_EQ(GetLastMarkedBar(part), 5);

    // Each new sign takes the first free sign number.
    ASSERT_TRUE(AddRepeatMark(part, kMarkSign, 0));
    ASSERT_TRUE(AddRepeatMark(part, kMarkSign, 384));
    // The signs at measures 0 and 1 took numbers 0 and 1. Numbers are counted for each type apart,
    // so a jump still starts at 0.
    EXPECT_EQ(GetFreeRepeatLevel(part, kMarkSign), 2);
    EXPECT_EQ(GetFreeRepeatLevel(part, kMarkJump), 0);

    // Both calls name bar 7999. A start mark would need measure 7999 and is refused without an
    // alert, while an end mark goes into 7998 and fits.
    EXPECT_FALSE(AddRepeatMark(part, kMarkRepeatStart, MeasureToTime(part, 7999)));
    EXPECT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, MeasureToTime(part, 7999)));  // end of 7998
    EXPECT_EQ(P(part).lastMarkedBar, 7999);
    EXPECT_TRUE(alerts.alerts().empty());
    // Type 9 is unknown, which is reported as an internal error and adds nothing. The count at the
    // end is therefore five repeat marks, two signs and the end at 7998, which makes 8.
    EXPECT_FALSE(AddRepeatMark(part, 9, 0));
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"0: Fichier '\\brivane\\scoda' : erreur 1"}));
    EXPECT_EQ(GetRepeatMarkPosition(0), -1);
    EXPECT_EQ(P(part).repeatCount, 8);
}

TEST_F(ScodaTest, DeleteRepeatMark) {
    SetMarks(part, {Mark(kMarkRepeatStart, 1), Mark(kMarkRepeatEnd, 6)});
    // The valid indices are 0 and 1. An index outside them on either side is reported and leaves
    // the list as it is.
    DeleteRepeatMark(part, 2);
    DeleteRepeatMark(part, -1);
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>(2, "0: Fichier '\\brivane\\scoda' : erreur 2")));
    EXPECT_EQ(P(part).repeatCount, 2);
    // Deleting shrinks the handle to the marks that remain and works out lastMarkedBar again, here
    // from the start at measure 1.
    DeleteRepeatMark(part, 1);
    EXPECT_EQ(P(part).repeatCount, 1);
    EXPECT_EQ(P(part).lastMarkedBar, 1);
    EXPECT_EQ(GetHandleSize(P(part).repeatMarks), static_cast<Size>(sizeof(RepeatMark)));
    // Removing the last mark frees the handle instead of keeping an empty one, so a null
    // repeatMarks means that there are no marks.
    DeleteRepeatMark(part, 0);
    EXPECT_EQ(P(part).repeatMarks, nullptr);
    EXPECT_EQ(P(part).repeatCount, 0);
    EXPECT_EQ(P(part).lastMarkedBar, 0);
}

TEST_F(ScodaTest, MeasuresInsertedAndDeletedMoveTheMarks) {
    SetMarks(part, {Mark(kMarkRepeatStart, 1), Mark(kMarkRepeatEnd, 2), Mark(kMarkSign, 4), Mark(kMarkJump, 8)});
    P(part).usedMeasures = 13;
    // Three measures go in before measure 2. Marks from measure 2 on move up by 3 and the one at
    // measure 1 stays, so the repeat now covers 1 to 5.
    InsertRepeatMarksMeasures(part, 2, 3);
    std::vector<int16_t> measures;
    for (const RepeatMark& m : MarksOf(part)) measures.push_back(m.measure);
    EXPECT_EQ(measures, (std::vector<int16_t>{1, 5, 7, 11}));
    EXPECT_EQ(P(part).lastMarkedBar, 11);
    // The call links again by itself, so the play order already follows the moved marks. It leaves
    // usedMeasures at 13, so the order still ends with measure 12. The jump at 11 is reached once
    // and lets that pass go.
    EXPECT_EQ(PlayOrderOf(part), Range(0, 5) + Range(1, 12));

    DeleteRepeatMarksMeasures(part, 4, 4);  // measures 4 to 7: the repeat end and the sign go
    measures.clear();
    for (const RepeatMark& m : MarksOf(part)) measures.push_back(m.measure);
    EXPECT_EQ(measures, (std::vector<int16_t>{1, 7}));
    EXPECT_EQ(P(part).lastMarkedBar, 7);
    ASSERT_EQ(alerts.alerts().size(), 1u);  // the jump lost its sign
    EXPECT_EQ(alerts.alerts()[0].alertId, 150);
    // The jump moved from 11 to 7. Its single pass is let go as before, and the repeat start left
    // alone has no effect, so the measures run straight through.
    EXPECT_EQ(PlayOrderOf(part), Range(0, 12));

    DeleteRepeatMarksMeasures(part, 0, 13);
    EXPECT_EQ(P(part).repeatMarks, nullptr);
    EXPECT_EQ(P(part).playOrder, nullptr);
}

TEST_F(ScodaTest, PlayedMeasuresAndEndTime) {
    P(part).usedMeasures = 4;
    // Without a play order a played place is its own measure number, even past the measures in
    // use. Once there is an order, places outside it give -1.
    EXPECT_EQ(GetPlayedMeasure(part, 6), 6);
    EXPECT_EQ(GetPlayedEndTime(part), 4 * 384 - 1);
    EXPECT_EQ(Unrolled({Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 1)}, 4), (Order{0, 1, 0, 1, 2, 3}));
    EXPECT_EQ(GetPlayedMeasure(part, 2), 0);
    EXPECT_EQ(GetPlayedMeasure(part, 5), 3);
    EXPECT_EQ(GetPlayedMeasure(part, 6), -1);
    EXPECT_EQ(GetPlayedMeasure(part, -1), -1);
    // The end time counts played measures and not written ones: six entries of 384 end at 2303,
    // though only four measures are in use.
    EXPECT_EQ(GetPlayedEndTime(part), 6 * 384 - 1);
    EXPECT_EQ(Unrolled({Mark(kMarkRepeatEnd, 1)}, 4), (Order{0, 1}));  // no measure 0 counted after it
    EXPECT_EQ(GetPlayedEndTime(part), 2 * 384 - 1);

    // Once the last mark is gone, linking frees the play order.
    SetMarks(part, {});
    EXPECT_TRUE(LinkRepeatMarks(part, true));
    EXPECT_EQ(P(part).playOrder, nullptr);
    EXPECT_EQ(P(part).playOrderCount, 0);
}

TEST_F(ScodaTest, FindingMarks) {
    SetMarks(part, {Mark(kMarkRepeatStart, 0), Mark(kMarkVoltaStart, 2, 1), Mark(kMarkRepeatEnd, 2),
                    Mark(kMarkVoltaEnd, 2), Mark(kMarkVoltaStart, 3, 2), Mark(kMarkVoltaEnd, 3),
                    Mark(kMarkSign, 3, 1, 1)});
    P(part).usedMeasures = 6;
    ASSERT_TRUE(LinkRepeatMarks(part, false));
    // The arguments after the part are the first index to look at, the measure and the position.
    // Two marks stand at the end of measure 2, at indices 2 and 3, so starting at 3 finds the
    // second and starting at 4 finds none.
    EXPECT_EQ(FindRepeatMarkAt(part, 0, 2, 1), 2);
    EXPECT_EQ(FindRepeatMarkAt(part, 3, 2, 1), 3);
    EXPECT_EQ(FindRepeatMarkAt(part, 4, 2, 1), -1);
    EXPECT_EQ(FindRepeatMarkAtBar(part, 0, 3), 2);  // the end of 2 is bar 3
    // Bar 4 is the end of measure 3, where only the second volta end stands, at index 6. A
    // negative first index searches from the beginning.
    EXPECT_EQ(FindRepeatMarkAtBar(part, -5, 4), 6);  // the sign sorts before the second volta
    EXPECT_EQ(FindVoltaMeasure(part, 0, 2), 3);
    EXPECT_EQ(FindVoltaMeasure(part, 0, 3), -1);
    EXPECT_EQ(FindVoltaMeasure(part, 1, 1), -1);
    int16_t index = 99;
    // The time of an end mark is that of the bar after its measure, hence 3 * 384 for the repeat
    // end in measure 2.
    EXPECT_EQ(FindRepeatMarkTime(part, kMarkRepeatEnd, -1, &index), 3 * 384);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(FindRepeatMarkTime(part, kMarkSign, 1, &index), 3 * 384);
    EXPECT_EQ(index, 4);
    // A mark that is not found gives time 0, which is also a valid time. The index of -1 is what
    // tells the two apart.
    EXPECT_EQ(FindRepeatMarkTime(part, kMarkSign, 0, &index), 0);
    EXPECT_EQ(index, -1);
}

TEST_F(ScodaTest, HostileCountIsCutToTheList) {
    SetMarks(part, {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 0)});
    // The handle holds two marks whatever the count says. Each function called below has to limit
    // the count to what the block can hold, or it would read past its end.
    P(part).repeatCount = 30000;
    P(part).usedMeasures = 2;
    ASSERT_TRUE(LinkRepeatMarks(part, false));
    EXPECT_EQ(PlayOrderOf(part), (Order{0, 0, 1}));
    EXPECT_EQ(GetLastMarkedBar(part), 1);
    EXPECT_EQ(FindRepeatMarkAt(part, 0, 5, 0), -1);
    // The new mark goes right behind the two real ones, and the count is set from that place, not
    // raised from 30000.
    EXPECT_EQ(AppendRepeatMark(part), 2);
    EXPECT_EQ(P(part).repeatCount, 3);
}

TEST_F(ScodaTest, OutOfMemoryLeavesAShorterWellFormedOrder) {
    // Measures 0 to 12 are played once and repeated three times, which gives 4 * 13 = 52 entries.
    // That is more than the room for 13 it starts with, so the order has to grow several times and
    // can fail at each step.
    const std::vector<RepeatMark> marks = {Mark(kMarkRepeatStart, 0), Mark(kMarkRepeatEnd, 12, 3)};
    const Order full = Unrolled(marks, 13);
    ASSERT_EQ(full.size(), 52u);
    // Counted while the play order exists. A round that ends without one must therefore show
    // exactly one handle less.
    int32_t handles = OrvoCountHandles();
    for (int successes = 0; successes < 8; successes++) {
        DisposeHandle(P(part).playOrder);
        P(part).playOrder = nullptr;
        P(part).playOrderCount = 0;
        alerts.clear();
        {
            // The failing heap lasts for the linking alone, and the results are read after it is
            // gone. Linking still returns true when memory runs out.
            ScopedFailingHeap heap;
            FailingHeap::FailAfter(successes);
            EXPECT_TRUE(LinkRepeatMarks(part, false));
        }
        Order order = PlayOrderOf(part);
        ExpectWellFormed(part, std::to_string(successes));
        // What was unrolled before memory ran out is kept and must be the beginning of the full
        // order. A shorter order has to come with an alert, so the loss is not silent.
        EXPECT_EQ(Order(full.begin(), full.begin() + static_cast<long>(order.size())), order) << successes;
        if (order.size() < full.size()) {
            EXPECT_FALSE(alerts.alerts().empty()) << successes;
        }
        EXPECT_EQ(OrvoCountHandles(), handles - (P(part).playOrder ? 0 : 1)) << successes;
    }
}

TEST_F(ScodaTest, Ordinals) {
    struct Case {
        int32_t n;
        int16_t language;
        const char* text;
    } cases[] = {
        {1, 1, "1st"},     {2, 1, "2nd"},     {3, 1, "3rd"},   {4, 1, "4th"},     {11, 1, "11th"},
        {12, 1, "12th"},   {13, 1, "13th"},   {21, 1, "21st"}, {22, 1, "22nd"},   {101, 1, "101st"},
        {111, 1, "111th"}, {112, 1, "112th"}, {0, 1, "0th"},   {1, 0, "1er"},     {2, 0, "2eme"},
        {21, 0, "21eme"},  {1, -1, "1er"},
    };
    // Language 1 gives English endings and 0 French ones, and -1 falls back to French. In English
    // 11, 12 and 13 take "th" in spite of their last digit, also after a hundred: 101st but 111th.
    for (const Case& c : cases) {
        char text[16];
        FormatOrdinal(c.n, text, sizeof text, c.language);
        EXPECT_STREQ(text, c.text) << c.n << " " << c.language;
    }
    char tiny[3];
    // Three bytes hold two characters and the closing zero, so "112th" is cut to "11".
    FormatOrdinal(112, tiny, sizeof tiny, 1);
    EXPECT_STREQ(tiny, "11");
}

}  // namespace
