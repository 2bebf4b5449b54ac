// The edit control on a real X server with a window manager: text typed by xdotool, ASCII and
// Japanese through the input method's path, comes into the edit as UTF-8; selecting it offers it
// as PRIMARY and Ctrl+C puts it on CLIPBOARD, both read back by xclip; a middle click pastes
// another program's PRIMARY where it was clicked; bytes on CLIPBOARD that are not UTF-8 are
// pasted with U+FFFD in place of each malformed sequence; a clipboard owner that sends INCR
// pieces without end pastes nothing and leaves the edit working; a compose sequence typed right
// after the window takes the keyboard makes its one character; shifted symbols come as their
// key's own code with the typed character, and composed characters one after another are each a
// new press; AltGr's characters are typed into the edit while Alt with a letter clicks the button
// it names.
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"
#include "tests/support/x11/Processes.h"
#include "tests/support/x11/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_x11::ChildProgram;
using testing_x11::eventually;
using testing_x11::run;
using testing_x11::VirtualDisplay;

const std::string host = std::string(HLVRY_BINARY_DIR) + "/bin/EditX11Host";
const std::string selectionSource = std::string(HLVRY_BINARY_DIR) + "/bin/HlvryTestSelectionSource";

std::string selection(const char* which) {
    return run(std::string("timeout 5 xclip -o -selection ") + which + " 2>/dev/null");
}

