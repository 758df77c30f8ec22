/*
 * Keeps a part's repeat marks and turns them into the list of measures in playing order. Adding,
 * deleting or shifting changes the mark list; LinkRepeatMarks then sorts it, groups the voltas,
 * gives repeats and jumps their target measures and calls UnrollPlayOrder. Unrolling walks the
 * measures through NextPlayedMeasure, which uses up the counters stored in the marks themselves,
 * so a walk needs linked marks and fresh counters. GetPlayedMeasure and GetPlayedEndTime read the
 * finished list, or fall back to plain measure order when the part has no marks.
 */
#include "scoda.h"

#include <algorithm>
#include <cstdio>

#include "bridial.h"
#include "measures.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr const char* kModule = "scoda";
constexpr int16_t kErrMarkType = 1;
constexpr int16_t kErrMarkIndex = 2;
constexpr int16_t kUnmatchedHelpTopic = 61;

using Marks = RecordList<RepeatMark>;

// The part's marks, as many as both repeatCount and the handle allow.
Marks MarksOf(PartHandle part) { return part ? RecordsOf<RepeatMark>((**part).repeatMarks, (**part).repeatCount) : Marks{}; }

// Saturates instead of wrapping: 40000 becomes 32767, not a negative measure that would read as
// unmatched.
int16_t ToMeasure(int32_t m) { return static_cast<int16_t>(std::clamp<int32_t>(m, INT16_MIN, INT16_MAX)); }

// Numbers the bar lines: the end of measure 3 and the start of measure 4 are both bar 4.
int32_t BarOf(const RepeatMark& mark) { return mark.measure + mark.position; }

// The order of marks at one place is also the order NextPlayedMeasure applies them in. At a
// measure's end, a repeat end comes before a volta end and an end mark, so the repeats are used up
// before the walk moves on or stops. Unknown types go last.
int TypePriority(int16_t type) {
    switch (type) {
        case kMarkStart: return 100;
        case kMarkSign: return 90;
        case kMarkRepeatStart: return 80;
        case kMarkVoltaStart: return 70;
        case kMarkRepeatEnd: return 60;
        case kMarkJump: return 50;
        case kMarkVoltaEnd: return 40;
        case kMarkEnd: return 0;
        default: return -1;
    }
}

// Must stay a strict ordering, as std::stable_sort requires: two equal marks give false both ways
// round.
bool MarkBefore(const RepeatMark& a, const RepeatMark& b) {
    if (a.measure != b.measure) return a.measure < b.measure;
    if (a.position != b.position) return a.position < b.position;
    int pa = TypePriority(a.type), pb = TypePriority(b.type);
    if (pa != pb) return pa > pb;
    return a.type == kMarkVoltaStart && b.type == kMarkVoltaStart && a.count < b.count;
}

void UpdateLastMarkedBar(PartHandle part) { (**part).lastMarkedBar = GetLastMarkedBar(part); }

// The bar nearest to time: the measure holding it, or the next one past its middle.
int32_t NearestBar(PartHandle part, int32_t time) {
    int32_t m = std::max<int32_t>(TimeToMeasure(part, time), 0);
    int32_t offset = time - MeasureToTime(part, m);
    // The exact middle stays with the earlier bar: in a measure of 480 ticks, offset 240 gives m
    // and 241 gives m + 1.
    return offset > GetMeasureLength(part, m) / 2 ? m + 1 : m;
}

// --- Linking ---

// Whether a volta start follows mark i within the next measure.
bool VoltaStartFollows(const Marks& marks, int32_t i) {
    // Relies on the sorted list, as the scan stops at the first mark beyond the next measure.
    // After a volta end in measure 5, a volta start in measure 6 continues the group and one in
    // measure 7 does not.
    int32_t limit = marks.list[i].measure + 1;
    for (int32_t k = i + 1; k < marks.count && marks.list[k].measure <= limit; k++)
        if (marks.list[k].type == kMarkVoltaStart) return true;
    return false;
}

