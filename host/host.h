// The platform under the toolbox: a record of operations per service, filled by the backend chosen
// once at start from a table.
// Shaped by what the toolbox asks of the system, not by any platform's own interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct MidiOutput;
struct AudioOut;
struct AudioIn;

// A rectangle of the host's screen, in pixels; right and bottom lie just outside it.
struct ScreenArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
// Called on the timer's own thread with the number of periods passed since the previous call (more than
// one after a late wake-up).
typedef void (*TimerTick)(uint32_t periods);

// Keys are named by their physical position: USB HID usage codes of the keyboard page (0x04 the key
// at the place of A on a US keyboard, 0xE0-0xE7 the modifiers), which SDL's scancodes equal.
// AltGr, where the layout has it, is reported as this code of its own rather than as a right Alt.
inline constexpr uint16_t kKeyAltGr = 0x100;

// Where the backend delivers input during pumpEvents; filled by the toolbox.
struct InputSink {
    // Positions are client pixels of the main window; buttons: bit 0 left, bit 1 right.
    void (*mouseMoved)(int32_t h, int32_t v, uint8_t buttons);
    // button: 1 left, 2 right.
    void (*mouseButton)(int32_t h, int32_t v, uint8_t button, bool down);
    // A press (auto-repeats come as further presses) or a release. baseChar: the character the key
    // gives in the current layout without modifiers (Unicode), 0 when none.
    void (*key)(uint16_t usage, bool down, uint32_t baseChar);
    // A character typed (Unicode), control characters included: backspace 8, tab 9, return 13,
    // escape 27.
    void (*character)(uint32_t codePoint);
    // The program gained or lost the input focus.
    void (*activation)(bool active);
    // The main window's client area has a new size (scroll bars included).
    void (*resized)(int32_t width, int32_t height);
    // The user asked to close the main window (its close box, the window manager's close key).
    void (*closeRequested)();
    // A click or drag in one of the host's scroll bars (ScrollBarAction); position: the thumb's
    // position for the thumb actions.
    void (*scrolled)(int bar, int action, int32_t position);
    // Part of the window was uncovered; the host has shown it again from what it holds.
    void (*exposed)();
};

// The scroll bars the host draws along the right and bottom edges of the client area.
enum ScrollBarKind { kHorizontalBar = 0, kVerticalBar = 1 };
enum ScrollBarAction {
    kScrollLineUp = 0,  // left or up by a line
    kScrollLineDown,
    kScrollPageUp,
    kScrollPageDown,
    kScrollThumbTrack,     // the thumb is being dragged
    kScrollThumbPosition,  // the thumb was let go
};
struct ScrollBarState {
    int32_t range;     // positions 0 to range; 0 hides the bar
    int32_t position;
};

// Where the main window sits on the desktop when it is neither maximised nor minimised: its client
// area, in desktop pixels.
struct WindowPlacement {
    ScreenArea normal;
    bool maximised;
};

enum SystemCursor : int16_t {
    kCursorImage = -1,  // the image of the record, not a system cursor
    kCursorArrow = 0,
    kCursorIBeam,
    kCursorCross,
    kCursorWatch,
    kCursorSizeWE,
    kCursorSizeNS,
    kCursorSizeNWSE,
    kCursorSizeNESW,
};

// A 16 x 16 one-bit cursor, row 0 at the top, bit 15 of a row its leftmost pixel. Mask 1 with
// data 1 is black, mask 1 with data 0 white, mask 0 with data 0 the screen, mask 0 with data 1 the
// screen inverted.
struct CursorShape {
    SystemCursor system;  // kCursorImage: show data and mask; otherwise that system cursor
    uint16_t data[16];
    uint16_t mask[16];
    int16_t hotH;
    int16_t hotV;
};

// 8-bit palette indexes, rows top-down, rowBytes apart.
struct ScreenPixels {
    const uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
};

// The thickness of the scroll bars every backend draws: a shown bar covers that much of the client
// area's right (vertical) or bottom (horizontal) edge.
inline constexpr int32_t kScrollBarSize = 16;

// Each service of the platform is a record of its own, filled by the backend that offers it.

struct Clock {
    // Milliseconds since the run began, never going back.
    uint64_t (*monotonicMillis)();
    // Seconds since 1970, UTC.
    int64_t (*wallSeconds)();
    // Lets at least that many milliseconds of the clock go by; a clock that only moves when told
    // (the headless one in tests) moves on by them instead.
    void (*sleepMillis)(uint32_t millis);
};

struct Timer {
    // Starts the periodic timer with a period of at least minPeriodMillis; returns the period in use,
    // 0 when no timer can be made. One timer at a time.
    uint32_t (*start)(uint32_t minPeriodMillis, TimerTick tick);
    // Stops it: once this returns no tick runs (one running on another thread is waited for); called
    // from inside a tick, it takes effect when the tick returns. False when the timer could not be stopped.
    bool (*stop)();
};

