// user::WindowClass: a registered window class, and the lookup CreateWindowExA does by name.
#pragma once

#include "platform/user/WindowClass.h"

#include <memory>
#include <string>

namespace user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr; // a brush, or a system colour index + 1
    std::string menuName;
    ATOM atom = 0;
};

// The registered class of that name (compared without regard to case), or null. Windows keep
// their class alive, so unregistering a class in use does not pull it from under them.
std::shared_ptr<const WindowClass> findClass(const char* name);
// Registers a class of the layer's own (a control, a private window) unless one of that name
// is registered already: true when the class is there on return.
bool registerClassOnce(const char* name, WNDPROC proc, UINT style = 0, int windowExtra = 0);
// Forget every registered class, as a new process would start; for tests.
void unregisterAllClasses();

} // namespace user