// Each volta start not yet in a group opens one; the group takes the marks up to the volta end that
// no other volta start follows within a measure, and playing resumes at the measure after it. A
// group that never closes resumes after the measure of its last volta start. A volta end outside
// every group lets playing go on.
void LinkVoltaGroups(const Marks& marks) {
    // A default for volta ends outside any group; the ends inside a group get the group's resume
    // measure further down.
    for (int32_t i = 0; i < marks.count; i++)
        if (marks.list[i].type == kMarkVoltaEnd) marks.list[i].target = ToMeasure(marks.list[i].measure + 1);
    int16_t group = 0;
    for (int32_t i = 0; i < marks.count; i++) {
        RepeatMark& opening = marks.list[i];
        if (opening.type != kMarkVoltaStart) continue;
        opening.groupStart = 1;
        opening.group = group;
        opening.runCounter = 0;
        int32_t last = i, lastStart = i;
        bool closed = false;
        // With volta 1 in measure 4 and volta 2 in measure 5, each with an end, the first end is
        // followed by a start and leaves the group open. The second closes it, and playing resumes
        // at measure 6.
        for (int32_t j = i + 1; j < marks.count && !closed; j++) {
            RepeatMark& mark = marks.list[j];
            if (mark.type != kMarkVoltaStart && mark.type != kMarkVoltaEnd) continue;
            mark.group = group;
            last = j;
            if (mark.type == kMarkVoltaStart)
                lastStart = j;
            else
                closed = !VoltaStartFollows(marks, j);
        }
        int16_t resume = ToMeasure((closed ? marks.list[last].measure : marks.list[lastStart].measure) + 1);
        for (int32_t j = i; j <= last; j++)
            if (marks.list[j].type == kMarkVoltaStart || marks.list[j].type == kMarkVoltaEnd)
                marks.list[j].target = resume;
        // Skips the group's other volta starts; otherwise each of them would open a group of its
        // own.
        i = last;
        if (group < INT16_MAX) group++;
    }
}

// The user decides whether linking goes on past a mark that leads nowhere.
bool AcceptUnmatched(const Marks& marks, int32_t i) {
    char text[256];
    int32_t numbers[2] = {i, marks.list[i].measure + 1};
    int16_t entry = marks.list[i].type == kMarkRepeatEnd ? kUnmatchedRepeatEndText : kUnmatchedJumpText;
    FormatNumberText(text, sizeof text, GetStrText(entry), numbers, 2);
    return AlertYesNo(text, kUnmatchedHelpTopic);
}

// Nesting levels and targets of repeats and jumps. Each alternative of a volta group starts at the
// level of the group's first volta; a repeat end at that level inside the group repeats until the
// voltas are used up (count -1). False when the user abandons at an unmatched mark.
bool LinkRepeatsAndJumps(const Marks& marks, bool ask) {
    // The level is the number of repeats open at mark i, and resume is the measure after the
    // latest volta group, -1 before the first.
    int32_t level = 0, groupLevel = 0, resume = -1;
    for (int32_t i = 0; i < marks.count; i++) {
        RepeatMark& mark = marks.list[i];
        switch (mark.type) {
            case kMarkVoltaStart:
                if (mark.groupStart) {
                    groupLevel = level;
                    resume = mark.target;
                }
                level = groupLevel;
                break;
            case kMarkRepeatStart:
                mark.level = ToMeasure(level);
                if (level < INT16_MAX) level++;
                break;
            case kMarkRepeatEnd: {
                // With a repeat start before the voltas, the level is 1 at the first volta and at
                // its repeat end, so that end gets -1. A complete repeat inside a volta closes at
                // level 2 and keeps its own count.
                if (mark.measure < resume && level == groupLevel)
                    mark.count = -1;
                else if (mark.count < 0)
                    mark.count = 1;  // "until the voltas are used up" with no voltas left would never end
                // An end without a start takes the level below zero. Later starts and ends still
                // pair, because both are numbered from the same shifted level.
                if (level > INT16_MIN) level--;
                mark.level = ToMeasure(level);
                mark.target = -1;
                // Searches backwards because successive repeats share a level: the nearest earlier
                // start is the one this end closes.
                for (int32_t k = i - 1; k >= 0; k--)
                    if (marks.list[k].type == kMarkRepeatStart && marks.list[k].level == mark.level) {
                        mark.target = marks.list[k].measure;
                        break;
                    }
                break;
            }
            case kMarkJump:
                mark.target = -1;
                // Searches the whole list, as a sign may stand before or after its jump. When
                // several signs share a number, the first in the list wins.
                for (int32_t k = 0; k < marks.count; k++)
                    if (marks.list[k].type == kMarkSign && marks.list[k].level == mark.level) {
                        mark.target = marks.list[k].measure;
                        break;
                    }
                break;
            default: break;
        }
        bool unmatched = (mark.type == kMarkRepeatEnd || mark.type == kMarkJump) && mark.target < 0;
        if (unmatched && ask && !AcceptUnmatched(marks, i)) return false;
    }
    return true;
}