// The main window and what it shows, with the system's own boxes and beeps.
struct Presenter {
    // A modal message from the system itself; works before any window exists and from any thread.
    void (*messageBox)(const char* title, const char* text);
    // kind: 0 the plain beep, 1 the error beep.
    void (*beep)(int kind);
    // The desktop: the whole of the host's main screen.
    ScreenArea (*desktopArea)();
    // The main window: made with its title, its normal client area on the desktop and whether it
    // starts maximised, and shown; false when it cannot be made. One at a time.
    bool (*openWindow)(const char* title, const ScreenArea& normal, bool maximised);
    void (*closeWindow)();
    // The client area's size now, scroll bars included (0 x 0 without a window).
    void (*clientSize)(int32_t* width, int32_t* height);
    // False when there is no window, or its placement cannot be told.
    bool (*windowPlacement)(WindowPlacement* placement);
    // Brings the window to the front, restoring it when minimised.
    void (*raiseWindow)();
    // The emulated screen in the main window. The window's client area shows the screen's pixels
    // through the 256 colours last given; blitScreen copies the rect at (left, top) of the client
    // area, width by height, from the screen pixels at (srcLeft, srcTop).
    void (*setScreenColours)(const uint32_t colours[256]);  // 0xRRGGBB each
    void (*blitScreen)(const ScreenPixels& screen, int32_t left, int32_t top, int32_t width, int32_t height,
                       int32_t srcLeft, int32_t srcTop);
    // Shows the cursor over the main window.
    void (*setCursor)(const CursorShape& cursor);
    // The bars' state (see kScrollBarSize).
    void (*setScrollBars)(const ScrollBarState& horizontal, const ScrollBarState& vertical);
};

struct InputSource {
    // Hands every pending input to the sink, in order. With none pending and waitMillis > 0 it first
    // waits up to that long for some, so that an idle program does not spin.
    void (*pump)(const InputSink& sink, uint32_t waitMillis);
};

// The desktop's clipboard, plain text only, in UTF-8.
struct Clipboard {
    // False when the clipboard holds no text (empty, or only other kinds of data).
    bool (*getText)(std::string* utf8);
    bool (*setText)(const std::string& utf8);
};

// Where printed pages go (the pages themselves are drawn by host/print's device into a PDF file).
struct Printer {
    // The printers to offer, the default first, the file printer (host::print::kFilePrinter) last.
    void (*listPrinters)(std::vector<std::string>* names);
    // Hands the finished PDF at pdfPath to a printer listPrinters names, other than the file
    // printer; false for any other name, or when the spooler refuses it.
    bool (*spool)(const char* printer, const char* pdfPath, int copies, const char* title);
};

// The records in use; a service the chosen backend does not offer is null.
struct Services {
    const Clock* clock;
    const Timer* timer;
    const Presenter* presenter;
    const InputSource* input;
    const MidiOutput* midi;  // host/midi.h
    const AudioOut* audioOut;  // host/audio.h
    const AudioIn* audioIn;  // host/audio.h
    const Clipboard* clipboard;
    const Printer* printer;
};

// A row of the table of backends, in order of preference.
struct BackendEntry {
    const char* name;
    // Whether the backend can run here; when not, why not in *reason.
    bool (*available)(std::string* reason);
    // Each fills the records it offers: the backend's own, then those of the companions it runs with.
    void (*fill[2])(Services* services);
};

// The table; count gets the number of rows.
const BackendEntry* Backends(size_t* count);

// The name of the backend in use; the headless one until another is selected.
const char* CurrentName();
const Services& Current();
const Clock& CurrentClock();
const Timer& CurrentTimer();
const Presenter& CurrentPresenter();
const InputSource& CurrentInput();
// Selects a backend by name ("headless", or "sdl" where a display can be opened); false when there
// is no such backend here or it cannot run.
bool Select(const char* name);
// The choice made at start: the first backend of the table that can run (the SDL one where a display
// exists), or the headless one when asked for (askHeadless, or the environment variable
// BRIVANE_HEADLESS set to anything but "" or "0"). Falling back to it without being asked says why
// on stderr. Returns the name chosen.
const char* SelectAtStart(bool askHeadless);

inline uint64_t MonotonicMillis() { return CurrentClock().monotonicMillis(); }
inline int64_t WallSeconds() { return CurrentClock().wallSeconds(); }
inline void SleepMillis(uint32_t millis) { CurrentClock().sleepMillis(millis); }
inline void MessageBox(const char* title, const char* text) { CurrentPresenter().messageBox(title, text); }
inline void Beep(int kind) { CurrentPresenter().beep(kind); }
inline ScreenArea DesktopArea() { return CurrentPresenter().desktopArea(); }
inline uint32_t StartTimer(uint32_t minPeriodMillis, TimerTick tick) {
    return CurrentTimer().start(minPeriodMillis, tick);
}
inline bool StopTimer() { return CurrentTimer().stop(); }
inline void PumpEvents(const InputSink& sink, uint32_t waitMillis) { CurrentInput().pump(sink, waitMillis); }
inline void ShowCursorShape(const CursorShape& cursor) { CurrentPresenter().setCursor(cursor); }

// The per-user folder holding the preferences and the toolbox's INI file, with a trailing slash:
// $XDG_CONFIG_HOME/brivane/ or ~/.config/brivane/, made when missing. Empty when it cannot be made.
std::string SettingsFolder();
// Points the settings folder elsewhere (tests); an empty path returns to the default.
void SetSettingsFolder(const std::string& path);

// Makes a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace host
