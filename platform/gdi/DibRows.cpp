// The calls that read DIB rows for the programs, over gdi::RowRuns and the pixel-format module.
#include "platform/gdi/DibRows.h"

#include "platform/gdi/internal/PixelFormat.h"
#include "platform/gdi/internal/RowRuns.h"

#include <optional>

BOOL IsDibDepth(int bitCount) {
    return gdi::knownDepth(bitCount) ? TRUE : FALSE;
}

DWORD GetDibRowPixel(int bitCount, const BYTE* row, int x) {
    return gdi::readPixel(bitCount, row, x);
}

BOOL EnumDibRowRuns(int bitCount, const BYTE* row, int count, DWORD key, DIBRUNPROC proc,
                    LPARAM lParam) {
    if (!gdi::knownDepth(bitCount) || !row || !proc)
        return FALSE;
    // A scan calls this once per row with the same depth and width: the marks are kept for the
    // thread and made again only when those change.
    thread_local std::optional<gdi::RowRuns> runs;
    if (!runs || runs->bitCount() != bitCount || runs->count() != count)
        runs.emplace(bitCount, count);
    runs->forEachRun(row, key, [&](int left, int right) { proc(left, right, lParam); });
    return TRUE;
}
