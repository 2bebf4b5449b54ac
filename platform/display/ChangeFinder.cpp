// Start at toSend(): each dirty rectangle is narrowed to the rows and columns that changed, found
// by comparing rows whole first and searching a changed row only outside the columns already
// known to change.
#include "platform/display/ChangeFinder.h"

#include <algorithm>
#include <cstring>

namespace display {

namespace {

// Whether `outer` holds all of `inner`; every box holds an empty one.
bool contains(const Box& outer, const Box& inner) {
    return inner.empty() || (outer.left <= inner.left && outer.top <= inner.top &&
                             outer.right >= inner.right && outer.bottom >= inner.bottom);
}

Box changedPart(const PixelView& now, const std::uint32_t* shownPixels, int shownStride,
                const Box& box) {
    Box changed{box.right, box.bottom, box.left, box.top};
    const std::size_t width = std::size_t(box.width());
    for (int y = box.top; y < box.bottom; ++y) {
        const std::uint32_t* row = now.pixels + std::size_t(y) * now.stride + box.left;
        const std::uint32_t* shown = shownPixels + std::size_t(y) * shownStride + box.left;
        if (std::memcmp(row, shown, width * 4) == 0)
            continue;
        const std::size_t leftLimit = std::size_t(changed.left - box.left);
        std::size_t first = 0;
        while (first < leftLimit && row[first] == shown[first])
            ++first;
        const std::size_t rightLimit = std::size_t(std::max(changed.right - box.left, 0));
        std::size_t end = width;
        while (end > rightLimit && row[end - 1] == shown[end - 1])
            --end;
        changed.left = std::min(changed.left, box.left + int(first));
        changed.right = std::max(changed.right, box.left + int(end));
        changed.top = std::min(changed.top, y);
        changed.bottom = y + 1;
    }
    return changed;
}

} // namespace

Box ChangeFinder::toSend(const PixelView& now, const std::uint32_t* shown, int shownStride,
                         const Box& dirty) {
    if (now.width != m_width || now.height != m_height) {
        m_width = now.width;
        m_height = now.height;
        m_known = {};
    }
    const Box box{std::max(dirty.left, 0), std::max(dirty.top, 0), std::min(dirty.right, now.width),
                  std::min(dirty.bottom, now.height)};
    if (box.empty())
        return {};
    // Within the known part only what changed is sent; a box reaching out of it goes whole and,
    // if it holds all of it, becomes the known part.
    const Box part = contains(m_known, box) ? changedPart(now, shown, shownStride, box) : box;
    if (contains(box, m_known))
        m_known = box;
    return part.empty() ? Box{} : part;
}

} // namespace display
