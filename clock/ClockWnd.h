// CClockWnd: the clock the user sees, a region window cut to the shape of its time text. This
// header holds the whole state of the clock: its seventeen settings, the font, the off-screen
// text bitmap and the picture. The settings travel between the members and the per-user
// registry in ClockSettings.cpp (LoadSettings, SaveSettings).
#pragma once

#include "shaped/RgnWnd.h"

inline constexpr UINT ID_CLOCK_OPTION = 5000;
inline constexpr UINT ID_CLOCK_CLOSE = 5001;

class CClockWnd : public CRgnWnd {
    DECLARE_DYNAMIC(CClockWnd)

public:
    CClockWnd();
    ~CClockWnd() override;

    // Reads every setting into the members (with the defaults and limits of each), then loads
    // the picture when one is asked for. Always TRUE.
    BOOL LoadSettings();
    // Writes the settings the program owns, the position from where the window really is.
    // Always TRUE; a write that fails does not stop the others.
    BOOL SaveSettings();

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
    DECLARE_MESSAGE_MAP()
};
