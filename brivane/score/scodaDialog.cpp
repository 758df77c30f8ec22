// Dialog 1011: the repeat marks standing at one bar, shown one at a time with their glyph, what
// they do and their numbers. Cancel puts the part's whole list back as it was; OK after a change
// leaves an undo copy of the list as it was.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bridial.h"
#include "drawhelpers.h"
#include "scoda.h"
#include "score.h"
#include "sclesol.h"
#include "scorehooks.h"
#include "services.h"
#include "undo.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Items 1 and 2 are not named here: they end the loop in EditRepeatMarks, 1 storing the fields and
// 2 putting the old list back. The equal values do not clash, because item numbers, the help
// topic, text sizes and the undo number are used in different calls.
enum : int16_t {
    kGlyphItem = 3,
    kPreviousItem = 4,
    kNextItem = 5,
    kDeleteItem = 6,
    kFirstField = 7,
    kSecondField = 8,
    kDescriptionItem = 9,
    kFirstLabel = 11,
    kSecondLabel = 12,
    kCaptionItem = 13,
    kHelpTopic = 8,
    kGlyphSize = 48,
    kDescriptionSize = 9,
    kUndoEditRepeatMarks = 9,
};

// What the fields hold, by mark type.
struct FieldLimits {
    // Both ends belong to the range.
    int16_t min;
    int16_t max;
};
// The field counts playings and the record counts the repeats after the first, so 2 to 99 here is
// stored as 1 to 98.
constexpr FieldLimits kTimesPlayed = {2, 99};  // a repeat end plays its bars at least twice
constexpr FieldLimits kSignNumber = {0, 99};
constexpr FieldLimits kPasses = {0, 99};
constexpr FieldLimits kVoltaNumber = {1, 99};

// The state is file-wide because DrawGlyph and DrawDescription take the part and the mark from it,
// not from their arguments.
struct MarksDialog {
    DialogPtr dialog = nullptr;
    PartHandle part = nullptr;
    int16_t bar = 0;
    // An index into the part's whole list, not a place among the marks at the bar; -1 when no mark
    // is shown. Sorting or deleting can make it name another mark.
    int16_t shown = -1;
    // The numbers put in the fields, so that a field left alone changes nothing.
    int16_t first = 0;
    int16_t second = 0;
};
MarksDialog gDialog;

// The pointer leads into the block of the repeatMarks handle, so it holds only until that block
// moves or is resized. Callers pass -1 for no mark and test the result for null.
RepeatMark* MarkAt(PartHandle part, int16_t i) {
    return part ? RecordAt<RepeatMark>((**part).repeatMarks, (**part).repeatCount, i) : nullptr;
}

int16_t CountMarks(PartHandle part) {
    return part ? static_cast<int16_t>(CountedListLength((**part).repeatMarks, (**part).repeatCount,
                                                         sizeof(RepeatMark)))
                : 0;
}

// The first mark after `from` in list order that answers test; -1 when none.
template <typename Test>
int16_t FindMark(PartHandle part, int16_t from, Test test) {
    // The search takes in from itself, and a negative from starts at 0. DescribeRepeatMark can
    // pass the index of a repeat start because its test accepts repeat ends only.
    for (int16_t i = std::max<int16_t>(from, 0); i < CountMarks(part); i++)
        if (const RepeatMark* m = MarkAt(part, i); m && test(*m)) return i;
    return -1;
}

// Adds what fits and cuts the rest. With size 8 and 5 characters in use, two more characters and
// the terminator go in; a full buffer is left as it is.
void Append(char* text, size_t size, const char* more) {
    const size_t used = strnlen(text, size);
    if (used + 1 < size) std::snprintf(text + used, size - used, "%s", more ? more : "");
}

void AppendFormatted(char* text, size_t size, int16_t n, std::initializer_list<int32_t> numbers) {
    char formatted[256];
    FormatNumberText(formatted, sizeof formatted, GetStrText(n), numbers.begin(), static_cast<int>(numbers.size()));
    Append(text, size, formatted);
}

