// Blending on X11: a compositing manager holds the _NET_WM_CM_S<screen> selection while it runs
// (EWMH), and XFIXES tells when that selection changes hands, so the back end knows at any
// moment whether windows are blended. A blended surface gets a window of the screen's 32-bit
// TrueColor visual with a colormap of its own, and its pixels go premultiplied by their alpha;
// since X fixes a window's visual when it is made, the surface moves to a new window when it
// starts or stops blending (replaceWindow), carrying its properties, shapes and mapping along.
// Without a compositing manager no surface blends, and nothing here costs anything.
#include "platform/display/x11/X11Backend.h"

#include "platform/display/Premultiply.h"
#include "platform/display/x11/ErrorHandler.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#ifdef HLVRY_HAVE_XFIXES
#include <X11/extensions/Xfixes.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace display::x11 {

namespace {

// Properties a window manager writes on the windows it manages: a new window starts without.
bool managersProperty(const Atoms& atoms, Atom property) {
    for (AtomId id :
         {WmState, NetFrameExtents, NetWmAllowedActions, NetWmDesktop, NetWmVisibleName})
        if (property == atoms[id])
            return true;
    return false;
}

void copyProperties(Display* display, const Atoms& atoms, Window from, Window to) {
    int count = 0;
    Atom* properties = XListProperties(display, from, &count);
    for (int i = 0; i < count; ++i) {
        if (managersProperty(atoms, properties[i]))
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, from, properties[i], 0, LONG_MAX / 4, False,
                               AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
            data)
            XChangeProperty(display, to, properties[i], type, format, PropModeReplace, data,
                            static_cast<int>(items));
        if (data)
            XFree(data);
    }
    if (properties)
        XFree(properties);
}

} // namespace

void X11Backend::watchCompositor() {
    XVisualInfo info{};
    if (XMatchVisualInfo(m_display, m_screen, 32, TrueColor, &info) && info.red_mask == 0xff0000 &&
        info.green_mask == 0xff00 && info.blue_mask == 0xff) {
        m_argbVisual = info.visual;
        m_argbColormap = XCreateColormap(m_display, m_root, m_argbVisual, AllocNone);
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(m_screen);
    m_compositorSelection = XInternAtom(m_display, name.c_str(), False);
#ifdef HLVRY_HAVE_XFIXES
    int error = 0;
    if (XFixesQueryExtension(m_display, &m_fixesEventBase, &error)) {
        int major = 0, minor = 0;
        XFixesQueryVersion(m_display, &major, &minor);
        XFixesSelectSelectionInput(m_display, m_root, m_compositorSelection,
                                   XFixesSetSelectionOwnerNotifyMask |
                                       XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
        m_fixesEventBase += XFixesSelectionNotify;
    } else {
        m_fixesEventBase = -1;
    }
#endif
    m_compositorRuns = XGetSelectionOwner(m_display, m_compositorSelection) != None;
}

bool X11Backend::composites() {
    return !m_lost && m_compositorRuns && m_argbVisual && m_shape.input;
}

void X11Backend::onCompositorChange() {
    const bool before = composites();
    m_compositorRuns = XGetSelectionOwner(m_display, m_compositorSelection) != None;
    if (composites() == before)
        return;
    // Opaque again at once: a window that stays blended with no one to blend it shows its
    // premultiplied pixels over black.
    if (!composites())
        for (auto& [id, surface] : m_surfaces)
            if (surface.blended)
                replaceWindow(id, surface, false);
    push(makeEvent(EventKind::CompositingChanged));
}

void X11Backend::setBlend(SurfaceId id, bool blend, const ShapeSource& visible) {
    Surface* surface = find(id);
    if (!surface || m_lost)
        return;
    blend = blend && composites();
    if (blend != surface->blended)
        replaceWindow(id, *surface, blend);
    if (blend)
        applyBoundingShape(m_display, surface->window, m_shape, visible, surface->frame.width(),
                           surface->frame.height(), m_shapeTransfer);
    else
        boundByInputShape(m_display, surface->window, m_shape);
    // No flush: the present that follows sends these requests with its own.
    surface->presenter->forget();
}

void X11Backend::replaceWindow(SurfaceId id, Surface& surface, bool argb) {
    const Window old = surface.window;
    const Window fresh = makeWindow(surface.hints, surface.frame, surface.events, argb);
    copyProperties(m_display, m_atoms, old, fresh);
    if (m_shape.bounding)
        XShapeCombineShape(m_display, fresh, ShapeBounding, 0, 0, old, ShapeBounding, ShapeSet);
    if (m_shape.input)
        XShapeCombineShape(m_display, fresh, ShapeInput, 0, 0, old, ShapeInput, ShapeSet);
    for (auto& [otherId, other] : m_surfaces)
        if (other.hints.owner == id)
            XSetTransientForHint(m_display, other.window, fresh);
    const bool dropTarget = m_drops->accepts(old);
    m_drops->forget(old);
    if (dropTarget)
        m_drops->setAccepts(fresh, true);
    m_keys->detach(old);
    if (m_inputGrab == id) {
        XUngrabPointer(m_display, CurrentTime);
        XUngrabKeyboard(m_display, CurrentTime);
        m_inputGrab = NoSurface;
    }
    surface.presenter = std::make_unique<Presenter>(
        m_display, fresh, argb ? m_argbVisual : m_visual, argb ? 32 : m_depth, m_shmUsable);
    surface.premultiplied = {};
    surface.blended = argb;
    surface.window = fresh;
    surface.parent = m_root;
    m_byWindow.erase(old);
    m_byWindow[fresh] = id;
    if (surface.mapped) {
        setWmState(surface);
        XMapWindow(m_display, fresh);
        XRaiseWindow(m_display, fresh);
    }
    XDestroyWindow(m_display, old);
}

PixelView X11Backend::premultiply(Surface& surface, const PixelView& pixels,
                                  std::span<const Box> dirty) {
    // Only the dirty boxes are premultiplied, and they are all the presenter reads; it finds
    // itself which of their pixels differ from what the window shows.
    const std::size_t size = std::size_t(pixels.width) * std::size_t(pixels.height);
    if (surface.premultiplied.size() != size)
        surface.premultiplied.assign(size, 0);
    for (const Box& raw : dirty) {
        const int left = std::max(raw.left, 0), right = std::min(raw.right, pixels.width);
        if (left >= right)
            continue;
        for (int y = std::max(raw.top, 0); y < std::min(raw.bottom, pixels.height); ++y) {
            const std::uint32_t* in = pixels.pixels + std::size_t(y) * pixels.stride;
            std::uint32_t* out = surface.premultiplied.data() + std::size_t(y) * pixels.width;
            if (pixels.alpha)
                premultipliedRow(in + left,
                                 pixels.alpha + std::size_t(y) * pixels.alphaStride + left,
                                 out + left, right - left);
            else
                for (int x = left; x < right; ++x)
                    out[x] = 0xff000000u | in[x];
        }
    }
    return PixelView{surface.premultiplied.data(), pixels.width, pixels.height, pixels.width};
}

} // namespace display::x11
