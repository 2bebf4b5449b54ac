// The monitors on Wayland: one per wl_output, where the compositor lays it out (xdg-output's
// logical position and size; without it the outputs side by side in the order they came, each
// its mode over its scale), the work area the whole output (Wayland tells no client of panels).
// An output that comes, goes or changes is told as one ScreenChanged once it has said all
// (outputsChanged). uiScale120() is the scale the window system lays out dialogs, menus and
// tooltips at: screen().dpi is 96 times it.
#include "platform/display/wayland/WaylandBackend.h"

#include <algorithm>
#include <climits>

namespace display::wayland {

namespace {

constexpr std::uint32_t OutputVersion = 2; // wl_output.scale and done
constexpr int BaseDpi = 96;

long long overlap(const Box& a, const Box& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

long long gapSquared(const Box& a, const Box& b) {
    const long long dx = std::max({0, b.left - a.right, a.left - b.right});
    const long long dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

} // namespace

const wl_output_listener WaylandBackend::outputListener = {
    // geometry: only the transform counts here
    [](void* data, wl_output* output, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
       std::int32_t, const char*, const char*, std::int32_t transform) {
        auto* self = static_cast<WaylandBackend*>(data);
        if (Output* o = self->findOutput(output))
            o->rotated = transform == WL_OUTPUT_TRANSFORM_90 ||
                         transform == WL_OUTPUT_TRANSFORM_270 ||
                         transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 ||
                         transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
    },
    // mode
    [](void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
       std::int32_t) {
        auto* self = static_cast<WaylandBackend*>(data);
        if (Output* o = self->findOutput(output); o && (flags & WL_OUTPUT_MODE_CURRENT)) {
            o->modeWidth = width;
            o->modeHeight = height;
        }
    },
    // done: the output said all it had to say
    [](void* data, wl_output*) { static_cast<WaylandBackend*>(data)->outputsChanged(); },
    // scale
    [](void* data, wl_output* output, std::int32_t factor) {
        auto* self = static_cast<WaylandBackend*>(data);
        if (Output* o = self->findOutput(output))
            o->scale = std::max(factor, 1);
    },
    nullptr, // name and description: of a later version than the one bound
    nullptr,
};

// The output's place in the compositor's layout, in logical coordinates. Version 3 ends a change
// with wl_output.done; the earlier ones with their own done.
const zxdg_output_v1_listener WaylandBackend::xdgOutputListener = {
    // logical_position
    [](void* data, zxdg_output_v1* xdgOutput, std::int32_t x, std::int32_t y) {
        auto* self = static_cast<WaylandBackend*>(data);
        for (Output& o : self->m_outputs)
            if (o.xdgOutput == xdgOutput) {
                const Box was = o.logical.value_or(Box{});
                o.logical = Box{x, y, x + was.width(), y + was.height()};
            }
    },
    // logical_size
    [](void* data, zxdg_output_v1* xdgOutput, std::int32_t width, std::int32_t height) {
        auto* self = static_cast<WaylandBackend*>(data);
        for (Output& o : self->m_outputs)
            if (o.xdgOutput == xdgOutput) {
                const Box was = o.logical.value_or(Box{});
                o.logical = Box{was.left, was.top, was.left + width, was.top + height};
            }
    },
    // done
    [](void* data, zxdg_output_v1*) { static_cast<WaylandBackend*>(data)->outputsChanged(); },
    [](void*, zxdg_output_v1*, const char*) {}, // name
    [](void*, zxdg_output_v1*, const char*) {}, // description
};

WaylandBackend::Output* WaylandBackend::findOutput(wl_output* output) {
    for (Output& o : m_outputs)
        if (o.output == output)
            return &o;
    return nullptr;
}

void WaylandBackend::addOutput(std::uint32_t name, std::uint32_t version) {
    Output output;
    output.name = name;
    output.output = static_cast<wl_output*>(
        wl_registry_bind(m_registry, name, &wl_output_interface, std::min(version, OutputVersion)));
    wl_output_add_listener(output.output, &outputListener, this);
    m_outputs.push_back(output);
    watchLayout(m_outputs.back());
}

void WaylandBackend::watchLayout(Output& output) {
    if (!m_xdgOutputs || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(m_xdgOutputs, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, this);
}

std::vector<Monitor> WaylandBackend::monitors() const {
    std::vector<Monitor> list;
    int nextLeft = 0; // without xdg-output: side by side
    for (const Output& o : m_outputs) {
        Box bounds;
        if (o.logical && !o.logical->empty()) {
            bounds = *o.logical;
        } else if (o.modeWidth > 0) {
            const int w = (o.rotated ? o.modeHeight : o.modeWidth) / o.scale;
            const int h = (o.rotated ? o.modeWidth : o.modeHeight) / o.scale;
            bounds = {nextLeft, 0, nextLeft + w, h};
        } else {
            continue; // not told its size yet
        }
        nextLeft = std::max(nextLeft, bounds.right);
        list.push_back({bounds, bounds});
    }
    return list;
}

void WaylandBackend::outputsChanged() {
    if (!m_started)
        return;
    std::vector<Monitor> now = monitors();
    if (now == m_toldMonitors)
        return;
    m_toldMonitors = std::move(now);
    push(eventAt(EventKind::ScreenChanged));
}

const WaylandBackend::Output* WaylandBackend::outputAt(const Box& frame) const {
    const Output* best = nullptr;
    long long bestOverlap = 0;
    long long bestGap = LLONG_MAX;
    const std::vector<Monitor> list = monitors();
    std::size_t i = 0;
    for (const Output& o : m_outputs) {
        // monitors() skips outputs that told no size yet, in order
        if (!(o.logical && !o.logical->empty()) && o.modeWidth <= 0)
            continue;
        const Box& bounds = list[i++].bounds;
        const long long shared = overlap(frame, bounds);
        const long long gap = shared ? 0 : gapSquared(frame, bounds);
        if (shared > bestOverlap || (!bestOverlap && gap < bestGap)) {
            best = &o;
            bestOverlap = shared;
            bestGap = gap;
        }
    }
    return best;
}

int WaylandBackend::uiScale120() const {
    int scale = 120;
    bool preferred = false;
    if (m_fractionalScale && m_viewporter)
        for (const auto& [id, s] : m_surfaces)
            if (s.preferredScale120 > 0) {
                scale = preferred ? std::max(scale, s.preferredScale120) : s.preferredScale120;
                preferred = true;
            }
    if (!preferred)
        for (const Output& o : m_outputs)
            scale = std::max(scale, 120 * o.scale);
    return scale;
}

ScreenFacts WaylandBackend::screen() {
    ScreenFacts facts;
    facts.monitors = monitors();
    facts.noMonitor = facts.monitors.empty();
    if (!facts.monitors.empty()) {
        // The first output is the primary one; the screen reaches as far as the outputs do.
        facts.workArea = facts.monitors.front().workArea;
        facts.width = 0;
        facts.height = 0;
        for (const Monitor& m : facts.monitors) {
            facts.width = std::max(facts.width, m.bounds.right);
            facts.height = std::max(facts.height, m.bounds.bottom);
        }
    }
    facts.dpi = (BaseDpi * uiScale120() + 60) / 120;
    return facts;
}

} // namespace display::wayland
