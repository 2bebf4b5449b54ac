// Device contexts: where drawing goes (a bitmap selected into a memory DC, or a window's part of
// its top-level backing surface), the objects and modes drawing uses, the clip, and a path being
// recorded. Drawing itself is done by Painter over the target's pixels.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Path.h"
#include "platform/gdi/Region.h"

#include <optional>

namespace gdi {

class Bitmap;
class Font;

class DeviceContext final : public Object {
public:
    explicit DeviceContext(bool memory) : m_memory(memory) {}
    ~DeviceContext() override;
    ObjectKind kind() const override { return m_memory ? ObjectKind::MemoryDC : ObjectKind::DC; }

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
    void noteDrawn(const RegionBox& box);

    HGDIOBJ select(HGDIOBJ object);
    HGDIOBJ current(ObjectKind kind) const;
    Font* font();

    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = 2; // OPAQUE
    UINT textAlign = 0;
    int polyFillMode = 1; // ALTERNATE
    int stretchMode = 1;  // BLACKONWHITE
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

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
