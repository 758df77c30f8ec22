#include "prompts.h"

uint32_t HashPassword(const char* text) {
    // FNV-1a: cheap, and every character moves every bit of the result.
    uint32_t hash = 2166136261u;
    for (const char* c = text ? text : ""; *c; c++) {
        auto b = static_cast<uint8_t>(*c);
        if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
        hash = (hash ^ b) * 16777619u;
    }
    return hash;
}
