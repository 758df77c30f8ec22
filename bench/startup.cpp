// Start-up time, headless: from launching the program to its first WaitNextEvent returning, beside
// the launch of a process that does nothing (the limit) in the same run. Aim: under 40 ms.
// Usage: startup [runs]   (20 by default)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/startup/Startup.h"
#include "toolbox/time/Time.h"

namespace {

uint64_t NowNanos() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

int gReportFd = -1;
uint64_t gMainEntered = 0;

// When main was entered and now, to the parent.
void Report() {
    const uint64_t times[2] = {gMainEntered, NowNanos()};
    if (write(gReportFd, times, sizeof times) != static_cast<ssize_t>(sizeof times)) _exit(3);
    _exit(0);
}

// The program's own start, up to its first event.
void MainProgram() {
    MaxApplZone();
    InitGraf();
    SetPort(OrvoScreenPort());
    PaintRect(&screenBits.bounds);
    EventRecord event;
    WaitNextEvent(everyEvent, &event, 0, nullptr);
    Report();
}

struct Times {
    uint64_t toMain = 0;  // from just before the fork to the child's main
    uint64_t total = 0;   // to the child's report; 0 when it failed
};

// Launches this program as a child in the given role.
Times Launch(const char* self, const char* role) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const uint64_t start = NowNanos();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execl(self, self, role, fd.c_str(), "--headless", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    uint64_t reported[2] = {0, 0};
    const bool got = pid > 0 && read(fds[0], reported, sizeof reported) == static_cast<ssize_t>(sizeof reported);
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    if (!got || reported[0] < start || reported[1] < reported[0]) return {};
    return {reported[0] - start, reported[1] - start};
}

void Summary(const char* what, std::vector<uint64_t> v) {
    if (v.empty()) {
        std::printf("%-40s no runs\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-40s median %7.2f ms  min %7.2f  max %7.2f\n", what, v[v.size() / 2] / 1e6, v.front() / 1e6,
                v.back() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    gMainEntered = NowNanos();
    if (argc > 2 && (std::strcmp(argv[1], "child") == 0 || std::strcmp(argv[1], "empty") == 0)) {
        gReportFd = std::atoi(argv[2]);
        if (std::strcmp(argv[1], "empty") == 0) Report();
        // argv[3] is --headless.
        return WinMain(argc - 2, argv + 2, MainProgram);
    }
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20;
    if (runs <= 0 || runs > 1000) {
        std::fprintf(stderr, "usage: %s [runs, 1 to 1000]\n", argv[0]);
        return 2;
    }
    // Settings and the single-copy lock in folders of the run's own; the toolbox's files from the
    // staged program folder.
    const std::filesystem::path folder = bench::UseOwnSettingsFolders("startup");
    setenv("WORVO", ORVO_STAGED_TOOLBOX, 0);

    std::vector<uint64_t> empty, program, inMain;
    for (long i = 0; i < runs; i++) {
        if (Times t = Launch(argv[0], "empty"); t.total) empty.push_back(t.total);
        if (Times t = Launch(argv[0], "child"); t.total) {
            program.push_back(t.total);
            inMain.push_back(t.total - t.toMain);
        }
    }
    Summary("launch of a process doing nothing", empty);
    Summary("launch to the first WaitNextEvent", program);
    Summary("main to the first WaitNextEvent", inMain);
    const uint64_t start = NowNanos();
    OrvoCalibrateLoop();
    std::printf("%-40s %7.2f ms\n", "of which the loop calibration", (NowNanos() - start) / 1e6);
    std::filesystem::remove_all(folder);
    return 0;
}
