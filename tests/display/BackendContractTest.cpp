// Every display back end keeps the same contract: one table of cases (create, move, shape,
// topmost, present, input, clipboard, drop, the caller's descriptors in a wait) runs against each
// of them, and each case looks at the result the way that display shows it to a user or another
// program: the headless screen through its own inspection calls; the X11 back end under a
// private Xvfb (with openbox for the cases that need a window manager) from a second connection
// (Inspector), with input from xdotool, selections read and offered by xclip and drops from a
// raw XDND source; the Wayland back end beside a private sway through screenshots (grim) and a
// virtual pointer, selections read and offered by wl-paste and wl-copy and drops dragged from a
// GTK 3 window. A new back end joins with a ContractDisplay of its own and one row in
// `displays`, which says what it provides: a case that needs more is skipped for it.
#include "platform/display/KeyCodes.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "tests/support/BackendEvents.h"
#include "tests/support/x11/Eventually.h"

#ifdef HLVRY_HAVE_X11
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/RawDragSource.h"
#include "tests/support/x11/VirtualDisplay.h"
#endif

#ifdef HLVRY_HAVE_WAYLAND
#include "platform/display/wayland/OpenWaylandBackend.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/VirtualPointer.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"
#endif

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

using namespace display;
using Clock = std::chrono::steady_clock;
using testing_x11::eventually;

enum class Selection { Clipboard, Primary };

