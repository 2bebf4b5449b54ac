// Solid fills with a brush: FillRect and its kin.
#pragma once

#include "platform/kernel/Types.h"

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
