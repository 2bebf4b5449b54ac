// The resource compiler (tools/rc): a script using much of the language, compiled by the build
// into this test (ResourceFixture.rc) and loaded back through the platform's calls; and broken
// input, each of which must fail with the file and line of the fault.
#include "platform/WinApi.h"
#include "platform/kernel/Resources.h"
#include "platform/user/MenuResource.h"
#include "platform/user/StringResource.h"
#include "platform/user/dialog/internal/DialogTemplate.h"
#include "platform/user/menu/internal/MenuTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The fixture is built into this test's own executable, so a null module name, which stands for
// the program itself, gives the handle every lookup here needs.
HINSTANCE program() {
    return GetModuleHandleA(nullptr);
}

// ---- the fixture, loaded back ----

std::string itemText(HMENU menu, int position) {
    // Starts empty so that a call that writes nothing yields "" and not stack garbage. Lookup goes
    // by position because a popup such as "&Edit" is not reached by a command id.
    char text[64] = "";
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(ResourceCompiler, MenusKeepNestingSeparatorsAndStates) {
    HMENU menu = LoadMenuA(program(), MAKEINTRESOURCE(300));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(itemText(menu, 0), "&Edit");
    EXPECT_EQ(GetMenuItemID(menu, 1), 103u);
    HMENU edit = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(edit), 4);
    EXPECT_EQ(itemText(edit, 0), "&Copy\tCtrl+C");
    EXPECT_EQ(GetMenuItemID(edit, 0), 100u);
    EXPECT_TRUE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(edit, 101, MF_BYCOMMAND) & MF_GRAYED);
    HMENU more = GetSubMenu(edit, 3);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(GetMenuItemID(more, 0), 102u);
    EXPECT_TRUE(GetMenuState(more, 0, MF_BYPOSITION) & MF_CHECKED);
    // Destroying the top menu takes its submenus with it, so `edit` and `more` are dead from here
    // on. The count at the end of the test relies on that.
    EXPECT_TRUE(DestroyMenu(menu));

    // Named resources are found by name whatever its case; "#301" names the number.
    for (const char* name : {"NamedMenu", "NAMEDMENU", "namedmenu"}) {
        // Each load builds a new menu, which has to be destroyed within its own turn, or the final
        // count would not be zero.
        HMENU named = LoadMenuA(program(), name);
        ASSERT_NE(named, nullptr) << name;
        // The id matches FIXTURE_CMD_ONLY, which is (FIXTURE_MENU + 1): the compiler must expand
        // the inner name too and then add, 300 + 1 = 301.
        EXPECT_EQ(GetMenuItemID(named, 0), 301u) << "a #define of a #define";
        DestroyMenu(named);
    }
    EXPECT_NE(FindResourceA(program(), "#301", RT_DIALOG), nullptr);
    EXPECT_EQ(LoadMenuA(program(), MAKEINTRESOURCE(999)), nullptr);
    // The table is one for the process, so a menu left by an earlier test in the same run would be
    // counted here as well.
    EXPECT_EQ(user::MenuTable::instance().count(), 0u) << "no menu left behind";
}

// A string's block is id / 16 + 1 and its place in the block is id % 16. So 1 lies in block 1, 17
// in block 2, 40 in block 3 (40 / 16 = 2, plus 1) and 0xFFFF in block 4096; 5000 would need block
// 313.
TEST(ResourceCompiler, StringsGoIntoBlocksOfSixteenPerLanguage) {
    struct Case {
        UINT id;
        const char* text; // null: no such string
    };
    // An unwritten place in an existing block (0, 16, 41) and an absent block (5000) must look the
    // same to the caller: empty text and length 0.
    const Case cases[] = {
        {1, "one"},
        {0, nullptr},  // in the same block, not written
        {16, nullptr}, // block 2, not written
        {17, "seventeen \"quoted\" tab\there"},
        {0xFFFF, "last AA \xC3\xBC"},
        {40, "\xE4\xBA\x8C\xE5\x8D\x81\xE5\x9B\x9B\xE6\x99\x82\xE9\x96\x93"}, // only in Japanese
        {41, nullptr},
        {5000, nullptr}, // no such block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The "x" shows whether the call writes on failure: for a missing string the buffer must
        // come back empty, not untouched.
        char buffer[64] = "x";
        const int n = LoadStringA(program(), c.id, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.text ? c.text : "");
        EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
    }
    // Block 3 covers ids 32 to 47 and so holds string 40. FindResourceExA must match the language
    // exactly, with no fallback from neutral to Japanese, although LoadStringA, which is given no
    // language, found the string above.
    EXPECT_NE(FindResourceExA(program(), RT_STRING, MAKEINTRESOURCE(3),
                              MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)),
              nullptr);
    EXPECT_EQ(FindResourceExA(program(), RT_STRING, MAKEINTRESOURCE(3), LANG_NEUTRAL), nullptr);
    // An invented handle. Block 1 does exist in the program, since string 1 was loaded from it, so
    // a null result can only come from the module check.
    const auto otherModule = reinterpret_cast<HMODULE>(std::uintptr_t{0x7000000});
    EXPECT_EQ(FindResourceA(otherModule, MAKEINTRESOURCE(1), RT_STRING), nullptr)
        << "the program's resources belong to the program's module only";
}

