// A long text whose every piece says where it belongs: the line numbers 0, 1, 2... each on its
// own line, cut at `size` bytes. HlvryProbe puts it on the clipboard; the tests compare.
#pragma once

#include <cstddef>
#include <string>

namespace testing_x11 {

inline std::string numberedText(std::size_t size) {
    std::string text;
    text.reserve(size + 16);
    for (std::size_t line = 0; text.size() < size; ++line)
        text += std::to_string(line) + "\n";
    text.resize(size);
    return text;
}

} // namespace testing_x11
