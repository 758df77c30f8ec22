/*
 * Converts text between UTF-8, the Macintosh character set and code page 1252, with Unicode code
 * points as the middle step. One table serves both Macintosh directions: it is indexed by code on
 * the way to Unicode and searched by value on the way back. The strict and the lossy conversion
 * share the same decoder and search, and differ only in how they treat a failure. The tables are
 * constant and no state is kept between calls.
 */
#include "host/macroman.h"

#include <cstdint>

namespace host {
namespace {
// Unicode of the Macintosh codes 128-255 (0xDB the currency sign).
const uint16_t kMacHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x00A4, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};
}  // namespace

// Code 0x8A, for example, reads entry 10 and gives 0x00E4.
uint32_t MacRomanToUnicode(uint8_t code) { return code < 0x80 ? code : kMacHigh[code - 0x80]; }

namespace {

// Code page 1252's 0x80-0x9F; the rest is Latin-1.
constexpr uint16_t kCp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// The next character of utf8 from *i, which moves past it; false for a malformed sequence (*i then
// moves one byte on). Four-byte sequences decode, and have no Macintosh code.
bool NextCodePoint(const std::string& utf8, size_t* i, uint32_t* cp) {
    // The caller keeps *i below the size. The cast matters where char is signed, since bytes from
    // 0x80 up would otherwise compare as negative.
    const auto c = static_cast<uint8_t>(utf8[*i]);
    size_t n = 0;
    if (c < 0x80) {
        *cp = c;
        n = 1;
    } else if ((c & 0xE0) == 0xC0) {
        *cp = c & 0x1F;
        n = 2;
    } else if ((c & 0xF0) == 0xE0) {
        *cp = c & 0x0F;
        n = 3;
    } else if ((c & 0xF8) == 0xF0) {
        *cp = c & 0x07;
        n = 4;
    } else {
        // A continuation byte, or 0xF8 and above, cannot start a character.
        ++*i;
        return false;
    }
    // Checked before the loop below, which would otherwise read past the end on a text cut off
    // within a character.
    if (*i + n > utf8.size()) {
        ++*i;
        return false;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82, then 0x20AC.
    for (size_t k = 1; k < n; k++) {
        const auto cc = static_cast<uint8_t>(utf8[*i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a good character after it survives: C3 41 fails
            // once, then gives 41.
            ++*i;
            return false;
        }
        *cp = (*cp << 6) | (cc & 0x3F);
    }
    *i += n;
    return true;
}

// The Macintosh code of a character; -1 when it has none.
int MacCode(uint32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    // 0x00E4 is found at entry 10 and gives 138; 0x20AC is not in the table and gives -1.
    for (int k = 0; k < 128; k++)
        if (kMacHigh[k] == cp) return 128 + k;
    return -1;
}

}  // namespace

bool Utf8ToMacRoman(const std::string& utf8, std::string* mac) {
    mac->clear();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        // On failure mac keeps what was converted up to that point, so callers must look at the
        // result before using it.
        if (!NextCodePoint(utf8, &i, &cp)) return false;
        const int code = MacCode(cp);
        if (code < 0) return false;
        *mac += static_cast<char>(code);
    }
    return true;
}

std::string Utf8ToMacRomanLossy(const std::string& utf8, char missing) {
    std::string mac;
    // Each pass consumes at least one byte and adds exactly one, so the result never outgrows this
    // reservation.
    mac.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        // A malformed sequence can cost several passes: a final E2 82 gives `missing` twice, once
        // for each byte.
        const int code = NextCodePoint(utf8, &i, &cp) ? MacCode(cp) : -1;
        mac += code < 0 ? missing : static_cast<char>(code);
    }
    return mac;
}

uint32_t Cp1252ToUnicode(uint8_t code) { return code >= 0x80 && code < 0xA0 ? kCp1252High[code - 0x80] : code; }

std::string MacRomanToUtf8(const char* mac) {
    std::string utf8;
    // Null converts like an empty text.
    for (const char* p = mac ? mac : ""; *p; ++p) AppendUtf8(MacRomanToUnicode(static_cast<uint8_t>(*p)), &utf8);
    return utf8;
}

void AppendUtf8(uint32_t cp, std::string* utf8) {
    // The table's largest value is 0xFB02, so three bytes are enough for Macintosh text. 0x00E4
    // takes the two-byte form, C3 A4.
    if (cp < 0x80) {
        *utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
        *utf8 += static_cast<char>(0xC0 | (cp >> 6));
        *utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *utf8 += static_cast<char>(0xE0 | (cp >> 12));
        *utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace host
