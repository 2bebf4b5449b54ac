// user::MessageFilter: which messages a look at the queue accepts (GetMessageA's window and range).
#pragma once

#include "platform/user/MessageQueue.h"

namespace user {

// Which messages a look at the queue accepts: those of one window (null: any) with a number in
// [first, last] (0 and 0: any).
struct MessageFilter {
    HWND window = nullptr;
    UINT first = 0;
    UINT last = 0;

    bool matches(const MSG& m) const {
        if (window && m.hwnd != window)
            return false;
        return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
    }
};

} // namespace user
