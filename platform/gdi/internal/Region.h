// gdi::Region: the banded rectangle region that window shapes, clipping and invalidation use.
//
// A region is a sorted array of boxes (right and bottom edges exclusive) grouped in bands: every
// box of a band has the same y1 and y2, bands are ordered by y and never overlap, boxes in a band
// are ordered by x and never touch (touching boxes are merged), and two vertically adjacent bands
// with the same x-spans are coalesced into one. That form is unique, so two regions hold the same
// points exactly when their box lists are equal. An empty region and a one-box region need no
// heap memory: the single box is the extents box. Copies share their box buffer until one of
// them changes (copy on write), so handing a large region on costs nothing.
//
// Start with append() (the scan-order builder, amortised O(1) per box, including a new band that
// touches the previous one) and the four set operations (one band sweep each, in Region.cpp).
// A failed allocation never throws: the region becomes "broken", every operation that reads a
// broken region makes its result broken too and reports false, and broken() tells.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace gdi {

struct RegionBox {
    std::int32_t x1, y1, x2, y2;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
    bool operator==(const RegionBox&) const = default;
};

// The complexity of a region, as the Windows-style calls report it (NULLREGION = 1,
// SIMPLEREGION = 2, COMPLEXREGION = 3, ERROR = 0).
enum class RegionKind { Null, Simple, Complex, Error };

// How a box lies against a region: wholly outside, partly inside, wholly inside.
enum class BoxOverlap { Out, Partial, In };

class Region {
public:
    Region() = default;
    explicit Region(RegionBox box); // an empty (or inverted) box gives the empty region
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other); // on allocation failure the target becomes broken
    Region& operator=(Region&& other) noexcept;
    ~Region();

    // Make the region empty, or one box; both also repair a broken region. Memory is kept.
    void clear() {
        m_extents = RegionBox{0, 0, 0, 0};
        m_size = 0;
        m_broken = false;
        m_appendValid = false;
        m_inPlace = false;
    }
    void setRect(RegionBox box) { setRect(box.x1, box.y1, box.x2, box.y2); }
    void setRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        if (x1 >= x2 || y1 >= y2) {
            clear();
            return;
        }
        m_extents.x1 = x1;
        m_extents.y1 = y1;
        m_extents.x2 = x2;
        m_extents.y2 = y2;
        m_size = 1;
        m_broken = false;
        m_appendValid = false;
        m_inPlace = false;
    }

    // Add one box. Boxes that come in scan order (in a band below the last one, touching it or
    // not, or in the last band to the right of its last box) cost amortised O(1) and keep the
    // form canonical as they go; any other box falls back to a general union. Empty boxes are
    // ignored.
    void append(RegionBox box) {
        if (!appendInPlace(box)) {
            appendSlow(box);
        }
    }

    // The common scan step, inline: one more box to the right of a gap in the open row, with
    // room in the buffer and a row that can no longer coalesce with the band above. Returns
    // false, changing nothing, for any other box; append() then takes the general path.
    bool appendInPlace(const RegionBox& box) {
        if (!m_inPlace || box.y1 != m_rowY1 || box.y2 != m_rowY2 || m_size == m_capacity ||
            box.x1 <= m_data[m_size - 1].x2 || box.x2 <= box.x1 || sharedBuffer()) {
            return false;
        }
        m_data[m_size++] = box;
        ++m_rowCount;
        if (box.x2 > m_extents.x2) {
            m_extents.x2 = box.x2;
        }
        return true;
    }

    // out = a op b. Each returns false only when memory ran out (or an operand was broken), in
    // which case out is broken. out may be a, b or both. unite() with out aliasing a (or b) and
    // the other operand wholly after it in scan order appends instead of sweeping.
    static bool unite(const Region& a, const Region& b, Region& out);
    static bool intersect(const Region& a, const Region& b, Region& out);
    static bool subtract(const Region& a, const Region& b, Region& out);
    static bool exclusiveOr(const Region& a, const Region& b, Region& out);
    // out = a clipped to one box, without building a region for the box.
    static bool intersect(const Region& a, RegionBox box, Region& out);

    // Move every box. Parts that would leave the 32-bit coordinate range are cut away.
    void translate(std::int32_t dx, std::int32_t dy);

    bool contains(std::int32_t x, std::int32_t y) const; // O(log n)
    BoxOverlap overlap(RegionBox box) const;             // for clipping and RectInRegion

    bool empty() const { return m_size == 0; }
    bool broken() const { return m_broken; }
    RegionKind kind() const;
    RegionBox extents() const { return m_extents; } // {0,0,0,0} when empty or broken
    std::span<const RegionBox> boxes() const {
        return m_size == 1 ? std::span<const RegionBox>(&m_extents, 1)
                           : std::span<const RegionBox>(m_data, m_size);
    }
    std::size_t size() const { return m_size; }

    // Same point set (and both broken or both sound).
    bool operator==(const Region& other) const;

    void swap(Region& other) noexcept;

    // For tests: on this thread, let the next `allowed` buffer allocations succeed and fail every
    // one after them; a negative value turns the failure off.
    static void failAllocationAfter(long allowed);

private:
    friend class RegionBuilder;

    // A box buffer starts with this header; the boxes follow it. The share count is touched
    // atomically, so regions sharing a buffer may be read on different threads.
    struct BufferHeader {
        std::size_t shares;
        std::size_t unused; // keeps the boxes 16-byte aligned
    };
    static BufferHeader* headerOf(RegionBox* boxes) {
        return reinterpret_cast<BufferHeader*>(boxes) - 1;
    }
    bool sharedBuffer() const {
        return std::atomic_ref<std::size_t>(headerOf(m_data)->shares)
                   .load(std::memory_order_relaxed) != 1;
    }

    static RegionBox* reallocateBoxes(RegionBox* old, std::size_t count);
    static void shareBuffer(RegionBox* boxes);
    static void releaseBuffer(RegionBox* boxes); // null is fine

    void appendSlow(RegionBox box);
    void becomeBroken();
    bool reserve(std::size_t boxes); // also takes a buffer of its own when it shares one
    void rebuildAppendState();
    void updateInPlace();
    void splitOpenRow();
    bool appendInOrder(const RegionBox& box); // false when box is not in scan order
    bool follows(const RegionBox& first);     // would `first` be appended in scan order?
    bool appendAll(const Region& src);

    RegionBox m_extents{0, 0, 0, 0}; // also the single box of a one-box region
    RegionBox* m_data = nullptr;     // the boxes when there are two or more
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_broken = false;

    // Where scan-order appends continue: the open row is the band the last box went to. When it
    // has the same spans as the band above it and touches it, the two are kept coalesced
    // (m_merged), and split again if the row grows on. m_matchCount counts the row's leading boxes
    // equal in x to the band above, so that the check costs O(1) per box.
    bool m_appendValid = false;
    bool m_merged = false;
    // appendInPlace() may add to the open row: the append state is valid, the row is not
    // merged, there are two boxes or more and the row already differs from the band above (or
    // does not touch it), so adding boxes to its right cannot make it coalesce.
    bool m_inPlace = false;
    bool m_touching = false;
    std::int32_t m_rowY1 = 0, m_rowY2 = 0;
    std::size_t m_rowStart = 0;  // first box of the open row (when not merged)
    std::size_t m_prevStart = 0; // first box of the band above the open row
    std::size_t m_prevCount = 0; // boxes in that band (0: none)
    std::size_t m_rowCount = 0;
    std::size_t m_matchCount = 0;
};

} // namespace gdi
