// Smooth region edges where the display blends. SmoothWindowRgn keeps a copy of the texts the
// region was cut from (no pixels), a region from PathToRegion brings its outlines itself (so a
// program that cuts its window to a text path is smoothed unchanged); syncSmoothEdge renders their
// coverage at the surface's size once the display blends, tells the display the visible shape, and
// repaints the window so that the fringe outside the region is painted too. When the display stops
// blending, or the region changes without a new source, the surface goes back to opaque and the
// coverage is dropped.
#include "platform/user/internal/SmoothEdge.h"

#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/RegionObject.h"
#include "platform/user/Painting.h"
#include "platform/user/internal/Desktop.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

namespace user {

namespace {

class BoxesShape final : public display::ShapeSource {
public:
    explicit BoxesShape(std::span<const gdi::RegionBox> boxes) : m_boxes(boxes) {}
    std::size_t size() const override { return m_boxes.size(); }
    void read(std::size_t first, std::span<display::Box> out) const override {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const gdi::RegionBox& b = m_boxes[first + i];
            out[i] = {b.x1, b.y1, b.x2, b.y2};
        }
    }

private:
    std::span<const gdi::RegionBox> m_boxes;
};

// Whether the window's smooth edge is asked for and the display blends now.
bool smoothNow(const WindowObject& top) {
    display::Backend* backend = Desktop::instance().backend();
    return top.smooth && top.smooth->current && backend && top.surface != display::NoSurface &&
           !top.isChild() && !framedByDisplay(top) && gdi::RegionObject::from(top.region) &&
           backend->composites();
}

// Whether the window's surface is to be blended now: its source gives a smooth edge.
bool wantsBlend(const WindowObject& top) {
    return smoothNow(top) && (top.smooth->outline || top.smooth->source.known());
}

// A span of a row, [left, right).
struct Span {
    int left;
    int right;
};

// Bit i set where pixel i of the `count` (64 at most) at `pixels` is covered, not 0. Eight go at
// once: a byte's top bit set when the byte is not 0 (the low seven bits plus 0x7f carry into it
// when any is set), the eight top bits then gathered into one byte by a multiply.
std::uint64_t coveredBits(const std::uint8_t* pixels, int count) {
    constexpr std::uint64_t Low7 = 0x7f7f7f7f7f7f7f7fu, Gather = 0x0102040810204080u;
    std::uint64_t bits = 0;
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= count; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, pixels + i, 8);
            const std::uint64_t tops = (((w & Low7) + Low7) | w) & ~Low7;
            bits |= ((tops >> 7) * Gather >> 56) << i;
        }
    }
    for (; i < count; ++i)
        bits |= std::uint64_t(pixels[i] != 0) << i;
    return bits;
}

// The runs of pixels of a row of coverage that are not 0, from the covered bits of 64 pixels at
// a time: each run begins at the next bit set and ends at the next clear.
void coveredRuns(const std::uint8_t* row, int width, std::vector<Span>& runs) {
    bool open = false;
    int left = 0;
    for (int x0 = 0; x0 < width; x0 += 64) {
        const int count = std::min(64, width - x0);
        const std::uint64_t bits = coveredBits(row + x0, count); // none at or past count
        for (int at = 0;;) {
            const std::uint64_t ahead = (open ? ~bits : bits) >> at;
            if (!ahead)
                break; // no run begins, or the open one goes on into the next 64
            at += std::countr_zero(ahead);
            if (open)
                runs.push_back({left, x0 + at});
            else
                left = x0 + at;
            open = !open;
        }
    }
    if (open)
        runs.push_back({left, width});
}

// The visible shape: the region and every pixel the coverage (width x height) touches. Within
// the coverage's rows each row's spans of the region and runs of the coverage are merged and
// appended in scan order; the region's bands above and below it are appended as they are.
gdi::Region visibleShape(const gdi::Region& region, const std::uint8_t* alpha, int width,
                         int height) {
    const std::span<const gdi::RegionBox> boxes = region.boxes();
    const std::size_t count = boxes.size();
    auto bandEnd = [&](std::size_t first) {
        std::size_t end = first;
        while (end < count && boxes[end].y1 == boxes[first].y1)
            ++end;
        return end;
    };
    gdi::Region visible;
    auto appendBand = [&](std::size_t first, std::size_t end, int y1, int y2) {
        if (y1 < y2)
            for (std::size_t i = first; i < end; ++i)
                visible.append({boxes[i].x1, y1, boxes[i].x2, y2});
    };
    std::size_t band = 0; // the first box of the first band that reaches below the rows done
    for (; band < count && boxes[band].y1 < 0; band = bandEnd(band)) {
        appendBand(band, bandEnd(band), boxes[band].y1, std::min(boxes[band].y2, 0));
        if (boxes[band].y2 > 0)
            break;
    }
    std::vector<Span> runs;
    for (int y = 0; y < height; ++y) {
        while (band < count && boxes[band].y2 <= y)
            band = bandEnd(band);
        const std::size_t end = band < count && boxes[band].y1 <= y ? bandEnd(band) : band;
        runs.clear();
        coveredRuns(alpha + static_cast<std::size_t>(y) * width, width, runs);
        // Both lists are ordered and apart within themselves: take the leftmost of the two
        // each time, and join what overlaps or touches.
        std::size_t r = band, c = 0;
        bool open = false;
        Span span{0, 0};
        while (r < end || c < runs.size()) {
            const bool fromRegion = c == runs.size() || (r < end && boxes[r].x1 < runs[c].left);
            const Span next = fromRegion ? Span{boxes[r].x1, boxes[r].x2} : runs[c];
            (fromRegion ? r : c)++;
            if (open && next.left <= span.right) {
                span.right = std::max(span.right, next.right);
                continue;
            }
            if (open)
                visible.append({span.left, y, span.right, y + 1});
            span = next;
            open = true;
        }
        if (open)
            visible.append({span.left, y, span.right, y + 1});
    }
    for (; band < count; band = bandEnd(band))
        appendBand(band, bandEnd(band), std::max(boxes[band].y1, height), boxes[band].y2);
    return visible;
}

