// The message box's icons, drawn from a few shapes (discs, a rounded triangle, round-capped
// strokes and an arc) sampled sixteen times per pixel and blended over the background in a
// 32-bit bitmap, which is then copied into the target. Shapes are given in a unit square.
// Start with paintMessageIcon; the window class at the end paints one from its style.
#include "platform/user/dialog/internal/MessageIcon.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/internal/TopDownBitmap.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Window.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace user {

namespace {

// Turns a message box's icon kind into pixels. The window procedure takes the kind from the
// window's style and a background brush from its parent, then hands both to paintMessageIcon. That
// function fills an off-screen bitmap with the brush, maps points of each pixel into the unit
// square and asks sampleAt which layers cover them. The hit counts become blend weights, first for
// the coloured shape and then for the glyph on top. The finished bitmap is copied to the target in
// a single step, so no half-drawn icon shows.
constexpr int Samples = 4; // per pixel and axis

constexpr COLORREF StopRed = RGB(206, 52, 45);
constexpr COLORREF WarningAmber = RGB(244, 180, 0);
constexpr COLORREF InfoBlue = RGB(28, 108, 196);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF WarningInk = RGB(36, 36, 36);

struct Point {
    double x, y;
};

double length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// Distance from p to the segment a-b.
double toSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The projection of p onto the line, as a fraction from a to b; clamping it makes points
    // beyond an end measure to that end, which is what gives strokes their round caps. The squared
    // length is the divisor, so a and b must differ.
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return length(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool inDisc(Point p, Point c, double r) {
    return length(p.x - c.x, p.y - c.y) <= r;
}

// A stroke with round caps.
bool onStroke(Point p, Point a, Point b, double width) {
    return toSegment(p, a, b) <= width / 2;
}

// The warning triangle: point up, corners rounded by `round`.
bool inTriangle(Point p) {
    constexpr double round = 0.07;
    // These corners are inset by `round`, and the distance tests below grow the triangle back by
    // as much: the bottom edge at 0.85 reaches 0.92 and the tip at 0.13 reaches 0.06.
    constexpr Point top{0.5, 0.06 + round}, left{0.02 + round, 0.92 - round},
        right{0.98 - round, 0.92 - round};
    const auto side = [&](Point a, Point b) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    const double s1 = side(top, right), s2 = side(right, left), s3 = side(left, top);
    // Either sign is accepted, so the result doesn't depend on the order in which the corners are
    // listed.
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside || toSegment(p, top, right) <= round || toSegment(p, right, left) <= round ||
           toSegment(p, left, top) <= round;
}

// The question mark's hook: an arc from the left over the top to the lower right.
bool onHook(Point p, double width) {
    constexpr Point centre{0.5, 0.375};
    constexpr double radius = 0.15;
    const double angle = std::atan2(p.y - centre.y, p.x - centre.x); // y grows downwards
    // With y downwards, positive angles lie below the centre. The sweep runs from about 171
    // degrees, just under the left end, over the top at -90 to 45 degrees at the lower right; only
    // the gap between 45 and 171 is left out.
    const bool inSweep = angle <= std::numbers::pi / 4 || angle >= std::numbers::pi * 0.95;
    return inSweep && std::abs(length(p.x - centre.x, p.y - centre.y) - radius) <= width / 2;
}

// What one sample point shows: the shape's colour, the glyph's on top, or nothing.
struct Sample {
    bool shape = false;
    bool glyph = false;
};

Sample sampleAt(MessageIconKind kind, Point p) {
    constexpr Point centre{0.5, 0.5};
    constexpr double disc = 0.47;
    switch (kind) {
    case MessageIconKind::Stop: {
        constexpr double a = 0.30, b = 0.70, w = 0.11;
        return {inDisc(p, centre, disc),
                onStroke(p, {a, a}, {b, b}, w) || onStroke(p, {a, b}, {b, a}, w)};
    }
    case MessageIconKind::Information:
        return {inDisc(p, centre, disc),
                inDisc(p, {0.5, 0.28}, 0.07) || onStroke(p, {0.5, 0.44}, {0.5, 0.74}, 0.12)};
    case MessageIconKind::Question: {
        constexpr double w = 0.10;
        // The point on the hook's circle at 45 degrees, where its sweep stops, so the tail joins
        // the arc without a gap. It must follow onHook's centre and radius.
        constexpr Point hookEnd{0.5 + 0.15 * 0.7071, 0.375 + 0.15 * 0.7071};
        return {inDisc(p, centre, disc), onHook(p, w) || onStroke(p, hookEnd, {0.5, 0.57}, w) ||
                                             onStroke(p, {0.5, 0.57}, {0.5, 0.61}, w) ||
                                             inDisc(p, {0.5, 0.75}, 0.065)};
    }
    case MessageIconKind::Exclamation:
        return {inTriangle(p),
                onStroke(p, {0.5, 0.36}, {0.5, 0.63}, 0.11) || inDisc(p, {0.5, 0.77}, 0.065)};
    case MessageIconKind::None:
        break;
    }
    // None, or a value matching no case, covers nothing, so only the background gets painted.
    return {};
}

// Mixes `over` into `under` by coverage/full, with coverage from 0 to full. Adding half of full
// rounds to nearest: 0 under 255 at 8 of 16 gives (2040 + 8) / 16 = 128. The pixel keeps red in
// bits 16 to 23 while a COLORREF keeps it in the low byte, so the channels are moved one by one.
std::uint32_t blend(std::uint32_t under, COLORREF over, int coverage, int full) {
    const auto mix = [&](unsigned u, unsigned o) {
        return (u * static_cast<unsigned>(full - coverage) + o * static_cast<unsigned>(coverage) +
                static_cast<unsigned>(full) / 2) /
               static_cast<unsigned>(full);
    };
    const unsigned r = mix((under >> 16) & 0xFF, GetRValue(over));
    const unsigned g = mix((under >> 8) & 0xFF, GetGValue(over));
    const unsigned b = mix(under & 0xFF, GetBValue(over));
    return (r << 16) | (g << 8) | b;
}

COLORREF shapeColour(MessageIconKind kind) {
    switch (kind) {
    case MessageIconKind::Stop:
        return StopRed;
    case MessageIconKind::Exclamation:
        return WarningAmber;
    default:
        return InfoBlue;
    }
}

LRESULT iconWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Claims the erase without drawing, since WM_PAINT covers the whole client area, background
    // included; erasing first would flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    const HWND parent = GetParent(window);
    // Asks for the background as a static control does, so the icon blends into whatever colour
    // the parent gives its static controls.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(parent ? parent : window, WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    const auto kind = static_cast<MessageIconKind>(
        static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)) & MessageIconKindMask);
    paintMessageIcon(dc, client, kind, brush);
    EndPaint(window, &ps);
    return 0;
}

} // namespace

