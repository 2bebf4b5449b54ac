// What a caller asks of a font: the fields of a logical font (LOGFONT), with the face name as
// UTF-8. realizeFont (RealizedFont.h) turns a request into a face at a pixel size; equal requests
// share one realized font, so the request is also the cache key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace gdi {

struct FontRequest {
    std::int32_t height = 0;      // > 0: cell height, < 0: em height, 0: default size (pixels)
    std::int32_t width = 0;       // average character width in pixels; 0: the face's own
    std::int32_t escapement = 0;  // tenths of a degree; drawing is always horizontal
    std::int32_t orientation = 0; // tenths of a degree; not used
    std::int32_t weight = 0;      // 100 (thin) .. 900 (black); 0: normal (400)
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;        // see the k...Quality values below
    std::uint8_t pitchAndFamily = 0; // low 2 bits pitch, bits 4..7 family
    std::string faceName;            // family name; empty: the system's default face

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// The quality values that change rendering. All others (default, draft, proof) render without
// anti-aliasing, so that edges follow the glyph outlines exactly.
inline constexpr std::uint8_t NonAntialiasedQuality = 3;
inline constexpr std::uint8_t AntialiasedQuality = 4;
inline constexpr std::uint8_t ClearTypeQuality = 5;

// Fonts are considered bold from this weight on, for the choice of a face and for emboldening
// a face that has no bold form.
inline constexpr std::int32_t BoldThreshold = 600;

struct FontRequestHash {
    std::size_t operator()(const FontRequest& r) const noexcept;
};

} // namespace gdi
