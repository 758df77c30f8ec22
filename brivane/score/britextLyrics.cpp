// Lyrics: a text staff's objects as one text, measure by measure along the play order, and that
// text laid out again as one object per syllable.
#include <algorithm>
#include <cstring>
#include <map>

#include "bridial.h"
#include "britext.h"
#include "britextEditor.h"
#include "measures.h"
#include "score.h"
#include "scoda.h"
#include "services.h"
#include "undo.h"

namespace {

// Turns a staff's text objects into one editable string and back. BuildLyricsEditText writes one
// group per play position, with '/' between groups and '*' between the slots of a measure, and
// notes where each syllable's style applies. EditLyrics loads that into a record, runs the dialog
// and passes the result to LayOutLyrics, which cuts it at the same separators into timed pieces. A
// group's index is its play position, so both directions count empty groups too, and both must
// compute slot starts with the same integer formula.
constexpr size_t kMaxGroup = 254;
constexpr int32_t kMaxSlots = 15;

// Play positions: the unrolled order with marks; without, every measure in turn.
int32_t CountPlayPositions(PartHandle part) { return (**part).repeatCount > 0 ? (**part).playOrderCount : int32_t{kMaxMeasures}; }

// Where the text of the staff stops: past the last measure that holds a text.
int32_t LastTextMeasure(PorteeHandle staff) {
    // Staying at -1 for a staff without texts makes the caller's + 1 come out as zero positions.
    int32_t last = -1;
    for (int16_t n = 0; n < (**staff).textCount; n++) {
        TextObject h;
        if (GetTextObject(staff, n, &h)) last = std::max(last, TimeToMeasure((**staff).part, h.start));
    }
    return last;
}

// A size of 0 counts as 12, so such lines still get a height.
int16_t LineHeight(const TextStyle& style) { return style.size == 0 ? 12 : style.size; }

// The slot count that puts every syllable of a measure at the start of a slot, as the layout
// computes slot starts (L x j / n); 0 when none up to 15 does.
int32_t ChooseSlots(int32_t length, const std::vector<int32_t>& offsets) {
    // Starts at one slot per syllable, the fewest that could hold them. With length 480 and
    // offsets 0 and 360, counts 2 and 3 have no slot starting at 360, but 4 gives 0, 120, 240, 360
    // and is returned.
    for (int32_t n = std::max<int32_t>(1, static_cast<int32_t>(offsets.size())); n <= kMaxSlots; n++) {
        int32_t last = -1;
        bool fits = true;
        for (int32_t d : offsets) {
            int32_t j = 0;
            while (j < n && int64_t{length} * j / n < d) j++;
            // Rejects an offset between slot starts and a second syllable in a slot already taken.
            // The test against last needs ascending offsets, and equal offsets fail for every
            // count.
            if (j >= n || int64_t{length} * j / n != d || j <= last) {
                fits = false;
                break;
            }
            last = j;
        }
        if (fits) return n;
    }
    return 0;
}

// One text object reduced to what the edit text needs; start is an absolute time, not an offset in
// the measure.
struct Syllable {
    int32_t start;
    TextStyle style;
    std::string text;
};

}  // namespace

