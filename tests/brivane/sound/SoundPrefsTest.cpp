// The sound settings files, written and read back, damaged, and missing. One test, since every
// case shares the one preferences folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "briioelt.h"
#include "host/headless/audio.h"
#include "SoundSettingsScope.h"
#include "soundsettings.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/files/Files.h"
#include "toolbox/time/Time.h"

using namespace testsupport;

namespace {

// A settings file written byte by byte through the data-file layer.
template <typename Write>
void WriteFile(const char* name, Write write) {
    // The ASSERT macros return from WriteFile alone, so after a failure here the calling test runs
    // on with the failure recorded. The writers take no file argument: write() fills whatever file
    // OpenDataFile opened and must run before CloseDataFile.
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
    // The settings are global and outlive the test, so they are copied here before the first
    // change and put back at the end.
    const DigitalOutputSettings savedDigital = GetDigitalOutputSettings();
    const WaveRingSettings savedRing = GetWaveRingSettings();

    // Written and read back.
    SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
    // The ring is given as mode, milliseconds per buffer, number of buffers.
    SetWaveRingSettings(WaveRingSettings{0, 500, 2});
    ASSERT_TRUE(SaveSoundDevicePrefs());
    // Other values go in before the load, so the checks below can pass only if the load brings the
    // saved ones back.
    SetConfiguredDeviceName(kDeviceWaveOut, "");
    SetWaveRingSettings(WaveRingSettings{1, 300, 3});
    LoadSoundDevicePrefs();
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveOut), "Brivane PCM capture");
    EXPECT_EQ(GetWaveRingSettings().mode, 0);
    EXPECT_EQ(GetWaveRingSettings().bufferCount, 2);
    EXPECT_EQ(GetDigitalOutputSettings().latency, 1000);  // timer mode: every buffer lags
    // Mode 1 counts one buffer fewer than the ring has: (2 - 1) * 500 = 500 ms, against 2 * 500 =
    // 1000 ms in mode 0 above.
    SetWaveRingSettings(WaveRingSettings{1, 500, 2});
    ASSERT_TRUE(SaveSoundDevicePrefs());
    LoadSoundDevicePrefs();
    EXPECT_EQ(GetDigitalOutputSettings().latency, 500);

    // A damaged PELRAND.HRD: a name longer than the setting's, a name kept (length 255), a ring
    // of forty buffers of no length.
    WriteFile("PELRAND.HRD", [] {
        // The order is that of the file: the version, one Pascal string for each device slot, then
        // the ring. The 200 characters land in the wave output slot and come back cut to
        // kDeviceNameMax.
        WriteFileShort(kSoundDevicePrefsVersion);
        WriteFilePString(std::string(200, 'n').c_str());
        // A bare length byte with no characters after it. 255 marks a slot to leave alone, which
        // is not the same as an empty string, since that one clears the name.
        WriteFileByte(255);
        for (int i = 0; i < 4; i++) WriteFilePString("");
        WriteFileByte(0);
        WriteFileShort(1);
        // The buffer length of 0 must come back as kMinWaveBufferMillis and the count of 40 as
        // kMaxWaveBuffers: bad numbers are brought to the nearest bound and the rest of the file
        // is still used.
        WriteFileLong(0);
        WriteFileShort(40);
    });
    // Set after the file is written, so this name can survive the load only if the 255 really
    // skips the slot.
    SetConfiguredDeviceName(kDeviceWaveIn, "kept");
    LoadSoundDevicePrefs();
    EXPECT_EQ(std::string(GetConfiguredDeviceName(kDeviceWaveOut)), std::string(kDeviceNameMax, 'n'));
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveIn), "kept");
    EXPECT_EQ(GetWaveRingSettings().bufferCount, kMaxWaveBuffers);
    EXPECT_EQ(GetWaveRingSettings().bufferMillis, kMinWaveBufferMillis);

    // Digit.prf: nothing is applied while no wave output takes any format.
    SetConfiguredDeviceName(kDeviceWaveOut, "");
    WriteFile("Digit.prf", [] { WriteFileShort(1); });
    // Taken just before the load, to show that it leaves the voices and the rate as they stood.
    const DigitalOutputSettings before = GetDigitalOutputSettings();
    LoadDigitPrefs();
    EXPECT_EQ(GetDigitalOutputSettings().voices, before.voices);
    EXPECT_EQ(GetDigitalOutputSettings().rate, before.rate);
    // Written and read back; then damaged values; then another version.
    SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
    // The arguments follow the order of the DigitalOutputSettings fields: rate, bits, stereo,
    // volume, voices, interpolation, latency. Rates are 16.16 fixed point, and the u suffix
    // matters: 44100 << 16 is 2890137600, too large for a signed 32-bit integer.
    ApplyDigitalSettings(22050u << 16, 8, 0, 100, 12, 0, 700);
    ASSERT_TRUE(SaveDigitPrefs());
    SetDigitalOutputSettings(DigitalOutputSettings{44100u << 16, 16, 1, 127, 16, 1, 0});
    LoadDigitPrefs();
    DigitalOutputSettings d = GetDigitalOutputSettings();
    EXPECT_EQ(d.rate, 22050u << 16);
    EXPECT_EQ(d.bits, 8);
    EXPECT_EQ(d.voices, 12);
    // The latency was set to 0 before the load, so 700 is the number stored in the file and not
    // one worked out from the wave ring.
    EXPECT_EQ(d.latency, 700);
    WriteFile("Digit.prf", [] {
        // The fields take 2 + 4 + 2 + 1 + 2 + 2 + 2 + 2 = 17 bytes. A rate or a sample size that
        // does not exist falls back to 44100 Hz and 16 bits, while volume and voices are clamped:
        // -5 becomes 0 and 500 becomes kMaxSynthVoices.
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

// Slower machines give up features in steps. From 30000 to 9000 stereo goes and the voices drop
// from 16 to 10; at 3000 interpolation goes too and the rate is halved. The speeds lie inside the
// steps, so the exact limits between them are not tested.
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
        // The upper 16 bits of the fixed-point rate are the whole hertz, which is how the table
        // gives them.
        EXPECT_EQ(d.rate >> 16, c.hz) << c.speed;
    }
}

}  // namespace

