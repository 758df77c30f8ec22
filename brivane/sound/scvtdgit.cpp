// Sample forms and the one conversion between depths, rates and forms.
#include "scvtdgit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bridial.h"
#include "services.h"

namespace {

constexpr char kModule[] = "scvtdgit";
constexpr char kNot16Bits[] = "CvtBuff2Mot1Mot : echantillon non 16 bits";
constexpr int32_t kDeltaTableOffset = kSampleHeaderSize;
// The table is 128 steps of 2 bytes, so it fills offsets 22 to 277, the first frame lies at 278
// and the codes start at 280.
constexpr int32_t kDeltaFirstOffset = kSampleHeaderSize + 256;
constexpr int32_t kDeltaCodesOffset = kDeltaFirstOffset + 2;
constexpr int32_t kDeltaMinSize = kDeltaCodesOffset + 2;  // no code: one frame
// About six minutes at 44.1 kHz: a rate far below the output's must not ask for gigabytes.
constexpr uint64_t kMaxResampledFrames = 1u << 24;


int16_t Frame16(Handle h, int32_t i) {
    int16_t v;
    std::memcpy(&v, *h + kSampleHeaderSize + 2 * i, 2);
    return v;
}

void SetFrame16(Handle h, int32_t i, int16_t v) { std::memcpy(*h + kSampleHeaderSize + 2 * i, &v, 2); }

uint16_t BigEndian16(const char* p) {
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) << 8 | static_cast<uint8_t>(p[1]));
}

void PutBigEndian16(char* p, uint16_t v) {
    p[0] = static_cast<char>(v >> 8);
    p[1] = static_cast<char>(v);
}

// Frames of 16-bit data the handle holds.
int32_t StoredFrames16(Handle h) { return GetSampleDataLength(h) / 2; }

// Reads each frame as big-endian and stores it in native order. On a little-endian machine that
// swaps the two bytes, on a big-endian one it changes nothing, so the same routine serves both
// UnpackSample and PackSample.
void SwapFrameOrder(Handle h, int32_t frames) {
    char* p = *h + kSampleHeaderSize;
    for (int32_t i = 0; i < frames; i++) {
        int16_t v = static_cast<int16_t>(BigEndian16(p + 2 * i));
        std::memcpy(p + 2 * i, &v, 2);
    }
}

// One packed form and the routine that makes or undoes it.
struct FormStep {
    int16_t flag;
    Handle (*make)(Handle);
};

void SetFlags(Handle h, int16_t flags) {
    SampleHeader hd{};
    GetSampleHeader(h, &hd);
    hd.formatFlags = flags;
    SetSampleHeader(h, hd);
}

}  // namespace

bool IsSampleHeaderValid(const SampleHeader& h, int32_t dataLength) {
    const int16_t form = h.formatFlags;
    if (h.bits != 8 && h.bits != 16) return false;
    // Half rate and delta may be combined with each other, but the big-endian mark must stand
    // alone.
    if (form != kSamplePlain && form != kSampleBigEndian16 && (form & ~(kSampleHalfRate | kSampleDelta)) != 0)
        return false;
    // The big-endian mark means nothing to 8-bit data (the score reader gives it to every sample).
    if ((form & (kSampleHalfRate | kSampleDelta)) && h.bits != 16) return false;
    if (h.rate == 0 || h.rootKey > 127 || h.topKey > 127) return false;
    if (h.frameCount < 0 || h.loopStart < 0 || dataLength < 0) return false;
    // Only the low 24 bits count as a frame; the fraction in the top byte would make the
    // comparison below meaningless.
    const int32_t loopEnd = SampleLoopEndFrame(h);
    if (loopEnd > h.frameCount || h.loopStart > loopEnd) return false;
    int64_t frames = h.frameCount;
    // Half-rate data stores every other frame, rounded up: 101 frames need 51 stored ones. The
    // delta size below is then worked out from the stored count.
    if (form & kSampleHalfRate) frames = (frames + 1) / 2;
    int64_t needed = frames * (h.bits / 8);
    // The table (256 bytes), the first frame (2) and one byte for each further frame: 100 frames
    // need 256 + 2 + 99 = 357 bytes.
    if (form & kSampleDelta) needed = frames > 0 ? frames + kDeltaMinSize - kSampleOverhead - 1 : 0;
    return needed <= dataLength;
}

