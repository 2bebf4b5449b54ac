// UTF-8 decoding with replacement of malformed sequences; see Utf8Decoder.h.
#include "platform/gdi/internal/Utf8Decoder.h"

namespace gdi {

char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos++);
    if (lead < 0x80)
        return lead;

    int length = 0;
    char32_t cp = 0;
    // The first continuation byte has a narrower range for some leads (no overlongs, no
    // surrogates, nothing above U+10FFFF), as the UTF-8 definition tables it.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return ReplacementCharacter;
    }

    for (int i = 1; i < length; ++i) {
        if (pos >= text.size())
            return ReplacementCharacter;
        const unsigned char next = byteAt(pos);
        if (next < low || next > high)
            return ReplacementCharacter; // the offending byte starts the next character
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    return cp;
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(nextCodePoint(text, pos));
    return out;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = nextCodePoint(text, pos);
        // A decoded character keeps its bytes; only a malformed sequence (which decodes to
        // U+FFFD without spelling it) is replaced.
        const bool spelled = cp != ReplacementCharacter || text.substr(start, 3) == "\uFFFD";
        if (spelled) {
            out.append(text.substr(start, pos - start));
            continue;
        }
        out.append("\uFFFD");
    }
    return out;
}

} // namespace gdi