// Renders the coverage at the surface's size, and the visible shape. Whether either differs
// from what the edge held.
bool render(WindowObject& top, SmoothEdge& edge) {
    const display::Box box = surfaceBox(top);
    gdi::Coverage coverage = edge.outline ? edge.outline->smoothCoverage(box.width(), box.height())
                                          : edge.source.smoothCoverage(box.width(), box.height());
    gdi::Region visible = visibleShape(gdi::RegionObject::from(top.region)->region,
                                       coverage.values.data(), coverage.width, coverage.height);
    const bool changed = coverage.width != edge.width || coverage.height != edge.height ||
                         coverage.values != edge.alpha || !(visible == edge.visible);
    edge.width = coverage.width;
    edge.height = coverage.height;
    edge.alpha = std::move(coverage.values);
    edge.visible = std::move(visible);
    edge.rendered = true;
    return changed;
}

} // namespace

void syncSmoothEdge(WindowObject& top) {
    display::Backend* backend = Desktop::instance().backend();
    SmoothEdge* edge = top.smooth.get();
    if (!edge)
        return;
    if (const bool text = smoothNow(top); text != edge->smoothText) {
        edge->smoothText = text;
        InvalidateRect(top.handle, nullptr, FALSE); // the text is painted again, smooth or not
    }
    if (!wantsBlend(top)) {
        if (edge->blended && backend && top.surface != display::NoSurface)
            backend->setBlend(top.surface, false, display::BoxListShape({}));
        if (edge->blended)
            InvalidateRect(top.handle, nullptr, FALSE);
        edge->blended = false;
        edge->rendered = false;
        edge->alpha = {};
        edge->visible.clear();
        if (!edge->current)
            top.smooth.reset();
        return;
    }
    const display::Box box = surfaceBox(top);
    if (edge->rendered && edge->blended && edge->width == box.width() &&
        edge->height == box.height())
        return;
    // The same text again, or another of the same coverage, leaves the display as it is.
    if (render(top, *edge) || !edge->blended)
        backend->setBlend(top.surface, true, BoxesShape(edge->visible.boxes()));
    edge->blended = true;
    InvalidateRect(top.handle, nullptr, FALSE); // the fringe is painted, and shown with alpha
}

bool smoothsText(const WindowObject& top) {
    return top.smooth && top.smooth->smoothText && smoothNow(top);
}

const gdi::Region* smoothVisible(const WindowObject& top) {
    const SmoothEdge* edge = blendedEdge(top);
    return edge ? &edge->visible : nullptr;
}

const SmoothEdge* blendedEdge(const WindowObject& top) {
    const SmoothEdge* edge = top.smooth.get();
    return edge && edge->blended && edge->rendered ? edge : nullptr;
}

bool regionReplaced(WindowObject& top) {
    const gdi::RegionObject* region = gdi::RegionObject::from(top.region);
    const auto* outline = region ? region->filledOutline() : nullptr;
    if (!outline || top.isChild()) {
        if (top.smooth)
            top.smooth->current = false;
        return false;
    }
    if (!top.smooth)
        top.smooth = std::make_shared<SmoothEdge>();
    top.smooth->source = gdi::TextImage();
    top.smooth->outline = *outline;
    top.smooth->current = true;
    top.smooth->rendered = false;
    return true;
}

} // namespace user

using user::Desktop;
using user::WindowObject;

BOOL SmoothWindowRgn(HWND window, HBITMAP source) {
    WindowObject* w = Desktop::instance().window(window);
    if (!w)
        return FALSE;
    const gdi::Bitmap* bitmap =
        source ? gdi::ObjectTable::instance().find<gdi::Bitmap>(source) : nullptr;
    if (!w->smooth)
        w->smooth = std::make_shared<user::SmoothEdge>();
    w->smooth->source = bitmap ? bitmap->drawnText : gdi::TextImage();
    w->smooth->outline = nullptr;
    w->smooth->current = true;
    w->smooth->rendered = false;
    user::syncSmoothEdge(*w);
    return TRUE;
}
