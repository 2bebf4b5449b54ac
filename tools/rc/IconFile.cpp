/*
 * Takes an .ico file apart, checking each image before it can become a resource, and writes the
 * group directory that refers to the images by number. readIconFile loads the whole file, tests
 * the directory and its entries against the file's size, then compares each entry with the header
 * inside its image. groupIconDirectory writes the entry fields out again, with a resource number
 * where the file had an offset.
 */
#include "tools/rc/IconFile.h"

#include "tools/rc/ByteWriter.h"

#include <fstream>
#include <iterator>

namespace rc {

namespace {

constexpr std::size_t DirectorySize = 6;
constexpr std::size_t EntrySize = 16;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint16_t TypeIconFile = 1;

// Reads little-endian whatever the host and does no bounds check: the caller must already know
// that at + 1 lies inside b.
std::uint16_t word(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t dword(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(word(b, at)) |
           (static_cast<std::uint32_t>(word(b, at + 2)) << 16);
}

} // namespace

std::vector<IconImage> readIconFile(const SourcePlace& place, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError(place, "cannot open icon file '" + path + "'");
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    auto broken = [&](const std::string& why) {
        return CompileError(place, "broken icon file '" + path + "': " + why);
    };
    if (file.size() < DirectorySize || word(file, 0) != 0 || word(file, 2) != TypeIconFile)
        throw broken("no icon directory");
    const std::uint16_t count = word(file, 4);
    if (count == 0)
        throw broken("no images");
    if (file.size() < DirectorySize + EntrySize * count)
        throw broken("directory runs past the end of the file");

    std::vector<IconImage> images;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t e = DirectorySize + EntrySize * i;
        IconImage image;
        image.width = file[e];
        image.height = file[e + 1];
        image.colourCount = file[e + 2];
        image.planes = word(file, e + 4);
        image.bitCount = word(file, e + 6);
        const std::uint32_t size = dword(file, e + 8);
        const std::uint32_t offset = dword(file, e + 12);
        // The order matters: offset is tested first so that the subtraction can't wrap. Testing
        // offset + size in 32 bits would let 0xFFFFFFF0 + 0x40 wrap to 0x30 and pass. The minimum
        // size makes the fixed header reads below valid.
        if (offset > file.size() || size > file.size() - offset || size < InfoHeaderSize)
            throw broken("image " + std::to_string(i) + " lies outside the file");
        image.bytes.assign(file.begin() + offset, file.begin() + offset + size);

        const auto& b = image.bytes;
        if (dword(b, 0) != InfoHeaderSize)
            throw broken("image " + std::to_string(i) + " is not a BITMAPINFOHEADER image");
        const auto width = static_cast<std::int32_t>(dword(b, 4));
        const auto height = static_cast<std::int32_t>(dword(b, 8));
        const std::uint16_t planes = word(b, 12);
        const std::uint16_t bits = word(b, 14);
        const std::uint32_t compression = dword(b, 16);
        const int wantWidth = image.width ? image.width : 256;
        const int wantHeight = image.height ? image.height : 256;
        // The header's height counts the colour rows and the mask rows, so a 32 by 32 image must
        // say 64.
        if (width != wantWidth || height != 2 * wantHeight)
            throw broken("image " + std::to_string(i) + " has a size other than its entry's");
        if (planes != 1 || compression != 0 ||
            (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
            throw broken("image " + std::to_string(i) + " has an unsupported pixel format");
        // A colour count of 0 means the full palette for the depth, for example 256 entries at 8
        // bits. Deeper images count no palette.
        std::uint32_t colours = bits <= 8 ? dword(b, 32) : 0;
        if (bits <= 8 && colours == 0)
            colours = 1u << bits;
        if (colours > (1u << (bits <= 8 ? bits : 0)) && bits <= 8)
            throw broken("image " + std::to_string(i) + " has too many colours");
        // Rows are padded to 4 bytes: 48 pixels at 1 bit need 6 bytes and take 8.
        const auto stride = [](int w, int bitCount) {
            return static_cast<std::size_t>(((w * bitCount + 31) / 32) * 4);
        };
        // Header, palette, colour rows and 1-bit mask rows. For 32 by 32 at 4 bits: 40 + 64 + (16
        // + 4) * 32 = 744 bytes. Longer images are accepted and keep their extra bytes.
        const std::size_t need =
            InfoHeaderSize + 4 * static_cast<std::size_t>(colours) +
            (stride(width, bits) + stride(width, 1)) * static_cast<std::size_t>(wantHeight);
        if (b.size() < need)
            throw broken("image " + std::to_string(i) + " is shorter than its pixels");
        if (image.bitCount == 0)
            image.bitCount = bits;
        if (image.planes == 0)
            image.planes = 1;
        images.push_back(std::move(image));
    }
    return images;
}

std::vector<std::uint8_t> groupIconDirectory(const std::vector<IconImage>& images,
                                             std::uint16_t firstId) {
    ByteWriter w;
    w.word(0);
    w.word(TypeIconFile);
    w.word(static_cast<std::uint16_t>(images.size()));
    std::uint16_t id = firstId;
    for (const IconImage& image : images) {
        w.byte(image.width);
        w.byte(image.height);
        w.byte(image.colourCount);
        w.byte(0);
        w.word(image.planes);
        w.word(image.bitCount);
        w.dword(static_cast<std::uint32_t>(image.bytes.size()));
        // Numbers run on from firstId in the order of images, so the caller must number its
        // RT_ICON resources in the same way, as Parser::icon does.
        w.word(id++);
    }
    return w.take();
}

} // namespace rc
