// What a display back end provides beyond shaped top-level surfaces, the pointer, timers and the
// end of the session, and what a program needs of it: a program runs on a native back end only
// when that back end provides every feature the program needs (BackendSelection.cpp).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace display {

enum class Feature : std::uint32_t {
    Keyboard = 1u << 0,  // key input and the keyboard focus
    Dialogs = 1u << 1,   // decorated windows: dialogs and main windows with a frame
    Clipboard = 1u << 2, // the clipboard and the primary selection
    Drops = 1u << 3,     // files dropped from other programs
    Stacking = 1u << 4,  // raising a surface above the others of its layer, topmost or not
};

class Features {
public:
    constexpr Features() = default;
    constexpr Features(std::initializer_list<Feature> list) {
        for (Feature f : list)
            m_bits |= static_cast<std::uint32_t>(f);
    }
    static constexpr Features all() {
        return {Feature::Keyboard, Feature::Dialogs, Feature::Clipboard, Feature::Drops,
                Feature::Stacking};
    }

    constexpr Features with(Feature f) const {
        Features more = *this;
        more.m_bits |= static_cast<std::uint32_t>(f);
        return more;
    }
    constexpr bool has(Feature f) const { return (m_bits & static_cast<std::uint32_t>(f)) != 0; }
    // Whether everything `needed` is among these.
    constexpr bool covers(Features needed) const { return (needed.m_bits & ~m_bits) == 0; }

private:
    std::uint32_t m_bits = 0;
};

} // namespace display
