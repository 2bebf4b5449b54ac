// Top-level windows with a caption on the headless display, which frames them as a window
// manager does: the surface is the client area, the window rectangle adds the display's frame,
// and the hints say dialog, owner, task bar, focus and icon. Child windows and popups without a
// caption keep the frames this window system draws (or none).
#include "platform/WinApi.h"
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"
#include "platform/user/dialog/internal/SurfaceModal.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/TestIcon.h"

#include <gtest/gtest.h>

using display::Box;
using testing_support::HeadlessSession;

namespace {

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr COLORREF Red = RGB(200, 10, 20);
constexpr std::uint32_t PaintedColour = 0x00123456;

LRESULT paintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class FramedWindowTest : public ::testing::Test {
protected:
    FramedWindowTest() {
        icon = testing_support::makeTestIcon(Red);
        WNDCLASSA wc{};
        wc.lpfnWndProc = paintingProc;
        wc.lpszClassName = "FramedOwner";
        wc.hIcon = icon;
        RegisterClassA(&wc);
        wc.lpszClassName = "Framed";
        wc.hIcon = nullptr;
        RegisterClassA(&wc);
        owner = CreateWindowExA(WS_EX_TOOLWINDOW, "FramedOwner", "", WS_POPUP | WS_VISIBLE, 10, 10,
                                50, 50, nullptr, nullptr, nullptr, nullptr);
    }
    ~FramedWindowTest() override {
        user::Desktop::instance().detach();
        user::unregisterAllClasses();
        DestroyIcon(icon);
    }

    HWND make(DWORD exStyle, DWORD style, HWND parent, RECT r = {100, 200, 400, 450}) {
        HWND w =
            CreateWindowExA(exStyle, "Framed", "A dialog", style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, nullptr, nullptr, nullptr);
        session.pump();
        UpdateWindow(w);
        return w;
    }
    const display::HeadlessBackend::SurfaceState& surface(HWND w) {
        return *session.screen().surface(session.surfaceOf(w));
    }
    static RECT windowRect(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r;
    }
    // The client area on the screen, from GetClientRect and ClientToScreen.
    static Box clientOnScreen(HWND w) {
        RECT c;
        GetClientRect(w, &c);
        POINT o{0, 0};
        ClientToScreen(w, &o);
        return {o.x, o.y, o.x + c.right, o.y + c.bottom};
    }

    HeadlessSession session;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

TEST_F(FramedWindowTest, TheSurfaceIsTheClientAreaInsideTheDisplaysFrame) {
    HWND dialog = make(0, DialogStyle | WS_VISIBLE, owner);
    const auto& s = surface(dialog);
    ASSERT_TRUE(s.hints.decorated);
    const Box frame = *session.screen().frameOf(session.surfaceOf(dialog));
    const RECT w = windowRect(dialog);
    EXPECT_EQ(w.left, 100);
    EXPECT_EQ(w.bottom, 450);
    // The surface lies where the client area is, and is no larger.
    EXPECT_EQ(s.frame, clientOnScreen(dialog));
    EXPECT_EQ(s.frame,
              (Box{100 + frame.left, 200 + frame.top, 400 - frame.right, 450 - frame.bottom}));
    EXPECT_GT(frame.top, frame.left) << "a title bar above";
    // The client's pixel (0, 0) is the surface's first, and the frame is drawn around it.
    EXPECT_EQ(s.pixels.front(), PaintedColour);
    const auto screen = session.screen().composite();
    auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y) * 1920 + x]; };
    EXPECT_EQ(at(s.frame.left, s.frame.top), PaintedColour);
    EXPECT_EQ(at(w.left, w.top), display::HeadlessBackend::FrameColour);
    EXPECT_EQ(at(w.left + frame.left, w.top + frame.left), display::HeadlessBackend::CaptionColour);
    EXPECT_EQ(at(w.right, w.top), display::HeadlessBackend::DesktopColour);
    // Mouse input in the client area arrives in client coordinates, hit-tested as client.
    POINT inside{s.frame.left + 5, s.frame.top + 7};
    EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    ScreenToClient(dialog, &inside);
    EXPECT_EQ(inside.x, 5);
    EXPECT_EQ(inside.y, 7);
}