// When a group with text has no play position, returns false with that group's index; pieces then
// still holds the earlier groups, so the result must not be stored. A missing part or text also
// returns false, but leaves group at -1.
bool LayOutLyrics(PartHandle part, const char* text, size_t length, LyricStyleAt styleAt, void* context,
                  std::vector<LyricPiece>* pieces, int32_t* group) {
    pieces->clear();
    if (group) *group = -1;
    if (!part || !text) return false;
    const int32_t positions = CountPlayPositions(part);
    size_t at = 0;
    for (int32_t k = 0; at <= length; k++) {
        size_t end = at;
        while (end < length && text[end] != '/') end++;
        const size_t first = at;
        // Only the first 254 characters of a group are laid out, yet at moves past all of it, so
        // later groups keep their positions.
        const size_t stop = std::min(end, first + kMaxGroup);
        at = end + 1;
        bool empty = true;
        // A group of only '*' and control characters is skipped before the position check, so
        // surplus '/' at the end is no error.
        for (size_t i = first; i < stop && empty; i++) empty = text[i] == '*' || static_cast<uint8_t>(text[i]) < 32;
        if (empty) continue;
        const int16_t m = k < positions ? GetPlayedMeasure(part, k) : -1;
        if (m < 0) {
            if (group) *group = k;
            return false;
        }
        const int32_t s = MeasureToTime(part, m);
        const int32_t measureLength = std::max<int32_t>(GetMeasureLength(part, m), 1);
        int32_t line = 0;
        // Each earlier piece that covers the measure's start moves this group a line down, which
        // stacks the texts of a measure played twice.
        for (const LyricPiece& p : *pieces)
            if (p.start <= s && s <= p.end) line++;
        const int32_t h = LineHeight(styleAt(context, static_cast<int32_t>(first)));
        // Empty slots count as well: "la**di" in a measure of length 480 has 3 slots, so "la" runs
        // from 0 to 319 and "di" from 320 to 479.
        const int32_t count = 1 + static_cast<int32_t>(std::count(text + first, text + stop, '*'));
        int32_t j = 0;
        LyricPiece* previous = nullptr;
        for (size_t i = first; i <= stop; j++) {
            size_t e = i;
            while (e < stop && text[e] != '*') e++;
            std::string piece;
            for (size_t c = i; c < e; c++)
                if (static_cast<uint8_t>(text[c]) >= 32) piece += text[c];
            if (!piece.empty()) {
                LyricPiece p;
                p.start = s + static_cast<int32_t>(int64_t{measureLength} * j / count);
                p.end = s + measureLength - 1;
                p.top = line * (h + 4) + 2;
                p.bottom = p.top + h + 2;
                p.style = styleAt(context, static_cast<int32_t>(i));
                p.text = std::move(piece);
                // Must come before push_back, which may move the vector's elements and leave
                // previous dangling; it is taken afresh afterwards.
                if (previous) previous->end = p.start - 1;
                pieces->push_back(std::move(p));
                previous = &pieces->back();
            }
            i = e + 1;
        }
    }
    return true;
}

std::string BuildLyricsEditText(PorteeHandle staff, std::vector<LyricRun>* runs) {
    if (runs) runs->clear();
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part) return {};
    // The syllables of each measure by line (their top), highest first.
    std::map<int32_t, std::map<int32_t, std::vector<Syllable>>> measures;
    for (int16_t n = 0; n < (**staff).textCount; n++) {
        TextObject h;
        const char* text = GetTextObject(staff, n, &h);
        if (!text) continue;
        const int32_t m = TimeToMeasure(part, h.start);
        measures[m][h.top].push_back({h.start, h.style, std::string(text, strnlen(text, h.length))});
    }
    std::string out, pending;
    // How often each measure has been reached so far; the first pass takes the topmost line, the
    // second the next one down.
    std::map<int32_t, int32_t> passes;
    const int32_t positions = (**part).repeatCount > 0 ? CountPlayPositions(part) : LastTextMeasure(staff) + 1;
    for (int32_t k = 0; k < positions; k++) {
        const int16_t m = GetPlayedMeasure(part, k);
        if (m < 0) break;
        // Separators wait here until a later group has text, so the string never ends in a row of
        // '/'.
        if (k > 0) pending += '/';
        auto found = measures.find(m);
        const int32_t pass = passes[m]++;
        if (found == measures.end() || pass >= static_cast<int32_t>(found->second.size())) continue;
        auto line = found->second.begin();
        std::advance(line, pass);
        std::vector<Syllable> syllables = line->second;
        std::stable_sort(syllables.begin(), syllables.end(),
                         [](const Syllable& a, const Syllable& b) { return a.start < b.start; });
        const int32_t s = MeasureToTime(part, m);
        const int32_t length = std::max<int32_t>(GetMeasureLength(part, m), 1);
        std::vector<int32_t> offsets;
        for (const Syllable& y : syllables) offsets.push_back(y.start - s);
        const int32_t slots = ChooseSlots(length, offsets);
        out += pending;
        pending.clear();
        size_t next = 0;
        // When no slot count fits, the syllables are simply joined in time order, and laying them
        // out again spaces them evenly.
        const int32_t shown = slots > 0 ? slots : static_cast<int32_t>(syllables.size());
        for (int32_t j = 0; j < shown; j++) {
            if (j > 0) out += '*';
            const bool here = next < syllables.size() &&
                              (slots == 0 || int64_t{length} * j / slots == offsets[next]);
            if (!here) continue;
            // Recorded before the text is appended, while the size of out is still the syllable's
            // offset.
            if (runs)
                runs->push_back({static_cast<int32_t>(out.size()), static_cast<int32_t>(syllables[next].text.size()),
                                 syllables[next].style});
            out += syllables[next++].text;
        }
    }
    return out;
}

