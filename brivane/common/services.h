// Shared services of the application: error reports, texts from string lists, handle helpers,
// keyboard tests, character-set conversion, small utilities and the hooks of optional components.
// Main thread only; nothing keeps state across calls except the shared text buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "selection.h"
#include "toolbox/MacTypes.h"
#include "toolbox/events/Events.h"
#include "toolbox/text/Stricmp.h"

// v held to the 16-bit range, as the toolbox's records store coordinates and counts.
inline int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

struct GrafPort;
struct EventRecord;
// A staff of the score model, only passed through here.
struct Portee;
typedef Portee** PorteeHandle;

// --- Reports ---

// An impossible state was met in module (its name, such as "bripobj") at call site number: shows
// "Fichier '\brivane\<module>' : erreur <number>" in alert 0 and lets the windows behind redraw.
// The program goes on; the caller decides what to return.
void ReportInternalError(const char* module, int16_t number);
// Reads the toolbox's last memory error: false when there is none, else shows its message and
// returns true. Called right after every memory call whose failure abandons the operation.
bool ReportMemError();
// The message ReportMemError shows for code (empty for 0), into buffer of size bytes.
void GetMemErrorText(OSErr code, char* buffer, size_t size);
// The text of memFullErr, which the readers also show on their own.
inline constexpr char kNoMemoryText[] = "Plus de place memoire";

// --- Texts ---
// The three share one 256-byte buffer, which each call overwrites: copy a text before asking for
// the next. A missing list or entry gives an empty text.

// Entry n (from 1) of 'STR#' 1000.
char* GetStrText(int16_t n);
// Entry n of 'STR#' listId.
char* GetStrListText(int16_t listId, int16_t n);

enum : int16_t {
    kFindStrPrefix = 1,     // an entry matches when it is a prefix of the text
    kFindStrUpperCase = 2,  // compare upper-cased forms (UpperCaseText)
};
// The number (from 1) of the first entry of 'STR#' listId matching text; 0 when none or no list.
int16_t FindStrInList(int16_t listId, const char* text, int16_t flags);

// Releases the resource type/id when it is loaded; reports it when it cannot be found.
void LibereRessource(ResType type, int16_t id);

// --- Handles and pointers ---

// A zero-filled handle, or null (reported) when it cannot be allocated.
Handle NewClearedHandle(Size size);
// A copy of h's data in a new handle; null for null or when out of memory. Reports nothing.
Handle DuplicateHandle(Handle h);
// A copy of size bytes at p in a new pointer block; null for null or when out of memory (reported).
Ptr DuplicatePtr(const void* p, Size size);
// Dispose of the block the variable holds, if any, and set it to null.
void DisposeHandleAndClear(Handle* h);
void DisposePtrAndClear(Ptr* p);
// Frees a list held as a handle with a count of its records, leaving both zero.
void DisposeCountedList(Handle* list, int16_t* count);
// How many records of recordSize a list held as a handle with a count really has: the count, cut
// to what the handle holds (a count read from a file never reaches past the block); 0 for none.
int32_t CountedListLength(Handle list, int32_t count, size_t recordSize);
// The records of such a list, as many as CountedListLength allows (null when none). Valid until
// the handle is resized.
template <typename T>
struct RecordList {
    T* list;
    int32_t count;
    // Record i, or null when the list has no such record.
    T* at(int32_t i) const { return i >= 0 && i < count ? list + i : nullptr; }
};
template <typename T>
RecordList<T> RecordsOf(Handle list, int32_t count) {
    int32_t n = CountedListLength(list, count, sizeof(T));
    return {n > 0 ? reinterpret_cast<T*>(*list) : nullptr, n};
}
// Record i of such a list, or null when it has none (a damaged count or an index out of range).
template <typename T>
T* RecordAt(Handle list, int32_t count, int32_t i) {
    return RecordsOf<T>(list, count).at(i);
}
// Opens a zero-filled record at index at (0 to the records it has) of a counted list, making the
// list when there is none. False when it is full or out of memory (reported); it is then as it was.
bool InsertCountedRecord(Handle* list, int16_t* count, size_t recordSize, int32_t at);
// InsertCountedRecord after the last record: the new record's index, or -1.
int16_t AppendCountedRecord(Handle* list, int16_t* count, size_t recordSize);
// Cuts the list to its first n records; at 0 it is freed.
void TruncateCountedList(Handle* list, int16_t* count, size_t recordSize, int32_t n);
// Takes record at out of the list, which is freed when it becomes empty.
void RemoveCountedRecord(Handle* list, int16_t* count, size_t recordSize, int32_t at);
// After measures were inserted (delta > 0) or deleted (delta < 0) at measure from: the records of a
// list kept by measure (a 16-bit field `measure`) move with their music, within 0..lastMeasure,
// and those of the deleted measures (from to deletedEnd - 1) go.
template <typename T>
void ShiftMeasureRecords(Handle* list, int16_t* count, int32_t from, int32_t delta, int32_t deletedEnd,
                         int32_t lastMeasure) {
    RecordList<T> records = RecordsOf<T>(*list, *count);
    int32_t kept = 0;
    for (int32_t i = 0; i < records.count; i++) {
        T record = records.list[i];
        if (record.measure >= from && record.measure < deletedEnd) continue;
        if (record.measure >= from) {
            int32_t moved = record.measure + delta;
            record.measure = static_cast<int16_t>(moved < 0 ? 0 : moved > lastMeasure ? lastMeasure : moved);
        }
        records.list[kept++] = record;
    }
    if (*list) TruncateCountedList(list, count, sizeof(T), kept);
}
// Locks h unless it already is, returning its former state for RestoreHandleLock; the pair brackets
// a pointer into a handle that a caller may have locked already.
int8_t SaveAndLockHandle(Handle h);
void RestoreHandleLock(Handle h, int8_t state);
// SetHandleSize keeping the lock state; the resize's own error is reported.
void ResizeHandle(Handle h, Size size);

