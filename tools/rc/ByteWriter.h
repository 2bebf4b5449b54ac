// ByteWriter: builds a resource's binary image, little-endian, with the UTF-16 strings,
// ordinals and DWORD alignment the resource formats are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// UTF-8 to UTF-16; false when `text` is not valid UTF-8.
bool utf8ToUtf16(const std::string& text, std::u16string& out);

class ByteWriter {
public:
    void byte(std::uint8_t v) { m_bytes.push_back(v); }
    void word(std::uint16_t v) {
        byte(static_cast<std::uint8_t>(v));
        byte(static_cast<std::uint8_t>(v >> 8));
    }
    void dword(std::uint32_t v) {
        word(static_cast<std::uint16_t>(v));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    void bytes(const std::vector<std::uint8_t>& v) {
        m_bytes.insert(m_bytes.end(), v.begin(), v.end());
    }
    void bytes(const std::uint8_t* data, std::size_t size) {
        m_bytes.insert(m_bytes.end(), data, data + size);
    }
    // UTF-16 units, without (`terminate` false) or with a terminating zero.
    void utf16(const std::u16string& text, bool terminate = true) {
        for (char16_t c : text)
            word(static_cast<std::uint16_t>(c));
        if (terminate)
            word(0);
    }
    // Zero bytes up to the next multiple of 4 from the start of the image.
    void alignDword() {
        while (m_bytes.size() % 4)
            byte(0);
    }
    // Overwrite a WORD written earlier (a length known only once its block is complete).
    void patchWord(std::size_t offset, std::uint16_t v) {
        m_bytes[offset] = static_cast<std::uint8_t>(v);
        m_bytes[offset + 1] = static_cast<std::uint8_t>(v >> 8);
    }

    std::size_t size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& data() const { return m_bytes; }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace rc
