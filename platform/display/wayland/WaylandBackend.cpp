// The Wayland back end, read from start() down: the globals and outputs, surfaces (a wl_surface
// and its role while shown), configure, shape, present, and wait(), which reads the connection
// in the same single wait as the wake, signal and clock descriptors.
#include "platform/display/wayland/WaylandBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <poll.h>

namespace display::wayland {

namespace {

// The versions spoken: what the code here uses, or less when the compositor offers less.
constexpr std::uint32_t CompositorVersion = 4; // wl_surface.damage_buffer
constexpr std::uint32_t ShmVersion = 1;
constexpr std::uint32_t SeatVersion = 5;
constexpr std::uint32_t WmBaseVersion = 2;
constexpr std::uint32_t LayerShellVersion = 4;
constexpr std::uint32_t DataDeviceManagerVersion = 3; // drag and drop actions, finish

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

} // namespace

const wl_registry_listener WaylandBackend::registryListener = {&WaylandBackend::onGlobal,
                                                               &WaylandBackend::onGlobalRemove};

const xdg_wm_base_listener WaylandBackend::wmBaseListener = {
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

void WaylandBackend::onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                              const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandBackend*>(data);
    const std::string_view is(interface);
    if (is == wl_compositor_interface.name) {
        self->m_compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                                 CompositorVersion);
    } else if (is == wl_shm_interface.name) {
        self->m_shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, ShmVersion);
    } else if (is == wl_seat_interface.name && !self->m_seat) {
        self->m_seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, SeatVersion);
        wl_seat_add_listener(self->m_seat, &seatListener, self);
    } else if (is == wl_output_interface.name) {
        self->addOutput(name, version);
    } else if (is == zxdg_output_manager_v1_interface.name) {
        self->m_xdgOutputs = bind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, 3);
        for (Output& o : self->m_outputs)
            self->watchLayout(o);
    } else if (is == xdg_wm_base_interface.name) {
        self->m_wmBase =
            bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, WmBaseVersion);
        xdg_wm_base_add_listener(self->m_wmBase, &wmBaseListener, self);
    } else if (is == zwlr_layer_shell_v1_interface.name) {
        self->m_layerShell = bind<zwlr_layer_shell_v1>(
            registry, name, &zwlr_layer_shell_v1_interface, version, LayerShellVersion);
    } else if (is == wp_viewporter_interface.name) {
        self->m_viewporter =
            bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (is == zwp_relative_pointer_manager_v1_interface.name) {
        self->m_relativePointers = bind<zwp_relative_pointer_manager_v1>(
            registry, name, &zwp_relative_pointer_manager_v1_interface, version, 1);
    } else if (is == wl_data_device_manager_interface.name) {
        self->m_dataDevices = bind<wl_data_device_manager>(
            registry, name, &wl_data_device_manager_interface, version, DataDeviceManagerVersion);
    } else if (is == zwp_primary_selection_device_manager_v1_interface.name) {
        self->m_primarySelections = bind<zwp_primary_selection_device_manager_v1>(
            registry, name, &zwp_primary_selection_device_manager_v1_interface, version, 1);
    } else if (is == zxdg_decoration_manager_v1_interface.name) {
        self->m_decorations = bind<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is == zwp_text_input_manager_v3_interface.name) {
        self->m_textInputs = bind<zwp_text_input_manager_v3>(
            registry, name, &zwp_text_input_manager_v3_interface, version, 1);
    } else if (is == wp_fractional_scale_manager_v1_interface.name) {
        self->m_fractionalScale = bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    }
}

void WaylandBackend::onGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<WaylandBackend*>(data);
    for (auto it = self->m_outputs.begin(); it != self->m_outputs.end(); ++it) {
        if (it->name != name)
            continue;
        for (auto& [id, surface] : self->m_surfaces) {
            std::erase(surface.outputs, it->output);
            if (surface.layerOutput == it->output)
                surface.layerOutput = nullptr;
        }
        if (it->xdgOutput)
            zxdg_output_v1_destroy(it->xdgOutput);
        wl_output_destroy(it->output);
        self->m_outputs.erase(it);
        self->outputsChanged();
        return;
    }
}

WaylandBackend::WaylandBackend(wl_display* display)
    : m_display(display), m_trace(std::getenv("HLVRY_WAYLAND_TRACE") != nullptr) {}

