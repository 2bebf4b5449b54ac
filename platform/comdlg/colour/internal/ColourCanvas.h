// A 32-bit DIB section with a memory DC selected into it: where the spectrum and the lightness
// bar paint their gradients once (per size, per colour), to be copied to the screen on every
// WM_PAINT with one BitBlt.
#pragma once

#include "platform/kernel/Types.h"

#include <cstdint>

namespace comdlg {

class ColourCanvas {
public:
    ColourCanvas() = default;
    ~ColourCanvas();
    ColourCanvas(const ColourCanvas&) = delete;
    ColourCanvas& operator=(const ColourCanvas&) = delete;

    // Makes the canvas width x height (nothing for an empty size); false when it already was.
    bool resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Row y, top first, one pixel per element.
    std::uint32_t* row(int y) const;
    static std::uint32_t pixel(COLORREF colour);
    // Copies the whole canvas to (x, y) of `dc`.
    void copyTo(HDC dc, int x, int y) const;

private:
    void release();

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    std::uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace comdlg
