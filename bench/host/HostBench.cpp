// The host layer's idle cost and input latency on the SDL backend, on the display named by DISPLAY.
//   hostbench idle [seconds] [program]  the CPU the program uses while it sits idle
//   hostbench latency [events]          from an input reaching SDL to WaitNextEvent returning it
#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "host/host.h"
#include "host/sdl/sdl.h"
#include "toolbox/events/Events.h"

namespace {

uint64_t NowNanos() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// utime + stime of a process, in clock ticks; false once it has gone.
bool CpuTicks(pid_t pid, uint64_t* ticks) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    // The command name may hold spaces; the fields after it are plain.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    uint64_t utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    *ticks = utime + stime;
    return true;
}

int Idle(int seconds, const char* program) {
    // The program's settings and single-copy lock in folders of the run's own.
    const std::filesystem::path folder = bench::UseOwnSettingsFolders("hostbench");
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return 1;
    // Start-up is not idle time.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    uint64_t before = 0, after = 0;
    const bool started = CpuTicks(pid, &before);
    const uint64_t t0 = NowNanos();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const bool ran = CpuTicks(pid, &after);
    const double wall = static_cast<double>(NowNanos() - t0) / 1e9;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(folder);
    if (!started || !ran) {
        std::fprintf(stderr, "hostbench: %s did not keep running\n", program);
        return 1;
    }
    const double cpu = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("idle %s: %.3f s of CPU over %.1f s = %.2f%% of a core (aim: under 1%%)\n", program, cpu, wall,
                100.0 * cpu / wall);
    return 0;
}

std::atomic<uint64_t> gPushedAt{0};

int Latency(int count) {
    if (!host::sdl::Open() || !host::Select("sdl")) {
        std::fprintf(stderr, "hostbench: no display\n");
        return 1;
    }
    if (!host::CurrentPresenter().openWindow("hostbench", host::ScreenArea{0, 0, 320, 240}, false)) return 1;
    // Presses and releases in turn, far enough apart for the program to fall back asleep between them.
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int i = 0; !done.load(); i++) {
            SDL_Event e = {};
            e.type = (i % 2) ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = (i % 2) ? SDL_RELEASED : SDL_PRESSED;
            e.button.x = 10;
            e.button.y = 10;
            gPushedAt.store(NowNanos());
            SDL_PushEvent(&e);
            std::this_thread::sleep_for(std::chrono::milliseconds(13 + i % 7));
        }
    });
    std::vector<double> samples;
    while (static_cast<int>(samples.size()) < count) {
        EventRecord event;
        if (!WaitNextEvent(everyEvent, &event, 30, nullptr)) continue;
        if (event.what != mouseDown && event.what != mouseUp) continue;
        samples.push_back(static_cast<double>(NowNanos() - gPushedAt.load()) / 1e6);
    }
    done.store(true);
    feeder.join();
    host::CurrentPresenter().closeWindow();
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))]; };
    std::printf("input latency over %zu events: median %.3f ms, p99 %.3f ms, max %.3f ms (aim: under 2 ms)\n",
                samples.size(), at(0.5), at(0.99), samples.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "idle") return Idle(argc > 2 ? std::max(1, std::atoi(argv[2])) : 10, argc > 3 ? argv[3] : "build/Brivane/brivane");
    if (mode == "latency") return Latency(argc > 2 ? std::max(1, std::atoi(argv[2])) : 400);
    std::fprintf(stderr, "usage: hostbench idle [seconds] [program] | latency [events]\n");
    return 2;
}
