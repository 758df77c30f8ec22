// The Window Manager: every window in one list, front to back, drawn on the emulated screen by the
// toolbox itself. Frames come from each window's definition procedure; contents come from update
// events that the application answers. After every change of the list, of a window's visibility,
// place or size, OrvoRecalcWindowRegions works out what each window shows and touches only what
// has just become visible: new content is erased and invalidated, new frame pixels are drawn, newly
// uncovered desktop is painted.
//
// Coordinates: strucRgn, contRgn, updateRgn and shownRgn are global (the screen's). A window's port
// keeps its content as portRect (0, 0, width, height) with portBits.bounds placing it on the screen.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/quickdraw/QDTypes.h"
#include "toolbox/resources/ResourceContract.h"

// A window is passed around as its port, as the published toolbox does; WindowPeek reaches the rest
// of the record. (Events.h repeats the first typedef so that the Event Manager needs no QuickDraw.)
typedef GrafPort* WindowPtr;
struct WindowRecord;
typedef WindowRecord* WindowPeek;
struct ControlRecord;
typedef ControlRecord** ControlHandle;

// A definition procedure: (varCode, window, message, parameter) -> result. The hit message gets the
// point with v in the high 16 bits and h in the low 16 bits; the grow message a Rect pointer.
typedef int32_t (*WindowDefProcPtr)(int16_t varCode, WindowPtr window, int16_t message, intptr_t param);

enum : uint8_t {
    kOrvoWindowZoomable = 0x01,
    kOrvoWindowZoomPressed = 0x02,
    kOrvoWindowResizable = 0x04,
    kOrvoWindowCollapsed = 0x08,
    kOrvoWindowZoomRequested = 0x10,  // a title double-click or the window pop-up asked for a zoom
    kOrvoWindowCollapseBox = 0x20,
    kOrvoWindowNoSendBehind = 0x40,
};

// windowKind values.
enum : int16_t {
    dialogKind = 2,
    userKind = 8,
};

struct WindowRecord {
    GrafPort port;
    int16_t windowKind;  // userKind NewWindow's, dialogKind dialogs
    Boolean visible;
    Boolean hilited;
    Boolean goAwayFlag;
    uint8_t windowFlags;
    RgnHandle strucRgn;
    RgnHandle contRgn;
    RgnHandle updateRgn;
    WindowDefProcPtr windowDefProc;
    // Document windows: an OrvoWindowStates.
    Handle dataHandle;
    char title[256];
    ControlHandle controlList;
    WindowPeek nextWindow;
    // Negative for the toolbox's own modeless dialogs.
    int32_t refCon;
    int16_t procID;
    // What of strucRgn is on the screen now.
    RgnHandle shownRgn;
    // Classic colour numbers: newly exposed content, and edit fields.
    int16_t contentColour;
    int16_t fieldColour;
    int16_t tileV;
    int16_t tileH;
    int16_t tileIconID;   // 'wicn', default -9999
    int16_t titleIconID;  // 'wcic', default -9997
    Rect savedContent;    // global, before collapsing
    int16_t tileTextHeight;
    int16_t tileWidth;
    // The toolbox's own bookkeeping: whether NewWindow allocated the record (DisposeWindow frees
    // only those), and the visRgn an update bracket saved with how deep brackets on it are nested.
    Boolean orvoOwnsStorage;
    int16_t orvoUpdateDepth;
    RgnHandle orvoSavedVisRgn;
};

// The definition data of document windows: both global content rectangles.
struct OrvoWindowStates {
    Rect userState;
    Rect stdState;
};

// procIDs
enum : int16_t {
    documentProc = 0,
    dBoxProc = 1,
    plainDBox = 2,
    altDBoxProc = 3,
    noGrowDocProc = 4,
    zoomDocProc = 8,
    zoomNoGrow = 12,
    rDocProc = 16,
};

// FindWindow's part codes. The desktop answers inSysWindow with a nil window.
enum : int16_t {
    inMenuBar = 1,
    inSysWindow = 2,
    inContent = 3,
    inDrag = 4,
    inGrow = 5,
    inGoAway = 6,
    inZoomIn = 7,
    inZoomOut = 8,
};

