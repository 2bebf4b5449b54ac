// user::ControlTable<Control>: the C++ object behind each window of a built-in control class,
// kept by handle. `proc` is the class's window procedure: it makes the object at WM_NCCREATE,
// drops it at WM_NCDESTROY and hands it every message between through Control::handle.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Window.h"

#include <map>
#include <memory>

namespace user {

template <class Control> class ControlTable {
public:
    static LRESULT proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto& table = controls();
        if (message == WM_NCCREATE) {
            // Handles are never reused: entries of windows that went without WM_NCDESTROY (the
            // display was detached) are dropped here.
            std::erase_if(table, [](const auto& entry) { return !IsWindow(entry.first); });
            table[window] = std::make_unique<Control>(window);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) {
            table.erase(window);
            return DefWindowProcA(window, message, wParam, lParam);
        }
        auto it = table.find(window);
        return it == table.end() ? DefWindowProcA(window, message, wParam, lParam)
                                 : it->second->handle(message, wParam, lParam);
    }

private:
    static std::map<HWND, std::unique_ptr<Control>>& controls() {
        static std::map<HWND, std::unique_ptr<Control>> map;
        return map;
    }
};

} // namespace user
