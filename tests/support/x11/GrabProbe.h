// Whether some client holds the pointer or keyboard grab, asked as another client would: by
// trying to grab them itself on its own connection (and letting go at once). No X11 types.
#pragma once

namespace testing_x11 {

struct GrabState {
    bool pointerTaken = false;
    bool keyboardTaken = false;
};

GrabState probeGrabs(const char* displayName = nullptr);

} // namespace testing_x11
