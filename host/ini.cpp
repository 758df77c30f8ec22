/*
 * Reads and edits INI files by splitting the whole text into lines, working out what each line is
 * and, for a change, joining the lines again. Nothing is cached: a lookup reads the file anew, and
 * a write reads, edits and replaces it under one mutex, so two writers in the process cannot lose
 * each other's changes. Parsing yields views into the lines, so a result must be used before its
 * line is edited. Reading has a size bound, and replacing goes through a rename.
 */
#include "host/ini.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host::ini {
namespace {

// One read-modify-write at a time within the process; the program runs as a single copy.
std::mutex gFileMutex;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

// A line without its terminator, and the terminator it had ("\n", "\r\n", or "" at the end).
struct Line {
    std::string text;
    std::string end;
};

// The terminator is stored apart from the text so that JoinLines restores the input exactly:
// "a\r\nb" gives "a" with "\r\n" and "b" with "". A closing newline adds no empty line after it.
std::vector<Line> SplitLines(const std::string& contents) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t nl = contents.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = contents.substr(pos);
            pos = contents.size();
        } else {
            line.text = contents.substr(pos, nl - pos);
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            pos = nl + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

enum class Kind { Blank, Section, Key, Other };

struct Parsed {
    Kind kind = Kind::Other;
    bool usable = false;  // the name may be matched
    std::string_view name;
    std::string_view value;
};

// Views into line.text: valid while the line is unchanged.
Parsed Classify(const Line& line) {
    Parsed p;
    std::string_view t = Trim(line.text);
    if (t.empty()) {
        p.kind = Kind::Blank;
        return p;
    }
    bool fits = line.text.size() <= kMaxLine;
    if (t.front() == '[') {
        // An overlong header still closes the section before it, but no lookup can reach it.
        p.kind = Kind::Section;
        p.usable = fits;
        std::string_view inner = t.substr(1);
        size_t close = inner.find(']');
        // A header with no ']' takes the rest of the line as its name; with one, the text after it
        // is ignored, so "[ Main ] x" names "Main".
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        p.name = Trim(inner);
        return p;
    }
    // Comments, overlong lines and lines without '=' or with nothing before it stay Other, which
    // no lookup matches but which still belong to the section around them.
    if (!fits || t.front() == ';') return p;
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return p;
    p.name = Trim(t.substr(0, eq));
    if (p.name.empty()) return p;
    p.kind = Kind::Key;
    p.usable = true;
    p.value = Trim(t.substr(eq + 1));
    return p;
}

// The index of the first header named section, or -1.
long FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        Parsed p = Classify(lines[i]);
        // While the first section stands, a later one of the same name is not searched, so its
        // keys read as absent.
        if (p.kind == Kind::Section && p.usable && EqualNoCase(p.name, section)) return static_cast<long>(i);
    }
    return -1;
}

// The index just past the section whose header is at start.
size_t SectionEnd(const std::vector<Line>& lines, size_t start) {
    size_t i = start + 1;
    while (i < lines.size() && Classify(lines[i]).kind != Kind::Section) ++i;
    return i;
}

// The index of the first line of the section at start holding key, or -1.
long FindKey(const std::vector<Line>& lines, size_t start, std::string_view key) {
    size_t end = SectionEnd(lines, start);
    for (size_t i = start + 1; i < end; ++i) {
        Parsed p = Classify(lines[i]);
        if (p.kind == Kind::Key && p.usable && EqualNoCase(p.name, key)) return static_cast<long>(i);
    }
    return -1;
}

// A lone CR counts as well as LF, because SplitLines would take one at the end of a line as part
// of its terminator.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

