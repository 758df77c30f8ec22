// Recording from the wave input, on the program started headless: the dialog driven by scripted
// clicks while the scripted source feeds the input at each modal step, the wave input layer's
// failures, the meter's level and the buffer's halving when memory refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/audioin.h"
#include "host/headless/screen.h"
#include "recording.h"
#include "scvtdgit.h"
#include "services.h"
#include "soundsettings.h"
#include "tests/app/DialogScript.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"
#include "tests/support/ProgramHarness.h"
#include "toolbox/memory/Memory.h"
#include "waveinput.h"
#include "waveout.h"

namespace {

// Drives RecordSampleDialog without a sound device. A test hands Run a list of steps; SetUp
// installs PlayScript as the modal idle hook, and the hook takes one step at a time while the
// dialog waits, clicking items, feeding frames of the scripted source or looking at the dialog.
// The script and its position are globals because the hook is a plain function, so Run rewinds
// them before it opens the dialog. Sine is a function of the frame's index, which lets a test
// compute what a recording must hold. Further down, the buffer, meter and tail-cutting functions
// are called directly.
constexpr char kSourceName[] = "Brivane PCM source";

// The phase of 0.5 makes frame 0 non-zero (9000 x sin 0.5 = 4315), and the peak of 9000 stays well
// inside 16 bits.
int16_t Sine(uint64_t n) { return static_cast<int16_t>(std::lround(9000.0 * std::sin(0.05 * static_cast<double>(n) + 0.5))); }

// A step of a dialog script: a click on an item, frames fed to the input, or a look at the
// dialog (the test's own check, or the golden picture).
struct Step {
    enum Kind { kClick, kKeys, kFeed, kCheck, kGolden } kind;
    // Item numbers as the scripts use them: 1 OK, 2 Cancel, 3 Record and then Stop, 5 the buffer's
    // size, 6 what has been recorded, 8 to 10 the rates from 44100 down, 12 and 13 the widths of
    // 16 and 8 bits, 21 the buffer size control.
    int16_t item = 0;
    size_t frames = 0;
    // Set for kCheck steps. It runs inside the dialog's idle hook, so what it captures by
    // reference must outlive the Run call.
    std::function<void(DialogPtr)> check = nullptr;
    const char* text = nullptr;  // kKeys: the characters; kGolden: the picture's name
};
Step Click(int16_t item) { return {Step::kClick, item}; }
Step Keys(const char* text) { return {Step::kKeys, 0, 0, nullptr, text}; }
Step Feed(size_t frames) { return {Step::kFeed, 0, frames}; }
Step Check(std::function<void(DialogPtr)> check) { return {Step::kCheck, 0, 0, std::move(check)}; }
Step Golden(const char* name) { return {Step::kGolden, 0, 0, nullptr, name}; }

// The front dialog and its frame, cut from the screen, against its golden picture once every window
// is drawn; the rest of the screen (the floating windows' own state) is left out.
bool CheckDialogGolden(const char* name) {
    // A waiting update or activate event means a window is not drawn yet. Returning false leaves
    // the step in place, and PlayScript tries again at the next idle call.
    EventRecord e;
    if (EventAvail(updateMask | activMask, &e)) return false;
    const host::headless::WindowImage screen = host::headless::Window();
    const Rect k = OrvoWindowContentRect(FrontWindow());
    // A margin of 8 pixels takes in the frame around the content. It is clamped to the screen, so
    // content starting at 5 is cut from 0 rather than from -3.
    const int32_t left = std::max(k.left - 8, 0), top = std::max(k.top - 8, 0);
    const int32_t right = std::min<int32_t>(k.right + 8, screen.width), bottom = std::min<int32_t>(k.bottom + 8, screen.height);
    host::headless::WindowImage part;
    std::copy(std::begin(screen.colours), std::end(screen.colours), std::begin(part.colours));
    part.width = std::max(right - left, 0);
    part.height = std::max(bottom - top, 0);
    for (int32_t y = top; y < bottom; y++) {
        // The pixels lie row after row, screen.width entries to a row, so row y starts at y x
        // width.
        const auto row = screen.pixels.begin() + static_cast<ptrdiff_t>(y) * screen.width;
        part.pixels.insert(part.pixels.end(), row + left, row + right);
    }
    const std::string path = std::string(ORVO_OUTPUT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(host::headless::SavePng(part, path));
    testsupport::CheckGoldenPng(ORVO_GOLDEN_DIR, path, name);
    // A picture that differs has already been reported as a test failure; true here means the step
    // is done, and the script goes on.
    return true;
}

std::vector<Step> gScript;
// Index of the next step to take. It equals the script's size once the script is spent, which is
// what Run checks.
size_t gAt = 0;
int gDry = 0;

// One step each time the dialog waits with no input pending; the meter, not a recording, is fed a
// little at every step, as a device would. A spent script cancels, so a test fails rather than hangs.
void PlayScript() {
    // The rate tells the two streams apart: the meter runs at 11000, the recordings at 44100,
    // 22050 or 11025. Feeding a recording here would add frames to those the script counts.
    if (host::headless::AudioInputFormat().rate == 11000) host::headless::FeedAudioInput(4);  // the meter's stream
    // Input pushed by an earlier step must be consumed first; otherwise a check would look at the
    // dialog before the click it follows had taken effect.
    if (apptest::DialogInputPending()) return;
    if (gAt >= gScript.size()) {
        // The dialog gets 200 idle calls to close after the last step. The 201st pushes Escape,
        // and the count restarts so that Escape is pushed again if the dialog is still there.
        if (++gDry > 200) {
            gDry = 0;
            host::headless::PushCharacter(27);
        }
        return;
    }
    const Step& s = gScript[gAt];
    switch (s.kind) {
        case Step::kClick: {
            const Point p = apptest::DialogItemPoint(s.item);
            // A drag that starts and ends at the same point is a click.
            testsupport::ScriptDrag({p, p});
            break;
        }
        case Step::kKeys:
            // The cast keeps a character above 127 from being passed on as a negative value.
            for (const char* c = s.text; *c; c++) host::headless::PushCharacter(static_cast<uint8_t>(*c));
            break;
        case Step::kFeed: host::headless::FeedAudioInput(s.frames); break;
        case Step::kCheck: s.check(FrontWindow()); break;
        case Step::kGolden:
            // Returns without advancing, so the same picture is asked for again at the next idle
            // call.
            if (!CheckDialogGolden(s.text)) return;
            break;
    }
    gAt++;
}

std::string ItemText(DialogPtr dialog, int16_t item) {
    char text[256] = {};
    GetItemText(dialog, item, text);
    return text;
}

bool ItemShown(DialogPtr dialog, int16_t item) {
    Rect r;
    GetItemRect(dialog, item, &r);
    return r.left < 8192;  // HideDItem moves an item far to the right
}

// Makes the sample given to the dialog as its starting format: 16 bytes of zero data, which is 16
// frames at 8 bits or 8 frames at 16. The caller disposes of it.
Handle NewTemplate(uint32_t rate, int16_t bits) {
    Handle h = NewHandleClear(kSampleOverhead + 16);
    SampleHeader header{};
    header.bits = bits;
    // The rate is kept as 16.16 fixed point. 44100 << 16 is 2890137600, which fits an unsigned
    // 32-bit value but not a signed one.
    header.rate = rate << 16;
    // Distinctive keys, so that a test can tell that the recording took them over from the
    // template.
    header.rootKey = 57;
    header.topKey = 100;
    header.frameCount = 16 * 8 / bits;
    SetSampleHeader(h, header);
    return h;
}

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is read here and not in the constructor, so a derived fixture can choose it
        // in its own constructor, which has run by then.
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, language);
        ASSERT_TRUE(app->Start());
        host::headless::ResetAudioInput();
        host::headless::SetAudioInputDevices(1);
        host::headless::SetAudioInputSource(Sine);
        SetConfiguredDeviceName(kDeviceWaveIn, kSourceName);
        SetRecordBufferSize(kRecordDefaultBufferSize);
        gScript.clear();
        gAt = 0;
        gDry = 0;
        SetModalIdleHook(PlayScript);
    }
    void TearDown() override {
        // The hook goes first, so no step of a finished test can be played while the rest is taken
        // down; the harness goes last.
        SetModalIdleHook(nullptr);
        SetConfiguredDeviceName(kDeviceWaveIn, "");
        host::headless::ResetAudioInput();
        app.reset();
    }
    // Runs the dialog on the script; every step must have been taken and the input left closed.
    Handle Run(std::vector<Step> script, Handle from) {
        gScript = std::move(script);
        gAt = 0;
        // The template stays the caller's, and a sample handed back becomes the caller's to
        // dispose of. Null means nothing was recorded or the dialog was cancelled.
        Handle h = RecordSampleDialog(from);
        // A dialog that closes early leaves steps untaken. This also proves that the checks in the
        // script ran, so a test may rely on the flags they set.
        EXPECT_EQ(gAt, gScript.size()) << "steps taken";
        EXPECT_FALSE(IsWaveInputOpen());
        EXPECT_FALSE(host::headless::AudioInputOpen());
        return h;
    }
    int16_t language = 0;
    std::unique_ptr<testsupport::ProgramHarness> app;
};