// The mark at bar before (step -1) or after (step 1) mark from; -1 when none.
int16_t StepAtBar(PartHandle part, int16_t bar, int16_t from, int16_t step) {
    if (step > 0) return FindRepeatMarkAtBar(part, static_cast<int16_t>(from + 1), bar);
    // Going back means walking forward from the first mark at the bar and keeping the last index
    // below from. With marks at 2, 3 and 4, from 4 gives 3 and from 2 gives -1.
    int16_t found = -1;
    for (int16_t i = FindRepeatMarkAtBar(part, 0, bar); i >= 0 && i < from;
         i = FindRepeatMarkAtBar(part, static_cast<int16_t>(i + 1), bar))
        found = i;
    return found;
}

// A hidden field keeps its old text, so its content means nothing for the mark shown.
void SetField(DialogPtr d, int16_t item, bool shown, int16_t value) {
    ShowHideItem(d, item, shown);
    if (shown) SetItemNumber(d, item, value);
}

// Zero hides the item, a positive number sets its text, and a negative one shows it with the text
// it has. The last suits only an item whose text is never replaced, as with kSecondLabel here.
void SetLabel(DialogPtr d, int16_t item, int16_t text) {
    ShowHideItem(d, item, text != 0);
    if (text > 0) SetItemText(d, item, GetStrText(text));
}

void SetUpFields(MarksDialog* s) {
    DialogPtr d = s->dialog;
    const RepeatMark* m = MarkAt(s->part, s->shown);
    // Without a mark the type is 0, which reaches the default case and hides both fields and the
    // three texts.
    const int16_t type = m ? m->type : 0;
    bool first = false, second = false;
    int16_t label1 = 0, label2 = 0, caption = 0;
    s->first = s->second = 0;
    switch (type) {
        case kMarkRepeatEnd:
            second = true;
            // The record holds the repeats after the first playing, so a count of 1 is shown as 2.
            // StoreFields takes the 1 off again.
            s->second = static_cast<int16_t>(m->count + 1);
            label2 = -1;
            caption = kRepeatTimesText;
            break;
        case kMarkJump:
            first = second = true;
            s->first = m->level;
            s->second = m->count;
            label1 = kJumpSignLabelText;
            label2 = -1;
            break;
        case kMarkSign:
            first = true;
            s->first = m->level;
            label1 = kSignNumberLabelText;
            break;
        case kMarkVoltaStart:
            second = true;
            s->second = m->count;
            caption = kRepeatTimesText;
            break;
        default: break;
    }
    SetField(d, kFirstField, first, s->first);
    SetField(d, kSecondField, second, s->second);
    SetLabel(d, kFirstLabel, label1);
    SetLabel(d, kSecondLabel, label2);  // -1: the label as the 'DITL' gives it
    SetLabel(d, kCaptionItem, caption);
    // Typing replaces the first number shown.
    if (first || second) SelectItemText(d, first ? kFirstField : kSecondField);
}

// A field's number held to limits; the number shown when the field holds none.
int16_t ReadField(DialogPtr d, int16_t item, int16_t shown, FieldLimits limits) {
    int16_t n = shown;
    if (!GetItemNumber(d, item, &n)) return shown;
    // A number outside the limits goes to the nearer end: 150 playings are read as 99. Only the
    // result is held to the limits; the text in the field is not rewritten here.
    return std::clamp(n, limits.min, limits.max);
}

// Writes straight into the part's list, so each caller holds a PlaybackSuspended around it. It
// must run before shown changes, or the numbers would go to the wrong mark.
void StoreFields(MarksDialog* s) {
    RepeatMark* m = MarkAt(s->part, s->shown);
    if (!m) return;
    DialogPtr d = s->dialog;
    // Read for every type but used for jumps and signs only, which share the limits 0 to 99.
    const int16_t first = ReadField(d, kFirstField, s->first, kSignNumber);
    switch (m->type) {
        case kMarkRepeatEnd: {
            const int16_t times = ReadField(d, kSecondField, s->second, kTimesPlayed);
            // Five playings are stored as a count of 4.
            if (times != s->second) m->count = static_cast<int16_t>(times - 1);
            break;
        }
        case kMarkJump: {
            const int16_t passes = ReadField(d, kSecondField, s->second, kPasses);
            if (first != s->first) m->level = first;
            if (passes != s->second) m->count = passes;
            break;
        }
        case kMarkSign:
            if (first != s->first) m->level = first;
            break;
        case kMarkVoltaStart: {
            const int16_t number = ReadField(d, kSecondField, s->second, kVoltaNumber);
            if (number != s->second) m->count = number;
            break;
        }
        default: break;
    }
}

