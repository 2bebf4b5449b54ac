// A pen wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"
#include "platform/gdi/Brush.h"

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A constructor cannot return the result of CreatePen, so a caller has to test m_hObject,
    // which stays null when no pen was made.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN pen) { return fromHandleAs<CPen>(pen); }

    BOOL CreatePen(int style, int width, COLORREF colour) {
        return attachNew(::CreatePen(style, width, colour));
    }
};
