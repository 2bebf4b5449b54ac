// The xkbcommon keyboard against keymaps compiled from layout names and handed over as a
// compositor does: serialised to text in a memfd, the modifiers sent after each key that
// changes them. The expected codes and texts are those the X11 back end gives for the same key
// symbols.
#include "platform/display/xkb/XkbKeyboard.h"
#include "platform/display/KeyCodes.h"

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <xkbcommon/xkbcommon.h>

#include <gtest/gtest.h>

namespace {

namespace vk = display::vk;
using display::EventKind;
using display::xkb::KeyRepeat;
using display::xkb::XkbKeyboard;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr display::SurfaceId Surface = 7;

// A memfd holding `bytes`, as a compositor passes a keymap.
int memfdOf(std::string_view bytes) {
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return fd;
}

struct Layout {
    const char* layout;
    const char* variant = "";
    const char* options = "";
};

// The compositor's side: its own keymap and state, which its keys update; it sends the keymap
// and, after every key that changes them, the modifiers, as wl_keyboard does.
class Compositor {
public:
    explicit Compositor(Layout names, std::string locale = "en_US.UTF-8")
        : keyboard(std::move(locale)) {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names rules{"evdev", "pc105", names.layout, names.variant, names.options};
        m_keymap = xkb_keymap_new_from_names(context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS);
        xkb_context_unref(context);
        EXPECT_NE(m_keymap, nullptr) << names.layout << "(" << names.variant << ")";
        m_state = xkb_state_new(m_keymap);
        char* text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        keymap = text;
        std::free(text);
        // The size counts the text's NUL, as compositors send it.
        EXPECT_TRUE(keyboard.setKeymap(memfdOf({keymap.c_str(), keymap.size() + 1}),
                                       static_cast<std::uint32_t>(keymap.size() + 1)));
        keyboard.enter(Surface);
    }
    ~Compositor() {
        xkb_state_unref(m_state);
        xkb_keymap_unref(m_keymap);
    }

    std::optional<display::Event> down(int code, Clock::time_point now = Clock::now()) {
        return send(code, true, now);
    }
    std::optional<display::Event> up(int code) { return send(code, false, Clock::now()); }
    void tap(int code) {
        down(code);
        up(code);
    }

    XkbKeyboard keyboard;
    std::string keymap;

private:
    std::optional<display::Event> send(int code, bool pressed, Clock::time_point now) {
        std::optional<display::Event> out = keyboard.key(++m_time, code, pressed, now);
        if (xkb_state_update_key(m_state, code + 8, pressed ? XKB_KEY_DOWN : XKB_KEY_UP))
            keyboard.setModifiers(xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                                  xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                                  xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED),
                                  xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE));
        return out;
    }

    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    std::uint32_t m_time = 1000;
};

const Layout us{"us"};
const Layout intl{"us", "intl"};
const Layout jp{"jp"};
const Layout ru{"ru"};
const Layout de{"de"};
// An older map's AltGr: the right Alt switches to the second group while it is held.
const Layout usRuSwitch{"us,ru", "", "grp:switch"};

