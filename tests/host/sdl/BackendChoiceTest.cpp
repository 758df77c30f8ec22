// The choice of backend at start: the SDL one needs a display, and falling back to the headless one
// without being asked says so on stderr, with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "host/host.h"
#include "host/midi.h"

namespace {

// Sets the environment a case asks for and puts the old one back.
class Environment {
public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(BackendChoice, FallsBackToHeadlessSayingWhy) {
    struct Case {
        const char* what;
        const char* display;
        const char* headlessVariable;
        bool askHeadless;
        const char* said;  // nullptr: nothing on stderr
    };
    const Case cases[] = {
        {"no display named", nullptr, nullptr, false, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"a display that is not there", ":199", nullptr, false, "the display cannot be opened: "},
        {"a variable of 0 asks for nothing", nullptr, "0", false, "neither DISPLAY nor WAYLAND_DISPLAY"},
        {"asked by option", ":199", nullptr, true, nullptr},
        {"asked by the environment", ":199", "1", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment env;
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", nullptr);
        // X11 alone, so that a display that is not there fails the same way on every machine.
        env.set("SDL_VIDEODRIVER", "x11");
        env.set("BRIVANE_HEADLESS", c.headlessVariable);
        testing::internal::CaptureStderr();
        const std::string chosen = host::SelectAtStart(c.askHeadless);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(chosen, "headless");
        EXPECT_STREQ(host::CurrentName(), "headless");
        EXPECT_STREQ(host::CurrentMidi().name, "headless");
        if (!c.said) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_NE(said.find("running headless"), std::string::npos) << said;
        const size_t reason = said.find(c.said);
        ASSERT_NE(reason, std::string::npos) << said;
        // After the colon come SDL's own words, not an empty reason.
        const std::string lead = c.said;
        if (lead.back() == ' ') {
            EXPECT_GT(said.size(), reason + lead.size() + 1) << said;
        }
    }
}

TEST(BackendChoice, TheTablePrefersTheDisplay) {
    size_t count = 0;
    const host::BackendEntry* rows = host::Backends(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(rows[0].name, "sdl");
    EXPECT_STREQ(rows[1].name, "headless");
    EXPECT_FALSE(host::Select("no-such-backend"));
    ASSERT_TRUE(host::Select("headless"));
    const host::Services& s = host::Current();
    EXPECT_TRUE(s.clock && s.timer && s.presenter && s.input && s.midi && s.audioOut && s.clipboard && s.printer);
    EXPECT_TRUE(s.audioIn);
}

}  // namespace
