/*
 * Starts the program, runs its event loop and handles the keys, clicks and window changes that
 * reach score windows. AppMain goes through the first stage and the start-up steps, then repeats
 * DoEventLoopStep, which empties the event queue into DoEvent before it does the periodic work:
 * save reminder, playback and mouse tracking. A window is treated as a Document only once
 * IsScoreWindow has found the score tag in its refCon. The click history, the in-front flag and
 * the current fret are globals shared by the handlers, and ResetApplicationState puts them back to
 * their starting values.
 */
#include "application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "autoload.h"
#include "bridial.h"
#include "briioelt.h"
#include "cursors.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "guitarchordfile.h"
#include "guitarchords.h"
#include "host/midi.h"
#include "menucommands.h"
#include "docfiles.h"
#include "palettes.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "score.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "transport.h"
#include "services.h"
#include "soundsettings.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Cursors.h"
#include "toolbox/files/Files.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/system/HandOver.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/windows/Windows.h"
#include "waveout.h"
#include "windowclick.h"

namespace {

constexpr int16_t kClickSlop = 5;  // a repeated click stays under this distance on both axes
constexpr int16_t kWatchCursor = 4;
constexpr int16_t kFontModeDevice = 2;
constexpr uint32_t kSuspendResumeKind = 1;
constexpr uint8_t kHelpKey = 0x10;
constexpr uint8_t kLeftArrow = 0x1C;
constexpr uint8_t kRightArrow = 0x1D;
constexpr int16_t kHiliteActive = 0;
constexpr int16_t kHiliteInactive = 255;
constexpr int16_t kCornerIconItem = 4;
constexpr uint16_t kWindows95 = 0x400;

uint32_t gLastClickTime = 0;
Point gLastClickPoint = {0, 0};
// False until a first click is recorded; without it, a click near the origin soon after tick 0
// would pass for a repeat of one that never happened.
bool gHadClick = false;
// Repeats after the first click: 0 for a single click, 1 for a double, 2 for a triple.
int16_t gClickCount = 0;
bool gInFront = true;
int16_t gCurrentFret = 0;

Document* DocumentOf(WindowPtr window) {
    return IsScoreWindow(window) ? reinterpret_cast<Document*>(window) : nullptr;
}

// DocumentOf casts the same pointer straight back, so dialog has to stay the first member of
// Document.
WindowPtr WindowOf(Document* doc) { return reinterpret_cast<WindowPtr>(&doc->dialog); }

// Widened before subtracting, so the extreme coordinates -32768 and 32767 give 65535 instead of
// overflowing 16 bits.
int32_t Distance(int16_t a, int16_t b) { return std::abs(static_cast<int32_t>(a) - b); }

void SetWatchCursor() {
    if (CursHandle watch = GetCursor(kWatchCursor)) SetCursor(*watch);
}

// The start-up model score in a new window; the program goes on without a window when it fails.
void OpenStartupModel() {
    Document* doc = NewScoreWindow();
    if (!doc) return;
    if (!NewDocumentFromModel(doc, kStartupModelName)) {
        // The window already exists when the model fails to load, so it is closed again rather
        // than left with no score in it.
        CloseScoreWindow(doc);
        return;
    }
    LayoutScoreWindow(doc);
    ActivateScoreWindow(FrontNonFloatingWindow(), WindowOf(doc));
    ShowHide(WindowOf(doc), true);
    UpdateMenus();
}

void DoMouseDown(const EventRecord& event, int16_t* out) {
    // Counted before the click is routed, so a click on a menu or title bar also enters the
    // history, and DoWindowClick receives a count that includes the present click.
    CountClick(event.where, event.when);
    WindowPtr window = nullptr;
    const int16_t part = FindWindow(event.where, &window);
    switch (part) {
        case inMenuBar:
            UpdateMenus();
            DoMenuCommand(MenuSelect(event.where));
            break;
        case inSysWindow:
            SystemClick(&event, window);
            break;
        case inContent:
            DoWindowClick(window, &event, out, gClickCount);
            break;
        case inDrag: {
            WindowPtr front = FrontNonFloatingWindow();
            // The window comes to the front before the modifier is looked at, so an option-click
            // on the title bar activates it too, then shows the information window instead of
            // dragging.
            if (front != window) ActivateScoreWindow(front, window);
            if (event.modifiers & optionKey) {
                if (Document* doc = DocumentOf(window)) ShowInfoWindow(doc);
            } else {
                DragScoreWindow(window);
            }
            break;
        }
        case inGrow:
            if (IsScoreWindow(window)) GrowScoreWindow(window);
            break;
        case inGoAway:
            if (TrackGoAway(window, event.where) && IsScoreWindow(window)) {
                CloseScoreWindow(DocumentOf(window));
                WindowPtr front = FrontNonFloatingWindow();
                // The closed window can no longer be passed as the previous one, so null is given
                // and no ghost note is looked for.
                if (IsScoreWindow(front)) ActivateScoreWindow(nullptr, front);
                UpdateMenus();
            }
            break;
        case inZoomIn:
        case inZoomOut:
            if (TrackBox(window, event.where, part) && IsScoreWindow(window)) ZoomScoreWindow(window, part);
            break;
        default:
            break;
    }
}

void DoOtherEvent(const EventRecord& event) {
    if (!IsDialogEvent(&event)) {
        // A window no dialog claims would otherwise ask for its update again at every pass.
        if (event.what == updateEvt && event.message) {
            WindowPtr window = reinterpret_cast<WindowPtr>(event.message);
            BeginUpdate(window);
            EndUpdate(window);
        }
        return;
    }
    // Score windows are dialogs as well: their scroll bars are highlighted here, and DialogSelect
    // then still gets the same event.
    if (event.what == activateEvt) DoActivateEvent(&event);
    DialogPtr dialog = nullptr;
    int16_t item = 0;
    DialogSelect(&event, &dialog, &item);
}

// The application opens nothing from the command line or a later copy; the request is reported
// on the standard error, so what was asked of it can be seen, and let go.
void DropOpenRequest(Handle request) {
    if (!request || !*request) return;
    const auto* r = reinterpret_cast<const OrvoOpenRequest*>(*request);
    const auto* file = r->fileRef && *r->fileRef ? reinterpret_cast<const OrvoFileReference*>(*r->fileRef) : nullptr;
    // A request without a file reference prints nothing but is still disposed of below. Without a
    // known folder, the path is made from the name alone.
    if (file) {
        const char* folder = OrvoVolumePath(file->vRefNum);
        const std::string path = OrvoPathForDesktop((std::string(folder ? folder : "") + file->name).c_str());
        std::fprintf(stderr, "brivane: %s request for %s\n", r->request == kOrvoPrintRequestCode ? "print" : "open",
                     path.c_str());
    }
    OrvoDisposeOpenRequest(request);
}

void DoEvent(const EventRecord& event, WindowPtr front, int16_t* out) {
    switch (event.what) {
        case keyDown:
            DoKeyDown(front, &event);
            break;
        case mouseDown:
            DoMouseDown(event, out);
            break;
        case osEvt:
            // The top byte of the message gives the kind and bit 0 tells resume from suspend:
            // 0x01000001 sets the flag, 0x01000000 clears it. Other system events leave it alone.
            if ((event.message >> 24) == kSuspendResumeKind) gInFront = (event.message & 1) != 0;
            break;
        default:
            // Unclaimed events, the open and print requests among them, are dropped.
            DoOtherEvent(event);
            if (event.what == kHighLevelEvent) DropOpenRequest(reinterpret_cast<Handle>(event.message));
            break;
    }
}

// The keys of the editor, for the front score window.
void DoScoreKey(Document* doc, uint8_t c) {
    // Clearing bit 0x20 turns 'd' (0x64) into 'D' (0x44), so the cases below need capitals only.
    // It applies to every code from 0x61 up, not just letters: '{' arrives as '['.
    if (c >= 0x61) c = static_cast<uint8_t>(c & ~0x20);
    switch (c) {
        case 8:
            DoDeleteKey();
            break;
        case 9: {
            // With no window to go behind, the score goes to the very back, so repeated tabs cycle
            // through the open windows. The highlighting is redone afterwards because another
            // window is now in front.
            SendBehind(WindowOf(doc), nullptr);
            UpdateFloatingWindows();
            HiliteFrontDocument(FrontNonFloatingWindow());
            UpdateMenus();
            break;
        }
        case ' ': TogglePlayback(doc); break;
        case '+':
        case '>':
        case '-':
        case '<': {
            const int32_t value = GetToolDuration();
            const int32_t next = (c == '+' || c == '>') ? value * 2 : value / 2;
            // Capped before narrowing: 20000 doubled is 40000, which would turn negative in 16
            // bits, so 32767 is passed instead. Halving drops the remainder, so 5 gives 2.
            SetDurationFromValue(static_cast<int16_t>(next > INT16_MAX ? INT16_MAX : next));
            EraseGhostNote(doc);
            break;
        }
        case ',':
            SetDotFlag(!GetDotFlag());
            break;
        case 'D':
            // A second press returns to the accidental given by the key, while a press with the
            // flat chosen goes directly to the sharp.
            SetAccidental(GetNoteAccidental() == kAccidentalSharp ? kAccidentalByKey : kAccidentalSharp);
            break;
        case 'B':
            SetAccidental(GetNoteAccidental() == kAccidentalFlat ? kAccidentalByKey : kAccidentalFlat);
            break;
        case 'N':
            SetAccidental(kAccidentalByKey);
            break;
        case kLeftArrow:
        case kRightArrow:
            // The ghost note is erased while the old fret is still set; DoMouseMoved then runs
            // with the new one. SetCurrentFret limits the result, so the left arrow at fret 0
            // stays there.
            EraseGhostNote(doc);
            SetCurrentFret(static_cast<int16_t>(gCurrentFret + (c == kRightArrow ? 1 : -1)));
            DoMouseMoved();
            break;
        default:
            // Digits set frets 0 to 9 directly; higher ones are reached with the right arrow.
            if (c >= '0' && c <= '9') {
                EraseGhostNote(doc);
                SetCurrentFret(c - '0');
                DoMouseMoved();
            }
            break;
    }
}

void PlaceTitle(Document* doc) {
    char title[kWindowTitleMax];
    BuildWindowTitle(doc, title, sizeof title);
    SetWTitle(WindowOf(doc), title);
}

}  // namespace

