// The transport palette and the button bar. Both draw from the front score window's state, so a
// change shows by redrawing the items it touched; the bar redraws only the buttons whose look
// changed, as its update runs after every command.
#include "transport.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "bridial.h"
#include "drawhelpers.h"
#include "editops.h"
#include "floatwin.h"
#include "menucommands.h"
#include "metronomedialog.h"
#include "palettes.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "score.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "bridiagr.h"
#include "briliais.h"
#include "britext.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/RegionDraw.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/scrap/Scrap.h"

namespace {

// --- The transport ---

enum : int16_t {
    kStopIcon = 134,
    kPlayIcon = 135,
    kLoopOnIcon = 160,
    kLoopOffIcon = 161,
    kMetronomeOnIcon = 148,
    kMetronomeOffIcon = 149,
};
// The icon of each play mode (whole score, selection, every part).
constexpr int16_t kModeIcons[] = {141, 140, 150};
constexpr int16_t kReadoutFont = 3;
constexpr int16_t kReadoutSize = 9;

int16_t gReadoutMeasure = -1;  // the measure the read-out shows; -1 blank

// Null when the palette was not created or is closed, so callers can skip drawing without asking
// first.
DialogPtr OpenDialogOf(int16_t id) {
    FloatingWindow* f = FindFloatingWindow(id);
    return f && f->isOpen ? reinterpret_cast<DialogPtr>(&f->dialog) : nullptr;
}

// The palettes float above the score windows, so the frontmost window that does not float is the
// one that counts.
Document* FrontScore() { return ScoreDocumentOfWindow(FrontNonFloatingWindow()); }

PartHandle FrontPart() {
    Document* doc = FrontScore();
    return doc ? doc->currentPart : nullptr;
}

// part must not be null. Each icon is worked out from the current state when it is drawn, so
// whoever changes a switch only has to redraw the item. An unknown play mode shows the icon of
// mode 0.
int16_t TransportIcon(int16_t item, PartHandle part) {
    const Part& p = **part;
    switch (item) {
        case kTransportPlayItem: return GetPlayState() == kPlayStatePlaying ? kStopIcon : kPlayIcon;
        case kTransportModeItem: return kModeIcons[p.playMode < std::size(kModeIcons) ? p.playMode : 0];
        case kTransportLoopItem: return p.loop ? kLoopOnIcon : kLoopOffIcon;
        case kTransportMetronomeItem: return p.metronomeOn ? kMetronomeOnIcon : kMetronomeOffIcon;
        default: return 0;
    }
}

// Without a score window in front the icons give way to the window's grey.
void DrawTransportIcon(DialogPtr, int16_t item, const Rect* rect, OrvoDialogItem*) {
    PartHandle part = FrontPart();
    if (!part) {
        EraseRectGrey(rect);
        return;
    }
    DrawColorIcon(rect, TransportIcon(item, part));
    if (!FloatingWindowsActive()) DimRect(rect);
}

// "m/count" of the measure heard while a score plays, blank otherwise.
void DrawReadout(DialogPtr, int16_t, const Rect* rect, OrvoDialogItem*) {
    EraseRectWhite(rect);
    FrameRect(rect);
    PartHandle part = GetPlayingPart();
    // Both are checked, as the part can be gone before the idle call has reset the measure.
    if (gReadoutMeasure < 0 || !part) return;
    char text[32];
    // The measure counts from 0 inside and from 1 on screen: 11 in a part of 40 measures reads
    // "12/40".
    const int n = std::snprintf(text, sizeof text, "%d/%d", gReadoutMeasure + 1, (**part).usedMeasures);
    Rect inside = *rect;
    InsetRect(&inside, 2, (inside.bottom - inside.top - 12) / 2);
    TextFont(kReadoutFont);
    TextSize(kReadoutSize);
    ForeColor(blackColor);
    // snprintf returns the length it wanted, not what fitted, so a cut or failed text is drawn
    // with length 0.
    DrawTextInRect(text, static_cast<int16_t>(n > 0 && n < static_cast<int>(sizeof text) ? n : 0), &inside, 1);
    TextSize(0);
}

// For changes made outside an update: it draws at once, in the palette's own port, and gives the
// caller's port back. Nothing happens while the palette is closed.
void RedrawTransportItem(int16_t item) {
    if (DialogPtr dialog = OpenDialogOf(kFloatTransport)) {
        GrafPtr saved = thePort;
        SetPort(dialog);
        RedrawItem(dialog, item);
        SetPort(saved);
    }
}

// The switches the dialog draws itself follow the front part.
void ShowSwitches(DialogPtr dialog) {
    PartHandle part = FrontPart();
    SetItemCheck(dialog, kTransportPatternsItem, part && (**part).patternsOn ? 1 : 0);
    SetItemCheck(dialog, kTransportTracksItem, part && (**part).tracksOn ? 1 : 0);
}

void OpenTransport(FloatingWindow* f) {
    DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    // Relies on the play, mode, loop and metronome items having consecutive numbers.
    for (int16_t item = kTransportPlayItem; item <= kTransportMetronomeItem; item++)
        SetUserItemProc(dialog, item, DrawTransportIcon);
    SetUserItemProc(dialog, kTransportReadoutItem, DrawReadout);
    gReadoutMeasure = -1;
    ShowSwitches(dialog);
}

// Called with the window as the port, at times inside another window's update: the icons wait
// for this window's own update.
void UpdateTransport(FloatingWindow* f) {
    DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    ShowSwitches(dialog);
    for (int16_t item = kTransportPlayItem; item <= kTransportMetronomeItem; item++) {
        Rect r;
        if (GetItemRect(dialog, item, &r)) InvalRect(&r);
    }
}

// Runs again and again while the palette is open, so it draws only when the measure differs from
// the one shown. When playback stops, -1 differs from the last measure and blanks the read-out
// once.
void IdleTransport(FloatingWindow*) {
    const int16_t m = IsPlaybackRunning() && GetPlayingPart() ? GetAudibleMeasure() : -1;
    if (m == gReadoutMeasure) return;
    gReadoutMeasure = m;
    RedrawTransportItem(kTransportReadoutItem);
}

void ClickPlay() {
    Document* doc = FrontScore();
    if (!doc) return;
    // Asked before the state is touched: setting it to playing below could make this test true for
    // a playback that has not begun.
    if (IsPlaybackRunning()) {
        StopPlayback();
    } else {
        // The stop icon shows from the press; playback starts at the release.
        SetPlayState(kPlayStatePlaying);
        while (WaitMouseUp()) CallModalIdleHook();
        // On failure the stop also takes back the playing state set at the press, so the redraw
        // shows the play icon again.
        if (!StartPlayback(doc)) StopPlayback();
    }
    RedrawTransportItem(kTransportPlayItem);
}

void ClickTransport(FloatingWindow*, int16_t item, bool doubleClick) {
    Document* doc = FrontScore();
    PartHandle part = doc ? doc->currentPart : nullptr;
    // Without a front score the palette ignores clicks, as its icons are blank then.
    if (!part) return;
    Part& p = **part;
    switch (item) {
        case kTransportPlayItem: ClickPlay(); break;
        case kTransportModeItem:
            // The part count comes from the document, as the every-part mode is passed over when
            // there is only one part.
            p.playMode = static_cast<uint8_t>(NextPlayMode(p.playMode, doc->partCount));
            RedrawTransportItem(item);
            ApplyPlayMode(part);
            break;
        case kTransportLoopItem:
            p.loop = p.loop ? 0 : 1;
            RedrawTransportItem(item);
            ApplyLoopMode(part);
            break;
        case kTransportMetronomeItem:
            // The first click of a double click has flipped the switch: that is taken back, so the
            // dialog shows the settings as they were and Cancel leaves them so.
            p.metronomeOn = p.metronomeOn ? 0 : 1;
            if (doubleClick) DoMetronomeDialog(doc);
            RedrawTransportItem(item);
            // The score being played need not be the one in front, so the staves are rebuilt for
            // the playing document's part, whatever part the switch belongs to.
            if (GetPlayState() != kPlayStateStopped) {
                if (Document* playing = GetPlayingDocument()) RebuildMetronomeStaves(playing->currentPart);
            }
            break;
        case kTransportPatternsItem:
        case kTransportTracksItem: {
            // Both switches go the same way: flip the byte, show it, then restart from here.
            uint8_t& flag = item == kTransportPatternsItem ? p.patternsOn : p.tracksOn;
            flag = flag ? 0 : 1;
            if (DialogPtr dialog = OpenDialogOf(kFloatTransport)) ShowSwitches(dialog);
            RestartPlaybackHere(part);
            break;
        }
        default: break;
    }
}

void HelpTransport(FloatingWindow*, int16_t item) {
    // The rhythm patterns' text follows the tracks' one in the list.
    constexpr int16_t kTexts[] = {38, 39, 40, 41, 43, 42, 44};
    // Ties the table's length to the item range, so the subtraction below cannot run past its end
    // when an item is added.
    static_assert(std::size(kTexts) == kTransportReadoutItem - kTransportPlayItem + 1);
    if (item >= kTransportPlayItem && item <= kTransportReadoutItem) ShowHelpLine(kTexts[item - kTransportPlayItem]);
}

// Observer for changes of play state made anywhere, such as a start from elsewhere than this
// palette. The state passed in is not needed, as the icon asks for it when drawn.
void ShowPlayState(int16_t) { RedrawTransportItem(kTransportPlayItem); }

// --- The button bar ---

enum : int16_t {
    kFillRestOnIcon = 237,
    kFillRestOffIcon = 238,
};

// One button: the menu command it stands for, its icon and what it needs before it can be used.
// enabled and lastIcon are not part of the definition but the state last worked out and last
// drawn; RefreshButtons compares against them to find the buttons to redraw.
struct BarButton {
    int16_t menu;
    int16_t item;
    int16_t icon;
    uint8_t needsScore;
    uint8_t needsSelection;
    uint8_t needsScrap;
    uint8_t enabled;
    int16_t lastIcon;
};

// In the order of the bar's items, as ButtonOf indexes by item number. {kMenuEdit, 5, 225, 1, 0,
// 1, 0, 0} is item 5 of the Edit menu with icon 225, usable with a score and something in the
// scrap, selection or not. The last two columns start at 0 and change only in the working copy.
constexpr BarButton kButtons[] = {
    {kMenuFile, 1, 217, 0, 0, 0, 0, 0},     {kMenuFile, 2, 218, 0, 0, 0, 0, 0},
    {kMenuFile, 3, 219, 1, 0, 0, 0, 0},     {kMenuFile, 4, 220, 1, 0, 0, 0, 0},
    {kMenuFile, 13, 221, 1, 0, 0, 0, 0},    {kMenuEdit, 1, 222, 1, 0, 0, 0, 0},
    {kMenuEdit, 3, 223, 1, 1, 0, 0, 0},     {kMenuEdit, 4, 224, 1, 1, 0, 0, 0},
    {kMenuEdit, 5, 225, 1, 0, 1, 0, 0},     {kMenuEdit, 6, 226, 1, 0, 1, 0, 0},
    {kMenuEdit, 7, 227, 1, 1, 0, 0, 0},     {kMenuEdit, 8, 228, 1, 1, 0, 0, 0},
    {kMenuEdit, 12, 229, 1, 1, 0, 0, 0},    {kMenuEdit, 13, 230, 1, 1, 0, 0, 0},
    {kMenuEdit, 15, 231, 1, 1, 0, 0, 0},    {kMenuEdit, 16, 232, 1, 1, 0, 0, 0},
    {kMenuEdit, 23, 233, 1, 1, 0, 0, 0},    {kMenuEdit, 24, 234, 1, 1, 0, 0, 0},
    {kMenuEdit, 25, 235, 1, 1, 0, 0, 0},    {kMenuStaff, 1, 236, 1, 0, 0, 0, 0},
    {kMenuDisplay, 1, kFillRestOnIcon, 0, 0, 0, 0, 0},
};
static_assert(std::size(kButtons) == kBarLastItem - kBarFirstItem + 1);

BarButton gButtons[std::size(kButtons)];
// The score the buttons refer to. Null while there is none in front, while it is still loading or
// after the bar has closed.
Document* gBarDocument = nullptr;
int32_t gBarDraws = 0;

// Null for an item outside the bar; the loops that run from kBarFirstItem to kBarLastItem use the
// result without a test.
BarButton* ButtonOf(int16_t item) {
    return item >= kBarFirstItem && item <= kBarLastItem ? &gButtons[item - kBarFirstItem] : nullptr;
}

// Only the fill-rest button has two looks, chosen by the preference; the others keep the icon of
// the table.
int16_t IconToShow(const BarButton& b) {
    return b.icon == kFillRestOnIcon && !gPreferences.fillRestMode ? int16_t{kFillRestOffIcon} : b.icon;
}

bool ScrapHolds(ResType type) {
    int32_t offset = 0;
    // With a null handle GetScrap copies nothing and returns the size of the data, or a negative
    // error when the type is absent; an empty entry counts as absent too.
    return GetScrap(nullptr, type, &offset) > 0;
}

bool BarHasSelection() {
    PartHandle part = gBarDocument ? gBarDocument->currentPart : nullptr;
    return part && (SelectionHasNotes(part) || AnyDiagrammeSelected(part) || AnyTextSelected(part) ||
                    AnyLiaisonSelected(part));
}

void DrawButton(DialogPtr, int16_t item, const Rect* rect, OrvoDialogItem*) {
    BarButton* b = ButtonOf(item);
    if (!b) return;
    // Recorded here and not in RefreshButtons, so a button counts as up to date only once it has
    // been drawn.
    b->lastIcon = IconToShow(*b);
    DrawColorIcon(rect, b->lastIcon);
    ++gBarDraws;
    if (!b->enabled || !FloatingWindowsActive()) {
        Rect r = *rect;
        InsetRect(&r, 1, 1);
        DimRect(&r);
    }
}

void RefreshButtons(FloatingWindow* f) {
    DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    // The scrap and the selection are looked up once, before the loop, since the answers are the
    // same for all buttons.
    const bool scrap = ScrapHolds(kNoteScrapType) || ScrapHolds(FourCC("TXTS")) || ScrapHolds(FourCC("DIAG")) ||
                       ScrapHolds(FourCC("LIAI"));
    const bool selection = BarHasSelection();
    const bool score = gBarDocument != nullptr;
    for (int16_t item = kBarFirstItem; item <= kBarLastItem; item++) {
        BarButton& b = *ButtonOf(item);
        // A need blocks the button only when it is both asked for and unmet; with the three flags
        // at 0 the button is enabled even without a score.
        const uint8_t enabled = !(b.needsScore && !score) && !(b.needsSelection && !selection) &&
                                !(b.needsScrap && !scrap);
        if (enabled == b.enabled && IconToShow(b) == b.lastIcon) continue;
        b.enabled = enabled;
        // As the transport's icons, the button waits for the window's own update.
        Rect r;
        if (GetItemRect(dialog, item, &r)) InvalRect(&r);
    }
}

void OpenButtonBar(FloatingWindow* f) {
    DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    for (int16_t item = kBarFirstItem; item <= kBarLastItem; item++) {
        SetUserItemProc(dialog, item, DrawButton);
        // No button has icon 0, so the refresh below finds each one changed and has it drawn.
        ButtonOf(item)->lastIcon = 0;
    }
    GrafPtr saved = thePort;
    // InvalRect works on the current port, so the bar has to be the port while the buttons are
    // refreshed.
    SetPort(dialog);
    RefreshButtons(f);
    SetPort(saved);
}

void UpdateButtonBar(FloatingWindow* f) {
    Document* doc = FrontScore();
    // A score still loading counts as no score, which keeps the commands that need one disabled
    // until it is complete.
    gBarDocument = doc && !doc->loading ? doc : nullptr;
    RefreshButtons(f);
}

// Nothing updates the pointer while the bar is closed, so it must not outlive the score it points
// to.
void CloseButtonBar(FloatingWindow*) { gBarDocument = nullptr; }

// The pressed look: the icon 2 pixels down and right under a 3-pixel black band along the top
// and the left.
void DrawPressedButton(const Rect& r, int16_t icon) {
    Rect inner = r;
    inner.top = static_cast<int16_t>(inner.top + 3);
    inner.left = static_cast<int16_t>(inner.left + 3);
    // The clip keeps the shifted icon off the band. For a button at left 100 the icon starts at
    // 102 but shows only from 103, and it is cut at the button's right and bottom edges.
    RgnHandle clip = ClipToRect(&inner);
    Rect shifted = r;
    OffsetRect(&shifted, 2, 2);
    DrawColorIcon(&shifted, icon);
    RestoreClip(clip);
    RgnHandle band = NewRgn(), in = NewRgn();
    if (band && in) {
        RectRgn(band, &r);
        RectRgn(in, &inner);
        // The button less its inner part leaves the L-shaped band. EraseRgn fills with the
        // background colour, hence the switch to black and back to white. Without memory for the
        // regions only the band is missing.
        DiffRgn(band, in, band);
        BackColor(blackColor);
        EraseRgn(band);
        BackColor(whiteColor);
    }
    if (band) DisposeRgn(band);
    if (in) DisposeRgn(in);
}

void ClickButtonBar(FloatingWindow* f, int16_t item, bool) {
    BarButton* b = ButtonOf(item);
    if (!b || !b->enabled) return;
    DialogPtr dialog = reinterpret_cast<DialogPtr>(&f->dialog);
    Rect r;
    if (!GetItemRect(dialog, item, &r)) return;
    GrafPtr saved = thePort;
    SetPort(dialog);
    DrawPressedButton(r, IconToShow(*b));
    SetPort(saved);
    // Packed as the menu calls return it, the menu in the high word and the item in the low one:
    // menu 2, item 5 gives 2 * 65536 + 5 = 131077. The button stays pressed while the command
    // runs.
    DoMenuCommand((static_cast<int32_t>(b->menu) << 16) | static_cast<uint16_t>(b->item));
    // The command may have closed the bar itself, which leaves nothing to redraw.
    if (!f->isOpen) return;
    // Fetched afresh, as the command may have changed the port or closed the window it belonged
    // to.
    GetPort(&saved);
    SetPort(dialog);
    RedrawItem(dialog, item);
    SetPort(saved);
}

void HelpButtonBar(FloatingWindow*, int16_t item) {
    if (ButtonOf(item)) ShowHelpLine(static_cast<int16_t>(item + kHelpBarOffset));
}

}  // namespace

