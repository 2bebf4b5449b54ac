// A palette wrapper. It holds a palette handle made elsewhere; creating palettes comes with
// the GDI palette calls.
#pragma once

#include "platform/afx/CGdiObject.h"

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() = default;
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE palette) { return fromHandleAs<CPalette>(palette); }
};
