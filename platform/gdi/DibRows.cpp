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

const BYTE* MarkDibRow(int bitCount, const BYTE* row, int count, DWORD key) {
    if (!IsDibDepth(bitCount) || !row)
        return nullptr;
    // A scan asks once per row with the same depth and width.
    thread_local std::optional<gdi::RowRuns> runs;
    if (!runs || runs->bitCount() != bitCount || runs->count() != (count > 0 ? count : 0))
        runs.emplace(bitCount, count);
    return runs->mark(row, key);
}

BOOL EnumDibRowRuns(int bitCount, const BYTE* row, int count, DWORD key, DIBRUNPROC proc,
                    LPARAM lParam) {
    if (!proc)
        return FALSE;
    return ForEachDibRowRun(bitCount, row, count, key,
                            [&](int left, int right) { proc(left, right, lParam); });
}