void CreateTransportPalette() {
    gReadoutMeasure = -1;
    // Lets the play icon follow the play state when something other than a click on the palette
    // changes it.
    SetPlayStateObserver(ShowPlayState);
    NewFloatingWindow(kFloatTransport, true, OpenTransport, IdleTransport, nullptr, UpdateTransport, ClickTransport,
                      HelpTransport);
}

void CreateButtonBar() {
    // A fresh copy of the table, which drops the enabled and icon state of an earlier bar.
    std::memcpy(gButtons, kButtons, sizeof gButtons);
    gBarDocument = nullptr;
    NewFloatingWindow(kFloatButtonBar, true, OpenButtonBar, nullptr, CloseButtonBar, UpdateButtonBar, ClickButtonBar,
                      HelpButtonBar);
}

// The state can still say playing after the music has run out; that counts as not running, so the
// next press starts again instead of stopping.
bool IsPlaybackRunning() { return GetPlayState() == kPlayStatePlaying && !IsPlaybackEnded(); }

// True when playback was stopped or has started, false when it could not start; the stop then
// clears whatever the attempt left behind.
bool TogglePlayback(Document* doc) {
    if (IsPlaybackRunning()) {
        StopPlayback();
        return true;
    }
    if (StartPlayback(doc)) return true;
    StopPlayback();
    return false;
}

