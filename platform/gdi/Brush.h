// Brushes and pens: solid colours, the hollow kinds, and the stock objects of both.
#pragma once

#include "platform/gdi/GdiObject.h"

namespace gdi {

class Brush final : public Object {
public:
    ObjectKind kind() const override { return ObjectKind::Brush; }
    COLORREF colour = 0;
    bool hollow = false;
};

class Pen final : public Object {
public:
    ObjectKind kind() const override { return ObjectKind::Pen; }
    COLORREF colour = 0;
    int width = 1;
    int style = 0;
};

} // namespace gdi

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int DEFAULT_GUI_FONT = 17;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HGDIOBJ GetStockObject(int which);
