// How dialog data exchange reads an unsigned number from an edit's text: the rule that decides
// between a value and the "enter a positive integer" message. The exchange itself, with its
// messages and the focus going back to the control, is tested through the options dialog
// (tests/app/OptionDialogTest.cpp).
#include "platform/afx/CDataExchange.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(DataExchange, UnsignedTextIsDigitsWithAnOptionalPlusBetweenBlanks) {
    struct Case {
        std::string text;
        bool accepted;
        UINT value;
    };
    const std::string blanks30(30, ' ');
    const Case cases[] = {
        {"5", true, 5},
        {"60", true, 60},
        {"0", true, 0},
        {"007", true, 7},
        {"+5", true, 5},
        {" \t 12 \t", true, 12},
        {"\t+3 ", true, 3},
        {"4294967295", true, UINT_MAX},
        // Digits beyond a UINT still are a number: the largest, which a range check refuses.
        {"4294967296", true, UINT_MAX},
        {"99999999999999999999", true, UINT_MAX},
        {std::string(32, '7'), true, UINT_MAX}, // 31 of them count: still far beyond a UINT
        {"7", true, 7},
        {"+7", true, 7},
        {" 7 ", true, 7},
        {"-1", false, 0},
        {"7a", false, 0},
        {"1 2", false, 0},
        // Only the first 31 characters count: what lies beyond them is never looked at.
        {"7" + blanks30 + "x", true, 7},
        {"7" + std::string(29, ' ') + "x", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"++5", false, 0},
        {"-3", false, 0},
        {"-0", false, 0},
        {"abc", false, 0},
        {"1x", false, 0},
        {"5 5", false, 0},
        {"+ 5", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"\xef\xbc\x95", false, 0}, // a full-width digit five
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        UINT value = 12345;
        EXPECT_EQ(ParseUnsignedText(c.text.c_str(), &value), c.accepted ? TRUE : FALSE);
        EXPECT_EQ(value, c.accepted ? c.value : 12345u) << "a refused text leaves the value";
    }
}

} // namespace
