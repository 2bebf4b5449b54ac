// gdi::DeviceContext: where drawing goes (a bitmap selected into a memory DC, or a window's part
// of its top-level backing surface), the objects and modes drawing uses, the clip, and a path
// being recorded. Drawing itself is done by Painter over the target's pixels.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/gdi/internal/Path.h"
#include "platform/gdi/internal/Region.h"

#include <optional>

namespace gdi {

class Bitmap;
class Font;

class DeviceContext final : public Object {
public:
    explicit DeviceContext(bool memory)
        : Object(memory ? ObjectKind::MemoryDC : ObjectKind::DC), m_memory(memory) {}
    ~DeviceContext() override;

    static DeviceContext* from(HDC dc);

    // A DC drawing into `surface` (owned elsewhere) at `origin`, limited to `visible` (surface
    // coordinates). The window system makes these for GetDC and BeginPaint.
    static HDC createForSurface(Bitmap* surface, POINT origin, const Region& visible);
    void setVisible(const Region& visible);

    // The bitmap drawn into: the selected one, or the surface of a window DC.
    Bitmap* target();
    int targetBitCount();
    POINT origin() const { return m_origin; }
    // The device-space clip of every drawing operation: visible area, clip region and bounds.
    const Region& clip();
    // Device-space bounding box of what was drawn since the last call, for presenting.
    std::optional<RegionBox> takeDrawn();
    // What a drawing put into the target: one colour, text (recorded by the text itself), or
    // anything else. A memory DC keeps its bitmap's TextImage with it.
    enum class Drawn { Fill, Text, Other };
    void noteDrawn(const RegionBox& box, Drawn what = Drawn::Other);
    bool isMemory() const { return m_memory; }

    HGDIOBJ select(HGDIOBJ object);
    HGDIOBJ current(ObjectKind kind) const;
    Font* font();

    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    // Text renders with the font engine's grey levels, blended into the pixels, whatever the
    // font's quality: set by the window system for a window whose edges are smoothed now.
    bool smoothText = false;
    Path path;

private:
    void invalidateClip() { m_clipValid = false; }

    bool m_memory;
    HGDIOBJ m_bitmap = nullptr;
    HGDIOBJ m_font = nullptr;
    HGDIOBJ m_brush = nullptr;
    HGDIOBJ m_pen = nullptr;
    HGDIOBJ m_palette = nullptr;
    Bitmap* m_surface = nullptr;
    POINT m_origin{0, 0};
    std::optional<Region> m_visible;
    Region m_clip;
    bool m_clipValid = false;
    std::optional<RegionBox> m_drawn;
};

} // namespace gdi