bool WaylandBackend::start(std::string& whyNot, bool& noLayerShell) {
    noLayerShell = false;
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // The globals, then what the outputs and the seat say about themselves.
    if (wl_display_roundtrip(m_display) < 0 || wl_display_roundtrip(m_display) < 0) {
        whyNot = "the compositor closed the connection";
        return false;
    }
    if (!m_compositor || !m_shm) {
        whyNot = "the compositor offers no wl_compositor or wl_shm";
        return false;
    }
    if (!m_layerShell) {
        noLayerShell = true;
        whyNot = "the compositor offers no layer shell (zwlr_layer_shell_v1)";
        return false;
    }
    startDataDevices();
    bindTextInput();
    m_toldMonitors = monitors();
    m_started = true;
    return true;
}

WaylandBackend::~WaylandBackend() {
    m_data.reset();
    m_primary.reset();
    while (!m_surfaces.empty()) {
        // Popups first: a popup goes before its parent.
        auto it = std::find_if(m_surfaces.begin(), m_surfaces.end(),
                               [](const auto& entry) { return entry.second.role == Role::Popup; });
        destroySurface(it != m_surfaces.end() ? it->first : m_surfaces.begin()->first);
    }
    for (auto& move : m_moves)
        wl_callback_destroy(move->callback);
    releasePointer();
    releaseKeyboard();
    releaseTextInput();
    if (m_cursorSurface)
        wl_surface_destroy(m_cursorSurface);
    if (m_cursorTheme)
        wl_cursor_theme_destroy(m_cursorTheme);
    for (Output& o : m_outputs) {
        if (o.xdgOutput)
            zxdg_output_v1_destroy(o.xdgOutput);
        wl_output_destroy(o.output);
    }
    if (m_xdgOutputs)
        zxdg_output_manager_v1_destroy(m_xdgOutputs);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_primarySelections)
        zwp_primary_selection_device_manager_v1_destroy(m_primarySelections);
    if (m_dataDevices)
        wl_data_device_manager_destroy(m_dataDevices);
    if (m_textInputs)
        zwp_text_input_manager_v3_destroy(m_textInputs);
    if (m_decorations)
        zxdg_decoration_manager_v1_destroy(m_decorations);
    if (m_fractionalScale)
        wp_fractional_scale_manager_v1_destroy(m_fractionalScale);
    if (m_relativePointers)
        zwp_relative_pointer_manager_v1_destroy(m_relativePointers);
    if (m_viewporter)
        wp_viewporter_destroy(m_viewporter);
    if (m_layerShell)
        zwlr_layer_shell_v1_destroy(m_layerShell);
    if (m_wmBase)
        xdg_wm_base_destroy(m_wmBase);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

WaylandBackend::Surface* WaylandBackend::find(SurfaceId id) {
    auto it = m_surfaces.find(id);
    return it == m_surfaces.end() ? nullptr : &it->second;
}

SurfaceId WaylandBackend::idOf(wl_surface* surface) const {
    if (!surface)
        return NoSurface;
    for (const auto& [id, s] : m_surfaces)
        if (s.surface == surface)
            return id;
    return NoSurface;
}

int WaylandBackend::scale120(const Surface& surface) const {
    if (surface.preferredScale120 > 0 && m_viewporter)
        return surface.preferredScale120;
    return 120 * std::max(surface.outputScale, 1);
}

SurfaceId WaylandBackend::createSurface(const SurfaceHints& hints, Box frame) {
    const SurfaceId id = m_nextId++;
    Surface& surface = m_surfaces[id];
    surface.backend = this;
    surface.id = id;
    surface.hints = hints;
    surface.frame = frame;
    surface.applied = frame;
    surface.presenter = std::make_unique<ShmPresenter>(m_shm, [this, id] {
        if (std::find(m_toFlush.begin(), m_toFlush.end(), id) == m_toFlush.end())
            m_toFlush.push_back(id);
    });
    return id;
}

void WaylandBackend::destroySurface(SurfaceId id) {
    Surface* surface = find(id);
    if (!surface)
        return;
    unmap(id, *surface);
    for (auto& move : m_moves)
        if (move->id == id)
            move->id = NoSurface;
    if (m_pointerSurface == id)
        m_pointerSurface = NoSurface;
    if (m_lastPressSurface == id)
        m_lastPressSurface = NoSurface;
    if (m_data)
        m_data->forget(id);
    if (m_keyboardSurface == id)
        m_keyboardSurface = NoSurface;
    if (m_textInputSurface == id)
        m_textInputSurface = NoSurface;
    m_surfaces.erase(id);
    std::erase(m_toFlush, id);
    std::erase_if(m_pending, [id](const Event& e) { return e.surface == id; });
    wl_display_flush(m_display);
}