TEST_F(RecordingTest, EachRateAndWidthRecordsTheSourceIntoANewMonoSampleWithItsTailCut) {
    struct Case {
        int16_t rateItem, bitsItem;
        uint32_t rate;
        int16_t bits;
        const char* bufferText;  // 512 KB at that rate and width
    };
    // The seconds are the buffer's 524288 bytes over the bytes per second, rounded down: 524288 /
    // (44100 x 2) = 5.9 gives 5 s, and 524288 / 11025 = 47.6 gives 47 s.
    const Case cases[] = {
        {8, 12, 44100, 16, "512 Ko, 5 s"},  {8, 13, 44100, 8, "512 Ko, 11 s"},
        {9, 12, 22050, 16, "512 Ko, 11 s"}, {9, 13, 22050, 8, "512 Ko, 23 s"},
        {10, 12, 11025, 16, "512 Ko, 23 s"}, {10, 13, 11025, 8, "512 Ko, 47 s"},
    };
    constexpr size_t kFrames = 3001;
    // The recording is cut after its last non-zero byte, so a source ending on a zero frame would
    // come out shorter than kFrames.
    ASSERT_NE(Sine(kFrames - 1), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SCOPED_TRACE(c.bits);
        Handle from = NewTemplate(22050, 8);
        std::string shown, recorded;
        Handle h = Run({Click(c.rateItem), Click(c.bitsItem), Check([&](DialogPtr d) { shown = ItemText(d, 5); }),
                        Click(3), Feed(kFrames - 1000), Feed(1000), Click(3), Check([&](DialogPtr d) { recorded = ItemText(d, 6); }),
                        Click(1)},
                       from);
        DisposeHandle(from);
        EXPECT_EQ(shown, c.bufferText);
        // Whole kilobytes, rounded down: 3001 frames are 6002 bytes at 16 bits, shown as 5 Ko, and
        // 3001 bytes at 8 bits, shown as 2 Ko. Even at 11025 they last under a third of a second.
        EXPECT_EQ(recorded, std::to_string(kFrames * c.bits / 8 / 1024) + " Ko, 0 s");
        ASSERT_NE(h, nullptr);
        SampleHeader header{};
        ASSERT_TRUE(GetSampleHeader(h, &header));
        EXPECT_EQ(header.formatFlags, kSamplePlain);
        EXPECT_EQ(header.rate, c.rate << 16);
        EXPECT_EQ(header.bits, c.bits);
        EXPECT_EQ(header.rootKey, 57);
        EXPECT_EQ(header.topKey, 100);
        EXPECT_EQ(header.loopStart, 0);
        EXPECT_EQ(header.loopEnd, 0);
        EXPECT_EQ(header.frameCount, static_cast<int32_t>(kFrames));
        ASSERT_EQ(GetSampleDataLength(h), static_cast<int32_t>(kFrames * c.bits / 8));
        EXPECT_TRUE(IsSampleValid(h));
        const auto* data = reinterpret_cast<const uint8_t*>(*h + kSampleOverhead);
        for (size_t n = 0; n < kFrames; n++) {
            if (c.bits == 8) {
                // 8-bit samples are unsigned around 128: frame 0 is 4315, 4315 >> 8 is 16, and the
                // byte stored is 144.
                ASSERT_EQ(data[n], static_cast<uint8_t>((Sine(n) >> 8) + 128)) << n;
            } else {
                int16_t v;
                std::memcpy(&v, data + 2 * n, 2);
                ASSERT_EQ(v, Sine(n)) << n;
            }
        }
        DisposeHandle(h);
    }
}

