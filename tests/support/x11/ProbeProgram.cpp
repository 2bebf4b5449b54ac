// HlvryProbe: a small program on the Windows-style layer that the X11 tests start as a child to
// see how a program ends and what it leaves on the clipboard. It opens two hidden top-level
// windows, "first" and "second", and prints on stdout, one line each, as they happen:
//   ready                  set-up done (the clipboard text is set)
//   query <window>         WM_QUERYENDSESSION reached the window
//   end <window> <0|1>     WM_ENDSESSION with its flag
// Words on its command line: clip=TEXT puts TEXT on the clipboard through OpenClipboard and the
// rest; clipbytes=N a text of N bytes; closeafter=MS closes "first" after MS milliseconds, the
// way a program's "Close" command ends it (its WM_DESTROY quits).
#include "platform/WinApi.h"
#include "tests/support/x11/NumberedText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

constexpr UINT_PTR closeTimer = 1;
HWND g_first = nullptr;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string titleOf(HWND window) {
    char title[32] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

LRESULT probeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        say("query " + titleOf(window));
        return TRUE;
    case WM_ENDSESSION:
        say("end " + titleOf(window) + " " + std::to_string(wParam));
        return 0;
    case WM_TIMER:
        KillTimer(window, closeTimer);
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY:
        if (window == g_first)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The dropped-files sequence of a program: a zero-filled movable block, then the clipboard.
bool putOnClipboard(HWND owner, const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 16);
    if (!block)
        return false;
    std::memcpy(GlobalLock(block), text.data(), text.size());
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(CF_TEXT, block) != nullptr;
    if (!taken)
        GlobalFree(block);
    CloseClipboard();
    return taken;
}

} // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = probeProc;
    wc.hInstance = instance;
    wc.lpszClassName = "HlvryProbe";
    RegisterClassA(&wc);
    g_first = CreateWindowExA(0, "HlvryProbe", "first", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                              instance, nullptr);
    HWND second = CreateWindowExA(0, "HlvryProbe", "second", WS_POPUP, 30, 0, 20, 20, nullptr,
                                  nullptr, instance, nullptr);
    if (!g_first || !second)
        return 2;

    std::istringstream words(commandLine ? commandLine : "");
    std::string word;
    while (words >> word) {
        if (word.rfind("clip=", 0) == 0 && !putOnClipboard(g_first, word.substr(5)))
            return 3;
        if (word.rfind("clipbytes=", 0) == 0 &&
            !putOnClipboard(
                g_first, testing_x11::numberedText(std::strtoul(word.c_str() + 10, nullptr, 10))))
            return 3;
        if (word.rfind("closeafter=", 0) == 0)
            SetTimer(g_first, closeTimer, std::strtoul(word.c_str() + 11, nullptr, 10), nullptr);
    }
    say("ready");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return static_cast<int>(msg.wParam);
}