void WaylandBackend::configure(SurfaceId id, Box frame, bool shown, bool raise) {
    Surface* surface = find(id);
    if (!surface)
        return;
    const bool moved = frame.left != surface->frame.left || frame.top != surface->frame.top;
    const bool resized =
        frame.width() != surface->frame.width() || frame.height() != surface->frame.height();
    surface->frame = frame;
    if (!shown) {
        unmap(id, *surface);
        surface->applied = frame;
        wl_display_flush(m_display);
        return;
    }
    if (surface->role == Role::None) {
        surface->applied = frame;
        map(id, *surface);
        wl_display_flush(m_display);
        return;
    }
    if (const Output* output = outputAt(frame);
        surface->role == Role::Layer && moved && output && output->output != surface->layerOutput) {
        // A layer surface stays on the output it was made on: onto another by making it anew.
        unmap(id, *surface);
        surface->applied = frame;
        map(id, *surface);
    } else if (surface->role == Role::Layer && (moved || resized)) {
        placeLayer(*surface);
        if (resized)
            applyLogicalSize(*surface);
        // A new size waits for the pixels of that size, which come with the next present; a
        // move is shown at once.
        if (!resized && surface->configured) {
            trackMove(*surface, id);
            wl_surface_commit(surface->surface);
        }
    } else if (surface->role == Role::Toplevel && resized) {
        // The compositor places a toplevel; a new size comes with the pixels of that size.
        sizeToplevel(*surface);
        applyLogicalSize(*surface);
    } else if (surface->role == Role::Popup && (moved || resized)) {
        // A popup is placed by a positioner when it is mapped: place it again by mapping anew.
        unmap(id, *surface);
        map(id, *surface);
    }
    (void)raise; // layer surfaces keep their layer; popups are above their parent
    wl_display_flush(m_display);
}

void WaylandBackend::trackMove(Surface& surface, SurfaceId id) {
    // Called just before the commit that moves the surface.
    auto move = std::make_unique<PendingMove>();
    move->backend = this;
    move->id = id;
    move->frame = surface.frame;
    move->callback = wl_display_sync(m_display);
    wl_callback_add_listener(move->callback, &moveDoneListener, move.get());
    m_moves.push_back(std::move(move));
}

// A move's sync goes just before its commit, and the compositor takes both in one go: pointer
// positions it sends after the sync's answer (the motion it sends itself when the surface moved
// under the pointer included) are on the surface where it now is, those before on the surface
// where it was.
const wl_callback_listener WaylandBackend::moveDoneListener = {
    [](void* data, wl_callback* callback, std::uint32_t) {
        auto* move = static_cast<PendingMove*>(data);
        WaylandBackend* self = move->backend;
        if (Surface* surface = self->find(move->id); surface && surface->role == Role::Layer)
            surface->applied = move->frame;
        wl_callback_destroy(callback);
        std::erase_if(self->m_moves, [move](const auto& m) { return m.get() == move; });
    },
};

void WaylandBackend::setTitle(SurfaceId id, const std::string& utf8) {
    Surface* surface = find(id);
    if (!surface)
        return;
    surface->hints.title = utf8;
    if (surface->toplevel) {
        xdg_toplevel_set_title(surface->toplevel, utf8.c_str());
        wl_display_flush(m_display);
    }
}

void WaylandBackend::setShape(SurfaceId id, bool shaped, const ShapeSource& shape) {
    Surface* surface = find(id);
    if (!surface)
        return;
    surface->shaped = shaped;
    surface->shape.clear();
    if (shaped) {
        surface->shape.resize(shape.size());
        shape.read(0, surface->shape);
    }
    surface->presenter->setShape(shaped, surface->shape, surface->frame.width(),
                                 surface->frame.height());
    if (surface->surface) {
        // The input region goes with the transparent pixels of the same commit.
        applyInputRegion(*surface);
        flush(id);
    }
}

void WaylandBackend::applyInputRegion(Surface& surface) {
    if (!surface.surface)
        return;
    if (!surface.shaped) {
        wl_surface_set_input_region(surface.surface, nullptr);
        return;
    }
    wl_region* region = wl_compositor_create_region(m_compositor);
    for (const Box& b : surface.shape) {
        const int left = toLogical(surface, b.left);
        const int top = toLogical(surface, b.top);
        wl_region_add(region, left, top, toLogical(surface, b.right) - left,
                      toLogical(surface, b.bottom) - top);
    }
    wl_surface_set_input_region(surface.surface, region);
    wl_region_destroy(region);
    if (m_trace)
        std::fprintf(stderr, "wayland: input region of %zu boxes\n", surface.shape.size());
}

