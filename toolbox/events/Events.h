// The Event Manager: the event queue filled from the host's input, the mouse and the keyboard, and
// the desk-accessory calls the application makes.
#pragma once

#include "toolbox/MacTypes.h"

typedef uint16_t EventKind;
typedef uint16_t EventMask;
typedef uint16_t EventModifiers;

enum : EventKind {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,  // never produced
    updateEvt = 6,
    diskEvt = 7,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23,
};

enum : EventMask {
    mDownMask = 0x0002,
    mUpMask = 0x0004,
    keyDownMask = 0x0008,
    keyUpMask = 0x0010,
    autoKeyMask = 0x0020,
    updateMask = 0x0040,
    diskMask = 0x0080,
    activMask = 0x0100,
    highLevelEventMask = 0x0400,  // also every kind above 15
    osMask = 0x8000,
    everyEvent = 0xFFFF,
};

// Unlike the standard, btnState is set while a button is down. Ctrl is the command key, Alt the
// option key; Ctrl with Alt (AltGr) is neither, and the right button alone reads as option.
enum : EventModifiers {
    activeFlag = 0x0001,  // set in every event but a deactivate
    btnState = 0x0080,
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    optionKey = 0x0800,
};

enum : uint32_t {
    charCodeMask = 0x000000FF,
    keyCodeMask = 0x0000FF00,
    kOrvoSuspendMessage = 0x01000000,
    kOrvoResumeMessage = 0x01000001,
    kOrvoMouseMovedMessage = 0xFA000000,
};

enum : OSErr { evtNotEnb = 1 };

struct EventRecord {
    EventKind what;
    // Native width: update and activate events carry a window, high-level events a handle.
    uintptr_t message;
    uint32_t when;  // TickCount when posted
    Point where;    // global, on the emulated screen
    EventModifiers modifiers;
};

// An element of the 20-element queue.
struct EvQEl {
    EvQEl* qLink;
    int16_t qType;  // 4 in use, 0 free
    EventRecord evt;
};
typedef EvQEl* EvQElPtr;

// A window: its record is the Window Manager's (toolbox/windows/Windows.h, which defines the same
// type); declared here so that the Event Manager needs no QuickDraw.
struct GrafPort;
typedef GrafPort* WindowPtr;

// The windows whose deactivate and activate events are pending, set by the Window Manager; the
// deactivate comes out first. Neither goes through the queue.
extern WindowPtr CurDeactive;
extern WindowPtr CurActivate;

// --- The queue ---

// True unless the event is a null event. Pumps the host's input first, and when the answer would
// be a null event waits a few milliseconds for input before choosing again.
Boolean GetNextEvent(EventMask mask, EventRecord* event);
// The event GetNextEvent would give, left where it is; the host's input is not pumped.
Boolean EventAvail(EventMask mask, EventRecord* event);
// GetNextEvent until an event comes (true) or sleep ticks have passed (false), the host sleeping
// until input comes rather than polling. No caller passes a mouse region; none is looked at.
Boolean WaitNextEvent(EventMask mask, EventRecord* event, uint32_t sleep, void* mouseRgn);
// evtNotEnb, queueing nothing, when the kind is masked out by SetEventMask. A full queue drops its
// oldest event, a high-level one only when nothing else is queued.
OSErr PostEvent(EventKind what, uintptr_t message);
OSErr PPostEvent(EventKind what, uintptr_t message, EvQElPtr* element);
// The elements free now, of the 20.
int16_t OrvoEventQueueRoom();
// Removes the events of eventMask from the head on, up to the first event of stopMask.
void FlushEvents(EventMask eventMask, EventMask stopMask);
// The kinds that may be posted (initially everyEvent but keyUp).
void SetEventMask(EventMask mask);
// The mask bit of a kind: 1 << what up to 15, highLevelEventMask above.
EventMask OrvoEventKindMask(EventKind what);

// --- Mouse and keyboard ---

// Pumps the host's input; then bit 1 left, bit 2 right, 0 when no button is down.
int16_t Button();
// A button is down and no mouseUp waits in the queue.
Boolean StillDown();
// As StillDown; once the button is up, the mouseUp that waits is taken out of the queue.
Boolean WaitMouseUp();
// The mouse in the current port's coordinates.
void GetMouse(Point* where);
// The mouse on the emulated screen: the window's position plus the scroll offsets, except
// vertically over the menu bar, which does not scroll.
void OrvoGetRawMouse(Point* where);
// The last mouseDown came within the double-click time of the one before and of now.
Boolean OrvoIsDoubleClick();
// Follows the button for up to the double-click time: true when it goes down, up and down again
// (counting from up when it starts up) without the mouse moving more than 8 pixels. Mouse events
// are flushed afterwards.
Boolean OrvoWaitDoubleClick();
uint32_t GetDblTime();
uint32_t GetCaretTime();

