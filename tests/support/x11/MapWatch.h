// Watches, from before a program starts, how new top-level windows are first mapped on a server
// without a window manager: where a window lay and whether it was shaped at that moment. Read
// off the server's event stream (CreateNotify, ConfigureNotify, ShapeNotify, MapNotify) in the
// order the server made them, so that a move or a shape right after the map is not taken for the
// state at it. Test support, with no X11 types in its interface.
#pragma once

#include "platform/display/Backend.h"

#include <cstdint>
#include <optional>

struct _XDisplay;

namespace testing_x11 {

using display::Box;

class MapWatch {
public:
    explicit MapWatch(const char* displayName = nullptr);
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    struct FirstMap {
        std::uint32_t window = 0;
        Box frame;           // screen coordinates
        bool shaped = false; // a bounding shape of its own
    };
    // The first window mapped since the watch began; nothing when none is within `timeoutMs`.
    std::optional<FirstMap> firstMap(int timeoutMs = 5000);

private:
    ::_XDisplay* m_display = nullptr;
    int m_shapeEventBase = 0;
};

} // namespace testing_x11
