// The sound devices and digital output dialogs driven by scripted clicks and keys: what OK keeps,
// what Cancel and Escape undo, the format list of a device that takes only some formats, and how
// both dialogs look in each language.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SoundSettingsScope.h"
#include "host/headless/audio.h"
#include "host/headless/headless.h"
#include "midiout.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "toolbox/menus/Menus.h"

namespace appdialogs_test {
namespace {

using testsupport::TempFolder;

// One step of a script: clicks on items of the front dialog, or keys.
struct Action {
    enum Kind { kClick, kKey, kPopUp, kRowClick, kGolden } kind;
    int16_t item;        // kClick, kPopUp, kRowClick
    int16_t value;       // kPopUp: items to move from the one shown; kRowClick: the row
    const char* text;    // kKey: the keys; kGolden: the picture's name
};

class SoundDialogsTest : public AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        host::headless::ResetAudio();
        scope = std::make_unique<soundtest::ScopedSoundSettings>(folder);
        SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
        SetWaveRingSettings(WaveRingSettings{1, 500, 3});
        SetDigitalOutputSettings(DigitalOutputSettings{44100u << 16, 16, 1, 100, 16, 1, 1000});
        gScript = {};
        gAt = 0;
        gStep = RunScript;
    }
    void TearDown() override {
        scope.reset();
        host::headless::ResetAudio();
        AppDialogsTest::TearDown();
    }
    static Point ItemCentre(int16_t item) {
        Rect r;
        DialogPtr dialog = FrontWindow();
        GetItemRect(dialog, item, &r);
        return Global(dialog, static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2));
    }
    static int16_t MenuItemHeight() {
        MenuHandle m = NewMenu(999, "");
        AppendMenu(m, "x");
        CalcMenuSize(m);
        const Rect r = OrvoFindMenuItem(m, 1)->itemRect;
        DisposeMenu(m);
        return static_cast<int16_t>(r.bottom - r.top);
    }
    // One action each dry step of the modal loop; the alert boxes are recorded, so only the
    // dialog itself takes input.
    static bool RunScript(int) {
        if (gAt >= gScript.size()) return false;
        const Action a = gScript[gAt++];
        switch (a.kind) {
            case Action::kClick: {
                const Point p = ItemCentre(a.item);
                testsupport::ScriptDrag({p, p});
                break;
            }
            case Action::kKey: Type(a.text); break;
            case Action::kPopUp: {
                // The menu opens with the item shown under the press, its top at the mouse.
                const Point p = ItemCentre(a.item);
                const int16_t h = MenuItemHeight();
                const Point to = {static_cast<int16_t>(p.v + a.value * h + h / 2), p.h};
                testsupport::ScriptDrag({p, Point{static_cast<int16_t>((p.v + to.v) / 2), p.h}, to});
                break;
            }
            case Action::kRowClick: {
                Rect r;
                GetItemRect(FrontWindow(), a.item, &r);
                const Point p = Global(FrontWindow(), static_cast<int16_t>(r.left + 20),
                                       static_cast<int16_t>(r.top + 1 + a.value * 12 + 6));
                testsupport::ScriptDrag({p, p});
                break;
            }
            case Action::kGolden:
                // Once the dialog's activation and update have been taken.
                if (!testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, a.text)) {
                    gAt--;
                    return true;
                }
                return RunScript(0);
        }
        return true;
    }
    static std::string PrefsPath(const char* name) { return soundtest::ScopedSoundSettings::PrefsPath(name); }
    static inline std::vector<Action> gScript;
    static inline size_t gAt = 0;
    TempFolder folder;
    std::unique_ptr<soundtest::ScopedSoundSettings> scope;
};

