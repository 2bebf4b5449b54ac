// Marking the pixels of a stored row that differ from a key value, one loop per depth that the
// compiler can vectorise.
#include "platform/gdi/internal/RowRuns.h"

#include <algorithm>

namespace gdi {

namespace {

// At 24 bits each byte is compared with the key's byte at the same place. On x86 the compiler
// makes one copy of the loop per instruction set and the loader picks the best one: with byte
// shuffles (nearly every x86-64 processor) it compares sixteen or thirty-two pixels at a time.
#if defined(__x86_64__) && defined(__GNUC__)
#define HLVRY_CLONES_FOR_SHUFFLES [[gnu::target_clones("avx2", "ssse3", "default")]]
#else
#define HLVRY_CLONES_FOR_SHUFFLES
#endif
HLVRY_CLONES_FOR_SHUFFLES void markRow24(const std::uint8_t* row, int count, std::uint32_t key,
                                         std::uint8_t* kept) {
    const std::uint8_t k0 = key & 0xFF, k1 = (key >> 8) & 0xFF, k2 = (key >> 16) & 0xFF;
    for (int x = 0; x < count; ++x)
        kept[x] = (row[3 * x] != k0) | (row[3 * x + 1] != k1) | (row[3 * x + 2] != k2);
}

template <int Depth>
void markRow(const std::uint8_t* row, int count, std::uint32_t key, std::uint8_t* kept) {
    if constexpr (Depth == 1) {
        // Whole bytes first: eight marks from each.
        const int whole = count / 8;
        for (int i = 0; i < whole; ++i) {
            const unsigned bits = key ? ~row[i] : row[i];
            for (int j = 0; j < 8; ++j)
                kept[8 * i + j] = static_cast<std::uint8_t>((bits >> (7 - j)) & 1);
        }
        for (int x = 8 * whole; x < count; ++x)
            kept[x] = readPixelAt<1>(row, x) != key;
    } else if constexpr (Depth == 4) {
        for (int i = 0; i < count / 2; ++i) {
            kept[2 * i] = (row[i] >> 4) != key;
            kept[2 * i + 1] = (row[i] & 0x0F) != key;
        }
        if (count & 1)
            kept[count - 1] = (row[count / 2] >> 4) != key;
    } else if constexpr (Depth == 24) {
        markRow24(row, count, key, kept);
    } else {
        for (int x = 0; x < count; ++x)
            kept[x] = readPixelAt<Depth>(row, x) != key;
    }
}

} // namespace

void markRowKept(int bitCount, const std::uint8_t* row, int count, std::uint32_t key,
                 std::uint8_t* kept) {
    // A key no pixel of the depth can hold: every pixel differs from it.
    if (bitCount < 32 && key >> bitCount) {
        std::fill(kept, kept + count, std::uint8_t{1});
        return;
    }
    switch (bitCount) {
    case 1:
        return markRow<1>(row, count, key, kept);
    case 4:
        return markRow<4>(row, count, key, kept);
    case 8:
        return markRow<8>(row, count, key, kept);
    case 16:
        return markRow<16>(row, count, key, kept);
    case 24:
        return markRow<24>(row, count, key, kept);
    case 32:
        return markRow<32>(row, count, key, kept);
    default:
        std::fill(kept, kept + count, std::uint8_t{0});
        return;
    }
}

} // namespace gdi