void InsertLine(std::vector<Line>& lines, size_t at, std::string text, const std::string& eol) {
    // A last line without a terminator must get one first, or "[A]" followed by "x=1" would run
    // together as "[A]x=1".
    if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = eol;
    lines.insert(lines.begin() + static_cast<long>(at), Line{std::move(text), eol});
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Only the read is under the lock; parsing works on the private copy. When the result is false,
// value is left as it was.
bool Lookup(const std::string& path, const char* section, const char* key, std::string* value) {
    if (!section || !key) return false;
    std::string_view sec = Trim(section);
    std::string_view k = Trim(key);
    if (sec.empty() || k.empty()) return false;
    std::string contents;
    {
        std::lock_guard<std::mutex> lock(gFileMutex);
        if (ReadFile(path, &contents, kMaxFileBytes) != ReadResult::Ok) return false;
    }
    std::vector<Line> lines = SplitLines(contents);
    long s = FindSection(lines, sec);
    if (s < 0) return false;
    long i = FindKey(lines, static_cast<size_t>(s), k);
    if (i < 0) return false;
    if (value) *value = std::string(Classify(lines[static_cast<size_t>(i)]).value);
    return true;
}

std::string GetString(const std::string& path, const char* section, const char* key, const char* fallback) {
    std::string value;
    if (Lookup(path, section, key, &value)) return value;
    return fallback ? fallback : "";
}

int32_t GetInt(const std::string& path, const char* section, const char* key, int32_t fallback) {
    std::string value;
    if (!Lookup(path, section, key, &value) || value.empty()) return fallback;
    int64_t n = 0;
    // Text without a leading number gives 0, not fallback: "12abc" reads as 12, "abc" as 0, and
    // "3000000000" is held to 2147483647.
    if (ScanIntegers(value, &n, 1) != 1) return 0;
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(n);
}

namespace {

// Whether the change would read back as given.
bool Acceptable(const Change& c) {
    if (!c.section) return false;
    std::string_view sec = Trim(c.section);
    // The two brackets count towards the line limit, so a section name may have at most 1022
    // bytes.
    if (sec.empty() || HasLineBreak(sec) || sec.find(']') != std::string_view::npos || sec.size() + 2 > kMaxLine)
        return false;
    if (!c.key) return true;
    std::string_view k = Trim(c.key);
    // A key beginning with '[' or ';' would be read back as a header or a comment, and one holding
    // '=' would be cut at it.
    if (k.empty() || HasLineBreak(k) || k.find('=') != std::string_view::npos || k.front() == '[' || k.front() == ';')
        return false;
    // The line is key, '=' and value: with a 10-byte key the value may have up to 1013 bytes. A
    // deletion has no value to check.
    return !c.value || (!HasLineBreak(c.value) && k.size() + 1 + std::string_view(c.value).size() <= kMaxLine);
}

// Makes an acceptable change to the lines; false when they were left as they were.
bool Apply(std::vector<Line>& lines, const std::string& eol, const Change& c) {
    std::string_view sec = Trim(c.section);
    long s = FindSection(lines, sec);
    if (!c.key) {
        if (s < 0) return false;
        size_t end = SectionEnd(lines, static_cast<size_t>(s));
        lines.erase(lines.begin() + s, lines.begin() + static_cast<long>(end));
        return true;
    }
    std::string_view k = Trim(c.key);
    if (s < 0) {
        if (!c.value) return false;
        if (!lines.empty() && Classify(lines.back()).kind != Kind::Blank) InsertLine(lines, lines.size(), "", eol);
        InsertLine(lines, lines.size(), "[" + std::string(sec) + "]", eol);
        InsertLine(lines, lines.size(), std::string(k) + "=" + c.value, eol);
        return true;
    }
    size_t start = static_cast<size_t>(s);
    long i = FindKey(lines, start, k);
    if (i >= 0) {
        if (c.value) {
            // Keep the key as the file spells it.
            std::string name(Classify(lines[static_cast<size_t>(i)]).name);
            // Blanks around the key and '=' are not kept: " Size = 3" set to 4 becomes "Size=4".
            lines[static_cast<size_t>(i)].text = name + "=" + c.value;
        } else {
            lines.erase(lines.begin() + i);
        }
        return true;
    }
    if (!c.value) return false;
    size_t end = SectionEnd(lines, start);
    // The new line goes after the section's last key, or right after the header when it has none.
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, at becomes 2, so
    // the blank still separates the sections.
    size_t at = start + 1;
    for (size_t j = start + 1; j < end; ++j) {
        if (Classify(lines[j]).kind == Kind::Key) at = j + 1;
    }
    InsertLine(lines, at, std::string(k) + "=" + c.value, eol);
    return true;
}

}  // namespace

bool WriteString(const std::string& path, const char* section, const char* key, const char* value) {
    const Change change{section, key, value};
    return WriteStrings(path, &change, 1);
}

bool WriteStrings(const std::string& path, const Change* changes, size_t count) {
    if (count == 0) return true;
    if (!changes) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!Acceptable(changes[i])) return false;
    }
    // Held from the read to the rename; releasing it in between would let another writer's change
    // be overwritten. ReadFile and ReplaceFile take no lock themselves.
    std::lock_guard<std::mutex> lock(gFileMutex);
    std::string contents;
    ReadResult read = ReadFile(path, &contents, kMaxFileBytes);
    // Missing is carried on with as an empty file, which is how a new one gets created; a file
    // that exists but is too large or could not be read must not be replaced by the few lines
    // given here.
    if (read == ReadResult::Failed) return false;
    std::vector<Line> lines = SplitLines(contents);
    std::string eol = (lines.empty() || lines.front().end.empty()) ? "\n" : lines.front().end;
    bool changed = false;
    for (size_t i = 0; i < count; ++i) changed |= Apply(lines, eol, changes[i]);
    // Deleting what is not there leaves the file alone.
    if (!changed) return true;
    return ReplaceFile(path, JoinLines(lines));
}

