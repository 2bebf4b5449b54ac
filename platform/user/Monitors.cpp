// The monitors and the top-level windows kept on them: see internal/Monitors.h. The programs
// place their windows where they like (a clock at its saved position); this is where the window
// system keeps such a place reachable, as the monitors come and go.
#include "platform/user/internal/Monitors.h"

#include "platform/user/Messages.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"

#include <algorithm>
#include <limits>

namespace user {

namespace {

bool overlaps(const RECT& r, const display::Box& b) {
    return r.left < b.right && b.left < r.right && r.top < b.bottom && b.top < r.bottom;
}

// How far apart a rectangle and a box lie (0 when they touch or overlap), squared.
long long gapSquared(const RECT& r, const display::Box& b) {
    const long long dx =
        std::max({0L, static_cast<long>(b.left) - r.right, static_cast<long>(r.left) - b.right});
    const long long dy =
        std::max({0L, static_cast<long>(b.top) - r.bottom, static_cast<long>(r.top) - b.bottom});
    return dx * dx + dy * dy;
}

// The start of a span `size` long moved inside [low, high): where it was if it fits there, else
// as near as it fits, at `low` when it is longer than the whole span.
int inside(int start, int size, int low, int high) {
    return std::max(low, std::min(start, high - size));
}

} // namespace

const std::vector<display::Monitor>& Monitors::list() {
    if (!m_list) {
        m_list.emplace();
        if (display::Backend* backend = Desktop::instance().backend()) {
            display::ScreenFacts facts = backend->screen();
            *m_list = facts.monitors;
            if (m_list->empty() && !facts.noMonitor)
                m_list->push_back({{0, 0, facts.width, facts.height}, facts.workArea});
        }
    }
    return *m_list;
}

RECT Monitors::reachable(const RECT& rect) {
    const std::vector<display::Monitor>& monitors = list();
    const display::Monitor* nearest = nullptr;
    long long best = std::numeric_limits<long long>::max();
    for (const display::Monitor& m : monitors) {
        if (overlaps(rect, m.bounds))
            return rect;
        if (const long long gap = gapSquared(rect, m.bounds); gap < best) {
            best = gap;
            nearest = &m;
        }
    }
    if (!nearest)
        return rect;
    const display::Box& area = nearest->workArea.empty() ? nearest->bounds : nearest->workArea;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int left = inside(rect.left, width, area.left, area.right);
    const int top = inside(rect.top, height, area.top, area.bottom);
    return {left, top, left + width, top + height};
}

void Monitors::changed() {
    forget();
    Desktop& desktop = Desktop::instance();
    display::ScreenFacts facts =
        desktop.backend() ? desktop.backend()->screen() : display::ScreenFacts{};
    const std::vector<HWND> tops = desktop.topLevels();
    for (HWND h : tops)
        if (desktop.window(h))
            SendMessageA(h, WM_DISPLAYCHANGE, 32, MAKELPARAM(facts.width, facts.height));
    for (HWND h : tops) {
        const WindowObject* w = desktop.window(h);
        if (!w || !w->visible || w->destroying)
            continue;
        const RECT to = reachable(w->rect);
        if (to.left != w->rect.left || to.top != w->rect.top)
            SetWindowPos(h, nullptr, to.left, to.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace user
