// Fixed sizes and offsets of the resource-file layout, shared by the reader and the compiler.
#pragma once

#include <cstdint>

namespace orvo_res {
constexpr uint32_t kHeaderSize = 16;       // data offset, map offset, data length, map length
constexpr uint32_t kMapHeaderSize = 24;    // header copy, next map, file reference, attributes
constexpr uint32_t kMapFixedSize = 28;     // ... then the type list and name list offsets
constexpr uint32_t kTypeEntrySize = 8;     // type, count - 1, reference list offset
constexpr uint32_t kRefEntrySize = 12;     // id, name offset, attributes + 24-bit data offset, reserved
constexpr uint32_t kMaxDataOffset = 0xFFFFFF;
constexpr uint16_t kNoName = 0xFFFF;
}  // namespace orvo_res
