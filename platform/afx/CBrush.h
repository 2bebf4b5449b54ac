// A brush wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"
#include "platform/gdi/Brush.h"

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // A constructor cannot return the result of CreateSolidBrush; a caller that needs it
    // default-constructs the brush and calls CreateSolidBrush itself.
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) { return fromHandleAs<CBrush>(brush); }

    BOOL CreateSolidBrush(COLORREF colour) { return attachNew(::CreateSolidBrush(colour)); }
};
