// Paths: the calls that record a path into a device context between BeginPath and EndPath and
// turn it into a region. The recorded path is gdi::Path (internal/Path.h).
#pragma once

#include "platform/kernel/Types.h"

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
// The region inside the closed path, filled by the DC's fill mode; the path is used up. Null
// when there is no closed path or it holds no figure.
HRGN PathToRegion(HDC dc);
