// The DC of one paint cycle: BeginPaint in the constructor, EndPaint in the destructor.
#pragma once

#include "platform/afx/CDC.h"
#include "platform/user/Painting.h"

class CWnd;

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
