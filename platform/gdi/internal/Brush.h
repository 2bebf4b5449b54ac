// gdi::Brush: a solid or hollow brush, as CreateSolidBrush and the stock brushes make it.
#pragma once

#include "platform/gdi/Brush.h"
#include "platform/gdi/internal/ObjectTable.h"

namespace gdi {

class Brush final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Brush;
    Brush() : Object(Kind) {}
    COLORREF colour = 0;
    bool hollow = false;
};

} // namespace gdi
