// CRgnWnd: a borderless popup whose visible area is a window region cut from a bitmap. It
// registers its own window class, keeps the current region and the face size, paints through
// the overridable OnDraw, and answers every hit test with HTCAPTION so that any visible pixel
// drags the window. Start with Create, then MakeRegionFromBitmap (RegionFromBitmap.cpp).
#pragma once

#include "platform/afx/Afx.h"

class CRgnWnd : public CWnd {
    DECLARE_DYNAMIC(CRgnWnd)

public:
    CRgnWnd();
    ~CRgnWnd() override;

    // Creates the hidden popup at `rect` (screen coordinates), owned by `pParentWnd` or by the
    // application's main window; always on top when `bTopMost` is non-zero. Non-zero on success.
    virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, BOOL bTopMost);
    // Paints the face: the picture in m_bmpImage, or black over m_nWidth x m_nHeight.
    virtual void OnDraw(CDC* pDC);

    // Gives the window the shape of a DIB section: every pixel equal to the key value is cut
    // away (the top-left pixel's value for nKey -1, else 0). FALSE for no DIB section or an
    // unsupported depth; TRUE otherwise, even when the new region could not be made.
    BOOL MakeRegionFromBitmap(CBitmap* pBitmap, int nKey);

protected:
    int m_nSerial;
    CRgn m_rgnWindow;
    CBitmap m_bmpImage;
    CPalette m_palImage;
    int m_nWidth;
    int m_nHeight;

    static int s_nNextSerial;
    static CString s_strClassName;

    void OnPaint() override;
    LRESULT OnNcHitTest(CPoint point) override;
    BOOL OnQueryNewPalette() override;
    void OnPaletteChanged(CWnd* pFocusWnd) override;
    DECLARE_MESSAGE_MAP()
};