// --- Keyboard and mouse ---

enum : int16_t {
    kKeyAbort = 43,  // goes with the command key; the toolbox's key map never reports it
    kKeySpace = 49,
    kKeyCommand = 55,
    kKeyShift = 56,
};
// Key code (0-127) of a key map: bit ((code mod 32) XOR 24) of word code / 32.
bool TestKeyMapBit(const KeyMap map, int16_t code);
bool IsKeyDown(int16_t code);
bool IsSpaceDown();
bool IsCommandDown();
bool IsShiftDown();
// The abort rule on one snapshot: command with key 43, or command with the mouse button down.
bool IsUserAbortState(const KeyMap map, bool buttonDown);
// Polled by long operations.
bool IsUserAbort();
// Waits until n ticks have passed or the mouse button is down.
void WaitTicksOrClick(int32_t n);

// --- Windows and screen ---

// A window of the toolbox or the system (its kind or its reference value is negative), whose
// events go to SystemEvent; false for null.
bool IsSystemWindow(GrafPort* window);
// The pixel size of the screen device that shows the window's port; 1 when there is none.
int16_t GetWindowPixelDepth(GrafPort* window);

// The total free space of the heap, in bytes.
Size GetFreeMemory();

// --- Text ---

// In place: a-z to A-Z, and the DOS e acute, e circumflex and e grave to E. Returns s.
char* UpperCaseText(char* s);
// The unsigned 16-bit n in decimal, NUL-terminated (at most 6 bytes).
void NumToText(char* buf, uint16_t n);
// Whether a NUL-terminated text is in the Macintosh character set (true) or in DOS code page 437.
bool IsMacText(const char* text);
// Converts a DOS text to the Macintosh character set in place; a Macintosh text is left alone.
void ConvertDosText(char* text);
// Every character the menus read as a command (! ( - / ; < >) becomes a blank (also declared in
// menucommands.h, where the shell's callers find it).
void StripMenuMetaChars(char* text);
// Copies src into dst of capacity bytes, cut to fit and NUL-terminated; false when it was cut.
bool CopyBoundedText(char* dst, size_t capacity, const char* src);

// Formats a text that comes from a resource: each %d in turn takes the next of the count numbers,
// %% gives %, and anything else (a %d beyond the numbers included) stands as written, so a text
// can never make the formatting read what was not given. Cut to size bytes.
void FormatNumberText(char* dst, size_t size, const char* format, const int32_t* numbers, int count);
// The same where the first %s takes text too (when text is not null; a later %s stands as written).
void FormatResourceText(char* dst, size_t size, const char* format, const char* text, const int32_t* numbers,
                        int count);

SelectionRange* SetSelectionRange(SelectionRange* range, int32_t start, int32_t firstStaff, int32_t end,
                                  int32_t lastStaff);

// --- Hooks of optional components ---
// These components are not part of this system; the hooks keep their call sites and do nothing.

void NotifyInstrumentDeleted(int16_t index);
int32_t ReadSettingsHook(int32_t value);
bool WriteSettingsHook();
bool InstallOptionalDriver(PorteeHandle staff);
int16_t AltSynthNoteOn(int16_t channel, int16_t pitch, int16_t velocity);
int16_t AltSynthNoteOff(int16_t channel, int16_t pitch, int16_t velocity);
int16_t AltSynthProgramChange(int16_t channel, int16_t program);
int16_t AltSynthAllNotesOff(int16_t channel);
int32_t AltSynthIdle(int32_t x);
const char* OpenVumeWindow(const char* entry);
GrafPort* SaveVumeWindow(GrafPort* window, int16_t file);
bool IsVumeWindow(GrafPort* window);
bool IsAuxWindow(GrafPort* window);
EventRecord* FilterVumeDialog(EventRecord* event);
EventRecord* FilterAuxDialog(EventRecord* event);
GrafPort* ClickVumeWindow(GrafPort* window, EventRecord* event);
GrafPort* ActivateVumeWindow(GrafPort* window, bool active);
GrafPort* KeyAuxWindow(GrafPort* window, EventRecord* event);
void ClickAuxWindow(GrafPort* window, EventRecord* event);
void CloseAuxWindow(GrafPort* window);
void IdleAuxWindow(GrafPort* window);
// Answers the help key and help mode; there is no help viewer, so it shows nothing.
int16_t ShowHelpTopic(int16_t topic);
int16_t GetExtraBandHeight();