TEST(XkbKeyboard, KeysGiveTheCodesTextsAndModifiersOfX11) {
    struct Case {
        Layout layout;
        std::vector<int> locks; // tapped first (Caps Lock, Num Lock)
        std::vector<int> held;  // then held down
        int code;
        int key; // 0: no event
        std::string_view text;
        unsigned modifiers;
    };
    const Case cases[] = {
        {us, {}, {}, KEY_A, vk::KeyA, "a", 0},
        {us, {}, {KEY_LEFTSHIFT}, KEY_A, vk::KeyA, "A", 1},
        {us, {}, {KEY_LEFTCTRL}, KEY_A, vk::KeyA, "\x01", 2},
        {us, {}, {KEY_LEFTCTRL}, KEY_LEFTBRACE, vk::OemOpen, "\x1b", 2},
        {us, {}, {KEY_LEFTALT}, KEY_A, vk::KeyA, "a", 4},
        {us, {}, {KEY_LEFTCTRL, KEY_LEFTALT}, KEY_DELETE, vk::Delete, "\x7f", 6},
        {us, {KEY_CAPSLOCK}, {}, KEY_A, vk::KeyA, "A", 0},
        {us, {KEY_CAPSLOCK}, {KEY_LEFTSHIFT}, KEY_A, vk::KeyA, "a", 1},
        // A key's own modifier is not yet held at its press, as in an X key event's state.
        {us, {}, {}, KEY_LEFTALT, vk::Menu, "", 0},
        {us, {}, {KEY_LEFTSHIFT}, KEY_RIGHTSHIFT, vk::Shift, "", 1},
        {us, {}, {}, KEY_LEFTMETA, vk::LWin, "", 0},
        // A shifted symbol of no code of its own comes as its key's code, as on X11.
        {us, {}, {KEY_LEFTSHIFT}, KEY_1, vk::Key0 + 1, "!", 1},
        {us, {}, {KEY_LEFTSHIFT}, KEY_LEFTBRACE, vk::OemOpen, "{", 1},
        {us, {}, {KEY_LEFTSHIFT}, KEY_TAB, vk::Tab, "", 1},
        {us, {}, {}, KEY_TAB, vk::Tab, "\t", 0},
        {us, {}, {}, KEY_ENTER, vk::Return, "\r", 0},
        {us, {}, {}, KEY_KPENTER, vk::Return, "\r", 0},
        {us, {}, {}, KEY_BACKSPACE, vk::Back, "\b", 0},
        {us, {}, {}, KEY_ESC, vk::Escape, "\x1b", 0},
        {us, {}, {}, KEY_F5, vk::F1 + 4, "", 0},
        {us, {}, {}, KEY_APOSTROPHE, vk::OemQuote, "'", 0},
        {us, {}, {}, KEY_KP1, vk::End, "", 0},
        {us, {KEY_NUMLOCK}, {}, KEY_KP1, vk::Numpad0 + 1, "1", 0},
        {us, {KEY_NUMLOCK}, {}, KEY_KPASTERISK, vk::Multiply, "*", 0},
        {us, {}, {}, KEY_NUMLOCK, vk::NumLock, "", 0},
        // AltGr, the third level's shift or the second group's, is a key of its own (the right
        // Alt's code, which the window system takes for Control and Alt), no modifier bit.
        {intl, {}, {}, KEY_RIGHTALT, vk::RMenu, "", 0},
        {intl, {}, {KEY_RIGHTALT}, KEY_Q, vk::KeyA + ('Q' - 'A'), "\xC3\xA4", 0}, // ä
        {intl, {}, {KEY_RIGHTALT}, KEY_APOSTROPHE, vk::OemQuote, "'", 0},
        {de, {}, {}, KEY_RIGHTALT, vk::RMenu, "", 0},
        {de, {}, {KEY_RIGHTALT}, KEY_E, vk::KeyA + ('E' - 'A'), "\xE2\x82\xAC", 0}, // €
        {de, {}, {KEY_RIGHTALT}, KEY_Q, vk::KeyA + ('Q' - 'A'), "@", 0},
        {de, {}, {KEY_LEFTALT}, KEY_Q, vk::KeyA + ('Q' - 'A'), "q", 4},
        {usRuSwitch, {}, {}, KEY_RIGHTALT, vk::RMenu, "", 0},
        {usRuSwitch, {}, {KEY_RIGHTALT}, KEY_A, vk::KeyA, "\xD1\x84", 0}, // ф
        {jp, {}, {}, KEY_YEN, vk::OemBackslash, "\\", 0},
        {jp, {}, {KEY_LEFTSHIFT}, KEY_2, vk::Key0 + 2, "\"", 1},
        {jp, {}, {}, KEY_HENKAN, 0, "", 0},
        // A key whose own symbol has no code either is text alone.
        {ru, {}, {}, KEY_A, vk::Packet, "\xD1\x84", 0}, // ф
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.layout.layout << "(" << c.layout.variant << ") key " << c.code);
        Compositor compositor(c.layout);
        for (int code : c.locks)
            compositor.tap(code);
        for (int code : c.held)
            compositor.down(code);
        const std::optional<display::Event> press = compositor.down(c.code);
        const std::optional<display::Event> release = compositor.up(c.code);
        if (!c.key) {
            EXPECT_FALSE(press);
            EXPECT_FALSE(release);
            continue;
        }
        ASSERT_TRUE(press);
        EXPECT_EQ(press->kind, EventKind::KeyPress);
        EXPECT_EQ(press->surface, Surface);
        EXPECT_EQ(press->key, c.key);
        EXPECT_EQ(press->text, c.text);
        EXPECT_EQ(press->modifiers, c.modifiers);
        EXPECT_FALSE(press->repeat);
        // A release types nothing, so text alone sends no release.
        if (c.key == vk::Packet) {
            EXPECT_FALSE(release);
        } else {
            ASSERT_TRUE(release);
            EXPECT_EQ(release->kind, EventKind::KeyRelease);
            EXPECT_EQ(release->key, c.key);
            EXPECT_EQ(release->text, "");
        }
    }
}

