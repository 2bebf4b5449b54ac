// NestedSway: sway started as a ChildProgram with a configuration of its own (the outer one's
// look: no borders, gaps or XWayland), which tells its display and socket through a file once it
// listens. Its windows float in the outer sway, so that each keeps its output's size rather than
// sharing the outer output's tiles; swaymsg places and reads its outputs.
#include "tests/support/wayland/NestedSway.h"

#include "tests/support/wayland/SwayWindows.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Processes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace testing_wayland {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace

NestedSway::NestedSway(int width, int height)
    : m_outerDisplay(environment("WAYLAND_DISPLAY")), m_outerSocket(environment("SWAYSOCK")) {
    if (m_outerDisplay.empty() || m_outerSocket.empty())
        throw std::runtime_error("no sway to nest in (run beside scripts/with-sway.sh)");
    std::string pattern = (fs::temp_directory_path() / "nested-sway-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_directory = pattern;
    const fs::path ready = m_directory / "ready";
    {
        std::ofstream config(m_directory / "config");
        config << "default_border none\ndefault_floating_border none\ngaps inner 0\n"
                  "gaps outer 0\nfocus_follows_mouse no\nxwayland disable\n"
                  "exec sh -c 'printf \"%s %s\\n\" \"$WAYLAND_DISPLAY\" \"$SWAYSOCK\" >"
               << ready.string() << ".new && mv " << ready.string() << ".new " << ready.string()
               << "'\n";
    }
    run("swaymsg -q 'for_window [app_id=\"wlroots\"] floating enable'");
    m_sway.emplace(std::vector<std::string>{"sway", "--config", (m_directory / "config").string()},
                   std::vector<std::string>{"WLR_BACKENDS=wayland", "WLR_RENDERER=pixman",
                                            "WLR_WL_OUTPUTS=1", "WLR_LIBINPUT_NO_DEVICES=1"},
                   testing_x11::ChildProgram::Errors::Kept);
    if (!testing_x11::eventually([&] { return fs::exists(ready) || m_sway->exitStatus(0) != -1; },
                                 std::chrono::seconds(10)) ||
        !fs::exists(ready))
        throw std::runtime_error("the nested sway did not start:\n" + m_sway->errors());
    std::string display, socket;
    std::ifstream(ready) >> display >> socket;
    ::setenv("WAYLAND_DISPLAY", display.c_str(), 1);
    ::setenv("SWAYSOCK", socket.c_str(), 1);
    place("WL-1", {0, 0, width, height});
}

NestedSway::~NestedSway() {
    m_sway.reset();
    ::setenv("WAYLAND_DISPLAY", m_outerDisplay.c_str(), 1);
    ::setenv("SWAYSOCK", m_outerSocket.c_str(), 1);
    std::error_code ignore;
    fs::remove_all(m_directory, ignore);
}

std::string NestedSway::plug(const OutputBox& box) {
    run("swaymsg -q create_output");
    const std::string name = "WL-" + std::to_string(++m_made);
    place(name, box);
    return name;
}

void NestedSway::unplug(const std::string& name) {
    // The window's title names the output.
    run("swaymsg -q -s '" + m_outerSocket + "' '[title=\"^wlroots - " + name + "$\"] kill'");
    if (!testing_x11::eventually([&] { return !output(name); }))
        throw std::runtime_error(name + " was not unplugged");
}

void NestedSway::place(const std::string& name, const OutputBox& box) {
    // The outer sway's first configure of a new output's window may come after the mode was set,
    // and its size, the window's first, is then the output's again: the mode is asked for until
    // it holds, the outer sway's window of that size too, which its configures then keep.
    const std::string command = "swaymsg -q output " + name + " pos " + std::to_string(box.left) +
                                " " + std::to_string(box.top) + " mode " +
                                std::to_string(box.width) + "x" + std::to_string(box.height);
    for (int attempt = 0; attempt < 5; ++attempt) {
        run(command);
        const auto placed = [&] {
            const auto window = swayWindow("wlroots - " + name, m_outerSocket);
            return output(name) == box && window && window->width == box.width &&
                   window->height == box.height;
        };
        if (testing_x11::eventually(placed, std::chrono::seconds(1)))
            return;
    }
    throw std::runtime_error(name + " did not take its place");
}

std::optional<OutputBox> NestedSway::output(const std::string& name) {
    // sway writes an output's rect before its name.
    const std::string json = testing_x11::run("swaymsg -r -t get_outputs");
    const std::size_t at = json.find("\"name\": \"" + name + "\"");
    const std::size_t rect = at == std::string::npos ? at : json.rfind("\"rect\": {", at);
    OutputBox box;
    if (rect == std::string::npos ||
        std::sscanf(json.c_str() + rect + 8,
                    " { \"x\": %d , \"y\": %d , \"width\": %d , \"height\": %d", &box.left,
                    &box.top, &box.width, &box.height) != 4)
        return std::nullopt;
    return box;
}

} // namespace testing_wayland
