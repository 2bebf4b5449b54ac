// gdi::Region: the scan-order append path, the band sweep behind the set operations, and the
// queries. Read append()/appendInOrder() for the fast builder, then sweep() for the general case.
#include "platform/gdi/internal/Region.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace gdi {

namespace {

using Box = RegionBox;

// The largest box count a buffer may have; beyond it an allocation counts as failed.
constexpr std::size_t MaxBoxes =
    std::size_t(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(Box) / 4;

thread_local long t_allocationsAllowed = -1;

} // namespace

Region::Buffer Region::s_broken{};

// realloc with the failure injection of the tests; null on failure (old buffer left alone).
// A new buffer (old null) has one share, size 0 and no append state; an old one must not be
// shared and keeps its header.
Region::Buffer* Region::reallocateBuffer(Buffer* old, std::size_t capacity) {
    if (t_allocationsAllowed == 0) {
        return nullptr;
    }
    if (t_allocationsAllowed > 0) {
        --t_allocationsAllowed;
    }
    if (capacity > MaxBoxes) {
        return nullptr;
    }
    void* block = std::realloc(old, sizeof(Buffer) + capacity * sizeof(Box));
    if (block == nullptr) {
        return nullptr;
    }
    Buffer* buffer = old != nullptr ? static_cast<Buffer*>(block) : new (block) Buffer{1, 0, 0, {}};
    buffer->capacity = capacity;
    return buffer;
}

void Region::shareBuffer(Buffer* buffer) {
    if (buffer != nullptr && buffer != &s_broken) {
        std::atomic_ref<std::size_t>(buffer->shares).fetch_add(1, std::memory_order_relaxed);
    }
}

void Region::releaseBuffer(Buffer* buffer) {
    if (buffer != nullptr && buffer != &s_broken &&
        std::atomic_ref<std::size_t>(buffer->shares).fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::free(buffer);
    }
}

bool Region::ownsBuffer() const {
    return m_data != nullptr && m_data != &s_broken &&
           std::atomic_ref<std::size_t>(m_data->shares).load(std::memory_order_acquire) == 1;
}

namespace {

bool overlapping(const Box& a, const Box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

bool inside(const Box& inner, const Box& outer) {
    return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 &&
           inner.y2 <= outer.y2;
}

// End of the band that starts at p.
const Box* bandEnd(const Box* p, const Box* end) {
    const std::int32_t y1 = p->y1;
    while (p != end && p->y1 == y1) {
        ++p;
    }
    return p;
}

// Which points a set operation keeps, by membership in the two operands.
struct UnionOp {
    static constexpr bool keep(bool a, bool b) { return a || b; }
};
struct IntersectOp {
    static constexpr bool keep(bool a, bool b) { return a && b; }
};
struct SubtractOp {
    static constexpr bool keep(bool a, bool b) { return a && !b; }
};
struct XorOp {
    static constexpr bool keep(bool a, bool b) { return a != b; }
};

} // namespace

// Collects the boxes of an operation's result band by band into a fresh buffer, merging touching
// boxes within a band and coalescing each finished band with the one above when they touch and
// have the same spans. The result replaces the target only at finish(), so the operands may be
// the target itself.
class RegionBuilder {
public:
    explicit RegionBuilder(std::size_t hint) {
        m_buffer = Region::reallocateBuffer(nullptr, std::max<std::size_t>(hint, 8));
        if (m_buffer == nullptr) {
            m_failed = true;
        } else {
            m_boxes = m_buffer->boxes();
            m_capacity = m_buffer->capacity;
        }
    }
    RegionBuilder(const RegionBuilder&) = delete;
    RegionBuilder& operator=(const RegionBuilder&) = delete;
    ~RegionBuilder() { Region::releaseBuffer(m_buffer); }

    void beginBand(std::int32_t y1, std::int32_t y2) {
        m_y1 = y1;
        m_y2 = y2;
        m_bandStart = m_size;
    }

