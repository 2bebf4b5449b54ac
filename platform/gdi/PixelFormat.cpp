// Reading and writing stored pixels, and the colours they stand for, at every depth.
#include "platform/gdi/internal/PixelFormat.h"

#include <bit>
#include <climits>

namespace gdi {

namespace {

// Turns stored pixel values into colours and back, with the depth and masks of a PixelFormat
// deciding the route. Depths of 1, 4 and 8 bits go through the colour table, 16 and 32 bits
// through channel masks, and 24 bits is plain bytes. A Quad holds blue, green, red, alpha in that
// order, while a 32-bit output pixel has red in bits 16 to 23 and blue lowest. Single pixels take
// two steps, readPixel then colourOf, or valueOf then writePixel; convertRowTo32 does the reading
// side for a whole run.
constexpr std::uint32_t Red555 = 0x7C00, kGreen555 = 0x03E0, kBlue555 = 0x001F;

// One channel of a 16 or 32-bit format: where its bits are and how many values it holds.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // Shift and maximum both come from the mask: 0x03E0 gives shift 5 and max 0x1F, so 31 is full
    // intensity. A zero mask leaves both at 0, and widen and narrow then return 0 without using
    // them.
    explicit Channel(std::uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    std::uint8_t widen(std::uint32_t value) const {
        return mask ? widenChannel((value & mask) >> shift, max) : 0;
    }
    std::uint32_t narrow(std::uint8_t value) const {
        return mask ? narrowChannel(value, max) << shift : 0;
    }
};

// The four channels in force, blue-green-red-alpha, the standard ones for zero masks.
struct Channels {
    Channel blue, green, red, alpha;
};

// One missing colour mask discards all three in favour of the standard set, but the alpha mask is
// taken from the format in every case.
Channels channelsOf(const PixelFormat& f) {
    if (f.redMask && f.greenMask && f.blueMask)
        return {Channel(f.blueMask), Channel(f.greenMask), Channel(f.redMask),
                Channel(f.alphaMask)};
    if (f.bitCount == 16)
        return {Channel(kBlue555), Channel(kGreen555), Channel(Red555), Channel(f.alphaMask)};
    return {Channel(BlueMask32), Channel(GreenMask32), Channel(RedMask32), Channel(f.alphaMask)};
}

// 8-8-8 at 32 bits: a value is its colour's bytes, no arithmetic needed.
bool plain32(const PixelFormat& f) {
    // Must agree with channelsOf: a 32-bit format lacking any colour mask counts as plain because
    // channelsOf would give it the standard masks too.
    return f.bitCount == 32 &&
           (!f.redMask || !f.greenMask || !f.blueMask ||
            (f.redMask == RedMask32 && f.greenMask == GreenMask32 && f.blueMask == BlueMask32));
}

Quad fromTable(const PixelFormat& f, std::uint32_t index) {
    if (f.bitCount == 1 && f.colours.empty())
        return index ? Quad{255, 255, 255, 0} : Quad{0, 0, 0, 0};
    // An index past the end of a short table reads as black, so pixel data can't reach outside the
    // table.
    if (index >= f.colours.size())
        return {0, 0, 0, 0};
    const Quad& q = f.colours[index];
    return {q[0], q[1], q[2], 0};
}

std::uint32_t nearestIndex(const PixelFormat& f, const Quad& c) {
    // Without a table just pure white becomes 1; {254, 255, 255} already gives 0.
    if (f.bitCount == 1 && f.colours.empty())
        return c[0] == 255 && c[1] == 255 && c[2] == 255 ? 1 : 0;
    std::uint32_t best = 0;
    long bestDistance = LONG_MAX;
    for (std::size_t i = 0; i < f.colours.size(); ++i) {
        const Quad& q = f.colours[i];
        const long db = q[0] - c[0], dg = q[1] - c[1], dr = q[2] - c[2];
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when entries are duplicated or equally
        // near. An empty 4 or 8-bit table yields index 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint32_t>(i);
        }
    }
    return best;
}

std::uint32_t device(const Quad& q) {
    return std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0];
}

template <int Depth>
void convertIndices(const PixelFormat& f, const std::uint8_t* row, int x0, int count,
                    std::uint32_t* out) {
    for (int i = 0; i < count; ++i)
        out[i] = device(fromTable(f, readPixelAt<Depth>(row, x0 + i)));
}

template <int Depth>
void convertMasked(const PixelFormat& f, const std::uint8_t* row, int x0, int count,
                   std::uint32_t* out) {
    // The masks are analysed once per run, not per pixel. Alpha is left out, so the top byte of
    // each output pixel is 0.
    const Channels c = channelsOf(f);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t v = readPixelAt<Depth>(row, x0 + i);
        out[i] = std::uint32_t(c.red.widen(v)) << 16 | std::uint32_t(c.green.widen(v)) << 8 |
                 c.blue.widen(v);
    }
}

} // namespace

