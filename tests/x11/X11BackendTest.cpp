// The X11 back end against a real X server (a private Xvfb, with openbox where the window
// manager matters), driven through the Backend interface and checked from a second connection
// (tests/support/x11/Inspector.h), with xdotool for input and xclip for the clipboard.
#include "platform/display/x11/OpenX11Backend.h"
#include "platform/display/x11/TestHooks.h"
#include "tests/support/BackendEvents.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/GrabProbe.h"
#include "tests/support/x11/Inspector.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace display;
using testing_x11::run;
using testing_x11::VirtualDisplay;
using Clock = std::chrono::steady_clock;
using Inspector = testing_x11::Inspector;

// The display name is null, so the server comes from the environment. The VirtualDisplay therefore
// has to be constructed before this call, as each test here does. EXPECT is used because an ASSERT
// compiles only in a function that returns void.
std::unique_ptr<Backend> open() {
    std::string whyNot;
    std::unique_ptr<Backend> backend = openX11Backend(nullptr, whyNot);
    EXPECT_TRUE(backend) << whyNot;
    return backend;
}

using Events = testing_support::BackendEvents;

// Runs the back end's loop for about `ms` milliseconds. Callers here drop the returned events and
// want the side effect: the back end gets a turn to handle what the server sent, such as the
// clipboard request in ClipboardIsServedAndRead.
std::vector<Event> pump(Backend& backend, int ms) {
    return Events(backend).pump(ms);
}

// Shows a surface and waits until the server has it on screen.
SurfaceId showSurface(Backend& backend, Inspector& inspector, const SurfaceHints& hints,
                      Box frame) {
    SurfaceId id = backend.createSurface(hints, frame);
    backend.configure(id, frame, true, true);
    std::uint32_t window = x11::nativeWindow(backend, id);
    // Mapping is asynchronous, so the second connection is asked until it sees the window, for at
    // most 300 * 5 ms = 1.5 s. Running out of time is not reported here; it shows in the checks
    // the test makes next.
    for (int i = 0; i < 300 && !inspector.viewable(window); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Takes up the events that showing the window brings, the first Expose among them, so that a
    // test waiting for an event afterwards is not answered by one of these.
    pump(backend, 50);
    return id;
}

// The defaults describe an ordinary decorated window without an owner. The class name is left as
// SurfaceHints has it, unlike in popupHints.
SurfaceHints hintsFor(SurfaceRole role, const std::string& title, bool topmost = false,
                      bool skipTaskbar = false, bool decorated = true,
                      SurfaceId owner = NoSurface) {
    SurfaceHints hints;
    hints.role = role;
    hints.title = title;
    hints.topmost = topmost;
    hints.skipTaskbar = skipTaskbar;
    hints.decorated = decorated;
    hints.owner = owner;
    return hints;
}

// The clock's kind of window: topmost, off the taskbar and undecorated. The role stays at its
// default, and the hints test below expects the result to be a utility window that the window
// manager still manages (not override-redirect).
SurfaceHints popupHints(const std::string& title) {
    SurfaceHints hints;
    hints.title = title;
    hints.topmost = true;
    hints.skipTaskbar = true;
    hints.decorated = false;
    hints.className = "HlvryTest";
    return hints;
}

// One-pixel boxes, listed row by row and left to right. Row y starts at column y % 2, so no two
// boxes share an edge and none can be merged into a larger one: the rectangle count stays at half
// the pixels, 224 for each row of 448.
std::vector<Box> checkerboard(int width, int height) {
    std::vector<Box> boxes;
    for (int y = 0; y < height; ++y)
        for (int x = y % 2; x < width; x += 2)
            boxes.push_back(Box{x, y, x + 1, y + 1});
    return boxes;
}

// A band of glyph-like pieces with holes between them.
const std::vector<Box> glyphs = {{0, 0, 20, 10}, {40, 0, 60, 10}, {0, 10, 60, 30}};

TEST(X11Backend, ShapeIsBoundingAndInputShapeWhateverItsSize) {
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    const std::vector<Box> large = checkerboard(448, 448); // 100,352 rectangles
    ASSERT_GT(large.size(), 100000u);
    const std::vector<Box> whole = {{0, 0, 448, 448}};
    // The cases run in order on one surface, so each shape replaces the one before. The last one
    // passes boxes along with shaped = false: they must be ignored and the whole 448 x 448 window
    // must come back.
    struct Case {
        const char* name;
        bool shaped;
        const std::vector<Box>* boxes;
        x11::ShapeTransfer transfer;
        const std::vector<Box>* expected;
    } cases[] = {
        {"a few boxes", true, &glyphs, x11::ShapeTransfer::Auto, &glyphs},
        {"100k boxes in chunks", true, &large, x11::ShapeTransfer::Rectangles, &large},
        {"100k boxes as a mask", true, &large, x11::ShapeTransfer::Mask, &large},
        {"100k boxes, automatic", true, &large, x11::ShapeTransfer::Auto, &large},
        {"unshaped again", false, &glyphs, x11::ShapeTransfer::Auto, &whole},
    };
    SurfaceId id = showSurface(*backend, inspector, popupHints("shape"), Box{10, 10, 458, 458});
    std::uint32_t window = x11::nativeWindow(*backend, id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before setShape, which is the call that sends the shape by the chosen route.
        // The three routes of the large shape must give the very same rectangles.
        x11::setShapeTransfer(*backend, c.transfer);
        backend->setShape(id, c.shaped, display::BoxListShape(*c.boxes));
        // The server keeps no order between requests of two connections. Without this round trip
        // the inspector could read the shape before the back end's request has been carried out.
        x11::sync(*backend);
        EXPECT_EQ(inspector.shapeRectangles(window, Inspector::ShapeKind::Bounding), *c.expected);
        EXPECT_EQ(inspector.shapeRectangles(window, Inspector::ShapeKind::Input), *c.expected);
    }
    // Protocol errors arrive later than the request that caused them, so the count is read only
    // after the last sync.
    EXPECT_EQ(x11::unexpectedErrorCount(), 0u);
}

TEST(X11Backend, PresentShowsPixelsWithAndWithoutExtensions) {
    struct Case {
        const char* name;
        std::vector<std::string> disabled;
        bool shm;
    } cases[] = {
        {"all extensions", {}, true},
        {"no MIT-SHM", {"MIT-SHM"}, false},
        {"no SHAPE", {"SHAPE"}, true},
    };
    const int w = 64;
    const int h = 32;
    std::vector<std::uint32_t> first(w * h, 0x0000ff);
    std::vector<std::uint32_t> second(w * h, 0x00ffff);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An extension can only be left out when the server starts, so each case gets a server of
        // its own, and with it a new inspector and back end.
        VirtualDisplay server(false, c.disabled);
        Inspector inspector;
        auto backend = open();
        Events events(*backend);
        const Box frame{100, 50, 100 + w, 50 + h};
        SurfaceId id = showSurface(*backend, inspector, popupHints("pixels"), frame);
        backend->setShape(
            id, true, display::BoxListShape(glyphs)); // a window without SHAPE stays rectangular
        const Box all{0, 0, w, h};
        backend->present(id, PixelView{first.data(), w, h, w}, std::span(&all, 1));
        // Then only the right half changes.
        const Box right{w / 2, 0, w, h};
        // The second buffer is 0x00ffff everywhere, but only columns 32 to 64 are declared dirty.
        // The left half must keep the first colour, which shows that the back end goes by the
        // dirty box and not by the whole buffer.
        backend->present(id, PixelView{second.data(), w, h, w}, std::span(&right, 1));
        x11::sync(*backend);
        EXPECT_EQ(x11::usesShm(*backend, id), c.shm);
        // Screen row 70 is row 20 of the window, where the third glyph box covers columns 0 to 60.
        // Both columns checked below, 5 and 64 - 5 = 59, are therefore inside the shape and show
        // the window's own pixels.
        std::vector<std::uint32_t> shown = inspector.pixels(Box{100, 70, 100 + w, 71});
        ASSERT_EQ(shown.size(), std::size_t(w));
        EXPECT_EQ(shown[5], 0x0000ffu);
        EXPECT_EQ(shown[w - 5], 0x00ffffu);
        backend->destroySurface(id);
        x11::sync(*backend);
        EXPECT_EQ(x11::unexpectedErrorCount(), 0u);
    }
}

