/*
 * Picks which backend serves the program, hands out its service records, and finds or makes the
 * per-user settings folder. Choosing a row fills that row's records once and then publishes its
 * index; the accessors go through that index and settle on the headless row when nothing has been
 * chosen yet. The settings folder is worked out afresh on each request, from the override if one
 * is set, otherwise from the environment.
 */
#include "host/host.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

#include "host/alsa/alsa.h"
#include "host/headless/headless.h"
#include "host/sdl/sdl.h"

namespace host {
namespace {

bool AlwaysAvailable(std::string*) { return true; }

// In order of preference; the headless one, always able to run, comes last.
const BackendEntry kBackends[] = {
    {"sdl", sdl::Open, {sdl::Fill, alsa::Fill}},
    {"headless", AlwaysAvailable, {headless::Fill, nullptr}},
};
constexpr size_t kBackendCount = sizeof kBackends / sizeof kBackends[0];

// One set of records per row, filled the first time the row is chosen, so that a thread reading the
// records in use never sees them change.
Services gRows[kBackendCount];
std::once_flag gFilled[kBackendCount];
// kBackendCount, one past the last row, stands for no choice made yet.
std::atomic<size_t> gChosen{kBackendCount};
std::mutex gFolderMutex;
std::string gSettingsOverride;

const BackendEntry* Find(const char* name) {
    for (const BackendEntry& row : kBackends)
        if (name && std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

void Choose(const BackendEntry& row) {
    // row must be an element of kBackends itself, not a copy, since its address gives the index.
    const size_t index = static_cast<size_t>(&row - kBackends);
    std::call_once(gFilled[index], [&] {
        for (auto fill : row.fill)
            if (fill) fill(&gRows[index]);
    });
    // Stored only after the fill, so a thread that reads this index finds the row's records
    // complete.
    gChosen.store(index);
}

size_t Chosen() {
    size_t index = gChosen.load();
    if (index == kBackendCount) {
        Choose(*Find("headless"));
        index = gChosen.load();
    }
    return index;
}

}  // namespace

const BackendEntry* Backends(size_t* count) {
    if (count) *count = kBackendCount;
    return kBackends;
}

const char* CurrentName() { return kBackends[Chosen()].name; }
const Services& Current() { return gRows[Chosen()]; }
// The record is followed without a null check, here and in the three accessors below, so the
// backend in use must offer the service.
const Clock& CurrentClock() { return *Current().clock; }
const Timer& CurrentTimer() { return *Current().timer; }
const Presenter& CurrentPresenter() { return *Current().presenter; }
const InputSource& CurrentInput() { return *Current().input; }

bool Select(const char* name) {
    const BackendEntry* row = Find(name);
    // On failure the earlier choice stays in force.
    if (!row || !row->available(nullptr)) return false;
    Choose(*row);
    return true;
}

const char* SelectAtStart(bool askHeadless) {
    const char* env = std::getenv("BRIVANE_HEADLESS");
    if (env && env[0] && std::string(env) != "0") askHeadless = true;
    const BackendEntry* headlessRow = Find("headless");
    std::string why;
    // Stops short of the headless row, whose turn comes after the loop; when headless was asked
    // for, no other backend is even probed.
    for (const BackendEntry* row = kBackends; !askHeadless && row != headlessRow; row++) {
        std::string reason;
        if (row->available(&reason)) {
            Choose(*row);
            return row->name;
        }
        why += (why.empty() ? "" : "; ") + reason;
    }
    // Otherwise the program would run without a window and not a word.
    if (!askHeadless) std::fprintf(stderr, "brivane: running headless: %s\n", why.c_str());
    Choose(*headlessRow);
    return headlessRow->name;
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" gives "/a", then, with next at
        // npos, the whole "/a/b".
        size_t next = path.find('/', pos + 1);
        partial = path.substr(0, next);
        if (!partial.empty() && partial != "/") {
            if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        pos = next;
    }
    struct stat st;
    // EEXIST above also covers a plain file of that name, so the type is checked here.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string SettingsFolder() {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(gFolderMutex);
        folder = gSettingsOverride;
    }
    if (folder.empty()) {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
        if (xdg && xdg[0] == '/') {
            folder = std::string(xdg) + "/brivane";
        } else {
            const char* home = std::getenv("HOME");
            if (!home || !home[0]) return std::string();
            folder = std::string(home) + "/.config/brivane";
        }
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!MakeFolders(folder)) return std::string();
    return folder + "/";
}

void SetSettingsFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(gFolderMutex);
    gSettingsOverride = path;
}

}  // namespace host
