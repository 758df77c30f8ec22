// The SDL backend on a virtual display (Xvfb): the window shows the screen's pixels through the
// palette, and a click, a key and a scroll-bar press made by the X server arrive through the pump.
// Skipped where Xvfb is not installed; the input part where xdotool is not.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl.h"

// The session bus library that SDL's video system starts keeps buffers that only its own shutdown
// frees, which SDL never calls; their stacks cannot be unwound to be told apart. Memory errors are
// still caught here, leaks not.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

// Walks PATH one directory at a time and asks whether an executable of that name is there. The
// loop's <= lets the last directory be tried: "/usr/bin:/bin" gives start 0, then 9, then 14,
// which is past its size of 13 and ends it.
bool Installed(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// An X server of its own on the first free display number.
class VirtualDisplay {
public:
    // Tries numbers 90 to 139, passing over those with a lock file. On success DISPLAY names the
    // new server for the whole process, so this has to come before the SDL backend is selected.
    bool start() {
        for (int n = 90; n < 140; n++) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string display = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                std::freopen("/dev/null", "w", stderr);
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                // Reached only when exec failed. _exit leaves the child without running the exit
                // handlers or flushing the stdio buffers it copied from the test process.
                _exit(127);
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            // The socket is the sign that the server is up, waited for up to 3 seconds (300 times
            // 10 ms). If it never appears, the child is stopped and reaped before the next number
            // is tried.
            for (int i = 0; i < 300 && !std::filesystem::exists(socket); i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!std::filesystem::exists(socket)) {
                stop();
                continue;
            }
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            return true;
        }
        return false;
    }
    // May be called twice. The guard matters because kill takes 0 and -1 as groups of processes,
    // not as one child; waitpid then keeps the server from staying behind as a zombie.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    ~VirtualDisplay() { stop(); }

private:
    pid_t pid_ = -1;
};

// The root window as 0xRRGGBB values, through xwd's dump (a ZPixmap of 24 or 32 bits a pixel).
bool Screenshot(int32_t width, int32_t height, std::vector<uint32_t>* pixels) {
    const std::string file = std::filesystem::temp_directory_path() / ("orvo-shot-" + std::to_string(getpid()));
    const int status = std::system(("xwd -root -silent -out " + file).c_str());
    if (status != 0) {
        ADD_FAILURE() << "xwd: " << status;
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // The header is a row of 32-bit big-endian numbers. Reading past the end gives 0, so an empty
    // or cut dump shows 0 bits a pixel and is refused below.
    auto field = [&](size_t i) {
        return b.size() < 4 * i + 4 ? 0u
                                    : (uint32_t{b[4 * i]} << 24 | uint32_t{b[4 * i + 1]} << 16 |
                                       uint32_t{b[4 * i + 2]} << 8 | uint32_t{b[4 * i + 3]});
    };
    const uint32_t headerSize = field(0), bitsPerPixel = field(11), bytesPerLine = field(12), byteOrder = field(7);
    const uint32_t ncolors = field(19), imageWidth = field(4), imageHeight = field(5);
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || imageWidth < static_cast<uint32_t>(width) || imageHeight < static_cast<uint32_t>(height)) {
        ADD_FAILURE() << "xwd dump: " << bitsPerPixel << " bits, " << imageWidth << "x" << imageHeight;
        return false;
    }
    // The pixels follow the header and the colour map, which takes 12 bytes an entry.
    const size_t data = headerSize + static_cast<size_t>(ncolors) * 12;
    if (b.size() < data + static_cast<size_t>(bytesPerLine) * height) return false;
    pixels->assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            const size_t bytes = bitsPerPixel / 8;
            const uint8_t* p = &b[data + static_cast<size_t>(y) * bytesPerLine + bytes * static_cast<size_t>(x)];
            uint32_t v = 0;
            // Byte order 0 means the lowest byte comes first: 33 22 11 00 becomes 0x112233. The
            // mask afterwards drops the fourth byte of a 32-bit pixel.
            for (size_t k = 0; k < bytes; k++) v |= uint32_t{p[k]} << (8 * (byteOrder == 0 ? k : bytes - 1 - k));
            (*pixels)[static_cast<size_t>(y) * width + x] = v & 0xFFFFFF;
        }
    return true;
}

// The sink's lambdas capture nothing, so they reach the running test's list through the static
// pointer. It has to be set before events are pumped, as Note doesn't check it.
struct Received {
    std::vector<std::string> events;
    static Received* current;
};
Received* Received::current = nullptr;

void Note(const std::string& text) { Received::current->events.push_back(text); }

// Turns each event of interest into a line of text that a test can compare exactly. Moves,
// activation and exposure are dropped.
const host::InputSink kSink = {
    .mouseMoved = [](int32_t, int32_t, uint8_t) {},
    .mouseButton = [](int32_t h, int32_t v, uint8_t button, bool down) {
        Note("button " + std::to_string(button) + (down ? " down " : " up ") + std::to_string(h) + "," +
             std::to_string(v));
    },
    .key = [](uint16_t usage, bool down, uint32_t baseChar) {
        Note("key " + std::to_string(usage) + (down ? " down " : " up ") + std::to_string(baseChar));
    },
    .character = [](uint32_t c) { Note("char " + std::to_string(c)); },
    .activation = [](bool) {},
    .resized = [](int32_t w, int32_t h) { Note("resized " + std::to_string(w) + "x" + std::to_string(h)); },
    .closeRequested = [] { Note("close"); },
    .scrolled = [](int bar, int action, int32_t) {
        Note("scroll " + std::to_string(bar) + " " + std::to_string(action));
    },
    .exposed = [] {},
};

