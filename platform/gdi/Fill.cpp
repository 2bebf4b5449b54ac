/*
 * Fills rectangles with one solid colour on a device context's target. FillRect and PatBlt settle
 * the colour and the box in the DC's own coordinates, then fillDevice shifts the box by the
 * origin, paints it through the clip and notes the area drawn.
 */
#include "platform/gdi/Fill.h"

#include "platform/gdi/RasterOp.h"
#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/Brush.h"
#include "platform/gdi/internal/DeviceContext.h"
#include "platform/gdi/internal/Painter.h"

namespace {

bool fillDevice(gdi::DeviceContext& context, gdi::RegionBox box, COLORREF colour) {
    gdi::Bitmap* target = context.target();
    if (!target)
        return false;
    const POINT o = context.origin();
    box = {box.x1 + o.x, box.y1 + o.y, box.x2 + o.x, box.y2 + o.y};
    gdi::Painter painter(*target, context.clip());
    // The painter returns the bounds of what it painted, in target coordinates. A box clipped away
    // entirely comes back empty, which noteDrawn ignores, and still counts as success.
    context.noteDrawn(painter.fill(box, colour), gdi::DeviceContext::Drawn::Fill);
    return true;
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    gdi::DeviceContext* context = gdi::DeviceContext::from(dc);
    gdi::Brush* b = gdi::ObjectTable::instance().find<gdi::Brush>(brush);
    if (!context || !rect || !b)
        return 0;
    // A hollow brush paints nothing, yet the call succeeds.
    if (b->hollow)
        return 1;
    return fillDevice(*context, {rect->left, rect->top, rect->right, rect->bottom}, b->colour) ? 1
                                                                                               : 0;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    gdi::DeviceContext* context = gdi::DeviceContext::from(dc);
    if (!context)
        return FALSE;
    COLORREF colour = 0;
    if (rop == WHITENESS) {
        colour = RGB(255, 255, 255);
    } else if (rop == BLACKNESS) {
        colour = 0;
    } else if (rop == PATCOPY) {
        auto* b =
            gdi::ObjectTable::instance().find<gdi::Brush>(context->current(gdi::ObjectKind::Brush));
        // PATCOPY with a hollow brush or none succeeds without drawing.
        if (!b || b->hollow)
            return TRUE;
        colour = b->colour;
    } else {
        return FALSE;
    }
    // A negative extent reaches back from the start: x 10 with width -4 becomes x 6 with width 4.
    // The start must move before the sign is flipped.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return fillDevice(*context, {x, y, x + width, y + height}, colour) ? TRUE : FALSE;
}
