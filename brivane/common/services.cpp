#include "services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "bridial.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/memory/ByteUtils.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr int16_t kMainStrList = 1000;
constexpr int16_t kInternalErrorAlert = 0;
constexpr int16_t kInternalErrorHelp = 112;
constexpr uint8_t kLockedState = 0x80;

char gText[256];

bool ReportMemCode(OSErr code) {
    if (code == noErr) return false;
    char text[64];
    GetMemErrorText(code, text, sizeof text);
    AlertMessage("%s", text);
    return true;
}

// Code page 437 to the Macintosh character set: each character to the same letter or sign where
// the Macintosh set has it, the nearest look-alike for a few Greek and mathematical signs, and
// 0xC0 for what has no counterpart (box drawing, shading and the rest).
const uint8_t kDosToMac[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,  // 00
    0x10, 0x11, 0x12, 0x13, 0xA6, 0xA4, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,  // 10
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,  // 20
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,  // 30
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,  // 40
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,  // 50
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,  // 60
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,  // 70
    0x82, 0x9F, 0x8E, 0x89, 0x8A, 0x88, 0x8C, 0x8D, 0x90, 0x91, 0x8F, 0x95, 0x94, 0x93, 0x80, 0x81,  // 80
    0x83, 0xBE, 0x9E, 0x99, 0x9A, 0x98, 0x9E, 0x9D, 0xD8, 0x85, 0x86, 0xA2, 0xA3, 0xB4, 0xC0, 0xC4,  // 90
    0x87, 0x92, 0x97, 0x9C, 0x96, 0x84, 0xBB, 0xBC, 0xC0, 0xC0, 0xC2, 0xC0, 0xC0, 0xC1, 0xC7, 0xC8,  // A0
    0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0,  // B0
    0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0,  // C0
    0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0,  // D0
    0xC0, 0xA7, 0xC0, 0xB9, 0xB7, 0xC0, 0xB5, 0xC0, 0xC0, 0xC0, 0xBD, 0xB6, 0xB0, 0xBF, 0xC0, 0xC0,  // E0
    0xC0, 0xB1, 0xC0, 0xC0, 0xBA, 0xBA, 0xD6, 0xC5, 0xA1, 0xA5, 0xA5, 0xC3, 0xC0, 0xC0, 0xC0, 0xC0,  // F0
};

}  // namespace

// --- Reports ---

void ReportInternalError(const char* module, int16_t number) {
    char text[256];
    char path[128];
    std::snprintf(path, sizeof path, "\\brivane\\%s", module ? module : "");
    std::snprintf(text, sizeof text, "Fichier '%s' : erreur %d", path, number);
    ParamText(text, "", "", "");
    AlertWithHelp(kInternalErrorAlert, kInternalErrorHelp);
    FlushUpdateEvents();
}

void GetMemErrorText(OSErr code, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    const char* text = nullptr;
    switch (code) {
        case noErr: text = ""; break;
        case memFullErr: text = kNoMemoryText; break;
        case nilHandleErr: text = "Operation illegale sur un NULL"; break;
        case memWZErr: text = "Operation illegale sur un block libre "; break;
        case memPurErr: text = "Operation illegale sur un block Locke"; break;
        case memAZErr: text = "Adress in zone check failed"; break;
        case memLockedErr: text = "Impossible de deplacer un block locke"; break;
        default: break;
    }
    if (text)
        CopyBoundedText(buffer, size, text);
    else
        std::snprintf(buffer, size, "Erreur memoire N\xA1 %d", code);
}

bool ReportMemError() { return ReportMemCode(MemError()); }

// --- Texts ---

char* GetStrText(int16_t n) { return GetStrListText(kMainStrList, n); }

char* GetStrListText(int16_t listId, int16_t n) {
    gText[0] = 0;
    GetIndString(gText, listId, n);
    gText[sizeof gText - 1] = 0;
    return gText;
}

