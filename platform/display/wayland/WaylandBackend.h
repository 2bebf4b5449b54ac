// The Wayland back end, class WaylandBackend: the state behind openWaylandBackend and the members
// its parts define: WaylandBackend.cpp (connection, globals, outputs, surfaces, waiting),
// SurfaceRoles.cpp (layer surfaces and popups: what a shown surface is to the compositor),
// Toplevels.cpp (framed windows: xdg_toplevel and its decoration), PointerInput.cpp (wl_pointer
// to Events, the cursor), KeyboardInput.cpp (wl_keyboard through XkbKeyboard, the focus),
// TextInput.cpp (an input method's text, text-input-v3), Outputs.cpp (the monitors and the
// scale dialogs are laid out at), WindowScale.cpp (a window's pixels in logical coordinates).
// Pixels go through ShmPresenter.h; the clipboard and drops through DataDevice.h, the primary
// selection through PrimarySelection.h. Only files in this directory include it.
#pragma once

#include "platform/display/Backend.h"
#include "platform/display/Wakeups.h"
#include "platform/display/wayland/DataDevice.h"
#include "platform/display/wayland/PrimarySelection.h"
#include "platform/display/wayland/ShmPresenter.h"
#include "platform/display/xkb/XkbKeyboard.h"

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <fractional-scale-v1-client-protocol.h>
#include <relative-pointer-unstable-v1-client-protocol.h>
#include <text-input-unstable-v3-client-protocol.h>
#include <viewporter-client-protocol.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#include <xdg-decoration-unstable-v1-client-protocol.h>
#include <xdg-output-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display::wayland {

// An event of `kind` about `surface` at (x, y) on the screen, the other fields zero.
inline Event eventAt(EventKind kind, SurfaceId surface = NoSurface, int x = 0, int y = 0) {
    Event event;
    event.kind = kind;
    event.surface = surface;
    event.x = x;
    event.y = y;
    return event;
}

class WaylandBackend final : public Backend {
public:
    // Takes ownership of the connection; call start() before anything else.
    explicit WaylandBackend(wl_display* display);
    ~WaylandBackend() override;

    // Binds the globals and learns the outputs; false, with the reason, when the compositor
    // lacks what the back end needs (`noLayerShell` set when that is the layer shell).
    bool start(std::string& whyNot, bool& noLayerShell);

    SurfaceId createSurface(const SurfaceHints& hints, Box frame) override;
    void destroySurface(SurfaceId id) override;
    void configure(SurfaceId id, Box frame, bool shown, bool raise) override;
    void setTitle(SurfaceId id, const std::string& utf8) override;
    void setShape(SurfaceId id, bool shaped, const ShapeSource& shape) override;
    void present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) override;
    // A compositor blends every surface by its buffer's alpha.
    bool composites() override { return !m_lost; }
    void setBlend(SurfaceId id, bool blend, const ShapeSource& visible) override;
    using Backend::wait;
    std::vector<Event> wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                            std::span<DescriptorWatch> watches) override;
    void wake() override;
    ScreenFacts screen() override;
    bool beginSystemMove(SurfaceId id, int x, int y, int button) override;
    void setDropTarget(SurfaceId id, bool accepts) override;
    void setClipboardText(const std::string& utf8) override;
    std::optional<std::string> clipboardText() override;
    void setPrimaryText(const std::string& utf8) override;
    std::optional<std::string> primaryText() override;

