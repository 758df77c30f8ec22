// The sample base, the digital driver's slots and the choice of zones and voices, over a tiny base
// made by the sample-base generator in a temporary program folder.
#include <gtest/gtest.h>

#include <cstring>

#include "SampleBaseFixture.h"
#include "SampleFixtures.h"
#include "bripobj.h"
#include "briioelt.h"
#include "digitaldrv.h"
#include "host/headless/audio.h"
#include "playbackhooks.h"
#include "score.h"
#include "sinstrum.h"
#include "sounddrv.h"
#include "soundsettings.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/files/Files.h"
#include "tools/samplegen/SampleBase.h"
#include "waveout.h"

using namespace testsupport;

namespace {

// Each test starts from a small sample base written to a temporary folder, with reset audio and
// known output settings. Instruments are four plain slots, and a slot's index is also what the
// voices record as their owner.
class DigitalDriverTest : public HandleLeakTest {
protected:
    void SetUp() override {
        ResetToolbox();
        ResetSampleBase();
        host::headless::ResetAudio();
        saved = GetDigitalOutputSettings();
        // The rate is in 16.16 fixed point, so 22050 Hz is shifted up by 16 bits. The step and
        // level checks further down depend on these settings.
        SetDigitalOutputSettings(DigitalOutputSettings{22050u << 16, 16, 1, 127, 4, 1, 0});
        WriteBase(samplegen::TinyBase(), samplegen::DigitCfgText({"TINY.RSR"}));
        // The base class starts last, once the resets are done and the files are written. TearDown
        // mirrors this: samples and output are given up first, then the base class ends, and only
        // then is the toolbox reset.
        HandleLeakTest::SetUp();
    }
    void TearDown() override {
        for (Instrument& in : instruments) FreeInstrumentSamples(&in);
        CloseDigitalOutput();
        ResetSampleBase();
        SetDigitalOutputSettings(saved);
        HandleLeakTest::TearDown();
        ResetToolbox();
    }
    void WriteBase(const std::vector<samplegen::Template>& base, const std::string& cfg) {
        WriteSampleBaseFolder(folder, base, cfg);
    }
    // This only prepares the slot and loads nothing. The slot is filled with defaults, so samples
    // it holds must be freed before it is prepared again.
    Instrument* Digital(int16_t slot, int32_t soundId) {
        Instrument& in = instruments[slot];
        SetInstrumentDefaults(&in, slot);
        in.outputKind = kOutputDigital;
        in.soundId = soundId;
        in.velocityScale = 127;
        in.volumeOn = 0;
        return &in;
    }
    TempFolder folder;
    Instrument instruments[4]{};
    DigitalOutputSettings saved{};
};

// Nearest does not mean the smallest distance. 1099 falls back to 0 although 1100 is one away, and
// the drum id 22038 takes 20038 although 22036 is closer.
TEST_F(DigitalDriverTest, NearestIdsStandInForMissingSounds) {
    ScopedAlertRecorder alerts;
    struct Case {
        int32_t wanted, found;
    } cases[] = {{1234, 1200}, {1100, 1100}, {1099, 0}, {22038, 20038}, {22036, 22036}, {20037, 22036}, {20035, 0}};
    for (const Case& c : cases) {
        Instrument* in = Digital(0, c.wanted);
        in->drum = c.wanted >= 20000;
        EXPECT_TRUE(LoadDigitalInstrument(in)) << c.wanted;
        // Loading writes the id that was found back into the instrument, replacing the one asked
        // for.
        EXPECT_EQ(in->soundId, c.found) << c.wanted;
        EXPECT_NE(in->rawSamples[0], nullptr);
        EXPECT_TRUE(IsSampleValid(in->rawSamples[0]));
        EXPECT_EQ(HeaderOf(in->rawSamples[0]).formatFlags, kSampleBigEndian16);
        FreeInstrumentSamples(in);
    }
    EXPECT_EQ(FindNearestInstrumentId(22038), 20038);
    EXPECT_TRUE(alerts.texts().empty());
}

TEST_F(DigitalDriverTest, DamagedListsAreReported) {
    // Loading and alerting are checked separately, since a list with too many names raises an
    // alert and still loads. Names that are too long or lead out of the folder are passed over,
    // and the usable name after them is found.
    struct Case {
        const char* name;
        std::string cfg;
        bool loads;
        const char* alert;
    } cases[] = {
        {"wrong header", "Configuration_v1\n1\nTINY.RSR\n", false, "n'est pas valide"},
        {"too many names", samplegen::DigitCfgText(std::vector<std::string>(40, "TINY.RSR")), true, "Trop de fichiers"},
        {"names leaving the folder", samplegen::DigitCfgText({"../TINY.RSR", "x/../../y", "TINY.RSR"}), true, ""},
        {"a word too long for a name", samplegen::DigitCfgText({std::string(300, 'A'), "TINY.RSR"}), true, ""},
        {"nothing opens", samplegen::DigitCfgText({"NONE.RSR"}), false, "Can't found"},
        {"a count and no names", samplegen::DigitCfgText({}) + "", false, "Can't found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base is reset before the new list is written, so that the load reads this case's
        // file and not what the previous case left in memory.
        ResetSampleBase();
        folder.write("GMDigit/Digit.cfg", c.cfg);
        ScopedAlertRecorder alerts;
        Instrument* in = Digital(0, 0);
        EXPECT_EQ(LoadDigitalInstrument(in), c.loads);
        // A case without alert text starts as shown, so for it only the result of loading is
        // checked.
        bool shown = !c.alert[0];
        for (const std::string& t : alerts.texts()) shown |= t.find(c.alert) != std::string::npos;
        EXPECT_TRUE(shown) << (alerts.texts().empty() ? "" : alerts.texts()[0]);
        FreeInstrumentSamples(in);
    }
    ResetSampleBase();
    // With the list gone altogether the load fails with exactly one alert, different from the one
    // for a list that cannot be read.
    std::remove((folder.path() + "GMDigit/Digit.cfg").c_str());
    ScopedAlertRecorder alerts;
    EXPECT_FALSE(LoadDigitalInstrument(Digital(0, 0)));
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_NE(alerts.texts()[0].find("est absent"), std::string::npos);
}

TEST_F(DigitalDriverTest, DamagedSampleHeadersAreRefusedAtLoad) {
    std::vector<samplegen::Template> base = samplegen::TinyBase();
    struct Case {
        const char* name;
        void (*damage)(samplegen::Zone*);
    } cases[] = {
        {"loop past the frames", [](samplegen::Zone* z) { z->loopEnd = static_cast<int32_t>(z->frames.size()) + 5; }},
        {"root key 200", [](samplegen::Zone* z) { z->rootKey = 200; }},
        {"rate 0", [](samplegen::Zone* z) { z->rate = 0; }},
        {"loop start after its end", [](samplegen::Zone* z) { z->loopStart = z->loopEnd + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so the faults do not add up.
        std::vector<samplegen::Template> damaged = base;
        // The second zone is the damaged one, so the first may already be loaded when the fault is
        // met. That is what gives the check for leftovers its point.
        c.damage(&damaged[0].zones[1]);
        ResetSampleBase();
        WriteBase(damaged, samplegen::DigitCfgText({"TINY.RSR"}));
        ScopedAlertRecorder alerts;
        Instrument* in = Digital(0, 0);
        ASSERT_TRUE(ReadDigitCfg("GMDigit\\", kDigitCfgName));
        EXPECT_FALSE(LoadDigitalTemplate(0, in));
        ASSERT_EQ(alerts.texts().size(), 1u);
        EXPECT_NE(alerts.texts()[0].find("Mauvaise definition"), std::string::npos);
        // Nothing half loaded stays behind.
        for (Handle h : in->rawSamples) EXPECT_EQ(h, nullptr);
    }
    // More frames than the resource holds.
    std::vector<uint8_t> data = samplegen::SampleResourceData(base[0].zones[0]);
    data[21] = static_cast<uint8_t>(data[21] + 1);
    EXPECT_EQ(ReadSampleResource(data.data(), static_cast<int32_t>(data.size())), nullptr);
    // With the byte put back the same data is accepted, which shows that the frame count alone
    // caused the refusal.
    data[21] = static_cast<uint8_t>(data[21] - 1);
    Handle ok = ReadSampleResource(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_NE(ok, nullptr);
    DisposeHandle(ok);
    EXPECT_EQ(ReadSampleResource(data.data(), 23), nullptr);
}

// Index 128 is a ratio of 1, written as 65536 in 16.16 fixed point, and each index is a semitone.
// Twelve up doubles it to 131072 and twelve down halves it to 32768. One up is 69432, with the
// fraction cut off.
TEST_F(DigitalDriverTest, PitchTable) {
    EXPECT_EQ(PitchRatio(128), 65536u);
    EXPECT_EQ(PitchRatio(140), 131072u);
    EXPECT_EQ(PitchRatio(116), 32768u);
    EXPECT_EQ(PitchRatio(129), static_cast<uint32_t>(65536.0 * 1.05946309));
    // Each entry must be larger than the one before, even at the low end, where the values are
    // small and rounding could make neighbours equal.
    for (int16_t i = 1; i < 256; i++) EXPECT_GT(PitchRatio(i), PitchRatio(static_cast<int16_t>(i - 1))) << i;
    FreePitchTable();
}

// The voices a note takes, with the table set by hand.
TEST_F(DigitalDriverTest, FindVoiceStealsTheOldestReleasedFirst) {
    // The voice table is shared with the mixer, so the lock is held while the test writes it and
    // while FindVoice searches it.
    MixerLock lock;
    for (int16_t i = 0; i < kVoiceTableSize; i++) *GetVoice(i) = Voice{};
    Instrument* a = Digital(0, 0);
    Instrument* b = Digital(1, 0);
    b->exclusiveGroup = 3;
    auto set = [](int16_t i, int16_t state, int16_t owner, int32_t clock, int16_t group = 0) {
        Voice* v = GetVoice(i);
        v->state = state;
        // Both owner fields are set alike, so the voice counts as belonging to that slot whichever
        // one is read.
        v->owner = v->ownerCopy = owner;
        v->startClock = clock;
        v->exclusiveGroup = group;
    };
    set(0, kVoiceSounding, 0, 100);
    set(1, kVoiceReleased, 1, 50);
    set(2, kVoiceReleased, 0, 80);
    set(3, kVoiceSounding, 1, 90, 3);
    // Voice 3 is still sounding and two others are already released, one of them started earlier,
    // yet being in the same group decides first.
    EXPECT_EQ(FindVoice(b, 200), GetVoice(3));  // the exclusive group takes its own voice
    EXPECT_EQ(FindVoice(a, 200), GetVoice(2));  // its own released voice before another's
    set(2, kVoiceSounding, 0, 80);
    EXPECT_EQ(FindVoice(a, 200), GetVoice(1));  // any released one, oldest first
    set(1, kVoiceSounding, 1, 50);
    EXPECT_EQ(FindVoice(a, 200), GetVoice(2));  // then its own sounding ones
    // A chord at one clock keeps the voices it took.
    for (int16_t i = 0; i < 4; i++) set(i, kVoiceSounding, 0, 300);
    // All four voices started at clock 300, which is also the time of the request, so none may be
    // taken and the result is null. Once voice 1 is free it is given out at the same clock.
    EXPECT_EQ(FindVoice(a, 300), nullptr);
    set(1, kVoiceFree, 0, 0);
    EXPECT_EQ(FindVoice(a, 300), GetVoice(1));
}

TEST_F(DigitalDriverTest, ANoteTakesItsZoneAndPlaysOutAfterRelease) {
    ScopedAlertRecorder alerts;
    ASSERT_TRUE(OpenDigitalOutput());
    SoundDriver driver{};
    ASSERT_TRUE(InstallDigitalDriver(&driver));
    Instrument* in = Digital(0, 0);
    driver.instrument = in;
    // Preparing loads the zones, converts them for the output and drops the raw copies, so only
    // the converted samples are there for the voices to point at.
    ASSERT_TRUE(driver.prepare(0, &driver, nullptr, 0));
    EXPECT_EQ(in->samplesLoaded, 1);
    EXPECT_EQ(in->rawSamples[0], nullptr);  // the base's copies are not kept
    ASSERT_NE(in->convertedSamples[1], nullptr);
    const NoteEvent low{60, 127, 0, 0, 96, 100}, high{100, 127, 0, 0, 96, 100};
    driver.noteOn(0, &driver, &low, 0);
    driver.noteOn(0, &driver, &high, 0);
    {
        // The lock is held only inside these braces, and the driver's own calls are made outside
        // them.
        MixerLock lock;
        Voice* v0 = GetVoice(0);
        Voice* v1 = GetVoice(1);
        ASSERT_EQ(v0->state, kVoiceSounding);
        EXPECT_EQ(v0->sample, in->convertedSamples[0]);  // top key 71 serves 60
        EXPECT_EQ(v1->sample, in->convertedSamples[1]);  // top key 0 serves everything above
        // Root 60 at the sample's own 22050 Hz on a 22050 Hz output: one frame a step.
        EXPECT_EQ(v0->step, 0x10000u);
        // Key 100 is 16 semitones above 84, hence index 144. The shift by 2 and the factor 4 clear
        // the two lowest bits, so the expected value follows the same integer steps instead of the
        // plain ratio.
        EXPECT_EQ(v1->step, ((PitchRatio(128 + 100 - 84) >> 2) * 86 / 86) * 4);
        // 127 cubed is 2048383, and the shift by 6 makes it 32005.
        EXPECT_EQ(v0->level, (127 * 127 * 127) >> 6);
        EXPECT_EQ(v0->pan, kPanCentre);
        EXPECT_GT(v0->loopLength, 0);
    }
    driver.noteOff(0, &driver, &low);
    {
        MixerLock lock;
        SampleHeader h = HeaderOf(in->convertedSamples[0]);
        EXPECT_EQ(GetVoice(0)->state, kVoiceReleased);
        // Releasing sets the loop length to 0 and moves the end to the last frame, so the voice
        // runs on through the rest of the sample and then stops.
        EXPECT_EQ(GetVoice(0)->loopLength, 0);  // plays out instead of looping
        EXPECT_EQ(GetVoice(0)->end, h.frameCount - 1);
    }
    // Release must free both voices, including the second, which never got a note off, because
    // they point at the converted samples that go away with it.
    EXPECT_TRUE(driver.release(0, &driver));
    {
        MixerLock lock;
        EXPECT_EQ(GetVoice(0)->state, kVoiceFree);
        EXPECT_EQ(GetVoice(1)->state, kVoiceFree);
    }
    EXPECT_EQ(in->convertedSamples[0], nullptr);
    EXPECT_TRUE(alerts.texts().empty());
}

}  // namespace
