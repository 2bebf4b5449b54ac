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

namespace gdi {

RowRuns& rowRunsFor(int bitCount, int count) {
    // A scan asks once per row with the same depth and width.
    thread_local std::optional<RowRuns> runs;
    if (!runs || runs->bitCount() != bitCount || runs->count() != count)
        runs.emplace(bitCount, count);
    return *runs;
}

} // namespace gdi

BOOL EnumDibRowRuns(int bitCount, const BYTE* row, int count, DWORD key, DIBRUNPROC proc,
                    LPARAM lParam) {
    if (!proc)
        return FALSE;
    return ForEachDibRowRun(bitCount, row, count, key,
                            [&](int left, int right) { proc(left, right, lParam); });
}