TEST_F(FramedWindowTest, TheWindowRectangleFollowsTheDisplaysFrameAndPlacesTheSurface) {
    HWND dialog = make(0, DialogStyle | WS_VISIBLE, owner);
    const Box client = clientOnScreen(dialog);
    // A window manager with thicker frames: the client area stays, the window grows around it.
    session.screen().setFrameExtents(Box{5, 30, 6, 7});
    session.pump();
    EXPECT_EQ(clientOnScreen(dialog), client);
    const RECT grown = windowRect(dialog);
    EXPECT_EQ(grown.left, client.left - 5);
    EXPECT_EQ(grown.top, client.top - 30);
    EXPECT_EQ(grown.right, client.right + 6);
    EXPECT_EQ(grown.bottom, client.bottom + 7);

    // Sizes and places given to the window are its rectangle's, frame included.
    SetWindowPos(dialog, nullptr, 300, 100, 200, 150, SWP_NOZORDER);
    EXPECT_EQ(surface(dialog).frame, (Box{305, 130, 494, 243}));
    EXPECT_EQ(clientOnScreen(dialog), surface(dialog).frame);
    RECT c;
    GetClientRect(dialog, &c);
    EXPECT_EQ(c.right, 189);
    EXPECT_EQ(c.bottom, 113);

    // A window created once the display's frame is known gets its client area inside it, and
    // sizes computed from its styles count that frame.
    const RECT expected = user::frameInsets(DialogStyle, 0);
    EXPECT_EQ(expected.left, 5);
    EXPECT_EQ(expected.top, 30);
    EXPECT_EQ(expected.bottom, 7);
    HWND second = make(0, DialogStyle, owner, {0, 0, 100, 100});
    EXPECT_EQ(surface(second).frame, (Box{5, 30, 94, 93}));

    // The display moving the surface moves the window by as much.
    session.screen().setMovesWindows(true);
    session.screen().pressButton(1, 310, 140);
    session.pump();
    ASSERT_TRUE(session.screen().beginSystemMove(session.surfaceOf(dialog), 310, 140, 1));
    session.screen().movePointer(330, 150);
    session.screen().releaseButton(1, 330, 150);
    session.pump();
    const RECT moved = windowRect(dialog);
    EXPECT_EQ(moved.left, 320);
    EXPECT_EQ(moved.top, 110);
    EXPECT_EQ(clientOnScreen(dialog).left, 325);
}

TEST_F(FramedWindowTest, ChildrenAndPopupsWithoutACaptionKeepTheirOwnFrames) {
    // A popup without caption: its surface is its whole rectangle, as before.
    EXPECT_EQ(surface(owner).frame, (Box{10, 10, 60, 60}));
    EXPECT_FALSE(surface(owner).hints.decorated);
    // A child with a caption and border inside a dialog: drawn by us, in the parent's surface.
    HWND dialog = make(0, DialogStyle | WS_VISIBLE, owner);
    HWND child = CreateWindowExA(0, "Framed", "", WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 20, 100,
                                 80, dialog, nullptr, nullptr, nullptr);
    const RECT drawn = user::frameInsets(WS_CHILD | WS_CAPTION, 0);
    EXPECT_GT(drawn.top, 0);
    const Box parent = clientOnScreen(dialog);
    const Box c = clientOnScreen(child);
    EXPECT_EQ(c.left, parent.left + 10 + drawn.left);
    EXPECT_EQ(c.top, parent.top + 20 + drawn.top);
    EXPECT_EQ(c.right - c.left, 100 - drawn.left - drawn.right);
    RECT r = windowRect(child);
    EXPECT_EQ(r.left, parent.left + 10);
}