bool IsSampleValid(Handle sample) {
    SampleHeader h{};
    return GetSampleHeader(sample, &h) && IsSampleHeaderValid(h, GetSampleDataLength(sample));
}

Handle NewSampleHandle(Handle sample, int32_t dataBytes) {
    if (!sample || !*sample || dataBytes < 0 || dataBytes > INT32_MAX - kSampleOverhead) return nullptr;
    Handle h = NewHandleClear(dataBytes + kSampleOverhead);
    if (!h) return nullptr;
    // Copies the header and the two bytes after it. In a sample with data those two fall on the
    // first frame, which the caller is expected to write. Both handles are dereferenced after the
    // allocation, since a new block may move others.
    std::memcpy(*h, *sample, std::min<int32_t>(kSampleOverhead, GetHandleSize(sample)));
    // Interpolation reads the frame after the last: the spare bytes stay silent.
    std::memset(*h + kSampleHeaderSize + dataBytes, 0, 2);
    return h;
}

Handle ConvertSampleBits(Handle sample, int16_t bits) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) return nullptr;
    if (bits != 8 && bits != 16) {
        ReportInternalError(kModule, 1);
        return nullptr;
    }
    if (bits == h.bits) return DuplicateHandle(sample);
    // The header may claim more frames than the handle holds; the smaller number is converted and
    // written back to the new header.
    const int32_t frames = std::min<int32_t>(h.frameCount, GetSampleDataLength(sample) / (h.bits / 8));
    Handle out = NewSampleHandle(sample, frames * (bits / 8));
    if (!out) return nullptr;
    const auto* in = reinterpret_cast<const uint8_t*>(*sample + kSampleHeaderSize);
    if (bits == 16) {
        // Unsigned 8-bit data has its silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (int32_t i = 0; i < frames; i++) SetFrame16(out, i, static_cast<int16_t>((in[i] - 128) * 256));
    } else {
        auto* o = reinterpret_cast<uint8_t*>(*out + kSampleHeaderSize);
        // The shift keeps the high byte, rounding downwards: 32767 gives 255, 0 gives 128, -1
        // gives 127 and -32768 gives 0.
        for (int32_t i = 0; i < frames; i++) o[i] = static_cast<uint8_t>((Frame16(sample, i) >> 8) + 128);
    }
    h.bits = bits;
    h.frameCount = frames;
    SetSampleHeader(out, h);
    return out;
}

Handle ResampleSample(Handle sample, uint32_t newRate) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) return nullptr;
    if (h.bits != 16) {
        ReportInternalError(kModule, 2);
        return nullptr;
    }
    // Dropping 8 bits of the new rate before dividing leaves 8 fraction bits in the step. From
    // 22050 Hz to 44100 Hz the step is 128, half a source frame, and 1000 frames become 1000 * 256
    // / 128 = 2000. The step is 0, and the conversion refused, for a new rate below 256 in raw
    // units or one more than about 256 times the old.
    const uint64_t divisor = newRate >> 8;
    const uint64_t step = divisor ? h.rate / divisor : 0;  // 8.8 frames of the source per frame
    if (step == 0) return nullptr;
    const int32_t frames = std::min<int32_t>(h.frameCount, StoredFrames16(sample));
    const uint64_t count = static_cast<uint64_t>(frames) * 256 / step;
    if (count > kMaxResampledFrames) return nullptr;
    Handle out = NewSampleHandle(sample, static_cast<int32_t>(count * 2));
    if (!out) return nullptr;
    uint64_t p = 0;
    // p is the source position in 1/256 frame. Its last value, (count - 1) * step, stays below
    // frames * 256, so the index i is within the source.
    for (uint64_t j = 0; j < count; j++, p += step) {
        const int32_t i = static_cast<int32_t>(p >> 8);
        const int32_t f = static_cast<int32_t>(p & 0xFF);
        // The frame after the last is the last itself, never what lies past the frames.
        const int32_t s0 = Frame16(sample, i), s1 = Frame16(sample, std::min(i + 1, frames - 1));
        // Linear interpolation: with s0 = 100, s1 = 200 and f = 128 the result is (25600 + 12800)
        // >> 8 = 150.
        SetFrame16(out, static_cast<int32_t>(j), static_cast<int16_t>((f * s1 + (256 - f) * s0) >> 8));
    }
    const double ratio = static_cast<double>(newRate) / static_cast<double>(h.rate);
    const int32_t oldEnd = SampleLoopEndFrame(h);
    const double loopLength = static_cast<double>(oldEnd - h.loopStart);
    // The loop is anchored at its end and the start is found by going back the scaled length, so
    // that rounding falls on the start and not on the length. At half the rate a loop from 100 to
    // 301 ends at 150, has a length of 100.5 cut to 100, and starts at 50.
    const int64_t newEnd = std::min<int64_t>(static_cast<int64_t>(oldEnd * ratio), static_cast<int64_t>(count));
    const int64_t newStart = std::max<int64_t>(0, newEnd - static_cast<int64_t>(loopLength * ratio));
    // The part of the scaled length lost to the cut, in 1/256 frame: for the length 100.5 it is
    // 128. It goes into the top byte of loopEnd.
    const auto fraction = static_cast<uint32_t>(static_cast<int64_t>(loopLength * 256.0 * ratio) & 0xFF);
    h.loopStart = static_cast<int32_t>(newStart);
    h.loopEnd = static_cast<int32_t>((static_cast<uint32_t>(newEnd) & 0xFFFFFF) | fraction << 24);
    h.frameCount = static_cast<int32_t>(count);
    h.rate = newRate;
    SetSampleHeader(out, h);
    return out;
}