// Moves the marks with their measures, then links them again.
void ShiftMarks(PartHandle part, int32_t from, int32_t delta, int32_t deletedEnd) {
    ShiftMeasureRecords<RepeatMark>(&(**part).repeatMarks, &(**part).repeatCount, from, delta, deletedEnd,
                                    kLastMeasure);
    // The user may abandon this first linking, which then leaves the play order as it was before
    // the measures moved. The second call does not ask, so the play order is rebuilt whatever the
    // answer.
    LinkRepeatMarks(part, true);
    UpdateLastMarkedBar(part);
    LinkRepeatMarks(part, false);
}

}  // namespace

// --- The list ---

int16_t AppendRepeatMark(PartHandle part) {
    if (!part) return -1;
    int32_t n = MarksOf(part).count;
    if (!InsertCountedRecord(&(**part).repeatMarks, &(**part).repeatCount, sizeof(RepeatMark), n)) return -1;
    return static_cast<int16_t>(n);
}

bool AddRepeatMark(PartHandle part, int16_t type, int32_t time) {
    if (!part) return false;
    int16_t position = GetRepeatMarkPosition(type);
    if (position < 0) return false;
    int32_t bar = NearestBar(part, time);
    // A repeat end placed at bar 4 is stored as the end of measure 3. At bar 0 there is no measure
    // before, so it goes to the end of measure 0.
    int32_t measure = position == 1 && bar > 0 ? bar - 1 : bar;
    if (measure > kLastMeasure) return false;
    int16_t level = GetFreeRepeatLevel(part, type);
    int16_t n = AppendRepeatMark(part);
    // Looked up only after the append, which may create the list or move it in memory; an earlier
    // pointer could be stale.
    RepeatMark* added = MarksOf(part).at(n);
    if (!added) return false;
    RepeatMark& mark = *added;
    mark.type = type;
    mark.measure = static_cast<int16_t>(measure);
    mark.position = position;
    mark.count = 1;
    mark.level = level;
    UpdateLastMarkedBar(part);
    SortRepeatMarks(part);
    return true;
}

bool EditRepeatMarksAt(Document* doc, int32_t time) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    // Kept in 32 bits until the range check has passed, so the narrowing cast cannot turn a large
    // bar into a wrong one.
    const int32_t bar = NearestBar(part, time);
    return bar <= kLastMeasure && EditRepeatMarks(doc, static_cast<int16_t>(bar));
}

// Only the list and the last marked bar are brought up to date. The play order still reflects the
// deleted mark until LinkRepeatMarks runs.
void DeleteRepeatMark(PartHandle part, int16_t n) {
    Marks marks = MarksOf(part);
    if (n < 0 || n >= marks.count) {
        ReportInternalError(kModule, kErrMarkIndex);
        return;
    }
    RemoveCountedRecord(&(**part).repeatMarks, &(**part).repeatCount, sizeof(RepeatMark), n);
    UpdateLastMarkedBar(part);
}

int16_t GetRepeatMarkPosition(int16_t type) {
    switch (type) {
        case kMarkEnd:
        case kMarkRepeatEnd:
        case kMarkVoltaEnd: return 1;
        case kMarkStart:
        case kMarkRepeatStart:
        case kMarkJump:
        case kMarkSign:
        case kMarkVoltaStart: return 0;
        default: ReportInternalError(kModule, kErrMarkType); return -1;
    }
}