void UpdateButtons(MarksDialog* s) {
    DialogPtr d = s->dialog;
    // When the last mark at the bar has been deleted, shown is -1 and all three buttons go off.
    const bool shown = MarkAt(s->part, s->shown) != nullptr;
    SetItemEnabled(d, kPreviousItem, shown && StepAtBar(s->part, s->bar, s->shown, -1) >= 0);
    SetItemEnabled(d, kNextItem, shown && StepAtBar(s->part, s->bar, s->shown, 1) >= 0);
    SetItemEnabled(d, kDeleteItem, shown);
}

// The fields, the glyph, the description and the buttons for the mark shown.
void Present(MarksDialog* s) {
    SetUpFields(s);
    RedrawItem(s->dialog, kGlyphItem);
    RedrawItem(s->dialog, kDescriptionItem);
    UpdateButtons(s);
}

// Shows the mark found from the shown one in the direction of step (0: the first at the bar);
// nothing changes when there is none that way.
void ShowMark(MarksDialog* s, int16_t step) {
    const int16_t next =
        step == 0 ? FindRepeatMarkAtBar(s->part, 0, s->bar) : StepAtBar(s->part, s->bar, s->shown, step);
    // An empty bar is tested first, so that shown becomes -1 and does not keep an old index.
    if (FindRepeatMarkAtBar(s->part, 0, s->bar) < 0)
        s->shown = -1;
    else if (next >= 0)
        s->shown = next;
    // This runs even when the same mark stays, so the fields then show what its record holds.
    Present(s);
}

bool ReplaceRepeatMarks(PartHandle part, const std::vector<RepeatMark>& marks) {
    Part& p = **part;
    const auto bytes = static_cast<Size>(marks.size() * sizeof(RepeatMark));
    if (marks.empty()) {
        // An empty list is disposed of, not resized to 0 bytes, and this path cannot return false.
        DisposeCountedList(&p.repeatMarks, &p.repeatCount);
    } else {
        if (!p.repeatMarks) p.repeatMarks = NewHandle(bytes);
        else SetHandleSize(p.repeatMarks, bytes);
        // SetHandleSize returns no result, so a failed resize shows only in the size. On failure
        // nothing has been copied and repeatCount is unchanged.
        if (!p.repeatMarks || GetHandleSize(p.repeatMarks) != bytes) return false;
        std::memcpy(*p.repeatMarks, marks.data(), marks.size() * sizeof(RepeatMark));
        p.repeatCount = static_cast<int16_t>(marks.size());
    }
    // Derived from the list, so it is worked out after the new marks and their count are in place.
    p.lastMarkedBar = GetLastMarkedBar(part);
    return true;
}

// The marks a playing score reads are changed between a suspend and a resume of its playback.
class PlaybackSuspended {
public:
    // Playback is held until the end of the enclosing block, whichever way that block is left. The
    // inner braces in EditRepeatMarks therefore decide how long it stays suspended.
    explicit PlaybackSuspended(PartHandle part) : part_(part) { ScoreSound().suspendPlayback(part_); }
    ~PlaybackSuspended() { ScoreSound().resumePlayback(part_); }
    // A copy would resume the same playback a second time.
    PlaybackSuspended(const PlaybackSuspended&) = delete;
    PlaybackSuspended& operator=(const PlaybackSuspended&) = delete;

private:
    PartHandle part_;
};

// The same marks as far as the user sees them: linking and playing change only the working fields.
bool SameMarks(const std::vector<RepeatMark>& a, const std::vector<RepeatMark>& b) {
    // Lengths are compared too, so a deletion is a change even if the marks left match. Order
    // counts as well, which is why EditRepeatMarks sorts before taking either copy. The target
    // field is left out.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RepeatMark& x, const RepeatMark& y) {
        return x.type == y.type && x.measure == y.measure && x.count == y.count && x.position == y.position &&
               x.level == y.level;
    });
}

std::vector<RepeatMark> CopyMarks(PartHandle part) {
    std::vector<RepeatMark> copy;
    if (const int16_t n = CountMarks(part); n > 0) {
        // The records are copied by value, so the copy outlives any resizing or disposal of the
        // handle.
        const RepeatMark* list = reinterpret_cast<const RepeatMark*>(*(**part).repeatMarks);
        copy.assign(list, list + n);
    }
    return copy;
}

