// The sound device settings: which device of each kind the user chose, by name.
#pragma once

#include <cstdint>

enum : int16_t {
    kDeviceWaveOut = 0,
    kDeviceWaveIn = 1,
    kDeviceMidiOut1 = 2,  // 2 to 4: MIDI outputs for ports 1 to 3
    kDeviceMidiIn = 5,
    kDeviceSlots = 6,
};

// The index, among the host's devices of that slot's kind, of the device whose name equals the
// slot's setting (without regard to case); -1 when none matches or there are no devices.
int16_t FindConfiguredDevice(int16_t slot);
// The device name a slot is set to (empty for none); unknown slots give "".
const char* GetConfiguredDeviceName(int16_t slot);
void SetConfiguredDeviceName(int16_t slot, const char* name);
// The output kind new instruments get; negative: ChooseOutputKind decides.
int16_t GetDefaultOutputKind();
