// The karaoke window. The text and the follower walk the lyrics staff in the same steps, so the
// follower finds every syllable at the offset the text gave it.
#include "karaoke.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bricvt.h"
#include "bridial.h"
#include "britextEditor.h"
#include "drawhelpers.h"
#include "measures.h"
#include "playbackhooks.h"
#include "potard.h"
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace {

// Shows the lyrics of the front score in a modal window and marks each syllable as it is heard.
// BuildLyricsText walks the staff once and gathers its texts into one TextEdit record;
// FollowLyrics then walks it again behind the playback clock, and the walk's character offset says
// what to select in the record. ShowKaraokeWindow keeps the order: build the record, build the
// text index again, start the second walk, loop, then release both. gKaraoke holds the record, the
// walk and the line's history between calls.
constexpr int32_t kWalkStep = 8;
constexpr int32_t kMaxLyricsText = 20000;
constexpr size_t kHistoryLength = 255;
constexpr size_t kMaxFollowing = 255;
constexpr int16_t kMaxLineLead = 254;

enum : int16_t {
    kCloseItem = 1,
    kLineItem = 2,
    kTextItem = 3,
    kRestartItem = 4,
    kTempoItem = 5,
    kFullScreenItem = 6,
    kSizeItem = 7,
};

// Module state: one window at a time; the full-screen choice and the history outlive it.
struct KaraokeState {
    TEHandle record = nullptr;
    LyricsWalk walk{};
    bool fullScreen = false;
    std::string history;  // the characters shown before the current syllable, the latest first
};
KaraokeState gKaraoke;

// The stored length leaves one place for the ending byte: length 6 with "Hello" gives 5. An empty
// object or a null text gives 0.
int32_t LengthOf(const TextObject& h, const char* text) {
    return h.length > 0 && text ? static_cast<int32_t>(strnlen(text, h.length - 1u)) : 0;
}

// The unsigned cast keeps accented letters, negative where char is signed, from turning into
// spaces; returns and tabs do become spaces.
char Shown(char c) { return static_cast<uint8_t>(c) < 32 ? ' ' : c; }

void SetItemBox(DialogPtr dialog, int16_t item, const Rect& r) { SetItemRect(dialog, item, &r); }

Rect Inset(Rect r, int16_t by) {
    InsetRect(&r, by, by);
    return r;
}

}  // namespace

// Begins one step before tick 0, so the first StepLyricsWalk looks at 0 itself. The number -1
// stands for no text yet, and the texts are numbered first because the steps tell one from the
// next by number.
void StartLyricsWalk(LyricsWalk* walk, PorteeHandle staff) {
    *walk = LyricsWalk{staff ? (**staff).part : nullptr, staff, -kWalkStep, -1, 0};
    if (walk->part) NumberTextObjects(walk->part);
}

// Moves one step and returns true only when a different text is found there. The tick becomes
// elapsed time and then a score time, where GetTextAtTime looks. A gap sets the number below 0, so
// the same text met after it counts as new. The offset ends past the new text, so a caller needing
// its start must save the offset before the step: from 10, a text of 3 characters leaves 13.
bool StepLyricsWalk(LyricsWalk* walk, TextObject* header, const char** text) {
    walk->tick += kWalkStep;
    if (!walk->part) return false;
    const int32_t s = ElapsedToScoreTime(walk->part, static_cast<uint32_t>(PartTicksToTime(walk->part, walk->tick)));
    TextObject h;
    const char* t = "";
    const int16_t number = GetTextAtTime(walk->staff, s, walk->number, &h, &t);
    if (number == walk->number) return false;
    walk->number = number;
    if (number < 0) return false;
    if (header) *header = h;
    if (text) *text = t;
    walk->offset += LengthOf(h, t);
    return true;
}

int32_t AppendLyricsText(const char* text, int32_t length, TEHandle record) {
    if (!record || !text || length < 0) return -1;
    const int32_t at = (**record).teLength;
    if (at > kMaxLyricsText || at + length > kTEMaxLength) return -1;
    TESetSelect(at, at, record);
    TEInsert(text, length, record);
    return at;
}

