// RowRuns: the runs of pixels of one stored row whose stored value differs from a key value,
// left to right; what a window shape is cut from. markRowKept does the per-pixel work, fast at
// each depth; RowRuns then finds the runs in its marks, eight at a time.
#pragma once

#include "platform/gdi/PixelFormat.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gdi {

// kept[x] = 1 where the stored value of pixel x (see readPixel) differs from `key`, else 0, for
// x < count.
void markRowKept(int bitCount, const std::uint8_t* row, int count, std::uint32_t key,
                 std::uint8_t* kept);

// Pixels begin to end - 1 of a row.
struct PixelRun {
    int begin = 0;
    int end = 0;
    bool operator==(const PixelRun&) const = default;
};

class RowRuns {
public:
    // For rows of `count` pixels of `bitCount` bits (a known depth, see knownDepth).
    RowRuns(int bitCount, int count);

    // Marks the pixels of `row` that differ from `key`; next then hands out its runs.
    void start(const std::uint8_t* row, std::uint32_t key) {
        markRowKept(m_bitCount, row, m_count, key, m_kept.data());
        m_x = 0;
    }
    // The next run of the row started last; false when there is none left.
    bool next(PixelRun& run) {
        if (m_x >= m_count)
            return false;
        const int begin = nextChange(m_x, 0);
        if (begin >= m_count) {
            m_x = m_count;
            return false;
        }
        const int end = nextChange(begin + 1, 1);
        run = {begin, end};
        // The mark at `end` is 0 (or the row's end): the next search starts after it.
        m_x = end + 1;
        return true;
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
    int m_x;
    std::vector<std::uint8_t> m_kept;
};

} // namespace gdi
