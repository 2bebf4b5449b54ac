// A device-context wrapper. A CDC made by CreateCompatibleDC or Attach owns its DC and deletes
// it in the destructor; CPaintDC and CClientDC end theirs the way they began them. SelectObject
// returns the previously selected object as a wrapper, usually a temporary one
// (see HandleMap.h) that lives until the thread is idle.
//
// FillSolidRect sets the DC's background colour to the fill colour and paints an opaque,
// text-less ExtTextOutA over the rectangle; the background colour stays set afterwards.
#pragma once

#include "platform/afx/CBitmap.h"
#include "platform/afx/CBrush.h"
#include "platform/afx/CFont.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CPen.h"
#include "platform/afx/CRgn.h"
#include "platform/afx/CSize.h"
#include "platform/afx/CString.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fill.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Path.h"
#include "platform/gdi/RasterOp.h"
#include "platform/gdi/Text.h"
#include "platform/user/DeviceCaps.h"

// The framework's map from handles to wrappers (internal/HandleMap.h); only its name is needed
// here.
namespace afx {
template <class Handle, class Object> class HandleMap;
}

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr; // the same DC: output and attributes are never split here

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL Attach(HDC dc);
    HDC Detach();
    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();

    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);

    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

    // The previous palette, as a wrapper (usually a temporary one).
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground) {
        return CPalette::FromHandle(
            ::SelectPalette(m_hDC, palette ? HPALETTE(*palette) : nullptr, forceBackground));
    }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }

    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                DWORD rop) {
        return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX,
                        sourceY, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX,
                            sourceY, sourceWidth, sourceHeight, rop);
    }
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) {
        return ::PatBlt(m_hDC, x, y, width, height, rop);
    }
    void FillRect(LPCRECT rect, CBrush* brush) {
        ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr);
    }
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);

    BOOL TextOut(int x, int y, LPCSTR text, int length) {
        return ::TextOutA(m_hDC, x, y, text, length);
    }
    BOOL TextOut(int x, int y, const CString& text) {
        return ::TextOutA(m_hDC, x, y, text, text.GetLength());
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                    const INT* dx) {
        return ::ExtTextOutA(m_hDC, x, y, options, rect, text, length, dx);
    }
    // The text's extent; (0, 0) when it cannot be measured (no DC, no font).
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }

    BOOL BeginPath() { return ::BeginPath(m_hDC); }
    BOOL EndPath() { return ::EndPath(m_hDC); }
    BOOL AbortPath() { return ::AbortPath(m_hDC); }

private:
    static afx::HandleMap<HDC, CDC>& handleMap();
};