// A preferences folder of its own, and the settings put back afterwards.
class SoundSettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetToolbox();
        host::headless::ResetAudio();
        scope = std::make_unique<soundtest::ScopedSoundSettings>(folder);
    }
    // Googletest calls TearDown even when an ASSERT has ended the test body early, so the settings
    // are put back on that path too. The scope goes first, while the folder it was built on still
    // exists.
    void TearDown() override {
        scope.reset();
        host::headless::ResetAudio();
        ResetToolbox();
    }
    static std::string PrefsPath(const char* name) { return soundtest::ScopedSoundSettings::PrefsPath(name); }
    TempFolder folder;
    std::unique_ptr<soundtest::ScopedSoundSettings> scope;
};

TEST_F(SoundSettingsFiles, SettingsRoundTripThroughTheFiles) {
    struct Case {
        const char* what;
        // Indexed by slot number, the same index SetConfiguredDeviceName takes.
        const char* names[kDeviceSlots];
        WaveRingSettings ring;
        // Mode 1 gives 500 * (3 - 1) = 1000, mode 0 gives 20 * 2 = 40 and 2000 * 3 = 6000. The
        // digital settings of each case end with the same number, so both files agree on it.
        int16_t latency;  // from the ring
        DigitalOutputSettings digital;
    } cases[] = {
        {"the defaults", {"Brivane PCM capture", "", "Brivane MIDI 1", "Brivane MIDI 2", "Brivane MIDI 3", ""},
         {1, 500, 3}, 1000, {44100u << 16, 16, 1, 127, 16, 1, 1000}},
        {"timer mode, two short buffers", {"", "", "Brivane MIDI 3", "Brivane MIDI 3", "", ""},
         {0, 20, 2}, 40, {22050u << 16, 8, 0, 0, 1, 0, 40}},
        {"the longest names and buffers", {"\xc9", "b", "c", "d", "e", "f"}, {0, 2000, 3}, 6000,
         {11025u << 16, 16, 1, 64, 32, 1, 6000}},
    };
    // Exactly kDeviceNameMax characters, the longest name that comes back uncut. The table keeps a
    // bare pointer, so the string must live until the loop is done.
    std::string longName(kDeviceNameMax, 'L');
    cases[2].names[0] = longName.c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t s = 0; s < kDeviceSlots; s++) SetConfiguredDeviceName(s, c.names[s]);
        SetWaveRingSettings(c.ring);
        ASSERT_TRUE(SaveSoundDevicePrefs());
        SetDigitalOutputSettings(c.digital);
        ASSERT_TRUE(SaveDigitPrefs());
        // Every slot gets a name that no case uses. An empty name in the table must therefore be
        // stored and loaded as empty, not passed over.
        for (int16_t s = 0; s < kDeviceSlots; s++) SetConfiguredDeviceName(s, "other");
        SetWaveRingSettings(WaveRingSettings{1, 300, 3});
        SetDigitalOutputSettings(DigitalOutputSettings{44100u << 16, 16, 1, 1, 2, 1, 0});
        LoadSoundDevicePrefs();
        for (int16_t s = 0; s < kDeviceSlots; s++) EXPECT_STREQ(GetConfiguredDeviceName(s), c.names[s]) << s;
        EXPECT_EQ(GetWaveRingSettings().mode, c.ring.mode);
        EXPECT_EQ(GetWaveRingSettings().bufferMillis, c.ring.bufferMillis);
        EXPECT_EQ(GetWaveRingSettings().bufferCount, c.ring.bufferCount);
        // The line before the load set the latency to 0, so loading the device file must itself
        // derive it from the ring.
        EXPECT_EQ(GetDigitalOutputSettings().latency, c.latency);
        // The wave output of the first case takes every format, so Digit.prf comes back whole.
        SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
        // The second case leaves the wave output without a name, and then this load would apply
        // nothing. The name is set above once the slots have been checked.
        LoadDigitPrefs();
        const DigitalOutputSettings d = GetDigitalOutputSettings();
        EXPECT_EQ(d.rate, c.digital.rate);
        EXPECT_EQ(d.bits, c.digital.bits);
        EXPECT_EQ(d.stereo, c.digital.stereo);
        EXPECT_EQ(d.volume, c.digital.volume);
        EXPECT_EQ(d.voices, c.digital.voices);
        EXPECT_EQ(d.interpolation, c.digital.interpolation);
        EXPECT_EQ(d.latency, c.digital.latency);
    }
}

