/*
 * Makes solid brushes and pens on request and hands out a fixed set of shared stock objects. The
 * whole stock set is built on the first GetStockObject call, each handle stored at the index its
 * constant names, and later calls only look handles up.
 */
#include "platform/gdi/internal/Brush.h"

#include "platform/gdi/internal/Font.h"
#include "platform/gdi/internal/Palette.h"
#include "platform/gdi/internal/Pen.h"
#include "platform/gdi/internal/PixelFormat.h"

#include <array>

namespace {

// The stock flag is set first, since the move gives the object away and leaves the pointer null.
template <class T> HGDIOBJ makeStock(std::unique_ptr<T> object) {
    object->stock = true;
    return gdi::ObjectTable::instance().add(std::move(object));
}

HGDIOBJ stockBrush(COLORREF colour, bool hollow) {
    auto brush = std::make_unique<gdi::Brush>();
    brush->colour = colour;
    brush->hollow = hollow;
    return makeStock(std::move(brush));
}

HGDIOBJ stockPen(COLORREF colour, int style) {
    auto pen = std::make_unique<gdi::Pen>();
    pen->colour = colour;
    pen->style = style;
    return makeStock(std::move(pen));
}

} // namespace

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto brush = std::make_unique<gdi::Brush>();
    brush->colour = colour & gdi::ColourMask;
    return gdi::addObject<HBRUSH>(std::move(brush));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    auto pen = std::make_unique<gdi::Pen>();
    pen->style = style;
    // Widths below 1 are stored as 1, so both 0 and -3 give 1.
    pen->width = width < 1 ? 1 : width;
    pen->colour = colour & gdi::ColourMask;
    return gdi::addObject<HPEN>(std::move(pen));
}

HGDIOBJ GetStockObject(int which) {
    // Slots not assigned below, 9 to 12, 14 and 16, stay null and are returned as such. A local
    // static is initialised once even if threads race here.
    static const std::array<HGDIOBJ, 18> objects = [] {
        std::array<HGDIOBJ, 18> o{};
        o[WHITE_BRUSH] = stockBrush(RGB(255, 255, 255), false);
        o[LTGRAY_BRUSH] = stockBrush(RGB(192, 192, 192), false);
        o[GRAY_BRUSH] = stockBrush(RGB(128, 128, 128), false);
        o[DKGRAY_BRUSH] = stockBrush(RGB(64, 64, 64), false);
        o[BLACK_BRUSH] = stockBrush(RGB(0, 0, 0), false);
        // Only the hollow flag tells this from BLACK_BRUSH, whose colour is also 0.
        o[NULL_BRUSH] = stockBrush(0, true);
        o[WHITE_PEN] = stockPen(RGB(255, 255, 255), PS_SOLID);
        o[BLACK_PEN] = stockPen(RGB(0, 0, 0), PS_SOLID);
        o[NULL_PEN] = stockPen(0, PS_NULL);
        o[SYSTEM_FONT] = gdi::makeStockFont("Sans", 16, 700);
        o[DEFAULT_GUI_FONT] = gdi::makeStockFont("Sans", -11, 400);
        auto palette = std::make_unique<gdi::Palette>();
        palette->entries = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        o[DEFAULT_PALETTE] = makeStock(std::move(palette));
        return o;
    }();
    // Negatives must go before the cast, which would turn -1 into a huge index.
    if (which < 0 || which >= static_cast<int>(objects.size()))
        return nullptr;
    return objects[static_cast<std::size_t>(which)];
}
