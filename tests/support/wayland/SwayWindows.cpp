// swaymsg's tree read without a JSON library: sway writes a node's type and focus before its
// name, and a view's app id after it, all before the next node's: the fields that belong to a
// title are the nearest ones around it.
#include "tests/support/wayland/SwayWindows.h"

#include <cstdio>
#include <memory>

namespace testing_wayland {

namespace {

std::string tree(const std::string& socket) {
    const std::string command =
        "swaymsg -r -t get_tree" + (socket.empty() ? "" : " -s '" + socket + "'");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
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

// The box `"key": {"x": .., "y": .., "width": .., "height": ..` written last before `at`.
bool boxBefore(const std::string& json, const std::string& key, std::size_t at, int box[4]) {
    const std::size_t start = json.rfind("\"" + key + "\": {", at);
    return start != std::string::npos &&
           std::sscanf(json.c_str() + start + key.size() + 4,
                       " { \"x\": %d , \"y\": %d , \"width\": %d , \"height\": %d", &box[0],
                       &box[1], &box[2], &box[3]) == 4;
}

} // namespace

std::optional<SwayWindow> swayWindow(const std::string& title, const std::string& socket) {
    const std::string json = tree(socket);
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
    // The container's place on the screen, and the view's within it.
    int rect[4];
    int view[4];
    if (boxBefore(json, "rect", name, rect) && boxBefore(json, "window_rect", name, view)) {
        window.left = rect[0] + view[0];
        window.top = rect[1] + view[1];
        window.width = view[2];
        window.height = view[3];
    }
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
