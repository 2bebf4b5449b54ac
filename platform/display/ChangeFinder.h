// Which part of a dirty rectangle a presenter must send again: within what the surface is known
// to show already, only the pixels that differ from the copy of what was sent last, and what of
// the rectangle the surface lost since (an exposure, the area a grown shape adds); elsewhere the
// whole rectangle. Shared by the X11 and Wayland presenters, which keep that copy each in their
// own memory (a shared-memory segment, a pixel buffer).
#pragma once

#include "platform/display/Backend.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace display {

class ChangeFinder {
public:
    // The parts of `dirty` (clipped to the pixels) to send, none when nothing is to be sent: at
    // most MaxPartsPerBox boxes apart from each other, valid until the next call. `shown` holds
    // what was sent last, `shownStride` pixels a row, at least as large as `now`. A rectangle
    // that holds all that is known becomes the known part: the caller sends what is returned.
    std::span<const Box> partsToSend(const PixelView& now, const std::uint32_t* shown,
                                     int shownStride, const Box& dirty);
    // The same as one box (empty for none): the one around what partsToSend would return, found
    // without looking for the unchanged columns between.
    Box toSend(const PixelView& now, const std::uint32_t* shown, int shownStride, const Box& dirty);
    // The surface lost all it showed (a new buffer, a new window): every rectangle goes whole
    // until one has covered what it showed before.
    void forget() {
        m_known = {};
        m_lost.clear();
    }
    // The surface lost what it showed within `area` alone (exposed there, or a grown shape
    // reaches there): a rectangle's part in it goes whole once, the rest only where it changed.
    void forget(const Box& area);
    // The surface shows the copy within `area` again: it was sent there since it was lost.
    void shownAgain(const Box& area) { sent(area); }

    // A rectangle of changes this wide or wider is split where at least MinGapColumns whole
    // columns did not change, into MaxPartsPerBox parts at most: a narrower gap costs less to
    // send than another request, and a narrower rectangle (a tick's band) than the search.
    static constexpr int MinSplitWidth = 64;
    static constexpr int MinGapColumns = 16;
    static constexpr std::size_t MaxPartsPerBox = 4;

private:
    // Beyond this many lost boxes they are kept as the one box around them all.
    static constexpr std::size_t MaxLostBoxes = 16;
    std::span<const Box> collect(const PixelView& now, const std::uint32_t* shown, int shownStride,
                                 const Box& dirty, bool inParts);
    void split(const PixelView& now, const std::uint32_t* shown, int shownStride,
               const Box& changed);
    bool lostAt(int y, int left, int right) const;
    void sent(const Box& part);

    Box m_known;             // where the surface is known to show the copy
    std::vector<Box> m_lost; // parts of m_known it shows no longer
    int m_width = 0;         // the surface's size when the copy was made
    int m_height = 0;
    // partsToSend's answer, and split's columns and groups, kept for their memory.
    std::vector<Box> m_parts;
    std::vector<std::uint8_t> m_columns;
    std::vector<std::pair<int, int>> m_groups;
};

} // namespace display
