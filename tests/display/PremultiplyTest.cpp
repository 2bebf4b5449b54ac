// Pixels premultiplied by their alpha, as compositors take them: each colour channel c becomes
// c * a / 255 rounded to the nearest, for every channel value and alpha; and a row gives what
// each of its pixels gives, whatever its alphas and length, every word of the row written and
// the pixels' top bytes ignored.
#include "platform/display/Premultiply.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Premultiply, EachChannelIsScaledByTheAlphaRoundedToTheNearest) {
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; ++c) {
            auto scaled = [a](std::uint32_t v) { return (2 * v * a + 255) / 510; };
            // Each channel a different value, and the top byte of the pixel ignored.
            const std::uint32_t red = c, green = 255 - c, blue = c * 7 % 256;
            const std::uint32_t pixel = 0xab000000u | red << 16 | green << 8 | blue;
            const std::uint32_t expected =
                a << 24 | scaled(red) << 16 | scaled(green) << 8 | scaled(blue);
            ASSERT_EQ(display::premultiplied(pixel, a), expected) << "alpha " << a << ", " << c;
        }
}

TEST(Premultiply, ARowGivesWhatEachOfItsPixelsGives) {
    // Sixteen transparent (a stretch that goes at once), sixteen transparent but for the last,
    // sixteen partly covered, eight opaque, then every alpha once, then a short tail.
    std::vector<std::uint8_t> alpha(31, 0);
    alpha.insert(alpha.end(), 17, 200);
    alpha.insert(alpha.end(), 8, 255);
    for (int a = 0; a < 256; ++a)
        alpha.push_back(static_cast<std::uint8_t>(a * 37 % 256));
    for (std::uint8_t a : {0, 0, 255, 128, 1})
        alpha.push_back(a);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i < alpha.size(); ++i)
        pixels.push_back(static_cast<std::uint32_t>(0x123456u * (i + 1)));
    const int all = static_cast<int>(alpha.size());
    for (int count : {0, 3, 8, 16, 17, 32, 40, 56, all}) {
        SCOPED_TRACE(count);
        std::vector<std::uint32_t> out(alpha.size(), 0xdeadbeefu);
        display::premultipliedRow(pixels.data(), alpha.data(), out.data(), count);
        for (std::size_t x = 0; x < alpha.size(); ++x)
            ASSERT_EQ(out[x],
                      int(x) < count ? display::premultiplied(pixels[x], alpha[x]) : 0xdeadbeefu)
                << "at " << x;
    }
}

} // namespace
