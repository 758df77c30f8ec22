// The sample files. Readers take whatever a file says with suspicion: every length is held against
// what the file has left, depths of 9 to 32 bits are brought to 16, any number of channels is
// averaged to one, and rates above 65535 Hz are halved until the 16.16 header can hold them.
#include "samplefiles.h"

#include <algorithm>
#include <cstring>

#include "bridial.h"
#include "briioelt.h"
#include "samplepane.h"
#include "scvtdgit.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {

// The three rates StoreFrames converts to, in 16.16. The u suffix matters: 44100 << 16 is
// 0xAC440000, more than a signed 32-bit int can hold.
constexpr uint32_t k11025 = 11025u << 16;
constexpr uint32_t k22050 = 22050u << 16;
constexpr uint32_t k44100 = 44100u << 16;
constexpr uint64_t kMaxHeaderRate = uint64_t{65536} << 16;  // the first rate 16.16 cannot hold
constexpr uint64_t kMinRate = uint64_t{256} << 16;          // the conversions' floor

enum : int16_t {
    kTextSaveSelection = 227,
    kTextKeepWhatFits = 232,
    kTextIncomplete = 233,
};

// --- Reading -----------------------------------------------------------------------------------

bool ReadBytes(void* p, int32_t n) { return n >= 0 && ReadFileBlock(p, n); }

// Each byte is widened to unsigned before its shift, so a high byte of 0x80 or more does not
// overflow a signed int, and the result does not depend on the machine's byte order.
uint32_t LE32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t BE32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint16_t BE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// *v is left alone when the read fails, so a caller must test the result before using the value.
bool ReadLE32(uint32_t* v) {
    uint8_t b[4];
    if (!ReadBytes(b, 4)) return false;
    *v = LE32(b);
    return true;
}

bool ReadBE32(uint32_t* v) {
    uint8_t b[4];
    if (!ReadBytes(b, 4)) return false;
    *v = BE32(b);
    return true;
}

// The readers measure chunk lengths against this and stop their loops by it; a position past the
// end counts as nothing left rather than a negative number.
int32_t BytesLeft() { return std::max<int32_t>(0, GetFileLength() - TellFile()); }

// Moves n bytes on, never past the end of the file.
void SkipBytes(int64_t n) {
    // The sum is made in 64 bits because a chunk may claim nearly 4 GB, which added to the
    // position would overflow 32 bits. A negative n counts as 0, so this cannot step back.
    const int64_t to = std::min<int64_t>(int64_t{TellFile()} + std::max<int64_t>(n, 0), GetFileLength());
    SeekFile(static_cast<int32_t>(to));
}

// Ends a reader in one statement: message, close, false. It knows nothing of the reader's block,
// which has to be disposed of before the call.
bool Fail(const char* message) {
    AlertMessage("%s", message);
    CloseDataFile();
    return false;
}

// A block of n bytes from the file, zero-filled where the file ends first; *got the bytes read.
Ptr ReadBlock(int32_t n, int32_t* got) {
    // At least one byte is asked for, so an empty chunk still gives a block. The readers take a
    // non-null pointer as "data chunk seen" and null as out of memory.
    Ptr p = NewPtrClear(std::max<int32_t>(n, 1));
    if (!p) return nullptr;
    *got = std::min(n, BytesLeft());
    if (*got > 0 && !ReadBytes(p, *got)) *got = 0;
    return p;
}