// Keeps the even frames and drops the odd ones. The rate and loop fields stay as they were,
// because they describe the sample as it will be once CvtBuff2Mot1Mot has doubled it again.
Handle PackHalfRate(Handle sample) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) return nullptr;
    if (h.bits != 16) {
        AlertMessage("%s", kNot16Bits);
        return nullptr;
    }
    const int32_t frames = std::min<int32_t>(h.frameCount, StoredFrames16(sample));
    const int32_t half = (frames + 1) / 2;
    Handle out = NewSampleHandle(sample, 2 * half);
    if (!out) return nullptr;
    for (int32_t i = 0; i < half; i++) SetFrame16(out, i, Frame16(sample, 2 * i));
    // Counts the frames that unpacking will give back, so an odd count grows by one: 5 frames
    // store 3 and are recorded as 6.
    h.frameCount = 2 * half;
    SetSampleHeader(out, h);
    return out;
}

// Doubles the frames: stored frame i goes to 2 * i and the odd places between are interpolated. It
// works from the stored frames, since the header of half-rate data already gives the full count,
// and for the same reason it leaves frameCount alone.
Handle CvtBuff2Mot1Mot(Handle sample) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) return nullptr;
    if (h.bits != 16) {
        AlertMessage("%s", kNot16Bits);
        return nullptr;
    }
    const int32_t n = StoredFrames16(sample);
    // Two output frames of 2 bytes for each stored one, plus the overhead, must fit in a signed
    // 32-bit size.
    if (n > (INT32_MAX - kSampleOverhead) / 4) return nullptr;
    Handle out = NewSampleHandle(sample, 4 * n);
    if (!out || n < 3) return out;
    auto s = [&](int32_t i) { return static_cast<int32_t>(Frame16(sample, i)); };
    for (int32_t i = 0; i < n; i++) SetFrame16(out, 2 * i, Frame16(sample, i));
    SetFrame16(out, 1, static_cast<int16_t>((s(0) + s(1)) >> 1));
    for (int32_t i = 1; i <= n - 3; i++) {
        // Weighs the two neighbours at about 0.6 each and the two frames beyond them at -0.1 each.
        // The neighbours 100 and 100 between 0 and 0 give 1200 / 10 = 120, above both, which is
        // why the result has to be clamped.
        const int32_t v = (2 * s(i) + 2 * s(i + 1) + 8 * ((s(i) + s(i + 1)) >> 1) - s(i - 1) - s(i + 2)) / 10;
        SetFrame16(out, 2 * i + 1, Clamp16(v));
    }
    // No frame follows the last one, so the four-point formula stops earlier: the last gap takes a
    // plain average, and the final odd frame is half the last frame, as if silence came next.
    SetFrame16(out, 2 * n - 3, static_cast<int16_t>((s(n - 2) + s(n - 1)) >> 1));
    SetFrame16(out, 2 * n - 1, static_cast<int16_t>(s(n - 1) >> 1));
    return out;
}

