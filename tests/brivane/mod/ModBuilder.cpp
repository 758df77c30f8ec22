/*
 * Gathers sample headers, an order list and pattern cells, then writes them out in one pass as the
 * bytes of a module. The constructor's signature fixes the layout: an empty one gives 15 samples
 * and four channels whatever count is passed, any other gives 31 samples. Tests fill in the
 * references that sample and cell return, with cell adding blank patterns as needed. build changes
 * nothing in the builder, so it can be called again after further edits.
 */
#include "tests/brivane/mod/ModBuilder.h"

#include <algorithm>

namespace modtest {
namespace {

// High byte first, as the format stores its words: 428 becomes 0x01 0xAC.
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

}  // namespace

// The 130 bytes are the song length, the byte after it and the 128 order entries, so the patterns
// start at 600 without a signature and at 1084 with one.
size_t PatternsAt(bool signature) { return signature ? kSignatureAt + 4 : 20 + 15 * 30 + 130; }

ModBuilder::ModBuilder(const std::string& signature, int channels)
    : signature_(signature), channels_(signature.empty() ? 4 : channels), samples_(signature.empty() ? 15 : 31),
      sampleList_(static_cast<size_t>(samples_)), order_(128, 0) {}

// Number 0 or one past the last sample makes at throw.
Sample& ModBuilder::sample(int number) { return sampleList_.at(static_cast<size_t>(number - 1)); }

// Entries past 128 are dropped and unused ones are 0. A songLength that disagrees with the list is
// stored as given, which lets a test make a faulty header.
void ModBuilder::setOrder(const std::vector<uint8_t>& order, int songLength) {
    std::fill(order_.begin(), order_.end(), 0);
    std::copy(order.begin(), order.begin() + static_cast<long>(std::min<size_t>(order.size(), 128)), order_.begin());
    songLength_ = songLength >= 0 ? songLength : static_cast<int>(order.size());
}

Cell& ModBuilder::cell(int pattern, int row, int channel) {
    while (patterns_.size() <= static_cast<size_t>(pattern))
        patterns_.emplace_back(static_cast<size_t>(64 * channels_));
    // Cells lie row by row: row 16, channel 3 of four is cell 67.
    return patterns_[static_cast<size_t>(pattern)].at(static_cast<size_t>(row * channels_ + channel));
}

void ModBuilder::note(int pattern, int row, int channel, uint8_t sample, uint16_t period, uint8_t command,
                      uint8_t parameter) {
    cell(pattern, row, channel) = Cell{sample, period, command, parameter};
}

// Unlike note, this leaves the cell's sample and period as they are.
void ModBuilder::effect(int pattern, int row, int channel, uint8_t command, uint8_t parameter) {
    Cell& c = cell(pattern, row, channel);
    c.command = command;
    c.parameter = parameter;
}

Bytes ModBuilder::build() const {
    const bool signed31 = !signature_.empty();
    Bytes b(PatternsAt(signed31), 0);
    std::copy_n("module", 6, b.begin());
    for (int i = 0; i < samples_; i++) {
        const Sample& s = sampleList_[static_cast<size_t>(i)];
        const size_t at = 20 + static_cast<size_t>(i) * 30;
        std::copy_n(s.name.begin(), std::min<size_t>(s.name.size(), 22), b.begin() + static_cast<long>(at));
        Put16(b, at + 22, s.words);
        b[at + 24] = s.finetune;
        b[at + 25] = s.volume;
        Put16(b, at + 26, s.repeatStart);
        Put16(b, at + 28, s.repeatLength);
    }
    const size_t orderAt = 20 + static_cast<size_t>(samples_) * 30;
    b[orderAt] = static_cast<uint8_t>(songLength_);
    b[orderAt + 1] = 127;
    std::copy(order_.begin(), order_.end(), b.begin() + static_cast<long>(orderAt + 2));
    if (signed31) std::copy_n(signature_.begin(), 4, b.begin() + static_cast<long>(kSignatureAt));
    // The whole table counts, not just the song's positions. A pattern named there but never
    // filled is written blank; one filled but not named is left out.
    const int patterns = *std::max_element(order_.begin(), order_.end()) + 1;
    for (int p = 0; p < patterns; p++) {
        for (int i = 0; i < 64 * channels_; i++) {
            Cell c = static_cast<size_t>(p) < patterns_.size() ? patterns_[static_cast<size_t>(p)][static_cast<size_t>(i)] : Cell{};
            // The sample number is split, its high half above the period and its low half above
            // the command. Sample 20 (0x14) with period 214 (0x0D6) and no effect gives 10 D6 40
            // 00.
            b.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (c.period >> 8 & 0x0F)));
            b.push_back(static_cast<uint8_t>(c.period));
            b.push_back(static_cast<uint8_t>((c.sample & 0x0F) << 4 | (c.command & 0x0F)));
            b.push_back(c.parameter);
        }
    }
    for (const Sample& s : sampleList_)
        for (int i = 0; i < s.words * 2; i++) b.push_back(static_cast<uint8_t>(i - 128));
    return b;
}

std::vector<PorteeHandle> StavesOfKind(PartHandle part, int16_t kind) {
    std::vector<PorteeHandle> out;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if ((**(**part).staves[i]).kind == kind) out.push_back((**part).staves[i]);
    return out;
}

}  // namespace modtest