// The caller owns the record. Its text is empty when the index cannot be built and stops short
// after an overflow; the follower allows for offsets beyond it. The index is freed by the end, so
// another walk has to build it again.
TEHandle BuildLyricsText(PorteeHandle staff) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part) return nullptr;
    gKaraoke.history.clear();
    ShowWatchCursor();
    SetDefaultTextStyle();
    // A destination this wide keeps the lines from wrapping; the empty view shows nothing until
    // LayoutKaraokeWindow sets the real one.
    const Rect dest{0, 0, 32000, 32000};
    const Rect view{0, 0, 0, 0};
    TEHandle record = TEStylNew(&dest, &view);
    if (!record) {
        ShowArrowCursor();
        return nullptr;
    }
    TEAutoView(false, record);
    const TETextStyle base = ToTEStyle(DefaultTextStyle());
    TESetStyle(doAll, &base, false, record);
    if (BuildTextIndex(staff)) {
        const int32_t end = GetPlayedEndTime(part);
        LyricsWalk walk;
        StartLyricsWalk(&walk, staff);
        TextObject h;
        const char* text = nullptr;
        // FollowLyrics uses this same bound and step; if either differed, its offsets would no
        // longer match the text.
        while (walk.tick + kWalkStep < end) {
            if (!StepLyricsWalk(&walk, &h, &text)) continue;
            const int32_t n = LengthOf(h, text);
            const int32_t at = AppendLyricsText(text, n, record);
            if (at < 0) {
                AlertStrMessage(kLyricsTooLongText);
                break;
            }
            const TETextStyle style = ToTEStyle(h.style);
            TESetSelect(at, at + n, record);
            TESetStyle(doAll, &style, false, record);
        }
    }
    TEActivate(record);
    TEAutoView(true, record);
    TESetSelect(0, 0, record);
    FreeTextIndex();
    ShowArrowCursor();
    return record;
}

