// The headless display: a virtual screen in memory (1920 x 1080 at 96 DPI unless told otherwise)
// on which the same window system runs as on X11. Tests inject pointer input and read the
// composited screen back as pixels or PNG.
//
//  [X] Surfaces in z-order, topmost layer above the normal one
//  [X] Shapes: a surface shows and takes input only inside its boxes
//  [X] Pointer input with the implicit grab a pressed button makes; a move off every surface
//      is reported once as PointerLeave, and so is a surface moved, reshaped, hidden or
//      destroyed from under the resting pointer
//  [X] Key input (virtual-key code and typed text); an input grab (a popup menu) gets all input
//  [X] Close requests, exposures, end of session and the session manager's requests, injected
//  [X] Clipboard text, and the primary selection (a test plays another program's part by
//      setting it)
//  [X] Dropped files, injected, on surfaces that take them (setDropTarget)
//  [X] Interactive move as a window manager does it, when asked (setMovesWindows), until the
//      button comes up or it is called off; otherwise left to the window system
//      (beginSystemMove returns false)
//  [ ] wake: nothing arrives on its own, so a wait sleeps to its deadline only with nothing
//      queued
//  [X] The caller's descriptors in a wait (DescriptorWatch), polled until its deadline
//  [X] Frames around decorated surfaces, drawn flat with a title bar in the composed screen,
//      of the widths the surface's hints ask for unless a test sets others (setFrameExtents)
//  [X] Icons and the modal mark, kept for tests to read
//  [X] Monitors, as many as a test sets (setScreen), their change told by ScreenChanged
#pragma once

#include "platform/display/Backend.h"

#include <deque>
#include <map>
#include <optional>

namespace display {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(ScreenFacts facts = {});

