// gdi::Region: the scan-order append path, the band sweep behind the set operations, and the
// queries. Read append()/appendInOrder() for the fast builder, then sweep() for the general case.
#include "platform/gdi/Region.h"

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
        capacity_ = std::max<std::size_t>(hint, 8);
        data_ = Region::reallocateBoxes(nullptr, capacity_);
        if (data_ == nullptr) {
            capacity_ = 0;
            failed_ = true;
        }
    }
    RegionBuilder(const RegionBuilder&) = delete;
    RegionBuilder& operator=(const RegionBuilder&) = delete;
    ~RegionBuilder() { Region::releaseBuffer(data_); }

    void beginBand(std::int32_t y1, std::int32_t y2) {
        y1_ = y1;
        y2_ = y2;
        bandStart_ = size_;
    }

    // Add a span to the current band; spans come in x order and may touch the last one.
    void add(std::int32_t x1, std::int32_t x2) {
        if (size_ > bandStart_ && data_[size_ - 1].x2 >= x1) {
            data_[size_ - 1].x2 = std::max(data_[size_ - 1].x2, x2);
            maxX_ = std::max(maxX_, x2);
            return;
        }
        if (size_ == capacity_ && !grow()) {
            return;
        }
        data_[size_++] = Box{x1, y1_, x2, y2_};
        minX_ = std::min(minX_, x1);
        maxX_ = std::max(maxX_, x2);
    }

    void endBand() {
        const std::size_t count = size_ - bandStart_;
        if (failed_ || count == 0) {
            return;
        }
        if (count == prevCount_ && data_[prevStart_].y2 == y1_ &&
            std::equal(data_ + bandStart_, data_ + size_, data_ + prevStart_,
                       [](const Box& a, const Box& b) { return a.x1 == b.x1 && a.x2 == b.x2; })) {
            for (std::size_t k = prevStart_; k < bandStart_; ++k) {
                data_[k].y2 = y2_;
            }
            size_ = bandStart_;
            return;
        }
        prevStart_ = bandStart_;
        prevCount_ = count;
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
        if (failed_) {
            out.becomeBroken();
            return false;
        }
        Region::releaseBuffer(out.data_);
        out.data_ = std::exchange(data_, nullptr);
        out.capacity_ = capacity_;
        out.size_ = size_;
        out.broken_ = false;
        out.appendValid_ = false;
        out.inPlace_ = false;
        if (size_ == 0) {
            out.extents_ = Box{0, 0, 0, 0};
        } else if (size_ == 1) {
            out.extents_ = out.data_[0];
        } else {
            out.extents_ = Box{minX_, out.data_[0].y1, maxX_, out.data_[size_ - 1].y2};
        }
        return true;
    }

private:
    bool grow() {
        if (failed_) {
            return false;
        }
        const std::size_t cap = capacity_ * 2;
        Box* p = Region::reallocateBoxes(data_, cap);
        if (p == nullptr) {
            failed_ = true;
            return false;
        }
        data_ = p;
        capacity_ = cap;
        return true;
    }

    Box* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool failed_ = false;
    std::int32_t y1_ = 0, y2_ = 0;
    std::size_t bandStart_ = 0;
    std::size_t prevStart_ = 0;
    std::size_t prevCount_ = 0;
    std::int32_t minX_ = std::numeric_limits<std::int32_t>::max();
    std::int32_t maxX_ = std::numeric_limits<std::int32_t>::min();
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
    if (other.size_ >= 2 && data_ != other.data_) {
        shareBuffer(other.data_);
        releaseBuffer(data_);
        data_ = other.data_;
        capacity_ = other.capacity_;
    }
    extents_ = other.extents_;
    size_ = other.size_;
    broken_ = other.broken_;
    appendValid_ = other.appendValid_;
    merged_ = other.merged_;
    inPlace_ = other.inPlace_;
    touching_ = other.touching_;
    rowY1_ = other.rowY1_;
    rowY2_ = other.rowY2_;
    rowStart_ = other.rowStart_;
    prevStart_ = other.prevStart_;
    prevCount_ = other.prevCount_;
    rowCount_ = other.rowCount_;
    matchCount_ = other.matchCount_;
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
    releaseBuffer(data_);
}

