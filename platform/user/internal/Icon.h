// user::Icon: the window system's record of an icon, an entry of the GDI object table (so that
// leak counts include icons) with the colour image and the transparency mask. The calls are in
// platform/user/Icon.h.
#pragma once

#include "platform/gdi/internal/Object.h"
#include "platform/user/Icon.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace user {

class Icon final : public gdi::Object {
public:
    static constexpr gdi::ObjectKind Kind = gdi::ObjectKind::Icon;
    Icon() : gdi::Object(Kind) {}

    int width = 0;
    int height = 0;
    std::vector<COLORREF> colour;   // the colour image, top row first
    std::vector<std::uint8_t> mask; // 1 where the destination shows through, top row first

    // An icon from the bytes of one RT_ICON image; null when they are not a valid image.
    static std::unique_ptr<Icon> fromImage(const BYTE* bits, std::size_t size);
};

} // namespace user
