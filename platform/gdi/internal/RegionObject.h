// gdi::RegionObject: a region with a handle, and for one made by PathToRegion the outlines it was
// filled from. The set arithmetic lives in Region; combineRegions is CombineRgn in every mode and
// case.
#pragma once

#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/PathOutline.h"
#include "platform/gdi/internal/Region.h"

#include <memory>

namespace gdi {

class RegionObject final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Region;
    RegionObject() : Object(Kind) {}
    Region region;
    // What PathToRegion filled the region from; any later change of the region leaves it behind.
    std::shared_ptr<const PathOutline> outline;

    // The outlines, while the region is still exactly what they filled; else null.
    const std::shared_ptr<const PathOutline>* filledOutline() const {
        return outline && outline->filled == region ? &outline : nullptr;
    }

    static RegionObject* from(HRGN handle) {
        return ObjectTable::instance().find<RegionObject>(handle);
    }
};

// CombineRgn in every mode and case (RegionObject.cpp).
int combineRegions(HRGN destination, HRGN source1, HRGN source2, int mode);
} // namespace gdi
