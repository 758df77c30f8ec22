/*
 * Answers questions about folders and files with POSIX calls, and keeps a table of drive roots
 * filled from the environment on first use and guarded by one mutex. A stored root is either empty
 * or ends in a slash, so DriveOfPath can compare plain prefixes without taking /music2 for
 * something under /music. ResolveCase walks a path one component at a time through MatchComponent,
 * which reads a folder only when the exact name is absent. The opener is a replaceable function
 * pointer, with XdgOpen used while it is null.
 */
#include "host/files.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host {
namespace {

// Guards gDrivesLoaded and gDriveRoots. LoadDrives does not lock it, so its callers must hold it.
std::mutex gDriveMutex;
bool gDrivesLoaded = false;
std::array<std::string, kDriveCount> gDriveRoots;
bool (*gOpener)(const std::string&) = nullptr;

std::string WithSlash(std::string p) {
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

void LoadDrives() {
    if (gDrivesLoaded) return;
    gDrivesLoaded = true;
    gDriveRoots[2] = "/";
    for (int d = 0; d < kDriveCount; d++) {
        std::string var = "ORVO_DRIVE_";
        // Drive 2 asks for ORVO_DRIVE_C. A value that is not absolute is ignored, which leaves C:
        // at "/" and other drives unmapped.
        var += static_cast<char>('A' + d);
        const char* v = std::getenv(var.c_str());
        if (v && v[0] == '/') gDriveRoots[static_cast<size_t>(d)] = WithSlash(v);
    }
}

// Folds ASCII letters only, whatever the locale, so accented letters must match byte for byte.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The spelling on disk of one component of folder, or empty when none matches.
std::string MatchComponent(const std::string& folder, const std::string& name) {
    struct stat st;
    std::string exact = folder + name;
    // The exact name wins over other spellings and saves the scan. lstat lets a link count even
    // when its target is gone.
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return std::string();
    std::string found;
    while (dirent* e = readdir(dir)) {
        // Where several names differ only in case, the first one readdir returns is taken.
        if (SameIgnoringCase(name, e->d_name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool XdgOpen(const std::string& path) {
    // The path travels as one argument, so spaces and quotes in it need no escaping.
    const char* argv[] = {"xdg-open", path.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    // A signal may interrupt the wait, which then has to be repeated to collect the child. The
    // caller is blocked until the opener exits.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Taken during static initialisation, so that a later change of the working folder does not alter
// it.
const std::string gStartFolder = [] {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return std::string("/");
    return WithSlash(buf);
}();

}  // namespace

std::string DriveRoot(int drive) {
    if (drive < 0 || drive >= kDriveCount) return std::string();
    std::lock_guard<std::mutex> lock(gDriveMutex);
    LoadDrives();
    return gDriveRoots[static_cast<size_t>(drive)];
}

void SetDriveRoot(int drive, const std::string& root) {
    if (drive < 0 || drive >= kDriveCount) return;
    std::lock_guard<std::mutex> lock(gDriveMutex);
    // Loading comes before storing; otherwise the first load would happen later and could
    // overwrite the root set here.
    LoadDrives();
    gDriveRoots[static_cast<size_t>(drive)] = root.empty() ? std::string() : WithSlash(root);
}

int DriveOfPath(const std::string& path, std::string* rest) {
    if (path.empty() || path[0] != '/') return -1;
    // The added slash lets /music itself match the root /music/.
    std::string p = WithSlash(path);
    std::lock_guard<std::mutex> lock(gDriveMutex);
    LoadDrives();
    int best = -1;
    size_t bestLen = 0;
    for (int d = 0; d < kDriveCount; d++) {
        const std::string& root = gDriveRoots[static_cast<size_t>(d)];
        if (root.empty() || p.compare(0, root.size(), root) != 0) continue;
        // With roots "/" and "/music/", /music/a.txt goes to the second, leaving "a.txt". Between
        // equal roots the lower drive letter stays.
        if (best < 0 || root.size() > bestLen) {
            best = d;
            bestLen = root.size();
        }
    }
    // The path can be one character shorter than the root, when it names the root without its
    // slash; the remainder is then empty.
    if (best >= 0 && rest) {
        *rest = path.size() > bestLen ? path.substr(bestLen) : std::string();
    }
    return best;
}

bool ResolveCase(const std::string& path, std::string* resolved, bool* exists) {
    bool all = true;
    std::string out = "/";
    size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '/') pos++;
        if (pos >= path.size()) break;
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(pos, end - pos);
        // Trailing slashes do not count as a further component: in "/a/b//" the last one is b.
        bool last = end >= path.size() || path.find_first_not_of('/', end) == std::string::npos;
        if (all) {
            std::string match = MatchComponent(out, name);
            if (match.empty()) {
                // Nothing can exist below a missing component, so the rest is copied as given
                // without touching the disk.
                all = false;
                out += name;
            } else {
                out += match;
                if (!last && !IsFolder(out)) return false;
            }
        } else {
            out += name;
        }
        if (!last) out += '/';
        pos = end;
    }
    // The last component was added without a slash, so one is put back if the path ended in one.
    if (path.size() > 1 && path.back() == '/' && out.back() != '/') out += '/';
    if (resolved) *resolved = out;
    if (exists) *exists = all;
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolder(const std::string& path) {
    // EEXIST may also mean a file of that name, so IsFolder has the final word.
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return IsFolder(path);
}

bool CopyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char chunk[8192];
    while (ok) {
        size_t n = std::fread(chunk, 1, sizeof chunk, in);
        if (n && std::fwrite(chunk, 1, n, out) != n) ok = false;
        // A short read means either the end or an error, and ferror tells which.
        if (n < sizeof chunk) {
            ok = ok && !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    // Closing writes out what is still buffered, so a full disk may show only here.
    if (out && std::fclose(out) != 0) ok = false;
    return ok;
}

bool LinkOrCopy(const std::string& from, const std::string& to) {
    // link refuses an existing name, so the former one goes first; its being absent already is no
    // failure.
    if (unlink(to.c_str()) != 0 && errno != ENOENT) return false;
    if (link(from.c_str(), to.c_str()) == 0) return true;
    return CopyFile(from, to);
}

// fflush must come first: fsync only covers what has already left the stream's own buffer.
bool SyncFile(FILE* f) { return f && std::fflush(f) == 0 && fsync(fileno(f)) == 0; }

bool SyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a" gives ".", "/a" gives "/", and "/a/b" gives "/a".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries) {
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    std::string base = WithSlash(path);
    while (dirent* e = readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        struct stat st;
        std::string full = base + e->d_name;
        // lstat describes a link itself, not its target. An entry that disappeared since readdir
        // is skipped.
        if (lstat(full.c_str(), &st) != 0) continue;
        entries->push_back({e->d_name, S_ISDIR(st.st_mode), S_ISLNK(st.st_mode)});
    }
    closedir(dir);
    return true;
}

bool FreeSpace(const std::string& path, uint64_t* bytes) {
    struct statvfs st;
    if (statvfs(path.c_str(), &st) != 0) return false;
    if (bytes) *bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
    return true;
}

bool ProgramPath(std::string* path) {
    char buf[PATH_MAX];
    // readlink adds no terminator, so one byte of the buffer is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return false;
    buf[n] = 0;
    *path = buf;
    return true;
}

std::string StartFolder() { return gStartFolder; }

std::string DesktopFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    return WithSlash(home) + "Desktop/";
}

std::string FontsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return WithSlash(data) + "fonts/";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    return WithSlash(home) + ".local/share/fonts/";
}

bool OpenWithDefaultProgram(const std::string& path) {
    if (path.empty()) return false;
    return gOpener ? gOpener(path) : XdgOpen(path);
}

void SetDocumentOpener(bool (*opener)(const std::string& path)) { gOpener = opener; }

}  // namespace host
