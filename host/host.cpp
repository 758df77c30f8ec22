#include "host/host.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

#include "host/headless/headless.h"
#include "host/sdl/sdl.h"

namespace host {
namespace {

const Backend* gBackend = nullptr;
std::mutex gFolderMutex;
std::string gSettingsOverride;

}  // namespace

const Backend& Current() {
    if (!gBackend) gBackend = &headless::Get();
    return *gBackend;
}

bool Select(const char* name) {
    if (!name) return false;
    std::string n(name);
    if (n == "headless") {
        gBackend = &headless::Get();
        return true;
    }
    if (n == "sdl" && sdl::Open()) {
        gBackend = &sdl::Get();
        return true;
    }
    return false;
}

const char* SelectAtStart(bool askHeadless) {
    const char* env = std::getenv("BRIVANE_HEADLESS");
    if (env && env[0] && std::string(env) != "0") askHeadless = true;
    if (!askHeadless && Select("sdl")) return "sdl";
    Select("headless");
    return "headless";
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        size_t next = path.find('/', pos + 1);
        partial = path.substr(0, next);
        if (!partial.empty() && partial != "/") {
            if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        pos = next;
    }
    struct stat st;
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