TEST(XkbKeyboard, DeadKeysAndComposeSequencesTypeTheirCharacter) {
    struct Step {
        int code;
        bool hold = false; // down only: a modifier held for the following steps
    };
    struct Case {
        Layout layout;
        std::string locale;
        std::vector<Step> steps;
        std::vector<std::pair<int, std::string>> presses; // (key, text), in order
    };
    const Layout compose{"us", "", "compose:ralt"};
    const Case cases[] = {
        // The dead key's press and release send nothing; the letter's press types the
        // composed character, its release is the letter's.
        {intl, "en_US.UTF-8", {{KEY_APOSTROPHE}, {KEY_E}}, {{vk::Packet, "\xC3\xA9"}}},
        {intl,
         "en_US.UTF-8",
         {{KEY_LEFTSHIFT, true}, {KEY_APOSTROPHE}, {KEY_U}},
         {{vk::Shift, ""}, {vk::Packet, "\xC3\x9C"}}}, // Ü
        {compose,
         "en_US.UTF-8",
         {{KEY_RIGHTALT}, {KEY_APOSTROPHE}, {KEY_E}},
         {{vk::Packet, "\xC3\xA9"}}},
        // A modifier inside a sequence passes, and does not break it.
        {compose,
         "en_US.UTF-8",
         {{KEY_RIGHTALT}, {KEY_LEFTSHIFT, true}, {KEY_APOSTROPHE}, {KEY_E}},
         {{vk::Shift, ""}, {vk::Packet, "\xC3\x8B"}}}, // Ë
        // The key that breaks a sequence is swallowed, as Xlib's input method does; the next
        // types as usual.
        {intl, "en_US.UTF-8", {{KEY_APOSTROPHE}, {KEY_B}, {KEY_B}}, {{vk::KeyA + 1, "b"}}},
        // A locale of no compose table: a dead key types nothing, the letter itself.
        {intl, "xx_XX.UTF-8", {{KEY_APOSTROPHE}, {KEY_E}}, {{vk::KeyA + 4, "e"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout.variant << c.layout.options << " in "
                                        << c.locale << ", case " << (&c - cases));
        Compositor compositor(c.layout, c.locale);
        std::vector<std::pair<int, std::string>> presses;
        auto keep = [&](const std::optional<display::Event>& e) {
            if (e && e->kind == EventKind::KeyPress)
                presses.emplace_back(e->key, e->text);
        };
        for (const Step& step : c.steps) {
            keep(compositor.down(step.code));
            if (!step.hold)
                keep(compositor.up(step.code));
        }
        EXPECT_EQ(presses, c.presses);
    }
}

TEST(XkbKeyboard, LeavingEndsASequenceAndKeysGoNowhere) {
    Compositor compositor(intl);
    compositor.tap(KEY_APOSTROPHE);
    compositor.keyboard.leave();
    EXPECT_FALSE(compositor.down(KEY_E));
    compositor.up(KEY_E);
    compositor.keyboard.enter(Surface + 1);
    const std::optional<display::Event> e = compositor.down(KEY_E);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->surface, Surface + 1);
    EXPECT_EQ(e->text, "e");
}

TEST(XkbKeyboard, KeymapsThatCannotBeReadAreRefusedAndTheOldOneKept) {
    Compositor compositor(us);
    const std::string& good = compositor.keymap;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[1]);
    struct Case {
        const char* what;
        int fd;
        std::uint32_t size;
    };
    const Case cases[] = {
        {"garbage", memfdOf("xkb_keymap { this is no keymap"), 31},
        {"no text", memfdOf(std::string(64, '\0')), 64},
        {"size 0", memfdOf(good), 0},
        {"truncated: shorter than its size", memfdOf(good.substr(0, good.size() / 2)),
         static_cast<std::uint32_t>(good.size() + 1)},
        {"cut in the middle", memfdOf(good.substr(0, good.size() / 2)),
         static_cast<std::uint32_t>(good.size() / 2)},
        {"too big", memfdOf(good), 64u << 20},
        {"a pipe", pipeEnds[0], 4096},
        {"no fd", -1, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(compositor.keyboard.setKeymap(c.fd, c.size));
        if (c.fd >= 0) {
            EXPECT_EQ(fcntl(c.fd, F_GETFD), -1) << "the fd is closed";
        }
        const std::optional<display::Event> e = compositor.down(KEY_Q);
        compositor.up(KEY_Q);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->key, vk::KeyA + ('Q' - 'A'));
    }
    EXPECT_FALSE(compositor.keyboard.setKeymap(std::string_view()));
}