TEST_F(RecordingTest, AFullBufferStopsByItselfAndKeepsEveryByteEvenFromADeviceClaimingMore) {
    SetRecordBufferSize(4096);
    host::headless::SetAudioInputOverreport(3000);
    // A ramp that never gives a zero byte: the recording ends on its very last byte.
    host::headless::SetAudioInputSource([](uint64_t n) { return static_cast<int16_t>(256 * (n % 100 + 1)); });
    bool formatsBack = false;
    std::string recorded;
    Handle h = Run({Click(10), Click(13), Click(3), Feed(5000), Feed(1), Check([&](DialogPtr d) {
                        // One item from each locked group: a rate, a width and the buffer size.
                        // They are enabled again although the script never clicked Stop.
                        formatsBack = IsItemEnabled(d, 8) && IsItemEnabled(d, 13) && IsItemEnabled(d, 21);
                        recorded = ItemText(d, 6);
                    }),
                    Click(1)},
                   nullptr);
    EXPECT_TRUE(formatsBack) << "the dialog left the recording state";
    // 4096 bytes make 4 Ko; with the 3000 the device adds, an unbounded position would read 6 Ko.
    EXPECT_EQ(recorded, "4 Ko, 0 s") << "the position the device claims is bounded by the buffer";
    ASSERT_NE(h, nullptr);
    SampleHeader header{};
    ASSERT_TRUE(GetSampleHeader(h, &header));
    EXPECT_EQ(header.frameCount, 4096);
    ASSERT_EQ(GetSampleDataLength(h), 4096);
    const auto* data = reinterpret_cast<const uint8_t*>(*h + kSampleOverhead);
    EXPECT_EQ(data[0], 1 + 128);
    // Frame 4095 of the ramp is 4095 % 100 + 1 = 96, stored as 224.
    EXPECT_EQ(data[4095], 4095 % 100 + 1 + 128);
    DisposeHandle(h);
}

