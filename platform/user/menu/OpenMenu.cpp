// The open popup menu (user::OpenMenu): TrackPopupMenu, the menu's own message loop, its
// reaction to the pointer and the keys, and the "#32768" window class its levels are shown in.
#include "platform/user/menu/internal/OpenMenu.h"

#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/MessageQueue.h"
#include "platform/user/menu/internal/MenuLabel.h"
#include "platform/user/menu/internal/MenuTable.h"
#include "platform/user/tooltip/internal/ToolTipControls.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace user {

namespace {

// Buttons 1, 2 and 3 give 1, 2 and 4. Others give 0, so their presses are never remembered and
// their releases choose nothing.
constexpr unsigned buttonBit(int button) {
    return button >= 1 && button <= 3 ? 1u << (button - 1) : 0u;
}

// The window keeps no state of its own: OpenMenu::paint finds the level it belongs to by its
// handle.
LRESULT menuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        Desktop::instance().openMenu().paint(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_MOUSEACTIVATE:
        // A click in the menu must not take the activation from the program's window.
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool ensureMenuClass() {
    return registerClassOnce(MenuWindowClass, menuWindowProc);
}

// A tip would lie over the menu, where it hides rows: every tooltip control puts its tip away as
// the menu opens (and shows none while it is open, ToolTip.cpp).
void popToolTips() {
    sendToToolTips(TTM_POP);
}

// The right and bottom edges lie outside, so two rows that touch never both claim a pixel.
bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// One axis of placeMenu: `start` is where the alignment puts the menu, `flipped` where the
// other side of the point would.
LONG fit(LONG start, LONG flipped, LONG length, LONG low, LONG high) {
    // The other side is taken only when the whole length fits there; otherwise the menu slides
    // back into the area. In an area of 0 to 1000, a length of 100 at 950 flips to 850, while a
    // length of 960 cannot flip to -10 and slides to 40.
    if (start + length > high && flipped >= low && flipped + length <= high)
        return flipped;
    if (start < low && flipped >= low && flipped + length <= high)
        return flipped;
    if (start + length > high)
        start = high - length;
    // The low edge has the last word, so a menu longer than the area shows its beginning.
    return std::max(start, low);
}

} // namespace

// Right and bottom alignment swap the preferred side and the other one. Centred, both are the
// same, so fit can only slide the menu.
RECT placeMenu(POINT at, SIZE size, UINT flags, const RECT& workArea) {
    LONG x = at.x, flippedX = at.x - size.cx;
    if (flags & TPM_CENTERALIGN)
        x = flippedX = at.x - size.cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        std::swap(x, flippedX);
    LONG y = at.y, flippedY = at.y - size.cy;
    if (flags & TPM_VCENTERALIGN)
        y = flippedY = at.y - size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        std::swap(y, flippedY);
    x = fit(x, flippedX, size.cx, workArea.left, workArea.right);
    y = fit(y, flippedY, size.cy, workArea.top, workArea.bottom);
    return {x, y, x + size.cx, y + size.cy};
}

// Runs the menu from opening to closing and returns the chosen command, or nothing when it was
// refused or closed without a choice. The loop dispatches the program's messages, so a handler may
// ask for another menu meanwhile; m_open refuses it.
std::optional<UINT> OpenMenu::track(HMENU menu, UINT flags, POINT at, HWND owner) {
    Desktop& desktop = Desktop::instance();
    if (m_open || !MenuTable::instance().find(menu) || !desktop.window(owner) || !ensureMenuClass())
        return std::nullopt;
    m_open = true;
    popToolTips();
    m_done = false;
    m_chosen.reset();
    m_flags = flags;
    m_owner = owner;
    m_pressedWhileOpen = 0;
    const display::ScreenFacts facts =
        desktop.backend() ? desktop.backend()->screen() : display::ScreenFacts{};
    m_metrics = MenuMetrics::forDpi(facts.dpi);
    m_workArea = {facts.workArea.left, facts.workArea.top, facts.workArea.right,
                  facts.workArea.bottom};
    // One font serves all levels, for measuring and for painting, and lives until finish.
    m_font = createMenuFont(m_metrics);
    if (openLevel(menu, at, flags, nullptr)) {
        if (desktop.backend()) {
            // The surface is remembered because finish has to release the grab on the same one,
            // and the level may have lost its window by then.
            m_grabbed = desktop.window(m_levels.front().window)->surface;
            desktop.backend()->grabInput(m_grabbed, true);
        }
        runLoop();
    }
    // Also needed when no level could be opened: the font and m_open are already set.
    finish();
    return std::exchange(m_chosen, std::nullopt);
}

// Each turn dispatches a waiting message, or else runs the idle step, or else sleeps until there
// is work. Handlers and input end the menu by setting m_done, which is therefore tested again
// before sleeping.
void OpenMenu::runLoop() {
    // The program's other windows go on: timers, paint and posted messages are dispatched as
    // the program's own loop would, while the menu takes the input.
    while (!m_done) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Leave the quit request for the program's loop, and close.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (m_done)
            break; // the input taken by the look at the queue closed it
        // True means that the step did something, so the queue is looked at again before waiting.
        if (m_idleStep && m_idleStep())
            continue;
        Desktop::instance().waitForWork();
    }
}