// Each type is numbered on its own, so the first sign and the first jump both get 0 and thereby
// belong together. With levels 0 and 2 taken, the result is 1.
int16_t GetFreeRepeatLevel(PartHandle part, int16_t type) {
    Marks marks = MarksOf(part);
    // Among count + 1 levels one is always free.
    for (int32_t level = 0; level <= marks.count; level++) {
        bool used = false;
        for (int32_t i = 0; i < marks.count && !used; i++)
            used = marks.list[i].type == type && marks.list[i].level == level;
        if (!used) return static_cast<int16_t>(level);
    }
    return 0;
}

int16_t GetLastMarkedBar(PartHandle part) {
    Marks marks = MarksOf(part);
    int32_t last = 0;
    for (int32_t i = 0; i < marks.count; i++) last = std::max(last, BarOf(marks.list[i]));
    return ToMeasure(last);
}

int16_t FindRepeatMarkAt(PartHandle part, int16_t from, int16_t measure, int16_t position) {
    Marks marks = MarksOf(part);
    for (int32_t i = std::max<int16_t>(from, 0); i < marks.count; i++)
        if (marks.list[i].measure == measure && marks.list[i].position == position) return static_cast<int16_t>(i);
    return -1;
}

// Finds marks on either side of the bar line: bar 4 matches the end of measure 3 as well as the
// start of measure 4. To go on searching, pass the last result + 1.
int16_t FindRepeatMarkAtBar(PartHandle part, int16_t from, int16_t bar) {
    Marks marks = MarksOf(part);
    for (int32_t i = std::max<int16_t>(from, 0); i < marks.count; i++)
        if (BarOf(marks.list[i]) == bar) return static_cast<int16_t>(i);
    return -1;
}

// A result of 0 can also be a mark at the very beginning; only the index, -1 when nothing matches,
// tells the two apart.
int32_t FindRepeatMarkTime(PartHandle part, int16_t type, int16_t level, int16_t* index) {
    Marks marks = MarksOf(part);
    for (int32_t i = 0; i < marks.count; i++) {
        const RepeatMark& mark = marks.list[i];
        if (mark.type != type || (level != -1 && mark.level != level)) continue;
        if (index) *index = static_cast<int16_t>(i);
        return MeasureToTime(part, BarOf(mark));
    }
    if (index) *index = -1;
    return 0;
}

int16_t FindVoltaMeasure(PartHandle part, int16_t group, int16_t number) {
    Marks marks = MarksOf(part);
    for (int32_t i = 0; i < marks.count; i++) {
        const RepeatMark& mark = marks.list[i];
        if (mark.type == kMarkVoltaStart && mark.group == group && mark.count == number) return mark.measure;
    }
    return -1;
}

void SortRepeatMarks(PartHandle part) {
    Marks marks = MarksOf(part);
    if (marks.count > 1) std::stable_sort(marks.list, marks.list + marks.count, MarkBefore);
}

void InsertRepeatMarksMeasures(PartHandle part, int16_t m, int16_t n) {
    if (!part || n <= 0) return;
    // Passing m as the end of the deleted range makes that range empty, so no mark is treated as
    // deleted.
    ShiftMarks(part, m, n, m);
}

void DeleteRepeatMarksMeasures(PartHandle part, int16_t m, int16_t n) {
    if (!part || n <= 0) return;
    ShiftMarks(part, m, -n, static_cast<int32_t>(m) + n);
}

// --- Linking and the play order ---

