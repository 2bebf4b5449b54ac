// Reading a DIB section's rows directly, as the scan that cuts a window to a picture's shape does:
// whether a depth is one a DIB can have, the stored value of one pixel, and the runs of pixels of
// a row that differ from a key value. The per-pixel work is done by gdi::RowRuns
// (internal/RowRuns.h), fast at each depth; these calls give it to the programs without its
// internals, and find the runs in its marks inline.
#pragma once

#include "platform/kernel/Types.h"

#include <bit>
#include <cstdint>
#include <cstring>

// Whether a DIB can have this depth: 1, 4, 8, 16, 24 or 32 bits per pixel.
BOOL IsDibDepth(int bitCount);

// The stored value of pixel x of a row of that depth: the palette index at 1 to 8 bits, the
// three bytes b | g << 8 | r << 16 at 24 bits, the little-endian word at 16 and 32 bits.
DWORD GetDibRowPixel(int bitCount, const BYTE* row, int x);

// The marks of the first `count` pixels of `row`: 1 where the stored value differs from `key`,
// else 0, followed by eight marks of 2, in a buffer kept for the thread until its next call and
// made again only when the depth or the width changes. NULL for a depth a DIB cannot have.
const BYTE* MarkDibRow(int bitCount, const BYTE* row, int count, DWORD key);

// Calls run(left, right) for each run of 1s among the first `count` marks, left to right: marks
// left to right - 1 are 1. The marks are followed by eight that are neither 0 nor 1, as
// MarkDibRow leaves them, so that eight are compared at a time and every search stops at the end.
template <class Run> void ForEachMarkedRun(const BYTE* marks, int count, Run&& run) {
    // The first x from `x` on whose mark is not `flag`.
    auto nextChange = [marks](int x, BYTE flag) {
        if (marks[x] != flag)
            return x; // short runs and gaps: the common case of a busy picture
        const std::uint64_t same = flag * 0x0101010101010101u;
        for (;; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, marks + x, sizeof word);
            if (const std::uint64_t differ = word ^ same) {
                if constexpr (std::endian::native == std::endian::little)
                    return x + std::countr_zero(differ) / 8;
                else
                    return x + std::countl_zero(differ) / 8;
            }
        }
    };
    // Each run ends at a 0 mark or at the row's end; the next search starts after it.
    for (int x = nextChange(0, 0); x < count;) {
        const int left = x;
        x = nextChange(x + 1, 1);
        run(left, x);
        if (x == count)
            break;
        x = nextChange(x + 1, 0);
    }
}

// Called once per run: pixels left to right - 1 of the row differ from the key.
using DIBRUNPROC = void (*)(int left, int right, LPARAM lParam);

// Calls proc for each run of the first `count` pixels of `row` whose stored values differ from
// `key`, left to right, with lParam passed through. FALSE for a depth a DIB cannot have.
BOOL EnumDibRowRuns(int bitCount, const BYTE* row, int count, DWORD key, DIBRUNPROC proc,
                    LPARAM lParam);

// As EnumDibRowRuns, with run(left, right) called inline: a scan calls it once per row and its
// visitor once per run, up to a million times a picture.
template <class Run>
BOOL ForEachDibRowRun(int bitCount, const BYTE* row, int count, DWORD key, Run&& run) {
    const BYTE* marks = MarkDibRow(bitCount, row, count, key);
    if (!marks)
        return FALSE;
    ForEachMarkedRun(marks, count > 0 ? count : 0, run);
    return TRUE;
}