    SurfaceId createSurface(const SurfaceHints& hints, Box frame) override;
    void destroySurface(SurfaceId id) override;
    void configure(SurfaceId id, Box frame, bool shown, bool raise) override;
    void setTitle(SurfaceId id, const std::string& utf8) override;
    void setTopmost(SurfaceId id, bool topmost) override;
    void setShape(SurfaceId id, bool shaped, const ShapeSource& shape) override;
    void present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) override;
    bool composites() override { return m_composites; }
    void setBlend(SurfaceId id, bool blend, const ShapeSource& visible) override;
    using Backend::wait;
    std::vector<Event> wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                            std::span<DescriptorWatch> watches) override;
    void wake() override {}
    ScreenFacts screen() override { return m_facts; }
    bool beginSystemMove(SurfaceId id, int x, int y, int button) override;
    void cancelSystemMove(SurfaceId id) override;
    void grabInput(SurfaceId id, bool grab) override;
    void setDropTarget(SurfaceId id, bool accepts) override;
    void setIcon(SurfaceId id, std::span<const IconImage> images) override;
    void setModal(SurfaceId id, bool modal) override;
    std::optional<Box> frameExtents(SurfaceId id) override;
    void setClipboardText(const std::string& utf8) override;
    std::optional<std::string> clipboardText() override { return m_clipboard; }
    void bell() override { ++m_bells; }
    void setPrimaryText(const std::string& utf8) override;
    std::optional<std::string> primaryText() override { return m_primary; }

    // What a test sees of one surface.
    struct SurfaceState {
        SurfaceHints hints;
        Box frame;
        bool shown = false;
        bool shaped = false;
        std::vector<Box> shape;            // surface coordinates
        std::vector<std::uint32_t> pixels; // what was presented, frame-sized, top row first
        int presents = 0;
        int shapeChanges = 0;
        bool dropTarget = false; // files dropped on it find a window that takes them
        // Whether the surface was already shaped the first time it was shown, and how.
        std::optional<bool> shapedWhenFirstShown;
        std::optional<Box> frameWhenFirstShown;
        std::vector<IconImage> icon;
        bool modal = false;
        // Blended surfaces: the visible shape (setShape's stays the input shape) and each
        // presented pixel's alpha, frame-sized; opaque ones have neither.
        bool blended = false;
        std::vector<Box> visible;
        std::vector<std::uint8_t> alpha;
    };

    void setWorkArea(Box area) { m_facts.workArea = area; }
    // Blend surfaces by their alpha from now on, or no longer, as a compositing manager that
    // starts or ends would; the window system hears of it through CompositingChanged.
    void setCompositing(bool on);
    // Move windows by the pointer as a window manager would: from beginSystemMove until the
    // button comes up, the display keeps the pointer's events and moves the surface itself.
    void setMovesWindows(bool on) { m_movesWindows = on; }
    // New facts of the screen, as when a monitor is plugged in or out: ScreenChanged follows.
    void setScreen(const ScreenFacts& facts);
    // Frame decorated surfaces with these widths (left, top, right, bottom), as a window manager
    // with a look of its own would, instead of the widths their hints ask for (none: those
    // again). Each decorated surface hears of its new frame through FrameChanged.
    void setFrameExtents(std::optional<Box> extents);
    // The frame drawn around a surface: its widths, none for a surface without decoration.
    std::optional<Box> frameOf(SurfaceId id) const;

    // Input as a user would give it; each becomes an event for the surface under the pointer.
    void movePointer(int x, int y);
    void pressButton(int button, int x, int y);
    void releaseButton(int button, int x, int y);
    void click(int button, int x, int y);
    // A key goes down typing `text` (UTF-8, may be empty); pressing it again while it is down
    // is the display's repeat. typeText presses and releases a key for each character.
    void pressKey(int key, const std::string& text = {});
    void releaseKey(int key);
    void typeText(const std::string& utf8);
    // The surface holding the input grab, or NoSurface.
    SurfaceId inputGrab() const { return m_inputGrab; }
    void requestClose(SurfaceId id);
    // The surface must show `area` (surface coordinates) again, as a display that keeps no
    // pixels of covered windows asks once a window that lay over it has gone.
    void expose(SurfaceId id, Box area);
    // Files dragged from elsewhere and dropped at the screen point (x, y), as absolute UTF-8
    // paths. As a drag source on a real display does, this drops only on a surface that is a
    // drop target; false when the topmost surface there is none (nothing happens then).
    bool dropFiles(int x, int y, std::vector<std::string> paths);
    void endSession();
    // A session manager's request: SessionSave, SessionCancelled or SessionDie.
    void sessionRequest(EventKind kind);

    const SurfaceState* surface(SurfaceId id) const;
    // Shown surfaces from the bottom to the top.
    std::vector<SurfaceId> stacking() const;
    // The topmost shown surface whose shape holds the screen point, or NoSurface.
    SurfaceId surfaceAt(int x, int y) const;
    std::size_t surfaceCount() const { return m_surfaces.size(); }
    // How often the bell rang.
    int bells() const { return m_bells; }

    // The screen as the user sees it: the desktop colour where no surface is.
    std::vector<std::uint32_t> composite() const;
    std::uint32_t pixelAt(int x, int y) const;
    bool writePng(const std::string& path) const;

    static constexpr std::uint32_t DesktopColour = 0x00336699;
    static constexpr std::uint32_t FrameColour = 0x00404850;   // a frame's edges
    static constexpr std::uint32_t CaptionColour = 0x005A6E82; // its title bar
    static constexpr std::uint32_t TitleColour = 0x00FFFFFF;   // the title's letters

private:
    bool inShape(const SurfaceState& s, int x, int y) const;
    void drawFrame(std::vector<std::uint32_t>& screen, const SurfaceState& s) const;
    void pointerEvent(EventKind kind, int button, int x, int y);
    void noteSurfacesChanged(); // after a surface moved, changed its shape, was shown or hidden

    ScreenFacts m_facts;
    std::map<SurfaceId, SurfaceState> m_surfaces;
    std::vector<SurfaceId> m_order; // bottom to top
    std::deque<Event> m_events;
    std::optional<std::string> m_clipboard;
    std::optional<std::string> m_primary;
    std::optional<Box> m_frameExtents; // setFrameExtents'
    SurfaceId m_next = 1;
    SurfaceId m_grab = NoSurface;      // the implicit grab of a held button
    SurfaceId m_inputGrab = NoSurface; // grabInput's
    std::vector<int> m_keysDown;
    struct Moving {
        SurfaceId id;
        int button;
        int x, y; // pointer at the start
        Box start;
    };
    bool m_movesWindows = false;
    bool m_composites = false;
    std::optional<Moving> m_moving;
    unsigned m_buttons = 0;
    std::uint32_t m_time = 0;
    SurfaceId m_pointerOver = NoSurface; // the surface the last move was on
    int m_pointerX = 0;                  // where the last pointer event was
    int m_pointerY = 0;
    int m_bells = 0;
};

} // namespace display
