// The framework's frame window: a top-level window loaded from resources (LoadFrame: the class
// icon, the menu and the title of one resource identifier), the usual frame styles, and the close
// handling of the application's main window. A frame made with new deletes itself once its
// window is gone (PostNcDestroy). Start at LoadFrame, then OnClose.
#pragma once

#include "platform/afx/CWnd.h"

// Frame styles of the framework, carried in the window style's unused bits.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00040000;
inline constexpr DWORD FWS_SNAPTOBARS = 0x00080000;

// The framework's default command identifiers.
inline constexpr UINT ID_APP_EXIT = 0xE141;

struct CCreateContext;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();

    // The default place of a new frame: the window system chooses.
    static const CRect rectDefault;

    // Creates the frame from resource `nIDResource`: its icon becomes the window class's icon,
    // its menu the frame's menu and its string (when there is one) the title. FALSE when the
    // window cannot be created.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                LPCSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The title the frame was loaded with.
    const CString& GetTitle() const { return m_strTitle; }

protected:
    UINT m_nIDHelp = 0;
    CString m_strTitle;
    // Whether the object deletes itself when its window is destroyed; true for frames made
    // with new through dynamic creation or by the program, as the framework expects.
    BOOL m_bAutoDelete = TRUE;

    int OnCreate(LPCREATESTRUCT cs) override;
    // The main window's close: end a modal dialog running over it as Cancel first, then hide
    // the application's windows and DestroyWindow. Any other frame is simply destroyed.
    void OnClose() override;
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
