// The headless backend: no display, no sound; MIDI goes to a sink that records it. Messages are recorded and printed to stderr;
// the clock can be switched to a virtual one that tests advance by hand. The periodic timer runs on a
// real thread with the real clock, and on the virtual clock while that is in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/midi.h"

namespace host::headless {

// Fills the clock, timer, presenter, input and MIDI records.
void Fill(Services* services);

// Clock
void UseVirtualClock(uint64_t startMillis = 0);
// The backend's monotonic clock in nanoseconds: whole milliseconds while the virtual clock is on.
uint64_t MonotonicNanos();
void UseRealClock();
// With a virtual timer running, each of its periods that falls due is ticked in turn, on the caller's
// thread, with the clock set to the end of that period. From inside a tick it only moves the clock.
void AdvanceMillis(uint64_t millis);
// Fixes the wall clock at a given Unix time (a negative value returns to the real clock).
void SetWallSeconds(int64_t seconds);

// Timer
// Runs the timer at this period whatever a start asks for (0, the default: the period asked for),
// so that dispatching can be checked at other periods.
void SetTimerPeriod(uint32_t millis);
// Makes the next starts or stops fail, for the error paths.
void SetTimerFailures(bool failStart, bool failStop);
bool TimerRunning();
// The running timer's period in milliseconds; 0 when none runs.
uint32_t TimerPeriodMillis();
// Inside a tick of the real timer: the deadline of the first period it reports, on the scale of
// MonotonicNanos, so that a measurement can tell how late the tick came.
uint64_t TimerTickDeadlineNanos();

// Scripted input, handed to the toolbox by the pump in the order pushed. atMillis: the monotonic time
// at which the input arrives (0 at once); an input not yet arrived holds back those pushed after it.
// A pump told to wait moves a virtual clock on to the next arrival (or by the whole wait), and
// sleeps on the real clock.
void PushMouseMove(int32_t h, int32_t v, uint8_t buttons, uint64_t atMillis = 0);
void PushMouseButton(int32_t h, int32_t v, uint8_t button, bool down, uint64_t atMillis = 0);
void PushKey(uint16_t usage, bool down, uint32_t baseChar = 0, uint64_t atMillis = 0);
void PushCharacter(uint32_t codePoint, uint64_t atMillis = 0);
void PushActivation(bool active, uint64_t atMillis = 0);
// Window input: a resize also gives the window image its new size when it is delivered.
void PushResize(int32_t width, int32_t height, uint64_t atMillis = 0);
void PushCloseRequest(uint64_t atMillis = 0);
void PushScroll(ScrollBarKind bar, ScrollBarAction action, int32_t position = 0, uint64_t atMillis = 0);
void PushExpose(uint64_t atMillis = 0);
size_t PendingInput();
void ClearInput();

// The fake desktop clipboard: text put there as another program would, read back, or emptied (as
// when another program copies a picture).
void SetClipboardText(const std::string& utf8);
bool ClipboardText(std::string* utf8);
void ClearClipboard();

// The fake printers: the names listed before the file printer (none at first), and the jobs
// spooled to them.
struct SpooledJob {
    std::string printer;
    std::string pdfPath;
    int copies = 0;
};
void SetPrinters(const std::vector<std::string>& names);
std::vector<SpooledJob> SpooledJobs();
void ClearSpooledJobs();
const host::Printer& Printer();

// The cursor last shown, and how many times one was shown (the arrow, 0, before any).
CursorShape LastCursor();
int CursorChanges();

// The main window: the last one opened, with what was asked of it.
struct MainWindowState {
    bool open = false;
    int opens = 0;
    std::string title;
    WindowPlacement placement{};  // as opened, or as moved since
    int raises = 0;
    ScrollBarState horizontal{};
    ScrollBarState vertical{};
};
MainWindowState MainWindow();
// Makes the next opens fail (true) or succeed again.
void SetWindowFailure(bool fail);
// The user moved or resized the window (the placement the exit saves).
void MoveMainWindow(const WindowPlacement& placement);
// No window, nothing recorded.
void ResetMainWindow();

// What the system said
struct MessageRecord {
    std::string title;
    std::string text;
};
std::vector<MessageRecord> Messages();
int BeepCount();
void ClearRecords();
// Keeps recording but stops the copy to stderr (tests that provoke messages on purpose).
void SetQuiet(bool quiet);
// Runs while a message box is up, as the box's own message loop would run other code (tests of
// re-entry); nullptr for none.
void SetMessageBoxLoopHook(void (*hook)());

// MIDI sink: devices by name (three by default, named as the sequencer ports are), each opened at
// most once. Every operation that succeeds is recorded with the host clock's time.
const MidiOutput& Midi();

struct MidiRecord {
    enum Kind { kOpen, kShort, kLong, kReset, kClose };
    Kind kind;
    uint64_t millis;  // MonotonicMillis when it happened
    uint64_t nanos;   // the same instant in nanoseconds (whole milliseconds on the virtual clock)
    int32_t device;
    std::vector<uint8_t> bytes;  // the message; empty for the other kinds
};
std::vector<MidiRecord> MidiLog();
void ClearMidiLog();
// Replaces the device list (the open devices are forgotten).
void SetMidiDevices(const std::vector<std::string>& names);

enum MidiOperation { kMidiOpenOp, kMidiSendOp, kMidiResetOp, kMidiCloseOp, kMidiOperationCount };
// From now on the operation fails with code and changes nothing (kMidiSendOp covers short and long
// messages); code 0 makes it succeed again.
void SetMidiFailure(MidiOperation op, uint32_t code);
// Back to the three default devices, none open, no failures, an empty log.
void ResetMidi();

}  // namespace host::headless
