// RowRuns: the runs of pixels of one stored row whose stored value differs from a key value,
// left to right; what a window shape is cut from. markRowKept does the per-pixel work, fast at
// each depth; RowRuns::forEachRun then finds the runs in its marks, eight at a time.
#pragma once

#include "platform/gdi/internal/PixelFormat.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gdi {

// kept[x] = 1 where the stored value of pixel x (see readPixel) differs from `key`, else 0, for
// x < count.
void markRowKept(int bitCount, const std::uint8_t* row, int count, std::uint32_t key,
                 std::uint8_t* kept);

class RowRuns {
public:
    // For rows of `count` pixels of `bitCount` bits (a known depth, see knownDepth).
    RowRuns(int bitCount, int count)
        : m_bitCount(bitCount), m_count(count > 0 ? count : 0),
          m_kept(static_cast<std::size_t>(m_count) + kSentinels, kSentinel) {}

    int bitCount() const { return m_bitCount; }
    int count() const { return m_count; }

    // Calls visit(begin, end) for each run of pixels of `row` that differ from `key`, left to
    // right: pixels begin to end - 1 differ, the ones around them do not.
    template <class Visit>
    void forEachRun(const std::uint8_t* row, std::uint32_t key, Visit&& visit) {
        markRowKept(m_bitCount, row, m_count, key, m_kept.data());
        // Each run ends at a 0 mark or at the row's end; the next search starts after it.
        for (int x = nextChange(0, 0); x < m_count;) {
            const int begin = x;
            x = nextChange(x + 1, 1);
            visit(begin, x);
            if (x == m_count)
                break;
            x = nextChange(x + 1, 0);
        }
    }

private:
    // The first x from `x` on whose mark is not `flag`. The row's marks are followed by eight
    // sentinels (neither 0 nor 1), so eight marks are compared at a time and every search stops
    // at the row's end.
    int nextChange(int x, std::uint8_t flag) const {
        const std::uint8_t* kept = m_kept.data();
        if (kept[x] != flag)
            return x; // short runs and gaps: the common case of a busy picture
        const std::uint64_t same = flag * 0x0101010101010101u;
        for (;; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, kept + x, sizeof word);
            if (const std::uint64_t differ = word ^ same) {
                if constexpr (std::endian::native == std::endian::little)
                    return x + std::countr_zero(differ) / 8;
                else
                    return x + std::countl_zero(differ) / 8;
            }
        }
    }

    static constexpr std::uint8_t kSentinel = 2;
    static constexpr int kSentinels = 8;

    int m_bitCount;
    int m_count;
    std::vector<std::uint8_t> m_kept;
};

} // namespace gdi
