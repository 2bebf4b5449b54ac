// The canvas: a top-down 32-bit DIB section (blue in the low byte) in a DC of its own.
#include "platform/comdlg/colour/internal/ColourCanvas.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/internal/TopDownBitmap.h"

namespace comdlg {

ColourCanvas::~ColourCanvas() {
    release();
}

// GDI does not delete a bitmap that is still selected into a DC, so the DC's first bitmap goes
// back in before the DC and then the bitmap are deleted.
void ColourCanvas::release() {
    if (m_dc) {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_previous = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
}

bool ColourCanvas::resize(int width, int height) {
    // True tells the caller that the old pixels are gone and must be painted again. After a
    // failure the size stays 0 by 0, so the next call with a real size tries again; callers check
    // width() before they use row().
    if (width == m_width && height == m_height && (m_bits || width <= 0 || height <= 0))
        return false;
    release();
    if (width <= 0 || height <= 0)
        return true;
    void* bits = nullptr;
    m_bitmap = gdi::createTopDownBitmap(nullptr, width, height, &bits);
    if (!m_bitmap || !bits) {
        release();
        return true;
    }
    m_dc = CreateCompatibleDC(nullptr);
    m_previous = SelectObject(m_dc, m_bitmap);
    m_bits = static_cast<std::uint32_t*>(bits);
    m_width = width;
    m_height = height;
    return true;
}

std::uint32_t* ColourCanvas::row(int y) const {
    // Rows of 32-bit pixels need no padding, so the stride is the width; y is not checked.
    return m_bits + static_cast<std::ptrdiff_t>(y) * m_width;
}

std::uint32_t ColourCanvas::pixel(COLORREF colour) {
    // COLORREF has red in its low byte, so the channels swap ends: RGB(255, 128, 0) is 0x000080FF
    // and becomes 0x00FF8000.
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

void ColourCanvas::copyTo(HDC dc, int x, int y) const {
    if (m_dc)
        BitBlt(dc, x, y, m_width, m_height, m_dc, 0, 0, SRCCOPY);
}

} // namespace comdlg
