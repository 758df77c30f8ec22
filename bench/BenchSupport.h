// What the measuring programs share: timing a call until enough time has passed, opening the
// staged resource files, settings folders of a run's own.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "toolbox/resources/Resources.h"

namespace bench {

// Seconds per call of body, run in batches of batch calls until at least minSeconds have passed,
// after one call that warms the caches.
template <typename Body>
double SecondsPerCall(Body body, double minSeconds = 0.4, int batch = 8) {
    using Clock = std::chrono::steady_clock;
    body();
    long calls = 0;
    const auto start = Clock::now();
    double seconds = 0;
    do {
        for (int i = 0; i < batch; ++i) body();
        calls += batch;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < minSeconds);
    return seconds / static_cast<double>(calls);
}

// Opens each file into the resource chain; false (said on stderr) when one cannot be opened.
inline bool OpenResourceFiles(std::initializer_list<const char*> files) {
    for (const char* file : files) {
        FILE* f = std::fopen(file, "rb");
        if (!f || OrvoOpenResStream(f, file) <= 0) {
            std::fprintf(stderr, "cannot open %s\n", file);
            return false;
        }
    }
    return true;
}

// Points the program's settings and single-copy lock (in this process and the ones it starts) at
// new folders under the temporary folder; returns the folder, for the caller to remove.
inline std::filesystem::path UseOwnSettingsFolders(const char* name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "config");
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    return folder;
}

}  // namespace bench
