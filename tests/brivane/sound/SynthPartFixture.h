// A document with one part of one treble staff whose instrument 0 plays sample 0 of the tiny
// synthesized base through the digital synthesizer at 22050 Hz, 16-bit stereo, into the headless
// capture device; the sound settings the test changed are put back after it.
#pragma once

#include <cstdlib>

#include "SampleBaseFixture.h"
#include "bripobj.h"
#include "host/headless/audio.h"
#include "score.h"
#include "sdomuse.h"
#include "sinstrum.h"
#include "soundsettings.h"
#include "tests/support/PartFixtures.h"
#include "tests/support/ToolboxReset.h"

namespace testsupport {

inline constexpr uint32_t kSynthRate = 22050;

class SynthPartTest : public DocumentTest {
protected:
    static constexpr uint32_t kRate = kSynthRate;
    void SetUp() override {
        ResetToolbox();
        host::headless::ResetAudio();
        savedDigital = GetDigitalOutputSettings();
        savedRing = GetWaveRingSettings();
        SetDigitalOutputSettings(DigitalOutputSettings{kRate << 16, 16, 1, 127, 8, 1, 0});
        SetWaveRingSettings(WaveRingSettings{1, 100, 3});
        SetConfiguredDeviceName(kDeviceWaveOut, "Brivane PCM capture");
        if (withBase) {
            WriteSampleBaseFolder(folder, samplegen::TinyBase(), samplegen::DigitCfgText({"TINY.RSR"}));
            // By hand: BRIVANE_RENDER_BASE=build/Brivane/GMDigit/GMBASE.RSR plays through the program's base.
            if (const char* base = std::getenv("BRIVANE_RENDER_BASE")) folder.write("GMDigit/TINY.RSR", ReadFile(base));
        } else {
            EnterEmptyFolder();
        }
        DocumentTest::SetUp();
        part = NewPart(doc);
        ASSERT_NE(part, nullptr);
        staff = NewPorteeOfKind(part, kPorteeTreble);
        ASSERT_NE(staff, nullptr);
        Instrument* in = GetAllocatedInstrument(part, 0);
        in->outputKind = kOutputDigital;
        in->soundId = 0;
        in->soundIdFlag = 0;
        in->volumeOn = 0;
        in->velocityScale = 127;
        in->velocityOffset = 0;
        (**part).tempo = 120;
    }
    void TearDown() override {
        StopPlayback();
        DocumentTest::TearDown();
        ResetSampleBase();
        SetConfiguredDeviceName(kDeviceWaveOut, "");
        SetDigitalOutputSettings(savedDigital);
        SetWaveRingSettings(savedRing);
        host::headless::ResetAudio();
        ResetToolbox();
    }
    void EnterEmptyFolder() {
        std::string path;
        ASSERT_TRUE(OrvoFromHostPath(folder.path(), &path));
        ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
        InitFolders();
        ResetSampleBase();
    }
    bool withBase = true;  // false: a program folder without a sample base
    TempFolder folder;
    PartHandle part = nullptr;
    PorteeHandle staff = nullptr;
    DigitalOutputSettings savedDigital{};
    WaveRingSettings savedRing{};
};

}  // namespace testsupport
