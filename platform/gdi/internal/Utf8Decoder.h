// Decoding of 8-bit text, which this layer treats as UTF-8 throughout. The decoder never fails:
// every malformed sequence (stray continuation byte, truncated or overlong sequence, surrogate,
// value above U+10FFFF) becomes one U+FFFD for its maximal invalid prefix, so text from a file or
// the registry can always be measured and drawn. Start at nextCodePoint.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the code point at text[pos] and advances pos past it; pos must be < text.size().
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

// Every code point of `text`, malformed sequences replaced.
std::vector<char32_t> decodeUtf8(std::string_view text);

// `text` as valid UTF-8, each malformed sequence replaced by U+FFFD as it is drawn, every other
// byte kept: what the platform hands on where UTF-8 is promised (a paste into an edit, the
// clipboard's and the primary selection's text offered to other programs).
std::string validUtf8(std::string_view text);

} // namespace gdi
