// CClockWnd: the clock the user sees, a region window cut to the shape of its time text. This
// header holds the whole state of the clock: its seventeen settings, the font, the off-screen
// text bitmap and the picture. ClockWnd.cpp creates the window and runs the tick that renders
// the text and cuts the window to it; ClockFace.cpp paints the face (the seconds band or the
// picture); ClockSettings.cpp moves the settings to and from the per-user registry.
#pragma once

#include "platform/crt/Crt.h"
#include "shaped/RgnWnd.h"

inline constexpr UINT ID_CLOCK_OPTION = 5000;
inline constexpr UINT ID_CLOCK_CLOSE = 5001;

// A 24-bit bottom-up DIB section of nWidth x nHeight pixels, rows padded to four bytes; null
// when it cannot be made.
HBITMAP CreateDib24(HDC hDC, int nWidth, int nHeight);

class CClockWnd : public CRgnWnd {
    DECLARE_DYNAMIC(CClockWnd)

public:
    CClockWnd();
    ~CClockWnd() override;

    // Reads every setting into the members (with the defaults and limits of each), then loads
    // the picture when one is asked for. Always TRUE.
    BOOL LoadSettings();
    // Writes the settings the program owns, the position from where the window really is (and
    // none without a window). Always TRUE; a write that fails does not stop the others.
    BOOL SaveSettings();

    // Makes the window, its font and its text bitmap, sizes it, starts the timer and posts the
    // first tick. Non-zero on success.
    BOOL Create(const RECT& rect, CWnd* pParentWnd, BOOL bTopMost) override;
    // Sizes the window and makes a new text bitmap for the current clock text (or the
    // picture's size in picture-shape mode), neither larger than the largest bitmap
    // (MAX_BITMAP_SIDE). FALSE when the bitmap cannot be made.
    BOOL ResizeToText();
    // The text to show now: "HH:MM" of the system's local time, after the date when it is shown.
    CString BuildClockText();
    // Paints the face: the text colour with the seconds band, or the picture.
    void OnDraw(CDC* pDC) override;

    UINT_PTR m_nTimerID;
    CString m_strText;
    CBitmap m_bmpText;
    CString m_strDateFormat;
    BOOL m_bShowDate;
    int m_nPosX;
    int m_nPosY;
    CFont m_font;
    CString m_strFaceName;
    int m_nFontHeight;
    COLORREF m_crText;
    COLORREF m_crSec;
    int m_nInterval;
    BOOL m_bForceRender;
    CSize m_sizeText;
    BOOL m_bStrikeOut;
    BOOL m_bUnderline;
    BOOL m_bBold;
    BOOL m_bItalic;
    BOOL m_bFullDrag;
    BOOL m_bUseBitmap;
    BOOL m_bShapePicture;
    CBitmap m_bmpPicture;
    CString m_strPicturePath;
    BOOL m_bDragging;
    CPoint m_ptDragOffset;
    int m_nTicks;

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point) override;
    void OnNcRButtonUp(UINT nHitTest, CPoint point) override;
    void OnClockOption();
    void OnClockClose();
    void OnTimeChange() override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnDropFiles(HDROP hDropInfo) override;
    void OnClose() override;
    DECLARE_MESSAGE_MAP()

private:
    // Whether a new text bitmap would not hold more of strText, drawn where a render draws it:
    // it lies inside the bitmap, or the bitmap is of the largest size where it does not. FALSE
    // when there is no bitmap.
    BOOL TextFitsBitmap(const CString& strText);

    // A tick's invalidation (ClockFace.cpp): what the seconds move on the face, where the
    // window shows it and where it goes now, and nothing else, so that a tick costs what it
    // changes. A new minute in picture-shape mode invalidates the text's places (OnTimer).
    void InvalidateSeconds();
    // The part of the face that the seconds place when painted at nPercent: the band's columns
    // in colour mode, the whole face in picture-scroll mode, nothing with equal colours or in
    // picture-shape mode, the whole face when nPercent is unknown (-1).
    CRect SecondsArea(int nPercent) const;
    // Where picture-shape mode draws strText, with room for glyphs that reach past their cell.
    CRect ShapeTextArea(const CString& strText);
    // The face as it is at nPercent, within the DC's clip (OnDraw reads the seconds).
    void PaintFace(CDC* pDC, int nPercent);
    // After a paint at nPercent: when the seconds moved but this paint could not move all of
    // them, what it left is invalidated for the next paint.
    void KeepSecondsWhole(CDC* pDC, int nPercent);

    // The percentage of the minute the window shows, as its last paint drew it; -1 unknown.
    int m_nPercentShown = -1;
};
