// gdi::Region: the banded rectangle region that window shapes, clipping and invalidation use.
//
// A region is a sorted array of boxes (right and bottom edges exclusive) grouped in bands: every
// box of a band has the same y1 and y2, bands are ordered by y and never overlap, boxes in a band
// are ordered by x and never touch (touching boxes are merged), and two vertically adjacent bands
// with the same x-spans are coalesced into one. That form is unique, so two regions hold the same
// points exactly when their box lists are equal. An empty region and a one-box region need no
// heap memory: the single box is the extents box. Copies share their box buffer until one of
// them changes (copy on write), so handing a large region on costs nothing. A Region itself is
// just the extents and a pointer to that buffer, whose header holds the box count and the
// append state.
//
// Start with append() (the scan-order builder, amortised O(1) per box, including a new band that
// touches the previous one) and the four set operations (one band sweep each, in Region.cpp).
// A failed allocation never throws: the region becomes "broken", every operation that reads a
// broken region makes its result broken too and reports false, and broken() tells.
#pragma once

#include <algorithm>
#include <atomic>
#include <cassert>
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
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    // Make the region empty, or one box; both also repair a broken region. A buffer of the
    // region's own is kept for the boxes that follow; a shared one is let go.
    void clear();
    void setRect(RegionBox box) { setRect(box.x1, box.y1, box.x2, box.y2); }
    // Inline, with the edges stored one by one, for the scan's run rectangle (see
    // appendToOpenRow()): a box packed into one register for a call costs that scan measurable
    // time.
    void setRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        if (x1 >= x2 || y1 >= y2) {
            clear();
            return;
        }
        m_extents.x1 = x1;
        m_extents.y1 = y1;
        m_extents.x2 = x2;
        m_extents.y2 = y2;
        if (m_data != nullptr) {
            setSmallSize(1);
        }
    }

    // Add one box. Boxes that come in scan order (in a band below the last one, touching it or
    // not, or in the last band to the right of its last box) cost amortised O(1) and keep the
    // form canonical as they go; any other box falls back to a general union. Empty boxes are
    // ignored.
    void append(const RegionBox& box) {
        if (!appendToOpenRow(box)) {
            appendSlow(box);
        }
    }

    // The scan's common step, inline because a scan makes it once per run: one more box right
    // of a gap in the open row, with room in a buffer of the region's own, and a row that can
    // no longer coalesce with the band above (it already differs from it, or does not touch
    // it). Returns false, changing nothing, for any other box; append() takes every box.
    bool appendToOpenRow(const RegionBox& box) {
        if (m_data == nullptr) {
            return false;
        }
        Buffer& b = *m_data;
        const std::size_t n = b.size;
        if (n >= b.append.inPlaceLimit || box.y1 != b.append.rowY1 || box.y2 != b.append.rowY2 ||
            box.x1 <= b.boxes()[n - 1].x2 || box.x2 <= box.x1 ||
            std::atomic_ref<std::size_t>(b.shares).load(std::memory_order_acquire) != 1) {
            return false;
        }
        assert(n < b.capacity && b.append.valid && !b.append.merged);
        b.boxes()[n] = box;
        b.size = n + 1;
        if (box.x2 > m_extents.x2) {
            m_extents.x2 = box.x2;
        }
        return true;
    }

    // The same for a region of at most one box (an empty one is refused), as the scan's
    // CombineRgn(acc, acc, run, RGN_OR) unites it: its box is read where it lies.
    bool appendToOpenRow(const Region& run) {
        return run.extentsOnly() && appendToOpenRow(run.m_extents);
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

    bool empty() const { return size() == 0; }
    bool broken() const { return m_data == &s_broken; }
    RegionKind kind() const;
    RegionBox extents() const { return m_extents; } // {0,0,0,0} when empty or broken
    std::span<const RegionBox> boxes() const {
        const std::size_t n = size();
        return n <= 1 ? std::span<const RegionBox>(&m_extents, n)
                      : std::span<const RegionBox>(m_data->boxes(), n);
    }
    std::size_t size() const {
        return m_data != nullptr ? m_data->size : m_extents.x1 < m_extents.x2 ? 1 : 0;
    }
    // The extents are the whole region: it is one box or empty (the extents then are empty).
    // Cheaper than size() <= 1 for a region that never had a buffer.
    bool extentsOnly() const { return m_data == nullptr || m_data->size <= 1; }

    // Same point set (and both broken or both sound).
    bool operator==(const Region& other) const;

    void swap(Region& other) noexcept;

    // For tests: on this thread, let the next `allowed` buffer allocations succeed and fail every
    // one after them; a negative value turns the failure off.
    static void failAllocationAfter(long allowed);

private:
    friend class RegionBuilder;

    // Where scan-order appends continue. The open row is the band the last box went to; when it
    // has the same spans as the band above it and touches it, the two are kept coalesced
    // (merged), and split again if the row grows on. The open row has the boxes from rowStart to
    // the end, or as many as the band above when merged. matchCount counts the row's leading boxes
    // equal in x to the band above, so that the check costs O(1) per box. The state describes
    // the boxes, so it lives with them in their buffer and is copied with them; a region made
    // by anything but append() leaves it invalid, and the next append finds the open row again.
    struct AppendState {
        // appendToOpenRow() takes a box while the size is below this: the capacity when the
        // state is valid, the row is not merged, there are two boxes or more and the row can
        // no longer coalesce with the band above; 0 otherwise. One compare on the fast path
        // stands for all of these.
        std::size_t inPlaceLimit = 0;
        bool valid = false;
        bool merged = false;
        bool touching = false; // the open row starts where the band above ends
        std::int32_t rowY1 = 0, rowY2 = 0;
        std::size_t rowStart = 0;  // first box of the open row (when not merged)
        std::size_t prevStart = 0; // first box of the band above the open row
        std::size_t prevCount = 0; // boxes in that band (0: none)
        std::size_t matchCount = 0;

        void invalidate() {
            valid = false;
            inPlaceLimit = 0;
        }
    };

    // The heap block of a region: this header, then `capacity` boxes. A region has one once it
    // has held two boxes (an empty or one-box region needs none: its box is the extents), and
    // regions share it until one of them changes. The share count is touched atomically, so
    // regions sharing a buffer may be read on different threads; the rest of the header is
    // written only by a region that holds the one share.
    struct Buffer {
        std::size_t shares;
        std::size_t capacity;
        std::size_t size; // the region's box count; the boxes are here when it is two or more
        AppendState append;
        RegionBox* boxes() { return reinterpret_cast<RegionBox*>(this + 1); }
        const RegionBox* boxes() const { return reinterpret_cast<const RegionBox*>(this + 1); }
    };
    static_assert(sizeof(Buffer) % 16 == 0, "keeps the boxes 16-byte aligned");

    // The buffer of every broken region: no boxes, never freed, never written.
    static Buffer s_broken;

    static Buffer* reallocateBuffer(Buffer* old, std::size_t capacity);
    static void shareBuffer(Buffer* buffer);   // null and s_broken are fine
    static void releaseBuffer(Buffer* buffer); // null and s_broken are fine
    bool ownsBuffer() const;                   // a buffer, not broken, and no other share

    void appendSlow(RegionBox box); // every box appendToOpenRow() does not take
    void becomeBroken();
    void setSmallSize(std::size_t size); // the size (0 or 1) of a region whose box is m_extents
    bool reserve(std::size_t boxes);     // also takes a buffer of its own when it shares one
    void rebuildAppendState();
    void splitOpenRow();
    bool appendInOrder(const RegionBox& box); // false when box is not in scan order
    bool follows(const RegionBox& first, std::size_t n) const; // would `first` go in scan order?
    bool appendAll(const Region& src);

    RegionBox m_extents{0, 0, 0, 0}; // also the single box of a one-box region
    Buffer* m_data = nullptr;        // null: the size is 0 or 1, told by m_extents
};

} // namespace gdi
