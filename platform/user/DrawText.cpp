// Placeholder for DrawTextA.
#include "platform/user/DrawText.h"

int DrawTextA(HDC, LPCSTR, int, LPRECT, UINT) {
    return 0;
}