bool LinkRepeatMarks(PartHandle part, bool ask) {
    if (!part) return false;
    if (MarksOf(part).count == 0) {
        UnrollPlayOrder(part);  // frees a play order left from marks since deleted
        return true;
    }
    // Playback stays suspended while targets and play order are rewritten. Any new exit below must
    // still restore the handle lock and resume playback.
    ScoreSound().suspendPlayback(part);
    SortRepeatMarks(part);
    Handle list = (**part).repeatMarks;
    // The linking functions hold pointers into the list while texts are fetched and an alert may
    // be shown, and an unlocked block can move during such calls.
    int8_t lockState = SaveAndLockHandle(list);
    Marks marks = MarksOf(part);
    // Clears the group starts of the previous linking; a stale one would make a later volta act as
    // the first of its group.
    for (int32_t i = 0; i < marks.count; i++) {
        marks.list[i].groupStart = 0;
        marks.list[i].runCounter = marks.list[i].count;
    }
    LinkVoltaGroups(marks);
    bool linked = LinkRepeatsAndJumps(marks, ask);
    RestoreHandleLock(list, lockState);
    // When the user abandons, the marks keep their new targets but the play order stays the
    // previous one.
    if (linked) UnrollPlayOrder(part);
    ScoreSound().resumePlayback(part);
    return linked;
}

void UnrollPlayOrder(PartHandle part) {
    if (!part) return;
    Part& p = **part;
    Marks marks = MarksOf(part);
    if (marks.count == 0) {
        DisposeCountedList(&p.playOrder, &p.playOrderCount);
        return;
    }
    int32_t used = std::clamp<int32_t>(p.usedMeasures, 0, kMaxMeasures);
    int32_t room = std::min(used, kMaxPlayOrder);
    // Set to 0 before anything can fail, so an early return leaves an empty play order rather than
    // a count that no longer fits the handle.
    p.playOrderCount = 0;
    if (!p.playOrder) {
        p.playOrder = NewHandle(0);
        if (ReportMemError() || !p.playOrder) return;
    }
    Handle order = p.playOrder;
    ResizeHandle(order, static_cast<Size>(room * sizeof(int16_t)));
    if (GetHandleSize(order) != static_cast<Size>(room * sizeof(int16_t))) {  // reported
        ResizeHandle(order, 0);
        return;
    }

    // Volta starts count passes upwards from 0, the other marks count down from their count.
    // Without this reset, a second unrolling would start from what the last walk left.
    for (int32_t i = 0; i < marks.count; i++)
        marks.list[i].runCounter = marks.list[i].type == kMarkVoltaStart ? 0 : marks.list[i].count;
    int16_t m = 0;
    // The walk begins at the first start mark in the list, or at measure 0 when there is none.
    for (int32_t i = 0; i < marks.count; i++)
        if (marks.list[i].type == kMarkStart) {
            m = marks.list[i].measure;
            break;
        }
    NextPlayedMeasure(part, &m, 0);

    // Each step writes one entry and the room stops growing once it reaches kMaxPlayOrder (it may
    // pass it by less than one growth), so the walk ends whatever the counts.
    int32_t written = 0;
    // Each round writes m, applies the marks at its end, or else steps to the next measure, then
    // applies the marks at the start of the new one. With three measures and a repeat from 0 to
    // the end of 1 with count 1, this writes 0 1 0 1 2; the fourth entry makes the room grow from
    // 3 to 19.
    while (m >= 0 && m < used) {
        if (written == room) {
            if (room >= kMaxPlayOrder) {
                reinterpret_cast<int16_t*>(*order)[room - 1] = m;
                break;
            }
            int32_t grown = room + kPlayOrderGrowth;
            ResizeHandle(order, static_cast<Size>(grown * sizeof(int16_t)));
            if (GetHandleSize(order) != static_cast<Size>(grown * sizeof(int16_t))) break;  // reported
            room = grown;
        }
        reinterpret_cast<int16_t*>(*order)[written++] = m;
        if (!NextPlayedMeasure(part, &m, 1)) m++;
        if (m < 0 || m >= used) break;
        // Applied once per step: the measure it leads to is played without its own start marks.
        // Otherwise arriving at volta 2 from the group's first volta would at once lead on to the
        // resume measure.
        NextPlayedMeasure(part, &m, 0);
    }
    ResizeHandle(order, static_cast<Size>(written * sizeof(int16_t)));
    // Fits 16 bits because the room stays below kMaxPlayOrder + kPlayOrderGrowth, that is 10016;
    // raising those limits must respect this.
    p.playOrderCount = static_cast<int16_t>(written);
}