// --- The program ---

bool RunFirstStartUpStage() {
    // A language given in the environment spares the start-up's question (scripted runs).
    if (const char* language = std::getenv("BRIVANE_LANGUAGE")) {
        // The match is exact and in lower case; any other value leaves the language unchosen.
        if (std::strcmp(language, "fr") == 0) SetLanguage(0);
        if (std::strcmp(language, "en") == 0) SetLanguage(1);
    }
    // The heap is extended before anything is allocated, and the managers follow in order of
    // dependence: windows need QuickDraw, and dialogs need windows.
    MaxApplZone();
    InitGraf();
    InitWindows();
    InitMenus();
    InitDialogs(nullptr);
    SetWatchCursor();
    if (!OpenStartupResources()) return false;
    if (!CheckScreenDepth()) ExitToShell();
    OrvoSetFontMode(GetMusicFontNumber(), kFontModeDevice);
    // The MIDI ports are there to connect a synthesizer to before anything plays.
    host::PrepareMidiOutput();
    return true;
}

// AppStartUp does not return, so nothing placed after it here would run.
void AppMain() {
    // A required file is missing: the stage said so, or ends without a message by design.
    if (!RunFirstStartUpStage()) OrvoExit(1);
    AppStartUp();
}

// Eight bits or more pass without a question. Below that the user decides, and a refusal makes the
// first stage leave the program.
bool CheckScreenDepth() {
    if (OrvoGetScreenDepth(nullptr) >= 8) return true;
    return AlertYesNo(GetStrText(kLowDepthText), kLowDepthHelp);
}

