// The keystream that scrambles every resource map. The map is combined byte by byte with this
// stream, from its first byte, restarted for each file; the compiler that writes resource files and
// the Resource Manager that reads them both use this one definition. It hides nothing: it only has
// to be the same on both sides.
#pragma once

#include <cstddef>
#include <cstdint>

class OrvoMapKeystream {
public:
    static constexpr uint32_t kSeed = 0x4F52564Fu;  // "ORVO"

    void reseed() { state_ = kSeed; }
    // xorshift32; the high byte of each state is the next key byte.
    uint8_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<uint8_t>(state_ >> 24);
    }
    // Scrambles or unscrambles (the same operation) n bytes, continuing the stream.
    void apply(uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; i++) bytes[i] ^= next();
    }

private:
    uint32_t state_ = kSeed;
};

// A whole map, from a fresh start of the stream.
inline void OrvoScrambleMap(uint8_t* map, size_t n) {
    OrvoMapKeystream k;
    k.apply(map, n);
}