void BuildDeltaTable(uint32_t d, uint16_t table[128]) {
    table[0] = 0;
    if (d > 65535) d = 65535;
    // Between a linear and a geometric progression; single precision as the stored samples were made.
    const float r = std::pow(static_cast<float>(d), 1.0f / 126.0f);
    const float l = static_cast<float>(d) / 126.0f;
    // This weight makes the curve equal 2 at i = 1, while at i = 126 both progressions reach d.
    // Small steps thus stay fine and the largest one comes out near the biggest difference.
    const float w = (2.0f - l) / (r - l);
    bool usable = d > 0 && std::isfinite(w);
    float previous = 0;
    for (int i = 0; usable && i <= 126; i++) {
        const float v = std::floor(i * l * (1.0f - w) + w * std::pow(r, static_cast<float>(i)) + 0.5f);
        // A value that falls, or leaves 16 bits, rejects the whole curve: the search in
        // CompacteFibo8bits stops at the first step that is too large and so needs steps in rising
        // order.
        usable = std::isfinite(v) && v >= previous && v <= 65535.0f;
        previous = v;
        if (usable) table[i + 1] = static_cast<uint16_t>(v);
    }
    // A rejected curve may have filled part of the table; the fallback writes entries 1 to 127
    // again. With d = 254 it gives 2, 4, 6 and so on up to 254, and with d = 0 all zeros.
    if (usable) return;
    // Below a largest step of about 300 the formula's table is not monotonic: a linear one instead.
    for (int i = 1; i < 128; i++) table[i] = static_cast<uint16_t>((static_cast<uint64_t>(d) * i + 63) / 127);
}

Handle CompacteFibo8bits(Handle sample) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) return nullptr;
    if (h.bits != 16) {
        AlertMessage("CompacteFibo8bits : echantillon non 16 bits");
        return nullptr;
    }
    // The frames come from the data's length and not from frameCount, because after PackHalfRate
    // the header counts twice the frames that are stored.
    const int32_t n = StoredFrames16(sample);
    if (n < 1) return nullptr;
    uint32_t d = 0;
    for (int32_t j = 1; j < n; j++)
        d = std::max<uint32_t>(d, static_cast<uint32_t>(std::abs(Frame16(sample, j) - Frame16(sample, j - 1))));
    uint16_t t[128];
    BuildDeltaTable(d, t);
    // One byte a frame after the first, beside the table and the first frame: n + 257 data bytes,
    // the same size that IsSampleHeaderValid asks for.
    Handle out = NewSampleHandle(sample, n + kDeltaMinSize - kSampleOverhead - 1);
    if (!out) return nullptr;
    char* p = *out;
    for (int i = 0; i < 128; i++) PutBigEndian16(p + kDeltaTableOffset + 2 * i, t[i]);
    int32_t b = Frame16(sample, 0);
    PutBigEndian16(p + kDeltaFirstOffset, static_cast<uint16_t>(b));
    for (int32_t j = 1; j < n; j++) {
        // Measured from b, the value UnpackDelta will have reached, and not from the previous
        // source frame. The error of one step is thus taken into the next difference and does not
        // add up.
        const int32_t diff = Frame16(sample, j) - b;
        const int32_t size = std::abs(diff);
        // Finds the largest step not above the difference. If the steps 5 and 8 are neighbours and
        // the difference is 7, it takes 5 and leaves 2 for the next frame.
        int k = 0;
        while (k < 127 && t[k + 1] <= size) k++;
        b = Clamp16(diff < 0 ? b - t[k] : b + t[k]);
        // The sign of the code carries the direction and its size the table index, so codes lie
        // within -127 to 127.
        p[kDeltaCodesOffset + j - 1] = static_cast<char>(diff < 0 ? -k : k);
    }
    return out;
}

Handle UnpackDelta(Handle sample) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h) || GetHandleSize(sample) < kDeltaMinSize) return nullptr;
    // The number of codes follows from the handle's size alone, and one more frame than that comes
    // out. Surplus bytes at the end of the data would therefore be decoded as frames.
    const int32_t codes = GetHandleSize(sample) - kDeltaMinSize;
    if (codes > (INT32_MAX - kSampleOverhead) / 2 - 1) return nullptr;
    Handle out = NewSampleHandle(sample, 2 * (codes + 1));
    if (!out) return nullptr;
    const char* p = *sample;
    uint16_t t[128];
    for (int i = 0; i < 128; i++) t[i] = BigEndian16(p + kDeltaTableOffset + 2 * i);
    int32_t v = static_cast<int16_t>(BigEndian16(p + kDeltaFirstOffset));
    SetFrame16(out, 0, static_cast<int16_t>(v));
    for (int32_t i = 0; i < codes; i++) {
        // A code byte can also be -128, whose index 128 would lie past the table; it is read as
        // -127.
        const int k = std::clamp<int>(static_cast<int8_t>(p[kDeltaCodesOffset + i]), -127, 127);
        // Must do the same sum and the same clamp as CompacteFibo8bits, or the decoded curve
        // drifts away from the one the codes were chosen for.
        v = Clamp16(k >= 0 ? v + t[k] : v - t[-k]);
        SetFrame16(out, i + 1, static_cast<int16_t>(v));
    }
    return out;
}

