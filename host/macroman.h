// The Macintosh character set, in which the program keeps its texts, beside the UTF-8 of the host.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The Unicode character of a Macintosh code (0-127 unchanged).
uint32_t MacRomanToUnicode(uint8_t code);
// UTF-8 to the Macintosh character set; false when a character has no Macintosh code.
bool Utf8ToMacRoman(const std::string& utf8, std::string* mac);
// For what the host shows: every Macintosh text converts.
std::string MacRomanToUtf8(const char* mac);
// Outside text taken whatever it holds: `missing` stands for every character without a Macintosh
// code and for every malformed sequence.
std::string Utf8ToMacRomanLossy(const std::string& utf8, char missing);
// A character of the Basic Multilingual Plane appended as UTF-8.
void AppendUtf8(uint32_t codePoint, std::string* utf8);
// Code page 1252 to Unicode; its five unassigned codes give themselves.
uint32_t Cp1252ToUnicode(uint8_t code);

}  // namespace host
