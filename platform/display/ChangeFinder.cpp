// Start at partsToSend(): each dirty rectangle is narrowed to the rows and columns that changed,
// found by comparing rows whole first and searching a changed row only outside the columns already
// known to change, and widened to what it holds of the parts the surface lost. A wide one is then
// split where whole columns did not change (a clock's new minute changes a few digits and the
// seconds band at both ends, not what lies between).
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

Box intersection(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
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
    const std::span<const Box> parts = collect(now, shown, shownStride, dirty, false);
    return parts.empty() ? Box{} : parts.front();
}

std::span<const Box> ChangeFinder::partsToSend(const PixelView& now, const std::uint32_t* shown,
                                               int shownStride, const Box& dirty) {
    return collect(now, shown, shownStride, dirty, true);
}

std::span<const Box> ChangeFinder::collect(const PixelView& now, const std::uint32_t* shown,
                                           int shownStride, const Box& dirty, bool inParts) {
    m_parts.clear();
    if (now.width != m_width || now.height != m_height) {
        m_width = now.width;
        m_height = now.height;
        forget();
    }
    const Box box{std::max(dirty.left, 0), std::max(dirty.top, 0), std::min(dirty.right, now.width),
                  std::min(dirty.bottom, now.height)};
    if (box.empty())
        return {};
    // Within the known part only what changed is sent, and what the box holds of the lost parts;
    // a box reaching out of it goes whole and, if it holds all of it, becomes the known part.
    if (contains(m_known, box)) {
        Box changed = changedPart(now, shown, shownStride, box);
        for (const Box& lost : m_lost)
            changed = around(changed, intersection(lost, box));
        if (changed.empty())
            return {};
        if (inParts)
            split(now, shown, shownStride, changed);
        else
            m_parts.push_back(changed);
    } else {
        if (contains(box, m_known))
            m_known = box;
        m_parts.push_back(box);
    }
    for (const Box& part : m_parts)
        sent(part);
    return m_parts;
}

bool ChangeFinder::lostAt(int y, int left, int right) const {
    return std::any_of(m_lost.begin(), m_lost.end(), [&](const Box& b) {
        return y >= b.top && y < b.bottom && b.left < right && b.right > left;
    });
}

// The columns of `changed` where a pixel changed or was lost, in groups apart by at least
// MinGapColumns unchanged ones (at most MaxPartsPerBox groups: the nearest join first), each
// cut to the rows it changed in.
void ChangeFinder::split(const PixelView& now, const std::uint32_t* shown, int shownStride,
                         const Box& changed) {
    const int width = changed.width();
    if (width < MinSplitWidth) {
        m_parts.push_back(changed);
        return;
    }
    m_columns.assign(std::size_t(width), 0);
    for (const Box& lost : m_lost) {
        const Box part = intersection(lost, changed);
        if (!part.empty())
            std::fill(m_columns.begin() + (part.left - changed.left),
                      m_columns.begin() + (part.right - changed.left), std::uint8_t(1));
    }
    // Row by row, and no further once every column is known to change.
    std::uint8_t* const columns = m_columns.data();
    bool everyColumn = std::memchr(columns, 0, m_columns.size()) == nullptr;
    for (int y = changed.top; y < changed.bottom && !everyColumn; ++y) {
        const std::uint32_t* row = now.pixels + std::size_t(y) * now.stride + changed.left;
        const std::uint32_t* was = shown + std::size_t(y) * shownStride + changed.left;
        if (std::memcmp(row, was, std::size_t(width) * 4) == 0)
            continue;
        for (int x = 0; x < width; ++x)
            columns[x] |= std::uint8_t(row[x] != was[x]);
        everyColumn = std::memchr(columns, 0, m_columns.size()) == nullptr;
    }
    if (everyColumn) {
        m_parts.push_back(changed);
        return;
    }
    m_groups.clear();
    for (int x = 0; x < width;) {
        if (!m_columns[std::size_t(x)]) {
            ++x;
            continue;
        }
        int end = x + 1;
        for (int next = end; next < width && next - end < MinGapColumns; ++next)
            if (m_columns[std::size_t(next)])
                end = next + 1;
        m_groups.push_back({x, end});
        x = end;
    }
    while (m_groups.size() > MaxPartsPerBox) {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i + 1 < m_groups.size(); ++i)
            if (m_groups[i + 1].first - m_groups[i].second <
                m_groups[nearest + 1].first - m_groups[nearest].second)
                nearest = i;
        m_groups[nearest].second = m_groups[nearest + 1].second;
        m_groups.erase(m_groups.begin() + std::ptrdiff_t(nearest) + 1);
    }
    for (const auto& [first, end] : m_groups) {
        const int left = changed.left + first, right = changed.left + end;
        auto rowChanged = [&](int y) {
            return std::memcmp(now.pixels + std::size_t(y) * now.stride + left,
                               shown + std::size_t(y) * shownStride + left,
                               std::size_t(right - left) * 4) != 0 ||
                   lostAt(y, left, right);
        };
        int top = changed.top, bottom = changed.bottom;
        while (top < bottom && !rowChanged(top))
            ++top;
        while (bottom > top && !rowChanged(bottom - 1))
            --bottom;
        m_parts.push_back({left, top, right, bottom});
    }
}

void ChangeFinder::forget(const Box& area) {
    const Box lost = intersection(area, m_known);
    if (lost.empty())
        return;
    if (m_lost.size() < MaxLostBoxes) {
        m_lost.push_back(lost);
        return;
    }
    Box all = lost;
    for (const Box& b : m_lost)
        all = around(all, b);
    m_lost.assign(1, all);
}

// What is left lost once `part` is sent: each lost box less the part, in up to four pieces.
void ChangeFinder::sent(const Box& part) {
    if (m_lost.empty())
        return;
    std::vector<Box> left;
    for (const Box& b : m_lost) {
        const Box cut = intersection(b, part);
        if (cut.empty()) {
            left.push_back(b);
            continue;
        }
        const Box pieces[] = {{b.left, b.top, b.right, cut.top},
                              {b.left, cut.bottom, b.right, b.bottom},
                              {b.left, cut.top, cut.left, cut.bottom},
                              {cut.right, cut.top, b.right, cut.bottom}};
        for (const Box& piece : pieces)
            if (!piece.empty())
                left.push_back(piece);
    }
    m_lost = std::move(left);
    if (m_lost.size() > MaxLostBoxes) {
        Box all;
        for (const Box& b : m_lost)
            all = around(all, b);
        m_lost.assign(1, all);
    }
}

} // namespace display
