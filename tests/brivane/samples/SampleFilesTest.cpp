// Sample files written, read back by the program and by sox, damaged, and imported raw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "briioelt.h"
#include "samplefiles.h"
#include "samplepane.h"
#include "scvtdgit.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, lowest first, and drops the rest: 0x1234 with n of 2 becomes 34
// 12. n may be at most 4, since a shift by 32 is undefined.
void LE(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void BE(Bytes& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; i--) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Takes exactly four characters, so a shorter tag has to be padded by the caller, as "fmt " is.
void Tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(t[i]));
}
void Add(Bytes& b, std::initializer_list<uint8_t> bytes) {
    for (uint8_t x : bytes) b.push_back(x);
}
// bytes must not be b itself: push_back can move the storage that the loop is reading.
void Add(Bytes& b, const Bytes& bytes) {
    for (uint8_t x : bytes) b.push_back(x);
}
// Each byte is widened to uint32_t before the shift, as a byte of 0x80 or more moved up 24 places
// would overflow an int. There is no bounds check, so the tests assert the file's size first.
uint32_t ReadLE(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++) v |= uint32_t{b[at + i]} << (8 * i);
    return v;
}
uint32_t ReadBE(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; i++) v = v << 8 | b[at + i];
    return v;
}

// Describes a WAV to build. The defaults give 16-bit mono PCM at 22050 Hz, and each case names
// only what differs. Designated initializers must follow the declaration order, so moving a field
// breaks the cases that use it.
struct Wav {
    uint16_t tag = 1, channels = 1, bits = 16;
    uint32_t rate = 22050;
    uint32_t fmtLength = 16;
    Bytes data;
    uint32_t claimedData = 0;  // 0: the data's own length
    bool oddChunkFirst = false;
};

Bytes MakeWav(const Wav& w) {
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF length stays 0 in these files, and the tests still expect them to load, so the
    // reader may not depend on it.
    LE(b, 0, 4);
    Tag(b, "WAVE");
    if (w.oddChunkFirst) {
        Tag(b, "LIST");
        // The chunk claims 3 bytes but takes 4 in the file. A reader that forgets the pad byte
        // looks for the next tag one byte too early and misses "fmt ".
        LE(b, 3, 4);
        Add(b, {'a', 'b', 'c', 0});  // with its pad byte
    }
    Tag(b, "fmt ");
    LE(b, w.fmtLength, 4);
    LE(b, w.tag, 2);
    LE(b, w.channels, 2);
    LE(b, w.rate, 4);
    LE(b, w.rate * w.channels * w.bits / 8, 4);
    LE(b, w.channels * w.bits / 8, 2);
    LE(b, w.bits, 2);
    // Fills a fmt chunk longer than the 16 bytes written above: a length of 18 adds two zeros. A
    // length below 16 would not shorten the chunk, only make its length field disagree with it.
    for (uint32_t i = 16; i < w.fmtLength; i++) b.push_back(0);
    Tag(b, "data");
    // As 0 stands for the real size, a file that claims no data can only be made with empty data.
    LE(b, w.claimedData ? w.claimedData : static_cast<uint32_t>(w.data.size()), 4);
    Add(b, w.data);
    return b;
}

// 16-bit little-endian frames of the values.
Bytes Frames16(const std::vector<int16_t>& v) {
    Bytes b;
    for (int16_t x : v) LE(b, static_cast<uint16_t>(x), 2);
    return b;
}

SampleHeader Header() {
    SampleHeader h{};
    // The check does not stop the test, since a fatal assertion needs a void function. On failure
    // the caller gets the zeroed header, with a frame count of 0.
    EXPECT_TRUE(GetSampleHeader(GetEditedSample(), &h));
    return h;
}

std::vector<int16_t> Values16() {
    // Only for a 16-bit sample: two bytes are copied for every frame, so an 8-bit one would be
    // read past its end.
    std::vector<int16_t> v(static_cast<size_t>(Header().frameCount));
    std::memcpy(v.data(), *GetEditedSample() + kSampleHeaderSize, v.size() * 2);
    return v;
}

