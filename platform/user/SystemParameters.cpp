/*
 * Answers questions about the screen and the window system's fixed settings. Screen size and work
 * area are asked of the display backend on each call, so they follow whatever it reports at that
 * moment, while the other metrics and the double-click time are constants. Colours come from one
 * table, which serves both the plain values and the brushes, so an index means the same colour in
 * either form.
 */
#include "platform/user/SystemParameters.h"

#include "platform/gdi/internal/Brush.h"
#include "platform/user/internal/Desktop.h"

#include <array>

namespace {

// Without a backend the default-constructed facts stand in, so callers need no check of their own.
display::ScreenFacts facts() {
    auto* backend = user::Desktop::instance().backend();
    return backend ? backend->screen() : display::ScreenFacts{};
}

// The classic system colours, by index.
constexpr std::array<COLORREF, 31> SysColours = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
    RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
    RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
    RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
    RGB(255, 255, 225), RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234),
    RGB(215, 228, 242), RGB(0, 120, 215),   RGB(240, 240, 240),
};

} // namespace

BOOL SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT) {
    // For another action or a null pointer, nothing is written through pvParam.
    if (action != SPI_GETWORKAREA || !pvParam)
        return FALSE;
    const display::Box a = facts().workArea;
    *static_cast<RECT*>(pvParam) = {a.left, a.top, a.right, a.bottom};
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return facts().width;
    case SM_CYSCREEN:
        return facts().height;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CYCAPTION:
        return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}

UINT GetDoubleClickTime() {
    return 500;
}

DWORD GetSysColor(int index) {
    // The 0 returned outside 0 to 30 is also the value of black, which index 7 gives, so a caller
    // cannot tell the two apart.
    if (index < 0 || index >= static_cast<int>(SysColours.size()))
        return 0;
    return SysColours[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    // Built once, on the first call; later calls hand out the same handles. Index 13 gives the
    // brush of RGB(0, 120, 215), the colour GetSysColor(13) returns.
    static std::array<HBRUSH, SysColours.size()> brushes = [] {
        std::array<HBRUSH, SysColours.size()> b{};
        for (std::size_t i = 0; i < b.size(); ++i) {
            auto brush = std::make_unique<gdi::Brush>();
            brush->colour = SysColours[i];
            brush->stock = true;
            b[i] = static_cast<HBRUSH>(gdi::ObjectTable::instance().add(std::move(brush)));
        }
        return b;
    }();
    if (index < 0 || index >= static_cast<int>(brushes.size()))
        return nullptr;
    return brushes[static_cast<std::size_t>(index)];
}
