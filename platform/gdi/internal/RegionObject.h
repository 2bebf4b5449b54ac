// gdi::RegionObject: a region with a handle. The set arithmetic lives in Region; combineRegions
// is CombineRgn in every mode and case.
#pragma once

#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/Region.h"

namespace gdi {

class RegionObject final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Region;
    RegionObject() : Object(Kind) {}
    Region region;

    static RegionObject* from(HRGN handle) {
        return ObjectTable::instance().find<RegionObject>(handle);
    }
};

// CombineRgn in every mode and case (RegionObject.cpp).
int combineRegions(HRGN destination, HRGN source1, HRGN source2, int mode);
} // namespace gdi
