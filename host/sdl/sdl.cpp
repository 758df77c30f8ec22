#include "host/sdl/sdl.h"
#include "host/print/Printers.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "host/macroman.h"
#include "host/sdl/audio.h"
#include "host/sdl/handles.h"
#include "host/sdl/window.h"
#include "host/timer.h"

namespace host::sdl {
namespace {

bool gOpen = false;
bool gQuitRegistered = false;
std::thread::id gMainThread;

TimerThread& RealTimer() {
    static TimerThread timer;
    return timer;
}

bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && value[0]) return true;
    }
    return false;
}

void ShowMessage(const char* title, const char* text) {
    title = title ? title : "";
    text = text ? text : "";
    // The program's texts are in the Macintosh character set; the box and the terminal show UTF-8.
    const std::string utf8Title = MacRomanToUtf8(title);
    const std::string utf8Text = MacRomanToUtf8(text);
    // Also on stderr, where a box cannot be shown or is missed.
    std::fprintf(stderr, "[%s] %s\n", utf8Title.c_str(), utf8Text.c_str());
    SDL_Window* parent = std::this_thread::get_id() == gMainThread ? detail::MainWindow() : nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Title.c_str(), utf8Text.c_str(), parent);
}

// The beep: a short tone on an audio device opened at the first beep; silent where there is none.
std::mutex gBeepMutex;
AudioDeviceHandle gBeepDevice;
bool gBeepTried = false;
constexpr int kBeepRate = 22050;

void DoBeep(int kind) {
    std::lock_guard<std::mutex> lock(gBeepMutex);
    if (!gBeepTried) {
        gBeepTried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want = {};
            want.freq = kBeepRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            gBeepDevice.reset(SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0));
            if (gBeepDevice) SDL_PauseAudioDevice(gBeepDevice.get(), 0);
        }
    }
    if (!gBeepDevice) return;
    // Beeps in a burst do not pile up.
    if (SDL_GetQueuedAudioSize(gBeepDevice.get()) > kBeepRate * sizeof(int16_t) / 4) return;
    const double frequency = kind == 1 ? 440.0 : 880.0;
    const int count = kBeepRate * (kind == 1 ? 200 : 100) / 1000;
    std::vector<int16_t> samples(static_cast<size_t>(count));
    const int fade = kBeepRate / 200;
    for (int i = 0; i < count; i++) {
        double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - i) / fade});
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(8000.0 * envelope * std::sin(2.0 * std::numbers::pi * frequency * i / kBeepRate));
    }
    SDL_QueueAudio(gBeepDevice.get(), samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

ScreenArea Desktop() {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return ScreenArea{0, 0, 1024, 768};
    return ScreenArea{r.x, r.y, r.x + r.w, r.y + r.h};
}

uint32_t StartTimer(uint32_t minPeriodMillis, TimerTick tick) {
    if (!tick) return 0;
    const uint32_t period = std::max<uint32_t>(minPeriodMillis, 1);
    return RealTimer().Start(period, tick) ? period : 0;
}

bool StopTimer() {
    RealTimer().Stop();
    return true;
}

constexpr Clock kClock = {
    .monotonicMillis = SteadyMillis,
    .wallSeconds = SystemSeconds,
    .sleepMillis = SleepSteadyMillis,
};

constexpr Timer kTimer = {
    .start = StartTimer,
    .stop = StopTimer,
};

constexpr Presenter kPresenter = {
    .messageBox = ShowMessage,
    .beep = DoBeep,
    .desktopArea = Desktop,
    .openWindow = detail::OpenWindow,
    .closeWindow = detail::CloseWindow,
    .clientSize = detail::ClientSize,
    .windowPlacement = detail::GetPlacement,
    .raiseWindow = detail::RaiseWindow,
    .setScreenColours = detail::SetScreenColours,
    .blitScreen = detail::BlitScreen,
    .setCursor = detail::SetCursor,
    .setScrollBars = detail::SetScrollBars,
};

constexpr InputSource kInput = {
    .pump = detail::PumpEvents,
};

// Every handle goes before the subsystems that made it.
void ReleaseHandles() {
    detail::ReleaseHandles();
    std::lock_guard<std::mutex> lock(gBeepMutex);
    gBeepDevice.reset();
    gBeepTried = false;
}

// The one SDL_Quit, after the exit routines, which run from exit handlers registered later.
void QuitAtEnd() {
    if (gOpen) ReleaseHandles();
    gOpen = false;
    SDL_Quit();
}

}  // namespace

bool Open(std::string* reason) {
    if (gOpen) return true;
    if (!DisplayNamed()) {
        if (reason) *reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // The program catches the end signals itself and asks before it ends.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the window is a question to the program, never an end by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The click that brings the window to the front is a click in it too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = std::string("the display cannot be opened: ") + SDL_GetError();
        return false;
    }
    if (!gQuitRegistered) std::atexit(QuitAtEnd);
    gQuitRegistered = true;
    gMainThread = std::this_thread::get_id();
    gOpen = true;
    return true;
}

namespace {

bool GetClipboard(std::string* utf8) {
    if (!SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    *utf8 = text;
    SDL_free(text);
    return true;
}

bool SetClipboard(const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; }

constexpr Clipboard kClipboard = {
    .getText = GetClipboard,
    .setText = SetClipboard,
};

}  // namespace

void Fill(Services* services) {
    services->clock = &kClock;
    services->timer = &kTimer;
    services->presenter = &kPresenter;
    services->input = &kInput;
    services->audioOut = &Audio();
    services->clipboard = &kClipboard;
    services->printer = &print::CupsPrinterService();
}

void Close() {
    if (!gOpen) return;
    ReleaseHandles();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
    gOpen = false;
}

}  // namespace host::sdl
