// The place of a top-level dialog; see internal/DialogPlacement.h.
#include "platform/user/dialog/internal/DialogPlacement.h"

#include "platform/user/Dialog.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"

#include <algorithm>

namespace user {

namespace {

RECT workArea() {
    RECT area{0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Pulls the position back until the right and bottom edges fit, then applies the left and top
// limits. In an area from 0 to 1000, a dialog 300 wide asked to stand at 900 lands at 700.
POINT inside(const RECT& area, POINT at, SIZE size) {
    // The top-left corner wins when the dialog is bigger than the area.
    return {std::max(area.left, std::min(at.x, area.right - size.cx)),
            std::max(area.top, std::min(at.y, area.bottom - size.cy))};
}

} // namespace

POINT placeDialog(DWORD style, POINT at, HWND owner, SIZE size) {
    const RECT area = workArea();
    // The position (0, 0) counts as none given and leads to centring. Any other is relative to the
    // owner's client area, unless DS_ABSALIGN makes it a screen position.
    if (!(style & DS_CENTER) && (at.x != 0 || at.y != 0)) {
        POINT origin{0, 0};
        if (owner && !(style & DS_ABSALIGN))
            ClientToScreen(owner, &origin);
        return inside(area, {origin.x + at.x, origin.y + at.y}, size);
    }
    RECT around = area;
    // DS_CENTER centres on the work area even when there is an owner; a hidden owner is passed
    // over too.
    if (!(style & DS_CENTER) && owner && IsWindowVisible(owner))
        GetWindowRect(owner, &around);
    const POINT centred{around.left + ((around.right - around.left) - size.cx) / 2,
                        around.top + ((around.bottom - around.top) - size.cy) / 2};
    return inside(area, centred, size);
}

// A child dialog is left alone, since its position belongs to its parent and not to the screen.
void keepInsideWorkArea(HWND dialog) {
    if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD)
        return;
    RECT r{};
    GetWindowRect(dialog, &r);
    const SIZE size{r.right - r.left, r.bottom - r.top};
    const POINT at = inside(workArea(), {r.left, r.top}, size);
    if (at.x != r.left || at.y != r.top)
        SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace user
