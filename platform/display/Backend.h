// The narrow interface between the window system (platform/user) and a display: native surfaces
// with hints, their shape and pixels, events, and the facts of the screen.
//
// Two back ends implement it: headless/ (a virtual screen in memory, for tests and snapshots)
// and x11/ (a real X server). The interface uses plain types of its own, so a back end never
// sees the Windows-style headers and they never see X11's. Every back end does all the pure
// calls; the calls with a body here are optional, and each says what a display that leaves it
// out does and what the window system does then. tests/display/BackendContractTest.cpp runs the
// same cases against every back end.
#pragma once

#include "platform/display/Box.h"
#include "platform/display/Features.h"
#include "platform/display/ShapeSource.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace display {

using SurfaceId = std::uint64_t;
inline constexpr SurfaceId NoSurface = 0;

// What kind of native window a top-level window wants to be.
enum class SurfaceRole { Normal, Dialog, Menu, Tooltip };

struct SurfaceHints {
    SurfaceRole role = SurfaceRole::Normal;
    bool topmost = false;
    bool skipTaskbar = false; // tool windows and owned popups
    // Decorated surfaces are the client area of a window whose frame and caption the display
    // draws around them (a window manager's frame); false for popups without a caption.
    bool decorated = true;
    // The frame the window system would draw itself for such a window (left, top, right and
    // bottom widths): a display that sizes its frames by the window may take it.
    Box frameInsets;
    // Whether the display should give the surface the keyboard focus when the user picks it
    // (set for decorated surfaces: dialogs and main windows).
    bool takesFocus = false;
    SurfaceId owner = NoSurface;
    std::string title;     // UTF-8
    std::string className; // the program's name, for WM_CLASS
    // The program's desktop entry, by its name without ".desktop" ("org.korvessa.Hlvry"), which
    // names its icon and its place in menus and docks; empty when the program has none.
    std::string appId;
};

// Finished 32-bit pixels (0x00RRGGBB in a uint32_t), top row first.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels
    // For a blended surface (Backend::setBlend): each pixel's alpha, 0 transparent .. 255
    // opaque, `alphaStride` bytes a row; the pixels themselves are not premultiplied. Null for
    // an opaque surface.
    const std::uint8_t* alpha = nullptr;
    int alphaStride = 0;
};

// One image of a window's icon: width x height pixels 0xAARRGGBB, top row first.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// One monitor: where it lies on the screen, and the part of it that panels and docks leave to
// windows.
struct Monitor {
    Box bounds;
    Box workArea;
    bool operator==(const Monitor&) const = default;
};

struct ScreenFacts {
    int width = 1920;
    int height = 1080;
    Box workArea{0, 0, 1920, 1080}; // the primary monitor's
    int dpi = 96;
    // Every monitor, the primary one first; empty stands for one monitor, the whole screen with
    // `workArea`.
    std::vector<Monitor> monitors;
    // No monitor at all, not even the screen (a compositor whose every output has gone): there
    // is nowhere to keep windows, and they stay where they are until a monitor comes.
    bool noMonitor = false;
};

enum class EventKind {
    PointerMove, // x, y; buttons held in `buttons`
    ButtonPress, // button 1 left, 2 middle, 3 right
    ButtonRelease,
    CloseRequest, // the window manager asks the surface to close
    Expose,       // `area` (surface coordinates) must be presented again
    Moved,        // the surface now lies at `area` (screen coordinates), moved by the display
    FocusIn,
    FocusOut,
    EndSession, // the session ends (signal, lost connection): save and quit
    // The session manager asks the program to save its state, the session may end: save, and
    // go on until SessionDie or SessionCancelled.
    SessionSave,
    SessionCancelled, // the end of the session announced by SessionSave is called off
    SessionDie,       // the session manager ends the program, told by a SessionSave already
    TimeChanged,      // the system clock was set
    KeyPress,         // `key` went down (`repeat`: held down, the display repeats it); `text` typed
    KeyRelease,       // `key` went up
    Drop,             // files were dropped at (x, y) on the surface: `paths`, never empty
    // The pointer went on to a place that is none of our surfaces, at x, y; no moves are
    // reported from there until it comes back.
    PointerLeave,
    // The frame the display draws around a decorated surface changed or became known: `area`
    // holds the widths of its left, top, right and bottom sides.
    FrameChanged,
    // The monitors or their work areas changed (one plugged in or out, a new size, a panel
    // moved): screen() tells the new facts.
    ScreenChanged,
    // The display began or ceased to blend surfaces with what lies behind them (composites()).
    CompositingChanged,
};