    // Add a span to the current band; spans come in x order and may touch the last one.
    void add(std::int32_t x1, std::int32_t x2) {
        if (m_size > m_bandStart && m_boxes[m_size - 1].x2 >= x1) {
            m_boxes[m_size - 1].x2 = std::max(m_boxes[m_size - 1].x2, x2);
            m_maxX = std::max(m_maxX, x2);
            return;
        }
        if (m_size == m_capacity && !grow()) {
            return;
        }
        m_boxes[m_size++] = Box{x1, m_y1, x2, m_y2};
        m_minX = std::min(m_minX, x1);
        m_maxX = std::max(m_maxX, x2);
    }

    void endBand() {
        const std::size_t count = m_size - m_bandStart;
        if (m_failed || count == 0) {
            return;
        }
        if (count == m_prevCount && m_boxes[m_prevStart].y2 == m_y1 &&
            std::equal(m_boxes + m_bandStart, m_boxes + m_size, m_boxes + m_prevStart,
                       [](const Box& a, const Box& b) { return a.x1 == b.x1 && a.x2 == b.x2; })) {
            for (std::size_t k = m_prevStart; k < m_bandStart; ++k) {
                m_boxes[k].y2 = m_y2;
            }
            m_size = m_bandStart;
            return;
        }
        m_prevStart = m_bandStart;
        m_prevCount = count;
    }

    // A whole band of a source, cut to [y1, y2).
    void copyBand(const Box* p, const Box* end, std::int32_t y1, std::int32_t y2) {
        beginBand(y1, y2);
        for (; p != end; ++p) {
            add(p->x1, p->x2);
        }
        endBand();
    }

    // An empty or one-box result lets its buffer go: the extents hold the box.
    bool finish(Region& out) {
        if (m_failed) {
            out.becomeBroken();
            return false;
        }
        Region::releaseBuffer(out.m_data);
        out.m_data = nullptr;
        if (m_size == 0) {
            out.m_extents = Box{0, 0, 0, 0};
        } else if (m_size == 1) {
            out.m_extents = m_boxes[0];
        } else {
            out.m_extents = Box{m_minX, m_boxes[0].y1, m_maxX, m_boxes[m_size - 1].y2};
            m_buffer->size = m_size;
            out.m_data = std::exchange(m_buffer, nullptr);
        }
        return true;
    }

private:
    bool grow() {
        if (m_failed) {
            return false;
        }
        Region::Buffer* p = Region::reallocateBuffer(m_buffer, m_capacity * 2);
        if (p == nullptr) {
            m_failed = true;
            return false;
        }
        m_buffer = p;
        m_boxes = p->boxes();
        m_capacity = p->capacity;
        return true;
    }

