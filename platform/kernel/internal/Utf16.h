// UTF-16 text, as the resource formats store it, turned into the UTF-8 that every 8-bit call
// of this layer takes and gives. Unpaired surrogates become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

std::string utf16ToUtf8(std::u16string_view text);

// The length of the longest prefix of `text` that has at most `limit` bytes and does not end
// inside a character.
std::size_t utf8PrefixLength(std::string_view text, std::size_t limit);

} // namespace kernel