// Samples of `bits` held in whole bytes (the top bits significant) to the sample's own forms:
// up to 8 bits unsigned bytes, else 16-bit signed native words from the two most significant
// bytes. The result is written over the start of the block; its length is returned.
int32_t NormaliseDepth(Ptr block, int32_t bytes, int16_t bits, bool bigEndian, bool signed8, int16_t* outBits) {
    // Whole bytes per value: 12 bits take 2, 20 or 24 take 3. Callers must refuse 0 bits first,
    // since the width would be 0 and the division below would fail.
    const int width = (bits + 7) / 8;
    auto* p = reinterpret_cast<uint8_t*>(block);
    const int32_t count = bytes / width;
    if (width == 1) {
        // Adding 128 modulo 256 moves signed bytes to unsigned: -128 becomes 0, 0 becomes 128 and
        // 127 becomes 255. The AIFF reader asks for this; WAV bytes are unsigned already.
        if (signed8)
            for (int32_t i = 0; i < count; i++) p[i] = static_cast<uint8_t>(p[i] + 128);
        *outBits = 8;
        return count;
    }
    // Working forward in place is sound because value i is written at 2i, never beyond its source
    // at i times width, and both bytes are read before the write. A 24-bit little-endian 56 34 12
    // (hex) gives 0x1234; the lowest byte is dropped.
    for (int32_t i = 0; i < count; i++) {
        const uint8_t* s = p + int64_t{i} * width;
        const uint8_t hi = bigEndian ? s[0] : s[width - 1];
        const uint8_t lo = bigEndian ? s[1] : s[width - 2];
        const auto v = static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo));
        std::memcpy(p + int64_t{i} * 2, &v, 2);
    }
    *outBits = 16;
    return count * 2;
}

// The common end of the readers: the frames made the sample being edited at a rate in 64-bit 16.16.
void StoreFrames(Ptr data, int32_t bytes, int32_t channels, uint64_t rate, int16_t bits, int32_t frames);

// --- WAV ---------------------------------------------------------------------------------------