    Region::Buffer* m_buffer = nullptr;
    Box* m_boxes = nullptr; // m_buffer's boxes
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_failed = false;
    std::int32_t m_y1 = 0, m_y2 = 0;
    std::size_t m_bandStart = 0;
    std::size_t m_prevStart = 0;
    std::size_t m_prevCount = 0;
    std::int32_t m_minX = std::numeric_limits<std::int32_t>::max();
    std::int32_t m_maxX = std::numeric_limits<std::int32_t>::min();
};

namespace {

// The spans of one band where Op keeps the points, from the spans of the two operands' bands
// over the same rows: walk the span edges of both in x order.
template <class Op>
void combineSpans(const Box* a, const Box* aEnd, const Box* b, const Box* bEnd,
                  RegionBuilder& out) {
    constexpr bool keepA = Op::keep(true, false);
    constexpr bool keepB = Op::keep(false, true);
    std::int32_t pos = std::min(a->x1, b->x1);
    while (a != aEnd || b != bEnd) {
        if ((a == aEnd && !keepB) || (b == bEnd && !keepA)) {
            break;
        }
        const bool inA = a != aEnd && a->x1 <= pos;
        const bool inB = b != bEnd && b->x1 <= pos;
        std::int32_t next = std::numeric_limits<std::int32_t>::max();
        if (a != aEnd) {
            next = inA ? a->x2 : a->x1;
        }
        if (b != bEnd) {
            next = std::min(next, inB ? b->x2 : b->x1);
        }
        if (Op::keep(inA, inB)) {
            out.add(pos, next);
        }
        pos = next;
        if (a != aEnd && a->x2 <= pos) {
            ++a;
        }
        if (b != bEnd && b->x2 <= pos) {
            ++b;
        }
    }
}

// One sweep down the bands of both operands. Rows covered by only one operand take that band
// whole (when Op keeps such points); rows covered by both combine the two bands' spans.
template <class Op> bool sweep(std::span<const Box> as, std::span<const Box> bs, Region& out) {
    constexpr bool keepA = Op::keep(true, false);
    constexpr bool keepB = Op::keep(false, true);
    RegionBuilder built(as.size() + bs.size());
    const Box* a = as.data();
    const Box* const aLast = a + as.size();
    const Box* b = bs.data();
    const Box* const bLast = b + bs.size();
    const Box* aBand = a != aLast ? bandEnd(a, aLast) : aLast;
    const Box* bBand = b != bLast ? bandEnd(b, bLast) : bLast;
    // Every row above y is done; a band may be partly done (its y1 above y).
    std::int32_t y = std::numeric_limits<std::int32_t>::min();
    while (a != aLast && b != bLast) {
        const std::int32_t aTop = std::max(a->y1, y);
        const std::int32_t bTop = std::max(b->y1, y);
        std::int32_t bottom;
        if (aTop < bTop) {
            bottom = std::min(a->y2, bTop);
            if (keepA) {
                built.copyBand(a, aBand, aTop, bottom);
            }
        } else if (bTop < aTop) {
            bottom = std::min(b->y2, aTop);
            if (keepB) {
                built.copyBand(b, bBand, bTop, bottom);
            }
        } else {
            bottom = std::min(a->y2, b->y2);
            built.beginBand(aTop, bottom);
            combineSpans<Op>(a, aBand, b, bBand, built);
            built.endBand();
        }
        y = bottom;
        if (a->y2 <= y) {
            a = aBand;
            aBand = a != aLast ? bandEnd(a, aLast) : aLast;
        }
        if (b->y2 <= y) {
            b = bBand;
            bBand = b != bLast ? bandEnd(b, bLast) : bLast;
        }
    }
    if (keepA) {
        for (; a != aLast; a = aBand, aBand = a != aLast ? bandEnd(a, aLast) : aLast) {
            built.copyBand(a, aBand, std::max(a->y1, y), a->y2);
        }
    }
    if (keepB) {
        for (; b != bLast; b = bBand, bBand = b != bLast ? bandEnd(b, bLast) : bLast) {
            built.copyBand(b, bBand, std::max(b->y1, y), b->y2);
        }
    }
    return built.finish(out);
}

} // namespace

void Region::failAllocationAfter(long allowed) {
    t_allocationsAllowed = allowed;
}

Region::Region(RegionBox box) {
    setRect(box);
}

Region::Region(const Region& other) : m_extents(other.m_extents), m_data(other.m_data) {
    shareBuffer(m_data);
}

Region::Region(Region&& other) noexcept
    : m_extents(std::exchange(other.m_extents, Box{0, 0, 0, 0})),
      m_data(std::exchange(other.m_data, nullptr)) {}

// Copying shares the buffer, header and all: the box count and the append state go with it.
Region& Region::operator=(const Region& other) {
    if (m_data != other.m_data) {
        shareBuffer(other.m_data);
        releaseBuffer(m_data);
        m_data = other.m_data;
    }
    m_extents = other.m_extents;
    return *this;
}

Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        Region moved(std::move(other));
        swap(moved);
    }
    return *this;
}

Region::~Region() {
    releaseBuffer(m_data);
}

void Region::swap(Region& other) noexcept {
    std::swap(m_extents, other.m_extents);
    std::swap(m_data, other.m_data);
}

void Region::setSmallSize(std::size_t size) {
    if (m_data == nullptr) {
        return;
    }
    if (!ownsBuffer()) {
        releaseBuffer(m_data);
        m_data = nullptr;
        return;
    }
    m_data->size = size;
    m_data->append.invalidate();
}

