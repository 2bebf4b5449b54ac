// DrawTextA laid out with the UI font: the rectangles DT_CALCRECT measures for a table of
// formats (lines, wrapping at spaces and inside long words, prefixes, tabs, ellipses, Japanese
// text), then drawn into a bitmap to see where the ink goes (alignment, clipping, the
// mnemonic's underline).
#include "platform/user/DrawText.h"
#include "platform/WinApi.h"
#include "platform/user/internal/UiFont.h"
#include "tests/support/TestDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks DrawTextA through a fixture that selects the UI font and a 32-bit bitmap into one memory
// DC, so measured widths and drawn pixels come from the same setup. Expected sizes are built from
// width() and the font's metrics rather than fixed pixel counts. Layout tests read the rectangle
// that measure() returns or the string DrawTextA rewrites; drawing tests look at the bitmap
// through inkBox(). The canvas keeps what was drawn, so a test that draws more than once calls
// clear() in between.
constexpr int CanvasWidth = 400;
constexpr int CanvasHeight = 120;
constexpr COLORREF Paper = RGB(255, 255, 255);
constexpr COLORREF Ink = RGB(0, 0, 0);

// Walks from lead byte to lead byte, checking structure alone: the lead's top bits give the number
// of bytes that follow, and those must look like 10xxxxxx. The first byte of "日" is 0xE6, and 0xE6
// >> 4 is 14, so two more are expected. A stray continuation byte or an impossible lead gives -1
// and fails.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        // Catches a character cut short by the string's end, before the loop below reads past it.
        // With 4 bytes and a three-byte lead at 2, 2 + 2 >= 4 fails. The extra 1 for ASCII keeps
        // the comparison from ever rejecting a single byte.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