Handle UnpackSample(Handle sample) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) return nullptr;
    Handle copy = DuplicateHandle(sample);
    if (!copy) return nullptr;
    if (h.formatFlags == kSampleBigEndian16 && h.bits == 16)
        SwapFrameOrder(copy, std::min<int32_t>(h.frameCount, StoredFrames16(copy)));
    // Undoes the forms in the reverse of PackSample's order: delta codes describe the halved
    // frames, so these must be restored before they can be doubled.
    for (const FormStep step : {FormStep{kSampleDelta, UnpackDelta}, FormStep{kSampleHalfRate, CvtBuff2Mot1Mot}}) {
        if (!(h.formatFlags & step.flag)) continue;
        Handle next = step.make(copy);
        DisposeHandle(copy);
        if (!next) return nullptr;
        copy = next;
    }
    // The steps copy the source's header with its form flags, which no longer fit the data.
    SetFlags(copy, kSamplePlain);
    return copy;
}

Handle PackSample(Handle sample, int16_t formatFlags) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h)) return nullptr;
    Handle copy = DuplicateHandle(sample);
    if (!copy) return nullptr;
    int16_t applied = kSamplePlain;
    if (formatFlags == kSampleBigEndian16 && h.bits == 16) {
        SwapFrameOrder(copy, std::min<int32_t>(h.frameCount, StoredFrames16(copy)));
        applied = kSampleBigEndian16;
    }
    // Halves first and codes the differences of what remains. UnpackSample relies on this order.
    for (const FormStep step : {FormStep{kSampleHalfRate, PackHalfRate}, FormStep{kSampleDelta, CompacteFibo8bits}}) {
        if (!(formatFlags & step.flag) || formatFlags == kSampleBigEndian16) continue;
        Handle next = step.make(copy);
        if (!next) {
            // A form refused for the depth is not claimed; one that found no memory fails.
            if (h.bits != 16) continue;
            DisposeHandle(copy);
            return nullptr;
        }
        DisposeHandle(copy);
        copy = next;
        // Collects the forms actually made, so that the flags written at the end match the data
        // even when a form was refused.
        applied = static_cast<int16_t>(applied | step.flag);
    }
    SetFlags(copy, applied);
    return copy;
}

// Works through copies in a fixed order: plain form, rate, depth, then the asked form. Resampling
// and packing need plain frames, and resampling needs 16 bits, so the depth is settled only after
// the rate.
Handle CvtBuffDugit(Handle sample, int16_t bits, uint32_t rate, int16_t formatFlags) {
    SampleHeader h{};
    if (!sample || !*sample) {
        AlertMessage("CvtBuffDugit: Sample NULL");
        return nullptr;
    }
    if (!GetSampleHeader(sample, &h) || !IsSampleHeaderValid(h, GetSampleDataLength(sample))) {
        ReportInternalError(kModule, 3);
        return nullptr;
    }
    auto noMemory = [](int n) -> Handle {
        AlertMessage("Digital sound conversion : no more mem (%d).", n);
        return nullptr;
    };
    // Nothing to convert still gives a new handle, so the caller owns the result in every case.
    if (h.rate == rate && h.bits == bits && h.formatFlags == formatFlags) {
        Handle copy = DuplicateHandle(sample);
        return copy ? copy : noMemory(0);
    }
    Handle work = nullptr;  // the last copy made, owned here
    auto source = [&] { return work ? work : sample; };
    // Replaces the working copy and disposes of the one before it; the caller's sample is never in
    // work and so is never disposed of. With null it serves as the clean-up on failure.
    auto advance = [&](Handle next) {
        if (work) DisposeHandle(work);
        work = next;
    };
    if (h.formatFlags != kSamplePlain) {
        Handle plain = UnpackSample(sample);
        if (!plain) return noMemory(0);
        advance(plain);
    }
    if (h.rate != rate) {
        // An 8-bit source is widened for the resampling and, if 8 bits were asked, narrowed again
        // below.
        if (h.bits == 8) {
            Handle wide = ConvertSampleBits(source(), 16);
            if (!wide) {
                advance(nullptr);
                return noMemory(1);
            }
            advance(wide);
        }
        Handle resampled = ResampleSample(source(), rate);
        if (!resampled) {
            advance(nullptr);
            return noMemory(h.bits == 8 ? 2 : 3);
        }
        advance(resampled);
    }
    // Read again because the steps above may have changed the depth: an 8-bit source that was
    // resampled is 16-bit by now.
    SampleHeader now{};
    GetSampleHeader(source(), &now);
    if (now.bits != bits) {
        Handle converted = ConvertSampleBits(source(), bits);
        if (!converted) {
            advance(nullptr);
            return noMemory(4);
        }
        advance(converted);
    }
    if (formatFlags != kSamplePlain) {
        Handle packed = PackSample(source(), formatFlags);
        if (!packed) {
            advance(nullptr);
            return noMemory(5);
        }
        advance(packed);
    }
    if (!work) {
        Handle copy = DuplicateHandle(sample);
        return copy ? copy : noMemory(0);
    }
    return work;
}