void RunStartUpSteps() {
    SetWatchCursor();
    SetUpMenuBar(kMainMenuBar, kAppleMenu);
    LoadColorIcons();
    LoadCursors();
    LoadPreferences();
    // After the preferences: the names are re-spelled into the naming they choose.
    LoadGuitarChords();
    LoadSoundDevicePrefs();
    LoadDigitPrefs();
    InstallToolboxHooks();
    CreateFloatingWindows();
    // The model score is opened only when the autoload file gave nothing to work with. Both come
    // after the preferences, hooks and floating windows have been set up.
    if (!ReadAutoloadFile()) OpenStartupModel();
    GoToAppFolder();
    // Puts the arrow back in place of the watch cursor set at the top.
    InitCursor();
}

void AppStartUp() {
    RunStartUpSteps();
    // The step's result is ignored and the loop has no exit, so the program has to end inside one
    // of the calls it makes.
    for (;;) DoEventLoopStep(nullptr);
}

// The periodic work waits until the queue is empty. The out pointer is only handed down, through
// DoEvent and DoMouseDown, to DoWindowClick, and the main loop passes null.
bool DoEventLoopStep(int16_t* out) {
    WindowPtr front = FrontWindow();
    EventRecord event;
    while (GetNextEvent(everyEvent, &event)) DoEvent(event, front, out);
    CheckSaveReminder();
    PlaybackIdle();
    if (gInFront) DoMouseMoved();
    return true;
}