void paintMessageIcon(HDC dc, const RECT& r, MessageIconKind kind, HBRUSH background) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return;
    void* bits = nullptr;
    HBITMAP bitmap = gdi::createTopDownBitmap(dc, width, height, &bits);
    HDC memory = CreateCompatibleDC(dc);
    // Either creation can fail alone, so whichever object exists is released before giving up.
    if (!bitmap || !memory || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
        return;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all{0, 0, width, height};
    // Has to come before the sampling loop, because blend reads the background back from these
    // pixels.
    FillRect(memory, &all, background);

    // The glyph fills the largest square that fits, centred.
    const int side = std::min(width, height);
    // An odd remainder goes to the right or bottom: 35 by 32 gives left = 1, with two columns
    // spare on the right.
    const int left = (width - side) / 2, top = (height - side) / 2;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    constexpr int full = Samples * Samples;
    const COLORREF shape = shapeColour(kind);
    const COLORREF glyph = kind == MessageIconKind::Exclamation ? WarningInk : White;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int inShape = 0, inGlyph = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid inside the pixel: for x = 0 they
                    // fall at 0.125, 0.375, 0.625 and 0.875, then are divided by side.
                    const Point p{(x + (sx + 0.5) / Samples) / side,
                                  (y + (sy + 0.5) / Samples) / side};
                    const Sample s = sampleAt(kind, p);
                    inShape += s.shape;
                    // The glyph counts only where the shape is also hit, so it can't spill over
                    // the shape's edge.
                    inGlyph += s.shape && s.glyph;
                }
            std::uint32_t& px =
                pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(left + x)];
            if (inShape)
                px = blend(px, shape, inShape, full);
            // Blends over the shape's result, so order matters: a fully red pixel (206) half
            // covered by the white glyph gets red (206 * 8 + 255 * 8 + 8) / 16 = 231.
            if (inGlyph)
                px = blend(px, glyph, inGlyph, full);
        }
    BitBlt(dc, r.left, r.top, width, height, memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the device context before it is deleted, as GDI won't delete a
    // selected one.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

bool ensureMessageIconClass() {
    return registerClassOnce(MessageIconClass, iconWindowProc);
}

} // namespace user