// Every truncation of a whole file: the device file changes nothing, Digit.prf gives the defaults
// of the machine's speed; neither ever reads past what it holds.
TEST_F(SoundSettingsFiles, TruncatedFilesChangeNothingOrGiveTheDefaults) {
    SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
    SetConfiguredDeviceName(kDeviceWaveIn, "in");
    SetWaveRingSettings(WaveRingSettings{0, 700, 2});
    ASSERT_TRUE(SaveSoundDevicePrefs());
    const std::vector<uint8_t> devices = ReadFile(PrefsPath("PELRAND.HRD"));
    ApplyDigitalSettings(22050u << 16, 8, 0, 90, 9, 0, 321);
    ASSERT_TRUE(SaveDigitPrefs());
    const std::vector<uint8_t> digit = ReadFile(PrefsPath("Digit.prf"));
    ASSERT_EQ(digit.size(), 17u);
    // LoadDigitPrefs is expected to fall back to these same values. The file holds 9 voices, a
    // count that none of the speeds tried in the defaults test gives, so a half-read file would
    // show.
    DigitalOutputSettings defaults = DefaultDigitalSettings(OrvoMachineSpeed());

    // Starting at 2 keeps the version number whole, so it is the data after it that runs short.
    // The full length is left out because that file is valid.
    for (size_t n = 2; n < devices.size(); n++) {
        SCOPED_TRACE(n);
        WriteFile("PELRAND.HRD", [&] { WriteFileBlock(devices.data(), static_cast<int32_t>(n)); });
        // Put back for each length. The longer cuts still contain the whole name "in", so finding
        // "kept" shows that no name is applied until the ring has been read as well.
        SetConfiguredDeviceName(kDeviceWaveIn, "kept");
        SetWaveRingSettings(WaveRingSettings{1, 300, 3});
        LoadSoundDevicePrefs();
        EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveIn), "kept");
        EXPECT_EQ(GetWaveRingSettings().bufferMillis, 300);
        EXPECT_EQ(GetWaveRingSettings().mode, 1);
    }
    // Lengths 2 to 16. At 16 a single byte of the latency is missing, and still the rate, voices
    // and bits read before it must be dropped for the defaults.
    for (size_t n = 2; n < digit.size(); n++) {
        SCOPED_TRACE(n);
        WriteFile("Digit.prf", [&] { WriteFileBlock(digit.data(), static_cast<int32_t>(n)); });
        LoadDigitPrefs();
        const DigitalOutputSettings d = GetDigitalOutputSettings();
        EXPECT_EQ(d.rate, defaults.rate);
        EXPECT_EQ(d.voices, defaults.voices);
        EXPECT_EQ(d.bits, defaults.bits);
    }
}