// The multi-line flag shares the face byte and is masked out, as it is not a drawing style.
TETextStyle ToTEStyle(const TextStyle& s) {
    return TETextStyle{s.font, static_cast<uint8_t>(s.face & ~kTextMultiLine), DrawnTextSize(s.size),
                       RGBColor{s.red, s.green, s.blue}};
}

namespace {

TextStyle RecordStyleAt(void* context, int32_t offset) { return StyleOfRecord(static_cast<TEHandle>(context), offset); }

}  // namespace

void EditLyrics(PorteeHandle staff) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part || !LinkRepeatMarks(part, false)) return;
    std::vector<LyricRun> runs;
    const std::string text = BuildLyricsEditText(staff, &runs);
    TEHandle record = NewCallerRecord();
    if (!record) return;
    TETextStyle base = ToTEStyle(DefaultTextStyle());
    TESetText(text.data(), static_cast<int32_t>(std::min<size_t>(text.size(), kTEMaxLength)), record);
    TESetSelect(0, kTEMaxLength, record);
    // The default style covers the whole text first, separators included; the runs then override
    // it syllable by syllable.
    TESetStyle(doAll, &base, false, record);
    for (const LyricRun& r : runs) {
        const TETextStyle style = ToTEStyle(r.style);
        TESetSelect(r.offset, r.offset + r.length, record);
        TESetStyle(doAll, &style, false, record);
    }
    TESetSelect(0, 0, record);
    // The staff changes only once the whole text has been laid out: a text with more groups than
    // the play order has positions leaves it as it was and reopens the editor.
    while (DoStyledTextDialog(record, part)) {
        // The characters are copied out of the record, which stays filled: RecordStyleAt looks up
        // styles in it by the same offsets during layout.
        Handle chars = TEGetText(record);
        const int32_t length = (**record).teLength;
        std::string edited(chars && *chars ? *chars : "", chars && *chars ? static_cast<size_t>(length) : 0);
        std::vector<LyricPiece> pieces;
        int32_t group = -1;
        // On failure the loop reopens the dialog on the same record, so the user's edits are kept.
        if (!LayOutLyrics(part, edited.data(), edited.size(), RecordStyleAt, record, &pieces, &group)) {
            AlertStrMessage(kTooManyLyricGroupsText);
            continue;
        }
        // The undo copy has to be taken before the old objects are disposed of.
        if (Document* doc = (**part).document) PreservePortee(doc, staff, kUndoLyrics);
        DisposeTextObjects(staff);
        for (const LyricPiece& p : pieces) {
            TextObject h{};
            h.start = p.start;
            h.end = p.end;
            h.top = p.top;
            h.bottom = p.bottom;
            h.style = p.style;
            StoreTextObject(staff, -1, h, p.text.c_str());
        }
        break;
    }
    DisposeCallerRecord(record);
}
