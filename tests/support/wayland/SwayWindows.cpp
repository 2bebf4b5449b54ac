// swaymsg's tree read without a JSON library: sway writes a node's type and focus before its
// name, and a view's app id after it, all before the next node's: the fields that belong to a
// title are the nearest ones around it.
#include "tests/support/wayland/SwayWindows.h"

#include <cstdio>
#include <memory>

namespace testing_wayland {

namespace {

std::string tree() {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("swaymsg -r -t get_tree", "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

// The JSON string `text` as it is written (quotes and backslashes escaped).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::optional<SwayWindow> swayWindow(const std::string& title) {
    const std::string json = tree();
    const std::size_t name = json.find("\"name\": " + quoted(title) + ",");
    if (name == std::string::npos)
        return std::nullopt;
    SwayWindow window;
    const std::size_t focused = json.rfind("\"focused\": ", name);
    window.focused =
        focused != std::string::npos && json.compare(focused, 15, "\"focused\": true") == 0;
    const std::size_t type = json.rfind("\"type\": ", name);
    window.floating =
        type != std::string::npos && json.compare(type, 22, "\"type\": \"floating_con\"") == 0;
    // A view's app id follows its name, before the next node's name.
    const std::size_t next = json.find("\"name\": ", name + 1);
    const std::size_t app = json.find("\"app_id\": \"", name);
    if (app != std::string::npos && app < next) {
        const std::size_t start = app + 11;
        window.appId = json.substr(start, json.find('"', start) - start);
    }
    return window;
}

} // namespace testing_wayland