void OpenMenu::finish() {
    Desktop& desktop = Desktop::instance();
    // The grab goes before the windows, so that no path out of the menu keeps it.
    if (m_grabbed != display::NoSurface && desktop.backend())
        desktop.backend()->grabInput(m_grabbed, false);
    m_grabbed = display::NoSurface;
    closeLevelsFrom(0);
    // Only after the windows are gone, since their painting uses the font.
    if (m_font)
        DeleteObject(m_font);
    m_font = nullptr;
    // Held until here, so that no second menu can start while the windows are being destroyed.
    m_open = false;
    m_done = true;
    m_owner = nullptr;
}

// Opens one more level inside the others. The first is placed by `at` and `flags`; a submenu is
// placed by `parentRow`, in screen coordinates, and ignores both. On failure no level is added.
bool OpenMenu::openLevel(HMENU menu, POINT at, UINT flags, const RECT* parentRow) {
    Level level;
    level.menu = menu;
    level.layout = layoutMenu(menu, m_metrics, m_font);
    const SIZE size = level.layout.size;
    if (parentRow) {
        // Beside the row that opened it, its first row level with that row; on the left side
        // when the right one has no room.
        const LONG right = parentRow->right - m_metrics.border;
        // Either way the submenu overlaps the row by one border. For a row from 101 to 249, a
        // border of 1 and a width of 80, it starts at 248 on the right or at 22 on the left, where
        // it ends at 102.
        const LONG left = parentRow->left - size.cx + m_metrics.border;
        const LONG x = fit(right, left, size.cx, m_workArea.left, m_workArea.right);
        const LONG top = parentRow->top - m_metrics.border;
        // When there is no room below, the submenu's last row is level with the parent row instead
        // of its first.
        const LONG y = fit(top, parentRow->bottom + m_metrics.border - size.cy, size.cy,
                           m_workArea.top, m_workArea.bottom);
        level.frame = {x, y, x + size.cx, y + size.cy};
    } else {
        level.frame = placeMenu(at, size, flags, m_workArea);
    }
    level.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                   MenuWindowClass, "", WS_POPUP, level.frame.left, level.frame.top,
                                   size.cx, size.cy, m_owner, nullptr, nullptr, nullptr);
    if (!level.window)
        return false;
    // The level must be in the list before the window is shown: UpdateWindow paints at once, and
    // paint looks the window up there.
    m_levels.push_back(std::move(level));
    ShowWindow(m_levels.back().window, SW_SHOWNA);
    UpdateWindow(m_levels.back().window);
    return true;
}

// Closes from the innermost level outwards and keeps the first `level` ones; 0 closes them all.
void OpenMenu::closeLevelsFrom(std::size_t level) {
    while (m_levels.size() > level) {
        const HWND window = m_levels.back().window;
        // Taken off the list before the window is destroyed, so that a call of forget for that
        // window finds no level and does not end the menu.
        m_levels.pop_back();
        if (window)
            DestroyWindow(window);
    }
}

