// A private X server for a test or a benchmark, set as DISPLAY for the object's life. The server
// (Xvfb, and openbox when asked) is started by scripts/with-xvfb.sh, the one place that knows how
// to start them and when openbox is ready; or it is the XWayland of a headless Wayland
// compositor (KWin or Weston) started by scripts/with-wayland.sh. This class runs the script
// around a command that only reports the display and waits for the object to go. Start at
// VirtualDisplay.cpp.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_x11 {

// KWin and Weston with XWayland; sway (scripts/with-sway.sh) without it: no DISPLAY then.
enum class Compositor { KWin, Weston, Sway };

class VirtualDisplay {
public:
    // `disabledExtensions`: e.g. "MIT-SHM"; `size`: width x height x depth. Throws
    // std::runtime_error when the server does not start.
    explicit VirtualDisplay(bool windowManager = false,
                            const std::vector<std::string>& disabledExtensions = {},
                            const std::string& size = "1024x768x24");
    // The XWayland server of a headless Wayland compositor, which is also the window manager, as
    // DISPLAY (sway has none), and the compositor itself as WAYLAND_DISPLAY and XDG_RUNTIME_DIR,
    // for the object's life.
    explicit VirtualDisplay(Compositor compositor);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return m_name; }
    // The X server's, or the compositor's, process.
    pid_t serverPid() const { return m_server; }
    // Ends the server (or the compositor) at once, as a crash or a logout would.
    void killServer();

private:
    void start(std::vector<std::string> argv, bool wayland);
    void stop();

    pid_t m_script = -1;
    pid_t m_server = -1; // a child of the script, not of this process
    int m_hold = -1;     // the script's standard input: closing it ends the script
    std::string m_name;
};

} // namespace testing_x11
