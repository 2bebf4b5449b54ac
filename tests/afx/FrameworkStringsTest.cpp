// The framework's own string resources (platform/afx/AfxStrings.rc): the validation messages
// of dialog data exchange, in Japanese, found by any program that links the framework.
#include "platform/afx/AfxRes.h"
#include "platform/kernel/Program.h"
#include "platform/kernel/Resources.h"
#include "platform/user/StringResource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FrameworkStrings, ValidationMessagesAreJapanese) {
    struct Case {
        UINT id;
        const char* text;
    };
    // The placeholders %1 and %2 are expected back as they stand, since LoadStringA copies the
    // text and fills nothing in.
    const Case cases[] = {
        {AFX_IDP_PARSE_UINT, "正の整数を入力してください。"},
        {AFX_IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char buffer[256];
        const int n = LoadStringA(GetModuleHandleA(nullptr), c.id, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.text);
        EXPECT_EQ(n, static_cast<int>(std::string(c.text).size())) << "bytes of UTF-8";
        EXPECT_EQ(LoadStringA(nullptr, c.id, buffer, sizeof buffer), n) << "null is the program";
    }
    EXPECT_EQ(AFX_IDP_PARSE_UINT, 0xF117u);
    EXPECT_EQ(AFX_IDP_PARSE_INT_RANGE, 0xF112u);
    // Strings are stored in blocks of 16, and a block's number is the identifier divided by 16,
    // plus 1. 0xF112 and 0xF117 both give 0xF11 + 1, so this one lookup by language covers both
    // messages.
    EXPECT_NE(FindResourceExA(nullptr, RT_STRING, MAKEINTRESOURCE(0xF11 + 1),
                              MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)),
              nullptr);
}

} // namespace