TEST_F(SoundDialogsTest, DevicesDialogKeepsItsChoicesOnlyOnOk) {
    testsupport::ScopedAlertRecorder alerts;
    host::headless::SetAudioDevices(2);
    // Cancel and Escape after changing everything: nothing changes, nothing is written.
    for (const Action& end : {Action{Action::kClick, 2, 0, nullptr}, Action{Action::kKey, 0, 0, "\x1b"}}) {
        gScript = {{Action::kClick, 5, 0, nullptr}, {Action::kClick, 17, 0, nullptr},
                   {Action::kPopUp, 3, 1, nullptr}, end};
        gAt = 0;
        EXPECT_FALSE(DoSoundDevicesDialog());
        EXPECT_EQ(gAt, gScript.size());
        EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveOut), "Brivane PCM capture");
        EXPECT_EQ(GetWaveRingSettings().mode, 1);
        EXPECT_EQ(GetWaveRingSettings().bufferCount, 3);
        EXPECT_FALSE(std::filesystem::exists(PrefsPath("PELRAND.HRD")));
    }
    // OK: timer mode, two buffers, the second wave output, no MIDI on port 2; saved and heard.
    gScript = {{Action::kGolden, 0, 0, "sound-devices-fr"},
               {Action::kClick, 5, 0, nullptr},
               {Action::kClick, 17, 0, nullptr},
               {Action::kPopUp, 3, 1, nullptr},
               {Action::kPopUp, 9, -2, nullptr},
               {Action::kKey, 0, 0, "\r"}};
    gAt = 0;
    EXPECT_TRUE(DoSoundDevicesDialog());
    EXPECT_FALSE(gGuardFired);
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveOut), "Brivane PCM capture 2");
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceMidiOut1 + 1), "");
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceMidiOut1), "Brivane MIDI 1");
    EXPECT_EQ(GetWaveRingSettings().mode, 0);
    EXPECT_EQ(GetWaveRingSettings().bufferCount, 2);
    EXPECT_EQ(GetDigitalOutputSettings().latency, 1000);  // every buffer of 500 ms lags in timer mode
    SetConfiguredDeviceName(kDeviceWaveOut, "");
    LoadSoundDevicePrefs();
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceWaveOut), "Brivane PCM capture 2");
    EXPECT_TRUE(std::filesystem::exists(PrefsPath("Digit.prf")));
    EXPECT_TRUE(alerts.alerts().empty());

    // The report after its question; then a save that fails says so and keeps the former file.
    const std::vector<uint8_t> former = testsupport::ReadFile(PrefsPath("PELRAND.HRD"));
    std::filesystem::create_directory(PrefsPath("PELRAND.HRD") + ".tmp~");
    gScript = {{Action::kClick, 12, 0, nullptr}, {Action::kClick, 4, 0, nullptr}, {Action::kClick, 1, 0, nullptr}};
    gAt = 0;
    EXPECT_TRUE(DoSoundDevicesDialog());
    SetFileError(0);
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_NE(alerts.alerts()[0].text.find("Carte.log"), std::string::npos);
    EXPECT_NE(alerts.alerts()[1].text.find("PELRAND.HRD"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(PrefsPath("Carte.log")));
    EXPECT_EQ(testsupport::ReadFile(PrefsPath("PELRAND.HRD")), former);
}