PixelFormat PixelFormat::standard(int bitCount) {
    PixelFormat f;
    f.bitCount = bitCount;
    if (bitCount == 16) {
        f.redMask = Red555;
        f.greenMask = kGreen555;
        f.blueMask = kBlue555;
    } else if (bitCount == 32) {
        f.redMask = RedMask32;
        f.greenMask = GreenMask32;
        f.blueMask = BlueMask32;
    }
    return f;
}

bool knownDepth(int bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

// Picks the compile-time reader for a depth known at run time; the row converters call readPixelAt
// directly and so avoid this switch for each pixel.
std::uint32_t readPixel(int bitCount, const std::uint8_t* row, int x) {
    switch (bitCount) {
    case 1:
        return readPixelAt<1>(row, x);
    case 4:
        return readPixelAt<4>(row, x);
    case 8:
        return readPixelAt<8>(row, x);
    case 16:
        return readPixelAt<16>(row, x);
    case 24:
        return readPixelAt<24>(row, x);
    case 32:
        return readPixelAt<32>(row, x);
    default:
        return 0;
    }
}

void writePixel(int bitCount, std::uint8_t* row, int x, std::uint32_t value) {
    switch (bitCount) {
    case 1: {
        // The leftmost pixel is the highest bit: x = 10 touches byte 1 with bit 0x20. The other
        // seven pixels in the byte keep their values.
        const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        std::uint8_t& byte = row[x >> 3];
        byte = (value & 1) ? static_cast<std::uint8_t>(byte | bit)
                           : static_cast<std::uint8_t>(byte & ~bit);
        break;
    }
    case 4: {
        const auto nibble = static_cast<std::uint8_t>(value & 0x0F);
        std::uint8_t& byte = row[x >> 1];
        // Even x is the high nibble, odd x the low one, so x = 5 changes the low half of byte 2
        // and preserves x = 4.
        byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | nibble)
                       : static_cast<std::uint8_t>((byte & 0x0F) | (nibble << 4));
        break;
    }
    case 8:
        row[x] = static_cast<std::uint8_t>(value);
        break;
    case 16:
    case 24:
    case 32:
        // Lowest byte first, one byte at a time, so the row needs no alignment. At 24 bits x = 2
        // fills bytes 6 to 8, and value bits above the depth are dropped.
        for (int i = 0; i < bitCount / 8; ++i)
            row[bitCount / 8 * x + i] = static_cast<std::uint8_t>(value >> (8 * i));
        break;
    default:
        break;
    }
}

Quad colourOf(const PixelFormat& f, std::uint32_t value) {
    switch (f.bitCount) {
    case 1:
    case 4:
    case 8:
        return fromTable(f, value);
    case 24:
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16), 0};
    case 16:
    case 32: {
        const Channels c = channelsOf(f);
        if (plain32(f))
            return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value >> 16), c.alpha.widen(value)};
        return {c.blue.widen(value), c.green.widen(value), c.red.widen(value),
                c.alpha.widen(value)};
    }
    default:
        return {0, 0, 0, 0};
    }
}

// Colour alone is encoded: the alpha of the Quad is ignored and contributes no bits to the result.
// For table formats the value is the index of the nearest entry, so colourOf may return a
// different colour.
std::uint32_t valueOf(const PixelFormat& f, const Quad& colour) {
    switch (f.bitCount) {
    case 1:
    case 4:
    case 8:
        return nearestIndex(f, colour);
    case 24:
        return device(colour);
    case 16:
    case 32: {
        if (plain32(f))
            return device(colour);
        const Channels c = channelsOf(f);
        return c.red.narrow(colour[2]) | c.green.narrow(colour[1]) | c.blue.narrow(colour[0]);
    }
    default:
        return 0;
    }
}

// x0 counts pixels, not bytes, so a run may begin inside a byte at 1 or 4 bits. The caller
// provides room for count values in out.
void convertRowTo32(const PixelFormat& f, const std::uint8_t* row, int x0, int count,
                    std::uint32_t* out) {
    switch (f.bitCount) {
    case 1:
        return convertIndices<1>(f, row, x0, count, out);
    case 4:
        return convertIndices<4>(f, row, x0, count, out);
    case 8:
        return convertIndices<8>(f, row, x0, count, out);
    case 16:
        return convertMasked<16>(f, row, x0, count, out);
    case 24:
        for (int i = 0; i < count; ++i)
            out[i] = readPixelAt<24>(row, x0 + i);
        return;
    case 32:
        if (plain32(f)) {
            for (int i = 0; i < count; ++i)
                out[i] = readPixelAt<32>(row, x0 + i) & ColourMask;
            return;
        }
        return convertMasked<32>(f, row, x0, count, out);
    default:
        // An unknown depth still fills the output, so the caller never reads unset pixels.
        for (int i = 0; i < count; ++i)
            out[i] = 0;
        return;
    }
}

} // namespace gdi
