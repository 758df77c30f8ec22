// The host's mouse, keyboard and activation turned into events, and the questions about them.
#include <algorithm>
#include <bitset>
#include <cstdlib>

#include "host/host.h"
#include "toolbox/events/EventsInternal.h"
#include "toolbox/system/Prefs.h"
#include "toolbox/time/Time.h"

namespace {

// Physical keys (HID usages) the translation looks at.
enum : uint16_t {
    kUsageCapsLock = 0x39,
    kUsageF4 = 0x3D,
    kUsageLeftCtrl = 0xE0,
    kUsageLeftShift = 0xE1,
    kUsageLeftAlt = 0xE2,
    kUsageRightCtrl = 0xE4,
    kUsageRightShift = 0xE5,
    kUsageRightAlt = 0xE6,
};
constexpr size_t kUsageCount = host::kKeyAltGr + 1;

// The keyUp messages of Ctrl and Alt.
constexpr uintptr_t kCtrlUpMessage = 17;
constexpr uintptr_t kAltUpMessage = 18;

constexpr uint32_t kDoubleClickMillis = 500;
constexpr uint32_t kCaretBlinkMillis = 530;
constexpr int kDoubleClickSlop = 8;

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 2;

struct InputState {
    // The mouse in client pixels of the main window, and the buttons down.
    int16_t h = 0;
    int16_t v = 0;
    uint8_t buttons = 0;
    // The two last mouseDowns, in ticks; downs counts them up to 2.
    uint32_t lastDown = 0;
    uint32_t previousDown = 0;
    int downs = 0;
    // Keys held, and caps lock's own state.
    std::bitset<kUsageCount> held;
    bool capsLock = false;
    // The key translation's own view of Ctrl and Alt: an Alt press or a character typed with Alt
    // held forgets Ctrl, so that AltGr characters are not taken for commands.
    bool ctrlDown = false;
    bool altDown = false;
};

InputState gInput;
int16_t gScrollH = 0;
int16_t gScrollV = 0;
int16_t gMenuBarHeight = 0;

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

bool IsCtrl(uint16_t usage) { return usage == kUsageLeftCtrl || usage == kUsageRightCtrl; }
bool IsAlt(uint16_t usage) { return usage == kUsageLeftAlt || usage == kUsageRightAlt; }

bool CtrlHeld() {
    return gInput.held[kUsageLeftCtrl] || gInput.held[kUsageRightCtrl] || gInput.held[host::kKeyAltGr];
}
bool AltHeld() {
    return gInput.held[kUsageLeftAlt] || gInput.held[kUsageRightAlt] || gInput.held[host::kKeyAltGr];
}
bool ShiftHeld() { return gInput.held[kUsageLeftShift] || gInput.held[kUsageRightShift]; }

bool MacCharacter(uint32_t codePoint, uint8_t* macChar) {
    if (codePoint == 0) return false;
    if (const auto convert = orvo_events::Hooks().macCharacter) return convert(codePoint, macChar);
    if (codePoint >= 0x80) return false;
    *macChar = static_cast<uint8_t>(codePoint);
    return true;
}

// With Ctrl (and not Alt): letters give their upper-case character (by the layout's letter where
// the key has one), digits and the keypad's digits and operators their character.
uint8_t CommandCharacter(uint16_t usage, uint32_t baseChar) {
    if (baseChar >= 'a' && baseChar <= 'z') return static_cast<uint8_t>(baseChar - 'a' + 'A');
    if (baseChar >= 'A' && baseChar <= 'Z') return static_cast<uint8_t>(baseChar);
    if (usage >= 0x1E && usage <= 0x27) return usage == 0x27 ? '0' : static_cast<uint8_t>('1' + usage - 0x1E);
    if (usage >= 0x59 && usage <= 0x62) return usage == 0x62 ? '0' : static_cast<uint8_t>('1' + usage - 0x59);
    switch (usage) {
        case 0x54: return '/';
        case 0x55: return '*';
        case 0x56: return '-';
        case 0x57: return '+';
        case 0x63: return '.';
    }
    // A layout without Latin letters: the letter of the place.
    if ((baseChar == 0 || baseChar >= 0x80) && usage >= 0x04 && usage <= 0x1D)
        return static_cast<uint8_t>('A' + usage - 0x04);
    return 0;
}

// Keys that give a keyDown whatever the modifiers; 0 for the others.
uintptr_t SpecialKeyMessage(uint16_t usage) {
    switch (usage) {
        case 0x4B: return 0x0B;  // page up
        case 0x4E: return 0x0C;  // page down
        case 0x4D: return 0x04;  // end
        case 0x4A: return 0x01;  // home
        case 0x50: return 0x1C;  // left
        case 0x52: return 0x1E;  // up
        case 0x4F: return 0x1D;  // right
        case 0x51: return 0x1F;  // down
        case 0x49: return 0x05;  // insert: help
        case 0x4C: return 0x7F;  // delete
    }
    if (usage >= 0x3A && usage <= 0x45)  // F1-F12: the function-key character with the key code
        return 0x10 | static_cast<uintptr_t>(OrvoMacKeyCode(usage)) << 8;
    return 0;
}

// A character typed with Alt: a menu title's mnemonic clicks that title; D, P, M, T and W give
// their key codes.
void SystemCharacter(uint32_t codePoint) {
    uint8_t ch = 0;
    if (!MacCharacter(codePoint, &ch)) return;
    Point centre;
    if (const auto mnemonic = orvo_events::Hooks().menuMnemonic; mnemonic && mnemonic(ch, &centre)) {
        const int16_t h = gInput.h, v = gInput.v;
        // The menu bar scrolls sideways only.
        gInput.h = Clamp16(centre.h - gScrollH);
        gInput.v = centre.v;
        PostEvent(mouseDown, 0);
        PostEvent(mouseUp, 0);
        gInput.h = h;
        gInput.v = v;
        return;
    }
    uintptr_t code = 0;
    switch (ch) {
        case 'D': case 'd': code = 0x02; break;
        case 'P': case 'p': code = 0x23; break;
        case 'M': case 'm': code = 0x29; break;
        case 'T': case 't': code = 0x11; break;
        case 'W': case 'w': code = 0x06; break;
        default: return;
    }
    PostEvent(keyDown, code << 8);
}

void ReleaseKeys() {
    gInput.held.reset();
    gInput.ctrlDown = gInput.altDown = false;
}

void PressButton(uint8_t bit) {
    if (gInput.buttons & bit) return;
    gInput.buttons |= bit;
    PostEvent(mouseDown, 0);
}

void ReleaseButton(uint8_t bit) {
    if (!(gInput.buttons & bit)) return;
    gInput.buttons &= static_cast<uint8_t>(~bit);
    // The right button's mouseUp reads as an option-click like its mouseDown.
    const EventModifiers extra = (bit == kRightButton && gInput.buttons == 0) ? optionKey : 0;
    orvo_events::Post(mouseUp, 0, extra, nullptr);
}

void MoveTo(int32_t h, int32_t v) {
    gInput.h = Clamp16(h);
    gInput.v = Clamp16(v);
}

uint32_t Ticks() { return static_cast<uint32_t>(TickCount()); }

}  // namespace