// A plain sample being edited: frames of the given values at the rate.
void EditSample(int16_t bits, uint32_t rateHz, int32_t frames) {
    // The handle holds the frames plus a fixed overhead, and the frames start at
    // kSampleHeaderSize. For 4000 frames of 16 bits that is 8000 bytes and the overhead.
    Handle h = NewHandleClear(frames * (bits / 8) + kSampleOverhead);
    SampleHeader s{};
    s.bits = bits;
    s.rate = rateHz << 16;
    s.rootKey = 60;
    s.topKey = 127;
    s.frameCount = frames;
    SetSampleHeader(h, s);
    for (int32_t i = 0; i < frames; i++) {
        if (bits == 16) {
            // A rising line, so that a frame's value tells its place: frame 1000 holds 4000. It
            // stays within 16 bits up to frame 5109, value 32763; a longer sample would wrap.
            const auto v = static_cast<int16_t>(i * 7 - 3000);
            std::memcpy(*h + kSampleHeaderSize + 2 * i, &v, 2);
        } else {
            (*h)[kSampleHeaderSize + i] = static_cast<char>(i & 0xFF);
        }
    }
    SetEditedSample(h);
    // An empty selection at the start, so that a selection left by an earlier sample does not
    // carry over.
    SetSampleSelection(0, 0);
}

