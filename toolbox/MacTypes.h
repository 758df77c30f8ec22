// The basic types of the toolbox, in their Macintosh shapes (native widths for pointers and handles).
#pragma once

#include <cstddef>
#include <cstdint>

typedef char* Ptr;
typedef Ptr* Handle;
typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef int32_t Size;
typedef int32_t Fixed;
typedef uint32_t OSType;
typedef OSType ResType;
typedef bool Boolean;
typedef unsigned char Str255[256];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;

struct Point {
    int16_t v;
    int16_t h;
};

struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// Result codes shared by the managers.
enum : OSErr {
    noErr = 0,
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    memPurErr = -112,
    memAZErr = -113,
    memLockedErr = -117,
    gestaltUndefSelectorErr = -5551,
};

// A four-character code, first character in the highest byte.
constexpr OSType FourCC(const char (&s)[5]) {
    return (static_cast<OSType>(static_cast<uint8_t>(s[0])) << 24) |
           (static_cast<OSType>(static_cast<uint8_t>(s[1])) << 16) |
           (static_cast<OSType>(static_cast<uint8_t>(s[2])) << 8) | static_cast<OSType>(static_cast<uint8_t>(s[3]));
}