// --- Events ---

int16_t GetClickCount() { return gClickCount; }

int16_t CountClick(Point where, uint32_t when) {
    // Unsigned, so that a tick count that wrapped still compares by elapsed time.
    const bool soon = gHadClick && when - gLastClickTime < GetDblTime();
    // Measured from the previous click, not the first of the series, and strictly: with both
    // clicks in time, 4 pixels apart raises the count and 5 resets it. At INT16_MAX the count
    // starts again from 0 instead of overflowing.
    const bool near =
        Distance(where.h, gLastClickPoint.h) < kClickSlop && Distance(where.v, gLastClickPoint.v) < kClickSlop;
    if (soon && near && gClickCount < INT16_MAX) {
        gClickCount++;
    } else {
        gClickCount = 0;
    }
    gHadClick = true;
    gLastClickTime = when;
    gLastClickPoint = where;
    return gClickCount;
}

void DoKeyDown(WindowPtr window, const EventRecord* event) {
    if (!event) return;
    const uint8_t c = static_cast<uint8_t>(event->message & charCodeMask);
    if (event->modifiers & cmdKey) {
        // Menu items are brought up to date first, so the shortcut is judged against the present
        // state. A command key ends here and never reaches the score keys.
        UpdateMenus();
        DoMenuCommand(MenuKey(c));
        return;
    }
    if (c == kHelpKey) ShowHelpTopic(IsSystemWindow(window) ? kToolboxWindowHelp : kScoreWindowHelp);
    WindowPtr w = FrontNonFloatingWindow();
    Document* doc = DocumentOf(w);
    if (!doc) return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // The score keys may draw, so the score window is made the current port for them and the
    // caller's port is put back afterwards.
    SetPort(w);
    DoScoreKey(doc, c);
    SetPort(saved);
}

bool DoActivateEvent(const EventRecord* event) {
    if (event && IsScoreWindow(reinterpret_cast<WindowPtr>(event->message))) HiliteScoreWindowControls(event);
    return true;
}

void HiliteScoreWindowControls(const EventRecord* event) {
    if (!event) return;
    Document* doc = DocumentOf(reinterpret_cast<WindowPtr>(event->message));
    if (!doc) return;
    // One event kind serves both directions: activeFlag set means the window is becoming active.
    // The value 255 dims a scroll bar and makes it ignore clicks.
    const int16_t state = (event->modifiers & activeFlag) ? kHiliteActive : kHiliteInactive;
    if (doc->hScroll) HiliteControl(doc->hScroll, state);
    if (doc->vScroll) HiliteControl(doc->vScroll, state);
    RedrawItem(reinterpret_cast<DialogPtr>(WindowOf(doc)), kCornerIconItem);
}

bool IsInFront() { return gInFront; }

int16_t GetCurrentFret() { return gCurrentFret; }

// Keeps the fret between 0 and kMaxCurrentFret, so callers may pass one step beyond either end.
void SetCurrentFret(int16_t fret) { gCurrentFret = std::clamp<int16_t>(fret, 0, kMaxCurrentFret); }

// Kept within the MIDI range: an open string at 64 with fret 3 gives 67, while 126 with fret 3
// stays at 127.
int16_t PitchAtCurrentFret(int16_t openPitch) {
    return static_cast<int16_t>(std::clamp<int32_t>(int32_t{openPitch} + gCurrentFret, 0, 127));
}

// --- Windows ---

