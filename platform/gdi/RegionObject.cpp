/*
 * Creates, combines, moves and queries regions held as lists of boxes behind HRGN handles. Each
 * call that takes a handle first resolves it through RegionObject::from, and a failed lookup
 * becomes that call's failure value. The work is then done by the Region inside the object, and
 * most results are a kind code worked out from its state afterwards.
 */
#include "platform/gdi/RegionObject.h"

#include <algorithm>
#include <cstring>

using gdi::Region;
using gdi::RegionBox;
using gdi::RegionObject;

namespace {

// Orders the corners so that x1 <= x2 and y1 <= y2: (10, 5, 2, 8) becomes (2, 5, 10, 8).
RegionBox normalised(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

// The broken test comes first, so a broken region reports ERROR whatever boxes it still holds.
int kindOf(const Region& r) {
    if (r.broken())
        return ERROR;
    if (r.empty())
        return NULLREGION;
    return r.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto object = std::make_unique<RegionObject>();
    object->region.setRect(normalised(left, top, right, bottom));
    if (object->region.broken())
        return nullptr;
    return gdi::addObject<HRGN>(std::move(object));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int gdi::combineRegions(HRGN destination, HRGN source1, HRGN source2, int mode) {
    RegionObject* out = RegionObject::from(destination);
    RegionObject* a = RegionObject::from(source1);
    if (!out || !a)
        return ERROR;
    // Copy is settled before source2 is looked up, so source2 may be null or invalid in this mode.
    if (mode == RGN_COPY) {
        if (out != a)
            out->region = a->region;
        return kindOf(out->region);
    }
    RegionObject* b = RegionObject::from(source2);
    if (!b)
        return ERROR;
    bool ok = false;
    switch (mode) {
    case RGN_AND:
        ok = Region::intersect(a->region, b->region, out->region);
        break;
    case RGN_OR:
        ok = Region::unite(a->region, b->region, out->region);
        break;
    case RGN_XOR:
        ok = Region::exclusiveOr(a->region, b->region, out->region);
        break;
    case RGN_DIFF:
        ok = Region::subtract(a->region, b->region, out->region);
        break;
    default:
        return ERROR;
    }
    // The kind describes the destination after the operation, not either source.
    return ok ? kindOf(out->region) : ERROR;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    RegionObject* object = RegionObject::from(region);
    if (!object)
        return ERROR;
    object->region.translate(dx, dy);
    return kindOf(object->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    RegionObject* object = RegionObject::from(region);
    return object && object->region.contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = RegionObject::from(a);
    RegionObject* rb = RegionObject::from(b);
    // ERROR is 0, the same value as FALSE, so an invalid handle reads as "not equal".
    if (!ra || !rb)
        return ERROR;
    return ra->region == rb->region ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, LPRECT box) {
    RegionObject* object = RegionObject::from(region);
    if (!object || !box)
        return ERROR;
    // The box is filled in even when the region is broken and the result is ERROR.
    const RegionBox e = object->region.extents();
    *box = {e.x1, e.y1, e.x2, e.y2};
    return kindOf(object->region);
}

DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data) {
    RegionObject* object = RegionObject::from(region);
    if (!object)
        return 0;
    const auto boxes = object->region.boxes();
    const DWORD rectBytes = static_cast<DWORD>(boxes.size() * sizeof(RECT));
    // Counts the header alone, not sizeof(RGNDATA), which would include Buffer. With 16-byte
    // RECTs, two boxes need 32 + 32 = 64 bytes.
    const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER)) + rectBytes;
    // A null buffer is a size query, and `size` is ignored.
    if (!data)
        return needed;
    // A short buffer is left untouched, with no partial list.
    if (size < needed)
        return 0;
    const RegionBox e = object->region.extents();
    data->rdh = {sizeof(RGNDATAHEADER),
                 RDH_RECTANGLES,
                 static_cast<DWORD>(boxes.size()),
                 rectBytes,
                 {e.x1, e.y1, e.x2, e.y2}};
    // Rectangles start right after the header and run on past Buffer's declared single byte,
    // within the size checked above.
    auto* out = reinterpret_cast<char*>(data) + sizeof(RGNDATAHEADER);
    for (const RegionBox& b : boxes) {
        const RECT r{b.x1, b.y1, b.x2, b.y2};
        std::memcpy(out, &r, sizeof r);
        out += sizeof r;
    }
    return needed;
}
