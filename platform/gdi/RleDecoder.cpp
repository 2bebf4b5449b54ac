// BI_RLE4 / BI_RLE8 decoding. The stream is a sequence of byte pairs:
//   n > 0, v     n pixels of v (RLE4: the two nibbles of v alternate, high nibble first)
//   0, 0         end of line: next row, column 0
//   0, 1         end of bitmap
//   0, 2, dx, dy move right dx and up dy rows (rows are bottom-up)
//   0, n >= 3    n literal pixels (RLE4: two per byte), padded to an even number of bytes
#include "platform/gdi/internal/RleDecoder.h"

#include <cassert>

namespace gdi {

namespace {

class RleWriter {
public:
    RleWriter(unsigned bitCount, std::int32_t width, std::int32_t height, std::uint32_t stride,
              std::span<std::uint8_t> bits)
        : m_bitCount(bitCount), m_width(width), m_height(height), m_stride(stride), m_bits(bits) {}

    // Whether n pixels fit from the current position on the current row.
    bool fits(std::uint32_t n) const { return m_y < m_height && std::int64_t(m_x) + n <= m_width; }

    void put(std::uint8_t index) {
        assert(m_x < m_width && m_y < m_height);
        std::uint8_t* row = m_bits.data() + std::size_t(m_y) * m_stride;
        if (m_bitCount == 8) {
            row[m_x] = index;
        } else if (m_x % 2 == 0) {
            row[m_x / 2] = std::uint8_t((row[m_x / 2] & 0x0F) | (index << 4));
        } else {
            row[m_x / 2] = std::uint8_t((row[m_x / 2] & 0xF0) | (index & 0x0F));
        }
        ++m_x;
    }

    bool endOfLine() {
        m_x = 0;
        ++m_y;
        return m_y <= m_height;
    }

    bool move(std::uint8_t dx, std::uint8_t dy) {
        m_x += dx;
        m_y += dy;
        return m_x <= m_width && m_y <= m_height && !(m_y == m_height && m_x > 0);
    }

private:
    unsigned m_bitCount;
    std::int32_t m_width, m_height;
    std::uint32_t m_stride;
    std::span<std::uint8_t> m_bits;
    std::int32_t m_x = 0, m_y = 0;
};

bool fail(std::string* whyNot, const char* reason) {
    if (whyNot) {
        *whyNot = reason;
    }
    return false;
}

} // namespace

bool decodeRle(std::span<const std::uint8_t> stream, unsigned bitCount, std::int32_t width,
               std::int32_t height, std::uint32_t stride, std::span<std::uint8_t> bits,
               std::string* whyNot) {
    assert(bitCount == 4 || bitCount == 8);
    assert(bits.size() >= std::size_t(height) * stride);
    RleWriter out(bitCount, width, height, stride, bits);
    std::size_t i = 0;
    while (true) {
        if (stream.size() - i < 2) {
            return fail(whyNot, "compressed pixel data ends without an end-of-bitmap code");
        }
        const std::uint8_t count = stream[i];
        const std::uint8_t value = stream[i + 1];
        i += 2;
        if (count > 0) {
            if (!out.fits(count)) {
                return fail(whyNot, "a compressed run leaves the image");
            }
            for (unsigned k = 0; k < count; ++k) {
                out.put(bitCount == 8 ? value : (k % 2 == 0 ? value >> 4 : value & 0x0F));
            }
            continue;
        }
        switch (value) {
        case 0:
            if (!out.endOfLine()) {
                return fail(whyNot, "compressed pixel data has more rows than the image");
            }
            break;
        case 1:
            return true;
        case 2:
            if (stream.size() - i < 2) {
                return fail(whyNot, "compressed pixel data ends inside a delta");
            }
            if (!out.move(stream[i], stream[i + 1])) {
                return fail(whyNot, "a delta in the compressed pixel data leaves the image");
            }
            i += 2;
            break;
        default: {
            const std::size_t bytes = bitCount == 8 ? value : (value + 1u) / 2;
            const std::size_t padded = bytes + (bytes & 1);
            if (stream.size() - i < padded) {
                return fail(whyNot, "compressed pixel data ends inside a literal run");
            }
            if (!out.fits(value)) {
                return fail(whyNot, "a literal run leaves the image");
            }
            for (unsigned k = 0; k < value; ++k) {
                const std::uint8_t b = stream[i + (bitCount == 8 ? k : k / 2)];
                out.put(bitCount == 8 ? b : (k % 2 == 0 ? b >> 4 : b & 0x0F));
            }
            i += padded;
            break;
        }
        }
    }
}

} // namespace gdi
