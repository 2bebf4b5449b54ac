// Copying pixels between device contexts: BitBlt and StretchBlt, between any of the bitmap
// formats, converting through colour tables and channel masks.
#pragma once

#include "platform/kernel/Types.h"

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
