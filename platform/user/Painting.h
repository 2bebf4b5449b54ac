// Invalidation and painting: update regions, BeginPaint/EndPaint, window DCs, and the window
// region that shapes a window.
#pragma once

#include "platform/kernel/Types.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND window);
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// Give the window a region; from then on the window owns it and deletes it when it is
// replaced or the window is destroyed. A null region makes the window rectangular again.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
int GetWindowRgn(HWND window, HRGN region);
// A call of this platform's own, made beside SetWindowRgn: the window's region was cut from the
// bitmap `source`, and where the display blends windows with what lies behind them, the region's
// edges are smoothed by the text last drawn into that bitmap, rendered again anti-aliased at the
// same place. What takes input stays the region; on a display that does not blend nothing
// changes. A source holding anything but text over one fill, or none, leaves the edges hard; a
// new region ends the smoothing until this is called again. FALSE when there is no such window.
BOOL SmoothWindowRgn(HWND window, HBITMAP source);