int16_t FindStrInList(int16_t listId, const char* text, int16_t flags) {
    if (!text) return 0;
    Handle list = GetResource(FourCC("STR#"), listId);
    if (!list) return 0;
    int16_t count = 0;
    if (*list && GetHandleSize(list) >= 2) {
        const uint8_t* cursor = reinterpret_cast<const uint8_t*>(*list);
        count = OrvoReadBEShort(&cursor);
    }
    ReleaseResource(list);

    // Entries hold at most 255 characters: a longer text can only match by prefix.
    char key[256];
    bool keyCut = false;
    const char* wanted = text;
    if (flags & kFindStrUpperCase) {
        keyCut = !CopyBoundedText(key, sizeof key, text);
        UpperCaseText(key);
        wanted = key;
    }
    for (int16_t i = 1; i > 0 && i <= count; i++) {
        char* entry = GetStrListText(listId, i);
        if (flags & kFindStrUpperCase) UpperCaseText(entry);
        bool match;
        if (flags & kFindStrPrefix)
            match = std::strncmp(entry, wanted, std::strlen(entry)) == 0;
        else
            match = !keyCut && std::strcmp(entry, wanted) == 0;
        if (match) return i;
    }
    return 0;
}

void LibereRessource(ResType type, int16_t id) {
    Handle h = GetResource(type, id);
    if (h) {
        ReleaseResource(h);
        return;
    }
    AlertMessage("Libere ressource : '%c%c%c%c' # %d non trouve", static_cast<char>(type >> 24),
                 static_cast<char>(type >> 16), static_cast<char>(type >> 8), static_cast<char>(type), id);
}

// --- Handles and pointers ---

Handle NewClearedHandle(Size size) {
    Handle h = NewHandle(size);
    if (h && *h) std::memset(*h, 0, static_cast<size_t>(size));
    if (ReportMemError()) return nullptr;
    return h;
}

Handle DuplicateHandle(Handle h) {
    if (!h) return nullptr;
    Size size = GetHandleSize(h);
    Handle copy = NewHandle(size);
    if (!copy) return nullptr;
    if (size > 0) BlockMove(*h, *copy, size);
    return copy;
}

Ptr DuplicatePtr(const void* p, Size size) {
    if (!p) return nullptr;
    Ptr copy = NewPtr(size);
    if (copy) BlockMove(p, copy, size);
    ReportMemError();
    return copy;
}

void DisposeHandleAndClear(Handle* h) {
    if (!h || !*h) return;
    DisposeHandle(*h);
    *h = nullptr;
    ReportMemError();
}

void DisposePtrAndClear(Ptr* p) {
    if (!p || !*p) return;
    DisposePtr(*p);
    *p = nullptr;
    ReportMemError();
}

void DisposeCountedList(Handle* list, int16_t* count) {
    DisposeHandleAndClear(list);
    if (count) *count = 0;
}

int32_t CountedListLength(Handle list, int32_t count, size_t recordSize) {
    if (!list || !*list || count <= 0 || recordSize == 0) return 0;
    Size size = GetHandleSize(list);
    if (size <= 0) return 0;
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), static_cast<size_t>(size) / recordSize));
}

bool InsertCountedRecord(Handle* list, int16_t* count, size_t recordSize, int32_t at) {
    int32_t n = CountedListLength(*list, *count, recordSize);
    if (n >= INT16_MAX || at < 0 || at > n) return false;
    bool made = !*list;
    if (made) {
        *list = NewHandle(0);
        if (ReportMemError() || !*list) return false;
    }
    auto bytes = static_cast<Size>(static_cast<size_t>(n + 1) * recordSize);
    ResizeHandle(*list, bytes);
    if (GetHandleSize(*list) != bytes) {
        if (made) DisposeCountedList(list, count);
        return false;
    }
    char* records = **list;
    std::memmove(records + (at + 1) * recordSize, records + at * recordSize, static_cast<size_t>(n - at) * recordSize);
    std::memset(records + at * recordSize, 0, recordSize);
    *count = static_cast<int16_t>(n + 1);
    return true;
}

void TruncateCountedList(Handle* list, int16_t* count, size_t recordSize, int32_t n) {
    if (n <= 0) {
        DisposeCountedList(list, count);
        return;
    }
    if (n >= CountedListLength(*list, *count, recordSize)) return;
    ResizeHandle(*list, static_cast<Size>(static_cast<size_t>(n) * recordSize));  // smaller: kept as is on failure
    *count = static_cast<int16_t>(n);
}

void RemoveCountedRecord(Handle* list, int16_t* count, size_t recordSize, int32_t at) {
    int32_t n = CountedListLength(*list, *count, recordSize);
    if (at < 0 || at >= n) return;
    char* records = **list;
    std::memmove(records + at * recordSize, records + (at + 1) * recordSize, static_cast<size_t>(n - at - 1) * recordSize);
    TruncateCountedList(list, count, recordSize, n - 1);
}