// A save that cannot finish leaves the former file whole under its name.
TEST_F(SoundSettingsFiles, AFailedSaveKeepsTheFormerFile) {
    SetWaveRingSettings(WaveRingSettings{0, 900, 2});
    ASSERT_TRUE(SaveSoundDevicePrefs());
    ASSERT_TRUE(SaveDigitPrefs());
    const std::vector<uint8_t> devices = ReadFile(PrefsPath("PELRAND.HRD"));
    const std::vector<uint8_t> digit = ReadFile(PrefsPath("Digit.prf"));
    // The temporary files cannot be made where folders of their names stand.
    std::filesystem::create_directory(PrefsPath("PELRAND.HRD") + ".tmp~");
    std::filesystem::create_directory(PrefsPath("Digit.prf") + ".tmp~");
    // These differ from what the files hold, so a save that got through, even in part, would
    // change the bytes compared below.
    SetWaveRingSettings(WaveRingSettings{1, 100, 3});
    ApplyDigitalSettings(11025u << 16, 8, 0, 1, 1, 0, 5);
    EXPECT_FALSE(SaveSoundDevicePrefs());
    EXPECT_FALSE(SaveDigitPrefs());
    // Clears the file error so that the failures provoked here do not carry over into later file
    // calls.
    SetFileError(0);
    EXPECT_EQ(ReadFile(PrefsPath("PELRAND.HRD")), devices);
    EXPECT_EQ(ReadFile(PrefsPath("Digit.prf")), digit);
}

