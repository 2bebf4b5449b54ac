// The popup menu that is open, if any: TrackPopupMenu's modal loop and the menu's handling of
// input. While a menu is open the input router and the key router hand it every pointer and key
// event (routePointer, routeKey), and the display grabs both for its window, so a press outside
// the menu closes it without reaching what lies under it. Each open level (the menu and the
// submenus opened from it) is a top-level window of class "#32768" that paints itself through
// MenuPainter. Start at OpenMenu::track.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"
#include "platform/user/menu/internal/MenuPainter.h"

#include <functional>
#include <optional>
#include <vector>

namespace user {

inline constexpr char MenuWindowClass[] = "#32768";

// Where a menu of `size` opened at `at` with the TPM_ alignment `flags` lies: aligned to the
// point, then flipped to the point's other side where it would cross the work area's edge and
// the other side has room, else shifted inside.
RECT placeMenu(POINT at, SIZE size, UINT flags, const RECT& workArea);

class OpenMenu {
public:
    bool isOpen() const { return m_open; }

    // Open `menu` at `at` for `owner` and run until it closes. Returns the chosen command, or
    // nothing when the menu was cancelled or could not open.
    std::optional<UINT> track(HMENU menu, UINT flags, POINT at, HWND owner);
    // Close the menu without a choice.
    void cancel();

    void onPointer(const display::Event& e);
    void onKey(const display::Event& e);
    // Paint a menu window of ours; false if the window is not one of the open levels.
    bool paint(HWND window, HDC dc);

    // What a look at the open menu finds: the levels' windows, outermost first, and the
    // highlighted row of each (-1: none).
    std::vector<HWND> windows() const;
    std::vector<HMENU> menus() const;
    std::vector<int> highlights() const;
    // Where a row of an open level lies on the screen.
    std::optional<RECT> rowOnScreen(std::size_t level, int row) const;

    // Tests only: a step run each time the menu's loop has nothing to do; it returns false
    // when it has nothing left to do itself. Cleared when the display is detached.
    void setIdleStep(std::function<bool()> step) { m_idleStep = std::move(step); }

    // A window that is gone: the owner or a level's window closes the menu.
    void forget(HWND window);
    void clear();

private:
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;
        MenuLayout layout;
        RECT frame{0, 0, 0, 0}; // screen coordinates
        int highlighted = -1;
    };

    bool openLevel(HMENU menu, POINT at, UINT flags, const RECT* parentRow);
    void closeLevelsFrom(std::size_t level);
    void highlight(std::size_t level, int row);
    // Open the submenu of the highlighted row of `level` (when it has one) or choose it.
    void activate(std::size_t level, bool selectFirst);
    // Open the submenu of the highlighted row of `level`; false when it has none.
    bool openSubmenu(std::size_t level, bool selectFirst);
    void choose(UINT command);
    bool selectable(std::size_t level, int row) const;
    int step(std::size_t level, int from, int direction) const;
    // The innermost level whose frame holds the point, or -1; the row under it, or -1.
    int levelAt(POINT p) const;
    int rowAt(std::size_t level, POINT p) const;
    void runLoop();
    void finish();

    bool m_open = false;
    bool m_done = false;
    std::optional<UINT> m_chosen;
    UINT m_flags = 0;
    HWND m_owner = nullptr;
    HFONT m_font = nullptr;
    MenuMetrics m_metrics;
    RECT m_workArea{0, 0, 0, 0};
    std::vector<Level> m_levels;
    unsigned m_pressedWhileOpen = 0; // bit 0 left, bit 1 middle, bit 2 right
    display::SurfaceId m_grabbed = display::NoSurface;
    std::function<bool()> m_idleStep;
};

} // namespace user