void Region::clear() {
    m_extents = Box{0, 0, 0, 0};
    setSmallSize(0);
}

void Region::becomeBroken() {
    releaseBuffer(m_data);
    m_data = &s_broken;
    m_extents = Box{0, 0, 0, 0};
}

bool Region::reserve(std::size_t boxes) {
    const std::size_t n = size();
    if (m_data == nullptr || !ownsBuffer()) {
        Buffer* p = reallocateBuffer(nullptr, std::max({boxes, n, std::size_t(8)}));
        if (p == nullptr) {
            return false;
        }
        p->size = n;
        if (m_data != nullptr) {
            p->append = m_data->append;
            p->append.inPlaceLimit = 0; // the old capacity; appendInOrder() sets it anew
            if (n >= 2) {
                std::memcpy(p->boxes(), m_data->boxes(), n * sizeof(Box));
            }
        }
        releaseBuffer(m_data);
        m_data = p;
        return true;
    }
    if (boxes <= m_data->capacity) {
        return true;
    }
    Buffer* p = reallocateBuffer(m_data, std::max({boxes, m_data->capacity * 2, std::size_t(8)}));
    if (p == nullptr) {
        return false;
    }
    m_data = p;
    return true;
}

RegionKind Region::kind() const {
    if (broken()) {
        return RegionKind::Error;
    }
    const std::size_t n = size();
    return n == 0 ? RegionKind::Null : n == 1 ? RegionKind::Simple : RegionKind::Complex;
}

// Find the open row and the band above it in a region made by something other than append():
// the last band is the open row, and it is not coalesced with the one above (the form is
// canonical, so they differ or do not touch). The region owns its buffer.
void Region::rebuildAppendState() {
    AppendState& st = m_data->append;
    st = AppendState{};
    st.valid = true;
    const std::size_t n = m_data->size;
    if (n == 0) {
        return;
    }
    const Box* bx = boxes().data();
    std::size_t start = n - 1;
    while (start > 0 && bx[start - 1].y1 == bx[n - 1].y1) {
        --start;
    }
    st.rowStart = start;
    st.rowY1 = bx[start].y1;
    st.rowY2 = bx[start].y2;
    if (start == 0) {
        return;
    }
    std::size_t prev = start - 1;
    while (prev > 0 && bx[prev - 1].y1 == bx[start - 1].y1) {
        --prev;
    }
    st.prevStart = prev;
    st.prevCount = start - prev;
    st.touching = bx[prev].y2 == st.rowY1;
    if (st.touching) {
        const std::size_t limit = std::min(st.prevCount, n - start);
        while (st.matchCount < limit &&
               bx[prev + st.matchCount].x1 == bx[start + st.matchCount].x1 &&
               bx[prev + st.matchCount].x2 == bx[start + st.matchCount].x2) {
            ++st.matchCount;
        }
    }
}

// Reads only, so that it may look at a shared buffer. Unless the open row is coalesced into the
// band above, it is the last band as stored. n is size().
bool Region::follows(const RegionBox& first, std::size_t n) const {
    if (n == 0 || first.y1 >= m_extents.y2) {
        return true;
    }
    const Box& last = n == 1 ? m_extents : m_data->boxes()[n - 1];
    const bool merged = m_data != nullptr && m_data->append.valid && m_data->append.merged;
    const std::int32_t rowY1 = merged ? m_data->append.rowY1 : last.y1;
    const std::int32_t rowY2 = merged ? m_data->append.rowY2 : last.y2;
    return first.y1 == rowY1 && first.y2 == rowY2 && first.x1 >= last.x2;
}

// The open row is coalesced with the band above it but is about to change: give it its own
// boxes again.
void Region::splitOpenRow() {
    AppendState& st = m_data->append;
    Box* data = m_data->boxes();
    std::size_t& size = m_data->size;
    for (std::size_t k = 0; k < st.prevCount; ++k) {
        data[st.prevStart + k].y2 = st.rowY1;
    }
    st.rowStart = size;
    for (std::size_t k = 0; k < st.prevCount; ++k) {
        const Box& p = data[st.prevStart + k];
        data[size++] = Box{p.x1, st.rowY1, p.x2, st.rowY2};
    }
    st.merged = false;
}