// FormatHardwareReport works from the structure alone, so no device or file is needed and the text
// is compared whole, with its order, spacing and trailing blanks.
TEST(HardwareReport, ListsEveryDeviceWithWhatTheSettingsMakeOfIt) {
    HardwareReport r;
    r.product = "Brivane";
    r.buildDate = "Feb 10 1998";
    r.buildTime = "07:54:23";
    r.today = "27/12/2026";
    ReportDevice port{};
    port.reachable = true;
    port.name = "Brivane MIDI 1";
    port.technology = 1;
    // Bits 0, 2 and 15, printed as channels 1, 3 and 16.
    port.channelMask = 0x8005;
    port.support = 5;
    // Ports count from 0 and print from 1: 0 and 2 become MIDI 1 and MIDI 3, with one line for
    // each.
    port.midiPorts = {0, 2};
    port.manufacturer = 2;
    port.product = 10;
    port.versionMajor = 1;
    port.versionMinor = 5;
    // Left unreachable, it still counts among the 2 outputs but prints nothing beyond "Acces
    // impossible".
    ReportDevice lost{};
    ReportDevice wave{};
    wave.reachable = true;
    wave.name = "Brivane PCM capture";
    wave.channels = 2;
    // Three flags joined with |, which come out as one line each in rising order of rate.
    wave.formats = host::kAudio11kMono8 | host::kAudio22kStereo16 | host::kAudio44kMono16;
    wave.configured = true;
    wave.support = 0x11;
    // No name is known for this product, nor for manufacturer 0, so the report prints the bare
    // numbers. The other device's 2 and 10 come out as names.
    wave.product = 99;
    r.midiOut = {port, lost};
    r.waveOut = {wave};
    EXPECT_EQ(FormatHardwareReport(r),
              "------ Etat de la configuration materielle reference Brivane -----\n\n"
              " Brivane : editeur de partitions, synthetiseur numerique et ports MIDI\n"
              " Compilation  :  Feb 10 1998 07:54:23\n"
              " Date du jour : 27/12/2026\n\n"
              "Cartes Midi :\n-------------\n"
              "2 Sorties:\n"
              " * Brivane MIDI 1\n"
              " Configuree comme MIDI 1\n"
              " Configuree comme MIDI 3\n"
              "     Manufacturer : Creative Labs\n"
              "     Product : MPU-401 Output port.\n"
              "     Version : 1.05\n"
              "     Technologie : Midi Hardware Port\n"
              "     Voix : 0\n"
              "     Polyphonie : 0\n"
              "     Canaux :\n     1 3 16 \n"
              "     Supporte le changement de volume\n"
              "     Supporte le 'patch caching'\n"
              " * Acces impossible\n"
              "0 Entrees :\n"
              "\nCartes Numeriques :\n-------------------\n"
              "1 Sorties 'Wave' :\n"
              " * Brivane PCM capture\n"
              " Configuree comme Sortie numérique\n"
              "     Manufacturer : 0\n"
              "     Product : 99\n"
              "     Version : 0.00\n"
              "     Stereo.\n"
              "     Formats supportes :\n"
              "      11 KHz Mono,   8 bits\n"
              "      22 KHz Stereo, 16 bits\n"
              "      44 KHz Mono,   16 bits\n"
              "     Supporte le changement de volume.\n"
              "     Supporte le changement de frequence d'echantillonage.\n"
              "0 Entrees 'Wave' :\n");
}

TEST_F(SoundSettingsFiles, TheReportIsWrittenInTheSettingsFolder) {
    host::headless::SetAudioDevices(1, host::kAudio44kStereo16);
    SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
    SetConfiguredDeviceName(kDeviceMidiOut1, "Brivane MIDI 1");
    ASSERT_TRUE(WriteHardwareReport());
    const std::vector<uint8_t> bytes = ReadFile(PrefsPath("Carte.log"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find(" * Brivane PCM capture\n Configuree comme Sortie numérique\n"), std::string::npos) << text;
    // Searching across the line break shows that this format is the last line of its device and
    // that no wave input follows.
    EXPECT_NE(text.find("      44 KHz Stereo, 16 bits\n0 Entrees 'Wave' :\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" * Brivane MIDI 1\n Configuree comme MIDI 1\n"), std::string::npos) << text;
    // Today's date, day first, with the whole year.
    DateTimeRec today{};
    uint32_t now = 0;
    GetDateTime(&now);
    Secs2Date(now, &today);
    char line[64];
    // The year counts from 1900, so 126 prints as 2026. The text takes 27 characters and fits the
    // buffer.
    std::snprintf(line, sizeof line, " Date du jour : %02d/%02d/%04d\n", today.day, today.month, today.year + 1900);
    EXPECT_NE(text.find(line), std::string::npos) << text;
}