void Region::swap(Region& other) noexcept {
    std::swap(extents_, other.extents_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(broken_, other.broken_);
    std::swap(appendValid_, other.appendValid_);
    std::swap(inPlace_, other.inPlace_);
    std::swap(merged_, other.merged_);
    std::swap(touching_, other.touching_);
    std::swap(rowY1_, other.rowY1_);
    std::swap(rowY2_, other.rowY2_);
    std::swap(rowStart_, other.rowStart_);
    std::swap(prevStart_, other.prevStart_);
    std::swap(prevCount_, other.prevCount_);
    std::swap(rowCount_, other.rowCount_);
    std::swap(matchCount_, other.matchCount_);
}

void Region::becomeBroken() {
    releaseBuffer(data_);
    data_ = nullptr;
    capacity_ = 0;
    clear();
    broken_ = true;
}

bool Region::reserve(std::size_t boxes) {
    if (data_ != nullptr && sharedBuffer()) {
        const std::size_t cap = std::max({boxes, size_, std::size_t(8)});
        Box* p = reallocateBoxes(nullptr, cap);
        if (p == nullptr) {
            return false;
        }
        if (size_ >= 2) {
            std::memcpy(p, data_, size_ * sizeof(Box));
        }
        releaseBuffer(data_);
        data_ = p;
        capacity_ = cap;
        return true;
    }
    if (boxes <= capacity_) {
        return true;
    }
    const std::size_t cap = std::max({boxes, capacity_ * 2, std::size_t(8)});
    Box* p = reallocateBoxes(data_, cap);
    if (p == nullptr) {
        return false;
    }
    data_ = p;
    capacity_ = cap;
    return true;
}

RegionKind Region::kind() const {
    if (broken_) {
        return RegionKind::Error;
    }
    return size_ == 0 ? RegionKind::Null : size_ == 1 ? RegionKind::Simple : RegionKind::Complex;
}

// Find the open row and the band above it in a region made by something other than append():
// the last band is the open row, and it is not coalesced with the one above (the form is
// canonical, so they differ or do not touch).
void Region::rebuildAppendState() {
    appendValid_ = true;
    merged_ = false;
    touching_ = false;
    prevCount_ = 0;
    matchCount_ = 0;
    rowCount_ = 0;
    rowStart_ = 0;
    if (size_ == 0) {
        return;
    }
    const Box* bx = boxes().data();
    std::size_t start = size_ - 1;
    while (start > 0 && bx[start - 1].y1 == bx[size_ - 1].y1) {
        --start;
    }
    rowStart_ = start;
    rowCount_ = size_ - start;
    rowY1_ = bx[start].y1;
    rowY2_ = bx[start].y2;
    if (start == 0) {
        return;
    }
    std::size_t prev = start - 1;
    while (prev > 0 && bx[prev - 1].y1 == bx[start - 1].y1) {
        --prev;
    }
    prevStart_ = prev;
    prevCount_ = start - prev;
    touching_ = bx[prev].y2 == rowY1_;
    if (touching_) {
        const std::size_t limit = std::min(prevCount_, rowCount_);
        while (matchCount_ < limit && bx[prev + matchCount_].x1 == bx[start + matchCount_].x1 &&
               bx[prev + matchCount_].x2 == bx[start + matchCount_].x2) {
            ++matchCount_;
        }
    }
}

bool Region::follows(const RegionBox& first) {
    if (!appendValid_) {
        rebuildAppendState();
    }
    if (size_ == 0 || first.y1 >= extents_.y2) {
        return true;
    }
    const Box& last = size_ == 1 ? extents_ : data_[size_ - 1];
    return first.y1 == rowY1_ && first.y2 == rowY2_ && first.x1 >= last.x2;
}

// The open row is coalesced with the band above it but is about to change: give it its own
// boxes again.
void Region::splitOpenRow() {
    for (std::size_t k = 0; k < prevCount_; ++k) {
        data_[prevStart_ + k].y2 = rowY1_;
    }
    rowStart_ = size_;
    for (std::size_t k = 0; k < prevCount_; ++k) {
        const Box& p = data_[prevStart_ + k];
        data_[size_++] = Box{p.x1, rowY1_, p.x2, rowY2_};
    }
    merged_ = false;
}

bool Region::appendInOrder(const RegionBox& box) {
    if (!follows(box)) {
        return false;
    }
    if (size_ == 0) {
        extents_ = box;
        size_ = 1;
        appendValid_ = true;
        merged_ = false;
        touching_ = false;
        rowY1_ = box.y1;
        rowY2_ = box.y2;
        rowStart_ = 0;
        prevCount_ = 0;
        rowCount_ = 1;
        matchCount_ = 0;
        inPlace_ = false;
        return true;
    }
    const Box last = size_ == 1 ? extents_ : data_[size_ - 1];
    const bool newRow = box.y1 >= extents_.y2;
    const bool extend = !newRow && box.x1 == last.x2;
    // Room for the split copy of a coalesced row plus one box.
    if (!reserve(size_ + 1 + (merged_ && !newRow ? rowCount_ : 0))) {
        becomeBroken();
        return true;
    }
    if (size_ == 1) {
        data_[0] = extents_;
    }
    if (newRow) {
        // The band above the new row is the last band as stored.
        if (!merged_) {
            prevStart_ = rowStart_;
            prevCount_ = rowCount_;
        }
        touching_ = box.y1 == extents_.y2;
        merged_ = false;
        rowStart_ = size_;
        rowCount_ = 0;
        matchCount_ = 0;
        rowY1_ = box.y1;
        rowY2_ = box.y2;
    } else if (merged_) {
        splitOpenRow();
    }
    auto matchesAbove = [this](std::size_t j, const Box& b) {
        return touching_ && matchCount_ == j && j < prevCount_ &&
               data_[prevStart_ + j].x1 == b.x1 && data_[prevStart_ + j].x2 == b.x2;
    };
    if (extend) {
        Box& tail = data_[size_ - 1];
        tail.x2 = box.x2;
        const std::size_t j = rowCount_ - 1;
        if (matchCount_ == rowCount_) {
            matchCount_ = j;
        } else if (matchesAbove(j, tail)) {
            matchCount_ = rowCount_;
        }
    } else {
        data_[size_++] = box;
        ++rowCount_;
        if (matchesAbove(rowCount_ - 1, box)) {
            ++matchCount_;
        }
    }
    extents_.x1 = std::min(extents_.x1, box.x1);
    extents_.x2 = std::max(extents_.x2, box.x2);
    extents_.y2 = rowY2_;
    if (touching_ && matchCount_ == rowCount_ && rowCount_ == prevCount_) {
        for (std::size_t k = 0; k < prevCount_; ++k) {
            data_[prevStart_ + k].y2 = rowY2_;
        }
        size_ = rowStart_;
        merged_ = true;
    }
    updateInPlace();
    return true;
}

void Region::updateInPlace() {
    const bool mayCoalesce = touching_ && matchCount_ == rowCount_ && rowCount_ < prevCount_;
    inPlace_ = appendValid_ && !merged_ && !broken_ && size_ >= 2 && !mayCoalesce;
}

void Region::appendSlow(RegionBox box) {
    if (box.empty() || broken_) {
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
        if (broken_) {
            return false;
        }
    }
    return true;
}

bool Region::unite(const Region& a, const Region& b, Region& out) {
    if (a.broken_ || b.broken_) {
        out.becomeBroken();
        return false;
    }
    // The scan's step: unite(acc, rect, acc). append() checks the order itself and falls back
    // to the sweep.
    if (&out == &a && b.size_ == 1 && &a != &b) {
        out.append(b.extents_);
        return !out.broken_;
    }
    if (&out == &b && a.size_ == 1 && &a != &b) {
        out.append(a.extents_);
        return !out.broken_;
    }
    const Region* whole = nullptr; // when one operand already is the result
    if (&a == &b || b.empty() || (a.size_ == 1 && inside(b.extents_, a.extents_))) {
        whole = &a;
    } else if (a.empty() || (b.size_ == 1 && inside(a.extents_, b.extents_))) {
        whole = &b;
    }
    if (whole != nullptr) {
        out = *whole;
        return !out.broken_;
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
    if (a.broken_ || b.broken_) {
        out.becomeBroken();
        return false;
    }
    if (a.empty() || b.empty() || !overlapping(a.extents_, b.extents_)) {
        out.clear();
        return true;
    }
    if (b.size_ == 1) {
        return intersect(a, b.extents_, out);
    }
    if (a.size_ == 1) {
        return intersect(b, a.extents_, out);
    }
    if (&a == &b) {
        out = a;
        return !out.broken_;
    }
    return sweep<IntersectOp>(a.boxes(), b.boxes(), out);
}

bool Region::intersect(const Region& a, RegionBox box, Region& out) {
    if (a.broken_) {
        out.becomeBroken();
        return false;
    }
    if (a.empty() || box.empty() || !overlapping(a.extents_, box)) {
        out.clear();
        return true;
    }
    if (inside(a.extents_, box)) {
        out = a;
        return !out.broken_;
    }
    if (a.size_ == 1) {
        out.setRect(Box{std::max(box.x1, a.extents_.x1), std::max(box.y1, a.extents_.y1),
                        std::min(box.x2, a.extents_.x2), std::min(box.y2, a.extents_.y2)});
        return true;
    }
    RegionBuilder built(a.size_);
    const Box* p = std::partition_point(a.data_, a.data_ + a.size_,
                                        [&](const Box& r) { return r.y2 <= box.y1; });
    const Box* const last = a.data_ + a.size_;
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
    if (a.broken_ || b.broken_) {
        out.becomeBroken();
        return false;
    }
    if (&a == &b || a.empty() || (b.size_ == 1 && inside(a.extents_, b.extents_))) {
        out.clear();
        return true;
    }
    if (b.empty() || !overlapping(a.extents_, b.extents_)) {
        out = a;
        return !out.broken_;
    }
    return sweep<SubtractOp>(a.boxes(), b.boxes(), out);
}

bool Region::exclusiveOr(const Region& a, const Region& b, Region& out) {
    if (a.broken_ || b.broken_) {
        out.becomeBroken();
        return false;
    }
    if (&a == &b) {
        out.clear();
        return true;
    }
    if (a.empty() || b.empty()) {
        out = a.empty() ? b : a;
        return !out.broken_;
    }
    return sweep<XorOp>(a.boxes(), b.boxes(), out);
}

void Region::translate(std::int32_t dx, std::int32_t dy) {
    if (size_ == 0 || (dx == 0 && dy == 0)) {
        return;
    }
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Keep only what stays representable after the move.
    const Box limit{std::int32_t(std::max(lo, lo - dx)), std::int32_t(std::max(lo, lo - dy)),
                    std::int32_t(std::min(hi, hi - dx)), std::int32_t(std::min(hi, hi - dy))};
    if (!inside(extents_, limit)) {
        if (!intersect(*this, limit, *this) || size_ == 0) {
            return;
        }
    }
    if (size_ >= 2 && !reserve(size_)) {
        becomeBroken();
        return;
    }
    auto move = [dx, dy](Box& b) {
        b.x1 += dx;
        b.x2 += dx;
        b.y1 += dy;
        b.y2 += dy;
    };
    move(extents_);
    if (size_ >= 2) {
        std::for_each(data_, data_ + size_, move);
    }
    appendValid_ = false;
    inPlace_ = false;
}

bool Region::contains(std::int32_t x, std::int32_t y) const {
    if (size_ == 0 || x < extents_.x1 || x >= extents_.x2 || y < extents_.y1 || y >= extents_.y2) {
        return false;
    }
    if (size_ == 1) {
        return true;
    }
    const Box* const last = data_ + size_;
    const Box* band = std::partition_point(static_cast<const Box*>(data_), last,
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
    if (size_ == 0 || box.empty() || !overlapping(box, extents_)) {
        return BoxOverlap::Out;
    }
    if (size_ == 1) {
        return inside(box, extents_) ? BoxOverlap::In : BoxOverlap::Partial;
    }
    bool partIn = false;
    bool partOut = !inside(box, extents_);
    const Box* const last = data_ + size_;
    const Box* p = std::partition_point(static_cast<const Box*>(data_), last,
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
    if (broken_ != other.broken_ || size_ != other.size_) {
        return false;
    }
    const auto mine = boxes();
    const auto theirs = other.boxes();
    return std::equal(mine.begin(), mine.end(), theirs.begin());
}

} // namespace gdi
