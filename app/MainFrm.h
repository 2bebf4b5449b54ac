// CMainFrame: the hidden main window of Hlvry. It is never shown; it owns the clock window,
// loads the settings before creating it and saves them at the end and when the session ends,
// takes the files dropped on the clock and puts their names on the clipboard, answers the
// tooltip that shows the date over the clock, and runs the options command.
#pragma once

#include "clock/ClockWnd.h"
#include "platform/afx/Afx.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL m_bOptionOpen;
    CClockWnd m_wndClock;

    BOOL DestroyWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnEndSession(BOOL bEnding) override;
    void OnOption();
    void OnDropFiles(HDROP hDropInfo) override;
    BOOL OnToolTipNeedText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
