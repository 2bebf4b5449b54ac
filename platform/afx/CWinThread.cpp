/*
 * Runs the user-interface thread's message loop. Run lets OnIdle work while the queue is empty,
 * then PumpMessage takes one message into m_msgCur, offers it to PreTranslateMessage and
 * dispatches it if that returned FALSE. The loop ends when PumpMessage returns FALSE, and
 * ExitInstance then reads the quit code from m_msgCur, so that field must still hold the last
 * message.
 */
#include "platform/afx/CWinThread.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/ToolTipSupport.h"
#include "platform/afx/internal/HandleMap.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread* AfxGetThread() {
    return AfxGetApp();
}

CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinThread::OnIdle(LONG count) {
    if (count == 0)
        AfxDeleteTempObjects();
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    AfxFilterToolTipMessage(msg);
    CWnd* main = GetMainWnd();
    bool mainAsked = false;
    // Parents and owners, innermost first; a chain that loops is cut by the step limit.
    HWND h = msg->hwnd;
    for (int steps = 0; h && steps < 64; ++steps, h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (!w)
            continue;
        mainAsked = mainAsked || w == main;
        if (w->PreTranslateMessage(msg))
            return TRUE;
        if (w == main)
            break;
    }
    // A main window outside the chain above is asked last; mainAsked keeps it from seeing a
    // message twice.
    return (main && !mainAsked && main->m_hWnd && main->PreTranslateMessage(msg)) ? TRUE : FALSE;
}

BOOL CWinThread::PumpMessage() {
    const BOOL got = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (got == 0)
        return FALSE;
    if (got == -1) {
        // The queue failed: end the loop with a code that does not look like success.
        m_msgCur = MSG{};
        m_msgCur.message = WM_QUIT;
        m_msgCur.wParam = static_cast<WPARAM>(-1);
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run() {
    for (LONG idle = 0;;) {
        MSG next;
        // idle counts the OnIdle calls of one quiet period from 0. The base OnIdle returns FALSE,
        // so the loop goes on to PumpMessage, which waits in GetMessageA.
        while (!::PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
        }
        idle = 0;
        if (!PumpMessage())
            return ExitInstance();
    }
}