// The one path of scan-order appends: O(1) per box, amortised over the buffer's doubling, plus
// the O(width of the band above) split when a coalesced row grows on. The region is not
// broken and box is not empty.
bool Region::appendInOrder(const RegionBox& box) {
    const std::size_t n = size();
    if (!follows(box, n)) {
        return false;
    }
    if (n == 0) {
        setRect(box);
        return true;
    }
    const bool newRow = box.y1 >= m_extents.y2;
    const bool merged = m_data != nullptr && m_data->append.valid && m_data->append.merged;
    // Room for the split copy of a coalesced row (as wide as the band above) plus one box.
    const std::size_t needed = n + 1 + (merged && !newRow ? m_data->append.prevCount : 0);
    if (m_data == nullptr || needed > m_data->capacity || !ownsBuffer()) {
        if (!reserve(needed)) {
            becomeBroken();
            return true;
        }
    }
    Box* data = m_data->boxes();
    if (n == 1) {
        data[0] = m_extents;
    }
    AppendState& st = m_data->append;
    if (!st.valid) {
        rebuildAppendState();
    }
    std::size_t& size = m_data->size;
    const Box last = data[size - 1];
    const bool extend = !newRow && box.x1 == last.x2;
    if (newRow) {
        // The band above the new row is the last band as stored.
        if (!st.merged) {
            st.prevStart = st.rowStart;
            st.prevCount = size - st.rowStart;
        }
        st.touching = box.y1 == m_extents.y2;
        st.merged = false;
        st.rowStart = size;
        st.matchCount = 0;
        st.rowY1 = box.y1;
        st.rowY2 = box.y2;
    } else if (st.merged) {
        splitOpenRow();
    }
    auto matchesAbove = [&st, data](std::size_t j, const Box& b) {
        return st.touching && st.matchCount == j && j < st.prevCount &&
               data[st.prevStart + j].x1 == b.x1 && data[st.prevStart + j].x2 == b.x2;
    };
    if (extend) {
        Box& tail = data[size - 1];
        tail.x2 = box.x2;
        const std::size_t j = size - st.rowStart - 1;
        if (st.matchCount == j + 1) {
            st.matchCount = j;
        } else if (matchesAbove(j, tail)) {
            st.matchCount = j + 1;
        }
    } else {
        data[size++] = box;
        if (matchesAbove(size - st.rowStart - 1, box)) {
            ++st.matchCount;
        }
    }
    m_extents.x1 = std::min(m_extents.x1, box.x1);
    m_extents.x2 = std::max(m_extents.x2, box.x2);
    m_extents.y2 = st.rowY2;
    // A row whose leading boxes all equal the band above may still coalesce with it: it does
    // once it is as wide, and appendToOpenRow() must leave it to this function until then.
    const std::size_t rowCount = size - st.rowStart;
    const bool mayCoalesce = st.touching && st.matchCount == rowCount;
    if (mayCoalesce && rowCount == st.prevCount) {
        for (std::size_t k = 0; k < st.prevCount; ++k) {
            data[st.prevStart + k].y2 = st.rowY2;
        }
        size = st.rowStart;
        st.merged = true;
    }
    st.inPlaceLimit = mayCoalesce || size < 2 ? 0 : m_data->capacity;
    return true;
}

void Region::appendSlow(RegionBox box) {
    if (box.empty() || broken()) {
        return;
    }
    if (!appendInOrder(box)) {
        sweep<UnionOp>(boxes(), std::span<const Box>(&box, 1), *this);
    }
}

bool Region::appendAll(const Region& src) {
    for (const Box& box : src.boxes()) {
        [[maybe_unused]] const bool inOrder = appendInOrder(box);
        assert(inOrder);
        if (broken()) {
            return false;
        }
    }
    return true;
}