namespace orvo_events {

EventModifiers CurrentModifiers() {
    EventModifiers m = activeFlag;
    if (gInput.buttons) m |= btnState;
    const bool ctrl = CtrlHeld(), alt = AltHeld();
    if (ctrl && !alt) m |= cmdKey;
    if (alt && !ctrl) m |= optionKey;
    if (ShiftHeld()) m |= shiftKey;
    if (gInput.buttons == kRightButton) m |= optionKey;
    return m;
}

uint8_t ButtonByte() { return gInput.buttons; }

void NoteMouseDown() {
    gInput.previousDown = gInput.lastDown;
    gInput.lastDown = Ticks();
    gInput.downs = std::min(gInput.downs + 1, 2);
}

}  // namespace orvo_events

// --- Input from the host ---

void OrvoPostMouseMove(int32_t h, int32_t v, uint8_t buttons) {
    MoveTo(h, v);
    orvo_events::ApplyCursor();
    for (uint8_t bit : {kLeftButton, kRightButton}) {
        if (buttons & bit)
            PressButton(bit);
        else
            ReleaseButton(bit);
    }
}

void OrvoPostMouseButton(int32_t h, int32_t v, uint8_t button, bool down) {
    if (button != kLeftButton && button != kRightButton) return;
    MoveTo(h, v);
    if (down)
        PressButton(button);
    else
        ReleaseButton(button);
}

void OrvoPostKey(uint16_t usage, bool down, uint32_t baseChar) {
    if (usage >= kUsageCount) return;
    const bool altGr = usage == host::kKeyAltGr;
    if (!down) {
        gInput.held[usage] = false;
        if (IsCtrl(usage) || altGr) {
            gInput.ctrlDown = false;
            PostEvent(keyUp, kCtrlUpMessage);
        }
        if (IsAlt(usage) || altGr) {
            gInput.altDown = false;
            PostEvent(keyUp, kAltUpMessage);
        }
        return;
    }
    const bool repeat = gInput.held[usage];
    gInput.held[usage] = true;
    if (usage == kUsageCapsLock && !repeat) gInput.capsLock = !gInput.capsLock;
    if (IsCtrl(usage)) {
        gInput.ctrlDown = true;
        return;
    }
    if (IsAlt(usage) || altGr) {
        gInput.altDown = true;
        gInput.ctrlDown = false;
        return;
    }
    if (usage == kUsageF4 && gInput.altDown) {
        if (const auto close = orvo_events::Hooks().closeRequest) close();
        return;
    }
    uintptr_t message = 0;
    if (gInput.ctrlDown && !gInput.altDown) message = CommandCharacter(usage, baseChar);
    if (!message) message = SpecialKeyMessage(usage);
    if (message) {
        PostEvent(keyDown, message);
        return;
    }
    if (AltHeld() && !CtrlHeld() && baseChar) SystemCharacter(baseChar);
}