TEST(ResourceCompiler, DialogStylesCombineDefaultsGivenBitsAndNot) {
    HRSRC resource = FindResourceA(program(), MAKEINTRESOURCE(301), RT_DIALOG);
    ASSERT_NE(resource, nullptr);
    // Parses the compiled bytes instead of creating the dialog, so the styles are seen as the
    // compiler wrote them, before window creation could alter them. The resource size tells the
    // parser where the data ends.
    const auto t = user::DialogTemplate::parse(LockResource(LoadResource(program(), resource)),
                                               SizeofResource(program(), resource));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->helpId, 77u);
    // Compares the whole style, so a missing default fails as surely as a stray bit. WS_CAPTION
    // already contains the WS_BORDER bit; naming both changes nothing in the value.
    EXPECT_EQ(t->style, WS_POPUP | WS_BORDER | WS_CAPTION) << "CAPTION adds the caption";
    EXPECT_FALSE(t->hasFont);
    EXPECT_EQ(t->title, "Fixture");
    EXPECT_EQ((std::vector<int>{t->x, t->y, t->cx, t->cy}), (std::vector<int>{10, 20, 100, 50}));
    // Must stop the test on a mismatch, because the checks below index items 0 to 4.
    ASSERT_EQ(t->items.size(), 5u);
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    EXPECT_EQ(t->items[0].style, child | WS_BORDER | 0x80) << "NOT takes the tab stop away";
    EXPECT_EQ(t->items[0].title, user::TemplateName{}) << "an edit has no text field of its own";
    EXPECT_EQ(t->items[1].style, child | WS_GROUP | 0x2);
    EXPECT_EQ(t->items[2].style, child | WS_GROUP | WS_TABSTOP | 0x9);
    EXPECT_EQ(t->items[2].exStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(t->items[2].helpId, 9u);
    EXPECT_EQ(t->items[3].style, child | 0x4);
    EXPECT_EQ((std::vector<int>{t->items[3].cx, t->items[3].cy}), (std::vector<int>{30, 10}));
    // A TemplateName is either a number with the flag true, as here, or a text with the flag
    // false, as for the icon's title below.
    EXPECT_EQ(t->items[3].windowClass, (user::TemplateName{user::StaticClassNumber, true, {}}));
    EXPECT_EQ(t->items[4].title, (user::TemplateName{0, false, "NAMEDICON"}));
    EXPECT_EQ((std::vector<int>{t->items[4].cx, t->items[4].cy}), (std::vector<int>{0, 0}));
}

TEST(ResourceCompiler, LoadStringCutsAtWholeCharactersAndLendsAPointerForSizeZero) {
    const std::string full = "\xE4\xBA\x8C\xE5\x8D\x81\xE5\x9B\x9B\xE6\x99\x82\xE9\x96\x93";
    struct Case {
        int size;
        int length; // bytes copied
    };
    // Every character here takes three bytes and the NUL takes one, so the length is the largest
    // multiple of 3 up to size - 1, at most 15. Size 6 leaves 5 bytes, room for one character: 3.
    // Size 15 leaves 14, so 12; size 16 is the first that holds the whole text.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 3}, Case{6, 3}, Case{7, 6}, Case{15, 12},
                         Case{16, 15}, Case{64, 15}}) {
        SCOPED_TRACE(c.size);
        // One byte more than the call is told about: the last '#' is a guard that must survive.
        // The filling also means that the text compares equal only if the call wrote its own NUL.
        std::vector<char> buffer(static_cast<std::size_t>(c.size) + 1, '#');
        EXPECT_EQ(LoadStringA(program(), 40, buffer.data(), c.size), c.length);
        EXPECT_EQ(std::string(buffer.data()), full.substr(0, static_cast<std::size_t>(c.length)));
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.size)], '#') << "nothing past the buffer";
    }
    const char* pointer = nullptr;
    // With size 0 the buffer argument is not text but the address of a pointer, which the call
    // fills in. It returns the full length, 15 bytes without the NUL. The lent text is read as a C
    // string below, so it has to be terminated.
    EXPECT_EQ(LoadStringA(program(), 40, reinterpret_cast<LPSTR>(&pointer), 0), 15);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(std::string(pointer), full);
    const char* again = nullptr;
    LoadStringA(program(), 40, reinterpret_cast<LPSTR>(&again), 0);
    EXPECT_EQ(again, pointer) << "the same lasting copy";
    // A missing string gives 0 in this mode too.
    EXPECT_EQ(LoadStringA(program(), 41, reinterpret_cast<LPSTR>(&again), 0), 0);
}

// ---- broken input ----

struct CompilerRun {
    // The compiler's exit code, or -1 when the command could not be started or did not exit
    // normally.
    int status;
    std::string output;
};

