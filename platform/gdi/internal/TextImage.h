// gdi::TextImage: what a memory bitmap holds, when all of it is known to be text drawn over one
// fill: the texts in the order drawn, each with its font, place and clip. A memory DC notes every
// drawing into its bitmap (DeviceContext::noteDrawn): a fill over the whole bitmap starts the
// image afresh, a text adds itself, anything else makes the content unknown. smoothCoverage()
// renders the same texts again with the font engine's grey levels at the same places: the
// anti-aliased twin of 1-bit text, from which a window cut to that text takes smooth edges.
// Pixels a program writes through a DIB section's own pointer are not seen.
#pragma once

#include "platform/gdi/internal/Coverage.h"
#include "platform/gdi/internal/Region.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

class RealizedFont;

class TextImage {
public:
    struct Text {
        std::shared_ptr<const RealizedFont> font;
        std::string utf8;
        int x = 0; // the top left of the text's cell, device pixels
        int y = 0;
        RegionBox clip; // what the drawing could reach
    };

    // The bitmap was filled whole with one colour: it holds no text.
    void restart() {
        m_known = true;
        m_texts.clear();
    }
    // Something else was drawn: what the bitmap holds is no longer known.
    void lose() {
        m_known = false;
        m_texts.clear();
    }
    void add(Text text);

    // Whether the bitmap is known to hold exactly the texts over one fill.
    bool known() const { return m_known; }
    const std::vector<Text>& texts() const { return m_texts; }

    // The texts' smooth coverage over width x height pixels; empty when the content is unknown.
    Coverage smoothCoverage(int width, int height) const;

private:
    // More texts than this over one fill: no longer worth keeping (nothing draws so many).
    static constexpr std::size_t MaxTexts = 64;
    bool m_known = false; // a bitmap starts with contents no one drew through a DC
    std::vector<Text> m_texts;
};

} // namespace gdi