// A present sends only what differs from what the window shows: large parts through MIT-SHM,
// small ones in the request. What a window lost (here: pixels of another window left in it
// when that one goes) is sent again even where the caller's pixels did not change.
TEST(X11Backend, PresentSendsChangesAndWhatTheWindowLost) {
    // Both routes must send the same pixels, so the whole sequence runs once with the shared
    // memory extension and once on a server started without it.
    for (bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "MIT-SHM" : "no MIT-SHM");
        VirtualDisplay server(false, shm ? std::vector<std::string>{}
                                         : std::vector<std::string>{"MIT-SHM"});
        Inspector inspector;
        auto backend = open();
        Events events(*backend);
        const int w = 200; // 80 kB: a whole present goes through the segment
        const int h = 100;
        const Box frame{100, 50, 100 + w, 50 + h};
        const Box all{0, 0, w, h};
        SurfaceId id = showSurface(*backend, inspector, popupHints("changes"), frame);
        std::vector<std::uint32_t> pixels(w * h, 0x0000ff);
        // Reads one row of the window from the screen: the window's top left corner is at 100, 50,
        // so its row y is screen row 50 + y.
        auto row = [&](int y) { return inspector.pixels(Box{100, 50 + y, 100 + w, 51 + y}); };
        // The dirty box is the whole window each time. What is really sent is thus the back end's
        // own decision, which presentedPixels makes visible further down.
        auto present = [&] {
            backend->present(id, PixelView{pixels.data(), w, h, w}, std::span(&all, 1));
            x11::sync(*backend);
        };
        present();
        EXPECT_EQ(row(10), std::vector<std::uint32_t>(w, 0x0000ff));

        // A stripe and a single pixel change; the dirty box is the whole window.
        for (int y = 0; y < h; ++y)
            std::fill_n(pixels.begin() + y * w + 50, 4, 0x00ff00);
        pixels[60 * w + 150] = 0xff0000;
        present();
        std::vector<std::uint32_t> expected(w, 0x0000ff);
        std::fill_n(expected.begin() + 50, 4, 0x00ff00);
        EXPECT_EQ(row(10), expected);
        // Row 60 has the stripe and the single pixel at column 150; row 10 above has the stripe
        // only.
        expected[150] = 0xff0000;
        EXPECT_EQ(row(60), expected);

        // Another window's pixels stay in ours when it goes (no background to clear them).
        SurfaceId cover =
            showSurface(*backend, inspector, popupHints("cover"), Box{120, 60, 180, 90});
        std::vector<std::uint32_t> red(60 * 30, 0xff0000);
        const Box coverAll{0, 0, 60, 30};
        // On the screen the cover spans 120 to 180 by 60 to 90, which is columns 20 to 80 and rows
        // 10 to 40 of the window below. It hides part of the stripe too.
        backend->present(cover, PixelView{red.data(), 60, 30, 60}, std::span(&coverAll, 1));
        backend->destroySurface(cover);
        ASSERT_TRUE(events.waitFor(
            [id](const Event& e) { return e.kind == EventKind::Expose && e.surface == id; }));
        events.pump(50); // every exposed rectangle
        // Read only after the exposures have been handled, so that the difference below counts the
        // next present alone.
        const std::uint64_t sent = x11::presentedPixels(*backend, id);
        present(); // the same pixels as before
        // Row 20 was under the cover but never had the red pixel, so column 150 goes back to the
        // background colour before the comparison.
        expected[150] = 0x0000ff;
        EXPECT_EQ(row(20), expected);
        // The cover hid 60 * 30 = 1800 of the window's 20,000 pixels. The count must match
        // exactly: fewer would leave red behind, more would mean that undamaged pixels were sent
        // again.
        EXPECT_EQ(x11::presentedPixels(*backend, id) - sent, 60u * 30u) << "what the cover hid";
        EXPECT_EQ(x11::usesShm(*backend, id), shm);
        EXPECT_EQ(x11::unexpectedErrorCount(), 0u);
    }
}

