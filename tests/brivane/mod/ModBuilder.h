// Tracker modules put together byte by byte as the format lays them out, for the module reader's
// tests and the seeds of its fuzz target: sample headers from offset 20, the order list, the
// signature at 1080 (none for a 15-sample module), the patterns and then the samples' data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "score.h"

namespace modtest {

using Bytes = std::vector<uint8_t>;

struct Sample {
    std::string name;
    uint16_t words = 0;  // length; the data are the ramp i - 128 (signed), so unsigned i & 0xFF
    uint8_t finetune = 0;
    uint8_t volume = 64;
    uint16_t repeatStart = 0;
    uint16_t repeatLength = 1;  // one word: no loop
};

struct Cell {
    uint8_t sample = 0;
    uint16_t period = 0;
    uint8_t command = 0;
    uint8_t parameter = 0;
};

class ModBuilder {
public:
    // signature: "M.K.", "6CHN", "12CH"... or "" for a 15-sample module (4 channels).
    ModBuilder(const std::string& signature, int channels);
    Sample& sample(int number);  // 1-based
    // One entry a position; the song length is its size unless songLength is given.
    void setOrder(const std::vector<uint8_t>& order, int songLength = -1);
    Cell& cell(int pattern, int row, int channel);
    // A note: sample and period, with an effect.
    void note(int pattern, int row, int channel, uint8_t sample, uint16_t period, uint8_t command = 0,
              uint8_t parameter = 0);
    void effect(int pattern, int row, int channel, uint8_t command, uint8_t parameter);
    // As many patterns as the order names (the highest of its 128 entries plus one).
    Bytes build() const;

private:
    std::string signature_;
    int channels_;
    int samples_;
    std::vector<Sample> sampleList_;
    std::vector<uint8_t> order_;
    int songLength_ = 1;
    std::vector<std::vector<Cell>> patterns_;  // 64 rows x channels each
};

// The offsets of the format for a builder of that kind.
inline constexpr size_t kSignatureAt = 1080;
size_t PatternsAt(bool signature);

// The part's staves of that kind, in order.
std::vector<PorteeHandle> StavesOfKind(PartHandle part, int16_t kind);

}  // namespace modtest
