// HlvryTestPointer: the virtual pointer (VirtualPointer.h) from the command line, for scripts
// and benchmarks. The words are actions done in order by one device, so that a press and its
// release, or a drag, belong to one pointer:
//
//   HlvryTestPointer move-absolute X Y | press [BUTTON] | release [BUTTON] | click [BUTTON]
//                    | double-click [BUTTON] | drag X1 Y1 X2 Y2 [STEPS] | wait MS ...
//
// BUTTON is left (the default), right or middle; X and Y are in the first output's
// coordinates. Exits 0 once all are done, 2 on a word it does not know, 1 without a compositor.
//
// On a compositor whose seat has no other pointer (a headless sway), the seat gets its pointer
// when this device comes, and each window asks for it only then: the first action waits a
// moment for them. A test that needs certainty keeps one VirtualPointer for its whole run.
#include "tests/support/wayland/VirtualPointer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_wayland::Button;
using testing_wayland::VirtualPointer;

// For the clients that see the seat's pointer come to ask for it.
constexpr auto kSettleTime = std::chrono::milliseconds(150);

// The words of one action, read off the front of the arguments.
class Words {
public:
    Words(int argc, char** argv) : m_words(argv + 1, argv + argc) {}
    bool done() const { return m_next >= m_words.size(); }
    std::string take() { return done() ? std::string() : m_words[m_next++]; }
    int number() {
        const std::string word = take();
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end != '\0')
            throw std::invalid_argument("a number was expected, not '" + word + "'");
        return static_cast<int>(value);
    }
    // An optional button name; left when the next word is none.
    Button button() {
        if (!done()) {
            const std::string& word = m_words[m_next];
            if (word == "left" || word == "right" || word == "middle") {
                ++m_next;
                return word == "right"    ? Button::Right
                       : word == "middle" ? Button::Middle
                                          : Button::Left;
            }
        }
        return Button::Left;
    }
    std::optional<int> optionalNumber() {
        if (done() || m_words[m_next].find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return number();
    }

private:
    std::vector<std::string> m_words;
    std::size_t m_next = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: HlvryTestPointer move-absolute X Y | press [BUTTON] | release "
                   "[BUTTON] | click [BUTTON] | double-click [BUTTON] | drag X1 Y1 X2 Y2 "
                   "[STEPS] | wait MS ...\n",
                   stderr);
        return 2;
    }
    std::optional<VirtualPointer> pointer;
    try {
        pointer.emplace();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "HlvryTestPointer: %s\n", e.what());
        return 1;
    }
    std::this_thread::sleep_for(kSettleTime);
    Words words(argc, argv);
    try {
        while (!words.done()) {
            const std::string action = words.take();
            if (action == "move-absolute") {
                const int x = words.number();
                pointer->moveTo(x, words.number());
            } else if (action == "press") {
                pointer->press(words.button());
            } else if (action == "release") {
                pointer->release(words.button());
            } else if (action == "click") {
                pointer->click(words.button());
            } else if (action == "double-click") {
                pointer->doubleClick(words.button());
            } else if (action == "drag") {
                const int x1 = words.number();
                const int y1 = words.number();
                const int x2 = words.number();
                const int y2 = words.number();
                pointer->drag(x1, y1, x2, y2, words.optionalNumber().value_or(10));
            } else if (action == "wait") {
                std::this_thread::sleep_for(std::chrono::milliseconds(words.number()));
            } else {
                std::fprintf(stderr, "HlvryTestPointer: no action '%s'\n", action.c_str());
                return 2;
            }
        }
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "HlvryTestPointer: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "HlvryTestPointer: %s\n", e.what());
        return 1;
    }
    return 0;
}