// Row -1 lights nothing. The caller checks that the row may be lit; an unchanged row costs no
// repaint.
void OpenMenu::highlight(std::size_t level, int row) {
    Level& l = m_levels[level];
    if (l.highlighted == row)
        return;
    l.highlighted = row;
    if (l.window)
        InvalidateRect(l.window, nullptr, FALSE);
}

// Also the range check for callers that go on to index the items with `row`. The menu is looked up
// anew each time, because the program's handlers run while it is open and may destroy it.
bool OpenMenu::selectable(std::size_t level, int row) const {
    const MenuData* data = MenuTable::instance().find(m_levels[level].menu);
    if (!data || row < 0 || row >= static_cast<int>(data->items.size()))
        return false;
    const MenuItem& item = data->items[static_cast<std::size_t>(row)];
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The next selectable row in `direction`, wrapping at the ends: with 3 rows, down from 2 gives (2
// + 1 + 3) % 3 = 0. From -1 it starts just outside, so down tries row 0 first and up tries row 2.
// If no row can be selected, `from` comes back.
int OpenMenu::step(std::size_t level, int from, int direction) const {
    const MenuData* data = MenuTable::instance().find(m_levels[level].menu);
    const int count = data ? static_cast<int>(data->items.size()) : 0;
    if (count == 0)
        return -1;
    int row = from < 0 ? (direction > 0 ? -1 : count) : from;
    for (int tried = 0; tried < count; ++tried) {
        row = (row + direction + count) % count;
        if (selectable(level, row))
            return row;
    }
    return from;
}

// Acts on the highlighted row. `selectFirst` is true for keys, which need a lit row to go on from
// in the submenu, and false for the pointer.
void OpenMenu::activate(std::size_t level, bool selectFirst) {
    const int row = m_levels[level].highlighted;
    if (!selectable(level, row))
        return;
    const MenuItem& item =
        MenuTable::instance().find(m_levels[level].menu)->items[static_cast<std::size_t>(row)];
    if (item.sub)
        openSubmenu(level, selectFirst);
    else
        choose(item.id);
}

// True when the highlighted row's submenu is open on return, whether it was already or not. A
// selectable row without one closes the levels further in.
bool OpenMenu::openSubmenu(std::size_t level, bool selectFirst) {
    const int row = m_levels[level].highlighted;
    if (!selectable(level, row))
        return false;
    const HMENU sub =
        MenuTable::instance().find(m_levels[level].menu)->items[static_cast<std::size_t>(row)].sub;
    if (!sub) {
        closeLevelsFrom(level + 1);
        return false;
    }
    // A submenu that is already showing stays as it is, so moving the pointer within its row does
    // not close and reopen it.
    if (m_levels.size() <= level + 1 || m_levels[level + 1].menu != sub) {
        closeLevelsFrom(level + 1);
        const RECT parentRow = *rowOnScreen(level, row);
        if (!openLevel(sub, {0, 0}, 0, &parentRow))
            return false;
    }
    if (selectFirst)
        highlight(level + 1, step(level + 1, -1, 1));
    return true;
}

// Only records the result: runLoop stops on m_done and finish takes the windows down.
void OpenMenu::choose(UINT command) {
    m_chosen = command;
    m_done = true;
}

void OpenMenu::cancel() {
    if (m_open)
        m_done = true;
}

// Innermost first, because a submenu lies over the edge of the level that opened it.
int OpenMenu::levelAt(POINT p) const {
    for (std::size_t i = m_levels.size(); i-- > 0;)
        if (inside(m_levels[i].frame, p))
            return static_cast<int>(i);
    return -1;
}

// Rows are in window coordinates, so the point is moved there first. A point on the border gives
// -1; a separator gives its row, which selectable then refuses.
int OpenMenu::rowAt(std::size_t level, POINT p) const {
    const Level& l = m_levels[level];
    const POINT local{p.x - l.frame.left, p.y - l.frame.top};
    for (std::size_t i = 0; i < l.layout.rows.size(); ++i)
        if (inside(l.layout.rows[i], local))
            return static_cast<int>(i);
    return -1;
}

void OpenMenu::onPointer(const display::Event& e) {
    if (m_done || m_levels.empty())
        return;
    const POINT p{e.x, e.y};
    const int level = levelAt(p);
    const int row = level >= 0 ? rowAt(static_cast<std::size_t>(level), p) : -1;
    // Clamped only so that the cast is valid; it means something only where `level` is not
    // negative.
    const std::size_t at = static_cast<std::size_t>(std::max(level, 0));
    switch (e.kind) {
    case display::EventKind::PointerMove:
        if (level < 0) {
            // Off the menu: the innermost level lets go of its highlight, unless a submenu of
            // it is open (the pointer may be on its way there).
            highlight(m_levels.size() - 1, -1);
            return;
        }
        // Hovering a submenu's row opens it; a command waits for a click.
        highlight(at, selectable(at, row) ? row : -1);
        // False also for a separator or a disabled row, and then a submenu left open by another
        // row must go.
        if (!openSubmenu(at, false))
            closeLevelsFrom(at + 1);
        return;
    case display::EventKind::ButtonPress:
        // Noted before anything else, so that the matching release is known to be the menu's own.
        m_pressedWhileOpen |= buttonBit(e.button);
        if (level < 0) {
            cancel(); // the press is the menu's: it goes no further
            return;
        }
        if (selectable(at, row)) {
            highlight(at, row);
            const MenuItem& item =
                MenuTable::instance().find(m_levels[at].menu)->items[static_cast<std::size_t>(row)];
            // A submenu opens on the press already; a command waits for the release, which may
            // come over another row.
            if (item.sub)
                activate(at, false);
        }
        return;
    case display::EventKind::ButtonRelease: {
        // Only a release of a press the menu saw chooses: the button that opened the menu may
        // still be on its way up.
        const bool seen = (m_pressedWhileOpen & buttonBit(e.button)) != 0;
        m_pressedWhileOpen &= ~buttonBit(e.button);
        // The left button always chooses, the right one only if the caller asked for it.
        const bool allowed = e.button == 1 || (e.button == 3 && (m_flags & TPM_RIGHTBUTTON));
        if (!seen || !allowed || level < 0 || !selectable(at, row))
            return;
        const MenuItem& item =
            MenuTable::instance().find(m_levels[at].menu)->items[static_cast<std::size_t>(row)];
        if (!item.sub)
            choose(item.id);
        return;
    }
    default:
        return;
    }
}

// Keys act on the innermost level, wherever the pointer is.
void OpenMenu::onKey(const display::Event& e) {
    if (m_done || m_levels.empty() || e.kind != display::EventKind::KeyPress)
        return;
    const std::size_t inner = m_levels.size() - 1;
    Level& l = m_levels[inner];
    switch (e.key) {
    case VK_ESCAPE:
        // Escape steps back one level and closes the menu from the first; the left arrow steps
        // back too but never closes the first level.
        if (inner > 0)
            closeLevelsFrom(inner);
        else
            cancel();
        return;
    case VK_LEFT:
        if (inner > 0)
            closeLevelsFrom(inner);
        return;
    case VK_RIGHT:
        openSubmenu(inner, true);
        return;
    case VK_UP:
        highlight(inner, step(inner, l.highlighted, -1));
        return;
    case VK_DOWN:
        highlight(inner, step(inner, l.highlighted, 1));
        return;
    case VK_HOME:
        // Starting from no row, step finds the first selectable one; for the End key it goes the
        // other way and finds the last.
        highlight(inner, step(inner, -1, 1));
        return;
    case VK_END:
        highlight(inner, step(inner, -1, -1));
        return;
    case VK_RETURN:
        activate(inner, true);
        return;
    case VK_MENU:
        cancel();
        return;
    default:
        break;
    }
    // A mnemonic: the typed character, compared without regard to (ASCII) case.
    if (e.text.size() != 1 || !std::isprint(static_cast<unsigned char>(e.text[0])))
        return;
    // Text of more than one byte was turned away above, so only printable ASCII characters can act
    // as mnemonics here.
    const int typed = std::tolower(static_cast<unsigned char>(e.text[0]));
    const MenuData* data = MenuTable::instance().find(l.menu);
    if (!data)
        return;
    std::vector<int> matches;
    // Collected in rising order, which the upper_bound below needs. Disabled items do not count,
    // so they cannot make a mnemonic ambiguous.
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        const MenuLabel label = parseMenuLabel(data->items[i].text);
        if (label.mnemonic != std::string::npos && selectable(inner, static_cast<int>(i)) &&
            std::tolower(static_cast<unsigned char>(label.text[label.mnemonic])) == typed)
            matches.push_back(static_cast<int>(i));
    }
    if (matches.empty())
        return;
    if (matches.size() == 1) {
        highlight(inner, matches.front());
        activate(inner, true);
        return;
    }
    // Several items share it: each press moves on to the next of them.
    auto next = std::upper_bound(matches.begin(), matches.end(), l.highlighted);
    // With matches 1, 4 and 6, a highlight on 4 moves to 6, and one on 6 goes round to 1. The item
    // is only lit; Return activates it.
    highlight(inner, next == matches.end() ? matches.front() : *next);
}

// False when the window belongs to no level, in which case nothing is drawn.
bool OpenMenu::paint(HWND window, HDC dc) {
    for (const Level& l : m_levels)
        if (l.window == window) {
            paintMenu(dc, l.menu, l.layout, m_metrics, m_font, l.highlighted);
            return true;
        }
    return false;
}

std::vector<HWND> OpenMenu::windows() const {
    std::vector<HWND> out;
    for (const Level& l : m_levels)
        out.push_back(l.window);
    return out;
}

std::vector<HMENU> OpenMenu::menus() const {
    std::vector<HMENU> out;
    for (const Level& l : m_levels)
        out.push_back(l.menu);
    return out;
}

std::vector<int> OpenMenu::highlights() const {
    std::vector<int> out;
    for (const Level& l : m_levels)
        out.push_back(l.highlighted);
    return out;
}

std::optional<RECT> OpenMenu::rowOnScreen(std::size_t level, int row) const {
    if (level >= m_levels.size() || row < 0 ||
        row >= static_cast<int>(m_levels[level].layout.rows.size()))
        return std::nullopt;
    const RECT& r = m_levels[level].layout.rows[static_cast<std::size_t>(row)];
    const RECT& frame = m_levels[level].frame;
    return RECT{r.left + frame.left, r.top + frame.top, r.right + frame.left, r.bottom + frame.top};
}

// For a window that is going away. Clearing the level's handle keeps closeLevelsFrom from
// destroying it again and highlight from invalidating it; the level itself stays in the list until
// finish, so indices remain valid.
void OpenMenu::forget(HWND window) {
    if (!m_open)
        return;
    if (window == m_owner) {
        m_owner = nullptr;
        m_done = true;
    }
    for (Level& l : m_levels)
        if (l.window == window) {
            l.window = nullptr;
            m_done = true;
        }
}

// Drops the records only: no window is destroyed and no grab released, and m_open and the font are
// left to finish.
void OpenMenu::clear() {
    m_levels.clear();
    m_done = true;
    m_grabbed = display::NoSurface;
    m_idleStep = nullptr;
}

} // namespace user

// Blocks until the menu closes. With TPM_RETURNCMD the result is the command itself, so a command
// 0 looks like no choice; without it, TRUE means that something was chosen. The unnamed parameters
// are ignored.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    user::Desktop& desktop = user::Desktop::instance();
    const std::optional<UINT> chosen = desktop.openMenu().track(menu, flags, {x, y}, owner);
    if (flags & TPM_RETURNCMD)
        return chosen ? static_cast<BOOL>(*chosen) : 0;
    if (!chosen)
        return FALSE;
    // Posted, so the command arrives after TrackPopupMenu has returned to its caller.
    if (!(flags & TPM_NONOTIFY))
        PostMessageA(owner, WM_COMMAND, *chosen, 0);
    return TRUE;
}

// Only asks the menu to close; its windows go once the loop in track sees the request.
BOOL EndMenu() {
    user::OpenMenu& menu = user::Desktop::instance().openMenu();
    if (!menu.isOpen())
        return FALSE;
    menu.cancel();
    return TRUE;
}