private:
    struct Output {
        wl_output* output = nullptr;
        std::uint32_t name = 0; // the global's
        int scale = 1;
        int modeWidth = 0; // the current mode, in the output's pixels
        int modeHeight = 0;
        bool rotated = false;                // a transform by 90 or 270 degrees
        zxdg_output_v1* xdgOutput = nullptr; // where xdg-output is offered
        std::optional<Box> logical;          // the compositor's layout, from xdg-output
    };

    // What a shown surface is to the compositor.
    enum class Role { None, Layer, Popup, Toplevel };

    struct Surface {
        WaylandBackend* backend = nullptr; // for the listeners, which get the surface as data
        SurfaceId id = NoSurface;
        SurfaceHints hints;
        Box frame;   // where the window system has the surface
        Box applied; // where the compositor has it, as far as its answers tell: pointer positions
        bool shaped = false;
        std::vector<Box> shape; // surface coordinates, when shaped
        Role role = Role::None;
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layer = nullptr;
        xdg_surface* xdgSurface = nullptr;
        xdg_popup* popup = nullptr;
        xdg_toplevel* toplevel = nullptr;
        zxdg_toplevel_decoration_v1* decoration = nullptr; // a toplevel's, where offered
        wp_viewport* viewport = nullptr;
        wp_fractional_scale_v1* fractional = nullptr;
        SurfaceId parent = NoSurface; // a popup's
        bool grabbing = false;        // a popup that holds the pointer
        bool configured = false;      // the role's first configure was answered
        bool closed = false;          // the compositor took the layer surface away
        int outputScale = 1;          // the largest scale of the outputs the surface is on
        int preferredScale120 = 0;    // fractional-scale-v1's, in 120ths; 0 before it says
        // The window's pixels per logical pixel, in 120ths: 120 for a clock (drawn in logical
        // pixels, the buffer scale doing the rest), the scale it was laid out at for a dialog,
        // a menu or a tooltip (WindowScale.cpp).
        int pixels120 = 120;
        wl_output* layerOutput = nullptr; // the output a layer surface was made on
        std::vector<wl_output*> outputs;  // those the surface is on
        std::unique_ptr<ShmPresenter> presenter;
    };

    // A move asked of the compositor: where the surface is once it has taken the commit.
    struct PendingMove {
        WaylandBackend* backend;
        SurfaceId id;
        Box frame;
        wl_callback* callback;
    };

    Surface* find(SurfaceId id);
    SurfaceId idOf(wl_surface* surface) const;
    void push(const Event& event);
    int scale120(const Surface& surface) const;
    // Draws and commits what the surface has not shown yet, when the compositor lets it.
    void flush(SurfaceId id);
    // Commits the surface's input region (its shape, or all of it).
    void applyInputRegion(Surface& surface);
    // Before a commit that moves the surface: its position applies once the compositor answers.
    void trackMove(Surface& surface, SurfaceId id);

    // Outputs.cpp
    Output* findOutput(wl_output* output);
    void addOutput(std::uint32_t name, std::uint32_t version);
    void watchLayout(Output& output);
    // After the outputs said something: ScreenChanged when the monitors are no longer the ones
    // last told.
    void outputsChanged();
    std::vector<Monitor> monitors() const;
    const Output* outputAt(const Box& frame) const; // the one showing most of it, or the nearest
    // The scale, in 120ths, dialogs, menus and tooltips are laid out at: the largest of the
    // outputs', or of the fractional scales the compositor prefers for our surfaces.
    int uiScale120() const;
    static const zxdg_output_v1_listener xdgOutputListener;

    // WindowScale.cpp
    static bool laidOutAtScale(const Surface& surface);
    // A length in the window's pixels in logical coordinates, and back.
    static int toLogical(const Surface& surface, int pixels);
    static double toPixels(const Surface& surface, double logical);
    // The viewport's destination or the buffer scale, after the window's size is known.
    void applyLogicalSize(Surface& surface);

    // SurfaceRoles.cpp
    void map(SurfaceId id, Surface& surface);
    void unmap(SurfaceId id, Surface& surface);
    void mapLayer(Surface& surface);
    bool mapPopup(SurfaceId id, Surface& surface);
    void placeLayer(Surface& surface);
    SurfaceId popupParentFor(SurfaceId id, const Surface& surface);
    void onRoleConfigured(SurfaceId id, Surface& surface);
    void onPopupPlaced(SurfaceId id, int x, int y, int width, int height);
    void onPopupDone(SurfaceId id);
    void onLayerClosed(SurfaceId id);
    void remapClosed();
    static const zwlr_layer_surface_v1_listener layerListener;
    static const xdg_surface_listener xdgSurfaceListener;
    static const xdg_popup_listener popupListener;
    static const wl_surface_listener surfaceListener;
    static const wp_fractional_scale_v1_listener fractionalListener;

    // Toplevels.cpp
    void mapToplevel(Surface& surface);
    void unmapToplevel(Surface& surface);
    // A toplevel's size as the window system has it, the compositor told it is fixed.
    void sizeToplevel(Surface& surface);
    void onToplevelClose(SurfaceId id);
    static const xdg_toplevel_listener toplevelListener;
    static const zxdg_toplevel_decoration_v1_listener decorationListener;

    // KeyboardInput.cpp
    void bindKeyboard();
    void releaseKeyboard();
    void onKeyboardEnter(std::uint32_t serial, wl_surface* surface);
    void onKeyboardLeave(wl_surface* surface);
    void onKey(std::uint32_t serial, std::uint32_t time, std::uint32_t key, std::uint32_t state);
    // The held key's repeat, if one is due by now.
    void pushKeyRepeat();
    void pushKey(Event event);
    static const wl_keyboard_listener keyboardListener;

    // TextInput.cpp
    void bindTextInput();
    void releaseTextInput();
    static const zwp_text_input_v3_listener textInputListener;

    // DataExchange.cpp
    void startDataDevices();

    // PointerInput.cpp
    void bindPointer();
    void onEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void onLeave(wl_surface* surface);
    void onMotion(std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
    void onButton(std::uint32_t serial, std::uint32_t time, std::uint32_t button,
                  std::uint32_t state);
    void onRelativeMotion(wl_fixed_t dx, wl_fixed_t dy);
    void onFrame();
    void pushMove();
    void setCursor();
    void releasePointer();
    static const wl_pointer_listener pointerListener;
    static const zwp_relative_pointer_v1_listener relativeListener;
    static const wl_seat_listener seatListener;

    // The registry and its globals.
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
    static const wl_registry_listener registryListener;
    static const wl_output_listener outputListener;
    static const xdg_wm_base_listener wmBaseListener;
    static const wl_callback_listener moveDoneListener;

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    wl_seat* m_seat = nullptr;
    xdg_wm_base* m_wmBase = nullptr;
    zwlr_layer_shell_v1* m_layerShell = nullptr;
    wp_viewporter* m_viewporter = nullptr;
    wp_fractional_scale_manager_v1* m_fractionalScale = nullptr;
    zwp_relative_pointer_manager_v1* m_relativePointers = nullptr;
    zxdg_decoration_manager_v1* m_decorations = nullptr;
    zwp_text_input_manager_v3* m_textInputs = nullptr;
    wl_data_device_manager* m_dataDevices = nullptr;
    zwp_primary_selection_device_manager_v1* m_primarySelections = nullptr;
    zxdg_output_manager_v1* m_xdgOutputs = nullptr;
    std::vector<Output> m_outputs;
    std::vector<Monitor> m_toldMonitors; // as screen() last had them, for ScreenChanged
    bool m_started = false;

    wl_pointer* m_pointer = nullptr;
    zwp_relative_pointer_v1* m_relative = nullptr;
    SurfaceId m_pointerSurface = NoSurface; // the surface the pointer is on
    int m_pointerX = 0;                     // the pointer in screen coordinates
    int m_pointerY = 0;
    double m_localX = 0; // and on its surface
    double m_localY = 0;
    // While a button is held the pointer's screen position is the press's plus the relative
    // motion since: compositors differ in where they take a surface to be that moved under a
    // held button (sway keeps the place it had at the press), the motion is the same on all.
    bool m_held = false;
    double m_heldX = 0;
    double m_heldY = 0;
    bool m_movePending = false; // a motion of this pointer frame, pushed at its end
    std::uint32_t m_moveTime = 0;
    unsigned m_buttons = 0;          // bit 0 left, bit 1 middle, bit 2 right
    std::uint32_t m_enterSerial = 0; // for the cursor
    std::uint32_t m_pressSerial = 0; // the last press, for popup grabs
    SurfaceId m_lastPressSurface = NoSurface;
    wl_cursor_theme* m_cursorTheme = nullptr;
    wl_surface* m_cursorSurface = nullptr;
    int m_cursorScale = 0; // the scale the theme was loaded at

    wl_keyboard* m_keyboard = nullptr;
    xkb::XkbKeyboard m_keys;
    SurfaceId m_keyboardSurface = NoSurface; // the surface the keyboard is on, if any
    std::uint32_t m_keySerial = 0;           // the latest key event's

    zwp_text_input_v3* m_textInput = nullptr;
    SurfaceId m_textInputSurface = NoSurface; // where the input method's text goes
    std::string m_committed;                  // an input method's text, until its done

    Wakeups m_wakeups;
    std::map<SurfaceId, Surface> m_surfaces;
    std::vector<std::unique_ptr<PendingMove>> m_moves;
    SurfaceId m_nextId = 1;
    std::vector<Event> m_pending;
    std::vector<SurfaceId> m_toFlush; // surfaces a buffer release or a configure lets draw
    bool m_lost = false;
    bool m_lostReported = false;
    // The selections and drops, once the seat is known; without a seat (or the compositor's
    // managers) only our own texts are kept.
    std::unique_ptr<DataDevice> m_data;
    std::unique_ptr<PrimarySelection> m_primary;
    std::optional<std::string> m_clipboard;   // without m_data
    std::optional<std::string> m_primaryText; // without m_primary
    // The latest input event's serial, which setting a selection takes: a button, a pointer or a
    // drag entering a surface of ours, a key.
    std::uint32_t m_inputSerial = 0;
    // HLVRY_WAYLAND_TRACE set: what the compositor took is told on stderr, a line each (a
    // surface mapped, an input region set), for compositors no screenshot can be taken of.
    bool m_trace = false;
};

} // namespace display::wayland
