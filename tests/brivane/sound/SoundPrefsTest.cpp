// The sound settings files, written and read back, damaged, and missing. One test, since every
// case shares the one preferences folder.
#include <gtest/gtest.h>

#include "briioelt.h"
#include "host/headless/audio.h"
#include "soundsettings.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/files/Files.h"

using namespace testsupport;

namespace {

// A settings file written byte by byte through the data-file layer.
template <typename Write>
void WriteFile(const char* name, Write write) {
    ASSERT_EQ(GoToPrefsFolder(), noErr);
    ASSERT_TRUE(OpenDataFile(name, "wb"));
    write();
    ASSERT_TRUE(CloseDataFile());
}

TEST(SoundPrefs, FilesRoundTripAndDamagedValuesAreBounded) {
    ResetToolbox();
    host::headless::ResetAudio();
    TempFolder folder;
    std::string path;
    ASSERT_TRUE(OrvoFromHostPath(folder.path(), &path));
    ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    InitFolders();
    const DigitalOutputSettings savedDigital = GetDigitalOutputSettings();
    const WaveRingSettings savedRing = GetWaveRingSettings();

    // Written and read back.
    SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
    SetWaveRingSettings(WaveRingSettings{0, 500, 2});
    ASSERT_TRUE(SaveSoundDevicePrefs());
    SetConfiguredDeviceName(kDeviceWaveOut, "");
    SetWaveRingSettings(WaveRingSettings{1, 300, 3});
    LoadSoundDevicePrefs();
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveOut), "Brivane PCM capture");
    EXPECT_EQ(GetWaveRingSettings().mode, 0);
    EXPECT_EQ(GetWaveRingSettings().bufferCount, 2);
    EXPECT_EQ(GetDigitalOutputSettings().latency, 1000);  // timer mode: every buffer lags
    SetWaveRingSettings(WaveRingSettings{1, 500, 2});
    ASSERT_TRUE(SaveSoundDevicePrefs());
    LoadSoundDevicePrefs();
    EXPECT_EQ(GetDigitalOutputSettings().latency, 500);

    // A damaged PELRAND.HRD: a name longer than the setting's, a name kept (length 255), a ring
    // of forty buffers of no length.
    WriteFile("PELRAND.HRD", [] {
        WriteFileShort(kSoundDevicePrefsVersion);
        WriteFilePString(std::string(200, 'n').c_str());
        WriteFileByte(255);
        for (int i = 0; i < 4; i++) WriteFilePString("");
        WriteFileByte(0);
        WriteFileShort(1);
        WriteFileLong(0);
        WriteFileShort(40);
    });
    SetConfiguredDeviceName(kDeviceWaveIn, "kept");
    LoadSoundDevicePrefs();
    EXPECT_EQ(std::string(GetConfiguredDeviceName(kDeviceWaveOut)), std::string(kDeviceNameMax, 'n'));
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveIn), "kept");
    EXPECT_EQ(GetWaveRingSettings().bufferCount, kMaxWaveBuffers);
    EXPECT_EQ(GetWaveRingSettings().bufferMillis, kMinWaveBufferMillis);

    // Digit.prf: nothing is applied while no wave output takes any format.
    SetConfiguredDeviceName(kDeviceWaveOut, "");
    WriteFile("Digit.prf", [] { WriteFileShort(1); });
    const DigitalOutputSettings before = GetDigitalOutputSettings();
    LoadDigitPrefs();
    EXPECT_EQ(GetDigitalOutputSettings().voices, before.voices);
    EXPECT_EQ(GetDigitalOutputSettings().rate, before.rate);
    // Written and read back; then damaged values; then another version.
    SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
    ApplyDigitalSettings(22050u << 16, 8, 0, 100, 12, 0, 700);
    ASSERT_TRUE(SaveDigitPrefs());
    SetDigitalOutputSettings(DigitalOutputSettings{44100u << 16, 16, 1, 127, 16, 1, 0});
    LoadDigitPrefs();
    DigitalOutputSettings d = GetDigitalOutputSettings();
    EXPECT_EQ(d.rate, 22050u << 16);
    EXPECT_EQ(d.bits, 8);
    EXPECT_EQ(d.voices, 12);
    EXPECT_EQ(d.latency, 700);
    WriteFile("Digit.prf", [] {
        WriteFileShort(kDigitPrefsVersion);
        WriteFileLong(100);  // no rate
        WriteFileShort(12);
        WriteFileByte(1);
        WriteFileShort(-5);
        WriteFileShort(500);
        WriteFileShort(1);
        WriteFileShort(200);
    });
    LoadDigitPrefs();
    d = GetDigitalOutputSettings();
    EXPECT_EQ(d.rate, 44100u << 16);
    EXPECT_EQ(d.bits, 16);
    EXPECT_EQ(d.volume, 0);
    EXPECT_EQ(d.voices, kMaxSynthVoices);
    // A device that takes only 22 kHz 8-bit mono: the probe settles on it.
    host::headless::SetAudioDevices(1, host::kAudio22kMono8);
    WriteFile("Digit.prf", [] { WriteFileShort(1); });
    LoadDigitPrefs();
    d = GetDigitalOutputSettings();
    EXPECT_EQ(d.rate, 22050u << 16);
    EXPECT_EQ(d.bits, 8);
    EXPECT_EQ(d.stereo, 0);

    SetConfiguredDeviceName(kDeviceWaveOut, "");
    SetConfiguredDeviceName(kDeviceWaveIn, "");
    SetDigitalOutputSettings(savedDigital);
    SetWaveRingSettings(savedRing);
    host::headless::ResetAudio();
    ResetToolbox();
}

TEST(SoundPrefs, DefaultsFollowTheMachineSpeed) {
    struct Case {
        uint16_t speed;
        int16_t voices;
        uint8_t stereo;
        int16_t interpolation;
        uint32_t hz;
    } cases[] = {
        {30000, 16, 1, 1, 44100}, {9000, 10, 0, 1, 44100}, {3000, 10, 0, 0, 22050}, {65000, 32, 1, 1, 44100},
    };
    for (const Case& c : cases) {
        const DigitalOutputSettings d = DefaultDigitalSettings(c.speed);
        EXPECT_EQ(d.voices, c.voices) << c.speed;
        EXPECT_EQ(d.stereo, c.stereo) << c.speed;
        EXPECT_EQ(d.interpolation, c.interpolation) << c.speed;
        EXPECT_EQ(d.rate >> 16, c.hz) << c.speed;
    }
}

}  // namespace
