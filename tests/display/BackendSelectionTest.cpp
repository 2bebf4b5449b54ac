// The choice of a program's display: HLVRY_DISPLAY forces one; otherwise a compositor named by
// WAYLAND_DISPLAY is tried only for a program the Wayland back end provides all it needs for,
// and one that cannot be used is said in one line before X11 is tried.
#include "platform/display/Backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using display::Feature;
using display::Features;

// Sets an environment variable (nullptr: unsets it) for the object's life.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

struct Case {
    const char* what;
    const char* forced;  // HLVRY_DISPLAY
    const char* wayland; // WAYLAND_DISPLAY
    Features needs;
    bool opens;
    const char* why;     // in the reason when none opens
    const char* warning; // in what is said on standard error, "" for nothing
};

const Case cases[] = {
    {"headless forced", "headless", nullptr, Features::all(), true, "", ""},
    {"an unknown name", "wayland2", nullptr, {}, false, "x11, wayland or headless", ""},
    {"no compositor there: said, then X11",
     nullptr,
     "hlvry-no-such-compositor",
     {},
     false,
     "DISPLAY is not set",
     "Wayland display not used"},
    {"needs the back end lacks: X11 without a word",
     nullptr,
     "hlvry-no-such-compositor",
     {Feature::Stacking},
     false,
     "DISPLAY is not set",
     ""},
    {"Wayland forced, none there", "wayland", "hlvry-no-such-compositor", Features::all(), false,
     "DISPLAY is not set", "Wayland display not used"},
    {"X11 forced", "x11", "hlvry-no-such-compositor", {}, false, "DISPLAY is not set", ""},
};

TEST(BackendSelection, ChoosesAsAskedAndFallsBackWithOneLine) {
    ScopedVariable noX("DISPLAY", nullptr);
    ScopedVariable runtime("XDG_RUNTIME_DIR", testing::TempDir().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedVariable forced("HLVRY_DISPLAY", c.forced);
        ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        std::string whyNot;
        testing::internal::CaptureStderr();
        const auto backend = display::openDefaultBackend(c.needs, whyNot);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(backend != nullptr, c.opens);
        if (!c.opens) {
            EXPECT_NE(whyNot.find(c.why), std::string::npos) << whyNot;
        }
        if (*c.warning) {
            EXPECT_NE(said.find(c.warning), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// Without a runtime directory, where the socket would be, the one line is still the only one.
TEST(BackendSelection, NoRuntimeDirectoryIsOneLineToo) {
    ScopedVariable noX("DISPLAY", nullptr);
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-0");
    std::string whyNot;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(display::openDefaultBackend({}, whyNot));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("XDG_RUNTIME_DIR"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
