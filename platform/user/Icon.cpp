/*
 * Decodes icon resource bytes into pixel arrays and draws them. Icon::fromImage checks the header
 * and the sizes, then fills two top-down arrays, colour and mask, with one entry per pixel.
 * LoadIconA goes from the group directory to the best image number, decodes that image and keeps
 * its handle for later calls, while CreateIconFromResourceEx decodes anew for its caller. Both put
 * the icon in the gdi object table, where DestroyIcon and DrawIconEx find it by handle, and the
 * `stock` flag tells DestroyIcon which icons to leave in place.
 */
#include "platform/user/Icon.h"
#include "platform/user/internal/Icon.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/Painter.h"
#include "platform/kernel/Resources.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::size_t GroupHeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;
constexpr WORD GroupTypeIcon = 1;

std::uint16_t word(const BYTE* b) {
    // Low byte first, read one at a time, so the value need not be aligned and the byte order of
    // the machine does not matter.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}
std::uint32_t dword(const BYTE* b) {
    return static_cast<std::uint32_t>(word(b)) | (static_cast<std::uint32_t>(word(b + 2)) << 16);
}
std::size_t strideOf(int width, int bits) {
    // Rows are padded to whole groups of 4 bytes: at 1 bit per pixel, a width of 20 takes 4 bytes
    // and a width of 33 takes 8.
    return static_cast<std::size_t>(((width * bits + 31) / 32) * 4);
}

} // namespace

namespace user {

// The image is a BITMAPINFOHEADER with twice the icon's height, the colour table, the colour
// bits and the 1-bit AND mask, both bottom-up.
std::unique_ptr<Icon> Icon::fromImage(const BYTE* bits, std::size_t size) {
    // The size test comes before the first read of the header. An image stored as PNG does not
    // start with 40 and is refused here.
    if (!bits || size < InfoHeaderSize || dword(bits) != InfoHeaderSize)
        return nullptr;
    const auto width = static_cast<std::int32_t>(dword(bits + 4));
    const auto doubled = static_cast<std::int32_t>(dword(bits + 8));
    const int bitCount = word(bits + 14);
    // The bounds keep the size sums below small. The height must be even because it counts the
    // colour rows and the mask rows together; the last two tests want one plane and no
    // compression.
    if (width <= 0 || width > 256 || doubled <= 0 || doubled % 2 || doubled > 512 ||
        word(bits + 12) != 1 || dword(bits + 16) != 0)
        return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return nullptr;
    const int height = doubled / 2;
    std::size_t colours = bitCount <= 8 ? dword(bits + 32) : 0;
    // A count of 0 stands for a full table, so 4 bits give 16 entries. A count too large for the
    // bit depth is treated the same way.
    if (bitCount <= 8 && (colours == 0 || colours > (1u << bitCount)))
        colours = std::size_t(1) << bitCount;
    const std::size_t colourStride = strideOf(width, bitCount);
    const std::size_t maskStride = strideOf(width, 1);
    const std::size_t tableAt = InfoHeaderSize;
    const std::size_t colourAt = tableAt + 4 * colours;
    const std::size_t maskAt = colourAt + colourStride * static_cast<std::size_t>(height);
    // For 32 x 32 at 4 bits with 16 colours, the table starts at 40, the colour rows at 104 and
    // the mask at 616, and the image must have at least 744 bytes. The loops below rely on this
    // test and check no offsets of their own.
    if (maskAt + maskStride * static_cast<std::size_t>(height) > size)
        return nullptr;

    auto icon = std::make_unique<Icon>();
    icon->width = width;
    icon->height = height;
    icon->colour.resize(static_cast<std::size_t>(width) * height);
    icon->mask.resize(icon->colour.size());
    auto paletteColour = [&](std::size_t index) -> COLORREF {
        // A short table may leave pixel values without an entry. They become black, because
        // reading on would take colour bits for palette entries.
        if (index >= colours)
            return 0;
        const BYTE* e = bits + tableAt + 4 * index;
        // Table entries are stored blue, green, red.
        return RGB(e[2], e[1], e[0]);
    };
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so y = 0 reads the last one and the arrays come out top-down.
        const BYTE* row = bits + colourAt + colourStride * static_cast<std::size_t>(height - 1 - y);
        const BYTE* maskRow = bits + maskAt + maskStride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            COLORREF c = 0;
            switch (bitCount) {
            case 1:
                // The leftmost pixel is in the highest bit: x = 0 shifts by 7, x = 7 by 0.
                c = paletteColour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // Two pixels share a byte, the even x in the high half.
                c = paletteColour(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
                break;
            case 8:
                c = paletteColour(row[x]);
                break;
            case 24:
                c = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
                // The fourth byte of each pixel is not used; transparency comes from the mask
                // alone.
                c = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            icon->colour[at] = c;
            icon->mask[at] = (maskRow[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return icon;
}

} // namespace user

int LookupIconIdFromDirectoryEx(const BYTE* directory, BOOL icon, int width, int height, UINT) {
    // The length of the directory is not passed in, so a caller must supply all the entries that
    // its count names.
    if (!directory || !icon || word(directory) != 0 || word(directory + 2) != GroupTypeIcon)
        return 0;
    if (width == 0)
        width = StandardIconSize;
    if (height == 0)
        height = StandardIconSize;
    const int count = word(directory + 4);
    int best = 0;
    long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        const BYTE* e = directory + GroupHeaderSize + GroupEntrySize * static_cast<std::size_t>(i);
        // A byte cannot hold 256, so 0 stands for it.
        const int w = e[0] ? e[0] : 256;
        const int h = e[1] ? e[1] : 256;
        const int bits = word(e + 6);
        // Smaller is better: exact first, then larger images by how much larger, then smaller
        // ones; more colours break ties.
        const int dw = w - width;
        const int dh = h - height;
        // For a wanted 32 x 32, an image of 48 x 48 has distance 32 and one of 16 x 16 has 100032,
        // so anything smaller in either direction loses to every image that is large enough.
        const long distance = dw >= 0 && dh >= 0 ? dw + dh : 100000L - dw - dh;
        // The factor 64 makes one pixel of distance outweigh the usual bit counts of up to 32. Two
        // exact matches at 8 and 4 bits score -8 and -4, and the first wins.
        const long score = distance * 64 - bits;
        if (best == 0 || score < bestScore) {
            best = word(e + 12);
            bestScore = score;
        }
    }
    return best;
}

HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD, int, int, UINT) {
    if (!icon)
        return nullptr;
    // The wanted size is not used: the icon keeps the size of its image, and DrawIconEx does any
    // stretching.
    return gdi::addObject<HICON>(user::Icon::fromImage(bits, size));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    HRSRC group = FindResourceA(instance, name, RT_GROUP_ICON);
    if (!group)
        return nullptr;
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(instance, group)));
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, StandardIconSize, StandardIconSize,
                                               LR_DEFAULTCOLOR);
    // A number of 0 means that no image was chosen, so no lookup is made for it.
    HRSRC image =
        id ? FindResourceA(instance, MAKEINTRESOURCE(static_cast<WORD>(id)), RT_ICON) : nullptr;
    if (!image)
        return nullptr;
    // One shared icon per image, made on first use: it lives as long as the program.
    static std::map<HRSRC, HICON> shared;
    // The key is the image, not the name, so groups that lead to the same image share one handle.
    if (auto found = shared.find(image); found != shared.end())
        return found->second;
    auto icon =
        user::Icon::fromImage(static_cast<const BYTE*>(LockResource(LoadResource(instance, image))),
                              SizeofResource(instance, image));
    if (!icon)
        return nullptr;
    // Set before the icon moves into the table, so that DestroyIcon never finds it without the
    // flag.
    icon->stock = true;
    HICON handle = gdi::addObject<HICON>(std::move(icon));
    // A failed handle is not stored, so a later call tries again.
    if (handle)
        shared.emplace(image, handle);
    return handle;
}