struct Event {
    EventKind kind = EventKind::PointerMove;
    SurfaceId surface = NoSurface; // the surface under the pointer or concerned
    int x = 0;                     // pointer position in screen coordinates
    int y = 0;
    int button = 0;
    unsigned buttons = 0;   // bit 0 left, bit 1 middle, bit 2 right
    unsigned modifiers = 0; // bit 0 shift, bit 1 control, bit 2 alt
    std::uint32_t time = 0; // milliseconds, the display's own clock
    Box area;
    // Keys: the virtual-key code (the window system's VK_ numbers), whether a press is the
    // display's repeat of a held key, and the text the press typed as UTF-8 (empty for keys
    // that type nothing, such as the arrows; several characters after a compose sequence or an
    // input method's commit).
    int key = 0;
    bool repeat = false;
    std::string text;
    // Drop: the local files dropped, as absolute UTF-8 paths in the order the source gave them.
    std::vector<std::string> paths;
};

// A descriptor from outside the display that a wait watches besides its own, for that wait
// alone (the desktop's bus while its file chooser is open): `fd` (-1: none), `events` as poll(2)
// takes them (POLLIN, POLLOUT, POLLPRI), and `ready`, set by the wait: what it found of them and
// of POLLHUP, POLLERR and POLLNVAL, as poll(2) reports them, 0 when the wait ended for something
// else. One that cannot be waited on (closed, or a regular file, which poll(2) calls always
// ready) ends the wait at once, told as poll(2) tells it.
struct DescriptorWatch {
    int fd = -1;
    short events = 0;
    short ready = 0;
};
inline constexpr std::size_t MaxWatches = 4;

class Backend {
public:
    virtual ~Backend() = default;