bool ReadWavOpen() {
    uint8_t head[12];
    // A wrong signature gets no message: the file is closed and false lets LoadSampleFileNamed try
    // the next reader.
    if (!ReadBytes(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        CloseDataFile();
        return false;
    }
    bool haveFormat = false;
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t perSecond = 0;
    Ptr data = nullptr;
    int32_t dataBytes = 0;
    // The two chunks may come in either order. Reading stops as soon as both are held, so chunks
    // after them are not looked at.
    while (!(data && tag != 0)) {
        if (BytesLeft() == 0) break;
        if (IsUserAbort()) {
            DisposePtr(data);
            return Fail("User break.");
        }
        char id[4];
        uint32_t length = 0;
        if (!ReadBytes(id, 4) || !ReadLE32(&length)) {
            DisposePtr(data);
            return Fail("Wav file : bad data");
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            uint8_t f[16];
            // The format chunk is taken only in its 16-byte form; a longer one ends the load here.
            if (length != 16 || !ReadBytes(f, 16)) {
                DisposePtr(data);
                return Fail("Wav file : bad chunk header");
            }
            tag = LE16(f);
            channels = LE16(f + 2);
            // The byte rate and block size at offsets 8 to 13 are passed over; the frame size is
            // worked out later from the channels and depth.
            perSecond = LE32(f + 4);
            bits = LE16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !data) {
            // A length beyond the file takes what the file holds.
            const auto n = static_cast<int32_t>(std::min<uint32_t>(length, static_cast<uint32_t>(BytesLeft())));
            data = ReadBlock(n, &dataBytes);
            if (!data) return Fail("Wav Fie : Not enough memory");
            if (length % 2) SkipBytes(1);
        } else {
            // Chunks are word-aligned: an odd one is followed by a pad byte.
            SkipBytes(int64_t{length} + (length % 2));
        }
    }
    // All that is needed is now in memory. The checks below therefore use AlertMessage rather than
    // Fail, which would close the file again, and all of them meet at the one DisposePtr.
    CloseDataFile();
    bool taken = false;
    if (!data || !haveFormat || bits == 0 || tag != 1) {
        AlertMessage("%s", "Wav Fie : bad chunk number");
    } else if (channels == 0) {
        AlertMessage("%s", "Wav file : no channel");
    } else if (bits > 32) {
        AlertMessage("%s", "Mauvais nombre de bits");
    } else if (uint64_t{perSecond} << 16 < kMinRate) {
        AlertMessage("%s", "Wav file : bad sampling rate");
    } else {
        int16_t depth = 0;
        const int32_t bytes = NormaliseDepth(data, dataBytes, static_cast<int16_t>(bits), false, false, &depth);
        // Both bytes and depth are those after NormaliseDepth. For 600 bytes of 24-bit stereo, 200
        // values become 400 bytes at depth 16, and 400 / (2 x 2) gives 100 frames.
        const int32_t frames = bytes / (channels * (depth / 8));
        StoreFrames(data, bytes, channels, uint64_t{perSecond} << 16, depth, frames);
        taken = true;
    }
    DisposePtr(data);
    return taken;
}

// --- AIFF --------------------------------------------------------------------------------------

// The 80-bit extended rate as 16.16 in 64 bits; 0 for what no sampling rate can be.
uint64_t ExtendedRate(const uint8_t* x) {
    const uint16_t word = BE16(x);
    // Just the top half of the 64-bit mantissa is used; its 32 bits are more than a sampling rate
    // needs. For 44100 Hz the word is 0x400E and the mantissa 0xAC440000: the exponent is 15,
    // nothing is shifted, and the result is 44100 in 16.16.
    const uint32_t mantissa = BE32(x + 2);
    if (word & 0x8000) return 0;
    const int exponent = static_cast<int>(word) - 16383;  // the value is mantissa x 2^(exponent - 31)
    // A negative exponent means less than 1 Hz. The upper limit of 40 keeps the left shift to 25
    // places, so the 32-bit mantissa stays within 64 bits.
    if (exponent < 0 || exponent > 40) return 0;
    return exponent <= 15 ? uint64_t{mantissa} >> (15 - exponent) : uint64_t{mantissa} << (exponent - 15);
}

bool ReadAiffOpen() {
    uint8_t head[12];
    if (!ReadBytes(head, 12) || std::memcmp(head, "FORM", 4) != 0) {
        CloseDataFile();
        return false;
    }
    const bool aifc = std::memcmp(head + 8, "AIFC", 4) == 0;
    if (!aifc && std::memcmp(head + 8, "AIFF", 4) != 0) return Fail("Loading AIFF : Bad header");
    uint16_t channels = 0, size = 0;
    uint32_t frames = 0;
    uint64_t rate = 0;
    Ptr data = nullptr;
    int32_t dataBytes = 0;
    while (!(data && channels != 0)) {
        // A chunk header takes 8 bytes; fewer than that at the end are ignored, and whatever was
        // gathered so far is judged after the loop.
        if (BytesLeft() < 8) break;
        if (IsUserAbort()) {
            DisposePtr(data);
            return Fail("User break.");
        }
        char id[4];
        uint32_t length = 0;
        if (!ReadBytes(id, 4) || !ReadBE32(&length)) break;
        length += length % 2;
        // The start of the next chunk is fixed before the body is read. The seek at the foot of
        // the loop then lands there however much was consumed, which passes over the rest of a
        // longer COMM or SSND chunk.
        const int64_t next = int64_t{TellFile()} + length;
        if (std::memcmp(id, "COMM", 4) == 0) {
            uint8_t c[18];
            if (!ReadBytes(c, 18)) break;
            channels = BE16(c);
            frames = BE32(c + 2);
            size = BE16(c + 6);
            rate = ExtendedRate(c + 8);
            if (aifc) {
                char compression[4] = {};
                // In an AIFC file the compression type follows the 18 common bytes. NONE means
                // plain big-endian values, which the rest of the reader handles as in an AIFF.
                if (!ReadBytes(compression, 4) || std::memcmp(compression, "NONE", 4) != 0) {
                    DisposePtr(data);
                    return Fail("This is a compressed AIFF Type C: Can't decompress this file");
                }
            }
        } else if (std::memcmp(id, "SSND", 4) == 0 && !data) {
            uint32_t offset = 0, block = 0;
            // The order of the tests matters: length is known to be at least 8 before 8 is
            // subtracted, so the unsigned difference cannot wrap round.
            if (length < 8 || !ReadBE32(&offset) || !ReadBE32(&block) || offset > length - 8) {
                DisposePtr(data);
                return Fail("Loading AIFF : Bad header");
            }
            SkipBytes(offset);
            // A length beyond the file is asked about; what the file holds is kept.
            const uint32_t claimed = length - 8 - offset;
            // The comparison is unsigned because the claim can exceed 31 bits; the smaller value
            // is at most what the file has left, so it fits an int32_t.
            const auto n = static_cast<int32_t>(std::min<uint32_t>(claimed, static_cast<uint32_t>(BytesLeft())));
            data = ReadBlock(n, &dataBytes);
            if (!data) return Fail("Load AIFF : Not enough memory");
            if (static_cast<uint32_t>(dataBytes) < claimed && !AlertYesNo(GetStrText(kTextIncomplete), 0)) {
                DisposePtr(data);
                CloseDataFile();
                return false;
            }
        }
        SeekFile(static_cast<int32_t>(std::min<int64_t>(next, GetFileLength())));
    }
    CloseDataFile();
    if (data && channels && frames && size) {
        if (size > 32) {
            AlertMessage("%s", "Mauvais nombre de bits");
        } else if (rate < kMinRate) {
            AlertMessage("%s", "Loading AIFF : Bad header");
        } else {
            int16_t depth = 0;
            const int32_t bytes = NormaliseDepth(data, dataBytes, static_cast<int16_t>(size), true, true, &depth);
            const int32_t held = bytes / (channels * (depth / 8));
            // The smaller of the declared and the held frames is used. This also drops a pad byte:
            // 5 mono 8-bit frames make an odd chunk, 6 bytes are read after rounding, and the
            // count from COMM brings it back to 5.
            const auto count = static_cast<int32_t>(std::min<uint32_t>(frames, static_cast<uint32_t>(held)));
            StoreFrames(data, bytes, channels, rate, depth, count);
        }
    }
    DisposePtr(data);
    // True even when the frames were refused above, so LoadSampleFileNamed does not go on to the
    // raw import dialog.
    return true;
}

// --- Storing -----------------------------------------------------------------------------------

void StoreFrames(Ptr data, int32_t bytes, int32_t channels, uint64_t rate, int16_t bits, int32_t frames) {
    if (bits != 8 && bits != 16) {
        AlertMessage("%s", "Mauvais nombre de bits");
        bits = 16;
    }
    if (channels < 1 || !data) return;
    const int width = bits / 8;
    // Holding the count to what the block contains keeps the averaging loop inside data, and keeps
    // frames * width at or below bytes in the resize that follows.
    frames = std::clamp<int32_t>(frames, 0, bytes / (channels * width));
    Handle sample = GetEditedSample();
    if (!sample) {
        sample = NewHandleClear(kSampleOverhead);
        if (!sample) return;
        SetEditedSample(sample);
    }
    ResizeHandle(sample, frames * width + kSampleOverhead);
    if (MemError() != noErr) {
        // When memory is short the user may keep the beginning. MaxMem compacts and purges the
        // heap, then the sample takes the largest block, and the frames are cut to fit: a block of
        // 1024 bytes at 16 bits holds (8192 - 192) / 16 = 500.
        if (!AlertYesNo(GetStrText(kTextKeepWhatFits), 0)) return;
        Size grow = 0;
        MaxMem(&grow);
        const Size largest = MaxBlock();
        ResizeHandle(sample, largest);
        if (MemError() != noErr || largest < kSampleOverhead) return;
        frames = std::min<int32_t>(frames, static_cast<int32_t>((int64_t{largest} * 8 - 192) / bits));
    }
    // One channel: the average of each frame's values, rounded as integer division rounds.
    auto* out = reinterpret_cast<uint8_t*>(*sample + kSampleHeaderSize);
    // The pointers are taken after the last resize, since resizing a handle can move its block. Do
    // not put anything that may move memory between here and SetHandleSize below.
    const auto* in = reinterpret_cast<const uint8_t*>(data);
    for (int32_t f = 0; f < frames; f++) {
        int64_t sum = 0;
        for (int c = 0; c < channels; c++) {
            const int64_t at = (int64_t{f} * channels + c) * width;
            if (width == 1) {
                sum += in[at];
            } else {
                int16_t v;
                std::memcpy(&v, in + at, 2);
                sum += v;
            }
        }
        if (width == 1) {
            out[f] = static_cast<uint8_t>(sum / channels);
        } else {
            // Integer division drops the fraction towards zero: 100 and 103 give 101, -3 and 0
            // give -1.
            const auto v = static_cast<int16_t>(sum / channels);
            std::memcpy(out + int64_t{f} * 2, &v, 2);
        }
    }
    // Rates the header cannot hold are halved, each frame the mean of a pair.
    while (rate >= kMaxHeaderRate && frames >= 2) {
        // Writing over the same array works because frame f lies at or before the pair 2f, 2f + 1
        // it is made from. At 192000 Hz two rounds are needed, to 96000 and then 48000; an odd
        // last frame is dropped.
        for (int32_t f = 0; f < frames / 2; f++) {
            if (width == 1) {
                out[f] = static_cast<uint8_t>((out[2 * f] + out[2 * f + 1]) / 2);
            } else {
                int16_t a, b;
                std::memcpy(&a, out + int64_t{4} * f, 2);
                std::memcpy(&b, out + int64_t{4} * f + 2, 2);
                const auto v = static_cast<int16_t>((a + b) / 2);
                std::memcpy(out + int64_t{2} * f, &v, 2);
            }
        }
        frames /= 2;
        rate /= 2;
    }
    // With fewer than two frames the loop above stops while the rate may still be too high. The
    // cap keeps the cast to 32 bits below from wrapping to a false low rate.
    rate = std::min<uint64_t>(rate, kMaxHeaderRate - 1);
    SetHandleSize(sample, frames * width + kSampleOverhead);
    SampleHeader h{};
    GetSampleHeader(sample, &h);
    h.formatFlags = kSamplePlain;
    h.bits = bits;
    h.rate = static_cast<uint32_t>(rate);
    // Key 60 is middle C in MIDI numbering. StoreLoadedSample replaces it, and the empty loop,
    // once this function has returned.
    h.rootKey = 60;
    h.frameCount = frames;
    h.loopStart = 0;
    h.loopEnd = 0;
    SetSampleHeader(sample, h);
    // The rate brought to one of the three the editor plays; the bounds belong to the lower class.
    const uint32_t target = h.rate <= 0x40740000u ? k11025 : h.rate <= 0x80E80000u ? k22050 : k44100;
    if (target != h.rate) {
        // If the conversion gives nothing, the sample stays in place at its own rate.
        Handle converted = CvtBuffDugit(sample, bits, target, kSamplePlain);
        if (converted) SetEditedSample(converted);
    }
    // The old selection counted frames of the previous sound and could lie beyond the new end.
    SetSampleSelection(0, 0);
    ResetSampleView();
}

// --- Writing -----------------------------------------------------------------------------------

struct Frames {
    // Borrowed, not owned: it points into the edited sample's block, so it holds only while that
    // block is neither moved, resized nor replaced.
    const uint8_t* data = nullptr;
    int32_t count = 0;
    int16_t bits = 8;
    uint32_t rate = 0;
    int32_t bytes() const { return count * (bits / 8); }
};

// The frames to write: the selection's, or all of them; false when nothing is being edited.
bool FramesToWrite(bool selectionOnly, Frames* f) {
    Handle sample = GetEditedSample();
    SampleHeader h{};
    if (!sample || !GetSampleHeader(sample, &h) || (h.bits != 8 && h.bits != 16)) return false;
    const int width = h.bits / 8;
    // The header's count is checked against the real size of the data, so a count too large cannot
    // lead the writers past the block.
    const int32_t held = std::clamp<int32_t>(h.frameCount, 0, GetSampleDataLength(sample) / width);
    int32_t first = 0, count = held;
    int32_t start = 0, end = 0;
    GetSampleSelection(&start, &end);
    // An empty selection falls back to the whole sample. With 1000 frames held, a selection of
    // 900..1200 writes 100 frames from 900.
    if (selectionOnly && end > start) {
        first = std::clamp<int32_t>(start, 0, held);
        count = std::clamp<int32_t>(end, first, held) - first;
    }
    f->data = reinterpret_cast<const uint8_t*>(*sample + kSampleHeaderSize) + int64_t{first} * width;
    f->count = count;
    f->bits = h.bits;
    f->rate = h.rate;
    return true;
}

bool WriteLE32(uint32_t v) {
    return WriteFileShortLE(static_cast<int16_t>(v & 0xFFFF)) && WriteFileShortLE(static_cast<int16_t>(v >> 16));
}

// Closes the file written; false, with the message, when anything went wrong on the way.
bool FinishWrite(bool ok, const char* message) {
    ok = ok && GetFileError() == 0;
    // CloseDataFile stands first so that it runs even after a failed write; with the operands
    // swapped, && would skip it and leave the file open.
    ok = CloseDataFile() && ok;
    if (!ok) AlertMessage("%s", message);
    return ok;
}

}  // namespace