// The server keeps no pixels outside a window's bounding shape: a present after a new shape sends
// what the shape adds, even where the caller's pixels did not change, and nothing else.
TEST(X11Backend, APresentAfterANewShapeSendsWhatTheShapeAdds) {
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    const int w = 300, h = 40;
    const Box frame{100, 50, 100 + w, 50 + h};
    const Box all{0, 0, w, h};
    SurfaceId id = showSurface(*backend, inspector, popupHints("reshaped"), frame);
    std::vector<std::uint32_t> pixels(w * h);
    // The colour changes with every step in x and in y, so a piece drawn a little off its place is
    // found by the comparison below, which a plain fill would not show.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[y * w + x] = std::uint32_t(x * 0x010203 + y * 0x030100) & 0xffffff;
    const std::vector<Box> two = {{0, 0, 40, 40}, {200, 0, 240, 40}};
    const std::vector<Box> one = {{0, 0, 40, 40}};
    const std::vector<Box> three = {{0, 0, 40, 40}, {100, 0, 140, 40}, {200, 0, 240, 40}};
    backend->setShape(id, true, BoxListShape(two));
    backend->present(id, PixelView{pixels.data(), w, h, w}, std::span(&all, 1));
    x11::sync(*backend);
    // Each step starts from the shape the step before left, so their order matters. A 40 x 40
    // piece costs 1600 pixels when it is added and nothing when it is taken away. Unshaping adds
    // the three gaps 40 to 100, 140 to 200 and 240 to 300: 3 * 60 * 40 = 7200, which is the
    // window's 12,000 pixels less the 4800 already shown.
    struct Step {
        const char* name;
        const std::vector<Box>* shape; // none: unshaped
        std::uint64_t sent;
    } steps[] = {
        {"the same shape", &two, 0},        {"a piece taken away", &one, 0},
        {"the piece back", &two, 40 * 40},  {"a piece added between", &three, 40 * 40},
        {"unshaped", nullptr, 3 * 60 * 40},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = x11::presentedPixels(*backend, id);
        backend->setShape(id, step.shape != nullptr,
                          BoxListShape(step.shape ? *step.shape : std::vector<Box>{}));
        // The buffer never changes after the first present and the dirty box is the whole window,
        // so whatever is counted as sent comes from the change of shape.
        backend->present(id, PixelView{pixels.data(), w, h, w}, std::span(&all, 1));
        x11::sync(*backend);
        EXPECT_EQ(x11::presentedPixels(*backend, id) - before, step.sent);
        const std::vector<std::uint32_t> shown = inspector.pixels(frame);
        // Mismatches are summed so that a failure gives one message and not thousands. Only pixels
        // inside the shape are compared, as the screen shows something else outside it.
        int wrong = 0;
        for (const Box& b : step.shape ? *step.shape : std::vector<Box>{all})
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    wrong += shown[y * w + x] != pixels[y * w + x];
        EXPECT_EQ(wrong, 0);
        pump(*backend, 20); // the exposures the shape brings change nothing
    }
    EXPECT_EQ(x11::unexpectedErrorCount(), 0u);
}

