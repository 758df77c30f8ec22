// CMF files put together byte by byte as the format lays them out, for the CMF reader's tests and
// the seeds of its fuzz target: the 40-byte little-endian header, the texts, the 16-byte
// instrument records and one MIDI track, each block where its offset says (offsets computed
// unless a test sets its own).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cmftest {

using Bytes = std::vector<uint8_t>;

struct CmfBuilder {
    uint8_t version[2] = {0x01, 0x01};
    uint16_t ticksPerQuarter = 48;
    uint16_t clockTicks = 96;
    std::string title, composer, remarks;
    std::vector<std::array<uint8_t, 16>> instruments;
    Bytes music;  // the track's events, end of track included when a test wants it
    std::optional<uint16_t> instrumentsAt, musicAt, count;

    // Each instrument's record is its index in bytes 0-10 and 0x40 + index in byte 11.
    void addInstruments(int n) {
        for (int i = 0; i < n; i++) {
            std::array<uint8_t, 16> r{};
            for (int b = 0; b < 11; b++) r[b] = static_cast<uint8_t>(i * 16 + b);
            r[11] = static_cast<uint8_t>(0x40 + i);
            instruments.push_back(r);
        }
    }

    Bytes build() const {
        Bytes out = {'C', 'T', 'M', 'F', version[0], version[1]};
        auto put16 = [&out](uint16_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto patch16 = [&out](size_t at, size_t v) {
            out[at] = static_cast<uint8_t>(v);
            out[at + 1] = static_cast<uint8_t>(v >> 8);
        };
        put16(0);
        put16(0);
        put16(ticksPerQuarter);
        put16(clockTicks);
        put16(0);
        put16(0);
        put16(0);
        for (int i = 0; i < 16; i++) out.push_back(i < 2 ? 1 : 0);
        put16(count ? *count : static_cast<uint16_t>(instruments.size()));
        put16(0);
        const std::pair<size_t, const std::string*> texts[] = {{14, &title}, {16, &composer}, {18, &remarks}};
        for (auto [at, text] : texts) {
            if (text->empty()) continue;
            patch16(at, out.size());
            out.insert(out.end(), text->begin(), text->end());
            out.push_back(0);
        }
        patch16(6, instrumentsAt ? *instrumentsAt : out.size());
        for (const auto& r : instruments) out.insert(out.end(), r.begin(), r.end());
        patch16(8, musicAt ? *musicAt : out.size());
        out.insert(out.end(), music.begin(), music.end());
        return out;
    }
};

// Events of a small track at 48 ticks a quarter: channel 0 program 1 and two quarter notes, then
// channel 1 program 5 and two more; the end of track closes it.
inline Bytes SmallMusic() {
    return {0x00, 0xC0, 0x01, 0x00, 0x90, 60,   100,  0x30, 0x80, 60, 0,  0x00, 0x90, 64,
            90,   0x30, 0x80, 64,   0,    0x00, 0xC1, 0x05, 0x00, 0x91, 48, 80, 0x30, 0x81,
            48,   0,    0x00, 0x91, 43,   80,   0x30, 0x81, 43,   0,    0x00, 0xFF, 0x2F, 0x00};
}

}  // namespace cmftest
