// Run-time class records of the GDI object wrappers and their few out-of-line members.
#include "platform/afx/CBitmap.h"
#include "platform/afx/CBrush.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CFont.h"
#include "platform/afx/CPalette.h"
#include "platform/afx/CPen.h"
#include "platform/afx/CRgn.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return attachNew(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