namespace {

// The current line: the syllable centred in red over the line in blue, the characters already
// shown before it and the text to come after it, as far as the area reaches.
void DrawKaraokeLine(DialogPtr dialog, const char* syllable, int32_t length, const std::string& following) {
    Rect r{};
    GetItemRect(dialog, kLineItem, &r);
    RgnHandle saved = NewRgn();
    if (saved) GetClip(saved);
    ClipRect(&r);
    TextFont(21);
    TextSize(24);
    TextFace(kOrvoBold);
    std::string line;
    for (int32_t i = 0; i < length; i++) line += Shown(syllable[i]);
    const auto n = static_cast<int16_t>(std::min<size_t>(line.size(), kTEMaxLength));
    // The font has to be set before this measuring. x0 then centres the syllable: in an area from
    // 4 to 403, a width of 99 starts at 4 + (399 - 99) / 2 = 154.
    const int16_t w = TextWidth(line.data(), 0, n);
    const auto x0 = static_cast<int16_t>(r.left + (r.right - r.left - w) / 2);
    const auto y = static_cast<int16_t>(r.top + (r.bottom - r.top) / 2 + 12);
    int32_t x = x0 + w;
    for (size_t i = 0; i < following.size() && x < r.right; i++) {
        line += Shown(following[i]);
        x += CharWidth(static_cast<uint8_t>(line.back()));
    }
    // The history is read latest first and each character goes in at the front, moving xl left by
    // its width; k ends as the syllable's index in the line. The last one added may start outside
    // the area, where the clip cuts it.
    int32_t xl = x0;
    int16_t k = 0;
    for (size_t i = 0; i < gKaraoke.history.size() && xl >= r.left && k < kMaxLineLead; i++, k++) {
        const char c = Shown(gKaraoke.history[i]);
        line.insert(line.begin(), c);
        xl -= CharWidth(static_cast<uint8_t>(c));
    }
    EraseRectGrey(&r);
    ForeColor(blueColor);
    MoveTo(static_cast<int16_t>(xl), y);
    DrawText(line.data(), 0, static_cast<int16_t>(std::min<size_t>(line.size(), kTEMaxLength)));
    ForeColor(redColor);
    MoveTo(static_cast<int16_t>(x0 - 1), static_cast<int16_t>(y - 1));
    DrawText(line.data(), k, n);
    // Added after the drawing, or the syllable would appear before itself. Pushing to the front
    // reverses it: "la" is stored as "al".
    for (int32_t i = 0; i < length; i++) gKaraoke.history.insert(gKaraoke.history.begin(), syllable[i]);
    if (gKaraoke.history.size() > kHistoryLength) gKaraoke.history.resize(kHistoryLength);
    if (saved) {
        SetClip(saved);
        DisposeRgn(saved);
    }
    ForeColor(blackColor);
    TextFont(3);
    TextSize(12);
    TextFace(0);
}

void DrawLyricsArea(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
    if (!gKaraoke.record) return;
    SetPort(dialog);
    BackColor(whiteColor);
    Rect r{};
    GetItemRect(dialog, kTextItem, &r);
    FrameRect(&r);
    const Rect inner = Inset(r, 1);
    EraseRect(&inner);
    TEUpdate(&inner, gKaraoke.record);
}

// The syllable selected and kept in view, its start brought back when an earlier sideways scroll
// left it out on the left.
void ShowSyllable(int32_t start, int32_t end) {
    TEHandle te = gKaraoke.record;
    const int32_t length = (**te).teLength;
    if (start >= length) return;
    end = std::min(end, length);
    // Leading returns are skipped so that the selection begins on the syllable's own line and not
    // at the end of the one before.
    Handle chars = TEGetText(te);
    while (start < end && chars && (*chars)[start] == '\r') start++;
    BackColor(whiteColor);
    TESetSelect(start, end, te);
    const Point s = TEGetPoint(static_cast<int16_t>(start), te);
    const Point e = TEGetPoint(static_cast<int16_t>(end), te);
    TETextStyle style{};
    int16_t lineHeight = 0, ascent = 0;
    TEGetStyle(static_cast<int16_t>(std::max<int32_t>(end - 1, 0)), &style, &lineHeight, &ascent, te);
    const Rect view = (**te).viewRect;
    // Scroll distances, negative for up and left. With the view's bottom at 200, an end at 190 and
    // a line of 16, dv is 200 - 190 - 16 = -6.
    int16_t dh = 0, dv = 0;
    if (e.v + lineHeight >= view.bottom) dv = static_cast<int16_t>(view.bottom - e.v - lineHeight);
    if (s.v <= view.top) dv = DrawnTextSize(style.tsSize);
    if (e.h > view.right) dh = static_cast<int16_t>(view.right - e.h);
    // Tested with dh included, so for a syllable wider than the view the start wins over the end.
    if (s.h + dh < view.left) dh = static_cast<int16_t>(view.left - s.h);
    if (dh != 0 || dv != 0) TEScroll(dh, dv, te);
}

// Walks up to what is heard; a clock behind the walk (a restart, a loop) starts it again.
void FollowLyrics(DialogPtr dialog, int32_t clock) {
    LyricsWalk& walk = gKaraoke.walk;
    // A fresh walk, still before tick 0, needs no restart. Starting again also sets the offset
    // back to 0, the record's first character.
    if (walk.tick >= 0 && PartTicksToTime(walk.part, walk.tick) > clock) StartLyricsWalk(&walk, walk.staff);
    const int32_t end = GetPlayedEndTime(walk.part);
    TextObject h{};
    const char* text = nullptr;
    bool found = false;
    int32_t start = walk.offset;
    // Stops at the first new syllable, so each call shows one at most; when the clock has jumped
    // ahead, the next calls catch up one by one. start is taken before each step because a step
    // that finds a text moves the offset past it.
    while (!found && walk.tick + kWalkStep < end && PartTicksToTime(walk.part, walk.tick + kWalkStep) <= clock) {
        start = walk.offset;
        found = StepLyricsWalk(&walk, &h, &text);
    }
    if (!found) return;
    const int32_t n = LengthOf(h, text);
    TEHandle te = gKaraoke.record;
    std::string following;
    if (Handle chars = TEGetText(te)) {
        const int32_t from = std::min<int32_t>(start + n, (**te).teLength);
        const int32_t count = std::min<int32_t>((**te).teLength - from, kMaxFollowing);
        following.assign(*chars + from, static_cast<size_t>(count));
    }
    SetPort(dialog);
    DrawKaraokeLine(dialog, text, n, following);
    ShowSyllable(start, start + n);
}

// Places the items from the window's width and height, for the small centred window or the whole
// screen below the menu bar. On a screen 800 by 600 with a bar of 20, the small one goes to left
// 198 and top 20 + (580 - 300) / 2 = 160.
void LayoutKaraokeWindow(DialogPtr dialog, bool fullScreen) {
    const Rect screen = screenBits.bounds;
    const int16_t bar = GetMBarHeight();
    const auto sw = static_cast<int16_t>(screen.right - screen.left);
    const auto sh = static_cast<int16_t>(screen.bottom - screen.top - bar);
    int16_t w = 403, h = 300;
    int16_t left = static_cast<int16_t>((sw - w) / 2), top = static_cast<int16_t>(bar + (sh - h) / 2);
    if (fullScreen) {
        w = sw;
        h = sh;
        left = 0;
        top = bar;
    }
    MoveItem(dialog, kCloseItem, static_cast<int16_t>(w - 77), static_cast<int16_t>(h - 27));
    Rect line{};
    GetItemRect(dialog, kLineItem, &line);
    const int16_t lineBottom = line.bottom;
    SetItemBox(dialog, kLineItem,
               Rect{3, 4, static_cast<int16_t>(3 + line.bottom - line.top), static_cast<int16_t>(w)});
    const Rect text{static_cast<int16_t>(lineBottom + 8), 4, static_cast<int16_t>(h - 56), static_cast<int16_t>(w - 14)};
    SetItemBox(dialog, kTextItem, text);
    if (gKaraoke.record) {
        (**gKaraoke.record).viewRect = Inset(text, 2);
        TECalText(gKaraoke.record);
    }
    MoveItem(dialog, kRestartItem, 22, static_cast<int16_t>(h - 47));
    MoveItem(dialog, kTempoItem, 71, static_cast<int16_t>(h - 53));
    if (ControlHandle c = GetItemControl(dialog, kTempoItem)) MovePotard(c, 71, static_cast<int16_t>(h - 53));
    MoveItem(dialog, kSizeItem, 71, static_cast<int16_t>(h - 27));
    if (ControlHandle c = GetItemControl(dialog, kSizeItem)) MovePotard(c, 71, static_cast<int16_t>(h - 27));
    MoveItem(dialog, kFullScreenItem, static_cast<int16_t>(w - 126), static_cast<int16_t>(h - 51));
    MoveWindowOnScreen(dialog, left, top);
    SizeWindow(dialog, w, h, true);
    SetPort(dialog);
    const Rect all{0, 0, h, w};
    EraseRectGrey(&all);
    InvalRect(&all);
}

// Only the size changes, so each syllable keeps its font and face. The selection is put back
// because it marks the current syllable.
void SetWholeTextSize(int16_t size) {
    TEHandle te = gKaraoke.record;
    const int16_t start = (**te).selStart, end = (**te).selEnd;
    TESetSelect(0, kTEMaxLength, te);
    BackColor(whiteColor);
    TETextStyle style{};
    style.tsSize = size;
    TESetStyle(doSize, &style, true, te);
    TESetSelect(start, end, te);
}

// The part's tempo from the slider; the heard clock is waited for (while something plays) so the
// walk is compared with a clock at the new tempo.
void ChangeTempo(DialogPtr dialog, PartHandle part) {
    int16_t tempo = 0;
    if (!GetPotardValue(dialog, kTempoItem, &tempo) || tempo < 1) return;
    (**part).tempo = tempo;
    RefreshPlayback(part);
    const int32_t before = GetHeardClock();
    // At most 30 ticks, half a second, so a clock that stands still cannot hold the window.
    const int32_t until = TickCount() + 30;
    while (IsPlayingDocumentPart(part) && GetHeardClock() == before && TickCount() < until) CallModalIdleHook();
}

}  // namespace