// Ports open when the dialog closes with OK (a preview, the live keyboard) go to the devices chosen.
TEST_F(SoundDialogsTest, OpenMidiPortsMoveToTheDevicesChosen) {
    testsupport::ScopedAlertRecorder alerts;
    host::headless::ResetMidi();
    SetConfiguredDeviceName(kDeviceMidiOut1, "Brivane MIDI 1");
    ASSERT_TRUE(OpenMidiPorts());
    host::headless::ClearMidiLog();
    gScript = {{Action::kPopUp, 8, 2, nullptr}, {Action::kKey, 0, 0, "\r"}};
    EXPECT_TRUE(DoSoundDevicesDialog());
    EXPECT_STREQ(GetConfiguredDeviceName(kDeviceMidiOut1), "Brivane MIDI 3");
    ASSERT_TRUE(MidiPortsOpen());
    host::headless::ClearMidiLog();
    EnvoiePaquetMidi(0, 0x90, 60, 100, 0);
    const std::vector<host::headless::MidiRecord> log = host::headless::MidiLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].device, 2);
    CloseMidiPorts();
    host::headless::ResetMidi();
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(SoundDialogsTest, DigitalDialogIsHeardAtOnceAndUndoneByCancel) {
    testsupport::ScopedAlertRecorder alerts;
    for (const Action& end : {Action{Action::kClick, 2, 0, nullptr}, Action{Action::kKey, 0, 0, "\x1b"}}) {
        static bool heard;
        heard = false;
        gScript = {{Action::kClick, 4, 0, nullptr}, {Action::kClick, 8, 0, nullptr}, {Action::kClick, 10, 0, nullptr},
                   end};
        gAt = 0;
        // Before the last step the settings are already those chosen.
        gStep = [](int step) {
            if (gAt == gScript.size() - 1) {
                const DigitalOutputSettings d = GetDigitalOutputSettings();
                heard = d.rate == 22050u << 16 && d.bits == 8 && d.stereo == 0;
            }
            return RunScript(step);
        };
        EXPECT_FALSE(DoDigitalOutputDialog());
        EXPECT_TRUE(heard);
        const DigitalOutputSettings d = GetDigitalOutputSettings();
        EXPECT_EQ(d.rate, 44100u << 16);
        EXPECT_EQ(d.bits, 16);
        EXPECT_EQ(d.stereo, 1);
        EXPECT_FALSE(std::filesystem::exists(PrefsPath("Digit.prf")));
    }
    gStep = RunScript;
    gScript = {{Action::kGolden, 0, 0, "sound-digital-fr"}, {Action::kClick, 5, 0, nullptr},
               {Action::kClick, 16, 0, nullptr}, {Action::kClick, 1, 0, nullptr}};
    gAt = 0;
    EXPECT_TRUE(DoDigitalOutputDialog());
    EXPECT_FALSE(gGuardFired);
    SetDigitalOutputSettings(DigitalOutputSettings{44100u << 16, 16, 1, 127, 16, 1, 0});
    LoadDigitPrefs();
    const DigitalOutputSettings d = GetDigitalOutputSettings();
    EXPECT_EQ(d.rate, 11025u << 16);
    EXPECT_EQ(d.interpolation, 0);
    EXPECT_EQ(d.volume, 100);
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(SoundDialogsTest, ADeviceTakingSomeFormatsGetsTheList) {
    testsupport::ScopedAlertRecorder alerts;
    host::headless::SetAudioDevices(1, host::kAudio22kMono8 | host::kAudio11kMono16);
    // Row 0 is refused, so the list stays on the supported row the settings fall back to.
    gScript = {{Action::kGolden, 0, 0, "sound-digital-list-fr"}, {Action::kRowClick, 19, 0, nullptr},
               {Action::kRowClick, 19, 9, nullptr}, {Action::kKey, 0, 0, "\r"}};
    gAt = 0;
    EXPECT_TRUE(DoDigitalOutputDialog());
    DigitalOutputSettings d = GetDigitalOutputSettings();
    EXPECT_EQ(d.rate, 22050u << 16);
    EXPECT_EQ(d.bits, 8);
    EXPECT_EQ(d.stereo, 0);

    host::headless::SetAudioDevices(0);
    EXPECT_FALSE(DoDigitalOutputDialog());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_NE(alerts.alerts()[0].text.find("aucun"), std::string::npos);
}

class SoundDialogsEnglishTest : public SoundDialogsTest {
protected:
    void SetUp() override {
        language_ = "/Rsrc/TavrelUs.rsr";
        SoundDialogsTest::SetUp();
    }
};

TEST_F(SoundDialogsEnglishTest, BothDialogsFitTheirTexts) {
    host::headless::SetAudioDevices(2);
    gScript = {{Action::kGolden, 0, 0, "sound-devices-us"}, {Action::kKey, 0, 0, "\x1b"}};
    EXPECT_FALSE(DoSoundDevicesDialog());
    gScript = {{Action::kGolden, 0, 0, "sound-digital-us"}, {Action::kKey, 0, 0, "\x1b"}};
    gAt = 0;
    EXPECT_FALSE(DoDigitalOutputDialog());
    EXPECT_FALSE(gGuardFired);
}

}  // namespace
}  // namespace appdialogs_test
