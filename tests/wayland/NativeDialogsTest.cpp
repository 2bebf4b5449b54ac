// Hlvry's options dialog native beside a headless sway (CTest runs this through
// scripts/with-sway.sh), where the program goes native by itself, driven as a user would: the
// virtual pointer double-clicks the clock, and wtype (sway's virtual keyboard) types. The dialog is
// a floating toplevel with its title and the program's app id; Tab walks its controls; 0 is refused
// by the framework's message box over it; the colour, font and file dialogs open from it and give
// back their choices; Enter saves, Escape and the compositor's close cancel. Typed text reaches an
// edit through xkb: a compose sequence of the locale's table and a kanji of no key of its own.
#include "tests/support/TemporaryHive.h"
#include "tests/support/wayland/Screenshot.h"
#include "tests/support/wayland/SwayWindows.h"
#include "tests/support/wayland/VirtualPointer.h"
#include "tests/support/x11/ChildProgram.h"
#include "tests/support/x11/Eventually.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_wayland::Screenshot;
using testing_wayland::swayWindow;
using testing_wayland::VirtualPointer;
using testing_x11::ChildProgram;
using testing_x11::eventually;

constexpr char kOptions[] = "Version Info. & Clock Option";
constexpr char kPicture[] = HLVRY_SOURCE_DIR "/tests/data/bmpsuite/g/rgb24.bmp";

std::string binary(const char* name) {
    return std::string(HLVRY_BINARY_DIR) + "/bin/" + name;
}

// Keys with Shift or Control held: wtype presses the modifier's key too, as a keyboard does (the
// window system knows Shift is down from its key, as on Windows).
constexpr char kShiftTab[] = " -M shift -P Shift_L -k Tab -p Shift_L -m shift ";
constexpr char kSelectAll[] = " -M ctrl -P Control_L -k a -p Control_L -m ctrl ";

constexpr char kPaste[] = " -M ctrl -P Control_L -k v -p Control_L -m ctrl ";

// wtype with these arguments (its own syntax: text, -k KEY, -M/-m MODIFIER, -s MS).
void type(const std::string& arguments) {
    // Text is UTF-8 whatever the tests' own locale.
    ASSERT_EQ(std::system(("LC_ALL=C.UTF-8 wtype " + arguments).c_str()), 0) << arguments;
}

class DialogsOnSway : public ::testing::Test {
protected:
    DialogsOnSway() {
        // A headless sway has no keyboard: one that stays for the whole test, so that the seat
        // has a keyboard before the clock starts and each wtype only types.
        keyboard.emplace(std::vector<std::string>{"wtype", "-s", "3600000"});
        hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"
                   "\"x\"=dword:000000c8\n\"y\"=dword:00000096\n");
        clock.emplace(std::vector<std::string>{binary("Hlvry")},
                      std::vector<std::string>{"XDG_CONFIG_HOME=" + hive.directory().string(),
                                               "HLVRY_WAYLAND_TRACE=1", "LC_ALL=en_US.UTF-8"},
                      ChildProgram::Errors::Kept);
    }
    ~DialogsOnSway() override { kill(keyboard->pid(), SIGTERM); }

    // Double-clicks the clock (saved at 200, 150) where it draws: the options dialog opens with
    // the keyboard.
    bool openOptions() {
        // The pointer off the clock first: a shot shows it.
        pointer.moveTo(0, pointer.height() - 1);
        std::optional<std::pair<int, int>> drawn;
        eventually([&] {
            const Screenshot shot = Screenshot::take();
            // A pixel of the face itself (full blue, the band's green or none), not of the
            // glyphs' smooth fringe, which blends with the desktop and takes no input.
            for (int y = 160; y < 240 && !drawn; ++y)
                for (int x = 210; x < 400 && !drawn; ++x)
                    if ((shot.pixel(x, y) & 0xff00ff) == 0xff &&
                        (shot.pixel(x + 1, y) & 0xff00ff) == 0xff)
                        drawn = std::pair{x + 1, y};
            return drawn.has_value();
        });
        if (!drawn)
            return false;
        pointer.moveTo(drawn->first - 1, drawn->second);
        pointer.moveTo(drawn->first, drawn->second);
        pointer.doubleClick();
        return focused(kOptions);
    }

    static bool focused(const std::string& title) {
        return eventually([&] {
            const auto window = swayWindow(title);
            return window && window->focused;
        });
    }
    static bool gone(const std::string& title) {
        return eventually([&] { return !swayWindow(title); });
    }

    std::optional<ChildProgram> keyboard;
    VirtualPointer pointer;
    testing_support::TemporaryHive hive;
    std::optional<ChildProgram> clock;
};

