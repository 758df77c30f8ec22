// Handles holding test data, and their contents back as text.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/memory/Memory.h"

namespace testsupport {

template <typename T>
Handle HandleOf(const std::vector<T>& items) {
    Handle h = NewHandle(static_cast<Size>(items.size() * sizeof(T)));
    if (!items.empty()) std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return h;
}

inline Handle BytesOf(const std::string& bytes) { return HandleOf(std::vector<char>(bytes.begin(), bytes.end())); }

// "<none>" for a null handle.
inline std::string BytesIn(Handle h) {
    return h ? std::string(*h, static_cast<size_t>(GetHandleSize(h))) : "<none>";
}

}  // namespace testsupport