// Runs the real compiler through the shell. popen passes on only standard output, so 2>&1 is
// needed to catch error messages; the quotes keep a path with spaces in one piece.
CompilerRun runCompiler(const std::filesystem::path& script, const std::filesystem::path& output) {
    const std::string command = std::string("'") + HLVRY_RC_PATH + "' --anchor fixture -o '" +
                                output.string() + "' '" + script.string() + "' 2>&1";
    CompilerRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 256> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        run.output.append(chunk.data(), n);
    // Called only after the pipe has been read to its end: pclose waits for the command, which
    // could itself be waiting on a full pipe. The result is a wait status and has to be unpacked
    // to get the exit code.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// An .ico whose directory says one 16 x 16 image lies at byte 1000 of a 22-byte file.
std::string icoPointingOutside() {
    std::string f = {0, 0, 1, 0, 1, 0, 16, 16, 16, 0, 1, 0, 4, 0};
    // The explicit length 4 keeps the zero bytes, at which a plain literal would end. The bytes
    // are little-endian: 0x28 + 0x01 * 256 = 296, and below 0xE8 + 0x03 * 256 = 1000.
    f += std::string("\x28\x01\0\0", 4); // 296 bytes
    f += std::string("\xE8\x03\0\0", 4); // at 1000
    return f;
}

struct BrokenCase {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files; // the script is bad.rc
    const char* place;                                      // file:line expected in the message
    const char* message;                                    // part of the message
};

const BrokenCase BrokenCases[] = {
    {"missing icon file",
     {{"bad.rc", "// the icon\n1 ICON \"nothing.ico\"\n"}},
     "bad.rc:2",
     "cannot open icon file"},
    {"icon file that is no icon",
     {{"bad.rc", "\n\n7 ICON \"broken.ico\"\n"}, {"broken.ico", "not an icon at all"}},
     "bad.rc:3",
     "broken icon file"},
    {"icon image outside its file",
     {{"bad.rc", "7 ICON \"outside.ico\"\n"}, {"outside.ico", icoPointingOutside()}},
     "bad.rc:1",
     "outside the file"},
    {"unknown resource statement",
     {{"bad.rc", "LANGUAGE 9, 1\n\n2 BITMAP \"x.bmp\"\n"}},
     "bad.rc:3",
     "unknown resource statement 'BITMAP'"},
    {"unknown top-level statement", {{"bad.rc", "\n\"stray\"\n"}}, "bad.rc:2", "unknown statement"},
    {"unknown name in an expression",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n"}},
     "bad.rc:2",
     "unknown name 'WS_NOSUCH'"},
    {"expression cut short",
     {{"bad.rc", "1 DIALOGEX 0, 0, 10,\nBEGIN\nEND\n"}},
     "bad.rc:2",
     "expression expected"},
    {"unknown control",
     {{"bad.rc", "1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  SLIDER 1, 2\nEND\n"}},
     "bad.rc:3",
     "unknown control statement 'SLIDER'"},
    {"unterminated string",
     {{"bad.rc", "STRINGTABLE\nBEGIN\n  1 \"open\nEND\n"}},
     "bad.rc:3",
     "unterminated string"},
    {"missing END",
     {{"bad.rc", "1 MENU\nBEGIN\n  MENUITEM \"a\", 1\n"}},
     "bad.rc:3",
     "missing END"},
    {"duplicate string",
     {{"bad.rc", "STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n"}},
     "bad.rc:4",
     "duplicate string 1"},
    {"duplicate resource",
     {{"bad.rc", "5 MENU\n{ MENUITEM \"a\", 1 }\n5 MENU\n{ MENUITEM \"b\", 2 }\n"}},
     "bad.rc:3",
     "duplicate resource 5"},
    {"missing include",
     {{"bad.rc", "\n#include \"nowhere.h\"\n"}},
     "bad.rc:2",
     "cannot find included file"},
    {"fault inside an included header",
     {{"bad.rc", "#include \"ids.h\"\n"}, {"ids.h", "#pragma once\nint x;\n"}},
     "ids.h:2",
     "symbol header"},
    {"unknown directive", {{"bad.rc", "#ifdef X\n"}}, "bad.rc:1", "unknown directive"},
};

TEST(ResourceCompiler, BrokenInputFailsWithFileAndLine) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("hlvry-rc-test-" + std::to_string(getpid()));
    for (const BrokenCase& c : BrokenCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty directory, so that no icon, header or out.cpp of an
        // earlier case can affect its result.
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        // The stream is a temporary that closes at the end of its statement, so each file is
        // complete on disk before the compiler starts.
        for (const auto& [name, text] : c.files)
            std::ofstream(base / name, std::ios::binary) << text;
        const std::filesystem::path output = base / "out.cpp";
        const CompilerRun run = runCompiler(base / "bad.rc", output);
        // Exactly 1 means a reported fault; a compiler the shell cannot find gives 127 and an
        // abnormal end -1.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find((base / c.place).string() + ": error: "), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(output)) << "no output from a failed run";
    }
    std::filesystem::remove_all(base);
}

} // namespace
