// Reading a DIB section's rows directly, as the scan that cuts a window to a picture's shape does:
// whether a depth is one a DIB can have, the stored value of one pixel, and the runs of pixels of
// a row that differ from a key value. The work is done by gdi::RowRuns (internal/RowRuns.h),
// fast at each depth; these calls give it to the programs without its internals.
#pragma once

#include "platform/kernel/Types.h"
// ForEachDibRowRun below runs once per row of a scan and calls its visitor once per run, up to a
// million times a picture: it is a template over the row marker, so it needs the class itself.
#include "platform/gdi/internal/RowRuns.h"

// Whether a DIB can have this depth: 1, 4, 8, 16, 24 or 32 bits per pixel.
BOOL IsDibDepth(int bitCount);

// The stored value of pixel x of a row of that depth: the palette index at 1 to 8 bits, the
// three bytes b | g << 8 | r << 16 at 24 bits, the little-endian word at 16 and 32 bits.
DWORD GetDibRowPixel(int bitCount, const BYTE* row, int x);

// Called once per run: pixels left to right - 1 of the row differ from the key.
using DIBRUNPROC = void (*)(int left, int right, LPARAM lParam);

// Calls proc for each run of the first `count` pixels of `row` whose stored values differ from
// `key`, left to right, with lParam passed through. FALSE for a depth a DIB cannot have.
BOOL EnumDibRowRuns(int bitCount, const BYTE* row, int count, DWORD key, DIBRUNPROC proc,
                    LPARAM lParam);

namespace gdi {
// The marks of a row of `count` pixels of `bitCount` bits, kept for the thread and made again
// only when the depth or the width changes.
RowRuns& rowRunsFor(int bitCount, int count);
} // namespace gdi

// Calls run(left, right) for each run of the first `count` pixels of `row` whose stored values
// differ from `key`, left to right: pixels left to right - 1 differ. FALSE for a depth a DIB
// cannot have.
template <class Run>
BOOL ForEachDibRowRun(int bitCount, const BYTE* row, int count, DWORD key, Run&& run) {
    if (!IsDibDepth(bitCount) || !row)
        return FALSE;
    gdi::rowRunsFor(bitCount, count).forEachRun(row, key, run);
    return TRUE;
}
