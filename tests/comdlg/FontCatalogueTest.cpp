// The font dialog's catalogue from the installed fonts, and its size conversions.
#include "platform/comdlg/font/internal/FontCatalogue.h"
#include "platform/comdlg/font/internal/FontSize.h"

#include <gtest/gtest.h>

#include <string>

using namespace comdlg;

namespace {

// A family without the named style gives a null pointer, which counts as no match, so callers can
// ask for a style that may be missing. Weight and slant must both match exactly.
bool hasStyle(const FontFamily& family, const char* name, int weight, bool italic) {
    const FontStyle* style = findStyle(family, name);
    return style && style->weight == weight && style->italic == italic;
}

} // namespace

TEST(FontCatalogue, FamiliesCarryTheirRealStyles) {
    const std::vector<FontFamily>& families = fontCatalogue(true);
    // The query is in lower case while the stored name is not, so the lookup has to ignore case
    // yet hand back the name as the catalogue spells it.
    const FontFamily* liberation = findFamily(families, "liberation sans");
    ASSERT_NE(liberation, nullptr);
    EXPECT_EQ(liberation->name, "Liberation Sans");
    EXPECT_EQ(liberation->styles.size(), 4u);
    EXPECT_TRUE(hasStyle(*liberation, "Regular", 400, false));
    EXPECT_TRUE(hasStyle(*liberation, "Bold", 700, false));
    EXPECT_TRUE(hasStyle(*liberation, "Italic", 400, true));
    EXPECT_TRUE(hasStyle(*liberation, "Bold Italic", 700, true));
    EXPECT_EQ(liberation->styles.front().name, "Regular"); // upright first, by weight

    // A demi-bold face reports its own weight, 600, not a rounded 700.
    if (const FontFamily* bookman = findFamily(families, "URW Bookman")) {
        EXPECT_TRUE(hasStyle(*bookman, "Demi", 600, false));
    }

    // The family list is sorted without regard to case and holds each name once.
    for (std::size_t i = 1; i < families.size(); ++i)
        EXPECT_TRUE(lessNoCase(families[i - 1].name, families[i].name)) << families[i].name;
}

TEST(FontCatalogue, LatinTextOnlyLeavesSymbolFontsOut) {
    const std::vector<FontFamily>& all = fontCatalogue(false);
    const std::vector<FontFamily>& latin = fontCatalogue(true);
    // A font missing from the full list proves nothing about the filter, so it is skipped; one
    // that is present there must be absent from the Latin list.
    for (const char* symbol : {"Standard Symbols PS", "D050000L"}) {
        if (!findFamily(all, symbol))
            continue; // not installed here
        EXPECT_EQ(findFamily(latin, symbol), nullptr) << symbol;
    }
    // The loop may skip a font, so this line makes sure that at least one symbol font was there to
    // be left out.
    EXPECT_NE(findFamily(all, "Standard Symbols PS"), nullptr);
    EXPECT_NE(findFamily(latin, "DejaVu Sans"), nullptr);
}

TEST(FontSizes, PointsPixelsAndHeightsAtTwoDpis) {
    struct Case {
        int dpi;
        int tenths;
        LONG height;
    } const cases[] = {
        {96, 120, -16},  {96, 80, -11},  {96, 360, -48},  {96, 105, -14},
        {192, 120, -32}, {192, 80, -21}, {192, 360, -96}, {192, 720, -192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tenths << " tenths at " << c.dpi);
        EXPECT_EQ(heightFromTenths(c.tenths, c.dpi, HeightMeasure::Em), c.height);
        EXPECT_EQ(heightFromTenths(c.tenths, c.dpi, HeightMeasure::Cell), -c.height);
    }
    EXPECT_EQ(tenthsFromPixels(16, 96), 120);
    EXPECT_EQ(tenthsFromPixels(32, 192), 120);
    EXPECT_EQ(tenthsFromPixels(48, 96), 360);
    EXPECT_EQ(tenthsFromPixels(11, 96), 83);
    EXPECT_EQ(tenthsFromPixels(70, 96), 525); // the clock's own 70 pixels: 52.5 points
}

// A size left as it was keeps its height: the tenths given for a height come back as that
// height both as a caller converts iPointSize (truncated) and as the dialog makes lfHeight
// (rounded), at the usual DPIs and at odd ones where rounding to the nearest tenth loses a pixel
// (70 pixels at 110 DPI, 71 at 192).
TEST(FontSizes, EveryHeightComesBackFromItsTenths) {
    for (const int dpi : {72, 96, 110, 120, 144, 168, 192, 240, 288, 360}) {
        for (int pixels = 1; pixels <= 1000; ++pixels) {
            SCOPED_TRACE(testing::Message() << pixels << " pixels at " << dpi);
            const int tenths = tenthsFromPixels(pixels, dpi);
            ASSERT_EQ(tenths * dpi / 720, pixels);
            ASSERT_LT((tenths - 1) * dpi / 720, pixels) << "the fewest tenths that do";
            ASSERT_EQ(heightFromTenths(tenths, dpi, HeightMeasure::Cell), pixels);
        }
    }
}

TEST(FontSizes, TypedSizes) {
    // Spaces around the number are allowed and a comma serves as a decimal point. 9.96 is 99.6
    // tenths and rounds to 100. Text that is not wholly a positive number gives 0, so 0 means no
    // usable size.
    struct Case {
        const char* text;
        int tenths;
    } const cases[] = {{"12", 120}, {" 36 ", 360}, {"10.5", 105}, {"10,5", 105}, {"9.96", 100},
                       {"0", 0},    {"", 0},       {"abc", 0},    {"12pt", 0},   {"-3", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(parseTenths(c.text), c.tenths) << c.text;
    char text[16];
    // A fraction is written only when there is one: 105 gives "10.5", but 360 gives "36" and not
    // "36.0".
    formatTenths(105, text, sizeof text);
    EXPECT_STREQ(text, "10.5");
    formatTenths(360, text, sizeof text);
    EXPECT_STREQ(text, "36");
}