void StoreLoadedSample(const void* data, int32_t dataBytes, int16_t channels, uint32_t rate, int16_t bits,
                       uint8_t rootKey, int32_t frames, int32_t loopStart, int32_t loopEnd) {
    if (!data || dataBytes <= 0) return;
    Ptr copy = NewPtr(dataBytes);
    if (!copy) return;
    // StoreFrames works from a private copy, so the frames stay put even if the caller's pointer
    // leads into a movable block, or into the edited sample that is about to be resized.
    std::memcpy(copy, data, static_cast<size_t>(dataBytes));
    StoreFrames(copy, dataBytes, channels, rate, bits, frames);
    DisposePtr(copy);
    // The handle is fetched again after StoreFrames, which may have created the sample or replaced
    // it with a converted one.
    Handle sample = GetEditedSample();
    SampleHeader h{};
    if (GetSampleHeader(sample, &h)) {
        h.rootKey = rootKey > 127 ? 60 : rootKey;
        h.loopStart = std::clamp<int32_t>(loopStart, 0, h.frameCount);
        // The end is held between the start and the frame count, so the loop cannot have a
        // negative length: with 1000 frames, 1200..500 becomes 1000..1000.
        h.loopEnd = std::clamp<int32_t>(loopEnd, h.loopStart, h.frameCount);
        SetSampleHeader(sample, h);
    }
}

