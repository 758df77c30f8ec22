#include "toolbox/system/SysError.h"

#include <atomic>

#include "host/host.h"

namespace {
std::atomic<bool> gBoxShown{false};
std::atomic<int> gAudioFlag{1};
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