// Definition messages and hit answers.
enum : int16_t {
    wDraw = 0,
    wHit = 1,
    wCalcRgns = 2,
    wNew = 3,
    wDispose = 4,
    wGrow = 5,
    wDrawGIcon = 6,
};
enum : int32_t {
    wNoHit = 0,
    wInContent = 1,
    wInDrag = 2,
    wInGrow = 3,
    wInGoAway = 4,
    wInZoomIn = 5,
    wInZoomOut = 6,
};
// The draw message's parameter: 0 the whole frame; these toggle the zoom box's pressed look.
constexpr intptr_t kOrvoDrawZoomToggle = 5;

// --- Globals ---

extern WindowPeek WindowList;
extern GrafPort WMgrPort;
// The desktop: the screen minus the menu bar.
extern RgnHandle GrayRgn;
// The desktop painted by the last recomputation; emptied to have it all painted again.
extern RgnHandle OrvoShownDesktopRgn;
extern WindowPtr OrvoActiveWindow;
// Called over and over while a window or an outline is dragged and while a window grows.
extern void (*DragHook)();
// Redraws one window between BeginUpdate and EndUpdate (the application's; a dialog's items by
// default). Window dragging uses it to redraw at once; nil, it redraws nothing.
extern void (*OrvoWindowUpdateHook)(WindowPtr window);

// --- The list ---

// Opens WMgrPort when its portRect is empty, installs the Window Manager's hooks into the layers
// below, then ClipAbove(FrontWindow()) and makes WMgrPort current.
void InitWindows();
// storage nil: the record is allocated. behind: the window to go behind, nil the back, (WindowPtr)-1
// the front. nil when the procID has no definition or memory runs out; nothing is then kept.
WindowPtr NewWindow(void* storage, const Rect* bounds, const char* title, Boolean visible, int16_t procID,
                    WindowPtr behind, Boolean goAwayFlag, int32_t refCon);
WindowPtr NewCWindow(void* storage, const Rect* bounds, const char* title, Boolean visible, int16_t procID,
                     WindowPtr behind, Boolean goAwayFlag, int32_t refCon);
void CloseWindow(WindowPtr window);
void DisposeWindow(WindowPtr window);
WindowPtr FrontWindow();
void ShowHide(WindowPtr window, Boolean show);
void ShowWindow(WindowPtr window);
void SelectWindow(WindowPtr window);
void HiliteWindow(WindowPtr window, Boolean on);
void BringToFront(WindowPtr window);
void SendBehind(WindowPtr window, WindowPtr behind);
int16_t FindWindow(Point where, WindowPtr* window);
// The frontmost visible window whose structure's box holds the point; nil over the menu bar.
WindowPtr OrvoWindowUnderPoint(Point where);
// Titles are kept up to 255 characters.
void SetWTitle(WindowPtr window, const char* title);
void GetWTitle(WindowPtr window, char* title);
void SetWRefCon(WindowPtr window, int32_t refCon);
int32_t GetWRefCon(WindowPtr window);

// --- Place and size ---

void MoveWindow(WindowPtr window, int16_t h, int16_t v, Boolean front);
void SizeWindow(WindowPtr window, int16_t width, int16_t height, Boolean update);
void ZoomWindow(WindowPtr window, int16_t part, Boolean front);
void OrvoFitZoomStates();
Boolean OrvoIsStdState(WindowPtr window);
// The standard state of new document windows and of OrvoFitZoomStates.
Rect OrvoZoomRect();
void DragWindow(WindowPtr window, Point start, const Rect* bounds);
// sizeRect: minimum height (top), minimum width (left), maximum height (bottom), maximum width
// (right). 0, or the new size (height high, width low).
int32_t GrowWindow(WindowPtr window, Point start, const Rect* sizeRect);
Boolean TrackBox(WindowPtr window, Point start, int16_t part);
Boolean TrackGoAway(WindowPtr window, Point start);

// --- Updates ---

void InvalRect(const Rect* r);
void InvalRgn(RgnHandle rgn);
void ValidRect(const Rect* r);
void ValidRgn(RgnHandle rgn);
// A bracket on a window that is already inside one does nothing, nor does its EndUpdate.
void BeginUpdate(WindowPtr window);
void EndUpdate(WindowPtr window);
// The frontmost visible window with something to update, nil when none.
WindowPtr OrvoPendingUpdateWindow();

// --- Drawing ---

// WMgrPort's clip: the desktop minus every window in front of this one.
void ClipAbove(WindowPeek window);
void OrvoRecalcWindowRegions();
// After the screen changed: every frame drawn and every content invalidated on the next
// recomputation.
void OrvoMarkWindowsUnshown();
void OrvoPaintDesktop(RgnHandle rgn);
Boolean OrvoCmdKeyDown();

