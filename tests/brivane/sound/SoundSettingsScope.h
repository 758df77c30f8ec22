// The sound settings of one test: a settings folder of its own inside a temporary folder, which is
// also the current one, and every setting put back when the scope ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "briioelt.h"
#include "host/host.h"
#include "soundsettings.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"

namespace soundtest {

class ScopedSoundSettings {
public:
    explicit ScopedSoundSettings(const testsupport::TempFolder& folder) {
        // Nothing else that runs at the same time shares these files.
        host::SetSettingsFolder(folder.path() + "config/");
        std::string path;
        EXPECT_TRUE(OrvoFromHostPath(folder.path(), &path));
        EXPECT_TRUE(OrvoEnterFolder(path.c_str()));
        InitFolders();
        for (int16_t s = 0; s < kDeviceSlots; s++) names_[s] = GetConfiguredDeviceName(s);
        digital_ = GetDigitalOutputSettings();
        ring_ = GetWaveRingSettings();
    }
    ~ScopedSoundSettings() {
        for (int16_t s = 0; s < kDeviceSlots; s++) SetConfiguredDeviceName(s, names_[s].c_str());
        SetDigitalOutputSettings(digital_);
        SetWaveRingSettings(ring_);
        host::SetSettingsFolder("");
    }
    ScopedSoundSettings(const ScopedSoundSettings&) = delete;
    ScopedSoundSettings& operator=(const ScopedSoundSettings&) = delete;

    // The host path of a file in the preferences folder.
    static std::string PrefsPath(const char* name) {
        EXPECT_EQ(GoToPrefsFolder(), noErr);
        std::string host;
        EXPECT_TRUE(OrvoHostPathInFolder(name, &host));
        return host;
    }

private:
    std::string names_[kDeviceSlots];
    DigitalOutputSettings digital_{};
    WaveRingSettings ring_{};
};

}  // namespace soundtest
