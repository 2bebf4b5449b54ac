// Dropped files: routing a display's drop to the window that takes it, the open drop handles,
// and keeping the display told which surfaces are drop targets. Start at Drops::deliver.
#include "platform/user/input/internal/Drops.h"

#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"

namespace user {

namespace {

constexpr std::uintptr_t HandleStep = 0x10;

bool takesFiles(const WindowObject& w) {
    return (w.exStyle & WS_EX_ACCEPTFILES) && !w.destroying;
}

bool subtreeTakesFiles(const WindowObject& w) {
    if (takesFiles(w))
        return true;
    for (HWND c : w.children)
        if (const WindowObject* child = Desktop::instance().window(c);
            child && subtreeTakesFiles(*child))
            return true;
    return false;
}

// Whether some point of the surface of this top-level window can reach a window taking files:
// one of its own windows, or one of its owners.
bool surfaceTakesFiles(const WindowObject& top) {
    if (subtreeTakesFiles(top))
        return true;
    for (const WindowObject* o = Desktop::instance().window(top.owner); o;
         o = Desktop::instance().window(o->owner))
        if (takesFiles(*o))
            return true;
    return false;
}

} // namespace

WindowObject* Drops::targetAt(WindowObject& top, POINT screen) {
    Desktop& desktop = Desktop::instance();
    for (WindowObject* w = childAt(top, screen); w;
         w = desktop.window(w->isChild() ? w->parent : w->owner))
        if (takesFiles(*w))
            return w;
    return nullptr;
}

void Drops::deliver(const display::Event& e) {
    if (e.paths.empty())
        return;
    WindowObject* top = Desktop::instance().bySurface(e.surface);
    if (!top)
        return;
    const POINT screen{e.x, e.y};
    WindowObject* target = targetAt(*top, screen);
    if (!target)
        return;
    DroppedFiles files;
    files.paths = e.paths;
    files.window = target->handle;
    files.point = screen;
    ScreenToClient(target->handle, &files.point);
    RECT client;
    GetClientRect(target->handle, &client);
    files.inClient = files.point.x >= client.left && files.point.x < client.right &&
                     files.point.y >= client.top && files.point.y < client.bottom;
    const HDROP drop = reinterpret_cast<HDROP>(m_nextHandle);
    m_nextHandle += HandleStep;
    m_open.emplace(drop, std::move(files));
    if (!PostMessageA(target->handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0))
        m_open.erase(drop);
}

void Drops::refresh() {
    Desktop& desktop = Desktop::instance();
    display::Backend* backend = desktop.backend();
    std::set<display::SurfaceId> now;
    for (HWND h : desktop.topLevels())
        if (const WindowObject* top = desktop.window(h);
            top && top->surface != display::NoSurface && surfaceTakesFiles(*top))
            now.insert(top->surface);
    if (backend) {
        for (display::SurfaceId id : now)
            if (!m_targets.count(id))
                backend->setDropTarget(id, true);
        // Surfaces gone with their windows are forgotten without a word to the display.
        for (display::SurfaceId id : m_targets)
            if (!now.count(id) && desktop.bySurface(id))
                backend->setDropTarget(id, false);
    }
    m_targets = std::move(now);
}

const DroppedFiles* Drops::find(HDROP drop) const {
    auto it = m_open.find(drop);
    return it == m_open.end() ? nullptr : &it->second;
}

bool Drops::finish(HDROP drop) {
    return m_open.erase(drop) > 0;
}

void Drops::forget(HWND window) {
    std::erase_if(m_open, [window](const auto& open) { return open.second.window == window; });
}

void Drops::clear() {
    m_open.clear();
    m_targets.clear();
}

} // namespace user
