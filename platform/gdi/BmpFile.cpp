// Reading BMP files: the file header, the bitmap header variants, channel masks, the colour table
// and the pixel rows, each checked against the real file size before anything is allocated.
// Start at decodeBmp at the bottom; the rules it applies are listed in docs/bmp-files.md.
#include "platform/gdi/internal/BmpFile.h"

#include "platform/gdi/internal/RleDecoder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi {

namespace {

constexpr std::uint32_t BiJpeg = 4;
constexpr std::uint32_t BiPng = 5;
constexpr std::uint32_t BiAlphaBitfields = 6;
constexpr std::size_t FileHeaderSize = 14;
// About 25000 dots per inch; larger densities only come from broken writers.
constexpr std::int32_t MaxPelsPerMeter = 1'000'000;

// Little-endian fields of the file; callers check the bounds first.
struct Bytes {
    // A view only; the file's bytes must outlive it.
    std::span<const std::uint8_t> data;
    std::uint16_t u16(std::size_t at) const { return std::uint16_t(data[at] | data[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const {
        // The casts come before the shifts because a byte would otherwise be promoted to a signed
        // int, and a top byte of 0x80 or more would be shifted into its sign bit.
        return data[at] | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16 |
               std::uint32_t(data[at + 3]) << 24;
    }
    std::int32_t i32(std::size_t at) const { return std::int32_t(u32(at)); }
};

// What the bitmap header says, in one shape for every header variant.
struct Header {
    std::uint32_t size = 0;
    std::int64_t width = 0, height = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t compression = BiRgb;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    bool core = false;             // BITMAPCOREHEADER: 16-bit Sizes, 3-byte colour entries
    bool os2 = false;              // OS/2 2.x: compressions 3 and 4 mean Huffman and RLE24
    std::size_t masksInHeader = 0; // channel masks that are part of the header itself
};

bool knownHeaderSize(std::uint32_t size) {
    static constexpr std::uint32_t Sizes[] = {12, 16, 40, 52, 56, 64, 108, 124};
    return std::find(std::begin(Sizes), std::end(Sizes), size) != std::end(Sizes);
}

Header readHeader(const Bytes& f, std::uint32_t size) {
    constexpr std::size_t at = FileHeaderSize;
    Header h;
    h.size = size;
    if (size == 12) {
        h.core = true;
        h.width = f.u16(at + 4);
        h.height = f.u16(at + 6);
        h.planes = f.u16(at + 8);
        h.bitCount = f.u16(at + 10);
        return h;
    }
    h.os2 = size == 16 || size == 64;
    h.width = f.i32(at + 4);
    h.height = f.i32(at + 8);
    h.planes = f.u16(at + 12);
    h.bitCount = f.u16(at + 14);
    if (size >= 40) {
        h.compression = f.u32(at + 16);
        h.sizeImage = f.u32(at + 20);
        h.xPelsPerMeter = f.i32(at + 24);
        h.yPelsPerMeter = f.i32(at + 28);
        h.clrUsed = f.u32(at + 32);
    }
    if (size == 52) {
        h.masksInHeader = 3;
    } else if (size == 56 || size == 108 || size == 124) {
        h.masksInHeader = 4;
    }
    return h;
}

// The reason a compression (with its bit count) cannot be read, or nullptr when it can.
const char* compressionProblem(const Header& h) {
    if (h.os2 && (h.compression == 3 || h.compression == 4)) {
        return h.compression == 3 ? "OS/2 Huffman compression is not supported"
                                  : "OS/2 24-bit RLE compression is not supported";
    }
    switch (h.compression) {
    case BiRgb:
        return nullptr;
    case BiRle8:
        return h.bitCount == 8 ? nullptr : "BI_RLE8 needs 8 bits per pixel";
    case BiRle4:
        return h.bitCount == 4 ? nullptr : "BI_RLE4 needs 4 bits per pixel";
    case BiBitfields:
    case BiAlphaBitfields:
        return h.bitCount == 16 || h.bitCount == 32 ? nullptr : "bit fields need 16 or 32 bits";
    case BiJpeg:
        return "embedded JPEG images are not supported";
    case BiPng:
        return "embedded PNG images are not supported";
    default:
        return "unknown compression";
    }
}

// Channel masks must be contiguous, disjoint, inside the pixel, and name all three colours.
bool masksValid(const std::array<std::uint32_t, 4>& masks, unsigned bitCount) {
    if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0) {
        return false;
    }
    std::uint32_t seen = 0;
    for (const std::uint32_t m : masks) {
        // Only alpha can be zero here, since the colours were checked above. It has to be skipped,
        // as shifting by its 32 trailing zeros would be undefined.
        if (m == 0) {
            continue;
        }
        // Shifted down to bit 0, an unbroken run of ones plus one is a power of two: 0x07E0 gives
        // 0x3F + 1 = 0x40 and passes, while 0x0500 gives 5 + 1 = 6 and fails. The sum is 64-bit so
        // that a full 32-bit mask does not wrap to zero.
        const std::uint64_t run = std::uint64_t(m >> std::countr_zero(m)) + 1;
        if (!std::has_single_bit(run) || (m & seen) != 0 ||
            (bitCount == 16 && (m & 0xFFFF0000u) != 0)) {
            return false;
        }
        seen |= m;
    }
    return true;
}

// Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
// bytes.
std::uint64_t rowBytes(std::uint64_t width, unsigned bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// Copies uncompressed rows into the image, bottom row first, widening 2-bit indices to 4 bits.
void copyRows(std::span<const std::uint8_t> pixels, std::uint64_t srcStride, bool topDown,
              unsigned srcBits, DibImage& image) {
    for (std::int32_t r = 0; r < image.height; ++r) {
        const std::uint8_t* src = pixels.data() + std::size_t(r) * srcStride;
        // The image is kept bottom row first, so a top-down file is turned over: with height 3,
        // file row 0 goes to image row 2.
        const std::int32_t row = topDown ? image.height - 1 - r : r;
        std::uint8_t* dst = image.bits.data() + std::size_t(row) * image.stride;
        if (srcBits != 2) {
            // For every depth but 2 bits the file row and the image row have the same stride,
            // padding included.
            std::memcpy(dst, src, image.stride);
            continue;
        }
        // Each step turns two pixels into one byte. The source byte 0x1B holds 0, 1, 2, 3 and
        // becomes 0x01, 0x23. Since x is even, both pixels of a pair share a source byte; with an
        // odd width the last low half is filled from whatever bits follow the row's final pixel.
        for (std::int32_t x = 0; x < image.width; x += 2) {
            const unsigned a = (src[x / 4] >> (6 - 2 * (x % 4))) & 3;
            const unsigned b = (src[x / 4] >> (4 - 2 * (x % 4))) & 3;
            dst[x / 2] = std::uint8_t(a << 4 | b);
        }
    }
}

// Whether every pixel of a palette image indexes one of the first `entries` colours.
bool indicesBelow(const DibImage& image, std::size_t entries) {
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (image.rawPixel(x, y) >= entries) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::optional<DibImage> decodeBmp(std::span<const std::uint8_t> file, std::string* whyNot) {
    return decodeBmp(file, BmpLimits{}, whyNot);
}

std::optional<DibImage> decodeBmp(std::span<const std::uint8_t> file, const BmpLimits& limits,
                                  std::string* whyNot) {
    auto refuse = [whyNot](const char* reason) {
        if (whyNot) {
            *whyNot = reason;
        }
        return std::optional<DibImage>{};
    };
    const Bytes f{file};
    const std::uint64_t fileSize = file.size();

    // File header and bitmap header.
    if (fileSize < FileHeaderSize + 4) {
        return refuse("file is too short for a BMP header");
    }
    if (file[0] != 'B' || file[1] != 'M') {
        return refuse("not a BMP file");
    }
    // A smaller recorded size is a harmless writer's slip; a larger one means a cut-off file.
    if (f.u32(2) > fileSize) {
        return refuse("file is shorter than its header says");
    }
    const std::uint32_t offBits = f.u32(10);
    const std::uint32_t headerSize = f.u32(14);
    if (!knownHeaderSize(headerSize)) {
        return refuse("unknown bitmap header size");
    }
    if (FileHeaderSize + headerSize > fileSize) {
        return refuse("file ends inside the bitmap header");
    }
    const Header h = readHeader(f, headerSize);

    // Plain facts about the picture.
    if (h.planes != 1) {
        return refuse("plane count is not 1");
    }
    if (const char* problem = compressionProblem(h)) {
        return refuse(problem);
    }
    static constexpr std::uint16_t Depths[] = {1, 2, 4, 8, 16, 24, 32};
    if (std::find(std::begin(Depths), std::end(Depths), h.bitCount) == std::end(Depths)) {
        return refuse("unsupported bit count");
    }
    const bool topDown = h.height < 0;
    const std::int64_t height = topDown ? -h.height : h.height;
    if (h.width <= 0 || height == 0) {
        return refuse("width or height is zero or negative");
    }
    if (h.width > limits.maxSide || height > limits.maxSide) {
        return refuse("image is too large");
    }
    const bool rle = h.compression == BiRle8 || h.compression == BiRle4;
    if (rle && topDown) {
        return refuse("compressed images cannot be top-down");
    }
    if (h.xPelsPerMeter < 0 || h.xPelsPerMeter > MaxPelsPerMeter || h.yPelsPerMeter < 0 ||
        h.yPelsPerMeter > MaxPelsPerMeter) {
        return refuse("pixel density is absurd");
    }
    const unsigned outBits = h.bitCount == 2 ? 4 : h.bitCount;
    const std::uint64_t outStride = rowBytes(std::uint64_t(h.width), outBits);
    if (outStride * std::uint64_t(height) > limits.maxPixelBytes) {
        return refuse("image is too large");
    }

    // Channel masks: in the header for the longer headers, else right after it.
    std::array<std::uint32_t, 4> masks{};
    std::uint64_t tableStart = FileHeaderSize + headerSize;
    if (h.compression == BiBitfields || h.compression == BiAlphaBitfields) {
        const std::size_t wanted = h.compression == BiBitfields ? 3 : 4;
        const std::size_t fromHeader = std::min(h.masksInHeader, wanted);
        const std::size_t extra = wanted - fromHeader;
        if (tableStart + 4 * extra > fileSize) {
            return refuse("file ends inside the channel masks");
        }
        const std::size_t inHeader = h.masksInHeader; // v4/v5 and 56 bytes carry alpha too
        for (std::size_t i = 0; i < inHeader; ++i) {
            masks[i] = f.u32(FileHeaderSize + 40 + 4 * i);
        }
        for (std::size_t i = 0; i < extra; ++i) {
            masks[fromHeader + i] = f.u32(std::size_t(tableStart) + 4 * i);
        }
        tableStart += 4 * extra;
        if (!masksValid(masks, h.bitCount)) {
            return refuse("channel masks are missing, overlapping or not contiguous");
        }
    }

    // Colour table: biClrUsed entries (0: all 2^n); an OS/2 1.x table fills the gap up to the
    // pixels. Entries past 2^n are never indexed and are dropped.
    DibImage image;
    std::size_t validColours = 0;
    std::uint64_t tableEnd = tableStart;
    if (h.bitCount <= 8) {
        const std::uint64_t full = std::uint64_t(1) << h.bitCount;
        const unsigned entrySize = h.core ? 3 : 4;
        std::uint64_t declared = h.clrUsed != 0 ? h.clrUsed : full;
        if (h.core) {
            declared = offBits > tableStart ? std::min(full, (offBits - tableStart) / 3) : 0;
        }
        if (declared == 0) {
            return refuse("colour table is missing");
        }
        tableEnd = tableStart + declared * entrySize;
        if (tableEnd > fileSize) {
            return refuse("colour table runs past the end of the file");
        }
        validColours = std::size_t(std::min(declared, full));
        image.format.colours.assign(std::size_t(1) << outBits, Quad{0, 0, 0, 0});
        for (std::size_t i = 0; i < validColours; ++i) {
            const std::uint8_t* e = file.data() + tableStart + i * entrySize;
            image.format.colours[i] = {e[0], e[1], e[2], 0};
        }
    }

    // Pixel data, whose size is checked before the image is allocated.
    if (offBits < tableEnd) {
        return refuse("pixel data starts inside the headers or colour table");
    }
    if (offBits > fileSize) {
        return refuse("pixel data offset is past the end of the file");
    }
    std::span<const std::uint8_t> pixels = file.subspan(offBits);
    if (h.sizeImage > pixels.size()) {
        return refuse("header claims more pixel data than the file holds");
    }
    const std::uint64_t srcStride = rowBytes(std::uint64_t(h.width), h.bitCount);
    if (!rle && srcStride * std::uint64_t(height) > pixels.size()) {
        return refuse("pixel data is cut short");
    }
    if (rle && h.sizeImage != 0) {
        pixels = pixels.first(h.sizeImage);
    }

    image.width = std::int32_t(h.width);
    image.height = std::int32_t(height);
    image.format.bitCount = int(outBits);
    image.xPelsPerMeter = h.xPelsPerMeter;
    image.yPelsPerMeter = h.yPelsPerMeter;
    image.stride = std::uint32_t(outStride);
    image.bits.assign(std::size_t(outStride * std::uint64_t(height)), 0);
    if (rle) {
        if (!decodeRle(pixels, h.bitCount, image.width, image.height, image.stride, image.bits,
                       whyNot)) {
            return std::nullopt;
        }
    } else {
        copyRows(pixels, srcStride, topDown, h.bitCount, image);
    }
    if (h.bitCount <= 8 && validColours < (std::size_t(1) << h.bitCount) &&
        !indicesBelow(image, validColours)) {
        return refuse("pixels index colours beyond the colour table");
    }

    if (h.compression == BiBitfields || h.compression == BiAlphaBitfields) {
        image.compression = BiBitfields;
        image.format.redMask = masks[0];
        image.format.greenMask = masks[1];
        image.format.blueMask = masks[2];
        image.format.alphaMask = masks[3];
    } else if (h.bitCount == 16 || h.bitCount == 32) {
        const PixelFormat standard = PixelFormat::standard(h.bitCount);
        image.format.redMask = standard.redMask;
        image.format.greenMask = standard.greenMask;
        image.format.blueMask = standard.blueMask;
    }
    return image;
}

std::optional<DibImage> loadBmpFile(const std::string& path, std::string* whyNot) {
    return loadBmpFile(path, BmpLimits{}, whyNot);
}

std::optional<DibImage> loadBmpFile(const std::string& path, const BmpLimits& limits,
                                    std::string* whyNot) {
    auto refuse = [whyNot](const char* reason) {
        if (whyNot) {
            *whyNot = reason;
        }
        return std::optional<DibImage>{};
    };
    // O_NONBLOCK: opening a FIFO or a device must not wait for a writer or the hardware. Only a
    // regular file is read, and for one the flag changes nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return refuse("cannot open the file");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return refuse("not a regular file");
    }
    if (std::uint64_t(st.st_size) > limits.maxFileBytes) {
        return refuse("file is too large");
    }
    std::vector<std::uint8_t> data(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return refuse("cannot read the file");
        }
        done += std::size_t(n);
    }
    return decodeBmp(data, limits, whyNot);
}

} // namespace gdi