// Where a compositing manager runs (picom on Xvfb), a blended surface moves to a window of the
// 32-bit visual that is seen within the visible shape setBlend gives, while setShape's shape
// alone takes input; each present puts its dirty boxes premultiplied by their alpha (what was
// opaque and is now transparent too) and nothing else; and when blending ends, the window is
// opaque within its shape again.
TEST(X11Backend, BlendedSurfaceIsSeenWithinItsVisibleShapeAndShowsPremultipliedPixels) {
    // picom is an optional tool: without it the test is skipped, not failed.
    constexpr char compositor[] = "/usr/bin/picom";
    if (access(compositor, X_OK) != 0)
        GTEST_SKIP() << compositor << " is not installed (scripts/setup.sh installs it)";
    VirtualDisplay server;
    Inspector inspector;
    testing_x11::ChildProgram picom({compositor, "--backend", "xrender"}, {},
                                    testing_x11::ChildProgram::Errors::Kept);
    auto backend = open();
    // picom starts as a separate process and may take over compositing only after the back end has
    // opened. The loop pumps instead of sleeping, so the back end can take notice of the change,
    // and gives up after 200 turns of 20 ms, about 4 s.
    for (int i = 0; i < 200 && !backend->composites(); ++i)
        pump(*backend, 20);
    ASSERT_TRUE(backend->composites());
    const int w = 64, h = 8;
    const Box all{0, 0, w, h};
    SurfaceId id =
        showSurface(*backend, inspector, popupHints("blend"), Box{100, 50, 100 + w, 50 + h});
    // `region` takes input, while `visible` reaches 8 columns further to the right, as a smooth
    // edge would. `narrower` later replaces `region` alone, to show that the two shapes change
    // independently.
    const std::vector<Box> region = {{0, 0, 32, h}}, visible = {{0, 0, 40, h}};
    const std::vector<Box> narrower = {{4, 0, 30, h}};
    backend->setShape(id, true, display::BoxListShape(region));
    backend->setBlend(id, true, display::BoxListShape(visible));
    x11::sync(*backend);
    // The native window is asked for only after setBlend, since blending moves the surface to
    // another window. The SurfaceId stays the same; a window number fetched earlier would be out
    // of date.
    const std::uint32_t window = x11::nativeWindow(*backend, id);
    // The window that took over is mapped anew, so it has to be waited for just as in showSurface.
    for (int i = 0; i < 300 && !inspector.viewable(window); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    using Kind = Inspector::ShapeKind;
    EXPECT_EQ(inspector.shapeRectangles(window, Kind::Bounding), visible);
    EXPECT_EQ(inspector.shapeRectangles(window, Kind::Input), region);
    backend->setShape(id, true, display::BoxListShape(narrower));
    x11::sync(*backend);
    EXPECT_EQ(inspector.shapeRectangles(window, Kind::Bounding), visible) << "still what is seen";
    EXPECT_EQ(inspector.shapeRectangles(window, Kind::Input), narrower);

    // Blue, opaque left of 32, half covered to 40, transparent beyond.
    std::vector<std::uint32_t> pixels(w * h, 0x0000ff);
    std::vector<std::uint8_t> alpha(w * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 40; ++x)
            alpha[std::size_t(y) * w + x] = x < 32 ? 255 : 128;
    // Presents one dirty box and returns row 3 of the window's own contents, read from the window
    // and not from the screen. The values therefore still carry the alpha byte on top and are not
    // yet blended with what lies below.
    auto present = [&](Box dirty) {
        PixelView view{pixels.data(), w, h, w};
        view.alpha = alpha.data();
        view.alphaStride = w;
        backend->present(id, view, std::span(&dirty, 1));
        x11::sync(*backend);
        return inspector.windowPixels(window, Box{0, 3, w, 4});
    };
    // New colours in columns 16 to 24, and the left eight columns transparent.
    auto change = [&] {
        // Writes fixed values, so calling it again changes nothing: the second and the third step
        // present the same buffers and differ only in the dirty box.
        for (int y = 0; y < h; ++y) {
            for (int x = 16; x < 24; ++x)
                pixels[std::size_t(y) * w + x] = 0x00ff00;
            for (int x = 0; x < 8; ++x)
                alpha[std::size_t(y) * w + x] = 0;
        }
    };
    struct Step {
        const char* what;
        bool changed; // the step presents the changed pixels and alpha
        Box dirty;
        std::vector<std::pair<int, std::uint32_t>> shown; // column, pixel
    };
    // Premultiplied means each colour is scaled by its alpha: blue 255 at alpha 128 becomes 0x80,
    // giving 0x80000080, and at alpha 0 the whole pixel is 0 although the buffer still says blue.
    // In the second step column 4 is already transparent in the buffer but outside the dirty box
    // 16 to 24, so the window keeps 0xff0000ff there; the third step presents everything and it
    // becomes 0.
    const Step steps[] = {
        {"all of it", false, all, {{10, 0xff0000ff}, {35, 0x80000080}, {50, 0}}},
        {"only the box presented changes",
         true,
         {16, 0, 24, h},
         {{4, 0xff0000ff}, {20, 0xff00ff00}}},
        {"what was opaque goes transparent",
         true,
         all,
         {{4, 0}, {20, 0xff00ff00}, {35, 0x80000080}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.changed)
            change();
        const std::vector<std::uint32_t> row = present(step.dirty);
        ASSERT_EQ(row.size(), std::size_t(w));
        for (const auto& [x, pixel] : step.shown)
            EXPECT_EQ(row[std::size_t(x)], pixel) << "at " << x;
    }

    backend->setBlend(id, false, display::BoxListShape({}));
    x11::sync(*backend);
    // The window is looked up again, because the end of blending can change it as the start did.
    // With no separate visible shape left, the bounding shape falls back to the one last given to
    // setShape.
    const std::uint32_t opaque = x11::nativeWindow(*backend, id);
    EXPECT_EQ(inspector.shapeRectangles(opaque, Kind::Bounding), narrower);
    EXPECT_EQ(inspector.shapeRectangles(opaque, Kind::Input), narrower);
    backend->destroySurface(id);
    x11::sync(*backend);
    EXPECT_EQ(x11::unexpectedErrorCount(), 0u);
}

TEST(X11Backend, ExposeAsksForPixelsAgain) {
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    SurfaceId id = showSurface(*backend, inspector, popupHints("expose"), Box{0, 0, 50, 40});
    // Covering and uncovering the window by another one exposes what was covered.
    SurfaceId cover = showSurface(*backend, inspector, popupHints("cover"), Box{10, 10, 30, 30});
    // The cover lies wholly inside the first window, so its going uncovers part of that window.
    // The Expose of the first showing was already used up in showSurface and cannot be mistaken
    // for this one.
    backend->destroySurface(cover);
    auto exposed = events.waitFor(
        [id](const Event& e) { return e.kind == EventKind::Expose && e.surface == id; });
    ASSERT_TRUE(exposed);
    // The exact rectangle is not demanded, only that it is not empty and stays within the window's
    // 50 columns.
    EXPECT_FALSE(exposed->area.empty());
    EXPECT_GE(exposed->area.left, 0);
    EXPECT_LE(exposed->area.right, 50);
}

TEST(X11Backend, PointerEventsCarryScreenCoordinatesAndPassThroughHoles) {
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    SurfaceId below =
        showSurface(*backend, inspector, popupHints("below"), Box{200, 100, 300, 200});
    SurfaceId above =
        showSurface(*backend, inspector, popupHints("above"), Box{200, 100, 260, 130});
    backend->setShape(above, true, display::BoxListShape(glyphs));
    x11::sync(*backend);
    // The upper window starts at 200, 100. Point 205, 105 is 5, 5 in it, on the first glyph; 230,
    // 105 is 30, 5, in the gap between columns 20 and 40, so the click must reach the window
    // below; 280, 150 is outside the upper window altogether.
    struct Case {
        const char* name;
        int x, y;
        SurfaceId expected;
    } cases[] = {
        {"on a glyph", 205, 105, above},
        {"in the hole between glyphs", 230, 105, below},
        {"beside the shaped window", 280, 150, below},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("xdotool mousemove " + std::to_string(c.x) + " " + std::to_string(c.y) + " click 1");
        auto press =
            events.waitFor([](const Event& e) { return e.kind == EventKind::ButtonPress; });
        ASSERT_TRUE(press);
        EXPECT_EQ(press->surface, c.expected);
        EXPECT_EQ(press->x, c.x);
        EXPECT_EQ(press->y, c.y);
        EXPECT_EQ(press->button, 1);
        // `buttons` is the state after the event: bit 0 is set on the press of button 1 and clear
        // again on its release. The X protocol itself reports the state before the event, so the
        // back end has to account for the button that changed.
        EXPECT_EQ(press->buttons, 1u);
        auto release =
            events.waitFor([](const Event& e) { return e.kind == EventKind::ButtonRelease; });
        ASSERT_TRUE(release);
        EXPECT_EQ(release->buttons, 0u);
    }
    // The press at 210, 110 is at 10, 10 in the upper window, on the wide third glyph, so the drag
    // starts there and not in the window below.
    run("xdotool mousemove 210 110 mousedown 3 mousemove 220 112 mouseup 3");
    auto drag = events.waitFor(
        [](const Event& e) { return e.kind == EventKind::PointerMove && e.x == 220; });
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->surface, above); // the implicit grab keeps the pointer with the pressed window
    // Button 3 is bit 2 of the mask, hence 4.
    EXPECT_EQ(drag->buttons, 4u);
    EXPECT_EQ(drag->y, 112);
}

TEST(X11Backend, HintsTellTheWindowManagerWhatEachSurfaceIs) {
    // No window manager runs here, so nothing else rewrites the properties: what the inspector
    // reads is what the back end wrote.
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    SurfaceId owner =
        backend->createSurface(hintsFor(SurfaceRole::Normal, "owner"), Box{0, 0, 100, 100});
    // Menus and tooltips are override-redirect, so a manager leaves them alone; the other kinds
    // are left to be managed. The states are compared as lists, so their order counts as well.
    struct Case {
        const char* name;
        SurfaceHints hints;
        const char* type;
        std::vector<std::string> state;
        bool undecorated;
        bool overrideRedirect;
    } cases[] = {
        {"clock popup",
         popupHints("時計 clock"),
         "_NET_WM_WINDOW_TYPE_UTILITY",
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
         true,
         false},
        {"normal window",
         hintsFor(SurfaceRole::Normal, "main"),
         "_NET_WM_WINDOW_TYPE_NORMAL",
         {},
         false,
         false},
        {"dialog",
         hintsFor(SurfaceRole::Dialog, "options", false, false, true, owner),
         "_NET_WM_WINDOW_TYPE_DIALOG",
         {},
         false,
         false},
        {"menu",
         hintsFor(SurfaceRole::Menu, "", false, true, false),
         "_NET_WM_WINDOW_TYPE_POPUP_MENU",
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
         true,
         true},
        {"tooltip",
         hintsFor(SurfaceRole::Tooltip, "", true, false, false),
         "_NET_WM_WINDOW_TYPE_TOOLTIP",
         {"_NET_WM_STATE_ABOVE"},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfaceId id = showSurface(*backend, inspector, c.hints, Box{10, 10, 60, 60});
        std::uint32_t window = x11::nativeWindow(*backend, id);
        EXPECT_EQ(inspector.atomList(window, "_NET_WM_WINDOW_TYPE"),
                  std::vector<std::string>{c.type});
        EXPECT_EQ(inspector.atomList(window, "_NET_WM_STATE"), c.state);
        EXPECT_EQ(inspector.text(window, "_NET_WM_NAME"), c.hints.title);
        EXPECT_EQ(inspector.overrideRedirect(window), c.overrideRedirect);
        // The five values are flags, functions, decorations, input mode and status. Flag 2 says
        // that the decorations field is valid, and its 0 asks for none. A decorated window carries
        // no such property at all.
        std::vector<long> motif = inspector.cardinals(window, "_MOTIF_WM_HINTS");
        if (c.undecorated)
            EXPECT_EQ(motif, (std::vector<long>{2, 0, 0, 0, 0}));
        else
            EXPECT_TRUE(motif.empty());
        EXPECT_EQ(inspector.atomList(window, "WM_PROTOCOLS"),
                  std::vector<std::string>{"WM_DELETE_WINDOW"});
        std::vector<long> transient = inspector.cardinals(window, "WM_TRANSIENT_FOR");
        // Only the dialog case has an owner. The property must name the owner's native window, not
        // its SurfaceId.
        if (c.hints.owner) {
            EXPECT_EQ(transient, std::vector<long>{long(x11::nativeWindow(*backend, owner))});
        }
        backend->destroySurface(id);
    }
    SurfaceId clock = backend->createSurface(popupHints("x"), Box{0, 0, 10, 10});
    backend->setTitle(clock, "HalvoryLight");
    x11::sync(*backend);
    std::uint32_t window = x11::nativeWindow(*backend, clock);
    EXPECT_EQ(inspector.text(window, "WM_NAME"), "HalvoryLight");
    // WM_CLASS holds two strings, each ended by a zero byte: 2 * (9 + 1) = 20 bytes. The length is
    // given because a std::string made from the literal alone would stop at the first zero.
    EXPECT_EQ(inspector.text(window, "WM_CLASS"), std::string("HlvryTest\0HlvryTest\0", 20));
}

TEST(X11Backend, ScreenFactsComeFromTheRootWindow) {
    VirtualDisplay server(false, {}, "1280x800x24");
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    // _NET_WORKAREA holds x, y, width and height for each desktop, while Box holds edges: {0, 24,
    // 1280, 776} ends at 24 + 776 = 800. With desktop 1 current, the second group of four counts.
    // In the last case the right edge, -50 + 2000 = 1950, is cut to 1280 and the left one to 0. A
    // dpi of 120.4 becomes 120, and text that is no number gives 96, as when nothing is set.
    struct Case {
        const char* name;
        std::vector<long> workArea; // empty: none
        std::vector<long> currentDesktop;
        std::string resources;
        Box expectedArea;
        int expectedDpi;
    } cases[] = {
        {"nothing set", {}, {}, "", {0, 0, 1280, 800}, 96},
        {"a panel at the top", {0, 24, 1280, 776}, {}, "Xft.dpi:\t144\n", {0, 24, 1280, 800}, 144},
        {"second desktop current",
         {0, 24, 1280, 776, 0, 0, 1200, 800},
         {1},
         "Xft.antialias:\t1\nXft.dpi:\t120.4\n",
         {0, 0, 1200, 800},
         120},
        {"work area beyond the screen is cut",
         {-50, 0, 2000, 790},
         {},
         "Xft.dpi: nonsense\n",
         {0, 0, 1280, 790},
         96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root properties outlive a case, so an empty list has to delete what the case before may
        // have set.
        if (c.workArea.empty())
            inspector.deleteRootProperty("_NET_WORKAREA");
        else
            inspector.setRootCardinals("_NET_WORKAREA", c.workArea);
        if (c.currentDesktop.empty())
            inspector.deleteRootProperty("_NET_CURRENT_DESKTOP");
        else
            inspector.setRootCardinals("_NET_CURRENT_DESKTOP", c.currentDesktop);
        inspector.setRootText("RESOURCE_MANAGER", c.resources);
        // Asked without handling any events since the change, so the answer may not depend on the
        // loop having run in between.
        ScreenFacts facts = backend->screen();
        EXPECT_EQ(facts.width, 1280);
        EXPECT_EQ(facts.height, 800);
        EXPECT_EQ(facts.workArea, c.expectedArea);
        EXPECT_EQ(facts.dpi, c.expectedDpi);
    }
}

TEST(X11Backend, WaitEndsAtDeadlineOnWakeAndOnSessionEnd) {
    VirtualDisplay server;
    auto backend = open();
    Events events(*backend);
    auto start = Clock::now();
    EXPECT_TRUE(backend->wait(start + std::chrono::milliseconds(100)).empty());
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));

    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        backend->wake();
    });
    start = Clock::now();
    // There is no deadline, so it is the wake from the other thread that has to end this wait.
    backend->wait(std::nullopt);
    waker.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));

    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        // By default each of these signals would end the test process. That it goes on shows that
        // the back end handles them from its opening, and the wait after it must find exactly one
        // event for each signal.
        raise(signal);
        std::vector<Event> ended = backend->wait(std::nullopt);
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].kind, EventKind::EndSession);
    }
}