bool ReadWavSample(const char* name) { return OpenDataFile(name, "rb") && ReadWavOpen(); }
bool ReadAiffSample(const char* name) { return OpenDataFile(name, "rb") && ReadAiffOpen(); }
bool ReadWavSampleBytes(const uint8_t* data, size_t size) { return OpenDataMemory(data, size) && ReadWavOpen(); }
bool ReadAiffSampleBytes(const uint8_t* data, size_t size) { return OpenDataMemory(data, size) && ReadAiffOpen(); }

bool ImportRawSample(const char* name) {
    if (!OpenDataFile(name, "rb")) return false;
    const int32_t size = GetFileLength();
    RawImportChoice c{};
    if (!RawImportDialog(size, &c)) {
        CloseDataFile();
        return false;
    }
    // RawImportDialog returns true only with 0 <= start <= end <= file size, so the length is
    // never negative. It can be 0, hence the one-byte minimum below.
    const int32_t length = c.end - c.start;
    Ptr block = NewPtrClear(std::max<int32_t>(length, 1));
    if (!block) {
        AlertMessage("%s", "Not enough room in heap zone.");
        CloseDataFile();
        return true;
    }
    if (IsUserAbort()) {
        DisposePtr(block);
        return Fail("User break.");
    }
    SeekFile(c.start);
    const int32_t got = std::min(length, BytesLeft());
    if (got > 0) ReadBytes(block, got);
    CloseDataFile();
    auto* p = reinterpret_cast<uint8_t*>(block);
    if (c.bits == 16) {
        // Big-endian pairs are swapped first, which puts the high byte second for either order.
        // Taking 128 from that byte then turns unsigned into signed: 0x8000, the unsigned middle,
        // becomes 0. An odd last byte is left alone.
        for (int32_t i = 0; i + 1 < length; i += 2) {
            if (!c.littleEndian) std::swap(p[i], p[i + 1]);
            if (!c.isSigned) p[i + 1] = static_cast<uint8_t>(p[i + 1] - 128);  // the high byte, now second
        }
    } else if (c.isSigned) {
        for (int32_t i = 0; i < length; i++) p[i] = static_cast<uint8_t>(p[i] - 128);
    }
    const int16_t channels = c.mono ? 1 : 2;
    const int32_t frames = length / (channels * (c.bits / 8));
    StoreFrames(block, length, channels, c.rate, c.bits, frames);
    DisposePtr(block);
    return true;
}