void DrawGlyph(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    // Clipping keeps a large glyph from drawing outside its item.
    RgnHandle clip = ClipToRect(rect);
    EraseRectWhite(rect);
    if (const RepeatMark* m = MarkAt(gDialog.part, gDialog.shown)) {
        TextFont(GetMusicFont());
        TextSize(kGlyphSize);
        MoveTo(static_cast<int16_t>(rect->left + 24), static_cast<int16_t>(rect->top + 54));
        DrawChar(static_cast<char>(GetRepeatGlyph(m->type)));
        // Font 3 and size 0, the default size, are set for later drawing; the port's earlier
        // settings are not saved.
        TextFont(3);
        TextSize(0);
    }
    RestoreClip(clip);
    FrameRect(rect);
}

void DrawDescription(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    EraseRectWhite(rect);
    FrameRect(rect);
    char text[512];
    // With no mark shown the text comes back empty, and the item stays an empty frame.
    DescribeRepeatMark(gDialog.part, gDialog.shown, text, sizeof text);
    if (!text[0]) return;
    Rect inside = *rect;
    InsetRect(&inside, 2, 2);
    TextSize(kDescriptionSize);
    DrawTextInRect(text, static_cast<int16_t>(strnlen(text, sizeof text)), &inside, 0);
    TextSize(0);
}

// A jump and its sign name each other by number: the partner's measure, and the passes the jump
// waits for.
void DescribeJumpOrSign(PartHandle part, const RepeatMark& m, int16_t partnerType, int16_t head, int16_t found,
                        int16_t alone, char* text, size_t size) {
    Append(text, size, GetStrText(head));
    // The search starts at 0 because the partner may stand before or after this mark. If several
    // carry the number, the first in the list is named. Measures count from 0, so measure 11 is
    // given as 12.
    const int16_t i = FindMark(part, 0, [&](const RepeatMark& p) { return p.type == partnerType && p.level == m.level; });
    if (const RepeatMark* p = MarkAt(part, i))
        AppendFormatted(text, size, found, {p->measure + 1, m.type == kMarkJump ? m.count : p->count});
    else
        Append(text, size, GetStrText(alone));
}

}  // namespace

void DescribeRepeatMark(PartHandle part, int16_t n, char* text, size_t size) {
    if (!text || size == 0) return;
    text[0] = 0;
    const RepeatMark* held = MarkAt(part, n);
    if (!held) return;
    // Worked on as a copy, because held points into the handle's block and would go stale if a
    // later call moved it.
    const RepeatMark m = *held;
    if (m.type == kMarkVoltaStart) {
        AppendFormatted(text, size, m.count < 2 ? kFirstVoltaText : kLaterVoltaText, {m.count});
        return;
    }
    Append(text, size, GetStrText(kMarkDescriptionText));
    switch (m.type) {
        case kMarkStart: Append(text, size, GetStrText(kStartMarkText)); break;
        case kMarkEnd: Append(text, size, GetStrText(kEndMarkText)); break;
        case kMarkRepeatStart: {
            Append(text, size, GetStrText(kRepeatStartText));
            // Matching the level passes over the end of an inner repeat: a start at level 1 skips
            // an end at level 2 and takes the next end at level 1.
            const int16_t end = FindMark(part, n, [&](const RepeatMark& e) {
                return e.type == kMarkRepeatEnd && e.level == m.level;
            });
            if (const RepeatMark* e = MarkAt(part, end))
                AppendFormatted(text, size, kRepeatPlayedText, {e->count + 1, m.measure + 1, e->measure + 1});
            else
                Append(text, size, GetStrText(kRepeatStartAloneText));
            break;
        }
        case kMarkRepeatEnd:
            Append(text, size, GetStrText(kRepeatEndText));
            // The target is the measure where the repeat begins, negative when there is none.
            // Count 1, target 3 and measure 7 give the numbers 2, 4 and 8. A count of 0 gets the
            // misplaced text.
            if (m.count > 0 && m.target >= 0)
                AppendFormatted(text, size, kRepeatPlayedText, {m.count + 1, m.target + 1, m.measure + 1});
            else if (m.count > 0)
                Append(text, size, GetStrText(kRepeatEndAloneText));
            else
                Append(text, size, GetStrText(kMisplacedGroupText));
            break;
        case kMarkJump:
            DescribeJumpOrSign(part, m, kMarkSign, kJumpText, kJumpToSignText, kJumpAloneText, text, size);
            break;
        case kMarkSign:
            DescribeJumpOrSign(part, m, kMarkJump, kSignText, kSignReachedText, kSignAloneText, text, size);
            break;
        case kMarkVoltaEnd: Append(text, size, GetStrText(kVoltaEndText)); break;
        default: break;
    }
}

