#include "clock/ClockWnd.h"

IMPLEMENT_DYNAMIC(CClockWnd, CRgnWnd)

BEGIN_MESSAGE_MAP(CClockWnd, CRgnWnd)
END_MESSAGE_MAP()

// The values a clock has before LoadSettings replaces every setting among them.
CClockWnd::CClockWnd()
    : m_nTimerID(10), m_bShowDate(FALSE), m_nPosX(0), m_nPosY(0), m_strFaceName("Times New Roman"),
      m_nFontHeight(50), m_crText(0), m_crSec(0x00FF00), m_nInterval(2), m_bForceRender(FALSE),
      m_sizeText(320, 200), m_bStrikeOut(FALSE), m_bUnderline(FALSE), m_bBold(FALSE),
      m_bItalic(FALSE), m_bFullDrag(FALSE), m_bUseBitmap(FALSE), m_bShapePicture(FALSE),
      m_bDragging(FALSE), m_ptDragOffset(0, 0), m_nTicks(0) {}

CClockWnd::~CClockWnd() = default;