bool LoadSampleFileNamed(const char* name) {
    // Raw import comes last because it accepts any bytes and has to ask the user what they mean.
    // Each reader opens the file for itself.
    return ReadWavSample(name) || ReadAiffSample(name) || ImportRawSample(name);
}

bool RawImportDialog(int32_t fileSize, RawImportChoice* choice) {
    DialogContext ctx{};
    ctx.keyFilter = EscapeCancels;
    DialogPtr d = OpenModalDialog(kRawImportDialog, true, false, &ctx);
    if (!d) return false;
    const bool french = GetLanguage() != 1;
    SetItemReal(d, 3, 11025, french);
    // Items 4 to 6 choose 8-bit, 16-bit high byte first or 16-bit low byte first; 7 and 8 signed
    // or unsigned; 9 and 10 mono or stereo; 11 and 12 the byte range. The opening choice is 8-bit
    // unsigned mono at 11025 Hz over the whole file.
    SetRadioGroup(d, 4, 6, 4);
    SetRadioGroup(d, 7, 8, 8);
    SetRadioGroup(d, 9, 10, 9);
    SetItemReal(d, 11, 0, french);
    SetItemReal(d, 12, fileSize, french);
    int16_t item = 0;
    do {
        RunModalDialog(&ctx, &item);
        if (item >= 4 && item <= 6) {
            SetRadioGroup(d, 4, 6, item);
            // A change of depth also sets the usual sign for it, unsigned for 8 bits and signed
            // for 16. The user can still alter that afterwards.
            SetRadioGroup(d, 7, 8, item == 4 ? 8 : 7);
        } else if (item == 7 || item == 8) {
            SetRadioGroup(d, 7, 8, item);
        } else if (item == 9 || item == 10) {
            SetRadioGroup(d, 9, 10, item);
        }
    } while (item != 1 && item != 2);
    bool ok = item == 1;
    if (ok) {
        // The entries stay doubles until they have passed the range test, so a huge number is
        // refused before any cast could overflow. A rate below 65536 also fits its 16.16 form.
        const double rate = GetItemReal(d, 3);
        const double start = GetItemReal(d, 11);
        const double end = GetItemReal(d, 12);
        // A rate below the conversions' floor, or a start outside the data, is a Cancel.
        ok = rate >= 256 && rate < 65536 && start >= 0 && end >= start && start <= fileSize;
        if (ok) {
            choice->rate = static_cast<uint32_t>(rate) << 16;
            choice->bits = GetItemCheck(d, 4) ? 8 : 16;
            choice->littleEndian = choice->bits == 16 && GetItemCheck(d, 6);
            choice->isSigned = GetItemCheck(d, 7) != 0;
            choice->mono = GetItemCheck(d, 9) != 0;
            choice->start = static_cast<int32_t>(start);
            // An end beyond the file is cut to its size rather than refused.
            choice->end = static_cast<int32_t>(std::min<double>(end, fileSize));
            ok = choice->start <= choice->end;
        }
    }
    CloseModalDialog(&ctx);
    return ok;
}

