#include "host/headless/headless.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace host::headless {
namespace {

std::atomic<bool> gVirtual{false};
std::atomic<uint64_t> gVirtualMillis{0};
std::atomic<int64_t> gFixedWall{-1};
std::atomic<bool> gQuiet{false};
std::atomic<int> gBeeps{0};
std::atomic<void (*)()> gBoxLoopHook{nullptr};
std::mutex gRecordMutex;
std::vector<MessageRecord> gMessages;

const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();

uint64_t MonotonicMillis() {
    if (gVirtual.load()) return gVirtualMillis.load();
    auto elapsed = std::chrono::steady_clock::now() - gStart;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int64_t WallSeconds() {
    int64_t fixed = gFixedWall.load();
    if (fixed >= 0) return fixed;
    return static_cast<int64_t>(std::time(nullptr));
}

void ShowMessage(const char* title, const char* text) {
    MessageRecord rec{title ? title : "", text ? text : ""};
    if (!gQuiet.load()) std::fprintf(stderr, "[%s] %s\n", rec.title.c_str(), rec.text.c_str());
    {
        std::lock_guard<std::mutex> lock(gRecordMutex);
        gMessages.push_back(std::move(rec));
    }
    if (void (*hook)() = gBoxLoopHook.load()) hook();
}

void DoBeep(int) { gBeeps.fetch_add(1); }

ScreenArea Desktop() { return ScreenArea{0, 0, 1024, 768}; }

const Backend kBackend = {"headless", MonotonicMillis, WallSeconds, ShowMessage, DoBeep, Desktop};

}  // namespace

const Backend& Get() { return kBackend; }

void UseVirtualClock(uint64_t startMillis) {
    gVirtualMillis.store(startMillis);
    gVirtual.store(true);
}

void UseRealClock() { gVirtual.store(false); }

void AdvanceMillis(uint64_t millis) { gVirtualMillis.fetch_add(millis); }

void SetWallSeconds(int64_t seconds) { gFixedWall.store(seconds); }

std::vector<MessageRecord> Messages() {
    std::lock_guard<std::mutex> lock(gRecordMutex);
    return gMessages;
}

int BeepCount() { return gBeeps.load(); }

void ClearRecords() {
    std::lock_guard<std::mutex> lock(gRecordMutex);
    gMessages.clear();
    gBeeps.store(0);
}

void SetQuiet(bool quiet) { gQuiet.store(quiet); }

void SetMessageBoxLoopHook(void (*hook)()) { gBoxLoopHook.store(hook); }

}  // namespace host::headless
