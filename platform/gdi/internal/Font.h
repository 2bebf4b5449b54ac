// gdi::Font: the logical font a program asked for, realised on first use through fontconfig and
// FreeType into the face and pixel size that text is drawn with (RealizedFont.h).
#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/internal/ObjectTable.h"

#include <memory>

namespace gdi {
class RealizedFont;
}

namespace gdi {

class Font final : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Font;
    Font() : Object(Kind) {}
    LOGFONTA logical{};
    // The face and size this font draws with, found on first use.
    const RealizedFont& realized();
    // The same, shared: for a record that outlives the font object (TextImage).
    std::shared_ptr<const RealizedFont> realizedShared() {
        realized();
        return m_realized;
    }

private:
    std::shared_ptr<RealizedFont> m_realized;
};

HGDIOBJ makeStockFont(const char* face, int height, int weight);

} // namespace gdi
