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

// The box around both; an empty one adds nothing.
inline Box around(const Box& a, const Box& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

} // namespace display
