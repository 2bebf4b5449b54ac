// The application's profile functions over a hive in a temporary XDG_CONFIG_HOME: where the
// values go, keys created by reads, the four-byte limit of integers, the rule for shorter data,
// strings of any stored type, and what happens without a registry key.
#include "platform/afx/CWinApp.h"
#include "platform/kernel/internal/Program.h"
#include "platform/kernel/internal/Registry.h"
#include "tests/support/TemporaryHive.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests call a CWinApp's profile functions and check either the value read back or the
// registry text that m_hive exposes through hive() and hiveHas(). SetUp sets the program path
// first, because SetRegistryKey's application key is named after it, and a test that expects
// stored values calls SetRegistryKey before it reads or writes. The table tests use store() to go
// round the typed writers, so that an entry can hold a type and length that WriteProfileInt and
// WriteProfileString would not produce.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { kernel::setProgramPath("/usr/local/bin/Hlvry.exe"); }
    std::string hive() const { return m_hive.text(); }
    bool hiveHas(const std::string& text) const { return m_hive.has(text); }
    // Store raw bytes of any type under the application's section, as another program could.
    static void store(CWinApp& app, const char* section, const char* entry, DWORD type,
                      std::vector<BYTE> data) {
        HKEY key = app.GetSectionKey(section);
        // A fatal assertion leaves only this helper, not the test that called it, so the caller's
        // own check still runs after a failure here.
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(RegSetValueExA(key, entry, 0, type, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        // The key from GetSectionKey is open and belongs to the caller, so it is closed here
        // before the profile functions read the entry.
        RegCloseKey(key);
    }

    testing_support::TemporaryHive m_hive;
};

// Ends at the closing bracket so that a test can append a newline and an entry, and so match a
// value that stands directly under its section header.
constexpr char Section[] = "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]";

TEST_F(ProfileTest, ReadsGiveDefaultsAndCreateTheKeysOnTheWay) {
    CWinApp app;
    app.SetRegistryKey("Korvessa Lab");
    EXPECT_STREQ(app.m_pszProfileName, "Hlvry");
    EXPECT_EQ(app.GetProfileInt("Pos", "x", 100), 100);
    EXPECT_EQ(app.GetProfileString("Date", "Format", "%#x %A"), "%#x %A");
    EXPECT_EQ(app.GetProfileString("Date", "Missing"), "");
    EXPECT_TRUE(hiveHas(std::string(Section) + "\n"));
    EXPECT_TRUE(hiveHas("[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Date]"));
}

TEST_F(ProfileTest, WrittenValuesAreStoredTypedAndReadBack) {
    CWinApp app;
    app.SetRegistryKey("Korvessa Lab");
    EXPECT_TRUE(app.WriteProfileInt("Pos", "x", -2000));
    EXPECT_TRUE(app.WriteProfileInt("Font", "color", 0xFF0000));
    EXPECT_TRUE(app.WriteProfileString("Font", "facename", "Times New Roman"));
    // Integers are stored as 32-bit two's complement: 2000 is 0x7D0, and 0x100000000 - 0x7D0 gives
    // fffff830.
    EXPECT_TRUE(hiveHas(std::string(Section) + "\n\"x\"=dword:fffff830\n"));
    EXPECT_TRUE(hiveHas("\"color\"=dword:00ff0000"));
    EXPECT_TRUE(hiveHas("\"facename\"=\"Times New Roman\""));
    EXPECT_EQ(app.GetProfileInt("Pos", "x", 100), -2000);
    EXPECT_EQ(app.GetProfileInt("Font", "color", 0), 0xFF0000);
    EXPECT_EQ(app.GetProfileString("Font", "facename", "x"), "Times New Roman");

    EXPECT_TRUE(app.WriteProfileString("Font", "facename", nullptr)); // deletes the entry
    // The default differs from the deleted text, so getting it back shows that the entry is
    // missing and not merely unchanged.
    EXPECT_EQ(app.GetProfileString("Font", "facename", "gone"), "gone");
}

TEST_F(ProfileTest, IntegersAreAtMostFourBytesOfAnyTypeShorterOnesZeroExtended) {
    CWinApp app;
    app.SetRegistryKey("Korvessa Lab");
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
        int expected;
    };
    // Bytes are read little-endian: 30 F8 FF FF is 0xFFFFF830, which is -2000, and '1' '2' '3' 0
    // is 0x00333231. Five bytes or more give the default -7, while an entry with no bytes exists
    // and so reads as 0, not as the default.
    const Case cases[] = {
        {"four-byte dword", REG_DWORD, {0x30, 0xF8, 0xFF, 0xFF}, -2000},
        {"four bytes of binary", REG_BINARY, {1, 0, 0, 0}, 1},
        {"text of three characters and its zero", REG_SZ, {'1', '2', '3', 0}, 0x00333231},
        {"text of four characters", REG_SZ, {'1', '2', '3', '4', 0}, -7},
        {"eight bytes", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8}, -7},
        {"five-byte dword", REG_DWORD, {1, 0, 0, 0, 0}, -7},
        {"two bytes", REG_BINARY, {0x34, 0x12}, 0x1234},
        {"one byte, not sign-extended", REG_DWORD, {0xFF}, 255},
        {"no bytes", REG_BINARY, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(app, "Sec", "interval", c.type, c.data);
        EXPECT_EQ(app.GetProfileInt("Sec", "interval", -7), c.expected);
    }
}