TEST(X11Backend, LostConnectionEndsTheSessionWithoutExiting) {
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    SurfaceId id = showSurface(*backend, inspector, popupHints("doomed"), Box{0, 0, 20, 20});
    // The inspector's connection breaks along with the back end's, so the inspector is not used
    // from here on.
    server.killServer();
    auto end = events.waitFor([](const Event& e) { return e.kind == EventKind::EndSession; });
    ASSERT_TRUE(end);
    // Every call is harmless now, and the back end closes quietly.
    backend->configure(id, Box{5, 5, 25, 25}, true, true);
    EXPECT_EQ(backend->clipboardText(), std::nullopt);
    // The end of the session is reported once: a later wait returns no events, not a second
    // EndSession.
    EXPECT_TRUE(backend->wait(Clock::now() + std::chrono::milliseconds(20)).empty());
}

// A large property written after the server went away, before the back end noticed (an icon of
// every size, shown as the session ends): the call returns, and the loss is reported. Run in a
// child of its own, so that a call that never returns fails the test instead of hanging it.
TEST(X11Backend, ALargeIconWrittenAfterTheServerWentAwayReturns) {
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    SurfaceId id = showSurface(*backend, inspector, popupHints("iconic"), Box{0, 0, 20, 20});
    IconImage icon{256, 256, std::vector<std::uint32_t>(256 * 256, 0xFF2040C0u)};
    // The back end's loop does not run between this and the fork, so the child's copy still takes
    // the connection for a working one when it writes the icon.
    server.killServer();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If setIcon or wait never returns, SIGALRM ends the child after 10 s. The waitpid below
        // then returns and WIFEXITED is false, which fails the test.
        alarm(10);
        backend->setIcon(id, std::span<const IconImage>(&icon, 1));
        // The deadline is already reached, so wait returns only what is there at once: an event
        // gives exit code 0, none gives 2. _exit skips destructors and exit handlers, which in the
        // child would act on the parent's server process and test state.
        _exit(backend->wait(Clock::now()).empty() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the write never returned";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the loss was not reported";
}

TEST(X11Backend, ConfigureMovesWithoutEchoingMovedEvents) {
    VirtualDisplay server;
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    const Box start{100, 100, 140, 120};
    SurfaceId id = showSurface(*backend, inspector, popupHints("moving"), start);
    EXPECT_FALSE(backend->beginSystemMove(id, 110, 110, 1)); // no manager: the caller moves
    // A drag done by the window system: many quick moves, only the last one counts.
    Box frame = start;
    // Step 40 ends at {100 + 120, 100 + 40, 140 + 120, 120 + 40} = {220, 140, 260, 160}. The
    // server answers the moves with notifications of its own, and none of them may come out as
    // Moved: a caller following them would be pulled back to places it has already left.
    for (int step = 1; step <= 40; ++step) {
        frame = Box{start.left + step * 3, start.top + step, start.right + step * 3,
                    start.bottom + step};
        backend->configure(id, frame, true, false);
    }
    std::vector<Event> echoes = events.pump(200);
    EXPECT_TRUE(std::none_of(echoes.begin(), echoes.end(),
                             [](const Event& e) { return e.kind == EventKind::Moved; }));
    EXPECT_EQ(inspector.placement(x11::nativeWindow(*backend, id)), frame);
    // A move made by another client is reported.
    run("xdotool windowmove " + std::to_string(x11::nativeWindow(*backend, id)) + " 300 200");
    auto moved = events.waitFor([](const Event& e) { return e.kind == EventKind::Moved; });
    ASSERT_TRUE(moved);
    // Only the position was changed from outside; the size stays 40 x 20.
    EXPECT_EQ(moved->area, (Box{300, 200, 340, 220}));
}

TEST(X11Backend, ClipboardIsServedAndRead) {
    VirtualDisplay server;
    auto backend = open();
    Events events(*backend);
    const std::string text = "12:34 時計 café";
    backend->setClipboardText(text);
    // STRING is Latin-1: the two Japanese characters do not exist in it and become question marks,
    // while é becomes the single byte 0xe9.
    struct Case {
        const char* target;
        std::string expected;
    } cases[] = {
        {"UTF8_STRING", text},
        {"TEXT", text},
        {"STRING", "12:34 ?? caf\xe9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::string got;
        // xclip waits until the clipboard's owner answers, and the owner is the back end on this
        // thread. Running it here directly would block the loop that has to serve it, so it gets a
        // thread, and `timeout` ends it if no answer comes.
        std::thread reader([&] {
            got = run(std::string("timeout 5 xclip -o -selection clipboard -t ") + c.target);
        });
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (reader.joinable() && Clock::now() < deadline) {
            backend->wait(Clock::now() + std::chrono::milliseconds(20));
            if (!got.empty())
                break;
        }
        reader.join();
        EXPECT_EQ(got, c.expected);
    }
    std::string targets;
    std::thread reader(
        [&] { targets = run("timeout 5 xclip -o -selection clipboard -t TARGETS"); });
    // Runs the loop so that the request for the list of targets is answered while xclip waits.
    pump(*backend, 300);
    reader.join();
    for (const char* target : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"})
        EXPECT_NE(targets.find(target), std::string::npos) << target;
    // The back end owns the clipboard itself at this point and must give its own text back.
    EXPECT_EQ(backend->clipboardText(), text);

    // Text owned by another client, short and long (the long one comes in INCR pieces).
    for (std::size_t size : {std::size_t(11), std::size_t(3'000'000)}) {
        SCOPED_TRACE(size);
        std::string other(size, 'x');
        // The replaced text is 11 characters long: it is the whole short text and the beginning of
        // the long one.
        other.replace(0, 11, "from xclip.");
        const std::string file = testing::TempDir() + "clipboard.txt";
        if (FILE* out = std::fopen(file.c_str(), "wb")) {
            std::fwrite(other.data(), 1, other.size(), out);
            std::fclose(out);
        }
        // `run` reads until its pipe is closed, and xclip stays in the background to serve the
        // text. Its output goes to /dev/null, as it would otherwise hold the pipe open and `run`
        // would not return.
        run("xclip -i -selection clipboard -loops 1 " + file + " >/dev/null 2>&1 &");
        std::optional<std::string> read;
        // xclip needs a moment to become the owner, and until then a read can still give the
        // earlier text. The loop tries for at least 100 * 20 ms = 2 s.
        for (int i = 0; i < 100 && read != other; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            read = backend->clipboardText();
        }
        // EXPECT_TRUE with a short excerpt keeps a failure from printing three million characters,
        // as EXPECT_EQ would.
        EXPECT_TRUE(read == other) << (read ? read->substr(0, 40) : "nothing");
    }
}

// A program slow to handle a press asks for the manager's move when the button is up already:
// the manager takes the pointer for a move that waits for a release gone by, until it is called
// off, and then lets go of the pointer with the window where it was.
TEST(X11Backend, AManagersMoveAskedForAfterTheReleaseCanBeCalledOff) {
    VirtualDisplay server(true);
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    const Box at{300, 0, 460, 80};
    SurfaceId clock = showSurface(*backend, inspector, popupHints("clock"), at);
    const std::uint32_t clockWindow = x11::nativeWindow(*backend, clock);
    run("xdotool mousemove 310 10 click 1");
    // The release must have arrived before the move is asked for: that makes the request late,
    // with no further release to end the move.
    ASSERT_TRUE(events.waitFor(EventKind::ButtonRelease));
    ASSERT_TRUE(backend->beginSystemMove(clock, 310, 10, 1));
    auto pointerTaken = [] { return testing_x11::probeGrabs().pointerTaken; };
    bool taken = false;
    // The manager acts on the request in its own process, so its grab is looked for over 200 turns
    // of 10 ms, at least 2 s. The release of the grab is waited for in the same way below.
    for (int i = 0; i < 200 && !taken; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        taken = pointerTaken();
    }
    EXPECT_TRUE(taken) << "the manager never began its move";
    backend->cancelSystemMove(clock);
    bool released = false;
    for (int i = 0; i < 200 && !released; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        released = !pointerTaken();
    }
    EXPECT_TRUE(released) << "the manager kept the pointer";
    // If the manager were still moving the window, it would follow the pointer by 90, 50 from the
    // point given to beginSystemMove. The unchanged placement shows that the move is really over.
    run("xdotool mousemove 400 60");
    pump(*backend, 100);
    EXPECT_EQ(inspector.placement(clockWindow), at);
}

TEST(X11Backend, WindowManagerMovesClosesAndKeepsTopmostAbove) {
    VirtualDisplay server(true);
    Inspector inspector;
    auto backend = open();
    Events events(*backend);
    SurfaceId clock = showSurface(*backend, inspector, popupHints("clock"), Box{300, 0, 460, 80});
    std::uint32_t clockWindow = x11::nativeWindow(*backend, clock);
    pump(*backend, 200);
    // Undecorated: the manager's frame is the window itself.
    std::uint32_t frame = inspector.topLevelOf(clockWindow);
    EXPECT_EQ(inspector.placement(frame), (Box{300, 0, 460, 80}));
    EXPECT_EQ(inspector.placement(clockWindow), (Box{300, 0, 460, 80}));

    // A normal window raised over the clock stays below it.
    SurfaceId normal = showSurface(*backend, inspector, hintsFor(SurfaceRole::Normal, "normal"),
                                   Box{250, 0, 500, 200});
    backend->configure(normal, Box{250, 0, 500, 200}, true, true);
    run("xdotool windowactivate --sync " + std::to_string(x11::nativeWindow(*backend, normal)) +
        " windowraise " + std::to_string(x11::nativeWindow(*backend, normal)));
    pump(*backend, 200);
    std::vector<std::uint32_t> order = inspector.stacking();
    auto position = [&](std::uint32_t w) {
        // Stacking is compared between top-level windows, and a managed window can sit inside the
        // manager's frame, so each window is first traced up to its top level. A later place in
        // the list means higher on the screen.
        return std::find(order.begin(), order.end(), inspector.topLevelOf(w)) - order.begin();
    };
    EXPECT_GT(position(clockWindow), position(x11::nativeWindow(*backend, normal)));

    // The manager's move, started from a press, is reported as Moved.
    run("xdotool mousemove 310 10 mousedown 1");
    // The move is asked for only once the press has reached the back end, so the button is down
    // when the manager takes over.
    ASSERT_TRUE(events.waitFor([](const Event& e) { return e.kind == EventKind::ButtonPress; }));
    EXPECT_TRUE(backend->beginSystemMove(clock, 310, 10, 1));
    x11::sync(*backend);
    // The request has reached the server after the sync, but the manager still has to take the
    // pointer. Motion sent before that would be missing from the move.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run("xdotool mousemove 330 40; sleep 0.1; xdotool mousemove 350 70; sleep 0.1; xdotool mouseup "
        "1");
    // The manager may report several places on the way, so the last Moved of the clock is kept.
    std::optional<Event> moved;
    for (const Event& e : events.pump(500))
        if (e.kind == EventKind::Moved && e.surface == clock)
            moved = e;
    ASSERT_TRUE(moved);
    // The pointer went from 310, 10 to 350, 70, which is 40 to the right and 60 down: {300 + 40, 0
    // + 60, 460 + 40, 80 + 60}.
    EXPECT_EQ(moved->area, (Box{340, 60, 500, 140}));

    // The manager's close becomes CloseRequest.
    inspector.requestClose(clockWindow);
    auto close = events.waitFor([clock](const Event& e) {
        return e.kind == EventKind::CloseRequest && e.surface == clock;
    });
    EXPECT_TRUE(close);
    EXPECT_EQ(x11::unexpectedErrorCount(), 0u);
}

} // namespace