// Changes the counters of the marks it applies, so it is a step of the walk and not a query: an
// extra call would use up a repeat. A mark that lets playing go on passes to the next mark at the
// same place.
bool NextPlayedMeasure(PartHandle part, int16_t* measure, int16_t position) {
    if (!measure) return false;
    Marks marks = MarksOf(part);
    const int16_t m = *measure;
    for (int32_t i = 0; i < marks.count; i++) {
        RepeatMark& mark = marks.list[i];
        if (mark.measure != m || mark.position != position) continue;
        switch (mark.type) {
            case kMarkEnd: *measure = -1; return true;
            case kMarkRepeatEnd:
                // With count 1, the first pass lowers the counter to 0 and goes back; the second
                // restores it to 1 and plays on, so the passage is heard twice. The counter is
                // restored for the case that an outer repeat comes here again. A count of -1 is
                // never lowered and goes back each time.
                if (mark.runCounter == 0) {
                    mark.runCounter = mark.count;
                    break;
                }
                if (mark.runCounter > 0) mark.runCounter--;
                *measure = mark.target;
                return true;
            case kMarkJump:
                // The reverse of a repeat end: the counter holds the passes to let by. With count
                // 1 the first pass plays on and the second jumps; with count 0 the first pass
                // jumps.
                if (mark.runCounter != 0) {
                    if (mark.runCounter > 0) mark.runCounter--;  // a negative count never lets the jump come
                    break;
                }
                mark.runCounter = mark.count;
                *measure = mark.target;
                return true;
            case kMarkVoltaStart:
                // Only the group's first volta start chooses. Pass 1 looks for volta 1, pass 2 for
                // volta 2, and once no volta has the number, the walk goes to the resume measure.
                // Running into a later volta start leads straight to that measure too.
                if (mark.groupStart) {
                    if (mark.runCounter < INT16_MAX) mark.runCounter++;
                    int16_t volta = FindVoltaMeasure(part, mark.group, mark.runCounter);
                    if (volta == m) return false;
                    *measure = volta >= 0 ? volta : mark.target;
                    return true;
                }
                *measure = mark.target;
                return true;
            case kMarkVoltaEnd: *measure = mark.target; return true;
            default: break;
        }
    }
    return false;
}

// Without marks, i is returned unchecked against the used measures, so the caller must know where
// to stop.
int16_t GetPlayedMeasure(PartHandle part, int32_t i) {
    if (!part) return -1;
    if (MarksOf(part).count == 0) return ToMeasure(i);
    const Part& p = **part;
    const int16_t* measure = RecordAt<const int16_t>(p.playOrder, p.playOrderCount, i);
    return measure ? *measure : -1;
}

int32_t GetPlayedEndTime(PartHandle part) {
    if (!part) return -1;
    const Part& p = **part;
    if (MarksOf(part).count == 0) return MeasureToTime(part, p.usedMeasures) - 1;
    RecordList<const int16_t> order = RecordsOf<const int16_t>(p.playOrder, p.playOrderCount);
    // Summed entry by entry because a measure heard twice counts twice. The 64-bit total is capped
    // before narrowing, and an empty play order gives -1.
    int64_t total = 0;
    for (int32_t i = 0; i < order.count; i++) total += GetMeasureLength(part, order.list[i]);
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX) - 1);
}

// --- Texts ---

void FormatOrdinal(int32_t n, char* buf, size_t size, int16_t language) {
    if (!buf || size == 0) return;
    if (language != 1) {
        // Only %d is a conversion here; the letters after it are the ending itself.
        std::snprintf(buf, size, n == 1 ? "%der" : "%deme", static_cast<int>(n));
        return;
    }
    // Up to 20 the last two digits decide, so 11, 12 and 113 end in "th"; above that only the last
    // digit does, so 122 gives 2 and "nd".
    int32_t r = n % 100 <= 20 ? n % 100 : n % 10;
    const char* suffix = r == 1 ? "st" : r == 2 ? "nd" : r == 3 ? "rd" : "th";
    std::snprintf(buf, size, "%d%s", static_cast<int>(n), suffix);
}
