// INI files with the profile-function rules the toolbox was written against: sections and keys
// matched without regard to case (ASCII), the first match wins, values trimmed, an absent key gives
// the caller's default, a write keeps every other line (comments included) byte for byte.
// Bytes above 0x7F are kept as they are and compared exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host::ini {

// A line longer than this is kept on rewrite but never read as a key; a file larger than
// kMaxFileBytes is not read (every key reads as absent) and never rewritten.
inline constexpr size_t kMaxLine = 1024;
inline constexpr size_t kMaxFileBytes = 1 << 20;

// True, with the trimmed value, when section holds key.
bool Lookup(const std::string& path, const char* section, const char* key, std::string* value);
// The trimmed value, or fallback when absent (a present empty value is "").
std::string GetString(const std::string& path, const char* section, const char* key, const char* fallback);
// The value's leading decimal number (saturated to 32 bits), 0 when it has none; fallback when the
// key is absent or empty.
int32_t GetInt(const std::string& path, const char* section, const char* key, int32_t fallback);
// Sets key to value, creating the file, the section or the key as needed. A null value deletes the
// key, a null key the whole section. The file is replaced whole through a temporary file, so a
// failed write leaves the old one intact. False when nothing could be written, or when a name or
// value would not read back as given (line breaks, '=' in a key, ']' in a section, too long).
bool WriteString(const std::string& path, const char* section, const char* key, const char* value);
// One change of WriteString's.
struct Change {
    const char* section;
    const char* key;
    const char* value;
};
// Makes the changes in order as WriteString would one by one, in one rewrite of the file, so that
// they reach the disk together and cost one durable write. False, with the file untouched, when any
// of them would not read back as given or nothing could be written.
bool WriteStrings(const std::string& path, const Change* changes, size_t count);

// Reads up to maxCount decimal integers from the start of text, each after optional blanks, stopping
// at the first that is not one (as "%d %d ..." would): the count read. Each saturates to 64 bits.
int ScanIntegers(const std::string& text, int64_t* out, int maxCount);

enum class ReadResult { Ok, Missing, Failed };
// The whole file when it holds at most maxBytes.
ReadResult ReadFile(const std::string& path, std::string* contents, size_t maxBytes);
// Replaces path with contents: a temporary file beside it, flushed, then renamed over it.
bool ReplaceFile(const std::string& path, const std::string& contents);
// folder + the name of a file in folder matching name without regard to case; empty when none.
std::string FindFile(const std::string& folder, const std::string& name);

}  // namespace host::ini