// Pumps at least once, then searches everything received so far. Events are never removed, so one
// that arrived during an earlier wait is still found. r must be the list Received::current points
// to.
bool PumpUntil(Received& r, const std::string& wanted) {
    for (int i = 0; i < 200; i++) {
        host::PumpEvents(kSink, 10);
        for (const std::string& e : r.events)
            if (e == wanted) return true;
    }
    return false;
}

TEST(SdlBackend, ShowsTheScreenAndDeliversInputUnderXvfb) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay display;
    ASSERT_TRUE(display.start());
    ASSERT_TRUE(host::Select("sdl"));
    const host::Presenter& b = host::CurrentPresenter();
    ASSERT_STREQ(host::CurrentName(), "sdl");
    Received received;
    Received::current = &received;

    constexpr int32_t kWidth = 320, kHeight = 240;
    ASSERT_TRUE(b.openWindow("Smoke", host::ScreenArea{0, 0, kWidth, kHeight}, false));
    int32_t w = 0, h = 0;
    b.clientSize(&w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);

    uint32_t colours[256];
    // Red alone makes the 256 colours distinct, so a wrong index always shows. Index 10 gives
    // 0x0AF546.
    for (uint32_t i = 0; i < 256; i++) colours[i] = i << 16 | (255 - i) << 8 | ((i * 7) & 0xFF);
    std::vector<uint8_t> screen(static_cast<size_t>(kWidth) * kHeight);
    // Squares of 10 pixels, with a highest index of 31 + 23 * 7 = 192, which fits a byte. At
    // 100,100 the index is 80 while the top left corner has 0, so the second blit below makes a
    // visible difference.
    for (int32_t y = 0; y < kHeight; y++)
        for (int32_t x = 0; x < kWidth; x++) screen[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(x / 10 + y / 10 * 7);
    b.setScreenColours(colours);
    b.blitScreen(host::ScreenPixels{screen.data(), kWidth, kHeight, kWidth}, 0, 0, kWidth, kHeight, 0, 0);
    // Only the rect given changes: this one comes from the screen's top left corner.
    b.blitScreen(host::ScreenPixels{screen.data(), kWidth, kHeight, kWidth}, 100, 100, 20, 20, 0, 0);
    // Gives the window time to be drawn before the dump is taken.
    for (int i = 0; i < 20; i++) host::PumpEvents(kSink, 10);

    std::vector<uint32_t> shot;
    // The dump is of the root window, so its pixels match the window's one for one only because
    // the window was opened at 0,0. The xdotool positions below rest on the same thing.
    ASSERT_TRUE(Installed("xwd") && Screenshot(kWidth, kHeight, &shot)) << "no screenshot (xwd, from x11-apps)";
    int wrong = 0;
    for (int32_t y = 0; y < kHeight; y++)
        for (int32_t x = 0; x < kWidth; x++) {
            const bool copied = x >= 100 && x < 120 && y >= 100 && y < 120;
            const uint8_t index = copied ? screen[static_cast<size_t>(y - 100) * kWidth + (x - 100)]
                                         : screen[static_cast<size_t>(y) * kWidth + x];
            if (shot[static_cast<size_t>(y) * kWidth + x] != colours[index]) wrong++;
        }
    EXPECT_EQ(wrong, 0) << "pixels differing from the screen through its palette";

    host::CursorShape cursor = {};
    cursor.system = host::kCursorImage;
    // A slanting band whose mask equals its data: row 0 is 0xFF00 and row 15 is 0x01FE. Nothing is
    // expected of the cursors' looks; the calls only have to get through.
    for (int i = 0; i < 16; i++) cursor.data[i] = cursor.mask[i] = static_cast<uint16_t>(0xFF00 >> (i / 2));
    b.setCursor(cursor);
    cursor.system = host::kCursorIBeam;
    b.setCursor(cursor);

    if (Installed("xdotool")) {
        ASSERT_EQ(std::system("xdotool mousemove 50 60 click 1"), 0);
        // Waiting for the release first is enough for both, since the press before it stays in the
        // list.
        EXPECT_TRUE(PumpUntil(received, "button 1 up 50,60"));
        EXPECT_TRUE(PumpUntil(received, "button 1 down 50,60"));
        ASSERT_EQ(std::system("xdotool key a"), 0);
        // 4 is the USB HID usage of the A key and 97 the character code of "a".
        EXPECT_TRUE(PumpUntil(received, "key 4 down 97"));
        EXPECT_TRUE(PumpUntil(received, "char 97"));
        // A click on the horizontal bar's right arrow scrolls by a line.
        b.setScrollBars(host::ScrollBarState{100, 0}, host::ScrollBarState{0, 0});
        // The bars must be set before this click. With no vertical bar the horizontal one runs the
        // full width, so 316,236 falls on its right arrow.
        ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(kWidth - 4) + " " + std::to_string(kHeight - 4) +
                               " click 1").c_str()),
                  0);
        EXPECT_TRUE(PumpUntil(received, "scroll 0 1"));
    }

    b.closeWindow();
    b.clientSize(&w, &h);
    EXPECT_EQ(w, 0);
    // The headless backend takes over before SDL is shut down, so the current backend is never a
    // closed one. The X server outlasts both, as display is destroyed at the end of the scope.
    host::Select("headless");
    host::sdl::Close();
    Received::current = nullptr;
}

}  // namespace