// Runs the window until it is closed and returns true; false when there is no score, lyrics staff,
// dialog or text record. Playback of this document goes on, that of another one is stopped.
bool ShowKaraokeWindow() {
    Document* doc = GetFrontScoreDocument();
    if (!doc || !doc->currentPart) return false;
    if (!IsPlayingDocument(doc)) StopPlayback();
    PartHandle part = doc->currentPart;
    PorteeHandle staff = FindLyricsPortee(part);
    if (!staff) {
        AlertStrMessage(kNoLyricsStaffText);
        return false;
    }
    DialogContext ctx{};
    DialogPtr dialog = OpenModalDialog(kKaraokeDialog, true, true, &ctx);
    if (!dialog) return false;
    gKaraoke.record = BuildLyricsText(staff);
    if (!gKaraoke.record) {
        CloseModalDialog(&ctx);
        return false;
    }
    (**gKaraoke.record).inPort = dialog;
    SetUserItemProc(dialog, kTextItem, DrawLyricsArea);
    // Kept to put the part back at the end: the slider's tempo lasts only as long as the window.
    const int16_t tempo = (**part).tempo;
    InstallPotard(dialog, kTempoItem, tempo);
    InstallPotard(dialog, kSizeItem, 0);
    // BuildLyricsText has freed the index, and the follower's lookups need it until the window
    // closes.
    BuildTextIndex(staff);
    StartLyricsWalk(&gKaraoke.walk, staff);
    LayoutKaraokeWindow(dialog, gKaraoke.fullScreen);
    SetItemCheck(dialog, kFullScreenItem, gKaraoke.fullScreen ? 1 : 0);
    DrawDialog(dialog);
    TESetSelect(0, 0, gKaraoke.record);
    if (!IsPlayingDocument(doc)) StartDocumentPlayback(doc);
    int16_t item = 0;
    while (item != kCloseItem) {
        FollowLyrics(dialog, GetHeardClock());
        RunModalDialog(&ctx, &item);
        switch (item) {
            case kTempoItem: ChangeTempo(dialog, part); break;
            case kSizeItem: {
                int16_t k = 0;
                if (GetPotardValue(dialog, kSizeItem, &k) && k >= 0 && k < 9) SetWholeTextSize(kKaraokeSizes[k]);
                break;
            }
            case kRestartItem:
                StopPlayback();
                StartDocumentPlayback(doc);
                break;
            case kFullScreenItem:
                gKaraoke.fullScreen = !gKaraoke.fullScreen;
                SetItemCheck(dialog, kFullScreenItem, gKaraoke.fullScreen ? 1 : 0);
                LayoutKaraokeWindow(dialog, gKaraoke.fullScreen);
                break;
            case kHelpItem: ShowHelpTopic(kKaraokeHelpTopic); break;
            default: break;
        }
    }
    // Disposed of while its window still exists, and set to null so that a late redraw finds
    // nothing to draw.
    TEDispose(gKaraoke.record);
    gKaraoke.record = nullptr;
    ForeColor(blackColor);
    TextFont(3);
    TextSize(0);
    TextFace(0);
    CloseModalDialog(&ctx);
    if ((**part).tempo != tempo) {
        (**part).tempo = tempo;
        RefreshPlayback(part);
    }
    FreeTextIndex();
    return true;
}

// Null unless the window is open; the window disposes of the record, so callers must not keep it.
TEHandle KaraokeText() { return gKaraoke.record; }

// The part is only tested for texts; the window takes its own from the front document.
bool RunKaraokeFrontEnd(Document*, PartHandle part) { return part && PartHasTexts(part) && ShowKaraokeWindow(); }