// The host's window id, as xdotool takes it; empty if it never appeared.
std::string hostWindow() {
    std::string id = run("xdotool search --sync --name '^EditX11Host$' | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.pop_back();
    return id;
}

// Waits for the host to be ready and gives its window the keyboard; `id` is that window.
void activateHost(ChildProgram& program, std::string& id) {
    ASSERT_TRUE(program.waitForLine("ready"));
    id = hostWindow();
    ASSERT_FALSE(id.empty());
    run("xdotool windowactivate --sync " + id);
}

TEST(EditX11, TypedTextComesInAndGoesOutThroughPrimaryAndTheClipboard) {
    VirtualDisplay server(true);
    ChildProgram program({host});
    std::string id;
    ASSERT_NO_FATAL_FAILURE(activateHost(program, id));

    run("xdotool type --delay 30 'abc'");
    ASSERT_TRUE(program.waitForLine("text abc"));
    // xdotool types a character the keyboard map lacks by mapping it to a spare key for a
    // moment; a program that looks the key up after the map is back gets the old symbol. The
    // two kanji get keys of their own first, so that the typing finds them there.
    run("xmodmap -e 'keycode 250 = U6642' -e 'keycode 251 = U8A08'");
    ASSERT_TRUE(eventually([] { return run("xmodmap -pke | grep -c 'U6642\\|U8A08'") == "2\n"; }));
    run("xdotool type --delay 60 '時計'");
    ASSERT_TRUE(program.waitForLine("text abc時計"));

    run("xdotool key ctrl+a");
    EXPECT_TRUE(eventually([] { return selection("primary") == "abc時計"; }));
    EXPECT_EQ(selection("primary -t STRING"), "abc??");
    const std::string targets = selection("primary -t TARGETS");
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
    EXPECT_EQ(targets.find("SAVE_TARGETS"), std::string::npos) << "no manager keeps PRIMARY";
    run("xdotool key ctrl+c");
    EXPECT_TRUE(eventually([] { return selection("clipboard") == "abc時計"; }));

    // Another program selects "π!"; the middle click past the end of the text pastes it there.
    run("printf 'π!' | xclip -i -selection primary >/dev/null 2>&1");
    run("xdotool mousemove --window " + id + " 280 24 click 2");
    EXPECT_TRUE(program.waitForLine("text abc時計π!"));
    // Selecting again takes PRIMARY back from xclip, which then ends.
    run("xdotool key ctrl+a");
    EXPECT_TRUE(eventually([] { return selection("primary") == "abc時計π!"; }));
}

TEST(EditX11, ClipboardBytesThatAreNotUtf8ArePastedAsReplacementCharacters) {
    VirtualDisplay server(true);
    ChildProgram program({host});
    std::string id;
    ASSERT_NO_FATAL_FAILURE(activateHost(program, id));
    // xclip offers the bytes as UTF8_STRING unchanged: a stray pair, text, a cut-off sequence.
    run("printf '\\377\\376ab\\346\\227' | xclip -i -selection clipboard >/dev/null 2>&1");
    run("xdotool key ctrl+v");
    EXPECT_TRUE(program.waitForLine("text \uFFFD\uFFFDab\uFFFD"));
}

TEST(EditX11, AClipboardOwnerThatNeverEndsItsIncrPiecesPastesNothing) {
    VirtualDisplay server(true);
    ChildProgram program({host});
    std::string id;
    ASSERT_NO_FATAL_FAILURE(activateHost(program, id));
    ChildProgram owner({selectionSource, "clipboard", "flood"});
    ASSERT_TRUE(owner.waitForLine("ready"));
    run("xdotool key ctrl+v");
    // The keys typed while the paste is read come in once it has given up, after nothing.
    run("xdotool type --delay 30 'ok'");
    ASSERT_TRUE(program.waitForLine("text ok", 10000)) << "the edit hangs in the paste";
    for (const std::string& line : program.lines())
        if (line.rfind("text ", 0) == 0) {
            EXPECT_EQ(line, "text o") << "something was pasted";
            break;
        }
    // And the next paste works.
    run("printf 'after' | xclip -i -selection clipboard >/dev/null 2>&1");
    run("xdotool key ctrl+v");
    EXPECT_TRUE(program.waitForLine("text okafter"));
}

TEST(EditX11, AComposeSequenceTypedAtOnceMakesItsCharacter) {
    // The input method opens when the window first takes the keyboard: the keys that follow at
    // once must already go through it. C.UTF-8 has the usual compose table.
    VirtualDisplay server(true);
    run("xmodmap -e 'keycode 249 = Multi_key'");
    ASSERT_TRUE(eventually([] { return run("xmodmap -pke | grep -c Multi_key") == "1\n"; }));
    ChildProgram program({host}, {"LC_ALL=C.UTF-8"});
    ASSERT_TRUE(program.waitForLine("ready"));
    const std::string id = hostWindow();
    ASSERT_FALSE(id.empty());
    run("xdotool windowactivate --sync " + id + " key Multi_key apostrophe e key a");
    EXPECT_TRUE(program.waitForLine("text \u00E9a"));
}

// The WM_KEYDOWNs the host saw, in order ("key 31 new", ...).
std::vector<std::string> keyDowns(const ChildProgram& program) {
    std::vector<std::string> keys;
    for (const std::string& line : program.lines())
        if (line.rfind("key ", 0) == 0)
            keys.push_back(line);
    return keys;
}

TEST(EditX11, KeysComeWithTheirOwnCodesAndComposedCharactersAreNewPresses) {
    VirtualDisplay server(true);
    run("xmodmap -e 'keycode 249 = Multi_key'");
    ASSERT_TRUE(eventually([] { return run("xmodmap -pke | grep -c Multi_key") == "1\n"; }));
    ChildProgram program({host}, {"LC_ALL=C.UTF-8"});
    ASSERT_TRUE(program.waitForLine("ready"));
    const std::string id = hostWindow();
    ASSERT_FALSE(id.empty());
    // Shift+1, Shift+[ and 1 again, then two composed characters: the composed presses are text
    // of no key (VK_PACKET), which the second one must not find held from the first.
    run("xdotool windowactivate --sync " + id +
        " key --delay 30 shift+1 shift+bracketleft 1 Multi_key apostrophe e Multi_key apostrophe "
        "a");
    ASSERT_TRUE(program.waitForLine("text !{1\u00E9\u00E1"));
    const std::vector<std::string> expected = {"key 10 new", "key 31 new", "key 10 new",
                                               "key DB new", "key 31 new", "key E7 new",
                                               "key E7 new"};
    EXPECT_EQ(keyDowns(program), expected);
}

// AltGr is Control with Alt: its characters come as WM_CHAR and are typed, while Alt with a
// letter is still a system key and picks the mnemonic, on layouts whose right Alt is the third
// level's shift.
TEST(EditX11, AltGrTypesItsCharactersAndAltWithALetterPicksAMnemonic) {
    struct Case {
        const char* layout;
        const char* keys;
        const char* typed;
    };
    const Case cases[] = {
        {"-layout us -variant intl", "ISO_Level3_Shift+q", "\u00E4"},
        {"-layout de", "ISO_Level3_Shift+e ISO_Level3_Shift+q", "\u20AC@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        VirtualDisplay server(true);
        run(std::string("setxkbmap ") + c.layout);
        ChildProgram program({host}, {"LC_ALL=C.UTF-8"});
        std::string id;
        ASSERT_NO_FATAL_FAILURE(activateHost(program, id));
        run(std::string("xdotool key --delay 30 ") + c.keys + " alt+g a");
        EXPECT_TRUE(program.waitForLine("clicked"));
        EXPECT_TRUE(program.waitForLine(std::string("text ") + c.typed + "a"));
        for (const std::string& line : program.lines())
            EXPECT_NE(line, std::string("text ") + c.typed + "g") << "Alt+G typed its letter";
    }
}

} // namespace