// A path as a file URI's path, escaped as drag sources escape it.
std::string percentEncoded(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

// A display with one back end on it, as the cases drive and observe it.
class ContractDisplay {
public:
    virtual ~ContractDisplay() = default;
    virtual Backend& backend() = 0;
    // What the back end provides beyond what every one does.
    virtual Features features() const { return Features::all(); }
    // Whether grabInput holds for any surface; Wayland grabs only for a menu's popup
    // (xdg_popup.grab), which a surface of no role cannot be.
    virtual bool grabsAnySurface() const { return true; }

    // What the screen shows. Surfaces are in screen coordinates, shapes in surface ones.
    virtual bool shown(SurfaceId id) = 0;
    virtual std::optional<Box> placement(SurfaceId id) = 0;
    virtual std::vector<Box> shape(SurfaceId id) = 0; // the whole rectangle when unshaped
    virtual bool stackedAbove(SurfaceId upper, SurfaceId lower) = 0;
    virtual std::uint32_t pixelAt(int x, int y) = 0;

    // What the user does: the pointer, a key typing a lower-case letter, bringing a surface to
    // the top (through the window manager where there is one), dropping files from another
    // program on a surface at (x, y).
    virtual void click(int button, int x, int y) = 0;
    virtual void typeLetter(char letter) = 0;
    virtual void raise(SurfaceId id) = 0;
    virtual void dropFiles(SurfaceId onto, int x, int y, const std::vector<std::string>& paths) = 0;
    // What another program sees of a selection, and offers in it (for one read at least, which
    // may come before the offer has arrived: a reader asks until it gets it).
    virtual std::optional<std::string> othersRead(Selection which) = 0;
    virtual void othersOffer(Selection which, const std::string& text) = 0;

    // The back end's events in order; what a wait returned beyond the awaited one stays.
    std::optional<Event> waitFor(const std::function<bool(const Event&)>& match, int ms = 3000) {
        return events().waitFor(match, ms);
    }
    // Everything that arrives within `ms`.
    std::vector<Event> pump(int ms) { return events().pump(ms); }

protected:
    // Runs the back end for a while, keeping what it reports.
    void collect(Clock::time_point deadline) { events().collect(deadline); }
#if defined(HLVRY_HAVE_X11) || defined(HLVRY_HAVE_WAYLAND)
    // Runs a command line of another program while the back end goes on answering it.
    std::string whileBackendRuns(const std::string& command) {
        std::atomic<bool> done = false;
        std::string output;
        std::thread other([&] {
            output = testing_x11::run(command);
            done = true;
        });
        while (!done)
            collect(Clock::now() + std::chrono::milliseconds(20));
        other.join();
        collect(Clock::now() + std::chrono::milliseconds(50));
        return output;
    }
#endif

private:
    // Made on first use: the back end is the subclass's, there once the base is.
    testing_support::BackendEvents& events() {
        if (!m_events)
            m_events.emplace(backend());
        return *m_events;
    }
    std::optional<testing_support::BackendEvents> m_events;
};

class HeadlessDisplay final : public ContractDisplay {
public:
    Backend& backend() override { return m_screen; }
    bool shown(SurfaceId id) override {
        const auto* s = m_screen.surface(id);
        return s && s->shown;
    }
    std::optional<Box> placement(SurfaceId id) override {
        const auto* s = m_screen.surface(id);
        return s ? std::optional(s->frame) : std::nullopt;
    }
    std::vector<Box> shape(SurfaceId id) override {
        const auto* s = m_screen.surface(id);
        if (!s)
            return {};
        return s->shaped ? s->shape : std::vector{Box{0, 0, s->frame.width(), s->frame.height()}};
    }
    bool stackedAbove(SurfaceId upper, SurfaceId lower) override {
        const std::vector<SurfaceId> order = m_screen.stacking();
        const auto u = std::find(order.begin(), order.end(), upper);
        const auto l = std::find(order.begin(), order.end(), lower);
        return u != order.end() && l != order.end() && u > l;
    }
    std::uint32_t pixelAt(int x, int y) override { return m_screen.pixelAt(x, y); }
    void click(int button, int x, int y) override {
        m_screen.movePointer(x, y);
        m_screen.click(button, x, y);
    }
    void typeLetter(char letter) override { m_screen.typeText(std::string(1, letter)); }
    void raise(SurfaceId id) override {
        if (const auto* s = m_screen.surface(id))
            m_screen.configure(id, s->frame, s->shown, true);
    }
    void dropFiles(SurfaceId, int x, int y, const std::vector<std::string>& paths) override {
        m_screen.dropFiles(x, y, paths);
    }
    // The headless display has no other programs: a test plays their part on the same calls.
    std::optional<std::string> othersRead(Selection which) override {
        return which == Selection::Clipboard ? m_screen.clipboardText() : m_screen.primaryText();
    }
    void othersOffer(Selection which, const std::string& text) override {
        if (which == Selection::Clipboard)
            m_screen.setClipboardText(text);
        else
            m_screen.setPrimaryText(text);
    }

private:
    HeadlessBackend m_screen;
};

#ifdef HLVRY_HAVE_X11

class X11Display final : public ContractDisplay {
public:
    explicit X11Display(bool windowManager)
        : m_server(windowManager), m_windowManager(windowManager) {
        std::string whyNot;
        m_backend = openX11Backend(nullptr, whyNot);
        if (!m_backend)
            throw std::runtime_error(whyNot);
    }
    Backend& backend() override { return *m_backend; }

    bool shown(SurfaceId id) override {
        const std::uint32_t w = window(id);
        return w && m_inspector.viewable(w);
    }
    std::optional<Box> placement(SurfaceId id) override {
        const std::uint32_t w = window(id);
        return w ? m_inspector.placement(w) : std::nullopt;
    }
    std::vector<Box> shape(SurfaceId id) override {
        return m_inspector.shapeRectangles(window(id), testing_x11::Inspector::ShapeKind::Bounding);
    }
    bool stackedAbove(SurfaceId upper, SurfaceId lower) override {
        const std::vector<std::uint32_t> order = m_inspector.stacking();
        const auto u = std::find(order.begin(), order.end(), m_inspector.topLevelOf(window(upper)));
        const auto l = std::find(order.begin(), order.end(), m_inspector.topLevelOf(window(lower)));
        return u != order.end() && l != order.end() && u > l;
    }
    std::uint32_t pixelAt(int x, int y) override {
        const std::vector<std::uint32_t> one = m_inspector.pixels(Box{x, y, x + 1, y + 1});
        return one.empty() ? 0 : one[0];
    }
    void click(int button, int x, int y) override {
        whileBackendRuns("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                         " click " + std::to_string(button));
    }
    void typeLetter(char letter) override {
        whileBackendRuns(std::string("xdotool key ") + letter);
    }
    void raise(SurfaceId id) override {
        // Where a manager keeps the layers, it is the one asked; without one, our own raise is
        // the only thing that keeps them.
        if (m_windowManager) {
            whileBackendRuns("xdotool windowraise " + std::to_string(window(id)));
        } else if (auto frame = placement(id)) {
            m_backend->configure(id, *frame, true, true);
            x11::sync(*m_backend);
        }
    }
    void dropFiles(SurfaceId onto, int x, int y, const std::vector<std::string>& paths) override {
        std::string list;
        for (const std::string& path : paths)
            list += "file://" + percentEncoded(path) + "\r\n";
        testing_x11::RawDragSource source(window(onto), x, y, {{"text/uri-list"}, list});
        const auto limit = Clock::now() + std::chrono::seconds(15);
        while (!source.finished() && Clock::now() < limit)
            collect(Clock::now() + std::chrono::milliseconds(20));
    }
    std::optional<std::string> othersRead(Selection which) override {
        const std::string text = whileBackendRuns("timeout 5 xclip -o -selection " + name(which) +
                                                  " -t UTF8_STRING 2>/dev/null");
        return text.empty() ? std::nullopt : std::optional(text);
    }
    void othersOffer(Selection which, const std::string& text) override {
        const std::string file = testing::TempDir() + "contract-selection.txt";
        if (FILE* out = std::fopen(file.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
        // It serves one read, then ends.
        testing_x11::run("xclip -i -selection " + name(which) + " -loops 1 " + file +
                         " >/dev/null 2>&1 &");
    }

private:
    static std::string name(Selection which) {
        return which == Selection::Clipboard ? "clipboard" : "primary";
    }
    // The X window of a surface, remembered after the surface is gone.
    std::uint32_t window(SurfaceId id) {
        if (const std::uint32_t w = x11::nativeWindow(*m_backend, id))
            m_windows[id] = w;
        auto it = m_windows.find(id);
        return it == m_windows.end() ? 0 : it->second;
    }

    testing_x11::VirtualDisplay m_server;
    testing_x11::Inspector m_inspector;
    bool m_windowManager;
    std::unique_ptr<Backend> m_backend;
    std::map<SurfaceId, std::uint32_t> m_windows;
};

#endif

#ifdef HLVRY_HAVE_WAYLAND

// The Wayland back end beside a private sway. A Wayland surface is on the screen only once it has
// pixels: this display gives each shown surface a colour of its own until the case presents its
// own, and finds it on the screen by that colour. It pumps the back end before each look, as a
// program's loop would, since the compositor shows nothing its client has not answered.
class WaylandDisplay final : public ContractDisplay, private Backend {
public:
    WaylandDisplay() : m_server(testing_x11::Compositor::Sway) {
        std::string whyNot;
        bool noLayerShell = false;
        m_backend = openWaylandBackend(nullptr, whyNot, noLayerShell);
        if (!m_backend)
            throw std::runtime_error(whyNot);
        m_pointer.emplace();
        park();
    }
    ~WaylandDisplay() override {
        m_pointer.reset();
        m_backend.reset();
    }
    Backend& backend() override { return *this; }
    Features features() const override { return waylandFeatures(); }
    bool grabsAnySurface() const override { return false; }

    bool shown(SurfaceId id) override { return placement(id).has_value(); }
    std::optional<Box> placement(SurfaceId id) override {
        const auto shot = look();
        const Box b = boundsOf(shot, colourOf(id), {0, 0, shot.width(), shot.height()});
        return b.empty() ? std::nullopt : std::optional(b);
    }
    std::vector<Box> shape(SurfaceId id) override {
        // The surface's pixels of its colour, row by row, banded as regions are.
        const auto shot = look();
        const Box f = m_frames[id];
        std::vector<Box> boxes;
        std::vector<Box> band;
        auto flush = [&] {
            boxes.insert(boxes.end(), band.begin(), band.end());
            band.clear();
        };
        for (int y = std::max(f.top, 0); y < std::min(f.bottom, shot.height()); ++y) {
            std::vector<Box> row;
            for (int x = std::max(f.left, 0); x < std::min(f.right, shot.width()); ++x) {
                if (shot.pixel(x, y) != colourOf(id))
                    continue;
                if (!row.empty() && row.back().right == x - f.left)
                    ++row.back().right;
                else
                    row.push_back({x - f.left, y - f.top, x - f.left + 1, y - f.top + 1});
            }
            const bool same = row.size() == band.size() &&
                              std::equal(row.begin(), row.end(), band.begin(), [](auto a, auto b) {
                                  return a.left == b.left && a.right == b.right;
                              });
            if (same && !band.empty() && band.front().bottom == y - f.top) {
                for (Box& b : band)
                    b.bottom = y - f.top + 1;
            } else {
                flush();
                band = row;
            }
        }
        flush();
        return boxes;
    }
    bool stackedAbove(SurfaceId, SurfaceId) override { return false; } // no Stacking
    std::uint32_t pixelAt(int x, int y) override { return look().pixel(x, y); }
    void click(int button, int x, int y) override {
        m_pointer->moveTo(x, y);
        m_pointer->click(button == 3   ? testing_wayland::Button::Right
                         : button == 2 ? testing_wayland::Button::Middle
                                       : testing_wayland::Button::Left);
        park();
    }
    // Keys and stacking are not among its features: no case asks for them.
    void typeLetter(char) override {}
    void raise(SurfaceId) override {}
    // A GTK 3 window native beside ours (which sway gives the whole output, under the layer
    // surfaces), dragged from the bottom left, clear of every case's surfaces, to (x, y).
    void dropFiles(SurfaceId, int x, int y, const std::vector<std::string>& paths) override {
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         std::string(HLVRY_SOURCE_DIR) + "/tests/x11/DragSource.py",
                                         "0", "0", "--uris"};
        for (const std::string& path : paths)
            argv.push_back("file://" + percentEncoded(path));
        testing_x11::ChildProgram source(argv, {"GDK_BACKEND=wayland"});
        const auto shown = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < shown && !said(source, "ready "))
            collect(Clock::now() + kStep);
        // Held over the target until the back end has answered the drag's enter, as a hand
        // would: a release before that ends the drag on the place it was refused.
        const int fromX = 40, fromY = m_pointer->height() - 100;
        m_pointer->moveTo(fromX, fromY);
        m_pointer->press();
        for (int step = 1; step <= 12; ++step)
            m_pointer->moveTo(fromX + (x - fromX) * step / 12, fromY + (y - fromY) * step / 12);
        for (const auto held = Clock::now() + std::chrono::milliseconds(500); Clock::now() < held;)
            collect(held);
        m_pointer->release();
        // The drop is read while the back end runs; the source says when its drag is over.
        const auto limit = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < limit && !said(source, "end ") && !said(source, "failed "))
            collect(Clock::now() + kStep);
        park();
    }
    std::optional<std::string> othersRead(Selection which) override {
        const std::string text =
            whileBackendRuns(std::string("timeout 5 wl-paste -n ") +
                             (which == Selection::Primary ? "-p " : "") + "2>/dev/null");
        return text.empty() ? std::nullopt : std::optional(text);
    }
    void othersOffer(Selection which, const std::string& text) override {
        // wl-copy serves the text from the background until sway ends.
        whileBackendRuns(std::string("wl-copy ") + (which == Selection::Primary ? "-p " : "") +
                         "'" + text + "' >/dev/null 2>&1");
    }

private:
    static constexpr auto kStep = std::chrono::milliseconds(20);
    static bool said(const testing_x11::ChildProgram& source, const std::string& start) {
        const std::vector<std::string> lines = source.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    // Colours no case presents and sway's background is not.
    static std::uint32_t colourOf(SurfaceId id) {
        constexpr std::uint32_t colours[] = {0xc04010, 0x10c040, 0x8010c0, 0xc0c010, 0x10c0c0};
        return colours[id % std::size(colours)];
    }
    static Box boundsOf(const testing_wayland::Screenshot& shot, std::uint32_t colour, Box area) {
        Box r{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (shot.pixel(x, y) == colour)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
        return r.empty() ? Box{} : r;
    }
    testing_wayland::Screenshot look() {
        collect(Clock::now() + std::chrono::milliseconds(30));
        return testing_wayland::Screenshot::take();
    }
    // The pointer rests in the bottom left corner, where no case looks, whose pixels it covers.
    void park() { m_pointer->moveTo(0, m_pointer->height() - 1); }
    void paint(SurfaceId id, Box frame) {
        const int w = frame.width(), h = frame.height();
        if (m_painted[id] == Box{0, 0, w, h} || w <= 0 || h <= 0)
            return;
        m_painted[id] = {0, 0, w, h};
        std::vector<std::uint32_t> fill(std::size_t(w) * h, colourOf(id));
        const Box all{0, 0, w, h};
        m_backend->present(id, PixelView{fill.data(), w, h, w}, std::span(&all, 1));
    }

    // The back end as the cases drive it, painting what they show.
    SurfaceId createSurface(const SurfaceHints& hints, Box frame) override {
        const SurfaceId id = m_backend->createSurface(hints, frame);
        m_frames[id] = frame;
        return id;
    }
    void destroySurface(SurfaceId id) override { m_backend->destroySurface(id); }
    void configure(SurfaceId id, Box frame, bool shown, bool raise) override {
        m_frames[id] = frame;
        m_backend->configure(id, frame, shown, raise);
        if (shown)
            paint(id, frame);
    }
    void setTitle(SurfaceId id, const std::string& utf8) override { m_backend->setTitle(id, utf8); }
    void setTopmost(SurfaceId id, bool topmost) override { m_backend->setTopmost(id, topmost); }
    void setShape(SurfaceId id, bool shaped, const ShapeSource& shape) override {
        m_backend->setShape(id, shaped, shape);
    }
    void present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) override {
        m_backend->present(id, pixels, dirty);
    }
    std::vector<Event> wait(std::optional<Clock::time_point> deadline,
                            std::span<DescriptorWatch> watches) override {
        return m_backend->wait(deadline, watches);
    }
    void wake() override { m_backend->wake(); }
    ScreenFacts screen() override { return m_backend->screen(); }
    bool beginSystemMove(SurfaceId id, int x, int y, int button) override {
        return m_backend->beginSystemMove(id, x, y, button);
    }
    void grabInput(SurfaceId id, bool grab) override { m_backend->grabInput(id, grab); }
    void setDropTarget(SurfaceId id, bool accepts) override {
        m_backend->setDropTarget(id, accepts);
    }
    void setClipboardText(const std::string& utf8) override { m_backend->setClipboardText(utf8); }
    std::optional<std::string> clipboardText() override { return m_backend->clipboardText(); }
    void setPrimaryText(const std::string& utf8) override { m_backend->setPrimaryText(utf8); }
    std::optional<std::string> primaryText() override { return m_backend->primaryText(); }

    testing_x11::VirtualDisplay m_server;
    std::unique_ptr<Backend> m_backend;
    std::optional<testing_wayland::VirtualPointer> m_pointer;
    std::map<SurfaceId, Box> m_frames;  // as last configured
    std::map<SurfaceId, Box> m_painted; // the size painted in the surface's colour
};

#endif

// The back ends under contract: one row each.
struct DisplayRow {
    const char* name;
    std::function<std::unique_ptr<ContractDisplay>(bool windowManager)> open;
};
const DisplayRow displays[] = {
    {"headless", [](bool) { return std::make_unique<HeadlessDisplay>(); }},
#ifdef HLVRY_HAVE_X11
    {"x11", [](bool windowManager) { return std::make_unique<X11Display>(windowManager); }},
#endif
#ifdef HLVRY_HAVE_WAYLAND
    {"wayland", [](bool) { return std::make_unique<WaylandDisplay>(); }},
#endif
};

// An undecorated surface of the given role: its frame is the window itself on every display.
SurfaceHints plain(SurfaceRole role = SurfaceRole::Normal) {
    SurfaceHints hints;
    hints.role = role;
    hints.decorated = false;
    hints.title = "contract";
    hints.className = "HlvryContract";
    return hints;
}

SurfaceId showSurface(ContractDisplay& d, Box frame, const SurfaceHints& hints = plain()) {
    const SurfaceId id = d.backend().createSurface(hints, frame);
    d.backend().configure(id, frame, true, true);
    EXPECT_TRUE(eventually([&] { return d.shown(id); })) << "never shown";
    d.pump(50);
    return id;
}

bool movedEventFor(const std::vector<Event>& events, SurfaceId id) {
    return std::any_of(events.begin(), events.end(), [id](const Event& e) {
        return e.kind == EventKind::Moved && e.surface == id;
    });
}

// Pieces of glyphs with holes between them.
const std::vector<Box> glyphs = {{0, 0, 20, 10}, {40, 0, 60, 10}, {0, 10, 60, 30}};

void createShowHideDestroy(ContractDisplay& d) {
    Backend& b = d.backend();
    const Box frame{100, 80, 160, 120};
    const SurfaceId id = b.createSurface(plain(), frame);
    ASSERT_NE(id, NoSurface);
    d.pump(100);
    EXPECT_FALSE(d.shown(id)) << "a new surface is hidden";
    b.configure(id, frame, true, true);
    EXPECT_TRUE(eventually([&] { return d.shown(id); }));
    EXPECT_EQ(d.placement(id), frame);
    b.configure(id, frame, false, false);
    EXPECT_TRUE(eventually([&] { return !d.shown(id); })) << "hidden";
    b.configure(id, frame, true, true);
    EXPECT_TRUE(eventually([&] { return d.shown(id); })) << "shown again";
    b.destroySurface(id);
    EXPECT_TRUE(eventually([&] { return !d.shown(id); })) << "destroyed";
    b.destroySurface(id); // a second time: nothing
}

void moveAndResize(ContractDisplay& d) {
    const SurfaceId id = showSurface(d, {100, 80, 160, 120});
    struct Step {
        const char* what;
        Box frame;
    } steps[] = {
        {"moved", {300, 200, 360, 240}},
        {"resized", {300, 200, 420, 230}},
        {"both", {50, 60, 90, 160}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        d.backend().configure(id, s.frame, true, false);
        EXPECT_TRUE(eventually([&] { return d.placement(id) == s.frame; }));
        // The display reports the moves it makes itself, never the echo of ours.
        EXPECT_FALSE(movedEventFor(d.pump(150), id));
    }
}

void shape(ContractDisplay& d) {
    Backend& b = d.backend();
    const Box frame{200, 100, 260, 130};
    const std::vector<Box> whole = {{0, 0, 60, 30}};
    // Shaped before it is first shown: it never shows as a rectangle.
    const SurfaceId id = b.createSurface(plain(), frame);
    b.setShape(id, true, BoxListShape(glyphs));
    b.configure(id, frame, true, true);
    EXPECT_TRUE(eventually([&] { return d.shown(id) && d.shape(id) == glyphs; }));
    struct Step {
        const char* what;
        bool shaped;
        std::vector<Box> boxes;
        std::vector<Box> expected;
    } steps[] = {
        {"unshaped", false, glyphs, whole},
        {"one band", true, {{10, 5, 50, 25}}, {{10, 5, 50, 25}}},
        {"glyphs again", true, glyphs, glyphs},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        b.setShape(id, s.shaped, BoxListShape(s.boxes));
        EXPECT_TRUE(eventually([&] { return d.shape(id) == s.expected; }));
    }
}

void topmost(ContractDisplay& d) {
    Backend& b = d.backend();
    const SurfaceId clock = showSurface(d, {100, 100, 200, 150});
    const SurfaceId other = showSurface(d, {150, 120, 300, 250});
    const SurfaceId hidden = b.createSurface(plain(), {120, 60, 180, 200});
    auto raisedOtherStaysBelow = [&](SurfaceId upper) {
        d.raise(other);
        return eventually([&] { return d.stackedAbove(upper, other); }, std::chrono::seconds(2));
    };
    b.setTopmost(clock, true);
    d.pump(100);
    EXPECT_TRUE(raisedOtherStaysBelow(clock)) << "a live surface made topmost stays above";
    b.setTopmost(clock, false);
    d.pump(100);
    d.raise(other);
    EXPECT_TRUE(eventually([&] { return d.stackedAbove(other, clock); }))
        << "taken out of the layer, it goes below a raised surface";
    // Made topmost while hidden: it is in the layer once shown.
    b.setTopmost(hidden, true);
    b.configure(hidden, {120, 60, 180, 200}, true, true);
    EXPECT_TRUE(eventually([&] { return d.shown(hidden); }));
    d.pump(100);
    EXPECT_TRUE(raisedOtherStaysBelow(hidden)) << "made topmost while hidden";
}

void present(ContractDisplay& d) {
    const int w = 80, h = 40;
    const Box frame{300, 200, 300 + w, 200 + h};
    const SurfaceId id = showSurface(d, frame);
    std::vector<std::uint32_t> pixels(w * h, 0x0000ff);
    const Box all{0, 0, w, h};
    d.backend().present(id, PixelView{pixels.data(), w, h, w}, std::span(&all, 1));
    // Every pixel changes; only the dirty box (the right half) is shown.
    std::fill(pixels.begin(), pixels.end(), 0x00ff00);
    const Box right{w / 2, 0, w, h};
    d.backend().present(id, PixelView{pixels.data(), w, h, w}, std::span(&right, 1));
    struct Point {
        const char* where;
        int x, y;
        std::uint32_t colour;
    } points[] = {
        {"left half", 305, 210, 0x0000ff},
        {"right half", 370, 230, 0x00ff00},
        {"the dirty box's first column", 340, 200, 0x00ff00},
        {"the column before it", 339, 239, 0x0000ff},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        EXPECT_TRUE(eventually([&] { return d.pixelAt(p.x, p.y) == p.colour; }))
            << std::hex << d.pixelAt(p.x, p.y);
    }
}

void input(ContractDisplay& d) {
    // A display that does not stack its surfaces as they are raised (Wayland's layer shell, where
    // the compositor orders a layer) gets no surface below: what goes through the shaped one
    // reaches none of ours.
    const SurfaceId below =
        d.features().has(Feature::Stacking) ? showSurface(d, {200, 100, 300, 200}) : NoSurface;
    const SurfaceId above = showSurface(d, {200, 100, 260, 130});
    d.backend().setShape(above, true, BoxListShape(glyphs));
    d.pump(100);
    struct Click {
        const char* where;
        int x, y;
        SurfaceId expected;
    } clicks[] = {
        {"on a glyph", 205, 105, above},
        {"in a hole between glyphs", 230, 105, below},
        {"beside the shaped surface", 280, 150, below},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.where);
        d.click(1, c.x, c.y);
        auto press = d.waitFor([](const Event& e) { return e.kind == EventKind::ButtonPress; },
                               c.expected == NoSurface ? 500 : 3000);
        if (c.expected == NoSurface) {
            EXPECT_FALSE(press) << "went to a surface of ours";
            continue;
        }
        ASSERT_TRUE(press);
        EXPECT_EQ(press->surface, c.expected);
        EXPECT_EQ(press->x, c.x);
        EXPECT_EQ(press->y, c.y);
        EXPECT_EQ(press->button, 1);
        EXPECT_EQ(press->buttons, 1u);
        auto release = d.waitFor([](const Event& e) { return e.kind == EventKind::ButtonRelease; });
        ASSERT_TRUE(release);
        EXPECT_EQ(release->surface, c.expected);
        EXPECT_EQ(release->buttons, 0u);
    }
    // While a surface holds the grab (an open menu's), all input is its own: the pointer's and
    // the keys', on displays that have keys.
    if (!d.features().has(Feature::Keyboard) || !d.grabsAnySurface())
        return;
    d.backend().grabInput(above, true);
    d.click(3, 280, 150);
    auto press = d.waitFor([](const Event& e) { return e.kind == EventKind::ButtonPress; });
    ASSERT_TRUE(press);
    EXPECT_EQ(press->surface, above);
    EXPECT_EQ(press->button, 3);
    d.typeLetter('k');
    auto key = d.waitFor([](const Event& e) { return e.kind == EventKind::KeyPress; });
    ASSERT_TRUE(key);
    EXPECT_EQ(key->surface, above);
    EXPECT_EQ(key->key, vk::KeyA + ('k' - 'a'));
    EXPECT_EQ(key->text, "k");
    EXPECT_FALSE(key->repeat);
    auto up = d.waitFor([](const Event& e) { return e.kind == EventKind::KeyRelease; });
    ASSERT_TRUE(up);
    EXPECT_EQ(up->key, key->key);
    d.backend().grabInput(above, false);
    d.click(1, 280, 150);
    press = d.waitFor([](const Event& e) { return e.kind == EventKind::ButtonPress; });
    ASSERT_TRUE(press);
    EXPECT_EQ(press->surface, below) << "the grab is gone";
}

void selections(ContractDisplay& d) {
    Backend& b = d.backend();
    // As a program does: from a window that has the keyboard, in answer to the user's click
    // (a display may take the selection only from the focused program, with the input's serial).
    SurfaceHints dialog = plain(SurfaceRole::Dialog);
    dialog.decorated = true;
    dialog.takesFocus = true;
    const SurfaceId focused = showSurface(d, {100, 100, 300, 250}, dialog);
    const std::optional<Box> at = d.placement(focused); // where the display put it
    ASSERT_TRUE(at);
    d.click(1, at->left + 20, at->top + 20);
    d.pump(50);
    struct Row {
        const char* name;
        Selection which;
        std::function<void(const std::string&)> set;
        std::function<std::optional<std::string>()> get;
    } rows[] = {
        {"clipboard", Selection::Clipboard, [&](const std::string& t) { b.setClipboardText(t); },
         [&] { return b.clipboardText(); }},
        {"primary", Selection::Primary, [&](const std::string& t) { b.setPrimaryText(t); },
         [&] { return b.primaryText(); }},
    };
    const std::string ours = "12:34 時計 café";
    const std::string theirs = "from another program";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.set(ours);
        EXPECT_EQ(d.othersRead(r.which), ours);
        EXPECT_EQ(r.get(), ours);
        r.set("");
        EXPECT_EQ(d.othersRead(r.which), std::nullopt) << "an empty text empties it";
        EXPECT_EQ(r.get(), std::nullopt);
        d.othersOffer(r.which, theirs);
        EXPECT_TRUE(eventually([&] { return r.get() == theirs; }));
    }
}

void drop(ContractDisplay& d) {
    Backend& b = d.backend();
    const SurfaceId target = showSurface(d, {100, 100, 200, 200});
    const SurfaceId refuser = showSurface(d, {300, 100, 400, 200});
    b.setDropTarget(target, true);
    b.setDropTarget(refuser, false);
    d.pump(50);
    const std::vector<std::string> files = {"/tmp/two words.txt", "/home/ana/日本語.bmp"};
    auto dropAt = [&](SurfaceId onto, int x, int y) {
        d.dropFiles(onto, x, y, files);
        return d.waitFor([](const Event& e) { return e.kind == EventKind::Drop; }, 500);
    };
    auto dropped = dropAt(target, 150, 160);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->surface, target);
    EXPECT_EQ(dropped->x, 150);
    EXPECT_EQ(dropped->y, 160);
    EXPECT_EQ(dropped->paths, files);
    EXPECT_FALSE(dropAt(refuser, 350, 150)) << "a surface that takes no files";
    b.setDropTarget(target, false);
    d.pump(50);
    EXPECT_FALSE(dropAt(target, 150, 160)) << "no longer a drop target";
}