void ClipOutFrontWindows(WindowPtr window) {
    RgnHandle clip = NewRgn();
    if (!clip) return;
    GetClip(clip);
    // Goes from the front window back to the given one, cutting each visible window's full
    // outline, frame included, out of the current clip. A window absent from the list would have
    // all visible ones cut out.
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontWindow()); w && reinterpret_cast<WindowPtr>(w) != window;
         w = w->nextWindow) {
        if (w->visible && w->strucRgn) DiffRgn(clip, w->strucRgn, clip);
    }
    SetClip(clip);
    DisposeRgn(clip);
}

void DragScoreWindow(WindowPtr window) {
    if (!window) return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(&WMgrPort);
    RgnHandle savedClip = NewRgn();
    RgnHandle shape = NewRgn();
    // Both regions are obtained before any clip is changed, so a failure has only the other region
    // and the port to put back.
    if (!savedClip || !shape) {
        if (savedClip) DisposeRgn(savedClip);
        if (shape) DisposeRgn(shape);
        SetPort(saved);
        return;
    }
    GetClip(savedClip);
    // The clip is opened to the whole desktop first, because ClipOutFrontWindows only takes away
    // from what is already there.
    SetClip(GrayRgn);
    ClipOutFrontWindows(window);
    Point start;
    GetMouse(&start);
    CopyRgn(reinterpret_cast<WindowPeek>(window)->strucRgn, shape);
    const Rect limit = screenBits.bounds;
    Rect slop = screenBits.bounds;
    // The menu bar is left out of the area the drag may reach: with a bar 20 high, a screen top of
    // 0 becomes 20.
    slop.top = static_cast<int16_t>(slop.top + GetMBarHeight());
    const int32_t moved = OrvoDragWindowContents(window, shape, start, &limit, &slop, 0, nullptr);
    // SetClip acts on the current port, so the window manager's clip has to be restored before the
    // port changes.
    SetClip(savedClip);
    SetPort(window);
    ShowHide(window, true);
    if (moved != kOrvoDragOutside) {
        const Rect content = OrvoWindowContentRect(window);
        // The vertical offset is in the high half and the horizontal one in the low half, both
        // signed: 0x0005FFFD means 5 down and 3 left. A drag released outside skips both the move
        // and the selection.
        const int16_t dv = static_cast<int16_t>(static_cast<uint32_t>(moved) >> 16);
        const int16_t dh = static_cast<int16_t>(moved & 0xFFFF);
        // MoveWindow places the content's corner, so the offset is added to the content rectangle
        // and not to the frame. Passing false leaves the order of windows to SelectDocumentWindow.
        MoveWindow(window, static_cast<int16_t>(content.left + dh), static_cast<int16_t>(content.top + dv), false);
        ShowHide(window, true);
        SelectDocumentWindow(window);
    }
    DisposeRgn(shape);
    DisposeRgn(savedClip);
    SetPort(saved);
}

bool ActivateScoreWindow(WindowPtr previous, WindowPtr window) {
    // The window being left gives up its ghost note before the selection changes. Null or a window
    // of another kind is accepted as previous.
    if (IsScoreWindow(previous)) ForgetGhostNote(previous);
    SelectDocumentWindow(window);
    UpdateFloatingWindows();
    UpdateMenus();
    return true;
}

bool IsScoreWindow(WindowPtr window) {
    return window && reinterpret_cast<WindowPeek>(window)->refCon == kScoreWindowTag;
}

// --- The modified mark, the title and the reminder ---

void SetDocumentModified(Document* doc) {
    // Later edits return here, so firstChangeTicks keeps the time of the first unsaved change and
    // continued editing does not postpone the reminder.
    if (!doc || doc->modified) return;
    doc->modified = 1;
    doc->firstChangeTicks = TickCount();
    UpdateWindowTitle(doc);
}

void ClearDocumentModified(Document* doc) {
    if (!doc || !doc->modified) return;
    doc->modified = 0;
    doc->firstChangeTicks = 0;
    UpdateWindowTitle(doc);
}