TEST_F(ProfileTest, StringsAreTheStoredBytesWhateverTheirType) {
    CWinApp app;
    app.SetRegistryKey("Korvessa Lab");
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
        const char* expected;
    };
    const Case cases[] = {
        {"text", REG_SZ, {'A', 'r', 'i', 'a', 'l', 0}, "Arial"},
        {"text without its zero", REG_SZ, {'a', 'b', 'c'}, "abc"},
        {"a dword's bytes", REG_DWORD, {'A', 'B', 0, 0}, "AB"},
        {"binary without a zero", REG_BINARY, {'w', 'x', 'y', 'z'}, "wxyz"},
        {"binary up to its first zero", REG_BINARY, {'x', 0, 'y', 0}, "x"},
        {"empty binary", REG_BINARY, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(app, "PictImage", "Path", c.type, c.data);
        // A default unlike any expected text tells an entry that exists but is empty from one that
        // was not found.
        EXPECT_EQ(app.GetProfileString("PictImage", "Path", "default"), c.expected);
    }
}

TEST_F(ProfileTest, TheApplicationKeyFollowsTheProgramFileName) {
    CWinApp app;
    app.SetRegistryKey("Korvessa Lab");
    app.WriteProfileInt("Pos", "x", 300);

    // The path changes while app is alive. The last check shows that app keeps the key it took
    // from the old name.
    kernel::setProgramPath("/tmp/Other");
    CWinApp renamed;
    renamed.SetStartup(nullptr, nullptr, nullptr, SW_SHOW);
    renamed.SetRegistryKey("Korvessa Lab");
    EXPECT_STREQ(renamed.m_pszProfileName, "Other");
    // The 300 written above lies under the first program's key, so this read finds nothing and
    // creates the Pos key under the new name.
    EXPECT_EQ(renamed.GetProfileInt("Pos", "x", 100), 100);
    EXPECT_TRUE(hiveHas("[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Other\\Pos]"));
    EXPECT_EQ(app.GetProfileInt("Pos", "x", 100), 300);
}

TEST_F(ProfileTest, WithoutARegistryKeyThereIsNoStore) {
    CWinApp app;
    EXPECT_EQ(app.GetProfileInt("Pos", "x", 100), 100);
    EXPECT_EQ(app.GetProfileString("Font", "facename", "Times New Roman"), "Times New Roman");
    EXPECT_FALSE(app.WriteProfileInt("Pos", "x", 1));
    EXPECT_FALSE(app.WriteProfileString("Font", "facename", "Arial"));
    EXPECT_EQ(hive(), "");
}

} // namespace