// --- The menu bar and the frame ---

// From InitMenus and whenever the bar changes: GrayRgn becomes the screen minus this rect. The bar
// is empty until then.
void OrvoSetMenuBarRect(const Rect& bar);
Rect OrvoMenuBarRect();
// B, the width of document frames: 2 until the preferences set it (to 4).
void OrvoSetFrameBorderWidth(int16_t width);
int16_t OrvoFrameBorderWidth();

// Tests: every window forgotten (their memory is not freed), the globals back to their start.
void OrvoResetWindows();

// --- Window definitions (WindowDefs.cpp) ---

// The definition procedure of a procID (by procID & 0x17), nil when there is none.
WindowDefProcPtr OrvoWindowDefFor(int16_t procID);
int32_t OrvoCallWindowDef(WindowPtr window, int16_t message, intptr_t param);
// The content rectangle in global coordinates.
Rect OrvoWindowContentRect(WindowPtr window);

// Document windows' parts, global.
struct OrvoDocParts {
    Rect titleBar;
    Rect iconBox;
    Rect closeBox;     // empty without a close box
    Rect zoomBox;      // empty when not zoomable
    Rect collapseBox;  // empty without a collapse box
    Rect growBox;
};
OrvoDocParts OrvoDocPartRects(WindowPtr window);
Rect OrvoCloseBoxRect(WindowPtr window);
Rect OrvoCollapseBoxRect(WindowPtr window);
Boolean OrvoInCloseBox(WindowPtr window, Point where);
Boolean OrvoInCollapseBox(WindowPtr window, Point where);
// Glyphs, pressed or normal, clipped to shownRgn.
void OrvoDrawCloseBox(WindowPtr window, Boolean pressed);
void OrvoDrawCollapseBox(WindowPtr window, Boolean pressed);
void OrvoDrawZoomBox(WindowPtr window, Boolean pressed);
void OrvoDrawWindowIcon(WindowPtr window, Boolean pressed);
// The title in the bar rect: left + 4 (+ 16 with the icon), cut at right - 64 with "...".
void OrvoDrawWindowTitle(WindowPtr window, const Rect* bar, const RGBColor* colour, Boolean withIcon);
void OrvoDrawDialogFrame(WindowPtr window);
// The grow outline of a global content rect, in the current port's pen mode.
void OrvoFrameOutline(const Rect* r);
Boolean OrvoOnResizeBorder(WindowPtr window, Point where);
// 1 left, 2 top, 4 right, 8 bottom; 12 in the grow box; 0 off the resize border.
int16_t OrvoGetResizeEdges(WindowPtr window, Point where);

// --- Dragging (DragRgn.cpp) ---

// The offset of a release inside the slop rect, dv high and dh low; this when outside it.
constexpr int32_t kOrvoDragOutside = static_cast<int32_t>(0x80008000u);
int32_t DragGrayRgn(RgnHandle rgn, Point start, const Rect* limit, const Rect* slop, int16_t axis,
                    void (*action)());
int32_t OrvoDragWindowContents(WindowPtr window, RgnHandle rgn, Point start, const Rect* limit, const Rect* slop,
                               int16_t axis, void (*action)());
// Serves every visible window with something to update, front to back, once each, through
// OrvoWindowUpdateHook; nothing without the hook.
void OrvoServePendingUpdates();

// The glyph pictures of the boxes (normal, pressed) and the default title-bar icon.
inline constexpr OrvoResourceNeed kOrvoWindowNeeds[] = {
    {FourCC("PICT"), -9000, 12, nullptr, 0}, {FourCC("PICT"), -9001, 12, nullptr, 0},
    {FourCC("PICT"), -8998, 12, nullptr, 0}, {FourCC("PICT"), -8999, 12, nullptr, 0},
    {FourCC("PICT"), -8996, 12, nullptr, 0}, {FourCC("PICT"), -8997, 12, nullptr, 0},
    {FourCC("PICT"), -9002, 12, nullptr, 0}, {FourCC("PICT"), -9003, 12, nullptr, 0},
    {FourCC("PICT"), -9004, 12, nullptr, 0}, {FourCC("cicn"), -9997, 0, nullptr, 0},
    // The default desktop picture and tile icon.
    {FourCC("PICT"), -9996, 12, nullptr, 0}, {FourCC("cicn"), -9999, 0, nullptr, 0},
};
