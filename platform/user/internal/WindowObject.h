// The window system's record of one window. Top-level windows own a native surface of the
// display and a 32-bit backing surface that they and their children paint into.
#pragma once

#include "platform/display/Backend.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/Region.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/internal/PaintState.h"
#include "platform/user/internal/WindowClass.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace user {

struct SmoothEdge;

struct WindowObject {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HINSTANCE instance = nullptr;
    HMENU menuOrId = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extraBytes;

    // The window rectangle: screen coordinates for a top-level window, the parent's client
    // coordinates for a child.
    RECT rect{0, 0, 0, 0};
    HWND parent = nullptr;          // child windows only
    HWND owner = nullptr;           // top-level windows only
    HWND lastActivePopup = nullptr; // of the popups this window owns, the last one active
    std::vector<HWND> children;     // top of the z-order first

    // The frame widths the display reports for a top-level window it frames (see
    // framedByDisplay in Desktop.h); none until known.
    std::optional<RECT> displayFrame;

    HRGN region = nullptr;              // owned once SetWindowRgn accepted it
    std::shared_ptr<SmoothEdge> smooth; // the region's smooth edge (SmoothEdge.h), if named
    PaintState paint;                   // what is to be painted again (Painting.cpp)
    bool visible = false;
    bool onScreen = false;  // the display shows the surface: from the first paint after a show
    bool iconGiven = false; // the display has the window's icon (given when it is first shown)
    bool enabled = true;
    bool destroying = false;

    display::SurfaceId surface = display::NoSurface;
    std::unique_ptr<gdi::Bitmap> backing;

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

} // namespace user
