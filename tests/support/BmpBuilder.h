// Windows BMP files put together byte by byte, for the decoder's tests and its fuzz seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

struct BmpFields {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bits = 8;
    uint32_t compression = 0;      // 1 RLE8, 2 RLE4
    uint32_t coloursUsed = 0;      // written as is
    std::vector<uint32_t> table{};   // 0xRRGGBB entries, written whatever coloursUsed says
    std::vector<uint8_t> pixels{};   // the pixel data as stored
    uint32_t infoSize = 40;
    uint16_t type = 0x4D42;
    uint32_t gap = 0;              // bytes between the table and the pixels
};

inline void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline std::vector<uint8_t> MakeBmp(const BmpFields& s) {
    std::vector<uint8_t> out;
    const auto offset = static_cast<uint32_t>(14 + 40 + 4 * s.table.size() + s.gap);
    PutLE(out, s.type, 2);
    PutLE(out, static_cast<uint32_t>(offset + s.pixels.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, offset, 4);
    PutLE(out, s.infoSize, 4);
    PutLE(out, static_cast<uint32_t>(s.width), 4);
    PutLE(out, static_cast<uint32_t>(s.height), 4);
    PutLE(out, 1, 2);
    PutLE(out, s.bits, 2);
    PutLE(out, s.compression, 4);
    PutLE(out, static_cast<uint32_t>(s.pixels.size()), 4);
    PutLE(out, 2835, 4);
    PutLE(out, 2835, 4);
    PutLE(out, s.coloursUsed, 4);
    PutLE(out, 0, 4);
    for (uint32_t rgb : s.table) {
        out.push_back(static_cast<uint8_t>(rgb));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(0);
    }
    out.insert(out.end(), s.gap, 0xEE);
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    return out;
}

// Rows as seen (top row first) of pixel values (table indexes, or 0xRRGGBB at 24 bits), packed
// bottom row first, each row padded to 4 bytes.
inline std::vector<uint8_t> PackRows(const std::vector<std::vector<uint32_t>>& rows, uint16_t bits) {
    std::vector<uint8_t> out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::vector<uint8_t> packed;
        uint32_t acc = 0;
        int filled = 0;
        for (uint32_t v : *row) {
            if (bits == 24) {
                PutLE(packed, v, 3);
                continue;
            }
            acc = (acc << bits) | (v & ((1u << bits) - 1));
            filled += bits;
            if (filled == 8) {
                packed.push_back(static_cast<uint8_t>(acc));
                acc = 0;
                filled = 0;
            }
        }
        if (filled) packed.push_back(static_cast<uint8_t>(acc << (8 - filled)));
        while (packed.size() % 4) packed.push_back(0);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

}  // namespace testsupport
