// Latin-1 to and from UTF-8 (Latin1.h).
#include "platform/display/Latin1.h"

namespace display {

std::string utf8ToLatin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if ((c & 0xe0) == 0xc0 && i + 1 < utf8.size()) {
            // Five bits of the first byte and six of the second: C3 A9 gives 3 * 64 + 0x29 = 0xE9,
            // which fits one Latin-1 byte.
            unsigned code = ((c & 0x1fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3fu);
            out += code < 0x100 ? static_cast<char>(code) : '?';
            i += 2;
        } else {
            out += '?';
            ++i;
            // Skipping the continuation bytes keeps a longer character to one mark: E2 82 AC
            // becomes a single '?'.
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xc0) == 0x80)
                ++i;
        }
    }
    return out;
}

std::string latin1ToUtf8(const std::string& latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Code points up to 0xFF need two bytes at most: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

} // namespace display