TEST_F(FramedWindowTest, HintsSayDialogOwnerTaskBarFocusAndIcon) {
    struct Case {
        DWORD exStyle;
        DWORD style;
        bool owned;
        display::SurfaceRole role;
        bool skipTaskbar;
    };
    const Case cases[] = {
        {0, DialogStyle, true, display::SurfaceRole::Dialog, true},
        {WS_EX_APPWINDOW, DialogStyle, true, display::SurfaceRole::Dialog, false},
        {0, WS_POPUP | WS_CAPTION, true, display::SurfaceRole::Dialog, true},
        {0, WS_OVERLAPPEDWINDOW, false, display::SurfaceRole::Normal, false},
        {0, WS_POPUP | WS_CAPTION | DS_MODALFRAME, false, display::SurfaceRole::Dialog, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.exStyle);
        HWND w = make(c.exStyle, c.style, c.owned ? owner : nullptr);
        const auto& s = surface(w);
        EXPECT_EQ(s.hints.role, c.role);
        EXPECT_EQ(s.hints.skipTaskbar, c.skipTaskbar);
        EXPECT_EQ(s.hints.owner, c.owned ? session.surfaceOf(owner) : display::NoSurface);
        EXPECT_TRUE(s.hints.takesFocus);
        // No icon until the window is first shown; then the icon of the owner's class, since
        // this class has none, in both sizes.
        EXPECT_TRUE(s.icon.empty());
        ShowWindow(w, SW_SHOWNA);
        UpdateWindow(w);
        if (c.owned) {
            ASSERT_EQ(s.icon.size(), 2u);
            EXPECT_EQ(s.icon[0].width, 32);
            EXPECT_EQ(s.icon[1].width, 16);
            EXPECT_EQ(s.icon[0].argb[0], 0u) << "the transparent corner";
            EXPECT_EQ(s.icon[0].argb[31 * 32 + 31], 0xFFC80A14u);
            EXPECT_EQ(s.icon[1].argb[0], 0u);
            EXPECT_EQ(s.icon[1].argb[15 * 16 + 15], 0xFFC80A14u);
        } else {
            EXPECT_TRUE(s.icon.empty());
        }
        DestroyWindow(w);
    }
    // The popup without caption takes no focus from the display, and shows its class's icon too.
    EXPECT_FALSE(surface(owner).hints.takesFocus);
    EXPECT_EQ(surface(owner).icon.size(), 2u);
}

// Checks the modal mark of its dialog's surface once the modal loop runs, and ends the dialog.
constexpr UINT CheckModal = WM_USER + 1;
bool markedWhileRunning = false;
INT_PTR modalProbe(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        PostMessageA(dialog, CheckModal, 0, 0);
        return TRUE;
    }
    if (message == CheckModal) {
        auto& screen = static_cast<display::HeadlessBackend&>(*user::Desktop::instance().backend());
        markedWhileRunning =
            screen.surface(user::Desktop::instance().window(dialog)->surface)->modal;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

TEST_F(FramedWindowTest, TheModalMarkReachesTheDisplay) {
    user::DialogTemplateBuilder b(DialogStyle, 0, 0, 0, 100, 50, "Modal");
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, b.get(), owner, modalProbe, 0), IDOK);
    EXPECT_TRUE(markedWhileRunning) << "the modal loop marks its dialog";

    HWND dialog = make(0, DialogStyle | WS_VISIBLE, owner);
    EXPECT_FALSE(surface(dialog).modal);
    EXPECT_TRUE(user::setSurfaceModal(dialog, true));
    EXPECT_TRUE(surface(dialog).modal);
    EXPECT_TRUE(user::setSurfaceModal(dialog, false));
    EXPECT_FALSE(surface(dialog).modal);
    EXPECT_FALSE(user::setSurfaceModal(nullptr, true));
}

// Nested modal dialogs: only the innermost carries the mark, since window managers keep a modal
// window above all the other windows of its program, the dialog it opened among them.
constexpr UINT OpenInner = WM_USER + 2;
struct NestedMarks {
    bool innerMarked = false, outerMarkedDuring = true, outerMarkedAfter = false;
} nested;
bool surfaceModal(HWND window) {
    auto& screen = static_cast<display::HeadlessBackend&>(*user::Desktop::instance().backend());
    return screen.surface(user::Desktop::instance().window(window)->surface)->modal;
}
INT_PTR innerProbe(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        PostMessageA(dialog, CheckModal, 0, 0);
        return TRUE;
    }
    if (message == CheckModal) {
        nested.innerMarked = surfaceModal(dialog);
        nested.outerMarkedDuring = surfaceModal(GetWindow(dialog, GW_OWNER));
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}
INT_PTR outerProbe(HWND dialog, UINT message, WPARAM, LPARAM) {
    static user::DialogTemplateBuilder inner(DialogStyle, 0, 0, 0, 60, 30, "Inner");
    if (message == WM_INITDIALOG) {
        PostMessageA(dialog, OpenInner, 0, 0);
        return TRUE;
    }
    if (message == OpenInner) {
        DialogBoxIndirectParamA(nullptr, inner.get(), dialog, innerProbe, 0);
        nested.outerMarkedAfter = surfaceModal(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

TEST_F(FramedWindowTest, OnlyTheInnermostOfNestedModalDialogsIsMarked) {
    user::DialogTemplateBuilder b(DialogStyle, 0, 0, 0, 100, 50, "Outer");
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, b.get(), owner, outerProbe, 0), IDOK);
    EXPECT_TRUE(nested.innerMarked);
    EXPECT_FALSE(nested.outerMarkedDuring);
    EXPECT_TRUE(nested.outerMarkedAfter);
}

} // namespace
