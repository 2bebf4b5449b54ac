// gdi::Pen: a pen's colour, width and style, as CreatePen and the stock pens make it.
#pragma once

#include "platform/gdi/Brush.h"
#include "platform/gdi/internal/ObjectTable.h"

namespace gdi {

class Pen final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Pen;
    Pen() : Object(Kind) {}
    COLORREF colour = 0;
    int width = 1;
    int style = 0;
};

} // namespace gdi
