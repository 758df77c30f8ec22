// Pieces of a fuzz input that holds several resources, for the targets that read them from a
// resource file made in memory.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "toolbox/memory/ByteStream.h"
#include "tools/rescomp/ResFileWriter.h"

namespace fuzzinput {

// A length-prefixed part, cut at the input's end.
inline std::vector<uint8_t> Part(OrvoReader& r) {
    size_t n = r.u16();
    if (n > r.remaining()) n = r.remaining();
    const uint8_t* p = r.take(n);
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

inline OrvoResource Res(ResType type, int16_t id, std::vector<uint8_t> data) {
    OrvoResource r;
    r.type = type;
    r.id = id;
    r.data = std::move(data);
    return r;
}

}  // namespace fuzzinput
