// The floating windows: ten dialogs kept in a run at the front of the window list, the front score
// window behind them keeping its highlight and its activate events, and FFConfig.cfg.
#include "floatwin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "bridial.h"
#include "briioelt.h"
#include "drawhelpers.h"
#include "preferences.h"
#include "mixer.h"
#include "palettes.h"
#include "transport.h"
#include "services.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/quickdraw/Shapes.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/system/SysError.h"

namespace {

// The ids between these two run without a gap: CreateFloatingWindows uses id - kFirstId as its
// index into the table of creators.
constexpr int16_t kFirstId = kFloatModes;
constexpr int16_t kLastId = kFloatButtonBar;
constexpr int16_t kStripThickness = 10;
constexpr int16_t kCloseBoxSize = 6;
// A release counts this far outside the box, so the 6-pixel close box accepts a release over 12 by
// 12 pixels.
constexpr int16_t kCloseBoxSlop = 3;
constexpr int16_t kMenuBarHeight = 20;
constexpr int16_t kSmallestFree = 128;
constexpr int16_t kFallbackInset = 20;
constexpr int32_t kModalDialogTag = 0x4449414C;  // 'DIAL'
constexpr int16_t kTitleFont = 3;
constexpr int16_t kTitleSize = 9;

// New records go in at the head, so a walk meets the latest created first. A record outlives the
// closing of its window, keeping its place and turn, until FreeRecords.
FloatingWindow* gList = nullptr;
// While false, clicks on items 2 and up are dropped and the title strips are drawn dimmed; the
// strip itself still answers clicks.
bool gActive = false;
void (*gShowHelpLine)(int16_t entry) = nullptr;

// The dialog record lies inside the FloatingWindow, so its address serves as the window pointer
// even while the window is closed.
WindowPtr WindowOf(FloatingWindow* f) { return reinterpret_cast<WindowPtr>(&f->dialog); }
WindowPeek PeekOf(WindowPtr w) { return reinterpret_cast<WindowPeek>(w); }

Rect StructureBox(WindowPtr window) {
    WindowPeek w = PeekOf(window);
    return w && w->strucRgn ? (*w->strucRgn)->rgnBBox : Rect{0, 0, 0, 0};
}

Rect ScreenBounds() { return screenBits.bounds; }

int16_t Width(const Rect& r) { return static_cast<int16_t>(r.right - r.left); }
int16_t Height(const Rect& r) { return static_cast<int16_t>(r.bottom - r.top); }
// The product is taken in 32 bits, since 1024 by 768 gives 786432, far beyond int16_t. An empty or
// inverted rectangle counts as 0.
int32_t Area(const Rect& r) {
    return r.right > r.left && r.bottom > r.top ? int32_t{Width(r)} * Height(r) : 0;
}

// A bevelled box of a colour: the light shade above and left, the dark one below and right.
void StripBox(const Rect& r, const RGBColor& colour) {
    // Goes half of the way to 0x10000: 0 becomes 0x8000, 0xC000 becomes 0xE000, and 0xFFFF stays
    // as it is because 1 / 2 is 0, so nothing overflows.
    auto lighter = [](uint16_t v) { return static_cast<uint16_t>(v + (0x10000 - v) / 2); };
    PenNormal();
    Rect inside = r;
    InsetRect(&inside, 1, 1);
    RGBForeColor(&colour);
    PaintRect(&inside);
    const RGBColor light{lighter(colour.red), lighter(colour.green), lighter(colour.blue)};
    const RGBColor dark{static_cast<uint16_t>(colour.red / 2), static_cast<uint16_t>(colour.green / 2),
                        static_cast<uint16_t>(colour.blue / 2)};
    // The right and bottom edges of a rectangle lie just outside it, and the one-pixel pen hangs
    // below and right of its point; one less keeps the bevel inside.
    const auto right = static_cast<int16_t>(r.right - 1), bottom = static_cast<int16_t>(r.bottom - 1);
    RGBForeColor(&light);
    MoveTo(r.left, bottom);
    LineTo(r.left, r.top);
    LineTo(right, r.top);
    RGBForeColor(&dark);
    // Starts from the top right corner, where the light line left the pen.
    LineTo(right, bottom);
    LineTo(r.left, bottom);
    ForeColor(blackColor);
}

// The same walk for every open window, the current port kept.
template <typename Work>
void ForEachOpen(Work work) {
    // The next link is read after work returns, so work may close the window but must not free its
    // record.
    for (FloatingWindow* f = gList; f; f = f->next)
        if (f->isOpen) work(f);
}

// Whether the mouse is in the close box, with the window as the port.
bool MouseInCloseBox(WindowPtr window) {
    Rect box;
    GetCloseBoxRect(window, 1, &box);
    Point m;
    GetMouseLocal(&m);
    return PtInRect(m, &box);
}

// Paints the box red while the button is held, then closes the window if the release is near
// enough. The window must already be the port, since the box and the mouse are in its local
// coordinates.
void TrackCloseBox(FloatingWindow* f) {
    WindowPtr window = WindowOf(f);
    Rect box;
    GetCloseBoxRect(window, 1, &box);
    Rect red = box;
    InsetRect(&red, 1, 1);
    BackColor(redColor);
    EraseRect(&red);
    BackColor(whiteColor);
    Point m{};
    while (PollMouseLocal(&m)) IdleFloatingWindows();
    GetMouseLocal(&m);
    // The red goes before the decision, because after CloseFloatingWindow there is no window left
    // to draw in.
    RedrawItem(window, 1);
    Rect slop = box;
    InsetRect(&slop, -kCloseBoxSlop, -kCloseBoxSlop);
    if (PtInRect(m, &slop)) CloseFloatingWindow(f->id);
}

void DragByStrip(FloatingWindow* f) {
    WindowPtr window = WindowOf(f);
    Point m;
    OrvoGetRawMouse(&m);
    const Rect bounds = ScreenBounds();
    DragWindow(window, m, &bounds);
    // The structure's corner is what gets stored, not the content's; OpenFloatingWindow converts
    // it back when it places the window.
    const Rect s = StructureBox(window);
    f->top = s.top;
    f->left = s.left;
    // Dragging a window brings it to the front and makes it active: the score window keeps its look.
    HiliteFrontDocument(FrontNonFloatingWindow());
}

// The largest free rectangle, cutting r around the open floating windows from the n-th on.
void Split(const Rect& r, int n, Rect* best) {
    FloatingWindow* w = nullptr;
    int k = 0;
    for (FloatingWindow* f = gList; f; f = f->next) {
        // The mixer does not count as an obstacle, so a free rectangle may lie under it.
        if (!f->isOpen || f->id == kFloatMixer) continue;
        if (k++ == n) {
            w = f;
            break;
        }
    }
    // No window is left to cut around, so r is a free candidate. On equal areas the one found
    // first stays.
    if (!w) {
        if (Area(*best) < Area(r)) *best = r;
        return;
    }
    // The four pieces overlap at the corners, each keeping the full width or height of r. With r
    // 1024 wide from 20 to 768 and a window 100 by 200 in its top left corner, below is 1024 by
    // 548 and right is 924 by 748, so right wins. A window that misses r leaves one piece equal to
    // r.
    const Rect s = StructureBox(WindowOf(w));
    Rect above = r, below = r, left = r, right = r;
    above.bottom = std::min(r.bottom, s.top);
    below.top = std::max(r.top, s.bottom);
    left.right = std::min(r.right, s.left);
    right.left = std::max(r.left, s.right);
    for (const Rect& c : {above, below, left, right})
        if (Width(c) > kSmallestFree && Height(c) > kSmallestFree) Split(c, n + 1, best);
}

// The windows must be closed first, as their dialog records are freed along with these.
void FreeRecords() {
    while (gList) {
        FloatingWindow* f = gList;
        gList = f->next;
        std::free(f);
    }
}

void SaveAtExit() { SaveFloatingWindowsConfig(); }

bool OpenConfigIn(OSErr (*goTo)()) {
    if (goTo() != noErr) return false;
    // A wrong version fails before a record is touched, so the caller can try another folder with
    // the records unchanged.
    if (OpenDataFile(kFloatingConfigName, "rb") && ReadFloatingWindowsConfig()) {
        CloseDataFile();
        return true;
    }
    CloseDataFile();
    return false;
}

}  // namespace

