// Repeat marks of a part and the play order they unroll into. The marks are kept sorted by bar;
// linking resolves where each repeat, jump and volta leads, and unrolling walks them into the list
// of measures in the order they are heard, which the sequencer follows. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

struct RepeatMark {
    int16_t type;        // kMarkStart...kMarkVoltaEnd
    int16_t measure;
    int16_t count;       // repeat end: repeats (-1 inside a volta group); jump: passes before jumping;
                         // volta start: its number
    int16_t position;    // 0 at the start of the measure, 1 at its end
    int16_t level;       // repeat start and end: nesting level; jump and sign: the sign number
    int16_t target;      // set by linking; -1 unmatched
    int16_t runCounter;  // working counter of the unrolling
    int16_t groupStart;  // 1 on the first volta start of a volta group
    int16_t group;       // volta group number
};

enum : int16_t {
    kMarkStart = 1,
    kMarkEnd = 2,
    kMarkRepeatStart = 3,
    kMarkRepeatEnd = 4,
    kMarkJump = 5,
    kMarkSign = 6,
    kMarkVoltaStart = 7,
    kMarkVoltaEnd = 8,
};

// Texts: the questions about marks that lead nowhere ('STR#' 1000, with the mark's index and its
// measure + 1), and the jump's label ('STR#' 1023, with the ordinal of its pass and its sign).
enum : int16_t {
    kUnmatchedRepeatEndText = 130,
    kUnmatchedJumpText = 131,
    kJumpLabelList = 1023,
    kJumpLabelText = 1,
};
inline constexpr OrvoStringNeed kScodaStrings[] = {
    {1000, kUnmatchedRepeatEndText, kUnmatchedJumpText},
    {kJumpLabelList, kJumpLabelText, kJumpLabelText},
};

// The repeat-marks dialog and its texts ('STR#' 1000): labels, sentences and their parts.
constexpr int16_t kRepeatMarksDialog = 1011;
enum : int16_t {
    kJumpSignLabelText = 121,
    kSignNumberLabelText = 122,
    kFirstVoltaText = 123,  // with the volta number
    kStartMarkText = 132,
    kEndMarkText = 133,
    kRepeatStartText = 134,
    kRepeatTimesText = 135,
    kRepeatEndText = 136,
    kRepeatEndAloneText = 137,
    kJumpToSignText = 138,  // with the sign's measure + 1 and the passes
    kJumpAloneText = 139,
    kSignText = 140,
    kSignReachedText = 141,  // with the jump's measure + 1 and its passes
    kSignAloneText = 142,
    kJumpText = 143,
    kRepeatPlayedText = 144,  // with the times played, the first and the last measure + 1
    kMisplacedGroupText = 145,
    kMarkDescriptionText = 146,
    kVoltaEndText = 150,
    kLaterVoltaText = 151,  // with the volta number
    kRepeatStartAloneText = 152,
};
inline constexpr OrvoResourceNeed kRepeatMarksDialogNeeds[] = {
    {FourCC("DLOG"), kRepeatMarksDialog, 20, nullptr, 0},
    {FourCC("DITL"), kRepeatMarksDialog, 0, "bbubbbeeu?sss", 13},
};
inline constexpr OrvoStringNeed kRepeatMarksDialogStrings[] = {
    {1000, kJumpSignLabelText, kFirstVoltaText},
    {1000, kStartMarkText, kMarkDescriptionText},
    {1000, kVoltaEndText, kRepeatStartAloneText},
};

// The play order's room grows by kPlayOrderGrowth entries while it is below kMaxPlayOrder, so
// however the marks loop it never holds kMaxPlayOrder + kPlayOrderGrowth entries.
constexpr int32_t kMaxPlayOrder = 10000;
constexpr int32_t kPlayOrderGrowth = 16;

// --- The list ---