bool WriteRawSample(const char* name, bool selectionOnly) {
    Frames f;
    if (!FramesToWrite(selectionOnly, &f)) return false;
    constexpr const char* kMessage = "Raw save : Can't write : the media is write protected.";
    if (!OpenDataFile(name, "wb")) {
        AlertMessage("%s", kMessage);
        return false;
    }
    // The bytes go out as they lie in memory, with no header, so depth and rate must be given
    // again when the file is imported.
    return FinishWrite(WriteFileBlock(f.data, f.bytes()), kMessage);
}

bool WriteWavSample(const char* name, bool selectionOnly) {
    Frames f;
    if (!FramesToWrite(selectionOnly, &f)) return false;
    constexpr const char* kMessage = "Can't write the Wav file : this media is write protected.";
    if (!OpenDataFile(name, "wb")) {
        AlertMessage("%s", kMessage);
        return false;
    }
    const auto length = static_cast<uint32_t>(f.bytes());
    const uint32_t pad = length % 2;  // the data chunk is word-aligned
    const uint32_t perSecond = f.rate >> 16;
    // The 36 counts what follows the size field apart from the frames: 4 for WAVE, 24 for the
    // format chunk, 8 for the data header. Five 8-bit frames give 5 + 1 + 36 = 42 in a file of 50
    // bytes, while the data chunk itself still says 5.
    bool ok = WriteFileBlock("RIFF", 4) && WriteLE32(length + pad + 36) && WriteFileBlock("WAVEfmt ", 8) &&
              WriteLE32(16) && WriteFileShortLE(1) && WriteFileShortLE(1) && WriteLE32(perSecond) &&
              WriteLE32(f.bits * perSecond / 8) && WriteFileShortLE(static_cast<int16_t>(f.bits / 8)) &&
              WriteFileShortLE(f.bits) && WriteFileBlock("data", 4) && WriteLE32(length);
    if (f.bits == 16) {
        for (int32_t i = 0; ok && i < f.count; i++) {
            int16_t v;
            std::memcpy(&v, f.data + int64_t{i} * 2, 2);
            ok = WriteFileShortLE(v);
        }
    } else {
        ok = ok && WriteFileBlock(f.data, f.bytes());
    }
    if (pad) ok = ok && WriteFileByte(0);
    return FinishWrite(ok, kMessage);
}