TEST_F(DialogsOnSway, OptionsWithTheKeyboardRefusedAndSaved) {
    ASSERT_TRUE(openOptions()) << "no options dialog with the keyboard";
    const auto dialog = swayWindow(kOptions);
    EXPECT_EQ(dialog->appId, "org.korvessa.Hlvry");
    EXPECT_TRUE(dialog->floating) << "a dialog of fixed size floats";
    EXPECT_TRUE(eventually([&] {
        return clock->errors().find(std::string("\"") + kOptions +
                                    "\" decorated by the compositor") != std::string::npos;
    })) << clock->errors();

    // The focus starts on the font's "Ref..."; the interval is two on. 0 is refused by the
    // framework's message box, captioned with the program's name, which takes the keyboard.
    type("-k Tab -k Tab " + std::string(kSelectAll) + " 0 -k Return");
    ASSERT_TRUE(focused("Hlvry")) << "0 was taken";
    type("-k Return");
    ASSERT_TRUE(gone("Hlvry"));
    ASSERT_TRUE(focused(kOptions)) << "the dialog did not get the keyboard back";
    EXPECT_FALSE(hive.has("\"interval\"")) << "saved before OK";

    // The interval's text is selected again: 5 replaces it. The seconds colour's "Ref..." is
    // one back: the colour dialog starts on the swatch of the colour now, the arrow takes the
    // next one.
    type("5 " + std::string(kShiftTab) + " -k space");
    ASSERT_TRUE(focused("Colour")) << "no colour dialog";
    type("-k Right -k Return");
    ASSERT_TRUE(gone("Colour"));
    // The font's "Ref...", one further back: the face typed.
    ASSERT_TRUE(focused(kOptions));
    type(std::string(kShiftTab) + " -k space");
    ASSERT_TRUE(focused("Font")) << "no font dialog";
    type(std::string(kSelectAll) + " 'Liberation Sans' -k Return");
    ASSERT_TRUE(gone("Font")) << "the face was refused";
    // Backwards past the date's box, "Use Bitmap" checked, its "Ref...": the file dialog starts
    // in its name field and takes a typed path.
    ASSERT_TRUE(focused(kOptions));
    type(std::string(kShiftTab) + kShiftTab + "-k space" + kShiftTab + "-k space");
    ASSERT_TRUE(focused("Open")) << "no file dialog";
    type(std::string("'") + kPicture + "' -k Return");
    ASSERT_TRUE(gone("Open")) << "the picture was refused";
    // Into the path's edit, where Enter is the dialog's default button, OK.
    ASSERT_TRUE(focused(kOptions));
    type(std::string(kShiftTab) + " -k Return");
    ASSERT_TRUE(gone(kOptions)) << "OK refused";
    EXPECT_TRUE(eventually([&] { return hive.has("\"interval\"=dword:00000005"); })) << hive.text();
    EXPECT_TRUE(hive.has("\"facename\"=\"Liberation Sans\"")) << hive.text();
    EXPECT_TRUE(hive.has(std::string("\"Path\"=\"") + kPicture + "\"")) << hive.text();
    EXPECT_TRUE(hive.has("\"UseBitmap\"=dword:00000001")) << hive.text();

    kill(clock->pid(), SIGTERM);
    EXPECT_EQ(clock->exitStatus(10000), 0);
}

