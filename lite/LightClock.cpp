// The light clock. Start-up (InitLightClock) makes the window, the font and a memory DC for
// recording the text path, then sends the first tick so that the window is already shaped
// like the time before it is shown. Each tick re-cuts the window only when HH:MM changed and
// always repaints where the marker was and where it goes, so the marker moves with every tick.
#include "lite/LightClock.h"

namespace {

constexpr int ClockWidth = 160;
constexpr int ClockHeight = 80;
constexpr int TextX = 10;
constexpr int TextY = 0;
constexpr int MarkerWidth = 4;
constexpr UINT TickInterval = 2000;
constexpr COLORREF TextColour = 0x00FF0000;
constexpr COLORREF MarkerColour = 0x00FFFF00;
constexpr char ClassName[] = "HvrLWClass";

// Program-wide state, made once at start-up and kept until the program ends.
HFONT g_hFont;
HDC g_hMemDC;
HBITMAP g_hPathBitmap;
UINT_PTR g_nTimerID;
SYSTEMTIME g_stLast;
char g_szText[6];
char g_szNewText[6];

// Where the marker stands at second nSecond: truncating at each step, 0, 1, 4, 7, 8, 11, ... up
// to 137 at 59 seconds, 8 pixels in.
RECT MarkerRect(int nSecond) {
    const int b = ((nSecond * 100) / 60) * 140 / 100;
    return {b + 8, 0, b + 8 + MarkerWidth, ClockHeight};
}

void OnTick(HWND hWnd) {
    const RECT rcMarkerShown = MarkerRect(g_stLast.wSecond);
    GetLocalTime(&g_stLast);
    wsprintfA(g_szNewText, "%02d:%02d", g_stLast.wHour, g_stLast.wMinute);
    if (lstrcmpA(g_szNewText, g_szText) != 0) {
        lstrcpyA(g_szText, g_szNewText);
        HGDIOBJ hOldBitmap = SelectObject(g_hMemDC, g_hPathBitmap);
        HGDIOBJ hOldFont = SelectObject(g_hMemDC, g_hFont);
        BeginPath(g_hMemDC);
        TextOutA(g_hMemDC, TextX, TextY, g_szText, 5);
        EndPath(g_hMemDC);
        SetWindowRgn(hWnd, PathToRegion(g_hMemDC), TRUE);
        SelectObject(g_hMemDC, hOldFont);
        SelectObject(g_hMemDC, hOldBitmap);
    }
    // Only the marker moves: its old place and its new one are painted again (a new region
    // has the whole window painted already).
    const RECT rcMarker = MarkerRect(g_stLast.wSecond);
    InvalidateRect(hWnd, &rcMarkerShown, FALSE);
    InvalidateRect(hWnd, &rcMarker, FALSE);
}

void OnPaint(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC hDC = BeginPaint(hWnd, &ps);

    RECT rcFace = {0, 0, ClockWidth, ClockHeight};
    HBRUSH hTextBrush = CreateSolidBrush(TextColour);
    FillRect(hDC, &rcFace, hTextBrush);
    DeleteObject(hTextBrush);

    const RECT rcMarker = MarkerRect(g_stLast.wSecond);
    HBRUSH hMarkerBrush = CreateSolidBrush(MarkerColour);
    FillRect(hDC, &rcMarker, hMarkerBrush);
    DeleteObject(hMarkerBrush);

    EndPaint(hWnd, &ps);
}

} // namespace

LRESULT LightClockWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        KillTimer(hWnd, g_nTimerID);
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        OnPaint(hWnd);
        return 0;
    case WM_TIMER:
    case WM_TIMECHANGE:
        OnTick(hWnd);
        return 0;
    case WM_NCHITTEST:
        return HTCAPTION;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

HWND InitLightClock(HINSTANCE hInstance, int nCmdShow) {
    g_szText[0] = '\0';

    WNDCLASSA wc = {};
    wc.style = 0;
    wc.lpfnWndProc = LightClockWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = nullptr;
    wc.hCursor = nullptr;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = ClassName;
    if (!RegisterClassA(&wc))
        return nullptr;

    HWND hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ClassName, "HvrLWnd", WS_POPUP, 0,
                                0, ClockWidth, ClockHeight, nullptr, nullptr, hInstance, nullptr);
    if (!hWnd)
        return nullptr;

    g_hFont = CreateFontA(70, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, "Times New Roman");
    g_nTimerID = SetTimer(hWnd, 1, TickInterval, nullptr);
    SetWindowTextA(hWnd, "HalvoryLight");

    HDC hDC = GetDC(hWnd);
    g_hMemDC = CreateCompatibleDC(hDC);
    ReleaseDC(hWnd, hDC);
    SetBkMode(g_hMemDC, TRANSPARENT);
    g_hPathBitmap = CreateCompatibleBitmap(g_hMemDC, ClockWidth, ClockHeight);

    SendMessageA(hWnd, WM_TIMER, 0, 0);

    RECT rcWork;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
        SetWindowPos(hWnd, HWND_TOPMOST, rcWork.right - ClockWidth, rcWork.top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);

    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    return hWnd;
}
