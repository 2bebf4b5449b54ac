// The coverage's shape, row by row: a row's bits are set where the coverage is above 0 and where
// the region's band holding the row lies (the part of it within the coverage's columns), and each
// run of bits is one box; what of the band lies outside those columns is joined to the runs. The
// region's bands above and below the rows the coverage's ink reaches go as they are.
#include "platform/gdi/internal/CoverageShape.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

constexpr int WordBits = 64;

// A span of a row, [left, right).
struct Span {
    int left;
    int right;
};

// Bit i set where pixel i of the `count` (64 at most) at `pixels` is above 0: sixteen at a time
// with SSE2 (every x86-64 has it), eight at a time elsewhere, where the top bit of each byte is
// set when the byte is not 0 (its low seven bits plus 0x7f carry into it when any is set) and
// the eight are then gathered into the low byte by three shifts, each folding in bits twice as
// far apart as the one before.
std::uint64_t coveredBits(const std::uint8_t* pixels, int count) {
    std::uint64_t bits = 0;
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        bits |= std::uint64_t(~zeros & 0xffffu) << i;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Low7 = 0x7f7f7f7f7f7f7f7fu;
        for (; i + 8 <= count; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, pixels + i, 8);
            std::uint64_t marks = ((((w & Low7) + Low7) | w) & ~Low7) >> 7; // bit 8k: byte k
            marks |= marks >> 7;
            marks |= marks >> 14;
            marks |= marks >> 28;
            bits |= (marks & 0xff) << i;
        }
    }
    for (; i < count; ++i)
        bits |= std::uint64_t(pixels[i] != 0) << i;
    return bits;
}

// Sets bits [from, to) of `bits`.
void setBits(std::vector<std::uint64_t>& bits, int from, int to) {
    if (from >= to)
        return;
    const auto first = static_cast<std::size_t>(from / WordBits);
    const auto last = static_cast<std::size_t>((to - 1) / WordBits);
    const std::uint64_t head = ~std::uint64_t(0) << (from % WordBits);
    const std::uint64_t tail = ~std::uint64_t(0) >> (WordBits - 1 - (to - 1) % WordBits);
    if (first == last) {
        bits[first] |= head & tail;
        return;
    }
    bits[first] |= head;
    for (std::size_t w = first + 1; w < last; ++w)
        bits[w] = ~std::uint64_t(0);
    bits[last] |= tail;
}

// Calls run(left, right) for each run of set bits among the first `width`, left to right, none
// set at or past it: each run begins at the next bit set and ends at the next clear.
template <class Run> void forEachRun(const std::vector<std::uint64_t>& bits, int width, Run&& run) {
    bool open = false;
    int left = 0;
    for (int x0 = 0; x0 < width; x0 += WordBits) {
        const std::uint64_t word = bits[static_cast<std::size_t>(x0 / WordBits)];
        for (int at = 0;;) {
            const std::uint64_t ahead = (open ? ~word : word) >> at;
            if (!ahead)
                break; // no run begins, or the open one goes on into the next word
            at += std::countr_zero(ahead);
            if (open)
                run(left, x0 + at);
            else
                left = x0 + at;
            open = !open;
        }
    }
    if (open)
        run(left, width);
}

} // namespace

Region coverageShape(const Coverage& coverage, const Region& region) {
    const int width = coverage.width, height = coverage.height;
    const std::span<const RegionBox> boxes = region.boxes();
    const std::size_t count = boxes.size();
    auto bandEnd = [&](std::size_t first) {
        std::size_t end = first;
        while (end < count && boxes[end].y1 == boxes[first].y1)
            ++end;
        return end;
    };
    Region shape;
    auto appendBand = [&](std::size_t first, std::size_t end, int y1, int y2) {
        if (y1 < y2)
            for (std::size_t i = first; i < end; ++i)
                shape.append({boxes[i].x1, y1, boxes[i].x2, y2});
    };
    // Only the rows and words the ink reaches are read; the region's bands above and below
    // those rows go as they are.
    const RegionBox ink{std::max(coverage.ink.x1, 0), std::max(coverage.ink.y1, 0),
                        std::min(coverage.ink.x2, width), std::min(coverage.ink.y2, height)};
    const int top = ink.empty() ? 0 : ink.y1, bottom = ink.empty() ? 0 : ink.y2;
    const int firstWord = ink.x1 / WordBits, endWord = (ink.x2 + WordBits - 1) / WordBits;
    std::size_t band = 0; // the first box of the first band that reaches below the rows done
    for (; band < count && boxes[band].y1 < top; band = bandEnd(band)) {
        appendBand(band, bandEnd(band), boxes[band].y1, std::min(boxes[band].y2, top));
        if (boxes[band].y2 > top)
            break;
    }
    std::vector<std::uint64_t> bits(static_cast<std::size_t>((width + WordBits - 1) / WordBits));
    std::vector<Span> outside, runs; // the band's parts left and right of the columns
    std::size_t end = band;          // of the band holding the row, or band itself when none does
    for (int y = top; y < bottom; ++y) {
        if (band < count && boxes[band].y2 <= y) {
            while (band < count && boxes[band].y2 <= y)
                band = bandEnd(band);
            end = band;
        }
        if (end == band && band < count && boxes[band].y1 <= y)
            end = bandEnd(band);
        const std::uint8_t* row = coverage.values.data() + static_cast<std::size_t>(y) * width;
        std::fill(bits.begin(), bits.end(), 0);
        for (int w = firstWord; w < endWord; ++w)
            bits[static_cast<std::size_t>(w)] =
                coveredBits(row + w * WordBits, std::min(WordBits, width - w * WordBits));
        outside.clear();
        for (std::size_t i = band; i < end; ++i) {
            const RegionBox& b = boxes[i];
            setBits(bits, std::max(b.x1, 0), std::min(b.x2, width));
            if (b.x1 < 0)
                outside.push_back({b.x1, std::min(b.x2, 0)});
            if (b.x2 > width)
                outside.push_back({std::max(b.x1, width), b.x2});
        }
        if (outside.empty()) {
            forEachRun(bits, width, [&](int left, int right) {
                shape.append({left, y, right, y + 1});
            });
            continue;
        }
        // Both lists are ordered and apart within themselves: the leftmost of the two each
        // time, joined to what it overlaps or touches.
        runs.clear();
        forEachRun(bits, width, [&](int left, int right) { runs.push_back({left, right}); });
        std::size_t r = 0, o = 0;
        bool open = false;
        Span span{0, 0};
        while (r < runs.size() || o < outside.size()) {
            const bool fromOutside =
                r == runs.size() || (o < outside.size() && outside[o].left < runs[r].left);
            const Span next = fromOutside ? outside[o++] : runs[r++];
            if (open && next.left <= span.right) {
                span.right = std::max(span.right, next.right);
                continue;
            }
            if (open)
                shape.append({span.left, y, span.right, y + 1});
            span = next;
            open = true;
        }
        if (open)
            shape.append({span.left, y, span.right, y + 1});
    }
    for (; band < count; band = bandEnd(band))
        appendBand(band, bandEnd(band), std::max(boxes[band].y1, bottom), boxes[band].y2);
    return shape;
}

} // namespace gdi
