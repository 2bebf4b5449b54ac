// A palette wrapper.
#pragma once

#include "platform/afx/CGdiObject.h"
#include "platform/gdi/Palette.h"

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() = default;
    // The cast does not check that the object really is a palette; an empty wrapper gives a null
    // handle.
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE palette) { return fromHandleAs<CPalette>(palette); }
    BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
};