// A pipe, closed with the object.
struct Pipe {
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0)
            in = fds[0], out = fds[1];
    }
    ~Pipe() {
        for (int fd : {in, out})
            if (fd >= 0)
                close(fd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int in = -1; // the end read
    int out = -1;
};

// A wait watches the caller's descriptors too, for that wait alone: it ends when one becomes
// ready, telling each what it became; one ready already, or none to wait on at all, ends it at
// once, told as poll(2) tells it.
void watchedDescriptors(ContractDisplay& d) {
    Backend& b = d.backend();
    Pipe quiet, loud, hungUp;
    ASSERT_TRUE(quiet.in >= 0 && loud.in >= 0 && hungUp.in >= 0);
    close(std::exchange(hungUp.out, -1));
    d.pump(50);
    DescriptorWatch both[] = {{quiet.in, POLLIN}, {loud.in, POLLIN}};
    b.wait(Clock::now() + std::chrono::milliseconds(50), both);
    EXPECT_EQ(both[0].ready, 0);
    EXPECT_EQ(both[1].ready, 0) << "nothing was written";
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(write(loud.out, "x", 1), 1);
    });
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!both[1].ready && Clock::now() < limit)
        b.wait(limit, both);
    writer.join();
    EXPECT_LT(Clock::now(), limit) << "the write ended no wait";
    EXPECT_EQ(both[1].ready, POLLIN);
    EXPECT_EQ(both[0].ready, 0);

    const std::string file = testing::TempDir() + "contract-watched.txt";
    std::fclose(std::fopen(file.c_str(), "w"));
    const int regular = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct Row {
        const char* name;
        DescriptorWatch watch;
        short ready;
    } const rows[] = {
        {"readable", {loud.in, POLLIN}, POLLIN},
        {"writable", {quiet.out, POLLOUT}, POLLOUT},
        {"hung up", {hungUp.in, POLLIN}, POLLHUP},
        {"regular file", {regular, POLLIN}, POLLIN}, // always ready, as poll(2) says
        {"no descriptor", {std::numeric_limits<int>::max(), POLLIN}, POLLNVAL},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DescriptorWatch watch = r.watch;
        const auto until = Clock::now() + std::chrono::seconds(10);
        b.wait(until, std::span(&watch, 1));
        EXPECT_EQ(watch.ready, r.ready);
        EXPECT_LT(Clock::now(), until);
    }
    close(regular);
    // The waits after are the display's own again, with the watched pipe still readable.
    d.pump(50);
}

