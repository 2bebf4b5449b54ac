// EditX11Host: one window with an edit control on the real display, for EditX11Test.cpp. The
// window, a popup titled "EditX11Host" (its surface is its client area), holds the edit at (10,
// 10), 280 x 28, and a button "&Go" below it, and hands the edit the focus whenever it gets the
// focus itself. Its keys go through IsDialogMessageA, so that Alt+G clicks the button. It prints
// on stdout, one line each:
//   ready               the window is shown
//   text <the text>     after each EN_CHANGE of the edit
//   key <vk> new|held    each WM_KEYDOWN taken from the queue: its code in hex, and whether
//                        lParam says the key was down before
//   clicked             the button was clicked (the edit then takes the focus back)
// and ends when its window is closed.
#include "platform/WinApi.h"

#include <cstdio>
#include <string>

namespace {

constexpr int EditId = 100;
constexpr int ButtonId = 101;
HWND g_edit = nullptr;

LRESULT hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        if (g_edit)
            SetFocus(g_edit);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == EditId && HIWORD(wParam) == EN_CHANGE) {
            char text[256] = {};
            GetWindowTextA(g_edit, text, sizeof text);
            std::printf("text %s\n", text);
            std::fflush(stdout);
        } else if (LOWORD(wParam) == ButtonId && HIWORD(wParam) == BN_CLICKED) {
            std::printf("clicked\n");
            std::fflush(stdout);
            SetFocus(g_edit);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = hostProc;
    wc.hInstance = instance;
    wc.lpszClassName = "EditX11Host";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "EditX11Host", "EditX11Host", WS_POPUP, 100, 100, 300, 80,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return 2;
    g_edit = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                             10, 10, 280, 28, window, reinterpret_cast<HMENU>(INT_PTR{EditId}),
                             instance, nullptr);
    if (!g_edit ||
        !CreateWindowExA(0, WC_BUTTONA, "&Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 46, 80,
                         26, window, reinterpret_cast<HMENU>(INT_PTR{ButtonId}), instance, nullptr))
        return 2;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetFocus(g_edit);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN) {
            const bool held = (msg.lParam >> 30) & 1;
            std::printf("key %02X %s\n", static_cast<unsigned>(msg.wParam), held ? "held" : "new");
            std::fflush(stdout);
        }
        if (IsDialogMessageA(window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
