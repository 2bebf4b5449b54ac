// The user-interface thread object: the main window pointer and the message loop. Run takes
// messages with GetMessageA until WM_QUIT, lets PreTranslateMessage look at each one first
// (the window it is for, its parents and owners, then the main window; before them the
// framework's tooltips look at the mouse messages, ToolTipSupport.h), and returns
// ExitInstance's value, which is the quit code. When the queue is empty it calls OnIdle, which
// deletes the temporary wrappers of handles.
#pragma once

#include "platform/afx/CCmdTarget.h"
#include "platform/user/MessageQueue.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{}; // the message taken last; WM_QUIT with its code once Run ends

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    // Work while the queue is empty; TRUE asks for another call before waiting.
    virtual BOOL OnIdle(LONG count);
    // TRUE when the message was handled here and must not be dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Take and dispatch one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
};

// The thread object of the user-interface thread: the application, or null when the program
// has none.
CWinThread* AfxGetThread();
// The user-interface thread's main window, or null.
CWnd* AfxGetMainWnd();
// Deletes the temporary wrappers of windows, device contexts and GDI objects. The message loop
// calls it when the queue is empty; code that dispatches by itself may call it between messages.
void AfxDeleteTempObjects();