int8_t SaveAndLockHandle(Handle h) {
    int8_t state = HGetState(h);
    if (!(static_cast<uint8_t>(state) & kLockedState)) HLock(h);
    ReportMemError();
    return state;
}

void RestoreHandleLock(Handle h, int8_t state) {
    if (!(static_cast<uint8_t>(state) & kLockedState)) HUnlock(h);
}

void ResizeHandle(Handle h, Size size) {
    bool locked = (static_cast<uint8_t>(HGetState(h)) & kLockedState) != 0;
    if (locked) HUnlock(h);
    SetHandleSize(h, size);
    OSErr err = MemError();
    if (locked) HLock(h);
    ReportMemCode(err);
}

int16_t AppendCountedRecord(Handle* list, int16_t* count, size_t recordSize) {
    int32_t n = CountedListLength(*list, *count, recordSize);
    return InsertCountedRecord(list, count, recordSize, n) ? static_cast<int16_t>(n) : -1;
}

// --- Keyboard and mouse ---

bool TestKeyMapBit(const KeyMap map, int16_t code) { return OrvoTestKeyMapBit(map, code); }

bool IsKeyDown(int16_t code) {
    KeyMap map;
    GetKeys(map);
    return TestKeyMapBit(map, code);
}

bool IsSpaceDown() { return IsKeyDown(kKeySpace); }
bool IsCommandDown() { return IsKeyDown(kKeyCommand); }
bool IsShiftDown() { return IsKeyDown(kKeyShift); }

bool IsUserAbortState(const KeyMap map, bool buttonDown) {
    if (!TestKeyMapBit(map, kKeyCommand)) return false;
    return TestKeyMapBit(map, kKeyAbort) || buttonDown;
}

bool IsUserAbort() {
    KeyMap map;
    GetKeys(map);
    return IsUserAbortState(map, Button() != 0);
}

void WaitTicksOrClick(int32_t n) {
    if (n <= 0) return;
    auto start = static_cast<uint32_t>(TickCount());
    while (static_cast<uint32_t>(TickCount()) - start < static_cast<uint32_t>(n) && !Button())
        std::this_thread::yield();
}

bool IsSystemWindow(GrafPort* window) {
    if (!window) return false;
    const WindowRecord* w = reinterpret_cast<const WindowRecord*>(window);
    return w->windowKind < 0 || w->refCon < 0;
}

int16_t GetWindowPixelDepth(GrafPort* window) {
    if (!window) return 1;
    Rect global = window->portRect;
    OffsetRect(&global, static_cast<int16_t>(-window->portBits.bounds.left), static_cast<int16_t>(-window->portBits.bounds.top));
    GDHandle device = GetMaxDevice(&global);
    if (!device || !*device || !(**device).gdPMap || !*(**device).gdPMap) return 1;
    return (**(**device).gdPMap).pixelSize;
}

Size GetFreeMemory() {
    Size total = 0, contiguous = 0;
    PurgeSpace(&total, &contiguous);
    return total;
}

// --- Text ---

char* UpperCaseText(char* s) {
    if (!s) return s;
    for (char* c = s; *c; c++) {
        auto b = static_cast<unsigned char>(*c);
        if (b >= 'a' && b <= 'z')
            *c = static_cast<char>(b - 'a' + 'A');
        else if (b == 0x82 || b == 0x88 || b == 0x8A)
            *c = 'E';
    }
    return s;
}

void NumToText(char* buf, uint16_t n) {
    if (!buf) return;
    char digits[6];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + n % 10);
        n = static_cast<uint16_t>(n / 10);
    } while (n);
    for (int i = 0; i < len; i++) buf[i] = digits[len - 1 - i];
    buf[len] = 0;
}