bool IsMouseInPlayButton() {
    DialogPtr dialog = OpenDialogOf(kFloatTransport);
    Rect r;
    if (!dialog || !GetItemRect(dialog, kTransportPlayItem, &r)) return false;
    // GetMouseLocal gives the position in the current port, so the palette is made the port until
    // the function returns.
    PortScope scope(dialog);
    Point p;
    GetMouseLocal(&p);
    return PtInRect(p, &r);
}

int16_t NextPlayMode(int16_t mode, int16_t partCount) {
    const int16_t next = static_cast<int16_t>(mode + 1);
    // Past mode 2 the round starts over with the whole score. With fewer than 2 parts the
    // every-part mode is passed over as well.
    if (next >= 3 || (next == kPlayModeAllParts && partCount < 2)) return kPlayModeScore;
    return next;
}

Document* GetButtonBarDocument() { return gBarDocument; }

bool IsBarButtonEnabled(int16_t item) {
    const BarButton* b = ButtonOf(item);
    return b && b->enabled;
}

// The icon last drawn, not the one due: 0 until the first drawing and for an item outside the bar.
int16_t GetBarButtonIcon(int16_t item) {
    const BarButton* b = ButtonOf(item);
    return b ? b->lastIcon : 0;
}

// The count only goes up and is not reset with the bar, so compare two readings to learn how many
// buttons were drawn in between. The pressed look is not counted.
int32_t CountBarButtonDraws() { return gBarDraws; }
