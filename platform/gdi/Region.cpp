// gdi::Region: the scan-order append path, the band sweep behind the set operations, and the
// queries. Read append()/appendInOrder() for the fast builder, then sweep() for the general case.
#include "platform/gdi/internal/Region.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace gdi {

namespace {

using Box = RegionBox;

// The largest box count a buffer may have; beyond it an allocation counts as failed.
constexpr std::size_t kMaxBoxes =
    std::size_t(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(Box) / 4;

thread_local long t_allocationsAllowed = -1;

} // namespace

// realloc with the failure injection of the tests; null on failure (old buffer left alone).
// A new buffer (old null) has one share; an old one must not be shared.
Box* Region::reallocateBoxes(Box* old, std::size_t count) {
    if (t_allocationsAllowed == 0) {
        return nullptr;
    }
    if (t_allocationsAllowed > 0) {
        --t_allocationsAllowed;
    }
    if (count > kMaxBoxes) {
        return nullptr;
    }
    void* block =
        std::realloc(old ? headerOf(old) : nullptr, sizeof(BufferHeader) + count * sizeof(Box));
    if (block == nullptr) {
        return nullptr;
    }
    auto* header = static_cast<BufferHeader*>(block);
    if (old == nullptr) {
        header->shares = 1;
    }
    return reinterpret_cast<Box*>(header + 1);
}

void Region::shareBuffer(Box* boxes) {
    std::atomic_ref<std::size_t>(headerOf(boxes)->shares).fetch_add(1, std::memory_order_relaxed);
}

void Region::releaseBuffer(Box* boxes) {
    if (boxes != nullptr && std::atomic_ref<std::size_t>(headerOf(boxes)->shares)
                                    .fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::free(headerOf(boxes));
    }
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
        m_capacity = std::max<std::size_t>(hint, 8);
        m_data = Region::reallocateBoxes(nullptr, m_capacity);
        if (m_data == nullptr) {
            m_capacity = 0;
            m_failed = true;
        }
    }
    RegionBuilder(const RegionBuilder&) = delete;
    RegionBuilder& operator=(const RegionBuilder&) = delete;
    ~RegionBuilder() { Region::releaseBuffer(m_data); }

    void beginBand(std::int32_t y1, std::int32_t y2) {
        m_y1 = y1;
        m_y2 = y2;
        m_bandStart = m_size;
    }

    // Add a span to the current band; spans come in x order and may touch the last one.
    void add(std::int32_t x1, std::int32_t x2) {
        if (m_size > m_bandStart && m_data[m_size - 1].x2 >= x1) {
            m_data[m_size - 1].x2 = std::max(m_data[m_size - 1].x2, x2);
            m_maxX = std::max(m_maxX, x2);
            return;
        }
        if (m_size == m_capacity && !grow()) {
            return;
        }
        m_data[m_size++] = Box{x1, m_y1, x2, m_y2};
        m_minX = std::min(m_minX, x1);
        m_maxX = std::max(m_maxX, x2);
    }