// Appends a zero-filled mark (the list is made on first use); its index, or -1 (reported) when out
// of memory.
int16_t AppendRepeatMark(PartHandle part);
// A mark of type at the bar nearest to time (marks that stand at a measure's end go to the end of
// the measure before that bar), count 1 and a free level; the list is sorted again. False when the
// type is unknown, the bar lies beyond the last measure a part may have, or memory runs out.
// Linking is the caller's next step.
bool AddRepeatMark(PartHandle part, int16_t type, int32_t time);
void DeleteRepeatMark(PartHandle part, int16_t n);
// 1 for the marks that stand at a measure's end (end mark, repeat end, volta end), 0 for the others.
int16_t GetRepeatMarkPosition(int16_t type);
// The smallest level from 0 that no mark of that type uses.
int16_t GetFreeRepeatLevel(PartHandle part, int16_t type);
// The highest bar (measure + position) of the part's marks; 0 when none.
int16_t GetLastMarkedBar(PartHandle part);
// The next mark from index `from` at that place; -1 when none.
int16_t FindRepeatMarkAt(PartHandle part, int16_t from, int16_t measure, int16_t position);
int16_t FindRepeatMarkAtBar(PartHandle part, int16_t from, int16_t bar);
// The time of the bar of the first mark of that type (and that level unless level is -1), with
// its index; 0 and -1 when none.
int32_t FindRepeatMarkTime(PartHandle part, int16_t type, int16_t level, int16_t* index);
// The measure of the volta start with that group and number; -1 when none.
int16_t FindVoltaMeasure(PartHandle part, int16_t group, int16_t number);
// By measure, position, type (start mark, sign, repeat start, volta start, repeat end, jump, volta
// end, end mark) and, between volta starts, volta number; marks that compare equal keep their order.
void SortRepeatMarks(PartHandle part);
// Marks at measure m or later move n measures on (or back, for a deletion, where the marks of the
// deleted measures go); then the marks are linked again.
void InsertRepeatMarksMeasures(PartHandle part, int16_t m, int16_t n);
void DeleteRepeatMarksMeasures(PartHandle part, int16_t m, int16_t n);

// --- Linking and the play order ---

// Sorts and links the marks, then unrolls the play order. With ask, each repeat end or jump that
// has no partner is put to the user, and No abandons before unrolling (false).
bool LinkRepeatMarks(PartHandle part, bool ask);
// The play order from the linked marks: measures of [0, usedMeasures) only, as many as the room
// rule above allows. The walk ends at an end mark, at the end of the used measures, and where a mark leads
// nowhere (an unmatched repeat end or jump). Without marks the play order is freed.
void UnrollPlayOrder(PartHandle part);
// Applies the marks at measure *measure and position (0 start, 1 end) to the walk, in list order;
// true when the walk was moved. *measure becomes -1 where the walk ends.
bool NextPlayedMeasure(PartHandle part, int16_t* measure, int16_t position);
// The measure heard at step i: i itself without marks, else entry i of the play order (-1 past it).
int16_t GetPlayedMeasure(PartHandle part, int32_t i);
// The last tick as played: the end of the used measures, or of the play order when there are marks.
int32_t GetPlayedEndTime(PartHandle part);

// --- The repeat-marks dialog ---

// Shows the marks at bar (a measure, or the end of the one before) of the document's current
// part; true on OK when the marks changed, with an undo copy of them as they were. Cancel puts
// every mark of the part back.
bool EditRepeatMarks(Document* doc, int16_t bar);
// The dialog at the bar nearest to time.
bool EditRepeatMarksAt(Document* doc, int32_t time);
// What mark n of the part's linked marks does, as the dialog says it; empty for no mark.
void DescribeRepeatMark(PartHandle part, int16_t n, char* text, size_t size);

// --- Drawing ---

// The window rectangle of mark n's glyph on staff; false (rect emptied) when there is none.
bool GetRepeatMarkRect(Document* doc, PorteeHandle staff, int16_t n, Rect* rect);

// --- Texts ---

// n as an ordinal into buf of size bytes: in English for language 1 ("1st", "22nd", "11th"), in
// French for any other ("1er", "2eme").
void FormatOrdinal(int32_t n, char* buf, size_t size, int16_t language);

// --- Drawing ---

// Draws the marks at bar on staff, at x with y the staff's reference line (signs, jumps and voltas 6
// gaps higher), in the music font; true when one of them is a bar-line mark (types 1 to 4).
bool DrawRepeatMarks(PartHandle part, PorteeHandle staff, int16_t bar, int16_t x, int16_t y);
// The glyph of a mark's type; 0 for an unknown type.
int16_t GetRepeatGlyph(int16_t type);