bool EditRepeatMarks(Document* doc, int16_t bar) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    {
        PlaybackSuspended bracket(part);
        // Sorting comes before the copy, so the sorted order stays even after Cancel.
        SortRepeatMarks(part);
    }
    const std::vector<RepeatMark> saved = CopyMarks(part);
    DialogContext ctx;
    DialogPtr d = OpenModalDialog(kRepeatMarksDialog, false, false, &ctx);
    if (!d) return false;
    ctx.keyFilter = EscapeCancels;
    // The description of a repeat end reads its target, so the marks are linked before the first
    // one is shown.
    LinkRepeatMarks(part, false);
    // Filled before the drawing procs are installed, since they read it.
    gDialog = MarksDialog{d, part, bar, -1, 0, 0};
    SetUserItemProc(d, kGlyphItem, DrawGlyph);
    SetUserItemProc(d, kDescriptionItem, DrawDescription);
    ShowMark(&gDialog, 0);
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(&ctx, &item);
        if (item == 1 || item == 2) break;
        switch (item) {
            case kHelpItem: ShowHelpTopic(kHelpTopic); break;
            case kPreviousItem:
            case kNextItem: {
                PlaybackSuspended bracket(part);
                StoreFields(&gDialog);
                ShowMark(&gDialog, item == kNextItem ? 1 : -1);
                break;
            }
            case kDeleteItem: {
                if (!MarkAt(part, gDialog.shown)) break;
                // The mark before the deleted one is shown next, else the first one left at the bar.
                const int16_t before = StepAtBar(part, bar, gDialog.shown, -1);
                {
                    PlaybackSuspended bracket(part);
                    // The numbers typed for this mark are not stored, as they go with it. The
                    // marks behind it move down one index, so the list is linked again.
                    DeleteRepeatMark(part, gDialog.shown);
                    LinkRepeatMarks(part, false);
                }
                // An index before the deleted mark is still good. With marks at 2, 3 and 4,
                // deleting 3 shows 2; deleting 2 finds the former 3, now at 2.
                gDialog.shown = before >= 0 ? before : FindRepeatMarkAtBar(part, 0, bar);
                Present(&gDialog);
                break;
            }
            case kFirstField:
            case kSecondField: {
                PlaybackSuspended bracket(part);
                StoreFields(&gDialog);
                // The fields are not set up again here, because that would replace and select the
                // text being typed.
                RedrawItem(d, kDescriptionItem);
                break;
            }
            default: break;
        }
    }
    bool changed = false;
    {
        PlaybackSuspended bracket(part);
        if (item == 1) {
            StoreFields(&gDialog);
            SortRepeatMarks(part);
            const std::vector<RepeatMark> edited = CopyMarks(part);
            // The undo copy is of the list as it was: it goes back for the copy, then the edit again.
            if (!SameMarks(edited, saved)) {
                // PreserveDocument runs only once the old list is back in the part, because it
                // copies what the part holds then.
                changed = ReplaceRepeatMarks(part, saved) &&
                          PreserveDocument(doc, kPartRepeatMarks, kUndoEditRepeatMarks);
                // The edit goes back in whether or not the undo copy was made; changed is true
                // only when it was.
                ReplaceRepeatMarks(part, edited);
            }
        } else {
            // Numbers and deletions went into the list at once, so Cancel has to put the whole
            // copy back.
            ReplaceRepeatMarks(part, saved);
        }
        // Both copies may carry outdated working fields, saved having been taken before the first
        // linking.
        LinkRepeatMarks(part, false);
    }
    CloseModalDialog(&ctx);
    gDialog = MarksDialog{};
    return changed;
}
