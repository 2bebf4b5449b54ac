/*
 * Hosts controls in a real popup and drives them through the headless screen. The input methods
 * turn a control's client coordinates into screen ones, hand the screen an event and pump the
 * session, so its messages have been dispatched when they return. What the controls send back
 * arrives in a static window procedure, which finds its object in a map keyed by window and
 * records it there. The session must outlive the object, whose destructor still pumps it.
 */
#include "tests/support/ControlParent.h"

#include "platform/user/VirtualKeys.h"

#include <map>

namespace testing_support {

namespace {

constexpr char ClassName[] = "ControlParent";

std::map<HWND, ControlParent*>& parents() {
    static std::map<HWND, ControlParent*> map;
    return map;
}

} // namespace

ControlParent::ControlParent(HeadlessSession& session) : m_session(session) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = ClassName;
    // A class background may be a system colour's index plus one; the one keeps index 0 apart from
    // a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    RegisterClassA(&wc);
    m_window = CreateWindowExA(0, ClassName, "controls", WS_POPUP, Left, Top, Width, Height,
                               nullptr, nullptr, nullptr, nullptr);
    // Messages sent during creation come before this entry and get the default handling. It has to
    // be there before the window is shown.
    parents()[m_window] = this;
    ShowWindow(m_window, SW_SHOW);
    m_session.pump();
}

ControlParent::~ControlParent() {
    // The entry is erased only after the window is gone, so messages sent during its destruction
    // still find this object.
    DestroyWindow(m_window);
    parents().erase(m_window);
    m_session.pump();
}

HWND ControlParent::add(const char* className, const char* text, DWORD style, int x, int y,
                        int width, int height, int id, HINSTANCE instance) {
    // For a child window the menu argument carries the control's id, which comes back in
    // WM_COMMAND.
    HWND control = CreateWindowExA(
        0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_window,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), instance, nullptr);
    m_session.pump();
    return control;
}

LRESULT ControlParent::proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = parents().find(window);
    ControlParent* self = it == parents().end() ? nullptr : it->second;
    if (self) {
        switch (message) {
        case WM_COMMAND:
            // The id is in the low word and the notification code in the high one: 0x00020007 is
            // code 2 from control 7.
            self->commands.push_back(
                {LOWORD(wParam), static_cast<WORD>(wParam >> 16), reinterpret_cast<HWND>(lParam)});
            return 0;
        case WM_LBUTTONDOWN:
            ++self->parentPresses;
            return 0;
        case WM_CTLCOLORSTATIC:
            if (self->m_staticBrush)
                return reinterpret_cast<LRESULT>(self->m_staticBrush);
            break;
        case WM_CTLCOLORBTN:
            if (self->m_buttonBrush)
                return reinterpret_cast<LRESULT>(self->m_buttonBrush);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

POINT ControlParent::onScreen(HWND control, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(control, &p);
    return p;
}

void ControlParent::press(HWND control, int x, int y) {
    const POINT p = onScreen(control, x, y);
    m_session.screen().pressButton(1, p.x, p.y);
    m_session.pump();
}

void ControlParent::move(HWND control, int x, int y) {
    const POINT p = onScreen(control, x, y);
    m_session.screen().movePointer(p.x, p.y);
    m_session.pump();
}

void ControlParent::release(HWND control, int x, int y) {
    const POINT p = onScreen(control, x, y);
    m_session.screen().releaseButton(1, p.x, p.y);
    m_session.pump();
}

void ControlParent::click(HWND control, int x, int y) {
    press(control, x, y);
    release(control, x, y);
}

void ControlParent::key(int vk, bool down) {
    // Only the space bar carries text; other keys are pressed with an empty string.
    if (down)
        m_session.screen().pressKey(vk, vk == VK_SPACE ? " " : "");
    else
        m_session.screen().releaseKey(vk);
    m_session.pump();
}

COLORREF ControlParent::pixel(HWND control, int x, int y) {
    // Pending painting has to reach the screen before it is read.
    m_session.pump();
    const POINT p = onScreen(control, x, y);
    const std::uint32_t v = m_session.screen().pixelAt(p.x, p.y);
    // The screen's value has red in the high byte, a COLORREF in the low one: 0x112233 becomes
    // 0x332211.
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

} // namespace testing_support