int ScanIntegers(const std::string& text, int64_t* out, int maxCount) {
    size_t i = 0;
    int count = 0;
    while (count < maxCount) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        size_t j = i;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negative = text[j] == '-';
            ++j;
        }
        // A sign without a digit after it ends the scan, uncounted. "7 -3x 4" gives 7 and -3, then
        // stops at the x.
        if (j >= text.size() || text[j] < '0' || text[j] > '9') break;
        int64_t v = 0;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
            int d = text[j] - '0';
            // Tested before multiplying, so v cannot overflow; once at INT64_MAX it stays there
            // for further digits. A negative number bottoms out at -INT64_MAX, so the negation
            // below cannot overflow either.
            v = (v > (INT64_MAX - d) / 10) ? INT64_MAX : v * 10 + d;
        }
        out[count++] = negative ? -v : v;
        i = j;
    }
    return count;
}

ReadResult ReadFile(const std::string& path, std::string* contents, size_t maxBytes) {
    contents->clear();
    if (path.empty()) return ReadResult::Failed;
    // Opened without waiting: a FIFO or a device in the file's place would otherwise hold the
    // open until a writer came, and is then refused as not a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::Failed;
    }
    // The size may change under us: read to the end, but never past the bound.
    std::string data;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    *contents = std::move(data);
    return ReadResult::Ok;
}

bool ReplaceFile(const std::string& path, const std::string& contents) {
    if (path.empty()) return false;
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    // Flushed before the rename, so that a crash cannot leave the new name on data that never
    // reached the disk.
    bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
    struct stat old;
    // mkstemp makes the file accessible to its owner alone, so a replaced file's mode is carried
    // over; a new file keeps mkstemp's mode.
    if (ok && stat(path.c_str(), &old) == 0) ok = fchmod(fd, old.st_mode & 07777) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Makes the rename itself durable. Its result is ignored: the new contents are already in
        // place.
        fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string FindFile(const std::string& folder, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return std::string();
    std::string exact = JoinPath(folder, name);
    struct stat st;
    // An exact match wins over one differing in case; among several of those, the first readdir
    // gives is taken, in no set order.
    if (stat(exact.c_str(), &st) == 0) return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string found;
    while (struct dirent* entry = readdir(dir)) {
        if (EqualNoCase(entry->d_name, name)) {
            found = JoinPath(folder, entry->d_name);
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace host::ini