BOOL DestroyIcon(HICON icon) {
    auto& objects = gdi::ObjectTable::instance();
    user::Icon* i = objects.find<user::Icon>(icon);
    if (!i)
        return FALSE;
    // A shared icon reports success but stays, since other users of LoadIconA may hold the same
    // handle.
    return i->stock ? TRUE : (objects.remove(icon) ? TRUE : FALSE);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
    gdi::DeviceContext* context = gdi::DeviceContext::from(dc);
    const user::Icon* i = gdi::ObjectTable::instance().find<user::Icon>(icon);
    if (!context || !i)
        return FALSE;
    if ((flags & DI_NORMAL) == 0)
        return FALSE;
    if (width == 0)
        width = flags & DI_DEFAULTSIZE ? StandardIconSize : i->width;
    if (height == 0)
        height = flags & DI_DEFAULTSIZE ? StandardIconSize : i->height;
    gdi::Bitmap* target = context->target();
    if (!target || width < 0 || height < 0)
        return FALSE;
    const POINT o = context->origin();
    const gdi::Region& clip = context->clip();
    gdi::RegionBox drawn{0, 0, 0, 0};
    for (int dy = 0; dy < height; ++dy) {
        // Scaling down the index picks the source row: for an icon 16 high drawn 32 high, dy = 31
        // gives 15. The result stays below the icon's height because dy is below `height`.
        const int sy = dy * i->height / height;
        const int py = y + dy + o.y;
        for (int dx = 0; dx < width; ++dx) {
            const int px = x + dx + o.x;
            // Tested for each pixel, so an icon partly outside the bitmap or the clip region still
            // draws the rest.
            if (px < 0 || py < 0 || px >= target->width || py >= target->height ||
                !clip.contains(px, py))
                continue;
            const std::size_t at = static_cast<std::size_t>(sy) * i->width +
                                   static_cast<std::size_t>(dx * i->width / width);
            COLORREF result = gdi::Painter::get(*target, px, py);
            // Where the mask is 0 the destination turns black, so the XOR below yields the plain
            // colour. Where it is 1 the destination stays, and the XOR leaves it alone for black
            // and inverts it for white.
            if (flags & DI_MASK)
                result = i->mask[at] ? result : 0;
            if (flags & DI_IMAGE)
                result = (flags & DI_MASK) ? (result ^ i->colour[at]) & 0x00FFFFFF : i->colour[at];
            gdi::Painter::put(*target, px, py, result);
            // Equal x edges mean that no pixel has been drawn yet. The box excludes its right and
            // bottom edges, hence the + 1.
            if (drawn.x1 == drawn.x2) {
                drawn = {px, py, px + 1, py + 1};
            } else {
                drawn.x1 = std::min(drawn.x1, px);
                drawn.y1 = std::min(drawn.y1, py);
                drawn.x2 = std::max(drawn.x2, px + 1);
                drawn.y2 = std::max(drawn.y2, py + 1);
            }
        }
    }
    // An icon that is wholly clipped away reports no drawn area but still counts as success.
    if (drawn.x1 != drawn.x2)
        context->noteDrawn(drawn);
    return TRUE;
}
