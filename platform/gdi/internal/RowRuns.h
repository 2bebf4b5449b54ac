// RowRuns: the runs of pixels of one stored row whose stored value differs from a key value,
// left to right; what a window shape is cut from. markRowKept does the per-pixel work, fast at
// each depth; ForEachMarkedRun (DibRows.h) then finds the runs in its marks, eight at a time.
#pragma once

#include "platform/gdi/DibRows.h"
#include "platform/gdi/internal/PixelFormat.h"

#include <cstdint>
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
          m_kept(static_cast<std::size_t>(m_count) + Sentinels, Sentinel) {}

    int bitCount() const { return m_bitCount; }
    int count() const { return m_count; }

    // The marks of `row` (see markRowKept), followed by eight sentinels (neither 0 nor 1): kept
    // until the next call.
    const std::uint8_t* mark(const std::uint8_t* row, std::uint32_t key) {
        markRowKept(m_bitCount, row, m_count, key, m_kept.data());
        return m_kept.data();
    }

    // Calls visit(begin, end) for each run of pixels of `row` that differ from `key`, left to
    // right: pixels begin to end - 1 differ, the ones around them do not.
    template <class Visit>
    void forEachRun(const std::uint8_t* row, std::uint32_t key, Visit&& visit) {
        ForEachMarkedRun(mark(row, key), m_count, visit);
    }

private:
    static constexpr std::uint8_t Sentinel = 2;
    static constexpr int Sentinels = 8;

    int m_bitCount;
    int m_count;
    std::vector<std::uint8_t> m_kept;
};

} // namespace gdi
