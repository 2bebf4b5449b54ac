// The DC of a window's client area for drawing outside a paint cycle: GetDC in the
// constructor, ReleaseDC in the destructor. A null window gives a DC of the screen.
#pragma once

#include "platform/afx/CDC.h"
#include "platform/user/Painting.h"

class CWnd;

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};