typedef uint32_t KeyMap[4];

// Every key held, under the Macintosh key code of its position. Key code k is bit
// ((k mod 32) XOR 24) of word k / 32 (the Macintosh byte order in native words). Shift is 56, Ctrl
// without Alt 55 (command), Alt without Ctrl 58 (option), caps lock on 57; 43 is never reported.
void GetKeys(KeyMap keys);
void OrvoSetKeyMapBit(KeyMap keys, int16_t code);
Boolean OrvoTestKeyMapBit(const KeyMap keys, int16_t code);
// The Macintosh key code of a physical key (host::InputSink's usage codes); -1 for a key the map
// does not report.
int16_t OrvoMacKeyCode(uint16_t usage);

// --- Input from the host ---

// Delivers the host's pending input (waiting up to waitMillis when there is none), serves the main
// window's own business (toolbox/system/MainWindow.h), then runs the after-pump hook.
void OrvoPumpMessages(uint32_t waitMillis = 0);
// What the host delivers, in client pixels of the main window; each may post events.
void OrvoPostMouseMove(int32_t h, int32_t v, uint8_t buttons);
void OrvoPostMouseButton(int32_t h, int32_t v, uint8_t button, bool down);
void OrvoPostKey(uint16_t usage, bool down, uint32_t baseChar);
void OrvoPostChar(uint32_t codePoint);
void OrvoPostActivate(bool active);
// The virtual screen's scroll offsets and the height of the menu bar, which stays in place.
void OrvoSetScrollOffsets(int16_t h, int16_t v, int16_t menuBarHeight);
void OrvoGetScrollOffsets(int16_t* h, int16_t* v, int16_t* menuBarHeight);
// Forgets every key and button held (the host lost track of them, or a test starts afresh).
void OrvoResetInput();

// --- Desk accessories ---

void SystemTask();
void SystemMenu(int32_t menuResult);
void CloseDeskAcc(int16_t refNum);
// Key, update and activate events of modeless dialogs; false for every other event.
Boolean SystemEvent(const EventRecord* event);
void SystemClick(const EventRecord* event, WindowPtr window);
// The id of the 'DRVR' of that name, or -1. Nothing is opened.
int16_t OpenDeskAcc(const char* name);

// --- Calls into managers built above this one; a null slot does what is said ---

struct OrvoEventHooks {
    // The first visible window, from the front, whose update region is not empty. Null: none.
    WindowPtr (*updateWindow)();
    // The edges (1 left, 2 top, 4 right, 8 bottom; 12 the grow box) of the frame of the visible,
    // hilited, resizable window under the point, 0 elsewhere or while a menu is tracked. Null: 0.
    int16_t (*resizeEdges)(Point globalMouse);
    // SystemEvent for a window whose refCon is negative. Null: false.
    Boolean (*modelessEvent)(const EventRecord* event);
    // SystemClick in a window: the part hit is handled (true), or it is not one SystemClick takes
    // (false). Null: false.
    Boolean (*windowClick)(const EventRecord* event, WindowPtr window);
    // The desktop pop-up menu. Null: nothing.
    void (*desktopMenu)(const EventRecord* event);
    // The menu whose title has this mnemonic letter, and its title's centre (global). Null: none.
    Boolean (*menuMnemonic)(uint8_t letter, Point* titleCentre);
    // The Macintosh character of a typed character; false when it has none. Null: ASCII only.
    Boolean (*macCharacter)(uint32_t codePoint, uint8_t* macChar);
    // GetNextEvent's own work on the port, after each pump. Null: nothing.
    void (*afterPump)();
    // Alt+F4: the main window is asked to close. Null: nothing.
    void (*closeRequest)();
    // Before the suspend event is posted, and before the resume event (the INI preferences are
    // read again first). Null: nothing.
    void (*suspending)();
    void (*resuming)();
    // Global to the current port's coordinates. Null: unchanged.
    void (*globalToLocal)(Point* point);
};
void OrvoSetEventHooks(const OrvoEventHooks& hooks);
// The hooks set now, so that a manager can set its own slots and keep the others.
const OrvoEventHooks& OrvoGetEventHooks();

// Tests: an empty queue, the initial system mask, nothing pending, no input held.
void OrvoResetEvents();