TEST_F(RecordingTest, CancelNothingRecordedAndClosingWhileRecordingGiveNothingAndCloseTheInput) {
    struct Case {
        const char* what;
        std::vector<Step> script;
    };
    const Case cases[] = {
        {"OK before any recording", {Click(1)}},
        {"Record, Stop without a frame, OK", {Click(3), Click(3), Click(1)}},
        {"Cancel after a recording", {Click(3), Feed(500), Click(3), Click(2)}},
        {"Cancel while recording", {Click(3), Feed(500), Click(2)}},
        {"Escape while recording", {Click(3), Feed(500), Keys("\x1b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.script, nullptr), nullptr);
        // Beyond the null result, the recording buffer itself must be gone, or it would be left
        // over for the next case.
        EXPECT_EQ(GetRecordedSample(), nullptr);
    }
}

TEST_F(RecordingTest, WhileRecordingTheFormatsAndTheBufferSizeCannotChange) {
    bool duringDisabled = true;
    Handle h = Run({Click(3), Check([&](DialogPtr d) {
                        // The flag starts true and is and-ed over the items, so one enabled item
                        // turns it false for good.
                        for (int16_t item : {8, 9, 10, 12, 13, 21}) duringDisabled = duringDisabled && !IsItemEnabled(d, item);
                    }),
                    Click(21), Feed(800), Click(3), Click(1)},
                   nullptr);
    EXPECT_TRUE(duringDisabled);
    EXPECT_EQ(GetRecordBufferSize(), kRecordDefaultBufferSize);
    ASSERT_NE(h, nullptr);
    // With no template the recording is 8 bits wide, so 800 frames make 800 bytes.
    EXPECT_EQ(GetSampleDataLength(h), 800);
    DisposeHandle(h);
}

TEST_F(RecordingTest, TheFormatTestAsksTheConfiguredInput) {
    struct Case {
        uint32_t formats;
        int16_t code;
        bool taken;
    };
    // In the code, 2 asks for 8 bits, 4 for 16 bits, 32 for 22 kHz and 64 for 44 kHz. A code with
    // just a width or just a rate is accepted when some mono format of the device matches it. 0,
    // 1, 48 and 128 are refused even by a device that has all the formats.
    const Case cases[] = {
        {host::kAudioAllFormats, 2 + 64, true},  {host::kAudio44kMono8, 2 + 64, true},
        {host::kAudio44kStereo8, 2 + 64, false},  // mono only
        {host::kAudio44kMono8, 4 + 64, false},    {host::kAudio44kMono8, 2, true},
        {host::kAudio44kMono8, 16, false},        {host::kAudio22kMono16, 32, true},
        {host::kAudio22kMono16, 4, true},         {host::kAudioAllFormats, 6, false},  // both widths: not a code
        {host::kAudioAllFormats, 48, false},      {host::kAudioAllFormats, 1, false},
        {host::kAudioAllFormats, 0, false},       {host::kAudioAllFormats, 128, false},
    };
    for (const Case& c : cases) {
        host::headless::SetAudioInputDevices(1, c.formats);
        EXPECT_EQ(TestWaveFormat(c.code), c.taken) << c.formats << " " << c.code;
    }
    // The device still offers all its formats from the last case; without a configured name it is
    // not asked.
    SetConfiguredDeviceName(kDeviceWaveIn, "");
    EXPECT_FALSE(TestWaveFormat(2)) << "no input configured";
}

TEST_F(RecordingTest, ADeviceWithout44kHidesItAndATemplateAt44kStartsAt22k) {
    // Takes the 44 kHz formats away from the device.
    host::headless::SetAudioInputDevices(1, host::kAudioAllFormats & ~0xF00u);
    Handle from = NewTemplate(44100, 16);
    bool hidden = false, chosen = false;
    Handle h = Run({Check([&](DialogPtr d) {
                        hidden = !ItemShown(d, 8) && ItemShown(d, 9);
                        // The rate falls back to 22050 (item 9) while the template's width of 16
                        // bits (item 12) is kept.
                        chosen = GetItemCheck(d, 9) == 1 && GetItemCheck(d, 12) == 1;
                    }),
                    Click(3), Feed(100), Click(3), Click(1)},
                   from);
    DisposeHandle(from);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(chosen);
    ASSERT_NE(h, nullptr);
    SampleHeader header{};
    GetSampleHeader(h, &header);
    EXPECT_EQ(header.rate, 22050u << 16);
    EXPECT_EQ(header.bits, 16);
    DisposeHandle(h);
}

TEST_F(RecordingTest, WithoutAUsableInputTheDialogShowsTheDeviceErrorOnceAndRecordsNothing) {
    // The expected texts are French because the fixture's default language is 0.
    const std::string notOpen = "Impossible d'initialiser le tampons d'entree :\n the wave input is not open \n(erreur 5)";
    const std::string refused = "Impossible d'initialiser l'entree numerique :\n the system refused \n(erreur 1)";
    struct Case {
        const char* what;
        int32_t devices;
        bool failOpen;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {"no capture device", 0, false, {notOpen}},
        // The meter, the recording and the meter again each try the device: its refusal is told once.
        {"a device that refuses to open", 1, true, {refused, notOpen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each case starts with an empty list of alerts.
        testsupport::ScopedAlertRecorder alerts;
        host::headless::SetAudioInputDevices(c.devices);
        host::headless::SetAudioInputOpenFailure(c.failOpen);
        bool okDisabled = false;
        EXPECT_EQ(Run({Check([&](DialogPtr d) { okDisabled = !IsItemEnabled(d, 1); }), Click(3), Feed(100), Click(1)}, nullptr),
                  nullptr);
        EXPECT_TRUE(okDisabled);
        std::vector<std::string> seen;
        for (const testsupport::AlertRecord& a : alerts.alerts()) seen.push_back(a.text);
        EXPECT_EQ(seen, c.alerts);
    }
}

// The toolbox heap refusing every block larger than a limit.
size_t gLimit = 0;
void* LimitedAllocate(size_t size) { return size > gLimit ? nullptr : std::malloc(size); }
// A refusal leaves the old block allocated and untouched, as realloc itself does when it fails.
void* LimitedReallocate(void* block, size_t size) { return size > gLimit ? nullptr : std::realloc(block, size); }
void Release(void* block) { std::free(block); }
void Figures(Size* total, Size* largest) { *total = *largest = static_cast<Size>(gLimit); }
const OrvoAllocator kLimited = {LimitedAllocate, LimitedReallocate, Release, Figures};

TEST_F(RecordingTest, TheBufferHalvesUntilMemoryTakesItOrItFallsBelow4096Bytes) {
    struct Case {
        size_t limit;
        bool made;
        int32_t size;
    };
    // The block asked for is the buffer plus 24 bytes of overhead. Under 100000 the size goes
    // 524288, 262144, 131072, then 65536, which fits. Under 4000 even 4096 is refused; the next
    // half, 2048, is below the minimum, so the attempt ends there although that block would have
    // fitted.
    const Case cases[] = {
        {600000, true, 524288}, {100000, true, 65536}, {4096 + 24, true, 4096}, {4000, false, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        SetRecordBufferSize(kRecordDefaultBufferSize);
        gLimit = c.limit;
        OrvoSetAllocator(&kLimited);
        const bool made = AllocateRecordBuffer(11025u << 16, 8, 60, 127);
        Handle h = GetRecordedSample();
        // Measured and disposed of while the limited allocator is still installed, so the block
        // goes back to the allocator that gave it.
        const Size handleSize = h ? GetHandleSize(h) : 0;
        DisposeRecordedSample();
        OrvoSetAllocator(nullptr);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(GetRecordBufferSize(), c.size);
        EXPECT_EQ(handleSize, c.made ? c.size + kSampleOverhead : 0);
    }
    // The dialog then refuses to open, with text 200; once memory is back the next one opens at
    // 4096 bytes rather than at the size the failure left.
    testsupport::ScopedAlertRecorder alerts;
    SetRecordBufferSize(kRecordDefaultBufferSize);
    gLimit = 4000;
    OrvoSetAllocator(&kLimited);
    // Called directly instead of through Run: the dialog gives up before it waits for input, so
    // there is no script to play.
    Handle h = RecordSampleDialog(nullptr);
    OrvoSetAllocator(nullptr);
    EXPECT_EQ(h, nullptr);
    EXPECT_FALSE(IsWaveInputOpen());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, GetStrText(kStrRecordNoMemory));
    EXPECT_LT(GetRecordBufferSize(), kRecordMinBufferSize);
    // No Stop click is needed: 5000 frames overfill the 4096 bytes, and the recording stops by
    // itself.
    h = Run({Click(3), Feed(5000), Click(1)}, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetSampleDataLength(h), kRecordMinBufferSize);
    DisposeHandle(h);
}

TEST(RecordingFunctions, TheMeterLevelIsTwiceThePeakOfItsFourBytes) {
    struct Case {
        uint8_t bytes[4];
        int16_t level;
    };
    // The peak is the largest distance from 128: bytes 200 and 100 give 72 and 28, so the level is
    // 144. A zero byte is 128 away, and twice that, 256, is capped at 255.
    const Case cases[] = {
        {{128, 128, 128, 128}, 0}, {{129, 128, 127, 128}, 2}, {{200, 100, 128, 128}, 144},
        {{128, 128, 128, 255}, 254}, {{0, 128, 128, 128}, 255}, {{1, 255, 0, 255}, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(MeterLevel(c.bytes), c.level) << int(c.bytes[0]) << " " << int(c.bytes[3]);
}

TEST(RecordingFunctions, TheRecordingEndsAfterItsLastNonZeroByteAndAWholeFrame) {
    struct Case {
        std::vector<uint8_t> data;
        int16_t bits;
        int32_t kept;
    };
    // The length is rounded up to a whole frame: with 16 bits, a last non-zero byte at index 2
    // gives 3 bytes, kept as 4. The rounding does not go past the data, so three non-zero bytes
    // stay 3.
    const Case cases[] = {
        {{}, 8, 0},           {{0, 0, 0, 0}, 8, 0},       {{0, 0, 0, 0}, 16, 0},     {{5, 0, 0, 0}, 8, 1},
        {{5, 0, 0, 0}, 16, 2}, {{0, 0, 7, 0, 0, 0}, 16, 4}, {{1, 2, 3, 4}, 8, 4},     {{1, 2, 3}, 16, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordedLength(c.data.data(), static_cast<int32_t>(c.data.size()), c.bits), c.kept)
            << c.data.size() << " bytes, " << c.bits << " bits";
}

// The meter's level as it reaches the layer: the last 4 frames the source gave.
TEST_F(RecordingTest, TheMeterReadsTheLastFramesOfTheSource) {
    struct Case {
        int16_t value;
        int16_t level;
    };
    // The meter works on 8-bit values, so the level is twice the high byte's size: 256 x 20 gives
    // 40, 32767 gives 127 x 2 = 254, and -32768 gives 256, capped at 255.
    const Case cases[] = {{0, 0}, {256 * 20, 40}, {-256 * 64, 128}, {32767, 254}, {-32768, 255}};
    for (const Case& c : cases) {
        // Silence first: only a buffer handed back again and again holds the last frames.
        host::headless::SetAudioInputSource([v = c.value](uint64_t n) { return n < 30 ? int16_t{0} : v; });
        ASSERT_TRUE(StartLevelMeter());
        EXPECT_TRUE(host::headless::AudioInputStarted());
        EXPECT_EQ(host::headless::AudioInputFormat().rate, 11000u);
        // Frames 0 to 29 are silent and 30 to 36 carry the value, so the last four are loud
        // whichever way the buffers fall.
        host::headless::FeedAudioInput(37);
        // Values the call would not give, so an output left unwritten shows up.
        int16_t active = -9, level = -9;
        int32_t position = -9;
        EXPECT_TRUE(GetWaveInputState(&active, &level, &position));
        EXPECT_EQ(active, 1);
        EXPECT_EQ(level, c.level) << c.value;
        EXPECT_EQ(position, 0);
        CloseWaveInput();
        EXPECT_TRUE(GetWaveInputState(&active, &level, &position));
        EXPECT_EQ(active, 0);
    }
}

// The dialog halfway through a recording: the progress bar, what has been recorded, the Stop
// button.
TEST_F(RecordingTest, TheDialogAsDrawnWhileRecording) {
    SetRecordBufferSize(64 * 1024);
    // The first 40 frames go to the meter, before Record is clicked. The 32 KB after it fill half
    // of the 64 KB buffer, at one byte a frame.
    Handle h = Run({Click(10), Click(13), Feed(40), Click(3), Feed(32 * 1024), Feed(1), Golden("recording-dialog-fr"), Click(3),
                    Click(1)},
                   nullptr);
    ASSERT_NE(h, nullptr);
    DisposeHandle(h);
}

class RecordingInEnglishTest : public RecordingTest {
protected:
    // Runs before SetUp, which starts the program in this language.
    RecordingInEnglishTest() { language = 1; }
};

// Before recording, the meter shows the source's level (100 of 255 here) and the buffer's size.
TEST_F(RecordingInEnglishTest, TheDialogAsDrawnWithTheMeterLit) {
    // The high byte is -50, stored as 78; its distance of 50 from 128 is doubled into the level.
    host::headless::SetAudioInputSource([](uint64_t) { return static_cast<int16_t>(-256 * 50); });
    EXPECT_EQ(Run({Click(9), Click(12), Golden("recording-dialog-us"), Click(2)}, nullptr), nullptr);
}

}  // namespace
