// CString and the geometry types: the operations the programs build their texts and rectangles
// with, including the clamping of out-of-range positions.
#include "platform/afx/CString.h"
#include "platform/afx/CRect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CStringTest, BuildsComparesAndConverts) {
    CString s("12");
    s += ':';
    s += "34";
    EXPECT_EQ(s, "12:34");
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(static_cast<LPCSTR>(s), "12:34");
    EXPECT_EQ("date " + s + '!', "date 12:34!");
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("a") != "A");
    EXPECT_EQ(CString("a").CompareNoCase("A"), 0);
    CString none(static_cast<LPCSTR>(nullptr));
    EXPECT_TRUE(none.IsEmpty());
    s.Empty();
    EXPECT_EQ(s, "");
    // Three characters of three UTF-8 bytes each.
    const CString utf8("水曜日");
    EXPECT_EQ(utf8.GetLength(), 9) << "lengths count bytes";
}

TEST(CStringTest, FormatsLikePrintfWhateverTheLength) {
    CString s;
    s.Format("%02d:%02d", 7, 5);
    EXPECT_EQ(s, "07:05");
    // Longer than a small fixed buffer would hold: 1000 characters and the two brackets make 1002.
    const std::string longText(1000, 'x');
    s.Format("[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 1002);
}

TEST(CStringTest, PiecesClampToTheString) {
    const CString s("abcdef");
    struct Case {
        CString got;
        const char* expected;
    };
    // Negative counts and positions act as 0, and counts past the end stop there: Mid(5, 9) has
    // one character left and gives "f", while Mid(-3, 2) starts at 0 and still takes two, "ab".
    const Case cases[] = {
        {s.Left(2), "ab"},    {s.Left(-1), ""},        {s.Left(99), "abcdef"}, {s.Mid(2), "cdef"},
        {s.Mid(2, 3), "cde"}, {s.Mid(5, 9), "f"},      {s.Mid(9), ""},         {s.Mid(-3, 2), "ab"},
        {s.Right(2), "ef"},   {s.Right(99), "abcdef"}, {s.Right(-1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(s.Find('c'), 2);
    EXPECT_EQ(s.Find("de"), 3);
    EXPECT_EQ(s.Find('z'), -1);
    // The search starts at index 1, past the only 'a'.
    EXPECT_EQ(s.Find('a', 1), -1);
    EXPECT_EQ(s.Find('a', 99), -1);
}

TEST(CStringTest, BuffersTakeCStyleWrites) {
    CString s("old");
    char* buffer = s.GetBuffer(10);
    std::strcpy(buffer, "new text");
    // Without a length, ReleaseBuffer takes the new length from the terminator that strcpy wrote,
    // so the text must end within the buffer.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "new text");
    // Asking for 0 characters keeps the present text, so only its first letter changes;
    // ReleaseBuffer(3) then cuts "New text" to "New".
    s.GetBuffer(0)[0] = 'N';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "New");
}

TEST(GeometryTest, RectanglesPointsAndSizes) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20))) << "right edge is outside";
    EXPECT_FALSE(r.PtInRect(CPoint(10, 70))) << "bottom edge is outside";
    r.OffsetRect(-10, 5);
    EXPECT_EQ(r, CRect(0, 25, 100, 75));
    CRect overlap;
    // The two meet only at x = 5, which lies outside the first rectangle, so the overlap is empty
    // and the target becomes all zeros.
    EXPECT_FALSE(overlap.IntersectRect(CRect(0, 0, 5, 5), CRect(5, 0, 9, 5)));
    EXPECT_TRUE(overlap.IsRectNull());
    EXPECT_TRUE(overlap.IntersectRect(CRect(0, 0, 5, 5), CRect(3, 2, 9, 9)));
    EXPECT_EQ(overlap, CRect(3, 2, 5, 5));
    // The low word holds -3 as 0xFFFD; read without its sign it would give x = 65533.
    const CPoint p(CPoint(MAKELPARAM(-3, 40)));
    EXPECT_EQ(p, CPoint(-3, 40)) << "a message's packed coordinates are signed";
    EXPECT_EQ(CPoint(5, 5) - CPoint(2, 3), CPoint(3, 2));
    EXPECT_EQ(CSize(4, 5) + CSize(1, 1), CSize(5, 6));
}

} // namespace