// Runs each test in a temporary folder entered as the current one, so the bare names given to the
// program and the host paths built from folder_ mean the same files.
class SampleFilesTest : public appdialogs_test::AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        std::string path;
        ASSERT_TRUE(OrvoFromHostPath(folder_.path(), &path));
        ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    }
    void TearDown() override {
        // The edited sample is global state, so it is dropped before the inherited TearDown and
        // the next test starts without one.
        SetEditedSample(nullptr);
        AppDialogsTest::TearDown();
    }
    // A missing file reads as empty, which the size assertions of the callers then catch.
    Bytes FileBytes(const char* name) {
        std::ifstream in(folder_.path() + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const char* name, const Bytes& b) {
        std::ofstream out(folder_.path() + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::string Path(const char* name) { return folder_.path() + "/" + name; }
    testsupport::TempFolder folder_;
    testsupport::ScopedAlertRecorder alerts_;

    // The dialog as it first shows, in each language.
    static void ShowRawDialog(const char* golden) {
        // The step lambda captures nothing, so the picture's name reaches it through a static.
        static const char* name = nullptr;
        name = golden;
        gStep = [](int step) {
            // The first step compares the window and then clicks item 2, Cancel, which is why the
            // dialog is expected to return false. Comparing before the click matters, as the click
            // closes the window.
            if (step == 1) {
                testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, name);
                ClickItem(FrontWindow(), 2);
            }
            return step <= 1;
        };
        // The step count starts over before every dialog; otherwise the script would not see step
        // 1 and its click would never come.
        gIdleSteps = 0;
        RawImportChoice c{};
        EXPECT_FALSE(RawImportDialog(1234, &c));
    }
};

TEST_F(SampleFilesTest, WrittenFilesHoldTheirLayout) {
    // A 16-bit sample at 22050 Hz: the WAV's rates and alignment.
    EditSample(16, 22050, 4000);
    // The end is not included: 3000 - 1000 is 2000 frames, 4000 bytes.
    SetSampleSelection(1000, 3000);
    ASSERT_TRUE(WriteWavSample("sel.wav", true));
    Bytes w = FileBytes("sel.wav");
    ASSERT_EQ(w.size(), 44u + 4000);
    EXPECT_EQ(ReadLE(w, 4, 4), 4000u + 36);
    EXPECT_EQ(ReadLE(w, 24, 4), 22050u);
    EXPECT_EQ(ReadLE(w, 28, 4), 44100u);
    EXPECT_EQ(ReadLE(w, 32, 2), 2u);
    EXPECT_EQ(ReadLE(w, 40, 4), 4000u);
    EXPECT_EQ(static_cast<int16_t>(ReadLE(w, 44, 2)), 1000 * 7 - 3000);  // from frame 1000
    // The selection still stands, but false asks for the whole sample: 4000 frames of two bytes.
    ASSERT_TRUE(WriteRawSample("all.brt", false));
    EXPECT_EQ(FileBytes("all.brt").size(), 8000u);

    // An 8-bit AIFF of 1001 frames: SSND counts the pad byte, FORM is the file's length less 8.
    EditSample(8, 11025, 1001);
    ASSERT_TRUE(WriteAiffSample("odd.aif", false));
    Bytes a = FileBytes("odd.aif");
    ASSERT_EQ(a.size(), 54u + 1001 + 1);
    EXPECT_EQ(ReadBE(a, 4, 4), a.size() - 8);
    // 8 bytes of offset and block size, 1001 frames and the pad byte make 1010.
    EXPECT_EQ(ReadBE(a, 42, 4), 1010u);
    // The rate as an 80-bit extended number: exponent 0x400C less 16383 is 13, and 0xAC44 is
    // 44100, scaled by 2^(13 - 15) to 11025.
    EXPECT_EQ(Bytes(a.begin() + 28, a.begin() + 38), (Bytes{0x40, 0x0C, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a[54 + 5], static_cast<uint8_t>(5 - 128));  // signed in the file
    EXPECT_EQ(a.back(), 0);
    // An odd 8-bit WAV is padded too, and says so in its RIFF length.
    ASSERT_TRUE(WriteWavSample("odd.wav", false));
    Bytes o = FileBytes("odd.wav");
    EXPECT_EQ(o.size(), 44u + 1002);
    // The RIFF length takes in the pad byte, 1038 in all, while the data chunk below keeps the
    // true 1001.
    EXPECT_EQ(ReadLE(o, 4, 4), o.size() - 8);
    EXPECT_EQ(ReadLE(o, 40, 4), 1001u);
    EXPECT_TRUE(alerts_.alerts().empty());
}

// What sox makes of the files written, when it is installed.
TEST_F(SampleFilesTest, SoxReadsWhatIsWritten) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    EditSample(16, 44100, 2000);
    ASSERT_TRUE(WriteWavSample("s.wav", false));
    ASSERT_TRUE(WriteAiffSample("s.aif", false));
    for (const char* name : {"s.wav", "s.aif"}) {
        const std::string raw = Path(name) + ".raw";
        // Both files are turned into the same little-endian raw form, so the big-endian AIFF and
        // the WAV can be compared with the one sample in memory. That comparison assumes a
        // little-endian host.
        const std::string cmd = "sox '" + Path(name) + "' -t raw -e signed -b 16 -L '" + raw + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << name;
        std::ifstream in(raw, std::ios::binary);
        Bytes pcm((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(pcm.size(), 4000u) << name;
        EXPECT_EQ(std::memcmp(pcm.data(), *GetEditedSample() + kSampleHeaderSize, 4000), 0) << name;
    }
}

TEST_F(SampleFilesTest, WavFilesOfEveryForm) {
    struct Case {
        const char* what;
        Wav wav;
        bool taken;
        const char* message;
        int16_t bits;
        uint32_t rate;
        std::vector<int16_t> first;  // the first frames loaded (16-bit)
    };
    // The pairs average to 200, -150.5 and 7.5; cutting toward zero gives 200, -150 and 7. The
    // negative odd sum tells truncation from a shift, which would give -151.
    Wav stereo{.channels = 2, .bits = 16, .rate = 44100, .data = Frames16({100, 300, -101, -200, 7, 8})};
    // Frames of three bytes, lowest first: 00 34 12 loses its low byte and becomes 0x1234, and FF
    // FF FF stays -1.
    Wav deep{.bits = 24, .rate = 44100, .data = {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}};
    Wav odd{.rate = 44100, .data = Frames16({5, 6}), .oddChunkFirst = true};
    Wav longer{.rate = 44100, .data = Frames16({9, 10}), .claimedData = 1000};
    Wav wideFmt{.fmtLength = 18, .data = Frames16({1})};
    Wav noChannel{.channels = 0, .data = Frames16({1})};
    Wav compressed{.tag = 2, .data = Frames16({1})};
    // 96000 does not fit the whole part of a 16.16 rate, which ends at 65535. Four frames become
    // two at 48000 Hz, then about 1.84 at 44100 Hz, so only the count is checked, to within one
    // frame.
    Wav fast{.rate = 96000, .data = Frames16({10, 20, 30, 50})};
    const Case cases[] = {
        {"stereo averaged toward zero", stereo, true, nullptr, 16, 44100, {200, -150, 7}},
        {"24 bits brought to 16", deep, true, nullptr, 16, 44100, {0x1234, -1}},
        {"an odd chunk and its pad byte", odd, true, nullptr, 16, 44100, {5, 6}},
        {"a data length beyond the file", longer, true, nullptr, 16, 44100, {9, 10}},
        {"an 18-byte fmt chunk", wideFmt, false, "Wav file : bad chunk header", 0, 0, {}},
        {"no channel", noChannel, false, "Wav file : no channel", 0, 0, {}},
        {"not PCM", compressed, false, "Wav Fie : bad chunk number", 0, 0, {}},
        {"96 kHz halved, then converted", fast, true, nullptr, 16, 44100, {}},
    };
    for (const Case& c : cases) {
        alerts_.clear();
        // Without this, a sample loaded by an earlier case could satisfy the checks of one that
        // loaded nothing.
        SetEditedSample(nullptr);
        Put("t.wav", MakeWav(c.wav));
        EXPECT_EQ(ReadWavSample("t.wav"), c.taken) << c.what;
        if (c.message) {
            ASSERT_EQ(alerts_.alerts().size(), 1u) << c.what;
            EXPECT_EQ(alerts_.alerts()[0].text, c.message) << c.what;
            // A refused file leaves no edited sample, so the header checks below would fail.
            continue;
        }
        EXPECT_TRUE(alerts_.alerts().empty()) << c.what;
        const SampleHeader h = Header();
        EXPECT_EQ(h.bits, c.bits) << c.what;
        EXPECT_EQ(h.rate, c.rate << 16) << c.what;
        EXPECT_EQ(h.rootKey, 60) << c.what;
        EXPECT_EQ(h.loopStart, 0) << c.what;
        const std::vector<int16_t> v = Values16();
        for (size_t i = 0; i < c.first.size(); i++) {
            ASSERT_LT(i, v.size()) << c.what;
            EXPECT_EQ(v[i], c.first[i]) << c.what << " frame " << i;
        }
        // Tied to the wording of the case: if its description no longer starts with "96", the
        // count goes unchecked.
        if (std::string(c.what).starts_with("96")) {
            EXPECT_NEAR(h.frameCount, 2 * 44100 / 48000.0, 1);
        }
    }
    // Not a WAV at all: refused without a word.
    Put("t.wav", Bytes{'R', 'I', 'F'});
    alerts_.clear();
    EXPECT_FALSE(ReadWavSample("t.wav"));
    EXPECT_TRUE(alerts_.alerts().empty());
}

// Loaded rates go to the nearest of the three the editor plays, the frames converted.
TEST_F(SampleFilesTest, RatesOnLoading) {
    const struct {
        // 16500 and 16501 pin the border between 11025 and 22050, slightly under the true midpoint
        // of 16537.5.
        uint32_t rate, expected;
    } cases[] = {{8000, 11025}, {16500, 11025}, {16501, 22050}, {32000, 22050}, {48000, 44100}, {44100, 44100}};
    std::vector<int16_t> ramp(4800);
    for (size_t i = 0; i < ramp.size(); i++) ramp[i] = static_cast<int16_t>(i);
    for (const auto& c : cases) {
        Put("r.wav", MakeWav(Wav{.rate = c.rate, .data = Frames16(ramp)}));
        ASSERT_TRUE(ReadWavSample("r.wav")) << c.rate;
        EXPECT_EQ(Header().rate, c.expected << 16) << c.rate;
        // The length must scale with the rate, give or take one percent: 4800 frames at 8000 Hz
        // become 6615 at 11025 Hz, within 66.
        EXPECT_NEAR(Header().frameCount, 4800.0 * c.expected / c.rate, 4800.0 * c.expected / c.rate / 100) << c.rate;
    }
}

Bytes MakeAiff(bool aifc, const char* compression, uint16_t bits, const Bytes& frames, uint32_t offset = 0,
               uint32_t extraClaim = 0) {
    Bytes b;
    Tag(b, "FORM");
    BE(b, 0, 4);
    Tag(b, aifc ? "AIFC" : "AIFF");
    Tag(b, "COMM");
    BE(b, aifc ? 22 : 18, 4);
    BE(b, 1, 2);
    // Counts mono frames, so bits has to be at least 8; less would divide by zero.
    BE(b, static_cast<uint32_t>(frames.size() / (bits / 8)), 4);
    BE(b, bits, 2);
    Add(b, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0});  // 44100 Hz
    if (aifc) Tag(b, compression);
    Tag(b, "SSND");
    // The length covers the 8 bytes of offset and block size, the filler and the frames: 4 bytes
    // of frames after an offset of 3 give 15. extraClaim adds bytes that are not in the file, to
    // imitate a truncated one.
    BE(b, static_cast<uint32_t>(frames.size()) + 8 + offset + extraClaim, 4);
    BE(b, offset, 4);
    BE(b, 0, 4);
    // The filler is not zero, so a reader that ignores the offset loads visibly wrong values.
    for (uint32_t i = 0; i < offset; i++) b.push_back(0xEE);
    Add(b, frames);
    return b;
}

TEST_F(SampleFilesTest, AiffFilesOfEveryForm) {
    Put("a.aif", MakeAiff(false, nullptr, 16, Bytes{0x12, 0x34, 0xFF, 0xFE}, 3));
    ASSERT_TRUE(ReadAiffSample("a.aif"));
    EXPECT_EQ(Values16(), (std::vector<int16_t>{0x1234, -2}));
    EXPECT_EQ(Header().rate, 44100u << 16);

    Put("a.aif", MakeAiff(true, "NONE", 8, Bytes{0x00, 0x80, 0x7F}));
    ASSERT_TRUE(ReadAiffSample("a.aif"));
    EXPECT_EQ(Header().bits, 8);
    // The file's bytes are signed and the editor's 8-bit frames are not: 0x80 is -128, and adding
    // 128 gives 0.
    EXPECT_EQ(static_cast<uint8_t>((*GetEditedSample())[kSampleHeaderSize + 1]), 0);  // signed -128

    alerts_.clear();
    // "sowt" is only PCM with its bytes swapped, yet it is refused with the alert for compressed
    // files.
    Put("a.aif", MakeAiff(true, "sowt", 16, Bytes{1, 2}));
    EXPECT_FALSE(ReadAiffSample("a.aif"));
    ASSERT_EQ(alerts_.alerts().size(), 1u);
    EXPECT_EQ(alerts_.alerts()[0].text, "This is a compressed AIFF Type C: Can't decompress this file");

    // Sound data cut short: the question decides (No refuses, Yes keeps what is there).
    Put("a.aif", MakeAiff(false, nullptr, 16, Bytes{0, 5, 0, 6}, 0, 400));
    alerts_.clear();
    // The answer is set before each read: 2 is No, 1 is Yes. The alerts are cleared only once, so
    // the two questions add up to the 2 expected at the end.
    alerts_.setAnswer(2);
    EXPECT_FALSE(ReadAiffSample("a.aif"));
    alerts_.setAnswer(1);
    EXPECT_TRUE(ReadAiffSample("a.aif"));
    EXPECT_EQ(Values16(), (std::vector<int16_t>{5, 6}));
    EXPECT_EQ(alerts_.alerts().size(), 2u);

    // An offset past its chunk.
    Bytes bad = MakeAiff(false, nullptr, 16, Bytes{0, 1});
    // Counting back 2 bytes of frames and 8 of offset and block size reaches the offset field, and
    // 3 more its lowest byte. The offset becomes 64 in a chunk of 10 bytes.
    bad[bad.size() - 2 - 8 + 3] = 0x40;  // the offset
    Put("a.aif", bad);
    alerts_.clear();
    EXPECT_FALSE(ReadAiffSample("a.aif"));
    ASSERT_EQ(alerts_.alerts().size(), 1u);
    EXPECT_EQ(alerts_.alerts()[0].text, "Loading AIFF : Bad header");
}

// The raw import dialog, its radio logic, and its answers.
TEST_F(SampleFilesTest, RawImport) {
    // 16 bits turns signed on; then unsigned is chosen again, low byte first.
    gStep = [](int step) {
        DialogPtr d = FrontWindow();
        if (step == 1) ClickItem(d, 5);
        if (step == 2) ClickItem(d, 8);
        if (step == 3) ClickItem(d, 6);
        if (step == 4) {
            EXPECT_EQ(GetItemCheck(d, 7), 1);  // the click on 6 turned signed on again
            ClickItem(d, 8);
        }
        if (step == 5) {
            SetItemReal(d, 11, 2, true);
            // The end lies far past the 8-byte file and is expected to be cut to it, leaving three
            // words after the two skipped bytes.
            SetItemReal(d, 12, 99999, true);
            ClickItem(d, 1);
        }
        return step <= 5;
    };
    // Two bytes skipped, then unsigned little-endian words: 0x8000 is silence.
    Put("r.dat", Bytes{0xAA, 0xBB, 0x00, 0x80, 0x10, 0x80, 0xFF, 0xFF});
    gIdleSteps = 0;
    ASSERT_TRUE(ImportRawSample("r.dat"));
    EXPECT_EQ(Header().bits, 16);
    // Subtracting 0x8000 turns unsigned into signed: 0x8000 becomes 0, 0x8010 becomes 0x10 and
    // 0xFFFF becomes 0x7FFF.
    EXPECT_EQ(Values16(), (std::vector<int16_t>{0, 0x10, 0x7FFF}));

    // A first byte beyond the end cancels.
    gStep = [](int step) {
        DialogPtr d = FrontWindow();
        if (step == 1) {
            // The range starts at 50 and ends at 10, so the import returns false although item 1,
            // which accepts, was clicked.
            SetItemReal(d, 11, 50, true);
            SetItemReal(d, 12, 10, true);
            ClickItem(d, 1);
        }
        return step <= 1;
    };
    gIdleSteps = 0;
    EXPECT_FALSE(ImportRawSample("r.dat"));

    // A WAV that cannot be read goes on to the raw dialog: Cancel there ends the load.
    Put("bad.wav", MakeWav(Wav{.fmtLength = 18, .data = Frames16({1})}));
    gStep = [](int step) {
        if (step == 1) ClickItem(FrontWindow(), 2);
        return step <= 1;
    };
    alerts_.clear();
    gIdleSteps = 0;
    EXPECT_FALSE(LoadSampleFileNamed("bad.wav"));
    // The one alert is the WAV reader's refusal of the 18-byte fmt chunk; cancelling the raw
    // dialog adds none.
    EXPECT_EQ(alerts_.alerts().size(), 1u);
    EXPECT_FALSE(gGuardFired);
}

TEST_F(SampleFilesTest, RawImportDialogInFrench) { ShowRawDialog("samplefiles-raw-fr"); }

class SampleFilesUsTest : public SampleFilesTest {
public:
    // Set in the constructor, which runs before SetUp, so the choice is in place when the
    // inherited fixture prepares the application.
    SampleFilesUsTest() { language_ = "/Rsrc/TavrelUs.rsr"; }
};

TEST_F(SampleFilesUsTest, RawImportDialogInEnglish) { ShowRawDialog("samplefiles-raw-us"); }

}  // namespace
