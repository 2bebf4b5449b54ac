// gdi::Palette: a logical palette's entries, as CreatePalette made them.
#pragma once

#include "platform/gdi/Palette.h"
#include "platform/gdi/internal/ObjectTable.h"

#include <vector>

namespace gdi {

class Palette final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Palette;
    Palette() : Object(Kind) {}
    std::vector<PALETTEENTRY> entries;
};

} // namespace gdi
