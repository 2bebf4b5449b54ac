// The X11 back end, class X11Backend: the windows, the events and the wait behind
// openX11Backend, in X11Backend.cpp (connection, surfaces, waiting), EventTranslation.cpp (the
// handler table from X events to Events), WindowManagerHints.cpp and ScreenQuery.cpp. It owns one
// of each of its other concerns and hands them their events: our selections (SelectionOwner.h),
// the drop target (DragTarget.h), the reader of other clients' selections that both use
// (SelectionReader.h), the keys (KeyInput.h) and the session manager's client (SessionClient.h).
// Only files in this directory include it.
#pragma once

#include "platform/display/Backend.h"
#include "platform/display/Wakeups.h"
#include "platform/display/x11/EventKinds.h"
// X11 headers only from here on: they define macros named like event kinds.
#include "platform/display/x11/Atoms.h"
#include "platform/display/x11/DragTarget.h"
#include "platform/display/x11/KeyInput.h"
#include "platform/display/x11/Presenter.h"
#include "platform/display/x11/SelectionOwner.h"
#include "platform/display/x11/SelectionReader.h"
#include "platform/display/x11/SessionClient.h"
#include "platform/display/x11/Shape.h"
#include "platform/display/x11/ShapeRecord.h"
#include "platform/display/x11/TestHooks.h"

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace display::x11 {

// The server keeps window coordinates in 16 bits: a window reaching past 32767 on either axis is
// not drawn at all. A surface's X window is therefore the part of its frame that ends there (what
// lies beyond is off every screen): its extent along an axis where the frame starts at `origin`
// and is `size` long; at least 1.
unsigned windowExtent(int origin, int size);

class X11Backend final : public Backend {
public:
    // Takes ownership of the open connection.
    explicit X11Backend(Display* display);
    ~X11Backend() override;

    SurfaceId createSurface(const SurfaceHints& hints, Box frame) override;
    void destroySurface(SurfaceId id) override;
    void configure(SurfaceId id, Box frame, bool shown, bool raise) override;
    void setTitle(SurfaceId id, const std::string& utf8) override;
    void setIcon(SurfaceId id, std::span<const IconImage> images) override; // WindowManagerHints
    void setModal(SurfaceId id, bool modal) override;                       // WindowManagerHints
    void setTopmost(SurfaceId id, bool topmost) override;                   // WindowManagerHints
    std::optional<std::string> desktopParentHandle(SurfaceId id) override;  // WindowManagerHints
    std::optional<Box> frameExtents(SurfaceId id) override;
    void setShape(SurfaceId id, bool shaped, const ShapeSource& shape) override;
    void present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) override;
    bool composites() override;                                                   // Compositing
    void setBlend(SurfaceId id, bool blend, const ShapeSource& visible) override; // Compositing
    using Backend::wait;
    std::vector<Event> wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                            std::span<DescriptorWatch> watches) override;
    void wake() override;
    ScreenFacts screen() override;
    bool beginSystemMove(SurfaceId id, int x, int y, int button) override;
    void cancelSystemMove(SurfaceId id) override;
    void grabInput(SurfaceId id, bool grab) override;
    void setDropTarget(SurfaceId id, bool accepts) override;
    void setClipboardText(const std::string& utf8) override;
    std::optional<std::string> clipboardText() override;
    void bell() override;
    void setPrimaryText(const std::string& utf8) override;
    std::optional<std::string> primaryText() override;

    Window windowOf(SurfaceId id) const;
    void setShapeTransfer(ShapeTransfer transfer) { m_shapeTransfer = transfer; }
    void sync();
    bool usesShm(SurfaceId id) const;
    std::uint64_t presentedPixels(SurfaceId id) const;

    // Called by the I/O error handlers when the connection is gone: no Xlib call after this.
    void connectionLost() { m_lost = true; }
    Display* connection() const { return m_display; }