bool IsMacText(const char* text) {
    if (!text) return true;
    bool fallbackMac = true;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        switch (*p) {
            case 0x0A: case 0x81: case 0x82: case 0x83: case 0x85: case 0x87: case 0x8A: case 0x8B:
            case 0x8C: case 0x93: case 0x96: case 0x97: case 0xF8:
                return false;
            case 0x8D: case 0x8E: case 0x8F: case 0x90: case 0x91: case 0x94: case 0x95: case 0x99:
            case 0x9D: case 0x9E:
                return true;
            case 0x88:  // DOS e circumflex inside a word, Macintosh a grave before a blank
                fallbackMac = p[1] <= 0x20;
                break;
            case 0x89:  // DOS e diaeresis at the end of a word
                if (p[1] <= 0x20) fallbackMac = false;
                break;
            default:
                break;
        }
    }
    return fallbackMac;
}

void ConvertDosText(char* text) {
    if (!text || IsMacText(text)) return;
    for (char* c = text; *c; c++) *c = static_cast<char>(kDosToMac[static_cast<unsigned char>(*c)]);
}

void StripMenuMetaChars(char* text) {
    if (!text) return;
    for (char* c = text; *c; c++)
        if (std::strchr("!(-/;<>", *c)) *c = ' ';
}

bool CopyBoundedText(char* dst, size_t capacity, const char* src) {
    if (!dst || capacity == 0) return false;
    if (!src) src = "";
    size_t n = std::strlen(src);
    bool fits = n < capacity;
    if (!fits) n = capacity - 1;
    std::memcpy(dst, src, n);
    dst[n] = 0;
    return fits;
}

void FormatNumberText(char* dst, size_t size, const char* format, const int32_t* numbers, int count) {
    FormatResourceText(dst, size, format, nullptr, numbers, count);
}

void FormatResourceText(char* dst, size_t size, const char* format, const char* text, const int32_t* numbers,
                        int count) {
    if (!dst || size == 0) return;
    size_t out = 0;
    int used = 0;
    auto put = [&](const char* s) {
        for (; *s && out + 1 < size; s++) dst[out++] = *s;
    };
    for (const char* f = format ? format : ""; *f && out + 1 < size; f++) {
        if (f[0] == '%' && f[1] == '%') {
            dst[out++] = '%';
            f++;
        } else if (f[0] == '%' && f[1] == 's' && text) {
            put(text);
            text = nullptr;
            f++;
        } else if (f[0] == '%' && f[1] == 'd' && used < count) {
            char digits[12];
            std::snprintf(digits, sizeof digits, "%d", static_cast<int>(numbers[used++]));
            put(digits);
            f++;
        } else {
            dst[out++] = *f;
        }
    }
    dst[out] = 0;
}

SelectionRange* SetSelectionRange(SelectionRange* range, int32_t start, int32_t firstStaff, int32_t end,
                                  int32_t lastStaff) {
    if (!range) return range;
    range->startX = start;
    range->endX = end;
    range->firstStaff = firstStaff;
    range->lastStaff = lastStaff;
    return range;
}

// --- Hooks of optional components ---

void NotifyInstrumentDeleted(int16_t) {}
int32_t ReadSettingsHook(int32_t value) { return value; }
bool WriteSettingsHook() { return true; }
bool InstallOptionalDriver(PorteeHandle) { return false; }
int16_t AltSynthNoteOn(int16_t channel, int16_t, int16_t) { return channel; }
int16_t AltSynthNoteOff(int16_t channel, int16_t, int16_t) { return channel; }
int16_t AltSynthProgramChange(int16_t channel, int16_t) { return channel; }
int16_t AltSynthAllNotesOff(int16_t channel) { return channel; }
int32_t AltSynthIdle(int32_t x) { return x; }
const char* OpenVumeWindow(const char* entry) { return entry; }
GrafPort* SaveVumeWindow(GrafPort* window, int16_t) { return window; }
bool IsVumeWindow(GrafPort*) { return false; }
bool IsAuxWindow(GrafPort*) { return false; }
EventRecord* FilterVumeDialog(EventRecord* event) { return event; }
EventRecord* FilterAuxDialog(EventRecord* event) { return event; }
GrafPort* ClickVumeWindow(GrafPort* window, EventRecord*) { return window; }
GrafPort* ActivateVumeWindow(GrafPort* window, bool) { return window; }
GrafPort* KeyAuxWindow(GrafPort* window, EventRecord*) { return window; }
void ClickAuxWindow(GrafPort*, EventRecord*) {}
void CloseAuxWindow(GrafPort*) {}
void IdleAuxWindow(GrafPort*) {}
int16_t ShowHelpTopic(int16_t topic) { return topic; }
int16_t GetExtraBandHeight() { return 0; }