void OrvoPostChar(uint32_t codePoint) {
    // With Alt alone the key went the way of system characters.
    if (AltHeld() && !CtrlHeld()) return;
    if (gInput.altDown) gInput.ctrlDown = false;
    if (gInput.ctrlDown) return;
    uint8_t ch = 0;
    if (MacCharacter(codePoint, &ch)) PostEvent(keyDown, ch);
}

void OrvoPostActivate(bool active) {
    const OrvoEventHooks& hooks = orvo_events::Hooks();
    if (!active) {
        if (hooks.suspending) hooks.suspending();
        // Keys released while another program has the focus never reach us.
        ReleaseKeys();
        PostEvent(osEvt, kOrvoSuspendMessage);
        return;
    }
    OrvoReadIniPrefs();
    if (hooks.resuming) hooks.resuming();
    PostEvent(osEvt, kOrvoResumeMessage);
}

void OrvoSetScrollOffsets(int16_t h, int16_t v, int16_t menuBarHeight) {
    gScrollH = h;
    gScrollV = v;
    gMenuBarHeight = menuBarHeight;
}

void OrvoGetScrollOffsets(int16_t* h, int16_t* v, int16_t* menuBarHeight) {
    if (h) *h = gScrollH;
    if (v) *v = gScrollV;
    if (menuBarHeight) *menuBarHeight = gMenuBarHeight;
}

void OrvoResetInput() {
    gInput = InputState{};
    gScrollH = gScrollV = gMenuBarHeight = 0;
}

// --- Mouse ---

int16_t Button() {
    OrvoPumpMessages(0);
    return gInput.buttons;
}

Boolean StillDown() { return Button() != 0 && !orvo_events::Queued(mUpMask); }

Boolean WaitMouseUp() {
    if (StillDown()) return true;
    orvo_events::TakeQueued(mUpMask);
    return false;
}

void OrvoGetRawMouse(Point* where) {
    if (!where) return;
    where->h = Clamp16(gInput.h + gScrollH);
    where->v = gInput.v >= gMenuBarHeight ? Clamp16(gInput.v + gScrollV) : gInput.v;
}

void GetMouse(Point* where) {
    if (!where) return;
    OrvoGetRawMouse(where);
    if (const auto toLocal = orvo_events::Hooks().globalToLocal) toLocal(where);
}

uint32_t GetDblTime() { return kDoubleClickMillis * 6 / 100; }
uint32_t GetCaretTime() { return kCaretBlinkMillis * 6 / 100; }

Boolean OrvoIsDoubleClick() {
    if (gInput.downs < 2) return false;
    const uint32_t limit = GetDblTime();
    return gInput.lastDown - gInput.previousDown < limit && Ticks() - gInput.lastDown < limit;
}

Boolean OrvoWaitDoubleClick() {
    const uint32_t start = Ticks();
    Point origin;
    OrvoGetRawMouse(&origin);
    // 0 down at the start, 1 up, 2 up after a down, 3 down again.
    int state = Button() == 0 ? 1 : 0;
    while (Ticks() - start < GetDblTime() && state < 3) {
        OrvoPumpMessages(orvo_events::kIdleWaitMillis);
        const bool down = gInput.buttons != 0;
        if ((state == 0 && down) || (state == 1 && !down) || (state == 2 && down)) ++state;
        Point now;
        OrvoGetRawMouse(&now);
        if (std::abs(now.h - origin.h) + std::abs(now.v - origin.v) > kDoubleClickSlop) return false;
    }
    FlushEvents(mDownMask | mUpMask, 0);
    return state == 3;
}

// --- Keyboard ---

void GetKeys(KeyMap keys) {
    if (!keys) return;
    for (int i = 0; i < 4; i++) keys[i] = 0;
    const bool ctrl = CtrlHeld(), alt = AltHeld();
    if (ShiftHeld()) OrvoSetKeyMapBit(keys, 56);
    if (ctrl && !alt) OrvoSetKeyMapBit(keys, 55);
    if (alt && !ctrl) OrvoSetKeyMapBit(keys, 58);
    if (gInput.capsLock) OrvoSetKeyMapBit(keys, 57);
    for (uint16_t usage = 0; usage < 256; usage++)
        if (gInput.held[usage]) OrvoSetKeyMapBit(keys, OrvoMacKeyCode(usage));
}
