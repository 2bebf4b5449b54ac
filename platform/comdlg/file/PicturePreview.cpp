// The file dialog's picture preview; see internal/PicturePreview.h.
//
// The state of one preview lives in a PreviewState behind GWLP_USERDATA: the file shown and its
// scaled copy as a 32-bit DIB section, made when the file is set (or the box changes size) and
// deleted with the next one or the window.
#include "platform/comdlg/file/internal/PicturePreview.h"
#include "platform/comdlg/internal/WindowState.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/internal/DibImage.h"
#include "platform/gdi/internal/TopDownBitmap.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace comdlg {

namespace {

// Shows a shrunken copy of a bitmap file, centred in a framed box, for a dialog. PVM_SETFILE
// stores the file name and calls load, which reads the file, has previewScaled average it down to
// the room inside the frame and keeps the result as a bitmap. Painting then just copies that
// bitmap, so no file is read while drawing. A change of size loads the file again when the room
// differs from the one the copy was made for. The bitmap belongs to the window's state and goes
// through drop before it is replaced or the state is released.
constexpr int BorderPx = 1;
constexpr int MarginPx = 3; // between the frame and the picture
// Caps the work at 4 by 4 = 16 source reads for each output pixel, however large the source
// picture is.
constexpr int SamplesPerSide = 4;

// With no picture the width and height are 0, because drop clears all three together and load sets
// the sizes last.
struct PreviewState {
    std::string file;
    HBITMAP picture = nullptr;
    int width = 0, height = 0; // of the picture
    SIZE box{};                // the room it was scaled for
};

using States = WindowState<PreviewState>;

int px(int base) {
    return user::scaledToDpi(base, user::displayDpi());
}

// At 96 dpi the inset is 1 + 3 = 4 pixels on each side. In a box narrower than both insets the max
// makes the rectangle empty rather than inverted, so load sees a width of 0 and stops.
RECT room(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    const int in = px(BorderPx) + px(MarginPx);
    return {r.left + in, r.top + in, std::max(r.left + in, r.right - in),
            std::max(r.top + in, r.bottom - in)};
}

// Clearing the handle after the delete makes a second call harmless, which matters as load and
// WM_NCDESTROY both call this whatever the state.
void drop(PreviewState& s) {
    if (s.picture)
        DeleteObject(s.picture);
    s.picture = nullptr;
    s.width = s.height = 0;
}

// Loads and scales s.file for the window's present size.
void load(HWND window, PreviewState& s) {
    drop(s);
    const RECT r = room(window);
    // Recorded before the early returns, so a file that fails to load is not read again by each
    // WM_SIZE that leaves the room unchanged.
    s.box = {r.right - r.left, r.bottom - r.top};
    if (s.file.empty() || s.box.cx <= 0 || s.box.cy <= 0)
        return;
    const std::optional<gdi::DibImage> image = gdi::loadBmpFile(s.file, PreviewLimits);
    if (!image)
        return;
    const ScaledPicture scaled = previewScaled(*image, s.box.cx, s.box.cy);
    if (scaled.pixels.empty())
        return;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    s.picture = gdi::createTopDownBitmap(screen, scaled.width, scaled.height, &bits);
    ReleaseDC(nullptr, screen);
    // A bitmap without its pixel pointer cannot be filled, so it is dropped too and the preview
    // stays blank.
    if (!s.picture || !bits) {
        drop(s);
        return;
    }
    // Rows of 32-bit pixels need no padding and both sides start with the top row, so one copy
    // moves the whole picture.
    std::memcpy(bits, scaled.pixels.data(), scaled.pixels.size() * sizeof scaled.pixels[0]);
    s.width = scaled.width;
    s.height = scaled.height;
}

// An odd pixel left over goes to the right or bottom: a picture 50 wide in a room of 101 starts 51
// / 2 = 25 pixels in. Painting and PVM_GETPICTURERECT share this, so the reported place is the
// drawn one.
RECT pictureRect(HWND window, const PreviewState& s) {
    const RECT r = room(window);
    const int x = static_cast<int>(r.left + (r.right - r.left - s.width) / 2);
    const int y = static_cast<int>(r.top + (r.bottom - r.top - s.height) / 2);
    return {x, y, x + s.width, y + s.height};
}

void paint(HWND window, PreviewState& s) {
    using namespace user::look;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    fillSystem(dc, client, COLOR_WINDOW);
    sunkenFrame(dc, client, px(BorderPx));
    if (s.picture) {
        const RECT at = pictureRect(window, s);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, s.picture);
        BitBlt(dc, at.left, at.top, s.width, s.height, source, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory DC before that DC goes, since drop could not delete
        // a bitmap still selected.
        SelectObject(source, old);
        DeleteDC(source);
    }
    EndPaint(window, &ps);
}

LRESULT previewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PreviewState* s = States::attach(window, message);
    if (!s)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        // The bitmap goes first, while the state that holds its handle still exists.
        drop(*s);
        States::release(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        // Claims the background as erased: paint fills the whole client area itself, and a
        // separate erase would flicker.
        return 1;
    case WM_PAINT:
        paint(window, *s);
        return 0;
    case WM_SIZE: {
        const RECT r = room(window);
        if (!s->file.empty() && (r.right - r.left != s->box.cx || r.bottom - r.top != s->box.cy))
            load(window, *s);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case PVM_SETFILE: {
        // A null pointer counts as the empty name, which clears the preview.
        const std::string file = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Setting the name already held does not read the file again; the answer is then the
        // result of the last load.
        if (file != s->file) {
            s->file = file;
            load(window, *s);
            InvalidateRect(window, nullptr, FALSE);
        }
        return s->picture ? TRUE : FALSE;
    }
    case PVM_GETPICTURERECT:
        if (!s->picture || !lParam)
            return 0;
        *reinterpret_cast<RECT*>(lParam) = pictureRect(window, *s);
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

bool ensurePreviewClass() {
    return user::registerClassOnce(PreviewClassName, previewProc, 0);
}

// Returns an empty picture for an empty box or image, which load takes as nothing to show.
// Otherwise the result fits the box and keeps the proportions to the nearest pixel.
ScaledPicture previewScaled(const gdi::DibImage& image, int boxWidth, int boxHeight) {
    ScaledPicture out;
    if (boxWidth <= 0 || boxHeight <= 0 || image.width <= 0 || image.height <= 0)
        return out;
    // 64-bit values keep the products below from overflowing int with large pictures.
    const std::int64_t w = image.width, h = image.height;
    // The larger of the two shrink factors decides; never enlarged.
    if (w <= boxWidth && h <= boxHeight) {
        out.width = image.width;
        out.height = image.height;
    } else if (w * boxHeight >= h * boxWidth) {
        // The width is the tighter side here. An image of 400 by 200 in a box of 100 by 100 gives
        // 40000 >= 20000, so the width is 100 and the height (20000 + 200) / 400 = 50. The max
        // keeps a very flat picture at least one pixel high.
        out.width = boxWidth;
        out.height = static_cast<int>(std::max<std::int64_t>(1, (h * boxWidth + w / 2) / w));
    } else {
        out.height = boxHeight;
        out.width = static_cast<int>(std::max<std::int64_t>(1, (w * boxHeight + h / 2) / h));
    }
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Output row y stands for the source rows from y0 up to but not including y1.
        const std::int64_t y0 = y * h / out.height, y1 = std::max(y0 + 1, (y + 1) * h / out.height);
        const std::int64_t ny = std::min<std::int64_t>(SamplesPerSide, y1 - y0);
        for (int x = 0; x < out.width; ++x) {
            const std::int64_t x0 = x * w / out.width,
                               x1 = std::max(x0 + 1, (x + 1) * w / out.width);
            const std::int64_t nx = std::min<std::int64_t>(SamplesPerSide, x1 - x0);
            std::uint32_t sum[3] = {0, 0, 0};
            for (std::int64_t j = 0; j < ny; ++j) {
                // Samples sit in the middle of equal parts of the span: 8 source rows with 4
                // samples give offsets 1, 3, 5 and 7.
                const auto sy = static_cast<int>(y0 + (y1 - y0) * (2 * j + 1) / (2 * ny));
                for (std::int64_t i = 0; i < nx; ++i) {
                    const auto sx = static_cast<int>(x0 + (x1 - x0) * (2 * i + 1) / (2 * nx));
                    const gdi::Quad q = gdi::pixelBgra(image, sx, sy);
                    sum[0] += q[0];
                    sum[1] += q[1];
                    sum[2] += q[2];
                }
            }
            // Adding n / 2 before dividing rounds each average to nearest. The first channel lands
            // in the low byte, the third in bits 16 to 23, and the top byte stays 0.
            const auto n = static_cast<std::uint32_t>(nx * ny);
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                       static_cast<std::size_t>(x)] =
                ((sum[2] + n / 2) / n) << 16 | ((sum[1] + n / 2) / n) << 8 | (sum[0] + n / 2) / n;
        }
    }
    return out;
}

} // namespace comdlg