private:
    struct Surface {
        Window window = 0;
        Window parent = 0; // the window manager's frame once reparented
        SurfaceHints hints;
        Box frame; // where the window is, as far as we know
        bool mapped = false;
        unsigned long lastConfigureSerial = 0; // serial of our last move or resize
        bool modal = false;                    // _NET_WM_STATE_MODAL asked for
        std::optional<Box> extents;            // the manager's frame, once it says
        long events = 0;                       // the event mask chosen at creation
        std::unique_ptr<Presenter> presenter;
        ShapeRecord shape; // the last setShape's, which bounds the window unless it is blended
        // A blended surface's window has the 32-bit visual; its presents go premultiplied
        // through `premultiplied`, frame-sized, of which each present writes its dirty boxes.
        bool blended = false;
        std::vector<std::uint32_t> premultiplied;
    };

    Surface* find(SurfaceId id);
    const Surface* find(SurfaceId id) const;
    SurfaceId surfaceOf(Window window) const;
    void push(const Event& event);
    void raiseTopmostLayer();

    // A new X window for the surface's hints at `frame`, of the 32-bit visual when `argb`.
    Window makeWindow(const SurfaceHints& hints, Box frame, long events, bool argb);

    // Compositing.cpp
    void watchCompositor();
    void onCompositorChange();
    // The surface moves to a new X window of the other visual, keeping everything else.
    void replaceWindow(SurfaceId id, Surface& surface, bool argb);
    // The view to present of a blended surface: `pixels` premultiplied by their alpha.
    PixelView premultiply(Surface& surface, const PixelView& pixels, std::span<const Box> dirty);

    // WindowManagerHints.cpp
    void applyHints(Surface& surface);
    void setWmState(Surface& surface);
    void setSizeHints(Surface& surface);
    void setNames(Surface& surface, const std::string& utf8);
    // A _NET_WM_STATE change of a mapped window, asked of the manager (1 add, 0 remove).
    void sendWmState(Surface& surface, long action, AtomId state);
    // Reads the manager's _NET_FRAME_EXTENTS of the surface; true when they changed.
    bool readFrameExtents(Surface& surface);
    bool windowManagerSupports(AtomId atom);
    // A _NET_WM_MOVERESIZE request about `window` to the window manager.
    void sendMoveresize(Window window, long x, long y, long action, long button);
    // The end of the manager's move begun last, when no event of ours showed it: the button
    // may have come up between our ungrab and the manager's grab, its release going to another
    // window, and the manager may then never move the window or never stop. Once the pointer
    // shows the button up, the move is called off and the window system hears of the release.
    void checkSystemMove();

    // ScreenQuery.cpp: the monitors, and their changes (RandR notices, the manager's new
    // _NET_WORKAREA) told as one ScreenChanged.
    void watchScreen();
    bool onScreenEvent(XEvent& event); // true when it was RandR's
    void pushScreenChanged();

    // EventTranslation.cpp
    void dispatch(XEvent& event);
    void onButton(XEvent& event);
    void onMotion(XEvent& event);
    void onEnter(XEvent& event);
    // A pointer move to (x, y) on the screen over `window`, with the buttons and keys of `state`.
    void pushPointerMove(Window window, int x, int y, unsigned state, Time time);
    void onLeave(XEvent& event);
    void onExpose(XEvent& event);
    void onConfigure(XEvent& event);
    void onReparent(XEvent& event);
    void onFocus(XEvent& event);
    void onKey(XEvent& event);
    void onClientMessage(XEvent& event);
    void onMapping(XEvent& event);
    void onProperty(XEvent& event); // frame extents, else the selection owner's
    void onSelectionRequest(XEvent& event) { m_selections->onSelectionRequest(event); }
    void onSelectionClear(XEvent& event) { m_selections->onSelectionClear(event); }
    using Handler = void (X11Backend::*)(XEvent&);
    static const std::array<Handler, LASTEvent> handlers;

    // Waits until `deadline` for an event that `match` accepts, answering the selection owner's
    // requests meanwhile; the other events stay queued.
    bool waitForEvent(const SelectionReader::Match& match, XEvent& out,
                      SelectionReader::Deadline deadline);

    Display* m_display;
    int m_screen;
    Window m_root;
    Visual* m_visual;
    int m_depth;
    Atoms m_atoms;
    ShapeSupport m_shape;
    // Blending: the screen's 32-bit TrueColor visual and its colormap (none without one), the
    // compositing manager's selection, whether someone holds it, and XFIXES' first event.
    Visual* m_argbVisual = nullptr;
    Colormap m_argbColormap = 0;
    Atom m_compositorSelection = 0;
    bool m_compositorRuns = false;
    int m_fixesEventBase = -1;
    bool m_shmUsable = false;
    ShapeTransfer m_shapeTransfer = ShapeTransfer::Auto;
    int m_randrEvent = -1;        // RandR's first event number, when the server has monitors
    bool m_randrMonitors = false; // RandR 1.5: monitors as the user arranged them
    Wakeups m_wakeups;
    std::unique_ptr<SessionClient> m_session; // the session manager's client, when there is one
    std::unique_ptr<KeyInput> m_keys;
    std::unique_ptr<SelectionReader> m_reader; // pastes and drops
    std::unique_ptr<SelectionOwner> m_selections;
    std::unique_ptr<DragTarget> m_drops;
    std::unordered_set<unsigned> m_keysHeld; // key codes pressed and not yet released
    SurfaceId m_inputGrab = NoSurface;       // the surface holding the pointer and keyboard
    // The manager's move begun by beginSystemMove, until an event or checkSystemMove shows
    // the button up.
    struct SystemMove {
        SurfaceId surface = NoSurface;
        int button = 1;
        bool moved = false; // the manager has moved the surface since
    };
    std::optional<SystemMove> m_systemMove;
    std::map<SurfaceId, Surface> m_surfaces;
    std::unordered_map<Window, SurfaceId> m_byWindow;
    SurfaceId m_nextId = 1;
    std::vector<Event> m_pending;
    // The serial of the next request when the X queue was last found empty after reading: while
    // it is still the next one, nothing can have come in but what poll reports.
    unsigned long m_quietRequest = 0;
    // When the last poll found nothing on any descriptor (the epoch: not lately).
    std::chrono::steady_clock::time_point m_lastQuietPoll;
    std::optional<Box> m_lastExtents; // the frame the manager gave a surface last
    Time m_lastTime = CurrentTime;
    bool m_lost = false;
    bool m_lostReported = false;
};

} // namespace display::x11
