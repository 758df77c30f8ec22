/*
 * Alerts the user through the host's beep and message box, or by flashing the menu bar. Three
 * atomics carry the state between calls: the box-up flag, the audio flag and the inversion hook.
 * With sound off, SysBeep blocks its caller until the flash ends.
 */
#include "toolbox/system/SysError.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "host/host.h"
#include "toolbox/time/Time.h"

namespace {
std::atomic<bool> gBoxShown{false};
std::atomic<int> gAudioFlag{1};
std::atomic<void (*)()> gMenuBarInvert{nullptr};
}  // namespace

void OrvoShowSystemError(const char* text) {
    bool expected = false;
    if (!gBoxShown.compare_exchange_strong(expected, true)) return;
    if (gAudioFlag.load() == 1) host::Beep(1);
    host::MessageBox("Erreur systeme W-ORVO", text ? text : "");
    gBoxShown.store(false);
}

void OrvoSetAudioFlagValue(int flag) { gAudioFlag.store(flag ? 1 : 0); }

int OrvoAudioFlagValue() { return gAudioFlag.load(); }

void OrvoSetMenuBarInvertHook(void (*invert)()) { gMenuBarInvert.store(invert); }

void SysBeep(int16_t duration) {
    if (gAudioFlag.load() == 1) {
        host::Beep(0);
        return;
    }
    // Loaded once, so both inversions go through the same hook even if another is set during the
    // wait.
    void (*invert)() = gMenuBarInvert.load();
    if (invert) invert();
    // The wait is counted in ticks, so it follows whatever clock the ticks come from.
    uint32_t start = static_cast<uint32_t>(TickCount());
    // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFFE to 3 is 5 ticks.
    while (static_cast<int32_t>(static_cast<uint32_t>(TickCount()) - start) < duration)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (invert) invert();
}