class DrawTextTest : public ::testing::Test {
protected:
    DrawTextTest() {
        font = user::createUiFont(user::uiFontEm(user::BaseDpi));
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        // The negative height asks for a top-down bitmap, so row 0 is the top one, as inked()
        // assumes. At 32 bits a row has no padding and the stride is exactly CanvasWidth pixels.
        bitmap = testing_support::makeTestDib(CanvasWidth, -CanvasHeight, 32, &bits);
        pixels = static_cast<std::uint32_t*>(bits);
        oldBitmap = SelectObject(dc, bitmap);
        oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Ink);
        // Reads the metrics of the font selected in the DC, so it has to follow the SelectObject
        // above.
        GetTextMetricsA(dc, &tm);
        clear();
    }
    ~DrawTextTest() override {
        // The old objects go back in first, because GDI objects must not be deleted while a DC
        // still has them selected.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteObject(font);
    }

    void clear() {
        const RECT all{0, 0, CanvasWidth, CanvasHeight};
        HBRUSH white = CreateSolidBrush(Paper);
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    // The plain extent of the bytes: '&' counts as a character here and no prefix is processed, so
    // expected values are given as the text that should be visible.
    int width(const std::string& s) {
        SIZE size{};
        GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
        return size.cx;
    }
    RECT measure(const std::string& text, UINT format, int maxWidth = CanvasWidth) {
        // Starts with no height, so the height that comes back is DrawTextA's own; DT_CALCRECT
        // draws nothing.
        RECT r{10, 10, 10 + maxWidth, 10};
        DrawTextA(dc, text.c_str(), -1, &r, format | DT_CALCRECT);
        return r;
    }
    // The mask drops the unused top byte. Anything short of pure white counts, including the grey
    // edges of smoothed glyphs.
    bool inked(int x, int y) const { return (pixels[y * CanvasWidth + x] & 0xFFFFFF) != 0xFFFFFF; }
    // The box holding every pixel that is not paper, within `area`.
    RECT inkBox(const RECT& area = {0, 0, CanvasWidth, CanvasHeight}) const {
        // Starts inside out, so an area without ink returns right and bottom as -1, which the
        // mnemonic test relies on. Right and bottom are exclusive, hence the + 1 below.
        RECT box{CanvasWidth, CanvasHeight, -1, -1};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (inked(x, y)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    HFONT font = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr, oldFont = nullptr;
    std::uint32_t* pixels = nullptr;
    TEXTMETRICA tm{};
};

TEST_F(DrawTextTest, MeasuresLinesWrappingPrefixesAndTabs) {
    const int line = tm.tmHeight;
    struct Case {
        const char* name;
        std::string text;
        UINT format;
        int maxWidth;      // the rectangle's width
        int lines;         // 0: more than one
        int expectedWidth; // -1: only at most maxWidth
    };
    const int twoWords = width("alpha beta");
    // The widest line sets the width, so the explicit breaks expect width("three"). The Japanese
    // text has ten characters, and at three a line that makes four lines. A tab moves to a stop
    // eight average widths in, where "b" then begins.
    const std::vector<Case> cases{
        {"one line", "Hello", DT_SINGLELINE, CanvasWidth, 1, width("Hello")},
        {"explicit breaks", "one\ntwo\r\nthree\rfour", 0, CanvasWidth, 4, width("three")},
        {"breaks ignored on a single line", "one\ntwo", DT_SINGLELINE, CanvasWidth, 1, -1},
        {"wraps at spaces", "alpha beta gamma", DT_WORDBREAK, twoWords, 2, twoWords},
        {"trailing space hangs", "alpha beta gamma", DT_WORDBREAK, twoWords + 1, 2, twoWords},
        {"long word broken", "abcdefghijklmnop", DT_WORDBREAK, width("abcd"), 0, -1},
        {"no wrap without WORDBREAK", "alpha beta gamma", 0, twoWords, 1,
         width("alpha beta gamma")},
        {"prefix removed", "&File", DT_SINGLELINE, CanvasWidth, 1, width("File")},
        {"double ampersand", "A&&B", DT_SINGLELINE, CanvasWidth, 1, width("A&B")},
        {"NOPREFIX keeps it", "&File", DT_SINGLELINE | DT_NOPREFIX, CanvasWidth, 1, width("&File")},
        {"tab expanded", "a\tb", DT_SINGLELINE | DT_EXPANDTABS, CanvasWidth, 1,
         8 * tm.tmAveCharWidth + width("b")},
        {"end ellipsis fits", "The quick brown fox jumps", DT_SINGLELINE | DT_END_ELLIPSIS,
         width("The quick"), 1, -1},
        {"Japanese wraps between characters", "日本語のテキストです", DT_WORDBREAK, width("日本語"),
         4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = measure(c.text, c.format, c.maxWidth);
        if (c.lines == 0) {
            EXPECT_GT(r.bottom - r.top, line);
        } else {
            EXPECT_EQ(r.bottom - r.top, c.lines * line);
        }
        // Holds for the rows with an open line count too: the height is a whole number of lines.
        EXPECT_EQ((r.bottom - r.top) % line, 0);
        if (c.expectedWidth >= 0) {
            // The row with ignored breaks has neither flag, so its width is left unchecked.
            EXPECT_EQ(r.right - r.left, c.expectedWidth);
        } else if (c.format & (DT_WORDBREAK | DT_END_ELLIPSIS)) {
            EXPECT_LE(r.right - r.left, c.maxWidth);
        }
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 10);
    }
}

TEST_F(DrawTextTest, EllipsesShortenWholeCharactersAndKeepAPathsEnd) {
    struct Case {
        const char* name;
        std::string text;
        UINT format;
        std::string fitting; // the rectangle is as wide as this
        std::string begins, ends;
    };
    // A path keeps its last component while that fits; when it does not, the end of the text is
    // cut instead. The last row has room to spare and must come back unchanged, so it begins and
    // ends with "short".
    const std::vector<Case> cases{
        {"end", "The quick brown fox", DT_END_ELLIPSIS, "The quick...", "The quick", "..."},
        {"path", "/home/someone/documents/file.txt", DT_PATH_ELLIPSIS, "/home/so.../file.txt",
         "/home/so", ".../file.txt"},
        {"path whose end is too long", "/a/averyveryverylongfilename.txt", DT_PATH_ELLIPSIS,
         "/a/averyvery...", "/a/averyvery", "..."},
        {"Japanese", "日本語のテキストです", DT_END_ELLIPSIS, "日本語の...", "日本語の", "..."},
        {"fits as it is", "short", DT_END_ELLIPSIS, "short and more", "short", "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DT_MODIFYSTRING writes the shortened text back and may make it longer than the original,
        // so there is spare room. The zero fill also supplies the terminator that memcpy leaves
        // out.
        std::vector<char> buffer(c.text.size() + 8, '\0');
        std::memcpy(buffer.data(), c.text.data(), c.text.size());
        RECT r{0, 0, width(c.fitting), 50};
        DrawTextA(dc, buffer.data(), -1, &r, c.format | DT_SINGLELINE | DT_MODIFYSTRING);
        const std::string shown(buffer.data());
        EXPECT_TRUE(validUtf8(shown)) << shown;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(shown.rfind(c.begins, 0), 0u) << shown;
        // Stops here if the text is too short, since the unsigned subtraction below would wrap and
        // substr would throw.
        ASSERT_GE(shown.size(), c.ends.size());
        EXPECT_EQ(shown.substr(shown.size() - c.ends.size()), c.ends) << shown;
        EXPECT_LE(width(shown), width(c.fitting));
    }
}

TEST_F(DrawTextTest, AlignsInTheRectangleAndClipsToItUnlessNoClip) {
    const RECT area{50, 20, 350, 100};
    const int w = width("Wide");
    struct Case {
        const char* name;
        UINT format;
        int left, top; // where the text's cell should start
    };
    const int middle = (area.top + area.bottom - tm.tmHeight) / 2;
    // Worked for a text 40 wide: centred it starts at (50 + 350 - 40) / 2 = 180, leaving 130 on
    // both sides.
    const std::vector<Case> cases{
        {"left top", DT_SINGLELINE, area.left, area.top},
        {"centre", DT_SINGLELINE | DT_CENTER, (area.left + area.right - w) / 2, area.top},
        {"right", DT_SINGLELINE | DT_RIGHT, area.right - w, area.top},
        {"vertical centre", DT_SINGLELINE | DT_VCENTER, area.left, middle},
        {"bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, area.right - w, area.bottom - tm.tmHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        RECT r = area;
        DrawTextA(dc, "Wide", -1, &r, c.format);
        const RECT ink = inkBox();
        // Glyphs sit inside their cell: the ink lies within a cell placed as asked.
        EXPECT_GE(ink.left, c.left);
        EXPECT_LE(ink.right, c.left + w + 1);
        EXPECT_GE(ink.top, c.top);
        EXPECT_LE(ink.bottom, c.top + tm.tmHeight);
        EXPECT_LT(ink.left, c.left + w / 4); // 'W' starts at the cell's left
    }
    // A rectangle shorter than the line cuts the glyphs off at its bottom, unless DT_NOCLIP.
    const RECT low{50, 20, 350, 20 + tm.tmAscent / 2};
    clear();
    RECT r = low;
    DrawTextA(dc, "Wide", -1, &r, DT_SINGLELINE);
    EXPECT_LE(inkBox().bottom, low.bottom);
    clear();
    r = low;
    DrawTextA(dc, "Wide", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(inkBox().bottom, low.bottom);
}

TEST_F(DrawTextTest, UnderlinesTheMnemonicOnlyUnlessHidden) {
    // The underline lies below the baseline, where "File" has no ink of its own.
    const int under = 10 + tm.tmAscent + 1;
    // The full canvas width, so that an underline under the wrong letter is seen as well.
    const RECT band{0, under, CanvasWidth, 10 + tm.tmHeight};
    const int f = width("F"), fi = width("Fi");
    RECT r{10, 10, 300, 60};
    DrawTextA(dc, "&File", -1, &r, DT_SINGLELINE);
    RECT ink = inkBox(band);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + f);
    // Rules out a mere speck: the line must reach past the middle of the "F".
    EXPECT_GT(ink.right, 10 + f / 2);

    clear();
    r = {10, 10, 300, 60};
    DrawTextA(dc, "F&ile", -1, &r, DT_SINGLELINE);
    ink = inkBox(band);
    // The line belongs under the "i", between the widths of "F" and "Fi", with one pixel of slack
    // at either end. Widths of 6 and 9 would allow 15 to 20.
    EXPECT_GE(ink.left, 10 + f - 1);
    EXPECT_LE(ink.right, 10 + fi + 1);

    clear();
    r = {10, 10, 300, 60};
    DrawTextA(dc, "&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(inkBox(band).right, -1);
    clear();
    r = {10, 10, 300, 60};
    DrawTextA(dc, "A&&B", -1, &r, DT_SINGLELINE);
    // A doubled ampersand is a literal one and marks no mnemonic, so the band stays empty.
    EXPECT_EQ(inkBox(band).right, -1);
}

TEST_F(DrawTextTest, ReturnsTheHeightDrawnAndTakesTheTextsLength) {
    RECT r{0, 0, 300, 100};
    EXPECT_EQ(DrawTextA(dc, "one\ntwo", -1, &r, 0), 2 * tm.tmHeight);
    r = {0, 0, 300, 100};
    // A length of 3 ends the text before the line break, so one line is measured. The rectangle
    // starts at 0, which makes its right edge the width itself.
    EXPECT_EQ(DrawTextA(dc, "one\ntwo", 3, &r, DT_CALCRECT), tm.tmHeight);
    EXPECT_EQ(r.right, width("one"));
    // Null text gives 0 even with a nonzero length.
    EXPECT_EQ(DrawTextA(dc, nullptr, 4, &r, 0), 0);
}

} // namespace