struct Case {
    const char* name;
    bool windowManager; // run on a display with a window manager where it has one
    void (*run)(ContractDisplay&);
    Features needs; // of the display, beyond what every one provides
};
const Case cases[] = {
    {"CreateShowHideDestroy", false, createShowHideDestroy, {}},
    {"MoveAndResize", false, moveAndResize, {}},
    {"Shape", false, shape, {}},
    {"Topmost", true, topmost, {Feature::Stacking}},
    {"TopmostWithoutWindowManager", false, topmost, {Feature::Stacking}},
    {"Present", false, present, {}},
    {"Input", false, input, {}},
    {"Selections", false, selections, {Feature::Clipboard}},
    {"Drop", false, drop, {Feature::Drops}},
    {"WatchedDescriptors", false, watchedDescriptors, {}},
};

// Rows are named in failures by their names.
void PrintTo(const DisplayRow& row, std::ostream* out) {
    *out << row.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class BackendContract : public testing::TestWithParam<std::tuple<DisplayRow, Case>> {};

TEST_P(BackendContract, Holds) {
    const auto& [row, c] = GetParam();
    std::unique_ptr<ContractDisplay> d = row.open(c.windowManager);
    if (!d->features().covers(c.needs))
        GTEST_SKIP() << row.name << " does not provide what " << c.name << " needs";
    c.run(*d);
#ifdef HLVRY_HAVE_X11
    EXPECT_EQ(x11::unexpectedErrorCount(), 0u);
#endif
}

std::string caseName(const testing::TestParamInfo<BackendContract::ParamType>& param) {
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryBackend, BackendContract,
                         testing::Combine(testing::ValuesIn(displays), testing::ValuesIn(cases)),
                         caseName);

} // namespace