FloatingWindow* FirstFloatingWindow() { return gList; }

// Compares addresses without reading the window. It also finds a record whose window is closed,
// which is why callers test isOpen as well.
FloatingWindow* FloatingWindowOf(WindowPtr window) {
    if (!window) return nullptr;
    for (FloatingWindow* f = gList; f; f = f->next)
        if (WindowOf(f) == window) return f;
    return nullptr;
}

// Does nothing while records exist. The records must be there before the configuration is loaded,
// since reading it fills them in and then opens windows.
void CreateFloatingWindows() {
    if (gList) return;
    OrvoAddExitRoutine(SaveAtExit, "floating windows");
    static void (*const kCreators[])() = {
        CreateModesPalette,        CreateTransportPalette,    CreateDurationsPalette, CreateAccidentalsPalette,
        CreateRestsPalette,        CreateStaffSymbolsPalette, CreateObjectToolsPalette, CreateHelpLine,
        CreateMixer,               CreateButtonBar,
    };
    // The table takes its size from its entries, so an id added without a creator stops the build.
    // The entries must follow the order of the ids.
    static_assert(std::size(kCreators) == kLastId - kFirstId + 1);
    for (int16_t id = kFirstId; id <= kLastId; id++) {
        if (auto create = kCreators[id - kFirstId])
            create();
        else
            NewFloatingWindow(id, id != kFloatMixer, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    LoadFloatingWindowsConfig();
    // The preference opens the help line even when the configuration left it closed; if it is
    // already open the call changes nothing.
    if (gPreferences.helpLine) OpenFloatingWindow(kFloatHelpLine);
    gActive = true;
}

FloatingWindow* NewFloatingWindow(int16_t id, bool rotatable, FloatingWindowProc open, FloatingWindowProc idle,
                                  FloatingWindowProc close, FloatingWindowProc update, FloatingClickProc click,
                                  FloatingHelpProc help) {
    // Zeroed memory means closed, not turned and, with top at 0, no saved place.
    auto* f = static_cast<FloatingWindow*>(std::calloc(1, sizeof(FloatingWindow)));
    if (!f) return nullptr;
    f->id = id;
    f->rotatable = rotatable ? 1 : 0;
    f->open = open;
    f->idle = idle;
    f->close = close;
    f->update = update;
    f->click = click;
    f->help = help;
    f->next = gList;
    gList = f;
    return f;
}

FloatingWindow* FindFloatingWindow(int16_t id) {
    for (FloatingWindow* f = gList; f; f = f->next)
        if (f->id == id) return f;
    return nullptr;
}

bool IsFloatingWindowOpen(int16_t id) {
    const FloatingWindow* f = FindFloatingWindow(id);
    return f && f->isOpen;
}

FloatingWindow* OpenFloatingWindow(int16_t id) {
    FloatingWindow* f = FindFloatingWindow(id);
    if (!f || f->isOpen) return f;
    GrafPtr saved = thePort;
    // Taken before the dialog is created in front of the others, so that the same document can get
    // its highlight back below.
    WindowPtr document = FrontNonFloatingWindow();
    DialogPtr dialog = GetNewDialog(id, &f->dialog, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return f;
    SetFontDialog(dialog, kTitleFont, kTitleSize);
    // The tag has to be set before the window is shown: LastFloatingWindow recognises the run of
    // floating windows by it.
    SetWRefCon(dialog, kFloatingWindowTag);
    f->isOpen = 1;
    SetUserItemProc(dialog, 1, DrawTitleStrip);
    if (f->open) f->open(f);
    // A top of 0 stands for no saved place, and the window then stays where its resource puts it.
    if (f->top > 0) {
        // The saved place is the structure's corner; MoveWindow places the content.
        const Rect s = StructureBox(dialog), k = OrvoWindowContentRect(dialog);
        // With a saved left of 50, a structure at 100 and content at 101, the content moves to 51
        // and the frame lands on 50.
        MoveWindow(dialog, static_cast<int16_t>(f->left + k.left - s.left), static_cast<int16_t>(f->top + k.top - s.top),
                   false);
    }
    // The dialog is built anew from its resource at each opening, so the turn has to be applied
    // again. TurnFloatingWindow leaves the flag alone.
    if (f->rotatable && f->turned) TurnFloatingWindow(dialog);
    ShowWindow(dialog);
    SetPort(dialog);
    DrawDialog(dialog);
    HiliteFrontDocument(document);
    SetPort(saved);
    return f;
}

void CloseFloatingWindow(int16_t id) {
    FloatingWindow* f = FindFloatingWindow(id);
    if (!f || !f->isOpen) return;
    // The window's own close routine runs while the dialog and its items still exist.
    if (f->close) f->close(f);
    DialogPtr dialog = WindowOf(f);
    CloseDialog(dialog);
    // CloseDialog leaves the item list to its caller, as it does the dialog record, which here
    // belongs to f.
    DisposeHandle(f->dialog.items);
    f->dialog.items = nullptr;
    LibereRessource(FourCC("DLOG"), id);
    LibereRessource(FourCC("DITL"), id);
    f->isOpen = 0;
    HiliteFrontDocument(FrontNonFloatingWindow());
}

void ToggleFloatingWindow(int16_t id) {
    if (IsFloatingWindowOpen(id))
        CloseFloatingWindow(id);
    else
        OpenFloatingWindow(id);
}

void ToggleAllFloatingWindows() {
    bool anyClosed = false;
    // One closed window is enough to make the toggle open the rest; it closes them when none is
    // closed. The help line neither counts nor changes.
    for (FloatingWindow* f = gList; f; f = f->next)
        if (f->id != kFloatHelpLine && !f->isOpen) anyClosed = true;
    for (FloatingWindow* f = gList; f; f = f->next) {
        if (f->id == kFloatHelpLine) continue;
        if (anyClosed)
            OpenFloatingWindow(f->id);
        else
            CloseFloatingWindow(f->id);
    }
    WindowPtr document = FrontNonFloatingWindow();
    // Names the front document as the window due for the next activate event, after the openings
    // and closings above.
    if (document) CurActivate = document;
}

void ClickFloatingWindow(WindowPtr window, int16_t item, bool doubleClick) {
    FloatingWindow* f = FloatingWindowOf(window);
    if (!f || !f->isOpen || item <= 0) return;
    // Item 1 is the title strip, handled below; the other items belong to the window's own click
    // routine.
    if (item >= 2) {
        if (f->click && gActive) f->click(f, item, doubleClick);
        return;
    }
    GrafPtr saved = thePort;
    SetPort(window);
    if (MouseInCloseBox(window)) {
        TrackCloseBox(f);
    } else if (doubleClick && f->rotatable) {
        TurnFloatingWindow(window);
        // The flag is flipped here because TurnFloatingWindow only lays out the items; it is what
        // the configuration saves.
        f->turned = f->turned ? 0 : 1;
    } else {
        DragByStrip(f);
    }
    // The click may have closed the window, whose port is then gone.
    SetPort(saved == window && !f->isOpen ? &WMgrPort : saved);
}

void ShowFloatingWindowHelp(WindowPtr window, int16_t item) {
    FloatingWindow* f = FloatingWindowOf(window);
    if (!f || !f->isOpen || item <= 0) return;
    if (item >= 2) {
        if (f->help) f->help(f, item);
        return;
    }
    GrafPtr saved = thePort;
    SetPort(window);
    const int16_t entry = MouseInCloseBox(window) ? kHelpCloseBox : f->rotatable ? kHelpTurnOrDrag : kHelpDrag;
    SetPort(saved);
    if (gShowHelpLine) gShowHelpLine(entry);
}

void UpdateFloatingWindows() {
    GrafPtr saved = thePort;
    ForEachOpen([](FloatingWindow* f) {
        if (!f->update) return;
        SetPort(WindowOf(f));
        f->update(f);
    });
    SetPort(saved);
}

// The port is not set here, unlike in UpdateFloatingWindows. TrackCloseBox calls this while it
// reads the mouse in local coordinates, so an idle routine that changes the port must put it back.
void IdleFloatingWindows() {
    ForEachOpen([](FloatingWindow* f) {
        if (f->idle) f->idle(f);
    });
}

void SetFloatingWindowsActive(bool active) {
    if (active != gActive) {
        // Set before any drawing, as DrawTitleStrip reads it to decide whether to dim.
        gActive = active;
        GrafPtr saved = thePort;
        ForEachOpen([active](FloatingWindow* f) {
            WindowPtr window = WindowOf(f);
            SetPort(window);
            const Rect whole = window->portRect;
            if (active)
                InvalRect(&whole);
            else
                DimRect(&whole);
        });
        SetPort(saved);
    }
    UpdateFloatingWindows();
}

bool FloatingWindowsActive() { return gActive; }

bool IsFloatingWindow(WindowPtr window) { return window && GetWRefCon(window) == kFloatingWindowTag; }

// The last window of the visible floating run at the front, or null when the front window is not a
// floating one.
WindowPtr LastFloatingWindow() {
    WindowPtr front = FrontWindow();
    if (!IsFloatingWindow(front)) return nullptr;
    WindowPeek last = PeekOf(front);
    for (WindowPeek w = last->nextWindow; w; w = w->nextWindow) {
        // Hidden windows do not break the run, whatever their kind.
        if (!w->visible) continue;
        if (!IsFloatingWindow(reinterpret_cast<WindowPtr>(w))) break;
        last = w;
    }
    return reinterpret_cast<WindowPtr>(last);
}

// Without a floating run this is simply the front window; null means that nothing visible lies
// behind the run.
WindowPtr FrontNonFloatingWindow() {
    WindowPtr last = LastFloatingWindow();
    if (!last) return FrontWindow();
    for (WindowPeek w = PeekOf(last)->nextWindow; w; w = w->nextWindow)
        if (w->visible) return reinterpret_cast<WindowPtr>(w);
    return nullptr;
}

bool SelectDocumentWindow(WindowPtr window) {
    if (!window) return true;
    WindowPtr front = FrontWindow();
    // While a modal dialog is in front it is the one window accepted, and nothing is reordered.
    if (front && GetWRefCon(front) == kModalDialogTag) return window == front;
    if (!IsFloatingWindow(window)) {
        if (WindowPtr last = LastFloatingWindow()) {
            // SelectWindow would bring the document in front of the floating windows; this puts it
            // directly behind the last of them.
            SendBehind(window, last);
            HiliteFrontDocument(window);
        } else {
            SelectWindow(window);
        }
    }
    return true;
}

// Highlights window and takes the highlight from the others behind the floating run. Null takes it
// from them all; without a run nothing changes.
void HiliteFrontDocument(WindowPtr window) {
    WindowPtr last = LastFloatingWindow();
    if (!last) return;
    for (WindowPeek w = PeekOf(last)->nextWindow; w; w = w->nextWindow) {
        auto* p = reinterpret_cast<WindowPtr>(w);
        SetWindowHiliteState(p, p == window);
    }
}

void UnhiliteWindow(WindowPtr window) {
    if (window) SetWindowHiliteState(window, false);
}

void SetWindowHiliteState(WindowPtr window, bool on) {
    if (!window || IsWindowHilited(window) == on) return;
    // HiliteWindow also names the window for its next activate or deactivate event.
    HiliteWindow(window, on);
}

bool IsWindowHilited(WindowPtr window) { return window && PeekOf(window)->hilited; }

// Answers the width of the rectangle, or 0 when rect is null.
int16_t GetFreeScreenRect(Rect* rect) {
    if (!rect) return 0;
    Rect start = ScreenBounds();
    start.top = static_cast<int16_t>(start.top + kMenuBarHeight);
    Rect best{0, 0, 0, 0};
    Split(start, 0, &best);
    if (Height(best) >= kSmallestFree && Width(best) >= kSmallestFree) {
        *rect = best;
    } else {
        *rect = start;
        // No free piece is large enough, so the window may lie under floating ones: a 1024 by 768
        // screen gives 984 by 708.
        InsetRect(rect, kFallbackInset, kFallbackInset);
    }
    return Width(*rect);
}

void FloatingWindowsSuspendResume(bool) {}

void SetFloatingHelpLineProc(void (*show)(int16_t entry)) { gShowHelpLine = show; }

// --- FFConfig.cfg ---

bool ReadFloatingWindowsConfig() {
    if (!CheckFileVersion(kFloatingConfigVersion)) return false;
    const Rect screen = ScreenBounds();
    // ReadFileShort answers -1, not the terminator, at the end: the end of the file stops it too.
    while (!IsFileEnd()) {
        const int16_t id = ReadFileShort();
        // An id of 0 ends the list, as WriteFloatingWindowsConfig writes it.
        if (id == 0 || IsFileShort()) break;
        const int16_t open = ReadFileByte();
        const int16_t turned = ReadFileByte();
        int16_t left = ReadFileShort();
        int16_t top = ReadFileShort();
        // A record cut short is dropped whole; an unknown id is stepped over.
        if (IsFileShort()) break;
        // Looked up after the whole record is read, so skipping an unknown id leaves the file at
        // the next record.
        FloatingWindow* f = FindFloatingWindow(id);
        if (!f) continue;
        // A corner off the screen, as after a change of screen size, is forgotten; the zero top
        // makes OpenFloatingWindow use the resource's place.
        if (!PtInRect(Point{top, left}, &screen)) top = left = 0;
        f->openAtStart = open ? 1 : 0;
        f->turned = turned ? 1 : 0;
        f->left = left;
        f->top = top;
    }
    return true;
}

void LoadFloatingWindowsConfig() {
    // A window the configuration does not mention opens at the start, and so do all of them when
    // no configuration can be read.
    for (FloatingWindow* f = gList; f; f = f->next) f->openAtStart = 1;
    SaveCurrentFolder();
    if (!OpenConfigIn(GoToPrefsFolder)) OpenConfigIn(GoToDataFolder);
    RestoreCurrentFolder();
    for (FloatingWindow* f = gList; f; f = f->next)
        if (f->openAtStart) OpenFloatingWindow(f->id);
}

bool WriteFloatingWindowsConfig() {
    SaveCurrentFolder();
    // The first failure stops the writing, but the file is still closed and the folder restored.
    // The order of the fields must match ReadFloatingWindowsConfig.
    bool ok = GoToPrefsFolder() == noErr && OpenDataFile(kFloatingConfigName, "wb") &&
              WriteFileShort(kFloatingConfigVersion);
    for (FloatingWindow* f = gList; ok && f; f = f->next)
        ok = WriteFileShort(f->id) && WriteFileByte(f->isOpen ? 1 : 0) && WriteFileByte(f->turned ? 1 : 0) &&
             WriteFileShort(f->left) && WriteFileShort(f->top);
    ok = ok && WriteFileShort(0);
    // The data-file layer keeps the former file unless the whole of the new one reached the disk.
    ok = CloseDataFile() && ok;
    RestoreCurrentFolder();
    return ok;
}

void SaveFloatingWindowsConfig() {
    if (!gList) return;
    // Must come before the windows are closed, since isOpen is what gets saved.
    if (!WriteFloatingWindowsConfig()) {
        // At exit no dialog can run any more: the system's box needs nothing of the program.
        char text[256];
        const char* found = GetStrListText(kFloatingTextsId, kTextConfigNotSaved);
        std::snprintf(text, sizeof text, "%s", found && found[0] ? found : kFloatingConfigName);
        OrvoShowSystemError(text);
    }
    for (FloatingWindow* f = gList; f; f = f->next) CloseFloatingWindow(f->id);
    FreeRecords();
    gActive = false;
}

// --- Drawing and turning ---

void GetCloseBoxRect(WindowPtr window, int16_t item, Rect* rect) {
    // An empty rectangle means no close box: DrawTitleStrip then draws none and no mouse position
    // falls in it.
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    const FloatingWindow* f = FloatingWindowOf(window);
    Rect strip;
    if (!f || f->id == kFloatHelpLine || !GetItemRect(window, item, &strip)) return;
    const bool across = Width(strip) > Height(strip);
    // A strip lying across has its box at the right end, 2 pixels in: a right edge of 100 gives 92
    // to 98. An upright strip has it at the top left.
    const auto left = static_cast<int16_t>(across ? strip.right - 8 : strip.left + 2);
    const auto top = static_cast<int16_t>(strip.top + 2);
    *rect = Rect{top, left, static_cast<int16_t>(top + kCloseBoxSize), static_cast<int16_t>(left + kCloseBoxSize)};
}

void DrawTitleStrip(DialogPtr dialog, int16_t item, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    static constexpr RGBColor kStripBlue{0, 0, 0xC000};
    static constexpr RGBColor kBoxGrey{0xC000, 0xC000, 0xC000};
    StripBox(*rect, kStripBlue);
    Rect box;
    GetCloseBoxRect(dialog, item, &box);
    if (!EmptyRect(&box)) StripBox(box, kBoxGrey);
    ForeColor(blackColor);
    // Dimming comes last so that it covers the close box too.
    if (!gActive) DimRect(rect);
}

void TurnFloatingWindow(WindowPtr window) {
    if (!window) return;
    // The direction comes from the window's present shape, not from the turned flag.
    const Rect s = StructureBox(window);
    // A column becomes a row, anything else a column: items 2 and up edge to edge in item order
    // after the strip, which takes the largest item's extent across.
    const bool row = Height(s) > Width(s);
    const int16_t n = CountDITL(window);
    // With two items 20 wide and 16 high, a column becomes a row: they start at 10 and 30, the
    // strip is 10 by 16 and the window 50 by 16.
    int16_t along = kStripThickness, across = 0;
    for (int16_t i = 2; i <= n; i++) {
        Rect r;
        if (!GetItemRect(window, i, &r)) continue;
        const int16_t w = Width(r), h = Height(r);
        const Rect moved = row ? Rect{0, along, h, static_cast<int16_t>(along + w)}
                               : Rect{along, 0, static_cast<int16_t>(along + h), w};
        SetItemRect(window, i, &moved);
        along = static_cast<int16_t>(along + (row ? w : h));
        across = std::max(across, row ? h : w);
    }
    const Rect strip = row ? Rect{0, 0, across, kStripThickness} : Rect{0, 0, kStripThickness, across};
    SetItemRect(window, 1, &strip);
    SizeWindow(window, row ? along : across, row ? across : along, true);
    GrafPtr saved = thePort;
    SetPort(window);
    // The items moved: what they drew where they were goes, in the colour new content gets.
    RGBColor back;
    GetBackColor(&back);
    BackColor(PeekOf(window)->contentColour);
    EraseRect(&window->portRect);
    RGBBackColor(&back);
    DrawDialog(window);
    SetPort(saved);
}