// The reverse of ExtendedRate. 22050 Hz is 0x56220000; one shift sets the top bit, giving mantissa
// 0xAC440000, exponent 13 and the word 0x400D.
int16_t AiffRateExtended(uint32_t rate, uint32_t* mantissa) {
    // The 16.16 value normalised, its exponent from 14 down.
    int16_t exponent = 14;
    // A rate of 0 has no top bit to find, and without this test the loop would never end.
    if (rate)
        while (!(rate & 0x80000000u)) {
            rate <<= 1;
            exponent--;
        }
    *mantissa = rate;
    return static_cast<int16_t>(0x4000 + exponent);
}

bool WriteAiffSample(const char* name, bool selectionOnly) {
    Frames f;
    if (!FramesToWrite(selectionOnly, &f)) return false;
    if (!OpenDataFile(name, "wb")) {
        AlertMessage("%s", "Write error : This media is write protected.");
        return false;
    }
    const int32_t length = f.bytes();
    const int32_t padded = length + length % 2;
    uint32_t mantissa = 0;
    const int16_t exponent = AiffRateExtended(f.rate, &mantissa);
    // The FORM size is written as 0 for now, because it is filled in once the whole length is
    // known.
    bool ok = WriteFileBlock("FORM", 4) && WriteFileLong(0) && WriteFileBlock("AIFFCOMM", 8) && WriteFileLong(18) &&
              WriteFileShort(1) && WriteFileLong(f.count) && WriteFileShort(f.bits) &&
              WriteFileShort(exponent) &&
              WriteFileLong(static_cast<int32_t>(mantissa)) && WriteFileLong(0) && WriteFileBlock("SSND", 4) &&
              WriteFileLong(padded + 8) && WriteFileLong(0) && WriteFileLong(0);
    for (int32_t i = 0; ok && i < f.count; i++) {
        if (f.bits == 16) {
            int16_t v;
            std::memcpy(&v, f.data + int64_t{i} * 2, 2);
            ok = WriteFileShort(v);
        } else {
            // AIFF bytes are signed, so 128 is taken off here; ReadAiffOpen has NormaliseDepth add
            // it back.
            ok = WriteFileByte(static_cast<uint8_t>(f.data[i] - 128));
        }
    }
    if (length % 2) ok = ok && WriteFileByte(0);
    // Measured after the pad byte, then stored at offset 4 less the 8 bytes of FORM and the size
    // field. For 100 8-bit frames the file is 154 bytes and the size 146.
    const int32_t fileLength = GetFileWriteOffset();
    ok = ok && SeekFileWrite(4) && WriteFileLong(fileLength - 8);
    return FinishWrite(ok, "AIFF : Write error");
}
