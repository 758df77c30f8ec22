// The dense MIDI file the file benchmarks share: two minutes at 120 quarters a minute, 10 tracks of
// 600 notes (6,000 in all; eighths, triplets and chords, running status), division 480.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// Must stay at 10 or below, since a track's name ends in the single digit '0' + t.
inline constexpr int kTracks = 10;
inline constexpr int kNotesPerTrack = 600;
inline constexpr int kDivision = 480;

// Splits v into seven-bit groups, lowest first, then writes them highest first with the top bit
// set on all but the last byte. 240 splits into 0x70 and 0x01 and is written 0x81 0x70; 0 still
// gives one byte. Four groups hold 28 bits, so v must stay below 0x10000000.
inline void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v && n < 4);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; i--) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 240 quarters on each track: the notes of a track follow one another with note-ons of velocity 0
// as note-offs, every fourth one a two-note chord.
inline std::vector<uint8_t> BuildFile() {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, kTracks + 1, kDivision >> 8, kDivision & 0xFF};
    std::vector<uint8_t> tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8,
                                  0x00, 0xFF, 0x2F, 0x00};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutU32(file, static_cast<uint32_t>(tempo.size()));
    file.insert(file.end(), tempo.begin(), tempo.end());
    const uint32_t total = 240 * kDivision;
    for (int t = 0; t < kTracks; t++) {
        std::vector<uint8_t> track = {0x00, 0xFF, 0x03, 0x05, 'T', 'r', 'a', 'c', static_cast<uint8_t>('0' + t),
                                      0x00, static_cast<uint8_t>(0xC0 + t), static_cast<uint8_t>(t * 8)};
        const auto status = static_cast<uint8_t>(0x90 + t);
        // The notes that follow lean on this one status byte (running status), so no other status
        // may come between them.
        track.insert(track.end(), {0x00, status});
        int placed = 0;
        uint32_t time = 0;
        for (int i = 0; placed < kNotesPerTrack; i++) {
            // Every third length is a triplet of 160 ticks, the others eighths cut by up to 28: i
            // = 0 to 4 gives 240, 233, 160, 219, 212.
            const uint32_t length = i % 3 == 2 ? kDivision / 3 : kDivision / 2 - (i % 5) * 7;
            const auto pitch = static_cast<uint8_t>(36 + (i * 5 + t * 3) % 48);
            const bool chord = i % 4 == 0 && placed + 1 < kNotesPerTrack;
            track.insert(track.end(), {pitch, static_cast<uint8_t>(60 + i % 50)});
            if (chord) track.insert(track.end(), {0x00, static_cast<uint8_t>(pitch + 4), 70});
            PutVarLen(track, length);
            track.insert(track.end(), {pitch, 0});
            if (chord) track.insert(track.end(), {0x00, static_cast<uint8_t>(pitch + 4), 0});
            track.push_back(0x00);
            placed += chord ? 2 : 1;
            time += length;
        }
        // The loop leaves a zero delta ready for another note, but the end-of-track event brings
        // its own. 480 passes place the 600 notes in 97,920 ticks, so with total at 115,200 that
        // delta is 17,280.
        track.pop_back();
        PutVarLen(track, total > time ? total - time : 0);
        track.insert(track.end(), {0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        PutU32(file, static_cast<uint32_t>(track.size()));
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

}  // namespace bench