    void endBand() {
        const std::size_t count = m_size - m_bandStart;
        if (m_failed || count == 0) {
            return;
        }
        if (count == m_prevCount && m_data[m_prevStart].y2 == m_y1 &&
            std::equal(m_data + m_bandStart, m_data + m_size, m_data + m_prevStart,
                       [](const Box& a, const Box& b) { return a.x1 == b.x1 && a.x2 == b.x2; })) {
            for (std::size_t k = m_prevStart; k < m_bandStart; ++k) {
                m_data[k].y2 = m_y2;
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

    bool finish(Region& out) {
        if (m_failed) {
            out.becomeBroken();
            return false;
        }
        Region::releaseBuffer(out.m_data);
        out.m_data = std::exchange(m_data, nullptr);
        out.m_capacity = m_capacity;
        out.m_size = m_size;
        out.m_broken = false;
        out.m_appendValid = false;
        out.m_inPlace = false;
        if (m_size == 0) {
            out.m_extents = Box{0, 0, 0, 0};
        } else if (m_size == 1) {
            out.m_extents = out.m_data[0];
        } else {
            out.m_extents = Box{m_minX, out.m_data[0].y1, m_maxX, out.m_data[m_size - 1].y2};
        }
        return true;
    }

private:
    bool grow() {
        if (m_failed) {
            return false;
        }
        const std::size_t cap = m_capacity * 2;
        Box* p = Region::reallocateBoxes(m_data, cap);
        if (p == nullptr) {
            m_failed = true;
            return false;
        }
        m_data = p;
        m_capacity = cap;
        return true;
    }

    Box* m_data = nullptr;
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

Region::Region(const Region& other) {
    *this = other;
}

Region::Region(Region&& other) noexcept {
    swap(other);
}

Region& Region::operator=(const Region& other) {
    if (this == &other) {
        return *this;
    }
    if (other.m_size >= 2 && m_data != other.m_data) {
        shareBuffer(other.m_data);
        releaseBuffer(m_data);
        m_data = other.m_data;
        m_capacity = other.m_capacity;
    }
    m_extents = other.m_extents;
    m_size = other.m_size;
    m_broken = other.m_broken;
    m_appendValid = other.m_appendValid;
    m_merged = other.m_merged;
    m_inPlace = other.m_inPlace;
    m_touching = other.m_touching;
    m_rowY1 = other.m_rowY1;
    m_rowY2 = other.m_rowY2;
    m_rowStart = other.m_rowStart;
    m_prevStart = other.m_prevStart;
    m_prevCount = other.m_prevCount;
    m_rowCount = other.m_rowCount;
    m_matchCount = other.m_matchCount;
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
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_broken, other.m_broken);
    std::swap(m_appendValid, other.m_appendValid);
    std::swap(m_inPlace, other.m_inPlace);
    std::swap(m_merged, other.m_merged);
    std::swap(m_touching, other.m_touching);
    std::swap(m_rowY1, other.m_rowY1);
    std::swap(m_rowY2, other.m_rowY2);
    std::swap(m_rowStart, other.m_rowStart);
    std::swap(m_prevStart, other.m_prevStart);
    std::swap(m_prevCount, other.m_prevCount);
    std::swap(m_rowCount, other.m_rowCount);
    std::swap(m_matchCount, other.m_matchCount);
}

void Region::becomeBroken() {
    releaseBuffer(m_data);
    m_data = nullptr;
    m_capacity = 0;
    clear();
    m_broken = true;
}

bool Region::reserve(std::size_t boxes) {
    if (m_data != nullptr && sharedBuffer()) {
        const std::size_t cap = std::max({boxes, m_size, std::size_t(8)});
        Box* p = reallocateBoxes(nullptr, cap);
        if (p == nullptr) {
            return false;
        }
        if (m_size >= 2) {
            std::memcpy(p, m_data, m_size * sizeof(Box));
        }
        releaseBuffer(m_data);
        m_data = p;
        m_capacity = cap;
        return true;
    }
    if (boxes <= m_capacity) {
        return true;
    }
    const std::size_t cap = std::max({boxes, m_capacity * 2, std::size_t(8)});
    Box* p = reallocateBoxes(m_data, cap);
    if (p == nullptr) {
        return false;
    }
    m_data = p;
    m_capacity = cap;
    return true;
}

RegionKind Region::kind() const {
    if (m_broken) {
        return RegionKind::Error;
    }
    return m_size == 0 ? RegionKind::Null : m_size == 1 ? RegionKind::Simple : RegionKind::Complex;
}

// Find the open row and the band above it in a region made by something other than append():
// the last band is the open row, and it is not coalesced with the one above (the form is
// canonical, so they differ or do not touch).
void Region::rebuildAppendState() {
    m_appendValid = true;
    m_merged = false;
    m_touching = false;
    m_prevCount = 0;
    m_matchCount = 0;
    m_rowCount = 0;
    m_rowStart = 0;
    if (m_size == 0) {
        return;
    }
    const Box* bx = boxes().data();
    std::size_t start = m_size - 1;
    while (start > 0 && bx[start - 1].y1 == bx[m_size - 1].y1) {
        --start;
    }
    m_rowStart = start;
    m_rowCount = m_size - start;
    m_rowY1 = bx[start].y1;
    m_rowY2 = bx[start].y2;
    if (start == 0) {
        return;
    }
    std::size_t prev = start - 1;
    while (prev > 0 && bx[prev - 1].y1 == bx[start - 1].y1) {
        --prev;
    }
    m_prevStart = prev;
    m_prevCount = start - prev;
    m_touching = bx[prev].y2 == m_rowY1;
    if (m_touching) {
        const std::size_t limit = std::min(m_prevCount, m_rowCount);
        while (m_matchCount < limit && bx[prev + m_matchCount].x1 == bx[start + m_matchCount].x1 &&
               bx[prev + m_matchCount].x2 == bx[start + m_matchCount].x2) {
            ++m_matchCount;
        }
    }
}

bool Region::follows(const RegionBox& first) {
    if (!m_appendValid) {
        rebuildAppendState();
    }
    if (m_size == 0 || first.y1 >= m_extents.y2) {
        return true;
    }
    const Box& last = m_size == 1 ? m_extents : m_data[m_size - 1];
    return first.y1 == m_rowY1 && first.y2 == m_rowY2 && first.x1 >= last.x2;
}

// The open row is coalesced with the band above it but is about to change: give it its own
// boxes again.
void Region::splitOpenRow() {
    for (std::size_t k = 0; k < m_prevCount; ++k) {
        m_data[m_prevStart + k].y2 = m_rowY1;
    }
    m_rowStart = m_size;
    for (std::size_t k = 0; k < m_prevCount; ++k) {
        const Box& p = m_data[m_prevStart + k];
        m_data[m_size++] = Box{p.x1, m_rowY1, p.x2, m_rowY2};
    }
    m_merged = false;
}

bool Region::appendInOrder(const RegionBox& box) {
    if (!follows(box)) {
        return false;
    }
    if (m_size == 0) {
        m_extents = box;
        m_size = 1;
        m_appendValid = true;
        m_merged = false;
        m_touching = false;
        m_rowY1 = box.y1;
        m_rowY2 = box.y2;
        m_rowStart = 0;
        m_prevCount = 0;
        m_rowCount = 1;
        m_matchCount = 0;
        m_inPlace = false;
        return true;
    }
    const Box last = m_size == 1 ? m_extents : m_data[m_size - 1];
    const bool newRow = box.y1 >= m_extents.y2;
    const bool extend = !newRow && box.x1 == last.x2;
    // Room for the split copy of a coalesced row plus one box.
    if (!reserve(m_size + 1 + (m_merged && !newRow ? m_rowCount : 0))) {
        becomeBroken();
        return true;
    }
    if (m_size == 1) {
        m_data[0] = m_extents;
    }
    if (newRow) {
        // The band above the new row is the last band as stored.
        if (!m_merged) {
            m_prevStart = m_rowStart;
            m_prevCount = m_rowCount;
        }
        m_touching = box.y1 == m_extents.y2;
        m_merged = false;
        m_rowStart = m_size;
        m_rowCount = 0;
        m_matchCount = 0;
        m_rowY1 = box.y1;
        m_rowY2 = box.y2;
    } else if (m_merged) {
        splitOpenRow();
    }
    auto matchesAbove = [this](std::size_t j, const Box& b) {
        return m_touching && m_matchCount == j && j < m_prevCount &&
               m_data[m_prevStart + j].x1 == b.x1 && m_data[m_prevStart + j].x2 == b.x2;
    };
    if (extend) {
        Box& tail = m_data[m_size - 1];
        tail.x2 = box.x2;
        const std::size_t j = m_rowCount - 1;
        if (m_matchCount == m_rowCount) {
            m_matchCount = j;
        } else if (matchesAbove(j, tail)) {
            m_matchCount = m_rowCount;
        }
    } else {
        m_data[m_size++] = box;
        ++m_rowCount;
        if (matchesAbove(m_rowCount - 1, box)) {
            ++m_matchCount;
        }
    }
    m_extents.x1 = std::min(m_extents.x1, box.x1);
    m_extents.x2 = std::max(m_extents.x2, box.x2);
    m_extents.y2 = m_rowY2;
    if (m_touching && m_matchCount == m_rowCount && m_rowCount == m_prevCount) {
        for (std::size_t k = 0; k < m_prevCount; ++k) {
            m_data[m_prevStart + k].y2 = m_rowY2;
        }
        m_size = m_rowStart;
        m_merged = true;
    }
    updateInPlace();
    return true;
}

void Region::updateInPlace() {
    const bool mayCoalesce = m_touching && m_matchCount == m_rowCount && m_rowCount < m_prevCount;
    m_inPlace = m_appendValid && !m_merged && !m_broken && m_size >= 2 && !mayCoalesce;
}

void Region::appendSlow(RegionBox box) {
    if (box.empty() || m_broken) {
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
        if (m_broken) {
            return false;
        }
    }
    return true;
}

bool Region::unite(const Region& a, const Region& b, Region& out) {
    if (a.m_broken || b.m_broken) {
        out.becomeBroken();
        return false;
    }
    // The scan's step: unite(acc, rect, acc). append() checks the order itself and falls back
    // to the sweep.
    if (&out == &a && b.m_size == 1 && &a != &b) {
        out.append(b.m_extents);
        return !out.m_broken;
    }
    if (&out == &b && a.m_size == 1 && &a != &b) {
        out.append(a.m_extents);
        return !out.m_broken;
    }
    const Region* whole = nullptr; // when one operand already is the result
    if (&a == &b || b.empty() || (a.m_size == 1 && inside(b.m_extents, a.m_extents))) {
        whole = &a;
    } else if (a.empty() || (b.m_size == 1 && inside(a.m_extents, b.m_extents))) {
        whole = &b;
    }
    if (whole != nullptr) {
        out = *whole;
        return !out.m_broken;
    }
    if (&out == &a && out.follows(b.boxes().front())) {
        return out.appendAll(b);
    }
    if (&out == &b && out.follows(a.boxes().front())) {
        return out.appendAll(a);
    }
    return sweep<UnionOp>(a.boxes(), b.boxes(), out);
}

bool Region::intersect(const Region& a, const Region& b, Region& out) {
    if (a.m_broken || b.m_broken) {
        out.becomeBroken();
        return false;
    }
    if (a.empty() || b.empty() || !overlapping(a.m_extents, b.m_extents)) {
        out.clear();
        return true;
    }
    if (b.m_size == 1) {
        return intersect(a, b.m_extents, out);
    }
    if (a.m_size == 1) {
        return intersect(b, a.m_extents, out);
    }
    if (&a == &b) {
        out = a;
        return !out.m_broken;
    }
    return sweep<IntersectOp>(a.boxes(), b.boxes(), out);
}

bool Region::intersect(const Region& a, RegionBox box, Region& out) {
    if (a.m_broken) {
        out.becomeBroken();
        return false;
    }
    if (a.empty() || box.empty() || !overlapping(a.m_extents, box)) {
        out.clear();
        return true;
    }
    if (inside(a.m_extents, box)) {
        out = a;
        return !out.m_broken;
    }
    if (a.m_size == 1) {
        out.setRect(Box{std::max(box.x1, a.m_extents.x1), std::max(box.y1, a.m_extents.y1),
                        std::min(box.x2, a.m_extents.x2), std::min(box.y2, a.m_extents.y2)});
        return true;
    }
    RegionBuilder built(a.m_size);
    const Box* p = std::partition_point(a.m_data, a.m_data + a.m_size,
                                        [&](const Box& r) { return r.y2 <= box.y1; });
    const Box* const last = a.m_data + a.m_size;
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
    if (a.m_broken || b.m_broken) {
        out.becomeBroken();
        return false;
    }
    if (&a == &b || a.empty() || (b.m_size == 1 && inside(a.m_extents, b.m_extents))) {
        out.clear();
        return true;
    }
    if (b.empty() || !overlapping(a.m_extents, b.m_extents)) {
        out = a;
        return !out.m_broken;
    }
    return sweep<SubtractOp>(a.boxes(), b.boxes(), out);
}

bool Region::exclusiveOr(const Region& a, const Region& b, Region& out) {
    if (a.m_broken || b.m_broken) {
        out.becomeBroken();
        return false;
    }
    if (&a == &b) {
        out.clear();
        return true;
    }
    if (a.empty() || b.empty()) {
        out = a.empty() ? b : a;
        return !out.m_broken;
    }
    return sweep<XorOp>(a.boxes(), b.boxes(), out);
}

void Region::translate(std::int32_t dx, std::int32_t dy) {
    if (m_size == 0 || (dx == 0 && dy == 0)) {
        return;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Keep only what stays representable after the move.
    const Box limit{std::int32_t(std::max(lo, lo - dx)), std::int32_t(std::max(lo, lo - dy)),
                    std::int32_t(std::min(hi, hi - dx)), std::int32_t(std::min(hi, hi - dy))};
    if (!inside(m_extents, limit)) {
        if (!intersect(*this, limit, *this) || m_size == 0) {
            return;
        }
    }
    if (m_size >= 2 && !reserve(m_size)) {
        becomeBroken();
        return;
    }
    auto move = [dx, dy](Box& b) {
        b.x1 += dx;
        b.x2 += dx;
        b.y1 += dy;
        b.y2 += dy;
    };
    move(m_extents);
    if (m_size >= 2) {
        std::for_each(m_data, m_data + m_size, move);
    }
    m_appendValid = false;
    m_inPlace = false;
}

bool Region::contains(std::int32_t x, std::int32_t y) const {
    if (m_size == 0 || x < m_extents.x1 || x >= m_extents.x2 || y < m_extents.y1 ||
        y >= m_extents.y2) {
        return false;
    }
    if (m_size == 1) {
        return true;
    }
    const Box* const last = m_data + m_size;
    const Box* band = std::partition_point(static_cast<const Box*>(m_data), last,
                                           [y](const Box& r) { return r.y2 <= y; });
    if (band == last || band->y1 > y) {
        return false;
    }
    const std::int32_t bandY = band->y1;
    const Box* hit =
        std::partition_point(band, last, [&](const Box& r) { return r.y1 == bandY && r.x2 <= x; });
    return hit != last && hit->y1 == bandY && hit->x1 <= x;
}

BoxOverlap Region::overlap(RegionBox box) const {
    if (m_size == 0 || box.empty() || !overlapping(box, m_extents)) {
        return BoxOverlap::Out;
    }
    if (m_size == 1) {
        return inside(box, m_extents) ? BoxOverlap::In : BoxOverlap::Partial;
    }
    bool partIn = false;
    bool partOut = !inside(box, m_extents);
    const Box* const last = m_data + m_size;
    const Box* p = std::partition_point(static_cast<const Box*>(m_data), last,
                                        [&](const Box& r) { return r.y2 <= box.y1; });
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
    if (m_broken != other.m_broken || m_size != other.m_size) {
        return false;
    }
    const auto mine = boxes();
    const auto theirs = other.boxes();
    return std::equal(mine.begin(), mine.end(), theirs.begin());
}

} // namespace gdi
