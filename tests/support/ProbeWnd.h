// A region window whose protected state a test may read: the serial numbers and class name,
// the face size and the window region. Tests of shaped/ create it in place of a bare CRgnWnd.
#pragma once

#include "shaped/RgnWnd.h"

namespace testing_support {

class ProbeWnd : public CRgnWnd {
public:
    using CRgnWnd::m_nHeight;
    using CRgnWnd::m_nSerial;
    using CRgnWnd::m_nWidth;
    using CRgnWnd::m_rgnWindow;
    using CRgnWnd::s_nNextSerial;
    using CRgnWnd::s_strClassName;
};

} // namespace testing_support