// Looks for a stretch about one period long, beginning and ending at a downward zero crossing,
// whose frames best match the frames that follow it.
bool FindLoopPoints(Handle sample, int32_t start, int32_t end, int32_t* loopStart, int32_t* loopEnd, int16_t* a,
                    int16_t* b) {
    SampleHeader h{};
    if (!GetSampleHeader(sample, &h) || h.formatFlags != kSamplePlain || !IsSampleValid(sample)) return false;
    const int32_t frames = h.frameCount;
    start = std::clamp(start, 0, frames);
    end = std::clamp(end, start, frames);
    // The expected period in frames from the root key. The rate and the constant both carry a
    // factor of 65536, which cancels out. At 44100 Hz with root key 69 the divisor is about 440 Hz
    // and the period 100 frames.
    const auto period = static_cast<int32_t>(static_cast<double>(h.rate) /
                                             (std::pow(1.05946309, h.rootKey) * 535809.31072));
    const int32_t len = std::min(end - start, 32767);
    if (len < period || period < 1) return false;
    // Holds the frames up to the end of the sample and not just of the range, because the
    // comparison below may read beyond the range. 8-bit frames are shifted so that silence is 0,
    // as the crossing test needs.
    std::vector<int32_t> s(static_cast<size_t>(frames - start));
    for (int32_t i = 0; i < frames - start; i++) {
        s[i] = h.bits == 16 ? Frame16(sample, start + i)
                            : static_cast<uint8_t>((*sample)[kSampleHeaderSize + start + i]) - 128;
    }
    const auto count = static_cast<int64_t>(s.size());
    int32_t bestJ = 0, bestK = 0;
    int64_t best = INT64_MAX;
    if (period < len / 2) {
        for (int32_t j = 0; j <= len - period - 21; j++) {
            // Wants a positive frame directly followed by a negative one; a crossing that lands
            // exactly on 0 is passed over.
            if (!(s[j] > 0 && s[j + 1] < 0)) continue;
            // A length below one frame would divide by zero and read before the range.
            for (int32_t k = std::max(1, period - 20); k <= period + 19; k++) {
                // Comparing two stretches of k frames reads up to j + 2k - 1, and the crossing
                // test up to j + k + 1. A longer k only reaches further, so the search can leave
                // the loop here.
                if (j + 2 * static_cast<int64_t>(k) > count || j + k + 1 >= count) break;
                if (!(s[j + k] > 0 && s[j + k + 1] < 0)) continue;
                int64_t sum = 0;
                for (int32_t t = 0; t < k; t++) sum += std::abs(s[j + t] - s[j + k + t]);
                // The mean difference per frame, in hundredths, so that stretches of different
                // lengths compare fairly: a sum of 7 over 3 frames scores 233.
                const int64_t score = sum * 100 / k;
                // Strictly less, so the earliest of equal matches wins.
                if (score < best) {
                    best = score;
                    bestJ = j;
                    bestK = k;
                }
            }
        }
    }
    *loopStart = start + bestJ;
    *loopEnd = start + bestJ + bestK;
    *a = 40;
    *b = 150;
    return true;
}