// Escape, and the compositor's close, cancel: nothing is saved, the clock goes on and opens the
// dialog again.
TEST_F(DialogsOnSway, EscapeAndTheCompositorsCloseCancel) {
    for (const char* how : {"escape", "close"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(openOptions());
        const std::string before = hive.text();
        type(std::string(kSelectAll) + " 9");
        if (std::string(how) == "escape")
            type("-k Escape");
        else
            ASSERT_EQ(std::system("swaymsg -q '[app_id=org.korvessa.Hlvry] kill'"), 0);
        EXPECT_TRUE(gone(kOptions));
        EXPECT_EQ(clock->exitStatus(0), -1) << "the clock ended";
        EXPECT_EQ(hive.text(), before);
    }
    kill(clock->pid(), SIGTERM);
    EXPECT_EQ(clock->exitStatus(10000), 0);
}

// Ctrl+V in the picture's edit takes the clipboard of another client: wl-copy's text, and
// nothing from a source that writes without end or never writes, within the paste's deadline,
// after which the dialog still takes what is typed.
TEST_F(DialogsOnSway, PastesAnotherClientsTextAndGivesUpOnOneThatNeverDelivers) {
    struct Case {
        const char* what;
        std::vector<std::string> source;
        const char* typedAfter;
        const char* saved;
    };
    const Case cases[] = {
        {"wl-copy", {"wl-copy", "--foreground", "pasted from afar"}, "", "pasted from afar"},
        {"an endless source", {binary("HlvryTestWaylandSelection"), "endless"}, "z", "z"},
        {"a silent source", {binary("HlvryTestWaylandSelection"), "silent"}, "y", "y"},
    };
    // "Use Bitmap" checked once, and saved: the picture's edit is two further back.
    ASSERT_TRUE(openOptions());
    type(std::string(kShiftTab) + kShiftTab + "-k space -k Return");
    ASSERT_TRUE(gone(kOptions));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildProgram source(c.source);
        if (c.source.front() == "wl-copy")
            ASSERT_TRUE(eventually([] {
                return std::system("test \"$(timeout 2 wl-paste -n)\" = 'pasted from afar'") == 0;
            })) << "wl-copy set no selection";
        else
            ASSERT_TRUE(source.waitForLine("set", 10000)) << "the source set no selection";
        ASSERT_TRUE(openOptions());
        type(std::string(kShiftTab) + kShiftTab + kShiftTab + kShiftTab + kSelectAll + kPaste);
        if (*c.typedAfter)
            type(c.typedAfter);
        type("-k Return");
        ASSERT_TRUE(gone(kOptions)) << "OK refused";
        EXPECT_TRUE(eventually([&] {
            return hive.has(std::string("\"Path\"=\"") + c.saved + "\"");
        })) << hive.text();
    }
    kill(clock->pid(), SIGTERM);
    EXPECT_EQ(clock->exitStatus(10000), 0);
}

// In the picture's edit (enabled by "Use Bitmap"): a dead key and its letter typed as one
// character by the locale's compose table, and a kanji that wtype gives a key of its own
// keymap, typed by xkb alone; OK saves what the edit holds.
TEST_F(DialogsOnSway, ComposedAndKanjiTextReachesAnEdit) {
    ASSERT_TRUE(openOptions());
    type(std::string(kShiftTab) + kShiftTab + "-k space" + kShiftTab + kShiftTab);
    type("-k dead_acute e -k Multi_key -k o -k slash \xE6\xBC\xA2\xE5\xAD\x97 -k Return");
    ASSERT_TRUE(gone(kOptions)) << "OK refused";
    EXPECT_TRUE(eventually([&] {
        return hive.has("\"Path\"=\"\xC3\xA9\xC3\xB8\xE6\xBC\xA2\xE5\xAD\x97\"");
    })) << hive.text();
    kill(clock->pid(), SIGTERM);
    EXPECT_EQ(clock->exitStatus(10000), 0);
}

} // namespace