// The buffer's alpha is the visible shape (0 outside it); the input region stays setShape's.
void WaylandBackend::setBlend(SurfaceId id, bool blend, const ShapeSource&) {
    if (Surface* surface = find(id))
        surface->presenter->setBlend(blend);
}

void WaylandBackend::present(SurfaceId id, const PixelView& pixels, std::span<const Box> dirty) {
    Surface* surface = find(id);
    if (!surface)
        return;
    surface->presenter->update(pixels, dirty);
    flush(id);
}

void WaylandBackend::flush(SurfaceId id) {
    Surface* surface = find(id);
    if (!surface || !surface->surface || !surface->configured || m_lost)
        return;
    ShmPresenter& presenter = *surface->presenter;
    // A clock's pixels are drawn at the output's scale; a window laid out at a scale is shown
    // one buffer pixel a window pixel, at its logical size (WindowScale.cpp).
    const int scale = surface->pixels120 == 120 ? scale120(*surface) : 120;
    presenter.setScale(scale);
    if (!surface->viewport)
        wl_surface_set_buffer_scale(
            surface->surface, surface->pixels120 == 120 ? scale / 120 : surface->pixels120 / 120);
    const bool damageInBufferPixels =
        wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface->surface)) >=
        WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    if (!presenter.attachTo(surface->surface, damageInBufferPixels))
        return;
    if (surface->role == Role::Layer && surface->applied != surface->frame)
        trackMove(*surface, id);
    wl_surface_commit(surface->surface);
    wl_display_flush(m_display);
}

void WaylandBackend::push(const Event& event) {
    // Pointer motion is compressed: only the latest position of a run of moves counts.
    if (event.kind == EventKind::PointerMove && !m_pending.empty()) {
        Event& last = m_pending.back();
        if (last.kind == EventKind::PointerMove && last.surface == event.surface &&
            last.buttons == event.buttons) {
            last = event;
            return;
        }
    }
    m_pending.push_back(event);
}

std::vector<Event>
WaylandBackend::wait(std::optional<std::chrono::steady_clock::time_point> deadline,
                     std::span<DescriptorWatch> watches) {
    if (!m_lost) {
        // What came in already is dispatched first; then the connection is read (or the read
        // called off) around the one wait.
        while (wl_display_prepare_read(m_display) != 0) {
            if (wl_display_dispatch_pending(m_display) < 0) {
                m_lost = true;
                break;
            }
        }
    }
    if (!m_lost) {
        // A full socket leaves the rest for the next wait.
        if (wl_display_flush(m_display) < 0 && errno != EAGAIN)
            m_lost = true;
    }
    remapClosed();
    const bool haveEvents = !m_pending.empty() || !m_toFlush.empty() || (m_lost && !m_lostReported);
    const int fd = m_lost ? -1 : wl_display_get_fd(m_display);
    // A held key repeats at its deadline, within the same wait.
    if (const auto repeat = m_keys.repeatDeadline(); repeat && (!deadline || *repeat < *deadline))
        deadline = repeat;
    Wakeups::Result result = m_wakeups.wait(
        fd, -1, haveEvents ? std::optional(std::chrono::steady_clock::now()) : deadline, watches);
    if (!m_lost) {
        if (result.connectionReadable || result.connectionHungUp) {
            if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0)
                m_lost = true;
        } else {
            wl_display_cancel_read(m_display);
        }
    }
    if (!m_lost && wl_display_get_error(m_display) != 0)
        m_lost = true;
    for (SurfaceId id : std::exchange(m_toFlush, {}))
        flush(id);
    pushKeyRepeat();
    addWakeupEvents(result, m_lost, m_lostReported, m_pending,
                    [](EventKind kind) { return eventAt(kind); });
    return std::exchange(m_pending, {});
}

void WaylandBackend::wake() {
    m_wakeups.wake();
}

bool WaylandBackend::beginSystemMove(SurfaceId id, int, int, int) {
    // A toplevel's move is the compositor's; a layer surface is moved by the window system.
    Surface* surface = find(id);
    if (!surface || !surface->toplevel || !m_seat || !m_pressSerial)
        return false;
    xdg_toplevel_move(surface->toplevel, m_seat, m_pressSerial);
    wl_display_flush(m_display);
    return true;
}

} // namespace display::wayland
