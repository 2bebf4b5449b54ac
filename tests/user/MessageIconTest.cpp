// The message box's icons in their window class at 32 and 64 pixels, written out to be looked
// at: each kind shows its own colour, its glyph in the middle and the background in the corners.
#include "platform/user/dialog/internal/MessageIcon.h"
#include "platform/WinApi.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using testing_support::HeadlessSession;

namespace {

std::uint32_t rgbOf(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

TEST(MessageIconTest, EachKindShowsItsColourAndGlyph) {
    HeadlessSession session;
    ASSERT_TRUE(user::ensureMessageIconClass());
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "IconHost";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(0, "IconHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 120, nullptr,
                                nullptr, nullptr, nullptr);
    struct Expect {
        user::MessageIconKind kind;
        std::uint32_t shape, glyph; // below the glyph, and mid-glyph
    };
    const Expect kinds[] = {
        {user::MessageIconKind::Stop, 0xCE342D, 0xFFFFFF},
        {user::MessageIconKind::Question, 0x1C6CC4, 0xFFFFFF},
        {user::MessageIconKind::Exclamation, 0xF4B400, 0x242424},
        {user::MessageIconKind::Information, 0x1C6CC4, 0xFFFFFF},
    };
    for (int size : {32, 64})
        for (int i = 0; i < 4; ++i)
            CreateWindowExA(0, user::MessageIconClass, "",
                            WS_CHILD | WS_VISIBLE | static_cast<DWORD>(kinds[i].kind), 10 + 76 * i,
                            size == 32 ? 10 : 50, size, size, host, nullptr, nullptr, nullptr);
    session.pump();
    session.screen().writePng(HLVRY_BINARY_DIR "/message-icons.png");
    const std::uint32_t face = rgbOf(GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int x = 10 + 76 * i, y = 50;               // the 64-pixel row
        EXPECT_EQ(session.screen().pixelAt(x, y), face); // corner
        EXPECT_EQ(session.screen().pixelAt(x + 32, y + 56), kinds[i].shape);
        // The glyph's stroke runs down the middle (the cross's centre, the stems).
        const int glyphY = kinds[i].kind == user::MessageIconKind::Question ? y + 37 : y + 34;
        EXPECT_EQ(session.screen().pixelAt(x + 32, glyphY), kinds[i].glyph);
    }
    DestroyWindow(host);
}

} // namespace
