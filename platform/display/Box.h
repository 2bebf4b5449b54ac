// display::Box: a rectangle in screen or surface pixels, the one geometry type of the display
// interface.
#pragma once

namespace display {

// Right and bottom edges exclusive.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Box&) const = default;
};

} // namespace display