TEST(KeyRepeat, RepeatsFromTheDelayAtTheRate) {
    const Clock::time_point t0{};
    KeyRepeat repeat;
    repeat.start(38, 5000, t0); // as X does until the display says
    EXPECT_EQ(repeat.deadline(), t0 + milliseconds(660));
    repeat.setRate(25, 600); // every 40 ms from 600 ms
    repeat.start(38, 5000, t0);
    EXPECT_EQ(repeat.deadline(), t0 + milliseconds(600));
    EXPECT_FALSE(repeat.due(t0 + milliseconds(599)));
    std::optional<KeyRepeat::Due> due = repeat.due(t0 + milliseconds(601));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->key, 38u);
    EXPECT_EQ(due->time, 5600u);
    EXPECT_EQ(repeat.deadline(), t0 + milliseconds(640));
    EXPECT_FALSE(repeat.due(t0 + milliseconds(639)));
    due = repeat.due(t0 + milliseconds(640));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->time, 5640u);
    // A wait that overslept gets one repeat, and the next an interval later.
    ASSERT_TRUE(repeat.due(t0 + milliseconds(1000)));
    EXPECT_EQ(repeat.deadline(), t0 + milliseconds(1040));
    // Another key's release leaves it; its own ends it.
    repeat.release(39);
    EXPECT_TRUE(repeat.deadline());
    repeat.release(38);
    EXPECT_FALSE(repeat.deadline());
    EXPECT_FALSE(repeat.due(t0 + milliseconds(5000)));
    // A second key pressed takes the repeat over.
    repeat.start(38, 0, t0);
    repeat.start(39, 100, t0 + milliseconds(100));
    EXPECT_EQ(repeat.deadline(), t0 + milliseconds(700));
    due = repeat.due(t0 + milliseconds(700));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->key, 39u);
    // Rate 0: no repeat, and one under way stops.
    repeat.setRate(0, 600);
    EXPECT_FALSE(repeat.deadline());
    repeat.start(38, 0, t0);
    EXPECT_FALSE(repeat.deadline());
}

TEST(XkbKeyboard, AHeldKeyRepeatsWithTheModifiersOfNow) {
    Compositor compositor(us);
    compositor.keyboard.setRepeat(30, 250);
    const Clock::time_point t0 = Clock::now();
    EXPECT_FALSE(compositor.keyboard.repeatDeadline());
    compositor.down(KEY_A, t0);
    ASSERT_EQ(compositor.keyboard.repeatDeadline(), t0 + milliseconds(250));
    EXPECT_FALSE(compositor.keyboard.repeat(t0 + milliseconds(249)));
    std::optional<display::Event> e = compositor.keyboard.repeat(t0 + milliseconds(250));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, EventKind::KeyPress);
    EXPECT_TRUE(e->repeat);
    EXPECT_EQ(e->key, vk::KeyA);
    EXPECT_EQ(e->text, "a");
    // Shift goes down meanwhile: it does not repeat itself, and the held key repeats shifted.
    compositor.down(KEY_LEFTSHIFT, t0 + milliseconds(260));
    e = compositor.keyboard.repeat(*compositor.keyboard.repeatDeadline());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, vk::KeyA);
    EXPECT_EQ(e->text, "A");
    EXPECT_EQ(e->modifiers, 1u);
    compositor.up(KEY_A);
    EXPECT_FALSE(compositor.keyboard.repeatDeadline());
    // Leaving the surface ends a repeat too; rate 0 gives none.
    compositor.down(KEY_B);
    compositor.keyboard.leave();
    EXPECT_FALSE(compositor.keyboard.repeatDeadline());
    compositor.keyboard.enter(Surface);
    compositor.keyboard.setRepeat(0, 250);
    compositor.down(KEY_C);
    EXPECT_FALSE(compositor.keyboard.repeatDeadline());
}

} // namespace