bool Region::unite(const Region& a, const Region& b, Region& out) {
    // The scan's step, unite(acc, rect, acc), in its common case first: neither operand can be
    // broken when this takes the box.
    if (&out == &a && &a != &b && out.appendToOpenRow(b)) {
        return true;
    }
    if (a.broken() || b.broken()) {
        out.becomeBroken();
        return false;
    }
    // Any other one box (or none) united into a region: appendSlow() checks the order itself,
    // falls back to the sweep and ignores an empty box.
    if (&out == &a && b.extentsOnly() && &a != &b) {
        out.appendSlow(b.m_extents);
        return !out.broken();
    }
    if (&out == &b && a.extentsOnly() && &a != &b) {
        out.append(a.m_extents);
        return !out.broken();
    }
    const Region* whole = nullptr; // when one operand already is the result
    if (&a == &b || b.empty() || (a.size() == 1 && inside(b.m_extents, a.m_extents))) {
        whole = &a;
    } else if (a.empty() || (b.size() == 1 && inside(a.m_extents, b.m_extents))) {
        whole = &b;
    }
    if (whole != nullptr) {
        out = *whole;
        return !out.broken();
    }
    if (&out == &a && out.follows(b.boxes().front(), out.size())) {
        return out.appendAll(b);
    }
    if (&out == &b && out.follows(a.boxes().front(), out.size())) {
        return out.appendAll(a);
    }
    return sweep<UnionOp>(a.boxes(), b.boxes(), out);
}

bool Region::intersect(const Region& a, const Region& b, Region& out) {
    if (a.broken() || b.broken()) {
        out.becomeBroken();
        return false;
    }
    if (a.empty() || b.empty() || !overlapping(a.m_extents, b.m_extents)) {
        out.clear();
        return true;
    }
    if (b.size() == 1) {
        return intersect(a, b.m_extents, out);
    }
    if (a.size() == 1) {
        return intersect(b, a.m_extents, out);
    }
    if (&a == &b) {
        out = a;
        return !out.broken();
    }
    return sweep<IntersectOp>(a.boxes(), b.boxes(), out);
}

bool Region::intersect(const Region& a, RegionBox box, Region& out) {
    if (a.broken()) {
        out.becomeBroken();
        return false;
    }
    if (a.empty() || box.empty() || !overlapping(a.m_extents, box)) {
        out.clear();
        return true;
    }
    if (inside(a.m_extents, box)) {
        out = a;
        return !out.broken();
    }
    if (a.size() == 1) {
        out.setRect(Box{std::max(box.x1, a.m_extents.x1), std::max(box.y1, a.m_extents.y1),
                        std::min(box.x2, a.m_extents.x2), std::min(box.y2, a.m_extents.y2)});
        return true;
    }
    RegionBuilder built(a.size());
    const auto boxes = a.boxes();
    const Box* p = std::partition_point(boxes.data(), boxes.data() + boxes.size(),
                                        [&](const Box& r) { return r.y2 <= box.y1; });
    const Box* const last = boxes.data() + boxes.size();
    while (p != last && p->y1 < box.y2) {
        const Box* end = bandEnd(p, last);
        built.beginBand(std::max(p->y1, box.y1), std::min(p->y2, box.y2));
        for (const Box* q = p; q != end && q->x1 < box.x2; ++q) {
            if (q->x2 > box.x1) {
                built.add(std::max(q->x1, box.x1), std::min(q->x2, box.x2));
            }
        }
        built.endBand();
        p = end;
    }
    return built.finish(out);
}

bool Region::subtract(const Region& a, const Region& b, Region& out) {
    if (a.broken() || b.broken()) {
        out.becomeBroken();
        return false;
    }
    if (&a == &b || a.empty() || (b.size() == 1 && inside(a.m_extents, b.m_extents))) {
        out.clear();
        return true;
    }
    if (b.empty() || !overlapping(a.m_extents, b.m_extents)) {
        out = a;
        return !out.broken();
    }
    return sweep<SubtractOp>(a.boxes(), b.boxes(), out);
}