    // Create a hidden native surface at `frame` (screen coordinates).
    virtual SurfaceId createSurface(const SurfaceHints& hints, Box frame) = 0;
    virtual void destroySurface(SurfaceId id) = 0;
    // Move and size the surface, show or hide it, and raise it to the top of its layer if asked.
    virtual void configure(SurfaceId id, Box frame, bool shown, bool raise) = 0;
    virtual void setTitle(SurfaceId id, const std::string& utf8) = 0;
    // The window's icon in one or more sizes (the display picks the one it shows).
    // Optional: a display without icons shows none; the window system needs nothing back.
    virtual void setIcon(SurfaceId id, std::span<const IconImage> images) {
        (void)id, (void)images;
    }
    // Mark the surface modal for its owner while a modal loop runs for it, or no longer.
    // Optional: the window system disables the owners itself; the mark only tells a window
    // manager, and a display without one keeps nothing.
    virtual void setModal(SurfaceId id, bool modal) { (void)id, (void)modal; }
    // How the desktop's own dialogs (its file chooser, through the desktop portal) name the
    // surface as the parent they are modal to: "x11:" and the window's id in hex on X11, the
    // exported handle of the surface on Wayland (where the compositor offers xdg-foreign), empty
    // when the display has no name to give. None for a display that is no desktop's (headless):
    // the window system then asks the desktop for nothing.
    virtual std::optional<std::string> desktopParentHandle(SurfaceId id) {
        (void)id;
        return std::nullopt;
    }
    // The frame widths (left, top, right, bottom in a Box) the display draws around the
    // decorated surface `id`, or around a new decorated surface for NoSurface, when it knows
    // them; a FrameChanged event follows when they change.
    // Optional: a display that draws no frames knows none; the window system then counts the
    // frame widths of the surface's hints (frameInsets).
    virtual std::optional<Box> frameExtents(SurfaceId id) {
        (void)id;
        return std::nullopt;
    }
    // Put the surface into the always-on-top layer, or take it out, shown or hidden; the
    // surface's hints then say the same. Every back end does it (SetWindowPos changes it on a
    // live window): the default is for a display that has no layers at all.
    virtual void setTopmost(SurfaceId id, bool topmost) { (void)id, (void)topmost; }
    // The visible and input shape in surface coordinates, as y-x banded boxes; `shaped` false
    // means the whole rectangle. The back end reads what it keeps out of `shape` during the call.
    // A blended surface (setBlend) takes it as its input shape alone: it is seen within the
    // visible shape that setBlend gave.
    virtual void setShape(SurfaceId id, bool shaped, const ShapeSource& shape) = 0;
    // Show the given pixels of the surface's backing store, only within `dirty`.
    virtual void present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) = 0;

    // Whether the display now blends surfaces with what lies behind them by their alpha (on
    // X11: a compositing manager runs); a CompositingChanged event tells when that changes.
    // Optional: a display that never blends shows every surface opaque, and the window system
    // then never asks for blending.
    virtual bool composites() { return false; }
    // Blend the surface by the alpha its presents carry (PixelView::alpha), seen within
    // `visible`, which may reach past the input shape that setShape gave (a smooth edge's
    // fringe takes no input); with `blend` false, show it opaque within setShape's shape again.
    // Asked to blend only while composites() holds, and again whenever the visible shape or the
    // alpha changes; a present that follows shows the change. Optional, as composites() is.
    virtual void setBlend(SurfaceId id, bool blend, const ShapeSource& visible) {
        (void)id, (void)blend, (void)visible;
    }

    // Wait until an event arrives, `wake` is called, one of the caller's `watches` becomes ready
    // (at most MaxWatches), or the deadline passes (none: wait forever). Returns the events that
    // arrived, possibly none; each watch's `ready` tells what its descriptor became.
    virtual std::vector<Event> wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                                    std::span<DescriptorWatch> watches) = 0;
    // The same with no descriptor of the caller's.
    std::vector<Event> wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
        return wait(deadline, {});
    }
    // Make a `wait` in progress, or the next one, return at once. Safe from a signal handler.
    // A display whose only events are the ones a test injects (headless) may leave it out: its
    // wait returns the queued events at once and sleeps to the deadline only when there are
    // none, and the window system looks at its own queue before every wait.
    virtual void wake() = 0;

    virtual ScreenFacts screen() = 0;

    // Start the display's own interactive move of the surface, button held at (x, y).
    // Returns false when the back end leaves the move to the window system, which then moves
    // the window after the pointer itself.
    virtual bool beginSystemMove(SurfaceId id, int x, int y, int button) = 0;
    // Call off such a move, the surface left where it was: for a release the window system got
    // itself (the button came up before the display took the pointer), which the display's move
    // would otherwise wait for, holding the pointer, until the next release.
    // Optional only for a display whose beginSystemMove always returns false.
    virtual void cancelSystemMove(SurfaceId id) { (void)id; }

    // Send all pointer and key input to this surface while `grab` holds, wherever the pointer
    // is (a popup menu while it is open). Destroying the surface releases the grab too.
    // Optional: without it an open menu hears only of the input over our own surfaces, so a
    // press elsewhere does not close it.
    virtual void grabInput(SurfaceId id, bool grab) { (void)id, (void)grab; }

    // Whether files dropped on the surface find a window that takes them. The display offers
    // only such surfaces as drop targets, and sends Drop events for them alone.
    // Optional: a display that takes no drops sends no Drop events, and nothing is dropped.
    virtual void setDropTarget(SurfaceId id, bool accepts) { (void)id, (void)accepts; }

    // Offer `utf8` to other programs as the clipboard's text; an empty text empties it, and
    // clipboardText has none then.
    virtual void setClipboardText(const std::string& utf8) = 0;
    virtual std::optional<std::string> clipboardText() = 0;

    // Ring the display's bell (MessageBeep). Optional: a display without one stays silent.
    virtual void bell() {}

    // The X primary selection: text the user selected, offered until someone else selects;
    // a middle click pastes it. An empty text gives it up.
    // Optional: a display without one keeps nothing, and a paste of it pastes nothing.
    virtual void setPrimaryText(const std::string& utf8) { (void)utf8; }
    virtual std::optional<std::string> primaryText() { return std::nullopt; }
};

// The back end for a program that `needs` these features (BackendSelection.cpp): Wayland or X11
// as the session offers and HLVRY_DISPLAY asks, else none (nullptr, with the reason).
std::unique_ptr<Backend> openDefaultBackend(Features needs, std::string& whyNot);

} // namespace display