void BuildWindowTitle(const Document* doc, char* buf, size_t capacity) {
    if (!buf || capacity == 0) return;
    buf[0] = 0;
    if (!doc) return;
    // Every piece is cut to what is left, so a long name never runs past the buffer.
    const size_t nameMax = sizeof doc->fileName;
    const char* name = doc->fileName;
    if (strnlen(name, nameMax) == 0) name = GetStrText(kUntitledText);
    size_t used = static_cast<size_t>(std::snprintf(buf, capacity, "%.*s", static_cast<int>(nameMax), name ? name : ""));
    // snprintf returns the length it wanted, so a value of capacity or more means the name was cut
    // and no room is left. Otherwise the mark goes in only if a terminator still fits after it. A
    // modified "Valse" showing the second of three parts becomes the name, the mark and " [2/3]".
    if (used >= capacity) return;
    if (doc->modified && used + 1 < capacity) {
        buf[used++] = kModifiedMark;
        buf[used] = 0;
    }
    if (doc->partCount > 1)
        std::snprintf(buf + used, capacity - used, " [%d/%d]", doc->currentIndex + 1, doc->partCount);
}

void UpdateWindowTitle(Document* doc) {
    // The name is kept in the program's character set already; the file layer converted it.
    if (doc && IsScoreWindow(WindowOf(doc))) PlaceTitle(doc);
}

void CheckSaveReminder() {
    if (!gPreferences.saveReminder) return;
    constexpr uint32_t kDefaultInterval = 54000;  // 15 minutes
    // In ticks of a sixtieth of a second: 54000 / 60 is 900 seconds. A preference of zero or less
    // takes this default.
    const uint32_t interval =
        gPreferences.reminderInterval > 0 ? static_cast<uint32_t>(gPreferences.reminderInterval) : kDefaultInterval;
    uint32_t now = TickCount();
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontNonFloatingWindow()); w; w = w->nextWindow) {
        Document* doc = DocumentOf(reinterpret_cast<WindowPtr>(w));
        if (!doc || doc->firstChangeTicks == 0 || now - doc->firstChangeTicks < interval) continue;
        char title[256];
        GetWTitle(reinterpret_cast<WindowPtr>(w), title);
        ParamText(title, "", "", "");
        AlertWithHelp(kSaveReminderAlert, kSaveReminderHelp);
        // The alert may have stayed open for long, so the clock is read again and the next
        // interval runs from its dismissal.
        now = TickCount();
        // 0 means unmodified, so a restart that lands on it takes the next tick.
        doc->firstChangeTicks = now ? now : 1;
        FlushUpdateEvents();
    }
}

// --- What the toolbox calls back ---

Boolean ConfirmQuit() { return DoQuit(); }

Boolean AllowScrapExport() { return true; }

Boolean AllowScrapImport() { return true; }

bool HandleAppMessage(WindowPtr, uint32_t message, uintptr_t, intptr_t lParam) {
    if (message != kWaveOutDoneMessage) return false;
    // A value that does not fit 32 bits is dropped rather than narrowed into another buffer's
    // number, yet the message still counts as handled.
    if (lParam >= 0 && lParam <= INT32_MAX) WaveOutBufferDone(static_cast<int32_t>(lParam));
    return true;
}

TMTaskPtr GetCurrentTMTask(TMTaskPtr* out) {
    TMTaskPtr task = OrvoCurrentTMTask();
    if (out) *out = task;
    return task;
}

void DragUpdateHook(WindowPtr window) {
    // Only dialogs have items; the application's windows all are.
    if (window && reinterpret_cast<WindowPeek>(window)->windowKind == dialogKind) UpdtDialog(window, window->visRgn);
}

// A fixed answer, 4.0, whatever system the program runs on.
uint16_t GetWindowsVersion() { return kWindows95; }

void InstallToolboxHooks() {
    // Starts from the hooks already set, so those not named here are kept.
    OrvoAppHooks app = OrvoGetAppHooks();
    app.allowScrapExport = AllowScrapExport;
    app.allowScrapImport = AllowScrapImport;
    app.confirmQuit = ConfirmQuit;
    OrvoSetAppHooks(app);
    OrvoWindowUpdateHook = DragUpdateHook;
    DragHook = PlaybackIdle;
    SetModalIdleHook(PlaybackIdle);
}

void ResetApplicationState() {
    gLastClickTime = 0;
    gLastClickPoint = Point{0, 0};
    // Makes the next click count as a first one, whatever its time and place.
    gHadClick = false;
    gClickCount = 0;
    gInFront = true;
    gCurrentFret = 0;
}