bool Region::exclusiveOr(const Region& a, const Region& b, Region& out) {
    if (a.broken() || b.broken()) {
        out.becomeBroken();
        return false;
    }
    if (&a == &b) {
        out.clear();
        return true;
    }
    if (a.empty() || b.empty()) {
        out = a.empty() ? b : a;
        return !out.broken();
    }
    return sweep<XorOp>(a.boxes(), b.boxes(), out);
}

void Region::translate(std::int32_t dx, std::int32_t dy) {
    if (empty() || (dx == 0 && dy == 0)) {
        return;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Keep only what stays representable after the move.
    const Box limit{std::int32_t(std::max(lo, lo - dx)), std::int32_t(std::max(lo, lo - dy)),
                    std::int32_t(std::min(hi, hi - dx)), std::int32_t(std::min(hi, hi - dy))};
    if (!inside(m_extents, limit)) {
        if (!intersect(*this, limit, *this) || empty()) {
            return;
        }
    }
    auto move = [dx, dy](Box& b) {
        b.x1 += dx;
        b.x2 += dx;
        b.y1 += dy;
        b.y2 += dy;
    };
    move(m_extents);
    const std::size_t n = size();
    if (n == 1) {
        setSmallSize(1);
        return;
    }
    if (!reserve(n)) {
        becomeBroken();
        return;
    }
    std::for_each(m_data->boxes(), m_data->boxes() + n, move);
    m_data->append.invalidate();
}

bool Region::contains(std::int32_t x, std::int32_t y) const {
    const std::size_t n = size();
    if (n == 0 || x < m_extents.x1 || x >= m_extents.x2 || y < m_extents.y1 || y >= m_extents.y2) {
        return false;
    }
    if (n == 1) {
        return true;
    }
    const Box* const first = std::as_const(*m_data).boxes();
    const Box* const last = first + n;
    const Box* band = std::partition_point(first, last, [y](const Box& r) { return r.y2 <= y; });
    if (band == last || band->y1 > y) {
        return false;
    }
    const std::int32_t bandY = band->y1;
    const Box* hit =
        std::partition_point(band, last, [&](const Box& r) { return r.y1 == bandY && r.x2 <= x; });
    return hit != last && hit->y1 == bandY && hit->x1 <= x;
}

BoxOverlap Region::overlap(RegionBox box) const {
    const std::size_t n = size();
    if (n == 0 || box.empty() || !overlapping(box, m_extents)) {
        return BoxOverlap::Out;
    }
    if (n == 1) {
        return inside(box, m_extents) ? BoxOverlap::In : BoxOverlap::Partial;
    }
    bool partIn = false;
    bool partOut = !inside(box, m_extents);
    const Box* const first = std::as_const(*m_data).boxes();
    const Box* const last = first + n;
    const Box* p = std::partition_point(first, last, [&](const Box& r) { return r.y2 <= box.y1; });
    std::int32_t y = box.y1; // rows above y are checked
    while (p != last && p->y1 < box.y2) {
        const std::int32_t bandY = p->y1;
        if (bandY > y) {
            partOut = true; // rows of the box between bands
        }
        const Box* q = std::partition_point(
            p, last, [&](const Box& r) { return r.y1 == bandY && r.x2 <= box.x1; });
        std::int32_t x = box.x1; // columns left of x are covered in this band
        for (; q != last && q->y1 == bandY && q->x1 < box.x2 && x < box.x2; ++q) {
            if (q->x1 > x) {
                partOut = true;
            }
            partIn = true;
            x = q->x2;
        }
        if (x < box.x2) {
            partOut = true;
        }
        if (partIn && partOut) {
            return BoxOverlap::Partial;
        }
        y = p->y2;
        p = std::partition_point(q, last, [bandY](const Box& r) { return r.y1 == bandY; });
    }
    if (y < box.y2) {
        partOut = true;
    }
    return !partIn ? BoxOverlap::Out : partOut ? BoxOverlap::Partial : BoxOverlap::In;
}

bool Region::operator==(const Region& other) const {
    if (broken() != other.broken() || size() != other.size()) {
        return false;
    }
    const auto mine = boxes();
    const auto theirs = other.boxes();
    return std::equal(mine.begin(), mine.end(), theirs.begin());
}

} // namespace gdi
