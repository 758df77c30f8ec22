// Band-in-a-Box styles and songs put together byte by byte from the layout the readers rely on,
// for their tests and the seeds of their fuzz target, then packed with the zero-run rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace biabtest {

using Bytes = std::vector<uint8_t>;

// Zero runs (at most 255 zeros a pair) while fewer than limit bytes are produced; the rest raw.
inline Bytes Pack(const Bytes& plain, size_t limit = SIZE_MAX) {
    Bytes out;
    size_t i = 0;
    while (i < plain.size()) {
        if (plain[i] != 0 || i >= limit) {
            out.push_back(plain[i++]);
            continue;
        }
        size_t run = 0;
        while (i + run < plain.size() && plain[i + run] == 0 && run < 255 && i + run < limit) run++;
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(run));
        i += run;
    }
    return out;
}

struct StyleBuilder {
    Bytes image = Bytes(12500, 0);
    uint16_t nextBlock = 1;

    void put16(size_t at, uint16_t v) {
        image[at] = static_cast<uint8_t>(v);
        image[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    StyleBuilder() { put16(90, 140); }
    // Pattern v of group g in a new block of the given type; returns the block's offset.
    size_t pattern(int g, int v, uint8_t type, uint8_t weight = 10, uint8_t condition = 0, bool chordCode = false) {
        const size_t i = static_cast<size_t>(g * 30 + v);
        put16(118 + 2 * i, nextBlock);
        image[2518 + i] = weight;
        image[3718 + i] = condition;
        const size_t at = 12500 + size_t{nextBlock++} * 1024;
        image.resize(at + 1024, 0);
        image[at + 2] = type;
        image[at + 12] = chordCode ? 1 : 0;
        return at;
    }
    // A drum pattern with a hit of velocity 100 on the sound at each of the steps.
    void drums(int g, int v, int sound, std::initializer_list<int> steps, uint8_t condition = 0) {
        const size_t at = pattern(g, v, 0xD0, 10, condition);
        for (int step : steps) image[at + 14 + static_cast<size_t>(step) * 18 + static_cast<size_t>(sound)] = 100;
    }
    // A melodic pattern whose event stream (deltas, statuses, data, 0xFC) is given.
    void melodic(int g, int v, const Bytes& stream, bool chordCode = false) {
        const bool bass = g < 13;
        const size_t at = pattern(g, v, bass ? 0xB0 : 0xC0, 10, 0, chordCode);
        std::copy(stream.begin(), stream.end(), image.begin() + static_cast<long>(at + (bass ? 16 : 20)));
    }
    Bytes build() const { return Pack(image); }
};

struct SongBuilder {
    Bytes image = Bytes(9500, 0);

    SongBuilder(const std::string& title, const std::string& style, uint8_t key, uint16_t tempo, uint8_t bars) {
        image[1] = static_cast<uint8_t>(title.size());
        std::copy(title.begin(), title.end(), image.begin() + 2);
        image[63] = key;
        image[64] = static_cast<uint8_t>(tempo);
        image[65] = static_cast<uint8_t>(tempo >> 8);
        image[2363] = bars;
        image[9046] = static_cast<uint8_t>(style.size());
        std::copy(style.begin(), style.end(), image.begin() + 9047);
    }
    void chord(int bar, int slot, uint8_t root, uint8_t type) {
        image[1341 + 4 * static_cast<size_t>(bar) + static_cast<size_t>(slot)] = root;
        image[321 + 4 * static_cast<size_t>(bar) + static_cast<size_t>(slot)] = type;
    }
    void mark(int bar, uint8_t section) { image[66 + static_cast<size_t>(bar)] = section; }
    // The lead line: its records (time, status, note, velocity, duration) after the marker, closed
    // by the end time unless told otherwise.
    struct Note {
        uint32_t time;
        uint8_t status, note, velocity;
        uint32_t duration;
    };
    void lead(uint8_t chorusBar, const std::vector<Note>& notes, bool closed = true) {
        image[2362] = chorusBar;
        Bytes tail = {0x11, 0xA0, 0xB0, 0xC0};
        auto put32 = [&tail](uint32_t v) {
            for (int i = 0; i < 4; i++) tail.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        for (const Note& n : notes) {
            put32(n.time);
            tail.insert(tail.end(), {n.status, n.note, n.velocity, 0});
            put32(n.duration);
        }
        if (closed) {
            put32(0xFFFFF);
            tail.insert(tail.end(), 8, 0);
        }
        image.insert(image.end(), tail.begin(), tail.end());
    }
    Bytes build() const { return Pack(image, 9499); }
};

}  // namespace biabtest
