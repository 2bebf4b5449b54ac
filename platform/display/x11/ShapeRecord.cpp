// Start at replace(): the new shape's boxes less the old one's, found band by band. Both lists
// are y-x banded (boxes of one band share their top and bottom, bands do not overlap and come
// top first), so one pass over each finds every piece the new shape adds.
#include "platform/display/x11/ShapeRecord.h"

#include <algorithm>
#include <span>

namespace display::x11 {

namespace {

// The boxes of one band: [first, last) of a list.
struct Band {
    std::size_t first;
    std::size_t last;
};

std::vector<Band> bandsOf(std::span<const Box> boxes) {
    std::vector<Band> bands;
    for (std::size_t i = 0; i < boxes.size();) {
        std::size_t end = i + 1;
        while (end < boxes.size() && boxes[end].top == boxes[i].top)
            ++end;
        bands.push_back({i, end});
        i = end;
    }
    return bands;
}

// Rows top to bottom of the runs `from` less the runs `less`; both sorted left to right.
void difference(std::span<const Box> from, std::span<const Box> less, int top, int bottom,
                const std::function<void(const Box&)>& out) {
    std::size_t k = 0;
    for (const Box& run : from) {
        int left = run.left;
        while (k < less.size() && less[k].right <= left)
            ++k;
        for (std::size_t j = k; j < less.size() && less[j].left < run.right; ++j) {
            if (less[j].left > left)
                out({left, top, less[j].left, bottom});
            left = std::max(left, less[j].right);
            if (left >= run.right)
                break;
        }
        if (left < run.right)
            out({left, top, run.right, bottom});
    }
}

// Every piece of `now` outside `before`.
void added(std::span<const Box> now, std::span<const Box> before,
           const std::function<void(const Box&)>& out) {
    const std::vector<Band> nowBands = bandsOf(now);
    const std::vector<Band> beforeBands = bandsOf(before);
    auto runs = [](std::span<const Box> boxes, const Band& b) {
        return boxes.subspan(b.first, b.last - b.first);
    };
    std::size_t first = 0; // the first band before that may reach the current band now
    for (const Band& band : nowBands) {
        const int top = now[band.first].top, bottom = now[band.first].bottom;
        const std::span<const Box> mine = runs(now, band);
        while (first < beforeBands.size() && before[beforeBands[first].first].bottom <= top)
            ++first;
        int y = top;
        for (std::size_t k = first; k < beforeBands.size(); ++k) {
            const Box& other = before[beforeBands[k].first];
            if (other.top >= bottom)
                break;
            if (other.top > y)
                difference(mine, {}, y, other.top, out);
            const int from = std::max(y, other.top), to = std::min(bottom, other.bottom);
            difference(mine, runs(before, beforeBands[k]), from, to, out);
            y = to;
        }
        if (y < bottom)
            difference(mine, {}, y, bottom, out);
    }
}

} // namespace

void ShapeRecord::replace(bool shaped, const ShapeSource& shape, int width, int height,
                          const std::function<void(const Box&)>& out) {
    const Box whole[] = {{0, 0, width, height}};
    const bool keep = !shaped || shape.size() <= MaxKeptBoxes;
    std::optional<std::vector<Box>> now;
    if (shaped && keep) {
        now.emplace(shape.size());
        shape.read(0, *now);
    }
    if (!m_known || !keep)
        out(whole[0]);
    else
        added(now ? std::span<const Box>(*now) : std::span<const Box>(whole),
              m_boxes ? std::span<const Box>(*m_boxes) : std::span<const Box>(whole), out);
    m_known = keep;
    m_boxes = std::move(now);
}

} // namespace display::x11
